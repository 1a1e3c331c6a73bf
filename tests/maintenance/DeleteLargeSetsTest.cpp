// The deletion of sets larger than one batch statement, on SQLite and on MariaDB: a group whose
// definitions partly go and partly move to the objects repository because a model that stays
// shows them, and the whole project; ids and names hold a quote and a backslash, which must
// reach the database as bound values and come back byte for byte.
#include "DeleteWorld.h"

#include "platform/AdoTransaction.h"
#include "repository/kfgRecords.h"

#include <QLabel>
#include <QProgressBar>

#include <stdexcept>

namespace deletetest {
namespace {

// More than one batch of each kind the run sends as a set.
constexpr int kGone = 620;
constexpr int kMoved = 530;
constexpr int kLinks = 600;

QString goneId(int pIndex)
{
    return QStringLiteral("O'B\\%1").arg(pIndex, 4, 10, QLatin1Char('0'));
}
QString movedId(int pIndex)
{
    return QStringLiteral("K'B\\%1").arg(pIndex, 4, 10, QLatin1Char('0'));
}
QString movedName(int pIndex)
{
    return QStringLiteral("O'Brien \\ x %1").arg(pIndex, 4, 10, QLatin1Char('0'));
}

// Project "DL": group "DL-G1" with model "DL-M1", group "DL-G2" with model "DL-M2" and the
// objects repository "DL-GR". Of G1's definitions, kGone are drawn on M1 only, kMoved on M1 and
// on M2; kLinks relationships join consecutive gone definitions on M1.
void buildLargeProject(DeleteWorld& pWorld)
{
    AdoConnection& connection = *pWorld.services().pConnection;
    AdoTransaction transaction(connection);
    AdoQuery* q = &pWorld.services().qryMain;
    const QString u = QStringLiteral("tester"), m = QStringLiteral("box");
    const auto need = [](bool pDone, const QString& pWhat) {
        if (!pDone)
            throw std::runtime_error("fixture: " + pWhat.toStdString());
    };
    need(kfgInsertDatabase(q, QStringLiteral("DL"), QStringLiteral("Lima"), QString(), u, m), QStringLiteral("DL"));
    for (const auto& [id, name] : {std::pair{"DL-G1", "Procesos"}, {"DL-G2", "Soporte"}, {"DL-GR", "VIMO_Objects_Repository"}})
        need(kfgInsertGroup(q, QLatin1String(id), QLatin1String(name), QStringLiteral("DL"), QString(), u, m),
             QLatin1String(id));
    need(kfgInsertModel(q, QStringLiteral("DL-M1"), QStringLiteral("DL-G1"), QString(), QStringLiteral("Uno"), 150, 1,
                        QString(), u, m),
         QStringLiteral("DL-M1"));
    need(kfgInsertModel(q, QStringLiteral("DL-M2"), QStringLiteral("DL-G2"), QString(), QStringLiteral("Dos"), 150, 1,
                        QString(), u, m),
         QStringLiteral("DL-M2"));
    for (int i = 0; i < kGone; ++i) {
        need(kfgInsertObject(q, goneId(i), QStringLiteral("DL-G1"), QStringLiteral("O'Brien \\ gone"), 190, QString(),
                             QString(), u, m, 0),
             goneId(i));
        need(kfgInsertObjOcc(q, QStringLiteral("S") + goneId(i), 1, goneId(i), QStringLiteral("DL-M1"), 10, 10, 100, 60, 0,
                             0, 0, 0, u, m, 0, 0),
             goneId(i));
    }
    for (int i = 0; i < kMoved; ++i) {
        need(kfgInsertObject(q, movedId(i), QStringLiteral("DL-G1"), movedName(i), 190, QString(), QString(), u, m, 0),
             movedId(i));
        for (const char* model : {"DL-M1", "DL-M2"})
            need(kfgInsertObjOcc(q, QStringLiteral("S%1").arg(QLatin1String(model)) + movedId(i), 1, movedId(i),
                                 QLatin1String(model), 10, 10, 100, 60, 0, 0, 0, 0, u, m, 0, 0),
                 movedId(i));
    }
    for (int i = 0; i < kLinks; ++i) {
        const QString link = QStringLiteral("C'\\%1").arg(i, 4, 10, QLatin1Char('0'));
        need(kfgInsertConnector(q, link, QStringLiteral("DL-G1"), QStringLiteral("flujo"), 1, goneId(i), goneId(i + 1), u, m),
             link);
        need(kfgInsertCxnOcc(q, QStringLiteral("X") + link, link, QStringLiteral("DL-M1"), QStringLiteral("S") + goneId(i),
                             QStringLiteral("S") + goneId(i + 1), 0, 0, 0),
             link);
    }
    transaction.cCommit();
}

// The steps of a pass of pRows rows: 40 ids a statement on SQLite; on a server one statement
// takes the table's marked rows, and its bar all of them in one step.
QList<int> batchesOf(Backend pBackend, int pRows)
{
    const int size = pBackend == Backend::SQLite ? 40 : pRows;
    QList<int> batches;
    for (int left = pRows; left > 0; left -= size)
        batches << qMin(size, left);
    return batches;
}

class DeleteLargeSets : public ::testing::TestWithParam<Backend>
{
};

TEST_P(DeleteLargeSets, AGroupLargerThanABatchDeletesWhatNoOtherModelShowsAndMovesTheRest)
{
    DeleteWorld world(GetParam());
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    buildLargeProject(world);
    TfrmDelete& dialog = world.dialog();
    BarSteps definitions(dialog.barObjDef);
    BarSteps relationships(dialog.barCxnOcc);

    ASSERT_TRUE(world.runGroup(QStringLiteral("DL-G1")));
    EXPECT_FALSE(dialog.FRolledBack);
    // Group, model, definitions that go, every occurrence on M1, relationships, their occurrences.
    // As shown, with the thousands separated.
    EXPECT_EQ(world.counters(), QStringLiteral("1 1 620 1,150 600 600"));
    EXPECT_EQ(definitions.steps, batchesOf(GetParam(), kGone));
    EXPECT_EQ(relationships.steps, batchesOf(GetParam(), kLinks));

    // The definitions M2 shows moved to the objects repository with their names as written.
    QStringList expected;
    for (int i = 0; i < kMoved; ++i)
        expected << movedId(i) + QLatin1Char('|') + movedName(i) + QStringLiteral("|DL-GR");
    const QString row = world.backend() == Backend::SQLite ? QStringLiteral("ObjectID || '|' || Name || '|' || GroupID")
                                                           : QStringLiteral("CONCAT(ObjectID, '|', Name, '|', GroupID)");
    EXPECT_EQ(world.column(QStringLiteral("SELECT %1 FROM dbObject ORDER BY ObjectID").arg(row)), expected);
    EXPECT_EQ(world.value(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ModelID='DL-M2'")),
              QString::number(kMoved));
    EXPECT_EQ(world.value(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc")), QString::number(kMoved));
    EXPECT_EQ(world.value(QStringLiteral("SELECT COUNT(*) FROM dbConnector")), QStringLiteral("0"));
    EXPECT_EQ(world.value(QStringLiteral("SELECT COUNT(*) FROM dbConnectorOcc")), QStringLiteral("0"));
    EXPECT_EQ(world.column(QStringLiteral("SELECT ModelID FROM dbModel ORDER BY ModelID")), QStringList{QStringLiteral("DL-M2")});
    EXPECT_EQ(world.column(QStringLiteral("SELECT GroupID FROM dbGroup ORDER BY GroupID")),
              (QStringList{QStringLiteral("DL-G2"), QStringLiteral("DL-GR")}));
    EXPECT_EQ(world.integrityProblems(), QStringList());
}

TEST_P(DeleteLargeSets, AProjectLargerThanABatchGoesWhole)
{
    DeleteWorld world(GetParam());
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    buildLargeProject(world);
    TfrmDelete& dialog = world.dialog();
    BarSteps occurrences(dialog.barObjOcc);

    ASSERT_TRUE(world.runProject(QStringLiteral("DL")));
    EXPECT_FALSE(dialog.FRolledBack);
    // The counter leaves one group out.
    EXPECT_EQ(world.counters(), QStringLiteral("2 2 1,150 1,680 600 600"));
    EXPECT_EQ(occurrences.steps, batchesOf(GetParam(), kGone + 2 * kMoved));
    EXPECT_EQ(world.census(), QStringLiteral("dbDatabase: | dbGroup: | dbModel: | dbObject: | dbObjectOcc: | dbConnector:"
                                             " | dbConnectorOcc: | dbUserDatabase: | dbProject:"));
    EXPECT_EQ(world.integrityProblems(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Backends, DeleteLargeSets, ::testing::Values(Backend::SQLite, Backend::MariaDB),
                         backendParamName);

}  // namespace
}  // namespace deletetest
