#include "ai/kfgChatService.h"

#include "security/kClassEncryptation.h"
#include "util/kfgSettings.h"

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
    const QString key = pKey.trimmed();
    return kfgIniWriteString(chatSection, QStringLiteral("BaseAddress"), pAddress.trimmed()) &&
           kfgIniWriteString(chatSection, QStringLiteral("ApiKey"),
                             key.isEmpty() ? QString() : kClassEncryptation().cEncrypt2(key));
}
