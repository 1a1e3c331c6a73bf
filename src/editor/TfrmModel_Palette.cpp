#include "editor/TfrmModel.h"

#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"

void TfrmModel::FSetEditMode(int pMode)
{
    EditMode = pMode;
}

void TfrmModel::FNewObjectPrepare(int pOccType, int pX, int pY)
{
    EditMode = 3;
    NewObjectOccType = pOccType;
    GhostPoint = QPoint(pX, pY);
}
