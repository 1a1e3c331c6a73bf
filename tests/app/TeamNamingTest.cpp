// Two users naming one new object of a type whose names are unique in the project, at once, each
// in a program process of his own logged in through the login dialog on one MariaDB repository
// (TeamAtOnce.h): each opens a model of his own in the shared project by clicks, points at its new
// role (then its new system), presses F2 and types the same name, and both save the name at the
// same millisecond. One definition bears the name; the second user is asked whether to use the
// existing object, with no transaction (and so no lock) open, and gets what he answers.
#include "TeamAtOnce.h"

#include "methodology/kClassMethodology.h"

#include <QCoreApplication>

namespace teamnaming {
namespace {

using namespace teamtest;

// Compared whole with the single entry of the asked user's question list, so the outer spaces and
// each \r\n count as much as the words.
const QString kNamingQuestion = QString::fromUtf8(
    " CONFIRMACIÓN DEL SISTEMA \r\n \r\n Sistema ha detectado que ya existe \r\n \r\n objeto utilizando el nombre "
    "digitado. \r\n \r\n Crear nueva ocurrencia del objeto existente ? ");

// The rounds: the object type, its occurrence's key in each model, the name both type, and the
// answer of the user who is asked (Yes: the existing object; No: a name of his own).
struct NamingRound
{
    // Serves both the methodology's rules and the ObjectType column that the final count filters
    // on.
    int Type;
    // Part of the object's id, the occurrence's id and the barrier's name, and the key by which
    // the parent groups the reports, so it must differ between rounds.
    const char* Key;
    // Decoded as UTF-8 when typed and put between single quotes in the count query without
    // escaping, so a name with an apostrophe would break that SQL.
    const char* Name;
    // Also picks the expected end state: true means both occurrences share one ObjectID, false
    // means two ObjectIDs and a second name ending in " #01".
    bool Answer;
};
// Both children walk this table in the same order, so they reach each round's barrier together; an
// order that differed between them would leave each waiting for the other.
const NamingRound kNamingRounds[] = {{23, "rol", "Jefe de compras", true}, {30, "sistema", "ERP central", false}};

// Users count from 0 and model ids from 1: user 0 gets MN1, user 1 gets MN2.
QString namingModelOf(int pUser)
{
    return QStringLiteral("MN%1").arg(pUser + 1);
}
// For model MN1 and key "rol" this gives SMN1-rol. The set-up, the child and the final query all
// build the id here, so they agree on it.
QString namingOccurrenceOf(const QString& pModel, const char* pKey)
{
    return QStringLiteral("S%1-%2").arg(pModel, QLatin1String(pKey));
}
// The parent lists these names in each child's configuration and the child waits on the same
// string, for example name-rol.
QString namingBarrierOf(const char* pKey)
{
    return QStringLiteral("name-") + QLatin1String(pKey);
}

const QStringList& teamNamingArguments()
{
    // The child is a disabled test of this same executable: the first flag lets it run, the filter
    // keeps the other tests out of the child process.
    static const QStringList arguments = {QStringLiteral("--gtest_also_run_disabled_tests"),
                                          QStringLiteral("--gtest_filter=TeamNaming.DISABLED_Child")};
    return arguments;
}

// A model type in which both round types may be made; 0 for none.
int namingModelType(kClassMethodology& pMethodology)
{
    // Takes the lowest type code whose rules allow every round's object type; one refusal turns
    // the flag false for that code and the search moves on.
    for (int type = 1; type <= 300; ++type) {
        bool all = true;
        for (const NamingRound& round : kNamingRounds)
            all = all && pMethodology.cModObjCanCreateDef(type, round.Type);
        if (all)
            return type;
    }
    return 0;
}

// A model of the type for each user in the shared group, each with a new object (its type's
// default name) of each round's type. Empty when written, else why not.
QString writeNamingModels(vimotest::TeamRepository& pRepository, int pUsers)
{
    AdoQuery query(&pRepository.connection());
    kClassMethodology methodology;
    // The rules and default names used below come from these loads, so they run first; the first
    // that fails ends the set-up.
    if (!methodology.cLoadModelTypes(&query) || !methodology.cLoadObjectTypes(&query)
        || !methodology.cLoadModelObjectRules(&query))
        return QStringLiteral("the methodology did not load");
    const int modelType = namingModelType(methodology);
    if (modelType == 0)
        return QStringLiteral("no model type makes both types");
    const QString user = QStringLiteral("preparacion"), machine = QStringLiteral("pc");
    for (int u = 0; u < pUsers; ++u) {
        const QString model = namingModelOf(u);
        // The insert must succeed and the update must then touch exactly one row; an update that
        // matches nothing counts as a failure too.
        if (!kfgInsertModel(&query, model, kTeamGroup, QString(), QStringLiteral("Nombres %1").arg(u + 1), modelType, 1,
                            QString(), user, machine)
            || kfgQueryExec(&query,
                            QStringLiteral("UPDATE dbModel SET Bench1Value=100, Bench2Value=0, Bench3Value=0 WHERE ModelID=:M"),
                            {{QStringLiteral("M"), model}})
                   != 1)
            return QStringLiteral("model not written");
        // The first round's object is placed at 64 and the second's at 384, which keeps them apart
        // so that pointing at one's centre does not hit the other.
        int x = 64;
        for (const NamingRound& round : kNamingRounds) {
            const QString id = QStringLiteral("O%1-%2").arg(model, QLatin1String(round.Key));
            // Each user starts with a definition of his own, OMN1-rol and OMN2-rol in the first
            // round, under the default name. That gives two ObjectIDs per round, so a later count
            // of one proves that an occurrence was moved to the other's definition.
            if (!kfgInsertObject(&query, id, kTeamGroup, methodology.cObjDataDefaultName(round.Type, false), round.Type,
                                 QString(), QString(), user, machine, 2)
                || !kfgInsertObjOcc(&query, namingOccurrenceOf(model, round.Key), round.Type, id, model, x, 96, 160, 80, 0,
                                    -1, -1, -1, user, machine, 1, 0))
                return QStringLiteral("object not written");
            x += 320;
        }
    }
    return QString();
}

// The user's part: his model opened by clicks; for each round the object's rename dialog by F2
// over it, the name typed and saved at the moment the other saves his; then the model saved
// and closed.
void teamNamer(vimotest::TeamProgram& pProgram, const QJsonObject& pConfig)
{
    TeamHand hand(pProgram, pConfig);
    const QString model = pConfig.value(QStringLiteral("OpenModel")).toString();
    // A window without the lock cannot be used for the renames, so the child reports it and stops
    // before any barrier.
    TfrmModel* opened = hand.openByClicks(kTeamProject, model);
    if (!opened || !opened->LockHeld) {
        hand.problem(QStringLiteral("the model did not open for editing"));
        return;
    }
    for (const NamingRound& round : kNamingRounds) {
        comTObj* object = TfrmModel::FFindOccurrence(opened, namingOccurrenceOf(model, round.Key));
        if (!object || !hand.area().contains(TeamHand::centre(object))) {
            hand.problem(QStringLiteral("the new object is not in view"));
            return;
        }
        // Messages and Questions grow over the whole run; these sizes mark where the round starts,
        // so that mid() below reports this round's entries alone.
        const qsizetype before = pProgram.Messages.size();
        const qsizetype asked = pProgram.Questions.size();
        pProgram.Answers = {round.Answer};
        bool inTransaction = false;
        // Once true the flag stays true, so a single call made inside a transaction is enough to
        // be reported. The handler holds a reference to a local of this loop pass and must be
        // removed before the pass ends.
        pProgram.OnMessage = [&](const QString&) {
            inTransaction = inTransaction || pProgram.window()->Services.Connection->InTransaction();
        };
        // All start false, so a dialog that never comes is reported as not shown and fails the
        // parent's check.
        bool met = false, shown = false, stayedOpen = false;
        // Registered before F2 is pressed, because this handler is what fills in and closes the
        // dialog that the key brings up.
        vimotest::onModal<TfrmEditObjName>(hand.window(), [&](TfrmEditObjName* pDialog) {
            shown = true;
            QApplication::setActiveWindow(pDialog);
            (void)QTest::qWaitForWindowActive(pDialog);
            pDialog->edtName->setFocus();
            // With the old name selected, the typed text replaces it instead of being added to it.
            pDialog->edtName->selectAll();
            QTest::keyClicks(pDialog->edtName, QString::fromUtf8(round.Name));
            // The wait stands after the typing and right before the save key, so differences in
            // opening and typing time do not spread the two saves apart.
            met = vimotest::teamBarrier(namingBarrierOf(round.Key));
            QTest::keyClick(pDialog->edtName, Qt::Key_S, Qt::ControlModifier);
            // keyClick returns after the key has been handled, so a dialog still visible here did
            // not accept the name. It is then closed by its button so that the run can go on, and
            // the parent fails the round.
            stayedOpen = pDialog->isVisible();
            if (stayedOpen)
                QTest::mouseClick(pDialog->btnClose, Qt::LeftButton);
        });
        // F2 acts on the object under the pointer, so the pointer moves there first.
        hand.Hand.pointTo(TeamHand::centre(object));
        hand.Hand.key(Qt::Key_F2);
        hand.window()->activateWindow();
        QApplication::setActiveWindow(hand.window());
        QApplication::processEvents();
        // Handler and answers are cleared before the next round, so neither a dangling reference
        // nor an unused answer is carried over.
        pProgram.OnMessage = {};
        pProgram.Answers.clear();
        // The parent reads these fields by the same names. Object id and name are taken after the
        // dialog has closed, so they show what the occurrence ended up with.
        vimotest::teamLog(QStringLiteral("named"), {{QStringLiteral("key"), QLatin1String(round.Key)},
                                                    {QStringLiteral("shown"), shown},
                                                    {QStringLiteral("met"), met},
                                                    {QStringLiteral("stayedOpen"), stayedOpen},
                                                    {QStringLiteral("asked"), jsonList(pProgram.Questions.mid(asked))},
                                                    {QStringLiteral("messages"), jsonList(pProgram.Messages.mid(before))},
                                                    {QStringLiteral("inTransaction"), inTransaction},
                                                    {QStringLiteral("object"), object->cObjectID},
                                                    {QStringLiteral("name"), object->cName}});
    }
    // One save after both rounds; the parent expects exactly one matching save event from each
    // child.
    hand.save(model, {});
    hand.close(model, true);
}

int teamNamingChild()
{
    return vimotest::teamChildRun(teamNamer);
}

}  // namespace

TEST(TeamNaming, DISABLED_Child)
{
    // Stops the test when someone runs the disabled tests by hand, where there is no parent to
    // configure it.
    ASSERT_TRUE(vimotest::teamIsChild()) << "run by TeamNaming's other cases only";
    EXPECT_EQ(teamNamingChild(), 0);
}

TEST(TeamNaming, TwoUsersNamingOneNewUniqueObjectAtOnceMakeOneDefinition)
{
    Plan plan = twoUserPlan(4);
    vimotest::TeamRepository repository;
    QStringList passwords;
    // The shared repository and the users' passwords must exist before the naming models, which go
    // into its group.
    QString problem = writeTeamRepository(repository, plan, passwords);
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    problem = writeNamingModels(repository, plan.Users);
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    QStringList barriers;
    for (const NamingRound& round : kNamingRounds)
        barriers << namingBarrierOf(round.Key);

    vimotest::TeamRun run(QCoreApplication::applicationFilePath(), teamNamingArguments());
    for (int u = 0; u < plan.Users; ++u) {
        QJsonObject config = childConfig(QStringLiteral("namer"), plan, repository.database(), u, passwords[u]);
        config.insert(QStringLiteral("Barriers"), jsonList(barriers));
        config.insert(QStringLiteral("OpenModel"), namingModelOf(u));
        ASSERT_TRUE(run.start(userOf(u), config));
    }
    // A timeout is recorded without ending the test, so the children's output and events below
    // still get reported.
    EXPECT_TRUE(run.wait(300)) << "the users ran past their time";
    const std::vector<vimotest::TeamChildResult> children = run.results();
    ASSERT_EQ(children.size(), 2u);
    std::map<QString, std::vector<QJsonObject>> named;  // by round
    for (const vimotest::TeamChildResult& child : children) {
        EXPECT_TRUE(child.Ended && child.ExitCode == 0) << child.Name.toStdString() << "\n" << child.OutputTail.toStdString();
        // Counts just the saves whose "equal" is true, so a missing save and one that wrote
        // something else both give 0.
        int saves = 0;
        for (const QJsonObject& event : child.Events) {
            const QString kind = event.value(QStringLiteral("kind")).toString();
            if (kind == QLatin1String("problem") || kind == QLatin1String("save-failed"))
                ADD_FAILURE() << child.Name.toStdString() << ": " << eventText(event).toStdString();
            else if (kind == QLatin1String("named"))
                named[event.value(QStringLiteral("key")).toString()].push_back(event);
            else if (kind == QLatin1String("save"))
                saves += event.value(QStringLiteral("equal")).toBool() ? 1 : 0;
        }
        EXPECT_EQ(saves, 1) << child.Name.toStdString() << "'s model save did not write what his window shows";
    }

    for (const NamingRound& round : kNamingRounds) {
        SCOPED_TRACE(round.Name);
        // Indexing the map creates an empty list for a round nobody reported, which the size check
        // then catches.
        const std::vector<QJsonObject>& both = named[QLatin1String(round.Key)];
        ASSERT_EQ(both.size(), 2u);
        int askedUsers = 0;
        for (const QJsonObject& event : both) {
            EXPECT_TRUE(event.value(QStringLiteral("shown")).toBool() && event.value(QStringLiteral("met")).toBool()
                        && !event.value(QStringLiteral("stayedOpen")).toBool())
                << eventText(event).toStdString();
            const QJsonArray asked = event.value(QStringLiteral("asked")).toArray();
            if (!asked.isEmpty()) {
                ++askedUsers;
                EXPECT_EQ(asked, QJsonArray{kNamingQuestion}) << eventText(event).toStdString();
                EXPECT_FALSE(event.value(QStringLiteral("inTransaction")).toBool())
                    << "the question came while the names' lock was held: " << eventText(event).toStdString();
            }
        }
        // Either user may come second, so the number of users asked is checked, not which one it
        // was.
        EXPECT_EQ(askedUsers, 1) << "the second to name is asked, the first is not";
        // The first arg fills %1 with the type; the second fills %2 and %3 in one pass, so text in
        // the name is not taken for a marker.
        const QString inProject = QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE ObjectType = %1 AND Name = '%2' AND GroupID IN "
                                                 "(SELECT GroupID FROM dbGroup WHERE DatabaseID = '%3')")
                                      .arg(round.Type)
                                      .arg(QString::fromUtf8(round.Name), kTeamProject);
        EXPECT_EQ(repository.value(inProject).toInt(), 1) << "one definition bears the name";
        // Both users' occurrences are looked up: one distinct ObjectID means they share a
        // definition, two mean each kept his own.
        const QString occurrences = QStringLiteral("SELECT COUNT(DISTINCT ObjectID) FROM dbObjectOcc WHERE ObjectOccID IN ('%1', '%2')")
                                        .arg(namingOccurrenceOf(namingModelOf(0), round.Key),
                                             namingOccurrenceOf(namingModelOf(1), round.Key));
        if (round.Answer) {
            EXPECT_EQ(repository.value(occurrences).toInt(), 1) << "the asked user's occurrence shows the existing object";
        } else {
            EXPECT_EQ(repository.value(occurrences).toInt(), 2);
            // Works on a copy of the count query with the name swapped, here 'ERP central #01',
            // and expects one such definition in the project.
            EXPECT_EQ(repository.value(QString(inProject).replace(QString::fromUtf8(round.Name),
                                                                  QString::fromUtf8(round.Name) + QStringLiteral(" #01")))
                          .toInt(),
                      1)
                << "the asked user's object takes a name of its own";
        }
    }
    // After both children have ended, no model may still be marked open and no user still listed
    // as working.
    EXPECT_EQ(repository.table(QStringLiteral("SELECT ModelID FROM dbModel WHERE FlagOpen = 1")), QStringList());
    EXPECT_EQ(repository.table(QStringLiteral("SELECT UserID FROM dbUserWorking")), QStringList());
}

}  // namespace teamnaming
