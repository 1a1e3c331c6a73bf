#include "maintenance/kClassDefrag.h"

#include "core/kClassMainServices.h"
#include "platform/AdoCollation.h"
#include "platform/AdoConnection.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "platform/AdoTransaction.h"
#include "repository/kfgBatch.h"
#include "repository/kfgRecords.h"
#include "util/kfgMessages.h"

#include <QProgressBar>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <vector>

namespace {

constexpr int kDefragRowsMax = 2000;
constexpr int kDefragNotesMax = 9;

const QString kDefragRepositoryName = QStringLiteral("VIMO_Objects_Repository");
// The project's groups as a sub-select on the bound :DatabaseID.
const QString kDefragGroups = QStringLiteral("(SELECT GroupID FROM dbGroup WHERE DatabaseID = :DatabaseID)");

// A statement of the run failed: the run ends and is undone.
struct DefragStatementFailed : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

void defragOpen(AdoQuery* pQuery, const QString& pSql, const kSqlParams& pParams)
{
    if (!kfgQueryOpen(pQuery, pSql, pParams))
        throw DefragStatementFailed(pSql.toStdString());
}

// The value of the first column of the first row; empty for no row.
QString defragFirstValue(AdoQuery* pQuery, const QString& pSql, const kSqlParams& pParams)
{
    defragOpen(pQuery, pSql, pParams);
    return pQuery->Eof() ? QString() : pQuery->Fields(0)->AsString();
}

// The working rows of a step: the selection's row count goes to the found count, and at most
// 2000 rows are copied before the first per-row statement reuses the query.
std::vector<QStringList> defragWorkingRows(AdoQuery* pQuery, const QString& pSql, const kSqlParams& pParams,
                                           qint32& pFound)
{
    defragOpen(pQuery, pSql, pParams);
    const int count = pQuery->RecordCount();
    pFound += count;
    std::vector<QStringList> rows;
    rows.reserve(size_t(std::min(count, kDefragRowsMax)));
    pQuery->First();
    for (int row = 0; row < std::min(count, kDefragRowsMax); ++row) {
        QStringList values;
        for (int field = 0; field < pQuery->FieldCount(); ++field)
            values << pQuery->Fields(field)->AsString();
        rows.push_back(values);
        pQuery->Next();
    }
    return rows;
}

// A group of the project other than the given one and not its repository group, the first the
// database returns; empty for none.
QString defragOtherGroup(AdoQuery* pQuery, const QString& pDatabaseID, const QString& pCurrentGroup)
{
    return defragFirstValue(pQuery,
                            QStringLiteral("SELECT GroupID FROM dbGroup WHERE DatabaseID = :DatabaseID AND GroupID <> :CurrentGroup"
                                           " AND Name <> :Name"),
                            {{QStringLiteral("DatabaseID"), pDatabaseID},
                             {QStringLiteral("CurrentGroup"), pCurrentGroup},
                             {QStringLiteral("Name"), kDefragRepositoryName}});
}

// One column of the working rows.
QStringList defragColumn(const std::vector<QStringList>& pRows, int pColumn)
{
    QStringList values;
    values.reserve(qsizetype(pRows.size()));
    for (const QStringList& row : pRows)
        values.append(row[pColumn]);
    return values;
}

// The values once each, in their order: as texts, or as the database compares them (pKey).
QVariantList defragDistinct(const QStringList& pValues, const std::function<QString(const QString&)>& pKey = {})
{
    QVariantList values;
    QSet<QString> seen;
    for (const QString& value : pValues) {
        const QString key = pKey ? pKey(value) : value;
        if (!seen.contains(key)) {
            seen.insert(key);
            values.append(value);
        }
    }
    return values;
}

}  // namespace

bool kClassDefrag::cSetControls(AdoQuery* pQuery, QProgressBar* pProgressBar)
{
    Query = pQuery;
    ProgressBar = pProgressBar;
    return true;
}

void kClassDefrag::FSetProgress(int pValue)
{
    if (ProgressBar == nullptr)
        return;
    ProgressBar->setValue(pValue);
    ProgressBar->repaint();
}

bool kClassDefrag::cDefragment(const QString& pDatabaseID)
{
    DatabaseID = pDatabaseID;
    RunStarted = false;
    RunFailed = false;
    GroupRights.clear();
    TableWrites.clear();
    if (Query == nullptr || Query->Connection() == nullptr)
        return false;
    const kClassMainServices* services = kfgMainServices();
    MayChangeEveryProject = services != nullptr && services->cUserMayChangeEveryProject();
    try {
        // Asked before the transaction: the level a session gives is that of its next one.
        ReadsOneState = FReadsOneState();
        // The whole run is one unit: a failed statement leaves the repository as it was.
        AdoTransaction transaction(*Query->Connection());
        // Left when the run ends, however it ends.
        struct InRunMark
        {
            bool& Mark;
            explicit InRunMark(bool& pMark) : Mark(pMark) { Mark = true; }
            ~InRunMark() { Mark = false; }
        } inRun(InRun);
        if (!FGetRepositoryID(DatabaseID, RepositoryID))
            return false;
        RunStarted = true;
        static const int kStepProgress[9] = {10, 25, 30, 45, 60, 65, 75, 85, 97};
        int previousFound = 0;
        int note = -1;
        bool result = false;
        for (;;) {
            QuantFound = 0;
            QuantMoved = 0;
            NoUsedObjectsAt = -1;
            NoUsedConnectorsAt = -1;
            FSetProgress(0);
            const std::function<void()> steps[9] = {
                [this] { FMoveChildModels(); },
                [this] { FMoveUsedObjects(); },
                [this] { FMoveObjectModels(QStringLiteral("ModelIDChild")); },
                [this] { FMoveObjectModels(QStringLiteral("ModelIDAlloc")); },
                [this] { FMoveObjectsUsedElsewhere(); },
                [this] { FMoveUsedConnectors(); },
                [this] { FMoveUsedObjects2(); },
                [this] { FMoveUsedConnectors2(); },
                [this] { FMoveConnectorsUsedElsewhere(); },
            };
            for (int step = 0; step < 9; ++step) {
                steps[step]();
                FSetProgress(kStepProgress[step]);
            }
            FSetProgress(100);
            if (QuantFound == 0 || QuantFound == QuantMoved) {
                result = true;
                break;
            }
            // The same count again: the same fragments keep failing.
            if (QuantFound == previousFound)
                break;
            previousFound = QuantFound;
            ++note;
            kfgLogInfo(QStringLiteral("Loop ") + QString::number(note));
            if (note >= kDefragNotesMax)
                break;
        }
        transaction.cCommit();
        return result;
    } catch (const std::exception& error) {
        kfgLogError(QStringLiteral("Defragmentation undone: ") + QString::fromUtf8(error.what()));
    } catch (...) {
        kfgLogError(QStringLiteral("Defragmentation undone"));
    }
    RunFailed = true;
    QuantFound = 0;
    QuantMoved = 0;
    return false;
}

bool kClassDefrag::FGetRepositoryID(const QString& pDatabaseID, QString& pGroupID)
{
    defragOpen(Query, QStringLiteral("SELECT GroupID FROM dbGroup WHERE DatabaseID = :DatabaseID AND Name = :Name"),
               {{QStringLiteral("DatabaseID"), pDatabaseID}, {QStringLiteral("Name"), kDefragRepositoryName}});
    if (Query->RecordCount() != 1)
        return false;
    pGroupID = Query->Fields(0)->AsString();
    return true;
}

void kClassDefrag::FRememberGroupRight(const QString& pGroupID, const QString& pProjectID)
{
    const kClassMainServices* services = kfgMainServices();
    // A group of no project takes nothing from anyone.
    const bool allowed = pProjectID.isEmpty() || pProjectID == DatabaseID
                         || (services != nullptr && services->cUserMayChangeProject(pProjectID));
    GroupRights.insert(pGroupID, allowed);
}

bool kClassDefrag::FMayChangeGroupProject(const QString& pGroupID)
{
    if (MayChangeEveryProject)
        return true;
    const auto known = GroupRights.constFind(pGroupID);
    if (known != GroupRights.constEnd())
        return known.value();
    FRememberGroupRight(pGroupID, defragFirstValue(Query, QStringLiteral("SELECT DatabaseID FROM dbGroup WHERE GroupID = :GroupID"),
                                                   {{QStringLiteral("GroupID"), pGroupID}}));
    return GroupRights.value(pGroupID);
}

QString kClassDefrag::FKey(const QString& pId) const
{
    return Query->Connection()->Collation().cKey(pId);
}

void kClassDefrag::FLoadGroupRights(const QStringList& pGroupIDs)
{
    if (MayChangeEveryProject)
        return;
    QVariantList unknown;
    QSet<QString> asked;
    for (const QString& group : pGroupIDs) {
        if (!GroupRights.contains(group) && !asked.contains(group)) {
            asked.insert(group);
            unknown.append(group);
        }
    }
    // By the group ids as the database matched them to the asked ones (a reference may write a
    // group's id in another case); the first row of an id, as the single look-up read it.
    QHash<QString, QString> projects;
    kfgBatchReadIn(Query, QStringLiteral("SELECT GroupID, DatabaseID FROM dbGroup WHERE GroupID IN ({IN})"), unknown,
                   [&](AdoQuery& pRow) {
                       const QString key = FKey(pRow.Fields(0)->AsString());
                       if (!projects.contains(key))
                           projects.insert(key, pRow.Fields(1)->AsString());
                   });
    for (const QVariant& group : unknown)
        FRememberGroupRight(group.toString(), projects.value(FKey(group.toString())));
}

// The moves of one step. Each row's move is decided in the step's order as its single-row update
// would have gone: the rights see the row's group at that moment, and a move counts when the
// update would report its one row. What the rows end with is written when the step ends, one
// statement per batch of rows going to the same place, so that the next step's selection sees it.
// Rows are known by their ids as the database compares them: a single-row update reached every
// row whose id the database finds equal to the one it was given.
struct kClassDefrag::FStepMoves
{
    FStepMoves(kClassDefrag& pDefrag, const QString& pTable, const QString& pIdColumn, bool pWithLevel)
        : Defrag(pDefrag), Table(pTable), IdColumn(pIdColumn), WithLevel(pWithLevel)
    {
    }

    QString key(const QString& pId) const { return Defrag.FKey(pId); }

    // Reads the current group of the rows not read yet, and how many rows each id has. Table and
    // column are the steps' own names.
    void load(const QStringList& pIds)
    {
        QVariantList unread;
        for (const QString& id : pIds) {
            const QString idKey = key(id);
            if (!Loaded.contains(idKey)) {
                Loaded.insert(idKey);
                unread.append(id);
            }
        }
        kfgBatchReadIn(Defrag.Query,
                       QStringLiteral("SELECT ") + IdColumn + QStringLiteral(", GroupID FROM ") + Table + QStringLiteral(" WHERE ")
                           + IdColumn + QStringLiteral(" IN ({IN})"),
                       unread, [&](AdoQuery& pRow) {
                           const QString idKey = key(pRow.Fields(0)->AsString());
                           // The group of the first row, as the row's own look-up read it.
                           if (++Rows[idKey] == 1)
                               Groups.insert(idKey, pRow.Fields(1)->AsString());
                       });
    }

    // What the rights of the step's moves need, read up front: the rows' groups and the projects
    // of those groups and of the targets.
    void loadRights(const QStringList& pIds, const QStringList& pTargets)
    {
        if (Defrag.MayChangeEveryProject)
            return;
        load(pIds);
        Defrag.FLoadGroupRights(Groups.values() + pTargets);
    }

    // The row's move to the group (and level); true when its update would have reported one row.
    bool move(const QString& pId, const QString& pGroup, int pLevel = 0)
    {
        if (!Defrag.MayChangeEveryProject)
            load({pId});
        const QString idKey = key(pId);
        const bool known = Loaded.contains(idKey);
        const auto current = Groups.constFind(idKey);
        // A row read and not found: its update would change nothing.
        if (known && current == Groups.constEnd())
            return false;
        if (!Defrag.MayChangeEveryProject
            && !(Defrag.FMayChangeGroupProject(current.value()) && Defrag.FMayChangeGroupProject(pGroup)))
            return false;
        if (known)
            Groups.insert(idKey, pGroup);
        auto place = Places.find(idKey);
        if (place == Places.end()) {
            place = Places.insert(idKey, Place{});
            place->Id = pId;
            Order.append(idKey);
        }
        place->Group = pGroup;
        place->Level = pLevel;
        // An id of several rows moves them all, and its update reports more than one row.
        const auto rows = Rows.constFind(idKey);
        if (rows != Rows.constEnd() && rows.value() != 1)
            return false;
        ++place->Counted;
        return true;
    }

    // Writes the places the rows ended with.
    void flush()
    {
        QList<QPair<Place, QVariantList>> batches;
        QHash<QString, qsizetype> batchOfPlace;
        qint64 expected = 0;
        for (const QString& idKey : std::as_const(Order)) {
            const Place& place = Places[idKey];
            const QString batchKey = place.Group + QLatin1Char('\n') + (WithLevel ? QString::number(place.Level) : QString());
            auto batch = batchOfPlace.constFind(batchKey);
            if (batch == batchOfPlace.constEnd()) {
                batch = batchOfPlace.insert(batchKey, batches.size());
                batches.append({place, {}});
            }
            batches[batch.value()].second.append(place.Id);
            expected += Rows.value(idKey, 1);
        }
        const QString where = QStringLiteral(" WHERE ") + IdColumn + QStringLiteral(" IN ({IN})");
        if (!batches.isEmpty())
            ++Defrag.TableWrites[Table];
        int written = 0;
        for (const auto& [place, ids] : std::as_const(batches)) {
            if (WithLevel)
                written += kfgBatchExecIn(Defrag.Query,
                                          QStringLiteral("UPDATE ") + Table + QStringLiteral(" SET GroupID = :GroupID, ModelLevel = :ModelLevel") + where,
                                          ids, {{QStringLiteral("GroupID"), place.Group}, {QStringLiteral("ModelLevel"), place.Level}});
            else
                written += kfgBatchExecIn(Defrag.Query, QStringLiteral("UPDATE ") + Table + QStringLiteral(" SET GroupID = :GroupID") + where,
                                          ids, {{QStringLiteral("GroupID"), place.Group}});
        }
        if (written != expected) {
            // Rows that went away under the run, or ids not read that several rows have: their
            // updates reported no row, or more than one.
            QVariantList all;
            for (const QString& idKey : std::as_const(Order))
                all.append(Places[idKey].Id);
            QHash<QString, int> present;
            kfgBatchReadIn(Defrag.Query, QStringLiteral("SELECT ") + IdColumn + QStringLiteral(" FROM ") + Table + where, all,
                           [&](AdoQuery& pRow) { ++present[key(pRow.Fields(0)->AsString())]; });
            for (const QString& idKey : std::as_const(Order)) {
                const int rows = present.value(idKey);
                if (rows != 1)
                    Defrag.QuantMoved -= Places[idKey].Counted;
                Rows.insert(idKey, rows);
                if (rows == 0) {
                    Loaded.insert(idKey);
                    Groups.remove(idKey);
                }
            }
        }
        Places.clear();
        Order.clear();
    }

    struct Place
    {
        QString Id;  // as the first move named the row
        QString Group;
        int Level = 0;
        int Counted = 0;
    };

    kClassDefrag& Defrag;
    const QString Table, IdColumn;
    const bool WithLevel;
    // By the key of the rows' ids: the rows whose group was read, the groups of those found as the
    // moves leave them, and how many rows an id has where that is known.
    QSet<QString> Loaded;
    QHash<QString, QString> Groups;
    QHash<QString, int> Rows;
    // The rows moved since the last write, in the order of their first move.
    QHash<QString, Place> Places;
    QStringList Order;
};

bool kClassDefrag::FTargetGroupOfModel(const QString& pDatabaseID, const QString& pModelID, QString& pGroupID)
{
    defragOpen(Query, QStringLiteral("SELECT GroupID FROM dbModel WHERE ModelID = :ModelID"),
               {{QStringLiteral("ModelID"), pModelID}});
    if (Query->Eof())
        return false;
    const QString current = Query->Fields(0)->AsString();
    const kSqlParams model{{QStringLiteral("ModelID"), pModelID}, {QStringLiteral("CurrentGroup"), current}};
    for (const QString& column : {QStringLiteral("ModelIDChild"), QStringLiteral("ModelIDAlloc")}) {
        const QString group = defragFirstValue(
            Query,
            QStringLiteral("SELECT SUBMODEL.GroupID FROM dbObjectOcc, dbObject, dbModel SUBMODEL"
                           " WHERE dbObjectOcc.ModelID = :ModelID AND dbObjectOcc.ObjectID = dbObject.ObjectID"
                           " AND dbObject.")
                + column + QStringLiteral(" = SUBMODEL.ModelID AND SUBMODEL.GroupID <> :CurrentGroup"),
            model);
        if (!group.isEmpty()) {
            pGroupID = group;
            return true;
        }
    }
    const QString group = defragOtherGroup(Query, pDatabaseID, current);
    if (group.isEmpty())
        return false;
    pGroupID = group;
    return true;
}

bool kClassDefrag::FOtherDatabaseOfObject(const QString& pObjectID, const QString& pDatabaseID, QString& pOtherID)
{
    pOtherID = defragFirstValue(
        Query,
        QStringLiteral("SELECT dbDatabase.DatabaseID FROM dbDatabase, dbGroup, dbModel, dbObjectOcc"
                       " WHERE dbObjectOcc.ModelID = dbModel.ModelID AND dbModel.GroupID = dbGroup.GroupID"
                       " AND dbGroup.DatabaseID = dbDatabase.DatabaseID AND dbObjectOcc.ObjectID = :ObjectID"
                       " AND dbDatabase.DatabaseID <> :DatabaseID"),
        {{QStringLiteral("ObjectID"), pObjectID}, {QStringLiteral("DatabaseID"), pDatabaseID}});
    return !pOtherID.isEmpty();
}

bool kClassDefrag::FOtherDatabaseOfConnector(const QString& pConnectorID, const QString& pDatabaseID,
                                             QString& pOtherID)
{
    pOtherID = defragFirstValue(
        Query,
        QStringLiteral("SELECT dbDatabase.DatabaseID FROM dbDatabase, dbGroup, dbModel, dbConnectorOcc"
                       " WHERE dbConnectorOcc.ModelID = dbModel.ModelID AND dbModel.GroupID = dbGroup.GroupID"
                       " AND dbGroup.DatabaseID = dbDatabase.DatabaseID AND dbConnectorOcc.ConnectorID = :ConnectorID"
                       " AND dbDatabase.DatabaseID <> :DatabaseID"),
        {{QStringLiteral("ConnectorID"), pConnectorID}, {QStringLiteral("DatabaseID"), pDatabaseID}});
    return !pOtherID.isEmpty();
}

void kClassDefrag::FMoveChildModels()
{
    const auto rows = defragWorkingRows(
        Query,
        QStringLiteral("SELECT CHILD.ModelID, PARENT.GroupID, PARENT.ModelLevel FROM dbModel CHILD, dbModel PARENT"
                       " WHERE CHILD.ModelIDParent = PARENT.ModelID AND ")
            + kfgSQLGroupOutsideProject(QStringLiteral("CHILD.GroupID")) + QStringLiteral(" AND PARENT.GroupID IN ") + kDefragGroups
            + QStringLiteral(" ORDER BY CHILD.ModelLevel"),
        {{QStringLiteral("DatabaseID"), DatabaseID}}, QuantFound);
    FStepMoves moves(*this, QStringLiteral("dbModel"), QStringLiteral("ModelID"), true);
    moves.loadRights(defragColumn(rows, 0), defragColumn(rows, 1));
    for (const QStringList& row : rows)
        if (moves.move(row[0], row[1], row[2].toInt() + 1))
            ++QuantMoved;
    moves.flush();
}

void kClassDefrag::FMoveIntoRepository(const QString& pTable, const QString& pIdColumn, const QString& pSelection,
                                       bool pKnownEmpty)
{
    const auto rows = pKnownEmpty ? std::vector<QStringList>()
                                  : defragWorkingRows(Query, pSelection, {{QStringLiteral("DatabaseID"), DatabaseID}}, QuantFound);
    FStepMoves moves(*this, pTable, pIdColumn, false);
    moves.loadRights(defragColumn(rows, 0), {RepositoryID});
    for (const QStringList& row : rows)
        if (moves.move(row[0], RepositoryID))
            ++QuantMoved;
    moves.flush();
}

void kClassDefrag::FMoveIntoOtherRepositories(const QString& pTable, const QString& pIdColumn, const QString& pOccTable,
                                              const QString& pSelection)
{
    const auto rows = defragWorkingRows(Query, pSelection, {{QStringLiteral("DatabaseID"), DatabaseID}}, QuantFound);
    const QStringList ids = defragColumn(rows, 0);
    const QVariantList distinct = defragDistinct(ids);
    // The other projects each row occurs in, by the key of the id as the occurrences write it.
    // The step moves only definitions, so the models and groups these come from stay as they
    // are while it runs.
    QHash<QString, QStringList> projectsOf;
    kfgBatchReadIn(Query,
                   QStringLiteral("SELECT ") + pOccTable + QLatin1Char('.') + pIdColumn
                       + QStringLiteral(", dbDatabase.DatabaseID FROM dbDatabase, dbGroup, dbModel, ") + pOccTable
                       + QStringLiteral(" WHERE ") + pOccTable
                       + QStringLiteral(".ModelID = dbModel.ModelID AND dbModel.GroupID = dbGroup.GroupID"
                                        " AND dbGroup.DatabaseID = dbDatabase.DatabaseID AND ")
                       + pOccTable + QLatin1Char('.') + pIdColumn
                       + QStringLiteral(" IN ({IN}) AND dbDatabase.DatabaseID <> :DatabaseID"),
                   distinct,
                   [&](AdoQuery& pRow) {
                       QStringList& projects = projectsOf[FKey(pRow.Fields(0)->AsString())];
                       const QString project = pRow.Fields(1)->AsString();
                       if (!projects.contains(project))
                           projects.append(project);
                   },
                   {{QStringLiteral("DatabaseID"), DatabaseID}});
    // The project each row goes to; empty for none. Where a row occurs in several, the one the
    // database returns first, as the row's own look-up finds it.
    QHash<QString, QString> otherOf;
    QStringList others;
    for (const QVariant& value : distinct) {
        const QString id = value.toString();
        const QStringList projects = projectsOf.value(FKey(id));
        QString other = projects.size() == 1 ? projects.first() : QString();
        if (projects.size() > 1) {
            if (pOccTable == QStringLiteral("dbObjectOcc"))
                FOtherDatabaseOfObject(id, DatabaseID, other);
            else
                FOtherDatabaseOfConnector(id, DatabaseID, other);
        }
        otherOf.insert(id, other);
        if (!other.isEmpty() && !others.contains(other))
            others.append(other);
    }
    // Each of those projects' only repository group, by the key of the project's id.
    QHash<QString, QStringList> repositoriesOf;
    kfgBatchReadIn(Query, QStringLiteral("SELECT DatabaseID, GroupID FROM dbGroup WHERE Name = :Name AND DatabaseID IN ({IN})"),
                   defragDistinct(others, [this](const QString& pId) { return FKey(pId); }),
                   [&](AdoQuery& pRow) { repositoriesOf[FKey(pRow.Fields(0)->AsString())].append(pRow.Fields(1)->AsString()); },
                   {{QStringLiteral("Name"), kDefragRepositoryName}});
    QStringList targets;
    for (const QString& other : std::as_const(others))
        targets << repositoriesOf.value(FKey(other));
    FStepMoves moves(*this, pTable, pIdColumn, false);
    moves.loadRights(ids, targets);
    for (const QString& id : ids) {
        const QStringList repositories = repositoriesOf.value(FKey(otherOf.value(id)));
        if (repositories.size() == 1 && moves.move(id, repositories.first()))
            ++QuantMoved;
    }
    moves.flush();
}

void kClassDefrag::FMoveUsedObjects()
{
    const qint32 found = QuantFound;
    FMoveIntoRepository(QStringLiteral("dbObject"), QStringLiteral("ObjectID"),
                        QStringLiteral("SELECT dbObject.ObjectID FROM dbModel, dbObject, dbObjectOcc"
                                       " WHERE dbModel.ModelID = dbObjectOcc.ModelID AND dbObjectOcc.ObjectID = dbObject.ObjectID"
                                       " AND dbModel.GroupID IN ")
                            + kDefragGroups + QStringLiteral(" AND ") + kfgSQLGroupOutsideProject(QStringLiteral("dbObject.GroupID")));
    NoUsedObjectsAt = QuantFound == found ? FWritesTo({QStringLiteral("dbModel"), QStringLiteral("dbObject")}) : -1;
}

void kClassDefrag::FMoveObjectModels(const QString& pColumn)
{
    // The column is one of the two names the pass passes in.
    const auto rows = defragWorkingRows(
        Query,
        QStringLiteral("SELECT dbObject.") + pColumn + QStringLiteral(" FROM dbModel, dbObject WHERE dbObject.GroupID IN ")
            + kDefragGroups + QStringLiteral(" AND dbObject.") + pColumn
            + QStringLiteral(" = dbModel.ModelID AND ") + kfgSQLGroupOutsideProject(QStringLiteral("dbModel.GroupID")),
        {{QStringLiteral("DatabaseID"), DatabaseID}}, QuantFound);
    const QStringList models = defragColumn(rows, 0);
    FStepMoves moves(*this, QStringLiteral("dbModel"), QStringLiteral("ModelID"), false);
    // A model's target depends on its own group as the step's moves leave it.
    moves.load(models);
    // The sub-models of the objects on each model, through either column, read once; their
    // groups are followed in memory as the step moves them. Models by the key of their ids.
    const QString subColumns[2] = {QStringLiteral("ModelIDChild"), QStringLiteral("ModelIDAlloc")};
    QHash<QString, QStringList> subModelsOf[2];
    const QVariantList distinct = defragDistinct(models, [this](const QString& pId) { return FKey(pId); });
    for (int link = 0; link < 2; ++link) {
        kfgBatchReadIn(Query,
                       QStringLiteral("SELECT dbObjectOcc.ModelID, SUBMODEL.ModelID, SUBMODEL.GroupID"
                                      " FROM dbObjectOcc, dbObject, dbModel SUBMODEL WHERE dbObjectOcc.ModelID IN ({IN})"
                                      " AND dbObjectOcc.ObjectID = dbObject.ObjectID AND dbObject.")
                           + subColumns[link] + QStringLiteral(" = SUBMODEL.ModelID"),
                       distinct, [&](AdoQuery& pRow) {
                           const QString subModel = pRow.Fields(1)->AsString();
                           subModelsOf[link][FKey(pRow.Fields(0)->AsString())].append(subModel);
                           const QString subKey = FKey(subModel);
                           if (!moves.Loaded.contains(subKey)) {
                               moves.Loaded.insert(subKey);
                               moves.Groups.insert(subKey, pRow.Fields(2)->AsString());
                           }
                       });
    }
    // The project's groups a model may go to when no sub-model shows the way.
    QStringList projectGroups;
    defragOpen(Query, QStringLiteral("SELECT GroupID FROM dbGroup WHERE DatabaseID = :DatabaseID AND Name <> :Name"),
               {{QStringLiteral("DatabaseID"), DatabaseID}, {QStringLiteral("Name"), kDefragRepositoryName}});
    for (Query->First(); !Query->Eof(); Query->Next())
        projectGroups.append(Query->Fields(0)->AsString());
    Query->Close();
    if (!MayChangeEveryProject)
        FLoadGroupRights(moves.Groups.values() + projectGroups);
    QHash<QString, QString> otherGroupOf;

    // The target as the model's own look-ups find it. Where several groups qualify, which one a
    // look-up returns first is the database's, so it is asked with the moves so far written; so
    // it is where one group is written in several ways (the look-ups compare them as the
    // database does, and return one of the ways).
    const auto target = [&](const QString& pModel, QString& pGroup) {
        const QString modelKey = FKey(pModel);
        const auto found = moves.Groups.constFind(modelKey);
        if (found == moves.Groups.constEnd())
            return false;
        const QString current = found.value();
        const QString currentKey = FKey(current);
        for (int link = 0; link < 2; ++link) {
            QStringList groups;
            for (const QString& subModel : subModelsOf[link].value(modelKey)) {
                const QString group = moves.Groups.value(FKey(subModel));
                if (FKey(group) != currentKey && !groups.contains(group))
                    groups.append(group);
            }
            if (groups.size() > 1) {
                moves.flush();
                return FTargetGroupOfModel(DatabaseID, pModel, pGroup);
            }
            // A look-up whose rows all name an empty group finds none.
            if (groups.size() == 1 && !groups.first().isEmpty()) {
                pGroup = groups.first();
                return true;
            }
        }
        QStringList groups;
        for (const QString& group : std::as_const(projectGroups))
            if (FKey(group) != currentKey && !groups.contains(group))
                groups.append(group);
        if (groups.size() > 1) {
            // The project's groups do not move: one look-up per current group.
            auto known = otherGroupOf.constFind(currentKey);
            if (known == otherGroupOf.constEnd())
                known = otherGroupOf.insert(currentKey, defragOtherGroup(Query, DatabaseID, current));
            pGroup = known.value();
        } else {
            pGroup = groups.isEmpty() ? QString() : groups.first();
        }
        return !pGroup.isEmpty();
    };
    for (const QString& model : models) {
        QString group;
        if (target(model, group) && moves.move(model, group))
            ++QuantMoved;
    }
    moves.flush();
}

void kClassDefrag::FMoveObjectsUsedElsewhere()
{
    FMoveIntoOtherRepositories(QStringLiteral("dbObject"), QStringLiteral("ObjectID"), QStringLiteral("dbObjectOcc"),
                               QStringLiteral("SELECT dbObject.ObjectID FROM dbModel, dbObject, dbObjectOcc"
                                              " WHERE dbModel.ModelID = dbObjectOcc.ModelID AND dbObjectOcc.ObjectID = dbObject.ObjectID"
                                              " AND ")
                                   + kfgSQLGroupOutsideProject(QStringLiteral("dbModel.GroupID")) + QStringLiteral(" AND dbObject.GroupID IN ")
                                   + kDefragGroups);
}

void kClassDefrag::FMoveUsedConnectors()
{
    const qint32 found = QuantFound;
    FMoveIntoRepository(QStringLiteral("dbConnector"), QStringLiteral("ConnectorID"),
                        QStringLiteral("SELECT dbConnector.ConnectorID FROM dbModel, dbConnector, dbConnectorOcc"
                                       " WHERE dbModel.ModelID = dbConnectorOcc.ModelID"
                                       " AND dbConnectorOcc.ConnectorID = dbConnector.ConnectorID AND dbModel.GroupID IN ")
                            + kDefragGroups + QStringLiteral(" AND ") + kfgSQLGroupOutsideProject(QStringLiteral("dbConnector.GroupID")));
    NoUsedConnectorsAt = QuantFound == found ? FWritesTo({QStringLiteral("dbModel"), QStringLiteral("dbConnector")}) : -1;
}

bool kClassDefrag::FStillNone(qint64 pNoneAt, const QStringList& pTables) const
{
    // The tables are as the empty selection read them unless the run wrote to them since.
    return InRun && ReadsOneState && pNoneAt >= 0 && FWritesTo(pTables) == pNoneAt;
}

bool kClassDefrag::FReadsOneState()
{
    // On SQLite the run's transaction keeps every other writer out from its first read to its
    // end. On MariaDB a transaction at repeatable read reads the state of its first read (and its
    // own writes); at the other levels a read may see what other users committed meanwhile, and
    // so may one of a server whose level is not asked here.
    const AdoDriver driver = Query->Connection()->Driver();
    if (driver == AdoDriver::SQLite)
        return true;
    if (driver != AdoDriver::MariaDB)
        return false;
    for (const char* variable : {"tx_isolation", "transaction_isolation"}) {
        if (!kfgQueryOpen(Query, QStringLiteral("SELECT @@") + QLatin1String(variable)))
            continue;
        const QString level = Query->Eof() ? QString() : Query->Fields(0)->AsString().toUpper().replace(QLatin1Char('-'), QLatin1Char(' '));
        Query->Close();
        return level == QStringLiteral("REPEATABLE READ");
    }
    return false;
}

qint64 kClassDefrag::FWritesTo(const QStringList& pTables) const
{
    qint64 writes = 0;
    for (const QString& table : pTables)
        writes += TableWrites.value(table);
    return writes;
}

void kClassDefrag::FMoveUsedObjects2()
{
    // The same rows as the step of used objects asks for, by the models' ids in place of the
    // join: where that step found none and neither models nor objects were written since, this
    // one finds none either, and its read of every occurrence of the project is left out.
    FMoveIntoRepository(QStringLiteral("dbObject"), QStringLiteral("ObjectID"),
                        QStringLiteral("SELECT dbObject.ObjectID FROM dbObjectOcc, dbObject WHERE dbObjectOcc.ObjectID = dbObject.ObjectID"
                                       " AND dbObjectOcc.ModelID IN (SELECT ModelID FROM dbModel WHERE GroupID IN ")
                            + kDefragGroups + QStringLiteral(") AND ") + kfgSQLGroupOutsideProject(QStringLiteral("dbObject.GroupID")),
                        FStillNone(NoUsedObjectsAt, {QStringLiteral("dbModel"), QStringLiteral("dbObject")}));
}

void kClassDefrag::FMoveUsedConnectors2()
{
    // As the second step of used objects, for the relationships.
    FMoveIntoRepository(QStringLiteral("dbConnector"), QStringLiteral("ConnectorID"),
                        QStringLiteral("SELECT dbConnector.ConnectorID FROM dbConnectorOcc, dbConnector"
                                       " WHERE dbConnectorOcc.ConnectorID = dbConnector.ConnectorID"
                                       " AND dbConnectorOcc.ModelID IN (SELECT ModelID FROM dbModel WHERE GroupID IN ")
                            + kDefragGroups + QStringLiteral(") AND ") + kfgSQLGroupOutsideProject(QStringLiteral("dbConnector.GroupID")),
                        FStillNone(NoUsedConnectorsAt, {QStringLiteral("dbModel"), QStringLiteral("dbConnector")}));
}

void kClassDefrag::FMoveConnectorsUsedElsewhere()
{
    FMoveIntoOtherRepositories(QStringLiteral("dbConnector"), QStringLiteral("ConnectorID"), QStringLiteral("dbConnectorOcc"),
                               QStringLiteral("SELECT dbConnector.ConnectorID FROM dbModel, dbConnector, dbConnectorOcc"
                                              " WHERE dbModel.ModelID = dbConnectorOcc.ModelID"
                                              " AND dbConnectorOcc.ConnectorID = dbConnector.ConnectorID AND ")
                                   + kfgSQLGroupOutsideProject(QStringLiteral("dbModel.GroupID")) + QStringLiteral(" AND dbConnector.GroupID IN ")
                                   + kDefragGroups);
}
