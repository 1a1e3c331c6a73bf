#pragma once

#include "repository/kClassEncryptation.h"
#include "security/kClassProfileRights.h"
#include "security/kClassUserRights.h"

#include <QString>

#include <functional>
#include <vector>

class AdoQuery;

// The current user of the program: the login check against dbUser, the profile rights and the
// user views valid at the last load, and the lookups that tell whether a project, group or model
// may be changed. Passwords in dbUser are salted Argon2id hashes; an older stored password
// (plain or enciphered) is accepted once and replaced by its hash.
class kClassCertifyUser
{
public:
    // pQuery is the shared query the object borrows for all its statements (never freed here).
    explicit kClassCertifyUser(AdoQuery* pQuery = nullptr);

    // Checks the id and password against dbUser and loads rights and views; false with the
    // status text and warning box for an unknown id or a wrong password. Any failure leaves no
    // user logged in and no rights or views of the user before.
    bool cValidateUser(const QString& pUserID, const QString& pPassword);
    // No user: IsLogged false, ids "0", every right off, no view.
    void cClearUser();
    // cValidateUser for the built-in administrator "mvimo".
    bool cLoginAdministrator(const QString& pPassword);
    // Reloads the rights and the views of UserID; the result of loading the rights.
    bool cLoadRights();
    // Loads the views of UserID valid now; false (no view) when they cannot be read.
    bool FRead_UserViews();

    // View lookups over the loaded views; false for ids of fewer than 2 characters.
    bool cIsAuthorizedDatabase(const QString& pDatabaseID) const;
    bool cIsAuthorizedGroup(const QString& pGroupID) const;
    // True when a model view names the model or one of the models above it (dbModel parents);
    // false for a model the repository does not hold. Reads on a query of its own, so the
    // shared query keeps its result and position.
    bool cIsAuthorizedModel(const QString& pModelID) const;
    // True exactly when the built-in administrator is the current user.
    bool cHasFullAccess() const;

    // The text cipher, for the windows that still store enciphered settings.
    bool cIsEncrypted(const QString& pText) const;
    QString cEncryptText(const QString& pText) const;
    QString cDecryptText(const QString& pText) const;

    // A salted Argon2id hash of the password in libsodium's text form, for dbUser.UserPassword;
    // empty when hashing fails.
    static QString cHashPassword(const QString& pPassword);
    // True when the stored text is such a hash.
    static bool cIsPasswordHash(const QString& pStored);
    // True when the password matches the stored hash; false for anything that is not a hash.
    static bool cVerifyPasswordHash(const QString& pStored, const QString& pPassword);

    kClassProfileRights ProfileRights;
    // The views valid at the last load; QuantViews is their number.
    std::vector<kClassUserRights> UserRights;
    kClassEncryptation Encryptation;
    int QuantViews = 0;
    AdoQuery* pQuery = nullptr;  // borrowed
    bool IsLogged = false;
    QString UserID;
    QString UserProfile;
    QString MsgInvalidUser;
    QString MsgInvalidPassword;
    // The main window's status line (without an action-log row); nothing when unset.
    std::function<void(const QString&)> ShowStatus;

private:
    void FShowStatus(const QString& pText) const;
    // True when the password matches the stored value; a legacy value that matches is
    // replaced by its hash.
    bool FCheckPassword(const QString& pUserID, const QString& pStored, const QString& pPassword);
    void FRehashPassword(const QString& pUserID, const QString& pPassword);
};
