/*
 * Sends questions to a local test server and checks what kClassChatGpt makes of the answers: the
 * status code, the JSON envelope, the text inside it and the array inside that text. Network tests
 * queue a reply on the rig's server, load a question, send it and then compare the object's
 * fields, the recorded log and the messages caught in rig.messages. A reply has to be queued
 * before the request that it answers. The metadata test needs no server and writes FContent
 * directly. Table cases build their own objects, so no state passes from one case to the next.
 */
#include "ChatRig.h"

#include "util/kLogRecorder.h"

#include <QTableWidget>

#include <gtest/gtest.h>

using vimotest::ChatRig;
using vimotest::ChatTestServer;

namespace {

// Three uneven items: the second has no description, and the third has its keys in another order
// plus an extra one. The text starts with { and ends with }, so it can still be found when fences
// or prose are put around it.
const QString items3 = QStringLiteral(
    "{\"hald_data_array\":[{\"name\":\"Sell goods\",\"description\":\"Sells\",\"level\":\"1\"},"
    "{\"name\":\"Buy goods\",\"level\":\"2\"},{\"description\":\"x\",\"name\":\"Pay bills\",\"level\":\"3\",\"extra\":\"no\"}]}");

// Loads a question, lets the server answer with the reply and reads it.
bool ask(ChatRig& pRig, int pStatus, const QByteArray& pBody, const QString& pArray = QStringLiteral("hald_data_array"))
{
    // The reply must be waiting before cCompletions sends the request at the end of this function.
    pRig.server.reply(pStatus, pBody);
    pRig.gpt.cQuestionLoad(QString(), QStringLiteral("Question"), QString(), kChatSettings(), pArray);
    // These three belong together: FFieldCount is the length of the list, and FNameFieldIndex is
    // the position of "name" in it.
    pRig.gpt.FFieldNames = {QStringLiteral("name"), QStringLiteral("description")};
    pRig.gpt.FFieldCount = 2;
    pRig.gpt.FNameFieldIndex = 0;
    return pRig.gpt.cCompletions();
}

}  // namespace

// Arrival and acceptance are judged apart. cCompletions_Request returns true even for 401 and 500,
// because an answer came in; cResponseStatusOk then judges the code. Among the codes here 200, 201
// and 204 pass, while 202 and 203 are refused although they are in the 2xx range.
TEST(ChatGptAnswer, StatusTable)
{
    const struct
    {
        int status;
        bool ok;
        // The single Info line expected for a refused code. Accepted codes must log no Info line.
        const char* text;
    } cases[] = {
        {200, true, ""},
        {201, true, ""},
        {204, true, ""},
        {202, false, "Unknown Error - Unexpected response code: 202"},
        {401, false, "Code 401: Unauthorized - Authentication is required or failed."},
        {429, false, "Code 429: Too Many Requests - The client has sent too many requests in a short period."},
        {500, false, "Code 500: Internal Server Error - An unexpected error occurred on the server."},
        {203, false, "Unknown Error - Unexpected response code: 203"},
    };
    for (const auto& c : cases) {
        // The recorder comes before the rig, so the exact comparison below also fails if setting
        // up, loading or sending writes an Info line.
        kLogRecorder log;
        ChatRig rig;
        // HTTP allows no body in a 204 answer, so that case replies with nothing.
        rig.server.reply(c.status, c.status == 204 ? QByteArray() : QByteArray("{}"));
        ASSERT_TRUE(rig.gpt.cQuestionLoad(QString(), QStringLiteral("Question"), QString(), kChatSettings(), QString()));
        ASSERT_TRUE(rig.gpt.cCompletions_Request()) << c.status;
        EXPECT_EQ(rig.gpt.cResponseStatusOk(), c.ok) << c.status;
        EXPECT_EQ(log.cTexts(eLogHook::Info), c.ok ? QStringList() : QStringList{QString::fromUtf8(c.text)}) << c.status;
    }
}

// The expected fields show how far the reading got. A broken envelope leaves content, finish text
// and token counts empty or zero. If the envelope is good and only the content is unusable, as in
// "no braces", they are already filled when the call fails.
TEST(ChatGptAnswer, ReadsTheCannedAnswersOrSaysWhyNot)
{
    // Serves both as the text sent and as the text expected. In the fenced case "```json" and the
    // closing "```" are removed but the line breaks beside them stay, so FContent becomes
    // "\n{...}\n". A fence without the word json stays in FContent, and the array is still read
    // from the part between the braces.
    const QString bare = items3;
    const struct
    {
        const char* name;
        int status;
        QByteArray body;
        bool ok;
        QString message;  // the plain box, empty for none
        QString content;
        // Holds "stop" as sent, or the text that the class puts in place of "length".
        QString finish;
        // The test answer reports 1234 prompt and 567 completion tokens. A 0 here stands for usage
        // that was not read, and then the completion count must be 0 too.
        int promptTokens;
    } cases[] = {
        {"bare", 200, ChatTestServer::answer(bare), true, QString(), bare, QStringLiteral("stop"), 1234},
        {"fenced", 200, ChatTestServer::answer(QStringLiteral("```json\n") + bare + QStringLiteral("\n```")), true, QString(),
         QStringLiteral("\n") + bare + QStringLiteral("\n"), QStringLiteral("stop"), 1234},
        {"backquotes only", 200, ChatTestServer::answer(QStringLiteral("```\n") + bare + QStringLiteral("\n```")), true,
         QString(), QStringLiteral("```\n") + bare + QStringLiteral("\n```"), QStringLiteral("stop"), 1234},
        {"prose around", 200, ChatTestServer::answer(QStringLiteral("Here you are: ") + bare + QStringLiteral(" Bye.")),
         true, QString(), QStringLiteral("Here you are: ") + bare + QStringLiteral(" Bye."), QStringLiteral("stop"), 1234},
        {"length", 200, ChatTestServer::answer(bare, QStringLiteral("length")), true, QString(), bare,
         QStringLiteral("Aborted: Tokens required"), 1234},
        {"no usage", 200, ChatTestServer::answer(bare, QStringLiteral("stop"), false), true, QString(), bare,
         QStringLiteral("stop"), 0},
        {"refusal", 200, ChatTestServer::answer(QStringLiteral("null"), QStringLiteral("stop"), true, true), false,
         QStringLiteral("Content field missing or invalid"), QString(), QString(), 0},
        {"malformed", 200, "{\"choices\":[", false, QStringLiteral("Invalid JSON format"), QString(), QString(), 0},
        {"no choices", 200, "{\"choices\":[]}", false, QStringLiteral("Cannot find 'choices' in JSON"), QString(), QString(), 0},
        {"no message", 200, "{\"choices\":[{\"text\":\"x\"}]}", false, QStringLiteral("Invalid message structure in JSON"),
         QString(), QString(), 0},
        {"no braces", 200, ChatTestServer::answer(QStringLiteral("I cannot help with that.")), false,
         QStringLiteral("Unable to find valid JSON boundaries"), QStringLiteral("I cannot help with that."),
         QStringLiteral("stop"), 1234},
        {"cut not json", 200, ChatTestServer::answer(QStringLiteral("a {b} c")), false,
         QStringLiteral("Error parsing JSON content.\r\n\r\nJSON Data:\n{b}"), QStringLiteral("a {b} c"),
         QStringLiteral("stop"), 1234},
        {"wrong array name", 200, ChatTestServer::answer(QStringLiteral("{\"items\":[{\"name\":\"a\"}]}")), false,
         QStringLiteral(" JSON Array named hald_data_array not found in JSON Data"),
         QStringLiteral("{\"items\":[{\"name\":\"a\"}]}"), QStringLiteral("stop"), 1234},
        {"status 500", 500, "{\"error\":\"x\"}", false, QString(), QString(), QString(), 0},
        {"status 202", 202, ChatTestServer::answer(bare), false, QString(), QString(), QString(), 0},
    };
    for (const auto& c : cases) {
        kLogRecorder log;
        ChatRig rig;
        // The array name stays at its default, hald_data_array, which is why the content with
        // "items" fails although it is valid JSON.
        const bool ok = ask(rig, c.status, c.body);
        EXPECT_EQ(ok, c.ok) << c.name;
        // Unreadable answers raise one box with this heading. A refused status raises none.
        EXPECT_EQ(rig.messages, c.message.isEmpty() ? QStringList()
                                                    : QStringList{QStringLiteral("Error reading response:\r\n") + c.message})
            << c.name;
        EXPECT_EQ(rig.gpt.FContent, c.content) << c.name;
        EXPECT_EQ(rig.gpt.FFinishReason, c.finish) << c.name;
        // An answer cut off by "length" is still read successfully, so this flag is the one that
        // tells it from a complete one.
        EXPECT_EQ(rig.gpt.FFinishedOnStop, c.finish == QLatin1String("stop")) << c.name;
        EXPECT_EQ(rig.gpt.FPromptTokens, c.promptTokens) << c.name;
        EXPECT_EQ(rig.gpt.FCompletionTokens, c.promptTokens ? 567 : 0) << c.name;
        // Expected for both kinds of failure, a refused status as well as unreadable content.
        if (!ok) {
            EXPECT_TRUE(log.cContains(eLogHook::Info, QStringLiteral("Failed to read response"))) << c.name;
        }
        // The status is judged before the body is read: the 202 case carries a good answer, yet
        // FContent stays empty.
        if (c.status != 200) {
            EXPECT_EQ(rig.gpt.FErrorText, QStringLiteral("Call to ChatGPT API failed")) << c.name;
        }
    }
}

// The array holds one object and the number 7. Both count as items, so the text says 2, but only
// the object gets a block of lines. Fields are listed in the order of FFieldNames, not of the
// JSON, and the one at FNameFieldIndex is marked with >> instead of a dash.
TEST(ChatGptAnswer, ListsTheItemsForTheDiagnosticHook)
{
    kLogRecorder log;
    ChatRig rig;
    rig.server.reply(200, ChatTestServer::answer(QStringLiteral(
                              "{\"hald_data_array\":[{\"name\":\"A\",\"description\":\"d\",\"level\":\"1\"},7]}")));
    // An empty array name makes cQuestionLoad fall back to hald_data_array, the name used in the
    // answer above.
    rig.gpt.cQuestionLoad(QString(), QStringLiteral("Question"), QString(), kChatSettings(), QString());
    rig.gpt.FFieldNames = {QStringLiteral("level"), QStringLiteral("name"), QStringLiteral("description")};
    rig.gpt.FFieldCount = 3;
    rig.gpt.FNameFieldIndex = 1;
    ASSERT_TRUE(rig.gpt.cCompletions());
    // Compares the complete Debug log, so loading and sending must write nothing to this hook.
    EXPECT_EQ(log.cTexts(eLogHook::Debug),
              QStringList{QStringLiteral("Response read successfully!\r\nNumber of items: 2\r\n\r\nLine 1:\r\n"
                                         " - level: 1\r\n>> name: A\r\n - description: d\r\n")});

    // A new recorder keeps the summary of the first answer out of the check for 0 items.
    kLogRecorder emptyLog;
    rig.server.reply(200, ChatTestServer::answer(QStringLiteral("{\"hald_data_array\":[]}")));
    rig.gpt.cQuestionLoad(QString(), QStringLiteral("Question"), QString(), kChatSettings(), QString());
    // An empty array counts as a successful read, but cMetadataRead fails on it because there is
    // no first item to take field names from.
    ASSERT_TRUE(rig.gpt.cCompletions());
    EXPECT_TRUE(emptyLog.cContains(eLogHook::Debug, QStringLiteral("Number of items: 0")));
    EXPECT_FALSE(rig.gpt.cMetadataRead());
    EXPECT_FALSE(rig.gpt.FMetadata.Valid);
}

// cContentText hands out the text as it was received, with the fences still on, whereas FContent
// loses them in cCompletions.
TEST(ChatGptAnswer, ProbesOfTheRawAnswer)
{
    ChatRig rig;
    rig.server.reply(200, ChatTestServer::answer(QStringLiteral("```json\n{}\n```")));
    // Replies are served in the order they were queued. The last argument puts the content into
    // the envelope as raw JSON, so here it arrives as an array and not as a string.
    rig.server.reply(200, ChatTestServer::answer(QStringLiteral("[1,2]"), QStringLiteral("stop"), true, true));
    rig.gpt.cQuestionLoad(QString(), QStringLiteral("Question"), QString(), kChatSettings(), QString());
    ASSERT_TRUE(rig.gpt.cCompletions_Request());
    QString text = QStringLiteral("untouched");
    EXPECT_FALSE(rig.gpt.cContentIsArray());
    EXPECT_TRUE(rig.gpt.cContentText(text));
    EXPECT_EQ(text, QStringLiteral("```json\n{}\n```"));
    // The question loaded once is sent a second time; a request does not use it up.
    ASSERT_TRUE(rig.gpt.cCompletions_Request());
    // Set again so that the last check can show that a refused read leaves the caller's string
    // alone.
    text = QStringLiteral("untouched");
    EXPECT_TRUE(rig.gpt.cContentIsArray());
    EXPECT_FALSE(rig.gpt.cContentText(text));
    EXPECT_EQ(text, QStringLiteral("untouched"));
}

// Field names must come in the order of the text. QJsonObject keeps its keys sorted, so taking
// them from there would turn zeta, alpha, mid into alpha, mid, zeta.
TEST(ChatGptAnswer, MetadataFollowsDocumentOrder)
{
    const struct
    {
        const char* name;
        QString content;
        bool ok;
        // Differs from ok for an array of numbers: the array is found, so the read succeeds, but
        // it yields no fields and the metadata is not valid.
        bool valid;
        QString array;
        // At most ten names are kept; with twelve fields f11 and f12 are dropped and the log says
        // so.
        QStringList fields;
        // The only Info line expected, empty for none. An empty array fails without any note.
        QString note;
    } cases[] = {
        {"order", QStringLiteral("{\"info\":\"x\",\"zeta_array\":[{\"zeta\":\"1\",\"alpha\":\"2\",\"mid\":\"3\"}],\"b\":[]}"), true, true,
         QStringLiteral("zeta_array"), {QStringLiteral("zeta"), QStringLiteral("alpha"), QStringLiteral("mid")}, QString()},
        {"numbers", QStringLiteral("{\"a\":[1,2]}"), true, false, QString(), {}, QString()},
        {"empty", QStringLiteral("{\"a\":[]}"), false, false, QString(), {}, QString()},
        {"no array", QStringLiteral("{\"a\":1}"), false, false, QString(), {}, QStringLiteral("No Array found in the JSON Object")},
        {"prose", QStringLiteral("Here: {\"a\":[{\"b\":\"c\"}]}"), false, false, QString(), {},
         QStringLiteral("Error on trying to parse JSON response")},
        {"twelve", QStringLiteral("{\"a\":[{\"f1\":1,\"f2\":1,\"f3\":1,\"f4\":1,\"f5\":1,\"f6\":1,\"f7\":1,\"f8\":1,\"f9\":1,"
                                  "\"f10\":1,\"f11\":1,\"f12\":1}]}"),
         true, true, QStringLiteral("a"),
         {QStringLiteral("f1"), QStringLiteral("f2"), QStringLiteral("f3"), QStringLiteral("f4"), QStringLiteral("f5"),
          QStringLiteral("f6"), QStringLiteral("f7"), QStringLiteral("f8"), QStringLiteral("f9"), QStringLiteral("f10")},
         QStringLiteral("Reading the first 10 fields of 12")},
    };
    for (const auto& c : cases) {
        kLogRecorder log;
        kClassChatGpt gpt;
        // cMetadataRead parses this text as it stands. It does not look for braces inside prose,
        // so "Here: {...}" fails here although cCompletions would accept text around the object.
        gpt.FContent = c.content;
        EXPECT_EQ(gpt.cMetadataRead(), c.ok) << c.name;
        EXPECT_EQ(gpt.FMetadata.Valid, c.valid) << c.name;
        EXPECT_EQ(gpt.FMetadata.ArrayName, c.array) << c.name;
        QStringList fields;
        for (int i = 0; i < gpt.FMetadata.FieldCount; ++i)
            fields << gpt.FMetadata.FieldNames[i];
        EXPECT_EQ(fields, c.fields) << c.name;
        EXPECT_EQ(log.cTexts(eLogHook::Info), c.note.isEmpty() ? QStringList() : QStringList{c.note}) << c.name;
    }
}
