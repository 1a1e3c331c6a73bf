/*
 * Offers, beside a clicked object, buttons for the types that the methodology lets it be connected
 * with. The main window hands over its panel and buttons first; cPrepare then checks the anchor,
 * collects the types of the process explorer into a row list and a column list, draws their
 * symbols, places panel and buttons, and cuts the panel to the button strips. The steps share the
 * member fields and depend on that order: placing needs the counts, and the cut needs the placed
 * buttons. Showing is a separate call, so a palette with nothing to offer can stay hidden.
 */
#include "editor/kClassObjFloating.h"

#include "core/kClassMainServices.h"
#include "explorer/kClassExplorerServices.h"
#include "diagram/comTObj.h"
#include "diagram/kClassMiniObjects.h"
#include "editor/TfrmModel.h"
#include "util/kfgMessages.h"

#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QRegion>
#include <QToolButton>

#include <algorithm>
#include <initializer_list>
#include <stdexcept>

namespace {

// Types offered in the value-chain, EPC and process-map families of model types.
bool floatingIn(int pType, std::initializer_list<std::pair<int, int>> pRanges)
{
    // Both ends of a range belong to it: {80, 89} matches 80 and 89 but not 90.
    for (const auto& range : pRanges)
        if (pType >= range.first && pType <= range.second)
            return true;
    return false;
}

kClassMainServices& floatingServices()
{
    kClassMainServices* services = kfgMainServices();
    if (!services)
        throw std::runtime_error("no main window services");
    return *services;
}

void floatingConnect(const std::array<QToolButton*, 20>& pButtons)
{
    for (QToolButton* button : pButtons) {
        // The arrays have a fixed size of 20 and may hold null where the main window has no
        // button.
        if (!button)
            continue;
        // Set up again, a button still sends one click, not two.
        QObject::disconnect(button, &QToolButton::clicked, button, nullptr);
        // The services are looked up at each click, so a handler set or replaced after this
        // connection is the one called. With the button as context, the connection ends when the
        // button is destroyed.
        QObject::connect(button, &QToolButton::clicked, button, [button] {
            if (kClassMainServices* services = kfgMainServices(); services && services->OnPaletteButtonClick)
                services->OnPaletteButtonClick(button);
        });
    }
}

}  // namespace

kClassObjFloating::kClassObjFloating(const kObjTypeDefaults& pMethodology)
    : MiniObjects(std::make_unique<kClassMiniObjects>(pMethodology))
{
}

kClassObjFloating::~kClassObjFloating() = default;

bool kClassObjFloating::cSetControls(QFrame* pPanel, QLabel* pImageHorz, QLabel* pImageVert)
{
    Panel = pPanel;
    ImageHorz = pImageHorz;
    ImageVert = pImageVert;
    Anchor = nullptr;
    return true;
}

bool kClassObjFloating::cSetButtonsHorz(const std::array<QToolButton*, 20>& pButtons)
{
    ButtonsHorz = pButtons;
    floatingConnect(pButtons);
    // The first row button's size stands for all buttons, the column's included; FLayout computes
    // with zero sizes until this has run with a first button.
    if (pButtons[0]) {
        ButtonWidth = pButtons[0]->width();
        ButtonHeight = pButtons[0]->height();
    }
    return true;
}

bool kClassObjFloating::cSetButtonsVert(const std::array<QToolButton*, 20>& pButtons)
{
    ButtonsVert = pButtons;
    floatingConnect(pButtons);
    return true;
}

bool kClassObjFloating::cPrepare(comTObj* pAnchor, int pModelType)
{
    return kfgGuarded("kClassObjFloating::cPrepare", false, [&] {
        Anchor = pAnchor;
        ModelType = pModelType;
        // Checked first because it also rejects a null anchor, which FCollectTypes would
        // dereference. On false the panel keeps its former place and shape, although Anchor and
        // ModelType are already the new ones.
        if (!FAnchorAllowed())
            return false;
        if (!FCollectTypes())
            return false;
        return FLayout();
    });
}

bool kClassObjFloating::cShow()
{
    return kfgGuarded("kClassObjFloating::cShow", false, [&] {
        if (Panel && Panel->isHidden()) {
            Panel->setVisible(true);
            Panel->raise();
        }
        return true;
    });
}

bool kClassObjFloating::cHide()
{
    return kfgGuarded("kClassObjFloating::cHide", false, [&] {
        if (Panel && !Panel->isHidden())
            Panel->setVisible(false);
        return true;
    });
}

bool kClassObjFloating::FAnchorAllowed() const
{
    if (!Anchor)
        return false;
    // Titles, free shapes, groups, pools and lanes are never joined by a relationship.
    const int t = Anchor->cObjOccType;
    return !(t == 0 || floatingIn(t, {{80, 89}, {93, 99}, {109, 109}, {141, 142}, {145, 148}, {200, 201}, {239, 246}}));
}

bool kClassObjFloating::FTypeAllowed(int pOccType) const
{
    const int t = pOccType;
    if (kClassMethodology::cIsPoolOrLane(t))
        return false;
    // Most families list the occurrence types they accept, but 150, 235 and 236 list the ones they
    // refuse. So type 142 is refused in model type 150 and accepted in one without a case of its
    // own, while model type 0 accepts nothing.
    switch (ModelType) {
    case 0:
        return false;
    case 10:
    case 231:
    case 232:
        return floatingIn(t, {{5, 5}, {7, 7}, {10, 10}, {20, 26}, {30, 36}, {50, 59}, {80, 80}, {144, 144}, {220, 220}});
    case 20:
    case 233:
    case 234:
        return floatingIn(t, {{11, 11}, {13, 14}, {16, 17}, {80, 80}, {90, 92}});
    case 21:
    case 237:
        return floatingIn(t, {{21, 21}, {31, 31}, {50, 50}, {58, 58}, {61, 61}, {71, 71}, {80, 80}, {111, 111}, {144, 144}});
    case 150:
    case 235:
    case 236:
        return !floatingIn(t, {{7, 7}, {10, 10}, {142, 142}, {160, 168}, {205, 207}});
    case 238:
        return floatingIn(t, {{20, 21}, {30, 31}, {40, 41}, {50, 50}, {58, 59}, {61, 61}, {71, 71}, {73, 73}, {80, 80},
                              {111, 111}, {144, 144}, {203, 203}});
    default:
        return true;
    }
}

bool kClassObjFloating::FCollectTypes()
{
    kClassMainServices& services = floatingServices();
    const kClassMethodology& methodology = services.Methodology;
    kClassExplorerServices* explorer = kfgExplorerServices();
    if (!explorer)
        throw std::runtime_error("no explorer services");
    kClassProcessExplorer& sidebar = explorer->ProcessExplorer;
    HorzEntryCount = 0;
    VertEntryCount = 0;
    int candidates = 0;
    const int anchorType = Anchor->cObjectType();
    int type = 0;
    int occ = 0;
    for (bool more = sidebar.cFirstVisibleType(type, occ); more; more = sidebar.cNextVisibleType(type, occ)) {
        if (!FTypeAllowed(occ) || !methodology.cModObjCanCreateDef(ModelType, type))
            continue;
        // A type joined both ways goes only into the column.
        if (methodology.cModCxnDefaultType(ModelType, anchorType, type) != 0) {
            // Types beyond MaxEntries are dropped but still counted as candidates. With 25 matches
            // the column gets the first 18 in the explorer's order, and the result is true all the
            // same.
            if (VertEntryCount < MaxEntries)
                VertEntries[size_t(VertEntryCount++)] = {type, occ};
            ++candidates;
        } else if (methodology.cModCxnDefaultType(ModelType, type, anchorType) != 0) {
            if (HorzEntryCount < MaxEntries)
                HorzEntries[size_t(HorzEntryCount++)] = {type, occ};
            ++candidates;
        }
    }
    return candidates > 0;
}

void kClassObjFloating::FPrepareGlyphs(const std::array<Entry, 20>& pEntries, int pCount,
                                       const std::array<QToolButton*, 20>& pButtons)
{
    for (int i = 0; i < pCount; ++i) {
        // A button that cannot be drawn keeps its former look; the others still get theirs.
        try {
            const Entry& entry = pEntries[size_t(i)];
            if (entry.ObjectType == 0)
                continue;
            // An entry without an occurrence type is drawn with its object type instead. Entry and
            // button share the index, so the lists must stay in the order FPlaceButtons shows
            // them.
            if (MiniObjects->cPrepareGlyph(entry.ObjectType, entry.OccType != 0 ? entry.OccType : entry.ObjectType))
                MiniObjects->cAssignToButton(pButtons[size_t(i)]);
        } catch (...) {
        }
    }
}

bool kClassObjFloating::FLayout()
{
    FPrepareGlyphs(HorzEntries, HorzEntryCount, ButtonsHorz);
    HorzCount = HorzEntryCount;
    FPrepareGlyphs(VertEntries, VertEntryCount, ButtonsVert);
    VertCount = VertEntryCount;
    // One pixel between buttons and room for one button more, the corner shared by row and column.
    // Three row entries with buttons 24 wide give 3 + 4 * 24 = 99, and the panel becomes 107 wide.
    RowWidth = HorzCount + (HorzCount + 1) * ButtonWidth;
    ColumnHeight = VertCount + (VertCount + 1) * ButtonHeight;
    try {
        Panel->resize(RowWidth + 8, ColumnHeight + 8);
    } catch (...) {
    }
    FPlacePanel();
    FPlaceButtons();
    FShape();
    return true;
}

void kClassObjFloating::FPlacePanel()
{
    // The anchor's coordinates are those of its model window's drawing area; the panel lives in
    // the main window. The drawing area's corner, taken into the panel's parent, joins the two.
    QPoint origin;
    QWidget* parent = Panel->parentWidget();
    if (auto* window = dynamic_cast<TfrmModel*>(Anchor->Parent()); window && parent)
        origin = parent->mapFromGlobal(window->cClientOrigin());
    // The row's length cancels out: the column stands at RowWidth + 8 - 4 - ButtonWidth inside the
    // panel, which puts it 15 pixels right of the anchor's edge however many buttons the row has.
    // A longer row grows to the left.
    const int left = origin.x() + Anchor->Left + Anchor->Width + 11 - RowWidth + ButtonWidth;
    const int top = origin.y() + Anchor->Top - 1 - ButtonHeight;
    Panel->move(left, top);
}

void kClassObjFloating::FPlaceButtons()
{
    const int panelWidth = Panel->width();
    for (int i = 0; i < 20; ++i) {
        if (QToolButton* row = ButtonsHorz[size_t(i)]) {
            if (i < HorzCount) {
                // The row runs from right to left. In a panel 107 wide with buttons of 24, the
                // first three stand at 53, 28 and 3, and the column at 79.
                row->move(panelWidth - 2 * ButtonWidth - 6 - (ButtonWidth + 1) * i, 4);
                row->setVisible(true);
            } else {
                row->setVisible(false);
            }
            row->setDown(false);
        }
        if (QToolButton* column = ButtonsVert[size_t(i)]) {
            if (i < VertCount) {
                column->move(panelWidth - 4 - ButtonWidth, ButtonHeight + 5 + (ButtonHeight + 1) * i);
                column->setVisible(true);
            } else {
                column->setVisible(false);
            }
            column->setDown(false);
        }
    }
    // Released: no palette button stays pressed from the last time.
    for (const auto* buttons : {&ButtonsHorz, &ButtonsVert})
        for (QToolButton* button : *buttons)
            if (button && button->isChecked()) {
                // Qt does not let the checked button of an auto-exclusive group be unchecked, so
                // the exclusivity is lifted for the moment of the change.
                button->setAutoExclusive(false);
                button->setChecked(false);
                button->setAutoExclusive(true);
            }
}

QRect kClassObjFloating::FStripRect(const std::array<QToolButton*, 20>& pButtons) const
{
    if (!pButtons[0] || pButtons[0]->isHidden())
        return QRect();
    int last = 0;
    // isHidden tells the button's own state even while the panel is not shown, so the strip can be
    // measured before cShow. FPlaceButtons shows the leading buttons without gaps, so uniting the
    // first and the last rectangle covers those between.
    while (last + 1 < 20 && pButtons[size_t(last + 1)] && !pButtons[size_t(last + 1)]->isHidden())
        ++last;
    return pButtons[0]->geometry().united(pButtons[size_t(last)]->geometry());
}

void kClassObjFloating::FShape()
{
    if (kClassMainServices* services = kfgMainServices(); services && services->pModelWindow)
        services->pModelWindow->repaint();
    Panel->update();
    const QRect row = FStripRect(ButtonsHorz);
    if (row.isValid())
        FCopyBackground(ImageHorz, row, true);
    const QRect column = FStripRect(ButtonsVert);
    if (column.isValid())
        FCopyBackground(ImageVert, column, false);
    if (ImageHorz)
        ImageHorz->setVisible(row.isValid());
    if (ImageVert)
        ImageVert->setVisible(column.isValid());
    QRegion region;
    if (row.isValid())
        region += row;
    if (column.isValid())
        region += column;
    if (!region.isEmpty()) {
        // Outside the mask the panel neither paints nor takes the mouse, so the empty area between
        // row and column leaves the drawing reachable.
        Panel->setMask(region);
        Panel->update();
    }
}

void kClassObjFloating::FCopyBackground(QLabel* pImage, const QRect& pRect, bool pRow)
{
    if (!pImage)
        return;
    pImage->setGeometry(pRect.left(), pRect.top(), pRect.width() + (pRow ? 456 : 0),
                        pRect.height() + (pRow ? 0 : 456));
    pImage->lower();
    QWidget* parent = Panel->parentWidget();
    if (!parent)
        return;
    // What lies beneath the strip, without the palette itself.
    const bool shown = !Panel->isHidden();
    // grab renders the child widgets too, so a visible panel would end up in its own background.
    // The former state is restored afterwards, which keeps cPrepare from showing a hidden panel.
    if (shown)
        Panel->setVisible(false);
    // The strip is in panel coordinates and Panel->pos() in those of the parent, so the sum is the
    // strip's place in the parent. The panel must have been moved before this.
    const QPixmap beneath = parent->grab(pRect.translated(Panel->pos()));
    if (shown)
        Panel->setVisible(true);
    // The label is longer than the picture in the strip's direction; a label's default vertical
    // centring would push the column's picture down from the buttons it lies behind.
    pImage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    pImage->setPixmap(beneath);
}
