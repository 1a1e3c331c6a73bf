#pragma once

#include "repository/kfgRecords.h"
#include "util/kSkinColors.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

class AdoQuery;
class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QRadioButton;
class QTableWidget;
class QToolButton;

// The query behind the find dialog: the scope and filters of one object search, the two
// statements it runs (ids always bound, never part of the text), the text test done in the
// program on each row, and the ids of the rows shown.
class kClassEditFind
{
public:
    static constexpr int kMaxResults = 3000;

    // 0 no scope, 1 project, 2 group, 3 single model, 4 model with its sub-levels.
    int ScopeType = 0;
    QString DatabaseID, GroupID, ModelID;
    QStringList ModelList;
    QString SearchKey;
    bool HasText = false;
    // 0 begins with, 1 contains, 2 ends with, 3 the description contains.
    int TextPosition = 1;
    int ObjectType = 0;
    int Status = 0;
    bool SearchDescription = false;
    QString RowName, RowType, RowModel, RowModelID, RowObjectOccID, RowText;
    // Per result row (1 .. 3000).
    std::vector<QString> ModelIDs = std::vector<QString>(kMaxResults + 2);
    std::vector<QString> ObjectOccIDs = std::vector<QString>(kMaxResults + 2);

    // Kind 1..4 with its id (kind 4: the model ids joined by ","); an empty id clears the scope.
    bool cSetScope(int pKind, const QString& pText);
    bool cSetFilter(const QString& pText, int pPosition, int pObjectType, int pStatus);
    // The object types present in the scope / the occurrences of the scope; false (empty
    // statement) without a scope. pQuery, when given, names the engine the project's tables are
    // joined for.
    bool cGetSQL_ObjectTypes(QString& pSql, kSqlParams& pParams, AdoQuery* pQuery = nullptr) const;
    // pObjectIDs, when given, keeps the rows to the occurrences of those objects.
    bool cGetSQL(int pSortColumn, bool pAscending, QString& pSql, kSqlParams& pParams,
                 const QStringList* pObjectIDs = nullptr) const;
    // The objects that can give a row (id, then the tested text: name or description); false
    // without a scope.
    bool cGetSQL_Candidates(QString& pSql, kSqlParams& pParams) const;
    bool cReadRecord(AdoQuery* pQuery);
    bool cMatches() const;
    // The objects of the scope whose text passes the test, read from pQuery's statement of
    // cGetSQL_Candidates; false when that statement fails.
    bool cMatchingObjects(AdoQuery* pQuery, QStringList& pObjectIDs);
    // Writes the current record into the grid row (1-based) and the id tables.
    bool cWriteRow(QTableWidget* pGrid, int pRow);

    // The most objects whose occurrences are read by their ids; a search that passes more reads
    // the whole scope's occurrences, as its results are that many anyway.
    static constexpr int kMaxNarrowedObjects = 500;

private:
    // The search key of SearchKey, as the text test compares it.
    QString NeedleKey;
    QString FScopeTables() const;
    QString FScopeConditions(kSqlParams& pParams) const;
    QString FStatusAndTypeConditions(kSqlParams& pParams) const;
};

// The modal dialog that finds object occurrences in the project and jumps to one of them.
class TfrmEditFind : public QDialog
{
    Q_OBJECT

public:
    TfrmEditFind(QWidget* pParent, AdoQuery* pQuery);

    // The explorer's selection: depth -2 project, -1 group, 0 or more model. False when the
    // repository does not answer (the dialog is then not shown).
    bool cSetContext(const QString& pDatabaseID, const QString& pGroupID, int pDepth, const QString& pModelID);

    // Colours the dialog from the skin's dialog colour set (slots 0 to 10).
    void cApplySkin(const kSkinColors& pColors);

    // The main window's connection check and navigation.
    std::function<bool()> OnCheckConnection;
    std::function<bool(const QString&, const QString&)> OnNavigate;

    kClassEditFind EditFind;
    AdoQuery* pQuery = nullptr;
    QString DatabaseID = QStringLiteral("Invalid_Value_XYZ");
    QString DatabaseName, GroupName, ModelName;
    QString LastTypeText;
    std::vector<int> TypeCodes;
    int QuantResults = 0;
    int SortColumn = 1;
    bool SortAscending = true;
    bool AbortRequested = false;

    QString TextAllTypes, HintHeader, HintRows;

    QFrame* pnlForm = nullptr;
    QFrame* pnlMenu = nullptr;
    QLabel* lblFormTitle = nullptr;
    std::array<QFrame*, 4> pnlBlock{};
    std::array<QLabel*, 4> pnlNumber{};
    std::array<QLabel*, 4> pnlTitle{};
    std::array<QFrame*, 4> pnlContents{};
    // The sort marks "a-z" and "z-a" over the sorted column's header cell.
    QLabel* pnlSorterAsc = nullptr;
    QLabel* pnlSorterDesc = nullptr;
    QLineEdit* edtScope = nullptr;
    QRadioButton* rdbDatabase = nullptr;
    QRadioButton* rdbGroup = nullptr;
    QRadioButton* rdbModelList = nullptr;
    QRadioButton* rdbModelSingle = nullptr;
    QLineEdit* edtFilterText = nullptr;
    QComboBox* cboTextPosition = nullptr;
    QComboBox* cboObjType = nullptr;
    QComboBox* cboObjStatus = nullptr;
    QToolButton* btnFind = nullptr;
    QToolButton* btnAbort = nullptr;
    QToolButton* btnNavigate = nullptr;
    QToolButton* btnClose = nullptr;
    QToolButton* btnFind2 = nullptr;
    QToolButton* btnNavigate2 = nullptr;
    QProgressBar* barExecution = nullptr;
    QLabel* pnlQuantResults = nullptr;
    QTableWidget* grdResults = nullptr;
    QAction* actFind = nullptr;
    QAction* actAbort = nullptr;
    QAction* actNavigate = nullptr;
    QAction* actClose = nullptr;

    void FSetScope(int pScope);
    void actFindExecute();
    void actNavigateExecute();
    // A click on a header cell of columns 1..3: the same column turns the order, another one
    // sorts ascending by it; then the search runs again.
    void FSortBy(int pColumn);
    // The sort mark of the direction at the right end of the column's header cell.
    void FShowSorter(int pColumn, bool pAscending);
    // The sorted column under a point of the grid (x in grid coordinates): 1 to 3, 0 for the
    // number column or exactly a border.
    int FColumnAt(int pX) const;
    // Each showing: centred on the main window, the text selected, and the whole project as scope
    // when the scope chosen before is not available for the current selection.
    void FormActivate();

protected:
    void showEvent(QShowEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    QString GroupIDStored, ModelIDStored;
    void FFillObjectTypes(const QString& pSql, const kSqlParams& pParams);
    void FResetResults();
    void FClearGrid(int pFirstRow);
    void FShowQuantResults(int pCount);
    void FIdle();
};
