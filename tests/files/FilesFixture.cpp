/*
 * Gives the file tests an open repository, a sample project in it and the means to read rows back.
 * For SQLite the constructor copies a template file that already has its tables; for MariaDB it
 * builds them on the connection it is given. A failure while opening is kept as a text and not
 * thrown, so a test must check problem() before it uses Query. makeSampleProject inserts the rows
 * through the kfg functions and then overwrites some fields by plain SQL with values that are hard
 * to carry through a file.
 */
#include "FilesFixture.h"

#include "repository/kfgRecords.h"
#include "support/TestEnv.h"
#include "util/kfgConvert.h"
#include "util/kMessageWindows.h"

#include <QFile>
#include <QSqlQuery>
#include <QSqlError>
#include <QSqlRecord>

namespace {

// Every table and the small methodology on an open connection; empty, or what failed.
QString filesBuildRepository(AdoConnection& pConnection, AdoQuery& pQuery, DbBackend pBackend)
{
    kClassVimoDatabase database;
    database.cSetConnection(&pConnection, &pQuery);
    // The second call runs only if the first succeeded, so LastError tells of the step that
    // failed.
    if (!database.FSetDefaultLocation(pBackend == DbBackend::SQLite ? 10 : 60) || !database.cCreateAllTables())
        return QStringLiteral("tables: ") + database.LastError;
    // Object types 1 and 2 are the ones the sample project's objects use. They must be in place
    // before the constructor loads the methodology.
    for (const char* sql : {"INSERT INTO dbObjectType (ObjectType, Description, NameUniqueness, SizeX, SizeY) VALUES (1, 'Activity', 0, 100, 60)",
                            "INSERT INTO dbObjectType (ObjectType, Description, NameUniqueness, SizeX, SizeY) VALUES (2, 'Role', 1, 100, 60)",
                            "INSERT INTO dbModelObject (ModelType, ListPosition, ObjectType, ObjOccType) VALUES (1, 1, 1, 1)",
                            "INSERT INTO dbModelObject (ModelType, ListPosition, ObjectType, ObjOccType) VALUES (1, 2, 2, 2)"}) {
        QSqlQuery query(pConnection.database());
        if (!query.exec(QString::fromLatin1(sql)))
            return QString::fromLatin1(sql) + QStringLiteral(": ") + query.lastError().text();
    }
    return QString();
}

// The SQLite repository every SQLite test starts from, made once per process and copied for
// each: making its tables anew took most of a test's time under the sanitizers.
QString filesSqliteTemplate(QString* pProblem)
{
    // Static like the path: a failure in the one run of the lambda is kept, and later calls report
    // it again instead of trying anew.
    static QString problem;
    static const QString path = [] {
        const QString file = vimotest::newTempDir() + QStringLiteral("/template.mdb");
        AdoConnection connection;
        connection.cSetDriver(AdoDriver::SQLite);
        connection.cSetServer(file);
        connection.cSetCreateIfMissing(true);
        if (!connection.cOpen(&problem))
            return QString();
        QSqlQuery(connection.database()).exec(QStringLiteral("PRAGMA synchronous = OFF"));
        {
            // The block ends the query before the connection it works on is closed.
            AdoQuery query(&connection);
            problem = filesBuildRepository(connection, query, DbBackend::SQLite);
        }
        // Closed before the path is handed out, so that the file copied later is complete and no
        // connection is writing to it.
        connection.cClose();
        return problem.isEmpty() ? file : QString();
    }();
    *pProblem = problem;
    return path;
}

}  // namespace

FilesRepository::FilesRepository(DbBackend pBackend)
{
    if (pBackend == DbBackend::SQLite) {
        // An empty path means the template failed, and mProblem already holds the reason. Like the
        // other early returns in this branch, this leaves Query and QueryAux null.
        const QString origin = filesSqliteTemplate(&mProblem);
        if (origin.isEmpty())
            return;
        mOwnConnection = std::make_unique<AdoConnection>();
        QString file;
        vimotest::aimAtBackend(*mOwnConnection, pBackend, &file, nullptr, nullptr);
        // QFile::copy does not overwrite, so the target must not exist yet. The permissions are
        // set outright because a copy may take over those of its origin, and the tests write to
        // it.
        if (!QFile::copy(origin, file) || !QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            mProblem = QStringLiteral("cannot copy the repository to ") + file;
            return;
        }
        if (!mOwnConnection->cOpen(&mProblem))
            return;
        // A scratch file thrown away with the test: no waiting for the disk after each write.
        QSqlQuery pragma(mOwnConnection->database());
        if (!pragma.exec(QStringLiteral("PRAGMA synchronous = OFF"))) {
            mProblem = QStringLiteral("PRAGMA refused: ") + pragma.lastError().text();
            return;
        }
    } else {
        mDb = std::make_unique<vimotest::DbBackendConnection>(pBackend);
        if (!mDb->problem().isEmpty()) {
            mProblem = mDb->problem();
            return;
        }
    }
    // Both queries share one connection, so each sees what the other has written, even before a
    // commit.
    Query = std::make_unique<AdoQuery>(&connection());
    QueryAux = std::make_unique<AdoQuery>(&connection());
    // The SQLite copy brought its tables along; a MariaDB database gets them here, once per
    // repository.
    if (pBackend == DbBackend::MariaDB) {
        mProblem = filesBuildRepository(connection(), *Query, pBackend);
        if (!mProblem.isEmpty())
            return;
    }
    // Comes last because it reads the object types inserted with the tables. Tests hand the loaded
    // Methodology to the import by address.
    if (!Methodology.cLoadObjectTypes(Query.get()))
        mProblem = QStringLiteral("methodology");
}

// A failing statement is recorded as a test failure here and does not end the test. Callers may
// therefore ignore the result; those that cannot go on without the change wrap it in ASSERT_TRUE.
bool FilesRepository::exec(const QString& pSql, const QVariantList& pValues)
{
    QSqlQuery query(connection().database());
    query.prepare(pSql);
    // Values are bound by position, so the list must follow the order of the question marks.
    for (const QVariant& value : pValues)
        query.addBindValue(value);
    const bool ok = query.exec();
    if (!ok)
        ADD_FAILURE() << pSql.toStdString() << ": " << query.lastError().text().toStdString();
    return ok;
}

QVariant FilesRepository::value(const QString& pSql, const QVariantList& pValues)
{
    QSqlQuery query(connection().database());
    query.prepare(pSql);
    for (const QVariant& value : pValues)
        query.addBindValue(value);
    // A failed statement and a result without rows both give an invalid QVariant and record no
    // failure. Read by the caller, it becomes an empty text or 0.
    if (!query.exec() || !query.next())
        return QVariant();
    return query.value(0);
}

int FilesRepository::count(const QString& pTable, const QString& pCondition, const QVariantList& pValues)
{
    // The WHERE is part of the text, so the condition may not be empty. For example dbModel with
    // "ModelIDParent = ?" gives SELECT COUNT(*) FROM dbModel WHERE ModelIDParent = ?.
    return value(QStringLiteral("SELECT COUNT(*) FROM ") + pTable + QStringLiteral(" WHERE ") + pCondition, pValues).toInt();
}

std::vector<std::map<QString, QVariant>> FilesRepository::rows(const QString& pTable, const QString& pCondition,
                                                               const QString& pOrderBy, const QVariantList& pValues)
{
    std::vector<std::map<QString, QVariant>> result;
    QSqlQuery query(connection().database());
    // Table, condition and order cannot be bound as values and go into the text. The
    // three-argument arg() replaces them in one pass, so a percent sign within the condition is
    // left as it is.
    query.prepare(QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY %3").arg(pTable, pCondition, pOrderBy));
    for (const QVariant& value : pValues)
        query.addBindValue(value);
    if (!query.exec()) {
        // The caller gets an empty list, but the recorded failure keeps the test from passing on
        // it.
        ADD_FAILURE() << query.lastError().text().toStdString();
        return result;
    }
    while (query.next()) {
        std::map<QString, QVariant> row;
        const QSqlRecord record = query.record();
        // Keyed by column name, so two rows can be compared without relying on the order of the
        // columns in their tables.
        for (int i = 0; i < record.count(); ++i)
            row[record.fieldName(i)] = query.value(i);
        result.push_back(row);
    }
    return result;
}

// One text for the contents of the listed tables, so two states compare with a single ==. The
// methodology tables are included, so a restore that alters them shows up too. NULL and empty text
// both become an empty cell; rows() keeps them apart.
QString FilesRepository::snapshot()
{
    QString text;
    for (const char* table : {"dbDatabase", "dbGroup", "dbModel", "dbObject", "dbObjectOcc", "dbConnector",
                              "dbConnectorOcc", "dbProject", "dbObjectType", "dbModelObject", "dbModelConnector",
                              "dbDimensionType", "dbModelType", "dbConnectorType", "dbObjectTypeAlternative"}) {
        QSqlQuery query(connection().database());
        // Read once front to back: a scrollable result keeps a copy of every row it passes.
        query.setForwardOnly(true);
        query.exec(QStringLiteral("SELECT * FROM ") + QString::fromLatin1(table));
        QStringList lines;
        // The column count once: a record per cell copies every field of the row each time.
        const int columns = query.record().count();
        while (query.next()) {
            QStringList cells;
            for (int i = 0; i < columns; ++i)
                cells << query.value(i).toString();
            lines << cells.join(u'|');
        }
        // Without ORDER BY the database promises no order, and a row deleted and put back may come
        // at another place.
        lines.sort();
        // The table's name goes before its rows, so the same line in two tables does not look
        // alike.
        text += QString::fromLatin1(table) + u'\n' + lines.join(u'\n') + u'\n';
    }
    return text;
}

// The positions matter: makeSampleProject picks texts by index and a test expects number 6 in the
// Clerk's FreeText01. Add new ones at the end. Several contain markers in angle brackets as typed
// text, which must come back as text.
QStringList hardTexts()
{
    return {
        QStringLiteral("It's \"quoted\" \u00A4 money"),
        QStringLiteral("tab\there\tand  two   three    four     five blanks"),
        QStringLiteral("line one\r\nline two\nline three\rline four\n\rend"),
        QStringLiteral("emoji \U0001F600 \u00E7\u00E3o \u00DF \u4E2D\u6587"),
        QStringLiteral("  leading and trailing  "),
        QStringLiteral("typed <<CL>> and <<LF>> and <<SP>> and <<0B>> markers"),
        QStringLiteral("control \u0001\u000B\u001F chars and \uFFFD replacement"),
        QStringLiteral("Plan 2,5 with commas, 3,75"),
        QStringLiteral("<<BACKUP FILE FOR VIMO VERSION 9.99>>"),
        QStringLiteral("<<HEADER_GROUP>> inside a text"),
    };
}

namespace {

// The letter tells the kind of row: D project, G group, M model, O object, S object occurrence, C
// relationship. D serves for relationship occurrences as well.
QString guid(const char* pLetter)
{
    return QString::fromLatin1(pLetter) + kfgNewGUID();
}

}  // namespace

SampleIds makeSampleProject(FilesRepository& pRepo, const QString& pName)
{
    SampleIds ids;
    AdoQuery* query = pRepo.Query.get();
    const QString user = QStringLiteral("tester");
    const QString machine = QStringLiteral("bench");
    ids.Project = guid("D");
    EXPECT_TRUE(kfgInsertDatabase(query, ids.Project, pName, QStringLiteral("A project"), user, machine));
    // Fills ids.Repository with the id of the project's repository group, which the objects and
    // relationships below need.
    EXPECT_TRUE(kfgGetRepositoryID(query, ids.Project, ids.Repository));
    ids.Group = guid("G");
    EXPECT_TRUE(kfgInsertGroup(query, ids.Group, QStringLiteral("Sales"), ids.Project, QStringLiteral("Group"), user, machine));
    ids.Main = guid("M");
    ids.Detail = guid("M");
    ids.Alloc = guid("M");
    // The child model is created before its parent's row order would suggest.
    EXPECT_TRUE(kfgInsertModel(query, ids.Main, ids.Group, QString(), QStringLiteral("Main"), 1, 1, QStringLiteral("d"), user, machine));
    EXPECT_TRUE(kfgInsertModel(query, ids.Detail, ids.Group, ids.Main, QStringLiteral("Task"), 1, 2, QStringLiteral("d"), user, machine));
    EXPECT_TRUE(kfgInsertModel(query, ids.Alloc, ids.Group, ids.Main, QStringLiteral("Clerk"), 1, 2, QStringLiteral("d"), user, machine));
    ids.Task = guid("O");
    ids.Role = guid("O");
    ids.Event = guid("O");
    // Task and Clerk go into the repository group and Start into Sales, so an export that missed
    // either group would lose objects.
    EXPECT_TRUE(kfgInsertObject(query, ids.Task, ids.Repository, QStringLiteral("Task"), 1, QStringLiteral("T1"), QStringLiteral("x"), user, machine, 0));
    EXPECT_TRUE(kfgInsertObject(query, ids.Role, ids.Repository, QStringLiteral("Clerk"), 2, QStringLiteral("R1"), QStringLiteral("x"), user, machine, 0));
    EXPECT_TRUE(kfgInsertObject(query, ids.Event, ids.Group, QStringLiteral("Start"), 1, QStringLiteral("E1"), QStringLiteral("x"), user, machine, 0));
    // These two references run from objects to models, while occurrences run from models to
    // objects; a restore with new ids has to translate both directions.
    pRepo.exec(QStringLiteral("UPDATE dbObject SET ModelIDChild = ? WHERE ObjectID = ?"), {ids.Detail, ids.Task});
    pRepo.exec(QStringLiteral("UPDATE dbObject SET ModelIDAlloc = ? WHERE ObjectID = ?"), {ids.Alloc, ids.Role});
    ids.TaskOcc = guid("S");
    ids.RoleOcc = guid("S");
    ids.EventOcc = guid("S");
    EXPECT_TRUE(kfgInsertObjOcc(query, ids.TaskOcc, 1, ids.Task, ids.Main, 10, 20, 100, 60, 0, 255, 0, 0, user, machine, 0, 0));
    EXPECT_TRUE(kfgInsertObjOcc(query, ids.RoleOcc, 2, ids.Role, ids.Main, 210, 20, 100, 60, 0, 65280, 0, 0, user, machine, 1, 0));
    EXPECT_TRUE(kfgInsertObjOcc(query, ids.EventOcc, 1, ids.Event, ids.Detail, 10, 120, 100, 60, 0, 0, 0, 0, user, machine, 2, 0));
    ids.Flow = guid("C");
    ids.Link = guid("C");
    EXPECT_TRUE(kfgInsertConnector(query, ids.Flow, ids.Repository, QStringLiteral("carries out"), 1, ids.Role, ids.Task, user, machine));
    // Ties objects of two groups together: Task is in the repository group, Start in Sales. Its
    // name is an empty text, not a null one.
    EXPECT_TRUE(kfgInsertConnector(query, ids.Link, ids.Group, QStringLiteral(""), 2, ids.Task, ids.Event, user, machine));
    ids.FlowOcc = guid("D");
    ids.LinkOcc = guid("D");
    EXPECT_TRUE(kfgInsertCxnOcc(query, ids.FlowOcc, ids.Flow, ids.Main, ids.RoleOcc, ids.TaskOcc, 1, 2, 3));
    // The occurrence is on the detail model, but its origin, the Task's occurrence, stands on
    // Main. Its two ends are thus on different models.
    EXPECT_TRUE(kfgInsertCxnOcc(query, ids.LinkOcc, ids.Link, ids.Detail, ids.TaskOcc, ids.EventOcc, 0, 0, 0));
    // The project row takes the id of the relationship Flow as its own, so the two must stay equal
    // when ids are replaced.
    EXPECT_TRUE(kfgInsertProject(query, ids.Flow, ids.Project));

    // Hard values: texts of every kind, decimals, dates (one before 2001), an empty text and a picture.
    const QStringList texts = hardTexts();
    // The decimals and the date are bound as text, so no binary fraction rounds them on the way
    // in. The description joins two texts to have quotes and several kinds of line break in one
    // field.
    pRepo.exec(QStringLiteral("UPDATE dbObject SET Description = ?, FreeText01 = ?, FreeText02 = ?, FreeText03 = ?, "
                              "FreeValue01 = ?, FreeValue02 = ?, CreationDate = ?, Identifier = ? WHERE ObjectID = ?"),
               {texts[0] + texts[2], texts[1], texts[3], texts[4], QStringLiteral("12.3456"), QStringLiteral("-0.5"),
                QStringLiteral("1999-12-31 23:59:58"), QString(""), ids.Task});
    pRepo.exec(QStringLiteral("UPDATE dbObject SET Description = ?, FreeText01 = ?, FreeText02 = ?, FreeText03 = ?, BlobImage = ? WHERE ObjectID = ?"),
               {texts[5], texts[6], texts[7], texts[8], QByteArray("\x00\x1F\xFF\x89PNG", 7), ids.Role});
    // The same field has a different column name on each backend, so the statement is put together
    // by driver.
    const bool mariaDb = pRepo.connection().Driver() == AdoDriver::MariaDB;
    pRepo.exec(QStringLiteral("UPDATE dbModel SET Description = ?, %1 = ?, Bench1Value = ? WHERE ModelID = ?")
                   .arg(mariaDb ? QStringLiteral("ReleaseData") : QStringLiteral("Release")),
               {texts[9], QStringLiteral("R 1.0"), QStringLiteral("1234567.8901"), ids.Main});
    // Bound as doubles: 0.1 has no exact binary form and 3.0e-7 is commonly printed with an
    // exponent, so both test how the file writes numbers.
    pRepo.exec(QStringLiteral("UPDATE dbProject SET Duration = ?, FteEmployees = ? WHERE ProjectID = ?"),
               {0.1, 3.0e-7, ids.Flow});
    pRepo.exec(QStringLiteral("UPDATE dbDatabase SET Description = ? WHERE DatabaseID = ?"), {texts[2], ids.Project});
    return ids;
}

PlainMessages::PlainMessages()
{
    // The handler keeps a pointer to this object, so the object must stay where it is until the
    // destructor has run.
    kfgSetPlainMessageHandler([this](const QString& pText) { Texts << pText; });
}

PlainMessages::~PlainMessages()
{
    // Takes the handler away again; a message after this point would otherwise write into a list
    // that no longer exists.
    kfgSetPlainMessageHandler({});
}

// Names the columns that differ between a project and its copy under new ids. A new id column must
// be added here, or the comparison of the two fails on it.
bool isIdColumn(const QString& pColumn)
{
    static const QStringList ids{
        QStringLiteral("DatabaseID"),     QStringLiteral("GroupID"),         QStringLiteral("ModelID"),
        QStringLiteral("ModelIDParent"),  QStringLiteral("ObjectID"),        QStringLiteral("ModelIDChild"),
        QStringLiteral("ModelIDAlloc"),   QStringLiteral("ObjectOccID"),     QStringLiteral("ConnectorID"),
        QStringLiteral("ObjectIDOrigin"), QStringLiteral("ObjectIDDestiny"), QStringLiteral("ConnectorOccID"),
        QStringLiteral("ObjectOccIDOrigin"), QStringLiteral("ObjectOccIDDestiny"), QStringLiteral("ProjectID"),
        QStringLiteral("CreationGUID")};
    // Case is ignored, so the match does not depend on how a driver spells the column names.
    return ids.contains(pColumn, Qt::CaseInsensitive);
}

QByteArray readBytes(const QString& pFileName)
{
    QFile file(pFileName);
    // Gives an empty array when the file cannot be opened, the same as for an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
