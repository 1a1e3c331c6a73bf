#include "util/kfgLineBreaks.h"

#include "support/TestText.h"

#include <gtest/gtest.h>

using vimotest::S;

TEST(LineBreaks, EncodeMarkers)
{
    const struct { const char16_t* text; const char16_t* encoded; } cases[] = {
        {u"Line 1\r\nLine 2", u"Line 1<<CL>>Line 2"},
        {u"a\n\rb", u"a<<CL>>b"},
        {u"a\rb\nc", u"a<<CR>>b<<LF>>c"},
        {u"a\tb\x0001" "c\vd", u"a b c d"},
        {u"a     b", u"a  b"},
        {u"a    b", u"a b"},
        {u"", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kfgEncodeLineBreaks(S(c.text)), S(c.encoded)) << S(c.text).toStdString();
}

TEST(LineBreaks, EncodedValueHoldsNoTerminatorQuoteOrLineBreak)
{
    const QString encoded = kfgEncodeLineBreaks(S(u"say \"hi\"\u00A4\r\nnext"));
    EXPECT_FALSE(encoded.contains(QChar(0x00A4)));
    EXPECT_FALSE(encoded.contains(u'"'));
    EXPECT_FALSE(encoded.contains(u'\r'));
    EXPECT_FALSE(encoded.contains(u'\n'));
}

TEST(LineBreaks, RoundTripKeepsQuotesTerminatorAndTypedMarkers)
{
    const char16_t* cases[] = {
        u"say \"hi\"",
        u"price \u00A4 12",
        u"typed <<LF>> marker",
        u"all <<CL>><<CR>><<LF>><<QT>><<CU>><<LT>>",
        u"<<<LF>>",
        u"<<<<CR>>>>",
        u"<<\r\n",
        u"<\n",
        u"a << b >> c",
        u"x\r\ny\rz\n",
        u"<<LT",
        u"\"\u00A4\"",
    };
    for (const char16_t* c : cases) {
        const QString text = S(c);
        EXPECT_EQ(kfgDecodeLineBreaks(kfgEncodeLineBreaks(text)), text) << text.toStdString();
    }
}

TEST(LineBreaks, DecodeReadsEarlierFiles)
{
    // Values written before quotes and markers were escaped: markers become breaks, stray
    // quotes go, and text that is no marker stays.
    const struct { const char16_t* stored; const char16_t* value; } cases[] = {
        {u"a<<CL>>b", u"a\r\nb"},
        {u"a<<CR>>b<<LF>>c", u"a\rb\nc"},
        {u"typed<<LF>>", u"typed\n"},
        {u"q\"uote", u"quote"},
        {u"<<XX>> <<cl>>", u"<<XX>> <<cl>>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kfgDecodeLineBreaks(S(c.stored)), S(c.value)) << S(c.stored).toStdString();
    EXPECT_EQ(kfgDecodeLineBreaks(kfgEncodeLineBreaks(QStringLiteral("a\n\rb"))), QStringLiteral("a\r\nb"));
}

TEST(LineBreaks, ControlCharsToBlanks)
{
    QString withNul = QStringLiteral("ab");
    withNul.insert(1, QChar(0));
    EXPECT_EQ(kfgControlCharsToBlanks(withNul, false), QStringLiteral("a b"));
    EXPECT_EQ(kfgControlCharsToBlanks(QStringLiteral("a\r\nb\x1f"), false), QStringLiteral("a\r\nb "));
    EXPECT_EQ(kfgControlCharsToBlanks(QStringLiteral("a\r\nb"), true), QStringLiteral("a  b"));
}

TEST(LineBreaks, ExcelCellText)
{
    const struct { const char16_t* text; bool keep; const char16_t* cell; } cases[] = {
        {u"", false, u"\"\""},
        {u"=SUM(A1)", false, u"\" SUM(A1)\""},
        {u"+cmd", false, u"\" cmd\""},
        {u"@x", false, u"\" x\""},
        {u"-x", false, u"\" x\""},
        {u"-5", false, u"\"-5\""},
        {u"-5,25", false, u"\"-5,25\""},
        {u"-5+1", false, u"\" 5+1\""},
        {u"a\r\nb", true, u"\"a\nb\""},
        {u"a\rb", true, u"\"a\nb\""},
        {u"a\r\nb", false, u"\"a b\""},
        {u"  say \"x\"\t\u00A4\v ", false, u"\"say  x   \""},
        {u"a          b", false, u"\"a b\""},
        {u"a           b", false, u"\"a  b\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kfgExcelCellText(S(c.text), c.keep), S(c.cell)) << S(c.text).toStdString();

    const QString cell = kfgExcelCellText(QString(40000, u'a'), false);
    EXPECT_EQ(cell, u'"' + QString(30000, u'a') + u'"');
}

TEST(LineBreaks, TextToIdentifier)
{
    const struct { const char16_t* text; const char16_t* id; } cases[] = {
        {u"Total (R$) / Mês", u"Total_R_Mês"},
        {u"  x  ", u"x"},
        {u"_", u""},
        {u"a'b", u"a'b"},
        {u"a\"b", u"a\"b"},
        {u"__a__", u"a"},
        {u"a\\b/c", u"a_b_c"},
        {u"Cost.Total:Net", u"Cost_Total_Net"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kfgTextToIdentifier(S(c.text)), S(c.id)) << S(c.text).toStdString();
}

namespace {

// The field encoder and decoder of earlier versions, step by step, to check that what they
// wrote still reads the same.
QString FOldEncode(QString t)
{
    t.replace(QStringLiteral("\r\n"), QStringLiteral("<<CL>>"));
    t.replace(QStringLiteral("\n\r"), QStringLiteral("<<CL>>"));
    t.replace(QStringLiteral("\r"), QStringLiteral("<<CR>>"));
    t.replace(QStringLiteral("\n"), QStringLiteral("<<LF>>"));
    t.replace(u'\t', u' ');
    t.replace(QChar(0x0B), u' ');
    t.remove(u'"');
    for (char16_t c = 0; c < 32; ++c)
        if (c != 10 && c != 13)
            t.replace(QChar(c), u' ');
    t.replace(QStringLiteral("  "), QStringLiteral(" "));
    t.replace(QStringLiteral("  "), QStringLiteral(" "));
    t.remove(QChar(0x00A4));
    return t;
}

QString FOldDecode(QString t)
{
    t.replace(QStringLiteral("<<CL>>"), QStringLiteral("\r\n"));
    t.replace(QStringLiteral("<<CR>>"), QStringLiteral("\r"));
    t.replace(QStringLiteral("<<LF>>"), QStringLiteral("\n"));
    t.remove(u'"');
    return t;
}

}  // namespace

TEST(LineBreaks, OldFilesDecodeAsBefore)
{
    const char16_t* cases[] = {
        u"plain", u"a\r\nb\n\rc\rd\ne", u"say \"hi\"", u"x \u00A4 y", u"typed <<LF>> and <<CL>>",
        u"<<<CR>>>", u"a << b >> c", u"tab\there", u"many     blanks", u"<<CR<<LF>>>>", u"\"<<LF>>\"",
    };
    for (const char16_t* c : cases) {
        const QString stored = FOldEncode(S(c));
        EXPECT_EQ(kfgDecodeLineBreaks(stored), FOldDecode(stored)) << stored.toStdString();
    }
}

TEST(LineBreaks, BackupFormKeepsEveryCharacter)
{
    const struct { const char16_t* text; const char16_t* encoded; } cases[] = {
        {u"a\tb", u"a<<TB>>b"},
        {u"a   b", u"a <<SP>><<SP>>b"},
        {u"a\n\rb", u"a<<LF>><<CR>>b"},
        {u"x\r\ny", u"x<<CL>>y"},
        {u"q\"\u00A4", u"q<<QT>><<CU>>"},
        {u"c\x0001\x000B\x001F", u"c<<01>><<0B>><<1F>>"},
        {u"r\uFFFD", u"r<<RC>>"},
        {u"typed <<SP>> <<1F>>", u"typed <<LT>>SP>> <<LT>>1F>>"},
        {u"no <<2F>> marker", u"no <<2F>> marker"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kfgEncodeBackupText(S(c.text)), S(c.encoded)) << S(c.text).toStdString();
        EXPECT_EQ(kfgDecodeLineBreaks(S(c.encoded)), S(c.text)) << S(c.encoded).toStdString();
    }
    EXPECT_EQ(kfgDecodeLineBreaks(S(u"<<ES>>")), QString());
    EXPECT_EQ(kfgDecodeLineBreaks(kfgEncodeBackupText(S(u"<<ES>>"))), S(u"<<ES>>"));
}
