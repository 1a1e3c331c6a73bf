/*
 * Drives the export of an analysis document to Word from a dialog. The constructor adds model
 * options and a sort order, then a list of document sections with small progress bars, and the
 * page orientation. For a run, the control values are copied into a local engine object, which
 * calls back to show progress, fill the section bars, ask about an abort and obtain another target
 * file. The engine addresses a section bar by its object name, while the dialog pairs bars and
 * check boxes by position. When the run is over, the target it ended with is copied back and the
 * section bars are hidden.
 */
#include "officeexport/FormExportWord.h"

#include "office/kClassMSWord.h"
#include "util/kfgMessages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>

namespace {

const QString wordHeading = QStringLiteral(" CREAR DOCUMENTACIÓN MS-WORD ");

// Evaluated before the base class exists, so it depends on no member of the dialog.
kExportFrameSetup wordSetup()
{
    kExportFrameSetup setup;
    setup.ObjectName = "frmExportWord";
    setup.ResourceCaption = QStringLiteral("CREATE MS-WORD DOCUMENTATION");
    setup.Title = QStringLiteral("Exportar Documento Word");
    setup.IniSection = QStringLiteral("Export.Word");
    setup.Subfolder = QStringLiteral("MS Word/");
    setup.DefaultExt = QStringLiteral("docx");
    // Only the newer format is written.
    setup.SaveFilter = QStringLiteral("Documento Word|*.docx");
    setup.HelpTopic = 184;
    setup.Heading = wordHeading;
    setup.SaveCaption = QStringLiteral("Crear documento");
    setup.OpenCaption = QStringLiteral("Mostrar documento");
    setup.ResultCaption = QStringLiteral("DOCUMENTO WORD");
    setup.Block3Title = QStringLiteral("ESTABLECER DOCUMENTO");
    setup.AbortText = QStringLiteral(" Criación de documentación Word abortada ");
    setup.DoneText = QStringLiteral(" Adhesión y Procesos fueron exportados para Word ");
    setup.SuccessText = wordHeading + QStringLiteral("\r\n \r\n Documentación de Procesos \r\n \r\n fue creada con éxito ");
    return setup;
}

QCheckBox* wordCheck(QWidget* pParent, const char* pName, const QString& pText, bool pChecked)
{
    auto* box = new QCheckBox(pText, pParent);
    box->setObjectName(QLatin1String(pName));
    box->setChecked(pChecked);
    return box;
}

// Hidden from the start; FShowSectionBars reveals the bars of the chosen sections. The object name
// is more than a label here: FExportDocument finds the bar through it, so renaming one cuts it off
// from its progress.
QProgressBar* wordBar(QWidget* pParent, const char* pName)
{
    auto* bar = new QProgressBar(pParent);
    bar->setObjectName(QLatin1String(pName));
    bar->setRange(0, 100);
    bar->setTextVisible(false);
    bar->setFixedSize(25, 10);
    bar->hide();
    return bar;
}

QLabel* wordLabel(QWidget* pParent, const char* pName, const QString& pText)
{
    auto* label = new QLabel(pText, pParent);
    label->setObjectName(QLatin1String(pName));
    label->setTextFormat(Qt::PlainText);
    return label;
}

QComboBox* wordList(QWidget* pParent, const char* pName)
{
    auto* list = new QComboBox(pParent);
    list->setObjectName(QLatin1String(pName));
    list->setEditable(false);
    return list;
}

}  // namespace

TfrmExportWord::TfrmExportWord(kClassMainServices* pServices, QWidget* pParent)
    : TfrmExportDialog(pServices, wordSetup(), pParent)
{
    resize(965, 514);
    // Block 1: the model options and the sort order.
    QGridLayout* options = FAddPanel(1, QStringLiteral("txtPanel_12"), txtPanel_12, QStringLiteral("pnlPanel_12"), pnlPanel_12);
    txtPanel_12->setText(QStringLiteral("OPCIONES PARA MODELOS"));
    ckbModelRotate = wordCheck(pnlPanel_12, "ckbModelRotate", QStringLiteral("Girar imagen si es necesario"), true);
    ckbModelSIPOC = wordCheck(pnlPanel_12, "ckbModelSIPOC", QStringLiteral("Incluir modelos SIPOC"), true);
    ckbModelFAD = wordCheck(pnlPanel_12, "ckbModelFAD", QStringLiteral("Incluir modelos FAD"), true);
    txtOrdenation = wordLabel(pnlPanel_12, "txtOrdenation", QStringLiteral("Criterio para ordenar modelos"));
    cboSortOrder = wordList(pnlPanel_12, "cboSortOrder");
    cboSortOrder->setMaxVisibleItems(17);
    int row = 0;
    // The order in this list is the order on screen. The element type is spelled out because check
    // boxes, a label and a combo box have no common type that the compiler would deduce.
    for (QWidget* widget : std::initializer_list<QWidget*>{ckbModelRotate, ckbModelSIPOC, ckbModelFAD, txtOrdenation,
                                                           cboSortOrder})
        options->addWidget(widget, row++, 0);

    // Block 3: the sections, each with its progress bar, and the page orientation.
    QGridLayout* sections = FAddPanel(3, QStringLiteral("txtPanel_31"), txtPanel_31, QStringLiteral("pnlPanel_31"), pnlPanel_31);
    txtPanel_31->setText(QStringLiteral("ÍNDICE DE DOCUMENTO"));
    ckbFrontpage = wordCheck(pnlPanel_31, "ckbFrontpage", QStringLiteral("Capa"), true);
    ckbIndex = wordCheck(pnlPanel_31, "ckbIndex", QStringLiteral("Índice"), false);
    ckbIntroduction = wordCheck(pnlPanel_31, "ckbIntroduction", QStringLiteral("Introducción"), true);
    ckbModels = wordCheck(pnlPanel_31, "ckbModels", QStringLiteral("Imagen de modelos"), true);
    ckbModelHeader = wordCheck(pnlPanel_31, "ckbModelHeader", QStringLiteral("Encabezamiento"), false);
    ckbDescription = wordCheck(pnlPanel_31, "ckbDescription", QStringLiteral("Propiedades de objetos"), true);
    ckbConclusions = wordCheck(pnlPanel_31, "ckbConclusions", QStringLiteral("Conclusiones del equipo"), true);
    ckbAppendix = wordCheck(pnlPanel_31, "ckbAppendix", QStringLiteral("Apéndice"), false);
    barFrontpage = wordBar(pnlPanel_31, "barFrontpage");
    barIndex = wordBar(pnlPanel_31, "barIndex");
    barIntroduction = wordBar(pnlPanel_31, "barIntroduction");
    barDiagrams = wordBar(pnlPanel_31, "barDiagrams");
    barActivities = wordBar(pnlPanel_31, "barActivities");
    barConclusions = wordBar(pnlPanel_31, "barConclusions");
    barAppendix = wordBar(pnlPanel_31, "barAppendix");
    // Pairs each section with its bar, in screen order. The names differ in places: ckbModels goes
    // with barDiagrams and ckbDescription with barActivities. The header option has no bar of its
    // own, hence the null pointer.
    const struct
    {
        QCheckBox* Box;
        QProgressBar* Bar;
    } lines[] = {{ckbFrontpage, barFrontpage}, {ckbIndex, barIndex},           {ckbIntroduction, barIntroduction},
                 {ckbModels, barDiagrams},     {ckbModelHeader, nullptr},       {ckbDescription, barActivities},
                 {ckbConclusions, barConclusions}, {ckbAppendix, barAppendix}};
    // Starts again at 0, since this counts the rows of a different grid.
    row = 0;
    for (const auto& line : lines) {
        if (line.Box == ckbModelHeader) {
            // The header belongs to the model pictures: it stands indented below them.
            auto* indented = new QHBoxLayout;
            indented->addSpacing(18);
            indented->addWidget(line.Box, 1);
            sections->addLayout(indented, row, 0);
        } else {
            sections->addWidget(line.Box, row, 0);
        }
        // The bar shares the row of its box, in column 1. The header box takes row 4 without a
        // bar, so ckbDescription and barActivities both land in row 5.
        if (line.Bar)
            sections->addWidget(line.Bar, row, 1, Qt::AlignVCenter);
        ++row;
    }
    // Gives spare width to the check boxes, which keeps the fixed-size bars together at the right
    // edge.
    sections->setColumnStretch(0, 1);
    QGridLayout* format = FAddPanel(3, QStringLiteral("txtPanel_32"), txtPanel_32, QStringLiteral("pnlPanel_32"), pnlPanel_32);
    txtPanel_32->setText(QStringLiteral("FORMATO DE DOCUMENTO"));
    txtOrientation = wordLabel(pnlPanel_32, "txtOrientation", QStringLiteral("Orientación de la página"));
    cboOrientation = wordList(pnlPanel_32, "cboOrientation");
    // The index of the chosen entry goes into the options, 0 for "Retrato" and 1 for "Paisaje", so
    // the order of the two must not change.
    cboOrientation->addItems({QStringLiteral("Retrato"), QStringLiteral("Paisaje")});
    cboOrientation->setCurrentIndex(1);
    format->addWidget(txtOrientation, 0, 0);
    format->addWidget(cboOrientation, 1, 0);
    // Needs cboSortOrder, created above. Its result is not looked at: the dialog opens even if the
    // list could not be filled.
    FFillSortOrder();
}

TfrmExportWord::~TfrmExportWord() = default;

// Builds each entry from the labels of three sort keys joined by commas. Clearing first keeps a
// repeated call from doubling the list. An exception may leave some entries in the box, but none
// is selected.
bool TfrmExportWord::FFillSortOrder()
{
    try {
        cboSortOrder->clear();
        // Entries keep the order of SortKeys, so a position in the box is also a position in that
        // table; sorting or filtering the box would break the match.
        for (const auto& keys : kClassExportDocument::SortKeys())
            cboSortOrder->addItem(kClassExportDocument::FSortKeyLabel(QLatin1String(keys[0])) + QStringLiteral(", ")
                                  + kClassExportDocument::FSortKeyLabel(QLatin1String(keys[1])) + QStringLiteral(", ")
                                  + kClassExportDocument::FSortKeyLabel(QLatin1String(keys[2])));
        cboSortOrder->setCurrentIndex(0);
        return true;
    } catch (...) {
        cboSortOrder->setCurrentIndex(-1);
        return false;
    }
}

kExportDocumentOptions TfrmExportWord::FOptions() const
{
    kExportDocumentOptions options;
    // The values are given by position, so their order has to match that of kExportSource.
    options.Source = kExportSource{DatabaseID, GroupID, ModelID, SourceScope};
    options.ModelRotate = ckbModelRotate->isChecked();
    options.ModelSIPOC = ckbModelSIPOC->isChecked();
    options.ModelFAD = ckbModelFAD->isChecked();
    // Is -1 when nothing is selected, as after a failed FFillSortOrder.
    options.SortOrder = cboSortOrder->currentIndex();
    options.Frontpage = ckbFrontpage->isChecked();
    options.Index = ckbIndex->isChecked();
    options.Introduction = ckbIntroduction->isChecked();
    options.Models = ckbModels->isChecked();
    options.ModelHeader = ckbModelHeader->isChecked();
    options.Description = ckbDescription->isChecked();
    options.Conclusions = ckbConclusions->isChecked();
    options.Appendix = ckbAppendix->isChecked();
    options.Orientation = cboOrientation->currentIndex();
    options.TargetFile = SaveFileName;
    return options;
}

// Sets up a short-lived engine with the same queries and options as a real run, so the statement
// comes from the same code and reflects the controls at this moment. No run hooks are set, as only
// the text is asked for.
QString TfrmExportWord::FGetModelSelectSQL() const
{
    kClassExportDocument document(pQryExclusive, pQryAux1, pQryMain, Methodology);
    document.Options = FOptions();
    document.MainHooks = MainHooks;
    return document.FGetModelSelectSQL();
}

// The order is a contract with FShowSectionBars, which matches this list by index with its own
// array of check states. A new section has to be added at the same position in both.
QList<QProgressBar*> TfrmExportWord::FSectionBars() const
{
    return {barFrontpage, barIndex, barIntroduction, barDiagrams, barActivities, barConclusions, barAppendix};
}

void TfrmExportWord::FShowSectionBars()
{
    barExecution->show();
    // Seven states for the seven bars of FSectionBars: index 4, for example, is ckbDescription and
    // belongs to barActivities. ckbModelHeader is left out because it has no bar. With fewer
    // states than bars, the loop below would read past the end.
    const bool shown[] = {ckbFrontpage->isChecked(), ckbIndex->isChecked(),       ckbIntroduction->isChecked(),
                          ckbModels->isChecked(),    ckbDescription->isChecked(), ckbConclusions->isChecked(),
                          ckbAppendix->isChecked()};
    const QList<QProgressBar*> bars = FSectionBars();
    for (int i = 0; i < bars.size(); ++i) {
        bars[i]->setVisible(shown[i]);
        // Resets the value only; a maximum set during an earlier run stays until the engine sends
        // a new one.
        bars[i]->setValue(0);
    }
    barExecution->setValue(0);
}

bool TfrmExportWord::FExportDocument()
{
    // All hooks capture the dialog and end with this local object, so none can be called after the
    // method returns.
    kClassExportDocument document(pQryExclusive, pQryAux1, pQryMain, Methodology);
    document.Options = FOptions();
    document.MainHooks = MainHooks;
    document.RunHooks.ShowProgress = [this](const QString& pText, int pPosition) { FShowProgress(pText, pPosition); };
    document.RunHooks.AbortRequested = [this] { return AbortFlag; };
    document.ShowSectionBars = [this] { FShowSectionBars(); };
    // The maximum also carries the command: 0 hides the bar, a positive number sets a new maximum,
    // a negative one keeps the present maximum. With (20, 5) the bar stands at 5 of 20; a
    // following (-1, 12) moves it to 12 of 20.
    document.SectionBar = [this](const QString& pBar, int pMaximum, int pPosition) {
        auto* bar = findChild<QProgressBar*>(pBar);
        // A name without a matching bar is ignored, so the export goes on without that display.
        if (!bar)
            return;
        if (pMaximum == 0) {
            bar->hide();
            return;
        }
        if (pMaximum > 0)
            bar->setMaximum(pMaximum);
        // QProgressBar ignores a value above its maximum. Capped, position 25 of 20 shows a full
        // bar instead of leaving it where it was.
        bar->setValue(qMin(pPosition, bar->maximum()));
        // Drawn at once: the section's work runs before the next progress line lets events in.
        bar->repaint();
    };
    // A second try after a failed save: the save dialog, then its name as the target.
    document.ChooseTargetFile = [this] {
        actDefineTargetExecute();
        return SaveFileName;
    };
    // Lets the frame set the target name itself, without the dialog that ChooseTargetFile goes
    // through. Both return SaveFileName after the call, so the engine receives the renewed name.
    document.ProposeTargetFile = [this] {
        FSetTargetFile(true);
        return SaveFileName;
    };
    const bool done = document.FExportDocument();
    // The hooks above can change the target during the run. Taking the engine's final name keeps
    // the dialog in step with it, and this must happen before the method returns, as the engine
    // object ends there.
    SaveFileName = document.Options.TargetFile;
    return done;
}

bool TfrmExportWord::FRunEngine()
{
    return FExportDocument();
}

// Hides every section bar, including any the engine did not hide itself, for instance when a run
// stops early.
void TfrmExportWord::FRunEnded()
{
    for (QProgressBar* bar : FSectionBars())
        bar->hide();
    pnlMessage->setText(QStringLiteral("  "));
}

void TfrmExportWord::actOpenExecute()
{
    // Fewer than four characters counts as no document, so Word is not started for an empty name.
    if (LastFile.size() < 4) {
        kfgMessageWarning(wordHeading + QStringLiteral("\r\n \r\n Word no puede \r\n \r\n abrir el documento \r\n \r\n "));
        return;
    }
    try {
        kClassMSWord word;
        if (!word.cWord_Start(false)) {
            kfgMessageError(wordHeading
                            + QStringLiteral("\r\n \r\n Sistema no puede \r\n \r\n abrir el aplicación Word \r\n \r\n Chequear "
                                             "si el Word está instalado "));
            return;
        }
        // Given before maximizing, because a window is maximized on the screen where it lies; here
        // that is the place of the dialog.
        word.cWord_SetWindowPos(x(), y(), width(), height());
        word.cWord_Maximize();
        word.cDocument_Open(LastFile);
        word.cWord_BringToFront();
    } catch (...) {
    }
}
