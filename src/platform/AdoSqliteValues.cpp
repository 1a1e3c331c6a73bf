#include "platform/AdoSqliteValues.h"

#include <QByteArray>
#include <QString>

#include <sqlite3.h>

#include <cstring>

bool adoSqliteUtf8AsQt(const char* pText, qsizetype pLength)
{
    const auto* byte = reinterpret_cast<const unsigned char*>(pText);
    const unsigned char* const end = byte + pLength;
    // Qt drops a byte order mark at the start; SQLite keeps it.
    if (pLength >= 3 && byte[0] == 0xEF && byte[1] == 0xBB && byte[2] == 0xBF)
        return false;
    while (byte != end) {
        // Mostly ASCII: eight bytes at a time while no high bit is set.
        if (end - byte >= 8) {
            quint64 eight;
            std::memcpy(&eight, byte, 8);
            if ((eight & 0x8080808080808080ULL) == 0) {
                byte += 8;
                continue;
            }
        }
        const unsigned char lead = *byte;
        if (lead < 0x80) {
            ++byte;
            continue;
        }
        int more = 0;
        char32_t point = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1;
            point = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            more = 2;
            point = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3;
            point = lead & 0x07;
        } else {
            return false;
        }
        if (end - byte <= more)
            return false;
        for (int i = 1; i <= more; ++i) {
            if ((byte[i] & 0xC0) != 0x80)
                return false;
            point = (point << 6) | (byte[i] & 0x3F);
        }
        // Overlong forms, surrogates, beyond the last plane, and the two that SQLite replaces.
        if ((more == 2 && point < 0x800) || (more == 3 && (point < 0x10000 || point > 0x10FFFF))
            || (point >= 0xD800 && point <= 0xDFFF) || point == 0xFFFE || point == 0xFFFF)
            return false;
        byte += more + 1;
    }
    return true;
}

QVariant adoSqliteColumnValue(sqlite3_stmt* pStatement, int pColumn)
{
    // The column's value once, read with the value functions: each column function takes the
    // connection's lock anew, three or four times a column, a dozen columns a row.
    return adoSqliteValue(sqlite3_column_value(pStatement, pColumn));
}

QVariant adoSqliteValue(sqlite3_value* pValue)
{
    switch (sqlite3_value_type(pValue)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_value_int64(pValue)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_value_double(pValue));
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_value_blob(pValue)), sqlite3_value_bytes(pValue)));
    default:
        break;
    }
    // Repository files keep their texts in UTF-8: decoded here at a fraction of SQLite's own
    // conversion, unless the bytes are where the two conversions differ.
    const char* text = reinterpret_cast<const char*>(sqlite3_value_text(pValue));
    const int length = sqlite3_value_bytes(pValue);
    if (text && length == 0)
        return QVariant(QString(reinterpret_cast<const QChar*>(u""), 0));
    if (text && adoSqliteUtf8AsQt(text, length))
        return QVariant(QString::fromUtf8(text, length));
    const void* wide = sqlite3_value_text16(pValue);
    return QVariant(QString(static_cast<const QChar*>(wide), sqlite3_value_bytes16(pValue) / qsizetype(sizeof(QChar))));
}
