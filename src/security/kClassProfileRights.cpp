#include "security/kClassProfileRights.h"

#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "repository/kClassAdoParam.h"
#include "security/kSecurityNames.h"
#include "util/kfgFields.h"

#include <stdexcept>

namespace {

// The rights that change the repository's contents.
constexpr int kContentRights[] = {3, 5, 4, 21, 22, 31, 6, 8, 7, 9, 11, 10, 12, 27, 29, 32, 33};

QString FRightColumn(int pNumber)
{
    return QStringLiteral("Right%1").arg(pNumber, 2, 10, QLatin1Char('0'));
}

}  // namespace

bool* kClassProfileRights::FRightMember(int pNumber)
{
    switch (pNumber) {
    case 1: return &Right01;
    case 2: return &Right02;
    case 3: return &Right03;
    case 4: return &Right04;
    case 5: return &Right05;
    case 6: return &Right06;
    case 7: return &Right07;
    case 8: return &Right08;
    case 9: return &Right09;
    case 10: return &Right10;
    case 11: return &Right11;
    case 12: return &Right12;
    case 13: return &Right13;
    case 14: return &Right14;
    case 15: return &Right15;
    case 16: return &Right16;
    case 17: return &Right17;
    case 18: return &Right18;
    case 19: return &Right19;
    case 20: return &Right20;
    case 21: return &Right21;
    case 22: return &Right22;
    case 23: return &Right23;
    case 24: return &Right24;
    case 25: return &Right25;
    case 26: return &Right26;
    case 27: return &Right27;
    case 28: return &Right28;
    case 29: return &Right29;
    case 30: return &Right30;
    case 31: return &Right31;
    case 32: return &Right32;
    case 33: return &Right33;
    case 34: return &Right34;
    case 35: return &Right35;
    case 36: return &Right36;
    case 37: return &Right37;
    case 38: return &Right38;
    case 39: return &Right39;
    case 40: return &Right40;
    case 41: return &Right41;
    case 42: return &Right42;
    default: return nullptr;
    }
}

bool kClassProfileRights::cRight(int pNumber) const
{
    bool* member = const_cast<kClassProfileRights*>(this)->FRightMember(pNumber);
    return member != nullptr && *member;
}

void kClassProfileRights::FSetAll(bool pValue)
{
    for (int number = 1; number <= 42; ++number)
        *FRightMember(number) = pValue;
}

void kClassProfileRights::cClearRights()
{
    FSetAll(false);
}

bool kClassProfileRights::cLoadForUser(AdoQuery* pQuery, const QString& pUserID)
{
    if (pUserID == kAdministratorID) {
        UserProfile = kMasterProfile;
        FSetAll(true);
        return true;
    }
    if (FReadUserProfile(pQuery, pUserID))
        return FReadRights(pQuery, UserProfile);
    FSetAll(false);
    return false;
}

bool kClassProfileRights::FReadUserProfile(AdoQuery* pQuery, const QString& pUserID)
{
    try {
        kClassAdoParam param(pQuery);
        param.cFieldAdd(QStringLiteral("Email"));
        param.cSetSQL_Select(QStringLiteral("dbUser"), QStringLiteral("UserID=:UserID"), QString());
        param.cSetParamString(QStringLiteral("UserID"), pUserID, false);
        if (!param.cOpen())
            throw std::runtime_error(param.cGetLastError().toStdString());
        if (param.cQuantRecords() <= 0)
            return false;
        const QString profile = kfgVariantToString(pQuery->Fields(0)->Value());
        if (profile.isEmpty())
            return false;
        UserProfile = profile;
        return true;
    } catch (...) {
        return false;
    }
}

bool kClassProfileRights::FReadRights(AdoQuery* pQuery, const QString& pProfileName)
{
    try {
        kClassAdoParam param(pQuery);
        param.cSetSQL_Generic(QStringLiteral("SELECT * FROM dbUserProfile WHERE UserProfile=:UserProfile"));
        param.cSetParamString(QStringLiteral("UserProfile"), pProfileName, false);
        if (!param.cOpen())
            throw std::runtime_error(param.cGetLastError().toStdString());
        if (param.cQuantRecords() <= 0) {
            FSetAll(false);
            return false;
        }
        // Read into a copy first so that a missing column leaves no half-read profile behind.
        bool read[43] = {};
        for (int number = 1; number <= 42; ++number)
            read[number] = kfgVariantToBool(pQuery->FieldByName(FRightColumn(number))->Value(), false);
        for (int number = 1; number <= 42; ++number)
            *FRightMember(number) = read[number];

        if (Right42) {
            Right41 = true;
            for (int number : kContentRights)
                *FRightMember(number) = true;
        } else if (!Right41) {
            for (int number : kContentRights)
                *FRightMember(number) = false;
        }
        UserProfile = pProfileName;
        return true;
    } catch (...) {
        FSetAll(false);
        return false;
    }
}
