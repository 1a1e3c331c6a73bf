#include "editor/TfrmModel.h"

#include "core/kClassMainServices.h"
#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "editor/kClassEditorServices.h"
#include "editor/kClassObjData.h"
#include "editor/kfgNameUniqueness.h"
#include "explorer/FormProjectTree.h"
#include "explorer/kClassExplorerServices.h"
#include "methodology/kClassMethodology.h"
#include "platform/AdoCollation.h"
#include "platform/AdoConnection.h"
#include "platform/AdoField.h"
#include "platform/AdoError.h"
#include "platform/AdoQuery.h"
#include "platform/AdoTransaction.h"
#include "repository/kClassAdoParam.h"
#include "repository/kfgBatch.h"
#include "repository/kRepositorySchema.h"
#include "repository/kfgObjectTypes.h"
#include "repository/kfgRecordRows.h"
#include "repository/kfgRecords.h"
#include "util/kMessageWindows.h"
#include "util/kfgCommandStop.h"
#include "util/kfgControls.h"
#include "util/kfgConvert.h"
#include "util/kfgMessages.h"
#include "util/kfgText.h"

#include <QHash>
#include <QSet>
#include <QTreeWidget>

#include <algorithm>
#include <array>
#include <map>
#include <cmath>
#include <stdexcept>
#include <utility>

// ---- one buffered object and its relationships -------------------------------------------------

namespace {

// Rounds halves away from zero.
// A refusal that every later write of a paste would meet as well, each after as long a wait:
// another user's lock held past the server's wait, a statement's time bound, the repository file
// held by another program, a transaction the database ended. Any other (a rule of the database
// on one row) leaves only that object out.
bool pasteRefusalStopsAll(const AdoError& pError)
{
    if (pError.transactionEnded() || pError.fileBusy())
        return true;
    if (pError.sqlite())
        return false;
    return pError.code() == 1205 || pError.code() == 1969 || pError.code() == 3024;
}

int pasteRound(double pValue)
{
    return int(std::lround(pValue));
}

kClassCopyBuffer* pasteBuffer()
{
    kClassEditorServices* editor = kfgEditorServices();
    return editor ? &editor->CopyBuffer : nullptr;
}

// A left-out object: its pair is written with "0" but not counted, so no relationship finds it.
void pasteMapLeaveOut(const QString& pSourceOccID)
{
    kClassCopyBuffer* buffer = pasteBuffer();
    if (buffer == nullptr || buffer->PasteOccMapCount >= int(buffer->PasteOccMapOld.size()))
        return;
    buffer->PasteOccMapOld[size_t(buffer->PasteOccMapCount)] = pSourceOccID;
    buffer->PasteOccMapNew[size_t(buffer->PasteOccMapCount)] = QStringLiteral("0");
}

}  // namespace

// What one paste keeps from its start to its end.
struct TfrmModel::PasteRun
{
    struct Entry
    {
        int Count = 0;
        QVariantList Values;
    };
    struct Rows
    {
        QSet<QString> Asked;
        QHash<QString, Entry> ByID;
    };
    std::array<Rows, size_t(PasteSet::Count)> Sets;
    // Ids as the database compares them; null: byte for byte.
    AdoCollation* Collation = nullptr;
    // Each buffered record's mode and decision; a record left out has none of its own.
    struct Decided
    {
        int Mode = 0;
        bool Kept = false;
        PasteChoice Choice;
    };
    QHash<const kClassObjData*, Decided> Choices;
    // The highest non-zero z-order of each drawing layer, and whether a vertical pool or lane is
    // among the controls.
    std::map<int, int> LayerTops;
    bool Vertical = false;
    // The control of the first new occurrence of each pasted source occurrence, as the paste map
    // pairs them (its new id is the control's alone).
    QHash<QString, comTObj*> Pasted;
    // The controls the paste made, and the relationships it made by their origin: a pasted object
    // has no other.
    QSet<const comTObj*> Made;
    QHash<const comTObj*, std::vector<const comTCxn*>> Outgoing;
    // What the pasted relationships copy from their sources, written as sets before the commit.
    struct CxnCopy
    {
        QString Target;
        QString Name;
        bool Full = false;
        QVariantList Source;
        bool HasBreaks = false;
        QVariantList Breaks;
    };
    std::vector<CxnCopy> CxnCopies;
    std::unique_ptr<AdoTransaction> Transaction;
    size_t ControlsBefore = 0;
    // The window's changed mark before the paste: a refused paste changed nothing.
    bool ChangedBefore = false;
    // What waits for the paste's rows to be kept: the explorer nodes of models made with them
    // (a refused paste takes the rows away), and the messages, shown once no transaction holds
    // the repository's locks.
    std::vector<std::function<void()>> Kept;
    QStringList Messages;
    // The repository refused a write or a locking read of the paste: it ends refused, and why
    // (empty when the database gave no reason).
    bool Refused = false;
    QString RefusedReason;
    // Begun again after a deadlock: the methodology's boxes were shown by the first run.
    bool Again = false;
    // The commit's answer was lost, and whether it committed could not be learnt.
    bool Unknown = false;
    // Each control's rows written as it is made, a savepoint each (the paste made again after its
    // batch was refused); else they wait in the window's batch.
    bool OneByOne = false;
    // The repository refused the batch by a rule of its own on a row: the paste is made again
    // one control at a time.
    bool BatchRefused = false;

    QString Key(const QString& pID) const { return Collation ? Collation->cKey(pID) : pID; }
};

void TfrmModel::FPasteRead(PasteSet pSet, const QStringList& pIDs, const QString& pSql,
                           const std::function<QVariantList(AdoQuery&)>& pRecord, bool pLocking)
{
    if (!FPasteRun)
        return;
    PasteRun& run = *FPasteRun;
    PasteRun::Rows& rows = run.Sets[size_t(pSet)];
    QStringList ask;
    QStringList keys;
    for (const QString& id : pIDs) {
        const QString key = run.Key(id);
        if (rows.Asked.contains(key) || keys.contains(key))
            continue;
        keys << key;
        ask << id;
    }
    if (ask.isEmpty())
        return;
    try {
        kfgBatchReadIn(cQuery(), pSql, kfgBatchValues(ask), [&](AdoQuery& pQuery) {
            PasteRun::Entry& entry = rows.ByID[run.Key(pQuery.Fields(0)->AsString())];
            if (entry.Count++ == 0)
                entry.Values = pRecord(pQuery);
        });
    } catch (const AdoError& error) {
        for (const QString& key : keys)
            rows.ByID.remove(key);
        if (pLocking) {
            FPasteRefuse(error);
            return;
        }
        // Read one by one as before: nothing of this set is kept.
        kfgLogWarning(QStringLiteral("A paste could not read its source rows at once"));
        return;
    } catch (...) {
        // Read one by one as before: nothing of this set is kept.
        for (const QString& key : keys)
            rows.ByID.remove(key);
        kfgLogWarning(QStringLiteral("A paste could not read its source rows at once"));
        return;
    }
    for (const QString& key : keys)
        rows.Asked.insert(key);
}

const QVariantList* TfrmModel::FPasteValues(PasteSet pSet, const QString& pID, bool& pRead, int* pRows) const
{
    pRead = false;
    if (pRows)
        *pRows = 0;
    if (!FPasteRun)
        return nullptr;
    const PasteRun::Rows& rows = FPasteRun->Sets[size_t(pSet)];
    QString key;
    try {
        key = FPasteRun->Key(pID);
    } catch (...) {
        return nullptr;
    }
    if (!rows.Asked.contains(key))
        return nullptr;
    pRead = true;
    const auto found = rows.ByID.constFind(key);
    if (found == rows.ByID.constEnd() || found->Count == 0)
        return nullptr;
    if (pRows)
        *pRows = found->Count;
    return &found->Values;
}

void TfrmModel::FPasteNoteAdded(const comTObj* pObject)
{
    PasteRun& run = *FPasteRun;
    run.Made.insert(pObject);
    if (pObject->cZOrder != 0) {
        int& top = run.LayerTops[kfgGetObjLayer(pObject->cObjOccType)];
        top = std::max(top, int(pObject->cZOrder));
    }
    if (FIsVerticalPoolLane(int(pObject->cObjOccType)))
        run.Vertical = true;
}

void TfrmModel::FPasteNoteAdded(const comTCxn* pConnector)
{
    if (pConnector->cOrigin())
        FPasteRun->Outgoing[pConnector->cOrigin()].push_back(pConnector);
}

bool TfrmModel::FPasteVertical() const
{
    return FPasteRun && FPasteRun->Vertical;
}

bool TfrmModel::FPasteWays(const comTObj* pObject, const std::function<void(const comTCxn*)>& pLook) const
{
    if (!FPasteRun || !FPasteRun->Made.contains(pObject))
        return false;
    const auto found = FPasteRun->Outgoing.constFind(pObject);
    if (found != FPasteRun->Outgoing.constEnd())
        for (const comTCxn* connector : *found)
            pLook(connector);
    return true;
}

void TfrmModel::cPasteBegin(const std::vector<int>& pModes, bool pAgain, bool pOneByOne)
{
    cPasteEnd();
    FPasteUntold.clear();
    FPasteBatchRefused = false;
    auto run = std::make_shared<PasteRun>();
    run->Again = pAgain;
    run->OneByOne = pOneByOne;
    FPasteRun = run;
    cManyBegin();
    // What cannot be prepared here is done object by object as before.
    try {
        FPasteBeginRun(*run, pModes);
    } catch (const std::exception& error) {
        kfgLogError(QString::fromUtf8(error.what()));
    } catch (...) {
        kfgLogError(QStringLiteral("Unexpected error on TfrmModel::cPasteBegin"));
    }
}

void TfrmModel::FPasteBeginRun(PasteRun& pRun, const std::vector<int>& pModes)
{
    pRun.ControlsBefore = FControls.size();
    pRun.ChangedBefore = Changed;
    AdoQuery* query = cQuery();
    if (query && query->Connection())
        pRun.Collation = &query->Connection()->Collation();
    // One look through the window for the layers' tops and the vertical pools.
    for (const comTObj* object : cObjects()) {
        if (object->cZOrder != 0) {
            int& top = pRun.LayerTops[kfgGetObjLayer(object->cObjOccType)];
            top = std::max(top, int(object->cZOrder));
        }
        pRun.Vertical = pRun.Vertical || FIsVerticalPoolLane(int(object->cObjOccType));
    }

    // What the methodology refuses is decided, with its messages, before anything is written.
    kClassEditorServices* editor = kfgEditorServices();
    kClassCopyBuffer* buffer = pasteBuffer();
    QStringList refreshed, copied, copiedOccurrences;
    for (size_t i = 0; editor && i < pModes.size() && i < editor->ObjDataBuffer.size(); ++i) {
        kClassObjData& record = editor->ObjDataBuffer[i];
        PasteRun::Decided decided;
        decided.Mode = pModes[i];
        decided.Kept = FPasteChoose(record, pModes[i], decided.Choice);
        pRun.Choices.insert(&record, decided);
        if (!decided.Kept)
            continue;
        if (decided.Choice.Occurrence) {
            refreshed << record.ObjectID;
        } else if (decided.Choice.CopyName) {
            copied << record.ObjectID;
            copiedOccurrences << record.ObjectOccID;
        }
    }
    QStringList connectors;
    for (int i = 0; buffer && i < buffer->CopyCxnCount && i < int(buffer->CxnDataBuffer.size()); ++i)
        connectors << buffer->CxnDataBuffer[size_t(i)].ConnectorID;
    // The source rows in sets; a set that cannot be read is read row by row as before.
    try {
        FPasteReadCopies(copied, copiedOccurrences);
        FPasteReadConnectors(connectors);
    } catch (...) {
    }
    FPasteNamesBegin();
    // The rows of the paste: one transaction, each object's own a savepoint inside it.
    if (query && query->Connection()) {
        try {
            pRun.Transaction = std::make_unique<AdoTransaction>(*query->Connection());
        } catch (const AdoError& error) {
            // Another writer held the file past the wait: each row would wait as long again. So
            // would every statement after the user gave the paste up in its wait. A connection
            // that could not be brought back writes no row either, one by one or at once.
            if (error.fileBusy() || kfgCommandGivenUp(error) || !query->Connection()->cConnected())
                FPasteRefuse(error);
            else
                kfgLogWarning(QStringLiteral("A paste writes its rows one by one: ") + error.message());
        }
    }
    // The definitions that new occurrences are pasted on, read in the paste's transaction: an
    // undo elsewhere that takes one with its last occurrence then waits for the paste, or the
    // paste sees it gone.
    try {
        FPasteReadRefresh(refreshed);
    } catch (...) {
    }
}

bool TfrmModel::cPasteEnd(bool pTell)
{
    if (!FPasteRun)
        return true;
    if (!FPasteEnded() && FPasteFlush() && !FPasteEnded())
        FPasteCxnCopiesWrite();
    // Nothing the paste queued is written after it.
    if (FBatch == 0)
        FBatchDrop();
    // Given up in its wait, the paste keeps nothing: its statements since failed one by one, each
    // control's rows as a unit of their own, and what went before is not committed.
    if (kfgCommandGivenUp()) {
        FPasteRun->Refused = true;
        if (FPasteRun->RefusedReason.isEmpty())
            FPasteRun->RefusedReason = kfgCommandStopReason();
    }
    const std::shared_ptr<PasteRun> run = std::move(FPasteRun);
    FPasteRun.reset();
    FPasteBatchRefused = run->BatchRefused;
    bool written = !run->Refused;
    if (run->Transaction) {
        if (run->Refused) {
            // A refused write leaves the transaction standing on MariaDB (the server took back that
            // statement only): nothing of a paste that lacks rows is kept.
            written = false;
        } else {
            // A transaction the repository ended itself (a deadlock, a full disk) took the paste's
            // rows with it: the commit is refused, never a success over rows that are gone.
            try {
                run->Transaction->cCommit();
            } catch (const AdoError& error) {
                kfgLogError(QStringLiteral("The rows of a paste were refused: ") + error.message());
                written = false;
                // A commit whose answer was lost was settled as not written (or not known): the
                // user learns that the connection went, not that the repository refused.
                if (error.connectionLost())
                    run->RefusedReason = kfgCommandStopReason(error);
                run->Unknown = error.commitUnknown();
            }
        }
        // Rolls back what was not committed.
        run->Transaction.reset();
    }
    if (!written) {
        // Nothing of the paste is stored: the window shows again what it showed before it.
        const size_t keep = std::min(run->ControlsBefore, FControls.size());
        std::vector<Control> pasted;
        pasted.reserve(FControls.size() - keep);
        for (size_t i = keep; i < FControls.size(); ++i) {
            FControlForget(FControls[i].address());
            pasted.push_back(std::move(FControls[i]));
        }
        FControls.erase(FControls.begin() + std::ptrdiff_t(keep), FControls.end());
        // The change log named them as they came: it learns that they went, and they stay alive
        // while it runs, so that no address it names holds another control meanwhile.
        for (const Control& control : pasted)
            FChangedGone(control);
        FControlsRearranged(true);
        // Connectors point at objects: they go first.
        for (const bool connectors : {true, false})
            for (Control& control : pasted)
                if (connectors ? bool(control.connector) : bool(control.object))
                    FControlRelease(std::move(control));
        Changed = run->ChangedBefore;
        cInvalidate();
    } else {
        // Committed: a Cancelar that came after the last statement came too late.
        kfgCommandToldDone();
        for (const std::function<void()>& kept : run->Kept)
            kept();
    }
    if (FBatch == 0)
        FNames.reset();
    cManyEnd();
    // The transaction has ended: a box now holds no lock of the repository. A paste given up, or
    // whose connection went, says so; one the repository refused says why.
    if (!written && run->Unknown) {
        FPasteUntold = QStringLiteral(" OBJETOS NO PEGADOS \r\n \r\n La ventana no muestra los objetos pegados: \r\n \r\n ")
                       + run->RefusedReason + QStringLiteral(". ");
        if (pTell)
            cPasteRefusalTell();
    } else if (!written && (run->RefusedReason == kfgAdoGivenUpReason() || run->RefusedReason == kfgAdoLostReason())) {
        FPasteUntold = QStringLiteral(" OBJETOS NO PEGADOS \r\n \r\n Nada fue pegado: \r\n \r\n ") + run->RefusedReason
                       + QStringLiteral(" \r\n \r\n Puede pegarlos de nuevo ");
        if (pTell)
            cPasteRefusalTell();
    } else if (!written) {
        FPasteUntold = run->RefusedReason.isEmpty()
                           ? QStringLiteral(" ERROR DEL SISTEMA \r\n \r\n El repositorio no aceptó \r\n \r\n los objetos pegados. ")
                           : QStringLiteral(" ERROR DEL SISTEMA \r\n \r\n El repositorio no aceptó \r\n \r\n los objetos pegados: ")
                                 + run->RefusedReason
                                 + QStringLiteral(". \r\n \r\n Nada fue pegado; puede pegarlos de nuevo. ");
        if (pTell)
            cPasteRefusalTell();
    } else {
        for (const QString& message : run->Messages)
            kfgMessageError(message);
    }
    return written;
}

void TfrmModel::cPasteRefusalTell()
{
    if (FPasteUntold.isEmpty())
        return;
    const QString text = std::exchange(FPasteUntold, QString());
    kfgMessageError(text);
}

bool TfrmModel::FPasteEnded() const
{
    if (!FPasteRun)
        return false;
    if (FPasteRun->Refused)
        return true;
    if (!FPasteRun->Transaction)
        return false;
    AdoQuery* query = const_cast<TfrmModel*>(this)->cQuery();
    return query && query->Connection() && !query->Connection()->cTransactionStands();
}

bool TfrmModel::FPasteWrites() const
{
    return FPasteRun && FPasteRun->Transaction;
}

bool TfrmModel::FPasteQueues() const
{
    return FPasteRun && FPasteRun->Transaction && !FPasteRun->OneByOne && FBatch == 0;
}

bool TfrmModel::FPasteFlush()
{
    if (!FPasteQueues())
        return true;
    PasteRun& run = *FPasteRun;
    if (FPasteEnded()) {
        FBatchDrop();
        return false;
    }
    // SQLite looks each marker's name up among those before it in the statement: a paste's rows go
    // in statements of a few hundred markers, where that costs less than the statements do.
    constexpr int kPasteSqliteMarkers = 250;
    if (FBatchFlush(kPasteSqliteMarkers))
        return true;
    const AdoError* refusal = FBatchRefusal();
    const AdoError error = refusal ? *refusal : AdoError(QString());
    AdoQuery* query = cQuery();
    const bool stands = query && query->Connection() && query->Connection()->cTransactionStands();
    kfgLogWarning(QStringLiteral("The rows of a paste were refused at once: ") + error.message());
    if (!stands || kfgCommandGivenUp() || kfgCommandGivenUp(error) || error.connectionLost() || error.rowWaitGivenUp()
        || pasteRefusalStopsAll(error)) {
        FPasteRefuse(error);
    } else {
        // A rule of the database on one row: written a control at a time, only that one would be
        // left out.
        run.Refused = true;
        run.BatchRefused = true;
    }
    return false;
}

bool TfrmModel::FPasteRowsWrite(std::initializer_list<const kfgRecordRows*> pRows)
{
    AdoQuery* query = cQuery();
    if (!FPasteRun || FPasteRun->Refused || !query || !query->Connection())
        return false;
    try {
        // One unit of the paste's transaction, as each pasted control's rows always were.
        AdoTransaction unit(*query->Connection());
        for (const kfgRecordRows* rows : pRows) {
            AdoError refusal{QString()};
            if (rows->cWrite(query, &refusal) >= 0) {
                // The unit takes back this control's rows; the paste goes on without it unless
                // the others would meet the same refusal.
                if (pasteRefusalStopsAll(refusal))
                    FPasteRefuse(refusal);
                return false;
            }
        }
        unit.cCommit();
        return true;
    } catch (const AdoError& error) {
        FPasteRefuse(error);
    }
    return false;
}

void TfrmModel::FPasteRefuse(const AdoError& pError)
{
    if (!FPasteRun || FPasteRun->Refused)
        return;
    kfgLogError(QStringLiteral("A write of a paste was refused: ") + pError.message());
    FPasteRun->Refused = true;
    if (pError.code() != 0 || !pError.message().isEmpty())
        FPasteRun->RefusedReason = kfgCommandStopReason(pError);
}

void TfrmModel::FPasteAfterKept(std::function<void()> pKept)
{
    if (FPasteRun)
        FPasteRun->Kept.push_back(std::move(pKept));
    else
        pKept();
}

void TfrmModel::FPasteMessage(const QString& pText)
{
    if (FPasteRun && FPasteRun->Transaction)
        FPasteRun->Messages << pText;
    else
        kfgMessageError(pText);
}

int TfrmModel::FPasteLayerTopZOrder(eObjType pOccType) const
{
    try {
        const int layer = kfgGetObjLayer(pOccType);
        int top = 0;
        if (FPasteRun) {
            const auto found = FPasteRun->LayerTops.find(layer);
            top = found != FPasteRun->LayerTops.end() ? found->second : 0;
        } else {
            for (const comTObj* object : cObjects())
                if (object->cZOrder != 0 && kfgGetObjLayer(object->cObjOccType) == layer)
                    top = std::max(top, int(object->cZOrder));
        }
        if (top != 0)
            return top;
        switch (layer) {
        case olPools: return 101;
        case olLanes: return 401;
        case olGroup: return 701;
        case olTitlesAndShapes: return 1001;
        default: return 3001;
        }
    } catch (...) {
        return 3001;
    }
}

eObjType TfrmModel::FConvertToBpmnType(eObjType pObjectType)
{
    switch (pObjectType) {
    case 11: return 190;
    case 13: case 14: return 170;
    case 15: case 92: return 154;
    case 16: return 197;
    case 17: return 191;
    case 90: return 151;
    case 91: return 152;
    default: return kfgIsObjShapeOrTitle(pObjectType) ? pObjectType : 0;
    }
}

eObjType TfrmModel::FConvertToEpcType(eObjType pObjectType)
{
    const int type = int(pObjectType);
    if (type < 81 || type > 216)
        return 0;
    if (kfgIsObjShapeOrTitle(pObjectType))
        return pObjectType;
    const auto in = [type](int pLow, int pHigh) { return type >= pLow && type <= pHigh; };
    // Tasks become functions (the typed ones with their own counterpart), groups notes,
    // gateways rules and every event an event.
    if (type == 191)
        return 17;
    if (type == 197)
        return 16;
    if (in(130, 135) || type == 190 || in(192, 196))
        return 11;
    if (in(140, 144))
        return 80;
    if (type == 151)
        return 90;
    if (type == 152)
        return 91;
    if (type == 150 || in(153, 156))
        return 92;
    if (in(160, 168) || in(170, 189) || in(205, 216))
        return 13;
    return 0;
}

eObjType TfrmModel::FBpmnEventKind(const QString& pObjectOccID)
{
    kClassCopyBuffer* buffer = pasteBuffer();
    bool origin = false, destiny = false;
    if (buffer != nullptr)
        for (int i = 0; i < buffer->CopyCxnCount && i < int(buffer->CxnDataBuffer.size()); ++i) {
            origin = origin || buffer->CxnDataBuffer[size_t(i)].OriginOccID == pObjectOccID;
            destiny = destiny || buffer->CxnDataBuffer[size_t(i)].DestinyOccID == pObjectOccID;
        }
    if (origin && !destiny)
        return 160;
    if (destiny && !origin)
        return 180;
    return 170;
}

bool TfrmModel::FPasteConvertType(kClassObjData& pRecord, int pModelType)
{
    try {
        const kClassMethodology* methodology = cMethodology();
        if (methodology == nullptr)
            return false;
        const eObjType type = pRecord.ObjectType;
        eObjType converted = 0;
        if (pModelType == 20 || pModelType == 233 || pModelType == 234) {
            converted = FConvertToEpcType(type);
        } else if (pModelType == 150 || pModelType == 235 || pModelType == 236) {
            converted = FConvertToBpmnType(type);
            if (converted == 170)
                converted = FBpmnEventKind(pRecord.ObjectOccID);
        } else {
            return false;
        }
        if (converted == 0 || !methodology->cModObjAllowedWithOcc(pModelType, converted, converted))
            return false;
        QString name = pRecord.Name;
        if (pRecord.Name == methodology->cObjDataDefaultName(type, false) && converted != 13)
            name = methodology->cObjDataDefaultName(converted, false);
        const TColor colour = pRecord.Color == methodology->cObjDataDefaultColor(type)
                                  ? methodology->cObjDataDefaultColor(converted)
                                  : pRecord.Color;
        const QPoint size = methodology->cObjDataDefaultSize(converted);
        // A name of "0" would keep the old one: a record really named "0" keeps it either way.
        pRecord.cChangeType(converted, converted, colour, size.x(), size.y(), name);
        pRecord.MetaWidth = size.x();
        pRecord.MetaHeight = size.y();
        return true;
    } catch (...) {
        return false;
    }
}

bool TfrmModel::FPasteObjectStep(kClassObjData& pRecord, int pMode, bool pAllocation, int pStep)
{
    return FPasteObject(pRecord, pMode, pAllocation, 16 * pStep, 32 * pStep);
}

bool TfrmModel::FPasteChoose(kClassObjData& pRecord, int pMode, PasteChoice& pChoice)
{
    const kClassMethodology* methodology = cMethodology();
    if (methodology == nullptr)
        return false;
    pChoice = PasteChoice();
    bool checkCreation = true;
    if (!methodology->cModObjAllowedWithOcc(ModelType, pRecord.ObjectType, pRecord.ObjOccType)) {
        if (pMode != 5 || !FPasteConvertType(pRecord, ModelType))
            return false;
        pChoice.CopyName = true;
        pChoice.MethodologyBorder = true;
    } else {
        switch (pMode) {
        case 0: pChoice.DefaultFormat = true; break;
        case 1: case 5: pChoice.CopyName = true; break;
        case 2: pChoice.Occurrence = true; checkCreation = false; break;
        default: return false;
        }
    }
    if (checkCreation && !methodology->cModObjCanCreateDef(ModelType, pRecord.ObjectType)) {
        if (FPasteRun && FPasteRun->Again)
            return false;
        kfgShowPlainMessage(QStringLiteral("RESTRIÇÃO DE METODOLOGIA\r\n\r\nNão é permitido criar novos objetos ")
                            + methodology->cObjDataDefaultName(pRecord.ObjectType, true)
                            + QStringLiteral(" neste tipo de modelo. \r\n\r\nObjeto: ") + kfgNormalizeText(pRecord.Name));
        return false;
    }
    return true;
}

bool TfrmModel::FPasteObject(kClassObjData& pRecord, int pMode, bool pAllocation, int pDy, int pDx)
{
    kClassMainServices* services = kfgMainServices();
    const kClassMethodology* methodology = cMethodology();
    kClassCopyBuffer* buffer = pasteBuffer();
    if (services == nullptr || methodology == nullptr || buffer == nullptr)
        return false;
    const QString sourceOccID = pRecord.ObjectOccID;
    const QString sourceObjectID = pRecord.ObjectID;
    // The repository ended the paste's transaction: the paste is refused whole at its end.
    if (FPasteEnded()) {
        pasteMapLeaveOut(sourceOccID);
        return false;
    }

    // An open paste decided at its start, messages and conversions included.
    PasteChoice choice;
    bool kept = false;
    const PasteRun::Decided* decided = nullptr;
    if (FPasteRun) {
        const auto found = FPasteRun->Choices.constFind(&pRecord);
        if (found != FPasteRun->Choices.constEnd() && found->Mode == pMode)
            decided = &*found;
    }
    if (decided) {
        kept = decided->Kept;
        choice = decided->Choice;
    } else {
        kept = FPasteChoose(pRecord, pMode, choice);
    }
    if (!kept) {
        pasteMapLeaveOut(sourceOccID);
        return false;
    }
    const bool copyName = choice.CopyName, defaultFormat = choice.DefaultFormat;
    const bool methodologyBorder = choice.MethodologyBorder;
    enum class Kind { Definition, Occurrence } kind = choice.Occurrence ? Kind::Occurrence : Kind::Definition;

    try {
        const QPoint centre(pasteRound(Zoom * (pRecord.Left + pRecord.Width / 2 + pDx) / 100.0),
                            pasteRound(Zoom * (pRecord.Top + pRecord.Height / 2 + pDy) / 100.0));
        const int zOrder = FPasteLayerTopZOrder(pRecord.ObjOccType) + 1;
        comTObj* created = nullptr;
        bool newDefinition = true;
        if (kind == Kind::Occurrence) {
            created = FOccurrenceCreate(sourceObjectID, pRecord.ObjOccType, centre, pRecord.MetaWidth,
                                        pRecord.MetaHeight, pRecord.MetaLane, pRecord.Color, zOrder);
            newDefinition = created == nullptr;
            if (created == nullptr)
                created = FObjCreateNew(pRecord.ObjectType, pRecord.ObjOccType, centre, pRecord.Name,
                                        pRecord.Identifier, pRecord.Description, pRecord.MetaWidth, pRecord.MetaHeight,
                                        pRecord.MetaLane, pRecord.Color, zOrder);
        } else {
            created = FObjCreateNew(pRecord.ObjectType, pRecord.ObjOccType, centre, QString(), QString(), QString(),
                                    pRecord.MetaWidth, pRecord.MetaHeight, pRecord.MetaLane, pRecord.Color, zOrder);
        }
        if (created == nullptr)
            return false;
        comTObj& object = *created;
        // The name the new definition's row holds so far.
        const QString insertedName = object.cName;

        if (defaultFormat) {
            object.cColor = methodology->cObjDataDefaultColor(pRecord.ObjOccType);
            object.cHeadColor = object.cObjectType() == object.cObjOccType
                                    ? TColor(0x66FFFF)
                                    : methodology->cObjDataDefaultColor(object.cObjectType());
        } else {
            object.SetcNamePosition(pRecord.NamePosition);
            object.cDisplayName = pRecord.DisplayName;
            object.cIdentifier = pRecord.Identifier;
            object.cDescription = pRecord.Description;
            object.SetcHint(pRecord.Hint);
            object.cLink1 = pRecord.Link1;
            object.cLink2 = pRecord.Link2;
            object.cLink3 = pRecord.Link3;
            object.SetcImageBack(pRecord.HasImage ? &pRecord.Image : nullptr);
            object.cIndexIconStatus = pRecord.IndexIconStatus;
            object.cSubtype = pRecord.Subtype;
            // The pictures of the kind of task and of the status come from the index just set.
            try {
                FSetTaskKindIcon(&object);
            } catch (...) {
            }
            FSetStatusIcon(&object, object.cIndexIconStatus);
            object.cColor = pRecord.Color;
            object.cHeadColor = pRecord.HeadColor;
            object.cBorderLine = pRecord.BorderLine;
            object.cBorderSize = pRecord.BorderSize;
            object.SetcBorderColor(methodologyBorder ? methodology->cObjDataBorderColor(pRecord.ObjOccType)
                                                     : pRecord.BorderColor);
            object.cBorderShadow = pRecord.BorderShadow;
            object.cBorderFuzzy = pRecord.BorderFuzzy;
            object.SetcFontName(pRecord.FontName);
            object.cFontSize = pRecord.FontSize;
            object.cFontColor = pRecord.FontColor;
            object.cFontBold = pRecord.FontBold;
            object.cFontItalic = pRecord.FontItalic;
        }
        object.cMetaWidth = pRecord.MetaWidth;
        object.cMetaHeight = pRecord.MetaHeight;
        object.cMetaLane = pRecord.MetaLane;
        object.cSizeLane = pRecord.SizeLane;
        object.cZOrder = zOrder;
        if (object.cObjectType() == 80)
            object.cFlagResizeObjText = true;

        if (copyName) {
            QString name = pRecord.Name;
            const kClassExplorerServices* explorer = kfgExplorerServices();
            const QString project = DatabaseID.isEmpty() && explorer ? explorer->ProcessExplorer.ProjectID : DatabaseID;
            if (FPasteRun)
                FPasteNameCheck(name, &object, project);
            else
                kfgNameUniquenessCheck(&services->qryAux1, name, &object, false, project);
            object.cName = name;
            const bool named = FObjCopyDBData(sourceObjectID, object.cObjectID, object.cName);
            FObjOccCopyDBFormat(sourceOccID, object.cObjectOccID);
            // The names the paste keeps see the row as it is stored now.
            if (FPasteRun)
                FBatchNamesCreated(&object, named ? &object.cName : &insertedName);
        } else if (FPasteRun && newDefinition) {
            FBatchNamesCreated(&object, &insertedName);
        }
        // The save writes the occurrence whole: the copied format lives only on the control so far.
        object.cPositionChanged = true;

        if (buffer->PasteOccMapCount < int(buffer->PasteOccMapOld.size())) {
            buffer->PasteOccMapOld[size_t(buffer->PasteOccMapCount)] = sourceOccID;
            buffer->PasteOccMapNew[size_t(buffer->PasteOccMapCount)] = object.cObjectOccID;
            ++buffer->PasteOccMapCount;
            if (FPasteRun && !FPasteRun->Pasted.contains(sourceOccID))
                FPasteRun->Pasted.insert(sourceOccID, &object);
        }
        if (kind == Kind::Definition && pAllocation)
            FObjCopyAllocModel(&services->qryAux1, sourceObjectID, &object);
        object.SetcSelected(true);
        return true;
    } catch (...) {
        return false;
    }
}

namespace {

// What a relationship's copy takes from its source's row: identifier, description and the three
// free values (an invalid value for NULL).
QVariantList pasteCxnValues(AdoQuery& pQuery)
{
    QVariantList values{pQuery.FieldByName(QStringLiteral("Identifier"))->AsString(),
                        pQuery.FieldByName(QStringLiteral("Description"))->AsString()};
    for (int i = 0; i < 3; ++i) {
        AdoField* field = pQuery.FieldByName(QStringLiteral("FreeValue0%1").arg(i + 1));
        values << (field->IsNull() ? QVariant() : QVariant::fromValue(field->AsCurrency()));
    }
    return values;
}

// The break position of the source's first occurrence, a value that does not read counting 0.
QVariantList pasteCxnBreaks(AdoQuery& pQuery)
{
    QVariantList values;
    for (const char* name : {"BreakX", "BreakY"}) {
        int value = 0;
        try {
            value = pQuery.FieldByName(QLatin1String(name))->AsInteger();
        } catch (const AdoError&) {
        }
        values << value;
    }
    return values;
}

// The copy's writes: with pSource (pasteCxnValues of the source's only row) every value, then
// the break of pBreaks (null: the source has no occurrence); without pSource the name alone.
bool pasteCxnWrite(AdoQuery* pQuery, const QString& pTargetConnectorID, const QString& pName, const QVariantList* pSource,
                   const std::function<const QVariantList*()>& pBreaks)
{
    kClassAdoParam param(pQuery);
    if (!pSource) {
        param.cFieldAdd(QStringLiteral("Name"));
        param.cSetSQL_Update(QStringLiteral("dbConnector"), QStringLiteral("ConnectorID=:ConnectorID"));
        param.cSetParamString(QStringLiteral("Name"), pName, false);
        param.cSetParamString(QStringLiteral("ConnectorID"), pTargetConnectorID, false);
        return param.cExec() && param.cRowsAffected() == 1;
    }
    for (const char* name : {"Name", "Identifier", "Description", "FreeValue01", "FreeValue02", "FreeValue03"})
        param.cFieldAdd(QLatin1String(name));
    param.cSetSQL_Update(QStringLiteral("dbConnector"), QStringLiteral("ConnectorID=:ConnectorID"));
    param.cSetParamString(QStringLiteral("Name"), pName, false);
    param.cSetParamString(QStringLiteral("Identifier"), pSource->at(0).toString(), true);
    param.cSetParamString(QStringLiteral("Description"), pSource->at(1).toString(), true);
    for (int i = 0; i < 3; ++i) {
        const QString name = QStringLiteral("FreeValue0%1").arg(i + 1);
        const QVariant& value = pSource->at(2 + i);
        if (!value.isValid())
            param.cSetParamNull(name, ftCurrency);
        else
            param.cSetParamCurrency(name, value.value<Currency>());
    }
    param.cSetParamString(QStringLiteral("ConnectorID"), pTargetConnectorID, false);
    if (!param.cExec() || param.cRowsAffected() != 1) {
        kfgLogWarning(QStringLiteral("Function FCxnCopyDBData \r\n\r\nSystem could not copy data to table dbConnector"));
        return false;
    }
    const QVariantList* breaks = pBreaks();
    if (!breaks) {
        kfgLogWarning(QStringLiteral("Function FCxnCopyDBData \r\n\r\nSystem could not read data from table dbConnectorOcc"));
        return false;
    }
    param.cReset();
    param.cFieldAdd(QStringLiteral("BreakX"));
    param.cFieldAdd(QStringLiteral("BreakY"));
    param.cSetSQL_Update(QStringLiteral("dbConnectorOcc"), QStringLiteral("ConnectorID=:ConnectorID"));
    param.cSetParamInteger(QStringLiteral("BreakX"), breaks->at(0).toInt());
    param.cSetParamInteger(QStringLiteral("BreakY"), breaks->at(1).toInt());
    param.cSetParamString(QStringLiteral("ConnectorID"), pTargetConnectorID, false);
    if (!param.cExec() || param.cRowsAffected() < 1) {
        kfgLogWarning(QStringLiteral("Function FCxnCopyDBData \r\n\r\nSystem could not copy data to table dbConnectorOcc"));
        return false;
    }
    return true;
}

}  // namespace

bool TfrmModel::FCxnCopyDBData(AdoQuery* pQuery, const QString& pSourceConnectorID, const QString& pTargetConnectorID,
                               const QString& pName)
{
    try {
        kClassAdoParam param(pQuery);
        param.cSetSQL_Generic(QStringLiteral("SELECT Identifier, Description, FreeValue01, FreeValue02, FreeValue03")
                              + QStringLiteral(" FROM dbConnector ") + QStringLiteral(" WHERE ConnectorID=:SourceConnectorID"));
        param.cSetParamString(QStringLiteral("SourceConnectorID"), pSourceConnectorID, false);
        if (!param.cOpen())
            return false;
        QVariantList source;
        const bool one = param.cQuantRecords() == 1;
        if (one)
            source = pasteCxnValues(*pQuery);
        QVariantList breaks;
        return pasteCxnWrite(pQuery, pTargetConnectorID, pName, one ? &source : nullptr, [&]() -> const QVariantList* {
            kClassAdoParam read(pQuery);
            read.cSetSQL_Generic(QStringLiteral("SELECT BreakX, BreakY") + QStringLiteral(" FROM dbConnectorOcc ")
                                 + QStringLiteral(" WHERE ConnectorID=:SourceConnectorID"));
            read.cSetParamString(QStringLiteral("SourceConnectorID"), pSourceConnectorID, false);
            if (!read.cOpen() || read.cQuantRecords() < 1)
                return nullptr;
            breaks = pasteCxnBreaks(*pQuery);
            return &breaks;
        });
    } catch (...) {
        kfgLogError(QStringLiteral("FCxnCopyDBData: Error during execution"));
        return false;
    }
}

namespace {

// The cells of a relationship's copy, as its updates bind them: the definition's, then its
// occurrence's.
std::pair<std::vector<TfrmModel::QueuedCell>, std::vector<TfrmModel::QueuedCell>>
pasteCxnCells(const QString& pName, bool pFull, const QVariantList& pSource, const QVariantList* pBreaks)
{
    std::vector<TfrmModel::QueuedCell> definition{{QStringLiteral("Name"), ftString, kClassAdoParam::cBoundText(pName, false)}};
    std::vector<TfrmModel::QueuedCell> occurrence;
    if (!pFull)
        return {definition, occurrence};
    definition.push_back({QStringLiteral("Identifier"), ftString, kClassAdoParam::cBoundText(pSource.at(0).toString(), true)});
    definition.push_back({QStringLiteral("Description"), ftString, kClassAdoParam::cBoundText(pSource.at(1).toString(), true)});
    for (int i = 0; i < 3; ++i)
        definition.push_back({QStringLiteral("FreeValue0%1").arg(i + 1), ftCurrency, pSource.at(2 + i)});
    if (pBreaks) {
        occurrence.push_back({QStringLiteral("BreakX"), ftInteger, pBreaks->at(0).toInt()});
        occurrence.push_back({QStringLiteral("BreakY"), ftInteger, pBreaks->at(1).toInt()});
    }
    return {definition, occurrence};
}

}  // namespace

bool TfrmModel::FCxnCopyKnownData(const QString& pSourceConnectorID, const QString& pTargetConnectorID,
                                  const QString& pName, bool& pRead)
{
    int rows = 0;
    const QVariantList* source = FPasteValues(PasteSet::Connector, pSourceConnectorID, pRead, &rows);
    bool breaksRead = false;
    const QVariantList* breaks = FPasteValues(PasteSet::ConnectorOcc, pSourceConnectorID, breaksRead);
    if (!pRead || !breaksRead) {
        pRead = false;
        return false;
    }
    // Written with the others before the paste commits: the new rows are the paste's own, and
    // nothing reads them before.
    PasteRun::CxnCopy copy;
    copy.Target = pTargetConnectorID;
    copy.Name = pName;
    copy.Full = rows == 1 && source;
    if (copy.Full)
        copy.Source = *source;
    copy.HasBreaks = breaks != nullptr;
    if (breaks)
        copy.Breaks = *breaks;
    // The rows still queued take the copy with them (both of the relationship's, as they are
    // queued together).
    if (FPasteQueues()) {
        const auto [definition, occurrence] = pasteCxnCells(copy.Name, copy.Full, copy.Source,
                                                            copy.HasBreaks ? &copy.Breaks : nullptr);
        if (FQueueCells(QueuedRow::Connector, copy.Target, definition)) {
            if (!occurrence.empty())
                FQueueCells(QueuedRow::ConnectorOcc, copy.Target, occurrence);
            if (copy.Full && !copy.HasBreaks)
                kfgLogWarning(QStringLiteral("Function FCxnCopyDBData \r\n\r\nSystem could not read data from table dbConnectorOcc"));
            return true;
        }
    }
    FPasteRun->CxnCopies.push_back(std::move(copy));
    return true;
}

void TfrmModel::FPasteCxnCopiesWrite()
{
    if (!FPasteRun || FPasteRun->CxnCopies.empty())
        return;
    const std::vector<PasteRun::CxnCopy> copies = std::move(FPasteRun->CxnCopies);
    FPasteRun->CxnCopies.clear();
    AdoQuery* query = cQuery();
    // The values as the single updates bind them.
    QList<QVariantList> names, full, breaks;
    for (const PasteRun::CxnCopy& copy : copies) {
        const auto [definition, occurrence] = pasteCxnCells(copy.Name, copy.Full, copy.Source,
                                                            copy.HasBreaks ? &copy.Breaks : nullptr);
        QVariantList row;
        for (const QueuedCell& cell : definition)
            row << cell.Value;
        row << copy.Target;
        (copy.Full ? full : names).append(row);
        if (!occurrence.empty())
            breaks.append({occurrence[0].Value, occurrence[1].Value, copy.Target});
    }
    try {
        if (!query || !query->Connection())
            throw AdoError(QStringLiteral("no connection"));
        AdoTransaction unit(*query->Connection());
        const auto update = [&](const QString& pTable, const QList<kfgBatchColumn>& pColumns, const QList<QVariantList>& pRows) {
            if (!pRows.isEmpty() && kfgBatchUpdateByKey(query, pTable, QStringLiteral("ConnectorID"), pColumns, pRows) != pRows.size())
                throw AdoError(QStringLiteral("A row of ") + pTable + QStringLiteral(" was not updated"));
        };
        update(QStringLiteral("dbConnector"), {{QStringLiteral("Name"), ftString}}, names);
        update(QStringLiteral("dbConnector"),
               {{QStringLiteral("Name"), ftString}, {QStringLiteral("Identifier"), ftString},
                {QStringLiteral("Description"), ftString}, {QStringLiteral("FreeValue01"), ftCurrency},
                {QStringLiteral("FreeValue02"), ftCurrency}, {QStringLiteral("FreeValue03"), ftCurrency}},
               full);
        update(QStringLiteral("dbConnectorOcc"), {{QStringLiteral("BreakX"), ftInteger}, {QStringLiteral("BreakY"), ftInteger}},
               breaks);
        unit.cCommit();
        for (const PasteRun::CxnCopy& copy : copies)
            if (copy.Full && !copy.HasBreaks)
                kfgLogWarning(QStringLiteral("Function FCxnCopyDBData \r\n\r\nSystem could not read data from table dbConnectorOcc"));
        return;
    } catch (...) {
    }
    // A set refused: each relationship as its own copy writes it, each failure told as it tells it.
    for (const PasteRun::CxnCopy& copy : copies) {
        try {
            pasteCxnWrite(query, copy.Target, copy.Name, copy.Full ? &copy.Source : nullptr,
                          [&copy] { return copy.HasBreaks ? &copy.Breaks : nullptr; });
        } catch (...) {
            kfgLogError(QStringLiteral("FCxnCopyDBData: Error during execution"));
        }
    }
}

void TfrmModel::FPasteReadConnectors(const QStringList& pConnectorIDs)
{
    FPasteRead(PasteSet::Connector, pConnectorIDs,
               QStringLiteral("SELECT ConnectorID, Identifier, Description, FreeValue01, FreeValue02, FreeValue03"
                              " FROM dbConnector WHERE ConnectorID IN ({IN})"),
               pasteCxnValues);
    FPasteRead(PasteSet::ConnectorOcc, pConnectorIDs,
               QStringLiteral("SELECT ConnectorID, BreakX, BreakY FROM dbConnectorOcc WHERE ConnectorID IN ({IN})"),
               pasteCxnBreaks);
}

bool TfrmModel::FCxnPaste(kClassCxnData& pRecord)
{
    try {
        kClassCopyBuffer* buffer = pasteBuffer();
        const kClassMethodology* methodology = cMethodology();
        if (buffer == nullptr || methodology == nullptr || buffer->PasteOccMapCount < 1 || FPasteEnded())
            return false;
        const auto pasted = [&](const QString& pSourceOccID) -> comTObj* {
            if (FPasteRun) {
                return FPasteRun->Pasted.value(pSourceOccID, nullptr);
            }
            for (int i = 0; i < buffer->PasteOccMapCount; ++i)
                if (buffer->PasteOccMapOld[size_t(i)] == pSourceOccID)
                    return FOccurrenceFind(buffer->PasteOccMapNew[size_t(i)]);
            return nullptr;
        };
        comTObj* origin = pasted(pRecord.OriginOccID);
        comTObj* destiny = pasted(pRecord.DestinyOccID);
        if (origin == nullptr || destiny == nullptr)
            return false;
        if (!methodology->cModCxnTypeAllowed(ModelType, origin->cObjectType(), destiny->cObjectType(),
                                             pRecord.ConnectorType)) {
            const qint32 type = methodology->cModCxnDefaultType(ModelType, origin->cObjectType(), destiny->cObjectType());
            if (type == 0)
                return false;
            pRecord.cSetConnectorType(type);
        }
        comTCxn* connector = FCxnCreateNew(origin, pRecord.OriginDock, destiny, pRecord.DestinyDock,
                                           eCxnType(pRecord.ConnectorType), QString(), pRecord.HotSpotPercent,
                                           int(pRecord.PathType), false, true);
        if (connector == nullptr)
            return false;
        pRecord.cCopyTo(connector, false);
        bool read = false;
        FCxnCopyKnownData(pRecord.ConnectorID, connector->cConnectorID, pRecord.Name, read);
        // The copy read row by row updates the new rows: they are written first.
        if (!read && FPasteFlush())
            FCxnCopyDBData(cQuery(), pRecord.ConnectorID, connector->cConnectorID, pRecord.Name);
        connector->cPositionChanged = true;
        connector->SetcSelected(true);
        Changed = true;
        return true;
    } catch (const std::exception& error) {
        kfgLogError(QString::fromUtf8(error.what()));
        return false;
    } catch (...) {
        kfgLogError(QStringLiteral("Unexpected error on TfrmModel::FCxnPaste"));
        return false;
    }
}
