/*
 * Creates and frees the shell's message, confirmation and welcome windows, and keeps the message
 * functions' registration in step with the first two.
 */
#include "app/kfgSystemWindows.h"

#include "app/FormSystemConfirmation.h"
#include "app/FormSystemMessage.h"
#include "app/FormWelcome.h"
#include "util/kMessageWindows.h"

void kfgCreateSystemWindows()
{
    if (!frmSystemMessage)
        frmSystemMessage = new TfrmSystemMessage;
    if (!frmSystemConfirmation)
        frmSystemConfirmation = new TfrmSystemConfirmation;
    if (!frmWelcome)
        frmWelcome = new TfrmWelcome;
    // Also runs when the windows already existed, so a repeated call registers the same pair
    // again.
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
