// Merging a backup into a project that holds some of its name-shared objects already: which
// object each row of the file joins, which it adds, and what the repairs after the merge leave.
#include "FilesFixture.h"

#include "files/kClassFile.h"
#include "files/kClassFileImport.h"
#include "repository/kfgRecords.h"
#include "support/StatementLog.h"
#include "support/TestEnv.h"
#include "util/kfgConvert.h"
#include "util/kfgText.h"

#include <QDir>
#include <QSqlQuery>

// Named: the files of an area are compiled as one, and their constants would meet.
namespace mergerestore {

constexpr int kMany = 620;  // more than one batch of rows
const QString kHardName = QStringLiteral("O'Brien \\ x");
const QString kHardText = QStringLiteral("It's \\\\ a 'quoted' \\n back\\slash");
const QString kGroupsOf = QStringLiteral("(SELECT GroupID FROM dbGroup WHERE DatabaseID = ?)");
const QString kRoleType = QStringLiteral("ObjectType = 2 AND GroupID IN (SELECT GroupID FROM dbGroup WHERE DatabaseID = ?)");

// Ids that the backup lists in the order given: it writes its objects sorted by id.
QString orderedId(const char* pLetter, int pNumber)
{
    return QString::fromLatin1(pLetter) + QStringLiteral("{%1-0000-4000-8000-000000000000}").arg(pNumber, 8, 10, QLatin1Char('0'));
}

QString roleName(int pIndex)
{
    return pIndex % 97 == 8 ? kHardName + QString::number(pIndex) : QStringLiteral("Role %1").arg(pIndex);
}

constexpr int kChain = 510;

QString chainName(int pIndex)
{
    return kHardName + QStringLiteral(" chain %1").arg(pIndex);
}

class MergeRestore : public ::testing::TestWithParam<DbBackend>
{
protected:
    void SetUp() override
    {
        Repo = std::make_unique<FilesRepository>(GetParam());
        ASSERT_TRUE(Repo->problem().isEmpty()) << Repo->problem().toStdString();
        Ids = makeSampleProject(*Repo, QStringLiteral("Alpha"));
        AdoQuery* query = Repo->Query.get();
        const QString u = QStringLiteral("u");
        const QString m = QStringLiteral("m");
        Sub = orderedId("M", 1);
        ASSERT_TRUE(kfgInsertModel(query, Sub, Ids.Group, Ids.Main, QStringLiteral("Sub"), 1, 2, QString(), u, m));
        // A chain of models, each under the next one, which the file lists after it.
        for (int k = 0; k < kChain; ++k)
            ASSERT_TRUE(kfgInsertModel(query, orderedId("M", 100 + k), Ids.Group,
                                       k + 1 < kChain ? orderedId("M", 101 + k) : Ids.Main, chainName(k), 1, 1, QString(), u, m));
        // Every role has an occurrence on the main model and a second one just like it; a
        // connector uses the second of every tenth, or both of every tenth but one.
        for (int i = 0; i < kMany; ++i) {
            const QString object = orderedId("O", 100 + i);
            ASSERT_TRUE(kfgInsertObject(query, object, Ids.Repository, roleName(i), 2, QString::number(i), kHardText, u, m, 0));
            const QString first = orderedId("S", 2 * i);
            const QString second = orderedId("S", 2 * i + 1);
            ASSERT_TRUE(kfgInsertObjOcc(query, first, 2, object, Ids.Main, i, 3 * i, 100, 60, 0, 255, 0, 0, u, m, 0, 0));
            ASSERT_TRUE(kfgInsertObjOcc(query, second, 2, object, Ids.Main, i, 3 * i, 100, 60, 0, 255, 0, 0, u, m, 0, 0));
            if (i % 10 == 1 || i % 10 == 2) {
                const QString connector = orderedId("C", i);
                ASSERT_TRUE(kfgInsertConnector(query, connector, Ids.Repository, QString(), 1, object, Ids.Task, u, m));
                ASSERT_TRUE(kfgInsertCxnOcc(query, orderedId("D", 2 * i), connector, Ids.Main, second, Ids.TaskOcc, 0, 0, 0));
                if (i % 10 == 2) {
                    ASSERT_TRUE(kfgInsertCxnOcc(query, orderedId("D", 2 * i + 1), connector, Ids.Main, first, Ids.TaskOcc, 0, 0, 0));
                }
            }
        }
        // Rows that meet an object an earlier row of the same merge added: "TWICE " joins
        // "Twice"; the owner of a sub-level model must not share a name, so it becomes "Twice #1".
        // The type's default name is shared by no one, so each "Role" is an object of its own.
        const struct
        {
            int Number;
            QString Name;
            bool OwnsSub;
        } extras[] = {
            {5000, QStringLiteral("Twice"), false}, {5001, QStringLiteral("TWICE "), false},
            {5002, QStringLiteral("twice"), true},  {5003, QStringLiteral("Role"), false},
            {5004, QStringLiteral("Role"), false},  {5005, QStringLiteral("Dup"), false},
            {5006, QStringLiteral("role"), false},
        };
        for (const auto& extra : extras) {
            const QString object = orderedId("O", extra.Number);
            ASSERT_TRUE(kfgInsertObject(query, object, Ids.Repository, extra.Name, 2, QString(), kHardText, u, m, 0));
            ASSERT_TRUE(kfgInsertObjOcc(query, orderedId("S", extra.Number), 2, object, Ids.Main, 7, 7000, 100, 60, 0, 255,
                                        0, 0, u, m, 0, 0));
            if (extra.OwnsSub)
                Repo->exec(QStringLiteral("UPDATE dbObject SET ModelIDChild = ? WHERE ObjectID = ?"), {Sub, object});
        }
        FileName = QDir(vimotest::newTempDir()).filePath(QStringLiteral("merge.vbk"));
        kClassFile file;
        ASSERT_TRUE(file.cExport_ProjectData(query, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                             Ids.Project, FileName));

        // The target holds every other role already, half of them under a name in other case,
        // two objects of one name, a role still under its default name and one under it in
        // capitals.
        Target = orderedId("D", 9);
        ASSERT_TRUE(kfgInsertDatabase(query, Target, QStringLiteral("Beta"), QString(), u, m));
        ASSERT_TRUE(kfgGetRepositoryID(query, Target, TargetRepository));
        for (int i = 0; i < kMany; i += 2) {
            const QString name = i % 4 == 0 ? roleName(i) : roleName(i).toUpper();
            Existing.insert(i, orderedId("O", 10000 + i));
            ASSERT_TRUE(kfgInsertObject(query, Existing.value(i), TargetRepository, name, 2, QString(), QString(), u, m, 0));
        }
        for (const auto& [number, name] : {std::pair{20001, "DUP"}, std::pair{20000, "Dup"}, std::pair{20002, "Role"},
                                           std::pair{20003, "ROLE"}})
            ASSERT_TRUE(kfgInsertObject(query, orderedId("O", number), TargetRepository, QString::fromLatin1(name), 2, QString(),
                                        QString(), u, m, 0));
    }

    // The object of the target the one look-up the merge makes for a name finds first: the
    // target's objects of the type in the order the database reads them, the default name left out.
    QString firstFound(const QString& pName)
    {
        QSqlQuery query(Repo->connection().database());
        query.prepare(QStringLiteral("SELECT ObjectID, Name  FROM dbObject  WHERE ObjectType=? AND  GroupID IN (SELECT "
                                     "DISTINCT GroupID FROM dbGroup WHERE DatabaseID=?) AND  Name<>?"));
        query.addBindValue(2);
        query.addBindValue(Target);
        query.addBindValue(QStringLiteral("Role"));
        EXPECT_TRUE(query.exec());
        while (query.next())
            if (kfgGetTextKey(query.value(1).toString()) == kfgGetTextKey(pName))
                return query.value(0).toString();
        return QString();
    }

    // The objects of the target's occurrences on its copy of the main model at a place, by
    // occurrence id.
    QStringList objectsAt(int pX, int pY)
    {
        QStringList objects;
        for (const auto& row : Repo->rows(QStringLiteral("dbObjectOcc"),
                                          QStringLiteral("ModelID = ? AND PositionX = ? AND PositionY = ?"),
                                          QStringLiteral("ObjectOccID"), {TargetMain, pX, pY}))
            objects << row.at(QStringLiteral("ObjectID")).toString();
        return objects;
    }

    QString nameOf(const QString& pObject)
    {
        return Repo->value(QStringLiteral("SELECT Name FROM dbObject WHERE ObjectID = ?"), {pObject}).toString();
    }

    std::unique_ptr<FilesRepository> Repo;
    SampleIds Ids;
    QString Sub;
    QString FileName;
    QString Target;
    QString TargetRepository;
    QString TargetMain;
    QHash<int, QString> Existing;
    PlainMessages Messages;
};

TEST_P(MergeRestore, EachNameJoinsTheObjectTheTargetOrAnEarlierRowHas)
{
    const int objectsBefore = Repo->count(QStringLiteral("dbObject"), QStringLiteral("GroupID IN %1").arg(kGroupsOf), {Target});
    // The two objects of one name: the first the look-up finds is the one joined.
    const QString dup = firstFound(QStringLiteral("Dup"));
    ASSERT_FALSE(dup.isEmpty());
    kClassFileImport import;
    import.cSetQueries(Repo->Query.get(), Repo->QueryAux.get(), &Repo->Methodology);
    import.CreateNewObjects = false;
    ASSERT_TRUE(import.cFile_Open(FileName)) << import.LastErrorText.toStdString();
    {
        // The statements the merge sends do not grow with its rows: the roles are read once (and
        // once more where a row meets an object an earlier one added), parents and duplicates go
        // a batch at a time.
        std::unique_ptr<vimotest::StatementLog> log;
        if (GetParam() == DbBackend::SQLite)
            log = std::make_unique<vimotest::StatementLog>(Repo->connection());
        ASSERT_TRUE(import.cImport_ProjectData(2, Target)) << import.LastErrorText.toStdString();
        if (log) {
            EXPECT_EQ(log->starting(QStringLiteral("SELECT ObjectID, Name  FROM dbObject")).size(), 2);
            EXPECT_EQ(log->starting(QStringLiteral("UPDATE dbModel SET ModelIDParent")).size(), 2);
            EXPECT_EQ(log->starting(QStringLiteral("DELETE FROM dbObjectOcc")).size(), 2);
        }
    }
    EXPECT_TRUE(Messages.Texts.isEmpty()) << Messages.Texts.join(u'\n').toStdString();
    TargetMain = Repo->value(QStringLiteral("SELECT ModelID FROM dbModel WHERE Name = 'Main' AND GroupID IN %1").arg(kGroupsOf),
                             {Target})
                     .toString();
    ASSERT_FALSE(TargetMain.isEmpty());
    const bool mariaDb = GetParam() == DbBackend::MariaDB;

    // The objects it wrote are the ones it counts.
    const int objectsAfter = Repo->count(QStringLiteral("dbObject"), QStringLiteral("GroupID IN %1").arg(kGroupsOf), {Target});
    EXPECT_EQ(import.RestoredRows[3], objectsAfter - objectsBefore);

    // Every role of the file: one the target had joined, any other added under its own name, byte
    // for byte. One occurrence of two alike stays, the one a connector uses; both when both are.
    for (int i = 0; i < kMany; ++i) {
        SCOPED_TRACE(i);
        const QStringList at = objectsAt(i, 3 * i);
        ASSERT_EQ(at.size(), i % 10 == 2 ? 2 : 1);
        EXPECT_EQ(at.first(), at.last());
        if (i % 2 == 0) {
            EXPECT_EQ(at.first(), Existing.value(i));
        } else {
            EXPECT_NE(at.first(), orderedId("O", 100 + i));
            EXPECT_EQ(nameOf(at.first()), roleName(i));
            EXPECT_EQ(Repo->value(QStringLiteral("SELECT Description FROM dbObject WHERE ObjectID = ?"), {at.first()}).toString(),
                      kHardText);
        }
    }
    const int kept = Repo->count(QStringLiteral("dbObjectOcc"), QStringLiteral("ModelID = ? AND PositionY < 7000"), {TargetMain});
    EXPECT_EQ(kept, kMany + kMany / 10 + 2);  // and the sample's own two
    const int usedKept = Repo->count(
        QStringLiteral("dbConnectorOcc"),
        QStringLiteral("ModelID = ? AND ObjectOccIDOrigin IN (SELECT ObjectOccID FROM dbObjectOcc WHERE ModelID = ?)"),
        {TargetMain, TargetMain});
    EXPECT_EQ(usedKept, 3 * (kMany / 10) + 1);  // and the sample's own

    // The extra rows, all at one place: "Twice" and "TWICE " are one object, whose two
    // occurrences were alike; "twice" owns a model and so was renamed; "Dup" joined the first
    // found. The type's default name "Role" is shared by no one, and to MariaDB, which compares
    // without regard to case, the target's "ROLE" is that name too: there each "Role" and "role"
    // is an object of its own. SQLite tells "ROLE" apart, so all three join it.
    const QStringList extras = objectsAt(7, 7000);
    QStringList names;
    for (const QString& object : extras)
        names << nameOf(object);
    QStringList expected{QStringLiteral("Twice"), QStringLiteral("twice #1"), nameOf(dup)};
    expected << (mariaDb ? QStringList{QStringLiteral("Role"), QStringLiteral("Role"), QStringLiteral("role")}
                         : QStringList{QStringLiteral("ROLE")});
    names.sort();
    expected.sort();
    EXPECT_EQ(names, expected);
    EXPECT_TRUE(extras.contains(dup));
    EXPECT_EQ(Repo->count(QStringLiteral("dbObject"), kRoleType + QStringLiteral(" AND Name = ?"), {Target, QStringLiteral("Role")}),
              mariaDb ? 5 : 1);
    EXPECT_EQ(Repo->count(QStringLiteral("dbModel"), QStringLiteral("GroupID IN %1 AND Name = ?").arg(kGroupsOf),
                          {Target, QStringLiteral("twice #1")}),
              1);
    EXPECT_EQ(Repo->count(QStringLiteral("dbModel"), QStringLiteral("GroupID IN %1 AND Name = 'Sub'").arg(kGroupsOf), {Target}),
              0);
    // The sub-level models hang under the copy of the main model, as in the file.
    EXPECT_EQ(Repo->count(QStringLiteral("dbModel"), QStringLiteral("GroupID IN %1 AND ModelIDParent = ?").arg(kGroupsOf),
                          {Target, TargetMain}),
              4);

    // Each model of the chain under the copy of its parent.
    QSqlQuery chain(Repo->connection().database());
    chain.prepare(QStringLiteral("SELECT child.Name, parent.Name FROM dbModel child INNER JOIN dbModel parent ON "
                                 "child.ModelIDParent = parent.ModelID WHERE child.GroupID IN %1 AND parent.GroupID IN %1")
                      .arg(kGroupsOf));
    chain.addBindValue(Target);
    chain.addBindValue(Target);
    ASSERT_TRUE(chain.exec());
    QHash<QString, QString> parents;
    while (chain.next())
        parents.insert(chain.value(0).toString(), chain.value(1).toString());
    for (int k = 0; k < kChain; ++k)
        EXPECT_EQ(parents.value(chainName(k)), k + 1 < kChain ? chainName(k + 1) : QStringLiteral("Main")) << k;

    // The hard names arrived or were met once each, byte for byte.
    for (int i = 8; i < kMany; i += 97) {
        const QString name = i % 4 == 0 ? roleName(i) : (i % 2 == 0 ? roleName(i).toUpper() : roleName(i));
        EXPECT_EQ(Repo->count(QStringLiteral("dbObject"), kRoleType + QStringLiteral(" AND Name = ?"), {Target, name}), 1) << i;
    }
    EXPECT_EQ(Repo->count(QStringLiteral("dbObject"), kRoleType, {Target}),
              kMany / 2 + 4 + kMany / 2 + 1 /* Clerk */ + 2 + (mariaDb ? 3 : 0));
}

// Small merges of a few roles, each into a project of its own: which rows of the file meet an
// object an earlier row added. Whether the look-up reads an object is the database's own
// comparison: MariaDB's ignores case, so "role" is the type's default name "Role" there.
class SmallMerge : public ::testing::TestWithParam<DbBackend>
{
protected:
    void SetUp() override
    {
        Repo = std::make_unique<FilesRepository>(GetParam());
        ASSERT_TRUE(Repo->problem().isEmpty()) << Repo->problem().toStdString();
    }

    std::unique_ptr<FilesRepository> Repo;
    PlainMessages Messages;
};

TEST_P(SmallMerge, LaterRowsMeetWhatEarlierRowsAddedAsTheDatabaseComparesNames)
{
    struct Case
    {
        QStringList InFile;
        QStringList InTarget;
        QStringList OnSqlite;
        QStringList OnMariaDb;
    };
    const QString hard = kHardName;
    const Case cases[] = {
        {{QStringLiteral("role"), QStringLiteral("ROLE ")}, {}, {QStringLiteral("role")},
         {QStringLiteral("ROLE "), QStringLiteral("role")}},
        {{QStringLiteral("Role"), QStringLiteral("ROLE")}, {}, {QStringLiteral("ROLE"), QStringLiteral("Role")},
         {QStringLiteral("ROLE"), QStringLiteral("Role")}},
        {{QStringLiteral("Ann"), QStringLiteral("ANN"), QStringLiteral("ann ")}, {QStringLiteral("Role")},
         {QStringLiteral("Ann"), QStringLiteral("Role")}, {QStringLiteral("Ann"), QStringLiteral("Role")}},
        {{hard, hard.toLower(), hard + u' '}, {hard.toUpper()}, {hard.toUpper()}, {hard.toUpper()}},
    };
    AdoQuery* query = Repo->Query.get();
    const QString u = QStringLiteral("u");
    const QString m = QStringLiteral("m");
    int number = 30000;
    for (const Case& row : cases) {
        SCOPED_TRACE(row.InFile.join(u',').toStdString());
        // A project of its own holding roles of the names.
        const auto projectOf = [&](const QStringList& pNames) {
            const QString project = orderedId("D", ++number);
            QString repository;
            EXPECT_TRUE(kfgInsertDatabase(query, project, QStringLiteral("Small %1").arg(number), QString(), u, m));
            EXPECT_TRUE(kfgGetRepositoryID(query, project, repository));
            for (const QString& name : pNames)
                EXPECT_TRUE(kfgInsertObject(query, orderedId("O", ++number), repository, name, 2, QString(), QString(), u, m, 0));
            return project;
        };
        const QString project = projectOf(row.InFile);
        const QString file = QDir(vimotest::newTempDir()).filePath(QStringLiteral("small.vbk"));
        kClassFile backup;
        ASSERT_TRUE(backup.cExport_ProjectData(query, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                               project, file));
        const QString into = projectOf(row.InTarget);
        kClassFileImport import;
        import.cSetQueries(query, Repo->QueryAux.get(), &Repo->Methodology);
        import.CreateNewObjects = false;
        ASSERT_TRUE(import.cFile_Open(file)) << import.LastErrorText.toStdString();
        ASSERT_TRUE(import.cImport_ProjectData(2, into)) << import.LastErrorText.toStdString();
        QStringList names;
        for (const auto& object : Repo->rows(QStringLiteral("dbObject"), kRoleType, QStringLiteral("ObjectID"), {into}))
            names << object.at(QStringLiteral("Name")).toString();
        names.sort();
        QStringList expected = GetParam() == DbBackend::MariaDB ? row.OnMariaDb : row.OnSqlite;
        expected.sort();
        EXPECT_EQ(names, expected);
        EXPECT_EQ(import.RestoredRows[3], int(expected.size() - row.InTarget.size()));
    }
}

FILES_INSTANTIATE(MergeRestore);
FILES_INSTANTIATE(SmallMerge);

}  // namespace mergerestore
