/*
 * Sets up a repository on SQLite or MariaDB for the deletion tests, fills it with fixture rows,
 * drives the delete dialog over it and inspects what remains. The constructor prepares connection,
 * services and dialog, and a failure there ends up in mProblem, so problem() has to be looked at
 * before anything else is called. A test then builds a fixture, starts a run and reads the outcome
 * from the dialog, from SQL or from a dump. integrityProblems() has the stored rows checked by a
 * separate process, which sees committed data. The dialog, the services and the lazily opened
 * second connection are shared by all calls until destruction.
 */
#include "DeleteWorld.h"

#include "platform/AdoField.h"
#include "platform/AdoTransaction.h"
#include "repository/kModelLock.h"
#include "repository/kfgRecords.h"
#include "security/kSecurityNames.h"
#include "support/RepositoryDump.h"
#include "support/SeedRepository.h"
#include "support/TestEnv.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QProgressBar>
#include <QLabel>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <stdexcept>

namespace deletetest {

namespace {

// One rule of referential integrity: a value in Table.Column must be found in Parent.ParentColumn.
// integrityProblems() turns each row into one counting statement.
struct Reference
{
    const char* Table;
    const char* Column;
    const char* Parent;
    const char* ParentColumn;
    // True when the column may point at nothing. NULL, an empty text and '0' then count as no
    // reference; with false, they are looked up like other values.
    bool Optional;
};

// Every id column of the content tables and what it must point at.
const Reference kReferences[] = {
    {"dbGroup", "DatabaseID", "dbDatabase", "DatabaseID", false},
    {"dbGroup", "GroupIDParent", "dbGroup", "GroupID", true},
    {"dbModel", "GroupID", "dbGroup", "GroupID", false},
    {"dbModel", "ModelIDParent", "dbModel", "ModelID", true},
    {"dbObject", "GroupID", "dbGroup", "GroupID", false},
    {"dbObject", "ModelIDChild", "dbModel", "ModelID", true},
    {"dbObject", "ModelIDAlloc", "dbModel", "ModelID", true},
    {"dbObjectOcc", "ObjectID", "dbObject", "ObjectID", false},
    {"dbObjectOcc", "ModelID", "dbModel", "ModelID", false},
    {"dbConnector", "GroupID", "dbGroup", "GroupID", false},
    {"dbConnector", "ObjectIDOrigin", "dbObject", "ObjectID", false},
    {"dbConnector", "ObjectIDDestiny", "dbObject", "ObjectID", false},
    {"dbConnectorOcc", "ConnectorID", "dbConnector", "ConnectorID", false},
    {"dbConnectorOcc", "ModelID", "dbModel", "ModelID", false},
    {"dbConnectorOcc", "ObjectOccIDOrigin", "dbObjectOcc", "ObjectOccID", false},
    {"dbConnectorOcc", "ObjectOccIDDestiny", "dbObjectOcc", "ObjectOccID", false},
    {"dbProject", "DatabaseID", "dbDatabase", "DatabaseID", false},
    {"dbUserDatabase", "DatabaseID", "dbDatabase", "DatabaseID", false},
    {"dbUserDatabase", "GroupID", "dbGroup", "GroupID", true},
    {"dbUserDatabase", "ModelID", "dbModel", "ModelID", true},
};

// Reads lines of label, tab, statement and answers each with label, tab, first column of the first
// row. The split stops at the first tab, so a label must not hold one, and a statement must stay
// on one line. A failing statement raises, which ends the script with a non-zero exit code and its
// traceback on the error stream.
const char* const kPythonChecker = R"(import sqlite3, sys
con = sqlite3.connect(sys.argv[1])
for line in sys.stdin:
    line = line.rstrip('\n')
    if not line:
        continue
    label, sql = line.split('\t', 1)
    print(label + '\t' + str(con.execute(sql).fetchone()[0]))
)";

// The interpreter itself, asked once: a launcher in front of it (pyenv's shims) costs seconds a
// start on a busy machine.
QString pythonInterpreter()
{
    // The lambda runs at the first call only, and its result serves the rest of the process. That
    // includes the fallback: if the question fails once, plain "python3" is what later calls get
    // as well.
    static const QString path = [] {
        QProcess process;
        process.start(QStringLiteral("python3"), {QStringLiteral("-c"), QStringLiteral("import sys; print(sys.executable)")});
        if (!process.waitForFinished(60000) || process.exitCode() != 0)
            return QStringLiteral("python3");
        const QString found = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
        return found.isEmpty() ? QStringLiteral("python3") : found;
    }();
    return path;
}

}  // namespace

// Does not throw for a failed setup: it stores the reason in mProblem and returns early. mDialog
// is then still null, so the run methods and counters() must not be called on such a world.
DeleteWorld::DeleteWorld(Backend pBackend) : mBackend(pBackend)
{
    AdoConnection& connection = *mServices.pConnection;
    try {
        if (!vimotest::aimAtBackend(connection, pBackend, &mFile, &mDatabaseName, &mProblem))
            return;
        if (!vimotest::createRepository(connection, &mProblem, QStringLiteral("test-admin")))
            return;
    } catch (const std::exception& error) {
        mProblem = QString::fromUtf8(error.what());
        return;
    }
    mServices.UserName = QStringLiteral("ana");
    mServices.MachineName = QStringLiteral("pc-ana");
    // The built-in administrator, as the program starts on its own file: he may change every
    // project the runs reach.
    mServices.CertifyUser.UserID = kAdministratorID;
    mServices.CertifyUser.IsLogged = true;
    mServices.CurrentUserID = kAdministratorID;
    // The services are registered before the dialog is created, and the destructor withdraws them
    // after the dialog is gone, so the dialog never exists without them.
    kfgSetMainServices(&mServices);
    mDialog = std::make_unique<TfrmDelete>();
}

DeleteWorld::~DeleteWorld()
{
    // The order matters. The dialog goes while its services are still registered, the second query
    // goes before the connection it was built on, and the MariaDB database is dropped once both
    // connections are closed. After a constructor that gave up early the resets meet null pointers
    // and do nothing.
    mDialog.reset();
    mSecondQuery.reset();
    mSecond.reset();
    kfgSetMainServices(nullptr);
    mServices.pConnection->cClose();
    if (!mDatabaseName.isEmpty())
        vimotest::dropMariaDbDatabase(mDatabaseName);
}

// Runs on the dialog's own connection, so it takes part in a transaction open there. A failure is
// recorded with the statement and the driver's text but does not stop the test; the result lets
// the caller do that. True means that the statement ran, not that it changed a row.
bool DeleteWorld::exec(const QString& pSql)
{
    QSqlQuery query(mServices.pConnection->database());
    const bool ok = query.exec(pSql);
    EXPECT_TRUE(ok) << pSql.toStdString() << ": " << query.lastError().text().toStdString();
    return ok;
}

QString DeleteWorld::value(const QString& pSql)
{
    QSqlQuery query(mServices.pConnection->database());
    if (!query.exec(pSql)) {
        ADD_FAILURE() << pSql.toStdString() << ": " << query.lastError().text().toStdString();
        return QStringLiteral("<error>");
    }
    if (!query.next())
        return QStringLiteral("<none>");
    return query.value(0).isNull() ? QStringLiteral("<null>") : query.value(0).toString();
}

// A failed statement returns an empty list, just as a query without rows does; the difference
// shows in the recorded test failure.
QStringList DeleteWorld::column(const QString& pSql)
{
    QSqlQuery query(mServices.pConnection->database());
    QStringList values;
    if (!query.exec(pSql)) {
        ADD_FAILURE() << pSql.toStdString() << ": " << query.lastError().text().toStdString();
        return values;
    }
    while (query.next())
        values << (query.value(0).isNull() ? QStringLiteral("<null>") : query.value(0).toString());
    return values;
}

// The ids per table in one line, such as "dbDatabase:DA DB | dbGroup:GA1 GA2 GAR GB1 GBR | ..."
// after buildTwoProjects(). Sorting by id makes two texts comparable whatever order the rows are
// stored in. An empty table keeps its name with nothing behind the colon.
QString DeleteWorld::census()
{
    QStringList parts;
    for (const auto& [table, id] :
         {std::pair{"dbDatabase", "DatabaseID"}, {"dbGroup", "GroupID"}, {"dbModel", "ModelID"},
          {"dbObject", "ObjectID"}, {"dbObjectOcc", "ObjectOccID"}, {"dbConnector", "ConnectorID"},
          {"dbConnectorOcc", "ConnectorOccID"}, {"dbUserDatabase", "RightID"}, {"dbProject", "ProjectID"}})
        parts << QLatin1String(table) + QLatin1Char(':')
                     + column(QStringLiteral("SELECT %1 FROM %2 ORDER BY %1").arg(QLatin1String(id), QLatin1String(table)))
                           .join(QLatin1Char(' '));
    return parts.join(QStringLiteral(" | "));
}

QString DeleteWorld::dump()
{
    return vimotest::dumpRepository(mServices.pConnection->database());
}

// Collects pairs of label and counting statement, lets an outside client run them, and returns the
// labels whose count is not zero. An empty list means that every check was answered with 0.
// Changes still held in an open transaction on the dialog's connection are not what the outside
// client judges.
QStringList DeleteWorld::integrityProblems()
{
    QList<std::pair<QString, QString>> checks;
    for (const Reference& reference : kReferences) {
        // The prefix t. is needed inside the subquery below. For dbModel.GroupID the parent
        // dbGroup has a GroupID too, and a bare name would bind to the parent row, compare it with
        // itself and find a match for nearly anything.
        const QString column = QStringLiteral("t.") + QLatin1String(reference.Column);
        QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 t WHERE ").arg(QLatin1String(reference.Table));
        if (reference.Optional)
            sql += column + QStringLiteral(" IS NOT NULL AND ") + column + QStringLiteral("<>'' AND ") + column
                   + QStringLiteral("<>'0' AND ");
        // A NULL in a column that is not optional counts as a problem: p.x=NULL is never true, so
        // NOT EXISTS holds for that row.
        sql += QStringLiteral("NOT EXISTS (SELECT 1 FROM %1 p WHERE p.%2=%3)")
                   .arg(QLatin1String(reference.Parent), QLatin1String(reference.ParentColumn), column);
        checks.append({QLatin1String(reference.Table) + QLatin1Char('.') + QLatin1String(reference.Column), sql});
    }
    // After a run no row may still carry its mark, whether the run deleted or was undone. The
    // dialog keeps the mark of its latest run, so marks of earlier runs are not looked for here.
    const QString mark = mDialog ? mDialog->FMarkGUID : QString();
    if (!mark.isEmpty())
        for (const char* table : {"dbGroup", "dbModel", "dbObject", "dbObjectOcc", "dbConnector"})
            checks.append({QStringLiteral("mark.") + QLatin1String(table),
                           QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CreationGUID='%2'").arg(QLatin1String(table), mark)});
    // Relationship occurrences are marked by a number instead of a GUID. The whole range is
    // searched, not just the number of the last run, so a fixture that stores its own values from
    // 100 to 333 here would be reported.
    checks.append({QStringLiteral("mark.dbConnectorOcc"),
                   QStringLiteral("SELECT COUNT(*) FROM dbConnectorOcc WHERE QuantPoints BETWEEN 100 AND 333")});

    QProcess process;
    QString input;
    if (mBackend == Backend::SQLite) {
        for (const auto& [label, sql] : checks)
            input += label + QLatin1Char('\t') + sql + QLatin1Char('\n');
        // With -c the script is not a file, so the database path that follows it arrives as
        // sys.argv[1].
        process.start(pythonInterpreter(), {QStringLiteral("-c"), QLatin1String(kPythonChecker), mFile});
    } else {
        // Selecting the label as a literal makes the batch output of the client look like the
        // script's: label, tab, count. Both backends can then share the parsing below.
        for (const auto& [label, sql] : checks)
            input += QStringLiteral("SELECT '%1', (%2);\n").arg(label, sql);
        const vimotest::MariaDbAddress address = vimotest::mariaDb();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Passed through the environment, which keeps the password out of the argument list.
        environment.insert(QStringLiteral("MYSQL_PWD"), address.password);
        process.setProcessEnvironment(environment);
        // --no-defaults has to be the first option to be accepted; it keeps option files of the
        // machine from changing the output. Without --skip-column-names, header lines would mix
        // with the answers.
        process.start(QStringLiteral("mysql"),
                      {QStringLiteral("--no-defaults"), QStringLiteral("--batch"), QStringLiteral("--skip-column-names"),
                       QStringLiteral("-h"), address.host, QStringLiteral("-P"), QString::number(address.port),
                       QStringLiteral("-u"), address.user, mDatabaseName});
    }
    process.write(input.toUtf8());
    // Tells the client that its input has ended. The script's loop over stdin would otherwise wait
    // for more and the call below would run into its 60 seconds.
    process.closeWriteChannel();
    // A checker that could not do its work is returned as a problem, so it cannot be mistaken for
    // an empty, good result.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {QStringLiteral("checker failed: ") + QString::fromUtf8(process.readAllStandardError())};
    // Keyed by label, so the labels must differ from each other; a repeated one would overwrite
    // the earlier count.
    QHash<QString, QString> answers;
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const int tab = line.indexOf(QLatin1Char('\t'));
        // Also drops the empty piece that split() leaves after the last line break.
        if (tab > 0)
            answers.insert(line.left(tab), line.mid(tab + 1).trimmed());
    }
    QStringList problems;
    for (const auto& check : checks) {
        // An unanswered check is a problem of its own. A count of 2 for dbModel.GroupID is
        // reported as "dbModel.GroupID 2".
        if (!answers.contains(check.first))
            problems << QStringLiteral("missing ") + check.first;
        else if (answers.value(check.first) != QStringLiteral("0"))
            problems << check.first + QLatin1Char(' ') + answers.value(check.first);
    }
    return problems;
}

// Makes a statement fail with the text 'forced' as soon as it touches a row for which pCondition
// holds. pTiming is timing plus event, such as "BEFORE DELETE", and pCondition may use OLD or NEW
// as the event allows; both must be valid in either dialect. The arguments are filled in by one
// arg() call, so a percent sign in the condition is not taken for a placeholder.
bool DeleteWorld::failTrigger(const QString& pName, const QString& pTiming, const QString& pTable,
                              const QString& pCondition)
{
    if (mBackend == Backend::SQLite)
        return exec(QStringLiteral("CREATE TRIGGER %1 %2 ON %3 WHEN %4 BEGIN SELECT RAISE(ABORT, 'forced'); END")
                        .arg(pName, pTiming, pTable, pCondition));
    return exec(QStringLiteral("CREATE TRIGGER %1 %2 ON %3 FOR EACH ROW BEGIN IF %4 THEN "
                               "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='forced'; END IF; END")
                    .arg(pName, pTiming, pTable, pCondition));
}

// Another connection to the same database, opened at the first call and then reused. The world
// keeps ownership, so the pointer must not be deleted and ends with the world. If opening fails,
// null is returned, a test failure is recorded and the next call tries again.
AdoConnection* DeleteWorld::secondClient()
{
    if (mSecond)
        return mSecond.get();
    const AdoConnection& first = *mServices.pConnection;
    auto second = std::make_unique<AdoConnection>();
    second->cSetDriver(first.Driver());
    second->cSetServer(first.Server());
    second->cSetPort(first.Port());
    second->cSetUserName(first.UserName());
    if (mBackend == Backend::MariaDB)
        second->cSetPassword(vimotest::mariaDb().password);
    second->cSetDatabaseName(first.DatabaseName());
    QString problem;
    if (!second->cOpen(&problem)) {
        ADD_FAILURE() << "second client: " << problem.toStdString();
        return nullptr;
    }
    // Stored only once it is open, so a non-null mSecond can be handed out without a further test.
    mSecond = std::move(second);
    mSecondQuery = std::make_unique<AdoQuery>(mSecond.get());
    return mSecond.get();
}

// Takes the lock over the second connection, so that the dialog's connection meets it as another
// client's. False covers both a second client that did not open and a lock that was not granted.
bool DeleteWorld::lockAs(const QString& pModelID, const QString& pUser, const QString& pMachine)
{
    if (!secondClient())
        return false;
    return kfgModelLockAcquire(mSecondQuery.get(), pModelID, pUser, pMachine) == eModelLock::Taken;
}

// Moves LastChangeDate back by pSeconds, reckoned from the database's own local time on both
// backends. For 90 SQLite gets the modifier '-90 seconds'; a negative number would make '--',
// which is no modifier, so pSeconds must be zero or more. An unknown model changes nothing and
// still gives true.
bool DeleteWorld::ageLock(const QString& pModelID, int pSeconds)
{
    const QString then = mBackend == Backend::MariaDB
                             ? QStringLiteral("NOW() - INTERVAL %1 SECOND").arg(pSeconds)
                             : QStringLiteral("datetime('now','localtime','-%1 seconds')").arg(pSeconds);
    return exec(QStringLiteral("UPDATE dbModel SET LastChangeDate=%1 WHERE ModelID='%2'").arg(then, pModelID));
}

// Queries first, then the scope, then the run, without showing the dialog; the other run methods
// keep this order. The same dialog serves every run, so its marks, title, counters and FRolledBack
// can be read until the next one replaces them.
bool DeleteWorld::runProject(const QString& pDatabaseID)
{
    mDialog->FSetQueries(&mServices.qryExclusive, &mServices.qryPrintAux);
    mDialog->FSetProject(pDatabaseID);
    mDialog->FExecute();
    return mDialog->FDeleteOK;
}

bool DeleteWorld::runGroup(const QString& pGroupID)
{
    mDialog->FSetQueries(&mServices.qryExclusive, &mServices.qryPrintAux);
    mDialog->FSetGroup(pGroupID);
    mDialog->FExecute();
    return mDialog->FDeleteOK;
}

// pList is a piece of SQL: quoted ids with commas, such as "'MA2','MA3'", or "''" when there are
// no sub-levels. The model itself may be in the list or left out.
bool DeleteWorld::runModel(const QString& pModelID, const QString& pList)
{
    mDialog->FSetQueries(&mServices.qryExclusive, &mServices.qryPrintAux);
    mDialog->FSetModel(pModelID, pList);
    mDialog->FExecute();
    return mDialog->FDeleteOK;
}

bool DeleteWorld::runSublevels(const QString& pModelID, const QString& pList)
{
    mDialog->FSetQueries(&mServices.qryExclusive, &mServices.qryPrintAux);
    mDialog->FSetModelSublevels(pModelID, pList);
    mDialog->FExecute();
    return mDialog->FDeleteOK;
}

// Lets a table of cases choose the run by number. pList is not used for modes 1 and 2. Other
// numbers than 1 to 3 end in runSublevels(), so an invalid mode cannot be tried this way; a test
// has to set FDeleteMode itself.
bool DeleteWorld::runMode(int pMode, const char* pId, const char* pList)
{
    const QString id = QLatin1String(pId);
    switch (pMode) {
    case 1:
        return runProject(id);
    case 2:
        return runGroup(id);
    case 3:
        return runModel(id, QLatin1String(pList));
    default:
        return runSublevels(id, QLatin1String(pList));
    }
}

// The label texts as shown, not numbers, so a freshly activated dialog gives "---" six times. The
// order is fixed by the list below. Deleting GA1 of the two-project fixture gives "1 4 3 9 3 5":
// one group, its four models MA1 to MA4, and in fourth place the nine object occurrences in them.
QString DeleteWorld::counters()
{
    const TfrmDelete& d = *mDialog;
    QStringList texts;
    for (const QLabel* counter : {d.valGroup, d.valModel, d.valObjDef, d.valObjOcc, d.valCxnDef, d.valCxnOcc})
        texts << counter->text();
    return texts.join(QLatin1Char(' '));
}

// Projects DA and DB, tied together on purpose by shared objects, connectors and references, so
// that a deletion in one reaches rows of the other. Expected counts in the tests follow from these
// tables, so a row added here changes them. Parents are inserted before the rows that point at
// them.
void DeleteWorld::buildTwoProjects()
{
    // One commit for the whole fixture: a commit per row costs seconds of disk syncs.
    AdoTransaction transaction(*mServices.pConnection);
    AdoQuery* q = &mServices.qryMain;
    const QString u = QStringLiteral("tester"), m = QStringLiteral("box");
    // Turns a refused insert into an exception that names the row. The statements run through
    // exec() differ: they record a failure and the building goes on.
    const auto need = [](bool pDone, const char* pWhat) {
        if (!pDone)
            throw std::runtime_error(std::string("fixture: ") + pWhat);
    };
    need(kfgInsertDatabase(q, QStringLiteral("DA"), QStringLiteral("Alfa"), QString(), u, m), "DA");
    need(kfgInsertDatabase(q, QStringLiteral("DB"), QStringLiteral("Beta"), QString(), u, m), "DB");
    const struct { const char* id; const char* name; const char* project; } groups[] = {
        {"GA1", "Procesos", "DA"}, {"GA2", "Soporte", "DA"}, {"GAR", "VIMO_Objects_Repository", "DA"},
        {"GB1", "Ventas", "DB"},   {"GBR", "VIMO_Objects_Repository", "DB"},
    };
    for (const auto& g : groups)
        need(kfgInsertGroup(q, QLatin1String(g.id), QLatin1String(g.name), QLatin1String(g.project), QString(), u, m),
             g.id);
    // MS2 lies in group GA2 but hangs below MA1 of GA1. MA1 with all its descendants is therefore
    // four models: MA1, MA2, MA3 and MS2.
    const struct { const char* id; const char* group; const char* parent; int level; } models[] = {
        {"MA1", "GA1", nullptr, 1}, {"MA2", "GA1", "MA1", 2}, {"MA3", "GA1", "MA2", 3}, {"MA4", "GA1", nullptr, 1},
        {"MS1", "GA2", nullptr, 1}, {"MS2", "GA2", "MA1", 2}, {"MB1", "GB1", nullptr, 1},
    };
    for (const auto& x : models) {
        need(kfgInsertModel(q, QLatin1String(x.id), QLatin1String(x.group), QString(),
                            QStringLiteral("Modelo ") + QLatin1String(x.id), 150, x.level, QString(), u, m),
             x.id);
        // The parent is written afterwards as a quoted id, or as a bare NULL for a top model.
        exec(QStringLiteral("UPDATE dbModel SET ModelIDParent=%1 WHERE ModelID='%2'")
                 .arg(x.parent ? QStringLiteral("'%1'").arg(QLatin1String(x.parent)) : QStringLiteral("NULL"),
                      QLatin1String(x.id)));
    }
    // OA5 gets no occurrence below; only connector CB3 refers to it.
    const struct { const char* id; const char* group; } objects[] = {
        {"OA1", "GA1"}, {"OA2", "GA1"}, {"OA3", "GA1"}, {"OA4", "GA1"}, {"OA5", "GA1"}, {"OS1", "GA2"}, {"OB1", "GB1"},
    };
    for (const auto& o : objects)
        need(kfgInsertObject(q, QLatin1String(o.id), QLatin1String(o.group), QStringLiteral("Objeto ") + QLatin1String(o.id),
                             190, QString(), QString(), u, m, 0),
             o.id);
    // Definitions are used outside their own group: OS1 of GA2 and OB1 of DB stand in MA1, and OA3
    // of GA1 also stands in MB1. Removing OA3 while SB3 remains would leave SB3 dangling.
    const struct { const char* id; const char* object; const char* model; } occurrences[] = {
        {"SA1", "OA1", "MA1"}, {"SA2", "OA2", "MA1"}, {"SA9", "OS1", "MA1"}, {"SB2", "OB1", "MA1"},
        {"SA4", "OA3", "MA2"}, {"SA5", "OA4", "MA3"}, {"SA8", "OA1", "MA3"}, {"SA3", "OA1", "MA4"},
        {"SA7", "OA2", "MA4"}, {"SS1", "OS1", "MS1"}, {"SS2", "OA2", "MS1"}, {"SB1", "OB1", "MB1"},
        {"SB3", "OA3", "MB1"},
    };
    int x = 10;
    for (const auto& s : occurrences) {
        need(kfgInsertObjOcc(q, QLatin1String(s.id), 1, QLatin1String(s.object), QLatin1String(s.model), x, 20, 100, 60,
                             0, 0, 0, 0, u, m, 0, 0),
             s.id);
        // Gives the occurrences different positions: 10, 130, 250 and so on up to 1450 for the
        // thirteenth.
        x += 120;
    }
    // CA4, CB2 and CB3 run between objects of the two projects. CB3 is never drawn, as no link
    // below uses it.
    const struct { const char* id; const char* group; const char* from; const char* to; } connectors[] = {
        {"CA1", "GA1", "OA1", "OA2"}, {"CA2", "GA1", "OA1", "OA2"}, {"CA3", "GA1", "OA4", "OA1"},
        {"CA4", "GA1", "OA3", "OB1"}, {"CS1", "GA2", "OS1", "OA2"}, {"CB2", "GB1", "OB1", "OA3"},
        {"CB3", "GB1", "OB1", "OA5"},
    };
    for (const auto& c : connectors)
        need(kfgInsertConnector(q, QLatin1String(c.id), QLatin1String(c.group), QStringLiteral("flujo"), 1,
                                QLatin1String(c.from), QLatin1String(c.to), u, m),
             c.id);
    // Both ends lie in the link's model and show the objects its connector joins; new rows should
    // keep to that. CA2 is drawn in MA1 and in MA4, so it is still in use when one of them goes.
    // XB4 draws DA's connector CA4 in DB's model MB1.
    const struct { const char* id; const char* connector; const char* model; const char* from; const char* to; } links[] = {
        {"XA1", "CA1", "MA1", "SA1", "SA2"}, {"XA2", "CA2", "MA1", "SA1", "SA2"}, {"XA3", "CA2", "MA4", "SA3", "SA7"},
        {"XA4", "CA3", "MA3", "SA5", "SA8"}, {"XB4", "CA4", "MB1", "SB3", "SB1"}, {"XS1", "CS1", "MS1", "SS1", "SS2"},
        {"XA5", "CS1", "MA1", "SA9", "SA2"}, {"XB2", "CB2", "MB1", "SB1", "SB3"},
    };
    for (const auto& l : links)
        need(kfgInsertCxnOcc(q, QLatin1String(l.id), QLatin1String(l.connector), QLatin1String(l.model),
                             QLatin1String(l.from), QLatin1String(l.to), 0, 0, 0),
             l.id);
    need(kfgInsertProject(q, QStringLiteral("P1"), QStringLiteral("DA")), "P1");
    need(kfgInsertProject(q, QStringLiteral("P2"), QStringLiteral("DB")), "P2");

    // Audit marks that tell every row apart in a dump; two rows without one.
    for (const auto& [table, id] : {std::pair{"dbGroup", "GroupID"}, {"dbModel", "ModelID"}, {"dbObject", "ObjectID"},
                                    {"dbObjectOcc", "ObjectOccID"}, {"dbConnector", "ConnectorID"}})
        exec(QStringLiteral("UPDATE %1 SET CreationGUID=%2").arg(QLatin1String(table),
                                                                  mBackend == Backend::SQLite
                                                                      ? QStringLiteral("'cg-' || %1").arg(QLatin1String(id))
                                                                      : QStringLiteral("CONCAT('cg-', %1)").arg(QLatin1String(id))));
    exec(QStringLiteral("UPDATE dbObjectOcc SET CreationGUID=NULL WHERE ObjectOccID='SA3'"));
    exec(QStringLiteral("UPDATE dbConnector SET CreationGUID=NULL WHERE ConnectorID='CB3'"));
    // The value 2 stays outside 100 to 333, so these links do not look marked to
    // integrityProblems().
    exec(QStringLiteral("UPDATE dbConnectorOcc SET QuantPoints=2, Point1X=40, Point1Y=50, Point2X=60, Point2Y=70"));
    // GA2 survives a deletion of GA1 and would then name a parent that is gone.
    exec(QStringLiteral("UPDATE dbGroup SET GroupIDParent='GA1' WHERE GroupID='GA2'"));
    // An object of DB that points at two models of DA. Once MA2 or MA3 is deleted,
    // integrityProblems() reports the column that still names it.
    exec(QStringLiteral("UPDATE dbObject SET ModelIDChild='MA2', ModelIDAlloc='MA3' WHERE ObjectID='OB1'"));
    // Rights on a whole project, on a group and on a single model, so that each scope of deletion
    // has rows of its own to meet.
    exec(QStringLiteral("INSERT INTO dbUserDatabase (RightID, UserID, DatabaseID, GroupID, ModelID, DateSince, DateUntil)"
                        " VALUES (1, 'U1', 'DA', NULL, NULL, '2026-01-01 00:00:00', '2030-01-01 00:00:00'),"
                        " (2, 'U1', 'DA', 'GA1', NULL, '2026-01-01 00:00:00', '2030-01-01 00:00:00'),"
                        " (3, 'U1', 'DA', 'GA1', 'MA2', '2026-01-01 00:00:00', '2030-01-01 00:00:00'),"
                        " (4, 'U1', 'DB', NULL, NULL, '2026-01-01 00:00:00', '2030-01-01 00:00:00'),"
                        " (5, 'U1', 'DA', 'GA2', NULL, '2026-01-01 00:00:00', '2030-01-01 00:00:00')"));
    transaction.cCommit();
}

// A plain project whose size is the point: pGroups groups and, if pLinks is above zero, one model
// with two objects and a single connector drawn pLinks times. Everything but the further groups
// hangs on group 1, so links need pGroups of at least 1. With 85 links the deletion has to work in
// batches of 40, 40 and 5.
void DeleteWorld::buildProject(const QString& pDatabaseID, int pGroups, int pLinks)
{
    AdoTransaction transaction(*mServices.pConnection);
    AdoQuery* q = &mServices.qryMain;
    const QString u = QStringLiteral("tester"), m = QStringLiteral("box");
    const QString g1 = pDatabaseID + QStringLiteral("-G1");
    const QString model = pDatabaseID + QStringLiteral("-M");
    // Once one insert fails, the && chain skips the rest, and the single test at the end throws
    // before the commit.
    bool done = kfgInsertDatabase(q, pDatabaseID, QStringLiteral("Gamma"), QString(), u, m);
    for (int group = 1; group <= pGroups; ++group)
        done = done && kfgInsertGroup(q, pDatabaseID + QStringLiteral("-G%1").arg(group), QStringLiteral("Grupo %1").arg(group),
                                      pDatabaseID, QString(), u, m);
    if (pLinks > 0) {
        done = done && kfgInsertModel(q, model, g1, QString(), QStringLiteral("Modelo"), 150, 1, QString(), u, m);
        for (const char* end : {"1", "2"}) {
            done = done && kfgInsertObject(q, pDatabaseID + QStringLiteral("-O") + QLatin1String(end), g1,
                                           QStringLiteral("Objeto"), 190, QString(), QString(), u, m, 0);
            done = done && kfgInsertObjOcc(q, pDatabaseID + QStringLiteral("-S") + QLatin1String(end), 1,
                                           pDatabaseID + QStringLiteral("-O") + QLatin1String(end), model, 10, 10, 100,
                                           60, 0, 0, 0, 0, u, m, 0, 0);
        }
        done = done && kfgInsertConnector(q, pDatabaseID + QStringLiteral("-C"), g1, QStringLiteral("flujo"), 1,
                                          pDatabaseID + QStringLiteral("-O1"), pDatabaseID + QStringLiteral("-O2"), u, m);
        // Numbers are padded to three digits, DX-X001 to DX-X085, so up to 999 the ids sort as
        // text in the order of their numbers.
        for (int link = 1; link <= pLinks; ++link)
            done = done && kfgInsertCxnOcc(q, pDatabaseID + QStringLiteral("-X%1").arg(link, 3, 10, QLatin1Char('0')),
                                           pDatabaseID + QStringLiteral("-C"), model, pDatabaseID + QStringLiteral("-S1"),
                                           pDatabaseID + QStringLiteral("-S2"), 0, 0, 0);
    }
    if (!done)
        throw std::runtime_error("fixture: project " + pDatabaseID.toStdString());
    transaction.cCommit();
}

// Counts the commas from the last "IN (" to the end and adds one: "IN ('a','b','c')" has two, so
// 3. Without such a list the result is 0. It relies on ids without commas, on a list that is not
// empty and on no further comma after it.
int idsInList(const QString& pStatement)
{
    const int open = pStatement.lastIndexOf(QStringLiteral("IN ("));
    if (open < 0)
        return 0;
    return pStatement.mid(open).count(QLatin1Char(',')) + 1;
}

}  // namespace deletetest
