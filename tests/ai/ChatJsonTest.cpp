/*
 * Pins the text that kClassChatJson writes, character for character, including the spaces inside
 * braces and around array rows. The writer appends to its public Text: cBegin starts a document,
 * the cAdd calls append members, cObjectBegin and cObjectEnd nest them, and cEnd closes the root.
 * Object arrays have their own sequence of cArrayBegin, cArraySetColumns, cArrayAddRow and
 * cArrayEnd. Several checks read Text before cEnd, so their expected strings stop without the
 * closing brace.
 */
#include "ai/kClassChatJson.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Wraps the calls made by write in cBegin and cEnd, so a check lists just its members. The
// parameter is a plain function pointer, so the lambdas passed in cannot capture anything.
QString member(void (*write)(kClassChatJson&))
{
    kClassChatJson json;
    json.cBegin();
    write(json);
    json.cEnd();
    return json.Text;
}

}  // namespace

TEST(ChatJson, WritesTheDocumentOfTheTextForm)
{
    kClassChatJson json;
    json.cBegin();
    json.cObjectBegin(QStringLiteral("request"));
    // The key is lowered to goal and the three trailing dots go; the 17 characters left are too
    // few to earn a closing dot.
    json.cAddString(QStringLiteral("Goal"), QStringLiteral("Map the processes..."));
    json.cAddInteger(QStringLiteral("min_count"), 5);
    json.cAddBoolean(QStringLiteral("strict_enforcement"), true);
    // The list ends at the first empty entry, so the two null strings after b write nothing.
    json.cAddStringArray(QStringLiteral("allowed"), {QStringLiteral("a"), QStringLiteral("b"), QString(), QString()});
    json.cObjectEnd();
    json.cAddDouble(QStringLiteral("temperature"), 0.7);
    json.cEnd();
    EXPECT_EQ(json.Text, QStringLiteral("{ \"request\":{ \"goal\":\"Map the processes\", \"min_count\":5, "
                                        "\"strict_enforcement\":true, \"allowed\":[\"a\",\"b\"] }, \"temperature\":0.7 }"));
}

TEST(ChatJson, WritesTheConnectionTestBodyWithTheArrayBuilder)
{
    kClassChatJson json;
    json.cBegin();
    json.cAddString(QStringLiteral("model"), QStringLiteral("gpt-4o-mini"));
    ASSERT_TRUE(json.cArrayBegin(QStringLiteral("messages")));
    json.cArraySetColumns({QStringLiteral("role"), QStringLiteral("content")});
    // Row values pair with the columns by position: user goes under role, Hello under content.
    ASSERT_TRUE(json.cArrayAddRow({QStringLiteral("user"), QStringLiteral("Hello")}));
    json.cArrayEnd();
    json.cAddDouble(QStringLiteral("temperature"), 0.7);
    json.cEnd();
    EXPECT_EQ(json.Text, QStringLiteral("{ \"model\":\"gpt-4o-mini\", \"messages\":[ {\"role\":\"user\",\"content\":\"Hello\"} ], "
                                        "\"temperature\":0.7 }"));
}

TEST(ChatJson, NormalisesKeys)
{
    // Normalising trims, lowers the case, drops trailing dots, turns inner spaces into underscores
    // and replaces accented letters; the result already carries its quotes. The replacement has
    // limits: ç, ã, è and ñ become c, a, e and n, while Î is lowered to î and keeps its accent.
    const struct
    {
        const char16_t* name;
        const char16_t* key;
    } cases[] = {
        {u"  Response Language  ", u"\"response_language\""},
        {u"Descrição.", u"\"descricao\""},
        {u"Organização", u"\"organizacao\""},
        {u"Crème", u"\"creme\""},
        {u"Îndice", u"\"îndice\""},
        {u"Company Name", u"\"company_name\""},
        {u"\tAñO..", u"\"ano\""},
        {u"", u"\"\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kClassChatJson::FMakeKey(QString::fromUtf16(c.name)), QString::fromUtf16(c.key))
            << QString::fromUtf16(c.name).toStdString();
}

TEST(ChatJson, CleansStringValuesByTheirOperation)
{
    // These two sit on either side of the length limit. A plain string first loses its trailing
    // dots, then gets one dot back if at least 25 characters remain. The length counts after
    // stripping: "Sales and distribution..." has 25 characters with its dots but 22 without, so it
    // gets none.
    const QString v25 = QStringLiteral("abcdefghijklmnopqrstuvwxy");
    const QString v24 = v25.left(24);
    const struct
    {
        int operation;  // 0 string, 1 raw, 2 no dots
        QString value;
        QString written;
    } cases[] = {
        {0, QStringLiteral("Etc.."), QStringLiteral("\"Etc\"")},
        {0, v24, QLatin1Char('"') + v24 + QLatin1Char('"')},
        {0, v25, QLatin1Char('"') + v25 + QStringLiteral(".\"")},
        {0, v25 + QStringLiteral("...."), QLatin1Char('"') + v25 + QStringLiteral(".\"")},
        {0, QStringLiteral("Hello...."), QStringLiteral("\"Hello\"")},
        {0, QStringLiteral("Sales and distribution..."), QStringLiteral("\"Sales and distribution\"")},
        {0, QStringLiteral("Is this a longer question text?"), QStringLiteral("\"Is this a longer question text?.\"")},
        {0, QString(), QStringLiteral("\"\"")},
        {0, QStringLiteral("  padded  "), QStringLiteral("\"padded\"")},
        {1, QStringLiteral("Etc.."), QStringLiteral("\"Etc..\"")},
        {2, QStringLiteral("Etc.."), QStringLiteral("\"Etc\"")},
        {0, QStringLiteral("say \"hi\""), QStringLiteral("\"say \"hi\"\"")},
    };
    for (const auto& c : cases) {
        kClassChatJson json;
        json.cBegin();
        if (c.operation == 0)
            json.cAddString(QStringLiteral("v"), c.value);
        else if (c.operation == 1)
            json.cAddStringRaw(QStringLiteral("v"), c.value);
        else
            json.cAddStringNoDots(QStringLiteral("v"), c.value);
        // cEnd was not called, so the expected text ends right after the value.
        EXPECT_EQ(json.Text, QStringLiteral("{ \"v\":") + c.written) << c.value.toStdString();
    }
}

TEST(ChatJson, CommaRuleAndSkippedMembers)
{
    EXPECT_EQ(member([](kClassChatJson&) {}), QStringLiteral("{ }"));
    // A blank key drops the whole member, comma included, so the text opens with n. Doubles keep a
    // decimal part: 1 is written as 1.0.
    EXPECT_EQ(member([](kClassChatJson& j) {
                  j.cAddString(QStringLiteral("   "), QStringLiteral("x"));
                  j.cAddInteger(QStringLiteral("n"), -3);
                  j.cAddDouble(QStringLiteral("d"), 1);
                  j.cAddDouble(QStringLiteral("h"), -0.5);
                  j.cAddBoolean(QStringLiteral("f"), false);
              }),
              QStringLiteral("{ \"n\":-3, \"d\":1.0, \"h\":-0.5, \"f\":false }"));
    // Array b starts with an empty entry and vanishes, key and all, while a stops after its first
    // value. Entries are tested before trimming, so the three spaces in c do not end the list and
    // come out as an empty string. An object, unlike the string member above, may have an empty
    // key.
    EXPECT_EQ(member([](kClassChatJson& j) {
                  j.cObjectBegin(QStringLiteral("o"));
                  j.cAddStringArray(QStringLiteral("a"), {QStringLiteral("a"), QString(), QStringLiteral("c")});
                  j.cAddStringArray(QStringLiteral("b"), {QString(), QStringLiteral("x")});
                  j.cAddStringArray(QStringLiteral("c"), {QStringLiteral(" x "), QStringLiteral("   ")});
                  j.cObjectEnd();
                  j.cObjectBegin(QString());
                  j.cObjectEnd();
              }),
              QStringLiteral("{ \"o\":{ \"a\":[\"a\"], \"c\":[\"x\",\"\"] }, \"\":{ } }"));
    kClassChatJson json;
    json.cBegin();
    json.cAddInteger(QStringLiteral("x"), 1);
    // A second cBegin discards the text written so far, so x is gone.
    json.cBegin();
    EXPECT_EQ(json.Text, QStringLiteral("{"));
}

TEST(ChatJson, ObjectArrayRowsAndColumns)
{
    kClassChatJson json;
    json.cBegin();
    json.cAddString(QStringLiteral("model"), QStringLiteral("m"));
    json.cArrayBegin(QStringLiteral("Role Rows"));
    json.cArraySetColumns({QStringLiteral("Role Name"), QStringLiteral("content")});
    json.cArrayEnd();  // no rows: nothing
    EXPECT_EQ(json.Text, QStringLiteral("{ \"model\":\"m\""));
    // The cArrayEnd without rows left the array open with its name and columns, so rows can follow
    // without a new cArrayBegin.
    json.cArrayAddRow({QStringLiteral("system"), QStringLiteral("abcdefghijklmnopqrstuvwxyz1234")});
    json.cArrayAddRow({QStringLiteral("user"), QStringLiteral("Hi there..")});
    // The role_name value keeps its dots, while content follows the string rule: "Hi there.."
    // loses both dots and the 30-character text gains one.
    json.cArrayAddRow({QStringLiteral(".."), QString()});
    json.cArrayAddRow({QStringLiteral("q"), QStringLiteral("Is this a longer question text?")});
    json.cArrayEnd();
    EXPECT_EQ(json.Text,
              QStringLiteral("{ \"model\":\"m\", \"role_rows\":[ {\"role_name\":\"system\",\"content\":\"abcdefghijklmnopqrstuvwxyz1234.\"}, "
                             "{\"role_name\":\"user\",\"content\":\"Hi there\"}, {\"role_name\":\"..\",\"content\":\"\"}, "
                             "{\"role_name\":\"q\",\"content\":\"Is this a longer question text?.\"} ]"));

    kClassChatJson one;
    one.cBegin();
    one.cArrayBegin(QStringLiteral("a"));
    // The empty name ends the column list after role, so the second value of the row has no column
    // and is dropped.
    one.cArraySetColumns({QStringLiteral("role"), QString(), QStringLiteral("content")});
    one.cArrayAddRow({QStringLiteral("user"), QStringLiteral("ignored")});
    one.cArrayEnd();
    EXPECT_EQ(one.Text, QStringLiteral("{ \"a\":[ {\"role\":\"user\"} ]"));
    // An object array needs a name. With the begin refused, the row after it is refused too.
    EXPECT_FALSE(one.cArrayBegin(QString()));
    EXPECT_FALSE(one.cArrayAddRow({QStringLiteral("x")}));
    // Capacity: rows beyond twenty are refused.
    one.cArrayBegin(QStringLiteral("b"));
    one.cArraySetColumns({QStringLiteral("k")});
    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE(one.cArrayAddRow({QString::number(i)}));
    EXPECT_FALSE(one.cArrayAddRow({QStringLiteral("21")}));
}
