// Temporary empty bodies of handlers that are being written in their own files; each one goes
// when its real definition lands.
#include "editor/TfrmModel.h"

// --- life

// --- press

// --- drag

// --- relationships

// --- keys

// --- pop-up

// --- patterns
void TfrmModel::FPatternMenusInstall() {}
void TfrmModel::FPopupInstall() {}
void TfrmModel::FSublevelMenuPrepare(comTObj*) {}
void TfrmModel::FLinkMenuBuild(comTObj*) {}
bool TfrmModel::FLinkRead(comTObj*, int) { return false; }
void TfrmModel::actObjOpenLinkExecute(int) {}
void TfrmModel::actModelOpenChildExecute() {}
void TfrmModel::actModelOpenAllocExecute() {}
bool TfrmModel::FOccurrenceMenuBuild(const QString&, const QString&) { return false; }
