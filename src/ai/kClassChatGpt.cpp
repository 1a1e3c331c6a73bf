/*
 * Sends a system text and a user question to a chat completions service over REST objects lent by
 * the caller, then turns the JSON answer into a data array, a debug listing or rows of a table
 * widget. cSetRestObjects has to succeed first, and cQuestionLoad has to run before cCompletions,
 * which builds header and body, executes the request and parses the reply. Parsing leaves the
 * answer text in FContent, which the metadata and grid methods read afterwards. The content
 * getters and cResponseExport go back to the raw reply instead and parse it again. Binding and
 * connection problems are recorded in FLastError, request problems in FErrorText.
 */
#include "ai/kClassChatGpt.h"

#include "ai/kRestClient.h"
#include "ai/kRestRequest.h"
#include "ai/kRestResponse.h"
#include "ai/kClassChatJson.h"
#include "ai/kfgChatService.h"
#include "util/kMessageWindows.h"
#include "util/kfgMessages.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>

#include <nlohmann/json.hpp>

using nlohmann::ordered_json;

namespace {

// Stands in when a caller of cQuestionLoad gives an array name shorter than four characters.
const QString chatDefaultArrayName = QStringLiteral("hald_data_array");
// Used when the settings name no valid model, and for the request of cConnectionTest.
const QString chatDefaultModel = QStringLiteral("gpt-4o-mini");

// Answers come from outside, and copying or writing out a document recurses once per level: a
// document nested deeper than this is refused as invalid JSON before anything touches it.
constexpr int chatJsonMaxDepth = 256;

// True when no container of the text lies deeper than the limit. A scan of its own, not the
// parser's callback: the callback parser looks back over the enclosing array at the end of every
// object, so an answer of many items took time with the square of their number. Brackets count
// only outside strings, where in well-formed JSON each one starts or ends a container; what a
// malformed text counts does not matter, as the parser refuses it anyway.
bool chatJsonDepthWithin(const QByteArray& pUtf8)
{
    // Counts the containers open at the current character: "[[1]]" goes 1, 2, 1, 0.
    int depth = 0;
    bool inString = false;
    for (const char* at = pUtf8.constData(), *end = at + pUtf8.size(); at != end; ++at) {
        const char c = *at;
        if (inString) {
            if (c == '\\') {
                // Whatever follows the backslash is part of the string, a quote included.
                if (++at == end)
                    break;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            // Depth 256 still passes; the opening bracket of level 257 ends the scan.
            if (++depth > chatJsonMaxDepth)
                return false;
        } else if ((c == '}' || c == ']') && depth > 0) {
            // Reached only with a positive depth, so stray closing brackets cannot push the count
            // below zero and hide the openings that follow them.
            --depth;
        }
    }
    return true;
}

// Does not throw on malformed text: the result is then a discarded value, as it is for text nested
// too deeply. Every caller has to test is_discarded before using the result.
ordered_json parseChatJson(const QString& pText)
{
    const QByteArray utf8 = pText.toUtf8();
    if (!chatJsonDepthWithin(utf8))
        return ordered_json(ordered_json::value_t::discarded);
    // The null argument means no callback; the false one turns parse exceptions off, so bad or
    // empty input comes back as discarded.
    return ordered_json::parse(utf8.constData(), utf8.constData() + utf8.size(), nullptr, false);
}

// A message box shows no more of an answer than a person can read: a bad answer may be
// megabytes long.
QString chatShownText(const QString& pText)
{
    constexpr qsizetype shownMax = 4000;
    if (pText.size() <= shownMax)
        return pText;
    QString shown = pText.left(shownMax);
    // A cut after 4000 UTF-16 units can fall between the halves of a surrogate pair; the orphaned
    // first half is dropped so that no broken character is shown before the ellipsis.
    if (shown.back().isHighSurrogate())
        shown.chop(1);
    return shown + QChar(0x2026);
}

QString chatText(const std::string& pText)
{
    // Passing the length keeps text after an embedded zero character, which a JSON string may hold
    // as an escape.
    return QString::fromUtf8(pText.data(), qsizetype(pText.size()));
}

// The value's own text: a string without quotes, a number as written, "true"/"false", "null";
// empty for an object, an array or a missing value.
QString chatJsonToString(const ordered_json* pValue)
{
    // Null is what chatMember returns for an absent member, so the two calls can be nested without
    // a test in between.
    if (!pValue) {
        kfgLogInfo(QStringLiteral("Error on convert pJsonValue to String"));
        return QString();
    }
    if (pValue->is_string())
        return chatText(pValue->get_ref<const std::string&>());
    if (pValue->is_object() || pValue->is_array())
        return QString();
    // Only numbers, booleans and null are left here. A floating-point number is written anew from
    // its parsed value, so 1e2 in the answer comes out as 100.0.
    return chatText(pValue->dump());
}

// Yields 0 and a log line when the value is missing, is not an integer (12.0 counts as a float,
// "12" as a string) or does not fit, as with 3000000000.
int chatJsonToInt(const ordered_json* pValue)
{
    if (pValue && pValue->is_number_integer()) {
        const auto value = pValue->get<long long>();
        if (value >= INT_MIN && value <= INT_MAX)
            return int(value);
    }
    kfgLogInfo(QStringLiteral("Error on convert pJsonValue to Int"));
    return 0;
}

// The result points into pObject and is valid only while that document lives unchanged. Anything
// other than an object gives null, so callers can step down a path without checking the type
// first.
const ordered_json* chatMember(const ordered_json& pObject, const char* pName)
{
    if (!pObject.is_object())
        return nullptr;
    const auto found = pObject.find(pName);
    return found == pObject.end() ? nullptr : &*found;
}

const ordered_json* chatMember(const ordered_json& pObject, const QString& pName)
{
    // The temporary UTF-8 buffer lives until the inner call has returned, and the returned pointer
    // refers to the document, not to this buffer.
    return chatMember(pObject, pName.toUtf8().constData());
}

// "choices"[0]."message" of an answer, when the path holds.
const ordered_json* chatMessage(const ordered_json& pRoot)
{
    const ordered_json* choices = chatMember(pRoot, "choices");
    // The emptiness test must come before front(), which is undefined on an empty array. Only the
    // first choice is used; further ones are merely counted in FResponseParse.
    if (!choices || !choices->is_array() || choices->empty() || !choices->front().is_object())
        return nullptr;
    const ordered_json* message = chatMember(choices->front(), "message");
    return message && message->is_object() ? message : nullptr;
}

// Tells the user directly in a message box; FErrorText is left as it was.
void chatReadError(const QString& pReason)
{
    kfgShowPlainMessage(QStringLiteral("Error reading response:\r\n") + pReason);
}

QString chatStatusText(int pStatus)
{
    switch (pStatus) {
    case 301: return QStringLiteral("Code 301: Moved Permanently - The resource has been permanently moved.");
    case 302: return QStringLiteral("Code 302: Found (Moved Temporarily) - The resource has been temporarily moved.");
    case 304: return QStringLiteral("Code 304: Not Modified - The resource has not been modified since last request.");
    case 400: return QStringLiteral("Code 400: Bad Request - The request contains errors or invalid parameters.");
    case 401: return QStringLiteral("Code 401: Unauthorized - Authentication is required or failed.");
    case 403: return QStringLiteral("Code 403: Forbidden - You do not have permission to access this resource.");
    case 404: return QStringLiteral("Code 404: Not Found - The requested resource does not exist.");
    case 405: return QStringLiteral("Code 405: Method Not Allowed - The HTTP method used is not allowed for this endpoint.");
    case 429: return QStringLiteral("Code 429: Too Many Requests - The client has sent too many requests in a short period.");
    case 500: return QStringLiteral("Code 500: Internal Server Error - An unexpected error occurred on the server.");
    case 502: return QStringLiteral("Code 502: Bad Gateway - The server received an invalid response from an upstream server.");
    case 503: return QStringLiteral("Code 503: Service Unavailable - The server is temporarily unavailable.");
    case 504: return QStringLiteral("Code 504: Gateway Timeout - The server did not receive a response in time.");
    // A missing response object is reported by cResponseStatusOk as status 0 and ends up here.
    default: return QStringLiteral("Unknown Error - Unexpected response code: ") + QString::number(pStatus);
    }
}

// Reuses the item of a cell that has one, which keeps its formatting; otherwise a new item is
// created, and the table takes ownership of it.
void chatSetCell(QTableWidget* pGrid, int pRow, int pColumn, const QString& pText)
{
    if (QTableWidgetItem* item = pGrid->item(pRow, pColumn))
        item->setText(pText);
    else
        pGrid->setItem(pRow, pColumn, new QTableWidgetItem(pText));
}

// A cell that was never filled has no item and reads as empty text.
QString chatCell(const QTableWidget* pGrid, int pRow, int pColumn)
{
    const QTableWidgetItem* item = pGrid->item(pRow, pColumn);
    return item ? item->text() : QString();
}

}  // namespace

kClassChatGpt::kClassChatGpt()
{
    FReset();
}

// Drops the binding to the REST objects without deleting them. The prepared question, the answer
// fields and the grid are not touched here.
void kClassChatGpt::FReset()
{
    FRestClient = nullptr;
    FRestRequest = nullptr;
    FRestResponse = nullptr;
    FApiKey.clear();
    FServiceAddress.clear();
    FObjectsReady = false;
    FConnectionOk = false;
    FLastError.clear();
}

// Run by cQuestionLoad, so the values of an earlier answer are gone once a new question is loaded.
void kClassChatGpt::FAnswerReset()
{
    FResponseOk = false;
    FChoiceCount = 0;
    FContent.clear();
    FPromptTokens = 0;
    FCompletionTokens = 0;
    FFinishReason.clear();
    FFinishedOnStop = false;
    FErrorText.clear();
}

bool kClassChatGpt::FIsAcceptedAddress(const QString& pAddress)
{
    return kfgIsChatServiceAddress(pAddress);
}

// Checks everything before storing anything: after a refusal the instance is unbound, even if it
// was bound before, and FLastError holds the reason. The three objects are kept by pointer, not
// copied, so they have to outlive the requests made through them.
bool kClassChatGpt::cSetRestObjects(kRestClient* pClient, kRestRequest* pRequest, kRestResponse* pResponse,
                                    const QString& pApiKey, const QString& pServiceAddress)
{
    FReset();
    if (!pClient || !pRequest || !pResponse) {
        FLastError = QStringLiteral("REST Objects not defined");
        return false;
    }
    if (pApiKey.size() < 5) {
        FLastError = QStringLiteral("API KEY not defined");
        return false;
    }
    if (!FIsAcceptedAddress(pServiceAddress)) {
        FLastError = QStringLiteral("Service address not accepted");
        return false;
    }
    FRestClient = pClient;
    FRestRequest = pRequest;
    FRestResponse = pResponse;
    FApiKey = pApiKey;
    FServiceAddress = pServiceAddress.trimmed();
    // FPrepareHeader appends a path that begins with a slash, so trailing slashes are removed here
    // to avoid a double one in the address.
    while (FServiceAddress.endsWith(QLatin1Char('/')))
        FServiceAddress.chop(1);
    FRestClient->ContentType = QStringLiteral("application/json");
    FRestRequest->Client = FRestClient;
    FRestRequest->Response = FRestResponse;
    FRestRequest->Method = QStringLiteral("POST");
    // Set last, once all bindings are complete; cConnectionTest relies on this flag.
    FObjectsReady = true;
    FLastError.clear();
    return true;
}

// Makes a text fit for the JSON body, which is written without escaping. The order matters: the CR
// LF pair has to become a space before single CR and LF characters are removed, so "a\r\nb" gives
// "a b" rather than "ab". A lone line feed or a tab disappears without a space in its place.
QString kClassChatGpt::FCleanQuestionText(QString pText)
{
    pText.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    pText.remove(QLatin1Char('\r'));
    pText.remove(QLatin1Char('\n'));
    pText.remove(QLatin1Char('\t'));
    // Double quotes would end the JSON string early, so they become apostrophes: say "yes" is sent
    // as say 'yes'.
    pText.replace(QLatin1Char('"'), QLatin1Char('\''));
    // The writer does not escape: a lone backslash or a control character would break the body
    // of every request of the project.
    pText.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    // Comes last and takes out the remaining control characters and DEL, none of which the earlier
    // steps add.
    pText.removeIf([](QChar c) { return c.unicode() < 32 || c.unicode() == 127; });
    return pText;
}

// Builds the question in a local copy and stores it only when complete; on an exception the stored
// question is marked as not prepared, so cCompletions_Request refuses to send it. Settings out of
// range do not fail the call but fall back to defaults.
bool kClassChatGpt::cQuestionLoad(const QString& pSystem, const QString& pUser, const QString& pAssistant,
                                  const kChatSettings& pSettings, const QString& pDataArrayName)
{
    try {
        FAnswerReset();
        kQuestion question;
        const QString system = FCleanQuestionText(pSystem);
        const QString user = FCleanQuestionText(pUser);
        const QString assistant = FCleanQuestionText(pAssistant);
        // Lengths are measured after cleaning. A system text of ten characters or fewer is
        // dropped, and FPrepareBody then sends no system message at all; a user text of one or two
        // characters is replaced by a greeting, because the user message is always written.
        question.SystemText = system.size() > 10 ? system : QString();
        question.UserText = user.size() > 2 ? user : QStringLiteral("Hello");
        // Callers pass no assistant text; a short one is taken, a longer one dropped.
        question.AssistantText = assistant.size() <= 9 ? assistant : QString();

        question.Model = chatDefaultModel;
        // These defaults stay in force when a setting below is out of range; -1 means that no
        // token limit is sent.
        question.Temperature = 0.5;
        question.TokenLimit = -1;
        const QString model = pSettings.Model.trimmed();
        if (cIsValidModel(model))
            question.Model = model;
        // The index counts tenths: 7 gives a temperature of 0.7, 20 gives 2.0, and 21 keeps the
        // default of 0.5.
        if (pSettings.ProfileIndex >= 0 && pSettings.ProfileIndex <= 20)
            question.Temperature = pSettings.ProfileIndex / 10.0;
        // A limit of 0 is accepted here, yet FPrepareBody writes only positive limits, so 0 has
        // the same effect as -1.
        if (pSettings.TokenLimit >= 0 && pSettings.TokenLimit <= 99998)
            question.TokenLimit = pSettings.TokenLimit;
        // FResponseParse looks for an array of exactly this name, so it has to match the name that
        // the prompt asks the model to use.
        FDataArrayName = pDataArrayName.size() >= 4 ? pDataArrayName : chatDefaultArrayName;
        question.Prepared = true;
        FQuestion = question;
        return true;
    } catch (...) {
        FQuestion.Prepared = false;
        return false;
    }
}

// Sets address, method and bindings again for each request, since the objects belong to the caller
// and may have been changed since they were bound. Returns false while nothing is bound.
bool kClassChatGpt::FPrepareHeader()
{
    try {
        if (!FRestClient || !FRestRequest || !FRestResponse)
            return false;
        FRestClient->BaseURL = FServiceAddress + QStringLiteral("/v1/chat/completions");
        FRestRequest->Client = FRestClient;
        FRestRequest->Response = FRestResponse;
        FRestRequest->Method = QStringLiteral("POST");
        FRestRequest->cClearParams();
        FRestRequest->cAddHeader(QStringLiteral("Authorization"), QStringLiteral("Bearer ") + FApiKey);
        FRestRequest->cAddHeader(QStringLiteral("Content-Type"), QStringLiteral("application/json"));
        return true;
    } catch (...) {
        return false;
    }
}

// Expects texts that already went through FCleanQuestionText, because the writer puts them into
// the body as they are. Messages are written in the order system, user, assistant, and empty
// system or assistant texts are left out.
bool kClassChatGpt::FPrepareBody(const QString& pModel, const QString& pSystem, const QString& pUser,
                                 const QString& pAssistant, double pTemperature, int pTokenLimit)
{
    try {
        if (!FRestRequest)
            throw std::logic_error("REST request not bound");
        kClassChatJson json;
        json.cBegin();
        json.cAddString(QStringLiteral("model"), pModel);
        json.cArrayBegin(QStringLiteral("messages"));
        // Fixes the order of the values in each row added below: first the role, then the content.
        json.cArraySetColumns({QStringLiteral("role"), QStringLiteral("content")});
        if (!pSystem.isEmpty())
            json.cArrayAddRow({QStringLiteral("system"), pSystem});
        json.cArrayAddRow({QStringLiteral("user"), pUser});
        if (!pAssistant.isEmpty())
            json.cArrayAddRow({QStringLiteral("assistant"), pAssistant});
        json.cArrayEnd();
        json.cAddDouble(QStringLiteral("temperature"), pTemperature);
        if (pTokenLimit > 0)
            json.cAddInteger(QStringLiteral("max_tokens"), pTokenLimit);
        json.cEnd();
        FRestRequest->cClearBody();
        FRestRequest->cAddBody(json.Text, QStringLiteral("application/json"));
        return true;
    } catch (const std::exception& error) {
        FErrorText = QStringLiteral("Error on prepare FRestRequest body:\r\n") + QString::fromUtf8(error.what());
    } catch (...) {
        FErrorText = QStringLiteral("Error on prepare FRestRequest body:\r\n");
    }
    // Reached only after an exception; the request may be null here, as a missing request is one
    // of the causes.
    if (FRestRequest)
        FRestRequest->cClearParams();
    return false;
}

// True means only that the call was executed without an exception. Whether the service accepted it
// is decided later from the HTTP status, in FResponseParse.
bool kClassChatGpt::cCompletions_Request()
{
    if (!FQuestion.Prepared) {
        FErrorText = QStringLiteral("Cannot respond: Question is not prepared");
        return false;
    }
    if (!FPrepareHeader()) {
        FErrorText = QStringLiteral("Cannot respond: Error on prepare header");
        return false;
    }
    if (!FPrepareBody(FQuestion.Model, FQuestion.SystemText, FQuestion.UserText, FQuestion.AssistantText,
                      FQuestion.Temperature, FQuestion.TokenLimit)) {
        FErrorText = QStringLiteral("Cannot respond: Error on prepare body");
        return false;
    }
    try {
        FRestRequest->cExecute();
        return true;
    } catch (const std::exception& error) {
        FErrorText = QStringLiteral("Error description for the API request:\r\n") + QString::fromUtf8(error.what());
        return false;
    }
}

// Sends a real, minimal question to the service and judges it by the status alone; the answer text
// is not read. The question loaded by cQuestionLoad stays as it is, but the response object then
// holds the reply to the test.
bool kClassChatGpt::cConnectionTest()
{
    if (!FObjectsReady) {
        FLastError = QStringLiteral("Class not prepared");
        FConnectionOk = false;
        return false;
    }
    if (!FPrepareHeader()) {
        FLastError = QStringLiteral("Error on try to prepare question header");
        FConnectionOk = false;
        return false;
    }
    // FPrepareBody writes its failure into FErrorText; the old text is put back so that a failed
    // test shows up only in FLastError.
    const QString errorText = FErrorText;
    if (!FPrepareBody(chatDefaultModel, QString(), QStringLiteral("Hello"), QString(), 0.7, -1)) {
        FErrorText = errorText;
        FLastError = QStringLiteral("Error on try to prepare question body");
        FConnectionOk = false;
        return false;
    }
    try {
        FRestRequest->cExecute();
        FConnectionOk = cResponseStatusOk();
    } catch (...) {
        FConnectionOk = false;
    }
    return FConnectionOk;
}

QString kClassChatGpt::FRawAnswer() const
{
    return FRestResponse ? FRestResponse->Content : QString();
}

// Accepts 200, 201 and 204 and logs a readable reason for everything else. An accepted status says
// nothing about the body, which can still be empty.
bool kClassChatGpt::cResponseStatusOk()
{
    const int status = FRestResponse ? FRestResponse->StatusCode : 0;
    if (status == 200 || status == 201 || status == 204)
        return true;
    kfgLogInfo(chatStatusText(status));
    return false;
}

// Cuts the text down to the first fenced JSON block: a sentence, the opening fence, {"a":[]} and a
// closing fence leave {"a":[]} with its line breaks, which the JSON parser skips. Text without an
// opening fence stays unchanged, and a block without a closing fence runs to the end. The result
// is true in each case.
bool kClassChatGpt::FStripJsonFence(QString& pText)
{
    const QString opening = QStringLiteral("```json");
    const qsizetype open = pText.indexOf(opening);
    if (open < 0)
        return true;
    pText = pText.mid(open + opening.size());
    const qsizetype close = pText.indexOf(QStringLiteral("```"));
    if (close >= 0)
        pText = pText.left(close);
    return true;
}

// Works in two stages: the reply is parsed as the service's envelope, then the text found inside
// it is parsed as a JSON document of its own. pDataArray is assigned only when both succeed.
// Failures after the status check are shown in a message box, while fields already filled, such as
// FContent and the token counts, keep their new values.
bool kClassChatGpt::FResponseParse(ordered_json& pDataArray)
{
    try {
        if (!cResponseStatusOk()) {
            FResponseOk = false;
            FErrorText = QStringLiteral("Call to ChatGPT API failed");
            return false;
        }
        // Records only that the status was accepted; it stays true if the parsing below fails.
        FResponseOk = true;
        const ordered_json root = parseChatJson(FRawAnswer());
        if (root.is_discarded() || !root.is_object()) {
            chatReadError(QStringLiteral("Invalid JSON format"));
            return false;
        }
        const ordered_json* choices = chatMember(root, "choices");
        if (!choices || !choices->is_array() || choices->empty()) {
            chatReadError(QStringLiteral("Cannot find 'choices' in JSON"));
            return false;
        }
        // All pointers from here on refer into root, which therefore has to stay in scope until
        // the last of them has been used.
        FChoiceCount = int(choices->size());
        const ordered_json* message = chatMessage(root);
        if (!message) {
            chatReadError(QStringLiteral("Invalid message structure in JSON"));
            return false;
        }
        const ordered_json* content = chatMember(*message, "content");
        if (!content || !content->is_string()) {
            chatReadError(QStringLiteral("Content field missing or invalid"));
            return false;
        }
        const QString received = chatText(content->get_ref<const std::string&>());
        // FContent loses only the fence, while the parse below works on the unstripped text and
        // cuts it at the braces itself.
        FContent = received;
        FStripJsonFence(FContent);
        FFinishReason = chatJsonToString(chatMember(choices->front(), "finish_reason"));
        // The service reports "length" when the token limit cut the answer short; the replacement
        // text also keeps FFinishedOnStop false.
        if (FFinishReason == QLatin1String("length"))
            FFinishReason = QStringLiteral("Aborted: Tokens required");
        FFinishedOnStop = FFinishReason.toUpper() == QLatin1String("STOP");
        // Token usage is optional: without it the counts keep their values and the read goes on.
        if (const ordered_json* usage = chatMember(root, "usage"); usage && usage->is_object()) {
            FPromptTokens = chatJsonToInt(chatMember(*usage, "prompt_tokens"));
            FCompletionTokens = chatJsonToInt(chatMember(*usage, "completion_tokens"));
        }

        const QString text = received.trimmed();
        // Taking everything from the first opening to the last closing brace removes chatter and
        // fences alike: Sure: {"a":[1]} Bye becomes {"a":[1]}. With no braces both positions are
        // -1 and the test below refuses the text.
        const qsizetype first = text.indexOf(QLatin1Char('{'));
        const qsizetype last = text.lastIndexOf(QLatin1Char('}'));
        if (first < 0 || last <= first) {
            chatReadError(QStringLiteral("Unable to find valid JSON boundaries"));
            return false;
        }
        const QString cut = text.mid(first, last - first + 1);
        const ordered_json data = parseChatJson(cut);
        if (data.is_discarded()) {
            chatReadError(QStringLiteral("Error parsing JSON content.\r\n\r\nJSON Data:\n") + chatShownText(cut));
            return false;
        }
        if (!data.is_object()) {
            chatReadError(QStringLiteral("Extracted JSON is not an object"));
            return false;
        }
        const ordered_json* array = chatMember(data, FDataArrayName);
        if (!array || !array->is_array()) {
            chatReadError(QStringLiteral(" JSON Array named ") + FDataArrayName + QStringLiteral(" not found in JSON Data"));
            return false;
        }
        // Has to be a copy, because data is destroyed on return.
        pDataArray = *array;
        return true;
    } catch (...) {
        return false;
    }
}

// Checks the answer and writes it to the debug log, marking the name field with ">>". The parsed
// array is local and gone afterwards; the grid methods parse FContent again.
bool kClassChatGpt::cResponseRead()
{
    ordered_json array;
    try {
        if (!FResponseParse(array) || !array.is_array()) {
            kfgLogInfo(QStringLiteral("Failed to read response"));
            return false;
        }
        QString listing = QStringLiteral("Response read successfully!\r\n");
        listing += QStringLiteral("Number of items: ") + QString::number(array.size()) + QStringLiteral("\r\n");
        int number = 0;
        for (const ordered_json& item : array) {
            ++number;
            if (!item.is_object())
                continue;
            listing += QStringLiteral("\r\nLine ") + QString::number(number) + QStringLiteral(":\r\n");
            for (int i = 0; i < FFieldCount && i < int(FFieldNames.size()); ++i) {
                // A missing member lists as empty text and the read goes on.
                listing += (i == FNameFieldIndex ? QStringLiteral(">> ") : QStringLiteral(" - ")) + FFieldNames[i] +
                           QStringLiteral(": ") + chatJsonToString(chatMember(item, FFieldNames[i])) +
                           QStringLiteral("\r\n");
            }
        }
        kfgLogDebug(listing);
        return true;
    } catch (const std::exception& error) {
        kfgLogInfo(QStringLiteral("An error occurred: ") + QString::fromUtf8(error.what()));
        return false;
    }
}

// Sends the loaded question and reads the reply in one go; the reading starts only if the request
// was executed. Returns false on failure at either stage.
bool kClassChatGpt::cCompletions()
{
    try {
        if (cCompletions_Request() && cResponseRead())
            return true;
        kfgLogInfo(FErrorText);
        return false;
    } catch (const std::exception& error) {
        kfgLogInfo(QStringLiteral("Erro ao tentar consultar a API:\r\n\r\n") + QString::fromUtf8(error.what()));
        return false;
    }
}

// Tests the raw reply, so it works without a preceding cResponseRead. False also covers a reply
// that is missing or unreadable.
bool kClassChatGpt::cContentIsArray()
{
    const ordered_json root = parseChatJson(FRawAnswer());
    if (root.is_discarded())
        return false;
    const ordered_json* message = chatMessage(root);
    const ordered_json* content = message ? chatMember(*message, "content") : nullptr;
    return content && content->is_array();
}

// Delivers the content exactly as received, with a code fence still in place, unlike FContent. On
// false pText is not changed.
bool kClassChatGpt::cContentText(QString& pText)
{
    const ordered_json root = parseChatJson(FRawAnswer());
    if (root.is_discarded())
        return false;
    const ordered_json* message = chatMessage(root);
    const ordered_json* content = message ? chatMember(*message, "content") : nullptr;
    if (!content || !content->is_string())
        return false;
    pText = chatText(content->get_ref<const std::string&>());
    return true;
}

void kClassChatGpt::FMetadataReset()
{
    FMetadata = kMetadata();
}

// Describes the first array found in FContent, whatever its name, so the answer must have been
// parsed before. For {"note":"x","rows":[{"id":1,"name":"A"}]} the array name is rows and the
// fields are id and name. Field names come from the first item alone, so members that appear only
// in later items are not seen.
bool kClassChatGpt::cMetadataRead()
{
    FMetadataReset();
    try {
        const ordered_json content = parseChatJson(FContent);
        if (content.is_discarded() || !content.is_object()) {
            kfgLogInfo(QStringLiteral("Error on trying to parse JSON response"));
            return false;
        }
        const ordered_json* array = nullptr;
        // The ordered JSON type keeps members in document order, so the first array here is also
        // the first one in the answer.
        for (auto member = content.begin(); member != content.end(); ++member)
            if (member->is_array()) {
                FMetadata.ArrayName = chatText(member.key());
                array = &member.value();
                break;
            }
        if (!array) {
            kfgLogInfo(QStringLiteral("No Array found in the JSON Object"));
            return false;
        }
        if (array->empty()) {
            FMetadataReset();
            return false;
        }
        const ordered_json& first = array->front();
        if (first.is_object()) {
            int count = int(first.size());
            if (count > 10) {
                kfgLogInfo(QStringLiteral("Reading the first ") + QStringLiteral("10") + QStringLiteral(" fields of ") +
                           QString::number(count));
                // FieldNames holds ten entries; the cap keeps the loop below inside the array.
                count = 10;
            }
            FMetadata.FieldCount = count;
            int index = 0;
            for (auto member = first.begin(); member != first.end() && index < count; ++member)
                FMetadata.FieldNames[index++] = chatText(member.key());
        }
        // A first item that is no object, or an empty one, leaves no fields. The call still
        // returns true then, so true means that a non-empty array was found, and Valid that its
        // fields are known.
        if (FMetadata.FieldCount < 1)
            FMetadataReset();
        else
            FMetadata.Valid = true;
        return true;
    } catch (...) {
        FMetadataReset();
        return false;
    }
}

// Fills the grid from FContent: row 0 takes the headings, column 0 the item number, and the fields
// follow from column 1. The grid is remembered in FGrid, on which the FGrid methods and
// cGridColumnToList work, so it has to stay alive while they are used.
bool kClassChatGpt::cResponseToMemo(QTableWidget* pGrid)
{
    FGrid = pGrid;
    try {
        if (!FGrid)
            throw std::logic_error("no grid");
        if (!cMetadataRead()) {
            kfgLogInfo(QStringLiteral("Error on try to read Metadata from the response 3"));
            return false;
        }
        const int columnCount = FMetadata.FieldCount + 1;
        FGrid->setColumnCount(columnCount);
        // FGridSetRow refuses a row that does not exist, so the heading row has to be there first.
        if (FGrid->rowCount() < 1)
            FGrid->setRowCount(1);
        QStringList header{QStringLiteral("#")};
        for (int i = 0; i < FMetadata.FieldCount; ++i)
            header << FMetadata.FieldNames[i];
        FGridSetRow(0, header);

        const ordered_json content = parseChatJson(FContent);
        if (content.is_discarded() || !content.is_object()) {
            kfgLogInfo(QStringLiteral("Error on trying to parse JSON response"));
            return false;
        }
        const ordered_json* array = chatMember(content, FMetadata.ArrayName);
        if (array && array->is_array()) {
            // Rows left from an earlier answer are emptied first, so that no name of that answer
            // stays behind in the row of an item that is no object.
            FGrid->setRowCount(1);
            // One row more than there are items, for the headings: 3 items need 4 rows.
            FGrid->setRowCount(int(array->size()) + 1);
            int row = 0;
            for (const ordered_json& item : *array) {
                ++row;
                // An item that is no object leaves its row blank, so later items still stand in
                // the row of their position in the array.
                if (!item.is_object())
                    continue;
                QStringList values{QString::number(row)};
                for (int i = 0; i < FMetadata.FieldCount; ++i) {
                    const ordered_json* value = chatMember(item, FMetadata.FieldNames[i]);
                    // A dash marks a member the item lacks; a member that is present with the
                    // value null is shown as "null".
                    values << (value ? chatJsonToString(value) : QStringLiteral("-"));
                }
                FGridSetRow(row, values);
            }
            // Measured last, since the widths depend on the text now in the cells. At most 11
            // columns arise here, within the 20 widths kept.
            FGridMeasureColumns();
            FGridSetColumnWidths(FColumnWidths, columnCount);
        }
        return true;
    } catch (...) {
        kfgLogInfo(QStringLiteral("Error on kClassChatGpt::cResponseToMemo."));
        return false;
    }
}

// The grid must already be large enough, as rows and columns are not added here. Fewer values than
// columns are allowed, and the remaining cells keep their content.
bool kClassChatGpt::FGridSetRow(int pRow, const QStringList& pValues)
{
    if (!FGrid || pRow < 0 || pRow >= FGrid->rowCount() || pValues.size() > FGrid->columnCount()) {
        kfgLogInfo(QStringLiteral("Erro: Quantidade de dados ou índice de linha inválidos."));
        return false;
    }
    for (int i = 0; i < pValues.size(); ++i)
        chatSetCell(FGrid, pRow, i, pValues.at(i));
    return true;
}

bool kClassChatGpt::FGridMeasureColumns()
{
    if (!FGrid || FGrid->columnCount() < 1 || FGrid->rowCount() < 1)
        return false;
    // Each width is the maximum over the rows, so leftovers of an earlier measurement would keep
    // columns too wide.
    FColumnWidths.fill(0);
    // Widths of columns beyond the twentieth are not kept.
    const int columns = std::min<int>(FGrid->columnCount(), int(FColumnWidths.size()));
    for (int row = 0; row < FGrid->rowCount(); ++row)
        for (int column = 0; column < columns; ++column) {
            const qsizetype length = chatCell(FGrid, row, column).size();
            // Weights in characters, not pixels: a length of 3 counts as 10, 12 as 20, 57 as 57
            // and 300 as 100. The bounds keep short columns readable and stop one long text from
            // taking the whole grid.
            const int width = length < 5 ? 10 : length < 20 ? 20 : length <= 100 ? int(length) : 100;
            FColumnWidths[column] = std::max(FColumnWidths[column], width);
        }
    return true;
}

// Shares the grid's width among the columns in proportion to their weights. With weights 10, 20
// and 70 and a grid 506 pixels wide whose rows all fit, 500 pixels remain, the factor is 5 and the
// columns become 50, 100 and 350 wide.
bool kClassChatGpt::FGridSetColumnWidths(const std::array<int, 20>& pWidths, int pCount)
{
    if (!FGrid || pCount != FGrid->columnCount() || pCount > int(pWidths.size())) {
        kfgLogInfo(QStringLiteral("Erro: O número de larguras fornecido deve corresponder ao número de colunas."));
        return false;
    }
    int sum = 0;
    for (int i = 0; i < pCount; ++i)
        sum += pWidths[i];
    // Also guards the division by sum below.
    if (sum <= 0)
        return false;
    // At least 1, because it is the divisor in the next step.
    const int rowHeight = std::max(1, FGrid->verticalHeader()->defaultSectionSize());
    const int visibleRows = FGrid->viewport()->height() / rowHeight;
    // More is held back when the rows do not all fit, as a vertical scroll bar then needs room
    // too.
    const int reserve = FGrid->rowCount() > visibleRows ? 24 : 6;
    const double factor = double(FGrid->width() - reserve) / sum;
    for (int i = 0; i < pCount; ++i)
        FGrid->setColumnWidth(i, int(factor * pWidths[i]));
    return true;
}

// Works on the grid last given to cResponseToMemo. Row 0 holds the headings there, so pFirstRow
// has to be 1 to get data only. Empty cells are added as empty texts, so entry i belongs to row
// pFirstRow + i when pFirstRow is not negative. The list is emptied even if the column is refused.
int kClassChatGpt::cGridColumnToList(int pColumn, QStringList& pList, int pFirstRow)
{
    pList.clear();
    if (!FGrid || pColumn < 0 || pColumn >= FGrid->columnCount()) {
        kfgLogInfo(QStringLiteral("Invalid Column Index: ") + QString::number(pColumn));
        return 0;
    }
    for (int row = std::max(pFirstRow, 0); row < FGrid->rowCount(); ++row)
        pList << chatCell(FGrid, row, pColumn);
    return int(pList.size());
}

// Reads the metadata anew from FContent, replacing what FMetadata held, and gives empty text if
// there is none.
QString kClassChatGpt::cMetadataText()
{
    if (!cMetadataRead()) {
        kfgLogInfo(QStringLiteral("Error on try to read Metadata from the response 2"));
        return QString();
    }
    if (!FMetadata.Valid) {
        kfgLogInfo(QStringLiteral("MetaData has no data."));
        return QString();
    }
    QString text = QStringLiteral("METADATA DETAILS:\r\n");
    text += QStringLiteral("a) Array name  = ") + FMetadata.ArrayName + QStringLiteral("\r\n");
    text += QStringLiteral("b) Field quant = ") + QString::number(FMetadata.FieldCount) + QStringLiteral("\r\n");
    text += QStringLiteral("c) Field names\r\n");
    int number = 0;
    // Runs over all ten places; unused ones are empty and skipped. The number is the position in
    // the array, padded to two digits as in 01 and 10.
    for (const QString& name : FMetadata.FieldNames) {
        ++number;
        if (name.isEmpty())
            continue;
        text += (number <= 9 ? QStringLiteral("    0") : QStringLiteral("    ")) + QString::number(number) +
                QStringLiteral(" = ") + name + QStringLiteral("\r\n");
    }
    return text;
}

// Chooses the path in cResponseExport: an array of choices goes to the grid, anything else, an
// unreadable reply included, is tried as a single response.
bool kClassChatGpt::FHasChoicesArray()
{
    const ordered_json root = parseChatJson(FRawAnswer());
    const ordered_json* choices = root.is_discarded() ? nullptr : chatMember(root, "choices");
    return choices && choices->is_array();
}

// Expects the message content to be a JSON document as a whole, with a non-empty array named
// "type"; no fence or surrounding text is cut away here. The first element sets the columns, and
// members that only later elements have are not exported. FGrid is not changed, so
// cGridColumnToList does not follow to this grid.
bool kClassChatGpt::FExportTypeArray(QTableWidget* pGrid)
{
    try {
        const ordered_json root = parseChatJson(FRawAnswer());
        if (root.is_discarded())
            throw std::runtime_error("Error parsing JSON.");
        const ordered_json* message = chatMessage(root);
        const ordered_json* content = message ? chatMember(*message, "content") : nullptr;
        if (!pGrid || !content || !content->is_string())
            return false;
        const ordered_json inner = parseChatJson(chatText(content->get_ref<const std::string&>()));
        const ordered_json* type = inner.is_discarded() ? nullptr : chatMember(inner, "type");
        if (!type || !type->is_array() || type->empty() || !type->front().is_object())
            return false;
        QStringList columns;
        for (auto member = type->front().begin(); member != type->front().end(); ++member)
            columns << chatText(member.key());
        pGrid->setColumnCount(int(columns.size()));
        pGrid->setRowCount(int(type->size()) + 1);
        for (int column = 0; column < columns.size(); ++column)
            chatSetCell(pGrid, 0, column, columns.at(column));
        int row = 0;
        for (const ordered_json& element : *type) {
            ++row;
            // Values are written in JSON form, so a string keeps its quotes here, unlike in
            // cResponseToMemo.
            for (int column = 0; column < columns.size(); ++column)
                if (const ordered_json* value = chatMember(element, columns.at(column)))
                    chatSetCell(pGrid, row, column, chatText(value->dump()));
        }
        return true;
    } catch (...) {
        return false;
    }
}

// Handles a reply whose "choices" is an object with "content" directly in it, not an array of
// messages. Content that is itself an object or an array counts as found but gives empty text.
bool kClassChatGpt::FReadSingleContent(QString& pText)
{
    const ordered_json root = parseChatJson(FRawAnswer());
    const ordered_json* choices = root.is_discarded() ? nullptr : chatMember(root, "choices");
    const ordered_json* content = choices && choices->is_object() ? chatMember(*choices, "content") : nullptr;
    if (!content)
        return false;
    pText = chatJsonToString(content);
    return true;
}

// Shows the reply to the user in the grid or in a message box and reports the outcome in a box
// either way. The grid is visible afterwards only if the array export succeeded; a null grid makes
// that export fail but does not hinder the single response.
bool kClassChatGpt::cResponseExport(QTableWidget* pGrid)
{
    bool ok = false;
    if (FHasChoicesArray()) {
        ok = FExportTypeArray(pGrid);
        if (pGrid)
            pGrid->setVisible(ok);
        kfgShowPlainMessage(ok ? QStringLiteral("Array of data exported to Grid")
                               : QStringLiteral("Error on export array to grid"));
    } else {
        QString text;
        ok = FReadSingleContent(text);
        if (pGrid)
            pGrid->setVisible(false);
        kfgShowPlainMessage(ok ? QStringLiteral("Response: \r\n\r\n") + chatShownText(text)
                               : QStringLiteral("Error on read single response"));
    }
    return ok;
}
