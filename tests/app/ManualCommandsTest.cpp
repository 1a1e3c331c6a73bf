// The main window's commands of the manual editions as it runs them: the Welbo dialog is titled
// with its command's whole caption, the Ezzar and Morvaine twins with the edition's name that
// ends theirs.

#include "ExplorerWorld.h"

#include "manuals/FormExportManualEzzar.h"
#include "manuals/FormExportManualMorvaine.h"
#include "manuals/FormExportManualWelbo.h"
#include "support/ModalSupport.h"

#include <QAction>
#include <QTest>

namespace {

// The title of the dialog that the command opens on the selected project, closed with Escape.
template <typename Dialog>
QString manualTitle(explorertest::World& pWorld, const char* pCommand)
{
    QAction* action = pWorld.window.cAction(QLatin1String(pCommand));
    // As a build that shows the customer editions.
    action->setVisible(true);
    pWorld.window.FUpdateActions();
    EXPECT_TRUE(action->isEnabled()) << pCommand;
    QString title;
    QObject owner;
    vimotest::onModal<Dialog>(&owner, [&](Dialog* pDialog) {
        title = pDialog->windowTitle();
        QTest::keyClick(pDialog, Qt::Key_Escape);
    });
    action->trigger();
    return title;
}

}  // namespace

TEST(ManualCommands, EachDialogIsTitledFromItsCommandsCaption)
{
    // A BPMN process model three levels below its group, selected and open: every edition's
    // command takes it.
    explorertest::World world;
    QTreeWidgetItem* node = world.addGroup(world.addProject(QStringLiteral("D-MC"), QStringLiteral("Proyecto")),
                                           QStringLiteral("G-MC"), QStringLiteral("Grupo"));
    for (const char* id : {"M-V1", "M-V2", "M-V3", "M-BPMN"})
        node = world.addModel(node, QLatin1String(id), QLatin1String(id), QLatin1String(id) == QLatin1String("M-BPMN") ? 150 : 20);
    world.window.LoadedProjects << QStringLiteral("D-MC");
    // The local file's administrator, as the start-up makes him.
    world.window.Services.CurrentUserID = QStringLiteral("mvimo");
    world.window.Services.CertifyUser.UserID = QStringLiteral("mvimo");
    world.window.Services.CertifyUser.IsLogged = true;
    world.window.treProcessExplorer->setCurrentItem(node);
    world.window.ExplorerServices.ProcessExplorer.cNodeSelect(node);
    world.openModel(150, QStringLiteral("M-BPMN"));

    const struct
    {
        const char* Command;
        const char16_t* Title;
        QString (*Open)(explorertest::World&, const char*);
    } cases[] = {
        {"actExportCustomWord_Welbo", u"   P R O C E D I M I E N T O   W E L B O", manualTitle<TfrmExportManualWelbo>},
        {"actExportCustomWord_Ezzar", u"   E Z Z A R", manualTitle<TfrmExportManualEzzar>},
        {"actExportCustomWord_Morvaine", u"   M O R V A I N E", manualTitle<TfrmExportManualMorvaine>},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.Open(world, c.Command).toStdString(), QString::fromUtf16(c.Title).toStdString()) << c.Command;
    // The Welbo caption is the ribbon's two lines.
    EXPECT_EQ(world.window.cAction(QStringLiteral("actExportCustomWord_Welbo"))->text(), QStringLiteral("Procedimiento\r\nWelbo"));
}
