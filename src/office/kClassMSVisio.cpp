// The Visio class: application, drawings, and the ShapeSheet cells as CellsSRC reaches them.
#include "office/kClassMSVisio.h"

#include "office/kfgVisioTexts.h"
#include "platform/office/kOfficeError.h"
#include "platform/office/kVsdxDocument.h"
#include "platform/office/kVsdxReader.h"
#include "platform/office/kVsdxWriter.h"
#include "util/kMessageWindows.h"
#include "util/kfgDates.h"
#include "util/kfgMessages.h"

#include <QColor>
#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>

namespace {

// Marked noreturn so that functions with a result, such as FDocument, may end in this call without
// a return statement after it.
[[noreturn]] void FVisioFail(const QString& pWhy)
{
    throw kOfficeError(pWhy);
}

// Colour cells hold "#rrggbb"; written through ResultIU they take an entry of the colour table.
bool FVisioIsColorCell(const QString& pName)
{
    // These cells need their own path in FCell_SetResultIU: a plain number stored in them would
    // not be in the "#rrggbb" form that the readers of the cell test for.
    return pName == QLatin1String("FillForegnd") || pName == QLatin1String("FillBkgnd")
           || pName == QLatin1String("LineColor") || pName == QLatin1String("Color");
}

}  // namespace

kClassMSVisio::kClassMSVisio() : MasterTable(222), BpmnMasterName(120), BpmnObjType(120), BpmnOccType(120) {}

kClassMSVisio::~kClassMSVisio() = default;

void kClassMSVisio::FRequireApplication() const
{
    if (vApplication.State != eVisioVariant::Object)
        FVisioFail(QStringLiteral("Visio is not running"));
}

void kClassMSVisio::FRequireDocuments() const
{
    // The collection counts as present only once cDrawing_New or cDrawing_Open has set it;
    // starting the application alone does not do so.
    if (vDocuments.State != eVisioVariant::Object)
        FVisioFail(QStringLiteral("No documents collection"));
}

kVsdxDocument& kClassMSVisio::FDocument() const
{
    if (!vDocument.cIsObject())
        FVisioFail(QStringLiteral("No drawing"));
    // The handle's pointer is only compared with the open documents and not followed, so a handle
    // left over from a closed drawing is recognised and refused. A closed document sits in FClosed
    // and is therefore not found here.
    for (const auto& document : FDocuments)
        if (document.get() == vDocument.Object)
            return *document;
    FVisioFail(QStringLiteral("The drawing is closed"));
}

kVsdxPage& kClassMSVisio::FPage() const
{
    if (!vPage.cIsObject())
        FVisioFail(QStringLiteral("No page"));
    // Only the handle is tested, not whether the page's drawing is still open. The pointer itself
    // stays usable after a close because FCloseDocument keeps the document alive.
    return *vPage.Object;
}

kVsdxShape& kClassMSVisio::FShape() const
{
    if (!vShape.cIsObject())
        FVisioFail(QStringLiteral("No shape"));
    return *vShape.Object;
}

kVsdxDocument* kClassMSVisio::FOwnerOf(const kVsdxShape* pShape) const
{
    if (!pShape)
        return nullptr;
    const kVsdxShape* top = pShape;
    // Pages and masters list only their top-level shapes, so a shape inside a group is first
    // followed up to its outermost parent, and that one is searched for.
    while (top->Parent)
        top = top->Parent;
    auto owns = [&](const std::vector<std::shared_ptr<kVsdxDocument>>& pList) -> kVsdxDocument* {
        for (const auto& document : pList) {
            for (const auto& page : document->Pages)
                for (const auto& shape : page->Shapes)
                    if (shape.get() == top)
                        return document.get();
            for (const auto& master : document->Masters)
                for (const auto& shape : master->Shapes)
                    if (shape.get() == top)
                        return document.get();
        }
        return nullptr;
    };
    // Most cell accesses in a row touch the same shape: the last answer is kept. Shapes live as
    // long as their documents, which are released only by a quit, which clears it.
    if (top == FOwnerShape && FOwnerDocument)
        return FOwnerDocument;
    // Open documents come first, then closed ones: a shape whose drawing was closed still finds
    // its owner, and its cells can still be read until the quit.
    kVsdxDocument* document = owns(FDocuments);
    if (!document)
        document = owns(FClosed);
    FOwnerShape = top;
    FOwnerDocument = document;
    return document;
}

void kClassMSVisio::FCloseDocument(kVsdxDocument* pDocument)
{
    for (auto it = FDocuments.begin(); it != FDocuments.end(); ++it)
        if (it->get() == pDocument) {
            // The document moves to the closed list before it is erased from the open one. This
            // keeps a reference on it all the time, so raw pointers to its pages and shapes stay
            // valid. The return directly after the erase is needed too, since the iterator is no
            // longer valid.
            FClosed.push_back(*it);
            FDocuments.erase(it);
            return;
        }
    FVisioFail(QStringLiteral("The document is not open"));
}

// ---- application -------------------------------------------------------------------------------

bool kClassMSVisio::cVisio_Start(bool pMaximize)
{
    // No Visio runs: the application is the set of documents this object holds.
    vApplication.cZero();
    // Only the application handle is set here. The documents collection follows with the first
    // drawing, and the window handle exists only after a start with pMaximize; without it the
    // window operations give false.
    vApplication.State = eVisioVariant::Object;
    if (pMaximize) {
        vWindow.State = eVisioVariant::Object;
        WindowState = 16;
    }
    // The stencils come from the program's resources: there is no search path to extend.
    return true;
}

bool kClassMSVisio::cVisio_Quit()
{
    const bool done = kfgOfficeTry(
        false,
        [&] {
            FRequireDocuments();
            // The number is fixed beforehand because each close shortens the list. With three
            // documents the loop runs three times and takes the front one each time, while a
            // comparison with the current size would stop after two.
            const size_t n = FDocuments.size();
            for (size_t i = 0; i < n; ++i)
                FCloseDocument(FDocuments.front().get());
            FRequireApplication();
            return true;
        },
        [](const QString& pError) {
            kfgLogError(pError);
            kfgShowPlainMessage(kVisioText::Quit);
        });
    // After a failure the handles keep their values; they are zeroed only when the whole quit
    // succeeded.
    if (!done)
        return false;
    vDocuments.cZero();
    vPages.cZero();
    vShapes.cZero();
    vColors.cZero();
    vFonts.cZero();
    vMasters.cZero();
    vApplication.cZero();
    vWindow.cZero();
    vDocument.cZero();
    vPage.cZero();
    vShape.cZero();
    vMaster.cZero();
    vPageSheet.cZero();
    vColor = 0;
    vFont = 0;
    vCell = kVisioCell();
    // Releases the closed documents, and with them their pages and shapes. It comes after the
    // handles were zeroed, so none of them is left pointing at freed memory.
    FClosed.clear();
    // The cache of FOwnerOf has to go together with the shapes: a later shape could be created at
    // the same address and would then be given a document that no longer exists.
    FOwnerShape = nullptr;
    FOwnerDocument = nullptr;
    return true;
}

bool kClassMSVisio::cVisio_SetWindowPos(int pLeft, int pTop, int pWidth, int pHeight)
{
    if (vWindow.State != eVisioVariant::Object)
        return false;
    // Sizes below 100 are raised, not refused: left 50 with width 40 gives a rectangle from 50 to
    // 150. Position values are taken as they are, negative ones included.
    if (pWidth < 100)
        pWidth = 100;
    if (pHeight < 100)
        pHeight = 100;
    // Placing the window also ends the state set by cVisio_Maximize.
    if (WindowState != 16)
        WindowState = 16;
    WindowRect = TRect{pLeft, pTop, pLeft + pWidth, pTop + pHeight};
    return true;
}

bool kClassMSVisio::cVisio_Maximize()
{
    if (vWindow.State != eVisioVariant::Object)
        return false;
    WindowState = 1073741824;
    return true;
}

// ---- drawings ----------------------------------------------------------------------------------

bool kClassMSVisio::cDrawing_New(const QString& pHeader)
{
    // The footer's date in the system's one display form, whatever the machine's locale.
    const QString now = kfgFormatDateTimeText(kfgDateTimeFormat(), QDateTime::currentDateTime());
    const bool made = kfgOfficeTry(
        false,
        [&] {
            FRequireApplication();
            vDocuments.State = eVisioVariant::Object;
            auto document = std::make_shared<kVsdxDocument>();
            // The counter moves on only after the application check, so a refused call uses up no
            // number and the names run Drawing1, Drawing2 and so on.
            document->Name = QStringLiteral("Drawing%1").arg(++FNewDrawings);
            // The Fonts collection Calibri, Arial, Symbol from 1; face 0 repeats the first.
            document->FaceNames = {QStringLiteral("Calibri"), QStringLiteral("Calibri"), QStringLiteral("Arial"),
                                   QStringLiteral("Symbol")};
            FDocuments.push_back(document);
            // The handle holds a plain pointer; ownership is with FDocuments, so the document must
            // be in that list before the handle is of use to FDocument.
            vDocument.cSet(document.get());
            return true;
        },
        [](const QString& pError) {
            kfgLogError(pError);
            kfgShowPlainMessage(kVisioText::NewDrawing);
        });
    if (!made)
        return false;
    // Header and footer are written through vDocument, which is why they follow the creation. Each
    // reports its own failure, and the drawing still counts as made.
    cDrawing_Header(pHeader);
    cDrawing_Footer(now);
    return true;
}

bool kClassMSVisio::cDrawing_Header(const QString& pText)
{
    return kfgOfficeTry(
        false,
        [&] {
            FDocument().HeaderRight = pText;
            return true;
        },
        [](const QString& pError) {
            kfgLogError(pError);
            kfgShowPlainMessage(kVisioText::Header);
        });
}

bool kClassMSVisio::cDrawing_Footer(const QString& pText)
{
    return kfgOfficeTry(
        false,
        [&] {
            FDocument().FooterRight = pText;
            return true;
        },
        [](const QString& pError) {
            kfgLogError(pError);
            kfgShowPlainMessage(kVisioText::Footer);
        });
}

bool kClassMSVisio::cDrawing_Open(const QString& pFileName)
{
    if (!QFileInfo(pFileName).isFile()) {
        kfgShowPlainMessage(kVisioText::FindDrawing + pFileName);
        return false;
    }
    return kfgOfficeTry(
        false,
        [&] {
            FRequireApplication();
            vDocuments.State = eVisioVariant::Object;
            // When loading throws, neither the list nor vDocument has been changed, so the former
            // drawing stays current.
            std::shared_ptr<kVsdxDocument> document = kVsdxReader::cLoad(pFileName);
            // The type is set here regardless of what the reader found, so the document is handled
            // as a drawing from now on.
            document->Type = kVsdxDocument::TypeDrawing;
            FDocuments.push_back(document);
            vDocument.cSet(document.get());
            return true;
        },
        [&](const QString& pError) {
            kfgLogError(pError);
            kfgShowPlainMessage(kVisioText::OpenDrawing + pFileName);
        });
}

bool kClassMSVisio::cDrawing_SaveAsClose(const QString& pFileName)
{
    return kfgOfficeTry(
        false,
        [&] {
            kVsdxDocument& document = FDocument();
            // A drawing without an active page gets its first page before writing. A drawing
            // without pages keeps its negative id.
            if (document.ActivePageID < 0 && !document.Pages.empty())
                document.ActivePageID = document.Pages.front()->ID;
            kVsdxWriter::cSave(document, pFileName);
            // Name and path are taken over only after the file was written. If the save throws,
            // the document keeps its old name and stays open, so another attempt is possible.
            document.FullName = pFileName;
            document.Name = QFileInfo(pFileName).fileName();
            // The local reference remains valid through this call because the document moves to
            // FClosed and is not destroyed.
            FCloseDocument(&document);
            return true;
        },
        [&](const QString& pError) {
            kfgLogError(pError);
            kfgShowPlainMessage(kVisioText::SaveDrawing + pFileName);
        });
}

bool kClassMSVisio::cDrawing_Close()
{
    return kfgOfficeTry(
        false,
        [&] {
            // FDocument throws when there is no open drawing, so closing twice gives false the
            // second time. The error is only logged, without a message box.
            FCloseDocument(&FDocument());
            return true;
        },
        [](const QString& pError) { kfgLogError(pError); });
}

// ---- cells -------------------------------------------------------------------------------------

namespace {

// The cell name of a CellsSRC address in the object section; empty when not one we know.
QString FVisioObjectCell(int pRow, int pCell)
{
    static const char* const xform[] = {"PinX", "PinY", "Width", "Height", "LocPinX", "LocPinY", "Angle"};
    static const char* const line[] = {"LineWeight", "LineColor", "LinePattern", "Rounding", "EndArrowSize",
                                       "BeginArrow", "EndArrow", "LineCap", "BeginArrowSize"};
    static const char* const fill[] = {"FillForegnd", "FillBkgnd", "FillPattern"};
    static const char* const oneD[] = {"BeginX", "BeginY", "EndX", "EndY"};
    auto pick = [&](const char* const* pNames, int pCount) {
        // The bounds are tested here, so a cell number outside a row's list gives an empty name
        // and no read past the array. Row 1 with cell 2 gives "Width"; row 1 with cell 7 gives an
        // empty name.
        return pCell >= 0 && pCell < pCount ? QString::fromLatin1(pNames[pCell]) : QString();
    };
    switch (pRow) {
    case 1: return pick(xform, 7);
    case 2: return pick(line, 9);
    case 3: return pick(fill, 3);
    case 4: return pick(oneD, 4);
    case 10: return pCell == 0 ? QStringLiteral("PageWidth") : pCell == 1 ? QStringLiteral("PageHeight") : QString();
    case 11: return pCell == 4 ? QStringLiteral("VerticalAlign") : QString();
    case 25: return pCell == 16 ? QStringLiteral("PrintPageOrientation") : QString();
    default: return QString();
    }
}

QString FVisioCharCell(int pCell)
{
    // The cell numbers have gaps: 3 to 6 are not supported and give an empty name, which the
    // callers treat as a cell that does not exist.
    switch (pCell) {
    case 0: return QStringLiteral("Font");
    case 1: return QStringLiteral("Color");
    case 2: return QStringLiteral("Style");
    case 7: return QStringLiteral("Size");
    default: return QString();
    }
}

// The name form of a numeric address, used as the key into the document's cells. An empty Cell
// means the address is not supported.
struct FVisioAddress
{
    QString Section;   // empty: the object section
    QString Cell;
};

FVisioAddress FVisioAddressOf(int pSection, int pRow, int pCell)
{
    // Section is empty both for the object section and for an unknown section number, so callers
    // have to test Cell to tell the two apart. 1, 1, 2 becomes "Width" in the object section; 243,
    // 0, 0 becomes "Value" in the first Property row.
    switch (pSection) {
    case 1: return {QString(), FVisioObjectCell(pRow, pCell)};
    case 3: return {QStringLiteral("Character"), FVisioCharCell(pCell)};
    case 242: return {QStringLiteral("User"), pCell == 0 ? QStringLiteral("Value") : QString()};
    case 243: return {QStringLiteral("Property"), pCell == 0 ? QStringLiteral("Value") : QString()};
    default: return {QString(), QString()};
    }
}

}  // namespace

kVisioCell kClassMSVisio::FCellsSRC(kVsdxShape* pShape, int pSection, int pRow, int pCell)
{
    if (!pShape)
        FVisioFail(QStringLiteral("No shape"));
    const FVisioAddress address = FVisioAddressOf(pSection, pRow, pCell);
    if (address.Cell.isEmpty())
        FVisioFail(QStringLiteral("Unexpected end of file."));   // Visio's answer to a cell it lacks
    // User and Property rows must exist already. With two Property rows, row 1 is accepted and row
    // 2 fails. Character rows are let through because FVisioLocalCell adds a missing one on
    // writing, and a missing cell reads as 0.
    if (!address.Section.isEmpty() && address.Section != QLatin1String("Character")) {
        kVsdxDocument* owner = FOwnerOf(pShape);
        if (!owner || pRow < 0 || pRow >= owner->cRowKeys(*pShape, address.Section).size())
            FVisioFail(QStringLiteral("Unexpected end of file."));
    }
    kVisioCell cell{pShape, nullptr, pSection, pRow, pCell};
    // The last address is remembered only when it passed the checks, so a failed call leaves the
    // former cell in place.
    vCell = cell;
    return cell;
}

kVisioCell kClassMSVisio::FPageSheetCell(int pSection, int pRow, int pCell)
{
    kVsdxPage& page = FPage();
    vPageSheet.cZero();
    vPageSheet.State = eVisioVariant::Object;
    // A cell address carries either a shape or a page, never both here. The read and write methods
    // test Page first to decide where the cell lives.
    kVisioCell cell{nullptr, &page, pSection, pRow, pCell};
    if (FVisioAddressOf(pSection, pRow, pCell).Cell.isEmpty())
        FVisioFail(QStringLiteral("Unexpected end of file."));
    vCell = cell;
    return cell;
}

// Answers without throwing, also for no shape or an unsupported address. It is stricter than
// FCellsSRC, which accepts a known object cell even when the shape has no entry for it.
bool kClassMSVisio::FCellExists(kVsdxShape* pShape, int pSection, int pRow, int pCell)
{
    const FVisioAddress address = FVisioAddressOf(pSection, pRow, pCell);
    if (!pShape || address.Cell.isEmpty())
        return false;
    kVsdxDocument* owner = FOwnerOf(pShape);
    if (!owner)
        return false;
    if (address.Section.isEmpty())
        return owner->cResolveCell(*pShape, address.Cell) != nullptr;
    return owner->cResolveRowCell(*pShape, address.Section, pRow, address.Cell) != nullptr;
}

const kVsdxCell* kClassMSVisio::FResolve(const kVisioCell& pCell)
{
    const FVisioAddress address = FVisioAddressOf(pCell.Section, pCell.Row, pCell.Cell);
    // Page cells are looked up by name alone and need no owner. constFind is used so that reading
    // a missing cell does not add an empty one to the page.
    if (pCell.Page) {
        const auto it = pCell.Page->PageCells.constFind(address.Cell);
        return it == pCell.Page->PageCells.constEnd() ? nullptr : &*it;
    }
    kVsdxDocument* owner = FOwnerOf(pCell.Shape);
    // Having no owner is an error, while a null result from this method means only that the cell
    // is absent; the readers below turn that into 0.
    if (!owner)
        FVisioFail(QStringLiteral("The shape's drawing is closed"));
    if (address.Section.isEmpty())
        return owner->cResolveCell(*pCell.Shape, address.Cell);
    return owner->cResolveRowCell(*pCell.Shape, address.Section, pCell.Row, address.Cell);
}

double kClassMSVisio::FCell_ResultIU(const kVisioCell& pCell)
{
    const kVsdxCell* cell = FResolve(pCell);
    if (!cell)
        return 0;
    if (cell->V.startsWith(QLatin1Char('#')))
        return 0;
    if (cell->V.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0)
        return 1;
    return cell->V.toDouble();
}

QString kClassMSVisio::FCell_FormulaU(const kVisioCell& pCell)
{
    const kVsdxCell* cell = FResolve(pCell);
    if (!cell)
        return QStringLiteral("0");
    // The formula goes before the value. A cell last written by FCell_SetResultIU has none, so its
    // value is returned.
    if (!cell->F.isEmpty())
        return cell->F;
    // A cell without a formula shows its value; a colour as the RGB function that makes it.
    if (cell->V.startsWith(QLatin1Char('#')) && cell->V.size() == 7) {
        // "#ff8000" is returned as "RGB(255,128,0)", a form that FCell_SetFormulaU can read back
        // into the same colour.
        const QColor color(cell->V);
        if (color.isValid())
            return QStringLiteral("RGB(%1,%2,%3)").arg(color.red()).arg(color.green()).arg(color.blue());
    }
    return cell->V;
}

namespace {

// Gives the cell for writing and creates it when it is missing, unlike FResolve, which only looks.
// The reference points into the shape's or page's own container, so use it before anything else is
// added there.
kVsdxCell& FVisioLocalCell(kVsdxDocument& pOwner, const kVisioCell& pCell, const FVisioAddress& pAddress)
{
    if (pCell.Page)
        return pCell.Page->PageCells[pAddress.Cell];
    if (pAddress.Section.isEmpty())
        return pCell.Shape->Cells[pAddress.Cell];
    if (pAddress.Section == QLatin1String("Character")) {
        kVsdxSection& section = pCell.Shape->cSectionMake(pAddress.Section);
        for (auto& row : section.Rows)
            if (row.IX == pCell.Row)
                return row.Cells[pAddress.Cell];
        kVsdxRow row;
        row.IX = pCell.Row;
        section.Rows.push_back(row);
        // The reference is taken from the stored copy; the local row ends with the function.
        return section.Rows.back().Cells[pAddress.Cell];
    }
    kVsdxRow* row = pOwner.cRowMake(*pCell.Shape, pAddress.Section, pCell.Row);
    if (!row)
        throw kOfficeError(QStringLiteral("Unexpected end of file."));
    return row->Cells[pAddress.Cell];
}

}  // namespace

void kClassMSVisio::FCell_SetResultIU(const kVisioCell& pCell, double pValue)
{
    const FVisioAddress address = FVisioAddressOf(pCell.Section, pCell.Row, pCell.Cell);
    // A page has no route back to its document, so the current drawing is taken as the owner, and
    // its colour table is the one used for page cells.
    kVsdxDocument* owner = pCell.Page ? vDocument.Object : FOwnerOf(pCell.Shape);
    if (!owner)
        FVisioFail(QStringLiteral("The shape's drawing is closed"));
    kVsdxCell& cell = FVisioLocalCell(*owner, pCell, address);
    // An old formula would win over the new number in FCell_FormulaU, so it is removed first.
    cell.F.clear();
    if (FVisioIsColorCell(address.Cell)) {
        const int index = int(pValue);
        // The value is an index into the owner's colour table, cut to a whole number, so 2.9
        // selects entry 2. A negative index or one past the end gives black.
        const QRgb rgb = index >= 0 && index < owner->Colors.size() ? owner->Colors.at(index) : qRgb(0, 0, 0);
        cell.V = QColor(rgb).name();
        return;
    }
    cell.V = kfgVsdxNumber(pValue);
}

void kClassMSVisio::FCell_SetFormulaU(const kVisioCell& pCell, const QString& pFormula)
{
    const FVisioAddress address = FVisioAddressOf(pCell.Section, pCell.Row, pCell.Cell);
    kVsdxDocument* owner = pCell.Page ? vDocument.Object : FOwnerOf(pCell.Shape);
    if (!owner)
        FVisioFail(QStringLiteral("The shape's drawing is closed"));
    kVsdxCell& cell = FVisioLocalCell(*owner, pCell, address);
    QString formula = pFormula;
    // The sign is dropped before storing, so "=Width*0.5" and "Width*0.5" leave the same formula
    // in the cell.
    if (formula.startsWith(QLatin1Char('=')))
        formula.remove(0, 1);
    cell.F = formula;
    // The value as Visio would compute it, for readers that ignore formulas: our own forms only.
    static const QRegularExpression rgb(QStringLiteral("^RGB\\((\\d+),(\\d+),(\\d+)\\)$"));
    // The pattern allows no spaces and no lower case: "RGB(255,0,0)" matches and gives "#ff0000",
    // "RGB(255, 0, 0)" does not.
    const auto match = rgb.match(formula);
    bool number = false;
    const double value = formula.toDouble(&number);
    // The forms are tried in the order colour, number, truth value. Each part of a colour keeps
    // its low eight bits, so 300 becomes 44. Any other formula on a shape is left to
    // cRefreshOwnFormulas, which runs after the formula was stored; on a page the old value stays.
    if (match.hasMatch())
        cell.V = QColor(match.captured(1).toInt() & 255, match.captured(2).toInt() & 255, match.captured(3).toInt() & 255).name();
    else if (number)
        cell.V = kfgVsdxNumber(value);
    else if (formula.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0 || formula.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0)
        cell.V = formula.toUpper();
    else if (pCell.Shape && !pCell.Page)
        pCell.Shape->cRefreshOwnFormulas();
    // Comes last because the Property row is refreshed from the cell, so formula and value have to
    // be in place by then.
    if (pCell.Section == 243 && pCell.Shape)
        FPropRefreshValue(pCell.Shape, pCell.Row);
}
