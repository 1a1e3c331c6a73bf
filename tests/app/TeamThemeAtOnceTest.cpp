// A colour theme applied by one user while two others open, move and save models, each user in a
// program process of his own on one MariaDB repository (TeamAtOnce.h): the methodology editor
// opened from the ribbon and its theme buttons clicked one after another as long as the others
// work, and once more after they stopped. A theme writes every model, so it is refused while
// another user holds a model, naming the model and its holder, and changes nothing then; one that
// finds no model held runs, and a model opened meanwhile opens read-only naming it. No save is
// refused, none is lost and each writes what its window showed; the models nobody opens hold each
// theme's colours as soon as it is done, and after the last one every occurrence holds its type's.
#include "TeamSetCommands.h"

#include "repository/kfgBatch.h"

#include <QCoreApplication>
#include <QLabel>
#include <QToolButton>

namespace teamtheme {
namespace {

using namespace teamtest;

const QString kThemeUser = QStringLiteral("metodo01");
const QString kThemeProfile = QStringLiteral("Metodologia");
// Models of tasks nobody opens, whose ids come after the others' (so a server's theme writes the
// others' models first), written after them (so a statement over the whole table reaches them
// last).
constexpr int kFillerModels = 120, kFillerTasks = 150;

const QStringList& themeTeamArguments()
{
    static const QStringList arguments = {QStringLiteral("--gtest_also_run_disabled_tests"),
                                          QStringLiteral("--gtest_filter=TeamThemeAtOnce.DISABLED_Child")};
    return arguments;
}

// The project nobody opens: models "MZ001", ... of tasks in colours of no theme.
QString writeThemeFiller(vimotest::TeamRepository& pRepository)
{
    AdoQuery query(&pRepository.connection());
    const QString user = QStringLiteral("preparacion"), machine = QStringLiteral("pc");
    if (!kfgInsertDatabase(&query, QStringLiteral("DFILL"), QStringLiteral("Archivo"), QString(), user, machine)
        || !kfgInsertGroup(&query, QStringLiteral("GFILL"), QStringLiteral("Archivo"), QStringLiteral("DFILL"), QString(), user,
                           machine))
        return QStringLiteral("the filler project was not written");
    QList<QVariantList> models, occurrences;
    for (int m = 1; m <= kFillerModels; ++m) {
        const QString model = QStringLiteral("MZ%1").arg(m, 3, 10, QLatin1Char('0'));
        models.append({model, QStringLiteral("GFILL"), QStringLiteral("Archivado %1").arg(m), 150, 1, 2000, 2000, 0});
        for (int k = 0; k < kFillerTasks; ++k)
            occurrences.append({QStringLiteral("S%1-%2").arg(model).arg(k), QStringLiteral("O%1-%2").arg(model).arg(k), model, 190,
                                64 + (k % 10) * 200, 64 + (k / 10) * 120, 160, 80, 7, 8, 9, 0});
    }
    try {
        kfgBatchInsert(&query, QStringLiteral("dbModel"),
                       {{QStringLiteral("ModelID")}, {QStringLiteral("GroupID")}, {QStringLiteral("Name")}, {QStringLiteral("ModelType")},
                        {QStringLiteral("ModelLevel")}, {QStringLiteral("Width")}, {QStringLiteral("Height")}, {QStringLiteral("FlagOpen")}},
                       models);
        kfgBatchInsert(&query, QStringLiteral("dbObjectOcc"),
                       {{QStringLiteral("ObjectOccID")}, {QStringLiteral("ObjectID")}, {QStringLiteral("ModelID")},
                        {QStringLiteral("ObjectOccType")}, {QStringLiteral("PositionX")}, {QStringLiteral("PositionY")},
                        {QStringLiteral("SizeX")}, {QStringLiteral("SizeY")}, {QStringLiteral("Color")},
                        {QStringLiteral("ColorLaneHead")}, {QStringLiteral("BorderColor")}, {QStringLiteral("FlagOpen")}},
                       occurrences);
    } catch (const std::exception& error) {
        return QStringLiteral("the filler was not written: ") + QString::fromUtf8(error.what());
    }
    return QString();
}

// An editor's run (editorRole), then a mark that he is done.
void themeEditorRole(vimotest::TeamProgram& pProgram, const QJsonObject& pConfig)
{
    editorRole(pProgram, pConfig);
    vimotest::teamMark(QStringLiteral("edited-") + pConfig.value(QStringLiteral("User")).toString());
}

// The user who applies the themes: the methodology editor opened by its ribbon command, its
// themes page chosen and a theme button clicked after another as long as an editor works, then
// once more; each run logged with what it showed and how many occurrences of the models nobody
// opens do not hold their type's style before and right after it.
void themeApplierRole(vimotest::TeamProgram& pProgram, const QJsonObject& pConfig)
{
    const vimotest::MariaDbAddress address = vimotest::mariaDb();
    QSqlDatabase check = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("theme-check"));
    check.setHostName(address.host);
    check.setPort(address.port);
    check.setUserName(address.user);
    check.setPassword(address.password);
    check.setDatabaseName(pConfig.value(QStringLiteral("Database")).toString());
    if (!check.open())
        vimotest::teamLog(QStringLiteral("problem"), {{QStringLiteral("text"), QStringLiteral("no check connection")}});
    const QStringList editors = configList(pConfig, "Editors");
    const auto editorsDone = [&] {
        return std::all_of(editors.begin(), editors.end(),
                           [](const QString& pUser) { return vimotest::teamMarked(QStringLiteral("edited-") + pUser); });
    };
    const auto offStyle = [&] {
        QSqlQuery off(check);
        return off.exec(themeOffStyle(QStringLiteral("MZ"))) && off.next() ? off.value(0).toInt() : -1;
    };
    // The others open their first models meanwhile.
    QTest::qWait(1500);
    inMethodEditor(pProgram.window(), [&](TfrmMethodObject* pEditor) {
        QTest::mouseClick(pEditor->pnlMenu_03, Qt::LeftButton, {}, pEditor->pnlMenu_03->rect().center());
        QToolButton* const buttons[] = {pEditor->btnTheme_VimoLegacy, pEditor->btnTheme_VimoNeo, pEditor->btnTheme_Bizagi};
        QDeadlineTimer deadline(120000);
        for (int run = 0;; ++run) {
            const bool after = editorsDone() || deadline.hasExpired();
            QToolButton* button = buttons[run % 3];
            runSetCommand(
                pProgram, QStringLiteral("theme"), [&] { QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center()); },
                [](const QStringList& pMessages) { return pMessages == QStringList{kThemeDone}; },
                {{QStringLiteral("after"), after}, {QStringLiteral("before"), offStyle()}},
                [&](QJsonObject& pEvent) { pEvent.insert(QStringLiteral("left"), offStyle()); });
            if (after)
                break;
            QTest::qWait(250);
        }
    });
    check.close();
    check = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("theme-check"));
}

}  // namespace

TEST(TeamThemeAtOnce, DISABLED_Child)
{
    ASSERT_TRUE(vimotest::teamIsChild()) << "run by TeamThemeAtOnce's other cases only";
    EXPECT_EQ(vimotest::teamChildRun([](vimotest::TeamProgram& pProgram, const QJsonObject& pConfig) {
                  if (pConfig.value(QStringLiteral("Role")).toString() == QLatin1String("theme"))
                      themeApplierRole(pProgram, pConfig);
                  else
                      themeEditorRole(pProgram, pConfig);
              }),
              0);
}

TEST(TeamThemeAtOnce, ThemesRunOnlyWhileNoOtherUserHoldsAModelAndEveryRowEndsAsItsLastWriterLeftIt)
{
    teamtest::Plan plan;
    plan.Users = 2;
    plan.SharedObjects = {24};
    plan.PrivateModels = 1;
    plan.PrivateObjects = 16;
    plan.SharedPercent = 50;
    plan.Seconds = 12;
    plan.PauseMs = 150;
    plan.NewProjects = false;
    plan.Seed = 11;
    vimotest::TeamRepository repository;
    QStringList passwords;
    const QString problem = writeTeamRepository(repository, plan, passwords);
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    const QString filled = writeThemeFiller(repository);
    ASSERT_TRUE(filled.isEmpty()) << filled.toStdString();
    QList<int> everyRight;
    for (int right = 1; right <= 45; ++right)
        everyRight << right;
    const QString themePassword = newPassword();
    ASSERT_TRUE(repository.addProfile(kThemeProfile, everyRight));
    ASSERT_TRUE(repository.addUser(kThemeUser, themePassword, kThemeProfile));
    ASSERT_GT(repository.value(themeOffStyle(QStringLiteral("MZ"))).toInt(), 0) << "the filler holds a theme's colours already";
    const QMap<QString, QString> initial = sharedRows(repository, plan);

    vimotest::TeamRun run(QCoreApplication::applicationFilePath(), themeTeamArguments());
    for (int u = 0; u < plan.Users; ++u)
        ASSERT_TRUE(run.start(userOf(u), childConfig(QStringLiteral("editor"), plan, repository.database(), u, passwords[u])));
    ASSERT_TRUE(run.start(kThemeUser, {{QStringLiteral("Role"), QStringLiteral("theme")},
                                       {QStringLiteral("User"), kThemeUser},
                                       {QStringLiteral("Password"), themePassword},
                                       {QStringLiteral("Database"), repository.database()},
                                       {QStringLiteral("Editors"), QJsonArray{userOf(0), userOf(1)}}}));
    EXPECT_TRUE(run.wait(plan.Seconds + 240)) << "the users ran past their time";
    const std::vector<vimotest::TeamChildResult> children = run.results();
    const Report report = checkTeamRun(children, repository, initial);
    std::printf("%s\n", qPrintable(report.summary()));
    EXPECT_TRUE(report.Problems.isEmpty()) << report.listed(report.Problems).toStdString();
    // No save refused or lost, each wrote what its window showed; a model opened while a theme
    // ran was read-only and named it.
    EXPECT_TRUE(report.Faults.isEmpty()) << report.listed(report.Faults).toStdString();
    EXPECT_GT(report.Saves, plan.Users) << "the users saved next to nothing";

    ASSERT_EQ(children.size(), 3u);
    const vimotest::TeamChildResult& applier = children[2];
    const QList<QJsonObject> editor = applier.eventsOf("editor");
    ASSERT_EQ(editor.size(), 1);
    ASSERT_TRUE(editor[0].value(QStringLiteral("offered")).toBool() && editor[0].value(QStringLiteral("shown")).toBool())
        << eventText(editor[0]).toStdString();
    const QList<QJsonObject> themes = applier.eventsOf("set-command");
    // Each theme told done, the models nobody opens then holding its colours; or refused, naming a
    // model an editor held, and nothing written.
    static const QRegularExpression refusal(QStringLiteral("^ MODELO EN USO \\r\\n \\r\\n El modelo .+ \\r\\n \\r\\n está siendo "
                                                           "editado por equipo0[12] \\([^)]*\\) \\r\\n \\r\\n No se ha "
                                                           "cambiado nada $"));
    int refused = 0, ranDuring = 0;
    for (const QJsonObject& theme : themes) {
        const QJsonArray messages = theme.value(QStringLiteral("messages")).toArray();
        if (theme.value(QStringLiteral("ran")).toBool()) {
            EXPECT_EQ(theme.value(QStringLiteral("left")).toInt(), 0) << eventText(theme).toStdString();
            ranDuring += theme.value(QStringLiteral("after")).toBool() ? 0 : 1;
            continue;
        }
        ++refused;
        EXPECT_EQ(messages.size(), 1) << eventText(theme).toStdString();
        EXPECT_TRUE(refusal.match(messages.first().toString()).hasMatch()) << eventText(theme).toStdString();
        EXPECT_EQ(theme.value(QStringLiteral("left")).toInt(), theme.value(QStringLiteral("before")).toInt())
            << eventText(theme).toStdString();
    }
    EXPECT_GE(refused, 1) << "no theme was refused while the others held models";
    ASSERT_FALSE(themes.isEmpty());
    EXPECT_TRUE(themes.back().value(QStringLiteral("after")).toBool()) << "no theme ran after the others stopped";
    EXPECT_TRUE(themes.back().value(QStringLiteral("ran")).toBool()) << eventText(themes.back()).toStdString();
    std::printf("%d themes tried while the others worked: %d refused, %d ran\n", int(themes.size()) - 1, refused, ranDuring);
    // After the last theme every occurrence holds its type's style.
    EXPECT_EQ(repository.value(themeOffStyle()).toInt(), 0);
}

}  // namespace teamtheme
