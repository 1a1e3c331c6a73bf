// The census of statement plans: the program's commands that read or write the repository, each
// driven through its own command code on the repository world (BenchRepositoryWorld.h: medium,
// 1,000 models, and large, 5,000) on SQLite and on the MariaDB server that VIMO_TEST_MYSQL_HOST
// names (the large MariaDB world only with VIMO_BENCH_MARIADB_LARGE=1). The database layer's
// statement observer (platform/AdoStatementWatch.h) hands the census every statement a command
// sends; each distinct statement is explained the first time it is seen, on the connection that
// sends it and right before it runs, so that the session's temporary tables, its transaction and
// its settings are the program's own: EXPLAIN on MariaDB, EXPLAIN QUERY PLAN on SQLite.
//
// Distinct: the text with its literals and bound values replaced by '?', IN lists and rows of
// VALUES collapsed, numbers at the end of a name (savepoints, session tables) replaced by '#', and
// blanks collapsed; a server's time bound in front of a statement is left out.
//
// Explained: SELECT, WITH, INSERT, UPDATE, DELETE and REPLACE, and the SELECT of a CREATE TABLE
// ... SELECT. Not explained, only counted: DDL, SET, PRAGMA, SHOW, transaction control and
// savepoints, and statements that read the session's own state (LAST_INSERT_ID, ROW_COUNT,
// FOUND_ROWS, @@ variables), which an EXPLAIN before them would change.
//
// A statement offends when its plan, for a table of more than 10,000 rows (the real tables'
// rows, counted once per world; an alias is mapped to its table through the statement's FROM,
// JOIN, UPDATE and INTO clauses; session tables count as small):
// - scans it: on SQLite a "SCAN t" line, a covering-index scan included, or an automatic index
//   ("USING AUTOMATIC ... INDEX"), which SQLite builds by reading the whole table; on MariaDB a
//   row of type ALL or index (the target row of an INSERT is no read and is left out);
// - joins through a join buffer (MariaDB's block nested loop: "join buffer", BNL, BNLH), which
//   offends in any statement that reads such a table;
// - reads it inside a dependent subquery (MariaDB's select_type DEPENDENT ..., SQLite's
//   CORRELATED ... SUBQUERY and the lines below it) other than by a unique or ref look-up: on
//   MariaDB a type other than eq_ref, ref, ref_or_null, const, system, unique_subquery and
//   index_subquery; on SQLite a SEARCH whose constraints are not all equalities.
// A statement whose whole WHERE is false (WHERE 0, WHERE 1 = 0) reads nothing and never offends.
// A statement offends unless its normalised text matches a listed exception (kCensusListed), a
// command that reads everything by its nature. A case fails (vimoBenchFail) for every offending
// statement not listed, printing each with its plan; it fails when its world or the server is
// not ready.
//
// The report (markdown) goes where VIMO_PLANS_REPORT names it, else to statement-plans.md beside
// the program in the build folder: a table of every case (statements, distinct, explained,
// offending, listed), per case the slowest statements with their time and the head of their
// plan, then every offending statement with its plan. Every distinct statement of every case (its
// count, total and slowest time, plan and offence) goes to a .tsv of the same name beside it.
//
// On SQLite every command runs twice: on the world's file as the program made it (engine
// "SQLite"), and on a file that another tool ANALYZEd before the program opened it (engine
// "SQLiteAnalysed": the copy analysed before the services open it, the program's file before
// each start), as a user's file may hold statistics; both must hold.
// VIMO_PLANS_SQLITE_STATS=analyze runs ANALYZE on each SQLite copy's own connection after the
// program opened it, so that the statistics are in that session's planner; =optimize runs PRAGMA
// optimize on the program's connection after each command, as a program would at its close (so
// the cases after the first see the statistics it left; run with --benchmark_repetitions=2 to
// see every case with them).
//
// The commands and their scope: on a copy of the world with the main window's services (the
// destructive ones last): the backup of the 200-model project, its restore into the populated
// repository as a new project (the restore dialog's run: the import, the duplicate occurrences'
// removal, the audit repair and the user's view), the XPDL export of a model, the Word,
// PowerPoint and Visio exports of the 200-model project, a group of 100 models and a model, the
// web site of the 200-model project, every manual edition of CustomReports (PDD and GAP through
// the Quorvel edition, Morvaine, Welbo, Ezzar) on a model, the defragmentation of the 600-model
// project, the deletion of a model, a group of 100 models and the 200-model project, and at the
// very end the methodology editor's colour theme applied to every occurrence (its
// synchronisation of every model's colours sends the same statements). In the program started
// on a copy, main window offscreen: the start up to the explorer, Find, the report window with
// each report type and scope run and its user and rights reports, a model's open and save, the
// user and view windows, and the internal menu's repairs on an open model (the creation of its
// parent object among them), but for the default sizes and colours and the suggested dock points,
// which write every occurrence (every relationship occurrence) of the repository in a commit of
// its own, one row a statement (144,000 and 706,000 commits, hours at the large size): their
// statements are a whole read of the occurrences, by their nature, and an UPDATE by id.
//
// Not seen: the SQLite compaction (repository/kfgSqliteCompact.cpp runs VACUUM on a connection of
// its own) and the autosave's side session's SET (app/FormMDI_Autosave.cpp), which send their
// statements outside the layer.
#include "BenchMain.h"
#include "BenchModelPicture.h"
#include "BenchRepositoryWorld.h"
#include "BenchScaleCopy.h"
#include "BenchScaleHome.h"
#include "BenchWebProject.h"

#include "account/FormUserAccounts.h"
#include "account/FormUserRoles.h"
#include "analysisreport/FormAnalyseReport.h"
#include "analysisreport/FormWizardProcess.h"
#include "app/FormMDI.h"
#include "core/kClassMainServices.h"
#include "diagram/comTObj.h"
#include "editor/TfrmModel.h"
#include "explorer/FormFind.h"
#include "files/kClassFile.h"
#include "maintenance/FormDelete.h"
#include "maintenance/FormImportBackup.h"
#include "maintenance/kClassDefrag.h"
#include "manuals/FormExportManualEzzar.h"
#include "manuals/FormExportManualMorvaine.h"
#include "manuals/FormExportManualQuorvel.h"
#include "manuals/FormExportManualWelbo.h"
#include "officeexport/kClassExportDocument.h"
#include "officeexport/kClassExportDrawing.h"
#include "officeexport/kClassExportPresentation.h"
#include "platform/AdoStatementWatch.h"
#include "security/kSecurityNames.h"
#include "util/kMessageWindows.h"
#include "util/kfgControls.h"
#include "web/kfgWebsiteFiles.h"
#include "xpdl/kClassXPDLExport.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr qint64 kCensusBigTable = 10000;

// Statements that read a large table whole by their nature: the head of the normalised text (a
// regular expression matched at its start) and why.
struct CensusListed
{
    const char* Pattern;
    const char* Reason;
};
const CensusListed kCensusListed[] = {
    // The internal menu's repairs of every occurrence of the repository (not run by the census for
    // their time, listed for a run that adds them).
    {"SELECT dbObjectOcc\\.ObjectOccID, dbObject\\.ObjectType FROM dbObjectOcc, dbObject WHERE",
     "the default sizes and colours are written to every occurrence of the repository"},
    {"SELECT COUNT\\(\\*\\) FROM dbObjectOcc s, dbObject o WHERE s\\.ObjectID = o\\.ObjectID AND o\\.ObjectType <> \\? AND o\\.ObjectType <> \\?"
     " AND o\\.ObjectType <> \\? AND o\\.ObjectType <> \\?$",
     "the default sizes and colours count every occurrence they list, for the status line"},
    {"SELECT \\? FROM dbObjectOcc GROUP BY ObjectOccID HAVING COUNT\\(\\*\\) > \\? LIMIT \\?$",
     "the default sizes and colours are written by ranges only where no two occurrences share an id"},
    {"SELECT \\? FROM dbObject GROUP BY ObjectID HAVING COUNT\\(\\*\\) > \\? LIMIT \\?$",
     "the default sizes and colours are written by ranges only where no two definitions share an id"},
    {"SELECT DISTINCT o\\.ObjectType FROM dbObject o WHERE o\\.ObjectType <> \\? ",
     "the default sizes and colours read the default of every type in use"},
    {"SELECT ConnectorOccID, DockOrigin, DockDestiny FROM dbConnectorOcc$",
     "the dock points are suggested for every relationship occurrence of the repository"},
    // The report wizard's relationship hints are over the whole repository; the first slice's end
    // is read from the head of the id index in its order, at most a slice of ids (the LIMIT).
    {"SELECT MAX\\(IDS\\.ConnectorID\\) FROM \\(SELECT CXN\\.ConnectorID FROM dbConnector CXN WHERE CXN\\.ConnectorID IS NOT NULL"
     " ORDER BY CXN\\.ConnectorID LIMIT ",
     "the first slice's end: the first ids of the index, at most a slice of them"},
};

// ---- the statements of a case ----------------------------------------------------------------

struct CensusStatement
{
    QString Text;        // normalised
    QString Example;     // as first sent
    int Count = 0;
    qint64 TotalNs = 0;
    qint64 SlowestNs = 0;
    bool Explainable = false;
    bool Explained = false;
    QString ExplainError;
    QStringList Plan;
    QString Offence;     // empty: none
    QString Listed;      // the reason, where an exception lists it
};

struct CensusCase
{
    std::string Name;
    QString Command;
    QString Engine;
    QString Size;
    qint64 Statements = 0;
    double CommandMs = 0;
    QString Failure;
    std::vector<CensusStatement> Distinct;
    int offending() const
    {
        return int(std::count_if(Distinct.begin(), Distinct.end(),
                                 [](const CensusStatement& pS) { return !pS.Offence.isEmpty() && pS.Listed.isEmpty(); }));
    }
    int listed() const
    {
        return int(std::count_if(Distinct.begin(), Distinct.end(),
                                 [](const CensusStatement& pS) { return !pS.Offence.isEmpty() && !pS.Listed.isEmpty(); }));
    }
    int explained() const
    {
        return int(std::count_if(Distinct.begin(), Distinct.end(), [](const CensusStatement& pS) { return pS.Explained; }));
    }
};

std::vector<CensusCase>& censusCases()
{
    static std::vector<CensusCase> cases;
    return cases;
}

// ---- texts -------------------------------------------------------------------------------------

QString censusWithoutBound(const QString& pText)
{
    static const QRegularExpression bound(QStringLiteral("^\\s*SET STATEMENT max_statement_time=\\d+ FOR "),
                                          QRegularExpression::CaseInsensitiveOption);
    QString text = pText;
    text.remove(bound);
    return text;
}

QString censusNormalised(const QString& pText)
{
    static const QRegularExpression literal(QStringLiteral("'(?:[^'\\\\]|''|\\\\.)*'"));
    static const QRegularExpression number(QStringLiteral("(?<![\\w.])-?\\d+(?:\\.\\d+)?(?![\\w])"));
    static const QRegularExpression suffix(QStringLiteral("\\b([A-Za-z]\\w*?_)\\d+\\b"));
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    static const QRegularExpression inList(QStringLiteral("\\bIN\\s*\\(\\s*\\?(?:\\s*,\\s*\\?)*\\s*\\)"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression rows(QStringLiteral("\\(\\s*\\?(?:\\s*,\\s*\\?)*\\s*\\)(?:\\s*,\\s*\\(\\s*\\?(?:\\s*,\\s*\\?)*\\s*\\))+"));
    QString text = censusWithoutBound(pText);
    text.replace(literal, QStringLiteral("?"));
    text.replace(number, QStringLiteral("?"));
    text.replace(suffix, QStringLiteral("\\1#"));
    text.replace(blanks, QStringLiteral(" "));
    text.replace(inList, QStringLiteral("IN (?+)"));
    text.replace(rows, QStringLiteral("(?+)+"));
    return text.trimmed();
}

// The markers outside literals.
int censusMarkers(const QString& pText)
{
    int count = 0;
    QChar quote;
    for (qsizetype i = 0; i < pText.size(); ++i) {
        const QChar c = pText[i];
        if (!quote.isNull()) {
            if (c == u'\\' && quote == u'\'')
                ++i;
            else if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"' || c == u'`')
            quote = c;
        else if (c == u'?')
            ++count;
    }
    return count;
}

// The part of the text to explain (empty: not explainable).
QString censusExplainable(const QString& pText)
{
    static const QRegularExpression session(QStringLiteral("LAST_INSERT_ID|ROW_COUNT\\s*\\(|FOUND_ROWS|@@|changes\\s*\\(\\)"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression head(QStringLiteral("^[\\s(]*(SELECT|WITH|INSERT|UPDATE|DELETE|REPLACE)\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression created(QStringLiteral("^\\s*CREATE\\s+(?:TEMPORARY\\s+|TEMP\\s+)?TABLE\\s.*?\\b(SELECT\\b.*)$"),
                                            QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QString text = censusWithoutBound(pText);
    if (text.contains(session))
        return QString();
    if (text.contains(head))
        return text;
    const QRegularExpressionMatch match = created.match(text);
    return match.hasMatch() ? match.captured(1) : QString();
}

// Alias (and table) names of the statement, to their tables, lower case.
QHash<QString, QString> censusAliases(const QString& pText)
{
    static const QRegularExpression named(
        QStringLiteral("(?:\\bFROM|\\bJOIN|\\bUPDATE|\\bINTO|,)\\s+`?([A-Za-z_]\\w*)`?(?:\\s+(?:AS\\s+)?([A-Za-z_]\\w*))?"),
        QRegularExpression::CaseInsensitiveOption);
    static const QStringList keywords = {
        QStringLiteral("where"), QStringLiteral("on"), QStringLiteral("inner"), QStringLiteral("left"), QStringLiteral("right"),
        QStringLiteral("join"), QStringLiteral("set"), QStringLiteral("group"), QStringLiteral("order"), QStringLiteral("using"),
        QStringLiteral("values"), QStringLiteral("select"), QStringLiteral("limit"), QStringLiteral("union"), QStringLiteral("and"),
        QStringLiteral("or"), QStringLiteral("as"), QStringLiteral("cross"), QStringLiteral("outer"), QStringLiteral("natural"),
        QStringLiteral("having"), QStringLiteral("for"), QStringLiteral("from"), QStringLiteral("force"), QStringLiteral("use"),
        QStringLiteral("ignore"), QStringLiteral("straight_join"), QStringLiteral("lock"), QStringLiteral("not"), QStringLiteral("in"),
        QStringLiteral("exists"), QStringLiteral("is"), QStringLiteral("like")};
    QHash<QString, QString> aliases;
    for (auto it = named.globalMatch(pText); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString table = m.captured(1).toLower();
        aliases.insert(table, table);
        const QString alias = m.captured(2).toLower();
        if (!alias.isEmpty() && !keywords.contains(alias))
            aliases.insert(alias, table);
    }
    return aliases;
}

// ---- the world's rows and the plans -------------------------------------------------------------

using CensusRows = QHash<QString, qint64>;

CensusRows censusCountRows(QSqlDatabase pDatabase, bool pSqlite)
{
    CensusRows rows;
    QSqlQuery query(pDatabase);
    QStringList tables;
    if (query.exec(pSqlite ? QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'")
                           : QStringLiteral("SHOW FULL TABLES WHERE Table_type = 'BASE TABLE'")))
        while (query.next())
            tables << query.value(0).toString();
    for (const QString& table : std::as_const(tables))
        if (query.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table) && query.next())
            rows.insert(table.toLower(), query.value(0).toLongLong());
    return rows;
}

struct CensusJudge
{
    const CensusRows* Rows = nullptr;
    QHash<QString, QString> Aliases;

    qint64 rowsOf(const QString& pName) const
    {
        const QString name = pName.toLower();
        const auto direct = Rows->constFind(name);
        if (direct != Rows->constEnd())
            return *direct;
        const auto alias = Aliases.constFind(name);
        if (alias == Aliases.constEnd())
            return 0;
        return Rows->value(*alias, 0);
    }
    bool big(const QString& pName) const { return rowsOf(pName) > kCensusBigTable; }
    bool readsBig() const
    {
        for (auto it = Aliases.constBegin(); it != Aliases.constEnd(); ++it)
            if (Rows->value(it.value(), 0) > kCensusBigTable)
                return true;
        return false;
    }
    QString named(const QString& pName) const
    {
        const QString table = Aliases.value(pName.toLower(), pName.toLower());
        return table == pName.toLower() ? pName : pName + QStringLiteral(" (") + table + QLatin1Char(')');
    }
};

// SQLite: the plan lines, indented by depth, and the offence.
QString censusSqlitePlan(QSqlQuery& pQuery, const CensusJudge& pJudge, QStringList& pPlan)
{
    struct Line
    {
        int Id, Parent;
        QString Detail;
    };
    std::vector<Line> lines;
    while (pQuery.next())
        lines.push_back({pQuery.value(0).toInt(), pQuery.value(1).toInt(), pQuery.value(3).toString()});
    static const QRegularExpression scan(QStringLiteral("^SCAN (\\S+)"));
    static const QRegularExpression search(QStringLiteral("^SEARCH (\\S+) USING (.*)$"));
    static const QRegularExpression constraint(QStringLiteral("\\(([^()]*)\\)\\s*$"));
    // A subquery in FROM is read under its alias, which may be a table's alias inside it too: a
    // name that is materialised (or a co-routine) is a derived table outside its own lines.
    static const QRegularExpression derivedLine(QStringLiteral("^(?:MATERIALIZE|CO-ROUTINE) (\\S+)$"));
    QHash<QString, int> derived;
    for (const Line& line : lines) {
        const QRegularExpressionMatch m = derivedLine.match(line.Detail);
        if (m.hasMatch())
            derived.insert(m.captured(1), line.Id);
    }
    QStringList offences;
    for (const Line& line : lines) {
        int depth = 0;
        bool correlated = false;
        QList<int> above;
        for (int parent = line.Parent; parent != 0 && depth < 32; ++depth) {
            const auto up = std::find_if(lines.begin(), lines.end(), [&](const Line& pLine) { return pLine.Id == parent; });
            if (up == lines.end())
                break;
            correlated = correlated || up->Detail.startsWith(QStringLiteral("CORRELATED "));
            above << up->Id;
            parent = up->Parent;
        }
        pPlan << QString(depth * 2, u' ') + line.Detail;
        const auto isDerived = [&](const QString& pName) {
            const auto it = derived.constFind(pName);
            return it != derived.constEnd() && !above.contains(*it);
        };
        const QRegularExpressionMatch scanned = scan.match(line.Detail);
        if (scanned.hasMatch() && !isDerived(scanned.captured(1)) && pJudge.big(scanned.captured(1)))
            offences << QStringLiteral("scan of %1 (%2 rows)").arg(pJudge.named(scanned.captured(1))).arg(pJudge.rowsOf(scanned.captured(1)));
        const QRegularExpressionMatch searched = search.match(line.Detail);
        if (!searched.hasMatch() || isDerived(searched.captured(1)) || !pJudge.big(searched.captured(1)))
            continue;
        if (searched.captured(2).contains(QStringLiteral("AUTOMATIC")))
            offences << QStringLiteral("automatic index over %1 (%2 rows)").arg(pJudge.named(searched.captured(1))).arg(pJudge.rowsOf(searched.captured(1)));
        else if (correlated) {
            const QString within = constraint.match(searched.captured(2)).captured(1);
            const bool equalities = !within.isEmpty() && !within.contains(u'>') && !within.contains(u'<');
            if (!equalities)
                offences << QStringLiteral("correlated subquery reads %1 by a range").arg(pJudge.named(searched.captured(1)));
        }
    }
    return offences.join(QStringLiteral("; "));
}

// MariaDB: the plan rows and the offence.
QString censusMariaDbPlan(QSqlQuery& pQuery, const CensusJudge& pJudge, QStringList& pPlan)
{
    const QSqlRecord record = pQuery.record();
    const int id = record.indexOf(QStringLiteral("id")), selectType = record.indexOf(QStringLiteral("select_type")),
              table = record.indexOf(QStringLiteral("table")), type = record.indexOf(QStringLiteral("type")),
              key = record.indexOf(QStringLiteral("key")), rows = record.indexOf(QStringLiteral("rows")),
              extra = record.indexOf(QStringLiteral("Extra"));
    static const QStringList lookups = {QStringLiteral("eq_ref"), QStringLiteral("ref"), QStringLiteral("ref_or_null"),
                                        QStringLiteral("const"), QStringLiteral("system"), QStringLiteral("unique_subquery"),
                                        QStringLiteral("index_subquery")};
    QStringList offences;
    while (pQuery.next()) {
        const auto at = [&](int pColumn) { return pColumn >= 0 ? pQuery.value(pColumn).toString() : QString(); };
        const QString name = at(table), kind = at(type), select = at(selectType), notes = at(extra);
        pPlan << QStringLiteral("%1 %2 %3 %4 key=%5 rows=%6 %7")
                     .arg(at(id), select, name, kind.isEmpty() ? QStringLiteral("-") : kind,
                          at(key).isEmpty() ? QStringLiteral("-") : at(key), at(rows), notes)
                     .trimmed();
        if (select == QStringLiteral("INSERT") || name.isEmpty())
            continue;
        const bool big = pJudge.big(name);
        if (big && (kind == QStringLiteral("ALL") || kind == QStringLiteral("index")))
            offences << QStringLiteral("%1 of %2 (%3 rows)").arg(kind == QStringLiteral("ALL") ? QStringLiteral("scan") : QStringLiteral("index scan"),
                                                               pJudge.named(name))
                            .arg(pJudge.rowsOf(name));
        if ((notes.contains(QStringLiteral("join buffer")) || notes.contains(QStringLiteral("BNL"))
             || notes.contains(QStringLiteral("Block Nested Loop")))
            && pJudge.readsBig())
            offences << QStringLiteral("join buffer on %1").arg(pJudge.named(name));
        if (big && select.startsWith(QStringLiteral("DEPENDENT")) && !lookups.contains(kind) && kind != QStringLiteral("ALL")
            && kind != QStringLiteral("index"))
            offences << QStringLiteral("dependent subquery reads %1 by %2").arg(pJudge.named(name), kind);
        else if (big && select.startsWith(QStringLiteral("DEPENDENT")) && (kind == QStringLiteral("ALL") || kind == QStringLiteral("index")))
            offences << QStringLiteral("in a dependent subquery");
    }
    return offences.join(QStringLiteral("; "));
}

// ---- the observer ------------------------------------------------------------------------------

class Census
{
public:
    void cStart(CensusCase* pCase, const CensusRows* pRows, bool pSqlite)
    {
        mCase = pCase;
        mRows = pRows;
        mSqlite = pSqlite;
        mIndex.clear();
        mOpen.clear();
        adoSetStatementObserver([this](const AdoStatementEvent& pEvent) { FOn(pEvent); });
    }
    void cStop()
    {
        adoSetStatementObserver(nullptr);
        mCase = nullptr;
    }

private:
    void FOn(const AdoStatementEvent& pEvent)
    {
        // A command's workers may send statements of their own threads.
        const std::lock_guard<std::mutex> lock(mMutex);
        if (!mCase)
            return;
        if (!pEvent.Returned) {
            ++mCase->Statements;
            const QString text = censusNormalised(pEvent.Text);
            auto found = mIndex.find(text);
            if (found == mIndex.end()) {
                CensusStatement statement;
                statement.Text = text;
                statement.Example = pEvent.Text;
                FExplain(pEvent, statement);
                mCase->Distinct.push_back(std::move(statement));
                found = mIndex.insert(text, int(mCase->Distinct.size()) - 1);
            }
            ++mCase->Distinct[size_t(*found)].Count;
            mOpen[pEvent.Connection].push_back({pEvent.Text, *found});
            return;
        }
        auto& open = mOpen[pEvent.Connection];
        for (auto it = open.rbegin(); it != open.rend(); ++it)
            if (it->first == pEvent.Text) {
                CensusStatement& statement = mCase->Distinct[size_t(it->second)];
                statement.TotalNs += pEvent.Nanoseconds;
                statement.SlowestNs = std::max(statement.SlowestNs, pEvent.Nanoseconds);
                open.erase(std::next(it).base());
                break;
            }
    }

    void FExplain(const AdoStatementEvent& pEvent, CensusStatement& pStatement)
    {
        const QString part = censusExplainable(pEvent.Text);
        if (part.isEmpty() || !pEvent.Connection || !pEvent.Connection->cConnected())
            return;
        pStatement.Explainable = true;
        QSqlQuery query(pEvent.Connection->database());
        query.setForwardOnly(true);
        const QString sql = (mSqlite ? QStringLiteral("EXPLAIN QUERY PLAN ") : QStringLiteral("EXPLAIN ")) + part;
        const int markers = censusMarkers(part);
        bool ran = false;
        if (markers == 0) {
            ran = query.exec(sql);
        } else if (query.prepare(sql)) {
            // The part's markers are the statement's last ones.
            const QVariantList& values = pEvent.Values;
            for (int i = 0; i < markers; ++i) {
                const qsizetype from = values.size() - markers + i;
                query.bindValue(i, from >= 0 && from < values.size() ? values[from] : QVariant());
            }
            ran = query.exec();
        }
        if (!ran) {
            pStatement.ExplainError = query.lastError().text();
            return;
        }
        CensusJudge judge{mRows, censusAliases(part)};
        pStatement.Offence = mSqlite ? censusSqlitePlan(query, judge, pStatement.Plan) : censusMariaDbPlan(query, judge, pStatement.Plan);
        pStatement.Explained = true;
        query.finish();
        // SQLite tests a WHERE that is false whatever the row once, before its loop: nothing is
        // read (a server's plan says "Impossible WHERE" itself).
        static const QRegularExpression never(QStringLiteral("\\bWHERE\\s+(?:0|1\\s*=\\s*0)\\s*$"),
                                              QRegularExpression::CaseInsensitiveOption);
        if (mSqlite && part.contains(never))
            pStatement.Offence.clear();
        if (!pStatement.Offence.isEmpty())
            for (const CensusListed& listed : kCensusListed)
                if (QRegularExpression(QStringLiteral("^(?:") + QLatin1String(listed.Pattern) + QLatin1Char(')')).match(pStatement.Text).hasMatch()) {
                    pStatement.Listed = QLatin1String(listed.Reason);
                    break;
                }
    }

    CensusCase* mCase = nullptr;
    const CensusRows* mRows = nullptr;
    bool mSqlite = true;
    QHash<QString, int> mIndex;
    std::map<AdoConnection*, std::vector<std::pair<QString, int>>> mOpen;
    std::mutex mMutex;
};

// ---- the report --------------------------------------------------------------------------------

QString censusReportPath()
{
    const QString named = qEnvironmentVariable("VIMO_PLANS_REPORT");
    return named.isEmpty() ? QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("statement-plans.md")) : named;
}

QString censusCell(QString pText, int pMax = 160)
{
    pText.replace(u'|', QStringLiteral("\\|"));
    pText.replace(u'\n', u' ');
    return pText.size() > pMax ? pText.left(pMax - 1) + QStringLiteral("…") : pText;
}

QString censusMs(qint64 pNs)
{
    return QString::number(double(pNs) / 1e6, 'f', pNs >= 10'000'000 ? 0 : 2);
}

void censusWriteReport()
{
    QFile file(censusReportPath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QString out;
    const QString stats = qEnvironmentVariable("VIMO_PLANS_SQLITE_STATS");
    out += QStringLiteral("# Statement plans\n\nSQLite statistics: %1. A statement offends when it scans a table of more than "
                          "10,000 rows, joins through a join buffer, or reads such a table in a dependent subquery other than by a "
                          "unique or ref look-up.\n\n")
               .arg(stats.isEmpty() ? QStringLiteral("none") : stats);
    out += QStringLiteral("| command | engine | size | ms | statements | distinct | explained | offending | listed |\n"
                          "|---|---|---|---:|---:|---:|---:|---:|---:|\n");
    for (const CensusCase& c : censusCases())
        out += QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 | %7 | %8 | %9 |\n")
                   .arg(c.Command, c.Engine, c.Size, QString::number(c.CommandMs, 'f', 0))
                   .arg(c.Statements)
                   .arg(c.Distinct.size())
                   .arg(c.explained())
                   .arg(c.offending())
                   .arg(c.listed());
    for (const CensusCase& c : censusCases()) {
        out += QStringLiteral("\n## %1, %2, %3\n\n").arg(c.Command, c.Engine, c.Size);
        if (!c.Failure.isEmpty())
            out += QStringLiteral("Failed: %1\n\n").arg(c.Failure);
        std::vector<const CensusStatement*> slow;
        for (const CensusStatement& s : c.Distinct)
            slow.push_back(&s);
        std::sort(slow.begin(), slow.end(), [](const CensusStatement* a, const CensusStatement* b) { return a->SlowestNs > b->SlowestNs; });
        out += QStringLiteral("| slowest ms | total ms | count | statement | plan head | offence |\n|---:|---:|---:|---|---|---|\n");
        for (size_t i = 0; i < slow.size() && i < 6; ++i) {
            const CensusStatement& s = *slow[i];
            out += QStringLiteral("| %1 | %2 | %3 | `%4` | %5 | %6 |\n")
                       .arg(censusMs(s.SlowestNs), censusMs(s.TotalNs))
                       .arg(s.Count)
                       .arg(censusCell(s.Text, 140), censusCell(s.Plan.mid(0, 2).join(QStringLiteral("; ")), 90),
                            censusCell(s.Listed.isEmpty() ? s.Offence : QStringLiteral("listed: ") + s.Offence, 80));
        }
        for (const CensusStatement& s : c.Distinct)
            if (!s.ExplainError.isEmpty())
                out += QStringLiteral("\nNot explained: `%1`: %2\n").arg(censusCell(s.Text, 200), s.ExplainError);
    }
    out += QStringLiteral("\n## Offending statements\n");
    for (const CensusCase& c : censusCases())
        for (const CensusStatement& s : c.Distinct) {
            if (s.Offence.isEmpty())
                continue;
            out += QStringLiteral("\n### %1, %2, %3: %4%5\n\n%6 times, slowest %7 ms, total %8 ms\n\n```sql\n%9\n```\n\n```\n%10\n```\n")
                       .arg(c.Command, c.Engine, c.Size, s.Offence, s.Listed.isEmpty() ? QString() : QStringLiteral(" (listed: %1)").arg(s.Listed))
                       .arg(s.Count)
                       .arg(censusMs(s.SlowestNs), censusMs(s.TotalNs), s.Example, s.Plan.join(u'\n'));
        }
    file.write(out.toUtf8());
    // Every distinct statement of every case, one a line, beside the report.
    QString path = censusReportPath();
    if (path.endsWith(QStringLiteral(".md")))
        path.chop(3);
    QFile all(path + QStringLiteral(".tsv"));
    if (!all.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    const auto field = [](QString pText) { return pText.replace(u'\t', u' ').replace(u'\n', QStringLiteral(" / ")); };
    QString lines = QStringLiteral("command\tengine\tsize\tcount\ttotal_ms\tslowest_ms\texplained\toffence\tlisted\tplan\tstatement\n");
    for (const CensusCase& c : censusCases())
        for (const CensusStatement& s : c.Distinct)
            lines += QStringList{c.Command, c.Engine, c.Size, QString::number(s.Count), censusMs(s.TotalNs), censusMs(s.SlowestNs),
                                 s.Explained ? QStringLiteral("yes") : (s.Explainable ? QStringLiteral("failed: ") + field(s.ExplainError) : QStringLiteral("no")),
                                 field(s.Offence), field(s.Listed), field(s.Plan.join(u'\n')), field(s.Text)}
                         .join(u'\t')
                     + u'\n';
    all.write(lines.toUtf8());
}

// ---- worlds ------------------------------------------------------------------------------------

QString censusEngineName(ScaleEngine pEngine)
{
    return pEngine == ScaleEngine::SQLite ? QStringLiteral("SQLite") : QStringLiteral("MariaDB");
}

const CensusRows& censusRows(ScaleEngine pEngine, BenchWorldSize pSize, AdoConnection& pConnection)
{
    static std::map<std::pair<int, int>, CensusRows> counted;
    auto& rows = counted[{int(pEngine), int(pSize)}];
    if (rows.isEmpty())
        rows = censusCountRows(pConnection.database(), pEngine == ScaleEngine::SQLite);
    return rows;
}

// The statistics asked for on an SQLite copy, before its commands.
void censusStatisticsBefore(ScaleEngine pEngine, QSqlDatabase pDatabase)
{
    if (pEngine == ScaleEngine::SQLite && qEnvironmentVariable("VIMO_PLANS_SQLITE_STATS") == QStringLiteral("analyze"))
        QSqlQuery(pDatabase).exec(QStringLiteral("ANALYZE"));
}

using CensusAnalyse = std::function<bool(AdoConnection& pTool, QString& pProblem)>;

// The set of cases on a file another tool ANALYZEd before the program opened it: the statistics
// are made on the file through a connection of that tool's, which the program's own never is.
bool censusAnalyseFile(AdoConnection& pTool, QString& pProblem)
{
    if (!pTool.cConnected() && !pTool.cOpen(&pProblem))
        return false;
    QSqlQuery analyse(pTool.database());
    if (!analyse.exec(QStringLiteral("ANALYZE"))) {
        pProblem = QStringLiteral("ANALYZE failed: ") + analyse.lastError().text();
        return false;
    }
    return true;
}

QString censusSetName(ScaleEngine pEngine, bool pAnalysed)
{
    return censusEngineName(pEngine) + (pAnalysed ? QStringLiteral("Analysed") : QString());
}

void censusStatisticsAfter(ScaleEngine pEngine, AdoConnection* pConnection)
{
    if (pEngine == ScaleEngine::SQLite && pConnection && pConnection->cConnected()
        && qEnvironmentVariable("VIMO_PLANS_SQLITE_STATS") == QStringLiteral("optimize"))
        QSqlQuery(pConnection->database()).exec(QStringLiteral("PRAGMA optimize"));
}

// Answers every message and confirmation of a command with its first choice.
struct CensusBoxes : kMessageWindow, kConfirmationWindow
{
    void FSetMessage(const QString& pText, int) override { Last = pText; }
    void FSetTitledMessage(const QString&, const QString& pText, bool, int) override { Last = pText; }
    void FSetMessage(const QString& pText) override { Last = pText; }
    void FSetButtonsYesNo(bool) override {}
    void FSetButtonsYesNoCancel(bool) override {}
    void cShowModal() override { ++Shown; }
    bool cAnswerYes() const override { return true; }
    bool cAnswerCancel() const override { return false; }
    int Shown = 0;
    QString Last;
};

// ---- the cases ---------------------------------------------------------------------------------

// What a case runs: on the services of a copy of the world, or in the program started on one.
struct CensusContext
{
    benchmark::State& State;
    ScaleEngine Engine;
    BenchWorldSize Size;
    kClassMainServices* Services = nullptr;
    TfrmMDI* Window = nullptr;
    QString Folder;
    QString Problem;
};

using CensusRun = std::function<bool(CensusContext&)>;

struct CensusCommand
{
    const char* Name;
    bool InProgram;
    CensusRun Run;
    // Offered on a server only (the security windows stay off on the local file).
    bool ServerOnly = false;
    // What the copy needs for the command, written before the census starts.
    CensusRun Prepare = nullptr;
};

// The copy's services as the commands find them at the program's start: the methodology loaded
// and the administrator logged in.
bool censusCopyReady(ScaleCopy& pCopy)
{
    kClassMainServices& services = *pCopy.Services;
    if (!services.Methodology.cLoadObjectTypes(&services.qryMethod)) {
        pCopy.Problem = QStringLiteral("the methodology could not be read");
        return false;
    }
    services.CertifyUser.UserID = kAdministratorID;
    services.CertifyUser.IsLogged = true;
    return true;
}

QString censusBackupFile(const CensusContext& pContext)
{
    return QDir(pContext.Folder).filePath(QStringLiteral("project-1.vbk"));
}

bool censusBackup(CensusContext& pContext)
{
    kClassFile file;
    return file.cExport_ProjectData(&pContext.Services->qryMain, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                    nullptr, BenchWorldIds::project(1), censusBackupFile(pContext));
}

const QString kCensusModel = BenchWorldIds::model(0, 25);
// A sub-level model of the first project, whose parent the chain editions read three levels up.
const QString kCensusChainModel = BenchWorldIds::model(0, 85);
// A shared object of the first project, made the GAP object the GAP edition documents.
const QString kCensusGapObject = BenchWorldIds::of(u'O', BenchWorldIds::projectKey(0) + QStringLiteral("R0000"));

// The PDD and Morvaine editions document a process model under three levels of value chains; the
// world's sub-level models have one: two more parents above the chain model's parent, each
// detailing a task of its parent.
bool censusModelChain(CensusContext& pContext)
{
    AdoQuery model(pContext.Services->pConnection), task(pContext.Services->pConnection);
    model.SetSQL(QStringLiteral("UPDATE dbModel SET ModelIDParent = :Parent WHERE ModelID = :Model"));
    task.SetSQL(QStringLiteral("UPDATE dbObject SET ModelIDChild = :Model WHERE ObjectID = :Task"));
    for (const auto& [child, parent] : {std::pair{5, 6}, std::pair{6, 7}}) {
        model.ParamByName(QStringLiteral("Parent"))->SetValue(BenchWorldIds::model(0, parent));
        model.ParamByName(QStringLiteral("Model"))->SetValue(BenchWorldIds::model(0, child));
        model.ExecSQL();
        task.ParamByName(QStringLiteral("Model"))->SetValue(BenchWorldIds::model(0, child));
        task.ParamByName(QStringLiteral("Task"))->SetValue(BenchWorldIds::of(u'O', BenchWorldIds::modelKey(0, parent) + QStringLiteral("T001")));
        task.ExecSQL();
        if (model.RowsAffected() != 1 || task.RowsAffected() != 1)
            return false;
    }
    return true;
}

// The Office exports' sources: the 200-model project, a group of 100 models of the first project,
// and one model; each export as its dialog runs it, pictures drawn.
kExportSource censusProjectSource()
{
    return {BenchWorldIds::project(1), QString(), QString(), eExportProject};
}
kExportSource censusGroupSource()
{
    return {BenchWorldIds::project(0), BenchWorldIds::group(0, 2), QString(), eExportGroup};
}
kExportSource censusModelSource()
{
    return {BenchWorldIds::project(0), BenchWorldIds::group(0, 0), kCensusModel, eExportModelSingle};
}

const QList<QImage> kCensusIcons, kCensusStatuses;

// The census's model open in the program, showing its objects; null with the reason when not.
TfrmModel* censusOpenModel(CensusContext& pContext)
{
    if (!pContext.Window->FModelOpen(kCensusModel, true)) {
        pContext.Problem = QStringLiteral("the model did not open");
        return nullptr;
    }
    TfrmModel* model = pContext.Window->FModelWindow();
    if (!model || model->cObjects().empty()) {
        pContext.Problem = QStringLiteral("the model shows no object");
        return nullptr;
    }
    return model;
}

// An Office export aimed as its dialog aims it: pictures drawn, the source, the file in the
// census's folder.
template <typename Export>
void censusAim(Export& pExport, CensusContext& pContext, const kExportSource& pSource, const char* pFile)
{
    pExport.MainHooks.ExportModelImage =
        benchModelPicture(&pContext.Services->Methodology, &kCensusIcons, &kCensusStatuses);
    pExport.Options.Source = pSource;
    pExport.Options.TargetFile = QDir(pContext.Folder).filePath(QLatin1String(pFile));
}

bool censusWord(CensusContext& pContext, const kExportSource& pSource, const char* pFile)
{
    kClassMainServices& s = *pContext.Services;
    kClassExportDocument document(&s.qryExclusive, &s.qryAux1, &s.qryMain, &s.Methodology);
    censusAim(document, pContext, pSource, pFile);
    document.Options.Index = document.Options.ModelHeader = document.Options.Appendix = true;
    return document.FExportDocument();
}

bool censusPresentation(CensusContext& pContext, const kExportSource& pSource, const char* pFile)
{
    kClassMainServices& s = *pContext.Services;
    kClassExportPresentation presentation(&s.qryExclusive, &s.qryAux2, &s.qryMain);
    censusAim(presentation, pContext, pSource, pFile);
    presentation.Options.DatabaseName = QStringLiteral("Proyecto");
    return presentation.FExportPresentation();
}

bool censusDrawing(CensusContext& pContext, const kExportSource& pSource, const char* pFile)
{
    kClassMainServices& s = *pContext.Services;
    kClassExportDrawing drawing(&s.qryExclusive, &s.qryAux2, &s.Methodology);
    censusAim(drawing, pContext, pSource, pFile);
    return drawing.FExportDrawing();
}

// The deletion dialog's run on what pAim sets; true when it deleted.
bool censusDelete(CensusContext& pContext, const std::function<void(TfrmDelete&)>& pAim)
{
    TfrmDelete dialog;
    dialog.FSetQueries(&pContext.Services->qryExclusive, &pContext.Services->qryPrintAux);
    pAim(dialog);
    dialog.FExecute();
    return dialog.FDeleteOK;
}

// The window the main window's action shows, closed once shown; true when it was shown.
template <typename Form>
bool censusShowAndClose(CensusContext& pContext, const char* pAction)
{
    bool shown = false;
    scaleWhenShown<Form>([&](Form* pWindow) {
        if (pWindow) {
            shown = true;
            pWindow->actClose->trigger();
        }
    }, 60000);
    pContext.Window->cAction(QLatin1String(pAction))->trigger();
    return shown;
}

const std::vector<CensusCommand>& censusCommands()
{
    static const QList<QImage>& icons = kCensusIcons;
    static const QList<QImage>& statuses = kCensusStatuses;
    static const std::vector<CensusCommand> commands = {
        // ---- in the program ----
        {"Start", true, [](CensusContext&) { return true; }},
        {"Find", true,
         [](CensusContext& c) {
             int results = -1;
             scaleWhenShown<TfrmEditFind>([&](TfrmEditFind* pFind) {
                 if (!pFind)
                     return;
                 pFind->edtFilterText->setText(BenchWorldIds::findName());
                 pFind->btnFind->click();
                 results = pFind->QuantResults;
                 pFind->actClose->trigger();
             });
             c.Window->cAction(QStringLiteral("actEditFind"))->trigger();
             c.Problem = QStringLiteral("Find showed %1 results").arg(results);
             return results == 2;
         }},
        {"ReportWindow", true,
         [](CensusContext& c) {
             int runs = 0;
             bool shown = false;
             scaleWhenShown<TfrmAnalyseReport>([&](TfrmAnalyseReport* pReport) {
                 if (!pReport)
                     return;
                 shown = true;
                 // The wizard the window opens by itself, closed; then each report from the wizard.
                 scaleWhenShown<TfrmWizardProcess>([&, pReport](TfrmWizardProcess* pWizard) {
                     if (pWizard)
                         pWizard->actClose->trigger();
                     QTimer::singleShot(0, pReport, [&, pReport] {
                         pReport->cSetSource(BenchWorldIds::project(0), BenchWorldIds::group(0, 0), kCensusModel, 1);
                         for (int type = 0; type < 2; ++type)
                             for (int scope = 0; scope < 4; ++scope) {
                                 scaleWhenShown<TfrmWizardProcess>([&, type, scope](TfrmWizardProcess* pRun) {
                                     if (!pRun)
                                         return;
                                     (type == 0 ? pRun->rdbReportTypeObj : pRun->rdbReportTypeCxn)->click();
                                     QRadioButton* scopes[] = {pRun->rdbDatabase, pRun->rdbGroup, pRun->rdbModelList, pRun->rdbModelSingle};
                                     scopes[scope]->click();
                                     pRun->btnOpen->click();
                                     ++runs;
                                 }, 60000);
                                 pReport->actProcessWizardOpen->trigger();
                             }
                         for (QAction* report : {pReport->actViewUsersData, pReport->actViewUsersConnected, pReport->actViewRightsProject,
                                                 pReport->actViewRightsGroup, pReport->actViewRightsModel})
                             report->trigger();
                         pReport->actSystemClose->trigger();
                     });
                 }, 60000);
             });
             c.Window->cAction(QStringLiteral("actReportProcess"))->trigger();
             c.Problem = QStringLiteral("the report window ran %1 of its 8 wizard reports").arg(runs);
             return shown && runs == 8;
         }},
        {"ModelOpenSave", true,
         [](CensusContext& c) {
             TfrmModel* model = censusOpenModel(c);
             if (!model)
                 return false;
             const std::vector<comTObj*> objects = model->cObjects();
             objects.front()->Left += 16;
             objects.front()->cPositionChanged = true;
             model->Changed = true;
             const bool saved = model->cDBModelSave();
             c.Window->FModelSaveClose(model, true);
             c.Problem = QStringLiteral("the model was not saved");
             return saved;
         }},
        {"UserAndViewWindows", true,
         [](CensusContext& c) {
             // One after the other, users first.
             int shown = int(censusShowAndClose<TfrmUserAccounts>(c, "actSecurityUsers"));
             shown += int(censusShowAndClose<TfrmUserRoles>(c, "actSecurityViews"));
             c.Problem = QStringLiteral("%1 of the two windows shown").arg(shown);
             return shown == 2;
         },
         true},
        {"Repairs", true,
         [](CensusContext& c) {
             TfrmModel* model = censusOpenModel(c);
             if (!model)
                 return false;
             const std::vector<comTObj*> objects = model->cObjects();
             objects.front()->SetcSelected(true);
             TfrmMDI& w = *c.Window;
             w.mnuHaldObjConsolidateNamesClick();
             w.mnuHaldModelFindParentObjectClick();
             w.mnuHaldModelCreateParentObjectClick();
             w.mnuHaldModelUpdateChildLevelsClick();
             w.mnuHaldDatabaseFindObjOccClick();
             w.mnuHaldDatabaseFindCxnOccClick();
             w.mnuHaldDatabaseSuggestNamePositionClick();
             w.mnuHaldDatabaseEnsureOccGatewayClick();
             w.mnuHaldDatabaseEnsureOccEventClick();
             w.mnuHaldDatabaseEnsureCxnGatewayClick();
             w.mnuHaldDatabaseConsolidateObjTypeClick();
             if (TfrmModel* open = w.FModelWindow())
                 w.FModelSaveClose(open, true);
             return true;
         }},
        // ---- on a copy ----
        {"Backup", false, [](CensusContext& c) { return censusBackup(c); }},
        {"XpdlExport", false,
         [](CensusContext& c) {
             kClassXPDLExport writer;
             writer.cSetQueries(&c.Services->qryAux1, &c.Services->qryAux2);
             const bool done = writer.cExport(QDir(c.Folder).filePath(QStringLiteral("model.xpdl")), kCensusModel, true, true);
             c.Problem = writer.cGetLastError();
             return done;
         }},
        {"WordProject", false, [](CensusContext& c) { return censusWord(c, censusProjectSource(), "project.docx"); }},
        {"WordGroup", false, [](CensusContext& c) { return censusWord(c, censusGroupSource(), "group.docx"); }},
        {"WordModel", false, [](CensusContext& c) { return censusWord(c, censusModelSource(), "model.docx"); }},
        {"PowerPointProject", false, [](CensusContext& c) { return censusPresentation(c, censusProjectSource(), "project.pptx"); }},
        {"PowerPointGroup", false, [](CensusContext& c) { return censusPresentation(c, censusGroupSource(), "group.pptx"); }},
        {"PowerPointModel", false, [](CensusContext& c) { return censusPresentation(c, censusModelSource(), "model.pptx"); }},
        {"VisioProject", false, [](CensusContext& c) { return censusDrawing(c, censusProjectSource(), "project.vsdx"); }},
        {"VisioGroup", false, [](CensusContext& c) { return censusDrawing(c, censusGroupSource(), "group.vsdx"); }},
        {"VisioModel", false, [](CensusContext& c) { return censusDrawing(c, censusModelSource(), "model.vsdx"); }},
        {"WebSite", false,
         [](CensusContext& c) {
             BenchWebSite site;
             qputenv("VIMO_HOME", QFile::encodeName(site.Folder.path()));
             CensusBoxes boxes;
             kfgRegisterSystemWindows(&boxes, &boxes);
             bool done = kfgWebsiteDefaultsWrite(site.Folder.path() + QStringLiteral("/Website/"));
             site.makeEngine(c.Services);
             site.Project.DatabaseID = BenchWorldIds::project(1);
             QTreeWidgetItem* project = kfgTreeAddNodeID(&site.Tree, nullptr, QStringLiteral("Proyecto 1"), site.Project.DatabaseID);
             std::map<int, QTreeWidgetItem*> nodes;
             for (int g = 0; g < 2; ++g) {
                 QTreeWidgetItem* group = kfgTreeAddNodeID(&site.Tree, project, QStringLiteral("Area %1").arg(g), BenchWorldIds::group(1, g));
                 for (int m = g * 100; m < g * 100 + 100; ++m) {
                     const BenchWorldModel shape = BenchWorldShape::model(1, m);
                     nodes[m] = kfgTreeAddNodeID(&site.Tree, shape.Parent >= 0 ? nodes[shape.Parent] : group,
                                                 QStringLiteral("Proceso 1-%1").arg(m), BenchWorldIds::model(1, m));
                 }
             }
             kClassWebsite& engine = *site.Engine;
             engine.FSetDir_Target(QDir(c.Folder).filePath(QStringLiteral("site/")));
             benchWebPublication(engine, site.Project, project, site.Model.get(), site.Page.get(), site.Aux.get(), site.KeepAlive.get());
             done = done && engine.cPublish(false, QString(), QString());
             kfgRegisterSystemWindows(nullptr, nullptr);
             c.Problem = boxes.Last;
             return done;
         }},
        {"ManualPDD", false,
         [](CensusContext& c) {
             TfrmExportManualQuorvel dialog(c.Services);
             dialog.OnExportModelImage = benchModelPicture(&c.Services->Methodology, &icons, &statuses);
             dialog.cSetSource_PDD(BenchWorldIds::project(0), BenchWorldIds::group(0, 0), kCensusChainModel, 2);
             dialog.SaveFileName = QDir(c.Folder).filePath(QStringLiteral("pdd.docx"));
             dialog.FResetDialog();
             return dialog.FPublish_PDD(QStringLiteral("Census"));
         },
         false, censusModelChain},
        {"ManualGAP", false,
         [](CensusContext& c) {
             TfrmExportManualQuorvel dialog(c.Services);
             dialog.OnExportModelImage = benchModelPicture(&c.Services->Methodology, &icons, &statuses);
             const QString object = kCensusGapObject;
             dialog.cSetSource_GAP(object);
             dialog.SaveFileName = QDir(c.Folder).filePath(QStringLiteral("gap.docx"));
             dialog.FResetDialog();
             return dialog.FPublish_GAP(QStringLiteral("Census"), object);
         },
         false,
         [](CensusContext& c) {
             AdoQuery query(c.Services->pConnection);
             query.SetSQL(QStringLiteral("UPDATE dbObject SET ObjectType = 70 WHERE ObjectID = :ObjectID"));
             query.ParamByName(QStringLiteral("ObjectID"))->SetValue(kCensusGapObject);
             query.ExecSQL();
             return query.RowsAffected() == 1;
         }},
        {"ManualMorvaine", false,
         [](CensusContext& c) {
             TfrmExportManualMorvaine dialog(c.Services);
             dialog.OnExportModelImage = benchModelPicture(&c.Services->Methodology, &icons, &statuses);
             dialog.cSetSource(BenchWorldIds::project(0), BenchWorldIds::group(0, 0), kCensusChainModel, 2);
             const QString file = QDir(c.Folder).filePath(QStringLiteral("morvaine.docx"));
             dialog.SaveFileName = file;
             dialog.FormActivate();
             dialog.SaveFileName = file;
             return dialog.FWriteDocument();
         },
         false, censusModelChain},
        {"ManualWelbo", false,
         [](CensusContext& c) {
             TfrmExportManualWelbo dialog(c.Services);
             dialog.cSetSource(BenchWorldIds::project(0), BenchWorldIds::group(0, 0), 1, kCensusModel);
             dialog.SaveFileName = QDir(c.Folder).filePath(QStringLiteral("welbo.docx"));
             return dialog.FCreateManual();
         }},
        {"ManualEzzar", false,
         [](CensusContext& c) {
             TfrmExportManualEzzar dialog(c.Services);
             dialog.cSetSource(BenchWorldIds::project(0), BenchWorldIds::group(0, 0), kCensusModel, 1);
             dialog.SaveFileName = QDir(c.Folder).filePath(QStringLiteral("ezzar.docx"));
             return dialog.FCreateManual();
         }},
        {"Defragment", false,
         [](CensusContext& c) {
             kClassDefrag defrag;
             defrag.cSetControls(&c.Services->qryMain, nullptr);
             return defrag.cDefragment(BenchWorldIds::project(0));
         }},
        // The restore dialog's read of the file and its restore button, without its window.
        {"Restore", false,
         [](CensusContext& c) {
             TfrmImportBackup dialog;
             const bool done = dialog.FReadFile(censusBackupFile(c));
             dialog.actSaveExecute();
             c.Problem = dialog.FileImport.LastErrorText;
             return done && !dialog.RestoredDatabaseID.isEmpty();
         }},
        {"DeleteModel", false,
         [](CensusContext& c) {
             return censusDelete(c, [](TfrmDelete& pDialog) { pDialog.FSetModel(BenchWorldIds::model(0, 130), QStringLiteral("''")); });
         }},
        {"DeleteGroup", false,
         [](CensusContext& c) {
             return censusDelete(c, [](TfrmDelete& pDialog) { pDialog.FSetGroup(BenchWorldIds::group(0, 1)); });
         }},
        {"DeleteProject", false,
         [](CensusContext& c) {
             return censusDelete(c, [](TfrmDelete& pDialog) { pDialog.FSetProject(BenchWorldIds::project(1)); });
         }},
        // Last: its whole-table writes of every occurrence leave a server's cache without the rows the
        // other commands read.
        {"ColourTheme", false, [](CensusContext& c) { return c.Services->VimoDatabase.cColorThemeApply(nullptr, true, true); }},
    };
    return commands;
}

// The program started on the world's home for each case (the start itself is what "Start"
// censuses), with the first project selected; the copy's services for the others, made once per
// engine and size and ready for the commands.
void BM_Census(benchmark::State& pState, ScaleEngine pEngine, const CensusCommand* pCommand, bool pAnalysed)
{
    const BenchWorldSize size = scaleSize(pState);
    CensusCase result;
    result.Name = std::string(pCommand->Name) + "/" + censusSetName(pEngine, pAnalysed).toStdString() + "/" + benchWorldName(size);
    // A repetition (--benchmark_repetitions) is told apart in the report.
    const auto runs = std::count_if(censusCases().begin(), censusCases().end(),
                                    [&](const CensusCase& pCase) { return pCase.Name.rfind(result.Name, 0) == 0; });
    result.Command = QLatin1String(pCommand->Name);
    if (runs > 0) {
        result.Name += " #" + std::to_string(runs + 1);
        result.Command += QStringLiteral(" #%1").arg(runs + 1);
    }
    result.Engine = censusSetName(pEngine, pAnalysed);
    result.Size = QLatin1String(benchWorldName(size));
    Census census;
    CensusBoxes boxes;
    // A plain message (a command's own words of why it stopped) is kept for the failure's reason.
    kfgSetPlainMessageHandler([&boxes](const QString& pText) { boxes.Last = pText; });
    for (auto _ : pState) {
        CensusContext context{pState, pEngine, size, nullptr, nullptr, QString(), QString()};
        std::unique_ptr<TfrmMDI> window;
        ScaleHome* home = nullptr;
        QElapsedTimer clock;
        bool done = false;
        if (pCommand->InProgram) {
            home = scaleHome(pState, pEngine);
            if (!home)
                return;
            static std::set<ScaleHome*> prepared;
            if (prepared.insert(home).second) {
                if (!home->Direct.cOpen(&home->Problem)) {
                    vimoBenchFail(pState, home->Problem.toStdString());
                    return;
                }
                censusStatisticsBefore(pEngine, home->Direct.database());
                censusRows(pEngine, size, home->Direct);
                home->Direct.cClose();
            }
            const CensusRows& rows = censusRows(pEngine, size, home->Direct);
            context.Folder = home->Home.path();
            // Every start removes the statistics it finds, so each is made again before it.
            if (pAnalysed) {
                const bool analysed = censusAnalyseFile(home->Direct, home->Problem);
                home->Direct.cClose();
                if (!analysed) {
                    vimoBenchFail(pState, home->Problem.toStdString());
                    return;
                }
            }
            const bool start = QLatin1String(pCommand->Name) == QLatin1String("Start");
            if (start)
                census.cStart(&result, &rows, pEngine == ScaleEngine::SQLite);
            clock.start();
            QString problem;
            window = start ? scaleStart(*home, problem) : scaleOnFirstProject(pState, *home);
            if (!window) {
                census.cStop();
                if (start)
                    vimoBenchFail(pState, problem.toStdString());
                return;
            }
            context.Window = window.get();
            context.Services = &window->Services;
            kfgRegisterSystemWindows(&boxes, &boxes);
            if (!start) {
                census.cStart(&result, &rows, pEngine == ScaleEngine::SQLite);
                clock.start();
            }
        } else {
            ScaleCopy* copy = scaleCopy(pState, pEngine);
            if (!copy)
                return;
            static std::set<std::pair<ScaleCopy*, bool>> prepared;
            if (prepared.insert({copy, pAnalysed}).second) {
                // The analysed set's copy is a fresh one (the plain set's last commands deleted
                // rows), analysed before the services open it.
                if (bool(copy->BeforeOpen) != pAnalysed) {
                    copy->BeforeOpen = pAnalysed ? CensusAnalyse(censusAnalyseFile) : CensusAnalyse();
                    if (!copy->fresh()) {
                        vimoBenchFail(pState, copy->Problem.toStdString());
                        return;
                    }
                }
                if (!censusCopyReady(*copy)) {
                    vimoBenchFail(pState, copy->Problem.toStdString());
                    return;
                }
                censusStatisticsBefore(pEngine, copy->Services->pConnection->database());
            }
            context.Services = copy->Services.get();
            context.Folder = copy->Folder.path();
            const CensusRows& rows = censusRows(pEngine, size, *copy->Services->pConnection);
            if (QLatin1String(pCommand->Name) == QLatin1String("Restore") && !QFile::exists(censusBackupFile(context))
                && !censusBackup(context)) {
                vimoBenchFail(pState, "no backup to restore");
                return;
            }
            if (pCommand->Prepare && !pCommand->Prepare(context)) {
                vimoBenchFail(pState, "the copy could not be prepared for the command");
                return;
            }
            kfgRegisterSystemWindows(&boxes, &boxes);
            census.cStart(&result, &rows, pEngine == ScaleEngine::SQLite);
            clock.start();
        }
        done = pCommand->Run(context);
        QCoreApplication::processEvents();
        result.CommandMs = double(clock.nsecsElapsed()) / 1e6;
        census.cStop();
        censusStatisticsAfter(pEngine, context.Services ? context.Services->pConnection : nullptr);
        kfgRegisterSystemWindows(nullptr, nullptr);
        if (window && home)
            scaleEndRound(pState, *home, window);
        if (!done) {
            result.Failure = QStringLiteral("the command failed: ") + context.Problem + QStringLiteral(" ") + boxes.Last;
            vimoBenchFail(pState, result.Failure.toStdString());
        }
    }
    kfgSetPlainMessageHandler(nullptr);
    pState.counters["Statements"] = benchmark::Counter(double(result.Statements));
    pState.counters["Distinct"] = benchmark::Counter(double(result.Distinct.size()));
    pState.counters["Offending"] = benchmark::Counter(double(result.offending()));
    QStringList offending;
    for (const CensusStatement& s : result.Distinct)
        if (!s.Offence.isEmpty() && s.Listed.isEmpty()) {
            std::fprintf(stderr, "\nOFFENDING (%s): %s\n  %s\n  %s\n", result.Name.c_str(), qPrintable(s.Offence), qPrintable(s.Example),
                         qPrintable(s.Plan.join(QStringLiteral("\n  "))));
            offending << s.Offence;
        }
    const bool failed = !result.Failure.isEmpty();
    censusCases().push_back(std::move(result));
    censusWriteReport();
    if (!offending.isEmpty() && !failed)
        vimoBenchFail(pState, QStringLiteral("%1 offending statements").arg(offending.size()).toStdString());
}

void censusRegister()
{
    const auto registerAt = [](ScaleEngine pEngine, int pLarge, bool pAnalysed = false) {
        for (const CensusCommand& command : censusCommands()) {
            if (command.ServerOnly && pEngine == ScaleEngine::SQLite)
                continue;
            const std::string name = std::string("BM_Census/") + command.Name + "/" + censusSetName(pEngine, pAnalysed).toStdString();
            benchmark::RegisterBenchmark(name.c_str(), [pEngine, &command, pAnalysed](benchmark::State& pState) {
                BM_Census(pState, pEngine, &command, pAnalysed);
            })
                ->ArgName("large")
                ->Arg(pLarge)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1)
                ->UseRealTime();
        }
    };
    // The medium size of both engines first, then the large: a world at a time. On SQLite each
    // command also runs on a file ANALYZEd before the program opened it.
    registerAt(ScaleEngine::SQLite, 0);
    registerAt(ScaleEngine::SQLite, 0, true);
    registerAt(ScaleEngine::MariaDB, 0);
    registerAt(ScaleEngine::SQLite, 1);
    registerAt(ScaleEngine::SQLite, 1, true);
    if (scaleMariaDbLarge())
        registerAt(ScaleEngine::MariaDB, 1);
}

}  // namespace

int main(int argc, char** argv)
{
    censusRegister();
    return vimoBenchMain(argc, argv);
}
