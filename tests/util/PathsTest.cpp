/*
 * Exercises path helpers, a list helper, random numbers, the choice of a printer and a table of
 * codes. The path look-ups work on real files made under the program folder. The printer tests
 * share one current printer name that outlives each test, so each sets the name it starts from
 * before it selects.
 */
#include "util/kfgPaths.h"
#include "util/kfgSystem.h"

#include "support/TestEnv.h"
#include "util/kfgFolders.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <climits>

TEST(Paths, TrailingSeparators)
{
    // Adding leaves one closing slash as it is and turns a closing backslash into a slash.
    // Removing takes off a single separator, so "/srv/site//" becomes "/srv/site/". Empty text
    // becomes "/" when added to and stays empty when removed from.
    const struct { const char* path; const char* added; const char* removed; } cases[] = {
        {"/srv/site", "/srv/site/", "/srv/site"},
        {"/srv/site/", "/srv/site/", "/srv/site"},
        {"/srv/site//", "/srv/site//", "/srv/site/"},
        {"C:\\web\\", "C:\\web/", "C:\\web"},
        {"", "/", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kfgAddBackslash(QString::fromUtf8(c.path)), QString::fromUtf8(c.added)) << c.path;
        EXPECT_EQ(kfgRemoveBackslash(QString::fromUtf8(c.path)), QString::fromUtf8(c.removed)) << c.path;
    }
    EXPECT_EQ(kfgSlashToBackslash(QStringLiteral("img\\a/b.png")), QStringLiteral("img/a/b.png"));
}

TEST(Paths, FileExistsInAppFolderResolvesAgainstTheProgramFolder)
{
    // The folder has to be there first, as QFile creates a file but not the folder it lies in.
    QDir().mkpath(kfgProgramFolder() + QStringLiteral("Data"));
    QFile file(kfgProgramFolder() + QStringLiteral("Data/vimo.sqlite"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // Kept to show at the end that the look-ups leave the working folder of the process as it was.
    const QString before = QDir::currentPath();

    // A relative name is taken from the program folder and may use backslashes; an absolute path
    // is accepted as well.
    EXPECT_TRUE(kfgFileExistsInAppFolder(QStringLiteral("Data\\vimo.sqlite")));
    EXPECT_TRUE(kfgFileExistsInAppFolder(kfgProgramFolder() + QStringLiteral("Data/vimo.sqlite")));
    // A folder is not a file, even though it exists.
    EXPECT_FALSE(kfgFileExistsInAppFolder(QStringLiteral("Data")));
    EXPECT_FALSE(kfgFileExistsInAppFolder(QStringLiteral("missing.sqlite")));
    EXPECT_FALSE(kfgFileExistsInAppFolder(QString()));
    EXPECT_EQ(QDir::currentPath(), before);
}

TEST(Paths, ListAddUnique)
{
    QStringList list{QStringLiteral("Model A")};
    EXPECT_FALSE(kfgListAddUnique(list, QString()));
    EXPECT_FALSE(kfgListAddUnique(list, QStringLiteral("Model A")));
    // Case is ignored unless the caller asks otherwise, so "model a" is a duplicate of "Model A"
    // here and a new entry two calls further down.
    EXPECT_FALSE(kfgListAddUnique(list, QStringLiteral("model a")));
    EXPECT_EQ(list.size(), 1);
    EXPECT_TRUE(kfgListAddUnique(list, QStringLiteral("model a"), Qt::CaseSensitive));
    EXPECT_TRUE(kfgListAddUnique(list, QStringLiteral("Model B")));
    EXPECT_EQ(list, (QStringList{QStringLiteral("Model A"), QStringLiteral("model a"), QStringLiteral("Model B")}));
}

TEST(System, RandomNumberStaysInItsRange)
{
    EXPECT_EQ(FGetRandonNumberA(7, 7), 7);
    // The bounds may come in either order, as in {25, 0}, which is why the checks below take the
    // smaller and the larger of the two.
    const struct { int a; int b; } cases[] = {{0, 25}, {25, 0}, {-3, 3}, {100, 333}, {INT_MIN, INT_MAX}, {0, 1}};
    for (const auto& c : cases)
        for (int i = 0; i < 50; ++i) {
            const int value = FGetRandonNumberA(c.a, c.b);
            EXPECT_GE(value, qMin(c.a, c.b)) << c.a << "," << c.b;
            EXPECT_LE(value, qMax(c.a, c.b)) << c.a << "," << c.b;
        }
    // Wide ranges only reach the generator's first 32768 values.
    EXPECT_LE(FGetRandonNumberA(0, 1000000), 32767);
}

TEST(System, UsablePrinterWalk)
{
    const QStringList printers{QStringLiteral("Office"), QStringLiteral("Floor2"), QStringLiteral("Floor3")};
    // Usable holds the names the check accepts, and after is the name left current. In the second
    // row Floor2 would do as well and stands earlier in the list, yet Floor3 stays: the current
    // printer is tried before the others.
    const struct { const char* current; QStringList usable; bool result; const char* after; } cases[] = {
        {"Office", {"Floor2", "Floor3"}, true, "Floor2"},   // current offline, second answers
        {"Floor3", {"Floor2", "Floor3"}, true, "Floor3"},   // the current one is kept
        {"Gone", {"Floor3"}, true, "Floor3"},
        {"Office", {}, false, "Floor3"},                    // the last one tried stays current
    };
    for (const auto& c : cases) {
        kfgSetCurrentPrinterName(QString::fromUtf8(c.current));
        const bool result = kfgSelectUsablePrinterFrom(printers, [&](const QString& pName) {
            // Reached in the last row, where no printer is usable: the walk gets to Floor3, the
            // check throws, and the result must still be false with Floor3 current.
            if (pName == QLatin1String("Floor3") && !c.usable.contains(pName))
                throw std::runtime_error("printer fault");  // a fault counts as unusable
            return c.usable.contains(pName);
        });
        EXPECT_EQ(result, c.result) << c.current;
        EXPECT_EQ(kfgCurrentPrinterName(), QString::fromUtf8(c.after)) << c.current;
    }
    kfgSetCurrentPrinterName(QStringLiteral("Kept"));
    // With no printers to walk, a check that accepts everything makes no difference: the result is
    // false and the name stays.
    EXPECT_FALSE(kfgSelectUsablePrinterFrom({}, [](const QString&) { return true; }));
    EXPECT_EQ(kfgCurrentPrinterName(), QStringLiteral("Kept"));
}

TEST(System, PdfPrinterCountsAsUsable)
{
    // A name that matches no printer forces the selection to move on to another one.
    kfgSetCurrentPrinterName(QStringLiteral("No such printer"));
    EXPECT_TRUE(kfgSelectUsablePrinter());
    EXPECT_NE(kfgCurrentPrinterName(), QStringLiteral("No such printer"));
    // No result is checked here; both calls just have to return.
    kfgKeepAwake(true, false);
    kfgKeepAwake(false, false);
}

TEST(System, PoolOrLaneCodes)
{
    for (int code = 0; code < 400; ++code) {
        // The accepted codes are written out again as ranges and compared over 0 to 399, so a code
        // wrongly added between the ranges shows as well as one left out.
        const bool expected = (code >= 145 && code <= 148) || code == 200 || code == 201 || (code >= 239 && code <= 246);
        EXPECT_EQ(kfgIsPoolOrLane(code), expected) << code;
    }
    // The edges once more by name: 149 follows the first range, 238 precedes the last, 239 and 246
    // are its two ends.
    EXPECT_FALSE(kfgIsPoolOrLane(149));
    EXPECT_FALSE(kfgIsPoolOrLane(238));
    EXPECT_TRUE(kfgIsPoolOrLane(239));
    EXPECT_TRUE(kfgIsPoolOrLane(246));
}
