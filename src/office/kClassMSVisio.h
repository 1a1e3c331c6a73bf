#pragma once

#include "platform/TRect.h"

#include <QPoint>
#include <QPointF>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class kVsdxDocument;
struct kVsdxMaster;
struct kVsdxPage;
class kVsdxShape;
struct kVsdxCell;

// What an automation Variant member holds: nothing yet, the integer 0 (after a quit), or an
// object of the drawing model.
enum class eVisioVariant
{
    Empty,
    Zero,
    Object,
};

template <typename T>
struct kVisioVariant
{
    eVisioVariant State = eVisioVariant::Empty;
    T* Object = nullptr;
    void cSet(T* pObject)
    {
        Object = pObject;
        State = pObject ? eVisioVariant::Object : eVisioVariant::Empty;
    }
    void cZero()
    {
        Object = nullptr;
        State = eVisioVariant::Zero;
    }
    bool cIsObject() const { return State == eVisioVariant::Object && Object; }
};

// A ShapeSheet cell as CellsSRC addresses it.
struct kVisioCell
{
    kVsdxShape* Shape = nullptr;   // null for a page sheet cell
    kVsdxPage* Page = nullptr;
    int Section = 0;
    int Row = 0;
    int Cell = 0;
};

// The Visio class of the Visio export and import. No Visio runs: the class keeps the operations,
// members, results and messages of Visio's automation over a drawing model of our own, written
// as and read from .vsdx files. Stencils are master sets shipped in the program's resources.
class kClassMSVisio
{
public:
    struct kMasterRecord
    {
        qint32 ObjType = 0;
        QString MasterName;
        QString MasterNameAlt;
        qint32 Color = 0;
    };

    kClassMSVisio();
    ~kClassMSVisio();
    kClassMSVisio(const kClassMSVisio&) = delete;
    kClassMSVisio& operator=(const kClassMSVisio&) = delete;

    // ---- application and drawings --------------------------------------------------------------
    bool cVisio_Start(bool pMaximize);
    bool cVisio_Quit();
    bool cVisio_SetWindowPos(int pLeft, int pTop, int pWidth, int pHeight);
    bool cVisio_Maximize();
    bool cDrawing_New(const QString& pHeader);
    bool cDrawing_Header(const QString& pText);
    bool cDrawing_Footer(const QString& pText);
    bool cDrawing_Open(const QString& pFileName);
    bool cDrawing_SaveAsClose(const QString& pFileName);
    bool cDrawing_Close();

    // ---- pages -------------------------------------------------------------------------------
    bool cPage_New(const QString& pTitle);
    bool FPage_Exists(const QString& pTitle);
    bool FPage_Add(int pWidthMM, int pHeightMM);
    bool FPage_Header(const QString& pTitle);
    TRect FRect_ToPage(const TRect& pRect);

    // ---- masters and shape placement ---------------------------------------------------------
    bool cShape_Draw(const QString& pOccID, qint32 pType, qint32 pColor, const TRect& pRect, const QString& pMasterName,
                     qint32 pSubtype);
    bool FMaster_Find(const QString& pName);
    bool FMaster_Exists(const QString& pName);
    static bool FBpmn_MasterName(qint32 pType, QString& pName);
    bool FShape_Drop(const QString& pOccID, const QString& pName, bool pContainer, const TRect& pRect);
    static QString FColor_RGBFormula(qint32 pColor);
    bool FShape_SetFillFormula(kVsdxShape* pShape, const QString& pFormula);
    bool FShape_SetLine(kVsdxShape* pShape, int pWeight, int pColor);
    bool FBpmn_SetShapeProps(qint32 pType, qint32 pSubtype);

    // ---- shape text --------------------------------------------------------------------------
    bool cShape_SetText(const QString& pText, qint32 pType, bool pClean);
    static QString FText_Clean(const QString& pText);

    // ---- geometry and fill colour read -------------------------------------------------------
    void cShape_GetRect(kVsdxShape* pShape, TRect& pRect);
    void cShape_GetBeginPoint(kVsdxShape* pShape, bool pToScreen, QPoint& pPoint);
    void cShape_GetEndPoint(kVsdxShape* pShape, bool pToScreen, QPoint& pPoint);
    void FPoint_ToScreen(const QPoint& pPoint, QPoint& pOut);
    // The point of the 1-D cells from pCellX (BeginX 0, EndX 2) in pixels, scaled before rounding.
    void FShape_GetPoint(kVsdxShape* pShape, int pCellX, bool pToScreen, QPoint& pPoint);
    qint32 cShape_GetFillColor(kVsdxShape* pShape);
    qint32 FColor_FromFormula(const QString& pFormula);
    // The quarter-turn rule on an angle in whole degrees.
    static bool FAngle_IsQuarterTurn(int pDegrees);

    // ---- stencils, master tables and connectors ----------------------------------------------
    void cStencils_Open(bool pOwnStencil);
    bool FStencil_Open(const QString& pFileName);
    bool FStencil_IsOpen(const QString& pFileName);
    void cMasterTable_Methodology();
    void cMasterTable_OwnStencil();
    void FMasterTable_AltNames();
    QString cMaster_ByObjType(qint32 pObjType);
    bool cConnector_Add(qint32 pConnectorType, const QString& pOriginOccID, const QString& pName, int pDestinyDock,
                        int pOriginDock, const QString& pDestinyOccID);
    bool FConnector_Draw(qint32 pConnectorType, kVsdxShape* pOrigin, const QString& pName, int pDestinyDock,
                         int pOriginDock, kVsdxShape* pDestiny);
    // The diagram's route between the two docks, in page inches from the begin to the end
    // point; the straight line for a dock outside 2..14 or a route that cannot be made.
    std::vector<QPointF> FConnector_Route(kVsdxShape* pOrigin, int pOriginDock, kVsdxShape* pDestiny, int pDestinyDock,
                                          const QPointF& pBegin, const QPointF& pEnd);
    kVsdxShape* FShape_FindByData1(const QString& pID);
    // Relative position of a dock on a shape (y up); (0, 0) for codes outside 2..14.
    static void FDock_Position(int pDock, double& pX, double& pY);
    // The object type whose symbol outlines the master of that name; 0 for none.
    static qint32 FStencil_SymbolType(const QString& pMasterName);
    // Gives the stencil's masters the outlines of their object types' symbols.
    static void FStencil_SymbolOutlines(kVsdxDocument& pStencil);

    // ---- page reading ------------------------------------------------------------------------
    bool cVisio_Attach();
    bool cDrawing_Active();
    bool cPage_Active();
    bool cPage_ReadShapes(bool pWithContainers);
    bool cPages_ListKinds(QStringList& pList);
    QString cShape_MasterKind(const kVsdxMaster* pMaster);
    bool cShape_StencilName(kVsdxShape* pShape, QString& pName);
    void FShape_ReadGroup(kVsdxShape* pShape, bool pWithContainers);
    bool FShape_Kind(kVsdxShape* pShape, QString& pKind);
    bool FConnector_FindShape(const QPoint& pPoint, QString& pID, int& pDock);
    QString FConnector_MasterName(const kVsdxMaster* pMaster);
    static bool FShape_IsNotContainer(const QString& pKind);
    static QString FMasterName_Cut(const QString& pName);
    static QString FMasterName_Upper(const QString& pName);
    // The page the import reads: chosen by the dialog (1-based; 0 leaves the choice to the file).
    int ChosenPage = 0;
    // The rows of the shape and connector tables; a page read stops filling a full table (the
    // rest of that kind is not read) and says so.
    static constexpr qint32 ShapeCapacity = 6000;
    static constexpr qint32 CxnCapacity = 5000;

    // ---- custom properties -------------------------------------------------------------------
    bool cProp_GetListIndex(kVsdxShape* pShape, int pRow, int& pIndex);
    bool cProp_GetBool(kVsdxShape* pShape, int pRow);
    bool cProp_SetListIndex(kVsdxShape* pShape, int pRow, int pCount, int pIndex);
    bool cProp_SetBool(kVsdxShape* pShape, int pRow, bool pValue);
    static bool FFormula_GetListIndex(const QString& pFormula, int& pIndex);
    static bool FFormula_SetListIndex(const QString& pFormula, int pIndex, QString& pNew, int pCount);

    // ---- BPMN types --------------------------------------------------------------------------
    void FBpmn_SetEventType(kVsdxShape* pShape, int pEventType, int pTrigger);
    bool FBpmn_SetTaskSubtype(kVsdxShape* pShape, qint32 pSubtype);
    bool FBpmn_GetTaskType(kVsdxShape* pShape, int& pIndex);
    bool FBpmn_GetGatewayType(kVsdxShape* pShape, int& pKind);
    bool FBpmn_GetXorSubtype(kVsdxShape* pShape, int& pKind);
    bool FBpmn_GetEventType(kVsdxShape* pShape, int& pEventType, int& pTrigger);
    static QString FBpmn_TaskKindName(int pIndex);
    static QString FBpmn_GatewayKindName(int pKind);
    static QString FBpmn_EventKindName(int pEventType, int pTrigger);
    static qint32 FBpmn_EventObjType(int pEventType, int pTrigger);
    // Export tables: the task-type index, the gateway row-5 index, the event type and trigger of
    // an object type; false for types outside the table.
    static bool FBpmn_TaskIndexOf(qint32 pType, int& pIndex);
    static bool FBpmn_GatewayIndexOf(qint32 pType, int& pIndex);
    static bool FBpmn_EventOf(qint32 pType, int& pEventType, int& pTrigger);

    // ---- placement geometry, swimlane lists, import rules -------------------------------------
    bool FShape_SetGeometry(kVsdxShape* pShape, const TRect& pRect);
    bool FShape_GetSwimlaneList(kVsdxShape* pShape, kVsdxShape*& pList);
    static bool FTextBetween(const QString& pText, const QString& pStart, const QString& pEnd, QString& pOut);
    bool cRules_SetDefault();
    int cRules_Count() const;
    bool cRules_Get(int pIndex, QString& pKind, qint32& pObjType, qint32& pOccType) const;

    // ---- cells as CellsSRC reaches them ------------------------------------------------------
    kVisioCell FCellsSRC(kVsdxShape* pShape, int pSection, int pRow, int pCell);
    kVisioCell FPageSheetCell(int pSection, int pRow, int pCell);
    bool FCellExists(kVsdxShape* pShape, int pSection, int pRow, int pCell);
    double FCell_ResultIU(const kVisioCell& pCell);
    QString FCell_FormulaU(const kVisioCell& pCell);
    void FCell_SetResultIU(const kVisioCell& pCell, double pValue);
    void FCell_SetFormulaU(const kVisioCell& pCell, const QString& pFormula);

    // ---- data --------------------------------------------------------------------------------
    std::vector<kMasterRecord> MasterTable;
    qint32 MasterCount = 0;
    kVisioVariant<void> vDocuments;
    kVisioVariant<void> vPages;
    kVisioVariant<void> vShapes;
    kVisioVariant<void> vColors;
    kVisioVariant<void> vFonts;
    kVisioVariant<kVsdxDocument> vMasters;
    kVisioVariant<void> vApplication;
    kVisioVariant<void> vWindow;
    kVisioVariant<kVsdxDocument> vDocument;
    kVisioVariant<kVsdxPage> vPage;
    kVisioVariant<kVsdxShape> vShape;
    kVisioVariant<kVsdxMaster> vMaster;
    int vColor = 0;
    int vFont = 0;
    kVisioCell vCell;
    kVisioVariant<kVsdxShape> vPageSheet;
    bool OwnStencilOpen = false;
    std::vector<QString> BpmnMasterName;
    std::vector<qint32> BpmnObjType;
    std::vector<qint32> BpmnOccType;
    qint32 BpmnMasterCount = 0;
    std::vector<QString> ShapeMaster;
    std::vector<QString> ShapeID;
    std::vector<QString> ShapeText;
    std::vector<QString> ShapeExtra1;
    std::vector<QString> ShapeExtra2;
    std::vector<TRect> ShapeRect;
    std::vector<qint32> ShapeColor;
    qint32 ShapeCount = 0;
    std::vector<QString> CxnMaster;
    std::vector<QString> CxnID;
    std::vector<QString> CxnText;
    std::vector<QPoint> CxnBeginPt;
    std::vector<QPoint> CxnEndPt;
    std::vector<QString> CxnFromID;
    std::vector<QString> CxnToID;
    std::vector<qint32> CxnFromDock;
    std::vector<qint32> CxnToDock;
    qint32 CxnCount = 0;

    // Window settings as the window operations left them (no window exists).
    int WindowState = 0;
    TRect WindowRect;
    double WindowZoom = 0;
    // The version text the application answers.
    static inline const QString Version = QStringLiteral("16.0");
    // The documents open in the application, drawings and stencils, in opening order.
    const std::vector<std::shared_ptr<kVsdxDocument>>& cDocuments() const { return FDocuments; }

private:
    void FRequireApplication() const;
    void FRequireDocuments() const;
    kVsdxDocument& FDocument() const;
    kVsdxPage& FPage() const;
    kVsdxShape& FShape() const;
    void FSetRows(std::vector<QString>& pColumn, int pIndex, const QString& pValue);
    const kVsdxCell* FResolve(const kVisioCell& pCell);
    kVsdxShape* FDrop(kVsdxMaster& pMaster, double pX, double pY);
    kVsdxDocument* FOwnerOf(const kVsdxShape* pShape) const;
    void FCloseDocument(kVsdxDocument* pDocument);
    void FPropRefreshValue(kVsdxShape* pShape, int pRow);
    kVsdxMaster* FMasterSearch(const QString& pName);

    bool FPageFull = false;   // the page read met a full table
    std::vector<std::shared_ptr<kVsdxDocument>> FDocuments;
    std::vector<std::shared_ptr<kVsdxDocument>> FClosed;   // kept while a Variant may hold them
    int FNewDrawings = 0;
    mutable const kVsdxShape* FOwnerShape = nullptr;
    mutable kVsdxDocument* FOwnerDocument = nullptr;
    // The occurrences whose shapes were sent behind the others (pools, lanes, ...), so that the
    // next one goes behind the shapes but in front of them.
    QSet<QString> FBehindIDs;
};
