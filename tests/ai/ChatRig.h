#pragma once

#include "ChatTestServer.h"
#include "ai/kClassChatGpt.h"
#include "ai/kRestClient.h"
#include "ai/kRestRequest.h"
#include "ai/kRestResponse.h"
#include "util/kMessageWindows.h"

#include <QStringList>

namespace vimotest {

// The service key every AI test uses; no test may find it anywhere but in a request header
// and the ini file.
inline const QString chatTestKey = QStringLiteral("sk-test-SECRET-4711-key");

// A chat client bound to its own REST components and a loopback service, with the plain
// message box recorded instead of shown.
struct ChatRig
{
    ChatRig()
    {
        client.TimeoutMs = 2000;
        kfgSetPlainMessageHandler([this](const QString& pText) { messages << pText; });
        bound = gpt.cSetRestObjects(&client, &request, &response, chatTestKey, server.address());
    }
    ~ChatRig() { kfgSetPlainMessageHandler({}); }

    ChatTestServer server;
    kRestClient client;
    kRestRequest request;
    kRestResponse response;
    kClassChatGpt gpt;
    QStringList messages;
    bool bound = false;
};

// True when python3's json module reads the text as one JSON document.
bool pythonAcceptsJson(const QByteArray& pText, QString* pProblem = nullptr);
// The keys of every object of the document, in document order and with repeats, one line per
// object as python's object_pairs_hook sees them: "key1,key2,...".
QStringList pythonObjectKeys(const QByteArray& pText);

}  // namespace vimotest
