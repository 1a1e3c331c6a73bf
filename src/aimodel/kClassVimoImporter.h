#pragma once

#include "aimodel/kAiRows.h"
#include "aimodel/kClassVimoConnector.h"
#include "aimodel/kClassVimoGroup.h"
#include "aimodel/kClassVimoModel.h"
#include "aimodel/kClassVimoObjOcc.h"
#include "aimodel/kClassVimoObject.h"
#include "aimodel/kClassVimoProject.h"
#include "aimodel/kClassVimoShared.h"
#include "aimodel/kExcelRows.h"
#include "office/kClassMSExcel.h"

#include <QStringList>

#include <map>
#include <vector>

class QLabel;
class QWidget;
class TfrmModel;

// The structure importer: the rows of a project workbook and the building of the open model's
// content from an AI answer, writing through its data-access members. It touches no widget but
// the display labels it is handed.
class kClassVimoImporter : public kClassVimoShared
{
public:
    static constexpr int kGroupCapacity = 70;
    static constexpr int kModelCapacity = 500;
    static constexpr int kObjectCapacity = 2500;
    static constexpr int kAiRowCapacity = 100;

    kClassVimoImporter();

    bool cSetEnvironment(AdoQuery* pQuery, QTreeWidget* pExplorerTree, QWidget* pMessagePanel);
    bool cSetSourceDisplay(QLabel* pProjectResult, QLabel* pModelsResult, QLabel* pGroups, QLabel* pModels, QLabel* pObjects);
    bool cSetImportDisplay(QLabel* pProjectName, QLabel* pGroups, QLabel* pModels, QLabel* pObjects, QLabel* pOccurrences,
                           QLabel* pConnectors);
    bool cSetUser(const QString& pUserName, const QString& pMachineName);
    bool cReset();

    // The workbook path, in calling order: read and check the workbook, then build the project.
    bool cReadWorkbook(const QString& pFileName);
    // Writes the accepted rows as a new project in one unit of work: its own transaction, or a
    // savepoint inside the caller's when one is open (so a caller can add steps of its own to the
    // same unit and commit or roll back the lot). False, with nothing written and the rows as
    // read, when a step failed; the failing row's message has then been shown. Adds no explorer
    // node: call cAddExplorerNodes once the work is committed.
    bool cImportStructure(bool pNormalizeNames, bool pAddIdentifier);
    // The messages of the last import, when it ran inside the caller's transaction: shown by the
    // caller once that transaction has been committed or rolled back.
    void cShowPendingMessages();
    // The last import did not run because it gave up waiting for another user's work that writes
    // the same (its message says so in place of the import's own failure), or because the user
    // gave it up in its wait or the repository refused it (another program holding the file): its
    // message says why, and no other box follows.
    bool WritersBusy = false;
    // The last import's project node (the tree sorted) and its group nodes under it; false when
    // there is nothing to add.
    bool cAddExplorerNodes();

    bool FTypeCode(const QString& pText, int& pCode, bool pDefault);
    bool FPrepareObjects();
    bool FDefaultObjectType(int pModelType, int& pObjectType, int& pObjectOccType);
    int FLinkLevel(int pLevel);

    // The AI path, in calling order.
    bool cAiSetEnvironment(AdoQuery* pQuery, const QString& pMachineName, const QString& pUserName);
    bool cAiSetModelWindow(TfrmModel* pWindow);
    // False, with no row kept, when the descriptions are fewer than the names or the answer does
    // not fit the row table.
    bool cAiReadAnswer(int pItemObjectType, int pItemObjectOccType, const QStringList& pNames,
                       const QStringList& pDescriptions, const QString& pParentName, int pParentObjectType,
                       int pParentObjectOccType);
    // Writes the rows in one transaction; false, with nothing written, when a statement failed.
    bool cAiBuildModel();

    bool FCreateObject(const QString& pName, const QString& pDescription, const QString& pIdentifier, int pStatus,
                       int pObjectType, int pSubtype, int pNamePosition, const QString& pGroupID);
    bool FCreateOccurrence(const QString& pModelID, const QString& pObjectID, int pObjectOccType, int pPositionX,
                           int pPositionY, int pSizeX, int pSizeY, int pSizeLane, int pColor, int pColorLaneHead,
                           int pBorderColor, int pZOrder, int pFlagHideName);
    bool FDefaultOccFormat(int pObjectOccType, int& pSizeX, int& pSizeY, int& pSizeLane, int& pColor, int& pBorderColor,
                           int& pColorLaneHead);
    void FAiRowSet(int pIndex, const QString& pName, const QString& pDescription, const QString& pIdentifier,
                   int pObjectType, int pObjectOccType, int pSubtype);

    void FSetTexts();
    void FClearSourceDisplay();
    void FShowProjectSheetResult(bool pOK);
    void FShowModelsSheetResult(bool pOK);
    void FClearImportDisplay();
    void FShowImportResult();

    kExcelProjectRow ProjectRow;
    std::vector<kExcelGroupRow> GroupTable;
    std::vector<kExcelModelRow> ModelTable;
    std::vector<kExcelObjectRow> ObjectTable;
    int ProjectCount = 0;
    int GroupCount = 0;
    int ModelCount = 0;
    int ObjectCount = 0;
    int ImportedGroups = 0;
    int ImportedModels = 0;
    int ImportedObjects = 0;
    int ImportedOccurrences = 0;
    int ImportedSublevels = 0;
    int ImportedConnectors = 0;
    QLabel* ProjectSheetResult = nullptr;
    QLabel* ModelsSheetResult = nullptr;
    QLabel* SourceGroupsLabel = nullptr;
    QLabel* SourceModelsLabel = nullptr;
    QLabel* SourceObjectsLabel = nullptr;
    QLabel* ProjectNamePanel = nullptr;
    QLabel* ImportedGroupsLabel = nullptr;
    QLabel* ImportedModelsLabel = nullptr;
    QLabel* ImportedObjectsLabel = nullptr;
    QLabel* ImportedOccurrencesLabel = nullptr;
    QLabel* ImportedConnectorsLabel = nullptr;
    kClassVimoShared SharedAccess;
    kClassVimoProject ProjectAccess;
    kClassVimoGroup GroupAccess;
    kClassVimoModel ModelAccess;
    kClassVimoObject ObjectAccess;
    kClassVimoObjOcc ObjOccAccess;
    kClassVimoConnector ConnectorAccess;
    // Never started on the AI path.
    kClassMSExcel Excel;
    QWidget* MessagePanel = nullptr;
    bool ReadyToImport = false;
    QString ImportedDatabaseID = QStringLiteral("0");
    bool ExcelStarted = false;
    bool AddIdentifier = false;
    QString SheetProjectEs;
    QString SheetModelsEs;
    QStringList ProjectColumnsEs;
    QStringList ModelsColumnsEs;
    QString SheetProjectEn;
    QString SheetModelsEn;
    QStringList ProjectColumnsEn;
    QStringList ModelsColumnsEn;
    QStringList ImporterTexts;
    QStringList ImporterMessages;
    TfrmModel* AiSource = nullptr;
    kAiModelTarget AiTarget;
    std::vector<kAiAnswerRow> AiRows;
    int AiRowCount = 0;
    // The object spacing chosen in the main window's sidebar (1 to 5); the gap between items
    // is 16 times it.
    int SpacingLevel = 3;

private:
    // The structure import's steps and their wrappers around the data-access members. The rows
    // of groups, models, objects and occurrences are gathered in the import's order and written
    // together at the end, a batch at a time.
    struct StructureWrites;
    bool FImportSteps(bool pNormalizeNames, bool pAddIdentifier);
    bool FNormalizeNames(int pProjectMode, int pGroupMode, int pModelMode, int pObjectMode, int pSublevelObjectMode);
    bool FAddIdentifiers();
    bool FImportProject();
    bool FImportGroups(StructureWrites& pWrites);
    bool FImportModels(StructureWrites& pWrites);
    bool FImportObjects(int pLevel, StructureWrites& pWrites);
    // Writes what was gathered; false, with the message of the first refused row (in the import's
    // order, before any failure met while gathering), when the database refused one.
    bool FWriteGathered(StructureWrites& pWrites);
    // Comparison keys of the names the statement lists (column 0), by the number in column 1
    // when it has one; false when it failed.
    bool FReadNameKeys(const QString& pSql, const kSqlParams& pParams, std::map<int, QSet<QString>>& pKeys);
    // An id as the database compares it (AdoCollation).
    QString FCompareKey(const QString& pId) const;
    bool FCreateProject(const QString& pName, const QString& pDescription);
    // Keeps the importer's message for the row that made the import fail.
    void FImportFailed(int pMessage, const QString& pName);
    // One run of cImportStructure's unit of work; pEnded gets why the repository ended its
    // transaction, in the user's words, when it did, and pRefused why it refused the unit before
    // a row (a file another program holds, the wait given up).
    bool FImportStructureRun(bool pNormalizeNames, bool pAddIdentifier, QString& pEnded, QString& pRefused);
    QString ImportFailure;
    // Rows left out with a message that does not stop the import, shown once it is committed.
    QStringList ImportNotices;
    // Id and stored name of each group the last import created, for its explorer node.
    std::vector<std::pair<QString, QString>> CreatedGroups;

    // The data-access members, for binding them all and for asking whether any statement failed.
    std::vector<kClassVimoShared*> FAccessMembers();
    bool FAnyStatementFailed();
    bool FAiBuildRows();

    // The workbook reading: Excel's object is started for one read and quit before it returns.
    bool FOpenWorkbook(const QString& pFileName);
    void FCloseWorkbook();
    bool FFindSheet(const QString& pName, int& pIndex);
    // Selects the sheet by its Spanish or English name; pNameRead is its name as written.
    bool FSelectSheet(const QString& pNameEs, const QString& pNameEn, QString& pNameRead);
    bool FCheckTitles(const QStringList& pTitlesEs, const QStringList& pTitlesEn, int pMessage);
    QString FCellText(int pColumn, int pRow);
    bool FCellName(int pColumn, int pRow, QString& pName);
    int FGroupIndex(const QString& pName) const;
    bool FAddGroup(const QString& pProjectName, const QString& pGroupName);
    bool FAddModel(const QString& pGroupName, const QString& pModelName, const QString& pModelType);
    bool FReadProjectSheet();
    bool FReadModelsSheet();
    void FShowProgress(const QString& pText, int pCount);
};
