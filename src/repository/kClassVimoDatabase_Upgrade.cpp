// Schema level of an existing repository and the stepwise upgrades that bring an older one to
// the current level 4.92.
#include "repository/kClassVimoDatabase.h"

#include "platform/AdoConnection.h"
#include "platform/AdoError.h"
#include "platform/AdoQuery.h"
#include "repository/kRepositorySchema.h"
#include "repository/kfgRecords.h"
#include "util/kfgMessages.h"
#include "util/kfgSettings.h"

#include <initializer_list>
#include <utility>

namespace {


// Pairs a version text with the level constant that the checks and steps compare. Text points at a
// UTF-16 literal, so the rows own nothing.
struct LevelText
{
    const char16_t* Text;
    int Level;
};

// Matched by exact text. The row 4.7x cannot match a version record, whose text is joined from two
// numbers; a repository gets that level only from the probe of its schema.
const LevelText kLevels[] = {
    {u"4.92", kClassVimoDatabase::eDbLevelCurrent}, {u"4.90", kClassVimoDatabase::eDbLevel490},
    {u"4.80", kClassVimoDatabase::eDbLevel480},     {u"4.7x", kClassVimoDatabase::eDbLevel47x},
    {u"5.00", kClassVimoDatabase::eDbLevelNewer},
};

// Object types whose lane head is coloured, and those drawn flat.
const QString kLaneHeadTypes = QStringLiteral("145,146,147,148,239,240,243,244,241,242,245,246,200,201");
// The two lists overlap but are not the same: type 200 stands in the lane head list and not here,
// so the 4.90 step gives it a lane head colour and Draw3D = 1, while 201 stands in both and gets
// Draw3D = 0. A type added to one list has to be considered for the other.
const QString kFlatTypes =
    QStringLiteral("109,94,93,97,95,96,98,99,86,87,88,89,82,83,84,85,81,145,146,147,148,239,240,243,244,241,242,245,246,201");

// New display order of the dimension types: (DimensionType, ListPosition).
const std::pair<int, int> kDimensionOrder[] = {
    {10, 10},   {16, 11},   {13, 12},   {20, 20},   {30, 30},   {40, 40},   {90, 50},
    {62, 60},   {21, 70},   {50, 80},   {80, 90},   {61, 100},  {60, 110},  {70, 120},
    {99, 200},  {231, 210}, {232, 211}, {233, 212}, {234, 213}, {235, 214},
};

QString number(int pValue)
{
    return QString::number(pValue);
}

// The support address of the contact message: a setting of the installation.
QString supportMailAddress()
{
    QString address;
    if (kfgIniReadIfSet(QStringLiteral("Support"), QStringLiteral("Mail"), address))
        return address;
    // Fits into the sentence of contactText, which then reads "Please contact your VIMO support"
    // when the installation names no address.
    return QStringLiteral("your VIMO support");
}

QString contactText()
{
    return QStringLiteral("Please contact ") + supportMailAddress() +
           QStringLiteral(" \r\n\r\nto update your VIMO Database");
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Level detection and driver

bool kClassVimoDatabase::FProgramVersion_Set()
{
    try {
        ProgramVersion = QStringLiteral("4") + QLatin1Char('.') + QStringLiteral("98");
        ProgramLevel = FVersionText_ToLevel(ProgramVersion);
        return true;
    } catch (...) {
        // The placeholder differs from D:ND in the schema probe and from R:ND and N/D in the
        // record reader, so the stored text tells which of the readings did not succeed.
        ProgramVersion = QStringLiteral("C.CC");
        ProgramLevel = eDbLevelUnknown;
        return false;
    }
}

// Looks for an exact match and does not order versions: a text without a row in kLevels is
// eDbLevelUnknown, even if its number lies between two known ones.
int kClassVimoDatabase::FVersionText_ToLevel(const QString& pText) const
{
    for (const LevelText& level : kLevels)
        if (pText == QString::fromUtf16(level.Text))
            return level.Level;
    return eDbLevelUnknown;
}

// Finds the level from the schema itself by asking for a column or table that a level brought with
// it. The order runs from new to old, because an upgraded repository keeps what earlier steps
// created: dbSoftware is still there at 4.92, so asking for it first would report 4.80.
bool kClassVimoDatabase::FDatabaseVersion_Probe()
{
    try {
        // Only the success of the query counts and no row is read, so an empty dbModelObject with
        // the renamed column still shows level 4.92.
        if (FSQLOpen(pQuery,
                     QStringLiteral("SELECT ListPosition FROM dbModelObject WHERE ModelType = 10 AND ObjectType = 10"),
                     false)) {
            ProbeVersion = QStringLiteral("4.92");
            ProbeLevel = eDbLevelCurrent;
        } else if (FSQLOpen(pQuery, QStringLiteral("SELECT FreeText40 FROM dbObjectType WHERE ObjectType = 5"),
                            false)) {
            ProbeVersion = QStringLiteral("4.90");
            ProbeLevel = eDbLevel490;
        } else if (FSQLOpen(pQuery, QStringLiteral("SELECT SoftwareName FROM dbSoftware"), false)) {
            ProbeVersion = QStringLiteral("4.80");
            ProbeLevel = eDbLevel480;
        } else {
            // No query proves this level. It is what remains when the three queries above are
            // refused.
            ProbeVersion = QStringLiteral("4.7x");
            ProbeLevel = eDbLevel47x;
        }
        return true;
    } catch (...) {
        ProbeVersion = QStringLiteral("D:ND");
        ProbeLevel = eDbLevelUnknown;
        return false;
    }
}

// Reads the level that the repository claims for itself. A false result has two meanings, which
// cDatabaseVersion_Check tells apart by RecordVersion: N/D when no record could be read, R:ND when
// the attempt threw.
bool kClassVimoDatabase::FVersionRecord_Read()
{
    try {
        // The manager is bound to the software name only once; later calls find the name already
        // set and go straight to the record.
        if (VersionManager.SoftwareName != kVimoSoftwareName)
            VersionManager.cSetSoftware(pQuery, kVimoSoftwareName, 4, 98, 0);
        if (!VersionManager.cDatabaseVersion_Read()) {
            RecordVersion = QStringLiteral("N/D");
            RecordLevel = eDbLevelUnknown;
            return false;
        }
        // The build number is left out of the text: version 4, release 92 gives "4.92" and so
        // eDbLevelCurrent, whatever the build.
        RecordVersion = number(VersionManager.DbVersion) + QLatin1Char('.') + number(VersionManager.DbRelease);
        RecordLevel = FVersionText_ToLevel(RecordVersion);
        return true;
    } catch (...) {
        RecordVersion = QStringLiteral("R:ND");
        RecordLevel = eDbLevelUnknown;
        return false;
    }
}

// Compares the level of the schema with the recorded one, corrects the record and leaves the
// starting point of the upgrade in UpdateAction. The result is true when the repository is not at
// the current level, and also when its level could not be found out; UpdateAction then is -1.
bool kClassVimoDatabase::cDatabaseVersion_Check()
{
    try {
        const bool programSet = FProgramVersion_Set();
        const bool probed = FDatabaseVersion_Probe();
        const bool recordRead = FVersionRecord_Read();
        // The schema itself decides the level; a missing or unreadable record (a new repository,
        // or one from before the version table existed) is rewritten from it like a wrong one.
        const bool recordMissing = !recordRead && RecordVersion == QStringLiteral("N/D");
        // A missing record alone does not stop the check, since the schema can replace it. A
        // reading that threw does, because then nothing is known about the record and it must not
        // be overwritten.
        if (!programSet || !probed || (!recordRead && !recordMissing)) {
            UpdateAction = -1;
            return true;
        }
        // The schema wins over the record. If the probe finds 4.90 and the record says 4.92, the
        // record is set back to 4, 90, 1 and the upgrade starts from 4.90; trusting the record
        // would skip the renames of the last step.
        if (ProbeLevel != RecordLevel) {
            bool write = true;
            int release = 0;
            int build = 0;
            switch (ProbeLevel) {
            case eDbLevel480: release = 80; build = 2; break;
            case eDbLevel490: release = 90; build = 1; break;
            case eDbLevelCurrent: release = 92; build = 0; break;
            // For 4.7x nothing is written: the version table comes with the 4.80 step, and that
            // step writes the first record itself.
            default: write = false; break;
            }
            if (write) {
                VersionManager.cDatabaseVersion_Write(4, release, build);
                RecordLevel = ProbeLevel;
            }
        }
        switch (ProbeLevel) {
        case eDbLevelCurrent:
        case eDbLevel490:
        case eDbLevel480:
        case eDbLevel47x:
        case eDbLevelNewer: UpdateAction = ProbeLevel; break;
        default: UpdateAction = -1; break;
        }
        // The answer rests on UpdateAction and not on the record, so a corrected record alone does
        // not ask for an upgrade.
        return UpdateAction != eDbLevelCurrent;
    } catch (...) {
        UpdateAction = -1;
        return true;
    }
}

// Brings the repository to the current level by running the missing steps in order, then probes
// the schema again as proof. It returns true only for a repository that was current already or was
// upgraded completely; otherwise UpdateMessage holds the text that was shown to the user.
bool kClassVimoDatabase::cDatabase_Update(bool pCheckedAtOpen)
{
    try {
        UpdateMessage.clear();
        // The same probes and record a moment after the open's: on a far server two round trips.
        if (!pCheckedAtOpen || !VersionCheckedAtOpen)
            cDatabaseVersion_Check();
        // The check made at the opening counts for one call. After this the schema may change, so
        // a further call probes again even when it passes pCheckedAtOpen as true.
        VersionCheckedAtOpen = false;
        if (UpdateAction == eDbLevelCurrent) {
            cPlannerStatistics_Remove();
            cIndexes_Ensure();
            return true;
        }

        // Only these three levels have a path upwards. A level of -1 or a newer one ends here with
        // the contact message, before any upgrade step has touched the schema.
        if (UpdateAction != eDbLevel47x && UpdateAction != eDbLevel480 && UpdateAction != eDbLevel490) {
            UpdateMessage = contactText();
            kfgMessageInfo(UpdateMessage);
            return false;
        }
        cPlannerStatistics_Remove();

        // A step that failed stops the upgrade: the later steps would mark the repository current
        // on a schema that is not.
        QString failedLevel;
        // The steps form a chain that is entered at the found level: 4.7x runs all three, 4.80
        // runs the last two and 4.90 runs only the last. failedLevel carries the first failure
        // forward, and as long as it is filled the remaining conditions stop before they call
        // their step.
        if (UpdateAction == eDbLevel47x && !FUpdateDatabase_Version480())
            failedLevel = QStringLiteral("4.80");
        if (failedLevel.isEmpty() && UpdateAction != eDbLevel490 && !FUpdateDatabase_Version490())
            failedLevel = QStringLiteral("4.90");
        if (failedLevel.isEmpty() && !FUpdateDatabase_Version492())
            failedLevel = QStringLiteral("4.92");
        // Steps that report success are not enough: the probe has to see the renamed column.
        // UpgradeFailure is filled only if it is empty, so a reason left by the last step is kept.
        if (failedLevel.isEmpty() && (!FDatabaseVersion_Probe() || ProbeLevel != eDbLevelCurrent)) {
            failedLevel = QStringLiteral("4.92");
            if (UpgradeFailure.isEmpty())
                UpgradeFailure = QStringLiteral("the schema does not show level 4.92 afterwards");
        }
        // Read again before the outcome is judged, so that after a failure the record fields show
        // what the completed steps left behind. From 4.80, a failed last step leaves the record
        // written by the 4.90 step.
        FVersionRecord_Read();
        if (!failedLevel.isEmpty()) {
            UpdateMessage = QStringLiteral("The VIMO Database could not be updated to version ") + failedLevel +
                            QStringLiteral(".\r\n\r\n") + UpgradeFailure + QStringLiteral("\r\n\r\n") + contactText();
            kfgLogWarning(UpdateMessage);
            kfgMessageInfo(UpdateMessage);
            return false;
        }
        ProbeLevel = ProgramLevel;
        RecordLevel = ProgramLevel;
        ProbeVersion = ProgramVersion;
        RecordVersion = ProgramVersion;
        UpdateAction = eDbLevelCurrent;
        cIndexes_Ensure();
        return true;
    } catch (...) {
        kfgLogError(QStringLiteral("Unexpected error on kClassVimoDatabase::cDatabase_Update"));
        UpdateMessage = contactText();
        kfgMessageInfo(UpdateMessage);
        return false;
    }
}

// ---------------------------------------------------------------------------------------------
// Helpers of the steps

bool kClassVimoDatabase::FUpgradeStep(const char* pName, const std::function<bool()>& pWork)
{
    // Both values belong to a single step. UpgradeFailure keeps the first reason found in this
    // step, and the 4.90 step reads FColumnsAdded to learn whether it changed anything, so a
    // remainder of the step before would mislead both.
    UpgradeFailure.clear();
    FColumnsAdded = 0;
    // SQLite and SQL Server take schema changes inside a transaction; MySQL and Oracle commit each
    // one at once, so there every change of a step checks first whether it is already made.
    const bool transactional = (DbDialect == 0 || DbDialect == 2 || DbDialect == 3) && pConnection != nullptr &&
                               !pConnection->InTransaction();
    // InnoDB's strict mode refuses changes of tables whose short text columns could together
    // exceed a page (the object types' attribute labels), although real rows stay far below it.
    struct StrictModeOff
    {
        kClassVimoDatabase& Database;
        bool Active;
        StrictModeOff(kClassVimoDatabase& pDatabase, bool pActive) : Database(pDatabase), Active(pActive)
        {
            // Applies to the session only. The object stands outside the try block, so its
            // destructor restores the setting on each way out, after the work has returned or its
            // exception has been handled.
            if (Active)
                Database.FSQLExec(Database.pQuery, QStringLiteral("SET SESSION innodb_strict_mode = OFF"), false);
        }
        ~StrictModeOff()
        {
            // DEFAULT gives the session the server's global value back, not a value remembered
            // from before the step.
            if (Active)
                Database.FSQLExec(Database.pQuery, QStringLiteral("SET SESSION innodb_strict_mode = DEFAULT"), false);
        }
    } strictModeOff(*this, DbDialect == 4);
    try {
        // Here the step has no transaction of its own: changes made before a failure stay on MySQL
        // and Oracle, and if a transaction was already open, its owner decides over them. The
        // steps therefore have to cope with a schema that is partly changed.
        if (!transactional)
            return pWork();
        pConnection->BeginTrans();
        bool done = false;
        try {
            done = pWork();
        } catch (...) {
            // The rollback comes before the exception travels on to the outer handlers, which only
            // note the reason and turn it into false. Without it the connection would stay inside
            // the transaction, and the next step would take it for someone else's.
            pConnection->RollbackTrans();
            throw;
        }
        if (done) {
            pConnection->CommitTrans();
            return true;
        }
        // A step that returns false is undone just like one that throws, including columns it
        // added without error. That is why the steps may try all their changes first and judge the
        // result at the end.
        pConnection->RollbackTrans();
        return false;
    } catch (const AdoError& error) {
        // A reason noted by a helper is more precise and closer to the cause, so the exception
        // text fills only an empty field.
        if (UpgradeFailure.isEmpty())
            UpgradeFailure = error.message();
        kfgLogError(QStringLiteral("Unexpected error on ") + QString::fromUtf8(pName));
        return false;
    } catch (...) {
        if (UpgradeFailure.isEmpty())
            UpgradeFailure = QStringLiteral("Unexpected error");
        kfgLogError(QStringLiteral("Unexpected error on ") + QString::fromUtf8(pName));
        return false;
    }
}

// Runs a statement whose failure must fail the step, and notes the statement with its error text.
// Statements that may fail without consequence go through FSQLExec directly.
bool kClassVimoDatabase::FUpgradeExec(const QString& pSql)
{
    if (FSQLExec(pQuery, pSql, false))
        return true;
    // The first failure is kept because later ones often only follow from it. simplified() reduces
    // the runs of blanks in the statements to single ones, so the message stays readable.
    if (UpgradeFailure.isEmpty())
        UpgradeFailure = pSql.simplified() + QStringLiteral(": ") + LastError;
    return false;
}

// Finds out by asking for the column, which works the same in all dialects without their system
// tables. A missing table gives the same answer as a missing column.
bool kClassVimoDatabase::FColumn_Exists(const QString& pTable, const QString& pColumn)
{
    // No row is needed; only whether the column can be named.
    return FSQLOpen(pQuery,
                    QStringLiteral("SELECT ") + pColumn + QStringLiteral(" FROM ") + pTable +
                        QStringLiteral(" WHERE 1 = 0"),
                    false);
}

// Can be repeated: a column that is already there counts as success without running pStatement.
// pStatement has to add exactly the named column, since nothing checks that the two agree.
bool kClassVimoDatabase::FColumn_Add(const QString& pTable, const QString& pColumn, const QString& pStatement)
{
    if (FColumn_Exists(pTable, pColumn))
        return true;
    if (!FUpgradeExec(pStatement))
        return false;
    // Counts only columns that were really added, not those found present, so zero at the end
    // means that the step found its columns complete.
    ++FColumnsAdded;
    return true;
}

// Tells a column that was added but not yet given its values: with 120 rows and no value in any of
// them the answer is true, with a single value it is false.
bool kClassVimoDatabase::FColumn_Unfilled(const QString& pTable, const QString& pColumn)
{
    const int rows = FRecordCount(pTable);
    // An empty table has nothing to fill, so its column does not count as unfilled; otherwise each
    // run would treat it as new again.
    if (rows <= 0)
        return false;
    return FRecordCount(pTable + QStringLiteral(" WHERE ") + pColumn + QStringLiteral(" IS NOT NULL")) == 0;
}

// The false result covers a table that does not exist as well as one that could not be dropped.
// The result of the clearing DELETE is not looked at; only the DROP decides.
bool kClassVimoDatabase::FTable_Drop(const QString& pTable, bool pClearFirst)
{
    try {
        if (!kfgTableExists(pQuery, pTable))
            return false;
        if (pClearFirst)
            FSQLExec(pQuery, QStringLiteral("DELETE FROM ") + pTable, false);
        return FSQLExec(pQuery, QStringLiteral("DROP TABLE ") + pTable, false);
    } catch (...) {
        return false;
    }
}

// ---------------------------------------------------------------------------------------------
// 4.7x -> 4.80

bool kClassVimoDatabase::FUpdateDatabase_Version480()
{
    return FUpgradeStep("kClassVimoDatabase::FUpdateDatabase_Version480", [this] {
        // Occurrence formats.
        const std::pair<const char*, QString> formats[] = {
            {"ColorLaneHead", SqlInteger},
            {"BorderLine", SqlSmallint},
            {"BorderSize", SqlSmallint},
            {"BorderColor", SqlInteger},
            {"BorderStyle", SqlSmallint},
            {"FontName", SqlVarchar + QStringLiteral("(250)")},
            {"FontSize", SqlSmallint},
            {"FontColor", SqlInteger},
            {"FontStyle", SqlSmallint},
        };
        bool formatsDone = true;
        for (const auto& [column, type] : formats) {
            const QString name = QString::fromLatin1(column);
            // The call stands before the && so that it runs even after an earlier column failed;
            // the other way round the first failure would skip the rest. The same order is used
            // for the other column lists.
            formatsDone = FColumn_Add(QStringLiteral("dbObjectOcc"), name,
                                      QStringLiteral("ALTER TABLE dbObjectOcc ADD ") + name + QLatin1Char(' ') + type +
                                          QStringLiteral(" NULL")) &&
                          formatsDone;
        }

        // Name position.
        const bool namePositionDone = FColumn_Add(
            QStringLiteral("dbObjectOcc"), QStringLiteral("NamePosition"),
            QStringLiteral("ALTER TABLE dbObjectOcc ADD NamePosition ") + SqlSmallint + QStringLiteral(" NULL"));

        // Rights 31 to 45 and what came with them; skipped when all fifteen are there.
        bool rightsDone = true;
        bool rightsMissing = false;
        // Stops at the first missing right. One gap is enough to run the whole block, where
        // FColumn_Add passes over the columns that exist.
        for (int right = 31; right <= 45 && !rightsMissing; ++right)
            rightsMissing = !FColumn_Exists(QStringLiteral("dbUserProfile"), QStringLiteral("Right") + number(right));
        if (rightsMissing) {
            for (int right = 31; right <= 45; ++right) {
                const QString name = QStringLiteral("Right") + number(right);
                rightsDone = FColumn_Add(QStringLiteral("dbUserProfile"), name,
                                         QStringLiteral("ALTER TABLE dbUserProfile ADD ") + name + QLatin1Char(' ') +
                                             SqlSmallint + QStringLiteral(" NULL")) &&
                             rightsDone;
            }
            // Has no WHERE, so it resets these rights in all profiles. It runs only when a right
            // was missing, as a repetition would overwrite settings made since. Right43 to Right45
            // are not set here.
            FSQLExec(pQuery,
                     QStringLiteral("UPDATE dbUserProfile SET Right01=0, Right02=0, Right13=0, Right20=1, Right21=1, "
                                    "Right22=1, Right31=1, Right32=1, Right33=1, Right34=1, Right35=1, Right36=1, "
                                    "Right37=1, Right38=1, Right39=0, Right40=0, Right41=1, Right42=0"),
                     false);
            if (FSQLOpen(pQuery, QStringLiteral("SELECT UserProfile FROM dbUserProfile WHERE UserProfile = 'Master'"),
                         false) &&
                pQuery->RecordCount() > 0) {
                // Has to follow the update of all profiles, which would otherwise take Right01 and
                // Right02 from the Master profile again.
                FSQLExec(pQuery,
                         QStringLiteral(
                             "UPDATE dbUserProfile SET Right01=1, Right02=1, Right03=1, Right04=1, Right05=1, "
                             "Right06=1, Right07=1, Right08=1, Right09=1, Right10=1, Right11=1, Right12=1, Right13=0, "
                             "Right14=1, Right15=1, Right16=1, Right17=1, Right18=1, Right19=1, Right20=1, Right21=1, "
                             "Right22=1, Right23=1, Right24=1, Right25=1, Right26=1, Right27=1, Right28=1, Right29=1, "
                             "Right30=0, Right31=1, Right32=1, Right33=1, Right34=1, Right35=1, Right36=1, Right37=1, "
                             "Right38=1, Right39=1, Right40=0, Right41=1, Right42=0 WHERE UserProfile = 'Master'"),
                         false);
            }
            // The file repository keeps long texts in any text column already.
            if (DbDialect != 0)
                FSQLExec(pQuery, QStringLiteral("ALTER TABLE dbObject ") + SqlAlterColumn + QStringLiteral(" Description ") +
                                     SqlMemo,
                         false);
            // A type still 600 wide is taken as the sign that the old sizes are in use. Without
            // one, the sizes below are left alone.
            if (FSQLOpen(pQuery, QStringLiteral("SELECT ObjectType FROM dbObjectType WHERE SizeX = 600"), false) &&
                pQuery->RecordCount() > 0) {
                FSQLExec(pQuery,
                         QStringLiteral("UPDATE dbObjectType SET SizeX=768, SizeY=368 WHERE ObjectType=145 OR "
                                        "ObjectType=146"),
                         false);
                FSQLExec(pQuery,
                         QStringLiteral("UPDATE dbObjectType SET SizeX=544, SizeY=608 WHERE ObjectType=147 OR "
                                        "ObjectType=148"),
                         false);
                // No new width appears as an old one in this list, so no type is changed twice:
                // 456 becomes 464 and stays there, and both 200 and 184 end at 192. An added pair
                // has to keep this, or its place in the list starts to matter. The heights below
                // follow the same rule.
                const std::pair<int, int> sizeX[] = {{456, 464}, {280, 288}, {200, 192}, {184, 192}, {48, 64}};
                for (const auto& [from, to] : sizeX)
                    FSQLExec(pQuery,
                             QStringLiteral("UPDATE dbObjectType SET SizeX = ") + number(to) +
                                 QStringLiteral(" WHERE SizeX = ") + number(from),
                             false);
                const std::pair<int, int> sizeY[] = {{504, 512}, {456, 464}, {280, 288}, {48, 64}};
                for (const auto& [from, to] : sizeY)
                    FSQLExec(pQuery,
                             QStringLiteral("UPDATE dbObjectType SET SizeY = ") + number(to) +
                                 QStringLiteral(" WHERE SizeY = ") + number(from),
                             false);
            }
        }

        // New tables.
        bool tablesDone = true;
        // The order counts: dbSoftware must stay last, because the test in the loop looks at the
        // result of the tables before it.
        const std::pair<const char*, const char*> tables[] = {
            {"dbUserWorking", "UserID"}, {"dbActionLog", "ActionID"}, {"dbSoftware", "SoftwareName"}};
        for (const auto& [table, key] : tables) {
            const QString name = QString::fromLatin1(table);
            // The version table marks a repository as 4.80: it comes only after everything else.
            if (name == QStringLiteral("dbSoftware") &&
                !(formatsDone && namePositionDone && rightsDone && tablesDone))
                break;
            if (FCreateTableWithKey(name, QString::fromLatin1(key)))
                continue;
            tablesDone = false;
            if (UpgradeFailure.isEmpty())
                UpgradeFailure = QStringLiteral("CREATE TABLE ") + name + QStringLiteral(": ") + LastError;
        }

        // Also reached when the loop stopped before dbSoftware, so the repository still probes as
        // 4.7x and the next run starts with this step again.
        if (!(formatsDone && namePositionDone && rightsDone && tablesDone))
            return false;
        // The result is ignored on purpose of the flow: a repository without this table gives
        // false, and that must not fail the step.
        FTable_Drop(QStringLiteral("dbClientLog"), true);
        // The same numbers stand in cDatabaseVersion_Check for this level; a change has to be made
        // in both places.
        if (!VersionManager.cDatabaseVersion_Write(4, 80, 2)) {
            UpgradeFailure = QStringLiteral("The version record could not be written");
            return false;
        }
        return true;
    });
}

// ---------------------------------------------------------------------------------------------
// 4.80 -> 4.90

// The text type of an attribute-slot column: length 250, but on MySQL the width a new repository
// gives the column, since eighty columns of 250 characters exceed MySQL's row limit.
static QString slotTextType(const kClassVimoDatabase& pDatabase, const QString& pTable, const QString& pColumn)
{
    // Stays in force on MySQL too when the repository's definition has no such table or column.
    int size = 250;
    if (pDatabase.DbDialect == 4) {
        if (const kTableDef* table = kfgFindRepositoryTable(pTable))
            for (const kColumnDef& column : *table)
                if (QString::fromUtf16(column.Name) == pColumn)
                    size = column.Size;
    }
    return pDatabase.SqlVarchar + QStringLiteral("(%1)").arg(size);
}

// Adds three columns for each slot from pFirst to pLast, both included: label and combo on
// dbObjectType, the value itself on dbObject. Slots 21 to 40 thus make 60 columns. A failed column
// does not stop the others, and a repeated call adds only what is missing.
bool kClassVimoDatabase::FFreeTextFields_Add(int pFirst, int pLast)
{
    try {
        bool done = true;
        for (int slot = pFirst; slot <= pLast; ++slot) {
            const QString text = QStringLiteral("FreeText") + number(slot);
            done = FColumn_Add(QStringLiteral("dbObjectType"), text + QStringLiteral("Label"),
                               QStringLiteral("ALTER TABLE dbObjectType ADD ") + text + QStringLiteral("Label ") +
                                   slotTextType(*this, QStringLiteral("dbObjectType"), text + QStringLiteral("Label")) +
                                   QStringLiteral(" NULL")) &&
                   done;
            done = FColumn_Add(QStringLiteral("dbObjectType"), text + QStringLiteral("Combo"),
                               QStringLiteral("ALTER TABLE dbObjectType ADD ") + text + QStringLiteral("Combo ") +
                                   slotTextType(*this, QStringLiteral("dbObjectType"), text + QStringLiteral("Combo")) +
                                   QStringLiteral(" NULL")) &&
                   done;
            // The value column keeps length 250 in all dialects; only the label and combo columns
            // take their width from slotTextType.
            done = FColumn_Add(QStringLiteral("dbObject"), text,
                               QStringLiteral("ALTER TABLE dbObject     ADD ") + text + SqlVarchar +
                                   QStringLiteral("(250) NULL")) &&
                   done;
        }
        return done;
    } catch (...) {
        return false;
    }
}

// Works like FFreeTextFields_Add, but the column on dbObject has the currency type. Called for the
// same twenty slots, the two bring dbObjectType its eighty new columns and dbObject forty.
bool kClassVimoDatabase::FFreeValueFields_Add(int pFirst, int pLast)
{
    try {
        bool done = true;
        for (int slot = pFirst; slot <= pLast; ++slot) {
            const QString value = QStringLiteral("FreeValue") + number(slot);
            done = FColumn_Add(QStringLiteral("dbObjectType"), value + QStringLiteral("Label"),
                               QStringLiteral("ALTER TABLE dbObjectType ADD ") + value + QStringLiteral("Label ") +
                                   slotTextType(*this, QStringLiteral("dbObjectType"), value + QStringLiteral("Label")) +
                                   QStringLiteral(" NULL")) &&
                   done;
            done = FColumn_Add(QStringLiteral("dbObjectType"), value + QStringLiteral("Combo"),
                               QStringLiteral("ALTER TABLE dbObjectType ADD ") + value + QStringLiteral("Combo ") +
                                   slotTextType(*this, QStringLiteral("dbObjectType"), value + QStringLiteral("Combo")) +
                                   QStringLiteral(" NULL")) &&
                   done;
            done = FColumn_Add(QStringLiteral("dbObject"), value,
                               QStringLiteral("ALTER TABLE dbObject     ADD ") + value + SqlCurrency +
                                   QStringLiteral(" NULL")) &&
                   done;
        }
        return done;
    } catch (...) {
        return false;
    }
}

// Works in phases: add the columns, fill those that are new, then judge. Judging last lets the log
// name the column that failed, and the version record is written only when all columns and their
// values are in place.
bool kClassVimoDatabase::FUpdateDatabase_Version490()
{
    return FUpgradeStep("kClassVimoDatabase::FUpdateDatabase_Version490", [this] {
        struct TypeColumn
        {
            // The three flags describe this run: Present means there with values, Added means it
            // needs the Fill statements, Filled means that all of them succeeded. A column with
            // neither Present nor Added could not be created.
            const char* Name;
            QString Type;
            QStringList Fill;  // statements that give the new column its values
            bool Present = false;
            bool Added = false;
            bool Filled = false;
        };
        // Color packs the three old parts into one number with red lowest: 255, 128 and 0 give 255
        // + 128 * 256 = 33023. ColorLaneHead and Draw3D each need two statements, one for the
        // types in the list and one for the rest, so that no listed or unlisted type keeps NULL.
        TypeColumn columns[] = {
            {"Color", SqlInteger, {QStringLiteral("UPDATE dbObjectType SET Color = ColorR + ColorG * 256 + ColorB * 65536")}},
            {"BorderColor", SqlInteger, {QStringLiteral("UPDATE dbObjectType SET BorderColor = 4210752")}},
            {"ColorLaneHead",
             SqlInteger,
             {QStringLiteral("UPDATE dbObjectType SET ColorLaneHead = 6750207  WHERE ObjectType IN (") + kLaneHeadTypes +
                  QLatin1Char(')'),
              QStringLiteral("UPDATE dbObjectType SET ColorLaneHead = 0                           WHERE ObjectType NOT "
                             "IN (") +
                  kLaneHeadTypes + QLatin1Char(')')}},
            {"Draw3D",
             SqlSmallint,
             {QStringLiteral("UPDATE dbObjectType SET Draw3D = 1 WHERE ObjectType NOT IN (") + kFlatTypes +
                  QLatin1Char(')'),
              QStringLiteral("UPDATE dbObjectType SET Draw3D = 0 WHERE ObjectType     IN (") + kFlatTypes +
                  QLatin1Char(')')}},
        };
        const QString typeTable = QStringLiteral("dbObjectType");
        bool allPresent = true;
        for (TypeColumn& column : columns) {
            const QString name = QString::fromLatin1(column.Name);
            column.Present = FSQLOpen(pQuery,
                                      QStringLiteral("SELECT ") + name +
                                          QStringLiteral(" FROM dbObjectType WHERE ObjectType = 5"),
                                      false);
            if (!column.Present) {
                column.Added = FUpgradeExec(QStringLiteral("ALTER TABLE dbObjectType ADD ") + name +
                                            QLatin1Char(' ') + column.Type + QStringLiteral(" NULL"));
                allPresent = false;
            } else if (FColumn_Unfilled(typeTable, name)) {
                // Added by an earlier run that stopped before its values were written.
                column.Present = false;
                column.Added = true;
                allPresent = false;
            }
        }

        // Asked before the slots are added, so it shows the state in which the step found the
        // repository.
        const bool slotsPresent = FSQLOpen(
            pQuery, QStringLiteral("SELECT FreeValue40Label FROM dbObjectType WHERE ObjectType = 5"), false);
        // The value slots are tried only after the text slots succeeded, and either failure is
        // reported further down through slotsDone.
        const bool slotsDone = FFreeTextFields_Add(21, 40) && FFreeValueFields_Add(21, 40);
        // Nothing was missing, so the step ends before it touches the dimension order, which may
        // have been changed since. FColumnsAdded covers gaps that the single test of
        // FreeValue40Label does not see, such as a missing column of slot 30.
        if (allPresent && slotsPresent && slotsDone && FColumnsAdded == 0)
            return true;

        // A repository of this level still calls the order column Position; the rename follows in
        // the next step and keeps the values.
        const QString orderColumn = FColumn_Exists(QStringLiteral("dbDimensionType"), QStringLiteral("ListPosition"))
                                        ? QStringLiteral("ListPosition")
                                        : QStringLiteral("Position");
        // The results are not looked at: the order affects display only, and a type that the
        // repository does not have simply matches no row. The number in arg is a minimum width,
        // which pads with blanks.
        for (const auto& [type, position] : kDimensionOrder)
            FSQLExec(pQuery,
                     QStringLiteral("UPDATE dbDimensionType SET ") + orderColumn + QStringLiteral(" = ") +
                         QStringLiteral("%1").arg(position, 4) + QStringLiteral(" WHERE DimensionType = ") +
                         QStringLiteral("%1").arg(type, 3),
                     false);

        for (TypeColumn& column : columns) {
            if (!column.Added)
                continue;
            column.Filled = true;
            // Runs the second statement even if the first one failed; one failure leaves Filled
            // false for good.
            for (const QString& statement : column.Fill)
                column.Filled = FUpgradeExec(statement) && column.Filled;
        }

        for (const TypeColumn& column : columns) {
            const QString name = QString::fromLatin1(column.Name);
            if (column.Present)
                continue;
            if (!column.Added) {
                kfgLogWarning(QStringLiteral("Error on try to create field ") + name +
                              QStringLiteral(" on FUpdateDatabase_Version490"));
                // Leaves the work unfinished on purpose of the step's contract: false makes
                // FUpgradeStep roll back where it holds a transaction.
                return false;
            }
            if (!column.Filled) {
                kfgLogWarning(QStringLiteral("Error on try to update field ") + name +
                              QStringLiteral(" on FUpdateDatabase_Version490"));
                return false;
            }
        }
        if (!slotsDone) {
            kfgLogWarning(QStringLiteral("Error on try to create the attribute fields on FUpdateDatabase_Version490"));
            return false;
        }
        kfgLogInfo(QStringLiteral("Update to version 4.90 using FUpdateDatabase_Version490"));
        if (!VersionManager.cDatabaseVersion_Write(4, 90, 1)) {
            UpgradeFailure = QStringLiteral("The version record could not be written");
            return false;
        }
        return true;
    });
}

// ---------------------------------------------------------------------------------------------
// 4.90 -> 4.92

bool kClassVimoDatabase::FColumn_Rename(const QString& pTable, const QString& pOldColumn, bool pNotNull,
                                        const QString& pType, const QString& pNewColumn)
{
    try {
        // Makes the rename repeatable: with the new name in place there is nothing to do, whether
        // an earlier run or a new repository put it there.
        if (FColumn_Exists(pTable, pNewColumn))
            return true;
        switch (DbDialect) {
        case 1:
            return FUpgradeExec(QStringLiteral("ALTER TABLE ") + pTable + QStringLiteral(" RENAME COLUMN ") +
                                pOldColumn + QStringLiteral(" TO ") + pNewColumn);
        case 2:
        case 3:
            // The old name carries its table, the new one must not: sp_rename takes it literally,
            // so a prefix would become part of the column's name. For example
            // 'dbModelObject.Position' becomes 'ListPosition'.
            return FUpgradeExec(QStringLiteral("sp_rename '") + pTable + QLatin1Char('.') + pOldColumn +
                                QStringLiteral("', '") + pNewColumn + QStringLiteral("', 'COLUMN';"));
        case 4: {
            // The rename restates the column, so it takes the repository's own definition of the new
            // column (width and null rule); a narrower restatement would cut stored values.
            QString definition = pNewColumn + pType + (pNotNull ? QStringLiteral(" NOT NULL ") : QString());
            if (const kTableDef* table = kfgFindRepositoryTable(pTable)) {
                for (const kColumnDef& column : *table)
                    if (QString::fromUtf16(column.Name) == pNewColumn)
                        definition = FColumnList(kTableDef{table->Name, &column, 1});
            }
            return FUpgradeExec(QStringLiteral("ALTER TABLE ") + pTable + QStringLiteral(" CHANGE ") + pOldColumn +
                                QLatin1Char(' ') + definition);
        }
        case 0:
            // The file repository renames in place, which keeps the column's type, null rule and
            // its place in keys and indexes.
            return FUpgradeExec(QStringLiteral("ALTER TABLE ") + pTable + QStringLiteral(" RENAME COLUMN ") +
                                pOldColumn + QStringLiteral(" TO ") + pNewColumn);
        default:
            // A dialect without a case fails the rename, and with it the step, instead of passing
            // as renamed.
            return false;
        }
    } catch (...) {
        return false;
    }
}

// Gives columns their new names and changes no values. The step counts as done only by the schema,
// not by the record: where all new names are found it returns true and writes no version.
bool kClassVimoDatabase::FUpdateDatabase_Version492()
{
    return FUpgradeStep("kClassVimoDatabase::FUpdateDatabase_Version492", [this] {
        struct Rename
        {
            const char* Table;
            const char* Old;
            const char* New;
            QString Type;
            bool NotNull;
        };
        const Rename renames[] = {
            {"dbDimensionType", "Position", "ListPosition", SqlSmallint, false},
            {"dbModelType", "Position", "ListPosition", SqlSmallint, false},
            {"dbModelObject", "Position", "ListPosition", SqlSmallint, true},
            {"dbObjectType", "DimensionPosition", "ListPosition", SqlSmallint, false},
            {"dbObjectTypeAlternative", "Position", "ListPosition", SqlSmallint, false},
            {"dbActionLog", "Action", "ActionTitle", SqlVarchar + QStringLiteral("(250)"), true},
            {"dbUser", "Password", "UserPassword", SqlVarchar + QStringLiteral("( 30)"), true},
        };
        // Every rename is tested on its own: where schema changes are committed one by one, an
        // earlier run may have renamed some columns and not others.
        bool anyMissing = false;
        // After the first missing column the || keeps the remaining ones from being queried, since
        // one is enough to go on.
        for (const Rename& rename : renames)
            anyMissing = anyMissing ||
                         !FColumn_Exists(QString::fromLatin1(rename.Table), QString::fromLatin1(rename.New));
        if (!anyMissing)
            return true;
        // The renamed column of dbModelObject is what marks a repository as 4.92, so it is renamed
        // last and only when all the others are done; a half-done step is then found again.
        const auto renameOne = [this](const Rename& pRename) {
            return FColumn_Rename(QString::fromLatin1(pRename.Table), QString::fromLatin1(pRename.Old),
                                  pRename.NotNull, pRename.Type, QString::fromLatin1(pRename.New));
        };
        bool done = true;
        // Goes through all the other columns even after a failure, so where changes stay at once
        // the next run has less left to do.
        for (const Rename& rename : renames)
            if (qstrcmp(rename.Table, "dbModelObject") != 0)
                done = renameOne(rename) && done;
        if (!done)
            return false;
        for (const Rename& rename : renames)
            if (qstrcmp(rename.Table, "dbModelObject") == 0 && !renameOne(rename))
                return false;
        // Written after the marking rename. If this fails where the rename was already committed,
        // the next check finds the schema at 4.92 and corrects the record from it.
        if (!VersionManager.cDatabaseVersion_Write(4, 92, 0)) {
            UpgradeFailure = QStringLiteral("The version record could not be written");
            return false;
        }
        return true;
    });
}
