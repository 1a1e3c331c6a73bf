#pragma once

#include <QString>

// Users' passwords are stored as salted Argon2id hashes (libsodium's string form, which carries
// its own salt and cost), never in a form that can be turned back into the password.

// The hash of a password; empty when hashing failed.
QString kfgPasswordHash(const QString& pPassword);

// True when the stored text is such a hash.
bool kfgIsPasswordHash(const QString& pStored);

// True when the password matches the stored hash; false for anything that is no hash.
bool kfgPasswordHashVerify(const QString& pStored, const QString& pPassword);
