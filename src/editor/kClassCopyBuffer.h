#pragma once

#include "diagram/kClassCxnData.h"
#include "editor/kClassModelData.h"
#include "editor/kClassObjData.h"

#include <QString>

#include <vector>

class TfrmModel;

// The main window's copy buffer beside the object records (kClassMainServices::ObjDataBuffer
// with ObjDataCount as the number in use): the copied relationships and a header that
// describes the source model and its window, so that a copy can be pasted into another model
// later in the run.
class kClassCopyBuffer
{
public:
    static constexpr int kObjectCapacity = kClassObjData::kObjDataBufferMax;
    static constexpr int kRelationCapacity = kClassCxnData::cBufferCapacity;

    // Refills the buffer from the window's selection: the selected objects in control order (at
    // most 1,600, with the limit message once beyond), then the selected relationships whose two
    // ends are selected too (at most 800). The header describes the window even when nothing is
    // selected; pProjectID is the source model's project.
    void cFill(TfrmModel* pWindow, const QString& pProjectID, std::vector<kClassObjData>& pObjects, int& pObjCount);

    std::vector<kClassCxnData> CxnDataBuffer;
    int CopyCxnCount = 0;
    QString CopyProjectID;
    QString CopyModelID;
    int CopyModelType = 0;
    // The source window's zoom, as a whole percent (halves away from zero) and as it was.
    int CopyZoomPercent = 0;
    double CopyZoom = 0;
    int CopyScrollX = 0;
    int CopyScrollY = 0;
    // At least one object was copied.
    bool CopyHasContent = false;
    // A copied object carries an allocated model.
    bool CopyHasAllocations = false;
    // The source model and its view at copy time.
    kClassModelData ModelData;

    // The paste's bookkeeping. Offset steps: the next paste into the source model, and into the
    // last other model pasted into (PasteTargetModelID, set by a copy to a text that is no model
    // id so that the first paste anywhere else counts as a new target).
    int PasteStepSameModel = 1;
    QString PasteTargetModelID;
    int PasteStepOtherModel = 0;
    // Pairs (copied occurrence id, new occurrence id) of the objects of the running paste; its
    // relationships are joined through them. A left-out object's pair holds "0" as its new id
    // beyond PasteOccMapCount, so it is never found.
    std::vector<QString> PasteOccMapOld = std::vector<QString>(size_t(kObjectCapacity));
    std::vector<QString> PasteOccMapNew = std::vector<QString>(size_t(kObjectCapacity));
    int PasteOccMapCount = 0;
};
