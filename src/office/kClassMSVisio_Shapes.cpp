// The Visio class: stencils, masters, shape placement, shape text and connectors.
#include "office/kClassMSVisio.h"

#include "core/kClassMainServices.h"
#include "diagram/kClassPath.h"
#include "diagram/kfgDocks.h"
#include "methodology/kClassMethodology.h"
#include "office/kfgVisioTexts.h"
#include "platform/office/kOfficeError.h"
#include "platform/office/kVsdxDocument.h"
#include "platform/office/kVsdxReader.h"
#include "util/kMessageWindows.h"
#include "util/kfgMessages.h"
#include "util/kfgText.h"

#include <QFile>

#include <cmath>

namespace {

// Draws a diagram into an in-memory Visio drawing, using masters from stencils held in the
// program's resources. Stencils are opened first, because master lookups search the open documents
// in order; the master table then maps object types to master names. Drawing a shape finds its
// master, drops a copy on the page, tags it with the occurrence ID, and sets fill, line or BPMN
// cells. The text step works on the current shape that the drop leaves in vShape. Connectors come
// last, since they find both shapes by the stored ID, add connection points to them and follow the
// diagram's own route.
bool FShapesIn(qint32 pType, std::initializer_list<std::pair<qint32, qint32>> pRanges)
{
    for (const auto& range : pRanges)
        if (pType >= range.first && pType <= range.second)
            return true;
    return false;
}

// These ranges are exactly the union of the horizontal ones and the vertical-caption ones below,
// which do not overlap. A type added to one of those two must be added here as well, or it would
// be drawn in front like an ordinary shape.
bool FShapesIsContainer(qint32 pType)
{
    return FShapesIn(pType, {{145, 148}, {200, 201}, {239, 246}});
}

// Subset of the containers that gets the Pool / Lane master in the master table; the remaining
// containers are drawn as plain rectangles.
bool FShapesIsHorzContainer(qint32 pType)
{
    return FShapesIn(pType, {{145, 146}, {200, 200}, {239, 242}});
}

// Containers that are not horizontal. Their captions get a larger size and two extra cell settings
// in cShape_SetText.
bool FShapesIsVertCaption(qint32 pType)
{
    return FShapesIn(pType, {{147, 148}, {201, 201}, {243, 246}});
}

// The program's own stencils, by the file names the stencil step opens.
QString FShapesStencilResource(const QString& pFileName)
{
    // Names are compared exactly, including case. A name outside this list gives an empty string,
    // which FStencil_Open treats as a failure.
    static const QStringList known = {QStringLiteral("EPC_M.VSS"), QStringLiteral("BASIC_M.VSS"), QStringLiteral("BASFLO_M.VSS"),
                                      QStringLiteral("FLOSHP_M.VSS"), QStringLiteral("BPMN_M.VSS"), QStringLiteral("MASTERST.VSS")};
    if (!known.contains(pFileName))
        return QString();
    QString base = pFileName;
    // Drops the four characters of the extension, so BPMN_M.VSS becomes :/stencils/BPMN_M.xml.
    base.chop(4);
    return QStringLiteral(":/stencils/") + base + QStringLiteral(".xml");
}

}  // namespace

// Outside the unnamed namespace: the resource's initialiser is declared where it is used.
static void FShapesInitResources()
{
    // The static local runs the registration once, however many stencils are opened. Without it,
    // resources linked in from a static library might not be registered when QFile looks for them.
    static const bool done = [] {
        Q_INIT_RESOURCE(stencils);
        return true;
    }();
    Q_UNUSED(done)
}

// ---- masters -----------------------------------------------------------------------------------

kVsdxMaster* kClassMSVisio::FMasterSearch(const QString& pName)
{
    // Compares upper-cased universal names, so the case of pName does not matter. The first hit
    // wins: when two open documents hold a master of the same name, the one opened earlier
    // supplies it. vMasters is left on the document searched last, which is the one with the hit
    // if there was one.
    FRequireApplication();
    vDocuments.State = eVisioVariant::Object;
    const QString key = kfgUpperCaseChars(pName);
    for (const auto& document : FDocuments) {
        vMasters.cSet(document.get());
        for (const auto& master : document->Masters)
            if (kfgUpperCaseChars(master->NameU) == key)
                return master.get();
    }
    return nullptr;
}

// Makes the found master current in vMaster, which FShape_Drop and FConnector_Draw read straight
// afterwards. When nothing is found, vMaster keeps its former value, so the result must be checked
// before it is used.
bool kClassMSVisio::FMaster_Find(const QString& pName)
{
    kVsdxMaster* master = FMasterSearch(pName);
    if (!master)
        return false;
    vMaster.cSet(master);
    return true;
}

// Same search as FMaster_Find but leaves vMaster alone, so a name can be tested without disturbing
// the current master.
bool kClassMSVisio::FMaster_Exists(const QString& pName)
{
    return FMasterSearch(pName) != nullptr;
}

// Maps a type to the BPMN master that draws it, for example 152 to Gateway and 206 to Start Event.
// For any other type it returns false and leaves pName untouched.
bool kClassMSVisio::FBpmn_MasterName(qint32 pType, QString& pName)
{
    if (FShapesIn(pType, {{130, 135}, {190, 197}}))
        pName = QStringLiteral("Task");
    else if (FShapesIn(pType, {{150, 156}}))
        pName = QStringLiteral("Gateway");
    else if (FShapesIn(pType, {{160, 168}, {205, 207}}))
        pName = QStringLiteral("Start Event");
    else if (FShapesIn(pType, {{170, 179}, {208, 210}, {214, 216}}))
        pName = QStringLiteral("Intermediate Event");
    else if (FShapesIn(pType, {{180, 189}, {211, 213}}))
        pName = QStringLiteral("End Event");
    else
        return false;
    return true;
}

// Copies the master's first shape onto the current page with its pin at pX, pY in inches, and
// returns the copy, which the page owns. The drawing order is the order of page.Shapes, so the
// place of insertion decides what covers what.
kVsdxShape* kClassMSVisio::FDrop(kVsdxMaster& pMaster, double pX, double pY)
{
    kVsdxDocument& document = FDocument();
    kVsdxPage& page = FPage();
    // A dropped master is copied into the drawing's own masters, as Visio does.
    kVsdxMaster* local = document.cImportMaster(pMaster);
    // Checked before anything is put on the page, so a master without shapes leaves no half-made
    // shape behind.
    if (local->Shapes.empty())
        throw kOfficeError(QStringLiteral("The master has no shape"));
    // A lane comes with the swimlane list that holds it, named in its list formula.
    QString listName;
    // The list is dropped at the same point through a nested call, which ends there because the
    // list's own name does not match this test. If no Swimlane List master is open, the lane is
    // dropped alone and gets no list formula.
    if (pMaster.NameU == QLatin1String("Pool / Lane"))
        if (kVsdxMaster* listMaster = FMasterSearch(QStringLiteral("Swimlane List"))) {
            kVsdxShape* list = FDrop(*listMaster, pX, pY);
            listName = list->NameU;
        }
    const kVsdxShape& source = *local->Shapes.front();
    auto shape = source.cClone();
    shape->ID = page.cNewID();
    shape->Master = local->ID;
    // The page ID makes the name unique, as in Task.12. A swimlane list is named Sheet.12 instead,
    // a name without blanks, because the lane's formula puts it in front of an exclamation mark.
    shape->NameU = shape->Name = (pMaster.NameU + QStringLiteral(".%1")).arg(shape->ID);
    if (pMaster.NameU == QLatin1String("Swimlane List"))
        shape->NameU = shape->Name = QStringLiteral("Sheet.%1").arg(shape->ID);
    // Members keep the ids of the master's shapes as MasterShape and get ids of the page.
    std::vector<kVsdxShape*> members;
    shape->cCollect(members);
    for (kVsdxShape* member : members) {
        // The old ID has to be saved before the next line overwrites it; it is the link from the
        // member back to its counterpart in the master.
        member->MasterShape = member->ID;
        member->ID = page.cNewID();
    }
    shape->cSetValue(QStringLiteral("PinX"), pX, QStringLiteral("IN"));
    shape->cSetValue(QStringLiteral("PinY"), pY, QStringLiteral("IN"));
    if (!listName.isEmpty()) {
        // The formula gives the lane the opposite of the list's direction: 1 in the list yields 0,
        // 0 yields 1, and any other value yields 0. The stored value 0 is what a reader sees until
        // it recalculates.
        kVsdxRow* row = document.cRowMake(*shape, QStringLiteral("User"), 7);
        if (row)
            row->Cells[QStringLiteral("Value")] = kVsdxCell{
                QStringLiteral("0"),
                QStringLiteral("IF(%1!User.msvSDListDirection=1,0,IF(%1!User.msvSDListDirection=0,1,0)))").arg(listName),
                QString()};
    }
    // A swimlane list is a container: it lies behind the shapes it holds.
    if (pMaster.NameU == QLatin1String("Swimlane List")) {
        page.Shapes.insert(page.Shapes.begin(), std::move(shape));
        // The pointer was moved into the page, so the result is fetched from the place where the
        // shape now lies: the front for a list, the back for the others.
        return page.Shapes.front().get();
    }
    page.Shapes.push_back(std::move(shape));
    return page.Shapes.back().get();
}

// ---- shape placement ---------------------------------------------------------------------------

bool kClassMSVisio::cShape_Draw(const QString& pOccID, qint32 pType, qint32 pColor, const TRect& pRect,
                                const QString& pMasterName, qint32 pSubtype)
{
    return kfgOfficeTry(
        false,
        [&] {
            QString name = pMasterName;
            QString bpmnName;
            // A BPMN type prefers its BPMN master over the caller's name, but only when that
            // master is in an open stencil. Otherwise pMasterName stays in force.
            bool bpmn = FBpmn_MasterName(pType, bpmnName);
            if (bpmn && FMaster_Exists(bpmnName))
                name = bpmnName;
            kfgLogTrace(QStringLiteral("MasterName = ") + name, 1);
            // Both rounded forms are drawn with the plain Rectangle master. The test is
            // case-sensitive, unlike the master search.
            if (name == QLatin1String("Rounded rectangle") || name == QLatin1String("Rounded process"))
                name = QStringLiteral("Rectangle");
            if (!FMaster_Find(name)) {
                kfgShowPlainMessage(kVisioText::MasterNotFound + name);
                // Rectangle is the last resort. If it is missing too, nothing is drawn; otherwise
                // bpmn is cleared, because a rectangle has no BPMN properties to set and takes the
                // plain line settings instead.
                if (!FMaster_Find(QStringLiteral("Rectangle"))) {
                    kfgShowPlainMessage(kVisioText::FindMaster + name);
                    return false;
                }
                name = QStringLiteral("Rectangle");
                bpmn = false;
            }
            const bool container = FShapesIsContainer(pType);
            if (!FShape_Drop(pOccID, name, container, pRect))
                return false;
            // Works on vShape, which FShape_Drop has just set, so the formatting must follow the
            // drop.
            FShape_SetFillFormula(vShape.Object, FColor_RGBFormula(pColor));
            if (bpmn)
                FBpmn_SetShapeProps(pType, pSubtype);
            else
                FShape_SetLine(vShape.Object, 1, 0);
            return true;
        },
        [](const QString&) {});
}

// Drops the named master, or Rectangle if it is not found, fits it to pRect and stores pOccID in
// Data1. That ID is how connectors find the shape later, and how containers are recognised when
// the next one is placed.
bool kClassMSVisio::FShape_Drop(const QString& pOccID, const QString& pName, bool pContainer, const TRect& pRect)
{
    return kfgOfficeTry(
        false,
        [&] {
            if (!FMaster_Find(pName) && !FMaster_Find(QStringLiteral("Rectangle")))
                return false;
            const float ppi = 96.0F;
            const TRect r = FRect_ToPage(pRect);
            // After FRect_ToPage, Top holds the lower edge in page pixels. A result with Left 96,
            // Right 288, Top 480 and Bottom 576 gives left 1, bottom 5, width 2 and height 1 inch,
            // so the pin is dropped at the centre, 2 and 5.5.
            const double left = r.Left / double(ppi);
            const double bottom = r.Top / double(ppi);
            const double height = (r.Bottom - r.Top) / double(ppi);
            const double width = (r.Right - r.Left) / double(ppi);
            kVsdxShape* shape = FDrop(*vMaster.Object, left + 0.5 * width, bottom + 0.5 * height);
            vShape.cSet(shape);
            shape->Data1 = pOccID;
            FShape_SetGeometry(shape, pRect);
            // Containers go behind every shape; the others come to the front in drawing order.
            // Among themselves the containers keep the drawing order too: sent to the very back,
            // each lane went behind the pool drawn before it, whose fill then hid every lane.
            auto& shapes = FPage().Shapes;
            // Searched by pointer, because FDrop does not put all shapes at the same end of the
            // list.
            auto it = std::find_if(shapes.begin(), shapes.end(), [&](const auto& pItem) { return pItem.get() == shape; });
            if (pContainer && it != shapes.end()) {
                auto owned = std::move(*it);
                shapes.erase(it);
                // Erasing invalidated the old iterators, so the scan starts afresh and stops just
                // behind the last known container. With pool P and task T on the page, a new lane
                // L gives P, L, T: in front of the pool, behind the task. Without an earlier
                // container it goes to the very start.
                auto place = shapes.begin();
                for (auto other = shapes.begin(); other != shapes.end(); ++other)
                    if (FBehindIDs.contains((*other)->Data1))
                        place = std::next(other);
                shapes.insert(place, std::move(owned));
                FBehindIDs.insert(pOccID);
            }
            return true;
        },
        [](const QString&) {});
}

// The low byte is red and the third byte is blue, so 0x9999FF becomes =RGB(255,153,153). The mask
// drops the top byte: 0x1FFFFFFF gives =RGB(255,255,255).
QString kClassMSVisio::FColor_RGBFormula(qint32 pColor)
{
    const quint32 rgb = quint32(pColor) & 0xFFFFFF;
    return QStringLiteral("=RGB(%1,%2,%3)").arg(rgb & 255).arg((rgb >> 8) & 255).arg((rgb >> 16) & 255);
}

// Writes the fill to the shape and to its direct members, since a group's visible area may belong
// to a member. Every write has its own try, so one cell that fails does not keep the others from
// being filled; the result is false only for a null shape.
bool kClassMSVisio::FShape_SetFillFormula(kVsdxShape* pShape, const QString& pFormula)
{
    if (!pShape)
        return false;
    kfgOfficeTry(
        false,
        [&] {
            FCell_SetFormulaU(FCellsSRC(pShape, 1, 3, 0), pFormula);
            return true;
        },
        [](const QString&) {});
    for (auto& member : pShape->Shapes)
        kfgOfficeTry(
            false,
            [&] {
                FCell_SetFormulaU(FCellsSRC(member.get(), 1, 3, 0), pFormula);
                return true;
            },
            [](const QString&) {});
    return true;
}

bool kClassMSVisio::FShape_SetLine(kVsdxShape* pShape, int pWeight, int pColor)
{
    const bool weight = kfgOfficeTry(
        false,
        [&] {
            // Points are turned into inches, 72 to the inch, so a weight of 1 is stored as about
            // 0.0139.
            FCell_SetResultIU(FCellsSRC(pShape, 1, 2, 0), double(float(pWeight / 72.0F)));
            return true;
        },
        [](const QString&) {});
    const bool color = kfgOfficeTry(
        false,
        [&] {
            FCell_SetResultIU(FCellsSRC(pShape, 1, 2, 1), pColor);
            return true;
        },
        [](const QString&) {});
    // Weight and colour are tried separately, so a failure of the first still lets the second be
    // written; the result is true only if both succeeded.
    return weight && color;
}

// Sets the properties that tell BPMN shapes of one master apart, such as the kind of task or the
// trigger of an event. It needs the shape just dropped as the current one.
bool kClassMSVisio::FBpmn_SetShapeProps(qint32 pType, qint32 pSubtype)
{
    QString stencil;
    if (!cShape_StencilName(vShape.Object, stencil)) {
        kfgLogTrace(QStringLiteral("Master for the shape not found"), 1);
        return false;
    }
    QString expected;
    if (!FBpmn_MasterName(pType, expected))
        return false;
    // The property rows used below belong to particular masters. A BPMN type that was drawn from a
    // different master stops here, before a wrong row is written.
    if (stencil != expected) {
        kfgLogTrace(QStringLiteral("The Visio Stencil MUST BE ") + expected, 1);
        return false;
    }
    return kfgOfficeTry(
        false,
        [&] {
            kVsdxShape* shape = &FShape();
            int index = 0;
            int eventType = 0;
            int trigger = 0;
            if (expected == QLatin1String("Task")) {
                // A type without an index of its own falls back to the first list entry.
                if (!FBpmn_TaskIndexOf(pType, index))
                    index = 0;
                cProp_SetListIndex(shape, 6, 1, index);
                FBpmn_SetTaskSubtype(shape, pSubtype);
            } else if (expected == QLatin1String("Gateway")) {
                if (!FBpmn_GatewayIndexOf(pType, index))
                    index = 0;
                cProp_SetListIndex(shape, 5, 1, index);
                if (pType == 153 || pType == 154)
                    cProp_SetBool(shape, 7, true);
            } else {
                FBpmn_EventOf(pType, eventType, trigger);
                // Only the trigger from FBpmn_EventOf is kept. The event type is set again from
                // the master name: 0 for start, 5 for end and 2 for intermediate, so it agrees
                // with the master that was dropped.
                eventType = expected == QLatin1String("Start Event") ? 0 : expected == QLatin1String("End Event") ? 5 : 2;
                FBpmn_SetEventType(shape, eventType, trigger);
            }
            return true;
        },
        [](const QString&) { kfgLogTrace(QStringLiteral("Error during execution"), 1); });
}

// ---- shape text --------------------------------------------------------------------------------

QString kClassMSVisio::FText_Clean(const QString& pText)
{
    // Trims every character up to code 32 at both ends, which covers blanks, tabs and line breaks.
    // Text made only of these becomes empty, as the two indexes meet.
    int from = 0;
    int to = int(pText.size());
    while (from < to && pText.at(from).unicode() <= 32)
        ++from;
    while (to > from && pText.at(to - 1).unicode() <= 32)
        --to;
    QString text = pText.mid(from, to - from);
    // Two-character line ends are replaced before the single characters, so a line break counts as
    // one blank rather than two.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1String("\n\r"), QLatin1String(" "));
    for (QChar c : {QChar(u'\r'), QChar(u'\n'), QChar(u'\t'), QChar(u'\v')})
        text.replace(c, QLatin1Char(' '));
    // Shrinks long runs quickly: 20 blanks become 4 in the pass for 9, and the pass for 4 leaves
    // one.
    for (int run = 9; run >= 2; --run)
        text.replace(QString(run, QLatin1Char(' ')), QLatin1String(" "));
    // The passes from 9 down to 2 leave a run of blanks shorter than before; what remains is
    // reduced the same way until no two blanks touch.
    while (text.contains(QLatin1String("  ")))
        text.replace(QLatin1String("  "), QLatin1String(" "));
    return text;
}

// Formats and fills the current shape, so it must be called after the shape was drawn and before
// another one becomes current. The text is assigned after the cells; if a cell access throws, the
// former text stays.
bool kClassMSVisio::cShape_SetText(const QString& pText, qint32 pType, bool pClean)
{
    return kfgOfficeTry(
        false,
        [&] {
            const bool vertical = FShapesIsVertCaption(pType);
            kVsdxDocument& document = FDocument();
            kVsdxShape* shape = &FShape();
            vFonts.State = eVisioVariant::Object;
            // Looks for Arial from index 1 on and stores its index as the font. If the drawing has
            // no such face, the font cell is left as the master set it.
            for (int i = 1; i < document.FaceNames.size(); ++i) {
                vFont = i;
                if (document.FaceNames.at(i) == QLatin1String("Arial")) {
                    FCell_SetResultIU(FCellsSRC(shape, 3, 0, 0), i);
                    break;
                }
            }
            // The size is held in inches: 10 points, about 0.139, for vertical captions and 8
            // points, about 0.111, for the rest.
            FCell_SetResultIU(FCellsSRC(shape, 3, 0, 7), double(float(vertical ? 10.0F / 72.0F : 8.0F / 72.0F)));
            if (vertical) {
                FCell_SetResultIU(FCellsSRC(shape, 3, 0, 2), 1);
                FCell_SetResultIU(FCellsSRC(shape, 1, 11, 4), 0);
            }
            FCell_SetResultIU(FCellsSRC(shape, 3, 0, 1), 0);
            shape->Text = pClean ? FText_Clean(pText) : pText;
            shape->HasText = true;
            return true;
        },
        [](const QString& pError) { kfgLogError(pError); });
}

// ---- stencils ----------------------------------------------------------------------------------

bool kClassMSVisio::FStencil_IsOpen(const QString& pFileName)
{
    return kfgOfficeTry(
        false,
        [&] {
            FRequireDocuments();
            for (const auto& document : FDocuments)
                if (document->Type == kVsdxDocument::TypeStencil && document->Name == pFileName)
                    return true;
            return false;
        },
        [](const QString& pError) { kfgLogError(pError); });
}

// Loads a stencil from the resources and adds it to the open documents. A second call for the same
// name returns true without loading it again, so masters are not duplicated.
bool kClassMSVisio::FStencil_Open(const QString& pFileName)
{
    return kfgOfficeTry(
        false,
        [&] {
            FRequireApplication();
            vDocuments.State = eVisioVariant::Object;
            if (FStencil_IsOpen(pFileName))
                return true;
            // Stencils come only from the program's resources, never from a folder.
            FShapesInitResources();
            const QString resource = FShapesStencilResource(pFileName);
            QFile file(resource);
            // An unknown name and an unreadable resource end in the same error; the handler logs
            // one fixed text with the file name and drops the detail.
            if (resource.isEmpty() || !file.open(QIODevice::ReadOnly))
                throw kOfficeError(QStringLiteral("No stencil ") + pFileName);
            std::shared_ptr<kVsdxDocument> stencil = kVsdxReader::cLoadStencilXml(file.readAll(), pFileName);
            // The outlines are handled before the stencil joins FDocuments. If this step or the
            // loading throws, the list of open documents stays as it was.
            FStencil_SymbolOutlines(*stencil);
            FDocuments.push_back(stencil);
            return true;
        },
        [&](const QString&) { kfgLogError(kVisioText::OpenStencil + pFileName); });
}

void kClassMSVisio::cStencils_Open(bool pOwnStencil)
{
    // The order decides which master wins when stencils share a name, since the search takes the
    // first hit. Results are not checked here, so one stencil that cannot be opened does not stop
    // the following ones.
    for (const char* name : {"EPC_M.VSS", "BASIC_M.VSS", "BASFLO_M.VSS", "FLOSHP_M.VSS", "BPMN_M.VSS"})
        FStencil_Open(QString::fromLatin1(name));
    // OwnStencilOpen changes only when the own stencil is asked for; otherwise it keeps its former
    // value.
    if (pOwnStencil)
        OwnStencilOpen = FStencil_Open(QStringLiteral("MASTERST.VSS"));
}

// ---- master tables -----------------------------------------------------------------------------

void kClassMSVisio::cMasterTable_Methodology()
{
    // Without the main window's services there is no methodology: no records.
    const kClassMainServices* services = kfgMainServices();
    MasterCount = 0;
    if (!services)
        return;
    const kClassMethodology& methodology = services->Methodology;
    MasterCount = methodology.Quant_dbObjectType;
    // The table grows but is never shrunk here, so records past MasterCount may be left over from
    // an earlier fill. Readers have to stop at MasterCount.
    if (MasterTable.size() < size_t(MasterCount))
        MasterTable.resize(MasterCount);
    for (qint32 i = 0; i < MasterCount; ++i) {
        kMasterRecord& record = MasterTable[i];
        record.ObjType = methodology.cObjDataTypeAt(i);
        record.Color = qint32(methodology.cObjDataDefaultColor(record.ObjType));
        // Must be tested before the general container test, which is also true for horizontal
        // types. Type 145 gets Pool / Lane with Rectangle as the alternative, while type 147 gets
        // Rectangle for both names.
        if (FShapesIsHorzContainer(record.ObjType)) {
            record.MasterName = QStringLiteral("Pool / Lane");
            record.MasterNameAlt = QStringLiteral("Rectangle");
        } else if (FShapesIsContainer(record.ObjType)) {
            record.MasterName = record.MasterNameAlt = QStringLiteral("Rectangle");
        } else {
            record.MasterName = methodology.cObjDataVisioStencil(record.ObjType);
            record.MasterNameAlt = methodology.cObjDataVisioAlternative(record.ObjType);
        }
    }
}

namespace {

// One row of the own-stencil table: the preferred master, the alternative used when that is not
// available, and a colour with red in the low byte, so 0x0099FF means red 255, green 153, blue 0.
struct FOwnStencilRecord
{
    const char* Name;
    const char* Alt;
    qint32 Color;
};

// Row i belongs to MasterTable[i], so the order of the rows matters. The loops below count to 21;
// a row added or removed here means changing both.
const FOwnStencilRecord FOwnStencil[] = {
    {"Activity", "Rounded rectangle", 0x00FF00}, {"Process Heading", "Shadowed box", 0xFFFF00},
    {"Activity", "Rounded rectangle", 0x00FF00}, {"Paper tape", "Pentagon", 0x9999FF},
    {"Activity", "Hexagon", 0x00FF00},           {"Terminator", "Manual operation", 0xFFFFFF},
    {"Decision", "Decision", 0x00FFFF},          {"AND", "Circle", 0x00FFFF},
    {"OR", "Circle", 0x00FFFF},                  {"XOR", "Circle", 0x00FFFF},
    {"", "Ellipse", 0x1FFFFFFF},                 {"", "3-D box", 0x1FFFFFFF},
    {"", "Rectangle", 0x1FFFFFFF},               {"Off-page reference", "Predefined process", 0x0099FF},
    {"Off-page reference", "Internal storage", 0x0099FF}, {"Off-page reference", "Card", 0x0099FF},
    {"Off-page reference", "Manual input", 0x0099FF},     {"", "Direct data", 0x1FFFFFFF},
    {"", "Data", 0x1FFFFFFF},                    {"", "Document", 0x1FFFFFFF},
    {"", "Paper tape", 0x1FFFFFFF},
};

}  // namespace

// Overwrites names and colours of the first 21 records and leaves ObjType and MasterCount alone.
// The table must already hold at least 21 records, because nothing is resized here.
void kClassMSVisio::cMasterTable_OwnStencil()
{
    for (int i = 0; i < 21; ++i) {
        MasterTable[i].MasterName = QString::fromLatin1(FOwnStencil[i].Name);
        MasterTable[i].Color = FOwnStencil[i].Color;
    }
    FMasterTable_AltNames();
}

void kClassMSVisio::FMasterTable_AltNames()
{
    for (int i = 0; i < 21; ++i)
        MasterTable[i].MasterNameAlt = QString::fromLatin1(FOwnStencil[i].Alt);
}

// Returns the record's main name if such a master is open, then the alternative, then Rectangle.
// The first record with the type decides; later ones with the same type are not looked at.
// Rectangle itself is returned without a check that it exists.
QString kClassMSVisio::cMaster_ByObjType(qint32 pObjType)
{
    return kfgOfficeTry(
        QStringLiteral("Rectangle"),
        [&] {
            // Both limits are needed: MasterCount excludes leftover records, and the size guards
            // the access if the count is larger than the table.
            for (qint32 i = 0; i < MasterCount && size_t(i) < MasterTable.size(); ++i) {
                const kMasterRecord& record = MasterTable[i];
                if (record.ObjType != pObjType)
                    continue;
                if (FMaster_Exists(record.MasterName))
                    return record.MasterName;
                if (FMaster_Exists(record.MasterNameAlt))
                    return record.MasterNameAlt;
                return QStringLiteral("Rectangle");
            }
            return QStringLiteral("Rectangle");
        },
        [](const QString& pError) { kfgLogError(pError); });
}

// ---- connectors --------------------------------------------------------------------------------

void kClassMSVisio::FDock_Position(int pDock, double& pX, double& pY)
{
    static const double table[][2] = {{0.5, 0.5},  {0.25, 1.0}, {0.5, 1.0}, {0.75, 1.0}, {0.25, 0.0},
                                      {0.5, 0.0},  {0.75, 0.0}, {0.0, 0.75}, {0.0, 0.5}, {0.0, 0.25},
                                      {1.0, 0.75}, {1.0, 0.5},  {1.0, 0.25}};
    // The 13 rows serve docks 2 to 14, hence the offset of 2: dock 13 reads row 11 and gives 1.0,
    // 0.5, the middle of the right side. Any other number gives 0, 0, the lower left corner.
    if (pDock < 2 || pDock > 14) {
        pX = pY = 0.0;
        return;
    }
    pX = table[pDock - 2][0];
    pY = table[pDock - 2][1];
}

// Rebuilds the route in the diagram's pixels, where kClassPath works, and converts it back to page
// inches. Whenever no route can be had, the result is the straight line from pBegin to pEnd, so at
// least two points are always returned.
std::vector<QPointF> kClassMSVisio::FConnector_Route(kVsdxShape* pOrigin, int pOriginDock, kVsdxShape* pDestiny,
                                                     int pDestinyDock, const QPointF& pBegin, const QPointF& pEnd)
{
    // The diagram's pixels: y grows downwards from the top of the page.
    constexpr double ppi = 96.0;
    // An empty rectangle lies at the top of the diagram, so its converted Top is the page height
    // in pixels.
    const int pageHeight = FRect_ToPage(TRect{}).Top;
    const auto inPixels = [&](kVsdxShape* pShape) {
        const double width = FCell_ResultIU(FCellsSRC(pShape, 1, 1, 2));
        const double height = FCell_ResultIU(FCellsSRC(pShape, 1, 1, 3));
        const double left = FCell_ResultIU(FCellsSRC(pShape, 1, 1, 0)) - FCell_ResultIU(FCellsSRC(pShape, 1, 1, 4));
        const double bottom = FCell_ResultIU(FCellsSRC(pShape, 1, 1, 1)) - FCell_ResultIU(FCellsSRC(pShape, 1, 1, 5));
        const auto px = [](double pInches) { return int(std::lround(pInches * ppi)); };
        // Flips the y axis. With a page height of 1056, a shape with left 1, bottom 5, width 2 and
        // height 1 becomes left 96, top 480, right 288, bottom 576.
        return TRect{px(left), pageHeight - px(bottom + height), px(left + width), pageHeight - px(bottom)};
    };
    const auto validDock = [](int pDock) { return pDock >= eDockCenter && pDock <= eDockRightBottom; };
    if (!validDock(pOriginDock) || !validDock(pDestinyDock))
        return {pBegin, pEnd};
    const TRect origin = inPixels(pOrigin);
    const TRect destiny = inPixels(pDestiny);
    kClassPath path;
    path.cReset();
    RouteData data;
    data.HotSpotPercent = kfgCxnDefaultHotSpot(pOriginDock, pDestinyDock);
    data.DestinyRect = destiny;
    data.DestinySide = kfgDockSide(pDestinyDock);
    data.DestinyPoint = kfgDockPoint(destiny, pDestinyDock);
    data.OriginPoint = kfgDockPoint(origin, pOriginDock);
    int count = 0;
    std::array<QPoint, kClassPath::cMaxPoints> points{};
    bool hotSpot = false, vertical = false;
    int break0 = 0, break100 = 0;
    QPoint hotSpotPoint;
    if (!path.cRouteAndPlaceLabel(origin, kfgDockSide(pOriginDock), data))
        return {pBegin, pEnd};
    path.cGetRoute(count, points, hotSpot, vertical, break0, break100, hotSpotPoint);
    // Keeps the loop below within the fixed array of points.
    count = std::min(count, kClassPath::cMaxPoints);
    if (count < 2)
        return {pBegin, pEnd};
    std::vector<QPointF> route;
    for (int i = 0; i < count; ++i)
        route.emplace_back(points[size_t(i)].x() / ppi, (pageHeight - points[size_t(i)].y()) / ppi);
    // The ends are the glued points; the segments next to them stay upright or level.
    const auto meet = [&](size_t pEndIndex, size_t pNextIndex, const QPointF& pGlued) {
        const QPoint& end = points[pEndIndex];
        const QPoint& next = points[pNextIndex];
        if (end.x() == next.x())
            route[pNextIndex].setX(pGlued.x());
        else if (end.y() == next.y())
            route[pNextIndex].setY(pGlued.y());
    };
    // With only two points there is no inner point to adjust; the two ends are simply replaced.
    if (count > 2) {
        meet(0, 1, pBegin);
        meet(size_t(count - 1), size_t(count - 2), pEnd);
    }
    route.front() = pBegin;
    route.back() = pEnd;
    return route;
}

// Searches the page's top-level shapes in drawing order and returns the first whose Data1 equals
// the ID, or null.
kVsdxShape* kClassMSVisio::FShape_FindByData1(const QString& pID)
{
    return kfgOfficeTry(
        static_cast<kVsdxShape*>(nullptr),
        [&]() -> kVsdxShape* {
            vShapes.State = eVisioVariant::Object;
            for (const auto& shape : FPage().Shapes)
                if (shape->Data1 == pID)
                    return shape.get();
            return nullptr;
        },
        [](const QString& pError) { kfgLogError(pError); });
}

// Both shapes must already be on the page; if either is not found, nothing is drawn.
bool kClassMSVisio::cConnector_Add(qint32 pConnectorType, const QString& pOriginOccID, const QString& pName,
                                   int pDestinyDock, int pOriginDock, const QString& pDestinyOccID)
{
    kVsdxShape* origin = FShape_FindByData1(pOriginOccID);
    kVsdxShape* destiny = FShape_FindByData1(pDestinyOccID);
    if (!origin || !destiny)
        return false;
    return FConnector_Draw(pConnectorType, origin, pName, pDestinyDock, pOriginDock, destiny);
}

bool kClassMSVisio::FConnector_Draw(qint32 pConnectorType, kVsdxShape* pOrigin, const QString& pName, int pDestinyDock,
                                    int pOriginDock, kVsdxShape* pDestiny)
{
    // Kept apart from reached so that two outcomes differ: an error during the search is logged,
    // while a master that is merely absent is shown to the user.
    bool found = false;
    const bool reached = kfgOfficeTry(
        false,
        [&] {
            found = FMaster_Find(QStringLiteral("Dynamic connector"));
            return true;
        },
        [](const QString& pError) { kfgLogError(pError); });
    if (!reached)
        return false;
    if (!found) {
        kfgShowPlainMessage(kVisioText::FindMaster + QStringLiteral("Dynamic connector"));
        return false;
    }
    return kfgOfficeTry(
        false,
        [&] {
            kVsdxPage& page = FPage();
            // Dropped far off the page as a placeholder; the route and the end cells set further
            // down give it its real position.
            kVsdxShape* connector = FDrop(*vMaster.Object, -100, -100);
            if (!pName.isEmpty() && !kfgIsGenericCxnName(pName)) {
                connector->Text = pName;
                connector->HasText = true;
            }
            double ox = 0, oy = 0, dx = 0, dy = 0;
            FDock_Position(pOriginDock, ox, oy);
            FDock_Position(pDestinyDock, dx, dy);
            // GlueToPos: a connection point on the shape, the Connect, and the end cell.
            auto glue = [&](kVsdxShape* pTarget, float pRelX, float pRelY, bool pBegin, double& pX, double& pY) {
                const double width = FCell_ResultIU(FCellsSRC(pTarget, 1, 1, 2));
                const double height = FCell_ResultIU(FCellsSRC(pTarget, 1, 1, 3));
                const double pinX = FCell_ResultIU(FCellsSRC(pTarget, 1, 1, 0));
                const double pinY = FCell_ResultIU(FCellsSRC(pTarget, 1, 1, 1));
                const double locX = FCell_ResultIU(FCellsSRC(pTarget, 1, 1, 4));
                const double locY = FCell_ResultIU(FCellsSRC(pTarget, 1, 1, 5));
                // Pin minus local pin is the lower left corner, to which the dock's share is
                // added. With pin 2, 5.5, local pin 1, 0.5, size 2 by 1 and dock 13, the point is
                // 3, 5.5.
                pX = pinX - locX + double(pRelX) * width;
                pY = pinY - locY + double(pRelY) * height;
                kVsdxSection& points = pTarget->cSectionMake(QStringLiteral("Connection"));
                kVsdxRow row;
                row.IX = int(points.Rows.size());
                // The value is a plain number, and the formula ties it to the width, so the point
                // moves along when the shape is resized.
                row.Cells[QStringLiteral("X")] = kVsdxCell{kfgVsdxNumber(double(pRelX) * width),
                                                          QStringLiteral("Width*") + kfgVsdxNumber(double(pRelX)), QStringLiteral("IN")};
                row.Cells[QStringLiteral("Y")] = kVsdxCell{kfgVsdxNumber(double(pRelY) * height),
                                                          QStringLiteral("Height*") + kfgVsdxNumber(double(pRelY)), QStringLiteral("IN")};
                points.Rows.push_back(row);
                // IX counts from 0 but the cell names count from 1, so the row with IX 0 is
                // Connections.X1.
                const QString point = QStringLiteral("Connections.X%1").arg(row.IX + 1);
                page.Connects.push_back(kVsdxConnect{connector->ID, pBegin ? QStringLiteral("BeginX") : QStringLiteral("EndX"),
                                                     pTarget->ID, point});
            };
            double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            glue(pOrigin, float(ox), float(oy), true, x1, y1);
            glue(pDestiny, float(dx), float(dy), false, x2, y2);
            const QString begin = QStringLiteral("Sheet.%1!").arg(pOrigin->ID);
            const QString end = QStringLiteral("Sheet.%1!").arg(pDestiny->ID);
            // Read after the points were added: the row count equals the one-based number of the
            // row added last.
            const int beginPoint = int(pOrigin->cSection(QStringLiteral("Connection"))->Rows.size());
            const int endPoint = int(pDestiny->cSection(QStringLiteral("Connection"))->Rows.size());
            // The end cells hold the glue formula and the point it gives; between them the
            // connector keeps the route the diagram draws, since a reader that does not route
            // connectors itself draws the line it finds.
            auto setEnd = [&](const QString& pCell, double pValue, const QString& pFormula) {
                connector->Cells[pCell] = kVsdxCell{kfgVsdxNumber(pValue), pFormula, QStringLiteral("IN")};
            };
            connector->cSetPolyline(FConnector_Route(pOrigin, pOriginDock, pDestiny, pDestinyDock, {x1, y1}, {x2, y2}));
            // Set after the polyline, so that the end cells finish with the glue formula, whatever
            // the polyline step wrote there. The stored number is the same point the formula
            // gives.
            setEnd(QStringLiteral("BeginX"), x1, QStringLiteral("PAR(PNT(%1Connections.X%2,%1Connections.Y%2))").arg(begin).arg(beginPoint));
            setEnd(QStringLiteral("BeginY"), y1, QStringLiteral("PAR(PNT(%1Connections.X%2,%1Connections.Y%2))").arg(begin).arg(beginPoint));
            setEnd(QStringLiteral("EndX"), x2, QStringLiteral("PAR(PNT(%1Connections.X%2,%1Connections.Y%2))").arg(end).arg(endPoint));
            setEnd(QStringLiteral("EndY"), y2, QStringLiteral("PAR(PNT(%1Connections.X%2,%1Connections.Y%2))").arg(end).arg(endPoint));
            // The line weight in inches, equal to 0.75 point or one pixel at 96 per inch.
            FCell_SetResultIU(FCellsSRC(connector, 1, 2, 0), 0.010416666666666666);
            const kClassMainServices* services = kfgMainServices();
            // Without the main services the connector is still drawn, but these two cells keep
            // what the master gave them.
            if (services && services->Methodology.cCxnDataArrowDestiny(pConnectorType)) {
                FCell_SetResultIU(FCellsSRC(connector, 1, 2, 6), 4);
                FCell_SetResultIU(FCellsSRC(connector, 1, 2, 4), 3);
            }
            return true;
        },
        [](const QString& pError) { kfgLogError(pError); });
}
