/*
 * Builds the real windows of the program and checks them from outside: start values, Spanish
 * texts, key handling, colours read from grabbed pictures, and what is left once they are gone.
 * Two helpers serve the tests, one that turns a widget into an image and one that collects plain
 * messages in a list. The program entry is driven by a callable that runs while the main window
 * exists, so the globals are read inside it and again after it has returned. Dialogs opened by a
 * click block that click, so a timer queued beforehand inspects and closes them. Hooks, handlers
 * and pointers that refer to a test's locals are taken back before those locals go.
 */
#include "account/FormPasswordChange.h"
#include "app/ExplorerWorld.h"
#include "app/FormAbout.h"
#include "app/FormMDI.h"
#include "app/kClassSingleInstance.h"
#include "app/kfgProgramEntry.h"
#include "core/FormExecuting.h"
#include "util/kMessageWindows.h"
#include "util/kfgFolders.h"
#include "util/kfgShell.h"

#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QDir>
#include <QLabel>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QTreeWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

namespace {

// Showing the widget and handling the pending events first lets layouts settle, so callers may
// also check widths after this call. The picture goes to the current folder as well. The result of
// save() is not looked at, so a folder that cannot be written does not fail a test.
QImage grabInto(QWidget* pWidget, const QString& pName)
{
    pWidget->show();
    QApplication::processEvents();
    const QImage picture = pWidget->grab().toImage();
    picture.save(QDir::current().filePath(pName + QStringLiteral(".png")));
    return picture;
}

// The handler holds the address of this object, so the destructor puts an empty handler in its
// place before Texts goes. Where a window may still report something, declare this object before
// the window: locals are destroyed in reverse order, and the list then outlives the window.
class PlainMessages
{
public:
    PlainMessages() { kfgSetPlainMessageHandler([this](const QString& pText) { Texts << pText; }); }
    ~PlainMessages() { kfgSetPlainMessageHandler({}); }
    QStringList Texts;
};

}  // namespace

TEST(MainWindow, ConstructsWithItsServicesAndLetsThemGoAtTheEnd)
{
    {
        // The window has a block of its own, so its destructor has run when the last check asks
        // for kfgMainServices(). The reference taken next dies with it and must not be used after
        // the block.
        TfrmMDI window;
        kClassMainServices& services = window.Services;
        EXPECT_EQ(kfgMainServices(), &services);
        EXPECT_TRUE(services.CreateOK);
        EXPECT_TRUE(services.LoginPending);
        EXPECT_FALSE(services.AppClosing);
        EXPECT_EQ(services.pModelWindow, nullptr);
        EXPECT_EQ(services.CurrentUserID, QStringLiteral("0"));
        EXPECT_FALSE(services.UserName.isEmpty());
        EXPECT_FALSE(services.MachineName.isEmpty());
        EXPECT_EQ(services.ActionLogIndex, 1);
        for (const QString& slot : services.LinkSlots)
            EXPECT_EQ(slot, QStringLiteral("0"));
        // ASSERT rather than EXPECT, because the following line dereferences the pointer and a
        // null one has to end the test here.
        ASSERT_NE(services.pConnection, nullptr);
        EXPECT_FALSE(services.pConnection->cConnected());
        // The shared queries have to sit on the one connection of the services; a query bound to
        // another would work on a different session.
        for (AdoQuery* query : services.cSharedQueries())
            EXPECT_EQ(query->Connection(), services.pConnection);
        EXPECT_EQ(services.CertifyUser.pQuery, &services.qryAux2);
        EXPECT_FALSE(services.CertifyUser.IsLogged);

        // Timers exist stopped, with their intervals.
        EXPECT_EQ(window.tmrLogin->interval(), 10);
        // QTimer counts in milliseconds: 60000 is one minute, 8000 is eight seconds.
        EXPECT_EQ(window.tmrAutosave->interval(), 60000);
        EXPECT_EQ(window.tmrServerPing->interval(), 8000);
        EXPECT_FALSE(window.tmrLogin->isActive() || window.tmrAutosave->isActive() || window.tmrServerPing->isActive());

        // Ten zoom levels, 75 % chosen.
        ASSERT_EQ(window.cboZoom->count(), 10);
        EXPECT_EQ(window.cboZoom->itemText(0), QStringLiteral("12.5"));
        EXPECT_EQ(window.cboZoom->itemText(9), QStringLiteral("125.0"));
        EXPECT_EQ(window.cboZoom->currentText(), QStringLiteral("75.0"));

        // Texts: Spanish tabs, two-line captions, the status bar's language, the message texts.
        EXPECT_EQ(window.MenuTitlePanels.front()->text(), QStringLiteral("Archivo"));
        EXPECT_EQ(window.MenuTitlePanels.back()->text(), QStringLiteral("Soporte"));
        // A caption of one word still ends with the line break, while one of two words has the
        // break between them. Comparing without the "\r\n" would fail.
        EXPECT_EQ(window.cAction(QStringLiteral("actBackupCreate"))->text(), QStringLiteral("Crear\r\n"));
        EXPECT_EQ(window.cAction(QStringLiteral("actExplorerLevelUp"))->text(), QStringLiteral("Nivel\r\narriba"));
        EXPECT_EQ(window.cAction(QStringLiteral("actSecurityUsers"))->toolTip(),
                  QStringLiteral("Administrar cuentas de usuario"));
        EXPECT_EQ(window.cAction(QStringLiteral("actProjectReorganize"))->toolTip(),
                  QStringLiteral("Borrar objetos sin ocurrencia en el proyecto"));
        EXPECT_EQ(window.GroupLabels.value(QStringLiteral("lblMenuAdjust_60"))->text(),
                  QStringLiteral("Aplicar formato estándar en los objetos seleccionados"));
        EXPECT_EQ(window.staPanels[2]->text(), QStringLiteral("Español"));
        EXPECT_EQ(services.Texts.TextConfirmExit,
                  QStringLiteral("CONFIRMACIÓN DEL SISTEMA\r\n\r\n\r\n¿Usted realmente desea cerrar el programa VIMO?"));
        EXPECT_EQ(services.Texts.TextActionsLevel1Model, QStringLiteral("ACCIONES PARA EL MODELO DE NIVEL 1"));
        EXPECT_TRUE(services.Texts.TextStartupProblem.startsWith(QStringLiteral("PROBLEMA\r\n")));
        // Eight line breaks mean nine lines, counting empty ones, so a paragraph lost from the
        // message shows up here.
        EXPECT_EQ(services.Texts.TextStartupProblem.count(QStringLiteral("\r\n")), 8);
        EXPECT_FALSE(window.cAction(QStringLiteral("actExportCustomWord_PDD"))->isVisible());
        EXPECT_EQ(window.SidebarButtons.value(QStringLiteral("btnModeConnector"))->toolTip(), QStringLiteral("Relación\r\n(2)"));
        EXPECT_EQ(window.SidebarTitles.value(QStringLiteral("pnlTitleSidebarShapes"))->text(), QStringLiteral("Formas\r\n(3)"));
        EXPECT_EQ(window.SidebarTitles.value(QStringLiteral("pnlTitleSidebarEventsEnd"))->text(), QStringLiteral("Eventos finales"));

        const QImage picture = grabInto(&window, QStringLiteral("main_window"));
        EXPECT_GT(picture.width(), 800);
        EXPECT_LE(picture.width(), 1400) << "no hidden ribbon page widens the window";
        // Compares the width each title's text asks for with the width it was given. This depends
        // on the layout that grabInto has already run.
        for (const QLabel* title : window.SidebarTitles)
            EXPECT_LE(title->sizeHint().width(), title->width()) << title->objectName().toStdString();
        // Closing hides the window but leaves the object alive until the block ends, so the
        // services can still be read on the next line.
        window.close();
        EXPECT_TRUE(services.AppClosing);
    }
    EXPECT_EQ(kfgMainServices(), nullptr) << "no engine reaches the services of a freed window";
}

TEST(MainWindow, ActionsCarryTheirEnablingClass)
{
    TfrmMDI window;
    // Pairs of action name and expected tag. The name is streamed into the failure message, so a
    // wrong tag points to its action without counting rows.
    const struct { const char* action; int tag; } cases[] = {
        {"actSecurityUsers", 10}, {"actFileExit", 10},           {"actBackupCreate", 12},
        {"actAI_Configure", 13},  {"actExplorerShowHide", 20},   {"actEditFind", 21},
        {"actModelOneDelete", 22}, {"actModelDeleteSublevel", 23}, {"actExplorerLevelDown", 24},
        {"actGroupCreate", 25},   {"actModelSave", 31},          {"actImportBPMN", 32},
        {"actModelClose", 40},    {"actEditUndo", 50},           {"actEditRedo", 51},
        {"actViewZoomCombo", 61}, {"actEditSelectAllObj", 71},   {"actEditPasteOccurrence", 81},
        {"actFormatVertLanes", 92}, {"actExportCustomWord_Ezzar", 94}, {"actExportCustomWord_GAP", 97},
        {"actLangSpanish", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(window.cActionTag(QLatin1String(c.action)), c.tag) << c.action;
}

TEST(MainWindow, ZoomKeysActOnlyOnAnOpenModelAndNeverWhileTyping)
{
    TfrmMDI window;
    window.show();
    window.activateWindow();
    // Key events and focus depend on the window being active, so the test stops here if the
    // platform does not activate it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QSignalSpy zoomIn(window.cAction(QStringLiteral("actViewZoomIn")), &QAction::triggered);
    QSignalSpy zoomReset(window.cAction(QStringLiteral("actViewZoomReset")), &QAction::triggered);

    // No model window: the key passes.
    QTest::keyClick(window.treProcessExplorer, Qt::Key_Plus);
    EXPECT_EQ(zoomIn.count(), 0);

    // Any widget serves as the open model, since the keys are let through by the pointer being
    // set. It sits on the stack although it has a parent: declared after the window, it is
    // destroyed first and leaves its parent's list of children, so it is not deleted twice.
    QWidget modelWindow(window.pnlBackground);
    window.Services.pModelWindow = &modelWindow;
    window.treProcessExplorer->setFocus();
    QTest::keyClick(window.treProcessExplorer, Qt::Key_Plus);
    EXPECT_EQ(zoomIn.count(), 1);
    QTest::keyClick(window.treProcessExplorer, Qt::Key_0);
    EXPECT_EQ(zoomReset.count(), 1);

    // A text field keeps its keys.
    window.cboZoom->setEditable(true);
    // lineEdit() returns null for a combo box that is not editable, which is why the box was
    // switched over first. Both counts must stay at the 1 reached with the tree focused, although
    // the model pointer is still set.
    window.cboZoom->setFocus();
    QTest::keyClick(window.cboZoom->lineEdit(), Qt::Key_Plus);
    QTest::keyClick(window.cboZoom->lineEdit(), Qt::Key_0);
    EXPECT_EQ(zoomIn.count(), 1);
    EXPECT_EQ(zoomReset.count(), 1);
    // The window outlives modelWindow, so the pointer is cleared before its target goes.
    window.Services.pModelWindow = nullptr;
}

TEST(MainWindow, FailedCreationEndsAtTheStartUpStep)
{
    PlainMessages plain;
    TfrmMDI window;
    window.show();
    window.Services.CreateOK = false;
    // Calls the timer's handler directly, so the test neither starts the timer nor waits for it.
    // LoginPending is true after construction and this step clears it, which is what keeps the
    // second call below from reporting again.
    window.tmrLoginTimer();
    EXPECT_FALSE(window.Services.LoginPending);
    EXPECT_FALSE(window.isVisible());
    ASSERT_EQ(plain.Texts.size(), 1);
    EXPECT_TRUE(plain.Texts.front().contains(QStringLiteral("VIMO no puede ser iniciado")));
    // It runs once.
    window.tmrLoginTimer();
    EXPECT_EQ(plain.Texts.size(), 1);
}

TEST(SingleInstance, OneCopyPerProgramFolder)
{
    const QString folder = vimotest::newTempDir();
    const QString other = vimotest::newTempDir();
    kClassSingleInstance first;
    ASSERT_TRUE(first.cAcquire(folder));
    EXPECT_TRUE(kClassSingleInstance::cLockFilePath(folder).contains(QStringLiteral("VIMO BPMN 12051965")));
    EXPECT_NE(kClassSingleInstance::cLockFilePath(folder), kClassSingleInstance::cLockFilePath(other));

    // A refused object is not spent: the same one acquires the folder further down, after the
    // first has released it.
    kClassSingleInstance second;
    EXPECT_FALSE(second.cAcquire(folder));
    kClassSingleInstance elsewhere;
    EXPECT_TRUE(elsewhere.cAcquire(other)) << "another program folder runs side by side";
    first.cRelease();
    EXPECT_TRUE(second.cAcquire(folder)) << "once the first copy has ended the next one runs";
}

TEST(ProgramEntry, SecondCopyIsRefusedWithoutAnyWindow)
{
    kClassSingleInstance running;
    // Takes the lock for the folder that the program entry itself uses; with another folder the
    // entry would start normally.
    ASSERT_TRUE(running.cAcquire(kfgProgramFolder()));
    PlainMessages plain;
    bool loopRan = false;
    // A refused start returns 0, the same as a normal end, so the code alone proves nothing. The
    // flag, the null frmMDI and the single message tell the two apart.
    EXPECT_EQ(kfgProgramEntry([&] {
                  loopRan = true;
                  return 0;
              }),
              0);
    EXPECT_FALSE(loopRan);
    EXPECT_EQ(frmMDI, nullptr);
    EXPECT_EQ(plain.Texts, QStringList{QStringLiteral("VIMO Derariz for ACCESS already loaded")});
}

TEST(ProgramEntry, RunsTheMainWindowAndGivesTheGuardBack)
{
    bool shown = false;
    // The window exists just while the callable runs, so its state is gathered into a flag here
    // and judged after the return.
    const int code = kfgProgramEntry([&] {
        shown = frmMDI && frmMDI->isVisible() && frmMDI->windowTitle() == QStringLiteral("VIMO Business Derariz");
        EXPECT_NE(kfgSystemMessageWindow(), nullptr);
        EXPECT_NE(frmExecuting, nullptr);
        // The features reach this window and its services while it runs.
        EXPECT_EQ(kfgMainWindowPort(), static_cast<kMainWindowPort*>(frmMDI));
        // EXPECT does not stop the callable on failure, so frmMDI may still be null here. The
        // condition avoids taking a member's address through a null pointer.
        EXPECT_EQ(kfgEditorServices(), frmMDI ? &frmMDI->EditorServices : nullptr);
        EXPECT_EQ(kfgExplorerServices(), frmMDI ? &frmMDI->ExplorerServices : nullptr);
        return 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(shown);
    EXPECT_EQ(frmMDI, nullptr);
    EXPECT_EQ(kfgSystemMessageWindow(), nullptr);
    EXPECT_EQ(kfgMainServices(), nullptr);
    EXPECT_EQ(kfgMainWindowPort(), nullptr);
    EXPECT_EQ(kfgEditorServices(), nullptr);
    EXPECT_EQ(kfgExplorerServices(), nullptr);
    // Acquiring the same folder again succeeds only if the entry has released its own lock on the
    // way out.
    kClassSingleInstance next;
    EXPECT_TRUE(next.cAcquire(kfgProgramFolder()));
}

// Qt's own dialogs, which the program opens for files, folders and colours, speak the program's
// Spanish while it runs, and Qt's English again once it has ended.
TEST(ProgramEntry, QtsOwnDialogsSpeakSpanishWhileTheProgramRuns)
{
    const auto colourCancel = [] {
        QColorDialog dialog;
        dialog.setOption(QColorDialog::DontUseNativeDialog);
        const auto* buttons = dialog.findChild<QDialogButtonBox*>();
        return buttons && buttons->button(QDialogButtonBox::Cancel) ? buttons->button(QDialogButtonBox::Cancel)->text()
                                                                   : QStringLiteral("<none>");
    };
    struct
    {
        QString cancel, lookIn, fileName, fileCancel;
    } seen;
    const int code = kfgProgramEntry([&] {
        seen.cancel = colourCancel();
        // The dialog is a local of the callable and therefore gone before the main window, its
        // parent, is destroyed.
        QFileDialog files(frmMDI);
        files.setOption(QFileDialog::DontUseNativeDialog);
        // The labels are found by the object names that Qt gives them inside its file dialog. If a
        // name is not found, the string stays empty and the comparison after the run fails.
        if (const auto* label = files.findChild<QLabel*>(QStringLiteral("lookInLabel")))
            seen.lookIn = label->text();
        if (const auto* label = files.findChild<QLabel*>(QStringLiteral("fileNameLabel")))
            seen.fileName = label->text();
        if (const auto* buttons = files.findChild<QDialogButtonBox*>(); buttons && buttons->button(QDialogButtonBox::Cancel))
            seen.fileCancel = buttons->button(QDialogButtonBox::Cancel)->text();
        return 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(seen.cancel, QStringLiteral("Cancelar"));
    EXPECT_EQ(seen.fileCancel, QStringLiteral("Cancelar"));
    EXPECT_EQ(seen.lookIn, QStringLiteral("Ver en:"));
    EXPECT_EQ(seen.fileName, QStringLiteral("&Nombre de fichero:"));
    EXPECT_EQ(colourCancel(), QStringLiteral("Cancel")) << "the program's translation left with it";
}

TEST(ProgramEntry, FailedCreationEndsWithAnErrorCode)
{
    PlainMessages plain;
    // The callable returns 0 itself, so a code other than 0 has to come from the entry's own look
    // at CreateOK afterwards.
    const int code = kfgProgramEntry([] {
        frmMDI->Services.CreateOK = false;
        return 0;
    });
    EXPECT_NE(code, 0);
}

TEST(ProgressWindow, TitleBarAndClosingOnDeactivation)
{
    TfrmExecuting window;
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    // Titles are put in capitals and spread: three spaces in front, then one space between
    // neighbouring characters. A space in the text is spread too, so a word gap becomes three
    // spaces wide. By the same rule "abc" turns into "   A B C".
    const QString spacedDefault =
        QString::fromUtf8("   P O R   F A V O R ,   E S P E R E   E L   F I N A L   D E   L A   O P E R A C I Ó N");
    EXPECT_EQ(window.DefaultTitle, spacedDefault);
    window.cStart(300, QStringLiteral("abc"));
    EXPECT_EQ(window.pnlTop->text(), QStringLiteral("   A B C"));
    EXPECT_EQ(window.barExecution->maximum(), 300);
    EXPECT_EQ(window.barExecution->value(), 0);
    // An empty title brings the default back, even after another title was shown.
    window.cStart(182, QString());
    EXPECT_EQ(window.pnlTop->text(), spacedDefault);
    window.cSetPosition(91);

    kSkinColors colours;
    // Red and blue change with i, so the ten colours all differ and a matching pixel identifies
    // its slot. Slot 5 is (100, 100, 150), and the values stay within 0 to 255 up to i = 9.
    for (int i = 0; i < 10; ++i)
        colours[static_cast<size_t>(i)] = QColor(20 * i, 100, 200 - 10 * i);
    window.cSetColors(colours);
    const QImage picture = grabInto(&window, QStringLiteral("progress_window"));
    // Samples near the lower edge of the title panel, away from the letters. With a panel 30 high
    // starting at 0, the centre is row 14, plus 13 gives row 27 of 0 to 29. The position of
    // pnlForm is added to get from its coordinates to those of the picture.
    EXPECT_EQ(picture.pixelColor(window.pnlTop->geometry().center() + QPoint(0, window.pnlTop->height() / 2 - 2)
                                     + window.pnlForm->pos()),
              colours[5]);
    EXPECT_LE(window.pnlTop->sizeHint().width(), window.pnlTop->width()) << "the title is not clipped";

    // The window must first be active, otherwise showing the other widget would take no activation
    // away from it.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_FALSE(window.isVisible()) << "losing the activation closes the window";
    // A late progress step, as from an operation still running, must not bring the closed window
    // back.
    window.cSetPosition(150);
    EXPECT_FALSE(window.isVisible());
}

// The status bar's five panels: product, version, language, selection count, status text.
TEST(MainWindow, StatusBarShowsProductVersionLanguageSelectionAndStatus)
{
    TfrmMDI window;
    // Direct children only, so labels nested deeper in the bar do not change the count.
    const QList<QLabel*> panels = window.staMessage->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(panels.size(), 5);
    EXPECT_EQ(window.staPanels[0]->text(), QStringLiteral("VIMO Derariz Zurizaru"));
    EXPECT_EQ(window.staPanels[1]->text(), QStringLiteral("Versión 4.98"));
    EXPECT_EQ(window.staPanels[2]->text(), QStringLiteral("Español"));
    window.FShowStatus(QStringLiteral("Listo"));
    EXPECT_EQ(window.staPanels[4]->text(), QStringLiteral("  Listo"));
    // The first four panels need 220 + 120 + 120 + 130 = 590, which leaves about 910 of 1500 for
    // the status text; the check below asks for at least 550. The widths are valid only after
    // grabInto has run the layout.
    window.resize(1500, 800);
    const QImage picture = grabInto(&window, QStringLiteral("status_bar"));
    const int widths[4] = {220, 120, 120, 130};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(window.staPanels[size_t(i)]->width(), widths[i]) << i;
    EXPECT_GE(window.staPanels[4]->width(), 550);
    // The texts stand side by side in that order.
    for (int i = 1; i < 5; ++i)
        EXPECT_GT(window.staPanels[size_t(i)]->x(), window.staPanels[size_t(i - 1)]->x()) << i;
    EXPECT_GT(picture.width(), 0);
}

// The captions beside the paste and spacing options, and the hint of the ribbon's show/hide
// button that follows the picture it shows.
TEST(MainWindow, RibbonOptionCaptionsAndTheShowHideHint)
{
    TfrmMDI window;
    window.resize(1400, 800);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* paste = window.findChild<QLabel*>(QStringLiteral("txtPaste_Submenu"));
    auto* spacing = window.findChild<QLabel*>(QStringLiteral("txtSpacing_Submenu"));
    ASSERT_TRUE(paste && spacing);
    EXPECT_EQ(paste->text(), QStringLiteral("Opciones al pegar"));
    EXPECT_EQ(spacing->text(), QStringLiteral("Opciones al espaciar"));
    EXPECT_EQ(window.imgMenuShow->toolTip(), QStringLiteral("Mostrar menu"));
    EXPECT_EQ(window.imgMenuHide->toolTip(), QStringLiteral("Ocultar menu"));
    // The pointer over the button asks for the hint there.
    QWidget* button = window.pnlMenu_SubHide;
    // Sends the tooltip event to the child lying under the button's centre, or to the button
    // itself if there is none, with the position converted to the receiver's coordinates. childAt
    // skips hidden children, so after the click swaps the pictures the same point reaches the
    // other one and its hint.
    const auto hintAt = [&] {
        const QPoint at = button->rect().center();
        QWidget* under = button->childAt(at) ? button->childAt(at) : button;
        QHelpEvent help(QEvent::ToolTip, under->mapFrom(button, at), button->mapToGlobal(at));
        QApplication::sendEvent(under, &help);
        return under->toolTip();
    };
    EXPECT_EQ(hintAt(), QStringLiteral("Ocultar menu"));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(window.imgMenuShow->isVisible());
    EXPECT_EQ(hintAt(), QStringLiteral("Mostrar menu"));
}

// The about box and the password change, opened from their ribbon buttons, wear the skin's
// dialog colours.
TEST(MainWindow, AboutAndPasswordCommandsColourTheirDialogsWithTheSkin)
{
    TfrmMDI window;
    window.Services.CurrentUserID = QStringLiteral("ana");
    window.AppSkin.cSelect(7);
    // Taken as a copy before the dialogs open, to compare with the pixels sampled from them.
    const kSkinColors colours = window.AppSkin.cDialogSkin();
    window.resize(1500, 900);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QColor aboutValue;
    // Queued before the click, because the click does not return while the dialog is open; the
    // timer then fires in the dialog's event loop. An ASSERT in here leaves the lambda alone, and
    // aboutValue then stays an invalid colour that fails the comparison below.
    QTimer::singleShot(0, &window, [&] {
        ASSERT_NE(frmAbout, nullptr);
        const QImage shot = frmAbout->grab().toImage();
        shot.save(QDir::current().filePath(QStringLiteral("about_box_skin.png")));
        // Three pixels in from the right and three down from the top, clear of the left-aligned
        // text: a label 200 wide is sampled at x = 197. mapTo converts the point to the dialog's
        // coordinates, which are those of the picture.
        aboutValue = shot.pixelColor(frmAbout->pnlAppl_ValueA->mapTo(frmAbout, QPoint(frmAbout->pnlAppl_ValueA->width() - 3, 3)));
        // Ends the dialog's event loop, which lets the mouse click further down return.
        frmAbout->reject();
    });
    window.FSelectMenuTab(9);
    auto* about = window.findChild<QToolButton*>(QStringLiteral("btnSupportHelpAbout"));
    ASSERT_NE(about, nullptr);
    QTest::mouseClick(about, Qt::LeftButton);
    EXPECT_EQ(aboutValue, colours[9]);

    QColor passwordTop;
    QTimer::singleShot(0, &window, [&] {
        ASSERT_NE(frmPasswordChange, nullptr);
        const QImage shot = frmPasswordChange->grab().toImage();
        shot.save(QDir::current().filePath(QStringLiteral("password_change_skin.png")));
        passwordTop = shot.pixelColor(frmPasswordChange->pnlTop->mapTo(frmPasswordChange, QPoint(frmPasswordChange->pnlTop->width() - 3, 3)));
        frmPasswordChange->reject();
    });
    window.FSelectMenuTab(7);
    // Enabled by hand, since a button whose action is disabled ignores the click and no dialog
    // would open.
    window.cAction(QStringLiteral("actPasswordChange"))->setEnabled(true);
    auto* password = window.findChild<QToolButton*>(QStringLiteral("btnPasswordChange"));
    ASSERT_NE(password, nullptr);
    QTest::mouseClick(password, Qt::LeftButton);
    EXPECT_EQ(passwordTop, colours[5]);
}

// The about box opened from the support tab names the repository's own database: an SQLite
// file, or the server kind.
TEST(AboutBox, NamesTheDatabaseOfTheRepository)
{
    explorertest::World world;
    TfrmMDI& window = world.window;
    window.resize(1280, 800);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const struct
    {
        AdoDriver driver;
        const char* shown;
    } cases[] = {{AdoDriver::SQLite, "   SQLite"}, {AdoDriver::MariaDB, "   MySQL"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        window.Services.pConnection->cSetDriver(c.driver);
        // Declared anew for each case, so a text left from the previous round cannot satisfy the
        // check when the dialog does not appear.
        QString type;
        QTimer::singleShot(0, &window, [&] {
            ASSERT_NE(frmAbout, nullptr);
            type = frmAbout->pnlData_ValueA->text();
            frmAbout->reject();
        });
        QTest::mouseClick(window.MenuTitlePanels[9], Qt::LeftButton);
        auto* about = window.findChild<QToolButton*>(QStringLiteral("btnSupportHelpAbout"));
        ASSERT_TRUE(about && about->isVisible());
        QTest::mouseClick(about, Qt::LeftButton);
        EXPECT_EQ(type, QString::fromUtf8(c.shown));
    }
    // The connection goes on being used by the window after the loop, so the driver of the last
    // case is not left on it.
    window.Services.pConnection->cSetDriver(AdoDriver::SQLite);
}

TEST(AboutBox, ShowsVersionRepositoryAndOpensTheContactLinks)
{
    TfrmMDI main;
    main.Services.VimoDatabase.ServerName = QStringLiteral("/home/an/VIMO-Database.mdb");  // 26 characters
    ASSERT_EQ(main.Services.VimoDatabase.ServerName.size(), 26);
    QStringList opened;
    kShellHooks hooks;
    // Records the address and reports success, so no browser or mail program starts during the
    // test. The lambda refers to the local list, hence the reset of the hooks once the clicks are
    // done.
    hooks.openUrl = [&](const QUrl& pUrl) {
        opened << pUrl.toString();
        return true;
    };
    kfgSetShellHooks(hooks);

    TfrmAbout about(&main);
    EXPECT_EQ(about.pnlAppl_ValueA->text(), QStringLiteral("   4.98"));
    EXPECT_EQ(about.pnlAppl_ValueC->text(), QStringLiteral("   Español"));
    EXPECT_EQ(about.pnlApplication->text(), QStringLiteral("   APLICACIÓN"));
    about.FShowDatabaseFile();
    EXPECT_EQ(about.pnlData_ValueB->text(), QStringLiteral("   /home/an/VIMO-Database.mdb"));
    EXPECT_TRUE(about.pnlData_ValueB->toolTip().isEmpty());
    main.Services.VimoDatabase.ServerName = QStringLiteral("/home/ana/VIMO-Database.mdb");  // 27 characters
    about.FShowDatabaseFile();
    // One character more than the 26 that still fit: the first 23 are kept and "..." brings the
    // length back to 26. The full name then moves to the tooltip, which stays empty for a name
    // that fits.
    EXPECT_EQ(about.pnlData_ValueB->text(), QStringLiteral("   /home/ana/VIMO-Database..."));
    EXPECT_EQ(about.pnlData_ValueB->toolTip(), main.Services.VimoDatabase.ServerName);

    kSkinColors colours;
    for (int i = 0; i < 10; ++i)
        colours[static_cast<size_t>(i)] = QColor(200 - 15 * i, 180, 60 + 15 * i);
    about.cApplySkin(colours);
    const QImage picture = grabInto(&about, QStringLiteral("about_box"));
    const QPoint valuePoint = about.pnlAppl_ValueA->mapTo(&about, QPoint(about.pnlAppl_ValueA->width() - 3, 3));
    EXPECT_EQ(picture.pixelColor(valuePoint), colours[9]);
    for (const QLabel* label : about.findChildren<QLabel*>())
        EXPECT_LE(label->sizeHint().width(), label->width()) << label->objectName().toStdString();

    QTest::mouseClick(about.pnlInfo_ValueA, Qt::LeftButton);
    QTest::mouseClick(about.pnlInfo_ValueB, Qt::LeftButton);
    kfgResetShellHooks();
    // The extra parentheses keep the comma between the two strings from being read as a separator
    // of macro arguments. Comparing whole lists also checks the order and that each click opened
    // one address.
    EXPECT_EQ(opened, (QStringList{QStringLiteral("http://www.vimo-bpm.com"), QStringLiteral("mailto:soporte@vimo-bpm.com")}));
}
