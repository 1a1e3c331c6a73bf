/*
 * Turns a model type into a laid-out set of object-type buttons, and serves the shortcut keys,
 * flyouts and type walk that go with it. cShowObjectsSidebar runs FBuildSidebar, which takes the
 * types from the methodology, lets FGroupBpmnSections fold BPMN families for three model types,
 * places the buttons in columns and lays section buttons over the folded entries. Positions are
 * 1-based: the first four are fixed buttons and types[0] sits at position 5. Buttons, sections and
 * flyouts have to be registered before a build. The walk and cGetObjectButton read the state that
 * the build leaves in the fields and in the buttons' properties.
 */
#include "explorer/kClassProcessExplorer.h"

#include "core/kClassMainServices.h"
#include "diagram/kClassMiniObjects.h"
#include "explorer/kClassExplorerServices.h"
#include "util/kfgMessages.h"
#include "util/kfgTextHelpers.h"

#include <QAbstractButton>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// Hidden, shown and geometry of a button as the sidebar treats it: its own flag, whatever its
// parents are.
bool sidebarShown(const QAbstractButton* pButton)
{
    return pButton && !pButton->isHidden();
}

int sidebarTag(const QAbstractButton* pButton)
{
    // A button that never got the property gives an invalid QVariant, which reads as 0, the same
    // answer as for no button.
    return pButton ? pButton->property("Tag").toInt() : 0;
}

int sidebarOccType(const QAbstractButton* pButton)
{
    return pButton ? pButton->property("DrawType").toInt() : 0;
}

// Returns a reference, so missing services cannot be reported as null and are thrown instead; the
// callers here run inside kfgGuarded.
const kClassMethodology& sidebarMethodology()
{
    kClassMainServices* services = kfgMainServices();
    if (!services)
        throw std::runtime_error("no main window services");
    return services->Methodology;
}

// How many variants of each flyout the default press looks at (the intermediate events' last
// four are never pressed by default).
constexpr int kSidebarPressCount[7] = {12, 4, 13, 6, 11, 12, 10};

bool sidebarFlyoutPress(int pFlyout)
{
    return kfgGuarded("kfgFlyoutPress", false, [&] {
        kClassMainServices* services = kfgMainServices();
        kClassExplorerServices* explorer = kfgExplorerServices();
        if (!services || !explorer)
            return false;
        const auto& buttons = explorer->ProcessExplorer.FlyoutButtons[size_t(pFlyout)];
        // The smaller of the two limits, so a flyout registered with fewer buttons than its press
        // count is not read past its end.
        const size_t count = std::min(buttons.size(), size_t(kSidebarPressCount[pFlyout]));
        for (size_t i = 0; i < count; ++i) {
            QAbstractButton* button = buttons[i];
            // isEnabledTo the parent looks at the button's own flag alone, so a disabled panel
            // does not stop the default variant from being found.
            if (sidebarShown(button) && button->isEnabledTo(button->parentWidget())) {
                // On a checkable button this emits toggled, not clicked, so a handler bound to
                // clicked does not run.
                button->setChecked(true);
                return true;
            }
        }
        return false;
    });
}

// Entry i is drawn on button i of its flyout, so the order has to match the one given to
// cSetFlyoutButtons. The first entries, 109 and 82, are also the defaults FBuildSidebar puts on
// the two sections while it checks each flyout's first button.
constexpr int kSidebarShapeTypes[12] = {109, 93, 94, 97, 95, 96, 98, 99, 86, 87, 88, 89};
constexpr int kSidebarTitleTypes[4] = {82, 83, 84, 85};

void sidebarFlyoutGlyphs(int pFlyout, const int* pTypes, int pCount)
{
    kClassMainServices* services = kfgMainServices();
    kClassExplorerServices* explorer = kfgExplorerServices();
    if (!services || !explorer)
        return;
    const auto& buttons = explorer->ProcessExplorer.FlyoutButtons[size_t(pFlyout)];
    for (int i = 0; i < pCount && size_t(i) < buttons.size(); ++i)
        kfgSidebarButtonSymbol(buttons[size_t(i)], pTypes[i], pTypes[i]);
}

}  // namespace

// The ranges do not overlap, so the order of the tests is free. Types 205 to 216 are split among
// the event families: 207 is a start, 208 an intermediate, 212 an end and 214 again an
// intermediate event. The result plus 2 is the family's index in SectionButtons, SectionTypes and
// FlyoutButtons.
int kClassProcessExplorer::FBpmnFamily(int pObjectType)
{
    const int t = pObjectType;
    if ((t >= 130 && t <= 135) || (t >= 190 && t <= 197))
        return FamilyTasks;
    if (t >= 150 && t <= 156)
        return FamilyGateways;
    if ((t >= 160 && t <= 168) || (t >= 205 && t <= 207))
        return FamilyEventsStart;
    if ((t >= 170 && t <= 179) || (t >= 208 && t <= 210) || (t >= 214 && t <= 216))
        return FamilyEventsInter;
    if ((t >= 180 && t <= 189) || (t >= 211 && t <= 213))
        return FamilyEventsEnd;
    return -1;
}

void kClassProcessExplorer::cSetSidebarButtons(QAbstractButton* pShapes, QAbstractButton* pTitles,
                                               QAbstractButton* pTasks, QAbstractButton* pGateways,
                                               QAbstractButton* pEventsStart, QAbstractButton* pEventsInter,
                                               QAbstractButton* pEventsEnd)
{
    // The order is that of eFlyout, which the code uses as index. A null entry is allowed: the
    // readers here test for it.
    SectionButtons = {pShapes, pTitles, pTasks, pGateways, pEventsStart, pEventsInter, pEventsEnd};
}

void kClassProcessExplorer::cSetFlyoutButtons(int pFlyout, const std::vector<QAbstractButton*>& pButtons)
{
    if (pFlyout >= 0 && pFlyout < int(FlyoutButtons.size()))
        FlyoutButtons[size_t(pFlyout)] = pButtons;
}

bool kClassProcessExplorer::cAddButton(QAbstractButton* pButton)
{
    // Beyond the last place a button is not registered, so no position ever reads past the list.
    if (!pButton || ButtonCount >= MaxButtons)
        return false;
    // The order of the calls fixes the positions: the first button added becomes position 1, and
    // type buttons start with the fifth.
    Buttons[size_t(ButtonCount)] = pButton;
    ++ButtonCount;
    return true;
}

bool kClassProcessExplorer::cShowObjectsSidebar(int pModelType)
{
    const bool built = FBuildSidebar(pModelType);
    // The build shows the panel before it knows whether there are enough types, so a failed build
    // has to be collapsed again here.
    if (!built)
        FCollapseObjectsPanel();
    return built;
}

bool kClassProcessExplorer::FBuildSidebar(int pModelType)
{
    return kfgGuarded("kClassProcessExplorer::FBuildSidebar", false, [&] {
        // The four fixed buttons are used below without further tests, so they must be registered
        // first.
        if (!ObjectsPanel || ButtonCount < 4)
            return false;
        ObjectsPanel->setVisible(true);
        // The five BPMN sections start hidden; only a family grouped in this build brings its
        // section back.
        for (int s = 2; s < 7; ++s)
            if (SectionButtons[size_t(s)])
                SectionButtons[size_t(s)]->setVisible(false);
        for (int p = 1; p <= 4; ++p)
            Buttons[size_t(p - 1)]->setVisible(true);
        for (int p = 5; p <= ButtonCount; ++p)
            Buttons[size_t(p - 1)]->setVisible(false);

        // Each build returns shapes and titles to their default types and checks the first flyout
        // button, so that section and flyout agree. A variant chosen earlier is lost here.
        FSetSectionType(SectionTypes[0], SectionButtons[0], 109);
        FSetSectionType(SectionTypes[1], SectionButtons[1], 82);
        for (int flyout : {int(FlyoutShapes), int(FlyoutTitles)})
            if (!FlyoutButtons[size_t(flyout)].empty() && FlyoutButtons[size_t(flyout)].front())
                FlyoutButtons[size_t(flyout)].front()->setChecked(true);

        std::vector<qint32> objectTypes;
        std::vector<qint32> occTypes;
        qint32 found = 0;
        sidebarMethodology().cModObjListTypes(pModelType, objectTypes, occTypes, found, true, false);
        // A methodology with more toolbar rules than the lists hold offers the first ones.
        found = std::min<qint32>(found, MaxTypes);
        std::vector<int> types(objectTypes.begin(), objectTypes.begin() + found);
        std::vector<int> occurrences(occTypes.begin(), occTypes.begin() + found);
        TypeCount = found;
        // A single type counts as a failure just like none. TypeCount is already stored at this
        // point, while ButtonsInUse still holds the value of an earlier build.
        if (TypeCount <= 1)
            return false;

        bool grouped = false;
        if (pModelType == 150 || pModelType == 235 || pModelType == 236) {
            // Shortens both lists and TypeCount together, so the layout below counts a grouped
            // family as one button.
            FGroupBpmnSections(types, occurrences, TypeCount);
            grouped = true;
        }
        // With 20 types and 22 registered buttons this is 22, not 24: the last two types get no
        // button. The bound also keeps types[p - 5] inside the list.
        ButtonsInUse = std::min(TypeCount + 4, ButtonCount);

        QAbstractButton* first = Buttons[0];
        int needed = first->y() + first->height() + 2;
        if (sidebarShown(Buttons[1]))
            needed += Buttons[1]->height() + 2;
        for (int p = 3; p <= ButtonsInUse; ++p)
            needed += Buttons[size_t(p - 1)]->height() + 2;
        const int panelHeight = ObjectsPanel->height();
        // The height of one single column, divided by the panel's and rounded up: 950 needed in a
        // panel of 400 gives 3 columns. A panel without height gets one column instead of a
        // division by zero.
        const int columns = panelHeight > 0 ? int(std::ceil(double(needed) / double(panelHeight))) : 1;
        ObjectsPanel->setFixedWidth(first->x() + columns * first->width() + 3);

        int x = first->x();
        int y = first->y();
        // Position 1 stays where it is and anchors the grid, so the next button belongs in column
        // 2, or below it when there is only one column. With three columns, positions 2 and 3
        // complete the first row and position 4 opens the second.
        int column = columns > 1 ? 2 : 1;
        for (int p = 2; p <= ButtonsInUse; ++p) {
            QAbstractButton* button = Buttons[size_t(p - 1)];
            if (p >= 5) {
                kfgSidebarButtonSymbol(button, types[size_t(p - 5)], occurrences[size_t(p - 5)]);
                // Position 12 adds "(C)" on a line of its own; beyond position 35 the label is
                // empty and the hint stays as it is.
                const QString label = kfgShortcutLabel(p, false);
                if (!label.isEmpty())
                    button->setToolTip(button->toolTip() + QStringLiteral("\r\n") + label);
            }
            if (columns == 1 || column == 1) {
                y = y + button->height() + 1;
                x = first->x();
                if (columns > 1)
                    column = 2;
            } else {
                x = first->x() + (column - 1) * (first->width() + 1);
                column = column == columns ? 1 : column + 1;
            }
            button->move(x, y);
        }

        // SectionGrouped keeps its values from an earlier build when this model type was not
        // grouped, so it may be read only behind this flag.
        if (grouped && ButtonsInUse > 1) {
            for (int p = 5; p <= ButtonsInUse; ++p) {
                QAbstractButton* button = Buttons[size_t(p - 1)];
                const int type = types[size_t(p - 5)];
                for (int family = 0; family < 5; ++family) {
                    if (!SectionGrouped[size_t(family)] || type != SectionTypes[size_t(family) + 2])
                        continue;
                    QAbstractButton* section = SectionButtons[size_t(family) + 2];
                    if (!section)
                        break;
                    // pos() is relative to the parent, so the section lands on the button only if
                    // both have the same parent.
                    section->move(button->pos());
                    // Copied before FSetSectionType, which takes the shortcut suffix from the hint
                    // the section has at that moment.
                    section->setToolTip(button->toolTip());
                    FSetSectionType(SectionTypes[size_t(family) + 2], section, type);
                    section->setVisible(true);
                    section->raise();
                    // The section now stands for this type. Hiding the plain button also keeps the
                    // type walk from handing the type out a second time.
                    button->setVisible(false);
                    sidebarFlyoutPress(family + 2);
                    break;
                }
            }
        }

        ObjectsPanel->setVisible(true);
        ObjectsPanel->repaint();
        return true;
    });
}

// Folds each family with more than one member into its first listed type; a lone member stays an
// ordinary entry. Types 130, 131, 150, 170 become 130, 150, 170 with pCount 3, and SectionTypes[2]
// becomes 130. Both lists must hold at least pCount entries on entry.
void kClassProcessExplorer::FGroupBpmnSections(std::vector<int>& pTypes, std::vector<int>& pOccTypes, int& pCount)
{
    std::array<int, 5> members{};
    for (int i = 0; i < pCount; ++i)
        if (const int family = FBpmnFamily(pTypes[size_t(i)]); family >= 0)
            ++members[size_t(family)];
    for (size_t family = 0; family < 5; ++family)
        SectionGrouped[family] = members[family] > 1;

    std::vector<int> types;
    std::vector<int> occurrences;
    std::array<bool, 5> taken{};
    for (int i = 0; i < pCount; ++i) {
        const int type = pTypes[size_t(i)];
        const int family = FBpmnFamily(type);
        if (family < 0 || !SectionGrouped[size_t(family)]) {
            types.push_back(type);
            occurrences.push_back(pOccTypes[size_t(i)]);
            continue;
        }
        if (taken[size_t(family)])
            continue;
        taken[size_t(family)] = true;
        types.push_back(type);
        // The folded entry takes its object type as occurrence type too; the one listed for it is
        // dropped.
        occurrences.push_back(type);
        SectionTypes[size_t(family) + 2] = type;
    }
    pTypes = std::move(types);
    pOccTypes = std::move(occurrences);
    pCount = int(pTypes.size());
}

bool kClassProcessExplorer::FSetSectionType(int& pTypeEntry, QAbstractButton* pSectionButton, int pObjectType)
{
    return kfgGuarded("kClassProcessExplorer::FSetSectionType", false, [&] {
        if (!pSectionButton)
            return false;
        // Read before the symbol is drawn, since drawing may replace the hint; the suffix is put
        // back behind the new one.
        const QString suffix = kfgHintShortcutSuffix(pSectionButton->toolTip());
        kfgSectionButtonSymbol(pObjectType, pSectionButton);
        pSectionButton->setToolTip(pSectionButton->toolTip() + suffix);
        // Written whether or not the symbol could be drawn. The type walk reads both properties,
        // so a section hands out its object type as occurrence type as well, although the symbol
        // was prepared with 0.
        pSectionButton->setProperty("Tag", pObjectType);
        pSectionButton->setProperty("DrawType", pObjectType);
        pTypeEntry = pObjectType;
        return true;
    });
}

// Without a shapes button SectionTypes keeps its old entry. The same holds for the six setters
// below.
void kClassProcessExplorer::cSetShapesType(int pObjectType)
{
    FSetSectionType(SectionTypes[0], SectionButtons[0], pObjectType);
}

void kClassProcessExplorer::cSetTitlesType(int pObjectType)
{
    FSetSectionType(SectionTypes[1], SectionButtons[1], pObjectType);
}

// For a grouped family the choice lasts until the next build, where FGroupBpmnSections writes the
// family's first type again.
void kClassProcessExplorer::cSetTasksType(int pObjectType)
{
    FSetSectionType(SectionTypes[2], SectionButtons[2], pObjectType);
}

void kClassProcessExplorer::cSetGatewaysType(int pObjectType)
{
    FSetSectionType(SectionTypes[3], SectionButtons[3], pObjectType);
}

void kClassProcessExplorer::cSetEventsStartType(int pObjectType)
{
    FSetSectionType(SectionTypes[4], SectionButtons[4], pObjectType);
}

void kClassProcessExplorer::cSetEventsInterType(int pObjectType)
{
    FSetSectionType(SectionTypes[5], SectionButtons[5], pObjectType);
}

void kClassProcessExplorer::cSetEventsEndType(int pObjectType)
{
    FSetSectionType(SectionTypes[6], SectionButtons[6], pObjectType);
}

void kClassProcessExplorer::cEnableSidebar(bool pEnabled)
{
    kfgGuarded("kClassProcessExplorer::cEnableSidebar", [&] {
        std::vector<QAbstractButton*> buttons(Buttons.begin(), Buttons.begin() + std::max(ButtonCount, 0));
        for (int s = 2; s < 7; ++s)
            if (SectionButtons[size_t(s)])
                buttons.push_back(SectionButtons[size_t(s)]);
        std::vector<bool> before;
        before.reserve(buttons.size());
        for (const QAbstractButton* button : buttons)
            before.push_back(button->isEnabled());

        for (int p = 1; p <= ButtonCount; ++p)
            Buttons[size_t(p - 1)]->setEnabled(pEnabled);
        // Runs after the loop, which has just enabled this button with the others. ModelType
        // belongs to the selected tree node, not to the type last given to the build.
        if (ButtonCount >= 2 && Buttons[1]->isEnabled())
            Buttons[1]->setEnabled(sidebarMethodology().cModCxnExists(ModelType));
        for (int s = 2; s < 7; ++s)
            if (SectionButtons[size_t(s)])
                SectionButtons[size_t(s)]->setEnabled(pEnabled);

        // A repaint at once also paints whatever else of the main window waits for paint (a
        // whole model window while it opens, after every move): only a button that changed
        // needs it.
        bool changed = false;
        // Compares only the final states, so a connection button switched on and off again within
        // this call counts as unchanged.
        for (size_t i = 0; i < buttons.size() && !changed; ++i)
            changed = buttons[i]->isEnabled() != before[i];
        if (ObjectsPanel && changed)
            ObjectsPanel->repaint();
    });
}

QAbstractButton* kClassProcessExplorer::cGetObjectButton(int pPosition) const
{
    // With 6 types the valid positions are 1 to 10. For a grouped family the result is the hidden
    // plain button, not the section lying over it.
    if (pPosition < 1 || pPosition > TypeCount + 4 || pPosition > ButtonCount)
        return nullptr;
    return Buttons[size_t(pPosition - 1)];
}

namespace {

// Index plus 10 is the position. The label and the key look-up both read this row, so a change
// here moves both together.
const char kSidebarKeyboardRow[] = "QWERTYUIOPASDFGHJKLZXCVBNM";

}  // namespace

// Position 12 is "(C)" in alphabetical order and "(E)" in keyboard-row order; cKeyToButtonIndex
// maps the letter back if given the same order flag.
QString kfgShortcutLabel(int pPosition, bool pKeyboardRowOrder)
{
    if (pPosition >= 1 && pPosition <= 9)
        return QStringLiteral("(%1)").arg(pPosition);
    if (pPosition >= 10 && pPosition <= 35) {
        const char letter = pKeyboardRowOrder ? kSidebarKeyboardRow[pPosition - 10] : char('A' + pPosition - 10);
        return QStringLiteral("(") + QChar::fromLatin1(letter) + QStringLiteral(")");
    }
    return QString();
}

int kClassProcessExplorer::cKeyToButtonIndex(int pKeyCode, bool pKeyboardRowOrder)
{
    if (pKeyCode >= 49 && pKeyCode <= 57)
        return pKeyCode - 48;
    // These codes give positions 1 to 9 again, so letters have to arrive as upper-case codes: 99
    // gives 3, whereas 67 gives 12 in alphabetical order.
    if (pKeyCode >= 97 && pKeyCode <= 105)
        return pKeyCode - 96;
    if (pKeyCode >= 65 && pKeyCode <= 90) {
        if (!pKeyboardRowOrder)
            return pKeyCode - 65 + 10;
        for (int i = 0; i < 26; ++i)
            if (kSidebarKeyboardRow[i] == char(pKeyCode))
                return i + 10;
    }
    return -1;
}

// Starts the walk, whose place is kept in the object: only one walk can run at a time. On false
// the output arguments are left untouched.
bool kClassProcessExplorer::cFirstVisibleType(int& pObjectType, int& pOccType)
{
    return kfgGuarded("kClassProcessExplorer::cFirstVisibleType", false, [&] {
        IterInSections = sidebarShown(SectionButtons[FlyoutTasks]);
        if (IterInSections) {
            IterStep = 0;
            pObjectType = sidebarTag(SectionButtons[FlyoutTasks]);
            pOccType = sidebarOccType(SectionButtons[FlyoutTasks]);
            return true;
        }
        if (ButtonCount <= 4)
            return false;
        for (int p = 5; p <= ButtonCount; ++p) {
            QAbstractButton* button = Buttons[size_t(p - 1)];
            if (sidebarShown(button)) {
                IterIndex = p - 1;
                pObjectType = sidebarTag(button);
                pOccType = sidebarOccType(button);
                return true;
            }
        }
        // Parks the index on the last button, so a following cNextVisibleType finds nothing.
        IterIndex = ButtonCount - 1;
        return false;
    });
}

bool kClassProcessExplorer::cNextVisibleType(int& pObjectType, int& pOccType)
{
    return kfgGuarded("kClassProcessExplorer::cNextVisibleType", false, [&] {
        if (IterInSections) {
            // Step 0 .. 3 hands out the gateways, start, intermediate and end sections in turn.
            QAbstractButton* section = SectionButtons[size_t(FlyoutGateways + IterStep)];
            if (IterStep >= 3) {
                IterInSections = false;
                // After the fourth section the walk moves to the plain buttons: index 3 makes the
                // next call start at position 5.
                IterIndex = 3;
            } else {
                ++IterStep;
            }
            pObjectType = sidebarTag(section);
            pOccType = sidebarOccType(section);
            return true;
        }
        // Positions are 1-based and IterIndex is the 0-based place of the last one handed out.
        for (int p = IterIndex + 2; p <= ButtonCount; ++p) {
            QAbstractButton* button = Buttons[size_t(p - 1)];
            // The test for position 5 matters when no walk was started: IterIndex is then 0 and
            // the loop begins at position 2, among the fixed buttons.
            if (p >= 5 && sidebarShown(button)) {
                IterIndex = p - 1;
                pObjectType = sidebarTag(button);
                pOccType = sidebarOccType(button);
                return true;
            }
        }
        IterIndex = ButtonCount - 1;
        return false;
    });
}

void kfgSidebarButtonSymbol(QAbstractButton* pButton, int pObjectType, int pOccType)
{
    kfgGuarded("kfgSidebarButtonSymbol", [&] {
        kClassMiniObjects maker(sidebarMethodology());
        // If the glyph cannot be prepared, nothing is assigned to the button.
        if (maker.cPrepareGlyph(pObjectType, pOccType))
            maker.cAssignToButton(pButton);
    });
}

bool kfgSectionButtonSymbol(int pObjectType, QAbstractButton* pButton)
{
    return kfgGuarded("kfgSectionButtonSymbol", false, [&] {
        kClassMiniObjects maker(sidebarMethodology());
        return maker.cPrepareGlyph(pObjectType, 0) && maker.cAssignToButton(pButton);
    });
}

// Draws on the buttons registered at the time of the call, so cSetFlyoutButtons and
// kfgSetExplorerServices have to come first.
void kfgSidebarShapeGlyphs()
{
    kfgGuarded("kfgSidebarShapeGlyphs", [] { sidebarFlyoutGlyphs(kClassProcessExplorer::FlyoutShapes, kSidebarShapeTypes, 12); });
}

void kfgSidebarTitleGlyphs()
{
    kfgGuarded("kfgSidebarTitleGlyphs", [] { sidebarFlyoutGlyphs(kClassProcessExplorer::FlyoutTitles, kSidebarTitleTypes, 4); });
}

// Acts on the explorer registered through kfgSetExplorerServices; while there is none, this and
// the four functions below return false.
bool kfgFlyoutPressTasks()
{
    return sidebarFlyoutPress(kClassProcessExplorer::FlyoutTasks);
}

bool kfgFlyoutPressGateways()
{
    return sidebarFlyoutPress(kClassProcessExplorer::FlyoutGateways);
}

bool kfgFlyoutPressEventsStart()
{
    return sidebarFlyoutPress(kClassProcessExplorer::FlyoutEventsStart);
}

bool kfgFlyoutPressEventsInter()
{
    return sidebarFlyoutPress(kClassProcessExplorer::FlyoutEventsInter);
}

bool kfgFlyoutPressEventsEnd()
{
    return sidebarFlyoutPress(kClassProcessExplorer::FlyoutEventsEnd);
}
