/*
 * Identifies a user against dbUser and then answers what he may see. cValidateUser reads the row,
 * checks the password through FCheckPassword and, on success, loads the profile rights and the
 * views valid at that moment. The cIsAuthorized methods work on those loaded views; only the model
 * check goes back to the database, to follow parents. Reads and writes for the login share one
 * query, so each statement replaces the result of the one before, and values needed later must be
 * copied out first.
 */
#include "security/kClassCertifyUser.h"

#include "platform/kPasswordHash.h"

#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "platform/TDateTime.h"
#include "repository/kClassAdoParam.h"
#include "security/kSecurityNames.h"
#include "security/kfgPasswordRecord.h"
#include "util/kfgFields.h"
#include "util/kfgMessages.h"

#include <QDateTime>


#include <set>

#include <sodium.h>
#include <stdexcept>

namespace {

const QString kSecurityHeading =
    QStringLiteral("SEGURIDAD DEL SISTEMA\r\n\r\n\r\nDATOS INVÁLIDOS PARA IDENTIFICACIÓN\r\n");

// A chain of parents longer than this is treated as broken.
constexpr int kMaxModelDepth = 1000;

// Compares without stopping at the first difference, so the time taken tells nothing.
bool FSameText(const QString& pA, const QString& pB)
{
    // Compared as UTF-8 bytes. sodium_memcmp takes one length for both sides, so sizes must agree
    // before it is called; it returns 0 for equal content. Two empty texts count as equal without
    // the call.
    const QByteArray a = pA.toUtf8();
    const QByteArray b = pB.toUtf8();
    if (a.size() != b.size())
        return false;
    return a.isEmpty() || sodium_memcmp(a.constData(), b.constData(), static_cast<size_t>(a.size())) == 0;
}

}  // namespace

kClassCertifyUser::kClassCertifyUser(AdoQuery* pQuery)
    : pQuery(pQuery)
{
    cClearUser();
    MsgInvalidUser = kSecurityHeading + QStringLiteral("Nombre de usuario inválido");
    MsgInvalidPassword = kSecurityHeading + QStringLiteral("Contraseña de usuario inválida");
}

// Puts the object in its logged-out state, with "0" for both the user and the profile. Every
// refused login passes through here, so a failed attempt also ends the session that was open
// before.
void kClassCertifyUser::cClearUser()
{
    IsLogged = false;
    UserID = QStringLiteral("0");
    UserProfile = QStringLiteral("0");
    // The rights and views of the user before must not outlive his session.
    ProfileRights.cClearRights();
    ProfileRights.UserProfile.clear();
    UserRights.clear();
    QuantViews = 0;
}

void kClassCertifyUser::FShowStatus(const QString& pText) const
{
    // The callback is optional; without one the text is dropped.
    if (ShowStatus)
        ShowStatus(pText);
}

QString kClassCertifyUser::cHashPassword(const QString& pPassword)
{
    return kfgPasswordHash(pPassword);
}

bool kClassCertifyUser::cIsPasswordHash(const QString& pStored)
{
    return kfgIsPasswordHash(pStored);
}

bool kClassCertifyUser::cVerifyPasswordHash(const QString& pStored, const QString& pPassword)
{
    return kfgPasswordHashVerify(pStored, pPassword);
}

// Replaces an older stored form by its hash after the password has proved right. Failures are only
// logged: the login goes on, the old value stays, and the next login tries again.
void kClassCertifyUser::FRehashPassword(const QString& pUserID, const QString& pPassword)
{
    const QString hash = cHashPassword(pPassword);
    if (hash.isEmpty()) {
        kfgLogWarning(QStringLiteral("Password of ") + pUserID + QStringLiteral(" could not be hashed"));
        return;
    }
    kClassAdoParam param(pQuery);
    param.cFieldAdd(QStringLiteral("UserPassword"));
    param.cSetSQL_Update(QStringLiteral("dbUser"), QStringLiteral("UserID=:UserID"));
    param.cSetParamString(QStringLiteral("UserPassword"), hash, false);
    param.cSetParamString(QStringLiteral("UserID"), pUserID, false);
    // The update must hit exactly one row. Zero rows means the user was not found any more, and
    // more than one that the ID is not unique.
    if (!param.cExec() || param.cRowsAffected() != 1)
        kfgLogWarning(QStringLiteral("Stored password of ") + pUserID + QStringLiteral(" could not be replaced by its hash"));
}

// A stored hash decides alone and nothing is written. Any other form is deciphered if needed and
// compared as text, and a match leads to FRehashPassword, which runs an update on the shared
// query.
bool kClassCertifyUser::FCheckPassword(const QString& pUserID, const QString& pStored, const QString& pPassword)
{
    // A change request recorded by the account editor stands in front of the hash.
    if (const QString hash = kfgPasswordRecordHash(pStored); cIsPasswordHash(hash))
        return cVerifyPasswordHash(hash, pPassword);
    // A password stored before hashing: plain or enciphered. Accepted once, then hashed.
    const QString legacy = cIsEncrypted(pStored) ? cDecryptText(pStored) : pStored;
    if (!FSameText(legacy, pPassword))
        return false;
    FRehashPassword(pUserID, pPassword);
    return true;
}

// An unknown user and a wrong password each give a status text and a message. A database error or
// any other exception gives neither: the state is cleared and the result is false.
bool kClassCertifyUser::cValidateUser(const QString& pUserID, const QString& pPassword)
{
    try {
        kClassAdoParam param(pQuery);
        param.cFieldAdd(QStringLiteral("UserID"));
        param.cFieldAdd(QStringLiteral("UserPassword"));
        param.cFieldAdd(QStringLiteral("Email"));
        param.cSetSQL_Select(QStringLiteral("dbUser"), QStringLiteral("UserID=:UserID"), QString());
        param.cSetParamString(QStringLiteral("UserID"), pUserID, false);
        if (!param.cOpen())
            throw std::runtime_error(param.cGetLastError().toStdString());

        if (param.cQuantRecords() <= 0) {
            cClearUser();
            FShowStatus(QStringLiteral("Login failed: Invalid username (") + pUserID + QStringLiteral(")"));
            kfgMessageWarning(MsgInvalidUser);
            return false;
        }

        // Copied out now because FCheckPassword may run an update on this same query, after which
        // the row is gone.
        const QString storedPassword = pQuery->Fields(1)->AsString();
        const QString rowUserID = pQuery->Fields(0)->AsString();
        // The user's profile is taken from the third column read, Email.
        const QString profile = kfgVariantToString(pQuery->Fields(2)->Value());

        // The ID must match to the letter. A database that ignores case could find "Ana" for
        // "ana"; such a row is refused here with the password message.
        if (rowUserID != pUserID || !FCheckPassword(rowUserID, storedPassword, pPassword)) {
            cClearUser();
            FShowStatus(QStringLiteral("Login failed: Invalid password (") + pUserID + QStringLiteral(")"));
            kfgMessageWarning(MsgInvalidPassword);
            return false;
        }

        cClearUser();
        // A profile of fewer than two characters, such as "0" or an empty one, means no login even
        // with the right password; no message is shown.
        if (profile.size() < 2)
            return false;
        // UserID must be set before the views are read, since FRead_UserViews takes the user from
        // this field.
        UserID = pUserID;
        UserProfile = profile;
        IsLogged = ProfileRights.cLoadForUser(pQuery, UserID);
        // The result is not used: if the views cannot be read the login still stands, but with an
        // empty list, so the view checks refuse.
        FRead_UserViews();
        return IsLogged;
    } catch (...) {
        cClearUser();
        return false;
    }
}

bool kClassCertifyUser::cLoginAdministrator(const QString& pPassword)
{
    return cValidateUser(kAdministratorID, pPassword);
}

// Reads rights and views again for the user already set, without asking for the password. The
// result speaks only for the profile rights; a failure to read the views is logged and leaves the
// list empty.
bool kClassCertifyUser::cLoadRights()
{
    try {
        const bool loaded = ProfileRights.cLoadForUser(pQuery, UserID);
        FRead_UserViews();
        return loaded;
    } catch (...) {
        return false;
    }
}

// Loads the views whose period includes the present moment. The checks do not look at dates again,
// so a view that ends later stays in force until the next read. No rows is a valid outcome: true
// with an empty list.
bool kClassCertifyUser::FRead_UserViews()
{
    try {
        UserRights.clear();
        QuantViews = 0;
        const TDateTime now = TDateTimeFromQDateTime(QDateTime::currentDateTime());

        // Every view's row in the one read: on a far server a read of each was a round trip or two
        // a view, at every start.
        kClassAdoParam param(pQuery);
        // RightID is column 0 and the view's own columns follow from 1, which is the offset given
        // to cTake below. The column list is split at a comma and one blank, so it must be written
        // that way.
        param.cFieldAdd(QStringLiteral("RightID"));
        for (const QString& column : kClassUserRights::cColumns().split(QStringLiteral(", ")))
            param.cFieldAdd(column);
        param.cSetSQL_Select(QStringLiteral("dbUserDatabase"),
                             QStringLiteral("UserID=:UserID AND ") + QStringLiteral("DateSince<=:DateNowSince AND ")
                                 + QStringLiteral("DateUntil>=:DateNowUntil"),
                             QString());
        param.cSetParamString(QStringLiteral("UserID"), UserID, true);
        param.cSetParamDateTime(QStringLiteral("DateNowSince"), now);
        param.cSetParamDateTime(QStringLiteral("DateNowUntil"), now);
        if (!param.cOpen() || param.cQuantRecords() < 0) {
            kfgLogWarning(param.cGetLastError());
            return false;
        }
        const int count = param.cQuantRecords();
        // Rows are gathered in a local list and moved over only when all have been read. A failure
        // half-way therefore leaves the user with no views rather than some of them.
        std::vector<kClassUserRights> views;
        views.reserve(static_cast<size_t>(count));
        for (int row = 0; row < count; ++row) {
            kClassUserRights view(pQuery);
            view.RightID = param.cGetValueInteger(0);
            if (!param.cIsOk()) {
                kfgLogWarning(param.cGetLastError());
                return false;
            }
            view.cTake(*pQuery, 1);
            views.push_back(view);
            // cTake and cGetValueInteger read the row the query stands on, so it moves on only
            // after both are done.
            pQuery->Next();
        }
        UserRights = std::move(views);
        QuantViews = static_cast<int>(UserRights.size());
        return true;
    } catch (const std::exception& error) {
        UserRights.clear();
        QuantViews = 0;
        kfgLogError(QString::fromStdString(error.what()));
        return false;
    } catch (...) {
        UserRights.clear();
        QuantViews = 0;
        kfgLogError(QStringLiteral("Unexpected error on FRead_UserViews"));
        return false;
    }
}

// IDs shorter than two characters, such as "" or "0", are refused before the list is searched, so
// an unset ID never matches a view. The comparison is exact, including case.
bool kClassCertifyUser::cIsAuthorizedDatabase(const QString& pDatabaseID) const
{
    if (pDatabaseID.size() < 2 || QuantViews == 0)
        return false;
    for (const kClassUserRights& view : UserRights)
        if (view.IsLoaded && view.IsDatabaseView && view.DatabaseID == pDatabaseID)
            return true;
    return false;
}

bool kClassCertifyUser::cIsAuthorizedGroup(const QString& pGroupID) const
{
    if (pGroupID.size() < 2)
        return false;
    for (const kClassUserRights& view : UserRights)
        if (view.IsLoaded && view.IsGroupView && view.GroupID == pGroupID)
            return true;
    return false;
}

// A view on a model also covers the models below it. With a view on A and the parents C to B to A,
// asking for C reads C, then B, then A, and is granted at the third step. Any failure on the way
// counts as not authorized.
bool kClassCertifyUser::cIsAuthorizedModel(const QString& pModelID) const
{
    return kfgGuarded("kClassCertifyUser::cIsAuthorizedModel", false, [&] {
        if (pModelID.size() < 2)
            return false;
        // Collected first, so a user without model views is answered without any database read.
        std::set<QString> covered;
        for (const kClassUserRights& view : UserRights)
            if (view.IsLoaded && view.IsModelView)
                covered.insert(view.ModelID);
        if (covered.empty())
            return false;

        if (pQuery == nullptr || pQuery->Connection() == nullptr)
            return false;
        // The walk runs on a query of its own: callers ask while they read the shared query,
        // whose result and position must stay as they are.
        AdoQuery query(pQuery->Connection());

        // Walk up the model's parents in the repository; a model it does not hold is covered by
        // no view, and a chain that loops back ends the walk.
        std::set<QString> visited;
        QString current = pModelID;
        // The walk ends at a model without a parent. The visited set catches loops; the depth
        // limit bounds the number of reads on a chain that does not repeat.
        for (int depth = 0; depth < kMaxModelDepth && !current.isEmpty(); ++depth) {
            if (!visited.insert(current).second)
                return false;
            kClassAdoParam param(&query);
            param.cFieldAdd(QStringLiteral("ModelIDParent"));
            param.cSetSQL_Select(QStringLiteral("dbModel"), QStringLiteral("ModelID=:ModelID"), QString());
            param.cSetParamString(QStringLiteral("ModelID"), current, false);
            if (!param.cOpen() || param.cQuantRecords() <= 0)
                return false;
            const QString parent = kfgVariantToString(query.Fields(0)->Value());
            // Tested only after the model's row was found, so a view on a model that is no longer
            // in the repository grants nothing.
            if (covered.count(current) != 0)
                return true;
            current = parent;
        }
        return false;
    });
}

bool kClassCertifyUser::cHasFullAccess() const
{
    // Decided by the user ID alone; neither the profile nor the views are consulted.
    return UserID == kAdministratorID;
}

bool kClassCertifyUser::cIsEncrypted(const QString& pText) const
{
    return Encryptation.cIsEncrypted(pText);
}

QString kClassCertifyUser::cEncryptText(const QString& pText) const
{
    return Encryptation.cEncrypt1(pText);
}

QString kClassCertifyUser::cDecryptText(const QString& pText) const
{
    // Undoes the enciphered form that cIsEncrypted recognises. FCheckPassword asks that first, so
    // plain stored text does not come through here.
    return Encryptation.cDecrypt1(pText);
}
