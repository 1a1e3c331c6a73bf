/*
 * Snapshots a model window's selection for a later paste: resets the counts and flags, records the
 * window's view, then copies objects into the caller's records and relationships into its own
 * buffer. The object count, not the vector's size, tells which records are current.
 */
#include "editor/kClassCopyBuffer.h"

#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "editor/TfrmModel.h"
#include "util/kfgMessages.h"

#include <QScrollBar>

#include <cmath>

void kClassCopyBuffer::cFill(TfrmModel* pWindow, const QString& pProjectID, std::vector<kClassObjData>& pObjects,
                             int& pObjCount)
{
    pObjCount = 0;
    CopyCxnCount = 0;
    CopyHasContent = false;
    CopyHasAllocations = false;
    // Without a window the counts and flags are already cleared, while the header keeps its
    // earlier values.
    if (pWindow == nullptr)
        return;
    CopyProjectID = pProjectID;
    CopyModelID = pWindow->ModelID;
    CopyModelType = pWindow->ModelType;
    CopyZoomPercent = int(std::lround(pWindow->Zoom));
    CopyZoom = pWindow->Zoom;
    CopyScrollX = pWindow->HorzScrollBar ? pWindow->HorzScrollBar->value() : 0;
    CopyScrollY = pWindow->VertScrollBar ? pWindow->VertScrollBar->value() : 0;
    ModelData.DatabaseID = CopyProjectID;
    ModelData.ModelID = CopyModelID;
    ModelData.ModelType = CopyModelType;
    ModelData.ScrollX = CopyScrollX;
    ModelData.ScrollY = CopyScrollY;
    ModelData.Zoom = CopyZoom;
    // Grows only, so every index below the capacity is valid in the loop.
    if (int(pObjects.size()) < kObjectCapacity)
        pObjects.resize(size_t(kObjectCapacity));

    for (const comTObj* object : pWindow->cObjects()) {
        if (!object->cSelected())
            continue;
        // "0" or an id under three characters, such as an empty one, means no allocation.
        if (!CopyHasAllocations && object->cAllocModelID != u"0" && object->cAllocModelID.size() >= 3)
            CopyHasAllocations = true;
        // Tested before the write: the 1,601st selected object brings the message and ends the
        // loop.
        if (pObjCount >= kObjectCapacity) {
            kfgMessageError(QStringLiteral(" LIMITACIÓN DEL SISTEMA \r\n \r\n El numero máximo \r\n \r\n de objetos \r\n \r\n "
                                           "para cada copia \r\n \r\n es ")
                            + QString::number(kObjectCapacity));
            break;
        }
        pObjects[size_t(pObjCount)].cCapture(*object);
        ++pObjCount;
    }

    QList<const comTCxn*> connectors;
    for (const comTCxn* connector : pWindow->cConnectors())
        connectors.append(connector);
    CopyCxnCount = kClassCxnData::cCopySelection(connectors, CxnDataBuffer);
    // Relationships alone do not count as content.
    CopyHasContent = pObjCount > 0;
}
