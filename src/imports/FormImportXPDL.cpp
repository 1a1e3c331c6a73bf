/*
 * Lets the user load an XPDL file and import it into the open model. FFileRead fills the reader's
 * tables from the chosen file and shows their totals; FImportRun later has the placement draw from
 * those same tables, which it sees through a small adapter. The reader is therefore the state
 * shared by both steps: whatever FFileRead leaves in it is what gets imported. A file that cannot
 * be opened or parsed leaves the tables empty, so the order must be read first, import second.
 */
#include "imports/FormImportXPDL.h"

#include "imports/kClassXPDLImport.h"
#include "util/kfgExchangeForms.h"
#include "util/kfgTitles.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QXmlStreamReader>

namespace {

// The placement reads the reader's tables through its getters.
class xpdlSource : public kImportElementSource
{
public:
    // Keeps a reference and copies nothing, so the counts and rows follow the reader when another
    // file is read into it.
    explicit xpdlSource(kClassXPDLImport& pReader) : FReader(pReader) {}
    int cPoolCount() const override { return FReader.QuantPools; }
    int cLaneCount() const override { return FReader.QuantLanes; }
    int cNodeCount() const override { return FReader.QuantNodes; }
    int cConnectionCount() const override { return FReader.QuantConnections; }
    // Only pools carry BoundaryVisible; for lanes and nodes the field keeps the value the caller's
    // element came with.
    bool cGetPool(int pIndex, kImportElement& e) override
    {
        return FReader.cPool_Get(pIndex, e.Id, e.Name, e.Description, e.X, e.Y, e.Width, e.Height, e.FillColor,
                                 e.ObjectType, e.ObjOccType, e.ElementKind, e.BoundaryVisible);
    }
    bool cGetLane(int pIndex, kImportElement& e) override
    {
        return FReader.cLane_Get(pIndex, e.Id, e.Name, e.Description, e.X, e.Y, e.Width, e.Height, e.FillColor,
                                 e.ObjectType, e.ObjOccType, e.ElementKind);
    }
    // Only nodes carry LoopType, which the placement passes on as the subtype of the new object.
    bool cGetNode(int pIndex, kImportElement& e) override
    {
        return FReader.cNode_Get(pIndex, e.Id, e.Name, e.Description, e.X, e.Y, e.Width, e.Height, e.FillColor,
                                 e.ObjectType, e.ObjOccType, e.ElementKind, e.LoopType);
    }
    bool cGetNodeSize(int pIndex, int pElementKind, int& pWidth, int& pHeight) override
    {
        return FReader.cNode_GetSize(pIndex, pElementKind, pWidth, pHeight);
    }
    // Stores in the reader's node row the IDs that the repository gave to the drawn node.
    // cFindNode reads them back when the connections are placed, so the nodes must come first.
    bool cSetNodeIds(int pIndex, const QString& pObjectID, const QString& pObjectOccID) override
    {
        return FReader.cNode_SetIds(pIndex, pObjectID, pObjectOccID);
    }
    bool cGetConnection(int pIndex, kImportConnection& c) override
    {
        return FReader.cConnection_Get(pIndex, c.Id, c.From, c.To, c.Name, c.ConnectorType, c.OriginDock,
                                       c.DestinyDock);
    }
    bool cFindNode(const QString& pId, QString& pObjectID, QString& pObjectOccID) override
    {
        return FReader.cNode_Find(pId, pObjectID, pObjectOccID);
    }

private:
    // Not owned. The form declares the reader before the adapter, so the adapter is destroyed
    // first and this reference stays valid for its whole life.
    kClassXPDLImport& FReader;
};

// Empties by the counters alone; the rows themselves are not touched. That is enough for the
// placement, because its loops run up to these counts.
void xpdlEmptyTables(kClassXPDLImport& pReader)
{
    for (int32_t* counter :
         {&pReader.QuantPools, &pReader.QuantLanes, &pReader.QuantNodes, &pReader.QuantConnections,
          &pReader.QuantTasks, &pReader.QuantGateways, &pReader.QuantEvents, &pReader.QuantArtifacts,
          &pReader.QuantTransitions, &pReader.QuantAssociations, &pReader.QuantMessageFlows})
        *counter = 0;
}

}  // namespace

TfrmImportXPDL::TfrmImportXPDL(QWidget* pParent)
    : TfrmImportModelFile(kClassImportPlacement::eDialect::XPDL, QStringLiteral("frmImportXPDL"), pParent)
    , XPDLImport(std::make_unique<kClassXPDLImport>())
    , FSource(std::make_unique<xpdlSource>(*XPDLImport))
{
    TextNotDefined = QStringLiteral("Not defined");
    FileName = TextNotDefined;
    PathSection = QStringLiteral("Xpdl\\");
    FBuildWindow();
    // The placement only borrows the adapter; the form keeps the ownership.
    Placement.Source = FSource.get();
    // The open model window at each use.
    Placement.ModelWindow = [] { return FModelWindow(); };
    OnReadTables = [](kClassXPDLImport& pReader, QProgressBar* pBar) { return pReader.cFile_Read(pBar); };
    FSetCaptions();
}

// Defined here and not in the header, where kClassXPDLImport is only declared: unique_ptr needs
// the complete type to delete the reader.
TfrmImportXPDL::~TfrmImportXPDL() = default;

void TfrmImportXPDL::FSetCaptions()
{
    FSetCommonCaptions();
    lblFormTitle->setText(kfgSpacedTitle(QStringLiteral("Importar modelo desde archivo XPDL"), true));
    OpenFilter = QStringLiteral("Archivos XPDL (*.xpdl)");
    actExecute->setText(QStringLiteral("Importar desde archivo XPDL"));
    actExecute->setToolTip(QStringLiteral("Importar modelo BPMN desde archivo .XPDL"));
    actFilename->setText(QStringLiteral("Elegir archivo a importar"));
    actFilename->setToolTip(QStringLiteral("Elegir archivo XPDL a importar"));
    // The buttons copy their text from the actions, so the actions must have theirs by now.
    btnExecute->setText(actExecute->text());
    btnExecuteBig->setText(actExecute->text());
    btnFilename->setText(actFilename->text());
    btnFilenameBig->setText(actFilename->text());
    pnlTitle[0]->setText(QStringLiteral("ELEGIR ARCHIVO"));
    txtPanel[0]->setText(QStringLiteral("ARCHIVO XPDL EXISTENTE"));
    TextSpecifyFile = QStringLiteral("Por favor especifique un archivo XPDL para importar");
    TextReading = QStringLiteral("Leyendo el contenido del archivo XPDL... Por favor espere");
    TextUnreadable = QStringLiteral("El archivo no pudo ser leído o no es un archivo XML válido");
}

// Opens the file by itself and walks through it to the end, since an error in the last tag shows
// only when the parser gets there. Nothing is kept from the walk but the verdict.
bool TfrmImportXPDL::FFileWellFormed(const QString& pFileName, QString& pProblem)
{
    QFile file(pFileName);
    if (!file.open(QIODevice::ReadOnly)) {
        pProblem = file.errorString();
        return false;
    }
    // A document type could declare entities; an import file has no use for one.
    QXmlStreamReader xml(&file);
    // atEnd also turns true at the first error, so the loop ends on broken XML too; hasError then
    // tells the two endings apart.
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::DTD) {
            pProblem = QStringLiteral("document type declaration");
            return false;
        }
    }
    if (xml.hasError()) {
        pProblem = xml.errorString();
        return false;
    }
    return true;
}

void TfrmImportXPDL::FFileRead()
{
    // Without a regular file nothing changes: the tables, labels and totals of the file read
    // before stay as they are.
    if (!QFileInfo(DialogFileName).isFile())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FileName = QFileInfo(DialogFileName).fileName();
    FilePath = kfgExchangeFolderOf(DialogFileName);
    lblFile->setText(QLatin1Char(' ') + FileName);
    lblPath->setText(QLatin1Char(' ') + FilePath);
    // A file that cannot be read whole gives nothing: neither the tables of the file read before
    // (they would be imported under this file's name) nor a part of itself.
    // The reader refuses a file over its size limit before anything of it is read.
    QString problem;
    const bool opened = XPDLImport->cFile_Open(DialogFileName);
    const bool tooLarge = !opened && QFileInfo(DialogFileName).size() > kClassXPDLImport::MaxFileBytes;
    // The parse runs only when the reader could open the file, so a file over the size limit is
    // not walked through either.
    FileUnreadable = !opened || !FFileWellFormed(DialogFileName, problem);
    QString reason = tooLarge ? XPDLImport->ReadProblem : TextUnreadable;
    if (FileUnreadable) {
        if (opened)
            XPDLImport->cFile_Close();
        xpdlEmptyTables(*XPDLImport);
    } else {
        // With no function set, the tables count as read and stay as they are.
        const bool read = !OnReadTables || OnReadTables(*XPDLImport, barExecution);
        XPDLImport->cFile_Close();
        // The reader's own refusal (a table's capacity), or a file it read that holds nothing it
        // can place, says why on the status line; zero totals alone would not tell the user.
        if (!read || !XPDLImport->ReadProblem.isEmpty()) {
            FileUnreadable = true;
            reason = XPDLImport->ReadProblem.isEmpty() ? TextUnreadable : XPDLImport->ReadProblem;
        }
    }
    // Called after the tables are settled on every path, so an unreadable file shows the totals of
    // emptied tables and not those of its predecessor.
    XPDLImport->cShowTotals(totFileObjects, valFile[0], valFile[1], valFile[2], valFile[3], valFile[4],
                            totFileConnections, valFile[5], valFile[6], valFile[7]);
    FTotalsCaptions();
    if (FileUnreadable)
        FShowMessage(reason);
    // Pools and lanes alone are not enough to import: a file with 2 pools and no node leaves the
    // action disabled.
    if (XPDLImport->QuantNodes < 1)
        actExecute->setEnabled(false);
    QApplication::restoreOverrideCursor();
}

int TfrmImportXPDL::FNodeCount() const
{
    return XPDLImport->QuantNodes;
}

bool TfrmImportXPDL::FImportRun()
{
    // One unit for each row, as FAdvance counts in the placement: 2 pools, 3 lanes, 20 nodes and
    // 15 connections give 40. Rows that the placement skips count as well.
    const int maximum = XPDLImport->QuantPools + XPDLImport->QuantLanes + XPDLImport->QuantNodes
                        + XPDLImport->QuantConnections;
    barExecution->setMaximum(maximum);
    barExecution->setValue(0);
    barExecution->show();
    const bool placed = Placement.cRun();
    // A run that failed stops early, so the bar is taken to its end here before it is hidden.
    barExecution->setValue(maximum);
    barExecution->hide();
    return placed;
}

void TfrmImportXPDL::closeEvent(QCloseEvent* pEvent)
{
    // Comes before the base class decides on the event, so the file is released even if the window
    // then stays open.
    XPDLImport->cFile_Close();
    TfrmImportModelFile::closeEvent(pEvent);
}
