#pragma once

#include <QString>

// What dbUser.UserPassword holds for an account: the Argon2id hash of the password, with a
// marker in front when the account editor asked for a password change after the next login.
// The password itself is never stored, so the request cannot be recorded the old way (by
// leaving the password unenciphered).

// The stored text for a hash, marked when pRequestChange.
QString kfgPasswordRecordMake(const QString& pHash, bool pRequestChange);
// True when the stored text carries the change request.
bool kfgPasswordRecordRequestsChange(const QString& pStored);
// The stored text without the change request (the hash itself, or a text of an older form as
// it stands).
QString kfgPasswordRecordHash(const QString& pStored);
