/*
 * Covers three kinds of stored settings: the ini file in the program folder, the last folder used
 * for a named purpose, and a registry kept in a file under the user's configuration folder. The
 * ini and folder tests write to the program folder itself. The registry tests share a fixture that
 * points XDG_CONFIG_HOME at a new folder for each test, so none sees the keys of another. Output
 * arguments are given a marker text beforehand where a failed read must leave them alone.
 */
#include "util/kfgSettings.h"

#include "support/TestEnv.h"
#include "util/kLogRecorder.h"
#include "util/kMessageWindows.h"
#include "util/kfgFolders.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

TEST(Settings, IniFileLiesInTheProgramFolder)
{
    EXPECT_EQ(kfgIniFileName(), kfgProgramFolder() + QStringLiteral("vimo.ini"));
}

TEST(Settings, IniWriteAndReadBack)
{
    // The value holds characters with a meaning in ini files, and it must come back whole. The
    // reads further down spell section and key in another case and still find it.
    ASSERT_TRUE(kfgIniWriteString(QStringLiteral("MySQL"), QStringLiteral("<<<Server....>>"), QStringLiteral("x#1=;")));
    EXPECT_EQ(kfgIniReadString(QStringLiteral("mysql"), QStringLiteral("<<<server....>>")), QStringLiteral("x#1=;"));
    EXPECT_EQ(kfgIniReadString(QStringLiteral("MySQL"), QStringLiteral("never written")), QString());

    QString out = QStringLiteral("untouched");
    EXPECT_FALSE(kfgIniReadIfSet(QStringLiteral("MySQL"), QStringLiteral("never written"), out));
    EXPECT_EQ(out, QStringLiteral("untouched"));
    // An empty value can be written, but reading it counts as not set: the result is false and out
    // keeps its text.
    ASSERT_TRUE(kfgIniWriteString(QStringLiteral("MySQL"), QStringLiteral("Empty"), QString()));
    EXPECT_FALSE(kfgIniReadIfSet(QStringLiteral("MySQL"), QStringLiteral("Empty"), out));
    EXPECT_EQ(out, QStringLiteral("untouched"));
    EXPECT_TRUE(kfgIniReadIfSet(QStringLiteral("MYSQL"), QStringLiteral("<<<Server....>>"), out));
    EXPECT_EQ(out, QStringLiteral("x#1=;"));

    // A line break would split the entry over two lines of the file, so the write is refused.
    EXPECT_FALSE(kfgIniWriteString(QStringLiteral("MySQL"), QStringLiteral("Broken"), QStringLiteral("a\r\nb")));
}

TEST(Settings, LastPathProposesStoredFolderWhileItExists)
{
    const QString chosen = vimotest::newTempDir() + QStringLiteral("/chosen");
    ASSERT_TRUE(QDir().mkpath(chosen));
    ASSERT_TRUE(kfgSetLastPath(QStringLiteral("Export.Word"), chosen));
    // While the stored folder exists it is returned as it was stored, and the proposed subfolder
    // plays no part.
    EXPECT_EQ(kfgGetLastPath(QStringLiteral("Export.Word"), QStringLiteral("MS Word\\")), chosen);

    // With the folder gone, the stored path no longer counts. The proposal becomes the subfolder
    // of the program folder, its backslash turned into a slash, and the call creates it.
    ASSERT_TRUE(QDir(chosen).removeRecursively());
    const QString fallback = kfgProgramFolder() + QStringLiteral("MS Word/");
    EXPECT_EQ(kfgGetLastPath(QStringLiteral("Export.Word"), QStringLiteral("MS Word\\")), fallback);
    EXPECT_TRUE(QFileInfo(fallback).isDir());
}

TEST(Settings, LastPathWithEmptySubfolderIsTheProgramFolder)
{
    EXPECT_EQ(kfgGetLastPath(QStringLiteral("Never.Used"), QString()), kfgProgramFolder());
}

TEST(Settings, LastPathThatCannotBeCreatedIsEmpty)
{
    // A plain file takes the name that the path needs as a folder, so "Blocker/Sub" cannot be made
    // below it.
    QFile blocker(kfgProgramFolder() + QStringLiteral("Blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_EQ(kfgGetLastPath(QStringLiteral("Never.Used"), QStringLiteral("Blocker\\Sub\\")), QString());
}

// Gives each registry test an empty store of its own and puts the environment back afterwards.
class Registry : public ::testing::Test
{
protected:
    // The registry file lives in the user's configuration folder: point it at a scratch one.
    void SetUp() override
    {
        FOldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", vimotest::newTempDir().toLocal8Bit());
    }
    void TearDown() override
    {
        qputenv("XDG_CONFIG_HOME", FOldConfig);
        // A handler set by a test refers to that test's local list, so it must not stay registered
        // once the test is over.
        kfgSetPlainMessageHandler({});
    }
    QByteArray FOldConfig;
};

TEST_F(Registry, FileIsInTheConfigFolder)
{
    // The variable is read again here because the fixture has just changed it; the file name must
    // follow the new value.
    EXPECT_EQ(kfgRegistryFileName(), QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")) + QStringLiteral("/vimo/registry.ini"));
}

TEST_F(Registry, KeysAreCreatedWithParentsAndIgnoreCase)
{
    // One call creates all four levels. The parent is then found in lower case, and a leading
    // backslash makes no difference when creating or looking up.
    const QString key = QStringLiteral("SOFTWARE\\Zurizaru\\VIMO\\Start");
    EXPECT_FALSE(kfgRegistryKeyExists(key));
    EXPECT_TRUE(kfgCreateRegistryKey(QStringLiteral("\\") + key));
    EXPECT_TRUE(kfgRegistryKeyExists(key));
    EXPECT_TRUE(kfgRegistryKeyExists(QStringLiteral("software\\zurizaru\\vimo")));
    EXPECT_TRUE(kfgRegistryKeyExists(QStringLiteral("\\SOFTWARE")));
    EXPECT_FALSE(kfgRegistryKeyExists(QStringLiteral("SOFTWARE\\Other")));
    EXPECT_TRUE(kfgCreateRegistryKey(key)) << "an existing key counts as success";
    EXPECT_TRUE(QFileInfo::exists(kfgRegistryFileName()));
}

TEST_F(Registry, ValuesRoundTripAndTrimOnRead)
{
    const QString key = QStringLiteral("SOFTWARE\\VIMO");
    // Found is the result of the read and read is what out holds afterwards. Three blanks are
    // stored and trimmed on reading, which gives true and empty text; a value stored empty gives
    // false and leaves "keep" in place.
    const struct { const char* name; const char* written; bool found; const char* read; } cases[] = {
        {"Counter", "29", true, "29"},
        {"Folder", "  /opt/visio  ", true, "/opt/visio"},
        {"Blanks", "   ", true, ""},
        {"Empty", "", false, "keep"},
        {"List", "a, b, c", true, "a, b, c"},
        {"Accents", "São@Tomé%/x", true, "São@Tomé%/x"},
        {"exists", "named like the marker", true, "named like the marker"},
    };
    // All values are written before the first is read, so one that overwrote another would show.
    for (const auto& c : cases)
        ASSERT_TRUE(kfgWriteRegistry(key, QString::fromUtf8(c.name), QString::fromUtf8(c.written))) << c.name;
    for (const auto& c : cases) {
        QString out = QStringLiteral("keep");
        // Key and name are looked up in a different case from the one they were written in.
        EXPECT_EQ(kfgReadRegistry(QStringLiteral("software\\vimo"), QString::fromUtf8(c.name).toUpper(), out), c.found) << c.name;
        EXPECT_EQ(out, QString::fromUtf8(c.read)) << c.name;
    }
    QString out = QStringLiteral("keep");
    EXPECT_FALSE(kfgReadRegistry(key, QStringLiteral("Missing"), out));
    EXPECT_EQ(out, QStringLiteral("keep"));
}

TEST_F(Registry, ReadOfMissingKeyIsNotedAndFalse)
{
    // Must exist before the read, since it has to catch the error logged during it.
    kLogRecorder recorder;
    QString out = QStringLiteral("keep");
    EXPECT_FALSE(kfgReadRegistry(QStringLiteral("SOFTWARE\\Nowhere"), QStringLiteral("V"), out));
    EXPECT_EQ(out, QStringLiteral("keep"));
    EXPECT_EQ(recorder.cTexts(eLogHook::Error), QStringList{QStringLiteral("Registry doesnt exist: SOFTWARE\\Nowhere")});
    EXPECT_FALSE(kfgRegistryKeyExists(QStringLiteral("SOFTWARE\\Nowhere"))) << "reading creates nothing";
}

TEST_F(Registry, WriteToExistingKeyCreatesNothingElse)
{
    ASSERT_TRUE(kfgCreateRegistryKey(QStringLiteral("A\\B")));
    ASSERT_TRUE(kfgWriteRegistry(QStringLiteral("A\\B"), QStringLiteral("V"), QStringLiteral("1")));
    // A second write replaces the first value.
    ASSERT_TRUE(kfgWriteRegistry(QStringLiteral("A\\B"), QStringLiteral("V"), QStringLiteral("2")));
    QString out;
    EXPECT_TRUE(kfgReadRegistry(QStringLiteral("A\\B"), QStringLiteral("V"), out));
    EXPECT_EQ(out, QStringLiteral("2"));
    // V is a value of A\B and must not turn up as a key below it.
    EXPECT_FALSE(kfgRegistryKeyExists(QStringLiteral("A\\B\\V")));
}

TEST_F(Registry, WriteToUnwritableStoreFails)
{
    const QString folder = vimotest::newTempDir();
    QFile blocker(folder + QStringLiteral("/vimo"));  // a file where the folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Replaces the folder chosen by the fixture. TearDown still restores the right value, because
    // FOldConfig was saved before either change.
    qputenv("XDG_CONFIG_HOME", folder.toLocal8Bit());
    kLogRecorder recorder;
    EXPECT_FALSE(kfgWriteRegistry(QStringLiteral("A"), QStringLiteral("V"), QStringLiteral("1")));
    // The failure has to be logged as well as returned; the wording is left open.
    EXPECT_FALSE(recorder.cTexts(eLogHook::Error).isEmpty());
}

TEST_F(Registry, AnsiReadShowsErrorsOnlyWhenAsked)
{
    QStringList shown;
    kfgSetPlainMessageHandler([&](const QString& pText) { shown << pText; });
    // Two different messages: this one for a key that does not exist, the next for a key that
    // exists without the value asked for.
    const QString pathError = QStringLiteral(" EXCEPCIÓN DE SISTEMA \r\n \r\n Sistema no puede \r\n \r\n encontrar el camino del Registry ");
    const QString fieldError = QStringLiteral(" EXCEPCIÓN DE SISTEMA \r\n \r\n Sistema no puede \r\n \r\n encontrar el campo del Registry ");

    // The last argument decides whether a failure is shown. The result is empty text either way,
    // so a caller cannot tell from it what went wrong.
    EXPECT_EQ(kfgReadRegistryAnsi(QStringLiteral("Missing\\Key"), QStringLiteral("V"), false), QString());
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(kfgReadRegistryAnsi(QStringLiteral("Missing\\Key"), QStringLiteral("V"), true), QString());
    EXPECT_EQ(shown, QStringList{pathError});
    EXPECT_FALSE(kfgRegistryKeyExists(QStringLiteral("Missing\\Key")));

    ASSERT_TRUE(kfgWriteRegistry(QStringLiteral("Office\\Visio"), QStringLiteral("Path"), QStringLiteral("/opt/visiô")));
    // Emptied so that the checks below do not count the message shown for the missing key.
    shown.clear();
    // The accented letter must survive the way through the file and the Ansi read, and success
    // shows no message even with messages asked for.
    EXPECT_EQ(kfgReadRegistryAnsi(QStringLiteral("office\\visio"), QStringLiteral("path"), true), QStringLiteral("/opt/visiô"));
    EXPECT_EQ(kfgReadRegistryAnsi(QStringLiteral("Office\\Visio"), QStringLiteral("None"), false), QString());
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(kfgReadRegistryAnsi(QStringLiteral("Office\\Visio"), QStringLiteral("None"), true), QString());
    EXPECT_EQ(shown, QStringList{fieldError});
}
