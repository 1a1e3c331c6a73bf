/*
 * Runs the text helpers over fixed inputs and compares the exact results: search keys, word
 * wrapping, hint shortcuts, titles and quoting. Literals with accents go through S on both sides
 * of a comparison, and a failed table row prints its input.
 */
#include "util/kfgText.h"
#include "util/kfgTextHelpers.h"

#include "support/TestText.h"

#include <gtest/gtest.h>

using vimotest::S;

TEST(TextHelpers, SearchKey)
{
    const struct { const char16_t* text; const char16_t* key; } cases[] = {
        {u"", u""},
        {u"    ", u""},
        {u"a.b,c", u"ABC"},
        {u"A+B", u"A+B"},
        {u"  São-Paulo  (Sul) ", u"SAOPAULO (SUL)"},
        {u"R&D #2", u"RD #2"},
        {u"a\\b/c^d%e'f\"g_h", u"ABCDEFGH"},
        {u"straße", u"STRAßE"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kfgGetSearchKey(S(c.text)), S(c.key)) << S(c.text).toStdString();
    // The search key keeps the plus sign and the text key drops it, so one cannot stand in for the
    // other.
    EXPECT_NE(kfgGetSearchKey(QStringLiteral("A+B")), kfgGetTextKey(QStringLiteral("A+B")));
}

TEST(TextHelpers, WordWrap)
{
    // The width is no hard limit: "Input/" takes six characters at width 5, because the slash
    // stays with its word, and a word of sixteen letters stays whole.
    const struct { const char16_t* text; int width; const char16_t* wrapped; } cases[] = {
        {u"Approve purchase order request", 14, u"Approve\r\npurchase order\r\nrequest"},
        {u"Input/Output", 5, u"Input/\r\nOutput"},
        {u"ab\r\ncd", 6, u"ab\r\ncd"},
        {u"short", 14, u"short"},
        {u"C:\\Data and more", 8, u"C:/ Data\r\nand more"},
        {u"one two three", 100, u"one two three"},
        {u"aaaaaaaaaaaaaaaa bb", 5, u"aaaaaaaaaaaaaaaa\r\nbb"},
        {u"ab cd ", 4, u"ab\r\ncd"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kfgWordWrap(S(c.text), c.width), S(c.wrapped)) << S(c.text).toStdString();
}

TEST(TextHelpers, WrappedLinesKeepTheWidth)
{
    const QString text = QStringLiteral("Review the supplier contract and approve the final purchase order request today");
    // The loop starts at 8 because the longest words, such as "contract", have eight letters;
    // below that a line could not keep the width.
    for (int width = 8; width <= 30; ++width) {
        const QStringList lines = kfgWordWrap(text, width).split(QStringLiteral("\r\n"));
        for (const QString& line : lines)
            EXPECT_LE(line.size(), width) << width << " " << line.toStdString();
        EXPECT_EQ(lines.join(u' '), text) << width;
    }
}

TEST(TextHelpers, SmallHelpers)
{
    EXPECT_EQ(kfgHintShortcutSuffix(QStringLiteral("Zoom in (+)")), QStringLiteral("\r\n(+)"));
    // The suffix is three characters long once trailing blanks are gone, so "(F2)" loses its
    // opening bracket.
    EXPECT_EQ(kfgHintShortcutSuffix(QStringLiteral("Save (F2)  ")), QStringLiteral("\r\nF2)"));
    EXPECT_EQ(kfgHintShortcutSuffix(QStringLiteral("(x")), QString());
    EXPECT_EQ(kfgHintShortcutSuffix(QStringLiteral("x)")), QString());
    EXPECT_EQ(kfgUpperTitle(S(u" ação")), S(u"    AÇÃO"));
    EXPECT_EQ(kfgDoubleQuoted(QStringLiteral("a\"b")), QStringLiteral("\"a\"b\""));
    EXPECT_EQ(kfgDoubleQuoted(QString()), QStringLiteral("\"\""));
}
