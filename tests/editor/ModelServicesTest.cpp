/*
 * Tests the editor's model services against a real model window, a repository and the shared
 * editor services of the undo fixture. They cover caption placement, default formats with undo
 * snapshots, the Tab order through a flow, and copying the selection. A test places controls in
 * the window, builds a kClassModelServices over the shared services and calls one method. It then
 * reads the result from the controls, the database, the undo stack or the copy buffer. The
 * services find the window through pModelWindow, so setting that to null is how a test checks the
 * case without a model.
 */
#include "UndoFixture.h"

#include "editor/kClassModelServices.h"
#include "support/ObjControlSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QScrollBar>

#include <vector>

namespace {

// Docks by side: top 3-5, bottom 6-8, left 9-11, right 12-14; 1 lies on no side.
constexpr int kSvcTop = 4, kSvcBottom = 7, kSvcLeft = 10, kSvcRight = 13, kSvcNoSide = 1;

// The main window's model services over the undo fixture's services and model window.
class ModelServicesTest : public UndoRepositoryTest
{
protected:
    // The base set-up has to run first, because it provides the services and the window used here.
    // The project id is what the copy test later expects in the buffer's header.
    void SetUp() override
    {
        UndoRepositoryTest::SetUp();
        Services->pModelWindow = Window.get();
        ExplorerServices->ProcessExplorer.ProjectID = QStringLiteral("D1");
    }

    // A relationship control with its ends at the docks.
    comTCxn* joint(comTObj* pOrigin, int pOriginDock, comTObj* pDestiny, int pDestinyDock)
    {
        // Ids come from the number of controls in the window. They stay distinct as long as a test
        // only adds controls or clears them all; removing a single one could make an id repeat.
        comTCxn* connector = connectorControl(QStringLiteral("C%1").arg(Window->cControlCount()),
                                              QStringLiteral("X%1").arg(Window->cControlCount()), pOrigin, pDestiny);
        // Writes the docks straight into the fields. That is enough for code that reads dock
        // numbers; the picture test also calls cSetConnector with the same ends.
        connector->cOriginDock = pOriginDock;
        connector->cDestinyDock = pDestinyDock;
        return connector;
    }
    comTObj* plain(int pLeft, int pTop, eObjType pType = 10)
    {
        return control(QStringLiteral("O%1").arg(Window->cControlCount()), QStringLiteral("B%1").arg(Window->cControlCount()),
                       QStringLiteral("n"), pLeft, pTop, pType);
    }
    // Makes a new service object on each call, so a test can change pModelWindow between two
    // calls.
    kClassModelServices svc() { return kClassModelServices(*Services); }
};

}  // namespace

// The sides are tried in the order bottom, top, left, right. The top also counts as taken when any
// relationship not joined to the event exists, and a dock on no side takes the top as well. With
// keep set, a current side that is free wins over this order. If all four are taken, the caption
// stays where it was.
TEST_F(ModelServicesTest, CaptionGoesToTheFirstFreeSide)
{
    struct Joint
    {
        bool origin;  // the event is the relationship's origin, else its destiny
        int dock;
    };
    const struct
    {
        const char* what;
        std::vector<Joint> joints;
        bool otherRelationship;
        enuAlignType before;
        bool keep;
        enuAlignType after;
    } cases[] = {
        {"leaves its bottom", {{true, kSvcBottom}}, false, eBottom, true, eTop},
        {"bottom and top taken", {{true, kSvcBottom}, {false, kSvcTop}}, false, eBottom, true, eLeft},
        {"other relationship takes the top", {}, true, eLeft, false, eBottom},
        {"other relationship and own bottom", {{false, kSvcBottom}}, true, eBottom, true, eLeft},
        {"current side free is kept", {}, false, eLeft, true, eLeft},
        {"whole-model variant moves it", {}, false, eLeft, false, eBottom},
        {"all four taken", {{true, kSvcBottom}, {true, kSvcTop}, {false, kSvcLeft}, {false, kSvcRight}}, false, eRight, false, eRight},
        {"a dock of no side takes the top", {{true, kSvcNoSide}}, false, eTop, true, eBottom},
        {"right only: below", {{true, kSvcRight}}, false, eRight, false, eBottom},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty window, since a relationship left over from the case
        // before would take the top.
        Window->cClearControls();
        comTObj* event = plain(300, 300, 160);
        comTObj* peer = plain(600, 300);
        for (const Joint& j : c.joints) {
            if (j.origin)
                joint(event, j.dock, peer, kSvcLeft);
            else
                joint(peer, kSvcRight, event, j.dock);
        }
        // Joins two objects other than the event. With the event's own bottom taken too, bottom
        // and top are both gone and the caption goes left.
        if (c.otherRelationship)
            joint(peer, kSvcRight, plain(900, 300), kSvcLeft);
        event->SetcNamePosition(c.before);
        // The result is true even where the side does not change, as with all four taken: it says
        // that the object was handled, not that it moved.
        EXPECT_TRUE(svc().FNamePositionAuto(event, c.keep));
        EXPECT_EQ(event->cNamePosition(), c.after);
    }
    // Objects that are neither events nor gateways are left alone.
    Window->cClearControls();
    comTObj* task = plain(0, 0, 10);
    task->SetcNamePosition(eLeft);
    EXPECT_FALSE(svc().FNamePositionAuto(task, false));
    EXPECT_EQ(task->cNamePosition(), eLeft);
    // Without a model window even a gateway, whose type is otherwise handled, is refused.
    Services->pModelWindow = nullptr;
    comTObj* gateway = plain(0, 200, 150);
    EXPECT_FALSE(svc().FNamePositionAuto(gateway, false));
}

TEST_F(ModelServicesTest, CaptionSideIsStoredAndMarksTheObject)
{
    ASSERT_TRUE(kfgInsertObject(Query, QStringLiteral("E1"), QStringLiteral("G1"), QStringLiteral("Start"), 160, QString(),
                                QString(), QStringLiteral("tester"), QStringLiteral("bench"), 3));
    // Sets the column to a known start value instead of relying on what the insert wrote.
    ASSERT_EQ(exec(QStringLiteral("UPDATE dbObject SET NamePosition = 0 WHERE ObjectID = 'E1'")), true);
    comTObj* stored = control(QStringLiteral("E1-occ"), QStringLiteral("E1"), QStringLiteral("Start"), 100, 100, 160);
    // No row is inserted for E2, so storing its side changes nothing in the database. The call
    // still succeeds and the caption still moves; only the mark on the object is missing.
    comTObj* unstored = control(QStringLiteral("E2-occ"), QStringLiteral("E2"), QStringLiteral("End"), 400, 100, 180);
    stored->SetcNamePosition(eLeft);
    unstored->SetcNamePosition(eLeft);
    EXPECT_TRUE(svc().FNamePositionAuto(stored, false));
    EXPECT_TRUE(svc().FNamePositionAuto(unstored, false));
    EXPECT_EQ(count(QStringLiteral("SELECT NamePosition FROM dbObject WHERE ObjectID = 'E1'")), int(eBottom));
    EXPECT_TRUE(stored->cPositionChanged);
    // No row changed: the new side stays on screen, the object is not marked.
    EXPECT_EQ(unstored->cNamePosition(), eBottom);
    EXPECT_FALSE(unstored->cPositionChanged);
    // The id reaches the statement as a value.
    EXPECT_FALSE(kClassModelServices::FNamePositionStore(Query, QStringLiteral("E1' OR '1'='1"), 2));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE NamePosition = 2")), 0);
}

TEST_F(ModelServicesTest, WholeModelCaptionsOnlyForItsModelTypes)
{
    comTObj* event = plain(100, 100, 170);
    event->SetcNamePosition(eLeft);
    // For these model types the call returns false before anything is touched: the caption stays
    // on the left and the window unchanged.
    for (int type : {10, 21, 237}) {
        Window->ModelType = type;
        EXPECT_FALSE(svc().FNamePositionAutoAll()) << type;
        EXPECT_EQ(event->cNamePosition(), eLeft);
        EXPECT_FALSE(Window->Changed);
    }
    Window->ModelType = 233;
    EXPECT_TRUE(svc().FNamePositionAutoAll());
    // The left side was free, yet the caption moves to the bottom, so the run over the whole model
    // does not keep the current side.
    EXPECT_EQ(event->cNamePosition(), eBottom);
    EXPECT_TRUE(Window->Changed);
    // A model without events or gateways still takes part but is not marked changed.
    Window->cClearControls();
    // The step before set this flag. It has to be cleared for the last check to mean anything.
    Window->Changed = false;
    plain(0, 0, 10);
    Window->ModelType = 150;
    EXPECT_TRUE(svc().FNamePositionAutoAll());
    EXPECT_FALSE(Window->Changed);
}

TEST_F(ModelServicesTest, DefaultFormatOfTheSelectionWithItsSnapshots)
{
    comTObj* a = addObject(QStringLiteral("O1"), QStringLiteral("B1"), QStringLiteral("One"), 100, 100);
    comTObj* b = addObject(QStringLiteral("O2"), QStringLiteral("B2"), QStringLiteral("Two"), 400, 100);
    // The point carries the default width in x and the default height in y.
    const QPoint size = a->cGetDefaultSize();
    a->cResize(size.x() + 60, size.y() + 30, 0);
    b->cResize(size.x() + 60, size.y() + 30, 0);
    // Read after the resize, so that it holds the enlarged width an unselected object must keep.
    const int otherWidth = b->Width;
    a->cColor = 0x123456;
    a->SetcSelected(true);
    // With no part of the format asked for, the call is refused and must leave no snapshot behind.
    EXPECT_FALSE(svc().FApplyDefaultFormat(false, false, false, false));
    EXPECT_EQ(EditorServices->UndoStack.cGetCount(), 0);

    // Size only: one snapshot before (the history was empty) and one after.
    ASSERT_TRUE(svc().FApplyDefaultFormat(true, false, false, false));
    EXPECT_EQ(a->Width, size.x());
    EXPECT_EQ(a->Height, size.y());
    EXPECT_EQ(a->cColor, TColor(0x123456));
    EXPECT_EQ(b->Width, otherWidth) << "an unselected object keeps its size";
    // The snapshot before the change exists because the stack was empty. Without it, undo would
    // have no state to go back to.
    EXPECT_EQ(EditorServices->UndoStack.cGetCount(), 2);
    EXPECT_FALSE(a->cSelected());
    EXPECT_TRUE(Window->Changed);

    // Colour: one snapshot after the change only.
    a->SetcSelected(true);
    ASSERT_TRUE(svc().FApplyDefaultFormat(false, true, false, false));
    EXPECT_EQ(a->cColor, a->cGetDefaultColor());
    EXPECT_EQ(EditorServices->UndoStack.cGetCount(), 3);

    Services->pModelWindow = nullptr;
    EXPECT_FALSE(svc().FApplyDefaultFormat(true, true, true, true));
}

TEST_F(ModelServicesTest, FlowRunsDownColumnsWhenRelationshipsEnterFromTheSide)
{
    // Made out of reading order, so that only the geometry gives the order.
    comTObj* c1b = plain(200, 150);
    comTObj* c0a = plain(0, 0);
    comTObj* c2a = plain(400, 0);
    comTObj* c1a = plain(200, 0);
    comTObj* c0b = plain(0, 150);
    comTObj* c1c = plain(200, 300);
    // Made like the other objects; the occurrence type set on the next line is what takes it out
    // of the flow. It lies above and to the left of them all, so it would be the first object if
    // it counted.
    comTObj* lane = plain(-50, -50, 10);
    lane->cObjOccType = 80;
    comTObj* text = plain(100, 400, 10);
    text->cObjOccType = 242;
    joint(c0a, kSvcRight, c1a, kSvcLeft);
    joint(c1a, kSvcRight, c2a, kSvcLeft);
    joint(c0a, kSvcBottom, c0b, kSvcTop);
    // Relationships with a lane or a text do not count for the direction.
    joint(lane, kSvcBottom, c1a, kSvcTop);
    // Counted, the three relationships with the lane or the text would give four entries from the
    // top against two from the side, and the flow would be vertical. Without them it is two from
    // the side against one from the top.
    joint(text, kSvcBottom, c1c, kSvcTop);
    joint(c1a, kSvcBottom, text, kSvcTop);
    kClassModelServices s = svc();
    ASSERT_TRUE(s.FFlowIsHorizontal());
    EXPECT_EQ(s.FFlowFirst(true), c0a);
    EXPECT_EQ(s.FFlowLast(true), c2a);
    // Down each column, then on to the next one to the right. The first object is repeated at the
    // end so that the loop also checks the wrap from the last object to the first.
    const std::vector<comTObj*> order = {c0a, c0b, c1a, c1b, c1c, c2a, c0a};
    for (size_t i = 0; i + 1 < order.size(); ++i)
        EXPECT_EQ(s.FFlowNext(order[i], true), order[i + 1]) << "Tab step " << i;
    for (size_t i = order.size() - 1; i > 0; --i)
        EXPECT_EQ(s.FFlowBefore(order[i], true), i == order.size() - 1 ? c2a : order[i - 1]) << "Shift+Tab step " << i;
    EXPECT_EQ(s.FFlowBefore(c0a, true), c2a);
    EXPECT_FALSE(kClassModelServices::FIsFlowObject(lane));
    EXPECT_FALSE(kClassModelServices::FIsFlowObject(text));
}

// One relationship enters from the side and one from the top. A tie counts as vertical, so the
// order runs along each row from left to right before going down.
TEST_F(ModelServicesTest, FlowRunsAlongRowsOnATie)
{
    comTObj* r0b = plain(300, 0);
    comTObj* r1a = plain(0, 200);
    comTObj* r0a = plain(0, 0);
    comTObj* r1b = plain(300, 200);
    joint(r0a, kSvcRight, r0b, kSvcLeft);
    joint(r0a, kSvcBottom, r1a, kSvcTop);
    kClassModelServices s = svc();
    ASSERT_FALSE(s.FFlowIsHorizontal());
    EXPECT_EQ(s.FFlowFirst(false), r0a);
    EXPECT_EQ(s.FFlowLast(false), r1b);
    EXPECT_EQ(s.FFlowNext(r0a, false), r0b);
    EXPECT_EQ(s.FFlowNext(r0b, false), r1a);
    EXPECT_EQ(s.FFlowNext(r1a, false), r1b);
    EXPECT_EQ(s.FFlowNext(r1b, false), r0a);
    EXPECT_EQ(s.FFlowBefore(r1a, false), r0b);
    // No relationship at all: vertical as well.
    Window->cClearControls();
    EXPECT_FALSE(svc().FFlowIsHorizontal());
    // An empty window has no first object, and the answer is null.
    EXPECT_EQ(svc().FFlowFirst(false), nullptr);
}

TEST_F(ModelServicesTest, FlowEdgeCases)
{
    comTObj* only = plain(100, 100);
    comTObj* lane = plain(0, 0);
    lane->cObjOccType = 146;
    kClassModelServices s = svc();
    // With the lane left out there is one flow object, and stepping in either direction comes back
    // to it.
    EXPECT_EQ(s.FFlowNext(only, true), only);
    EXPECT_EQ(s.FFlowBefore(only, false), only);
    // Two objects with the same centre reach each other.
    comTObj* twin = plain(100, 100);
    EXPECT_EQ(s.FFlowNext(only, true), twin);
    EXPECT_EQ(s.FFlowNext(only, false), twin);
    // On a full tie the earlier object in control order is first and last.
    EXPECT_EQ(s.FFlowFirst(true), only);
    EXPECT_EQ(s.FFlowLast(true), only);
    // Among candidates at the same distance the later one in control order is taken.
    comTObj* triplet = plain(100, 100);
    EXPECT_EQ(s.FFlowNext(only, true), triplet);
    EXPECT_EQ(s.FFlowBefore(only, false), triplet);
}

TEST_F(ModelServicesTest, CopyTakesTheSelectionAndTheHeader)
{
    comTObj* a = plain(10, 10);
    comTObj* b = plain(300, 10);
    comTObj* c = plain(600, 10);
    comTCxn* ab = joint(a, kSvcRight, b, kSvcLeft);
    comTCxn* bc = joint(b, kSvcRight, c, kSvcLeft);
    comTCxn* ba = joint(b, kSvcBottom, a, kSvcBottom);
    a->SetcSelected(true);
    b->SetcSelected(true);
    ab->SetcSelected(true);
    // This and the next relationship each miss one condition: a relationship is copied only if it
    // and both of its ends are selected.
    bc->SetcSelected(true);  // its other end is not selected
    Q_UNUSED(ba);            // not selected itself
    a->cAllocModelID = QStringLiteral("0");
    b->cAllocModelID = QStringLiteral("M9");
    Window->Zoom = 62.5;
    Window->HorzScrollBar->setValue(120);
    Window->VertScrollBar->setValue(45);
    // A reference, so the checks after later copies read the new content. The object count is kept
    // beside the buffer in EditorServices, the relationship count inside it.
    const kClassCopyBuffer& buffer = EditorServices->CopyBuffer;
    svc().FCopyToBuffer(Window.get());
    EXPECT_EQ(EditorServices->ObjDataCount, 2);
    EXPECT_EQ(EditorServices->ObjDataBuffer[0].ObjectOccID, a->cObjectOccID);
    EXPECT_EQ(EditorServices->ObjDataBuffer[1].ObjectOccID, b->cObjectOccID);
    ASSERT_EQ(buffer.CopyCxnCount, 1);
    EXPECT_EQ(buffer.CxnDataBuffer[0].ConnectorOccID, ab->cConnectorOccID);
    EXPECT_EQ(buffer.CopyProjectID, QStringLiteral("D1"));
    EXPECT_EQ(buffer.CopyModelID, QStringLiteral("M1"));
    EXPECT_EQ(buffer.CopyModelType, 150);
    // The percentage is rounded, 62.5 to 63, while CopyZoom keeps the exact value.
    EXPECT_EQ(buffer.CopyZoomPercent, 63);
    EXPECT_DOUBLE_EQ(buffer.CopyZoom, 62.5);
    EXPECT_EQ(buffer.CopyScrollX, 120);
    EXPECT_EQ(buffer.CopyScrollY, 45);
    EXPECT_TRUE(buffer.CopyHasContent);
    EXPECT_FALSE(buffer.CopyHasAllocations) << "\"M9\" is shorter than three characters";

    // Three characters are enough to count as an allocation; \"0\" and \"M9\" were not.
    b->cAllocModelID = QStringLiteral("M19");
    svc().FCopyToBuffer(Window.get());
    EXPECT_TRUE(buffer.CopyHasAllocations);

    // A copy without selected objects empties the buffer; the header still tells the window.
    a->SetcSelected(false);
    b->SetcSelected(false);
    Window->Zoom = 100;
    svc().FCopyToBuffer(Window.get());
    EXPECT_EQ(EditorServices->ObjDataCount, 0);
    EXPECT_EQ(buffer.CopyCxnCount, 0);
    EXPECT_FALSE(buffer.CopyHasContent);
    EXPECT_FALSE(buffer.CopyHasAllocations);
    EXPECT_EQ(buffer.CopyZoomPercent, 100);
    EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(ModelServicesTest, CopyStopsAtItsCapacities)
{
    std::vector<comTObj*> objects;
    // One object more than fits, laid out in rows of 40.
    for (int i = 0; i < kClassCopyBuffer::kObjectCapacity + 1; ++i) {
        comTObj* object = plain((i % 40) * 150, (i / 40) * 100);
        object->SetcSelected(true);
        objects.push_back(object);
    }
    // These 801 relationships join objects 0 to 801, which are all among the 1600 copied. So it is
    // the relationship limit that cuts the last one, not a missing end.
    for (int i = 0; i < kClassCopyBuffer::kRelationCapacity + 1; ++i)
        joint(objects[size_t(i)], kSvcRight, objects[size_t(i + 1)], kSvcLeft)->SetcSelected(true);
    svc().FCopyToBuffer(Window.get());
    EXPECT_EQ(EditorServices->ObjDataCount, 1600);
    // The objects kept are the first 1600 in control order.
    EXPECT_EQ(EditorServices->ObjDataBuffer[1599].ObjectOccID, objects[1599]->cObjectOccID);
    EXPECT_EQ(EditorServices->CopyBuffer.CopyCxnCount, 800);
    EXPECT_TRUE(EditorServices->CopyBuffer.CopyHasContent);
    ASSERT_EQ(Messages.size(), 2);
    // The whole text is compared, line breaks included. The two messages break differently before
    // the number, so they can't be built from one pattern.
    EXPECT_EQ(Messages[0], QString::fromUtf8(" LIMITACIÓN DEL SISTEMA \r\n \r\n El numero máximo \r\n \r\n de objetos \r\n \r\n "
                                             "para cada copia \r\n \r\n es 1600"));
    EXPECT_EQ(Messages[1], QString::fromUtf8(" LIMITACIÓN DEL SISTEMA \r\n \r\n El numero máximo \r\n \r\n de relaciones \r\n \r\n "
                                             "para cada copia es 800"));
}

TEST_F(ModelServicesTest, CaptionsMoveAwayFromTheRelationshipsOnScreen)
{
    // A start event whose relationship leaves its bottom side, and a gateway joined on its left
    // and bottom; both captions start below their symbols.
    comTObj* start = control(QStringLiteral("S1"), QStringLiteral("E1"), QStringLiteral("Pedido recibido"), 150, 150, 160);
    comTObj* below = plain(120, 400);
    comTObj* gateway = control(QStringLiteral("S2"), QStringLiteral("E2"), QStringLiteral("¿Aprobado?"), 600, 150, 150);
    comTObj* left = plain(300, 140);
    for (comTObj* object : {start, gateway}) {
        object->cDisplayName = true;
        object->SetcNamePosition(eBottom);
    }
    // Sets the ends through the control itself, so that the relationship is laid out for the
    // picture and not only carries dock numbers.
    ASSERT_TRUE(joint(start, kSvcBottom, below, kSvcTop)->cSetConnector(start, kSvcBottom, below, kSvcTop));
    ASSERT_TRUE(joint(left, kSvcRight, gateway, kSvcLeft)->cSetConnector(left, kSvcRight, gateway, kSvcLeft));
    ASSERT_TRUE(joint(gateway, kSvcBottom, below, kSvcRight)->cSetConnector(gateway, kSvcBottom, below, kSvcRight));
    // The picture must be large enough to hold both bands below, since their pixels are read
    // without a range check. It is sized before the first grab so that both pictures have the same
    // coordinates.
    Window->resize(1000, 700);
    const QImage before = Window->grab().toImage();

    ASSERT_TRUE(svc().FNamePositionAutoAll());
    EXPECT_EQ(start->cNamePosition(), eLeft) << "bottom taken by its own relationship, top by the others";
    // Bottom and left are taken by its own relationships and the top by the one it is not joined
    // to, which leaves the right.
    EXPECT_EQ(gateway->cNamePosition(), eRight);
    const QImage after = Window->grab().toImage();
    // Saved before the pixels are counted, so the picture can be looked at when a count is wrong.
    after.save(QDir(objtest::pictureDir()).filePath(QStringLiteral("caption-placement.png")));

    // Dark pixels of the caption text in a band beside a symbol.
    const auto inked = [](const QImage& pImage, const QRect& pBand) {
        int dark = 0;
        for (int y = pBand.top(); y <= pBand.bottom(); ++y)
            for (int x = pBand.left(); x <= pBand.right(); ++x)
                if (qGray(pImage.pixel(x, y)) < 128)
                    ++dark;
        return dark;
    };
    // With the symbol at left 150 the band covers x from 60 to 144. The 5 pixels left free keep
    // the outline of the symbol out of the count; the band on the gateway's right leaves the same
    // distance.
    const QRect startLeft(start->Left - 90, start->Top, 85, start->Height);
    const QRect gatewayRight(gateway->Left + gateway->Width + 5, gateway->Top, 90, gateway->Height);
    EXPECT_EQ(inked(before, startLeft), 0);
    // A lower bound and not an exact number, because the pixels of a text depend on the font and
    // its smoothing.
    EXPECT_GT(inked(after, startLeft), 20);
    EXPECT_EQ(inked(before, gatewayRight), 0);
    EXPECT_GT(inked(after, gatewayRight), 20);
}
