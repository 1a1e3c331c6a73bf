#include "platform/AdoQuery.h"

#include "platform/AdoCommitCheck.h"
#include "platform/AdoConnection.h"
#include "platform/AdoError.h"
#include "platform/AdoMySqlResult.h"
#include "platform/AdoSqlText.h"
#include "platform/AdoSqliteValues.h"
#include "platform/AdoStatementRunner.h"
#include "platform/AdoStatementWatch.h"
#include "platform/AdoUtf8Texts.h"

#include <QHash>
#include <QElapsedTimer>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>


namespace {

// The driver's run of a statement (true when it succeeded), where a command may wait for rows
// another client holds through the connection's RowLockWaits; else as it is. Only the driver's
// call goes aside: the query's own state stays on this thread.
template <class Run>
bool adoDriverRun(AdoConnection* pConnection, Run&& pRun,
                  AdoConnection::LetGo pLetGo = AdoConnection::LetGo::Never)
{
    return pConnection ? pConnection->FServerRun(pRun, false, pLetGo) : pRun();
}

// A statement of one run, freed where the connection says once the run's frame has gone.
struct adoOnceStatement
{
    adoOnceStatement(AdoConnection* pConnection, const QSqlDatabase& pDatabase)
        : Connection(pConnection), Query(std::make_shared<QSqlQuery>(pDatabase))
    {
    }
    ~adoOnceStatement()
    {
        if (Connection)
            Connection->Runner().FDropStatement(std::move(Query));
    }
    adoOnceStatement(const adoOnceStatement&) = delete;
    adoOnceStatement& operator=(const adoOnceStatement&) = delete;
    AdoConnection* Connection;
    std::shared_ptr<QSqlQuery> Query;
};

// A read a command given up may leave to end on the connection's thread: one that takes a named
// lock does work no rollback undoes.
AdoConnection::LetGo adoReadLetGo(const QString& pText)
{
    return pText.contains(QLatin1String("GET_LOCK"), Qt::CaseInsensitive) ? AdoConnection::LetGo::Never
                                                                          : AdoConnection::LetGo::Reading;
}

}  // namespace


AdoQuery::AdoQuery(AdoConnection* pConnection) : mConnection(pConnection) {}

AdoQuery::~AdoQuery()
{
    FStatementsDrop();
}

void AdoQuery::SetConnection(AdoConnection* pConnection)
{
    Close();
    FStatementsDrop();
    mParsed.clear();
    mConnection = pConnection;
}

void AdoQuery::FStatementsDrop()
{
    // A forward pass ends with the statements: the record it is on stays readable.
    if (mForward) {
        FForwardEnd();
        mEof = true;
    }
    for (auto& parsed : mParsed)
        FDropPrepared(*parsed);
    if (mHoldsStatements && mConnection)
        mConnection->FStatementHolderRemove(this);
    mHoldsStatements = false;
}

AdoQuery::FParsedStatement& AdoQuery::FParsed(const QString& pSql, int pBound) const
{
    const AdoDriver driver = mConnection ? mConnection->Driver() : AdoDriver::None;
    for (size_t i = mParsed.size(); i-- > 0;)
        if (mParsed[i]->Driver == driver && mParsed[i]->Sql == pSql && mParsed[i]->Bound == pBound) {
            // The most recent last, so the least used goes first when the list is full.
            if (i + 1 != mParsed.size())
                std::rotate(mParsed.begin() + std::ptrdiff_t(i), mParsed.begin() + std::ptrdiff_t(i) + 1, mParsed.end());
            return *mParsed.back();
        }
    const AdoSqlMarkers markers = adoParseMarkers(pSql, driver == AdoDriver::MariaDB);
    auto parsed = std::make_unique<FParsedStatement>();
    parsed->Serial = ++mParsedSerial;
    parsed->Driver = driver;
    parsed->Sql = pSql;
    parsed->Names = markers.names;
    for (const QString& name : markers.names)
        parsed->NameKeys.push_back(adoNameKey(name));
    parsed->Occurrences = markers.occurrences;
    parsed->OccurrenceParams = markers.occurrenceNames;
    parsed->Bound = pBound;
    parsed->Text = driver == AdoDriver::SQLite ? adoAccessToSqlite(markers.positionalText) : markers.positionalText;
    if (pBound > 0 && mConnection)
        parsed->Text = mConnection->FBoundStatementText(parsed->Text, pBound);
    if (mParsed.size() >= kParsedStatementsMax) {
        FDropPrepared(*mParsed.front());
        mParsed.erase(mParsed.begin());
    }
    mParsed.push_back(std::move(parsed));
    return *mParsed.back();
}

void AdoQuery::SetSQL(const QString& pSql)
{
    Close();
    // The same text again keeps every parameter as it is, which the rebuild below would do too.
    if (pSql == mSql && !pSql.isEmpty())
        return;
    mSql = pSql;
    FParsedStatement& parsed = FParsed(pSql);
    const QStringList& names = parsed.Names;
    // Which old parameter each name takes is worked out once for each pair of statements that
    // follow one another (rows of two tables written in turn) and kept with the new one.
    if (mParamsSerial == 0 || parsed.CarrySerial != mParamsSerial) {
        parsed.CarryFrom = FCarriedParams(parsed);
        parsed.CarrySerial = mParamsSerial;
    }
    std::vector<std::unique_ptr<AdoParam>> params;
    params.reserve(size_t(names.size()));
    for (int i = 0; i < names.size(); ++i) {
        const int from = parsed.CarryFrom[size_t(i)];
        params.push_back(from >= 0 ? std::move(mParams[size_t(from)]) : nullptr);
    }
    // A name new to the collection gets a fresh parameter, in the place of one that went.
    size_t spare = 0;
    for (int i = 0; i < names.size(); ++i) {
        if (params[size_t(i)])
            continue;
        while (spare < mParams.size() && !mParams[spare])
            ++spare;
        if (spare < mParams.size()) {
            params[size_t(i)] = std::move(mParams[spare]);
            *params[size_t(i)] = AdoParam(names[i]);
        } else {
            params[size_t(i)] = std::make_unique<AdoParam>(names[i]);
        }
    }
    mParamKeys = parsed.NameKeys;
    mParams = std::move(params);
    mParamsSerial = parsed.Serial;
}

std::vector<int> AdoQuery::FCarriedParams(const FParsedStatement& pParsed) const
{
    // The old names are distinct in any case, and so are the new ones: each new name takes the
    // one old name it equals, if any, whatever the order of the search. Only names of one key are
    // compared, and names beyond ASCII (key 0) with every one.
    const QStringList& names = pParsed.Names;
    const size_t oldCount = mParams.size();
    std::vector<int> from(size_t(names.size()), -1);
    std::vector<char> taken(oldCount, 0);
    const auto take = [&](int pNew, size_t pOld) {
        const quint64 key = pParsed.NameKeys[size_t(pNew)], oldKey = mParamKeys[pOld];
        if (from[size_t(pNew)] >= 0 || taken[pOld] || !(key == oldKey || key == 0 || oldKey == 0)
            || !adoSameName(mParams[pOld]->Name(), names[pNew]))
            return;
        taken[pOld] = 1;
        from[size_t(pNew)] = int(pOld);
    };
    if (size_t(names.size()) * oldCount <= 4096) {
        // A row's statement follows another's on the same query: the search starts after the
        // last name taken, where the next one nearly always stands.
        size_t next = 0;
        for (int i = 0; i < names.size(); ++i) {
            size_t j = next;
            for (size_t k = 0; k < oldCount && from[size_t(i)] < 0; ++k, ++j) {
                if (j >= oldCount)
                    j -= oldCount;
                take(i, j);
                if (from[size_t(i)] >= 0)
                    next = j + 1;
            }
        }
        return from;
    }
    // A statement of many rows: the old names by key.
    QHash<quint64, QList<int>> byKey;
    QList<int> unkeyed;
    for (size_t j = 0; j < oldCount; ++j)
        (mParamKeys[j] == 0 ? unkeyed : byKey[mParamKeys[j]]) << int(j);
    for (int i = 0; i < names.size(); ++i) {
        const quint64 key = pParsed.NameKeys[size_t(i)];
        if (key == 0) {
            for (size_t j = 0; j < oldCount && from[size_t(i)] < 0; ++j)
                take(i, j);
            continue;
        }
        for (int j : byKey.value(key))
            take(i, size_t(j));
        for (int j : std::as_const(unkeyed))
            take(i, size_t(j));
    }
    return from;
}

AdoParam* AdoQuery::Params(int pIndex) const
{
    if (pIndex < 0 || pIndex >= ParamCount())
        throw AdoError(QStringLiteral("Parameter index out of range: %1").arg(pIndex));
    return mParams[pIndex].get();
}

AdoParam* AdoQuery::FindParam(const QString& pName) const
{
    // Rows are mostly bound in the order of their markers: the one after the last found first.
    // The names are distinct in any case, so the first match is the only one.
    const size_t count = mParams.size();
    size_t i = mFindNext < count ? mFindNext : 0;
    for (size_t k = 0; k < count; ++k, ++i) {
        if (i == count)
            i = 0;
        if (adoSameName(mParams[i]->Name(), pName)) {
            mFindNext = i + 1;
            return mParams[i].get();
        }
    }
    return nullptr;
}

AdoParam* AdoQuery::ParamByName(const QString& pName) const
{
    AdoParam* param = FindParam(pName);
    if (!param)
        throw AdoError(QStringLiteral("Parameter not found: %1").arg(pName));
    return param;
}

bool AdoQuery::FParamsFollow(const FParsedStatement& pParsed) const
{
    // The collection follows the statement's names while it is the current text, so a row of
    // many parameters is bound without a search by name for each.
    return mParams.size() == size_t(pParsed.Names.size()) && pParsed.Sql == mSql;
}

const AdoParam* AdoQuery::FBoundParam(const FParsedStatement& pParsed, int pOccurrence, bool pFollow) const
{
    const size_t position = size_t(pParsed.OccurrenceParams[size_t(pOccurrence)]);
    return pFollow && position < mParams.size() ? mParams[position].get() : ParamByName(pParsed.Occurrences[pOccurrence]);
}

void AdoQuery::FBindAll(QSqlQuery& pQuery, const FParsedStatement& pParsed) const
{
    const bool follow = FParamsFollow(pParsed);
    for (int i = 0; i < pParsed.Occurrences.size(); ++i)
        pQuery.bindValue(i, FBoundParam(pParsed, i, follow)->BoundValue());
}

QVariantList AdoQuery::FObservedValues(const FParsedStatement& pParsed) const
{
    QVariantList values;
    if (!AdoStatementWatch::cObserved() || pParsed.Occurrences.isEmpty())
        return values;
    const bool follow = FParamsFollow(pParsed);
    values.reserve(pParsed.Occurrences.size());
    for (int i = 0; i < pParsed.Occurrences.size(); ++i) {
        // A name without a parameter fails at the binding, after the sending is told.
        const size_t position = size_t(pParsed.OccurrenceParams[size_t(i)]);
        const AdoParam* param = follow && position < mParams.size() ? mParams[position].get()
                                                                     : FindParam(pParsed.Occurrences[i]);
        values << (param ? param->BoundValue() : QVariant());
    }
    return values;
}

bool AdoQuery::FBoundValues(const FParsedStatement& pParsed, std::vector<QVariant>& pConverted,
                           std::vector<const QVariant*>& pValues) const
{
    // A parameter that binds as it is stored is not copied.
    const int count = int(pParsed.Occurrences.size());
    pConverted.reserve(size_t(count));
    pValues.reserve(size_t(count));
    const bool follow = FParamsFollow(pParsed);
    for (int i = 0; i < count; ++i) {
        const AdoParam* param = FBoundParam(pParsed, i, follow);
        const QVariant* value = &param->Value();
        if (!param->BindsAsStored())
            value = &pConverted.emplace_back(param->BoundValue());
        switch (value->typeId()) {
        case QMetaType::UnknownType: case QMetaType::QString: case QMetaType::QByteArray: case QMetaType::Int:
        case QMetaType::LongLong: case QMetaType::Double:
            break;
        default:
            return false;
        }
        pValues.push_back(value);
    }
    return true;
}

bool AdoQuery::FExecMySql(QSqlQuery& pQuery, const FParsedStatement& pParsed)
{
    const QSqlResult* result = pQuery.result();
    const QVariant handle = result ? result->handle() : QVariant();
    // The driver hands its statement over as a MYSQL_STMT*, whose name Qt may give as the
    // struct's (a result-giving statement comes as its MYSQL_RES* and stays with the driver).
    if (!handle.isValid()
        || (qstrcmp(handle.typeName(), "MYSQL_STMT*") != 0 && qstrcmp(handle.typeName(), "st_mysql_stmt*") != 0))
        return false;
    std::vector<QVariant> converted;
    std::vector<const QVariant*> values;
    if (!FBoundValues(pParsed, converted, values))
        return false;
    // The run holds its values and its statement itself: a command given up may leave it to end
    // on the connection's thread.
    struct boundRun
    {
        std::vector<QVariant> Values;
        qint64 Affected = 0;
        AdoMySqlFailure Failure;
        AdoMySqlRun Run = AdoMySqlRun::Left;
    };
    const auto bound = std::make_shared<boundRun>();
    bound->Values.reserve(values.size());
    for (const QVariant* value : values)
        bound->Values.push_back(*value);
    void* statement = *static_cast<void* const*>(handle.constData());
    adoDriverRun(
        mConnection,
        [bound, statement, owner = pParsed.Prepared] {
            std::vector<const QVariant*> own;
            own.reserve(bound->Values.size());
            for (const QVariant& value : bound->Values)
                own.push_back(&value);
            bound->Run = adoMySqlExecBound(statement, own, bound->Affected, bound->Failure);
            return bound->Run != AdoMySqlRun::Failed;
        },
        AdoConnection::LetGo::Writing);
    const AdoMySqlRun run = bound->Run;
    const AdoMySqlFailure& failure = bound->Failure;
    const qint64 affected = bound->Affected;
    switch (run) {
    case AdoMySqlRun::Left:
        return false;
    case AdoMySqlRun::Failed: {
        // The driver's wording: the server's text, or its own where the server gave none.
        const QString text = failure.Text.trimmed();
        throw AdoError(FErrorText(failure.Number, text.isEmpty() ? QStringLiteral("QMYSQL: Unable to execute statement") : text));
    }
    case AdoMySqlRun::Done:
        break;
    }
    mRowsAffected = static_cast<int>(affected);
    return true;
}

bool AdoQuery::FExecSqlite(QSqlQuery& pQuery, const FParsedStatement& pParsed)
{
    const QSqlResult* result = pQuery.result();
    const QVariant handle = result ? result->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3_stmt*") != 0)
        return false;
    sqlite3_stmt* statement = *static_cast<sqlite3_stmt* const*>(handle.constData());
    const int count = int(pParsed.Occurrences.size());
    // A count the driver would refuse is left to it, and so is its message.
    if (!statement || sqlite3_bind_parameter_count(statement) != count)
        return false;
    // The values live until the statement is reset: the texts are bound without a copy.
    std::vector<QVariant> converted;
    std::vector<const QVariant*> values;
    if (!FBoundValues(pParsed, converted, values))
        return false;
    if (sqlite3_reset(statement) != SQLITE_OK)
        return false;
    sqlite3* database = sqlite3_db_handle(statement);
    const auto fail = [&] {
        const QString text = QString::fromUtf8(sqlite3_errmsg(database)).trimmed();
        mFailureCode = sqlite3_extended_errcode(database);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        throw AdoError(text);
    };
    // SQLite keeps texts in the file's encoding, UTF-8 in repository files: a text without
    // surrogates is handed over as UTF-8, the same characters at a fraction of SQLite's own
    // conversion. Any other text goes as the driver gives it, so an unpaired surrogate is
    // stored as it always was.
    AdoUtf8Texts utf8(values);
    // As the driver binds: NULL for a null value, a null text or a null byte array.
    for (int i = 0; i < count; ++i) {
        const QVariant& value = *values[size_t(i)];
        int code = SQLITE_OK;
        if (value.isNull()) {
            code = sqlite3_bind_null(statement, i + 1);
        } else if (value.typeId() == QMetaType::QString) {
            const QString* text = static_cast<const QString*>(value.constData());
            if (text->isNull()) {
                code = sqlite3_bind_null(statement, i + 1);
            } else if (adoWithoutSurrogates(*text)) {
                qsizetype length = 0;
                const char* start = utf8.Append(*text, length);
                code = sqlite3_bind_text(statement, i + 1, start, int(length), SQLITE_STATIC);
            } else {
                code = sqlite3_bind_text16(statement, i + 1, text->utf16(), int(text->size() * 2), SQLITE_STATIC);
            }
        } else if (value.typeId() == QMetaType::QByteArray) {
            const QByteArray* bytes = static_cast<const QByteArray*>(value.constData());
            code = bytes->isNull() ? sqlite3_bind_null(statement, i + 1)
                                   : sqlite3_bind_blob(statement, i + 1, bytes->constData(), int(bytes->size()), SQLITE_STATIC);
        } else if (value.typeId() == QMetaType::Int) {
            code = sqlite3_bind_int(statement, i + 1, value.toInt());
        } else if (value.typeId() == QMetaType::LongLong) {
            code = sqlite3_bind_int64(statement, i + 1, value.toLongLong());
        } else {
            code = sqlite3_bind_double(statement, i + 1, value.toDouble());
        }
        if (code != SQLITE_OK)
            fail();
    }
    const int stepped = sqlite3_step(statement);
    if (stepped != SQLITE_DONE && stepped != SQLITE_ROW)
        fail();
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return true;
}

QString AdoQuery::FPreparedText(QStringList* pOccurrences) const
{
    const FParsedStatement& parsed = FParsed(mSql);
    if (pOccurrences)
        *pOccurrences = parsed.Occurrences;
    return parsed.Text;
}

QSqlDatabase& AdoQuery::FDatabase(const char* pOperation) const
{
    if (!mConnection)
        throw AdoError(QStringLiteral("%1: no connection").arg(QLatin1String(pOperation)));
    mConnection->FComeBackIfLost();
    if (!mConnection->cConnected())
        throw AdoError(QStringLiteral("%1: the connection is not open").arg(QLatin1String(pOperation)), kAdoNotOpen,
                       mConnection->Driver() == AdoDriver::SQLite);
    return mConnection->FLayerDatabase();
}

int AdoQuery::FServerBound() const
{
    return mConnection && !mConnection->ReadOnly() && mConnection->Driver() == AdoDriver::MariaDB ? mCommandTimeout : 0;
}

int AdoQuery::FClockSeconds() const
{
    if (!mConnection)
        return 0;
    return mConnection->ReadOnly() ? mConnection->StatementLimits().Seconds : mCommandTimeout;
}

void AdoQuery::FRun(const std::shared_ptr<QSqlQuery>& pQuery, const char* pOperation, AdoConnection::LetGo pLetGo)
{
    if (mSql.trimmed().isEmpty())
        throw AdoError(QStringLiteral("%1: the SQL text is empty").arg(QLatin1String(pOperation)));
    const FParsedStatement& parsed = FParsed(mSql, FServerBound());
    pQuery->setForwardOnly(true);
    bool ok = false;
    // Each run holds its statement and text itself: a command given up may leave it to end on the
    // connection's thread.
    if (parsed.Occurrences.isEmpty()) {
        ok = adoDriverRun(mConnection, [query = pQuery, text = parsed.Text] { return query->exec(text); }, pLetGo);
    } else {
        if (!adoDriverRun(
                mConnection, [query = pQuery, text = parsed.Text] { return query->prepare(text); },
                AdoConnection::LetGo::Reading))
            throw AdoError(FErrorText(pQuery->lastError()));
        FBindAll(*pQuery, parsed);
        ok = adoDriverRun(mConnection, [query = pQuery] { return query->exec(); }, pLetGo);
    }
    if (!ok)
        throw AdoError(FErrorText(pQuery->lastError()));
}

namespace {

// Puts the value of the statement's column into the slot, made there: a value made apart and
// moved in costs as much again, a hundred thousand rows over.
void adoPutColumn(QVariant* pSlot, sqlite3_stmt* pStatement, int pColumn)
{
    sqlite3_value* const value = sqlite3_column_value(pStatement, pColumn);
    // A NULL where the slot holds the null text already stays: row after row of a wide table
    // whose columns are mostly NULL, a forward pass would otherwise make each one again.
    if (sqlite3_value_type(value) == SQLITE_NULL && pSlot->isNull() && pSlot->metaType() == QMetaType::fromType<QString>())
        return;
    std::destroy_at(pSlot);
    try {
        ::new (static_cast<void*>(pSlot)) QVariant(adoSqliteValue(value));
    } catch (...) {
        ::new (static_cast<void*>(pSlot)) QVariant();
        throw;
    }
}

// Arms a statement's time bound (a read-only session's or the query's) for its length.
struct StatementClock
{
    StatementClock(AdoConnection* pConnection, int pSeconds)
        : Connection(pConnection->ReadOnly() || pSeconds > 0 ? pConnection : nullptr)
    {
        if (Connection)
            Connection->FStatementStarted(pSeconds);
    }
    ~StatementClock()
    {
        if (Connection)
            Connection->FStatementEnded();
    }
    StatementClock(const StatementClock&) = delete;
    StatementClock& operator=(const StatementClock&) = delete;
    AdoConnection* Connection;
};

// A statement that may cut a text runs as a unit of its own, so that a cut found after it goes
// with it: a savepoint inside the caller's transaction (also where its units join it: the
// statement must leave nothing, as a refused one does), else a transaction of its own. Undone
// when it ends without cKeep.
class CutUnit
{
public:
    CutUnit(AdoConnection& pConnection, QSqlDatabase& pDatabase) : mConnection(pConnection), mDatabase(pDatabase)
    {
        mSavepoint = mConnection.InTransaction();
        if (mSavepoint)
            FRun("SAVEPOINT vimo_cut");
        else
            mConnection.BeginTrans();
    }
    ~CutUnit()
    {
        if (mKept)
            return;
        try {
            if (mSavepoint) {
                if (mConnection.cTransactionStands()) {
                    FRun("ROLLBACK TO SAVEPOINT vimo_cut");
                    FRun("RELEASE SAVEPOINT vimo_cut");
                }
            } else if (mConnection.InTransaction()) {
                mConnection.RollbackTrans();
            }
        } catch (...) {
            // A server that ended the transaction itself left nothing to undo here; the failure
            // of the statement marks the transaction as ended.
        }
    }
    CutUnit(const CutUnit&) = delete;
    CutUnit& operator=(const CutUnit&) = delete;

    void cKeep()
    {
        if (mSavepoint)
            FRun("RELEASE SAVEPOINT vimo_cut");
        else
            mConnection.CommitTrans();
        mKept = true;
    }

private:
    void FRun(const char* pSql)
    {
        QSqlQuery query(mDatabase);
        if (!AdoStatementWatch::cExec(&mConnection, query, QString::fromLatin1(pSql)))
            throw AdoError(kfgAdoErrorText(query.lastError()));
    }

    AdoConnection& mConnection;
    QSqlDatabase& mDatabase;
    bool mSavepoint = false;
    bool mKept = false;
};

}  // namespace

bool AdoQuery::FBindsTrailingBlank() const
{
    // The blanks MariaDB's character sets count as spaces when they end a text.
    for (const auto& param : mParams) {
        const QVariant& value = param->Value();
        if (value.typeId() != QMetaType::QString)
            continue;
        const QString* text = static_cast<const QString*>(value.constData());
        if (!text->isEmpty() && (text->back() == u' ' || (text->back() >= u'\t' && text->back() <= u'\r')))
            return true;
    }
    return false;
}

void AdoQuery::FRefuseCutTexts(QSqlDatabase& pDatabase)
{
    const QVariant handle = pDatabase.driver()->handle();
    const bool mysql = handle.isValid() && (qstrcmp(handle.typeName(), "MYSQL*") == 0 || qstrcmp(handle.typeName(), "st_mysql*") == 0);
    if (!mysql)
        return;
    std::vector<AdoMySqlCut> cuts;
    AdoMySqlFailure failure;
    // The library asks for the notes only when the statement left some.
    std::optional<AdoStatementWatch> watch;
    if (AdoStatementWatch::cObserved() && adoMySqlWarningCount(*static_cast<void* const*>(handle.constData())) > 0)
        watch.emplace(mConnection, QStringLiteral("SHOW WARNINGS"));
    if (!adoMySqlTruncations(*static_cast<void* const*>(handle.constData()), cuts, failure))
        throw AdoError(FErrorText(failure.Number, failure.Text));
    if (watch)
        watch->cEnd(true);
    if (cuts.empty())
        return;
    // The noted columns that hold texts: a number rounded to its column's decimals is noted in
    // the same words, and stays.
    QStringList markers;
    for (size_t i = 0; i < cuts.size(); ++i)
        markers << QStringLiteral("?");
    QSqlQuery types(pDatabase);
    const QString typesText =
        QStringLiteral("SELECT DISTINCT COLUMN_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE()"
                       " AND DATA_TYPE IN ('char', 'varchar', 'tinytext', 'text', 'mediumtext', 'longtext', 'enum', 'set')"
                       " AND COLUMN_NAME IN (")
        + markers.join(u',') + QLatin1Char(')');
    if (mConnection)
        mConnection->FPrepare(types, typesText);
    else
        types.prepare(typesText);
    for (const AdoMySqlCut& cut : cuts)
        types.addBindValue(cut.Column);
    if (!AdoStatementWatch::cExecPrepared(mConnection, types))
        throw AdoError(FErrorText(types.lastError()));
    QStringList texts;
    while (types.next())
        texts << types.value(0).toString();
    for (const AdoMySqlCut& cut : cuts)
        if (texts.contains(cut.Column, Qt::CaseInsensitive))
            // The server's words and number for a text too long for its column, as a longer one is
            // refused.
            throw AdoError(QStringLiteral("Data too long for column '%1' at row %2").arg(cut.Column).arg(cut.Row), 1406, false);
}

void AdoQuery::ExecSQL()
{
    FRunStatement("ExecSQL", false, [this] { FExecSQL(); });
}

void AdoQuery::FRunStatement(const char* pOperation, bool pRead, const std::function<void()>& pRun)
{
    if (mConnection) {
        mConnection->FRequireStanding(pOperation);
        AdoConnection::FStatementAbout(*this);
    }
    mFailureCode = 0;
    const bool outside = mConnection && !mConnection->InTransaction();
    try {
        pRun();
        return;
    } catch (const AdoError& error) {
        // A session that went under a statement outside a transaction comes back, and the
        // statement is sent once more where that cannot do its work twice: a read (but one that
        // takes a named lock), or a write the client library could not send.
        const bool again = outside
                           && mConnection->FComeBackAfterFailure(FCoded(error),
                                                                 pRead && adoReadLetGo(mSql) == AdoConnection::LetGo::Reading);
        if (!again) {
            // A write of its own whose answer was lost may have been written: it says so.
            AdoError failure = FCoded(error);
            if (outside && !pRead)
                AdoCommitCheck::FAloneAnswerLost(*mConnection, failure);
            FFailed(failure);
        }
    }
    mFailureCode = 0;
    try {
        pRun();
    } catch (const AdoError& error) {
        FFailed(error);
    }
}

AdoError AdoQuery::FCoded(const AdoError& pError) const
{
    const bool sqlite = mConnection && (mConnection->SqliteHandle() || mConnection->Driver() == AdoDriver::SQLite);
    return pError.code() != 0 || mFailureCode == 0 ? pError : AdoError(pError.message(), mFailureCode, sqlite);
}

void AdoQuery::FFailed(const AdoError& pError)
{
    AdoError error = FCoded(pError);
    if (mConnection)
        error = mConnection->FStatementFailed(error);
    throw error;
}

void AdoQuery::FExecSQL()
{
    Close();
    mRowsAffected = -1;
    QSqlDatabase& database = FDatabase("ExecSQL");
    if (mConnection->ReadOnly())
        throw AdoError(QStringLiteral("ExecSQL: the connection is read-only"));
    if (mReadOnly)
        throw AdoError(QStringLiteral("ExecSQL: the query is read-only"));
    const StatementClock clock(mConnection, FClockSeconds());
    sqlite3* handle = mConnection->SqliteHandle();
    // On SQLite the driver reports the last change count even after a statement that changed
    // nothing (a CREATE TABLE); the difference of the running total is exact.
    const qint64 before = handle ? sqlite3_total_changes64(handle) : 0;
    FParsedStatement& parsed = FParsed(mSql, FServerBound());
    if (parsed.Occurrences.isEmpty() || mSql.trimmed().isEmpty()) {
        const adoOnceStatement once(mConnection, database);
        AdoStatementWatch watch(mConnection, parsed.Text, FObservedValues(parsed));
        FRun(once.Query, "ExecSQL", AdoConnection::LetGo::Writing);
        watch.cEnd(true);
        if (handle)
            mRowsAffected = static_cast<int>(sqlite3_total_changes64(handle) - before);
        else
            mRowsAffected = once.Query->numRowsAffected();
        once.Query->finish();
        return;
    }
    // A statement with parameters keeps its prepared form for the next run of the same text.
    QSqlQuery& query = FPrepared(parsed, database);
    // A server cuts a text too long for its column where only blanks end it, with a note and
    // even in strict mode; such a value must fail whole, as a longer one does.
    if (!handle && mConnection->Driver() == AdoDriver::MariaDB && FBindsTrailingBlank()) {
        CutUnit unit(*mConnection, database);
        FExecPrepared(query, parsed, before);
        FRefuseCutTexts(database);
        unit.cKeep();
        return;
    }
    FExecPrepared(query, parsed, before);
}

void AdoQuery::FExecPrepared(QSqlQuery& pQuery, FParsedStatement& pParsed, qint64 pBefore)
{
    sqlite3* handle = mConnection->SqliteHandle();
    AdoStatementWatch watch(mConnection, pParsed.Text, FObservedValues(pParsed));
    // SQLite's own binding costs a fraction of the driver's, whose every value goes through a
    // named look-up: an import writes tens of thousands of rows.
    try {
        if (handle && FExecSqlite(pQuery, pParsed)) {
            mRowsAffected = static_cast<int>(sqlite3_total_changes64(handle) - pBefore);
            watch.cEnd(true);
            return;
        }
        // So does the client library's on MariaDB: the driver binds every value by name.
        if (!handle && FExecMySql(pQuery, pParsed)) {
            watch.cEnd(true);
            return;
        }
    } catch (const AdoError&) {
        FDropPrepared(pParsed);
        throw;
    }
    FBindAll(pQuery, pParsed);
    bool ran = false;
    try {
        ran = adoDriverRun(
            mConnection, [query = pParsed.Prepared] { return query->exec(); }, AdoConnection::LetGo::Writing);
    } catch (const AdoError&) {
        FDropPrepared(pParsed);
        throw;
    }
    if (!ran) {
        const QSqlError error = pQuery.lastError();
        // A statement that failed is prepared afresh next time.
        FDropPrepared(pParsed);
        throw AdoError(FErrorText(error));
    }
    if (handle)
        mRowsAffected = static_cast<int>(sqlite3_total_changes64(handle) - pBefore);
    else
        mRowsAffected = pQuery.numRowsAffected();
    pQuery.finish();
    watch.cEnd(true);
}

void AdoQuery::FDropPrepared(FParsedStatement& pParsed) const
{
    std::shared_ptr<QSqlQuery> prepared = std::move(pParsed.Prepared);
    // A query may outlive its connection, whose close dropped its statements: with none held it
    // does not reach the connection.
    if (mConnection && prepared)
        mConnection->Runner().FDropStatement(std::move(prepared));
}

QSqlQuery& AdoQuery::FPrepared(FParsedStatement& pParsed, QSqlDatabase& pDatabase)
{
    if (!pParsed.Prepared) {
        auto prepared = std::make_shared<QSqlQuery>(pDatabase);
        prepared->setForwardOnly(true);
        bool done = false;
        try {
            done = adoDriverRun(
                mConnection, [prepared, text = pParsed.Text] { return prepared->prepare(text); },
                AdoConnection::LetGo::Reading);
        } catch (...) {
            if (mConnection)
                mConnection->Runner().FDropStatement(std::move(prepared));
            throw;
        }
        if (!done)
            throw AdoError(FErrorText(prepared->lastError()));
        pParsed.Prepared = std::move(prepared);
        if (!mHoldsStatements) {
            mConnection->FStatementHolderAdd(this);
            mHoldsStatements = true;
        }
    }
    return *pParsed.Prepared;
}

namespace {

TFieldType adoTypeOfMetaType(int pType, const QVariant& pValue)
{
    switch (pType) {
    case QMetaType::Bool: return ftBoolean;
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
        return ftInteger;
    case QMetaType::LongLong: case QMetaType::ULongLong: case QMetaType::Long: case QMetaType::ULong: {
        // Counts and sums come as 64-bit values; they stay integers while they fit 32 bits.
        bool ok = false;
        const qlonglong value = pValue.toLongLong(&ok);
        return !pValue.isValid() || pValue.isNull() || (ok && value >= INT32_MIN && value <= INT32_MAX) ? ftInteger : ftLargeint;
    }
    case QMetaType::Double: case QMetaType::Float: return ftFloat;
    case QMetaType::QDate: return ftDate;
    case QMetaType::QTime: return ftTime;
    case QMetaType::QDateTime: return ftDateTime;
    case QMetaType::QByteArray: return ftBlob;
    default: return ftWideString;
    }
}

// The type of a column by the server's own column type (MariaDB's field type codes).
TFieldType adoTypeOfMySqlColumn(int pCode, int pMetaType)
{
    switch (pCode) {
    case 1: case 2: return ftSmallint;        // TINY, SHORT
    case 3: case 9: return ftInteger;         // LONG, INT24
    case 8: return ftLargeint;                // LONGLONG
    case 4: case 5: return ftFloat;           // FLOAT, DOUBLE
    case 0: case 246: return ftBCD;           // DECIMAL, NEWDECIMAL
    case 7: case 12: return ftDateTime;       // TIMESTAMP, DATETIME
    case 10: return ftDate;
    case 11: return ftTime;
    case 15: case 253: case 254: return pMetaType == QMetaType::QByteArray ? ftBlob : ftWideString;
    case 249: case 250: case 251: case 252:   // the BLOB and TEXT kinds
        return pMetaType == QMetaType::QByteArray ? ftBlob : ftWideMemo;
    default: return ftUnknown;
    }
}

}  // namespace

namespace {

// A result's rows and bytes counted as they are read; the reason once one passes its bound.
struct ResultBounds
{
    AdoStatementLimits Limits;
    qint64 Rows = 0;
    qint64 Bytes = 0;

    QString cAdd(const QVariant* pRow, qsizetype pCount)
    {
        ++Rows;
        if (Limits.Bytes > 0)
            for (const QVariant& value : std::span(pRow, size_t(pCount))) {
                // What one value costs in memory, near enough to bound a result.
                Bytes += sizeof(QVariant);
                if (value.typeId() == QMetaType::QString)
                    Bytes += qint64(value.toString().size()) * qint64(sizeof(QChar));
                else if (value.typeId() == QMetaType::QByteArray)
                    Bytes += value.toByteArray().size();
            }
        if (Limits.Rows > 0 && Rows > Limits.Rows)
            return QStringLiteral("El resultado superó el máximo de %1 filas y se descartó").arg(Limits.Rows);
        if (Limits.Bytes > 0 && Bytes > Limits.Bytes)
            return QStringLiteral("El resultado superó el máximo de %1 MB en memoria y se descartó")
                .arg(Limits.Bytes / (1024 * 1024));
        return QString();
    }
};

}  // namespace

QString AdoQuery::FErrorText(const QSqlError& pError) const
{
    return FErrorText(pError.nativeErrorCode().toInt(), kfgAdoErrorText(pError));
}

QString AdoQuery::FErrorText(int pCode, const QString& pDatabaseText) const
{
    mFailureCode = pCode;
    const bool readOnly = mConnection && mConnection->ReadOnly();
    if (mConnection && (readOnly || mCommandTimeout > 0)) {
        const QString overdue = QStringLiteral("La sentencia superó el tiempo máximo de %1 segundos y se detuvo");
        // SQLite's interrupt by the progress handler; MariaDB's max_statement_time, MySQL's
        // max_execution_time (their error numbers).
        if (mConnection->SqliteHandle() && mConnection->FStatementOverdue())
            return overdue.arg(mConnection->FStatementSeconds());
        if (!mConnection->SqliteHandle() && (pCode == 1969 || pCode == 3024))
            return overdue.arg(FClockSeconds());
    }
    if (readOnly) {
        if (mConnection->SqliteHandle() && mConnection->FStatementDenied())
            return QStringLiteral("Una conexión de sólo lectura sólo lee tablas: la sentencia pide otra operación");
    }
    return pDatabaseText;
}

// A query's read progress, called at most once every interval: with the rows read so far, also
// from the SQLite connection's progress handler while the engine works (before the first row and
// between rows). What it does is the caller's; nothing of it may leave through SQLite's C code.
class AdoQuery::FReadProgressCalls
{
public:
    FReadProgressCalls(const AdoQuery::ReadProgress& pProgress, int pIntervalMs, AdoConnection* pConnection)
        : mProgress(pProgress),
          mIntervalMs(pIntervalMs),
          mConnection(pProgress && pConnection && pConnection->Driver() == AdoDriver::SQLite ? pConnection : nullptr)
    {
        mClock.start();
        if (mConnection)
            mConnection->FSetStatementWorking([this] { FCall(); });
    }
    ~FReadProgressCalls()
    {
        if (mConnection)
            mConnection->FSetStatementWorking({});
    }
    FReadProgressCalls(const FReadProgressCalls&) = delete;
    FReadProgressCalls& operator=(const FReadProgressCalls&) = delete;

    void cRowRead()
    {
        ++mRows;
        if (mProgress && (mRows & 63) == 0)
            FCall();
    }

private:
    void FCall()
    {
        if (mClock.elapsed() < mIntervalMs)
            return;
        mClock.restart();
        try {
            mProgress(mRows);
        } catch (...) {
            // Only a window's repaint hangs on it; the read goes on.
        }
    }

    const AdoQuery::ReadProgress& mProgress;
    int mIntervalMs;
    AdoConnection* mConnection;
    QElapsedTimer mClock;
    qint64 mRows = 0;
};

void AdoQuery::Open()
{
    FRunStatement("Open", true, [this] { FOpen(false); });
}

void AdoQuery::OpenForward()
{
    FRunStatement("Open", true, [this] { FOpen(true); });
}

void AdoQuery::OpenForwardCells()
{
    OpenForward();
    mForwardCells = mActive && mForwardPass;
}

QString AdoQuery::FSqliteRowError(sqlite3_stmt* pStatement, int pStepped) const
{
    // As the driver reports a failed row: a plain error's reason comes from the reset.
    if (pStepped == SQLITE_ERROR || pStepped == SQLITE_CONSTRAINT)
        sqlite3_reset(pStatement);
    const QString text = QString(reinterpret_cast<const QChar*>(sqlite3_errmsg16(sqlite3_db_handle(pStatement))));
    return FErrorText(QSqlError(QStringLiteral("Unable to fetch row"), text, QSqlError::ConnectionError,
                                QString::number(pStepped)));
}

void AdoQuery::FOpen(bool pForward)
{
    Close();
    QSqlDatabase& database = FDatabase("Open");
    if (mConnection->ReadOnly() || mReadOnly) {
        const QString refusal = adoReadOnlyRefusal(mSql, mConnection->Driver() == AdoDriver::MariaDB);
        if (!refusal.isEmpty())
            throw AdoError(refusal);
    }
    if (mConnection->ReadOnly())
        mConnection->FRequireReadOnlySession();
    const StatementClock clock(mConnection, FClockSeconds());
    const AdoStatementLimits limits = mConnection->ReadOnly() ? mConnection->StatementLimits() : AdoStatementLimits{0, 0, 0};
    FReadProgressCalls progress(mReadProgress, mReadProgressMs, mConnection);
    if (mConnection->ReadOnly() && mConnection->Driver() == AdoDriver::MariaDB) {
        FOpenStreamed(database, limits, progress);
        return;
    }
    FParsedStatement& parsed = FParsed(mSql, FServerBound());
    // Until its rows are read, or for a forward pass its last row; nothing is made unobserved.
    std::unique_ptr<AdoStatementWatch> watch;
    if (AdoStatementWatch::cObserved())
        watch = std::make_unique<AdoStatementWatch>(mConnection, parsed.Text, FObservedValues(parsed));
    // A look-up repeated row after row keeps its prepared form too. Without parameters only on
    // SQLite, whose driver prepares every statement alike; elsewhere a statement without
    // parameters is sent as text, and its values come back in the text protocol's types.
    const bool keep = !mSql.trimmed().isEmpty() && (!parsed.Occurrences.isEmpty() || mConnection->SqliteHandle() != nullptr);
    std::optional<adoOnceStatement> once;
    if (!keep) {
        once.emplace(mConnection, database);
        FRun(once->Query, "Open", adoReadLetGo(parsed.Text));
    }
    QSqlQuery& query = keep ? FPrepared(parsed, database) : *once->Query;
    if (keep) {
        FBindAll(query, parsed);
        bool ran = false;
        try {
            ran = adoDriverRun(
                mConnection, [prepared = parsed.Prepared] { return prepared->exec(); }, adoReadLetGo(parsed.Text));
        } catch (const AdoError&) {
            FDropPrepared(parsed);
            throw;
        }
        if (!ran) {
            const QSqlError error = query.lastError();
            FDropPrepared(parsed);
            throw AdoError(FErrorText(error));
        }
    }
    const QSqlRecord record = query.record();
    std::vector<FColumnOrigin> origins = FColumnOrigins(query, record);
    QStringList names;
    std::vector<int> metaTypes;
    for (int i = 0; i < record.count(); ++i) {
        names << record.fieldName(i);
        metaTypes.push_back(record.field(i).metaType().id());
    }
    const int columns = int(record.count());
    AdoRows rows;
    rows.cReset(columns);
    ResultBounds bounds{limits};
    const auto fail = [&](const QString& pText) {
        query.finish();
        if (keep)
            FDropPrepared(parsed);
        throw AdoError(pText);
    };
    const auto rowRead = [&](const QVariant* pRow) {
        const QString bound = bounds.cAdd(pRow, columns);
        if (!bound.isEmpty())
            fail(bound);
        progress.cRowRead();
    };
    // The driver reads the first row when the statement runs. The rows after it are read from
    // the statement itself, with the driver's kinds of value: the driver would make each row
    // twice over, into its own cache and out of it.
    sqlite3_stmt* statement = nullptr;
    const QVariant handle = query.result() ? query.result()->handle() : QVariant();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3_stmt*") == 0
        && (query.numericalPrecisionPolicy() == QSql::LowPrecisionDouble
            || query.numericalPrecisionPolicy() == QSql::HighPrecision))
        statement = *static_cast<sqlite3_stmt* const*>(handle.constData());
    if (statement && sqlite3_column_count(statement) != columns)
        statement = nullptr;
    while (query.next()) {
        QVariant* row = rows.cAppendRow();
        for (int i = 0; i < columns; ++i)
            row[i] = query.value(i);
        rowRead(row);
        // Only a statement stepped to its first row and not reset goes on here.
        if (statement && sqlite3_stmt_busy(statement))
            break;
        statement = nullptr;
    }
    // A forward pass goes on from the first row as Next asks, unless a bound watches the
    // statement: the clock and the limits only run while the query is opened.
    const bool forward = pForward && keep && statement && !mConnection->ReadOnly() && FClockSeconds() == 0;
    if (forward) {
        const bool more = sqlite3_stmt_busy(statement);
        if (!more && query.lastError().isValid())
            fail(FErrorText(query.lastError()));
        if (!more)
            query.finish();
        FTakeResult(names, origins, metaTypes, std::move(rows));
        mForwardPass = true;
        if (more) {
            mForward = statement;
            mForwardQuery = &query;
            mForwardParsed = &parsed;
            mForwardWatch = std::move(watch);
        } else if (watch) {
            watch->cEnd(true);
        }
        return;
    }
    if (statement && sqlite3_stmt_busy(statement)) {
        for (;;) {
            const int stepped = sqlite3_step(statement);
            if (stepped == SQLITE_DONE)
                break;
            if (stepped != SQLITE_ROW)
                fail(FSqliteRowError(statement, stepped));
            QVariant* row = rows.cAppendRow();
            for (int i = 0; i < columns; ++i)
                adoPutColumn(row + i, statement, i);
            rowRead(row);
        }
    } else if (query.lastError().isValid()) {
        fail(FErrorText(query.lastError()));
    }
    query.finish();
    if (watch)
        watch->cEnd(true);
    FTakeResult(names, origins, metaTypes, std::move(rows));
}

void AdoQuery::FOpenStreamed(QSqlDatabase& pDatabase, const AdoStatementLimits& pLimits, FReadProgressCalls& pProgress)
{
    const QVariant handle = pDatabase.driver()->handle();
    const bool mysql = handle.isValid() && (qstrcmp(handle.typeName(), "MYSQL*") == 0 || qstrcmp(handle.typeName(), "st_mysql*") == 0);
    if (!mysql || !*static_cast<void* const*>(handle.constData()))
        throw AdoError(QStringLiteral("Open: the MariaDB driver gave no client handle"));
    std::vector<AdoMySqlColumn> columns;
    AdoRows rows;
    ResultBounds bounds{pLimits};
    AdoMySqlFailure failure;
    AdoStatementWatch watch(mConnection, mSql);
    // On the interface thread the statement and its rows are read off it, in the command's wait,
    // as every statement of a server is: the window paints meanwhile, and the read's own progress
    // (the caller's, which takes the window's events) is not called from that thread.
    const bool aside = mConnection->Runner().FRowWaitsOn();
    void* client = *static_cast<void* const*>(handle.constData());
    // The text as written: a read-only session binds no parameters.
    const auto readRows = [&] {
        return adoMySqlReadRows(
            client, mSql, columns,
            [&](QVariantList&& pRow) {
                // The columns are known before the first row.
                if (rows.cRows() == 0)
                    rows.cReset(int(columns.size()));
                QVariant* row = rows.cAppendRow();
                for (int i = 0; i < rows.cColumns() && i < pRow.size(); ++i)
                    row[i] = std::move(pRow[i]);
                if (!aside)
                    pProgress.cRowRead();
                return bounds.cAdd(row, rows.cColumns());
            },
            [this](unsigned long pThread) { mConnection->FKillStatement(pThread); }, failure);
    };
    const bool read = mConnection->FServerRun(readRows);
    if (!read)
        throw AdoError(failure.Number != 0 ? FErrorText(failure.Number, failure.Text) : failure.Text);
    watch.cEnd(true);
    QStringList names;
    std::vector<FColumnOrigin> origins(columns.size());
    std::vector<int> metaTypes;
    for (size_t i = 0; i < columns.size(); ++i) {
        names << columns[i].Name;
        origins[i].NativeType = adoTypeOfMySqlColumn(columns[i].TypeCode, columns[i].MetaType);
        metaTypes.push_back(columns[i].MetaType);
    }
    if (rows.cRows() == 0)
        rows.cReset(int(columns.size()));
    FTakeResult(names, origins, metaTypes, std::move(rows));
}

void AdoQuery::FTakeResult(const QStringList& pNames, const std::vector<FColumnOrigin>& pOrigins,
                           const std::vector<int>& pMetaTypes, AdoRows&& pRows)
{
    std::vector<std::unique_ptr<AdoField>> fields;
    for (int i = 0; i < pNames.size(); ++i) {
        fields.push_back(std::make_unique<AdoField>(this, i, pNames[i]));
        fields.back()->FSetDataType(FColumnType(pOrigins[size_t(i)], pMetaTypes[size_t(i)], pRows, i));
    }
    mFields = std::move(fields);
    mFieldKeys.clear();
    mFieldLookups = 0;
    mRows = std::move(pRows);
    mActive = true;
    First();
}


std::vector<AdoQuery::FColumnOrigin> AdoQuery::FColumnOrigins(const QSqlQuery& pQuery, const QSqlRecord& pRecord) const
{
    std::vector<FColumnOrigin> origins(size_t(pRecord.count()));
    const QSqlResult* result = pQuery.result();
    const QVariant handle = result ? result->handle() : QVariant();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3_stmt*") == 0) {
        sqlite3_stmt* statement = *static_cast<sqlite3_stmt* const*>(handle.constData());
        for (int i = 0; statement && i < pRecord.count() && i < sqlite3_column_count(statement); ++i) {
            FColumnOrigin& origin = origins[size_t(i)];
            origin.Table = QString::fromUtf8(sqlite3_column_table_name(statement, i));
            origin.Column = QString::fromUtf8(sqlite3_column_origin_name(statement, i));
        }
        return origins;
    }
    if (mConnection && mConnection->Driver() == AdoDriver::MariaDB)
        for (int i = 0; i < pRecord.count(); ++i)
            origins[size_t(i)].NativeType = adoTypeOfMySqlColumn(pRecord.field(i).typeID(), pRecord.field(i).metaType().id());
    return origins;
}

TFieldType AdoQuery::FColumnType(const FColumnOrigin& pOrigin, int pMetaType, const AdoRows& pRows, int pIndex) const
{
    // The schema knows what SQLite's storage does not tell apart (Memo and DateTime are both
    // text there).
    if (!pOrigin.Table.isEmpty() && !pOrigin.Column.isEmpty() && mConnection && mConnection->ColumnTypes()) {
        const TFieldType type = mConnection->ColumnTypes()(pOrigin.Table, pOrigin.Column);
        if (type != ftUnknown)
            return type;
    }
    if (pOrigin.NativeType != ftUnknown)
        return pOrigin.NativeType;
    for (int row = 0; pIndex < pRows.cColumns() && row < pRows.cRows(); ++row) {
        const QVariant& value = pRows.cRow(row)[pIndex];
        if (value.isValid() && !value.isNull())
            return adoTypeOfMetaType(value.typeId(), value);
    }
    return adoTypeOfMetaType(pMetaType, QVariant());
}

void AdoQuery::FForwardEnd(bool pDone)
{
    if (mForwardWatch) {
        mForwardWatch->cEnd(pDone);
        mForwardWatch.reset();
    }
    if (mForwardQuery)
        mForwardQuery->finish();
    mForward = nullptr;
    mForwardQuery = nullptr;
    mForwardParsed = nullptr;
}

bool AdoQuery::FForwardNext()
{
    const int stepped = sqlite3_step(mForward);
    if (stepped == SQLITE_ROW && mForwardCells)
        return true;
    if (stepped == SQLITE_ROW) {
        QVariant* row = mRows.cRow(0);
        for (int i = 0; i < mRows.cColumns(); ++i)
            adoPutColumn(row + i, mForward, i);
        return true;
    }
    if (stepped == SQLITE_DONE) {
        FForwardEnd();
        return false;
    }
    const QString text = FSqliteRowError(mForward, stepped);
    FParsedStatement* parsed = mForwardParsed;
    FForwardEnd(false);
    Close();
    // A statement that failed is prepared afresh next time.
    FDropPrepared(*parsed);
    throw AdoError(text);
}

void AdoQuery::FRequireWhole(const char* pOperation) const
{
    FRequireActive(pOperation);
    if (mForwardPass)
        throw AdoError(QStringLiteral("%1: a forward pass holds only its current record").arg(QLatin1String(pOperation)));
}

void AdoQuery::Close()
{
    FForwardEnd();
    mForwardPass = false;
    mForwardRow = 0;
    mForwardCells = false;
    mActive = false;
    mFields.clear();
    mFieldKeys.clear();
    mFieldLookups = 0;
    mRows.cReset(0);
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
    FRequireWhole("RecordCount");
    return mRows.cRows();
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
    if (mForwardPass)
        return mRows.cRows() == 0 ? -1 : mForwardRow;
    return mRows.cRows() == 0 ? -1 : mRow;
}

void AdoQuery::First()
{
    FRequireActive("First");
    if (mForwardPass && mForwardRow > 0)
        throw AdoError(QStringLiteral("First: a forward pass cannot go back"));
    mRow = 0;
    mBof = true;
    mEof = mRows.cRows() == 0;
}

void AdoQuery::Next()
{
    FRequireActive("Next");
    if (mForwardPass) {
        if (mForward && FForwardNext()) {
            ++mForwardRow;
            mBof = false;
        } else {
            mEof = true;
        }
        return;
    }
    if (mRow + 1 < mRows.cRows()) {
        ++mRow;
        mBof = false;
    } else {
        mEof = true;
    }
}

void AdoQuery::Prior()
{
    FRequireWhole("Prior");
    if (mRow > 0) {
        --mRow;
        mEof = false;
    } else {
        mBof = true;
    }
}

void AdoQuery::Last()
{
    FRequireWhole("Last");
    mRow = mRows.cRows() == 0 ? 0 : mRows.cRows() - 1;
    mEof = true;
    mBof = mRows.cRows() == 0;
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
    // Counted up to one more than the fields, where the keys are made once.
    if (mFieldLookups <= mFields.size() && ++mFieldLookups > mFields.size()) {
        mFieldKeys.reserve(mFields.size());
        for (const auto& field : mFields)
            mFieldKeys.emplace_back(adoNameKey(field->FieldName()), field->Index());
        // A name beyond ASCII may equal a name of another key (the Kelvin sign and 'k').
        if (std::any_of(mFieldKeys.begin(), mFieldKeys.end(), [](const auto& pKey) { return pKey.first == 0; }))
            mFieldKeys.clear();
        std::sort(mFieldKeys.begin(), mFieldKeys.end());
    }
    const quint64 key = mFieldKeys.empty() ? 0 : adoNameKey(pName);
    if (key == 0) {
        for (const auto& field : mFields)
            if (adoSameName(field->FieldName(), pName))
                return field.get();
        return nullptr;
    }
    // Equal names have equal keys; among them the first field, as the plain search finds it.
    for (auto it = std::lower_bound(mFieldKeys.begin(), mFieldKeys.end(), std::make_pair(key, 0));
         it != mFieldKeys.end() && it->first == key; ++it)
        if (adoSameName(mFields[size_t(it->second)]->FieldName(), pName))
            return mFields[size_t(it->second)].get();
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

QVariant AdoQuery::FValueAtRecord(int pRecord, int pIndex) const
{
    FRequireWhole("Field value");
    if (pRecord < 0 || pRecord >= mRows.cRows())
        throw AdoError(QStringLiteral("Record index out of range: %1").arg(pRecord));
    if (pIndex < 0 || pIndex >= mRows.cColumns())
        throw AdoError(QStringLiteral("Field index out of range: %1").arg(pIndex));
    return mRows.cRow(pRecord)[pIndex];
}

const QVariant* AdoQuery::FRecordRef() const
{
    FRequireValues();
    return mRows.cRow(mRow);
}

void AdoQuery::FRecordCells(std::vector<std::pair<int, QVariant>>& pCells) const
{
    FRequireActive("Field value");
    if (mRows.cRows() == 0)
        throw AdoError(QStringLiteral("Field value: the result holds no record"));
    pCells.clear();
    const int columns = mRows.cColumns();
    if (mForwardCells && mForwardRow > 0) {
        if (!mForward)
            throw AdoError(QStringLiteral("Field value: the pass has ended"));
        // Straight from the statement: most columns of a wide row are NULL, and a value made for
        // each of them only to be passed over costs more than the row's set cells.
        for (int i = 0; i < columns; ++i) {
            sqlite3_value* const value = sqlite3_column_value(mForward, i);
            if (sqlite3_value_type(value) != SQLITE_NULL)
                pCells.emplace_back(i, adoSqliteValue(value));
        }
        return;
    }
    const QVariant* const row = mRows.cRow(mRow);
    for (int i = 0; i < columns; ++i)
        if (!row[i].isNull())
            pCells.emplace_back(i, row[i]);
}

void AdoQuery::FRequireValues() const
{
    FRequireActive("Field value");
    if (mRows.cRows() == 0)
        throw AdoError(QStringLiteral("Field value: the result holds no record"));
    if (mForwardCells && mForwardRow > 0)
        throw AdoError(QStringLiteral("Field value: a pass of cells holds no values (FRecordCells)"));
}

const QVariant& AdoQuery::FValueRef(int pIndex) const
{
    FRequireValues();
    if (pIndex < 0 || pIndex >= mRows.cColumns())
        throw AdoError(QStringLiteral("Field index out of range: %1").arg(pIndex));
    return mRows.cRow(mRow)[pIndex];
}
