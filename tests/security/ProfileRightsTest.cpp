/*
 * Stores users, profiles and database views as real rows and checks what kClassProfileRights and
 * kClassUserRights make of them, once per test backend. SetUp builds a new SecurityRepository for
 * each test; the tests add the rows they need through its helpers, lend its query to the class
 * under test and compare the members that the load filled in. Several tests reuse one object for a
 * good and a failing load, because what a failed load leaves behind is part of the contract.
 */
#include "security/kClassProfileRights.h"
#include "security/kClassUserRights.h"

#include "SecurityRepository.h"

#include <QDateTime>

namespace {

// The stored value of these rights is not the last word. With neither Right41 nor Right42 they
// read false even when stored as 1, with Right41 alone they read as stored, and with Right42 they
// read true whatever is stored. The order of the numbers has no effect, as the list is only
// searched.
const std::vector<int> kContentRights = {3, 5, 4, 21, 22, 31, 6, 8, 7, 9, 11, 10, 12, 27, 29, 32, 33};

bool isContentRight(int pNumber)
{
    return std::find(kContentRights.begin(), kContentRights.end(), pNumber) != kContentRights.end();
}

class ProfileRights : public testing::TestWithParam<DbBackend>
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so the bodies use
        // Repo->query() without checking it for null.
        Repo = std::make_unique<SecurityRepository>(GetParam());
        ASSERT_TRUE(Repo->Problem.isEmpty()) << Repo->Problem.toStdString();
    }
    std::unique_ptr<SecurityRepository> Repo;
};

TEST_P(ProfileRights, ContentRightsFollowRights41And42)
{
    // Every right stored as 1, apart from the two that decide the content rights.
    std::vector<int> all;
    for (int number = 1; number <= 42; ++number)
        if (number != 41 && number != 42)
            all.push_back(number);

    const struct {
        const char* profile;
        bool right41, right42;
        bool onlyRight42;  // the row holds Right42 and nothing else
    } cases[] = {
        {"Neither", false, false, false},
        {"Authorized", true, false, false},
        {"AllContents", false, true, true},
        {"Both", true, true, false},
    };
    // For "Neither" the row stores 1 to 40, so Right01 is expected true but Right03, a content
    // right, false. For "AllContents" it stores just 42, so Right03 and Right41 are expected true
    // and Right01 false.
    for (const auto& c : cases) {
        std::vector<int> stored = c.onlyRight42 ? std::vector<int>{} : all;
        if (c.right41)
            stored.push_back(41);
        if (c.right42)
            stored.push_back(42);
        const QString profile = QString::fromLatin1(c.profile);
        Repo->addProfile(profile, stored);
        Repo->addUser(profile.toLower(), QStringLiteral("-"), profile);

        kClassProfileRights rights;
        ASSERT_TRUE(rights.cLoadForUser(Repo->query(), profile.toLower())) << c.profile;
        EXPECT_EQ(rights.UserProfile, profile);
        for (int number = 1; number <= 42; ++number) {
            bool expected = std::find(stored.begin(), stored.end(), number) != stored.end();
            if (c.right42 && (isContentRight(number) || number == 41))
                expected = true;
            if (!c.right41 && !c.right42 && isContentRight(number))
                expected = false;
            EXPECT_EQ(rights.cRight(number), expected) << c.profile << " Right" << number;
        }
    }
}

TEST_P(ProfileRights, OnlyZeroAndOneAreRead)
{
    // The overridden columns 14, 15 and 16 lie outside kContentRights, so nothing but the stored
    // value decides: 2 and -1 read false, 1 reads true.
    Repo->addProfile(QStringLiteral("Odd"), {41}, {{14, 2}, {15, -1}, {16, 1}});
    Repo->addUser(QStringLiteral("odd"), QStringLiteral("-"), QStringLiteral("Odd"));
    kClassProfileRights rights;
    ASSERT_TRUE(rights.cLoadForUser(Repo->query(), QStringLiteral("odd")));
    EXPECT_FALSE(rights.Right14);
    EXPECT_FALSE(rights.Right15);
    EXPECT_TRUE(rights.Right16);
}

TEST_P(ProfileRights, MissingUserProfileOrRowClearsEveryRight)
{
    // The apostrophes make the profile name break any statement it is pasted into unquoted.
    Repo->addProfile(QStringLiteral("O'Brien's"), {41, 1, 2});
    Repo->addUser(QStringLiteral("quote"), QStringLiteral("-"), QStringLiteral("O'Brien's"));
    Repo->addUser(QStringLiteral("noprofile"), QStringLiteral("-"), QVariant());
    Repo->addUser(QStringLiteral("ghost"), QStringLiteral("-"), QStringLiteral("Ghost"));

    kClassProfileRights rights;
    ASSERT_TRUE(rights.cLoadForUser(Repo->query(), QStringLiteral("quote")));
    EXPECT_TRUE(rights.Right01 && rights.Right02);
    // The names fail at different steps: no user row, a user whose profile is null, and a profile
    // name without a profile row. The good load before each one fills in rights that the failed
    // load has to clear; without it a load that left old rights standing would pass unnoticed.
    for (const char* user : {"nobody", "noprofile", "ghost"}) {
        ASSERT_TRUE(rights.cLoadForUser(Repo->query(), QStringLiteral("quote")));
        EXPECT_FALSE(rights.cLoadForUser(Repo->query(), QString::fromLatin1(user))) << user;
        for (int number = 1; number <= 42; ++number)
            EXPECT_FALSE(rights.cRight(number)) << user << " Right" << number;
    }
}

TEST_P(ProfileRights, AdministratorIdIsExact)
{
    kClassProfileRights rights;
    // No row is added here for this user, yet the load has to succeed with the Master profile. The
    // same id in capitals has to fail and clear what was just loaded.
    ASSERT_TRUE(rights.cLoadForUser(Repo->query(), QStringLiteral("mvimo")));
    EXPECT_EQ(rights.UserProfile, QStringLiteral("Master"));
    EXPECT_TRUE(rights.Right42 && rights.Right01 && rights.Right30);
    EXPECT_FALSE(rights.cLoadForUser(Repo->query(), QStringLiteral("MVIMO")));
    EXPECT_FALSE(rights.Right01);
}

TEST_P(ProfileRights, ViewScopeFollowsGroupAndModel)
{
    const QDateTime now = QDateTime::currentDateTime();
    Repo->addView(1, QStringLiteral("ana"), QStringLiteral("P1"), QVariant(), QVariant(), now, now);
    // This row has both a group and a model; the group wins and IsModelView stays false.
    Repo->addView(2, QStringLiteral("ana"), QStringLiteral("P1"), QStringLiteral("G1"), QStringLiteral("M1"), now, now);
    Repo->addView(3, QStringLiteral("ana"), QStringLiteral("P1"), QVariant(), QStringLiteral("M1"), now, now);
    const struct {
        int id;
        bool loaded, database, group, model;
    } cases[] = {
        {1, true, true, false, false},
        {2, true, false, true, false},
        {3, true, false, false, true},
        {9, false, false, false, true},  // flags kept from the read before
    };
    // One object reads all the rows in turn, so the order of the cases matters: id 9 has no row
    // and must leave the flags, DatabaseID and ModelID as id 3 set them. After such a read just
    // the return value and IsLoaded tell that it failed.
    kClassUserRights view(Repo->query());
    for (const auto& c : cases) {
        view.RightID = c.id;
        EXPECT_EQ(view.cRead(), c.loaded) << c.id;
        EXPECT_EQ(view.IsLoaded, c.loaded) << c.id;
        EXPECT_EQ(view.IsDatabaseView, c.database) << c.id;
        EXPECT_EQ(view.IsGroupView, c.group) << c.id;
        EXPECT_EQ(view.IsModelView, c.model) << c.id;
    }
    EXPECT_EQ(view.DatabaseID, QStringLiteral("P1"));
    EXPECT_EQ(view.ModelID, QStringLiteral("M1"));
}

INSTANTIATE_TEST_SUITE_P(Backends, ProfileRights, testing::Values(DbBackend::SQLite, DbBackend::MariaDB), backendName);

}  // namespace
