// Keyboard editing of the model window: the navigation keys move the selection (or scroll), F2
// and F3 open the editors of what lies under the pointer, Esc returns to editing, and digits and
// letters press the sidebar's buttons. The window sees its keys before its controls; the handler
// works on the platform's virtual-key codes, into which the Qt keys are translated here.

#include "editor/TfrmModel.h"

#include "core/kMainWindowPort.h"
#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "explorer/kClassProcessExplorer.h"
#include "repository/kfgObjectTypes.h"
#include "util/kfgMessages.h"

#include <QKeyEvent>
#include <QScrollBar>

#include <cmath>

namespace {

constexpr int kKeysVkControl = 17;
constexpr int kKeysVkEscape = 27;
constexpr int kKeysVkF2 = 113;
constexpr int kKeysVkF3 = 114;
// Keys that have no virtual-key code of their own.
constexpr int kKeysVkNone = 255;

// The platform's virtual-key code of the key.
int keysVirtualKey(const QKeyEvent* pEvent)
{
    const int key = pEvent->key();
    const bool keypad = pEvent->modifiers() & Qt::KeypadModifier;
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return (keypad ? 96 : 48) + (key - Qt::Key_0);
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return 65 + (key - Qt::Key_A);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 112 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return kKeysVkControl;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return kKeysVkEscape;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Meta: return 91;
    case Qt::Key_Menu: return 93;
    default: break;
    }
    if (keypad) {
        switch (key) {
        case Qt::Key_Asterisk: return 106;
        case Qt::Key_Plus: return 107;
        case Qt::Key_Minus: return 109;
        case Qt::Key_Period:
        case Qt::Key_Comma: return 110;
        case Qt::Key_Slash: return 111;
        default: break;
        }
    }
    return kKeysVkNone;
}

// The main window that holds the model window, else the program's; null without one.
kMainWindowPort* keysMainWindow(const TfrmModel* pWindow)
{
    if (kMainWindowPort* main = kfgMainWindowPortOf(pWindow))
        return main;
    return kfgMainWindowPort();
}

// Screen pixels to model units at the window's zoom, halves away from zero.
int keysModelUnits(const TfrmModel* pWindow, int pPixels)
{
    if (pWindow->Zoom <= 0)
        return pPixels;
    return int(std::lround(100.0 * pPixels / pWindow->Zoom));
}

// The model window's key preview: every key typed in the window or one of its controls reaches
// FormKeyDown first, and a key it consumes goes no further. Ctrl with a digit (the quick links)
// and Alt+F4 belong to the main window and pass untouched.
class KeysEventFilter : public QObject
{
public:
    explicit KeysEventFilter(TfrmModel* pWindow) : QObject(pWindow), mWindow(pWindow) {}

    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        if (pWatched != mWindow)
            return QObject::eventFilter(pWatched, pEvent);
        switch (pEvent->type()) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(pEvent);
            const Qt::KeyboardModifiers shift = key->modifiers();
            const bool quickLink = (shift & Qt::ControlModifier) && key->key() >= Qt::Key_1 && key->key() <= Qt::Key_9;
            const bool closeProgram = (shift & Qt::AltModifier) && key->key() == Qt::Key_F4;
            if (quickLink || closeProgram)
                return false;
            int code = keysVirtualKey(key);
            mWindow->FormKeyDown(code, shift);
            if (code == 0) {
                key->accept();
                return true;
            }
            key->ignore();
            return false;
        }
        case QEvent::KeyRelease: {
            auto* key = static_cast<QKeyEvent*>(pEvent);
            // A held key repeats its presses only.
            if (!key->isAutoRepeat())
                mWindow->FormKeyUp(keysVirtualKey(key));
            return false;
        }
        default:
            return false;
        }
    }

private:
    TfrmModel* mWindow;
};

}  // namespace

void TfrmModel::FKeysInstall()
{
    // A click into the window gives it the keyboard, so that its keys edit the model.
    if (focusPolicy() == Qt::NoFocus)
        setFocusPolicy(Qt::ClickFocus);
    // Keys typed on the drawing area come up to the window unless something takes them on the way.
    installEventFilter(new KeysEventFilter(this));
}

bool TfrmModel::FKeyStep(int& pKey, Qt::KeyboardModifiers pShift, QPoint& pDirection, QPoint& pScreenStep)
{
    int x = 0;
    int y = 0;
    switch (pKey) {
    case 37: x = -1; break;
    case 38: y = -1; break;
    case 39: x = 1; break;
    case 40: y = 1; break;
    case 36: x = -1; y = -1; break;
    case 33: x = 1; y = -1; break;
    case 35: x = -1; y = 1; break;
    case 34: x = 1; y = 1; break;
    default: return false;
    }
    pDirection = QPoint(x, y);
    const int step = (pShift & Qt::ControlModifier) ? 1 : (pShift & (Qt::ShiftModifier | Qt::AltModifier)) ? 64 : 8;
    // However small the zoom, a step moves at least one pixel.
    int screen = int(std::lround(step * Zoom / 100.0));
    if (screen == 0)
        screen = 1;
    pScreenStep = QPoint(screen * x, screen * y);
    pKey = 0;
    return true;
}

void TfrmModel::FormKeyDown(int& pKey, Qt::KeyboardModifiers pShift)
{
    try {
        // A relationship being drawn (Ctrl excepted, which draws on from the same origin) or an
        // end being moved is abandoned before the key does anything else.
        if ((EditMode == 9 && pKey != kKeysVkControl) || EditMode == 8)
            FCxnPendingLeave();
        RecentInput = true;

        if (pKey >= 33 && pKey <= 40) {
            // Without the lock the key is left to the platform.
            if (LockHeld) {
                KeyMoveActive = FSelectedObjectCount() > 0;
                try {
                    FHideFloatingPalette(this);
                } catch (...) {
                }
                FMouseRefresh();
                QPoint direction;
                QPoint screen;
                FKeyStep(pKey, pShift, direction, screen);
                const int dx = screen.x();
                const int dy = screen.y();
                FSelectionBounds();
                int mx = keysModelUnits(this, dx);
                int my = keysModelUnits(this, dy);
                if (mx == 0)
                    mx = dx;
                if (my == 0)
                    my = dy;
                if (FCanMoveSelection(QPoint(mx, my))) {
                    // Nothing selected: the key only scrolls, and a scroll is no undo step (one
                    // per repeated key would soon push the real history off the stack).
                    // The actions are brought up to date once, at the end of the key, after the
                    // move has marked the model changed: a pass over a large model each.
                    const QPoint step(mx, my);
                    const int moved = KeyMoveActive ? FMoveSelected(dx, dy, false, &step) : 0;
                    const int hpos = HorzScrollBar->value();
                    const int vpos = VertScrollBar->value();
                    if (moved <= 0) {
                        FScrollTo(Qt::Horizontal, hpos + dx);
                        FScrollTo(Qt::Vertical, vpos + dy);
                    } else {
                        Changed = true;
                        // The moved selection stays in view, with the bounds taken before the move.
                        const int left = SelectionBounds[0];
                        const int top = SelectionBounds[1];
                        const int right = SelectionBounds[2];
                        const int bottom = SelectionBounds[3];
                        const int mdx = keysModelUnits(this, dx);
                        const int mdy = keysModelUnits(this, dy);
                        if ((dx < 0 && left + mdx < keysModelUnits(this, hpos))
                            || (dx > 0
                                && right + mdx - keysModelUnits(this, hpos) > keysModelUnits(this, ClientWidth())))
                            FScrollTo(Qt::Horizontal, hpos + dx);
                        if ((dy < 0 && top + mdy < keysModelUnits(this, vpos))
                            || (dy > 0
                                && bottom + mdy - keysModelUnits(this, vpos) > keysModelUnits(this, ClientHeight())))
                            FScrollTo(Qt::Vertical, vpos + dy);
                    }
                    cInvalidate();
                }
            }
        } else if (pKey == kKeysVkF2 || pKey == kKeysVkF3) {
            // The pointer as the mouse or a navigation key last left it.
            if (comTCxn* connector = FCxnAtPoint(MouseClientPos)) {
                CurrentCxn = connector;
                connector->SetcSelected(true);
                actCxnEditPropertiesExecute();
            } else {
                comTObj* object = FObjectAtPoint(MouseClientPos, nullptr);
                if (!object)
                    object = FObjectAtPointOrContainer(MouseClientPos, nullptr);
                if (!object)
                    object = FGetSingleSelected();
                if (!object)
                    object = FObjectAtPointAny(MouseClientPos, nullptr);
                if (object) {
                    CurrentObject = object;
                    const eObjType type = object->cObjectType();
                    if (pKey == kKeysVkF3 || type == 80 || kfgIsObjShape(type))
                        actObjEditPropertiesExecute();
                    else
                        actObjEditNameExecute();
                }
            }
            pKey = 0;
        } else if (pKey == kKeysVkEscape) {
            EditMode = 0;
            if (kMainWindowPort* main = keysMainWindow(this))
                main->cSetEditMode();
            FDeselectAllRepaint(true);
            pKey = 0;
        } else {
            const int index = kClassProcessExplorer::cKeyToButtonIndex(pKey, false);
            pKey = 0;
            kMainWindowPort* main = keysMainWindow(this);
            if (!main)
                return;
            main->cObjectBarKey(index);
            return;
        }
        if (OnUpdateActions)
            OnUpdateActions();
    } catch (const std::exception& error) {
        kfgLogError(QString::fromUtf8(error.what()));
    }
}
