/*
 * Tests how kClassCertifyUser logs users in, loads their rights and views, and answers which
 * projects, groups and models they may open, on SQLite and on MariaDB. The fixture creates the
 * profile "Analyst" and the user "ana", and the tests add views, models or further users through
 * Repo. Those rows must be there before the login, since cValidateUser loads rights and views and
 * the lookups use what was loaded; a later change counts only after cLoadRights. Refusals are
 * followed on two channels: Status collects the short texts and Recorder the message boxes.
 */
#include "security/kClassCertifyUser.h"

#include "SecurityRepository.h"

#include <QDateTime>

namespace {

const QString kAdmin = QStringLiteral("mvimo");

class CertifyUser : public testing::TestWithParam<DbBackend>
{
protected:
    // User is built on Repo's query, so Repo has to exist and be free of problems first.
    void SetUp() override
    {
        Repo = std::make_unique<SecurityRepository>(GetParam());
        ASSERT_TRUE(Repo->Problem.isEmpty()) << Repo->Problem.toStdString();
        User = std::make_unique<kClassCertifyUser>(Repo->query());
        User->ShowStatus = [this](const QString& pText) { Status << pText; };
        // Rights 3, 9 and 20 are looked up by the tests below. Right 1 is left out, so that a
        // login which granted everything would be noticed.
        Repo->addProfile(QStringLiteral("Analyst"), {41, 3, 9, 20});
        Repo->addUser(QStringLiteral("ana"), anaHash(), QStringLiteral("Analyst"));
    }

    // Ana's stored hash, made once for every case: the hash is salted and checked by login alone,
    // so a shared one tests the same, and each hashing costs as much as a login.
    static const QString& anaHash()
    {
        static const QString hash = kClassCertifyUser::cHashPassword(QStringLiteral("Secret-1"));
        return hash;
    }

    // User is declared after Repo and so destroyed before it, while the query it was given still
    // has its owner's repository around it.
    std::unique_ptr<SecurityRepository> Repo;
    std::unique_ptr<kClassCertifyUser> User;
    QStringList Status;
    SecurityRecorder Recorder;
};

TEST_P(CertifyUser, HashedPasswordLogsInAndLoadsProfileRights)
{
    ASSERT_TRUE(User->cValidateUser(QStringLiteral("ana"), QStringLiteral("Secret-1")));
    EXPECT_TRUE(User->IsLogged);
    EXPECT_EQ(User->UserID, QStringLiteral("ana"));
    EXPECT_EQ(User->UserProfile, QStringLiteral("Analyst"));
    EXPECT_EQ(User->ProfileRights.UserProfile, QStringLiteral("Analyst"));
    EXPECT_TRUE(User->ProfileRights.Right03 && User->ProfileRights.Right09 && User->ProfileRights.Right20);
    EXPECT_FALSE(User->ProfileRights.Right01);
    // A profile with some rights is not full access; that is kept for the administrator's login.
    EXPECT_FALSE(User->cHasFullAccess());
    // A login that succeeds is silent on both channels.
    EXPECT_TRUE(Recorder.Messages.isEmpty());
    EXPECT_TRUE(Status.isEmpty());
}

TEST_P(CertifyUser, RefusalsShowTheirTextsAndLeaveNoUser)
{
    // The password is compared exactly: other case, an empty text and a trailing blank are each
    // refused. The id with quotes has to appear whole in the status text and be treated as an
    // unknown name, which shows that it did not become part of the condition.
    const struct {
        const char* id;
        const char* password;
        const char* status;
        const char* box;
    } cases[] = {
        {"nobody", "Secret-1", "Login failed: Invalid username (nobody)", "Nombre de usuario inválido"},
        {"ana", "secret-1", "Login failed: Invalid password (ana)", "Contraseña de usuario inválida"},
        {"ana", "", "Login failed: Invalid password (ana)", "Contraseña de usuario inválida"},
        {"ana", "Secret-1 ", "Login failed: Invalid password (ana)", "Contraseña de usuario inválida"},
        {"x' OR '1'='1", "Secret-1", "Login failed: Invalid username (x' OR '1'='1)", "Nombre de usuario inválido"},
    };
    for (const auto& c : cases) {
        Status.clear();
        Recorder.Messages.clear();
        // A good login comes before each refusal, so that there is a user, an id and rights to
        // lose. Without it the checks for an empty state would pass on a new object too.
        ASSERT_TRUE(User->cValidateUser(QStringLiteral("ana"), QStringLiteral("Secret-1")));
        EXPECT_FALSE(User->cValidateUser(QString::fromUtf8(c.id), QString::fromUtf8(c.password))) << c.id << "/" << c.password;
        EXPECT_FALSE(User->IsLogged) << c.id;
        // Exactly one text is expected, so the good login before must not have added its own.
        EXPECT_EQ(Status, QStringList{QString::fromUtf8(c.status)}) << c.id;
        // front() needs an entry, so the test stops here if no box was shown.
        ASSERT_EQ(Recorder.Messages.size(), 1) << c.id;
        EXPECT_TRUE(Recorder.Messages.front().startsWith(QStringLiteral("SEGURIDAD DEL SISTEMA\r\n\r\n\r\nDATOS INVÁLIDOS")));
        EXPECT_TRUE(Recorder.Messages.front().endsWith(QString::fromUtf8(c.box))) << c.id;
        // The user before keeps neither his rights nor his id.
        EXPECT_EQ(User->UserID, QStringLiteral("0")) << c.id;
        EXPECT_FALSE(User->ProfileRights.Right03) << c.id;
        EXPECT_EQ(User->QuantViews, 0) << c.id;
    }
}

TEST_P(CertifyUser, IdOfOtherCaseIsRefused)
{
    // MariaDB finds the row by its case-insensitive collation; the exact comparison refuses it.
    const QString expected = GetParam() == DbBackend::MariaDB ? QStringLiteral("Login failed: Invalid password (ANA)")
                                                              : QStringLiteral("Login failed: Invalid username (ANA)");
    // SQLite compares text by case unless told otherwise, so it finds no row and calls the name
    // invalid. On MariaDB the row is found and the refusal comes later, with the text for a wrong
    // password. The result is false on both.
    EXPECT_FALSE(User->cValidateUser(QStringLiteral("ANA"), QStringLiteral("Secret-1")));
    EXPECT_EQ(Status, QStringList{expected});
}

TEST_P(CertifyUser, LegacyPasswordIsAcceptedOnceAndReplacedByItsHash)
{
    const struct {
        const char* id;
        QString stored;
    } cases[] = {
        {"plain", QStringLiteral("Old-Pass")},
        {"ciphered", kClassEncryptation().cEncrypt1(QStringLiteral("Old-Pass"))},
    };
    // Both older forms of storing a password, as plain text and ciphered by cEncrypt1, must lead
    // to the same end.
    for (const auto& c : cases) {
        const QString id = QString::fromUtf8(c.id);
        Repo->addUser(id, c.stored, QStringLiteral("Analyst"));
        // The wrong case must fail before the right password is tried, because a successful login
        // replaces the stored value and the check for an unchanged row would then be lost.
        EXPECT_FALSE(User->cValidateUser(id, QStringLiteral("old-pass"))) << c.id;
        EXPECT_EQ(Repo->rows(QStringLiteral("SELECT UserPassword FROM dbUser WHERE UserID=:U"), {{QStringLiteral("U"), id}})
                      .front()
                      .front(),
                  c.stored)
            << "a wrong password changes nothing";
        ASSERT_TRUE(User->cValidateUser(id, QStringLiteral("Old-Pass"))) << c.id;
        const QString stored =
            Repo->rows(QStringLiteral("SELECT UserPassword FROM dbUser WHERE UserID=:U"), {{QStringLiteral("U"), id}}).front().front();
        // "$argon2id$" is the start of an encoded Argon2id hash, which carries its salt and cost
        // settings with it.
        EXPECT_TRUE(stored.startsWith(QStringLiteral("$argon2id$"))) << c.id;
        EXPECT_TRUE(kClassCertifyUser::cVerifyPasswordHash(stored, QStringLiteral("Old-Pass")));
        // The second login runs against the new hash, so it shows that the user is not locked out
        // by the replacement.
        EXPECT_TRUE(User->cValidateUser(id, QStringLiteral("Old-Pass"))) << c.id;
    }
}

TEST_P(CertifyUser, ProfileNameShorterThanTwoRefusesWithoutMessage)
{
    for (const QVariant& profile : {QVariant(QStringLiteral("A")), QVariant(QString())}) {
        // The login takes the profile name from the Email column, so this gives ana a name of one
        // letter first and then an empty one.
        Repo->exec(QStringLiteral("UPDATE dbUser SET Email=:E WHERE UserID='ana'"), {{QStringLiteral("E"), profile}});
        Recorder.Messages.clear();
        Status.clear();
        // Id and password are right, so the refusal can only come from the profile name. It is the
        // one refusal here without a status text or a box.
        EXPECT_FALSE(User->cValidateUser(QStringLiteral("ana"), QStringLiteral("Secret-1")));
        EXPECT_TRUE(Recorder.Messages.isEmpty());
        EXPECT_TRUE(Status.isEmpty());
        EXPECT_FALSE(User->IsLogged);
        EXPECT_FALSE(User->ProfileRights.Right03);
    }
}

TEST_P(CertifyUser, AdministratorNeedsHisRowAndPasswordAndGetsEveryRight)
{
    // The administrator has no built-in way in: without a row in dbUser his login fails like that
    // of an unknown user.
    EXPECT_FALSE(User->cLoginAdministrator(QStringLiteral("adm")));
    EXPECT_EQ(Status, QStringList{QStringLiteral("Login failed: Invalid username (mvimo)")});

    // His profile "---" has no row in the profile table of this test, yet the login below
    // succeeds. His rights do not depend on one, and the profile reported is "Master".
    Repo->addUser(kAdmin, kClassCertifyUser::cHashPassword(QStringLiteral("adm")), QStringLiteral("---"));
    Status.clear();
    EXPECT_FALSE(User->cLoginAdministrator(QStringLiteral("ADM")));
    EXPECT_EQ(Status, QStringList{QStringLiteral("Login failed: Invalid password (mvimo)")});

    ASSERT_TRUE(User->cLoginAdministrator(QStringLiteral("adm")));
    EXPECT_TRUE(User->cHasFullAccess());
    EXPECT_EQ(User->ProfileRights.UserProfile, QStringLiteral("Master"));
    // The rights are numbered from 1, and cRight reads them by number.
    for (int number = 1; number <= 42; ++number)
        EXPECT_TRUE(User->ProfileRights.cRight(number)) << number;

    // Clearing must take back all 42 rights as well as the id, or the next user at the same object
    // would inherit them.
    User->cClearUser();
    EXPECT_FALSE(User->cHasFullAccess());
    EXPECT_FALSE(User->IsLogged);
    EXPECT_EQ(User->UserID, QStringLiteral("0"));
    for (int number = 1; number <= 42; ++number)
        EXPECT_FALSE(User->ProfileRights.cRight(number)) << "logout keeps right " << number;
}

TEST_P(CertifyUser, ViewsValidNowDecideTheLookups)
{
    // One reading of the clock serves all the dates, so the views keep their distance to each
    // other however long the inserts take.
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime past = now.addDays(-10);
    const QDateTime future = now.addDays(10);
    // The arguments after the user are project, group and model, and the most general one left
    // open decides what a view grants. View 1 has neither group nor model and opens project P1.
    // View 2 names a group and opens G2, but not P2 or its model M9. View 3 has a model without a
    // group and opens M1 with the models below it.
    Repo->addView(1, QStringLiteral("ana"), QStringLiteral("P1"), QVariant(), QVariant(), past, future);
    Repo->addView(2, QStringLiteral("ana"), QStringLiteral("P2"), QStringLiteral("G2"), QStringLiteral("M9"), past, future);
    Repo->addView(3, QStringLiteral("ana"), QStringLiteral("P3"), QVariant(), QStringLiteral("M1"), past, future);
    Repo->addView(4, QStringLiteral("ana"), QStringLiteral("P4"), QVariant(), QVariant(), now.addDays(1), future);  // not yet
    Repo->addView(5, QStringLiteral("ana"), QStringLiteral("P5"), QVariant(), QVariant(), past, now.addSecs(-60));  // over
    Repo->addView(6, QStringLiteral("bob"), QStringLiteral("P6"), QVariant(), QVariant(), past, future);  // someone else
    // Models M1 > M2 > M3, and M5 on its own.
    for (const auto& model : std::vector<std::pair<QString, QVariant>>{{QStringLiteral("M1"), QVariant()},
                                                                       {QStringLiteral("M2"), QStringLiteral("M1")},
                                                                       {QStringLiteral("M3"), QStringLiteral("M2")},
                                                                       {QStringLiteral("M5"), QVariant()}})
        Repo->exec(QStringLiteral("INSERT INTO dbModel (ModelID, GroupID, ModelType, ModelLevel, Width, Height, FlagOpen, ModelIDParent) "
                                  "VALUES (:M, 'G1', 1, 2, 100, 100, 0, :P)"),
                   {{QStringLiteral("M"), model.first}, {QStringLiteral("P"), model.second}});

    ASSERT_TRUE(User->cValidateUser(QStringLiteral("ana"), QStringLiteral("Secret-1")));
    // Views 1 to 3 count; 4 has not begun, 5 ended a minute ago and 6 belongs to bob.
    EXPECT_EQ(User->QuantViews, 3);

    // M3 is allowed through two steps, M3 to M2 to M1, while M5 has no parent and matches no view.
    // "P" and "M" are beginnings of valid ids and must not match them, and MX has no row at all.
    const struct {
        const char* kind;
        const char* id;
        bool expected;
    } cases[] = {
        {"project", "P1", true},  {"project", "P2", false}, {"project", "P3", false}, {"project", "P4", false},
        {"project", "P5", false}, {"project", "P6", false}, {"project", "P", false},  {"group", "G2", true},
        {"group", "G1", false},   {"model", "M9", false},   {"model", "M1", true},    {"model", "M2", true},
        {"model", "M3", true},    {"model", "M5", false},   {"model", "MX", false},   {"model", "M", false},
    };
    for (const auto& c : cases) {
        const QString id = QString::fromUtf8(c.id);
        const std::string kind = c.kind;
        const bool result = kind == "project" ? User->cIsAuthorizedDatabase(id)
                            : kind == "group" ? User->cIsAuthorizedGroup(id)
                                              : User->cIsAuthorizedModel(id);
        EXPECT_EQ(result, c.expected) << c.kind << " " << c.id;
    }
}

TEST_P(CertifyUser, ModelParentsThatLoopEndTheWalk)
{
    const QDateTime now = QDateTime::currentDateTime();
    // The view is on MZ, which is neither MA nor MB, so the walk cannot end by finding a match.
    Repo->addView(1, QStringLiteral("ana"), QStringLiteral("P1"), QVariant(), QStringLiteral("MZ"), now.addDays(-1), now.addDays(1));
    Repo->exec(QStringLiteral("INSERT INTO dbModel (ModelID, GroupID, ModelType, ModelLevel, Width, Height, FlagOpen, ModelIDParent) "
                              "VALUES ('MA', 'G1', 1, 2, 1, 1, 0, 'MB')"));
    Repo->exec(QStringLiteral("INSERT INTO dbModel (ModelID, GroupID, ModelType, ModelLevel, Width, Height, FlagOpen, ModelIDParent) "
                              "VALUES ('MB', 'G1', 1, 2, 1, 1, 0, 'MA')"));
    ASSERT_TRUE(User->cValidateUser(QStringLiteral("ana"), QStringLiteral("Secret-1")));
    // MA leads to MB and MB back to MA. The lookup has to notice that and answer false; without a
    // stop it would never return and the test would hang.
    EXPECT_FALSE(User->cIsAuthorizedModel(QStringLiteral("MA")));
}

TEST_P(CertifyUser, ModelLookupLeavesTheSharedQueryAsItWas)
{
    const QDateTime now = QDateTime::currentDateTime();
    Repo->addView(1, QStringLiteral("ana"), QStringLiteral("P1"), QVariant(), QStringLiteral("M1"), now.addDays(-1), now.addDays(1));
    for (const auto& model : std::vector<std::pair<QString, QVariant>>{{QStringLiteral("M1"), QVariant()},
                                                                       {QStringLiteral("M2"), QStringLiteral("M1")},
                                                                       {QStringLiteral("M5"), QVariant()}})
        Repo->exec(QStringLiteral("INSERT INTO dbModel (ModelID, GroupID, ModelType, ModelLevel, Width, Height, FlagOpen, ModelIDParent) "
                                  "VALUES (:M, 'G1', 1, 2, 100, 100, 0, :P)"),
                   {{QStringLiteral("M"), model.first}, {QStringLiteral("P"), model.second}});
    ASSERT_TRUE(User->cValidateUser(QStringLiteral("ana"), QStringLiteral("Secret-1")));

    // A caller walks the shared query and asks for every row it reads.
    AdoQuery* shared = Repo->query();
    // The fixed order makes the sequence of ids and answers comparable. M2 is the row that matters
    // most: its answer needs the parent M1 to be looked up while this query is still open.
    const QString sql = QStringLiteral("SELECT ModelID FROM dbModel ORDER BY ModelID");
    shared->SetSQL(sql);
    shared->Open();
    QStringList seen;
    QList<bool> answers;
    while (!shared->Eof()) {
        seen << shared->Fields(0)->AsString();
        // If the lookup ran its own statement on the shared query, Eof and Next would from here on
        // work on another result and rows would be skipped or repeated.
        answers << User->cIsAuthorizedModel(seen.back());
        shared->Next();
    }
    EXPECT_EQ(seen, (QStringList{QStringLiteral("M1"), QStringLiteral("M2"), QStringLiteral("M5")}));
    EXPECT_EQ(answers, (QList<bool>{true, true, false}));
    // The text, the open state and the row count are checked as well, since a query reopened by
    // the lookup could still have given the right rows by chance.
    EXPECT_EQ(shared->SQL(), sql);
    EXPECT_TRUE(shared->Active());
    EXPECT_EQ(shared->RecordCount(), 3);
}

TEST_P(CertifyUser, ReloadReplacesRightsAndViews)
{
    ASSERT_TRUE(User->cValidateUser(QStringLiteral("ana"), QStringLiteral("Secret-1")));
    // P7 is refused before its view exists, so the later yes can only come from the reload.
    EXPECT_FALSE(User->cIsAuthorizedDatabase(QStringLiteral("P7")));
    const QDateTime now = QDateTime::currentDateTime();
    Repo->addView(7, QStringLiteral("ana"), QStringLiteral("P7"), QVariant(), QVariant(), now.addDays(-1), now.addDays(1));
    // The change goes straight to the table. Right 20 was granted at login, and the reload has to
    // take it away as well as add the new view.
    Repo->exec(QStringLiteral("UPDATE dbUserProfile SET Right20=0 WHERE UserProfile='Analyst'"));
    // Reloading needs no password and leaves the user logged in.
    EXPECT_TRUE(User->cLoadRights());
    EXPECT_TRUE(User->IsLogged);
    EXPECT_TRUE(User->cIsAuthorizedDatabase(QStringLiteral("P7")));
    EXPECT_FALSE(User->ProfileRights.Right20);
}

TEST(PasswordHash, SaltedAndVerified)
{
    const QString first = kClassCertifyUser::cHashPassword(QStringLiteral("Contraseña"));
    const QString second = kClassCertifyUser::cHashPassword(QStringLiteral("Contraseña"));
    // The same password gives two different texts because each hash has its own random salt.
    // Stored hashes can therefore not be compared with a new one as text; cVerifyPasswordHash has
    // to do it.
    EXPECT_NE(first, second);
    EXPECT_LT(first.size(), 128) << "fits dbUser.UserPassword";
    EXPECT_TRUE(kClassCertifyUser::cVerifyPasswordHash(first, QStringLiteral("Contraseña")));
    // A single letter, n for ñ, is enough to fail, so accented letters are not simplified before
    // hashing.
    EXPECT_FALSE(kClassCertifyUser::cVerifyPasswordHash(first, QStringLiteral("Contrasena")));
    // A stored value that is no hash is refused even when it equals the password. Accepting the
    // older forms is the task of cValidateUser, not of this check.
    EXPECT_FALSE(kClassCertifyUser::cVerifyPasswordHash(QStringLiteral("Contraseña"), QStringLiteral("Contraseña")));
}

// Each TEST_P above runs once per backend; the PasswordHash test needs no database and runs once.
INSTANTIATE_TEST_SUITE_P(Backends, CertifyUser, testing::Values(DbBackend::SQLite, DbBackend::MariaDB), backendName);

}  // namespace
