// Temporary empty bodies of handlers that are being written in their own files; each one goes
// when its real definition lands.
#include "editor/TfrmModel.h"

// --- life

// --- press
void TfrmModel::FMouseInstall() {}
void TfrmModel::mObjectMouseDown(comTObj*, Qt::MouseButton, Qt::KeyboardModifiers, int, int, bool) {}
comTObj* TfrmModel::FFindResizeHandle(const QPoint&, int& pCode, bool& pHeader) { pCode = -1; pHeader = false; return nullptr; }
bool TfrmModel::FCxnMouseDown(comTObj*, Qt::MouseButton, Qt::KeyboardModifiers, int, int, bool) { return true; }
void TfrmModel::FRubberBandShow() {}
void TfrmModel::FSelectConnector(comTCxn*, bool) {}
void TfrmModel::FCxnSelectByEitherEnd() {}
void TfrmModel::FDragGhostStart() {}
bool TfrmModel::FDragGhostStep() { return false; }
bool TfrmModel::FCxnExistsByID(const QString&, const QString&) const { return false; }
bool TfrmModel::FAggressiveDrop(comTObj*, comTObj*, int) { return false; }

// --- drag
void TfrmModel::FormMouseMove(Qt::MouseButtons, Qt::KeyboardModifiers, int, int) {}
void TfrmModel::FormMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int, int) {}
void TfrmModel::mObjectMouseMove(comTObj*, Qt::MouseButtons, Qt::KeyboardModifiers, int, int) {}
void TfrmModel::mObjectMouseUp(comTObj*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {}
int TfrmModel::FMoveSelected(int, int) { return 0; }
void TfrmModel::FRubberBandUpdate() {}
bool TfrmModel::FEdgeScrollCompute(const QRect&, const QPoint&) { return false; }
void TfrmModel::FGhostFollow(int, int) {}
void TfrmModel::FCxnRefreshOf(comTObj*) {}
QRect TfrmModel::FClientToLogicalRect(const QRect& pRect) const { return pRect; }
bool TfrmModel::FSelectionGhostBounds() { return false; }
bool TfrmModel::FSelectedBounds(QRect&) const { return false; }
bool TfrmModel::FObjectsBounds(QRect&) const { return false; }
bool TfrmModel::FAutoScrollStep() { return false; }

// --- relationships
void TfrmModel::FCxnChangeStart() {}
bool TfrmModel::FCxnDrawStep() { return true; }
bool TfrmModel::FCxnCreateFinish(Qt::KeyboardModifiers) { return true; }
bool TfrmModel::FCxnChangeFinish() { return true; }
bool TfrmModel::FHotSpotDrag(comTObj*, Qt::KeyboardModifiers, int, int) { return false; }
bool TfrmModel::FHotSpotDragEnd() { return false; }
bool TfrmModel::FCxnRedock(comTCxn*, int, comTObj*, int, bool) { return false; }
bool TfrmModel::FObjOccReplace(comTObj*, comTObj*) { return false; }

// --- keys
void TfrmModel::FKeysInstall() {}
void TfrmModel::FormKeyDown(int&, Qt::KeyboardModifiers) {}
bool TfrmModel::FKeyStep(int&, Qt::KeyboardModifiers, QPoint&, QPoint&) { return false; }
void TfrmModel::actObjEditNameExecute() {}
void TfrmModel::actObjEditPropertiesExecute() {}
void TfrmModel::actCxnEditPropertiesExecute() {}

// --- pop-up
void TfrmModel::FPopupInstall() {}
void TfrmModel::FSublevelMenuPrepare(comTObj*) {}
void TfrmModel::FLinkMenuBuild(comTObj*) {}
bool TfrmModel::FLinkRead(comTObj*, int) { return false; }
void TfrmModel::actObjOpenLinkExecute(int) {}
void TfrmModel::actModelOpenChildExecute() {}
void TfrmModel::actModelOpenAllocExecute() {}
bool TfrmModel::FOccurrenceMenuBuild(const QString&, const QString&) { return false; }

// --- patterns
void TfrmModel::FPatternMenusInstall() {}
