#include "platform/AdoMySqlStatement.h"

#include "platform/AdoUtf8Texts.h"

#include <QDate>
#include <QDateTime>
#include <QSql>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QTime>

#include <cstring>
#include <memory>

#include <mysql.h>

namespace {

// The driver's groups of column types: what it binds a column as and how it reads the value.
bool mySqlBlob(int pType)
{
    return pType == MYSQL_TYPE_TINY_BLOB || pType == MYSQL_TYPE_BLOB || pType == MYSQL_TYPE_MEDIUM_BLOB
           || pType == MYSQL_TYPE_LONG_BLOB || pType == MYSQL_TYPE_JSON;
}

// Not TIME, whose range passes a day: the driver reads it as a text.
bool mySqlTimeOrDate(int pType)
{
    return pType == MYSQL_TYPE_DATE || pType == MYSQL_TYPE_DATETIME || pType == MYSQL_TYPE_TIMESTAMP;
}

bool mySqlInteger(int pMetaType)
{
    switch (pMetaType) {
    case QMetaType::Char: case QMetaType::UChar: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

// A column's buffer for one row and what the library says of its value.
struct mySqlCell
{
    std::vector<char> Buffer;
    unsigned long Length = 0;
    my_bool Null = 0;
    my_bool Error = 0;
};

// The value as the driver gives a prepared statement's column (QMYSQLResult::data).
QVariant mySqlValue(int pTypeCode, int pMetaType, const mySqlCell& pCell, const char* pData, unsigned long pLength,
                    int pPolicy)
{
    const QMetaType type(pMetaType);
    if (pCell.Null)
        return QVariant(type);
    if (mySqlInteger(pMetaType)) {
        const QVariant value(type, pData);
        // The driver never gives a char.
        if (pMetaType == QMetaType::UChar)
            return value.toUInt();
        if (pMetaType == QMetaType::Char)
            return value.toInt();
        return value;
    }
    if (mySqlTimeOrDate(pTypeCode) && pLength >= sizeof(MYSQL_TIME)) {
        MYSQL_TIME time;
        std::memcpy(&time, pData, sizeof(time));
        QDate date;
        QTime clock;
        if (pMetaType != QMetaType::QTime)
            date = QDate(int(time.year), int(time.month), int(time.day));
        if (pMetaType != QMetaType::QDate)
            clock = QTime(int(time.hour), int(time.minute), int(time.second), int(time.second_part / 1000));
        if (pMetaType == QMetaType::QDateTime)
            return QDateTime(date, clock);
        if (pMetaType == QMetaType::QDate)
            return date;
        return clock;
    }
    if (pMetaType == QMetaType::QByteArray)
        return QByteArray(pData, qsizetype(pLength));
    const QString text = QString::fromUtf8(pData, qsizetype(pLength));
    switch (pMetaType) {
    case QMetaType::Double: {
        bool ok = false;
        const double number = text.toDouble(&ok);
        QVariant value;
        switch (pPolicy) {
        case QSql::LowPrecisionInt32: value = QVariant(number).toInt(); break;
        case QSql::LowPrecisionInt64: value = QVariant(number).toLongLong(); break;
        case QSql::LowPrecisionDouble: value = QVariant(number); break;
        default:
            value = text;
            ok = true;
            break;
        }
        return ok ? value : QVariant();
    }
    case QMetaType::QDate: return QDate::fromString(text, Qt::ISODate);
    case QMetaType::QTime: return QTime::fromString(text, Qt::ISODate);
    case QMetaType::QDateTime: return adoMySqlStampOfText(text);
    default: return text;
    }
}

// The parameters bound as the driver binds them: texts as UTF-8 (in one buffer; a text with a
// surrogate as the driver converts it, an unpaired one becoming '?'), a null value as NULL.
class mySqlParams
{
public:
    explicit mySqlParams(const std::vector<const QVariant*>& pValues) : mUtf8(pValues), mBinds(pValues.size()), mNulls(pValues.size())
    {
        std::memset(mBinds.data(), 0, mBinds.size() * sizeof(MYSQL_BIND));
        mConverted.reserve(pValues.size());
        for (size_t i = 0; i < pValues.size(); ++i) {
            const QVariant& value = *pValues[i];
            MYSQL_BIND& bind = mBinds[i];
            // The driver's test of a null value: a null variant, a null text or byte array.
            bool isNull = value.isNull();
            if (value.typeId() == QMetaType::QString)
                isNull = isNull || static_cast<const QString*>(value.constData())->isNull();
            else if (value.typeId() == QMetaType::QByteArray)
                isNull = isNull || static_cast<const QByteArray*>(value.constData())->isNull();
            mNulls[i] = isNull ? 1 : 0;
            bind.is_null = &mNulls[i];
            void* data = const_cast<void*>(value.constData());
            switch (value.typeId()) {
            case QMetaType::QByteArray: {
                const QByteArray* bytes = static_cast<const QByteArray*>(value.constData());
                bind.buffer_type = MYSQL_TYPE_BLOB;
                bind.buffer = const_cast<char*>(bytes->constData());
                bind.buffer_length = static_cast<unsigned long>(bytes->size());
                break;
            }
            case QMetaType::Int:
                bind.buffer_type = MYSQL_TYPE_LONG;
                bind.buffer = data;
                bind.buffer_length = sizeof(int);
                break;
            case QMetaType::LongLong:
                bind.buffer_type = MYSQL_TYPE_LONGLONG;
                bind.buffer = data;
                bind.buffer_length = sizeof(qint64);
                break;
            case QMetaType::Double:
                bind.buffer_type = MYSQL_TYPE_DOUBLE;
                bind.buffer = data;
                bind.buffer_length = sizeof(double);
                break;
            case QMetaType::UnknownType:  // always null
            case QMetaType::QString: {
                bind.buffer_type = MYSQL_TYPE_STRING;
                const QString* text = value.typeId() == QMetaType::QString ? static_cast<const QString*>(value.constData()) : nullptr;
                if (isNull || !text) {
                    bind.buffer_length = 0;
                } else if (adoWithoutSurrogates(*text)) {
                    qsizetype length = 0;
                    bind.buffer = const_cast<char*>(mUtf8.Append(*text, length));
                    bind.buffer_length = static_cast<unsigned long>(length);
                } else {
                    const QByteArray& bytes = mConverted.emplace_back(text->toUtf8());
                    bind.buffer = const_cast<char*>(bytes.constData());
                    bind.buffer_length = static_cast<unsigned long>(bytes.size());
                }
                break;
            }
            default:
                mBound = false;
                return;
            }
        }
    }
    bool Bound() const { return mBound; }
    MYSQL_BIND* Binds() { return mBinds.empty() ? nullptr : mBinds.data(); }

private:
    AdoUtf8Texts mUtf8;
    std::vector<QByteArray> mConverted;
    std::vector<MYSQL_BIND> mBinds;
    std::vector<my_bool> mNulls;
    bool mBound = true;
};

}  // namespace

AdoMySqlStatement::AdoMySqlStatement(void* pHandle, const QString& pText)
    : mMysql(static_cast<MYSQL*>(pHandle)), mText(pText.toUtf8()), mMarks(pText.count(u'?'))
{
}

AdoMySqlStatement::~AdoMySqlStatement()
{
    // A session closed before has let the statement go: the close then only frees it.
    if (mStatement)
        mysql_stmt_close(mStatement);
}

void* AdoMySqlStatement::cClientHandle(const QSqlDatabase& pDatabase)
{
    const QSqlDriver* driver = pDatabase.isValid() ? pDatabase.driver() : nullptr;
    const QVariant handle = driver ? driver->handle() : QVariant();
    if (!handle.isValid() || (qstrcmp(handle.typeName(), "MYSQL*") != 0 && qstrcmp(handle.typeName(), "st_mysql*") != 0))
        return nullptr;
    return *static_cast<void* const*>(handle.constData());
}

void AdoMySqlStatement::cRunOnce(void* pHandle, const QString& pText, const std::vector<QVariant>& pValues, Outcome& pOutcome)
{
    AdoMySqlStatement statement(pHandle, pText);
    std::vector<const QVariant*> values;
    values.reserve(pValues.size());
    for (const QVariant& value : pValues)
        values.push_back(&value);
    statement.cRun(values, false, QSql::LowPrecisionDouble, pOutcome);
}

bool AdoMySqlStatement::FDirectServer() const
{
    // What the library asks of the server before it executes directly (a MariaDB of 10.2 or
    // later), else it would prepare and execute apart after the values were bound.
    unsigned long capabilities = 0;
    unsigned long extended = 0;
    if (mariadb_get_infov(mMysql, MARIADB_CONNECTION_SERVER_CAPABILITIES, &capabilities) != 0
        || mariadb_get_infov(mMysql, MARIADB_CONNECTION_EXTENDED_SERVER_CAPABILITIES, &extended) != 0)
        return false;
    return (capabilities & CLIENT_MYSQL) == 0 && (extended & (MARIADB_CLIENT_STMT_BULK_OPERATIONS >> 32)) != 0;
}

bool AdoMySqlStatement::Prepared() const
{
    return mStatement && mStatement->mysql && mStatement->state >= MYSQL_STMT_PREPARED;
}

void AdoMySqlStatement::FFailed(Outcome& pOutcome) const
{
    // In the words the driver reads a statement's error with, so that a box says the same.
    pOutcome.Run = AdoMySqlRun::Failed;
    pOutcome.Failure = {int(mysql_stmt_errno(mStatement)), QString::fromLatin1(mysql_stmt_error(mStatement))};
}

int AdoMySqlStatement::FMetaType(int pTypeCode, unsigned pFlags)
{
    // The driver of this Qt reads a BIT column as text, as the library hands its bytes over.
    return pTypeCode == MYSQL_TYPE_BIT ? int(QMetaType::QString) : adoMySqlColumnMetaType(pTypeCode, pFlags);
}

bool AdoMySqlStatement::FKeepColumns()
{
    mColumns.clear();
    MYSQL_RES* meta = mysql_stmt_result_metadata(mStatement);
    if (!meta)
        return mysql_stmt_field_count(mStatement) == 0;
    const unsigned count = mysql_num_fields(meta);
    const MYSQL_FIELD* fields = mysql_fetch_fields(meta);
    for (unsigned i = 0; i < count; ++i) {
        Column column;
        column.Name = QByteArray(fields[i].name);
        column.TypeCode = int(fields[i].type);
        column.Flags = fields[i].flags;
        column.Length = fields[i].length;
        column.MetaType = FMetaType(column.TypeCode, column.Flags);
        mColumns.push_back(std::move(column));
    }
    mysql_free_result(meta);
    return true;
}

void AdoMySqlStatement::cRun(const std::vector<const QVariant*>& pValues, bool pApart, int pPolicy, Outcome& pOutcome,
                             const std::function<void()>& pRowRead)
{
    pOutcome = Outcome();
    mySqlParams params(pValues);
    if (!params.Bound())
        return;
    const unsigned long count = static_cast<unsigned long>(pValues.size());
    if (!Prepared()) {
        if (mStatement)
            mysql_stmt_close(mStatement);
        mStatement = mysql_stmt_init(mMysql);
        if (!mStatement) {
            pOutcome.Run = AdoMySqlRun::Failed;
            pOutcome.Failure = {int(mysql_errno(mMysql)), QString::fromLatin1(mysql_error(mMysql))};
            return;
        }
        // Directly only where the server takes it, and where the values bound before the server
        // has counted the markers can only meet the markers the text holds.
        const bool direct = !pApart && FDirectServer() && mMarks == qsizetype(count);
        if (direct) {
            if (mysql_stmt_attr_set(mStatement, STMT_ATTR_PREBIND_PARAMS, &count)
                || (count > 0 && mysql_stmt_bind_param(mStatement, params.Binds())))
                return FFailed(pOutcome);
            if (mariadb_stmt_execute_direct(mStatement, mText.constData(), size_t(mText.size())) != 0) {
                // A statement prepared whose execution failed stands: its columns are its own.
                if (Prepared())
                    FKeepColumns();
                return FFailed(pOutcome);
            }
            if (!FKeepColumns())
                return FFailed(pOutcome);
        } else {
            if (mysql_stmt_prepare(mStatement, mText.constData(), static_cast<unsigned long>(mText.size())) != 0)
                return FFailed(pOutcome);
            // Another count than the values: left to the driver, whose binding says why.
            if (mysql_stmt_param_count(mStatement) != count)
                return;
            if (!FKeepColumns())
                return FFailed(pOutcome);
            if ((count > 0 && mysql_stmt_bind_param(mStatement, params.Binds())) || mysql_stmt_execute(mStatement) != 0)
                return FFailed(pOutcome);
        }
    } else {
        if (mysql_stmt_param_count(mStatement) != count)
            return;
        if ((count > 0 && mysql_stmt_bind_param(mStatement, params.Binds())) || mysql_stmt_execute(mStatement) != 0)
            return FFailed(pOutcome);
    }
    if (mysql_stmt_field_count(mStatement) == 0) {
        pOutcome.Affected = qint64(mysql_stmt_affected_rows(mStatement));
        pOutcome.Run = AdoMySqlRun::Done;
        return;
    }
    FRead(pPolicy, pOutcome, pRowRead);
}

void AdoMySqlStatement::FRead(int pPolicy, Outcome& pOutcome, const std::function<void()>& pRowRead)
{
    // A result of other columns than the preparation's (the table changed since): the new ones.
    if (mColumns.size() != mysql_stmt_field_count(mStatement))
        FKeepColumns();
    const size_t count = mColumns.size();
    std::vector<MYSQL_BIND> binds(count);
    std::memset(binds.data(), 0, count * sizeof(MYSQL_BIND));
    std::vector<mySqlCell> cells(count);
    for (size_t i = 0; i < count; ++i) {
        const Column& column = mColumns[i];
        MYSQL_BIND& bind = binds[i];
        mySqlCell& cell = cells[i];
        // As the driver binds: a blob or memo in full, a date as the library's time, a whole
        // number in its own type, the rest (decimals and floating numbers too) as text the
        // library writes in the column's length.
        size_t length = column.Length + 1;
        bind.buffer_type = enum_field_types(column.TypeCode);
        if (mySqlBlob(column.TypeCode))
            length = 256;
        else if (mySqlTimeOrDate(column.TypeCode))
            length = sizeof(MYSQL_TIME);
        else if (mySqlInteger(column.MetaType))
            length = 8;
        else
            bind.buffer_type = MYSQL_TYPE_STRING;
        cell.Buffer.assign(length + 1, 0);
        bind.buffer = cell.Buffer.data();
        bind.buffer_length = static_cast<unsigned long>(length);
        bind.is_null = &cell.Null;
        bind.length = &cell.Length;
        bind.error = &cell.Error;
        bind.is_unsigned = (column.Flags & UNSIGNED_FLAG) != 0;
    }
    // A result the server broke off (a locking read whose wait timed out between its rows) is left
    // as it stands, as the driver leaves it: its error stays the session's last, which the runner
    // reads to send it again, and a free would wait for rows that never come. The next execution
    // starts afresh.
    if (mysql_stmt_bind_result(mStatement, binds.data()) != 0 || mysql_stmt_store_result(mStatement) != 0)
        return FFailed(pOutcome);
    pOutcome.Result = true;
    // The columns' types as this execution gives them, as the driver tells them (the library
    // writes each execution's into the preparation's metadata, which the driver's record reads);
    // the values are read in the buffers of the preparation all the same. The two differ only for
    // a column that follows a marker.
    MYSQL_RES* meta = mysql_stmt_result_metadata(mStatement);
    const MYSQL_FIELD* fields = meta ? mysql_fetch_fields(meta) : nullptr;
    for (size_t i = 0; i < count; ++i) {
        const Column& column = mColumns[i];
        const bool now = fields && i < mysql_num_fields(meta);
        const int type = now ? int(fields[i].type) : column.TypeCode;
        const unsigned flags = now ? fields[i].flags : column.Flags;
        pOutcome.Columns.push_back({QString::fromUtf8(column.Name), type, FMetaType(type, flags)});
    }
    if (meta)
        mysql_free_result(meta);
    pOutcome.Rows.cReset(int(count));
    std::vector<char> whole;
    for (;;) {
        const int fetched = mysql_stmt_fetch(mStatement);
        if (fetched == MYSQL_NO_DATA)
            break;
        if (fetched != 0 && fetched != MYSQL_DATA_TRUNCATED) {
            FFailed(pOutcome);
            mysql_stmt_free_result(mStatement);
            return;
        }
        QVariant* row = pOutcome.Rows.cAppendRow();
        for (size_t i = 0; i < count; ++i) {
            const Column& column = mColumns[i];
            const mySqlCell& cell = cells[i];
            const char* data = cell.Buffer.data();
            unsigned long length = cell.Length;
            // A blob longer than its buffer is read whole, as the driver sizes its buffer to the
            // longest; any other value the buffer cannot hold (a number or a text that follows a
            // marker and passes what the preparation guessed) fails the read, as it fails the
            // driver's.
            if (cell.Error && !mySqlBlob(column.TypeCode)) {
                pOutcome.Run = AdoMySqlRun::Failed;
                pOutcome.Failure = {0, QStringLiteral("QMYSQL: Unable to fetch data")};
                mysql_stmt_free_result(mStatement);
                return;
            }
            if (!cell.Null && length > binds[i].buffer_length && mySqlBlob(column.TypeCode)) {
                whole.assign(length + 1, 0);
                MYSQL_BIND full = binds[i];
                full.buffer = whole.data();
                full.buffer_length = length;
                my_bool error = 0;
                full.error = &error;
                unsigned long wholeLength = 0;
                full.length = &wholeLength;
                if (mysql_stmt_fetch_column(mStatement, &full, unsigned(i), 0) != 0) {
                    FFailed(pOutcome);
                    mysql_stmt_free_result(mStatement);
                    return;
                }
                data = whole.data();
                length = wholeLength;
            }
            row[i] = mySqlValue(column.TypeCode, column.MetaType, cell, data, length, pPolicy);
        }
        if (pRowRead)
            pRowRead();
    }
    mysql_stmt_free_result(mStatement);
    pOutcome.Run = AdoMySqlRun::Done;
}
