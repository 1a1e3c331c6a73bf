// The XPDL reader's element parsers: attributes, activity types, graphics, descriptions, lane
// placement and connection docks, each on the text of one element.
#include "imports/kClassXPDLImport.h"

#include "diagram/kfgDocks.h"
#include "platform/TRect.h"
#include "support/TestText.h"

#include <QPoint>

#include <gtest/gtest.h>

#include <memory>

using vimotest::S;

namespace {

// GoogleTest writes its failure messages to a standard stream, which takes no QString, so case
// texts pass through here first. The result is UTF-8, which keeps accented letters readable in the
// output.
std::string text(const QString& pText)
{
    return pText.toStdString();
}

// Fills the fields that the lane and dock tests work with and leaves the others at the defaults of
// the row type. BoundaryVisible starts as true on purpose: the lane test can only see a placement
// switch it off if it was on before.
kXPDLNode placedNode(const char* pId, int pX, int pY, int pWidth, int pHeight, int pObjOccType = 0)
{
    kXPDLNode node;
    node.Id = QString::fromLatin1(pId);
    node.X = pX;
    node.Y = pY;
    node.Width = pWidth;
    node.Height = pHeight;
    node.ObjOccType = pObjOccType;
    node.BoundaryVisible = true;
    return node;
}

}  // namespace

TEST(XpdlParsers, AttributesAfterAnyWhiteSpaceInTheirOwnStartTag)
{
    // Each text begins right behind the element's name, so the white space before the first
    // attribute is part of it. That space is needed: the last row has none and its Id is not
    // found. A name that is only the tail of a longer one does not count either, so with
    // Rename="r" before Name="y" the value is y.
    const struct {
        const char16_t* text;
        const char16_t* name;
        // True keeps the search inside the element's own start tag, false lets it run on into the
        // children. The two rows with the Color attribute have the same text: with true the value
        // stays at "default", with false it becomes "Color".
        bool ownTag;
        // What a required read must return. An optional read returns true in every row, found or
        // not, so its result says nothing about presence and the untouched "default" has to show
        // it.
        bool found;
        const char16_t* value;
    } cases[] = {
        {u" Id=\"a\" Name = \"x\">", u"Name", true, true, u"x"},
        {u" Id=\"a\" Name  =  \"x\">", u"Name", true, true, u"x"},
        {u" Id=\"a\"\tName=\"x\">", u"Name", true, true, u"x"},
        {u" Id=\"a\"\r\n      Name=\"x\">", u"Name", true, true, u"x"},
        {u" Id=\"a\" Name='it\"s'>", u"Name", true, true, u"it\"s"},
        {u" Id=\"a\" NAME=\"x\">", u"name", true, true, u"x"},
        {u" Rename=\"r\" Name=\"y\">", u"Name", true, true, u"y"},
        {u" XName=\"q\">", u"Name", true, false, u"default"},
        // A quoted ">" does not end the start tag; a child's Name is not the element's.
        {u" Label=\"Total > 5\" Name=\"n\">", u"Name", true, true, u"n"},
        {u" Id=\"a\">\r\n<ExtendedAttribute Name=\"Color\" />", u"Name", true, false, u"default"},
        {u" Id=\"a\">\r\n<ExtendedAttribute Name=\"Color\" />", u"Name", false, true, u"Color"},
        {u" Id=\"a\"><Description>Name=\"doc\"</Description>", u"Name", true, false, u"default"},
        {u" Id=\"abc", u"Id", true, false, u"default"},
        {u"Id=\"a\"", u"Id", true, false, u"default"},
    };
    for (const auto& c : cases) {
        QString value = QStringLiteral("default");
        EXPECT_TRUE(kClassXPDLImport::FRead_Attribute(S(c.text), S(c.name), value, false, false, c.ownTag))
            << text(S(c.text));
        EXPECT_EQ(value, S(c.value)) << text(S(c.text));
        // The same text is read again as a required attribute, with a fresh variable so that the
        // first read cannot influence it. Now a missing attribute, an unclosed quote or a missing
        // leading space makes the call return false.
        QString required = QStringLiteral("default");
        EXPECT_EQ(kClassXPDLImport::FRead_Attribute(S(c.text), S(c.name), required, false, true, c.ownTag), c.found)
            << text(S(c.text));
    }
}

TEST(XpdlParsers, NumericAttributesKeepTheirIntegerPart)
{
    // The texts stand for the value of X, and the last column is what the caller's variable holds
    // afterwards. A required number is cut at the first mark that does not belong to an integer:
    // "1,234.5" gives 1, not 1234. Where no integer part is left, as in ".5", "abc" or an empty
    // value, it becomes 0. The optional rows show such texts kept as they are, so a caller that
    // converts them later has to expect text that is no number.
    const struct {
        const char16_t* value;
        bool required;
        bool result;
        const char16_t* read;
    } cases[] = {
        {u"12.7", true, true, u"12"},       {u"-12.7", true, true, u"-12"},  {u"1,234.5", true, true, u"1"},
        {u".5", true, true, u"0"},          {u".5", false, true, u".5"},     {u"", true, true, u"0"},
        {u"abc", true, true, u"0"},         {u"abc", false, true, u"abc"},   {u"4294967295", false, true, u"4294967295"},
        {u"", false, true, u""},
    };
    for (const auto& c : cases) {
        // No row expects 7, so a read that returned true without writing its value would be
        // noticed.
        QString value = QStringLiteral("7");
        const QString element = QStringLiteral(" X=\"") + S(c.value) + QStringLiteral("\"");
        EXPECT_EQ(kClassXPDLImport::FRead_Attribute(element, QStringLiteral("X"), value, true, c.required), c.result)
            << text(element);
        EXPECT_EQ(value, S(c.read)) << text(element);
    }
    // Absent and empty are different things for a required number. Without the attribute the call
    // fails and the caller's 7 survives, while X="" in the table above succeeds and gives 0.
    QString kept = QStringLiteral("7");
    EXPECT_FALSE(kClassXPDLImport::FRead_Attribute(QStringLiteral(" Y=\"1\""), QStringLiteral("X"), kept, true, true));
    EXPECT_EQ(kept, QStringLiteral("7"));
    // For a required text the rule is stricter than for a number: an Id that is present but empty
    // fails, just like a missing one.
    QString empty = QStringLiteral("7");
    EXPECT_FALSE(kClassXPDLImport::FRead_Attribute(QStringLiteral(" Id=\"\""), QStringLiteral("Id"), empty, false, true));
}

TEST(XpdlParsers, AttributeNextWalksThePoints)
{
    // The second point differs from the first in two ways that the walk must bear: its attributes
    // start after a line break instead of a space, and its coordinate has a fraction, so 30.9 must
    // come out as 30.
    QString block = QStringLiteral("<ConnectorGraphicsInfo ToolId=\"T\">\r\n <Coordinates XCoordinate=\"10\" YCoordinate=\"20\" />"
                                   "\r\n <Coordinates\r\n XCoordinate=\"30.9\" YCoordinate=\"40\" /></ConnectorGraphicsInfo>");
    QString value;
    ASSERT_TRUE(kClassXPDLImport::FRead_AttributeNext(block, QStringLiteral("XCoordinate"), value, true, true));
    EXPECT_EQ(value, QStringLiteral("10"));
    // This call is the same as the one before, word for word, yet it has to give the next point.
    // The result depends on the calls already made with this block, so their order and number
    // matter.
    ASSERT_TRUE(kClassXPDLImport::FRead_AttributeNext(block, QStringLiteral("XCoordinate"), value, true, true));
    EXPECT_EQ(value, QStringLiteral("30"));
    // With no point left the call returns false and the value still holds the 30 of the last
    // point. A loop over the points must therefore stop on the result, since the value alone looks
    // like one more point.
    EXPECT_FALSE(kClassXPDLImport::FRead_AttributeNext(block, QStringLiteral("XCoordinate"), value, true, true));
    EXPECT_EQ(value, QStringLiteral("30"));
}

// Each activity on its own: the type, the kind, the loop and which counter rose.
TEST(XpdlParsers, ActivitiesAreTypedByTheElementsThatQualifyThem)
{
    // The argument becomes the child of Task that narrows its type. An empty argument leaves a
    // bare Task, which is read as the general type 190.
    const QString task = QStringLiteral("<Implementation><Task>%1</Task></Implementation>");
    const QString doc = QStringLiteral("<Documentation>%1</Documentation>");
    const struct {
        QString text;
        // The kind is the coarse class and the type refines it: in these rows tasks have kind 3,
        // routes 4, events 5, a group 8 and an annotation 9. The loop is read for tasks only as
        // far as the rows show: the Parallel route with a MultiInstance loop still gives 0.
        int type, kind, loop;
        // Each row raises one counter at most. The counters do not simply follow the kind: an
        // element with no recognised child gets type 190 and kind 3 as a fallback but counts as no
        // task, and the two artifact rows raise nothing. QuantTasks can thus be lower than the
        // number of nodes of kind 3.
        int tasks, gateways, events;
    } cases[] = {
        {task.arg(QString()), 190, 3, 0, 1, 0, 0},
        {task.arg(QStringLiteral("<TaskService />")), 191, 3, 0, 1, 0, 0},
        {task.arg(QStringLiteral("<TaskSend />")), 192, 3, 0, 1, 0, 0},
        {task.arg(QStringLiteral("<TaskReceive />")), 193, 3, 0, 1, 0, 0},
        {task.arg(QStringLiteral("<TaskUser />")), 194, 3, 0, 1, 0, 0},
        {task.arg(QStringLiteral("<TaskManual />")), 195, 3, 0, 1, 0, 0},
        {task.arg(QStringLiteral("<TaskBusinessRule />")), 196, 3, 0, 1, 0, 0},
        {task.arg(QStringLiteral("<TaskScript />")), 197, 3, 0, 1, 0, 0},
        {QStringLiteral("<Implementation></Implementation>"), 190, 3, 0, 1, 0, 0},
        // A self-closed Implementation is no task block.
        {QStringLiteral("<Implementation />"), 190, 3, 0, 0, 0, 0},
        {task.arg(QString()) + QStringLiteral("<Loop LoopType=\"MultiInstance\"><LoopMultiInstance /></Loop>"), 190, 3, 2, 1, 0, 0},
        {task.arg(QString()) + QStringLiteral("<Loop LoopType=\"Standard\" />"), 190, 3, 1, 1, 0, 0},
        {task.arg(QString()) + QStringLiteral("<Loop LoopType=\"None\" />"), 190, 3, 0, 1, 0, 0},
        // A loop word outside the Loop element is no loop.
        {task.arg(QString()) + doc.arg(QStringLiteral("Standard MultiInstance")), 190, 3, 0, 1, 0, 0},
        {QStringLiteral("<Route GatewayType=\"Parallel\" /><Loop LoopType=\"MultiInstance\" />"), 151, 4, 0, 0, 1, 0},
        {QStringLiteral("<Route GatewayType=\"Exclusive\" MarkerVisible=\"false\" />"), 154, 4, 0, 0, 1, 0},
        {QStringLiteral("<Route GatewayType=\"Exclusive\" ExclusiveType=\"Data\" />"), 155, 4, 0, 0, 1, 0},
        {QStringLiteral("<Route />"), 150, 4, 0, 0, 1, 0},
        {QStringLiteral("<Route GatewayType=\"Exclusive\" />"), 150, 4, 0, 0, 1, 0},
        {QStringLiteral("<Route GatewayType=\"Complex\" />"), 156, 4, 0, 0, 1, 0},
        {QStringLiteral("<Route GatewayType=\"Inclusive\" />"), 152, 4, 0, 0, 1, 0},
        {QStringLiteral("<Route GatewayType=\"ParallelEventBased\" />"), 155, 4, 0, 0, 1, 0},
        // Words of the documentation and extended attributes leave the gateway as its tag says.
        {QStringLiteral("<Route GatewayType=\"Inclusive\" />") + doc.arg(QStringLiteral("Parallel, MarkerVisible"))
             + QStringLiteral("<ExtendedAttributes><ExtendedAttribute Name=\"Complex\" /></ExtendedAttributes>"),
         152, 4, 0, 0, 1, 0},
        {QStringLiteral("<Event><IntermediateEvent Trigger=\"Message\"><TriggerResultMessage CatchThrow=\"THROW\" /></IntermediateEvent></Event>"), 171, 5, 0, 0, 0, 1},
        {QStringLiteral("<Event><IntermediateEvent Trigger=\"Message\"><TriggerResultMessage CatchThrow=\"throw\" /></IntermediateEvent></Event>"), 171, 5, 0, 0, 0, 1},
        {QStringLiteral("<Event><IntermediateEvent Trigger=\"Message\" /></Event>"), 214, 5, 0, 0, 0, 1},
        {QStringLiteral("<Event><IntermediateEvent Trigger=\"Error\"><ResultError /></IntermediateEvent></Event>"), 170, 5, 0, 0, 0, 1},
        {QStringLiteral("<Event><EndEvent Result=\"ParallelMultiple\" /></Event>"), 188, 5, 0, 0, 0, 1},
        {QStringLiteral("<Event></Event>"), 170, 5, 0, 0, 0, 1},
        {QStringLiteral("<Event><StartEvent Trigger=\"Timer\" /></Event>"), 162, 5, 0, 0, 0, 1},
        // A start event whose documentation speaks of a timer stays a plain start event.
        {QStringLiteral("<Event><StartEvent Trigger=\"None\" /></Event>") + doc.arg(QStringLiteral("waits for the TIMER")), 160, 5, 0, 0, 0, 1},
        {QStringLiteral("<Event>\r\n<EndEvent Result=\"None\" />\r\n</Event><ExtendedAttributes><ExtendedAttribute Name=\"Message\" /></ExtendedAttributes>"), 180, 5, 0, 0, 0, 1},
        // The intermediate event of a later element gives no throw to this one.
        {QStringLiteral("<Event><IntermediateEvent Trigger=\"Signal\" /></Event>") + doc.arg(QStringLiteral("&quot;THROW&quot; \"THROW\"")), 215, 5, 0, 0, 0, 1},
        {QStringLiteral("<Artifact ArtifactType=\"Annotation\" TextAnnotation=\"x\" />"), 80, 9, 0, 0, 0, 0},
        {QStringLiteral("<Artifact ArtifactType=\"Group\"><Group Id=\"g\" /></Artifact>") + doc.arg(QStringLiteral("TextAnnotation")), 142, 8, 0, 0, 0, 0},
        {QStringLiteral("<EventHandlers /><Routes />") + doc.arg(QStringLiteral("Route Event")), 190, 3, 0, 0, 0, 0},
        {QString(), 190, 3, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // The counters are members that the classification raises, so each row needs a reader of
        // its own. With a shared one the second row would find 2 tasks where it expects 1.
        auto reader = std::make_unique<kClassXPDLImport>();
        // The start tag is closed before the row's text is added, so that text is read as the
        // content of the activity and not as more attributes.
        const QString element = QStringLiteral(" Id=\"a\" Name=\"n\">") + c.text;
        // No row expects -1, so every one of the four outputs must be written, also for an
        // activity with no recognisable child.
        int32_t type = -1, kind = -1, loop = -1, occType = -1;
        EXPECT_TRUE(reader->FActivity_Classify(element, type, kind, loop, occType));
        EXPECT_EQ(type, c.type) << text(c.text);
        EXPECT_EQ(kind, c.kind) << text(c.text);
        EXPECT_EQ(loop, c.loop) << text(c.text);
        // Here the value is 0 even for the two artifact rows. Nodes read from an Artifacts section
        // are different: there it repeats the type, as the node table in XpdlReadTest.cpp shows
        // with 142 and 142 for a group.
        EXPECT_EQ(occType, 0) << text(c.text);
        EXPECT_EQ(reader->QuantTasks, c.tasks) << text(c.text);
        EXPECT_EQ(reader->QuantGateways, c.gateways) << text(c.text);
        EXPECT_EQ(reader->QuantEvents, c.events) << text(c.text);
    }
}

// Colours in Bizagi's form, our own writer's and other tools' are read as the colours they name;
// a colour text that names none keeps its default and costs the element nothing.
TEST(XpdlParsers, GraphicsTakeDefaultsAndReadEveryColourForm)
{
    // The row's colours go into the first of two graphics records, while the second always offers
    // a fill of -1. Without a FillColor in the first, the fill is therefore -1 and not the
    // default. With FillColor="" the first record does have the attribute, so the search ends
    // there and the default is taken.
    const QString block = QStringLiteral(" Id=\"a\"><NodeGraphicsInfos><NodeGraphicsInfo ToolId=\"BizAgi\" Height=\"60.8\" Width=\"90\" %1>"
                                         "<Coordinates XCoordinate=\"120.5\" YCoordinate=\"-30\" /></NodeGraphicsInfo>"
                                         "<NodeGraphicsInfo ToolId=\"Other\" FillColor=\"-1\" /></NodeGraphicsInfos>");
    // The defaults are opaque colours seen as signed 32-bit numbers. F5F6FF is 16119551, and with
    // FF as the top byte the signed value is 16119551 - 16777216 = -657665. In the same way 03689A
    // gives -16553830.
    const int fillDefault = -657665, borderDefault = -16553830;
    const struct {
        const char16_t* colours;
        // Expected values are ARGB in a signed 32-bit number, which is why opaque colours are
        // negative. For "255,219,74" the bytes are FF, DB and 4A, and with the opaque FF in front
        // the result is FFFFDB4A.
        int fill, border;
    } cases[] = {
        // Each value comes from the first graphics record that has it.
        {u"", -1, borderDefault},
        {u"FillColor=\"-657665\" BorderColor=\"-16777216\"", -657665, -16777216},
        {u"FillColor=\"-1249281.9\" BorderColor=\"1,234\"", -1249281, 1},
        // Our own writer's form: "FFFF" and red, green, blue in hexadecimal, read as opaque ARGB.
        {u"FillColor=\"FFFFF5F6FF\" BorderColor=\"FFFF03689A\"", -657665, -16553830},
        {u"FillColor=\"FFFF000000\" BorderColor=\"FFFFFFFFFF\"", -16777216, -1},
        // Other tools' forms, opaque.
        {u"FillColor=\"#ffffcc\" BorderColor=\"#0,0,0\"", int32_t(0xFFFFFFCCu), int32_t(0xFF000000u)},
        {u"FillColor=\"#1A2B3C\" BorderColor=\"255,219,74\"", int32_t(0xFF1A2B3Cu), int32_t(0xFFFFDB4Au)},
        {u"FillColor=\" 12, 34 ,56 \" BorderColor=\"#255,0,128\"", int32_t(0xFF0C2238u), int32_t(0xFFFF0080u)},
        // Texts that name no colour: the default, the record kept.
        {u"FillColor=\"\"", fillDefault, borderDefault},
        {u"FillColor=\"4294967295\"", fillDefault, borderDefault},
        {u"BorderColor=\"blue\"", -1, borderDefault},
        {u"FillColor=\"#fc0\" BorderColor=\"#1234567\"", fillDefault, borderDefault},
        {u"FillColor=\"#12345g\" BorderColor=\"#-12345\"", fillDefault, borderDefault},
        // Three bytes or nothing: any other list of numbers is a decimal number, cut at its comma.
        {u"FillColor=\"256,0,0\" BorderColor=\"1,2,3,4\"", 256, 1},
        {u"FillColor=\"-1,2,3\" BorderColor=\"1,,3\"", -1, 1},
        {u"FillColor=\"FFFF03689\" BorderColor=\"FFFF03689A0\"", fillDefault, borderDefault},
        {u"FillColor=\"EEEE03689A\" BorderColor=\"FFFF0368G9\"", fillDefault, borderDefault},
        {u"FillColor=\"FFFF-03689\"", fillDefault, borderDefault},
    };
    for (const auto& c : cases) {
        int32_t x = 0, y = 0, width = 0, height = 0, fill = 0, border = 0;
        QString tool;
        // The outputs come in the order x, tool, border, fill, height, width, y. Six of them are
        // plain int32_t, so two swapped arguments would still compile. The case values keep border
        // and fill, and width and height, apart to reveal that.
        EXPECT_TRUE(kClassXPDLImport::FRead_NodeGraphicsInfo(block.arg(S(c.colours)), x, tool, border, fill, height, width, y))
            << text(S(c.colours));
        // Sizes and positions lose their fraction and are not rounded: 120.5 gives 120, and the
        // height 60.8 gives 60 where rounding would give 61. The minus sign of a coordinate is
        // kept.
        EXPECT_EQ(x, 120);
        EXPECT_EQ(y, -30);
        EXPECT_EQ(width, 90);
        EXPECT_EQ(height, 60);
        EXPECT_EQ(fill, c.fill) << text(S(c.colours));
        EXPECT_EQ(border, c.border) << text(S(c.colours));
        // The tool name is that of the first record in every row, including those where the fill
        // had to come from the second record.
        EXPECT_EQ(tool, QStringLiteral("BizAgi")) << text(S(c.colours));
    }

    // The variables start at 5, which is no expected result, so the checks below can only pass
    // with values the call has written. This element has a single record with neither colours nor
    // a tool name.
    int32_t x = 5, y = 5, width = 5, height = 5, fill = 5, border = 5;
    QString tool;
    const QString noDefaults = QStringLiteral(" Id=\"a\"><NodeGraphicsInfos><NodeGraphicsInfo Height=\"6\" Width=\"9\">"
                                              "<Coordinates XCoordinate=\"1\" YCoordinate=\"2\" /></NodeGraphicsInfo></NodeGraphicsInfos>");
    ASSERT_TRUE(kClassXPDLImport::FRead_NodeGraphicsInfo(noDefaults, x, tool, border, fill, height, width, y));
    EXPECT_EQ(fill, -657665);
    EXPECT_EQ(border, -16553830);
    EXPECT_EQ(tool, QStringLiteral("Not Defined"));
    QString withoutHeight = noDefaults;
    // Only the height is taken away, everything else stays valid. A missing size makes the element
    // fail, whereas a missing or unreadable colour merely falls back to its default.
    withoutHeight.remove(QStringLiteral("Height=\"6\""));
    EXPECT_FALSE(kClassXPDLImport::FRead_NodeGraphicsInfo(withoutHeight, x, tool, border, fill, height, width, y));
    // An element without any graphics record fails as well, so an object that was never drawn can
    // be told from one that was.
    EXPECT_FALSE(kClassXPDLImport::FRead_NodeGraphicsInfo(QStringLiteral(" Id=\"a\">"), x, tool, border, fill, height, width, y));
}

TEST(XpdlParsers, DescriptionsLoseEveryEscapedTag)
{
    // Two texts around a limit: 15 words with an opening and a closing tag each make 30 tags, and
    // the same text without its last closing tag makes 29. Both must lose all tags and keep all
    // words.
    QString tags29, tags30, words29, words30;
    for (int i = 1; i <= 15; ++i) {
        const QString word = QStringLiteral("w%1").arg(i);
        tags30 += QStringLiteral("&lt;b&gt;") + word + QStringLiteral("&lt;/b&gt; ");
        // The words are joined without blanks because the white space next to a removed tag goes
        // with it: "w1&lt;/b&gt; &lt;b&gt;w2" must become "w1w2".
        words30 += word;
    }
    // Cutting at the last closing tag also drops the blank behind it but no word, so both texts
    // share the same expected words.
    tags29 = tags30.left(tags30.lastIndexOf(QStringLiteral("&lt;/b&gt;")));
    words29 = words30;
    const struct {
        QString block;
        // The rows also fix what replaces what. A closing p tag becomes a line break and an
        // opening one nothing. The doubly escaped &amp;oacute; becomes ó and the numeric
        // references become the line break they name. Blanks at the ends of a text without tags
        // stay.
        QString result;
    } cases[] = {
        {tags29, words29},
        // At 30 tags and more the text is kept as well.
        {tags30, words30},
        {QStringLiteral("Uno&lt;/p&gt;Dos"), QStringLiteral("Uno\r\nDos")},
        {QStringLiteral("&lt;p&gt;Revisi&amp;oacute;n del &lt;i&gt;pedido&lt;/i&gt;&#xD;&#xA;y pago"),
         QStringLiteral("Revisión delpedido\r\ny pago")},
        // Stray marks stay: a ">" before the first "<", and a "<" never closed.
        {QStringLiteral("a &gt; b &lt;i&gt;c&lt;/i&gt; d"), QStringLiteral("a &gt; bcd")},
        {QStringLiteral("x &lt; y"), QStringLiteral("x &lt; y")},
        {QStringLiteral("  sin marcas  "), QStringLiteral("  sin marcas  ")},
    };
    for (const auto& c : cases) {
        QString description = QStringLiteral("old");
        EXPECT_TRUE(kClassXPDLImport::FRead_Description(
            QStringLiteral(" Id=\"a\"><Description>") + c.block + QStringLiteral("</Description>"), description))
            << text(c.block);
        EXPECT_EQ(description, c.result) << text(c.block);
    }
    QString description = QStringLiteral("old");
    EXPECT_FALSE(kClassXPDLImport::FRead_Description(QStringLiteral(" Id=\"a\"><Description />"), description));
    // A self-closed Description returns false and empties the variable, so text from an element
    // read earlier does not survive in it.
    EXPECT_TRUE(description.isEmpty());
    description = QStringLiteral("old");
    // The bare text "0" is a case of its own: the call reports success and leaves the description
    // as it was, unlike the self-closed element above.
    EXPECT_TRUE(kClassXPDLImport::FRead_Description(QStringLiteral("0"), description));
    EXPECT_EQ(description, QStringLiteral("old"));
    // Documentation is read by a separate method but decoded the same way: the doubly escaped
    // &amp;eacute; ends as é.
    EXPECT_TRUE(kClassXPDLImport::FRead_Documentation(
        QStringLiteral(" Id=\"a\"><Documentation>Cr&amp;eacute;dito</Documentation>"), description));
    EXPECT_EQ(description, QStringLiteral("Crédito"));
}

TEST(XpdlParsers, LanesArePlacedInTheirPool)
{
    auto reader = std::make_unique<kClassXPDLImport>();
    // The pools are written straight into the table, so the counter that says how many rows are
    // filled has to be set by hand.
    reader->QuantPools = 2;
    reader->Pools[0] = placedNode("pool-h", 30, 200, 900, 400, 146);
    reader->Pools[1] = placedNode("pool-v", 50, 70, 300, 800, 0);
    // Every lane comes in at 0, 40 with size 100 by 150. In pool-h it takes the pool's x and
    // width, and its own y counts from the pool's top: 200 + 40 = 240. In pool-v it takes the
    // pool's top and height instead, 70 and 800, and keeps its width of 100. An unknown pool, also
    // one that differs only in letter case, leaves the lane where it was.
    const struct {
        const char16_t* pool;
        bool found;
        int x, y, width, height;
    } cases[] = {
        {u"pool-h", true, 30, 240, 900, 150},
        {u"pool-v", true, 50, 70, 100, 800},
        {u"POOL-H", false, 0, 40, 100, 150},
        {u"", false, 0, 40, 100, 150},
    };
    for (const auto& c : cases) {
        // The four variables are input and output at once, so they are set anew for each row. The
        // call takes them as x, height, width, y.
        int32_t x = 0, y = 40, width = 100, height = 150;
        EXPECT_EQ(reader->FLane_PlaceInPool(S(c.pool), x, height, width, y), c.found) << text(S(c.pool));
        EXPECT_EQ(QRect(x, y, width, height), QRect(c.x, c.y, c.width, c.height)) << text(S(c.pool));
    }
    // Both pools have received a lane, and with that each gave up its own visible boundary,
    // whatever its occurrence type.
    EXPECT_FALSE(reader->Pools[0].BoundaryVisible);
    EXPECT_FALSE(reader->Pools[1].BoundaryVisible);
}

TEST(XpdlParsers, DocksFollowTheRouteEnds)
{
    auto reader = std::make_unique<kClassXPDLImport>();
    reader->QuantNodes = 2;
    // Node a covers x from 100 to 190 and y from 100 to 160, node b the same heights with x from
    // 300 to 390. The route points below are chosen on these edges: (190, 130) is the middle of
    // a's right side, and (145, 160) the middle of its bottom.
    reader->Nodes[0] = placedNode("a", 100, 100, 90, 60);
    reader->Nodes[1] = placedNode("b", 300, 100, 90, 60);
    const auto connection = [](const char* pFrom, const char* pTo, std::initializer_list<std::array<int32_t, 2>> pPoints) {
        kXPDLConnection row;
        row.From = QString::fromLatin1(pFrom);
        row.To = QString::fromLatin1(pTo);
        row.QuantPoints = int32_t(pPoints.size());
        int k = 0;
        for (const auto& point : pPoints)
            row.Points[k++] = point;
        // A value that must not survive: computing the docks has to set the connector type to 0 in
        // every row.
        row.ConnectorType = 99;
        return row;
    };
    // The dock follows from where the route touches the node. The second route ends at (367, 100),
    // on b's top edge and right of its middle at 345, hence the top right dock. A single point is
    // not enough for a route, so that row is treated like the one with none. An end that is no
    // node gets a fixed side: right middle for the origin, left middle for the destiny, even where
    // the route comes from above.
    const struct {
        kXPDLConnection row;
        int origin, destiny;
    } cases[] = {
        // Middle of a's right side to the middle of b's left side.
        {connection("a", "b", {{190, 130}, {300, 130}}), eDockRightMiddle, eDockLeftMiddle},
        // Down from a's bottom, round to b's top right.
        {connection("a", "b", {{145, 160}, {145, 200}, {370, 200}, {370, 80}, {367, 100}}), eDockBottomCenter, eDockTopRight},
        // No route: each end faces the other node.
        {connection("b", "a", {}), eDockLeftMiddle, eDockRightMiddle},
        {connection("a", "b", {{0, 0}}), eDockRightMiddle, eDockLeftMiddle},
        // A message flow to a pool: the pool end is no node.
        {connection("a", "pool-2", {{145, 160}, {145, 700}}), eDockBottomCenter, eDockLeftMiddle},
        {connection("pool-1", "b", {{345, 20}, {345, 100}}), eDockRightMiddle, eDockTopCenter},
    };
    reader->QuantConnections = int32_t(std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        reader->Connections[i] = cases[i].row;
    // One call works on the whole table, so all rows, their counter and the nodes they name must
    // be in place before it.
    EXPECT_TRUE(reader->FConnections_Docks());
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(reader->Connections[i].OriginDock, cases[i].origin) << "connection " << i;
        EXPECT_EQ(reader->Connections[i].DestinyDock, cases[i].destiny) << "connection " << i;
        EXPECT_EQ(reader->Connections[i].ConnectorType, 0) << "connection " << i;
    }
    QPoint last(-1, -1);
    // Row 1 is the route with five points, and its last one is wanted. The start value (-1, -1)
    // lies on no route, so the point must have been written.
    EXPECT_TRUE(reader->FConnection_LastPoint(1, last));
    EXPECT_EQ(last, QPoint(367, 100));
    // Row 2 has no points, and the row number in the next call equals the counter, one past the
    // last filled row. Both calls fail and leave the point of the earlier success in the variable.
    EXPECT_FALSE(reader->FConnection_LastPoint(2, last));
    EXPECT_FALSE(reader->FConnection_LastPoint(reader->QuantConnections, last));
    EXPECT_EQ(last, QPoint(367, 100));
    TRect rect{1, 2, 3, 4};
    // Node Ids are compared with their letter case, unlike attribute names: "A" does not find node
    // "a", and the rectangle keeps its old values.
    EXPECT_FALSE(reader->FNode_Rect(QStringLiteral("A"), rect));
    EXPECT_EQ(rect, (TRect{1, 2, 3, 4}));
}

// The search under every parser: simple upper case, also for letters outside ASCII that
// upper-case to ASCII ones, from a given position on.
TEST(XpdlParsers, FindIgnoresLetterCaseFromAPosition)
{
    const struct {
        const char16_t* text;
        const char16_t* sub;
        qsizetype from;
        qsizetype at;
    } cases[] = {
        {u"<a><Activities>", u"<ACTIVITIES>", 0, 3},
        {u"<actıvities>", u"<Activities>", 0, 0},
        {u"<Lane/><Lane/>", u"<lane", 1, 7},
        {u"<Lane/>", u"<lane", 8, -1},
        {u"Straße ", u"SSE", 0, -1},
        {u"Straße ", u"ßE", 0, 4},
        {u"abc", u"", 0, -1},
        {u"ab", u"abc", 0, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kClassXPDLImport::FText_Find(S(c.text), S(c.sub), c.from), c.at) << text(S(c.text)) << " / " << text(S(c.sub));
}
