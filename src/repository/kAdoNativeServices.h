#pragma once

#include <QString>

#include <functional>

class AdoConnection;

// What the connection class needs from other parts of the system: the settings cipher, the ini
// file, the plain message box, the information message and the connection dialog. The program
// entry wires them to the real services; tests install their own. A service left unset is
// missing: without a cipher nothing is written to or read from the ini file, so a password never
// lands there in the clear.
struct kAdoNativeServices
{
    // The settings cipher with its variant (1, 2 or 3).
    std::function<QString(const QString& pText, int pVariant)> encrypt;
    std::function<QString(const QString& pText, int pVariant)> decrypt;
    // Writes a value; true when written.
    std::function<bool(const QString& pSection, const QString& pKey, const QString& pValue)> iniWriteString;
    // True only for a present, non-empty value, which then goes to pValue.
    std::function<bool(const QString& pSection, const QString& pKey, QString& pValue)> iniReadIfSet;
    // The ini file's path, so that it can be kept readable by its owner only; empty when unknown.
    std::function<QString()> iniFilePath;
    // The platform's plain message box and the system's information message.
    std::function<void(const QString& pText)> showPlainMessage;
    std::function<void(const QString& pText)> messageInfo;
};

// The services in use; the defaults leave cipher and ini unset and send messages to the log.
kAdoNativeServices& kfgAdoNativeServices();

// The repository connection dialog as the connection class sees it.
class kAdoNativeLoginDialog
{
public:
    virtual ~kAdoNativeLoginDialog() = default;
    // Prepares the dialog for one connection and database kind; true.
    virtual bool FSetConnection(AdoConnection* pConnection, int pKind) = 0;
    // Shows the dialog modally; returns when it is closed.
    virtual int ShowModal() = 0;
    // The text of the server field (the database file for MS-Access) after the dialog closed.
    virtual QString ServerAddress() const = 0;
};

// The one connection dialog; null until the shell (or a test) registers it.
kAdoNativeLoginDialog* kfgAdoNativeLoginDialog();
void kfgRegisterAdoNativeLoginDialog(kAdoNativeLoginDialog* pDialog);

// The program folder: VIMO_HOME, else the user's data folder.
QString kfgAdoNativeProgramFolder();
