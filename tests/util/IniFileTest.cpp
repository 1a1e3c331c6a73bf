#include "platform/kIniFile.h"

#include "support/TestEnv.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringDecoder>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

QString newIniName()
{
    return vimotest::newTempDir() + QStringLiteral("/settings.ini");
}

void writeRaw(const QString& pName, const QByteArray& pBytes)
{
    QFile file(pName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pBytes);
}

QByteArray readRaw(const QString& pName)
{
    QFile file(pName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int modeOf(const QString& pName)
{
    struct stat info = {};
    if (::stat(QFile::encodeName(pName).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 0777);
}

}  // namespace

TEST(IniFile, MissingFileSectionOrKeyReadsDefault)
{
    kIniFile ini(newIniName());
    EXPECT_EQ(ini.cReadString(QStringLiteral("S"), QStringLiteral("K")), QString());
    EXPECT_EQ(ini.cReadString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("d")), QStringLiteral("d"));
    ASSERT_TRUE(ini.cWriteString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v")));
    EXPECT_EQ(ini.cReadString(QStringLiteral("S"), QStringLiteral("Other"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(ini.cReadString(QStringLiteral("T"), QStringLiteral("K"), QStringLiteral("d")), QStringLiteral("d"));
}

TEST(IniFile, ValuesRoundTripExactly)
{
    kIniFile ini(newIniName());
    const QString values[] = {
        QString(),
        QStringLiteral("plain"),
        QStringLiteral("  leading and trailing  "),
        QStringLiteral("\"quoted\""),
        QStringLiteral("'single'"),
        QStringLiteral("\"half"),
        QStringLiteral("a=b;c#d[e]f"),
        QStringLiteral("Ação ñ € 😀 \\path\\to"),
        QStringLiteral("\ttab\t"),
        QStringLiteral("<<<Provider..>>>"),
        QString(2047, QLatin1Char('x')),
    };
    int index = 0;
    for (const QString& value : values) {
        const QString key = QStringLiteral("Key%1").arg(index++);
        ASSERT_TRUE(ini.cWriteString(QStringLiteral("Values"), key, value)) << key.toStdString();
        EXPECT_EQ(ini.cReadString(QStringLiteral("Values"), key, QStringLiteral("absent")), value) << key.toStdString();
    }
    // Every earlier key is still there after the later writes.
    index = 0;
    for (const QString& value : values)
        EXPECT_EQ(ini.cReadString(QStringLiteral("Values"), QStringLiteral("Key%1").arg(index++)), value);
}

TEST(IniFile, NamesAreCaseInsensitiveAndRewriteInPlace)
{
    const QString name = newIniName();
    kIniFile ini(name);
    ASSERT_TRUE(ini.cWriteString(QStringLiteral("MS-Access Zurizaru"), QStringLiteral("<<<Server....>>"), QStringLiteral("one")));
    ASSERT_TRUE(ini.cWriteString(QStringLiteral("ms-access zURIZARU"), QStringLiteral("<<<SERVER....>>"), QStringLiteral("two")));
    ASSERT_TRUE(ini.cWriteString(QStringLiteral("Ação"), QStringLiteral("Chave"), QStringLiteral("três")));
    EXPECT_EQ(ini.cReadString(QStringLiteral("MS-ACCESS ZURIZARU"), QStringLiteral("<<<server....>>")), QStringLiteral("two"));
    EXPECT_EQ(ini.cReadString(QStringLiteral("AÇÃO"), QStringLiteral("CHAVE")), QStringLiteral("três"));
    const QString text = QString::fromUtf8(readRaw(name));
    EXPECT_EQ(text.count(QStringLiteral("[")), 2) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("two")), 1);
    EXPECT_FALSE(text.contains(QStringLiteral("one")));
}

TEST(IniFile, LongValueReadsAsFirst2047Characters)
{
    kIniFile ini(newIniName());
    QString value;
    for (int i = 0; i < 3000; ++i)
        value += QChar(u'a' + i % 26);
    ASSERT_TRUE(ini.cWriteString(QStringLiteral("S"), QStringLiteral("K"), value));
    EXPECT_EQ(ini.cReadString(QStringLiteral("S"), QStringLiteral("K")), value.left(2047));
}

TEST(IniFile, RefusesWhatCouldNotBeReadBack)
{
    const QString name = newIniName();
    kIniFile ini(name);
    ASSERT_TRUE(ini.cWriteString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("kept")));
    const struct { const char* section; const char* key; const char* value; } cases[] = {
        {"S", "K", "two\r\nlines"},
        {"S", "K", "line\nfeed"},
        {"S", "a=b", "v"},
        {"S", "", "v"},
        {"", "K", "v"},
        {"S]x", "K", "v"},
        {"S", ";comment", "v"},
        {"S\nT", "K", "v"},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(ini.cWriteString(QString::fromUtf8(c.section), QString::fromUtf8(c.key), QString::fromUtf8(c.value)))
            << c.section << "/" << c.key;
    EXPECT_EQ(ini.cReadString(QStringLiteral("S"), QStringLiteral("K")), QStringLiteral("kept"));
}

TEST(IniFile, ReadsWindowsWrittenFiles)
{
    const struct { QByteArray bytes; const char* label; } files[] = {
        {QByteArray("; comment\r\n[Skin]\r\n  Theme = 3 \r\nQuoted=\"  x  \"\r\n[skin]\r\nTheme=9\r\n"), "ansi crlf"},
        {QByteArray("\xEF\xBB\xBF[Skin]\nTheme=3\nQuoted='  x  '\n"), "utf-8 bom"},
    };
    for (const auto& f : files) {
        const QString name = newIniName();
        writeRaw(name, f.bytes);
        kIniFile ini(name);
        EXPECT_EQ(ini.cReadString(QStringLiteral("SKIN"), QStringLiteral("theme")), QStringLiteral("3")) << f.label;
        EXPECT_EQ(ini.cReadString(QStringLiteral("Skin"), QStringLiteral("Quoted")), QStringLiteral("  x  ")) << f.label;
    }

    const QString name = newIniName();
    QStringEncoder toUtf16(QStringEncoder::Utf16LE);
    QByteArray utf16 = QByteArray("\xFF\xFE") + QByteArray(toUtf16(QStringLiteral("[Ação]\r\nNome=São Paulo\r\n")));
    writeRaw(name, utf16);
    EXPECT_EQ(kIniFile(name).cReadString(QStringLiteral("ação"), QStringLiteral("nome")), QStringLiteral("São Paulo"));

    const QString latin = newIniName();
    writeRaw(latin, QByteArray("[S]\r\nK=S\xE3o\r\n"));
    EXPECT_EQ(kIniFile(latin).cReadString(QStringLiteral("S"), QStringLiteral("K")), QStringLiteral("São"));
}

TEST(IniFile, WriteKeepsCommentsAndOtherSections)
{
    const QString name = newIniName();
    writeRaw(name, QByteArray("; keep me\n[A]\nx=1\n\n[B]\ny=2\n"));
    kIniFile ini(name);
    ASSERT_TRUE(ini.cWriteString(QStringLiteral("a"), QStringLiteral("z"), QStringLiteral("3")));
    ASSERT_TRUE(ini.cWriteString(QStringLiteral("C"), QStringLiteral("w"), QStringLiteral("4")));
    EXPECT_EQ(QString::fromUtf8(readRaw(name)), QStringLiteral("; keep me\n[A]\nx=1\nz=3\n\n[B]\ny=2\n\n[C]\nw=4\n"));
}

TEST(IniFile, WrittenOwnerOnly)
{
    // Over a file that others could read, and as a new file.
    const QString name = newIniName();
    writeRaw(name, QByteArray("[S]\nK=1\n"));
    ::chmod(QFile::encodeName(name).constData(), 0644);
    ASSERT_TRUE(kIniFile(name).cWriteString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("2")));
    EXPECT_EQ(modeOf(name), 0600);

    const QString fresh = newIniName();
    ASSERT_TRUE(kIniFile(fresh).cWriteString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("2")));
    EXPECT_EQ(modeOf(fresh), 0600);
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(QFileInfo(fresh).absolutePath()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST(IniFile, ValueWrittenAgainAsItStands)
{
    // An owner-only file that already reads so is left as it is; a file others can read, or one
    // in another form (Windows line ends), is written anew in the house form.
    const struct
    {
        QByteArray bytes;
        int mode;
        bool rewritten;
    } cases[] = {
        {QByteArray("[S]\nK=2\n"), 0600, false},
        {QByteArray("[S]\nK=2\n"), 0644, true},
        {QByteArray("[S]\r\nK=2\r\n"), 0600, true},
        {QByteArray("[S]\nK=1\n"), 0600, true},
    };
    for (const auto& c : cases) {
        const QString name = newIniName();
        writeRaw(name, c.bytes);
        ::chmod(QFile::encodeName(name).constData(), mode_t(c.mode));
        struct stat before = {};
        ASSERT_EQ(::stat(QFile::encodeName(name).constData(), &before), 0);
        ASSERT_TRUE(kIniFile(name).cWriteString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("2")));
        struct stat after = {};
        ASSERT_EQ(::stat(QFile::encodeName(name).constData(), &after), 0);
        SCOPED_TRACE(c.bytes.toStdString());
        EXPECT_EQ(after.st_ino != before.st_ino, c.rewritten);
        EXPECT_EQ(readRaw(name), QByteArray("[S]\nK=2\n"));
        EXPECT_EQ(modeOf(name), 0600);
    }
}

TEST(IniFile, UnwritableFolderGivesFalse)
{
    kIniFile ini(vimotest::newTempDir() + QStringLiteral("/missing/settings.ini"));
    EXPECT_FALSE(ini.cWriteString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v")));
}

TEST(IniFile, IndependentReaderSeesTheSameValues)
{
    const QString name = newIniName();
    kIniFile ini(name);
    ASSERT_TRUE(ini.cWriteString(QStringLiteral("Export.Word"), QStringLiteral("LastPath"), QStringLiteral("/home/ana/Relatórios")));
    ASSERT_TRUE(ini.cWriteString(QStringLiteral("Skin"), QStringLiteral("Theme"), QStringLiteral("3")));
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import configparser,sys\n"
                                 "c=configparser.ConfigParser(interpolation=None)\n"
                                 "c.read(sys.argv[1],encoding='utf-8')\n"
                                 "sys.stdout.buffer.write((c['Export.Word']['lastpath']+'|'+c['Skin']['theme']).encode())"),
                  name});
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(python.readAllStandardOutput()), QStringLiteral("/home/ana/Relatórios|3"));
}
