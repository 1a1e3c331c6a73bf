#pragma once

#include <QString>

#include <functional>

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
