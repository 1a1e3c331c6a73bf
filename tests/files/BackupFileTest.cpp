/*
 * Tests the writing of project backups and their restore on a SQLite repository with a sample
 * project. The fixture exports that project before each test and keeps the file's bytes; the tests
 * inspect them, damage a copy, or restore a file as a new project. A restore sets the queries,
 * opens the file and then imports it, in that order. The tests on single importer functions need
 * no repository and compare results with literal values or with regular expressions. Where a run
 * must fail, the tests also check that the repository or the previous backup is unchanged.
 */
#include "FilesFixture.h"

#include "files/kBackupBlocks.h"
#include "files/kClassFile.h"
#include "files/kClassFileImport.h"
#include "repository/kfgRecords.h"
#include "support/TestEnv.h"
#include "util/kfgConvert.h"
#include "util/kfgLineBreaks.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QRegularExpression>

namespace {

// The ASSERT needs a function that returns void. It leaves only this helper, so after a failed
// open the calling test is marked as failed but goes on.
void writeBytes(const QString& pFileName, const QByteArray& pBytes)
{
    QFile file(pFileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(pBytes);
}

// gtest creates a new fixture object for each test, so repository, folder and recorded messages
// start fresh and no test sees the rows of another.
class BackupFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Repo = std::make_unique<FilesRepository>(DbBackend::SQLite);
        // A fatal failure in SetUp() makes gtest skip the test body, so no test runs without its
        // repository.
        ASSERT_TRUE(Repo->problem().isEmpty()) << Repo->problem().toStdString();
        Ids = makeSampleProject(*Repo, QStringLiteral("Alpha"));
        Folder = vimotest::newTempDir();
        FileName = QDir(Folder).filePath(QStringLiteral("alpha.vbk"));
        kClassFile file;
        // The eight null arguments take the places of the progress bar and the seven count labels;
        // the export must work without them.
        ASSERT_TRUE(file.cExport_ProjectData(Repo->Query.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                             nullptr, nullptr, Ids.Project, FileName));
        // The reference copy: tests damage a copy of it or compare a later file with it, and leave
        // it unchanged themselves.
        Bytes = readBytes(FileName);
    }

    // Opens and restores the file as a new project; the repository must not change on failure.
    bool restore(const QString& pFileName)
    {
        // A new importer for each call, so that no field names, id maps or error text remain from
        // an earlier restore.
        kClassFileImport import;
        import.cSetQueries(Repo->Query.get(), Repo->QueryAux.get(), &Repo->Methodology);
        LastError.clear();
        // The import is reached only when opening the file, with its checks, has succeeded.
        const bool ok = import.cFile_Open(pFileName) && import.cImport_ProjectData(1, QStringLiteral("0"));
        LastError = import.LastErrorText;
        return ok;
    }

    // Created in SetUp() rather than in the constructor; a test with several cases calls SetUp()
    // again to replace it with a new one.
    std::unique_ptr<FilesRepository> Repo;
    SampleIds Ids;
    QString Folder;
    QString FileName;
    QByteArray Bytes;
    // The importer is local to restore(), so its error text is copied here for the tests to read
    // afterwards.
    QString LastError;
    PlainMessages Messages;
};

TEST_F(BackupFile, LayoutOfAFullBackup)
{
    // The file opens with the UTF-8 byte order mark, the version line and an empty line. The bytes
    // C2 A4 are U+00A4 in UTF-8, the separator that follows each field.
    ASSERT_TRUE(Bytes.startsWith("\xEF\xBB\xBF<<BACKUP FILE FOR VIMO VERSION 4.98>>\r\n\r\n<<HEADER_DATABASE>>\r\nDatabaseID\xC2\xA4"));
    // The end marker is written three times, with plain line feeds between. The comparison is byte
    // for byte, so a change of line ends shows here.
    EXPECT_TRUE(Bytes.endsWith("\n\r\n<<END_OF_FILE>>\n<<END_OF_FILE>>\n<<END_OF_FILE>>\n\r\n"));
    EXPECT_TRUE(Bytes.contains("\r\n \r\n\n\r\n<<HEADER_OBJECTOCC>>\r\n"));
    // The picture as upper-case hexadecimal without quotes; an object without one as 0.
    EXPECT_TRUE(Bytes.contains("\xC2\xA4" "001FFF89504E47\xC2\xA4"));
    const QString text = QString::fromUtf8(Bytes);
    // Values are single lines: no raw tab, CR inside a row, or separator inside a text.
    for (const QString& line : text.split(QStringLiteral("\r\n"))) {
        // Rows of objects begin with a quoted id such as 'O{...}'. Headers, empty lines and rows
        // of other kinds are passed over.
        if (!line.startsWith(QStringLiteral("'O{")))
            continue;
        EXPECT_FALSE(line.contains(u'\t'));
        // The split has consumed every CR that an LF follows, so a CR found here would be a lone
        // one inside a value.
        EXPECT_FALSE(line.contains(u'\r'));
    }
    EXPECT_TRUE(text.contains(QStringLiteral("'") + kfgEncodeBackupText(hardTexts()[1]) + QStringLiteral("'")));
    EXPECT_TRUE(text.contains(QStringLiteral("\u00A4'<<ES>>'\u00A4")));  // the empty identifier
    // Numbers stand without quotes and with a decimal point, while dates are quoted and run from
    // year to second.
    EXPECT_TRUE(text.contains(QStringLiteral("\u00A412.3456\u00A4")));
    EXPECT_TRUE(text.contains(QStringLiteral("'1999-12-31 23:59:58'")));
    // The export works through alpha.tmp beside the target, and a successful run must not leave it
    // behind.
    EXPECT_FALSE(QFile::exists(QDir(Folder).filePath(QStringLiteral("alpha.tmp"))));
}

TEST_F(BackupFile, EncoderKeepsEveryText)
{
    for (const QString& text : hardTexts()) {
        const QString encoded = kfgEncodeBackupText(text);
        // Decoding must give back the exact text; the checks below only limit which characters the
        // encoded form may hold.
        EXPECT_EQ(kfgDecodeLineBreaks(encoded), text) << text.toStdString();
        // Nothing below a blank may appear, which rules out tabs and line breaks. The separator,
        // the double quote and U+FFFD must be replaced too: a raw separator would split the value
        // in two, and the restore turns a value with U+FFFD into NULL.
        for (const QChar c : encoded)
            EXPECT_TRUE(c.unicode() >= 0x20 && c != QChar(0x00A4) && c != u'"' && c != QChar(0xFFFD)) << encoded.toStdString();
        // Two blanks in a row must not appear either, so a run of blanks needs an encoded form
        // that decodes to the same number.
        EXPECT_FALSE(encoded.contains(QStringLiteral("  ")));
    }
}

TEST_F(BackupFile, CountLabelsAndProgress)
{
    QLabel groups, models, objects, objectOccs, connectors, connectorOccs, projects;
    QProgressBar bar;
    bar.setRange(0, 1000);
    kClassFile file;
    // The labels run from projects through connector occurrences, connectors, object occurrences,
    // objects and models to groups. All have the same type, so the compiler would not notice two
    // of them swapped.
    ASSERT_TRUE(file.cExport_ProjectData(Repo->Query.get(), &bar, &projects, &connectorOccs, &connectors, &objectOccs,
                                         &objects, &models, &groups, Ids.Project, FileName));
    EXPECT_EQ(groups.text(), QStringLiteral("1"));  // two groups, one less shown
    EXPECT_EQ(models.text(), QStringLiteral("3"));
    EXPECT_EQ(objects.text(), QStringLiteral("3"));
    EXPECT_EQ(connectorOccs.text(), QStringLiteral("2"));
    EXPECT_EQ(projects.text(), QStringLiteral("1"));
    // The bar is left full, at the maximum of 1000 set above, whatever the number of rows.
    EXPECT_EQ(bar.value(), 1000);
}

TEST_F(BackupFile, FailedExportKeepsThePreviousBackup)
{
    // A folder where the temporary file must go makes the run fail before anything is replaced.
    ASSERT_TRUE(QDir(Folder).mkdir(QStringLiteral("alpha.tmp")));
    kClassFile file;
    // The target is the file that SetUp() wrote, so there is a good backup to lose.
    EXPECT_FALSE(file.cExport_ProjectData(Repo->Query.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                          nullptr, nullptr, Ids.Project, FileName));
    EXPECT_EQ(readBytes(FileName), Bytes);
}

TEST_F(BackupFile, ProjectWithoutContentHasEmptyBlocks)
{
    // Ids are one letter for the kind followed by a GUID, here D for a database.
    const QString empty = QStringLiteral("D") + kfgNewGUID();
    ASSERT_TRUE(kfgInsertDatabase(Repo->Query.get(), empty, QStringLiteral("Empty"), QString(), QStringLiteral("u"), QStringLiteral("m")));
    kClassFile file;
    const QString name = QDir(Folder).filePath(QStringLiteral("empty.vbk"));
    ASSERT_TRUE(file.cExport_ProjectData(Repo->Query.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                         nullptr, nullptr, empty, name));
    const QByteArray bytes = readBytes(name);
    // A block without rows still has its marker and its line of field names, because the restore
    // refuses a file that lacks a mandatory header.
    EXPECT_TRUE(bytes.contains("<<HEADER_MODEL>>\r\nModelID\xC2\xA4"));
    EXPECT_TRUE(bytes.contains("\r\n \r\n<<HEADER_OBJECT>>\r\nObjectID\xC2\xA4"));
    ASSERT_TRUE(restore(name)) << LastError.toStdString();
}

TEST_F(BackupFile, SelectionWithEmptyListsStillRestores)
{
    kClassFile file;
    const QString name = QDir(Folder).filePath(QStringLiteral("part.vbk"));
    // Of the six id lists only the first has an entry. The last four are object occurrences,
    // objects, models and groups, as the later test of cBackupSelection() passes them.
    ASSERT_TRUE(file.cBackupSelection(Repo->Query.get(), nullptr, {Ids.FlowOcc}, {}, {}, {}, {}, {}, Ids.Project, name));
    const QByteArray bytes = readBytes(name);
    // A selection carries no version line: the database block follows the byte order mark
    // directly.
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF<<BACKUP"));
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF<<HEADER_DATABASE>>"));
    EXPECT_FALSE(bytes.contains("<<HEADER_PROJECT>>"));
    // The repository group is always carried.
    EXPECT_TRUE(bytes.contains(Ids.Repository.toUtf8()));
    // The sample's own group was not listed, so it must stay out although it belongs to the same
    // project.
    EXPECT_FALSE(bytes.contains(Ids.Group.toUtf8()));
    EXPECT_TRUE(bytes.contains(Ids.FlowOcc.toUtf8()));
}

TEST_F(BackupFile, BadFilesChangeNothing)
{
    // Compared after each case, so that a refused restore is shown to leave no partial rows.
    const QString before = Repo->snapshot();
    const struct
    {
        const char* what;
        // Takes the bytes by value and returns the damaged copy, so every case starts from the
        // intact backup.
        std::function<QByteArray(QByteArray)> damage;
        // A part of the expected message, in the importer's own English or Spanish wording; it is
        // searched for, not compared as a whole.
        const char* message;
    } cases[] = {
        {"truncated", [](QByteArray b) { return b.left(b.size() / 2); }, "File has not the mandatory header "},
        {"damaged header", [](QByteArray b) { return b.replace("<<HEADER_MODEL>>", "<<HEADER_M0DEL>>"); },
         "mandatory header <<HEADER_MODEL>>"},
        {"unknown field", [](QByteArray b) { return b.replace("\xC2\xA4" "FreeText01\xC2\xA4", "\xC2\xA4" "FreeTextXX\xC2\xA4"); },
         "no tiene el campo FreeTextXX"},
        {"non-numeric version", [](QByteArray b) { return b.replace("VERSION 4.98", "VERSION 4.9a"); }, "cannot be read"},
        {"newer version", [](QByteArray b) { return b.replace("VERSION 4.98", "VERSION 5.02"); }, "at least to version 5.02"},
        {"bad id", [](QByteArray b) { return b.replace("'S{", "'S{'; DROP TABLE dbModel; --"); }, "no es un identificador"},
        {"bad number", [](QByteArray b) { return b.replace("\xC2\xA4" "12.3456\xC2\xA4", "\xC2\xA4" "12x3456\xC2\xA4"); },
         "no es un número"},
        {"short row", [](QByteArray b) {
             // Finds the first object row by the line break before it. The second search starts
             // two bytes later, past that break, and so finds the end of the same row.
             const qsizetype at = b.indexOf("\r\n'O{");
             const qsizetype end = b.indexOf("\r\n", at + 2);
             // Cuts the last 40 bytes of the row but keeps its line break, so the row has fewer
             // values than the block has fields.
             return b.remove(end - 40, 40);
         }, "valores para"},
        {"end marker missing", [](QByteArray b) { return b.replace("<<END_OF_FILE>>", "<<END_OF_FILX>>"); },
         "mandatory header <<END_OF_FILE>>"},
    };
    for (const auto& c : cases) {
        const QString name = QDir(Folder).filePath(QStringLiteral("bad.vbk"));
        writeBytes(name, c.damage(Bytes));
        // Emptied for each case, or the message of an earlier case could satisfy the check below.
        Messages.Texts.clear();
        EXPECT_FALSE(restore(name)) << c.what;
        // All recorded texts are joined, so the message may stand in any of the boxes shown.
        EXPECT_TRUE(Messages.Texts.join(u'\n').contains(QString::fromUtf8(c.message)))
            << c.what << ": " << Messages.Texts.join(u'\n').toStdString();
        EXPECT_EQ(Repo->snapshot(), before) << c.what;
    }
}

TEST_F(BackupFile, FailureNamesBlockAndRow)
{
    QByteArray bytes = Bytes;
    // The literal is split after A4 because a hexadecimal escape takes in all hex digits that
    // follow; the 1 and 2 of 12.3456 would otherwise become part of it.
    bytes.replace("\xC2\xA4" "12.3456\xC2\xA4", "\xC2\xA4" "x\xC2\xA4");
    const QString name = QDir(Folder).filePath(QStringLiteral("bad.vbk"));
    writeBytes(name, bytes);
    EXPECT_FALSE(restore(name));
    // The error must name the block and introduce a row; the row's number is left open, since it
    // depends on the sample's order.
    EXPECT_TRUE(LastError.contains(QStringLiteral("<<HEADER_OBJECT>>, fila "))) << LastError.toStdString();
}

// Version 9.99 would be refused as too new if the importer read it as the file's version. The
// restore succeeds only when such a text inside a row is treated as plain data.
TEST_F(BackupFile, VersionTextInADataRowIsData)
{
    // The sample project's model description holds a version-line text of a newer version.
    ASSERT_TRUE(Bytes.contains("<<LT>>BACKUP FILE FOR VIMO VERSION 9.99>>") || Bytes.contains("<<BACKUP FILE FOR VIMO VERSION 9.99>>"));
    QByteArray bytes = Bytes;
    // Written plainly too, as an older writer would have.
    bytes.replace("<<LT>>BACKUP FILE FOR VIMO VERSION 9.99>>", "<<BACKUP FILE FOR VIMO VERSION 9.99>>");
    const QString name = QDir(Folder).filePath(QStringLiteral("plain.vbk"));
    writeBytes(name, bytes);
    EXPECT_TRUE(restore(name)) << LastError.toStdString();
}

TEST(BackupVersions, Compatibility)
{
    // The newest version accepted is 4.98, so 4.99 is refused. Blanks around the text are ignored
    // and 4-90 passes without a point, but 4.9 and 4.9a are refused for lack of a second decimal
    // digit.
    const struct
    {
        const char* version;
        bool ok;
    } cases[] = {{"4.98", true}, {"4.90", true}, {"3.50", true}, {"1.00", true}, {" 4.90 ", true}, {"4-90", true},
                 {"4.99", false}, {"5.00", false}, {"4.9", false}, {"4.9a", false}, {"", false}};
    for (const auto& c : cases)
        EXPECT_EQ(kClassFileImport::FIsVersionCompatible(QString::fromLatin1(c.version)), c.ok) << c.version;
    QString version;
    EXPECT_TRUE(kClassFileImport::FGet_FileVersion(QStringLiteral("<<BACKUP FILE FOR VIMO VERSION 4.98>>"), version));
    EXPECT_EQ(version, QStringLiteral("4.98"));
    // Without a version line the answer is false, yet the output is still written: 1.00 replaces
    // the 4.98 left by the call before.
    EXPECT_FALSE(kClassFileImport::FGet_FileVersion(QStringLiteral("nothing"), version));
    EXPECT_EQ(version, QStringLiteral("1.00"));
}

TEST(BackupValues, SplitRowAndFieldLookup)
{
    kClassFileImport import;
    // The name of the first field is matched in any case, and the character that follows it
    // becomes the separator.
    ASSERT_TRUE(import.FFindSeparator(QStringLiteral("DatabaseID\u00A4Name\u00A4"), QStringLiteral("DATABASEID")));
    EXPECT_EQ(import.FieldSeparator, QStringLiteral("\u00A4"));
    // A comma is not accepted as separator, and the failed call keeps the one found before.
    EXPECT_FALSE(import.FFindSeparator(QStringLiteral("DatabaseID,Name,"), QStringLiteral("DATABASEID")));
    EXPECT_EQ(import.FieldSeparator, QStringLiteral("\u00A4"));
    // Files separated by semicolons are accepted as well; the lines below rely on this separator
    // being set.
    ASSERT_TRUE(import.FFindSeparator(QStringLiteral("DatabaseID;Name;"), QStringLiteral("DATABASEID")));
    import.FSet_FieldNames(QStringLiteral("ModelID;Name;Value;ReleaseData;CreationDate;"));
    import.FSet_DateFlags(QStringLiteral("ModelID;Name;Value;ReleaseData;CreationDate;"));
    // The header's ReleaseData is renamed to Release; the other names stay as written.
    EXPECT_EQ(import.FieldNames, (QStringList{"ModelID", "Name", "Value", "Release", "CreationDate"}));
    import.FSplitValues(QStringLiteral("'M{1}';'Plan 2,5';12,75;'r';'31/12/2020 10:11:12';"));
    // The unquoted 12,75 gets a decimal point, while the comma inside the quoted 'Plan 2,5' is
    // text and stays. The date, day first in the file, is turned round to start with the year.
    EXPECT_EQ(import.FieldValues, (QStringList{"'M{1}'", "'Plan 2,5'", "12.75", "'r'", "'2020-12-31 10:11:12'"}));
    // A short row leaves nothing of the row before it.
    import.FSplitValues(QStringLiteral("'M{2}';"));
    EXPECT_EQ(import.FieldValues, QStringList{"'M{2}'"});
    EXPECT_EQ(import.FGetFieldIndex(QStringLiteral("modelid")), 0);
    EXPECT_EQ(import.FGetFieldIndex(QStringLiteral("Value")), 2);
    // FGetFieldIndex() answers 0 for a missing field, the same as for the first one. Only
    // FFindFieldIndex(), with its -1, tells the two apart.
    EXPECT_EQ(import.FGetFieldIndex(QStringLiteral("Missing")), 0);
    EXPECT_EQ(import.FFindFieldIndex(QStringLiteral("Missing")), -1);
}

// The quick checks of the restore stand in for its patterns only where the pattern agrees: a
// value they accept is one the pattern accepts, and the usual forms are accepted quickly.
TEST(BackupValues, PlainFormsAreOnesThePatternsAccept)
{
    using namespace kBackupBlocks;
    // Pairs a quick check with the pattern it stands in for and with the common values it must
    // accept by itself.
    struct Check
    {
        bool (*Plain)(const QString&);
        QRegularExpression Pattern;
        QStringList Usual;
    };
    const Check checks[] = {
        {FIsPlainInteger, QRegularExpression(QStringLiteral("^[-+]?[0-9]+$")), {"0", "-12", "+7", "2147483648"}},
        {FIsPlainNumber, QRegularExpression(QStringLiteral("^[-+]?([0-9]+([.][0-9]*)?|[.][0-9]+)([eE][-+]?[0-9]+)?$")),
         {"12.5", "-0.5", "7", "1."}},
        {FIsPlainSqlDate, QRegularExpression(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}( [0-9]{2}:[0-9]{2}:[0-9]{2})?$")),
         {"2020-12-31", "1999-12-31 23:59:58"}},
        {FIsPlainHex, QRegularExpression(QStringLiteral("^([0-9A-Fa-f]{2})*$")), {"", "00ff", "89504E47"}},
    };
    // Values at the edges of the patterns. The Arabic-Indic digit U+0663 and the fullwidth digits
    // U+FF10 and U+FF11 count as digits in Unicode but not in [0-9], so a check built on
    // QChar::isDigit() would accept too much.
    const QStringList odd{"",         "-",          "+",           ".",          ".5",         "1.5e3",       "1,5",
                          "12\n",     "1 2",        "\u0663",      "0x1F",       "--1",        "1.2.3",       "2020-1-01",
                          "2020-01-01T10:00:00",    "2020-01-01 10:00",         "2020-01-01\n", "abc",      "0a",
                          "a",        "zz",         "0g",          "fff",        "\uFF10\uFF11", "12 ",       " 12"};
    for (const Check& check : checks) {
        // The comparison runs one way only. A quick check may refuse a value that its pattern
        // accepts, such as 1.5e3 for a number, but it must not accept one that the pattern
        // refuses.
        for (const QString& value : odd + check.Usual)
            if (check.Plain(value)) {
                EXPECT_TRUE(check.Pattern.match(value).hasMatch()) << value.toStdString();
            }
        // Without this loop a quick check that always answered false would pass the test.
        for (const QString& value : check.Usual)
            EXPECT_TRUE(check.Plain(value)) << value.toStdString();
    }
}

// An id is told well-formed exactly where the id pattern says so, the quick form or not.
TEST(BackupValues, IdsAreToldAsTheirPatternTellsThem)
{
    const QRegularExpression pattern(QStringLiteral(
        "^[A-Za-z]?\\{[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\}$"));
    // 38 characters in mixed case: braces at 0 and 37, the first hyphens at 9 and 14. The
    // replacements below aim at these positions.
    const QString good = QStringLiteral("{0A1B2C3D-4E5F-6a7b-8c9d-0E1F2A3B4C5D}");
    const QStringList cases{good,
                            u'O' + good,
                            u'z' + good,
                            u'1' + good,
                            QStringLiteral("\u00C9") + good,
                            QStringLiteral("OO") + good,
                            good + u'\n',
                            u'O' + good + u'\n',
                            good.left(37),
                            QString(good).replace(9, 1, u'+'),
                            QString(good).replace(10, 1, u'G'),
                            QString(good).replace(0, 1, u'('),
                            QString(good).replace(37, 1, u')'),
                            QString(good).replace(14, 1, u'0'),
                            QStringLiteral("{0A1B2C3D-4E5F-6A7B-8C9D-0E1F2A3B4C5D\uFF10}"),
                            QString()};
    // The expected answer comes from the pattern itself. An id followed by a line feed therefore
    // has to be accepted, since $ in QRegularExpression by default also matches before a final
    // line feed.
    for (const QString& id : cases)
        EXPECT_EQ(kClassFileImport::FIsValidId(id), pattern.match(id).hasMatch()) << id.toStdString();
}

// A block's field found by any case of its name, and in the next block at its place there.
TEST(BackupValues, FieldsAreFoundWhereTheCurrentBlockHasThem)
{
    kClassFileImport import;
    ASSERT_TRUE(import.FFindSeparator(QStringLiteral("ModelID\u00A4Name\u00A4"), QStringLiteral("MODELID")));
    import.FSet_FieldNames(QStringLiteral("ModelID\u00A4Name\u00A4GroupID\u00A4"));
    // The field is asked for in two spellings here and again after the next header line, so an
    // index remembered under either spelling would be noticed if it outlived its block.
    EXPECT_EQ(import.FFindFieldIndex(QStringLiteral("GroupID")), 2);
    EXPECT_EQ(import.FFindFieldIndex(QStringLiteral("groupid")), 2);
    EXPECT_EQ(import.FFindFieldIndex(QStringLiteral("ObjectID")), -1);
    import.FSet_FieldNames(QStringLiteral("ObjectID\u00A4GroupID\u00A4Name\u00A4"));
    // GroupID has moved from 2 to 1. The old index would now read Name, a wrong value without any
    // error.
    EXPECT_EQ(import.FFindFieldIndex(QStringLiteral("GroupID")), 1);
    EXPECT_EQ(import.FFindFieldIndex(QStringLiteral("groupid")), 1);
    EXPECT_EQ(import.FFindFieldIndex(QStringLiteral("ObjectID")), 0);
    // A field of the former block must be gone, not found at its old place 0, where ObjectID now
    // stands.
    EXPECT_EQ(import.FFindFieldIndex(QStringLiteral("ModelID")), -1);
}

// The value appended to a line is the encoded value, for texts that need a marker and for
// those that need none.
TEST(BackupValues, AnAppendedValueIsItsEncodedForm)
{
    QStringList texts = hardTexts();
    // Adds texts on both sides of each rule: one blank and two, a single < and a pair, the
    // separator, the double quote, and U+007F and U+00A0, which are above the control range.
    texts << QString() << QStringLiteral("plain text") << QStringLiteral(" one blank") << QStringLiteral("two  blanks")
          << QStringLiteral("a < b") << QStringLiteral("<<") << QStringLiteral("end<") << QStringLiteral("\u00A4")
          << QStringLiteral("\x7F and \u00A0 kept") << QStringLiteral("\"") << QStringLiteral("\uFFFD");
    for (const QString& text : texts) {
        // The line starts with a character of its own, to show that the call appends and leaves
        // what is already there.
        QString line = QStringLiteral("x");
        kfgAppendBackupText(line, text);
        EXPECT_EQ(line, u'x' + kfgEncodeBackupText(text)) << text.toStdString();
        EXPECT_EQ(kfgDecodeLineBreaks(kfgEncodeBackupText(text)), text) << text.toStdString();
    }
}

TEST(BackupValues, QuoteAndNull)
{
    // An apostrophe inside the text is doubled, as SQL string literals require.
    EXPECT_EQ(kClassFileImport::FQuote(QStringLiteral("O'Neil")), QStringLiteral("'O''Neil'"));
    EXPECT_EQ(kClassFileImport::FQuote(QString()), QStringLiteral("''"));
    // An empty value, a quoted empty text and any text with U+FFFD become NULL. That character
    // marks bytes that could not be decoded, so damaged text is dropped instead of stored.
    for (const char16_t* nullValue : {u"", u"''", u"'a\uFFFDb'"})
        EXPECT_EQ(kClassFileImport::FValueOrNull(QString::fromUtf16(nullValue)), QStringLiteral("NULL"));
    // Zero and a single blank are real values and must not be taken for empty ones.
    for (const char16_t* kept : {u"0", u" ", u"'x'"})
        EXPECT_EQ(kClassFileImport::FValueOrNull(QString::fromUtf16(kept)), QString::fromUtf16(kept));
}

TEST(BackupIdMaps, InsertAndRetrieve)
{
    kClassFileImport import;
    // Given as the new id, this text asks FGuidInsert() to generate one; another text is taken as
    // the new id itself.
    const QString sentinel = QStringLiteral("VIMO EMPTY STRRING");
    // Kind 3 gives the letter M and a GUID of 38 characters with its braces, 39 in all.
    const QString model = import.FGuidInsert(QStringLiteral("M{OLD}"), 3, sentinel);
    EXPECT_TRUE(model.startsWith(u'M') && model.size() == 39);
    // A second insert for the same old id returns the id it was given, but it does not change what
    // a later lookup finds.
    EXPECT_EQ(import.FGuidInsert(QStringLiteral("M{OLD}"), 3, QStringLiteral("M{GIVEN}")), QStringLiteral("M{GIVEN}"));
    EXPECT_EQ(import.FGuidRetrieve(QStringLiteral("M{OLD}"), 3), model);  // the first pair wins
    // Old ids are compared with their case, and an unknown one gives an empty text.
    EXPECT_EQ(import.FGuidRetrieve(QStringLiteral("m{old}"), 3), QString());
    EXPECT_TRUE(import.FGuidInsert(QStringLiteral("x"), 7, sentinel).startsWith(u'D'));
    const QString connector = import.FGuidInsert(QStringLiteral("C{1}"), 6, sentinel);
    // Kind 8 reuses the id that kind 6 holds for the same old id. For C{2}, which kind 6 does not
    // know, it generates a GUID of 38 characters, without a letter before it.
    EXPECT_EQ(import.FGuidInsert(QStringLiteral("C{1}"), 8, sentinel), connector);
    EXPECT_EQ(import.FGuidInsert(QStringLiteral("C{2}"), 8, sentinel).size(), 38);
    import.FGuidInsert(QStringLiteral("D{OLD}"), 1, QStringLiteral("D{NEW}"));
    // For kind 1 the old id does not matter: the lookup gives the registered project.
    EXPECT_EQ(import.FGuidRetrieve(QStringLiteral("anything"), 1), QStringLiteral("D{NEW}"));
    EXPECT_EQ(import.FGuidRetrieve(QString(), 3), QString());
    import.RepositoryGroupID = QStringLiteral("0");
    // With "0" as repository group there is nothing to fall back on, so an unknown group stays
    // empty.
    EXPECT_EQ(import.FGuidRetrieve(QStringLiteral("G{X}"), 2), QString());
    import.RepositoryGroupID = QStringLiteral("G{REPO}");
    // With a repository group set, an unknown group is mapped to it.
    EXPECT_EQ(import.FGuidRetrieve(QStringLiteral("G{X}"), 2), QStringLiteral("G{REPO}"));
    // The fallback also stores the pair, so the lookup has changed the map.
    EXPECT_EQ(import.OldIDs[2].last(), QStringLiteral("G{X}"));
}

}  // namespace

namespace {

TEST_F(BackupFile, RestoreShowsCountsAndProgress)
{
    QLabel fileLabels[7];
    QLabel restored[7];
    QProgressBar bar;
    kClassFileImport import;
    import.cSetQueries(Repo->Query.get(), Repo->QueryAux.get(), &Repo->Methodology);
    import.cSetFileLabels(&fileLabels[0], &fileLabels[1], &fileLabels[2], &fileLabels[3], &fileLabels[4], &fileLabels[5], &fileLabels[6]);
    import.cSetRestoreControls(&bar, &restored[0], &restored[1], &restored[2], &restored[3], &restored[4], &restored[5], &restored[6]);
    // Opening alone fills the file labels, so the counts are known before anything is restored.
    ASSERT_TRUE(import.cFile_Open(FileName));
    EXPECT_EQ(fileLabels[2].text(), QStringLiteral("3"));  // models
    EXPECT_EQ(fileLabels[1].text(), QStringLiteral("2"));  // group rows as the check counts them
    ASSERT_TRUE(import.cImport_ProjectData(1, QStringLiteral("0")));
    // The two sets of labels are ordered differently: models are at index 2 among the file labels
    // but at 1 among the restored ones.
    EXPECT_EQ(restored[1].text(), QStringLiteral("3"));  // models
    EXPECT_EQ(restored[2].text(), QStringLiteral("3"));  // objects
    EXPECT_EQ(restored[5].text(), QStringLiteral("2"));  // connector occurrences
    EXPECT_FALSE(bar.isVisible());
    // The restore sets its bar back to 0, whereas the export leaves its bar full.
    EXPECT_EQ(bar.value(), 0);
}

TEST_F(BackupFile, UndecodableBytesRestoreAsNullWithOneWarning)
{
    QByteArray bytes = Bytes;
    const QByteArray text = kfgEncodeBackupText(hardTexts()[3]).toUtf8();
    // Makes sure the replacement below has something to replace; otherwise the test would restore
    // an undamaged file.
    ASSERT_TRUE(bytes.contains(text));
    // The bytes FF and FE never occur in valid UTF-8, so decoding puts U+FFFD in their place and
    // the value is stored as NULL.
    bytes.replace(text, QByteArray("bad \xFF\xFE bytes"));
    const QString name = QDir(Folder).filePath(QStringLiteral("bytes.vbk"));
    writeBytes(name, bytes);
    Messages.Texts.clear();
    ASSERT_TRUE(restore(name)) << LastError.toStdString();
    EXPECT_EQ(Messages.Texts.size(), 1);
    // The original project is still there with its text intact, so the one row found is the
    // restored copy.
    EXPECT_EQ(Repo->count(QStringLiteral("dbObject"), QStringLiteral("Name = 'Task' AND FreeText02 IS NULL")), 1);
}

TEST_F(BackupFile, RepairsAfterMerge)
{
    AdoQuery* query = Repo->Query.get();
    const QString orphan = QStringLiteral("M") + kfgNewGUID();
    const QString ownedOutside = QStringLiteral("M") + kfgNewGUID();
    ASSERT_TRUE(kfgInsertModel(query, orphan, Ids.Group, Ids.Main, QStringLiteral("Orphan"), 1, 2, QString(), QStringLiteral("u"), QStringLiteral("m")));
    ASSERT_TRUE(kfgInsertModel(query, ownedOutside, Ids.Group, Ids.Main, QStringLiteral("Outside"), 1, 2, QString(), QStringLiteral("u"), QStringLiteral("m")));
    // Gives this model an owner, the Event object, which is the difference between it and the
    // orphan.
    Repo->exec(QStringLiteral("UPDATE dbObject SET ModelIDChild = ? WHERE ObjectID = ?"), {ownedOutside, Ids.Event});
    // The two inner blanks and the trailing one are there for the repair to tidy.
    Repo->exec(QStringLiteral("UPDATE dbObject SET Name = 'Order  Entry ' WHERE ObjectID = ?"), {Ids.Task});
    // A second occurrence of the same role in the main model, where the sample already has one; a
    // single one may remain.
    const QString twin = QStringLiteral("S") + kfgNewGUID();
    ASSERT_TRUE(kfgInsertObjOcc(query, twin, 2, Ids.Role, Ids.Main, 210, 20, 100, 60, 0, 65280, 0, 0, QStringLiteral("u"),
                                QStringLiteral("m"), 1, 0));
    // Unowned too, but the project's own: a merge leaves it alone.
    const QString loose = QStringLiteral("M") + kfgNewGUID();
    ASSERT_TRUE(kfgInsertModel(query, loose, Ids.Group, Ids.Main, QStringLiteral("Loose"), 1, 2, QString(), QStringLiteral("u"), QStringLiteral("m")));
    kClassFileImport import;
    import.cSetQueries(Repo->Query.get(), Repo->QueryAux.get(), &Repo->Methodology);
    // As the merge's model rows would have registered it.
    import.FGuidInsert(QStringLiteral("M") + kfgNewGUID(), 3, orphan);
    // Calls the repair step directly, without a restore before it, so the rows above are its whole
    // input.
    ASSERT_TRUE(import.FAdjust_AfterMerge(Ids.Project)) << import.LastErrorText.toStdString();
    EXPECT_EQ(import.RemovedOrphanModels, 1);
    EXPECT_EQ(Repo->count(QStringLiteral("dbModel"), QStringLiteral("ModelID = ?"), {orphan}), 0);
    // Loose was inserted like the orphan but never registered in the id map. That alone keeps it.
    EXPECT_EQ(Repo->count(QStringLiteral("dbModel"), QStringLiteral("ModelID = ?"), {loose}), 1);
    // Owned by an object outside the repository group: kept.
    EXPECT_EQ(Repo->count(QStringLiteral("dbModel"), QStringLiteral("ModelID = ?"), {ownedOutside}), 1);
    EXPECT_EQ(Repo->count(QStringLiteral("dbModel"), QStringLiteral("ModelID = ?"), {Ids.Main}), 1);
    // The detail model ends up with the name of the task, its blanks reduced: 'Order  Entry '
    // becomes 'Order Entry'.
    EXPECT_EQ(Repo->value(QStringLiteral("SELECT Name FROM dbModel WHERE ModelID = ?"), {Ids.Detail}).toString(), QStringLiteral("Order Entry"));
    EXPECT_EQ(Repo->count(QStringLiteral("dbObjectOcc"), QStringLiteral("ObjectID = ? AND ModelID = ?"), {Ids.Role, Ids.Main}), 1);
}

}  // namespace

// A selection whose blocks disagree (an occurrence chosen without its object) would be refused
// by the restore: it is no backup, nothing is left in the folder, and the reason names the rows.
TEST_F(BackupFile, AnOccurrenceWithoutItsObjectInTheFileIsNoBackup)
{
    struct Case
    {
        const char* Name;
        QStringList ObjectOccs, Objects;
        QStringList Orphans;  // occurrence ids the reason must name, with their objects
        QStringList OrphanObjects;
    };
    const std::vector<Case> cases = {
        {"one occurrence's object missing", {Ids.TaskOcc, Ids.RoleOcc}, {Ids.Role}, {Ids.TaskOcc}, {Ids.Task}},
        {"no object at all", {Ids.TaskOcc, Ids.EventOcc}, {}, {Ids.TaskOcc, Ids.EventOcc}, {Ids.Task, Ids.Event}},
        {"every object there", {Ids.TaskOcc, Ids.RoleOcc}, {Ids.Task, Ids.Role}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString name = QDir(Folder).filePath(QStringLiteral("part.vbk"));
        // Removed before each run, so that a file found afterwards can only come from this case.
        QFile::remove(name);
        kClassFile file;
        const bool written = file.cBackupSelection(Repo->Query.get(), nullptr, {}, {}, c.ObjectOccs, c.Objects,
                                                   {Ids.Main}, {Ids.Group}, Ids.Project, name);
        // An empty list of orphans marks the case that must succeed. It shows that the refusals
        // are due to the missing objects and not to the other arguments.
        if (c.Orphans.isEmpty()) {
            EXPECT_TRUE(written) << file.LastProblem.toStdString();
            EXPECT_TRUE(file.LastProblem.isEmpty());
            continue;
        }
        EXPECT_FALSE(written);
        EXPECT_FALSE(QFile::exists(name));
        EXPECT_FALSE(QFile::exists(QDir(Folder).filePath(QStringLiteral("part.tmp"))));
        EXPECT_TRUE(file.LastProblem.contains(QStringLiteral("no tienen su objeto"))) << file.LastProblem.toStdString();
        for (const QString& id : c.Orphans + c.OrphanObjects)
            EXPECT_TRUE(file.LastProblem.contains(id)) << id.toStdString() << " in " << file.LastProblem.toStdString();
        // Rows whose object is in the file are not named.
        for (const QString& id : c.ObjectOccs) {
            // In the first case the role's occurrence has its object in the file, so the reason
            // must name only the task's.
            if (!c.Orphans.contains(id)) {
                EXPECT_FALSE(file.LastProblem.contains(id)) << id.toStdString();
            }
        }
    }
}

// Another project's task placed on the project's main model (as a paste after the project's
// integrity check would leave it): it is not in the file, and the writer counts it. A relationship
// of the project drawn to it is in the file, named as joining what the file lacks, and the
// restore leaves its occurrence out. Drawn with the other project's relationship, the link is
// left out with the task and counted too.
TEST_F(BackupFile, OccurrencesOfAnotherProjectsDefinitionsAreCountedAndALinkToOneIsLeftOutByTheRestore)
{
    struct Case
    {
        const char* Name;
        const char* Link;  // "" none, "own" a relationship of the project's group, "other" one of the other project
        // How many occurrences the writer must leave out and count: the task's own, plus the
        // link's when the relationship belongs to the other project.
        int Outside;
        bool LinkInFile;
    };
    const Case cases[] = {
        {"the task alone", "", 1, false},
        {"linked by the project's relationship", "own", 1, true},
        {"linked by the other project's relationship", "other", 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Builds a new repository, folder and export for each case, so that rows inserted by one
        // case are not counted in the next.
        SetUp();
        AdoQuery* query = Repo->Query.get();
        const QString other = QStringLiteral("D") + kfgNewGUID();
        const QString otherGroup = QStringLiteral("G") + kfgNewGUID();
        const QString lent = QStringLiteral("O") + kfgNewGUID();
        const QString lentOcc = QStringLiteral("S") + kfgNewGUID();
        ASSERT_TRUE(kfgInsertDatabase(query, other, QStringLiteral("Beta"), QString(), QStringLiteral("u"), QStringLiteral("m")));
        ASSERT_TRUE(kfgInsertGroup(query, otherGroup, QStringLiteral("Compras"), other, QString(), QStringLiteral("u"), QStringLiteral("m")));
        ASSERT_TRUE(kfgInsertObject(query, lent, otherGroup, QStringLiteral("Prestada"), 1, QString(), QString(), QStringLiteral("u"),
                                    QStringLiteral("m"), 0));
        // The occurrence lies on this project's model while its object belongs to a group of Beta;
        // this mixture is what the test is about.
        ASSERT_TRUE(kfgInsertObjOcc(query, lentOcc, 1, lent, Ids.Main, 400, 20, 100, 60, 0, 0, 0, 0, QStringLiteral("u"),
                                    QStringLiteral("m"), 3, 0));
        const QString link = QStringLiteral("C") + kfgNewGUID();
        const QString linkOcc = QStringLiteral("X") + kfgNewGUID();
        // For the empty text the first character is the terminating zero, so the first case draws
        // no link.
        if (*c.Link) {
            // The group decides whose relationship it is: the project's own group, or that of the
            // other project. Both ends are the same in either case.
            ASSERT_TRUE(kfgInsertConnector(query, link, QLatin1String(c.Link) == QStringLiteral("own") ? Ids.Group : otherGroup,
                                           QString(), 1, Ids.Task, lent, QStringLiteral("u"), QStringLiteral("m")));
            ASSERT_TRUE(kfgInsertCxnOcc(query, linkOcc, link, Ids.Main, Ids.TaskOcc, lentOcc, 0, 0, 0));
        }
        // SetUp() has already exported the project without the rows added here, so that file goes
        // first and the bytes read below must come from the new export.
        ASSERT_TRUE(QFile::remove(FileName));
        kClassFile file;
        ASSERT_TRUE(file.cExport_ProjectData(query, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                             nullptr, Ids.Project, FileName))
            << file.LastProblem.toStdString();
        // The project's own link to the task is not counted here, because it is written to the
        // file; it appears among the dangling rows instead.
        EXPECT_EQ(file.OutsideOccurrences, c.Outside);
        // The relationship (its end the task) and its occurrence (its end the task's occurrence).
        ASSERT_EQ(file.DanglingConnectorRows.size(), c.LinkInFile ? 2 : 0);
        if (c.LinkInFile) {
            // The definition comes first and its occurrence second, each with the id of the end
            // that the file lacks.
            EXPECT_EQ(file.DanglingConnectorRows[0], QStringLiteral("relación %1 (objeto %2)").arg(link, lent));
            EXPECT_EQ(file.DanglingConnectorRows[1], QStringLiteral("ocurrencia de relación %1 (ocurrencia de objeto %2)").arg(linkOcc, lentOcc));
        }
        const QByteArray bytes = readBytes(FileName);
        // Searches only where a row begins. With the project's own link the same id does occur in
        // the file, as an end in the link's row.
        EXPECT_FALSE(bytes.contains("\r\n'" + lentOcc.toUtf8() + "'")) << "the task's occurrence";
        EXPECT_EQ(bytes.contains(linkOcc.toUtf8()), c.LinkInFile);
        // The file restores, without them.
        kClassFileImport import;
        import.cSetQueries(Repo->Query.get(), Repo->QueryAux.get(), &Repo->Methodology);
        ASSERT_TRUE(import.cFile_Open(FileName));
        ASSERT_TRUE(import.cImport_ProjectData(1, QStringLiteral("0"))) << import.LastErrorText.toStdString();
        // Leaving these rows out is no failure: the import has returned true, and the counters are
        // how a caller learns of them.
        EXPECT_EQ(import.LeftOutConnectors, c.LinkInFile ? 1 : 0);
        EXPECT_EQ(import.LeftOutConnectorOccs, c.LinkInFile ? 1 : 0);
        EXPECT_EQ(import.RestoredRows[5], 2) << "the sample's own two";
        EXPECT_EQ(import.RestoredRows[6], 2) << "the sample's own two";
    }
}
