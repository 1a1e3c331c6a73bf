// Deleting the files of an earlier site in temporary trees: masks, hidden files, read-only
// bits, links, the counts the clean-up shows, and the texts of files and folders that stay.
// Files stay undeletable only for an unprivileged user: the tests act as one while deleting.
#include "WebsiteFixture.h"
#include "support/TestEnv.h"
#include "util/kfgControls.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTreeWidget>
#include <QTreeWidgetItem>

using webtest::EngineWorld;
using webtest::Unprivileged;
using webtest::writeSiteFile;

namespace {

// Hidden and System are asked for because QDir otherwise leaves out dot files and broken links,
// and a leftover of that kind would then pass as deleted. The sort is by name with capitals before
// small letters, so "Sub" comes before "a.b.c" in the expected lists. A missing folder gives an
// empty list, just as an empty one does.
QStringList deleteNames(const QString& pFolder)
{
    return QDir(pFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The pauses expected for one file or folder that stays undeletable, in this order. Tests compare
// them with the fixture's recorded sleeps, so n stuck items must give this list n times over: two
// items make eight entries.
const QList<int> deleteRetries = {50, 100, 200, 400};

// A macro because GTEST_SKIP returns from the function it stands in: inside a helper it would
// leave just the helper, and the test would run on. It therefore belongs directly in the test
// body, before anything is created.
#define WEBSITE_REQUIRE_ROOT()                                                                                                 \
    if (!Unprivileged::possible())                                                                                     \
    GTEST_SKIP() << "needs root, to delete as an unprivileged user"

}  // namespace

// What is already gone counts as deleted: the calls succeed, add nothing to the done count and
// leave the error text as it was.
TEST(WebsiteDelete, MissingFilesAndFoldersAreNothingToDelete)
{
    EngineWorld site;
    const QString root = vimotest::newTempDir();
    // A marker text: finding it unchanged at the end shows that a successful call neither writes
    // nor clears LastError.
    site.Engine.LastError = QStringLiteral("earlier");
    EXPECT_TRUE(site.Engine.FFile_Delete(root + QStringLiteral("/none.html")));
    // Here the parent folder is missing too, a different case from a missing file in an existing
    // folder.
    EXPECT_TRUE(site.Engine.FFile_Delete(root + QStringLiteral("/none/deeper.html")));
    EXPECT_TRUE(site.Engine.FDir_Delete(root + QStringLiteral("/none/")));
    EXPECT_TRUE(site.Engine.FFiles_Delete(root + QStringLiteral("/none"), QStringLiteral("*.*")));
    EXPECT_TRUE(site.Engine.FDirTree_Delete(root + QStringLiteral("/none")));
    EXPECT_EQ(site.Engine.LastError, QStringLiteral("earlier"));
    EXPECT_EQ(site.Engine.CleanupDone.load(), 0);
    EXPECT_EQ(site.Engine.FDirTree_CountFiles(root + QStringLiteral("/none")), 0);
    EXPECT_EQ(site.Engine.FFiles_Count(root + QStringLiteral("/none"), QStringLiteral("*.*")), 0);
}

// Qt takes an empty path for the current directory, so an empty setting passed on unchecked would
// aim the clean-up at whatever folder the program runs in. Each delete must refuse it with an
// error text, and the counts must find nothing.
TEST(WebsiteDelete, AnEmptyFolderIsRefusedNeverWidened)
{
    EngineWorld site;
    const struct { const char* what; std::function<bool()> call; } calls[] = {
        {"file", [&] { return site.Engine.FFile_Delete(QString()); }},
        {"dir", [&] { return site.Engine.FDir_Delete(QString()); }},
        {"dir /", [&] { return site.Engine.FDir_Delete(QStringLiteral("/")); }},
        {"files", [&] { return site.Engine.FFiles_Delete(QString(), QStringLiteral("*.*")); }},
        {"tree", [&] { return site.Engine.FDirTree_Delete(QString()); }},
    };
    for (const auto& c : calls) {
        // Cleared before each call; otherwise the text left by the previous case would satisfy the
        // check below.
        site.Engine.LastError.clear();
        EXPECT_FALSE(c.call()) << c.what;
        EXPECT_FALSE(site.Engine.LastError.isEmpty()) << c.what;
    }
    EXPECT_EQ(site.Engine.FFiles_Count(QString(), QStringLiteral("*.*")), 0);
    EXPECT_EQ(site.Engine.FDirTree_CountFiles(QString()), 0);
    EXPECT_EQ(site.Engine.CleanupDone.load(), 0);
}

// One folder is taken through several deletes in a row, so each expectation builds on what the
// earlier calls left there, and the done count adds up from call to call.
TEST(WebsiteDelete, MasksHiddenFilesAndTheDoneCount)
{
    EngineWorld site;
    const QString folder = vimotest::newTempDir() + QStringLiteral("/data/");
    for (const char* name : {"Index.html", "Welcome.html", ".hidden", "noextension", "a.b.c"})
        writeSiteFile(folder + QString::fromLatin1(name));
    writeSiteFile(folder + QStringLiteral("Sub/kept.html"));

    EXPECT_EQ(site.Engine.FFiles_Count(folder, QStringLiteral("Index.html")), 1);
    EXPECT_TRUE(site.Engine.FFiles_Delete(folder, QStringLiteral("Index.html")));
    // The extra parentheses are needed: the preprocessor would split the braced list at its commas
    // into several macro arguments. A list with a single name does without them.
    EXPECT_EQ(deleteNames(folder), (QStringList{".hidden", "Sub", "Welcome.html", "a.b.c", "noextension"}));
    EXPECT_EQ(site.Engine.CleanupDone.load(), 1);
    // A mask that matches nothing is a success as well, and the done count stays at 1.
    EXPECT_TRUE(site.Engine.FFiles_Delete(folder, QStringLiteral("Nothing.html")));
    EXPECT_EQ(site.Engine.CleanupDone.load(), 1);

    // "*.*" takes every file, hidden ones and names without a dot too, and no sub-folder.
    EXPECT_EQ(site.Engine.FFiles_Count(folder, QStringLiteral("*.*")), 4);
    EXPECT_TRUE(site.Engine.FFiles_Delete(folder, QStringLiteral("*.*")));
    EXPECT_EQ(deleteNames(folder), QStringList{"Sub"});
    EXPECT_EQ(deleteNames(folder + QStringLiteral("Sub")), QStringList{"kept.html"});
    // One file from the first call plus the four taken by "*.*"; the folder "Sub" is not counted.
    EXPECT_EQ(site.Engine.CleanupDone.load(), 5);
    // The folder given without its separator is the same folder.
    writeSiteFile(folder + QStringLiteral("x.js"));
    EXPECT_TRUE(site.Engine.FFiles_Delete(folder.chopped(1), QStringLiteral("*.js")));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("x.js")));
    // Pauses belong to failed attempts, so deletes that succeed at once must not slow the clean-up
    // down.
    EXPECT_TRUE(site.sleeps().isEmpty());
}

// The kind of the entry is checked before deleting: a mismatch fails with its own text, and the
// entry stays what it was.
TEST(WebsiteDelete, AFolderWhereAFileBelongsAndTheReverseAreLeftAlone)
{
    EngineWorld site;
    const QString root = vimotest::newTempDir();
    QDir().mkpath(root + QStringLiteral("/Index.html"));
    writeSiteFile(root + QStringLiteral("/Link"));
    EXPECT_FALSE(site.Engine.FFile_Delete(root + QStringLiteral("/Index.html")));
    EXPECT_EQ(site.Engine.LastError, QStringLiteral("A directory was found where a file was expected:\r\n") + root
                                         + QStringLiteral("/Index.html"));
    EXPECT_FALSE(site.Engine.FDir_Delete(root + QStringLiteral("/Link/")));
    // The second failure replaces the first one's text instead of adding to it, and the path is
    // shown without the separator it was given with.
    EXPECT_EQ(site.Engine.LastError,
              QStringLiteral("A file was found where a directory was expected:\r\n") + root + QStringLiteral("/Link"));
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("/Index.html")).isDir());
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("/Link")).isFile());
    // An empty folder given with its separator goes.
    QDir().mkpath(root + QStringLiteral("/empty"));
    EXPECT_TRUE(site.Engine.FDir_Delete(root + QStringLiteral("/empty/")));
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/empty")));
}

// On Linux, removing a file needs write permission on its folder, not on the file. So "gone.css"
// can go although it is 0444, while "kept.css" with the same bits stays because its folder is
// root's.
TEST(WebsiteDelete, ReadOnlyFilesGoAndKeepTheirBitsWhenTheyStay)
{
    WEBSITE_REQUIRE_ROOT();
    EngineWorld site;
    const QString root = vimotest::newTempDir() + QStringLiteral("/ro");
    writeSiteFile(root + QStringLiteral("/open/gone.css"));
    writeSiteFile(root + QStringLiteral("/locked/kept.css"));
    QDir().mkpath(root + QStringLiteral("/locked/full/inner"));
    webtest::giveToUnprivileged(root);
    webtest::setMode(root + QStringLiteral("/open/gone.css"), 0444);
    webtest::setMode(root + QStringLiteral("/locked/kept.css"), 0444);
    // Deleting from "locked" needs root; the read-only folder "full" is not empty.
    webtest::giveToRoot(root + QStringLiteral("/locked"));
    webtest::setMode(root + QStringLiteral("/locked/full"), 0555);
    {
        // The braces limit how long the unprivileged user is acted for: the object ends with the
        // block, and the checks come after it.
        Unprivileged nobody(root);
        EXPECT_TRUE(site.Engine.FFile_Delete(root + QStringLiteral("/open/gone.css")));
        EXPECT_FALSE(site.Engine.FFile_Delete(root + QStringLiteral("/locked/kept.css")));
        EXPECT_FALSE(site.Engine.FDir_Delete(root + QStringLiteral("/locked/full")));
    }
    EXPECT_FALSE(QFile::exists(root + QStringLiteral("/open/gone.css")));
    // A delete that lifts the read-only bits in order to try must put them back when it fails.
    EXPECT_EQ(webtest::modeOf(root + QStringLiteral("/locked/kept.css")), 0444u);
    EXPECT_EQ(webtest::modeOf(root + QStringLiteral("/locked/full")), 0555u);
    // The text is that of the last failure, the folder's, not that of "kept.css". The system's
    // error number is left open here.
    EXPECT_TRUE(site.Engine.LastError.startsWith(QStringLiteral("Cannot delete directory:\r\n") + root
                                                 + QStringLiteral("/locked/full\r\nSystem error ")));
    // One schedule for "kept.css" and one for "full"; "gone.css" went without a pause.
    EXPECT_EQ(site.sleeps(), deleteRetries + deleteRetries);
}

TEST(WebsiteDelete, ThreeUndeletableFilesGiveTheFirstTextAndTheCountOfTheOthers)
{
    WEBSITE_REQUIRE_ROOT();
    EngineWorld site;
    const QString root = vimotest::newTempDir() + QStringLiteral("/three");
    const QString folder = root + QStringLiteral("/VIMO_Data/");
    const QStringList stay = {QStringLiteral("a.html"), QStringLiteral("b.html"), QStringLiteral("c.html")};
    for (const QString& name : stay + QStringList{QStringLiteral("d.html"), QStringLiteral("e.html")})
        writeSiteFile(folder + name);
    webtest::giveToUnprivileged(root);
    // In a sticky folder only the owner may delete a file: the three stay root's.
    webtest::giveToRoot(folder);
    webtest::setMode(folder, 01777);
    for (const QString& name : stay)
        webtest::giveToRoot(folder + name);
    // Starts as true so that the expected false can come only from the call; declared outside the
    // block to outlive it.
    bool deleted = true;
    {
        Unprivileged nobody(root);
        deleted = site.Engine.FFiles_Delete(folder, QStringLiteral("*.*"));
    }
    EXPECT_FALSE(deleted);
    EXPECT_EQ(deleteNames(folder), stay);
    // The count covers attempts, not successes: two files deleted and three that failed.
    EXPECT_EQ(site.Engine.CleanupDone.load(), 5) << "every file found was tried";
    const QString error = site.Engine.LastError;
    // The sticky bit gives error 1, where a folder without write permission gives 13. Of three
    // failures one is named, which leaves 2 others.
    const QString suffix = QStringLiteral("\r\nSystem error 1: Operation not permitted")
                           + QStringLiteral("\r\n\r\nOther files that could not be deleted: 2");
    // The order in which the files are found is not relied on, so the named file may be any of the
    // three that stay.
    bool known = false;
    for (const QString& name : stay)
        known = known || error == QStringLiteral("Cannot delete file:\r\n") + folder + name + suffix;
    EXPECT_TRUE(known) << error.toStdString();
    EXPECT_EQ(site.sleeps(), deleteRetries + deleteRetries + deleteRetries);
}

// Only "B" is closed to the user. Its file cannot go, so B, A and R are not empty and fail in
// turn, while the files beside that path are still deleted.
TEST(WebsiteDelete, ALockedFileDeepInATreeKeepsEveryFolderAboveIt)
{
    WEBSITE_REQUIRE_ROOT();
    EngineWorld site;
    const QString base = vimotest::newTempDir() + QStringLiteral("/tree");
    const QString r = base + QStringLiteral("/R/");
    const QString b = r + QStringLiteral("A/B/");
    for (const QString& file : {r + QStringLiteral("r1.html"), r + QStringLiteral("r2.js"),
                                r + QStringLiteral("A/a1.png"), b + QStringLiteral("locked.pdf")})
        writeSiteFile(file);
    webtest::giveToUnprivileged(base);
    webtest::giveToRoot(b);
    EXPECT_EQ(site.Engine.FDirTree_CountFiles(r), 4);
    bool deleted = true;
    {
        Unprivileged nobody(base);
        deleted = site.Engine.FDirTree_Delete(r);
    }
    EXPECT_FALSE(deleted);
    // Each folder level adds its own line for its one failed removal, so the text ends with three
    // lines of 1, for B, A and R, not with a single line of 3.
    const QString other = QStringLiteral("\r\n\r\nOther directory cleanup operations that failed: 1");
    EXPECT_EQ(site.Engine.LastError, QStringLiteral("Cannot delete file:\r\n") + b
                                         + QStringLiteral("locked.pdf\r\nSystem error 13: Permission denied") + other
                                         + other + other);
    EXPECT_EQ(deleteNames(r), QStringList{"A"});
    EXPECT_EQ(deleteNames(r + QStringLiteral("A")), QStringList{"B"});
    EXPECT_EQ(deleteNames(b), QStringList{"locked.pdf"});
    // Four files were tried, the locked one included; the three folders that failed are not
    // counted.
    EXPECT_EQ(site.Engine.CleanupDone.load(), 4);
    // The file's retries, then B, A and R each through their whole schedule.
    EXPECT_EQ(site.sleeps(), deleteRetries + deleteRetries + deleteRetries + deleteRetries);
}

// Following a link would delete files outside the site. The links are therefore removed as entries
// of their own, and the three files behind them must survive.
TEST(WebsiteDelete, ALinkedFolderGoesAsALinkAndWhatItLeadsToStays)
{
    EngineWorld site;
    const QString root = vimotest::newTempDir();
    const QString outside = root + QStringLiteral("/outside/");
    for (const char* name : {"precious1.pdf", "precious2.pdf", "deep/precious3.pdf"})
        writeSiteFile(outside + QString::fromLatin1(name));
    const QString tree = root + QStringLiteral("/site/VIMO_Data/Link/");
    writeSiteFile(tree + QStringLiteral("one.pdf"));
    writeSiteFile(tree + QStringLiteral("sub/two.pdf"));
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/outside"), tree + QStringLiteral("linked")));
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("precious1.pdf"), tree + QStringLiteral("filelink.pdf")));

    // The file link counts as a file of the tree; the linked folder adds nothing.
    EXPECT_EQ(site.Engine.FDirTree_CountFiles(tree), 3);
    // Counting that starts at the link itself does not follow it either.
    EXPECT_EQ(site.Engine.FDirTree_CountFiles(tree + QStringLiteral("linked")), 0);
    EXPECT_TRUE(site.Engine.FDirTree_Delete(tree)) << site.Engine.LastError.toStdString();
    EXPECT_FALSE(QFileInfo::exists(tree));
    // "one.pdf", "sub/two.pdf" and the file link; removing the folder link adds nothing.
    EXPECT_EQ(site.Engine.CleanupDone.load(), 3);
    EXPECT_EQ(deleteNames(outside), (QStringList{"deep", "precious1.pdf", "precious2.pdf"}));
    EXPECT_EQ(deleteNames(outside + QStringLiteral("deep")), QStringList{"precious3.pdf"});

    // The tree's folder itself a link: only the link goes.
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/outside"), root + QStringLiteral("/site/VIMO_Data/Link")));
    // The closing separator matters: the system resolves "Link/" to the folder behind the link, so
    // the link itself has to be addressed without it.
    EXPECT_TRUE(site.Engine.FDirTree_Delete(root + QStringLiteral("/site/VIMO_Data/Link/")));
    // isSymLink looks at the link itself, whereas exists follows it and would also be false for a
    // link left behind with its target deleted.
    EXPECT_FALSE(QFileInfo(root + QStringLiteral("/site/VIMO_Data/Link")).isSymLink());
    EXPECT_EQ(deleteNames(outside).size(), 3);
}

// Three files at the top, the hidden one among them, and two in "sub" make 5. The nested empty
// folders add nothing to either count but must still disappear with the tree.
TEST(WebsiteDelete, TreeCountsTheFilesOfEverySubFolder)
{
    EngineWorld site;
    const QString root = vimotest::newTempDir() + QStringLiteral("/count/");
    for (const char* name : {"a", "b", ".c", "sub/d", "sub/e"})
        writeSiteFile(root + QString::fromLatin1(name));
    QDir().mkpath(root + QStringLiteral("empty/deeper"));
    EXPECT_EQ(site.Engine.FDirTree_CountFiles(root), 5);
    EXPECT_EQ(site.Engine.FDirTree_CountFiles(root.chopped(1)), 5);
    EXPECT_TRUE(site.Engine.FDirTree_Delete(root));
    EXPECT_FALSE(QFileInfo::exists(root));
    EXPECT_EQ(site.Engine.CleanupDone.load(), 5);
}

// Unlike a missing folder, one that exists but cannot be listed is a failure: its files may still
// be there, so success would be a false report.
TEST(WebsiteDelete, AnUnreadableFolderIsReportedWithTheSystemsText)
{
    WEBSITE_REQUIRE_ROOT();
    EngineWorld site;
    const QString root = vimotest::newTempDir() + QStringLiteral("/closed");
    writeSiteFile(root + QStringLiteral("/VIMO_Data/page.html"));
    webtest::giveToUnprivileged(root);
    webtest::setMode(root + QStringLiteral("/VIMO_Data"), 0);
    bool deleted = true;
    // Starts at -1 so that the 0 checked below must come from the call.
    int counted = -1;
    {
        Unprivileged nobody(root);
        deleted = site.Engine.FFiles_Delete(root + QStringLiteral("/VIMO_Data"), QStringLiteral("*.*"));
        counted = site.Engine.FFiles_Count(root + QStringLiteral("/VIMO_Data"), QStringLiteral("*.*"));
    }
    webtest::setMode(root + QStringLiteral("/VIMO_Data"), 0755);
    EXPECT_FALSE(deleted);
    // The count has no failure value of its own: an unreadable folder gives 0, as an empty one
    // does, and only the delete tells them apart.
    EXPECT_EQ(counted, 0);
    EXPECT_EQ(site.Engine.LastError, QStringLiteral("Cannot enumerate files:\r\n") + root
                                         + QStringLiteral("/VIMO_Data/*.*\r\nSystem error 13: Permission denied"));
}

// A null node and a node without an id both give an empty text, so callers need no check of their
// own before asking.
TEST(WebsiteDelete, NodeIdComesFromTheExplorerNode)
{
    kClassWebsite engine;
    QTreeWidget tree;
    QTreeWidgetItem* node = kfgTreeAddNodeID(&tree, nullptr, QStringLiteral("Modelo"), QStringLiteral("{M-1}"));
    EXPECT_EQ(engine.FGetNodeID(node), QStringLiteral("{M-1}"));
    EXPECT_EQ(engine.FGetNodeID(nullptr), QString());
    // Not deleted here: the tree given to the constructor owns the item and frees it.
    auto* bare = new QTreeWidgetItem(&tree, QStringList{QStringLiteral("sin id")});
    EXPECT_EQ(engine.FGetNodeID(bare), QString());
}
