#include "bpmn/kClassBPMN_Reader.h"

#include <gtest/gtest.h>

namespace {

const QString twoLaneSets = QStringLiteral(
    "<d><process id=\"P\"><laneSet id=\"S1\"><lane id=\"L1\"/><lane id=\"L2\"/></laneSet>"
    "<laneSet id=\"S2\"><lane id=\"L3\"/><lane id=\"L4\"/></laneSet></process></d>");

QString idAt(kClassBPMN_Reader& pReader, int pLevel)
{
    QString id;
    return pReader.cGetId(pLevel, id) ? id : QStringLiteral("<none>");
}

}  // namespace

TEST(BpmnReader, WalksThreeLevels)
{
    kClassBPMN_Reader reader;
    ASSERT_TRUE(reader.cSetText(twoLaneSets));
    ASSERT_TRUE(reader.cFindLevel1(QStringLiteral("process")));
    ASSERT_TRUE(reader.cFindLevel2(QStringLiteral("laneSet")));
    ASSERT_TRUE(reader.cFindLevel3(QStringLiteral("lane")));
    EXPECT_EQ(idAt(reader, 3), QStringLiteral("L1"));
    ASSERT_TRUE(reader.cFindNext(3));
    EXPECT_EQ(idAt(reader, 3), QStringLiteral("L2"));
    EXPECT_FALSE(reader.cFindNext(3));
    ASSERT_TRUE(reader.cFindNext(2));
    EXPECT_EQ(idAt(reader, 2), QStringLiteral("S2"));
    EXPECT_EQ(reader.Level, 3);
    ASSERT_TRUE(reader.cFindLevel3(QStringLiteral("lane")));
    EXPECT_EQ(idAt(reader, 3), QStringLiteral("L3"));
    ASSERT_TRUE(reader.cFindNext(3));
    EXPECT_EQ(idAt(reader, 3), QStringLiteral("L4"));
    EXPECT_FALSE(reader.cFindNext(2));
    EXPECT_FALSE(reader.cFindNext(1));
}

TEST(BpmnReader, LevelGatesAttributeReads)
{
    kClassBPMN_Reader reader;
    ASSERT_TRUE(reader.cSetText(twoLaneSets));
    ASSERT_TRUE(reader.cFindLevel1(QStringLiteral("process")));
    ASSERT_TRUE(reader.cFindLevel2(QStringLiteral("laneSet")));
    QString value;
    EXPECT_FALSE(reader.cGetAttribute(3, QStringLiteral("id"), value, false));
    EXPECT_FALSE(reader.cGetAttribute(4, QStringLiteral("id"), value, false));
    EXPECT_FALSE(reader.cFindLevel3(QStringLiteral("nothing")));
    EXPECT_EQ(reader.Level, 2);
    EXPECT_FALSE(reader.cFindLevel1(QStringLiteral("nothing")));
    EXPECT_EQ(reader.Level, 0);
    EXPECT_FALSE(reader.cSetText(QString()));
    EXPECT_TRUE(reader.Text.isEmpty());
}

TEST(BpmnReader, IdsAndNames)
{
    kClassBPMN_Reader reader;
    ASSERT_TRUE(reader.cSetText(QStringLiteral("<p><g id=\"G\"><c id=\"C\" name=\"Child\"/></g></p>")));
    ASSERT_TRUE(reader.cFindLevel1(QStringLiteral("p")));
    ASSERT_TRUE(reader.cFindLevel2(QStringLiteral("g")));
    QString name = QStringLiteral("x");
    EXPECT_TRUE(reader.cGetStartTagName(2, name));
    EXPECT_TRUE(name.isEmpty());
    EXPECT_TRUE(reader.cGetName(2, name));
    EXPECT_EQ(name, QStringLiteral("Child"));
    // The second id read gives the first child's id.
    EXPECT_EQ(idAt(reader, 2), QStringLiteral("G"));
    EXPECT_EQ(idAt(reader, 2), QStringLiteral("C"));
    EXPECT_EQ(idAt(reader, 2), QStringLiteral("<none>"));
}

TEST(BpmnReader, Translations)
{
    kClassBPMN_Reader reader;
    ASSERT_TRUE(reader.cSetText(QStringLiteral(
        "<p><t id=\"T\" name=\"Tarea\"><x><i18n:translation target=\"@name\" xml:lang=\"en\">Task</i18n:translation>"
        "<i18n:translation xml:lang=\"de\" target=\"@name\">Aufgabe</i18n:translation>"
        "<i18n:translation target=\"@name\" xml:lang=\"fr\"></i18n:translation></x></t>"
        "<f id=\"F\"><n value=\"Flow\" xml:lang=\"en\"/><n value=\"\" xml:lang=\"fr\"/></f></p>")));
    ASSERT_TRUE(reader.cFindLevel1(QStringLiteral("p")));
    ASSERT_TRUE(reader.cFindLevel2(QStringLiteral("t")));
    QString text = QStringLiteral("kept");
    EXPECT_TRUE(reader.cGetNameTranslation(2, text, QStringLiteral("en")));
    EXPECT_EQ(text, QStringLiteral("Task"));
    text = QStringLiteral("kept");
    EXPECT_FALSE(reader.cGetNameTranslation(2, text, QStringLiteral("de")));  // other attribute order
    EXPECT_FALSE(reader.cGetNameTranslation(2, text, QStringLiteral("fr")));  // empty
    EXPECT_FALSE(reader.cGetNameTranslation(1, text, QStringLiteral("en")));
    EXPECT_EQ(text, QStringLiteral("kept"));
    ASSERT_TRUE(reader.cFindLevel2(QStringLiteral("f")));
    EXPECT_TRUE(reader.cGetValueTranslation(2, text, QStringLiteral("en")));
    EXPECT_EQ(text, QStringLiteral("Flow"));
    EXPECT_FALSE(reader.cGetValueTranslation(2, text, QStringLiteral("fr")));
    EXPECT_TRUE(reader.cHasNameTranslation(QStringLiteral("en")));
    EXPECT_FALSE(reader.cHasNameTranslation(QStringLiteral("EN")));
    EXPECT_FALSE(reader.cHasNameTranslation(QStringLiteral("de")));
}

TEST(BpmnReader, CategoryValueByReference)
{
    kClassBPMN_Reader reader;
    ASSERT_TRUE(reader.cSetText(QStringLiteral(
        "<d><category id=\"K1\"><categoryValue id=\"CategoryValue_10\" value=\"Ten\"/></category>"
        "<category id=\"K2\"><categoryValue id=\"CategoryValue_2\" value=\"Two\"/>"
        "<categoryValue id=\"CategoryValue_3\" value=\"Three\"/></category></d>")));
    QString value;
    // A reference that is the beginning of another one takes the first element holding it.
    EXPECT_TRUE(reader.cFindCategoryValue(QStringLiteral("category"), QStringLiteral("CategoryValue_1"), value));
    EXPECT_EQ(value, QStringLiteral("Ten"));
    // An element holding several values gives its first value.
    EXPECT_TRUE(reader.cFindCategoryValue(QStringLiteral("category"), QStringLiteral("CategoryValue_3"), value));
    EXPECT_EQ(value, QStringLiteral("Two"));
    EXPECT_FALSE(reader.cFindCategoryValue(QStringLiteral("category"), QStringLiteral("Missing"), value));
}
