// The stacking order of the model window's controls after the model is opened by clicks in the
// explorer, and after undo and redo from the keyboard, against the step-by-step restacking the
// window has always done: ties, gaps and values at and beyond ±99999, connectors among objects.
#include "ModelInputWorld.h"

#include "support/StackingReference.h"

#include <QHash>

namespace modelinputtest {
namespace {

using vimotest::StackEntry;

std::vector<StackEntry> windowOrder(const TfrmModel* pModel)
{
    std::vector<StackEntry> order;
    for (int i = 0; i < pModel->cControlCount(); ++i) {
        if (const comTObj* object = pModel->cObjectAt(i))
            order.push_back({object->cObjectOccID, false, object->cZOrder});
        else
            order.push_back({pModel->cConnectorAt(i)->cConnectorOccID, true, 0});
    }
    return order;
}

// The entries with the z-orders the window's objects hold now.
std::vector<StackEntry> withZOrdersOf(std::vector<StackEntry> pOrder, const TfrmModel* pModel)
{
    QHash<QString, int> zorders;
    for (const comTObj* object : pModel->cObjects())
        zorders.insert(object->cObjectOccID, object->cZOrder);
    for (StackEntry& entry : pOrder)
        if (!entry.Connector)
            entry.ZOrder = zorders.value(entry.Id);
    return pOrder;
}

QStringList column(modelopentest::World& pEnv, const QString& pSql)
{
    QStringList values;
    for (const QString& row : pEnv.table(pSql))
        values << row;
    return values;
}

struct Row
{
    QString occ;
    int type;
    int x, y, w, h, lane, zorder;
};

void writeModel(InputWorld& pWorld, const QString& pModel, const std::vector<Row>& pRows,
                const std::vector<std::pair<int, int>>& pLinks)
{
    AdoQuery* q = &pWorld.services().qryMain;
    const QString u = QStringLiteral("ana"), pc = QStringLiteral("pc");
    ASSERT_TRUE(kfgInsertModel(q, pModel, QStringLiteral("G1"), QString(), QStringLiteral("Stacking"), 150, 1,
                               QString(), u, pc));
    pWorld.Env.exec(
        QStringLiteral("UPDATE dbModel SET Bench1Value=100, Bench2Value=0, Bench3Value=0 WHERE ModelID='%1'").arg(pModel));
    for (const Row& r : pRows) {
        const QString object = QStringLiteral("OBJ-") + r.occ;
        ASSERT_TRUE(kfgInsertObject(q, object, QStringLiteral("G1"), r.occ, r.type, QString(), QString(), u, pc, 2));
        ASSERT_TRUE(kfgInsertObjOcc(q, r.occ, r.type, object, pModel, r.x, r.y, r.w, r.h, r.lane, -1, -1, -1, u, pc,
                                    r.zorder, 0));
    }
    for (size_t i = 0; i < pLinks.size(); ++i) {
        const Row& from = pRows[size_t(pLinks[i].first)];
        const Row& to = pRows[size_t(pLinks[i].second)];
        const QString id = pModel + QStringLiteral("-K%1").arg(i);
        ASSERT_TRUE(kfgInsertConnector(q, id, QStringLiteral("G1"), QString(), pWorld.Env.arrowType(),
                                       QStringLiteral("OBJ-") + from.occ, QStringLiteral("OBJ-") + to.occ, u, pc));
        ASSERT_TRUE(kfgInsertCxnOcc(q, id + QStringLiteral("-occ"), id, pModel, from.occ, to.occ, 50, eDockRightMiddle,
                                    eDockLeftMiddle));
    }
}

// The load numbers each band of layers from its own start: 301 pools take the pools' band and
// the first number of the lanes', which a lane read before them already holds. Stored z-orders
// that tie, leave gaps and lie at and beyond ±99999 give the order in which the rows come.
TEST(StackingOrder, OpenStacksTheControlsAsTheStepByStepPassDid)
{
    InputWorld w;
    ASSERT_TRUE(w.Problem.isEmpty()) << w.Problem.toStdString();
    std::vector<Row> rows;
    rows.push_back({QStringLiteral("LANE"), 146, 40, 4000, 2000, 200, 32, 5});
    for (int i = 0; i < 301; ++i)
        rows.push_back({QStringLiteral("POOL%1").arg(i), 145, 40 + (i % 20) * 400, 40 + (i / 20) * 240, 320, 160, 32,
                        10 + 3 * i});
    const int tasks = int(rows.size());
    const int stored[] = {-100000, -99999, 7, 7, 40, 99999, 100000, 7, 2000, -3};
    for (int i = 0; i < 10; ++i)
        rows.push_back({QStringLiteral("TASK%1").arg(i), i == 7 ? 160 : 190, 200 + (i % 3) * 300, 4400 + i * 120, 160,
                        80, 0, stored[i]});
    writeModel(w, QStringLiteral("M5"), rows,
               {{tasks + 2, tasks + 3}, {tasks + 0, tasks + 9}, {tasks + 7, tasks + 2}, {tasks + 5, tasks + 1},
                {tasks + 3, tasks + 4}});
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(w.open(QStringLiteral("M5")));

    // The controls as the load makes them: the rows in the reading order, then the relationships.
    std::vector<StackEntry> loaded;
    for (const QString& occ : column(w.Env, QStringLiteral("SELECT ObjectOccID FROM dbObjectOcc WHERE ModelID='M5' "
                                                           "ORDER BY ZOrder ASC, PositionX ASC, PositionY ASC")))
        loaded.push_back({occ, false, 0});
    for (const QString& occ :
         column(w.Env, QStringLiteral("SELECT OCC.ConnectorOccID FROM dbConnector CXN,dbConnectorOcc OCC WHERE "
                                      "OCC.ModelID='M5' AND OCC.ConnectorID=CXN.ConnectorID")))
        loaded.push_back({occ, true, 0});
    loaded = withZOrdersOf(loaded, w.model);
    ASSERT_EQ(loaded.size(), 312u + 5u);

    const std::vector<StackEntry> expected = vimotest::referenceStack(loaded);
    EXPECT_EQ(vimotest::stackLines(windowOrder(w.model)), vimotest::stackLines(expected));
    // The tie the bands make: the lane came first, so it stays under the last pool.
    const TfrmModel* model = w.model;
    EXPECT_EQ(w.occurrence(QStringLiteral("LANE"))->cZOrder, 401);
    EXPECT_EQ(w.occurrence(QStringLiteral("POOL300"))->cZOrder, 401);
    EXPECT_EQ(model->cIndexOf(w.occurrence(QStringLiteral("LANE"))) + 1,
              model->cIndexOf(w.occurrence(QStringLiteral("POOL300"))));
}

// A model whose objects the editing left with z-orders that tie, leave gaps and lie at and
// beyond ±99999, and relationships between objects in the control order.
class StackingUndo : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(w.Problem.isEmpty()) << w.Problem.toStdString();
        std::vector<Row> rows;
        for (int i = 0; i < 9; ++i)
            rows.push_back({QStringLiteral("T%1").arg(i), 190, 120 + (i % 3) * 260, 120 + (i / 3) * 180, 160, 80, 0, i});
        writeModel(w, QStringLiteral("M6"), rows, {{0, 1}, {1, 2}, {3, 1}, {4, 5}, {6, 7}, {1, 8}});
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(w.open(QStringLiteral("M6")));
        const int zorders[] = {5, -99999, 5, 99999, 100000, -100000, 2, 7000, 5};
        for (int i = 0; i < 9; ++i)
            object(i)->cZOrder = zorders[i];
        TfrmModel* model = w.model;
        const std::vector<comTCxn*> connectors = model->cConnectors();
        model->cSetControlIndex(connectors[0], 0);
        model->cSetControlIndex(connectors[3], 4);
        model->cSetControlIndex(object(3), model->cControlCount() - 1);
        model->cSetControlIndex(object(5), 2);
        model->cSetControlIndex(object(8), 1);
    }

    comTObj* object(int pIndex) { return w.occurrence(QStringLiteral("T%1").arg(pIndex)); }

    void select(int pIndex)
    {
        w.click(InputWorld::centre(object(pIndex)));
        ASSERT_TRUE(object(pIndex)->cSelected());
    }

    InputWorld w;
};

TEST_F(StackingUndo, UndoOfAMoveRestacksAsTheStepByStepPassDid)
{
    select(2);
    w.key(Qt::Key_Right);
    const std::vector<StackEntry> before = windowOrder(w.model);
    w.key(Qt::Key_Z, Qt::ControlModifier);
    const std::vector<StackEntry> expected = vimotest::referenceStack(withZOrdersOf(before, w.model));
    EXPECT_EQ(vimotest::stackLines(windowOrder(w.model)), vimotest::stackLines(expected));
    EXPECT_EQ(object(4)->cZOrder, 100000);
    EXPECT_EQ(w.model->cIndexOf(object(5)), 0) << "beyond the bounds, so never moved";
}

TEST_F(StackingUndo, UndoAndRedoOfADeleteRestackAsTheStepByStepPassDid)
{
    // T1 goes with its four relationships; the undo makes them again on top of the rest.
    std::vector<QString> itsLinks;
    for (const comTCxn* connector : w.model->cConnectors())
        if (connector->cOrigin() == object(1) || connector->cDestiny() == object(1))
            itsLinks.push_back(connector->cConnectorOccID);
    ASSERT_EQ(itsLinks.size(), 4u);
    select(1);
    w.key(Qt::Key_Delete);
    ASSERT_EQ(object(1), nullptr);
    std::vector<StackEntry> before = windowOrder(w.model);
    before.push_back({QStringLiteral("T1"), false, 0});
    for (const QString& link : itsLinks)
        before.push_back({link, true, 0});

    w.key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_NE(object(1), nullptr);
    EXPECT_EQ(object(1)->cZOrder, -99999);
    std::vector<StackEntry> expected = vimotest::referenceStack(withZOrdersOf(before, w.model));
    EXPECT_EQ(vimotest::stackLines(windowOrder(w.model)), vimotest::stackLines(expected));

    // Redo (Ctrl+X) takes them away again; what stays is restacked.
    before.clear();
    for (const StackEntry& entry : windowOrder(w.model))
        if (entry.Id != QLatin1String("T1") && std::find(itsLinks.begin(), itsLinks.end(), entry.Id) == itsLinks.end())
            before.push_back(entry);
    w.key(Qt::Key_X, Qt::ControlModifier);
    ASSERT_EQ(object(1), nullptr);
    expected = vimotest::referenceStack(withZOrdersOf(before, w.model));
    EXPECT_EQ(vimotest::stackLines(windowOrder(w.model)), vimotest::stackLines(expected));
}

}  // namespace
}  // namespace modelinputtest
