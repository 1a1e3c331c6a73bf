/*
 * Checks what kClassBPMNImport makes of a whole BPMN file, from the detected dialect through
 * pools, lanes, elements and flows to the counts shown in labels. The dialect tests write a
 * fixture to disk, read it with cReadFile and compare the record lists position by position with
 * tables of expected rows, so the order of records matters as much as their content. Coordinates
 * in the tables are those of the file plus one shift per file. Two tests call the static text
 * helpers directly, and others cover the getters, the progress bar, reuse of one importer for a
 * second file and lanes made from participants.
 */
#include "support/BpmnFixtures.h"

#include "bpmn/kClassBPMNImport.h"
#include "util/kfgTextHelpers.h"

#include <QLabel>
#include <QProgressBar>

#include <gtest/gtest.h>

namespace {

using namespace bpmnfixtures;

// The top bit is set, so as an int the colour is negative, -657665, and FillColor is compared as
// that signed value.
constexpr int shapeFill = int(0xFFF5F6FFu);

struct ExpectedElement
{
    const char* Id;
    const char16_t* Name;  // as the record holds it
    int Class;
    int Type;
    int Occ;
    int Subtype;
};

// Docks are side codes: in the tables below 10 stands for left, 13 for right, 4 for top, 7 for
// bottom and 1 for none. Points counts the waypoints kept, which may be fewer than the file has.
struct ExpectedFlow
{
    const char* Id;
    const char* Source;
    const char* Target;
    const char16_t* Name;
    int Points;
    int OriginDock;
    int DestinyDock;
};

bool readFixture(kClassBPMNImport& pImport, const char* pName, const QByteArray& pBytes)
{
    return pImport.cReadFile(nullptr, writeFile(QString::fromLatin1(pName), pBytes));
}

void expectElements(const kClassBPMNImport& pImport, const std::vector<ExpectedElement>& pExpected)
{
    // A wrong count ends this helper before the loop can index past the shorter list; it does not
    // end the calling test.
    ASSERT_EQ(pImport.ElementCount, int(pExpected.size()));
    for (std::size_t i = 0; i < pExpected.size(); ++i) {
        const kBPMNElement& record = pImport.Elements[i];
        const ExpectedElement& expected = pExpected[i];
        SCOPED_TRACE(expected.Id);
        EXPECT_EQ(record.Id, QString::fromLatin1(expected.Id));
        EXPECT_EQ(record.Name, QString::fromUtf16(expected.Name));
        EXPECT_EQ(record.ElementClass, expected.Class);
        EXPECT_EQ(record.ObjectType, expected.Type);
        EXPECT_EQ(record.OccType, expected.Occ);
        EXPECT_EQ(record.Subtype, expected.Subtype);
    }
}

void expectFlows(kClassBPMNImport& pImport, const std::vector<ExpectedFlow>& pExpected)
{
    ASSERT_EQ(pImport.FlowCount, int(pExpected.size()));
    for (int i = 0; i < int(pExpected.size()); ++i) {
        const ExpectedFlow& expected = pExpected[std::size_t(i)];
        SCOPED_TRACE(expected.Id);
        QString id, source, target, name;
        // None of the expected values is -1, so an output that the getter leaves unset fails its
        // comparison.
        int connector = -1, origin = -1, destiny = -1;
        ASSERT_TRUE(pImport.cGetFlow(i, id, source, target, name, connector, origin, destiny));
        EXPECT_EQ(id, QString::fromLatin1(expected.Id));
        EXPECT_EQ(source, QString::fromLatin1(expected.Source));
        EXPECT_EQ(target, QString::fromLatin1(expected.Target));
        EXPECT_EQ(pImport.Flows[std::size_t(i)].Name, QString::fromUtf16(expected.Name));
        EXPECT_EQ(pImport.Flows[std::size_t(i)].PointCount, expected.Points);
        EXPECT_EQ(connector, 0);
        EXPECT_EQ(origin, expected.OriginDock);
        EXPECT_EQ(destiny, expected.DestinyDock);
    }
}

// Returns the ten label texts in argument order: objects, lanes, tasks, gateways, events,
// artifacts, all flows, sequence flows, associations and message flows. Objects are elements plus
// lanes; artifacts are the elements left after tasks, gateways and events.
QStringList statistics(kClassBPMNImport& pImport)
{
    std::vector<std::unique_ptr<QLabel>> labels;
    for (int i = 0; i < 10; ++i)
        labels.push_back(std::make_unique<QLabel>());
    EXPECT_TRUE(pImport.cShowStatistics(labels[0].get(), labels[1].get(), labels[2].get(), labels[3].get(),
                                        labels[4].get(), labels[5].get(), labels[6].get(), labels[7].get(),
                                        labels[8].get(), labels[9].get()));
    QStringList texts;
    for (const auto& label : labels)
        texts << label->text();
    return texts;
}

std::array<int, 4> boundsOf(const kBPMNElement& pRecord)
{
    return {pRecord.X, pRecord.Y, pRecord.Width, pRecord.Height};
}

// The pointer leads into the Elements list and is good only until that list changes, as on the
// next cReadFile. An unknown id gives nullptr, while the tests dereference the result directly, so
// ask only for ids the fixture is sure to yield.
const kBPMNElement* elementById(const kClassBPMNImport& pImport, const char* pId)
{
    for (const kBPMNElement& record : pImport.Elements)
        if (record.Id == QLatin1String(pId))
            return &record;
    return nullptr;
}

}  // namespace

// Needs the xmllint program on the path. A slip in a fixture shows up here instead of passing for
// a fault of the importer.
TEST(BpmnImport, FixturesAreWellFormedForAnIndependentReader)
{
    for (const Fixture& fixture : all()) {
        const QString path = writeFile(QString::fromLatin1(fixture.Name), fixture.Bytes);
        // The error stream is joined to the output because popen reads only standard output and
        // xmllint reports its errors on the other one; noout keeps a good file silent.
        const QString command = QStringLiteral("xmllint --noout '%1' 2>&1").arg(path);
        FILE* pipe = popen(command.toLocal8Bit().constData(), "r");
        ASSERT_NE(pipe, nullptr);
        char buffer[512];
        QString output;
        while (fgets(buffer, sizeof buffer, pipe))
            output += QString::fromLocal8Bit(buffer);
        // A status of 0 needs both a program that was found and a file it accepted: with a missing
        // program popen still succeeds, and only the status here tells.
        EXPECT_EQ(pclose(pipe), 0) << fixture.Name << ": " << output.toStdString();
        EXPECT_TRUE(output.isEmpty()) << output.toStdString();
    }
}

TEST(BpmnImport, Bpmn2DialectTables)
{
    kClassBPMNImport import;
    PlainMessages messages;
    ASSERT_TRUE(readFixture(import, "orders.bpmn", bpmn2Orders()));
    EXPECT_TRUE(messages.Texts.isEmpty());
    EXPECT_EQ(import.FileKind, 1);
    EXPECT_EQ(import.TagPrefix, QStringLiteral("bpmn2:"));
    // Elements without a shape stand at 0, 0 and take part in the minimum.
    EXPECT_EQ(import.OffsetX, 96);
    // With lanes or pools present the shift is 96 less the smallest x and 24 less the smallest y;
    // the smallest is 0 for both here.
    EXPECT_EQ(import.OffsetY, 24);

    ASSERT_EQ(import.PoolCount, 2);  // the participant without a process is no pool
    EXPECT_EQ(import.Pools[0].Id, QStringLiteral("PartSales"));
    EXPECT_EQ(import.Pools[0].ProcessRef, QStringLiteral("ProcSales"));
    EXPECT_EQ(import.Pools[1].Name, QStringLiteral("Store & Stock"));

    ASSERT_EQ(import.LaneCount, 3);
    // LaneDesk stands at 100, 50 in the file, and 100 + 96 and 50 + 24 give 196, 74. PartStore has
    // the participant's rectangle, moved from 70, 400 to 166, 424, because its process has no lane
    // set.
    const struct { const char* Id; const char16_t* Name; std::array<int, 4> Bounds; } lanes[] = {
        {"LaneDesk", u"Front desk", {196, 74, 800, 150}},
        {"LaneBack", u"Back &amp; office", {196, 224, 800, 150}},  // decoded exactly once
        {"PartStore", u"Store & Stock", {166, 424, 830, 120}},     // made from the participant
    };
    for (int i = 0; i < 3; ++i) {
        const kBPMNElement& lane = import.Lanes[std::size_t(i)];
        EXPECT_EQ(lane.Id, QString::fromLatin1(lanes[i].Id));
        EXPECT_EQ(lane.Name, QString::fromUtf16(lanes[i].Name));
        EXPECT_EQ(boundsOf(lane), lanes[i].Bounds) << lanes[i].Id;
        EXPECT_EQ(lane.FillColor, shapeFill);
        EXPECT_TRUE(lane.IsLane);
        EXPECT_EQ(lane.OccType, 146);
    }

    // The table row holds only a pointer into this string, so longName has to live until
    // expectElements returns.
    const QString longName = kfgWordWrap(QStringLiteral("Check the customer's order"), 17);
    // Makes sure the 26 characters really were split at width 17; otherwise the row would say
    // nothing about wrapping.
    ASSERT_TRUE(longName.contains(u"\r\n"));
    // Rows are grouped by kind and do not follow the file: User1 comes before Send1 in the XML but
    // after Recv1 here, and Gw2 precedes Gw1. TaskOld stands in an XML comment and must be
    // missing. Checks that use an index, such as 8 for Script1 or 26 for Ann1, depend on this
    // order.
    expectElements(import, {
        {"Task1", reinterpret_cast<const char16_t*>(longName.utf16()), 3, 190, 190, 0},
        {"Task2", u"Inner work", 3, 190, 190, 0},
        {"Send1", u"Send invoice", 3, 192, 192, 1},
        {"Recv1", u"Receive payment", 3, 193, 193, 2},
        {"User1", u"Approve", 3, 194, 194, 3},  // isSequential is present, whatever its value
        {"Man1", u"Pack", 3, 195, 195, 0},
        {"Rule1", u"Price <rule>", 3, 196, 196, 0},
        {"Serv1", u"Book", 3, 191, 191, 0},      // attributes after a tab and a line break
        {"Script1", u"Log \"all\"", 3, 197, 197, 0},
        {"Call1", u"Shipping", 3, 10, 5, 0},
        {"Sub1", u"Outer", 3, 10, 5, 0},
        {"Sub2", u"Inner", 3, 10, 5, 0},         // a sub-process inside a sub-process
        {"Task3", u"Stock", 3, 190, 190, 0},     // the second process comes after the first
        {"Gw2", u"Split", 4, 151, 151, 0},
        {"Gw1", u"", 4, 154, 154, 0},            // no name of its own: not a child's
        {"Gw3", u"Any", 4, 152, 152, 0},
        {"Gw4", u"Wait", 4, 155, 155, 0},
        {"Gw5", u"Complex", 4, 156, 156, 0},
        {"Start1", u"Order received", 5, 161, 161, 0},
        {"Throw1", u"Notify", 5, 171, 171, 0},
        {"Catch1", u"Timer", 5, 172, 172, 0},
        {"End1", u"Done", 5, 180, 180, 0},
        {"End2", u"Failed", 5, 183, 183, 0},
        {"Data1", u"Invoice", 6, 140, 140, 0},
        {"Store1", u"Orders DB", 7, 144, 144, 0},
        {"Group1", u"", 8, 142, 142, 0},         // a prefixed documentation child is not read
        {"Ann1", u"", 8, 80, 80, 0},
    });
    // An annotation has an empty Name and keeps its content in Text, here with the references
    // decoded and the line feed turned into a carriage return and line feed.
    EXPECT_EQ(import.Elements[26].Text, QStringLiteral("Check <twice>\r\nthen go"));
    EXPECT_EQ(boundsOf(*elementById(import, "Task1")), (std::array<int, 4>{346, 104, 100, 80}));  // 250.75 gives 250
    EXPECT_EQ(elementById(import, "Task1")->FillColor, shapeFill);
    // An element without a shape in the first diagram takes the one of the second.
    EXPECT_EQ(boundsOf(*elementById(import, "Task3")), (std::array<int, 4>{996, 924, 10, 10}));
    EXPECT_EQ(elementById(import, "Task3")->FillColor, shapeFill);
    EXPECT_EQ(boundsOf(*elementById(import, "Task2")), (std::array<int, 4>{96, 24, 0, 0}));  // no shape anywhere

    // Sequence flows come first, then the message flow, then the association; FlowNoTarget has no
    // row. Flow1 starts at 186, 120 on the right side of Start1, 13, and ends at 250, 120 on the
    // left side of Task1, 10.
    expectFlows(import, {
        {"Flow1", "Start1", "Task1", u"yes", 2, 13, 10},
        {"Flow2", "Task1", "Gw1", u"a\r\nb", 3, 7, 4},
        {"Flow3", "Gw1", "End1", u"", 6, 13, 10},      // eight waypoints, six kept
        {"Flow4", "Gw1", "User1", u"", 2, 4, 10},      // the third waypoint lacks y
        {"Msg1", "PartCustomer", "Start1", u"Order", 2, 1, 4},  // a participant has no rectangle
        {"Assoc1", "Ann1", "Task1", u"", 2, 7, 4},     // two equal waypoints both count
    });
    EXPECT_EQ(import.Flows[0].Points[0], (std::array<int, 2>{282, 144}));
    // A slot past PointCount stays 0, 0; the shift is not added to it.
    EXPECT_EQ(import.Flows[0].Points[2], (std::array<int, 2>{0, 0}));
    // The first six waypoints are kept: 476 is the sixth, 380, plus 96, and not the last one, 450.
    EXPECT_EQ(import.Flows[2].Points[5], (std::array<int, 2>{476, 279}));

    // 27 elements and 3 lanes make 30 objects; 27 less 13 tasks, 5 gateways and 5 events leaves 4
    // artifacts.
    EXPECT_EQ(statistics(import), (QStringList{"30", "3", "13", "5", "5", "4", "6", "4", "1", "1"}));
}

TEST(BpmnImport, BpmnDialectTables)
{
    kClassBPMNImport import;
    ASSERT_TRUE(readFixture(import, "claims.bpmn", bpmnClaims()));
    EXPECT_EQ(import.FileKind, 2);
    // The leftmost element stands at x 300 and the topmost at y 150.
    EXPECT_EQ(import.OffsetX, -204);
    // 96 - 300 is -204 and 24 - 150 is -126. The lane's own shape at 250, 100 lies further left
    // and higher but is not counted.
    EXPECT_EQ(import.OffsetY, -126);
    ASSERT_EQ(import.LaneCount, 1);  // "Processo Principal" is skipped for the next participant
    EXPECT_EQ(import.Lanes[0].Id, QStringLiteral("PartClaims"));
    EXPECT_EQ(import.Lanes[0].Name, QStringLiteral("Claims"));
    // A shift taken from the elements may push a lane below zero: 100 - 126 is -26.
    EXPECT_EQ(boundsOf(import.Lanes[0]), (std::array<int, 4>{46, -26, 500, 300}));
    expectElements(import, {
        {"TaskA", u"Assess claim", 3, 190, 190, 0},
        {"StartA", u"Claim in", 5, 162, 162, 0},
        {"EndA", u"Claim closed", 5, 189, 189, 0},
        {"DataRefA", u"Claim form", 6, 140, 140, 0},  // only the references
        {"StoreRefA", u"Claims store", 7, 144, 144, 0},
        {"Group2", u"Review area", 8, 142, 142, 0},   // named by its category value
    });
    EXPECT_EQ(boundsOf(*elementById(import, "StartA")), (std::array<int, 4>{96, 46, 36, 36}));
    expectFlows(import, {
        {"FlowA1", "StartA", "TaskA", u"", 2, 13, 10},
        {"FlowA2", "TaskA", "EndA", u"", 6, 13, 10},
        {"DIA1", "DataRefA", "TaskA", u"", 2, 4, 7},
        {"DOA1", "TaskA", "StoreRefA", u"", 4, 7, 4},
    });
    // The ninth number counts the data associations, 2, and the tenth the message flows, 0.
    EXPECT_EQ(statistics(import), (QStringList{"7", "1", "1", "0", "2", "3", "4", "2", "2", "0"}));
}

TEST(BpmnImport, BizagiDialectTables)
{
    kClassBPMNImport import;
    ASSERT_TRUE(readFixture(import, "expenses.bpmn", bizagiExpenses()));
    EXPECT_EQ(import.FileKind, 3);
    EXPECT_TRUE(import.TagPrefix.isEmpty());
    EXPECT_EQ(import.OffsetX, 108);  // x -12.5 gives -12
    // The topmost element is the group at y 20, and 24 - 20 is 4.
    EXPECT_EQ(import.OffsetY, 4);
    ASSERT_EQ(import.LaneCount, 1);  // "Processo principal" dropped, "bgColor" kept for a lane
    EXPECT_EQ(import.Lanes[0].Name, QStringLiteral("bgColor"));
    EXPECT_EQ(boundsOf(import.Lanes[0]), (std::array<int, 4>{68, 4, 400, 250}));
    expectElements(import, {
        {"Task3a", u"", 3, 190, 190, 0},
        {"Task3b", u"Pay bill", 3, 190, 190, 0},
        {"Gw3a", u"", 4, 154, 154, 0},
        {"DO3", u"Receipt", 6, 140, 140, 0},
        {"DOR3", u"Receipt copy", 6, 140, 140, 0},
        {"Group3", u"Approval & payment", 8, 142, 142, 0},
        {"Ann3", u"", 8, 80, 80, 0},
    });
    EXPECT_EQ(import.Elements[6].Text, QStringLiteral("Note here"));  // the text child's content only
    EXPECT_EQ(boundsOf(*elementById(import, "Gw3a")), (std::array<int, 4>{228, 49, 40, 40}));
    expectFlows(import, {
        {"Flow3a", "Task3a", "Gw3a", u"", 2, 13, 10},
        {"Flow3b", "Gw3a", "Task3b", u"paid", 3, 13, 10},
    });
    EXPECT_EQ(import.Flows[1].Points[1], (std::array<int, 2>{208, 69}));  // x "1e2"
    EXPECT_EQ(statistics(import), (QStringList{"8", "1", "2", "1", "0", "4", "2", "2", "0", "0"}));
}

TEST(BpmnImport, ArisTranslationsFollowTheLanguage)
{
    kClassBPMNImport import;
    const QString path = writeFile(QStringLiteral("hiring.bpmn"), arisHiring());
    ASSERT_TRUE(import.cReadFile(nullptr, path));
    EXPECT_EQ(import.FileKind, 4);
    EXPECT_EQ(import.TagPrefix, QStringLiteral("semantic:"));
    // The slots follow the language numbers 10 to 50 in steps of ten, so English and German are
    // found. Spanish, 30, is false although the plain names are Spanish, since only marked
    // translations count.
    EXPECT_EQ(import.HasLanguage, (std::array<bool, 5>{true, false, false, true, false}));
    const struct { int Language; const char16_t* Pool; const char16_t* Lane; QString Task; const char16_t* Flow; } cases[] = {
        {30, u"Recursos Humanos", u"Contratación", QStringLiteral("Entrevistar"), u"sí"},
        {10, u"Human Resources", u"Hiring", kfgWordWrap(QStringLiteral("Interview the candidate in person"), 17), u"yes"},
        {40, u"Recursos Humanos", u"Einstellung", QStringLiteral("Befragen"), u"ja"},
    };
    // One importer serves all three rounds, and the language is set before each read, so names of
    // the previous language must not remain.
    for (const auto& c : cases) {
        import.cSetLanguage(c.Language);
        ASSERT_TRUE(import.cReadFile(nullptr, path));
        SCOPED_TRACE(c.Language);
        EXPECT_EQ(import.Pools.at(0).Name, QString::fromUtf16(c.Pool));
        EXPECT_EQ(import.Lanes.at(0).Name, QString::fromUtf16(c.Lane));
        EXPECT_EQ(import.Elements.at(0).Name, c.Task);
        EXPECT_EQ(import.Flows.at(0).Name, QString::fromUtf16(c.Flow));
    }
    EXPECT_EQ(import.Elements.at(1).ObjectType, 188);  // end event with message and signal
    EXPECT_EQ(import.Flows.at(0).OriginDock, 13);
    EXPECT_EQ(import.Flows.at(0).DestinyDock, 10);
}

TEST(BpmnImport, SecondFileShowsNothingOfTheFirst)
{
    kClassBPMNImport import;
    ASSERT_TRUE(readFixture(import, "orders.bpmn", bpmn2Orders()));
    // Keys are set on element 0 so that the later check for empty keys would notice a record
    // carried over from the first file.
    ASSERT_TRUE(import.cSetElementKeys(0, QStringLiteral("obj-1"), QStringLiteral("occ-1")));
    ASSERT_TRUE(readFixture(import, "claims.bpmn", bpmnClaims()));
    EXPECT_EQ(import.ElementCount, 6);
    // The list itself must have shrunk from 27 to 6 records; a lowered ElementCount alone would
    // leave old ones behind it.
    EXPECT_EQ(import.Elements.size(), 6u);
    EXPECT_TRUE(import.Elements[0].ObjectID.isEmpty());
    EXPECT_TRUE(import.Elements[0].ObjectOccID.isEmpty());
    QString objectId, occId;
    EXPECT_FALSE(import.cFindElement(QStringLiteral("Task1"), objectId, occId));
    EXPECT_EQ(statistics(import), (QStringList{"7", "1", "1", "0", "2", "3", "4", "2", "2", "0"}));
    // An unreadable file leaves nothing of the one before either.
    PlainMessages messages;
    EXPECT_FALSE(import.cReadFile(nullptr, QStringLiteral("/nonexistent/x.bpmn")));
    EXPECT_EQ(messages.Texts, QStringList{QStringLiteral("No se puede leer el archivo /nonexistent/x.bpmn")});
    EXPECT_EQ(import.ElementCount + import.FlowCount + import.PoolCount + import.LaneCount, 0);
    EXPECT_TRUE(import.FileText.isEmpty());
    QString id, name, text;
    int n = 0;
    EXPECT_FALSE(import.cGetElement(0, id, name, text, n, n, n, n, n, n, n, n, n));
}

TEST(BpmnImport, Getters)
{
    kClassBPMNImport import;
    ASSERT_TRUE(readFixture(import, "orders.bpmn", bpmn2Orders()));
    QString id, name, text;
    int x = -1, y = -1, width = -1, height = -1, fill = -1, type = -1, occ = -1, cls = -1, subtype = -1;
    bool isLane = true;
    // The index is valid from 0 to PoolCount - 1. Both neighbours outside that range are refused,
    // and the id that is still empty below shows that a refused call does not fill it.
    EXPECT_FALSE(import.cGetPool(-1, id, name, text, x, y, width, height, fill, type, occ, cls, isLane));
    EXPECT_FALSE(import.cGetPool(import.PoolCount, id, name, text, x, y, width, height, fill, type, occ, cls, isLane));
    EXPECT_TRUE(id.isEmpty());
    ASSERT_TRUE(import.cGetPool(0, id, name, text, x, y, width, height, fill, type, occ, cls, isLane));
    // isLane began as true, so the false here was written by the getter.
    EXPECT_FALSE(isLane);
    EXPECT_EQ(cls, 2);
    EXPECT_EQ(type, 20);
    EXPECT_EQ(occ, 145);
    ASSERT_TRUE(import.cGetLane(2, id, name, text, x, y, width, height, fill, type, occ, cls));
    EXPECT_EQ(id, QStringLiteral("PartStore"));
    EXPECT_EQ(occ, 146);
    // Quotes leave through the getters; the records keep them.
    ASSERT_TRUE(import.cGetElement(8, id, name, text, x, y, width, height, fill, type, occ, cls, subtype));
    EXPECT_EQ(name, QStringLiteral("Log all"));
    EXPECT_EQ(import.Elements[8].Name, QStringLiteral("Log \"all\""));
    ASSERT_TRUE(import.cGetElement(2, id, name, text, x, y, width, height, fill, type, occ, cls, subtype));
    EXPECT_EQ(subtype, 1);

    // Element 0 is of class 3. Asking for it with class 4 is refused, so the class has to agree
    // with the index.
    EXPECT_FALSE(import.cGetElementSize(0, 4, width, height));
    ASSERT_TRUE(import.cGetElementSize(0, 3, width, height));
    EXPECT_EQ(width, 100);
    EXPECT_EQ(height, 80);

    EXPECT_FALSE(import.cSetElementKeys(0, QStringLiteral("obj"), QString()));
    EXPECT_FALSE(import.cSetElementKeys(import.ElementCount, QStringLiteral("obj"), QStringLiteral("occ")));
    ASSERT_TRUE(import.cSetElementKeys(1, QStringLiteral("obj"), QStringLiteral("occ")));
    QString objectId, occId;
    EXPECT_FALSE(import.cFindElement(QStringLiteral("task2"), objectId, occId));  // letter case counts
    ASSERT_TRUE(import.cFindElement(QStringLiteral("Task2"), objectId, occId));
    EXPECT_EQ(objectId, QStringLiteral("obj"));
    EXPECT_EQ(occId, QStringLiteral("occ"));
    int connector = -1, origin = -1, destiny = -1;
    EXPECT_FALSE(import.cGetFlow(import.FlowCount, id, text, text, name, connector, origin, destiny));
}

TEST(BpmnImport, ProgressBarEndsHiddenAtTheEnd)
{
    kClassBPMNImport import;
    QProgressBar bar;
    ASSERT_TRUE(import.cReadFile(&bar, writeFile(QStringLiteral("claims.bpmn"), bpmnClaims())));
    EXPECT_EQ(bar.maximum(), 100);
    EXPECT_EQ(bar.value(), 100);
    EXPECT_FALSE(bar.isVisible());
    PlainMessages messages;
    // The bar still stands at 100 from the first read, so the 0 below shows that a failed read
    // resets it. The recorder is there because this read gives a message.
    EXPECT_FALSE(import.cReadFile(&bar, QStringLiteral("/nonexistent/y.bpmn")));
    EXPECT_EQ(bar.value(), 0);
}

TEST(BpmnImport, DialectDetection)
{
    const QString padding(800, u' ');
    // A prefix counts only near the start of the text. In the first row both prefixes are early
    // and bpmn2: wins; in the second it comes past the 800th character and is not seen, which
    // leaves bpmn:. In the last row bpmn: itself comes that late, and the kind is -1 although the
    // read succeeds. The capital BPMN2: row shows that letter case does not matter, and the Bizagi
    // mark is enough without a definitions tag.
    const struct { QString Text; int Kind; } cases[] = {
        {QStringLiteral("<bpmn:definitions><bpmn2:x/></bpmn:definitions>"), 1},
        {QStringLiteral("<bpmn:definitions><!--%1--><bpmn2:x/></bpmn:definitions>").arg(QString(790, u'x')), 2},
        {QStringLiteral("<BPMN2:DEFINITIONS/>"), 1},
        {QStringLiteral("<definitions><bpmn:x/></definitions>"), 2},
        {QStringLiteral("<definitions/>"), 3},
        {QStringLiteral("<defs exporter=\"Bizagi\"/>"), 3},
        {QStringLiteral("<semantic:definitions xmlns:aris=\"a\"/>"), 4},
        {QStringLiteral("<!--%1--><bpmn:definitions/>").arg(QString(800, u'x')), -1},
    };
    for (const auto& c : cases) {
        // A new importer for each row, so that a kind left from the row before cannot pass as the
        // result.
        kClassBPMNImport import;
        PlainMessages messages;
        ASSERT_TRUE(import.cReadFile(nullptr, writeFile(QStringLiteral("kind.bpmn"), c.Text.toUtf8())))
            << messages.Texts.join(u'|').toStdString();
        EXPECT_EQ(import.FileKind, c.Kind) << c.Text.left(60).toStdString();
    }
}

TEST(BpmnImport, DecodeText)
{
    // A lone 0 counts as no text, but 00 is kept. The decimal pair 13 and 10 gives one line break;
    // the hexadecimal pair with capital D and small a gives two, while the lowercase pair with a
    // blank between gives one. Code 0, the surrogate D800 and 110000, which lies past the last
    // Unicode code point, stay as they were written. The doubly escaped ampersand loses one level
    // only.
    const struct { const char16_t* In; const char16_t* Out; } cases[] = {
        {u"0", u""}, {u"", u""}, {u"00", u"00"},
        {u"one&#13;&#10;two", u"one\r\ntwo"},
        {u"one&#xD;&#xa;two", u"one\r\n\r\ntwo"},  // a mixed pair gives two line breaks
        {u"one&#xd; &#xa;two", u"one\r\ntwo"},
        {u"a&#10;b&#13;c", u"a\r\nb\r\nc"},
        // Every other reference is decoded exactly once.
        {u"&lt;b&gt; &quot;x&quot; &apos;y&apos; &amp;amp; &#233;&#xE9;", u"<b> \"x\" 'y' &amp; éé"},
        {u"a & b; &unknown; &#0; &#xD800; &#x110000;", u"a & b; &unknown; &#0; &#xD800; &#x110000;"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kClassBPMNImport::FDecodeText(QString::fromUtf16(c.In)), QString::fromUtf16(c.Out))
            << QString::fromUtf16(c.In).toStdString();
}

TEST(BpmnImport, LoopAndEventCodes)
{
    // The standard marker wins when both are present. A multi-instance marker gives 2, or 3 when
    // isSequential appears, even with the value false; letter case is ignored.
    const struct { const char16_t* Text; int Subtype; } loops[] = {
        {u"<standardLoopCharacteristics/><multiInstanceLoopCharacteristics/>", 1},
        {u"<bpmn2:MultiInstanceLoopCharacteristics isSequential=\"false\"/>", 3},
        {u"<multiInstanceLoopCharacteristics/>", 2},
        {u"<other/>", 0},
    };
    for (const auto& c : loops)
        EXPECT_EQ(kClassBPMNImport::FLoopSubtype(QString::fromUtf16(c.Text)), c.Subtype);
    // The code depends on the event name as well as on the definition: a signal gives 205, 208,
    // 215 or 211 for start, throw, catch and end. A message and a signal together give a code of
    // their own, 168, rather than the 161 or 205 of one alone. The bare word parallelMultiple is
    // enough. A boundary event with a message gives 170, the same as a throw event without a
    // definition.
    const struct { const char16_t* Name; const char16_t* Text; int Code; } events[] = {
        {u"startEvent", u"parallelMultiple=\"true\"", 206},
        {u"startEvent", u"<messageEventDefinition/><signalEventDefinition/>", 168},
        {u"startEvent", u"<conditionalEventDefinition/>", 166},
        {u"startEvent", u"<signalEventDefinition/>", 205},
        {u"startEvent", u"", 160},
        {u"intermediateThrowEvent", u"<escalationEventDefinition/>", 210},
        {u"intermediateThrowEvent", u"<linkEventDefinition/>", 177},
        {u"intermediateThrowEvent", u"<compensateEventDefinition/>", 175},
        {u"intermediateThrowEvent", u"<signalEventDefinition/>", 208},
        {u"intermediateThrowEvent", u"", 170},
        {u"intermediateCatchEvent", u"<MESSAGEEVENTDEFINITION/>", 214},
        {u"intermediateCatchEvent", u"<linkEventDefinition/>", 216},
        {u"intermediateCatchEvent", u"<conditionalEventDefinition/>", 176},
        {u"intermediateCatchEvent", u"<signalEventDefinition/>", 215},
        {u"intermediateCatchEvent", u"parallelMultiple", 209},
        {u"endEvent", u"<escalationEventDefinition/>", 213},
        {u"endEvent", u"<compensateEventDefinition/>", 185},
        {u"endEvent", u"<signalEventDefinition/>", 211},
        {u"endEvent", u"<terminateEventDefinition/>", 189},
        {u"endEvent", u"<cancelEventDefinition/>", 184},
        {u"boundaryEvent", u"<messageEventDefinition/>", 170},
    };
    for (const auto& c : events)
        EXPECT_EQ(kClassBPMNImport::FEventObjType(QString::fromUtf16(c.Name), QString::fromUtf16(c.Text)), c.Code)
            << QString::fromUtf16(c.Name).toStdString() << " " << QString::fromUtf16(c.Text).toStdString();
}

TEST(BpmnImport, ShiftWithoutPoolsOrLanesUsesTheSmallMargin)
{
    kClassBPMNImport import;
    const QByteArray file = R"XML(<bpmn:definitions xmlns:bpmn="m" xmlns:bpmndi="d" xmlns:dc="c">
<bpmn:process id="P"><bpmn:task id="A"/><bpmn:task id="B"/></bpmn:process>
<bpmndi:BPMNDiagram id="D"><bpmndi:BPMNShape id="SA" bpmnElement="A"><dc:Bounds x="300" y="400" width="10" height="10"/></bpmndi:BPMNShape>
<bpmndi:BPMNShape id="SB" bpmnElement="B"><dc:Bounds x="500" y="150" width="10" height="10"/></bpmndi:BPMNShape></bpmndi:BPMNDiagram>
</bpmn:definitions>)XML";
    ASSERT_TRUE(import.cReadFile(nullptr, writeFile(QStringLiteral("shift.bpmn"), file)));
    // Without lanes or pools the margins are 24 and 0: 24 - 300 is -276 and 0 - 150 is -150. The
    // smallest x comes from A and the smallest y from B, so each direction is taken separately.
    EXPECT_EQ(import.OffsetX, -276);
    EXPECT_EQ(import.OffsetY, -150);
    EXPECT_EQ(import.LaneCount, 0);
}

TEST(BpmnImport, LanesFromParticipants)
{
    const QByteArray file = R"XML(<bpmn:definitions xmlns:bpmn="http://www.omg.org/spec/BPMN/20100524/MODEL">
<bpmn:collaboration id="C1">
  <bpmn:participant id="PA" name="Alpha" processRef="PrA"/>
  <bpmn:participant id="PB" name="Beta"/>
  <bpmn:participant id="PE" name="Empty ref" processRef=""/>
  <bpmn:participant id="PM" name="processo PRINCIPAL" processRef="PrM"/>
</bpmn:collaboration>
<bpmn:collaboration id="C2"><bpmn:participant id="PZ" name="Zeta" processRef="PrZ"/></bpmn:collaboration>
<bpmn:process id="PrA"><bpmn:laneSet id="S1"/><bpmn:laneSet id="S2"></bpmn:laneSet></bpmn:process>
<bpmn:process id="PrB"/>
<bpmn:process></bpmn:process>
<bpmn:process id="PrM"/>
<bpmn:process id="PrZ"/>
</bpmn:definitions>)XML";
    kClassBPMNImport import;
    ASSERT_TRUE(import.cReadFile(nullptr, writeFile(QStringLiteral("lanes.bpmn"), file)));
    // The participant without a process is no pool; the second collaboration is not read.
    ASSERT_EQ(import.PoolCount, 3);
    // Being a pool needs a processRef attribute, even an empty one; PM is a pool too, though it
    // yields no lane.
    EXPECT_EQ(import.Pools[1].Id, QStringLiteral("PE"));
    // Processes in document order: two lane sets without lanes give the participant lane twice;
    // the process without an id takes the participant whose processRef is empty; "processo
    // PRINCIPAL" gives none.
    QStringList lanes;
    for (const kBPMNElement& lane : import.Lanes)
        lanes << lane.Id + u':' + lane.Name;
    // PrB gives no lane, as no participant refers to it, and neither does PrZ, whose participant
    // stands in the second collaboration. PA is listed once for each empty lane set, S1 and S2.
    EXPECT_EQ(lanes, (QStringList{"PA:Alpha", "PA:Alpha", "PE:Empty ref"}));
}

// Runs of blanks in the file read as one; tabs and line breaks stay. The second import of the
// same text reads the same tables.
TEST(BpmnImport, RunsOfBlanksReadAsOne)
{
    // Blank runs stand inside a tag, inside names and after the last tag. The \t escapes are real
    // tab characters here, because this is not a raw string.
    const QByteArray file = "<bpmn:definitions xmlns:bpmn=\"m\">\n<bpmn:process   id=\"P\">"
                            "<bpmn:task id=\"A\" name=\"  two  blanks   three\"/>"
                            "<bpmn:task id=\"B\" name=\"tab\t\tkept &#10; x\"/><bpmn:task id=\"C\" name=\" \"/>"
                            "</bpmn:process></bpmn:definitions>  ";
    const QString path = writeFile(QStringLiteral("blanks.bpmn"), file);
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        kClassBPMNImport import;
        ASSERT_TRUE(import.cReadFile(nullptr, path));
        QStringList names;
        for (int i = 0; i < import.ElementCount; ++i)
            names << import.Elements[std::size_t(i)].Id + u'=' + import.Elements[std::size_t(i)].Name;
        // A run at the start of a name shrinks to one blank and is not trimmed away; a name of a
        // single blank stays as it is.
        EXPECT_EQ(names, (QStringList{"A= two blanks three", "B=tab\t\tkept \r\n x", "C= "}));
    }
}
