// The explorer's copy, merge and move dialog on a real repository: shown offscreen, driven
// through its buttons and keys, its outcome checked row by row in the repository.

#include "app/FormMDI.h"
#include "explorer/FormMerge.h"
#include "platform/AdoConnection.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "repository/kRepositoryFactory.h"
#include "repository/kfgRecords.h"
#include "security/kSecurityNames.h"
#include "support/SeedRepository.h"
#include "support/TestEnv.h"
#include "util/kMessageWindows.h"
#include "util/kfgConvert.h"
#include "util/kfgTitles.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <map>
#include <memory>
#include <stdexcept>

namespace {

// Builds a new repository for a test, gives the dialog a request, confirms or cancels it, and
// compares table contents with what the seed data promise. MergeWorld holds the main window, the
// seeded ids and the captured messages; the MergeDialog fixture adds a dialog, also stored in the
// global frmMerge, through which MergeWorld's destructor deletes it. A request goes in through a
// cPrepare call, mergeRun opens the dialog and presses a button or key inside its event loop, and
// the outcome is read from cResult, Messages and the tables. Comparisons of copied rows leave out
// the id columns, since a copy gets new ids.
enum class MergeDb { SQLite, MariaDB };

// Puts a kind letter before a fresh GUID. fill() uses D for projects, G for groups, M for models,
// O for objects, S for object occurrences, C for connectors and X for connector occurrences, so an
// id seen in a failure message tells its table.
QString mergeId(const char* pKind)
{
    return QLatin1String(pKind) + kfgNewGUID();
}

// The ids of the two projects the tests work on.
struct MergeIds
{
    // An occurrence id joins the object and the model that shows it: ClerkOccMain is Clerk as
    // shown in Main. Buying and Other belong to Beta, the remaining groups and models to Alpha.
    // The ids are new in each world, so a test must read them from its own one.
    QString Alpha, Sales, Stock, Main, Detail, Sub, Loose, Task, Clerk, Owner, TaskOccMain, ClerkOccMain, OwnerOccDetail,
        OwnerOccDetailConnected, Flow, FlowOcc, Beta, Buying, Other;
};

// A main window whose services run on a new repository: a copy of a fresh SQLite repository,
// or a new repository on the MariaDB test server.
class MergeWorld
{
public:
    // The order matters: the connection is configured, the repository created, then opened, the
    // methodology loaded, and only then can fill() insert data. Any step that fails throws
    // std::runtime_error with its cause, so no test runs on a half-built world.
    explicit MergeWorld(MergeDb pDb)
    {
        kClassMainServices& services = window.Services;
        AdoConnection& connection = *services.pConnection;
        if (pDb == MergeDb::SQLite) {
            connection.cSetDriver(AdoDriver::SQLite);
            // A directory of its own keeps the database file of one world apart from that of the
            // next.
            connection.cSetServer(vimotest::newTempDir() + QStringLiteral("/repository.mdb"));
        } else {
            const vimotest::MariaDbAddress address = vimotest::mariaDb();
            if (!address.valid)
                throw std::runtime_error("MariaDB test server: " + address.problem.toStdString());
            QString problem;
            // The name is kept in mScratch because the destructor drops the database by it; with
            // SQLite it stays empty and nothing is dropped.
            mScratch = vimotest::createMariaDbDatabase(&problem);
            if (mScratch.isEmpty())
                throw std::runtime_error("MariaDB database: " + problem.toStdString());
            connection.cSetDriver(AdoDriver::MariaDB);
            connection.cSetServer(address.host);
            connection.cSetPort(address.port);
            connection.cSetUserName(address.user);
            connection.cSetPassword(address.password);
            connection.cSetDatabaseName(mScratch);
        }
        QString error;
        if (!vimotest::createRepository(connection, &error, QStringLiteral("test-admin")))
            throw std::runtime_error("new repository: " + error.toStdString());
        if (!connection.cOpen(&error))
            throw std::runtime_error("open: " + error.toStdString());
        // The loads run left to right through one query object, and the || chain stops at the
        // first that fails.
        AdoQuery* method = &services.qryMethod;
        kClassMethodology& methodology = services.Methodology;
        if (!methodology.cLoadDimensionTypes(method) || !methodology.cLoadModelTypes(method)
            || !methodology.cLoadObjectTypes(method) || !methodology.cLoadObjectTypeAlternatives(method)
            || !methodology.cLoadConnectorTypes(method) || !methodology.cLoadModelObjectRules(method)
            || !methodology.cLoadModelConnectorRules(method))
            throw std::runtime_error("methodology");
        // The tests act as administrator unless they change this id: the UserWithoutTheRight case
        // puts another user here and expects the copy to be refused.
        services.CertifyUser.UserID = kAdministratorID;
        // This name ends up in the audit columns of rows the dialog writes;
        // MovedModelTakesItsParentObjectAlong reads it back from CreationUser.
        services.UserName = QStringLiteral("tester");
        services.MachineName = QStringLiteral("box");
        // Messages are collected as plain text, so tests can compare the exact wording and the
        // number of boxes. The lambda holds this, which is why the destructor has to take it out
        // again.
        kfgSetPlainMessageHandler([this](const QString& pText) { Messages << pText; });
        fill();
    }

    // Undoes the setup in a fixed order: no message may reach a dying Messages list, the dialog
    // goes while its main window still exists, and the connection is closed before the database
    // under it is dropped.
    ~MergeWorld()
    {
        // Messages is declared after window and so is destroyed before it; a message raised while
        // the window goes down would otherwise be appended to a dead list.
        kfgSetPlainMessageHandler({});
        // Deletes whatever dialog the test stored in the global. A test that creates a dialog must
        // set frmMerge to it, and must not use its own pointer after the world is gone.
        delete frmMerge;
        window.Services.pConnection->cClose();
        if (!mScratch.isEmpty())
            vimotest::dropMariaDbDatabase(mScratch);
    }

    // The query for seeding and for changes made by a test. Reading back goes through qryAux2, so
    // a check doesn't disturb the result held here.
    AdoQuery* query() { return &window.Services.qryMain; }

    // Throws instead of using a gtest ASSERT, because those macros return from the function and
    // can't be used in a constructor, from which fill() is called.
    void check(bool pOk, const char* pWhat)
    {
        if (!pOk)
            throw std::runtime_error(pWhat);
    }

    // Two projects: Alpha with the groups Sales (Main > Detail > Sub, and a second first-level
    // model Loose) and Stock (empty); Beta with the group Buying and one model.
    void fill()
    {
        AdoQuery* q = query();
        const QString u = QStringLiteral("tester"), m = QStringLiteral("box");
        Ids.Alpha = mergeId("D");
        Ids.Beta = mergeId("D");
        check(kfgInsertDatabase(q, Ids.Alpha, QStringLiteral("Alpha"), QStringLiteral("Proyecto \"uno\""), u, m), "alpha");
        check(kfgInsertDatabase(q, Ids.Beta, QStringLiteral("Beta"), QString(), u, m), "beta");
        // The id of the project's object group, the one named VIMO_Objects_Repository. Objects and
        // connectors are inserted into it and not into the working groups Sales and Stock. For
        // Beta it's enough that the group exists, as no object is seeded there.
        QString repo;
        check(kfgGetRepositoryID(q, Ids.Alpha, repo), "repository group");
        QString betaRepo;
        check(kfgGetRepositoryID(q, Ids.Beta, betaRepo), "repository group");
        Ids.Sales = mergeId("G");
        Ids.Stock = mergeId("G");
        Ids.Buying = mergeId("G");
        // The accents, quotes, currency sign, line break and tab in the seeded texts are
        // deliberate test data: a copy passes through a temporary file, and the row comparisons
        // fail if one of these characters is lost or altered on the way.
        check(kfgInsertGroup(q, Ids.Sales, QStringLiteral("Ventas"), Ids.Alpha, QStringLiteral("Grupo ¤ de ventas"), u, m), "g");
        check(kfgInsertGroup(q, Ids.Stock, QStringLiteral("Almacén"), Ids.Alpha, QString(), u, m), "g");
        check(kfgInsertGroup(q, Ids.Buying, QStringLiteral("Compras"), Ids.Beta, QString(), u, m), "g");
        Ids.Main = mergeId("M");
        Ids.Detail = mergeId("M");
        Ids.Sub = mergeId("M");
        Ids.Loose = mergeId("M");
        Ids.Other = mergeId("M");
        // The numbers after the name are the model type and the level. The level must fit the
        // parent chain: Main 1, Detail 2 under Main, Sub 3 under Detail. The move tests compute
        // their expected levels from these values.
        check(kfgInsertModel(q, Ids.Main, Ids.Sales, QString(), QStringLiteral("Proceso principal"), 10, 1,
                             QStringLiteral("Línea 1\r\nLínea 2"), u, m), "main");
        check(kfgInsertModel(q, Ids.Detail, Ids.Sales, Ids.Main, QStringLiteral("Detalle \"rápido\""), 20, 2, QString(), u, m), "detail");
        check(kfgInsertModel(q, Ids.Sub, Ids.Sales, Ids.Detail, QStringLiteral("Sub"), 20, 3, QString(), u, m), "sub");
        check(kfgInsertModel(q, Ids.Loose, Ids.Sales, QString(), QStringLiteral("Suelto"), 10, 1, QString(), u, m), "loose");
        check(kfgInsertModel(q, Ids.Other, Ids.Buying, QString(), QStringLiteral("Otro"), 10, 1, QString(), u, m), "other");
        // The level 1 models were inserted with an empty parent; this turns it into NULL. Main,
        // Loose and Other are the three that must be hit, so a lower count means that one of them
        // is missing or has the wrong level.
        check(kfgQueryExec(q, QStringLiteral("UPDATE dbModel SET ModelIDParent = NULL WHERE ModelLevel = 1")) >= 3, "nulls");
        Ids.Task = mergeId("O");
        Ids.Clerk = mergeId("O");
        Ids.Owner = mergeId("O");
        // A sub-level model carries the name of the object that opens it.
        check(kfgInsertObject(q, Ids.Task, repo, QStringLiteral("Detalle \"rápido\""), 1, QStringLiteral("T-1"),
                              QStringLiteral("tab\there"), u, m, 2), "task");
        check(kfgInsertObject(q, Ids.Clerk, repo, QStringLiteral("Vendedor"), 2, QString(), QString(), u, m, 0), "clerk");
        check(kfgInsertObject(q, Ids.Owner, repo, QStringLiteral("Sub"), 1, QString(), QString(), u, m, 0), "owner");
        // Task opens Detail; Owner, shown in Detail, opens Sub.
        check(kfgSQLUpdate(q, QStringLiteral("dbObject"), QStringLiteral("ModelIDChild = :C"), QStringLiteral("ObjectID = :O"),
                           {{QStringLiteral("C"), Ids.Detail}, {QStringLiteral("O"), Ids.Task}}) == 1, "child");
        // Requiring exactly one changed row catches a wrong object id, which would otherwise
        // update nothing and leave the model without an object that opens it.
        check(kfgSQLUpdate(q, QStringLiteral("dbObject"), QStringLiteral("ModelIDChild = :C"), QStringLiteral("ObjectID = :O"),
                           {{QStringLiteral("C"), Ids.Sub}, {QStringLiteral("O"), Ids.Owner}}) == 1, "child");
        // Owner is shown twice in Detail, once free and once as the end of a connector, so that a
        // move can be seen to treat the two differently. Task is shown in Main and again in
        // Detail, the model it opens itself.
        Ids.TaskOccMain = mergeId("S");
        Ids.ClerkOccMain = mergeId("S");
        Ids.OwnerOccDetail = mergeId("S");
        Ids.OwnerOccDetailConnected = mergeId("S");
        const QString taskInDetail = mergeId("S");
        check(kfgInsertObjOcc(q, Ids.TaskOccMain, 1, Ids.Task, Ids.Main, 40, 60, 120, 60, 0, 0xFFEECC, 0, 255, u, m, 1, 0), "occ");
        check(kfgInsertObjOcc(q, Ids.ClerkOccMain, 2, Ids.Clerk, Ids.Main, 300, 60, 80, 40, 0, 0xCCEEFF, 0, 255, u, m, 2, 0), "occ");
        check(kfgInsertObjOcc(q, Ids.OwnerOccDetail, 1, Ids.Owner, Ids.Detail, 40, 40, 120, 60, 0, 0xFFFFFF, 0, 255, u, m, 1, 0), "occ");
        check(kfgInsertObjOcc(q, Ids.OwnerOccDetailConnected, 1, Ids.Owner, Ids.Detail, 40, 240, 120, 60, 0, 0xFFFFFF, 0, 255, u, m, 2, 0), "occ");
        check(kfgInsertObjOcc(q, taskInDetail, 1, Ids.Task, Ids.Detail, 300, 240, 120, 60, 0, 0xFFFFFF, 0, 255, u, m, 3, 0), "occ");
        Ids.Flow = mergeId("C");
        Ids.FlowOcc = mergeId("X");
        // A connector runs between objects, its occurrence between two object occurrences in one
        // model. Here Clerk leads to Task, so the occurrence runs from ClerkOccMain to
        // TaskOccMain, in the same direction.
        check(kfgInsertConnector(q, Ids.Flow, repo, QStringLiteral("ejecuta"), 5, Ids.Clerk, Ids.Task, u, m), "cxn");
        check(kfgInsertCxnOcc(q, Ids.FlowOcc, Ids.Flow, Ids.Main, Ids.ClerkOccMain, Ids.TaskOccMain, 0, 2, 4), "cxn occ");
        const QString link = mergeId("C");
        check(kfgInsertConnector(q, link, repo, QStringLiteral("sigue"), 6, Ids.Owner, Ids.Task, u, m), "cxn");
        // This connector occurrence is what makes OwnerOccDetailConnected a connected one;
        // OwnerOccDetail is the end of no connector.
        check(kfgInsertCxnOcc(q, mergeId("X"), link, Ids.Detail, Ids.OwnerOccDetailConnected, taskInDetail, 0, 2, 4), "cxn occ");
    }

    // Every row of the tables a copy writes, in a text form, for "nothing changed".
    QString snapshot()
    {
        // Covers rows only, not the schema, so a trigger added by forceFailure doesn't show. Ids
        // are included, as no columns are skipped: replacing a row by an equal one with a new id
        // counts as a change.
        QString all;
        for (const char* table : {"dbDatabase", "dbGroup", "dbModel", "dbObject", "dbObjectOcc", "dbConnector",
                                  "dbConnectorOcc"})
            all += QLatin1String(table) + u'\n' + rows(QLatin1String(table), QStringLiteral("1=1"), {}, {}).join(u'\n') + u'\n';
        return all;
    }

    // The rows the condition selects, each as "column=value|...", sorted; the columns in pSkip
    // are left out.
    QStringList rows(const QString& pTable, const QString& pCondition, const kSqlParams& pParams, const QStringList& pSkip)
    {
        // The same query object serves rows(), text() and count(), so each call replaces the
        // result of the one before. That is harmless as each returns plain values and not the
        // query; nested calls work because the inner one has finished before the outer one opens.
        AdoQuery* q = &window.Services.qryAux2;
        if (!kfgQueryOpen(q, QStringLiteral("SELECT * FROM ") + pTable + QStringLiteral(" WHERE ") + pCondition, pParams))
            throw std::runtime_error("rows of " + pTable.toStdString());
        QStringList lines;
        q->First();
        // Walks by record count, so an empty result gives an empty list. Two empty lists compare
        // equal: a comparison proves something only where the seed data put rows in the expected
        // side.
        for (int row = 0; row < q->RecordCount(); ++row, q->Next()) {
            QStringList cells;
            for (int field = 0; field < q->FieldCount(); ++field) {
                const QString name = q->Fields(field)->FieldName();
                // The comparison ignores case, so the skip list works whatever case the engine
                // reports column names in.
                if (!pSkip.contains(name, Qt::CaseInsensitive))
                    cells << name + u'=' + q->Fields(field)->AsString();
            }
            lines << cells.join(u'|');
        }
        // The query has no ORDER BY, so the engine may return rows in any order, and copied rows
        // may come in another order than their sources. Sorting the finished lines makes two lists
        // comparable. Ids that differ must be in pSkip, as they would also change the sort order.
        lines.sort();
        return lines;
    }

    // The first field of the first row. A failed query and one without rows both give an empty
    // string, so a check for an empty result can't tell them apart; checks against a definite
    // value fail in both cases, as they should.
    QString text(const QString& pSql, const kSqlParams& pParams = {})
    {
        AdoQuery* q = &window.Services.qryAux2;
        if (!kfgQueryOpen(q, pSql, pParams) || q->RecordCount() == 0)
            return QString();
        q->First();
        return q->Fields(0)->AsString();
    }

    int count(const QString& pTable, const QString& pCondition, const kSqlParams& pParams = {})
    {
        return kfgCountRecords(&window.Services.qryAux2, pTable, pCondition, pParams);
    }

    // Makes every insert into the table fail, as a full disk or a broken server would.
    void forceFailure(const QString& pTable, const QString& pEvent)
    {
        // Each engine needs its own syntax: MariaDB raises the error with SIGNAL, SQLite with
        // RAISE(ABORT). Both undo just the failing statement and leave earlier ones of the same
        // transaction in place, so an unchanged snapshot afterwards shows that the dialog rolled
        // its work back.
        const bool maria = window.Services.pConnection->Driver() == AdoDriver::MariaDB;
        const QString sql = maria ? QStringLiteral("CREATE TRIGGER MergeForced BEFORE %1 ON %2 FOR EACH ROW "
                                                   "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'forced failure'")
                                  : QStringLiteral("CREATE TRIGGER MergeForced BEFORE %1 ON %2 BEGIN "
                                                   "SELECT RAISE(ABORT, 'forced failure'); END");
        // pEvent is INSERT or UPDATE and is set in together with the table. The trigger has a
        // fixed name and stays for the life of the repository, so a world can force one failure
        // only; a second call fails here because the name is taken.
        check(kfgQueryExec(query(), sql.arg(pEvent, pTable)) >= 0, "trigger");
    }

    // Declared first, so it is destroyed last, after the ids and the messages.
    TfrmMDI window;
    MergeIds Ids;
    QStringList Messages;

private:
    QString mScratch;
};

// The id columns (and the columns that hold ids) differ after a copy by design.
const QStringList kMergeIdColumns{
    QStringLiteral("DatabaseID"),        QStringLiteral("GroupID"),          QStringLiteral("ModelID"),
    QStringLiteral("ModelIDParent"),     QStringLiteral("ObjectID"),         QStringLiteral("ModelIDChild"),
    QStringLiteral("ModelIDAlloc"),      QStringLiteral("ObjectOccID"),      QStringLiteral("ConnectorID"),
    QStringLiteral("ObjectIDOrigin"),    QStringLiteral("ObjectIDDestiny"),  QStringLiteral("ConnectorOccID"),
    QStringLiteral("ObjectOccIDOrigin"), QStringLiteral("ObjectOccIDDestiny"), QStringLiteral("ProjectID"),
    QStringLiteral("CreationGUID"),      QStringLiteral("GroupIDParent"),    QStringLiteral("FlagOpen")};

// For tables that have a GroupID column themselves: dbGroup, dbModel, dbObject and dbConnector.
// The caller binds the project id as :P and can add further conditions with AND.
const QString kGroupsOfProject = QStringLiteral("GroupID IN (SELECT GroupID FROM dbGroup WHERE DatabaseID = :P)");
// Occurrences are reached through the object they show, and so count for the project that owns the
// object.
const QString kObjectsOfProject = QStringLiteral(
    "ObjectID IN (SELECT ObjectID FROM dbObject WHERE GroupID IN (SELECT GroupID FROM dbGroup WHERE DatabaseID = :P))");
// The same path for connector occurrences, through their connector to its group and project.
const QString kConnectorsOfProject = QStringLiteral(
    "ConnectorID IN (SELECT ConnectorID FROM dbConnector WHERE GroupID IN (SELECT GroupID FROM dbGroup WHERE "
    "DatabaseID = :P))");

// Shows the dialog modally, as the explorer's drop does, and presses the button or key once it
// is up; the dialog's result.
bool mergeRun(TfrmMerge& pDialog, QWidget* pPress, int pKey = 0)
{
    // Queued before exec(), so it fires inside the dialog's own event loop, when the dialog is
    // already shown. With pDialog as context object the callback is dropped if the dialog dies
    // first. A key other than 0 wins, and pPress may then be null.
    QTimer::singleShot(0, &pDialog, [&pDialog, pPress, pKey] {
        EXPECT_TRUE(pDialog.isVisible());
        if (pKey != 0) {
            // Window shortcuts act in the active window, as they do for the user.
            QApplication::setActiveWindow(&pDialog);
            QTest::keyClick(&pDialog, Qt::Key(pKey));
        } else {
            // QTest delivers the click directly, so the work started by the button has run by the
            // time the call returns, and the visibility check below sees its result.
            QTest::mouseClick(pPress, Qt::LeftButton);
        }
        if (pDialog.isVisible()) {
            ADD_FAILURE() << "the dialog stayed open";
            // Closes a dialog that the press left open; exec() would otherwise not return and the
            // whole test run would hang instead of reporting one failure.
            pDialog.done(QDialog::Rejected);
        }
    });
    pDialog.exec();
    // The dialog's own verdict, not the return value of exec(): cResult is what callers of the
    // dialog read, and it must be false after a cancel or a failure.
    return pDialog.cResult;
}

// Gives each test a fresh SQLite world with one dialog, so changes to data, user or options don't
// carry over into the next test.
class MergeDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The world comes first, since the dialog is built on its window and works on its
        // services.
        World = std::make_unique<MergeWorld>(MergeDb::SQLite);
        Dialog = new TfrmMerge(&World->window);
        frmMerge = Dialog;
    }
    // Also deletes the dialog, through frmMerge; Dialog isn't valid from here on.
    void TearDown() override { World.reset(); }

    // Rows of the table in the project, ids left out.
    QStringList projectRows(const QString& pTable, const QString& pProject, const QString& pExtra = QString())
    {
        // Picks the path from the table to its project: occurrence tables go through their object
        // or connector, the others have a GroupID. pExtra narrows the choice, mostly to leave out
        // rows the target project had before the copy.
        QString condition = pTable == QLatin1String("dbObjectOcc")      ? kObjectsOfProject
                            : pTable == QLatin1String("dbConnectorOcc") ? kConnectorsOfProject
                                                                        : kGroupsOfProject;
        if (!pExtra.isEmpty())
            condition += QStringLiteral(" AND ") + pExtra;
        return World->rows(pTable, condition, {{QStringLiteral("P"), pProject}}, kMergeIdColumns);
    }

    std::unique_ptr<MergeWorld> World;
    TfrmMerge* Dialog = nullptr;
};

TEST_F(MergeDialog, CopiedProjectArrivesRowByRowAndTheTemporaryFolderGoes)
{
    const QString sourceBefore = World->snapshot();
    Dialog->cPrepareCopyProject(World->Ids.Alpha, World->Ids.Beta);
    Dialog->cSourceName = QStringLiteral("Alpha");
    Dialog->cTargetName = QStringLiteral("Beta");
    ASSERT_TRUE(mergeRun(*Dialog, Dialog->btnYes)) << Dialog->LastErrorText.toStdString();
    EXPECT_FALSE(Dialog->isVisible());
    // The progress bar must end exactly at its maximum; a step that isn't counted, or a maximum
    // set too high, would leave it short.
    EXPECT_EQ(Dialog->barSource->value(), Dialog->barSource->maximum());
    // The path stays readable after the run, so the test can look for leftovers. It must not be
    // empty here, or the two checks that follow would say nothing about the copy.
    ASSERT_FALSE(Dialog->LastTemporaryFile.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Dialog->LastTemporaryFile));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(Dialog->LastTemporaryFile).path()));

    const QString alpha = World->Ids.Alpha, beta = World->Ids.Beta;
    // The source's working groups arrive beside Beta's own; each row equals its source row.
    const QString working = QStringLiteral("Name <> 'VIMO_Objects_Repository'");
    // Compras is Beta's own group and the object group exists in both projects, so both are left
    // out. What remains on each side is Ventas and Almacén.
    EXPECT_EQ(projectRows(QStringLiteral("dbGroup"), beta, working + QStringLiteral(" AND Name <> 'Compras'")),
              projectRows(QStringLiteral("dbGroup"), alpha, working));
    // Otro is Beta's only model of its own. Without it, the four models of Alpha must remain:
    // Main, Detail, Sub and Loose.
    EXPECT_EQ(projectRows(QStringLiteral("dbModel"), beta, QStringLiteral("Name <> 'Otro'")),
              projectRows(QStringLiteral("dbModel"), alpha));
    // Beta starts without objects and connectors, so these tables need no filter: whatever is
    // found there came with the copy.
    for (const char* table : {"dbObject", "dbObjectOcc", "dbConnector", "dbConnectorOcc"})
        EXPECT_EQ(projectRows(QLatin1String(table), beta), projectRows(QLatin1String(table), alpha)) << table;
    // The links arrive on the new ids: Detail still hangs under the main model and opens from Task.
    const QString detail = World->text(QStringLiteral("SELECT ModelID FROM dbModel WHERE ModelLevel = 2 AND ") + kGroupsOfProject,
                                       {{QStringLiteral("P"), beta}});
    // Other is at level 1, so the only level 2 model in Beta is the copied Detail. It must have an
    // id of its own; the same id would mean the original was moved or shared.
    EXPECT_NE(detail, World->Ids.Detail);
    // Follows the parent id of the copy and reads that model's name. Since the row comparisons
    // skip ids, a parent link that points nowhere would only be noticed here.
    EXPECT_EQ(World->text(QStringLiteral("SELECT Name FROM dbModel WHERE ModelID = :M"), {{QStringLiteral("M"),
              World->text(QStringLiteral("SELECT ModelIDParent FROM dbModel WHERE ModelID = :D"), {{QStringLiteral("D"), detail}})}}),
              QStringLiteral("Proceso principal"));
    EXPECT_EQ(World->text(QStringLiteral("SELECT Name FROM dbObject WHERE ModelIDChild = :D"), {{QStringLiteral("D"), detail}}),
              QStringLiteral("Detalle \"rápido\""));
    // Alpha itself is untouched.
    EXPECT_EQ(World->count(QStringLiteral("dbModel"), kGroupsOfProject, {{QStringLiteral("P"), alpha}}), 4);
    // A successful copy raises no message box.
    EXPECT_TRUE(World->Messages.isEmpty()) << World->Messages.join(u'\n').toStdString();
    Q_UNUSED(sourceBefore);
}

TEST_F(MergeDialog, CopiedGroupBringsItsModelTreesOnly)
{
    Dialog->cPrepareCopyGroup(World->Ids.Sales, World->Ids.Beta);
    ASSERT_TRUE(mergeRun(*Dialog, Dialog->btnYes)) << Dialog->LastErrorText.toStdString();
    const QString beta = World->Ids.Beta, alpha = World->Ids.Alpha;
    EXPECT_EQ(projectRows(QStringLiteral("dbGroup"), beta, QStringLiteral("Name = 'Ventas'")),
              projectRows(QStringLiteral("dbGroup"), alpha, QStringLiteral("Name = 'Ventas'")));
    // Almacén is Alpha's other group. It must not come along, although it belongs to the same
    // project.
    EXPECT_EQ(World->count(QStringLiteral("dbGroup"), QStringLiteral("DatabaseID = :P AND Name = :N"),
                           {{QStringLiteral("P"), beta}, {QStringLiteral("N"), QStringLiteral("Almacén")}}),
              0);
    // All four models of Alpha are in Sales, so the source side needs no filter by group.
    EXPECT_EQ(projectRows(QStringLiteral("dbModel"), beta, QStringLiteral("Name <> 'Otro'")),
              projectRows(QStringLiteral("dbModel"), alpha));
    for (const char* table : {"dbObject", "dbObjectOcc", "dbConnector", "dbConnectorOcc"})
        EXPECT_EQ(projectRows(QLatin1String(table), beta), projectRows(QLatin1String(table), alpha)) << table;
}

TEST_F(MergeDialog, CopiedDeepModelBringsItsAncestorsOnce)
{
    Dialog->cPrepareCopyModel(World->Ids.Sub, World->Ids.Beta);
    ASSERT_TRUE(mergeRun(*Dialog, Dialog->btnYes)) << Dialog->LastErrorText.toStdString();
    const QString beta = World->Ids.Beta, alpha = World->Ids.Alpha;
    // Sub with its parent and grandparent, each once; the unrelated first-level model stays home.
    EXPECT_EQ(projectRows(QStringLiteral("dbModel"), beta, QStringLiteral("Name <> 'Otro'")),
              projectRows(QStringLiteral("dbModel"), alpha, QStringLiteral("Name <> 'Suelto'")));
    for (const char* table : {"dbObject", "dbObjectOcc", "dbConnectorOcc"})
        EXPECT_EQ(projectRows(QLatin1String(table), beta), projectRows(QLatin1String(table), alpha)) << table;
}

TEST_F(MergeDialog, ModelMovesToAnotherGroupWithItsSubModels)
{
    Dialog->cPrepareMoveToGroup(World->Ids.Main, World->Ids.Stock);
    // The group is the one column a move to a group may change in dbModel, so it is left out and
    // everything else must be the same after the run.
    const QStringList before = World->rows(QStringLiteral("dbModel"), QStringLiteral("1=1"), {}, {QStringLiteral("GroupID")});
    ASSERT_TRUE(mergeRun(*Dialog, Dialog->btnYes)) << Dialog->LastErrorText.toStdString();
    for (const QString& model : {World->Ids.Main, World->Ids.Detail, World->Ids.Sub})
        EXPECT_EQ(World->text(QStringLiteral("SELECT GroupID FROM dbModel WHERE ModelID = :M"), {{QStringLiteral("M"), model}}),
                  World->Ids.Stock);
    // Loose is in the same group as Main but not below it; it shows that the move follows the
    // model tree and doesn't empty the group.
    EXPECT_EQ(World->text(QStringLiteral("SELECT GroupID FROM dbModel WHERE ModelID = :M"), {{QStringLiteral("M"), World->Ids.Loose}}),
              World->Ids.Sales);
    // Parents, levels and everything else as they were.
    EXPECT_EQ(World->rows(QStringLiteral("dbModel"), QStringLiteral("1=1"), {}, {QStringLiteral("GroupID")}), before);
}

// Moves under a new parent: the level shift of the subtree is the target's level - the old
// level + 1, down or up.
struct MergeLevelCase
{
    // Model, Target and ParentObject are pointers to members of MergeIds, because the cases are
    // built before a world exists and its ids are generated later. ParentObject is the object that
    // opens the model.
    const char* Name;
    QString MergeIds::* Model;
    QString MergeIds::* Target;
    QString MergeIds::* ParentObject;
    // The levels expected after the move: Level for the moved model, SubLevel for Sub. A SubLevel
    // of 0 skips that check, for a move that doesn't touch Sub.
    int Level;
    int SubLevel;
};

class MergeMoveLevels : public MergeDialog, public ::testing::WithParamInterface<MergeLevelCase>
{
};

TEST_P(MergeMoveLevels, SubtreeKeepsItsDistances)
{
    const MergeLevelCase& c = GetParam();
    const MergeIds& ids = World->Ids;
    // The group stays Sales in each case, so a change of level comes from the new parent alone.
    Dialog->cPrepareMoveToParent(ids.*c.Model, ids.Sales, 1, ids.*c.ParentObject, ids.*c.Target);
    ASSERT_TRUE(mergeRun(*Dialog, Dialog->btnYes)) << Dialog->LastErrorText.toStdString();
    // A missing model reads as an empty string and so gives 0, which none of the expected levels
    // is.
    const auto level = [this](const QString& pModel) {
        return World->text(QStringLiteral("SELECT ModelLevel FROM dbModel WHERE ModelID = :M"), {{QStringLiteral("M"), pModel}}).toInt();
    };
    EXPECT_EQ(level(ids.*c.Model), c.Level);
    EXPECT_EQ(World->text(QStringLiteral("SELECT ModelIDParent FROM dbModel WHERE ModelID = :M"), {{QStringLiteral("M"), ids.*c.Model}}),
              ids.*c.Target);
    if (c.SubLevel > 0) {
        EXPECT_EQ(level(ids.Sub), c.SubLevel);
    }
}

// The shifts by the formula: Loose (1) under Detail (2) gets 2 - 1 + 1 = 2 and ends at 3. Detail
// (2) under Loose (1) gets 1 - 2 + 1 = 0, so it stays at 2 and Sub at 3. Sub (3) under Main (1)
// gets 1 - 3 + 1 = -1 and ends at 2. Together they cover a move down, one with no shift and one
// up.
INSTANTIATE_TEST_SUITE_P(Cases, MergeMoveLevels,
                         ::testing::Values(MergeLevelCase{"LooseUnderDetail", &MergeIds::Loose, &MergeIds::Detail, &MergeIds::Owner, 3, 0},
                                           MergeLevelCase{"DetailUnderLoose", &MergeIds::Detail, &MergeIds::Loose, &MergeIds::Task, 2, 3},
                                           MergeLevelCase{"SubUnderMain", &MergeIds::Sub, &MergeIds::Main, &MergeIds::Owner, 2, 2}),
                         [](const auto& pInfo) { return std::string(pInfo.param.Name); });

TEST_F(MergeDialog, MovedModelTakesItsParentObjectAlong)
{
    const MergeIds& ids = World->Ids;
    // Sub opens from Owner, which Detail shows twice: once loose, once with a connector.
    Dialog->cPrepareMoveToParent(ids.Sub, ids.Sales, 1, ids.Owner, ids.Main);
    ASSERT_TRUE(mergeRun(*Dialog, Dialog->btnYes)) << Dialog->LastErrorText.toStdString();
    // Owner wasn't shown in Main before, so the one occurrence found there was added by the move.
    EXPECT_EQ(World->count(QStringLiteral("dbObjectOcc"), QStringLiteral("ObjectID = :O AND ModelID = :M"),
                           {{QStringLiteral("O"), ids.Owner}, {QStringLiteral("M"), ids.Main}}),
              1);
    // The free occurrence in the old parent model is removed, while the one a connector ends at
    // has to stay, or that connector would lose its origin.
    EXPECT_EQ(World->count(QStringLiteral("dbObjectOcc"), QStringLiteral("ObjectOccID = :S"), {{QStringLiteral("S"), ids.OwnerOccDetail}}), 0);
    EXPECT_EQ(World->count(QStringLiteral("dbObjectOcc"), QStringLiteral("ObjectOccID = :S"),
                           {{QStringLiteral("S"), ids.OwnerOccDetailConnected}}),
              1);
    // The new occurrence has the object's type, the type's size and this user in its audit columns.
    EXPECT_EQ(World->text(QStringLiteral("SELECT ObjectOccType FROM dbObjectOcc WHERE ObjectID = :O AND ModelID = :M"),
                          {{QStringLiteral("O"), ids.Owner}, {QStringLiteral("M"), ids.Main}}),
              QStringLiteral("1"));
    EXPECT_EQ(World->text(QStringLiteral("SELECT CreationUser FROM dbObjectOcc WHERE ObjectID = :O AND ModelID = :M"),
                          {{QStringLiteral("O"), ids.Owner}, {QStringLiteral("M"), ids.Main}}),
              QStringLiteral("tester"));
    // Owner has no allocation model here, so there is none for the dialog to report.
    EXPECT_TRUE(Dialog->cAllocModelID.isEmpty());
}

TEST_F(MergeDialog, AllocationModelFollowsUnderTheNewParent)
{
    const MergeIds& ids = World->Ids;
    // Owner's allocation model hangs under Detail, kept in the other group.
    const QString alloc = mergeId("M");
    // Group and parent both differ from those of the move's target, so the checks at the end can
    // tell that each was really changed.
    ASSERT_TRUE(kfgInsertModel(World->query(), alloc, ids.Stock, ids.Detail, QStringLiteral("Asignación"), 21, 2, QString(),
                               QStringLiteral("u"), QStringLiteral("m")));
    ASSERT_EQ(kfgSQLUpdate(World->query(), QStringLiteral("dbObject"), QStringLiteral("ModelIDAlloc = :A"),
                           QStringLiteral("ObjectID = :O"), {{QStringLiteral("A"), alloc}, {QStringLiteral("O"), ids.Owner}}),
              1);
    Dialog->cPrepareMoveToParent(ids.Sub, ids.Sales, 1, ids.Owner, ids.Loose);
    ASSERT_TRUE(mergeRun(*Dialog, Dialog->btnYes)) << Dialog->LastErrorText.toStdString();
    // The dialog reports the id of the allocation model it took along.
    EXPECT_EQ(Dialog->cAllocModelID, alloc);
    const kSqlParams model{{QStringLiteral("M"), alloc}};
    EXPECT_EQ(World->text(QStringLiteral("SELECT ModelIDParent FROM dbModel WHERE ModelID = :M"), model), ids.Loose);
    EXPECT_EQ(World->text(QStringLiteral("SELECT GroupID FROM dbModel WHERE ModelID = :M"), model), ids.Sales);
    // One below Loose, which is at level 1: 1 + 1 = 2. The model had this level under Detail's id
    // too, so the value must come out right but doesn't change.
    EXPECT_EQ(World->text(QStringLiteral("SELECT ModelLevel FROM dbModel WHERE ModelID = :M"), model), QStringLiteral("2"));
}

// Cancel, Esc, refused requests: nothing in the repository changes.
TEST_F(MergeDialog, CancelAndEscapeChangeNothing)
{
    const QString before = World->snapshot();
    Dialog->cPrepareCopyProject(World->Ids.Alpha, World->Ids.Beta);
    EXPECT_FALSE(mergeRun(*Dialog, Dialog->btnNo));
    // The same dialog serves a second run; the new cPrepare call replaces the cancelled copy by a
    // move.
    Dialog->cPrepareMoveToGroup(World->Ids.Main, World->Ids.Stock);
    EXPECT_FALSE(mergeRun(*Dialog, nullptr, Qt::Key_Escape));
    EXPECT_EQ(World->snapshot(), before);
    EXPECT_TRUE(World->Messages.isEmpty());
}

TEST_F(MergeDialog, F2ConfirmsLikeTheButton)
{
    Dialog->cPrepareMoveToGroup(World->Ids.Detail, World->Ids.Stock);
    EXPECT_TRUE(mergeRun(*Dialog, nullptr, Qt::Key_F2)) << Dialog->LastErrorText.toStdString();
    // The check reads Sub although Detail was the model to move, so it also shows that the
    // sub-models followed. Main, the parent of Detail, isn't part of the move.
    EXPECT_EQ(World->text(QStringLiteral("SELECT GroupID FROM dbModel WHERE ModelID = :M"), {{QStringLiteral("M"), World->Ids.Sub}}),
              World->Ids.Stock);
}

// Another user deletes the target project while the copy's dialog waits for the confirmation:
// the copy writes nothing and says so as a copy (the user made no backup to restore), with why.
TEST_F(MergeDialog, ACopyIntoAProjectDeletedMeanwhileSaysTheCopyWasNotMadeAndWhy)
{
    Dialog->cPrepareCopyModel(World->Ids.Detail, World->Ids.Beta);
    // The deletes go from the contents up to the project, so that each condition can still find
    // the groups it depends on. They run after cPrepareCopyModel, so the dialog already holds a
    // target that then vanishes. Zero deleted rows are accepted, as Beta has no objects.
    for (const char* sql : {"DELETE FROM dbObject WHERE GroupID IN (SELECT GroupID FROM dbGroup WHERE DatabaseID = :P)",
                            "DELETE FROM dbModel WHERE GroupID IN (SELECT GroupID FROM dbGroup WHERE DatabaseID = :P)",
                            "DELETE FROM dbGroup WHERE DatabaseID = :P", "DELETE FROM dbDatabase WHERE DatabaseID = :P"})
        ASSERT_GE(kfgQueryExec(World->query(), QLatin1String(sql), {{QStringLiteral("P"), World->Ids.Beta}}), 0) << sql;
    // Taken after the deletes, so the comparison measures the copy alone.
    const QString before = World->snapshot();
    EXPECT_FALSE(mergeRun(*Dialog, Dialog->btnYes));
    EXPECT_EQ(World->snapshot(), before);
    // Compares the entire list, so a second message would fail as well as a changed wording.
    EXPECT_EQ(World->Messages, QStringList{QStringLiteral(" COPIA NO REALIZADA \r\n \r\n Sistema no puede \r\n \r\n copiar los "
                                                          "datos; nada fue cambiado \r\n \r\n El proyecto de destino ya no "
                                                          "existe: otro usuario lo borró mientras tanto.")})
        << World->Messages.join(u'\n').toStdString();
}

struct MergeRefusal
{
    const char* Name;
    // Makes the request for the dialog, and can change the world first, as the case with another
    // user does.
    std::function<void(TfrmMerge&, const MergeIds&)> Prepare;
};

class MergeRefused : public MergeDialog, public ::testing::WithParamInterface<MergeRefusal>
{
};

TEST_P(MergeRefused, ChangesNothingAndSaysSo)
{
    // Taken before Prepare, so it also shows that preparing a request writes nothing.
    const QString before = World->snapshot();
    GetParam().Prepare(*Dialog, World->Ids);
    EXPECT_FALSE(mergeRun(*Dialog, Dialog->btnYes));
    EXPECT_EQ(World->snapshot(), before);
    EXPECT_FALSE(World->Messages.isEmpty());
    // A request refused before the copy has written its file leaves the path empty; if there is a
    // path, its folder must be gone.
    if (!Dialog->LastTemporaryFile.isEmpty()) {
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(Dialog->LastTemporaryFile).path()));
    }
}

// Four reasons to refuse. In the first, Main would go under Sub, which closes a loop: Main >
// Detail > Sub > Main. In the second, the group Buying belongs to Beta while Main belongs to
// Alpha, and a move stays within one project.
INSTANTIATE_TEST_SUITE_P(
    Cases, MergeRefused,
    ::testing::Values(
        MergeRefusal{"UnderItsOwnSubModel",
                     [](TfrmMerge& d, const MergeIds& i) { d.cPrepareMoveToParent(i.Main, i.Sales, 1, i.Task, i.Sub); }},
        MergeRefusal{"GroupOfAnotherProject",
                     [](TfrmMerge& d, const MergeIds& i) { d.cPrepareMoveToGroup(i.Main, i.Buying); }},
        MergeRefusal{"MissingTargetProject",
                     [](TfrmMerge& d, const MergeIds& i) {
                         d.cPrepareCopyGroup(i.Sales, QStringLiteral("D{00000000-0000-0000-0000-000000000000}"));
                     }},
        MergeRefusal{"UserWithoutTheRight",
                     [](TfrmMerge& d, const MergeIds& i) {
                         // Changes the user in the services of the running world; the next test
                         // builds its own and is administrator again.
                         kfgMainServices()->CertifyUser.UserID = QStringLiteral("guest");
                         d.cPrepareCopyModel(i.Main, i.Beta);
                     }}),
    [](const auto& pInfo) { return std::string(pInfo.param.Name); });

// A statement that fails half-way through: the repository is as it was and the user is told.
struct MergeForced
{
    const char* Name;
    // Table and event for forceFailure. They have to match a statement the request really runs, or
    // the trigger stays silent and the request succeeds.
    const char* Table;
    const char* Event;
    std::function<void(TfrmMerge&, const MergeIds&)> Prepare;
};

class MergeForcedFailure : public MergeDialog, public ::testing::WithParamInterface<MergeForced>
{
};

TEST_P(MergeForcedFailure, LeavesTheRepositoryAsItWas)
{
    const MergeForced& c = GetParam();
    // Set before the request is prepared and run; the trigger adds no rows, so the snapshot that
    // follows still shows the seeded data.
    World->forceFailure(QLatin1String(c.Table), QLatin1String(c.Event));
    const QString before = World->snapshot();
    c.Prepare(*Dialog, World->Ids);
    EXPECT_FALSE(mergeRun(*Dialog, Dialog->btnYes));
    EXPECT_EQ(World->snapshot(), before);
    // One box, the dialog's own, for a copy as for a move.
    ASSERT_EQ(World->Messages.size(), 1) << World->Messages.join(u'\n').toStdString();
    const QString said = World->Messages.join(u'\n');
    EXPECT_TRUE(said.contains(QStringLiteral("nada fue cambiado"))) << said.toStdString();
    // After a failed move the dialog must not name an allocation model as moved, since that change
    // was taken back too.
    EXPECT_TRUE(Dialog->cAllocModelID.isEmpty());
    if (!Dialog->LastTemporaryFile.isEmpty()) {
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(Dialog->LastTemporaryFile).path()));
    }
}

// Copies add rows, so an INSERT trigger stops them. The move to a group only changes the GroupID
// of existing models and therefore needs a trigger on UPDATE. The move under a parent fails at the
// occurrence that Owner gets in Main.
INSTANTIATE_TEST_SUITE_P(
    Cases, MergeForcedFailure,
    ::testing::Values(
        MergeForced{"ProjectCopyLastBlock", "dbConnectorOcc", "INSERT",
                    [](TfrmMerge& d, const MergeIds& i) { d.cPrepareCopyProject(i.Alpha, i.Beta); }},
        MergeForced{"ModelCopy", "dbObjectOcc", "INSERT",
                    [](TfrmMerge& d, const MergeIds& i) { d.cPrepareCopyModel(i.Detail, i.Beta); }},
        // The occurrence insert comes after the level, parent and allocation updates.
        MergeForced{"MoveUnderParent", "dbObjectOcc", "INSERT",
                    [](TfrmMerge& d, const MergeIds& i) { d.cPrepareMoveToParent(i.Sub, i.Sales, 1, i.Owner, i.Main); }},
        MergeForced{"MoveToGroup", "dbModel", "UPDATE",
                    [](TfrmMerge& d, const MergeIds& i) { d.cPrepareMoveToGroup(i.Main, i.Stock); }}),
    [](const auto& pInfo) { return std::string(pInfo.param.Name); });

TEST_F(MergeDialog, InvalidRequestOffersOnlyCancel)
{
    // Sets the mode directly to a value the dialog doesn't know, in place of a cPrepare call.
    Dialog->cMergeMode = 7;
    const QString before = World->snapshot();
    // Two presses are needed in one showing, which mergeRun can't do. F2 is tried as well as the
    // button because a shortcut could still confirm while the button is disabled.
    QTimer::singleShot(0, Dialog, [this] {
        EXPECT_FALSE(Dialog->btnYes->isEnabled());
        QApplication::setActiveWindow(Dialog);
        QTest::keyClick(Dialog, Qt::Key_F2);
        QTest::mouseClick(Dialog->btnNo, Qt::LeftButton);
    });
    Dialog->exec();
    EXPECT_FALSE(Dialog->cResult);
    // One message for the whole run: the F2 press must not add another.
    EXPECT_EQ(World->Messages, QStringList{QStringLiteral("Merge option not valid")});
    EXPECT_EQ(World->snapshot(), before);
}

// The main window's option decides whether a copied name-unique object joins the existing one or
// arrives renamed; the window shows the dialog.
TEST_F(MergeDialog, MainWindowOptionRenamesTheCopiedObject)
{
    QString betaRepo;
    ASSERT_TRUE(kfgGetRepositoryID(World->query(), World->Ids.Beta, betaRepo));
    // An object with the same name and type as Alpha's Clerk, which Main shows. Copying Main
    // therefore brings a clash of names into Beta.
    ASSERT_TRUE(kfgInsertObject(World->query(), mergeId("O"), betaRepo, QStringLiteral("Vendedor"), 2, QString(), QString(),
                                QStringLiteral("u"), QStringLiteral("m"), 0));
    TfrmMDI& window = World->window;
    QAction* rename = window.cAction(QStringLiteral("actMergeOptionRename"));
    ASSERT_NE(rename, nullptr);
    // Joining the existing object is the setting a new window starts with, so the test has to
    // switch to renaming. The two actions exclude each other, as the checks after the trigger
    // show.
    EXPECT_TRUE(window.cAction(QStringLiteral("actMergeOptionOccurrence"))->isChecked());
    rename->trigger();
    EXPECT_TRUE(rename->isChecked());
    EXPECT_FALSE(window.cAction(QStringLiteral("actMergeOptionOccurrence"))->isChecked());
    Dialog->cPrepareCopyModel(World->Ids.Main, World->Ids.Beta);
    // FMergeShow opens the dialog itself, so the click is queued here and mergeRun isn't used.
    QTimer::singleShot(0, Dialog, [this] { QTest::mouseClick(Dialog->btnYes, Qt::LeftButton); });
    ASSERT_TRUE(window.FMergeShow()) << Dialog->LastErrorText.toStdString();
    // The rows serve only as text for a failing check, to show which names were found.
    const QString names = World->rows(QStringLiteral("dbObject"), kGroupsOfProject + QStringLiteral(" AND ObjectType = 2"),
                                      {{QStringLiteral("P"), World->Ids.Beta}}, {})
                              .join(u'\n');
    // The Vendedor that was there and the renamed copy make 2; joining the existing object would
    // leave 1.
    EXPECT_EQ(World->count(QStringLiteral("dbObject"), kGroupsOfProject + QStringLiteral(" AND ObjectType = 2"),
                           {{QStringLiteral("P"), World->Ids.Beta}}),
              2)
        << names.toStdString();
}

// The dialog as a person sees it before confirming, written for a look and checked by its colours.
TEST_F(MergeDialog, PictureOfTheFilledDialog)
{
    TfrmMDI& window = World->window;
    window.AppSkin.cSelect(14);
    const kSkinColors colors = window.AppSkin.cDialogSkin();
    Dialog->cApplySkin(colors);
    Dialog->cPrepareCopyGroup(World->Ids.Sales, World->Ids.Beta);
    Dialog->cSourceName = QStringLiteral("Ventas y distribución");
    Dialog->cTargetName = QStringLiteral("Beta – Planificación 2027");
    QImage picture;
    QTimer::singleShot(0, Dialog, [this, &picture] {
        // Grabbed inside the event loop, while the dialog is shown and laid out, and before the
        // cancel that closes it without copying.
        picture = Dialog->grab().toImage();
        QTest::mouseClick(Dialog->btnNo, Qt::LeftButton);
    });
    Dialog->exec();
    ASSERT_FALSE(picture.isNull());
    const QString file = QDir::currentPath() + QStringLiteral("/merge-dialog.png");
    ASSERT_TRUE(picture.save(file));
    // The checks use the file as read back, so they also cover the saving.
    const QImage read = QImageReader(file).read();
    ASSERT_FALSE(read.isNull());
    // The minimum width guards against a picture of a collapsed dialog, on which the colour checks
    // would say little.
    EXPECT_GE(read.width(), 600);
    EXPECT_EQ(Dialog->pnlTop->text(), kfgSpacedTitle(QStringLiteral("Copiar grupo a otro proyecto"), true));
    // The panel puts three spaces before the name as an indent.
    EXPECT_EQ(Dialog->pnlSource_Name->text(), QStringLiteral("   Ventas y distribución"));
    EXPECT_FALSE(Dialog->pnlSource_Progress->isVisible());
    // Frame, title bar and the source name panel in their skin colours.
    const auto at = [&read](QWidget* pWidget) {
        // A point one pixel inside the widget's corner, turned into dialog coordinates because the
        // picture shows the entire dialog. mapTo needs an ancestor of the widget, which frmMerge
        // is, as SetUp stored the dialog there.
        const QPoint p = pWidget->mapTo(frmMerge, QPoint(1, 1)) * read.devicePixelRatio();
        return read.pixelColor(p).rgb();
    };
    EXPECT_EQ(read.pixelColor(1, 1).rgb(), kfgSkinColor(colors, 1).rgb());
    EXPECT_EQ(at(Dialog->pnlTop), kfgSkinColor(colors, 6).rgb());
    EXPECT_EQ(at(Dialog->pnlSource_Name), kfgSkinColor(colors, 4).rgb());
    EXPECT_EQ(at(Dialog->pnlSource_Main), kfgSkinColor(colors, 8).rgb());
}

// The same copy on the MariaDB test server (needs it: fails without it).
TEST(MergeDialogMariaDB, CopiedModelArrivesRowByRow)
{
    std::unique_ptr<MergeWorld> world;
    try {
        // A server that can't be reached makes the constructor throw; the catch turns that into a
        // failure that carries the reason.
        world = std::make_unique<MergeWorld>(MergeDb::MariaDB);
    } catch (const std::exception& error) {
        FAIL() << error.what();
    }
    auto* dialog = new TfrmMerge(&world->window);
    // This test has no fixture, so it must set the global itself for the world to delete the
    // dialog.
    frmMerge = dialog;
    dialog->cPrepareCopyModel(world->Ids.Detail, world->Ids.Beta);
    ASSERT_TRUE(mergeRun(*dialog, dialog->btnYes)) << dialog->LastErrorText.toStdString()
                                                   << world->Messages.join(u'\n').toStdString();
    const kSqlParams beta{{QStringLiteral("P"), world->Ids.Beta}};
    const kSqlParams alpha{{QStringLiteral("P"), world->Ids.Alpha}};
    // Detail was copied, yet Main and Sub are expected too: the copy takes the ancestors and the
    // sub-models. Only Loose, named Suelto, stays behind.
    EXPECT_EQ(world->rows(QStringLiteral("dbModel"), kGroupsOfProject + QStringLiteral(" AND Name <> 'Otro'"), beta, kMergeIdColumns),
              world->rows(QStringLiteral("dbModel"), kGroupsOfProject + QStringLiteral(" AND Name <> 'Suelto'"), alpha, kMergeIdColumns));
    EXPECT_EQ(world->rows(QStringLiteral("dbObjectOcc"), kObjectsOfProject, beta, kMergeIdColumns),
              world->rows(QStringLiteral("dbObjectOcc"), kObjectsOfProject, alpha, kMergeIdColumns));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(dialog->LastTemporaryFile).path()));

    // A forced failure on this server too leaves everything as it was.
    world->forceFailure(QStringLiteral("dbConnectorOcc"), QStringLiteral("INSERT"));
    // This state includes the models just copied into Beta, so the failed project copy must leave
    // those alone as well.
    const QString before = world->snapshot();
    dialog->cPrepareCopyProject(world->Ids.Alpha, world->Ids.Beta);
    EXPECT_FALSE(mergeRun(*dialog, dialog->btnYes));
    EXPECT_EQ(world->snapshot(), before);
}

// The explorer names the target group's project, whose lock the move takes; where it named
// another one (its tree behind the repository), the move runs under the group's own project and
// is the same move. On a server the lock is a real one.
TEST(MergeDialogBothEngines, AMoveWhoseExplorerNamedAnotherProjectMovesUnderTheGroupsOwn)
{
    for (const MergeDb engine : {MergeDb::SQLite, MergeDb::MariaDB}) {
        // Adds the engine to each failure message inside the loop, as the checks are the same for
        // both.
        SCOPED_TRACE(engine == MergeDb::SQLite ? "SQLite" : "MariaDB");
        std::unique_ptr<MergeWorld> world;
        try {
            // Each round has its own world. The old one, with its dialog, is destroyed at the end
            // of the round, before the next is built.
            world = std::make_unique<MergeWorld>(engine);
        } catch (const std::exception& error) {
            FAIL() << error.what();
        }
        auto* dialog = new TfrmMerge(&world->window);
        frmMerge = dialog;
        const QString groupOf = QStringLiteral("SELECT GroupID FROM dbModel WHERE ModelID = :M");
        // The first round names the right project, Alpha, and moves to Stock; the second names
        // Beta and moves back to Sales. As the target alternates, the second move has real work to
        // do and can't pass on the result of the first.
        for (const QString& named : {world->Ids.Alpha, world->Ids.Beta}) {
            const QString target = named == world->Ids.Alpha ? world->Ids.Stock : world->Ids.Sales;
            dialog->cPrepareMoveToGroup(world->Ids.Main, target, named);
            ASSERT_TRUE(mergeRun(*dialog, dialog->btnYes)) << dialog->LastErrorText.toStdString()
                                                           << world->Messages.join(u'\n').toStdString();
            for (const QString& model : {world->Ids.Main, world->Ids.Detail, world->Ids.Sub})
                EXPECT_EQ(world->text(groupOf, {{QStringLiteral("M"), model}}), target);
        }
        // The wrongly named project is passed over in silence: the user sees no message for it.
        EXPECT_TRUE(world->Messages.isEmpty()) << world->Messages.join(u'\n').toStdString();
    }
}

}  // namespace
