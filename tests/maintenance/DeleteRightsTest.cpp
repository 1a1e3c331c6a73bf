// Deleting a project, a group or a model as a user who may change only his own project, started
// as he starts it: a click on the project, a right click on the node and a click on the popup's
// delete button, on SQLite and on MariaDB. The other project's definitions are never deleted or
// moved for him: one that its own deletion would only leave without occurrences stays, one that
// would have to move or go with a deleted object refuses the whole run. The administrator's runs
// on the same content show what the rule holds back.
#include "app/ModelOpenWorld.h"

#include "support/RepositoryDump.h"

#include <QToolButton>

namespace {

using modelopentest::Backend;
using modelopentest::Client;
using modelopentest::QueuedAnswers;
using modelopentest::World;

const QString kPassword = QStringLiteral("Clave-Lucia-1");

// Every table a deletion writes, dbModel aside: closing the open model writes its view settings.
const QStringList kContentTables = QStringLiteral("dbDatabase dbGroup dbObject dbObjectOcc dbConnector"
                                                  " dbConnectorOcc dbUserDatabase dbProject")
                                       .split(u' ');
const QString kModelRows = QStringLiteral("SELECT ModelID, GroupID, ModelIDParent, Name, CreationGUID FROM dbModel"
                                          " ORDER BY ModelID");

// Alfa (DA): objects repository GAR, group GA1 with model MA1, group GA2 with model MA3; OA1 of
// GA1 drawn on MA1 only.
// Beta (DB): objects repository GBR, group GB1 with model MB1; OB1 drawn on Alfa's MA1 only, OB2
// on MA1 and on MB1; CB1 from OB1 to OB2, drawn on MA1 only.
// Extras: "move" OA2 of GA1 drawn on MA1 and on Beta's MB1 (a deletion of GA1 must move it to
// Beta); "end" CB2 of Beta from OA1 to OB2, drawn nowhere (it cannot outlive OA1); "case" OA3 of
// GA1 drawn on MA1 and, under its id in lower case, on GA2's MA3, with CA3 from OA3 to OA1 drawn
// on MA1 (a server matches the lower-case id to OA3, SQLite to nothing).
// User "lucia" may delete projects, groups and models, and has a view of Alfa only.
void writeContent(World& pWorld, const QStringList& pExtras)
{
    Client& c = pWorld.first();
    c.activate();
    AdoQuery* q = &c.services().qryMain;
    const QString u = QStringLiteral("tester"), pc = QStringLiteral("box");
    const auto project = [&](const char* pId, const char* pName) {
        ASSERT_TRUE(kfgInsertDatabase(q, QLatin1String(pId), QLatin1String(pName), QString(), u, pc));
    };
    const auto group = [&](const char* pId, const char* pProject, const char* pName) {
        ASSERT_TRUE(kfgInsertGroup(q, QLatin1String(pId), QLatin1String(pName), QLatin1String(pProject), QString(), u, pc));
    };
    const auto model = [&](const char* pId, const char* pGroup, const char* pName) {
        ASSERT_TRUE(kfgInsertModel(q, QLatin1String(pId), QLatin1String(pGroup), QString(), QLatin1String(pName), 150, 1,
                                   QString(), u, pc));
    };
    const auto object = [&](const char* pId, const char* pGroup, const char* pName) {
        ASSERT_TRUE(kfgInsertObject(q, QLatin1String(pId), QLatin1String(pGroup), QString::fromUtf8(pName), 190, QString(),
                                    QString(), u, pc, 2));
    };
    int z = 0;
    const auto occurrence = [&](const char* pId, const char* pObject, const char* pModel) {
        ++z;
        ASSERT_TRUE(kfgInsertObjOcc(q, QLatin1String(pId), 190, QLatin1String(pObject), QLatin1String(pModel), 40 + 200 * z,
                                    80, 160, 80, 0, -1, -1, -1, u, pc, z, 0));
    };
    const auto connector = [&](const char* pId, const char* pGroup, const char* pFrom, const char* pTo) {
        ASSERT_TRUE(kfgInsertConnector(q, QLatin1String(pId), QLatin1String(pGroup), QString(), pWorld.arrowType(),
                                       QLatin1String(pFrom), QLatin1String(pTo), u, pc));
    };
    project("DA", "Alfa");
    group("GAR", "DA", "VIMO_Objects_Repository");
    group("GA1", "DA", "Pedidos");
    group("GA2", "DA", "Facturas");
    model("MA1", "GA1", "Alta");
    model("MA3", "GA2", "Cobro");
    project("DB", "Beta");
    group("GBR", "DB", "VIMO_Objects_Repository");
    group("GB1", "DB", "Compras");
    model("MB1", "GB1", "Compra");
    object("OA1", "GA1", "Pedido");
    object("OB1", "GB1", "Proveedor");
    object("OB2", "GB1", "Almacén");
    occurrence("SA1", "OA1", "MA1");
    occurrence("SB1", "OB1", "MA1");
    occurrence("SB2", "OB2", "MA1");
    occurrence("SB3", "OB2", "MB1");
    connector("CB1", "GB1", "OB1", "OB2");
    ASSERT_TRUE(kfgInsertCxnOcc(q, QStringLiteral("XB1"), QStringLiteral("CB1"), QStringLiteral("MA1"),
                                QStringLiteral("SB1"), QStringLiteral("SB2"), 50, eDockRightMiddle, eDockLeftMiddle));
    if (pExtras.contains(QStringLiteral("move"))) {
        object("OA2", "GA1", "Factura");
        occurrence("SA2", "OA2", "MA1");
        occurrence("SA3", "OA2", "MB1");
    }
    if (pExtras.contains(QStringLiteral("end")))
        connector("CB2", "GB1", "OA1", "OB2");
    if (pExtras.contains(QStringLiteral("case"))) {
        object("OA3", "GA1", "Cliente");
        occurrence("SA4", "OA3", "MA1");
        occurrence("SA5", "oa3", "MA3");
        connector("CA3", "GA1", "OA3", "OA1");
        ASSERT_TRUE(kfgInsertCxnOcc(q, QStringLiteral("XA3"), QStringLiteral("CA3"), QStringLiteral("MA1"),
                                    QStringLiteral("SA4"), QStringLiteral("SA1"), 50, eDockRightMiddle, eDockLeftMiddle));
    }

    // The user, his profile and his view of Alfa, as the user administration stores them.
    QStringList columns{QStringLiteral("UserProfile"), QStringLiteral("Description")};
    QStringList values{QStringLiteral("'Borrador'"), QStringLiteral("'Borra en su proyecto'")};
    for (int right = 1; right <= 45; ++right) {
        columns << QStringLiteral("Right%1").arg(right, 2, 10, QLatin1Char('0'));
        values << (right == 4 || right == 7 || right == 10 || right == 41 ? QStringLiteral("1") : QStringLiteral("0"));
    }
    pWorld.exec(QStringLiteral("INSERT INTO dbUserProfile (%1) VALUES (%2)").arg(columns.join(u','), values.join(u',')));
    static const QString hash = kClassCertifyUser::cHashPassword(kPassword);
    ASSERT_EQ(kfgQueryExec(q,
                           QStringLiteral("INSERT INTO dbUser (UserID, UserPassword, FullName, Email) VALUES"
                                          " ('lucia', :Hash, 'Lucía', 'Borrador')"),
                           {{QStringLiteral("Hash"), hash}}),
              1);
    const QString day = QStringLiteral("yyyy-MM-dd hh:mm:ss");
    pWorld.exec(QStringLiteral("INSERT INTO dbUserDatabase (RightID, UserID, UserProfile, DatabaseID, DateSince, DateUntil)"
                               " VALUES (91, 'lucia', 'Borrador', 'DA', '%1', '%2')")
                    .arg(QDateTime::currentDateTime().addDays(-1).toString(day),
                         QDateTime::currentDateTime().addDays(9).toString(day)));
}

// Logs the user in as the login dialog does and builds the explorer he sees.
bool logIn(Client& pClient, const QString& pUser)
{
    pClient.activate();
    TfrmMDI& w = *pClient.Window;
    kClassMainServices& s = w.Services;
    if (pUser != kAdministratorID) {
        if (!s.CertifyUser.cValidateUser(pUser, kPassword))
            return false;
        s.CurrentUserID = pUser;
    }
    if (!w.FExplorerBuild())
        return false;
    w.FUpdateActions();
    return true;
}

// A right click on the node's text, after a pause, as a person gives it.
bool rightClick(Client& pClient, const QString& pId)
{
    QTreeWidget* tree = pClient.Window->treProcessExplorer;
    QTreeWidgetItem* item = pClient.node(pId);
    if (!item)
        return false;
    for (QTreeWidgetItem* up = item->parent(); up; up = up->parent())
        up->setExpanded(true);
    tree->scrollToItem(item);
    const QRect row = tree->visualItemRect(item);
    pClient.Window->LastTreeClickTime = QDateTime();
    QTest::mouseClick(tree->viewport(), Qt::RightButton, Qt::NoModifier, QPoint(row.left() + 6, row.center().y()));
    return true;
}

QString column(World& pWorld, const QString& pSql)
{
    QStringList ids;
    for (const QString& row : pWorld.table(pSql))
        ids << row;
    return ids.join(u' ');
}

class DeletionRights : public ::testing::TestWithParam<Backend>
{
};

TEST_P(DeletionRights, AnotherProjectsDefinitionsAreNeverDeletedOrMovedWithoutTheRightToChangeIt)
{
    struct Case
    {
        const char* Name;
        const char* User;
        QStringList Extras;
        const char* Node;    // the node right-clicked
        const char* Button;  // the popup's button clicked
        int Confirmations;
        // Null when the run is refused: then nothing changes and the box names Beta. Objects as
        // "id|group".
        const char* Objects;
        const char* Connectors;
        const char* Occurrences;
        const char* Reason;  // a line of the refusal
        const char* ConnectorOccurrences = "";
    };
    const Case cases[] = {
        // Beta's OB1 and CB1 were drawn only on the deleted model: he may not change Beta, so they
        // stay without those occurrences; the administrator's run takes them (its own rule).
        {"group, his run", "lucia", {}, "GA1", "btnGroupDelete", 2, "OB1|GB1 OB2|GB1", "CB1", "SB3", nullptr},
        {"group, administrator", "mvimo", {}, "GA1", "btnGroupDelete", 2, "OB2|GB1", "", "SB3", nullptr},
        {"model, his run", "lucia", {}, "MA1", "btnModelOneDelete", 1, "OB1|GB1 OB2|GB1", "CB1", "SB3", nullptr},
        {"model, administrator", "mvimo", {}, "MA1", "btnModelOneDelete", 1, "OB2|GB1", "", "SB3", nullptr},
        // The project mode keeps every other project's object; CB1's only occurrence goes.
        {"project, his run", "lucia", {}, "DA", "btnProjectDelete", 3, "OB1|GB1 OB2|GB1", "CB1", "SB3", nullptr},
        {"project, administrator", "mvimo", {}, "DA", "btnProjectDelete", 3, "OB1|GB1 OB2|GB1", "", "SB3", nullptr},
        // OA2 stays drawn on Beta's model: it would have to move into Beta's objects repository.
        {"move, his run", "lucia", {"move"}, "GA1", "btnGroupDelete", 2, nullptr, nullptr, nullptr,
         "VIMO_Objects_Repository"},
        {"move, administrator", "mvimo", {"move"}, "GA1", "btnGroupDelete", 2, "OA2|GBR OB2|GB1", "", "SA3 SB3", nullptr},
        {"move from the project, his run", "lucia", {"move"}, "DA", "btnProjectDelete", 3, nullptr, nullptr, nullptr,
         "VIMO_Objects_Repository"},
        // Beta's CB2 starts at OA1, which goes: it would have to go too.
        {"relationship end, his run", "lucia", {"end"}, "MA1", "btnModelOneDelete", 1, nullptr, nullptr, nullptr,
         "relaciones con objetos del borrado"},
        {"relationship end, administrator", "mvimo", {"end"}, "MA1", "btnModelOneDelete", 1, "OB2|GB1", "", "SB3", nullptr},
        // What MA1 still shows of OA3 stays, definition and relationship, whoever deletes GA2.
        {"other case, his run", "lucia", {"case"}, "GA2", "btnGroupDelete", 2, "OA1|GA1 OA3|GA1 OB1|GB1 OB2|GB1", "CA3 CB1",
         "SA1 SA4 SB1 SB2 SB3", nullptr, "XA3 XB1"},
        {"other case, administrator", "mvimo", {"case"}, "GA2", "btnGroupDelete", 2, "OA1|GA1 OA3|GA1 OB1|GB1 OB2|GB1",
         "CA3 CB1", "SA1 SA4 SB1 SB2 SB3", nullptr, "XA3 XB1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        QueuedAnswers answers;
        answers.Default = true;
        World world(GetParam());
        world.ProjectNode = QStringLiteral("DA");
        world.Content = [&c](World& pWorld) { writeContent(pWorld, c.Extras); };
        const QString problem = world.create(QStringLiteral("lucia"), QStringLiteral("pc-lucia"));
        ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
        Client& client = world.first();
        ASSERT_TRUE(logIn(client, QLatin1String(c.User)));
        // He sees his project only; the administrator both.
        EXPECT_EQ(client.Window->treProcessExplorer->topLevelItemCount(), QLatin1String(c.User) == kAdministratorID ? 2 : 1);

        // The project's row loads its groups and models; the right click offers the node's commands.
        ASSERT_TRUE(client.click(QStringLiteral("DA")));
        ASSERT_TRUE(rightClick(client, QLatin1String(c.Node)));
        // A model's node opens the model; the deletion saves and closes it first.
        const QSqlDatabase& database = client.services().pConnection->database();
        const QString before = vimotest::dumpRepository(database, kContentTables);
        const QStringList modelsBefore = world.table(kModelRows);
        auto* button = client.Window->findChild<QToolButton*>(QLatin1String(c.Button));
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisible());
        ASSERT_TRUE(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(answers.Questions.size(), c.Confirmations);

        if (!c.Objects) {
            EXPECT_TRUE(vimotest::dumpRepository(database, kContentTables) == before) << "the repository changed";
            EXPECT_EQ(world.table(kModelRows), modelsBefore);
            EXPECT_EQ(world.Messages.size(), 1);
            const QString box = world.Messages.value(0);
            EXPECT_TRUE(box.startsWith(QStringLiteral(" PROYECTO SIN PERMISO \r\n \r\n El proyecto Beta \r\n")))
                << box.toStdString();
            EXPECT_TRUE(box.contains(QLatin1String(c.Reason))) << box.toStdString();
            EXPECT_TRUE(box.contains(QStringLiteral("y usted no puede modificar ese proyecto \r\n \r\n Nada fue borrado ")))
                << box.toStdString();
            EXPECT_NE(client.node(QLatin1String(c.Node)), nullptr);
            continue;
        }
        EXPECT_TRUE(world.Messages.isEmpty()) << world.Messages.join(u'|').toStdString();
        EXPECT_EQ(client.node(QLatin1String(c.Node)), nullptr);
        // What stays of Beta stays where it was; a moved definition lands in Beta's repository.
        EXPECT_EQ(column(world, QStringLiteral("SELECT ObjectID, GroupID FROM dbObject ORDER BY ObjectID")),
                  QLatin1String(c.Objects));
        EXPECT_EQ(column(world, QStringLiteral("SELECT ConnectorID FROM dbConnector ORDER BY ConnectorID")),
                  QLatin1String(c.Connectors));
        EXPECT_EQ(column(world, QStringLiteral("SELECT ObjectOccID FROM dbObjectOcc ORDER BY ObjectOccID")),
                  QLatin1String(c.Occurrences));
        EXPECT_EQ(column(world, QStringLiteral("SELECT ConnectorOccID FROM dbConnectorOcc ORDER BY ConnectorOccID")),
                  QLatin1String(c.ConnectorOccurrences));
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, DeletionRights, ::testing::Values(Backend::SQLite, Backend::MariaDB),
                         [](const auto& pInfo) { return std::string(modelopentest::backendName(pInfo.param)); });

}  // namespace
