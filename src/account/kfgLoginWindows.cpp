#include "account/kfgLoginWindows.h"

#include "account/FormAdoNative_Login.h"
#include "repository/kAdoNativeServices.h"

void kfgCreateAdoNativeLoginDialog()
{
    if (!frmAdoNative_Login)
        frmAdoNative_Login = new TfrmAdoNative_Login;
    kfgRegisterAdoNativeLoginDialog(frmAdoNative_Login);
}

void kfgFreeAdoNativeLoginDialog()
{
    if (kfgAdoNativeLoginDialog() == frmAdoNative_Login)
        kfgRegisterAdoNativeLoginDialog(nullptr);
    delete frmAdoNative_Login;
    frmAdoNative_Login = nullptr;
}
