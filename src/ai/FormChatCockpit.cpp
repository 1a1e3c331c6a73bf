/*
 * Lets the user edit the context and question of an AI prompt, send them and inspect the answer,
 * and offers callers the same request as methods. FReadCompanyContext and FReadChatSettings load
 * stored values, and FPrepareQuestion then builds the two prompt texts. actGpt_RespondExecute
 * sends what the memos hold, FAskQuestion what its caller passes; both use ChatClient, whose state
 * the statistics and views read afterwards. FGetAnswerLists finally takes names and descriptions
 * from the grid of frmChatAnswer. The database readers share Query, so each new statement replaces
 * the previous result.
 */
#include "ai/FormChatCockpit.h"

#include "ai/FormChatAnswer.h"
#include "ai/kfgChatService.h"
#include "ai/kfgChatWindows.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "repository/kfgRecords.h"
#include "util/kMessageWindows.h"
#include "util/kfgForms.h"
#include "util/kfgMessages.h"
#include "util/kfgTitles.h"

#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

// Shared tail of the two SELECT statements on dbGroup. The leading space separates it from the
// last column name, and both statements must bind :DatabaseID and :Name.
const QString cockpitGroupSql = QStringLiteral(" FROM dbGroup  WHERE DatabaseID = :DatabaseID AND Name = :Name");
const QString cockpitRepositoryName = QStringLiteral("VIMO_Objects_Repository");

QLabel* cockpitValuePanel(QWidget* pParent)
{
    QLabel* panel = kfgChatLabel(pParent, true);
    panel->setAlignment(Qt::AlignCenter);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setMinimumWidth(140);
    panel->setAutoFillBackground(true);
    return panel;
}

}  // namespace

TfrmChatCockpit::TfrmChatCockpit(QWidget* pParent) : QDialog(pParent)
{
    setObjectName(QStringLiteral("frmChatCockpit"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setModal(true);
    resize(1003, 732);
    // One blank entry for each profile index from 0 to 20, the range that FValidateChatSettings
    // accepts and cboTemperatureChange looks up.
    for (int i = 0; i < 21; ++i)
        ProfileDescriptions << QString();
    // One viewer serves every view for the life of this window. Its grid is also working storage:
    // FAskQuestion writes the answer there and FGetAnswerLists reads it back, even if the viewer
    // was not opened.
    frmChatAnswer = new TfrmChatAnswer(this);

    QVBoxLayout* form = nullptr;
    // Sets the panels, the title label and the layout pointer form; all panes below are built on
    // them, and the event filters need the finished pointers.
    QHBoxLayout* menu = kfgChatFrame(this, pnlForm, pnlMenu, lblFormTitle, form);
    btnClose = new QPushButton(pnlMenu);
    menu->addWidget(btnClose);
    pnlMenu->installEventFilter(this);
    lblFormTitle->installEventFilter(this);

    // Prompt pane: context and question side by side.
    pnlQuestion = new QFrame(pnlForm);
    auto* question = new QVBoxLayout(pnlQuestion);
    titleQuestion = kfgChatLabel(pnlQuestion, true);
    question->addWidget(titleQuestion);
    pnlQuestionFull = new QFrame(pnlQuestion);
    auto* halves = new QGridLayout(pnlQuestionFull);
    subtitleContext = kfgChatLabel(pnlQuestionFull, true);
    subtitleQuestion = kfgChatLabel(pnlQuestionFull, true);
    SpeedButton5 = new QToolButton(pnlQuestionFull);
    SpeedButton6 = new QToolButton(pnlQuestionFull);
    memRoleSystem = new QPlainTextEdit(pnlQuestionFull);
    memRoleUser = new QPlainTextEdit(pnlQuestionFull);
    for (QPlainTextEdit* memo : {memRoleSystem, memRoleUser})
        memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memRoleSystem->setToolTip(QStringLiteral("Define ChatGPT Agent directives"));
    memRoleUser->setToolTip(QStringLiteral("Define the question to be answered"));
    auto* contextHead = new QHBoxLayout;
    contextHead->addWidget(subtitleContext, 1);
    contextHead->addWidget(SpeedButton5);
    auto* questionHead = new QHBoxLayout;
    questionHead->addWidget(subtitleQuestion, 1);
    questionHead->addWidget(SpeedButton6);
    halves->addLayout(contextHead, 0, 0);
    halves->addLayout(questionHead, 0, 1);
    halves->addWidget(memRoleSystem, 1, 0);
    halves->addWidget(memRoleUser, 1, 1);
    question->addWidget(pnlQuestionFull, 1);
    form->addWidget(pnlQuestion, 3);

    auto* lower = new QHBoxLayout;
    // Parameters pane.
    pnlIntelligence = new QFrame(pnlForm);
    auto* intelligence = new QVBoxLayout(pnlIntelligence);
    titleIntelligence = kfgChatLabel(pnlIntelligence, true);
    intelligence->addWidget(titleIntelligence);
    pnlParameters = new QFrame(pnlIntelligence);
    auto* parameters = new QFormLayout(pnlParameters);
    subtitleParameters = kfgChatLabel(pnlParameters, true);
    parameters->addRow(subtitleParameters);
    lblModel = kfgChatLabel(pnlParameters);
    lblTemperature = kfgChatLabel(pnlParameters);
    lblTokens = kfgChatLabel(pnlParameters);
    lblLanguage = kfgChatLabel(pnlParameters);
    cboModel = new QComboBox(pnlParameters);
    cboTemperature = new QComboBox(pnlParameters);
    cboTokens = new QComboBox(pnlParameters);
    cboLanguage = new QComboBox(pnlParameters);
    parameters->addRow(lblModel, cboModel);
    parameters->addRow(lblTemperature, cboTemperature);
    parameters->addRow(lblTokens, cboTokens);
    parameters->addRow(lblLanguage, cboLanguage);
    intelligence->addWidget(pnlParameters, 1);
    lower->addWidget(pnlIntelligence, 1);

    // Response pane: statistics, the four views, run again.
    pnlResponse = new QFrame(pnlForm);
    auto* response = new QVBoxLayout(pnlResponse);
    titleResponse = kfgChatLabel(pnlResponse, true);
    response->addWidget(titleResponse);
    auto* groups = new QHBoxLayout;
    pnlStatistics = new QFrame(pnlResponse);
    auto* statistics = new QFormLayout(pnlStatistics);
    subtitleStatistics = kfgChatLabel(pnlStatistics, true);
    statistics->addRow(subtitleStatistics);
    lblResponseEvaluation = kfgChatLabel(pnlStatistics);
    lblTokensForQuestion = kfgChatLabel(pnlStatistics);
    lblTokensForResponse = kfgChatLabel(pnlStatistics);
    pnlResponseAnalysis = cockpitValuePanel(pnlStatistics);
    pnlTokensQuestion = cockpitValuePanel(pnlStatistics);
    pnlTokensResponse = cockpitValuePanel(pnlStatistics);
    statistics->addRow(lblResponseEvaluation, pnlResponseAnalysis);
    statistics->addRow(lblTokensForQuestion, pnlTokensQuestion);
    statistics->addRow(lblTokensForResponse, pnlTokensResponse);
    groups->addWidget(pnlStatistics, 2);
    pnlDetails = new QFrame(pnlResponse);
    auto* details = new QGridLayout(pnlDetails);
    subtitleDetails = kfgChatLabel(pnlDetails, true);
    details->addWidget(subtitleDetails, 0, 0, 1, 2);
    btnResponseComplete = new QPushButton(pnlDetails);
    btnResponseJson = new QPushButton(pnlDetails);
    btnResponseMetadata = new QPushButton(pnlDetails);
    btnResponseGrid = new QPushButton(pnlDetails);
    details->addWidget(btnResponseComplete, 1, 0);
    details->addWidget(btnResponseJson, 1, 1);
    details->addWidget(btnResponseMetadata, 2, 0);
    details->addWidget(btnResponseGrid, 2, 1);
    groups->addWidget(pnlDetails, 2);
    pnlRunAgain = new QFrame(pnlResponse);
    auto* runAgain = new QVBoxLayout(pnlRunAgain);
    subtitleRunAgain = kfgChatLabel(pnlRunAgain, true);
    btnChatSuggest = new QPushButton(pnlRunAgain);
    Button2 = new QPushButton(QStringLiteral("SQ"), pnlRunAgain);
    Button1 = new QPushButton(QStringLiteral("Pulo Gato"), pnlRunAgain);
    runAgain->addWidget(subtitleRunAgain);
    runAgain->addWidget(btnChatSuggest);
    auto* small = new QHBoxLayout;
    small->addWidget(Button2);
    small->addWidget(Button1);
    runAgain->addLayout(small);
    groups->addWidget(pnlRunAgain, 1);
    response->addLayout(groups, 1);
    lower->addWidget(pnlResponse, 2);
    form->addLayout(lower, 2);

    // Subtitles keep their text height; the groups' spare room goes below them.
    for (QLabel* subtitle : {subtitleContext, subtitleQuestion, subtitleParameters, subtitleStatistics, subtitleDetails, subtitleRunAgain})
        subtitle->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The empty row 3 takes all spare height, so the two rows of view buttons stay directly under
    // their subtitle.
    details->setRowStretch(3, 1);
    runAgain->addStretch(1);
    // Stays hidden; it only serves as the target grid for Button1Click.
    grdTemp = new QTableWidget(pnlForm);
    grdTemp->hide();

    // Creates an action, adds it to the window and connects it to a handler. Adding it matters for
    // shortcuts: the Escape key given to actClose works only because the action belongs to this
    // widget.
    const auto action = [this](void (TfrmChatCockpit::*pHandler)()) {
        auto* created = new QAction(this);
        addAction(created);
        connect(created, &QAction::triggered, this, pHandler);
        return created;
    };
    actGpt_Respond = action(&TfrmChatCockpit::actGpt_RespondExecute);
    actShowResponse_Complete = action(&TfrmChatCockpit::actShowResponse_CompleteExecute);
    actShowResponse_Json = action(&TfrmChatCockpit::actShowResponse_JsonExecute);
    actShowResponse_Metadata = action(&TfrmChatCockpit::actShowResponse_MetadataExecute);
    actShowResponse_Grid = action(&TfrmChatCockpit::actShowResponse_GridExecute);
    actClose = action(&TfrmChatCockpit::actCloseExecute);
    actShowPrompt_Context = action(&TfrmChatCockpit::actShowPrompt_ContextExecute);
    actShowPrompt_Question = action(&TfrmChatCockpit::actShowPrompt_QuestionExecute);
    actShowResponse_Json->setEnabled(false);
    actShowResponse_Metadata->setEnabled(false);
    actShowResponse_Grid->setEnabled(false);
    kfgChatBindButton(btnClose, actClose);
    kfgChatBindButton(btnChatSuggest, actGpt_Respond);
    kfgChatBindButton(btnResponseComplete, actShowResponse_Complete);
    kfgChatBindButton(btnResponseJson, actShowResponse_Json);
    kfgChatBindButton(btnResponseMetadata, actShowResponse_Metadata);
    kfgChatBindButton(btnResponseGrid, actShowResponse_Grid);
    kfgChatBindButton(SpeedButton5, actShowPrompt_Context);
    kfgChatBindButton(SpeedButton6, actShowPrompt_Question);
    connect(Button2, &QPushButton::clicked, this, &TfrmChatCockpit::Button2Click);
    connect(Button1, &QPushButton::clicked, this, &TfrmChatCockpit::Button1Click);
    // Connected before the lists are filled, so filling cboTemperature in FSetInterfaceTexts can
    // already call the handler. That is why the handler checks its index and whether the window is
    // visible.
    connect(cboTemperature, &QComboBox::currentIndexChanged, this, &TfrmChatCockpit::cboTemperatureChange);

    // OptionLists must know its combo boxes before FSetInterfaceTexts fills the lists through it.
    OptionLists.cSetCombos(cboModel, cboTemperature, cboTokens, cboLanguage);
    OptionLists.cSetLabels(lblModel, lblTemperature, lblTokens, lblLanguage);
    OptionLists.cSetFieldNames(QStringLiteral("FreeText11"), QStringLiteral("FreeValue01"), QStringLiteral("FreeValue02"),
                               QStringLiteral("FreeValue03"));
    API_Client.Accept = AUX_Client.Accept = QStringLiteral("application/json, text/plain; q=0.9, text/html;q=0.8,");
    API_Client.AcceptCharset = AUX_Client.AcceptCharset = QStringLiteral("UTF-8, *;q=0.8");
    FBindService();
    FSetInterfaceTexts();
    // Needs pnlResponse and the three value panels, and puts a dash in each until there is an
    // answer.
    FClearStatistics();
}

TfrmChatCockpit::~TfrmChatCockpit() = default;

void TfrmChatCockpit::FBindService()
{
    // Read at every use: the user may enter or change the service in the project profile while
    // this window lives on.
    const QString key = kfgChatServiceKey();
    const QString address = kfgChatServiceAddress();
    // ChatClient and ServiceProbe get separate client, request and response objects. A connection
    // test therefore leaves API_Response alone, whose Content the complete view shows.
    ChatClient.cSetRestObjects(&API_Client, &API_Request, &API_Response, key, address);
    ServiceProbe.cSetRestObjects(&AUX_Client, &AUX_Request, &AUX_Response, key, address);
}

void TfrmChatCockpit::FSetInterfaceTexts()
{
    setWindowTitle(QStringLiteral("Artificial Intelligence Cockpit for VIMO"));
    lblFormTitle->setText(kfgSpacedTitle(QStringLiteral("Cockpit de la Inteligencia Artificial"), true));
    titleQuestion->setText(QStringLiteral("PROMPT"));
    subtitleContext->setText(QStringLiteral("  CONTEXTO"));
    subtitleQuestion->setText(QStringLiteral("  PREGUNTA"));
    titleIntelligence->setText(QStringLiteral("INTELIGENCIA ARTIFICIAL"));
    subtitleParameters->setText(QStringLiteral("  PARÁMETROS"));
    titleResponse->setText(QStringLiteral("RESPUESTA"));
    subtitleStatistics->setText(QStringLiteral("  ESTADÍSTICAS"));
    subtitleDetails->setText(QStringLiteral("  DETALLES"));
    subtitleRunAgain->setText(QStringLiteral("  EJECUTAR NUEVAMENTE"));
    lblResponseEvaluation->setText(QStringLiteral("Evaluación general"));
    lblTokensForQuestion->setText(QStringLiteral("Tokens para pregunta"));
    lblTokensForResponse->setText(QStringLiteral("Tokens para respuesta"));
    actGpt_Respond->setText(QStringLiteral("Responder"));
    actShowResponse_Complete->setText(QStringLiteral("Completa"));
    actShowResponse_Json->setText(QStringLiteral("JSON"));
    actShowResponse_Metadata->setText(QStringLiteral("Metadatos"));
    actShowResponse_Grid->setText(QStringLiteral("Grid"));
    actClose->setText(QStringLiteral("Close"));
    actClose->setShortcut(Qt::Key_Escape);
    actShowPrompt_Context->setText(QStringLiteral("..."));
    actShowPrompt_Question->setText(QStringLiteral("..."));
    OptionLists.cFillModel(QStringLiteral("gpt-4o-mini"));
    OptionLists.cFillProfile(ProfileDescriptions);
    OptionLists.cFillTokens();
    OptionLists.cFillLanguage();
}

void TfrmChatCockpit::cApplySkin(const kSkinColors& pSkin)
{
    // Kept because the answer viewer is coloured later, each time a view is opened, and not here.
    Skin = pSkin;
    kfgChatPaint(this, kfgSkinColor(pSkin, 1));
    kfgChatPaint(pnlMenu, kfgSkinColor(pSkin, 3));
    kfgSkinTextOn(lblFormTitle, kfgSkinColor(pSkin, 3));
    kfgChatPaint(pnlForm, kfgSkinColor(pSkin, 2));
    for (QWidget* pane : {static_cast<QWidget*>(pnlQuestion), static_cast<QWidget*>(pnlIntelligence), static_cast<QWidget*>(pnlResponse)})
        kfgChatPaint(pane, kfgSkinColor(pSkin, 5));
    for (QWidget* group : {pnlQuestionFull, pnlParameters, pnlStatistics, pnlDetails, pnlRunAgain})
        kfgChatPaint(group, kfgSkinColor(pSkin, 8));
    for (QLabel* subtitle : {subtitleContext, subtitleQuestion, subtitleParameters, subtitleStatistics, subtitleDetails, subtitleRunAgain}) {
        // The background is painted first, then the text colour is set for that same skin entry,
        // as for the form title.
        kfgChatPaint(subtitle, kfgSkinColor(pSkin, 7));
        kfgSkinTextOn(subtitle, kfgSkinColor(pSkin, 7));
    }
    // The casts give all entries one type; a braced list that mixes text editors and combo boxes
    // has no common element type for the loop to deduce.
    for (QWidget* field : {static_cast<QWidget*>(memRoleSystem), static_cast<QWidget*>(memRoleUser), static_cast<QWidget*>(cboModel),
                           static_cast<QWidget*>(cboTemperature), static_cast<QWidget*>(cboTokens), static_cast<QWidget*>(cboLanguage)})
        kfgChatPaint(field, kfgSkinColor(pSkin, 10));
}

// Repeats the service check at each showing, because key and address may have changed since the
// last one. Without a connection only the respond action is disabled; the prompt can still be
// edited. The statistics are refreshed as well, so an answer obtained through FAskQuestion before
// the window opened appears here.
void TfrmChatCockpit::showEvent(QShowEvent* pEvent)
{
    QDialog::showEvent(pEvent);
    if (parentWidget())
        kfgCenterForm(this, parentWidget()->window());
    FBindService();
    ServiceAvailable = ServiceProbe.cConnectionTest();
    actGpt_Respond->setEnabled(ServiceAvailable);
    FShowStatistics();
}

bool TfrmChatCockpit::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if ((pWatched == pnlMenu || pWatched == lblFormTitle) && pEvent->type() == QEvent::MouseButtonPress)
        kfgDragWindow(this, static_cast<QMouseEvent*>(pEvent)->button());
    return QDialog::eventFilter(pWatched, pEvent);
}

// Reads a column of the current row as text and treats a stored "0" as no value, so a company name
// of "0" comes back empty and fails the length check in FReadCompanyContext. Query must be open.
QString TfrmChatCockpit::FFieldText(int pColumn) const
{
    const QString text = Query->Fields(pColumn)->AsString();
    return text == QLatin1String("0") ? QString() : text;
}

// Loads the ten company texts and passes them to MappingCoordinator, but only if the repository
// has exactly one matching group and the required texts are long enough. On false the coordinator
// is not loaded, though CompanyContext may already hold the new values. Exceptions also end in
// false.
bool TfrmChatCockpit::FReadCompanyContext(AdoQuery* pQuery, const QString& pDatabaseID)
{
    try {
        // Kept in the member because FFieldText reads from it; the pointer stays set after this
        // method returns.
        Query = pQuery;
        if (!kfgQueryOpen(Query,
                          QStringLiteral("SELECT FreeText01, FreeText02, FreeText03, FreeText04, FreeText05,"
                                         " FreeText06, FreeText07, FreeText08, FreeText09, FreeText10") + cockpitGroupSql,
                          {{QStringLiteral("DatabaseID"), pDatabaseID}, {QStringLiteral("Name"), cockpitRepositoryName}}) ||
            Query->RecordCount() != 1)
            return false;
        kCompanyContext& c = CompanyContext;
        // The order must match the SELECT list column by column, as the loop pairs them by index:
        // FreeText01 goes to Name, FreeText04 to Industry, FreeText10 to ErpSystem.
        QString* members[] = {&c.Name,     &c.Website,   &c.Mission,    &c.Industry,    &c.Products,
                              &c.Services, &c.Geography, &c.Regulatory, &c.Competitors, &c.ErpSystem};
        for (int i = 0; i < 10; ++i)
            *members[i] = FFieldText(i);
        // Only these four texts are required; the other six may be empty. A website of three
        // characters is refused, one of four passes.
        if (c.Name.size() < 1 || c.Website.size() < 4 || c.Industry.size() < 4 || c.Competitors.size() < 4)
            return false;
        MappingCoordinator.cCompanyContextLoad(CompanyContext);
        return true;
    } catch (...) {
        return false;
    }
}

// Replaces each invalid setting by its default instead of rejecting the whole set. ProfileIndex 21
// becomes 5, TokenLimit -2 becomes -1, while 0 and 99999 are kept as they are. False is returned
// only after an exception.
bool TfrmChatCockpit::FValidateChatSettings()
{
    try {
        kChatSettings& s = ChatSettings;
        if (!kClassChatCombo::cIsValidModel(s.Model))
            s.Model = QStringLiteral("gpt-4o-mini");
        if (s.ProfileIndex < 0 || s.ProfileIndex > 20)
            s.ProfileIndex = 5;
        if (s.TokenLimit < -1 || s.TokenLimit > 99999)
            s.TokenLimit = -1;
        if (!kClassChatCombo::cIsValidLanguage(s.LanguageCode))
            s.LanguageCode = 13;
        // The three language texts are derived after the code has been corrected, so they belong
        // to the code that is finally used.
        s.LanguageName = kClassChatCombo::cLanguageNameEnglish(s.LanguageCode);
        s.LanguageDisplayName = kClassChatCombo::cLanguageName(s.LanguageCode);
        s.LanguageTag = kClassChatCombo::cLanguageIso(s.LanguageCode);
        return true;
    } catch (...) {
        return false;
    }
}

// Reads the four stored settings, repairs them and hands the same values to the combo boxes and to
// MappingCoordinator. Without exactly one group row it returns false and leaves ChatSettings as it
// was.
bool TfrmChatCockpit::FReadChatSettings(AdoQuery* pQuery, const QString& pDatabaseID)
{
    try {
        Query = pQuery;
        if (!kfgQueryOpen(Query, QStringLiteral("SELECT FreeText11, FreeValue01, FreeValue02, FreeValue03") + cockpitGroupSql,
                          {{QStringLiteral("DatabaseID"), pDatabaseID}, {QStringLiteral("Name"), cockpitRepositoryName}}) ||
            Query->RecordCount() != 1)
            return false;
        // NULL columns get the same defaults that FValidateChatSettings uses for invalid values;
        // the two sets must be changed together.
        ChatSettings.Model = Query->Fields(0)->IsNull() ? QStringLiteral("gpt-4o-mini") : Query->Fields(0)->AsString();
        ChatSettings.ProfileIndex = Query->Fields(1)->IsNull() ? 5 : Query->Fields(1)->AsInteger();
        ChatSettings.TokenLimit = Query->Fields(2)->IsNull() ? -1 : Query->Fields(2)->AsInteger();
        ChatSettings.LanguageCode = Query->Fields(3)->IsNull() ? 13 : Query->Fields(3)->AsInteger();
        // Runs before the values are passed on, so neither the combo boxes nor the coordinator see
        // an index or code out of range.
        if (!FValidateChatSettings())
            return false;
        OptionLists.cSelectValues(ChatSettings.Model, ChatSettings.ProfileIndex, ChatSettings.TokenLimit, ChatSettings.LanguageCode);
        MappingCoordinator.cChatSettingsLoad(ChatSettings);
        return true;
    } catch (...) {
        return false;
    }
}

void TfrmChatCockpit::FClearStatistics()
{
    // Takes the pane's present background, so a green or red evaluation panel blends in with its
    // surroundings again.
    const QColor colour = pnlResponse->palette().color(QPalette::Window);
    for (QLabel* panel : {pnlResponseAnalysis, pnlTokensQuestion, pnlTokensResponse}) {
        panel->setText(QStringLiteral("-"));
        QPalette palette = panel->palette();
        palette.setColor(QPalette::Window, colour);
        panel->setPalette(palette);
    }
}

// Turns the state of ChatClient into one of three displays. No tokens: dashes, and all views off.
// Tokens and a regular stop: "Success" on green, and all views on. Tokens but another finish
// reason: that reason on red, and only the complete view on. With 120 question and 80 answer
// tokens and a normal stop it shows both numbers and returns true, the only case that does.
bool TfrmChatCockpit::FShowStatistics()
{
    QAction* views[] = {actShowResponse_Complete, actShowResponse_Json, actShowResponse_Metadata, actShowResponse_Grid};
    try {
        const int q = ChatClient.FPromptTokens;
        const int r = ChatClient.FCompletionTokens;
        // The token counts decide whether there is an answer at all; the finish reason is looked
        // at only when their sum is positive.
        if (q + r <= 0) {
            FClearStatistics();
            for (QAction* view : views)
                view->setEnabled(false);
            return false;
        }
        pnlTokensQuestion->setText(QString::number(q));
        pnlTokensResponse->setText(QString::number(r));
        QPalette palette = pnlResponseAnalysis->palette();
        if (ChatClient.FFinishedOnStop) {
            pnlResponseAnalysis->setText(QStringLiteral("Success"));
            palette.setColor(QPalette::Window, QColor(145, 217, 150));
            pnlResponseAnalysis->setPalette(palette);
            for (QAction* view : views)
                view->setEnabled(true);
            return true;
        }
        pnlResponseAnalysis->setText(ChatClient.FFinishReason);
        palette.setColor(QPalette::Window, QColor(240, 122, 122));
        pnlResponseAnalysis->setPalette(palette);
        // The other views work on the answer's content, which is not offered unless the service
        // ended it regularly; the complete view shows the response as received.
        for (QAction* view : views)
            view->setEnabled(view == actShowResponse_Complete);
        return false;
    } catch (...) {
        FClearStatistics();
        for (QAction* view : views)
            view->setEnabled(false);
        return false;
    }
}

bool TfrmChatCockpit::FGetContextText(QString& pText) const
{
    pText = memRoleSystem->toPlainText().trimmed();
    return true;
}

// Builds the question to send from the memo: the trimmed text, a sentence naming the answer
// language and the demand for a single JSON array. Fewer than three characters after trimming
// bring up a message and return false, with pText unchanged. "  ab " counts as two and is refused.
bool TfrmChatCockpit::FGetQuestionText(QString& pText) const
{
    const QString question = memRoleUser->toPlainText().trimmed();
    if (question.size() < 3) {
        kfgShowPlainMessage(QStringLiteral("Por favor especifique melhor a pergunta"));
        return false;
    }
    pText = question + QStringLiteral("\r\n");
    // Without a selected language the sentence falls back to Portuguese; otherwise the text shown
    // in the combo box is inserted.
    if (cboLanguage->currentIndex() < 0)
        pText += QStringLiteral("Para elaborar a resposta, por favor considere o idioma Português BR.\r\n");
    else
        pText += QStringLiteral("Para elaborar a resposta, por favor considere o idioma  ") + cboLanguage->currentText() +
                 QStringLiteral(".\r\n");
    pText += QStringLiteral("A reposta deve ser apresentada no formato JSON, obrigatoriamente organizada em um JSON Array "
                            "único.\r\nEste JSON Array único deve ter o nome HaldDataArray.");
    return true;
}

// Tells ChatClient which keys the answer's items have and which of them are name and description;
// FGetAnswerLists later uses these two indexes. Both senders call it after cQuestionLoad and
// before cCompletions.
void TfrmChatCockpit::FHandFieldList()
{
    // Copies ten names at most, the same limit that FGetAnswerLists checks before it looks up a
    // name.
    for (int i = 0; i < MappingCoordinator.FieldCount && i < 10; ++i)
        ChatClient.FFieldNames[i] = MappingCoordinator.FieldNames[i];
    ChatClient.FFieldCount = MappingCoordinator.FieldCount;
    ChatClient.FNameFieldIndex = MappingCoordinator.NameFieldIndex;
    ChatClient.FDescriptionFieldIndex = MappingCoordinator.DescriptionFieldIndex;
}

void TfrmChatCockpit::actGpt_RespondExecute()
{
    // Clears the old figures before anything can stop the request, so they are not taken for the
    // result of a question that was refused.
    FClearStatistics();
    QString context;
    QString question;
    FGetContextText(context);
    if (!FGetQuestionText(question))
        return;
    if (!ChatClient.cQuestionLoad(context, question, QString(), ChatSettings, MappingCoordinator.cGetDataArrayName()))
        return;
    FHandFieldList();
    // The result is not tested here: FShowStatistics reads the client's counts and finish reason
    // and shows the outcome either way.
    ChatClient.cCompletions();
    FShowStatistics();
}

// Common path of the text views. The skin is applied each time because the viewer keeps no link to
// this window's colours, and exec blocks until the user closes it.
void TfrmChatCockpit::FShowView(const QString& pTitle, const QString& pText)
{
    frmChatAnswer->cApplySkin(Skin);
    frmChatAnswer->cShowText(pTitle, pText);
    frmChatAnswer->exec();
}

void TfrmChatCockpit::actShowPrompt_ContextExecute()
{
    FShowView(titleQuestion->text() + QStringLiteral(" / ") + subtitleContext->text(), memRoleSystem->toPlainText());
}

void TfrmChatCockpit::actShowPrompt_QuestionExecute()
{
    FShowView(titleQuestion->text() + QStringLiteral(" / ") + subtitleQuestion->text(), memRoleUser->toPlainText());
}

void TfrmChatCockpit::actShowResponse_CompleteExecute()
{
    FShowView(titleResponse->text() + QStringLiteral(" / ") + subtitleDetails->text() + QStringLiteral(" / ") +
                  actShowResponse_Complete->text(),
              API_Response.Content);
}

void TfrmChatCockpit::actShowResponse_JsonExecute()
{
    FShowView(titleResponse->text() + QStringLiteral(" / ") + subtitleDetails->text() + QStringLiteral(" / ") +
                  actShowResponse_Json->text(),
              ChatClient.FContent);
}

void TfrmChatCockpit::actShowResponse_MetadataExecute()
{
    FShowView(titleResponse->text() + QStringLiteral(" / ") + subtitleDetails->text() + QStringLiteral(" / ") +
                  actShowResponse_Metadata->text(),
              ChatClient.cMetadataText());
}

void TfrmChatCockpit::actShowResponse_GridExecute()
{
    // The grid is filled from the answer before the viewer opens; if that fails, no window
    // appears.
    if (!ChatClient.cResponseToMemo(frmChatAnswer->grdData))
        return;
    frmChatAnswer->cApplySkin(Skin);
    frmChatAnswer->cShowGrid(titleResponse->text() + QStringLiteral(" / ") + subtitleDetails->text() + QStringLiteral(" / ") +
                             actShowResponse_Grid->text());
    frmChatAnswer->exec();
}

void TfrmChatCockpit::cboTemperatureChange()
{
    const int index = cboTemperature->currentIndex();
    // An index of -1 means no selection, as while the list is being cleared. Entries still blank
    // count as having no description, and the tooltip then stays as it was.
    if (index < 0 || index > 20 || index >= ProfileDescriptions.size() || ProfileDescriptions[index].isEmpty())
        return;
    cboTemperature->setToolTip(ProfileDescriptions[index]);
    // The description pops up at the mouse only while the window is visible, so loading settings
    // beforehand brings up nothing.
    if (isVisible())
        QToolTip::showText(QCursor::pos(), ProfileDescriptions[index], cboTemperature);
}

// Sends a question without context and expects plain text back. The copy takes the new request, so
// the token counts and finish state held in ChatClient remain those of the last real answer. The
// steps are called one by one so that each failure gets its own text in pError.
bool TfrmChatCockpit::FTestQuestion(const QString& pQuestion, QString& pAnswer, QString& pError)
{
    kClassChatGpt copy = ChatClient;
    if (!copy.cQuestionLoad(QString(), pQuestion, QString(), ChatSettings, QString())) {
        pError = QStringLiteral("Error on cQuestionLoad");
        return false;
    }
    if (!copy.cCompletions_Request()) {
        pError = QStringLiteral("Error on cCompletions_Request");
        return false;
    }
    if (!copy.cResponseStatusOk()) {
        pError = QStringLiteral("Request was not sucessful");
        return false;
    }
    // The normal request asks for a JSON array, but this one wants a readable sentence, so an
    // array counts as an error.
    if (copy.cContentIsArray()) {
        pError = QStringLiteral("Invalid response: It is an Array");
        return false;
    }
    if (!copy.cContentText(pAnswer)) {
        pError = QStringLiteral("Erro ao tentar ler resposta do sistema");
        return false;
    }
    pError.clear();
    return true;
}

void TfrmChatCockpit::Button2Click()
{
    const QString question = memRoleUser->toPlainText();
    QElapsedTimer timer;
    // Starts before the request, so the figure shown includes sending, waiting and reading.
    timer.start();
    QString answer;
    QString error;
    QString text;
    if (FTestQuestion(question, answer, error))
        text = answer + QStringLiteral("\r\n") + QStringLiteral("\r\n\r\n") + QStringLiteral("Total duration: ") +
               QString::number(timer.elapsed()) + QStringLiteral(" miliseconds");
    else
        text = QStringLiteral("Error on try to respond Question.\r\n\r\nSystem message: ") + error;
    // The answer or the error text replaces the contents of the context memo.
    memRoleSystem->setPlainText(text);
}

void TfrmChatCockpit::Button1Click()
{
    ChatClient.cResponseExport(grdTemp);
}

void TfrmChatCockpit::actCloseExecute()
{
    close();
}

bool TfrmChatCockpit::FIsModelTypeSupported(int pModelType)
{
    // Accepts four single types and the closed range 231 to 236: 231 and 236 pass, 230 and 237 do
    // not.
    return pModelType == 10 || pModelType == 20 || pModelType == 30 || pModelType == 150 ||
           (pModelType >= 231 && pModelType <= 236);
}

// Lets a caller test the service without showing the window. It binds again first, so the test
// uses the key and address now in force, and it stores the result in ServiceAvailable.
bool TfrmChatCockpit::FCheckService()
{
    FBindService();
    ServiceAvailable = ServiceProbe.cConnectionTest();
    return ServiceAvailable;
}

// Collects what is known about the model and its parent into Selection, using up to three
// statements. A model below level 2 needs just the first and returns true with the remaining
// parent fields at their defaults. From level 2 on, a missing parent object or parent model makes
// it fail. Query must already be set, which FPrepareQuestion does.
bool TfrmChatCockpit::FReadSelection(const QString& pModelID)
{
    try {
        // Starts from a fresh value so that parent data of a previously chosen model cannot remain
        // for a top-level one.
        Selection = kModelSelection();
        Selection.ModelID = pModelID;
        if (!kfgQueryOpen(Query, QStringLiteral("SELECT ModelType, ModelLevel, ModelIDParent FROM dbModel WHERE ModelID = :ModelID"),
                          {{QStringLiteral("ModelID"), pModelID}}) ||
            Query->RecordCount() != 1)
            return false;
        // Everything needed from this row is copied now, because the next statement reuses Query
        // and discards the row.
        Selection.ModelType = Query->Fields(0)->AsInteger();
        Selection.Level = Query->Fields(1)->AsInteger();
        Selection.ParentModelID = Query->Fields(2)->AsString();
        if (Selection.Level < 2)
            return true;
        if (!kfgQueryOpen(Query,
                          QStringLiteral("SELECT DISTINCT dbObject.ObjectID, dbObject.Name, dbObject.Description, dbObject.ObjectType,"
                                         " dbObjectOcc.ObjectOccType FROM dbObject, dbObjectOcc"
                                         " WHERE dbObject.ModelIDChild = :ModelID AND dbObject.ObjectID = dbObjectOcc.ObjectID"),
                          {{QStringLiteral("ModelID"), pModelID}}) ||
            Query->RecordCount() < 1)
            return false;
        // The join gives a row for each distinct occurrence type, so there may be several. The
        // first is taken, and as the statement has no ORDER BY, the database decides which that
        // is.
        Query->First();
        Selection.ParentObjectID = Query->Fields(0)->AsString();
        Selection.ParentName = Query->Fields(1)->AsString();
        Selection.ParentDefinition = Query->Fields(2)->AsString();
        Selection.ParentObjectType = Query->Fields(3)->AsInteger();
        Selection.ParentObjectOccType = Query->Fields(4)->AsInteger();
        if (!kfgQueryOpen(Query, QStringLiteral("SELECT ModelType FROM dbModel WHERE ModelID = :ModelID"),
                          {{QStringLiteral("ModelID"), Selection.ParentModelID}}) ||
            Query->RecordCount() != 1)
            return false;
        Selection.ParentModelType = Query->Fields(0)->AsInteger();
        return true;
    } catch (...) {
        return false;
    }
}

// Brings mixed line ends to CR LF in two steps. "a\r\nb\nc" first becomes "a\nb\nc" and then
// "a\r\nb\r\nc". Without the first step an existing CR LF would turn into CR CR LF. Text already
// in CR LF comes out unchanged.
QString TfrmChatCockpit::FNormalizeLineBreaks(const QString& pText)
{
    if (pText.isEmpty())
        return pText;
    QString text = pText;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return text;
}

// Reads the selected model, lets MappingCoordinator build both prompt texts and puts them into the
// memos, where the user can still edit them. If the selection cannot be read, the memos keep their
// former text.
bool TfrmChatCockpit::FPrepareQuestion(AdoQuery* pQuery, const QString& pModelID)
{
    try {
        Query = pQuery;
        if (!FReadSelection(pModelID))
            return false;
        // The selection must be loaded before the two build calls, which work from the
        // coordinator's own data.
        MappingCoordinator.cSelectionLoad(Selection);
        MappingCoordinator.cRoleSystemBuild();
        MappingCoordinator.cRoleUserBuild();
        MappingCoordinator.cGetDataArrayName();
        memRoleSystem->setPlainText(FNormalizeLineBreaks(MappingCoordinator.RoleSystemText));
        memRoleUser->setPlainText(FNormalizeLineBreaks(MappingCoordinator.RoleUserText));
        return true;
    } catch (...) {
        return false;
    }
}

// Sends the given texts without reading the memos and writes the answer into the viewer's grid.
// True means that the grid was filled, which is the precondition for FGetAnswerLists. With pShow
// the viewer opens and the method returns only after it is closed.
bool TfrmChatCockpit::FAskQuestion(const QString& pSystem, const QString& pUser, bool pShow)
{
    // Counts the text as passed, without trimming, and needs two characters at least.
    if (pUser.size() < 2) {
        kfgShowPlainMessage(QStringLiteral("No question to be responded"));
        return false;
    }
    if (!ChatClient.cQuestionLoad(pSystem, pUser, QString(), ChatSettings, MappingCoordinator.cGetDataArrayName()))
        return false;
    FHandFieldList();
    if (!ChatClient.cCompletions())
        return false;
    // Stores the object types for the new items in Selection as soon as the request succeeded, so
    // they are set even if the answer ended early and false is returned below.
    MappingCoordinator.cGetItemObjectTypes(Selection.ItemObjectType, Selection.ItemObjectType2);
    // An answer that ended for another reason, such as a length limit, may be cut off in the
    // middle of its JSON, so it is not written to the grid.
    if (!ChatClient.FFinishedOnStop)
        return false;
    const bool written = ChatClient.cResponseToMemo(frmChatAnswer->grdData);
    if (written && pShow)
        frmChatAnswer->exec();
    return written;
}

// Gives the names and descriptions of the answer's items as two lists of equal length, where entry
// n of one belongs to entry n of the other. Both are cleared first, so they are empty whenever a
// column is missing.
bool TfrmChatCockpit::FGetAnswerLists(QStringList& pNames, QStringList& pDescriptions)
{
    // The grid's columns follow the key order of the answer's first item, which the service
    // may change: the name and description columns are found by their header, not by position.
    const auto column = [this](int pField) {
        const QTableWidget* grid = frmChatAnswer->grdData;
        const QString key = pField >= 0 && pField < 10 ? ChatClient.FFieldNames[pField] : QString();
        // Starts at 1 because column 0 holds the row numbers. With the headings "Description" and
        // "Name" in columns 1 and 2, the key "Name" gives 2; an empty or unknown key gives -1.
        for (int c = 1; c < grid->columnCount() && !key.isEmpty(); ++c)
            if (grid->item(0, c) && grid->item(0, c)->text() == key)
                return c;
        return -1;
    };
    pNames.clear();
    pDescriptions.clear();
    const int nameColumn = column(ChatClient.FNameFieldIndex);
    const int descriptionColumn = column(ChatClient.FDescriptionFieldIndex);
    QStringList names;
    QStringList descriptions;
    if (nameColumn < 0 || descriptionColumn < 0)
        return false;
    ChatClient.cGridColumnToList(nameColumn, names, 1);
    ChatClient.cGridColumnToList(descriptionColumn, descriptions, 1);
    // Rows of items that were no object stay empty: they make no object.
    for (qsizetype row = 0; row < names.size() && row < descriptions.size(); ++row)
        if (!names[row].trimmed().isEmpty()) {
            pNames << names[row];
            pDescriptions << descriptions[row];
        }
    return !pNames.isEmpty() && !pDescriptions.isEmpty();
}
