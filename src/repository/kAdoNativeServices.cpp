/*
 * Keeps the process-wide table of services and the one dialog pointer in function-local statics,
 * so each exists at its first use whatever the order in which other statics are initialised. The
 * table is filled with the defaults once and handed out by reference, so an entry replaced through
 * it stays replaced.
 */
#include "repository/kAdoNativeServices.h"

#include "repository/kClassEncryptation.h"
#include "util/kMessageWindows.h"
#include "util/kfgMessages.h"
#include "util/kfgSettings.h"

namespace {

kAdoNativeServices makeDefaults()
{
    kAdoNativeServices services;
    services.encrypt = [](const QString& pText, int pVariant) { return kClassEncryptation().FEncrypt(pText, pVariant); };
    services.decrypt = [](const QString& pText, int pVariant) { return kClassEncryptation().FDecrypt(pText, pVariant); };
    services.iniWriteString = kfgIniWriteString;
    services.iniReadIfSet = kfgIniReadIfSet;
    services.iniFilePath = kfgIniFileName;
    services.showPlainMessage = kfgShowPlainMessage;
    services.messageInfo = kfgMessageInfo;
    return services;
}

// Returning the pointer by reference lets one slot serve both reading and registering; the dialog
// is not owned here.
kAdoNativeLoginDialog*& dialogSlot()
{
    static kAdoNativeLoginDialog* dialog = nullptr;
    return dialog;
}

}  // namespace

kAdoNativeServices& kfgAdoNativeServices()
{
    static kAdoNativeServices services = makeDefaults();
    return services;
}

kAdoNativeLoginDialog* kfgAdoNativeLoginDialog()
{
    return dialogSlot();
}

void kfgRegisterAdoNativeLoginDialog(kAdoNativeLoginDialog* pDialog)
{
    dialogSlot() = pDialog;
}
