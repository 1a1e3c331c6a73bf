#include "editor/kClassModelLoader.h"

#include "editor/kClassEditorServices.h"

#include "core/FormExecuting.h"
#include "core/kClassMainServices.h"
#include "core/FormWriterWait.h"
#include "core/kSetCommand.h"
#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "diagram/kObjFormat.h"
#include "editor/TfrmModel.h"
#include "editor/kClassModelZoom.h"
#include "editor/kClassUndoHistory.h"
#include "explorer/kClassExplorerServices.h"
#include "export/kClassStream.h"
#include "methodology/kClassMethodology.h"
#include "platform/AdoQuery.h"
#include "repository/kModelLock.h"
#include "repository/kfgObjectTypes.h"
#include "repository/kfgRecords.h"
#include "util/kfgFields.h"
#include "util/kfgGeometry.h"
#include "util/kfgMessages.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// A failure of the load: its text goes to the diagnostic hook, the half-built window goes away.
struct LoaderFailure : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// The value as a number, as QVariant::toDouble gives it; the kinds a repository returns for its
// number columns are read straight, every row of a large model reads a dozen of them.
double loaderToDouble(const QVariant& pValue, bool& pOk)
{
    switch (pValue.typeId()) {
    case QMetaType::LongLong:
        pOk = true;
        return double(*static_cast<const qlonglong*>(pValue.constData()));
    case QMetaType::Int:
        pOk = true;
        return double(*static_cast<const int*>(pValue.constData()));
    case QMetaType::Double:
        pOk = true;
        return *static_cast<const double*>(pValue.constData());
    default:
        return pValue.toDouble(&pOk);
    }
}

// A column read without NULL fallback: NULL or a value that is not a whole number ends the load.
int loaderStrictInt(const AdoField* pField, const char* pName)
{
    const QVariant& value = pField->ValueRef();
    bool ok = false;
    const double number = value.isNull() ? 0.0 : loaderToDouble(value, ok);
    if (!ok || !std::isfinite(number) || number < -2147483648.0 || number > 2147483647.0)
        throw LoaderFailure(std::string("Invalid value in column ") + pName);
    return int(std::lround(number));
}

QString loaderStrictText(const AdoField* pField, const char* pName)
{
    if (pField->IsNull())
        throw LoaderFailure(std::string("Missing value in column ") + pName);
    return pField->AsString();
}

// NULL counts as 0; a value that is not a number ends the load.
int loaderInt(const AdoField* pField)
{
    const QVariant& value = pField->ValueRef();
    if (value.isNull())
        return 0;
    bool ok = false;
    const double number = loaderToDouble(value, ok);
    if (!ok || !std::isfinite(number) || number < -2147483648.0 || number > 2147483647.0)
        throw LoaderFailure("Invalid value in column " + pField->FieldName().toStdString());
    return int(std::lround(number));
}

// A stored number of the view (zoom, scroll, print settings); no number gives none.
bool loaderNumber(const AdoField* pField, double& pValue)
{
    const QVariant& value = pField->ValueRef();
    if (value.isNull())
        return false;
    bool ok = false;
    pValue = loaderToDouble(value, ok);
    return ok && std::isfinite(pValue);
}

// Large models show the please-wait window while they load; small ones open without it.
constexpr int kLoaderProgressFrom = 91;
// The loader's bands of z-orders, in the order of the layers they stack (pools, lanes, group,
// titles and shapes, everything else): each numbers its objects from its start, whatever z-orders
// their rows hold, which only order the objects within their band.
constexpr int kLoaderBands = 5;
constexpr int kLoaderBandStarts[kLoaderBands] = {101, 401, 701, 1001, 3001};

int loaderBand(int pLayer)
{
    switch (pLayer) {
    case olPools: return 0;
    case olLanes: return 1;
    case olGroup: return 2;
    case olTitlesAndShapes: return 3;
    default: return 4;
    }
}

// Whether the window shows the occurrence otherwise than its row holds it, so that its save must
// write the row: a place before the work area's margin, which the window moves into it; a size off
// the grid, which it snaps, or a title's, which is its text's; a lane's head; a name hidden or placed
// other than the row says. A value the row leaves to the type or the definition (a size, a lane or
// a format colour of -1 or none, an empty font, a name's side or hiding of NULL) is shown as that
// default and stays so in the row until the user changes the occurrence: its format is the row's
// wherever the row holds one.
bool loaderShownOtherwise(comTObj& pObject, double pZoom, const QPoint& pScroll, const QPoint& pStoredPlace,
                          const QSize& pStoredSize, const AdoField* pLane, const AdoField* pHideName, const AdoField* pNameSide)
{
    if (pObject.cGetLogicalPosition(pScroll.x(), pScroll.y(), pZoom) != pStoredPlace)
        return true;
    const QSize shown = pObject.cObjOccType == 81 ? pObject.cTitleModelSize() : QSize(pObject.cMetaWidth, pObject.cMetaHeight);
    if (pStoredSize.width() > 0 && pStoredSize.height() > 0 && shown != pStoredSize)
        return true;
    if (!pLane->IsNull() && loaderInt(pLane) >= 0 && pObject.cMetaLane != loaderInt(pLane))
        return true;
    if (!pHideName->IsNull() && loaderInt(pHideName) != (pObject.cDisplayName ? 0 : 1))
        return true;
    return !pNameSide->IsNull() && loaderInt(pNameSide) != int(pObject.cNamePosition());
}

void loaderShowProgress(int pPosition)
{
    if (frmExecuting)
        frmExecuting->cSetPosition(pPosition);
}

void loaderCloseProgress()
{
    if (frmExecuting && frmExecuting->isVisible())
        frmExecuting->close();
}

}  // namespace

double kClassModelLoader::cZoomLevel(double pValue)
{
    if (!(pValue > 0))
        return 75.0;
    return kClassModelZoom::cLevel(kClassModelZoom::cLevelIndex(pValue));
}

void kClassModelLoader::FShowStatus(const QString& pText)
{
    StatusText = QStringLiteral("  ") + pText;
    if (OnStatusText)
        OnStatusText(StatusText);
}

void kClassModelLoader::FShowStatusText(const QString& pText)
{
    FShowStatus(pText);
}

void kClassModelLoader::FExplorerHistoryAdd(const QString& pModelID)
{
    if (!ExplorerHistoryRecording)
        return;
    ExplorerHistory.append(pModelID);
    while (ExplorerHistory.size() > kHistoryMax)
        ExplorerHistory.removeFirst();
    ExplorerHistoryPos = int(ExplorerHistory.size()) - 1;
}

void kClassModelLoader::FModifyRightsCompute()
{
    // Fail closed: a test that throws leaves every flag it did not grant false, never the value
    // computed for an earlier node.
    MayModifyProject = false;
    MayModifyGroup = false;
    MayModifyModel = false;
    try {
        kClassMainServices* services = kfgMainServices();
        const kClassExplorerServices* explorerServices = kfgExplorerServices();
        if (!services || !explorerServices)
            return;
        const kClassCertifyUser& user = services->CertifyUser;
        const kClassProcessExplorer& explorer = explorerServices->ProcessExplorer;
        if (user.cHasFullAccess() || services->cUserHasRight(42) || user.cIsAuthorizedDatabase(explorer.ProjectID)) {
            MayModifyProject = true;
            MayModifyGroup = true;
            MayModifyModel = true;
            return;
        }
        if (user.cIsAuthorizedGroup(explorer.GroupID)) {
            MayModifyGroup = true;
            MayModifyModel = true;
            return;
        }
        MayModifyModel = user.cIsAuthorizedModel(explorer.ModelID);
    } catch (...) {
        MayModifyProject = false;
        MayModifyGroup = false;
        MayModifyModel = false;
    }
}

TfrmModel* kClassModelLoader::FModelCreate(const QString& pModelID, bool pBuildSidebar)
{
    kClassMainServices* services = kfgMainServices();
    kClassExplorerServices* explorer = kfgExplorerServices();
    if (!services || !explorer || !services->pConnection || pModelID.isEmpty())
        return nullptr;
    services->LastVacProcessType = 0;
    services->LastBpmnTaskType = 0;
    services->LastEpcFunctionType = 0;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    TfrmModel* window = nullptr;
    TfrmModel* result = nullptr;
    try {
        result = FModelLoad(*services, explorer->ProcessExplorer, pModelID, pBuildSidebar, window);
    } catch (const std::exception& e) {
        kfgLogError(QString::fromUtf8(e.what()));
        result = nullptr;
    } catch (...) {
        kfgLogError(QStringLiteral("Unexpected error on TfrmMDI::FModelCreate"));
        result = nullptr;
    }
    if (!result)
        loaderCloseProgress();
    // An opening the user gave up in its wait that could not go on read-only (on a server slow or
    // silent to answer) is told once, as given up; one that showed a command's result (a new
    // model written before the click) leaves the telling to that command, which is done.
    if (!result && kfgWriterWaitCancelledThisTurn() && !AdoConnection::cCommandWorkWentThrough())
        kfgWriterWaitTellCancelled();
    // The undo history takes its picture of the model with the load, which read every control
    // anyway: the first command after the open costs what it changes.
    if (result && result->LockHeld)
        if (kClassEditorServices* editor = kfgEditorServices())
            editor->UndoStack.cPrepare(result);
    if (!result && window) {
        // A lock taken for a window that did not survive the load is given back at once.
        if (window->LockHeld)
            kfgModelLockRelease(&services->qryMain, pModelID, window->LockUser, window->LockMachine);
        delete window;
    }
    QGuiApplication::restoreOverrideCursor();
    return result;
}

TfrmModel* kClassModelLoader::FModelLoad(kClassMainServices& pServices, kClassProcessExplorer& pExplorer,
                                         const QString& pModelID, bool pBuildSidebar, TfrmModel*& pWindow)
{
    AdoQuery* query = &pServices.qryMain;
    AdoQuery* aux = &pServices.qryAux1;
    const kClassMethodology& methodology = pServices.Methodology;
    const kSqlParams byModel{{QStringLiteral("ModelID"), pModelID}};

    // Edit permission first: the rights need no rows, and with the lock taken before any row is
    // read, the window shows the rows as they stand while this user holds it. A holder who saved
    // and let go a moment ago has his rows read, never the ones before his save.
    FModifyRightsCompute();
    ModelEditable = MayModifyModel && pServices.cUserHasRight(41);
    ReadOnlyReason.clear();
    // A profile that edits models, without a view that covers this one: read-only, and the user
    // is told, or he would take it for a fault.
    if (!MayModifyModel && pServices.cUserHasRight(41))
        ReadOnlyReason = QStringLiteral(" MODELO SÓLO LECTURA \r\n \r\n Su usuario no tiene una visión \r\n \r\n "
                                        "(Seguridad, Visiones) sobre este modelo, \r\n \r\n su grupo o su proyecto "
                                        "\r\n \r\n Se abre sólo para lectura ");
    bool lockTaken = false;
    if (ModelEditable) {
        QString holderUser, holderMachine;
        switch (kfgModelLockAcquire(query, pModelID, pServices.UserName, pServices.MachineName, &holderUser,
                                    &holderMachine)) {
        case eModelLock::Taken:
            lockTaken = true;
            // A command that writes every model runs: the window would write its rows back over
            // what it writes. Asked once the lock is held, so that a command begun since sees
            // the lock, and one begun before is seen here.
            if (const QString work = kSetCommand::cRunningWork(*query->Connection()); !work.isEmpty()) {
                kfgModelLockRelease(query, pModelID, pServices.UserName, pServices.MachineName);
                lockTaken = false;
                ReadOnlyReason = kSetCommand::cReadOnlyReason(work, kSetCommand::cRunningHolder(*query->Connection()));
            }
            break;
        case eModelLock::HeldByOther:
            ReadOnlyReason = QStringLiteral(" MODELO EN USO \r\n \r\n El modelo está siendo editado por \r\n \r\n ")
                             + holderUser + QStringLiteral(" (") + holderMachine
                             + QStringLiteral(") \r\n \r\n Se abre sólo para lectura ");
            break;
        case eModelLock::Refused:
            // Cancelar in the lock's wait on a server slow or silent to answer (as the wait heard
            // it): the read-only reads would wait for it too, and the opening ends, told once as
            // given up. Nor does an opening that only shows a command's result go on after the
            // click (a new model written, then given up as it opened): that command is done. A
            // probe of the server here ended the session of a server that answers slowly.
            if (AdoConnection::cCommandCancelClicked()
                && (query->Connection()->cGivenUpOnSlowServer() || AdoConnection::cCommandWorkWentThrough()))
                return nullptr;
            ReadOnlyReason = QStringLiteral(" MODELO SÓLO LECTURA \r\n \r\n Sistema no puede \r\n \r\n bloquear el "
                                            "modelo para edición \r\n \r\n Se abre sólo para lectura ");
            break;
        case eModelLock::Missing:
            // Deleted since the click: the model row's read below finds no row and says so.
            break;
        }
        ModelEditable = lockTaken;
    }
    // Until the window holds it, a failed read gives the lock back here.
    struct LockGuard
    {
        AdoQuery* Query;
        const QString& ModelID;
        const QString& User;
        const QString& Machine;
        bool Held;
        ~LockGuard()
        {
            if (Held)
                kfgModelLockRelease(Query, ModelID, User, Machine);
        }
    } lockGuard{query, pModelID, pServices.UserName, pServices.MachineName, lockTaken};
    // A very large model may take longer to read than a lock stays fresh: the lock's time is
    // refreshed as the rows come, so nobody takes the model over in the middle of the open.
    QElapsedTimer lockKept;
    lockKept.start();
    const auto keepLock = [&] {
        if (!lockTaken || lockKept.elapsed() < LockKeepInterval)
            return;
        kfgModelLockRefresh(aux, pModelID, pServices.UserName, pServices.MachineName);
        lockKept.restart();
    };

    // The model's row with the counts of its occurrences and relationships, in one read: on a
    // server far away each statement is a round trip.
    if (!kfgQueryOpen(query,
                      QStringLiteral("SELECT Name,ModelType,ModelLevel,GroupID,Width,Height,Bench1Value,Bench2Value,"
                                     "Bench3Value,FreeValue01,FreeValue02,FlagOpen,LastChangeDate,LastChangeUser,"
                                     "(SELECT COUNT(*) FROM dbObjectOcc WHERE ModelID=:ModelID) AS QuantObjects,"
                                     "(SELECT COUNT(*) FROM dbConnectorOcc WHERE ModelID=:ModelID) AS QuantConnectors "
                                     "FROM dbModel WHERE ModelID=:ModelID"),
                      byModel))
        throw LoaderFailure("Could not read dbModel");
    if (query->RecordCount() == 0) {
        FShowStatus(QStringLiteral("ID de Modelo inválido") + QStringLiteral(": ") + pModelID);
        return nullptr;
    }
    query->First();

    pWindow = new TfrmModel(ModelParent);
    TfrmModel* window = pWindow;
    // From here the window holds the lock, and a failed load gives it back with the window.
    window->LockHeld = lockTaken;
    if (lockTaken) {
        window->LockUser = pServices.UserName;
        window->LockMachine = pServices.MachineName;
    }
    lockGuard.Held = false;
    // The occurrences built below take their pictures from the window.
    window->ImageListIcon = ImageListIcon;
    window->ImageListStatus = ImageListStatus;
    window->setWindowTitle(QStringLiteral("Opening Diagram ... Please wait"));
    window->resize(ModelParent ? ModelParent->size() : QSize(1000, 700));
    window->show();

    const auto count = [&](const char* pColumn, const char* pFailure) {
        const AdoField* field = query->FieldByName(QLatin1String(pColumn));
        if (!field || field->IsNull())
            throw LoaderFailure(pFailure);
        return field->AsInteger();
    };
    const int objectCount = count("QuantObjects", "Could not count dbObjectOcc");
    const int connectorCount = count("QuantConnectors", "Could not count dbConnectorOcc");
    // The controls' memory is readied while the rows are read (the header's object too).
    comTObj::cReserve(size_t(std::max(objectCount, 0)) + 1);
    comTCxn::cReserve(size_t(std::max(connectorCount, 0)));
    // And the entries of the picture the history takes of an editable window with the load.
    if (const kClassEditorServices* editor = kfgEditorServices(); lockTaken && editor && editor->UndoStack.Count == 0)
        kClassUndoHistory::cReserveEntries(size_t(std::max(objectCount, 0)) + 1, size_t(std::max(connectorCount, 0)));
    if (objectCount >= kLoaderProgressFrom && frmExecuting) {
        frmExecuting->cStart(connectorCount + 2 * objectCount, QStringLiteral("Leyendo datos del modelo"));
        if (DialogSkin)
            frmExecuting->cSetColors(DialogSkin());
        frmExecuting->show();
        // The load runs without the event loop: the window draws itself now or never.
        frmExecuting->cRefresh();
    }

    // The header's object too.
    window->cReserveControls(objectCount + connectorCount + 1);
    window->DatabaseID = pExplorer.ProjectID;
    window->GroupID = query->FieldByName(QStringLiteral("GroupID"))->AsString();
    window->ModelID = pModelID;
    window->ModelName = query->FieldByName(QStringLiteral("Name"))->AsString();
    window->ModelType = loaderInt(query->FieldByName(QStringLiteral("ModelType")));
    window->ModelLevel = loaderInt(query->FieldByName(QStringLiteral("ModelLevel")));
    window->FCaptionUpdate();
    FShowStatus(QStringLiteral("Leyendo datos del modelo") + QStringLiteral(": ") + window->ModelName);

    // The stored view, read before the header's queries replace nothing of qryMain's row.
    double value = 0;
    const double zoom =
        cZoomLevel(loaderNumber(query->FieldByName(QStringLiteral("Bench1Value")), value) ? value : 0.0);
    // Before any control is made: each control takes its scale from the window's zoom.
    window->SetZoom(zoom);
    const int scrollX =
        loaderNumber(query->FieldByName(QStringLiteral("Bench2Value")), value) && value >= 1 ? int(value) : 0;
    const int scrollY =
        loaderNumber(query->FieldByName(QStringLiteral("Bench3Value")), value) && value >= 1 ? int(value) : 0;
    window->PrintScale =
        loaderNumber(query->FieldByName(QStringLiteral("FreeValue01")), value) && value > 10 ? int(value) : 75;
    const bool portrait = loaderNumber(query->FieldByName(QStringLiteral("FreeValue02")), value) && value > 0
                          && (qint64(value) & 0xFF) == 1;
    window->PrintLandscape = !portrait;

    // The ranges first: a scroll bar clamps a position beyond its range.
    TfrmModel::FResizeWorkArea(window);
    window->HorzScrollBar->setValue(scrollX);
    window->VertScrollBar->setValue(scrollY);
    const int scrollLeft = window->HorzScrollBar->value();
    const int scrollTop = window->VertScrollBar->value();

    // The header after the view: it stands at the drawing's top left wherever the view does.
    if (methodology.cModDataAutoHeader(window->ModelType)) {
        const int type = window->ModelType;
        const bool allocated = type == 21 || type == 237 || type == 238;
        if (!kfgQueryOpen(aux,
                          allocated ? QStringLiteral("SELECT Name,Description FROM dbObject WHERE ModelIDAlloc=:ModelID")
                                    : QStringLiteral("SELECT Name,Description FROM dbObject WHERE ModelIDChild=:ModelID"),
                          byModel))
            throw LoaderFailure("Could not read the model parent");
        if (aux->RecordCount() == 0
            && !kfgQueryOpen(aux,
                             QStringLiteral("SELECT dbGroup.Name,dbGroup.Description FROM dbModel,dbGroup WHERE "
                                            "dbModel.ModelID=:ModelID AND dbModel.GroupID=dbGroup.GroupID"),
                             byModel))
            throw LoaderFailure("Could not read the model group");
        if (aux->RecordCount() > 0) {
            aux->First();
            window->FAutoHeaderCreate(aux->Fields(0)->AsString(), aux->Fields(1)->AsString());
        }
        aux->Close();
    }

    if (pBuildSidebar)
        pExplorer.cShowObjectsSidebar(window->ModelType);

    QString formatList;
    kfgFormatFieldList(QStringLiteral("OCC."), formatList);
    // Both results are read in one pass each, a row at a time: a large model's rows are never
    // held beside the controls made of them.
    if (!kfgQueryOpenForward(
            query,
            QStringLiteral("SELECT OBJ.Name,OBJ.ObjectType,OBJ.ObjectID,OBJ.ModelIDChild,OBJ.ModelIDAlloc,"
                           "OBJ.Identifier,OBJ.Description,OBJ.Link1,OBJ.Link2,OBJ.Link3,OBJ.NamePosition,"
                           "OCC.ObjectOccID,OCC.PositionX,OCC.PositionY,OCC.SizeX,OCC.SizeY,OCC.SizeLane,"
                           "OCC.ObjectOccType,OCC.FlagHideName,OBJ.BlobImage,OBJ.Status,OBJ.Subtype,"
                           "OCC.ZOrder,OCC.NamePosition AS OccNamePos,")
                + formatList
                + QStringLiteral(" FROM dbObject OBJ,dbObjectOcc OCC WHERE OCC.ModelID=:ModelID AND "
                                 "OCC.ObjectID=OBJ.ObjectID ORDER BY OCC.ZOrder ASC,OCC.PositionX ASC,"
                                 "OCC.PositionY ASC"),
            byModel))
        throw LoaderFailure("Could not read dbObjectOcc");

    if (!query->Eof()) {
        // Each band of layers numbers its objects from its own start: pools, lanes, group,
        // titles and shapes, everything else.
        int bandNext[kLoaderBands] = {kLoaderBandStarts[0], kLoaderBandStarts[1], kLoaderBandStarts[2],
                                      kLoaderBandStarts[3], kLoaderBandStarts[4]};
        kClassStream stream;
        QImage picture;
        int progress = 0;
        // Each column found by its name once for all the rows.
        const auto column = [&](const char* pName) { return query->FieldByName(QString::fromLatin1(pName)); };
        const AdoField* const colObjectType = column("ObjectType");
        const AdoField* const colOccType = column("ObjectOccType");
        const AdoField* const colOccNamePos = column("OccNamePos");
        const AdoField* const colNamePosition = column("NamePosition");
        const kObjFormatColumns formatColumns(*query);
        const AdoField* const colSizeX = column("SizeX");
        const AdoField* const colSizeY = column("SizeY");
        const AdoField* const colSizeLane = column("SizeLane");
        const AdoField* const colPositionX = column("PositionX");
        const AdoField* const colPositionY = column("PositionY");
        const AdoField* const colSubtype = column("Subtype");
        const AdoField* const colName = column("Name");
        const AdoField* const colObjectID = column("ObjectID");
        const AdoField* const colObjectOccID = column("ObjectOccID");
        const AdoField* const colChild = column("ModelIDChild");
        const AdoField* const colAlloc = column("ModelIDAlloc");
        const AdoField* const colIdentifier = column("Identifier");
        const AdoField* const colDescription = column("Description");
        const AdoField* const colLink1 = column("Link1");
        const AdoField* const colLink2 = column("Link2");
        const AdoField* const colLink3 = column("Link3");
        const AdoField* const colStatus = column("Status");
        const AdoField* const colFlagHideName = column("FlagHideName");
        const AdoField* const colZOrder = column("ZOrder");
        for (query->First(); !query->Eof(); query->Next()) {
            const eObjType objectType = eObjType(loaderStrictInt(colObjectType, "ObjectType"));
            const int storedOccType = loaderInt(colOccType);
            const eObjType occType = storedOccType >= 1 ? eObjType(storedOccType) : objectType;
            const int band = loaderBand(kfgGetObjLayer(eObjType(storedOccType)));
            const int zorder = bandNext[band]++;
            const int namePosition = colOccNamePos->IsNull() ? loaderInt(colNamePosition) : loaderInt(colOccNamePos);
            kObjFormat format;
            kfgReadObjFormat(format, formatColumns);
            kfgObjFormatDefaults(format, methodology, objectType, occType);
            const int storedWidth = loaderStrictInt(colSizeX, "SizeX");
            const int storedHeight = loaderStrictInt(colSizeY, "SizeY");
            const int width = kfgSnapToGrid(storedWidth, 16);
            const int height = kfgSnapToGrid(storedHeight, 16);
            const int lane = kfgSnapToGrid(loaderInt(colSizeLane), 16);
            const bool hasPicture = stream.cLoadImage(query, QStringLiteral("BlobImage"), picture);
            const int positionX = loaderStrictInt(colPositionX, "PositionX");
            const int positionY = loaderStrictInt(colPositionY, "PositionY");
            // Halves away from zero, as the stored positions were written.
            const int x = int(std::lround(window->Zoom * positionX / 100.0)) - scrollLeft;
            const int y = int(std::lround(window->Zoom * positionY / 100.0)) - scrollTop;
            comTObj* object = window->FObjControlBuild(
                objectType, occType, loaderInt(colSubtype), QPoint(x, y), width, height, lane, zorder, format.Color,
                colName->AsString(), loaderStrictText(colObjectID, "ObjectID"),
                loaderStrictText(colObjectOccID, "ObjectOccID"), colChild->AsString(), colAlloc->AsString(),
                colIdentifier->AsString(), colDescription->AsString(), colLink1->AsString(), colLink2->AsString(),
                colLink3->AsString(), loaderInt(colStatus), namePosition, !kfgAvoidNullBoolean(colFlagHideName),
                hasPicture ? &picture : nullptr);
            if (!object)
                throw LoaderFailure("Could not add an object control");
            // The row that holds another z-order than its band's number (or none) is written by
            // the next save; a model this program saved holds the numbers already.
            if (colZOrder->IsNull() || loaderInt(colZOrder) != zorder)
                object->cPositionChanged = true;
            // A stored position inside the work area stays exact: the client position went through
            // the zoom's rounding.
            if (positionX >= 35 && positionY >= 35 && positionX + object->cMetaWidth <= 31965
                && positionY + object->cMetaHeight <= 31965)
                object->cSetLogicalPosition(positionX, positionY, object->Left + scrollLeft, object->Top + scrollTop);
            object->cColor = format.Color;
            object->cHeadColor = format.ColorLaneHead;
            object->cBorderLine = TPenStyle(format.BorderLine);
            object->cBorderSize = format.BorderSize;
            object->SetcBorderColor(format.BorderColor);
            object->cBorderShadow = format.BorderShadow;
            object->cBorderFuzzy = format.BorderFuzzy;
            object->SetcFontName(format.FontName);
            object->cFontSize = format.FontSize;
            object->cFontColor = format.FontColor;
            object->cFontBold = format.FontBold;
            object->cFontItalic = format.FontItalic;
            // A title takes the size of its text before its relationships are routed: its row
            // holds a size snapped to the grid, which its first draw would change under them.
            if (occType == 81)
                object->cFitTextSize();
            if (loaderShownOtherwise(*object, window->Zoom, QPoint(scrollLeft, scrollTop), QPoint(positionX, positionY),
                                     QSize(storedWidth, storedHeight), colSizeLane, colFlagHideName, colOccNamePos))
                object->cPositionChanged = true;
            progress += 2;
            loaderShowProgress(progress);
            keepLock();
        }
        query->Close();

        if (!kfgQueryOpenForward(
                query,
                QStringLiteral("SELECT CXN.ConnectorID,CXN.ConnectorType,CXN.Name,OCC.ConnectorOccID,"
                               "OCC.ObjectOccIDOrigin,OCC.ObjectOccIDDestiny,OCC.DockOrigin,OCC.DockDestiny,"
                               "OCC.BreakX,OCC.BreakY,CXN.FreeValue01,CXN.FreeValue02,CXN.FreeValue03,"
                               "CXN.Description FROM "
                               "dbConnector CXN,dbConnectorOcc OCC WHERE OCC.ModelID=:ModelID AND "
                               "OCC.ConnectorID=CXN.ConnectorID"),
                byModel))
            throw LoaderFailure("Could not read dbConnectorOcc");
        int row = 0;
        for (query->First(); !query->Eof(); query->Next()) {
            comTCxn* connector = TfrmModel::FConnectorControlAdd(
                window, query->Fields(4)->AsString(), query->Fields(5)->AsString(), loaderInt(query->Fields(9)),
                loaderInt(query->Fields(8)), loaderInt(query->Fields(7)), loaderInt(query->Fields(6)),
                query->Fields(2)->AsString(), query->Fields(3)->AsString(), query->Fields(0)->AsString(),
                eCxnType(loaderInt(query->Fields(1))));
            if (!connector)
                throw LoaderFailure("Could not add a connector control");
            connector->cValueIT = eProjAdherNotDefined;
            connector->cShowIT = false;
            // The control keeps every value of its definition, not only the one its type shows:
            // the writes of a relationship from its control (undo, redo) write them all back.
            connector->cDescription = query->Fields(13)->AsString();
            connector->cValueQuantity = query->Fields(10)->AsCurrency();
            connector->cValueFTE = query->Fields(11)->AsCurrency();
            connector->cValueProbability = query->Fields(12)->AsCurrency();
            connector->cShowFTE =
                (connector->cFlagQuantity || connector->cFlagFTE || connector->cFlagProbability) && pServices.ShowFTE;
            connector->cHintBuild();
            // Routed as it is shown: docks or a hot spot the route gave otherwise than the row holds
            // are the relationship's now, which its save writes.
            if (connector->cOriginDock != loaderInt(query->Fields(6)) || connector->cDestinyDock != loaderInt(query->Fields(7))
                || connector->cHotSpotPercent() != loaderInt(query->Fields(8))
                || connector->cNamePosition() != loaderInt(query->Fields(9)))
                connector->cPositionChanged = true;
            loaderShowProgress(progress + ++row);
            keepLock();
        }
        query->Close();
    }

    // Stacked by z-order as FApplyZOrder stacks them, but unmarked: the rows that hold their band's
    // numbers have nothing to write, and the others are marked above. Marking all had the first save
    // after every open write every row of the model (729 KB of a model of 2,001 objects for one
    // move), its z-orders and the colours its rows leave to the type alike.
    window->cStackByZOrder(true, false);
    keepLock();

    if (objectCount == 0)
        FShowStatus(QStringLiteral("Ningún objeto en este modelo"));
    else if (objectCount == 1)
        FShowStatus(QStringLiteral("1 objeto en este modelo"));
    else
        FShowStatus(QString::number(objectCount) + QStringLiteral(" objetos en este modelo"));
    loaderCloseProgress();
    FExplorerHistoryAdd(pModelID);
    // The sidebar's repaint paints whatever else of the main window waits for paint: not this
    // window yet, which the first frame after the opening paints whole anyway.
    window->setUpdatesEnabled(false);
    pExplorer.cEnableSidebar(ModelEditable);
    window->setUpdatesEnabled(true);
    if (window->isMaximized() || window->isMinimized())
        window->showNormal();
    TfrmModel::FResizeWorkArea(window);
    if (window->LockHeld)
        window->cPrepareAfterFirstPaint();
    window->cInvalidate();
    window->raise();
    window->Changed = false;
    pServices.pModelWindow = window;
    if (!ReadOnlyReason.isEmpty())
        kfgMessageWarning(ReadOnlyReason);
    return window;
}
