#include "FilesFixture.h"

#include "files/kClassProjectCopy.h"
#include "repository/kfgRecords.h"
#include "util/kfgConvert.h"

#include <QFileInfo>

namespace {

// The rows of a table without their ids, sorted, for a comparison row by row.
QStringList withoutIds(FilesRepository& pRepo, const QString& pTable, const QString& pCondition, const QVariantList& pValues,
                       const QStringList& pSkip = {})
{
    QStringList lines;
    for (const auto& row : pRepo.rows(pTable, pCondition, QStringLiteral("1"), pValues)) {
        QStringList cells;
        for (const auto& [column, value] : row)
            if (!isIdColumn(column) && !pSkip.contains(column))
                cells << column + u'=' + value.toString();
        lines << cells.join(u'|');
    }
    lines.sort();
    return lines;
}

const QString kGroupsOf = QStringLiteral("(SELECT GroupID FROM dbGroup WHERE DatabaseID = ?)");

class ProjectCopy : public ::testing::TestWithParam<DbBackend>
{
protected:
    void SetUp() override
    {
        Repo = std::make_unique<FilesRepository>(GetParam());
        ASSERT_TRUE(Repo->problem().isEmpty()) << Repo->problem().toStdString();
        Ids = makeSampleProject(*Repo, QStringLiteral("Alpha"));
        Target = QStringLiteral("D") + kfgNewGUID();
        ASSERT_TRUE(kfgInsertDatabase(Repo->Query.get(), Target, QStringLiteral("Beta"), QString(), QStringLiteral("u"), QStringLiteral("m")));
    }

    int countIn(const QString& pTable, const QString& pProject)
    {
        if (pTable == QLatin1String("dbObjectOcc"))
            return Repo->count(pTable, QStringLiteral("ObjectID IN (SELECT ObjectID FROM dbObject WHERE GroupID IN %1)").arg(kGroupsOf), {pProject});
        if (pTable == QLatin1String("dbConnectorOcc"))
            return Repo->count(pTable, QStringLiteral("ConnectorID IN (SELECT ConnectorID FROM dbConnector WHERE GroupID IN %1)").arg(kGroupsOf), {pProject});
        return Repo->count(pTable, QStringLiteral("GroupID IN %1").arg(kGroupsOf), {pProject});
    }

    std::unique_ptr<FilesRepository> Repo;
    SampleIds Ids;
    QString Target;
    PlainMessages Messages;
};

TEST_P(ProjectCopy, WholeProjectArrivesRowByRow)
{
    kClassProjectCopy copy(Repo->Query.get(), Repo->QueryAux.get(), &Repo->Methodology);
    ASSERT_TRUE(copy.cCopyProject(Ids.Project, Target, false)) << copy.LastErrorText.toStdString();
    EXPECT_FALSE(QFileInfo::exists(copy.LastTemporaryFile));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(copy.LastTemporaryFile).path()));

    // The source's repository group became the target's; the working group was added.
    EXPECT_EQ(Repo->count(QStringLiteral("dbGroup"), QStringLiteral("DatabaseID = ?"), {Target}), 2);
    EXPECT_EQ(Repo->count(QStringLiteral("dbGroup"), QStringLiteral("DatabaseID = ? AND Name = 'VIMO_Objects_Repository'"), {Target}), 1);
    for (const char* table : {"dbModel", "dbObject", "dbConnector"}) {
        const QString condition = QStringLiteral("GroupID IN %1").arg(kGroupsOf);
        EXPECT_EQ(withoutIds(*Repo, table, condition, {Target}, {"FlagOpen"}), withoutIds(*Repo, table, condition, {Ids.Project}, {"FlagOpen"}))
            << table;
    }
    for (const char* table : {"dbObjectOcc", "dbConnectorOcc"})
        EXPECT_EQ(countIn(table, Target), countIn(table, Ids.Project)) << table;
    EXPECT_EQ(Repo->count(QStringLiteral("dbProject"), QStringLiteral("DatabaseID = ?"), {Target}), 1);
    // The source is unchanged.
    EXPECT_EQ(countIn(QStringLiteral("dbObject"), Ids.Project), 3);
}

TEST_P(ProjectCopy, NameUniqueObjectIsJoinedOrRenamed)
{
    QString repository;
    ASSERT_TRUE(kfgGetRepositoryID(Repo->Query.get(), Target, repository));
    const QString existing = QStringLiteral("O") + kfgNewGUID();
    ASSERT_TRUE(kfgInsertObject(Repo->Query.get(), existing, repository, QStringLiteral("clerk "), 2, QString(), QString(),
                                QStringLiteral("u"), QStringLiteral("m"), 0));
    Repo->exec(QStringLiteral("UPDATE dbObject SET ModelIDAlloc = NULL WHERE ObjectID = ?"), {Ids.Role});
    {
        kClassProjectCopy copy(Repo->Query.get(), Repo->QueryAux.get(), &Repo->Methodology);
        ASSERT_TRUE(copy.cCopyModel(Ids.Main, Target, false)) << copy.LastErrorText.toStdString();
    }
    const QString joined = QStringLiteral("dbObject.GroupID IN %1 AND dbObject.ObjectType = 2").arg(kGroupsOf);
    EXPECT_EQ(Repo->count(QStringLiteral("dbObject"), joined, {Target}), 1);
    EXPECT_EQ(Repo->count(QStringLiteral("dbObjectOcc"), QStringLiteral("ObjectID = ?"), {existing}), 1);
    {
        kClassProjectCopy copy(Repo->Query.get(), Repo->QueryAux.get(), &Repo->Methodology);
        ASSERT_TRUE(copy.cCopyModel(Ids.Main, Target, true)) << copy.LastErrorText.toStdString();
    }
    EXPECT_EQ(Repo->count(QStringLiteral("dbObject"), joined + QStringLiteral(" AND Name = 'Clerk #1'"), {Target}), 1);
}

TEST_P(ProjectCopy, GroupCopyTakesItsModelTrees)
{
    kClassProjectCopy copy(Repo->Query.get(), Repo->QueryAux.get(), &Repo->Methodology);
    ASSERT_TRUE(copy.cCopyGroup(Ids.Group, Target, false)) << copy.LastErrorText.toStdString();
    EXPECT_EQ(copy.ModelIds.size(), 3);
    EXPECT_EQ(copy.ObjectIds.size(), 3);  // each object listed once
    EXPECT_EQ(countIn(QStringLiteral("dbModel"), Target), 3);
    EXPECT_EQ(countIn(QStringLiteral("dbObjectOcc"), Target), 3);
    EXPECT_EQ(countIn(QStringLiteral("dbConnectorOcc"), Target), 2);
    const QString main = Repo->value(QStringLiteral("SELECT ModelID FROM dbModel WHERE Name = 'Main' AND GroupID IN %1").arg(kGroupsOf), {Target}).toString();
    EXPECT_EQ(Repo->count(QStringLiteral("dbModel"), QStringLiteral("ModelIDParent = ?"), {main}), 2);
    EXPECT_EQ(Repo->count(QStringLiteral("dbGroup"), QStringLiteral("DatabaseID = ? AND Name = 'Sales'"), {Target}), 1);
}

TEST_P(ProjectCopy, ModelCopyBringsItsAncestors)
{
    kClassProjectCopy copy(Repo->Query.get(), Repo->QueryAux.get(), &Repo->Methodology);
    ASSERT_TRUE(copy.cCopyModel(Ids.Detail, Target, false)) << copy.LastErrorText.toStdString();
    EXPECT_TRUE(copy.ModelIds.contains(Ids.Main));
    EXPECT_EQ(Repo->count(QStringLiteral("dbModel"), QStringLiteral("GroupID IN %1 AND Name = 'Main'").arg(kGroupsOf), {Target}), 1);
    EXPECT_EQ(Repo->count(QStringLiteral("dbModel"), QStringLiteral("GroupID IN %1 AND Name = 'Task' AND ModelIDParent IS NOT NULL").arg(kGroupsOf), {Target}), 1);
}

TEST_P(ProjectCopy, MissingTargetChangesNothing)
{
    const QString before = Repo->snapshot();
    kClassProjectCopy copy(Repo->Query.get(), Repo->QueryAux.get(), &Repo->Methodology);
    EXPECT_FALSE(copy.cCopyProject(Ids.Project, QStringLiteral("D{00000000-0000-0000-0000-000000000000}"), false));
    EXPECT_EQ(Repo->snapshot(), before);
    EXPECT_FALSE(QFileInfo::exists(copy.LastTemporaryFile));
}

// A model's relationships that cannot be read must stop the copy: copying the model without
// them would be reported as a whole copy. The rename hides the column from the selection's
// read only; the backup writer reads the table with SELECT *.
TEST_P(ProjectCopy, AnUnreadableSelectionIsNoCopy)
{
    for (const bool group : {false, true}) {
        SCOPED_TRACE(group ? "group" : "model");
        ASSERT_TRUE(Repo->exec(QStringLiteral("ALTER TABLE dbConnectorOcc RENAME COLUMN ModelID TO ModelIDHidden")));
        const QString before = Repo->snapshot();
        kClassProjectCopy copy(Repo->Query.get(), Repo->QueryAux.get(), &Repo->Methodology);
        EXPECT_FALSE(group ? copy.cCopyGroup(Ids.Group, Target, false) : copy.cCopyModel(Ids.Main, Target, false));
        EXPECT_EQ(copy.LastErrorText, QStringLiteral("The selection could not be read from the repository"));
        EXPECT_FALSE(copy.RestoreReported);
        EXPECT_EQ(Repo->snapshot(), before);
        ASSERT_TRUE(Repo->exec(QStringLiteral("ALTER TABLE dbConnectorOcc RENAME COLUMN ModelIDHidden TO ModelID")));
    }
}

FILES_INSTANTIATE(ProjectCopy);

}  // namespace
