// The Visio class: pages, placement geometry, swimlane lists and the import rules.
#include "office/kClassMSVisio.h"

#include "office/kfgVisioTexts.h"
#include "platform/office/kOfficeError.h"
#include "platform/office/kVsdxDocument.h"
#include "util/kMessageWindows.h"
#include "util/kfgMessages.h"

#include <cmath>

namespace {

// The screen's pixels per inch: fixed, so a drawing comes out the same on every machine.
constexpr float FVisioPixelsPerInch = 96.0F;

}  // namespace

// ---- pages -------------------------------------------------------------------------------------

bool kClassMSVisio::FPage_Exists(const QString& pTitle)
{
    // The match is on NameU, case included. A failure is logged and gives false, the same answer
    // as for a title that no page has.
    return kfgOfficeTry(
        false,
        [&] {
            kVsdxDocument& document = FDocument();
            vPages.State = eVisioVariant::Object;
            for (const auto& page : document.Pages)
                if (page->NameU == pTitle)
                    return true;
            return false;
        },
        [](const QString& pError) { kfgLogError(pError); });
}

// Makes a page under a free title in three steps: FPage_Add appends it and makes it current, the
// names are set through FPage(), then the header line is drawn. The order matters, because the
// last two steps work on whichever page is current.
bool kClassMSVisio::cPage_New(const QString& pTitle)
{
    QString title = pTitle;
    if (FPage_Exists(title)) {
        bool found = false;
        // The first free number wins: with "Flow" and "Flow #1" present, "Flow" becomes "Flow #2".
        // After 4999 taken titles the user is told and no page is added.
        for (int n = 1; n <= 4999 && !found; ++n) {
            const QString candidate = pTitle + QStringLiteral(" #") + QString::number(n);
            if (!FPage_Exists(candidate)) {
                title = candidate;
                found = true;
            }
        }
        if (!found) {
            kfgShowPlainMessage(kVisioText::SameTitle + pTitle);
            return false;
        }
    }
    if (!FPage_Add(297, 210))
        return false;
    const bool named = kfgOfficeTry(
        false,
        [&] {
            FPage().NameU = title;
            FPage().Name = title;
            return true;
        },
        [](const QString& pError) { kfgLogError(pError); });
    if (!named)
        return false;
    // The result is not checked, so a page whose header line could not be drawn still counts as
    // created.
    FPage_Header(title);
    return true;
}

// Appends a page, makes it the current and the active one, and sizes it. The cells take inches
// while the arguments are millimetres, so 297 by 210 becomes about 11.69 by 8.27.
bool kClassMSVisio::FPage_Add(int pWidthMM, int pHeightMM)
{
    return kfgOfficeTry(
        false,
        [&] {
            kVsdxDocument& document = FDocument();
            vPages.State = eVisioVariant::Object;
            auto page = std::make_unique<kVsdxPage>();
            int id = 0;
            // One above the highest ID in use, not the page count, so gaps cannot lead to a
            // duplicate: pages 0 and 4 give 5, while the provisional name still counts pages and
            // reads "Page-3". The first page gets 0.
            for (const auto& other : document.Pages)
                id = std::max(id, other->ID + 1);
            page->ID = id;
            page->NameU = page->Name = QStringLiteral("Page-%1").arg(document.Pages.size() + 1);
            document.Pages.push_back(std::move(page));
            // The pointer is taken from the list because the move has emptied the local one. The
            // cell calls below reach the new page through this setting, so it has to come first.
            vPage.cSet(document.Pages.back().get());
            document.ActivePageID = id;
            // Sizes go through single precision, as Visio's automation receives them.
            const float divisor = 25.4F;
            FCell_SetResultIU(FPageSheetCell(1, 10, 0), double(float(pWidthMM / divisor)));
            FCell_SetResultIU(FPageSheetCell(1, 10, 1), double(float(pHeightMM / divisor)));
            // Wider than high gives 2, everything else 1, a square page included.
            FCell_SetResultIU(FPageSheetCell(1, 25, 16), pWidthMM > pHeightMM ? 2 : 1);
            // Only the unit label changes here. The stored value stays in inches, which is how
            // FPage_Header and FRect_ToPage use it.
            FPage().PageCells[QStringLiteral("PageWidth")].U = QStringLiteral("MM");
            FPage().PageCells[QStringLiteral("PageHeight")].U = QStringLiteral("MM");
            vWindow.State = eVisioVariant::Object;
            WindowZoom = 0.6;
            WindowState = 1073741824;
            return true;
        },
        [](const QString& pError) {
            kfgLogError(pError);
            kfgShowPlainMessage(kVisioText::NewPage);
        });
}


bool kClassMSVisio::FPage_Header(const QString& pTitle)
{
    Q_UNUSED(pTitle)
    return kfgOfficeTry(
        false,
        [&] {
            // Works on the current page and needs its size cells already written. Page coordinates
            // grow upwards, so "below the upper edge" means a smaller y: on a 297 by 210 mm page
            // the line runs from x 0.25 to about 11.44 at y 7.87.
            kVsdxPage& page = FPage();
            const double width = page.PageCells.value(QStringLiteral("PageWidth")).V.toDouble();
            const double height = page.PageCells.value(QStringLiteral("PageHeight")).V.toDouble();
            // The header line runs across the page a little below its upper edge.
            auto line = std::make_unique<kVsdxShape>();
            line->ID = page.cNewID();
            line->NameU = line->Name = QStringLiteral("Sheet.%1").arg(line->ID);
            line->cSetStraightLine(0.25, height - 0.4, width - 0.25, height - 0.4);
            line->LineStyle = 1;   // "Guide"
            line->FillStyle = 1;
            line->TextStyle = 1;
            page.Shapes.push_back(std::move(line));
            vShape.cSet(page.Shapes.back().get());
            return true;
        },
        [](const QString& pError) {
            kfgLogError(pError);
            kfgShowPlainMessage(kVisioText::PageHeader);
        });
}

// Turns a screen rectangle, with y growing downwards, into page pixels, with y growing upwards. On
// a page 210 mm high h is 794, so Top 100 and Bottom 160 become 634 and 694. Swapping the two
// edges keeps Top the smaller number, which makes it the lower edge on the page.
TRect kClassMSVisio::FRect_ToPage(const TRect& pRect)
{
    const double height = FCell_ResultIU(FPageSheetCell(1, 10, 1));
    const int h = int(std::nearbyint(height * FVisioPixelsPerInch));
    return TRect{pRect.Left, h - pRect.Bottom, pRect.Right, h - pRect.Top};
}

// ---- placing a dropped shape -------------------------------------------------------------------

bool kClassMSVisio::FShape_SetGeometry(kVsdxShape* pShape, const TRect& pRect)
{
    // Puts the shape into a screen rectangle by writing its size, its centre pin and, for a group,
    // its members. Errors are not logged; the caller only sees false.
    return kfgOfficeTry(
        false,
        [&] {
            const float ppi = FVisioPixelsPerInch;
            const TRect r = FRect_ToPage(pRect);
            const double x = r.Left / double(ppi);
            const double y = r.Top / double(ppi);
            const double height = (r.Bottom - r.Top) / double(ppi);
            const double width = (r.Right - r.Left) / double(ppi);
            // A group scales its members with it.
            const double oldWidth = FCell_ResultIU(FCellsSRC(pShape, 1, 1, 2));
            // The old size has to be read before the next two writes replace it, since the
            // members' scale is worked out from it.
            const double oldHeight = FCell_ResultIU(FCellsSRC(pShape, 1, 1, 3));
            FCell_SetResultIU(FCellsSRC(pShape, 1, 1, 2), double(float(width)));
            FCell_SetResultIU(FCellsSRC(pShape, 1, 1, 3), double(float(height)));
            FCell_SetFormulaU(FCellsSRC(pShape, 1, 1, 4), QStringLiteral("=Width*0.5"));
            FCell_SetFormulaU(FCellsSRC(pShape, 1, 1, 5), QStringLiteral("=Height*0.5"));
            // The pin is the shape's centre, so half the size is added to the lower left corner:
            // Left 96 and Right 288 give x 1, width 2 and a pin at 2 inches.
            FCell_SetResultIU(FCellsSRC(pShape, 1, 1, 0), width * 0.5 + x);
            FCell_SetResultIU(FCellsSRC(pShape, 1, 1, 1), height * 0.5 + y);
            // The local pin formulas depend on the width and height, so they are refreshed once
            // both are written.
            pShape->cRefreshOwnFormulas();
            // The size test keeps the divisions below from dividing by zero.
            if (!pShape->Shapes.empty() && oldWidth > 0 && oldHeight > 0) {
                const double sx = double(float(width)) / oldWidth;
                const double sy = double(float(height)) / oldHeight;
                // Members are placed in the group's own coordinates, so their pins scale along
                // with their sizes. A group widened from 2 to 3 inches has sx 1.5, and a member
                // pin at 0.5 moves to 0.75. The loop covers direct members only.
                for (auto& member : pShape->Shapes) {
                    for (const auto& [name, scale] : {std::pair{QStringLiteral("PinX"), sx}, {QStringLiteral("Width"), sx},
                                                      {QStringLiteral("PinY"), sy}, {QStringLiteral("Height"), sy}})
                        member->cSetValue(name, member->Cells.value(name).V.toDouble() * scale);
                    member->cRefreshOwnFormulas();
                }
            }
            // The lane keeps its centred pin: with the pin at its left edge and LocPinX at half its
            // width, the lane stood half off the page wherever no list layout moves it back (the
            // file's readers draw the shape where its cells put it).
            kVsdxShape* list = nullptr;
            if (FShape_GetSwimlaneList(pShape, list)) {
                // The swimlane list is a shape of its own on the page, untouched by the member
                // loop, so its width is set here: the lane's width less 12 mm, given in inches. A
                // shape without a list skips this and still succeeds.
                FCell_SetResultIU(FCellsSRC(list, 1, 1, 2), width - 0.4724409448818898);
                list->cRefreshOwnFormulas();
            }
            return true;
        },
        [](const QString&) {});
}

// Cuts out the trimmed text between two markers, counting positions from 1 so that 0 means not
// found. In "a[bc]d" with the markers "[" and "]", p1 is 2, p2 is 5, start is 3 and length 2,
// which gives "bc". pOut is written only on success.
bool kClassMSVisio::FTextBetween(const QString& pText, const QString& pStart, const QString& pEnd, QString& pOut)
{
    const int p1 = pText.indexOf(pStart) + 1;
    const int p2 = pText.indexOf(pEnd) + 1;
    if (p1 <= 0 || p2 <= 0)
        return false;
    const int start = p1 + int(pStart.size());
    const int length = p2 - start;
    // Both markers are searched from the beginning of the text, so an end marker standing ahead of
    // the start marker gives a negative length. Adjacent markers give an empty text and still
    // succeed.
    if (length < 0)
        return false;
    QString text = pText.mid(start - 1, length);
    // Blanks and control characters at both ends go, as the platform's Trim takes them.
    int from = 0;
    int to = int(text.size());
    while (from < to && text.at(from).unicode() <= 32)
        ++from;
    while (to > from && text.at(to - 1).unicode() <= 32)
        --to;
    pOut = text.mid(from, to - from);
    return true;
}

// Finds the list a lane belongs to through the lane's own formula, which refers to the list by
// name. Only a shape whose master is "Pool / Lane" qualifies. pList is left alone on false, so
// callers set it to null beforehand.
bool kClassMSVisio::FShape_GetSwimlaneList(kVsdxShape* pShape, kVsdxShape*& pList)
{
    return kfgOfficeTry(
        false,
        [&] {
            kVsdxDocument* owner = FOwnerOf(pShape);
            const kVsdxMaster* master = owner && pShape->Master > 0 ? owner->cMasterById(pShape->Master) : nullptr;
            vMaster.cSet(const_cast<kVsdxMaster*>(master));
            if (cShape_MasterKind(master) != QLatin1String("Pool / Lane"))
                return false;
            // A formula containing
            // "User.msvSDListDirection=1,0,IF(Sheet.12!User.msvSDListDirection=0,1,0)))" yields
            // "Sheet.12", which is then compared with NameU of the page's top-level shapes.
            const QString formula = FCell_FormulaU(FCellsSRC(pShape, 242, 7, 0));
            QString name;
            if (!FTextBetween(formula, QStringLiteral("User.msvSDListDirection=1,0,IF("),
                              QStringLiteral("!User.msvSDListDirection=0,1,0)))"), name))
                return false;
            for (const auto& shape : FPage().Shapes)
                if (shape->NameU == name) {
                    pList = shape.get();
                    return true;
                }
            return false;
        },
        [](const QString&) {});
}

// ---- import rules ------------------------------------------------------------------------------

bool kClassMSVisio::cRules_SetDefault()
{
    // Fills three parallel columns, where one index describes one rule: the kind's name, its
    // object type and its occurrence type. The default set has 65 rules.
    return kfgGuarded("cRules_SetDefault", false, [&] {
        int i = 0;
        auto rule = [&](const QString& pKind, qint32 pObjType, qint32 pOccType) {
            // The columns grow when needed and are never shortened here, so a second call
            // overwrites from row 0. BpmnMasterCount, not the column size, tells how many rows are
            // valid.
            if (size_t(i) >= BpmnMasterName.size()) {
                BpmnMasterName.resize(i + 1);
                BpmnObjType.resize(i + 1);
                BpmnOccType.resize(i + 1);
            }
            BpmnMasterName[i] = pKind;
            BpmnObjType[i] = pObjType;
            BpmnOccType[i] = pOccType;
            ++i;
        };
        // The position is the task kind's index. Types may repeat, as 190 does for kinds 0 and 6,
        // so a type alone does not lead back to one kind.
        static const qint32 taskTypes[] = {190, 191, 193, 192, 194, 197, 190, 195, 193, 196};
        for (int t = 0; t < 10; ++t)
            rule(FBpmn_TaskKindName(t), taskTypes[t], taskTypes[t]);
        rule(QStringLiteral("Collapsed Sub-Process"), 93, 93);
        rule(QStringLiteral("Expanded Sub-Process"), 93, 93);
        // The one rule here whose object type and occurrence type differ.
        rule(QStringLiteral("Pool / Lane"), 20, 146);
        static const qint32 gatewayTypes[] = {150, 155, 152, 151, 151, 156, 150, 154};
        for (int g = 0; g < 8; ++g)
            rule(FBpmn_GatewayKindName(g), gatewayTypes[g], gatewayTypes[g]);
        // Three event types with 13 triggers each make 39 rules.
        for (int eventType : {0, 2, 5})
            for (int trigger = 0; trigger <= 12; ++trigger) {
                const qint32 type = FBpmn_EventObjType(eventType, trigger);
                rule(FBpmn_EventKindName(eventType, trigger), type, type);
            }
        rule(QStringLiteral("Group"), 142, 142);
        rule(QStringLiteral("Message"), 143, 143);
        rule(QStringLiteral("Data Object"), 140, 140);
        rule(QStringLiteral("Data Store"), 144, 144);
        rule(QStringLiteral("Text Annotation"), 80, 80);
        BpmnMasterCount = i;
        return true;
    });
}

int kClassMSVisio::cRules_Count() const
{
    return BpmnMasterCount;
}

// Valid indexes run from 0 to BpmnMasterCount - 1 and never go past 119. On false the three
// outputs keep their values.
bool kClassMSVisio::cRules_Get(int pIndex, QString& pKind, qint32& pObjType, qint32& pOccType) const
{
    if (pIndex > 119 || pIndex < 0 || pIndex >= BpmnMasterCount || size_t(pIndex) >= BpmnMasterName.size())
        return false;
    pKind = BpmnMasterName[pIndex];
    pObjType = BpmnObjType[pIndex];
    pOccType = BpmnOccType[pIndex];
    return true;
}
