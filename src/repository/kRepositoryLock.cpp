#include "repository/kRepositoryLock.h"

#include "platform/AdoConnection.h"
#include "platform/AdoError.h"
#include "platform/AdoField.h"
#include "platform/AdoParam.h"
#include "platform/AdoQuery.h"

namespace {

// A lock name is server-wide and at most 64 characters: the database's name goes in as a hash,
// so that two repositories on one server do not wait for each other.
const QString kLockName = QStringLiteral("CONCAT('vimo.', LEFT(SHA1(CONCAT(DATABASE(), '.', :Kind)), 40))");

}  // namespace

kRepositoryLock::kRepositoryLock(AdoConnection& pConnection, const QString& pKind) : mKind(pKind)
{
    if (pConnection.Driver() != AdoDriver::MariaDB)
        return;
    auto query = std::make_unique<AdoQuery>(&pConnection);
    query->SetSQL(QStringLiteral("SELECT GET_LOCK(%1, :Seconds)").arg(kLockName));
    AdoParam* kind = query->ParamByName(QStringLiteral("Kind"));
    kind->SetDataType(ftString);
    kind->SetValue(pKind);
    AdoParam* seconds = query->ParamByName(QStringLiteral("Seconds"));
    seconds->SetDataType(ftInteger);
    seconds->SetValue(kWaitSeconds);
    for (int wait = 0; wait < kWaits; ++wait) {
        query->Open();
        const bool taken = !query->Eof() && !query->Fields(0)->IsNull() && query->Fields(0)->AsInteger() == 1;
        query->Close();
        if (taken) {
            mQuery = std::move(query);
            return;
        }
    }
    // Shown to the user by the commands that report the database's reason.
    throw AdoError(QStringLiteral("Otro usuario sigue ejecutando la misma operación en el repositorio"));
}

kRepositoryLock::~kRepositoryLock()
{
    if (!mQuery)
        return;
    try {
        mQuery->SetSQL(QStringLiteral("SELECT RELEASE_LOCK(%1)").arg(kLockName));
        AdoParam* kind = mQuery->ParamByName(QStringLiteral("Kind"));
        kind->SetDataType(ftString);
        kind->SetValue(mKind);
        mQuery->Open();
        mQuery->Close();
    } catch (...) {
        // A lost session has let go of it already.
    }
}
