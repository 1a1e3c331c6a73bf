#pragma once

#include "platform/AdoConnection.h"
#include "platform/AdoField.h"
#include "platform/AdoParam.h"
#include "platform/AdoRows.h"

#include <QString>
#include <QStringList>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

struct sqlite3_stmt;
class AdoMySqlStatement;
class AdoStatementWatch;


// One statement with ":Name" parameters, run on a borrowed connection. A result is read whole
// into memory when opened, so the record count is known at once and the database cursor is
// released; First/Next/Prior/Last move over the buffer. Failures throw AdoError.
class AdoQuery
{
public:
    explicit AdoQuery(AdoConnection* pConnection = nullptr);
    ~AdoQuery();
    AdoQuery(const AdoQuery&) = delete;
    AdoQuery& operator=(const AdoQuery&) = delete;

    void SetConnection(AdoConnection* pConnection);
    AdoConnection* Connection() const { return mConnection; }

    // Closes the query and sets the text; the markers become the parameter collection. A
    // parameter whose name stays keeps its type and value.
    void SetSQL(const QString& pSql);
    QString SQL() const { return mSql; }

    int ParamCount() const { return static_cast<int>(mParams.size()); }
    // By position in the collection; throws when out of range.
    AdoParam* Params(int pIndex) const;
    // By name without the colon, in any case; null when absent.
    AdoParam* FindParam(const QString& pName) const;
    // The same, but throws when absent.
    AdoParam* ParamByName(const QString& pName) const;

    // A read-only query opens one SELECT and runs no command (both throw otherwise), whatever
    // its connection allows. Off by default.
    void SetReadOnly(bool pReadOnly) { mReadOnly = pReadOnly; }
    bool ReadOnly() const { return mReadOnly; }
    // The seconds one statement of this query may run before it is stopped with the user's
    // reason (0 = no bound, the default); on a read-only connection the connection's own bound
    // applies instead.
    void SetCommandTimeout(int pSeconds) { mCommandTimeout = pSeconds; }
    int CommandTimeout() const { return mCommandTimeout; }
    // Called while Open (and OpenForward up to its first row) reads a result, at most once every
    // pIntervalMs: with the rows read so far, and with 0 while SQLite still works towards the
    // first row (a sort of every row happens there). A window repaints its progress in it; it
    // must not use this query or its connection. Empty (the default): nothing is called.
    using ReadProgress = std::function<void(qint64 pRows)>;
    void SetReadProgress(ReadProgress pProgress, int pIntervalMs = 50)
    {
        mReadProgress = std::move(pProgress);
        mReadProgressMs = pIntervalMs;
    }

    // Runs a statement that returns no rows; throws on failure. Sets RowsAffected.
    void ExecSQL();
    // Rows changed by the last ExecSQL (an UPDATE that matches a row without changing it counts
    // it); -1 before any.
    int RowsAffected() const { return mRowsAffected; }

    // Runs the statement and reads its whole result; throws on failure (the query stays closed).
    // Positions on the first record.
    void Open();
    // Opens the statement for one pass over its rows, from the first to the last (Next until
    // Eof). On SQLite each row after the first is read when Next comes to it, so a result of a
    // hundred thousand rows is never held whole; the statement stays open until the pass ends or
    // the query closes. Elsewhere, and on a query or connection with a time or size bound, it
    // opens as Open does. During such a pass RecordCount, Prior, Last, First once Next has moved
    // and the values of another record throw, and a column's type is told by its stored column or
    // the first row. Throws on failure as Open does, and Next on a row that fails.
    void OpenForward();
    // As OpenForward, for a reader that takes each record's cells that are set (FRecordCells)
    // rather than its values: on SQLite a row after the first is not made into values of every
    // column, and a value of it (FValueRef, FRecordRef, a field) throws. Elsewhere as OpenForward.
    void OpenForwardCells();
    void Close();
    bool Active() const { return mActive; }

    // Navigation over the open result; each throws when the query is closed.
    int RecordCount() const;
    bool Eof() const;
    bool Bof() const;
    void First();
    void Next();
    void Prior();
    void Last();
    // 0-based index of the current record.
    int RecNo() const;

    int FieldCount() const;
    // Null when absent (any case) or the query is closed.
    AdoField* FindField(const QString& pName) const;
    // Throws when absent or the query is closed.
    AdoField* FieldByName(const QString& pName) const;
    // Throws when out of range or the query is closed.
    AdoField* Fields(int pIndex) const;

    // For AdoField: the value of a column at the current record; throws when the query is
    // closed or the result is empty. The reference holds until the query moves or closes.
    QVariant FValueAt(int pIndex) const { return FValueRef(pIndex); }
    const QVariant& FValueRef(int pIndex) const;
    // The current record's values, FieldCount() of them in column order, under the same terms.
    const QVariant* FRecordRef() const;
    // The current record's columns that are not NULL, by their place, in column order, into
    // pCells (emptied first); under the same terms as FRecordRef, in any pass.
    void FRecordCells(std::vector<std::pair<int, QVariant>>& pCells) const;
    // The value of a column at any record (0-based), without moving; throws when out of range.
    QVariant FValueAtRecord(int pRecord, int pIndex) const;

    // The statement as it is sent to the connection's database: markers as '?', Access forms
    // rewritten for SQLite.
    QString FPreparedText(QStringList* pOccurrences = nullptr) const;

    // Forgets the statements prepared on the connection; the connection calls it before it
    // closes.
    void FStatementsDrop();

    // MariaDB: runs the statements with parameters as Qt's driver runs them (its preparation in a
    // round trip of its own, its reset before every execution), as every one ran before the query
    // ran them through the client library itself: for a test that compares what the two give.
    // Off by default.
    void FSetDriverStatements(bool pDriver)
    {
        FStatementsDrop();
        mDriverStatements = pDriver;
    }

private:
    // A statement text as parsed for the connection's driver, and once run with parameters, its
    // prepared form: a repeated statement (a save writing one row per object) is parsed and
    // prepared once.
    struct FParsedStatement
    {
        AdoDriver Driver;
        QString Sql;
        // The server's time bound written into Text (seconds; 0 none).
        int Bound = 0;
        QStringList Names;
        // For each name, what all its spellings in any case share (0 beyond ASCII).
        std::vector<quint64> NameKeys;
        QString Text;
        QStringList Occurrences;
        // For each occurrence, the position of its name in Names, which is also the position of
        // its parameter once SetSQL has built the collection from this statement.
        std::vector<int> OccurrenceParams;
        // Shared with the connection's thread, which may still run it for a command given up.
        std::shared_ptr<QSqlQuery> Prepared;
        // MariaDB: the statement prepared through the client library (AdoMySqlStatement), shared
        // the same way; and whether its result's columns follow a marker, so that it is prepared
        // apart (adoMarkerInResultColumns).
        std::shared_ptr<AdoMySqlStatement> Own;
        bool Apart = false;
        // Distinct for each statement the query parsed; never 0.
        quint64 Serial = 0;
        // For each name, the parameter it took over when SetSQL last came to this text from the
        // statement numbered CarrySerial (-1: a fresh one).
        quint64 CarrySerial = 0;
        std::vector<int> CarryFrom;
    };
    // A restore looks up and writes some thirty different statements over and over.
    static constexpr size_t kParsedStatementsMax = 64;
    FParsedStatement& FParsed(const QString& pSql, int pBound = 0) const;
    // For each name of the statement, the position of the current parameter of that name, or -1.
    std::vector<int> FCarriedParams(const FParsedStatement& pParsed) const;
    // The seconds of the time bound that the server applies to a statement of this query (a
    // writable MariaDB connection and a command time-out), and of the bound the SQLite progress
    // handler polls; 0 for none.
    int FServerBound() const;
    int FClockSeconds() const;

    // Where a result column comes from: the stored table and column (SQLite), or the type that
    // the server gives (MariaDB).
    struct FColumnOrigin
    {
        QString Table;
        QString Column;
        TFieldType NativeType = ftUnknown;
    };
    std::vector<FColumnOrigin> FColumnOrigins(const QSqlQuery& pQuery, const QSqlRecord& pRecord) const;
    // The schema's type of the origin column, else the server's type, else the kind of the
    // column's first value.
    TFieldType FColumnType(const FColumnOrigin& pOrigin, int pMetaType, const AdoRows& pRows, int pIndex) const;

    void FOpen(bool pForward);
    void FExecSQL();
    // The failure of a statement that ran, marked with the database's number for it and with what
    // it did to the running transaction.
    [[noreturn]] void FFailed(const AdoError& pError);
    // The failure with the database's number the run noted, where the exception has none.
    AdoError FCoded(const AdoError& pError) const;
    // Runs the statement (pRun: FOpen or FExecSQL) as Open and ExecSQL do; pRead: it only reads.
    void FRunStatement(const char* pOperation, bool pRead, const std::function<void()>& pRun);
    // The forward pass reads its next row over the current one; false at its end, which closes
    // the statement. Throws, with the query closed, on a row that fails.
    bool FForwardNext();
    // Ends the pass's statement; pDone false when a row failed.
    void FForwardEnd(bool pDone = true);
    void FRequireWhole(const char* pOperation) const;
    // The failure of a row that SQLite refused, in the driver's words.
    QString FSqliteRowError(sqlite3_stmt* pStatement, int pStepped) const;

    // The reason of a failed statement: the database's wording, or on a read-only session the
    // user's wording of the bound or rule that stopped it.
    QString FErrorText(const QSqlError& pError) const;
    QString FErrorText(int pCode, const QString& pDatabaseText) const;
    // The database's number for the failure FErrorText last worded, 0 when it gave none.
    mutable int mFailureCode = 0;
    // Read-only MariaDB sessions: the result read row by row, within the session's bounds.
    class FReadProgressCalls;
    void FOpenStreamed(QSqlDatabase& pDatabase, const AdoStatementLimits& pLimits, FReadProgressCalls& pProgress);
    // Takes a read result as the query's open result, positioned on its first record.
    void FTakeResult(const QStringList& pNames, const std::vector<FColumnOrigin>& pOrigins,
                     const std::vector<int>& pMetaTypes, AdoRows&& pRows);
    void FRequireActive(const char* pOperation) const;
    // FRequireActive with a record whose values are held (not a pass of cells past its first row).
    void FRequireValues() const;
    QSqlDatabase& FDatabase(const char* pOperation) const;
    void FRun(const std::shared_ptr<QSqlQuery>& pQuery, const char* pOperation, AdoConnection::LetGo pLetGo);
    // The kept prepared form of a parsed statement, prepared now when it has none.
    QSqlQuery& FPrepared(FParsedStatement& pParsed, QSqlDatabase& pDatabase);
    // Frees the statement's prepared form where the connection says.
    void FDropPrepared(FParsedStatement& pParsed) const;
    // The values bound at the parsed statement's markers, for the statement observer (empty
    // while none is set).
    QVariantList FObservedValues(const FParsedStatement& pParsed) const;
    // Binds the parameters' values at the occurrences of the parsed current text.
    void FBindAll(QSqlQuery& pQuery, const FParsedStatement& pParsed) const;
    // Whether the collection is built from the parsed statement's names, in their order.
    bool FParamsFollow(const FParsedStatement& pParsed) const;
    // The parameter at an occurrence of the parsed current text; pFollow from FParamsFollow.
    const AdoParam* FBoundParam(const FParsedStatement& pParsed, int pOccurrence, bool pFollow) const;
    // Binds and runs a prepared statement of SQLite straight through the library, as the Qt
    // driver binds and runs it (one step, then the statement is reset). False, with nothing
    // run, when a value is of a kind left to the driver; throws AdoError on failure.
    bool FExecSqlite(QSqlQuery& pQuery, const FParsedStatement& pParsed);
    // The same for a statement of MariaDB through the client library (AdoMySqlStatement), which
    // prepares it in the same round trip the first time; sets the rows affected. False, with
    // nothing run, where its values are of a kind left to the driver.
    bool FExecMySql(FParsedStatement& pParsed, QSqlDatabase& pDatabase);
    // MariaDB: reads the statement's result through the client library as Open does; false, with
    // nothing run, where it is left to the driver.
    bool FOpenMySql(FParsedStatement& pParsed, QSqlDatabase& pDatabase, FReadProgressCalls& pProgress);
    // The statement's own preparation through the client library, made now when it has none; null
    // where the connection gives no client handle.
    AdoMySqlStatement* FOwnStatement(FParsedStatement& pParsed, QSqlDatabase& pDatabase);
    // A run of the statement through the client library with its values copied in (it may end on
    // the connection's thread after a command given up); null where it is left to the driver.
    struct FOwnRun;
    std::shared_ptr<FOwnRun> FOwnRunOf(FParsedStatement& pParsed, QSqlDatabase& pDatabase);
    // The values bound at the occurrences of the parsed statement, converted where a parameter
    // does not bind as stored (into pConverted, which holds them); false when one is of a kind
    // left to the driver.
    bool FBoundValues(const FParsedStatement& pParsed, std::vector<QVariant>& pConverted,
                      std::vector<const QVariant*>& pValues) const;
    // Runs the statement with its values bound, through the engine's own library where it can
    // (else prepared by the driver), and sets the rows affected (on SQLite from the changes since
    // pBefore).
    void FExecPrepared(FParsedStatement& pParsed, QSqlDatabase& pDatabase, qint64 pBefore);
    // Whether a bound text ends in a blank (a space, tab or line end), which MariaDB cuts to fit
    // its column with a note instead of refusing it.
    bool FBindsTrailingBlank() const;
    // MariaDB: throws, with the server's words for a value too long, when the last statement cut
    // a text to fit its column.
    void FRefuseCutTexts(QSqlDatabase& pDatabase);

    AdoConnection* mConnection = nullptr;
    QString mSql;
    std::vector<std::unique_ptr<AdoParam>> mParams;
    // The parameters' name keys, as the parsed statement's NameKeys.
    std::vector<quint64> mParamKeys;
    // The statement whose names the parameters follow (its Serial), 0 before the first.
    quint64 mParamsSerial = 0;
    mutable quint64 mParsedSerial = 0;
    // Where FindParam starts looking.
    mutable size_t mFindNext = 0;
    bool mActive = false;
    int mRowsAffected = -1;
    std::vector<std::unique_ptr<AdoField>> mFields;
    // The fields' name keys with their positions, sorted, made once the open result is looked up
    // by name more often than it has fields (a loop over its rows); empty before, and for good
    // when a field's name goes beyond ASCII.
    mutable std::vector<std::pair<quint64, int>> mFieldKeys;
    mutable size_t mFieldLookups = 0;
    AdoRows mRows;
    int mRow = 0;
    // A forward pass: its rows are not held (mRows holds the current one); while it has rows
    // left, the statement it reads them from, with the driver's query and parsed statement.
    bool mForwardPass = false;
    int mForwardRow = 0;
    // OpenForwardCells: the rows after the first are read from the statement by FRecordCells.
    bool mForwardCells = false;
    sqlite3_stmt* mForward = nullptr;
    QSqlQuery* mForwardQuery = nullptr;
    FParsedStatement* mForwardParsed = nullptr;
    // The observer's report of the pass's statement, which returns at its last row.
    std::unique_ptr<AdoStatementWatch> mForwardWatch;
    bool mBof = true;
    bool mEof = true;
    mutable std::vector<std::unique_ptr<FParsedStatement>> mParsed;
    bool mHoldsStatements = false;
    bool mDriverStatements = false;
    bool mReadOnly = false;
    int mCommandTimeout = 0;
    ReadProgress mReadProgress;
    int mReadProgressMs = 50;
};
