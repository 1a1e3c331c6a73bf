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
