#pragma once

#include "util/kInterfaceBreath.h"
#include "web/kClassFormatHTML.h"
#include "web/kClassHTML.h"
#include "web/kClassWebLink.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>

class AdoConnection;
class AdoReadSnapshot;
class AdoQuery;
class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QTreeWidgetItem;
class kClassAdoParam;
class kClassMethodology;
class kClassModelExpoAgent;
class kClassWebFiles;

// The web-site publisher: publishes a project, a group, a model or a model with its sub-levels
// as a static site in a folder the user chooses. The export dialog holds one engine for the
// whole run and lends it its queries and controls; the engine prepares the site folder (its
// sub-folders, the previous site cleared on a worker thread, the 100 images, the customised
// pages, style sheets and scripts), reads the models of the scope and keeps the repository
// connection alive while it works. It needs no window: controls that are not lent are skipped.
//
// Folders end in "/". Besides the interface thread there are the clean-up worker, which shares
// CleanupTotal, CleanupDone and LastError with it as FCleanup_Run describes, the workers that
// draw the model pictures (kClassWebPictures) and the thread that makes the object pages' files
// (kClassWebFiles); these two share only what is handed to them.
class kClassWebsite
{
public:
    kClassWebsite();
    virtual ~kClassWebsite();
    kClassWebsite(const kClassWebsite&) = delete;
    kClassWebsite& operator=(const kClassWebsite&) = delete;

    // Names of the site's sub-folders and of the program's default asset folder.
    static const QString StylesFolder;   // "VIMO_Styles"
    static const QString ImagesFolder;   // "VIMO_Images"
    static const QString DataFolder;     // "VIMO_Data"
    static const QString WebsiteFolder;  // "Website"
    static constexpr int ExplorerIconCount = 95;
    static constexpr int PropertyCaptionCount = 54;

    // ---- services of the main window, lent by the dialog ----
    // The repository connection is asked anew at every use (the main window may replace it);
    // null, or a function that answers null, means no connection.
    using ConnectionSource = std::function<AdoConnection*()>;
    void cSetServices(ConnectionSource pConnection, const kClassMethodology* pMethodology,
                      const QList<QImage>* pImageListIcon, const QList<QImage>* pImageListStatus);
    // The current connection, or null; during a publication the one its snapshot reads on.
    AdoConnection* FConnection() const;

    // Milliseconds of a steady clock, and a blocking wait; tests replace both.
    struct Clock
    {
        std::function<uint64_t()> Tick;
        std::function<void(int pMilliseconds)> Sleep;
        // The status line's steps are timed on it.
        std::function<uint64_t()> PaintTick;
    };

    // ---- set-up and site queries ----
    // Borrows the four queries (each may be null) and renews the three wrappers.
    void cSetDatasets(AdoQuery* pQuery1, AdoQuery* pQuery2, AdoQuery* pQuery3, AdoQuery* pQueryKeepAlive);
    void cSetControls(QLineEdit* pSource, QLineEdit* pTarget, QLabel* pMessage, QProgressBar* pBar);
    void cSetTemplateLabels(QLabel* pHtml, QLabel* pCss, QLabel* pImage, QLabel* pLinkAnalysis);
    void cSetLogoCheckBox(QCheckBox* pCheckBox);
    // DatabaseName becomes the caption of the project node.
    void cSetScope(int pScope, const QString& pDatabaseID, const QString& pGroupID, const QString& pModelID,
                   QTreeWidgetItem* pNodeDatabase, QTreeWidgetItem* pNodeGroup, QTreeWidgetItem* pNodeModel);
    void cSetObjectOptions(bool pProperties, bool pOccurrences, bool pConnections);
    void cSetEncoding(bool pAnsi);
    // FlagShowLogo := the logo check box is enabled and checked (false without one).
    void cSetShowLogo();
    void cSetStyles(const QString& pCssModel, const QString& pCssExplorer, const QString& pCssReport,
                    const QString& pCssWelcome, const QString& pThemeColorScript);
    // True when every fixed file of a published site is in the target folders.
    bool cSiteFiles_Exist(bool pWithReportStyle, bool pWithLogo);
    // The links report exists and the latest link analysis judged at least one link.
    bool cLinksReport_Exists();
    // The path of the links report or of "Index.html" and true; an empty path and false when
    // the file is missing.
    bool cLinksReport_Get(QString& pPath);
    bool cIndexFile_Get(QString& pPath);

    // ---- the publication ----
    // One publication of the scope into the target folder: the folder prepared, the navigation
    // pages, the tree data script, the style sheets and scripts, the model pages, the object
    // pages with their links judged and reported, then the outcome in message boxes. The login
    // script only with a user name and a password. True when the whole site was written; a site
    // that lacks files ends with one box naming them, the link and clean-up warnings, and false.
    bool cPublish(bool pLogin, const QString& pUserName, const QString& pPassword);
    // The four style sheets and the tree engine written again from the current theme texts,
    // over customised ones too; false after one box naming those that could not be written.
    bool cTheme_Apply();
    // The customised files copied over the published ones again, unless both folders are one;
    // false after one box naming those that could not be copied, or when an exception stopped
    // the copying.
    bool cCustomization_Apply();

    // ---- vocabulary, status line and file copy ----
    void FFileNames_Init();
    void FTexts_Init();
    bool FPropertyCaptions_Init();
    // The object statement with the release column as the connected repository names it.
    QString FSqlObjectProperties_Get() const;
    // The status line shows "    " + text, repainted at once; a percent of 0 or more moves the
    // bar (a step kept by FProgress_Step moves it when this one does not). Pending interface
    // events are processed.
    void FProgress_Show(const QString& pText, int pPercent);
    // One step of a long run (a model page, an object page): shown as FProgress_Show shows it
    // when the status line was painted ProgressIntervalMs ago or longer, else kept, unpainted, for
    // the next paint, which a later step, FProgress_Show or FProgress_Flush makes; the window
    // repaints between the paints all the same (StepBreath).
    void FProgress_Step(const QString& pText, int pPercent);
    // Paints the step kept, if one is.
    void FProgress_Flush();
    // Paints the step kept when the status line was painted ProgressIntervalMs ago or longer.
    void FProgress_FlushDue();
    // The least time between two steps painted, in milliseconds; 0 paints every step.
    int ProgressIntervalMs = 250;
    // Between two steps painted the window still repaints every few hundredths of a second.
    kInterfaceBreath StepBreath;
    // Copies source folder + name over target folder + name; false on any failure.
    bool FFile_Copy(const QString& pSourceDir, const QString& pTargetDir, const QString& pFileName);

    // ---- customisation folder and asset copy ----
    // Folder setters: one trailing separator removed, "/" appended, the sub-folders derived and
    // the folder shown; false, nothing changed, for a text of fewer than 2 characters.
    bool FSetDir_Source(const QString& pFolder);
    bool FSetDir_Target(const QString& pFolder);
    bool FCustomFiles_Check();
    void FCustomFiles_Show();
    // The counts again after a publication or a theme changed the files under them; the logo
    // box keeps the user's choice unless a logo came or went.
    void FCustomFiles_Recheck();
    // Copies one customised file unless source and target are one folder; true when the file
    // is in the target folder afterwards.
    bool FCopyFile_FromSource(const QString& pFileName, const QString& pSourceDir, const QString& pTargetDir);
    void FCopyPages_FromSource();
    void FCopyStyles_FromSource();
    void FCopyImages_FromSource();
    void FCopyEngine_FromSource();
    bool FTargetFiles_Check();
    // One folder under two spellings counts as one: the same file system object, else the same
    // absolute text.
    static bool FFolders_Equal(const QString& pFolder1, const QString& pFolder2);

    // ---- database keep-alive ----
    bool FDatabase_KeepAlive(bool pForce, uint64_t pIntervalMs);
    bool FDatabase_Reconnect();
    // The user gave the publication up in its wait window (Cancelar): from then on it reads,
    // writes and tries nothing more, and says so once. Latched, since the window goes with the
    // first box.
    bool FGivenUp();
    void FDatasets_Rebind();
    bool FQuery_Reopen(AdoQuery* pQuery, kClassAdoParam* pParam);

    // ---- folder deletion (safe on the clean-up worker) ----
    bool FFile_Delete(const QString& pPath);
    bool FDir_Delete(const QString& pPath);
    bool FFiles_Delete(const QString& pFolder, const QString& pMask);
    bool FDirTree_Delete(const QString& pFolder);
    int FFiles_Count(const QString& pFolder, const QString& pMask);
    int FDirTree_CountFiles(const QString& pFolder);
    QString FGetNodeID(const QTreeWidgetItem* pNode);

    // ---- previous-site clean-up ----
    bool FCleanup_Run();
    bool FCleanup_Worker();
    // The files below the data folder's sub-folders (the "Link" tree aside) that the link checker
    // copied there from the same place in the program folder; none when the program folder lies
    // inside the data folder.
    QStringList FLinkCopies_Find(const QString& pProgramFolder);
    // Deletes those files, counting each in CleanupDone, and the folders they leave empty; false
    // with LastError as FFiles_Delete words it.
    bool FLinkCopies_Delete(const QStringList& pCopies);

    // ---- publish preparation ----
    bool FPublish_Prepare();
    // pButtons: the five navigation buttons, else the 95 explorer icons.
    bool FImages_Check(bool pButtons);
    bool FModelList_Load(AdoQuery* pQuery);
    // The dataset's wrapper reset and holding the statement, after the keep-alive and the rebind.
    bool FQuery_Prepare(AdoQuery* pQuery, const QString& pSql, kClassAdoParam*& pParam);
    void FModelSet_Rebuild();
    bool FQuery_ModelTypes(AdoQuery* pQuery);
    // ModelPageSet refilled with the models whose rows the model pages writer reads, each of
    // which gets its page; false (and the set empty) when the rows cannot be read.
    bool FModelPageSet_Rebuild(AdoQuery* pQuery);

    // ---- model pages, process reports, object pages and the model display script ----
    // A rectangle of the model picture in pixels (right and bottom are the far edges).
    struct kMapRect
    {
        int Left = 0;
        int Top = 0;
        int Right = 0;
        int Bottom = 0;
    };
    // Object id (upper case) -> the row lines of one of its tables, in the statement's order.
    using RowsByID = std::map<QString, QStringList>;

    // Data of the pages. The model-ID parameters ":ModelID0".. of both model lists, in order;
    // false without a wrapper or at the first parameter the statement lacks.
    bool FQuery_SetModelParams(kClassAdoParam* pParam);
    // "ModelID = :ModelID0" or "ModelID IN (:ModelID0, ...)"; false (and "") without ids.
    bool FSQL_ModelIdList(QString& pCondition);
    // The model rows and the object rows of the scope; "" for another scope or no ids.
    virtual QString FSQL_ModelRows();
    // The tables and the condition of the model rows (" FROM ... WHERE ..."); "" as above.
    QString FSQL_ModelScope();
    QString FSQL_ObjectRows();
    // The scope's own parameters on a statement of FSQL_ModelRows or FSQL_ObjectRows.
    bool FScope_BindParams(kClassAdoParam* pParam);
    // ObjectSet refilled with the objects that get a page; false when the rows cannot be read.
    bool FObjectSet_Rebuild();
    // Cached lookups, asked of the repository once per id: 0 or "" when not found.
    int FModel_GetType(AdoQuery* pQuery, const QString& pModelID);
    QString FModel_GetTypeDescription(AdoQuery* pQuery, const QString& pModelID);
    // The current row's model has lanes (horizontal wins over vertical).
    bool FRow_LaneCounts(AdoQuery* pQuery, int pModelType, bool& pHorizontal);
    // The current row's object carries something worth a page.
    bool FRow_HasContent(AdoQuery* pQuery, int pObjectType);
    // The model or object has a page in this publication; never for an id that is no repository
    // id (it would name a file outside the data folder or break out of a script), and never for
    // one whose page is not written (ModelPageSet, ObjectSet), whatever the scope.
    bool FModel_IsPublished(const QString& pModelID);
    bool FObject_IsPublished(const QString& pObjectID);
    // The model page is written in this publication (ModelPageSet), in any scope.
    bool FModel_HasPage(const QString& pModelID);
    // The id may name a page file and an onclick target; an id that may not is logged once.
    bool FId_IsSafe(const QString& pId);

    // Toolbar buttons: one line of markup each (empty when it cannot be composed).
    QString FButton_Back();
    QString FButton_LevelUp(const QString& pTarget);
    QString FButton_Zoom(bool pEnabled);
    // pPrintTitle comes escaped.
    QString FButton_Print(bool pEnabled, const QString& pPrintTitle);
    QString FButton_Report(const QString& pTarget, bool pEnabled);
    // The seven title-bar lines of report and object pages; pTitle comes escaped.
    void FTitlebar_Report(const QString& pTitle, QStringList& pLines);
    // The same with the back button's line given.
    static void FTitlebar_ReportLines(const QString& pTitle, const QString& pBackButton, QStringList& pLines);
    // The target a browser can open for an object's link text; empty when it is no usable link.
    // A text that begins with another scheme (javascript:, data:, ...) is no usable link, and no
    // target ever carries a scheme but http, https, mailto or (for paths) FILE.
    QString FLink_Classify(const QString& pLink) const;

    // The image map "ModelMap" of the exported picture, appended to pLines; false when the model
    // has no occurrence or the map could not be written to its end.
    bool FWrite_ImageMap(QStringList& pLines, const QString& pModelID, int pZoom);
    // One area line; the href is escaped once, the label three times.
    static QString FMap_Area(const QString& pLabel, const kMapRect& pRect, bool pNewWindow, const QString& pAreaName,
                             const QString& pHref);
    // The tooltip text of the current row's object; "" on any failure.
    QString FObject_Description(AdoQuery* pQuery);

    // The process report "<id>_REPT.html" of a model with lanes; true only when the page was
    // written (a page that could not be written goes to FailedFiles).
    bool FWrite_ProcessReport(AdoQuery* pQuery, const QString& pModelID, bool pHorizontal, const QString& pModelName,
                              const QString& pFilePath);
    void FReport_LaneActivities(AdoQuery* pQuery, const QString& pModelID, QStringList& pLines, int pLaneSize,
                                int pLanePosition, const QString& pLaneName, bool pHorizontal);

    // One page (with picture, map and report) per model of the scope; false when the rows cannot
    // be read or the connection is lost. Pages that could not be written go to FailedFiles.
    bool FWrite_ModelPages(int pZoom);
    // The threads that draw the model pictures: 0 for as many as the cores this process may use
    // and the pictures' memory budget allow (kClassWebPictures::cWorkers); 1 draws them on the
    // interface thread alone.
    int PictureThreads = 0;
    static QString FIntToText(int pValue);
    // "@Model_Display.js" in the data folder, the same text at every publication.
    void FWrite_ModelDisplayScript();
    static QString FModelDisplayScript_Text();

    // Object tables of an object page, appended to pLines.
    void FTable_ObjectProperties(AdoQuery* pQuery, const QString& pObjectID, bool pPositioned, QStringList& pLines);
    void FTable_ObjectOccurrences(AdoQuery* pQuery, const QString& pObjectID, QStringList& pLines);
    void FTable_ObjectRelationships(AdoQuery* pQuery, const QString& pObjectID, QStringList& pLines, bool pOutgoing);
    // The occurrence and relationship rows of the objects pFirst .. pEnd - 1 of ObjectList, read
    // with one statement each; false when a statement failed (the maps are then not to be used).
    bool FObjectSet_ReadRows(int pFirst, int pEnd, RowsByID& pIncoming, RowsByID& pOutgoing, RowsByID& pOccurrences);
    // The lines of a table section before its rows (pHeading and the header cells come escaped)
    // and after them.
    static void FSection_Open(QStringList& pLines, const QString& pHeading, const QString& pTableClass,
                              const QStringList& pHeaders);
    static void FSection_Close(QStringList& pLines);
    void FTable_OccurrencesFromRows(const QStringList& pRows, QStringList& pLines);
    // A table of rows read beforehand after its opening lines; nothing without rows.
    static void FTable_FromRows(const QStringList& pOpen, const QStringList& pRows, QStringList& pLines);
    void FTable_RelationshipsFromRows(const QStringList& pRows, bool pOutgoing, QStringList& pLines);
    // One page per published object with content; false when the objects cannot be read or the
    // connection is lost. Pages that could not be written go to FailedFiles. Goes on with the
    // pages ObjectPagesAhead began, if any.
    bool FWrite_ObjectPages();
    // The object pages of a publication, written in batches: the objects' rows read once, then
    // each batch's rows read and its tables built on the interface thread, its pages put
    // together and their files made by Files.
    struct ObjectPagesRun
    {
        ObjectPagesRun();
        ~ObjectPagesRun();
        QString StyleSheet;
        QString IconLink;
        QString ObjectRow;
        qsizetype WhereAt = -1;
        QStringList Names;
        int Count = 0;
        // The next object, and the end of the batch whose rows are read (the next batch's rows
        // are read when the two meet).
        int Next = 0;
        int BatchEnd = 0;
        bool BatchProperties = false;
        bool SetWise = false;
        std::map<QString, QStringList> Properties;
        std::map<QString, QStringList> Occurrences;
        std::map<QString, QStringList> Incoming;
        std::map<QString, QStringList> Outgoing;
        // The pages' own writer, used on the pages' thread only, and the texts every page takes,
        // set once for that thread: the back button and the lines that open the tables.
        std::shared_ptr<kClassHTML> Page;
        QString BackButton;
        QStringList OccurrencesOpen;
        QStringList IncomingOpen;
        QStringList OutgoingOpen;
        // Files not written, in order, given to FailedFiles when the pages end.
        QStringList Failed;
        // The connection was lost in a batch: no further one is built.
        bool Stopped = false;
        std::unique_ptr<kClassWebFiles> Files;
    };
    // The lines that open the tables of occurrences and of incoming and outgoing relationships.
    void FObjectPages_TableTexts(ObjectPagesRun& pRun);
    // The objects' rows read, ObjectList and ObjectSet refilled, the linked objects without a
    // page named; false when the rows cannot be read.
    bool FObjectPages_Begin(ObjectPagesRun& pRun);
    // One step: the next batch's rows read, or the next page built and handed to the files;
    // with the progress steps when pProgress. False when the connection is lost.
    bool FObjectPages_Step(ObjectPagesRun& pRun, bool pProgress);
    // Set by cPublish: the model pages build object pages while the interface thread would wait
    // for a picture (the pictures' workers then use the cores, the interface thread little),
    // so that only what is left of them runs after the model pages. Their bytes, files and order
    // are the same.
    bool FlagObjectPagesAhead = false;
    std::unique_ptr<ObjectPagesRun> ObjectPagesAhead;

    // Pieces of the navigation scripts.
    static QString FInt_PadLeft3(int pValue);
    static QString FID_ScriptName(const QString& pId);
    static QString FText_ScriptEscape(const QString& pText);
    QString FScript_NumberedLines(const QString& pCaption, int pCount) const;

    // Files of the site the writers could not write, in order, for the publication's report.
    QStringList FailedFiles;
    // Customised files whose copy into the site failed, in order (their paths in the site).
    QStringList CopyFailures;
    // Ids already logged as unfit for a page (upper case).
    std::set<QString> UnsafeIds;

private:
    // Helpers of the object properties table.
    static bool FField_Text(AdoQuery* pQuery, int pPosition, QString& pText);
    static void FText_OneLine(QString& pText);
    bool FCell_ModelLink(const QString& pModelID, QString& pCell);
    static QString FStatus_Name(int pCode);
    void FRows_ObjectLink(AdoQuery* pQuery, int pPosition, QStringList& pLines);
    bool FLabel_FreeText(int pObjectType, int pNumber, QString& pLabel) const;
    bool FLabel_FreeValue(int pObjectType, int pNumber, QString& pLabel) const;
    // The dataset prepared with the statement, ":ObjectID" bound and reopened: its wrapper, or
    // null when a step failed.
    kClassAdoParam* FQuery_OpenForObject(AdoQuery* pQuery, const QString& pSql, const QString& pObjectID);
    // The file could not be written: listed for the publication's report.
    void FFile_Failed(const QString& pPath);
    // One row of an occurrences table and of a relationships table, from the texts as read.
    QString FRow_Occurrence(const QString& pTypeDescription, const QString& pModelID, const QString& pModelName);
    QString FRow_Relationship(const QString& pConnectorDescription, const QString& pObjectID,
                              const QString& pObjectName, const QString& pObjectType, const QString& pModelID,
                              const QString& pModelName);

public:
    // ---- members ----
    std::array<QString, PropertyCaptionCount> PropertyCaption;
    QString SqlObjectProperties;
    QString LineEnd;

    AdoQuery* pQueryModel = nullptr;
    AdoQuery* pQueryPage = nullptr;
    AdoQuery* pQueryAux = nullptr;
    AdoQuery* pQueryKeepAlive = nullptr;
    std::unique_ptr<kClassAdoParam> ParamModel;
    std::unique_ptr<kClassAdoParam> ParamPage;
    std::unique_ptr<kClassAdoParam> ParamAux;
    std::unique_ptr<kClassModelExpoAgent> ModelExpoAgent;

    // Keys are upper-case ids. ModelPageSet: the models whose pages the publication writes
    // (the model rows of the scope), known from the preparation on.
    std::set<QString> ModelSet;
    std::set<QString> ModelPageSet;
    std::set<QString> ObjectSet;
    std::map<QString, int> ModelTypeMap;
    std::map<QString, QString> ModelNameMap;
    std::map<QString, QString> ModelTypeTextMap;

    // The status line: when it was last painted (PaintTick; none yet when not set) and the step
    // kept for the next paint.
    bool ProgressPainted = false;
    uint64_t ProgressPaintedAt = 0;
    bool ProgressPending = false;
    QString ProgressPendingText;
    int ProgressPendingPercent = -1;

    bool FlagPublishing = false;
    bool PublishGivenUp = false;
    // While a publication runs: the one state of the repository every page is read from.
    AdoReadSnapshot* PublishSnapshot = nullptr;
    QString LastError;
    QString KeepAliveError;
    uint64_t LastKeepAliveTick = 0;
    bool FlagCleanupFailed = false;
    bool FlagCleanupRunning = false;
    std::atomic<int32_t> CleanupTotal{0};
    std::atomic<int32_t> CleanupDone{0};

    kClassHTML HtmlPage;
    kClassHTML HtmlModel;
    kClassHTML HtmlExplorer;
    kClassHTML HtmlExtra;
    kClassWebLink WebLink;

    QString ProgramWebsiteDir;
    int PictureOffsetX = 0;
    int PictureOffsetY = 0;
    bool FlagLogin = false;
    QString LoginScriptFile;
    QString LoginUser;
    QString LoginPassword;

    QString FileStyleExplorer, FileStyleModel, FileStyleReport, FileStyleWelcome, FileStyleLogo, FileStyleIcon;
    QString FileButtonBack, FileButtonLevelUp, FileButtonReport, FileButtonPrint, FileButtonZoom;
    std::array<QString, ExplorerIconCount> FileExplorerIcons;

    bool FlagSource_Index = false, FlagSource_Explorer = false, FlagSource_Welcome = false;
    bool FlagSource_StyleExplorer = false, FlagSource_StyleModel = false, FlagSource_StyleReport = false,
         FlagSource_StyleWelcome = false;
    bool FlagSource_Logo = false, FlagSource_Icon = false;
    bool FlagTarget_Index = false, FlagTarget_Explorer = false, FlagTarget_Welcome = false;
    bool FlagTarget_StyleExplorer = false, FlagTarget_StyleModel = false, FlagTarget_StyleReport = false,
         FlagTarget_StyleWelcome = false;

    QString SourceDir, SourceStylesDir, SourceImagesDir, SourceDataDir;
    QString TargetDir, TargetStylesDir, TargetImagesDir, TargetDataDir;

    QLineEdit* pLblSource = nullptr;
    QLineEdit* pLblTarget = nullptr;
    QLabel* pPnlMessage = nullptr;
    QProgressBar* pBarExecution = nullptr;
    QLabel* pLblLinkAnalysis = nullptr;
    QLabel* pValTemplateHtml = nullptr;
    QLabel* pValTemplateCss = nullptr;
    QLabel* pValTemplateImage = nullptr;
    QCheckBox* pCkbShowLogo = nullptr;

    // 1 project, 2 group with its contents, 3 the model, 4 the model with its sub-levels.
    int Scope = 0;
    QString DatabaseID;
    QString GroupID;
    QString ModelID;
    QTreeWidgetItem* pNodeDatabase = nullptr;
    QTreeWidgetItem* pNodeGroup = nullptr;
    QTreeWidgetItem* pNodeModel = nullptr;
    QString DatabaseName;
    bool FlagObjProperties = false;
    bool FlagObjOccurrences = false;
    bool FlagObjConnections = false;
    // 1 UTF-8, 0 ANSI.
    int Encoding = 0;
    bool FlagShowLogo = false;
    QString CssModel, CssExplorer, CssReport, CssWelcome;
    QString ThemeColorScript;

    QString TextPublishStart, TextCleanupProgress, TextCleanupFailed, TextReconnecting, TextWritingModel,
        TextWritingObject, TextPublishDone, TextSnapshotFailed;
    QString TextFoldersFailed, TextKeepAliveFailed;
    QString TextEnableJavaScript;
    QString TextButtonBack, TextButtonLevelUp, TextButtonReport, TextButtonPrint, TextButtonZoom;
    QString TextNone, TextOpenSubLevel, TextOpenDetailView, TextOpenLink;
    QString TextDetailOf, TextObjectProperties, TextPropertyName, TextPropertyValue;
    QString TextOccurrences, TextOccModelType, TextOccModelName;
    QString TextOutgoing, TextOutRelationType, TextOutTargetObject, TextOutObjectType, TextOutModelName;
    QString TextIncoming, TextInRelationType, TextInSourceObject, TextInObjectType, TextInModelName;
    QString TextReportOf, TextProcessReport, TextActivitiesOf, TextActivityName, TextActivityType,
        TextActivityDescription;

    // Scopes 3 and 4: the selected model's ancestors, nearest first, then the model.
    QStringList ModelPathList;
    QStringList ModelList;
    QStringList ObjectList;
    QString TextHintObject, TextHintModel, TextHintLink;
    // Object types of the graphic shapes, which get a link and a page only with content.
    std::array<int, 19> ShapeObjectTypes{};
    int ShapeObjectTypeCount = 0;
    kClassFormatHTML FormatHTML;

    QString TextImagesProblem, TextImagesSolution;
    QString TextAccessDenied;
    QString TextLinksDetected, TextLinksOne, TextLinksMany, TextLinksReportHint;

    bool FlagGroupSubModels = false;

    // Services of the main window (not owned).
    ConnectionSource pConnection;
    const kClassMethodology* Methodology = nullptr;
    const QList<QImage>* imgObjectIcon = nullptr;
    const QList<QImage>* imgObjectStatus = nullptr;
    Clock WebClock;

    // ==== the process-explorer navigation site: entry, navigation and welcome pages, style
    // sheets, the tree data script, the tree engine and the site scripts ====
    // The explorer tree is the main window's; its nodes (pNodeDatabase, pNodeGroup, pNodeModel
    // and their descendants) are only borrowed. Nodes whose id is "0" are placeholders and count
    // as no children. Every writer returns whether its file was written whole; none but the
    // data script shows a message.

    // Relative addresses inside the pages join their parts with a backslash (browsers read it as
    // a slash); files on disk are joined with "/".
    static const QString AddressSeparator;       // "\"
    static const QString FrameProcess;           // "FRAME_PROCESS"
    static const QString ModelIconPrefix;        // "Model_"
    static const QString ImageExtension;         // ".png"
    // Returned by FWrite_ExplorerNode when a node cannot be turned into lines.
    static const QString NodeNotFound;           // "NOT FOUND"
    // The characters of one write of the data script before it goes to the file.
    static constexpr int ExplorerWriteChunk = 262144;

    // Reads the site's settings that have no field in the dialog: LogoLinkAddress,
    // FeedbackMailTo and FeedbackMailCc (all empty by default).
    void FSiteSettings_Read();

    // "Explorer.js" for the scope: the settings block, then the project, group and model lines
    // from the explorer nodes. False after an error, whose message has been shown; a scope
    // whose first node is absent gives the settings block alone and true.
    bool FWrite_ExplorerData();
    // The lines of the node and, with pWithChildren, of its whole branch, in as few writes as the
    // chunk size allows. False for an absent node or a node that cannot be turned into lines; a
    // write that does not reach the file raises its reason. A model whose id is not in the
    // repository's form is left out with its sub-levels (a log note), as it has no page.
    bool FWrite_ExplorerBranch(const QTreeWidgetItem* pNode, bool pWithChildren);
    // The lines of one node, each ended by LineEnd; NodeNotFound when absent or on any failure.
    QString FWrite_ExplorerNode(const QTreeWidgetItem* pNode);
    // pCount blanks; empty for a count of 0 or less.
    QString FBlanks_Make(int pCount);

    // "Index.html", "Explorer.html", "Welcome.html" in the target folder.
    bool FWrite_Index();
    bool FWrite_Explorer();
    bool FWrite_Welcome();
    // The four style sheets of the theme, written exactly as held, into the styles folder.
    bool FWrite_StyleExplorer();
    bool FWrite_StyleModel();
    bool FWrite_StyleReport();
    bool FWrite_StyleWelcome();
    // "@Explorer_Browser.js" and "@Explorer_Engine.js" in the data folder; the engine's highlight
    // background is the script expression pHighlightBg (ending in ";").
    bool FWrite_ExplorerBrowser();
    bool FWrite_ExplorerEngine(const QString& pHighlightBg);
    // The whole engine text for the highlight expression.
    QString FExplorerEngine_Text(const QString& pHighlightBg) const;
    // "@Explorer_Login.js" when FlagLogin is set (true without writing otherwise): the lower-cased
    // user and the salted SHA-256 digest of the lower-cased password, never the password.
    bool FWrite_ExplorerLogin();
    // Lower case as the browser's toLowerCase gives it (full mappings and the final sigma).
    static QString FText_ScriptLowerCase(const QString& pText);
    // "@Explorer_Email.js" with the feedback recipients; a recipient list holding a double quote,
    // a backslash or a line break is written empty, so the script sends nothing.
    bool FWrite_ExplorerEmail();
    // kfgDoubleQuoted(pText + pMore) followed by ";" and LineEnd.
    QString FJsQuoted(const QString& pText, const QString& pMore = QString()) const;
    // A script file in one write through HtmlPage in the site's encoding; true when written whole.
    bool FSiteScript_Write(const QString& pFileName, const QString& pText);

    QString LogoLinkAddress;
    QString FeedbackMailTo;
    QString FeedbackMailCc;

private:
    // The connection box's text: the keep-alive text with the reason when there is one.
    QString FKeepAlive_Text() const;
    void FBar_Show(bool pVisible);
    // The link checker's status shown in the dialog's link label, when one is lent.
    kClassWebLink::StatusSink FLinkStatus_Sink() const;
    // One error box naming the files not written (ten at most) and their count.
    void FFailedFiles_Show(const QStringList& pFiles);
    // The wrapper of one of the three work queries; null for another query or no wrapper.
    kClassAdoParam* FParam_For(const AdoQuery* pQuery) const;
    // Deletes one file, or one empty folder or folder link, with the retries and the read-only
    // bit handled; the path is shown as given.
    bool FPath_Delete(const QString& pPath, bool pFolder);
};
