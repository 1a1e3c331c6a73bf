#pragma once

#include <QString>

#include <functional>
#include <memory>

class QObject;

// The application shell's message and confirmation windows as the utility library sees them.
// The shell registers its two windows once it has created them and unregisters them before it
// frees them; tests register recorders that answer in place of a person. The library itself
// knows no window class, so it builds and runs without any.

class kMessageWindow
{
public:
    virtual ~kMessageWindow() = default;
    // Picture of the kind (1 warning, 2 error, other information) and heading/message layout.
    virtual void FSetMessage(const QString& pText, int pKind) = 0;
    // The same with the heading given apart; list layout left-aligns and indents the lines.
    virtual void FSetTitledMessage(const QString& pTitle, const QString& pText, bool pListLayout, int pKind) = 0;
    // Shows the window modally and returns when the user closes it.
    virtual void cShowModal() = 0;
    // A new window of the same kind and colours, for a message that comes while this one is
    // shown; null when there is none (a test's recorder).
    virtual std::unique_ptr<kMessageWindow> cAnother() const { return nullptr; }
};

class kConfirmationWindow
{
public:
    virtual ~kConfirmationWindow() = default;
    virtual void FSetMessage(const QString& pText) = 0;
    // Place the buttons (yes first or no first), hide or show Cancel, clear both answer flags.
    virtual void FSetButtonsYesNo(bool pYesFirst) = 0;
    virtual void FSetButtonsYesNoCancel(bool pYesFirst) = 0;
    virtual void cShowModal() = 0;
    // The answer flags as the buttons and keys left them.
    virtual bool cAnswerYes() const = 0;
    virtual bool cAnswerCancel() const = 0;
    // A new window of the same kind and colours, for a question that comes while this one is
    // shown; null when there is none (a test's recorder).
    virtual std::unique_ptr<kConfirmationWindow> cAnother() const { return nullptr; }
};

// The registered windows; null before the shell creates them and after it frees them.
kMessageWindow* kfgSystemMessageWindow();
kConfirmationWindow* kfgSystemConfirmationWindow();
void kfgRegisterSystemWindows(kMessageWindow* pMessage, kConfirmationWindow* pConfirmation);

// The platform's plain message box, used while no message window is registered. Without a
// handler it shows a QMessageBox when a visible screen exists and writes to stderr otherwise,
// so headless runs never block. Tests install a recorder; an empty function restores the default.
void kfgSetPlainMessageHandler(std::function<void(const QString&)> pHandler);
void kfgShowPlainMessage(const QString& pText);

// A box standing: a message, a question or the plain box on the screen, or the window of a command
// that waits (core's wait window). While one stands the user is answering it, so nothing else may
// ask him anything: a timer's own question waits until the box is answered and closed. Boxes
// stand for as long as an object of this class lives (the message functions and the wait window
// make one while they show). Interface thread only.
class kStandingBox
{
public:
    kStandingBox();
    ~kStandingBox();
    kStandingBox(const kStandingBox&) = delete;
    kStandingBox& operator=(const kStandingBox&) = delete;

private:
    // A box of another thread (the plain box's text written to stderr) is nobody's to answer.
    bool mCounted = false;
};

// Whether a box stands.
bool kfgBoxStands();
// With no box standing, keeps nothing and returns false: the caller goes on at once. Otherwise
// keeps pWork and returns true; it runs from pContext's event loop (dropped when pContext is gone
// by then) once the last box has closed and the code that showed the first of them has taken its
// answer and closed the windows it went on to open (their event loops deeper than its own).
bool kfgDeferWhileBoxStands(QObject* pContext, std::function<void()> pWork);
