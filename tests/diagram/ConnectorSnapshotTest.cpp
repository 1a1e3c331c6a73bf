// The connector snapshot of the copy buffer: capture, apply with and without identity, and
// the buffer's limit.
#include "diagram/kClassCxnData.h"

#include "support/ObjControlSupport.h"
#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "util/kMessageWindows.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Builds one window with two objects side by side and hands out connectors joining them, so that a
// test can capture one connector into a snapshot and apply it to another between the same ends.
// The paste tests fill the source first and capture second, then compare the target, once without
// identity and once with it. The copy test offers a list of connectors to the buffer and counts
// what gets in. Connectors are given addresses inside the Pair, so a test declares the Pair first
// and it is destroyed last.
struct Pair
{
    objtest::Window window;
    comTObj origin, destiny;
    Pair()
    {
        objtest::makeObject(origin, window, 20);
        objtest::makeObject(destiny, window, 5);
        origin.SetBounds(0, 0, 100, 80);
        destiny.SetBounds(300, 0, 100, 80);
        origin.cObjectOccID = QStringLiteral("OCC-A");
        destiny.cObjectOccID = QStringLiteral("OCC-B");
    }
    std::unique_ptr<comTCxn> connector()
    {
        auto cxn = std::make_unique<comTCxn>();
        cxn->cSetMethodology(&objtest::standardMethodology());
        cxn->SetParent(&window);
        cxn->cSetConnector(&origin, eDockRightMiddle, &destiny, eDockLeftMiddle);
        return cxn;
    }
};

} // namespace

TEST(ConnectorSnapshot, PasteWithoutIdentityKeepsTheTargetsIdsTypeAndDocks)
{
    Pair pair;
    auto source = pair.connector();
    source->cConnectorID = QStringLiteral("C1");
    // The type goes before the flags, because setting it also derives flags from the types of the
    // ends.
    source->SetcConnectorType(19);
    source->cName = QStringLiteral("staffs");
    source->cDescription = QStringLiteral("two people");
    source->cFlagQuantity = true;
    source->cValueQuantity = Currency::fromDouble(3);
    source->cFlagIT = true;
    source->cShowIT = false;
    source->cValueIT = eProjAdherHigh;
    source->SetcNamePosition(64);
    kClassCxnData data;
    data.cCopyFrom(source.get());
    EXPECT_EQ(data.OriginOccID, QStringLiteral("OCC-A"));
    EXPECT_EQ(data.DestinyOccID, QStringLiteral("OCC-B"));

    auto target = pair.connector();
    target->cConnectorID = QStringLiteral("C2");
    // Differs from the source's eDockLeftMiddle, so a dock copied by mistake would show.
    target->cDestinyDock = eDockLeftTop;
    data.cCopyTo(target.get(), false);
    EXPECT_EQ(target->cConnectorID, QStringLiteral("C2"));
    EXPECT_EQ(target->cConnectorType(), 0u);
    EXPECT_EQ(target->cDestinyDock, eDockLeftTop);
    EXPECT_EQ(target->cName, QStringLiteral("staffs"));
    EXPECT_EQ(target->cDescription, QStringLiteral("two people"));
    EXPECT_TRUE(target->cFlagQuantity);
    EXPECT_EQ(target->cValueQuantity, Currency::fromDouble(3));
    EXPECT_EQ(target->cNamePosition(), 64);
    // The adherence travels with the rest.
    EXPECT_TRUE(target->cFlagIT);
    EXPECT_FALSE(target->cShowIT);
    EXPECT_EQ(target->cValueIT, eProjAdherHigh);
}

TEST(ConnectorSnapshot, PasteWithIdentityLetsTheCapturedFlagsWin)
{
    Pair pair;
    auto source = pair.connector();
    source->SetcConnectorType(19);  // a role to a function: FTE by the types
    ASSERT_TRUE(source->cFlagFTE);
    // Now the flag contradicts the type. Applying must set the type first and the captured flags
    // after it, or type 19 would turn FTE on again.
    source->cFlagFTE = false;
    kClassCxnData data;
    data.cCopyFrom(source.get());
    // Written straight into the snapshot, past the connector's setters: 200 must arrive as 100 and
    // 55 as 50.
    data.HotSpotPercent = 200;
    data.NamePosition = 55;
    auto target = pair.connector();
    ASSERT_EQ(target->cRouteRecord().PathType, ePathTypeNormal);
    data.cCopyTo(target.get(), true);
    EXPECT_EQ(target->cConnectorType(), 19u);
    EXPECT_FALSE(target->cFlagFTE);
    EXPECT_EQ(target->cHotSpotPercent(), 100);
    EXPECT_EQ(target->cNamePosition(), 50);
}

TEST(ConnectorSnapshot, CopyTakesSelectedConnectorsWithSelectedEndsUpToTheLimit)
{
    QStringList shown;
    kfgRegisterSystemWindows(nullptr, nullptr);
    kfgSetPlainMessageHandler([&](const QString& pText) { shown << pText; });
    Pair pair;
    pair.origin.SetcSelected(true);
    pair.destiny.SetcSelected(true);
    std::vector<std::unique_ptr<comTCxn>> connectors;
    QList<const comTCxn*> list;
    // With a capacity of 800 this makes 802 connectors; the unselected first leaves 801, one more
    // than fits, hence 800 copied and a single message.
    for (int i = 0; i < kClassCxnData::cBufferCapacity + 2; ++i) {
        connectors.push_back(pair.connector());
        connectors.back()->SetcSelected(i != 0);  // the first one is not selected
        list << connectors.back().get();
    }
    std::vector<kClassCxnData> buffer;
    EXPECT_EQ(kClassCxnData::cCopySelection(list, buffer), 800);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral(" LIMITACIÓN DEL SISTEMA")));
    EXPECT_TRUE(shown[0].endsWith(QStringLiteral("para cada copia es 800")));

    // The connectors stay selected, but one end is not, so none qualifies and the limit is not
    // reported.
    pair.destiny.SetcSelected(false);
    shown.clear();
    EXPECT_EQ(kClassCxnData::cCopySelection(list, buffer), 0);
    EXPECT_TRUE(shown.isEmpty());
    // The handler refers to the local list of texts, so it must not outlive this test.
    kfgSetPlainMessageHandler({});
}
