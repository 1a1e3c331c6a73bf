// Two administrators at once, each in a program process of his own logged in through the login
// dialog on one MariaDB repository (TeamAtOnce.h): at one moment both create the same account
// (the accounts list, "Crear", the editor's fields typed), then the same profile, then the same
// view of a project for one user, each saved with the editor's button at the same millisecond.
// One account, one profile, one view is made; one administrator is told it is saved, the other
// gets the editor's own refusal, shown while no transaction (and so no lock) is open.
#include "TeamAtOnce.h"

#include "account/FormEditAccount.h"
#include "account/FormEditProfile.h"
#include "account/FormUserAccounts.h"
#include "account/FormUserProfiles.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>

namespace teamadmins {
namespace {

using namespace teamtest;

// Races two program processes over the same new record and checks that exactly one save wins. The
// parent case writes a repository, starts this test program twice on the disabled child case, and
// reads the events both log. In each round a child creates an account, a profile and a view,
// waiting at a barrier before each save. Names of records and barriers come from shared functions
// of the round, so parent and children agree on them without exchanging anything. The parent
// groups the events by kind and round and then counts the rows in the database itself.
constexpr int kAdminRounds = 2;

// The refusal is compared as a whole message, so the blanks and line ends are part of the expected
// text.
const QString kAccountExists =
    QStringLiteral(" CUENTA DE USUARIO \r\n \r\n Usuario ya existe \r\n \r\n Intentar otro usuario ");
const QString kProfileExists =
    QStringLiteral(" PERFIL DE USUARIO \r\n \r\n Perfil de usuario ya existe \r\n \r\n Ingresar uno nuevo ");
const QString kViewExists = QStringLiteral("El usuario ya tiene los derechos asignados al proyecto");

QString adminAccountOf(int pRound)
{
    // Both processes derive the name from the round alone, which makes them collide: each types
    // compartido1 in round 1.
    return QStringLiteral("compartido%1").arg(pRound);
}
QString adminProfileOf(int pRound)
{
    return QStringLiteral("Auditor %1").arg(pRound);
}
// The user each round's view is for: an account without views.
QString adminVisitorOf(int pRound)
{
    // The parent adds these users before any child starts, because the view editor can only choose
    // an account that already exists.
    return QStringLiteral("visita%1").arg(pRound);
}
QString adminBarrierOf(const char* pKind, int pRound)
{
    // Kind "view" in round 2 gives view-2. The parent lists the same names in each child's
    // configuration.
    return QStringLiteral("%1-%2").arg(QLatin1String(pKind)).arg(pRound);
}

const QStringList& teamAdminsArguments()
{
    // The child case is disabled so that an ordinary test run skips it; the first flag lifts that
    // and the filter leaves it as the only case run.
    static const QStringList arguments = {QStringLiteral("--gtest_also_run_disabled_tests"),
                                          QStringLiteral("--gtest_filter=TeamAdministrators.DISABLED_Child")};
    return arguments;
}

// One save of an editor: the messages it showed and whether one came while the program's
// connection had a transaction open.
struct AdminSave
{
    // The message count is noted so that log() reports only later messages. The hook captures this
    // object's address, so the object must stay where it is until its destructor removes the hook.
    AdminSave(vimotest::TeamProgram& pProgram) : Program(pProgram), Before(pProgram.Messages.size())
    {
        Program.OnMessage = [this](const QString&) {
            const TfrmMDI* window = Program.window();
            // The flag is only ever raised: one message shown inside a transaction marks the whole
            // save, even if later ones come outside it.
            InTransaction = InTransaction || (window && window->Services.Connection->InTransaction());
        };
    }
    // Without this the program would call a hook that refers to a destroyed object at its next
    // message.
    ~AdminSave() { Program.OnMessage = {}; }
    void log(const char* pKind, int pRound, bool pSaved, QJsonObject pEvent = {})
    {
        pEvent.insert(QStringLiteral("round"), pRound);
        pEvent.insert(QStringLiteral("saved"), pSaved);
        pEvent.insert(QStringLiteral("inTransaction"), InTransaction);
        pEvent.insert(QStringLiteral("messages"), jsonList(Program.Messages.mid(Before)));
        vimotest::teamLog(QLatin1String(pKind), pEvent);
    }
    vimotest::TeamProgram& Program;
    qsizetype Before;
    bool InTransaction = false;
};

// The save pressed once every administrator has come to the barrier; true when the editor closed
// on it (saved). An editor left open is closed.
bool adminSaveAtOnce(QDialog* pEditor, QAbstractButton* pSave, const QString& pBarrier, bool& pMet)
{
    // The save is pressed even if the barrier was not met; the caller logs the result and the
    // parent rejects such a round.
    pMet = vimotest::teamBarrier(pBarrier);
    QTest::mouseClick(pSave, Qt::LeftButton);
    // The simulated click returns after the save has been handled, including any refusal, so
    // visibility now tells the outcome.
    const bool saved = !pEditor->isVisible();
    if (pEditor->isVisible())
        pEditor->reject();
    return saved;
}

// The accounts list, "Crear", the new account's fields typed and its profile chosen, the save
// button pressed at the moment the other administrator presses his.
void adminCreateAccount(TeamHand& pHand, vimotest::TeamProgram& pProgram, int pRound)
{
    AdminSave save(pProgram);
    bool saved = false, met = false;
    QString chosen;
    // The handlers are set up before the command runs, because a modal dialog blocks its caller.
    // The inner one is registered from within the list for the same reason, ahead of the click on
    // "Crear".
    vimotest::onModal<TfrmUserAccounts>(pHand.window(), [&](TfrmUserAccounts* pList) {
        vimotest::onModal<TfrmEditAccount>(pHand.window(), [&](TfrmEditAccount* pEditor) {
            vimotest::activate(pEditor);
            pEditor->edtUserID->setFocus();
            QTest::keyClicks(pEditor->edtUserID, adminAccountOf(pRound));
            pEditor->edtPassword->setFocus();
            QTest::keyClicks(pEditor->edtPassword, QStringLiteral("clave-compartida"));
            pEditor->edtFullName->setFocus();
            QTest::keyClicks(pEditor->edtFullName, QStringLiteral("Cuenta compartida"));
            // chooseInList returns an empty text on success, so a non-empty value says why the
            // profile was not chosen.
            chosen = chooseInList(pEditor->cboProfile, kTeamProfile);
            saved = adminSaveAtOnce(pEditor, pEditor->btnSave, adminBarrierOf("account", pRound), met);
        });
        QTest::mouseClick(pList->btnCreate, Qt::LeftButton);
        // This click is reached only once the editor has closed, and it ends the list so that the
        // command can return.
        QTest::mouseClick(pList->btnClose, Qt::LeftButton);
    });
    // The handlers run during this call, so the flags are final when logged. If the command is not
    // offered, none of them runs and all the flags stay false.
    const bool offered = pHand.command("actSecurityUsers");
    save.log("account", pRound, saved,
             {{QStringLiteral("offered"), offered}, {QStringLiteral("met"), met}, {QStringLiteral("notChosen"), chosen}});
}

// The profiles list, "Crear", the name and description typed, the save pressed at one moment.
void adminCreateProfile(TeamHand& pHand, vimotest::TeamProgram& pProgram, int pRound)
{
    AdminSave save(pProgram);
    bool saved = false, met = false;
    vimotest::onModal<TfrmUserProfiles>(pHand.window(), [&](TfrmUserProfiles* pList) {
        // The same nesting as for accounts: this handler must be waiting before "Crear" opens the
        // editor.
        vimotest::onModal<TfrmEditProfile>(pHand.window(), [&](TfrmEditProfile* pEditor) {
            vimotest::activate(pEditor);
            pEditor->edtProfile->setFocus();
            QTest::keyClicks(pEditor->edtProfile, adminProfileOf(pRound));
            pEditor->edtDescription->setFocus();
            QTest::keyClicks(pEditor->edtDescription, QStringLiteral("Auditores internos"));
            saved = adminSaveAtOnce(pEditor, pEditor->btnSave, adminBarrierOf("profile", pRound), met);
        });
        QTest::mouseClick(pList->btnCreate, Qt::LeftButton);
        QTest::mouseClick(pList->btnClose, Qt::LeftButton);
    });
    const bool offered = pHand.command("actSecurityProfiles");
    save.log("profile", pRound, saved, {{QStringLiteral("offered"), offered}, {QStringLiteral("met"), met}});
}

// The views list, "Crear", the visitor and the shared project chosen in the lists, the save
// pressed at one moment.
void adminCreateView(TeamHand& pHand, vimotest::TeamProgram& pProgram, int pRound)
{
    AdminSave save(pProgram);
    bool saved = false, met = false;
    QString chosen;
    vimotest::onModal<TfrmUserRoles>(pHand.window(), [&](TfrmUserRoles* pViews) {
        vimotest::onModal<TfrmEditRole>(pHand.window(), [&](TfrmEditRole* pEditor) {
            vimotest::activate(pEditor);
            // The two results are joined, so the text is empty only when both the user and the
            // project were chosen.
            chosen = chooseInList(pEditor->cboUserName, adminVisitorOf(pRound))
                     + chooseInList(pEditor->cboProjectName, QStringLiteral("Equipo"));
            saved = adminSaveAtOnce(pEditor, pEditor->btnSave, adminBarrierOf("view", pRound), met);
        });
        QTest::mouseClick(pViews->btnCreate, Qt::LeftButton);
        QTest::mouseClick(pViews->btnClose, Qt::LeftButton);
    });
    // The views command opens the list that the outer handler works, so met and saved are known
    // once it returns.
    const bool offered = pHand.command("actSecurityViews");
    save.log("view", pRound, saved,
             {{QStringLiteral("offered"), offered}, {QStringLiteral("met"), met}, {QStringLiteral("notChosen"), chosen}});
}

int teamAdminsChild()
{
    return vimotest::teamChildRun([](vimotest::TeamProgram& pProgram, const QJsonObject& pConfig) {
        TeamHand hand(pProgram, pConfig);
        // TeamHand rejects any dialog it does not know, which would close these before their
        // fields are typed. The view windows are exempt there already and need no entry.
        hand.LeaveOpen = {QStringLiteral("TfrmUserAccounts"), QStringLiteral("TfrmEditAccount"),
                          QStringLiteral("TfrmUserProfiles"), QStringLiteral("TfrmEditProfile")};
        // Both children must go through kinds and rounds in the same order, or each would wait at
        // a barrier the other has not reached.
        for (int round = 1; round <= kAdminRounds; ++round) {
            adminCreateAccount(hand, pProgram, round);
            adminCreateProfile(hand, pProgram, round);
            adminCreateView(hand, pProgram, round);
        }
    });
}

}  // namespace

TEST(TeamAdministrators, DISABLED_Child)
{
    // The case needs the configuration a parent hands over, so a direct run stops here.
    ASSERT_TRUE(vimotest::teamIsChild()) << "run by TeamAdministrators's other cases only";
    EXPECT_EQ(teamAdminsChild(), 0);
}

TEST(TeamAdministrators, TwoMakingOneAccountOneProfileAndOneViewAtOnceMakeEachOnce)
{
    // Two users and one shared model of four objects; no private models and no project creation,
    // since only the shared project matters here.
    Plan plan = twoUserPlan(4);
    vimotest::TeamRepository repository;
    QStringList passwords;
    const QString problem = writeTeamRepository(repository, plan, passwords);
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    QStringList barriers;
    for (int round = 1; round <= kAdminRounds; ++round) {
        // The visitor gets an account but no view, so the view made in the round is his first.
        ASSERT_TRUE(repository.addUser(adminVisitorOf(round), newPassword(), kTeamProfile));
        for (const char* kind : {"account", "profile", "view"})
            barriers << adminBarrierOf(kind, round);
    }

    vimotest::TeamRun run(QCoreApplication::applicationFilePath(), teamAdminsArguments());
    for (int u = 0; u < 2; ++u) {
        QJsonObject config = childConfig(QStringLiteral("admin"), plan, repository.database(), u, passwords[u]);
        config.insert(QStringLiteral("Barriers"), jsonList(barriers));
        ASSERT_TRUE(run.start(userOf(u), config));
    }
    // An expectation and not an assertion, so that the logs are still examined when a child ran
    // out of time.
    EXPECT_TRUE(run.wait(300)) << "the administrators ran past their time";
    const std::vector<vimotest::TeamChildResult> children = run.results();
    ASSERT_EQ(children.size(), 2u);
    std::map<QString, std::vector<QJsonObject>> saves;  // by kind and round
    for (const vimotest::TeamChildResult& child : children) {
        // The child's last output is added to the failure, since its own test messages appear in
        // another process.
        EXPECT_TRUE(child.Ended && child.ExitCode == 0) << child.Name.toStdString() << "\n" << child.OutputTail.toStdString();
        for (const QJsonObject& event : child.Events) {
            const QString kind = event.value(QStringLiteral("kind")).toString();
            if (kind == QLatin1String("problem"))
                ADD_FAILURE() << child.Name.toStdString() << ": " << eventText(event).toStdString();
            // An event of kind account in round 1 is filed under account-1, where the two
            // children's entries meet.
            if (kind == QLatin1String("account") || kind == QLatin1String("profile") || kind == QLatin1String("view"))
                saves[kind + u'-' + QString::number(event.value(QStringLiteral("round")).toInt())].push_back(event);
        }
    }

    // One row for each kind: the refusal its editor must show and a function building the query
    // that counts the round's record. The lambdas capture nothing, so they convert to plain
    // function pointers.
    const struct
    {
        const char* Kind;
        QString Refusal;
        QString (*Count)(int);
    } kinds[] = {
        {"account", kAccountExists,
         [](int pRound) { return QStringLiteral("SELECT COUNT(*) FROM dbUser WHERE UserID = '%1'").arg(adminAccountOf(pRound)); }},
        {"profile", kProfileExists,
         [](int pRound) {
             return QStringLiteral("SELECT COUNT(*) FROM dbUserProfile WHERE UserProfile = '%1'").arg(adminProfileOf(pRound));
         }},
        {"view", kViewExists,
         [](int pRound) {
             return QStringLiteral("SELECT COUNT(*) FROM dbUserDatabase WHERE UserID = '%1' AND DatabaseID = '%2'")
                 .arg(adminVisitorOf(pRound), kTeamProject);
         }},
    };
    for (int round = 1; round <= kAdminRounds; ++round)
        for (const auto& k : kinds) {
            SCOPED_TRACE(std::string(k.Kind) + " " + std::to_string(round));
            // Indexing creates an empty list for a missing key, so a save that was never logged
            // fails the size check below.
            const std::vector<QJsonObject>& both = saves[QLatin1String(k.Kind) + u'-' + QString::number(round)];
            ASSERT_EQ(both.size(), 2u);
            int saved = 0;
            for (const QJsonObject& event : both) {
                // Both children must have reached the editor, met at the barrier and chosen their
                // entries; otherwise a single save would prove nothing about simultaneous ones.
                EXPECT_TRUE(event.value(QStringLiteral("offered")).toBool() && event.value(QStringLiteral("met")).toBool()
                            && event.value(QStringLiteral("notChosen")).toString().isEmpty())
                    << "the editor was not reached as a person reaches it: " << eventText(event).toStdString();
                // A message box waits for a person, so a transaction open behind it would hold its
                // locks for as long as the box stays up.
                EXPECT_FALSE(event.value(QStringLiteral("inTransaction")).toBool())
                    << "a box was shown while the writers' lock was held: " << eventText(event).toStdString();
                const QJsonArray messages = event.value(QStringLiteral("messages")).toArray();
                if (event.value(QStringLiteral("saved")).toBool()) {
                    ++saved;
                    EXPECT_TRUE(messages.isEmpty()) << eventText(event).toStdString();
                } else {
                    // The refused child must have seen exactly one message, with this text and no
                    // database error beside it.
                    EXPECT_EQ(messages, QJsonArray{k.Refusal}) << eventText(event).toStdString();
                }
            }
            EXPECT_EQ(saved, 1) << "one administrator saves, the other is refused";
            // The table is counted independently of what the children reported, so two rows would
            // show up even if one child claimed a refusal.
            EXPECT_EQ(repository.value(k.Count(round)).toInt(), 1) << "made once";
        }
    // Both programs have ended by now, so no presence row of a logged-in user may remain.
    EXPECT_EQ(repository.table(QStringLiteral("SELECT UserID FROM dbUserWorking")), QStringList());
}

}  // namespace teamadmins
