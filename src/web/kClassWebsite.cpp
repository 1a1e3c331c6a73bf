// The engine object, the services it borrows, its set-up and the queries on a published site.
#include "web/kClassWebsite.h"

#include "platform/AdoReadSnapshot.h"

#include "export/kClassModelExpoAgent.h"
#include "repository/kClassAdoParam.h"
#include "util/kfgFolders.h"
#include "web/kfgWebsiteFiles.h"

#include <QCheckBox>
#include <QTreeWidgetItem>

#include <chrono>
#include <thread>

// Builds the publisher with its defaults, stores what the dialog lends and chooses, and answers
// questions about a site already on disk. The setters mostly keep borrowed pointers and plain
// values that the publication later reads, so they are to be called before it starts. Repository
// access goes through one connection lookup, in which a running publication's snapshot takes
// precedence. The site queries rely on the target folders being set and look at files without
// changing them.
const QString kClassWebsite::StylesFolder = QStringLiteral("VIMO_Styles");
const QString kClassWebsite::ImagesFolder = QStringLiteral("VIMO_Images");
const QString kClassWebsite::DataFolder = QStringLiteral("VIMO_Data");
const QString kClassWebsite::WebsiteFolder = QStringLiteral("Website");

namespace {

const QString websiteLinksReport = QStringLiteral("@Website_Links.html");
const QString websiteIndexPage = QStringLiteral("Index.html");

}  // namespace

kClassWebsite::kClassWebsite()
{
    CleanupTotal.store(0);
    CleanupDone.store(0);
    // WebsiteFolder is filled during static initialisation, so an engine that is itself a global
    // in another source file could run this before the name has its text.
    ProgramWebsiteDir = kfgProgramFolder() + WebsiteFolder + QLatin1Char('/');
    FFileNames_Init();
    FTexts_Init();
    FSiteSettings_Read();
    PictureOffsetX = 0;
    PictureOffsetY = 0;
    // The array holds exactly 19 entries, and a twentieth would not compile. With fewer, the rest
    // would be filled with 0 while size() below still gave 19.
    ShapeObjectTypes = {0, 142, 109, 94, 93, 97, 95, 96, 98, 99, 86, 87, 88, 89, 82, 83, 84, 85, 81};
    ShapeObjectTypeCount = int(ShapeObjectTypes.size());
    // A steady clock does not jump when the system time is changed; its values serve for
    // differences, not as dates.
    WebClock.Tick = [] {
        return uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count());
    };
    WebClock.Sleep = [](int pMilliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(pMilliseconds)); };
    // This is a copy, so replacing Tick afterwards leaves PaintTick on the real clock; a test that
    // drives both must set both.
    WebClock.PaintTick = WebClock.Tick;
}

// The members go in reverse order of declaration: the page writers close their open files, the
// agent and the wrappers are destroyed, borrowed queries, controls and nodes are left alone.
kClassWebsite::~kClassWebsite() = default;

void kClassWebsite::cSetServices(ConnectionSource pConnectionSource, const kClassMethodology* pMethodology,
                                 const QList<QImage>* pImageListIcon, const QList<QImage>* pImageListStatus)
{
    pConnection = std::move(pConnectionSource);
    Methodology = pMethodology;
    imgObjectIcon = pImageListIcon;
    imgObjectStatus = pImageListStatus;
}

AdoConnection* kClassWebsite::FConnection() const
{
    // While a snapshot is set its answer is final, even a null one: there is no fall back to the
    // main window's connection, which could read another state of the repository.
    if (PublishSnapshot)
        return PublishSnapshot->Connection();
    return pConnection ? pConnection() : nullptr;
}

// Matches by pointer identity, first slot first: a query lent as both first and second gives the
// first one's wrapper. The keep-alive query has no wrapper and gives null.
kClassAdoParam* kClassWebsite::FParam_For(const AdoQuery* pQuery) const
{
    if (!pQuery)
        return nullptr;
    if (pQuery == pQueryModel && ParamModel)
        return ParamModel.get();
    if (pQuery == pQueryPage && ParamPage)
        return ParamPage.get();
    if (pQuery == pQueryAux && ParamAux)
        return ParamAux.get();
    return nullptr;
}

void kClassWebsite::cSetDatasets(AdoQuery* pQuery1, AdoQuery* pQuery2, AdoQuery* pQuery3, AdoQuery* pKeepAlive)
{
    pQueryModel = pQuery1;
    pQueryPage = pQuery2;
    pQueryAux = pQuery3;
    pQueryKeepAlive = pKeepAlive;
    // The new wrapper is stored before the old one goes.
    const auto renew = [](std::unique_ptr<kClassAdoParam>& pParam, AdoQuery* pQuery) {
        std::unique_ptr<kClassAdoParam> fresh = pQuery ? std::make_unique<kClassAdoParam>(pQuery) : nullptr;
        // After the swap, fresh owns the old wrapper and destroys it on leaving the lambda, so raw
        // wrapper pointers taken before cSetDatasets must not be used after it. A null query
        // leaves its slot empty.
        pParam.swap(fresh);
    };
    renew(ParamModel, pQueryModel);
    renew(ParamPage, pQueryPage);
    renew(ParamAux, pQueryAux);
}

void kClassWebsite::cSetControls(QLineEdit* pSource, QLineEdit* pTarget, QLabel* pMessage, QProgressBar* pBar)
{
    pLblSource = pSource;
    pLblTarget = pTarget;
    pPnlMessage = pMessage;
    pBarExecution = pBar;
}

void kClassWebsite::cSetTemplateLabels(QLabel* pHtml, QLabel* pCss, QLabel* pImage, QLabel* pLinkAnalysis)
{
    pValTemplateHtml = pHtml;
    pValTemplateCss = pCss;
    pValTemplateImage = pImage;
    pLblLinkAnalysis = pLinkAnalysis;
}

void kClassWebsite::cSetLogoCheckBox(QCheckBox* pCheckBox)
{
    pCkbShowLogo = pCheckBox;
}

void kClassWebsite::cSetScope(int pScope, const QString& pDatabaseID, const QString& pGroupID,
                              const QString& pModelID, QTreeWidgetItem* pNodeDatabase_, QTreeWidgetItem* pNodeGroup_,
                              QTreeWidgetItem* pNodeModel_)
{
    Scope = pScope;
    DatabaseID = pDatabaseID;
    GroupID = pGroupID;
    ModelID = pModelID;
    // The trailing underscore keeps the parameter from hiding the member of the same name, which
    // would turn this into a self-assignment.
    pNodeDatabase = pNodeDatabase_;
    pNodeGroup = pNodeGroup_;
    pNodeModel = pNodeModel_;
    // The caption is copied here, so a later renaming of the node shows only after another
    // cSetScope.
    DatabaseName = pNodeDatabase ? pNodeDatabase->text(0) : QString();
}

void kClassWebsite::cSetObjectOptions(bool pProperties, bool pOccurrences, bool pConnections)
{
    FlagObjProperties = pProperties;
    FlagObjOccurrences = pOccurrences;
    FlagObjConnections = pConnections;
}

void kClassWebsite::cSetEncoding(bool pAnsi)
{
    Encoding = pAnsi ? 0 : 1;
}

// WA_ForceDisabled marks a box that was itself disabled, whereas isEnabled() is also false when
// just a parent is. The result is a copy, so call this again after the box changes.
void kClassWebsite::cSetShowLogo()
{
    // The box's own state: the dialog disables the block that holds it while it publishes.
    FlagShowLogo = pCkbShowLogo && !pCkbShowLogo->testAttribute(Qt::WA_ForceDisabled) && pCkbShowLogo->isChecked();
}

void kClassWebsite::cSetStyles(const QString& pCssModel, const QString& pCssExplorer, const QString& pCssReport,
                               const QString& pCssWelcome, const QString& pThemeColorScript)
{
    CssModel = pCssModel;
    CssExplorer = pCssExplorer;
    CssReport = pCssReport;
    CssWelcome = pCssWelcome;
    ThemeColorScript = pThemeColorScript;
}

// Checks 9 files with both flags false and 12 with both true, stopping at the first one missing.
// An exception counts as a missing file.
bool kClassWebsite::cSiteFiles_Exist(bool pWithReportStyle, bool pWithLogo)
{
    try {
        // With an empty folder the names would be relative and be looked up in the current working
        // directory.
        if (TargetDir.isEmpty())
            return false;
        QStringList files = {TargetDir + websiteIndexPage,
                             TargetDir + QStringLiteral("Explorer.html"),
                             TargetDir + QStringLiteral("Welcome.html"),
                             TargetDir + QStringLiteral("Explorer.js"),
                             TargetDataDir + QStringLiteral("@Explorer_Browser.js"),
                             TargetDataDir + QStringLiteral("@Explorer_Engine.js"),
                             TargetStylesDir + FileStyleModel,
                             TargetStylesDir + FileStyleWelcome};
        if (pWithReportStyle)
            files << TargetStylesDir + FileStyleReport;
        files << TargetStylesDir + FileStyleExplorer;
        if (pWithLogo)
            files << TargetStylesDir + FileStyleLogo << TargetStylesDir + FileStyleIcon;
        for (const QString& file : files)
            if (!kfgWebFileExists(file))
                return false;
        return true;
    } catch (...) {
        return false;
    }
}

bool kClassWebsite::cLinksReport_Exists()
{
    try {
        QString path;
        if (!cLinksReport_Get(path))
            return false;
        // The cast on the first term makes the whole sum 64-bit, since additions group from the
        // left. A report file on disk with all three counts at 0 still gives false.
        return qint64(WebLink.CountApproved) + WebLink.CountAlert + WebLink.CountNotApproved > 0;
    } catch (...) {
        return false;
    }
}

bool kClassWebsite::cLinksReport_Get(QString& pPath)
{
    const QString path = TargetDataDir + websiteLinksReport;
    // The folder test comes first, so the disk is not asked for a bare file name when no target is
    // set.
    const bool found = !TargetDataDir.isEmpty() && kfgWebFileExists(path);
    pPath = found ? path : QString();
    return found;
}

bool kClassWebsite::cIndexFile_Get(QString& pPath)
{
    const QString path = TargetDir + websiteIndexPage;
    const bool found = !TargetDir.isEmpty() && kfgWebFileExists(path);
    // The caller's path is overwritten on failure too, so no earlier value survives a false
    // result.
    pPath = found ? path : QString();
    return found;
}
