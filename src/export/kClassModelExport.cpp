/*
 * Reads one model from the database into Objects and Connectors and works out the rectangle it
 * covers. cClassPrepare stores the borrowed query, methodology and image lists; FLoadModel then
 * reads the model row, the objects and the connectors, and finishes with the bounds. That order is
 * needed: the model row decides FlagAutoHeader, and connectors look up their ends among the
 * objects already loaded. The steps share one query, so each must be done with its rows before the
 * next opens. Failures come back as false with the reason in LastError, which FClearModel empties
 * along with the model.
 */
#include "export/kClassModelExport.h"

#include "diagram/TObjFrame.h"
#include "diagram/kClassPrintCxn.h"
#include "diagram/kClassPrintObj.h"
#include "diagram/kObjFormat.h"
#include "diagram/kfgObjectFrames.h"
#include "export/kClassStream.h"
#include "methodology/kClassMethodology.h"
#include "platform/AdoError.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "repository/kClassAdoParam.h"
#include "repository/kfgBatch.h"
#include "repository/kfgObjectTypes.h"

#include <QLocale>

#include <algorithm>
#include <optional>

namespace {

// Stands for a model without objects: left 40, top 40, right 330, bottom 150, so 290 wide and 110
// high. It is also the value before anything is loaded.
const TRect kExportDefaultBounds{40, 40, 330, 150};
// These names are selected from dbObjectOcc under their own name, and the open query is then
// handed to kObjFormatColumns; a change here has to fit what that type looks up.
const char* const kExportFormatColumns[] = {"Color",    "ColorLaneHead", "BorderLine", "BorderSize", "BorderColor",
                                            "BorderStyle", "FontName",   "FontSize",   "FontColor",  "FontStyle"};

QString exportText(AdoQuery* pQuery, const char* pName)
{
    return pQuery->FieldByName(QString::fromLatin1(pName))->AsString();
}

int exportInt(AdoQuery* pQuery, const char* pName)
{
    return pQuery->FieldByName(QString::fromLatin1(pName))->AsInteger();
}

bool exportIsNull(AdoQuery* pQuery, const char* pName)
{
    return pQuery->FieldByName(QString::fromLatin1(pName))->IsNull();
}

// The bounds accumulator of the model extent.
struct ExportBounds
{
    // Empty until something is added, which is how FComputeBounds tells a model with nothing to
    // measure from one that lies at the origin.
    std::optional<TRect> Rect;
    void addPoint(int pX, int pY)
    {
        // The first point makes a rectangle one unit wide and high, so it is never empty. Later
        // points only stretch it: (10,10) gives 10,10,11,11, and adding (50,20) gives 10,10,50,20.
        if (!Rect) {
            Rect = TRect{pX, pY, pX + 1, pY + 1};
            return;
        }
        Rect->Left = std::min(Rect->Left, pX);
        Rect->Top = std::min(Rect->Top, pY);
        Rect->Right = std::max(Rect->Right, pX);
        Rect->Bottom = std::max(Rect->Bottom, pY);
    }
    void addRect(const TRect& pRect)
    {
        // The rectangle is taken as it comes, so the caller has to pass it with left not beyond
        // right and top not beyond bottom.
        if (!Rect) {
            Rect = pRect;
            return;
        }
        Rect->Left = std::min(Rect->Left, pRect.Left);
        Rect->Top = std::min(Rect->Top, pRect.Top);
        Rect->Right = std::max(Rect->Right, pRect.Right);
        Rect->Bottom = std::max(Rect->Bottom, pRect.Bottom);
    }
};

// Upper-cases a to z only, so that accented capitals in a message stay as they are.
QString exportUpperAscii(const QString& pText)
{
    QString text = pText;
    for (QChar& c : text)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    return text;
}

}  // namespace

kClassModelExport::kClassModelExport() = default;

kClassModelExport::~kClassModelExport()
{
    // Goes through FClearModel so that the objects and connectors drop their canvases before they
    // are destroyed.
    FClearModel();
}

// Must succeed before FLoadModel will work. The model and the mass export settings are dropped
// first, so a mass export has to be prepared again afterwards. The pointers are borrowed and must
// outlive the loading and drawing. The image lists may be null, in which case objects simply get
// no icon or status picture.
bool kClassModelExport::cClassPrepare(AdoQuery* pQueryArg, const kClassMethodology* pMethodologyArg,
                                      const QList<QImage>* pImageListStatusArg, const QList<QImage>* pImageListIconArg)
{
    FClearModel();
    pQuery = pQueryArg;
    pMethodology = pMethodologyArg;
    pImageListStatus = pImageListStatusArg;
    pImageListIcon = pImageListIconArg;
    FlagPrepared = false;
    MassExportDirectory.clear();
    MassExportFileType.clear();
    MassExportZoom = 0;
    FlagMassExportReady = false;
    if (!pQuery) {
        LastError = QStringLiteral("Query was not assigned");
        return false;
    }
    if (!pMethodology) {
        LastError = QStringLiteral("Methodology was not assigned");
        return false;
    }
    FlagPrepared = true;
    return true;
}

// Canvases are detached from objects and connectors before any item is destroyed, so no item
// enters its destructor still holding one.
void kClassModelExport::FFreeItems()
{
    for (auto& object : Objects)
        object->cCanvas = nullptr;
    for (auto& connector : Connectors)
        connector->cCanvas = nullptr;
    Connectors.clear();
    Objects.clear();
}

// The same detaching as in FFreeItems, but the items stay, so the model remains loaded.
void kClassModelExport::FClearCanvases()
{
    for (auto& object : Objects)
        object->cCanvas = nullptr;
    for (auto& connector : Connectors)
        connector->cCanvas = nullptr;
}

// Returns the model to the state before loading. The query, the methodology, FlagPrepared and the
// mass export settings survive, which lets FLoadModel call it first on each load. It also empties
// LastError, so a message has to be saved before the call or set after it.
void kClassModelExport::FClearModel()
{
    ModelID.clear();
    ModelName.clear();
    ModelType = 0;
    ModelBounds = kExportDefaultBounds;
    DrawnBounds = kExportDefaultBounds;
    QuantObjects = 0;
    QuantConnectors = 0;
    FFreeItems();
    FlagAutoHeader = false;
    FlagLoaded = false;
    LastError.clear();
}

bool kClassModelExport::FIsOutOfMemoryText(const QString& pMessage)
{
    // The phrases are matched anywhere in the text, so "Out of memory." is recognised through "OUT
    // OF MEMORY". The single word "MEMORIA" is enough on its own, so any message that mentions it
    // counts as a shortage.
    const QString text = exportUpperAscii(pMessage);
    for (const QString& phrase : {QStringLiteral("OUT OF MEMORY"), QStringLiteral("NOT ENOUGH MEMORY"),
                                  QStringLiteral("OUT OF SYSTEM RESOURCES"), QStringLiteral("MEMORIA"),
                                  QStringLiteral("MEMÓRIA")})
        if (text.contains(phrase))
            return true;
    return false;
}

bool kClassModelExport::FIsOutOfMemoryError(const std::exception& pError)
{
    // The two exception types of this program are tried first because they carry their text as
    // message(); what() is read as UTF-8 only for the rest.
    if (const auto* error = dynamic_cast<const EExportError*>(&pError))
        return FIsOutOfMemoryText(error->message());
    if (const auto* error = dynamic_cast<const AdoError*>(&pError))
        return FIsOutOfMemoryText(error->message());
    return FIsOutOfMemoryText(QString::fromUtf8(pError.what()));
}

kClassPrintObj* kClassModelExport::FFindObjectOcc(const QString& pObjectOccID) const
{
    // A linear search for an exact match, null when there is none. The pointer belongs to Objects
    // and is dead once the model is cleared or loaded again.
    for (const auto& object : Objects)
        if (object->cObjectOccID == pObjectOccID)
            return object.get();
    return nullptr;
}

bool kClassModelExport::FCxnTouchesObject(const kClassPrintCxn& pConnector) const
{
    // One end among the loaded objects is enough. A connector with neither end is left out of the
    // bounds.
    return FFindObjectOcc(pConnector.cOriginOccID) || FFindObjectOcc(pConnector.cDestinyOccID);
}

// Loads the model in full or reports why not; FlagLoaded becomes true only on success. A model
// without objects is a success with the default bounds.
bool kClassModelExport::FLoadModel(const QString& pModelID)
{
    // The copy is taken before FClearModel runs, because that empties ModelID and a caller may
    // pass this very member, as cExportModelToFileAside passes it to the export.
    const QString id = pModelID.trimmed();
    try {
        FClearModel();
        if (!FlagPrepared || !pQuery || !pMethodology) {
            LastError = QStringLiteral("The class was not prepared. Call cClassPrepare first");
            return false;
        }
        if (id.isEmpty()) {
            LastError = QStringLiteral("ModelID is empty");
            return false;
        }
        if (!FReadModelRecord(id) || !FLoadObjects(id) || !FLoadConnectors(id)) {
            // The reason is set aside because FClearModel empties LastError. The handlers below
            // get the same effect by clearing first and setting the text afterwards.
            const QString text = LastError;
            FClearModel();
            LastError = text;
            return false;
        }
        // The generated header is not counted in QuantObjects, so zero means that the query
        // brought no object at all.
        if (QuantObjects == 0) {
            ModelBounds = kExportDefaultBounds;
            FlagLoaded = true;
            return true;
        }
        // Can still fail with objects present: those of type 81 are not measured, so a model
        // holding only such objects and no connector points has no extent.
        if (FComputeBounds(FlagAutoHeader)) {
            FlagLoaded = true;
            return true;
        }
        LastError = QStringLiteral("Model has no drawable bounds");
        return false;
    } catch (const EExportError& e) {
        FClearModel();
        LastError = e.message();
    } catch (const AdoError& e) {
        FClearModel();
        LastError = e.message();
    } catch (...) {
        FClearModel();
        LastError = QStringLiteral("Unexpected error while loading model data");
    }
    return false;
}

// The identifier is bound as a parameter and not pasted into the SQL. No row is an error of its
// own, distinct from a query that fails.
bool kClassModelExport::FReadModelRecord(const QString& pModelID)
{
    kClassAdoParam sql(pQuery);
    sql.cReset();
    for (const char* field : {"ModelID", "Name", "ModelType"})
        sql.cFieldAdd(QString::fromLatin1(field));
    sql.cSetSQL_Select(QStringLiteral("dbModel"), QStringLiteral("ModelID=:ModelID"), QString());
    sql.cSetParamString(QStringLiteral("ModelID"), pModelID, false);
    if (!sql.cOpen()) {
        LastError = QStringLiteral("Could not read dbModel: ") + sql.cGetLastError();
        return false;
    }
    if (pQuery->RecordCount() < 1) {
        LastError = QStringLiteral("Model not found: ") + pModelID;
        return false;
    }
    pQuery->First();
    // From here on the identifier is the one stored in the row. FAppendHeaderRecord uses it
    // together with ModelName and ModelType, so this record has to be read before the objects.
    ModelID = exportText(pQuery, "ModelID");
    ModelName = exportText(pQuery, "Name");
    ModelType = exportInt(pQuery, "ModelType");
    FlagAutoHeader = pMethodology && pMethodology->cModDataAutoHeader(ModelType);
    return true;
}

// Adds up to three independent pictures; one that is missing or unusable is left out without
// failing the load. cObjOccType must be set already, since the icon is chosen by it.
void kClassModelExport::FApplyObjectImages(kClassPrintObj& pObject, const QByteArray& pBlob, int pStatus)
{
    if (!pBlob.isEmpty()) {
        QImage picture;
        if (kClassStream().FBytesToImage(pBlob, picture) && !picture.isNull())
            pObject.cSetImageBack(picture);
    }
    // Starts at -1, and the range test covers an icon list shorter than the index asks for.
    int index = -1;
    if (pImageListIcon && kfgGetTaskKindIndex(eObjType(pObject.cObjOccType), index) && index >= 0
        && index < pImageListIcon->size())
        pObject.cSetImageIcon(pImageListIcon->at(index));
    // Status 0 means no picture, so entry 0 of the list is never used. With a list of four,
    // statuses 1 to 3 show a picture and 4 shows none.
    if (pStatus >= 1 && pImageListStatus && pStatus < pImageListStatus->size())
        pObject.cSetImageStatus(pImageListStatus->at(pStatus));
}

// Each row joins an occurrence, which holds position, size and format, with its object, which
// holds name, status and links. An occurrence whose object row is missing does not come back from
// the join and is not loaded.
bool kClassModelExport::FLoadObjects(const QString& pModelID)
{
    kClassAdoParam sql(pQuery);
    sql.cReset();
    for (const char* field :
         {"OCC.ModelID AS ModelID", "OBJ.ObjectID AS ObjectID", "OCC.ObjectOccID AS ObjectOccID",
          "OBJ.ObjectType AS ObjectType", "OCC.ObjectOccType AS ObjectOccType", "OBJ.Subtype AS ObjectSubtype",
          "OBJ.Status AS ObjectStatus", "OBJ.Name AS ObjectName", "OBJ.Identifier AS ObjectIdentifier",
          "OBJ.Description AS ObjectDescription", "OBJ.ModelIDChild AS ModelIDChild", "OBJ.ModelIDAlloc AS ModelIDAlloc",
          "OBJ.Link1 AS Link1", "OBJ.Link2 AS Link2", "OBJ.Link3 AS Link3", "OCC.SizeX AS SizeX", "OCC.SizeY AS SizeY",
          "OCC.PositionX AS PositionX", "OCC.PositionY AS PositionY", "OCC.SizeLane AS SizeLane",
          "OBJ.NamePosition AS ObjectNamePosition", "OCC.NamePosition AS OccNamePosition",
          "OCC.FlagHideName AS FlagHideName", "OBJ.BlobImage AS BlobImage"})
        sql.cFieldAdd(QString::fromLatin1(field));
    for (const char* column : kExportFormatColumns)
        sql.cFieldAdd(QStringLiteral("OCC.%1 AS %1").arg(QString::fromLatin1(column)));
    // From the model's occurrences to their objects, whatever the statistics say.
    sql.cSetSQL_Select(
        kfgTablesInOrder(pQuery, {{QStringLiteral("dbObjectOcc"), QStringLiteral("OCC"), QStringLiteral("ModelID")},
                                  {QStringLiteral("dbObject"), QStringLiteral("OBJ"), QStringLiteral("ObjectID")}}),
        QStringLiteral("OCC.ModelID=:ModelID AND OCC.ObjectID=OBJ.ObjectID"),
        QStringLiteral("OCC.ZOrder ASC, OCC.PositionX ASC, OCC.PositionY ASC"));
    sql.cSetParamString(QStringLiteral("ModelID"), pModelID, false);
    if (!sql.cOpen()) {
        LastError = QStringLiteral("Could not read dbObject/dbObjectOcc: ") + sql.cGetLastError();
        return false;
    }
    for (auto& object : Objects)
        object->cCanvas = nullptr;
    Objects.clear();
    QuantObjects = 0;
    kClassStream stream;
    // Built once on the open query and reused for each row, so it must come after cOpen and before
    // the loop.
    const kObjFormatColumns formatColumns(*pQuery);
    // Rows arrive by ZOrder, then by horizontal and vertical position, and Objects keeps that
    // order.
    for (pQuery->First(); !pQuery->Eof(); pQuery->Next()) {
        const int objectType = exportInt(pQuery, "ObjectType");
        const int occType = exportInt(pQuery, "ObjectOccType");
        auto record = std::make_unique<kClassPrintObj>();
        kClassPrintObj& o = *record;
        o.cMethodology = pMethodology;
        o.cModelID = exportText(pQuery, "ModelID");
        o.cObjectID = exportText(pQuery, "ObjectID");
        o.cObjectOccID = exportText(pQuery, "ObjectOccID");
        o.cObjectType = objectType;
        // An occurrence may show a type other than its object's own; when it has none, the
        // object's is used. With ObjectOccType 0 and ObjectType 12 the result is 12. Frames, icons
        // and connector colours go by this value.
        o.cObjOccType = occType >= 1 ? occType : objectType;
        o.cSubtype = exportInt(pQuery, "ObjectSubtype");
        o.cName = exportText(pQuery, "ObjectName");
        o.cSizeX = exportInt(pQuery, "SizeX");
        o.cSizeY = exportInt(pQuery, "SizeY");
        o.cPositionX = exportInt(pQuery, "PositionX");
        o.cPositionY = exportInt(pQuery, "PositionY");
        o.cIdentifier = exportText(pQuery, "ObjectIdentifier");
        o.cDescription = exportText(pQuery, "ObjectDescription");
        o.cChildModelID = exportText(pQuery, "ModelIDChild");
        o.cAllocModelID = exportText(pQuery, "ModelIDAlloc");
        o.cLink1 = exportText(pQuery, "Link1");
        o.cLink2 = exportText(pQuery, "Link2");
        o.cLink3 = exportText(pQuery, "Link3");
        o.cSizeLane = exportInt(pQuery, "SizeLane");
        // The object's own position applies only where the occurrence holds NULL; a stored 0 is a
        // real choice and is kept.
        o.cNamePosition = exportIsNull(pQuery, "OccNamePosition") ? exportInt(pQuery, "ObjectNamePosition")
                                                                  : exportInt(pQuery, "OccNamePosition");
        o.cDefaultName = pMethodology->cObjDataDefaultName(objectType, false);
        o.cShowName = exportInt(pQuery, "FlagHideName") == 0;
        // Format: the defaults, then the row's own format completed from the type.
        o.FSetColor(0xFFFFFF);
        o.cHeadColor = 0xFFFFFF;
        o.cBorderLine = 0;
        o.cBorderSize = 2;
        o.cBorderColor = 0;
        o.cBorderShadow = false;
        o.cBorderFuzzy = false;
        o.cUseSkiaModernDraw = true;
        o.cFontName = QStringLiteral("Verdana");
        o.cFontSize = 11;
        o.cFontColor = 0;
        o.cFontBold = false;
        o.cFontItalic = false;
        // The row's format is taken over as a whole or not at all: if reading or completing it
        // fails, the defaults above stand in full and no half-filled format gets through.
        kObjFormat format;
        if (kfgReadObjFormat(format, formatColumns)
            && kfgObjFormatDefaults(format, *pMethodology, eObjType(objectType), eObjType(o.cObjOccType))) {
            o.FSetColor(format.Color);
            o.cHeadColor = format.ColorLaneHead;
            o.cBorderLine = format.BorderLine;
            o.cBorderSize = format.BorderSize;
            o.cBorderColor = format.BorderColor;
            o.cBorderShadow = format.BorderShadow;
            o.cBorderFuzzy = format.BorderFuzzy;
            o.cFontName = format.FontName;
            o.cFontSize = format.FontSize;
            o.cFontColor = format.FontColor;
            o.cFontBold = format.FontBold;
            o.cFontItalic = format.FontItalic;
        }
        QByteArray blob;
        stream.cBlobFieldToBytes(pQuery, pQuery->FieldByName(QStringLiteral("BlobImage")), blob);
        FApplyObjectImages(o, blob, exportInt(pQuery, "ObjectStatus"));
        Objects.push_back(std::move(record));
        ++QuantObjects;
    }
    // Waits until the rows are used up, because FAppendHeaderRecord runs other queries on the same
    // pQuery and needs the extent of the loaded objects. A model without objects gets no header.
    if (FlagAutoHeader && QuantObjects > 0)
        FAppendHeaderRecord();
    return true;
}

// Adds an object made here, not read from a row. Its name and description come from the first
// source that answers: the object that refers to this model, then the model's group, then the
// model's own name with no description. A failed lookup is not an error.
void kClassModelExport::FAppendHeaderRecord()
{
    // Finds the rightmost edge of the objects. Starting at 0 means that objects lying wholly at
    // negative positions do not make it negative.
    int widest = 0;
    for (const auto& object : Objects)
        widest = std::max(widest, object->cPositionX + object->cSizeX);
    QString name = ModelName, description;
    // Writes to name and description only when a row is found, so a failed first try leaves
    // nothing behind for the second. The fields passed must yield columns called Name and
    // Description, hence the aliases in the group query. If several rows match, the first is used.
    auto lookup = [&](const QString& pFrom, const QString& pWhere, const QStringList& pFields) {
        kClassAdoParam sql(pQuery);
        sql.cReset();
        for (const QString& field : pFields)
            sql.cFieldAdd(field);
        sql.cSetSQL_Select(pFrom, pWhere, QString());
        sql.cSetParamString(QStringLiteral("ModelID"), ModelID, false);
        if (!sql.cOpen() || pQuery->RecordCount() < 1)
            return false;
        pQuery->First();
        name = exportText(pQuery, "Name");
        description = exportText(pQuery, "Description");
        return true;
    };
    // For these three types the referring object is found through ModelIDAlloc, for the others
    // through ModelIDChild.
    const bool allocated = ModelType == 21 || ModelType == 237 || ModelType == 238;
    if (!lookup(QStringLiteral("dbObject"),
                (allocated ? QStringLiteral("ModelIDAlloc") : QStringLiteral("ModelIDChild")) + QStringLiteral("=:ModelID"),
                {QStringLiteral("Name"), QStringLiteral("Description")})
        && !lookup(QStringLiteral("dbModel MO INNER JOIN dbGroup GRP ON MO.GroupID=GRP.GroupID"),
                   QStringLiteral("MO.ModelID=:ModelID"),
                   {QStringLiteral("GRP.Name AS Name"), QStringLiteral("GRP.Description AS Description")})) {
        name = ModelName;
        description.clear();
    }
    auto header = std::make_unique<kClassPrintObj>();
    // Type 81 is what FComputeBounds skips, so the header's own place and size of 10 by 10 at the
    // origin do not influence the model's extent.
    header->cObjOccType = 81;
    header->cObjectType = 81;
    header->cModelID = ModelID;
    header->cMethodology = pMethodology;
    header->cName = name;
    header->cDescription = description;
    header->FSetColor(0xECECEC);
    header->cSizeX = 10;
    header->cSizeY = 10;
    header->cPositionX = 0;
    header->cPositionY = 0;
    // The header's width is kept apart from cSizeX. With objects ending at 220 and 450, widest is
    // 450 and the header gets 485.
    header->cHeaderWidth = widest + 35;
    Objects.push_back(std::move(header));
}

// Needs Objects filled beforehand, because end rectangles, end types and line colour come from
// there. No sort order is asked for, so the connectors come in whatever order the database gives.
bool kClassModelExport::FLoadConnectors(const QString& pModelID)
{
    kClassAdoParam sql(pQuery);
    sql.cReset();
    for (const char* field : {"OCC.ConnectorOccID AS ConnectorOccID", "CXN.ConnectorType AS ConnectorType",
                              "CXN.Name AS ConnectorName", "OCC.ObjectOccIDOrigin AS ObjectOccIDOrigin",
                              "OCC.ObjectOccIDDestiny AS ObjectOccIDDestiny", "OCC.DockOrigin AS DockOrigin",
                              "OCC.DockDestiny AS DockDestiny", "OCC.QuantPoints AS QuantPoints"})
        sql.cFieldAdd(QString::fromLatin1(field));
    // arg replaces both marks in the text, so 3 gives "OCC.Point3X AS Point3X". The limit of 6
    // goes together with the clamp on QuantPoints below.
    for (int i = 1; i <= 6; ++i) {
        sql.cFieldAdd(QStringLiteral("OCC.Point%1X AS Point%1X").arg(i));
        sql.cFieldAdd(QStringLiteral("OCC.Point%1Y AS Point%1Y").arg(i));
    }
    for (const char* field : {"OCC.BreakX AS BreakX", "OCC.BreakY AS BreakY", "CXN.FreeValue01 AS FreeValue01",
                              "CXN.FreeValue02 AS FreeValue02", "CXN.FreeValue03 AS FreeValue03"})
        sql.cFieldAdd(QString::fromLatin1(field));
    sql.cSetSQL_Select(
        kfgTablesInOrder(pQuery,
                         {{QStringLiteral("dbConnectorOcc"), QStringLiteral("OCC"), QStringLiteral("ModelID")},
                          {QStringLiteral("dbConnector"), QStringLiteral("CXN"), QStringLiteral("ConnectorID")}}),
        QStringLiteral("OCC.ModelID=:ModelID AND OCC.ConnectorID=CXN.ConnectorID"), QString());
    sql.cSetParamString(QStringLiteral("ModelID"), pModelID, false);
    if (!sql.cOpen()) {
        LastError = QStringLiteral("Could not read dbConnector/dbConnectorOcc: ") + sql.cGetLastError();
        return false;
    }
    for (auto& connector : Connectors)
        connector->cCanvas = nullptr;
    Connectors.clear();
    QuantConnectors = 0;
    for (pQuery->First(); !pQuery->Eof(); pQuery->Next()) {
        auto record = std::make_unique<kClassPrintCxn>();
        kClassPrintCxn& c = *record;
        c.cMethodology = pMethodology;
        c.cConnectorOccID = exportText(pQuery, "ConnectorOccID");
        c.cOriginOccID = exportText(pQuery, "ObjectOccIDOrigin");
        c.cDestinyOccID = exportText(pQuery, "ObjectOccIDDestiny");
        c.cConnectorType = exportInt(pQuery, "ConnectorType");
        c.cLineStyle = pMethodology->cCxnDataPenStyle(c.cConnectorType);
        c.cName = exportText(pQuery, "ConnectorName");
        // When values are to be shown, the first of the three above zero replaces the connector's
        // name, with the decimal sign of the user's locale. Only the third gets a percent sign:
        // values 0, 0 and 30 show the 30 with "%", whereas 5, 0 and 30 show only the 5. If none is
        // above zero, the name stays.
        if (FlagShowConnectorValues) {
            const char* const values[] = {"FreeValue01", "FreeValue02", "FreeValue03"};
            for (int i = 0; i < 3; ++i) {
                const Currency value = pQuery->FieldByName(QString::fromLatin1(values[i]))->AsCurrency();
                if (value > Currency()) {
                    c.cName = value.toText().replace(u'.', QLocale().decimalPoint());
                    if (i == 2)
                        c.cName += u'%';
                    break;
                }
            }
        }
        c.cOriginDock = exportInt(pQuery, "DockOrigin");
        c.cDestinyDock = exportInt(pQuery, "DockDestiny");
        // Only six pairs of columns are selected, so a stored count of 9 is read as 6 and a
        // negative one as 0. The loops over the points here and in FComputeBounds rely on this.
        c.cQuantPoints = std::clamp(exportInt(pQuery, "QuantPoints"), 0, 6);
        c.cHotSpotPercent = exportInt(pQuery, "BreakX");
        c.cBreakY = exportInt(pQuery, "BreakY");
        for (int i = 1; i <= c.cQuantPoints; ++i) {
            const QPoint point(pQuery->FieldByName(QStringLiteral("Point%1X").arg(i))->AsInteger(),
                               pQuery->FieldByName(QStringLiteral("Point%1Y").arg(i))->AsInteger());
            // Both arrays start out equal; FComputeBounds measures cStoredPoints.
            c.cStoredPoints[size_t(i - 1)] = point;
            c.cPoints[size_t(i - 1)] = point;
        }
        // An end that is not among the objects leaves its rectangle and type as constructed. An
        // origin at (100,50) sized 120 by 60 gives the rectangle 100,50,220,110.
        if (const kClassPrintObj* origin = FFindObjectOcc(c.cOriginOccID)) {
            c.cOriginRect = TRect{origin->cPositionX, origin->cPositionY, origin->cPositionX + origin->cSizeX,
                                  origin->cPositionY + origin->cSizeY};
            c.cOriginType = origin->cObjOccType;
        }
        if (const kClassPrintObj* destiny = FFindObjectOcc(c.cDestinyOccID)) {
            c.cDestinyRect = TRect{destiny->cPositionX, destiny->cPositionY, destiny->cPositionX + destiny->cSizeX,
                                   destiny->cPositionY + destiny->cSizeY};
            c.cDestinyType = destiny->cObjOccType;
        }
        // The colour depends on the types of both ends, so it is looked up only when both were
        // found; otherwise it is 0.
        c.cLineColor = FFindObjectOcc(c.cOriginOccID) && FFindObjectOcc(c.cDestinyOccID)
                           ? pMethodology->cCxnDataLineColor(c.cOriginType, c.cDestinyType)
                           : 0;
        // Kept and counted even if neither end was found.
        Connectors.push_back(std::move(record));
        ++QuantConnectors;
    }
    return true;
}

// Joins the outlines of the objects with the stored points of the connectors and adds a margin.
// Returns false, with ModelBounds at the default, when there was nothing to measure.
bool kClassModelExport::FComputeBounds(bool pAutoHeader)
{
    ModelBounds = kExportDefaultBounds;
    ExportBounds bounds;
    for (const auto& object : Objects) {
        if (object->cObjOccType == 81 || !pMethodology)
            continue;
        const int type = object->cObjOccType;
        int width = object->cSizeX;
        // A horizontal lane whose SizeLane exceeds its width is measured as three times SizeLane:
        // SizeX 100 with SizeLane 150 gives 450, while SizeX 500 with the same lane stays 500.
        if (kClassMethodology::cIsHorzPoolLane(type) && object->cSizeLane > object->cSizeX)
            width = 3 * object->cSizeLane;
        const int height = object->cSizeY;
        TObjFrame frame;
        // Lanes have a frame function of their own that also needs SizeLane. Measuring the real
        // outline matters because a shape need not coincide with its stored rectangle.
        const bool outlined = kClassMethodology::cIsHorzPoolLane(type) || kClassMethodology::cIsVertPoolLane(type)
                                  ? kfgObjLaneDefineFrame(eObjType(type), width, height, frame, object->cSizeLane)
                                  : kfgDefineObjFrame(eObjType(type), width, height, frame);
        if (outlined && frame.Count >= 1) {
            // Frame points are relative to the object, so its position is added. The second
            // condition keeps the loop inside the array even if Count were larger.
            for (int i = 0; i < frame.Count && i < TObjFrame::MaxPoints; ++i)
                bounds.addPoint(frame.Points[size_t(i)].x() + object->cPositionX,
                                frame.Points[size_t(i)].y() + object->cPositionY);
        } else {
            // Without an outline the plain rectangle is used. Minimum and maximum put the corners
            // in order for a negative size: position 200 with width -50 covers 150 to 200.
            const int x1 = object->cPositionX, y1 = object->cPositionY;
            const int x2 = x1 + width, y2 = y1 + height;
            bounds.addRect(TRect{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)});
        }
    }
    for (const auto& connector : Connectors) {
        // Points of a connector without any loaded end would otherwise stretch the picture over
        // empty space.
        if (!FCxnTouchesObject(*connector))
            continue;
        for (int i = 0; i < connector->cQuantPoints; ++i)
            bounds.addPoint(connector->cStoredPoints[size_t(i)].x(), connector->cStoredPoints[size_t(i)].y());
    }
    if (!bounds.Rect)
        return false;
    TRect r = *bounds.Rect;
    // With a header the picture must begin at 1 or earlier on both axes, because the header is
    // placed at the origin: a left edge of 120 becomes 1, and one of -30 stays. Without a header
    // the edge moves out by 16, so 120 becomes 104.
    if (pAutoHeader) {
        r.Left = std::min(r.Left, 1);
        r.Top = std::min(r.Top, 1);
    } else {
        r.Left -= 16;
        r.Top -= 16;
    }
    // Right and bottom get the margin in both cases: 450 becomes 466.
    r.Right += 16;
    r.Bottom += 16;
    ModelBounds = r;
    // DrawnBounds starts equal to the model's extent; the agent reads its left and top after an
    // export.
    DrawnBounds = r;
    return true;
}
