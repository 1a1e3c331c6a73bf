// The Morvaine dialog as a user drives it, offscreen: its source, its proposed names, the save
// dialog, a run started, watched and aborted with the mouse and the keys, and its pictures.
#include "MorvaineWorld.h"

#include "support/ModalSupport.h"
#include "support/OfficeTools.h"
#include "support/TestEnv.h"
#include "support/TestText.h"
#include "util/kfgDialogs.h"
#include "util/kfgSettings.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using morvainetest::MorvaineWorld;
using morvainetest::show;
using vimotest::S;

namespace {

// Each test gets a world of its own and a shown, active dialog that targets a fresh temporary
// folder, so the files found there are those that the test or its run wrote.
struct MorvaineWindow : ::testing::Test
{
    void SetUp() override
    {
        ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
        dialog = world.dialog();
        // The closing slash is part of folder because the tests append file names to it directly.
        folder = vimotest::newTempDir() + u'/';
        // Set before FSetTarget and show, so that the name proposed at the start already belongs
        // to this folder.
        dialog->SaveFileName = folder;
        dialog->FSetTarget(true);
        dialog->show();
        // Qt's window shortcuts fire only in the active window, and the tests press keys such as
        // Ctrl+V.
        ASSERT_TRUE(vimotest::activate(dialog.get()));
    }
    // A runner set by a test captures that test's locals by reference; it is cleared here so that
    // no later test calls it after they are gone.
    void TearDown() override { kfgSetFileDialogRunner({}); }
    // A name that the world did not record gives an empty id, not an error.
    QString id(const char* pName) const { return world.ids.value(QString::fromUtf8(pName)); }
    // The stem of a proposed name, without number or extension: the tests add ".docx" for the
    // first proposal or " (3).docx" for a later one.
    QString base() const { return QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd")) + QStringLiteral("_Vendas"); }
    // The picture goes to the working directory, outside folder, so it does not count among the
    // run's files. A failed save marks the test as failed but ends only this function.
    void grab(const char* pName)
    {
        const QString file = QDir::current().filePath(QString::fromLatin1(pName));
        ASSERT_TRUE(dialog->grab().save(file));
    }

    // Declared before dialog so that it is destroyed after it: members go in reverse order, and
    // the dialog uses the world's services and connection.
    MorvaineWorld world;
    std::unique_ptr<TfrmExportManualMorvaine> dialog;
    QString folder;
};

}  // namespace

TEST_F(MorvaineWindow, SourceScopeCases)
{
    // A level from 0 up takes the model, -1 stops at the group and -2 at the project. The last
    // case shows that the model is taken without a group.
    const struct
    {
        const char* Project;
        const char* Group;
        const char* Model;
        int Level;
        bool Accepted;
        bool GroupTaken;
        bool ModelTaken;
    } cases[] = {
        {"D", "G", "M", 0, true, true, true},
        {"D", "G", "M", -1, true, true, false},
        {"D", "G", "M", -2, true, false, false},
        {"D", "", "M", 2, true, false, true},
    };
    // The cases share one dialog and their order matters: the second must clear the model that the
    // first took, and the third the group that the second took.
    for (const auto& c : cases) {
        const QString model = id("Vendas");
        // Of the Group text only its emptiness counts: "" passes a null id, anything else the
        // world's real group.
        ASSERT_EQ(dialog->cSetSource(world.projectId, QLatin1String(c.Group).isEmpty() ? QString() : world.groupId,
                                     model, c.Level),
                  c.Accepted);
        EXPECT_EQ(dialog->DatabaseName, QStringLiteral("Projeto Vendas"));
        EXPECT_EQ(dialog->GroupName, c.GroupTaken ? QStringLiteral("Comercial") : QStringLiteral("NOT DEFINED")) << c.Level;
        EXPECT_EQ(dialog->ModelID, c.ModelTaken ? model : QString()) << c.Level;
        EXPECT_EQ(dialog->ModelName, c.ModelTaken ? QStringLiteral("Vendas") : QStringLiteral("NOT DEFINED")) << c.Level;
    }
    // No project: refused with the box, group and model kept.
    ASSERT_TRUE(dialog->cSetSource(world.projectId, world.groupId, id("Vendas"), 0));
    // Emptied so that the size checked below counts only the box of this refusal.
    world.messages.texts.clear();
    EXPECT_FALSE(dialog->cSetSource(QString(), QString(), QString(), 0));
    EXPECT_EQ(dialog->DatabaseID, QString());
    EXPECT_EQ(dialog->DatabaseName, QStringLiteral("NOT DEFINED"));
    EXPECT_EQ(dialog->GroupID, world.groupId);
    EXPECT_EQ(dialog->ModelName, QStringLiteral("Vendas"));
    ASSERT_EQ(world.messages.texts.size(), 1);
    EXPECT_TRUE(world.messages.texts[0].contains(QStringLiteral("exportar sin una fuente")));
    // The window's title from the command's caption.
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("   M O R V A I N E"));
}

TEST_F(MorvaineWindow, ProposalsSkipTakenNamesAndATypedNameIsKept)
{
    EXPECT_EQ(dialog->lblFile->text(), base() + QStringLiteral(".docx"));
    EXPECT_EQ(dialog->lblPath->text(), folder);
    // With the plain name, (1) and (2) taken, the first free proposal is (3).
    for (const QString& taken : {QStringLiteral(".docx"), QStringLiteral(" (1).docx"), QStringLiteral(" (2).docx")})
        ASSERT_TRUE(officetest::writeFile(folder + base() + taken, "x"));
    // An activation proposes again.
    QEvent activate(QEvent::WindowActivate);
    // sendEvent delivers the event before it returns, so the label can be read on the next line.
    QApplication::sendEvent(dialog.get(), &activate);
    EXPECT_EQ(dialog->lblFile->text(), base() + QStringLiteral(" (3).docx"));

    // The user picks a ".doc" name in the save dialog.
    const QString typed = folder + QStringLiteral("antigo.doc");
    // Stands in for the user's choice, since a real save dialog would wait for input. It holds
    // typed by reference, so typed must live until the click below is done.
    kfgSetFileDialogRunner([&](QFileDialog*) { return typed; });
    QTest::mouseClick(dialog->btnTarget, Qt::LeftButton);
    // The name stands as picked: ".doc" is not turned into ".docx", and no proposal replaces it.
    EXPECT_EQ(dialog->TargetFile, QStringLiteral("antigo.doc"));
    EXPECT_EQ(dialog->lblFile->text(), QStringLiteral("antigo.doc"));
    // A cancelled save dialog changes nothing.
    kfgSetFileDialogRunner([&](QFileDialog*) { return QString(); });
    QTest::mouseClick(dialog->btnTarget, Qt::LeftButton);
    EXPECT_EQ(dialog->TargetFile, QStringLiteral("antigo.doc"));
}

TEST_F(MorvaineWindow, AHostileModelNameGivesACleanFileInTheChosenFolder)
{
    // A slash kept from this name would act as a path separator once the proposal is joined to
    // folder, and the file would land somewhere other than directly in it.
    world.setColumn(QStringLiteral("dbModel"), id("Vendas"), QStringLiteral("Name"), QStringLiteral("../../fora"));
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(dialog.get(), &activate);
    const QString proposed = dialog->lblFile->text();
    EXPECT_FALSE(proposed.contains(u'/')) << proposed.toStdString();
    // F2 starts the run as the create button does, and the file is there when the key press
    // returns.
    QTest::keyClick(dialog.get(), Qt::Key_F2);
    EXPECT_TRUE(QFileInfo(folder + proposed).isFile()) << show(officetest::filesIn(folder));
    // Exactly one entry: the run leaves no second file beside the document.
    EXPECT_EQ(officetest::filesIn(folder), QStringList{proposed});
}

TEST_F(MorvaineWindow, ARunWatchedEscapedAndDone)
{
    EXPECT_FALSE(dialog->actView->isEnabled()) << "nothing to view before a success";
    EXPECT_FALSE(dialog->barExecution->isVisible());
    EXPECT_FALSE(dialog->btnAbort->isVisible());
    grab("morvaine-dialog-idle.png");
    // Kept to prove that neither an activation during the run nor a newly taken name changes the
    // target.
    const QString chosen = dialog->TargetFile;
    int progress = 0;
    bool grabbed = false;
    // Called from inside the run, while the click further down has not yet returned. The running
    // state can be checked only here, because the bar and the abort button are hidden again by the
    // time the click is over.
    dialog->OnShowProgress = [&](const QString& pText, int) {
        ++progress;
        if (!pText.contains(QStringLiteral("3. Passos")))
            return;
        EXPECT_TRUE(dialog->btnAbort->isVisible());
        EXPECT_TRUE(dialog->barExecution->isVisible());
        EXPECT_FALSE(dialog->actClose->isEnabled());
        EXPECT_FALSE(dialog->actPublish->isEnabled());
        EXPECT_FALSE(dialog->pnlDestination->isEnabled());
        // Esc is ignored while the writer runs, and an activation (a message box closing)
        // proposes no other name.
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
        EXPECT_TRUE(dialog->isVisible());
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(dialog.get(), &activate);
        EXPECT_EQ(dialog->TargetFile, chosen);
        // Several progress texts may contain the chapter's title; the picture is taken at the
        // first one only.
        if (!grabbed) {
            grabbed = true;
            grab("morvaine-dialog-running.png");
        }
    };
    // Taken while the run lasts: it must be saved under the name chosen before.
    ASSERT_TRUE(officetest::writeFile(folder + base() + QStringLiteral(" (9).docx"), "x"));
    // Returns when the run is over, so the counters, the file and the status can be checked
    // straight away.
    QTest::mouseClick(dialog->btnPublish2, Qt::LeftButton);
    // A lower bound, so the test does not depend on the exact number of progress texts.
    EXPECT_GT(progress, 10);
    EXPECT_TRUE(grabbed);
    EXPECT_TRUE(QFileInfo(folder + chosen).isFile());
    EXPECT_EQ(dialog->DocumentFile, folder + chosen);
    EXPECT_EQ(dialog->cStatusText(), S(u"  Especificación de proceso creada con éxito"));
    EXPECT_TRUE(dialog->actView->isEnabled());
    EXPECT_FALSE(dialog->barExecution->isVisible());
    EXPECT_FALSE(dialog->btnAbort->isVisible());
    // The run's folder is remembered under the "Export.Welbo" key, which this dialog uses too.
    // cleanPath drops the closing slash on both sides, so a difference there does not count.
    EXPECT_EQ(QDir::cleanPath(kfgGetLastPath(QStringLiteral("Export.Welbo"), QStringLiteral("MS Word/"))).toStdString(),
              QDir::cleanPath(folder).toStdString());
    // View opens the document with the desktop's program.
    officetest::OpenRecorder opened;
    // The shortcut works only now: its action stayed disabled until the run succeeded.
    QTest::keyClick(dialog.get(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(opened.Opened.size(), 1);
    EXPECT_EQ(opened.Opened[0].toLocalFile(), folder + chosen);
    // Idle, Esc closes.
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(MorvaineWindow, AbortClickedDuringARun)
{
    // The click comes from within the progress call, so the abort is asked for while the writer is
    // in the middle of the document, at chapter 2.
    dialog->OnShowProgress = [&](const QString& pText, int) {
        if (pText.contains(QStringLiteral("2. Processo")))
            QTest::mouseClick(dialog->btnAbort, Qt::LeftButton);
    };
    QTest::mouseClick(dialog->btnPublish2, Qt::LeftButton);
    EXPECT_EQ(dialog->cStatusText(), S(u"  Creación de especificación de proceso cancelada por el usuario"));
    // The folder was empty at the start, so an empty list means that the chapters already made
    // left no file behind.
    EXPECT_TRUE(officetest::filesIn(folder).isEmpty());
    // An aborted run gives View nothing to open: the action stays off and DocumentFile stays
    // empty.
    EXPECT_FALSE(dialog->actView->isEnabled());
    EXPECT_TRUE(dialog->DocumentFile.isEmpty());
    EXPECT_FALSE(dialog->barExecution->isVisible());
    grab("morvaine-dialog-aborted.png");
    // With no result, View warns (the action is off; its handler says why).
    world.messages.texts.clear();
    dialog->actViewExecute();
    ASSERT_EQ(world.messages.texts.size(), 1);
    EXPECT_TRUE(world.messages.texts[0].contains(QStringLiteral("abrir el documento")));
}
