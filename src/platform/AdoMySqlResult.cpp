#include "platform/AdoMySqlResult.h"


#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

#include <cstring>
#include <memory>

#include <mysql.h>

QDateTime adoMySqlStampOfText(QString pText)
{
    if (pText.isEmpty())
        return QDateTime();
    if (pText.size() == 14)  // a TIMESTAMP as yyyyMMddhhmmss
        pText.insert(4, u'-').insert(7, u'-').insert(10, u'T').insert(13, u':').insert(16, u':');
    return QDateTime::fromString(pText, Qt::ISODate);
}

namespace {

int columnMetaType(const MYSQL_FIELD& pField)
{
    return adoMySqlColumnMetaType(int(pField.type), pField.flags);
}

QVariant columnValue(const MYSQL_FIELD& pField, int pMetaType, const char* pData, unsigned long pLength)
{
    if (!pData)
        return QVariant(QMetaType(pMetaType));
    if (pField.type == MYSQL_TYPE_BIT) {
        qulonglong bits = 0;
        for (unsigned long i = 0; i < pLength; ++i)
            bits = (bits << 8) | uchar(pData[i]);
        return QVariant::fromValue(bits);
    }
    if (pMetaType == QMetaType::QByteArray)
        return QByteArray(pData, qsizetype(pLength));
    QString text = QString::fromUtf8(pData, qsizetype(pLength));
    switch (pMetaType) {
    case QMetaType::LongLong: return text.toLongLong();
    case QMetaType::ULongLong: return text.toULongLong();
    case QMetaType::Char:
    case QMetaType::Short:
    case QMetaType::Int: return text.toInt();
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::UInt: return text.toUInt();
    case QMetaType::Double: {
        bool ok = false;
        const double value = text.toDouble(&ok);
        return ok ? QVariant(value) : QVariant();
    }
    case QMetaType::QDate: return QDate::fromString(text, Qt::ISODate);
    case QMetaType::QDateTime: return adoMySqlStampOfText(text);
    default: return text;
    }
}

AdoMySqlFailure serverFailure(MYSQL* pMysql)
{
    return {int(mysql_errno(pMysql)), QString::fromUtf8(mysql_error(pMysql))};
}

}  // namespace

int adoMySqlColumnMetaType(int pTypeCode, unsigned pFlags)
{
    const bool isUnsigned = (pFlags & UNSIGNED_FLAG) != 0;
    switch (pTypeCode) {
    case MYSQL_TYPE_TINY: return isUnsigned ? QMetaType::UChar : QMetaType::Char;
    case MYSQL_TYPE_SHORT: return isUnsigned ? QMetaType::UShort : QMetaType::Short;
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_INT24: return isUnsigned ? QMetaType::UInt : QMetaType::Int;
    case MYSQL_TYPE_YEAR: return QMetaType::Int;
    case MYSQL_TYPE_BIT:
    case MYSQL_TYPE_LONGLONG: return isUnsigned ? QMetaType::ULongLong : QMetaType::LongLong;
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE:
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL: return QMetaType::Double;
    case MYSQL_TYPE_DATE: return QMetaType::QDate;
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_TIMESTAMP: return QMetaType::QDateTime;
    case MYSQL_TYPE_STRING:
    case MYSQL_TYPE_VAR_STRING:
    case MYSQL_TYPE_BLOB:
    case MYSQL_TYPE_TINY_BLOB:
    case MYSQL_TYPE_MEDIUM_BLOB:
    case MYSQL_TYPE_LONG_BLOB:
    case MYSQL_TYPE_GEOMETRY:
    case MYSQL_TYPE_JSON: return (pFlags & BINARY_FLAG) != 0 ? QMetaType::QByteArray : QMetaType::QString;
    default: return QMetaType::QString;  // TIME (it may pass 24 hours), ENUM, SET and the rest
    }
}

bool adoMySqlReadRows(void* pHandle, const QString& pSql, std::vector<AdoMySqlColumn>& pColumns,
                      const std::function<QString(QVariantList&&)>& pRow,
                      const std::function<void(unsigned long)>& pKill, AdoMySqlFailure& pFailure)
{
    auto* mysql = static_cast<MYSQL*>(pHandle);
    pColumns.clear();
    const QByteArray text = pSql.toUtf8();
    if (mysql_real_query(mysql, text.constData(), static_cast<unsigned long>(text.size())) != 0) {
        pFailure = serverFailure(mysql);
        return false;
    }
    MYSQL_RES* result = mysql_use_result(mysql);
    if (!result) {
        if (mysql_field_count(mysql) == 0)
            return true;  // a statement without a result
        pFailure = serverFailure(mysql);
        return false;
    }
    const unsigned int count = mysql_num_fields(result);
    const MYSQL_FIELD* fields = mysql_fetch_fields(result);
    for (unsigned int i = 0; i < count; ++i)
        pColumns.push_back({QString::fromUtf8(fields[i].name), int(fields[i].type), columnMetaType(fields[i])});
    QString stop;
    while (MYSQL_ROW row = mysql_fetch_row(result)) {
        const unsigned long* lengths = mysql_fetch_lengths(result);
        QVariantList values;
        values.reserve(count);
        for (unsigned int i = 0; i < count; ++i)
            values.append(columnValue(fields[i], pColumns[i].MetaType, row[i], lengths[i]));
        stop = pRow(std::move(values));
        if (!stop.isEmpty())
            break;
    }
    bool killed = false;
    if (!stop.isEmpty()) {
        pKill(mysql_thread_id(mysql));
        killed = true;
        while (mysql_fetch_row(result)) {
        }
    }
    const AdoMySqlFailure failure = stop.isEmpty() ? serverFailure(mysql) : AdoMySqlFailure{0, stop};
    mysql_free_result(result);
    while (mysql_more_results(mysql) && mysql_next_result(mysql) == 0)
        mysql_free_result(mysql_store_result(mysql));
    if (killed) {
        // A kill that came when the server had already sent everything would stop the next
        // statement instead: one that does nothing takes it.
        if (mysql_real_query(mysql, "DO 0", 4) == 0)
            mysql_free_result(mysql_store_result(mysql));
    }
    if (failure.Number != 0 || !failure.Text.isEmpty()) {
        pFailure = failure;
        return false;
    }
    return true;
}

unsigned adoMySqlWarningCount(void* pHandle)
{
    return pHandle ? mysql_warning_count(static_cast<MYSQL*>(pHandle)) : 0;
}

bool adoMySqlTruncations(void* pHandle, std::vector<AdoMySqlCut>& pCuts, AdoMySqlFailure& pFailure)
{
    auto* mysql = static_cast<MYSQL*>(pHandle);
    pCuts.clear();
    if (!mysql || mysql_warning_count(mysql) == 0)
        return true;
    static const char kShow[] = "SHOW WARNINGS";
    if (mysql_real_query(mysql, kShow, sizeof(kShow) - 1) != 0) {
        pFailure = serverFailure(mysql);
        return false;
    }
    MYSQL_RES* result = mysql_store_result(mysql);
    if (!result) {
        pFailure = serverFailure(mysql);
        return false;
    }
    // ER_WARN_DATA_TRUNCATED, in the server's English wording.
    static const QRegularExpression note(QStringLiteral("^Data truncated for column '(.*)' at row ([0-9]+)$"));
    while (MYSQL_ROW row = mysql_fetch_row(result)) {
        if (mysql_num_fields(result) < 3 || !row[1] || !row[2] || qstrcmp(row[1], "1265") != 0)
            continue;
        const QRegularExpressionMatch match = note.match(QString::fromUtf8(row[2]));
        if (match.hasMatch())
            pCuts.push_back({match.captured(1), match.captured(2).toLongLong()});
    }
    mysql_free_result(result);
    return true;
}

