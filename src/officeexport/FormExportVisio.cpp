/*
 * Drives the export of models to a Visio drawing from a dialog. The constructor completes the
 * shared frame with two scale lists and the choice of a master drawing. Unlike the PowerPoint and
 * Word dialogs, this one runs its own save sequence: lock the controls, clear the abort flag, run
 * the engine, report, unlock. The engine gets a copy of the control values and reports back
 * through hooks that call into the dialog. A successful run stores its target in LastFile, which
 * the open action later hands to the shell.
 */
#include "officeexport/FormExportVisio.h"

#include "util/kfgMessages.h"
#include "util/kfgSettings.h"
#include "util/kfgShell.h"
#include "util/kfgTitles.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QToolButton>

namespace {

const QString visioHeading = QStringLiteral(" CREAR DIBUJO MS-VISIO ");

// Leaves SuccessText unset: actSaveExecute reports with AbortText and DoneText alone.
kExportFrameSetup visioSetup()
{
    kExportFrameSetup setup;
    setup.ObjectName = "frmExportVisio";
    setup.ResourceCaption = QStringLiteral("CREATE MS-VISIO DRAWING");
    setup.Title = QStringLiteral("Exportar Dibujo Visio");
    setup.IniSection = QStringLiteral("Export.Visio");
    setup.Subfolder = QStringLiteral("MS Visio/");
    setup.DefaultExt = QStringLiteral("vsdx");
    // Only the newer format is written.
    setup.SaveFilter = QStringLiteral("Dibujo Visio|*.vsdx");
    setup.HelpTopic = 188;
    setup.Heading = visioHeading;
    setup.SaveCaption = QStringLiteral("Crear dibujo");
    setup.OpenCaption = QStringLiteral("Mostrar dibujo");
    setup.ResultCaption = QStringLiteral("DIBUJO VISIO");
    setup.Block3Title = QStringLiteral("ESTABLECER FORMATO");
    setup.AbortText = QStringLiteral(" Criación de dibujo Visio abortada ");
    setup.DoneText = QStringLiteral(" Procesos fueron exportados para Visio ");
    return setup;
}

// Offers 17 steps of 5 percent: index 0 is 40 %, index 16 is 40 + 5 * 16 = 120 %. The index itself
// goes into the options, so a change to the start, the step or the count changes what a stored or
// passed index means.
QComboBox* visioScaleList(QWidget* pParent, const char* pName, int pSelected)
{
    auto* list = new QComboBox(pParent);
    list->setObjectName(QLatin1String(pName));
    list->setEditable(false);
    list->setMaxVisibleItems(20);
    for (int item = 0; item < 17; ++item)
        list->addItem(QString::number(40 + 5 * item) + QStringLiteral(" %"));
    list->setCurrentIndex(pSelected);
    return list;
}

QLabel* visioLabel(QWidget* pParent, const char* pName, const QString& pText)
{
    auto* label = new QLabel(pText, pParent);
    label->setObjectName(QLatin1String(pName));
    label->setTextFormat(Qt::PlainText);
    return label;
}

}  // namespace

TfrmExportVisio::TfrmExportVisio(kClassMainServices* pServices, QWidget* pParent)
    : TfrmExportDialog(pServices, visioSetup(), pParent)
{
    resize(965, 453);
    AbortProcessesEvents = false;
    QGridLayout* scales = FAddPanel(1, QStringLiteral("txtPanel_12"), txtPanel_12, QStringLiteral("pnlPanel_12"), pnlPanel_12);
    txtPanel_12->setText(QStringLiteral("OPCIONES PARA MODELOS"));
    txtScaleX = visioLabel(pnlPanel_12, "txtScaleX", QStringLiteral("Escala en el eje X"));
    txtScaleY = visioLabel(pnlPanel_12, "txtScaleY", QStringLiteral("Escala en el eje Y"));
    // Index 5 gives 40 + 5 * 5 = 65 % for X; index 4 below gives 60 % for Y.
    cboScaleX = visioScaleList(pnlPanel_12, "cboScaleX", 5);
    cboScaleY = visioScaleList(pnlPanel_12, "cboScaleY", 4);
    scales->addWidget(txtScaleX, 0, 0);
    scales->addWidget(cboScaleX, 1, 0);
    scales->addWidget(txtScaleY, 2, 0);
    scales->addWidget(cboScaleY, 3, 0);

    // Must come before the lines below, which set texts on the controls it creates. The master may
    // be vsdx or vsd; the drawing is saved as vsdx.
    FBuildMasterChoice(QStringLiteral("Dibujo Visio|*.vsdx;*.vsd"), QStringLiteral("vsdx"));
    txtPanel_31->setText(QStringLiteral("UTILIZAR MASTER DE"));
    rdbMasterExisting->setText(QStringLiteral("Dibujo existente"));
    rdbMasterDefault->setText(QStringLiteral("Visio estándar"));
    actDefineMaster->setText(QStringLiteral("Seleccionar dibujo existente"));
    actDefineMaster->setToolTip(actDefineMaster->text());
    dlgTemplate->setWindowTitle(kfgSpacedTitle(actDefineMaster->text(), true));
    connect(actDefineMaster, &QAction::triggered, this, [this] { actDefineMasterExecute(); });
    connect(rdbMasterExisting, &QRadioButton::clicked, this, [this] { rdbMasterExistingClick(); });
}

TfrmExportVisio::~TfrmExportVisio() = default;

// Works in a pair with rdbMasterExistingClick, and each may call the other. Started from the
// action with the radio button unchecked, it checks the button and calls the click handler, which
// then finds a long enough name and only shows the master controls.
void TfrmExportVisio::actDefineMasterExecute()
{
    FRunTemplateDialog();
    FSetTargetFile(false);
    if (TemplateFileName.isEmpty())
        return;
    // Read before setChecked changes it. When the user clicked the radio button, it is already
    // checked, so the handler that called this method is not entered a second time.
    const bool wasChecked = rdbMasterExisting->isChecked();
    rdbMasterExisting->setChecked(true);
    // A name too short to be a master would ask again, and again.
    if (!wasChecked && TemplateFileName.size() >= 6)
        rdbMasterExistingClick();
}

// Treats a name under six characters as no master: "a.vsdx" with exactly six passes, an empty name
// opens the dialog. The second test judges the name after the dialog and either shows the master
// controls or returns to the standard master.
void TfrmExportVisio::rdbMasterExistingClick()
{
    if (TemplateFileName.size() < 6)
        actDefineMasterExecute();
    if (TemplateFileName.size() >= 6) {
        btnMaster->setVisible(true);
        lblMaster->setVisible(true);
    } else {
        rdbMasterDefault->setChecked(true);
        rdbMasterDefault->setFocus();
    }
}

kExportDrawingOptions TfrmExportVisio::FOptions() const
{
    kExportDrawingOptions options;
    options.Source = FSource();
    // The list position, not the percentage: 5 stands for 65 %.
    options.ScaleXIndex = cboScaleX->currentIndex();
    options.ScaleYIndex = cboScaleY->currentIndex();
    // Decides which master counts, since MasterFile below may still hold a name picked earlier.
    options.MasterDefault = rdbMasterDefault->isChecked();
    options.MasterFile = TemplateFileName;
    options.TargetFile = SaveFileName;
    options.DialogGeometry = geometry();
    return options;
}

bool TfrmExportVisio::FExportDrawing()
{
    kClassExportDrawing drawing(pQryExclusive, pQryAux2, Methodology);
    drawing.Options = FOptions();
    drawing.MainHooks = MainHooks;
    drawing.RunHooks.ShowProgress = [this](const QString& pText, int pPosition) { FShowProgress(pText, pPosition); };
    drawing.RunHooks.AbortRequested = [this] { return AbortFlag; };
    const bool done = drawing.FExportDrawing();
    // The engine did not use the chosen master, so the dialog returns to the standard one. This
    // happens whether or not the run succeeded.
    if (drawing.MasterFallback) {
        rdbMasterDefault->setChecked(true);
        rdbMasterDefault->setFocus();
    }
    return done;
}

bool TfrmExportVisio::FRunEngine()
{
    return FExportDrawing();
}

void TfrmExportVisio::actSaveExecute()
{
    // The method can also be called directly, not just through the action, so the disabled state
    // is checked here too.
    if (!actSave->isEnabled())
        return;
    barExecution->setValue(0);
    barExecution->show();
    FLockRun(true, false);
    // Cleared before the engine starts; a flag left over from an aborted run would stop the new
    // one at its first question.
    AbortFlag = false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool done = FExportDrawing();
    // Set only on success, so after a failed run "Mostrar dibujo" still opens the last drawing
    // that was saved.
    if (done)
        LastFile = SaveFileName;
    // Restored before the message box, which would otherwise appear under the wait cursor.
    QApplication::restoreOverrideCursor();
    // An abort takes precedence over the result: the folder is remembered only for a run that was
    // completed and not aborted.
    if (AbortFlag) {
        kfgMessageInfo(Setup.AbortText);
    } else if (done) {
        FShowProgress(Setup.DoneText, 100);
        kfgSetLastPath(IniSection, TargetFolder);
    }
    FLockRun(false, false);
    // Enabled even when the run saved nothing; actOpenExecute therefore checks LastFile itself.
    actOpen->setEnabled(true);
    pnlMessage->setText(QStringLiteral(" "));
    barExecution->hide();
}

void TfrmExportVisio::actOpenExecute()
{
    if (LastFile.size() >= 4) {
        kfgShellOpen(LastFile, QString());
        return;
    }
    kfgMessageWarning(visioHeading + QStringLiteral("\r\n \r\n Visio no puede \r\n \r\n abrir el archivo de dibujo \r\n \r\n "));
}
