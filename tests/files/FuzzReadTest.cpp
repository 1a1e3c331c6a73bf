/*
 * Feeds damaged files to the import code and checks that a refused file leaves the repository as
 * it was. Each test writes one good file, damages a fresh copy of its bytes per case, and hands
 * that to a new importer. A text snapshot taken after the import is compared with the one from
 * before it whenever the importer reports failure. Accepted files may change the repository, so
 * later cases build on what earlier ones left.
 */
#include "FilesFixture.h"

#include "files/kClassFile.h"
#include "files/kClassFileImport.h"
#include "repository/kfgRecords.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>

#include <random>

namespace {

// One to four random damages of the kinds a disk, a transfer or a hand edit make.
QByteArray mutate(QByteArray pBytes, std::mt19937& pRandom)
{
    // Gives an index from 0 to pLimit - 1, and 0 for an empty range, which also avoids a modulo by
    // zero.
    auto pick = [&](qsizetype pLimit) { return pLimit <= 0 ? qsizetype(0) : qsizetype(pRandom() % pLimit); };
    const int count = 1 + int(pRandom() % 4);
    // An earlier damage can empty the bytes; stopping then keeps the position below a valid index
    // for the cases that write to it.
    for (int n = 0; n < count && !pBytes.isEmpty(); ++n) {
        const qsizetype at = pick(pBytes.size());
        switch (pRandom() % 8) {
        case 0:
            pBytes[at] = char(pRandom());
            break;
        case 1:
            pBytes.remove(at, 1 + pick(40));
            break;
        case 2:
            // Repeats a stretch of 1 to 60 bytes from elsewhere in the file; mid() copies it
            // before the insert moves anything.
            pBytes.insert(at, pBytes.mid(pick(pBytes.size()), 1 + pick(60)));
            break;
        case 3:
            pBytes.truncate(at);
            break;
        case 4: {
            static const char* const pieces[] = {"\xC2\xA4", ";", "'", "\r\n", "<<HEADER_GROUP>>\r\n", "<<END_OF_FILE>>",
                                                 "<<CL>>", "\xFF\xFE", "\xC3", "<<BACKUP FILE FOR VIMO VERSION 4.9a>>\r\n"};
            // The 10 must equal the number of pieces: a larger one reads past the array, a smaller
            // one leaves the last pieces unused.
            pBytes.insert(at, pieces[pRandom() % 10]);
            break;
        }
        case 5: {
            // Cuts the rest of the line but keeps its line break, so the number of lines stays the
            // same. Without a break after the position nothing changes.
            const qsizetype line = pBytes.indexOf("\r\n", at);
            if (line >= 0)
                pBytes.remove(at, line - at);
            break;
        }
        case 6:
            pBytes.replace(at, std::min<qsizetype>(2, pBytes.size() - at), "\xC2\xA4");
            break;
        default:
            // Flips a single bit, so the byte surely differs, while the random byte of case 0 may
            // equal the old one.
            pBytes[at] = char(pBytes[at] ^ (1 << (pRandom() % 8)));
            break;
        }
    }
    return pBytes;
}

class FuzzRead : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Repo = std::make_unique<FilesRepository>(DbBackend::SQLite);
        ASSERT_TRUE(Repo->problem().isEmpty()) << Repo->problem().toStdString();
        Ids = makeSampleProject(*Repo, QStringLiteral("Alpha"));
        Folder = vimotest::newTempDir();
    }

    std::unique_ptr<FilesRepository> Repo;
    SampleIds Ids;
    QString Folder;
    PlainMessages Messages;
};

TEST_F(FuzzRead, DamagedBackupsNeverCrashOrChangeOnFailure)
{
    const QString good = QDir(Folder).filePath(QStringLiteral("good.vbk"));
    kClassFile writer;
    ASSERT_TRUE(writer.cExport_ProjectData(Repo->Query.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                           nullptr, Ids.Project, good));
    const QByteArray bytes = readBytes(good);
    // The fixed seed repeats the same sequence on each run. The generator runs on from case to
    // case, so replaying case 57 needs the draws of cases 0 to 56 first.
    std::mt19937 random(20261217);
    const QString name = QDir(Folder).filePath(QStringLiteral("fuzz.vbk"));
    int refused = 0;
    // The repository as it stands before each input: read again after each input, which is
    // also the check of a refused one.
    QString before = Repo->snapshot();
    for (int i = 0; i < 200; ++i) {
        QFile file(name);
        // Truncating matters because the name is reused: a shorter input would otherwise keep the
        // tail of the previous one.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(mutate(bytes, random));
        file.close();
        kClassFileImport import;
        import.cSetQueries(Repo->Query.get(), Repo->QueryAux.get(), &Repo->Methodology);
        import.InsertMissing = true;
        const int mode = i % 3;
        // A file that fails to open is not imported, and counts as refused just like a failed
        // import.
        const bool ok = import.cFile_Open(name) && import.cImport_ProjectData(mode, Ids.Project);
        const QString after = Repo->snapshot();
        if (!ok) {
            ++refused;
            ASSERT_EQ(after, before) << "case " << i << ": " << import.LastErrorText.toStdString();
        }
        before = after;
    }
    // Guards the test itself: if nearly all of the 200 inputs were accepted, the comparison above
    // would hardly ever run.
    EXPECT_GT(refused, 50);
}

TEST_F(FuzzRead, DamagedMethodologyFilesNeverCrashOrChangeOnFailure)
{
    const QString good = QDir(Folder).filePath(QStringLiteral("Method_System"));
    {
        // The inner block ends the writer's life before the file is read back.
        kClassFile writer;
        ASSERT_TRUE(writer.cOpenWrite(good, 1));
        const char* const blocks[][3] = {
            {"<<HEADER_TYPE_DIMENSION>>", "dbDimensionType", "DimensionType, Description, ListPosition"},
            {"<<HEADER_TYPE_OBJECT>>", "dbObjectType", "ObjectType, Description, SizeX, SizeY, NameUniqueness, FreeText01Combo"},
            {"<<HEADER_MODEL_OBJECT>>", "dbModelObject", "ModelType, ListPosition, ObjectType, ObjOccType"},
        };
        // Gives the dimension block a row to write.
        Repo->exec(QStringLiteral("INSERT INTO dbDimensionType (DimensionType, Description, ListPosition) VALUES (10, 'Process', 1)"));
        for (const auto& block : blocks) {
            ASSERT_TRUE(kfgQueryOpen(Repo->Query.get(), QStringLiteral("SELECT %1 FROM %2").arg(QString::fromLatin1(block[2]), QString::fromLatin1(block[1]))));
            writer.cWriteLine(QString::fromLatin1(block[0]));
            writer.cWrite_Query(Repo->Query.get(), nullptr, 0, QString::fromLatin1(block[1]));
        }
        writer.cWriteLine(QStringLiteral("<<END_OF_FILE>>"));
    }
    const QByteArray bytes = readBytes(good);
    std::mt19937 random(17122026);
    const QString name = QDir(Folder).filePath(QStringLiteral("fuzz_method"));
    QString before = Repo->snapshot();
    for (int i = 0; i < 100; ++i) {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(mutate(bytes, random));
        file.close();
        kClassFileImport import;
        import.cSetQueries(Repo->Query.get(), Repo->QueryAux.get(), &Repo->Methodology);
        // Even cases take one restore path and odd cases the other, 50 each, over the same kind of
        // damaged file.
        const bool ok = i % 2 == 0 ? import.cRestoreMethodSystem(name) : import.cRestoreMethodNames(name);
        const QString after = Repo->snapshot();
        if (!ok) {
            ASSERT_EQ(after, before) << "case " << i << ": " << import.LastErrorText.toStdString();
        }
        before = after;
    }
}

}  // namespace
