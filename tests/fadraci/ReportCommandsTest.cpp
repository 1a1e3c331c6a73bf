// The main window's FAD and RACI commands hand the explorer's selection to their dialogs.

#include "app/ExplorerWorld.h"
#include "fadraci/FormReportFADs.h"
#include "fadraci/FormReportRACI.h"
#include "fadraci/ReportWorld.h"
#include "support/ModalSupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

namespace {

// An explorer with one project, one group and one model, whose messages are recorded instead of
// shown. The recorder is a member, so it already exists when the constructor body registers it.
struct CommandsWorld : explorertest::World
{
    CommandsWorld()
    {
        kfgRegisterSystemWindows(&messages, nullptr);
        QTreeWidgetItem* project = addProject(QStringLiteral("DP"), QStringLiteral("Ventas"));
        QTreeWidgetItem* group = addGroup(project, QStringLiteral("GN"), QStringLiteral("Grupo Norte"));
        addModel(group, QStringLiteral("MA"), QStringLiteral("Alta"), 150);
    }
    // The registration holds a pointer to a member, so it is withdrawn before that member is
    // destroyed.
    ~CommandsWorld() { kfgRegisterSystemWindows(nullptr, nullptr); }
    reporttest::RecordedMessages messages;
};

// The defaults describe a dialog that did not appear, so a watch that does not fire leaves shown
// at false.
struct CommandSeen
{
    bool shown = false;
    QString source;
    bool modelList = false;
};

// Registers a watch before the command runs. pSeen is filled by reference while the dialog is
// open, so it must outlive the command; the widgets are read before Esc closes the dialog.
template <typename Dialog>
void commandWatch(QObject* pOwner, CommandSeen& pSeen)
{
    vimotest::onModal<Dialog>(pOwner, [&pSeen](Dialog* pShown) {
        vimotest::activate(pShown);
        pSeen.shown = true;
        pSeen.source = pShown->lblSource->text();
        pSeen.modelList = pShown->rdbModelList->isChecked();
        QTest::keyClick(pShown, Qt::Key_Escape);
    });
}

}  // namespace

TEST(ReportCommands, TheMainWindowOpensBothReportsOnTheExplorersSelection)
{
    CommandsWorld world;
    world.window.LoadedProjects << QStringLiteral("DP");
    // The local file's administrator holds every right; the commands are reached through their
    // ribbon buttons, as he would.
    world.window.Services.CurrentUserID = QStringLiteral("mvimo");
    world.window.Services.CertifyUser.UserID = QStringLiteral("mvimo");
    world.window.Services.CertifyUser.IsLogged = true;
    world.window.resize(1400, 900);
    world.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&world.window));
    // The report buttons must be on the chosen tab, as trigger checks that they are visible before
    // it clicks them.
    world.window.FSelectMenuTab(4);
    // The button name comes from the action name: "actReportFad" loses "act" and becomes
    // "btnReportFad". A failing ASSERT leaves just this lambda, and the check of shown after the
    // call then fails too.
    const auto trigger = [&](const char* pAction) {
        world.window.FUpdateActions();
        const QString name = QLatin1String(pAction);
        ASSERT_TRUE(world.window.cAction(name)->isEnabled()) << pAction;
        auto* button = world.window.findChild<QToolButton*>(QStringLiteral("btn") + name.mid(3));
        ASSERT_NE(button, nullptr) << pAction;
        ASSERT_TRUE(button->isVisible()) << pAction;
        QTest::mouseClick(button, Qt::LeftButton);
    };
    {
        // Nothing selected yet: the dialog refuses with its message and is not shown.
        QObject owner;
        CommandSeen refused;
        commandWatch<TfrmReportFADs>(&owner, refused);
        // With no node chosen the ribbon keeps the command off; its own check still refuses.
        world.window.FUpdateActions();
        EXPECT_FALSE(world.window.cAction(QStringLiteral("actReportFad"))->isEnabled());
        world.window.actReportFadExecute(world.window.cAction(QStringLiteral("actReportFad")));
        // Pending events are handled first, so a dialog opened late would still be seen by the
        // watch.
        QApplication::processEvents();
        EXPECT_FALSE(refused.shown);
    }
    EXPECT_EQ(world.messages.texts.value(0),
              QStringLiteral(" CREAR PRESENTACIÓN MS-POWERPOINT \r\n \r\n Sistema no puede \r\n \r\n exportar sin una fuente "));

    ASSERT_TRUE(world.selectOnly(QStringLiteral("MA")));
    CommandSeen fad;
    QObject fadOwner;
    commandWatch<TfrmReportFADs>(&fadOwner, fad);
    trigger("actReportFad");
    EXPECT_TRUE(fad.shown);
    EXPECT_EQ(fad.source, QStringLiteral("Alta"));
    // With a model as source, the dialog starts on the scope of the model and those below it.
    EXPECT_TRUE(fad.modelList);

    CommandSeen raci;
    QObject raciOwner;
    commandWatch<TfrmReportRACI>(&raciOwner, raci);
    trigger("actReportRaci");
    EXPECT_TRUE(raci.shown) << world.messages.texts.join(u'|').toStdString();
    EXPECT_EQ(raci.source, QStringLiteral("Alta"));
    // Both dialogs have closed, so no modal window is left behind.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}
