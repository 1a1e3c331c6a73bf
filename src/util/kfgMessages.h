#pragma once

#include <QString>

#include <functional>

// The system's channels to the user and to diagnostics: five diagnostic hooks, the message
// boxes of each kind and the two confirmations. The boxes use the shell's message windows
// (kMessageWindows.h) and fall back to the plain message box while those do not exist.

// Message kinds as the message window understands them; any other value is a system message.
enum eMsgKind : int
{
    eMsgInfo = 0,
    eMsgWarning = 1,
    eMsgError = 2,
};

// Diagnostic hooks. They have no visible effect and write no file; a recorder installed with
// kfgSetLogSink receives the texts (tests use it). They never raise.
void kfgLogError(const QString& pText);
void kfgLogWarning(const QString& pText);
void kfgLogInfo(const QString& pText);
void kfgLogTrace(const QString& pText, int pLevel);
void kfgLogDebug(QString pText);

// Which hook a recorded text came through.
enum class eLogHook
{
    Error,
    Warning,
    Info,
    Trace,
    Debug,
};

// Installs a receiver of every hook text; an empty function removes it. Safe on any thread.
void kfgSetLogSink(std::function<void(eLogHook, const QString&)> pSink);

// Runs pWork; on any exception logs "Unexpected error on " + pName and returns pNeutral.
template <typename T, typename F>
T kfgGuarded(const char* pName, T pNeutral, F&& pWork)
{
    try {
        return pWork();
    } catch (...) {
        kfgLogError(QStringLiteral("Unexpected error on ") + QString::fromUtf8(pName));
        return pNeutral;
    }
}

// The same for work without a result.
template <typename F>
void kfgGuarded(const char* pName, F&& pWork)
{
    try {
        pWork();
    } catch (...) {
        kfgLogError(QStringLiteral("Unexpected error on ") + QString::fromUtf8(pName));
    }
}

// Raises the application's active window, if there is one; nothing otherwise.
void kfgBringApplicationToFront();

// Message boxes of a kind. Without a message window the text goes to the plain message box.
// They return when the user closes the box and never raise. A box asked for while the window
// shows another gets a window of its own (the plain box when none can be made): the boxes and
// questions never take the place of one that stands (kfgBoxStands, kMessageWindows.h).
void kfgMessageInfo(const QString& pText);
void kfgMessageWarning(const QString& pText);
void kfgMessageError(const QString& pText);

// Box with its own heading; list layout left-aligns and indents the lines. Without a message
// window the plain box shows title + "\r\n\r\n" + text. False only after a failure inside.
bool kfgMessageTitled(const QString& pTitle, const QString& pText, bool pListLayout, int pKind);

// Yes/No question; order 1 puts No first, any other value Yes first. True for Yes.
// Without a confirmation window, or after a failure inside, the answer is No; so it is for a
// question asked while the window shows another, when no window of its own can be made.
bool kfgConfirmYesNo(const QString& pText, int pOrder);

// Yes/No/Cancel question: 0 Yes, 1 No, 2 Cancel. Without a window, or after a failure, 1 (No).
int kfgConfirmYesNoCancel(const QString& pText, int pOrder);
