/*
 * Pins down the functions that clean, fold and compare texts: trimming, joining lines, collapsing
 * blanks, removing accents, changing case and building keys. The tests send tables of Case rows
 * through one function at a time; u16 turns the literals into strings, and show makes control
 * characters readable in a failure message. Equality of two names is tested as equality of their
 * keys, so the tables fix which characters a key drops, folds or keeps.
 */
#include "util/kfgText.h"

#include <gtest/gtest.h>

namespace {

// Reads up to the terminating zero, so a case cannot contain a zero character.
QString u16(const char16_t* pText)
{
    return QString::fromUtf16(pText);
}

// Serves the failure messages only; the compared strings keep their control characters. The square
// brackets make blanks at both ends visible.
std::string show(const QString& pText)
{
    QString shown = pText;
    shown.replace(QLatin1Char('\r'), QLatin1String("<CR>")).replace(QLatin1Char('\n'), QLatin1String("<LF>"));
    shown.replace(QLatin1Char('\t'), QLatin1String("<TAB>")).replace(QLatin1Char('\v'), QLatin1String("<VT>"));
    return "[" + shown.toStdString() + "]";
}

struct Case
{
    const char16_t* input;
    const char16_t* expected;
};

}  // namespace

TEST(TextKey, TrimRemovesControlCharactersButNotNoBreakSpace)
{
    const Case cases[] = {
        {u" \t\r\n a b \x01\x1f", u"a b"},
        {u"\u00A0x\u00A0", u"\u00A0x\u00A0"},
        {u"   ", u""},
        {u"", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kfgTrimBlanks(u16(c.input)), u16(c.expected)) << show(u16(c.input));
}

TEST(TextKey, TextOneLine)
{
    // A pair of CR and LF gives one blank in either order, a lone one gives its own: CR LF CR
    // becomes two blanks, LF CR one. Tabs and vertical tabs vanish without leaving a blank.
    const Case cases[] = {
        {u"a\r\n\rb", u"a  b"},
        {u"a\n\rb", u"a b"},
        {u"a\r\nb\nc\rd", u"a b c d"},
        {u"a\tb", u"ab"},
        {u"a\vb", u"ab"},
        {u"\r\n x \t", u"  x "},  // no trimming here
    };
    for (const Case& c : cases)
        EXPECT_EQ(kfgTextOneLine(u16(c.input)), u16(c.expected)) << show(u16(c.input));
}

TEST(TextKey, NormalizeText)
{
    // Control characters go at the ends, while \x01 between two letters stays. Tab and vertical
    // tab go wherever they stand, and a line break turns into a blank before runs of blanks
    // collapse.
    const Case cases[] = {
        {u"  a \r\n  b\t c  ", u"a b c"},
        {u"x          y", u"x y"},                  // 10 blanks
        {u"x                 y", u"x y"},           // 17 blanks
        {u" \r\n \n\r\t ", u""},
        {u"\u00A0a\u00A0", u"\u00A0a\u00A0"},
        {u"one\r\ntwo", u"one two"},
        // One thing to do in an otherwise plain text, and texts with nothing to do.
        {u"a\tb", u"ab"},
        {u"a  b", u"a b"},
        {u"\x01" u"ab", u"ab"},
        {u"ab\x1f", u"ab"},
        {u"a\vb", u"ab"},
        {u"a\nb", u"a b"},
        {u"a\x01" u"b c", u"a\x01" u"b c"},
        {u"Tarea 12", u"Tarea 12"},
        {u"x", u"x"},
        {u"", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kfgNormalizeText(u16(c.input)), u16(c.expected)) << show(u16(c.input));
}

TEST(TextKey, RemoveAccentsFoldsOnlyItsTable)
{
    const Case cases[] = {
        {u"Ùltimo café è Ñandú", u"Ultimo cafe e Nandu"},
        {u"Îlha", u"Îlha"},
        {u"ÃÂÁÀÄ ÊÉÈË ÍÌÏ ÕÔÓÒÖ ÚÙÜ Ç Ñ", u"AAAAA EEEE III OOOOO UUU C N"},
        {u"ãâáàä êéèë íìï õôóòö úùü ç ñ", u"aaaaa eeee iii ooooo uuu c n"},
        {u"ÎÛÝÿÅØßºª", u"ÎÛÝÿÅØßºª"},
        {u" a ", u" a "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kfgRemoveAccents(u16(c.input)), u16(c.expected)) << show(u16(c.input));
    // Every other character of the first pages stays, alone and between folded ones.
    const QString folded = u16(u"ÃÂÁÀÄÊÉÈËÍÌÏÕÔÓÒÖÚÙÜÇÑãâáàäêéèëíìïõôóòöúùüçñ");
    // Runs parallel to the string above: the letter at an index here is the folded form of the
    // character at the same index there. A change to one string needs the same change in the
    // other.
    const QString plain = QStringLiteral("AAAAAEEEEIIIOOOOOUUUCNaaaaaeeeeiiiooooouuucn");
    for (char16_t c = 1; c < 0x400; ++c) {
        const qsizetype at = folded.indexOf(QChar(c));
        const QString one(QChar{c});
        const QString expected = at >= 0 ? QString(plain.at(at)) : one;
        EXPECT_EQ(kfgRemoveAccents(one), expected) << int(c);
        EXPECT_EQ(kfgRemoveAccents(u16(u"é") + one + u16(u"Ñ")), QStringLiteral("e") + expected + QStringLiteral("N")) << int(c);
    }
}

TEST(TextKey, GetTextKey)
{
    // Accents fold as in kfgRemoveAccents, so Î keeps its circumflex and gives ÎNSULA. Brackets,
    // colons and question marks stay in the key, unlike the punctuation of the long row.
    const Case cases[] = {
        {u"", u""},
        {u"   ", u""},
        {u"a.b,c", u"ABC"},
        {u"Ação (1)", u"ACAO(1)"},
        {u"Éclair", u"ECLAIR"},
        {u"Straße", u"STRAßE"},
        {u"însula", u"ÎNSULA"},
        {u"  São Paulo - Sul ", u"SAOPAULOSUL"},
        {u"a\\b/c^d%e&f'g\"h.i,j-k_l+m@n#o$p*q r", u"ABCDEFGHIJKLMNOPQR"},
        {u"x:y;z?!()[]", u"X:Y;Z?!()[]"},
        {u"line\r\nbreak\ttab", u"LINEBREAKTAB"},
        {u"µ ſ ı ǆ", u"\u039CSIǄ"},
        {u"\U00010428x", u"\U00010400X"},  // a case pair outside the basic plane
    };
    for (const Case& c : cases)
        EXPECT_EQ(kfgGetTextKey(u16(c.input)), u16(c.expected)) << show(u16(c.input));
}

TEST(TextKey, EqualNames)
{
    // Keys ignore the separator but not the digits: "Proc #02" and "PROC-02" both give PROC02,
    // while "Proc 2" gives PROC2. A no-break space is no blank here and keeps two names apart.
    const struct { const char16_t* a; const char16_t* b; bool same; } cases[] = {
        {u"Proc #02", u"PROC-02", true},
        {u"Proc #02", u"proc02", true},
        {u"Ação", u"ACAO", true},
        {u"Éclair", u"eclair", true},
        {u"Straße", u"STRASSE", false},
        {u"Proc 2", u"Proc 02", false},
        {u"a\u00A0b", u"ab", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kfgGetTextKey(u16(c.a)) == kfgGetTextKey(u16(c.b)), c.same) << show(u16(c.a)) << show(u16(c.b));
}

TEST(TextKey, CaseMappingKeepsLength)
{
    // Full Unicode mapping would turn ß into SS and lengthen the text. Characters without a single
    // upper-case form stay as they are, and İ becomes one plain i instead of an i with a combining
    // dot.
    const Case upper[] = {{u"ß", u"ß"}, {u"ﬁ", u"ﬁ"}, {u"straße", u"STRAßE"}, {u"ŉ", u"ŉ"}, {u"ÿ", u"Ÿ"}, {u"\u1F80\u1FB3\u1FF3", u"\u1F88\u1FBC\u1FFC"}};
    for (const Case& c : upper)
        EXPECT_EQ(kfgUpperCaseChars(u16(c.input)), u16(c.expected)) << show(u16(c.input));
    const Case lower[] = {{u"İ", u"i"}, {u"ÀÉ", u"àé"}, {u"\U00010400", u"\U00010428"}, {u"\u1F88\u1FFC", u"\u1F80\u1FF3"}};
    for (const Case& c : lower)
        EXPECT_EQ(kfgLowerCaseChars(u16(c.input)), u16(c.expected)) << show(u16(c.input));
}

TEST(TextKey, RemoveQuotes)
{
    // Quotes disappear without a blank in their place, and a tab becomes a blank here, where
    // kfgTextOneLine drops it.
    const Case cases[] = {
        {u"  O'Brien  \"x\"\tend", u"OBrien x end"},
        {u"a\r\nb", u"a\r\nb"},
        {u"a \tb", u"a  b"},  // the tab step comes after the blank collapse
        {u"a   b", u"a b"},
        {u"''", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kfgRemoveQuotes(u16(c.input)), u16(c.expected)) << show(u16(c.input));
}
