#pragma once

// The rows side of the undo history. The control snapshots give back what the window shows; an
// object definition, a deleted relationship or a row of another model that a deletion took along
// is not a control, and a snapshot cannot give it back whole. So the history keeps beside them:
// - the whole rows that commands and undos took away (their newest image by id), so that a row
//   that comes back comes back as it was: ids, creation stamps, points and every other column;
// - for each step of the history, the rows a command deleted and the object definitions it made,
//   so that an undo or redo to a step leaves the rows that step had;
// - for each step, the cells of standing rows that a command set beside the controls (a pattern's
//   caption side of the definition it hangs from), before and after, so that an undo writes the
//   old value back and a redo the new one.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

class AdoQuery;

// The four tables of a model's content, each row known by its first column.
enum class UndoTable { Object, ObjectOcc, Connector, ConnectorOcc };
inline constexpr int kUndoTables = 4;

// One row as it was read: its cells by column name, NULLs left out.
struct UndoRowImage
{
    // The table's columns as the read gave them; shared by the rows of one read.
    std::shared_ptr<const QStringList> Columns;
    // In column order.
    std::vector<std::pair<int, QVariant>> Cells;

    // The cell of the column; an invalid value for NULL or a column the row lacks.
    QVariant cValue(const QString& pColumn) const;
    // The same by the column's place in Columns (-1: none).
    QVariant cAt(int pColumn) const;
    // The cell itself, in place; null for NULL or a column the row lacks.
    const QVariant* cCell(int pColumn) const;
};

// Whether a row stood before and after a change, by the row's own id.
struct UndoRowChange
{
    bool Before = false;
    bool After = false;
};
// A cell of a row by its table, the row's id and the column (a name from the code).
struct UndoCellKey
{
    UndoTable Table;
    QString Id;
    QString Column;

    bool operator<(const UndoCellKey& pOther) const
    {
        if (Table != pOther.Table)
            return Table < pOther.Table;
        if (Id != pOther.Id)
            return Id < pOther.Id;
        return Column < pOther.Column;
    }
};

// A cell's value before and after a change; an invalid value for NULL.
struct UndoCellChange
{
    QVariant Before;
    QVariant After;
};

// What a change did to the rows (by table) and, beside them, to cells of rows that stood.
struct UndoRowChanges : std::array<std::unordered_map<QString, UndoRowChange>, kUndoTables>
{
    std::map<UndoCellKey, UndoCellChange> Cells;
};

// pInto followed by pThen; a row or cell that ends as it began drops out.
void undoRowsCompose(UndoRowChanges& pInto, const UndoRowChanges& pThen);
// The changes taken back.
UndoRowChanges undoRowsInverse(const UndoRowChanges& pChanges);
bool undoRowsEmpty(const UndoRowChanges& pChanges);

class kClassUndoRows
{
public:
    kClassUndoRows();

    static QString cTableName(UndoTable pTable);
    static QString cKeyName(UndoTable pTable);

    // Reads the whole rows whose id is one of pIds (a batch of ids a statement, compared as the
    // database compares them) and keeps each as the newest image of its id. The ids of the rows
    // read, as stored. Throws AdoError as the reads do.
    QStringList cKeep(AdoQuery* pQuery, UndoTable pTable, const QStringList& pIds);
    // The newest image of the row with exactly that id; null for none.
    const UndoRowImage* cImage(UndoTable pTable, const QString& pId) const;
    // Writes the images of the ids, with the columns of each pair's map set to its values
    // (an id without an image is passed over), a batch of rows a statement; the rows written.
    // Throws AdoError.
    int cWrite(AdoQuery* pQuery, UndoTable pTable, const std::vector<std::pair<QString, QVariantMap>>& pRows) const;
    int cWrite(AdoQuery* pQuery, UndoTable pTable, const QStringList& pIds) const;

    // A command (or a step outside any command) deleted these rows / made these rows since the
    // history's newest snapshot.
    void cNote(UndoTable pTable, const QStringList& pIds, bool pBefore, bool pAfter);
    void cNote(const UndoRowChanges& pChanges);
    // A command set the column of the standing row from pBefore to pAfter outside the controls.
    void cNoteCell(UndoTable pTable, const QString& pId, const QString& pColumn, const QVariant& pBefore,
                   const QVariant& pAfter);

    // The history took snapshot pIndex while it held pCount snapshots (pIndex == pCount appends,
    // pCount - 1 takes the newest again, 0 of 0 starts it).
    void cTaken(int pIndex, int pCount);
    // The history took back the snapshot it took last (cTaken): the rows side stands as before
    // it. What was noted since is dropped: the command that took it back left no row.
    void cTakenBack();
    // The history forgot every snapshot.
    void cClear();

    // What a restore of snapshot pTarget from the window at snapshot pPosition must do to the
    // rows: Before is the row as it stands, After as the target has it.
    UndoRowChanges cPlan(int pPosition, int pTarget) const;
    // A restore went to a snapshot by pPlan and did pDone (Before as it stood, After as it left
    // the row); a row of the plan it did not reach stays as it stood.
    void cRestored(const UndoRowChanges& pPlan, UndoRowChanges pDone);

private:
    std::array<std::unordered_map<QString, UndoRowImage>, kUndoTables> FImages;
    // FSteps[i]: what the rows did from snapshot i to snapshot i + 1.
    std::vector<UndoRowChanges> FSteps;
    // Since the newest snapshot was taken, and since the window stood at the snapshot of the
    // history's position; the two are one while the position is the newest snapshot's and no
    // undo came between (FSincePosition is then left empty).
    UndoRowChanges FSinceNewest, FSincePosition;
    bool FPositionIsNewest = true;
    // What the last cTaken replaced, for cTakenBack.
    struct TakenBefore
    {
        bool Valid = false;
        // The step the snapshot was taken into (-1: none), and whether it was moved there whole.
        int Step = -1;
        bool Moved = false;
        UndoRowChanges OldStep, SinceNewest, SincePosition;
        bool PositionIsNewest = true;
    };
    TakenBefore FTakenBefore;
    const UndoRowChanges& FSincePositionNow() const { return FPositionIsNewest ? FSinceNewest : FSincePosition; }
};
