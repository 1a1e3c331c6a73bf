// A colour theme and the repair of every occurrence's default size and colour started at one
// moment by two administrators, beside two users who open, move and save their own models, each
// in a program process of his own on one MariaDB repository (TeamAtOnce.h). The two commands never
// run at once: the second waits in the wait window, which names the first, and runs after it. A
// model opened while either runs opens read-only and names it; once both have ended the users
// edit and save again, and a theme tried while one of them holds his model is refused naming him.
// At the end every occurrence holds the whole of both commands' values: its type's fill, border
// and size, none the old fill under the theme's border, and no user's window wrote the values from
// before a command back over it. A trigger makes each of the thousands of other occurrences cost
// the server a quarter of a millisecond, as a large repository's do, so each command runs for
// seconds.
#include "TeamSetCommands.h"

#include "util/kfgSettings.h"

#include <QCoreApplication>
#include <QToolButton>

namespace teamsets {
namespace {

using namespace teamtest;

const QString kThemeUser = QStringLiteral("metodo01");
const QString kRepairUser = QStringLiteral("administrador");
constexpr int kUsers = 2;
constexpr int kFillModels = 40, kFillOccurrences = 16000;

const QStringList& setChildArguments()
{
    static const QStringList arguments = {QStringLiteral("--gtest_also_run_disabled_tests"),
                                          QStringLiteral("--gtest_filter=TeamSetCommands.DISABLED_Child")};
    return arguments;
}

// The repository: two users with their models, the other models of a fill whose every
// occurrence costs the server a quarter of a millisecond, the methodology user (writeSetWorld).
QString writeSetWorld(vimotest::TeamRepository& pRepository, QStringList& pPasswords)
{
    return writeTeamSetWorld(pRepository, kUsers, kThemeUser, kFillModels, kFillOccurrences, true, pPasswords);
}

// A command of every model clicked until it runs (it is refused while a user holds a model; a
// refusal is logged too), at most for a minute; whether it ran.
bool untilItRuns(const std::function<QJsonObject()>& pRun)
{
    QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired()) {
        if (pRun().value(QStringLiteral("ran")).toBool())
            return true;
        QTest::qWait(200);
    }
    return false;
}

void roleProblem(const QString& pText)
{
    vimotest::teamLog(QStringLiteral("problem"), {{QStringLiteral("text"), pText}});
}

// Whether a user's model is locked now, as a connection of the child's own sees it.
bool aUserHoldsHisModel(const QString& pDatabase)
{
    const vimotest::MariaDbAddress address = vimotest::mariaDb();
    QSqlDatabase check = QSqlDatabase::database(QStringLiteral("set-check"), false);
    if (!check.isValid()) {
        check = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("set-check"));
        check.setHostName(address.host);
        check.setPort(address.port);
        check.setUserName(address.user);
        check.setPassword(address.password);
        check.setDatabaseName(pDatabase);
    }
    if (!check.isOpen() && !check.open())
        return false;
    QSqlQuery query(check);
    return query.exec(QStringLiteral("SELECT COUNT(*) FROM dbModel WHERE ModelID LIKE 'MP-%' AND FlagOpen = 1")) && query.next()
           && query.value(0).toInt() > 0;
}

// The methodology user: the editor opened and its themes page chosen before the moment; at it
// "VIMO Neo" until it runs; then, once both commands have run, "Bizagi" clicked the moment a user
// holds his model.
void themeRole(vimotest::TeamProgram& pProgram, const QJsonObject& pConfig)
{
    const QString database = pConfig.value(QStringLiteral("Database")).toString();
    inMethodEditor(pProgram.window(), [&](TfrmMethodObject* pEditor) {
        QTest::mouseClick(pEditor->pnlMenu_03, Qt::LeftButton, {}, pEditor->pnlMenu_03->rect().center());
        vimotest::teamBarrier(QStringLiteral("start"));
        const auto theme = [&](QToolButton* pButton, const QJsonObject& pFields) {
            return runSetCommand(
                pProgram, QStringLiteral("theme"), [&] { QTest::mouseClick(pButton, Qt::LeftButton, {}, pButton->rect().center()); },
                [](const QStringList& pMessages) { return pMessages == QStringList{kThemeDone}; }, pFields);
        };
        if (!untilItRuns([&] { return theme(pEditor->btnTheme_VimoNeo, {}); }))
            roleProblem(QStringLiteral("the theme never ran"));
        vimotest::teamMark(QStringLiteral("theme-done"));
        QDeadlineTimer deadline(60000);
        while (!vimotest::teamMarked(QStringLiteral("repair-done")) && !deadline.hasExpired())
            QTest::qWait(20);
        while (!aUserHoldsHisModel(database) && !deadline.hasExpired())
            QTest::qWait(5);
        vimotest::teamLog(QStringLiteral("late-theme"), theme(pEditor->btnTheme_Bizagi, {{QStringLiteral("late"), true}}));
    });
    vimotest::teamMark(QStringLiteral("themes-done"));
}

// The administrator: at the moment, the size-and-colour repair from the internal menu until it
// runs.
void repairRole(vimotest::TeamProgram& pProgram, const QJsonObject&)
{
    TfrmMDI* window = pProgram.window();
    vimotest::teamBarrier(QStringLiteral("start"));
    const bool ran = untilItRuns([&] {
        return runSetCommand(
            pProgram, QStringLiteral("repair"),
            [&] {
                if (!clickDatabaseAction(window, kSizeColourEntry))
                    roleProblem(QStringLiteral("no Hald button"));
            },
            [](const QStringList& pMessages) { return pMessages.isEmpty(); });
    });
    if (!ran)
        roleProblem(QStringLiteral("the repair never ran"));
    vimotest::teamMark(QStringLiteral("repair-done"));
}

// A user: half a second after the moment, his model opened, objects moved and saved, again and
// again until both commands and the late theme are done, and once more.
void userRole(vimotest::TeamProgram& pProgram, const QJsonObject& pConfig)
{
    vimotest::teamBarrier(QStringLiteral("start"));
    QTest::qWait(500);
    teamDragUser(pProgram, pConfig, {QStringLiteral("theme-done"), QStringLiteral("repair-done"), QStringLiteral("themes-done")}, 250);
}

}  // namespace

TEST(TeamSetCommands, DISABLED_Child)
{
    ASSERT_TRUE(vimotest::teamIsChild()) << "run by TeamSetCommands's other cases only";
    const QString role = vimotest::teamConfig().value(QStringLiteral("Role")).toString();
    // The maker's tools are offered to the administrator's profile with this setting.
    if (role == QLatin1String("repair"))
        kfgIniWriteString(QStringLiteral("Application"), QStringLiteral("InternalTools"), QStringLiteral("1"));
    EXPECT_EQ(vimotest::teamChildRun([&](vimotest::TeamProgram& pProgram, const QJsonObject& pConfig) {
                  if (role == QLatin1String("theme"))
                      themeRole(pProgram, pConfig);
                  else if (role == QLatin1String("repair"))
                      repairRole(pProgram, pConfig);
                  else
                      userRole(pProgram, pConfig);
              }),
              0);
}

TEST(TeamSetCommands, AThemeAndARepairAtOnceBesideTwoUsersNeverMixNorAreUndone)
{
    vimotest::TeamRepository repository;
    QStringList passwords;
    const QString problem = writeSetWorld(repository, passwords);
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    ASSERT_GT(repository.value(themeOffStyle()).toInt(), 0);
    ASSERT_GT(repository.value(defaultSizeColourOff()).toInt(), 0);
    QMap<QString, QString> initial;
    for (int u = 0; u < kUsers; ++u)
        initial.insert(privateModelOf(userOf(u), 0), repositoryRows(repository.connection().database(), privateModelOf(userOf(u), 0)).hash());
    teamtest::Plan plan = twoUserPlan(0);
    plan.SharedObjects.clear();
    plan.PrivateModels = 1;
    vimotest::TeamRun run(QCoreApplication::applicationFilePath(), setChildArguments());
    const QJsonArray barriers{QStringLiteral("start")};
    for (int u = 0; u < kUsers; ++u) {
        QJsonObject config = childConfig(QStringLiteral("user"), plan, repository.database(), u, passwords[u]);
        config.insert(QStringLiteral("Barriers"), barriers);
        ASSERT_TRUE(run.start(userOf(u), config));
    }
    const auto admin = [&](const QString& pRole, const QString& pUser, const QString& pPassword) {
        return QJsonObject{{QStringLiteral("Role"), pRole},          {QStringLiteral("User"), pUser},
                           {QStringLiteral("Password"), pPassword},  {QStringLiteral("Database"), repository.database()},
                           {QStringLiteral("Barriers"), barriers}};
    };
    ASSERT_TRUE(run.start(kThemeUser, admin(QStringLiteral("theme"), kThemeUser, passwords[kUsers])));
    ASSERT_TRUE(run.start(kRepairUser, admin(QStringLiteral("repair"), QStringLiteral("mvimo"), passwords[kUsers + 1])));
    ASSERT_TRUE(run.wait(420)) << "the programs ran past their time and were killed";
    const std::vector<vimotest::TeamChildResult> children = run.results();
    const Report report = checkTeamRun(children, repository, initial);
    std::printf("%s\n", qPrintable(report.summary()));
    // No save refused or lost, each wrote what its window showed; each read-only open fell in a
    // command's run and named it.
    EXPECT_TRUE(report.Problems.isEmpty()) << report.listed(report.Problems).toStdString();
    EXPECT_TRUE(report.Faults.isEmpty()) << report.listed(report.Faults).toStdString();
    EXPECT_GE(report.Saves, kUsers);

    ASSERT_EQ(children.size(), 4u);
    const QList<QJsonObject> themes = children[2].eventsOf("set-command"), repairs = children[3].eventsOf("set-command");
    ASSERT_FALSE(themes.isEmpty());
    ASSERT_FALSE(repairs.isEmpty());
    // The first of the two at the moment ran at once; the other waited for it in the wait window,
    // which named it and its user, and ran after it.
    const QString themeWaits =
        QStringLiteral("Otro usuario del repositorio (metodo01) está aplicando un tema de colores a todos los modelos.");
    const QString repairWaits =
        QStringLiteral("Otro usuario del repositorio (administrador) está reparando todos los modelos del repositorio.");
    // Which ran first: the one whose run at the moment ended first. The other's try at the moment
    // waited for it; once it had ended, that try ran, or was refused because a user had opened
    // his model for editing in between (as the repairs refuse), and a later try ran.
    const auto firstRun = [](const QList<QJsonObject>& pEvents) -> const QJsonObject* {
        for (const QJsonObject& e : pEvents)
            if (e.value(QStringLiteral("ran")).toBool() && !e.value(QStringLiteral("late")).toBool())
                return &e;
        return nullptr;
    };
    const QJsonObject* themeRan = firstRun(themes);
    const QJsonObject* repairRan = firstRun(repairs);
    ASSERT_TRUE(themeRan && repairRan) << "each command ran at the moment or after it";
    const bool themeFirst = themeRan->value(QStringLiteral("end")).toInteger() < repairRan->value(QStringLiteral("end")).toInteger();
    const QJsonObject& first = themeFirst ? themes.front() : repairs.front();
    const QJsonObject& second = themeFirst ? repairs.front() : themes.front();
    EXPECT_TRUE(first.value(QStringLiteral("ran")).toBool()) << "the first ran at once: " << eventText(first).toStdString();
    // The second's first wait named the first command; a statement of either that then waited
    // for rows a user's save held says so in the words of a wait whose holder is not known.
    const QString unsaid =
        QStringLiteral("Otro usuario del repositorio %1.").arg(AdoConnection::cWriterWorkWords(AdoConnection::WriterWork::Unsaid));
    const QString slow = QStringLiteral("El servidor de la base de datos tarda en responder.");
    const QJsonArray waited = second.value(QStringLiteral("waited")).toArray();
    ASSERT_FALSE(waited.isEmpty()) << eventText(second).toStdString();
    EXPECT_EQ(waited.first().toString(), themeFirst ? themeWaits : repairWaits) << eventText(second).toStdString();
    for (const QJsonObject* e : {&first, &second})
        for (qsizetype i = e == &second ? 1 : 0; i < e->value(QStringLiteral("waited")).toArray().size(); ++i) {
            const QString text = e->value(QStringLiteral("waited")).toArray()[i].toString();
            // A trigger-heavy window of the other command's may be told slow before the holder is
            // known.
            EXPECT_TRUE(text == unsaid || text == slow) << eventText(*e).toStdString();
        }
    if (!second.value(QStringLiteral("ran")).toBool()) {
        const QJsonArray refused = second.value(QStringLiteral("messages")).toArray();
        ASSERT_EQ(refused.size(), 1) << eventText(second).toStdString();
        EXPECT_TRUE(refused.first().toString().startsWith(QStringLiteral(" MODELO EN USO \r\n \r\n El modelo Propio \r\n \r\n "
                                                                        "está siendo editado por equipo0")))
            << eventText(second).toStdString();
    }
    const QJsonObject& firstTheme = *themeRan;
    const QJsonObject& firstRepair = *repairRan;
    std::vector<std::pair<qint64, qint64>> ran;
    for (const QList<QJsonObject>* events : {&themes, &repairs})
        for (const QJsonObject& e : *events)
            if (e.value(QStringLiteral("ran")).toBool() && !e.value(QStringLiteral("late")).toBool())
                ran.emplace_back(e.value(QStringLiteral("t0")).toInteger(), e.value(QStringLiteral("end")).toInteger());
    ASSERT_EQ(ran.size(), 2u) << "each command ran once at the moment";
    // The users' models opened meanwhile were read-only (checkTeamRun checked each against a
    // command's time).
    EXPECT_GT(report.ReadOnlyOpens, 0) << "no model was opened while a command ran";
    // The theme tried while a user held his model: refused naming him, or run where he had let it
    // go just before.
    const std::optional<QJsonObject> late = firstEvent(children[2].Events, "late-theme");
    ASSERT_TRUE(late.has_value());
    const QJsonArray lateMessages = late->value(QStringLiteral("messages")).toArray();
    if (!late->value(QStringLiteral("ran")).toBool()) {
        ASSERT_EQ(lateMessages.size(), 1) << eventText(*late).toStdString();
        EXPECT_TRUE(lateMessages.first().toString().startsWith(QStringLiteral(" MODELO EN USO \r\n \r\n El modelo Propio \r\n \r\n "
                                                                             "está siendo editado por equipo0")))
            << eventText(*late).toStdString();
    }
    std::printf("theme %s, repair %s; the late theme %s\n", qPrintable(eventText(firstTheme)), qPrintable(eventText(firstRepair)),
                late->value(QStringLiteral("ran")).toBool() ? "ran" : "was refused");
    // Every occurrence holds the whole of both: its type's fill, border and size.
    EXPECT_EQ(repository.value(themeOffStyle()).toInt(), 0);
    EXPECT_EQ(repository.value(defaultSizeColourOff()).toInt(), 0);
}

}  // namespace teamsets
