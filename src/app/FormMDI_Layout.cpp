// Commands that rearrange the open model: the spacing option, alignment and spacing of the
// selected objects, opening space at the pointer, fitting lanes to their content, dock
// normalisation, flips, transposition, layout suggestion and overlap removal. Every command that
// moves objects marks them, so that the next save keeps the new places.
#include "app/FormMDI.h"

#include "app/kfgRibbonPictures.h"

#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "editor/TfrmModel.h"
#include "util/kMessageWindows.h"
#include "util/kfgMessages.h"

#include <QAction>
#include <QCursor>
#include <QFrame>
#include <QHBoxLayout>
#include <QToolButton>

#include <cmath>
#include <functional>

namespace {

// The level, 1 to 5, of each spacing option action.
const char* const kLayoutSpacingActions[5] = {"actSpacing_One", "actSpacing_Two", "actSpacing_Three",
                                              "actSpacing_Four", "actSpacing_Five"};

void layoutHidePalette(TfrmMDI& pWindow)
{
    // Whatever FHidePalette throws is dropped here, so the command that called this goes on with
    // its own work; the palette may then stay on screen.
    try {
        pWindow.FHidePalette();
    } catch (...) {
    }
}

// A value taken to the nearest integer, halves away from zero.
int layoutRound(double pValue)
{
    // std::lround does not depend on the current rounding mode: 2.5 gives 3 and -2.5 gives -3,
    // where a bare cast to int would cut 2.9 down to 2.
    return int(std::lround(pValue));
}

// The header object has no occurrence row: the save must never be asked to write it.
void layoutForgetHeader(TfrmModel* pWindow)
{
    // The mark can be set by the step that has just run, so this must come after the step. The
    // commands that close with a snapshot call it before that snapshot.
    for (comTObj* object : pWindow->cObjects())
        if (TfrmModel::cIsAutoHeader(object))
            object->cPositionChanged = false;
}

}  // namespace

// The actions must exist before this runs, because their icons are set and panel buttons are built
// from them here. It is meant for a single call: a second one would connect each handler again, so
// that one click ran the command twice, and would build a second spacing panel.
void TfrmMDI::FConnectLayoutCommands()
{
    FConnectToggleCommands();
    FConnectFormatCommands();
    TextInsertSpaceHelp = QStringLiteral(
        "Para utilizar correctamente esta funcionalidad:\r\n\r\na) Coloque el cursor en la posición deseada en el "
        "modelo\r\n\r\nb) Active la funcionalidad mediante el shortcut");

    // The handler receives the action itself as its sender, because several handlers read the
    // status tip or the icon from it. With the window as context object, Qt drops the connection
    // when the window is destroyed.
    const auto bind = [this](const char* pName, void (TfrmMDI::*pHandler)(QObject*)) {
        QAction* action = cAction(QLatin1String(pName));
        connect(action, &QAction::triggered, this, [this, action, pHandler] { (this->*pHandler)(action); });
    };
    bind("actFormatHorzLanes", &TfrmMDI::actFormatHorzLanesExecute);
    bind("actFormatVertLanes", &TfrmMDI::actFormatVertLanesExecute);
    bind("actObjFormatResetDockpoints", &TfrmMDI::actObjFormatResetDockpointsExecute);
    bind("actAdjustFlipHorizontal", &TfrmMDI::actAdjustFlipHorizontalExecute);
    bind("actAdjustFlipVertical", &TfrmMDI::actAdjustFlipVerticalExecute);
    bind("actAdjustFlipAll", &TfrmMDI::actAdjustFlipAllExecute);
    bind("actSuggestHorizontal", &TfrmMDI::actSuggestHorizontalExecute);
    bind("actSuggestVertical", &TfrmMDI::actSuggestVerticalExecute);
    bind("actAdjustObjectOverlap", &TfrmMDI::actAdjustObjectOverlapExecute);
    bind("actSpacing_Image", &TfrmMDI::actSpacing_ImageExecute);
    bind("actSpacing_Submenu", &TfrmMDI::actSpacing_SubmenuExecute);
    bind("actSpacing_One", &TfrmMDI::actSpacing_OneExecute);
    bind("actSpacing_Two", &TfrmMDI::actSpacing_TwoExecute);
    bind("actSpacing_Three", &TfrmMDI::actSpacing_ThreeExecute);
    bind("actSpacing_Four", &TfrmMDI::actSpacing_FourExecute);
    bind("actSpacing_Five", &TfrmMDI::actSpacing_FiveExecute);
    bind("actInsertSpaceHorizontal", &TfrmMDI::actInsertSpaceHorizontalExecute);
    bind("actInsertSpaceVertical", &TfrmMDI::actInsertSpaceVerticalExecute);
    bind("actToolsAlignLeft", &TfrmMDI::actToolsAlignLeftExecute);
    bind("actToolsAlignCenter", &TfrmMDI::actToolsAlignCenterExecute);
    bind("actToolsAlignRight", &TfrmMDI::actToolsAlignRightExecute);
    bind("actToolsAlignTop", &TfrmMDI::actToolsAlignTopExecute);
    bind("actToolsAlignMiddle", &TfrmMDI::actToolsAlignMiddleExecute);
    bind("actToolsAlignBottom", &TfrmMDI::actToolsAlignBottomExecute);
    bind("actToolsSpaceHorizontally", &TfrmMDI::actToolsSpaceHorizontallyExecute);
    bind("actToolsSpaceVertically", &TfrmMDI::actToolsSpaceVerticallyExecute);
    bind("actToolsDistributeHorizontally", &TfrmMDI::actToolsDistributeHorizontallyExecute);
    bind("actToolsDistributeVertically", &TfrmMDI::actToolsDistributeVerticallyExecute);

    // The spacing options: the large button shows the chosen level's picture (level 3 before any
    // choice); its panel offers the five levels.
    for (int level = 1; level <= 5; ++level)
        cAction(QLatin1String(kLayoutSpacingActions[level - 1]))->setIcon(kfgSpacingPicture(level));
    // The panel is a child of the window but sits in no layout, so it floats over the other
    // widgets. Its place is worked out each time it is opened, in actSpacing_ImageExecute.
    pnlSidebar_Spacing = new QFrame(this);
    pnlSidebar_Spacing->setObjectName(QStringLiteral("pnlSidebar_Spacing"));
    pnlSidebar_Spacing->setFrameShape(QFrame::Box);
    pnlSidebar_Spacing->setAutoFillBackground(true);
    auto* row = new QHBoxLayout(pnlSidebar_Spacing);
    row->setContentsMargins(4, 4, 4, 4);
    for (const char* name : kLayoutSpacingActions) {
        auto* option = new QToolButton(pnlSidebar_Spacing);
        // Skipping three characters drops the "act" prefix: "actSpacing_One" becomes
        // "btnSpacing_One_Panel". The suffix keeps these names apart from "btnSpacing_Image",
        // which other methods look up by name.
        option->setObjectName(QLatin1String("btn") + QLatin1String(name + 3) + QLatin1String("_Panel"));
        // As its default action, the action gives the button its text, icon and enabled state.
        // Disabling a level's action is therefore enough to grey its button in the panel.
        option->setDefaultAction(cAction(QLatin1String(name)));
        option->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        option->setAutoRaise(true);
        row->addWidget(option);
    }
    // The panel takes its final size now, while hidden, because its width is needed to centre it
    // before it is first shown.
    pnlSidebar_Spacing->adjustSize();
    pnlSidebar_Spacing->hide();
}

// ---- spacing option ------------------------------------------------------------------------------

int TfrmMDI::FGetSpacingX() const
{
    // The chosen level lives in the button's "Tag" property. Without the button or the property
    // the level reads as 0 and the base falls back to 48, the same as level 3 (3 * 16).
    const auto* button = findChild<QToolButton*>(QStringLiteral("btnSpacing_Image"));
    const int level = button ? button->property("Tag").toInt() : 0;
    const int base = level >= 1 && level <= 5 ? level * 16 : 48;
    const TfrmModel* window = FModelWindow();
    const double zoom = window ? window->Zoom : 100.0;
    // The distance follows the zoom, so it suits coordinates at the current scale: level 2 at zoom
    // 50 gives 32 * 50 / 100 = 16. Very small zooms end at the floor of 2: level 1 at zoom 5 gives
    // 0.8, rounded to 1, and returns 2.
    const int distance = layoutRound(zoom * base / 100.0);
    return distance > 1 ? distance : 2;
}

// Both axes share one distance, so a change to the horizontal rule changes the vertical one too.
int TfrmMDI::FGetSpacingY() const
{
    return FGetSpacingX();
}

void TfrmMDI::actSpacing_ImageExecute(QObject*)
{
    // The paste panel is closed first, so that the two panels are not open together.
    if (QWidget* paste = findChild<QWidget*>(QStringLiteral("pnlSidebar_Paste")); paste && paste->isVisible())
        paste->hide();
    auto* button = findChild<QToolButton*>(QStringLiteral("btnSpacing_Image"));
    // Level 0, before any choice, matches none of the five, so all of them stay enabled.
    const int level = button ? button->property("Tag").toInt() : 0;
    // The level in force cannot be chosen again.
    for (int i = 1; i <= 5; ++i)
        cAction(QLatin1String(kLayoutSpacingActions[i - 1]))->setEnabled(i != level);
    if (button != nullptr) {
        QWidget* group = button->parentWidget();
        // Positions are mapped into window coordinates because the panel is the window's direct
        // child, while the button's group and the ribbon may be nested deeper. The panel is
        // centred on the group and may stick out on both sides: a group at 300 with width 80 and a
        // panel of width 200 give 300 + (80 - 200) / 2 = 240.
        const int groupLeft = group->mapTo(this, QPoint(0, 0)).x();
        const int ribbonTop = pnlMenu_Full->mapTo(this, QPoint(0, 0)).y();
        pnlSidebar_Spacing->move(groupLeft + (group->width() - pnlSidebar_Spacing->width()) / 2,
                                 ribbonTop + pnlMenu_Full->height() - button->height() - 20);
    }
    // Raising puts the panel above its sibling widgets, which could otherwise cover it.
    pnlSidebar_Spacing->raise();
    pnlSidebar_Spacing->show();
}

void TfrmMDI::actSpacing_SubmenuExecute(QObject* pSender)
{
    actSpacing_ImageExecute(pSender);
}

// Handles only the visible side of a choice: the large button's action takes over the chosen
// level's picture and the panel closes. The level itself is stored by layoutSpacingChoose. A
// sender that is not an action leaves the picture as it was.
void TfrmMDI::FSpacingOptionChosen(QObject* pSender)
{
    layoutHidePalette(*this);
    if (auto* action = qobject_cast<QAction*>(pSender))
        cAction(QStringLiteral("actSpacing_Image"))->setIcon(action->icon());
    pnlSidebar_Spacing->hide();
}

namespace {

// Stores the level where FGetSpacingX and the opening of the panel read it back. The five level
// commands differ only in the number they pass, which must stay within 1 to 5: any other value
// would be read as the default distance and leave no level disabled.
void layoutSpacingChoose(TfrmMDI& pWindow, QObject* pSender, int pLevel)
{
    pWindow.FSpacingOptionChosen(pSender);
    if (auto* button = pWindow.findChild<QToolButton*>(QStringLiteral("btnSpacing_Image")))
        button->setProperty("Tag", pLevel);
}

}  // namespace

void TfrmMDI::actSpacing_OneExecute(QObject* pSender)
{
    layoutSpacingChoose(*this, pSender, 1);
}

void TfrmMDI::actSpacing_TwoExecute(QObject* pSender)
{
    layoutSpacingChoose(*this, pSender, 2);
}

void TfrmMDI::actSpacing_ThreeExecute(QObject* pSender)
{
    layoutSpacingChoose(*this, pSender, 3);
}

void TfrmMDI::actSpacing_FourExecute(QObject* pSender)
{
    layoutSpacingChoose(*this, pSender, 4);
}

void TfrmMDI::actSpacing_FiveExecute(QObject* pSender)
{
    layoutSpacingChoose(*this, pSender, 5);
}

// ---- alignment and spacing -----------------------------------------------------------------------

namespace {

// Wraps one alignment or spacing step of the model window in its undo snapshots. The step says
// whether anything moved; a refused spacing keeps only the before-snapshot.
void layoutAlignCommand(TfrmMDI& pMain, QObject* pSender, const QString& pLabel,
                        const std::function<bool(TfrmModel*)>& pStep)
{
    TfrmModel* window = pMain.FModelWindow();
    if (window == nullptr)
        return;
    // The snapshot must come before the step, since it holds the places that undo goes back to.
    pMain.EditorServices.UndoStack.cPush(window, pLabel);
    const bool moved = pStep(window);
    layoutForgetHeader(window);
    if (moved)
        pMain.EditorServices.UndoStack.cPushLast(window);
    pMain.FUpdateActions();
    // The status line shows the action's own tip, so a call with another kind of sender, or none,
    // changes the model without a message.
    if (const auto* action = qobject_cast<QAction*>(pSender))
        pMain.FShowStatus(action->statusTip());
}

}  // namespace

// The number given to FAlignSelected picks the edge: 0 left, 1 right, 2 top, 3 bottom. The
// alignment steps report true whatever the selection held, so their closing snapshot is taken each
// time.
void TfrmMDI::actToolsAlignLeftExecute(QObject* pSender)
{
    layoutAlignCommand(*this, pSender, QStringLiteral("Undo Align Left"), [](TfrmModel* pWindow) {
        pWindow->FAlignSelected(0);
        return true;
    });
}

// Centring goes through a separate routine whose flag picks the axis: false here for the
// horizontal centre, true in the Middle command for the vertical one.
void TfrmMDI::actToolsAlignCenterExecute(QObject* pSender)
{
    layoutAlignCommand(*this, pSender, QStringLiteral("Undo Align Center"), [](TfrmModel* pWindow) {
        pWindow->FAlignSelectedCentre(false);
        return true;
    });
}

void TfrmMDI::actToolsAlignRightExecute(QObject* pSender)
{
    layoutAlignCommand(*this, pSender, QStringLiteral("Undo Align Right"), [](TfrmModel* pWindow) {
        pWindow->FAlignSelected(1);
        return true;
    });
}

void TfrmMDI::actToolsAlignTopExecute(QObject* pSender)
{
    layoutAlignCommand(*this, pSender, QStringLiteral("Undo Align Top"), [](TfrmModel* pWindow) {
        pWindow->FAlignSelected(2);
        return true;
    });
}

void TfrmMDI::actToolsAlignMiddleExecute(QObject* pSender)
{
    layoutAlignCommand(*this, pSender, QStringLiteral("Undo Align Middle"), [](TfrmModel* pWindow) {
        pWindow->FAlignSelectedCentre(true);
        return true;
    });
}

void TfrmMDI::actToolsAlignBottomExecute(QObject* pSender)
{
    layoutAlignCommand(*this, pSender, QStringLiteral("Undo Align Bottom"), [](TfrmModel* pWindow) {
        pWindow->FAlignSelected(3);
        return true;
    });
}

// The first argument of cObjectsSpace is the axis, 0 horizontal and 1 vertical, and the second is
// the spacing level in force, read before the undo snapshot is taken.
void TfrmMDI::actToolsSpaceHorizontallyExecute(QObject* pSender)
{
    const int level = FGetSpacingLevel();
    layoutAlignCommand(*this, pSender, QStringLiteral("Undo Distribute Horizontally"),
                       [level](TfrmModel* pWindow) { return pWindow->cObjectsSpace(0, level); });
}

void TfrmMDI::actToolsSpaceVerticallyExecute(QObject* pSender)
{
    const int level = FGetSpacingLevel();
    layoutAlignCommand(*this, pSender, QStringLiteral("Undo Distribute Vertically"),
                       [level](TfrmModel* pWindow) { return pWindow->cObjectsSpace(1, level); });
}

// Distribution uses the same routine as spacing, with -1 in place of a level, so the spacing
// option has no say in it. The undo label is shared with the spacing command.
void TfrmMDI::actToolsDistributeHorizontallyExecute(QObject* pSender)
{
    layoutAlignCommand(*this, pSender, QStringLiteral("Undo Distribute Horizontally"),
                       [](TfrmModel* pWindow) { return pWindow->cObjectsSpace(0, -1); });
}

void TfrmMDI::actToolsDistributeVerticallyExecute(QObject* pSender)
{
    layoutAlignCommand(*this, pSender, QStringLiteral("Undo Distribute Vertically"),
                       [](TfrmModel* pWindow) { return pWindow->cObjectsSpace(1, -1); });
}

// ---- insert space --------------------------------------------------------------------------------

namespace {

// Opens a gap at the pointer by pushing away the objects that start beyond it, to the right or,
// when pVertical is set, downwards. The model, the pointer and the objects are checked before the
// first snapshot, so a call that moves nothing leaves no undo step.
void layoutInsertSpace(TfrmMDI& pMain, bool pVertical)
{
    TfrmModel* window = pMain.FModelWindow();
    if (window == nullptr) {
        pMain.FUpdateActions();
        return;
    }
    const double zoom = window->Zoom;
    const int spacing = pMain.FGetSpacingX();
    // The gap is a fixed extent scaled by the zoom plus the spacing, which is already scaled. With
    // level 3 at zoom 100 it is 184 + 48 = 232 across or 112 + 48 = 160 down; at zoom 50 the
    // horizontal gap is 92 + 24 = 116.
    const int shift = layoutRound(zoom * (pVertical ? 112 : 184) / 100.0) + spacing;

    layoutHidePalette(pMain);
    // The mode is kept both in the shared services and in the model window, so both are set to 0
    // together.
    pMain.Services.EditMode = 0;
    window->FSetEditMode(0);

    // A MousePos callback, when one is set, decides the position; otherwise the screen cursor is
    // mapped into the window. A pointer left of or above the window gives a negative coordinate,
    // which brings up the help text instead of a move.
    const QPoint mouse = pMain.ModelZoom.MousePos ? pMain.ModelZoom.MousePos(window)
                                                  : window->mapFromGlobal(QCursor::pos());
    if (mouse.x() < 0 || mouse.y() < 0) {
        kfgMessageInfo(pMain.TextInsertSpaceHelp + (pVertical ? QStringLiteral(" Shift+V") : QStringLiteral(" Shift+H")));
        return;
    }
    int moved = 0;
    for (comTObj* object : window->cObjects()) {
        // Only the left or top edge counts, and strictly: with the pointer at x = 300, an object
        // at 250 with width 100 stays although it reaches past the pointer, one at 300 stays too,
        // and one at 301 moves.
        const bool beyond = pVertical ? object->Top > mouse.y() : object->Left > mouse.x();
        if (!beyond)
            continue;
        // The snapshot waits for the first object that has to move and is taken before its place
        // changes. Taken later, it would hold a model already partly shifted.
        if (moved == 0)
            pMain.EditorServices.UndoStack.cPush(window, QStringLiteral("Open Space"));
        if (pVertical)
            object->Top += shift;
        else
            object->Left += shift;
        window->FMarkObjectMoved(object);
        ++moved;
    }
    if (moved > 0) {
        // The lanes' arrangement closes the step: a second closing snapshot would make the
        // command two steps, the first undo of which changes nothing.
        const bool arranged = pMain.FLanesReformat();
        layoutForgetHeader(window);
        if (!arranged)
            pMain.EditorServices.UndoStack.cPushLast(window);
        window->Changed = true;
        window->cInvalidate();
    }
    pMain.FUpdateActions();
}

}  // namespace

void TfrmMDI::actInsertSpaceHorizontalExecute(QObject*)
{
    layoutInsertSpace(*this, false);
}

void TfrmMDI::actInsertSpaceVerticalExecute(QObject*)
{
    layoutInsertSpace(*this, true);
}

// ---- lanes and smart layout ----------------------------------------------------------------------

namespace {

// Takes no opening snapshot when the history already holds one. That lets layoutInsertSpace run it
// after its own cPush and still end with a single step, closed by the cPushLast below.
void layoutFormatLanes(TfrmMDI& pMain, bool pHorizontal)
{
    TfrmModel* window = pMain.FModelWindow();
    if (window == nullptr)
        return;
    kClassUndoStack& undo = pMain.EditorServices.UndoStack;
    // On an empty history the state before the change must be there to go back to.
    if (undo.cGetCount() == 0)
        undo.cPushLast(window);
    if (pHorizontal)
        pMain.EditorServices.SmartModel.cFormatHorzLanes(window);
    else
        pMain.EditorServices.SmartModel.cFormatVertLanes(window);
    window->FSelectConnectors(2);
    // The header's mark is cleared before the closing snapshot and before the model is flagged as
    // changed.
    layoutForgetHeader(window);
    undo.cPushLast(window);
    window->Changed = true;
    window->cInvalidate();
    pMain.FUpdateActions();
}

// The flip, transpose, suggestion and overlap commands need an open model; false after the message.
TfrmModel* layoutModelOrMessage(TfrmMDI& pMain)
{
    // The result is null once the message has been shown, so a caller has only to return.
    TfrmModel* window = pMain.FModelWindow();
    if (window == nullptr)
        kfgShowPlainMessage(QStringLiteral("Open a model before run this routine"));
    return window;
}

// The flags can be set together, which flips both ways in one undo step. The closing snapshot is
// taken only when cFlipAroundSelected reports true.
void layoutFlip(TfrmMDI& pMain, bool pHorizontal, bool pVertical)
{
    TfrmModel* window = layoutModelOrMessage(pMain);
    if (window == nullptr)
        return;
    pMain.EditorServices.UndoStack.cPush(window, QStringLiteral("Undo Smart action"));
    if (pMain.EditorServices.SmartModel.cFlipAroundSelected(window, 11, pHorizontal, pVertical))
        pMain.EditorServices.UndoStack.cPushLast(window);
    pMain.FUpdateActions();
}

// A layout from the one selected object, between two undo snapshots; nothing without exactly
// one selected object. The smart model's list of placed objects is empty before and after.
void layoutFromSelected(TfrmMDI& pMain, const std::function<void(kClassSmartModel&, TfrmModel*, comTObj*, int)>& pLayout)
{
    TfrmModel* window = layoutModelOrMessage(pMain);
    if (window == nullptr)
        return;
    kClassSmartModel& smart = pMain.EditorServices.SmartModel;
    smart.pList->clear();
    comTObj* selected = nullptr;
    int count = 0;
    // The loop runs through all objects rather than stopping at the first selected one, because
    // the count decides whether the command applies. The pointer holds the last selected object
    // found and is used only when the count is exactly 1.
    for (comTObj* object : window->cObjects())
        if (object->cSelected()) {
            selected = object;
            ++count;
        }
    if (count == 1) {
        pMain.EditorServices.UndoStack.cPush(window, QStringLiteral("Undo Smart action"));
        // The layout receives the spacing level, not the zoomed distance that FGetSpacingX
        // returns.
        pLayout(smart, window, selected, pMain.FGetSpacingLevel());
        layoutForgetHeader(window);
        pMain.EditorServices.UndoStack.cPushLast(window);
        window->Changed = true;
        window->cInvalidate();
        pMain.FUpdateActions();
    }
    // This clearing is also reached when none or several objects were selected, so the shared list
    // is left empty on that path too.
    smart.pList->clear();
}

}  // namespace

void TfrmMDI::actFormatHorzLanesExecute(QObject*)
{
    layoutFormatLanes(*this, true);
}

void TfrmMDI::actFormatVertLanesExecute(QObject*)
{
    layoutFormatLanes(*this, false);
}

// Runs each lane command that is on offer and tells the caller whether one was run.
// layoutInsertSpace relies on the answer: true means that the lane format has already taken the
// closing snapshot.
bool TfrmMDI::FLanesReformat()
{
    bool arranged = false;
    if (cAction(QStringLiteral("actFormatHorzLanes"))->isEnabled()) {
        actFormatHorzLanesExecute(cAction(QStringLiteral("actFormatHorzLanes")));
        arranged = true;
    }
    // This state is read only after the first format, which ends by refreshing the actions, so the
    // second runs only if it is still on offer then.
    if (cAction(QStringLiteral("actFormatVertLanes"))->isEnabled()) {
        actFormatVertLanesExecute(cAction(QStringLiteral("actFormatVertLanes")));
        arranged = true;
    }
    return arranged;
}

// Runs at most one lane format after an import, the horizontal one first. FLanesReformat, by
// contrast, may run both.
void TfrmMDI::FImportLanesFormat()
{
    // The first format refreshes the offers; a second one must not follow it.
    if (cAction(QStringLiteral("actFormatHorzLanes"))->isEnabled())
        actFormatHorzLanesExecute(cAction(QStringLiteral("actFormatHorzLanes")));
    else if (cAction(QStringLiteral("actFormatVertLanes"))->isEnabled())
        actFormatVertLanesExecute(cAction(QStringLiteral("actFormatVertLanes")));
}

void TfrmMDI::actObjFormatResetDockpointsExecute(QObject*)
{
    TfrmModel* window = FModelWindow();
    if (window == nullptr)
        return;
    EditorServices.UndoStack.cPush(window, QStringLiteral("Undo Smart action"));
    // The closing snapshot depends on the result: when no dock point was reset, only the opening
    // one has been taken.
    if (EditorServices.SmartModel.cResetDockpointsSelected(window))
        EditorServices.UndoStack.cPushLast(window);
    FUpdateActions();
}

void TfrmMDI::actAdjustFlipHorizontalExecute(QObject*)
{
    layoutFlip(*this, true, false);
}

void TfrmMDI::actAdjustFlipVerticalExecute(QObject*)
{
    layoutFlip(*this, false, true);
}

void TfrmMDI::actAdjustFlipAllExecute(QObject*)
{
    layoutFlip(*this, true, true);
}

void TfrmMDI::HaldTransposeFlowClick(QObject*)
{
    TfrmModel* window = layoutModelOrMessage(*this);
    if (window == nullptr)
        return;
    EditorServices.SmartModel.cTransposeFlow(window);
    layoutForgetHeader(window);
    window->cInvalidate();
    FUpdateActions();
}

// The last argument of cSuggestLayout gives the direction, false for horizontal and true for
// vertical. The checks, the snapshots and the repaint are left to layoutFromSelected.
void TfrmMDI::actSuggestHorizontalExecute(QObject*)
{
    layoutFromSelected(*this, [](kClassSmartModel& pSmart, TfrmModel* pWindow, comTObj* pObject, int pSpacing) {
        pSmart.cSuggestLayout(pWindow, pObject, pSpacing, false);
    });
}

void TfrmMDI::actSuggestVerticalExecute(QObject*)
{
    layoutFromSelected(*this, [](kClassSmartModel& pSmart, TfrmModel* pWindow, comTObj* pObject, int pSpacing) {
        pSmart.cSuggestLayout(pWindow, pObject, pSpacing, true);
    });
}

// Goes through the same frame as the two suggestions, so it too needs exactly one selected object,
// but it calls cSuggestLayoutRight and hands the caller's flag on unchanged.
void TfrmMDI::FFormatFlowFromSelected(bool pChangeVertical)
{
    layoutFromSelected(*this, [pChangeVertical](kClassSmartModel& pSmart, TfrmModel* pWindow, comTObj* pObject, int pSpacing) {
        pSmart.cSuggestLayoutRight(pWindow, pObject, pSpacing, pChangeVertical);
    });
}

void TfrmMDI::actAdjustObjectOverlapExecute(QObject*)
{
    TfrmModel* window = layoutModelOrMessage(*this);
    if (window == nullptr)
        return;
    // Unlike the flips, this takes both snapshots whether or not an object was moved, so each run
    // on an open model goes through the undo history.
    EditorServices.UndoStack.cPush(window, QStringLiteral("Undo Smart action"));
    EditorServices.SmartModel.cAdjustObjectOverlap(window, 2);
    layoutForgetHeader(window);
    EditorServices.UndoStack.cPushLast(window);
    FUpdateActions();
}
