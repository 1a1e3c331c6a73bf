// Repositories of the older schema levels, made by turning a new repository back to the older
// column sets, brought to 4.92 on SQLite and on MariaDB; the schema level check and the version
// record around it.
#include "repository/kClassVimoDatabase.h"

#include "RepositoryTestSupport.h"
#include "platform/AdoConnection.h"
#include "platform/AdoQuery.h"
#include "repository/kRepositorySchema.h"
#include "support/DbBackend.h"
#include "support/TestEnv.h"
#include "util/kLogRecorder.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QMap>
#include <QSqlQuery>
#include <QVariant>

#include <map>
#include <memory>

using vimotest::DbBackend;

namespace {

// A new repository on one backend, bound to its own database object, with the rows the
// upgrades change.
class SchemaUpgrade : public ::testing::TestWithParam<DbBackend>
{
protected:
    // Binds one connection, one query and one database object together, in that order, because
    // Database only borrows the first two. A fatal failure in here makes googletest skip the
    // case's body, so no case runs on a repository that was not set up.
    void SetUp() override
    {
        mBackend = std::make_unique<vimotest::DbBackendConnection>(GetParam());
        ASSERT_TRUE(mBackend->problem().isEmpty()) << mBackend->problem().toStdString();
        scratchFileUnsynced();
        Query = std::make_unique<AdoQuery>(&mBackend->connection());
        Database.cSetConnection(&mBackend->connection(), Query.get());
        ASSERT_TRUE(Database.FSetDefaultLocation(GetParam() == DbBackend::SQLite ? 10 : 60));
        // A kept copy already holds the tables and the seeded rows, so a hit skips both creating
        // and seeding. On SQLite only the first case of a run normally goes past this point.
        if (fromLevelFile(Level::Current))
            return;
        ASSERT_TRUE(Database.cCreateAllTables()) << Database.LastError.toStdString();
        seedRows();
        // Kept only after seeding, since the copies handed to later cases must contain the rows
        // that the upgrade steps change.
        keepLevelFile(Level::Current);
    }

    // On SQLite each schema level's repository (new schema, the rows below, the older column
    // sets) is made once per run and copied for every case that starts from it: SQLite drops a
    // column by rewriting the table and reading the whole schema again, which for the wide tables
    // costs seconds per case. MariaDB makes its level afresh each time (it takes a fraction of that).
    enum class Level { Current, L490, L480, L47x };

    // Shared by the cases of one process and filled as they run. A case started alone finds it
    // empty and makes its levels itself, so no case may depend on another having run before it.
    static std::map<Level, QString>& levelFiles()
    {
        static std::map<Level, QString> files;
        return files;
    }

    // Replaces the case's repository with a copy of the level's file when there is one; only at the
    // start of a case, before it changed anything.
    bool fromLevelFile(Level pLevel)
    {
        const auto made = levelFiles().find(pLevel);
        // False tells the caller to make the level itself. That is the answer for every level on
        // MariaDB, and on SQLite until the level has been kept once.
        if (mariaDb() || made == levelFiles().end())
            return false;
        AdoConnection& connection = mBackend->connection();
        const QString file = connection.Server();
        // The query and the connection must let go of the file before it is replaced, otherwise
        // they would go on working with the old one or keep it from being removed.
        Query->Close();
        connection.cClose();
        // QFile::copy does not overwrite an existing file, so the case's own file has to go first.
        QFile::remove(file);
        // EXPECT rather than ASSERT, because googletest's fatal checks can only be used in
        // functions that return void. A failed copy is recorded and the method still returns true.
        EXPECT_TRUE(QFile::copy(made->second, file)) << file.toStdString();
        QString error;
        EXPECT_TRUE(connection.cOpen(&error)) << error.toStdString();
        // The synchronous setting belongs to a connection and is not stored in the file, so it has
        // to be given again after each reopening.
        scratchFileUnsynced();
        return true;
    }

    // Copies the case's file aside under the given level and opens it again, so the case carries
    // on where it was. Nothing is kept once the case has a failure, as a half-made level would
    // then spoil each later case that starts from it.
    void keepLevelFile(Level pLevel)
    {
        if (mariaDb() || ::testing::Test::HasFailure())
            return;
        AdoConnection& connection = mBackend->connection();
        // Closed before copying so that the file on disk is complete and no open statement or
        // transaction is left out of the copy.
        Query->Close();
        connection.cClose();
        const QString kept = vimotest::newTempDir() + QStringLiteral("/level.mdb");
        // The level is noted only when the copy worked. Otherwise the next case that needs it
        // makes it anew.
        if (QFile::copy(connection.Server(), kept))
            levelFiles()[pLevel] = kept;
        QString error;
        ASSERT_TRUE(connection.cOpen(&error)) << error.toStdString();
        scratchFileUnsynced();
    }

    bool mariaDb() const { return GetParam() == DbBackend::MariaDB; }

    // A scratch file thrown away with the case: no waiting for the disk after each of the many
    // schema changes (each in a transaction of its own).
    void scratchFileUnsynced()
    {
        if (!mariaDb()) {
            ASSERT_TRUE(QSqlQuery(mBackend->connection().database()).exec(QStringLiteral("PRAGMA synchronous = OFF")));
        }
    }

    // A failed statement ends only this helper, not its caller. The steps after it still run, and
    // the recorded failure is what stops keepLevelFile from keeping the result.
    void exec(const QString& pSql)
    {
        ASSERT_TRUE(Database.FSQLExec(Query.get(), pSql, false))
            << pSql.toStdString() << ": " << Database.LastError.toStdString();
    }

    // Inserts a row, filling every NOT NULL column the test does not give with a plain value.
    void insert(const QString& pTable, const QMap<QString, QVariant>& pValues)
    {
        // The column list comes from the repository's own schema, so a new NOT NULL column there
        // is filled without a change to the tests. The loop walks the schema's columns and not
        // pValues, so a misspelled key in pValues is passed over without a failure.
        const kTableDef* table = kfgFindRepositoryTable(pTable);
        ASSERT_NE(table, nullptr);
        QStringList names;
        QStringList values;
        for (const kColumnDef& column : *table) {
            const QString name = QString::fromUtf16(column.Name);
            QVariant value = pValues.value(name);
            if (!pValues.contains(name)) {
                // A nullable column the test does not give is left out of the statement
                // altogether, which lets the database fill it.
                if (!column.NotNull)
                    continue;
                if (column.Type == kColumnType::Text || column.Type == kColumnType::Memo)
                    value = QStringLiteral("x");
                else if (column.Type == kColumnType::DateTime)
                    value = QStringLiteral("2020-01-01 00:00:00");
                else
                    value = 0;
            }
            names << name;
            // Text goes between single quotes just as it is, so a value given here must not
            // contain a single quote. Numbers are written bare: 600 stays 600, while ana becomes
            // 'ana'.
            values << (value.typeId() == QMetaType::QString ? QLatin1Char('\'') + value.toString() + QLatin1Char('\'')
                                                            : value.toString());
        }
        exec(QStringLiteral("INSERT INTO ") + pTable + QStringLiteral(" (") + names.join(QLatin1Char(',')) +
             QStringLiteral(") VALUES (") + values.join(QLatin1Char(',')) + QStringLiteral(")"));
    }

    // Fills the repository in the newest schema, before any columns are taken back. The values are
    // chosen so that the expect methods can tell a value set by an upgrade step from one that was
    // merely carried along.
    void seedRows()
    {
        QMap<QString, QVariant> rights;
        // The number is padded to two digits, so 1 gives Right01 and 45 gives Right45.
        for (int right = 1; right <= 45; ++right)
            rights.insert(QStringLiteral("Right%1").arg(right, 2, 10, QLatin1Char('0')), 1);
        rights.insert(QStringLiteral("UserProfile"), QStringLiteral("Guest"));
        insert(QStringLiteral("dbUserProfile"), rights);
        // Inserting an existing key into a QMap replaces its value, so the map filled for Guest is
        // reused for Master with the name and all rights overwritten.
        rights.insert(QStringLiteral("UserProfile"), QStringLiteral("Master"));
        for (int right = 1; right <= 45; ++right)
            rights.insert(QStringLiteral("Right%1").arg(right, 2, 10, QLatin1Char('0')), 0);
        insert(QStringLiteral("dbUserProfile"), rights);

        // Object types: a lane-head type, a flat type with a lane head, a plain one and the size cases.
        const struct { int type; int x; int y; int r; int g; int b; } types[] = {
            {5, 600, 100, 1, 2, 3},    {200, 456, 504, 255, 0, 0}, {201, 280, 456, 0, 255, 0},
            {145, 10, 10, 0, 0, 255},  {147, 10, 10, 0, 0, 0},     {20, 200, 280, 0, 0, 0},
            {21, 184, 48, 0, 0, 0},    {22, 48, 50, 0, 0, 0},
        };
        // ListPosition is the type plus one, so type 5 gets 6, which expect492Columns looks for
        // after the rename. The four 7s are marks: the 4.90 step computes other values, so a 7
        // found after an upgrade proves that the step did not touch the row.
        for (const auto& row : types)
            insert(QStringLiteral("dbObjectType"), {{QStringLiteral("ObjectType"), row.type},
                                                    {QStringLiteral("SizeX"), row.x},
                                                    {QStringLiteral("SizeY"), row.y},
                                                    {QStringLiteral("ColorR"), row.r},
                                                    {QStringLiteral("ColorG"), row.g},
                                                    {QStringLiteral("ColorB"), row.b},
                                                    {QStringLiteral("ListPosition"), row.type + 1},
                                                    {QStringLiteral("Color"), 7},
                                                    {QStringLiteral("BorderColor"), 7},
                                                    {QStringLiteral("ColorLaneHead"), 7},
                                                    {QStringLiteral("Draw3D"), 7}});
        // All four start at position 1. The 4.90 step moves 10, 90 and 235 to positions of their
        // own, while 77 stays at 1 and shows that other rows are left alone.
        for (int type : {10, 90, 235, 77})
            insert(QStringLiteral("dbDimensionType"),
                   {{QStringLiteral("DimensionType"), type}, {QStringLiteral("ListPosition"), 1}});
        // The positions 31, 32 and 33 differ between the three tables that get one row each, so a
        // value that ended up in the wrong table would be noticed.
        insert(QStringLiteral("dbModelType"), {{QStringLiteral("ModelType"), 10}, {QStringLiteral("ListPosition"), 31}});
        insert(QStringLiteral("dbModelObject"), {{QStringLiteral("ModelType"), 10},
                                                 {QStringLiteral("ObjectType"), 10},
                                                 {QStringLiteral("ListPosition"), 32}});
        insert(QStringLiteral("dbObjectTypeAlternative"),
               {{QStringLiteral("ObjectType"), 5}, {QStringLiteral("ListPosition"), 33}});
        insert(QStringLiteral("dbUser"),
               {{QStringLiteral("UserID"), QStringLiteral("ana")}, {QStringLiteral("UserPassword"), kHash}});
    }

    // The column sets of the older levels.
    void revertTo490()
    {
        if (fromLevelFile(Level::L490))
            return;
        // Table, current name and older name. These are the renames of the 4.92 step read
        // backwards; a column renamed there needs a line here, or the older level would already
        // have the new name.
        const char* renames[][3] = {
            {"dbDimensionType", "ListPosition", "Position"},       {"dbModelType", "ListPosition", "Position"},
            {"dbModelObject", "ListPosition", "Position"},         {"dbObjectType", "ListPosition", "DimensionPosition"},
            {"dbObjectTypeAlternative", "ListPosition", "Position"}, {"dbActionLog", "ActionTitle", "Action"},
            {"dbUser", "UserPassword", "Password"},
        };
        // Renaming keeps the rows, so the seeded positions and the password hash travel to the old
        // names and must come back unchanged after the upgrade.
        for (const auto& rename : renames)
            exec(QStringLiteral("ALTER TABLE %1 RENAME COLUMN %2 TO %3").arg(rename[0], rename[1], rename[2]));
        // Written before the file is kept, so that copies of the level carry the record too.
        writeRecord(4, 90, 1);
        keepLevelFile(Level::L490);
    }
    void revertTo480()
    {
        if (fromLevelFile(Level::L480))
            return;
        // Each level is made from the next newer one and every one is kept on the way. The first
        // SQLite case that needs 4.7x therefore leaves files for 4.90 and 4.80 as well, and a
        // later one begins at the oldest level already there.
        revertTo490();
        // The seeded 7s disappear with these columns, so whatever expect490Values finds in them
        // afterwards was written by the step.
        dropColumns(QStringLiteral("dbObjectType"), {QStringLiteral("Color"), QStringLiteral("BorderColor"),
                                                     QStringLiteral("ColorLaneHead"), QStringLiteral("Draw3D")});
        QStringList typeSlots;
        QStringList objectSlots;
        // Twenty slots of two kinds: 80 columns for the object types, as each slot has a Label and
        // a Combo, and 40 for the objects. Slot 21 gives FreeText21Label and FreeText21Combo on
        // the type and FreeText21 on the object.
        for (int slot = 21; slot <= 40; ++slot) {
            for (const QString& kind : {QStringLiteral("FreeText"), QStringLiteral("FreeValue")}) {
                typeSlots << kind + QString::number(slot) + QStringLiteral("Label")
                          << kind + QString::number(slot) + QStringLiteral("Combo");
                objectSlots << kind + QString::number(slot);
            }
        }
        dropColumns(QStringLiteral("dbObjectType"), typeSlots);
        dropColumns(QStringLiteral("dbObject"), objectSlots);
        writeRecord(4, 80, 2);
        keepLevelFile(Level::L480);
    }
    void revertTo47x()
    {
        if (fromLevelFile(Level::L47x))
            return;
        revertTo480();
        dropColumns(QStringLiteral("dbObjectOcc"),
                    {QStringLiteral("ColorLaneHead"), QStringLiteral("BorderLine"), QStringLiteral("BorderSize"),
                     QStringLiteral("BorderColor"), QStringLiteral("BorderStyle"), QStringLiteral("FontName"),
                     QStringLiteral("FontSize"), QStringLiteral("FontColor"), QStringLiteral("FontStyle"),
                     QStringLiteral("NamePosition")});
        QStringList rights;
        // Fifteen columns. No padding is needed here because every number has two digits. The step
        // has to add them again, and their seeded values are lost.
        for (int right = 31; right <= 45; ++right)
            rights << QStringLiteral("Right") + QString::number(right);
        dropColumns(QStringLiteral("dbUserProfile"), rights);
        // dbSoftware holds the version record, so this level has none. That is why no writeRecord
        // follows here, unlike in the two newer levels.
        for (const char* table : {"dbUserWorking", "dbActionLog", "dbSoftware"})
            exec(QStringLiteral("DROP TABLE ") + QString::fromLatin1(table));
        // The presence table of this level, which a new repository no longer has.
        ASSERT_TRUE(Database.FCreateTableByName(QStringLiteral("dbClientLog"))) << Database.LastError.toStdString();
        // With a row in it, the table also shows that the upgrade removes it when it is not empty.
        exec(QStringLiteral("INSERT INTO dbClientLog (LogID, ClientHID, ClientComputer, ClientUser, DateStart, DateLast) "
                            "VALUES (1, 'H', 'PC', 'ana', '2020-01-01 00:00:00', '2020-01-01 00:00:00')"));
        keepLevelFile(Level::L47x);
    }

    void dropColumns(const QString& pTable, const QStringList& pColumns)
    {
        // MariaDB takes all the drops in one statement and so changes the table once. SQLite
        // accepts a single column per ALTER TABLE, hence the loop further down.
        if (mariaDb()) {
            QStringList drops;
            for (const QString& column : pColumns)
                drops << QStringLiteral("DROP COLUMN ") + column;
            // InnoDB's strict mode refuses any change of the wide object-type table; the upgrade
            // itself must cope with the strict mode left on.
            exec(QStringLiteral("SET SESSION innodb_strict_mode = OFF"));
            exec(QStringLiteral("ALTER TABLE ") + pTable + QLatin1Char(' ') + drops.join(QStringLiteral(", ")));
            // Puts the session back to the server's setting before the upgrade uses the same
            // connection. It is reached even when the ALTER failed, because a failed exec does not
            // leave this method.
            exec(QStringLiteral("SET SESSION innodb_strict_mode = DEFAULT"));
            return;
        }
        for (const QString& column : pColumns)
            exec(QStringLiteral("ALTER TABLE ") + pTable + QStringLiteral(" DROP COLUMN ") + column);
    }

    void writeRecord(int pVersion, int pRelease, int pBuild)
    {
        ASSERT_TRUE(Database.VersionManager.cDatabaseVersion_Write(pVersion, pRelease, pBuild));
    }

    // The version record as "version.release.build", or why it cannot be read.
    std::string record()
    {
        // Reads the record from the database again each time, so the cases compare what was stored
        // and not what an earlier call left in memory.
        if (!Database.VersionManager.cDatabaseVersion_Read())
            return Database.VersionManager.Message.toStdString();
        return std::to_string(Database.VersionManager.DbVersion) + "." +
               std::to_string(Database.VersionManager.DbRelease) + "." + std::to_string(Database.VersionManager.DbBuild);
    }

    // Asks the database by selecting the column with a condition that matches no row, so only the
    // names matter. A missing table gives false as well, so a false alone does not prove that the
    // table is there. The names stay unquoted because SQLite may take an unknown name in double
    // quotes for a string.
    bool hasColumn(const QString& pTable, const QString& pColumn)
    {
        return Database.FSQLOpen(Query.get(),
                                 QStringLiteral("SELECT ") + pColumn + QStringLiteral(" FROM ") + pTable +
                                     QStringLiteral(" WHERE 1 = 0"),
                                 false);
    }
    bool hasTable(const QString& pTable)
    {
        return Database.FSQLOpen(Query.get(), QStringLiteral("SELECT 1 FROM ") + pTable, false);
    }

    // One value as text ("NULL" for NULL), or "<error>" when the statement fails.
    std::string value(const QString& pSelect)
    {
        // Uses the fixture's one query, as do hasColumn, hasTable and text, so each call replaces
        // the result of the one before. Only the first row is looked at; the select must name one
        // row when the table has several.
        if (!Database.FSQLOpen(Query.get(), pSelect, false))
            return "<error> " + Database.LastError.toStdString();
        if (Query->RecordCount() == 0)
            return "<no row>";
        AdoField* field = Query->Fields(0);
        // NULL is kept apart from 0, which expect480Values needs for the rights that are added
        // without a value.
        return field->IsNull() ? std::string("NULL") : std::to_string(field->AsInteger());
    }
    std::string text(const QString& pSelect)
    {
        // Stricter than value: anything but exactly one row counts as an error.
        if (!Database.FSQLOpen(Query.get(), pSelect, false) || Query->RecordCount() != 1)
            return "<error>";
        return Query->Fields(0)->AsString().toStdString();
    }

    // Everything the steps from 4.90 to 4.92 set.
    void expect492Columns()
    {
        // A value of -1 marks the tables with several rows, where a select without a condition has
        // no single answer. For those only the column's presence is checked here, and their values
        // by separate selects.
        const struct { const char* table; const char* column; int value; } kept[] = {
            {"dbDimensionType", "ListPosition", -1}, {"dbModelType", "ListPosition", 31},
            {"dbModelObject", "ListPosition", 32},   {"dbObjectType", "ListPosition", -1},
            {"dbObjectTypeAlternative", "ListPosition", 33},
        };
        for (const auto& row : kept) {
            const QString table = QString::fromLatin1(row.table);
            EXPECT_TRUE(hasColumn(table, QStringLiteral("ListPosition"))) << row.table;
            if (row.value >= 0) {
                EXPECT_EQ(value(QStringLiteral("SELECT ListPosition FROM ") + table), std::to_string(row.value))
                    << row.table;
            }
        }
        EXPECT_EQ(value(QStringLiteral("SELECT ListPosition FROM dbObjectType WHERE ObjectType = 5")), "6");
        for (const char* table : {"dbDimensionType", "dbModelType", "dbModelObject", "dbObjectTypeAlternative"})
            EXPECT_FALSE(hasColumn(QString::fromLatin1(table), QStringLiteral("Position"))) << table;
        EXPECT_FALSE(hasColumn(QStringLiteral("dbObjectType"), QStringLiteral("DimensionPosition")));
        EXPECT_TRUE(hasColumn(QStringLiteral("dbActionLog"), QStringLiteral("ActionTitle")));
        EXPECT_FALSE(hasColumn(QStringLiteral("dbActionLog"), QStringLiteral("Action")));
        EXPECT_FALSE(hasColumn(QStringLiteral("dbUser"), QStringLiteral("Password")));
        // The stored password hash keeps its full length.
        EXPECT_EQ(text(QStringLiteral("SELECT UserPassword FROM dbUser WHERE UserID = 'ana'")), kHash.toStdString());
        // Null rules and the key of the rules survive the rename.
        EXPECT_FALSE(Database.FSQLExec(Query.get(),
                                       QStringLiteral("INSERT INTO dbModelObject (ModelType, ListPosition, ObjectType) "
                                                      "VALUES (11, NULL, 11)"),
                                       false));
        // Repeats the seeded rule 10, 32, 10, so the key has to refuse it. The insert before it
        // uses model type 11, which is not seeded, so there a duplicate cannot be the reason for
        // the refusal.
        EXPECT_FALSE(Database.FSQLExec(Query.get(),
                                       QStringLiteral("INSERT INTO dbModelObject (ModelType, ListPosition, ObjectType) "
                                                      "VALUES (10, 32, 10)"),
                                       false));
        // bob is not a seeded user, so this refusal cannot come from a clash with ana's row.
        EXPECT_FALSE(Database.FSQLExec(Query.get(),
                                       QStringLiteral("INSERT INTO dbUser (UserID, UserPassword, FullName) "
                                                      "VALUES ('bob', NULL, 'Bob')"),
                                       false));
    }

    // Everything the step from 4.80 to 4.90 sets.
    void expect490Values()
    {
        const struct { int type; int color; int laneHead; int draw3d; } rows[] = {
            {5, 1 + 2 * 256 + 3 * 65536, 0, 1},
            {200, 255, 6750207, 1},
            {201, 255 * 256, 6750207, 0},
            {145, 255 * 65536, 6750207, 0},
            {20, 0, 0, 1},
        };
        // Color packs the seeded parts as red + green * 256 + blue * 65536. Type 5 with 1, 2, 3
        // gives 1 + 512 + 196608 = 197121, and type 201 with only green at 255 gives 65280. Three
        // different parts in type 5 would reveal a swapped order. The border colour is the same
        // for every type checked.
        for (const auto& row : rows) {
            const QString where = QStringLiteral(" FROM dbObjectType WHERE ObjectType = ") + QString::number(row.type);
            EXPECT_EQ(value(QStringLiteral("SELECT Color") + where), std::to_string(row.color)) << row.type;
            EXPECT_EQ(value(QStringLiteral("SELECT BorderColor") + where), "4210752") << row.type;
            EXPECT_EQ(value(QStringLiteral("SELECT ColorLaneHead") + where), std::to_string(row.laneHead))
                << row.type;
            EXPECT_EQ(value(QStringLiteral("SELECT Draw3D") + where), std::to_string(row.draw3d)) << row.type;
        }
        // The first and last slot of both kinds stand for the whole range, and between them both
        // the Label and the Combo names are covered.
        for (const QString& column : {QStringLiteral("FreeText21Label"), QStringLiteral("FreeText40Combo"),
                                      QStringLiteral("FreeValue21Combo"), QStringLiteral("FreeValue40Label")})
            EXPECT_TRUE(hasColumn(QStringLiteral("dbObjectType"), column)) << column.toStdString();
        for (const QString& column : {QStringLiteral("FreeText21"), QStringLiteral("FreeText40"),
                                      QStringLiteral("FreeValue21"), QStringLiteral("FreeValue40")})
            EXPECT_TRUE(hasColumn(QStringLiteral("dbObject"), column)) << column.toStdString();
        const struct { int type; const char* position; } order[] = {{10, "10"}, {90, "50"}, {235, "214"}, {77, "1"}};
        // Seeded at 1, type 90 must now be at 50, while 77 must still be at 1.
        for (const auto& row : order)
            EXPECT_EQ(value(QStringLiteral("SELECT ListPosition FROM dbDimensionType WHERE DimensionType = ") +
                            QString::number(row.type)),
                      row.position)
                << row.type;
    }

    // Everything the step from 4.7x to 4.80 sets.
    void expect480Values()
    {
        for (const char* column : {"ColorLaneHead", "BorderLine", "BorderSize", "BorderColor", "BorderStyle",
                                   "FontName", "FontSize", "FontColor", "FontStyle", "NamePosition"})
            EXPECT_TRUE(hasColumn(QStringLiteral("dbObjectOcc"), QString::fromLatin1(column))) << column;
        // Guest had every right, Master none: the step's values replace them where it sets them.
        const struct { int right; const char* guest; const char* master; } rights[] = {
            {1, "0", "1"},  {2, "0", "1"},  {3, "1", "1"},  {12, "1", "1"},  {13, "0", "0"},  {19, "1", "1"},
            {20, "1", "1"}, {22, "1", "1"}, {30, "1", "0"}, {31, "1", "1"},  {38, "1", "1"},  {39, "0", "1"},
            {40, "0", "0"}, {41, "1", "1"}, {42, "0", "0"}, {43, "NULL", "NULL"}, {45, "NULL", "NULL"},
        };
        // Guest was seeded with 1 and Master with 0, so Right01 at 0 and 1 has changed for both,
        // while Right30 at 1 and 0 still shows the seeded values. Right43 and Right45 are added
        // but get no value, so they read NULL.
        for (const auto& row : rights) {
            const QString column = QStringLiteral("Right%1").arg(row.right, 2, 10, QLatin1Char('0'));
            EXPECT_EQ(value(QStringLiteral("SELECT ") + column +
                            QStringLiteral(" FROM dbUserProfile WHERE UserProfile = 'Guest'")),
                      row.guest)
                << column.toStdString();
            EXPECT_EQ(value(QStringLiteral("SELECT ") + column +
                            QStringLiteral(" FROM dbUserProfile WHERE UserProfile = 'Master'")),
                      row.master)
                << column.toStdString();
        }
        const struct { int type; int x; int y; } sizes[] = {
            {5, 600, 100}, {200, 464, 512}, {201, 288, 464}, {145, 768, 368},
            {147, 544, 608}, {20, 192, 288}, {21, 192, 64}, {22, 64, 50},
        };
        // Type 5 keeps 600 by 100. Type 200 grows from 456 by 504 to 464 by 512, type 20 becomes
        // narrower but higher, and type 22 changes only its width, from 48 to 64.
        for (const auto& row : sizes) {
            const QString where = QStringLiteral(" FROM dbObjectType WHERE ObjectType = ") + QString::number(row.type);
            EXPECT_EQ(value(QStringLiteral("SELECT SizeX") + where), std::to_string(row.x)) << row.type;
            EXPECT_EQ(value(QStringLiteral("SELECT SizeY") + where), std::to_string(row.y)) << row.type;
        }
        for (const char* table : {"dbUserWorking", "dbActionLog", "dbSoftware"})
            EXPECT_TRUE(hasTable(QString::fromLatin1(table))) << table;
        EXPECT_FALSE(hasTable(QStringLiteral("dbClientLog")));
    }

    // A trigger that refuses every change of object types, standing for a locked table.
    void lockObjectTypes()
    {
        // The trigger stops updates of rows but not changes of the columns, so the step fails in
        // the middle, after it has begun to alter the schema. Both backends raise the same text,
        // which lets one check on the message serve for both.
        if (mariaDb())
            exec(QStringLiteral("CREATE TRIGGER LockTypes BEFORE UPDATE ON dbObjectType FOR EACH ROW "
                                "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'object types are locked'"));
        else
            exec(QStringLiteral("CREATE TRIGGER LockTypes BEFORE UPDATE ON dbObjectType "
                                "BEGIN SELECT RAISE(ABORT, 'object types are locked'); END"));
    }

    static inline const QString kHash = QStringLiteral(
        "$argon2id$v=19$m=65536,t=2,p=1$c29tZXNhbHRzb21lc2FsdA$YWJjZGVmZ2hpamtsbW5vcHFyc3R1dnd4eXo0MTIzNDU2Nzg");

    // Declared first so that it is destroyed last: the query and the database object below still
    // refer to its connection while they are torn down.
    std::unique_ptr<vimotest::DbBackendConnection> mBackend;
    std::unique_ptr<AdoQuery> Query;
    kClassVimoDatabase Database;
    // Collects the messages the database object would show. Each case has its own fixture and so
    // starts with an empty list; an upgrade that succeeds must leave it empty.
    PlainMessageRecorder Messages;
};

}  // namespace

TEST_P(SchemaUpgrade, NewRepositoryIsCurrentAndGetsItsRecord)
{
    EXPECT_FALSE(Database.cDatabaseVersion_Check());
    EXPECT_EQ(Database.ProbeVersion, QStringLiteral("4.92"));
    EXPECT_EQ(Database.UpdateAction, 10);
    EXPECT_EQ(record(), "4.92.0");
    // Updating a repository that is already current counts as success and shows nothing.
    EXPECT_TRUE(Database.cDatabase_Update());
    EXPECT_EQ(Database.UpdateAction, 10);
    EXPECT_TRUE(Messages.Messages.isEmpty()) << Messages.Messages.join(QLatin1Char('|')).toStdString();
}

TEST_P(SchemaUpgrade, WrongRecordOfACurrentRepositoryIsRewritten)
{
    // The first pass writes 4.80.3, older than the schema, and the second 5.0.3, newer than it.
    // Both end as 4.92.0, because the level is taken from the columns found and the record is made
    // to follow.
    for (int release : {80, 90}) {
        writeRecord(release == 80 ? 4 : 5, release == 80 ? 80 : 0, 3);
        EXPECT_FALSE(Database.cDatabaseVersion_Check()) << release;
        EXPECT_EQ(Database.UpdateAction, 10) << release;
        EXPECT_EQ(record(), "4.92.0") << release;
    }
}

TEST_P(SchemaUpgrade, From490ReachesCurrent)
{
    revertTo490();
    ASSERT_TRUE(Database.cDatabaseVersion_Check());
    // The 4.90 probe names a column that only objects have, so this level is probed as 4.80.
    EXPECT_EQ(Database.UpdateAction, 30);
    // The level was left with the record 4.90.1; the check has replaced it to match what it
    // probed.
    EXPECT_EQ(record(), "4.80.2");
    ASSERT_TRUE(Database.cDatabase_Update()) << Database.UpdateMessage.toStdString();
    EXPECT_EQ(record(), "4.92.0");
    EXPECT_EQ(Database.UpdateAction, 10);
    EXPECT_EQ(Database.RecordVersion, QStringLiteral("4.98"));
    expect492Columns();
    // Values already there are kept: nothing of 4.90 ran again.
    EXPECT_EQ(value(QStringLiteral("SELECT Color FROM dbObjectType WHERE ObjectType = 5")), "7");
    // Had the 4.90 step run again, Color of type 5 would now be 197121 and this position 50.
    EXPECT_EQ(value(QStringLiteral("SELECT ListPosition FROM dbDimensionType WHERE DimensionType = 90")), "1");
    EXPECT_TRUE(Messages.Messages.isEmpty()) << Messages.Messages.join(QLatin1Char('|')).toStdString();
    // A second start finds nothing to do.
    EXPECT_FALSE(Database.cDatabaseVersion_Check());
}

TEST_P(SchemaUpgrade, From480ReachesCurrent)
{
    revertTo480();
    // Called without cDatabaseVersion_Check before it, so the update has to find the level by
    // itself.
    ASSERT_TRUE(Database.cDatabase_Update()) << Database.UpdateMessage.toStdString();
    EXPECT_EQ(record(), "4.92.0");
    expect490Values();
    expect492Columns();
    EXPECT_TRUE(Messages.Messages.isEmpty()) << Messages.Messages.join(QLatin1Char('|')).toStdString();
}

TEST_P(SchemaUpgrade, From47xReachesCurrent)
{
    revertTo47x();
    EXPECT_TRUE(Database.cDatabaseVersion_Check());
    EXPECT_EQ(Database.ProbeVersion, QStringLiteral("4.7x"));
    EXPECT_EQ(Database.UpdateAction, 40);
    ASSERT_TRUE(Database.cDatabase_Update()) << Database.UpdateMessage.toStdString();
    EXPECT_EQ(record(), "4.92.0");
    // The three sets are checked together after the last step, so a later step that spoiled the
    // result of an earlier one would show here.
    expect480Values();
    expect490Values();
    expect492Columns();
    EXPECT_TRUE(Messages.Messages.isEmpty()) << Messages.Messages.join(QLatin1Char('|')).toStdString();
}

TEST_P(SchemaUpgrade, SizesStayWithoutTheOldDefaultSize)
{
    revertTo47x();
    // The step gives the types new sizes only while type 5 still has its old width of 600. One
    // unit more is enough to leave all sizes alone: type 200 stays at 456 instead of 464, type 145
    // at 10 instead of 368.
    exec(QStringLiteral("UPDATE dbObjectType SET SizeX = 601 WHERE ObjectType = 5"));
    ASSERT_TRUE(Database.cDatabase_Update()) << Database.UpdateMessage.toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT SizeX FROM dbObjectType WHERE ObjectType = 200")), "456");
    EXPECT_EQ(value(QStringLiteral("SELECT SizeY FROM dbObjectType WHERE ObjectType = 145")), "10");
    // The rights were still given their values.
    EXPECT_EQ(value(QStringLiteral("SELECT Right41 FROM dbUserProfile WHERE UserProfile = 'Master'")), "1");
}

TEST_P(SchemaUpgrade, FailedStepStopsWithAMessageAndCanRunAgain)
{
    revertTo480();
    // Only after the revert: on SQLite the revert may replace the whole file, which would lose the
    // trigger, or keep the file, which would hand the trigger on to other cases.
    lockObjectTypes();
    kLogRecorder log;
    EXPECT_FALSE(Database.cDatabase_Update());
    // One message and not two: the 4.92 step is not tried once the 4.90 step has failed.
    ASSERT_EQ(Messages.Messages.size(), 1);
    EXPECT_TRUE(Messages.Messages[0].startsWith(
        QStringLiteral("The VIMO Database could not be updated to version 4.90.\r\n\r\n")))
        << Messages.Messages[0].toStdString();
    EXPECT_TRUE(Messages.Messages[0].contains(QStringLiteral("object types are locked")))
        << Messages.Messages[0].toStdString();
    EXPECT_TRUE(log.cContains(eLogHook::Warning, QStringLiteral("Error on try to update field Color")));
    EXPECT_NE(Database.UpdateAction, 10);
    EXPECT_EQ(record(), "4.80.2");
    // The renames of the next step did not run on a half-made schema.
    EXPECT_TRUE(hasColumn(QStringLiteral("dbModelObject"), QStringLiteral("Position")));
    // SQLite can roll back schema changes along with the rest of a transaction. MariaDB commits at
    // each of them, so columns already added stay there and nothing is claimed about them.
    if (!mariaDb()) {
        // The whole step was undone.
        EXPECT_FALSE(hasColumn(QStringLiteral("dbObjectType"), QStringLiteral("Color")));
        EXPECT_FALSE(hasColumn(QStringLiteral("dbObject"), QStringLiteral("FreeText21")));
    }

    exec(QStringLiteral("DROP TRIGGER LockTypes"));
    // The recorder keeps adding to its list, so the first run's message has to go before the
    // second run can be checked for silence. On MariaDB that second run must also cope with
    // columns left by the first.
    Messages.Messages.clear();
    ASSERT_TRUE(Database.cDatabase_Update()) << Database.UpdateMessage.toStdString();
    EXPECT_EQ(record(), "4.92.0");
    expect490Values();
    expect492Columns();
    EXPECT_TRUE(Messages.Messages.isEmpty());
}

TEST_P(SchemaUpgrade, FailedRenameLeavesNoCurrentMark)
{
    revertTo490();
    // The password column is not where the step looks for it.
    exec(QStringLiteral("ALTER TABLE dbUser ADD Password2 INTEGER NULL"));
    // Without this column the rename to UserPassword has nothing to work on, which makes the 4.92
    // step fail.
    exec(QStringLiteral("ALTER TABLE dbUser DROP COLUMN Password"));
    EXPECT_FALSE(Database.cDatabase_Update());
    ASSERT_EQ(Messages.Messages.size(), 1);
    EXPECT_TRUE(Messages.Messages[0].contains(QStringLiteral("version 4.92"))) << Messages.Messages[0].toStdString();
    EXPECT_TRUE(Messages.Messages[0].contains(QStringLiteral("Password"))) << Messages.Messages[0].toStdString();
    EXPECT_EQ(record(), "4.80.2");
    // The check must still ask for an update after the failure; were the level mark already
    // renamed, the repository would pass for current with its password column missing.
    EXPECT_TRUE(Database.cDatabaseVersion_Check());
    EXPECT_NE(Database.UpdateAction, 10);
    // The column that marks the level keeps its old name until every other rename is done.
    EXPECT_TRUE(hasColumn(QStringLiteral("dbModelObject"), QStringLiteral("Position")));
    // The renames done before the failure stay on MariaDB, as each was committed by itself. This
    // one shows that the step had really begun and did not stop at the very start.
    if (mariaDb()) {
        EXPECT_TRUE(hasColumn(QStringLiteral("dbModelType"), QStringLiteral("ListPosition")));
    }
}

TEST_P(SchemaUpgrade, ConflictingObjectUndoesTheWholeFileStep)
{
    // Index names are shared by all tables of an SQLite file, so an index of the name the version
    // table's key takes blocks it; MariaDB keeps index names per table.
    if (mariaDb())
        return;
    revertTo47x();
    // Made after the revert, which dropped dbSoftware and thereby freed the name of its key.
    exec(QStringLiteral("CREATE INDEX PK_dbSoftware ON dbUser (UserID)"));
    EXPECT_FALSE(Database.cDatabase_Update());
    ASSERT_EQ(Messages.Messages.size(), 1);
    EXPECT_TRUE(Messages.Messages[0].contains(QStringLiteral("version 4.80"))) << Messages.Messages[0].toStdString();
    // Added columns, new tables and the removed table are all back as they were, so the next start
    // finds an untouched 4.7x repository and again asks for action 40.
    EXPECT_FALSE(hasColumn(QStringLiteral("dbObjectOcc"), QStringLiteral("NamePosition")));
    EXPECT_FALSE(hasTable(QStringLiteral("dbSoftware")));
    EXPECT_TRUE(hasTable(QStringLiteral("dbClientLog")));
    EXPECT_EQ(Database.UpdateAction, 40);
}

// Runs every case once for each backend. The backend's name becomes part of the case's name, so it
// must be unique and, as googletest demands, made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Backends, SchemaUpgrade, ::testing::Values(DbBackend::SQLite, DbBackend::MariaDB),
                         [](const auto& pInfo) { return std::string(vimotest::dbBackendName(pInfo.param)); });
