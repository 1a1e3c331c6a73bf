/*
 * Feeds texts to kClassSysMessage and checks the title it picks, the lines it keeps and the text
 * it lays out from them. cShowText looks for a heading in the text itself, while cShowTitledText
 * is given the title and a flag for the list layout. Both then cut the title, skip blank lines,
 * wrap long ones and join the pieces with a separator that depends on their number. No database is
 * involved; the labels are optional, and one test attaches them.
 */
#include "security/kClassSysMessage.h"

#include <gtest/gtest.h>

#include <QLabel>

namespace {

const QString kB = QStringLiteral("\r\n");

QString repeatWord(const QString& pWord, int pTimes)
{
    // Single blanks join the words, so n words of length k give n * k + n - 1 characters; the
    // wrapping tests rely on that sum.
    QStringList words;
    for (int i = 0; i < pTimes; ++i)
        words << pWord;
    return words.join(u' ');
}

QStringList numberedLines(int pCount)
{
    QStringList lines;
    for (int i = 1; i <= pCount; ++i)
        lines << QStringLiteral("line %1").arg(i);
    return lines;
}

}  // namespace

TEST(SysMessage, TitleFromHeadingOrKind)
{
    // A first line is taken as the title if a line break follows it and it has no lower-case
    // letter; digits, colons and accented capitals are allowed. Otherwise the kind supplies the
    // title: 0, 1 and 2 have their own, and both 3 and -1 give the system title.
    const struct { const char16_t* text; int kind; const char16_t* title; const char16_t* body; } cases[] = {
        // heading in capitals with blank separator lines; the last line keeps its blanks
        {u" EXCEPCIÓN DEL SQL MINER \r\n \r\n No hay datos SQL para exportar ", 2, u"EXCEPCIÓN DEL SQL MINER",
         u" No hay datos SQL para exportar "},
        {u"HEADING\r\n\r\nuno\r\ndos\r\ntres", 0, u"HEADING", u"uno\r\n\r\ndos\r\n\r\ntres"},
        // no line break: the whole text under the kind's title
        {u"Sin salto de línea", 2, u"MENSAJE DE ERROR", u"Sin salto de línea"},
        {u"ALL CAPITALS BUT NO BREAK", 1, u"MENSAJE DE ADVERTENCIA", u"ALL CAPITALS BUT NO BREAK"},
        // a first line with a lower-case letter stays in the body
        {u"Mixed Case\r\nsecond", 0, u"MENSAJE DE INFORMACIÓN", u"Mixed Case\r\n\r\n\r\nsecond"},
        {u"STRAßE\r\nsecond", 0, u"MENSAJE DE INFORMACIÓN", u"STRAßE\r\n\r\n\r\nsecond"},
        {u"ERROR 42: ÁREA\r\nsecond", 0, u"ERROR 42: ÁREA", u"second"},
        // an empty first line counts as a heading that is empty: the kind's title
        {u"\r\nbody", 3, u"MENSAJE DE SISTEMA", u"body"},
        {u"", 0, u"MENSAJE DE INFORMACIÓN", u""},
        {u"x", 3, u"MENSAJE DE SISTEMA", u"x"},
        {u"x", -1, u"MENSAJE DE SISTEMA", u"x"},
    };
    for (const auto& c : cases) {
        kClassSysMessage message;
        const QString text = QString::fromUtf16(c.text);
        ASSERT_TRUE(message.cShowText(text, c.kind));
        EXPECT_EQ(message.Title, QString::fromUtf16(c.title)) << text.toStdString();
        EXPECT_EQ(message.LaidOutText, QString::fromUtf16(c.body)) << text.toStdString();
        // The kind is kept as passed, even -1, which has no title of its own.
        EXPECT_EQ(message.MsgKind, c.kind);
    }
}

TEST(SysMessage, TitleIsCutAfter48CharactersAndShownInCapitals)
{
    // The limit applies to the title without the dots: 49 letters become 48 plus "...", 51
    // characters in all, while exactly 48 stay uncut. An empty title falls back to the one of the
    // kind.
    const struct { QString title; QString shown; } cases[] = {
        {QString(48, u'a'), QString(48, u'A')},
        {QString(49, u'a'), QString(48, u'A') + QStringLiteral("...")},
        {QString(60, u'b'), QString(48, u'B') + QStringLiteral("...")},
        {QStringLiteral("título"), QStringLiteral("TÍTULO")},
        {QString(), QStringLiteral("MENSAJE DE ADVERTENCIA")},
    };
    for (const auto& c : cases) {
        kClassSysMessage message;
        ASSERT_TRUE(message.cShowTitledText(c.title, QStringLiteral("body"), 1, false));
        EXPECT_EQ(message.Title, c.shown) << c.title.toStdString();
    }
    // A heading found in the text is cut the same way.
    kClassSysMessage message;
    message.cShowText(QString(60, u'H') + kB + QStringLiteral("body"), 0);
    EXPECT_EQ(message.Title, QString(48, u'H') + QStringLiteral("..."));
}

TEST(SysMessage, LinesAreJoinedByTheirNumber)
{
    // The fewer the lines, the wider they are spaced: two lines get three breaks between them,
    // three to five get two, and six or more get one.
    const struct { int lines; QString separator; } cases[] = {
        {1, QString()},
        {2, QStringLiteral("\r\n\r\n\r\n")},
        {3, QStringLiteral("\r\n\r\n")},
        {5, QStringLiteral("\r\n\r\n")},
        {6, QStringLiteral("\r\n")},
        {7, QStringLiteral("\r\n")},
        {10, QStringLiteral("\r\n")},
    };
    for (const auto& c : cases) {
        kClassSysMessage message;
        // blank separator lines in the text do not count
        ASSERT_TRUE(message.cShowTitledText(QStringLiteral("T"), numberedLines(c.lines).join(kB + kB), 0, false));
        EXPECT_EQ(message.LineCount, c.lines);
        EXPECT_EQ(message.LaidOutText, numberedLines(c.lines).join(c.separator)) << c.lines;
    }
}

TEST(SysMessage, AtMostTenInputLinesAreTaken)
{
    kClassSysMessage message;
    // The separator lines hold a blank and must be skipped like empty ones; if they counted, fewer
    // than ten numbered lines would be kept.
    message.cShowTitledText(QStringLiteral("T"), numberedLines(12).join(kB + QStringLiteral(" ") + kB), 0, false);
    EXPECT_EQ(message.LineCount, 10);
    EXPECT_EQ(message.LaidOutText, numberedLines(10).join(kB));

    // Wrapped pieces count too: a first line of three pieces leaves room for seven more lines.
    const QString longLine = repeatWord(QStringLiteral("abcdefghi"), 15);  // 149 characters
    kClassSysMessage wrapped;
    wrapped.cShowTitledText(QStringLiteral("T"), longLine + kB + numberedLines(9).join(kB), 0, false);
    EXPECT_EQ(wrapped.LineCount, 10);
    EXPECT_EQ(wrapped.Lines.last(), QStringLiteral("line 7"));
}

TEST(SysMessage, LongLinesAreWrapped)
{
    const QString line71 = QString(39, u'a') + u' ' + QString(31, u'b');
    const QString line150 = repeatWord(QStringLiteral("palabra"), 19);  // 151 characters, blanks every 8
    // A line is wrapped from 71 characters on. The cut falls on the last blank up to position 69,
    // and that blank is dropped; a hard cut at 69 is used if the rest holds no blank at all. A
    // blank that exists but cannot be used, at position 1 or beyond 69, leaves the line whole. In
    // the last case the blanks lie at 8, 16 up to 64, so each cut at 64 takes eight words, and 151
    // - 64 - 64 = 23 characters remain, three words.
    const struct { const char* what; QString line; QStringList pieces; } cases[] = {
        {"70 characters stay whole", QString(70, u'x'), {QString(70, u'x')}},
        {"71 with a blank at position 40", line71, {QString(39, u'a'), QString(31, u'b')}},
        {"140 without blanks: hard cuts", QString(140, u'z'), {QString(69, u'z'), QString(69, u'z'), QString(2, u'z')}},
        {"blank only after position 69 stays whole", QString(75, u'c') + QStringLiteral(" d"),
         {QString(75, u'c') + QStringLiteral(" d")}},
        {"blank at position 1 only stays whole", QStringLiteral(" ") + QString(80, u'e'),
         {QStringLiteral(" ") + QString(80, u'e')}},
        {"blank at position 69: piece of 68", QString(68, u'f') + u' ' + QString(10, u'g'),
         {QString(68, u'f'), QString(10, u'g')}},
        // the rest has no blank left, so it is then cut hard
        {"blank at position 2", QStringLiteral("h ") + QString(80, u'i'),
         {QStringLiteral("h"), QString(69, u'i'), QString(11, u'i')}},
        {"151 with blanks", line150,
         {repeatWord(QStringLiteral("palabra"), 8), repeatWord(QStringLiteral("palabra"), 8),
          repeatWord(QStringLiteral("palabra"), 3)}},
    };
    for (const auto& c : cases) {
        kClassSysMessage message;
        // As the last line the text is not trimmed, which the blank-at-position-1 case needs.
        ASSERT_TRUE(message.cShowTitledText(QStringLiteral("T"), c.line, 0, false));
        // Joining with a bar compares the number of pieces and their content at once and prints
        // both readably on failure.
        EXPECT_EQ(message.Lines.join(u'|').toStdString(), c.pieces.join(u'|').toStdString()) << c.what;
    }
}

TEST(SysMessage, HugeLineKeepsTwentyPieces)
{
    kClassSysMessage message;
    // Uncapped, 100000 characters would need 1450 pieces of at most 69. A single input line can
    // thus reach MaxLines, and the pieces that are kept must be full ones.
    ASSERT_TRUE(message.cShowTitledText(QStringLiteral("T"), QString(100000, u'q'), 0, false));
    EXPECT_EQ(message.LineCount, kClassSysMessage::MaxLines);
    for (const QString& piece : message.Lines)
        EXPECT_EQ(piece, QString(69, u'q'));
}

TEST(SysMessage, ListLayoutIndentsLinesAndContinuations)
{
    kClassSysMessage message;
    // The second line has 71 characters and wraps at its blank. An input line is indented by six
    // blanks and its continuation by eleven, and the three resulting pieces are joined with the
    // separator for three lines.
    const QString text = QStringLiteral("1. First step") + kB + QString(39, u'a') + u' ' + QString(31, u'b');
    ASSERT_TRUE(message.cShowTitledText(QStringLiteral("Procedimiento"), text, 0, true));
    const QString six(6, u' ');
    const QString eleven(11, u' ');
    EXPECT_EQ(message.LaidOutText, six + QStringLiteral("1. First step") + QStringLiteral("\r\n\r\n") + six
                                       + QString(39, u'a') + QStringLiteral("\r\n\r\n") + eleven + QString(31, u'b'));
    EXPECT_TRUE(message.Indented);
}

TEST(SysMessage, LabelsShowTitleAndTextWithAlignment)
{
    // The labels are declared before the message, so they outlive the object that holds pointers
    // to them. QLabel also needs a running QApplication.
    QLabel title;
    QLabel body;
    kClassSysMessage message;
    ASSERT_TRUE(message.cSetLabels(&title, &body));
    message.cShowText(QStringLiteral("AVISO\r\n\r\nuno\r\ndos"), 1);
    EXPECT_EQ(title.text(), QStringLiteral("AVISO"));
    // The label gets plain "\n" breaks, unlike LaidOutText with its "\r\n".
    EXPECT_EQ(body.text(), QStringLiteral("uno\n\n\ndos"));
    EXPECT_EQ(body.alignment(), Qt::AlignHCenter | Qt::AlignVCenter);

    // The second call on the same object has to replace title, text and alignment; the list layout
    // aligns left where the normal one is centred.
    message.cShowTitledText(QStringLiteral("Lista"), QStringLiteral("a"), 0, true);
    EXPECT_EQ(title.text(), QStringLiteral("LISTA"));
    EXPECT_EQ(body.text(), QStringLiteral("      a"));
    EXPECT_EQ(body.alignment(), Qt::AlignLeft | Qt::AlignVCenter);
}
