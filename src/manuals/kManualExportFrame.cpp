/*
 * Builds the fixed window of a manual export, keeps its source and target, and switches it between
 * idle and running. FCreateCommon and FSetCommonCaptions must come before a proposal by
 * FSetTarget, which needs the folder from the one and the extension from the other. FSaveFileName
 * leads the target: the save dialog's choice goes into it, and FSetTarget derives folder, file
 * name and the two fields from it. A run is bracketed by FEnterRun and FLeaveRun; between them
 * FRunning blocks closing, FAbort records an abort and FCloseAfterRun a postponed close.
 */
#include "manuals/kManualExportFrame.h"

#include "core/kClassMainServices.h"
#include "office/kClassMSWord.h"
#include "repository/kfgRecords.h"
#include "util/kfgDialogs.h"
#include "util/kfgForms.h"
#include "util/kfgMessages.h"
#include "util/kfgSettings.h"
#include "util/kfgTitles.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTimer>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

// Must stay above kManualWordNotStarted, which is built from it at start-up: objects at namespace
// scope are initialised in the order in which they stand in the file.
const QString kManualWordHeading = QStringLiteral(" CREAR DOCUMENTACIÓN MS-WORD \r\n \r\n ");
const QString kManualWordNotStarted =
    kManualWordHeading
    + QStringLiteral("Sistema no puede \r\n \r\n abrir el aplicación Word \r\n \r\n Chequear si el Word está instalado ");

namespace {

// The button takes text, icon, tooltip and enabled state from its action, so captions set later
// and the locking of a run reach it without further code. pAction must not be null.
QToolButton* frameButton(QWidget* pParent, const char* pName, QAction* pAction, QStyle::StandardPixmap pIcon,
                         Qt::ToolButtonStyle pStyle)
{
    auto* button = new QToolButton(pParent);
    button->setObjectName(QLatin1String(pName));
    // The first button made for an action decides the icon; a second one, such as btnPublish2
    // after btnPublish, finds it set and shares it.
    if (pAction->icon().isNull())
        pAction->setIcon(pParent->style()->standardIcon(pIcon));
    button->setDefaultAction(pAction);
    button->setToolButtonStyle(pStyle);
    button->setAutoRaise(true);
    return button;
}

QLabel* frameLabel(QWidget* pParent, const char* pName)
{
    auto* label = new QLabel(pParent);
    label->setObjectName(QLatin1String(pName));
    // Names and status texts are shown as they are; with Qt's automatic format, text that looks
    // like markup would be rendered.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A field that only displays: the values change through FSetTarget, never by typing, so what is
// shown cannot drift from FTargetFile and FTargetPath.
QLineEdit* frameValue(QWidget* pParent, const char* pName)
{
    auto* edit = new QLineEdit(pParent);
    edit->setObjectName(QLatin1String(pName));
    edit->setReadOnly(true);
    edit->setEnabled(false);
    return edit;
}

QFrame* framePanel(QWidget* pParent, const char* pName, const char* pColour)
{
    auto* panel = new QFrame(pParent);
    panel->setObjectName(QLatin1String(pName));
    // The selector carries the object name so that the colour stays on this panel; a plain QFrame
    // rule would also colour nested frames and labels, since QLabel is a QFrame.
    panel->setStyleSheet(QStringLiteral("QFrame#%1{background:%2;}").arg(QLatin1String(pName), QLatin1String(pColour)));
    return panel;
}

// "caption|pattern|caption|pattern" as Qt's name filters.
QStringList frameFilters(const QString& pFilter)
{
    const QStringList parts = pFilter.split(u'|');
    QStringList filters;
    // Takes the parts in pairs: "Documento Word|*.docx" becomes "Documento Word (*.docx)". A last
    // caption without a pattern is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2)
        filters << parts[i] + QStringLiteral(" (") + parts[i + 1] + u')';
    return filters;
}

// Trimmed of every character up to 32 at both ends.
QString frameTrim(const QString& pText)
{
    // The bounds may cross: for an empty or all-blank text last ends at first - 1, the length
    // becomes 0 and the result is empty.
    qsizetype first = 0;
    qsizetype last = pText.size() - 1;
    while (first <= last && pText[first].unicode() <= 32)
        ++first;
    while (last >= first && pText[last].unicode() <= 32)
        --last;
    return pText.mid(first, last - first + 1);
}

}  // namespace

// Cleans a text for the document: outer blanks off, inner runs of blanks folded, and on request
// line breaks and tabs turned into blanks and a closing full stop added. Without pLineBreaks, line
// breaks and tabs inside the text stay.
QString kManualExportFrame::FEditionNormalize(const QString& pText, bool pLineBreaks, bool pEndMark)
{
    QString text = frameTrim(pText);
    if (pLineBreaks) {
        text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        text.replace(u'\r', u' ');
        text.replace(u'\n', u' ');
        text.replace(u'\t', u' ');
    }
    // Character 11, the vertical tab that Word uses for a manual line break, becomes a blank even
    // when pLineBreaks is false.
    text.replace(QChar(11), u' ');
    // Longest run first: twelve blanks become four in the pass for nine and one in the pass for
    // four.
    for (int run = 9; run >= 2; --run)
        text.replace(QString(run, u' '), QStringLiteral(" "));
    text = frameTrim(text);
    // An empty text stays empty, and the test must come first because back() needs a character.
    // "Listo" becomes "Listo.", while "Listo?" is left alone.
    if (pEndMark && !text.isEmpty() && !QStringLiteral(".?!").contains(text.back()))
        text += u'.';
    return text;
}

// The customised flags name a title but no close button, so the window is left through actClose or
// Esc. The constructor only builds controls; captions, source and target come later.
kManualExportFrame::kManualExportFrame(kClassMainServices* pServices, const QString& pObjectName, QWidget* pParent)
    : QDialog(pParent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::MSWindowsFixedSizeDialogHint),
      Services(pServices)
{
    setObjectName(pObjectName);
    setModal(true);
    setStyleSheet(QStringLiteral("QDialog{background:#b0bbd4;} QLabel,QToolButton{color:#3a3a3a;}"));

    // Adding the action to the dialog is what makes its shortcut work from any control of the
    // window, even if no button showed it.
    auto makeAction = [this](const char* pName) {
        auto* action = new QAction(this);
        action->setObjectName(QLatin1String(pName));
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        return action;
    };
    actHelp = makeAction("actHelp");
    actPublish = makeAction("actPublish");
    actClose = makeAction("actClose");
    actDefineTarget = makeAction("actDefineTarget");
    actView = makeAction("actView");
    actAbort = makeAction("actAbort");
    actHelp->setShortcut(QKeySequence(Qt::Key_F1));
    actPublish->setShortcuts({QKeySequence(Qt::Key_F2), QKeySequence(Qt::CTRL | Qt::Key_S)});
    // Esc reaches keyPressEvent, which knows whether a run is under way.
    actView->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    // The lambdas call the handlers when the action fires, so the edition's overrides run although
    // they are connected while the base class is still being constructed.
    connect(actHelp, &QAction::triggered, this, [this] { actHelpExecute(); });
    connect(actPublish, &QAction::triggered, this, [this] { actPublishExecute(); });
    connect(actClose, &QAction::triggered, this, [this] { actCloseExecute(); });
    connect(actDefineTarget, &QAction::triggered, this, [this] { actDefineTargetExecute(); });
    connect(actView, &QAction::triggered, this, [this] { actViewExecute(); });
    connect(actAbort, &QAction::triggered, this, [this] { actAbortExecute(); });

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    pnlMenu = framePanel(this, "pnlMenu", "#d5e1ef");
    pnlMenu->setMinimumHeight(48);
    auto* menu = new QHBoxLayout(pnlMenu);
    menu->setContentsMargins(4, 2, 4, 2);
    menu->addStretch();
    btnHelp = frameButton(pnlMenu, "btnHelp", actHelp, QStyle::SP_DialogHelpButton, Qt::ToolButtonIconOnly);
    btnView = frameButton(pnlMenu, "btnView", actView, QStyle::SP_FileDialogContentsView, Qt::ToolButtonIconOnly);
    btnPublish = frameButton(pnlMenu, "btnPublish", actPublish, QStyle::SP_DialogSaveButton, Qt::ToolButtonIconOnly);
    btnClose = frameButton(pnlMenu, "btnClose", actClose, QStyle::SP_DialogCloseButton, Qt::ToolButtonIconOnly);
    for (QToolButton* button : {btnHelp, btnView, btnPublish, btnClose}) {
        button->setMinimumSize(50, 40);
        menu->addWidget(button);
    }
    outer->addWidget(pnlMenu);

    QFrame* pnlMain = framePanel(this, "Panel1", "#8bb1e0");
    auto* blocks = new QHBoxLayout(pnlMain);
    blocks->setContentsMargins(8, 8, 8, 8);
    blocks->setSpacing(8);
    outer->addWidget(pnlMain, 1);

    pnlDestination = framePanel(pnlMain, "pnlDestination", "#d5e1ef");
    auto* destination = new QVBoxLayout(pnlDestination);
    pnlWhere = frameLabel(pnlDestination, "pnlWhere");
    pnlWhere->setStyleSheet(QStringLiteral("background:#b0bbd4;font-weight:bold;padding:8px;"));
    destination->addWidget(pnlWhere);
    Panel13 = framePanel(pnlDestination, "Panel13", "#eaeaea");
    auto* target = new QGridLayout(Panel13);
    txtTarget = frameLabel(Panel13, "txtTarget");
    txtTargetFile = frameLabel(Panel13, "txtTargetFile");
    lblFile = frameValue(Panel13, "lblFile");
    btnTarget = frameButton(Panel13, "btnTarget", actDefineTarget, QStyle::SP_DirOpenIcon, Qt::ToolButtonIconOnly);
    txtTargetPath = frameLabel(Panel13, "txtTargetPath");
    lblPath = frameValue(Panel13, "lblPath");
    target->addWidget(txtTarget, 0, 0, 1, 2);
    target->addWidget(txtTargetFile, 1, 0, 1, 2);
    target->addWidget(lblFile, 2, 0);
    target->addWidget(btnTarget, 2, 1);
    target->addWidget(txtTargetPath, 3, 0, 1, 2);
    target->addWidget(lblPath, 4, 0, 1, 2);
    target->setRowStretch(5, 1);
    destination->addWidget(Panel13, 1);
    blocks->addWidget(pnlDestination, 1);

    Panel9 = framePanel(pnlMain, "Panel9", "#d5e1ef");
    auto* results = new QVBoxLayout(Panel9);
    pnlPublish = frameLabel(Panel9, "pnlPublish");
    pnlPublish->setStyleSheet(QStringLiteral("background:#b0bbd4;font-weight:bold;padding:8px;"));
    results->addWidget(pnlPublish);
    Panel2 = framePanel(Panel9, "Panel2", "#eaeaea");
    auto* result = new QGridLayout(Panel2);
    txtResults = frameLabel(Panel2, "txtResults");
    btnPublish2 = frameButton(Panel2, "btnPublish2", actPublish, QStyle::SP_DialogSaveButton, Qt::ToolButtonTextBesideIcon);
    btnView2 = frameButton(Panel2, "btnView2", actView, QStyle::SP_FileDialogContentsView, Qt::ToolButtonTextBesideIcon);
    btnAbort = frameButton(Panel2, "btnAbort", actAbort, QStyle::SP_BrowserStop, Qt::ToolButtonTextBesideIcon);
    // Equal sizes keep the block from shifting when btnPublish2 and btnAbort change places.
    for (QToolButton* button : {btnPublish2, btnView2, btnAbort})
        button->setMinimumSize(217, 40);
    result->addWidget(txtResults, 0, 0);
    // Abort lies on the create button's place while a run lasts.
    result->addWidget(btnPublish2, 1, 0);
    result->addWidget(btnAbort, 1, 0);
    result->addWidget(btnView2, 2, 0);
    result->setRowStretch(3, 1);
    results->addWidget(Panel2, 1);
    barExecution = new QProgressBar(Panel9);
    barExecution->setObjectName(QStringLiteral("barExecution"));
    barExecution->setRange(0, 100);
    barExecution->setTextVisible(false);
    barExecution->hide();
    results->addWidget(barExecution);
    blocks->addWidget(Panel9, 1);

    outer->addWidget(framePanel(this, "Panel4", "#d5e1ef"));
    staMessage = new QStatusBar(this);
    staMessage->setObjectName(QStringLiteral("staMessage"));
    staMessage->setSizeGripEnabled(false);
    staMessage->setStyleSheet(QStringLiteral("QStatusBar{background:#d5e1ef;}"));
    staPanel = frameLabel(staMessage, "staPanel");
    staMessage->addWidget(staPanel, 1);
    outer->addWidget(staMessage);

    dlgSave = new QFileDialog(this);
    dlgSave->setObjectName(QStringLiteral("dlgSave"));
    dlgSave->setAcceptMode(QFileDialog::AcceptSave);
    dlgSave->setFileMode(QFileDialog::AnyFile);
    dlgSave->setOption(QFileDialog::DontConfirmOverwrite, false);

    resize(589, 431);
    // Connected to finished, so FormClose runs after the dialog has ended, not when a close is
    // merely asked for and refused.
    connect(this, &QDialog::finished, this, [this] { FormClose(); });
}

kManualExportFrame::~kManualExportFrame() = default;

void kManualExportFrame::FCreateCommon(const QString& pIniSection)
{
    // The queries are borrowed from Services, which must outlive their use here; without Services
    // the four pointers stay as they were.
    if (Services) {
        pQueryExclusive = &Services->qryExclusive;
        pQueryAux1 = &Services->qryAux1;
        pQueryAux2 = &Services->qryAux2;
        pQueryMain = &Services->qryMain;
    }
    FIniSection = pIniSection;
    FResultFile.clear();
    actView->setEnabled(false);
    FTargetPath = kfgGetLastPath(FIniSection, QStringLiteral("MS Word/"));
    // The rest of the code joins folder and file name without a separator, so the folder must end
    // with a slash. An empty folder stays empty, as a lone slash would mean the root.
    if (!FTargetPath.isEmpty() && !FTargetPath.endsWith(u'/'))
        FTargetPath += u'/';
    FTargetFile.clear();
    dlgSave->setDirectory(FTargetPath);
    // With the file name just cleared this is the folder alone; its closing slash tells FSetTarget
    // that no file is chosen yet.
    FSaveFileName = FTargetPath + FTargetFile;
    kfgDialogNoResize(dlgSave);
    btnAbort->hide();
}

// Fills the three ids and names from the explorer's selection. At level -1 with all ids given,
// project and group are looked up and the model becomes "NOT DEFINED"; at -2 only the project is
// kept. Without a project the group and model members keep their earlier values, so the caller
// must heed false.
bool kManualExportFrame::FSetSourceCommon(const QString& pDatabaseID, const QString& pGroupID, const QString& pModelID,
                                          int pLevel, const QString& pRefusal)
{
    const QString notDefined = QStringLiteral("NOT DEFINED");
    if (pDatabaseID.isEmpty()) {
        FDatabaseID.clear();
        FDatabaseName = notDefined;
        kfgMessageError(pRefusal);
        return false;
    }
    FDatabaseID = pDatabaseID;
    FDatabaseName = kfgGetDatabaseName(pQueryAux1, FDatabaseID);
    if (!pGroupID.isEmpty() && pLevel >= -1) {
        FGroupID = pGroupID;
        FGroupName = kfgGetGroupName(pQueryAux1, FGroupID);
    } else {
        FGroupID.clear();
        FGroupName = notDefined;
    }
    if (!pModelID.isEmpty() && pLevel >= 0) {
        FModelID = pModelID;
        FModelName = kfgGetModelName(pQueryAux1, FModelID);
    } else {
        FModelID.clear();
        FModelName = notDefined;
    }
    return true;
}

void kManualExportFrame::FSetCommonCaptions(const QString& pPublish, const QString& pView)
{
    actDefineTarget->setText(QStringLiteral("Definir archivo destino"));
    actPublish->setText(pPublish);
    actView->setText(pView);
    actHelp->setText(QStringLiteral("Ayuda"));
    actClose->setText(QStringLiteral("Volver"));
    actAbort->setText(QStringLiteral("Abortar"));
    pnlWhere->setText(QStringLiteral("Definir donde"));
    pnlPublish->setText(QStringLiteral("Crear y visualizar"));
    txtTarget->setText(QStringLiteral("Destino"));
    txtTargetPath->setText(QStringLiteral("Directorio"));
    txtTargetFile->setText(QStringLiteral("Nombre del archivo"));
    txtResults->setText(QStringLiteral("Resultado"));
    dlgSave->setWindowTitle(QStringLiteral("Definir archivo destino"));
    dlgSave->setNameFilters(frameFilters(QStringLiteral("Documento Word|*.docx|Documento Word 97-2003|*.doc")));
    // The plain captions set above are read back and spaced here, so this has to follow them.
    txtTarget->setText(kfgSpacedTitle(txtTarget->text(), false));
    txtResults->setText(kfgSpacedTitle(txtResults->text(), false));
    dlgSave->setWindowTitle(kfgSpacedTitle(dlgSave->windowTitle(), true));
    FDefaultExt = QStringLiteral("docx");
    // The dialog appends this to a name typed without an extension; FSetTarget uses the same
    // FDefaultExt for its proposals.
    dlgSave->setDefaultSuffix(FDefaultExt);
    staPanel->clear();
    // Runs last because it copies the captions; an action renamed afterwards would keep its old
    // hint.
    for (QAction* action : {actDefineTarget, actPublish, actView, actHelp, actClose, actAbort})
        action->setToolTip(action->text());
}

void kManualExportFrame::FSetTitleFromAction(const QString& pFallback)
{
    // The hook may be unset, and calling an empty std::function throws, hence the fallback.
    QString caption = OnActionCaption ? OnActionCaption() : pFallback;
    // The ribbon's two-line captions end with the edition's name.
    caption = caption.split(QRegularExpression(QStringLiteral("[\r\n]+"))).last();
    setWindowTitle(kfgSpacedTitle(caption, true));
}

// With pPropose, replaces the file name by the edition's first free one in the current folder;
// otherwise takes FSaveFileName unchanged, even if that file exists. Both ways end by refreshing
// the two fields.
void kManualExportFrame::FSetTarget(bool pPropose)
{
    if (pPropose) {
        const QString base = FProposedBaseName();
        // Tries "Manual.docx", then "Manual (1).docx", "Manual (2).docx" and so on for the base
        // "Manual". Nothing is created, so the name is free only at the moment of the test.
        for (int n = 0;; ++n) {
            FTargetFile = base;
            if (n > 0)
                FTargetFile += QStringLiteral(" (%1)").arg(n);
            FTargetFile += u'.' + FDefaultExt;
            // From the second pass on, FSaveFileName holds the name just tried; its folder part is
            // the same, so the search stays in one folder. A name ending with a slash is a folder
            // and is taken whole.
            FTargetPath = QFileInfo(FSaveFileName).path() + u'/';
            if (FSaveFileName.endsWith(u'/'))
                FTargetPath = FSaveFileName;
            dlgSave->setDirectory(FTargetPath);
            FSaveFileName = FTargetPath + FTargetFile;
            if (!QFileInfo::exists(FSaveFileName))
                break;
        }
    } else {
        const QFileInfo file(FSaveFileName);
        FTargetFile = file.fileName();
        FTargetPath = FSaveFileName.endsWith(u'/') ? FSaveFileName : file.path() + u'/';
    }
    lblFile->setText(FTargetFile);
    lblPath->setText(FTargetPath);
}

bool kManualExportFrame::FRunSaveDialog()
{
    dlgSave->setDirectory(FTargetPath);
    dlgSave->selectFile(FTargetFile);
    const QString chosen = kfgRunFileDialog(dlgSave);
    // An empty result means no choice was made; FSaveFileName then keeps the earlier target.
    if (chosen.isEmpty())
        return false;
    FSaveFileName = chosen;
    return true;
}

void kManualExportFrame::actDefineTargetExecute()
{
    // The result can be ignored: after a cancel FSetTarget(false) derives the target again from
    // the unchanged FSaveFileName. A proposal here would overwrite the user's chosen name.
    FRunSaveDialog();
    FSetTarget(false);
}

void kManualExportFrame::actAbortExecute()
{
    // Only raises the flag and stops nothing by itself; FEnterRun lowers it for the next run.
    FAbort = true;
}

void kManualExportFrame::actCloseExecute()
{
    close();
}

void kManualExportFrame::FViewResult(kClassMSWord& pWord)
{
    // A name of three characters or fewer counts as no document, which covers the empty one left
    // by FCreateCommon.
    if (FResultFile.size() <= 3) {
        kfgMessageWarning(kManualWordHeading + QStringLiteral("Word no puede \r\n \r\n abrir el documento \r\n \r\n "));
        return;
    }
    if (!pWord.cWord_Start(false)) {
        kfgMessageError(kManualWordNotStarted);
        return;
    }
    pWord.cWord_SetWindowPos(x(), y(), width(), height());
    pWord.cWord_Maximize();
    pWord.cDocument_Open(FResultFile);
    pWord.cWord_BringToFront();
}

QString kManualExportFrame::cStatusText() const
{
    return staPanel->text();
}

void kManualExportFrame::FSetStatus(const QString& pText)
{
    staPanel->setText(pText);
}

// Locks the window for a run. Each call needs its FLeaveRun, on failing paths too, because
// closeEvent refuses to close while FRunning is set.
void kManualExportFrame::FEnterRun()
{
    barExecution->setValue(0);
    barExecution->show();
    btnPublish2->hide();
    btnAbort->show();
    // Disabling the actions also silences their shortcuts and both buttons of each; actAbort is
    // left out so that it stays usable.
    for (QAction* action : {actPublish, actView, actHelp, actClose})
        action->setEnabled(false);
    pnlDestination->setEnabled(false);
    // Cleared at the start, so an abort or a postponed close from an earlier run does not affect
    // this one.
    FAbort = false;
    FRunning = true;
    FCloseAfterRun = false;
}

void kManualExportFrame::FLeaveRun(bool pViewEnabled)
{
    // Must be cleared before the postponed close below, which closeEvent would otherwise ignore.
    FRunning = false;
    btnAbort->hide();
    btnPublish2->show();
    for (QAction* action : {actPublish, actHelp, actClose})
        action->setEnabled(true);
    pnlDestination->setEnabled(true);
    // The caller decides on View, since a run may end without a document to show.
    actView->setEnabled(pViewEnabled);
    if (FCloseAfterRun) {
        FCloseAfterRun = false;
        // Closes from the event loop, after the code that called FLeaveRun has returned; closing
        // directly would run FormClose in the middle of it.
        QTimer::singleShot(0, this, [this] { close(); });
    }
}

bool kManualExportFrame::event(QEvent* pEvent)
{
    if (pEvent->type() == QEvent::WindowActivate)
        FormActivate();
    return QDialog::event(pEvent);
}

// One showing can call FormActivate twice, here and from event, so an override must bear being
// repeated.
void kManualExportFrame::showEvent(QShowEvent* pEvent)
{
    QDialog::showEvent(pEvent);
    // Showing counts as an activation also where the platform activates no window by itself.
    FormActivate();
}

void kManualExportFrame::closeEvent(QCloseEvent* pEvent)
{
    // The writer still uses the dialog's members: nothing closes it during a run.
    if (FRunning) {
        // The request is dropped, not remembered; only Esc in keyPressEvent sets FCloseAfterRun.
        pEvent->ignore();
        return;
    }
    QDialog::closeEvent(pEvent);
}

// Takes Esc away from QDialog, which would reject the dialog even during a run. Idle, Esc closes;
// during a run it is remembered if EscClosesAfterRun is set and otherwise swallowed.
void kManualExportFrame::keyPressEvent(QKeyEvent* pEvent)
{
    if (pEvent->key() != Qt::Key_Escape) {
        QDialog::keyPressEvent(pEvent);
        return;
    }
    pEvent->accept();
    if (!FRunning)
        close();
    else if (EscClosesAfterRun)
        FCloseAfterRun = true;
}
