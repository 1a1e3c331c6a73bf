/*
 * Holds the connection, the shared queries bound to it and the rights checks, and publishes one
 * instance through a plain pointer that owns nothing. The constructor and FConnectionCreate both
 * bind through FQueryBind, which reads pConnection, so that pointer has to be current first. The
 * project checks build on cUserHasRight, which lets the administrator through before it looks at
 * login or profile.
 */
#include "core/kClassMainServices.h"

#include "security/kSecurityNames.h"

namespace {

kClassMainServices* gMainServices = nullptr;

}  // namespace

kClassMainServices* kfgMainServices()
{
    return gMainServices;
}

void kfgSetMainServices(kClassMainServices* pServices)
{
    gMainServices = pServices;
}

kClassMainServices::kClassMainServices()
    : Connection(std::make_unique<AdoConnection>())
    , pConnection(Connection.get())
    , CertifyUser(&qryAux2)
{
    for (AdoQuery* query : cSharedQueries())
        FQueryBind(query);
}

kClassMainServices::~kClassMainServices()
{
    // Only the registered instance clears the pointer; destroying another one leaves the
    // registered services reachable.
    if (gMainServices == this)
        gMainServices = nullptr;
}

std::array<AdoQuery*, 9> kClassMainServices::cSharedQueries()
{
    return {&qryMain, &qryAux1, &qryAux2, &qryExclusive, &qryPrintMain, &qryPrintAux, &qryLog, &qryMethod,
            &qryServerPing};
}

bool kClassMainServices::FConnectionCreate()
{
    // The queries must never point at a freed connection, so they let go of it first.
    for (AdoQuery* query : cSharedQueries())
        query->SetConnection(nullptr);
    // The settings come from the connection step of the start-up (ini file or connection dialog).
    Connection = std::make_unique<AdoConnection>();
    // Refreshed before the loop below, which would otherwise bind the queries to the connection
    // just freed.
    pConnection = Connection.get();
    for (AdoQuery* query : cSharedQueries())
        FQueryBind(query);
    return true;
}

bool kClassMainServices::FQueryBind(AdoQuery* pQuery)
{
    if (pQuery)
        pQuery->SetConnection(pConnection);
    return true;
}

void kClassMainServices::FSetAppClosing()
{
    // Set before the callback, so whatever it runs already sees the program as closing.
    AppClosing = true;
    if (OnAppClosing)
        OnAppClosing();
}

bool kClassMainServices::cIsAdministrator() const
{
    return CertifyUser.UserID == kAdministratorID;
}

bool kClassMainServices::cUserHasRight(int pRight) const
{
    if (cIsAdministrator())
        return true;
    return CertifyUser.IsLogged && CertifyUser.ProfileRights.cRight(pRight);
}

bool kClassMainServices::cUserMayChangeEveryProject() const
{
    return CertifyUser.cHasFullAccess() || cUserHasRight(42);
}

bool kClassMainServices::cUserMayChangeProject(const QString& pProjectID) const
{
    return cUserMayChangeEveryProject() || CertifyUser.cIsAuthorizedDatabase(pProjectID);
}
