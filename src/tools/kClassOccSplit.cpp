/*
 * Gives every occurrence of a shared gateway or event object a definition of its own and points
 * the connector definitions at the new copies. A scan collects in Duplicates the ids of the
 * objects that have two or more occurrences, and the split works through that list, so the scan
 * has to come first. For each id the split reads the row and its occurrences, inserts one copy per
 * occurrence, moves the occurrences over and then redistributes the connectors, all within one
 * transaction on the work query's connection. A failed step is thrown as a SplitFailure, which the
 * scan or the split turns into LastError and a log line.
 */
#include "tools/kClassOccSplit.h"

#include "platform/AdoError.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "platform/AdoTransaction.h"
#include "repository/kClassAdoParam.h"
#include "repository/kRepositorySchema.h"
#include "repository/kfgRecords.h"
#include "tools/kToolsStatements.h"
#include "util/kfgConvert.h"
#include "util/kfgMessages.h"

#include <QHash>

#include <array>
#include <vector>

namespace {

// A failed step of the split: the command's text for it and the database's reason.
struct SplitFailure
{
    // Ends up in LastError, while the reason below goes to the log only.
    QString Text;
    QString Reason;
};

// What differs between the two kinds: the inclusive bounds of ObjectType, the most duplicates one
// scan collects, and the noun put into the messages.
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
    // Built on the first call and kept, since the schema table it reads is the same for each
    // connector copied. The lookup result is dereferenced unchecked, so dbConnector has to be in
    // that table.
    static const QString columns = [] {
        QStringList names;
        for (const kColumnDef& column : *kfgFindRepositoryTable(QStringLiteral("dbConnector")))
            names << QString::fromUtf16(column.Name);
        // Relies on the id being the first column of the schema table. The copying statement names
        // ConnectorID itself, so with another order it would name that column twice and miss one.
        names.removeFirst();
        return names.join(u',');
    }();
    return columns;
}

}  // namespace

kClassOccSplit::kClassOccSplit(eKind pKind, AdoQuery* pListQuery, AdoQuery* pWorkQuery)
    : Kind(pKind), pListQuery(pListQuery), pWorkQuery(pWorkQuery)
{
}

int kClassOccSplit::cCapacity() const
{
    return splitRange(Kind).Capacity;
}

QString kClassOccSplit::FText(const char* pPattern) const
{
    // Replaces %1 with the noun, so "Duplicated %1s = " becomes "Duplicated gateways = " for
    // gateways.
    return QString::fromLatin1(pPattern).arg(QLatin1String(splitRange(Kind).Noun));
}

QString kClassOccSplit::cLimitText() const
{
    // The number is appended after the noun is filled in. For events the text ends in "Limit is
    // 80000". It does not look at LimitReached; that is for the caller to test.
    return FText("Duplicated %1s limit exceeded - Limit is ") + QString::number(cCapacity());
}

QString kClassOccSplit::cCountText() const
{
    // Counts objects, not occurrences. The split leaves Duplicates as it is, so the text is the
    // same before and after it.
    return FText("Duplicated %1s = ") + QString::number(Duplicates.size());
}

QStringList kClassOccSplit::cClosingTexts() const
{
    if (Kind == eKind::Gateways)
        return {};
    // The totals of the last split: occurrences moved to a copy, then connector definition updates
    // that set an origin and those that set a destiny. All three are 0 after a failed split.
    return {QStringLiteral("Quantity of updates = ") + QString::number(Updates),
            QStringLiteral("Quantity Origin = ") + QString::number(OriginTotal),
            QStringLiteral("Quantity Destiny = ") + QString::number(DestinyTotal)};
}

void kClassOccSplit::FFail(const QString& pText, const QString& pReason) const
{
    // Never returns, and callers depend on that: they go on without a check of their own.
    // SplitFailure derives from neither AdoError nor std::exception, so it passes the AdoError
    // handlers further down with its own text and needs its own catch in the scan and the split.
    throw SplitFailure{pText, pReason};
}

bool kClassOccSplit::cScan()
{
    // Results of an earlier scan go first, so that neither its ids nor its limit flag can mix with
    // the new ones.
    Duplicates.clear();
    LimitReached = false;
    LastError.clear();
    const SplitRange range = splitRange(Kind);
    try {
        kClassAdoParam list(pListQuery);
        kClassAdoParam work(pWorkQuery);
        list.cFieldAdd(QStringLiteral("ObjectID"));
        if (!list.cSetSQL_Select(QStringLiteral("dbObject"),
                                 QStringLiteral("ObjectType>=:ObjectTypeMin AND ") + QStringLiteral("ObjectType<=:ObjectTypeMax"),
                                 QString())
            || !list.cSetParamInteger(QStringLiteral("ObjectTypeMin"), range.Min)
            || !list.cSetParamInteger(QStringLiteral("ObjectTypeMax"), range.Max) || !list.cOpen())
            FFail(FText("Could not read the %1 objects"), list.cGetLastError());
        // Two queries are needed: the list of objects stays open on one while the other is
        // reopened for each row.
        for (int row = 0; row < list.cQuantRecords(); ++row) {
            const QString objectId = list.cGetValueString(0);
            work.cReset();
            work.cFieldAdd(QStringLiteral("ObjectOccID"));
            if (!work.cSetSQL_Select(QStringLiteral("dbObjectOcc"), QStringLiteral("ObjectID=:ObjectID"), QString())
                || !work.cSetParamString(QStringLiteral("ObjectID"), objectId, false) || !work.cOpen())
                FFail(FText("Could not read the %1 occurrences"), work.cGetLastError());
            // An object with one occurrence or none has nothing to share and is skipped.
            if (work.cQuantRecords() >= 2) {
                // Tested before adding, so the flag is set only when one more duplicate turns up.
                // With exactly 4000 duplicated gateways it stays false; the 4001st sets it and
                // ends the scan, which still returns true with the first 4000 ids.
                if (Duplicates.size() >= range.Capacity) {
                    LimitReached = true;
                    break;
                }
                Duplicates << objectId;
            }
            // Moves the row that list reads from, as both work on the same query.
            pListQuery->Next();
        }
        return true;
    } catch (const SplitFailure& failure) {
        LastError = failure.Text;
        kfgLogError(failure.Text + QStringLiteral(": ") + failure.Reason);
    } catch (const std::exception& error) {
        LastError = FText("Could not read the %1 objects");
        kfgLogError(LastError + QStringLiteral(": ") + QString::fromUtf8(error.what()));
    }
    // Reached only after a failure: a partly filled list must not be taken for a complete scan.
    Duplicates.clear();
    return false;
}

bool kClassOccSplit::cSplit()
{
    Updates = OriginTotal = DestinyTotal = 0;
    LastError.clear();
    try {
        AdoTransaction transaction(*pWorkQuery->Connection());
        for (const QString& objectId : Duplicates)
            FSplitOne(objectId);
        // Reached only when each object in the list went through; any throw above skips the
        // commit.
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
    // Totals counted before the failure would report changes that were not committed.
    Updates = OriginTotal = DestinyTotal = 0;
    return false;
}

void kClassOccSplit::FSplitOne(const QString& pObjectID)
{
    const bool events = Kind == eKind::Events;
    kClassAdoParam list(pListQuery);
    kClassAdoParam work(pWorkQuery);
    // The order fixes the column numbers used in the reads below: 0 is GroupID, 8 is CreationDate,
    // 12 is CreationGUID. Insert or move an entry only together with those numbers.
    const QStringList valueFields = {
        QStringLiteral("GroupID"),      QStringLiteral("ObjectType"),      QStringLiteral("Name"),
        QStringLiteral("NamePosition"), QStringLiteral("Identifier"),      QStringLiteral("Description"),
        QStringLiteral("CreationUser"), QStringLiteral("CreationMachine"), QStringLiteral("CreationDate"),
        QStringLiteral("LastChangeUser"), QStringLiteral("LastChangeMachine"), QStringLiteral("LastChangeDate"),
        QStringLiteral("CreationGUID")};
    // CreationGUID, the last entry, is read for events only, so column 12 does not exist for
    // gateways.
    for (int i = 0; i < (events ? 13 : 12); ++i)
        list.cFieldAdd(valueFields[i]);
    if (!list.cSetSQL_Select(QStringLiteral("dbObject"), QStringLiteral("ObjectID=:ObjectID"), QString())
        || !list.cSetParamString(QStringLiteral("ObjectID"), pObjectID, false) || !list.cOpen())
        FFail(FText("Could not read the duplicated %1"), list.cGetLastError());
    // Gone since the scan.
    if (list.cQuantRecords() == 0)
        return;
    const QString groupId = list.cGetValueString(0);
    const int objectType = list.cGetValueInteger(1);
    const QString name = list.cGetValueString(2);
    const int namePosition = list.cGetValueInteger(3);
    const QString identifier = list.cGetValueString(4);
    const QString description = list.cGetValueString(5);
    const QString creationUser = list.cGetValueString(6);
    const QString creationMachine = list.cGetValueString(7);
    // Dates go back as stored (a NULL stays NULL), whatever their year.
    const QString creationDate = ktools::text(pListQuery, 8);
    const QString lastChangeUser = list.cGetValueString(9);
    const QString lastChangeMachine = list.cGetValueString(10);
    const QString lastChangeDate = ktools::text(pListQuery, 11);
    const QString creationGuid = events ? list.cGetValueString(12) : QString();

    // The same query is reused for the occurrences, which is why the object's values were copied
    // into locals first.
    list.cReset();
    list.cFieldAdd(QStringLiteral("ObjectOccID"));
    if (!list.cSetSQL_Select(QStringLiteral("dbObjectOcc"), QStringLiteral("ObjectID=:ObjectID"), QString())
        || !list.cSetParamString(QStringLiteral("ObjectID"), pObjectID, false) || !list.cOpen())
        FFail(FText("Could not read the duplicated %1 occurrences"), list.cGetLastError());
    const int occurrenceCount = list.cQuantRecords();
    // Without occurrences there is nothing to copy for. An object left with a single occurrence
    // since the scan still goes on and gets one copy.
    if (occurrenceCount <= 0)
        return;
    // All ids are read before the first update, so the loop below does not walk a result over the
    // table it is changing.
    QStringList occurrences;
    for (int row = 0; row < occurrenceCount; ++row) {
        occurrences << list.cGetValueString(0);
        pListQuery->Next();
    }

    QStringList copies;
    for (const QString& occurrenceId : occurrences) {
        const QString copyId = QStringLiteral("O") + kfgNewGUID();
        if (!kfgInsertObject(pWorkQuery, copyId, groupId, name, objectType, identifier, description, creationUser,
                             creationMachine, 0))
            FFail(FText("Could not create an independent %1 object"), QString());
        // The insert takes no name position, dates or last-change values, so a second statement
        // writes the original's values into the new row.
        work.cReset();
        work.cFieldAdd(QStringLiteral("NamePosition"));
        work.cFieldAdd(QStringLiteral("CreationDate"));
        work.cFieldAdd(QStringLiteral("LastChangeUser"));
        work.cFieldAdd(QStringLiteral("LastChangeMachine"));
        work.cFieldAdd(QStringLiteral("LastChangeDate"));
        if (events)
            work.cFieldAdd(QStringLiteral("CreationGUID"));
        // The numbered parameters follow the order of the cFieldAdd calls above; number 5 exists
        // for events only. Exactly one row must change, or the whole split fails.
        if (!work.cSetSQL_Update(QStringLiteral("dbObject"), QStringLiteral("ObjectID=:ObjectID"))
            || !work.cSetParamInteger(0, namePosition) || !work.cSetParamString(1, creationDate, true)
            || !work.cSetParamString(2, lastChangeUser, true) || !work.cSetParamString(3, lastChangeMachine, true)
            || !work.cSetParamString(4, lastChangeDate, true) || (events && !work.cSetParamString(5, creationGuid, true))
            || !work.cSetParamString(QStringLiteral("ObjectID"), copyId, false) || !work.cExec()
            || work.cRowsAffected() != 1)
            FFail(FText("Could not restore the new %1 data"), work.cGetLastError());

        work.cReset();
        work.cFieldAdd(QStringLiteral("ObjectID"));
        if (!work.cSetSQL_Update(QStringLiteral("dbObjectOcc"), QStringLiteral("ObjectOccID=:ObjectOccID"))
            || !work.cSetParamString(QStringLiteral("ObjectID"), copyId, false)
            || !work.cSetParamString(QStringLiteral("ObjectOccID"), occurrenceId, false) || !work.cExec())
            FFail(FText("Could not update the %1 occurrence"), work.cGetLastError());
        // An occurrence that vanished meanwhile matches no row, and that ends the split instead of
        // leaving a copy without an occurrence.
        if (work.cRowsAffected() != 1)
            FFail(events ? QStringLiteral("Unexpected quantity of updated event occurrences")
                         : FText("Could not update the %1 occurrence"),
                  QString());
        // Keeps copies[i] the definition of occurrences[i]; the connector step finds a copy by
        // that shared index.
        copies << copyId;
    }
    // Runs after the loop because a connector may join two occurrences of this same object, so
    // both copies must exist.
    FRedistributeConnectors(pObjectID, occurrences, copies);
    Updates += occurrenceCount;
}

void kClassOccSplit::FRedistributeConnectors(const QString& pObjectID, const QStringList& pOccurrences,
                                             const QStringList& pCopies)
{
    struct Definition
    {
        QString Id, Origin, Destiny;
        // Its connector occurrences: id and the object occurrences at both ends.
        QList<std::array<QString, 3>> Occurrences;
    };
    std::vector<Definition> definitions;
    const QString originText = FText("Could not update the %1 connector origins");
    const QString destinyText = FText("Could not update the %1 connector destinies");
    try {
        // The LEFT JOIN also brings definitions without any occurrence, as one row whose
        // occurrence columns are NULL. A definition with three occurrences comes as three rows.
        ktools::open(pWorkQuery,
                     QStringLiteral("SELECT dbConnector.ConnectorID, dbConnector.ObjectIDOrigin, dbConnector.ObjectIDDestiny, "
                                    "dbConnectorOcc.ConnectorOccID, dbConnectorOcc.ObjectOccIDOrigin, "
                                    "dbConnectorOcc.ObjectOccIDDestiny FROM dbConnector LEFT JOIN dbConnectorOcc "
                                    "ON dbConnectorOcc.ConnectorID = dbConnector.ConnectorID "
                                    "WHERE dbConnector.ObjectIDOrigin=:Origin OR dbConnector.ObjectIDDestiny=:Destiny"),
                     {{QStringLiteral("Origin"), pObjectID}, {QStringLiteral("Destiny"), pObjectID}});
        QHash<QString, int> byId;
        for (pWorkQuery->First(); !pWorkQuery->Eof(); pWorkQuery->Next()) {
            const QString id = ktools::text(pWorkQuery, 0);
            auto found = byId.find(id);
            if (found == byId.end()) {
                // Stores the position, not a pointer, because the vector may move its elements as
                // it grows.
                found = byId.insert(id, int(definitions.size()));
                definitions.push_back({id, ktools::text(pWorkQuery, 1), ktools::text(pWorkQuery, 2), {}});
            }
            if (!pWorkQuery->Fields(3)->IsNull())
                definitions[*found].Occurrences.push_back(
                    {ktools::text(pWorkQuery, 3), ktools::text(pWorkQuery, 4), ktools::text(pWorkQuery, 5)});
        }
    } catch (const AdoError& error) {
        FFail(originText, error.message());
    }

    // The position of the copy for an occurrence id. An id that is not among this object's
    // occurrences gets the first copy.
    const auto copyAt = [&](const QString& pOccurrence) {
        const int index = pOccurrences.indexOf(pOccurrence);
        return index < 0 ? 0 : index;
    };
    for (const Definition& definition : definitions) {
        // Both are true for a connector that starts and ends at this object.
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
        // members[i] holds the ids of the connector occurrences that share keys[i].
        QList<QStringList> members;
        for (const auto& occurrence : definition.Occurrences) {
            // An end that is not at this object is -1 and stays untouched. Example: the object is
            // only the origin, and three connector occurrences start at its occurrences 0, 2 and
            // 0. The keys become (0,-1) and (2,-1), with two members and one.
            const std::pair<int, int> key{atOrigin ? copyAt(occurrence[1]) : -1, atDestiny ? copyAt(occurrence[2]) : -1};
            int group = keys.indexOf(key);
            if (group < 0) {
                keys << key;
                members << QStringList();
                group = keys.size() - 1;
            }
            members[group] << occurrence[0];
        }
        if (keys.isEmpty()) {
            keys << std::pair<int, int>{atOrigin ? 0 : -1, atDestiny ? 0 : -1};
            members << QStringList();
        }
        const QString failText = atOrigin ? originText : destinyText;
        try {
            // The first group keeps the existing definition, so its connector occurrences need no
            // update. Each further group gets a copied definition; in the example above, one is
            // added for (2,-1).
            for (int group = 0; group < keys.size(); ++group) {
                QString target = definition.Id;
                if (group > 0) {
                    target = QStringLiteral("C") + kfgNewGUID();
                    const QString columns = connectorDataColumns();
                    // From the second group on, the source row already carries the first group's
                    // ends. That does no harm, as each group of a definition sets the same ends
                    // and the update below overwrites them in the copy.
                    if (ktools::exec(pWorkQuery,
                                     QStringLiteral("INSERT INTO dbConnector (ConnectorID,") + columns
                                         + QStringLiteral(") SELECT :NewID,") + columns
                                         + QStringLiteral(" FROM dbConnector WHERE ConnectorID=:ConnectorID"),
                                     {{QStringLiteral("NewID"), target}, {QStringLiteral("ConnectorID"), definition.Id}})
                        != 1)
                        FFail(failText, QStringLiteral("connector definition not copied"));
                    for (const QString& connectorOcc : members[group])
                        if (ktools::exec(pWorkQuery,
                                         QStringLiteral("UPDATE dbConnectorOcc SET ConnectorID=:ConnectorID "
                                                        "WHERE ConnectorOccID=:ConnectorOccID"),
                                         {{QStringLiteral("ConnectorID"), target},
                                          {QStringLiteral("ConnectorOccID"), connectorOcc}})
                            != 1)
                            FFail(failText, QStringLiteral("connector occurrence not moved"));
                }
                QStringList assignments;
                // Bound once and used by name in the WHERE clause and, for a copy, in the
                // CreationGUID assignment too.
                kSqlParams params{{QStringLiteral("ConnectorID"), target}};
                if (keys[group].first >= 0) {
                    assignments << QStringLiteral("ObjectIDOrigin=:Origin");
                    params.append({QStringLiteral("Origin"), pCopies[keys[group].first]});
                }
                if (keys[group].second >= 0) {
                    assignments << QStringLiteral("ObjectIDDestiny=:Destiny");
                    params.append({QStringLiteral("Destiny"), pCopies[keys[group].second]});
                }
                // The copied row brought the source's CreationGUID along; the new definition gets
                // its own id there instead.
                if (group > 0)
                    assignments << QStringLiteral("CreationGUID=:ConnectorID");
                const int rows = ktools::exec(pWorkQuery,
                                              QStringLiteral("UPDATE dbConnector SET ") + assignments.join(u',')
                                                  + QStringLiteral(" WHERE ConnectorID=:ConnectorID"),
                                              params);
                // A definition with both ends at this object counts in both totals. The example
                // above adds 2 to the origins and nothing to the destinies.
                if (keys[group].first >= 0)
                    OriginTotal += rows;
                if (keys[group].second >= 0)
                    DestinyTotal += rows;
            }
        } catch (const AdoError& error) {
            FFail(failText, error.message());
        }
    }
}
