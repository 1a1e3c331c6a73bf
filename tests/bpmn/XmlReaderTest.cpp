#include "support/BpmnFixtures.h"

#include "bpmn/kClassXML.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

QString q(const char16_t* pText)
{
    return QString::fromUtf16(pText);
}

kClassXML readerOf(const QString& pText)
{
    kClassXML xml;
    xml.cSetDocument(pText);
    return xml;
}

// The ids of every element of that name, in the order the reader hands them out.
QStringList idsOf(kClassXML& pXml, const QString& pName)
{
    QStringList ids;
    while (pXml.cExtractElement(pName)) {
        QString id;
        pXml.cGetAttribute(QStringLiteral("id"), true, id);
        ids << id;
    }
    return ids;
}

}  // namespace

TEST(XmlReader, ElementsInDocumentOrderThenNone)
{
    kClassXML xml = readerOf(q(u"<p><bpmn:task id=\"a\"/><x/><bpmn:task id=\"b\">t</bpmn:task><bpmn:task id=\"c\"/></p>"));
    EXPECT_EQ(idsOf(xml, QStringLiteral("bpmn:task")), (QStringList{"a", "b", "c"}));
    EXPECT_FALSE(xml.cExtractElement(QStringLiteral("bpmn:task")));
}

// Mended: an element without attributes no longer comes before an earlier one with attributes
// (a trailing empty diagram hid the main one).
TEST(XmlReader, ElementsWithAndWithoutAttributesInDocumentOrder)
{
    kClassXML xml = readerOf(q(u"<p><n id=\"1\">a</n><n>b</n></p>"));
    ASSERT_TRUE(xml.cExtractElement(QStringLiteral("n")));
    EXPECT_EQ(xml.StartTag, QStringLiteral(" id=\"1\""));
    ASSERT_TRUE(xml.cExtractElement(QStringLiteral("n")));
    EXPECT_EQ(xml.cElementView().toString(), QStringLiteral("b"));
    EXPECT_TRUE(xml.StartTag.isEmpty());
}

// Mended: the whole name is matched, unless the beginning is asked for.
TEST(XmlReader, WholeNamesOrTheBeginningOfNames)
{
    const QString text = q(u"<p><dataObjectReference id=\"r\"/><dataObject id=\"o\"/><dataObject\tid=\"t\"/></p>");
    kClassXML whole = readerOf(text);
    EXPECT_EQ(idsOf(whole, QStringLiteral("dataObject")), (QStringList{"o", "t"}));
    kClassXML start = readerOf(text);
    QStringList ids;
    while (start.cExtractElement(QStringLiteral("dataObject"), true)) {
        QString id;
        start.cGetAttribute(QStringLiteral("id"), true, id);
        ids << id;
    }
    EXPECT_EQ(ids, (QStringList{"r", "o", "t"}));
}

TEST(XmlReader, SelfClosingElementText)
{
    kClassXML xml = readerOf(q(u"<p><w x=\"1\" y=\"2\"/></p>"));
    ASSERT_TRUE(xml.cExtractElement(QStringLiteral("w")));
    EXPECT_EQ(xml.cElementView().toString(), QStringLiteral(" x=\"1\" y=\"2\""));
    EXPECT_EQ(xml.StartTag, QStringLiteral(" x=\"1\" y=\"2\"/"));
    EXPECT_TRUE(xml.cElementContent().isEmpty());
}

// Mended: two byte-identical elements are two elements.
TEST(XmlReader, IdenticalElementsAreReturnedEachOnce)
{
    kClassXML xml = readerOf(q(u"<e><w x=\"5\" y=\"5\"/><w x=\"5\" y=\"5\"/></e>"));
    EXPECT_TRUE(xml.cExtractElement(QStringLiteral("w")));
    EXPECT_TRUE(xml.cExtractElement(QStringLiteral("w")));
    EXPECT_FALSE(xml.cExtractElement(QStringLiteral("w")));
}

// Mended: an element ends at its own end tag; the inner one of the same name comes next.
TEST(XmlReader, NestedElementOfTheSameName)
{
    kClassXML xml = readerOf(q(u"<p><s id=\"outer\"><s id=\"inner\"><t/></s><u/></s><s id=\"next\"/></p>"));
    ASSERT_TRUE(xml.cExtractElement(QStringLiteral("s")));
    EXPECT_TRUE(xml.cElementView().endsWith(u"<u/>"));
    EXPECT_EQ(idsOf(xml, QStringLiteral("s")), (QStringList{"inner", "next"}));
}

// Mended: comments, CDATA sections and processing instructions are not searched.
TEST(XmlReader, MarkupOutsideElementsIsNotSearched)
{
    kClassXML xml = readerOf(q(u"<p><!-- <t id=\"c\"/> --><![CDATA[<t id=\"d\"/>]]><?pi <t id=\"e\"/>?><t id=\"real\"/></p>"));
    EXPECT_EQ(idsOf(xml, QStringLiteral("t")), QStringList{"real"});
}

// Mended: a search for bpmn:lane no longer takes a bpmn:laneSet for a lane.
TEST(XmlReader, LaneSearchSkipsLaneSets)
{
    kClassXML xml = readerOf(q(u"<p><bpmn:laneSet id=\"ls\"><bpmn:lane id=\"l1\"/><bpmn:lane>x</bpmn:lane></bpmn:laneSet>"
                               u"<bpmn:lane/></p>"));
    ASSERT_TRUE(xml.cExtractElement(QStringLiteral("bpmn:lane")));
    QString id;
    ASSERT_TRUE(xml.cGetAttribute(QStringLiteral("id"), true, id));
    EXPECT_EQ(id, QStringLiteral("l1"));
    ASSERT_TRUE(xml.cExtractElement(QStringLiteral("bpmn:lane")));
    EXPECT_EQ(xml.cElementContent().toString(), QStringLiteral("x"));
    ASSERT_TRUE(xml.cExtractElement(QStringLiteral("bpmn:lane")));
    EXPECT_TRUE(xml.cElementContent().isEmpty());
    EXPECT_FALSE(xml.cExtractElement(QStringLiteral("bpmn:lane")));
}

TEST(XmlReader, AttributeForms)
{
    const struct { const char16_t* Tag; const char16_t* Name; bool Found; const char16_t* Value; } cases[] = {
        {u"<e Id=\"x1\"/>", u"id", true, u"x1"},                          // any letter case
        {u"<e id='x2'/>", u"id", true, u"x2"},                            // single quotes
        {u"<e id = \"x3\"/>", u"id", true, u"x3"},                        // blanks at "="
        {u"<e\tid=\"x4\"/>", u"id", true, u"x4"},                         // mended: a tab before the name
        {u"<e\r\n id=\"x5\"/>", u"id", true, u"x5"},                      // mended: a line break
        {u"<e name=\"Client's order\"/>", u"name", true, u"Client's order"},  // mended: apostrophe inside
        {u"<e name='say \"hi\"'/>", u"name", true, u"say \"hi\""},
        {u"<e name=\"a > b\"/>", u"name", true, u"a > b"},
        {u"<e xid=\"no\"/>", u"id", false, u""},
        {u"<e note='id=\"no\"'/>", u"id", false, u""},                    // not inside another value
        {u"<e>id=\"text\"</e>", u"id", false, u""},                       // not in content
    };
    for (const auto& c : cases) {
        kClassXML xml = readerOf(q(c.Tag));
        ASSERT_TRUE(xml.cExtractElement(QStringLiteral("e"))) << QString::fromUtf16(c.Tag).toStdString();
        QString value = QStringLiteral("unset");
        EXPECT_EQ(xml.cGetAttribute(q(c.Name), true, value), c.Found) << QString::fromUtf16(c.Tag).toStdString();
        EXPECT_EQ(value, q(c.Value)) << QString::fromUtf16(c.Tag).toStdString();
    }
}

TEST(XmlReader, StartTagKeepsAValueWithAGreaterThanSign)
{
    kClassXML xml = readerOf(q(u"<e name=\"a > b\" id=\"1\">x</e>"));
    ASSERT_TRUE(xml.cExtractElement(QStringLiteral("e")));
    EXPECT_EQ(xml.StartTag, QStringLiteral(" name=\"a > b\" id=\"1\""));
}

TEST(XmlReader, MissingAttributeOptionalOrRequired)
{
    kClassXML xml = readerOf(q(u"<e a=\"1\"/>"));
    ASSERT_TRUE(xml.cExtractElement(QStringLiteral("e")));
    QString value = QStringLiteral("old");
    EXPECT_TRUE(xml.cGetAttribute(QStringLiteral("b"), false, value));
    EXPECT_TRUE(value.isEmpty());
    value = QStringLiteral("old");
    EXPECT_FALSE(xml.cGetAttribute(QStringLiteral("b"), true, value));
    EXPECT_TRUE(value.isEmpty());
    int number = 7;
    EXPECT_TRUE(xml.cGetAttributeInt(QStringLiteral("b"), false, number));
    EXPECT_EQ(number, 0);
}

TEST(XmlReader, SecondReadGivesTheNextAttribute)
{
    // Mended: a read attribute is consumed whatever its quotes.
    kClassXML xml = readerOf(q(u"<e id='own' ><c id=\"child\"/><c id=\"second\"/></e>"));
    ASSERT_TRUE(xml.cExtractElement(QStringLiteral("e")));
    QString id;
    ASSERT_TRUE(xml.cGetAttribute(QStringLiteral("id"), true, id));
    EXPECT_EQ(id, QStringLiteral("own"));
    ASSERT_TRUE(xml.cGetAttribute(QStringLiteral("id"), true, id));
    EXPECT_EQ(id, QStringLiteral("child"));
    EXPECT_FALSE(xml.cElementText().contains(u"child"));
    EXPECT_TRUE(xml.cElementText().contains(u"second"));
    // The start-tag read looks at the element's own attributes only.
    kClassXML named = readerOf(q(u"<g id=\"g\"><c name=\"child\"/></g>"));
    ASSERT_TRUE(named.cExtractElement(QStringLiteral("g")));
    QString name = QStringLiteral("x");
    EXPECT_TRUE(named.cGetStartTagAttribute(QStringLiteral("name"), false, name));
    EXPECT_TRUE(name.isEmpty());
}

TEST(XmlReader, IntegerConversion)
{
    const struct { const char16_t* Text; int Value; } cases[] = {
        {u"12.7", 12}, {u"-3.9", -3}, {u"1,234", 1}, {u"12px", 0}, {u"1e3", 1000},  // 1e3 mended
        {u"-2.5E1", -25}, {u"", 0}, {u"abc", 0}, {u"99999999999", 0}, {u"1e300", 0}, {u" 42 ", 42},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kClassXML::FTextToInt(q(c.Text)), c.Value) << QString::fromUtf16(c.Text).toStdString();
}

TEST(XmlReader, BooleanConversion)
{
    const struct { const char16_t* Text; bool Value; } cases[] = {
        {u"true", true}, {u"True", true}, {u"1", true}, {u"on", true}, {u"sim", true},
        {u"yes", false}, {u"false", false}, {u"", false},
    };
    for (const auto& c : cases) {
        kClassXML xml = readerOf(QStringLiteral("<e v=\"%1\"/>").arg(q(c.Text)));
        ASSERT_TRUE(xml.cExtractElement(QStringLiteral("e")));
        bool value = !c.Value;
        EXPECT_TRUE(xml.cGetAttributeBool(QStringLiteral("v"), true, value));
        EXPECT_EQ(value, c.Value) << QString::fromUtf16(c.Text).toStdString();
    }
}

TEST(XmlReader, InnerTexts)
{
    QString value;
    EXPECT_TRUE(kClassXML::cGetElementText(q(u"<g><d>a <b>x</b> &amp; c</d></g>"), QStringLiteral("d"), value));
    EXPECT_EQ(value, QStringLiteral("a <b>x</b> &amp; c"));
    EXPECT_TRUE(kClassXML::cGetElementText(q(u"<bpmn:Documentation>Doc</bpmn:Documentation>"),
                                           QStringLiteral("bpmn:documentation"), value));
    EXPECT_EQ(value, QStringLiteral("Doc"));
    EXPECT_FALSE(kClassXML::cGetElementText(q(u"<d>open"), QStringLiteral("d"), value));
    // The extraction itself wants the exact letter case.
    kClassXML xml = readerOf(q(u"<bpmn:Documentation>Doc</bpmn:Documentation>"));
    EXPECT_FALSE(xml.cExtractElement(QStringLiteral("bpmn:documentation")));

    EXPECT_TRUE(kClassXML::cGetValueBefore(q(u"<n value=\"one\" xml:lang=\"en\"/><n value=\"dos\" xml:lang=\"es\"/>"),
                                           QStringLiteral(" value=\""), value, QStringLiteral("\" xml:lang=\"es\"")));
    EXPECT_EQ(value, QStringLiteral("dos"));
    EXPECT_FALSE(kClassXML::cGetValueBefore(q(u"<n val=\"x\" xml:lang=\"es\"/>"), QStringLiteral(" value=\""), value,
                                            QStringLiteral("\" xml:lang=\"es\"")));
}

TEST(XmlReader, LoadFromFile)
{
    kClassXML xml;
    EXPECT_FALSE(xml.cLoadFromFile(QStringLiteral("/nonexistent/folder/file.bpmn")));
    EXPECT_TRUE(xml.cDocument().isEmpty());
    EXPECT_TRUE(xml.cLoadFromFile(bpmnfixtures::writeFile(QStringLiteral("empty.bpmn"), QByteArray())));
    EXPECT_TRUE(xml.cDocument().isEmpty());
    EXPECT_TRUE(xml.cLoadFromFile(bpmnfixtures::writeFile(QStringLiteral("mark.bpmn"), QByteArray("\xEF\xBB\xBF<a/>"))));
    EXPECT_EQ(xml.cDocument(), QStringLiteral("<a/>"));
}

namespace {

// Every element a three-level walk finds: for each level-1 name, each of its elements, then in
// it each level-2 name, and in that each level-3 name; "level:name[text]" per element.
QStringList walkOf(const QString& pText, const QStringList& pLevel1, const QStringList& pLevel2,
                   const QStringList& pLevel3)
{
    QStringList found;
    kClassXML top;
    top.cSetDocument(pText);
    for (const QString& name1 : pLevel1)
        while (top.cExtractElement(name1)) {
            found << QStringLiteral("1:%1[%2]").arg(name1, top.cElementView());
            kClassXML middle;
            middle.cSetDocumentFromElement(top);
            for (const QString& name2 : pLevel2)
                while (middle.cExtractElement(name2)) {
                    found << QStringLiteral("2:%1[%2]").arg(name2, middle.cElementView());
                    kClassXML inner;
                    inner.cSetDocumentFromElement(middle);
                    for (const QString& name3 : pLevel3)
                        while (inner.cExtractElement(name3))
                            found << QStringLiteral("3:%1[%2]").arg(name3, inner.cElementContent());
                }
        }
    return found;
}

}  // namespace

// Documents as other tools write them: the elements each level finds, whatever the markup around.
TEST(XmlReader, WalksOverDocumentsOfOtherTools)
{
    const QStringList procs{QStringLiteral("m:process")}, kids{QStringLiteral("m:task"), QStringLiteral("m:flow")},
        leaves{QStringLiteral("m:doc")};
    const struct { const char16_t* Text; QStringList Found; } cases[] = {
        // Another prefix; self-closing and open elements; names asked in turn.
        {u"<m:defs><m:process id='p'><m:flow id=\"f\"/><m:task id=\"t\"><m:doc>d</m:doc></m:task></m:process></m:defs>",
         {"1:m:process[ id='p'><m:flow id=\"f\"/><m:task id=\"t\"><m:doc>d</m:doc></m:task>]",
          "2:m:task[ id=\"t\"><m:doc>d</m:doc>]", "3:m:doc[d]", "2:m:flow[ id=\"f\"]"}},
        // Comments, CDATA and processing instructions holding tags and end tags.
        {u"<?xml version=\"1.0\"?><!-- <m:process> --><m:process><?pi </m:process>?><m:task><![CDATA[</m:task>"
         u"<m:doc>no</m:doc>]]><m:doc>yes</m:doc><!-- </m:task> --></m:task></m:process>",
         {"1:m:process[<?pi </m:process>?><m:task><![CDATA[</m:task><m:doc>no</m:doc>]]><m:doc>yes</m:doc>"
          "<!-- </m:task> --></m:task>]",
          "2:m:task[<![CDATA[</m:task><m:doc>no</m:doc>]]><m:doc>yes</m:doc><!-- </m:task> -->]", "3:m:doc[yes]"}},
        // Quoted ">" and "<" in attributes of either quote; a declaration.
        {u"<!DOCTYPE x><m:process a='1>2' b=\"<m:task>\"><m:task n='x\"y>'/><m:task n=\"a'b\">"
         u"<m:doc>q</m:doc></m:task></m:process>",
         {"1:m:process[ a='1>2' b=\"<m:task>\"><m:task n='x\"y>'/><m:task n=\"a'b\"><m:doc>q</m:doc></m:task>]",
          "2:m:task[ n='x\"y>']", "2:m:task[ n=\"a'b\"><m:doc>q</m:doc>]", "3:m:doc[q]"}},
        // Nested elements of the same name at every level; two processes.
        {u"<r><m:process id='a'><m:task id='o'><m:task id='i'/><m:doc>1</m:doc></m:task></m:process>"
         u"<m:process id='b'><m:flow><m:flow/></m:flow></m:process></r>",
         {"1:m:process[ id='a'><m:task id='o'><m:task id='i'/><m:doc>1</m:doc></m:task>]",
          "2:m:task[ id='o'><m:task id='i'/><m:doc>1</m:doc>]", "3:m:doc[1]", "2:m:task[ id='i']",
          "1:m:process[ id='b'><m:flow><m:flow/></m:flow>]", "2:m:flow[<m:flow/>]", "2:m:flow[]"}},
        // An element without its end tag is not found, nor are those after it; a lone "<".
        {u"<m:process><m:task>a < b</m:task><m:flow><m:task/></m:process>",
         {"1:m:process[<m:task>a < b</m:task><m:flow><m:task/>]", "2:m:task[a < b]", "2:m:task[]"}},
        // An end tag only inside a comment closes nothing.
        {u"<m:process><m:task><!-- </m:task> --></m:process>", {"1:m:process[<m:task><!-- </m:task> -->]"}},
        // An unclosed comment ends the search.
        {u"<m:process><m:task/></m:process><!-- <m:process/>", {"1:m:process[<m:task/>]", "2:m:task[]"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(walkOf(q(c.Text), procs, kids, leaves).join(u'\n').toStdString(), c.Found.join(u'\n').toStdString())
            << QString::fromUtf16(c.Text).toStdString();
}

// Setting the same text again starts over; a text of the same length is read as itself.
TEST(XmlReader, SettingADocumentAgainStartsOver)
{
    const QString first = q(u"<p><a id=\"1\"/><a id=\"2\"/></p>");
    kClassXML xml = readerOf(first);
    ASSERT_TRUE(xml.cExtractElement(QStringLiteral("a")));
    xml.cSetDocument(first);
    EXPECT_EQ(idsOf(xml, QStringLiteral("a")), (QStringList{"1", "2"}));
    xml.cSetDocument(q(u"<p><a id=\"3\"/><b id=\"4\"/></p>"));
    EXPECT_EQ(idsOf(xml, QStringLiteral("a")), QStringList{"3"});
    QString changed = first;
    changed.replace(u'1', u'5');
    xml.cSetDocument(changed);
    EXPECT_EQ(idsOf(xml, QStringLiteral("a")), (QStringList{"5", "2"}));
    // A reader copied keeps its own place.
    xml.cSetDocument(first);
    ASSERT_TRUE(xml.cExtractElement(QStringLiteral("a")));
    kClassXML copy = xml;
    EXPECT_EQ(idsOf(copy, QStringLiteral("a")), QStringList{"2"});
    EXPECT_EQ(idsOf(xml, QStringLiteral("a")), QStringList{"2"});
}
