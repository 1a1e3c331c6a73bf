// The previous site cleared on the worker thread: what goes and what stays, the progress lines
// and percents the dialog shows while the interface thread waits, the texts of what could not
// be deleted, and no thread left behind.
#include "WebFixture.h"
#include "WebsiteFixture.h"
#include "support/TestEnv.h"
#include "util/kfgFolders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <atomic>
#include <chrono>
#include <thread>

#include <unistd.h>

using webtest::EngineWorld;
using webtest::Unprivileged;
using webtest::writeSiteFile;

namespace {

const QString cleanupLine = QStringLiteral("    Eliminando archivos de la exportación anterior");

// What an earlier publication leaves beside the customisable files.
const QStringList cleanupOthers = {
    QStringLiteral("Explorer.js"),        QStringLiteral("VIMO_Images/Button_Back.png"),
    QStringLiteral("VIMO_Data/M1.html"),  QStringLiteral("VIMO_Data/M1.png"),
    QStringLiteral("VIMO_Data/Other/kept.html"),
};
const QStringList cleanupLinkTree = {QStringLiteral("VIMO_Data/Link/manual.pdf"),
                                     QStringLiteral("VIMO_Data/Link/deeper/form.docx")};

// A site as a publication leaves it: pages, sheets, images, data and the "Link" tree.
void cleanupSite(const QString& pTarget)
{
    webtest::writeSiteFiles(pTarget, webtest::CustomisableFiles + cleanupOthers + cleanupLinkTree, "earlier");
}

// Which of the site's files (and the "Link" folder) are still there, in the order above.
QStringList cleanupLeft(const QString& pTarget)
{
    QStringList left;
    for (const QString& file : webtest::CustomisableFiles + cleanupOthers + QStringList{QStringLiteral("VIMO_Data/Link")})
        if (QFileInfo::exists(pTarget + file))
            left << file;
    return left;
}

// Whether the thread of that id is still running in this process.
bool cleanupThreadAlive(pid_t pThread)
{
    return QFileInfo::exists(QStringLiteral("/proc/self/task/%1").arg(pThread));
}

}  // namespace

TEST(WebsiteCleanup, TheEarlierSitesPagesSheetsDataAndLinkTreeGoTheRestStays)
{
    const QString root = vimotest::newTempDir();
    const QString target = root + QStringLiteral("/site/");
    cleanupSite(target);
    const QString custom = root + QStringLiteral("/custom/");
    writeSiteFile(custom + QStringLiteral("VIMO_Styles/Style_Logo.png"));

    EngineWorld site;
    ASSERT_TRUE(site.Engine.FSetDir_Source(custom));
    ASSERT_TRUE(site.Engine.FSetDir_Target(target));
    EXPECT_TRUE(site.Engine.FCleanup_Run()) << site.Engine.LastError.toStdString();
    EXPECT_TRUE(site.Engine.LastError.isEmpty());
    // The logo goes, as a customised one replaces it; the icon has none and stays.
    EXPECT_EQ(cleanupLeft(target), (QStringList{"VIMO_Styles/Style_Icon.png", "VIMO_Images/Button_Back.png",
                                                 "VIMO_Data/Other/kept.html"}));
    EXPECT_EQ(site.Engine.CleanupTotal.load(), 14);
    EXPECT_EQ(site.Engine.CleanupDone.load(), 14);
    EXPECT_FALSE(site.Engine.FlagCleanupRunning);
    EXPECT_EQ(site.Message->text(), cleanupLine + QStringLiteral(" 14 / 14"));
    EXPECT_EQ(site.Bar->value(), 100);
}

TEST(WebsiteCleanup, LogoAndIconStayWhenTheCustomisationFolderIsTheSite)
{
    const QString root = vimotest::newTempDir();
    const QString target = root + QStringLiteral("/site/");
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/site"), root + QStringLiteral("/alias")));
    // The same folder as the same text, another spelling and a link to it.
    for (const QString& source : {target, root + QStringLiteral("/site/../site"), root + QStringLiteral("/alias/")}) {
        cleanupSite(target);
        EngineWorld site;
        ASSERT_TRUE(site.Engine.FSetDir_Source(source));
        ASSERT_TRUE(site.Engine.FSetDir_Target(target));
        EXPECT_TRUE(site.Engine.FCleanup_Run());
        EXPECT_EQ(cleanupLeft(target), (QStringList{"VIMO_Styles/Style_Logo.png", "VIMO_Styles/Style_Icon.png",
                                                     "VIMO_Images/Button_Back.png", "VIMO_Data/Other/kept.html"}))
            << source.toStdString();
        EXPECT_EQ(site.Engine.CleanupTotal.load(), 13);
    }
}

TEST(WebsiteCleanup, AFolderWithoutAnEarlierSiteShowsTheBareLine)
{
    EngineWorld site;
    const QString target = vimotest::newTempDir() + QStringLiteral("/empty/");
    QDir().mkpath(target);
    ASSERT_TRUE(site.Engine.FSetDir_Source(target));
    ASSERT_TRUE(site.Engine.FSetDir_Target(target));
    site.Bar->setValue(40);
    site.Percents.clear();
    EXPECT_TRUE(site.Engine.FCleanup_Run());
    EXPECT_TRUE(site.Engine.LastError.isEmpty());
    EXPECT_EQ(site.Engine.CleanupTotal.load(), 0);
    EXPECT_EQ(site.Message->text(), cleanupLine);
    EXPECT_EQ(site.Percents.value(site.Percents.size() - 1), 100);
}

TEST(WebsiteCleanup, ProgressLinesCountWhileTheWorkerRunsAndUndeletableFilesAreReported)
{
    if (!Unprivileged::possible())
        GTEST_SKIP() << "needs root, to delete as an unprivileged user";
    const QString root = vimotest::newTempDir() + QStringLiteral("/slow");
    const QString target = root + QStringLiteral("/site/");
    cleanupSite(target);
    webtest::giveToUnprivileged(root);
    // The site's own folder stays root's: its three pages cannot be deleted.
    webtest::giveToRoot(target);

    EngineWorld site;
    // The retries really wait (a fifth of their time), so the interface thread polls a while;
    // they run on the worker, whose id they note.
    std::atomic<pid_t> worker{0};
    site.Engine.WebClock.Sleep = [&worker](int pMilliseconds) {
        worker = ::gettid();
        std::this_thread::sleep_for(std::chrono::milliseconds(pMilliseconds / 5));
    };
    QObject::connect(site.Bar, &QProgressBar::valueChanged,
                     [&](int pValue) { site.Message->Painted << QStringLiteral("=%1").arg(pValue); });
    ASSERT_TRUE(site.Engine.FSetDir_Source(target));
    ASSERT_TRUE(site.Engine.FSetDir_Target(target));
    site.Message->Painted.clear();
    bool cleaned = true;
    {
        Unprivileged nobody(root);
        cleaned = site.Engine.FCleanup_Run();
    }
    EXPECT_FALSE(cleaned);
    ASSERT_NE(worker.load(), 0);
    EXPECT_NE(worker.load(), ::gettid());
    EXPECT_FALSE(cleanupThreadAlive(worker.load())) << "no thread is left";
    EXPECT_FALSE(site.Engine.FlagCleanupRunning);
    EXPECT_EQ(site.Engine.LastError, QStringLiteral("Cannot delete file:\r\n") + target
                                         + QStringLiteral("Explorer.js\r\nSystem error 13: Permission denied")
                                         + QStringLiteral("\r\n\r\nOther cleanup operations that failed: 3"));
    EXPECT_EQ(cleanupLeft(target), (QStringList{"Index.html", "Explorer.html", "Welcome.html",
                                                 "VIMO_Styles/Style_Logo.png", "VIMO_Styles/Style_Icon.png",
                                                 "Explorer.js", "VIMO_Images/Button_Back.png",
                                                 "VIMO_Data/Other/kept.html"}));

    // What the dialog showed: lines "d / 13" with the bar at d * 100 / 13 (99 at most) while the
    // worker ran, then the final counts with the bar full.
    const QStringList shown = site.Message->Painted;
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.last(), QStringLiteral("=100"));
    const QRegularExpression line(QRegularExpression::escape(cleanupLine) + QStringLiteral(" (\\d+) / 13$"));
    int lines = 0;
    int lastDone = -1;
    for (qsizetype i = 0; i + 1 < shown.size(); ++i) {
        const QRegularExpressionMatch match = line.match(shown[i]);
        if (!match.hasMatch())
            continue;
        const int done = match.captured(1).toInt();
        EXPECT_GE(done, lastDone);
        lastDone = done;
        ++lines;
        if (shown[i + 1].startsWith(u'=') && i + 2 < shown.size()) {
            EXPECT_EQ(shown[i + 1], QStringLiteral("=%1").arg(std::min(99, done * 100 / 13))) << done;
        }
    }
    EXPECT_GE(lines, 2) << "at least one line while the worker ran, and the final one: " << shown.join(u'|').toStdString();
    EXPECT_EQ(site.Message->text(), cleanupLine + QStringLiteral(" 13 / 13"));
}

// The link checker copies a file linked as ".\X\..." from the program folder to "X/..." below the
// data folder. The clean-up takes those copies wherever they lie, with the folders they leave
// empty; files of the user's own, files the program folder lacks, linked folders and the program
// folder's files stay.
TEST(WebsiteCleanup, CopiesOfLinkedFilesGoWhereverTheCheckerPutThem)
{
    webtest::FreshHome home;
    const QString program = kfgProgramFolder();
    const QStringList linked = {QStringLiteral("Data/Link/manual.pdf"), QStringLiteral("Data/Link/sub/form.docx"),
                                QStringLiteral("Image/plano año.png")};
    webtest::writeSiteFiles(program, linked, "program");
    const QString root = vimotest::newTempDir();
    const QString target = root + QStringLiteral("/site/");
    const QString data = target + QStringLiteral("VIMO_Data/");
    QStringList copies;
    for (const QString& file : linked)
        copies << QStringLiteral("VIMO_Data/") + file;
    const QStringList kept = {QStringLiteral("VIMO_Data/Data/Link/mine.txt"), QStringLiteral("VIMO_Data/Other/kept.html")};
    webtest::writeSiteFiles(target, copies + kept + cleanupLinkTree, "earlier");
    // A linked folder that leads into the program folder is not entered.
    ASSERT_TRUE(QFile::link(program + QStringLiteral("Data"), data + QStringLiteral("Alias")));

    EngineWorld site;
    ASSERT_TRUE(site.Engine.FSetDir_Source(target));
    ASSERT_TRUE(site.Engine.FSetDir_Target(target));
    EXPECT_TRUE(site.Engine.FCleanup_Run()) << site.Engine.LastError.toStdString();
    for (const QString& file : copies)
        EXPECT_FALSE(QFileInfo::exists(target + file)) << file.toStdString();
    for (const QString& file : kept)
        EXPECT_TRUE(QFileInfo::exists(target + file)) << file.toStdString();
    EXPECT_FALSE(QFileInfo::exists(data + QStringLiteral("Link")));
    EXPECT_FALSE(QFileInfo::exists(data + QStringLiteral("Image"))) << "emptied by the clean-up";
    EXPECT_FALSE(QFileInfo::exists(data + QStringLiteral("Data/Link/sub")));
    EXPECT_TRUE(QFileInfo(data + QStringLiteral("Alias")).isSymLink());
    for (const QString& file : linked)
        EXPECT_EQ(webtest::readBytes(program + file), "program " + file.toUtf8()) << file.toStdString();
    // The "Link" tree's two files and the three copies.
    EXPECT_EQ(site.Engine.CleanupTotal.load(), 5);
    EXPECT_EQ(site.Engine.CleanupDone.load(), 5);

    // A program folder inside the data folder: its own "x.pdf" is "Data/x.pdf" below the data
    // folder, and the program folder holds a "Data/x.pdf" too, so it would pass for a copy.
    const QString inner = data + QStringLiteral("Data/");
    webtest::writeSiteFiles(inner, {QStringLiteral("x.pdf"), QStringLiteral("Data/x.pdf")}, "program");
    qputenv("VIMO_HOME", QFile::encodeName(inner));
    EXPECT_TRUE(site.Engine.FCleanup_Run());
    EXPECT_EQ(webtest::readBytes(inner + QStringLiteral("x.pdf")), "program x.pdf");
    EXPECT_EQ(webtest::readBytes(inner + QStringLiteral("Data/x.pdf")), "program Data/x.pdf");
    EXPECT_TRUE(QFileInfo::exists(data + QStringLiteral("Data/Link/mine.txt")));
}
