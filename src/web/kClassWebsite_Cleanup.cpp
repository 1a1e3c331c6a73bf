// Removing what the previous publication left in the target folder, on a worker thread, while
// the interface thread shows the progress and keeps the repository connection alive.
#include "web/kClassWebsite.h"

#include "util/kfgFolders.h"
#include "util/kfgPaths.h"
#include "web/kfgWebsiteFiles.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <future>
#include <thread>

namespace fs = std::filesystem;

namespace {

// True when the path lies strictly inside the folder (both canonical).
bool cleanupInside(const QString& pPath, const QString& pFolder)
{
    return pPath.size() > pFolder.size() + 1 && pPath.startsWith(pFolder + QLatin1Char('/'));
}

}  // namespace

QStringList kClassWebsite::FLinkCopies_Find(const QString& pProgramFolder)
{
    QStringList copies;
    try {
        if (TargetDataDir.isEmpty() || pProgramFolder.isEmpty())
            return copies;
        const QString data = QFileInfo(TargetDataDir).canonicalFilePath();
        const QString program = QFileInfo(pProgramFolder).canonicalFilePath();
        // A program folder inside the data folder would make its own files look like copies.
        if (data.isEmpty() || program.isEmpty() || program == data || cleanupInside(program, data))
            return copies;
        const QString base = kfgRemoveBackslash(TargetDataDir);
        const QString source = kfgAddBackslash(pProgramFolder);
        std::error_code error;
        // Linked folders are not entered: the checker writes real folders and files only.
        fs::recursive_directory_iterator entries(kfgWebFsPath(base), fs::directory_options::skip_permission_denied,
                                                 error);
        for (; !error && entries != fs::recursive_directory_iterator(); entries.increment(error)) {
            std::error_code ignored;
            const fs::file_status status = entries->symlink_status(ignored);
            const QString path = QFile::decodeName(entries->path().c_str());
            if (entries.depth() == 0) {
                // The data folder's own files and its "Link" tree have rows of their own.
                if (fs::is_directory(status) && path.mid(base.size() + 1) == QLatin1String("Link"))
                    entries.disable_recursion_pending();
                continue;
            }
            if (!fs::is_regular_file(status))
                continue;
            // The checker copies ".\X\..." from the program folder to the same place below the data
            // folder, and only from inside the program folder.
            const QFileInfo original(source + path.mid(base.size() + 1));
            if (!original.isFile() || !cleanupInside(original.canonicalFilePath(), program))
                continue;
            if (fs::equivalent(kfgWebFsPath(original.filePath()), entries->path(), ignored))
                continue;
            copies << path;
        }
    } catch (...) {
    }
    return copies;
}

bool kClassWebsite::FLinkCopies_Delete(const QStringList& pCopies)
{
    try {
        kWebFailures failures;
        QStringList folders;
        const QString base = kfgRemoveBackslash(TargetDataDir);
        for (const QString& file : pCopies) {
            const bool deleted = FFile_Delete(file);
            CleanupDone.fetch_add(1);
            failures.cAdd(deleted, LastError);
            for (QString folder = QFileInfo(file).path(); folder.size() > base.size() && !folders.contains(folder);
                 folder = QFileInfo(folder).path())
                folders << folder;
        }
        // The folders the checker made go once nothing else is left in them, deepest first.
        std::sort(folders.begin(), folders.end(),
                  [](const QString& pA, const QString& pB) { return pA.size() > pB.size(); });
        for (const QString& folder : folders) {
            std::error_code error;
            const fs::path path = kfgWebFsPath(folder);
            if (fs::is_directory(fs::symlink_status(path, error)) && fs::is_empty(path, error) && !error)
                failures.cAdd(FDir_Delete(folder), LastError);
        }
        return failures.cResult(LastError, QStringLiteral("Other files that could not be deleted: "));
    } catch (...) {
        LastError = kfgWebUnexpected(QStringLiteral("Unexpected error while deleting files"), std::current_exception());
        return false;
    }
}

bool kClassWebsite::FCleanup_Run()
{
    FlagCleanupRunning = true;
    // Declared before the thread, so both outlive it on every path.
    std::promise<bool> result;
    std::future<bool> finished = result.get_future();
    std::thread worker;
    try {
        HtmlPage.cFile_Close();
        HtmlModel.cFile_Close();
        HtmlExplorer.cFile_Close();
        HtmlExtra.cFile_Close();
        CleanupTotal.store(0);
        CleanupDone.store(0);
        worker = std::thread([this, &result] { result.set_value(FCleanup_Worker()); });

        const auto progressLine = [this](int32_t pTotal, int32_t pDone, bool pFinal) {
            if (pTotal < 1) {
                FProgress_Show(TextCleanupProgress, pFinal ? 100 : 0);
                return;
            }
            int percent = int(qint64(pDone) * 100 / pTotal);
            if (percent >= 100)
                percent = 99;
            FProgress_Show(TextCleanupProgress + QLatin1Char(' ') + QString::number(pDone) + QStringLiteral(" / ")
                               + QString::number(pTotal),
                           pFinal ? 100 : percent);
        };
        int32_t lastShown = -1;
        uint64_t lastDisplay = 0;
        while (finished.wait_for(std::chrono::milliseconds(100)) == std::future_status::timeout) {
            const int32_t total = CleanupTotal.load();
            const int32_t done = CleanupDone.load();
            const uint64_t now = WebClock.Tick();
            if (done != lastShown || now - lastDisplay >= 500) {
                progressLine(total, done, false);
                lastShown = done;
                lastDisplay = now;
            }
            FDatabase_KeepAlive(false, 2000);
        }
        worker.join();
        const bool cleaned = finished.get();
        progressLine(CleanupTotal.load(), CleanupDone.load(), true);
        FlagCleanupRunning = false;
        return cleaned;
    } catch (...) {
        if (worker.joinable())
            worker.join();
        LastError = kfgWebUnexpected(QStringLiteral("Unexpected error while coordinating previous website cleanup"),
                                      std::current_exception());
        FlagCleanupRunning = false;
        return false;
    }
}

bool kClassWebsite::FCleanup_Worker()
{
    try {
        LastError.clear();
        const QString linkFolder = TargetDataDir + QStringLiteral("Link/");
        const QStringList pages = {QStringLiteral("Explorer.js"), QStringLiteral("Index.html"),
                                   QStringLiteral("Explorer.html"), QStringLiteral("Welcome.html")};
        const QStringList sheets = {FileStyleExplorer, FileStyleModel, FileStyleReport, FileStyleWelcome};
        // The logo and the icon go only where a customised one replaces them; when the
        // customisation folder is the site itself they are that folder's own.
        const bool customised = !FFolders_Equal(SourceDir, TargetDir);
        const auto replaced = [&](const QString& pImage) {
            return customised && kfgWebFileExists(SourceStylesDir + pImage);
        };

        // Copies of linked files below other folders of the data folder, as the link checker
        // placed them (".\Data\Link\..." in "Data/Link/"): found once, before anything goes.
        const QStringList linkCopies = FLinkCopies_Find(kfgProgramFolder());

        int32_t total = FFiles_Count(TargetDataDir, QStringLiteral("*.*"));
        total += FDirTree_CountFiles(linkFolder);
        total += int32_t(linkCopies.size());
        for (const QString& page : pages)
            total += FFiles_Count(TargetDir, page);
        for (const QString& sheet : sheets)
            total += FFiles_Count(TargetStylesDir, sheet);
        for (const QString& image : {FileStyleLogo, FileStyleIcon})
            if (replaced(image))
                total += FFiles_Count(TargetStylesDir, image);
        CleanupTotal.store(total);

        kWebFailures failures;
        failures.cAdd(FFiles_Delete(TargetDataDir, QStringLiteral("*.*")), LastError);
        failures.cAdd(FDirTree_Delete(linkFolder), LastError);
        if (!linkCopies.isEmpty())
            failures.cAdd(FLinkCopies_Delete(linkCopies), LastError);
        for (const QString& page : pages)
            failures.cAdd(FFiles_Delete(TargetDir, page), LastError);
        for (const QString& sheet : sheets)
            failures.cAdd(FFiles_Delete(TargetStylesDir, sheet), LastError);
        // Asked again: the source may have changed since the count.
        for (const QString& image : {FileStyleLogo, FileStyleIcon})
            if (replaced(image))
                failures.cAdd(FFiles_Delete(TargetStylesDir, image), LastError);
        return failures.cResult(LastError, QStringLiteral("Other cleanup operations that failed: "));
    } catch (...) {
        LastError = kfgWebUnexpected(QStringLiteral("Unexpected error while cleaning the previous website"),
                                      std::current_exception());
        return false;
    }
}
