#pragma once

// The shell's message, confirmation and welcome windows: created at start with the other
// windows, registered with the utility library's message functions, and freed at the end.

// Creates frmSystemMessage, frmSystemConfirmation and frmWelcome (when they do not exist yet) and
// registers the first two through kfgRegisterSystemWindows, so messages and questions go to them
// from then on.
void kfgCreateSystemWindows();

// Unregisters the windows first, so no message reaches a freed window, then frees them and sets
// the pointers back to null.
void kfgFreeSystemWindows();
