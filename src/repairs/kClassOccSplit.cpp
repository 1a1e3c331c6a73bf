#include "repairs/kClassOccSplit.h"

#include "platform/AdoCollation.h"
#include "platform/AdoConnection.h"
#include "platform/AdoError.h"
#include "platform/AdoField.h"
#include "platform/AdoParam.h"
#include "platform/AdoQuery.h"
#include "platform/AdoTransaction.h"
#include "repairs/kToolsStatements.h"
#include "repository/kClassAdoParam.h"
#include "repository/kRepositorySchema.h"
#include "repository/kfgBatch.h"
#include "repository/kfgRecords.h"
#include "util/kfgConvert.h"
#include "util/kfgMessages.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>
#include <vector>

namespace {

// A failed step of the split: the command's text for it and the database's reason.
struct SplitFailure
{
    QString Text;
    QString Reason;
};

struct SplitRange
{
    int Min, Max, Capacity;
    const char* Noun;
};

SplitRange splitRange(kClassOccSplit::eKind pKind)
{
    return pKind == kClassOccSplit::eKind::Gateways ? SplitRange{150, 156, 4000, "gateway"}
                                                    : SplitRange{160, 189, 80000, "event"};
}

// The columns of a connector definition after its id, for a copy of the whole row.
QString connectorDataColumns()
{
    static const QString columns = [] {
        QStringList names;
        for (const kColumnDef& column : *kfgFindRepositoryTable(QStringLiteral("dbConnector")))
            names << QString::fromUtf16(column.Name);
        names.removeFirst();
        return names.join(u',');
    }();
    return columns;
}

// A text written as the record functions write it, empty as NULL: nothing but blanks and control
// characters is NULL.
QVariant textOrNull(const QString& pText)
{
    for (const QChar c : pText)
        if (c.unicode() > 32)
            return pText;
    return QVariant();
}

// The integer of the column as the split always read it: 0 for NULL or a value out of range.
int integerOf(AdoQuery& pQuery, int pColumn)
{
    try {
        return pQuery.Fields(pColumn)->AsInteger();
    } catch (const AdoError&) {
        return 0;
    }
}

// Rows per statement of the writes (an update binds three markers a row).
constexpr int kWriteRows = kfgBatchRows;
// The object copies, which the batch insert cuts again to the markers a statement may hold.
constexpr int kCopyRows = kfgBatchRows;

// One statement per slice of the rows.
template <typename List>
QList<List> slices(const List& pItems, int pSize)
{
    QList<List> result;
    for (qsizetype begin = 0; begin < pItems.size(); begin += pSize)
        result << pItems.mid(begin, pSize);
    return result;
}

// "CASE <key> WHEN ? THEN ? ... ELSE <otherwise> END" over the pairs, their values appended to
// pValues in the order of the markers.
QString caseOf(const QString& pKey, const QList<std::pair<QString, QVariant>>& pPairs, const QString& pOtherwise,
               QVariantList& pValues)
{
    QString sql = QStringLiteral("CASE ") + pKey;
    for (const auto& [key, value] : pPairs) {
        sql += QStringLiteral(" WHEN :P") + QString::number(pValues.size());
        pValues << key;
        sql += QStringLiteral(" THEN :P") + QString::number(pValues.size());
        pValues << value;
    }
    return sql + QStringLiteral(" ELSE ") + pOtherwise + QStringLiteral(" END");
}

// " IN (...)" over the ids, appended to pValues as above.
QString inOf(const QVariantList& pIds, QVariantList& pValues)
{
    QString sql = QStringLiteral(" IN (");
    for (qsizetype i = 0; i < pIds.size(); ++i) {
        sql += (i > 0 ? QStringLiteral(",:P") : QStringLiteral(":P")) + QString::number(pValues.size());
        pValues << pIds[i];
    }
    return sql + QLatin1Char(')');
}

// Runs the statement with its markers bound in the order they appear (found by position: a
// statement of a thousand markers looked up by name spends its time on the names). A text
// binds as text, an invalid value as NULL text. The rows affected.
int execInOrder(AdoQuery* pQuery, const QString& pSql, const QVariantList& pValues)
{
    pQuery->SetSQL(pSql);
    for (qsizetype i = 0; i < pValues.size(); ++i) {
        AdoParam* param = pQuery->Params(int(i));
        param->SetDataType(kfgBatchTypeOf(pValues[i]));
        param->SetValue(pValues[i].isValid() ? pValues[i] : QVariant());
    }
    pQuery->ExecSQL();
    return qMax(0, pQuery->RowsAffected());
}

}  // namespace

// What the split reads first and then writes: the state of every row it touches as the
// statements of one object after another would leave it, so that each table is written a batch
// of rows at a time at the end.
struct kClassOccSplit::Plan
{
    struct Object
    {
        QString GroupID;
        int ObjectType = 0;
        QString Name;
        int NamePosition = 0;
        QString Identifier, Description, CreationUser, CreationMachine, CreationDate, LastChangeUser,
            LastChangeMachine, LastChangeDate, CreationGUID;
        QStringList Occurrences;
    };
    struct Connector
    {
        QString Id;
        // The row in the database this one is a copy of (itself for a row that was there).
        int Root = 0;
        // The ends as the row holds them now: a NULL is a null text.
        QString Origin, Destiny;
        // Still the value of the root row in the database (so also the object the database
        // matches with it), or a copy of the split object.
        bool OriginKept = true, DestinyKept = true;
        // The split objects the database matches with the root row's ends.
        QString OriginMatch, DestinyMatch;
        // Its connector occurrences as the joined read returns them: id, origin and destiny
        // object occurrences.
        QList<std::array<QString, 3>> Occurrences;
        bool Copy = false;
        bool Changed = false;
        // The text of the redistribution that wrote it, should its write fail.
        QString FailText;
    };

    // By the key of the ids, as the database compares them (kClassOccSplit::FKey).
    QHash<QString, Object> Objects;
    // The split objects that are still there with occurrences, in the order of the list.
    QStringList Split;
    // The copy of each occurrence, in the order made.
    QList<std::pair<QString, QString>> ObjectCopies;
    std::vector<Connector> Connectors;
    // The connectors whose root row the database matches with each split object, by its key.
    QHash<QString, std::vector<int>> AtObject;
    // The definition each moved connector occurrence ends on, with the copy it went to first,
    // by the key of the occurrence's id.
    QHash<QString, QString> ConnectorOccTarget;
    QStringList ConnectorOccMoved;
    QHash<QString, int> ConnectorOccCopy;
};

kClassOccSplit::kClassOccSplit(eKind pKind, AdoQuery* pListQuery, AdoQuery* pWorkQuery)
    : Kind(pKind), pListQuery(pListQuery), pWorkQuery(pWorkQuery)
{
}

QString kClassOccSplit::FKey(const QString& pId) const
{
    return pWorkQuery->Connection()->Collation().cKey(pId);
}

int kClassOccSplit::cCapacity() const
{
    return splitRange(Kind).Capacity;
}

QString kClassOccSplit::FText(const char* pPattern) const
{
    return QString::fromLatin1(pPattern).arg(QLatin1String(splitRange(Kind).Noun));
}

QString kClassOccSplit::cLimitText() const
{
    return FText("Duplicated %1s limit exceeded - Limit is ") + QString::number(cCapacity());
}

QString kClassOccSplit::cCountText() const
{
    return FText("Duplicated %1s = ") + QString::number(Duplicates.size());
}

QStringList kClassOccSplit::cClosingTexts() const
{
    if (Kind == eKind::Gateways)
        return {};
    return {QStringLiteral("Quantity of updates = ") + QString::number(Updates),
            QStringLiteral("Quantity Origin = ") + QString::number(OriginTotal),
            QStringLiteral("Quantity Destiny = ") + QString::number(DestinyTotal)};
}

void kClassOccSplit::FFail(const QString& pText, const QString& pReason) const
{
    throw SplitFailure{pText, pReason};
}

bool kClassOccSplit::cScan()
{
    Duplicates.clear();
    LimitReached = false;
    LastError.clear();
    const SplitRange range = splitRange(Kind);
    try {
        kClassAdoParam list(pListQuery);
        list.cFieldAdd(QStringLiteral("ObjectID"));
        if (!list.cSetSQL_Select(QStringLiteral("dbObject"),
                                 QStringLiteral("ObjectType>=:ObjectTypeMin AND ") + QStringLiteral("ObjectType<=:ObjectTypeMax"),
                                 QString())
            || !list.cSetParamInteger(QStringLiteral("ObjectTypeMin"), range.Min)
            || !list.cSetParamInteger(QStringLiteral("ObjectTypeMax"), range.Max) || !list.cOpen())
            FFail(FText("Could not read the %1 objects"), list.cGetLastError());
        QStringList objects;
        for (int row = 0; row < list.cQuantRecords(); ++row) {
            objects << list.cGetValueString(0);
            pListQuery->Next();
        }
        // The occurrences of all of them, counted a batch of objects at a time: grouped, and
        // looked up, by their ids as the database compares them, so each object counts the
        // occurrences its own read found (an object row stored twice counts them once).
        QHash<QString, int> shown;
        try {
            kfgBatchReadIn(pWorkQuery,
                           QStringLiteral("SELECT ObjectID, COUNT(*) FROM dbObjectOcc WHERE ObjectID IN ({IN}) GROUP BY ObjectID"),
                           kfgBatchValues(objects), [&](AdoQuery& pQuery) {
                               shown.insert(FKey(ktools::text(&pQuery, 0)), integerOf(pQuery, 1));
                           });
        } catch (const AdoError& error) {
            FFail(FText("Could not read the %1 occurrences"), error.message());
        }
        for (const QString& objectId : objects) {
            if (shown.value(FKey(objectId)) >= 2) {
                if (Duplicates.size() >= range.Capacity) {
                    LimitReached = true;
                    break;
                }
                Duplicates << objectId;
            }
        }
        return true;
    } catch (const SplitFailure& failure) {
        LastError = failure.Text;
        kfgLogError(failure.Text + QStringLiteral(": ") + failure.Reason);
    } catch (const std::exception& error) {
        LastError = FText("Could not read the %1 objects");
        kfgLogError(LastError + QStringLiteral(": ") + QString::fromUtf8(error.what()));
    }
    Duplicates.clear();
    return false;
}

bool kClassOccSplit::cSplit()
{
    Updates = OriginTotal = DestinyTotal = 0;
    LastError.clear();
    try {
        AdoTransaction transaction(*pWorkQuery->Connection());
        Plan plan;
        FReadObjects(plan);
        FReadConnectors(plan);
        // Each object as the split of one after another leaves the rows: a relationship between
        // two split objects takes the first one's copy and is then read again for the second.
        for (const QString& objectId : std::as_const(plan.Split)) {
            const Plan::Object& object = *plan.Objects.constFind(FKey(objectId));
            QStringList copies;
            for (const QString& occurrenceId : object.Occurrences) {
                const QString copyId = QStringLiteral("O") + kfgNewGUID();
                plan.ObjectCopies.append({occurrenceId, copyId});
                copies << copyId;
            }
            FRedistributeConnectors(plan, objectId, object.Occurrences, copies);
            Updates += int(object.Occurrences.size());
        }
        FWrite(plan);
        transaction.cCommit();
        return true;
    } catch (const SplitFailure& failure) {
        LastError = failure.Text;
        kfgLogError(failure.Text + QStringLiteral(": ") + failure.Reason);
    } catch (const std::exception& error) {
        LastError = QStringLiteral("Unexpected error on TfrmMDI::mnuHaldDatabaseEnsureOcc")
                    + QLatin1String(Kind == eKind::Gateways ? "Gateway" : "Event") + QStringLiteral("Click");
        kfgLogError(LastError + QStringLiteral(": ") + QString::fromUtf8(error.what()));
    }
    Updates = OriginTotal = DestinyTotal = 0;
    return false;
}

void kClassOccSplit::FReadObjects(Plan& pPlan)
{
    const bool events = Kind == eKind::Events;
    try {
        kfgBatchReadIn(pWorkQuery,
                       QStringLiteral("SELECT ObjectID, GroupID, ObjectType, Name, NamePosition, Identifier, Description, "
                                      "CreationUser, CreationMachine, CreationDate, LastChangeUser, LastChangeMachine, "
                                      "LastChangeDate")
                           + QLatin1String(events ? ", CreationGUID" : "")
                           + QStringLiteral(" FROM dbObject WHERE ObjectID IN ({IN})"),
                       kfgBatchValues(Duplicates), [&](AdoQuery& pQuery) {
                           Plan::Object object;
                           object.GroupID = pQuery.Fields(1)->AsString();
                           object.ObjectType = integerOf(pQuery, 2);
                           object.Name = pQuery.Fields(3)->AsString();
                           object.NamePosition = integerOf(pQuery, 4);
                           object.Identifier = pQuery.Fields(5)->AsString();
                           object.Description = pQuery.Fields(6)->AsString();
                           object.CreationUser = pQuery.Fields(7)->AsString();
                           object.CreationMachine = pQuery.Fields(8)->AsString();
                           // Dates go back as stored (a NULL stays NULL), whatever their year.
                           object.CreationDate = ktools::text(&pQuery, 9);
                           object.LastChangeUser = pQuery.Fields(10)->AsString();
                           object.LastChangeMachine = pQuery.Fields(11)->AsString();
                           object.LastChangeDate = ktools::text(&pQuery, 12);
                           if (events)
                               object.CreationGUID = pQuery.Fields(13)->AsString();
                           // The first row of an id, as the object's own read took it.
                           const QString key = FKey(pQuery.Fields(0)->AsString());
                           if (!pPlan.Objects.contains(key))
                               pPlan.Objects.insert(key, object);
                       });
    } catch (const AdoError& error) {
        FFail(FText("Could not read the duplicated %1"), error.message());
    }
    // Gone since the scan: not split.
    QStringList present;
    for (const QString& objectId : std::as_const(Duplicates))
        if (pPlan.Objects.contains(FKey(objectId)))
            present << objectId;
    try {
        // Each occurrence once, with the object its own read of the occurrences matched it to.
        kfgBatchReadIn(pWorkQuery, QStringLiteral("SELECT ObjectID, ObjectOccID FROM dbObjectOcc WHERE ObjectID IN ({IN})"),
                       kfgBatchValues(present), [&](AdoQuery& pQuery) {
                           const auto found = pPlan.Objects.find(FKey(pQuery.Fields(0)->AsString()));
                           if (found != pPlan.Objects.end())
                               found->Occurrences << pQuery.Fields(1)->AsString();
                       });
    } catch (const AdoError& error) {
        FFail(FText("Could not read the duplicated %1 occurrences"), error.message());
    }
    // An id listed twice (a row stored twice, or in another case) found its occurrences moved
    // when its second turn came: split once.
    QSet<QString> split;
    for (const QString& objectId : std::as_const(present)) {
        const QString key = FKey(objectId);
        if (!split.contains(key) && !pPlan.Objects.constFind(key)->Occurrences.isEmpty()) {
            split.insert(key);
            pPlan.Split << objectId;
        }
    }
}

void kClassOccSplit::FReadConnectors(Plan& pPlan)
{
    const QString originText = FText("Could not update the %1 connector origins");
    QHash<QString, int> byId;
    try {
        // The definitions at either end of a split object, each end matched as the database
        // compares ids.
        for (const bool origin : {true, false}) {
            const QString end = origin ? QStringLiteral("ObjectIDOrigin") : QStringLiteral("ObjectIDDestiny");
            kfgBatchReadIn(pWorkQuery,
                           QStringLiteral("SELECT dbObject.ObjectID, dbConnector.ConnectorID, dbConnector.ObjectIDOrigin, "
                                          "dbConnector.ObjectIDDestiny FROM dbObject JOIN dbConnector ON dbConnector.")
                               + end + QStringLiteral(" = dbObject.ObjectID WHERE dbObject.ObjectID IN ({IN})"),
                           kfgBatchValues(pPlan.Split), [&](AdoQuery& pQuery) {
                               const QString id = ktools::text(&pQuery, 1);
                               auto found = byId.find(id);
                               if (found == byId.end()) {
                                   found = byId.insert(id, int(pPlan.Connectors.size()));
                                   Plan::Connector connector;
                                   connector.Id = id;
                                   connector.Root = *found;
                                   connector.Origin = ktools::text(&pQuery, 2);
                                   connector.Destiny = ktools::text(&pQuery, 3);
                                   pPlan.Connectors.push_back(connector);
                               }
                               const QString objectId = ktools::text(&pQuery, 0);
                               (origin ? pPlan.Connectors[*found].OriginMatch : pPlan.Connectors[*found].DestinyMatch) =
                                   objectId;
                               std::vector<int>& at = pPlan.AtObject[FKey(objectId)];
                               if (at.empty() || at.back() != *found)
                                   at.push_back(*found);
                           });
        }
        QStringList ids;
        for (const Plan::Connector& connector : pPlan.Connectors)
            ids << connector.Id;
        kfgBatchReadIn(pWorkQuery,
                       QStringLiteral("SELECT dbConnector.ConnectorID, dbConnectorOcc.ConnectorOccID, "
                                      "dbConnectorOcc.ObjectOccIDOrigin, dbConnectorOcc.ObjectOccIDDestiny FROM dbConnector "
                                      "JOIN dbConnectorOcc ON dbConnectorOcc.ConnectorID = dbConnector.ConnectorID "
                                      "WHERE dbConnector.ConnectorID IN ({IN})"),
                       kfgBatchValues(ids), [&](AdoQuery& pQuery) {
                           const auto found = byId.constFind(ktools::text(&pQuery, 0));
                           if (found != byId.constEnd())
                               pPlan.Connectors[*found].Occurrences.push_back(
                                   {ktools::text(&pQuery, 1), ktools::text(&pQuery, 2), ktools::text(&pQuery, 3)});
                       });
    } catch (const AdoError& error) {
        FFail(originText, error.message());
    }
}

void kClassOccSplit::FRedistributeConnectors(Plan& pPlan, const QString& pObjectID, const QStringList& pOccurrences,
                                             const QStringList& pCopies)
{
    const QString originText = FText("Could not update the %1 connector origins");
    const QString destinyText = FText("Could not update the %1 connector destinies");
    // The definitions a read at this object finds now: an end that names a copy already is no
    // longer at any split object.
    std::vector<int> definitions;
    const QString objectKey = FKey(pObjectID);
    std::vector<int> candidates = pPlan.AtObject.value(objectKey);
    // In the order the rows were read or made.
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    for (const int index : candidates) {
        const Plan::Connector& connector = pPlan.Connectors[size_t(index)];
        const Plan::Connector& root = pPlan.Connectors[size_t(connector.Root)];
        if ((connector.OriginKept && FKey(root.OriginMatch) == objectKey)
            || (connector.DestinyKept && FKey(root.DestinyMatch) == objectKey))
            definitions.push_back(index);
    }

    const auto copyAt = [&](const QString& pOccurrence) {
        const int index = int(pOccurrences.indexOf(pOccurrence));
        return index < 0 ? 0 : index;
    };
    for (const int index : definitions) {
        const Plan::Connector definition = pPlan.Connectors[size_t(index)];
        bool atOrigin = definition.Origin == pObjectID;
        bool atDestiny = definition.Destiny == pObjectID;
        if (!atOrigin && !atDestiny) {
            // A database that compares ids without case found it.
            atOrigin = definition.Origin.compare(pObjectID, Qt::CaseInsensitive) == 0;
            atDestiny = definition.Destiny.compare(pObjectID, Qt::CaseInsensitive) == 0;
        }
        // The copies each end of a connector occurrence touches, each pair once, in the order met;
        // a definition without occurrence there goes to the first copy.
        QList<std::pair<int, int>> keys;
        QList<QList<std::array<QString, 3>>> members;
        for (const auto& occurrence : definition.Occurrences) {
            const std::pair<int, int> key{atOrigin ? copyAt(occurrence[1]) : -1, atDestiny ? copyAt(occurrence[2]) : -1};
            qsizetype group = keys.indexOf(key);
            if (group < 0) {
                keys << key;
                members << QList<std::array<QString, 3>>();
                group = keys.size() - 1;
            }
            members[group] << occurrence;
        }
        if (keys.isEmpty()) {
            keys << std::pair<int, int>{atOrigin ? 0 : -1, atDestiny ? 0 : -1};
            members << QList<std::array<QString, 3>>();
        }
        const QString failText = atOrigin ? originText : destinyText;
        // Matched by the database at neither end as this code compares them: the update would name
        // no column to set, and the statement fails.
        if (!atOrigin && !atDestiny)
            FFail(failText, QStringLiteral("no end of the connector definition names the object"));
        for (qsizetype group = 0; group < keys.size(); ++group) {
            int target = index;
            if (group > 0) {
                Plan::Connector copy = pPlan.Connectors[size_t(index)];
                copy.Id = QStringLiteral("C") + kfgNewGUID();
                copy.Copy = true;
                copy.FailText = failText;
                copy.Occurrences = members[group];
                target = int(pPlan.Connectors.size());
                pPlan.Connectors.push_back(copy);
                for (const auto& occurrence : members[group]) {
                    const QString occurrenceKey = FKey(occurrence[0]);
                    if (!pPlan.ConnectorOccTarget.contains(occurrenceKey)) {
                        pPlan.ConnectorOccMoved << occurrence[0];
                        pPlan.ConnectorOccCopy.insert(occurrenceKey, target);
                    }
                    pPlan.ConnectorOccTarget.insert(occurrenceKey, copy.Id);
                }
            } else {
                pPlan.Connectors[size_t(index)].Occurrences = members[0];
            }
            Plan::Connector& written = pPlan.Connectors[size_t(target)];
            written.Changed = true;
            if (written.FailText.isEmpty())
                written.FailText = failText;
            if (keys[group].first >= 0) {
                written.Origin = pCopies[keys[group].first];
                written.OriginKept = false;
                ++OriginTotal;
            }
            if (keys[group].second >= 0) {
                written.Destiny = pCopies[keys[group].second];
                written.DestinyKept = false;
                ++DestinyTotal;
            }
            // A copy is found again at the split object its other end still names.
            if (group > 0) {
                const Plan::Connector& root = pPlan.Connectors[size_t(written.Root)];
                if (written.OriginKept && !root.OriginMatch.isEmpty())
                    pPlan.AtObject[FKey(root.OriginMatch)].push_back(target);
                if (written.DestinyKept && !root.DestinyMatch.isEmpty())
                    pPlan.AtObject[FKey(root.DestinyMatch)].push_back(target);
            }
        }
    }
}

void kClassOccSplit::FWrite(const Plan& pPlan)
{
    const bool events = Kind == eKind::Events;
    QHash<QString, const Plan::Object*> objectOf;
    for (const QString& objectId : pPlan.Split) {
        const Plan::Object& object = *pPlan.Objects.constFind(FKey(objectId));
        for (const QString& occurrenceId : object.Occurrences)
            objectOf.insert(occurrenceId, &object);
    }

    // The copies of the objects, as a new object written with the original's data restored on it.
    try {
        const auto text = [](const QString& pName) { return kfgBatchColumn{pName, ftString}; };
        const auto integer = [](const QString& pName) { return kfgBatchColumn{pName, ftInteger}; };
        const QList<kfgBatchColumn> columns{
            text(QStringLiteral("ObjectID")),          text(QStringLiteral("GroupID")),
            text(QStringLiteral("Name")),              text(QStringLiteral("Identifier")),
            text(QStringLiteral("Description")),       integer(QStringLiteral("ObjectType")),
            text(QStringLiteral("CreationGUID")),      text(QStringLiteral("CreationUser")),
            text(QStringLiteral("LastChangeUser")),    text(QStringLiteral("CreationMachine")),
            text(QStringLiteral("LastChangeMachine")), text(QStringLiteral("CreationDate")),
            text(QStringLiteral("LastChangeDate")),    integer(QStringLiteral("NamePosition")),
            integer(QStringLiteral("FlagOpen"))};
        QList<QVariantList> rows;
        rows.reserve(pPlan.ObjectCopies.size());
        for (const auto& [occurrenceId, copyId] : pPlan.ObjectCopies) {
            const Plan::Object& object = *objectOf.value(occurrenceId);
            rows.append({copyId, textOrNull(object.GroupID), textOrNull(object.Name), textOrNull(object.Identifier),
                         textOrNull(object.Description), object.ObjectType,
                         events ? textOrNull(object.CreationGUID) : QVariant(copyId), textOrNull(object.CreationUser),
                         textOrNull(object.LastChangeUser), textOrNull(object.CreationMachine),
                         textOrNull(object.LastChangeMachine), textOrNull(object.CreationDate),
                         textOrNull(object.LastChangeDate), object.NamePosition, 0});
        }
        for (const QList<QVariantList>& slice : slices(rows, kCopyRows))
            if (kfgBatchInsert(pWorkQuery, QStringLiteral("dbObject"), columns, slice) != slice.size())
                FFail(FText("Could not create an independent %1 object"), QStringLiteral("copies not all written"));
    } catch (const AdoError& error) {
        FFail(FText("Could not create an independent %1 object"), error.message());
    }

    // Every occurrence to its copy.
    for (const auto& slice : slices(pPlan.ObjectCopies, kWriteRows)) {
        QList<std::pair<QString, QVariant>> pairs;
        QVariantList ids;
        for (const auto& [occurrenceId, copyId] : slice) {
            pairs.append({occurrenceId, copyId});
            ids << occurrenceId;
        }
        int rows = 0;
        try {
            QVariantList values;
            QString sql = QStringLiteral("UPDATE dbObjectOcc SET ObjectID=")
                          + caseOf(QStringLiteral("ObjectOccID"), pairs, QStringLiteral("ObjectID"), values);
            sql += QStringLiteral(" WHERE ObjectOccID") + inOf(ids, values);
            rows = execInOrder(pWorkQuery, sql, values);
        } catch (const AdoError& error) {
            FFail(FText("Could not update the %1 occurrence"), error.message());
        }
        if (rows != slice.size())
            FFail(events ? QStringLiteral("Unexpected quantity of updated event occurrences")
                         : FText("Could not update the %1 occurrence"),
                  QString());
    }

    // The copies of the connector definitions: each the whole row of the definition it comes from,
    // which the database still holds as it was, its ends and creation GUID set below. One
    // statement for a slice of copies, each its own SELECT (a compound SELECT of SQLite takes 500
    // at most).
    std::vector<int> copies;
    for (int index = 0; index < int(pPlan.Connectors.size()); ++index)
        if (pPlan.Connectors[size_t(index)].Copy)
            copies.push_back(index);
    const QString columns = connectorDataColumns();
    for (qsizetype begin = 0; begin < qsizetype(copies.size()); begin += kWriteRows) {
        const qsizetype end = qMin(qsizetype(copies.size()), begin + kWriteRows);
        QString sql = QStringLiteral("INSERT INTO dbConnector (ConnectorID,") + columns + QStringLiteral(") ");
        QVariantList values;
        for (qsizetype i = begin; i < end; ++i) {
            const Plan::Connector& copy = pPlan.Connectors[size_t(copies[size_t(i)])];
            if (i > begin)
                sql += QStringLiteral(" UNION ALL ");
            sql += QStringLiteral("SELECT :P") + QString::number(values.size()) + QLatin1Char(',') + columns
                   + QStringLiteral(" FROM dbConnector WHERE ConnectorID=:P") + QString::number(values.size() + 1);
            values << copy.Id << pPlan.Connectors[size_t(copy.Root)].Id;
        }
        const QString& failText = pPlan.Connectors[size_t(copies[size_t(begin)])].FailText;
        try {
            if (execInOrder(pWorkQuery, sql, values) != end - begin)
                FFail(failText, QStringLiteral("connector definition not copied"));
        } catch (const AdoError& error) {
            FFail(failText, error.message());
        }
    }

    // The connector occurrences to the copies they ended on.
    for (const QStringList& slice : slices(pPlan.ConnectorOccMoved, kWriteRows)) {
        QList<std::pair<QString, QVariant>> pairs;
        for (const QString& occurrenceId : slice)
            pairs.append({occurrenceId, pPlan.ConnectorOccTarget.value(FKey(occurrenceId))});
        const QString& failText = pPlan.Connectors[size_t(pPlan.ConnectorOccCopy.value(FKey(slice.front())))].FailText;
        int rows = 0;
        try {
            QVariantList values;
            QString sql = QStringLiteral("UPDATE dbConnectorOcc SET ConnectorID=")
                          + caseOf(QStringLiteral("ConnectorOccID"), pairs, QStringLiteral("ConnectorID"), values);
            sql += QStringLiteral(" WHERE ConnectorOccID") + inOf(kfgBatchValues(slice), values);
            rows = execInOrder(pWorkQuery, sql, values);
        } catch (const AdoError& error) {
            FFail(failText, error.message());
        }
        if (rows != slice.size())
            FFail(failText, QStringLiteral("connector occurrence not moved"));
    }

    // The ends that now name copies, and each copy's own creation GUID.
    std::vector<int> changed;
    for (int index = 0; index < int(pPlan.Connectors.size()); ++index)
        if (pPlan.Connectors[size_t(index)].Changed)
            changed.push_back(index);
    for (qsizetype begin = 0; begin < qsizetype(changed.size()); begin += kWriteRows) {
        const qsizetype end = qMin(qsizetype(changed.size()), begin + kWriteRows);
        QList<std::pair<QString, QVariant>> origins, destinies, guids;
        QVariantList ids;
        for (qsizetype i = begin; i < end; ++i) {
            const Plan::Connector& connector = pPlan.Connectors[size_t(changed[size_t(i)])];
            ids << connector.Id;
            if (!connector.OriginKept)
                origins.append({connector.Id, connector.Origin});
            if (!connector.DestinyKept)
                destinies.append({connector.Id, connector.Destiny});
            if (connector.Copy)
                guids.append({connector.Id, connector.Id});
        }
        QVariantList values;
        QStringList assignments;
        if (!origins.isEmpty())
            assignments << QStringLiteral("ObjectIDOrigin=")
                               + caseOf(QStringLiteral("ConnectorID"), origins, QStringLiteral("ObjectIDOrigin"), values);
        if (!destinies.isEmpty())
            assignments << QStringLiteral("ObjectIDDestiny=")
                               + caseOf(QStringLiteral("ConnectorID"), destinies, QStringLiteral("ObjectIDDestiny"), values);
        if (!guids.isEmpty())
            assignments << QStringLiteral("CreationGUID=")
                               + caseOf(QStringLiteral("ConnectorID"), guids, QStringLiteral("CreationGUID"), values);
        try {
            const QString sql = QStringLiteral("UPDATE dbConnector SET ") + assignments.join(u',')
                                + QStringLiteral(" WHERE ConnectorID") + inOf(ids, values);
            execInOrder(pWorkQuery, sql, values);
        } catch (const AdoError& error) {
            FFail(pPlan.Connectors[size_t(changed[size_t(begin)])].FailText, error.message());
        }
    }
}
