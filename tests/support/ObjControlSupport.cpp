/*
 * Gives the control tests their common ground: a methodology loaded from a new SQLite repository,
 * controls set up with it, and a folder for pictures. The methodology is held in a static pointer
 * and shared by the whole process, so both the control setup and the search for a connector type
 * load it on first use.
 */
#include "support/ObjControlSupport.h"

#include "methodology/kClassMethodology.h"
#include "platform/AdoConnection.h"
#include "platform/AdoQuery.h"
#include "repository/kRepositoryFactory.h"
#include "support/SeedRepository.h"
#include "support/TestEnv.h"

#include <QDir>

#include <memory>
#include <stdexcept>

namespace objtest {

const kClassMethodology& standardMethodology()
{
    static std::unique_ptr<kClassMethodology> methodology;
    if (methodology)
        return *methodology;
    // The connection ends here: the methodology keeps what it read.
    AdoConnection connection;
    connection.cSetDriver(AdoDriver::SQLite);
    connection.cSetServer(vimotest::newTempDir() + QStringLiteral("/repository.mdb"));
    QString error;
    if (!vimotest::createRepository(connection, &error, QStringLiteral("test-admin")))
        throw std::runtime_error("new repository: " + error.toStdString());
    AdoQuery query(&connection);
    auto loaded = std::make_unique<kClassMethodology>();
    if (!loaded->cLoadDimensionTypes(&query) || !loaded->cLoadModelTypes(&query) || !loaded->cLoadObjectTypes(&query)
        || !loaded->cLoadConnectorTypes(&query) || !loaded->cLoadModelConnectorRules(&query))
        throw std::runtime_error("methodology not loaded");
    // Stored only after every load succeeded. When something above throws, the pointer stays empty
    // and the next call starts over with a new repository.
    methodology = std::move(loaded);
    return *methodology;
}

// The control keeps being tied to both the shared methodology and pWindow, so pWindow should
// outlive its use. The type is set last, when methodology, parent and occurrence type are already
// in place.
void makeObject(comTObj& pObject, Window& pWindow, eObjType pType, eObjType pOccType)
{
    pObject.cSetMethodology(&standardMethodology());
    pObject.SetParent(&pWindow);
    pObject.cObjOccType = pOccType;
    pObject.SetcObjectType(pType);
}

// The folder hangs on the working directory of the test process; mkpath also succeeds when it
// exists.
QString pictureDir()
{
    QDir dir(QDir::currentPath());
    dir.mkpath(QStringLiteral("pictures"));
    return dir.filePath(QStringLiteral("pictures"));
}


// Tries the types from 1 to 250 in rising order and returns the first match, so the answer is
// stable for one methodology; 0 means that none matched.
eCxnType arrowAtDestinyType()
{
    const auto& methodology = standardMethodology();
    for (eCxnType type = 1; type <= 250; ++type)
        if (methodology.cCxnDataArrowDestiny(qint32(type)) && !methodology.cCxnDataArrowOrigin(qint32(type)))
            return type;
    return 0;
}

}  // namespace objtest
