// The XPDL reader's tables as its getters return them, filled by hand until the passes exist.
#include "imports/kClassXPDLImport.h"

#include "util/kfgTextHelpers.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Sets QuantNodes along with row 0, since the getters refuse an index that the counter does not
// cover. The size checks below rely on the kind 3 and on the 90 by 60.
std::unique_ptr<kClassXPDLImport> readerWithNode(const QString& pName, int32_t pObjectType)
{
    auto reader = std::make_unique<kClassXPDLImport>();
    reader->Nodes[0].Id = QStringLiteral("Node-1");
    reader->Nodes[0].Name = pName;
    reader->Nodes[0].ObjectType = pObjectType;
    reader->Nodes[0].ElementKind = 3;
    reader->Nodes[0].Width = 90;
    reader->Nodes[0].Height = 60;
    reader->QuantNodes = 1;
    return reader;
}

// Reads row 0 through cNode_Get and keeps only the name; a refused read is recorded as a failure
// without ending the test.
QString nodeName(kClassXPDLImport& pReader)
{
    QString id, name, description;
    int32_t x = 0, y = 0, w = 0, h = 0, fill = 0, type = 0, occType = 0, kind = 0, loop = 0;
    EXPECT_TRUE(pReader.cNode_Get(0, id, name, description, x, y, w, h, fill, type, occType, kind, loop));
    return name;
}

}  // namespace

// Type 190 wraps its name at 17 characters, while type 140 keeps it on one line. The sample has 32
// characters, so it has to break.
TEST(XpdlTables, NodeNamesWrapByTypeAndDecodeEntities)
{
    const QString longName = QStringLiteral("Revisar la solicitud del cliente");
    auto task = readerWithNode(longName, 190);
    EXPECT_EQ(nodeName(*task), kfgWordWrap(longName, 17));
    // The comparison above would also hold if kfgWordWrap gave its text back unchanged; this line
    // rules that out.
    EXPECT_TRUE(nodeName(*task).contains(QStringLiteral("\r\n")));
    auto dataObject = readerWithNode(longName, 140);
    EXPECT_EQ(nodeName(*dataObject), longName);

    // Type 140 keeps wrapping out of these results. A literal double quote disappears, whereas an
    // encoded quote or apostrophe leaves a space.
    const struct { const char* in; const char* out; } cases[] = {
        {"Tom &amp; Jerry", "Tom & Jerry"},
        {"say \"hi\"", "say hi"},
        {"a&quot;b&apos;c", "a b c"},
    };
    for (const auto& c : cases) {
        auto reader = readerWithNode(QString::fromUtf8(c.in), 140);
        EXPECT_EQ(nodeName(*reader), QString::fromUtf8(c.out)) << c.in;
    }
}

TEST(XpdlTables, GettersRefuseIndexesOutsideTheCounters)
{
    auto reader = readerWithNode(QStringLiteral("A"), 190);
    QString id = QStringLiteral("kept"), from, to, name;
    int32_t type = -1, origin = -1, destiny = -1, w = -1, h = -1;
    // An index equal to the counter is the first one past the end. The preset values show that a
    // refusal leaves the caller's id and type alone.
    EXPECT_FALSE(reader->cConnection_Get(reader->QuantConnections, id, from, to, name, type, origin, destiny));
    EXPECT_FALSE(reader->cConnection_Get(-1, id, from, to, name, type, origin, destiny));
    EXPECT_EQ(id, QStringLiteral("kept"));
    EXPECT_EQ(type, -1);
    EXPECT_FALSE(reader->cNode_GetSize(1, 3, w, h));
    // Row 0 exists but holds kind 3, so asking for it as kind 4 is refused as well.
    EXPECT_FALSE(reader->cNode_GetSize(0, 4, w, h));
    EXPECT_EQ(w, -1);
    EXPECT_TRUE(reader->cNode_GetSize(0, 3, w, h));
    EXPECT_EQ(w, 90);
    EXPECT_EQ(h, 60);
}

TEST(XpdlTables, NodeIdsAreStoredOnlyWhole)
{
    auto reader = readerWithNode(QStringLiteral("A"), 190);
    // One empty half refuses the whole pair, so the search below finds the node with both ids
    // still empty and overwrites x and y.
    EXPECT_FALSE(reader->cNode_SetIds(0, QStringLiteral("obj"), QString()));
    EXPECT_FALSE(reader->cNode_SetIds(1, QStringLiteral("obj"), QStringLiteral("occ")));
    QString objectId = QStringLiteral("x"), occId = QStringLiteral("y");
    ASSERT_TRUE(reader->cNode_Find(QStringLiteral("Node-1"), objectId, occId));
    EXPECT_TRUE(objectId.isEmpty());
    EXPECT_TRUE(occId.isEmpty());

    EXPECT_TRUE(reader->cNode_SetIds(0, QStringLiteral("obj"), QStringLiteral("occ")));
    ASSERT_TRUE(reader->cNode_Find(QStringLiteral("Node-1"), objectId, occId));
    EXPECT_EQ(objectId, QStringLiteral("obj"));
    EXPECT_EQ(occId, QStringLiteral("occ"));
    EXPECT_FALSE(reader->cNode_Find(QStringLiteral("node-1"), objectId, occId));
}

TEST(XpdlTables, TotalsCountPoolsWithoutLanesAsLanes)
{
    auto reader = std::make_unique<kClassXPDLImport>();
    // The pools differ only in BoundaryVisible, and one of them joins the 3 lanes to make 4. With
    // the 4 nodes that gives the 8 of the first label.
    reader->QuantPools = 2;
    reader->Pools[0].BoundaryVisible = true;
    reader->Pools[1].BoundaryVisible = false;
    reader->QuantLanes = 3;
    reader->QuantNodes = 4;
    reader->QuantTasks = 3;
    reader->QuantGateways = 1;
    reader->QuantEvents = 2;
    reader->QuantConnections = 7;
    reader->QuantTransitions = 5;
    reader->QuantAssociations = 1;
    reader->QuantMessageFlows = 1;
    // Widgets can only be created while a QApplication exists.
    QLabel labels[10];
    ASSERT_TRUE(reader->cShowTotals(&labels[0], &labels[1], &labels[2], &labels[3], &labels[4], &labels[5],
                                    &labels[6], &labels[7], &labels[8], &labels[9]));
    const char* expected[10] = {"8", "4", "3", "1", "2", "0", "7", "5", "1", "1"};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(labels[i].text(), QString::fromLatin1(expected[i])) << "label " << i;
    EXPECT_EQ(reader->QuantArtifacts, 0);
}
