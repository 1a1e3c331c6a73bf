// The deletion writes, in each mode, exactly the rows the code before its statements were
// rewritten for speed wrote: the two-project fixture's content tables compared column by column
// with the rows that code left, recorded once and kept beside this test (delete-reference/).
// VIMO_DELETE_REFERENCE_RECORD=<folder> writes them there instead, from whatever code is built.
// Each case runs on the plain fixture, on one with a relationship occurrence that names no
// relationship, before which "no occurrence of it stays" has always been false for every
// relationship, and on one whose staying project holds rows under the ids of deleted rows in
// another case, which a server's comparison of ids takes for the same ids.
#include "DeleteWorld.h"

#include "support/RepositoryDump.h"
#include "support/TestEnv.h"
#include "util/kLogRecorder.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>

namespace deletetest {
namespace {

struct ReferenceCase
{
    const char* Name;
    int Mode;
    const char* Id;
    const char* List;
    bool Unnamed;  // also run with the unnamed relationship occurrence: one case of each mode
    bool Twins;    // also run with the rows under ids in another case
};

enum class ReferenceFixture { Plain, Unnamed, Twins };

const ReferenceCase kReferenceCases[] = {
    {"project", 1, "DA", "", true, true},
    {"group", 2, "GA1", "", true, true},
    {"subgroup", 2, "GA2", "", false, false},
    {"model-with-sublevels", 3, "MA1", "'MA2','MA3','MS1','MS2'", true, true},
    {"model", 3, "MA4", "''", false, false},
    {"sublevels", 4, "MA2", "'MA2','MA3'", true, false},
    {"other-project", 1, "DB", "", false, false},
};

const QStringList& referenceTables()
{
    static const QStringList tables = {QStringLiteral("dbDatabase"),     QStringLiteral("dbProject"),   QStringLiteral("dbGroup"),
                                       QStringLiteral("dbModel"),        QStringLiteral("dbObject"),    QStringLiteral("dbObjectOcc"),
                                       QStringLiteral("dbConnector"),    QStringLiteral("dbConnectorOcc"),
                                       QStringLiteral("dbUserDatabase")};
    return tables;
}

bool referenceRun(DeleteWorld& pWorld, const ReferenceCase& pCase)
{
    return pWorld.runMode(pCase.Mode, pCase.Id, pCase.List);
}

// The fixture with every stamp of the dumped tables fixed, so that runs on different days
// compare column by column.
// The repository declares a relationship occurrence's ConnectorID NOT NULL; one made by an older
// program may not, and may hold such a row.
void referenceAllowUnnamed(DeleteWorld& pWorld)
{
    if (pWorld.backend() != Backend::SQLite) {
        ASSERT_TRUE(pWorld.exec(QStringLiteral("ALTER TABLE dbConnectorOcc MODIFY ConnectorID VARCHAR(40) NULL")));
        return;
    }
    QSqlQuery schema(pWorld.services().pConnection->database());
    ASSERT_TRUE(schema.exec(QStringLiteral("SELECT type, sql FROM sqlite_master WHERE tbl_name='dbConnectorOcc' AND sql IS NOT NULL"
                                           " ORDER BY type DESC")));
    QStringList statements;
    while (schema.next())
        statements << schema.value(1).toString();
    schema.finish();
    ASSERT_FALSE(statements.isEmpty());
    const QString declared = QStringLiteral("ConnectorID VARCHAR(40) NOT NULL");
    ASSERT_TRUE(statements[0].contains(declared)) << statements[0].toStdString();
    statements[0].replace(declared, QStringLiteral("ConnectorID VARCHAR(40)"));
    ASSERT_TRUE(pWorld.exec(QStringLiteral("DROP TABLE dbConnectorOcc")));
    for (const QString& statement : std::as_const(statements))
        ASSERT_TRUE(pWorld.exec(statement));
}

void referenceBuild(DeleteWorld& pWorld, ReferenceFixture pFixture)
{
    const bool unnamed = pFixture == ReferenceFixture::Unnamed;
    if (unnamed)
        referenceAllowUnnamed(pWorld);
    pWorld.buildTwoProjects();
    if (pFixture == ReferenceFixture::Twins) {
        // In project Beta, which every case but one leaves, under the lower-case ids of a group,
        // a model, a definition, an occurrence, a relationship and its occurrence of Alfa's.
        for (const char* statement :
             {"INSERT INTO dbGroup (GroupID, DatabaseID, GroupLevel, Name, CreationGUID) VALUES ('ga2', 'DB', 1, 'Gemelo', 'cg-ga2')",
              "INSERT INTO dbModel (ModelID, GroupID, ModelType, ModelLevel, Width, Height, Name, FlagOpen, CreationGUID)"
              " VALUES ('ma2', 'GB1', 150, 1, 32000, 32000, 'Gemelo', 0, 'cg-ma2')",
              "INSERT INTO dbObject (ObjectID, GroupID, ObjectType, Name, FlagOpen, CreationGUID)"
              " VALUES ('oa4', 'GB1', 190, 'Gemelo', 0, 'cg-oa4')",
              "INSERT INTO dbObjectOcc (ObjectOccID, ObjectID, ModelID, ObjectOccType, PositionX, PositionY, SizeX, SizeY,"
              " Color, FlagOpen, CreationGUID) VALUES ('sa1', 'OB1', 'MB1', 1, 900, 20, 100, 60, 0, 0, 'cg-sa1')",
              "INSERT INTO dbConnector (ConnectorID, GroupID, ConnectorType, ObjectIDOrigin, ObjectIDDestiny, Name, FlagOpen,"
              " CreationGUID) VALUES ('ca1', 'GB1', 1, 'OB1', 'OB1', 'flujo', 0, 'cg-ca1')",
              "INSERT INTO dbConnectorOcc (ConnectorOccID, ConnectorID, ModelID, ObjectOccIDOrigin, ObjectOccIDDestiny,"
              " QuantPoints, DockOrigin, DockDestiny, BreakX, BreakY, Point1X, Point1Y, Point2X, Point2Y, FlagOpen)"
              " VALUES ('xa1', 'CB2', 'MB1', 'SB1', 'SB3', 2, 0, 0, 0, 0, 5, 6, 7, 8, 0)"})
            ASSERT_TRUE(pWorld.exec(QLatin1String(statement))) << statement;
    }
    if (unnamed) {
        ASSERT_TRUE(pWorld.exec(QStringLiteral("INSERT INTO dbConnectorOcc (ConnectorOccID, ConnectorID, ModelID, ObjectOccIDOrigin,"
                                               " ObjectOccIDDestiny, QuantPoints, DockOrigin, DockDestiny, BreakX, BreakY, Point1X,"
                                               " Point1Y, Point2X, Point2Y, FlagOpen) VALUES ('XN', NULL, 'MB1', 'SB1', 'SB3', 2, 0,"
                                               " 0, 0, 0, 1, 2, 3, 4, 0)")));
    }
    for (const QString& table : referenceTables()) {
        QSqlQuery probe(pWorld.services().pConnection->database());
        ASSERT_TRUE(probe.exec(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE 1=0")));
        const QSqlRecord record = probe.record();
        for (int field = 0; field < record.count(); ++field) {
            if (record.fieldName(field).endsWith(QStringLiteral("Date"))) {
                ASSERT_TRUE(pWorld.exec(QStringLiteral("UPDATE %1 SET %2='2021-02-03 04:05:06' WHERE %2 IS NOT NULL")
                                            .arg(table, record.fieldName(field))));
            }
        }
    }
}

QString referenceFile(Backend pBackend, const ReferenceCase& pCase, ReferenceFixture pFixture)
{
    return QStringLiteral("%1-%2%3.txt")
        .arg(QString::fromLatin1(backendName(pBackend)).toLower(), QLatin1String(pCase.Name),
             pFixture == ReferenceFixture::Unnamed ? QStringLiteral("-unnamed")
             : pFixture == ReferenceFixture::Twins ? QStringLiteral("-twins")
                                                   : QString());
}

class DeleteReference : public ::testing::TestWithParam<Backend>
{
};

TEST_P(DeleteReference, EachModeWritesTheRowsTheEarlierStatementsWrote)
{
    for (const ReferenceCase& c : kReferenceCases)
        for (const ReferenceFixture fixture : {ReferenceFixture::Plain, ReferenceFixture::Unnamed, ReferenceFixture::Twins}) {
            if ((fixture == ReferenceFixture::Unnamed && !c.Unnamed) || (fixture == ReferenceFixture::Twins && !c.Twins))
                continue;
            SCOPED_TRACE(std::string(c.Name) + (fixture == ReferenceFixture::Unnamed ? " with an unnamed relationship occurrence"
                                                : fixture == ReferenceFixture::Twins ? " with rows under ids in another case"
                                                                                     : ""));
            DeleteWorld world(GetParam());
            ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
            referenceBuild(world, fixture);
            kLogRecorder hooks;
            ASSERT_TRUE(referenceRun(world, c));
            // A server takes the twins with the marked rows (its comparison ignores case): its
            // deleting statement takes other than the marked rows, which the run logs; SQLite's
            // takes exactly them.
            const bool takesTwins = fixture == ReferenceFixture::Twins && GetParam() == Backend::MariaDB;
            EXPECT_EQ(!hooks.cTexts(eLogHook::Warning).filter(QStringLiteral("DELETE RECORD FAILS: ")).isEmpty(), takesTwins);
            const QString rows = vimotest::dumpRepository(world.services().pConnection->database(), referenceTables()) + QLatin1Char('\n');
            const vimotest::ReferenceText reference = vimotest::referenceText(
                __FILE__, QStringLiteral("delete-reference"), "VIMO_DELETE_REFERENCE_RECORD", referenceFile(GetParam(), c, fixture), rows);
            ASSERT_TRUE(reference.Problem.isEmpty()) << reference.Problem.toStdString();
            if (!reference.Recorded) {
                EXPECT_EQ(rows, reference.Text);
            }
        }
}

INSTANTIATE_TEST_SUITE_P(Backends, DeleteReference, ::testing::Values(Backend::SQLite, Backend::MariaDB), backendParamName);

}  // namespace
}  // namespace deletetest
