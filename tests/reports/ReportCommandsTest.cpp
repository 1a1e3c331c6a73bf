// The main window's FAD and RACI commands hand the explorer's selection to their dialogs.

#include "app/ExplorerWorld.h"
#include "reports/FormReportFADs.h"
#include "reports/FormReportRACI.h"
#include "reports/ReportWorld.h"
#include "support/ModalSupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// The destructor body runs before messages is destroyed, so the address given to
// kfgRegisterSystemWindows is withdrawn while it is still valid.
struct CommandsWorld : explorertest::World
{
    CommandsWorld()
    {
        kfgRegisterSystemWindows(&messages, nullptr);
        QTreeWidgetItem* project = addProject(QStringLiteral("DP"), QStringLiteral("Ventas"));
        QTreeWidgetItem* group = addGroup(project, QStringLiteral("GN"), QStringLiteral("Grupo Norte"));
        addModel(group, QStringLiteral("MA"), QStringLiteral("Alta"), 150);
    }
    ~CommandsWorld() { kfgRegisterSystemWindows(nullptr, nullptr); }
    reporttest::RecordedMessages messages;
};

// Holds copies of the dialog's state, because the test checks them only after the dialog has been
// closed.
struct CommandSeen
{
    bool shown = false;
    QString source;
    bool modelList = false;
};

template <typename Dialog>
void commandWatch(QObject* pOwner, CommandSeen& pSeen)
{
    // The watch has to be set before the command is triggered, since the test reads pSeen directly
    // after the trigger returns. The lambda writes through a reference, so pSeen must still exist
    // when the dialog appears.
    vimotest::onModal<Dialog>(pOwner, [&pSeen](Dialog* pShown) {
        vimotest::activate(pShown);
        pSeen.shown = true;
        pSeen.source = pShown->lblSource->text();
        pSeen.modelList = pShown->rdbModelList->isChecked();
        // Escape ends the modal dialog; left open, it would keep the trigger from returning to the
        // test.
        QTest::keyClick(pShown, Qt::Key_Escape);
    });
}

}  // namespace

TEST(ReportCommands, TheMainWindowOpensBothReportsOnTheExplorersSelection)
{
    CommandsWorld world;
    world.window.LoadedProjects << QStringLiteral("DP");
    // When the commands are enabled is the action states' concern; here they are, as for a user
    // with rights 37 and 38.
    const auto trigger = [&](const char* pAction) {
        QAction* action = world.window.cAction(QLatin1String(pAction));
        // QAction::trigger does nothing on a disabled action, so the action is enabled by hand
        // first.
        action->setEnabled(true);
        action->trigger();
    };
    {
        // Nothing selected yet: the dialog refuses with its message and is not shown.
        QObject owner;
        CommandSeen refused;
        commandWatch<TfrmReportFADs>(&owner, refused);
        trigger("actReportFad");
        // Runs whatever is still queued, so that a dialog opened late would also be caught before
        // shown is checked.
        QApplication::processEvents();
        EXPECT_FALSE(refused.shown);
    }
    // value(0) gives an empty string when no message was recorded, so a missing message fails the
    // comparison instead of reading past the list.
    EXPECT_EQ(world.messages.texts.value(0),
              QStringLiteral(" CREAR PRESENTACIÓN MS-POWERPOINT \r\n \r\n Sistema no puede \r\n \r\n exportar sin una fuente "));

    ASSERT_TRUE(world.selectOnly(QStringLiteral("MA")));
    CommandSeen fad;
    QObject fadOwner;
    commandWatch<TfrmReportFADs>(&fadOwner, fad);
    trigger("actReportFad");
    EXPECT_TRUE(fad.shown);
    EXPECT_EQ(fad.source, QStringLiteral("Alta"));
    EXPECT_TRUE(fad.modelList);

    CommandSeen raci;
    QObject raciOwner;
    commandWatch<TfrmReportRACI>(&raciOwner, raci);
    trigger("actReportRaci");
    // A refusal would leave its text in messages, so the failure output shows why the dialog did
    // not appear.
    EXPECT_TRUE(raci.shown) << world.messages.texts.join(u'|').toStdString();
    EXPECT_EQ(raci.source, QStringLiteral("Alta"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}
