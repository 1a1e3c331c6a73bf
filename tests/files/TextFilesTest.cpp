/*
 * Checks how text files are recognised, read and written, and how text is turned into Windows-1252
 * bytes and back. Most tests write hand-made bytes to a temporary file, open it with kClassFile or
 * kClassFileReader, and compare the encoding found and the lines read. The two classes number
 * encodings differently: kClassFile uses 0 for ANSI, 1 for UTF-8 and 2 for UTF-16, while
 * kClassFileReader has codes from 1 to 5 that also tell the mark and the byte order.
 */
#include "files/kClassFile.h"
#include "files/kfgAnsiText.h"
#include "files/kClassFileReader.h"
#include "files/kClassFileUtils.h"
#include "support/TestEnv.h"
#include "util/kMessageWindows.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

QString tempFile(const QByteArray& pBytes, const char* pName = "text.txt")
{
    const QString name = QDir(vimotest::newTempDir()).filePath(QString::fromLatin1(pName));
    QFile file(name);
    file.open(QIODevice::WriteOnly);
    // The file is closed and flushed when the QFile goes out of scope, so a caller that opens the
    // returned name finds all the bytes.
    file.write(pBytes);
    return name;
}

// Builds the bytes by hand, so the result does not depend on the machine's byte order. It adds no
// mark; U+00E7 gives E7 00 in little endian and 00 E7 in big endian.
QByteArray utf16(const QString& pText, bool pBigEndian)
{
    QByteArray bytes;
    for (const QChar c : pText) {
        const char high = char(c.unicode() >> 8);
        const char low = char(c.unicode() & 0xFF);
        bytes.append(pBigEndian ? high : low);
        bytes.append(pBigEndian ? low : high);
    }
    return bytes;
}

TEST(TextFile, DetectsEncodings)
{
    // The length 2 must be given, because a QByteArray made from a plain C string would end before
    // the zero. Of the 100 odd offsets 60 hold a zero, which is just enough for UTF-16 without a
    // mark.
    QByteArray mostlyZeros;  // 60 % zero bytes at odd offsets
    for (int i = 0; i < 100; ++i)
        mostlyZeros.append(i < 60 ? QByteArray("a\0", 2) : QByteArray("ab"));
    QByteArray fewerZeros;
    for (int i = 0; i < 100; ++i)
        fewerZeros.append(i < 59 ? QByteArray("a\0", 2) : QByteArray("ab"));
    // C3 is byte 4,096 and its second half A7 comes after it, so the first 4 KB end inside a
    // letter. On opening this counts as ANSI.
    QByteArray cutAtSample(4095, 'a');
    cutAtSample.append("\xC3\xA7 more");
    const struct
    {
        const char* what;
        QByteArray bytes;
        int encoding;
        // The number of bytes the mark takes at the start of the file, or 0 where the encoding was
        // found without one.
        int bom;
    } cases[] = {
        {"empty", QByteArray(), 0, 0},
        {"utf-16le mark", QByteArray("\xFF\xFE" "a\0", 4), 2, 2},
        {"utf-16be mark", QByteArray("\xFE\xFF\0a", 4), 2, 2},
        {"utf-8 mark", QByteArray("\xEF\xBB\xBFx"), 1, 3},
        {"ascii", QByteArray("plain text\r\n"), 0, 0},
        {"utf-8 letters", QByteArray("a\xC3\xA7\xC3\xA3o\r\n"), 1, 0},
        {"overlong", QByteArray("a\xC0\x80 b"), 0, 0},
        {"cut by the sample", cutAtSample, 0, 0},
        {"60 % zeros", mostlyZeros, 2, 0},
        {"59 % zeros", fewerZeros, 0, 0},
    };
    for (const auto& c : cases) {
        kClassFile file;
        ASSERT_TRUE(file.cOpenRead(tempFile(c.bytes))) << c.what;
        EXPECT_EQ(file.Encoding, c.encoding) << c.what;
        EXPECT_EQ(file.BomLength, c.bom) << c.what;
    }
}

// The first 4 KB decide ANSI or UTF-8; the whole file, read in pieces, turns a guessed ANSI into
// UTF-8 when all of it is valid UTF-8 with letters above 127. The read goes on where it stood.
TEST(TextFile, ConfirmsUtf8FromTheWholeFile)
{
    // At 5,012 bytes the head is longer than the first 4 KB, so whatever a case appends to it is
    // not seen when the file is opened.
    const QByteArray head = "first line\r\n" + QByteArray(5000, 'a');
    // A two-byte letter across the end of the first piece read (1 MiB).
    QByteArray across = head;
    // Fills up to 1,048,575 bytes. C3 then is the last byte of the first MiB and B3 the first of
    // the next piece, so the check has to carry a half-read letter over.
    across.append(QByteArray((1 << 20) - 1 - across.size(), 'b'));
    across.append("\xC3\xB3 end");
    QByteArray cutAtSample(4095, 'a');
    cutAtSample.append("\xC3\xA7 more");
    const QString first = QStringLiteral("first line\r\n");
    // A letter cut off by the end of the file and an encoded surrogate (ED A0 80) are not valid
    // UTF-8, so both stay ANSI even though a valid letter comes before them. A mark settles the
    // encoding whatever follows it.
    const struct { const char* what; QByteArray bytes; int encoding; QString line; } cases[] = {
        {"late utf-8", head + "\xC3\xB3n\r\n", 1, first},
        {"late ansi", head + "\xF3n\r\n", 0, first},
        {"utf-8 across a piece", across, 1, first},
        {"cut by the sample", cutAtSample, 1, QString(4095, u'a') + QStringLiteral("ç more")},
        {"ascii only", head, 0, first},
        {"utf-8 cut by the end", head + "\xC3\xB3\xC3", 0, first},
        {"late surrogate", head + "\xC3\xB3\xED\xA0\x80", 0, first},
        {"marked utf-8", "\xEF\xBB\xBF" + head + "\xF3", 1, first},
        {"marked utf-16", QByteArray("\xFF\xFE" "a\0", 4), 2, QStringLiteral("a")},
    };
    for (const auto& c : cases) {
        kClassFile file;
        ASSERT_TRUE(file.cOpenRead(tempFile(c.bytes))) << c.what;
        EXPECT_EQ(file.cConfirmUtf8(), c.encoding == 1) << c.what;
        EXPECT_EQ(file.Encoding, c.encoding) << c.what;
        QString line;
        // Getting the first line here shows that the check, which reads the whole file, put the
        // position back. In the case cut by the sample the letter must also be decoded by the
        // encoding just confirmed.
        ASSERT_TRUE(file.cReadLine(line)) << c.what;
        EXPECT_EQ(line, c.line) << c.what;
    }
    kClassFile none;
    EXPECT_FALSE(none.cConfirmUtf8());
}

TEST(TextFile, ReadsLinesInEveryEncodingAndRewinds)
{
    // The three lines end in CR LF, in LF alone and in nothing, and the second has a character
    // that takes two UTF-16 units. cReadLine hands the line ending over with the text.
    const QString text = QStringLiteral("first \u00E7\u00E3o\r\nsecond \U0001F600\nlast");
    const struct
    {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"utf-8", QByteArray("\xEF\xBB\xBF") + text.toUtf8()},
        {"utf-16le", QByteArray("\xFF\xFE") + utf16(text, false)},
        {"utf-16be", QByteArray("\xFE\xFF") + utf16(text, true)},
    };
    for (const auto& c : cases) {
        kClassFile file;
        ASSERT_TRUE(file.cOpenRead(tempFile(c.bytes))) << c.what;
        QStringList lines;
        QString line;
        while (file.cReadLine(line))
            lines << line;
        EXPECT_EQ(lines, (QStringList{"first \u00E7\u00E3o\r\n", "second \U0001F600\n", "last"})) << c.what;
        // Called after the end was reached. The position has to go back to just after the mark, or
        // the mark would turn up in the first line.
        ASSERT_TRUE(file.cRewind());
        ASSERT_TRUE(file.cReadLine(line));
        EXPECT_EQ(line, QStringLiteral("first \u00E7\u00E3o\r\n")) << c.what;
    }
}

TEST(TextFile, LineEndingAtABlockBoundaryDoesNotMergeLines)
{
    // The different lengths move the line feed and the start of the second line along the file.
    // Wherever they fall, the first read must stop at the line feed and the second must begin
    // right after it.
    for (int length : {47, 48, 49, 50, 98, 120}) {
        const QByteArray first(length, 'x');
        kClassFile file;
        ASSERT_TRUE(file.cOpenRead(tempFile(first + "\nsecond\r\n")));
        QString line;
        ASSERT_TRUE(file.cReadLine(line));
        EXPECT_EQ(line, QString::fromLatin1(first + "\n")) << length;
        ASSERT_TRUE(file.cReadLine(line));
        EXPECT_EQ(line, QStringLiteral("second\r\n"));
        EXPECT_FALSE(file.cReadLine(line));
    }
}

TEST(TextFile, WritesMarksAndLines)
{
    const QString name = QDir(vimotest::newTempDir()).filePath(QStringLiteral("out.txt"));
    const struct
    {
        int encoding;
        // The euro sign is the byte 80 in Windows-1252, E2 82 AC in UTF-8 and AC 20 in UTF-16. The
        // empty cWrite adds no bytes, and the empty cWriteLine adds just a line ending.
        QByteArray expected;
    } cases[] = {
        {0, QByteArray("\x80 caf\xE9\r\n\r\n")},
        {1, QByteArray("\xEF\xBB\xBF\xE2\x82\xAC caf\xC3\xA9\r\n\r\n")},
        {2, QByteArray("\xFF\xFE") + utf16(QStringLiteral("\u20AC caf\u00E9\r\n\r\n"), false)},
    };
    for (const auto& c : cases) {
        kClassFile file;
        ASSERT_TRUE(file.cOpenWrite(name, c.encoding));
        EXPECT_TRUE(file.cWrite(QString()));
        EXPECT_TRUE(file.cWriteLine(QStringLiteral("\u20AC caf\u00E9")));
        EXPECT_TRUE(file.cWriteLine(QString()));
        // Closing comes before the file is read back, so that nothing written is still waiting in
        // a buffer. All cases use the same name, so opening must also drop what the case before
        // wrote.
        file.cClose();
        QFile check(name);
        ASSERT_TRUE(check.open(QIODevice::ReadOnly));
        EXPECT_EQ(check.readAll(), c.expected) << c.encoding;
    }
}

// Windows-1252 for every UTF-16 unit: ASCII and A0-FF as themselves, the 27 characters of the
// bytes 80-9F to those bytes, everything else (C1 controls, the five unassigned bytes' code points,
// other scripts, each half of a surrogate pair) to "?"; what it encodes decodes back.
TEST(AnsiText, EncodesEveryUnitAsWindows1252)
{
    // Characters and bytes stand in the same order, as the two comparisons below need. The bytes
    // 81, 8D, 8F, 90 and 9D are missing because Windows-1252 assigns them no character.
    const QString high = QStringLiteral("\u20AC\u201A\u0192\u201E\u2026\u2020\u2021\u02C6\u2030\u0160\u2039\u0152"
                                        "\u017D\u2018\u2019\u201C\u201D\u2022\u2013\u2014\u02DC\u2122\u0161\u203A"
                                        "\u0153\u017E\u0178");
    const QByteArray highBytes("\x80\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8E\x91\x92\x93\x94\x95\x96\x97"
                               "\x98\x99\x9A\x9B\x9C\x9E\x9F");
    EXPECT_EQ(kfgAnsiEncode(high), highBytes);
    EXPECT_EQ(kfgAnsiDecode(highBytes), high);
    QString all;
    for (int u = 0; u <= 0xFFFF; ++u)
        all += QChar(char16_t(u));
    const QByteArray bytes = kfgAnsiEncode(all);
    // One byte per unit is what allows the loop to read the byte at position u as the encoding of
    // unit u.
    ASSERT_EQ(bytes.size(), all.size());
    int questionMarks = 0;
    for (int u = 0; u <= 0xFFFF; ++u) {
        const char b = bytes.at(u);
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            // A plain char may be signed, in which case E9 would compare as a negative number
            // without the cast.
            EXPECT_EQ(static_cast<unsigned char>(b), u) << u;
        } else if (high.contains(QChar(char16_t(u)))) {
            EXPECT_EQ(kfgAnsiDecode(QByteArray(1, b)), QString(QChar(char16_t(u)))) << u;
        } else {
            EXPECT_EQ(b, '?') << u;
            ++questionMarks;
        }
    }
    // 65,536 units less 128 for ASCII, 96 for A0 to FF and the 27 above leave 65,285. The question
    // mark itself is ASCII and takes the first branch, so it is not counted.
    EXPECT_EQ(questionMarks, 0x10000 - 0x80 - 0x60 - 27);
    EXPECT_EQ(kfgAnsiEncode(QString()), QByteArray());
    EXPECT_EQ(kfgAnsiEncode(QStringLiteral("caf\u00E9 \U0001F600")), QByteArray("caf\xE9 ??"));
}

TEST(TextFile, MissingFileAndReadOnlyFile)
{
    kClassFile file;
    EXPECT_FALSE(file.cOpenRead(QStringLiteral("/nonexistent/file.txt")));
    // A failed opening must leave the object closed; the same object then opens the next file.
    EXPECT_FALSE(file.IsOpen);
    const QString name = tempFile("read only\r\n");
    QFile::setPermissions(name, QFileDevice::ReadOwner);
    // Reading needs no write access.
    EXPECT_TRUE(file.cOpenRead(name));
}

TEST(TextFile, UndecodableBytesGiveOneWarning)
{
    QStringList messages;
    // The handler refers to the local list, so it is taken off again below before that list goes
    // out of scope.
    kfgSetPlainMessageHandler([&](const QString& pText) { messages << pText; });
    kClassFile file;
    ASSERT_TRUE(file.cOpenRead(tempFile("\xEF\xBB\xBFok\r\nbad \xFF one\r\nbad \xFE two\r\n")));
    QString line;
    int lines = 0;
    while (file.cReadLine(line))
        ++lines;
    kfgSetPlainMessageHandler({});
    // Lines with undecodable bytes are still handed over, and the one message gives their number.
    // FF and FE do not occur in valid UTF-8.
    EXPECT_EQ(lines, 3);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("2 line(s)"))) << messages[0].toStdString();
}

TEST(FileReader, EncodingsAndLines)
{
    const QString text = QStringLiteral("abc\r\n\u00E7\u00E3o\nlast");
    const struct
    {
        const char* what;
        QByteArray bytes;
        // 1 is ANSI, 2 is UTF-8 without a mark, 3 is UTF-8 with one, 4 is UTF-16 little endian and
        // 5 is UTF-16 big endian.
        int code;
    } cases[] = {
        {"utf-8 no mark", text.toUtf8(), 2},
        {"utf-8 mark", QByteArray("\xEF\xBB\xBF") + text.toUtf8(), 3},
        {"utf-16le", QByteArray("\xFF\xFE") + utf16(text, false), 4},
        {"utf-16be", QByteArray("\xFE\xFF") + utf16(text, true), 5},
        {"ansi", QByteArray("abc\r\n\xE7\xE3o\nlast"), 1},
    };
    for (const auto& c : cases) {
        kClassFileReader reader;
        ASSERT_TRUE(reader.cOpen(tempFile(c.bytes))) << c.what;
        EXPECT_EQ(reader.EncodingCode, c.code) << c.what;
        QStringList lines;
        QString line;
        // With true the line ending is taken off, with false it stays, as the read after the
        // rewind shows.
        while (reader.cReadLine(line, true))
            lines << line;
        EXPECT_EQ(lines, (QStringList{"abc", "\u00E7\u00E3o", "last"})) << c.what;
        reader.cRewind();
        ASSERT_TRUE(reader.cReadLine(line, false));
        EXPECT_EQ(line, QStringLiteral("abc\r\n")) << c.what;

        // The old entry must be gone afterwards: the list is filled anew and not added to.
        QStringList list{"stale"};
        QString error;
        ASSERT_TRUE(kClassFileUtils::FFileRead_List(tempFile(c.bytes), &list, error)) << c.what;
        EXPECT_EQ(list, (QStringList{"abc", "\u00E7\u00E3o", "last"})) << c.what;
        EXPECT_TRUE(error.isEmpty());

        QString all;
        // Takes a file name of its own although the reader still has another file open. The text
        // comes back with its line endings and without the mark.
        ASSERT_TRUE(reader.cReadAllText(tempFile(c.bytes), all));
        EXPECT_EQ(all, text) << c.what;
    }
}

TEST(FileReader, EmptyMissingAndClosed)
{
    kClassFileReader reader;
    QString line;
    EXPECT_FALSE(reader.cReadLine(line, true));
    EXPECT_EQ(reader.LastError, QStringLiteral("File is not open"));
    ASSERT_TRUE(reader.cOpen(tempFile(QByteArray())));
    // An empty file opens as UTF-8 without a mark, whereas kClassFile calls it ANSI. There is then
    // no line to read, not even an empty one.
    EXPECT_EQ(reader.EncodingCode, 2);
    EXPECT_FALSE(reader.cReadLine(line, true));
    EXPECT_FALSE(reader.cOpen(QStringLiteral("/nonexistent/x.txt")));
    EXPECT_EQ(reader.LastError, QStringLiteral("File not found: /nonexistent/x.txt"));

    QByteArray plainThenF8(5000, 'a');
    // F8 does not occur in valid UTF-8. At offset 4,500 it goes unnoticed and the plain letters
    // before it count as UTF-8; at offset 100 it makes the file ANSI.
    plainThenF8[4500] = '\xF8';
    ASSERT_TRUE(reader.cOpen(tempFile(plainThenF8)));
    EXPECT_EQ(reader.EncodingCode, 2);  // only the first 4,096 bytes decide
    plainThenF8[100] = '\xF8';
    ASSERT_TRUE(reader.cOpen(tempFile(plainThenF8)));
    EXPECT_EQ(reader.EncodingCode, 1);

    QStringList list{"stale"};
    QString error;
    EXPECT_FALSE(kClassFileUtils::FFileRead_List(QStringLiteral("/nonexistent/x.txt"), &list, error));
    // A failed read empties the list too, so a caller cannot take old lines for the file's
    // content.
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(error, QStringLiteral("File not found: /nonexistent/x.txt"));
    // An empty file is a success with no lines, unlike a missing one, so the return value tells
    // the two apart where the list does not.
    EXPECT_TRUE(kClassFileUtils::FFileRead_List(tempFile(QByteArray()), &list, error));
    EXPECT_TRUE(list.isEmpty());
}

}  // namespace
