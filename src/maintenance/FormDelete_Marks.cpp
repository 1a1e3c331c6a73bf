// The deletion's preparation: the marking steps of each mode, the integrity repairs, the moves
// of definitions that other models still show, the other projects' rights, the lock check and
// the clearing of references.

#include "maintenance/FormDelete.h"
#include "maintenance/FormDelete_Shared.h"

#include "core/kClassMainServices.h"
#include "platform/AdoCollation.h"
#include "platform/AdoConnection.h"
#include "platform/AdoError.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "repository/kModelLock.h"
#include "repository/kfgBatch.h"
#include "util/kClassNameKeys.h"
#include "util/kfgMessages.h"
#include "util/kfgText.h"

#include <QHash>
#include <QLabel>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSet>

#include <map>

namespace {

constexpr int kRepairPassesMax = 100;
// Far above any real depth of sub-levels; only a damaged repository could reach it.
constexpr int kSublevelDepthMax = 10000;

// Whether the SQLite table lets the column hold NULL (a repository made by an older program may);
// true on the other engines and where the table cannot be read, so that nothing is left out.
bool deleteColumnNullable(AdoQuery* pQuery, const QString& pTable, const QString& pColumn)
{
    AdoConnection* connection = pQuery ? pQuery->Connection() : nullptr;
    if (!connection || connection->Driver() != AdoDriver::SQLite)
        return true;
    try {
        AdoQuery columns(connection);
        columns.SetSQL(QStringLiteral("PRAGMA table_info(") + pTable + QLatin1Char(')'));
        columns.Open();
        for (columns.First(); !columns.Eof(); columns.Next())
            if (columns.FieldByName(QStringLiteral("name"))->AsString().compare(pColumn, Qt::CaseInsensitive) == 0)
                return columns.FieldByName(QStringLiteral("notnull"))->AsInteger() == 0;
    } catch (const AdoError&) {
    }
    return true;
}

}  // namespace

qint32 TfrmDelete::FUpdateRecords(const QString& pTable, const QString& pSetClause, const QString& pWhere,
                                  const kSqlParams& pParams)
{
    if (FOnServer() && (pSetClause.startsWith(FWhereMarkGUID) || pSetClause.startsWith(FWhereMarkPoints))) {
        // The mark goes to the run's table of marks, the row is locked; a row marked already is
        // not marked again (its id is held once), as "not marked yet" asked of the row.
        const QString table = pTable.section(QLatin1Char(' '), 0, 0);
        QString where = pWhere.isEmpty() ? QStringLiteral("1=1") : pWhere;
        for (const QString& notMarked : {kMarkNotGUID, kMarkNotPoints})
            where.replace(notMarked, QStringLiteral("1=1"));
        return FHeldMark(table, table, QStringLiteral("FROM ") + pTable + QStringLiteral(" WHERE ") + where, FMarkParams(pParams));
    }
    QString sql = QStringLiteral("UPDATE ") + pTable + QStringLiteral(" SET ") + pSetClause;
    if (!pWhere.isEmpty())
        sql += QStringLiteral(" WHERE ") + pWhere;
    const qint32 rows = FRun(FirstQuery, sql, FMarkParams(pParams));
    if (rows < 0) {
        kfgLogWarning(QStringLiteral("Erro na query ") + sql);
        return 0;
    }
    return rows;
}

qint32 TfrmDelete::FUpdateRecordsIn(const QString& pTable, const QString& pSetClause, const QString& pBefore,
                                    const QString& pColumn, const QString& pKey, const QString& pFrom,
                                    const QString& pAfter)
{
    if (!FOnServer())
        return FUpdateRecords(pTable, pSetClause,
                              pBefore + pColumn + QStringLiteral(" IN (SELECT ") + pKey + QStringLiteral(" FROM ") + pFrom
                                  + QLatin1Char(')') + pAfter);
    return FUpdateHeldIn(pTable, pSetClause, pBefore, pColumn, pKey, pFrom, pAfter);
}

QStringList TfrmDelete::FListedModels() const
{
    QStringList ids;
    for (QString part : FModelIDList.split(QLatin1Char(','))) {
        part = part.trimmed();
        if (part.size() >= 2 && part.startsWith(QLatin1Char('\'')) && part.endsWith(QLatin1Char('\'')))
            part = part.mid(1, part.size() - 2);
        if (!part.isEmpty() && part != QStringLiteral("0") && !ids.contains(part))
            ids << part;
    }
    return ids;
}

// ---- marking steps ----

qint32 TfrmDelete::FMarkGroups(bool pProjectRule)
{
    const QString set = FWhereMarkGUID + QStringLiteral(", GroupIDParent=NULL");
    const QString group = QStringLiteral("dbGroup");
    if (pProjectRule)
        return FUpdateRecords(FIndexed(group, QStringLiteral("DatabaseID")), set, QStringLiteral("DatabaseID=:DatabaseID"),
                              {{QStringLiteral("DatabaseID"), FDatabaseID}});
    return FUpdateRecords(FIndexed(group, QStringLiteral("GroupID")), set, QStringLiteral("GroupID=:GroupID"),
                          {{QStringLiteral("GroupID"), FGroupID}});
}

qint32 TfrmDelete::FMarkModels(bool pProjectRule)
{
    const QString set = FWhereMarkGUID + QStringLiteral(", ModelIDParent=NULL");
    if (pProjectRule)
        return FUpdateRecordsIn(QStringLiteral("dbModel"), set, QString(), QStringLiteral("GroupID"),
                                QStringLiteral("GroupID"), QStringLiteral("dbGroup WHERE ") + FWhereMarkGUID);
    qint32 count = 0;
    const QStringList listed = FListedModels();
    const QString models = FIndexed(QStringLiteral("dbModel"), QStringLiteral("ModelID"));
    if (!listed.isEmpty())
        count += FUpdateRecords(models, set, kfgSQLInCondition(QStringLiteral("ModelID"), &listed, QStringLiteral("Listed")),
                                kfgInConditionParams(listed, QStringLiteral("Listed")));
    // The model itself, unless the list held it already: each model counts once.
    if (FDeleteMode == 3)
        count += FUpdateRecords(models, set, QStringLiteral("ModelID=:ModelID AND ") + kMarkNotGUID,
                                {{QStringLiteral("ModelID"), FModelID}});
    return count + FMarkSublevels();
}

qint32 TfrmDelete::FMarkSublevels()
{
    // The explorer's list may miss sub-levels it has not loaded or that were added since.
    qint32 count = 0;
    for (int depth = 0; depth < kSublevelDepthMax; ++depth) {
        const qint32 rows = FUpdateRecordsIn(QStringLiteral("dbModel"), FWhereMarkGUID + QStringLiteral(", ModelIDParent=NULL"),
                                             kMarkNotGUID + QStringLiteral(" AND "), QStringLiteral("ModelIDParent"),
                                             QStringLiteral("ModelID"), QStringLiteral("dbModel WHERE ") + FWhereMarkGUID);
        if (rows <= 0)
            break;
        count += rows;
    }
    return count;
}

qint32 TfrmDelete::FMarkObjDefs(bool pProjectRule)
{
    const QString group = QStringLiteral("GroupID");
    const QString markedGroups = QStringLiteral("dbGroup WHERE ") + FWhereMarkGUID;
    if (pProjectRule)
        return FUpdateRecordsIn(QStringLiteral("dbObject"),
                                FWhereMarkGUID + QStringLiteral(", ModelIDChild=NULL, ModelIDAlloc=NULL"), QString(),
                                group, group, markedGroups);
    const QString model = QStringLiteral("ModelID");
    const QString markedModels = QStringLiteral("dbModel WHERE ") + FWhereMarkGUID;
    FUpdateRecordsIn(QStringLiteral("dbObject"), QStringLiteral("ModelIDChild=NULL"), QString(),
                     QStringLiteral("ModelIDChild"), model, markedModels);
    FUpdateRecordsIn(QStringLiteral("dbObject"), QStringLiteral("ModelIDAlloc=NULL"), QString(),
                     QStringLiteral("ModelIDAlloc"), model, markedModels);
    qint32 count = FCheckBeforeDelete_ObjDef();
    // A definition of the deleted group that no model shows goes with the group; those that a
    // remaining model shows were moved out before.
    count += FUpdateRecordsIn(QStringLiteral("dbObject"), FWhereMarkGUID, kMarkNotGUID + QStringLiteral(" AND "), group,
                              group, markedGroups);
    return count;
}

qint32 TfrmDelete::FMarkObjOccs(bool pProjectRule)
{
    const QString model = QStringLiteral("ModelID");
    const QString markedModels = QStringLiteral("dbModel WHERE ") + FWhereMarkGUID;
    if (!pProjectRule)
        return FUpdateRecordsIn(QStringLiteral("dbObjectOcc"), FWhereMarkGUID, QString(), model, model, markedModels);
    const QString object = QStringLiteral("ObjectID");
    qint32 count = FUpdateRecordsIn(QStringLiteral("dbObjectOcc"), FWhereMarkGUID, QString(), object, object,
                                    QStringLiteral("dbObject WHERE ") + FWhereMarkGUID);
    // Occurrences of other definitions drawn in the deleted models go with the models.
    count += FUpdateRecordsIn(QStringLiteral("dbObjectOcc"), FWhereMarkGUID, kMarkNotGUID + QStringLiteral(" AND "), model,
                              model, markedModels);
    return count;
}

qint32 TfrmDelete::FMarkCxnDefs(bool pProjectRule)
{
    const QString group = QStringLiteral("GroupID");
    const QString markedGroups = QStringLiteral("dbGroup WHERE ") + FWhereMarkGUID;
    if (pProjectRule)
        return FUpdateRecordsIn(QStringLiteral("dbConnector"), FWhereMarkGUID, QString(), group, group, markedGroups);
    // A relationship that a remaining model still shows stays with that occurrence.
    qint32 count = FMarkCxnDefsOfMarkedOccs();
    count += FUpdateRecordsIn(QStringLiteral("dbConnector"), FWhereMarkGUID, kMarkNotGUID + QStringLiteral(" AND "),
                              group, group, markedGroups);
    return count;
}

qint32 TfrmDelete::FMarkCxnDefsOfMarkedOccs()
{
    const QString connector = QStringLiteral("ConnectorID");
    if (FOnServer())
        return FHeldCxnDefsOfMarkedOccs();
    // "No occurrence of it stays" as NOT EXISTS by the relationship's own id, through the index:
    // a NOT IN read every relationship occurrence of the repository into a set first. The second
    // NOT EXISTS keeps what NOT IN did over a set that holds a NULL: it matched nothing. Where the
    // table declares the column NOT NULL it can find no row, and SQLite takes no index for IS NULL
    // on such a column: it read the whole table for it.
    QString unnamed;
    if (deleteColumnNullable(FirstQuery, QStringLiteral("dbConnectorOcc"), connector))
        unnamed = QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM dbConnectorOcc k WHERE k.ConnectorID IS NULL"
                                 " AND (k.QuantPoints IS NULL OR k.QuantPoints<>:MarkPoints))");
    return FUpdateRecordsIn(QStringLiteral("dbConnector"), FWhereMarkGUID, kMarkNotGUID + QStringLiteral(" AND "),
                            connector, connector, QStringLiteral("dbConnectorOcc WHERE ") + FWhereMarkPoints,
                            QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM dbConnectorOcc k WHERE k.ConnectorID=dbConnector.ConnectorID"
                                           " AND (k.QuantPoints IS NULL OR k.QuantPoints<>:MarkPoints))")
                                + unnamed + FNotProtected());
}

qint32 TfrmDelete::FMarkCxnOccs(bool pProjectRule)
{
    const QString model = QStringLiteral("ModelID");
    const QString markedModels = QStringLiteral("dbModel WHERE ") + FWhereMarkGUID;
    if (!pProjectRule)
        return FUpdateRecordsIn(QStringLiteral("dbConnectorOcc"), FWhereMarkPoints, QString(), model, model, markedModels);
    const QString connector = QStringLiteral("ConnectorID");
    qint32 count = FUpdateRecordsIn(QStringLiteral("dbConnectorOcc"), FWhereMarkPoints, QString(), connector, connector,
                                    QStringLiteral("dbConnector WHERE ") + FWhereMarkGUID);
    count += FUpdateRecordsIn(QStringLiteral("dbConnectorOcc"), FWhereMarkPoints, kMarkNotPoints + QStringLiteral(" AND "),
                              model, model, markedModels);
    return count;
}

// ---- preparations ----

namespace {

// One step of a preparation: its status text, the table it marks, the marking and the counter
// it fills.
struct MarkStep
{
    const QString& Text;
    const char* Table;
    std::function<qint32()> Mark;
    QLabel* Counter;
    int Shown = 0;  // added to the count shown
};

}  // namespace

qint32 TfrmDelete::FMarkCounted(const QString& pTable, const std::function<qint32()>& pMark)
{
    if (!FOnServer())
        return pMark();
    // A server holds each marked id once, where a damaged repository may give one id to two
    // rows, which both go: the step counts the rows its marks name, as the rows marked are
    // counted where the mark is written into each.
    const qint32 before = FHeldRowsNamed(pTable);
    pMark();
    return FHeldRowsNamed(pTable) - before;
}

bool TfrmDelete::FPrepareProject()
{
    barExecution->setValue(0);
    qint32 sum = 0;
    const MarkStep steps[] = {
        {FTextPrepGroups, "dbGroup", [this] { return FMarkGroups(true); }, valGroup, -1},
        {FTextPrepModels, "dbModel", [this] { return FMarkModels(true); }, valModel},
        {FTextPrepObjDefs, "dbObject",
         [this] {
             FMoveKeptDefinitions();
             return FMarkObjDefs(true);
         },
         valObjDef},
        {FTextPrepObjOccs, "dbObjectOcc", [this] { return FMarkObjOccs(true); }, valObjOcc},
        {FTextPrepCxnDefs, "dbConnector", [this] { return FMarkCxnDefs(true); }, valCxnDef},
        {FTextPrepCxnOccs, "dbConnectorOcc", [this] { return FMarkCxnOccs(true); }, valCxnOcc},
    };
    for (const MarkStep& step : steps) {
        FShowMessage(step.Text);
        const qint32 count = FMarkCounted(QLatin1String(step.Table), step.Mark);
        FShowCounter(step.Counter, count + step.Shown);
        sum += count;
    }
    return FPrepareEnd(sum);
}

bool TfrmDelete::FPrepareGroup()
{
    barExecution->setValue(0);
    qint32 sum = 0;
    const MarkStep steps[] = {
        {FTextPrepGroups, "dbGroup", [this] { return FMarkGroups(false); }, valGroup},
        {FTextPrepModels, "dbModel", [this] { return FMarkModels(true); }, valModel},
        {FTextPrepObjOccs, "dbObjectOcc", [this] { return FMarkObjOccs(false); }, valObjOcc},
        {FTextPrepCxnOccs, "dbConnectorOcc", [this] { return FMarkCxnOccs(false); }, valCxnOcc},
        {FTextPrepObjDefs, "dbObject",
         [this] {
             FMoveKeptDefinitions();
             return FMarkObjDefs(false);
         },
         valObjDef},
        {FTextPrepCxnDefs, "dbConnector", [this] { return FMarkCxnDefs(false); }, valCxnDef},
    };
    for (const MarkStep& step : steps) {
        FShowMessage(step.Text);
        const qint32 count = FMarkCounted(QLatin1String(step.Table), step.Mark);
        FShowCounter(step.Counter, count);
        sum += count;
    }
    return FPrepareEnd(sum);
}

bool TfrmDelete::FPrepareModels()
{
    barExecution->setValue(0);
    FShowCounter(valGroup, 0);
    qint32 sum = 0;
    const MarkStep steps[] = {
        {FTextPrepModels, "dbModel", [this] { return FMarkModels(false); }, valModel},
        {FTextPrepObjOccs, "dbObjectOcc", [this] { return FMarkObjOccs(false); }, valObjOcc},
        {FTextPrepCxnOccs, "dbConnectorOcc", [this] { return FMarkCxnOccs(false); }, valCxnOcc},
        {FTextPrepObjDefs, "dbObject", [this] { return FMarkObjDefs(false); }, valObjDef},
        {FTextPrepCxnDefs, "dbConnector", [this] { return FMarkCxnDefs(false); }, valCxnDef},
    };
    for (const MarkStep& step : steps) {
        FShowMessage(step.Text);
        const qint32 count = FMarkCounted(QLatin1String(step.Table), step.Mark);
        FShowCounter(step.Counter, count);
        sum += count;
    }
    return FPrepareEnd(sum);
}

bool TfrmDelete::FPrepareEnd(qint32 pSum)
{
    FRepairPasses();
    FCheckProtectedMarks();
    FCheckModelLocks();
    FClearReferences();
    FShowMessage(FTextPrepDone);
    barExecution->setRange(0, pSum);
    barExecution->setValue(0);
    return true;
}

// ---- repairs ----

void TfrmDelete::FRepairPasses()
{
    for (int pass = 0; pass < kRepairPassesMax; ++pass) {
        const qint32 definitions = FCheckBeforeDelete_CxnDef();
        const qint32 occurrences = FCheckBeforeDelete_CxnOcc();
        if (definitions == 0 && occurrences == 0)
            break;
    }
}

qint32 TfrmDelete::FCheckBeforeDelete_ObjDef()
{
    // A definition of a project the user may not change stays, without these occurrences.
    if (FOnServer())
        return FHeldMarkGone(QStringLiteral("dbObject"), QStringLiteral("dbObjectOcc"), QString(), QString());
    QVariantList gone;
    {
        // Each definition once, however many of its occurrences are marked.
        FOpen(SecondQuery, QStringLiteral("SELECT DISTINCT ObjectID FROM dbObjectOcc WHERE ") + FWhereMarkGUID, FMarkParams());
        QVariantList objects;
        const int count = SecondQuery->RecordCount();
        objects.reserve(count);
        for (SecondQuery->First(); !SecondQuery->Eof(); SecondQuery->Next())
            objects << SecondQuery->Fields(0)->AsString();
        SecondQuery->Close();
        // Those with an occurrence that stays are kept; a batch of them per statement, not one each.
        // The answer names the ids as the occurrences store them, which the database matched to
        // the asked ones in its own comparison: looked up in that one.
        AdoCollation& collation = FirstQuery->Connection()->Collation();
        QSet<QString> kept;
        const QString keptSql =
            QStringLiteral("SELECT DISTINCT ObjectID FROM dbObjectOcc WHERE ObjectID IN ({IN}) AND ") + kMarkNotGUID;
        deleteLoggedBatch(keptSql, [&] {
            kfgBatchReadIn(
                FirstQuery, keptSql, objects,
                [&](AdoQuery& pRecord) { kept.insert(collation.cKey(pRecord.Fields(0)->AsString())); },
                deleteUsedParams(keptSql, FMarkParams()));
            return 0;
        });
        gone.reserve(objects.size());
        for (const QVariant& object : std::as_const(objects))
            if (!kept.contains(collation.cKey(object.toString())))
                gone << object;
    }
    const QString markSql = QStringLiteral("UPDATE ") + FIndexed(QStringLiteral("dbObject"), QStringLiteral("ObjectID"))
                            + QStringLiteral(" SET ") + FWhereMarkGUID + QStringLiteral(" WHERE ObjectID IN ({IN}) AND ")
                            + kMarkNotGUID + FNotProtected();
    return deleteLoggedBatch(markSql,
                             [&] { return kfgBatchExecIn(FirstQuery, markSql, gone, deleteUsedParams(markSql, FMarkParams())); });
}

qint32 TfrmDelete::FCheckBeforeDelete_CxnDef()
{
    const QString notMarked = kMarkNotGUID + QStringLiteral(" AND ");
    const QString object = QStringLiteral("ObjectID");
    const QString markedObjects = QStringLiteral("dbObject WHERE ") + FWhereMarkGUID;
    qint32 result = FUpdateRecordsIn(QStringLiteral("dbConnector"), FWhereMarkGUID, notMarked,
                                     QStringLiteral("ObjectIDOrigin"), object, markedObjects);
    result += FUpdateRecordsIn(QStringLiteral("dbConnector"), FWhereMarkGUID, notMarked, QStringLiteral("ObjectIDDestiny"),
                               object, markedObjects);
    // Through a marked occurrence only when no occurrence of it stays.
    result += FMarkCxnDefsOfMarkedOccs();
    if (result > 0)
        kfgLogInfo(QStringLiteral("Quantity of corrected records by FCheckBeforeDelete_CxnDef: ") + QString::number(result));
    return result;
}

qint32 TfrmDelete::FCheckBeforeDelete_CxnOcc()
{
    const QString notMarked = kMarkNotPoints + QStringLiteral(" AND ");
    const QString occurrence = QStringLiteral("ObjectOccID");
    const QString markedOccurrences = QStringLiteral("dbObjectOcc WHERE ") + FWhereMarkGUID;
    qint32 result = FUpdateRecordsIn(QStringLiteral("dbConnectorOcc"), FWhereMarkPoints, notMarked,
                                     QStringLiteral("ObjectOccIDOrigin"), occurrence, markedOccurrences);
    result += FUpdateRecordsIn(QStringLiteral("dbConnectorOcc"), FWhereMarkPoints, notMarked,
                               QStringLiteral("ObjectOccIDDestiny"), occurrence, markedOccurrences);
    const QString connector = QStringLiteral("ConnectorID");
    result += FUpdateRecordsIn(QStringLiteral("dbConnectorOcc"), FWhereMarkPoints, notMarked, connector, connector,
                               QStringLiteral("dbConnector WHERE ") + FWhereMarkGUID);
    if (result > 0)
        kfgLogInfo(QStringLiteral("Quantity of corrected records by FCheckBeforeDelete_CxnOcc: ") + QString::number(result));
    return result;
}

// ---- what the run keeps ----

void TfrmDelete::FMoveKeptDefinitions()
{
    // Definition, its own project and the project of each remaining model that shows it.
    const struct
    {
        const char* Table;
        const char* IdColumn;
        const char* OccTable;
    } kinds[] = {{"dbObject", "ObjectID", "dbObjectOcc"}, {"dbConnector", "ConnectorID", "dbConnectorOcc"}};
    for (const auto& kind : kinds) {
        const QString id = QLatin1String(kind.IdColumn);
        const bool objects = QLatin1String(kind.Table) == QLatin1String("dbObject");
        const QString nameColumns = objects ? QStringLiteral("d.Name, d.ObjectType") : QStringLiteral("NULL, 0");
        if (FOnServer()) {
            // From the marked groups out, each table by the index of the column it is joined by.
            FOpen(FirstQuery,
                  QStringLiteral("SELECT d.%1, dg.DatabaseID, g.DatabaseID, %2 FROM ").arg(id, nameColumns)
                      + FHeldRows(QStringLiteral("dbGroup"), QStringLiteral("dg")) + QStringLiteral(" STRAIGHT_JOIN ")
                      + FIndexedAs(QLatin1String(kind.Table), QStringLiteral("d"), QStringLiteral("GroupID"))
                      + QStringLiteral(" ON d.GroupID=dg.GroupID STRAIGHT_JOIN ")
                      + FIndexedAs(QLatin1String(kind.OccTable), QStringLiteral("o"), id)
                      + QStringLiteral(" ON o.%1=d.%1 STRAIGHT_JOIN ").arg(id)
                      + FIndexedAs(QStringLiteral("dbModel"), QStringLiteral("m"), QStringLiteral("ModelID"))
                      + QStringLiteral(" ON m.ModelID=o.ModelID STRAIGHT_JOIN ")
                      + FIndexedAs(QStringLiteral("dbGroup"), QStringLiteral("g"), QStringLiteral("GroupID"))
                      + QStringLiteral(" ON g.GroupID=m.GroupID WHERE ") + FHeldNot(QStringLiteral("dbModel"), QStringLiteral("m"))
                      + QStringLiteral(" ORDER BY d.%1, g.DatabaseID").arg(id),
                  {});
        } else {
            FOpen(FirstQuery,
                  QStringLiteral("SELECT d.%1, dg.DatabaseID, g.DatabaseID, %4 FROM %2 d"
                                 " INNER JOIN dbGroup dg ON dg.GroupID=d.GroupID"
                                 " INNER JOIN %3 o ON o.%1=d.%1"
                                 " INNER JOIN dbModel m ON m.ModelID=o.ModelID"
                                 " INNER JOIN dbGroup g ON g.GroupID=m.GroupID"
                                 " WHERE dg.CreationGUID=:MarkGUID AND (m.CreationGUID IS NULL OR m.CreationGUID<>:MarkGUID)"
                                 " ORDER BY d.%1, g.DatabaseID")
                      .arg(id, QLatin1String(kind.Table), QLatin1String(kind.OccTable), nameColumns),
                  FMarkParams());
        }
        QStringList order;
        QHash<QString, QString> own;
        QHash<QString, QPair<QString, int>> named;
        QHash<QString, QStringList> shownIn;
        for (FirstQuery->First(); !FirstQuery->Eof(); FirstQuery->Next()) {
            const QString definition = FirstQuery->Fields(0)->AsString();
            const QString project = FirstQuery->Fields(2)->AsString();
            if (!own.contains(definition)) {
                order << definition;
                own.insert(definition, FirstQuery->Fields(1)->AsString());
                named.insert(definition, {FirstQuery->Fields(3)->AsString(), FirstQuery->Fields(4)->AsInteger()});
            }
            QStringList& projects = shownIn[definition];
            if (!projects.contains(project))
                projects << project;
        }
        FirstQuery->Close();
        // The definitions by the group they move to, each group's set in one batch statement:
        // the targets are found in the list's order, so a refusal names the same project.
        QStringList groups;
        QHash<QString, QVariantList> moving;
        std::map<std::pair<QString, int>, kClassNameKeys> freeNames;
        for (const QString& definition : order) {
            // Its own project when a remaining model of it shows the definition, else the first
            // other that the user may change; only projects he may not change: nothing moves.
            const QStringList& projects = shownIn.value(definition);
            QString target = projects.contains(own.value(definition)) ? own.value(definition) : QString();
            for (int i = 0; target.isEmpty() && i < projects.size(); ++i)
                if (!FProtectedProjects.contains(projects[i]))
                    target = projects[i];
            if (target.isEmpty())
                FRefuseProtected(projects.value(0),
                                 QStringLiteral("usa definiciones del borrado, que pasarían \r\n \r\n"
                                                " a su grupo VIMO_Objects_Repository,"));
            const QString group = FRepositoryGroupOf(target);
            if (!moving.contains(group))
                groups << group;
            moving[group] << definition;
            if (target != own.value(definition)) {
                // Another project's import, copy or naming finds its objects by name under the
                // project's import lock: the move and the names it is checked against wait for it.
                if (FOnServer())
                    FirstQuery->Connection()->cSerialiseWriters(kfgProjectImportWriters(target), QStringLiteral("dbObject"),
                                                                AdoConnection::WriterWork::Deleting);
                if (objects)
                    FNameKeptDefinition(definition, named.value(definition).first, named.value(definition).second, target,
                                        freeNames);
            }
        }
        const QString moveSql = QStringLiteral("UPDATE ") + FIndexed(QLatin1String(kind.Table), id)
                                + QStringLiteral(" SET GroupID=:TargetGroup WHERE ") + id + QStringLiteral(" IN ({IN})");
        for (const QString& group : std::as_const(groups))
            deleteLoggedBatch(moveSql, [&] {
                return kfgBatchExecIn(FirstQuery, moveSql, moving.value(group), {{QStringLiteral("TargetGroup"), group}});
            });
    }
}

void TfrmDelete::FNameKeptDefinition(const QString& pObjectID, const QString& pName, int pObjectType,
                                     const QString& pDatabaseID, std::map<std::pair<QString, int>, kClassNameKeys>& pNames)
{
    const kClassMainServices* services = kfgMainServices();
    if (!services || !services->Methodology.cObjDataNameUniqueness(pObjectType))
        return;
    // A merge with the project's own object of the name would lose the moved one's data: it is
    // told apart with the suffix the silent name check gives.
    const auto key = std::make_pair(pDatabaseID, pObjectType);
    auto names = pNames.find(key);
    if (names == pNames.end()) {
        names = pNames.emplace(key, kClassNameKeys()).first;
        FOpen(SecondQuery,
              QStringLiteral("SELECT Name FROM dbObject WHERE ObjectType=:ObjectType"
                             " AND GroupID IN (SELECT GroupID FROM dbGroup WHERE DatabaseID=:DatabaseID)"),
              {{QStringLiteral("ObjectType"), pObjectType}, {QStringLiteral("DatabaseID"), pDatabaseID}});
        for (SecondQuery->First(); !SecondQuery->Eof(); SecondQuery->Next())
            names->second.cAdd(SecondQuery->Fields(0)->AsString(), QString());
        SecondQuery->Close();
    }
    const QString stored = pName.trimmed();
    QString name = stored;
    // Default names are never made unique.
    const bool defaultName = kfgNormalizeText(stored) == kfgNormalizeText(services->Methodology.cObjDataDefaultName(pObjectType, false));
    if (!defaultName && names->second.cFirst(kfgGetTextKey(stored))) {
        // The silent check's base: the text before the first " #".
        const qsizetype mark = stored.indexOf(QStringLiteral(" #"));
        name = names->second.cFreeName(mark < 0 ? stored : stored.left(mark));
        FRun(FirstQuery, QStringLiteral("UPDATE dbObject SET Name=:Name WHERE ObjectID=:ObjectID"),
             {{QStringLiteral("Name"), name}, {QStringLiteral("ObjectID"), pObjectID}});
    }
    names->second.cAdd(name, pObjectID);
}

QString TfrmDelete::FRepositoryGroupOf(const QString& pDatabaseID)
{
    if (FRepositoryGroups.contains(pDatabaseID))
        return FRepositoryGroups.value(pDatabaseID);
    const kSqlParams project{{QStringLiteral("DatabaseID"), pDatabaseID}};
    FOpen(FirstQuery,
          QStringLiteral("SELECT GroupID FROM dbGroup WHERE DatabaseID=:DatabaseID AND Name='VIMO_Objects_Repository' AND ")
              + (FOnServer() ? FHeldNot(QStringLiteral("dbGroup"), QStringLiteral("dbGroup")) : kMarkNotGUID),
          FMarkParams(project));
    const int found = FirstQuery->RecordCount();
    const QString group = found == 1 ? FirstQuery->Fields(0)->AsString() : QString();
    FirstQuery->Close();
    if (found != 1) {
        FRefusal = QStringLiteral(" GRUPO DE OBJETOS \r\n \r\n El proyecto ") + FProjectName(pDatabaseID)
                   + QStringLiteral(" \r\n \r\n usa definiciones del borrado y necesita \r\n \r\n"
                                    " un único grupo VIMO_Objects_Repository \r\n \r\n Nada fue borrado ");
        throw AdoError(QStringLiteral("project %1 has %2 objects-repository groups").arg(pDatabaseID).arg(found));
    }
    FRepositoryGroups.insert(pDatabaseID, group);
    return group;
}

QString TfrmDelete::FProjectName(const QString& pDatabaseID)
{
    FOpen(FirstQuery, QStringLiteral("SELECT Name FROM dbDatabase WHERE DatabaseID=:DatabaseID"),
          {{QStringLiteral("DatabaseID"), pDatabaseID}});
    const QString name = FirstQuery->Eof() ? pDatabaseID : FirstQuery->Fields(0)->AsString();
    FirstQuery->Close();
    return name;
}

// ---- other projects ----

void TfrmDelete::FFindProtectedProjects()
{
    // FScopeProject was found before the run's transaction began.
    FProtectedProjects.clear();
    FProtectedGroups.clear();
    const kClassMainServices* services = kfgMainServices();
    if (services && services->cUserMayChangeEveryProject())
        return;
    FOpen(FirstQuery, QStringLiteral("SELECT DatabaseID FROM dbDatabase ORDER BY DatabaseID"), {});
    for (FirstQuery->First(); !FirstQuery->Eof(); FirstQuery->Next()) {
        const QString project = FirstQuery->Fields(0)->AsString();
        if (project != FScopeProject && !(services && services->cUserMayChangeProject(project)))
            FProtectedProjects << project;
    }
    FirstQuery->Close();
    if (!FOnServer() || FProtectedProjects.isEmpty())
        return;
    const QString groupsSql = QStringLiteral("SELECT GroupID FROM dbGroup WHERE ")
                              + kfgSQLInCondition(QStringLiteral("DatabaseID"), &FProtectedProjects, QStringLiteral("Protected"))
                              + QStringLiteral(" ORDER BY GroupID");
    for (const QVariant& group : FKeysOf(groupsSql, FMarkParams()))
        FProtectedGroups << group.toString();
}

QString TfrmDelete::FNotProtected() const
{
    if (FProtectedProjects.isEmpty())
        return QString();
    if (FOnServer()) {
        if (FProtectedGroups.isEmpty())
            return QString();
        return QStringLiteral(" AND (GroupID IS NULL OR NOT ")
               + kfgSQLInCondition(QStringLiteral("GroupID"), &FProtectedGroups, QStringLiteral("ProtectedGroup"))
               + QStringLiteral(")");
    }
    return QStringLiteral(" AND (GroupID IS NULL OR GroupID NOT IN (SELECT GroupID FROM dbGroup WHERE ")
           + kfgSQLInCondition(QStringLiteral("DatabaseID"), &FProtectedProjects, QStringLiteral("Protected"))
           + QStringLiteral("))");
}

void TfrmDelete::FCheckProtectedMarks()
{
    if (FProtectedProjects.isEmpty())
        return;
    // The marked definitions first, through the mark's index: SQLite's planner, given a short
    // list of projects, went from their groups to every definition they hold (the rows of the
    // repository less this project's); its CROSS JOIN keeps the order as written. A server
    // starts from its held marks.
    const AdoConnection* connection = FirstQuery ? FirstQuery->Connection() : nullptr;
    const bool sqlite = connection && connection->Driver() == AdoDriver::SQLite;
    const QString join = sqlite ? QStringLiteral(" CROSS JOIN ") : QStringLiteral(" INNER JOIN ");
    for (const char* table : {"dbConnector", "dbObject"}) {
        QString marked = FOnServer() ? FHeldRows(QLatin1String(table), QStringLiteral("d")) + join
                                           + QStringLiteral("dbGroup g ON g.GroupID=d.GroupID WHERE ")
                                     : QLatin1String(table) + QStringLiteral(" d") + join
                                           + QStringLiteral("dbGroup g ON g.GroupID=d.GroupID WHERE d.CreationGUID=:MarkGUID AND ");
        // The marks keep each definition's group. Where every marked id is the id of one row
        // alone (counted through the id's index, without reading a row), that group is the
        // row's, and the marks are asked in place of the rows.
        if (FOnServer() && FHeldOneRowEach(QLatin1String(table)))
            marked = FHeld(QLatin1String(table)) + QStringLiteral(" d INNER JOIN dbGroup g ON g.GroupID=d.GroupID WHERE ");
        FOpen(FirstQuery,
              QStringLiteral("SELECT g.DatabaseID FROM ") + marked
                  + kfgSQLInCondition(QStringLiteral("g.DatabaseID"), &FProtectedProjects, QStringLiteral("Protected"))
                  + QStringLiteral(" ORDER BY g.DatabaseID"),
              FMarkParams());
        const QString project = FirstQuery->Eof() ? QString() : FirstQuery->Fields(0)->AsString();
        FirstQuery->Close();
        if (!project.isEmpty())
            FRefuseProtected(project, QStringLiteral("tiene relaciones con objetos del borrado, \r\n \r\n"
                                                     " que se borrarían con ellos,"));
    }
}

void TfrmDelete::FRefuseProtected(const QString& pDatabaseID, const QString& pReason)
{
    FRefusal = QStringLiteral(" PROYECTO SIN PERMISO \r\n \r\n El proyecto ") + FProjectName(pDatabaseID)
               + QStringLiteral(" \r\n \r\n ") + pReason
               + QStringLiteral(" \r\n \r\n y usted no puede modificar ese proyecto \r\n \r\n Nada fue borrado ");
    throw AdoError(QStringLiteral("the user may not change project %1").arg(pDatabaseID));
}

void TfrmDelete::FCheckModelLocks()
{
    const kClassMainServices* services = kfgMainServices();
    const QString user = services ? services->UserName : QString();
    const QString machine = services ? services->MachineName : QString();
    // Models deleted, models that lose occurrences, models whose parent goes.
    const QString held = QStringLiteral("FlagOpen=1 AND LastChangeDate IS NOT NULL AND NOT (%1)"
                                        " AND NOT (COALESCE(LastChangeUser,'')=:LockUser AND COALESCE(LastChangeMachine,'')=:LockMachine)")
                             .arg(kfgModelLockStaleSql(FirstQuery));
    const kSqlParams params = FMarkParams({{QStringLiteral("LockUser"), user}, {QStringLiteral("LockMachine"), machine}});
    if (FOnServer()) {
        FHeldCheckModelLocks(held, params);
        // No model another user holds: nothing was read.
        if (!FirstQuery->Active())
            return;
    } else {
        FOpen(FirstQuery,
              QStringLiteral("SELECT Name, LastChangeUser, LastChangeMachine FROM dbModel WHERE ") + held
                  + QStringLiteral(" AND (CreationGUID=:MarkGUID"
                                   " OR ModelIDParent IN (SELECT ModelID FROM dbModel WHERE CreationGUID=:MarkGUID)"
                                   " OR ModelID IN (SELECT ModelID FROM dbObjectOcc WHERE CreationGUID=:MarkGUID)"
                                   " OR ModelID IN (SELECT ModelID FROM dbConnectorOcc WHERE QuantPoints=:MarkPoints))"
                                   " ORDER BY Name"),
              params);
    }
    if (FirstQuery->Eof()) {
        FirstQuery->Close();
        return;
    }
    FirstQuery->First();
    const QString name = FirstQuery->Fields(0)->AsString();
    const QString holder = FirstQuery->Fields(1)->AsString();
    const QString holderMachine = FirstQuery->Fields(2)->AsString();
    FirstQuery->Close();
    FRefusal = QStringLiteral(" MODELO EN USO \r\n \r\n El modelo ") + name + QStringLiteral(" \r\n \r\n está siendo editado por ")
               + holder + QStringLiteral(" (") + holderMachine + QStringLiteral(") \r\n \r\n Nada fue borrado ");
    throw AdoError(QStringLiteral("model %1 is locked by %2 (%3)").arg(name, holder, holderMachine));
}

void TfrmDelete::FClearReferences()
{
    const QString model = QStringLiteral("ModelID");
    const QString markedModels = QStringLiteral("dbModel WHERE ") + FWhereMarkGUID;
    FUpdateRecordsIn(QStringLiteral("dbGroup"), QStringLiteral("GroupIDParent=NULL"), QString(),
                     QStringLiteral("GroupIDParent"), QStringLiteral("GroupID"),
                     QStringLiteral("dbGroup WHERE ") + FWhereMarkGUID);
    FUpdateRecordsIn(QStringLiteral("dbModel"), QStringLiteral("ModelIDParent=NULL"), QString(),
                     QStringLiteral("ModelIDParent"), model, markedModels);
    FUpdateRecordsIn(QStringLiteral("dbObject"), QStringLiteral("ModelIDChild=NULL"), QString(),
                     QStringLiteral("ModelIDChild"), model, markedModels);
    FUpdateRecordsIn(QStringLiteral("dbObject"), QStringLiteral("ModelIDAlloc=NULL"), QString(),
                     QStringLiteral("ModelIDAlloc"), model, markedModels);
}
