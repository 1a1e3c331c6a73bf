/*
 * Keeps deleted rows as images and writes them back, and keeps count of which rows came, went or
 * changed cells between the snapshots of an undo history. cKeep reads rows into images, and cWrite
 * later inserts them again from there. cNote and cNoteCell gather changes as before/after pairs;
 * cTaken files what has gathered under a step, and cTakenBack reverts that filing. cPlan then
 * turns the gathered changes and one step into the changes an undo or redo has to make, and
 * cRestored takes in what the restore really did. Composing drops a row or cell that ends where it
 * began, so an empty set means no net change.
 */
#include "editor/kClassUndoRows.h"

#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "repository/kfgBatch.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

// Both arrays are indexed by the number of an UndoTable value, so their entries must stay in the
// order of that enum and in step with each other.
const char* const kUndoRowsTables[kUndoTables] = {"dbObject", "dbObjectOcc", "dbConnector", "dbConnectorOcc"};
const char* const kUndoRowsKeys[kUndoTables] = {"ObjectID", "ObjectOccID", "ConnectorID", "ConnectorOccID"};

size_t undoRowsIndex(UndoTable pTable)
{
    return size_t(pTable);
}

// Two cell values as the database holds them: NULL apart, compared as text.
bool undoRowsSameCell(const QVariant& pOne, const QVariant& pOther)
{
    // An invalid QVariant counts as NULL too. So NULL and an empty text differ, while the number 5
    // and the text "5" are the same.
    const bool oneNull = pOne.isNull() || !pOne.isValid(), otherNull = pOther.isNull() || !pOther.isValid();
    return oneNull || otherNull ? oneNull == otherNull : pOne.toString() == pOther.toString();
}

// One row's change composed into the changes of its table, as undoRowsCompose composes them.
void undoRowsComposeRow(std::unordered_map<QString, UndoRowChange>& pInto, const QString& pId,
                        const UndoRowChange& pThen)
{
    const auto it = pInto.find(pId);
    if (it == pInto.end()) {
        // A change that ends where it began is not stored.
        if (pThen.Before != pThen.After)
            pInto.emplace(pId, pThen);
        return;
    }
    // The first Before stays and only After moves on. A row deleted (true, false) and then written
    // again (false, true) becomes (true, true), which is no change, and its entry goes.
    it->second.After = pThen.After;
    if (it->second.Before == it->second.After)
        pInto.erase(it);
}

}  // namespace

// A column the image does not have gives index -1, which cCell answers with null, so the caller
// gets an invalid QVariant just as for a NULL cell.
QVariant UndoRowImage::cValue(const QString& pColumn) const
{
    if (!Columns)
        return QVariant();
    return cAt(int(Columns->indexOf(pColumn)));
}

QVariant UndoRowImage::cAt(int pColumn) const
{
    const QVariant* cell = cCell(pColumn);
    return cell ? *cell : QVariant();
}

// Null means that the row has no cell set in that column.
const QVariant* UndoRowImage::cCell(int pColumn) const
{
    if (pColumn < 0)
        return nullptr;
    // The search needs the cells in ascending order of column. With cells at columns 0, 4 and 7,
    // asking for 5 stops at 7, which is not 5, so the column reads as NULL.
    const auto cell = std::lower_bound(Cells.begin(), Cells.end(), pColumn,
                                       [](const auto& pCell, int pIndex) { return pCell.first < pIndex; });
    return cell != Cells.end() && cell->first == pColumn ? &cell->second : nullptr;
}

// pThen must follow pInto in time: the result runs from the Before of pInto to the After of pThen,
// so swapping the two gives another result.
void undoRowsCompose(UndoRowChanges& pInto, const UndoRowChanges& pThen)
{
    for (size_t t = 0; t < pInto.size(); ++t) {
        auto& into = pInto[t];
        // With nothing to compose against, the entries can be copied without a lookup for each;
        // the filter still keeps out those without a net change, as undoRowsComposeRow would.
        if (into.empty()) {
            for (const auto& [id, change] : pThen[t])
                if (change.Before != change.After)
                    into.emplace(id, change);
            continue;
        }
        for (const auto& [id, change] : pThen[t])
            undoRowsComposeRow(into, id, change);
    }
    // Cells follow the same rule as rows, but are matched by table, id and column together and
    // compared by value.
    for (const auto& [key, change] : pThen.Cells) {
        const auto it = pInto.Cells.find(key);
        if (it == pInto.Cells.end()) {
            if (!undoRowsSameCell(change.Before, change.After))
                pInto.Cells.emplace(key, change);
            continue;
        }
        it->second.After = change.After;
        if (undoRowsSameCell(it->second.Before, it->second.After))
            pInto.Cells.erase(it);
    }
}

// Swapping both sides turns a deletion (true, false) into a row to write (false, true), and makes
// a cell's old value the one to set.
UndoRowChanges undoRowsInverse(const UndoRowChanges& pChanges)
{
    UndoRowChanges inverse = pChanges;
    for (auto& table : inverse)
        for (auto& [id, change] : table)
            std::swap(change.Before, change.After);
    for (auto& [key, change] : inverse.Cells)
        std::swap(change.Before, change.After);
    return inverse;
}

bool undoRowsEmpty(const UndoRowChanges& pChanges)
{
    for (const auto& table : pChanges)
        if (!table.empty())
            return false;
    return pChanges.Cells.empty();
}

// The steps are indexed without a check and the vector is not grown later, so a step index must
// stay below 300.
kClassUndoRows::kClassUndoRows() : FSteps(300)
{
}

QString kClassUndoRows::cTableName(UndoTable pTable)
{
    return QLatin1String(kUndoRowsTables[undoRowsIndex(pTable)]);
}

QString kClassUndoRows::cKeyName(UndoTable pTable)
{
    return QLatin1String(kUndoRowsKeys[undoRowsIndex(pTable)]);
}

// Images are filed under the id as the row stores it, which may be spelled otherwise than in pIds;
// the returned list has the spelling that cImage finds. Ids without a row are missing from it, and
// reading a row again replaces its earlier image.
QStringList kClassUndoRows::cKeep(AdoQuery* pQuery, UndoTable pTable, const QStringList& pIds)
{
    QStringList read;
    if (pIds.isEmpty())
        return read;
    auto& images = FImages[undoRowsIndex(pTable)];
    images.reserve(images.size() + size_t(pIds.size()));
    read.reserve(pIds.size());
    std::shared_ptr<const QStringList> columns;
    // One pass over each result: the rows go into their images as they are read, each as the
    // cells it has set (most columns of a definition's row are NULL).
    size_t lastSet = 0;
    kfgBatchReadCellsIn(pQuery,
                        QStringLiteral("SELECT * FROM ") + cTableName(pTable) + QStringLiteral(" WHERE ") + cKeyName(pTable)
                            + QStringLiteral(" IN ({IN})"),
                        kfgBatchValues(pIds), [&](AdoQuery& pRecord) {
                            const int count = pRecord.FieldCount();
                            // The names are built once and shared by the rows that follow. Should
                            // the field count change between batches, a new list is made, and the
                            // images already read keep the old one through their shared pointer.
                            if (!columns || columns->size() != count) {
                                QStringList names;
                                for (int i = 0; i < count; ++i)
                                    names << pRecord.Fields(i)->FieldName();
                                columns = std::make_shared<const QStringList>(names);
                            }
                            kfgBatchCells cells;
                            cells.reserve(lastSet);
                            pRecord.FRecordCells(cells);
                            lastSet = cells.size();
                            // The key is bound as a text, so a row found by it has one.
                            const QString id = !cells.empty() && cells.front().first == 0 ? cells.front().second.toString()
                                                                                           : QString();
                            UndoRowImage& image = images[id];
                            image.Columns = columns;
                            image.Cells = std::move(cells);
                            read << id;
                        });
    return read;
}

// The pointer leads into FImages: cClear ends it, and a later cKeep of the same id changes what it
// shows.
const UndoRowImage* kClassUndoRows::cImage(UndoTable pTable, const QString& pId) const
{
    const auto& images = FImages[undoRowsIndex(pTable)];
    const auto it = images.find(pId);
    return it == images.end() ? nullptr : &it->second;
}

int kClassUndoRows::cWrite(AdoQuery* pQuery, UndoTable pTable, const QStringList& pIds) const
{
    std::vector<std::pair<QString, QVariantMap>> rows;
    rows.reserve(size_t(pIds.size()));
    for (const QString& id : pIds)
        rows.emplace_back(id, QVariantMap());
    return cWrite(pQuery, pTable, rows);
}

// A row without an image is passed over silently, so the number returned can be smaller than the
// number of rows asked for.
int kClassUndoRows::cWrite(AdoQuery* pQuery, UndoTable pTable,
                           const std::vector<std::pair<QString, QVariantMap>>& pRows) const
{
    // The rows of one read share their columns: one insert a batch of them. A row whose columns
    // are set otherwise is written from a copy.
    std::vector<std::pair<const QStringList*, std::vector<const kfgBatchCells*>>> groups;
    // Each copy is allocated on its own, because the groups hold pointers to the copies, which
    // must stay valid while this vector grows.
    std::vector<std::unique_ptr<kfgBatchCells>> copies;
    // The places of the columns set, looked up once for the rows of one read.
    const QStringList* placesOf = nullptr;
    QHash<QString, int> places;
    for (const auto& [id, set] : pRows) {
        const UndoRowImage* image = cImage(pTable, id);
        if (!image || !image->Columns)
            continue;
        // A column's place is only valid for the list it was looked up in, so another list empties
        // the cache.
        if (!set.isEmpty() && image->Columns.get() != placesOf) {
            placesOf = image->Columns.get();
            places.clear();
        }
        const kfgBatchCells* cells = &image->Cells;
        for (auto it = set.cbegin(); it != set.cend(); ++it) {
            auto found = places.constFind(it.key());
            if (found == places.cend())
                found = places.insert(it.key(), int(image->Columns->indexOf(it.key())));
            const int column = *found;
            // A column the image lacks is left out, and a value equal to the image's needs no
            // copy.
            if (column < 0 || image->cAt(column) == it.value())
                continue;
            // The first differing value makes the copy and later ones go into the same copy, so
            // the stored image stays as it was read.
            if (cells == &image->Cells) {
                copies.push_back(std::make_unique<kfgBatchCells>(image->Cells));
                cells = copies.back().get();
            }
            auto& copy = *copies.back();
            // Inserting at this place keeps the copy sorted. With cells at 0, 4 and 7, setting
            // column 4 replaces its value, and setting 5 goes in before 7.
            const auto place = std::lower_bound(copy.begin(), copy.end(), int(column),
                                                [](const auto& pCell, int pColumn) { return pCell.first < pColumn; });
            if (place != copy.end() && place->first == int(column))
                place->second = it.value();
            else
                copy.insert(place, {int(column), it.value()});
        }
        // Lists are matched by address, not by content: rows from two cKeep calls go into separate
        // inserts even when their column names are equal.
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const auto& pGroup) { return pGroup.first == image->Columns.get(); });
        if (group == groups.end()) {
            groups.emplace_back(image->Columns.get(), std::vector<const kfgBatchCells*>());
            group = groups.end() - 1;
        }
        group->second.push_back(cells);
    }
    int written = 0;
    for (const auto& [names, rows] : groups)
        written += kfgBatchInsertCells(pQuery, cTableName(pTable), *names, rows);
    return written;
}

void kClassUndoRows::cNote(UndoTable pTable, const QStringList& pIds, bool pBefore, bool pAfter)
{
    // Composed row by row, as cNote(UndoRowChanges) composes a set of them: an id named twice
    // counts once, as a set holds it.
    const size_t t = undoRowsIndex(pTable);
    const UndoRowChange change{pBefore, pAfter};
    // A repeated id would falsify the count. If the row is held as (false, true), a first (true,
    // false) removes the entry, and a second would then add it as a row that had stood before.
    QSet<QString> met;
    met.reserve(pIds.size());
    FSinceNewest[t].reserve(FSinceNewest[t].size() + size_t(pIds.size()));
    for (const QString& id : pIds) {
        if (met.contains(id))
            continue;
        met.insert(id);
        undoRowsComposeRow(FSinceNewest[t], id, change);
        if (!FPositionIsNewest)
            undoRowsComposeRow(FSincePosition[t], id, change);
    }
}

void kClassUndoRows::cNote(const UndoRowChanges& pChanges)
{
    // While the position is the newest snapshot, both sets would be the same, so only FSinceNewest
    // is kept up; FSincePosition counts once a restore has cleared the flag.
    undoRowsCompose(FSinceNewest, pChanges);
    if (!FPositionIsNewest)
        undoRowsCompose(FSincePosition, pChanges);
}

void kClassUndoRows::cNoteCell(UndoTable pTable, const QString& pId, const QString& pColumn, const QVariant& pBefore,
                               const QVariant& pAfter)
{
    UndoRowChanges changes;
    changes.Cells.emplace(UndoCellKey{pTable, pId, pColumn}, UndoCellChange{pBefore, pAfter});
    cNote(changes);
}

// FSteps[i] holds the changes that lead from snapshot i to i + 1. cTaken(3, 3) makes the gathered
// changes FSteps[2]; cTaken(2, 3) composes them into FSteps[1], which already leads to snapshot 2.
// Snapshot 0 has no step before it. In the remaining cases the gathered changes go into no step
// and are held only for cTakenBack.
void kClassUndoRows::cTaken(int pIndex, int pCount)
{
    // Kept by moving, and a step copied only where rows change into it: a capture costs no more.
    TakenBefore before;
    before.Valid = true;
    before.SincePosition = std::move(FSincePosition);
    before.PositionIsNewest = FPositionIsNewest;
    if (pIndex > 0 && pIndex == pCount) {
        before.Step = pIndex - 1;
        before.Moved = true;
        // Here the step itself holds the only copy of the gathered changes, which is why Moved
        // tells cTakenBack to fetch them from there.
        FSteps[size_t(pIndex - 1)] = std::move(FSinceNewest);
    } else if (pIndex > 0 && pIndex == pCount - 1 && !undoRowsEmpty(FSinceNewest)) {
        before.Step = pIndex - 1;
        before.OldStep = FSteps[size_t(pIndex - 1)];
        undoRowsCompose(FSteps[size_t(pIndex - 1)], FSinceNewest);
        before.SinceNewest = std::move(FSinceNewest);
    } else {
        before.SinceNewest = std::move(FSinceNewest);
    }
    FTakenBefore = std::move(before);
    // A moved-from container has no specified content, so both sets are emptied explicitly before
    // new changes are composed into them.
    FSinceNewest = UndoRowChanges();
    FSincePosition = UndoRowChanges();
    FPositionIsNewest = true;
}

// Works once for each cTaken, and not after a cRestored or cClear. It puts the saved sets in place
// of the current ones, so changes noted since that cTaken are not carried over.
void kClassUndoRows::cTakenBack()
{
    if (!FTakenBefore.Valid)
        return;
    TakenBefore before = std::move(FTakenBefore);
    FTakenBefore = TakenBefore();
    if (before.Moved) {
        FSinceNewest = std::move(FSteps[size_t(before.Step)]);
        FSteps[size_t(before.Step)] = UndoRowChanges();
    } else {
        if (before.Step >= 0)
            FSteps[size_t(before.Step)] = std::move(before.OldStep);
        FSinceNewest = std::move(before.SinceNewest);
    }
    FSincePosition = std::move(before.SincePosition);
    FPositionIsNewest = before.PositionIsNewest;
}

void kClassUndoRows::cClear()
{
    for (auto& images : FImages)
        images.clear();
    for (UndoRowChanges& step : FSteps)
        step = UndoRowChanges();
    FSinceNewest = UndoRowChanges();
    FSincePosition = UndoRowChanges();
    FPositionIsNewest = true;
    // Without this, a later cTakenBack could bring changes from before the clearing back.
    FTakenBefore = TakenBefore();
}

// Only a move to a neighbouring position picks a step: from 3 to 2 it is FSteps[2] inverted, from
// 3 to 4 FSteps[3] as it stands. With pTarget equal to pPosition, the plan just takes back what
// changed since that position.
UndoRowChanges kClassUndoRows::cPlan(int pPosition, int pTarget) const
{
    const UndoRowChanges& since = FSincePositionNow();
    const UndoRowChanges* step = nullptr;
    if (pTarget == pPosition - 1 && pTarget >= 0)
        step = &FSteps[size_t(pTarget)];
    else if (pTarget == pPosition + 1 && pPosition >= 0)
        step = &FSteps[size_t(pPosition)];
    if (undoRowsEmpty(since))
        return !step ? UndoRowChanges() : pTarget < pPosition ? undoRowsInverse(*step) : *step;
    // The changes since the position are undone first, because the step starts from the snapshot.
    // If undoing would remove a row that a command has already deleted, (false, true) followed by
    // (true, false) cancels out and nothing is planned for it.
    UndoRowChanges plan = undoRowsInverse(since);
    if (step)
        undoRowsCompose(plan, pTarget < pPosition ? undoRowsInverse(*step) : *step);
    return plan;
}

void kClassUndoRows::cRestored(const UndoRowChanges& pPlan, UndoRowChanges pDone)
{
    // What the last cTaken saved dates from before this restore, so it must not be put back any
    // more.
    FTakenBefore = TakenBefore();
    // The rows of the plan the restore could not bring where the step has them set the window
    // apart from its snapshot.
    FSincePosition = UndoRowChanges();
    for (size_t t = 0; t < pPlan.size(); ++t)
        for (const auto& [id, change] : pPlan[t]) {
            const auto done = pDone[t].find(id);
            // A planned row that is missing from pDone was not touched, so it still stands as it
            // did before. If the plan was (false, true) and nothing was written, the row is
            // recorded as (true, false), as if deleted since the snapshot, and the next plan will
            // ask for it again.
            const bool now = done == pDone[t].end() ? change.Before : done->second.After;
            if (now != change.After)
                FSincePosition[t].emplace(id, UndoRowChange{change.After, now});
        }
    // The cells the plan names were written (a row that no longer stands has none to follow).
    FPositionIsNewest = false;
    // With nothing gathered yet, pDone can be moved in instead of copied, once the entries without
    // a net change are removed as composing would do. The loop above reads pDone, so this has to
    // come after it.
    if (undoRowsEmpty(FSinceNewest)) {
        for (auto& table : pDone)
            for (auto it = table.begin(); it != table.end();)
                it = it->second.Before == it->second.After ? table.erase(it) : std::next(it);
        for (auto it = pDone.Cells.begin(); it != pDone.Cells.end();)
            it = undoRowsSameCell(it->second.Before, it->second.After) ? pDone.Cells.erase(it) : std::next(it);
        FSinceNewest = std::move(pDone);
    } else {
        undoRowsCompose(FSinceNewest, pDone);
    }
}
