#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

// Opening files, folders and links with the desktop. Only web links (http, https, "www."),
// mail links, folders and existing documents that are not programs are opened, and never with
// parameters: link texts come from the repository and must not start programs.

// What actually reaches the desktop; tests install recorders so that nothing is launched.
struct kShellHooks
{
    // Opens a link or a local file with its associated program (default QDesktopServices).
    std::function<bool(const QUrl&)> openUrl;
    // Starts a program with arguments, without a shell (default QProcess::startDetached).
    std::function<bool(const QString&, const QStringList&)> startProgram;
    // The program that opens PDF files: full path and file name (default: the desktop's
    // association for application/pdf).
    std::function<bool(QString&, QString&)> findPdfViewer;
};
// Replaces the hooks; empty members keep the default.
void kfgSetShellHooks(const kShellHooks& pHooks);
void kfgResetShellHooks();
const kShellHooks& kfgShellHooks();

// Shell result codes with a reason; any other code counts as success.
enum eShellCode : int
{
    eShellOutOfResources = 0,
    eShellFileNotFound = 2,
    eShellPathNotFound = 3,
    eShellAccessDenied = 5,
    eShellOutOfMemory = 8,
    eShellNoAssociation = 31,
    eShellDone = 33,
};
// The reason text of a code (" El archivo especificado no fue encontrado ", ...); empty for
// the codes that count as success.
QString kfgShellReason(int pCode);
// Hands the target to the desktop and returns the code; refuses programs and unknown schemes
// with eShellAccessDenied.
int kfgShellExecute(const QString& pTarget);
// The target as the error message shows it: up to 60 characters whole, else "..." and its end.
QString kfgShellShownTarget(const QString& pTarget);
// True for a file the desktop would run rather than show (executable, or a launcher or script
// by its extension).
bool kfgIsProgramFile(const QString& pPath);
// True for an "http://" or "https://" address with a host: the only form a site address of the
// settings may take.
bool kfgIsSiteAddress(const QString& pAddress);
// Opens the target; on failure the error box tells why and the result is false. Parameters
// are not passed on (see above); callers pass "" or "0".
bool kfgShellOpen(const QString& pTarget, const QString& pParameters);
