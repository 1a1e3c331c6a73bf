#include "maintenance/FormImportBackup.h"

#include "core/kClassMainServices.h"
#include "diagram/kfgSymbolServices.h"
#include "platform/AdoConnection.h"
#include "platform/AdoError.h"
#include "platform/AdoQuery.h"
#include "platform/AdoTransaction.h"
#include "platform/AdoWholeRun.h"
#include "repository/kfgRecords.h"
#include "util/kMessageWindows.h"
#include "util/kMessageWindows.h"
#include "util/kMessageWindows.h"
#include "util/kfgControls.h"
#include "util/kfgConvert.h"
#include "util/kfgExchangeForms.h"
#include "util/kfgForms.h"
#include "util/kfgCommandStop.h"
#include "util/kfgMessages.h"
#include "util/kfgSettings.h"
#include "util/kfgTitles.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace {

const QString kRestoreIniSection = QStringLiteral("Project.Backup");
// Restored counts equal to the file's are drawn in this blue; the others stay grey.
const QColor kRestoreMatchColor(46, 92, 138);
const QColor kRestoreOtherColor(128, 128, 128);

void restoreTextColor(QLabel* pLabel, const QColor& pColor)
{
    QPalette palette = pLabel->palette();
    palette.setColor(QPalette::WindowText, pColor);
    pLabel->setPalette(palette);
}

}  // namespace

TfrmImportBackup::TfrmImportBackup(QWidget* pParent)
    : QDialog(pParent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmImportBackup"));
    setModal(true);
    const kClassMethodology* methodology = nullptr;
    if (kClassMainServices* services = kfgMainServices()) {
        Query = &services->qryMain;
        QueryAux = &services->qryAux1;
        methodology = &services->Methodology;
    }

    const kExchangeFrame frame = kfgExchangeFrame(this);
    pnlForm = frame.pnlForm;
    pnlMenu = frame.pnlMenu;
    lblFormTitle = frame.lblFormTitle;
    QHBoxLayout* menu = frame.Menu;
    QVBoxLayout* column = frame.Column;
    QHBoxLayout* blocks = frame.Blocks;
    btnSave = kfgBarButton(pnlMenu, menu, "btnSave");
    btnHelp = kfgBarButton(pnlMenu, menu, "btnHelp");
    btnClose = kfgBarButton(pnlMenu, menu, "btnClose");

    // A block: its number and title, then two captioned panels.
    const auto block = [&](int pIndex) {
        const QString n = QString::number(pIndex + 1);
        pnlBlock[pIndex] = kfgExchangePanel(pnlForm, QStringLiteral("pnlBlock_") + n);
        auto* layout = new QVBoxLayout(pnlBlock[pIndex]);
        layout->setContentsMargins(6, 6, 6, 6);
        auto* head = new QHBoxLayout;
        pnlNumber[pIndex] = kfgExchangeText(pnlBlock[pIndex], QStringLiteral("pnlNumber_") + n, n);
        pnlNumber[pIndex]->setAutoFillBackground(true);
        pnlNumber[pIndex]->setAlignment(Qt::AlignCenter);
        pnlNumber[pIndex]->setMinimumSize(28, 28);
        pnlTitle[pIndex] = kfgExchangeText(pnlBlock[pIndex], QStringLiteral("pnlTitle_") + n);
        pnlTitle[pIndex]->setAutoFillBackground(true);
        pnlTitle[pIndex]->setMinimumHeight(28);
        head->addWidget(pnlNumber[pIndex]);
        head->addWidget(pnlTitle[pIndex], 1);
        layout->addLayout(head);
        blocks->addWidget(pnlBlock[pIndex], 1);
        return layout;
    };
    const auto captioned = [](QVBoxLayout* pBlock, QLabel*& pCaption, const QString& pCaptionName, QFrame*& pPanel,
                              const QString& pPanelName) {
        QWidget* owner = pBlock->parentWidget();
        pCaption = kfgExchangeText(owner, pCaptionName);
        pPanel = kfgExchangePanel(owner, pPanelName);
        pBlock->addWidget(pCaption);
        pBlock->addWidget(pPanel);
    };
    // A panel of counts: the project's name, then six captioned values and a hidden seventh.
    const auto counts = [](QFrame* pPanel, const QString& pPrefix, QLabel*& pProjectName, const QString& pProjectLabel,
                           std::array<QLabel*, 6>& pCaptions, std::array<QLabel*, 7>& pValues, const QString& pValuePrefix) {
        auto* grid = new QGridLayout(pPanel);
        grid->setContentsMargins(6, 4, 6, 4);
        pProjectName = kfgExchangeText(pPanel, pProjectLabel);
        grid->addWidget(pProjectName, 0, 0, 1, 2);
        static const char* const kinds[] = {"Groups", "Models", "ObjDef", "ObjOcc", "CxnDef", "CxnOcc", "Projects"};
        for (int i = 0; i < 7; ++i) {
            pValues[i] = kfgExchangeText(pPanel, pValuePrefix + QLatin1String(kinds[i]), QStringLiteral("---"));
            pValues[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            pValues[i]->setMinimumWidth(90);
            if (i == 6) {
                pValues[i]->hide();
                continue;
            }
            pCaptions[i] = kfgExchangeText(pPanel, pPrefix + QLatin1String(kinds[i]));
            grid->addWidget(pCaptions[i], i + 1, 0);
            grid->addWidget(pValues[i], i + 1, 1);
        }
    };

    // Block 1: the file and what it holds.
    QVBoxLayout* first = block(0);
    captioned(first, txtPanel_11, QStringLiteral("txtPanel_11"), pnlPanel_11, QStringLiteral("pnlPanel_11"));
    auto* fileLayout = new QGridLayout(pnlPanel_11);
    fileLayout->setContentsMargins(6, 6, 6, 6);
    txtFilename = kfgExchangeText(pnlPanel_11, QStringLiteral("txtFilename"));
    txtPath = kfgExchangeText(pnlPanel_11, QStringLiteral("txtPath"));
    lblFilename = new QLineEdit(pnlPanel_11);
    lblFilename->setObjectName(QStringLiteral("lblFilename"));
    lblPath = new QLineEdit(pnlPanel_11);
    lblPath->setObjectName(QStringLiteral("lblPath"));
    for (QLineEdit* field : {lblFilename, lblPath}) {
        field->setReadOnly(true);
        field->setMinimumWidth(300);
        field->installEventFilter(this);
    }
    btnChange = new QPushButton(pnlPanel_11);
    btnChange->setObjectName(QStringLiteral("btnChange"));
    btnChange->setAutoDefault(false);
    btnChange->setFocusPolicy(Qt::NoFocus);
    fileLayout->addWidget(txtFilename, 0, 0);
    fileLayout->addWidget(lblFilename, 0, 1);
    fileLayout->addWidget(txtPath, 1, 0);
    fileLayout->addWidget(lblPath, 1, 1);
    fileLayout->addWidget(btnChange, 2, 1, Qt::AlignRight);
    captioned(first, txtPanel_12, QStringLiteral("txtPanel_12"), pnlPanel_12, QStringLiteral("pnlPanel_12"));
    counts(pnlPanel_12, QStringLiteral("txtFile"), txtFileProjectName, QStringLiteral("txtFileProjectName"), txtFile,
           valFile, QStringLiteral("valFile"));
    first->addStretch();

    // Block 2: the restore and what it wrote.
    QVBoxLayout* second = block(1);
    captioned(second, txtPanel_21, QStringLiteral("txtPanel_21"), pnlPanel_21, QStringLiteral("pnlPanel_21"));
    auto* runLayout = new QVBoxLayout(pnlPanel_21);
    runLayout->setContentsMargins(6, 6, 6, 6);
    btnBigSave = new QPushButton(pnlPanel_21);
    btnBigSave->setObjectName(QStringLiteral("btnBigSave"));
    btnBigSave->setAutoDefault(false);
    btnBigSave->setFocusPolicy(Qt::NoFocus);
    btnBigSave->setMinimumHeight(40);
    runLayout->addWidget(btnBigSave);
    barExecution = new QProgressBar(pnlPanel_21);
    barExecution->setObjectName(QStringLiteral("barExecution"));
    barExecution->setTextVisible(false);
    barExecution->hide();
    runLayout->addWidget(barExecution);
    captioned(second, txtPanel_22, QStringLiteral("txtPanel_22"), pnlPanel_22, QStringLiteral("pnlPanel_22"));
    counts(pnlPanel_22, QStringLiteral("txtProj"), txtProjProjectName, QStringLiteral("txtProjProjectName"), txtProj,
           valRest, QStringLiteral("valRest"));
    second->addStretch();

    pnlMessage = kfgExchangeText(pnlForm, QStringLiteral("pnlMessage"));
    pnlMessage->setAutoFillBackground(true);
    pnlMessage->setMinimumHeight(28);
    column->addWidget(pnlMessage);

    actClose = kfgWindowAction(this, "actClose", {}, btnClose);
    actSave = kfgWindowAction(this, "actSave", {}, btnSave);
    connect(btnBigSave, &QPushButton::clicked, actSave, &QAction::trigger);
    actChange = kfgWindowAction(this, "actChange", {}, btnChange);
    actHelp = kfgWindowAction(this, "actHelp", {QKeySequence(Qt::Key_F1)}, btnHelp);
    for (auto [action, buttons] : {std::pair<QAction*, QList<QWidget*>>{actClose, {btnClose}},
                                   {actSave, {btnSave, btnBigSave}},
                                   {actChange, {btnChange}},
                                   {actHelp, {btnHelp}}})
        for (QWidget* button : buttons)
            connect(action, &QAction::enabledChanged, button, &QWidget::setEnabled);
    connect(actClose, &QAction::triggered, this, [this] { actCloseExecute(); });
    connect(actSave, &QAction::triggered, this, [this] { actSaveExecute(); });
    connect(actChange, &QAction::triggered, this, [this] { actChangeExecute(); });
    connect(actHelp, &QAction::triggered, this, [this] { actHelpExecute(); });

    BackupFileName = QStringLiteral("Not defined");
    BackupPath = kfgGetLastPath(kRestoreIniSection, QStringLiteral("Backup\\"));
    OnRunOpenDialog = [](QFileDialog* pDialog) { return pDialog->exec() == QDialog::Accepted; };
    FSetCaptions(QStringLiteral("Backup de proyecto"), QStringLiteral("Restaurar"));

    FileImport.cSetQueries(Query, QueryAux, methodology);
    FileImport.cSetFileControls(valFile[0], valFile[1], valFile[2], valFile[3], valFile[4], valFile[5], valFile[6]);
    FileImport.cSetRestoreControls(barExecution, valRest[0], valRest[1], valRest[2], valRest[3], valRest[4], valRest[5],
                                   valRest[6]);
}

TfrmImportBackup::~TfrmImportBackup() = default;

void TfrmImportBackup::FSetCaptions(const QString& pGroupLabel, const QString& pActionCaption)
{
    const auto caption = [](QAction* pAction, QAbstractButton* pButton, const QString& pText) {
        pAction->setText(pText);
        pAction->setToolTip(pText);
        if (pButton)
            pButton->setText(pText);
    };
    caption(actClose, btnClose, QStringLiteral("Cerrar"));
    caption(actSave, btnSave, QStringLiteral("Restaurar proyecto desde el backup"));
    btnBigSave->setText(actSave->text());
    caption(actChange, btnChange, QStringLiteral("Modificar archivo de backup"));
    caption(actHelp, btnHelp, QStringLiteral("Ayuda"));
    pnlTitle[0]->setText(QStringLiteral("SELECCIONAR ARCHIVO DE BACKUP"));
    txtPanel_11->setText(QStringLiteral("Definir archivo de backup VIMO para restauración"));
    txtFilename->setText(QStringLiteral("Nombre del archivo"));
    txtPath->setText(QStringLiteral("Directorio"));
    txtPanel_12->setText(QStringLiteral("Contenido del archivo de backup"));
    const QString kinds[] = {QStringLiteral("Grupos"),
                             QStringLiteral("Modelos"),
                             QStringLiteral("Objetos"),
                             QStringLiteral("Ocurrencias de objetos"),
                             QStringLiteral("Relaciones"),
                             QStringLiteral("Ocurrencias de relaciones")};
    for (int i = 0; i < 6; ++i) {
        txtFile[i]->setText(kinds[i]);
        txtProj[i]->setText(kinds[i]);
    }
    pnlTitle[1]->setText(QStringLiteral("RESTAURAR BACKUP DEL PROYECTO"));
    txtPanel_21->setText(QStringLiteral("Restaurar proyecto VIMO desde el backup"));
    txtPanel_22->setText(QStringLiteral("Contenido del proyecto restaurado"));
    lblFormTitle->setText(kfgSpacedTitle(pGroupLabel + QStringLiteral(" / ") + pActionCaption, true));

    TextNotDefined = QStringLiteral("No definido");
    TextProject = QStringLiteral("Proyecto");
    MsgDefineFile = QStringLiteral("Por favor, defina el archivo de backup a restaurar");
    MsgReading = QStringLiteral("Leyendo el contenido del archivo de backup... Por favor, espere");
    MsgEnabled = QStringLiteral("Restauración del archivo de backup habilitada");
    MsgRestoring = QStringLiteral("Restaurando backup del proyecto... Por favor, espere");
    MsgUpdatingExplorer = QStringLiteral("Actualizando el Process Explorer con el proyecto restaurado");
    MsgRestored = QStringLiteral("Backup del proyecto restaurado con éxito");
    MsgNotRestored = QStringLiteral("El backup del proyecto no fue restaurado");
    MsgUnexpected = QStringLiteral("Error inesperado durante la restauración.\r\n\r\nNada fue modificado en el repositorio.");
    MsgExplorerNotUpdated =
        QStringLiteral("El backup del proyecto fue restaurado, pero el Process Explorer no pudo ser actualizado: ");
}

void TfrmImportBackup::cApplySkin(const kSkinColors& pColors)
{
    kfgPaintBackground(this, pColors[0]);
    kfgPaintBackground(pnlForm, pColors[1]);
    kfgPaintBackground(pnlMenu, pColors[2]);
    kfgSkinTextOn(lblFormTitle, pColors[2]);
    kfgPaintBackground(pnlMessage, pColors[3]);
    kfgSkinTextOn(pnlMessage, pColors[3]);
    for (int i = 0; i < 2; ++i) {
        kfgPaintBackground(pnlBlock[i], pColors[4]);
        kfgPaintBackground(pnlNumber[i], pColors[5]);
        kfgSkinTextOn(pnlNumber[i], pColors[5]);
        kfgPaintBackground(pnlTitle[i], pColors[6]);
        kfgSkinTextOn(pnlTitle[i], pColors[6]);
    }
    for (QLabel* caption : {txtPanel_11, txtPanel_12, txtPanel_21, txtPanel_22})
        kfgSkinTextOn(caption, pColors[4]);
    for (QFrame* panel : {pnlPanel_11, pnlPanel_12, pnlPanel_21, pnlPanel_22})
        kfgPaintBackground(panel, pColors[7]);
}

void TfrmImportBackup::showEvent(QShowEvent* pEvent)
{
    QDialog::showEvent(pEvent);
    FormShow();
    FormActivate();
}

void TfrmImportBackup::FormShow()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    BackupPath = kfgGetLastPath(kRestoreIniSection, QStringLiteral("Backup\\"));
    if (!BackupPath.isEmpty() && !BackupPath.endsWith(QLatin1Char('/')))
        BackupPath += QLatin1Char('/');
    BackupFileName = TextNotDefined;
    FResetFile();
    FShowMessage(MsgDefineFile);
    QApplication::restoreOverrideCursor();
}

void TfrmImportBackup::FormActivate()
{
    if (CenterOver)
        kfgCenterForm(this, CenterOver);
    for (QWidget* panel : {static_cast<QWidget*>(txtPanel_12), static_cast<QWidget*>(pnlPanel_12),
                           static_cast<QWidget*>(txtPanel_22), static_cast<QWidget*>(pnlPanel_22)})
        panel->hide();
}

void TfrmImportBackup::FShowMessage(const QString& pText)
{
    pnlMessage->setText(QStringLiteral("   ") + pText);
    pnlMessage->repaint();
}

void TfrmImportBackup::FClearFileCounts()
{
    for (QLabel* value : valFile)
        value->setText(QStringLiteral("---"));
    txtFileProjectName->setText(TextProject + QLatin1Char(':'));
}

void TfrmImportBackup::FClearRestoredCounts()
{
    for (QLabel* value : valRest) {
        value->setText(QStringLiteral("---"));
        restoreTextColor(value, kRestoreOtherColor);
    }
    txtProjProjectName->setText(TextProject + QLatin1Char(':'));
}

void TfrmImportBackup::FColorRestoredCounts()
{
    for (int i = 0; i < 7; ++i) {
        const QString text = valRest[i]->text();
        const bool match = text != QLatin1String("---") && text == valFile[i]->text();
        restoreTextColor(valRest[i], match ? kRestoreMatchColor : kRestoreOtherColor);
    }
}

void TfrmImportBackup::FResetFile()
{
    FClearFileCounts();
    BackupFileName = TextNotDefined;
    lblFilename->setText(QLatin1Char(' ') + BackupFileName);
    lblPath->setText(QLatin1Char(' ') + BackupPath);
    OpenFileName.clear();
    FClearRestoredCounts();
    actSave->setEnabled(false);
}

void TfrmImportBackup::FSetActionsEnabled(bool pEnabled)
{
    for (QAction* action : {actSave, actChange, actClose, actHelp})
        action->setEnabled(pEnabled);
}

void TfrmImportBackup::actChangeExecute()
{
    FSetActionsEnabled(false);
    // Made for each use, so that no hidden dialog keeps watching a folder.
    auto* dlgOpen = new QFileDialog(this);
    dlgOpen->setObjectName(QStringLiteral("dlgOpen"));
    dlgOpen->setAcceptMode(QFileDialog::AcceptOpen);
    dlgOpen->setFileMode(QFileDialog::ExistingFile);
    dlgOpen->setDefaultSuffix(QStringLiteral("vbk"));
    dlgOpen->setNameFilter(QStringLiteral("Archivo de backup VIMO (*.vbk)"));
    dlgOpen->setWindowTitle(kfgTitleText(actChange->text(), true, 3));
    kfgDialogNoResize(dlgOpen);
    dlgOpen->setDirectory(BackupPath);
    if (!OpenFileName.isEmpty())
        dlgOpen->selectFile(OpenFileName);
    // A cancelled dialog keeps the earlier choice.
    if (OnRunOpenDialog && OnRunOpenDialog(dlgOpen)) {
        const QStringList chosen = dlgOpen->selectedFiles();
        if (!chosen.isEmpty() && !chosen.first().isEmpty())
            OpenFileName = chosen.first();
    }
    delete dlgOpen;
    if (!OpenFileName.isEmpty() && QFileInfo(OpenFileName).isFile()) {
        FShowMessage(MsgReading);
        if (FReadFile(OpenFileName)) {
            FShowMessage(MsgEnabled);
            actSave->setEnabled(true);
        } else {
            FShowMessage(MsgDefineFile);
        }
    } else {
        FShowMessage(MsgDefineFile);
        actSave->setEnabled(false);
    }
    actChange->setEnabled(true);
    actClose->setEnabled(true);
    actHelp->setEnabled(true);
}

bool TfrmImportBackup::FReadFile(const QString& pFileName)
{
    const QFileInfo file(pFileName);
    if (!file.isFile())
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    BackupFileName = file.fileName();
    BackupPath = kfgExchangeFolderOf(pFileName);
    if (FileImport.FileOpen)
        FileImport.cResetState();
    txtPanel_22->hide();
    pnlPanel_22->hide();
    txtPanel_12->show();
    pnlPanel_12->show();
    FClearFileCounts();
    FClearRestoredCounts();
    const bool read = FileImport.cFile_Open(pFileName);
    if (read) {
        lblFilename->setText(BackupFileName);
        lblPath->setText(BackupPath);
        txtFileProjectName->setText(TextProject + QStringLiteral(": ") + FileImport.FileDatabaseName);
        actSave->setEnabled(true);
    } else {
        FResetFile();
    }
    QApplication::restoreOverrideCursor();
    return read;
}

void TfrmImportBackup::actSaveExecute()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FSetActionsEnabled(false);
    bool restored = false;
    try {
        FClearRestoredCounts();
        txtPanel_22->show();
        pnlPanel_22->show();
        pnlPanel_22->repaint();
        FShowMessage(MsgRestoring);
        restored = FRestore();
        if (restored) {
            FShowMessage(MsgUpdatingExplorer);
            if (OnProjectRestored)
                OnProjectRestored(RestoredDatabaseID, FileImport.TargetDatabaseName);
            FColorRestoredCounts();
            kfgSetLastPath(kRestoreIniSection, BackupPath);
        }
    } catch (...) {
        // The restore itself has ended (FRestore keeps its own errors): once committed, only the
        // explorer or the dialog could not follow. An error leaving this slot would end the
        // program.
        kfgLogError(QStringLiteral("Unexpected error on TfrmImportBackup::actSaveExecute"));
        QApplication::restoreOverrideCursor();
        kfgMessageError(restored ? MsgExplorerNotUpdated + FileImport.TargetDatabaseName
                                 : MsgNotRestored + QStringLiteral("\r\n\r\n") + MsgUnexpected);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    QApplication::restoreOverrideCursor();
    // A restore that was rolled back is not reported as done: the box has said why. One that left
    // rows of the file out says how many beside the project's name.
    QString status = MsgNotRestored;
    if (restored) {
        status = MsgRestored + QStringLiteral(": ") + FileImport.TargetDatabaseName;
        if (const QString leftOut = FLeftOutRows(); !leftOut.isEmpty())
            status += QStringLiteral(" (no restauradas: %1)").arg(leftOut);
    }
    FShowMessage(status);
    FSetActionsEnabled(true);
}

bool TfrmImportBackup::FRestore()
{
    RestoredDatabaseID.clear();
    if (Query == nullptr || QueryAux == nullptr || Query->Connection() == nullptr)
        return false;
    // Every box of the run waits until the transaction has ended: a box waits for the user, and
    // an open transaction holds its locks on a server all that time.
    FileImport.HoldMessages = true;
    QString failure;
    bool kept = false;
    // The backup file is the restore's input: a run the server took as a deadlock's victim runs
    // again whole, and its messages are forgotten with it.
    AdoWholeRun whole(Query->Connection());
    whole.cRun([&] {
        FileImport.HeldMessages.clear();
        failure.clear();
        RestoredDatabaseID.clear();
        try {
            AdoTransaction transaction(*Query->Connection());
            // The engine's own failure is among its held messages.
            if (FileImport.cImport_ProjectData(1, QStringLiteral("0"))) {
                const QString id = FileImport.TargetDatabaseID;
                txtProjProjectName->setText(TextProject + QStringLiteral(": ") + FileImport.TargetDatabaseName);
                RestoredDatabaseID = id;
                if (kfgDeleteDuplicateObjOcc(Query, QueryAux, id) < 0 || kfgAdjustPostRestoreBackup(Query, id) < 0
                    || !FCreateUserView()) {
                    failure = MsgNotRestored;
                } else {
                    transaction.cCommit();
                    kept = true;
                }
            }
        } catch (const AdoError& error) {
            // The repository's own words go to the log; the user reads why in his.
            kfgLogError(error.message());
            failure = error.writersBusy() ? kfgCommandStopReason(error)
                                          : MsgNotRestored + QStringLiteral(": ") + kfgAdoUserReason(error) + u'.';
        } catch (const std::exception& error) {
            kfgLogError(QStringLiteral("Unexpected error on TfrmImportBackup::FRestore: ") + QString::fromLocal8Bit(error.what()));
            failure = MsgNotRestored + QStringLiteral("\r\n\r\n") + MsgUnexpected;
        } catch (...) {
            kfgLogError(QStringLiteral("Unexpected error on TfrmImportBackup::FRestore"));
            failure = MsgNotRestored + QStringLiteral("\r\n\r\n") + MsgUnexpected;
        }
        return kept;
    });
    FileImport.HoldMessages = false;
    const QStringList held = std::exchange(FileImport.HeldMessages, {});
    QApplication::restoreOverrideCursor();
    for (const QString& text : held)
        kfgShowPlainMessage(text);
    if (!failure.isEmpty())
        kfgMessageError(failure);
    if (kept && !FLeftOutText().isEmpty())
        kfgMessageWarning(FLeftOutText());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (!kept) {
        RestoredDatabaseID.clear();
        return false;
    }
    // The rights are read again only once the view is in the repository for good.
    if (kClassMainServices* services = kfgMainServices(); services && !services->cIsAdministrator())
        services->CertifyUser.cLoadRights();
    return true;
}

QString TfrmImportBackup::FLeftOutRows() const
{
    QStringList rows;
    const int relationships = FileImport.LeftOutConnectors;
    const int occurrences = FileImport.LeftOutConnectorOccs;
    if (relationships > 0)
        rows << (relationships == 1 ? QStringLiteral("1 relación")
                                    : QStringLiteral("%1 relaciones").arg(kfgFormatThousands(relationships)));
    if (occurrences > 0)
        rows << (occurrences == 1 ? QStringLiteral("1 ocurrencia de relación")
                                  : QStringLiteral("%1 ocurrencias de relación").arg(kfgFormatThousands(occurrences)));
    return rows.join(QStringLiteral(" y "));
}

QString TfrmImportBackup::FLeftOutText() const
{
    const QString rows = FLeftOutRows();
    if (rows.isEmpty())
        return QString();
    const bool one = FileImport.LeftOutConnectors + FileImport.LeftOutConnectorOccs == 1;
    return (one ? QStringLiteral("No fue restaurada %1 del archivo, porque el archivo no contiene lo que une.")
                : QStringLiteral("No fueron restauradas %1 del archivo, porque el archivo no contiene lo que unen."))
               .arg(rows)
           + QStringLiteral("\r\n\r\nEl resto del proyecto fue restaurado.");
}

bool TfrmImportBackup::FCreateUserView()
{
    kClassMainServices* services = kfgMainServices();
    if (!services || !OnExplorerProject || services->cIsAdministrator())
        return true;
    const QString profile = kfgGetBestUserProfile(QueryAux, services->CurrentUserID, OnExplorerProject());
    if (profile.isEmpty())
        return true;
    return kfgCreateDefaultUserView(Query, services->CurrentUserID, profile, RestoredDatabaseID);
}

void TfrmImportBackup::closeEvent(QCloseEvent* pEvent)
{
    if (FileImport.FileOpen)
        FileImport.cResetState();
    QDialog::closeEvent(pEvent);
}

void TfrmImportBackup::keyPressEvent(QKeyEvent* pEvent)
{
    if (!kfgEscapeCloses(pEvent, actClose, [this] { actCloseExecute(); }))
        QDialog::keyPressEvent(pEvent);
}

bool TfrmImportBackup::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (kfgFilePanelPress(this, pWatched, pEvent, {pnlMenu, lblFormTitle}, {lblFilename, lblPath}, actChange))
        return true;
    return QDialog::eventFilter(pWatched, pEvent);
}

void TfrmImportBackup::actCloseExecute()
{
    close();
}

void TfrmImportBackup::actHelpExecute()
{
    kfgShowHelpTopic(131);
}
