// XPDL files in the forms other modelling tools write, read whole: every pool, lane, node and
// transition that python3's xml.etree finds by the XPDL namespace (with the reader's rules) is
// in the reader's tables, at the same place, with the same size and colours.
#include "XpdlFiles.h"
#include "XpdlOtherTools.h"

#include "imports/kClassXPDLImport.h"

#include <QJsonArray>
#include <QSet>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The reader's message, compared letter for letter with ReadProblem both in ofReader and in the
// test on files without graphics. A change of wording in the reader, even of an accent, has to be
// made here too.
const QString cNoPositions =
    QStringLiteral("El archivo no contiene posiciones de las actividades: no se puede importar.");

// Writes a place and size as one text, so rect(1, 2, 90, 60) gives "1,2 90x60". Both readings pass
// through it, which keeps their rows comparable as plain strings.
QString rect(int pX, int pY, int pWidth, int pHeight)
{
    return QStringLiteral("%1,%2 %3x%4").arg(pX).arg(pY).arg(pWidth).arg(pHeight);
}

// A key that is missing or is not a whole number comes out as 0, so a field the script leaves out
// looks the same here as one at zero.
QString jsonRect(const QJsonObject& pObject)
{
    return rect(pObject[u"x"].toInt(), pObject[u"y"].toInt(), pObject[u"w"].toInt(), pObject[u"h"].toInt());
}

// Turns one array of the script's answer into text rows, in the order of the array. An absent key
// gives an empty array and so no rows; the counts written by hand in the first test are what
// expose that.
QStringList jsonRows(const QJsonObject& pReading, const char* pKey, const std::function<QString(const QJsonObject&)>& pRow)
{
    QStringList rows;
    for (const QJsonValue& value : pReading[QLatin1String(pKey)].toArray())
        rows << pRow(value.toObject());
    return rows;
}

// The common form into which both readers' results are brought. Each table row becomes one string
// with all its compared fields, so one comparison covers them and a failure prints readable rows.
struct Reading
{
    QStringList Pools, Lanes, Nodes, Transitions;
    int Associations = 0, Messages = 0, Tasks = 0, Gateways = 0, Events = 0;
    bool NoPositions = false;
};

// Goes by the reader's Quant counters, not by the size of its tables, and keeps the table order,
// which therefore takes part in the comparison.
Reading ofReader(const kClassXPDLImport& r)
{
    Reading reading;
    for (int i = 0; i < r.QuantPools; ++i) {
        const kXPDLNode& p = r.Pools[size_t(i)];
        // The two-argument arg fills %1 and %2 together, and the calls after it take %3 and %4.
        // The pattern has to stay the same as the one in ofPython, since the rows are compared as
        // text.
        reading.Pools << QStringLiteral("%1 %2 fill %3%4")
                             .arg(p.Id, rect(p.X, p.Y, p.Width, p.Height))
                             .arg(p.FillColor)
                             .arg(p.BoundaryVisible ? QStringLiteral(" as a lane") : QString());
    }
    for (int i = 0; i < r.QuantLanes; ++i) {
        const kXPDLNode& l = r.Lanes[size_t(i)];
        reading.Lanes << QStringLiteral("%1 %2 fill %3").arg(l.Id, rect(l.X, l.Y, l.Width, l.Height)).arg(l.FillColor);
    }
    for (int i = 0; i < r.QuantNodes; ++i) {
        const kXPDLNode& n = r.Nodes[size_t(i)];
        // The name enters the row only for kind 7. The other side adds it whenever the script's
        // object has a "name" key, so the rows agree only if the script writes that key for the
        // same nodes.
        reading.Nodes << QStringLiteral("%1 kind %2 %3 fill %4 border %5%6")
                             .arg(n.Id)
                             .arg(n.ElementKind)
                             .arg(rect(n.X, n.Y, n.Width, n.Height))
                             .arg(n.FillColor)
                             .arg(n.BorderColor)
                             .arg(n.ElementKind == 7 ? u' ' + n.Name : QString());
    }
    // Connections also holds the associations and message flows; this loop relies on the
    // transitions filling its first QuantTransitions entries.
    for (int i = 0; i < r.QuantTransitions; ++i) {
        const kXPDLConnection& c = r.Connections[size_t(i)];
        reading.Transitions << QStringLiteral("%1 %2 %3").arg(c.Id, c.From, c.To);
    }
    reading.Associations = r.QuantAssociations;
    reading.Messages = r.QuantMessageFlows;
    reading.Tasks = r.QuantTasks;
    reading.Gateways = r.QuantGateways;
    reading.Events = r.QuantEvents;
    // Only the exact message sets this. Another problem text leaves it false and is caught by the
    // later check that ReadProblem is empty.
    reading.NoPositions = r.ReadProblem == cNoPositions;
    return reading;
}

// Builds from the script's JSON the same rows that ofReader builds from the reader's tables. A
// field added to one has to be added to the other, in the same position. Colours are written as
// signed decimal numbers on both sides.
Reading ofPython(const QJsonObject& j)
{
    Reading reading;
    reading.Pools = jsonRows(j, "pools", [](const QJsonObject& p) {
        return QStringLiteral("%1 %2 fill %3%4")
            .arg(p[u"id"].toString(), jsonRect(p))
            .arg(p[u"fill"].toInteger())
            .arg(p[u"lanelike"].toBool() ? QStringLiteral(" as a lane") : QString());
    });
    reading.Lanes = jsonRows(j, "lanes", [](const QJsonObject& l) {
        return QStringLiteral("%1 %2 fill %3").arg(l[u"id"].toString(), jsonRect(l)).arg(l[u"fill"].toInteger());
    });
    reading.Nodes = jsonRows(j, "nodes", [](const QJsonObject& n) {
        return QStringLiteral("%1 kind %2 %3 fill %4 border %5%6")
            .arg(n[u"id"].toString())
            .arg(n[u"kind"].toInt())
            .arg(jsonRect(n))
            .arg(n[u"fill"].toInteger())
            .arg(n[u"border"].toInteger())
            .arg(n.contains(u"name") ? u' ' + n[u"name"].toString() : QString());
    });
    reading.Transitions = jsonRows(j, "transitions", [](const QJsonObject& t) {
        return QStringLiteral("%1 %2 %3").arg(t[u"id"].toString(), t[u"from"].toString(), t[u"to"].toString());
    });
    reading.Associations = j[u"associations"].toInt();
    reading.Messages = j[u"messages"].toInt();
    reading.Tasks = j[u"tasks"].toInt();
    reading.Gateways = j[u"gateways"].toInt();
    reading.Events = j[u"events"].toInt();
    reading.NoPositions = j[u"noPositions"].toBool();
    return reading;
}

// One string per table lets a failed comparison show the rows themselves, line by line.
std::string lines(const QStringList& pRows)
{
    return pRows.join(u'\n').toStdString();
}

}  // namespace

// Each file is written to disk and read twice, by python and by the reader. The numbers counted by
// hand keep the two from agreeing on a wrong or empty result.
TEST(XpdlOtherTools, EveryFileReadsWhatAnIndependentReaderFinds)
{
    // What each file holds, counted by hand: pools, lanes, nodes, transitions; tasks, gateways,
    // events. Both readers must find it.
    const struct {
        const char* name;
        int pools, lanes, nodes, transitions, tasks, gateways, events;
    } expected[] = {
        {"prefixed-2.1.xpdl", 1, 2, 6, 4, 2, 1, 2},
        {"prefixed-2.2.xpdl", 0, 2, 5, 1, 2, 1, 0},
        {"one-line.xpdl", 2, 2, 6, 3, 3, 0, 2},
        {"sections-on-one-line.xpdl", 2, 2, 4, 2, 2, 0, 2},
        {"hash-colours.xpdl", 2, 1, 3, 2, 2, 1, 0},
        {"lanes-without-positions.xpdl", 0, 3, 7, 5, 3, 1, 2},
        {"xpdl-1.0.xpdl", 0, 0, 0, 3, 0, 0, 0},
    };
    const std::vector<xpdlothers::File> files = xpdlothers::all();
    // The table is paired with the files by index, so this check keeps expected[f] in range. A
    // file added to all() needs its row at the same position.
    ASSERT_EQ(files.size(), std::size(expected));
    for (size_t f = 0; f < files.size(); ++f) {
        const xpdlothers::File& file = files[f];
        SCOPED_TRACE(file.Name);
        // Equal sizes don't prove equal order: without this a swapped pair would be checked
        // against the other file's numbers.
        ASSERT_STREQ(file.Name, expected[f].name);
        const QString path = xpdltest::writeFile(file.Bytes, QLatin1String(file.Name));
        QString problem;
        const QJsonObject independent = xpdlothers::independentReading(path, &problem);
        // An empty object means that python failed. Going on would turn it into zeros and empty
        // rows, and hide the cause that problem holds.
        ASSERT_FALSE(independent.isEmpty()) << problem.toStdString();
        const Reading wanted = ofPython(independent);

        auto reader = std::make_unique<kClassXPDLImport>();
        ASSERT_TRUE(reader->cFile_Open(path));
        ASSERT_TRUE(reader->cFile_Read(nullptr)) << reader->ReadProblem.toStdString();
        reader->cFile_Close();
        // The tables are read after cFile_Close, so closing the file has to leave them filled.
        const Reading read = ofReader(*reader);

        // The hand counts are checked on python's rows only; the reader's rows are then compared
        // with python's, which carries the counts over to them.
        EXPECT_EQ(wanted.Pools.size(), expected[f].pools) << lines(wanted.Pools);
        EXPECT_EQ(wanted.Lanes.size(), expected[f].lanes) << lines(wanted.Lanes);
        EXPECT_EQ(wanted.Nodes.size(), expected[f].nodes) << lines(wanted.Nodes);
        EXPECT_EQ(wanted.Transitions.size(), expected[f].transitions) << lines(wanted.Transitions);
        EXPECT_EQ(lines(read.Pools), lines(wanted.Pools));
        EXPECT_EQ(lines(read.Lanes), lines(wanted.Lanes));
        EXPECT_EQ(lines(read.Nodes), lines(wanted.Nodes));
        EXPECT_EQ(lines(read.Transitions), lines(wanted.Transitions));
        EXPECT_EQ(read.Associations, wanted.Associations);
        EXPECT_EQ(read.Messages, wanted.Messages);
        // These counters have no rows behind them, so each reader's are checked against the hand
        // counts directly. The parentheses around the braces keep the macro from splitting its
        // arguments at the commas.
        EXPECT_EQ(std::vector<int>({read.Tasks, read.Gateways, read.Events}),
                  std::vector<int>({expected[f].tasks, expected[f].gateways, expected[f].events}));
        EXPECT_EQ(std::vector<int>({wanted.Tasks, wanted.Gateways, wanted.Events}),
                  std::vector<int>({expected[f].tasks, expected[f].gateways, expected[f].events}));
        // The three kinds of connection share one table, so its total has to be their sum.
        EXPECT_EQ(reader->QuantConnections, wanted.Transitions.size() + wanted.Associations + wanted.Messages);
        EXPECT_EQ(read.NoPositions, wanted.NoPositions);
        EXPECT_EQ(reader->ReadProblem.isEmpty(), !wanted.NoPositions) << reader->ReadProblem.toStdString();
        // No pile: no two nodes share a place.
        QSet<QString> places;
        // The set keeps one entry for each distinct X,Y pair: six nodes with two at the same place
        // would give five. Sizes play no part, and a file without nodes passes with zero on both
        // sides.
        for (int i = 0; i < reader->QuantNodes; ++i)
            places.insert(QStringLiteral("%1,%2").arg(reader->Nodes[size_t(i)].X).arg(reader->Nodes[size_t(i)].Y));
        EXPECT_EQ(places.size(), reader->QuantNodes) << lines(read.Nodes);
    }
}

// The prefix is the one the root element declares for an XPDL namespace of any version: its
// own when it is written in one, else the first it declares; vendor namespaces are no XPDL.
TEST(XpdlOtherTools, TagsTakeThePrefixTheRootDeclaresForXpdl)
{
    // One activity with a full graphics block, so a case gives one node when its tags are
    // recognised and none when they are not.
    const QByteArray activities = "<Activities><Activity Id=\"a\" Name=\"n\">" + xpdltest::graphics(1, 2, 90, 60)
                                  + "</Activity></Activities>";
    const auto prefixed = [&](const QByteArray& pPrefix) {
        QByteArray text = activities;
        // The first replacement puts the prefix after each "<" and so turns "</Activity>" into
        // "<x:/Activity>"; the second moves the slash back, giving "</x:Activity>". It works on a
        // copy, because replace changes the array in place and later cases need the plain text.
        return text.replace("<", "<" + pPrefix).replace("<" + pPrefix + "/", "</" + pPrefix);
    };
    // The prefix is expected with its colon, and empty for unprefixed tags. With nodes at 0 the
    // read still succeeds: the foreign elements are passed over without an error.
    const struct {
        const char* what;
        QByteArray root;
        QByteArray body;
        const char* prefix;
        int nodes;
    } cases[] = {
        {"2.2 default", "<Package xmlns=\"http://www.wfmc.org/2009/XPDL2.2\">", activities, "", 1},
        {"2.1 prefixed", "<xpdl2:Package xmlns:xpdl2=\"http://www.wfmc.org/2008/XPDL2.1\">", prefixed("xpdl2:"), "xpdl2:", 1},
        {"2.0 prefixed", "<x:Package xmlns:x=\"http://www.wfmc.org/2004/XPDL2.0alpha\">", prefixed("x:"), "x:", 1},
        {"1.0 prefixed", "<xpdl:Package xmlns:xpdl=\"http://www.wfmc.org/2002/XPDL1.0\">", prefixed("xpdl:"), "xpdl:", 1},
        {"no namespace", "<Package>", activities, "", 1},
        // The root in a vendor's namespace declares XPDL's with a prefix.
        {"declared on a vendor root", "<v:Package xmlns:v=\"urn:vendor\" xmlns:xp=\"http://www.wfmc.org/2009/XPDL2.2\">",
         prefixed("xp:"), "xp:", 1},
        // The root's own prefix wins over another declaration of the same namespace.
        {"declared twice", "<Package xmlns=\"http://www.wfmc.org/2009/XPDL2.2\" xmlns:xpdl=\"http://www.wfmc.org/2009/XPDL2.2\">",
         activities, "", 1},
        // Elements of a vendor namespace with XPDL's names are not read.
        {"vendor elements", "<xpdl:Package xmlns:xpdl=\"http://www.wfmc.org/2009/XPDL2.2\" xmlns:v=\"urn:vendor\">",
         prefixed("v:"), "xpdl:", 0},
        {"unprefixed under a prefixed XPDL", "<xpdl:Package xmlns:xpdl=\"http://www.wfmc.org/2009/XPDL2.2\" xmlns=\"urn:vendor\">",
         activities, "xpdl:", 0},
    };
    for (const auto& c : cases) {
        // The root element's name, as its end tag repeats it.
        const QByteArray name = c.root.mid(1).split(' ').first().split('>').first();
        const QByteArray close = "</" + name + ">";
        const QString path = xpdltest::writeFile("<?xml version=\"1.0\"?>\n" + c.root + c.body + close);
        auto reader = std::make_unique<kClassXPDLImport>();
        ASSERT_TRUE(reader->cFile_Open(path)) << c.what;
        ASSERT_TRUE(reader->cFile_Read(nullptr)) << c.what << ": " << reader->ReadProblem.toStdString();
        EXPECT_EQ(reader->Tags.Prefix, QLatin1String(c.prefix)) << c.what;
        EXPECT_EQ(reader->QuantNodes, c.nodes) << c.what;
    }
}

// Lanes are laid out only when no lane of the file gives coordinates: one that does is read as
// it stands, and a lane without them beside it is left out as before. A lane with nothing in it
// and no height is as high and as wide as the margin.
TEST(XpdlOtherTools, LanesAreLaidOutOnlyWhenNoneGivesCoordinates)
{
    // The activity names the lane "bare" and stands at 10,5 with a size of 90x60. Whether its
    // place is moved shows whether that lane was laid out.
    const QByteArray activity = "<Activities><Activity Id=\"a\" Name=\"n\"><NodeGraphicsInfos><NodeGraphicsInfo LaneId=\"bare\" "
                                "Width=\"90\" Height=\"60\"><Coordinates XCoordinate=\"10\" YCoordinate=\"5\"/></NodeGraphicsInfo>"
                                "</NodeGraphicsInfos></Activity></Activities>";
    // In the last case "empty" takes 20 of height, so "bare" starts at y 20. Its activity reaches
    // 10+90 across and 5+60 down; with the margin of 20 that makes 120x85, and the activity moves
    // to y 5+20=25. "next", in a second Lanes, starts at 20+85=105. In the first two cases the
    // activity stays at 10,5 although it names "bare". "half" gives only an X: that stops the
    // layout, yet the lane itself gets no row.
    const struct {
        const char* what;
        QByteArray lanes;
        QStringList rows;
        QString activity;
    } cases[] = {
        {"one lane with coordinates",
         "<Lanes><Lane Id=\"placed\">" + xpdltest::graphics(0, 300, 500, 100) + "</Lane><Lane Id=\"bare\"/></Lanes>",
         {QStringLiteral("placed 0,300 500x100")}, QStringLiteral("10,5 90x60")},
        {"a coordinate alone counts",
         "<Lanes><Lane Id=\"half\"><NodeGraphicsInfos><NodeGraphicsInfo Width=\"5\"><Coordinates XCoordinate=\"1\"/>"
         "</NodeGraphicsInfo></NodeGraphicsInfos></Lane><Lane Id=\"bare\"/></Lanes>",
         {}, QStringLiteral("10,5 90x60")},
        {"none with coordinates", "<Lanes><Lane Id=\"empty\"/><Lane Id=\"bare\"/></Lanes><Lanes><Lane Id=\"next\"/></Lanes>",
         {QStringLiteral("empty 0,0 120x20"), QStringLiteral("bare 0,20 120x85"), QStringLiteral("next 0,105 20x20")},
         QStringLiteral("10,25 90x60")},
    };
    for (const auto& c : cases) {
        const QString path = xpdltest::writeFile(xpdltest::package("<Pools><Pool Id=\"p\" Process=\"w\" BoundaryVisible=\"true\">"
                                                                   + c.lanes + "</Pool></Pools>" + activity));
        auto reader = std::make_unique<kClassXPDLImport>();
        ASSERT_TRUE(reader->cFile_Open(path));
        ASSERT_TRUE(reader->cFile_Read(nullptr)) << c.what;
        QStringList rows;
        for (int i = 0; i < reader->QuantLanes; ++i) {
            const kXPDLNode& l = reader->Lanes[size_t(i)];
            rows << l.Id + u' ' + rect(l.X, l.Y, l.Width, l.Height);
            // Holds both for the lane read with its own coordinates and for those laid out by the
            // reader.
            EXPECT_EQ(l.ObjOccType, 146) << c.what;
        }
        EXPECT_EQ(rows, c.rows) << c.what;
        // Stops the test before the first node is looked at when the reader found none.
        ASSERT_EQ(reader->QuantNodes, 1) << c.what;
        const kXPDLNode& a = reader->Nodes[0];
        EXPECT_EQ(rect(a.X, a.Y, a.Width, a.Height), c.activity) << c.what;
    }
}

// The message is for a file whose activities give no position at all; one activity with a
// graphics block, even one that is refused, or no activity at all, says nothing.
TEST(XpdlOtherTools, OnlyAFileWhoseActivitiesAllLackGraphicsIsRefusedForIt)
{
    const QByteArray placed = "<Activity Id=\"p\" Name=\"p\">" + xpdltest::graphics(1, 2, 90, 60) + "</Activity>";
    const QByteArray bare = "<Activity Id=\"b\" Name=\"b\"><Implementation><No/></Implementation></Activity>";
    // Without an Id this activity gives no node, but its graphics block still counts as a
    // position, so the message stays away.
    const QByteArray refused = "<Activity Name=\"no id\">" + xpdltest::graphics(1, 2, 90, 60) + "</Activity>";
    // An artifact becomes a node without being an activity: its position doesn't hold the message
    // back, and the message doesn't keep it out of the table.
    const QByteArray artifact = "<Artifacts><Artifact Id=\"n\" ArtifactType=\"Annotation\" TextAnnotation=\"x\">"
                                + xpdltest::graphics(1, 2, 90, 60) + "</Artifact></Artifacts>";
    const struct {
        const char* what;
        QByteArray body;
        bool refused;
        int nodes;
    } cases[] = {
        {"only bare activities", "<Activities>" + bare + bare + "</Activities>", true, 0},
        {"bare activities and a placed artifact", artifact + "<Activities>" + bare + "</Activities>", true, 1},
        {"one placed activity", "<Activities>" + bare + placed + "</Activities>", false, 1},
        {"one with graphics refused", "<Activities>" + bare + refused + "</Activities>", false, 0},
        {"no activity", artifact, false, 1},
    };
    for (const auto& c : cases) {
        auto reader = std::make_unique<kClassXPDLImport>();
        ASSERT_TRUE(reader->cFile_Open(xpdltest::writeFile(xpdltest::package(c.body)))) << c.what;
        // The read returns true even when the message is set, so a caller has to look at
        // ReadProblem as well as at the result.
        EXPECT_TRUE(reader->cFile_Read(nullptr)) << c.what;
        EXPECT_EQ(reader->ReadProblem, c.refused ? cNoPositions : QString()) << c.what;
        EXPECT_EQ(reader->QuantNodes, c.nodes) << c.what;
    }
}

// A connection colour that names no colour keeps its default and the route after it.
TEST(XpdlOtherTools, AConnectionColourThatNamesNoColourKeepsTheRoute)
{
    // Apart from "red", which gives the default, the values are 32-bit colours with full alpha,
    // stored signed: "#00ff00" is 0xFF00FF00, or -16711936, and "0,0,255" is 0xFF0000FF, or
    // -16776961. A plain decimal number is taken as it is.
    const struct {
        const char* colour;
        int value;
    } cases[] = {{"red", -8621687}, {"#00ff00", int32_t(0xFF00FF00u)}, {"0,0,255", int32_t(0xFF0000FFu)}, {"-16777216", -16777216}};
    for (const auto& c : cases) {
        // The text starts after the tag's name, with the attributes, and has no end tag; that is
        // the form FTransition_Parse is given here. The colour comes before the coordinates, so
        // giving up at a bad colour would lose the points.
        const QByteArray text = QByteArray(" Id=\"t\" From=\"a\" To=\"b\"><ConnectorGraphicsInfos><ConnectorGraphicsInfo BorderColor=\"") + c.colour
                                + "\"><Coordinates XCoordinate=\"1\" YCoordinate=\"2\"/><Coordinates XCoordinate=\"3\" YCoordinate=\"4\"/>"
                                  "</ConnectorGraphicsInfo></ConnectorGraphicsInfos>";
        // A fresh row for each case, so no colour or point is left over from the one before.
        kXPDLConnection row;
        EXPECT_TRUE(kClassXPDLImport::FTransition_Parse(QString::fromLatin1(text), row)) << c.colour;
        EXPECT_EQ(row.BorderColor, c.value) << c.colour;
        EXPECT_EQ(row.QuantPoints, 2) << c.colour;
        // The second point shows that the route was read to its end and in order. The outer
        // parentheses keep the commas of the array from splitting the macro's arguments.
        EXPECT_EQ(row.Points[1], (std::array<int32_t, 2>{3, 4})) << c.colour;
    }
}
