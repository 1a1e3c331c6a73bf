/*
 * Creates and frees the three windows behind the frm pointers. The null tests keep a repeated
 * create call from building a second set, and resetting the pointers after deletion allows a later
 * create call to build them anew.
 */
#include "core/kfgSystemWindows.h"

#include "core/FormSystemConfirmation.h"
#include "core/FormSystemMessage.h"
#include "core/FormWelcome.h"
#include "util/kMessageWindows.h"

void kfgCreateSystemWindows()
{
    if (!frmSystemMessage)
        frmSystemMessage = new TfrmSystemMessage;
    if (!frmSystemConfirmation)
        frmSystemConfirmation = new TfrmSystemConfirmation;
    if (!frmWelcome)
        frmWelcome = new TfrmWelcome;
    kfgRegisterSystemWindows(frmSystemMessage, frmSystemConfirmation);
}

void kfgFreeSystemWindows()
{
    kfgRegisterSystemWindows(nullptr, nullptr);
    delete frmSystemMessage;
    frmSystemMessage = nullptr;
    delete frmSystemConfirmation;
    frmSystemConfirmation = nullptr;
    delete frmWelcome;
    frmWelcome = nullptr;
}
