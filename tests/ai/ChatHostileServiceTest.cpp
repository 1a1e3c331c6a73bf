/*
 * Holds kClassChatGpt to its limits for incoming data: no redirect is followed, an answer may have
 * 16 MB, a request may last a set time, and JSON may be nested 256 levels deep. The first three
 * are enforced while sending; cCompletions then returns false with a reason in FErrorText and
 * shows no box. The nesting is judged while reading and is reported in a box. The nesting tests
 * also hand the stored answer to the metadata, grid and export methods, because the same text
 * reaches those as well.
 */
#include "ChatRig.h"

#include "support/QtPrintTo.h"

#include <QTableWidget>

#include <gtest/gtest.h>

using vimotest::ChatRig;
using vimotest::ChatTestServer;
using vimotest::chatTestKey;

// A service that misbehaves: redirects elsewhere, answers too much, too slowly or too deeply
// nested. Each request ends with its own message and the program goes on.

namespace {

const QString sendPrefix = QStringLiteral("Error description for the API request:\r\n");
// The refused text follows this heading, whole when it is short, otherwise its first 4000
// characters and an ellipsis.
const QString parsePrefix = QStringLiteral("Error reading response:\r\nError parsing JSON content.\r\n\r\nJSON Data:\n");

// The empty last argument selects the default array name, hald_data_array, which most answers
// below use.
bool loadQuestion(ChatRig& pRig)
{
    return pRig.gpt.cQuestionLoad(QString(), QStringLiteral("Question"), QString(), kChatSettings(), QString());
}

// For example, nested(2) gives [[1]]. The inner text adds no level of its own as long as its
// brackets stand inside a string.
QByteArray nested(int pLevels, const QByteArray& pInner = "1")
{
    return QByteArray(pLevels, '[') + pInner + QByteArray(pLevels, ']');
}

}  // namespace

// Following a redirect could carry the key to another host, so all of them end as sending errors,
// even one that stays on the same service. A 304 names no new address and is an error as well.
TEST(ChatHostileService, RedirectIsNeverFollowedSoTheKeyStaysWithTheService)
{
    enum Target { Elsewhere, Relative, None };
    const struct
    {
        int status;
        Target target;
    } cases[] = {{301, Elsewhere}, {302, Elsewhere}, {303, Elsewhere}, {307, Elsewhere},
                 {308, Elsewhere}, {302, Relative},  {304, None}};
    for (const auto& c : cases) {
        ChatRig rig;
        // Another host: the same machine under another loopback address.
        ChatTestServer elsewhere(QStringLiteral("127.0.0.2"));
        // The other server has a good answer ready, so a redirect that was followed would make
        // cCompletions succeed and the case fail.
        elsewhere.reply(200, ChatTestServer::answer(QStringLiteral("{\"hald_data_array\":[]}")));
        // The text that the error must contain. For the relative case this is the full address, so
        // "/moved/here" has to be resolved against the server before it is reported. For 304 it is
        // the bare code.
        const QString target = c.target == Relative ? rig.server.address() + QStringLiteral("/moved/here")
                               : c.target == Elsewhere ? elsewhere.address() + QStringLiteral("/v1/chat/completions")
                                                       : QString::number(c.status);
        const QByteArray location = c.target == Relative    ? QByteArray("Location: /moved/here\r\n")
                                    : c.target == Elsewhere ? "Location: " + target.toUtf8() + "\r\n"
                                                            : QByteArray();
        rig.server.reply(c.status, c.target == None ? QByteArray() : QByteArray("{}"), ChatTestServer::Mode::Whole, location);
        ASSERT_TRUE(loadQuestion(rig));

        EXPECT_FALSE(rig.gpt.cCompletions()) << c.status;
        EXPECT_TRUE(rig.gpt.FErrorText.startsWith(sendPrefix)) << c.status << ": " << rig.gpt.FErrorText.toStdString();
        EXPECT_TRUE(rig.gpt.FErrorText.contains(target)) << c.status << ": " << rig.gpt.FErrorText.toStdString();
        EXPECT_TRUE(rig.gpt.FQuestion.Prepared);
        EXPECT_FALSE(rig.gpt.cConnectionTest()) << c.status;

        // Two requests to the service (question and test), none to anyone else.
        EXPECT_EQ(rig.server.requests().size(), 2) << c.status;
        EXPECT_TRUE(elsewhere.requests().isEmpty()) << c.status;
        // A relative redirect that was followed would show up here as a request for /moved/here.
        for (const ChatTestServer::Request& request : rig.server.requests())
            EXPECT_EQ(request.path, QByteArray("/v1/chat/completions")) << c.status;
        EXPECT_TRUE(rig.messages.isEmpty());
    }
}

TEST(ChatHostileService, AnswerOverSixteenMegabytesIsASendingError)
{
    // The bound is inclusive: 16,777,216 bytes are read and 16,777,217 are refused.
    const qint64 cap = 16 * 1024 * 1024;
    const QByteArray items = "{\"hald_data_array\":[{\"name\":\"Sell goods\"}]}";
    // A readable answer of exactly pSize bytes: the content is the items and blanks after them.
    const auto answerOf = [&](qint64 pSize) {
        // Measures the envelope with the items alone, then fills the difference with blanks. A
        // blank needs no escaping in a JSON string, so each adds exactly one byte, and behind the
        // closing brace it does not disturb the reading.
        const QByteArray bare = ChatTestServer::answer(QString::fromUtf8(items));
        return ChatTestServer::answer(QString::fromUtf8(items + QByteArray(pSize - bare.size(), ' ')));
    };
    const struct
    {
        const char* name;
        qint64 size;
        // An announced length gives the size away in the header. Without one the excess shows only
        // while the bytes come in, so the bound has to hold in both cases.
        ChatTestServer::Mode mode;
        bool sent;
    } cases[] = {
        {"at the cap", cap, ChatTestServer::Mode::Whole, true},
        {"one byte over, announced", cap + 1, ChatTestServer::Mode::Whole, false},
        {"one byte over, unannounced", cap + 1, ChatTestServer::Mode::NoLength, false},
        {"far over, unannounced", 3 * cap, ChatTestServer::Mode::NoLength, false},
    };
    for (const auto& c : cases) {
        ChatRig rig;
        const QByteArray body = answerOf(c.size);
        ASSERT_EQ(body.size(), c.size) << c.name;
        rig.server.reply(200, body, c.mode);
        ASSERT_TRUE(loadQuestion(rig));
        rig.gpt.FFieldNames = {QStringLiteral("name")};
        rig.gpt.FFieldCount = 1;
        EXPECT_EQ(rig.gpt.cCompletions(), c.sent) << c.name;
        if (c.sent) {
            EXPECT_TRUE(rig.gpt.FErrorText.isEmpty()) << c.name << ": " << rig.gpt.FErrorText.toStdString();
            // Content is counted in characters, which equals the bytes here because the answer is
            // plain ASCII.
            EXPECT_EQ(rig.response.Content.size(), c.size) << c.name;
        } else {
            EXPECT_EQ(rig.gpt.FErrorText, sendPrefix + QStringLiteral("The answer is larger than 16 MB and was not read"))
                << c.name;
            // Nothing of a refused answer is kept, not even the part received before the bound was
            // passed.
            EXPECT_TRUE(rig.response.Content.isEmpty()) << c.name;
            EXPECT_FALSE(rig.gpt.FResponseOk) << c.name;
        }
        EXPECT_TRUE(rig.messages.isEmpty()) << c.name;
    }
}

TEST(ChatHostileService, TricklingServiceEndsAtTheWholeRequestBound)
{
    // One byte every 100 ms never trips the idle bound; 5,000 of them would take over eight
    // minutes. The bound is shortened here; the program's own is 300 s.
    const QByteArray body = ChatTestServer::answer(QStringLiteral("{\"hald_data_array\":[]}") + QString(5000, u' '));
    // The message gives the limit in seconds, so 1500 ms reads as 1.5 s.
    const QString expected = sendPrefix + QStringLiteral("The request took longer than 1.5 s and was stopped");
    {
        ChatRig rig;
        // The idle bound is far above the 1.5 s below, so only the bound on the whole request can
        // end this one.
        rig.client.TimeoutMs = 60000;
        rig.client.RequestLimitMs = 1500;
        rig.server.reply(200, body, ChatTestServer::Mode::Trickle);
        ASSERT_TRUE(loadQuestion(rig));
        EXPECT_FALSE(rig.gpt.cCompletions());
        EXPECT_EQ(rig.gpt.FErrorText, expected);
        EXPECT_TRUE(rig.response.Content.isEmpty());
        EXPECT_TRUE(rig.messages.isEmpty());
    }
    {
        // The connection test sends without a loaded question and must obey the same bound.
        ChatRig rig;
        rig.client.TimeoutMs = 60000;
        rig.client.RequestLimitMs = 1500;
        rig.server.reply(200, body, ChatTestServer::Mode::Trickle);
        EXPECT_FALSE(rig.gpt.cConnectionTest());
        EXPECT_FALSE(rig.gpt.FConnectionOk);
        // A stopped request is not sent a second time.
        EXPECT_EQ(rig.server.requests().size(), 1);
    }
}

// The bound counts the outer object along with the arrays inside it. Valid JSON beyond it gets the
// same message as text that is no JSON at all.
TEST(ChatHostileService, DeepOrMalformedJsonIsRefusedAsInvalid)
{
    const QByteArray deep = nested(100000);
    // The content's object is the first level, its array the second.
    const QString levels256 = QStringLiteral("{\"hald_data_array\":") + QString::fromUtf8(nested(255)) + QLatin1Char('}');
    // One object and 256 arrays make 257 levels, one too many; the string above has 1 + 255.
    const QString levels257 = QStringLiteral("{\"hald_data_array\":") + QString::fromUtf8(nested(256)) + QLatin1Char('}');
    const QString deepContent = QStringLiteral("{\"hald_data_array\":") + QString::fromUtf8(deep) + QLatin1Char('}');
    const QString longBad = QStringLiteral("{\"hald_data_array\": ") + QString(100000, u'x') + QLatin1Char('}');
    // Brackets inside strings, escaped quotes among them, are no levels; a string ending in an
    // escaped backslash ends at the quote after it, so the brackets after that count.
    const QString inStrings = QStringLiteral("{\"t\":\"\\\"") + QString(300, u'[') + QStringLiteral("\\\"{\",\"hald_data_array\":") +
                              QString::fromUtf8(nested(255, "\"[\\\"[{\"")) + QLatin1Char('}');
    // The string value ends in an escaped backslash, so the quote after it closes the string.
    // Taking that quote for an escaped one would hide the brackets behind it, and the 1 + 256
    // levels would go unnoticed.
    const QString afterBackslash =
        QStringLiteral("{\"t\":\"x\\\\\",\"hald_data_array\":") + QString::fromUtf8(nested(256)) + QLatin1Char('}');
    // The last quote is escaped, so the string never closes and the final brace belongs to it. The
    // text still runs from { to } and therefore gets as far as the parser.
    const QString openString = QStringLiteral("{\"hald_data_array\":[\"[[[\\\"}");
    const struct
    {
        const char* name;
        // For the deep answer, chopped(1) takes off the envelope's last brace to add a member "x"
        // beside good content. The envelope itself is then too deep, so the call fails before the
        // content is looked at.
        QByteArray body;
        bool ok;
        QString message;  // the plain box; empty for none
    } cases[] = {
        {"256 levels", ChatTestServer::answer(levels256), true, QString()},
        {"257 levels", ChatTestServer::answer(levels257), false, parsePrefix + levels257},
        {"100,000 levels in the content", ChatTestServer::answer(deepContent), false,
         parsePrefix + deepContent.left(4000) + QChar(0x2026)},
        {"100,000 levels in the answer", ChatTestServer::answer(levels256).chopped(1) + ",\"x\":" + deep + "}", false,
         QStringLiteral("Error reading response:\r\nInvalid JSON format")},
        {"100,000 levels as the content", ChatTestServer::answer(QString::fromUtf8(deep), QStringLiteral("stop"), true, true),
         false, QStringLiteral("Error reading response:\r\nInvalid JSON format")},
        {"long malformed content", ChatTestServer::answer(longBad), false, parsePrefix + longBad.left(4000) + QChar(0x2026)},
        {"brackets and escaped quotes in strings", ChatTestServer::answer(inStrings), true, QString()},
        {"257 levels after an escaped backslash", ChatTestServer::answer(afterBackslash), false, parsePrefix + afterBackslash},
        {"unterminated string", ChatTestServer::answer(openString), false, parsePrefix + openString},
        {"short malformed content", ChatTestServer::answer(QStringLiteral("{\"hald_data_array\":[}")), false,
         parsePrefix + QStringLiteral("{\"hald_data_array\":[}")},
    };
    for (const auto& c : cases) {
        ChatRig rig;
        rig.server.reply(200, c.body);
        ASSERT_TRUE(loadQuestion(rig));
        EXPECT_EQ(rig.gpt.cCompletions(), c.ok) << c.name;
        EXPECT_EQ(rig.messages, c.message.isEmpty() ? QStringList() : QStringList{c.message}) << c.name;
        // The other readers of the same answer refuse it as well, and nothing writes it out.
        QString text;
        QTableWidget grid;
        // Removes the box raised by cCompletions. The calls that follow may raise only one between
        // them, the closing message of cResponseExport.
        rig.messages.clear();
        // The results of the two probes do not matter here; they only have to return on such an
        // answer.
        rig.gpt.cContentIsArray();
        rig.gpt.cContentText(text);
        EXPECT_EQ(rig.gpt.cMetadataRead(), c.ok) << c.name;
        EXPECT_EQ(rig.gpt.cResponseToMemo(&grid), c.ok) << c.name;
        rig.gpt.cMetadataText();
        rig.gpt.cResponseExport(&grid);
        ASSERT_EQ(rig.messages.size(), 1) << c.name;
        // Leaves room for a heading and 4000 characters of text, so no box may carry a long answer
        // whole.
        EXPECT_LE(rig.messages.first().size(), 4100) << c.name;
    }
}

TEST(ChatHostileService, DeepArrayInAnExportedTypeListIsNotWrittenOut)
{
    // The export writes each value of the "type" items out as JSON text.
    const QString content = QStringLiteral("{\"type\":[{\"name\":") + QString::fromUtf8(nested(100000)) +
                            QStringLiteral("}]}");
    ChatRig rig;
    rig.server.reply(200, ChatTestServer::answer(content));
    ASSERT_TRUE(loadQuestion(rig));
    // This call only sends and does not judge the content, so the deep text gets as far as the
    // export.
    ASSERT_TRUE(rig.gpt.cCompletions_Request());
    QTableWidget grid;
    EXPECT_FALSE(rig.gpt.cResponseExport(&grid));
    EXPECT_EQ(rig.messages, QStringList{QStringLiteral("Error on export array to grid")});

    // One level less than the bound is exported.
    rig.messages.clear();
    // The outer object, the "type" array and its item make 3 levels, and 252 more make 255,
    // against a bound of 256.
    rig.server.reply(200, ChatTestServer::answer(QStringLiteral("{\"type\":[{\"name\":") +
                                                 QString::fromUtf8(nested(252)) + QStringLiteral("}]}")));
    ASSERT_TRUE(rig.gpt.cCompletions_Request());
    EXPECT_TRUE(rig.gpt.cResponseExport(&grid));
    ASSERT_EQ(grid.rowCount(), 2);
    // The export has no number column, so the value stands in column 0, written out with all its
    // brackets.
    EXPECT_EQ(grid.item(1, 0)->text(), QString::fromUtf8(nested(252)));
}
