// The object sidebar's mouse protocol: the object buttons, the seven section buttons and their
// pop-up panels, the mode buttons, the pick dialog of an existing object, and the default types
// of three object families.

#include "app/FormMDI.h"

#include "editor/TfrmModel.h"
#include "explorer/FormObjPopup.h"
#include "util/kfgConvert.h"
#include "util/kfgForms.h"
#include "util/kfgMessages.h"
#include "util/kfgTextHelpers.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QToolButton>

#include <algorithm>

namespace {

constexpr int kObjectBarSections = 7;
// The position in this list is the section number, which also indexes SidebarFlyouts,
// FlyoutButtons, SectionButtons and SectionTypes. Reordering the names would open another
// section's panel, so the lists must change together.
const char* const kObjectBarSectionButtons[kObjectBarSections] = {
    "btnSidebarShapes",      "btnSidebarTitles",      "btnSidebarTasks",    "btnSidebarGateways",
    "btnSidebarEventsStart", "btnSidebarEventsInter", "btnSidebarEventsEnd"};

// Routes the platform's mouse events of the sidebar's buttons to the main window's handlers,
// which need the mouse button and the release point the plain click signal does not carry.
class kObjectBarInput : public QObject
{
public:
    kObjectBarInput(TfrmMDI* pWindow) : QObject(pWindow), FWindow(pWindow) {}

protected:
    // Returning false lets an event travel on to its widget, returning true swallows it. The
    // window itself is watched only for its size, and its events pass through. For the buttons,
    // presses and releases with a known role are swallowed, while moves are passed on so that
    // normal hover handling continues.
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        const QEvent::Type type = pEvent->type();
        if (pWatched == FWindow) {
            if (type == QEvent::Resize)
                FWindow->FormResize();
            return false;
        }
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseMove
            && type != QEvent::MouseButtonDblClick)
            return false;
        auto* mouse = static_cast<QMouseEvent*>(pEvent);
        auto* button = qobject_cast<QToolButton*>(pWatched);
        const QString role = pWatched->property("ObjectBarRole").toString();
        const QPoint at = mouse->position().toPoint();
        if (type == QEvent::MouseMove) {
            if (role == QLatin1String("panel"))
                FWindow->FSectionPanelButtonMove(pWatched->property("ObjectBarSection").toInt(), button);
            else
                FWindow->btnModeObjectMouseMove(qobject_cast<QWidget*>(pWatched));
            return false;
        }
        // The sidebar panel is watched too, but it is no tool button, so only its mouse moves have
        // an effect.
        if (!button)
            return false;
        // A double click counts as a press, because Qt delivers it in place of the second press;
        // otherwise the second of two quick clicks would arm nothing.
        const bool press = type != QEvent::MouseButtonRelease;
        if (role == QLatin1String("edit")) {
            if (!press)
                FWindow->btnModeEditMouseUp(button);
        } else if (role == QLatin1String("connector")) {
            if (!press)
                FWindow->btnModeConnectorMouseUp(button);
        } else if (role == QLatin1String("section")) {
            if (press)
                FWindow->FSidebarSectionMouseDown(pWatched->property("ObjectBarSection").toInt());
            else
                FWindow->btnModeObjectMouseUp(button, mouse->button(), mouse->modifiers(), at,
                                              mouse->globalPosition().toPoint());
        } else if (role == QLatin1String("panel")) {
            if (press)
                FWindow->FSectionPanelButtonDown(pWatched->property("ObjectBarSection").toInt(), button);
            else
                FWindow->btnTask01MouseUp(button, mouse->button(), mouse->modifiers(), at,
                                          mouse->globalPosition().toPoint());
        } else if (role == QLatin1String("object")) {
            if (press)
                FWindow->btnModeObjectMouseDown(button, mouse->button());
            else
                FWindow->btnModeObjectMouseUp(button, mouse->button(), mouse->modifiers(), at,
                                              mouse->globalPosition().toPoint());
        } else {
            return false;
        }
        // The handlers set the pressed state themselves; the button's own toggling would undo it.
        return true;
    }

private:
    TfrmMDI* FWindow;
};

// Releases a button of the exclusive group (which by itself refuses to be raised).
void objectBarRelease(QAbstractButton* pButton)
{
    if (!pButton)
        return;
    // An auto-exclusive button ignores an attempt to uncheck it, so the property is switched off
    // for the change and then given back its former value.
    const bool exclusive = pButton->autoExclusive();
    pButton->setAutoExclusive(false);
    pButton->setChecked(false);
    pButton->setAutoExclusive(exclusive);
}

// Returns the button's DrawType property, which the callers use as the occurrence type of the new
// object. A null button or a missing property gives 0.
int objectBarFontSize(const QAbstractButton* pButton)
{
    return pButton ? pButton->property("DrawType").toInt() : 0;
}

int objectBarTag(const QAbstractButton* pButton)
{
    return pButton ? pButton->property("Tag").toInt() : 0;
}

}  // namespace

// Gives each watched widget a role and a section number, which the event filter reads back to
// choose a handler. The filter object is a child of the window and is destroyed with it. Mouse
// tracking is needed so that moves also arrive while no button is held.
void TfrmMDI::FObjectBarConnect()
{
    auto* input = new kObjectBarInput(this);
    const auto watch = [input](QObject* pObject, const char* pRole, int pSection) {
        if (!pObject)
            return;
        pObject->setProperty("ObjectBarRole", QLatin1String(pRole));
        pObject->setProperty("ObjectBarSection", pSection);
        pObject->installEventFilter(input);
    };
    installEventFilter(input);
    watch(pnlObjects, "bar", -1);
    pnlObjects->setMouseTracking(true);
    kClassProcessExplorer& explorer = ExplorerServices.ProcessExplorer;
    for (int p = 1; p <= explorer.ButtonCount; ++p) {
        QAbstractButton* button = explorer.Buttons[size_t(p - 1)];
        // Positions count from 1: the first button is the edit mode, the second the connector, the
        // third and fourth open sections 0 and 1, and from the fifth on they are plain object
        // buttons with section -1.
        const char* role = p == 1 ? "edit" : p == 2 ? "connector" : p <= 4 ? "section" : "object";
        watch(button, role, p == 3 ? 0 : p == 4 ? 1 : -1);
        // The press arms the creation; the old click wiring would arm it twice.
        disconnect(button, &QAbstractButton::clicked, this, nullptr);
    }
    for (int s = 0; s < kObjectBarSections; ++s) {
        watch(SidebarButtons.value(QLatin1String(kObjectBarSectionButtons[s])), "section", s);
        for (QAbstractButton* button : explorer.FlyoutButtons[size_t(s)])
            watch(button, "panel", s);
    }
    for (QAbstractButton* button : SidebarButtons)
        button->setMouseTracking(true);
    // The callbacks look the menu actions up at each call, so they follow the current check state.
    // They capture the window, which must outlive their use.
    Services.OnSuggestCxn = [this] {
        const QAction* suggest = cAction(QStringLiteral("actOptionsSuggestCxn"));
        return suggest && suggest->isChecked();
    };
    Services.OnSnapConnect = [this] {
        const QAction* snap = cAction(QStringLiteral("actOptionsSnapConnect"));
        return snap && snap->isChecked();
    };
    Services.OnLanesArrange = [this] {
        // The horizontal action is tried first and the first enabled one is triggered, so at most
        // one arrangement runs. False means that neither was available.
        for (const char* name : {"actFormatHorzLanes", "actFormatVertLanes"})
            if (QAction* lanes = cAction(QLatin1String(name)); lanes && lanes->isEnabled()) {
                lanes->trigger();
                return true;
            }
        return false;
    };
}

QToolButton* TfrmMDI::FSectionButton(int pSection) const
{
    if (pSection < 0 || pSection >= kObjectBarSections)
        return nullptr;
    return SidebarButtons.value(QLatin1String(kObjectBarSectionButtons[pSection]));
}

void TfrmMDI::FSectionPanelsHide()
{
    for (QFrame* panel : SidebarFlyouts)
        if (panel && panel->isVisible())
            panel->setVisible(false);
}

// Keeps the shared mode and the mode of the open model window in step, so set the mode here and
// not in one of the two places. In this file 0 is plain editing, 3 placing an object and 6 drawing
// a connector. Entering any mode but 0 also clears the selection.
void TfrmMDI::FObjectBarSetMode(int pMode)
{
    Services.EditMode = pMode;
    if (auto* model = FModelWindow()) {
        model->FSetEditMode(pMode);
        if (pMode != 0)
            model->FDeselectAll();
    }
}

// Brings the bar back to plain editing. Pressing the edit button releases the others of its
// exclusive group. The pending text "0" means that no existing object has been picked, so the next
// placement creates a new one.
void TfrmMDI::FObjectBarModeReset()
{
    FSectionPanelsHide();
    if (QToolButton* edit = SidebarButtons.value(QStringLiteral("btnModeEdit")))
        edit->setChecked(true);
    FObjectBarSetMode(0);
    Services.NewObjectType = 0;
    Services.NewObjectOccType = 0;
    Services.PendingObjectText = QStringLiteral("0");
    if (auto* model = FModelWindow())
        model->setCursor(Qt::ArrowCursor);
}

// Remembers the last used type of three families for the FDefault methods at the end. The first
// family stores the occurrence type, the other two the object type: type 5 with occurrence type 7
// stores 7, while type 16 stores 16 and type 191 stores 191. Types outside the ranges change
// nothing.
void TfrmMDI::FObjectBarRememberType(int pType, int pOccType)
{
    if (pType == 5 || pType == 7 || pType == 10 || (pType >= 231 && pType <= 233))
        Services.LastVacProcessType = pOccType;
    else if (pType == 11 || pType == 16 || pType == 17 || (pType >= 234 && pType <= 236))
        Services.LastEpcFunctionType = pType;
    else if ((pType >= 130 && pType <= 135) || (pType >= 190 && pType <= 197))
        Services.LastBpmnTaskType = pType;
}

// The type and occurrence type are stored for every mouse button, because a right-button release
// uses them to open the pick dialog. Only the left button goes on to arm the placement, and only
// when a model is open whose methodology allows the type.
void TfrmMDI::btnModeObjectMouseDown(QToolButton* pSender, Qt::MouseButton pButton)
{
    if (!pSender)
        return;
    Services.PendingObjectText = QStringLiteral("0");
    Services.NewObjectType = objectBarTag(pSender);
    Services.NewObjectOccType = objectBarFontSize(pSender);
    if (pButton != Qt::LeftButton)
        return;
    TfrmModel* model = FModelWindow();
    if (!model) {
        objectBarRelease(pSender);
        Services.EditMode = 0;
        return;
    }
    pSender->setChecked(true);
    // Tells the release handler how the press ended. It is set back to false when the type is not
    // allowed, and the release then explains the refusal instead of returning silently.
    ObjectButtonAccepted = true;
    model->setCursor(pSender->cursor());
    model->FDeselectAll();

    const int type = Services.NewObjectType;
    FObjectBarRememberType(type, Services.NewObjectOccType);

    FSectionPanelsHide();
    if (Services.Methodology.cModObjCanCreateDef(model->ModelType, type)) {
        FObjectBarSetMode(3);
        model->GhostScrollArmed = false;
        // The position -9000, -9000 is used before any pointer position is known; mouse moves over
        // the bar and the release then pass a real one to FSetGhostPoint.
        model->FNewObjectPrepare(Services.NewObjectOccType, -9000, -9000);
        FShowStatusNoLog(Services.Texts.TextCreateObject + QStringLiteral(": ") + pSender->toolTip());
    } else {
        FObjectBarSetMode(0);
        ObjectButtonAccepted = false;
    }
    model->cInvalidate();
    FUpdateActions();
}

// Covers both a click and a drag into the model. The release point is turned into client
// coordinates: global 900, 400 with the client origin at 300, 100 gives 600, 300. Inside the
// client area the object is placed at once through FormMouseDown; outside it, as on the bar
// itself, mode 3 simply stays on. In mode 0 a refused press gets its message here. The right
// button starts the pick dialog instead.
void TfrmMDI::btnModeObjectMouseUp(QToolButton* pSender, Qt::MouseButton pButton, Qt::KeyboardModifiers pShift,
                                   const QPoint& pAt, const QPoint& pGlobal)
{
    Q_UNUSED(pAt);
    if (!pSender)
        return;
    if (pButton == Qt::LeftButton) {
        TfrmModel* model = FModelWindow();
        if (Services.EditMode == 0) {
            if (ObjectButtonAccepted)
                return;
            QString text = Services.Texts.TextObjectNotAllowed;
            if (Services.Methodology.cObjDataNameUniqueness(Services.NewObjectType))
                text += Services.Texts.TextObjectPickHint;
            kfgMessageInfo(text);
            FObjectBarSetMode(0);
            FObjectBarModeReset();
        } else if (Services.EditMode == 3 && model) {
            const QPoint client = pGlobal - model->cClientOrigin();
            if (client.x() >= 0 && client.x() < model->ClientWidth() && client.y() >= 0
                && client.y() < model->ClientHeight()) {
                model->FSetGhostPoint(client.x(), client.y());
                model->FormMouseDown(Qt::LeftButton, pShift, client.x(), client.y());
            }
        }
    } else if (pButton == Qt::RightButton) {
        FObjectBarSetMode(0);
        FObjectPickPrepare(pSender, Services.NewObjectType);
    }
}

void TfrmMDI::btnModeObjectMouseMove(QWidget* pSender)
{
    TfrmModel* model = FModelWindow();
    if (!model || Services.EditMode != 3)
        return;
    const QPoint point = model->FMousePos();
    model->FSetGhostPoint(point.x(), point.y());
    FSidebarHoverReset(pSender);
}

// Sends a mouse-leave to every button but the sender, so no highlight stays behind while an object
// is dragged across the bar. The first loop starts at section 2 because the buttons of sections 0
// and 1 are positions 3 and 4 of the second. When the panel itself is the sender, all of them are
// reset.
void TfrmMDI::FSidebarHoverReset(QWidget* pSender)
{
    for (int s = 2; s < kObjectBarSections; ++s)
        if (QToolButton* section = FSectionButton(s); section && section != pSender)
            kfgControlPerform(section, kMessageMouseLeave, 0, 0);
    const kClassProcessExplorer& explorer = ExplorerServices.ProcessExplorer;
    for (int p = 1; p <= explorer.ButtonCount; ++p)
        if (QAbstractButton* button = explorer.Buttons[size_t(p - 1)]; button && button != pSender)
            kfgControlPerform(button, kMessageMouseLeave, 0, 0);
}

// Arms the placement of an existing object, or of a new one. Cancelling the dialog resets the bar
// and returns false. If the dialog has nothing to offer, or returns a blank id, a new object is
// meant, and the methodology must allow the model to create it. A picked id skips that check. True
// means that mode 3 is on and the next placement uses PendingObjectText.
bool TfrmMDI::FObjectPickPrepare(QToolButton* pButton, int pObjectType)
{
    TfrmModel* model = FModelWindow();
    if (!frmObjPopup)
        frmObjPopup = new TfrmObjPopup(&Services.qryAux2, this);
    QString pickedName;
    if (frmObjPopup->cPrepare(pButton, pObjectType, ExplorerServices.ProcessExplorer.ProjectID)) {
        frmObjPopup->cApplySkin(AppSkin.cDialogSkin());
        frmObjPopup->exec();
        if (frmObjPopup->ResultCode == TfrmObjPopup::ResultNone) {
            Services.PendingObjectText = QStringLiteral("0");
            FObjectBarSetMode(0);
            FObjectBarModeReset();
            return false;
        }
        Services.PendingObjectText = frmObjPopup->ChosenObjectID;
        pickedName = frmObjPopup->ChosenName;
    } else {
        Services.PendingObjectText = QStringLiteral("0");
    }
    const bool blank = kfgIsBlankID(Services.PendingObjectText);
    // Without a model window nothing can be placed, whatever was chosen.
    if (!model || (blank && !Services.Methodology.cModObjCanCreateDef(model->ModelType, pObjectType))) {
        if (model)
            kfgMessageInfo(Services.Texts.TextNoObjectOfType);
        FObjectBarSetMode(0);
        FObjectBarModeReset();
        return false;
    }
    FObjectBarSetMode(3);
    model->GhostScrollArmed = false;
    model->FNewObjectPrepare(Services.NewObjectOccType, -9000, -9000);
    if (blank)
        FShowStatusNoLog(Services.Texts.TextCreateObject + QStringLiteral(": ")
                         + Services.Methodology.cObjDataDefaultName(pObjectType, false));
    else
        FShowStatusNoLog(QStringLiteral(" Crear ocurrencia de objeto: ") + pickedName);
    return true;
}

// The stored object type and the pending id are cleared so that nothing from an earlier placement
// is still waiting when mode 6 begins.
void TfrmMDI::btnModeConnectorMouseUp(QToolButton* pSender)
{
    FSectionPanelsHide();
    if (pSender) {
        if (TfrmModel* model = FModelWindow())
            model->setCursor(pSender->cursor());
        pSender->setChecked(true);
    }
    Services.PendingObjectText = QStringLiteral("0");
    Services.NewObjectType = 0;
    Services.NewObjectOccType = 0;
    FObjectBarSetMode(6);
    FShowStatusNoLog(QString::fromUtf8(" Crear relación"));
    FUpdateActions();
}

void TfrmMDI::btnModeEditMouseUp(QToolButton*)
{
    FObjectBarModeReset();
}

// Choosing a type in a panel does two things: it makes that type the section's current one, so the
// section button shows it from now on, and it arms the placement if the model's methodology allows
// the type. The panel closes in either case.
void TfrmMDI::FSectionPanelButtonDown(int pSection, QToolButton* pSender)
{
    TfrmModel* model = FModelWindow();
    if (!model || !pSender || pSection < 0 || pSection >= kObjectBarSections)
        return;
    pSender->setChecked(true);
    QFrame* panel = SidebarFlyouts[size_t(pSection)];
    // Both positions are in window coordinates. A panel lying to the right of the bar's left edge
    // is hidden at once; one opened to the left of the bar stays until the end of the method.
    const int barLeft = pnlObjects->mapTo(this, QPoint(0, 0)).x();
    if (panel && panel->x() > barLeft)
        panel->setVisible(false);
    Services.PendingObjectText = QStringLiteral("0");
    Services.NewObjectType = objectBarTag(pSender);
    Services.NewObjectOccType = objectBarFontSize(pSender);
    if (pSection == kClassProcessExplorer::FlyoutTasks)
        Services.LastBpmnTaskType = Services.NewObjectType;

    kClassProcessExplorer& explorer = ExplorerServices.ProcessExplorer;
    QAbstractButton* section = explorer.SectionButtons[size_t(pSection)];
    explorer.FSetSectionType(explorer.SectionTypes[size_t(pSection)], section, objectBarTag(pSender));
    // Takes the text of the chosen button but keeps the section's own shortcut: the suffix is cut
    // from the old hint before the new one overwrites it.
    if (section)
        section->setToolTip(pSender->toolTip() + kfgHintShortcutSuffix(section->toolTip()));

    if (Services.Methodology.cModObjCanCreateDef(model->ModelType, Services.NewObjectType)) {
        FObjectBarSetMode(3);
        model->GhostScrollArmed = false;
        model->FNewObjectPrepare(Services.NewObjectOccType, -9000, -9000);
        FShowStatusNoLog(Services.Texts.TextCreateObject + QStringLiteral(": ") + pSender->toolTip());
    }
    if (panel)
        panel->setVisible(false);
    model->cInvalidate();
    FUpdateActions();
}

void TfrmMDI::btnObjShape01MouseDown(QToolButton* pSender) { FSectionPanelButtonDown(0, pSender); }
void TfrmMDI::btnObjTitle01MouseDown(QToolButton* pSender) { FSectionPanelButtonDown(1, pSender); }
void TfrmMDI::btnTask01MouseDown(QToolButton* pSender) { FSectionPanelButtonDown(2, pSender); }
void TfrmMDI::btnGateway01MouseDown(QToolButton* pSender) { FSectionPanelButtonDown(3, pSender); }
void TfrmMDI::btnEventStart01MouseDown(QToolButton* pSender) { FSectionPanelButtonDown(4, pSender); }
void TfrmMDI::btnEventInter01MouseDown(QToolButton* pSender) { FSectionPanelButtonDown(5, pSender); }
void TfrmMDI::btnEventEnd01MouseDown(QToolButton* pSender) { FSectionPanelButtonDown(6, pSender); }

void TfrmMDI::FSectionPanelButtonMove(int pSection, QToolButton* pSender)
{
    TfrmModel* model = FModelWindow();
    if (!model || Services.EditMode != 3 || pSection < 0 || pSection >= kObjectBarSections)
        return;
    const QPoint point = model->FMousePos();
    model->FSetGhostPoint(point.x(), point.y());
    for (QAbstractButton* button : ExplorerServices.ProcessExplorer.FlyoutButtons[size_t(pSection)])
        if (button != pSender)
            kfgControlPerform(button, kMessageMouseLeave, 0, 0);
}

void TfrmMDI::btnTask01MouseUp(QToolButton* pSender, Qt::MouseButton pButton, Qt::KeyboardModifiers pShift,
                               const QPoint& pAt, const QPoint& pGlobal)
{
    if (!pSender)
        return;
    // A pressed button of the exclusive group cannot be raised: it stays pressed either way.
    pSender->setChecked(true);
    TfrmModel* model = FModelWindow();
    // pAt is relative to the pressed button, so an x beyond the bar's width means the mouse was
    // dragged off it. With a bar 60 wide, a release at x 200 places the object in the model, one
    // at x 20 was only a click and leaves the mode as the press set it.
    if (pAt.x() > pnlObjects->width() && model) {
        const QPoint client = pGlobal - model->cClientOrigin();
        model->FormMouseDown(Qt::LeftButton, pShift, client.x(), client.y());
    }
    Q_UNUSED(pButton);
}

// ---- sections ------------------------------------------------------------------------------

void TfrmMDI::FSidebarSectionGlyphs(bool pLayout)
{
    kfgGuarded("TfrmMDI::FSidebarSectionGlyphs", [&] {
        for (int s = kClassProcessExplorer::FlyoutTasks; s < kObjectBarSections; ++s)
            for (QAbstractButton* button : ExplorerServices.ProcessExplorer.FlyoutButtons[size_t(s)]) {
                // The form's type of the button, kept apart from the Tag the symbol sets.
                if (!button->property("SectionType").isValid())
                    button->setProperty("SectionType", button->property("Tag"));
                const int type = button->property("SectionType").toInt();
                kfgSidebarButtonSymbol(button, type, type);
                // Uses the same rules number, 150, as FDefaultBpmnTaskType, so a type disabled
                // here is not offered there as a first choice either.
                button->setEnabled(Services.Methodology.cModObjOnToolbar(150, type));
            }
        if (pLayout)
            FSidebarSectionsLayout();
    });
}

void TfrmMDI::FSidebarSectionsLayout()
{
    for (int s = kClassProcessExplorer::FlyoutTasks; s < kObjectBarSections; ++s) {
        QFrame* panel = SidebarFlyouts[size_t(s)];
        const auto& list = ExplorerServices.ProcessExplorer.FlyoutButtons[size_t(s)];
        if (!panel || list.empty())
            continue;
        QWidget* inner = list.front()->parentWidget();
        // These panels are arranged by code from now on: the form's grids step aside.
        for (QWidget* holder : {static_cast<QWidget*>(panel), inner})
            if (QLayout* layout = holder->layout()) {
                // Deleting the layout leaves its widgets alive but stops it from overwriting the
                // positions set below. The size limits are lifted as well, as they could otherwise
                // keep the panel from taking its new size.
                delete layout;
                holder->setMinimumSize(0, 0);
                holder->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            }
        if (QLabel* title = panel->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
            title->setGeometry(2, 2, std::max(0, panel->width() - 4), 23);
        inner->move(10, 26);
        for (QAbstractButton* button : list) {
            button->setMinimumSize(0, 0);
            button->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            button->resize(47, 32);
        }
        list.front()->move(5, 5);
        FArrangeButtons(panel, inner, true, 3, int(list.size()), list.data());
        // Set a second time because the panel's width may have changed in FArrangeButtons; a width
        // of 170 gives a title 166 wide.
        if (QLabel* title = panel->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
            title->setGeometry(2, 2, std::max(0, panel->width() - 4), 23);
    }
}

// Acts as a full click on the section button, which arms the section's current type, and then
// shows the panel for choosing another. The panel must be shown last, because the replayed press
// hides all section panels.
void TfrmMDI::FSidebarSectionOpen(QToolButton* pSectionButton, QFrame* pSectionPanel)
{
    if (!pSectionButton || !pSectionPanel)
        return;
    FSectionPanelsHide();
    FSidebarSyncButton(pSectionButton);
    btnModeObjectMouseDown(pSectionButton, Qt::LeftButton);
    btnModeObjectMouseUp(pSectionButton, Qt::LeftButton, Qt::NoModifier, QPoint(), QCursor::pos());
    // A refused press ends in FObjectBarModeReset, which presses the edit button; this second call
    // presses the section button again.
    FSidebarSyncButton(pSectionButton);

    const QPoint bar = pnlObjects->mapTo(this, QPoint(0, 0));
    const int x = bar.x() - pSectionPanel->width();
    // The panel goes to the left of the bar if it fits there, otherwise to the right of the
    // button. With the bar at 1500 and a panel 200 wide it opens at 1300. With the bar at 0 the
    // result would be -200, so a button at 2 with width 40 puts it at 42.
    const int left = x > 0 ? x : bar.x() + pSectionButton->x() + pSectionButton->width();
    pSectionPanel->move(left, bar.y() + pSectionButton->y() - 30);
    pSectionPanel->raise();
    pSectionPanel->setVisible(true);
    if (TfrmModel* model = FModelWindow())
        model->GhostScrollArmed = false;
}

void TfrmMDI::FSidebarSectionMouseDown(int pSection)
{
    QToolButton* section = FSectionButton(pSection);
    if (!section)
        return;
    section->setChecked(true);
    FSidebarSectionOpen(section, SidebarFlyouts[size_t(pSection)]);
}

void TfrmMDI::btnSidebarShapesMouseDown() { FSidebarSectionMouseDown(0); }
void TfrmMDI::btnSidebarTitlesMouseDown() { FSidebarSectionMouseDown(1); }
void TfrmMDI::btnSidebarTasksMouseDown() { FSidebarSectionMouseDown(2); }
void TfrmMDI::btnSidebarGatewaysMouseDown() { FSidebarSectionMouseDown(3); }
void TfrmMDI::btnSidebarEventsStartMouseDown() { FSidebarSectionMouseDown(4); }
void TfrmMDI::btnSidebarEventsInterMouseDown() { FSidebarSectionMouseDown(5); }
void TfrmMDI::btnSidebarEventsEndMouseDown() { FSidebarSectionMouseDown(6); }

// Finds the visible section button at the same position as pButton, presses it and copies its Tag
// into both Tag and DrawType of pButton. After that a press takes the same number as type and
// occurrence type: a Tag of 130 gives 130 for both. Positions are relative to the parent, so both
// must share one. Returns false when nothing matches.
bool TfrmMDI::FSidebarSyncButton(QAbstractButton* pButton)
{
    if (!pButton)
        return false;
    for (int s = 0; s < kObjectBarSections; ++s) {
        QToolButton* section = FSectionButton(s);
        if (!section || section->isHidden() || section->pos() != pButton->pos())
            continue;
        section->setChecked(true);
        const int tag = objectBarTag(section);
        pButton->setProperty("Tag", tag);
        pButton->setProperty("DrawType", tag);
        return true;
    }
    return false;
}

// Replays a left click from code, with the release at the current cursor position. A null button
// is harmless, as each of the called methods returns on it.
void TfrmMDI::FObjectBarReplayClick(QToolButton* pButton)
{
    FSidebarSyncButton(pButton);
    btnModeObjectMouseDown(pButton, Qt::LeftButton);
    btnModeObjectMouseUp(pButton, Qt::LeftButton, Qt::NoModifier, QPoint(), QCursor::pos());
    FSidebarSyncButton(pButton);
}

// Hides the object bar for model types that do not use it but does not show it again. Without an
// open model there is no work area to fit and nothing happens.
void TfrmMDI::FormResize()
{
    TfrmModel* model = FModelWindow();
    if (!model)
        return;
    // The panels themselves follow the window through its layouts.
    if (!ExplorerServices.ProcessExplorer.cShowObjectsSidebar(model->ModelType))
        pnlObjects->setVisible(false);
    TfrmModel::FResizeWorkArea(model);
}

// ---- default types -------------------------------------------------------------------------

int TfrmMDI::FDefaultBpmnTaskType() const
{
    // The last used type wins. Otherwise the order of the list decides: if the rules allow only
    // 130 and 192, the result is 192, because the 190s come first. With none allowed it is 190.
    if (Services.LastBpmnTaskType != 0)
        return Services.LastBpmnTaskType;
    for (int type : {190, 191, 192, 193, 194, 195, 196, 197, 130, 131, 132, 133, 134, 135})
        if (Services.Methodology.cModObjOnToolbar(150, type))
            return type;
    return 190;
}

int TfrmMDI::FDefaultEpcFunctionType(int pModelType) const
{
    if (Services.LastEpcFunctionType != 0)
        return Services.LastEpcFunctionType;
    // Model types 20 and 233 are checked against their own rules, any other type against those of
    // 233.
    const int rules = pModelType == 20 || pModelType == 233 ? pModelType : 233;
    for (int type : {11, 16, 17, 234, 235})
        if (Services.Methodology.cModObjOnToolbar(rules, type))
            return type;
    return 11;
}

int TfrmMDI::FDefaultVacProcessType(int pModelType) const
{
    if (Services.LastVacProcessType != 0)
        return Services.LastVacProcessType;
    // Model types 10, 231 and 232 use their own rules, any other those of 231. The candidates are
    // tried in the listed order, so 10 wins over 5 where both are allowed, and 10 is also the
    // result when none is.
    const int rules = pModelType == 10 || pModelType == 231 || pModelType == 232 ? pModelType : 231;
    for (int type : {10, 5, 7, 231, 232, 233})
        if (Services.Methodology.cModObjOnToolbar(rules, type))
            return type;
    return 10;
}
