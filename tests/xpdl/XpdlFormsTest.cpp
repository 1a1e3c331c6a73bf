// Text, identifier, date and colour forms of the XPDL writer, and its repository look-ups.
#include "XpdlWorld.h"

#include "platform/AdoQuery.h"
#include "repository/kfgRecords.h"
#include "support/TestText.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace xpdltest;
using vimotest::S;

TEST(XpdlForms, NewWriterHasTheVendorCountryAndNoOptions)
{
    kClassXPDLExport writer;
    EXPECT_EQ(writer.Vendor, QStringLiteral("VIMO Derariz"));
    EXPECT_EQ(writer.CountryKey, QStringLiteral("BR"));
    // The four flags are joined by OR, so one of them starting as true is enough to fail the line,
    // and the message does not tell which.
    EXPECT_FALSE(writer.FileOk || writer.ConvertColors || writer.AdjustSizes || writer.QueriesSet);
    EXPECT_EQ(writer.PoolCount + writer.LaneCount + writer.IdMapCount, 0);
}

// The cases show the order of the steps: control characters go before the outer blanks are
// trimmed, since a control character followed by " Name" leaves "Name" and not " Name". An
// ampersand is escaped even where it already begins an entity, so text must not be passed through
// twice. A CR LF pair becomes one line feed reference, while a lone LF stays raw.
TEST(XpdlForms, XmlTextEscapesAsTheWriterDoes)
{
    kClassXPDLExport writer;
    const struct { const char16_t* in; const char16_t* out; } cases[] = {
        {u"  Tom & Jerry's  ", u"Tom &amp; Jerry&apos;s"},
        {u"   ", u""},
        {u"a < b > c", u"a &lt; b > c"},
        {u"say \"hi\"", u"say &quot;hi&quot;"},
        {u"&quot;", u"&amp;quot;"},
        {u"one\r\ntwo", u"one&#xA;two"},
        {u"one\ntwo", u"one\ntwo"},
        // Characters XML 1.0 forbids are dropped; tabs stay.
        {u"a\u0001b\u000Cc\td", u"abc\td"},
        {u"\u0001 Name", u"Name"},
        {u"Caf\u00E9 \U0001F600", u"Caf\u00E9 \U0001F600"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(writer.FXmlText(S(c.in)), S(c.out)) << QString(S(c.in)).toStdString();
}

// Unlike FXmlText, this form turns a lone LF or CR into a character reference too. A pair gives
// both references, line feed first, whichever of the two came first in the text. Runs of blanks
// shrink to one, and the outer blanks go.
TEST(XpdlForms, XmlLineBreaksEncodesBreaksAndShortensBlankRuns)
{
    kClassXPDLExport writer;
    const struct { const char16_t* in; const char16_t* out; } cases[] = {
        {u"one\r\ntwo", u"one&#xA;&#xD;two"},
        {u"one\n\rtwo", u"one&#xA;&#xD;two"},
        {u"one\ntwo", u"one&#xA;two"},
        {u"one\rtwo", u"one&#xD;two"},
        {u"a           b", u"a b"},
        {u"a  b", u"a b"},
        {u"  x  ", u"x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(writer.FXmlLineBreaks(S(c.in)), S(c.out)) << QString(S(c.in)).toStdString();
}

TEST(XpdlForms, GuidToIdKeepsTheInnerCharactersInLowerCase)
{
    kClassXPDLExport writer;
    const QString guid = QStringLiteral("{0A1B2C3D-4E5F-6A7B-8C9D-0E1F2A3B4C5D}");
    EXPECT_EQ(writer.FGuidToId(guid), QStringLiteral("0a1b2c3d-4e5f-6a7b-8c9d-0e1f2a3b4c5d"));
    // Without braces the 36 characters come back untouched, capitals included; lower case comes
    // only with the shortening.
    EXPECT_EQ(writer.FGuidToId(guid.mid(1, 36)), guid.mid(1, 36));
    // The shortened results are the 36 characters that end just before the last one. For 38
    // characters they start at position 1, for 39 at position 2 and for these 40 at position 3, so
    // here the first digit goes with the prefix and one closing brace stays in the id.
    EXPECT_EQ(writer.FGuidToId(QStringLiteral("P") + guid + u'}'), QStringLiteral("a1b2c3d-4e5f-6a7b-8c9d-0e1f2a3b4c5d}"));
    EXPECT_EQ(writer.FGuidToId(QStringLiteral("S") + guid), QStringLiteral("0a1b2c3d-4e5f-6a7b-8c9d-0e1f2a3b4c5d"));
    EXPECT_EQ(writer.FGuidToId(QString()), QString());
}

// Halving must drop the fraction and not round down: 7 gives 3, and -25 gives -12, where a shift
// or a floor would give -13. Without AdjustSizes the number is written as it is.
TEST(XpdlForms, SizeTextHalvesTowardZeroWithAdjustSizes)
{
    kClassXPDLExport writer;
    EXPECT_EQ(writer.FSizeText(7), QStringLiteral("7"));
    writer.AdjustSizes = true;
    EXPECT_EQ(writer.FSizeText(7), QStringLiteral("3"));
    EXPECT_EQ(writer.FSizeText(25), QStringLiteral("12"));
    EXPECT_EQ(writer.FSizeText(-25), QStringLiteral("-12"));
}

// The fraction has seven digits, so 45 milliseconds become 0450000. The offset is the date's own
// and not the machine's: -10800 seconds give -03:00, 19800 seconds give +05:30, and zero is
// written as +00:00 rather than as Z.
TEST(XpdlForms, DateTimeTextCarriesTheRealOffsetOfThatMoment)
{
    kClassXPDLExport writer;
    const QDate day(2024, 3, 5);
    const QTime time(14, 7, 9, 45);
    EXPECT_EQ(writer.FDateTimeText(QDateTime(day, time, QTimeZone(-3 * 3600))),
              QStringLiteral("2024-03-05T14:07:09.0450000-03:00"));
    EXPECT_EQ(writer.FDateTimeText(QDateTime(day, time, QTimeZone(5 * 3600 + 1800))),
              QStringLiteral("2024-03-05T14:07:09.0450000+05:30"));
    EXPECT_EQ(writer.FDateTimeText(QDateTime(day, time, QTimeZone(0))), QStringLiteral("2024-03-05T14:07:09.0450000+00:00"));
    // Summer time counts: Lisbon is UTC+1 in July.
    const QTimeZone lisbon("Europe/Lisbon");
    // A machine without time zone data gives an invalid zone; the check is then left out instead
    // of failing.
    if (lisbon.isValid()) {
        EXPECT_EQ(writer.FTimeZoneText(QDateTime(QDate(2024, 7, 1), QTime(12, 0), lisbon)), QStringLiteral("+01:00"));
    }
}

// A colour number holds red in its lowest byte and blue in its highest, while the text puts FFFF
// in front and then red, green, blue. So 0x9A6803 splits into blue 9A, green 68 and red 03 and is
// written FFFF03689A. The value -1 is no colour and passes through as "-1".
TEST(XpdlForms, ColoursAreWrittenRedFirstAndConvertedByGroup)
{
    kClassXPDLExport writer;
    EXPECT_EQ(writer.FColorText(-1), QStringLiteral("-1"));
    EXPECT_EQ(writer.FColorText(0xFFFFFF), QStringLiteral("FFFFFFFFFF"));
    EXPECT_EQ(writer.FColorText(0), QStringLiteral("FFFF000000"));
    EXPECT_EQ(writer.FColorText(255), QStringLiteral("FFFFFF0000"));
    EXPECT_EQ(writer.FColorText(0x9A6803), QStringLiteral("FFFF03689A"));

    int border = 7, fill = 8;
    // With ConvertColors off the call returns false and leaves both colours alone; 7 and 8 still
    // add up to 15.
    EXPECT_FALSE(writer.FColors_ByType(153, border, fill));
    EXPECT_EQ(border + fill, 15);
    writer.ConvertColors = true;
    const struct { int type; int border; int fill; } groups[] = {
        {194, 0x9A6803, 0xFFF6F5}, {236, 0x9A6803, 0xFFF6F5}, {153, 0x1DA6A6, 0xDBFFFF}, {90, 0x1DA6A6, 0xDBFFFF},
        {80, 0x9B9B9B, 0xFFFFFF},  {144, 0x6A6A6A, 0xFCFCFC}, {142, 0x6A6A6A, -1},       {246, 0, -1},
        {205, 0x16A762, 0xAFFFEB}, {214, 0x499196, 0xF3FBFE}, {213, 0x000099, 0xBDBDF1},
    };
    // Both variables carry the colours of the previous row into the next call, so a colour that is
    // not set shows up wherever two neighbouring rows differ.
    for (const auto& g : groups) {
        EXPECT_TRUE(writer.FColors_ByType(g.type, border, fill)) << g.type;
        EXPECT_EQ(border, g.border) << g.type;
        EXPECT_EQ(fill, g.fill) << g.type;
    }
    border = 1;
    // Types outside the groups are refused although ConvertColors is on, and the border set just
    // before survives both calls.
    EXPECT_FALSE(writer.FColors_ByType(200, border, fill));
    EXPECT_FALSE(writer.FColors_ByType(10, border, fill));
    EXPECT_EQ(border, 1);
}

// Empty text gives a self-closing element behind the given indent; other text is set in a
// paragraph and a span whose angle brackets are escaped, so that a reader sees them as text of the
// element. The name "Other" still yields a Description. AdjustSizes changes the font as well, from
// Verdana 11 to Segoe UI 8.
TEST(XpdlForms, RichTextElementWrapsTheTextInParagraphMarkup)
{
    kClassXPDLExport writer;
    EXPECT_EQ(writer.FDocumentation(QStringLiteral("  "), QString()), QStringLiteral("  <Documentation />\n"));
    EXPECT_EQ(writer.FRichTextElement(QStringLiteral("Other"), QString(), QString()), QStringLiteral("<Description />\n"));
    EXPECT_EQ(writer.FDescription(QString(), QStringLiteral(" a  b ")),
              QStringLiteral("<Description>&lt;p style=\"text-align:left;text-indent:0pt;margin:0pt 0pt 0pt 0pt;\"&gt;"
                             "&lt;span style=\"color:#000000;background-color:transparent;font-family:Verdana;"
                             "font-size:11;font-weight:normal;font-style:normal;\"&gt;a b&lt;/span&gt;&lt;/p&gt;"
                             "</Description>\n"));
    writer.AdjustSizes = true;
    EXPECT_TRUE(writer.FDocumentation(QString(), QStringLiteral("x"))
                    .contains(QStringLiteral("font-family:Segoe UI;font-size:8;font-weight:normal;font-style:normal;")));
    // Blanks only is not empty: the full form around nothing.
    EXPECT_TRUE(writer.FDocumentation(QString(), QStringLiteral("   ")).contains(QStringLiteral("&gt;&lt;/span&gt;")));
}

// For types 132 to 135 the type alone fixes the loop kind: 134 gives 4 although its subtype is 2.
// For 194, 191 and 196 the type gives the task kind and the subtype the loop kind. Subtypes 7 and
// -1 fall back to loop 0, and 131 ignores its subtype.
TEST(XpdlForms, TaskKindAndLoopKindFollowTypeAndSubtype)
{
    kClassXPDLExport writer;
    const struct { int type, subtype, task, loop; } cases[] = {
        {131, 3, 0, 0}, {194, 3, 1, 3}, {133, 0, 0, 2}, {190, 7, 0, 0}, {197, -1, 5, 0},
        {132, 0, 0, 1}, {134, 2, 0, 4}, {135, 0, 0, 5}, {191, 1, 2, 1}, {192, 0, 4, 0},
        {193, 0, 3, 0}, {195, 0, 6, 0}, {196, 2, 7, 2}, {11, 2, 0, 2},
    };
    for (const auto& c : cases) {
        // Zero is a valid answer for both, so they start at -1 to make a value that was not set
        // visible.
        int task = -1, loop = -1;
        EXPECT_TRUE(writer.FTask_Kind(c.type, c.subtype, task, loop));
        EXPECT_EQ(task, c.task) << c.type << "/" << c.subtype;
        EXPECT_EQ(loop, c.loop) << c.type << "/" << c.subtype;
    }
}

// Kinds 2, 6, 7 and 9 include types 145, 140, 144 and 80, which the package tests find again as
// pool, data object, data store reference and text annotation. A type moved to another kind
// therefore changes where it lands in the package. Zero is no kind in this table, which makes it a
// usable start value.
TEST(XpdlForms, ElementKindTable)
{
    kClassXPDLExport writer;
    const struct { int type, kind; } cases[] = {
        {236, 1}, {235, 3}, {237, 5}, {4, 1}, {247, 1}, {145, 2}, {246, 2}, {153, 4},
        {13, 5}, {140, 6}, {143, 6}, {144, 7}, {142, 8}, {80, 9}, {141, 9}, {169, 1},
    };
    for (const auto& c : cases) {
        int kind = 0;
        EXPECT_TRUE(writer.FElementKind(c.type, kind));
        EXPECT_EQ(kind, c.kind) << c.type;
    }
}

TEST(XpdlForms, IdMapFindsTheFirstExactPair)
{
    kClassXPDLExport writer;
    QString out;
    // A miss returns false but still fills the output with the key itself, so a caller can use the
    // output either way.
    EXPECT_FALSE(writer.FIdMap_Find(QStringLiteral("a"), out));
    EXPECT_EQ(out, QStringLiteral("a"));
    writer.FIdMap_Add(QStringLiteral("a"), QStringLiteral("1"));
    // A second pair under the same key is accepted and does not replace the first; the search
    // stops at the earlier one. Keys are compared with case, so "A" is not found.
    writer.FIdMap_Add(QStringLiteral("a"), QStringLiteral("2"));
    EXPECT_TRUE(writer.FIdMap_Find(QStringLiteral("a"), out));
    EXPECT_EQ(out, QStringLiteral("1"));
    EXPECT_FALSE(writer.FIdMap_Find(QStringLiteral("A"), out));
    // The map grows past the 300 pairs of the old tables.
    for (int i = 0; i < 400; ++i)
        writer.FIdMap_Add(QString::number(i), QStringLiteral("v%1").arg(i));
    EXPECT_TRUE(writer.FIdMap_Find(QStringLiteral("399"), out));
    EXPECT_EQ(out, QStringLiteral("v399"));
}

// --- look-ups on a real repository ---

class XpdlLookups : public ::testing::Test
{
protected:
    // A failed ASSERT here keeps the test body from running, so the tests may rely on the model
    // and the writer. The two blanks in the model's name are needed by the name look-up below.
    void SetUp() override
    {
        ASSERT_EQ(world.problem(), QString());
        model = world.model(9, QStringLiteral("Look  ups"));
        writer = world.writer();
        // The look-ups are called directly, without cExport, so the model is set by hand.
        writer->ModelID = model;
    }
    // Declared before the writer and so destroyed after it: the writer's queries read this world's
    // database.
    XpdlWorld world;
    QString model;
    std::unique_ptr<kClassXPDLExport> writer;
};

// Docks 4, 7, 10 and 13 are the middles of the top, bottom, left and right sides. Unadjusted, the
// task's top middle is 1000 + 184 / 2 = 1092 at 400. Adjusted, the halved box has its centre at
// 546, 228 and a task of 90 by 60 is laid around it, so the top is 228 - 30 = 198 and the right
// side 546 + 45 = 591. A pool keeps its halved size: 50 + 500 = 550.
TEST_F(XpdlLookups, OccurrenceRectGivesTheDockPointWithAndWithoutConversion)
{
    const QString task = world.element(model, 1, 194, QStringLiteral("T"), 1000, 400, 184, 112);
    const QString store = world.element(model, 2, 144, QStringLiteral("D"), 200, 300, 128, 112);
    const QString pool = world.element(model, 3, 145, QStringLiteral("P"), 101, 51, 1001, 301);
    const QString text = world.element(model, 4, 80, QStringLiteral("X"), 101, 51, 51, 31);
    const struct { QString id; bool adjust; int dock; QPoint point; } cases[] = {
        {task, false, 4, {1092, 400}}, {task, false, 7, {1092, 512}}, {task, false, 10, {1000, 456}},
        {task, false, 13, {1184, 456}}, {task, false, 2, {1092, 400}},
        {task, true, 4, {546, 198}},   {task, true, 7, {546, 258}},   {task, true, 10, {501, 228}},
        {task, true, 13, {591, 228}},  {store, true, 7, {132, 203}},  {pool, true, 13, {550, 100}},
        {text, true, 4, {63, 26}},
    };
    for (const auto& c : cases) {
        writer->AdjustSizes = c.adjust;
        QPoint point(-5, -5);
        EXPECT_TRUE(writer->FOccurrence_Rect(c.id, c.dock, point));
        EXPECT_EQ(point, c.point) << c.dock << " adjust " << c.adjust;
    }
    // These docks name no side. The occurrence is found, so the call succeeds, but the point
    // stays; connectors rely on this to keep a stored end.
    for (int dock : {0, 1, 15}) {
        QPoint point(7, 8);
        EXPECT_TRUE(writer->FOccurrence_Rect(task, dock, point));
        EXPECT_EQ(point, QPoint(7, 8)) << dock;
    }
    QPoint point(7, 8);
    EXPECT_FALSE(writer->FOccurrence_Rect(QStringLiteral("S{missing}"), 4, point));
    EXPECT_EQ(point, QPoint(7, 8));
    // A missing occurrence is an ordinary answer here and leaves no error text behind.
    EXPECT_EQ(writer->cGetLastError(), QString());
}

TEST_F(XpdlLookups, OccurrenceReadGivesTheEscapedRecordOrTheDefault)
{
    const QString id = world.element(model, 1, 145, QStringLiteral("A & B"), 10, 20, 300, 40, 255, QStringLiteral("d"));
    int type = 0, x = 0, y = 0, w = 0, h = 0, colour = 0, colour2 = 9;
    QString name, description;
    EXPECT_TRUE(writer->FOccurrence_Read(id, type, name, description, x, y, w, h, colour, colour2));
    EXPECT_EQ(QList<int>({type, x, y, w, h, colour, colour2}), QList<int>({145, 10, 20, 300, 40, 255, 0}));
    EXPECT_EQ(name, QStringLiteral("A &amp; B"));
    // The variables still hold the first record, so the values checked next prove that a miss
    // writes its defaults over them.
    EXPECT_FALSE(writer->FOccurrence_Read(QStringLiteral("S{none}"), type, name, description, x, y, w, h, colour, colour2));
    EXPECT_EQ(QList<int>({type, x, y, w, h, colour}), QList<int>({11, 30, 30, 90, 30, 0xFFFFFF}));
    EXPECT_EQ(name, QStringLiteral("Not Found"));
}

// Without lanes the left, top and width are reset to 0 while the height keeps the caller's 77.
// With lanes each number is taken on its own, smallest left and top, largest width and height: 40
// and 900 come from "Second", 50 and 250 from "First". The wide element of type 201 must not
// count, or the width would be 5000.
TEST_F(XpdlLookups, LanesReadGivesTheExtentsInRowOrder)
{
    int left = -1, top = -1, width = -1, height = 77;
    EXPECT_FALSE(writer->FLanes_Read(writer->pQueryAux, model, left, top, width, height));
    EXPECT_EQ(QList<int>({left, top, width, height}), QList<int>({0, 0, 0, 77}));
    world.element(model, 1, 146, QStringLiteral("Second"), 40, 300, 900, 120);
    world.element(model, 2, 148, QStringLiteral("First"), 100, 50, 800, 250);
    world.element(model, 3, 201, QStringLiteral("Not a lane"), 0, 0, 5000, 10);
    EXPECT_TRUE(writer->FLanes_Read(writer->pQueryAux, model, left, top, width, height));
    EXPECT_EQ(QList<int>({left, top, width, height}), QList<int>({40, 50, 900, 250}));
    EXPECT_EQ(writer->LaneName, QStringList({QStringLiteral("First"), QStringLiteral("Second")}));
    EXPECT_TRUE(writer->FHasLaneOccurrences());
}

TEST_F(XpdlLookups, ModelNameAndTypeDescription)
{
    EXPECT_EQ(writer->FModel_Name(writer->pQueryAux, model), QStringLiteral("Look ups"));
    EXPECT_EQ(writer->FModel_Name(writer->pQueryAux, QStringLiteral("M{none}")), QStringLiteral("< < < VIMO > > >"));
    const QString description = kfgGetObjectTypeDescription(world.Query.get(), 153);
    ASSERT_FALSE(description.isEmpty());
    // The comparison ignores case, outer blanks and a closing full stop, so a name typed slightly
    // differently still counts as the default one.
    EXPECT_TRUE(writer->FIsTypeDescription(153, QStringLiteral("  ") + description.toUpper() + QStringLiteral(".")));
    EXPECT_FALSE(writer->FIsTypeDescription(153, QStringLiteral("Approved?")));
    EXPECT_TRUE(writer->FIsTypeDescription(99999, QString()));
}

TEST_F(XpdlLookups, OccurrenceTypeFallsBackToTheObjectType)
{
    const QString id = world.element(model, 1, 194, QStringLiteral("T"), 0, 0, 10, 10);
    // The helper stores a type with the occurrence; setting it to 0 forces the look-up to go on to
    // the object's own type. An unknown id returns false and resets the type to 0.
    world.World.exec(QStringLiteral("UPDATE dbObjectOcc SET ObjectOccType = 0 WHERE ObjectOccID = ?"), {id});
    int type = -1;
    EXPECT_TRUE(writer->FOccurrence_Type(writer->pQueryAux, id, type));
    EXPECT_EQ(type, 194);
    EXPECT_FALSE(writer->FOccurrence_Type(writer->pQueryAux, QStringLiteral("S{none}"), type));
    EXPECT_EQ(type, 0);
}
