// The target file the dialog proposes and the user's choice of another, the dialog's small
// actions, and an activation in the middle of a run.

#include "QuorvelWorld.h"

#include "support/ModalSupport.h"
#include "support/OfficeTools.h"
#include "support/TestEnv.h"
#include "util/kfgDialogs.h"
#include "util/kfgFolders.h"
#include "util/kfgSettings.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

using namespace quorveltest;

// Every step changes the source, the object's name or the disk and then calls FormActivate by
// hand, because the proposal is worked out anew at activation. The labels are read right after the
// call.
TEST(QuorvelTarget, TheProposalCarriesDateKindAndNameAndTheNextFreeCounter)
{
    QuorvelWorld world;
    ASSERT_TRUE(world.problem().isEmpty());
    const QString gap = world.addObject(QStringLiteral("Pedido de compra"), 70);
    TfrmExportManualQuorvel dialog(&world.Services);
    dialog.cSetSource_GAP(gap);
    dialog.show();
    vimotest::activate(&dialog);
    const QString folder = kfgProgramFolder() + QStringLiteral("MS Word/");
    const QString first = today() + QStringLiteral("_FGD_Pedido de compra");
    EXPECT_EQ(dialog.lblFile->text(), first + QStringLiteral(".docx"));
    EXPECT_EQ(dialog.lblPath->text(), folder);
    // Shown again with nothing made in between: the same name.
    dialog.FormActivate();
    EXPECT_EQ(dialog.lblFile->text(), first + QStringLiteral(".docx"));
    // Each pass occupies the name proposed at that moment. With the bare name taken the next
    // proposal ends in " (1).docx"; with that one taken too, it ends in " (2).docx".
    for (int n = 1; n <= 2; ++n) {
        ASSERT_TRUE(officetest::writeFile(dialog.TargetPath + dialog.TargetFile, "taken"));
        dialog.FormActivate();
        EXPECT_EQ(dialog.lblFile->text(), first + QStringLiteral(" (%1).docx").arg(n));
    }
    const struct
    {
        // In the first name the line break and the run of three blanks fold into single blanks
        // while the final period stays, so the file ends in "compra..docx". In the second each of
        // ":", "/", "<" and ">" turns into one hyphen. Neither name is on disk yet, so no counter
        // follows.
        const char* Name;
        const char* Part;
    } names[] = {{"Pedido\r\nde   compra.", "Pedido de compra."}, {"Compra: 1/2 <urgente>", "Compra- 1-2 -urgente-"}};
    for (const auto& n : names) {
        // Only the stored name changes; the dialog is not told, so the activation has to read the
        // object again.
        world.setColumn(gap, QStringLiteral("Name"), QString::fromUtf8(n.Name));
        dialog.FormActivate();
        EXPECT_EQ(dialog.lblFile->text(), today() + QStringLiteral("_FGD_") + QString::fromUtf8(n.Part) + QStringLiteral(".docx"))
            << n.Name;
    }
    // No such object: "Object".
    dialog.cSetSource_GAP(QStringLiteral("Onone"));
    dialog.FormActivate();
    EXPECT_EQ(dialog.lblFile->text(), today() + QStringLiteral("_FGD_Object.docx"));
    // The process-definition document carries its model's name.
    dialog.cSetSource_PDD(world.projectId, world.groupId, world.ids.value(QStringLiteral("Compras")), 4);
    dialog.FormActivate();
    EXPECT_EQ(dialog.lblFile->text(), today() + QStringLiteral("_PDD_Compras.docx"));

    // A file chosen in another folder: the next proposals are made there.
    const QString other = vimotest::newTempDir() + u'/';
    // The runner answers in place of the file dialog, so the click does not wait for a user. It
    // holds "other" by reference and is taken back right after the click.
    kfgSetFileDialogRunner([&](QFileDialog*) { return other + QStringLiteral("escolhido.doc"); });
    QTest::mouseClick(dialog.btnTarget, Qt::LeftButton);
    kfgSetFileDialogRunner({});
    EXPECT_EQ(dialog.lblFile->text(), QStringLiteral("escolhido.doc"));
    EXPECT_EQ(dialog.lblPath->text(), other);
    // A ".doc" name holds the document the save writes.
    QTest::mouseClick(dialog.btnPublish2, Qt::LeftButton);
    EXPECT_EQ(dialog.DocumentFile, other + QStringLiteral("escolhido.doc"));
    QString problem;
    // python-docx opens the file by its content, so a result of one shows that a Word package was
    // written under the ".doc" name.
    EXPECT_EQ(readDocuments({dialog.DocumentFile}, &problem).size(), 1) << problem.toStdString();
    dialog.FormActivate();
    EXPECT_EQ(dialog.lblPath->text(), other);
    // The chosen folder outlives the activation, the chosen name does not. No counter appears,
    // since only "escolhido.doc" was written there.
    EXPECT_EQ(dialog.lblFile->text(), today() + QStringLiteral("_PDD_Compras.docx"));
    // The status line empties at each activation; the view stays available.
    EXPECT_EQ(dialog.staPanel->text(), QString());
    EXPECT_TRUE(dialog.actView->isEnabled());
}

// The recorder's list counts what the dialog opens: one entry after F1, two after Ctrl+V on the
// dialog, and still two after Ctrl+V in the title field.
TEST(QuorvelTarget, HelpViewAndEscAreTheDialogsSmallActions)
{
    QuorvelWorld world;
    ASSERT_TRUE(world.problem().isEmpty());
    TfrmExportManualQuorvel dialog(&world.Services);
    dialog.cSetSource_PDD(world.projectId, world.groupId, world.ids.value(QStringLiteral("Compras")), 4);
    dialog.show();
    vimotest::activate(&dialog);
    officetest::OpenRecorder opened;
    // The help site is the installation's setting.
    kfgIniWriteString(QStringLiteral("Help"), QStringLiteral("BaseAddress"), QStringLiteral("https://help.test/es/"));
    // Right after the start there is nothing to view.
    EXPECT_FALSE(dialog.actView->isEnabled());
    QTest::keyClick(&dialog, Qt::Key_F1);
    ASSERT_EQ(opened.Opened.size(), 1);
    // Four letters are compared, so both "http" and "https" pass.
    EXPECT_EQ(opened.Opened.front().scheme().left(4), QStringLiteral("http"));
    // The next line checks at once, so the run behind F2 must be over when keyClick returns.
    QTest::keyClick(&dialog, Qt::Key_F2);
    ASSERT_TRUE(dialog.actView->isEnabled());
    QTest::keyClick(&dialog, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(opened.Opened.size(), 2);
    EXPECT_EQ(opened.Opened.back().toLocalFile(), dialog.DocumentFile);
    // In the title field Ctrl+V pastes.
    QApplication::clipboard()->setText(QStringLiteral("Colado"));
    QTest::mouseClick(dialog.edtProjectName, Qt::LeftButton);
    // Emptied first, so that the field holds the pasted text alone.
    dialog.edtProjectName->clear();
    QTest::keyClick(dialog.edtProjectName, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(dialog.edtProjectName->text(), QStringLiteral("Colado"));
    EXPECT_EQ(opened.Opened.size(), 2);
    // The title takes at most 80 characters.
    QTest::keyClicks(dialog.edtProjectName, QString(100, u'a'));
    // "Colado" already takes 6 places, so 74 of the 100 typed letters fit.
    EXPECT_EQ(dialog.edtProjectName->text().size(), 80);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
}

// Sends the dialog an activation from inside its own progress callback, then checks that target
// name and document came through unchanged.
TEST(QuorvelTarget, AnActivationDuringARunResetsNothing)
{
    QuorvelWorld world;
    ASSERT_TRUE(world.problem().isEmpty());
    TfrmExportManualQuorvel dialog(&world.Services);
    dialog.cSetSource_PDD(world.projectId, world.groupId, world.ids.value(QStringLiteral("Compras")), 4);
    dialog.show();
    vimotest::activate(&dialog);
    const QString target = dialog.TargetFile;
    bool activated = false;
    dialog.OnShowProgress = [&](const QString& pText, int) {
        // The flag lets the event out once only, even if the same progress text is reported again.
        if (!activated && pText.contains(QStringLiteral("5. Requerimentos de GAPs"))) {
            activated = true;
            QEvent activation(QEvent::WindowActivate);
            // sendEvent delivers before it returns, so the activation is handled while the run is
            // still inside this callback. A posted event would wait for the event loop. The event
            // may live on the stack, as sendEvent does not take ownership.
            QApplication::sendEvent(&dialog, &activation);
        }
    };
    QTest::mouseClick(dialog.btnPublish2, Qt::LeftButton);
    // If the progress text were ever reworded, the event would not be sent and the checks below
    // would prove nothing; this stops the test there.
    ASSERT_TRUE(activated);
    EXPECT_EQ(dialog.TargetFile, target);
    EXPECT_EQ(dialog.DocumentFile, dialog.TargetPath + target);
    QString problem;
    const QList<QJsonObject> read = readDocuments({dialog.DocumentFile}, &problem);
    // Must hold before the front() calls below, which need a non-empty list.
    ASSERT_EQ(read.size(), 1) << problem.toStdString();
    // Every table after the activation is there, with its rows.
    EXPECT_EQ(documentTable(read.front(), 3).value(1), (QStringList{"01", "Aprovação em dois níveis", "SAP"}));
    EXPECT_EQ(documentTable(read.front(), 10).size(), 5);
    EXPECT_TRUE(nonEmpty(documentTexts(read.front(), "Heading 1")).contains(QStringLiteral("9. Homologação")));
}
