/*
 * Covers the helpers that cut text at a separator, a line end, a blank or a position. One group
 * takes the source by reference and removes the piece it returns, so these tests check both the
 * piece and what is left. The other group only returns a part, and its tables show mainly what
 * happens when the separator is missing.
 */
#include "util/kfgSplit.h"

#include "support/TestText.h"

#include <gtest/gtest.h>

using vimotest::S;

TEST(Split, SplitFirst)
{
    // The cut is made at the first separator, which is removed whole even if it has several
    // characters. Without a match, or with an empty separator, the entire text is returned and the
    // source becomes empty: "a;b" with "" gives "a;b" and nothing left.
    const struct { const char16_t* source; const char16_t* sep; const char16_t* head; const char16_t* rest; } cases[] = {
        {u"a;b;c", u";", u"a", u"b;c"},
        {u"abc", u";", u"abc", u""},
        {u";x", u";", u"", u"x"},
        {u"k::v", u"::", u"k", u"v"},
        {u"", u";", u"", u""},
        {u"a;b", u"", u"a;b", u""},
        {u"a;", u";", u"a", u""},
    };
    for (const auto& c : cases) {
        QString source = S(c.source);
        EXPECT_EQ(kfgSplitFirst(source, S(c.sep)), S(c.head)) << S(c.source).toStdString();
        EXPECT_EQ(source, S(c.rest)) << S(c.source).toStdString();
    }
}

TEST(Split, SplitFirstLineNeedsCrLf)
{
    QString source = QStringLiteral("r1\r\nr2\r\n");
    EXPECT_EQ(kfgSplitFirstLine(source), QStringLiteral("r1"));
    EXPECT_EQ(source, QStringLiteral("r2\r\n"));
    // A lone LF or CR is not a line end, so this text is a single line and is taken completely.
    source = QStringLiteral("a\nb\rc");
    EXPECT_EQ(kfgSplitFirstLine(source), QStringLiteral("a\nb\rc"));
    EXPECT_TRUE(source.isEmpty());
}

TEST(Split, SplitFirstWord)
{
    QString source = QStringLiteral("alpha beta");
    // The flag decides whether the word is also removed from the source, together with the blank
    // after it; with false the call only looks.
    EXPECT_EQ(kfgSplitFirstWord(source, false), QStringLiteral("alpha"));
    EXPECT_EQ(source, QStringLiteral("alpha beta"));
    EXPECT_EQ(kfgSplitFirstWord(source, true), QStringLiteral("alpha"));
    EXPECT_EQ(source, QStringLiteral("beta"));
    EXPECT_EQ(kfgSplitFirstWord(source, true), QStringLiteral("beta"));
    EXPECT_TRUE(source.isEmpty());
    // A leading blank ends an empty first word. The call returns nothing but still consumes the
    // blank, leaving "lead".
    source = QStringLiteral(" lead");
    EXPECT_EQ(kfgSplitFirstWord(source, true), QString());
    EXPECT_EQ(source, QStringLiteral("lead"));
}

TEST(Split, SplitAtSep)
{
    QString source;
    QString head = QStringLiteral("keep");
    // An empty source is the only case here that returns false, and it leaves the head alone. Text
    // without the separator still returns true and moves over whole, so a loop on the result also
    // gets the last piece and then stops.
    EXPECT_FALSE(kfgSplitAtSep(QStringLiteral(";"), source, head));
    EXPECT_EQ(head, QStringLiteral("keep"));

    source = QStringLiteral("a\vb");
    EXPECT_TRUE(kfgSplitAtSep(QStringLiteral("\v"), source, head));
    EXPECT_EQ(head, QStringLiteral("a"));
    EXPECT_EQ(source, QStringLiteral("b"));

    source = QStringLiteral("k::v::w");
    EXPECT_TRUE(kfgSplitAtSep(QStringLiteral("::"), source, head));
    EXPECT_EQ(head, QStringLiteral("k"));
    EXPECT_EQ(source, QStringLiteral("v::w"));

    source = QStringLiteral("whole");
    EXPECT_TRUE(kfgSplitAtSep(QStringLiteral(";"), source, head));
    EXPECT_EQ(head, QStringLiteral("whole"));
    EXPECT_TRUE(source.isEmpty());
}

TEST(Split, RestAndLeft)
{
    // The two functions do not meet: the rest starts after n characters, while the left part has
    // only n - 1, so character n is in neither. For 2 that gives "a" and "cdef", without the "b".
    // Zero and negative numbers give the whole text as rest and nothing as left, and numbers past
    // the end are allowed.
    const struct { int n; const char16_t* rest; const char16_t* left; } cases[] = {
        {2, u"cdef", u"a"}, {6, u"", u"abcde"}, {10, u"", u"abcdef"}, {0, u"abcdef", u""},
        {-3, u"abcdef", u""}, {1, u"bcdef", u""}, {3, u"def", u"ab"}, {100, u"", u"abcdef"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kfgTextRest(QStringLiteral("abcdef"), c.n), S(c.rest)) << c.n;
        EXPECT_EQ(kfgTextLeft(QStringLiteral("abcdef"), c.n), S(c.left)) << c.n;
    }
}

TEST(Split, BeforeAndAfterSeparator)
{
    // The functions differ when the separator is missing: the first returns nothing, the other two
    // the whole text. An empty result of the first can also mean that the text starts with the
    // separator, as in "=value". With several separators the first one counts.
    const struct { const char16_t* text; const char16_t* sep; const char16_t* before; const char16_t* beforeOrAll; const char16_t* after; } cases[] = {
        {u"key=value", u"=", u"key", u"key", u"value"},
        {u"keyvalue", u"=", u"", u"keyvalue", u"keyvalue"},
        {u"=value", u"=", u"", u"", u"value"},
        {u"Name #03", u" #", u"Name", u"Name", u"03"},
        {u"Name", u" #", u"", u"Name", u"Name"},
        {u"a=b=c", u"=", u"a", u"a", u"b=c"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kfgTextBeforeSep(S(c.text), S(c.sep)), S(c.before)) << S(c.text).toStdString();
        EXPECT_EQ(kfgTextBeforeSepOrAll(S(c.text), S(c.sep)), S(c.beforeOrAll)) << S(c.text).toStdString();
        EXPECT_EQ(kfgTextAfterSep(S(c.text), S(c.sep)), S(c.after)) << S(c.text).toStdString();
    }
}

TEST(Split, UpToLastSeparator)
{
    // The separator stays on the result, so a file name can be appended directly. Without one the
    // result is empty, not the whole text.
    EXPECT_EQ(kfgTextUpToLastSep(QStringLiteral("C:\\A\\b.exe"), QStringLiteral("\\")), QStringLiteral("C:\\A\\"));
    EXPECT_EQ(kfgTextUpToLastSep(QStringLiteral("\\\\srv\\b.exe"), QStringLiteral("\\")), QStringLiteral("\\\\srv\\"));
    EXPECT_EQ(kfgTextUpToLastSep(QStringLiteral("b.exe"), QStringLiteral("\\")), QString());
    EXPECT_EQ(kfgTextUpToLastSep(QStringLiteral("a::b::c"), QStringLiteral("::")), QStringLiteral("a::b::"));
}

TEST(Split, SubstringCount)
{
    EXPECT_EQ(kfgSubstringCount(QStringLiteral("SELECT a FROM (SELECT b)"), QStringLiteral("SELECT")), 2);
    EXPECT_EQ(kfgSubstringCount(QStringLiteral("x"), QStringLiteral("SELECT")), 0);
    EXPECT_EQ(kfgSubstringCount(QStringLiteral("SELECT"), QStringLiteral("SELECT")), 1);
    // Matches do not overlap: the search goes on behind each hit, so "aaaa" holds "aa" twice and
    // not three times. Case matters.
    EXPECT_EQ(kfgSubstringCount(QStringLiteral("aaaa"), QStringLiteral("aa")), 2);
    EXPECT_EQ(kfgSubstringCount(QStringLiteral("select"), QStringLiteral("SELECT")), 0);
}
