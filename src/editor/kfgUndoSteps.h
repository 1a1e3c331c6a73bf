#pragma once

// The steps by which an undo puts one recorded control back into the model window, shared by the
// whole-model snapshot and by the history that keeps only what changed, so that both give the
// same window and rows. Records place objects by the capture's zoom and scroll.
#include "editor/kClassUndo.h"

#include <QPoint>
#include <QSet>
#include <QString>

#include <functional>
#include <vector>

class TfrmModel;
class comTCxn;
class comTObj;

// The values a restore may change on the controls it touches, so that a restore the repository
// refuses can give them back exactly.
struct UndoObjState
{
    comTObj* Object = nullptr;
    int Left = 0, Top = 0, Width = 0, Height = 0;
    int MetaWidth = 0, MetaHeight = 0, MetaLane = 0, SizeLane = 0;
    TColor Color = 0, HeadColor = 0, BorderColor = 0, FontColor = 0;
    TPenStyle BorderLine = psSolid;
    int BorderSize = 0, FontSize = 0, NamePosition = 0, ZOrder = 0;
    bool BorderShadow = false, BorderFuzzy = false, FontBold = false, FontItalic = false;
    bool DisplayName = false, Selected = false, FirstSelected = false, PositionChanged = false;
    QString FontName;
};

struct UndoCxnState
{
    comTCxn* Connector = nullptr;
    comTObj* Origin = nullptr;
    comTObj* Destiny = nullptr;
    eCxnType Type = 0;
    int OriginDock = 0, DestinyDock = 0, HotSpot = 0, NamePosition = 0;
    TPenStyle LineStyle = psSolid;
    QString Name;
    QString Description;
    Currency FTE, Quantity, Probability;
    bool Selected = false, PositionChanged = false;
};

// The marks a restore sets on every object it finds: selection and the save mark.
struct UndoObjMarks
{
    comTObj* Object = nullptr;
    bool Selected = false, FirstSelected = false, PositionChanged = false;
};

struct UndoWindowState
{
    std::vector<UndoObjState> Objects;
    std::vector<UndoCxnState> Connectors;
    std::vector<UndoObjMarks> Marks;
    bool Changed = false;
    bool ObjectButtonDown = false;
    comTObj* CurrentObject = nullptr;
    QString StatusText;
};

// The window's own marks and the states of the controls named.
UndoWindowState undoKeepWindow(TfrmModel* pWindow, const std::vector<comTObj*>& pObjects,
                               const std::vector<comTCxn*>& pConnectors);
void undoKeepObject(UndoWindowState& pState, comTObj* pObject);
void undoKeepConnector(UndoWindowState& pState, comTCxn* pConnector);
void undoKeepMarks(UndoWindowState& pState, comTObj* pObject);
// Gives the kept controls their values back; the control list itself is put back by the
// window's journal first.
void undoPutBackWindow(TfrmModel* pWindow, const UndoWindowState& pState);
// The kept objects' values alone.
void undoPutBackObjects(const UndoWindowState& pState);

// The window's view at a capture: its scroll positions and its zoom (percent).
struct UndoView
{
    int ScrollX = 0;
    int ScrollY = 0;
    double Zoom = 100;
};
UndoView undoViewOf(const TfrmModel* pWindow);

// The record of a control; with pWork an object's place is kept in work-area pixels (the view's
// scroll added), else in client pixels; its model place either way. A connector needs both ends.
void undoFillObject(UndoObjRecord& pRecord, const comTObj& pObject, const UndoView& pView, bool pWork);
void undoFillConnector(UndoCxnRecord& pRecord, const comTCxn& pConnector);
// Two texts alike. A record's text is mostly a copy sharing the control's characters: the same
// characters and length settle it without reading them.
inline bool undoSameText(const QString& pOne, const QString& pOther)
{
    if (pOne.size() != pOther.size())
        return false;
    return pOne.constData() == pOther.constData() || pOne == pOther;
}

// The record holds what the control shows now (places as undoFillObject keeps them).
bool undoObjectRecorded(const UndoObjRecord& pRecord, const comTObj& pObject, const UndoView& pView, bool pWork);
bool undoConnectorRecorded(const UndoCxnRecord& pRecord, const comTCxn& pConnector);
bool undoSameConnectorRecord(const UndoCxnRecord& pOne, const UndoCxnRecord& pOther);
bool undoSameObjectRecord(const UndoObjRecord& pOne, const UndoObjRecord& pOther);

// The occurrences a restore lacks that it deletes: one whose object the restored model keeps in
// another occurrence (pObjectsKept), or on which no sub-level model hangs, judged with the lacked
// occurrences of its object deleted before it as gone. The others stay, as a delete keeps them.
std::vector<comTObj*> undoDeletableLacked(TfrmModel* pWindow, const std::vector<comTObj*>& pLacked,
                                          const QSet<QString>& pObjectsKept);
// Runs a restore's work in one transaction with the window's journal open. When a step fails
// (UndoRestoreFailure or any other exception) the controls and rows are given back as they were,
// the window's kept values from pBefore, and the refusal is reported: false. Otherwise the
// window is marked changed and repainted: true.
bool undoRunRestore(TfrmModel* pWindow, const UndoWindowState& pBefore, const std::function<void()>& pWork);

// A failed step of a restore: the repository refused a change, or a control could not be had.
struct UndoRestoreFailure
{
};

// The connector already stands as the record puts it back: the same ends, type and docks, texts,
// values and selection. With neither end moved by the restore, its route stays as well.
bool undoCxnAsRecorded(const comTCxn& pConnector, const UndoCxnRecord& pRecord, const comTObj* pOrigin,
                       const comTObj* pDestiny);

// Where a recorded object stands in the window as it is now: pLeft / pTop are client pixels
// at the capture's zoom (pZoom, percent) and scroll (pScrollX, pScrollY). At the capture's zoom
// the object stands on those pixels; at another one where its model place falls, as a load at
// that zoom shows it. Either way it keeps the recorded model place.
struct UndoPlace
{
    QPoint Client;
    QPoint Model;
};
UndoPlace undoPlaceOf(const TfrmModel* pWindow, const UndoObjRecord& pRecord, int pLeft, int pTop, double pZoom,
                      int pScrollX, int pScrollY);
// True when putting the record back into the found object would change none of its place, size
// and format (its selection and save mark aside).
bool undoObjectStands(const TfrmModel* pWindow, const comTObj& pObject, const UndoObjRecord& pRecord, int pLeft,
                      int pTop, double pZoom, int pScrollX, int pScrollY);
// Puts the record's place, size and colour into the found object; an object whose rectangle
// changed joins pMoved.
void undoPlaceObject(TfrmModel* pWindow, comTObj* pObject, const UndoObjRecord& pRecord, int pLeft, int pTop,
                     double pZoom, int pScrollX, int pScrollY, QSet<const comTObj*>& pMoved);
// Makes the missing object again with its rows; throws UndoRestoreFailure when it cannot be had.
comTObj* undoRecreateObject(TfrmModel* pWindow, const UndoObjRecord& pRecord, int pLeft, int pTop, double pZoom,
                            int pScrollX, int pScrollY);
// The record's format and z-order on the object.
void undoPutFormat(comTObj* pObject, const UndoObjRecord& pRecord);
// The record's format, z-order and selection (kept only in a multiple selection) on the object,
// which the next save writes.
void undoFormatObject(comTObj* pObject, const UndoObjRecord& pRecord, bool pMultiSelection);
// The selection part of undoFormatObject.
void undoSelectObject(comTObj* pObject, const UndoObjRecord& pRecord, bool pMultiSelection);
// The record's type, texts, values, label place, line and selection on the connector.
void undoPutConnectorValues(comTCxn* pConnector, const UndoCxnRecord& pRecord);
// Puts the connector back between the two ends (made again when pFound is null) and writes it;
// throws UndoRestoreFailure when a row fails.
comTCxn* undoPutConnector(TfrmModel* pWindow, comTCxn* pFound, const UndoCxnRecord& pRecord, comTObj* pOrigin,
                          comTObj* pDestiny);

// Order places: numbers that follow an order and keep room between them. Gives the places the
// order they stand in, keeping every one that lies between the last one kept and the next one
// known and spreading the others over the room between their neighbours; every place anew when
// there is no room. A place of the lowest value counts as unknown. pFrom, when given, holds where
// each place stood before the order changed: places that stood apart are moved apart.
void undoOrderPlaces(std::vector<qint64>& pPlaces, const std::vector<size_t>* pFrom = nullptr);
// The place after the one given, with room between them.
qint64 undoPlaceAfter(qint64 pPlace);
