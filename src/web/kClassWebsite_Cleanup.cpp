// Removing what the previous publication left in the target folder, on a worker thread, while
// the interface thread shows the progress and keeps the repository connection alive.
#include "web/kClassWebsite.h"

#include "web/kfgWebsiteFiles.h"

#include <chrono>
#include <future>
#include <thread>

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

        int32_t total = FFiles_Count(TargetDataDir, QStringLiteral("*.*"));
        total += FDirTree_CountFiles(linkFolder);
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
        for (const QString& page : pages)
            failures.cAdd(FFiles_Delete(TargetDir, page), LastError);
        for (const QString& sheet : sheets)
            failures.cAdd(FFiles_Delete(TargetStylesDir, sheet), LastError);
        // Asked again: the source may have changed since the count.
        for (const QString& image : {FileStyleLogo, FileStyleIcon})
            if (replaced(image))
                failures.cAdd(FFiles_Delete(TargetStylesDir, image), LastError);
        if (failures.Count == 0)
            return true;
        LastError = failures.cText(QStringLiteral("Other cleanup operations that failed: "));
        return false;
    } catch (...) {
        LastError = kfgWebUnexpected(QStringLiteral("Unexpected error while cleaning the previous website"),
                                      std::current_exception());
        return false;
    }
}
