#pragma once

#include "repository/kfgRecords.h"
#include "util/kSkinColors.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class AdoQuery;
enum class AdoDriver;
class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QRadioButton;
class QTimer;
class QToolButton;
class kClassMainServices;

// The report wizard: the user composes an object report (one row per object occurrence) or a
// relationship report (one row per connector occurrence) by scope, type filters, a single object
// and the columns of a catalogue. It hands back the clause bodies of one SELECT (title, select,
// from, where, order) and never runs the report itself. One object for the whole run: its lists,
// choices and last result survive between showings.
class TfrmWizardProcess : public QDialog
{
    Q_OBJECT

public:
    // pMainWindow is the window the wizard centres over.
    TfrmWizardProcess(kClassMainServices* pServices, QWidget* pMainWindow = nullptr);
    ~TfrmWizardProcess() override;

    // Hands in the project, group and model (any id may be empty) and brings the scope, the
    // source texts and, for a changed source, the filter lists up to date. False, changing only
    // the project members and rdbDatabase, when the project id is empty.
    bool cSetSource(const QString& pDatabaseID, const QString& pGroupID, const QString& pModelID,
                    const QString& pDatabaseName, const QString& pGroupName, const QString& pModelName);
    // Colours the dialog with the skin's colour set (slots 0 to 9).
    void cApplySkin(const kSkinColors& pSkin);

    // ---- handlers ---------------------------------------------------------------------------
    void rdbReportTypeObjClick();
    void rdbReportTypeCxnClick();
    void rdbDatabaseClick();
    void rdbGroupClick();
    void rdbModelListClick();
    void rdbModelSingleClick();
    void actSaveExecute();
    void actCloseExecute();
    void actHelpExecute();
    void clbModTypeClickCheck();
    void btnSelectAllModelClick();
    void btnSelectNoneModelClick();
    void clbObjTypeClick();
    void btnSelectAllObjTypeClick();
    void btnSelectNoneObjTypeClick();
    void btnSelectAllCxnTypeClick();
    void btnSelectAllNoneTypeClick();
    void btnFieldsDefaultClick();
    void btnSelectDefaultCxnFieldsClick();
    void btnSelectNoneObjFieldsClick();
    void btnSelectNoneCxnFieldsClick();

    // ---- steps ------------------------------------------------------------------------------
    void FDefaultObjFields();
    void FDefaultCxnFields();
    // Writes the five result texts for the object report, resp. the relationship report.
    void FBuildObjectReport();
    void FBuildRelationshipReport();
    // Each reloads its list and code array; the number of rows read (the rows read before an
    // error stay).
    int FLoadModelTypes();
    int FLoadObjectTypes();
    int FLoadCxnTypes();
    // Gives every relationship type of the list its hint: at once when this showing has read
    // the hints already, else after the window has answered (the rows wait with an empty hint).
    // On a server other than MariaDB it reads them at once and raises when a statement fails.
    void FLoadCxnTypeHints();
    // The relationship-type list and its hints for the current scope and model-type marks: loaded
    // now while the relationship report is the one chosen, else left empty and pending until it
    // is chosen (they read every relationship occurrence of the scope and, for the hints, object
    // definitions of the whole repository: an opening for an object report does not wait on them).
    void FRefreshCxnLists();
    // The objects of the type in the scope, at most VIMO_REPORT_MAX_OBJECTS; the number loaded
    // (0 after an error).
    int FLoadSingleObjects(int pObjectType);
    // The checked model-type codes joined by "," when some but not all are checked.
    bool FModTypeInList(QString& pList) const;
    bool FApplyFreeFieldLabels();
    bool FReadFreeFieldLabels(AdoQuery* pQuery, int pObjectType);

    // The statements of the filter lists, with the scope's ids as bound markers (their values go
    // to pParams).
    QString FScopeCondition(kSqlParams& pParams) const;
    QString FModelTypesSQL(kSqlParams& pParams) const;
    // The object-type list gathers only the codes of pPresent, what FReadTypesPresent read (all
    // codes when it is empty). pNarrow tells whether the engine takes that narrowing.
    QString FObjectTypesSQL(kSqlParams& pParams, const QList<int>& pPresent) const;
    QString FCxnTypesSQL(kSqlParams& pParams) const;
    static QString FTypesPresentSQL();
    bool FReadTypesPresent(QList<int>& pPresent, bool& pNarrow) const;
    QString FCxnTypeHintSQL(bool pOrigin) const;
    // The pass over the relationships that gathers the hints: each slice reads the relationship
    // type and the object types at both ends of the relationships of a range of row ids (SQLite)
    // or ids (MariaDB, after FCxnHintBoundSQL has found where the range ends; pFirst: the range
    // from the start); the last reads those without an id.
    static QString FCxnHintSliceSQL(AdoDriver pDriver, bool pFirst, bool pWithoutId = false);
    static QString FCxnHintBoundSQL(AdoDriver pDriver, bool pFirst, int pRows);
    // The descriptions of the object types of the codes, as a hint names them.
    static QString FCxnHintTypesSQL(const QList<int>& pCodes);
    // Reads one slice of the pass (starting it when it is not running); true once the pass has
    // read every relationship. Raises when a statement fails.
    bool FReadCxnHintSlice();
    // Reads what the pass has still to read, at once, and hands every row its hint.
    void FFinishCxnHints();
    // Every row's hint from what the pass gathered, and the list's hint of the row under the mouse.
    void FApplyCxnHints();
    // The hint of a relationship type from what the pass gathered.
    QString FCxnHintText(int pConnectorType);
    // Forgets what the pass read and the relationship-type lists kept: the next showing reads
    // the repository again.
    void FResetCxnHints();
    // The relationship-type list's statement with its bound values, as the kept lists know it.
    static QString FCxnTypesKey(const QString& pSQL, const kSqlParams& pParams);
    // The relationship-type list of the scope and marks while it waits behind the object report:
    // read a few models at a time while the window waits for the user and then kept as a list
    // read whole, so that choosing the relationship report shows it at once. Starts the reading
    // for the current scope and marks unless their list is kept already.
    void FStartCxnTypesAhead();
    // One slice of that reading; true once it has ended (the list kept, or given up). Raises
    // when a statement fails.
    bool FReadCxnTypesAhead();
    // Whether a reading ahead is under way.
    bool FCxnTypesAheadPending() const { return !CxnAheadKey.isEmpty(); }
    // Whether a row of the list waits for its hint (false once a pass failed).
    bool FCxnHintsPending() const;
    QString FSingleObjectsSQL(int pObjectType, kSqlParams& pParams) const;
    QString FFreeFieldLabelsSQL() const;

    static constexpr int VIMO_REPORT_MAX_OBJECTS = 30000;
    // The most models a slice of the relationship types read ahead asks for.
    static constexpr int kCxnAheadSliceModelsMax = 400;
    // The models one statement reads when the rest is read at once (bound values stay well
    // below what the engines take).
    static constexpr int kCxnAheadRestModelsMax = 4000;
    static constexpr int ObjFieldCount = 134;
    static constexpr int CxnFieldCount = 19;

    // ---- members ----------------------------------------------------------------------------
    kClassMainServices* Services = nullptr;
    QWidget* MainWindow = nullptr;
    QString DatabaseID, GroupID, ModelID;
    QString DatabaseName, GroupName, ModelName;
    // The quoted ids of the model and the models below it, as the result's IN list shows them.
    QString ModelSubtreeList;
    // The same ids unquoted, for the bound statements of the lists.
    QStringList ModelSubtreeIDs;
    int ReportScope = 1;
    std::array<QString, 160> ObjFieldSQL;
    std::array<QString, 20> CxnFieldSQL;
    int FirstFreeField = 52;
    std::array<QString, 60> FreeFieldCaption;
    std::array<QString, 16> ReportTitleText;
    QList<int> ModTypeCode, ObjTypeCode, CxnTypeCode;
    QStringList CxnTypeHint;
    // The hints of this showing, over the whole repository: the object-type codes found at the
    // origin and at the destiny of each relationship type, the pass that gathers them (read a
    // slice at a time while the window waits for the user), and the texts built from them.
    enum class kCxnHintPass { Idle, Running, Done, Failed };
    kCxnHintPass CxnHintState = kCxnHintPass::Idle;
    QHash<int, QSet<int>> CxnHintOrigins, CxnHintDestinies;
    QHash<int, QString> CxnHintTexts;
    // Where the pass stands: SQLite the last row id read and the last there was when it started;
    // MariaDB the last id read, and whether the relationships without an id are still to read.
    qint64 CxnHintAfterRow = 0, CxnHintLastRow = 0;
    QString CxnHintAfterId;
    bool CxnHintFirstSlice = true, CxnHintWithoutIdRead = false;
    // Rows of a slice, adapted to the time a slice takes (a few tens of ms, so that the window
    // answers meanwhile).
    int CxnHintSliceRows = 2000;
    QTimer* tmrCxnHints = nullptr;
    // The relationship-type lists read in this showing (code and text of each row), by statement.
    QHash<QString, QList<QPair<int, QString>>> CxnTypesKept;
    // The reading ahead: the kept list's key it reads for (empty when none runs), the scope's
    // model ids and how many of them are read, the relationship types found so far, and the
    // models of a slice, adapted to the time a slice takes.
    QString CxnAheadKey;
    QStringList CxnAheadModels;
    bool CxnAheadModelsRead = false;
    int CxnAheadAt = 0;
    int CxnAheadSliceModels = 8;
    QSet<int> CxnAheadCodes;
    QTimer* tmrCxnTypesAhead = nullptr;
    // Entry 0 belongs to the blank first item.
    QStringList SingleObjectID;
    int SingleObjectCount = 0;
    AdoQuery* pQueryLists = nullptr;
    AdoQuery* pQueryLabels = nullptr;
    bool FirstShow = true;
    bool RefreshLists = false;
    // The relationship lists are out of date and empty, to be loaded when they are shown.
    bool CxnListsPending = false;
    QString ResultTitle, ResultSelect, ResultFrom, ResultWhere, ResultOrderBy;
    bool ResultOk = false;

    // ---- controls ---------------------------------------------------------------------------
    QFrame *pnlForm = nullptr, *pnlMenu = nullptr;
    QLabel* lblFormTitle = nullptr;
    QToolButton *btnOpen = nullptr, *btnClose = nullptr, *btnHelp = nullptr;
    QAction *actSave = nullptr, *actClose = nullptr, *actHelp = nullptr;
    QFrame *pnlBlock_1 = nullptr, *pnlBlock_2 = nullptr, *pnlBlock_3Obj = nullptr, *pnlBlock_3Cxn = nullptr,
           *pnlBlock_4Obj = nullptr, *pnlBlock_4Cxn = nullptr;
    QLabel *pnlNumber_1 = nullptr, *pnlNumber_2 = nullptr, *pnlNumber_3Obj = nullptr, *pnlNumber_3Cxn = nullptr,
           *pnlNumber_4Obj = nullptr, *pnlNumber_4Cxn = nullptr;
    QLabel *pnlTitle_1 = nullptr, *pnlTitle_2 = nullptr, *pnlTitle_3Obj = nullptr, *pnlTitle_3Cxn = nullptr,
           *pnlTitle_4Obj = nullptr, *pnlTitle_4Cxn = nullptr;
    QFrame *pnlPanel_11 = nullptr, *pnlPanel_12 = nullptr, *pnlPanel_21 = nullptr, *pnlPanel_31Obj = nullptr,
           *pnlPanel_31Cxn = nullptr, *pnlPanel_41Obj = nullptr, *pnlPanel_41Cxn = nullptr;
    QFrame *pnlPanel_11Rdb = nullptr, *pnlPanel_12Rdb = nullptr, *pnlPanel_12Memo = nullptr;
    QLabel *txtPanel_11 = nullptr, *txtPanel_12 = nullptr, *txtPanel_21 = nullptr, *txtPanel_31Obj = nullptr,
           *txtPanel_31Cxn = nullptr, *txtPanel_41Obj = nullptr, *txtPanel_41Cxn = nullptr;
    QRadioButton *rdbReportTypeObj = nullptr, *rdbReportTypeCxn = nullptr;
    QRadioButton *rdbDatabase = nullptr, *rdbGroup = nullptr, *rdbModelList = nullptr, *rdbModelSingle = nullptr;
    QLabel* txtSelectedScope = nullptr;
    QPlainTextEdit* lblSource = nullptr;
    QListWidget *clbModType = nullptr, *clbObjType = nullptr, *clbCxnType = nullptr;
    QListWidget *clbObjProperty = nullptr, *clbCxnProperty = nullptr;
    QComboBox* cboSingleObject = nullptr;
    QToolButton *btnSelectAllModel = nullptr, *btnSelectNoneModel = nullptr;
    QToolButton *btnSelectAllObjType = nullptr, *btnSelectNoneObjType = nullptr;
    QToolButton *btnSelectAllCxnType = nullptr, *btnSelectAllNoneType = nullptr;
    QToolButton *btnSelectDefaultObjFields = nullptr, *btnSelectNoneObjFields = nullptr;
    QToolButton *btnSelectDefaultCxnFields = nullptr, *btnSelectNoneCxnFields = nullptr;
    QCheckBox *ckbObjDistinct = nullptr, *ckbCxnDistinct = nullptr;

public slots:
    // Escape and the window's close: as the cancel action.
    void reject() override;

protected:
    void showEvent(QShowEvent* pEvent) override;
    void hideEvent(QHideEvent* pEvent) override;
    bool event(QEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void FCreateControls();
    void FSetInterfaceTexts();
    void FArrangePanels();
    void FFillCatalogues();
    void FormShow();
    void FormActivate();
    void FScopeClick(QRadioButton* pButton, int pTitleEntry, const QString& pSource);
    // ReportScope from the scope radios, as the build action sets it.
    void FSetReportScope();
    // The check state of every row, with the lists' own events held back.
    static void FCheckAll(QListWidget* pList, bool pChecked);
    // The id between quotes in a result text: empty when it is not in the repository's id form.
    static QString FQuotedId(const QString& pId);
    // The alias of a catalogue caption.
    static QString FAlias(const QString& pCaption);
    void FEmptySingleObjects();
    // One slice of the hints' pass from the window's event loop, and the next one queued.
    void tmrCxnHintsTimer();
    // One slice of the relationship types read ahead, and the next one queued.
    void tmrCxnTypesAheadTimer();
    // Runs a handler that may raise, showing the error instead of letting it leave the slot.
    void FRunHandler(const std::function<void()>& pWork);
};
