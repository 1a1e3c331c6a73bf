#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class AdoQuery;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QToolButton;
class QWidget;
class TfrmEditObject;
class TfrmModel;
class comTObj;
class kObjTypeDefaults;
class kClassMethodology;

// One line of text copied from a spreadsheet, split into its cells.
struct kExcelClipLine
{
    QStringList Cells;  // cleaned and trimmed cells, in column order
    bool Blank = true;  // every cell empty
};

// Splits spreadsheet clipboard text into lines and cells. A line ends at CR LF or LF outside a
// double-quoted cell (LibreOffice ends lines with LF, Excel with CR LF); a quoted cell keeps its
// tabs and line breaks. Each cell then has its line feeds made CR LF, loses every double quote
// and apostrophe and is trimmed by itself, so empty leading cells keep their columns.
QList<kExcelClipLine> kfgExcelClipLines(const QString& pText);

// The Excel import dialog: rows copied from a spreadsheet become objects of one type (objects
// page) or, in extended EPC models, a chain of activities with their organisation units and
// systems (process page).
class TfrmImportExcel : public QDialog
{
    Q_OBJECT

public:
    static constexpr int TypeCapacity = 222;
    static constexpr int ColumnCapacity = 50;
    static constexpr int RowLimit = 80;

    explicit TfrmImportExcel(QWidget* pOwner = nullptr);

    // ---- Lifecycle ----
    void FormCreate();
    void FSetCaptions();
    // Grid to max(rows, 2) x max(columns, 2) empty cells with equal column widths.
    void FGridReset(QTableWidget* pGrid, int pRows, int pColumns);
    // Enabling rule of the objects page's radio buttons for the chosen type; empties the grid.
    void cboObjectChange();
    // Showing for the open model: the process page only for extended EPC models (type 20), the
    // type lists of both pages and the enabling rule. pActivityType is the main window's default
    // EPC function type for the model type.
    void FormShowFor(int pModelType, const kClassMethodology* pMethodology, int pActivityType);
    // The three type columns of the process grid's header row.
    void FProcessHeaderWrite();
    void cboOrgChange();
    void cboSysChange();

    // ---- Column dictionary and value rules ----
    bool FResolveColumn(const QString& pTitle, QString& pTable, int& pKind, QString& pField);
    bool FResolveColumnMain(const QString& pTitle, QString& pTable, int& pKind, QString& pField);
    bool FResolveColumnFormat(const QString& pTitle, QString& pTable, int& pKind, QString& pField);
    bool FResolveColumnIndicators(const QString& pTitle, QString& pTable, int& pKind, QString& pField);
    bool FResolveColumnTimes(const QString& pTitle, QString& pTable, int& pKind, QString& pField);
    bool FResolveColumnCosts(const QString& pTitle, QString& pTable, int& pKind, QString& pField);
    bool FResolveColumnLinks(const QString& pTitle, QString& pTable, int& pKind, QString& pField);
    bool FResolveColumnFreeText(const QString& pTitle, QString& pTable, int& pKind, QString& pField);
    bool FResolveColumnFreeValue(const QString& pTitle, QString& pTable, int& pKind, QString& pField);
    bool FResolveTypeLabel(AdoQuery* pQuery, int pObjectType, QString& pField, const QString& pTitle,
                           const QString& pPrefix);
    bool FResolveTypeLabelText(AdoQuery* pQuery, int pObjectType, QString& pField, const QString& pTitle);
    bool FResolveTypeLabelValue(AdoQuery* pQuery, int pObjectType, QString& pField, const QString& pTitle);
    QString FNormalizeValue(const QString& pField, const QString& pText);
    static QString FCheckDecimalRange(const QString& pText, int pMinimum, const QString& pDefault, int pMaximum);
    static QString FCheckIntegerRange(const QString& pText, int pMinimum, int pDefault, int pMaximum);
    static QString FCheckColorName(const QString& pText, int pDefault);

    // ---- Reading ----
    void actObjectReadExecute();
    void actProcessReadExecute();
    bool FReadColumnTitles(const QStringList& pTitles);
    bool FColumnIndexOf(const QString& pField, int& pIndex);
    void pagImportChange();
    void actCloseExecute();

    // ---- Writing one row ----
    // One column's value for an UPDATE: the field comes from the dictionary only, the value is
    // always bound (a cell ending in a backslash or holding SQL stays data), whole and decimal
    // columns as numbers.
    struct kColumnValue
    {
        QString Field;
        QString Value;
        int Kind = 1;
    };
    // The row's "dbObject" columns but "Name" and "ObjectType" into the object; false without a
    // statement when there is none (LastUpdateRan false) or when the statement fails or changes
    // no row (LastUpdateRan true).
    bool FObjectUpdateFromRow(AdoQuery* pQuery, const QString& pObjectID, int pRow);
    // The row's "dbObjectOcc" columns into the occurrence, likewise.
    bool FObjectOccUpdateFromRow(AdoQuery* pQuery, const QString& pObjectOccID, int pRow);
    // True exactly when one row was changed; false without a statement for an empty list.
    bool FObjectUpdate(const QList<kColumnValue>& pList, AdoQuery* pQuery, const QString& pObjectID);
    bool FObjectOccUpdate(const QList<kColumnValue>& pList, AdoQuery* pQuery, const QString& pObjectOccID);
    bool LastUpdateRan = false;

    // ---- Process import ----
    // The grid's rows as a chain of activities with their organisation units and systems, in
    // one transaction; a row that cannot be placed puts the repository and the window back.
    void actProcessImportExecute();
    // Re-runs the open model's lane format; set by the main window.
    std::function<void()> OnLanesReformat;
    // ---- Object import ----
    // The rows read become objects, or occurrences of stored ones, of the chosen type in
    // pModelWindow, in one transaction: a statement that fails or changes no row, or a creation
    // that gives nothing, rolls it all back, puts the window back and names the row.
    void actObjectImportExecute();
    // The open model window and the main window's standard zoom for it; set before showing.
    TfrmModel* pModelWindow = nullptr;
    // A run of this showing was kept: the window holds what it placed (FormShowFor clears it).
    bool Imported = false;
    // A run of this showing was given up in its wait (Cancelar): nothing may follow the dialog but
    // its close (FormShowFor clears it).
    bool GivenUp = false;
    std::function<void(TfrmModel*)> OnZoomReset;

    // ---- Members ----
    int ProcessHeaderRows = 1;
    std::array<int, TypeCapacity> ObjectTypes{};
    std::array<int, TypeCapacity> ObjectOccTypes{};
    int ObjectTypeCount = 0;
    std::array<int, TypeCapacity> OrgTypes{};
    int OrgTypeCount = 0;
    std::array<int, TypeCapacity> SysTypes{};
    int SysTypeCount = 0;
    int ActivityType = 0;
    std::array<QString, ColumnCapacity> ColumnTables;
    std::array<QString, ColumnCapacity> ColumnFields;
    std::array<int, ColumnCapacity> ColumnKinds{};
    std::array<QString, ColumnCapacity> ColumnTitles;
    int ColumnCount = 0;
    QString MsgNameColumnMissing, MsgDuplicateField, MsgInvalidColumn, MsgInvalidColumns, MsgMethodologyRestriction;
    QString MsgEmptyColumn, MsgEmptyColumns;
    bool SingleColumnMode = false;
    QString NameColumnTitle;
    comTObj* pLastObject = nullptr;
    int ModelType = 0;
    const kClassMethodology* pMethodology = nullptr;

    // Borrowed services: the property dialog whose texts head the columns, the query that reads
    // the type labels, and the methodology's type colours. Set by the owner before showing.
    TfrmEditObject* pEditObject = nullptr;
    AdoQuery* pLabelQuery = nullptr;
    const kObjTypeDefaults* pTypeDefaults = nullptr;

    // ---- Controls ----
    QWidget *pnlMenu = nullptr;
    QToolButton *btnClose = nullptr, *btnObjectImport = nullptr, *btnProcessImport = nullptr, *btnHelp = nullptr;
    QAction *actClose = nullptr, *actObjectImport = nullptr, *actProcessImport = nullptr, *actHelp = nullptr;
    QAction *actObjectRead = nullptr, *actProcessRead = nullptr;
    QTabWidget* pagImport = nullptr;
    QWidget *tabObject = nullptr, *tabProcess = nullptr;
    QTableWidget *grdObject = nullptr, *grdProcess = nullptr;
    QLabel *pnlObjectExcel = nullptr, *pnlObjectRead = nullptr, *pnlObjectRules = nullptr, *pnlObjectImport = nullptr;
    QLabel *pnlProcessExcel = nullptr, *pnlProcessRead = nullptr, *pnlProcessRules = nullptr, *pnlProcessImport = nullptr;
    std::array<QLabel*, 5> lblObjectExcel{};
    std::array<QLabel*, 5> lblProcessExcel{};
    QToolButton *btnObjectRead = nullptr, *btnProcessRead = nullptr, *SpeedButton1 = nullptr, *SpeedButton2 = nullptr;
    QLabel *lblObjectClipOK = nullptr, *pnlObjectClipOK = nullptr, *lblObjectClipError = nullptr,
           *pnlObjectClipError = nullptr;
    QLabel *lblProcessClipOK = nullptr, *pnlProcessClipOK = nullptr, *lblProcessClipError = nullptr,
           *pnlProcessClipError = nullptr;
    QLabel *lblObjectType = nullptr, *lblObjectOrientation = nullptr, *lblObjectExists = nullptr;
    QComboBox *cboObject = nullptr, *cboObjectOrientation = nullptr;
    QCheckBox* ckbObjectConnected = nullptr;
    QRadioButton *rdbObjDefCreate = nullptr, *rdbObjOccCreate = nullptr, *rdbObjOccUpdate = nullptr;
    QLabel *lblProcessType2 = nullptr, *lblProcessType3 = nullptr, *lblProcessExists = nullptr;
    QComboBox *cboOrg = nullptr, *cboSys = nullptr;
    QRadioButton *rdbProcessDefCreate = nullptr, *rdbProcessOccCreate = nullptr;

private:
    struct DictEntry
    {
        const char* Field;
        const char* Control;
        bool Hint;
        int Kind;
    };
    bool FResolveFixed(const QString& pTitle, const QString& pTable, const QList<DictEntry>& pEntries,
                       QString& pTable_, int& pKind, QString& pField);
    bool FResolveFree(const QString& pTitle, const QString& pPrefix, int pKind, QString& pTable, int& pKind_,
                      QString& pField);
    // The 30 labels of one type's free slots (01-10, 21-40); false unless exactly one row.
    bool FTypeLabels(AdoQuery* pQuery, int pObjectType, const QString& pPrefix, std::array<QString, 30>& pLabels);
    QString FEditObjectText(const char* pControl, bool pHint) const;
    int FChosenIndex() const;
    void FBuildWindow();
    QString FPrepareCell(int pColumn, const QString& pCell) const;
    QList<kColumnValue> FRowValues(int pRow, const QString& pTable) const;
    bool FUpdateRun(const QString& pTable, const QString& pKeyField, const QList<kColumnValue>& pList,
                    AdoQuery* pQuery, const QString& pID);
};

// The one Excel import dialog of the run, made on first use.
TfrmImportExcel* frmImportExcel(QWidget* pOwner = nullptr);
