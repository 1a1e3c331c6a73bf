// The element writers' blocks: exact bytes, ids, colours and geometry with and without the
// size conversion, and the task, gateway and event codes.
#include "XpdlWorld.h"

#include "support/TestEnv.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace xpdltest;

namespace {

// The same GUID in two forms: as callers pass it, in braces and upper case, and as the writers are
// expected to print it, bare and in lower case. The tests pass the first and look for the second,
// so the two must be changed together.
const QString kOcc = QStringLiteral("{0A1B2C3D-4E5F-6A7B-8C9D-0E1F2A3B4C5D}");
const QString kOccId = QStringLiteral("0a1b2c3d-4e5f-6a7b-8c9d-0e1f2a3b4c5d");

// Builds a writer whose generated ids are predictable. Each call starts its own count, so the
// first id a fresh writer asks for ends in 000000000001, the next in 000000000002, whichever tests
// ran before. Expected text can therefore spell generated ids out, but an extra call to GuidSource
// inside a writer moves the later ones along.
std::unique_ptr<kClassXPDLExport> blockWriter()
{
    auto writer = std::make_unique<kClassXPDLExport>();
    // The count lives on the heap because the lambda outlives this function. The lambda holds the
    // pointer by value, so copies of it go on sharing one count, and it can raise the number
    // without being mutable.
    auto counter = std::make_shared<int>(0);
    writer->GuidSource = [counter] {
        // The number is padded to twelve decimal digits to fill the last group of a GUID. The
        // letters are upper case and the braces are kept, so generated ids need the same clean-up
        // as ids handed in by callers.
        return QStringLiteral("{ABCDEF00-0000-0000-0000-%1}").arg(++*counter, 12, 10, QLatin1Char('0'));
    };
    return writer;
}

QString text(const QByteArray& pBytes)
{
    return QString::fromUtf8(pBytes);
}

// Height, width, x and y of the first NodeGraphicsInfo of a block.
QList<int> nodeGeometry(const QString& pBlock)
{
    // The dot does not match a line break here, so the single \n in the pattern ties the
    // coordinates to the line straight after the one with the size. Signs are accepted because
    // converted positions can be negative. Being static, the pattern is compiled once for all
    // calls.
    static const QRegularExpression node(
        QStringLiteral("Height=\"(-?\\d+)\" Width=\"(-?\\d+)\".*\\n.*XCoordinate=\"(-?\\d+)\" YCoordinate=\"(-?\\d+)\""));
    const QRegularExpressionMatch m = node.match(pBlock);
    // A block without the expected pair of lines gives an empty list, which can't equal the four
    // expected numbers, so the caller's comparison fails instead of reading captures that are not
    // there.
    if (!m.hasMatch())
        return {};
    return {m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt()};
}

}  // namespace

// Compares the whole block, so indentation, attribute order and line ends are all fixed by it.
// Lines inside the block end in a bare \n and only the last one in \r\n. The name shows the text
// clean-up: outer blanks go, the run of three blanks becomes one, and the ampersand is escaped.
TEST(XpdlBlocks, UserTaskBlockIsWrittenByteForByte)
{
    auto writer = blockWriter();
    const QByteArray bytes = writtenBlock(*writer, [&] {
        // The numbers after the task code are fill, border, height, width, y and x. That y comes
        // before x can be read off the expected text, where 200 is the YCoordinate and 100 the
        // XCoordinate.
        EXPECT_TRUE(writer->FWrite_Task(kOcc, 194, 0xFFFFFF, 0, 112, 184, 200, 100, QString(),
                                        QStringLiteral("  Check   & approve "), 0));
    });
    const QByteArray expected =
        "        <Activity Id=\"0a1b2c3d-4e5f-6a7b-8c9d-0e1f2a3b4c5d\" Name=\"Check &amp; approve\">\n"
        "          <Description />\n"
        "          <Implementation>\n"
        "            <Task>\n"
        "             <TaskUser Implementation=\"Unspecified\" />\n"
        "            </Task>\n"
        "          </Implementation>\n"
        "          <Performers />\n"
        "          <Documentation />\n"
        "          <Loop LoopType=\"None\" />\n"
        "          <NodeGraphicsInfos>\n"
        "            <NodeGraphicsInfo ToolId=\"VIMO Derariz\" Height=\"112\" Width=\"184\" BorderColor=\"FFFF000000\" "
        "FillColor=\"FFFFFFFFFF\">\n"
        "              <Coordinates XCoordinate=\"100\" YCoordinate=\"200\" />\n"
        "            </NodeGraphicsInfo>\n"
        "          </NodeGraphicsInfos>\n"
        "          <ExtendedAttributes>\n"
        "            <ExtendedAttribute Name=\"RuntimeProperties\" Value=\"{&quot;cost&quot;:0,&quot;priority&quot;:0,"
        "&quot;allowReassign&quot;:false,&quot;notify&quot;:false,&quot;isSingleton&quot;:false,&quot;mobileAccess"
        "&quot;:true}\" />\n"
        "          </ExtendedAttributes>\n"
        "        </Activity>\r\n";
    EXPECT_EQ(bytes, expected);
}

// Each row gives a task code and a subtype with the task element and loop type they must lead to.
// Codes 132 and 133 fix the loop themselves even with subtype 0. For 190, 194 and 11 the subtype
// decides: 1 gives Standard, 2 and 3 give MultiInstance, and 6 gives None. Codes 130 and 131 stay
// at None even with subtype 1.
TEST(XpdlBlocks, TaskCodesChooseTheTaskElementAndTheLoop)
{
    auto writer = blockWriter();
    const struct { int type; int subtype; const char* task; const char* loop; } cases[] = {
        {130, 1, "<Task />", "None"}, {131, 1, "<Task />", "None"}, {132, 0, "<Task />", "Standard"},
        {133, 0, "<Task />", "MultiInstance"}, {134, 0, "<Task />", "None"}, {135, 0, "<Task />", "None"},
        {190, 1, "<Task />", "Standard"}, {190, 3, "<Task />", "MultiInstance"},
        {191, 0, "<TaskService />", "None"}, {192, 0, "<TaskSend />", "None"},
        {193, 0, "<TaskReceive Instantiate=\"false\" />", "None"},
        {194, 2, "<TaskUser Implementation=\"Unspecified\" />", "MultiInstance"},
        {195, 0, "<TaskManual />", "None"},
        {196, 0, "<TaskBusinessRule BusinessRuleTaskImplementation=\"Unspecified\" />", "None"},
        {197, 0, "<TaskScript>\n                <Script />\n              </TaskScript>", "None"},
        {11, 2, "<Task />", "MultiInstance"}, {11, 6, "<Task />", "None"}, {16, -1, "<Task />", "None"},
        {17, 0, "<Task />", "None"}, {234, 0, "<Task />", "None"}, {235, 0, "<Task />", "None"},
        {236, 0, "<Task />", "None"}, {5, 0, "<Task />", "None"}, {7, 0, "<Task />", "None"},
        {10, 0, "<Task />", "None"}, {231, 0, "<Task />", "None"}, {232, 0, "<Task />", "None"},
        {233, 0, "<Task />", "None"}, {14, 0, "<Task />", "None"}, {238, 0, "<Task />", "None"},
    };
    for (const auto& c : cases) {
        const QString block = text(writtenBlock(*writer, [&] {
            writer->FWrite_Task(kOcc, c.type, 0, 0, 112, 184, 0, 0, QString(), QStringLiteral("T"), c.subtype);
        }));
        EXPECT_TRUE(block.contains(QString::fromLatin1(c.task))) << c.type << "\n" << block.toStdString();
        // The searched text stops at the closing quote of LoopType, so whatever follows it in the
        // loop element is left unchecked for the Standard and MultiInstance rows.
        EXPECT_TRUE(block.contains(QStringLiteral("<Loop LoopType=\"%1\"").arg(QLatin1String(c.loop)))) << c.type;
        // Comparing two booleans checks both directions: codes 191 and 194 must carry the runtime
        // properties, and every other code in the table must not.
        EXPECT_EQ(block.contains(QStringLiteral("RuntimeProperties")), c.type == 191 || c.type == 194) << c.type;
    }
}

// With conversion on, positions and sizes are halved, and shapes whose size is then changed
// further stay centred. A task of 184 by 112 at 0,0 halves to 92 by 56 with its centre at 46,28.
// It is written 90 wide and 60 high at 1,-2, which keeps that centre. The odd and negative rows
// pin the rounding, so a change from integer to floating arithmetic, or the reverse, is likely to
// show there.
TEST(XpdlBlocks, ActivityGeometryWithAndWithoutConversion)
{
    auto writer = blockWriter();
    enum Kind { Task, Gateway, Event, DataObject, Artifact, StoreReference };
    // Inputs are listed as x, y, width, height, but the expected list is height, width, x, y, the
    // order in which nodeGeometry returns them. Keep the two orders apart when adding a row.
    const struct { Kind kind; bool adjust; int x, y, w, h; QList<int> hwxy; } cases[] = {
        {Task, false, 100, 200, 200, 100, {100, 200, 100, 200}},
        {Task, true, 100, 200, 200, 100, {53, 97, 52, 99}},
        {Task, true, 0, 0, 184, 112, {60, 90, 1, -2}},
        {Task, true, 0, 0, 185, 112, {60, 90, 1, -2}},
        {Gateway, true, 100, 200, 80, 80, {40, 40, 50, 100}},
        {Gateway, true, 100, 200, 81, 81, {40, 40, 50, 100}},
        {Gateway, true, 101, 200, 80, 80, {40, 40, 50, 100}},
        {Event, false, 100, 200, 64, 64, {64, 64, 100, 200}},
        {Event, true, 100, 200, 64, 64, {30, 30, 51, 101}},
        {Event, true, 100, 200, 65, 64, {30, 30, 51, 101}},
        {DataObject, true, 100, 200, 128, 112, {50, 40, 62, 103}},
        {DataObject, true, -10, 0, 7, 0, {0, 2, -4, 0}},
        {Artifact, false, 100, 200, 160, 112, {112, 160, 100, 200}},
        {Artifact, true, 100, 200, 160, 112, {50, 50, 65, 103}},
        {Artifact, true, 101, 51, 75, 33, {14, 23, 58, 26}},
        {Artifact, true, -7, -8, 3, 3, {1, 0, -3, -3}},
        {StoreReference, true, 1000, 600, 128, 112, {50, 50, 507, 303}},
        {StoreReference, true, 101, 51, 64, 56, {25, 25, 54, 27}},
        {StoreReference, true, -3, -3, 0, 0, {0, 0, -1, -1}},
        {StoreReference, false, -3, -3, 0, 0, {0, 0, -3, -3}},
    };
    for (const auto& c : cases) {
        // One writer serves all rows, so the switch has to be set for each of them; otherwise a
        // row would run with the setting of the row before it.
        writer->AdjustSizes = c.adjust;
        const QString block = text(writtenBlock(*writer, [&] {
            // The writers do not agree on argument order. Tasks and gateways take height, width,
            // y, x, while the other four take x, y, width, height. All of these are plain
            // integers, so a mix-up compiles without complaint and only shows in the numbers.
            switch (c.kind) {
            case Task: writer->FWrite_Task(kOcc, 131, 0, 0, c.h, c.w, c.y, c.x, {}, {}, 0); break;
            case Gateway: writer->FWrite_Gateway(kOcc, 150, 0, 0, c.h, c.w, c.y, c.x, {}, {}); break;
            case Event: writer->FWrite_Event(kOcc, 160, {}, {}, c.x, c.y, c.w, c.h, 0, 0, {}, {}); break;
            case DataObject: writer->FWrite_DataObject(kOcc, {}, {}, c.x, c.y, c.w, c.h, 0, 0); break;
            case Artifact: writer->FWrite_Artifact(kOcc, 80, QStringLiteral("a"), c.x, c.y, c.w, c.h); break;
            case StoreReference: writer->FWrite_DataStoreReference(kOcc, c.x, c.y, c.w, c.h, 0, 0); break;
            }
        }));
        EXPECT_EQ(nodeGeometry(block), c.hwxy) << "kind " << c.kind << " adjust " << c.adjust << " at " << c.x;
    }
}

// Codes 90, 91, 92 and 15 give the same plain route as 150, and 153 and 154 share one result, so
// the code can't be recovered from the route element alone.
TEST(XpdlBlocks, GatewayCodesChooseTheRoute)
{
    auto writer = blockWriter();
    const struct { int type; const char* route; } cases[] = {
        {150, "<Route />"}, {151, "<Route GatewayType=\"Parallel\" />"}, {152, "<Route GatewayType=\"Inclusive\" />"},
        {153, "<Route MarkerVisible=\"true\" />"}, {154, "<Route MarkerVisible=\"true\" />"},
        {155, "<Route ExclusiveType=\"Event\" Instantiate=\"true\" />"}, {156, "<Route GatewayType=\"Complex\" />"},
        {90, "<Route />"}, {91, "<Route />"}, {92, "<Route />"}, {15, "<Route />"},
    };
    for (const auto& c : cases) {
        const QString block = text(writtenBlock(*writer, [&] {
            writer->FWrite_Gateway(kOcc, c.type, 0, 0, 80, 80, 0, 0, QString(), QString());
        }));
        const QStringList lines = block.split(u'\n');
        // Guards the access to the third line below. A fatal assertion leaves the whole test, so
        // the remaining codes are not tried once a block turns out too short.
        ASSERT_GE(lines.size(), 3);
        // The whole line is compared, not searched for, so an additional attribute on the route or
        // a different indentation fails too.
        EXPECT_EQ(lines[2], QStringLiteral("          ") + QString::fromLatin1(c.route)) << c.type;
        // Gateways are written as Activity elements like tasks, but must not pick up the task's
        // implementation or loop parts.
        EXPECT_FALSE(block.contains(QStringLiteral("Implementation")) || block.contains(QStringLiteral("<Loop")));
        EXPECT_TRUE(block.contains(QStringLiteral("          <ExtendedAttributes />\n        </Activity>\r\n")));
    }
}

// The first text is the complete opening line of the event and the second is a piece expected
// somewhere inside the block. Codes without a trigger of their own fall back to None within their
// group, as 163 does for start and 182 for end events. From 205 on the groups are mixed: 205 to
// 207 are start, 208 to 210 intermediate, 211 to 213 end, and 214 to 216 intermediate again. The
// last three are the catching partners of 171, 208 and 177.
TEST(XpdlBlocks, EventCodesChooseTheirBlock)
{
    auto writer = blockWriter();
    const struct { int type; const char* first; const char* inner; } cases[] = {
        {160, "<StartEvent Trigger=\"None\" />", nullptr},
        {161, "<StartEvent Trigger=\"Message\">", "<Message Id=\"\" />"},
        {162, "<StartEvent Trigger=\"Timer\">", "<TriggerTimer TimeDate=\"\" />"},
        {163, "<StartEvent Trigger=\"None\" />", nullptr}, {164, "<StartEvent Trigger=\"None\" />", nullptr},
        {165, "<StartEvent Trigger=\"None\" />", nullptr},
        {166, "<StartEvent Trigger=\"Conditional\">", "<Expression />"},
        {167, "<StartEvent Trigger=\"None\" />", nullptr},
        {168, "<StartEvent Trigger=\"Multiple\">", "<TriggerMultiple>"},
        {170, "<IntermediateEvent Trigger=\"None\" />", nullptr},
        {171, "<IntermediateEvent Trigger=\"Message\">", "<TriggerResultMessage CatchThrow=\"THROW\">"},
        {172, "<IntermediateEvent Trigger=\"Timer\">", "<TriggerTimer />"},
        {173, "<IntermediateEvent Trigger=\"None\" />", nullptr}, {174, "<IntermediateEvent Trigger=\"None\" />", nullptr},
        {175, "<IntermediateEvent Trigger=\"Compensation\">", "WaitForCompletion=\"false\""},
        {176, "<IntermediateEvent Trigger=\"Conditional\">", "<TriggerConditional>"},
        {177, "<IntermediateEvent Trigger=\"Link\">", "<TriggerResultLink CatchThrow=\"THROW\" />"},
        {178, "<IntermediateEvent Trigger=\"Multiple\">", "<TriggerIntermediateMultiple IsThrow=\"true\">"},
        {179, "<IntermediateEvent Trigger=\"Multiple\">", "<TriggerIntermediateMultiple IsThrow=\"false\">"},
        {180, "<EndEvent Result=\"None\" />", nullptr},
        {181, "<EndEvent Result=\"Message\">", "<TriggerResultMessage CatchThrow=\"THROW\">"},
        {182, "<EndEvent Result=\"None\" />", nullptr}, {183, "<EndEvent Result=\"Error\">", "<ResultError />"},
        {184, "<EndEvent Result=\"Cancel\" />", nullptr},
        {185, "<EndEvent Result=\"Compensation\">", "<TriggerResultCompensation"},
        {186, "<EndEvent Result=\"None\" />", nullptr}, {187, "<EndEvent Result=\"None\" />", nullptr},
        {188, "<EndEvent Result=\"Multiple\">", "<ResultMultiple>"},
        {189, "<EndEvent Result=\"Terminate\" />", nullptr},
        {205, "<StartEvent Trigger=\"Signal\">", "<TriggerResultSignal />"},
        {206, "<StartEvent Trigger=\"ParallelMultiple\">", "<TriggerMultiple>"},
        {207, "<StartEvent Trigger=\"None\" />", nullptr},
        {208, "<IntermediateEvent Trigger=\"Signal\">", "<TriggerResultSignal CatchThrow=\"THROW\"/>"},
        {209, "<IntermediateEvent Trigger=\"ParallelMultiple\">", "<TriggerIntermediateMultiple>"},
        {210, "<IntermediateEvent Trigger=\"Escalation\">", "<TriggerEscalation />"},
        {211, "<EndEvent Result=\"Signal\">", "<TriggerResultSignal CatchThrow=\"THROW\" />"},
        {212, "<EndEvent Result=\"None\" />", nullptr}, {213, "<EndEvent Result=\"None\" />", nullptr},
        {214, "<IntermediateEvent Trigger=\"Message\">", "<TriggerResultMessage CatchThrow=\"CATCH\">"},
        {215, "<IntermediateEvent Trigger=\"Signal\">", "<TriggerResultSignal CatchThrow=\"CATCH\"/>"},
        {216, "<IntermediateEvent Trigger=\"Link\">", "<TriggerResultLink CatchThrow=\"CATCH\" />"},
        {13, nullptr, nullptr},
    };
    // One directory serves all rows. The file names carry the event code, so the blocks do not
    // overwrite each other and can be told apart after a failure.
    const QString dir = vimotest::newTempDir();
    for (const auto& c : cases) {
        const QString block = text(writtenBlock(*writer, [&] {
            writer->FWrite_Event(kOcc, c.type, QString(), QString(), 0, 0, 64, 64, 0, 0, QString(), QString());
        }));
        const QStringList lines = block.split(u'\n');
        // A null first text marks a code that must produce no Event element, here 13. There is
        // then no opening line to compare, and the row also skips the well-formedness check.
        if (c.first == nullptr) {
            EXPECT_FALSE(block.contains(QStringLiteral("<Event>"))) << c.type;
            continue;
        }
        ASSERT_GE(lines.size(), 5) << c.type;
        EXPECT_EQ(lines[2], QStringLiteral("          <Event>")) << c.type;
        EXPECT_EQ(lines[3], QStringLiteral("            ") + QString::fromLatin1(c.first)) << c.type;
        // A null inner text belongs to events whose element closes itself and so has nothing
        // inside to look for.
        if (c.inner) {
            EXPECT_TRUE(block.contains(QString::fromLatin1(c.inner))) << c.type << "\n" << block.toStdString();
        }
        // Every block is well formed on its own.
        QFile file(dir + QStringLiteral("/event%1.xml").arg(c.type));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(block.toUtf8());
        // Closing flushes the buffered bytes to disk. Without it, the check on the next line could
        // read an incomplete file, since it is given only the path.
        file.close();
        // A block can be checked without the rest of the document because it has a single root
        // element, the Activity. An empty result means that nothing was reported.
        EXPECT_EQ(xmllint(file.fileName()), QString()) << c.type;
    }
}

// The ids show how references are cut: the last character is dropped and the 36 before it are
// kept. "M{GUID}" therefore gives the bare GUID, while the doubly braced "W{{GUID}}" loses its
// first digit and keeps one closing brace, as in bcdef00-...-000000000099}. Output that must match
// elsewhere depends on this exact cut.
TEST(XpdlBlocks, PoolsAndLanesOfTheLaneTable)
{
    auto writer = blockWriter();
    writer->ProcessRef[0] = QStringLiteral("M{0A1B2C3D-4E5F-6A7B-8C9D-0E1F2A3B4C5D}");
    writer->ProcessRef[1] = QStringLiteral("W{{ABCDEF00-0000-0000-0000-000000000099}}");
    const QByteArray main = writtenBlock(*writer, [&] { writer->FWrite_PoolMain(); });
    EXPECT_EQ(main, QByteArray("    <Pool Id=\"0a1b2c3d-4e5f-6a7b-8c9d-0e1f2a3b4c5d\" Name=\"Main Process\" "
                               "Process=\"bcdef00-0000-0000-0000-000000000099}\" BoundaryVisible=\"false\" Mistery=\"true\">\n"
                               "      <Lanes />\n"
                               "      <NodeGraphicsInfos>\n"
                               "        <NodeGraphicsInfo ToolId=\"VIMO Derariz\" Height=\"0\" Width=\"0\" "
                               "BorderColor=\"-16777216\" FillColor=\"-1\">\n"
                               "          <Coordinates XCoordinate=\"30\" YCoordinate=\"30\" />\n"
                               "        </NodeGraphicsInfo>\n"
                               "      </NodeGraphicsInfos>\n"
                               "    </Pool>\r\n"));
    // The main pool does not change with the options.
    writer->AdjustSizes = writer->ConvertColors = true;
    // Equal bytes on the second call also show that the main pool takes no generated id, since the
    // count in GuidSource would have moved on and changed the text.
    EXPECT_EQ(writtenBlock(*writer, [&] { writer->FWrite_PoolMain(); }), main);

    // A lane-table pool without lanes: 50 wider and 50 further left, halved after.
    const struct { bool adjust; int left; int width; const char* x; const char* w; } cases[] = {
        {false, 0, 0, "-50", "50"}, {true, 0, 0, "-25", "25"}, {true, 31, 401, "-9", "225"},
    };
    for (const auto& c : cases) {
        writer->AdjustSizes = c.adjust;
        writer->LaneCount = 0;
        const QString block = text(writtenBlock(*writer, [&] { writer->FWrite_PoolLanes(QStringLiteral("M"), c.left, 0, c.width, 0); }));
        EXPECT_TRUE(block.startsWith(QStringLiteral("     <Pool Id=\""))) << block.toStdString();
        // The lines around the lanes end in \r\n, unlike the \n used within the other blocks, so
        // the line ends can't be unified without changing this output.
        EXPECT_TRUE(block.contains(QStringLiteral("\" Mistery=\"true\">\r\n      <Lanes>\r\n      </Lanes>\r\n")));
        EXPECT_TRUE(block.contains(QStringLiteral("Width=\"%1\"").arg(QLatin1String(c.w)))) << c.left;
        EXPECT_TRUE(block.contains(QStringLiteral("XCoordinate=\"%1\"").arg(QLatin1String(c.x)))) << c.left;
        EXPECT_TRUE(block.endsWith(QStringLiteral("\n    </Pool>\r\n")));
        // The same writer writes a pool in each of the three passes and the count still reads 1
        // after each, so it does not add up over the calls.
        EXPECT_EQ(writer->PoolCount, 1);
    }
}

// Lanes are halved without further resizing: height 101 becomes 50, width 600 becomes 300, and y
// -3 becomes -1 because the division truncates toward zero. The fill 255 has its value in the
// lowest byte, which is red, and is printed as FF0000 after the leading FFFF, so the byte order is
// turned round on output.
TEST(XpdlBlocks, LaneGeometryColoursAndIds)
{
    auto writer = blockWriter();
    writer->AdjustSizes = true;
    const QString lane = text(writtenBlock(*writer, [&] {
        writer->FWrite_Lane(kOcc, QStringLiteral(" A &  B\r\nC "), QStringLiteral("P") + kOcc + u'}', 255, 0, 101,
                            600, -3, 0);
    }));
    EXPECT_EQ(nodeGeometry(lane), QList<int>({50, 300, 0, -1}));
    // The line break in the name is written as a character reference because an XML parser turns a
    // raw line break in an attribute into a blank. The parent id is cut like the pool ids: the
    // added closing brace shifts the 36 kept characters by one, so the leading 0 is lost and a
    // brace remains.
    EXPECT_TRUE(lane.startsWith(QStringLiteral("        <Lane Id=\"") + kOccId + QStringLiteral("\" Name=\"A &amp; B&#xA;C\" "
                                                                                           "ParentPool=\"a1b2c3d-4e5f-6a7b-8c9d-0e1f2a3b4c5d}\">\n")));
    EXPECT_TRUE(lane.contains(QStringLiteral("BorderColor=\"FFFF000000\" FillColor=\"FFFFFF0000\"")));
    EXPECT_TRUE(lane.endsWith(QStringLiteral("          <ExtendedAttributes />\n        </Lane>\r\n")));

    writer->AdjustSizes = false;
    for (bool convert : {false, true}) {
        writer->ConvertColors = convert;
        const QString entry = text(writtenBlock(*writer, [&] {
            writer->FWrite_LaneTableEntry(QStringLiteral("L"), 0, kOcc, 10, 10, 0);
        }));
        // Colour conversion changes just the fill of a lane table entry, from FFFFFFFFFF to -1,
        // while the border is the same either way.
        EXPECT_TRUE(entry.contains(convert ? QStringLiteral("BorderColor=\"FFFF000000\" FillColor=\"-1\"")
                                           : QStringLiteral("BorderColor=\"FFFF000000\" FillColor=\"FFFFFFFFFF\"")));
        // "L{" + braced GUID + "}": the GUID without its first digit, then "}".
        EXPECT_TRUE(entry.contains(QRegularExpression(QStringLiteral("<Lane Id=\"bcdef00-0000-0000-0000-0000000000\\d\\d\\}\""))))
            << entry.toStdString();
    }
}

// The number of points written is held between one and six. Counts of 0 and -2 still give one
// coordinate line, and 9 stops at the six points that exist, so a wrong count neither empties the
// connector nor reads past the array.
TEST(XpdlBlocks, TransitionPointsNamesAndDescription)
{
    auto writer = blockWriter();
    const kClassXPDLExport::Points points = {QPoint(1, 2), QPoint(0, 0), QPoint(-3, -4), QPoint(5, 6), QPoint(7, 8),
                                             QPoint(9, 10)};
    const struct { int count; int lines; } counts[] = {{0, 1}, {1, 1}, {-2, 1}, {2, 2}, {6, 6}, {9, 6}};
    for (const auto& c : counts) {
        const QString block = text(writtenBlock(*writer, [&] {
            EXPECT_TRUE(writer->FWrite_Transition(kOcc, kOcc, kOcc, QString(), QString(), c.count, points));
        }));
        EXPECT_EQ(block.count(QStringLiteral("<Coordinates ")), c.lines) << c.count;
    }
    const QString block = text(writtenBlock(*writer, [&] {
        // The name puts every special character through the clean-up at once. \n and \r\n both
        // become &#xA;, a lone \r becomes &#xD;, and > stays as it is, which XML allows in
        // attribute values. The source id "short" is too short for the GUID cut and passes through
        // unchanged. The description of three blanks counts as empty.
        writer->FWrite_Transition(kOcc, QStringLiteral("short"), kOcc, QStringLiteral(" a  b\nc\rd\r\ne & <f> \"g\" 'h' "),
                                  QStringLiteral("   "), 3, points);
    }));
    const QStringList lines = block.split(u'\n');
    EXPECT_EQ(lines[0], QStringLiteral("        <Transition Id=\"") + kOccId + QStringLiteral("\" From=\"short\" To=\"")
                            + kOccId
                            + QStringLiteral("\" Name=\"a b&#xA;c&#xD;d&#xA;e &amp; &lt;f> &quot;g&quot; &apos;h&apos;\">"));
    EXPECT_EQ(lines[1], QStringLiteral("          <Condition />"));
    EXPECT_EQ(lines[2], QStringLiteral("          <Description />"));
    EXPECT_EQ(lines[4], QStringLiteral("            <ConnectorGraphicsInfo ToolId=\"VIMO Derariz\" BorderColor=\"-8621687\">"));
    // Points follow the connector line in array order, so index 7 holds the third one, with its
    // negative values unchanged.
    EXPECT_EQ(lines[7], QStringLiteral("              <Coordinates XCoordinate=\"-3\" YCoordinate=\"-4\" />"));
    EXPECT_TRUE(block.endsWith(QStringLiteral("\n        </Transition>\r\n")));
    // A closed file writes nothing and still reports true.
    EXPECT_TRUE(writer->FWrite_Transition(kOcc, kOcc, kOcc, QString(), QString(), 2, points));
    // The buffer ends at the closing tag, without the \r\n seen in the file, so that line end is
    // added only on the way out.
    EXPECT_TRUE(writer->Buffer.endsWith(QStringLiteral("</Transition>")));
}

// Writing a data store enters a new id for it in the map. The reference then takes that id as its
// own, and an association that names the store is pointed at the reference instead. The store has
// to be written first for this to work. An end with no entry, like the task here, keeps its own
// GUID.
TEST(XpdlBlocks, AssociationEndsPassThroughTheIdMap)
{
    auto writer = blockWriter();
    const QString store = QStringLiteral("S{00000000-0000-0000-0000-000000000028}");
    const QString task = QStringLiteral("S{00000000-0000-0000-0000-000000000025}");
    QByteArray storeBlock;
    const QByteArray reference = writtenBlock(*writer, [&] {
        writer->FWrite_DataStore(store, QStringLiteral("Register"), QString());
        // The colours come as border, then fill, the reverse of the order used by FWrite_Task.
        writer->FWrite_DataStoreReference(store, 0, 0, 128, 112, 0x6A6A6A, 0xFCFCFC);
        writer->FWrite_Association(kOcc, task, store, QStringLiteral("Relationship"), 2, {});
    });
    const QString all = text(reference);
    EXPECT_TRUE(all.startsWith(QStringLiteral("    <DataStore Id=\"00000000-0000-0000-0000-000000000028\" Name=\"Register\" "
                                              "IsUnlimited=\"true\">\n      <Object>\n            <Documentation />\n"
                                              "      </Object>\n    </DataStore>\r\n")))
        << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("<DataStoreReference DataStoreRef=\"00000000-0000-0000-0000-000000000028\" "
                                            "Id=\"abcdef00-0000-0000-0000-000000000001\" State=\"\">")));
    EXPECT_TRUE(all.contains(QStringLiteral("BorderColor=\"FFFF6A6A6A\" FillColor=\"FFFFFCFCFC\"")));
    EXPECT_TRUE(all.contains(QStringLiteral("<Association Id=\"") + kOccId
                             + QStringLiteral("\" Source=\"00000000-0000-0000-0000-000000000025\" "
                                              "Target=\"abcdef00-0000-0000-0000-000000000001\" Name=\"Relationship\">")));
    // An empty description leaves the element out of all three blocks, whereas transitions and
    // tasks write an empty Description element.
    EXPECT_FALSE(all.contains(QStringLiteral("<Description")));
    // An unmapped reference gets an id of its own every time.
    QString first, second;
    // This id was never given to FWrite_DataStore, so the map has no entry for it. The two buffers
    // differ because each call draws a fresh id, which also shows that a reference does not enter
    // itself in the map.
    writer->FWrite_DataStoreReference(QStringLiteral("S{x}"), 0, 0, 1, 1, 0, 0);
    first = writer->Buffer;
    writer->FWrite_DataStoreReference(QStringLiteral("S{x}"), 0, 0, 1, 1, 0, 0);
    second = writer->Buffer;
    EXPECT_NE(first, second);
}

// Code 80 puts its text in TextAnnotation, while 142 puts it in Name and repeats id and name in a
// Group element, so both places must stay in step.
TEST(XpdlBlocks, ArtifactsAndDataObjects)
{
    auto writer = blockWriter();
    const QString note = text(writtenBlock(*writer, [&] {
        EXPECT_TRUE(writer->FWrite_Artifact(kOcc, 80, QStringLiteral("Stock\r\nlevel  low"), 100, 200, 160, 112));
    }));
    // Taking only the first line works although the text holds a line break, because the break is
    // encoded as a reference and does not split the line.
    EXPECT_EQ(note.section(u'\n', 0, 0),
              QStringLiteral("    <Artifact BizAgiArtifactTypeSpecified=\"false\" Id=\"") + kOccId
                  + QStringLiteral("\" ArtifactType=\"Annotation\" TextAnnotation=\"Stock&#xA;level low\">"));
    EXPECT_TRUE(note.contains(QStringLiteral("BorderColor=\"-2763307\" FillColor=\"-2763307\"")));
    const QString group = text(writtenBlock(*writer, [&] {
        writer->FWrite_Artifact(kOcc, 142, QStringLiteral("A & B\r\nC"), 0, 0, 10, 10);
    }));
    const QStringList lines = group.split(u'\n');
    EXPECT_EQ(lines[0], QStringLiteral("    <Artifact BizAgiArtifactTypeSpecified=\"false\" Id=\"") + kOccId
                            + QStringLiteral("\" Name=\"A &amp; B&#xA;C\" ArtifactType=\"Group\">"));
    EXPECT_EQ(lines[1], QStringLiteral("    <Group Id=\"") + kOccId + QStringLiteral("\" Name=\"A &amp; B&#xA;C\" />"));
    // An unsupported code must both report false and leave the file empty, so no half-written
    // element ends up in the document.
    EXPECT_TRUE(writtenBlock(*writer, [&] { EXPECT_FALSE(writer->FWrite_Artifact(kOcc, 81, {}, 0, 0, 1, 1)); }).isEmpty());

    const QString data = text(writtenBlock(*writer, [&] {
        // The tab is removed without leaving a blank, so "Form\tA" becomes FormA, unlike line
        // breaks, which are kept as references. The fill of -1 is printed as the plain number
        // instead of going through the hexadecimal form.
        writer->FWrite_DataObject(kOcc, QStringLiteral("Form\tA"), QString(), 1, 2, 3, 4, 0, -1);
    }));
    EXPECT_EQ(data,
              QStringLiteral("        <DataObject Id=\"") + kOccId + QStringLiteral("\" Name=\"FormA\" State=\"\">\n"
              "          <Object>\n            <Documentation />\n          </Object>\n"
              "          <NodeGraphicsInfos>\n            <NodeGraphicsInfo ToolId=\"VIMO Derariz\" Height=\"4\" Width=\"3\" "
              "BorderColor=\"FFFF000000\" FillColor=\"-1\">\n"
              "              <Coordinates XCoordinate=\"1\" YCoordinate=\"2\" />\n            </NodeGraphicsInfo>\n"
              "          </NodeGraphicsInfos>\n          <DataField />\n          <ExtendedAttributes />\n"
              "        </DataObject>\r\n"));
}

// The block is built in the buffer before the file matters, so it is there even when nothing can
// be written. The results differ by writer: tasks, gateways and events report false, while data
// objects and data stores report true. A true result is therefore no proof that anything reached
// the file.
TEST(XpdlBlocks, ClosedFileWritesNothingAndKeepsTheBlock)
{
    auto writer = blockWriter();
    EXPECT_FALSE(writer->FWrite_Task(kOcc, 131, 0, 0, 1, 1, 0, 0, {}, {}, 0));
    EXPECT_TRUE(writer->Buffer.endsWith(QStringLiteral("        </Activity>")));
    EXPECT_FALSE(writer->FWrite_Gateway(kOcc, 150, 0, 0, 1, 1, 0, 0, {}, {}));
    EXPECT_FALSE(writer->FWrite_Event(kOcc, 160, {}, {}, 0, 0, 1, 1, 0, 0, {}, {}));
    EXPECT_TRUE(writer->FWrite_DataObject(kOcc, {}, {}, 0, 0, 1, 1, 0, 0));
    EXPECT_TRUE(writer->FWrite_DataStore(kOcc, {}, {}));
    // The data store's entry in the id map is made even though no file is open, so the map can
    // hold ids for stores that were never written.
    EXPECT_EQ(writer->IdMapCount, 1);
    // Failing for want of an open file leaves the last error empty, so callers have to look at the
    // return value.
    EXPECT_EQ(writer->cGetLastError(), QString());
}
