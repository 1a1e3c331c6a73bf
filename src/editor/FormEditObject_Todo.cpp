/*
 * Gives the property dialog handlers that take no action; the two that return a value, cPrepare
 * and FImageDBUpdate, answer false, and in the save that makes the transaction's lambda return
 * false whenever FImageChanged is set.
 */
#include "editor/FormEditObject.h"

bool TfrmEditObject::cPrepare(comTObj*, bool) { return false; }
void TfrmEditObject::FormActivate() {}
void TfrmEditObject::actImageChangeExecute() {}
void TfrmEditObject::actImageClearExecute() {}
void TfrmEditObject::actImagePreviewExecute() {}
bool TfrmEditObject::FImageDBUpdate(const QString&) { return false; }
void TfrmEditObject::actDefaultSizeExecute() {}
void TfrmEditObject::actDefaultColorExecute() {}
void TfrmEditObject::actDefaultBorderExecute() {}
void TfrmEditObject::actDefaultFontExecute() {}
void TfrmEditObject::actChangeColorObjectExecute() {}
void TfrmEditObject::actChangeColorHeadExecute() {}
void TfrmEditObject::actChangeColorBorderExecute() {}
void TfrmEditObject::actChangeColorFontExecute() {}
void TfrmEditObject::tasFormatResize() {}
void TfrmEditObject::btnLink1Click() {}
void TfrmEditObject::btnLink2Click() {}
void TfrmEditObject::btnLink3Click() {}
void TfrmEditObject::edtLink1StringExit(QLineEdit*) {}
