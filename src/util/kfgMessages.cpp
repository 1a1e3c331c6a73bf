#include "util/kfgMessages.h"

#include "util/kMessageWindows.h"

#include "platform/AdoConnection.h"

#include <QApplication>
#include <QWidget>

#include <memory>
#include <mutex>

namespace {

std::mutex gSinkLock;
std::function<void(eLogHook, const QString&)> gSink;

void toSink(eLogHook pHook, const QString& pText)
{
    // The hooks are called from catch blocks everywhere: they must never raise themselves.
    try {
        std::lock_guard<std::mutex> guard(gSinkLock);
        if (gSink)
            gSink(pHook, pText);
    } catch (...) {
    }
}

const QString kTitledJoin = QStringLiteral("\r\n\r\n");

}  // namespace

void kfgLogError(const QString& pText)
{
    toSink(eLogHook::Error, pText);
}

void kfgLogWarning(const QString& pText)
{
    toSink(eLogHook::Warning, pText);
}

void kfgLogInfo(const QString& pText)
{
    toSink(eLogHook::Info, pText);
}

void kfgLogTrace(const QString& pText, int pLevel)
{
    toSink(eLogHook::Trace, pText);
}

void kfgLogDebug(QString pText)
{
    toSink(eLogHook::Debug, pText);
}

void kfgSetLogSink(std::function<void(eLogHook, const QString&)> pSink)
{
    std::lock_guard<std::mutex> guard(gSinkLock);
    gSink = std::move(pSink);
}

void kfgBringApplicationToFront()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    QWidget* window = QApplication::activeWindow();
    if (!window)
        return;
    window->raise();
    window->activateWindow();
}

namespace {

// A box takes the place of the command's wait window: the command has stopped waiting to ask or
// tell the user.
void boxInPlaceOfWait()
{
    AdoConnection::cEndCommandWait(true);
}

// The shared windows while they are shown. A box that comes meanwhile (from a timer, or a queued
// call that the shown box's event loop runs) gets a window of its own: shown in the open one it
// would change the text the user reads, and the answer he gives to that text would go to it.
bool gMessageShown = false;
bool gQuestionShown = false;

// Runs pShow on pShared, or on a new window of its kind while pShared is shown; false, without
// showing anything, when there is no other window to take it.
template <typename Window, typename Show>
bool inFreeWindow(Window* pShared, bool& pSharedShown, Show&& pShow)
{
    std::unique_ptr<Window> own;
    Window* window = pShared;
    if (pSharedShown) {
        own = pShared->cAnother();
        window = own.get();
        if (!window)
            return false;
    }
    struct sharedUse
    {
        bool* Shown;
        ~sharedUse()
        {
            if (Shown)
                *Shown = false;
        }
    } use{window == pShared ? &pSharedShown : nullptr};
    if (use.Shown)
        pSharedShown = true;
    const kStandingBox standing;
    kfgBringApplicationToFront();
    pShow(*window);
    return true;
}

void showOfKind(const QString& pText, int pKind)
{
    try {
        boxInPlaceOfWait();
        kfgBringApplicationToFront();
        kMessageWindow* window = kfgSystemMessageWindow();
        // Without a window of its own, the plain box is one.
        if (!window || !inFreeWindow(window, gMessageShown, [&](kMessageWindow& pWindow) {
                pWindow.FSetMessage(pText, pKind);
                pWindow.cShowModal();
            }))
            kfgShowPlainMessage(pText);
    } catch (...) {
        // A box that cannot show itself returns as if the user had closed it.
    }
}

}  // namespace

void kfgMessageInfo(const QString& pText)
{
    showOfKind(pText, eMsgInfo);
}

void kfgMessageWarning(const QString& pText)
{
    showOfKind(pText, eMsgWarning);
}

void kfgMessageError(const QString& pText)
{
    showOfKind(pText, eMsgError);
}

bool kfgMessageTitled(const QString& pTitle, const QString& pText, bool pListLayout, int pKind)
{
    try {
        boxInPlaceOfWait();
        kfgBringApplicationToFront();
        kMessageWindow* window = kfgSystemMessageWindow();
        if (!window || !inFreeWindow(window, gMessageShown, [&](kMessageWindow& pWindow) {
                pWindow.FSetTitledMessage(pTitle, pText, pListLayout, pKind);
                pWindow.cShowModal();
            }))
            kfgShowPlainMessage(pTitle + kTitledJoin + pText);
        return true;
    } catch (...) {
        return false;
    }
}

bool kfgConfirmYesNo(const QString& pText, int pOrder)
{
    try {
        boxInPlaceOfWait();
        kfgBringApplicationToFront();
        kConfirmationWindow* window = kfgSystemConfirmationWindow();
        // A question nobody can see is never answered Yes: nothing destructive runs unconfirmed.
        bool yes = false;
        if (!window || !inFreeWindow(window, gQuestionShown, [&](kConfirmationWindow& pWindow) {
                pWindow.FSetMessage(pText);
                pWindow.FSetButtonsYesNo(pOrder != 1);
                pWindow.cShowModal();
                yes = pWindow.cAnswerYes();
            }))
            return false;
        return yes;
    } catch (...) {
        return false;
    }
}

int kfgConfirmYesNoCancel(const QString& pText, int pOrder)
{
    try {
        boxInPlaceOfWait();
        kfgBringApplicationToFront();
        kConfirmationWindow* window = kfgSystemConfirmationWindow();
        int answer = 1;
        if (!window || !inFreeWindow(window, gQuestionShown, [&](kConfirmationWindow& pWindow) {
                pWindow.FSetMessage(pText);
                pWindow.FSetButtonsYesNoCancel(pOrder != 1);
                pWindow.cShowModal();
                answer = pWindow.cAnswerYes() ? 0 : pWindow.cAnswerCancel() ? 2 : 1;
            }))
            return 1;
        return answer;
    } catch (...) {
        return 1;
    }
}
