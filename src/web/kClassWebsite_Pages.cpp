// The model pages: one page per model of the scope, with the exported diagram, its image map,
// the toolbar and the zoom group, and the process report of a model with swimlanes.
#include "web/kClassWebsite.h"

#include "export/kClassModelExpoAgent.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "repository/kClassAdoParam.h"
#include "util/kfgFolders.h"
#include "util/kfgMessages.h"
#include "util/kfgText.h"
#include "util/kfgTextHelpers.h"
#include "export/kClassModelExport.h"
#include "files/kClassFileImport.h"
#include "web/kClassWebPictures.h"

#include <algorithm>
#include <set>
#include <vector>

namespace {

// ".." + "\" + folder + "\" + file: browsers read the backslashes as "/".
QString pagesSiblingPath(const QString& pFolder, const QString& pFile)
{
    return QStringLiteral("..\\") + pFolder + u'\\' + pFile;
}

struct ModelRow
{
    QString ModelID;
    QString ModelName;
    bool HasParent = false;
    QString ParentModelID;
    int ModelType = 0;
    bool HasReport = false;
    bool LaneHorizontal = false;
};

}  // namespace

bool kClassWebsite::FWrite_ModelPages(int pZoom)
{
    const QString styleSheet = pagesSiblingPath(StylesFolder, FileStyleModel);
    const QString script = pagesSiblingPath(DataFolder, QStringLiteral("@Model_Display.js"));
    const QString iconLink = FormatHTML.cLink_Icon(pagesSiblingPath(StylesFolder, FileStyleIcon));

    kClassAdoParam* param = nullptr;
    if (!FQuery_Prepare(pQueryModel, FSQL_ModelRows(), param)
        || !param->cSetParamInteger(QStringLiteral("HorzLaneType"), 146)
        || !param->cSetParamInteger(QStringLiteral("VertLaneType"), 148) || !FScope_BindParams(param)
        || !FQuery_Reopen(pQueryModel, param))
        return false;
    for (const QString& column :
         {QStringLiteral("GroupName"), QStringLiteral("ModelName"), QStringLiteral("ParentModelID"), QStringLiteral("ModelID"),
          QStringLiteral("ModelLevel"), QStringLiteral("ModelType"), QStringLiteral("ParentName"),
          QStringLiteral("HorzLaneCount"), QStringLiteral("VertLaneCount")}) {
        if (!pQueryModel->FindField(column)) {
            kfgMessageError(QStringLiteral("The model export query returned an unexpected field structure.\r\n")
                            + QStringLiteral("Missing field: ") + column);
            return false;
        }
    }

    std::vector<ModelRow> rows;
    if (pQueryModel->RecordCount() > 0)
        rows.reserve(size_t(pQueryModel->RecordCount()));
    while (!pQueryModel->Eof()) {
        ModelRow row;
        row.ModelName = pQueryModel->FieldByName(QStringLiteral("ModelName"))->AsString();
        row.ModelID = pQueryModel->FieldByName(QStringLiteral("ModelID"))->AsString();
        const AdoField* parent = pQueryModel->FieldByName(QStringLiteral("ParentModelID"));
        row.HasParent = !parent->IsNull();
        if (row.HasParent)
            row.ParentModelID = parent->AsString();
        row.ModelType = pQueryModel->FieldByName(QStringLiteral("ModelType"))->AsInteger();
        row.HasReport = FRow_LaneCounts(pQueryModel, row.ModelType, row.LaneHorizontal);
        rows.push_back(row);
        pQueryModel->Next();
    }
    pQueryModel->Close();
    // The tree and the links were given the pages of the preparation's rows. After a reconnection
    // these rows come from a later state: a model another user deleted or moved out meanwhile has
    // no row to write its page from, and is named as a page not written, so that no site is told
    // complete with a link to a page it lacks.
    std::set<QString> rowKeys;
    for (const ModelRow& row : rows)
        rowKeys.insert(kfgUpperCaseChars(row.ModelID));
    for (const QString& key : ModelPageSet)
        if (rowKeys.count(key) == 0 && FId_IsSafe(key))
            FFile_Failed(TargetDataDir + kfgGuidNoBraces(key) + QStringLiteral(".HTML"));
    if (rows.empty())
        return true;
    if (!FObjectSet_Rebuild())
        return false;

    QStringList lines;
    const int count = int(rows.size());
    // The pictures cost most of a large site: with more than one core they are drawn on worker
    // threads (see kClassWebPictures) from rows this thread reads a few models ahead, inside the
    // publication's snapshot; the files, the pages and the progress stay on this thread, in order.
    // The memory they take is bounded whatever the cores.
    const int64_t budget = kClassWebPictures::cBudget();
    const int threads =
        PictureThreads > 0 ? PictureThreads : kClassWebPictures::cWorkers(kClassWebPictures::cCores(), budget);
    std::vector<kClassWebPictures::Job> jobs;
    std::unique_ptr<kClassWebPictures> workers;
    if (threads > 1 && ModelExpoAgent && count > 1) {
        jobs.resize(size_t(count));
        workers = std::make_unique<kClassWebPictures>(threads, budget);
    }
    const int ahead = 2 * threads;
    int loaded = 0;
    const auto loadAhead = [&](int pUntil) {
        for (; loaded < pUntil && loaded < count; ++loaded) {
            const ModelRow& row = rows[size_t(loaded)];
            if (!kClassFileImport::FIsValidId(row.ModelID))
                continue;
            kClassWebPictures::Job& job = jobs[size_t(loaded)];
            job.Zoom = pZoom;
            try {
                job.Export = ModelExpoAgent->cLoadModelExport(row.ModelID);
            } catch (...) {
                // Raised where the picture is due, as it would have been without the workers.
                job.Error = std::current_exception();
                job.Done = true;
                continue;
            }
            if (job.Export)
                workers->cDraw(&job);
            else
                job.Done = true;
        }
    };
    for (int i = 1; i <= count; ++i) {
        const ModelRow& row = rows[size_t(i - 1)];
        if (!FDatabase_KeepAlive(false, 15000))
            return false;
        FProgress_Step(TextWritingModel + u' ' + QString::number(i) + QStringLiteral(" / ") + QString::number(count),
                       int(qint64(89) * i / count) + 10);
        // The id names the page, the picture and the report, and other pages' onclick targets.
        if (!FId_IsSafe(row.ModelID))
            continue;
        const QString parentPage = row.HasParent && FModel_IsPublished(row.ParentModelID)
                                       ? kfgGuidNoBraces(row.ParentModelID) + QStringLiteral(".HTML")
                                       : QString();
        const QString fileBase = kfgGuidNoBraces(row.ModelID);
        // The Report button leads to the report only when the report was written: a missing
        // page would be a dead link.
        QString reportFile;
        bool reportWritten = false;
        if (row.HasReport) {
            reportFile = fileBase + QStringLiteral("_REPT") + QStringLiteral(".html");
            reportWritten =
                FWrite_ProcessReport(pQueryPage, row.ModelID, row.LaneHorizontal, row.ModelName, TargetDataDir + reportFile);
        }
        const QString pageFile = fileBase + QStringLiteral(".HTML");
        const QString imageFile = fileBase + QStringLiteral(".png");
        bool imageExported = false;
        if (ModelExpoAgent && workers) {
            loadAhead(i + ahead);
            kClassWebPictures::Job& job = jobs[size_t(i - 1)];
            // While the picture is drawn the interface thread builds object pages ahead, if the
            // publication asked for them, and keeps the status line moving.
            while (!workers->cWaitFor(&job, 0)) {
                if (FlagObjectPagesAhead && !ObjectPagesAhead) {
                    // The set the pages so far were given: kept if the objects cannot be read,
                    // and the object pages begin again after the model pages, as without this.
                    const std::set<QString> given = ObjectSet;
                    ObjectPagesAhead = std::make_unique<ObjectPagesRun>();
                    if (!FObjectPages_Begin(*ObjectPagesAhead)) {
                        ObjectPagesAhead.reset();
                        ObjectSet = given;
                        FlagObjectPagesAhead = false;
                    }
                } else if (ObjectPagesAhead && !ObjectPagesAhead->Stopped
                           && ObjectPagesAhead->Next < ObjectPagesAhead->Count) {
                    FObjectPages_Step(*ObjectPagesAhead, false);
                } else if (workers->cWaitFor(&job, int(kInterfaceBreath::kEveryMs))) {
                    break;
                }
                FProgress_FlushDue();
            }
            if (job.Error)
                std::rethrow_exception(job.Error);
            imageExported = job.Drawn && ModelExpoAgent->cWritePicture(imageFile, job.Png, *job.Export);
            job.Export.reset();
            job.Png = QByteArray();
            workers->cRelease(&job);
            if (imageExported) {
                PictureOffsetX = ModelExpoAgent->DrawnLeft;
                PictureOffsetY = ModelExpoAgent->DrawnTop;
            } else {
                FFile_Failed(TargetDataDir + imageFile);
            }
        } else if (ModelExpoAgent) {
            imageExported = ModelExpoAgent->cExportModelToFile(row.ModelID, imageFile, pZoom);
            if (imageExported) {
                PictureOffsetX = ModelExpoAgent->DrawnLeft;
                PictureOffsetY = ModelExpoAgent->DrawnTop;
            } else {
                FFile_Failed(TargetDataDir + imageFile);
            }
        }

        const QString name = kClassFormatHTML::cEscape(row.ModelName);
        lines.clear();
        lines << HtmlModel.cBuild_PageStart(styleSheet, iconLink) << QStringLiteral("<body>")
              << QStringLiteral("<div class=\"Titlebar_Process\">") << QStringLiteral("  <div class=\"ButtonGroup\">")
              << FButton_Back() << FButton_LevelUp(parentPage) << FButton_Zoom(imageExported)
              << FButton_Print(imageExported, name) << FButton_Report(reportFile, reportWritten)
              << QStringLiteral("  </div>") << QStringLiteral("  <div class=\"ZoomGroup\">")
              << QStringLiteral("    <span id=\"zoomLabel\">100%</span>")
              << QStringLiteral("    <input type=\"range\" id=\"zoomSlider\">") << QStringLiteral("  </div>")
              << QStringLiteral("  <span class=") + kfgDoubleQuoted(QStringLiteral("BarTitle")) + u'>' + name
                     + QStringLiteral("</span>")
              << QStringLiteral("</div>") << QStringLiteral("<div id=\"bottomFrame\">")
              << QStringLiteral("  <div id=\"container\">");
        if (imageExported) {
            lines << QStringLiteral("    <img id=") + kfgDoubleQuoted(QStringLiteral("zoomImage"))
                         + QStringLiteral(" src=") + kfgDoubleQuoted(imageFile) + QStringLiteral(" usemap=")
                         + kfgDoubleQuoted(QStringLiteral("#ModelMap")) + QStringLiteral(" alt=")
                         + kfgDoubleQuoted(QStringLiteral("Modelo")) + u'>';
            FWrite_ImageMap(lines, row.ModelID, pZoom);
            lines << QStringLiteral("    <div id=\"tooltip\"></div>");
        }
        lines << QStringLiteral("  </div>") << QStringLiteral("</div>")
              << QStringLiteral("<script src=") + kfgDoubleQuoted(script) + QStringLiteral("></script>")
              << QStringLiteral("</body>") << QStringLiteral("</html>");

        const QString path = TargetDataDir + pageFile;
        if (!HtmlModel.cFile_Open(path)) {
            FFile_Failed(path);
            continue;
        }
        HtmlModel.cWrite_Line(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
        HtmlModel.cFile_Close();
        if (!HtmlModel.cFile_Whole())
            FFile_Failed(path);
    }
    return true;
}
