/*
 * Lets the user pick a BPMN file, reads it into the reader's tables and draws those tables in a
 * model window. An adapter passes the placement's questions on to the reader, so both work on the
 * same data and nothing is copied between them. Reading a file fills the totals and, for one kind
 * of file, a list of languages. Before the import a changed language causes a second read, which
 * has to finish before the placement starts because it refills the tables that the placement walks
 * through.
 */
#include "imports/FormImportBPMN.h"

#include "editor/TfrmModel.h"
#include "editor/kClassSmartModel.h"
#include "util/kfgControls.h"
#include "util/kfgExchangeForms.h"
#include "util/kfgTitles.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// The placement reads the reader's tables through its getters. Its pools carry no bounds: they
// are never drawn as containers of their own, their lanes are.
class bpmnSource : public kImportElementSource
{
public:
    // Keeps a reference only, so the reader has to live as long as the adapter is used; the form
    // passes its own member.
    explicit bpmnSource(kClassBPMNImport& pReader) : FReader(pReader) {}
    int cPoolCount() const override { return FReader.PoolCount; }
    int cLaneCount() const override { return FReader.LaneCount; }
    int cNodeCount() const override { return FReader.ElementCount; }
    int cConnectionCount() const override { return FReader.FlowCount; }
    bool cGetPool(int pIndex, kImportElement& e) override
    {
        return FReader.cGetPool(pIndex, e.Id, e.Name, e.Description, e.X, e.Y, e.Width, e.Height, e.FillColor,
                                e.ObjectType, e.ObjOccType, e.ElementKind, e.BoundaryVisible);
    }
    bool cGetLane(int pIndex, kImportElement& e) override
    {
        return FReader.cGetLane(pIndex, e.Id, e.Name, e.Description, e.X, e.Y, e.Width, e.Height, e.FillColor,
                                e.ObjectType, e.ObjOccType, e.ElementKind);
    }
    // Unlike pools and lanes, a node also carries a loop type.
    bool cGetNode(int pIndex, kImportElement& e) override
    {
        return FReader.cGetElement(pIndex, e.Id, e.Name, e.Description, e.X, e.Y, e.Width, e.Height, e.FillColor,
                                   e.ObjectType, e.ObjOccType, e.ElementKind, e.LoopType);
    }
    bool cGetNodeSize(int pIndex, int pElementKind, int& pWidth, int& pHeight) override
    {
        return FReader.cGetElementSize(pIndex, pElementKind, pWidth, pHeight);
    }
    // The keys are handed to the reader under the node's index, and cFindNode asks the same reader
    // by file id, so the adapter keeps no key map of its own.
    bool cSetNodeIds(int pIndex, const QString& pObjectID, const QString& pObjectOccID) override
    {
        return FReader.cSetElementKeys(pIndex, pObjectID, pObjectOccID);
    }
    bool cGetConnection(int pIndex, kImportConnection& c) override
    {
        return FReader.cGetFlow(pIndex, c.Id, c.From, c.To, c.Name, c.ConnectorType, c.OriginDock, c.DestinyDock);
    }
    bool cFindNode(const QString& pId, QString& pObjectID, QString& pObjectOccID) override
    {
        return FReader.cFindElement(pId, pObjectID, pObjectOccID);
    }

private:
    // Being a reference, it shows the tables of the latest read: a re-read in another language
    // needs no new adapter.
    kClassBPMNImport& FReader;
};

// One selectable language: the text shown to the user and the code that is compared with the
// reader's LanguageNumber.
struct ImportBpmnLanguage
{
    const char16_t* Text;
    int Code;
};

// English, Portuguese, Spanish, German and French, in the order of the reader's flags.
const ImportBpmnLanguage kImportBpmnLanguages[5] = {
    {u"Inglés", 10}, {u"Portugués", 20}, {u"Español", 30}, {u"Alemán", 40}, {u"Francés", 50},
};

}  // namespace

TfrmImportBPMN::TfrmImportBPMN(QWidget* pParent)
    : TfrmImportModelFile(kClassImportPlacement::eDialect::BPMN, QStringLiteral("frmImportBPMN"), pParent)
    , FSource(std::make_unique<bpmnSource>(BPMNImport))
{
    TextNotDefined = QStringLiteral("Not defined");
    FileName = TextNotDefined;
    PathSection = QStringLiteral("Bpmn\\");
    FBuildWindow();

    // The panel hangs on pnlPanel[1] and goes into OptionsColumn, so FBuildWindow has to run
    // first.
    pnlArisLanguage = kfgExchangePanel(pnlPanel[1], QStringLiteral("pnlArisLanguage"));
    auto* language = new QHBoxLayout(pnlArisLanguage);
    language->setContentsMargins(4, 4, 4, 4);
    lblArisLanguage = kfgExchangeText(pnlArisLanguage, QStringLiteral("lblArisLanguage"),
                                      QStringLiteral("ARIS Language to import"));
    cboLanguageText = new QComboBox(pnlArisLanguage);
    cboLanguageText->setObjectName(QStringLiteral("cboLanguageText"));
    // These items have no codes beside them; FLanguagesFill clears them when a file with languages
    // is read.
    cboLanguageText->addItems({QStringLiteral("Not defined"), QStringLiteral("English"), QStringLiteral("Portuguese"),
                               QStringLiteral("Spanish"), QStringLiteral("German"), QStringLiteral("French")});
    // Hidden companion of cboLanguageText: the same row in both boxes is the same language, here
    // as its number.
    cboLanguageCode = new QComboBox(pnlArisLanguage);
    cboLanguageCode->setObjectName(QStringLiteral("cboLanguageCode"));
    cboLanguageCode->hide();
    language->addWidget(lblArisLanguage);
    language->addWidget(cboLanguageText, 1);
    OptionsColumn->addWidget(pnlArisLanguage);
    // The hidden state is also a flag: FImportPrepare takes it to mean that there is no language
    // to choose.
    pnlArisLanguage->hide();

    // The placement gets a plain pointer; FSource stays the owner.
    Placement.Source = FSource.get();
    // The window kept for the run.
    Placement.ModelWindow = [this] { return ModelWindow; };
    FSetCaptions();
}

TfrmImportBPMN::~TfrmImportBPMN() = default;

// The actions get their texts before the buttons, which copy them from there.
void TfrmImportBPMN::FSetCaptions()
{
    FSetCommonCaptions();
    lblFormTitle->setText(kfgSpacedTitle(QStringLiteral("Importar modelo BPMN desde archivo"), true));
    OpenFilter = QStringLiteral("Archivos BPMN (*.bpmn)");
    actExecute->setText(QStringLiteral("Importar desde archivo BPMN"));
    actExecute->setToolTip(QStringLiteral("Importar modelo BPMN desde archivo .XPDL"));
    actFilename->setText(QStringLiteral("Seleccionar archivo a importar"));
    actFilename->setToolTip(QStringLiteral("Seleccionar archivo BPMN a importar"));
    btnExecute->setText(actExecute->text());
    btnExecuteBig->setText(actExecute->text());
    btnFilename->setText(actFilename->text());
    btnFilenameBig->setText(actFilename->text());
    pnlTitle[0]->setText(QStringLiteral("SELECCIONAR ARCHIVO"));
    txtPanel[0]->setText(QStringLiteral("ARCHIVO BPMN EXISTENTE"));
    TextSpecifyFile = QStringLiteral("Por favor especifique un archivo BPMN para importar");
    TextReading = QStringLiteral("Leyendo contenido del archivo BPMN... Por favor espere");
    TextUnreadable = QStringLiteral("El archivo no pudo ser leído o no es un archivo XML válido");
}

// The language panel is made by this class, so it is painted here after the base has done its
// part.
void TfrmImportBPMN::cApplySkin(const kSkinColors& pColors)
{
    TfrmImportModelFile::cApplySkin(pColors);
    kfgPaintBackground(pnlArisLanguage, pColors[7]);
}

void TfrmImportBPMN::FFileRead()
{
    // With no such file the method leaves before touching anything: tables, labels and
    // FileUnreadable keep the values of the previous read.
    if (!QFileInfo(DialogFileName).isFile())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FileName = QFileInfo(DialogFileName).fileName();
    FilePath = kfgExchangeFolderOf(DialogFileName);
    lblFile->setText(QLatin1Char(' ') + FileName);
    lblPath->setText(QLatin1Char(' ') + FilePath);
    // The reader starts from empty tables and says itself why a file could not be read.
    FileUnreadable = !BPMNImport.cReadFile(barExecution, DialogFileName);
    BPMNImport.cShowStatistics(totFileObjects, valFile[0], valFile[1], valFile[2], valFile[3], valFile[4],
                               totFileConnections, valFile[5], valFile[6], valFile[7]);
    FTotalsCaptions();
    // Only a readable file of kind 4 offers languages; any other hides the panel again, in case
    // the previous file had shown it.
    if (!FileUnreadable && BPMNImport.FileKind == 4) {
        pnlArisLanguage->show();
        FLanguagesFill();
        FLanguageSelect(BPMNImport.LanguageNumber);
    } else {
        pnlArisLanguage->hide();
    }
    if (FileUnreadable)
        FShowMessage(TextUnreadable);
    // A file can be readable and still hold no elements, so this test does not depend on
    // FileUnreadable.
    if (BPMNImport.ElementCount < 1)
        actExecute->setEnabled(false);
    QApplication::restoreOverrideCursor();
}

int TfrmImportBPMN::FNodeCount() const
{
    return BPMNImport.ElementCount;
}

// Fills both boxes in step, row by row. With flags 0 and 2 set, the texts are Default, Inglés,
// Español and the codes -1, 10, 30. Row 0 exists even when no flag is set.
void TfrmImportBPMN::FLanguagesFill()
{
    cboLanguageText->clear();
    cboLanguageCode->clear();
    cboLanguageText->addItem(QStringLiteral("Default"));
    cboLanguageCode->addItem(QStringLiteral("-1"));
    for (size_t i = 0; i < 5; ++i)
        if (BPMNImport.HasLanguage[i]) {
            cboLanguageText->addItem(QString::fromUtf16(kImportBpmnLanguages[i].Text));
            cboLanguageCode->addItem(QString::number(kImportBpmnLanguages[i].Code));
        }
}

// Looks the code up in the hidden box and selects that row in both: with codes -1, 10, 30, code 30
// selects row 2. If Default is the only row it is taken whatever the code; otherwise an unknown
// code leaves both boxes without a selection.
void TfrmImportBPMN::FLanguageSelect(int pCode)
{
    int index = -1;
    if (cboLanguageText->count() == 1)
        index = 0;
    else
        for (int i = 0; i < cboLanguageCode->count(); ++i)
            if (cboLanguageCode->itemText(i).toInt() == pCode) {
                index = i;
                break;
            }
    cboLanguageText->setCurrentIndex(index);
    cboLanguageCode->setCurrentIndex(index);
}

int TfrmImportBPMN::FLanguageSelected()
{
    // No selection (-1) counts as row 0, Default. The hidden box is then moved to the same row,
    // since the user changes only the visible one.
    const int index = std::max(0, cboLanguageText->currentIndex());
    cboLanguageCode->setCurrentIndex(index);
    return cboLanguageCode->currentText().toInt();
}

// An empty result means the import can go on; any other text is the reason to stop.
QString TfrmImportBPMN::FImportPrepare()
{
    // A re-read in the chosen language refills the tables, the totals and the language list. It
    // runs before the transaction: a read that fails there must not leave the placement working
    // on empty tables and reporting success.
    if (pnlArisLanguage->isHidden())
        return QString();
    const int chosen = FLanguageSelected();
    if (chosen == BPMNImport.LanguageNumber)
        return QString();
    // Set before FFileRead, so that the new read works with the chosen language.
    BPMNImport.cSetLanguage(chosen);
    // A file gone since it was chosen is not read again: its tables are those of the other language.
    if (!QFileInfo(DialogFileName).isFile())
        return TextUnreadable + QStringLiteral("\r\n\r\nNo se puede leer el archivo ") + DialogFileName;
    FFileRead();
    // A re-read that succeeds but yields no elements stops the import too.
    if (!FileUnreadable && BPMNImport.ElementCount >= 1)
        return QString();
    const QString reason = BPMNImport.ReadProblem;
    return reason.isEmpty() ? TextUnreadable : TextUnreadable + QStringLiteral("\r\n\r\n") + reason;
}

// Needs the tables already filled. False means that no model window was available or that the
// placement failed.
bool TfrmImportBPMN::FImportRun()
{
    kClassSmartModel smartModel;
    // Kept in the member because the placement's ModelWindow callback reads it when called; each
    // exit below sets it back to null, so no later call gets this run's window.
    ModelWindow = FModelWindow();
    if (!ModelWindow)
        return false;
    // One step per table row: 1 pool, 2 lanes, 10 elements and 9 flows give a maximum of 22.
    const int maximum = BPMNImport.PoolCount + BPMNImport.LaneCount + BPMNImport.ElementCount + BPMNImport.FlowCount;
    barExecution->setMaximum(maximum);
    barExecution->setValue(0);
    barExecution->show();
    // The window shows its top-left corner while the diagram is built.
    ModelWindow->FScrollTo(Qt::Horizontal, 0);
    ModelWindow->FScrollTo(Qt::Vertical, 0);
    if (!Placement.cRun()) {
        ModelWindow = nullptr;
        return false;
    }
    // Both caption steps work on what the placement has put in the window, so they follow a
    // successful run.
    smartModel.cPlaceBpmnCaptions(ModelWindow);
    smartModel.cDockTextsLeft(ModelWindow);
    // The zoom is reset only when the model has content and a handler is set; calling an empty
    // std::function would throw.
    if (!ModelWindow->FIsEmpty() && OnZoomReset)
        OnZoomReset(ModelWindow);
    barExecution->setValue(maximum);
    barExecution->hide();
    ModelWindow = nullptr;
    return true;
}
