#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <optional>
#include <vector>

class AdoCollation;
class AdoQuery;

// Repairs across the whole repository, all projects at once: the rows listed are written a short
// window of them at a time, each window in one transaction of its own that commits at once, so
// that a user's save waits at most for a window; on a server the windows go in the order of the
// rows' keys and take their rows in it (as a save takes its rows), so that the repair never makes
// a save a deadlock's victim. What is written stays written, and a failed statement raises
// AdoError, leaving the rows before it repaired and those after it as they were, as a statement
// per row left them.
class kClassRepositoryRepair
{
public:
    // The list query walks the rows, the work query reads and writes each one.
    kClassRepositoryRepair(AdoQuery* pListQuery, AdoQuery* pWorkQuery);

    // The status line of each row (" Processando objeto 3 de 40"); none when unset.
    std::function<void(const QString&)> OnStatus;

    // Every occurrence of an object of any type but the pools and lanes (145 to 148) takes its
    // type's default size and colour; an object type without a row leaves them. The rows written.
    int cApplyDefaultSizeColor();
    // Every occurrence of a gateway or BPMN event (types 150 to 189) in a BPMN model (150) sets
    // its object's caption side on the first face of the occurrence that no connector uses. The
    // rows written.
    int cSuggestNamePositions();
    // Every connector occurrence takes the middle dock of the face of each end. The rows written.
    int cSuggestDockPoints();

    // The first occurrence of the object, or the origin occurrence of the first occurrence of
    // the connector: its model and occurrence; false when there is none or the read fails.
    bool cFindObjectOcc(const QString& pObjectID, QString& pModelID, QString& pObjectOccID);
    bool cFindCxnOcc(const QString& pConnectorID, QString& pModelID, QString& pObjectOccID);

    // The colour value R + 256 G + 65536 B of the components' low 8 bits.
    static int cColorValue(int pRed, int pGreen, int pBlue);
    // The face of a dock code: 0 top, 1 bottom, 2 left, 3 right; -1 for none.
    static int cDockFace(int pDock);
    // The middle dock of the code's face; the code itself when it has no face.
    static int cSuggestedDock(int pDock);
    // The caption side for the faces in use: the first free of top, bottom, right, left; top
    // when all are used.
    static int cNamePositionFor(bool pTop, bool pBottom, bool pLeft, bool pRight);

private:
    // A row listed: the key of the rows it writes, what the list read of it that its values come
    // from (a type, docks), and the values of the columns as its window read them (none for a row
    // left as it is, which the status counts all the same).
    struct RepairRow
    {
        QString Key;
        QVariantList Listed;
        QVariantList Values;
        // The write computes its values from the row's own columns as it writes it
        // (RepairWrite::SelfSql), so the window reads nothing of it: a row whose key no other row
        // shares.
        bool Self = false;
    };
    // How the rows are written: the table, its key and the columns, the statement of one row
    // (its columns and key as markers), the status line's head, and the read of the values of the
    // rows a window names (indexes of the rows), made inside the window's transaction so that
    // what the window writes is what the repository holds as it writes.
    struct RepairWrite
    {
        QString Table;
        QString KeyColumn;
        QStringList Columns;
        QString RowSql;
        QString Status;
        std::function<void(std::vector<RepairRow>& pRows, const std::vector<int>& pWindow)> Read;
        // The assignments that compute the columns from the row's own, for the rows marked Self.
        QString SelfSql = QString();
    };
    // The rows listed, by windows in the order of their keys, with the status of each window's
    // last row. The rows written.
    int FWriteRows(const RepairWrite& pWrite, std::vector<RepairRow>& pRows);
    // The rows pWindow names (indexes of pRows, in the order of their keys pKeys), their values
    // read and written in one transaction, tried again when the server made it a deadlock's
    // victim; of rows whose keys the database finds equal the last one decides. pProgress is told
    // how many are written where a window takes several statements. The rows written.
    int FWriteWindow(const RepairWrite& pWrite, std::vector<RepairRow>& pRows, const std::vector<QString>& pKeys,
                     const std::vector<int>& pWindow, const std::function<void(int)>& pProgress);
    // The same rows a statement each, in their order, their values read first: the rows before a
    // failing one stay written. pRow is told the index in pWindow of each row before it is
    // written.
    int FWriteWindowByRows(const RepairWrite& pWrite, std::vector<RepairRow>& pRows, const std::vector<int>& pWindow,
                           const std::function<void(int)>& pRow);
    // The default size and colour of each object type of pTypes that has a row of defaults, read
    // as the statement of one type reads them (its first row).
    QHash<int, QVariantList> FTypeDefaults(const QList<int>& pTypes);
    void FStatus(const QString& pText) const;
    // The default size and colour on SQLite by ranges of the table's row numbers, a statement a
    // range; nothing when the repository has what only the row-by-row form handles exactly
    // (shared ids, triggers, types that are no integers), and the caller writes the rows listed.
    std::optional<int> FApplyDefaultSizeColorByRanges();
    // The dock points on SQLite the same way; nothing where only the row-by-row form handles the
    // repository exactly (shared or missing ids, triggers, docks that are no whole numbers).
    std::optional<int> FSuggestDockPointsByRanges();
    // The first row's two columns of the statement with the one id parameter.
    bool FFindFirst(const QString& pSql, const QString& pName, const QString& pID, QString& pModelID, QString& pObjectOccID);

    AdoQuery* pListQuery;
    AdoQuery* pWorkQuery;
};
