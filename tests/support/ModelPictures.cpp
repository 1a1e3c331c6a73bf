/*
 * Fills a new SQLite repository with two models and has the model export draw each as an EMF and a
 * PNG file in the same temporary folder. The steps depend on one another: repository, methodology,
 * database and group records, models, exporter, files. The first step that fails puts its reason
 * in Problem and ends the work. The result is kept in a static object, so every caller gets the
 * same paths or the same reason.
 */
#include "support/ModelPictures.h"

#include "export/kClassModelExport.h"
#include "methodology/kClassMethodology.h"
#include "platform/AdoConnection.h"
#include "platform/AdoQuery.h"
#include "repository/kfgRecords.h"
#include "support/SeedRepository.h"
#include "support/TestEnv.h"

#include <QDir>

namespace officetest {

namespace {

// A model of that many tasks in a row (wide) or in a column (tall), joined in a chain.
bool FBuildModel(AdoQuery* pQuery, const QString& pModelId, int pCount, bool pWide)
{
    // Ids are built from the model id, so the two models can share group G1 without a clash: task
    // 0 of WIDE is object OWIDE-0 with occurrence SWIDE-0, and its name counts from one, "Task 1".
    const QString user = QStringLiteral("ana"), machine = QStringLiteral("pc");
    if (!kfgInsertModel(pQuery, pModelId, QStringLiteral("G1"), QString(), QStringLiteral("Model ") + pModelId, 150, 1,
                        QString(), user, machine))
        return false;
    for (int i = 0; i < pCount; ++i) {
        const QString id = QStringLiteral("%1-%2").arg(pModelId).arg(i);
        if (!kfgInsertObject(pQuery, QStringLiteral("O") + id, QStringLiteral("G1"), QStringLiteral("Task %1").arg(i + 1), 190,
                             QString(), QString(), user, machine, 0))
            return false;
        // A step of 224 leaves a gap of 64 between boxes 160 wide, and a step of 144 the same gap
        // between boxes 80 high. Ten wide tasks end at x = 32 + 9 * 224 + 160 = 2208; twelve tall
        // ones end at y = 32 + 11 * 144 + 80 = 1696.
        const int x = pWide ? 32 + i * 224 : 32;
        const int y = pWide ? 32 : 32 + i * 144;
        if (!kfgInsertObjOcc(pQuery, QStringLiteral("S") + id, 0, QStringLiteral("O") + id, pModelId, x, y, 160, 80, 0, -1,
                             -1, -1, user, machine, 0, 0))
            return false;
    }
    return true;
}

// The paths are filled in before the exports run, so a caller must look at Problem first: after a
// failed export the paths are set although files may be missing.
ModelPictures FMake()
{
    ModelPictures pictures;
    const QString folder = vimotest::newTempDir();
    AdoConnection connection;
    connection.cSetDriver(AdoDriver::SQLite);
    connection.cSetServer(QDir(folder).filePath(QStringLiteral("repository.mdb")));
    QString error;
    // A copy of the process's seeded repository: these pictures are no test of the seeding.
    if (!vimotest::createRepository(connection, &error, QStringLiteral("test-admin"))) {
        pictures.Problem = QStringLiteral("new repository: ") + error;
        return pictures;
    }
    connection.cClose();
    if (!connection.cOpen()) {
        pictures.Problem = QStringLiteral("cannot open the repository");
        return pictures;
    }
    AdoQuery query(&connection);
    kClassMethodology methodology;
    // The order of this chain counts, as it stops at the first failure: the group names database
    // D1, and the models and their objects name group G1, so each record is inserted after the one
    // it refers to.
    if (!(methodology.cLoadDimensionTypes(&query) && methodology.cLoadModelTypes(&query)
          && methodology.cLoadObjectTypes(&query) && methodology.cLoadConnectorTypes(&query)
          && methodology.cLoadModelConnectorRules(&query))
        || !kfgInsertDatabase(&query, QStringLiteral("D1"), QStringLiteral("Project"), QString(), QStringLiteral("ana"),
                              QStringLiteral("pc"))
        || !kfgInsertGroup(&query, QStringLiteral("G1"), QStringLiteral("Group"), QStringLiteral("D1"), QString(),
                           QStringLiteral("ana"), QStringLiteral("pc"))
        || !FBuildModel(&query, QStringLiteral("WIDE"), 10, true) || !FBuildModel(&query, QStringLiteral("TALL"), 12, false)) {
        pictures.Problem = QStringLiteral("cannot fill the repository");
        return pictures;
    }
    kClassModelExport exporter;
    if (!exporter.cClassPrepare(&query, &methodology, nullptr, nullptr)) {
        pictures.Problem = exporter.LastError;
        return pictures;
    }
    pictures.LandscapeEmf = QDir(folder).filePath(QStringLiteral("landscape.emf"));
    pictures.LandscapePng = QDir(folder).filePath(QStringLiteral("landscape.png"));
    pictures.PortraitEmf = QDir(folder).filePath(QStringLiteral("portrait.emf"));
    pictures.PortraitPng = QDir(folder).filePath(QStringLiteral("portrait.png"));
    // Both formats of a model go through the same call, which differs in the file name alone.
    const struct { const char* model; QString file; } exports[] = {
        {"WIDE", pictures.LandscapeEmf}, {"WIDE", pictures.LandscapePng},
        {"TALL", pictures.PortraitEmf}, {"TALL", pictures.PortraitPng},
    };
    for (const auto& e : exports)
        if (!exporter.cExportToFile(QString::fromLatin1(e.model), e.file, 100)) {
            pictures.Problem = QStringLiteral("export of ") + e.file + QStringLiteral(": ") + exporter.LastError;
            return pictures;
        }
    return pictures;
}

}  // namespace

const ModelPictures& modelPictures()
{
    // The language runs this initialisation once, even with several threads calling. A failure is
    // kept too: later calls return the same Problem and do not try again.
    static const ModelPictures pictures = FMake();
    return pictures;
}

}  // namespace officetest
