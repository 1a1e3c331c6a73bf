// The administrator's repair of the default size and colour of every occurrence while two users
// open, move and save their own models, each in a program process of his own on one MariaDB
// repository (TeamAtOnce.h): the users begin 0.2 s, 1 s and 2.5 s after the repair (three runs),
// and go on opening and saving until it has ended. No save is refused, every save wrote what its
// window showed, every window opened shows what the save before left, and the repair wrote every
// row. A trigger makes each of the thousands of other occurrences cost the server a quarter of a
// millisecond, as a large repository's do. Before, the repair held its rows for the whole list in
// one transaction, taken type by type, and the server undid a save that had taken its rows in the
// window's order as a deadlock's victim.
#include "TeamAtOnce.h"
#include "support/ModalSupport.h"

#include "repairs/kClassRepositoryRepair.h"

#include <QCoreApplication>
#include <QMenu>
#include <QTimer>

namespace teamrepair {
namespace {

using namespace teamtest;

const QString kFillModel = QStringLiteral("MFILL");
// The other occurrences of the repository, every second one a gateway, all off their type's size;
// their ids fall between those of the two users' occurrences, as the ids of a team's models do.
constexpr int kFillOccurrences = 16000;
constexpr int kTaskType = 190, kGatewayType = 151;

const QStringList& repairChildArguments()
{
    static const QStringList arguments = {QStringLiteral("--gtest_also_run_disabled_tests"),
                                          QStringLiteral("--gtest_filter=TeamRepairBesideSaves.DISABLED_Child")};
    return arguments;
}

// A model of the user's own: pObjects tasks and gateways on a grid, joined along each row, the
// first half of them (in the window's order) of one type and the rest of the other, so that a
// save takes the rows of both types in the order the window has them.
bool writeUserModel(AdoQuery* pQuery, int pFlow, const QString& pGroupID, const QString& pModelID, int pObjects,
                    bool pGatewaysFirst)
{
    const QString user = QStringLiteral("preparacion"), machine = QStringLiteral("pc");
    if (!kfgInsertModel(pQuery, pModelID, pGroupID, QString(), QStringLiteral("Propio"), 150, 1, QString(), user, machine)
        || kfgQueryExec(pQuery,
                        QStringLiteral("UPDATE dbModel SET Bench1Value=100, Bench2Value=0, Bench3Value=0 WHERE ModelID=:ModelID"),
                        {{QStringLiteral("ModelID"), pModelID}})
               != 1)
        return false;
    constexpr int columns = 5;
    for (int i = 0; i < pObjects; ++i) {
        const bool gateway = (i < pObjects / 2) == pGatewaysFirst;
        const int type = gateway ? kGatewayType : kTaskType;
        const QString occ = QStringLiteral("S%1-%2").arg(pModelID).arg(i);
        const QString id = QStringLiteral("O%1-%2").arg(pModelID).arg(i);
        const int x = 64 + (i % columns) * 256 + (gateway ? 48 : 0), y = 64 + (i / columns) * 176 + (gateway ? 8 : 0);
        if (!kfgInsertObject(pQuery, id, pGroupID, QStringLiteral("Paso %1").arg(i), type, QString(), QString(), user, machine, 2)
            || !kfgInsertObjOcc(pQuery, occ, type, id, pModelID, x, y, gateway ? 64 : 160, gateway ? 64 : 80, 0, -1, -1, -1, user,
                                machine, i, 0))
            return false;
        if (i % columns == 0)
            continue;
        const QString cxn = QStringLiteral("C%1-%2").arg(pModelID).arg(i);
        if (!kfgInsertConnector(pQuery, cxn, pGroupID, QString(), pFlow, QStringLiteral("O%1-%2").arg(pModelID).arg(i - 1), id, user,
                                machine)
            || !kfgInsertCxnOcc(pQuery, cxn + QStringLiteral("-occ"), cxn, pModelID, QStringLiteral("S%1-%2").arg(pModelID).arg(i - 1),
                                occ, 50, eDockRightMiddle, eDockLeftMiddle))
            return false;
    }
    return true;
}

// The repository: the team's profile and two users, each with a project of his own holding his
// model (the first's tasks come first in his window, the second's gateways), the users' occurrences
// at their type's size and colour (the repair changes nothing they show), and a project of other
// models' occurrences off their type's values. pPasswords: the users', then the administrator's.
QString writeRepairWorld(vimotest::TeamRepository& pRepository, int pUsers, QStringList& pPasswords)
{
    pPasswords.clear();
    const QString administrator = newPassword();
    int flow = 0;
    if (QString problem = createTeamRepository(pRepository, administrator, flow); !problem.isEmpty())
        return problem;
    AdoQuery query(&pRepository.connection());
    const QString user = QStringLiteral("preparacion"), machine = QStringLiteral("pc");
    {
        AdoTransaction transaction(pRepository.connection());
        for (int u = 0; u < pUsers; ++u) {
            const QString id = userOf(u), project = privateProjectOf(id), group = QStringLiteral("GP-") + id;
            pPasswords << newPassword();
            if (!pRepository.addUser(id, pPasswords.back(), kTeamProfile)
                || !kfgInsertDatabase(&query, project, QStringLiteral("Privado ") + id, QString(), user, machine)
                || !kfgInsertGroup(&query, group, QStringLiteral("Mis modelos"), project, QString(), user, machine)
                || !pRepository.addProjectView(id, kTeamProfile, project)
                || !writeUserModel(&query, flow, group, privateModelOf(id, 0), 20, u % 2 == 1))
                return QStringLiteral("user %1 not written").arg(id);
        }
        if (!kfgInsertDatabase(&query, QStringLiteral("DFILL"), QStringLiteral("Otros"), QString(), user, machine)
            || !kfgInsertGroup(&query, QStringLiteral("GFILL"), QStringLiteral("Otros"), QStringLiteral("DFILL"), QString(), user, machine)
            || !kfgInsertModel(&query, kFillModel, QStringLiteral("GFILL"), QString(), QStringLiteral("Otros"), 150, 1, QString(), user,
                               machine))
            return QStringLiteral("the other project not written");
        transaction.cCommit();
    }
    pPasswords << administrator;
    const QString types = QStringLiteral("CASE WHEN seq MOD 2 = 1 THEN %1 ELSE %2 END").arg(kGatewayType).arg(kTaskType);
    const bool written =
        pRepository.exec(QStringLiteral("UPDATE dbObjectType SET SizeX = 160, SizeY = 80 WHERE ObjectType = %1").arg(kTaskType))
        && pRepository.exec(QStringLiteral("UPDATE dbObjectType SET SizeX = 64, SizeY = 64 WHERE ObjectType = %1").arg(kGatewayType))
        && pRepository.exec(QStringLiteral("UPDATE dbObjectOcc s INNER JOIN dbObject o ON o.ObjectID = s.ObjectID INNER JOIN "
                                           "dbObjectType t ON t.ObjectType = o.ObjectType SET s.Color = (t.ColorR & 255) + 256 * "
                                           "(t.ColorG & 255) + 65536 * (t.ColorB & 255)"))
        && pRepository.exec(QStringLiteral("INSERT INTO dbObject (ObjectID, GroupID, ObjectType, Name, FlagOpen) SELECT "
                                           "CONCAT('OF', seq), 'GFILL', %1, CONCAT('Otro ', seq), 0 FROM seq_1_to_%2")
                                .arg(types)
                                .arg(kFillOccurrences))
        && pRepository.exec(QStringLiteral("INSERT INTO dbObjectOcc (ObjectOccID, ObjectID, ModelID, ObjectOccType, PositionX, "
                                           "PositionY, SizeX, SizeY, Color, FlagOpen) SELECT CONCAT('SMP-equipo0', 1 + seq MOD 2, '-1-', seq, 'x'), "
                                           "CONCAT('OF', seq), '%1', %2, seq, 0, 10, 10, 0, 0 FROM seq_1_to_%3")
                                .arg(kFillModel, types)
                                .arg(kFillOccurrences))
        && pRepository.exec(QStringLiteral("CREATE TRIGGER repair_fill_cost BEFORE UPDATE ON dbObjectOcc FOR EACH ROW BEGIN IF "
                                           "NEW.ModelID = '%1' THEN SET @repair_fill_cost = SLEEP(0.00025); END IF; END")
                                .arg(kFillModel));
    return written ? QString() : QStringLiteral("the other occurrences not written");
}

// The administrator: the repair from the support tab's "Hald" button, its "Database direct
// actions" menu and the entry, as he clicks them; what it showed is logged.
void administratorRole(vimotest::TeamProgram& pProgram, const QJsonObject&)
{
    TfrmMDI* window = pProgram.window();
    auto* button = window->findChild<QToolButton*>(QStringLiteral("btnHaldTools"));
    if (!button) {
        vimotest::teamLog(QStringLiteral("problem"), {{QStringLiteral("text"), QStringLiteral("no Hald button")}});
        return;
    }
    vimotest::teamBarrier(QStringLiteral("start"));
    vimotest::clickMenuEntry(window, QStringLiteral("Database direct actions"), [window] {
        vimotest::clickMenuEntry(window, QStringLiteral("All objects - Apply default Size and Color (except pools and lanes)"));
    });
    const qsizetype before = pProgram.Messages.size();
    const qint64 started = vimotest::teamNow();
    vimotest::teamMark(QStringLiteral("repairing"));
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
    vimotest::teamLog(QStringLiteral("repair"), {{QStringLiteral("t0"), started},
                                                 {QStringLiteral("status"), window->staPanels[4]->text()},
                                                 {QStringLiteral("messages"), jsonList(pProgram.Messages.mid(before))}});
    vimotest::teamMark(QStringLiteral("repaired"));
}

// A user: from the moment the repair began and the run's offset on, his model opened by clicks,
// an object dragged and saved twice, and closed, again and again until the repair has ended.
void userRole(vimotest::TeamProgram& pProgram, const QJsonObject& pConfig)
{
    TeamHand hand(pProgram, pConfig);
    const QString model = configList(pConfig, "PrivateModels").value(0);
    const QString project = privateProjectOf(pConfig.value(QStringLiteral("User")).toString());
    vimotest::teamBarrier(QStringLiteral("start"));
    QDeadlineTimer begun(60000);
    while (!vimotest::teamMarked(QStringLiteral("repairing")) && !begun.hasExpired())
        QTest::qWait(2);
    QTest::qWait(pConfig.value(QStringLiteral("OffsetMs")).toInt());
    QDeadlineTimer deadline(180000);
    for (int session = 0; session == 0 || (!vimotest::teamMarked(QStringLiteral("repaired")) && !deadline.hasExpired());
         ++session) {
        const qint64 started = vimotest::teamNow();
        TfrmModel* opened = hand.openByClicks(project, model);
        if (!opened || !opened->LockHeld) {
            hand.problem(QStringLiteral("the user's model did not open for editing"));
            return;
        }
        QJsonObject open{{QStringLiteral("model"), model}, {QStringLiteral("shared"), false}, {QStringLiteral("t0"), started},
                         {QStringLiteral("ms"), vimotest::teamNow() - started}};
        hand.logRows(open, windowRows(opened), hand.heldRows(model));
        vimotest::teamLog(QStringLiteral("open-edit"), open);
        for (int round = 0; round < 2 && hand.model() == opened; ++round) {
            for (int attempt = 0; attempt < 20 && !opened->Changed; ++attempt)
                hand.drag();
            hand.save(model, {});
        }
        if (hand.model() != opened) {
            hand.problem(QStringLiteral("the user's window went away"));
            return;
        }
        if (opened->LockHeld && !opened->Changed)
            vimotest::teamLog(QStringLiteral("release"), {{QStringLiteral("model"), model},
                                                          {QStringLiteral("held"), hand.heldRows(model).hash()}});
        hand.close(model, true);
    }
}

}  // namespace

// A child's run: the administrator or a user, as its configuration says.
TEST(TeamRepairBesideSaves, DISABLED_Child)
{
    ASSERT_TRUE(vimotest::teamIsChild()) << "run by TeamRepairBesideSaves's other cases only";
    const bool administrator = vimotest::teamConfig().value(QStringLiteral("Role")).toString() == QLatin1String("administrator");
    // The maker's tools are offered to the administrator's profile with this setting.
    if (administrator)
        kfgIniWriteString(QStringLiteral("Application"), QStringLiteral("InternalTools"), QStringLiteral("1"));
    EXPECT_EQ(vimotest::teamChildRun(administrator ? administratorRole : userRole), 0);
}

TEST(TeamRepairBesideSaves, NoSaveIsRefusedOrWritesOtherRowsThanItsWindowWhileTheRepairRuns)
{
    for (const int offset : {200, 1000, 2500}) {
        SCOPED_TRACE(offset);
        vimotest::TeamRepository repository;
        QStringList passwords;
        constexpr int users = 2;
        const QString problem = writeRepairWorld(repository, users, passwords);
        ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
        QMap<QString, QString> initial;
        for (int u = 0; u < users; ++u)
            initial.insert(privateModelOf(userOf(u), 0),
                           repositoryRows(repository.connection().database(), privateModelOf(userOf(u), 0)).hash());
        Plan plan = twoUserPlan(0);
        plan.SharedObjects.clear();
        plan.PrivateModels = 1;
        vimotest::TeamRun run(QCoreApplication::applicationFilePath(), repairChildArguments());
        for (int u = 0; u < users; ++u) {
            QJsonObject config = childConfig(QStringLiteral("user"), plan, repository.database(), u, passwords[u]);
            config.insert(QStringLiteral("OffsetMs"), offset);
            config.insert(QStringLiteral("Barriers"), QJsonArray{QStringLiteral("start")});
            ASSERT_TRUE(run.start(userOf(u), config));
        }
        ASSERT_TRUE(run.start(QStringLiteral("administrador"),
                              {{QStringLiteral("Role"), QStringLiteral("administrator")},
                               {QStringLiteral("User"), QStringLiteral("mvimo")},
                               {QStringLiteral("Password"), passwords.back()},
                               {QStringLiteral("Database"), repository.database()},
                               {QStringLiteral("Barriers"), QJsonArray{QStringLiteral("start")}}}));
        ASSERT_TRUE(run.wait(400)) << "the programs ran past their time and were killed";
        const Report report = checkTeamRun(run.results(), repository, initial);
        std::printf("users from %d ms after the repair: %s\n", offset, qPrintable(report.summary()));
        EXPECT_TRUE(report.Problems.isEmpty()) << report.listed(report.Problems).toStdString();
        EXPECT_TRUE(report.Faults.isEmpty()) << report.listed(report.Faults).toStdString();
        EXPECT_GE(report.Saves, 2 * users);

        // The repair ran to its end, told nothing, and wrote every row; a user saved while it ran.
        const std::optional<QJsonObject> repair = firstEvent(run.events(QStringLiteral("administrador")), "repair");
        ASSERT_TRUE(repair.has_value()) << "the repair did not run";
        EXPECT_TRUE(repair->value(QStringLiteral("messages")).toArray().isEmpty()) << eventText(*repair).toStdString();
        const int listed = repository.value(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc")).toInt();
        EXPECT_EQ(repair->value(QStringLiteral("status")).toString(),
                  QStringLiteral("  Processando objeto %1 de %1").arg(listed));
        EXPECT_EQ(repository
                      .value(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc s INNER JOIN dbObject o ON o.ObjectID = s.ObjectID "
                                            "INNER JOIN dbObjectType t ON t.ObjectType = o.ObjectType WHERE s.SizeX <> t.SizeX OR "
                                            "s.SizeY <> t.SizeY OR s.Color <> (t.ColorR & 255) + 256 * (t.ColorG & 255) + 65536 * "
                                            "(t.ColorB & 255)"))
                      .toInt(),
                  0);
        const qint64 repairStart = repair->value(QStringLiteral("t0")).toInteger(),
                     repairEnd = repair->value(QStringLiteral("t")).toInteger();
        int besideTheRepair = 0;
        for (int u = 0; u < users; ++u)
            for (const QJsonObject& e : run.events(userOf(u)))
                if (e.value(QStringLiteral("kind")).toString() == QLatin1String("save")
                    && e.value(QStringLiteral("t0")).toInteger() > repairStart && e.value(QStringLiteral("t0")).toInteger() < repairEnd)
                    ++besideTheRepair;
        EXPECT_GT(besideTheRepair, 0) << "no save ran while the repair did";
    }
}

}  // namespace teamrepair
