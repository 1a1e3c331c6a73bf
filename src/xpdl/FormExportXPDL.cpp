/*
 * Runs the modal window that exports one BPMN model to an XPDL file. At each showing it asks
 * OnGetModel for the model; only a suitable one enables the export and the file choice, and a
 * fresh file name is then proposed in the folder used last. The export hands SaveFileName, the
 * model's id and the two options to Exporter, within one snapshot of the repository when its
 * queries are set, then reports the outcome and closes the window, whether it worked or not.
 * Buttons act through four QActions, so a small and a big button for the same task share one
 * handler and one enabled state.
 */
#include "xpdl/FormExportXPDL.h"

#include "core/kClassMainServices.h"
#include "diagram/kfgSymbolServices.h"
#include "export/kExportRun.h"
#include "platform/AdoSnapshotReading.h"
#include "util/kfgControls.h"
#include "util/kfgConvert.h"
#include "util/kfgExchangeForms.h"
#include "util/kfgFolders.h"
#include "util/kfgForms.h"
#include "util/kfgMessages.h"
#include "util/kfgTitles.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>

#include <algorithm>
#include <QVBoxLayout>

namespace {

constexpr int kXpdlBpmnModelType = 150;
const QString kXpdlSuffix = QStringLiteral(".xpdl");
// What a refused run did not make.
const QString kXpdlWhat = QStringLiteral("el archivo XPDL");

// A file box shows the whole text when it fits, else the text with its middle left out, so that a
// long name never widens the window; the whole text is the box's tooltip.
void xpdlShowInBox(QLineEdit* pBox, const QString& pText)
{
    const QMargins margins = pBox->textMargins();
    // The frame and the box's own margin of two pixels on each side.
    const int room = pBox->width() - margins.left() - margins.right()
                     - 2 * (pBox->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, pBox) + 2) - 2;
    // The leading space is part of the measured text, so it takes its share of the room.
    const QString whole = QLatin1Char(' ') + pText;
    // A box narrower than its margins would give a negative width, hence the floor of 0.
    pBox->setText(pBox->fontMetrics().elidedText(whole, Qt::ElideMiddle, std::max(room, 0)));
    // setText leaves the cursor at the end, which can scroll the start of the text out of view.
    pBox->setCursorPosition(0);
    // The tooltip is also a sign for resizeEvent: when it is not empty, the box shows a file name
    // that must be fitted again.
    pBox->setToolTip(pText);
}

QPushButton* xpdlBigButton(QWidget* pParent, const char* pName)
{
    auto* button = new QPushButton(pParent);
    button->setObjectName(QLatin1String(pName));
    // Push buttons in a dialog are auto-default otherwise, and Enter could start an export or open
    // the file dialog unasked.
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::NoFocus);
    button->setMinimumHeight(40);
    return button;
}

}  // namespace

// Builds the widgets first, then the actions and their connections, and sets the captions last,
// because FSetCaptions writes to nearly all of them. The model is not read here but at each
// showing, so one window can serve several models in turn.
TfrmExportXPDL::TfrmExportXPDL(QWidget* pParent)
    : QDialog(pParent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmExportXPDL"));
    setModal(true);
    // Without main services the window still opens; the missing queries are dealt with when the
    // export is started.
    if (kClassMainServices* services = kfgMainServices())
        Exporter.cSetQueries(&services->qryAux1, &services->qryAux2);

    const kExchangeFrame frame = kfgExchangeFrame(this);
    pnlForm = frame.pnlForm;
    pnlMenu = frame.pnlMenu;
    lblFormTitle = frame.lblFormTitle;
    QHBoxLayout* menu = frame.Menu;
    QVBoxLayout* column = frame.Column;
    QHBoxLayout* blocks = frame.Blocks;
    btnExecute = kfgBarButton(pnlMenu, menu, "btnExecute");
    btnFilename = kfgBarButton(pnlMenu, menu, "btnFilename");
    btnHelp = kfgBarButton(pnlMenu, menu, "btnHelp");
    btnClose = kfgBarButton(pnlMenu, menu, "btnClose");
    // The three blocks have the same build and share the width equally. The arrays count from 0,
    // the visible numbers and the names of block, number and title from 1.
    for (int i = 0; i < 3; ++i) {
        const QString n = QString::number(i + 1);
        pnlBlock[i] = kfgExchangePanel(pnlForm, QStringLiteral("pnlBlock_") + n);
        auto* layout = new QVBoxLayout(pnlBlock[i]);
        layout->setContentsMargins(6, 6, 6, 6);
        auto* head = new QHBoxLayout;
        pnlNumber[i] = kfgExchangeText(pnlBlock[i], QStringLiteral("pnlNumber_") + n, n);
        pnlNumber[i]->setAutoFillBackground(true);
        pnlNumber[i]->setAlignment(Qt::AlignCenter);
        pnlNumber[i]->setMinimumSize(28, 28);
        pnlTitle[i] = kfgExchangeText(pnlBlock[i], QStringLiteral("pnlTitle_") + n);
        pnlTitle[i]->setAutoFillBackground(true);
        pnlTitle[i]->setMinimumHeight(28);
        head->addWidget(pnlNumber[i]);
        head->addWidget(pnlTitle[i], 1);
        layout->addLayout(head);
        txtPanel[i] = kfgExchangeText(pnlBlock[i], QStringLiteral("txtPanel_%11").arg(i + 1));
        layout->addWidget(txtPanel[i]);
        pnlPanel[i] = kfgExchangePanel(pnlBlock[i], QStringLiteral("pnlPanel_%11").arg(i + 1));
        layout->addWidget(pnlPanel[i], 1);
        blocks->addWidget(pnlBlock[i], 1);
    }

    // Block 1: the file.
    auto* fileLayout = new QGridLayout(pnlPanel[0]);
    fileLayout->setContentsMargins(6, 6, 6, 6);
    txtFile = kfgExchangeText(pnlPanel[0], QStringLiteral("txtFile"));
    txtPath = kfgExchangeText(pnlPanel[0], QStringLiteral("txtPath"));
    lblFile = new QLineEdit(pnlPanel[0]);
    lblFile->setObjectName(QStringLiteral("lblFile"));
    lblPath = new QLineEdit(pnlPanel[0]);
    lblPath->setObjectName(QStringLiteral("lblPath"));
    for (QLineEdit* field : {lblFile, lblPath}) {
        field->setReadOnly(true);
        field->setEnabled(false);
        // The boxes shorten their text to their width, so this minimum also sets how much of a
        // name can be read at the least.
        field->setMinimumWidth(260);
    }
    btnFilenameBig = xpdlBigButton(pnlPanel[0], "btnFilenameBig");
    fileLayout->addWidget(txtFile, 0, 0);
    fileLayout->addWidget(lblFile, 0, 1);
    fileLayout->addWidget(txtPath, 1, 0);
    fileLayout->addWidget(lblPath, 1, 1);
    fileLayout->addWidget(btnFilenameBig, 2, 0, 1, 2);

    // Block 2: the options, kept between showings.
    auto* optionLayout = new QVBoxLayout(pnlPanel[1]);
    optionLayout->setContentsMargins(6, 6, 6, 6);
    ckbRuleColors = new QCheckBox(pnlPanel[1]);
    ckbRuleColors->setObjectName(QStringLiteral("ckbRuleColors"));
    ckbRuleSizes = new QCheckBox(pnlPanel[1]);
    ckbRuleSizes->setObjectName(QStringLiteral("ckbRuleSizes"));
    optionLayout->addWidget(ckbRuleColors);
    optionLayout->addWidget(ckbRuleSizes);
    optionLayout->addStretch();

    // Block 3: the export.
    auto* runLayout = new QVBoxLayout(pnlPanel[2]);
    runLayout->setContentsMargins(6, 6, 6, 6);
    btnExecuteBig = xpdlBigButton(pnlPanel[2], "btnExecuteBig");
    runLayout->addWidget(btnExecuteBig);
    runLayout->addStretch();

    pnlMessage = kfgExchangeText(pnlForm, QStringLiteral("pnlMessage"));
    pnlMessage->setAutoFillBackground(true);
    pnlMessage->setMinimumHeight(28);
    column->addWidget(pnlMessage);

    actClose = kfgWindowAction(this, "actClose", {}, btnClose);
    actExecute = kfgWindowAction(this, "actExecute", {}, btnExecute);
    // The big button triggers the action instead of calling the handler, so a disabled action
    // stops it as well.
    connect(btnExecuteBig, &QPushButton::clicked, actExecute, &QAction::trigger);
    actFilename = kfgWindowAction(this, "actFilename", {}, btnFilename);
    connect(btnFilenameBig, &QPushButton::clicked, actFilename, &QAction::trigger);
    actHelp = kfgWindowAction(this, "actHelp", {QKeySequence(Qt::Key_F1)}, btnHelp);
    // Passes each change of an action's state on to its buttons, so FormShow need only switch the
    // action. The signal comes only on a change; actions and buttons both start enabled and
    // therefore agree from the outset.
    for (auto [action, buttons] : {std::pair<QAction*, QList<QWidget*>>{actClose, {btnClose}},
                                   {actExecute, {btnExecute, btnExecuteBig}},
                                   {actFilename, {btnFilename, btnFilenameBig}},
                                   {actHelp, {btnHelp}}})
        for (QWidget* button : buttons)
            connect(action, &QAction::enabledChanged, button, &QWidget::setEnabled);
    connect(actClose, &QAction::triggered, this, [this] { actCloseExecute(); });
    connect(actExecute, &QAction::triggered, this, [this] { actExecuteExecute(); });
    connect(actFilename, &QAction::triggered, this, [this] { actFilenameExecute(); });
    connect(actHelp, &QAction::triggered, this, [this] { actHelpExecute(); });

    QString folder = kfgEnsureFolder(kfgProgramFolder() + QStringLiteral("Xpdl/"), kfgProgramFolder());
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    // Only the folder part lasts: when a model is found, FormShow replaces the name "VIMO.xpdl"
    // with one made from the model.
    SaveFileName = folder + QStringLiteral("VIMO") + kXpdlSuffix;
    // A replaceable step: the function gets the prepared dialog and answers whether a file was
    // accepted. actFilenameExecute then reads the selection from the dialog itself, so a
    // substitute has to leave its choice there.
    OnRunSaveDialog = [](QFileDialog* pDialog) { return pDialog->exec() == QDialog::Accepted; };
    FSetCaptions();
    ckbRuleColors->setChecked(true);
    ckbRuleSizes->setChecked(true);
}

TfrmExportXPDL::~TfrmExportXPDL() = default;

// Needs all widgets and actions in place. It also fills the message texts, so it has to run before
// the first showing, when FormShow displays one of them.
void TfrmExportXPDL::FSetCaptions()
{
    const auto caption = [](QAction* pAction, QAbstractButton* pButton, const QString& pText, const QString& pHint) {
        pAction->setText(pText);
        pAction->setToolTip(pHint);
        if (pButton)
            pButton->setText(pText);
    };
    caption(actExecute, btnExecute, QStringLiteral("Exportar modelo a archivo"),
            QStringLiteral("Exportar modelo BPMN a archivo .XPDL"));
    // The big buttons copy the action's text, so these lines have to follow the caption call for
    // the same action.
    btnExecuteBig->setText(actExecute->text());
    caption(actFilename, btnFilename, QStringLiteral("Definir archivo a crear"),
            QStringLiteral("Definir el archivo .XPDL a crear"));
    btnFilenameBig->setText(actFilename->text());
    caption(actHelp, btnHelp, QStringLiteral("Ayuda"), QStringLiteral("Ayuda"));
    caption(actClose, btnClose, QStringLiteral("Volver"), QStringLiteral("Volver"));
    pnlTitle[0]->setText(QStringLiteral("DEFINIR ARCHIVO"));
    txtPanel[0]->setText(QStringLiteral("ARCHIVO A CREAR"));
    txtFile->setText(QStringLiteral("Nombre del archivo"));
    txtPath->setText(QStringLiteral("Directorio"));
    pnlTitle[1]->setText(QStringLiteral("DEFINIR OPCIONES"));
    txtPanel[1]->setText(QStringLiteral("NORMALIZACIÓN DE OBJETOS"));
    ckbRuleColors->setText(QStringLiteral("Convertir colores de los objetos"));
    ckbRuleSizes->setText(QStringLiteral("Convertir tamaños de los objetos"));
    pnlTitle[2]->setText(QStringLiteral("EXPORTAR MODELO"));
    txtPanel[2]->setText(QStringLiteral("CREAR ARCHIVO XPDL"));
    lblFormTitle->setText(kfgSpacedTitle(QStringLiteral("Exportar modelo BPMN a archivo XPDL"), true));

    MsgEnabled = QStringLiteral("Exportación del modelo habilitada");
    MsgNotEnabled = QStringLiteral("Exportación del modelo no habilitada");
    MsgDone = QStringLiteral("Exportación completada con éxito");
    MsgLaneOne = QStringLiteral(
        "El modelo contiene una lane vertical.\r\n\r\nEste objeto no puede ser importado en algunas herramientas BPM.");
    MsgLanesMany = QStringLiteral(
        "El modelo contiene lanes verticales.\r\n\r\nEste objeto no puede ser importado en algunas herramientas BPM.");
    MsgFailed = QStringLiteral("Error al exportar el modelo a archivo XPDL");
}

// Uses the entries 0 to 7 and 9 of pColors. Each text colour is derived from the entry painted
// behind it, so the two indexes must be changed together to keep the text readable.
void TfrmExportXPDL::cApplySkin(const kSkinColors& pColors)
{
    kfgPaintBackground(this, pColors[0]);
    kfgPaintBackground(pnlForm, pColors[1]);
    kfgPaintBackground(pnlMenu, pColors[2]);
    kfgSkinTextOn(lblFormTitle, pColors[2]);
    kfgPaintBackground(pnlMessage, pColors[3]);
    kfgSkinTextOn(pnlMessage, pColors[3]);
    for (int i = 0; i < 3; ++i) {
        kfgPaintBackground(pnlBlock[i], pColors[4]);
        kfgSkinTextOn(txtPanel[i], pColors[4]);
        kfgPaintBackground(pnlNumber[i], pColors[5]);
        kfgSkinTextOn(pnlNumber[i], pColors[5]);
        kfgPaintBackground(pnlTitle[i], pColors[6]);
        kfgSkinTextOn(pnlTitle[i], pColors[6]);
        kfgPaintBackground(pnlPanel[i], pColors[7]);
    }
    // A line edit fills its field with the Base role, not with the window background, so the role
    // is named here.
    for (QLineEdit* field : {lblFile, lblPath})
        kfgPaintBackground(field, pColors[9], QPalette::Base);
}

// FormShow comes first, so the model, the file name and the message are set before the window is
// placed.
void TfrmExportXPDL::showEvent(QShowEvent* pEvent)
{
    QDialog::showEvent(pEvent);
    FormShow();
    FormActivate();
}

// Takes over the model the owner offers and tells whether it can be exported. Without a callback
// the id stays empty, which counts as no model.
bool TfrmExportXPDL::FGetModel()
{
    QString id;
    QString name;
    int type = 0;
    if (OnGetModel)
        OnGetModel(id, name, type);
    if (!id.isEmpty() && type == kXpdlBpmnModelType) {
        ExportModelID = id;
        ExportModelName = name;
        return true;
    }
    // Clears what an earlier showing left, so the id and name of a former model do not linger.
    ExportModelID = QStringLiteral("0");
    ExportModelName.clear();
    return false;
}

// Prepares the window for the model of this showing: the file name is made anew each time, while
// the folder carries over from the last SaveFileName, including one the user picked.
void TfrmExportXPDL::FormShow()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool found = FGetModel();
    actExecute->setEnabled(found);
    actFilename->setEnabled(found);
    if (found) {
        // The name is the time stamp, the cleaned model name and the suffix, and FUniqueFileName
        // adds a counter if that file exists already.
        SaveFileName = FUniqueFileName(kfgExchangeFolderOf(SaveFileName) + kfgTimeStampPrefix()
                                       + kfgCleanFileName(ExportModelName) + kXpdlSuffix);
        FShowFileName();
        FShowMessage(MsgEnabled);
    } else {
        for (QLineEdit* box : {lblFile, lblPath}) {
            box->setText(QStringLiteral("---"));
            // The empty tooltip tells resizeEvent that no file is shown; otherwise it would
            // replace the dashes with SaveFileName.
            box->setToolTip(QString());
        }
        FShowMessage(MsgNotEnabled);
    }
    QApplication::restoreOverrideCursor();
}

// Centres the window over CenterOver, and leaves it where it is when none is set. It runs at
// showing, on each activation and on a resize while visible, so a window dragged elsewhere returns
// to the centre when it is activated again.
void TfrmExportXPDL::FormActivate()
{
    if (!CenterOver)
        return;
    kfgCenterForm(this, CenterOver);
    // A window larger than the main window keeps its top-left corner inside it.
    const QRect main = CenterOver->frameGeometry();
    const QRect form = frameGeometry();
    // If centring puts the left edge at 0 while the main window starts at 100, the maximum moves
    // it to 100. An edge that is already inside keeps its value.
    if (form.left() < main.left() || form.top() < main.top())
        move(std::max(form.left(), main.left()), std::max(form.top(), main.top()));
}

// Returns the name itself when it is free, else the first free one with a counter: "a.xpdl"
// becomes "a (01).xpdl", then "a (02).xpdl", up to 98. When all of these are taken the original
// name comes back, although that file exists.
QString TfrmExportXPDL::FUniqueFileName(const QString& pFileName)
{
    if (!QFileInfo::exists(pFileName))
        return pFileName;
    QString stem = pFileName;
    // The case is ignored, so "A.XPDL" gives "A (01).xpdl" and not a doubled suffix.
    if (stem.endsWith(kXpdlSuffix, Qt::CaseInsensitive))
        stem.chop(kXpdlSuffix.size());
    for (int counter = 1; counter <= 98; ++counter) {
        // arg fills only the counter's own piece of text, so a percent sign in the file name is
        // not taken for a place marker.
        const QString candidate = stem + QStringLiteral(" (%1)").arg(counter, 2, 10, QLatin1Char('0')) + kXpdlSuffix;
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
    return pFileName;
}

// Call it after each change of SaveFileName and of the box widths, since the shortened text fits
// only the width it was measured for.
void TfrmExportXPDL::FShowFileName()
{
    xpdlShowInBox(lblFile, QFileInfo(SaveFileName).fileName());
    xpdlShowInBox(lblPath, kfgExchangeFolderOf(SaveFileName));
}

void TfrmExportXPDL::FShowMessage(const QString& pText)
{
    pnlMessage->setText(QStringLiteral("  ") + pText);
    // Lets the message be painted at once, before a message box or further work holds up the event
    // loop. Other waiting events are handled here too, so callers must expect handlers to run
    // during this call.
    QApplication::processEvents();
}

void TfrmExportXPDL::actFilenameExecute()
{
    // Made for each use, so that no hidden dialog keeps watching a folder.
    QFileDialog dlgSave(this);
    dlgSave.setObjectName(QStringLiteral("dlgSave"));
    dlgSave.setAcceptMode(QFileDialog::AcceptSave);
    dlgSave.setFileMode(QFileDialog::AnyFile);
    // Added when the user types no extension: "modelo" becomes "modelo.xpdl".
    dlgSave.setDefaultSuffix(QStringLiteral("xpdl"));
    dlgSave.setNameFilter(QStringLiteral("Archivos XPDL (*.xpdl)"));
    dlgSave.setWindowTitle(kfgSpacedTitle(actFilename->text(), true));
    kfgDialogNoResize(&dlgSave);
    dlgSave.setDirectory(kfgExchangeFolderOf(SaveFileName));
    dlgSave.selectFile(SaveFileName);
    // A missing callback counts as a cancelled dialog, and SaveFileName stays as it was.
    if (OnRunSaveDialog && OnRunSaveDialog(&dlgSave)) {
        const QStringList chosen = dlgSave.selectedFiles();
        if (!chosen.isEmpty() && !chosen.first().isEmpty()) {
            // Taken as chosen, without FUniqueFileName, so that the user can deliberately pick an
            // existing file.
            SaveFileName = chosen.first();
            FShowFileName();
        }
    }
}

void TfrmExportXPDL::actExecuteExecute()
{
    // The package and the lanes the closing message counts from one state of the repository: a
    // model another user saves meanwhile is written as it stood when the export began.
    AdoSnapshotReading reading;
    QString problem;
    // Without its queries the export refuses the run itself, saying so.
    if (Exporter.QueriesSet && !reading.cBegin({&Exporter.pQuery, &Exporter.pQueryAux}, &problem)) {
        // No export is tried when the snapshot cannot begin. The reason is worded for the user and
        // goes down the same failure path as a failed export.
        LastExportOK = false;
        problem = kfgExportSnapshotRefused(kXpdlWhat, problem);
    } else {
        // Gives the exporter a way to ask about a lost snapshot. It is set only when one was
        // begun, since without queries there is none to lose.
        if (Exporter.QueriesSet)
            Exporter.ReadsLost = [&reading] { return kfgExportSnapshotLost(reading, kXpdlWhat); };
        LastExportOK =
            Exporter.cExport(SaveFileName, ExportModelID, ckbRuleColors->isChecked(), ckbRuleSizes->isChecked());
        // The function refers to the local reading, while Exporter lives as long as the window;
        // left in place, it would point to an object that is gone after this call.
        Exporter.ReadsLost = {};
        problem = Exporter.cGetLastError();
    }
    if (!LastExportOK) {
        // A file that was not written is never reported as exported.
        FShowMessage(MsgFailed);
        kfgMessageError(MsgFailed + QStringLiteral("\r\n\r\n") + problem);
        close();
        return;
    }
    // Must come before cEnd, or the lanes could be counted from a later state than the one written
    // to the file.
    const int lanes = Exporter.cCountVerticalLanes();
    // Ended before the message boxes, so the snapshot is not held while the user reads them.
    reading.cEnd();
    FShowMessage(MsgDone);
    // Vertical lanes do not make the export fail: the file is written, and the warning carries the
    // success text as well. One lane gets the singular wording, two or more the plural.
    if (lanes == 1)
        kfgMessageWarning(MsgLaneOne + QStringLiteral("\r\n\r\n\r\n") + MsgDone);
    else if (lanes >= 2)
        kfgMessageWarning(MsgLanesMany + QStringLiteral("\r\n\r\n\r\n") + MsgDone);
    else
        kfgMessageInfo(MsgDone);
    close();
}

// The base class handles the event first and its answer is returned unchanged; the centring is
// only an addition. Activation also comes when the user returns from another window.
bool TfrmExportXPDL::event(QEvent* pEvent)
{
    const bool handled = QDialog::event(pEvent);
    if (pEvent->type() == QEvent::WindowActivate)
        FormActivate();
    return handled;
}

void TfrmExportXPDL::resizeEvent(QResizeEvent* pEvent)
{
    QDialog::resizeEvent(pEvent);
    // Sizes set before the window is shown need no care, as showEvent fills the boxes and places
    // the window itself.
    if (!isVisible())
        return;
    // A window that changes its size while shown stays centred, and its boxes fit their texts.
    FormActivate();
    if (!lblFile->toolTip().isEmpty())
        FShowFileName();
}

// Escape takes the same way as the close action instead of QDialog's own reject; other keys keep
// the dialog's usual handling.
void TfrmExportXPDL::keyPressEvent(QKeyEvent* pEvent)
{
    if (pEvent->key() == Qt::Key_Escape) {
        pEvent->accept();
        actCloseExecute();
        return;
    }
    QDialog::keyPressEvent(pEvent);
}

bool TfrmExportXPDL::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // A frameless window has no title bar to drag, so the menu bar and the title stand in for it.
    // The type is tested before the cast, which is valid only for mouse events, and the press is
    // still passed on afterwards.
    if (pEvent->type() == QEvent::MouseButtonPress && (pWatched == pnlMenu || pWatched == lblFormTitle))
        kfgDragWindow(this, static_cast<QMouseEvent*>(pEvent)->button());
    return QDialog::eventFilter(pWatched, pEvent);
}

void TfrmExportXPDL::actCloseExecute()
{
    close();
}

void TfrmExportXPDL::actHelpExecute()
{
    kfgShowHelpTopic(181);
}
