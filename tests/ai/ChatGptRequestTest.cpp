/*
 * Checks what happens up to the moment an answer comes back: binding the REST objects, loading a
 * question, building the JSON body and sending it. The order matters. cSetRestObjects has to
 * succeed before anything is sent, and cQuestionLoad has to run before the cCompletions calls,
 * while cConnectionTest needs the binding alone. A step taken too early returns false and leaves
 * its reason in FLastError or FErrorText. The test server keeps the requests it received, so the
 * tests can compare the exact bytes sent.
 */
#include "ChatRig.h"

#include "util/kLogRecorder.h"

#include <gtest/gtest.h>

using vimotest::ChatRig;
using vimotest::ChatTestServer;
using vimotest::chatTestKey;

namespace {

// The profile index is the temperature in tenths, so the default 5 stands for 0.5. A token limit
// of 0 leaves max_tokens out of the body.
kChatSettings chatSettings(const QString& pModel = QStringLiteral("gpt-4o-mini"), int pProfile = 5, int pTokens = 0)
{
    kChatSettings settings;
    settings.Model = pModel;
    settings.ProfileIndex = pProfile;
    settings.TokenLimit = pTokens;
    return settings;
}

}  // namespace

// The cases sit at the edges of the rules. A key of four characters is refused and one of five
// accepted. An https address may name another host, but plain http, which would carry the key
// unencrypted, passes only for the local machine, and ftp is refused even there.
TEST(ChatGptRequest, BindingRefusesMissingPartsShortKeysAndForeignAddresses)
{
    kRestClient client;
    kRestRequest request;
    kRestResponse response;
    const QString local = QStringLiteral("http://127.0.0.1:9");
    const struct
    {
        // False passes a null client while request and response are still given, so one missing
        // object is enough to be refused.
        bool components;
        QString key;
        QString address;
        bool ok;
        const char* error;
    } cases[] = {
        {false, QString(), local, false, "REST Objects not defined"},
        {true, QStringLiteral("abcd"), local, false, "API KEY not defined"},
        {true, QStringLiteral("abcde"), local, true, ""},
        {true, QStringLiteral("abcde"), QStringLiteral("https://api.example.com"), true, ""},
        {true, QStringLiteral("abcde"), QStringLiteral("https://api.example.com/"), true, ""},
        {true, QStringLiteral("abcde"), QStringLiteral("http://localhost:8080"), true, ""},
        {true, QStringLiteral("abcde"), QStringLiteral("http://api.example.com"), false, "Service address not accepted"},
        {true, QStringLiteral("abcde"), QStringLiteral("ftp://127.0.0.1"), false, "Service address not accepted"},
        {true, QStringLiteral("abcde"), QString(), false, "Service address not accepted"},
    };
    for (const auto& c : cases) {
        kClassChatGpt gpt;
        const bool ok = gpt.cSetRestObjects(c.components ? &client : nullptr, &request, &response, c.key, c.address);
        EXPECT_EQ(ok, c.ok) << c.address.toStdString();
        // A refused binding must leave the object unready, or later calls would try to send with
        // it.
        EXPECT_EQ(gpt.FObjectsReady, c.ok);
        EXPECT_EQ(gpt.FLastError, QString::fromUtf8(c.error)) << c.address.toStdString();
    }
    kClassChatGpt unbound;
    EXPECT_FALSE(unbound.cConnectionTest());
    EXPECT_EQ(unbound.FLastError, QStringLiteral("Class not prepared"));
}

// The test question is fixed and needs no cQuestionLoad. Method, path, headers and body are all
// compared with what the server received.
TEST(ChatGptRequest, ConnectionTestSendsTheFixedQuestionWithKeyAndContentType)
{
    kLogRecorder log;
    ChatRig rig;
    ASSERT_TRUE(rig.bound);
    rig.server.reply(200, ChatTestServer::answer(QStringLiteral("Hi")));
    EXPECT_TRUE(rig.gpt.cConnectionTest());
    EXPECT_TRUE(rig.gpt.FConnectionOk);
    ASSERT_EQ(rig.server.requests().size(), 1);
    const auto& request = rig.server.requests().first();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/v1/chat/completions");
    EXPECT_EQ(request.headers.value("authorization"), "Bearer " + chatTestKey.toUtf8());
    EXPECT_EQ(request.headers.value("content-type"), "application/json");
    // An empty value is what the lookup gives for a header that was not sent.
    EXPECT_EQ(request.headers.value("accept-charset"), QByteArray());
    EXPECT_EQ(request.body, "{ \"model\":\"gpt-4o-mini\", \"messages\":[ {\"role\":\"user\",\"content\":\"Hello\"} ], \"temperature\":0.7 }");
    // The log lines are joined so that one search covers them all; the key must not appear in any
    // of them.
    EXPECT_FALSE(log.cAllTexts().join(QLatin1Char('\n')).contains(chatTestKey));

    // A wrong key still sends; the status says no.
    rig.server.reply(401, "{\"error\":{\"message\":\"Incorrect API key\"}}");
    rig.server.reply(401, "{}");
    EXPECT_FALSE(rig.gpt.cConnectionTest());
    // The request itself went through, so FLastError stays empty. The refusal shows only in the
    // result and in the log.
    EXPECT_EQ(rig.gpt.FLastError, QString());
    EXPECT_TRUE(log.cContains(eLogHook::Info, QStringLiteral("Code 401: Unauthorized")));
}

TEST(ChatGptRequest, QuestionLoadSetsTextsAndParameters)
{
    // Ten characters are too few for a system text and no system message is sent. With one more,
    // the "X" in the second case, it appears in the body.
    const QString system10 = QStringLiteral("0123456789");
    const struct
    {
        // A user text that is too short is replaced by "Hello": "ab" is, and so is "\r\nA", of
        // which one letter is left without the line break. In longer texts "\r\n" becomes a space,
        // a lone "\n" disappears, double quotes become single ones and "..." at the end shrinks to
        // one full stop.
        QString system, user;
        // Values out of range fall back quietly. Profiles 21 and -1 give temperature 0.5, while 11
        // gives 1.1. Limits of 99999, 0 and -5 leave max_tokens out, while 4096 is sent. The model
        // " gpt-4o " is trimmed, and "gpt-4" or an empty name becomes gpt-4o-mini.
        kChatSettings settings;
        // Three characters are too short for an array name and give hald_data_array; four are
        // accepted.
        QString array;
        // Compared as a whole, so the spaces and the order of the members count too.
        QString body;
        QString arrayName;
    } cases[] = {
        {system10, QStringLiteral("ab"), chatSettings(QStringLiteral("gpt-4"), 21, 99999), QStringLiteral("abc"),
         QStringLiteral("{ \"model\":\"gpt-4o-mini\", \"messages\":[ {\"role\":\"user\",\"content\":\"Hello\"} ], \"temperature\":0.5 }"),
         QStringLiteral("hald_data_array")},
        {system10 + QStringLiteral("X"), QStringLiteral("\r\nA"), chatSettings(QStringLiteral(" gpt-4o "), 0, 4096),
         QStringLiteral("abcd"),
         QStringLiteral("{ \"model\":\"gpt-4o\", \"messages\":[ {\"role\":\"system\",\"content\":\"0123456789X\"}, "
                        "{\"role\":\"user\",\"content\":\"Hello\"} ], \"temperature\":0.0, \"max_tokens\":4096 }"),
         QStringLiteral("abcd")},
        {QString(), QStringLiteral("one\r\ntwo\nthree say \"hi\""), chatSettings(QStringLiteral("gpt-4o"), 11, 0),
         QStringLiteral("processes_array"),
         QStringLiteral("{ \"model\":\"gpt-4o\", \"messages\":[ {\"role\":\"user\",\"content\":\"one twothree say 'hi'\"} ], \"temperature\":1.1 }"),
         QStringLiteral("processes_array")},
        {QString(), QStringLiteral("Please map the sales processes..."), chatSettings(QString(), -1, -5), QString(),
         QStringLiteral("{ \"model\":\"gpt-4o-mini\", \"messages\":[ {\"role\":\"user\",\"content\":\"Please map the sales processes.\"} ], \"temperature\":0.5 }"),
         QStringLiteral("hald_data_array")},
    };
    for (const auto& c : cases) {
        ChatRig rig;
        rig.server.reply(200, ChatTestServer::answer(QStringLiteral("{}")));
        ASSERT_TRUE(rig.gpt.cQuestionLoad(c.system, c.user, QString(), c.settings, c.array));
        EXPECT_EQ(rig.gpt.FDataArrayName, c.arrayName);
        ASSERT_TRUE(rig.gpt.cCompletions_Request()) << rig.gpt.FErrorText.toStdString();
        ASSERT_EQ(rig.server.requests().size(), 1);
        EXPECT_EQ(QString::fromUtf8(rig.server.requests().first().body), c.body) << c.user.toStdString();
    }
}

TEST(ChatGptRequest, BodyStaysValidJsonForQuotesBackslashesAndControlCharacters)
{
    ChatRig rig;
    rig.server.reply(200, ChatTestServer::answer(QStringLiteral("{}")));
    const QString user = QStringLiteral("Path C:\\temp\\new \"quoted\" \x01\x1f tab\there é ção 😀 end\\");
    // This system text looks like JSON itself. Its quotes and backslash must stay part of the
    // message and not open new members in the body.
    const QString system = QStringLiteral("{ \"role\":\"system\", \"text\":\"back\\slash\" }");
    ASSERT_TRUE(rig.gpt.cQuestionLoad(system, user, QString(), chatSettings(), QString()));
    ASSERT_TRUE(rig.gpt.cCompletions_Request());
    const QByteArray body = rig.server.requests().first().body;
    QString problem;
    EXPECT_TRUE(vimotest::pythonAcceptsJson({body}, &problem)) << problem.toStdString() << "\n" << body.toStdString();
    // Both control characters and the tab are dropped, which leaves two spaces before "tabhere".
    // Double quotes become single, each backslash is doubled, and a full stop is added after the
    // last one.
    EXPECT_TRUE(body.contains("C:\\\\temp\\\\new 'quoted'  tabhere é ção 😀 end\\\\.")) << body.toStdString();
}

TEST(ChatGptRequest, SendingNeedsAQuestionAndReportsTransferFailures)
{
    {
        ChatRig rig;
        EXPECT_FALSE(rig.gpt.cCompletions_Request());
        EXPECT_EQ(rig.gpt.FErrorText, QStringLiteral("Cannot respond: Question is not prepared"));
        // The missing question is noticed before anything goes out.
        EXPECT_TRUE(rig.server.requests().isEmpty());
    }
    const struct
    {
        ChatTestServer::Mode mode;
        const char* name;
    } cases[] = {{ChatTestServer::Mode::Silent, "no answer"}, {ChatTestServer::Mode::HalfBody, "half body"}};
    for (const auto& c : cases) {
        ChatRig rig;
        // This answer would be readable if it arrived whole, so the failure can come only from the
        // transfer.
        rig.server.reply(200, ChatTestServer::answer(QStringLiteral("{\"hald_data_array\":[{\"a\":\"b\"}]}")), c.mode);
        ASSERT_TRUE(rig.gpt.cQuestionLoad(QString(), QStringLiteral("Question"), QString(), chatSettings(), QString()));
        EXPECT_FALSE(rig.gpt.cCompletions()) << c.name;
        EXPECT_TRUE(rig.gpt.FErrorText.startsWith(QStringLiteral("Error description for the API request:\r\n"))) << c.name;
        // The heading is 40 characters long with its line break, so a size above 41 shows that a
        // reason follows it.
        EXPECT_GT(rig.gpt.FErrorText.size(), 41) << c.name << ": " << rig.gpt.FErrorText.toStdString();
        EXPECT_FALSE(rig.gpt.FErrorText.contains(chatTestKey));
        // The question stays loaded and can be sent again.
        EXPECT_TRUE(rig.gpt.FQuestion.Prepared);
    }
}
