#pragma once

#include "support/ChatTestServer.h"
#include "ai/kClassChatGpt.h"
#include "ai/kRestClient.h"
#include "ai/kRestRequest.h"
#include "ai/kRestResponse.h"
#include "util/kMessageWindows.h"

#include <QStringList>

class QWidget;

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

// Types the text into the widget key by key, as the user does; characters beyond ASCII (accents,
// emoji) arrive as key events that carry their text.
void typeText(QWidget* pWidget, const QString& pText);

// True when python3's json module reads each text as one JSON document. One python run for all
// of them: starting python costs seconds on a busy machine.
bool pythonAcceptsJson(const QList<QByteArray>& pTexts, QString* pProblem = nullptr);
// For each document, the keys of every object in it, in document order and with repeats, one
// line per object as python's object_pairs_hook sees them ("key1,key2,..."), innermost first.
QList<QStringList> pythonObjectKeys(const QList<QByteArray>& pTexts);

}  // namespace vimotest
