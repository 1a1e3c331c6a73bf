#include "security/kClassUserRights.h"

#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "repository/kClassAdoParam.h"

#include <stdexcept>

bool kClassUserRights::cRead()
{
    try {
        kClassAdoParam param(pQuery);
        param.cSetSQL_Generic(QStringLiteral("SELECT UserID, UserProfile, DatabaseID, GroupID, ModelID, DateSince, DateUntil"
                                             "  FROM dbUserDatabase  WHERE RightID = :RightID"));
        param.cSetParamInteger(QStringLiteral("RightID"), RightID);
        if (!param.cOpen())
            throw std::runtime_error(param.cGetLastError().toStdString());
        if (param.cQuantRecords() <= 0) {
            IsLoaded = false;
            return false;
        }
        UserID = pQuery->Fields(0)->AsString();
        UserProfile = pQuery->Fields(1)->AsString();
        DatabaseID = pQuery->Fields(2)->AsString();
        GroupID = pQuery->Fields(3)->AsString();
        ModelID = pQuery->Fields(4)->AsString();
        DateSince = pQuery->Fields(5)->AsDateTime();
        DateUntil = pQuery->Fields(6)->AsDateTime();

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
        return true;
    } catch (...) {
        IsLoaded = false;
        return false;
    }
}
