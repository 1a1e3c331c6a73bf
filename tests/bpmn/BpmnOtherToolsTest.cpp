// Files as other modelling tools write them: each is read with every pool, lane, element, flow,
// bound and waypoint that python's xml.etree counts by namespace under the import's rules; the
// files of the four dialects read as they always have.
#include "support/BpmnFixtures.h"

#include "bpmn/kClassBPMNImport.h"

#include <QJsonArray>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

using namespace bpmnfixtures;

// Order and repeats of the table are kept, so comparing the result with an expected list checks
// sequence and number of records as well as which ids are there.
QStringList idsOf(const std::vector<kBPMNElement>& pRecords)
{
    QStringList ids;
    for (const kBPMNElement& record : pRecords)
        ids << record.Id;
    return ids;
}

// A nested array becomes one text with its items joined by spaces, so the row ["F1","A","B"] turns
// into "F1 A B", while a plain string stays itself. A value that is neither string nor array, such
// as a number, comes out as an empty text.
QStringList jsonTexts(const QJsonArray& pArray)
{
    QStringList texts;
    for (const QJsonValue& value : pArray)
        texts << (value.isArray() ? jsonTexts(value.toArray()).join(u' ') : value.toString());
    return texts;
}

// The tables against the independent count: the same records in the same order, the bounds of
// the first record of each id from the diagram the count names, the waypoints likewise.
void expectAsCounted(const kClassBPMNImport& pImport, const QJsonObject& pCount)
{
    EXPECT_EQ(idsOf(pImport.Pools), jsonTexts(pCount[u"pools"].toArray()));
    EXPECT_EQ(idsOf(pImport.Lanes), jsonTexts(pCount[u"lanes"].toArray()));
    EXPECT_EQ(idsOf(pImport.Elements), jsonTexts(pCount[u"elements"].toArray()));
    QStringList flows;
    // Builds the same "id source target" text that jsonTexts makes of a three-item row. The
    // separators stay even when a reference is empty, so a lost target gives "F1 A " and shows as
    // a difference.
    for (const kBPMNFlow& flow : pImport.Flows)
        flows << flow.Id + u' ' + flow.SourceRef + u' ' + flow.TargetRef;
    EXPECT_EQ(flows, jsonTexts(pCount[u"flows"].toArray()));

    const QJsonObject bounds = pCount[u"bounds"].toObject();
    // Shared by both tables, and lanes are walked first: an id found in a lane and again among the
    // elements is compared through the lane only.
    QSet<QString> seen;
    for (const auto* table : {&pImport.Lanes, &pImport.Elements})
        for (const kBPMNElement& record : *table) {
            if (seen.contains(record.Id))
                continue;
            seen.insert(record.Id);
            SCOPED_TRACE(record.Id.toStdString());
            // A key the count does not have yields an undefined value, which converts to an empty
            // array. "Not listed" and "listed without bounds" therefore take the same branch
            // below.
            const QJsonArray expected = bounds[record.Id].toArray();
            if (expected.isEmpty()) {
                EXPECT_EQ(record.ShapeDiagram, -1);
                EXPECT_EQ(record.Width + record.Height, 0);
                continue;
            }
            // The row holds the diagram's index, then x, y, width and height. QJsonValue::toInt
            // returns 0 for a number with a fraction, so the count has to deliver whole numbers.
            EXPECT_EQ(record.ShapeDiagram, expected[0].toInt());
            // Positions in the tables are shifted by the import's offset, and subtracting it
            // brings back the file's coordinates: a shape at x = -12 is stored as OffsetX - 12.
            // Sizes carry no shift and are compared directly.
            EXPECT_EQ(record.X - pImport.OffsetX, expected[1].toInt());
            EXPECT_EQ(record.Y - pImport.OffsetY, expected[2].toInt());
            EXPECT_EQ(record.Width, expected[3].toInt());
            EXPECT_EQ(record.Height, expected[4].toInt());
        }
    const QJsonObject edges = pCount[u"edges"].toObject();
    // Flows are tracked apart from lanes and elements, so a flow whose id also occurs in those
    // tables is still compared.
    seen.clear();
    for (const kBPMNFlow& flow : pImport.Flows) {
        if (seen.contains(flow.Id))
            continue;
        seen.insert(flow.Id);
        SCOPED_TRACE(flow.Id.toStdString());
        const QJsonArray expected = edges[flow.Id].toArray();
        if (expected.isEmpty()) {
            EXPECT_EQ(flow.PointCount, 0);
            continue;
        }
        // This row holds the diagram's index, the number of waypoints and then x and y of the
        // first one. Later waypoints are covered by their number, not by their position.
        EXPECT_EQ(flow.EdgeDiagram, expected[0].toInt());
        EXPECT_EQ(flow.PointCount, expected[1].toInt());
        EXPECT_EQ(flow.Points[0][0] - pImport.OffsetX, expected[2].toInt());
        EXPECT_EQ(flow.Points[0][1] - pImport.OffsetY, expected[3].toInt());
    }
}

// Needs xmllint on the search path. A failed ASSERT leaves this helper alone and the caller
// carries on, so the test learns of it through HasFatalFailure.
void expectWellFormed(const QString& pPath)
{
    QProcess lint;
    // The path goes as an argument of its own, without a shell, so spaces in it need no quoting.
    // With --noout the tool reports errors and does not print the document.
    lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), pPath});
    // False both when the program cannot be started and when it is still running after 30 seconds;
    // without this check the exit code below would mean nothing.
    ASSERT_TRUE(lint.waitForFinished(30000));
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();
}

// Reads the well-formed file without a message, in its dialect and prefixes, into the tables the
// independent count finds.
void readAsCounted(const OtherToolFile& pFile, kClassBPMNImport& pImport)
{
    const QString path = writeFile(QString::fromLatin1(pFile.Name), pFile.Bytes);
    expectWellFormed(path);
    // Has to exist before the read, since it collects the texts the import reports meanwhile.
    PlainMessages messages;
    ASSERT_TRUE(pImport.cReadFile(nullptr, path));
    EXPECT_EQ(messages.Texts, QStringList());
    EXPECT_EQ(pImport.FileKind, pFile.Kind);
    EXPECT_EQ(pImport.TagPrefix, QLatin1String(pFile.TagPrefix));
    EXPECT_EQ(pImport.TagPrefixBPMNDI, QLatin1String(pFile.DiagramPrefix));
    EXPECT_EQ(pImport.TagPrefixDI, QLatin1String(pFile.WaypointPrefix));
    QString problem;
    // The count works under the kind the import settled on, not the expected one, which is why
    // FileKind is compared separately above. An empty object means the count failed, and problem
    // then tells why.
    const QJsonObject count = independentReading(path, pImport.FileKind, problem);
    ASSERT_FALSE(count.isEmpty()) << problem.toStdString();
    expectAsCounted(pImport, count);
}

}  // namespace

TEST(BpmnOtherTools, EveryFormReadsAsCountedByNamespace)
{
    for (const OtherToolFile& file : otherTools()) {
        SCOPED_TRACE(file.Name);
        kClassBPMNImport import;
        readAsCounted(file, import);
        // An ASSERT inside readAsCounted returns only from that function. Without this check the
        // loop would go on to judge an import that may be half read.
        if (HasFatalFailure())
            return;
        // Nothing piles up on one point: every element but those no diagram draws has bounds.
        int unplaced = 0;
        // The comparison adds 1 for an element without a shape, whose ShapeDiagram is -1, and 0
        // for a placed one.
        for (const kBPMNElement& element : import.Elements)
            unplaced += element.ShapeDiagram < 0;
        EXPECT_EQ(unplaced, file.Unplaced);
        // Keeps an empty table from passing: with no elements unplaced would be 0 and would match
        // a file that expects 0.
        EXPECT_GE(import.ElementCount, 3);
    }
}

TEST(BpmnOtherTools, TheFourDialectsReadAsCountedToo)
{
    const struct { const char* Name; QByteArray Bytes; int Kind; } fixtures[] = {
        {"orders.bpmn", bpmn2Orders(), 1}, {"claims.bpmn", bpmnClaims(), 2},
        {"expenses.bpmn", bizagiExpenses(), 3}, {"hiring.bpmn", arisHiring(), 4},
    };
    // Here the kind and the tables are compared; prefixes, messages and well-formedness are
    // checked in readAsCounted, which these files do not go through.
    for (const auto& fixture : fixtures) {
        SCOPED_TRACE(fixture.Name);
        const QString path = writeFile(QString::fromLatin1(fixture.Name), fixture.Bytes);
        kClassBPMNImport import;
        ASSERT_TRUE(import.cReadFile(nullptr, path));
        EXPECT_EQ(import.FileKind, fixture.Kind);
        QString problem;
        const QJsonObject count = independentReading(path, import.FileKind, problem);
        ASSERT_FALSE(count.isEmpty()) << problem.toStdString();
        expectAsCounted(import, count);
    }
}

TEST(BpmnOtherTools, SeveralDiagrams)
{
    kClassBPMNImport import;
    ASSERT_TRUE(import.cReadFile(nullptr, writeFile(QStringLiteral("sub.bpmn"), otherTool("subprocess-first.bpmn"))));
    // Captures import by reference, so it answers for whichever file was read last. The result -2
    // means the element was not read at all, as opposed to -1 for one that was read but has no
    // shape.
    const auto diagramOf = [&](const char* pId) {
        for (const kBPMNElement& element : import.Elements)
            if (element.Id == QLatin1String(pId))
                return element.ShapeDiagram;
        return -2;
    };
    // The sub-process's own diagram comes first; the main diagram still places its elements.
    EXPECT_EQ(diagramOf("SubTask"), 0);
    EXPECT_EQ(diagramOf("Start"), 1);
    EXPECT_EQ(diagramOf("Sub"), 1);
    for (const kBPMNFlow& flow : import.Flows)
        EXPECT_EQ(flow.EdgeDiagram, flow.Id.startsWith(u"SF") ? 0 : 1) << flow.Id.toStdString();

    // One diagram per pool: the message flow's ends stand in two diagrams, so its edge is none.
    ASSERT_TRUE(import.cReadFile(nullptr, writeFile(QStringLiteral("pools.bpmn"), otherTool("diagram-per-pool.bpmn"))));
    EXPECT_EQ(import.LaneCount, 2);
    EXPECT_EQ(import.Lanes[1].ShapeDiagram, 1);
    EXPECT_EQ(import.Lanes[1].Height, 200);
    // Without this flag the loop would also pass if the message flow had been dropped from the
    // table.
    bool messageSeen = false;
    for (const kBPMNFlow& flow : import.Flows)
        if (flow.Id == u"M1") {
            messageSeen = true;
            EXPECT_EQ(flow.PointCount, 0);
            EXPECT_EQ(flow.EdgeDiagram, -1);
        } else {
            EXPECT_GE(flow.PointCount, 2) << flow.Id.toStdString();
        }
    EXPECT_TRUE(messageSeen);

    // A trailing diagram without attributes no longer hides the main one.
    ASSERT_TRUE(
        import.cReadFile(nullptr, writeFile(QStringLiteral("tail.bpmn"), otherTool("trailing-empty-diagram.bpmn"))));
    EXPECT_EQ(diagramOf("Start"), 0);
    EXPECT_EQ(diagramOf("Sub"), 0);
    // Expecting -1 rather than -2 shows that the element is in the table and merely has no shape
    // in a diagram.
    EXPECT_EQ(diagramOf("Inner"), -1);
    EXPECT_EQ(import.Flows.at(1).PointCount, 2);
}

TEST(BpmnOtherTools, QNameReferencesFindTheirElements)
{
    // Both files have to give the same tables, with bare ids and references, whichever way their
    // references are qualified.
    for (const char* name : {"qname-tns.bpmn", "qname-model.bpmn"}) {
        SCOPED_TRACE(name);
        kClassBPMNImport import;
        ASSERT_TRUE(import.cReadFile(nullptr, writeFile(QLatin1String(name), otherTool(name))));
        // Stops the test here, because the lines below index the pools and would read past the end
        // of a shorter table.
        ASSERT_EQ(import.PoolCount, 2);
        EXPECT_EQ(import.Pools[0].ProcessRef, QStringLiteral("_JSBnProcA"));
        // Each process without lanes gets its participant's lane, drawn by the participant's shape.
        EXPECT_EQ(idsOf(import.Lanes), (QStringList{"_JSBnPoolA", "_JSBnPoolB"}));
        EXPECT_EQ(import.Lanes[1].Width, 500);
        QStringList flows;
        // Puts references and waypoint count into one text, such as "_JSBnPay>_JSBnBook:2", so one
        // comparison covers the resolved ends and the edge found for them.
        for (const kBPMNFlow& flow : import.Flows)
            flows << flow.SourceRef + u'>' + flow.TargetRef + u':' + QString::number(flow.PointCount);
        EXPECT_EQ(flows, (QStringList{"_JSBnPay>_JSBnBook:2", "_JSBnNote>_JSBnPay:2"}));
        // The docks follow the shapes the references name: the message leaves the bottom of the payment.
        EXPECT_EQ(import.Flows[0].OriginDock, 7);
        EXPECT_EQ(import.Flows[0].DestinyDock, 4);
    }
    // A prefix bound to another namespace stays part of the id.
    kClassBPMNImport import;
    QByteArray other = otherTool("qname-tns.bpmn");
    // Only the diagram's reference changes, so the task is still read under its id but no shape
    // matches it. QByteArray::replace does nothing when the text is absent; the -1 expected below
    // then reveals that the fixture is spelled differently.
    other.replace("bpmnElement=\"tns:_JSBnPay\"", "bpmnElement=\"bpmn2:_JSBnPay\"");
    ASSERT_TRUE(import.cReadFile(nullptr, writeFile(QStringLiteral("other.bpmn"), other)));
    EXPECT_EQ(import.Elements.at(0).Id, QStringLiteral("_JSBnPay"));
    EXPECT_EQ(import.Elements.at(0).ShapeDiagram, -1);
}

TEST(BpmnOtherTools, CdataTextsAreTakenAsTheyStand)
{
    kClassBPMNImport import;
    ASSERT_TRUE(import.cReadFile(nullptr, writeFile(QStringLiteral("cdata.bpmn"), otherTool("cdata.bpmn"))));
    // Points into import.Elements and is valid only until that table changes, so no other file may
    // be read into this import before the last use.
    const kBPMNElement* group = nullptr;
    const kBPMNElement* note = nullptr;
    for (const kBPMNElement& element : import.Elements) {
        if (element.Id == u"Group")
            group = &element;
        if (element.Id == u"Note")
            note = &element;
    }
    ASSERT_NE(group, nullptr);
    ASSERT_NE(note, nullptr);
    // The expected text holds both a bare & and a literal &amp;, because a reference written
    // inside CDATA is plain text and must not be decoded.
    EXPECT_EQ(group->Name, QStringLiteral("Zona <A> & \"B\" &amp; C"));
    EXPECT_EQ(note->Text, QStringLiteral("Ver <anexo> &amp; firmar y & más"));
    const struct { const char16_t* In; const char16_t* Out; } cases[] = {
        {u"<![CDATA[0]]>", u"0"},
        {u"0", u""},
        {u"a&#10;<![CDATA[&#10;]]>", u"a\r\n&#10;"},
        {u"<![CDATA[open", u"open"},
        {u"<![CDATA[]]><![CDATA[x]]>&lt;", u"x<"},
    };
    // The same characters differ by where they stand: "0" alone gives an empty text but stays "0"
    // inside CDATA, and &#10; becomes a line break outside but stays five characters inside. A
    // section left open runs to the end of the text. In the last case an empty section adds
    // nothing, the next adds x and &lt; after it is decoded, giving "x<".
    for (const auto& c : cases)
        EXPECT_EQ(kClassBPMNImport::FDecodeContent(QString::fromUtf16(c.In)), QString::fromUtf16(c.Out))
            << QString::fromUtf16(c.In).toStdString();
}

TEST(BpmnOtherTools, AFileWithNothingOfBpmnSaysSo)
{
    // One file is not BPMN at all, the other has the model namespace and a process but nothing in
    // it; both must end in the same message.
    const struct { const char* Name; QByteArray Bytes; } cases[] = {
        {"catalog.xml", notBpmn()},
        {"empty-process.bpmn",
         R"(<definitions xmlns="http://www.omg.org/spec/BPMN/20100524/MODEL"><process id="P"/></definitions>)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        kClassBPMNImport import;
        PlainMessages messages;
        // The read returns true even though nothing was found, so a caller has to look at
        // ReadProblem to tell this case from a useful file.
        EXPECT_TRUE(import.cReadFile(nullptr, writeFile(QLatin1String(c.Name), c.Bytes)));
        const QString text = QStringLiteral("El archivo no contiene elementos del modelo BPMN 2.0");
        EXPECT_EQ(messages.Texts, QStringList{text});
        EXPECT_EQ(import.ReadProblem, text);
        EXPECT_EQ(import.ElementCount, 0);
    }
    // A file with elements says nothing, and a later read forgets the earlier problem.
    kClassBPMNImport import;
    // Spans both reads: a total of one text afterwards shows that the first read reported and the
    // second stayed silent.
    PlainMessages messages;
    ASSERT_TRUE(import.cReadFile(nullptr, writeFile(QStringLiteral("catalog.xml"), notBpmn())));
    ASSERT_TRUE(import.cReadFile(nullptr, writeFile(QStringLiteral("sem.bpmn"), otherTool("sem.bpmn"))));
    EXPECT_EQ(messages.Texts.size(), 1);
    EXPECT_TRUE(import.ReadProblem.isEmpty());
}

// In the first case the comment holds the marks "bpmn:" and "bizagi", yet the prefix bound to the
// model namespace gives kind 1 and "x:". In the fifth, bpmn is bound to another namespace, so the
// marks decide and "bpmn2:" wins. In the last, the default namespace has one element, definitions,
// against two with m:, so the prefix is "m:".
TEST(BpmnOtherTools, MarksDecideOnlyWithoutTheModelNamespace)
{
    // Declared namespaces decide over the marks in the head; files without them keep the marks.
    const struct { const char* Text; int Kind; const char* Prefix; } cases[] = {
        {R"(<x:definitions xmlns:x="http://www.omg.org/spec/BPMN/20100524/MODEL"><!-- bpmn: bizagi --></x:definitions>)", 1, "x:"},
        {R"(<definitions xmlns="http://www.omg.org/spec/BPMN/20100524/MODEL" a="bpmn2:"/>)", 3, ""},
        {R"(<semantic:definitions xmlns:semantic="http://www.omg.org/spec/BPMN/20100524/MODEL" xmlns:aris="a"/>)", 4, "semantic:"},
        {R"(<bpmn:definitions xmlns:bpmn="http://www.omg.org/spec/BPMN/20100524/MODEL"/>)", 2, "bpmn:"},
        {R"(<bpmn:definitions xmlns:bpmn="urn:other"><bpmn2:x/></bpmn:definitions>)", 1, "bpmn2:"},
        // The prefix most elements use, when the model namespace has two.
        {R"(<definitions xmlns="http://www.omg.org/spec/BPMN/20100524/MODEL" xmlns:m="http://www.omg.org/spec/BPMN/20100524/MODEL"><m:process/><m:task/></definitions>)", 1, "m:"},
    };
    for (const auto& c : cases) {
        kClassBPMNImport import;
        // These texts hold little or no model, so the read may report a problem. Whatever is
        // collected is not compared, as only kind and prefix matter here.
        PlainMessages messages;
        ASSERT_TRUE(import.cReadFile(nullptr, writeFile(QStringLiteral("kind.bpmn"), QByteArray(c.Text))));
        EXPECT_EQ(import.FileKind, c.Kind) << c.Text;
        EXPECT_EQ(import.TagPrefix, QLatin1String(c.Prefix)) << c.Text;
    }
}

TEST(BpmnOtherTools, ShapesWithoutIdsPlaceTheirElementsAsTheFileGives)
{
    for (const OtherToolFile& file : shapesWithoutIds()) {
        SCOPED_TRACE(file.Name);
        kClassBPMNImport import;
        readAsCounted(file, import);
        if (HasFatalFailure())
            return;
        // Two pools, two lanes and the pool without lanes, eight elements, six flows: each
        // drawn, none left on the margin's point.
        EXPECT_EQ(import.PoolCount, 2);
        EXPECT_EQ(idsOf(import.Lanes), (QStringList{"LaneA1", "LaneA2", "PoolB"}));
        EXPECT_EQ(import.ElementCount, 8);
        EXPECT_EQ(import.FlowCount, 6);
        // Collects the top left corners of elements only; lanes are left out. Eight elements must
        // give eight corners, and two on one point would leave seven.
        QSet<QPair<int, int>> places;
        for (const auto* table : {&import.Lanes, &import.Elements})
            for (const kBPMNElement& record : *table) {
                EXPECT_GE(record.ShapeDiagram, 0) << record.Id.toStdString();
                EXPECT_GT(record.Width * record.Height, 0) << record.Id.toStdString();
                // The constant has its top bit set and is unsigned, so the colour is cast to
                // compare the same 32 bits without a sign.
                EXPECT_EQ(uint(record.FillColor), 0xFFF5F6FFu) << record.Id.toStdString();
                if (table == &import.Elements)
                    places.insert({record.X, record.Y});
            }
        EXPECT_EQ(places.size(), 8) << "elements share a place";
        for (const kBPMNFlow& flow : import.Flows)
            EXPECT_GE(flow.PointCount, 2) << flow.Id.toStdString();
    }
}

// Cutting toward zero differs from rounding down for negative values: -12.5 becomes -12, not -13.
// The cases with negative positions are there to tell the two apart.
TEST(BpmnOtherTools, DecimalBoundsAreCutTowardZero)
{
    // Unshifted positions and sizes as the file writes them, fractions dropped.
    const struct { const char* File; const char* Id; int X, Y, Width, Height; } cases[] = {
        {"no-shape-ids.bpmn", "Start", 232, 162, 36, 36},
        {"no-shape-ids.bpmn", "Check", 320, 140, 100, 80},
        {"no-shape-ids.bpmn", "Note", 400, 20, 120, 30},
        {"some-shape-ids.bpmn", "Start", -12, 60, 36, 36},
        {"some-shape-ids.bpmn", "Check", 80, 40, 100, 80},
        {"some-shape-ids.bpmn", "Note", 160, -80, 120, 30},
        {"some-shape-ids.bpmn", "LaneA1", -10, -20, 730, 200},
        {"some-shape-ids.bpmn", "PoolB", -40, 420, 760, 160},
        {"default-diagram-namespace.bpmn", "Check", 250, 100, 120, 80},
        {"default-diagram-namespace.bpmn", "End", 680, 312, 36, 36},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.File) + " " + c.Id);
        QByteArray bytes;
        for (const OtherToolFile& file : shapesWithoutIds())
            if (qstrcmp(file.Name, c.File) == 0)
                bytes = file.Bytes;
        // A file name that matches no fixture stops here instead of being read as an empty file.
        ASSERT_FALSE(bytes.isEmpty());
        kClassBPMNImport import;
        ASSERT_TRUE(import.cReadFile(nullptr, writeFile(QLatin1String(c.File), bytes)));
        const kBPMNElement* record = nullptr;
        // Lanes are searched before elements and the first match is kept, as the !record test
        // blocks later ones. "PoolB" is found among the lanes, because a pool without lanes is
        // given one under its own id.
        for (const auto* table : {&import.Lanes, &import.Elements})
            for (const kBPMNElement& r : *table)
                if (!record && r.Id == QLatin1String(c.Id))
                    record = &r;
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->X - import.OffsetX, c.X);
        EXPECT_EQ(record->Y - import.OffsetY, c.Y);
        EXPECT_EQ(record->Width, c.Width);
        EXPECT_EQ(record->Height, c.Height);
    }
}
