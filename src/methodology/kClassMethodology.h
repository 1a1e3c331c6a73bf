#pragma once

#include "methodology/kObjTypeDefaults.h"
#include "platform/kColor.h"
#include "platform/kPen.h"

#include <QPoint>
#include <QString>

#include <array>
#include <vector>

class AdoField;
class AdoQuery;

// Capacities of the methodology tables. A repository table with more rows than its capacity is
// still loaded whole; the loader reports "Possible error with overflow prevention for " and the
// constant's name, so an oversized methodology is noticed without losing rows.
constexpr int METHOD_MAX_dbDimensionType = 30;
constexpr int METHOD_MAX_dbModelType = 200;
constexpr int METHOD_MAX_dbObjectType = 200;
constexpr int METHOD_MAX_dbObjectAlternative = 800;
constexpr int METHOD_MAX_dbConnectorType = 500;
constexpr int METHOD_MAX_dbModelObject = 2000;
constexpr int METHOD_MAX_dbModelConnector = 7000;

// Number of free-text and of free-value attributes an object type has labels for: 1 to 10 and
// 21 to 40 (the numbers 11 to 20 have none).
constexpr int METHOD_FREE_LABELS = 30;

// One row of each methodology table; fields bear the repository column names.
struct kMethodDimensionType
{
    qint32 DimensionType = 0;
    QString Description;
    qint32 ListPosition = 0;
};

struct kMethodModelType
{
    qint32 ModelType = 0;
    QString Description;
    bool AvailableSinceLevelOne = false;
    bool AutoHeader = false;
};

struct kMethodObjectType
{
    qint32 ObjectType = 0;
    QString Description;
    qint32 SizeX = 0;
    qint32 SizeY = 0;
    // A colour column left NULL reads 0 (black), as any other integer column.
    TColor Color = 0;
    TColor ColorLaneHead = 0;
    TColor BorderColor = 0;
    bool NameUniqueness = false;
    bool NameAutobreak = false;
    bool DrawShadow = false;
    bool Draw3D = false;
    qint32 DimensionType = 0;
    qint32 ListPosition = 0;
    QString VisioStencilName;
    QString VisioStencilAlternative;
    bool TabExecution = false;
    bool TabTimes = false;
    bool TabCosts = false;
    bool TabLinks = false;
    // FreeText01Label .. FreeText10Label, then FreeText21Label .. FreeText40Label; the same for
    // the free-value labels.
    std::array<QString, METHOD_FREE_LABELS> FreeTextLabel;
    std::array<QString, METHOD_FREE_LABELS> FreeValueLabel;
};

struct kMethodObjectAlternative
{
    qint32 ObjectType = 0;
    qint32 ObjectTypeAlternative = 0;
};

struct kMethodConnectorType
{
    qint32 ConnectorType = 0;
    QString Description;
    qint32 LineStyle = 0;
    bool ArrowOrigin = false;
    bool ArrowDestiny = false;
};

struct kMethodModelObject
{
    qint32 ModelType = 0;
    qint32 ObjectType = 0;
    qint32 ObjOccType = 0;
    std::array<qint32, 5> SubLevelType{};     // SubLevelType1 .. SubLevelType5
    std::array<bool, 5> SublevelWithOcc{};     // SublevelWithOcc1 .. SublevelWithOcc5
    bool AvailableOnToolbar = false;
    bool CanCreateObjectDef = false;
};

struct kMethodModelConnector
{
    qint32 ModelType = 0;
    qint32 ObjectTypeOrigin = 0;
    qint32 ObjectTypeDestiny = 0;
    qint32 ConnectorType = 0;
};

// The in-memory methodology: the seven methodology tables of the repository, read by the load
// operations, and every question the rest of the system asks of them by type code. Where the
// tables hold no usable value the answers come from built-in tables. It never writes to the
// repository. One object lives in the main window's services; others borrow it.
class kClassMethodology : public kObjTypeDefaults
{
public:
    kClassMethodology();
    ~kClassMethodology();
    kClassMethodology(const kClassMethodology&) = delete;
    kClassMethodology& operator=(const kClassMethodology&) = delete;

    // ---- loading -------------------------------------------------------------------------
    // Each reads one repository table through the lent query component (left open on its
    // result) and replaces the table. False after a failure: the table is then empty and the
    // failure text has gone to kfgLogError. The main window calls them in this order.
    bool cLoadDimensionTypes(AdoQuery* pQuery);
    bool cLoadModelTypes(AdoQuery* pQuery);
    bool cLoadObjectTypes(AdoQuery* pQuery);
    bool cLoadObjectTypeAlternatives(AdoQuery* pQuery);
    bool cLoadConnectorTypes(AdoQuery* pQuery);
    bool cLoadModelObjectRules(AdoQuery* pQuery);
    bool cLoadModelConnectorRules(AdoQuery* pQuery);

    // ---- built-in fallbacks (no table read) ---------------------------------------------------
    // Spanish name of a standard model type; "Diagrama no definido" for any other code.
    static QString cModDataBuiltInName(qint32 pModelType);
    // Default size of a standard object type; 160 x 96 for any other code.
    static QPoint cObjDataBuiltInSize(qint32 pObjectType);
    // Default fill colour of a standard object type; white for any other code.
    static TColor cObjDataBuiltInColor(qint32 pObjectType);
    // Spanish verb of a standard connector type; "tipo no soportado" for codes without one.
    static QString cCxnDataBuiltInName(qint32 pConnectorType);

    // ---- model-connector rules ------------------------------------------------------------------
    // Searches the first rule of (model type, origin, destiny); in model type 150 the object
    // types are compared by their base codes. A hit sets ModCxnFirst and ModCxnQuant (the length
    // of the run of rules of that pair); a miss sets ModCxnFirst to -1 and keeps ModCxnQuant.
    bool cModCxnFind(qint32 pModelType, qint32 pOriginType, qint32 pDestinyType) const;
    // Connector type of the first rule of the last hit; 0 after a miss.
    qint32 cModCxnFirstType() const;
    // Connector type of the next rule of the run; 0 after a miss or past the end of the run.
    qint32 cModCxnNextType() const;
    // True when the pair's run (searched with cModCxnFind) holds the connector type.
    bool cModCxnTypeAllowed(qint32 pModelType, qint32 pOriginType, qint32 pDestinyType, qint32 pConnectorType) const;
    // True when a rule of the model type joins origin and destiny with the connector type.
    bool cModCxnAllowed(qint32 pModelType, qint32 pConnectorType, qint32 pOriginType, qint32 pDestinyType) const;
    // As cModCxnTypeAllowed, the object types first reduced to base codes in every model type.
    bool cModCxnAllowedByBase(qint32 pModelType, qint32 pOriginType, qint32 pDestinyType, qint32 pConnectorType) const;
    // True when any rule joins origin and destiny in the model type.
    bool cModCxnAnyAllowed(qint32 pModelType, qint32 pOriginType, qint32 pDestinyType) const;
    // Connector type of the pair's first rule (lowest combo place); 0 when none.
    qint32 cModCxnDefaultType(qint32 pModelType, qint32 pOriginType, qint32 pDestinyType) const;
    // True when a rule of the model type has the object type at either end; pools and lanes never dock.
    bool cModCxnCanDock(qint32 pModelType, qint32 pObjectType) const;
    // True when the model type has any connector rule.
    bool cModCxnExists(qint32 pModelType) const;
    // Object types of the dimension type in list order (then by code); true, also when empty.
    bool cObjDataListByDimension(qint32 pDimensionType, std::vector<qint32>& pObjectTypes, qint32& pCount) const;

    // ---- model types, alternatives and model-object rules ------------------------------------
    bool cModDataExists(qint32 pModelType) const;
    // Description of the model type as held (also when empty); the built-in name when not held.
    QString cModDataName(qint32 pModelType) const;
    bool cModDataSinceLevelOne(qint32 pModelType) const;
    bool cModDataAutoHeader(qint32 pModelType) const;
    // Held model types in list order; false with count 0 when there is none.
    bool cModDataListTypes(std::vector<qint32>& pModelTypes, qint32& pCount) const;
    bool cModDataListSinceLevelOne(std::vector<qint32>& pModelTypes, qint32& pCount) const;
    // Alternatives of the object type in list order; false with count 0 when there is none.
    bool cObjDataListAlternatives(qint32 pObjectType, std::vector<qint32>& pAlternatives, qint32& pCount) const;
    // The object types (with their occurrence types) a model type offers, in palette order,
    // optionally only those on the toolbar and without pools and lanes (by occurrence type).
    // When none passes: one entry (80, 80), count 1, false.
    bool cModObjListTypes(qint32 pModelType, std::vector<qint32>& pObjectTypes, std::vector<qint32>& pOccTypes,
                          qint32& pCount, bool pOnlyToolbar, bool pExcludeContainers) const;
    bool cModObjAllowed(qint32 pModelType, qint32 pObjectType) const;
    bool cModObjAllowedWithOcc(qint32 pModelType, qint32 pObjectType, qint32 pOccType) const;
    // Flags of the first rule of (model type, object type); false when there is none.
    bool cModObjOnToolbar(qint32 pModelType, qint32 pObjectType) const;
    bool cModObjCanCreateDef(qint32 pModelType, qint32 pObjectType) const;
    // Sub-level model types (slots above 0) of the first rule of the pair, in slot order.
    bool cModObjListSublevels(qint32 pModelType, qint32 pObjectType, std::vector<qint32>& pSublevels,
                              qint32& pCount) const;
    bool cModObjSublevelAllowed(qint32 pModelType, qint32 pObjectType, qint32 pSublevelType) const;
    bool cModObjSublevelWithOcc(qint32 pModelType, qint32 pObjectType, qint32 pSublevelType) const;
    // True when any rule of the model type lists the sub-level model type.
    bool cModObjIsSublevelOf(qint32 pSublevelType, qint32 pModelType) const;
    // True when any rule of any model type with the object type lists the sub-level model type.
    bool cModObjSublevelAllowedAnyModel(qint32 pObjectType, qint32 pSublevelType) const;

    // ---- container and caption-placement tests (fixed code sets) --------------------------------
    static bool cIsPoolOrLane(qint32 pType);
    static bool cIsPool(qint32 pType);
    static bool cIsLane(qint32 pType);
    static bool cIsHorzPoolLane(qint32 pType);
    static bool cIsVertPoolLane(qint32 pType);
    static bool cIsCaptionOutside(qint32 pType);

    // ---- object-type and connector-type attributes ---------------------------------------------
    // Object type at a row index (0 .. Quant_dbObjectType - 1); 0 for any other index.
    qint32 cObjDataTypeAt(qint32 pIndex) const;
    // Description (normalised to one line when asked); "Objeto" when not held.
    QString cObjDataDefaultName(qint32 pObjectType, bool pNormalize) const override;
    // Held size when both sides are at least 9, else the built-in size.
    QPoint cObjDataDefaultSize(qint32 pObjectType) const;
    // Held colour as stored (an empty column reads 0, black); the built-in colour when not held.
    TColor cObjDataDefaultColor(qint32 pObjectType) const override;
    // Held lane-head colour as stored; white when not held.
    TColor cObjDataColorLaneHead(qint32 pObjectType) const override;
    // Held border colour as stored; 255 (red) when not held.
    TColor cObjDataBorderColor(qint32 pObjectType) const override;
    // Black for the object types of dimension types 10 and 11, else dark grey 0x404040.
    TColor cObjDataDefaultBorderColor(qint32 pObjectType) const override;
    bool cObjDataNameUniqueness(qint32 pObjectType) const;
    bool cObjDataNameAutobreak(qint32 pObjectType) const;
    bool cObjDataDrawShadow(qint32 pObjectType) const override;   // true when not held
    bool cObjDataDraw3D(qint32 pObjectType) const override;       // true when not held
    void cObjDataTabFlags(qint32 pObjectType, bool& pTabExecution, bool& pTabTimes, bool& pTabCosts,
                          bool& pTabLinks) const;
    // Visio master names; "Rectangle" for a name shorter than 2 characters or a type not held.
    QString cObjDataVisioStencil(qint32 pObjectType) const;
    QString cObjDataVisioAlternative(qint32 pObjectType) const;
    // Default border of a new occurrence: solid, width 2, border colour, shadow, 3D; true.
    bool cObjDataDefaultBorder(qint32 pObjectType, TPenStyle& pLineStyle, int& pWidth, TColor& pColor,
                               bool& pShadow, bool& pFuzzy) const;
    // Default font of a new occurrence ("Verdana", size and colour by type, bold); true.
    bool cObjDataDefaultFont(qint32 pObjectType, QString& pFontName, int& pFontSize, TColor& pFontColor,
                             bool& pBold, bool& pItalic) const;
    // Verb of the connector type as held (also when empty); the built-in verb when not held.
    QString cCxnDataName(qint32 pConnectorType) const;
    bool cCxnDataArrowOrigin(qint32 pConnectorType) const;
    bool cCxnDataArrowDestiny(qint32 pConnectorType) const;
    // psDot for a held type whose LineStyle is not 0, else psSolid.
    TPenStyle cCxnDataPenStyle(qint32 pConnectorType) const;
    // Black when the destiny type belongs to dimension type 10 or 11 and the origin type does
    // too or is not held; dark grey 0x404040 otherwise.
    TColor cCxnDataLineColor(qint32 pOriginType, qint32 pDestinyType) const;

    // ---- free-attribute captions ------------------------------------------------------------------
    // Label of free-text / free-value attribute n of the type (any other number than 1..10 and
    // 21..40 reads the 40th label; of two rows with the code the later decides); "FreeText#n" or
    // "FreeValue#n" when the type or the label is unknown. Never empty.
    QString cObjDataFreeTextLabel(qint32 pObjectType, qint32 pNumber) const;
    QString cObjDataFreeValueLabel(qint32 pObjectType, qint32 pNumber) const;
    // Label stored for a free-attribute column ("FreeText07", "FreeValue33": exact names), as
    // stored; the name itself when not recognised or the type not held; "FreeField" for "".
    QString cObjDataFreeFieldLabel(qint32 pObjectType, const QString& pFieldName) const;

    // ---- the tables as loaded (read only) -----------------------------------------------------
    const std::vector<kMethodDimensionType>& cDimensionTypes() const { return dbDimensionType; }
    const std::vector<kMethodModelType>& cModelTypes() const { return dbModelType; }
    const std::vector<kMethodObjectType>& cObjectTypes() const { return dbObjectType; }
    const std::vector<kMethodObjectAlternative>& cObjectAlternatives() const { return dbObjectAlternative; }
    const std::vector<kMethodConnectorType>& cConnectorTypes() const { return dbConnectorType; }
    const std::vector<kMethodModelObject>& cModelObjectRules() const { return dbModelObject; }
    const std::vector<kMethodModelConnector>& cModelConnectorRules() const { return dbModelConnector; }

    // ---- members read from outside ----------------------------------------------------------------
    // Rule cursor of the last connector-rule search; written by the rule queries only.
    mutable qint32 ModCxnQuant = 0;
    mutable qint32 ModCxnFirst = 0;
    mutable qint32 ModCxnCurrent = 0;

    // Row counts, always equal to the size of their table.
    qint32 Quant_dbDimensionType = 0;
    qint32 Quant_dbModelType = 0;
    qint32 Quant_dbObjectType = 0;
    qint32 Quant_dbObjectAlternative = 0;
    qint32 Quant_dbConnectorType = 0;
    qint32 Quant_dbModelObject = 0;
    qint32 Quant_dbModelConnector = 0;

private:
    // Opens the statement on the query positioned on its first row; throws when it cannot.
    static void FQueryOpen(AdoQuery* pQuery, const QString& pSql);
    // Reports a result larger than the table's capacity.
    static void FCheckCapacity(int pRows, int pCapacity, const char* pConstantName);
    // A flag column: true when its numeric value is not 0, whatever type the driver gives.
    static bool FFlag(const AdoField* pField);

    // Row index of the first entry with the code; -1 when not held.
    int FFindObjectType(qint32 pObjectType) const;
    int FFindConnectorType(qint32 pConnectorType) const;
    int FFindModelType(qint32 pModelType) const;
    // Row index of the first model-object rule of the pair, scanning in table order with the
    // early stop at a greater model type; -1 when there is none.
    int FFindModelObjectRule(qint32 pModelType, qint32 pObjectType) const;
    // Field of a free attribute number: 0..29, or -1 for numbers without a label field.
    static int FFreeLabelSlot(qint32 pNumber);
    // The stored label of a free attribute (empty when none) by the captions' rule.
    QString FFreeLabel(qint32 pObjectType, qint32 pNumber, bool pValue) const;
    QString FVisioName(qint32 pObjectType, bool pAlternative) const;

    std::vector<kMethodDimensionType> dbDimensionType;
    std::vector<kMethodModelType> dbModelType;
    std::vector<kMethodObjectType> dbObjectType;
    std::vector<kMethodObjectAlternative> dbObjectAlternative;
    std::vector<kMethodConnectorType> dbConnectorType;
    std::vector<kMethodModelObject> dbModelObject;
    std::vector<kMethodModelConnector> dbModelConnector;
    // Whether the loaded rules are in the order of their model, origin and destiny types, as
    // the loader asks for: then a pair is found by halving.
    bool ModelConnectorOrdered = true;
    // The same for the object and connector types by their code.
    bool ObjectTypesOrdered = true;
    bool ConnectorTypesOrdered = true;
};
