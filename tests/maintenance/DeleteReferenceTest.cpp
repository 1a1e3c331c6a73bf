// The deletion writes, in each mode, exactly the rows the code before its statements were
// rewritten for speed wrote: the two-project fixture's content tables compared column by column
// with the rows that code left, recorded once and kept beside this test (delete-reference/).
// VIMO_DELETE_REFERENCE_RECORD=<folder> writes them there instead, from whatever code is built.
// Each case runs on the plain fixture and on one with a relationship occurrence that names no
// relationship, before which "no occurrence of it stays" has always been false for every
// relationship.
#include "DeleteWorld.h"

#include "support/RepositoryDump.h"
#include "support/TestEnv.h"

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
};

const ReferenceCase kReferenceCases[] = {
    {"project", 1, "DA", "", true},
    {"group", 2, "GA1", "", true},
    {"subgroup", 2, "GA2", "", false},
    {"model-with-sublevels", 3, "MA1", "'MA2','MA3','MS1','MS2'", true},
    {"model", 3, "MA4", "''", false},
    {"sublevels", 4, "MA2", "'MA2','MA3'", true},
    {"other-project", 1, "DB", "", false},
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

void referenceBuild(DeleteWorld& pWorld, bool pUnnamed)
{
    if (pUnnamed)
        referenceAllowUnnamed(pWorld);
    pWorld.buildTwoProjects();
    if (pUnnamed) {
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

QString referenceFile(Backend pBackend, const ReferenceCase& pCase, bool pUnnamed)
{
    return QStringLiteral("%1-%2%3.txt")
        .arg(QString::fromLatin1(backendName(pBackend)).toLower(), QLatin1String(pCase.Name),
             pUnnamed ? QStringLiteral("-unnamed") : QString());
}

class DeleteReference : public ::testing::TestWithParam<Backend>
{
};

TEST_P(DeleteReference, EachModeWritesTheRowsTheEarlierStatementsWrote)
{
    for (const ReferenceCase& c : kReferenceCases)
        for (const bool unnamed : {false, true}) {
            if (unnamed && !c.Unnamed)
                continue;
            SCOPED_TRACE(std::string(c.Name) + (unnamed ? " with an unnamed relationship occurrence" : ""));
            DeleteWorld world(GetParam());
            ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
            referenceBuild(world, unnamed);
            ASSERT_TRUE(referenceRun(world, c));
            const QString rows = vimotest::dumpRepository(world.services().pConnection->database(), referenceTables()) + QLatin1Char('\n');
            const vimotest::ReferenceText reference = vimotest::referenceText(
                __FILE__, QStringLiteral("delete-reference"), "VIMO_DELETE_REFERENCE_RECORD", referenceFile(GetParam(), c, unnamed), rows);
            ASSERT_TRUE(reference.Problem.isEmpty()) << reference.Problem.toStdString();
            if (!reference.Recorded) {
                EXPECT_EQ(rows, reference.Text);
            }
        }
}

INSTANTIATE_TEST_SUITE_P(Backends, DeleteReference, ::testing::Values(Backend::SQLite, Backend::MariaDB), backendParamName);

}  // namespace
}  // namespace deletetest
