#pragma once

#include "ai/kChatSettings.h"
#include "ai/kClassChatCombo.h"

#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <array>

class QTableWidget;
class kRestClient;
class kRestRequest;
struct kRestResponse;

// Client of the chat-completion service: loads one question with its settings, sends it with the
// service key over the borrowed REST components, and reads the answer (status, content, finish
// reason, token usage, the data array inside the content) into a grid and lists. The key is
// kept only in memory and only ever goes into the Authorization header.
class kClassChatGpt : public kClassChatCombo
{
public:
    struct kQuestion
    {
        QString SystemText;
        QString UserText;
        QString AssistantText;
        QString Model;
        double Temperature = 0;
        int TokenLimit = 0;
        bool Prepared = false;
    };

    struct kMetadata
    {
        bool Valid = false;
        QString ArrayName;
        int FieldCount = 0;
        std::array<QString, 10> FieldNames;
    };

    kClassChatGpt();

    // Binds the components, the key and the service's base address (https, or http on a
    // loopback host). False with FLastError when a component is missing, the key is shorter than
    // 5 characters or the address is not accepted.
    bool cSetRestObjects(kRestClient* pClient, kRestRequest* pRequest, kRestResponse* pResponse,
                         const QString& pApiKey, const QString& pServiceAddress);
    // Sends "Hello" and checks the status; false with FLastError or a refused status.
    bool cConnectionTest();
    // Loads the texts and the request parameters; false only after an exception.
    bool cQuestionLoad(const QString& pSystem, const QString& pUser, const QString& pAssistant,
                       const kChatSettings& pSettings, const QString& pDataArrayName);
    // Builds header and body and sends; false with FErrorText when nothing was sent or the
    // transfer failed.
    bool cCompletions_Request();

    // Answer side.
    bool cCompletions();
    bool cResponseRead();
    bool cResponseStatusOk();
    bool cContentIsArray();
    bool cContentText(QString& pText);
    bool cMetadataRead();

    // Outputs.
    bool cResponseToMemo(QTableWidget* pGrid);
    int cGridColumnToList(int pColumn, QStringList& pList, int pFirstRow);
    QString cMetadataText();
    bool cResponseExport(QTableWidget* pGrid);

    // Internal steps.
    void FReset();
    void FAnswerReset();
    bool FPrepareHeader();
    bool FPrepareBody(const QString& pModel, const QString& pSystem, const QString& pUser, const QString& pAssistant,
                      double pTemperature, int pTokenLimit);
    // Reads the envelope into the answer members and copies the data array out.
    bool FResponseParse(nlohmann::ordered_json& pDataArray);
    static QString FCleanQuestionText(QString pText);
    static bool FStripJsonFence(QString& pText);
    static bool FIsAcceptedAddress(const QString& pAddress);
    void FMetadataReset();
    bool FGridSetRow(int pRow, const QStringList& pValues);
    bool FGridMeasureColumns();
    bool FGridSetColumnWidths(const std::array<int, 20>& pWidths, int pCount);
    bool FHasChoicesArray();
    bool FExportTypeArray(QTableWidget* pGrid);
    bool FReadSingleContent(QString& pText);
    QString FRawAnswer() const;

    kQuestion FQuestion;
    bool FResponseOk = false;
    int FChoiceCount = 0;
    QString FContent;
    int FPromptTokens = 0;
    int FCompletionTokens = 0;
    QString FFinishReason;
    bool FFinishedOnStop = false;
    QString FErrorText;
    kMetadata FMetadata;
    kRestClient* FRestClient = nullptr;
    kRestRequest* FRestRequest = nullptr;
    kRestResponse* FRestResponse = nullptr;
    std::array<int, 20> FColumnWidths{};
    QTableWidget* FGrid = nullptr;
    bool FObjectsReady = false;
    bool FConnectionOk = false;
    QString FLastError;
    QString FDataArrayName;
    std::array<QString, 10> FFieldNames;
    int FFieldCount = 0;
    int FNameFieldIndex = 0;
    int FDescriptionFieldIndex = 0;

private:
    QString FApiKey;
    QString FServiceAddress;
};
