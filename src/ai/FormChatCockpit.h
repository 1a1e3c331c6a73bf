#pragma once

#include "ai/kChatSettings.h"
#include "ai/kClassChatCombo.h"
#include "ai/kClassChatGpt.h"
#include "ai/kClassChatVimo.h"
#include "ai/kCompanyContext.h"
#include "ai/kModelSelection.h"
#include "ai/kRestClient.h"
#include "ai/kRestRequest.h"
#include "ai/kRestResponse.h"
#include "util/kSkinColors.h"

#include <QDialog>
#include <QStringList>

class AdoQuery;
class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QToolButton;
class TfrmChatAnswer;

// The AI cockpit: the two prompt texts of a chat request, the project's AI parameters, the
// command that sends them, token statistics and four views of the answer. It also holds the
// assistant's per-project state (profile, settings, the chat clients, the mapping coordinator)
// and offers the main window the steps of an AI model-creation request without being shown.
class TfrmChatCockpit : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmChatCockpit(QWidget* pParent = nullptr);
    ~TfrmChatCockpit() override;

    // Readers of the project's profile (objects-repository group); false, with nothing shown,
    // when the project has not exactly one such group, a required text is missing or the
    // database refuses.
    bool FReadCompanyContext(AdoQuery* pQuery, const QString& pDatabaseID);
    bool FReadChatSettings(AdoQuery* pQuery, const QString& pDatabaseID);
    void cApplySkin(const kSkinColors& pSkin);

    // Model-creation steps.
    static bool FIsModelTypeSupported(int pModelType);
    bool FCheckService();
    bool FPrepareQuestion(AdoQuery* pQuery, const QString& pModelID);
    bool FAskQuestion(const QString& pSystem, const QString& pUser, bool pShow);
    bool FGetAnswerLists(QStringList& pNames, QStringList& pDescriptions);

    // Handlers.
    void actGpt_RespondExecute();
    void actShowPrompt_ContextExecute();
    void actShowPrompt_QuestionExecute();
    void actShowResponse_CompleteExecute();
    void actShowResponse_JsonExecute();
    void actShowResponse_MetadataExecute();
    void actShowResponse_GridExecute();
    void cboTemperatureChange();
    void Button2Click();
    void Button1Click();
    void actCloseExecute();

    // Internal steps.
    void FSetInterfaceTexts();
    void FClearStatistics();
    bool FShowStatistics();
    bool FGetContextText(QString& pText) const;
    bool FGetQuestionText(QString& pText) const;
    QString FFieldText(int pColumn) const;
    bool FValidateChatSettings();
    bool FTestQuestion(const QString& pQuestion, QString& pAnswer, QString& pError);
    bool FReadSelection(const QString& pModelID);
    static QString FNormalizeLineBreaks(const QString& pText);
    void FHandFieldList();
    // Binds both chat clients to the service address and key of the ini file.
    void FBindService();

    AdoQuery* Query = nullptr;
    bool ServiceAvailable = false;
    QStringList ProfileDescriptions;
    kSkinColors Skin;
    kClassChatCombo OptionLists;
    kCompanyContext CompanyContext;
    kChatSettings ChatSettings;
    kModelSelection Selection;
    kRestClient API_Client;
    kRestRequest API_Request;
    kRestResponse API_Response;
    kRestClient AUX_Client;
    kRestRequest AUX_Request;
    kRestResponse AUX_Response;
    kClassChatGpt ChatClient;
    kClassChatGpt ServiceProbe;
    kClassChatVimo MappingCoordinator;
    TfrmChatAnswer* frmChatAnswer;

    QFrame* pnlForm;
    QFrame* pnlMenu;
    QLabel* lblFormTitle;
    QPushButton* btnClose;
    QFrame* pnlQuestion;
    QLabel* titleQuestion;
    QFrame* pnlQuestionFull;
    QLabel* subtitleContext;
    QLabel* subtitleQuestion;
    QToolButton* SpeedButton5;
    QToolButton* SpeedButton6;
    QPlainTextEdit* memRoleSystem;
    QPlainTextEdit* memRoleUser;
    QFrame* pnlIntelligence;
    QLabel* titleIntelligence;
    QFrame* pnlParameters;
    QLabel* subtitleParameters;
    QLabel* lblModel;
    QLabel* lblTemperature;
    QLabel* lblTokens;
    QLabel* lblLanguage;
    QComboBox* cboModel;
    QComboBox* cboTemperature;
    QComboBox* cboTokens;
    QComboBox* cboLanguage;
    QFrame* pnlResponse;
    QLabel* titleResponse;
    QFrame* pnlStatistics;
    QLabel* subtitleStatistics;
    QLabel* lblResponseEvaluation;
    QLabel* lblTokensForQuestion;
    QLabel* lblTokensForResponse;
    QLabel* pnlResponseAnalysis;
    QLabel* pnlTokensQuestion;
    QLabel* pnlTokensResponse;
    QFrame* pnlDetails;
    QLabel* subtitleDetails;
    QPushButton* btnResponseComplete;
    QPushButton* btnResponseJson;
    QPushButton* btnResponseMetadata;
    QPushButton* btnResponseGrid;
    QFrame* pnlRunAgain;
    QLabel* subtitleRunAgain;
    QPushButton* btnChatSuggest;
    QPushButton* Button2;
    QPushButton* Button1;
    QTableWidget* grdTemp;
    QAction* actGpt_Respond;
    QAction* actShowResponse_Complete;
    QAction* actShowResponse_Json;
    QAction* actShowResponse_Metadata;
    QAction* actShowResponse_Grid;
    QAction* actClose;
    QAction* actShowPrompt_Context;
    QAction* actShowPrompt_Question;

protected:
    void showEvent(QShowEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void FShowView(const QString& pTitle, const QString& pText);
};
