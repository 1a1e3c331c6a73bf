// The administrator's repair of the default size and colour of every occurrence while two users
// open, move and save their own models, each in a program process of his own on one MariaDB
// repository (TeamAtOnce.h): the users begin 0.2 s, 1 s and 2.5 s after the repair (three runs),
// and go on opening and saving until it has ended. A model opened while the repair runs opens
// read-only and names it (a window opened for editing would write its rows back over the
// repair's); once it has ended the users open their models for editing and save. No save is
// refused, every save wrote what its window showed, every window opened shows what the save
// before left, and the repair wrote every row. A trigger makes each of the thousands of other
// occurrences cost the server a quarter of a millisecond, as a large repository's do.
#include "util/kfgSettings.h"
#include "TeamSetCommands.h"

#include "repairs/kClassRepositoryRepair.h"
#include "util/kfgSettings.h"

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

const QStringList& repairChildArguments()
{
    static const QStringList arguments = {QStringLiteral("--gtest_also_run_disabled_tests"),
                                          QStringLiteral("--gtest_filter=TeamRepairBesideSaves.DISABLED_Child")};
    return arguments;
}

// The repository: the team's profile and two users, each with a project of his own holding his
// model (the first's tasks come first in his window, the second's gateways), the users' occurrences
// at their type's size and colour (the repair changes nothing they show), and a project of other
// models' occurrences off their type's values. pPasswords: the users', then the administrator's.
QString writeRepairWorld(vimotest::TeamRepository& pRepository, int pUsers, QStringList& pPasswords)
{
    const QString administrator = newPassword();
    int flow = 0;
    if (QString problem = writeTeamOwnModels(pRepository, administrator, pUsers, pPasswords, flow); !problem.isEmpty())
        return problem;
    AdoQuery query(&pRepository.connection());
    if (!kfgInsertModel(&query, kFillModel, QStringLiteral("GFILL"), QString(), QStringLiteral("Otros"), 150, 1, QString(),
                        QStringLiteral("preparacion"), QStringLiteral("pc")))
        return QStringLiteral("the other model not written");
    pPasswords << administrator;
    const QString types = QStringLiteral("CASE WHEN seq MOD 2 = 1 THEN %1 ELSE %2 END").arg(kTeamGatewayType).arg(kTeamTaskType);
    const bool written =
        writeTeamTypeSizes(pRepository)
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
// actions" menu and the entry, as he clicks them; logged with what it showed.
void administratorRole(vimotest::TeamProgram& pProgram, const QJsonObject&)
{
    TfrmMDI* window = pProgram.window();
    vimotest::teamBarrier(QStringLiteral("start"));
    vimotest::teamMark(QStringLiteral("repairing"));
    bool offered = false;
    runSetCommand(
        pProgram, QStringLiteral("repair"), [&] { offered = clickDatabaseAction(window, kSizeColourEntry); },
        [](const QStringList& pMessages) { return pMessages.isEmpty(); });
    if (!offered)
        vimotest::teamLog(QStringLiteral("problem"), {{QStringLiteral("text"), QStringLiteral("no Hald button")}});
    vimotest::teamLog(QStringLiteral("repair"), {{QStringLiteral("status"), window->staPanels[4]->text()}});
    vimotest::teamMark(QStringLiteral("repaired"));
}

// A user: from the moment the repair began and the run's offset on, his model opened by clicks,
// objects dragged and saved, and closed, again and again until the repair has ended and once
// more after it.
void userRole(vimotest::TeamProgram& pProgram, const QJsonObject& pConfig)
{
    vimotest::teamBarrier(QStringLiteral("start"));
    QDeadlineTimer begun(60000);
    while (!vimotest::teamMarked(QStringLiteral("repairing")) && !begun.hasExpired())
        QTest::qWait(2);
    QTest::qWait(pConfig.value(QStringLiteral("OffsetMs")).toInt());
    teamDragUser(pProgram, pConfig, {QStringLiteral("repaired")}, 100);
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
        EXPECT_GE(report.Saves, users);

        // The repair ran to its end, told nothing, and wrote every row.
        const std::optional<QJsonObject> repair = firstEvent(run.events(QStringLiteral("administrador")), "set-command");
        ASSERT_TRUE(repair.has_value()) << "the repair did not run";
        EXPECT_TRUE(repair->value(QStringLiteral("ran")).toBool()) << eventText(*repair).toStdString();
        const std::optional<QJsonObject> status = firstEvent(run.events(QStringLiteral("administrador")), "repair");
        ASSERT_TRUE(status.has_value());
        const int listed = repository.value(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc")).toInt();
        EXPECT_EQ(status->value(QStringLiteral("status")).toString(), QStringLiteral("  Processando objeto %1 de %1").arg(listed));
        EXPECT_EQ(repository.value(defaultSizeColourOff()).toInt(), 0);
        // The users' models opened while it ran were read-only, naming it (checkTeamRun checked
        // each against the repair's time); after it, for editing.
        const qint64 repairStart = repair->value(QStringLiteral("t0")).toInteger(),
                     repairEnd = repair->value(QStringLiteral("end")).toInteger();
        int readOnlyWhileRepairing = 0;
        for (int u = 0; u < users; ++u)
            for (const QJsonObject& e : run.events(userOf(u)))
                if (e.value(QStringLiteral("kind")).toString() == QLatin1String("open-readonly")) {
                    EXPECT_EQ(e.value(QStringLiteral("message")).toString(),
                              QStringLiteral(" MODELO SÓLO LECTURA \r\n \r\n Otro usuario del repositorio (mvimo) \r\n \r\n está reparando "
                                             "todos los modelos del repositorio \r\n \r\n Se abre sólo para lectura "));
                    readOnlyWhileRepairing += e.value(QStringLiteral("t0")).toInteger() < repairEnd
                                              && e.value(QStringLiteral("t")).toInteger() > repairStart;
                }
        EXPECT_GT(readOnlyWhileRepairing, 0) << "no model was opened while the repair ran";
    }
}

}  // namespace teamrepair
