// A colour theme applied by one user while two others open, move and save models, each user in a
// program process of his own on one MariaDB repository (TeamAtOnce.h): the methodology editor
// opened from the ribbon and its theme buttons clicked one after another as long as the others
// work, and once more after they stopped. The first theme is held in the middle of the models
// nobody opens (a trigger waits there for a named lock of the test's) until each of the others
// has saved: what the theme wrote before is committed, so their saves go through meanwhile. No
// save is refused, none is lost and each writes what its window showed; every theme is told
// done, the models nobody opens hold each theme's colours as soon as it is done, and after the
// last one every occurrence holds its type's.
#include "TeamAtOnce.h"

#include "methodeditor/FormMethodObject.h"
#include "repository/kfgBatch.h"

#include <QCoreApplication>
#include <QLabel>
#include <QToolButton>

namespace teamtheme {
namespace {

using namespace teamtest;

const QString kThemeUser = QStringLiteral("metodo01");
const QString kThemeProfile = QStringLiteral("Metodologia");
const QString kThemeDone =
    QStringLiteral("Objetos de todos los proyectos han sido actualizados \r\n\r\n de acuerdo con los estándares del tema de color");
// Models of tasks nobody opens, whose ids come after the others' (so a server's theme writes the
// others' models first), written after them (so a statement over the whole table reaches them
// last); the theme is held at the rows of one of them.
constexpr int kFillerModels = 120, kFillerTasks = 150;
const QString kHeldModel = QStringLiteral("MZ060");

const QStringList& themeTeamArguments()
{
    static const QStringList arguments = {QStringLiteral("--gtest_also_run_disabled_tests"),
                                          QStringLiteral("--gtest_filter=TeamThemeAtOnce.DISABLED_Child")};
    return arguments;
}

// The occurrences that do not hold their type's style as its row gives it (titles and free
// shapes aside, which a theme leaves), of the models whose id begins with pModels or of all.
QString themeOffStyle(const QString& pModels = QString())
{
    return QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc o JOIN dbObjectType t ON t.ObjectType = o.ObjectOccType WHERE "
                          "o.ObjectOccType NOT IN (82, 83, 84, 85, 86, 87, 88, 89, 93, 94, 95, 96, 97, 98, 99, 109) %1"
                          "AND NOT (o.Color <=> t.Color AND o.BorderColor <=> t.BorderColor AND o.BorderStyle <=> CASE "
                          "WHEN t.DrawShadow <> 0 AND t.Draw3D <> 0 THEN 1 WHEN t.DrawShadow <> 0 THEN 2 WHEN t.Draw3D <> 0 "
                          "THEN 3 ELSE 4 END)")
        .arg(pModels.isEmpty() ? QString() : QStringLiteral("AND o.ModelID LIKE '%1%' ").arg(pModels));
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
// opens do not hold their type's style right after it.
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
    // The others open their first models meanwhile.
    QTest::qWait(1500);
    TfrmMDI* window = pProgram.window();
    bool shown = false;
    vimotest::onModal<TfrmMethodObject>(window, [&](TfrmMethodObject* pEditor) {
        shown = true;
        vimotest::activate(pEditor);
        QTest::mouseClick(pEditor->pnlMenu_03, Qt::LeftButton, {}, pEditor->pnlMenu_03->rect().center());
        QToolButton* const buttons[] = {pEditor->btnTheme_VimoLegacy, pEditor->btnTheme_VimoNeo, pEditor->btnTheme_Bizagi};
        for (int run = 0; run < 15; ++run) {
            const bool after = editorsDone();
            const qsizetype before = pProgram.Messages.size();
            const qint64 started = vimotest::teamNow();
            QToolButton* button = buttons[run % 3];
            QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
            const qint64 ended = vimotest::teamNow();
            QSqlQuery off(check);
            const int left = off.exec(themeOffStyle(QStringLiteral("MZ"))) && off.next() ? off.value(0).toInt() : -1;
            vimotest::teamLog(QStringLiteral("theme"), {{QStringLiteral("t0"), started},
                                                        {QStringLiteral("end"), ended},
                                                        {QStringLiteral("after"), after},
                                                        {QStringLiteral("left"), left},
                                                        {QStringLiteral("messages"), jsonList(pProgram.Messages.mid(before))}});
            if (after)
                break;
            QTest::qWait(100);
        }
        if (pEditor->isVisible())
            QTest::mouseClick(pEditor->imgClose, Qt::LeftButton, {}, pEditor->imgClose->rect().center());
    });
    // The ribbon's tab that holds the command (the security tab), then its button, as a person
    // clicks them.
    auto* button = window->findChild<QToolButton*>(QStringLiteral("btnMvimoMethodology"));
    int tab = -1;
    for (int i = 0; button && i < window->pagSubmenu->count(); ++i)
        if (window->pagSubmenu->widget(i)->isAncestorOf(button))
            tab = i;
    if (tab >= 0)
        QTest::mouseClick(window->MenuTitlePanels[size_t(tab)], Qt::LeftButton);
    QApplication::processEvents();
    const bool offered = tab >= 0 && button->isEnabled() && button->isVisible();
    if (offered)
        QTest::mouseClick(button, Qt::LeftButton);
    vimotest::teamLog(QStringLiteral("editor"), {{QStringLiteral("offered"), offered}, {QStringLiteral("shown"), shown}});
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

TEST(TeamThemeAtOnce, UsersSaveWhileThemesRunAndEveryRowEndsAsItsLastWriterLeftIt)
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

    // The hold: the test's named lock, which the trigger waits for at the held model's rows.
    const QString hold = QStringLiteral("vimo-theme-hold-") + repository.database();
    ASSERT_EQ(repository.value(QStringLiteral("SELECT GET_LOCK('%1', 0)").arg(hold)).toInt(), 1);
    ASSERT_TRUE(repository.exec(QStringLiteral("CREATE TRIGGER themeHold BEFORE UPDATE ON dbObjectOcc FOR EACH ROW BEGIN "
                                               "IF OLD.ModelID = '%1' THEN SET @held = GET_LOCK('%2', 120); END IF; END")
                                    .arg(kHeldModel, hold)));

    vimotest::TeamRun run(QCoreApplication::applicationFilePath(), themeTeamArguments());
    for (int u = 0; u < plan.Users; ++u)
        ASSERT_TRUE(run.start(userOf(u), childConfig(QStringLiteral("editor"), plan, repository.database(), u, passwords[u])));
    ASSERT_TRUE(run.start(kThemeUser, {{QStringLiteral("Role"), QStringLiteral("theme")},
                                       {QStringLiteral("User"), kThemeUser},
                                       {QStringLiteral("Password"), themePassword},
                                       {QStringLiteral("Database"), repository.database()},
                                       {QStringLiteral("Editors"), QJsonArray{userOf(0), userOf(1)}}}));
    // Once the theme waits at the held model, each editor's saves begun since are counted until
    // both have one, then the theme goes on (after 30 s in any case).
    qint64 heldAt = -1;
    bool released = false;
    QList<int> savedWhileHeld(plan.Users, 0);
    const auto poll = [&] {
        if (released)
            return;
        if (heldAt < 0) {
            const QVariant waiting = repository.value(
                QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE STATE = 'User lock' AND DB = '%1'")
                    .arg(repository.database()));
            if (waiting.toInt() > 0)
                heldAt = vimotest::teamNow();
            return;
        }
        for (int u = 0; u < plan.Users; ++u) {
            savedWhileHeld[u] = 0;
            for (const QJsonObject& event : run.events(userOf(u)))
                savedWhileHeld[u] += event.value(QStringLiteral("kind")).toString() == QLatin1String("save")
                                     && event.value(QStringLiteral("t0")).toInteger() >= heldAt;
        }
        if (std::all_of(savedWhileHeld.begin(), savedWhileHeld.end(), [](int pSaves) { return pSaves > 0; })
            || vimotest::teamNow() - heldAt > 30000) {
            repository.value(QStringLiteral("SELECT RELEASE_LOCK('%1')").arg(hold));
            released = true;
        }
    };
    EXPECT_TRUE(run.wait(plan.Seconds + 240, poll)) << "the users ran past their time";
    if (!released)
        repository.value(QStringLiteral("SELECT RELEASE_LOCK('%1')").arg(hold));
    EXPECT_GE(heldAt, 0) << "the theme never reached the held model";
    for (int u = 0; u < plan.Users; ++u)
        EXPECT_GT(savedWhileHeld[u], 0) << userOf(u).toStdString() << " saved nothing while the theme was held";
    const std::vector<vimotest::TeamChildResult> children = run.results();
    const Report report = checkTeamRun(children, repository, initial);
    std::printf("%s\n", qPrintable(report.summary()));
    EXPECT_TRUE(report.Problems.isEmpty()) << report.listed(report.Problems).toStdString();
    // No save refused or lost, each wrote what its window showed.
    EXPECT_TRUE(report.Faults.isEmpty()) << report.listed(report.Faults).toStdString();
    EXPECT_GT(report.Saves, plan.Users) << "the users saved next to nothing";

    ASSERT_EQ(children.size(), 3u);
    const vimotest::TeamChildResult& applier = children[2];
    const QList<QJsonObject> editor = applier.eventsOf("editor");
    ASSERT_EQ(editor.size(), 1);
    ASSERT_TRUE(editor[0].value(QStringLiteral("offered")).toBool() && editor[0].value(QStringLiteral("shown")).toBool())
        << eventText(editor[0]).toStdString();
    const QList<QJsonObject> themes = applier.eventsOf("theme");
    int during = 0;
    for (const QJsonObject& theme : themes) {
        // Each theme told done, and the models nobody opens hold its colours.
        EXPECT_EQ(theme.value(QStringLiteral("messages")).toArray(), QJsonArray{kThemeDone}) << eventText(theme).toStdString();
        EXPECT_EQ(theme.value(QStringLiteral("left")).toInt(), 0) << eventText(theme).toStdString();
        during += theme.value(QStringLiteral("after")).toBool() ? 0 : 1;
    }
    EXPECT_GE(during, 1) << "no theme ran while the others worked";
    ASSERT_FALSE(themes.isEmpty());
    EXPECT_TRUE(themes.back().value(QStringLiteral("after")).toBool()) << "no theme ran after the others stopped";
    // A save that ran while a theme did: without one the run proved nothing.
    int beside = 0;
    for (size_t c = 0; c < 2 && c < children.size(); ++c)
        for (const QJsonObject& save : children[c].eventsOf("save")) {
            const qint64 from = save.value(QStringLiteral("t0")).toInteger();
            const qint64 to = from + save.value(QStringLiteral("ms")).toInteger();
            beside += std::any_of(themes.begin(), themes.end(), [&](const QJsonObject& pTheme) {
                return from < pTheme.value(QStringLiteral("end")).toInteger() && to > pTheme.value(QStringLiteral("t0")).toInteger();
            });
        }
    EXPECT_GT(beside, 0) << "no save ran beside a theme";
    std::printf("%d saves ran beside %d themes; %d and %d while the first was held\n", beside, int(themes.size()),
                savedWhileHeld.value(0), savedWhileHeld.value(1));
    // After the last theme every occurrence holds its type's style.
    EXPECT_EQ(repository.value(themeOffStyle()).toInt(), 0);
}

}  // namespace teamtheme
