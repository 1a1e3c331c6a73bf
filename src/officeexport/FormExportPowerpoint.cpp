/*
 * Drives the export of process models to a PowerPoint presentation from a dialog. The constructor
 * gives the shared frame its texts and settings, then adds the model options and the choice of a
 * master. A run copies the controls into an options record, passes it to a local engine object and
 * wires progress and abort back to the dialog. Afterwards the dialog takes over the engine's
 * verdict on the master. TemplateFileName, SaveFileName, LastFile and AbortFlag are the state
 * shared with the frame.
 */
#include "officeexport/FormExportPowerpoint.h"

#include "office/kClassMSPowerPoint.h"
#include "util/kfgMessages.h"
#include "util/kfgTitles.h"

#include <QAction>
#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace {

const QString powerpointHeading = QStringLiteral(" CREAR PRESENTACIÓN MS-POWERPOINT ");

// Called while the base class is still being constructed, so it is a free function and can read
// nothing from the dialog.
kExportFrameSetup powerpointSetup()
{
    kExportFrameSetup setup;
    setup.ObjectName = "frmExportPowerpoint";
    setup.ResourceCaption = QStringLiteral("CREATE MS-POWERPOINT PRESENTATION");
    setup.Title = QStringLiteral("Exportar Presentación Powerpoint");
    setup.IniSection = QStringLiteral("Export.Powerpoint");
    setup.Subfolder = QStringLiteral("MS Powerpoint/");
    setup.DefaultExt = QStringLiteral("pptx");
    // Only the newer format is written.
    setup.SaveFilter = QStringLiteral("Presentación Powerpoint|*.pptx");
    setup.HelpTopic = 183;
    setup.Heading = powerpointHeading;
    setup.SaveCaption = QStringLiteral("Crear presentación");
    setup.OpenCaption = QStringLiteral("Mostrar presentación");
    setup.ResultCaption = QStringLiteral("PRESENTACIÓN POWERPOINT");
    setup.Block3Title = QStringLiteral("ESTABLECER FORMATO");
    setup.AbortText = QStringLiteral(" Creación de presentación Powerpoint abortada ");
    setup.DoneText = QStringLiteral(" Procesos fueron exportados para Powerpoint ");
    setup.SuccessText =
        powerpointHeading + QStringLiteral("\r\n \r\n Presentación con procesos \r\n \r\n fue creada con éxito ");
    return setup;
}

// Each option starts checked, so an untouched dialog exports with rotation, SIPOC and FAD models
// all included.
QCheckBox* powerpointCheck(QWidget* pParent, const char* pName, const QString& pText)
{
    auto* box = new QCheckBox(pText, pParent);
    box->setObjectName(QLatin1String(pName));
    box->setChecked(true);
    return box;
}

}  // namespace

TfrmExportPowerpoint::TfrmExportPowerpoint(kClassMainServices* pServices, QWidget* pParent)
    : TfrmExportDialog(pServices, powerpointSetup(), pParent)
{
    resize(965, 470);
    // FAddPanel sets the label and panel pointers, which are null until then; the lines that use
    // them have to come after it.
    QGridLayout* options = FAddPanel(1, QStringLiteral("txtPanel_12"), txtPanel_12, QStringLiteral("pnlPanel_12"), pnlPanel_12);
    txtPanel_12->setText(QStringLiteral("OPCIONES PARA MODELOS"));
    ckbModelRotate = powerpointCheck(pnlPanel_12, "ckbModelRotate", QStringLiteral("Girar imagen si es necesario"));
    ckbModelSIPOC = powerpointCheck(pnlPanel_12, "ckbModelSIPOC", QStringLiteral("Incluir modelos SIPOC"));
    ckbModelFAD = powerpointCheck(pnlPanel_12, "ckbModelFAD", QStringLiteral("Incluir modelos FAD"));
    options->addWidget(ckbModelRotate, 0, 0);
    options->addWidget(ckbModelSIPOC, 1, 0);
    options->addWidget(ckbModelFAD, 2, 0);

    // Creates the controls of the master choice, so it must run before their texts and connections
    // are set. A master may be pptx or ppt, while the presentation itself is saved as pptx only.
    FBuildMasterChoice(QStringLiteral("Presentación Powerpoint|*.pptx;*.ppt"), QStringLiteral("pptx"));
    txtPanel_31->setText(QStringLiteral("UTILIZAR MASTER SLIDE DE"));
    rdbMasterExisting->setText(QStringLiteral("Presentación existente"));
    rdbMasterDefault->setText(QStringLiteral("Powerpoint estándar"));
    actDefineMaster->setText(QStringLiteral("Seleccionar presentación existente"));
    actDefineMaster->setToolTip(actDefineMaster->text());
    dlgTemplate->setWindowTitle(kfgSpacedTitle(actDefineMaster->text(), true));
    connect(actDefineMaster, &QAction::triggered, this, [this] { actDefineMasterExecute(); });
    // Connected to clicked, which Qt emits for the user's click but not for setChecked; the
    // setChecked calls below therefore do not start the handler again.
    connect(rdbMasterExisting, &QRadioButton::clicked, this, [this] { rdbMasterExistingClick(); });
}

TfrmExportPowerpoint::~TfrmExportPowerpoint() = default;

// Checks "Presentación existente" only when a name is there after the dialog. With an empty name
// the radio buttons stay as they were, and rdbMasterExistingClick does the falling back.
void TfrmExportPowerpoint::actDefineMasterExecute()
{
    FRunTemplateDialog();
    FSetTargetFile(false);
    if (!TemplateFileName.isEmpty())
        rdbMasterExisting->setChecked(true);
}

void TfrmExportPowerpoint::rdbMasterExistingClick()
{
    if (TemplateFileName.isEmpty())
        actDefineMasterExecute();
    // The same test a second time, because the dialog may have filled the name in between. If it
    // is still empty, the choice returns to the standard master, so the existing one is not left
    // checked without a file.
    if (TemplateFileName.isEmpty()) {
        rdbMasterDefault->setChecked(true);
        rdbMasterDefault->setFocus();
    }
}

kExportPresentationOptions TfrmExportPowerpoint::FOptions() const
{
    kExportPresentationOptions options;
    options.Source = FSource();
    options.DatabaseName = DatabaseName;
    options.GroupName = GroupName;
    options.ModelName = ModelName;
    options.ModelRotate = ckbModelRotate->isChecked();
    options.ModelSIPOC = ckbModelSIPOC->isChecked();
    options.ModelFAD = ckbModelFAD->isChecked();
    options.MasterDefault = rdbMasterDefault->isChecked();
    // Passed on even when the standard master is checked: a name chosen earlier stays in
    // TemplateFileName, so MasterDefault tells which master counts, not an empty MasterFile.
    options.MasterFile = TemplateFileName;
    options.TargetFile = SaveFileName;
    return options;
}

bool TfrmExportPowerpoint::FExportPresentation()
{
    // The engine lives only for this call, so its hooks, which capture the dialog, cannot outlast
    // it.
    kClassExportPresentation presentation(pQryExclusive, pQryAux2, pQryMain);
    presentation.Options = FOptions();
    presentation.MainHooks = MainHooks;
    presentation.RunHooks.ShowProgress = [this](const QString& pText, int pPosition) { FShowProgress(pText, pPosition); };
    // Reads the flag anew at each call, so an abort requested during the run is seen by the
    // engine's next question.
    presentation.RunHooks.AbortRequested = [this] { return AbortFlag; };
    const bool done = presentation.FExportPresentation();
    // The engine reports here that it did not use the chosen master. The radio button follows, so
    // the next run starts from the standard one; the result in done is not changed by this.
    if (presentation.MasterFallback) {
        rdbMasterDefault->setChecked(true);
        rdbMasterDefault->setFocus();
    }
    return done;
}

bool TfrmExportPowerpoint::FRunEngine()
{
    return FExportPresentation();
}

void TfrmExportPowerpoint::actOpenExecute()
{
    // A name under four characters counts as no file; this also covers the empty name before a
    // first successful run.
    if (LastFile.size() < 4) {
        kfgMessageWarning(powerpointHeading
                          + QStringLiteral("\r\n \r\n Sistema no puede \r\n \r\n abrir el archivo de Powerpoint "));
        return;
    }
    try {
        kClassMSPowerPoint powerPoint;
        if (!powerPoint.cPowerPoint_Start(true)) {
            kfgMessageError(powerpointHeading
                            + QStringLiteral("\r\n \r\n Sistema no puede \r\n \r\n abrir el aplicación Powerpoint \r\n \r\n "
                                             "chequear si el Powerpoint está instalado "));
            return;
        }
        powerPoint.cPresentation_Open(LastFile);
        powerPoint.cPowerPoint_Maximize();
        powerPoint.cPowerPoint_BringToFront();
    } catch (...) {
    }
}
