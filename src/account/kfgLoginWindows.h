#pragma once

// The repository connection dialog as the program entry handles it: created at start with the
// other windows, registered with the connection class, and freed at the end.

// Creates frmAdoNative_Login (when it does not exist yet) and registers it, so that the
// connection class shows it when the ini file holds no usable connection.
void kfgCreateAdoNativeLoginDialog();

// Unregisters the dialog first, so the connection class never reaches a freed window, then frees
// it and sets frmAdoNative_Login back to null.
void kfgFreeAdoNativeLoginDialog();
