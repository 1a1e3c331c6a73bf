#pragma once

#include "diagram/kDiagramEnums.h"
#include "platform/Currency.h"
#include "platform/kColor.h"
#include "platform/kPen.h"
#include "repository/kfgObjectTypes.h"

#include <QString>

#include <vector>

class TfrmModel;

// What a snapshot keeps of one occurrence control.
struct UndoObjRecord
{
    QString cObjectID;
    QString cObjectOccID;  // the key by which a restore finds the control
    eObjType cObjectType = 0;
    eObjType cObjOccType = 0;
    QString cName;
    bool cDisplayName = false;
    int cNamePosition = 0;
    int cZOrder = 0;
    // Client pixels at the capture's zoom and scroll (work-area pixels in the history's
    // entries): an undo at the capture's zoom puts the object back on these pixels.
    int Left = 0;
    int Top = 0;
    // The place in model units, as a save would have written it at the capture: an undo at
    // another zoom shows the object where this place falls, and keeps this place, so that the
    // next save writes it again whatever zoom the window had in between.
    int ModelLeft = 0;
    int ModelTop = 0;
    int cMetaWidth = 0;
    int cMetaHeight = 0;
    int cMetaLane = 0;
    TColor cColor = 0;
    TColor cHeadColor = 0;
    TPenStyle cBorderLine = psSolid;
    int cBorderSize = 0;
    TColor cBorderColor = 0;
    bool cBorderShadow = false;
    bool cBorderFuzzy = false;
    QString cFontName;
    int cFontSize = 0;
    TColor cFontColor = 0;
    bool cFontBold = false;
    bool cFontItalic = false;
    bool cSelected = false;
    bool cFirstSelected = false;
};

// What a snapshot keeps of one connector control; its route is computed again from its ends.
struct UndoCxnRecord
{
    QString cConnectorID;
    QString cConnectorOccID;  // the key by which a restore finds the control
    eCxnType cConnectorType = 0;
    QString cOriginOccID;
    int cOriginDock = 0;
    QString cDestinyOccID;
    int cDestinyDock = 0;
    int cHotSpotPercent = 0;
    TPenStyle cLineStyle = psSolid;
    QString cName;
    // Kept so that a relationship put back after its definition was deleted gets its text again.
    QString cDescription;
    int cNamePosition = 0;
    Currency cValueFTE;
    Currency cValueQuantity;
    Currency cValueProbability;
    bool cSelected = false;
};

// One whole-model snapshot of the model window: every occurrence and connector control with the
// window's model, zoom and scroll positions. It writes nothing itself; putting it back into the
// window deletes, inserts and updates the occurrence and connector rows that differ.
class kClassUndo
{
public:
    QString ModelID = QStringLiteral("0");
    int ObjCount = 0;
    int CxnCount = 0;
    // Label of the capture; kept with the snapshot, read by nobody.
    QString Description = QStringLiteral("Undo");
    // Percent, as the window had it: a snapshot of 87.5 % puts its objects back at 87.5 %.
    double Zoom = 100;
    int ScrollX = 0;
    int ScrollY = 0;
    // The first ObjCount / CxnCount records are filled.
    std::vector<UndoObjRecord> Objects;
    std::vector<UndoCxnRecord> Cxns;
    // The last capture ran to its end. A snapshot that broke off lacks controls the window has,
    // and putting it back would delete them: it is never restored.
    bool Complete = false;
    // The last restore met a repository failure; the window and the repository were put back
    // as they were before it.
    bool RestoreFailed = false;

    // Records the window. True when at least one record was taken and the capture completed.
    bool cCapture(TfrmModel* pWindow, const QString& pDescription);
    // Reconciles the window with the snapshot, in one transaction on the repository. False, with
    // nothing changed, for a window of another model, for a snapshot that is not complete and
    // when a repository change fails (RestoreFailed).
    bool cRestore(TfrmModel* pWindow);
    // Gives the window back the snapshot's state after a command whose repository work was
    // rolled back: the controls added since the capture are freed, the others take their
    // recorded place, size, look, texts and selection, the zoom and scroll come back. Writes
    // nothing, since the repository already holds that state. False, with the window untouched,
    // for a window of another model, a snapshot that is not complete, or a recorded control the
    // window no longer holds (it could only come back by writing).
    bool cPutBack(TfrmModel* pWindow) const;

private:
    bool FReconcile(TfrmModel* pWindow);
};
