// The SQL assistant's stack: pushes, deletes, browsing, and the stack file read back byte by byte.

#include "analysisreport/kClassBIStack.h"
#include "platform/AdoQuery.h"
#include "support/QtPrintTo.h"
#include "support/RecordedMessages.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QLabel>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

// The stack works on raw pointers to the editor and the label. It is declared after them, so it is
// destroyed first and its pointers stay valid for its whole life. Being widgets, both need a
// running QApplication.
struct StackScope
{
    vimotest::RecordedMessages messages;
    QTextEdit editor;
    QLabel counter;
    kClassBIStack stack;
    StackScope() { kfgRegisterSystemWindows(&messages, nullptr); stack.Editor = &editor; stack.Counter = &counter; }
    ~StackScope() { kfgRegisterSystemWindows(nullptr, nullptr); }
    // Joins the editor text and the counter, so one comparison catches a statement shown with the
    // wrong position.
    QString shown() const { return editor.toPlainText() + QStringLiteral(" | ") + counter.text(); }
};

// A file that can't be opened gives a marker text, which keeps it distinct from an empty file.
QByteArray fileBytes(const QString& pFile)
{
    QFile file(pFile);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

}  // namespace

TEST(BIStack, PushFindsEqualStatementsAndDropsTheOldestPastNineteen)
{
    StackScope s;
    // Clearing leaves a default statement in the editor, which isn't counted as an entry: the
    // counter reads 0 / 0.
    s.stack.cClear();
    EXPECT_EQ(s.shown(), QStringLiteral("SELECT COUNT(*) AS QuantModel FROM dbModel | 0 / 0"));
    s.stack.cPush(QStringLiteral("  SELECT 1 FROM t  "));
    s.stack.cPush(QStringLiteral("SELECT 2 FROM t"));
    // Equality ignores case and outer blanks, so this push adds nothing and moves to entry 1. The
    // entry keeps the spelling of its first push, blanks included.
    s.stack.cPush(QStringLiteral("select 1 from t"));
    EXPECT_EQ(s.stack.Count, 2);
    EXPECT_EQ(s.shown(), QStringLiteral("  SELECT 1 FROM t   | 1 / 2"));
    // Pushes 3 to 19 fill the stack to its limit of nineteen without dropping anything.
    for (int i = 3; i <= 19; ++i)
        s.stack.cPush(QStringLiteral("SELECT %1 FROM t").arg(i));
    EXPECT_EQ(s.stack.Count, 19);
    // The twentieth push drops "SELECT 1", moves the others down one slot and takes position 19.
    // Slot 19, counted from 0, must be left empty.
    s.stack.cPush(QStringLiteral("SELECT 20 FROM t"));
    EXPECT_EQ(s.stack.Count, 19);
    EXPECT_EQ(s.shown(), QStringLiteral("SELECT 20 FROM t | 19 / 19"));
    EXPECT_EQ(s.stack.Stack[0], QStringLiteral("SELECT 2 FROM t"));
    EXPECT_TRUE(s.stack.Stack[19].isEmpty());
}

TEST(BIStack, DeleteAndBrowseWrapAround)
{
    StackScope s;
    for (const char* text : {"SELECT a FROM t", "SELECT b FROM t", "SELECT c FROM t"})
        s.stack.cPush(QString::fromUtf8(text));
    // The last push is the current entry, so next wraps from 3 to 1 and prior wraps back from 1 to
    // 3.
    s.stack.cNext();
    EXPECT_EQ(s.shown(), QStringLiteral("SELECT a FROM t | 1 / 3"));
    s.stack.cPrior();
    EXPECT_EQ(s.shown(), QStringLiteral("SELECT c FROM t | 3 / 3"));
    // Deleting the last entry moves to the one before it. Deleting the first of two, as happens
    // below, keeps position 1, where the following entry has moved in.
    s.stack.cDelete();
    EXPECT_EQ(s.shown(), QStringLiteral("SELECT b FROM t | 2 / 2"));
    s.stack.cPrior();
    s.stack.cDelete();
    EXPECT_EQ(s.shown(), QStringLiteral("SELECT b FROM t | 1 / 1"));
    // When the last entry goes, the editor falls back to LastSQL instead of going blank.
    s.stack.LastSQL = QStringLiteral("SELECT last FROM t");
    s.stack.cDelete();
    EXPECT_EQ(s.shown(), QStringLiteral("SELECT last FROM t | 0 / 0"));
    // Browsing and deleting on an empty stack must leave Count and Current at 0, with no wrap to
    // an entry that doesn't exist.
    s.stack.cPrior();
    s.stack.cNext();
    s.stack.cDelete();
    EXPECT_EQ(s.stack.Count, 0);
    EXPECT_EQ(s.stack.Current, 0);
}

TEST(BIStack, ExportWritesTheStatementsAndOneEmptyLineInUtf8)
{
    StackScope s;
    const QString folder = vimotest::newTempDir();
    const QString file = folder + QStringLiteral("/pila.sql");
    // The empty stack is refused before the file is created, so no empty file is left behind.
    EXPECT_FALSE(s.stack.cExport(file));
    EXPECT_EQ(s.messages.texts, QStringList{QStringLiteral(" EXCEPCIÓN DEL SQL MINER \r\n \r\n No hay datos SQL para exportar ")});
    EXPECT_FALSE(QFile::exists(file));
    for (const char* text : {"SELECT a FROM t", "SELECT 'ñ' FROM t", "SELECT c FROM t"})
        s.stack.cPush(QString::fromUtf8(text));
    // Blanks around the path are trimmed before the file is opened.
    ASSERT_TRUE(s.stack.cExport(QStringLiteral("  ") + file + QStringLiteral(" ")));
    // The file starts with the UTF-8 mark, ends each line with CRLF and closes with one empty
    // line. When editing these literals, note that a hex escape swallows following hex digits: a
    // letter from A to F right after \xBF would become part of it.
    EXPECT_EQ(fileBytes(file), QByteArray("\xEF\xBB\xBFSELECT a FROM t\r\nSELECT '\xC3\xB1' FROM t\r\nSELECT c FROM t\r\n\r\n"));

    s.messages.texts.clear();
    // A blank path and a path that can't be opened give different messages, and only the second
    // names the file.
    EXPECT_FALSE(s.stack.cExport(QStringLiteral("  ")));
    EXPECT_FALSE(s.stack.cExport(folder + QStringLiteral("/missing/pila.sql")));
    ASSERT_EQ(s.messages.texts.size(), 2);
    EXPECT_EQ(s.messages.texts[0],
              QStringLiteral(" EXCEPCIÓN DEL SQL MINER \r\n \r\n Sistema no puede \r\n \r\n encontrar archivo para exportar SQL "));
    EXPECT_EQ(s.messages.texts[1], QStringLiteral(" EXCEPCIÓN DEL REPORTE \r\n \r\n Error al abrir el archivo \r\n \r\n ")
                                       + folder + QStringLiteral("/missing/pila.sql"));
}

TEST(BIStack, ImportReadsTheFileRules)
{
    const QString folder = vimotest::newTempDir();
    // Twenty-five statements exceed what an import takes: it stops at twenty, one more than
    // pushing allows.
    QByteArray many("\xEF\xBB\xBF");
    for (int i = 1; i <= 25; ++i)
        many += "SELECT " + QByteArray::number(i) + " FROM t\r\n";
    // The mark FF FE announces little-endian UTF-16. The code units are copied as they lie in
    // memory, so these bytes match the mark on a little-endian machine.
    QByteArray utf16("\xFF\xFE");
    for (const QString& line : {QStringLiteral("SELECT 'ção' FROM t\r\n"), QStringLiteral("   \r\n"), QStringLiteral("SELECT 2 FROM t\r\n")})
        utf16 += QByteArray(reinterpret_cast<const char*>(line.utf16()), line.size() * 2);
    // The second row mixes three rules: bare line feeds end a line, blank lines are skipped, and
    // reading stops at the end marker, so "SELECT c" isn't taken. In the ANSI row the byte F1
    // followed by "o" isn't valid UTF-8, so it is read as ñ. Outer blanks of a statement are kept.
    const struct { const char* name; QByteArray bytes; int count; const char* first; const char* shown; } cases[] = {
        {"many.sql", many, 20, "SELECT 1 FROM t", "SELECT 1 FROM t | 1 / 20"},
        {"end.sql", QByteArray("SELECT a FROM t\n\n  \nSELECT b FROM t\n<<END_OF_FILE>>\nSELECT c FROM t\n"), 2,
         "SELECT a FROM t", "SELECT a FROM t | 1 / 2"},
        {"ansi.sql", QByteArray("SELECT 'a\xF1o' FROM t\r\n"), 1, "SELECT 'año' FROM t", "SELECT 'año' FROM t | 1 / 1"},
        {"utf16.sql", utf16, 2, "SELECT 'ção' FROM t", "SELECT 'ção' FROM t | 1 / 2"},
        {"untrimmed.sql", QByteArray("  SELECT x FROM t  \r\n"), 1, "  SELECT x FROM t  ", "  SELECT x FROM t   | 1 / 1"},
    };
    for (const auto& c : cases) {
        StackScope s;
        // An entry from before the import shows that a successful import replaces the stack rather
        // than adding to it, and then moves to entry 1.
        s.stack.cPush(QStringLiteral("SELECT old FROM t"));
        const QString file = folder + u'/' + QString::fromUtf8(c.name);
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(c.bytes);
        // Closing flushes the buffered bytes, without which the import could read an incomplete
        // file.
        out.close();
        ASSERT_TRUE(s.stack.cImport(file)) << c.name;
        EXPECT_EQ(s.stack.Count, c.count) << c.name;
        EXPECT_EQ(s.stack.Stack[0], QString::fromUtf8(c.first)) << c.name;
        EXPECT_EQ(s.shown(), QString::fromUtf8(c.shown)) << c.name;
    }

    // A failed import must leave the existing entries, the editor and the counter alone.
    StackScope s;
    s.stack.cPush(QStringLiteral("SELECT kept FROM t"));
    EXPECT_FALSE(s.stack.cImport(QStringLiteral(" ")));
    EXPECT_FALSE(s.stack.cImport(folder + QStringLiteral("/none.sql")));
    EXPECT_EQ(s.messages.texts,
              (QStringList{QStringLiteral(" EXCEPCIÓN DEL SQL MINER \r\n \r\n Sistema no puede \r\n \r\n encontrar archivo para importar SQL "),
                           QStringLiteral(" EXCEPCIÓN DEL REPORTE \r\n \r\n Error al abrir el archivo \r\n \r\n ") + folder
                               + QStringLiteral("/none.sql")}));
    EXPECT_EQ(s.shown(), QStringLiteral("SELECT kept FROM t | 1 / 1"));
}

// A file without a mark is read as UTF-8 when the whole of it is, though its first 4 KB hold no
// accented letter; an ANSI file stays ANSI.
TEST(BIStack, ImportReadsUtf8WhoseFirstAccentComesLate)
{
    const QString folder = vimotest::newTempDir();
    // Five thousand plain letters push the first accent of the second line beyond the first 4 KB.
    const QByteArray plain = "SELECT '" + QByteArray(5000, 'a') + "' AS A FROM t\r\n";
    // The same word is written with ó as the two bytes C3 B3 and as the single byte F3. Both files
    // must give the same text, so a decision based on the opening bytes alone would get one of
    // them wrong.
    const struct { const char* name; QByteArray second; } cases[] = {
        {"late-utf8.sql", QByteArray("SELECT 'Descripci\xC3\xB3n' AS D FROM t\r\n")},
        {"late-ansi.sql", QByteArray("SELECT 'Descripci\xF3n' AS D FROM t\r\n")},
    };
    for (const auto& c : cases) {
        StackScope s;
        const QString file = folder + u'/' + QString::fromUtf8(c.name);
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(plain + c.second);
        out.close();
        ASSERT_TRUE(s.stack.cImport(file)) << c.name;
        ASSERT_EQ(s.stack.Count, 2) << c.name;
        EXPECT_EQ(s.stack.Stack[1], QStringLiteral("SELECT 'Descripción' AS D FROM t")) << c.name;
        // The text around the letters has 21 characters, 8 before and 13 after, and the line end
        // isn't stored.
        EXPECT_EQ(s.stack.Stack[0].size(), 5000 + 21) << c.name;
        EXPECT_TRUE(s.messages.texts.isEmpty()) << c.name;
    }
}

TEST(BIStack, SetControlsNamesTheFirstMissingOne)
{
    StackScope s;
    // The controls are checked in argument order and the first missing one ends the call. Here the
    // query and the editor are both null, yet a single message names the query; the next call
    // passes a query and gets the editor named.
    EXPECT_FALSE(s.stack.cSetControls(nullptr, nullptr, &s.counter));
    AdoQuery query;
    EXPECT_FALSE(s.stack.cSetControls(&query, nullptr, nullptr));
    EXPECT_EQ(s.messages.texts,
              (QStringList{QStringLiteral(" EXCEPCIÓN DEL REPORTE \r\n \r\n Objeto interno TADOQuery \r\n \r\n no especificado "),
                           QStringLiteral(" EXCEPCIÓN DEL REPORTE \r\n \r\n Objeto interno TEdit \r\n \r\n no especificado ")}));
}
