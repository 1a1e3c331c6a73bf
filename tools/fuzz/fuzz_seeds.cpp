// Writes the seed corpus of fuzz_file_readers: backups of the sample project and of a project
// the target's repository lacks, under each restore mode, and the three kinds of methodology
// file. The first byte of each seed chooses the reader as the target reads it.
// Usage: fuzz_seeds FOLDER
#include "FuzzRepository.h"

#include "files/kClassFile.h"
#include "repository/kfgRecords.h"
#include "util/kfgConvert.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <vector>

namespace {

// An empty result also stands for a file that cannot be opened; writeSeed turns it into a failure.
QByteArray readAll(const QString& pFileName)
{
    QFile file(pFileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Refuses empty bytes, so a failed export never becomes a seed holding just its selector.
bool writeSeed(const QString& pFolder, const QString& pName, char pSelector, const QByteArray& pBytes)
{
    QFile file(QDir(pFolder).filePath(pName));
    // The count comes first in QByteArray(1, pSelector), which gives one byte even for the
    // selector 0.
    return !pBytes.isEmpty() && file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(QByteArray(1, pSelector) + pBytes) > 0;
}

// A methodology file of the given blocks, each with the columns given and its first rows: small
// seeds keep the inputs small, and so the target fast.
QByteArray methodologyFile(FuzzRepository& pRepo, const QString& pFileName,
                           const std::vector<std::pair<const char*, const char*>>& pBlocks, const char* pColumns)
{
    kClassFile writer;
    if (!writer.cOpenWrite(pFileName, 1))
        return {};
    // Maps each block marker to the table its rows come from; the caller supplies the key column.
    const char* const tables[][2] = {
        {"<<HEADER_TYPE_DIMENSION>>", "dbDimensionType"}, {"<<HEADER_TYPE_MODEL>>", "dbModelType"},
        {"<<HEADER_TYPE_OBJECT>>", "dbObjectType"},       {"<<HEADER_TYPE_CONNECTOR>>", "dbConnectorType"},
        {"<<HEADER_TYPE_ALTERNATIVE>>", "dbObjectTypeAlternative"}, {"<<HEADER_MODEL_OBJECT>>", "dbModelObject"},
        {"<<HEADER_MODEL_CONNECTOR>>", "dbModelConnector"},
    };
    // For the marker of the model types with key ModelType and pColumns "Description", the query
    // becomes SELECT ModelType, Description FROM dbModelType ORDER BY ModelType LIMIT 6. With null
    // pColumns it selects every column.
    for (const auto& [marker, key] : pBlocks) {
        const char* table = nullptr;
        for (const auto& row : tables)
            if (qstrcmp(row[0], marker) == 0)
                table = row[1];
        const QString columns = pColumns != nullptr ? QString::fromLatin1(key) + QStringLiteral(", ") + QString::fromLatin1(pColumns)
                                                    : QStringLiteral("*");
        // An unknown marker or a failed query gives up the whole file; the empty result makes
        // writeSeed fail.
        if (table == nullptr
            || !kfgQueryOpen(pRepo.Query.get(), QStringLiteral("SELECT %1 FROM %2 ORDER BY %3 LIMIT 6")
                                                    .arg(columns, QString::fromLatin1(table), QString::fromLatin1(key))))
            return {};
        writer.cWriteLine(QString::fromLatin1(marker));
        writer.cWrite_Query(pRepo.Query.get(), nullptr, 0, QString::fromLatin1(table));
    }
    writer.cWriteLine(QStringLiteral("<<END_OF_FILE>>"));
    // Closed before the file is read back by name.
    writer.cClose();
    return readAll(pFileName);
}

}  // namespace

// Returns 2 for wrong usage, 1 when the repository or a seed fails, and 0 on success. After the
// first failure ok stays false and the later inserts, exports and seeds are skipped.
int main(int argc, char** argv)
{
    // Must exist before the repository, since Qt's SQL drivers are plugins that need the
    // application object.
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // If the folder cannot be made, the first writeSeed fails to open its file and the run ends
    // with 1.
    QDir().mkpath(folder);
    FuzzRepository repo;
    if (!repo.problem().isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(repo.problem()));
        return 1;
    }
    // One scratch file serves every export in turn, so its bytes must be read before the next one
    // is written. It goes away with the repository's folder.
    const QString scratch = QDir(repo.Folder.path()).filePath(QStringLiteral("seed"));
    bool ok = true;

    // The sample project: over itself (modes 0 with each rule), as a new project and merged into itself.
    kClassFile backup;
    ok = ok && backup.cExport_ProjectData(repo.Query.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                          nullptr, FuzzRepository::projectId(), scratch);
    const QByteArray sample = readAll(scratch);
    // The target takes the reader from the byte modulo 6, the mode modulo 3, and the rules from
    // bits 0x10 (insert missing) and 0x20 (update existing). So 0x12 is 18, which is mode 0 with
    // inserting only, not mode 2; 0x30 is 48, mode 0 with both rules; 0x31 and 0x32 are modes 1
    // and 2 with both.
    for (const char selector : {'\x00', '\x12', '\x30', '\x31', '\x32'})
        ok = ok && writeSeed(folder, QStringLiteral("backup-sample-%1").arg(int(selector), 2, 16, QLatin1Char('0')), selector, sample);

    // A project the target's repository does not hold.
    const QString other = QStringLiteral("D") + kfgNewGUID();
    QString repository;
    const QString model = QStringLiteral("M") + kfgNewGUID();
    const QString object = QStringLiteral("O") + kfgNewGUID();
    AdoQuery* query = repo.Query.get();
    // These rows go only into this process's own repository, after the sample was exported; the
    // target builds its own without them. The object shares the name Clerk with one in the sample
    // project but has its own id.
    ok = ok && kfgInsertDatabase(query, other, QStringLiteral("Other"), QString(), QStringLiteral("u"), QStringLiteral("m"))
         && kfgGetRepositoryID(query, other, repository)
         && kfgInsertModel(query, model, repository, QString(), QStringLiteral("Only"), 1, 1, QString(), QStringLiteral("u"), QStringLiteral("m"))
         && kfgInsertObject(query, object, repository, QStringLiteral("Clerk"), 1, QString(), QString(), QStringLiteral("u"), QStringLiteral("m"), 0)
         && kfgInsertObjOcc(query, QStringLiteral("S") + kfgNewGUID(), 1, object, model, 5, 5, 100, 60, 0, 0, 0, 0,
                            QStringLiteral("u"), QStringLiteral("m"), 0, 0);
    kClassFile otherBackup;
    ok = ok && otherBackup.cExport_ProjectData(query, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                               other, scratch);
    const QByteArray otherBytes = readAll(scratch);
    // Here 0x12 restores in mode 0 with inserting only, 0x31 uses mode 1, and 0x32 merges this
    // project into the sample one.
    for (const char selector : {'\x12', '\x31', '\x32'})
        ok = ok && writeSeed(folder, QStringLiteral("backup-other-%1").arg(int(selector), 2, 16, QLatin1Char('0')), selector, otherBytes);

    // The methodology files: all seven tables, the object types alone, the type names.
    const std::vector<std::pair<const char*, const char*>> all = {
        {"<<HEADER_TYPE_DIMENSION>>", "DimensionType"}, {"<<HEADER_TYPE_MODEL>>", "ModelType"},
        {"<<HEADER_TYPE_OBJECT>>", "ObjectType"},       {"<<HEADER_TYPE_CONNECTOR>>", "ConnectorType"},
        {"<<HEADER_TYPE_ALTERNATIVE>>", "ObjectType"},  {"<<HEADER_MODEL_OBJECT>>", "ModelType"},
        {"<<HEADER_MODEL_CONNECTOR>>", "ModelType"},
    };
    // Selector 3 leads to cRestoreMethodSystem; the null column list keeps whole rows.
    ok = ok && writeSeed(folder, QStringLiteral("method-system"), '\x03', methodologyFile(repo, scratch, all, nullptr));
    // Selector 5 leads to cRestoreMethodNames. The range takes the first four pairs of all, so
    // their order there matters: dimension, model, object and connector types, each with its key
    // and Description.
    ok = ok && writeSeed(folder, QStringLiteral("method-names"), '\x05',
                         methodologyFile(repo, scratch, {all.begin(), all.begin() + 4}, "Description"));
    {
        // Unlike methodologyFile, this writes the rows with no block marker before them and no end
        // marker after them, as input for cRestoreMethodObject.
        kClassFile writer;
        ok = ok && writer.cOpenWrite(scratch, 1) && kfgQueryOpen(query, QStringLiteral("SELECT * FROM dbObjectType ORDER BY ObjectType LIMIT 6"));
        if (ok)
            writer.cWrite_Query(query, nullptr, 0, QStringLiteral("dbObjectType"));
        writer.cClose();
        // Selector 4 chooses that reader. The writer is closed by now, so the file can be read
        // back.
        ok = ok && writeSeed(folder, QStringLiteral("method-object"), '\x04', readAll(scratch));
    }
    // Seeds written before the failure stay in the folder.
    if (!ok) {
        std::fprintf(stderr, "the seeds could not be written\n");
        return 1;
    }
    std::printf("Seeds written to %s\n", qPrintable(folder));
    return 0;
}
