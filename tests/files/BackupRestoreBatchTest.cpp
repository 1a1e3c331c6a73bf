// Restores of backups whose blocks hold more rows than one statement of the restore writes.
#include "FilesFixture.h"

#include "files/kClassFile.h"
#include "files/kClassFileImport.h"
#include "platform/AdoTransaction.h"
#include "repository/kfgBatch.h"
#include "repository/kfgRecords.h"
#include "support/MariaDbSessions.h"
#include "support/TestEnv.h"
#include "util/kfgConvert.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTimer>

namespace {

constexpr int kMany = 620;  // more than one batch of rows
const QString kHardName = QStringLiteral("O'Brien \\ x");
const QString kHardText = QStringLiteral("It's \\\\ a 'quoted' \\n back\\slash");

QString freshId(const char* pLetter)
{
    return QString::fromLatin1(pLetter) + kfgNewGUID();
}

class BackupRestoreBatch : public ::testing::TestWithParam<DbBackend>
{
protected:
    void SetUp() override
    {
        Source = std::make_unique<FilesRepository>(GetParam());
        ASSERT_TRUE(Source->problem().isEmpty()) << Source->problem().toStdString();
        Ids = makeSampleProject(*Source, QStringLiteral("Alpha"));
        AdoQuery* query = Source->Query.get();
        QString previous, previousOcc;
        // One transaction for the fixture's rows: a commit for each would cost seconds.
        AdoTransaction fill(Source->connection());
        for (int i = 0; i < kMany; ++i) {
            const QString object = freshId("O");
            const QString occurrence = freshId("S");
            const QString name = i % 97 == 5 ? kHardName : QStringLiteral("Object %1").arg(i);
            if (name != kHardName)
                PlainObjects.insert(object, name);
            ASSERT_TRUE(kfgInsertObject(query, object, Ids.Group, name, 1, QString::number(i), kHardText, QStringLiteral("u"),
                                        QStringLiteral("m"), 0));
            ASSERT_TRUE(kfgInsertObjOcc(query, occurrence, 1, object, Ids.Main, i, 2 * i, 100, 60, 0, 255, 0, 0,
                                        QStringLiteral("u"), QStringLiteral("m"), 0, 0));
            if (!previous.isEmpty()) {
                const QString connector = freshId("C");
                ASSERT_TRUE(kfgInsertConnector(query, connector, Ids.Group, i % 50 == 0 ? kHardName : QString(), 1, previous,
                                               object, QStringLiteral("u"), QStringLiteral("m")));
                ASSERT_TRUE(kfgInsertCxnOcc(query, freshId("D"), connector, Ids.Main, previousOcc, occurrence, 0, 0, 0));
                ASSERT_TRUE(kfgInsertProject(query, connector, Ids.Project));
                Connectors << connector;
            }
            previous = object;
            previousOcc = occurrence;
        }
        fill.cCommit();
        FileName = QDir(vimotest::newTempDir()).filePath(QStringLiteral("many.vbk"));
        kClassFile file;
        ASSERT_TRUE(file.cExport_ProjectData(query, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                             Ids.Project, FileName));
    }

    // The names (or another column) of a table's rows in a project, sorted.
    QStringList values(const QString& pSql, const QString& pProject)
    {
        QStringList result;
        const int count = Source->value(QStringLiteral("SELECT COUNT(*) FROM (%1) AS t").arg(pSql), {pProject}).toInt();
        result.reserve(count);
        for (const auto& row : Source->rows(QStringLiteral("(%1) AS t").arg(pSql), QStringLiteral("1=1"), QStringLiteral("v"), {pProject}))
            result << (row.at(QStringLiteral("v")).isNull() ? QStringLiteral("<null>") : row.at(QStringLiteral("v")).toString());
        result.sort();
        return result;
    }

    std::unique_ptr<FilesRepository> Source;
    SampleIds Ids;
    // The names of the fixture's own objects whose names hold no quote, by id; each has kHardText
    // for its description.
    QHash<QString, QString> PlainObjects;
    QStringList Connectors;
    QString FileName;
    PlainMessages Messages;
};

const char* const kObjectsOf =
    "SELECT dbObject.Name || '|' || dbObject.Description || '|' || dbObject.Identifier AS v FROM dbObject "
    "WHERE GroupID IN (SELECT GroupID FROM dbGroup WHERE DatabaseID = ?)";

QString objectsOf(DbBackend pBackend)
{
    QString sql = QString::fromLatin1(kObjectsOf);
    if (pBackend == DbBackend::MariaDB)
        sql = QStringLiteral("SELECT CONCAT(Name, '|', Description, '|', Identifier) AS v FROM dbObject "
                             "WHERE GroupID IN (SELECT GroupID FROM dbGroup WHERE DatabaseID = ?)");
    return sql;
}

TEST_P(BackupRestoreBatch, NewIdsWriteEveryRowOfEveryBatch)
{
    kClassFileImport import;
    import.cSetQueries(Source->Query.get(), Source->QueryAux.get(), &Source->Methodology);
    ASSERT_TRUE(import.cFile_Open(FileName)) << import.LastErrorText.toStdString();
    ASSERT_TRUE(import.cImport_ProjectData(1, QStringLiteral("0"))) << import.LastErrorText.toStdString();
    const QString copy = import.TargetDatabaseID;
    ASSERT_NE(copy, Ids.Project);
    // The counts the restore shows.
    EXPECT_EQ(import.RestoredRows[3], 3 + kMany);
    EXPECT_EQ(import.RestoredRows[4], 3 + kMany);
    EXPECT_EQ(import.RestoredRows[5], 2 + kMany - 1);
    EXPECT_EQ(import.RestoredRows[6], 2 + kMany - 1);
    EXPECT_EQ(import.RestoredRows[7], 1 + kMany - 1);

    const QStringList before = values(objectsOf(GetParam()), Ids.Project);
    const QStringList after = values(objectsOf(GetParam()), copy);
    ASSERT_EQ(after.size(), 3 + kMany);
    EXPECT_EQ(after, before);
    EXPECT_EQ(Source->count(QStringLiteral("dbObject"), QStringLiteral("Name = ? AND Description = ?"), {kHardName, kHardText}),
              2 * ((kMany - 6) / 97 + 1));
    EXPECT_EQ(Source->count(QStringLiteral("dbConnector"), QStringLiteral("Name = ?"), {kHardName}), 2 * ((kMany - 1) / 50));
    // Every relationship occurrence joins the copies of its ends, and every IT project row its copied relationship.
    const QString groups = QStringLiteral("(SELECT GroupID FROM dbGroup WHERE DatabaseID = ?)");
    EXPECT_EQ(Source->count(QStringLiteral("dbConnectorOcc"),
                            QStringLiteral("ObjectOccIDOrigin IN (SELECT ObjectOccID FROM dbObjectOcc WHERE ObjectID IN "
                                           "(SELECT ObjectID FROM dbObject WHERE GroupID IN %1)) AND ConnectorID IN "
                                           "(SELECT ConnectorID FROM dbConnector WHERE GroupID IN %1)").arg(groups),
                            {copy, copy}),
              2 + kMany - 1);
    EXPECT_EQ(Source->count(QStringLiteral("dbProject"),
                            QStringLiteral("DatabaseID = ? AND ProjectID IN (SELECT ConnectorID FROM dbConnector WHERE GroupID IN %1)").arg(groups),
                            {copy, copy}),
              1 + kMany - 1);
    if (GetParam() == DbBackend::SQLite) {
        // Rows go in as the file lists them (by id), across the batches.
        const auto inOrder = Source->rows(QStringLiteral("dbObject"), QStringLiteral("GroupID IN ") + groups, QStringLiteral("rowid"), {copy});
        const auto original = Source->rows(QStringLiteral("dbObject"), QStringLiteral("GroupID IN ") + groups, QStringLiteral("ObjectID"), {Ids.Project});
        ASSERT_EQ(inOrder.size(), original.size());
        for (std::size_t i = 0; i < inOrder.size(); ++i)
            EXPECT_EQ(inOrder[i].at(QStringLiteral("Identifier")), original[i].at(QStringLiteral("Identifier"))) << i;
    }
    EXPECT_TRUE(Messages.Texts.isEmpty()) << Messages.Texts.join(u'\n').toStdString();
}

// Rewrites the first line of the IT project block that starts with the text, with the
// replacement; the line's number (from 1).
int rewriteLine(const QString& pFileName, const QString& pHolding, const QString& pFrom, const QString& pTo)
{
    QFile file(pFileName);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    QList<QByteArray> lines = file.readAll().split('\n');
    file.close();
    int number = -1;
    bool inBlock = false;
    for (int i = 0; i < lines.size() && number < 0; ++i) {
        if (lines[i].startsWith("<<HEADER_PROJECT>>")) {
            inBlock = true;
        } else if (inBlock && lines[i].startsWith(pHolding.toUtf8())) {
            lines[i].replace(pFrom.toUtf8(), pTo.toUtf8());
            number = i + 1;
        }
    }
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return -1;
    file.write(lines.join('\n'));
    return number;
}

TEST_P(BackupRestoreBatch, MalformedRowBeyondTheFirstBatchIsNamedAndNothingStays)
{
    // Row 540 of the IT project rows holds a malformed number while the rows before it wait to
    // be written: the row is named by its own place, and nothing of the restore stays.
    std::vector<QString> all(Connectors.cbegin(), Connectors.cend());
    all.push_back(Ids.Flow);
    std::sort(all.begin(), all.end());
    const int row = 540;
    const int line = rewriteLine(FileName, u'\'' + all[size_t(row - 1)] + u'\'', QStringLiteral("\u00A40\u00A4"),
                                 QStringLiteral("\u00A4x1\u00A4"));
    ASSERT_GT(line, 0);

    const QString before = Source->snapshot();
    kClassFileImport import;
    import.cSetQueries(Source->Query.get(), Source->QueryAux.get(), &Source->Methodology);
    import.HoldMessages = true;
    ASSERT_TRUE(import.cFile_Open(FileName)) << import.LastErrorText.toStdString();
    EXPECT_FALSE(import.cImport_ProjectData(1, QStringLiteral("0")));
    EXPECT_EQ(import.LastErrorText, QStringLiteral("El backup del proyecto no fue restaurado; nada fue modificado en el "
                                                   "repositorio.\r\n\r\nBloque <<HEADER_PROJECT>>, fila %1 (línea %2 del "
                                                   "archivo):\r\nEl valor x1 del campo KPIAlignment no es un número entero")
                                        .arg(row)
                                        .arg(line));
    EXPECT_EQ(Source->snapshot(), before);
}

TEST_P(BackupRestoreBatch, RowTheDatabaseRefusesIsReportedBeforeALaterMalformedRow)
{
    // Row 537 of the object occurrences holds NULL where the column refuses it; row 540 a
    // malformed number. The first is the one reported, as when every row went alone.
    QFile file(FileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    file.close();
    const int header = int(lines.indexOf(QRegularExpression(QStringLiteral("^<<HEADER_OBJECTOCC>>.*"))));
    ASSERT_GT(header, 0);
    // The field names on the next line, then the rows.
    const QChar separator(0x00A4);
    const int positionX = int(lines[header + 1].split(separator).indexOf(QStringLiteral("PositionX")));
    ASSERT_GT(positionX, 0);
    const auto withValue = [&](const QString& pLine, const QString& pValue) {
        QStringList cells = pLine.split(separator);
        cells[positionX] = pValue;
        return cells.join(separator);
    };
    const int refused = 537;
    const int malformed = 540;
    lines[header + 1 + refused] = withValue(lines[header + 1 + refused], QStringLiteral("''"));
    lines[header + 1 + malformed] = withValue(lines[header + 1 + malformed], QStringLiteral("x1"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(lines.join(u'\n').toUtf8());
    file.close();

    const QString before = Source->snapshot();
    kClassFileImport import;
    import.cSetQueries(Source->Query.get(), Source->QueryAux.get(), &Source->Methodology);
    import.HoldMessages = true;
    ASSERT_TRUE(import.cFile_Open(FileName)) << import.LastErrorText.toStdString();
    EXPECT_FALSE(import.cImport_ProjectData(1, QStringLiteral("0")));
    const QString expected = QStringLiteral("Bloque <<HEADER_OBJECTOCC>>, fila %1 (línea %2 del archivo):\r\n"
                                            "La base de datos rechazó la operación: ")
                                 .arg(refused)
                                 .arg(header + 2 + refused);
    EXPECT_TRUE(import.LastErrorText.contains(expected)) << import.LastErrorText.toStdString() << "\nexpected " << expected.toStdString();
    EXPECT_TRUE(import.LastErrorText.contains(QStringLiteral("PositionX"))) << import.LastErrorText.toStdString();
    EXPECT_EQ(Source->snapshot(), before);
}

// A description the repository's memo column cannot hold whole on a server (65,536 bytes, the
// last a blank, which MariaDB would cut with a note only): the restore fails naming its row, with
// the server's reason, and nothing stays; SQLite restores it whole.
TEST_P(BackupRestoreBatch, ADescriptionTheColumnCannotHoldWholeIsRefusedWithItsRow)
{
    const bool server = GetParam() == DbBackend::MariaDB;
    ASSERT_TRUE(Source->exec(QStringLiteral("UPDATE dbObject SET Description = 'LONGMARK' WHERE Identifier = '530'")));
    kClassFile file;
    ASSERT_TRUE(file.cExport_ProjectData(Source->Query.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                         nullptr, Ids.Project, FileName));
    QFile backup(FileName);
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
    QByteArray bytes = backup.readAll();
    backup.close();
    const QByteArray longText = QByteArray(65535, 'a') + ' ';
    ASSERT_EQ(bytes.count("LONGMARK"), 1);
    bytes.replace("LONGMARK", longText);
    ASSERT_TRUE(backup.open(QIODevice::WriteOnly | QIODevice::Truncate));
    backup.write(bytes);
    backup.close();

    const QString before = Source->snapshot();
    kClassFileImport import;
    import.cSetQueries(Source->Query.get(), Source->QueryAux.get(), &Source->Methodology);
    import.HoldMessages = true;
    ASSERT_TRUE(import.cFile_Open(FileName)) << import.LastErrorText.toStdString();
    const bool restored = import.cImport_ProjectData(1, QStringLiteral("0"));
    if (server) {
        EXPECT_FALSE(restored);
        EXPECT_TRUE(import.LastErrorText.contains(QStringLiteral("Bloque <<HEADER_OBJECT>>, fila ")))
            << import.LastErrorText.toStdString();
        // In the user's words; the server's own go to the log.
        EXPECT_TRUE(import.LastErrorText.contains(
            QStringLiteral("La base de datos rechazó la operación: un texto es más largo de lo que admite el campo Description")))
            << import.LastErrorText.toStdString();
        EXPECT_EQ(Source->snapshot(), before);
    } else {
        ASSERT_TRUE(restored) << import.LastErrorText.toStdString();
        EXPECT_EQ(Source->count(QStringLiteral("dbObject"), QStringLiteral("Description = ?"), {QString::fromLatin1(longText)}), 1);
    }
}

FILES_INSTANTIATE(BackupRestoreBatch);

// What only a server does to a restore: it drops the session half-way through.
class BackupRestoreOnServer : public BackupRestoreBatch
{
};

// Nothing of the restore stays, and the user reads in Spanish where it stopped and that the
// connection to the repository was lost.
TEST_P(BackupRestoreOnServer, ADroppedSessionHalfWayLeavesNothingAndSaysWhereAndWhy)
{
    const QString before = Source->snapshot();
    kClassFileImport import;
    import.cSetQueries(Source->Query.get(), Source->QueryAux.get(), &Source->Methodology);
    import.HoldMessages = true;
    ASSERT_TRUE(import.cFile_Open(FileName)) << import.LastErrorText.toStdString();
    const QString session = vimotest::mariaDbSessionOf(Source->connection());
    // The server ends the session the first time the restore lets the interface breathe, some
    // rows into a block.
    QTimer::singleShot(0, [&] { vimotest::killMariaDbSession(session); });
    EXPECT_FALSE(import.cImport_ProjectData(1, QStringLiteral("0")));
    static const QRegularExpression said(
        QStringLiteral("^El backup del proyecto no fue restaurado; nada fue modificado en el repositorio\\.\r\n\r\n"
                       "Bloque <<HEADER_[A-Z]+>>, fila [1-9][0-9]* \\(línea [1-9][0-9]* del archivo\\):\r\n"
                       "Se perdió la conexión con la base de datos VIMO: \\S"));
    EXPECT_TRUE(said.match(import.LastErrorText).hasMatch()) << import.LastErrorText.toStdString();
    EXPECT_EQ(import.HeldMessages, QStringList{import.LastErrorText}) << "the user is shown the same";
    QString error;
    ASSERT_TRUE(Source->connection().cOpen(&error)) << error.toStdString();
    EXPECT_EQ(Source->snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(Databases, BackupRestoreOnServer, ::testing::Values(DbBackend::MariaDB),
                         [](const auto& info) { return std::string(vimotest::dbBackendName(info.param)); });

// The indexes of the lines of the block's rows, in the order the file lists them.
QList<int> rowLines(const QStringList& pLines, const char* pMarker)
{
    QList<int> rows;
    const int header = int(pLines.indexOf(QRegularExpression(QStringLiteral("^") + QLatin1String(pMarker) + QStringLiteral(".*"))));
    for (int i = header + 2; header >= 0 && i < pLines.size() && !pLines[i].startsWith(u'<'); ++i)
        if (!pLines[i].trimmed().isEmpty())
            rows << i;
    return rows;
}

QString idOfLine(const QString& pLine)
{
    return pLine.section(QChar(0x00A4), 0, 0).remove(u'\'');
}

QStringList fileLines(const QString& pFileName)
{
    QFile file(pFileName);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split(u'\n') : QStringList();
}

// The ids of the block's rows in the order the file lists them.
QStringList idsInFile(const QString& pFileName, const char* pMarker)
{
    QStringList ids;
    const QStringList lines = fileLines(pFileName);
    for (const int line : rowLines(lines, pMarker))
        ids << idOfLine(lines[line]);
    return ids;
}

// A restore with the file's ids into the project as the backup left it but for damage: every
// second relationship occurrence and IT project row gone (more than a batch of each), every
// object renamed. pUpdate restores over the rows that are there too.
class KeepIdsRestore : public BackupRestoreBatch
{
protected:
    void damage()
    {
        Original = Source->snapshot();
        Occurrences = idsInFile(FileName, "<<HEADER_CONNECTOROCC>>");
        ASSERT_EQ(Occurrences.size(), 2 + kMany - 1);
        // Each table's rows in one statement: one each would cost the test seconds on the server.
        const auto deleteEverySecond = [&](const QString& pTable, const QString& pColumn, const QStringList& pIds, int pFirst) {
            QVariantList ids;
            QStringList markers;
            for (qsizetype i = pFirst; i < pIds.size(); i += 2) {
                ids << pIds[i];
                markers << QStringLiteral("?");
            }
            return Source->exec(QStringLiteral("DELETE FROM %1 WHERE %2 IN (%3)").arg(pTable, pColumn, markers.join(u',')), ids);
        };
        ASSERT_TRUE(deleteEverySecond(QStringLiteral("dbConnectorOcc"), QStringLiteral("ConnectorOccID"), Occurrences, 0));
        ASSERT_TRUE(deleteEverySecond(QStringLiteral("dbProject"), QStringLiteral("ProjectID"), Connectors, 1));
        ASSERT_TRUE(Source->exec(QStringLiteral("UPDATE dbObject SET Name = 'changed', Description = NULL WHERE GroupID IN "
                                                "(SELECT GroupID FROM dbGroup WHERE DatabaseID = ?)"),
                                 {Ids.Project}));
    }

    bool restore(bool pUpdate, kClassFileImport& pImport)
    {
        pImport.cSetQueries(Source->Query.get(), Source->QueryAux.get(), &Source->Methodology);
        pImport.HoldMessages = true;
        pImport.InsertMissing = true;
        pImport.UpdateExisting = pUpdate;
        pImport.RestoreRight = true;
        return pImport.cFile_Open(FileName) && pImport.cImport_ProjectData(0, QStringLiteral("0"));
    }

    // The first of the objects from pObjects[pFrom] on that is one of PlainObjects and none of
    // pBut. The ids are random, so the sample project's objects, the hard names and another
    // pick's row may stand anywhere in the block, also where a test looks.
    QString plainObject(const QStringList& pObjects, int pFrom, const QStringList& pBut = {}) const
    {
        for (qsizetype i = pFrom; i < pObjects.size(); ++i)
            if (PlainObjects.contains(pObjects[i]) && !pBut.contains(pObjects[i]))
                return pObjects[i];
        return QString();
    }

    // Writes the object's row once more, under its name and " again", before the object block's
    // row pBefore (from 1) of the lines; the later row is the one that stays. The name it takes.
    QString repeatRow(QStringList& pLines, const QString& pId, int pBefore) const
    {
        const QList<int> rows = rowLines(pLines, "<<HEADER_OBJECT>>");
        const auto at = std::find_if(rows.cbegin(), rows.cend(), [&](int pLine) { return idOfLine(pLines[pLine]) == pId; });
        if (at == rows.cend() || pBefore < 1 || pBefore > rows.size() || PlainObjects.value(pId).isEmpty())
            return QString();
        const QString name = PlainObjects.value(pId);
        QString again = pLines[*at];
        again.replace(u'\'' + name + u'\'', u'\'' + name + QStringLiteral(" again'"));
        pLines.insert(rows[pBefore - 1], again);
        return name + QStringLiteral(" again");
    }

    // The block's row (from 1) of each of the object's rows in the lines.
    static QList<int> rowsOf(const QStringList& pLines, const QString& pId)
    {
        QList<int> places;
        const QList<int> rows = rowLines(pLines, "<<HEADER_OBJECT>>");
        for (qsizetype r = 0; r < rows.size(); ++r)
            if (idOfLine(pLines[rows[r]]) == pId)
                places << int(r + 1);
        return places;
    }

    bool writeFile(const QStringList& pLines) const
    {
        QFile file(FileName);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(pLines.join(u'\n').toUtf8()) >= 0;
    }

    // A second row of the object in the table, as a copy the user made by hand would be.
    bool doubleInTable(const QString& pId)
    {
        return Source->exec(QStringLiteral("INSERT INTO dbObject (ObjectID, GroupID, Name, ObjectType, FlagOpen) VALUES (?, ?, 'copy', 1, 0)"),
                            {pId, Ids.Group});
    }

    QString Original;
    QStringList Occurrences;
};

TEST_P(KeepIdsRestore, OverTheProjectPutsBackEveryRowAsTheFileHasIt)
{
    damage();
    kClassFileImport import;
    ASSERT_TRUE(restore(true, import)) << import.LastErrorText.toStdString();
    // Every row is the file's again, the hard names and texts byte for byte.
    EXPECT_EQ(Source->snapshot(), Original);
    EXPECT_EQ(Source->count(QStringLiteral("dbObject"), QStringLiteral("Name = ? AND Description = ?"), {kHardName, kHardText}),
              (kMany - 6) / 97 + 1);
    // Each object was updated, each occurrence and IT project row written (anew or over itself:
    // an update that leaves a row as it was counts too, on the server as well).
    EXPECT_EQ(import.RestoredRows[3], 3 + kMany);
    EXPECT_EQ(import.RestoredRows[7], 1 + kMany - 1);
    EXPECT_EQ(import.RestoredRows[6], 2 + kMany - 1);
    EXPECT_TRUE(import.HeldMessages.isEmpty()) << import.HeldMessages.join(u'\n').toStdString();
}

TEST_P(KeepIdsRestore, MissingRowsOnlyLeavesTheRowsThatAreThere)
{
    damage();
    const QString names = QStringLiteral("SELECT Name AS v FROM dbObject WHERE GroupID IN (SELECT GroupID FROM dbGroup WHERE DatabaseID = ?)");
    const QStringList renamed = values(names, Ids.Project);
    kClassFileImport import;
    ASSERT_TRUE(restore(false, import)) << import.LastErrorText.toStdString();
    // The missing half is back; the objects that were there keep what the user gave them.
    EXPECT_EQ(import.RestoredRows[3], 0);
    EXPECT_EQ(import.RestoredRows[6], int((Occurrences.size() + 1) / 2));
    EXPECT_EQ(import.RestoredRows[7], int(Connectors.size() / 2));
    for (const QString& id : std::as_const(Occurrences))
        EXPECT_EQ(Source->count(QStringLiteral("dbConnectorOcc"), QStringLiteral("ConnectorOccID = ?"), {id}), 1) << id.toStdString();
    for (const QString& id : std::as_const(Connectors))
        EXPECT_EQ(Source->count(QStringLiteral("dbProject"), QStringLiteral("ProjectID = ?"), {id}), 1) << id.toStdString();
    EXPECT_EQ(values(names, Ids.Project), renamed);
    EXPECT_EQ(Source->count(QStringLiteral("dbObject"), QStringLiteral("Name = ?"), {kHardName}), 0);
}

TEST_P(KeepIdsRestore, RowOfAnotherProjectBeyondTheFirstBatchIsNamedAndNothingStays)
{
    damage();
    // Row 542 of the relationship occurrences (one that is there) now belongs to another
    // project's relationship.
    const SampleIds other = makeSampleProject(*Source, QStringLiteral("Beta"));
    const int row = 542;
    const QString moved = Occurrences[row - 1];
    ASSERT_TRUE(Source->exec(QStringLiteral("UPDATE dbConnectorOcc SET ConnectorID = ? WHERE ConnectorOccID = ?"), {other.Flow, moved}));
    ASSERT_EQ(Source->count(QStringLiteral("dbConnectorOcc"), QStringLiteral("ConnectorID = ?"), {other.Flow}), 2);
    QFile file(FileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    const int line = int(lines.indexOf(QRegularExpression(QStringLiteral("^'") + QRegularExpression::escape(moved) + QStringLiteral("'.*")))) + 1;
    ASSERT_GT(line, 0);

    const QString before = Source->snapshot();
    kClassFileImport import;
    EXPECT_FALSE(restore(true, import));
    EXPECT_EQ(import.LastErrorText,
              QStringLiteral("El backup del proyecto no fue restaurado; nada fue modificado en el repositorio.\r\n\r\n"
                             "Bloque <<HEADER_CONNECTOROCC>>, fila %1 (línea %2 del archivo):\r\nLa fila %3 de dbConnectorOcc "
                             "pertenece a otro proyecto; una restauración con los identificadores del archivo sólo escribe "
                             "las filas de su propio proyecto")
                  .arg(row)
                  .arg(line)
                  .arg(moved));
    EXPECT_EQ(Source->snapshot(), before);
}

// Over the project, the updates of a block go a batch at a time on a server: what each row of
// the file does must still be what it did alone.
TEST_P(KeepIdsRestore, OverTheProjectEachRowUpdatesAsItWouldAlone)
{
    damage();
    const QStringList objects = idsInFile(FileName, "<<HEADER_OBJECT>>");
    ASSERT_EQ(objects.size(), 3 + kMany);
    // An object of the 300th row or after is there twice in the table: its row updates both and
    // counts as none.
    const QString doubled = plainObject(objects, 299);
    ASSERT_FALSE(doubled.isEmpty());
    // Two objects' rows come twice, the second time with another name: the later row wins. One,
    // gone from the table, comes again three rows on, inside the rows the first look-up reads
    // (the block's first kfgBatchRows): its first row writes it, its second updates that. The
    // other ends those rows and comes again right after them, so its second row is looked up anew.
    QStringList lines = fileLines(FileName);
    const QString early = plainObject(objects, 3, {doubled});
    const QString earlyName = repeatRow(lines, early, rowsOf(lines, early).value(0) + 3);
    QString late;
    const QList<int> rows = rowLines(lines, "<<HEADER_OBJECT>>");
    for (int row = kfgBatchRows; row > 0 && late.isEmpty(); --row) {
        const QString id = idOfLine(lines[rows[row - 1]]);
        if (PlainObjects.contains(id) && id != doubled && id != early)
            late = id;
    }
    const QString lateName = repeatRow(lines, late, kfgBatchRows + 1);
    ASSERT_FALSE(earlyName.isEmpty());
    ASSERT_FALSE(lateName.isEmpty());
    ASSERT_EQ(rowsOf(lines, early).size(), 2);
    EXPECT_LE(rowsOf(lines, early).back(), kfgBatchRows);
    ASSERT_EQ(rowsOf(lines, late).size(), 2);
    EXPECT_LE(rowsOf(lines, late).front(), kfgBatchRows);
    EXPECT_EQ(rowsOf(lines, late).back(), kfgBatchRows + 1);
    ASSERT_TRUE(writeFile(lines));
    ASSERT_TRUE(doubleInTable(doubled));
    ASSERT_TRUE(Source->exec(QStringLiteral("DELETE FROM dbObject WHERE ObjectID = ?"), {early}));

    kClassFileImport import;
    ASSERT_TRUE(restore(true, import)) << import.LastErrorText.toStdString();
    for (const auto& [id, name] : {std::pair{early, earlyName}, std::pair{late, lateName}}) {
        EXPECT_EQ(Source->value(QStringLiteral("SELECT Name FROM dbObject WHERE ObjectID = ?"), {id}).toString(), name);
        EXPECT_EQ(Source->count(QStringLiteral("dbObject"), QStringLiteral("ObjectID = ?"), {id}), 1) << name.toStdString();
    }
    EXPECT_EQ(Source->count(QStringLiteral("dbObject"), QStringLiteral("ObjectID = ? AND Name = ? AND Description = ?"),
                            {doubled, PlainObjects.value(doubled), kHardText}),
              2);
    // Every row of the block counts but the doubled one; each repeated row counts twice.
    EXPECT_EQ(import.RestoredRows[3], 3 + kMany + 2 - 1);
    EXPECT_EQ(import.RestoredRows[6], 2 + kMany - 1);
}

// The object whose row the file holds twice is the one the table holds twice: each of its rows
// updates both and counts as none, and neither writes the object anew.
TEST_P(KeepIdsRestore, OverTheProjectARowTwiceInTheFileAndInTheTableUpdatesBothEachTime)
{
    damage();
    const QStringList objects = idsInFile(FileName, "<<HEADER_OBJECT>>");
    ASSERT_EQ(objects.size(), 3 + kMany);
    const QString twice = plainObject(objects, 299);
    QStringList lines = fileLines(FileName);
    const QString again = repeatRow(lines, twice, rowsOf(lines, twice).value(0) + 3);
    ASSERT_FALSE(again.isEmpty());
    ASSERT_TRUE(writeFile(lines));
    ASSERT_TRUE(doubleInTable(twice));
    const QString inProject = QStringLiteral("GroupID IN (SELECT GroupID FROM dbGroup WHERE DatabaseID = ?)");
    ASSERT_EQ(Source->count(QStringLiteral("dbObject"), inProject, {Ids.Project}), 3 + kMany + 1);

    kClassFileImport import;
    ASSERT_TRUE(restore(true, import)) << import.LastErrorText.toStdString();
    EXPECT_EQ(Source->count(QStringLiteral("dbObject"), QStringLiteral("ObjectID = ? AND Name = ? AND Description = ?"),
                            {twice, again, kHardText}),
              2);
    EXPECT_EQ(Source->count(QStringLiteral("dbObject"), inProject, {Ids.Project}), 3 + kMany + 1);
    EXPECT_EQ(import.RestoredRows[3], 3 + kMany + 1 - 2);
}

TEST_P(KeepIdsRestore, OverTheProjectAnUpdateRefusedInALaterBatchIsNamedAndNothingStays)
{
    damage();
    const QStringList objects = idsInFile(FileName, "<<HEADER_OBJECT>>");
    ASSERT_EQ(objects.size(), 3 + kMany);
    const int row = 400;
    const QString refused = objects[row - 1];
    if (GetParam() == DbBackend::SQLite) {
        ASSERT_TRUE(Source->exec(QStringLiteral("CREATE TRIGGER refuseLate BEFORE UPDATE ON dbObject WHEN OLD.ObjectID = '%1' "
                                                "BEGIN SELECT RAISE(ABORT, 'late update refused'); END").arg(refused)));
    } else {
        ASSERT_TRUE(Source->exec(QStringLiteral("CREATE TRIGGER refuseLate BEFORE UPDATE ON dbObject FOR EACH ROW BEGIN "
                                                "IF OLD.ObjectID = '%1' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = "
                                                "'late update refused'; END IF; END").arg(refused)));
    }
    QFile file(FileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    const int line = int(lines.indexOf(QRegularExpression(QStringLiteral("^'") + QRegularExpression::escape(refused) + QStringLiteral("'.*")))) + 1;
    ASSERT_GT(line, 0);

    const QString before = Source->snapshot();
    kClassFileImport import;
    EXPECT_FALSE(restore(true, import));
    EXPECT_EQ(import.LastErrorText,
              QStringLiteral("El backup del proyecto no fue restaurado; nada fue modificado en el repositorio.\r\n\r\n"
                             "Bloque <<HEADER_OBJECT>>, fila %1 (línea %2 del archivo):\r\nLa base de datos rechazó la "
                             "operación: un registro no cumple una regla de la base de datos")
                  .arg(row)
                  .arg(line));
    EXPECT_EQ(Source->snapshot(), before);
}

// Rows of the table whose ids the file writes in another case or without their trailing blank:
// found and updated where the database finds them equal (each row's own look-up and update did),
// written anew where it does not; the plain rows as ever.
TEST_P(KeepIdsRestore, OverTheProjectRowsAreFoundAsTheDatabaseComparesIds)
{
    damage();
    const bool server = GetParam() == DbBackend::MariaDB;
    const QStringList objects = idsInFile(FileName, "<<HEADER_OBJECT>>");
    ASSERT_EQ(objects.size(), 3 + kMany);
    const QString lowered = objects[10];
    const QString padded = objects[520];
    ASSERT_TRUE(Source->exec(QStringLiteral("UPDATE dbObject SET ObjectID = ? WHERE ObjectID = ?"), {lowered.toLower(), lowered}));
    ASSERT_TRUE(Source->exec(QStringLiteral("UPDATE dbObject SET ObjectID = ? WHERE ObjectID = ?"), {padded + QLatin1Char(' '), padded}));
    const QString inProject = QStringLiteral("GroupID IN (SELECT GroupID FROM dbGroup WHERE DatabaseID = ?)");

    kClassFileImport import;
    ASSERT_TRUE(restore(true, import)) << import.LastErrorText.toStdString();
    EXPECT_EQ(import.RestoredRows[3], 3 + kMany);
    EXPECT_EQ(Source->count(QStringLiteral("dbObject"), inProject, {Ids.Project}), 3 + kMany + (server ? 0 : 2));
    for (const QString& id : {lowered, padded})
        EXPECT_EQ(Source->count(QStringLiteral("dbObject"), QStringLiteral("ObjectID = ?"), {id}), 1) << id.toStdString();
    // The renamed rows took the file's data on the server, and were left as they were on SQLite.
    EXPECT_EQ(Source->count(QStringLiteral("dbObject"), QStringLiteral("Name = 'changed'"), {}), server ? 0 : 2);
    EXPECT_EQ(Source->count(QStringLiteral("dbObject"), QStringLiteral("Name = 'changed' AND ObjectID IN (?, ?)"),
                            {lowered.toLower(), padded + QLatin1Char(' ')}),
              server ? 0 : 2);
}

FILES_INSTANTIATE(KeepIdsRestore);

}  // namespace
