#include "editor/kClassUndoRestore.h"

#include "core/kClassMainServices.h"
#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "editor/TfrmModel.h"
#include "editor/kfgUndoSteps.h"
#include "platform/AdoCollation.h"
#include "platform/AdoConnection.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "platform/Currency.h"
#include "repository/kfgBatch.h"
#include "repository/kfgRecords.h"

#include <QLocale>

#include <array>
#include <iterator>

namespace {

kClassUndoRestore::CountedHook& undoRestoreCountedHook()
{
    static kClassUndoRestore::CountedHook hook;
    return hook;
}

// The key by which the database compares the id (the id itself on SQLite).
QString restoreKey(AdoQuery* pQuery, const QString& pId)
{
    return pQuery && pQuery->Connection() ? pQuery->Connection()->Collation().cKey(pId) : pId;
}

// On MariaDB the tail of a locking read. A restore runs in REPEATABLE READ: a plain read sees the
// rows as they stood at the transaction's first read, so a definition another user's redo took
// since would be taken for standing, and the occurrence written on it would be left without it.
// The locking read sees what is committed now and keeps it standing until the restore ends.
QString restoreLocking(AdoQuery* pQuery)
{
    return pQuery && pQuery->Connection() && pQuery->Connection()->Driver() == AdoDriver::MariaDB
               ? QStringLiteral(" LOCK IN SHARE MODE")
               : QString();
}

// Whether a text cell, read as the load reads it (NULL as empty), is the text: compared in place.
bool restoreSameText(const QVariant* pCell, const QString& pText)
{
    if (!pCell || pCell->isNull() || !pCell->isValid())
        return pText.isEmpty();
    if (pCell->typeId() == QMetaType::QString)
        return *static_cast<const QString*>(pCell->constData()) == pText;
    return pCell->toString() == pText;
}

// A value cell as the load reads it into a relationship.
Currency restoreCurrency(const QVariant& pValue)
{
    if (pValue.isNull() || !pValue.isValid())
        return Currency();
    bool ok = false;
    Currency value;
    switch (pValue.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        value = Currency::fromText(QString::number(pValue.toLongLong()), &ok);
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        value = Currency::fromDouble(pValue.toDouble(), &ok);
        break;
    default: {
        const QString text = pValue.toString().trimmed();
        value = Currency::fromText(text, &ok);
        if (!ok) {
            bool number = false;
            const double d = QLocale::c().toDouble(text, &number);
            if (number)
                value = Currency::fromDouble(d, &ok);
        }
    }
    }
    return ok ? value : Currency();
}

// The columns of a relationship's rows that its write from the control sets.
const char* const kRestoreDefinitionColumns[] = {"ConnectorType", "ObjectIDOrigin", "ObjectIDDestiny", "Name",
                                                 "Description",   "FreeValue01",    "FreeValue02",     "FreeValue03"};
const char* const kRestoreOccurrenceColumns[] = {"ObjectOccIDOrigin", "ObjectOccIDDestiny"};

QString restoreUser()
{
    kClassMainServices* services = kfgMainServices();
    return services ? services->UserName : QString();
}

QString restoreMachine()
{
    kClassMainServices* services = kfgMainServices();
    return services ? services->MachineName : QString();
}

}  // namespace

kClassUndoRestore::kClassUndoRestore(kClassUndoRows& pRows, UndoRowChanges pPlan) : FRows(pRows), FPlan(std::move(pPlan))
{
    // A restore notes about every row of its plan, and makes a relationship again for about every
    // relationship occurrence in it: room for them at once.
    for (size_t t = 0; t < FPlan.size(); ++t) {
        FDone[t].reserve(FPlan[t].size());
        FFromImage[t].reserve(qsizetype(FPlan[t].size()));
    }
    const size_t connectors = FPlan[size_t(UndoTable::ConnectorOcc)].size();
    FMadeConnectors.reserve(connectors);
    FMadeConnectorSet.reserve(connectors);
    FMadeObjects.reserve(FPlan[size_t(UndoTable::ObjectOcc)].size());
}

void kClassUndoRestore::FNoteDone(UndoTable pTable, const QString& pId, bool pBefore, bool pAfter)
{
    auto& done = FDone[size_t(pTable)];
    const auto it = done.find(pId);
    if (it == done.end())
        done.emplace(pId, UndoRowChange{pBefore, pAfter});
    else
        it->second.After = pAfter;
}

bool kClassUndoRestore::FOwnOccurrence(UndoTable pTable, const QString& pId) const
{
    if (pTable != UndoTable::ObjectOcc && pTable != UndoTable::ConnectorOcc)
        return false;
    const UndoRowImage* image = FRows.cImage(pTable, pId);
    if (!image || !image->Columns)
        return false;
    if (image->Columns != FModelColumns) {
        FModelColumns = image->Columns;
        FModelColumn = int(FModelColumns->indexOf(QLatin1String("ModelID")));
    }
    return restoreSameText(image->cCell(FModelColumn), FModelID);
}

void kClassUndoRestore::cBegin(AdoQuery* pQuery, const QString& pModelID)
{
    FModelID = pModelID;
    for (int t = 0; t < kUndoTables; ++t) {
        const UndoTable table = UndoTable(t);
        QStringList wanted;
        for (const auto& [id, change] : FPlan[size_t(t)])
            if (change.After && !FOwnOccurrence(table, id))
                wanted << id;
        if (wanted.isEmpty())
            continue;
        // Which of the rows stand, each by its own id: a row of another model whose id the
        // server's collation takes for this one is another row, and does not stand for it.
        QSet<QString> standing;
        const bool definitions = table == UndoTable::Object || table == UndoTable::Connector;
        kfgBatchReadIn(pQuery,
                       QStringLiteral("SELECT ") + kClassUndoRows::cKeyName(table) + QStringLiteral(" FROM ")
                           + kClassUndoRows::cTableName(table) + QStringLiteral(" WHERE ") + kClassUndoRows::cKeyName(table)
                           + QStringLiteral(" IN ({IN})") + (definitions ? restoreLocking(pQuery) : QString()),
                       kfgBatchValues(wanted), [&](AdoQuery& pRecord) { standing.insert(pRecord.Fields(0)->AsString()); });
        QStringList write;
        for (const QString& id : wanted) {
            if (standing.contains(id))
                FNoteDone(table, id, FPlan[size_t(t)].at(id).Before, true);
            else if (FRows.cImage(table, id))
                write << id;
        }
        if (write.isEmpty())
            continue;
        if (FRows.cWrite(pQuery, table, write) != write.size())
            throw UndoRestoreFailure();
        for (const QString& id : write) {
            FFromImage[size_t(t)].insert(id);
            FNoteDone(table, id, FPlan[size_t(t)].at(id).Before, true);
        }
    }
}

QStringList kClassUndoRestore::cKeep(AdoQuery* pQuery, UndoTable pTable, const QStringList& pIds,
                                     const QSet<QString>* pGoing)
{
    const QStringList read = FRows.cKeep(pQuery, pTable, pIds);
    for (const QString& id : read)
        if (!pGoing || pGoing->contains(restoreKey(pQuery, id)))
            FNoteDone(pTable, id, true, false);
    return read;
}

void kClassUndoRestore::cMadeRow(UndoTable pTable, const QString& pId)
{
    FNoteDone(pTable, pId, false, true);
}

bool kClassUndoRestore::cWritten(UndoTable pTable, const QString& pId) const
{
    return FFromImage[size_t(pTable)].contains(pId);
}

const UndoRowImage* kClassUndoRestore::cImage(UndoTable pTable, const QString& pId) const
{
    return FRows.cImage(pTable, pId);
}

void kClassUndoRestore::cMadeObject(comTObj* pObject, const QString& pName, int pType)
{
    FMadeObjects.push_back({pObject, pName, pType});
}

void kClassUndoRestore::cMadeConnector(comTCxn* pConnector)
{
    FMadeConnectors.push_back(pConnector);
    FMadeConnectorSet.insert(pConnector);
}

bool kClassUndoRestore::cIsMade(const comTCxn* pConnector) const
{
    return FMadeConnectorSet.count(pConnector) > 0;
}

void kClassUndoRestore::cTookOccurrenceOf(const QString& pObjectID)
{
    if (!FTookDefinitionSet.contains(pObjectID)) {
        FTookDefinitionSet.insert(pObjectID);
        FTookDefinitions << pObjectID;
    }
}

void kClassUndoRestore::cQueueImage(UndoTable pTable, const QString& pId, const QVariantMap& pSet)
{
    FQueued[size_t(pTable)].emplace_back(pId, pSet);
    FFromImage[size_t(pTable)].insert(pId);
}

void kClassUndoRestore::FWriteQueued(AdoQuery* pQuery, UndoTable pTable)
{
    auto& queued = FQueued[size_t(pTable)];
    if (queued.empty())
        return;
    if (FRows.cWrite(pQuery, pTable, queued) != int(queued.size()))
        throw UndoRestoreFailure();
    queued.clear();
}

void kClassUndoRestore::FObjects(TfrmModel* pWindow, AdoQuery* pQuery)
{
    if (FMadeObjects.empty())
        return;
    std::vector<std::pair<QString, comTObj*>> asked;
    asked.reserve(FMadeObjects.size());
    // A definition's type sets the occurrence's look to the type's: the place, size and look the
    // restore gave each object are its snapshot's and stay, as when the definition was read
    // before them.
    UndoWindowState looks;
    for (const MadeObject& made : FMadeObjects) {
        asked.emplace_back(made.Object->cObjectID, made.Object);
        undoKeepObject(looks, made.Object);
    }
    // The stored definitions win over the snapshot's name and type, as when each is read alone.
    const QStringList missing = pWindow->FObjectsRefreshFromDB(asked, true);
    if (missing.isEmpty()) {
        undoPutBackObjects(looks);
        return;
    }
    // A definition no row holds is written again: whole from its image where there is one,
    // else with the snapshot's name and type.
    QSet<QString> missingKeys, written;
    for (const QString& id : missing)
        missingKeys.insert(restoreKey(pQuery, id));
    QStringList images;
    std::vector<std::pair<QString, comTObj*>> again;
    for (const MadeObject& made : FMadeObjects) {
        const QString& id = made.Object->cObjectID;
        const QString key = restoreKey(pQuery, id);
        if (!missingKeys.contains(key))
            continue;
        const bool image = FRows.cImage(UndoTable::Object, id) != nullptr;
        if (!written.contains(key)) {
            written.insert(key);
            if (image)
                images << id;
            else if (!pWindow->FObjectDefInsert(id, made.Name, made.Type))
                throw UndoRestoreFailure();
            FNoteDone(UndoTable::Object, id, false, true);
        }
        if (image)
            again.emplace_back(id, made.Object);
    }
    if (!images.isEmpty() && FRows.cWrite(pQuery, UndoTable::Object, images) != images.size())
        throw UndoRestoreFailure();
    if (!again.empty())
        pWindow->FObjectsRefreshFromDB(again);
    undoPutBackObjects(looks);
}

void kClassUndoRestore::FConnectors(TfrmModel* pWindow, AdoQuery* pQuery)
{
    if (FMadeConnectors.empty())
        return;
    // The definitions that did not come back with the plan: those still there (another
    // occurrence kept them) are found as the database compares ids.
    QStringList asked;
    QSet<QString> askedKeys;
    for (const comTCxn* connector : FMadeConnectors) {
        if (cWritten(UndoTable::Connector, connector->cConnectorID))
            continue;
        const QString key = restoreKey(pQuery, connector->cConnectorID);
        if (!askedKeys.contains(key)) {
            askedKeys.insert(key);
            asked << connector->cConnectorID;
        }
    }
    QSet<QString> standing;
    if (!asked.isEmpty())
        kfgBatchReadIn(pQuery, QStringLiteral("SELECT ConnectorID FROM dbConnector WHERE ConnectorID IN ({IN})") + restoreLocking(pQuery),
                       kfgBatchValues(asked),
                       [&](AdoQuery& pRecord) { standing.insert(restoreKey(pQuery, pRecord.Fields(0)->AsString())); });
    QSet<QString> written;
    QStringList images;
    for (comTCxn* connector : FMadeConnectors) {
        const QString& id = connector->cConnectorID;
        if (cWritten(UndoTable::Connector, id))
            continue;
        const QString key = restoreKey(pQuery, id);
        if (standing.contains(key)) {
            FStandingConnectors.insert(key);
            continue;
        }
        if (written.contains(key))
            continue;
        written.insert(key);
        FNoteDone(UndoTable::Connector, id, false, true);
        if (FRows.cImage(UndoTable::Connector, id)) {
            images << id;
            FFromImage[size_t(UndoTable::Connector)].insert(id);
            continue;
        }
        // No image: the definition is written as a new relationship's, with its IT project row.
        const comTObj* origin = connector->cOrigin();
        const comTObj* destiny = connector->cDestiny();
        if (!origin || !destiny
            || !kfgInsertConnector(pQuery, id, connector->cGroupID, connector->cName, int(connector->cConnectorType()),
                                   origin->cObjectID, destiny->cObjectID, restoreUser(), restoreMachine())
            || (connector->cFlagIT && !kfgInsertProject(pQuery, id, pWindow->DatabaseID)))
            throw UndoRestoreFailure();
    }
    if (!images.isEmpty() && FRows.cWrite(pQuery, UndoTable::Connector, images) != images.size())
        throw UndoRestoreFailure();
}

void kClassUndoRestore::FSaveConnectors(TfrmModel* pWindow)
{
    // What the restore's write of each relationship made again would change: nothing where its
    // rows came back from their images as the control shows them (the places of its label and
    // ends are the model's save's to write, as for every control the restore marks).
    const QStringList* definitionColumns = nullptr;
    const QStringList* occurrenceColumns = nullptr;
    std::array<int, std::size(kRestoreDefinitionColumns)> definitionAt{};
    std::array<int, std::size(kRestoreOccurrenceColumns)> occurrenceAt{};
    for (comTCxn* connector : FMadeConnectors) {
        const comTObj* origin = connector->cOrigin();
        const comTObj* destiny = connector->cDestiny();
        bool same = origin && destiny;
        const UndoRowImage* definition = cWritten(UndoTable::Connector, connector->cConnectorID)
                                             ? FRows.cImage(UndoTable::Connector, connector->cConnectorID)
                                             : nullptr;
        const UndoRowImage* occurrence = FRows.cImage(UndoTable::ConnectorOcc, connector->cConnectorOccID);
        same = same && definition && occurrence && cWritten(UndoTable::ConnectorOcc, connector->cConnectorOccID);
        if (same) {
            // The columns' places, found once for the rows of one read.
            if (definition->Columns.get() != definitionColumns) {
                definitionColumns = definition->Columns.get();
                for (size_t c = 0; c < std::size(kRestoreDefinitionColumns); ++c)
                    definitionAt[c] = int(definitionColumns->indexOf(QLatin1String(kRestoreDefinitionColumns[c])));
            }
            if (occurrence->Columns.get() != occurrenceColumns) {
                occurrenceColumns = occurrence->Columns.get();
                for (size_t c = 0; c < std::size(kRestoreOccurrenceColumns); ++c)
                    occurrenceAt[c] = int(occurrenceColumns->indexOf(QLatin1String(kRestoreOccurrenceColumns[c])));
            }
            // In place: a relationship made again is compared with its rows cell by cell.
            const auto cell = [&](int pColumn) { return definition->cCell(definitionAt[size_t(pColumn)]); };
            const auto value = [&](int pColumn) {
                const QVariant* at = cell(pColumn);
                return at ? *at : QVariant();
            };
            same = value(0).toInt() == int(connector->cConnectorType())
                   && restoreSameText(cell(1), origin->cObjectID) && restoreSameText(cell(2), destiny->cObjectID)
                   && restoreSameText(cell(3), connector->cName) && restoreSameText(cell(4), connector->cDescription)
                   && restoreCurrency(value(5)) == connector->cValueQuantity
                   && restoreCurrency(value(6)) == connector->cValueFTE
                   && restoreCurrency(value(7)) == connector->cValueProbability
                   && restoreSameText(occurrence->cCell(occurrenceAt[0]), origin->cObjectOccID)
                   && restoreSameText(occurrence->cCell(occurrenceAt[1]), destiny->cObjectOccID);
        }
        if (same)
            continue;
        // A definition that stood is left as it stands: another model may show it, and its
        // user may have renamed it since.
        const bool standing = FStandingConnectors.contains(restoreKey(pWindow->cQuery(), connector->cConnectorID));
        if (!(standing ? TfrmModel::FCxnOccWriteToDB(pWindow, connector) : TfrmModel::FCxnWriteToDB(pWindow, connector)))
            throw UndoRestoreFailure();
    }
}

void kClassUndoRestore::FCells(AdoQuery* pQuery)
{
    // A row that no longer stands keeps no cell to write: its image holds what it had.
    for (const auto& [key, change] : FPlan.Cells) {
        if (!kfgIsValidIdentifier(key.Column))
            throw UndoRestoreFailure();
        const int rows = kfgSQLUpdate(pQuery, kClassUndoRows::cTableName(key.Table), key.Column + QStringLiteral("=:Value"),
                                      kClassUndoRows::cKeyName(key.Table) + QStringLiteral("=:ID"),
                                      {{QStringLiteral("Value"), change.After}, {QStringLiteral("ID"), key.Id}});
        if (rows < 0)
            throw UndoRestoreFailure();
        if (rows > 0)
            FDone.Cells.insert_or_assign(key, change);
    }
}

void kClassUndoRestore::FGone(AdoQuery* pQuery)
{
    // Relationships before objects, occurrences before definitions, as a deletion takes them.
    for (const UndoTable table : {UndoTable::ConnectorOcc, UndoTable::Connector, UndoTable::ObjectOcc, UndoTable::Object}) {
        const auto& plan = FPlan[size_t(table)];
        QStringList unwanted;
        for (const auto& [id, change] : plan)
            if (!change.After)
                unwanted << id;
        // The default-named definitions whose occurrences the restore took and the plan does not
        // name: they go with their last occurrence, counted now.
        QSet<QString> took;
        if (table == UndoTable::Object)
            for (const QString& id : FTookDefinitions)
                if (plan.find(id) == plan.end()) {
                    unwanted << id;
                    took.insert(id);
                }
        if (unwanted.isEmpty())
            continue;
        QStringList standing = FRows.cKeep(pQuery, table, unwanted);
        // An occurrence of this model the step's window still shows stays for its control.
        standing.removeIf([&](const QString& pId) { return FOwnOccurrence(table, pId); });
        QStringList go = standing;
        // A definition goes only with its last occurrence: one shown since in another model stays.
        if (table == UndoTable::Connector || table == UndoTable::Object) {
            QHash<QString, int> counts;
            // A locking read: an occurrence another user committed meanwhile keeps its definition.
            const bool counted = table == UndoTable::Connector ? kfgCountCxnOccOf(pQuery, standing, counts, true)
                                                                : kfgCountObjOccOf(pQuery, standing, counts, true);
            if (!counted)
                throw UndoRestoreFailure();
            go.clear();
            for (const QString& id : standing)
                if (counts.value(id, 0) == 0)
                    go << id;
            if (!go.isEmpty() && undoRestoreCountedHook())
                undoRestoreCountedHook()(pQuery, go);
        }
        if (!go.isEmpty())
            kfgBatchExecIn(pQuery,
                           QStringLiteral("DELETE FROM ") + kClassUndoRows::cTableName(table) + QStringLiteral(" WHERE ")
                               + kClassUndoRows::cKeyName(table) + QStringLiteral(" IN ({IN})"),
                           kfgBatchValues(go));
        const QSet<QString> stays(standing.begin(), standing.end());
        const QSet<QString> went(go.begin(), go.end());
        for (const QString& id : unwanted) {
            if (!took.contains(id))
                FNoteDone(table, id, plan.at(id).Before, stays.contains(id) && !went.contains(id));
            else if (went.contains(id))
                FNoteDone(table, id, true, false);
        }
    }
}

void kClassUndoRestore::cSetCountedHook(CountedHook pHook)
{
    undoRestoreCountedHook() = std::move(pHook);
}

void kClassUndoRestore::cFinish(TfrmModel* pWindow)
{
    AdoQuery* query = pWindow->cQuery();
    FObjects(pWindow, query);
    FWriteQueued(query, UndoTable::ObjectOcc);
    FConnectors(pWindow, query);
    FWriteQueued(query, UndoTable::ConnectorOcc);
    FSaveConnectors(pWindow);
    FCells(query);
    FGone(query);
}
