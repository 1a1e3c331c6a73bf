/*
 * Creates a repository on SQLite in a new temporary directory, loads its methodology and hands the
 * same object to every caller. The work runs in the constructor of a static local, on the first
 * call only. A failure is kept as text, which each caller that passes a string receives.
 */
#include "StandardMethodology.h"

#include "methodology/kClassMethodology.h"
#include "platform/AdoConnection.h"
#include "platform/AdoQuery.h"
#include "repository/kRepositoryFactory.h"
#include "support/SeedRepository.h"
#include "support/TestEnv.h"

namespace {

struct Loaded
{
    Loaded()
    {
        AdoConnection connection;
        connection.cSetDriver(AdoDriver::SQLite);
        connection.cSetServer(vimotest::newTempDir() + QStringLiteral("/repository.mdb"));
        // Returning early leaves the methodology unloaded, so callers must check the problem text
        // before relying on it.
        if (!vimotest::createRepository(connection, &problem, QStringLiteral("test-admin")))
            return;
        AdoQuery query(&connection);
        const bool loaded = methodology.cLoadDimensionTypes(&query) && methodology.cLoadModelTypes(&query)
                            && methodology.cLoadObjectTypes(&query) && methodology.cLoadObjectTypeAlternatives(&query)
                            && methodology.cLoadConnectorTypes(&query) && methodology.cLoadModelObjectRules(&query)
                            && methodology.cLoadModelConnectorRules(&query);
        if (!loaded)
            problem = QStringLiteral("the methodology could not be loaded");
        query.Close();
        connection.cClose();
    }
    kClassMethodology methodology;
    QString problem;
};

}  // namespace

const kClassMethodology& standardMethodology(QString* pProblem)
{
    static Loaded loaded;
    if (pProblem != nullptr)
        *pProblem = loaded.problem;
    return loaded.methodology;
}
