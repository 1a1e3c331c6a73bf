/*
 * Checks helpers for folders, web addresses and file names. The folder tests work on real
 * directories under a fresh temporary folder, and the choice of a folder goes through a
 * replaceable chooser function, so no dialog opens. The remaining tests compare text with text and
 * touch no files.
 */
#include "util/kfgFolders.h"

#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

TEST(Folders, ProgramFolderIsVimoHomeWithSlash)
{
    const QString folder = kfgProgramFolder();
    // cleanPath drops a trailing slash, so the result ends in exactly one and a file name can be
    // appended directly.
    EXPECT_EQ(folder, QDir::cleanPath(vimotest::homeDir()) + QLatin1Char('/'));
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

TEST(Folders, PathInExeFolderResolvesRelativeNamesOnly)
{
    const QString home = kfgProgramFolder();
    // A relative name is placed under the program folder and its backslashes become slashes. An
    // absolute path comes back unchanged.
    EXPECT_EQ(kfgPathInExeFolder(QStringLiteral("Image\\logo.png")), home + QStringLiteral("Image/logo.png"));
    EXPECT_EQ(kfgPathInExeFolder(QStringLiteral("/tmp/x.mdb")), QStringLiteral("/tmp/x.mdb"));
    const QString before = QDir::currentPath();
    EXPECT_TRUE(kfgSetExeFolderCurrent());
    // The call reports success but leaves the process's current folder as it was.
    EXPECT_EQ(QDir::currentPath(), before);
}

TEST(Folders, ExistsAndForce)
{
    const QString root = vimotest::newTempDir();
    QFile file(root + QStringLiteral("/plain.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    EXPECT_FALSE(kfgFolderExists(QString()));
    EXPECT_TRUE(kfgFolderExists(root));
    EXPECT_TRUE(kfgFolderExists(root + QStringLiteral("\\")));
    EXPECT_FALSE(kfgFolderExists(root + QStringLiteral("/plain.txt")));
    EXPECT_FALSE(kfgFolderExists(root + QStringLiteral("/missing")));

    EXPECT_FALSE(kfgForceFolder(QString()));
    EXPECT_TRUE(kfgForceFolder(root + QStringLiteral("\\a\\b\\c\\")));
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("/a/b/c")).isDir());
    // plain.txt is a file, so no folder can be created below it. This gives a dependable failure
    // without relying on permissions.
    EXPECT_FALSE(kfgForceFolder(root + QStringLiteral("/plain.txt/sub")));
}

TEST(Folders, EnsureFolderFallsBackInOrder)
{
    const QString root = vimotest::newTempDir();
    QFile file(root + QStringLiteral("/plain.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString impossible = root + QStringLiteral("/plain.txt/sub");
    const QString home = QDir::homePath() + QLatin1Char('/');

    // The first folder is tried, then the second, then the home folder. Only home gets a slash
    // added: root comes back without one, and "/new/" keeps its own.
    EXPECT_EQ(kfgEnsureFolder(QString(), QString()), home);
    EXPECT_EQ(kfgEnsureFolder(impossible, impossible), home);
    EXPECT_EQ(kfgEnsureFolder(impossible, root), root);
    EXPECT_EQ(kfgEnsureFolder(root + QStringLiteral("/new/"), impossible), root + QStringLiteral("/new/"));
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("/new")).isDir());
}

TEST(Folders, SelectFolderUsesTheChooser)
{
    const QString root = vimotest::newTempDir();
    QString asked;
    QString answer;
    // The chooser records the folder it was given and returns whatever answer holds at that
    // moment, so each step sets answer before its call.
    kfgSetFolderChooser([&](const QString& pStart) {
        asked = pStart;
        return answer;
    });

    QString folder = root + QStringLiteral("/missing");
    EXPECT_FALSE(kfgSelectFolder(folder));
    EXPECT_TRUE(asked.isEmpty()) << "no dialog for a missing folder";
    EXPECT_EQ(folder, root + QStringLiteral("/missing"));

    folder = root;
    // An empty answer means the user cancelled, and the caller's folder must then stay unchanged.
    answer = QString();  // cancel
    EXPECT_FALSE(kfgSelectFolder(folder));
    EXPECT_EQ(asked, root);
    EXPECT_EQ(folder, root);

    answer = root + QStringLiteral("/typed/new");
    EXPECT_TRUE(kfgSelectFolder(folder));
    EXPECT_EQ(folder, answer);
    // The chosen folder did not exist before, so the selection also creates it, including its
    // parent.
    EXPECT_TRUE(QFileInfo(answer).isDir());
    // The chooser refers to local variables and must be removed before they go out of scope.
    kfgSetFolderChooser({});
}

TEST(Folders, WwwToHttps)
{
    // The prefix is added only when the text starts with www, in any letter case, and a dot
    // follows, possibly after a digit as in Www3. Outer spaces are removed in every case, and the
    // letter case is kept.
    const struct { const char* in; const char* out; } cases[] = {
        {"  www.example.com", "https://www.example.com"},
        {"Www3.example.com ", "https://Www3.example.com"},
        {"WWW.X", "https://WWW.X"},
        {"http://www.x.org", "http://www.x.org"},
        {" \tplain text ", "plain text"},
        {"www", "www"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kfgWwwToHttps(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(Folders, IsWebAddress)
{
    const struct { const char* in; bool web; } cases[] = {
        {"https://x", true},
        {"  HTTP://x", true},
        {"see www.x.org", true},        // WWW. begins at the 5th character
        {"seeabcde www.x.org", false},  // begins at the 10th: it ends after the 12th
        {"abcdefghwww.", true},         // ends exactly at the 12th
        {"ftp://x", false},
        {"", false},
        {"C:\\doc.pdf", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kfgIsWebAddress(QString::fromUtf8(c.in)), c.web) << c.in;
}

TEST(Folders, CleanFileName)
{
    // Each forbidden or control character becomes one hyphen, so the length inside the name is
    // kept. Outer spaces are removed, and a name left empty or made only of dots becomes
    // "filename". Dots beside other characters stay, as in "..-..-etc".
    const struct { const char16_t* in; const char16_t* out; } cases[] = {
        {u"Q1/Q2: plan?", u"Q1-Q2- plan-"},
        {u"\"", u"-"},
        {u"a\\b*c<d>e|f", u"a-b-c-d-e-f"},
        {u"   ", u"filename"},
        {u"", u"filename"},
        {u"  Ação 1.2  ", u"Ação 1.2"},
        {u"..", u"filename"},
        {u" . ", u"filename"},
        {u"../../etc", u"..-..-etc"},
        {u"a\u0001b", u"a-b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kfgCleanFileName(QString::fromUtf16(c.in)), QString::fromUtf16(c.out))
            << QString::fromUtf16(c.in).toStdString();
    // This variant also turns each dot into a space, including the one before an extension, so an
    // extension has to be added afterwards.
    EXPECT_EQ(kfgCleanFileNameNoDots(QStringLiteral("plan 1.2 final")), QStringLiteral("plan 1 2 final"));
    EXPECT_EQ(kfgCleanFileNameNoDots(QStringLiteral("a/b.c")), QStringLiteral("a-b c"));
    EXPECT_EQ(kfgGuidNoBraces(QStringLiteral("{AB-12}{}")), QStringLiteral("AB-12"));
}
