#include "security/kClassUserRights.h"

#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "repository/kClassAdoParam.h"

#include <stdexcept>

QString kClassUserRights::cColumns()
{
    return QStringLiteral("UserID, UserProfile, DatabaseID, GroupID, ModelID, DateSince, DateUntil");
}

void kClassUserRights::cTake(const AdoQuery& pRow, int pFirst)
{
    UserID = pRow.Fields(pFirst)->AsString();
    UserProfile = pRow.Fields(pFirst + 1)->AsString();
    DatabaseID = pRow.Fields(pFirst + 2)->AsString();
    GroupID = pRow.Fields(pFirst + 3)->AsString();
    ModelID = pRow.Fields(pFirst + 4)->AsString();
    DateSince = pRow.Fields(pFirst + 5)->AsDateTime();
    DateUntil = pRow.Fields(pFirst + 6)->AsDateTime();

    if (!GroupID.isEmpty()) {
        IsGroupView = true;
        IsDatabaseView = false;
        IsModelView = false;
    } else {
        IsModelView = !ModelID.isEmpty();
        IsDatabaseView = !IsModelView;
        IsGroupView = false;
    }
    IsLoaded = true;
}

bool kClassUserRights::cRead()
{
    try {
        kClassAdoParam param(pQuery);
        param.cSetSQL_Generic(QStringLiteral("SELECT ") + cColumns() + QStringLiteral("  FROM dbUserDatabase  WHERE RightID = :RightID"));
        param.cSetParamInteger(QStringLiteral("RightID"), RightID);
        if (!param.cOpen())
            throw std::runtime_error(param.cGetLastError().toStdString());
        if (param.cQuantRecords() <= 0) {
            IsLoaded = false;
            return false;
        }
        cTake(*pQuery, 0);
        return true;
    } catch (...) {
        IsLoaded = false;
        return false;
    }
}
