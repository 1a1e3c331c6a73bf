/*
 * Turns passwords into libsodium's hash strings and checks passwords against them, starting the
 * library on first use. Both directions encode the password as UTF-8; they must agree, or
 * passwords with non-ASCII characters would stop matching.
 */
#include "platform/kPasswordHash.h"

#include <sodium.h>

namespace {

bool sodiumReady()
{
    // sodium_init gives 1 when the library is already running, so only a negative result is a
    // failure. The static keeps the first outcome.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

}  // namespace

QString kfgPasswordHash(const QString& pPassword)
{
    if (!sodiumReady())
        return QString();
    const QByteArray password = pPassword.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, password.constData(), static_cast<unsigned long long>(password.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return QString();
    return QString::fromLatin1(hash);
}

bool kfgIsPasswordHash(const QString& pStored)
{
    return pStored.startsWith(QLatin1String("$argon2id$")) || pStored.startsWith(QLatin1String("$argon2i$"));
}

bool kfgPasswordHashVerify(const QString& pStored, const QString& pPassword)
{
    if (!kfgIsPasswordHash(pStored) || !sodiumReady())
        return false;
    const QByteArray stored = pStored.toLatin1();
    const QByteArray password = pPassword.toUtf8();
    return crypto_pwhash_str_verify(stored.constData(), password.constData(),
                                    static_cast<unsigned long long>(password.size())) == 0;
}
