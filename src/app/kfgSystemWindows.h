#pragma once

// The shell's message and confirmation windows as one pair: created at start with the other
// windows, registered with the utility library's message functions, and freed at the end.

// Creates frmSystemMessage and frmSystemConfirmation (when they do not exist yet) and registers
// them through kfgRegisterSystemWindows, so messages and questions go to them from then on.
void kfgCreateSystemWindows();

// Unregisters both windows first, so no message reaches a freed window, then frees them and sets
// both pointers back to null.
void kfgFreeSystemWindows();
