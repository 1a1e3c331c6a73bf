// A chat-completion answer of 5,000 items (about 1.5 MB) read as the AI model creation reads it:
// status, envelope, data array and item listing, then its items written into the answer grid
// with measured column widths. Aim: under 300 ms in a Release build.
// BM_ChatAnswerRead: the read alone (the parses and the listing) of 1,000, 10,000 and 50,000
// items, which must grow with the answer's size, not with its square.
#include "BenchMain.h"

#include "ai/kClassChatGpt.h"
#include "ai/kRestClient.h"
#include "ai/kRestRequest.h"
#include "ai/kRestResponse.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTableWidget>

namespace {

// Builds the text of a whole reply for pItems items. The text depends on pItems alone, so runs of
// one size read identical input; with 0 items the array is empty but the envelope is still
// complete.
QString benchAnswer(int pItems)
{
    QJsonArray items;
    for (int i = 0; i < pItems; ++i)
        items.append(QJsonObject{
            {QStringLiteral("task"), QStringLiteral("Verify supplier contract clauses for purchase order %1").arg(i)},
            {QStringLiteral("description"),
             QStringLiteral("Checks every clause of the supplier contract against the purchase order, records the differences "
                            "and hands them to the buyer so that payment terms, prices and delivery dates match item %1.")
                 .arg(i)}});
    // The item list goes into the message as a string, not as a nested object. Serialising the
    // root escapes its quotes, so a reader has to parse twice: first the envelope, then the text
    // found in content.
    const QString content =
        QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("subtasks_array"), items}}).toJson(QJsonDocument::Compact));
    QJsonObject message{{QStringLiteral("role"), QStringLiteral("assistant")}, {QStringLiteral("content"), content}};
    QJsonObject choice{{QStringLiteral("index"), 0}, {QStringLiteral("message"), message},
                       {QStringLiteral("finish_reason"), QStringLiteral("stop")}};
    // The token counts are constants and do not follow pItems: an answer of 1,000 items reports
    // the same usage as one of 50,000.
    QJsonObject root{{QStringLiteral("choices"), QJsonArray{choice}},
                     {QStringLiteral("usage"), QJsonObject{{QStringLiteral("prompt_tokens"), 3000},
                                                           {QStringLiteral("completion_tokens"), 400000}}}};
    return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Compact));
}

void BM_ChatAnswerToGrid(benchmark::State& state)
{
    kRestClient client;
    kRestRequest request;
    kRestResponse response;
    kClassChatGpt gpt;
    gpt.cSetRestObjects(&client, &request, &response, QStringLiteral("bench-key"), QStringLiteral("http://127.0.0.1:9"));
    response.StatusCode = 200;
    // Filled once before the loop, so building the JSON is not part of the measured time.
    response.Content = benchAnswer(5000);
    state.counters["bytes"] = double(response.Content.toUtf8().size());
    QTableWidget grid;
    grid.resize(1000, 600);
    for (auto _ : state) {
        // Question and field list are set again in each iteration, so their cost is inside the
        // measured time. FFieldCount has to match the number of names given, here 2.
        gpt.cQuestionLoad(QString(), QStringLiteral("Question"), QString(), kChatSettings(), QStringLiteral("subtasks_array"));
        gpt.FFieldNames = {QStringLiteral("task"), QStringLiteral("description")};
        gpt.FFieldCount = 2;
        // The && order matters: the grid is written only after a successful read. The grid
        // outlives the iteration, so the check for 5001 rows, one more than the items, also fails
        // if a second pass appended to the first one's rows.
        if (!gpt.cResponseRead() || !gpt.cResponseToMemo(&grid) || grid.rowCount() != 5001)
            vimoBenchFail(state, "answer not read");
    }
}
BENCHMARK(BM_ChatAnswerToGrid)->Unit(benchmark::kMillisecond);

void BM_ChatAnswerRead(benchmark::State& state)
{
    const int items = int(state.range(0));
    kRestClient client;
    kRestRequest request;
    kRestResponse response;
    kClassChatGpt gpt;
    gpt.cSetRestObjects(&client, &request, &response, QStringLiteral("bench-key"), QStringLiteral("http://127.0.0.1:9"));
    response.StatusCode = 200;
    response.Content = benchAnswer(items);
    state.counters["bytes"] = double(response.Content.toUtf8().size());
    for (auto _ : state) {
        gpt.cQuestionLoad(QString(), QStringLiteral("Question"), QString(), kChatSettings(), QStringLiteral("subtasks_array"));
        gpt.FFieldNames = {QStringLiteral("task"), QStringLiteral("description")};
        gpt.FFieldCount = 2;
        if (!gpt.cResponseRead())
            vimoBenchFail(state, "answer not read");
    }
}
// Linear reading shows as about 10 times the time from 1,000 to 10,000 items and 5 times from
// there to 50,000; quadratic work would show as about 100 and 25 times.
BENCHMARK(BM_ChatAnswerRead)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return vimoBenchMain(argc, argv);
}
