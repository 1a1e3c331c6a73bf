/*
 * Checks how titles are spread out, indented and upper-cased, and how a name and a description are
 * joined into a caption. Expected texts are compared exactly, because the number of blanks and
 * line breaks is part of the result.
 */
#include "util/kfgTitles.h"

#include "support/TestText.h"

#include <gtest/gtest.h>

using vimotest::S;

TEST(Titles, SpacedTitle)
{
    // A blank goes before each character, the blank of the text included, which makes three
    // between B and C; the flag adds two more in front.
    EXPECT_EQ(kfgSpacedTitle(QStringLiteral("Ab c"), true), QStringLiteral("   A B   C"));
    EXPECT_EQ(kfgSpacedTitle(QStringLiteral("Ab c"), false), QStringLiteral(" A B   C"));
    EXPECT_EQ(kfgSpacedTitle(QString(), true), QStringLiteral("  "));
    EXPECT_EQ(kfgSpacedTitle(QString(), false), QString());
    EXPECT_EQ(kfgSpacedTitle(S(u"  é\r\nß  "), false), S(u" É   ß"));
}

TEST(Titles, TitleText)
{
    EXPECT_EQ(kfgTitleText(QStringLiteral("ab  c"), false, 3), QStringLiteral("   AB  C"));
    // Three blanks of indent plus the one that spacing puts before A make four.
    EXPECT_EQ(kfgTitleText(QStringLiteral("ab"), true, 3), QStringLiteral("    A B"));
    EXPECT_EQ(kfgTitleText(S(u"ação"), false, 0), S(u"AÇÃO"));
}

TEST(Titles, TextObjectCaptions)
{
    const QString type = QStringLiteral("Texto");
    const struct { const char16_t* name; const char16_t* description; const char16_t* caption; } cases[] = {
        {u"", u"Note", u"Note"},
        {u"Texto", u"", u"Texto"},
        {u"", u"", u"Texto"},
        {u"Step 1", u"Check the order", u"Step 1:\r\nCheck the order"},
        {u"  Step   1 ", u"x", u"Step 1:\r\nx"},
        {u"Step 1", u"", u"Step 1"},
        {u"N", u"a\r\n\r\nb\r\n\r\n\r\n\r\nc", u"N:\r\na\r\nb\r\nc"},
        {u"N", u"a     b", u"N:\r\na  b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kfgCaptionNameColonText(type, S(c.name), S(c.description)), S(c.caption)) << S(c.name).toStdString();

    EXPECT_EQ(kfgCaptionNameLineText(QStringLiteral("Name"), QString()), QStringLiteral("Name\r\n"));
    // The name is trimmed and its double blanks collapse, while five blanks in the description
    // shrink to two.
    EXPECT_EQ(kfgCaptionNameLineText(QStringLiteral(" A  B "), QStringLiteral("x     y")), QStringLiteral("A B\r\nx  y"));
}
