// Temporary empty bodies of handlers that are being written in their own files; each one goes
// when its real definition lands.
#include "editor/TfrmModel.h"

// --- life
void TfrmModel::FormCreate() {}
void TfrmModel::FormShow() {}
void TfrmModel::FormActivate() {}
void TfrmModel::FormKeyUp(int) {}
void TfrmModel::FormClose() {}

// --- press

// --- drag

// --- relationships

// --- keys

// --- pop-up

// --- patterns
void TfrmModel::FPatternMenusInstall() {}
