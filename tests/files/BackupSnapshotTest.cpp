// A backup read while another user commits: the rows he writes between two blocks of the file
// stay out of it whole, so the file holds the state the repository had and restores.
#include "FilesFixture.h"

#include "files/kClassFile.h"
#include "files/kClassFileImport.h"
#include "repository/kfgRecords.h"
#include "support/TestEnv.h"
#include "util/kfgConvert.h"

#include <QDir>
#include <QProgressBar>

namespace {

// The other user's commits, made the moment the writer starts a block (its progress step):
// 450 of 1000 is the object occurrences' block, after the objects were read; 850 the
// relationship occurrences', after the relationships.
struct LateCommit
{
    const char* Name;
    int Step;
    // Writes on the other user's query; the ids it made.
    std::function<QStringList(AdoQuery*, const SampleIds&)> Write;
};

QStringList lateTask(AdoQuery* pQuery, const SampleIds& pIds)
{
    const QString object = QStringLiteral("O") + kfgNewGUID();
    const QString occurrence = QStringLiteral("S") + kfgNewGUID();
    EXPECT_TRUE(kfgInsertObject(pQuery, object, pIds.Group, QStringLiteral("Late"), 1, QStringLiteral("L1"),
                                QStringLiteral("x"), QStringLiteral("ana"), QStringLiteral("pc"), 0));
    EXPECT_TRUE(kfgInsertObjOcc(pQuery, occurrence, 1, object, pIds.Main, 400, 20, 100, 60, 0, 255, 0, 0,
                                QStringLiteral("ana"), QStringLiteral("pc"), 3, 0));
    return {object, occurrence};
}

QStringList lateLink(AdoQuery* pQuery, const SampleIds& pIds)
{
    const QString connector = QStringLiteral("C") + kfgNewGUID();
    const QString occurrence = QStringLiteral("D") + kfgNewGUID();
    EXPECT_TRUE(kfgInsertConnector(pQuery, connector, pIds.Group, QStringLiteral("late"), 1, pIds.Task, pIds.Role,
                                   QStringLiteral("ana"), QStringLiteral("pc")));
    EXPECT_TRUE(kfgInsertCxnOcc(pQuery, occurrence, connector, pIds.Main, pIds.TaskOcc, pIds.RoleOcc, 0, 0, 0));
    return {connector, occurrence};
}

TEST(BackupSnapshot, RowsAnotherUserCommitsBetweenTheBlocksStayOutOfTheFile)
{
    const std::vector<LateCommit> cases = {
        {"a task placed after the objects were read", 450, lateTask},
        {"a relationship drawn after the relationships were read", 850, lateLink},
    };
    for (const LateCommit& c : cases) {
        SCOPED_TRACE(c.Name);
        FilesRepository repo(DbBackend::MariaDB);
        ASSERT_TRUE(repo.problem().isEmpty()) << repo.problem().toStdString();
        const SampleIds ids = makeSampleProject(repo, QStringLiteral("Alpha"));
        AdoConnection other;
        other.cCopySettings(repo.connection());
        QString error;
        ASSERT_TRUE(other.cOpen(&error)) << error.toStdString();
        AdoQuery otherQuery(&other);

        QProgressBar bar;
        bar.setRange(0, 1000);
        QStringList late;
        bool tickWaited = false;
        QObject::connect(&bar, &QProgressBar::valueChanged, [&](int pValue) {
            // The main connection holds no transaction while the blocks are read: the tick that
            // keeps the user's model lock and presence row fresh runs now instead of waiting.
            tickWaited = tickWaited || repo.connection().cDeferWhileInTransaction(&bar, [] {});
            if (late.isEmpty() && pValue >= c.Step)
                late = c.Write(&otherQuery, ids);
        });
        const QString name = QDir(vimotest::newTempDir()).filePath(QStringLiteral("alpha.vbk"));
        kClassFile file;
        ASSERT_TRUE(file.cExport_ProjectData(repo.Query.get(), &bar, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                             nullptr, ids.Project, name))
            << file.LastProblem.toStdString();
        ASSERT_EQ(late.size(), 2);
        EXPECT_FALSE(tickWaited);
        const QByteArray bytes = readBytes(name);
        for (const QString& id : late)
            EXPECT_FALSE(bytes.contains(id.toUtf8())) << id.toStdString();

        const int objects = repo.count(QStringLiteral("dbObject"));
        const int occurrences = repo.count(QStringLiteral("dbObjectOcc"));
        const int connectors = repo.count(QStringLiteral("dbConnector"));
        const int connectorOccs = repo.count(QStringLiteral("dbConnectorOcc"));
        kClassFileImport import;
        import.cSetQueries(repo.Query.get(), repo.QueryAux.get(), &repo.Methodology);
        ASSERT_TRUE(import.cFile_Open(name) && import.cImport_ProjectData(1, QStringLiteral("0")))
            << import.LastErrorText.toStdString();
        // The sample project as it stood: three objects with three occurrences, two relationships
        // with two occurrences.
        EXPECT_EQ(repo.count(QStringLiteral("dbObject")) - objects, 3);
        EXPECT_EQ(repo.count(QStringLiteral("dbObjectOcc")) - occurrences, 3);
        EXPECT_EQ(repo.count(QStringLiteral("dbConnector")) - connectors, 2);
        EXPECT_EQ(repo.count(QStringLiteral("dbConnectorOcc")) - connectorOccs, 2);
    }
}

}  // namespace
