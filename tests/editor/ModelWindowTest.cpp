#include "editor/TfrmModel.h"

#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "methodology/kClassMethodology.h"
#include "support/ObjControlSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include <memory>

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
