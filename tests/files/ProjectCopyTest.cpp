/*
 * Copies a project, a group or a model of a sample project into another project of the same
 * repository and checks the database afterwards. The fixture builds a fresh repository with the
 * source "Alpha" and the target "Beta"; a test then alters rows by SQL where it needs to, runs one
 * of the cCopy calls of kClassProjectCopy, and counts rows or compares them. Where a copy must
 * fail, a snapshot taken just before it has to equal one taken after it. The last test does
 * without the fixture, because it needs a second connection that deletes rows while the copy is
 * running.
 */
#include "FilesFixture.h"

#include "files/kClassProjectCopy.h"
#include "repository/kfgRecords.h"
#include "util/kfgConvert.h"

#include <QFileInfo>
#include <QProgressBar>

#include <functional>

namespace {

// The rows of a table without their ids, sorted, for a comparison row by row.
QStringList withoutIds(FilesRepository& pRepo, const QString& pTable, const QString& pCondition, const QVariantList& pValues,
                       const QStringList& pSkip = {})
{
    // Each row becomes one text of "column=value" cells. QVariant::toString gives an empty text
    // for a null value, so NULL and an empty text count as equal in this comparison.
    QStringList lines;
    for (const auto& row : pRepo.rows(pTable, pCondition, QStringLiteral("1"), pValues)) {
        QStringList cells;
        for (const auto& [column, value] : row)
            if (!isIdColumn(column) && !pSkip.contains(column))
                cells << column + u'=' + value.toString();
        lines << cells.join(u'|');
    }
    // Rows of a copy have new ids and need not come in the source's order, so the lines are
    // sorted. Equal lines are kept, so a row that arrived twice still makes the two lists differ.
    lines.sort();
    return lines;
}

// Holds one positional placeholder, so a condition built with it takes the project's id as one
// value, at the place where %1 stood.
const QString kGroupsOf = QStringLiteral("(SELECT GroupID FROM dbGroup WHERE DatabaseID = ?)");

class ProjectCopy : public ::testing::TestWithParam<DbBackend>
{
protected:
    // GoogleTest calls this before each test, and tests that loop over cases call it again for
    // every row. The second call replaces Repo, Ids and Target together, so ids kept from before
    // it belong to a repository that is gone.
    void SetUp() override
    {
        Repo = std::make_unique<FilesRepository>(GetParam());
        ASSERT_TRUE(Repo->problem().isEmpty()) << Repo->problem().toStdString();
        Ids = makeSampleProject(*Repo, QStringLiteral("Alpha"));
        Target = QStringLiteral("D") + kfgNewGUID();
        ASSERT_TRUE(kfgInsertDatabase(Repo->Query.get(), Target, QStringLiteral("Beta"), QString(), QStringLiteral("u"), QStringLiteral("m")));
    }

    // Occurrence rows are reached through the object or connector they show, and so are counted
    // for the project that owns that object or connector, not for the one that owns the model they
    // are drawn in. Other tables are expected to have a GroupID column of their own.
    int countIn(const QString& pTable, const QString& pProject)
    {
        if (pTable == QLatin1String("dbObjectOcc"))
            return Repo->count(pTable, QStringLiteral("ObjectID IN (SELECT ObjectID FROM dbObject WHERE GroupID IN %1)").arg(kGroupsOf), {pProject});
        if (pTable == QLatin1String("dbConnectorOcc"))
            return Repo->count(pTable, QStringLiteral("ConnectorID IN (SELECT ConnectorID FROM dbConnector WHERE GroupID IN %1)").arg(kGroupsOf), {pProject});
        return Repo->count(pTable, QStringLiteral("GroupID IN %1").arg(kGroupsOf), {pProject});
    }

    std::unique_ptr<FilesRepository> Repo;
    // Ids of the source's rows. Copied rows have other ids, so the tests find them in the target
    // by group, name or type.
    SampleIds Ids;
    QString Target;
    PlainMessages Messages;
};

TEST_P(ProjectCopy, WholeProjectArrivesRowByRow)
{
    kClassProjectCopy copy(Repo->Query.get(), Repo->QueryAux.get(), &Repo->Methodology);
    ASSERT_TRUE(copy.cCopyProject(Ids.Project, Target, false)) << copy.LastErrorText.toStdString();
    // LastTemporaryFile still holds the path after the copy has ended, which lets the test look
    // for the file and for the folder it was in. Both have to be gone.
    EXPECT_FALSE(QFileInfo::exists(copy.LastTemporaryFile));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(copy.LastTemporaryFile).path()));

    // The source's repository group became the target's; the working group was added.
    EXPECT_EQ(Repo->count(QStringLiteral("dbGroup"), QStringLiteral("DatabaseID = ?"), {Target}), 2);
    EXPECT_EQ(Repo->count(QStringLiteral("dbGroup"), QStringLiteral("DatabaseID = ? AND Name = 'VIMO_Objects_Repository'"), {Target}), 1);
    for (const char* table : {"dbModel", "dbObject", "dbConnector"}) {
        const QString condition = QStringLiteral("GroupID IN %1").arg(kGroupsOf);
        // FlagOpen is left out on both sides, so the copy may set it differently from the source.
        // The remaining columns that are no ids must match row by row.
        EXPECT_EQ(withoutIds(*Repo, table, condition, {Target}, {"FlagOpen"}), withoutIds(*Repo, table, condition, {Ids.Project}, {"FlagOpen"}))
            << table;
    }
    // Occurrences are compared by number alone; their cell values are not looked at here.
    for (const char* table : {"dbObjectOcc", "dbConnectorOcc"})
        EXPECT_EQ(countIn(table, Target), countIn(table, Ids.Project)) << table;
    EXPECT_EQ(Repo->count(QStringLiteral("dbProject"), QStringLiteral("DatabaseID = ?"), {Target}), 1);
    // The source is unchanged.
    EXPECT_EQ(countIn(QStringLiteral("dbObject"), Ids.Project), 3);
}

// Runs the same model copy twice, first letting objects join those of the target and then asking
// for new ones. The second run meets the target as the first one left it.
TEST_P(ProjectCopy, NameUniqueObjectIsJoinedOrRenamed)
{
    QString repository;
    ASSERT_TRUE(kfgGetRepositoryID(Repo->Query.get(), Target, repository));
    // The name differs from the role's "Clerk" in case and by a trailing space, and it must still
    // count as the same name. The object goes into the target's repository group, with the role's
    // type 2.
    const QString existing = QStringLiteral("O") + kfgNewGUID();
    ASSERT_TRUE(kfgInsertObject(Repo->Query.get(), existing, repository, QStringLiteral("clerk "), 2, QString(), QString(),
                                QStringLiteral("u"), QStringLiteral("m"), 0));
    // The role's link to its allocation model is cleared, so that joining and renaming are tried
    // on an object without one.
    Repo->exec(QStringLiteral("UPDATE dbObject SET ModelIDAlloc = NULL WHERE ObjectID = ?"), {Ids.Role});
    {
        kClassProjectCopy copy(Repo->Query.get(), Repo->QueryAux.get(), &Repo->Methodology);
        ASSERT_TRUE(copy.cCopyModel(Ids.Main, Target, false)) << copy.LastErrorText.toStdString();
    }
    const QString joined = QStringLiteral("dbObject.GroupID IN %1 AND dbObject.ObjectType = 2").arg(kGroupsOf);
    // One object of type 2 means that the role was not added beside the existing one, and the next
    // check shows that the copied occurrence now belongs to the existing object.
    EXPECT_EQ(Repo->count(QStringLiteral("dbObject"), joined, {Target}), 1);
    EXPECT_EQ(Repo->count(QStringLiteral("dbObjectOcc"), QStringLiteral("ObjectID = ?"), {existing}), 1);
    {
        kClassProjectCopy copy(Repo->Query.get(), Repo->QueryAux.get(), &Repo->Methodology);
        ASSERT_TRUE(copy.cCopyModel(Ids.Main, Target, true)) << copy.LastErrorText.toStdString();
    }
    // With new objects asked for, "Clerk" is taken by "clerk " and the copied role arrives as
    // "Clerk #1".
    EXPECT_EQ(Repo->count(QStringLiteral("dbObject"), joined + QStringLiteral(" AND Name = 'Clerk #1'"), {Target}), 1);
}

// With new objects asked for, a name-unique object whose name is taken in the target gets the
// first free " #n"; an object that still has its type's default name ("Role") clashes with no one.
TEST_P(ProjectCopy, RenamedObjectSkipsDefaultNamedOnes)
{
    // InTarget lists the names the target already has, Source is the name given to the sample's
    // role before the copy, and Restored is the name the copied role must end up with.
    struct Case
    {
        QStringList InTarget;
        QString Source;
        QString Restored;
    };
    // In the third row "Clerk" and "Clerk #1" are both taken, so the number goes on to 2. In the
    // last row "Role #1" exists too, but "Role" is the default name and stays as it is.
    const Case cases[] = {
        {{QStringLiteral("Role")}, QStringLiteral("Role"), QStringLiteral("Role")},
        {{QStringLiteral("clerk ")}, QStringLiteral("Clerk"), QStringLiteral("Clerk #1")},
        {{QStringLiteral("Clerk"), QStringLiteral("Clerk #1")}, QStringLiteral("Clerk"), QStringLiteral("Clerk #2")},
        {{QStringLiteral("Role"), QStringLiteral("Role #1")}, QStringLiteral("Role"), QStringLiteral("Role")},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.Source.toStdString() + " over " + row.InTarget.join(u',').toStdString());
        // Names left in the target by the row before would change which number is free, so every
        // row gets its own repository.
        SetUp();
        QString repository;
        ASSERT_TRUE(kfgGetRepositoryID(Repo->Query.get(), Target, repository));
        for (const QString& name : row.InTarget)
            ASSERT_TRUE(kfgInsertObject(Repo->Query.get(), QStringLiteral("O") + kfgNewGUID(), repository, name, 2, QString(),
                                        QString(), QStringLiteral("u"), QStringLiteral("m"), 0));
        Repo->exec(QStringLiteral("UPDATE dbObject SET Name = ? WHERE ObjectID = ?"), {row.Source, Ids.Role});
        kClassProjectCopy copy(Repo->Query.get(), Repo->QueryAux.get(), &Repo->Methodology);
        ASSERT_TRUE(copy.cCopyModel(Ids.Main, Target, true)) << copy.LastErrorText.toStdString();
        const QString added = QStringLiteral("GroupID IN %1 AND ObjectType = 2 AND Name = ?").arg(kGroupsOf);
        // A default name may occur twice. In the first row the target has one "Role", so already
        // is 1 and two are expected; in the second row there is no "Clerk #1" yet, so one is
        // expected.
        const int already = int(row.InTarget.count(row.Restored));
        EXPECT_EQ(Repo->count(QStringLiteral("dbObject"), added, {Target, row.Restored}), already + 1);
        // The total shows that nothing was joined: the third row starts with two objects of type 2
        // and must end with three.
        EXPECT_EQ(Repo->count(QStringLiteral("dbObject"), QStringLiteral("GroupID IN %1 AND ObjectType = 2").arg(kGroupsOf), {Target}),
                  row.InTarget.size() + 1);
    }
}

TEST_P(ProjectCopy, GroupCopyTakesItsModelTrees)
{
    kClassProjectCopy copy(Repo->Query.get(), Repo->QueryAux.get(), &Repo->Methodology);
    ASSERT_TRUE(copy.cCopyGroup(Ids.Group, Target, false)) << copy.LastErrorText.toStdString();
    // ModelIds and ObjectIds hold what was selected in the source. The sizes match the rows
    // counted in the target below, so nothing selected was lost on the way.
    EXPECT_EQ(copy.ModelIds.size(), 3);
    EXPECT_EQ(copy.ObjectIds.size(), 3);  // each object listed once
    EXPECT_EQ(countIn(QStringLiteral("dbModel"), Target), 3);
    EXPECT_EQ(countIn(QStringLiteral("dbObjectOcc"), Target), 3);
    EXPECT_EQ(countIn(QStringLiteral("dbConnectorOcc"), Target), 2);
    // Looks up the new id of Main, because the two sub-level models must hang from the copied
    // model and not from the source's.
    const QString main = Repo->value(QStringLiteral("SELECT ModelID FROM dbModel WHERE Name = 'Main' AND GroupID IN %1").arg(kGroupsOf), {Target}).toString();
    EXPECT_EQ(Repo->count(QStringLiteral("dbModel"), QStringLiteral("ModelIDParent = ?"), {main}), 2);
    EXPECT_EQ(Repo->count(QStringLiteral("dbGroup"), QStringLiteral("DatabaseID = ? AND Name = 'Sales'"), {Target}), 1);
}

// Detail is a sub-level model below Main. Copying it alone would leave its parent link without a
// model to point to, so Main has to come along and the copied "Task" model must have a parent.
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
    // Taken before the copy object exists, so anything the refused copy wrote to the repository
    // and left there would show as a difference.
    const QString before = Repo->snapshot();
    kClassProjectCopy copy(Repo->Query.get(), Repo->QueryAux.get(), &Repo->Methodology);
    EXPECT_FALSE(copy.cCopyProject(Ids.Project, QStringLiteral("D{00000000-0000-0000-0000-000000000000}"), false));
    EXPECT_EQ(Repo->snapshot(), before);
    EXPECT_FALSE(QFileInfo::exists(copy.LastTemporaryFile));
}

// A repair after a merge that the database refuses fails the whole merge: nothing of it stays,
// and the message names the repair. Each row sets up what makes its repair write, and a trigger
// refuses exactly that write.
TEST_P(ProjectCopy, FailedRepairAfterMergeUndoesTheMerge)
{
    struct Case
    {
        // Part of the message the failed copy must give. It differs in each row, so a failure in
        // another repair does not pass for the expected one.
        const char* Step;
        // Runs after SetUp. The functions capture the fixture and read Ids, Target and Repo when
        // they are called, so they work on the repository of their own row.
        std::function<void()> Setup;
        const char* Event;
        const char* Table;
        const char* Condition;
    };
    const Case cases[] = {
        {"eliminar los modelos de subnivel sin propietario",
         [this] {
             // The role joins the target's own role, so the model it brings as its allocation has no owner.
             QString repository;
             ASSERT_TRUE(kfgGetRepositoryID(Repo->Query.get(), Target, repository));
             // The copy joins objects here, so the incoming role gives way to this one and the
             // model named "Clerk" is left without an owner. The trigger refuses the deletion of
             // that model by its name.
             ASSERT_TRUE(kfgInsertObject(Repo->Query.get(), QStringLiteral("O") + kfgNewGUID(), repository,
                                         QStringLiteral("Clerk"), 2, QString(), QString(), QStringLiteral("u"),
                                         QStringLiteral("m"), 0));
         },
         "DELETE", "dbModel", "OLD.Name = 'Clerk'"},
        {"nombrar los modelos de subnivel como sus propietarios",
         [this] {
             // The model's name now differs from its owner's, which gives the renaming repair
             // something to write. The trigger's condition lets updates through that leave the
             // name as it was.
             Repo->exec(QStringLiteral("UPDATE dbModel SET Name = 'Details' WHERE ModelID = ?"), {Ids.Detail});
         },
         "UPDATE", "dbModel", "NEW.Name <> OLD.Name"},
        {"eliminar las ocurrencias duplicadas",
         [this] {
             // Two occurrences of the same event in the same model, equal in place and size and
             // different in their ids, make one of them a duplicate. The position 777 is what the
             // trigger recognises them by.
             for (int i = 0; i < 2; ++i)
                 ASSERT_TRUE(kfgInsertObjOcc(Repo->Query.get(), QStringLiteral("S") + kfgNewGUID(), 1, Ids.Event,
                                             Ids.Detail, 777, 20, 100, 60, 0, 0, 0, 0, QStringLiteral("u"),
                                             QStringLiteral("m"), 3, 0));
         },
         "DELETE", "dbObjectOcc", "OLD.PositionX = 777"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.Step);
        // A new repository per row also keeps the rows' triggers apart, as all of them use the
        // name refuse_repair.
        SetUp();
        row.Setup();
        // The two databases refuse a write in different ways: MariaDB needs SIGNAL inside an IF,
        // while SQLite takes the condition as WHEN and calls RAISE. Both end the statement with an
        // error.
        const bool mariaDb = Repo->connection().Driver() == AdoDriver::MariaDB;
        const QString trigger =
            mariaDb ? QStringLiteral("CREATE TRIGGER refuse_repair BEFORE %1 ON %2 FOR EACH ROW BEGIN IF %3 THEN SIGNAL "
                                     "SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'; END IF; END")
                    : QStringLiteral("CREATE TRIGGER refuse_repair BEFORE %1 ON %2 WHEN %3 BEGIN SELECT RAISE(ABORT, "
                                     "'refused'); END");
        // The three texts go in with one arg call, so a percent sign inside a condition would not
        // be taken for another place marker. The first row gives BEFORE DELETE ON dbModel with the
        // condition OLD.Name = 'Clerk'.
        ASSERT_TRUE(Repo->exec(trigger.arg(QString::fromLatin1(row.Event), QString::fromLatin1(row.Table),
                                           QString::fromLatin1(row.Condition))));
        const QString before = Repo->snapshot();
        // Messages given while the row was being set up must not count against the copy.
        Messages.Texts.clear();
        kClassProjectCopy copy(Repo->Query.get(), Repo->QueryAux.get(), &Repo->Methodology);
        EXPECT_FALSE(copy.cCopyProject(Ids.Project, Target, false));
        EXPECT_TRUE(copy.LastErrorText.contains(QString::fromLatin1(row.Step))) << copy.LastErrorText.toStdString();
        // The copy's caller tells the user, with that text: the restore of the temporary backup
        // shows nothing of its own.
        EXPECT_TRUE(Messages.Texts.isEmpty()) << Messages.Texts.join(u'|').toStdString();
        EXPECT_EQ(Repo->snapshot(), before);
        // The counter has to follow the undo: models whose deletion was taken back are not
        // reported as removed.
        EXPECT_EQ(copy.RemovedOrphanModels, 0);
        // Without the refusal the same merge goes through: the row's repair did run.
        ASSERT_TRUE(Repo->exec(QStringLiteral("DROP TRIGGER refuse_repair")));
        kClassProjectCopy again(Repo->Query.get(), Repo->QueryAux.get(), &Repo->Methodology);
        EXPECT_TRUE(again.cCopyProject(Ids.Project, Target, false)) << again.LastErrorText.toStdString();
        // A changed repository shows that the second merge wrote something, so its success is not
        // that of a copy that did nothing.
        EXPECT_NE(Repo->snapshot(), before);
    }
}

// The merge removes only the unowned sub-level models it brought in itself and says how many;
// the target's own sub-level models stay, owned or not.
TEST_P(ProjectCopy, OrphanRepairTouchesOnlyModelsTheMergeBroughtIn)
{
    AdoQuery* query = Repo->Query.get();
    QString repository;
    ASSERT_TRUE(kfgGetRepositoryID(query, Target, repository));
    // The target gets a group of its own with two models. Loose lies below Top, but no object
    // names it as its allocation, so it is as unowned as the model the merge will remove.
    const QString group = QStringLiteral("G") + kfgNewGUID();
    ASSERT_TRUE(kfgInsertGroup(query, group, QStringLiteral("Own"), Target, QString(), QStringLiteral("u"), QStringLiteral("m")));
    const QString top = QStringLiteral("M") + kfgNewGUID();
    const QString loose = QStringLiteral("M") + kfgNewGUID();
    ASSERT_TRUE(kfgInsertModel(query, top, group, QString(), QStringLiteral("Top"), 1, 1, QString(), QStringLiteral("u"), QStringLiteral("m")));
    ASSERT_TRUE(kfgInsertModel(query, loose, group, top, QStringLiteral("Loose"), 1, 2, QString(), QStringLiteral("u"), QStringLiteral("m")));
    // Has the name and type of the incoming role, so the role joins it and its allocation model
    // loses its owner.
    const QString clerk = QStringLiteral("O") + kfgNewGUID();
    ASSERT_TRUE(kfgInsertObject(query, clerk, repository, QStringLiteral("Clerk"), 2, QString(), QString(), QStringLiteral("u"),
                                QStringLiteral("m"), 0));

    kClassProjectCopy copy(query, Repo->QueryAux.get(), &Repo->Methodology);
    ASSERT_TRUE(copy.cCopyProject(Ids.Project, Target, false)) << copy.LastErrorText.toStdString();
    // The role joined the target's clerk; the allocation model it brought has no owner and went.
    EXPECT_EQ(copy.RemovedOrphanModels, 1);
    EXPECT_EQ(Repo->count(QStringLiteral("dbObjectOcc"), QStringLiteral("ObjectID = ?"), {clerk}), 1);
    EXPECT_EQ(Repo->count(QStringLiteral("dbModel"), QStringLiteral("GroupID IN %1 AND Name = 'Clerk'").arg(kGroupsOf), {Target}), 0);
    EXPECT_EQ(Repo->count(QStringLiteral("dbModel"), QStringLiteral("GroupID IN %1 AND Name = 'Task'").arg(kGroupsOf), {Target}), 1);
    // The parent is checked together with the id, so Loose must also still hang from Top.
    EXPECT_EQ(Repo->count(QStringLiteral("dbModel"), QStringLiteral("ModelID = ? AND ModelIDParent = ?"), {loose, top}), 1);

    // A merge that brings no unowned model removes none, and says so.
    kClassProjectCopy modelCopy(query, Repo->QueryAux.get(), &Repo->Methodology);
    // New objects are asked for this time, so no incoming object gives way to one in the target
    // and the models it brings keep their owners.
    ASSERT_TRUE(modelCopy.cCopyModel(Ids.Detail, Target, true)) << modelCopy.LastErrorText.toStdString();
    EXPECT_EQ(modelCopy.RemovedOrphanModels, 0);
    EXPECT_EQ(Repo->count(QStringLiteral("dbModel"), QStringLiteral("ModelID = ?"), {loose}), 1);
}

// A model's relationships that cannot be read must stop the copy: copying the model without
// them would be reported as a whole copy. The rename hides the column from the selection's
// read only; the backup writer reads the table with SELECT *.
TEST_P(ProjectCopy, AnUnreadableSelectionIsNoCopy)
{
    // Tries both ways of selecting, by group and by model, as each has to stop at the unreadable
    // table. Both rounds use the same repository.
    for (const bool group : {false, true}) {
        SCOPED_TRACE(group ? "group" : "model");
        ASSERT_TRUE(Repo->exec(QStringLiteral("ALTER TABLE dbConnectorOcc RENAME COLUMN ModelID TO ModelIDHidden")));
        // Taken after the rename, so that the renamed column is no difference in itself.
        const QString before = Repo->snapshot();
        kClassProjectCopy copy(Repo->Query.get(), Repo->QueryAux.get(), &Repo->Methodology);
        EXPECT_FALSE(group ? copy.cCopyGroup(Ids.Group, Target, false) : copy.cCopyModel(Ids.Main, Target, false));
        EXPECT_EQ(copy.LastErrorText, QStringLiteral("la selección no pudo leerse del repositorio"));
        // The error is the copy's own: no restore has told the user anything, so the caller still
        // has to.
        EXPECT_FALSE(copy.RestoreReported);
        EXPECT_EQ(Repo->snapshot(), before);
        // The name must be put back before the next round, whose own rename would fail otherwise.
        ASSERT_TRUE(Repo->exec(QStringLiteral("ALTER TABLE dbConnectorOcc RENAME COLUMN ModelIDHidden TO ModelID")));
    }
}

// A project whose relationship is drawn to another project's object is not copied: the copy
// would come without that relationship and its occurrence, and nothing would say so. The reason
// names them; nothing changes.
TEST_P(ProjectCopy, AProjectWhoseRelationshipJoinsWhatTheCopyLacksIsNotCopied)
{
    AdoQuery* query = Repo->Query.get();
    // Here the target project Beta plays the other project: its group owns the lent object, while
    // the object's occurrence is drawn in the source's Main.
    const QString otherGroup = QStringLiteral("G") + kfgNewGUID();
    const QString lent = QStringLiteral("O") + kfgNewGUID();
    const QString lentOcc = QStringLiteral("S") + kfgNewGUID();
    const QString link = QStringLiteral("C") + kfgNewGUID();
    const QString linkOcc = QStringLiteral("D") + kfgNewGUID();
    ASSERT_TRUE(kfgInsertGroup(query, otherGroup, QStringLiteral("Compras"), Target, QString(), QStringLiteral("u"), QStringLiteral("m")));
    ASSERT_TRUE(kfgInsertObject(query, lent, otherGroup, QStringLiteral("Prestada"), 1, QString(), QString(), QStringLiteral("u"),
                                QStringLiteral("m"), 0));
    ASSERT_TRUE(kfgInsertObjOcc(query, lentOcc, 1, lent, Ids.Main, 400, 20, 100, 60, 0, 0, 0, 0, QStringLiteral("u"),
                                QStringLiteral("m"), 3, 0));
    // The connector belongs to the source's group, so it is part of what is copied, but its second
    // end is an object that is not.
    ASSERT_TRUE(kfgInsertConnector(query, link, Ids.Group, QString(), 1, Ids.Task, lent, QStringLiteral("u"), QStringLiteral("m")));
    ASSERT_TRUE(kfgInsertCxnOcc(query, linkOcc, link, Ids.Main, Ids.TaskOcc, lentOcc, 0, 0, 0));
    // A third project receives the copy, since in Beta the lent object would be present.
    const QString third = QStringLiteral("D") + kfgNewGUID();
    ASSERT_TRUE(kfgInsertDatabase(query, third, QStringLiteral("Gamma"), QString(), QStringLiteral("u"), QStringLiteral("m")));
    const QString before = Repo->snapshot();
    kClassProjectCopy copy(Repo->Query.get(), Repo->QueryAux.get(), &Repo->Methodology);
    EXPECT_FALSE(copy.cCopyProject(Ids.Project, third, false));
    EXPECT_FALSE(copy.RestoreReported);
    // The reason must name the relationship, the object it lacks and the occurrences of both, so
    // that the user can find them in the model.
    for (const QString& id : {link, lent, linkOcc, lentOcc})
        EXPECT_TRUE(copy.LastErrorText.contains(id)) << id.toStdString() << " in " << copy.LastErrorText.toStdString();
    EXPECT_EQ(Repo->snapshot(), before);
    EXPECT_FALSE(QFileInfo::exists(copy.LastTemporaryFile));
}

// TEST_P tests run only once their suite is instantiated with values; GetParam in SetUp reads the
// value of the current run.
FILES_INSTANTIATE(ProjectCopy);

}  // namespace

namespace {

// Another user deletes a task of the group (its occurrence and its relationship go with it) once
// the copy has read the objects: the copy brings the group as it stood when it began, each object
// with its occurrence, each relationship with its occurrence.
TEST(ProjectCopySnapshot, ATaskDeletedWhileTheCopyReadsIsCopiedAsItStood)
{
    // Bound to MariaDB and written as a plain TEST, since it needs two connections at work on the
    // same data at once.
    FilesRepository repo(DbBackend::MariaDB);
    ASSERT_TRUE(repo.problem().isEmpty()) << repo.problem().toStdString();
    const SampleIds ids = makeSampleProject(repo, QStringLiteral("Alpha"));
    const QString target = QStringLiteral("D") + kfgNewGUID();
    ASSERT_TRUE(kfgInsertDatabase(repo.Query.get(), target, QStringLiteral("Beta"), QString(), QStringLiteral("u"),
                                  QStringLiteral("m")));
    // A connection of its own with the same settings stands for the other user. Deleting through
    // the copy's own connection would put the change inside the copy's view of the data.
    AdoConnection other;
    other.cCopySettings(repo.connection());
    QString error;
    ASSERT_TRUE(other.cOpen(&error)) << error.toStdString();
    AdoQuery otherQuery(&other);

    QProgressBar bar;
    // QProgressBar ignores values outside its range, which is 0 to 100 by default, so without this
    // the value 450 would not be set and the signal for it would not come.
    bar.setRange(0, 1000);
    bool deleted = false;
    // The progress bar serves as a hook into the running copy: the connected function is called
    // directly from setValue, so the copy waits until the deletions are done.
    QObject::connect(&bar, &QProgressBar::valueChanged, [&](int pValue) {
        // 450: the occurrences' block, after the objects were read.
        if (deleted || pValue < 450)
            return;
        deleted = true;
        // Occurrences go before the connector or object they show, and the connector before the
        // object, so no row is deleted while another one still refers to it. Each statement must
        // hit exactly one row.
        for (const auto& [sql, id] : {std::pair{QStringLiteral("DELETE FROM dbConnectorOcc WHERE ConnectorOccID = :ID"), ids.LinkOcc},
                                      std::pair{QStringLiteral("DELETE FROM dbConnector WHERE ConnectorID = :ID"), ids.Link},
                                      std::pair{QStringLiteral("DELETE FROM dbObjectOcc WHERE ObjectOccID = :ID"), ids.EventOcc},
                                      std::pair{QStringLiteral("DELETE FROM dbObject WHERE ObjectID = :ID"), ids.Event}})
            EXPECT_EQ(kfgQueryExec(&otherQuery, sql, {{QStringLiteral("ID"), id}}), 1) << sql.toStdString();
    });
    kClassProjectCopy copy(repo.Query.get(), repo.QueryAux.get(), &repo.Methodology);
    copy.barSource = &bar;
    ASSERT_TRUE(copy.cCopyGroup(ids.Group, target, false)) << copy.LastErrorText.toStdString();
    // Without this check the test would also pass if the progress never got to 450 and nothing had
    // been deleted.
    ASSERT_TRUE(deleted);
    const QString groups = QStringLiteral("(SELECT GroupID FROM dbGroup WHERE DatabaseID = ?)");
    // These are the sample's full numbers, the same as in an undisturbed group copy. A copy that
    // saw the deletions halfway would bring 3 objects but only 2 occurrences.
    EXPECT_EQ(repo.count(QStringLiteral("dbObject"), QStringLiteral("GroupID IN %1").arg(groups), {target}), 3);
    EXPECT_EQ(repo.count(QStringLiteral("dbObjectOcc"),
                         QStringLiteral("ObjectID IN (SELECT ObjectID FROM dbObject WHERE GroupID IN %1)").arg(groups), {target}),
              3);
    EXPECT_EQ(repo.count(QStringLiteral("dbConnector"), QStringLiteral("GroupID IN %1").arg(groups), {target}), 2);
    EXPECT_EQ(repo.count(QStringLiteral("dbConnectorOcc"),
                         QStringLiteral("ConnectorID IN (SELECT ConnectorID FROM dbConnector WHERE GroupID IN %1)").arg(groups),
                         {target}),
              2);
}

}  // namespace
