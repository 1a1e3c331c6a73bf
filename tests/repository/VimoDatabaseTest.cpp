/*
 * Checks what kClassVimoDatabase can tell without a connection: its texts, the SQL words of each
 * dialect, the default locations, the column lists built from the schema, and the default profiles
 * and users. Most tests build a new object, set a dialect or location and compare the public
 * fields. FSetDialect has to run before FColumnList, because the list is put together from the
 * words it fills in. The last test also depends on the settings file, since the built-in passwords
 * are taken from there when an object is constructed.
 */
#include "repository/kClassVimoDatabase.h"

#include "RepositoryTestSupport.h"
#include "repository/kBuiltInSecrets.h"
#include "repository/kRepositorySchema.h"
#include "util/kMessageWindows.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSettings>

#include "support/TestEnv.h"

TEST(VimoDatabase, ConstructionFillsTextsAndLeavesTheDialectUnchosen)
{
    kClassVimoDatabase database;
    EXPECT_EQ(database.MessageText[0], QStringLiteral("NOT APPROVED"));
    // The two blanks at the end belong to the text.
    EXPECT_EQ(database.MessageText[9], QStringLiteral("Failures on connect Server  "));
    EXPECT_EQ(database.MessageText[44], QStringLiteral("Invalid database type"));
    EXPECT_EQ(database.MessageText[47], QStringLiteral("Invalid name on try to create table"));
    // The 27 characters are the 26 of the title and the carriage return after it, so the line
    // break is checked as well.
    EXPECT_EQ(database.MessageText[56].left(27), QStringLiteral("VIMO DATABASE MAINTENANCE.\r"));
    // The character in the word is an acute accent, not an apostrophe; replacing it would change
    // the text.
    EXPECT_TRUE(database.MessageText[56].contains(QStringLiteral("company\u00B4s DBA")));
    EXPECT_EQ(database.MessageText[58],
              QStringLiteral("For the correct operation of the system \r\nplease execute the following query in the database"));
    EXPECT_EQ(database.TempTableName[0], QStringLiteral("dbVimoTemp0"));
    EXPECT_EQ(database.TempTableName[19], QStringLiteral("dbVimoTemp19"));
    // 0 is also the number of a valid dialect, so it does not tell whether one was chosen. The
    // empty SQL words do: they are filled by FSetDialect.
    EXPECT_EQ(database.DbDialect, 0);
    EXPECT_TRUE(database.SqlSmallint.isEmpty());
    EXPECT_TRUE(database.SqlVarchar.isEmpty());
    EXPECT_EQ(database.pQuery, nullptr);
    EXPECT_EQ(database.ColorTheme.RecordCount, 0);
    EXPECT_EQ(database.ColorTheme.CurrentRecord, -1);
    EXPECT_TRUE(database.ColorTheme.SqlStatement.isEmpty());
}

TEST(VimoDatabase, DialectWords)
{
    // The blanks around the words are part of what is compared, since FColumnList joins names,
    // types and null rules without adding its own. Dialect 0 has no blank after VARCHAR and gives
    // "VARCHAR(60)", while dialect 2 has one and gives "varchar (60)".
    const struct {
        int dialect;
        const char *alter, *smallint, *integer, *dateTime, *varchar, *memo, *currency, *dbl, *blob;
    } cases[] = {
        {0, " ALTER COLUMN ", " INTEGER ", " INTEGER ", " TEXT ", " VARCHAR", " TEXT ", " NUMERIC ", " REAL ", " BLOB "},
        {1, " MODIFY ", " NUMBER(5) ", " NUMBER(10) ", " DATE ", " VARCHAR2 ", " VARCHAR2(3900) ", " NUMBER(24,4) ",
         " FLOAT ", " BLOB "},
        {2, " ALTER COLUMN ", " smallint ", " int ", " datetime ", " varchar ", " varchar(7900) ", " numeric(24,4) ",
         " float ", " varbinary(max) "},
        {3, " ALTER COLUMN ", " smallint ", " int ", " datetime ", " varchar ", " varchar(7900) ", " numeric(24,4) ",
         " float ", " text "},
        {4, " ALTER COLUMN ", " SMALLINT ", " INTEGER ", " DATETIME ", " VARCHAR ", " TEXT(3900) ", " NUMERIC(24,4) ",
         " FLOAT ", " LONGBLOB "},
    };
    PlainMessageRecorder messages;
    kClassVimoDatabase database;
    // One object goes through all dialects in turn, so a word that a dialect forgets to set would
    // still show the value of the one before.
    for (const auto& c : cases) {
        ASSERT_TRUE(database.FSetDialect(c.dialect)) << c.dialect;
        EXPECT_EQ(database.DbDialect, c.dialect);
        EXPECT_EQ(database.SqlAlterColumn, QLatin1String(c.alter)) << c.dialect;
        EXPECT_EQ(database.SqlSmallint, QLatin1String(c.smallint)) << c.dialect;
        EXPECT_EQ(database.SqlInteger, QLatin1String(c.integer)) << c.dialect;
        EXPECT_EQ(database.SqlDateTime, QLatin1String(c.dateTime)) << c.dialect;
        EXPECT_EQ(database.SqlVarchar, QLatin1String(c.varchar)) << c.dialect;
        EXPECT_EQ(database.SqlMemo, QLatin1String(c.memo)) << c.dialect;
        EXPECT_EQ(database.SqlCurrency, QLatin1String(c.currency)) << c.dialect;
        EXPECT_EQ(database.SqlDouble, QLatin1String(c.dbl)) << c.dialect;
        EXPECT_EQ(database.SqlBlob, QLatin1String(c.blob)) << c.dialect;
    }
    EXPECT_TRUE(messages.Messages.isEmpty());
}

TEST(VimoDatabase, InvalidDialectIsRefusedAndKeepsTheWords)
{
    // 5 and -1 are the nearest numbers outside the valid range of 0 to 4.
    for (int dialect : {5, -1, 100, INT_MIN}) {
        PlainMessageRecorder messages;
        kClassVimoDatabase database;
        // A valid dialect comes first so that there are words to keep. LONGBLOB occurs in dialect
        // 4 alone, which makes it a clear sign that they survived.
        ASSERT_TRUE(database.FSetDialect(4));
        EXPECT_FALSE(database.FSetDialect(dialect)) << dialect;
        // After a refusal the number is -1 while the words are still those of dialect 4, so the
        // number is what tells that no valid dialect is set.
        EXPECT_EQ(database.DbDialect, -1) << dialect;
        EXPECT_EQ(database.SqlBlob, QStringLiteral(" LONGBLOB ")) << dialect;
        EXPECT_EQ(messages.Messages, QStringList{QStringLiteral("Invalid database type")}) << dialect;
    }
}

TEST(VimoDatabase, DefaultLocations)
{
    // Only the listed values 10, 20, 40, 50 and 60 are accepted; 30 and 11 are refused although
    // they lie between them. A refused location sets the dialect and the stored location to -1 and
    // both names to "Not defined".
    const struct { int location; bool ok; int dialect; int stored; const char* folder; const char* database; } cases[] = {
        {10, true, 0, 10, "C:\\VIMO\\Zurizaru\\", "VIMO-Database-Zurizaru.mdb"},
        {20, true, 0, 20, "C:\\VIMO\\Local\\", "VIMO-Database-Local.mdb"},
        {40, true, 1, 40, "C:\\VIMO\\Client_Oracle\\", "Oracle internal data"},
        {50, true, 2, 50, "C:\\VIMO\\Client_SqlServer\\", "SQL internal data"},
        {60, true, 4, 60, "C:\\VIMO\\Client_MySQL\\", "MySQL internal data"},
        {30, false, -1, -1, "Not defined", "Not defined"},
        {-1, false, -1, -1, "Not defined", "Not defined"},
        {11, false, -1, -1, "Not defined", "Not defined"},
    };
    for (const auto& c : cases) {
        PlainMessageRecorder messages;
        kClassVimoDatabase database;
        EXPECT_EQ(database.FSetDefaultLocation(c.location), c.ok) << c.location;
        EXPECT_EQ(database.DbDialect, c.dialect) << c.location;
        EXPECT_EQ(database.DbLocation, c.stored) << c.location;
        EXPECT_EQ(database.DefaultFolder, QLatin1String(c.folder)) << c.location;
        EXPECT_EQ(database.DefaultDatabase, QLatin1String(c.database)) << c.location;
        // A refused location stays silent, unlike a refused dialect number, which shows a message.
        EXPECT_TRUE(messages.Messages.isEmpty()) << c.location;
        // An accepted location fills in the SQL words too, so no separate FSetDialect call is
        // needed after it.
        EXPECT_EQ(database.SqlSmallint.isEmpty(), !c.ok) << c.location;
    }
}

TEST(VimoDatabase, ColumnListFollowsTheDialect)
{
    kClassVimoDatabase database;
    const kTableDef* status = kfgFindRepositoryTable(QStringLiteral("dbProjectStatus"));
    const kTableDef* model = kfgFindRepositoryTable(QStringLiteral("dbModel"));
    const kTableDef* object = kfgFindRepositoryTable(QStringLiteral("dbObject"));
    // The lookups return pointers, and these are dereferenced below, so the test stops here if a
    // table is not found.
    ASSERT_TRUE(status && model && object);

    ASSERT_TRUE(database.FSetDialect(0));
    // The double blank comes from joining the type " INTEGER " and a null rule that starts with a
    // blank.
    EXPECT_EQ(database.FColumnList(*status), QStringLiteral("Status INTEGER  NOT NULL ,Description VARCHAR(60) NOT NULL "));
    ASSERT_TRUE(database.FSetDialect(2));
    EXPECT_EQ(database.FColumnList(*status), QStringLiteral("Status smallint  NOT NULL ,Description varchar (60) NOT NULL "));

    for (int dialect : {0, 1, 2, 3, 4}) {
        ASSERT_TRUE(database.FSetDialect(dialect));
        // Columns are joined by a bare comma; "NUMERIC(24,4)" holds one too, followed by a digit.
        const QRegularExpression separator(QStringLiteral(",(?=[A-Za-z])"));
        const QStringList modelColumns = database.FColumnList(*model).split(separator);
        const QStringList objectColumns = database.FColumnList(*object).split(separator);
        // The counts are asserted, not just expected, because the lines below index up to 127 and
        // would run past the end of a shorter list.
        ASSERT_EQ(modelColumns.size(), 72);
        ASSERT_EQ(objectColumns.size(), 137);
        // RELEASE is a reserved word in MySQL, and dialect 4 has another name for the column. The
        // blank at the end matters: without it "Release" would also match "ReleaseData".
        const QString release = dialect == 4 ? QStringLiteral("ReleaseData ") : QStringLiteral("Release ");
        EXPECT_TRUE(modelColumns[24].startsWith(release)) << dialect << " " << modelColumns[24].toStdString();
        EXPECT_TRUE(objectColumns[25].startsWith(release)) << dialect << " " << objectColumns[25].toStdString();
        // The type has to be the word of the dialect just set, so a list kept from the previous
        // round would fail here.
        EXPECT_EQ(objectColumns[10], QStringLiteral("Description") + database.SqlMemo + QStringLiteral(" NULL "));
        EXPECT_EQ(objectColumns[127], QStringLiteral("BlobImage") + database.SqlBlob + QStringLiteral(" NULL "));
    }
}

TEST(VimoDatabase, DefaultProfilesAndUsers)
{
    kClassVimoDatabase database;
    ASSERT_EQ(database.DefaultProfileCount, 6);
    const char* names[] = {"1. System Administrator", "2. Process Manager", "3. Process Analyst",
                           "4. Process Owner",        "5. Consultant",      "6. Viewer"};
    const char* groups[] = {"System Administrators", "Process Managers",     "Process Analysts",
                            "Process Owners",        "External Consultants", "Viewers"};
    // These add up to 16 users, and with the native administrator in slot 0 that makes the 17
    // checked below. The users follow in profile order: slots 1 and 2 are administrators, 3 and 4
    // managers, 5 to 8 analysts, 9 to 12 owners, 13 and 14 consultants, 15 and 16 viewers.
    const int users[] = {2, 2, 4, 4, 2, 2};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(database.DefaultProfileName[i], QLatin1String(names[i]));
        EXPECT_EQ(database.DefaultProfileGroup[i], QLatin1String(groups[i]));
        EXPECT_EQ(database.DefaultProfileUsers[i], users[i]);
        EXPECT_EQ(database.DefaultProfileRights[i].split(QStringLiteral(", ")).size(), 45) << i;
    }
    EXPECT_TRUE(database.DefaultProfileRights[0].startsWith(QStringLiteral("1, 1, 1, 1, 1, 1, 1,")));
    // The 45 values end in three zeros after right 42, so even the first profile is not granted 43
    // to 45.
    EXPECT_TRUE(database.DefaultProfileRights[0].endsWith(QStringLiteral("1, 0, 0, 0")));

    // Granted rights per profile, as 1-based numbers.
    auto granted = [&](int pProfile) {
        QList<int> rights;
        const QStringList values = database.DefaultProfileRights[pProfile].split(QStringLiteral(", "));
        // Position 0 in the text is right 1, hence the i + 1.
        for (int i = 0; i < values.size(); ++i)
            if (values[i] == QStringLiteral("1"))
                rights << i + 1;
        return rights;
    };
    // Both ends are included: range(21, 23) gives 21, 22 and 23.
    auto range = [](int pFrom, int pTo) {
        QList<int> rights;
        for (int i = pFrom; i <= pTo; ++i)
            rights << i;
        return rights;
    };
    EXPECT_EQ(granted(0), range(1, 42));
    // Compared with the administrator, the manager lacks 39 and 42.
    EXPECT_EQ(granted(1), (range(1, 38) + QList<int>{40, 41}));
    EXPECT_EQ(granted(2), (range(1, 35) + QList<int>{40, 41}));
    EXPECT_EQ(granted(3), (QList<int>{4, 8} + range(16, 23) + range(26, 35) + QList<int>{40}));
    EXPECT_EQ(granted(4), (QList<int>{4, 8} + range(18, 23) + range(26, 34) + QList<int>{40}));
    // The viewer has the shortest list: 4, 21 to 23, 26 to 34 and 40.
    EXPECT_EQ(granted(5), (QList<int>{4} + range(21, 23) + range(26, 34) + QList<int>{40}));

    ASSERT_EQ(database.DefaultUserCount, 17);
    EXPECT_EQ(database.DefaultUserId[0], QStringLiteral("mvimo"));
    EXPECT_EQ(database.DefaultUserName[0], QStringLiteral("Native Administrator"));
    // The native administrator belongs to none of the six profiles; "---" stands in the place of a
    // profile name.
    EXPECT_EQ(database.DefaultUserProfile[0], QStringLiteral("---"));
    EXPECT_EQ(database.DefaultUserId[1], QStringLiteral("Mvimo 1"));
    EXPECT_EQ(database.DefaultUserName[2], QStringLiteral("System Administrator 2"));
    EXPECT_EQ(database.DefaultUserId[5], QStringLiteral("Analyst 1"));
    EXPECT_EQ(database.DefaultUserName[5], QStringLiteral("Process Analyst 1"));
    EXPECT_EQ(database.DefaultUserProfile[5], QStringLiteral("3. Process Analyst"));
    EXPECT_EQ(database.DefaultUserId[13], QStringLiteral("Consultant 1"));
    EXPECT_EQ(database.DefaultUserName[13], QStringLiteral("External Consultant 1"));
    EXPECT_EQ(database.DefaultUserId[16], QStringLiteral("Viewer 2"));
    EXPECT_EQ(database.DefaultUserName[16], QStringLiteral("Viewer 2"));
    EXPECT_EQ(database.DefaultUserProfile[16], QStringLiteral("6. Viewer"));
    // The arrays are larger than the number of users, and the slots behind the last one must stay
    // empty.
    for (int i = 17; i < kClassVimoDatabase::DefaultUserMax; ++i)
        EXPECT_TRUE(database.DefaultUserId[i].isEmpty() && database.DefaultUserPassword[i].isEmpty()) << i;
}

TEST(VimoDatabase, BuiltInPasswordsComeFromTheSettings)
{
    // QSettings::setPath is static and acts on settings objects created afterwards. The new
    // temporary folder keeps the user's own settings out of the test.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, vimotest::newTempDir());
    {
        // Nothing has been written to the new folder yet, so the users exist but their passwords
        // are empty.
        kClassVimoDatabase database;
        EXPECT_TRUE(kfgDefaultAdministratorPassword().isEmpty());
        for (int i = 0; i < database.DefaultUserCount; ++i)
            EXPECT_TRUE(database.DefaultUserPassword[i].isEmpty()) << i;
    }
    {
        // The inner scope ends the life of the settings object, and its destructor writes the
        // pending values before the next database object is built.
        QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("VIMO"), QStringLiteral("VIMO"));
        settings.setValue(QStringLiteral("BuiltInUsers/AdministratorPassword"), QStringLiteral("admin-secret"));
        settings.setValue(QStringLiteral("BuiltInUsers/DemonstrationPassword"), QStringLiteral("demo-secret"));
    }
    kClassVimoDatabase database;
    EXPECT_EQ(database.DefaultUserPassword[0], QStringLiteral("admin-secret"));
    // Slot 0 takes the administrator's entry; the 16 other users share the second one.
    for (int i = 1; i < database.DefaultUserCount; ++i)
        EXPECT_EQ(database.DefaultUserPassword[i], QStringLiteral("demo-secret")) << i;
}
