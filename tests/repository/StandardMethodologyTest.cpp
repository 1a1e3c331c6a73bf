// A new repository and the standard methodology rebuild, on a real SQLite file and on the
// MariaDB test server: row counts, names in three languages, counters, progress, and a failing
// rebuild that must leave the methodology as it was.
#include "platform/AdoConnection.h"
#include "platform/AdoError.h"
#include "platform/AdoQuery.h"
#include "repository/kClassVimoDatabase.h"
#include "repository/kRepositoryFactory.h"
#include "repository/kfgRecords.h"
#include "repository/kSeedProgress.h"
#include "repository/kStandardMethodology_data.h"
#include "support/DbBackend.h"
#include "support/SeedRepository.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QVariant>

#include <sodium.h>
#include <sqlite3.h>

#include <map>
#include <memory>
#include <set>
#include <thread>

namespace {

// The same text goes into each creation in these tests and is later checked against the stored
// hash, so one constant has to serve both sides.
const QString kAdministratorPassword = QStringLiteral("test-admin-secret");

using MethodBackend = vimotest::DbBackend;

// The result becomes the suffix of the test name, as in
// Backends/StandardMethodology.ApostropheInANameSurvives/SQLite. GoogleTest accepts only letters,
// digits and underscores here, and the names must differ between the parameters.
std::string backendName(const ::testing::TestParamInfo<MethodBackend>& pInfo)
{
    return pInfo.param == MethodBackend::SQLite ? "SQLite" : "MariaDB";
}

// Records what the rebuild does with its progress bar.
class RebuildProgressRecorder : public kSeedProgress
{
public:
    void cSetRange(int pMinimum, int pMaximum) override { minimum = pMinimum, maximum = pMaximum; }
    void cSetPosition(int pPosition) override
    {
        // Only a move by exactly one counts as a step. A jump from 5 to 7 changes the position but
        // not the count, and neither does a reset to 0, so steps equal to the maximum proves that
        // the bar advanced one by one.
        if (pPosition == position + 1)
            ++steps;
        position = pPosition;
    }
    int cPosition() const override { return position; }
    int cMaximum() const override { return maximum; }
    void cSetVisible(bool pVisible) override { visible = pVisible; }
    void cProcessMessages() override { ++messages; }

    // The range starts at -1 so that a bar whose range was never set can be told from one set to
    // 0.
    int minimum = -1, maximum = -1, position = 0, steps = 0, messages = 0;
    bool visible = false;
};

// How a test's new repository is made: by the creation itself, or as a copy of the repository
// that creation seeded once for the test process (for tests of what a rebuild does to it).
enum class Made { Created, Copied };

// A new repository on one backend, with its connection, query and database object.
class NewRepository
{
public:
    // Nothing is thrown for a refused step: the constructor returns early with ready still false
    // and the reason in problem. A caller has to check ready before using any other member.
    explicit NewRepository(MethodBackend pBackend, Made pMade = Made::Created)
    {
        if (!vimotest::aimAtBackend(connection, pBackend, &mFile, &mDatabaseName, &problem))
            return;
        // Created runs the creation under test itself; Copied takes the helper's route. Both get
        // the same password, so the resulting administrator is the same.
        const bool made = pMade == Made::Created ? kfgCreateRepository(connection, &problem, kAdministratorPassword)
                                                 : vimotest::createRepository(connection, &problem, kAdministratorPassword);
        if (!made)
            return;
        // A copied scratch file thrown away with the test: no waiting for the disk after each of
        // the rebuild's thousands of writes. Creation itself keeps the driver's settings.
        if (pMade == Made::Copied && pBackend == MethodBackend::SQLite
            && !QSqlQuery(connection.database()).exec(QStringLiteral("PRAGMA synchronous = OFF"))) {
            problem = QStringLiteral("PRAGMA refused");
            return;
        }
        // The database object works on the same connection and the same query as the helpers
        // below. A rebuild and a count therefore take turns on one query, which is why each helper
        // closes it first.
        database.cSetConnection(&connection, &query);
        database.FSetDefaultLocation(pBackend == MethodBackend::SQLite ? 10 : 60);
        ready = true;
    }

    // This also runs after a constructor that returned early, since the object is complete by
    // then. The order matters: the query is closed before its connection, and the connection
    // before the database under it is dropped.
    ~NewRepository()
    {
        query.Close();
        connection.cClose();
        vimotest::dropMariaDbDatabase(mDatabaseName);
    }

    QString file() const { return mFile; }

    // Counts the rows of the result, not a value in it, so the statement has to select the rows
    // themselves. A SELECT COUNT(*) would give 1 whatever the table holds.
    int count(const QString& pSql)
    {
        query.Close();
        query.SetSQL(pSql);
        query.Open();
        return query.RecordCount();
    }

    // The one value of a column of a row, found by its integer key; invalid when no row.
    QVariant value(const QString& pTable, const QString& pKey, int pCode, const QString& pColumn)
    {
        query.Close();
        // The three names are filled in by one call and the code by a second. For dbModelType,
        // ModelType, 240 and Description the result is "SELECT Description FROM dbModelType WHERE
        // ModelType = 240". The names go into the statement as they are, so they must be plain
        // identifiers.
        query.SetSQL(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = %4").arg(pColumn, pTable, pKey).arg(pCode));
        query.Open();
        // The invalid value is also null, reads as an empty string and converts to 0. A caller
        // that expects NULL or 0 cannot tell a missing row by this result alone.
        if (query.RecordCount() != 1)
            return QVariant();
        return query.FieldByName(pColumn)->Value();
    }

    void exec(const QString& pSql)
    {
        // Closing first releases the result that a previous count or value left open. A statement
        // the database refuses surfaces as an AdoError, which the duplicate-key test relies on.
        query.Close();
        query.SetSQL(pSql);
        query.ExecSQL();
    }

    // The order of these three members is deliberate in effect: members are destroyed in reverse,
    // so the database object goes before the query and connection whose addresses it was given.
    AdoConnection connection;
    AdoQuery query;
    kClassVimoDatabase database;
    bool ready = false;
    QString problem;

private:
    QString mFile;
    QString mDatabaseName;
};

// Each test gets a repository of its own, because these tests change rows, add triggers and
// rebuild. The copy keeps that affordable.
class StandardMethodology : public ::testing::TestWithParam<MethodBackend>
{
protected:
    void SetUp() override
    {
        repository = std::make_unique<NewRepository>(GetParam(), Made::Copied);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the bodies can use the
        // repository without checking ready again.
        ASSERT_TRUE(repository->ready) << repository->problem.toStdString();
    }
    void TearDown() override { repository.reset(); }

    std::unique_ptr<NewRepository> repository;
};

// Tests that only read a new repository share one per backend.
class NewRepositoryContent : public ::testing::TestWithParam<MethodBackend>
{
protected:
    // The map is a static that would otherwise live until the process exits. Emptying it here runs
    // the destructors while the test program is still fully up, closing the connections and
    // dropping the MariaDB database.
    static void TearDownTestSuite() { shared().clear(); }

    void SetUp() override
    {
        // Indexing the map adds an empty pointer for a backend seen for the first time, and the
        // repository is then made by the real creation. A failed one stays in the map, so later
        // tests of that backend fail at the check below instead of trying again.
        std::unique_ptr<NewRepository>& made = shared()[GetParam()];
        if (!made)
            made = std::make_unique<NewRepository>(GetParam());
        repository = made.get();
        ASSERT_TRUE(repository->ready) << repository->problem.toStdString();
    }

    // The static sits inside the function so that it is built on first use, not in an unspecified
    // order with other statics at program start.
    static std::map<MethodBackend, std::unique_ptr<NewRepository>>& shared()
    {
        static std::map<MethodBackend, std::unique_ptr<NewRepository>> repositories;
        return repositories;
    }

    // Borrowed from the shared map, which owns the object; a test must not delete it or leave
    // changes in it.
    NewRepository* repository = nullptr;
};

// These numbers are used by the content test, the independent SQLite reader and the test with two
// creations at once. They add up to 6356, the share of the seeded rows in the rebuild's progress
// range.
const struct
{
    const char* table;
    int rows;
} kStandardRowCounts[] = {
    {"dbDimensionType", 20},
    {"dbModelType", 42},
    {"dbConnectorType", 226},
    {"dbObjectType", 178},
    {"dbObjectTypeAlternative", 796},
    {"dbModelObject", 808},
    {"dbModelConnector", 4286},
};

}  // namespace

TEST_P(NewRepositoryContent, NewRepositoryHoldsEveryStandardRow)
{
    // EXPECT instead of ASSERT lets the loop go on, so one run names every table with a wrong
    // count.
    for (const auto& expected : kStandardRowCounts)
        EXPECT_EQ(repository->count(QStringLiteral("SELECT * FROM ") + QString::fromLatin1(expected.table)), expected.rows)
            << expected.table;
}

TEST_P(NewRepositoryContent, RulesAreKeyedAndTheOlderPresenceTableIsAbsent)
{
    NewRepository& r = *repository;
    // Every seeded rule is distinct by its key, so the key takes them all.
    EXPECT_EQ(r.count(QStringLiteral("SELECT DISTINCT ModelType, ListPosition, ObjectType FROM dbModelObject")), 808);
    // A second rule with the key of a seeded one (the first seed row) is refused.
    EXPECT_THROW(r.exec(QStringLiteral("INSERT INTO dbModelObject (ModelType, ListPosition, ObjectType) VALUES (10, 10, 5)")),
                 AdoError);
    // The refused insert must leave nothing behind. The repository is shared with the other
    // reading tests, and an extra row would make the count 809 there too.
    EXPECT_EQ(r.count(QStringLiteral("SELECT * FROM dbModelObject")), 808);
    // The check borrows the shared query, so the result of the count before it is no longer needed
    // at this point.
    EXPECT_FALSE(kfgTableExists(&r.query, QStringLiteral("dbClientLog")));
    EXPECT_TRUE(kfgTableExists(&r.query, QStringLiteral("dbUserWorking")));
}

TEST_P(NewRepositoryContent, NewRepositoryHasVersionProfilesAndAdministrator)
{
    NewRepository& r = *repository;
    // The expected values stand in the WHERE clause, so one matching row means that all of them
    // hold at once. The count without a condition that follows shows that there is no second
    // version row.
    EXPECT_EQ(r.count(QStringLiteral("SELECT * FROM dbSoftware WHERE SoftwareName = 'VIMO' AND SoftwareVersion = 4 "
                                     "AND SoftwareRelease = 92 AND SoftwareBuild = 0")),
              1);
    EXPECT_EQ(r.count(QStringLiteral("SELECT * FROM dbSoftware")), 1);
    EXPECT_EQ(r.count(QStringLiteral("SELECT * FROM dbUserProfile")), 6);
    // The rights are sampled with both set and unset flags, so a profile with everything switched
    // on or everything switched off would fail as well.
    EXPECT_EQ(r.count(QStringLiteral("SELECT * FROM dbUserProfile WHERE UserProfile = '1. System Administrator' "
                                     "AND Right01 = 1 AND Right42 = 1 AND Right43 = 0")),
              1);
    EXPECT_EQ(r.count(QStringLiteral("SELECT * FROM dbUserProfile WHERE UserProfile = '6. Viewer' "
                                     "AND Right04 = 1 AND Right05 = 0 AND Right40 = 1")),
              1);

    // The administrator's password is stored only as a salted hash that verifies the setting.
    r.query.Close();
    r.query.SetSQL(QStringLiteral("SELECT UserPassword FROM dbUser WHERE UserID = 'mvimo'"));
    r.query.Open();
    // Fatal, because the field is read next and there would be nothing to read without exactly one
    // row.
    ASSERT_EQ(r.query.RecordCount(), 1);
    // The libsodium hash string is plain ASCII, so Latin-1 keeps it byte for byte. The verify call
    // needs it terminated by a zero, which QByteArray provides.
    const QByteArray stored = r.query.FieldByName(QStringLiteral("UserPassword"))->AsString().toLatin1();
    EXPECT_FALSE(stored.contains(kAdministratorPassword.toUtf8()));
    // sodium_init gives 0 the first time, 1 when the library was already initialised and -1 on
    // failure. The creation may have come first, so both 0 and 1 are accepted.
    ASSERT_GE(sodium_init(), 0);
    const QByteArray right = kAdministratorPassword.toUtf8();
    const QByteArray wrong = QByteArrayLiteral("not-the-password");
    // Zero means a match. The salt and the cost settings are part of the stored string, so only
    // the password and its length are passed in.
    EXPECT_EQ(crypto_pwhash_str_verify(stored.constData(), right.constData(), right.size()), 0);
    // The counter-check: without it a verification that accepts any password would pass the line
    // above.
    EXPECT_NE(crypto_pwhash_str_verify(stored.constData(), wrong.constData(), wrong.size()), 0);
    EXPECT_EQ(r.count(QStringLiteral("SELECT * FROM dbUser")), 1);
}

TEST_P(NewRepositoryContent, PortugueseNamesOfTheNewRepository)
{
    NewRepository& r = *repository;
    // Each case names one cell by table, key column, code and column. The expected texts are
    // UTF-16 literals so that accented letters do not depend on a narrow character encoding.
    const struct
    {
        const char* table;
        const char* key;
        int code;
        const char* column;
        const char16_t* expected;
    } cases[] = {
        {"dbDimensionType", "DimensionType", 20, "Description", u"Organização e Pessoas"},
        {"dbModelType", "ModelType", 240, "Description", u"Mapa de perfil"},  // the seed's "pefil" is renamed
        {"dbModelType", "ModelType", 0, "Description", u"Tipo de modelo inválido"},
        {"dbConnectorType", "ConnectorType", 3, "Description", u"ativa"},
        {"dbConnectorType", "ConnectorType", 202, "Description", u"gera saida para"},
        {"dbConnectorType", "ConnectorType", 1, "Description", u"---"},
        {"dbObjectType", "ObjectType", 5, "Description", u"Processo\r\ninicial"},
        {"dbObjectType", "ObjectType", 160, "Description", u"Evento\r\ninicial"},  // seed blank is gone
        {"dbObjectType", "ObjectType", 34, "Description", u"Interface"},
        {"dbObjectType", "ObjectType", 36, "Description", u"Perfil de usuário"},
        {"dbObjectType", "ObjectType", 5, "FreeText01Label", u"Classificação do processo"},
        {"dbObjectType", "ObjectType", 5, "FreeText01Combo", u"1. Finalístico;2. Suporte;3. Gerencial"},
        {"dbObjectType", "ObjectType", 40, "FreeText01Label", u"Fornecedor 1"},
        {"dbObjectType", "ObjectType", 65, "FreeText03Label", u"Resultado"},
        {"dbObjectType", "ObjectType", 16, "FreeValue01Label", u"Nível de automação"},
        {"dbObjectType", "ObjectType", 16, "FreeValue01Combo", u"1;2;3;4;5;6;7;8;9"},
    };
    for (const auto& c : cases) {
        const QVariant value = r.value(QString::fromLatin1(c.table), QString::fromLatin1(c.key), c.code,
                                       QString::fromLatin1(c.column));
        // A missing row or a NULL reads as an empty string, and no expected text here is empty, so
        // either one fails the comparison.
        EXPECT_EQ(value.toString(), QString::fromUtf16(c.expected)) << c.table << " " << c.code << " " << c.column;
    }
}

TEST_P(NewRepositoryContent, SeededRowsCarryTheirValues)
{
    // A colour is one integer, red + 256 * green + 65536 * blue. For a grey this is the level
    // times 65793, so 220 gives 14474460 and the border level 110 gives 7237230.
    NewRepository& r = *repository;
    // The gateway 150 as the seed writes it, in the colours of the new repository's theme.
    EXPECT_EQ(r.count(QStringLiteral(
                  "SELECT * FROM dbObjectType WHERE ObjectType = 150 AND SizeX = 80 AND SizeY = 80 AND ColorR = 220 "
                  "AND ColorG = 220 AND ColorB = 220 AND NameUniqueness = 0 AND NameAutobreak = 0 AND DrawShadow = 1 "
                  "AND Draw3D = 1 AND DimensionType = 16 AND ListPosition = 50 AND VisioStencilName = 'Gateway' "
                  "AND VisioStencilAlternative = 'Decision' AND TabExecution = 0 AND TabLinks = 0 "
                  "AND Color = 14474460 AND BorderColor = 7237230")),
              1);
    // A list position need not be unique: both types sit at 53.
    EXPECT_EQ(r.count(QStringLiteral("SELECT * FROM dbObjectType WHERE ObjectType IN (153, 154) AND ListPosition = 53")), 2);
    EXPECT_EQ(r.count(QStringLiteral("SELECT * FROM dbModelType WHERE AvailableSinceLevelOne = 1 AND AutoHeader = 0")), 20);
    EXPECT_EQ(r.count(QStringLiteral("SELECT * FROM dbConnectorType WHERE ConnectorType = 3 AND LineStyle = 0 "
                                     "AND ArrowOrigin = 0 AND ArrowDestiny = 1")),
              1);
    // Totals over the whole table catch what single rows cannot, such as a flag that slipped into
    // a neighbouring type. Together with the next check they pin 64 arrows and 6 rows with line
    // style 1.
    EXPECT_EQ(r.count(QStringLiteral("SELECT * FROM dbConnectorType WHERE ArrowDestiny = 1")), 64);
    EXPECT_EQ(r.count(QStringLiteral("SELECT * FROM dbConnectorType WHERE LineStyle = 1")), 6);
    // Alternatives: no type is its own alternative; 153 is the 4th alternative of 150, 154 the 3rd.
    EXPECT_EQ(r.count(QStringLiteral("SELECT * FROM dbObjectTypeAlternative WHERE ObjectType = ObjectTypeAlternative")), 0);
    // Each half of the OR fits one pair, so two rows mean that both positions are right. The order
    // does not follow the codes: 154 comes before 153.
    EXPECT_EQ(r.count(QStringLiteral("SELECT * FROM dbObjectTypeAlternative WHERE ObjectType = 150 "
                                     "AND ((ObjectTypeAlternative = 153 AND ListPosition = 4) "
                                     "OR (ObjectTypeAlternative = 154 AND ListPosition = 3))")),
              2);
    // Slots 21 to 40 are never labelled by the standard content.
    EXPECT_EQ(r.count(QStringLiteral("SELECT * FROM dbObjectType WHERE FreeText21Label IS NOT NULL "
                                     "OR FreeValue40Label IS NOT NULL")),
              0);
}

// Whoever reads the columns directly (another user, an export) sees the colours the program draws.
TEST_P(NewRepositoryContent, EveryObjectTypeHasItsColoursStored)
{
    NewRepository& r = *repository;
    EXPECT_EQ(r.count(QStringLiteral("SELECT * FROM dbObjectType WHERE Color IS NULL OR BorderColor IS NULL "
                                     "OR Draw3D IS NULL OR DrawShadow IS NULL OR ColorR IS NULL")),
              0);
    // A comparison with NULL is neither true nor false in SQL, so a row with a NULL colour would
    // slip past this count. The check above has already ruled that out for Color and ColorR.
    EXPECT_EQ(r.count(QStringLiteral("SELECT * FROM dbObjectType WHERE ColorR + 256 * ColorG + 65536 * ColorB <> Color")),
              0);
    // Pools, lanes, perspective and strategy carry their head colour; no other type is given one.
    const QString heads = QStringLiteral("ObjectType IN (145, 146, 147, 148, 200, 201, 239, 240, 241, 242, 243, 244, "
                                         "245, 246)");
    // The list holds 14 codes, so 14 rows with the filter means that none of them lacks the
    // colour. The same 14 without the filter means that no type outside the list has one.
    EXPECT_EQ(r.count(QStringLiteral("SELECT * FROM dbObjectType WHERE ColorLaneHead IS NOT NULL AND ") + heads), 14);
    EXPECT_EQ(r.count(QStringLiteral("SELECT * FROM dbObjectType WHERE ColorLaneHead IS NOT NULL")), 14);
    // The products with 65793 are greys, since 65793 is 1 + 256 + 65536. The process colour works
    // out as 200 + 57600 + 16711680 = 16769480, the number the independent reader looks for
    // further down.
    const struct { int code; const char* column; int value; } cases[] = {
        {10, "Color", 200 + 256 * 225 + 65536 * 255},   // process
        {10, "BorderColor", 110 + 256 * 125 + 65536 * 140},
        {146, "ColorLaneHead", 210 * 65793},            // lane
        {145, "ColorLaneHead", 255 * 65793},            // pool
        {200, "ColorLaneHead", 230 * 65793},            // perspective
        {82, "Color", 150 * 65793},                     // title
        {82, "DrawShadow", 0},
        {141, "Draw3D", 1},                             // annotation: 3D without shadow
        {141, "DrawShadow", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(r.value(QStringLiteral("dbObjectType"), QStringLiteral("ObjectType"), c.code,
                          QString::fromLatin1(c.column))
                      .toInt(),
                  c.value)
            << c.code << " " << c.column;
}

TEST_P(StandardMethodology, RebuildNamesTypesInTheChosenLanguage)
{
    NewRepository& r = *repository;
    // The rows are grouped by language, because the loop rebuilds whenever the code changes from
    // one row to the next. A row out of its group would still be checked correctly but cost
    // another full rebuild.
    const struct
    {
        int language;
        const char* table;
        const char* key;
        int code;
        const char* column;
        const char16_t* expected;  // null: SQL NULL
    } cases[] = {
        {1, "dbDimensionType", "DimensionType", 10, "Description", u"Macroprocesses"},
        {1, "dbModelType", "ModelType", 0, "Description", u"Invalid model type"},
        {1, "dbModelType", "ModelType", 240, "Description", u"Profile map"},
        {1, "dbConnectorType", "ConnectorType", 0, "Description", u"Undefined"},
        {1, "dbObjectType", "ObjectType", 5, "Description", u"Process\r\nstart"},
        {1, "dbObjectType", "ObjectType", 11, "FreeText09Label", u"SIPOC: Outputs"},
        {1, "dbObjectType", "ObjectType", 190, "FreeText09Label", u"SIPOC: Saídas"},
        {1, "dbObjectType", "ObjectType", 40, "FreeText01Label", nullptr},
        {1, "dbObjectType", "ObjectType", 65, "FreeText03Label", nullptr},
        {1, "dbObjectType", "ObjectType", 72, "FreeValue01Label", u"GUT: Gravity"},
        {1, "dbObjectType", "ObjectType", 72, "FreeValue05Label", u"Difficulty to implement"},
        {1, "dbObjectType", "ObjectType", 72, "FreeValue06Combo", nullptr},
        {1, "dbObjectType", "ObjectType", 22, "FreeValue02Combo", u"1;2;3;4;5;6"},
        {2, "dbDimensionType", "DimensionType", 70, "Description", u"Innovación y Mejoria"},
        {2, "dbModelType", "ModelType", 240, "Description", u"Mapa de perfil"},
        {2, "dbObjectType", "ObjectType", 5, "Description", u"Proceso\r\ninicial"},
        {2, "dbObjectType", "ObjectType", 156, "Description", u"Gateway\r\nComplex"},
        {2, "dbObjectType", "ObjectType", 5, "FreeText01Label", u"Clasificación"},
        {2, "dbObjectType", "ObjectType", 5, "FreeText01Combo", u"1. Finalístico;2. Apoyo;3. Gestión"},
        {2, "dbObjectType", "ObjectType", 237, "FreeValue01Label", u"Probability %"},
        {2, "dbObjectType", "ObjectType", 13, "FreeValue01Label", u"Probabilidad %"},
        {2, "dbObjectType", "ObjectType", 41, "FreeText01Label", nullptr},
        {0, "dbObjectType", "ObjectType", 41, "FreeText01Label", u"Fornecedor 1"},
        {0, "dbConnectorType", "ConnectorType", 0, "Description", u"Indefinido"},
    };
    // Any value that no case uses will do here; it makes the first case trigger a rebuild.
    int language = -100;
    for (const auto& c : cases) {
        if (c.language != language) {
            language = c.language;
            // All three languages run on the same repository, in the order 1, 2, 0. So a rebuild
            // must also clear and restore what the one before it left: label 1 of type 41 is NULL
            // under language 2 and "Fornecedor 1" again under 0.
            ASSERT_TRUE(r.database.cMethodSystemRecover(language, nullptr)) << "language " << language;
            EXPECT_EQ(r.database.SeedLanguage, language);
            // The counters show the last step: the 534 object-type statements.
            EXPECT_EQ(r.database.SeedRowCount, 534);
            // 534 is 3 times the 178 object types. The counters start anew with each step, or they
            // would hold the total of the whole rebuild here.
            EXPECT_EQ(r.database.SeedUpdateDone, 534);
            // The counters cannot go below zero, so a sum of 0 means that each of the three is 0.
            EXPECT_EQ(r.database.SeedUpdateFailed + r.database.SeedInsertDone + r.database.SeedInsertFailed, 0);
        }
        const QVariant value = r.value(QString::fromLatin1(c.table), QString::fromLatin1(c.key), c.code,
                                       QString::fromLatin1(c.column));
        // NULL and an empty text are kept apart here: toString would turn both into an empty
        // string, so the expected NULL needs its own check.
        if (c.expected == nullptr)
            EXPECT_TRUE(value.isNull()) << "language " << c.language << " " << c.code << " " << c.column;
        else
            EXPECT_EQ(value.toString(), QString::fromUtf16(c.expected))
                << "language " << c.language << " " << c.table << " " << c.code << " " << c.column;
    }
}

TEST_P(StandardMethodology, EveryOtherLanguageCodeGivesEnglish)
{
    NewRepository& r = *repository;
    // Codes 3, -1 and 7 stand for values outside the known languages, above and below. Code 1
    // comes last to show that the fallback gives the same names as English itself.
    for (int language : {3, -1, 7, 1}) {
        // The language is set by hand because the two naming steps are called on their own,
        // without the full rebuild that would set it.
        r.database.SeedLanguage = language;
        EXPECT_TRUE(r.database.FMethodSystemLanguage_dbDimensionType()) << language;
        EXPECT_TRUE(r.database.FMethodSystemLanguage_dbModelType()) << language;
        EXPECT_EQ(r.value(QStringLiteral("dbDimensionType"), QStringLiteral("DimensionType"), 99, QStringLiteral("Description")),
                  QVariant(QStringLiteral("General Use")))
            << language;
        EXPECT_EQ(r.value(QStringLiteral("dbModelType"), QStringLiteral("ModelType"), 0, QStringLiteral("Description")),
                  QVariant(QStringLiteral("Invalid model type")))
            << language;
        // Back to Portuguese, so the next code must change the names again.
        r.database.SeedLanguage = 0;
        // These results are checked too: if the way back failed, the next code would find English
        // names already in place and prove nothing.
        EXPECT_TRUE(r.database.FMethodSystemLanguage_dbDimensionType());
        EXPECT_TRUE(r.database.FMethodSystemLanguage_dbModelType());
    }
}

TEST_P(StandardMethodology, SecondRunUpdatesWhatTheFirstInserted)
{
    NewRepository& r = *repository;
    // Type 3 is a seeded row spoiled on purpose, while 69 is a code the seed does not contain. One
    // shows that the seed repairs its own rows, the other that it leaves foreign rows alone.
    r.exec(QStringLiteral("UPDATE dbConnectorType SET Description = 'changed', LineStyle = 1 WHERE ConnectorType = 3"));
    r.exec(QStringLiteral("INSERT INTO dbConnectorType (ConnectorType, Description, LineStyle, ArrowOrigin, ArrowDestiny) "
                          "VALUES (69, 'user type', 0, 0, 0)"));
    ASSERT_TRUE(r.database.FMethodSystem_dbConnectorType());
    EXPECT_EQ(r.database.SeedRowCount, 226);
    // An update has to count as done when it finds its row, even if the row already holds the same
    // values. MariaDB by default reports only the rows actually changed, so a count taken from
    // that could fall short of 226.
    EXPECT_EQ(r.database.SeedUpdateDone, 226);
    EXPECT_EQ(r.database.SeedInsertDone, 0);
    EXPECT_EQ(r.value(QStringLiteral("dbConnectorType"), QStringLiteral("ConnectorType"), 3, QStringLiteral("Description")),
              QVariant(QStringLiteral("ativa")));
    // The description alone would not show that the whole row is rewritten; the line style was
    // changed as well and must be back at 0.
    EXPECT_EQ(r.value(QStringLiteral("dbConnectorType"), QStringLiteral("ConnectorType"), 3, QStringLiteral("LineStyle")).toInt(), 0);
    EXPECT_EQ(r.value(QStringLiteral("dbConnectorType"), QStringLiteral("ConnectorType"), 69, QStringLiteral("Description")),
              QVariant(QStringLiteral("user type")));

    // The object-type seed clears every label of an existing type, slots 21 to 40 included.
    r.exec(QStringLiteral("UPDATE dbObjectType SET FreeText21Label = 'mine', Color = 12345 WHERE ObjectType = 5"));
    // Only the seed step runs here, not the naming step that follows it in a rebuild. The results
    // below therefore show what the seed alone leaves behind.
    ASSERT_TRUE(r.database.FMethodSystem_dbObjectType());
    EXPECT_EQ(r.database.SeedUpdateDone, 178);
    EXPECT_TRUE(r.value(QStringLiteral("dbObjectType"), QStringLiteral("ObjectType"), 5, QStringLiteral("FreeText21Label")).isNull());
    // The new repository has a label in this slot, and the seed removes it. The labels come from
    // the naming step, so that step must run after this one or the types would end up without
    // them.
    EXPECT_TRUE(r.value(QStringLiteral("dbObjectType"), QStringLiteral("ObjectType"), 5, QStringLiteral("FreeText01Label")).isNull());
    // The colour given by hand survives, because the seed does not write Color for a type that
    // already exists.
    EXPECT_EQ(r.value(QStringLiteral("dbObjectType"), QStringLiteral("ObjectType"), 5, QStringLiteral("Color")).toInt(), 12345);
    // The blanks before the line breaks belong to the text as the seed writes it, and are expected
    // exactly so.
    EXPECT_EQ(r.value(QStringLiteral("dbObjectType"), QStringLiteral("ObjectType"), 58, QStringLiteral("Description")),
              QVariant(QStringLiteral("Regra \r\nde \r\nnegócio")));
}

TEST_P(StandardMethodology, TextUpdateOfAMissingRowIsNotDone)
{
    NewRepository& r = *repository;
    r.exec(QStringLiteral("DELETE FROM dbDimensionType WHERE DimensionType = 99"));
    r.database.SeedLanguage = 1;
    // One missing row makes the whole step report failure, although the other 19 names were
    // written. The counters tell the two apart: 19 done and 1 failed out of 20.
    EXPECT_FALSE(r.database.FMethodSystemLanguage_dbDimensionType());
    EXPECT_EQ(r.database.SeedRowCount, 20);
    EXPECT_EQ(r.database.SeedUpdateDone, 19);
    EXPECT_EQ(r.database.SeedUpdateFailed, 1);
    // The naming step only updates. It does not bring the deleted row back; inserting rows is the
    // work of the seed step.
    EXPECT_EQ(r.count(QStringLiteral("SELECT * FROM dbDimensionType WHERE DimensionType = 99")), 0);
}

TEST_P(StandardMethodology, ApostropheInANameSurvives)
{
    NewRepository& r = *repository;
    // The text holds quotes, a closing bracket and a statement of its own, so it could only be
    // stored unchanged if it never becomes part of the SQL.
    const QString name = QStringLiteral("Rock 'n' roll'); DROP TABLE dbObjectType; --");
    // The values are handed over beside the statement, each under the name of its placeholder:
    // Description fills :Description. The type and its 178 fellow rows are then checked for any
    // side effect.
    EXPECT_TRUE(r.database.FTextUpdate(
        QStringLiteral("UPDATE dbObjectType SET Description = :Description WHERE ObjectType = :ObjectType"),
        {{u"Description", name}, {u"ObjectType", 5}}));
    EXPECT_EQ(r.value(QStringLiteral("dbObjectType"), QStringLiteral("ObjectType"), 5, QStringLiteral("Description")),
              QVariant(name));
    EXPECT_EQ(r.count(QStringLiteral("SELECT * FROM dbObjectType")), 178);
}

TEST_P(StandardMethodology, FailingRebuildLeavesTheMethodologyAsItWas)
{
    NewRepository& r = *repository;
    // Three marks are left that a finished rebuild would wipe out: a changed name, an extra
    // alternative and missing connector rules. Each one still in place afterwards shows that its
    // step was undone.
    r.exec(QStringLiteral("UPDATE dbDimensionType SET Description = 'kept' WHERE DimensionType = 10"));
    r.exec(QStringLiteral("INSERT INTO dbObjectTypeAlternative (ObjectType, ObjectTypeAlternative, ListPosition) "
                          "VALUES (7, 5, 1)"));
    r.exec(QStringLiteral("DELETE FROM dbModelConnector WHERE ModelType = 150"));
    // The number is read from the database because the test does not fix how many rules model type
    // 150 has; only its staying the same matters.
    const int connectorRules = r.count(QStringLiteral("SELECT * FROM dbModelConnector"));
    // The database refuses the English name of connector type 3, in the tenth of eleven steps.
    if (GetParam() == MethodBackend::SQLite)
        r.exec(QStringLiteral("CREATE TRIGGER refuse_name BEFORE UPDATE ON dbConnectorType "
                              "WHEN NEW.Description = 'activates' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    else
        r.exec(QStringLiteral("CREATE TRIGGER refuse_name BEFORE UPDATE ON dbConnectorType FOR EACH ROW "
                              "IF NEW.Description = 'activates' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'; "
                              "END IF"));

    RebuildProgressRecorder bar;
    // The trigger fails just the one statement and leaves the transaction open on both backends.
    // Undoing the nine steps before it is therefore up to the rebuild itself.
    EXPECT_FALSE(r.database.cMethodSystemRecover(1, &bar));
    // Two of the 226 names were not written and the other 224 were, before the step was judged.
    // Only the start of the message is compared, so what follows may differ between the backends.
    EXPECT_TRUE(r.database.LastError.startsWith(QStringLiteral("names of the connector types: 224 of 226")))
        << r.database.LastError.toStdString();
    // The bar is brought to its end on failure as well, so a caller is not left with a half-filled
    // one.
    EXPECT_EQ(bar.position, bar.maximum);
    // The bar is a local object of this test. The database object must let go of the pointer on
    // the failing path too, or a later step would use a bar that no longer exists.
    EXPECT_EQ(r.database.SeedProgressBar, nullptr);
    // An open transaction here would hide the failure: the checks below would read its uncommitted
    // rows, and the next rebuild would start inside it.
    EXPECT_FALSE(r.connection.InTransaction());

    EXPECT_EQ(r.value(QStringLiteral("dbDimensionType"), QStringLiteral("DimensionType"), 10, QStringLiteral("Description")),
              QVariant(QStringLiteral("kept")));
    // The 796 seeded alternatives and the one added above are all there.
    EXPECT_EQ(r.count(QStringLiteral("SELECT * FROM dbObjectTypeAlternative")), 797);
    EXPECT_EQ(r.count(QStringLiteral("SELECT * FROM dbModelConnector")), connectorRules);
    EXPECT_EQ(r.value(QStringLiteral("dbObjectType"), QStringLiteral("ObjectType"), 5, QStringLiteral("Description")),
              QVariant(QStringLiteral("Processo\r\ninicial")));

    // Without the obstacle the same rebuild goes through.
    r.exec(QStringLiteral("DROP TRIGGER refuse_name"));
    EXPECT_TRUE(r.database.cMethodSystemRecover(1, nullptr));
    // The added alternative is gone: this table is put back to exactly the seeded rows, unlike the
    // connector types, where a row with a code of its own is kept.
    EXPECT_EQ(r.count(QStringLiteral("SELECT * FROM dbObjectTypeAlternative")), 796);
    EXPECT_EQ(r.value(QStringLiteral("dbDimensionType"), QStringLiteral("DimensionType"), 10, QStringLiteral("Description")),
              QVariant(QStringLiteral("Macroprocesses")));
}

TEST_P(StandardMethodology, ProgressRunsToTheNumberOfStatements)
{
    NewRepository& r = *repository;
    RebuildProgressRecorder bar;
    ASSERT_TRUE(r.database.cMethodSystemRecover(2, &bar));
    EXPECT_EQ(bar.minimum, 0);
    EXPECT_EQ(bar.maximum, r.database.cMethodSystemStatementCount());
    // Written out step by step: seven steps that seed rows, 6356 statements, then four that write
    // names, 20 + 42 + 226 + 534 = 822. Together they make 7178. A change to a row count of the
    // seed has to be carried over here.
    EXPECT_EQ(bar.maximum, 20 + 42 + 226 + 178 + 796 + 808 + 4286 + 20 + 42 + 226 + 534);
    // The end position alone could be reached by a single jump. The step count shows that each
    // statement moved the bar by one.
    EXPECT_EQ(bar.steps, bar.maximum);
    EXPECT_EQ(bar.position, bar.maximum);
    // The rebuild shows the bar but does not hide it again; that is left to the caller.
    EXPECT_TRUE(bar.visible);
    EXPECT_GE(bar.messages, 11);  // at least once after every step
    EXPECT_EQ(r.database.SeedProgressBar, nullptr);
}

// Every test of the suite runs once for each backend. A test server that cannot be reached makes
// the MariaDB half fail in SetUp with the reason; it is not passed over silently.
INSTANTIATE_TEST_SUITE_P(Backends, NewRepositoryContent, ::testing::Values(MethodBackend::SQLite, MethodBackend::MariaDB),
                         backendName);
INSTANTIATE_TEST_SUITE_P(Backends, StandardMethodology, ::testing::Values(MethodBackend::SQLite, MethodBackend::MariaDB),
                         backendName);

// The file is a real SQLite database that another reader sees with the same rows.
TEST(NewRepositoryFile, IndependentReaderSeesTheRows)
{
    // Declared outside the block because the path is needed after the repository object is gone.
    QString file;
    {
        // The block ends the repository's life before the file is read. What the reader finds must
        // therefore be in the file itself, not in a connection that is still open.
        NewRepository repository(MethodBackend::SQLite);
        ASSERT_TRUE(repository.ready) << repository.problem.toStdString();
        file = repository.file();
    }
    sqlite3* handle = nullptr;
    // Opening read-only also means that SQLite does not create a missing file. A wrong path fails
    // here instead of giving an empty database.
    ASSERT_EQ(sqlite3_open_v2(file.toUtf8().constData(), &handle, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    for (const auto& expected : kStandardRowCounts) {
        sqlite3_stmt* statement = nullptr;
        const QByteArray sql = QByteArrayLiteral("SELECT COUNT(*) FROM ") + expected.table;
        ASSERT_EQ(sqlite3_prepare_v2(handle, sql.constData(), -1, &statement, nullptr), SQLITE_OK) << expected.table;
        ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_int(statement, 0), expected.rows) << expected.table;
        // Each statement has to be finalised before the handle is closed; sqlite3_close refuses
        // with SQLITE_BUSY while one is left.
        sqlite3_finalize(statement);
    }
    sqlite3_stmt* statement = nullptr;
    // In SQLite a condition yields 0 or 1, so SUM over it counts the rows that meet it. One pass
    // over the table gives the total, the rows with a missing colour and the rows in the process
    // colour.
    ASSERT_EQ(sqlite3_prepare_v2(handle,
                                 "SELECT COUNT(*), SUM(Color IS NULL OR BorderColor IS NULL OR Draw3D IS NULL "
                                 "OR DrawShadow IS NULL), SUM(Color = 16769480) FROM dbObjectType",
                                 -1, &statement, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(statement, 0), 178);
    EXPECT_EQ(sqlite3_column_int(statement, 1), 0) << "object types without colours";
    EXPECT_GT(sqlite3_column_int(statement, 2), 0) << "no type in the process colour";
    sqlite3_finalize(statement);
    ASSERT_EQ(sqlite3_prepare_v2(handle, "SELECT Description FROM dbObjectType WHERE ObjectType = 27", -1, &statement,
                                 nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    // The text belongs to the statement and is valid only until it is stepped again or finalised,
    // so it is copied into a QString first.
    EXPECT_EQ(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))),
              QStringLiteral("Categoria\r\nde\r\ncompetência"));
    sqlite3_finalize(statement);
    sqlite3_close(handle);
}

TEST(NewRepositoryFile, ExistingFileIsNeverOverwritten)
{
    const QString file = QDir(vimotest::newTempDir()).filePath(QStringLiteral("existing.mdb"));
    {
        // The inner block closes the file, so its bytes are on disk and no handle is open when the
        // creation looks at it.
        QFile existing(file);
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write("precious");
    }
    AdoConnection connection;
    connection.cSetDriver(AdoDriver::SQLite);
    connection.cSetServer(file);
    QString error;
    // Any existing file has to stop the creation, not just a repository: these eight bytes are no
    // database at all.
    EXPECT_FALSE(kfgCreateRepository(connection, &error, kAdministratorPassword));
    EXPECT_FALSE(error.isEmpty());
    QFile existing(file);
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    // The content is compared, not just the presence of the file, because a file emptied or
    // rewritten by the attempt would still exist.
    EXPECT_EQ(existing.readAll(), QByteArray("precious"));
}

TEST(NewRepositoryFile, UnreachableFolderFailsAndLeavesNothing)
{
    // The folder is named but not made. SQLite creates a missing file but no missing folder, so
    // the database cannot be opened there.
    const QString folder = QDir(vimotest::newTempDir()).filePath(QStringLiteral("missing"));
    AdoConnection connection;
    connection.cSetDriver(AdoDriver::SQLite);
    connection.cSetServer(QDir(folder).filePath(QStringLiteral("repository.mdb")));
    QString error;
    EXPECT_FALSE(kfgCreateRepository(connection, &error, kAdministratorPassword));
    EXPECT_FALSE(error.isEmpty());
    // A failed creation must hand the connection back closed, and it must not have made the folder
    // on the way.
    EXPECT_FALSE(connection.cConnected());
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST(NewRepositoryMariaDb, DatabaseWithTablesIsRefused)
{
    const vimotest::MariaDbAddress address = vimotest::mariaDb();
    ASSERT_TRUE(address.valid) << address.problem.toStdString();
    QString problem;
    // The test works in a database of its own, so leaving tables in it cannot disturb other tests
    // on the same server.
    const QString name = vimotest::createMariaDbDatabase(&problem);
    ASSERT_FALSE(name.isEmpty()) << problem.toStdString();
    AdoConnection connection;
    connection.cSetDriver(AdoDriver::MariaDB);
    connection.cSetServer(address.host);
    connection.cSetPort(address.port);
    connection.cSetUserName(address.user);
    connection.cSetPassword(address.password);
    connection.cSetDatabaseName(name);
    // The first creation finds an empty database and must succeed; it also supplies the tables
    // that the second one has to notice.
    ASSERT_TRUE(kfgCreateRepository(connection, &problem, kAdministratorPassword)) << problem.toStdString();
    connection.cClose();
    // A second creation on the same database must refuse and leave the repository whole.
    QString error;
    // The connection object is closed but still carries its address, so the second attempt goes to
    // the same database.
    EXPECT_FALSE(kfgCreateRepository(connection, &error, kAdministratorPassword));
    EXPECT_TRUE(error.contains(QStringLiteral("not empty"))) << error.toStdString();
    ASSERT_TRUE(connection.cOpen(&problem)) << problem.toStdString();
    AdoQuery query;
    query.SetConnection(&connection);
    query.SetSQL(QStringLiteral("SELECT * FROM dbObjectType"));
    query.Open();
    // All 178 object types still there shows that the refused attempt neither removed nor doubled
    // rows.
    EXPECT_EQ(query.RecordCount(), 178);
    query.Close();
    connection.cClose();
    vimotest::dropMariaDbDatabase(name);
}

// Two people starting the program on one empty database at the same moment: one makes the
// repository, the other is refused, and the repository made stays whole.
TEST(NewRepositoryMariaDb, TwoCreationsAtOnceLeaveOneWholeRepository)
{
    const vimotest::MariaDbAddress address = vimotest::mariaDb();
    ASSERT_TRUE(address.valid) << address.problem.toStdString();
    QString problem;
    const QString name = vimotest::createMariaDbDatabase(&problem);
    ASSERT_FALSE(name.isEmpty()) << problem.toStdString();
    // Only sets the address and opens nothing, so each thread can aim a connection of its own at
    // the one database.
    const auto aim = [&](AdoConnection& pConnection) {
        pConnection.cSetDriver(AdoDriver::MariaDB);
        pConnection.cSetServer(address.host);
        pConnection.cSetPort(address.port);
        pConnection.cSetUserName(address.user);
        pConnection.cSetPassword(address.password);
        pConnection.cSetDatabaseName(name);
    };
    // A plain array gives each thread its own bool to write. In a std::vector<bool> neighbouring
    // elements share a byte, and the two writes would collide.
    bool made[2] = {false, false};
    QString errors[2];
    std::vector<std::thread> people;
    // Nothing forces the two to overlap. The expected outcome holds either way: one that comes
    // late finds the tables of the other and is refused for that.
    for (int person = 0; person < 2; ++person)
        people.emplace_back([&, person] {
            // Made inside the thread, because a Qt database connection may only be used by the
            // thread that created it.
            AdoConnection connection;
            aim(connection);
            made[person] = kfgCreateRepository(connection, &errors[person], kAdministratorPassword);
            connection.cClose();
        });
    // Both threads must have ended before their results are read below; joining also makes their
    // writes visible here.
    for (std::thread& person : people)
        person.join();
    // Unequal means exactly one success: two successes fail the check just as two refusals do.
    EXPECT_NE(made[0], made[1]) << errors[0].toStdString() << " / " << errors[1].toStdString();
    AdoConnection connection;
    aim(connection);
    ASSERT_TRUE(connection.cOpen(&problem)) << problem.toStdString();
    AdoQuery query;
    query.SetConnection(&connection);
    // Exact counts show both sides of the damage a race could do: rows missing because the refused
    // creation cleaned up too much, and rows doubled because both seeded.
    for (const auto& expected : kStandardRowCounts) {
        query.Close();
        query.SetSQL(QStringLiteral("SELECT * FROM ") + QLatin1String(expected.table));
        query.Open();
        EXPECT_EQ(query.RecordCount(), expected.rows) << expected.table;
    }
    query.Close();
    query.SetSQL(QStringLiteral("SELECT * FROM dbUser WHERE UserID = 'mvimo'"));
    query.Open();
    // The administrator is written by the creation as well, so it too must be there exactly once.
    EXPECT_EQ(query.RecordCount(), 1);
    query.Close();
    connection.cClose();
    vimotest::dropMariaDbDatabase(name);
}

// Plain checks of the generated tables against the numbers their description states.
TEST(StandardMethodologyData, TablesHoldTheStatedRows)
{
    using namespace kStandardMethodology;
    EXPECT_EQ(cDimensionTypeCount, 20);
    EXPECT_EQ(cModelTypeCount, 42);
    EXPECT_EQ(cConnectorTypeCount, 226);
    EXPECT_EQ(cObjectTypeCount, 178);
    EXPECT_EQ(cObjectTypeTextCount, 178);
    EXPECT_EQ(cAlternativeGroupCount, 9);
    // Sets drop duplicates, so 178 distinct codes out of 178 rows means that no code occurs twice.
    std::set<int> seeded, named;
    for (int i = 0; i < cObjectTypeCount; ++i)
        seeded.insert(cObjectTypes[i].Code);
    for (int i = 0; i < cObjectTypeTextCount; ++i)
        named.insert(cObjectTypeTexts[i].Code);
    EXPECT_EQ(seeded.size(), 178u);
    // With equal sets and 178 entries on both sides, every seeded type has exactly one entry of
    // texts and no text belongs to an unknown type.
    EXPECT_EQ(seeded, named);
    // The last entries pin the end of each table. They differ, 246 and 80, so the two tables are
    // not in the same order and must be matched by code, not by index.
    EXPECT_EQ(cObjectTypes[cObjectTypeCount - 1].Code, 246);
    EXPECT_EQ(cObjectTypeTexts[cObjectTypeTextCount - 1].Code, 80);
}
