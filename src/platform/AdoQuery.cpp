#include "platform/AdoQuery.h"

#include "platform/AdoConnection.h"
#include "platform/AdoError.h"
#include "platform/AdoSqlText.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <sqlite3.h>

AdoQuery::AdoQuery(AdoConnection* pConnection) : mConnection(pConnection) {}

AdoQuery::~AdoQuery() = default;

void AdoQuery::SetConnection(AdoConnection* pConnection)
{
    Close();
    mConnection = pConnection;
}

void AdoQuery::SetSQL(const QString& pSql)
{
    Close();
    mSql = pSql;
    const bool backslashes = mConnection && mConnection->Driver() == AdoDriver::MariaDB;
    const AdoSqlMarkers markers = adoParseMarkers(pSql, backslashes);
    std::vector<std::unique_ptr<AdoParam>> params;
    for (const QString& name : markers.names) {
        std::unique_ptr<AdoParam> param;
        for (auto& old : mParams)
            if (old && old->Name().compare(name, Qt::CaseInsensitive) == 0) {
                param = std::move(old);
                break;
            }
        if (!param)
            param = std::make_unique<AdoParam>(name);
        params.push_back(std::move(param));
    }
    mParams = std::move(params);
}

AdoParam* AdoQuery::Params(int pIndex) const
{
    if (pIndex < 0 || pIndex >= ParamCount())
        throw AdoError(QStringLiteral("Parameter index out of range: %1").arg(pIndex));
    return mParams[pIndex].get();
}

AdoParam* AdoQuery::FindParam(const QString& pName) const
{
    for (const auto& param : mParams)
        if (param->Name().compare(pName, Qt::CaseInsensitive) == 0)
            return param.get();
    return nullptr;
}

AdoParam* AdoQuery::ParamByName(const QString& pName) const
{
    AdoParam* param = FindParam(pName);
    if (!param)
        throw AdoError(QStringLiteral("Parameter not found: %1").arg(pName));
    return param;
}

QString AdoQuery::FPreparedText(QStringList* pOccurrences) const
{
    const bool backslashes = mConnection && mConnection->Driver() == AdoDriver::MariaDB;
    const AdoSqlMarkers markers = adoParseMarkers(mSql, backslashes);
    if (pOccurrences)
        *pOccurrences = markers.occurrences;
    if (mConnection && mConnection->Driver() == AdoDriver::SQLite)
        return adoAccessToSqlite(markers.positionalText);
    return markers.positionalText;
}

QSqlDatabase& AdoQuery::FDatabase(const char* pOperation) const
{
    if (!mConnection)
        throw AdoError(QStringLiteral("%1: no connection").arg(QLatin1String(pOperation)));
    if (!mConnection->cConnected())
        throw AdoError(QStringLiteral("%1: the connection is not open").arg(QLatin1String(pOperation)));
    return mConnection->database();
}

void AdoQuery::FRun(QSqlQuery& pQuery, const char* pOperation)
{
    if (mSql.trimmed().isEmpty())
        throw AdoError(QStringLiteral("%1: the SQL text is empty").arg(QLatin1String(pOperation)));
    QStringList occurrences;
    const QString text = FPreparedText(&occurrences);
    pQuery.setForwardOnly(true);
    bool ok = false;
    if (occurrences.isEmpty()) {
        ok = pQuery.exec(text);
    } else {
        if (!pQuery.prepare(text))
            throw AdoError(kfgAdoErrorText(pQuery.lastError()));
        for (int i = 0; i < occurrences.size(); ++i)
            pQuery.bindValue(i, ParamByName(occurrences[i])->BoundValue());
        ok = pQuery.exec();
    }
    if (!ok)
        throw AdoError(kfgAdoErrorText(pQuery.lastError()));
}

void AdoQuery::ExecSQL()
{
    Close();
    mRowsAffected = -1;
    QSqlDatabase& database = FDatabase("ExecSQL");
    sqlite3* handle = mConnection->SqliteHandle();
    // On SQLite the driver reports the last change count even after a statement that changed
    // nothing (a CREATE TABLE); the difference of the running total is exact.
    const qint64 before = handle ? sqlite3_total_changes64(handle) : 0;
    QSqlQuery query(database);
    FRun(query, "ExecSQL");
    if (handle)
        mRowsAffected = static_cast<int>(sqlite3_total_changes64(handle) - before);
    else
        mRowsAffected = query.numRowsAffected();
    query.finish();
}

void AdoQuery::Open()
{
    Close();
    QSqlDatabase& database = FDatabase("Open");
    QSqlQuery query(database);
    FRun(query, "Open");
    const QSqlRecord record = query.record();
    std::vector<std::unique_ptr<AdoField>> fields;
    for (int i = 0; i < record.count(); ++i)
        fields.push_back(std::make_unique<AdoField>(this, i, record.fieldName(i)));
    std::vector<QVariantList> rows;
    while (query.next()) {
        QVariantList row;
        row.reserve(record.count());
        for (int i = 0; i < record.count(); ++i)
            row.append(query.value(i));
        rows.push_back(std::move(row));
    }
    if (query.lastError().isValid())
        throw AdoError(kfgAdoErrorText(query.lastError()));
    query.finish();
    mFields = std::move(fields);
    mRows = std::move(rows);
    mActive = true;
    First();
}

void AdoQuery::Close()
{
    mActive = false;
    mFields.clear();
    mRows.clear();
    mRow = 0;
    mBof = mEof = true;
}

void AdoQuery::FRequireActive(const char* pOperation) const
{
    if (!mActive)
        throw AdoError(QStringLiteral("%1: cannot perform this operation on a closed dataset").arg(QLatin1String(pOperation)));
}

int AdoQuery::RecordCount() const
{
    FRequireActive("RecordCount");
    return static_cast<int>(mRows.size());
}

bool AdoQuery::Eof() const
{
    FRequireActive("Eof");
    return mEof;
}

bool AdoQuery::Bof() const
{
    FRequireActive("Bof");
    return mBof;
}

int AdoQuery::RecNo() const
{
    FRequireActive("RecNo");
    return mRows.empty() ? -1 : mRow;
}

void AdoQuery::First()
{
    FRequireActive("First");
    mRow = 0;
    mBof = true;
    mEof = mRows.empty();
}

void AdoQuery::Next()
{
    FRequireActive("Next");
    if (mRow + 1 < static_cast<int>(mRows.size())) {
        ++mRow;
        mBof = false;
    } else {
        mEof = true;
    }
}

void AdoQuery::Prior()
{
    FRequireActive("Prior");
    if (mRow > 0) {
        --mRow;
        mEof = false;
    } else {
        mBof = true;
    }
}

void AdoQuery::Last()
{
    FRequireActive("Last");
    mRow = mRows.empty() ? 0 : static_cast<int>(mRows.size()) - 1;
    mEof = true;
    mBof = mRows.empty();
}

int AdoQuery::FieldCount() const
{
    FRequireActive("FieldCount");
    return static_cast<int>(mFields.size());
}

AdoField* AdoQuery::FindField(const QString& pName) const
{
    if (!mActive)
        return nullptr;
    for (const auto& field : mFields)
        if (field->FieldName().compare(pName, Qt::CaseInsensitive) == 0)
            return field.get();
    return nullptr;
}

AdoField* AdoQuery::FieldByName(const QString& pName) const
{
    FRequireActive("FieldByName");
    AdoField* field = FindField(pName);
    if (!field)
        throw AdoError(QStringLiteral("Field '%1' not found").arg(pName));
    return field;
}

AdoField* AdoQuery::Fields(int pIndex) const
{
    FRequireActive("Fields");
    if (pIndex < 0 || pIndex >= static_cast<int>(mFields.size()))
        throw AdoError(QStringLiteral("Field index out of range: %1").arg(pIndex));
    return mFields[pIndex].get();
}

QVariant AdoQuery::FValueAt(int pIndex) const
{
    FRequireActive("Field value");
    if (mRows.empty())
        throw AdoError(QStringLiteral("Field value: the result holds no record"));
    const QVariantList& row = mRows[mRow];
    if (pIndex < 0 || pIndex >= row.size())
        throw AdoError(QStringLiteral("Field index out of range: %1").arg(pIndex));
    return row[pIndex];
}
