// The export run of kClassXPDLExport: the package frame and its collections.
#include "xpdl/kClassXPDLExport.h"

#include "diagram/kfgDocks.h"
#include "platform/AdoQuery.h"
#include "repository/kfgBatch.h"
#include "util/kfgConvert.h"
#include "util/kfgFields.h"
#include "util/kfgText.h"

#include <QDir>
#include <QScopeGuard>
#include <QFile>
#include <QFileInfo>
#include <QRect>

#include <cstdio>

namespace {

QString packageBlanks(int pCount)
{
    // pCount is the nesting depth in blanks: 2 for children of Package, 4 for a WorkflowProcess
    // and 6 for what stands inside it.
    return QString(pCount, QLatin1Char(' '));
}

QString packageText(AdoQuery* pQuery, int pColumn)
{
    // Columns are counted from 0 in the order of the SELECT list, so a change to a list also
    // changes the numbers passed here and to packageInt.
    return kfgVariantToString(pQuery->Fields(pColumn)->Value());
}

int packageInt(AdoQuery* pQuery, int pColumn)
{
    return kfgVariantToInt(pQuery->Fields(pColumn)->Value());
}

// The order of these columns is fixed by the indexes FWrite_ActivitiesOf reads them at. The text
// ends in FROM, so the table list has to be appended directly after it.
const QString kActivityColumns = QStringLiteral(
    " dbObject.Name, dbObject.Description, dbObjectOcc.PositionX, dbObjectOcc.PositionY, dbObjectOcc.SizeX,"
    " dbObjectOcc.SizeY,dbObjectOcc.Color FROM ");
// The IN list is left open: the caller appends the type codes and the closing parenthesis. The
// model is a bound parameter, while the codes are joined in as text from a fixed table of
// integers.
const QString kActivityConditions = QStringLiteral(
    " WHERE dbObjectOcc.ModelID = :ModelID AND dbObjectOcc.ObjectID = dbObject.ObjectID AND dbObject.ObjectType  IN (");

// The occurrence id as last key separates elements at the same position, so the order of the
// output does not vary between runs over the same data.
const QString kByPosition = QStringLiteral(" ORDER BY dbObjectOcc.PositionX, dbObjectOcc.PositionY, dbObjectOcc.ObjectOccID");

// A name for the file being written, beside the target, that no other run uses.
QString packageTemporaryName(const QString& pTarget)
{
    // The temporary file shares the target's directory, which keeps the later rename within one
    // file system. With a GUID of the form {1A2B3C4D-...}, mid(1, 8) skips the brace, and
    // /out/plan.xpdl gives /out/.plan.xpdl.1A2B3C4D.tmp.
    const QFileInfo target(pTarget);
    return target.absolutePath() + QStringLiteral("/.") + target.fileName() + u'.' + kfgNewGUID().mid(1, 8)
           + QStringLiteral(".tmp");
}

}  // namespace

// Has to be called before cExport, which refuses to run while QueriesSet is false. The pointers
// are kept as given and used during the export, so both queries must still exist then. The main
// query carries the row loops of the collections; the auxiliary one serves smaller lookups such as
// the model name and the lanes.
bool kClassXPDLExport::cSetQueries(AdoQuery* pQueryMain, AdoQuery* pQueryAuxiliary)
{
    pQuery = pQueryMain;
    pQueryAux = pQueryAuxiliary;
    QueriesSet = true;
    return true;
}

// Runs the whole export and reports through Problem: it is empty on success and holds the message
// for the user when the result is false. The section writers' own results are not looked at, so a
// failure inside one of them reaches the caller through Problem. The members set here (ModelID,
// the two conversion flags, CurrentPool, OccurrencePool) are the state those writers share.
bool kClassXPDLExport::cExport(const QString& pFileName, const QString& pModelId, bool pConvertColors,
                               bool pConvertSizes)
{
    Problem.clear();
    // These checks come before any file is touched, so a refused call leaves the disk as it was. A
    // model id of fewer than three characters counts as missing.
    if (pModelId.size() < 3 || pFileName.isEmpty() || !QueriesSet) {
        Problem = QStringLiteral(
            "Nada que exportar: falta el nombre del archivo, el modelo o la conexión a la base de datos");
        return false;
    }
    ConvertColors = pConvertColors;
    AdjustSizes = pConvertSizes;
    // The package goes to a file beside the target and replaces it only when every statement and
    // write succeeded, so a failed run never destroys the earlier file nor leaves half a file.
    const QString temporary = packageTemporaryName(pFileName);
    FileOk = cOpenWrite(temporary, 1);
    if (!FileOk) {
        QFile::remove(temporary);
        Problem = QStringLiteral("No se pudo crear el archivo: ") + pFileName;
        return false;
    }
    ModelID = pModelId;
    // -1 means that no pool filter applies. Together with the emptied map it keeps the pool
    // assignment of an earlier run on the same object out of this one.
    CurrentPool = -1;
    OccurrencePool.clear();
    // Without the model's header data there is no package to write, so a false result records a
    // problem, which skips all later sections.
    if (!FWrite_PackageHeader())
        FFail(QStringLiteral("No se encontró el modelo: ") + pModelId);
    if (Problem.isEmpty()) {
        // The calls follow the element sequence that XPDL lays down for a Package. FWrite_Pools
        // also has to precede FWrite_WorkflowProcesses, because it calls FPools_Read and the
        // processes are then built from the pool count, ids and names.
        FWrite_DataStores();
        FWrite_Pools();
        FWrite_Associations();
        FWrite_Artifacts();
        FWrite_WorkflowProcesses();
        FWrite_PackageEnd();
    }
    // The file is closed before the rename, so the target name does not come to stand for a file
    // still open for writing.
    cClose();
    FileOk = false;
    CurrentPool = -1;
    // A read that the loss of the snapshot's session left empty has no place in the package, and
    // a statement it made fail is told as that loss.
    if (ReadsLost) {
        // The hook is optional. A text it returns replaces a problem recorded earlier, and because
        // it is asked before the rename, it also keeps a package with missing rows from replacing
        // the target.
        const QString lost = ReadsLost();
        if (!lost.isEmpty())
            Problem = lost;
    }
    if (Problem.isEmpty()
        && std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(pFileName).constData()) != 0)
        Problem = QStringLiteral("No se pudo reemplazar el archivo: ") + pFileName;
    // Reached with a problem from any step, the rename included; in each case the temporary file
    // is removed and the target is left alone.
    if (!Problem.isEmpty()) {
        QFile::remove(temporary);
        return false;
    }
    return true;
}

// Counts the matching occurrences of the model in ModelID, which cExport sets. It uses the
// auxiliary query, so rows being read from pQuery are not disturbed.
int kClassXPDLExport::cCountVerticalLanes()
{
    return FGuarded("kClassXPDLExport::cCountVerticalLanes", 0, [&] {
        FQueryOpen(pQueryAux,
                   QStringLiteral(" SELECT dbObject.Name FROM ") + FPlaced(QStringLiteral("ModelID"))
                       + QStringLiteral(" WHERE dbObjectOcc.ModelID = :ModelID"
                                        " AND dbObjectOcc.ObjectOccType IN (147,243,244,148,245,246)"
                                        " AND dbObjectOcc.ObjectID = dbObject.ObjectID"),
                   {{QStringLiteral("ModelID"), ModelID}});
        // A negative record count is reported as 0, so callers can use the result as a plain
        // count.
        return qMax(0, pQueryAux->RecordCount());
    });
}

bool kClassXPDLExport::FWrite_PackageHeader()
{
    return FGuarded("kClassXPDLExport::FWrite_PackageHeader", false, [&] {
        QString name, description, user, created, modified;
        // Nothing has been written yet when this returns false; cExport turns that into its
        // message about the model.
        if (!FModel_Header(ModelID, name, description, user, created, modified))
            return false;
        // Opens the Package element, which stays open until FWrite_PackageEnd closes it. The model
        // id passes through FGuidToId and the name through kfgNormalizeText; the description, user
        // and dates are inserted as FModel_Header delivered them. The namespace and the
        // XPDLVersion element both state version 2.2 and have to agree.
        Buffer = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n")
                 + QStringLiteral("<Package xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""
                                  " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" Id=\"")
                 + FGuidToId(ModelID) + QStringLiteral("\" Name=\"") + kfgNormalizeText(name)
                 + QStringLiteral("\" xmlns=\"http://www.wfmc.org/2009/XPDL2.2\">\n") + packageBlanks(2)
                 + QStringLiteral("<PackageHeader>\n") + packageBlanks(4)
                 + QStringLiteral("<XPDLVersion>2.2</XPDLVersion>\n") + packageBlanks(4) + QStringLiteral("<Vendor>")
                 + Vendor + QStringLiteral("</Vendor>\n") + packageBlanks(4) + QStringLiteral("<Created>") + created
                 + QStringLiteral("</Created>\n") + packageBlanks(4) + QStringLiteral("<ModificationDate>") + modified
                 + QStringLiteral("</ModificationDate>\n") + packageBlanks(4) + QStringLiteral("<Description>")
                 + description + QStringLiteral("</Description>\n") + packageBlanks(4)
                 + QStringLiteral("<Documentation />\n") + packageBlanks(2) + QStringLiteral("</PackageHeader>\n")
                 + packageBlanks(2) + QStringLiteral("<RedefinableHeader>\n") + packageBlanks(4)
                 + QStringLiteral("<Author>") + user + QStringLiteral("</Author>\n") + packageBlanks(4)
                 + QStringLiteral("<Version>1.0</Version>\n") + packageBlanks(4) + QStringLiteral("<Countrykey>")
                 + CountryKey + QStringLiteral("</Countrykey>\n") + packageBlanks(2)
                 + QStringLiteral("</RedefinableHeader>\n") + packageBlanks(2) + QStringLiteral("<ExternalPackages />");
        return FWriteBuffer();
    });
}

bool kClassXPDLExport::FWrite_PackageEnd()
{
    return FGuarded("kClassXPDLExport::FWrite_PackageEnd", false, [&] {
        // Closes the Package element opened by FWrite_PackageHeader, so it has to be the last
        // thing written to the file.
        Buffer = packageBlanks(2) + QStringLiteral("<ExtendedAttributes />\n") + QStringLiteral("</Package>");
        FWriteBuffer();
        return true;
    });
}

// --- pools and processes ---

bool kClassXPDLExport::FWrite_Pools()
{
    return FGuarded("kClassXPDLExport::FWrite_Pools", false, [&] {
        // Comes first because PoolCount and the pool arrays used below, and later by FAssignPools
        // and FWrite_WorkflowProcesses, must describe the current model.
        FPools_Read();
        FWriteLine(packageBlanks(2) + QStringLiteral("<Pools>"));
        // Written in both cases, ahead of the pools taken from the diagram. It is matched by the
        // empty Main Process that FWrite_WorkflowProcesses puts first.
        FWrite_PoolMain();
        if (PoolCount > 0) {
            for (int i = 0; i < PoolCount; ++i) {
                int type = 0, x = 0, y = 0, width = 0, height = 0, color = 0, color2 = 0;
                QString name, description;
                // A pool whose occurrence cannot be read is left out, and the loop goes on with
                // the next one.
                if (FOccurrence_Read(PoolOccID[i], type, name, description, x, y, width, height, color, color2))
                    FWrite_PoolObject(PoolOccID[i], name, PoolXpdlID[i], color, 0, height, width, y, x);
            }
        } else {
            // A model without pools still gets one to hold its lanes: it takes the model's name
            // and the rectangle that FLanes_Read fills in.
            const QString modelName = FModel_Name(pQueryAux, ModelID);
            int left = 0, top = 0, width = 0, height = 0;
            FLanes_Read(pQueryAux, ModelID, left, top, width, height);
            FWrite_PoolLanes(modelName, left, height, width, top);
        }
        return FWriteLine(packageBlanks(2) + QStringLiteral("</Pools>"));
    });
}

// Maps each occurrence of the model to the index of the pool that contains its centre.
// FInCurrentPool reads the map while the processes are written, so this has to run after
// FPools_Read and before the first process.
void kClassXPDLExport::FAssignPools()
{
    OccurrencePool.clear();
    // With fewer than two pools there is nothing to divide. The map stays empty, which
    // FInCurrentPool takes as everything belonging to the current pool.
    if (!PoolsFound || PoolCount < 2)
        return;
    FQueryOpen(pQuery,
               QStringLiteral("SELECT ObjectOccID, PositionX, PositionY, SizeX, SizeY FROM dbObjectOcc WHERE ModelID = :ModelID"),
               {{QStringLiteral("ModelID"), ModelID}});
    // All rectangles are collected before any centre is tested, because the query has no order and
    // a pool's row may come after the elements lying in it.
    QHash<QString, QRect> rectangles;
    QList<QPair<QString, QPoint>> centres;
    for (int i = 0, rows = pQuery->RecordCount(); i < rows; ++i, pQuery->Next()) {
        const QString id = packageText(pQuery, 0);
        const int x = packageInt(pQuery, 1), y = packageInt(pQuery, 2);
        const int w = packageInt(pQuery, 3), h = packageInt(pQuery, 4);
        rectangles.insert(id, QRect(x, y, w, h));
        // The centre decides, so an element that sticks out over a pool's edge still belongs to
        // one pool. An element at x 100 with width 51 has its centre at 100 + 25 = 125, as the
        // half is rounded down. Stored coordinates are compared with stored coordinates, so no
        // size conversion is needed here.
        centres.append({id, QPoint(x + w / 2, y + h / 2)});
    }
    for (const auto& [id, centre] : centres) {
        // An element whose centre lies in no pool stays with the first one, so it still appears in
        // exactly one process.
        int pool = 0;
        for (int i = 0; i < PoolCount; ++i) {
            const QRect r = rectangles.value(PoolOccID[i]);
            // Both edges count as inside: a pool at x 0 with width 300 takes centres from 0 to
            // 300. If the next pool starts at 300, a centre on that line goes to whichever pool
            // has the lower index, because the search stops at the first match. The edge is
            // computed as x plus width because QRect::right() would give one less.
            if (centre.x() >= r.x() && centre.x() <= r.x() + r.width() && centre.y() >= r.y()
                && centre.y() <= r.y() + r.height()) {
                pool = i;
                break;
            }
        }
        OccurrencePool.insert(id, pool);
    }
}

bool kClassXPDLExport::FInCurrentPool(const QString& pObjectOccId) const
{
    // The filter lets everything pass outside the per-pool loop (CurrentPool below 0) and when no
    // assignment was made. An id that is not in the map is treated as part of pool 0, the same
    // fallback FAssignPools uses, so it is not lost.
    return CurrentPool < 0 || OccurrencePool.isEmpty() || OccurrencePool.value(pObjectOccId, 0) == CurrentPool;
}

// Writes an empty main process, then one filled process per pool, or a single filled one if the
// model has no pools. It relies on FWrite_Pools having read the pools earlier in the same run.
bool kClassXPDLExport::FWrite_WorkflowProcesses()
{
    return FGuarded("kClassXPDLExport::FWrite_WorkflowProcesses", false, [&] {
        // The clock is read once, so all processes of a package carry the same creation time.
        const QString created = FDateTimeText(Clock());
        // Shared by all processes. It ends without a line break because it normally closes a
        // FWriteLine call; the empty main process, which continues on the same string, adds the
        // break itself.
        const QString header =
            packageBlanks(6) + QStringLiteral("<ProcessHeader>\n") + packageBlanks(8) + QStringLiteral("<Created>")
            + created + QStringLiteral("</Created>\n") + packageBlanks(8) + QStringLiteral("<Description />\n")
            + packageBlanks(6) + QStringLiteral("</ProcessHeader>\n") + packageBlanks(6)
            + QStringLiteral("<RedefinableHeader>\n") + packageBlanks(8) + QStringLiteral("<Author />\n")
            + packageBlanks(8) + QStringLiteral("<Version />\n") + packageBlanks(8) + QStringLiteral("<Countrykey>")
            + CountryKey + QStringLiteral("</Countrykey>\n") + packageBlanks(6)
            + QStringLiteral("</RedefinableHeader>\n") + packageBlanks(6) + QStringLiteral("<ActivitySets />\n")
            + packageBlanks(6) + QStringLiteral("<DataInputOutputs />");
        // The attribute value is JSON. Its quotation marks are written as &quot; because a plain
        // one would end the XML attribute.
        const QString tail =
            packageBlanks(6) + QStringLiteral("<ExtendedAttributes>\n") + packageBlanks(8)
            + QStringLiteral(
                "<ExtendedAttribute Name=\"RuntimeProperties\" Value=\"{&quot;processClassProperties&quot;:{&quot;"
                "displayName&quot;:&quot;Main Process&quot;,&quot;accessType&quot;:&quot;Process&quot;,&quot;"
                "enableAlarms&quot;:false,&quot;enableNotifications&quot;:false},&quot;processProperties&quot;:{&quot;"
                "globalFormId&quot;:&quot;00000000-0000-0000-0000-000000000000&quot;,&quot;summaryFormId&quot;:&quot;"
                "00000000-0000-0000-0000-000000000000&quot;,&quot;mobileAccess&quot;:true}}\" />\n")
            + packageBlanks(6) + QStringLiteral("</ExtendedAttributes>\n") + packageBlanks(4)
            + QStringLiteral("</WorkflowProcess>");
        const auto start = [](const QString& pId, const QString& pName) {
            return packageBlanks(4) + QStringLiteral("<WorkflowProcess Id=\"") + pId + QStringLiteral("\" Name=\"")
                   + pName + QStringLiteral("\">\n");
        };
        // Writes one complete process. The section writers take no pool argument: each one queries
        // the whole model again and keeps the rows that FInCurrentPool accepts, so CurrentPool has
        // to be set before this is called. With three pools, each section's query therefore runs
        // three times.
        const auto process = [&](const QString& pId, const QString& pName) {
            FWriteLine(start(pId, pName) + header);
            FWrite_Activities();
            FWrite_DataObjects();
            FWrite_DataStoreReferences();
            FWrite_Transitions();
            FWriteLine(tail);
        };
        FWriteLine(packageBlanks(2) + QStringLiteral("<WorkflowProcesses>"));
        // The main process has its own id from ProcessRef[1] and no content; the elements of the
        // diagram go into the processes written below.
        FWriteLine(start(FGuidToId(ProcessRef[1]), QStringLiteral("Main Process")) + header + u'\n' + packageBlanks(6)
                   + QStringLiteral("<Activities />\n") + tail);
        if (PoolsFound) {
            // With several pools each process lists what lies in its pool, so no element is
            // written twice under one id.
            FAssignPools();
            for (int i = 0; i < PoolCount; ++i) {
                CurrentPool = i;
                // The process takes its id from PoolXpdlID, the same value FWrite_Pools passes to
                // FWrite_PoolObject for this pool, so the two have to stay in step.
                process(FGuidToId(PoolXpdlID[i]), FXmlText(PoolName[i]));
            }
            // Takes the filter off again, so a later call to a section writer sees the whole
            // model.
            CurrentPool = -1;
        } else {
            // Without pools CurrentPool is still -1, so this single process receives every
            // element.
            process(FGuidToId(ProcessRef[3]), ProcessRef[2]);
        }
        return FWriteLine(packageBlanks(2) + QStringLiteral("</WorkflowProcesses>"));
    });
}

// --- activities ---

bool kClassXPDLExport::FWrite_Activities()
{
    return FGuarded("kClassXPDLExport::FWrite_Activities", false, [&] {
        FWriteLine(packageBlanks(6) + QStringLiteral("<Activities>"));
        // The three calls share pQuery one after the other. The surrounding Activities tags are
        // written even if none of them finds a row.
        FWrite_ActivitiesOfTasks();
        FWrite_ActivitiesOfGateways();
        FWrite_ActivitiesOfEvents();
        FWriteLine(packageBlanks(6) + QStringLiteral("</Activities>"));
        return true;
    });
}

bool kClassXPDLExport::FWrite_ActivitiesOfTasks()
{
    return FWrite_ActivitiesOf(0);
}

bool kClassXPDLExport::FWrite_ActivitiesOfGateways()
{
    return FWrite_ActivitiesOf(1);
}

bool kClassXPDLExport::FWrite_ActivitiesOfEvents()
{
    return FWrite_ActivitiesOf(2);
}

// Reads and writes one family of activities: pKind 0 stands for tasks, 1 for gateways and 2 for
// events. It is used directly as an index into codes, so no other value is allowed, and a new
// family needs both a list and a branch in the writing loop.
bool kClassXPDLExport::FWrite_ActivitiesOf(int pKind)
{
    // The codes are compared with dbObject.ObjectType, the type of the object itself, whereas the
    // artifact and data queries test ObjectOccType of the occurrence. A type missing from all
    // three lists is not exported as an activity.
    static const QList<int> codes[] = {
        {130, 131, 132, 133, 134, 135, 190, 191, 192, 193, 194, 195, 196, 197, 11, 16, 17, 234, 235, 236, 5, 7, 10, 231,
         232, 233, 14, 238},
        {150, 151, 152, 153, 154, 155, 156, 90, 91, 92, 15},
        {160, 161, 162, 166, 205, 168, 206, 207, 167, 164, 163, 165, 170, 171, 214, 172, 176, 208, 215, 178, 179,
         209, 210, 177, 216, 174, 173, 175, 180, 181, 182, 186, 211, 188, 212, 213, 187, 184, 183, 185, 189, 13},
    };
    return FGuarded("kClassXPDLExport::FWrite_ActivitiesOf", false, [&] {
        QStringList list;
        for (int code : codes[pKind])
            list << QString::number(code);
        const bool tasks = pKind == 0;
        FQueryOpen(pQuery,
                   QStringLiteral(" SELECT dbObjectOcc.ObjectOccID, dbObject.ObjectType,")
                       + (tasks ? QStringLiteral(" dbObject.Subtype,") : QString()) + kActivityColumns
                       + FPlaced(QStringLiteral("ModelID")) + kActivityConditions + list.join(u',') + u')'
                       + kByPosition,
                   {{QStringLiteral("ModelID"), ModelID}});
        // Tasks select Subtype as an extra third column, which moves everything behind it by one.
        // The name is column 3 for tasks and 2 otherwise; the colour is column 9 for tasks and 8
        // otherwise.
        const int shift = tasks ? 1 : 0;
        struct Row
        {
            QString Id, Name, Description;
            int Type, Subtype, X, Y, W, H, Color;
        };
        // The rows are copied out before anything is written, so the writers called below do not
        // depend on pQuery keeping its result or its position.
        QList<Row> rows;
        for (int i = 0, count = pQuery->RecordCount(); i < count; ++i, pQuery->Next()) {
            Row row;
            row.Id = packageText(pQuery, 0);
            row.Type = packageInt(pQuery, 1);
            row.Subtype = tasks ? packageInt(pQuery, 2) : 0;
            row.Name = packageText(pQuery, 2 + shift);
            row.Description = packageText(pQuery, 3 + shift);
            row.X = packageInt(pQuery, 4 + shift);
            row.Y = packageInt(pQuery, 5 + shift);
            row.W = packageInt(pQuery, 6 + shift);
            row.H = packageInt(pQuery, 7 + shift);
            row.Color = packageInt(pQuery, 8 + shift);
            if (FInCurrentPool(row.Id))
                rows << row;
        }
        for (Row& row : rows) {
            int border = 0, fill = row.Color;
            // For gateways and events, a name that FIsTypeDescription recognises for the type is
            // dropped, so it is not exported as a name given by the user. Task names are kept as
            // they are.
            if (!tasks && FIsTypeDescription(row.Type, row.Name))
                row.Name.clear();
            // Border starts at 0 and fill at the stored colour; FColors_ByType may replace both,
            // so it has to run before the writers receive them.
            FColors_ByType(row.Type, border, fill);
            if (pKind == 0)
                FWrite_Task(row.Id, row.Type, fill, border, row.H, row.W, row.Y, row.X, row.Description, row.Name,
                            row.Subtype);
            else if (pKind == 1)
                FWrite_Gateway(row.Id, row.Type, fill, border, row.H, row.W, row.Y, row.X, row.Description, row.Name);
            else
                FWrite_Event(row.Id, row.Type, row.Name, row.Description, row.X, row.Y, row.W, row.H, border, fill,
                             QString(), QString());
        }
        return true;
    });
}

// --- connections ---

bool kClassXPDLExport::FWrite_Transitions()
{
    return FWrite_Connector(true);
}

bool kClassXPDLExport::FWrite_Associations()
{
    return FWrite_Connector(false);
}

// Both kinds of connection come from the same tables and differ in the filter, the indentation and
// the element names. Transitions are written inside each process, associations once for the
// package.
bool kClassXPDLExport::FWrite_Connector(bool pTransitions)
{
    return FGuarded(pTransitions ? "kClassXPDLExport::FWrite_Transitions" : "kClassXPDLExport::FWrite_Associations",
                    false, [&] {
        // This subquery selects the occurrences that decide the kind. A connector with neither end
        // among them is a transition; one with at least one end among them is an association. If
        // just the origin is in the set, the connector goes to Associations and is kept out of
        // Transitions.
        const QString occurrences = FSQL_OccurrencesOfTypes();
        const QString ends =
            pTransitions
                ? QStringLiteral(" AND  OCC.ObjectOccIDOrigin  NOT IN (") + occurrences
                      + QStringLiteral(") AND  OCC.ObjectOccIDDestiny NOT IN (") + occurrences + u')'
                : QStringLiteral(" AND ( ObjectOccIDOrigin  IN (") + occurrences
                      + QStringLiteral(") OR  ObjectOccIDDestiny IN (") + occurrences + QStringLiteral("))");
        FQueryOpen(
            pQuery,
            QStringLiteral(" SELECT CXN.Name, CXN.Description, OCC.ConnectorOccID, OCC.ObjectOccIDOrigin,"
                           " OCC.ObjectOccIDDestiny, OCC.DockOrigin, OCC.DockDestiny, OCC.QuantPoints,"
                           " OCC.Point1X, OCC.Point1Y, OCC.Point2X, OCC.Point2Y, OCC.Point3X, OCC.Point3Y,"
                           " OCC.Point4X, OCC.Point4Y, OCC.Point5X, OCC.Point5Y, OCC.Point6X, OCC.Point6Y "
                           " FROM ")
                + kfgTablesInOrder(
                    pQuery, {{QStringLiteral("dbConnectorOcc"), QStringLiteral("OCC"), QStringLiteral("ModelID")},
                             {QStringLiteral("dbConnector"), QStringLiteral("CXN"), QStringLiteral("ConnectorID")}})
                + QStringLiteral(" WHERE OCC.ModelID = :ModelID") + ends
                + QStringLiteral(" AND  OCC.ConnectorID = CXN.ConnectorID"
                                 " ORDER BY OCC.Point1X, OCC.Point1Y, OCC.ConnectorOccID"),
            {{QStringLiteral("ModelID"), ModelID}});
        struct Row
        {
            QString Name, Description, Id, Origin, Destiny;
            int DockOrigin, DockDestiny, Count;
            Points Route;
        };
        QList<Row> rows;
        for (int i = 0, count = pQuery->RecordCount(); i < count; ++i, pQuery->Next()) {
            Row row;
            row.Name = packageText(pQuery, 0);
            row.Description = packageText(pQuery, 1);
            row.Id = packageText(pQuery, 2);
            row.Origin = packageText(pQuery, 3);
            row.Destiny = packageText(pQuery, 4);
            row.DockOrigin = packageInt(pQuery, 5);
            row.DockDestiny = packageInt(pQuery, 6);
            row.Count = packageInt(pQuery, 7);
            // The six points follow one another as x, y pairs from column 8: point 0 is in columns
            // 8 and 9, point 5 in 18 and 19. All six are read whatever the stored count says; the
            // count is applied when the route is written.
            for (int k = 0; k < 6; ++k)
                row.Route[k] = QPoint(packageInt(pQuery, 8 + 2 * k), packageInt(pQuery, 9 + 2 * k));
            // A transition goes with the process of its origin.
            if (!pTransitions || FInCurrentPool(row.Origin))
                rows << row;
        }
        const QString indent = packageBlanks(pTransitions ? 6 : 2);
        const QString element = pTransitions ? QStringLiteral("Transitions") : QStringLiteral("Associations");
        // Decided after the pool filter, so a pool without transitions of its own gets the short
        // empty element even if the model has some elsewhere.
        if (rows.isEmpty()) {
            FWriteLine(indent + u'<' + element + QStringLiteral(" />"));
            return true;
        }
        FWriteLine(indent + u'<' + element + u'>');
        // The ids of both ends of all kept rows are gathered first, so that FOccurrences_Prefetch
        // gets them in one call ahead of the loop. Ids occur repeatedly when several connectors
        // share an element.
        QStringList rowEnds;
        for (const Row& row : std::as_const(rows))
            rowEnds << row.Origin << row.Destiny;
        FOccurrences_Prefetch(rowEnds);
        // Drops the prefetched occurrences when the lambda is left, by return or by exception, so
        // they cannot carry over into the next section or the next model.
        const auto forget = qScopeGuard([this] { FOccurrences_Forget(); });
        for (Row& row : rows) {
            // A route without points still has two ends; more than six are not stored.
            const int n = row.Count < 1 ? 2 : qMin(row.Count, 6);
            for (int k = 0; k < n; ++k)
                if (AdjustSizes)
                    row.Route[k] = QPoint(row.Route[k].x() / 2, row.Route[k].y() / 2);
            // The first and the last used point are handled together with the element and dock
            // they belong to. In a route of four points these are Route[0] and Route[3]; the
            // points between them keep their values.
            FOccurrence_Rect(row.Origin, row.DockOrigin, row.Route[0]);
            FOccurrence_Rect(row.Destiny, row.DockDestiny, row.Route[n - 1]);
            // A name that kfgIsGenericCxnName recognises is exported as empty.
            if (kfgIsGenericCxnName(row.Name))
                row.Name.clear();
            if (pTransitions)
                FWrite_Transition(row.Id, row.Origin, row.Destiny, row.Name, row.Description, n, row.Route);
            else
                FWrite_Association(row.Id, row.Origin, row.Destiny, row.Name, n, row.Route);
        }
        FWriteLine(indent + QStringLiteral("</") + element + u'>');
        return true;
    });
}

// --- artifacts and data ---

bool kClassXPDLExport::FWrite_Artifacts()
{
    return FGuarded("kClassXPDLExport::FWrite_Artifacts", false, [&] {
        // Artifacts belong to the package and not to a process, so no pool filter is applied and
        // each one is written once.
        FQueryOpen(
            pQuery,
            QStringLiteral(" SELECT dbObjectOcc.ObjectOccType, dbObjectOcc.ObjectOccID, dbObject.Name,"
                           " dbObject.Description, dbObjectOcc.PositionX, dbObjectOcc.PositionY, dbObjectOcc.SizeX,"
                           " dbObjectOcc.SizeY,dbObjectOcc.Color FROM ")
                + FPlaced(QStringLiteral("ModelID"))
                + QStringLiteral(" WHERE dbObjectOcc.ModelID = :ModelID AND (dbObjectOcc.ObjectOccType = 80"
                                 " OR dbObjectOcc.ObjectOccType = 142) AND dbObjectOcc.ObjectID = dbObject.ObjectID")
                + kByPosition,
            {{QStringLiteral("ModelID"), ModelID}});
        const int count = pQuery->RecordCount();
        if (count == 0) {
            FWriteLine(packageBlanks(2) + QStringLiteral("<Artifacts />"));
            return true;
        }
        FWriteLine(packageBlanks(2) + QStringLiteral("<Artifacts>"));
        // Rows are written while pQuery is still being read, unlike in the activity and connector
        // sections. FWrite_Artifact must therefore not open another statement on pQuery, or the
        // remaining rows would be lost.
        for (int i = 0; i < count; ++i, pQuery->Next()) {
            const int type = packageInt(pQuery, 0);
            QString text = packageText(pQuery, 2);
            // For type 80 the text is the name and the description joined by a blank: "Note" and
            // "Check stock" give "Note Check stock". Type 142 uses the name alone.
            if (type == 80)
                text += u' ' + packageText(pQuery, 3);
            FWrite_Artifact(packageText(pQuery, 1), type, text, packageInt(pQuery, 4), packageInt(pQuery, 5),
                            packageInt(pQuery, 6), packageInt(pQuery, 7));
        }
        FWriteLine(packageBlanks(2) + QStringLiteral("</Artifacts>"));
        return true;
    });
}

bool kClassXPDLExport::FWrite_DataObjects()
{
    return FGuarded("kClassXPDLExport::FWrite_DataObjects", false, [&] {
        FQueryOpen(pQuery,
                   QStringLiteral(" SELECT dbObjectOcc.ObjectOccID, dbObject.Name, dbObject.Description,"
                                  " dbObjectOcc.PositionX, dbObjectOcc.PositionY, dbObjectOcc.SizeX, dbObjectOcc.SizeY,"
                                  "dbObjectOcc.Color FROM ")
                       + FPlaced(QStringLiteral("ModelID"))
                       + QStringLiteral(" WHERE dbObjectOcc.ModelID = :ModelID"
                                        " AND ( dbObjectOcc.ObjectOccType = 140 OR dbObjectOcc.ObjectOccType = 143)"
                                        " AND dbObjectOcc.ObjectID = dbObject.ObjectID")
                       + kByPosition,
                   {{QStringLiteral("ModelID"), ModelID}});
        struct Row
        {
            QString Id, Name, Description;
            int X, Y, W, H, Color;
        };
        QList<Row> rows;
        for (int i = 0, count = pQuery->RecordCount(); i < count; ++i, pQuery->Next()) {
            // The braces fill the members in the order they are declared, so the columns, these
            // values and the struct have to keep the same order.
            const Row row{packageText(pQuery, 0), packageText(pQuery, 1), packageText(pQuery, 2), packageInt(pQuery, 3),
                          packageInt(pQuery, 4),  packageInt(pQuery, 5),  packageInt(pQuery, 6),  packageInt(pQuery, 7)};
            if (FInCurrentPool(row.Id))
                rows << row;
        }
        // Tested on the filtered rows, since the query may have found data objects that all lie in
        // other pools.
        if (rows.isEmpty()) {
            FWriteLine(packageBlanks(6) + QStringLiteral("<DataObjects />"));
            return true;
        }
        FWriteLine(packageBlanks(6) + QStringLiteral("<DataObjects>"));
        for (const Row& row : rows) {
            // With colour conversion every data object gets the same grey border and near-white
            // fill; without it the border is 0 and the fill is the stored colour. In both
            // constants the three bytes are equal, so they give the same colour whether read as
            // RGB or BGR.
            const int border = ConvertColors ? 0x6A6A6A : 0;
            const int fill = ConvertColors ? 0xFCFCFC : row.Color;
            FWrite_DataObject(row.Id, row.Name, row.Description, row.X, row.Y, row.W, row.H, border, fill);
        }
        FWriteLine(packageBlanks(6) + QStringLiteral("</DataObjects>"));
        return true;
    });
}

bool kClassXPDLExport::FWrite_DataStores()
{
    return FGuarded("kClassXPDLExport::FWrite_DataStores", false, [&] {
        // Empties the id map before the stores are written, so a second export on the same object
        // does not find entries of the previous model.
        IdMapCount = 0;
        IdMapSource.clear();
        IdMapTarget.clear();
        FQueryOpen(pQuery,
                   QStringLiteral(" SELECT dbObjectOcc.ObjectOccID, dbObject.Name, dbObject.Description FROM ")
                       + FPlaced(QStringLiteral("ModelID"))
                       + QStringLiteral(" WHERE dbObjectOcc.ModelID = :ModelID AND dbObjectOcc.ObjectOccType = 144"
                                        " AND dbObjectOcc.ObjectID = dbObject.ObjectID"
                                        " ORDER BY dbObject.Name ASC, dbObjectOcc.ObjectOccID"),
                   {{QStringLiteral("ModelID"), ModelID}});
        const int count = pQuery->RecordCount();
        if (count == 0) {
            FWriteLine(packageBlanks(2) + QStringLiteral("<DataStores />"));
            return true;
        }
        FWriteLine(packageBlanks(2) + QStringLiteral("<DataStores>"));
        // Here too the loop writes while reading, so FWrite_DataStore has to leave pQuery
        // untouched.
        for (int i = 0; i < count; ++i, pQuery->Next())
            FWrite_DataStore(packageText(pQuery, 0), packageText(pQuery, 1), packageText(pQuery, 2));
        FWriteLine(packageBlanks(2) + QStringLiteral("</DataStores>"));
        return true;
    });
}

// Data stores appear twice in the package: FWrite_DataStores declares each one at package level
// with name and description, and this method places it in a process with position, size and
// colours. Both queries select occurrence type 144 with the same join, so they cover the same
// elements and a change to one condition has to be made in the other.
bool kClassXPDLExport::FWrite_DataStoreReferences()
{
    return FGuarded("kClassXPDLExport::FWrite_DataStoreReferences", false, [&] {
        FQueryOpen(pQuery,
                   QStringLiteral(" SELECT dbObjectOcc.ObjectOccID, dbObjectOcc.PositionX, dbObjectOcc.PositionY,"
                                  " dbObjectOcc.SizeX, dbObjectOcc.SizeY,dbObjectOcc.Color FROM ")
                       + FPlaced(QStringLiteral("ModelID"))
                       + QStringLiteral(" WHERE dbObjectOcc.ModelID = :ModelID AND dbObjectOcc.ObjectOccType = 144"
                                        " AND dbObjectOcc.ObjectID = dbObject.ObjectID")
                       + kByPosition,
                   {{QStringLiteral("ModelID"), ModelID}});
        struct Row
        {
            QString Id;
            int X, Y, W, H, Color;
        };
        QList<Row> rows;
        for (int i = 0, count = pQuery->RecordCount(); i < count; ++i, pQuery->Next()) {
            const Row row{packageText(pQuery, 0), packageInt(pQuery, 1), packageInt(pQuery, 2),
                          packageInt(pQuery, 3),  packageInt(pQuery, 4), packageInt(pQuery, 5)};
            // The pool filter puts each reference into one process, although the declarations are
            // shared by the whole package.
            if (FInCurrentPool(row.Id))
                rows << row;
        }
        if (rows.isEmpty()) {
            FWriteLine(packageBlanks(6) + QStringLiteral("<DataStoreReferences />"));
            return true;
        }
        FWriteLine(packageBlanks(6) + QStringLiteral("<DataStoreReferences>"));
        for (const Row& row : rows) {
            // Uses the same colour rule as FWrite_DataObjects, so both kinds of data element look
            // alike when colours are converted.
            const int border = ConvertColors ? 0x6A6A6A : 0;
            const int fill = ConvertColors ? 0xFCFCFC : row.Color;
            FWrite_DataStoreReference(row.Id, row.X, row.Y, row.W, row.H, border, fill);
        }
        FWriteLine(packageBlanks(6) + QStringLiteral("</DataStoreReferences>"));
        return true;
    });
}
