#pragma once

#include <QString>

class AdoQuery;

// The profile name and the 42 rights of the current user, read from dbUserProfile through the
// profile that dbUser.Email names. The built-in administrator has every right without any row.
class kClassProfileRights
{
public:
    kClassProfileRights() = default;

    // Loads the profile and rights of the user; false (every right off) when the user, his
    // profile name or the profile row is missing. The administrator gets "Master" and every right.
    bool cLoadForUser(AdoQuery* pQuery, const QString& pUserID);
    // Reads dbUser.Email of the user into UserProfile; false (name unchanged) when missing or empty.
    bool FReadUserProfile(AdoQuery* pQuery, const QString& pUserID);
    // Reads the rights of the profile and applies the content-rights rule; false (every right
    // off) when the row is missing or cannot be read.
    bool FReadRights(AdoQuery* pQuery, const QString& pProfileName);

    // Every right off (construction state of the rights; the name is kept).
    void cClearRights();
    // A right by its number 1 to 42; false for any other number.
    bool cRight(int pNumber) const;

    QString UserProfile;
    // In the order of the profile dialog's groups; always read by name.
    bool Right03 = false, Right05 = false, Right04 = false, Right20 = false, Right21 = false, Right22 = false,
         Right31 = false, Right41 = false;
    bool Right06 = false, Right08 = false, Right07 = false, Right09 = false, Right11 = false, Right10 = false,
         Right12 = false;
    bool Right28 = false, Right27 = false;
    bool Right29 = false, Right32 = false, Right33 = false;
    bool Right14 = false, Right15 = false, Right34 = false, Right35 = false, Right17 = false, Right18 = false,
         Right26 = false, Right19 = false;
    bool Right36 = false, Right37 = false, Right38 = false, Right16 = false, Right23 = false, Right24 = false,
         Right25 = false;
    bool Right01 = false, Right02 = false, Right39 = false;
    bool Right13 = false, Right40 = false, Right42 = false, Right30 = false;

private:
    // The member of a right number 1 to 42; null for any other.
    bool* FRightMember(int pNumber);
    void FSetAll(bool pValue);
};
