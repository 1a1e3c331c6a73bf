#include "util/kfgMessages.h"

#include "util/kMessageWindows.h"

#include "platform/AdoConnection.h"

#include <QApplication>
#include <QWidget>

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
    AdoConnection::cEndCommandWait();
}

void showOfKind(const QString& pText, int pKind)
{
    try {
        boxInPlaceOfWait();
        kfgBringApplicationToFront();
        kMessageWindow* window = kfgSystemMessageWindow();
        if (!window) {
            kfgShowPlainMessage(pText);
            return;
        }
        kfgBringApplicationToFront();
        window->FSetMessage(pText, pKind);
        window->cShowModal();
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
        if (!window) {
            kfgShowPlainMessage(pTitle + kTitledJoin + pText);
            return true;
        }
        kfgBringApplicationToFront();
        window->FSetTitledMessage(pTitle, pText, pListLayout, pKind);
        window->cShowModal();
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
        if (!window)
            return false;
        kfgBringApplicationToFront();
        window->FSetMessage(pText);
        window->FSetButtonsYesNo(pOrder != 1);
        window->cShowModal();
        return window->cAnswerYes();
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
        if (!window)
            return 1;
        kfgBringApplicationToFront();
        window->FSetMessage(pText);
        window->FSetButtonsYesNoCancel(pOrder != 1);
        window->cShowModal();
        if (window->cAnswerYes())
            return 0;
        if (window->cAnswerCancel())
            return 2;
        return 1;
    } catch (...) {
        return 1;
    }
}
