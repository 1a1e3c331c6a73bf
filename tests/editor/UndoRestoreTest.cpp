#include "UndoFixture.h"

#include "editor/kClassUndo.h"
#include "editor/kClassUndoStack.h"
#include "support/ObjControlSupport.h"

#include <QDir>
#include <QImage>

#include <vector>

// A snapshot put back at another zoom or scroll position places the objects that are still
// there where their model places (the places a save would have written at the capture) fall at
// the window's zoom, rounded as the load rounds them, and keeps those model places; at the
// capture's own zoom they stand on the pixels recorded. The window keeps its zoom and scroll. A
// fractional zoom is recorded as it was: put back at that zoom, nothing moves. Turning the
// recorded pixels by the ratio of the zooms and truncating, as before, put 14061 (12303 pixels at
// 87.5 %) back at 14060 and 14065 (15823 pixels at 112.5 %) at 14064.
TEST_F(UndoRepositoryTest, RestorePlacesObjectsByTheZoomAndScrollOfBothMoments)
{
    struct Case
    {
        double CaptureZoom;
        int CaptureScrollX, CaptureScrollY;
        double RestoreZoom;
        int RestoreScrollX, RestoreScrollY;
        int Left, Top;
        double RecordedZoom;
        int WantLeft, WantTop;
    };
    const Case cases[] = {
        {100.0, 0, 0, 50.0, 0, 0, 101, 51, 100, 51, 26},
        {100.0, 0, 0, 150.0, 0, 0, 101, 51, 100, 152, 77},
        {12.5, 0, 0, 100.0, 0, 0, 24, 12, 12.5, 192, 96},
        {87.5, 0, 0, 87.5, 0, 0, 840, 644, 87.5, 840, 644},
        {100.0, 100, 40, 100.0, 0, 0, 10, 20, 100, 110, 60},
        // At model y 40, past the 35-unit margin before which no object stands (a restore puts
        // one there on the work area's first pixel, as the load does).
        {200.0, 0, 0, 100.0, 30, 10, 100, 80, 200, 20, 30},
        {87.5, 0, 0, 100.0, 0, 0, 12303, 177, 87.5, 14061, 202},
        {112.5, 0, 0, 100.0, 0, 0, 15823, 100, 112.5, 14065, 89},
        {112.5, 40, 0, 87.5, 0, 8, 15783, 100, 112.5, 12307, 70},
    };
    comTObj* a = addObject(QStringLiteral("OA"), QStringLiteral("A"), QStringLiteral("Alpha"), 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.CaptureZoom) + " -> " + std::to_string(c.RestoreZoom));
        Window->SetZoom(c.CaptureZoom);
        Window->HorzScrollBar->setValue(c.CaptureScrollX);
        Window->VertScrollBar->setValue(c.CaptureScrollY);
        a->Left = c.Left;
        a->Top = c.Top;
        kClassUndo snapshot;
        ASSERT_TRUE(snapshot.cCapture(Window.get(), QStringLiteral("Move objects")));
        EXPECT_EQ(snapshot.Zoom, c.RecordedZoom);
        EXPECT_EQ(snapshot.ScrollX, c.CaptureScrollX);
        const QPoint model = a->cLogicalPositionAt(c.CaptureScrollX, c.CaptureScrollY, c.CaptureZoom);

        Window->SetZoom(c.RestoreZoom);
        Window->HorzScrollBar->setValue(c.RestoreScrollX);
        Window->VertScrollBar->setValue(c.RestoreScrollY);
        a->Left = 999;
        ASSERT_TRUE(snapshot.cRestore(Window.get()));
        EXPECT_EQ(a->Left, c.WantLeft);
        EXPECT_EQ(a->Top, c.WantTop);
        EXPECT_EQ(a->cLogicalPositionAt(c.RestoreScrollX, c.RestoreScrollY, c.RestoreZoom), model);
        EXPECT_EQ(Window->Zoom, c.RestoreZoom);
        EXPECT_EQ(Window->HorzScrollBar->value(), c.RestoreScrollX);
        EXPECT_EQ(Window->VertScrollBar->value(), c.RestoreScrollY);
    }
}

// One selected object is not a selection worth keeping: everything ends deselected. Two or more
// come back as recorded, with the first-selected mark.
TEST_F(UndoRepositoryTest, RestorePutsBackOnlyAMultipleSelection)
{
    comTObj* a = addObject(QStringLiteral("OA"), QStringLiteral("A"), QStringLiteral("Alpha"), 10, 10);
    comTObj* b = addObject(QStringLiteral("OB"), QStringLiteral("B"), QStringLiteral("Beta"), 300, 10);
    comTObj* c = addObject(QStringLiteral("OC"), QStringLiteral("C"), QStringLiteral("Gamma"), 10, 300);

    a->SetcSelected(true);
    kClassUndo single;
    single.cCapture(Window.get(), QStringLiteral("Move objects"));
    b->SetcSelected(true);
    b->cFirstSelected = true;
    kClassUndo pair;
    pair.cCapture(Window.get(), QStringLiteral("Move objects"));

    c->SetcSelected(true);
    ASSERT_TRUE(single.cRestore(Window.get()));
    for (comTObj* o : {a, b, c}) {
        EXPECT_FALSE(o->cSelected());
        EXPECT_FALSE(o->cFirstSelected);
    }

    c->SetcSelected(true);
    ASSERT_TRUE(pair.cRestore(Window.get()));
    EXPECT_TRUE(a->cSelected());
    EXPECT_FALSE(a->cFirstSelected);
    EXPECT_TRUE(b->cSelected());
    EXPECT_TRUE(b->cFirstSelected);
    EXPECT_FALSE(c->cSelected());
}

// Restored connectors take their ends, docks, texts, values and label place back, and the
// rows follow at once.
TEST_F(UndoRepositoryTest, RestoreRoutesConnectorsAgainAndWritesThem)
{
    comTObj* a = addObject(QStringLiteral("OA"), QStringLiteral("A"), QStringLiteral("Alpha"), 10, 10);
    comTObj* b = addObject(QStringLiteral("OB"), QStringLiteral("B"), QStringLiteral("Beta"), 300, 10);
    comTObj* c = addObject(QStringLiteral("OC"), QStringLiteral("C"), QStringLiteral("Gamma"), 10, 300);
    comTCxn* x = addConnector(QStringLiteral("XAB"), QStringLiteral("CAB"), a, b);
    x->cName = QStringLiteral("Envía");
    x->cValueQuantity = Currency::fromUnits(35000);
    x->SetcHotSpotPercent(30);
    x->cLineStyle = psDash;
    kClassUndo snapshot;
    ASSERT_TRUE(snapshot.cCapture(Window.get(), QStringLiteral("Change connection")));

    x->cSetConnector(a, eDockBottomCenter, c, eDockTopCenter);
    x->cName = QStringLiteral("Otro");
    x->cValueQuantity = Currency();
    x->cLineStyle = psSolid;
    ASSERT_TRUE(snapshot.cRestore(Window.get()));
    EXPECT_EQ(x->cDestiny(), b);
    EXPECT_EQ(x->cOriginDock, int(eDockRightMiddle));
    EXPECT_EQ(x->cDestinyDock, int(eDockLeftMiddle));
    EXPECT_EQ(x->cName, QStringLiteral("Envía"));
    EXPECT_EQ(x->cValueQuantity, Currency::fromUnits(35000));
    EXPECT_EQ(x->cHotSpotPercent(), 30);
    EXPECT_EQ(x->cLineStyle, psDash);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbConnector WHERE ConnectorID='CAB' AND Name='Envía' "
                                   "AND ObjectIDDestiny='B' AND FreeValue01=3.5")),
              1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbConnectorOcc WHERE ConnectorOccID='XAB' AND BreakX=30 "
                                   "AND ObjectOccIDDestiny='OB'")),
              1);
}

// The restore routes and writes again the connectors that changed, a moved end's included; the
// window and the saved rows end as when every connector is put back.
TEST_F(UndoRepositoryTest, RestoreBringsBackChangedConnectorsAndTheSaveWritesEveryOne)
{
    comTObj* a = addObject(QStringLiteral("OA"), QStringLiteral("A"), QStringLiteral("Alpha"), 10, 10);
    comTObj* b = addObject(QStringLiteral("OB"), QStringLiteral("B"), QStringLiteral("Beta"), 300, 10);
    comTObj* c = addObject(QStringLiteral("OC"), QStringLiteral("C"), QStringLiteral("Gamma"), 10, 300);
    comTObj* d = addObject(QStringLiteral("OD"), QStringLiteral("D"), QStringLiteral("Delta"), 300, 300);
    comTObj* e = addObject(QStringLiteral("OE"), QStringLiteral("E"), QStringLiteral("Epsilon"), 600, 300);
    comTCxn* moved = addConnector(QStringLiteral("XAB"), QStringLiteral("CAB"), a, b);
    comTCxn* redocked = addConnector(QStringLiteral("XCD"), QStringLiteral("CCD"), c, d);
    comTCxn* kept = addConnector(QStringLiteral("XDE"), QStringLiteral("CDE"), d, e);
    comTCxn* selected = addConnector(QStringLiteral("XBE"), QStringLiteral("CBE"), b, e);
    selected->SetcSelected(true);
    const auto route = [](const comTCxn* pConnector) {
        return std::vector<QPoint>(pConnector->cDrawPoints().begin(),
                                   pConnector->cDrawPoints().begin() + pConnector->cDrawQuant());
    };
    const std::vector<QPoint> movedRoute = route(moved);
    const std::vector<QPoint> keptRoute = route(kept);
    kClassUndo snapshot;
    ASSERT_TRUE(snapshot.cCapture(Window.get(), QStringLiteral("Move objects")));

    // A moved with its relationship routed after it, C-D docked elsewhere in the window only,
    // the selection changed; another path changed D-E's row behind the window's back.
    a->Left += 96;
    a->Top += 48;
    moved->cSetConnector(a, eDockRightMiddle, b, eDockLeftMiddle);
    ASSERT_NE(route(moved), movedRoute);
    redocked->cSetConnector(c, eDockBottomCenter, d, eDockTopCenter);
    selected->SetcSelected(false);
    ASSERT_GE(kfgQueryExec(Query, QStringLiteral("UPDATE dbConnectorOcc SET BreakX=77 WHERE ConnectorOccID='XDE'")), 1);

    ASSERT_TRUE(snapshot.cRestore(Window.get()));
    EXPECT_EQ(a->Left, 10);
    EXPECT_EQ(route(moved), movedRoute) << "routed again to the end put back";
    EXPECT_EQ(route(kept), keptRoute);
    EXPECT_EQ(redocked->cOriginDock, int(eDockRightMiddle));
    EXPECT_EQ(redocked->cDestinyDock, int(eDockLeftMiddle));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbConnectorOcc WHERE ConnectorOccID='XCD' AND "
                                   "DockOrigin=%1 AND DockDestiny=%2")
                        .arg(int(eDockRightMiddle))
                        .arg(int(eDockLeftMiddle))),
              1);
    EXPECT_TRUE(selected->cSelected()) << "a connector's selection comes back as recorded";
    EXPECT_FALSE(moved->cSelected());

    // Saved, every relationship's row holds what the window shows.
    ASSERT_TRUE(Window->cDBModelSave());
    for (const comTCxn* connector : Window->cConnectors())
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbConnectorOcc WHERE ConnectorOccID='%1' AND DockOrigin=%2 "
                                       "AND DockDestiny=%3 AND BreakX=%4")
                            .arg(connector->cConnectorOccID)
                            .arg(connector->cOriginDock)
                            .arg(connector->cDestinyDock)
                            .arg(connector->cHotSpotPercent())),
                  1)
            << connector->cConnectorOccID.toStdString();
}

// A snapshot without connectors removes every connector with its rows; an object added after it
// goes with its occurrence row, and a deleted one comes back with its old occurrence id.
TEST_F(UndoRepositoryTest, RestoreRemovesWhatCameLaterAndRecreatesWhatWent)
{
    comTObj* a = addObject(QStringLiteral("OA"), QStringLiteral("A"), QStringLiteral("Alpha"), 10, 10);
    addObject(QStringLiteral("OB"), QStringLiteral("B"), QStringLiteral("Beta"), 300, 10);
    kClassUndo snapshot;
    ASSERT_TRUE(snapshot.cCapture(Window.get(), QStringLiteral("Insert connection")));
    EXPECT_EQ(snapshot.CxnCount, 0);

    comTObj* b = TfrmModel::FFindOccurrence(Window.get(), QStringLiteral("OB"));
    comTObj* e = addObject(QStringLiteral("OE"), QStringLiteral("E"), QStringLiteral("Extra"), 600, 10);
    addConnector(QStringLiteral("XAB"), QStringLiteral("CAB"), a, b);
    addConnector(QStringLiteral("XBE"), QStringLiteral("CBE"), b, e);
    ASSERT_TRUE(TfrmModel::FDeleteCxnOcc(Window.get(), TfrmModel::FFindCxnOcc(Window.get(), QStringLiteral("XAB"))));
    ASSERT_TRUE(TfrmModel::FDeleteCxnOcc(Window.get(), TfrmModel::FFindCxnOcc(Window.get(), QStringLiteral("XBE"))));
    addConnector(QStringLiteral("XAE"), QStringLiteral("CAE"), a, e);
    ASSERT_TRUE(TfrmModel::FDeleteObjOcc(Window.get(), b));
    Window->ObjectButtonDown = true;
    Window->Changed = false;

    ASSERT_TRUE(snapshot.cRestore(Window.get()));
    EXPECT_TRUE(Window->cConnectors().empty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbConnectorOcc")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbConnector")), 0);
    EXPECT_EQ(TfrmModel::FFindOccurrence(Window.get(), QStringLiteral("OE")), nullptr);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ObjectOccID='OE'")), 0);
    comTObj* back = TfrmModel::FFindOccurrence(Window.get(), QStringLiteral("OB"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->cObjectID, QStringLiteral("B"));
    EXPECT_EQ(back->Left, 300);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ObjectOccID='OB' AND ModelID='M1' "
                                   "AND PositionX=300")),
              1);
    EXPECT_FALSE(Window->ObjectButtonDown);
    EXPECT_TRUE(Window->Changed);
    EXPECT_TRUE(Messages.isEmpty());
}

// An occurrence that carries a sub-level model of this model is the object's only way down:
// it stays although the snapshot lacks it.
TEST_F(UndoRepositoryTest, RestoreKeepsAnOccurrenceWhoseSubLevelHangsHere)
{
    addObject(QStringLiteral("OA"), QStringLiteral("A"), QStringLiteral("Alpha"), 10, 10);
    kClassUndo snapshot;
    ASSERT_TRUE(snapshot.cCapture(Window.get(), QStringLiteral("Create a new object")));
    ASSERT_TRUE(kfgInsertModel(Query, QStringLiteral("M2"), QStringLiteral("G1"), QStringLiteral("M1"),
                               QStringLiteral("Below"), 150, 2, QString(), QStringLiteral("tester"),
                               QStringLiteral("bench")));
    comTObj* parent = addObject(QStringLiteral("OP"), QStringLiteral("P"), QStringLiteral("Parent"), 300, 10);
    parent->cChildModelID = QStringLiteral("M2");
    addObject(QStringLiteral("OQ"), QStringLiteral("Q"), QStringLiteral("Plain"), 600, 10);

    ASSERT_TRUE(snapshot.cRestore(Window.get()));
    EXPECT_EQ(TfrmModel::FFindOccurrence(Window.get(), QStringLiteral("OP")), parent);
    EXPECT_EQ(TfrmModel::FFindOccurrence(Window.get(), QStringLiteral("OQ")), nullptr);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ObjectOccID='OP'")), 1);
}

TEST_F(UndoRepositoryTest, RestoreIntoAnotherModelTouchesNothing)
{
    comTObj* a = addObject(QStringLiteral("OA"), QStringLiteral("A"), QStringLiteral("Alpha"), 10, 10);
    kClassUndo snapshot;
    ASSERT_TRUE(snapshot.cCapture(Window.get(), QStringLiteral("Move objects")));
    a->Left = 400;
    addObject(QStringLiteral("OE"), QStringLiteral("E"), QStringLiteral("Extra"), 600, 10);
    Window->ModelID = QStringLiteral("M9");
    EXPECT_FALSE(snapshot.cRestore(Window.get()));
    EXPECT_FALSE(snapshot.RestoreFailed);
    EXPECT_EQ(a->Left, 400);
    EXPECT_EQ(Window->cObjects().size(), 2u);

    // The stack has moved all the same: the snapshot belongs to another model.
    Window->ModelID = QStringLiteral("M1");
    kClassUndoStack& stack = EditorServices->UndoStack;
    stack.cPush(Window.get(), QStringLiteral("Move objects"));
    stack.cPushLast(Window.get());
    Window->ModelID = QStringLiteral("M9");
    stack.cUndo(Window.get());
    EXPECT_EQ(stack.Position, 0);
}

// A restore that the repository refuses half-way leaves the rows as they were (nothing the
// snapshot never recorded is deleted), gives the window back its controls and values, says so,
// and keeps the history where it was.
TEST_F(UndoRepositoryTest, ARefusedRestoreChangesNeitherRowsNorWindow)
{
    for (const char* table : {"dbObjectOcc", "dbConnector"}) {
        SCOPED_TRACE(table);
        TearDown();
        SetUp();
        comTObj* a = addObject(QStringLiteral("OA"), QStringLiteral("A"), QStringLiteral("Alpha"), 10, 10);
        comTObj* b = addObject(QStringLiteral("OB"), QStringLiteral("B"), QStringLiteral("Beta"), 300, 10);
        kClassUndoStack& stack = EditorServices->UndoStack;
        stack.cPush(Window.get(), QStringLiteral("Create a new object"));
        comTObj* e = addObject(QStringLiteral("OE"), QStringLiteral("E"), QStringLiteral("Extra"), 600, 10);
        comTCxn* x = addConnector(QStringLiteral("XBE"), QStringLiteral("CBE"), b, e);
        ASSERT_TRUE(TfrmModel::FDeleteObjOcc(Window.get(), a));
        b->Left = 320;
        b->cColor = 0x0000FF;
        stack.cPushLast(Window.get());
        ASSERT_TRUE(Window->cDBModelSave());
        Window->CurrentObject = e;
        const QStringList before = rows();
        const std::vector<const void*> order = [&] {
            std::vector<const void*> list;
            for (int i = 0; i < Window->cControlCount(); ++i)
                list.push_back(Window->cObjectAt(i) ? static_cast<const void*>(Window->cObjectAt(i))
                                                    : static_cast<const void*>(Window->cConnectorAt(i)));
            return list;
        }();

        ASSERT_TRUE(exec(QStringLiteral("CREATE TRIGGER refuse_delete BEFORE DELETE ON %1 BEGIN SELECT "
                                        "RAISE(ABORT, 'refused'); END")
                             .arg(QString::fromLatin1(table))));
        stack.cUndo(Window.get());
        EXPECT_EQ(stack.Position, 1);
        EXPECT_EQ(rowDiff(rows(), before), "");
        ASSERT_EQ(Window->cControlCount(), int(order.size()));
        for (int i = 0; i < Window->cControlCount(); ++i) {
            const void* control = Window->cObjectAt(i) ? static_cast<const void*>(Window->cObjectAt(i))
                                                       : static_cast<const void*>(Window->cConnectorAt(i));
            EXPECT_EQ(control, order[size_t(i)]) << i;
        }
        EXPECT_EQ(b->Left, 320);
        EXPECT_EQ(b->cColor, TColor(0x0000FF));
        EXPECT_EQ(x->cOrigin(), b);
        EXPECT_EQ(x->cDestiny(), e);
        EXPECT_EQ(Window->CurrentObject, e);
        EXPECT_FALSE(Window->Changed);
        ASSERT_EQ(Messages.size(), 1);
        EXPECT_TRUE(Messages[0].contains(QStringLiteral("el modelo quedó como estaba")));

        // Once the repository takes the changes, the same undo goes through.
        ASSERT_TRUE(exec(QStringLiteral("DROP TRIGGER refuse_delete")));
        stack.cUndo(Window.get());
        EXPECT_EQ(stack.Position, 0);
        EXPECT_NE(TfrmModel::FFindOccurrence(Window.get(), QStringLiteral("OA")), nullptr);
        EXPECT_EQ(TfrmModel::FFindOccurrence(Window.get(), QStringLiteral("OE")), nullptr);
        EXPECT_EQ(Window->CurrentObject, nullptr);
        EXPECT_TRUE(Window->cConnectors().empty());
    }
}

// What the user sees after an undo: the object is painted at its old place again and nothing
// is left where it was moved to.
TEST_F(UndoRepositoryTest, UndoneMoveIsPaintedAtTheOldPlace)
{
    comTObj* a = addObject(QStringLiteral("OA"), QStringLiteral("A"), QStringLiteral("Alpha"), 40, 40);
    kClassUndoStack& stack = EditorServices->UndoStack;
    stack.cPush(Window.get(), QStringLiteral("Move objects"));
    a->Left = 500;
    a->Top = 400;
    stack.cPushLast(Window.get());
    stack.cUndo(Window.get());

    const QImage picture = Window->grab().toImage();
    picture.save(QDir(objtest::pictureDir()).filePath(QStringLiteral("undo-restored.png")));
    const QPoint old(40 + a->Width / 2, 40 + a->Height / 2);
    const QPoint moved(500 + a->Width / 2, 400 + a->Height / 2);
    EXPECT_EQ(a->Left, 40);
    EXPECT_FALSE(objtest::FIsWhite(picture.pixel(old)));
    EXPECT_TRUE(objtest::FIsWhite(picture.pixel(moved)));

    stack.cRedo(Window.get());
    const QImage redone = Window->grab().toImage();
    EXPECT_TRUE(objtest::FIsWhite(redone.pixel(old)));
    EXPECT_FALSE(objtest::FIsWhite(redone.pixel(moved)));
}
