// A zoom is a view: the ribbon's zooms in and out and back change nothing a save writes. Every
// relationship keeps the hot spot its row holds at every zoom, nothing is marked changed, and back
// at natural size the window shows the opening's picture pixel for pixel; a save after the zooms
// and an unrelated move, and a save at 37.5 %, write the rows the model was opened with, and the
// model opened again shows what the window did. Tried on a crowded flat model (tasks placed
// against each other, so that a zoom's pixels round their ends otherwise), on a model of ends
// whose pixels are not their rows' sizes at the zoom (a title sized by its text, a pool and a
// lane with a header band of 0), on the pool and on the flat model of the input world.
#include "app/ModelInputWorld.h"

#include "diagram/kClassPath.h"

#include <QAction>
#include <QScrollBar>

#include <map>

namespace modelinputtest {
namespace {

// A model of group G1 written as the record functions write it: each occurrence "S" + id of its
// definition "O" + id, and numbered relationships, each with a hot spot of its own between 20
// and 80.
struct ModelRows
{
    ModelRows(InputWorld& pWorld, const QString& pModel, const QString& pName, const QString& pLinks)
        : World(pWorld), Model(pModel), Links(pLinks)
    {
        EXPECT_TRUE(kfgInsertModel(q, Model, QStringLiteral("G1"), QString(), pName, 150, 1, QString(), User, Machine));
        World.Env.exec(QStringLiteral("UPDATE dbModel SET Bench1Value=100, Bench2Value=0, Bench3Value=0 WHERE ModelID='%1'")
                           .arg(Model));
    }
    void occurrence(const QString& pId, const QString& pName, int pType, int pX, int pY, int pWidth, int pHeight)
    {
        ASSERT_TRUE(kfgInsertObject(q, QStringLiteral("O") + pId, QStringLiteral("G1"), pName, pType, QString(), QString(),
                                    User, Machine, 2));
        ASSERT_TRUE(kfgInsertObjOcc(q, QStringLiteral("S") + pId, pType, QStringLiteral("O") + pId, Model, pX, pY, pWidth,
                                    pHeight, 0, -1, -1, -1, User, Machine, 0, 0));
    }
    void task(const QString& pId, int pX, int pY) { occurrence(pId, pId, 190, pX, pY, 48, 32); }
    void join(const QString& pFrom, const QString& pTo, int pFromDock, int pToDock)
    {
        const QString id = Links + QString::number(Count);
        ASSERT_TRUE(kfgInsertConnector(q, id, QStringLiteral("G1"), QString(), World.Env.arrowType(),
                                       QStringLiteral("O") + pFrom, QStringLiteral("O") + pTo, User, Machine));
        ASSERT_TRUE(kfgInsertCxnOcc(q, id + QStringLiteral("-occ"), id, Model, QStringLiteral("S") + pFrom,
                                    QStringLiteral("S") + pTo, 20 + (Count * 37) % 61, pFromDock, pToDock));
        ++Count;
    }

    InputWorld& World;
    AdoQuery* q = &World.services().qryMain;
    const QString Model, Links;
    const QString User = QStringLiteral("ana"), Machine = QStringLiteral("pc");
    int Count = 0;
};

// Model M7 of 200 tasks and 229 relationships: 100 pairs of tasks, three in four of them placed
// against each other (beside or below, from one unit apart to one unit over each other), each pair
// joined on docks of several faces; each first task joined to the next pair's, and the second
// tasks of the first three rows to the first task of the pair below.
void addCrowdedModel(InputWorld& pWorld)
{
    ModelRows m(pWorld, QStringLiteral("M7"), QStringLiteral("Crowded"), QStringLiteral("KZ"));
    const int beside[][2] = {{eDockRightMiddle, eDockLeftMiddle},
                             {eDockRightTop, eDockLeftBottom},
                             {eDockBottomCenter, eDockBottomCenter},
                             {eDockTopCenter, eDockLeftMiddle}};
    const int below[][2] = {{eDockBottomCenter, eDockTopCenter},
                            {eDockRightMiddle, eDockRightMiddle},
                            {eDockLeftMiddle, eDockTopCenter},
                            {eDockBottomRight, eDockTopLeft}};
    for (int k = 0; k < 100; ++k) {
        const int x = 48 + (k % 10) * 128, y = 48 + (k / 10) * 96;
        const QString first = QStringLiteral("ZA%1").arg(k), second = QStringLiteral("ZB%1").arg(k);
        m.task(first, x, y);
        const int gap = -1 + k % 5;
        const int shift = 8 * (k % 3);
        if (k % 4 == 0) {
            m.task(second, x + 72, y + 48);
            m.join(first, second, eDockRightMiddle, eDockLeftMiddle);
        } else if ((k / 4) % 2 == 0) {
            m.task(second, x + 48 + gap, y + shift);
            m.join(first, second, beside[k % 4][0], beside[k % 4][1]);
        } else {
            m.task(second, x + shift, y + 32 + gap);
            m.join(first, second, below[k % 4][0], below[k % 4][1]);
        }
    }
    for (int k = 0; k + 1 < 100; ++k)
        m.join(QStringLiteral("ZA%1").arg(k), QStringLiteral("ZA%1").arg(k + 1), eDockRightMiddle, eDockLeftMiddle);
    for (int k = 0; k < 30; ++k)
        m.join(QStringLiteral("ZB%1").arg(k), QStringLiteral("ZA%1").arg(k + 10), eDockBottomCenter, eDockTopCenter);
    ASSERT_EQ(m.Count, 229);
}

// Model M8 of ends whose rows do not give their pixels at every zoom: a title, sized at every
// draw by its text at the zoom's font, and a pool and a lane whose header band is stored as 0
// (drawn a pixel wide at every zoom). Each is joined to tasks placed against it: along the
// title's lower side their tops a few units about it, beside the bands their sides about the
// band's. A second title, further down, runs its band to the rightmost object.
void addEdgesModel(InputWorld& pWorld)
{
    ModelRows m(pWorld, QStringLiteral("M8"), QStringLiteral("Edges"), QStringLiteral("KE"));
    m.occurrence(QStringLiteral("TITLE"), QStringLiteral("Proceso de atención de pedidos y reclamaciones"), 81, 48, 48, 10, 10);
    const int titleDocks[][2] = {{eDockBottomLeft, eDockTopCenter},
                                 {eDockBottomCenter, eDockTopLeft},
                                 {eDockBottomRight, eDockLeftMiddle},
                                 {eDockBottomLeft, eDockLeftTop}};
    for (int k = 0; k < 16; ++k) {
        const QString task = QStringLiteral("TT%1").arg(k);
        m.task(task, 56 + 52 * k, 98 + k % 10);
        m.join(QStringLiteral("TITLE"), task, titleDocks[k % 4][0], titleDocks[k % 4][1]);
    }
    // Beside the band, above it and below it.
    const int bandDocks[][2] = {{eDockRightMiddle, eDockLeftMiddle},
                                {eDockTopCenter, eDockBottomCenter},
                                {eDockBottomCenter, eDockTopCenter},
                                {eDockRightTop, eDockTopLeft}};
    const struct
    {
        const char* Id;
        int Type, Top, Width, Height;
    } containers[] = {{"POOLZ", 145, 400, 1024, 320}, {"LANEZ", 146, 800, 1008, 224}};
    for (const auto& c : containers) {
        const QString id = QLatin1String(c.Id);
        m.occurrence(id, id, c.Type, 48, c.Top, c.Width, c.Height);
        for (int k = 0; k < 12; ++k) {
            const int kind = k % 4;
            const int y = kind == 1   ? c.Top - 32 + k % 3 - 1
                          : kind == 2 ? c.Top + c.Height + k % 3 - 1
                                      : c.Top + 24 + 20 * (k / 4) + 60 * (kind == 3) + k % 3 - 1;
            const QString task = QStringLiteral("T%1%2").arg(id).arg(k);
            m.task(task, 46 + k % 5 + 60 * (kind == 1 || kind == 2 ? k / 4 : 0), y);
            m.join(id, task, bandDocks[kind][0], bandDocks[kind][1]);
        }
    }
    m.occurrence(QStringLiteral("BAND"), QStringLiteral("Notas"), 81, 48, 1500, 10, 10);
}

// A list as the failure shows it, a line each.
std::string lines(const QStringList& pList)
{
    return pList.join(u'\n').toStdString();
}

struct ZoomViewWorld
{
    explicit ZoomViewWorld(const QString& pModel, const QString& pTaskToMove = QStringLiteral("SZA13"))
        : TaskToMove(pTaskToMove)
    {
        EXPECT_TRUE(w.Problem.isEmpty()) << w.Problem.toStdString();
        addFlatModel(w);
        addCrowdedModel(w);
        addEdgesModel(w);
        ModelID = pModel;
        EXPECT_TRUE(w.open(pModel));
        // A title sizes itself by its text whenever it is drawn: its row holds the size it takes
        // at natural size, as a save there writes it, and the model is opened again from it.
        bool titles = false;
        for (const comTObj* object : model()->cObjects())
            if (object->cObjOccType == 81) {
                w.Env.exec(QStringLiteral("UPDATE dbObjectOcc SET SizeX=%1, SizeY=%2 WHERE ObjectOccID='%3'")
                               .arg(int(object->cMetaWidth))
                               .arg(int(object->cMetaHeight))
                               .arg(object->cObjectOccID));
                titles = true;
            }
        if (titles) {
            EXPECT_TRUE(command("actFileRefresh"));
            follow();
        }
    }

    TfrmModel* model() { return w.main().FModelWindow(); }
    bool command(const char* pName)
    {
        QAction* action = w.main().cAction(QLatin1String(pName));
        if (!action || !action->isEnabled())
            return false;
        action->trigger();
        QApplication::processEvents();
        return true;
    }
    // A click on the ribbon's button, as the user zooms.
    void zoom(bool pIn)
    {
        QToolButton* button = w.ribbon(pIn ? "actViewZoomIn" : "actViewZoomOut");
        ASSERT_TRUE(button && button->isEnabled());
        InputWorld::clickButton(button);
    }
    // Both scroll bars to their start, by the Home key on each.
    void scrollHome()
    {
        for (QScrollBar* bar : {model()->HorzScrollBar, model()->VertScrollBar}) {
            bar->setFocus();
            QTest::keyClick(bar, Qt::Key_Home);
            QApplication::processEvents();
        }
    }
    // After a step the window's own model object may be another (a reopen).
    void follow()
    {
        w.model = model();
        w.canvas = w.model ? w.model->findChild<QWidget*>(QStringLiteral("pnlCanvas")) : nullptr;
    }

    QStringList connectorRows()
    {
        // Every column a save could write of a relationship: its docks, hot spot, label place and
        // the route's points.
        return w.Env.table(QStringLiteral("SELECT ConnectorOccID, BreakX, ObjectOccIDOrigin, ObjectOccIDDestiny, DockOrigin, "
                                          "DockDestiny, BreakY, QuantPoints, Point1X, Point1Y, Point2X, Point2Y, Point3X, "
                                          "Point3Y, Point4X, Point4Y, Point5X, Point5Y, Point6X, Point6Y, FlagOpen "
                                          "FROM dbConnectorOcc WHERE ModelID='%1' ORDER BY ConnectorOccID")
                               .arg(ModelID));
    }
    QStringList objectRows()
    {
        return w.Env.table(QStringLiteral("SELECT ObjectOccID, PositionX, PositionY, SizeX, SizeY, SizeLane FROM dbObjectOcc "
                                          "WHERE ModelID='%1' ORDER BY ObjectOccID")
                               .arg(ModelID));
    }
    // Each relationship whose hot spot differs from its row's, with both.
    QStringList hotSpotsOffTheRows()
    {
        QHash<QString, int> stored;
        for (const QString& row : connectorRows())
            stored.insert(row.section(u'|', 0, 0), row.section(u'|', 1, 1).toInt());
        QStringList off;
        for (const comTCxn* c : model()->cConnectors())
            if (stored.value(c->cConnectorOccID, -1) != c->cHotSpotPercent())
                off << QStringLiteral("%1 shows %2, its row holds %3")
                           .arg(c->cConnectorOccID)
                           .arg(c->cHotSpotPercent())
                           .arg(stored.value(c->cConnectorOccID, -1));
        return off;
    }
    // The relationships the window would write at the next save without a command.
    QStringList marked()
    {
        QStringList names;
        for (const comTCxn* c : model()->cConnectors())
            if (c->cPositionChanged)
                names << c->cConnectorOccID;
        return names;
    }
    // How many relationships a route made from the zoom's pixels alone gives another kind than
    // the window shows: what a zoom would have changed if it were not a view.
    int kindsOfThePixels()
    {
        int otherwise = 0;
        for (const comTCxn* c : model()->cConnectors()) {
            kClassPath pixels;
            pixels.cReset();
            pixels.PathType = c->cPathType;
            pixels.cSetEnds(c->cOrigin(), c->cOriginDock, c->cDestiny(), c->cDestinyDock, c->cHotSpotPercent(), 0);
            otherwise += pixels.PathType != c->cPathType ? 1 : 0;
        }
        return otherwise;
    }
    // The zooms checked on the way: nothing the rows hold changes, nothing is marked.
    void checkView()
    {
        SCOPED_TRACE(model()->Zoom);
        // The routes of relationships out of view, as the window would paint them now.
        model()->cRoutesSettle();
        EXPECT_EQ(lines(hotSpotsOffTheRows()), "");
        EXPECT_EQ(lines(marked()), "");
        EXPECT_FALSE(model()->Changed);
        PixelKinds[model()->Zoom] = kindsOfThePixels();
    }
    // From natural size: in to 125 %, out step by step to 12.5 %, in back to natural size.
    void roundTrip()
    {
        ASSERT_EQ(model()->Zoom, 100.0);
        while (model()->Zoom < 125) {
            const double before = model()->Zoom;
            zoom(true);
            ASSERT_GT(model()->Zoom, before);
            checkView();
        }
        while (model()->Zoom > 12.5) {
            const double before = model()->Zoom;
            zoom(false);
            ASSERT_LT(model()->Zoom, before);
            checkView();
        }
        while (model()->Zoom < 100) {
            const double before = model()->Zoom;
            zoom(true);
            ASSERT_GT(model()->Zoom, before);
            checkView();
        }
        ASSERT_EQ(model()->Zoom, 100.0);
        scrollHome();
    }
    // A click on a task, as the user selects it (at natural size, where a small task is not all
    // dock).
    void selectTask()
    {
        const comTObj* task = w.occurrence(TaskToMove);
        ASSERT_TRUE(task);
        w.click(InputWorld::centre(task));
        ASSERT_TRUE(task->cSelected());
    }
    // The selected task moved one step right and back by the arrow keys, the view scrolled back
    // to its start (the move keeps the task's relationships in view), the model saved, and the
    // selection left by a click on the empty margin.
    void moveAndBackAndSave()
    {
        w.key(Qt::Key_Right);
        w.key(Qt::Key_Left);
        ASSERT_TRUE(model()->Changed);
        w.click(QPoint(6, 6));
        scrollHome();
        ASSERT_TRUE(command("actModelSave"));
        ASSERT_FALSE(model()->Changed);
    }

    InputWorld w;
    QString ModelID;
    QString TaskToMove;
    std::map<double, int> PixelKinds;
};

// Pixels of two pictures that differ.
int pixelsApart(const QImage& pOne, const QImage& pOther)
{
    if (pOne.size() != pOther.size())
        return pOne.width() * pOne.height();
    int apart = 0;
    for (int y = 0; y < pOne.height(); ++y)
        for (int x = 0; x < pOne.width(); ++x)
            apart += pOne.pixel(x, y) != pOther.pixel(x, y) ? 1 : 0;
    return apart;
}

}  // namespace

// The models whose routes the zoom's pixels give another kind: the crowded one and that of the
// ends sized otherwise than their rows say, each with a task to move that has relationships.
const struct
{
    const char* Model;
    const char* Task;
    size_t Connectors;
} kZoomModels[] = {{"M7", "SZA13", 229}, {"M8", "STT5", 40}};

QString pictureOf(const char* pModel, const char* pName)
{
    return QStringLiteral("zoom_view_%1_%2.png").arg(QLatin1String(pModel), QLatin1String(pName));
}

// The ribbon's zooms alone: at every zoom each relationship shows its row's hot spot and nothing
// is marked; back at natural size the picture is the opening's, and so is that of the model
// opened again by F5.
TEST(ModelZoomView, ZoomsAloneChangeNothingTheRowsHold)
{
    for (const auto& c : kZoomModels) {
        SCOPED_TRACE(c.Model);
        ZoomViewWorld z(QLatin1String(c.Model));
        TfrmModel* m = z.model();
        ASSERT_TRUE(m);
        ASSERT_EQ(m->cConnectors().size(), c.Connectors);
        const QStringList connectors = z.connectorRows(), objects = z.objectRows();
        EXPECT_EQ(lines(z.hotSpotsOffTheRows()), "");
        EXPECT_EQ(lines(z.marked()), "");
        const QImage opening = z.w.grab(pictureOf(c.Model, "opening"));

        z.roundTrip();
        // The fixture's point: the pixels of the least zooms alone give routes another kind.
        EXPECT_GT(z.PixelKinds[37.5], 0);
        EXPECT_GT(z.PixelKinds[12.5], 0);
        const QImage back = z.w.grab(pictureOf(c.Model, "back"));
        EXPECT_EQ(pixelsApart(opening, back), 0) << pictureOf(c.Model, "opening").toStdString() << ", "
                                                 << pictureOf(c.Model, "back").toStdString();

        ASSERT_TRUE(z.command("actFileRefresh"));
        z.follow();
        ASSERT_TRUE(z.model());
        EXPECT_EQ(z.model()->Zoom, 100.0);
        EXPECT_EQ(pixelsApart(opening, z.w.grab(pictureOf(c.Model, "reopened"))), 0);
        EXPECT_EQ(lines(z.connectorRows()), lines(connectors));
        EXPECT_EQ(lines(z.objectRows()), lines(objects));
    }
}

// The zooms, then a task moved right and back by the arrow keys and a save: the save writes the
// rows the model was opened with (the move changed no place), and the model opened again shows
// the opening's picture.
TEST(ModelZoomView, ASaveAfterZoomsAndAnUnrelatedMoveWritesTheRowsAsOpened)
{
    for (const auto& c : kZoomModels) {
        SCOPED_TRACE(c.Model);
        ZoomViewWorld z(QLatin1String(c.Model), QLatin1String(c.Task));
        ASSERT_TRUE(z.model());
        const QStringList connectors = z.connectorRows(), objects = z.objectRows();
        const QImage opening = z.w.grab(pictureOf(c.Model, "save_opening"));
        z.roundTrip();
        z.selectTask();
        z.moveAndBackAndSave();
        EXPECT_EQ(lines(z.connectorRows()), lines(connectors));
        EXPECT_EQ(lines(z.objectRows()), lines(objects));
        EXPECT_EQ(pixelsApart(opening, z.w.grab(pictureOf(c.Model, "saved"))), 0);
        ASSERT_TRUE(z.command("actFileRefresh"));
        z.follow();
        ASSERT_TRUE(z.model());
        EXPECT_EQ(lines(z.hotSpotsOffTheRows()), "");
        EXPECT_EQ(pixelsApart(opening, z.w.grab(pictureOf(c.Model, "saved_reopened"))), 0);
    }
}

// A save at 37.5 %: it writes no hot spot of the zoom's pixels, and no size a title's text takes
// at the zoom's font. The model opened again at that zoom shows the window's picture, and back
// at natural size the opening's.
TEST(ModelZoomView, ASaveAtThreeEighthsWritesTheRowsAsOpened)
{
    for (const auto& c : kZoomModels) {
        SCOPED_TRACE(c.Model);
        ZoomViewWorld z(QLatin1String(c.Model), QLatin1String(c.Task));
        ASSERT_TRUE(z.model());
        const QStringList connectors = z.connectorRows(), objects = z.objectRows();
        const QImage opening = z.w.grab(pictureOf(c.Model, "37_opening"));
        z.selectTask();
        while (z.model()->Zoom > 37.5)
            z.zoom(false);
        ASSERT_EQ(z.model()->Zoom, 37.5);
        ASSERT_GT(z.kindsOfThePixels(), 0) << "the fixture's pixels round otherwise at 37.5 %";
        z.moveAndBackAndSave();
        EXPECT_EQ(lines(z.connectorRows()), lines(connectors));
        EXPECT_EQ(lines(z.objectRows()), lines(objects));
        const QImage shown = z.w.grab(pictureOf(c.Model, "37_saved"));

        ASSERT_TRUE(z.command("actFileRefresh"));
        z.follow();
        ASSERT_TRUE(z.model());
        ASSERT_EQ(z.model()->Zoom, 37.5);
        EXPECT_EQ(lines(z.hotSpotsOffTheRows()), "");
        EXPECT_EQ(pixelsApart(shown, z.w.grab(pictureOf(c.Model, "37_reopened"))), 0);
        while (z.model()->Zoom < 100)
            z.zoom(true);
        z.scrollHome();
        EXPECT_EQ(lines(z.hotSpotsOffTheRows()), "");
        EXPECT_EQ(pixelsApart(opening, z.w.grab(pictureOf(c.Model, "37_back"))), 0);
        EXPECT_EQ(lines(z.connectorRows()), lines(connectors));
    }
}

// The round trip on the pool model and on the flat model of the input world: every zoom leaves
// the rows' hot spots and marks nothing, and back at natural size the picture is the opening's.
TEST(ModelZoomView, TheRoundTripShowsTheOpeningsPictureOnThePoolAndTheFlatModel)
{
    for (const char* id : {"M1", "M3"}) {
        SCOPED_TRACE(id);
        ZoomViewWorld z(QString::fromLatin1(id));
        ASSERT_TRUE(z.model());
        const QImage opening = z.w.grab(QStringLiteral("zoom_view_%1_opening.png").arg(QLatin1String(id)));
        z.roundTrip();
        EXPECT_EQ(pixelsApart(opening, z.w.grab(QStringLiteral("zoom_view_%1_back.png").arg(QLatin1String(id)))), 0);
    }
}

}  // namespace modelinputtest
