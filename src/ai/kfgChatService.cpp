/*
 * Keeps the chat service's base address and key in one section of the program's ini file. Both are
 * trimmed before they are written, and the key is enciphered on its way in and deciphered when it
 * is read for use. The address check is a separate test that stores nothing; the setters do not
 * call it.
 */
#include "ai/kfgChatService.h"

#include "repository/kClassEncryptation.h"
#include "util/kfgSettings.h"

#include <QHostAddress>
#include <QUrl>

namespace {

const QString chatSection = QStringLiteral("ChatService");

}  // namespace

QString kfgChatServiceAddress()
{
    QString address = QStringLiteral("https://api.openai.com");
    kfgIniReadIfSet(chatSection, QStringLiteral("BaseAddress"), address);
    return address.trimmed();
}

QString kfgChatServiceKey()
{
    const QString stored = kfgIniReadString(chatSection, QStringLiteral("ApiKey"));
    return stored.isEmpty() ? QString() : kClassEncryptation().cDecrypt2(stored);
}

bool kfgSetChatService(const QString& pAddress, const QString& pKey)
{
    // The address is written first: if that fails the key stays as it was, and if the key then
    // fails the new address remains.
    return kfgSetChatServiceAddress(pAddress) && kfgSetChatServiceKey(pKey);
}

bool kfgSetChatServiceAddress(const QString& pAddress)
{
    return kfgIniWriteString(chatSection, QStringLiteral("BaseAddress"), pAddress.trimmed());
}

bool kfgSetChatServiceKey(const QString& pKey)
{
    const QString key = pKey.trimmed();
    // An empty key is written as an empty string, not enciphered, because the readers take an
    // empty entry as no key.
    return kfgIniWriteString(chatSection, QStringLiteral("ApiKey"),
                             key.isEmpty() ? QString() : kClassEncryptation().cEncrypt2(key));
}

bool kfgChatServiceHasKey()
{
    return !kfgIniReadString(chatSection, QStringLiteral("ApiKey")).isEmpty();
}

bool kfgIsChatServiceAddress(const QString& pAddress)
{
    const QUrl url(pAddress.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    // Plain http only to this machine: the key must never cross a network unencrypted.
    if (scheme == QLatin1String("http")) {
        const QString host = url.host().toLower();
        return host == QLatin1String("localhost") || QHostAddress(host).isLoopback();
    }
    return false;
}
