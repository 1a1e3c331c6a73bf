/*
 * Runs the backup and defragment commands of the main window as users with different rights, and
 * checks whether the command is enabled, what its dialog shows and what it leaves behind. Both
 * tests build an explorer with two projects, write a user's rights straight into the window's
 * services and then start the command. The dialogs are modal, so the code that reads and closes
 * them is set up before the click or trigger and runs while that call waits. The backup test keeps
 * one world for its cases; the defragment test builds one per case.
 */
#include "MaintenanceWorld.h"

#include "app/ExplorerWorld.h"
#include "maintenance/FormDefrag.h"
#include "maintenance/FormExportBackup.h"
#include "util/kfgSettings.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using mainttest::Recorders;

namespace {

// A main window whose explorer holds "Ventas" (its repository group and a model that uses an
// object of "Compras") and "Compras".
struct CommandWorld : explorertest::World
{
    CommandWorld()
    {
        project = addProject(QStringLiteral("D-VENTAS"), QStringLiteral("Ventas"));
        addGroup(project, QStringLiteral("G-VENTAS-R"), QStringLiteral("VIMO_Objects_Repository"));
        QTreeWidgetItem* group = addGroup(project, QStringLiteral("G-VENTAS"), QStringLiteral("Pedidos"));
        addModel(group, QStringLiteral("M-VENTAS"), QStringLiteral("Alta"), 150);
        QTreeWidgetItem* other = addProject(QStringLiteral("D-COMPRAS"), QStringLiteral("Compras"));
        addGroup(other, QStringLiteral("G-COMPRAS-R"), QStringLiteral("VIMO_Objects_Repository"));
        addGroup(other, QStringLiteral("G-COMPRAS"), QStringLiteral("Proveedores"));
        // The object belongs to a group of Compras while its occurrence lies on a model of Ventas.
        // This is the borrowed definition that a defragmentation of Ventas finds and, if the
        // user's rights allow it, moves to G-VENTAS-R.
        AdoQuery* query = &window.Services.qryAux1;
        if (!kfgInsertObject(query, QStringLiteral("O-LENT"), QStringLiteral("G-COMPRAS"), QStringLiteral("Proveedor"), 190,
                             QString(), QString(), QStringLiteral("tester"), QStringLiteral("box"), 0)
            || !kfgInsertObjOcc(query, QStringLiteral("S-LENT"), 1, QStringLiteral("O-LENT"), QStringLiteral("M-VENTAS"), 10,
                                10, 100, 60, 0, 0, 0, 0, QStringLiteral("tester"), QStringLiteral("box"), 0, 0))
            throw std::runtime_error("borrowed object");
        window.LoadedProjects << QStringLiteral("D-VENTAS") << QStringLiteral("D-COMPRAS");
        folder = mainttest::scratchFolder();
        // The backup dialog writes into the folder remembered under this key, so the test can
        // count its files there.
        kfgSetLastPath(QStringLiteral("Project.Backup"), folder);
        window.show();
    }
    // The remembered path is not part of the window, so it is emptied here; otherwise it would
    // still name this world's folder after the test.
    ~CommandWorld() { kfgSetLastPath(QStringLiteral("Project.Backup"), QString()); }

    // Sets the user without any login dialog. It can be called again on the same world: rights and
    // views of the previous user are cleared first, so nothing carries over from one case to the
    // next.
    void login(const QString& pUser, const QList<bool kClassProfileRights::*>& pRights, const QStringList& pViews)
    {
        kClassMainServices& s = window.Services;
        s.CurrentUserID = pUser;
        s.CertifyUser.UserID = pUser;
        s.CertifyUser.IsLogged = true;
        s.CertifyUser.ProfileRights.cClearRights();
        for (bool kClassProfileRights::*right : pRights)
            s.CertifyUser.ProfileRights.*right = true;
        s.CertifyUser.UserRights.clear();
        for (const QString& id : pViews) {
            kClassUserRights view;
            view.UserID = pUser;
            view.DatabaseID = id;
            view.IsLoaded = true;
            view.IsDatabaseView = true;
            s.CertifyUser.UserRights.push_back(view);
        }
        // The count is kept apart from the list, so it has to be set again whenever the views
        // change.
        s.CertifyUser.QuantViews = int(s.CertifyUser.UserRights.size());
        // The project node is the explorer's current one, as after the user's click on it.
        selectOnly(QStringLiteral("D-VENTAS"));
        // The node's rights are worked out after the selection and before the actions are
        // refreshed, so that the enabled states the tests read belong to this user on this
        // project.
        window.FNodeRightsUpdate();
        window.FUpdateActions();
    }
    // Tells whether the borrowed object was moved: it starts in G-COMPRAS, and a defragmentation
    // that takes it in leaves it in G-VENTAS-R.
    QString groupOfLent()
    {
        return kfgSelectString(&window.Services.qryAux1, QStringLiteral("GroupID"), QStringLiteral("dbObject"),
                               QStringLiteral("ObjectID=:ObjectID"), {{QStringLiteral("ObjectID"), QStringLiteral("O-LENT")}});
    }
    // The ribbon button of the backup command, on its shown tab.
    QToolButton* backupButton()
    {
        auto* button = window.findChild<QToolButton*>(QStringLiteral("btnBackupCreate"));
        if (!button)
            return nullptr;
        // A button on a tab that is not shown is not visible and cannot be clicked as a user
        // would. The tabs are tried in turn until it appears; if none of the ten shows it, the
        // hidden button is returned and the caller's visibility check fails.
        for (int tab = 0; tab < 10 && !button->isVisible(); ++tab) {
            window.FSelectMenuTab(tab);
            QApplication::processEvents();
        }
        return button;
    }

    Recorders recorders;
    QTreeWidgetItem* project = nullptr;
    QString folder;
};

}  // namespace

TEST(MaintenanceCommands, BackupFromTheRibbonForUsersWithAndWithoutTheRight)
{
    CommandWorld w;
    struct Case
    {
        const char* name;
        QString user;
        QList<bool kClassProfileRights::*> rights;
        QStringList listed;  // empty: the command is off
    };
    // Right 28 turns the command on. Right 40 widens the list from the user's views to both
    // projects, but does not enable the command alone, as the last case shows. The administrator
    // needs neither flag.
    const Case cases[] = {
        {"administrator", QStringLiteral("mvimo"), {}, {QStringLiteral("D-COMPRAS"), QStringLiteral("D-VENTAS")}},
        {"right 28 and right 40", QStringLiteral("ana"), {&kClassProfileRights::Right28, &kClassProfileRights::Right40},
         {QStringLiteral("D-COMPRAS"), QStringLiteral("D-VENTAS")}},
        {"right 28 with his views", QStringLiteral("ana"), {&kClassProfileRights::Right28}, {QStringLiteral("D-VENTAS")}},
        {"without right 28", QStringLiteral("bob"), {&kClassProfileRights::Right40}, {}},
    };
    // login() fills the rights in memory only; this row gives ana the same view in the database.
    // Its period runs from yesterday to nine days ahead, so the present moment falls inside it.
    kfgQueryExec(&w.window.Services.qryAux1,
                 QStringLiteral("INSERT INTO dbUserDatabase (RightID, UserID, UserProfile, DatabaseID, DateSince, DateUntil)"
                                " VALUES (77, 'ana', 'Guest', 'D-VENTAS', :Since, :Until)"),
                 {{QStringLiteral("Since"), QDateTime::currentDateTime().addDays(-1).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))},
                  {QStringLiteral("Until"), QDateTime::currentDateTime().addDays(9).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w.login(c.user, c.rights, {QStringLiteral("D-VENTAS")});
        w.recorders.boxes.shown.clear();
        QToolButton* button = w.backupButton();
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisible());
        EXPECT_EQ(button->isEnabled(), !c.listed.isEmpty());
        QStringList listed;
        QString selected;
        bool opened = false;
        mainttest::onModal<TfrmExportBackup>(&w.window, [&](TfrmExportBackup* d) {
            opened = true;
            for (int i = 0; i < d->treDatabase->topLevelItemCount(); ++i)
                listed << kfgTreeNodeID(d->treDatabase->topLevelItem(i));
            // Read before any key is pressed: the dialog must open with the explorer's current
            // project already chosen.
            selected = d->FDatabaseID;
            QTest::keyClick(d->treDatabase, Qt::Key_F2);
            QTest::keyClick(d->treDatabase, Qt::Key_Escape);
        });
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::qWait(20);
        EXPECT_EQ(opened, !c.listed.isEmpty());
        if (c.listed.isEmpty())
            continue;
        EXPECT_EQ(listed, c.listed);
        EXPECT_EQ(selected, QStringLiteral("D-VENTAS"));
        EXPECT_EQ(w.recorders.boxes.shown, QStringList{QStringLiteral("info: Backup del proyecto creado con éxito\r\n\r\nVentas")});
        EXPECT_EQ(w.window.staPanels[4]->text(), QStringLiteral("  Crear backup de proyecto"));
    }
    EXPECT_EQ(w.window.frmExportBackup->lblFormTitle->text(),
              QStringLiteral("   B A C K U P   D E   P R O Y E C T O   /   C R E A R"));
    // The cases share one folder, and three of the four may make a backup, so three files also
    // show that no run overwrote an earlier one.
    EXPECT_EQ(QDir(w.folder).entryList(QDir::Files).size(), 3);
}

TEST(MaintenanceCommands, DefragmentForUsersWithAndWithoutTheRight)
{
    struct Case
    {
        const char* name;
        QString user;
        QList<bool kClassProfileRights::*> rights;
        QStringList views;
        bool enabled;
        QString lentEndsIn;
        const char* shownTotal;
    };
    // The command needs both right 22 and a view of the project; the last two cases each lack one
    // of them.
    const Case cases[] = {
        {"administrator", QStringLiteral("mvimo"), {}, {}, true, QStringLiteral("G-VENTAS-R"), "1"},
        {"right 22 and views of both projects", QStringLiteral("ana"), {&kClassProfileRights::Right22},
         {QStringLiteral("D-VENTAS"), QStringLiteral("D-COMPRAS")}, true, QStringLiteral("G-VENTAS-R"), "1"},
        // He may defragment his project but not take the other project's object: found twice
        // (steps 2 and 7), moved never.
        {"right 22 and a view of his project", QStringLiteral("ana"), {&kClassProfileRights::Right22},
         {QStringLiteral("D-VENTAS")}, true, QStringLiteral("G-COMPRAS"), "2"},
        {"without right 22", QStringLiteral("bob"), {&kClassProfileRights::Right28}, {QStringLiteral("D-VENTAS")}, false,
         QStringLiteral("G-COMPRAS"), ""},
        {"without a view of the project", QStringLiteral("bob"), {&kClassProfileRights::Right22}, {}, false,
         QStringLiteral("G-COMPRAS"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A run can move the borrowed object for good, so every case starts from a new world with
        // the object back in Compras.
        CommandWorld w;
        w.login(c.user, c.rights, c.views);
        QAction* defrag = w.window.cAction(QStringLiteral("actProjectDefrag"));
        ASSERT_NE(defrag, nullptr);
        EXPECT_EQ(defrag->isEnabled(), c.enabled);
        bool opened = false;
        QString shownTotal;
        auto* timer = new QTimer(&w.window);
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, timer, [&, timer] {
            // The cast gives null while no dialog, or another one, is modal. The timer then tries
            // again 5 ms later, and it also waits for RunDone because the total is final only once
            // the run has ended.
            auto* d = qobject_cast<TfrmDefrag*>(QApplication::activeModalWidget());
            if (!d || !d->RunDone)
                return;
            // Stopped before the dialog is touched, so that no further tick enters this code while
            // events are processed below.
            timer->stop();
            opened = true;
            EXPECT_TRUE(mainttest::activate(d));
            shownTotal = d->pnlQuant_Total->text();
            QTest::keyClick(d, Qt::Key_F2);
        });
        timer->start();
        // The command has no button of its own: the explorer's pop-up offers its action.
        defrag->trigger();
        QTest::qWait(20);
        // Where the command is disabled, trigger() does nothing and the timer is still running. It
        // must stop here, since its code refers to local variables of this pass of the loop.
        timer->stop();
        EXPECT_EQ(opened, c.enabled);
        EXPECT_EQ(w.groupOfLent(), c.lentEndsIn);
        if (!c.enabled)
            continue;
        EXPECT_EQ(shownTotal, QString::fromUtf8(c.shownTotal));
        EXPECT_EQ(w.window.staPanels[4]->text(), QStringLiteral("  Proyecto desfragmentado: Ventas"));
        EXPECT_EQ(w.window.ExplorerServices.ProcessExplorer.CurrentNode, w.project);
        EXPECT_EQ(w.window.frmDefrag->pnlTop->text(), QStringLiteral(" D E S F R A G M E N T A R   P R O Y E C T O"));
    }
}
