#include "editor/TfrmModel.h"

#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "methodology/kClassMethodology.h"
#include "support/ObjControlSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include <memory>
#include <random>
#include <unordered_set>

namespace {

std::unique_ptr<comTObj> windowObject(TfrmModel& pWindow, int pLeft, int pTop)
{
    auto object = std::make_unique<comTObj>(&pWindow);
    object->cSetMethodology(&objtest::standardMethodology());
    object->SetParent(&pWindow);
    object->SetcObjectType(10);
    object->Left = pLeft;
    object->Top = pTop;
    object->Visible = true;
    return object;
}

} // namespace

TEST(ModelWindow, ControlOrderIsTheZOrder)
{
    TfrmModel window;
    comTObj* first = window.cAddObject(windowObject(window, 20, 20));
    comTObj* second = window.cAddObject(windowObject(window, 200, 20));
    comTObj* third = window.cAddObject(windowObject(window, 20, 200));
    ASSERT_EQ(window.cControlCount(), 3);
    EXPECT_EQ(window.cIndexOf(first), 0);
    EXPECT_EQ(first->Parent(), &window);

    window.cBringToFront(first);
    EXPECT_EQ(window.cObjectAt(2), first);
    EXPECT_EQ(window.cObjectAt(0), second);
    window.cSendToBack(third);
    EXPECT_EQ(window.cObjectAt(0), third);
    window.cSetControlIndex(second, 99);
    EXPECT_EQ(window.cObjectAt(2), second);

    EXPECT_TRUE(window.cFreeObject(third));
    EXPECT_FALSE(window.cFreeObject(third));
    EXPECT_EQ(window.cControlCount(), 2);
    EXPECT_EQ(window.cIndexOf(nullptr), -1);
}

TEST(ModelWindow, ConnectorsAreFoundAtTheirEnds)
{
    TfrmModel window;
    comTObj* origin = window.cAddObject(windowObject(window, 20, 20));
    comTObj* destiny = window.cAddObject(windowObject(window, 300, 20));
    comTObj* alone = window.cAddObject(windowObject(window, 20, 300));
    auto cxn = std::make_unique<comTCxn>(&window);
    cxn->cSetMethodology(&objtest::standardMethodology());
    cxn->SetParent(&window);
    cxn->SetcConnectorType(objtest::arrowAtDestinyType());
    comTCxn* connector = window.cAddConnector(std::move(cxn));
    ASSERT_TRUE(connector->cSetConnector(origin, eDockRightMiddle, destiny, eDockLeftMiddle));

    EXPECT_TRUE(TfrmModel::FObjectHasConnectors(&window, origin));
    EXPECT_TRUE(TfrmModel::FObjectHasConnectors(&window, destiny));
    EXPECT_FALSE(TfrmModel::FObjectHasConnectors(&window, alone));
    EXPECT_FALSE(TfrmModel::FObjectHasConnectors(nullptr, origin));
    EXPECT_EQ(window.cConnectors().size(), 1u);
    EXPECT_EQ(window.cObjects().size(), 3u);

    // Freeing the connector leaves its ends in place.
    EXPECT_TRUE(window.cFreeConnector(connector));
    EXPECT_FALSE(TfrmModel::FObjectHasConnectors(&window, origin));
    EXPECT_EQ(window.cControlCount(), 3);
}

TEST(ModelWindow, CanvasPaintsTheControlsAtTheirPlaces)
{
    TfrmModel window;
    window.resize(500, 400);
    comTObj* object = window.cAddObject(windowObject(window, 40, 40));
    const QImage picture = window.grab().toImage();
    picture.save(QDir(objtest::pictureDir()).filePath(QStringLiteral("model-window.png")));

    // Inside the object something is drawn; far away from it the canvas stays white.
    const QPoint middle(object->Left + object->Width / 2, object->Top + object->Height / 2);
    EXPECT_FALSE(objtest::FIsWhite(picture.pixel(middle)));
    EXPECT_TRUE(objtest::FIsWhite(picture.pixel(430, 330)));
    EXPECT_EQ(window.ClientWidth(), 484);
}

// The look-ups by occurrence id and by control follow the controls as they come, go, move, are
// cleared and come back with a journal; a freed control is never handed out again.
TEST(ModelWindow, LookUpsFollowTheControls)
{
    TfrmModel window;
    const auto add = [&](const char* pOcc) {
        comTObj* object = window.cAddObject(windowObject(window, 20, 20));
        object->cObjectOccID = QLatin1String(pOcc);
        return object;
    };
    comTObj* a = add("S-A");
    comTObj* b = add("S-B");
    EXPECT_EQ(TfrmModel::FFindOccurrence(&window, QStringLiteral("S-A")), a);
    // Added after the first look-up, and a second control with the same id: the first in order wins.
    comTObj* c = add("S-C");
    comTObj* twin = add("S-A");
    EXPECT_EQ(TfrmModel::FFindOccurrence(&window, QStringLiteral("S-C")), c);
    EXPECT_EQ(TfrmModel::FFindOccurrence(&window, QStringLiteral("S-A")), a);
    window.cBringToFront(a);
    EXPECT_EQ(TfrmModel::FFindOccurrence(&window, QStringLiteral("S-A")), twin);
    EXPECT_TRUE(window.cFreeObject(twin));
    EXPECT_EQ(TfrmModel::FFindOccurrence(&window, QStringLiteral("S-A")), a);
    // An id changed after it was looked up.
    b->cObjectOccID = QStringLiteral("S-B2");
    EXPECT_EQ(TfrmModel::FFindOccurrence(&window, QStringLiteral("S-B")), nullptr);
    EXPECT_EQ(TfrmModel::FFindOccurrence(&window, QStringLiteral("S-B2")), b);
    EXPECT_TRUE(window.cHolds(b));
    EXPECT_FALSE(window.cHolds(twin));
    EXPECT_FALSE(window.cHolds(nullptr));

    // A journal: what came under it goes, what went comes back, and the look-ups know it.
    window.cJournalBegin();
    comTObj* late = add("S-LATE");
    EXPECT_EQ(TfrmModel::FFindOccurrence(&window, QStringLiteral("S-LATE")), late);
    EXPECT_TRUE(window.cFreeObject(c));
    EXPECT_EQ(TfrmModel::FFindOccurrence(&window, QStringLiteral("S-C")), nullptr);
    EXPECT_FALSE(window.cHolds(c));
    window.cJournalRollback();
    EXPECT_EQ(TfrmModel::FFindOccurrence(&window, QStringLiteral("S-LATE")), nullptr);
    EXPECT_EQ(TfrmModel::FFindOccurrence(&window, QStringLiteral("S-C")), c);
    EXPECT_TRUE(window.cHolds(c));
    EXPECT_EQ(window.cIndexOf(c), 1);

    window.cClearControls();
    EXPECT_EQ(TfrmModel::FFindOccurrence(&window, QStringLiteral("S-A")), nullptr);
    EXPECT_FALSE(window.cHolds(a));
}

// In a batch the repaint request still fits every text box that asks for it, those the window
// held before and those it gains, and knows a vertical lane that comes in.
TEST(ModelWindow, ABatchFitsTheTextBoxesItKnows)
{
    TfrmModel window;
    const auto text = [&](const char* pName) {
        auto object = windowObject(window, 20, 20);
        object->SetcObjectType(80);
        object->cObjOccType = eObjType(80);
        object->cName = QLatin1String(pName);
        comTObj* added = window.cAddObject(std::move(object));
        added->cResize(16, 16, 0);
        return added;
    };
    comTObj* before = text("Una nota que necesita mucho más espacio que dieciséis puntos");
    window.cBatchBegin();
    window.cBatchBegin();
    comTObj* during = text("Otra nota larga que también necesita crecer bastante");
    for (comTObj* note : {before, during})
        note->cFlagResizeObjText = true;
    EXPECT_FALSE(window.FHasVerticalPoolLane());
    window.cInvalidate();
    for (comTObj* note : {before, during}) {
        EXPECT_FALSE(note->cFlagResizeObjText);
        EXPECT_GT(note->cMetaWidth, 16);
    }
    auto lane = windowObject(window, 0, 0);
    lane->SetcObjectType(20);
    lane->cObjOccType = eObjType(148);
    window.cAddObject(std::move(lane));
    EXPECT_TRUE(window.FHasVerticalPoolLane());
    window.cBatchEnd();
    window.cBatchEnd();
    EXPECT_TRUE(window.FHasVerticalPoolLane());
    window.cBatchEnd();  // one end too many changes nothing
    during->cFlagResizeObjText = true;
    window.cInvalidate();
    EXPECT_FALSE(during->cFlagResizeObjText);
}

namespace {

// A window of objects in a grid and connectors between random pairs of them, each with its own
// occurrence id, drawn from the seed; the same seed gives the same window.
void windowOfControls(TfrmModel& pWindow, unsigned pSeed, int pObjects, int pConnectors)
{
    std::mt19937 random(pSeed);
    pWindow.resize(900, 700);
    std::vector<comTObj*> objects;
    for (int i = 0; i < pObjects; ++i) {
        comTObj* object = pWindow.cAddObject(windowObject(pWindow, 20 + (i % 6) * 140, 20 + (i / 6) * 110));
        object->cObjectOccID = QStringLiteral("S%1").arg(i);
        objects.push_back(object);
    }
    for (int c = 0; c < pConnectors; ++c) {
        auto cxn = std::make_unique<comTCxn>(&pWindow);
        cxn->cSetMethodology(&objtest::standardMethodology());
        cxn->SetParent(&pWindow);
        cxn->SetcConnectorType(objtest::arrowAtDestinyType());
        cxn->cConnectorOccID = QStringLiteral("X%1").arg(c);
        comTCxn* connector = pWindow.cAddConnector(std::move(cxn));
        const size_t from = random() % objects.size();
        const size_t to = (from + 1 + random() % (objects.size() - 1)) % objects.size();
        connector->cSetConnector(objects[from], eDockRightMiddle, objects[to], eDockLeftMiddle);
    }
}

QString windowOrder(const TfrmModel& pWindow)
{
    QStringList ids;
    for (const TfrmModel::Control& control : pWindow.cControlList())
        ids << (control.object ? control.object->cObjectOccID.cText() : control.connector->cConnectorOccID.cText());
    return ids.join(u' ');
}

}  // namespace

// Freeing a set in one pass leaves the window as freeing its connectors, then its objects, one by
// one does: the order, what the window holds, the look-ups, the picture, and what a journal's
// rollback gives back. The same for the set given as its relationships and objects, found by
// their places in the order (after a move in the order, and with a control of another window,
// which sends it the way of the walk).
TEST(ModelWindow, FreeingASetIsFreeingItsControlsOneByOne)
{
    for (const unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        const bool journal = seed % 2 == 0;
        const bool stranger = seed % 3 == 0;
        TfrmModel once, byOne, typed;
        windowOfControls(once, seed, 30, 40);
        windowOfControls(byOne, seed, 30, 40);
        windowOfControls(typed, seed, 30, 40);
        if (seed >= 4)
            for (TfrmModel* window : {&once, &byOne, &typed}) {
                window->cSetControlIndex(window->cControlList()[3].address(), window->cControlCount() - 5);
                window->cSetControlIndex(window->cControlList()[window->cControlCount() - 2].address(), 1);
            }
        const QString before = windowOrder(once);
        ASSERT_EQ(before, windowOrder(byOne));
        ASSERT_EQ(before, windowOrder(typed));
        // Paint once, so that the place index has filed every control.
        ASSERT_TRUE(once.grab().toImage() == byOne.grab().toImage()) << "the pictures before differ";
        ASSERT_TRUE(typed.grab().toImage() == byOne.grab().toImage()) << "the pictures before differ";
        std::mt19937 random(seed * 31u);
        std::unordered_set<const void*> set;
        std::vector<int> freed;
        for (int i = 0; i < once.cControlCount(); ++i)
            if (once.cControlList()[size_t(i)].object && random() % 3u == 0)
                set.insert(once.cControlList()[size_t(i)].address());
        // The connectors of the objects that go go too, as a deletion takes them; some others.
        for (int i = 0; i < once.cControlCount(); ++i) {
            const TfrmModel::Control& control = once.cControlList()[size_t(i)];
            if (control.connector
                && (set.count(control.connector->cOrigin()) || set.count(control.connector->cDestiny()) || random() % 4u == 0))
                set.insert(control.address());
            if (set.count(control.address()))
                freed.push_back(i);
        }
        // A control of another window is passed over.
        set.insert(byOne.cControlList().front().address());
        if (journal) {
            once.cJournalBegin();
            byOne.cJournalBegin();
            typed.cJournalBegin();
        }
        std::vector<comTCxn*> connectors, typedConnectors;
        std::vector<comTObj*> objects, typedObjects;
        for (const int i : freed) {
            const TfrmModel::Control& control = byOne.cControlList()[size_t(i)];
            const TfrmModel::Control& same = typed.cControlList()[size_t(i)];
            if (control.connector) {
                connectors.push_back(control.connector.get());
                typedConnectors.push_back(same.connector.get());
            } else {
                objects.push_back(control.object.get());
                typedObjects.push_back(same.object.get());
            }
        }
        // Given twice, a control goes once.
        if (!typedObjects.empty())
            typedObjects.push_back(typedObjects.front());
        if (stranger)
            typedConnectors.insert(typedConnectors.begin(), byOne.cConnectors().back());
        EXPECT_EQ(once.cFreeControls(set), int(freed.size()));
        EXPECT_EQ(typed.cFreeControls(typedConnectors, typedObjects), int(freed.size()));
        for (comTCxn* connector : connectors)
            EXPECT_TRUE(byOne.cFreeConnector(connector));
        for (comTObj* object : objects)
            EXPECT_TRUE(byOne.cFreeObject(object));
        EXPECT_EQ(windowOrder(once), windowOrder(byOne));
        EXPECT_EQ(windowOrder(typed), windowOrder(byOne));
        EXPECT_NE(windowOrder(once), before);
        for (const void* control : set)
            EXPECT_FALSE(once.cHolds(control));
        for (TfrmModel* window : {&once, &typed})
            for (const TfrmModel::Control& control : window->cControlList()) {
                EXPECT_TRUE(window->cHolds(control.address()));
                if (control.object) {
                    EXPECT_EQ(TfrmModel::FFindOccurrence(window, control.object->cObjectOccID), control.object.get());
                }
            }
        EXPECT_TRUE(once.grab().toImage() == byOne.grab().toImage()) << "the pictures differ";
        EXPECT_TRUE(typed.grab().toImage() == byOne.grab().toImage()) << "the pictures differ";
        if (journal) {
            once.cJournalRollback();
            byOne.cJournalRollback();
            typed.cJournalRollback();
            EXPECT_EQ(windowOrder(once), before);
            EXPECT_EQ(windowOrder(typed), before);
            EXPECT_TRUE(once.grab().toImage() == byOne.grab().toImage()) << "the pictures after the rollback differ";
            EXPECT_TRUE(typed.grab().toImage() == byOne.grab().toImage()) << "the pictures after the rollback differ";
        }
        EXPECT_EQ(once.cFreeControls({}), 0);
        EXPECT_EQ(typed.cFreeControls({}, {}), 0);
    }
}

// The window keeps its answer to "is one connector the only selection" between changes; after
// every change of a selection, a control coming or going, a journal's rollback and a clear, it
// is the answer of the walk over the controls.
TEST(ModelWindow, TheOnlySelectedConnectorFollowsEveryChange)
{
    TfrmModel window;
    windowOfControls(window, 9, 12, 10);
    std::mt19937 random(11);
    const auto walk = [&] { return window.kDiagramParent::cOnlyOneConnectorSelected(); };
    int only = 0;
    for (int step = 0; step < 400; ++step) {
        const unsigned kind = random() % 10u;
        const int count = window.cControlCount();
        if (kind < 5 && count > 0) {
            // Mostly connectors on, objects seldom, so that one selected connector is often met.
            const TfrmModel::Control& control = window.cControlList()[random() % unsigned(count)];
            if (control.connector)
                control.connector->SetcSelected(random() % 2u == 0);
            else
                control.object->SetcSelected(random() % 5u == 0);
        } else if (kind == 5) {
            window.FDeselectAll();
        } else if (kind == 6 && count > 2) {
            window.cFreeControls({window.cControlList()[random() % unsigned(count)].address()});
        } else if (kind == 7) {
            window.cJournalBegin();
            if (count > 0)
                window.cFreeControls({window.cControlList()[random() % unsigned(count)].address()});
            if (random() % 2u == 0)
                window.cJournalRollback();
            else
                window.cJournalCommit();
        } else if (kind == 8) {
            auto object = windowObject(window, 40, 600);
            object->SetcSelected(random() % 2u == 0);
            window.cAddObject(std::move(object));
        } else if (window.cControlCount() > 40 || random() % 20u == 0) {
            window.cClearControls();
            windowOfControls(window, unsigned(step), 12, 10);
        }
        ASSERT_EQ(window.cOnlyOneConnectorSelected(), walk()) << "step " << step;
        only += walk();
    }
    EXPECT_GT(only, 10);
}

// What the paint shows follows the answer: the single selected connector's hot spot handle goes
// when an object is selected too and comes back when it is deselected.
TEST(ModelWindow, TheSingleSelectionHandlesFollowTheSelection)
{
    TfrmModel window;
    windowOfControls(window, 4, 12, 8);
    (void)window.grab();
    comTCxn* connector = nullptr;
    for (comTCxn* candidate : window.cConnectors()) {
        // As the main window's action states show them.
        candidate->cHotSpotVisible = true;
        if (!connector && candidate->cHotSpotExists)
            connector = candidate;
    }
    ASSERT_NE(connector, nullptr) << "no relationship with a hot spot";
    connector->SetcSelected(true);
    const QRect handle(connector->cHotSpotPointX - 8, connector->cHotSpotPointY - 8, 17, 17);
    const QImage alone = window.grab().toImage().copy(handle);
    comTObj* far = window.cAddObject(windowObject(window, 700, 560));
    far->SetcSelected(true);
    const QImage withObject = window.grab().toImage().copy(handle);
    far->SetcSelected(false);
    const QImage againAlone = window.grab().toImage().copy(handle);
    EXPECT_TRUE(alone != withObject) << "the handle did not go";
    EXPECT_TRUE(againAlone == alone) << "the handle did not come back";
}
