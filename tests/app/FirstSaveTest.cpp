// The first save after a model is opened writes what changed: the rows the user changed and those
// the window shows otherwise than they hold it (z-orders it numbers anew, a place before the work
// area's margin), never the rest; a row that leaves a colour to its type keeps it so. The model
// opened again shows what the window showed. On SQLite and on the MariaDB test server.
#include "ModelOpenWorld.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <map>
#include <set>
#include <string>
#include <tuple>

namespace modelopentest {
namespace {

// How the rows hold the model: as a save of the program leaves them (z-orders in the window's bands,
// colours left to the type by some), or with z-orders of another program (not in the bands), or
// with a task placed before the work area's margin.
enum class fsRows { AsSaved, OtherZOrders, BeforeTheMargin };

struct fsCase
{
    const char* Name;
    fsRows Rows;
    // The occurrence rows the save must write beside the moved task's.
    std::vector<const char*> Written;
};

// Project D1, group G1, model M1: a pool with a lane, three tasks in the lane chained by two
// relationships; the colours of the pool, the lane and the first task left to their types.
void fsContent(World& pWorld, fsRows pRows)
{
    Client& c = pWorld.first();
    AdoQuery* q = &c.services().qryMain;
    const QString u = QStringLiteral("ana"), pc = QStringLiteral("pc");
    ASSERT_TRUE(kfgInsertDatabase(q, QStringLiteral("D1"), QStringLiteral("Project"), QString(), u, pc));
    ASSERT_TRUE(kfgInsertGroup(q, QStringLiteral("G1"), QStringLiteral("Sales"), QStringLiteral("D1"), QString(), u, pc));
    ASSERT_TRUE(kfgInsertModel(q, QStringLiteral("M1"), QStringLiteral("G1"), QString(), QStringLiteral("Order"), 150, 1,
                               QString(), u, pc));
    const bool inBands = pRows != fsRows::OtherZOrders;
    struct Obj
    {
        const char* occ;
        int type, x, y, w, h, lane, colour, z, otherZ;
    };
    const Obj objects[] = {
        {"SPOOL", 145, 48, 48, 1120, 448, 32, -1, 101, 9000},
        {"SLANE", 146, 80, 48, 1088, 448, 32, -1, 401, 5},
        {"STASK1", 190, pRows == fsRows::BeforeTheMargin ? 20 : 160, 144, 160, 80, 0, -1, 3001, 3},
        {"STASK2", 190, 400, 144, 160, 80, 0, 0x00C0A080, 3002, 2},
        {"STASK3", 190, 640, 144, 160, 80, 0, 0x0080A0C0, 3003, 1},
    };
    for (const Obj& o : objects) {
        const QString id = QStringLiteral("O") + QLatin1String(o.occ + 1);
        ASSERT_TRUE(kfgInsertObject(q, id, QStringLiteral("G1"), QLatin1String(o.occ), o.type, QString(), QString(), u, pc, 2));
        ASSERT_TRUE(kfgInsertObjOcc(q, QLatin1String(o.occ), o.type, id, QStringLiteral("M1"), o.x, o.y, o.w, o.h, o.lane,
                                    o.colour, -1, -1, u, pc, inBands ? o.z : o.otherZ, 0));
    }
    for (const auto& [cxn, from, to] : {std::tuple{"C1", "TASK1", "TASK2"}, std::tuple{"C2", "TASK2", "TASK3"}}) {
        ASSERT_TRUE(kfgInsertConnector(q, QLatin1String(cxn), QStringLiteral("G1"), QString(), pWorld.arrowType(),
                                       QStringLiteral("O") + QLatin1String(from), QStringLiteral("O") + QLatin1String(to), u,
                                       pc));
        ASSERT_TRUE(kfgInsertCxnOcc(q, QLatin1String(cxn) + QStringLiteral("-occ"), QLatin1String(cxn), QStringLiteral("M1"),
                                    QStringLiteral("S") + QLatin1String(from), QStringLiteral("S") + QLatin1String(to), 50,
                                    eDockRightMiddle, eDockLeftMiddle));
    }
}

// Every column of every occurrence row of the model, by id (a written one names this machine).
std::map<std::string, std::string> fsRowsOf(World& pWorld)
{
    std::map<std::string, std::string> rows;
    QSqlQuery query(pWorld.first().services().pConnection->database());
    EXPECT_TRUE(query.exec(QStringLiteral("SELECT * FROM dbObjectOcc WHERE ModelID = 'M1'")));
    while (query.next()) {
        QStringList columns;
        for (int i = 0; i < query.record().count(); ++i)
            columns << (query.value(i).isNull() ? QStringLiteral("<null>") : query.value(i).toString());
        rows[columns.front().toStdString()] = columns.join(u'|').toStdString();
    }
    return rows;
}

// What the window shows of each object, in its stacking order: place in model units, size, colours.
std::string fsShown(TfrmModel* pModel)
{
    std::string shown;
    const int scrollX = pModel->HorzScrollBar->value(), scrollY = pModel->VertScrollBar->value();
    for (comTObj* o : pModel->cObjects()) {
        const QPoint at = o->cGetLogicalPosition(scrollX, scrollY, pModel->Zoom);
        shown += QStringLiteral("%1 %2,%3 %4x%5 %6 %7 %8\n")
                     .arg(o->cObjectOccID)
                     .arg(at.x())
                     .arg(at.y())
                     .arg(o->cMetaWidth)
                     .arg(o->cMetaHeight)
                     .arg(int(o->cColor))
                     .arg(int(o->cHeadColor))
                     .arg(int(o->cBorderColor()))
                     .toStdString();
    }
    return shown;
}

class FirstSave : public ::testing::TestWithParam<Backend>
{
};

}  // namespace

// The user opens M1, moves the third task a step and saves. Before, that first save wrote every
// row of the model (on the 2,001-object model 729 KB for one move), the colours a row left to its
// type written into it as they were shown.
TEST_P(FirstSave, WritesTheRowsTheUserChangedAndThoseShownOtherwise)
{
    const fsCase cases[] = {
        {"rows as a save leaves them", fsRows::AsSaved, {}},
        {"z-orders of another program", fsRows::OtherZOrders, {"SPOOL", "SLANE", "STASK1", "STASK2"}},
        {"a task before the margin", fsRows::BeforeTheMargin, {"STASK1"}},
    };
    for (const fsCase& c : cases) {
        SCOPED_TRACE(c.Name);
        World world(GetParam());
        world.Content = [&c](World& pWorld) { fsContent(pWorld, c.Rows); };
        const QString problem = world.create(QStringLiteral("ana"), QStringLiteral("pc-ana"));
        ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
        Client& ana = world.first();
        ASSERT_TRUE(ana.openByClicks(QStringLiteral("M1")));
        ASSERT_TRUE(ana.model() && ana.model()->LockHeld);
        const std::map<std::string, std::string> before = fsRowsOf(world);
        ASSERT_TRUE(ana.nudge(QStringLiteral("STASK3")));
        const std::string shown = fsShown(ana.model());
        ASSERT_TRUE(ana.command("actModelSave"));
        ASSERT_FALSE(ana.model()->Changed) << world.Messages.join(u'|').toStdString();

        std::set<std::string> expected = {"STASK3"};
        for (const char* id : c.Written)
            expected.insert(id);
        std::set<std::string> written;
        const std::map<std::string, std::string> after = fsRowsOf(world);
        for (const auto& [id, row] : after)
            if (before.at(id) != row)
                written.insert(id);
        EXPECT_EQ(written, expected);
        // A colour left to the type stays so in a row the save did not write.
        if (c.Rows == fsRows::AsSaved) {
            EXPECT_EQ(world.value(QStringLiteral("SELECT Color FROM dbObjectOcc WHERE ObjectOccID = 'STASK1'")).toInt(), -1);
        }

        // The project's row closes the model (its view written), and it opens again as it was shown.
        ASSERT_TRUE(ana.click(QStringLiteral("D1")));
        ASSERT_EQ(ana.model(), nullptr);
        ASSERT_TRUE(ana.click(QStringLiteral("M1")));
        ASSERT_NE(ana.model(), nullptr);
        EXPECT_EQ(fsShown(ana.model()), shown);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, FirstSave, ::testing::Values(Backend::SQLite, Backend::MariaDB),
                         [](const auto& pInfo) { return std::string(backendName(pInfo.param)); });

}  // namespace modelopentest
