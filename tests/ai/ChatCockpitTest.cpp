/*
 * Runs the chat cockpit dialog against a test chat server and a project database, once for each
 * database backend. Each test writes a profile into the project's group rows, lets the cockpit's
 * readers load it, queues server replies and then triggers an action. Replies are consumed in the
 * order they were queued, and showing the cockpit takes the first one for its connection test, so
 * the queue must match the sequence of calls exactly. Checks cover both ends: the request bodies
 * the server received, and the widgets, selection fields and messages on the cockpit side.
 */
#include "ChatRig.h"

#include "ai/FormChatAnswer.h"
#include "ai/FormChatCockpit.h"
#include "ai/kfgChatService.h"
#include "support/ModalSupport.h"
#include "support/ProjectWorld.h"
#include "support/TestEnv.h"
#include "util/kLogRecorder.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

using vimotest::ChatTestServer;
using vimotest::DbBackend;
using vimotest::ProjectWorld;

namespace {

// The second item starts with its description instead of its category. Code that picked fields by
// position would therefore return "Runs the plants" where a name belongs, and the list checks
// further down would fail. The views list the fields in the order of the first item.
const QString acmeItems = QStringLiteral(
    "{\"macroprocesses_array\":[{\"category\":\"1.core\",\"macroprocess\":\"Develop new products\",\"description\":\"Designs the "
    "products\"},{\"description\":\"Runs the plants\",\"category\":\"1.core\",\"macroprocess\":\"Manage manufacturing operations\"},"
    "{\"category\":\"2.support\",\"macroprocess\":\"Support people\",\"description\":\"Hires and trains\"}]}");

kSkinColors testSkin()
{
    kSkinColors skin;
    // Hues go from 0 to 330 in steps of 33 and brightness from 160 to 240 in steps of 8, so the
    // eleven entries all differ and stay inside the ranges that fromHsv accepts.
    for (int i = 0; i < 11; ++i)
        skin[i] = QColor::fromHsv((i * 33) % 360, 60, 160 + i * 8);
    return skin;
}

// A project whose objects-repository group holds the given profile texts and settings.
void writeProfile(ProjectWorld& pWorld, const QString& pProject, const QStringList& pTexts, const QList<QVariant>& pValues)
{
    // The statement sets all fourteen profile columns on every call. Nothing from an earlier write
    // survives, and the order of the bound values has to follow the order of the placeholders
    // built here.
    QString sql = QStringLiteral("UPDATE dbGroup SET ");
    QList<QVariant> values;
    for (int i = 0; i < 11; ++i) {
        // The number is padded to two digits, so index 0 becomes FreeText01 and index 10 becomes
        // FreeText11.
        sql += QStringLiteral("FreeText%1 = ?, ").arg(i + 1, 2, 10, QLatin1Char('0'));
        // A text list shorter than eleven entries leaves the remaining columns NULL, because an
        // invalid QVariant is bound for them. The "nulls" case passes nine texts and so has no
        // model in FreeText11.
        values << (i < pTexts.size() ? QVariant(pTexts[i]) : QVariant());
    }
    for (int i = 0; i < 3; ++i) {
        // The comma is left off after the third column, as it would otherwise stand directly
        // before WHERE and break the statement.
        sql += QStringLiteral("FreeValue0%1 = ?%2").arg(i + 1).arg(i < 2 ? QStringLiteral(", ") : QString());
        values << (i < pValues.size() ? pValues[i] : QVariant());
    }
    // The filter is the project, not a single group, so every group row of that project receives
    // the profile. The project id is appended last because its placeholder comes last.
    pWorld.exec(sql + QStringLiteral(" WHERE DatabaseID = ?"), values << pProject);
}

// Position i ends up in column FreeText(i+1), so the model name has to stay at index 10. The
// company name mixes quotes, backslashes, accents and an emoji to exercise JSON escaping and the
// round trip through the database.
QStringList acmeTexts()
{
    return {QStringLiteral("Acme \"Best\" C:\\corp ção 😀"), QStringLiteral("www.acme.example"), QStringLiteral("Make things"),
            QStringLiteral("Manufacturing"), QString(), QString(), QString(), QStringLiteral("OSHA"),
            QStringLiteral("Globex, Initech"), QStringLiteral("SAP"), QStringLiteral("gpt-4o")};
}

// GoogleTest builds a new fixture for each test and backend, so the reply queue, the recorded
// requests and the messages all start empty.
class ChatCockpit : public ::testing::TestWithParam<DbBackend>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kfgSetChatService(server.address(), vimotest::chatTestKey));
        // The handler captures this fixture, which is why TearDown replaces it with an empty one.
        // Left in place, a later message would write into a destroyed list.
        kfgSetPlainMessageHandler([this](const QString& pText) { messages << pText; });
    }
    void TearDown() override { kfgSetPlainMessageHandler({}); }

    ChatTestServer server;
    QStringList messages;
};

}  // namespace

TEST_P(ChatCockpit, ReadersTakeTheProfileOfTheOneRepositoryGroup)
{
    ProjectWorld world(GetParam());
    ASSERT_EQ(world.problem(), QString());
    // Each row pins a boundary. A website of four characters ("abcd") passes and one of three
    // ("abc") does not. A token value of 0 is kept, while NULL and 100000 both become -1. Profile
    // 15 is passed through, but NULL and -1 become 5. Language 12 is kept, while NULL and 99
    // become 13. The model "GPT-4O" is not matched in capitals and falls back to "gpt-4o-mini".
    const struct
    {
        const char* name;
        QStringList texts;
        QList<QVariant> values;
        // Applies to the company context alone. The settings reader is expected to succeed in
        // every row, because it replaces unusable values with defaults instead of refusing them.
        bool contextOk;
        QString model;
        int profile, tokens, language;
    } cases[] = {
        {"typed", acmeTexts(), {11, 4096, 10}, true, QStringLiteral("gpt-4o"), 11, 4096, 10},
        {"nulls", {QStringLiteral(" "), QStringLiteral("abcd"), QString(), QStringLiteral("Bank"), QString(), QString(), QString(),
                   QString(), QStringLiteral("Citi")},
         {}, true, QStringLiteral("gpt-4o-mini"), 5, -1, 13},
        {"short website", {QStringLiteral("A"), QStringLiteral("abc"), QString(), QStringLiteral("Bank"), QString(), QString(),
                           QString(), QString(), QStringLiteral("Citi"), QString(), QStringLiteral("GPT-4O")},
         {15, 0, 99}, false, QStringLiteral("gpt-4o-mini"), 15, 0, 13},
        {"zero", {QStringLiteral("A"), QStringLiteral("abcd"), QString(), QStringLiteral("0"), QString(), QString(), QString(),
                  QString(), QStringLiteral("Citi"), QString(), QString()},
         {-1, 100000, 12}, false, QStringLiteral("gpt-4o-mini"), 5, -1, 12},
    };
    for (const auto& c : cases) {
        // Each case gets a project of its own, so the readers find exactly one repository group
        // holding just this row's values. The returned id tells the projects apart, as the name is
        // the same each time.
        const QString project = world.project(QStringLiteral("P"));
        writeProfile(world, project, c.texts, c.values);
        // A new cockpit per case ensures that a value the readers failed to set cannot be covered
        // by one left from the case before.
        TfrmChatCockpit cockpit;
        EXPECT_EQ(cockpit.FReadCompanyContext(&world.Services.qryMethod, project), c.contextOk) << c.name;
        EXPECT_TRUE(cockpit.FReadChatSettings(&world.Services.qryMethod, project)) << c.name;
        EXPECT_EQ(cockpit.ChatSettings.Model, c.model) << c.name;
        EXPECT_EQ(cockpit.ChatSettings.ProfileIndex, c.profile) << c.name;
        EXPECT_EQ(cockpit.ChatSettings.TokenLimit, c.tokens) << c.name;
        EXPECT_EQ(cockpit.ChatSettings.LanguageCode, c.language) << c.name;
        if (QByteArray(c.name) == "typed") {
            EXPECT_EQ(cockpit.CompanyContext.Name, acmeTexts()[0]);
            // The combo entries are padded with blanks for display, hence the trimming before the
            // comparison.
            EXPECT_EQ(cockpit.cboModel->currentText().trimmed(), QStringLiteral("gpt-4o"));
            EXPECT_EQ(cockpit.cboTemperature->currentIndex(), 11);
            // Language code 10 has to arrive in two forms: as the Spanish display name in the
            // combo and as the tag "en" in the settings.
            EXPECT_EQ(cockpit.cboLanguage->currentText().trimmed(), QStringLiteral("Inglés"));
            EXPECT_EQ(cockpit.ChatSettings.LanguageTag, QStringLiteral("en"));
        }
        if (QByteArray(c.name) == "zero") {
            // A stored industry of "0" is read as no industry at all, which is also why this row
            // expects the context to be refused.
            EXPECT_EQ(cockpit.CompanyContext.Industry, QString());
        }
    }
    // No repository group, and two of them: both readers refuse.
    const QString none = world.project(QStringLiteral("None"), false);
    const QString two = world.project(QStringLiteral("Two"));
    // The project already has one repository group from its creation, so this call adds the
    // second.
    world.group(two, QStringLiteral("VIMO_Objects_Repository"));
    writeProfile(world, two, acmeTexts(), {5, 0, 13});
    for (const QString& project : {none, two}) {
        TfrmChatCockpit cockpit;
        EXPECT_FALSE(cockpit.FReadCompanyContext(&world.Services.qryMethod, project));
        EXPECT_FALSE(cockpit.FReadChatSettings(&world.Services.qryMethod, project));
    }
    // An id with a quote is a value, not SQL.
    TfrmChatCockpit cockpit;
    EXPECT_FALSE(cockpit.FReadCompanyContext(&world.Services.qryMethod, QStringLiteral("x' OR '1'='1")));
}

TEST_P(ChatCockpit, RespondSendsThePromptsAndShowsStatisticsAndViews)
{
    // Created before the world and the cockpit, so that the search for the key at the end covers
    // the text logged during the whole test.
    kLogRecorder log;
    ProjectWorld world(GetParam());
    ASSERT_EQ(world.problem(), QString());
    const QString project = world.project(QStringLiteral("Acme"));
    // Profile 0 is what later appears as temperature 0.0 in the request, and language 13 is what
    // adds the request for Spanish to the question.
    writeProfile(world, project, acmeTexts(), {0, 0, 13});
    TfrmChatCockpit cockpit;
    // Both clients get a two second limit, so a missing reply ends in a failed check instead of a
    // long wait.
    cockpit.API_Client.TimeoutMs = cockpit.AUX_Client.TimeoutMs = 2000;
    ASSERT_TRUE(cockpit.FReadCompanyContext(&world.Services.qryMethod, project));
    ASSERT_TRUE(cockpit.FReadChatSettings(&world.Services.qryMethod, project));
    cockpit.cApplySkin(testSkin());
    // This first reply answers the connection test made while the window is shown. The second
    // waits for the first question that is really sent, so the refused one in between must not use
    // it up.
    server.reply(200, ChatTestServer::answer(QStringLiteral("Hello!")));
    server.reply(200, ChatTestServer::answer(QStringLiteral("```json\n") + acmeItems + QStringLiteral("\n```")));
    cockpit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cockpit));
    EXPECT_TRUE(cockpit.ServiceAvailable);
    EXPECT_TRUE(cockpit.btnChatSuggest->isEnabled());
    EXPECT_FALSE(cockpit.btnResponseComplete->isEnabled());

    // Too short a question is refused without sending.
    cockpit.memRoleUser->setFocus();
    // These two letters stay in the memo after the refusal. The text typed next continues them,
    // which is why the body is later searched for "abc list the".
    QTest::keyClicks(cockpit.memRoleUser, QStringLiteral("ab"));
    QTest::mouseClick(cockpit.btnChatSuggest, Qt::LeftButton);
    EXPECT_EQ(messages, QStringList{QStringLiteral("Por favor especifique melhor a pergunta")});
    // The single request is the connection test, so the refused question never reached the server.
    EXPECT_EQ(server.requests().size(), 1);

    QTest::keyClicks(cockpit.memRoleUser, QStringLiteral("c list the \"macroprocesses\""));
    QTest::keyClicks(cockpit.memRoleSystem, QStringLiteral("You map processes of C:\\Acme"));
    QTest::mouseClick(cockpit.btnChatSuggest, Qt::LeftButton);
    ASSERT_EQ(server.requests().size(), 2);
    const QByteArray body = server.requests()[1].body;
    QString problem;
    // The substring checks below cover fragments. Parsing the whole body also proves that the
    // escaping leaves valid JSON around them.
    EXPECT_TRUE(vimotest::pythonAcceptsJson({body}, &problem)) << problem.toStdString() << body.toStdString();
    // Two changes are visible here: the single backslash of the typed path is doubled for JSON,
    // and a full stop is added to the end of the prompt.
    EXPECT_TRUE(body.contains("{\"role\":\"system\",\"content\":\"You map processes of C:\\\\Acme.\"}")) << body.toStdString();
    // The double quotes of the typed question become single quotes, and the sentence naming the
    // language is appended. The run of blanks belongs to the expected text, since the combo entry
    // itself starts with blanks.
    EXPECT_TRUE(body.contains("abc list the 'macroprocesses' Para elaborar a resposta, por favor considere o idioma    Español."))
        << body.toStdString();
    EXPECT_TRUE(body.contains("\"temperature\":0.0 }"));
    EXPECT_EQ(cockpit.pnlResponseAnalysis->text(), QStringLiteral("Success"));
    EXPECT_EQ(cockpit.pnlTokensQuestion->text(), QStringLiteral("1234"));
    EXPECT_EQ(cockpit.pnlTokensResponse->text(), QStringLiteral("567"));
    for (QPushButton* view : {cockpit.btnResponseComplete, cockpit.btnResponseJson, cockpit.btnResponseMetadata, cockpit.btnResponseGrid})
        EXPECT_TRUE(view->isEnabled());
    cockpit.grab().save(QDir::current().filePath(QStringLiteral("ai_cockpit.png")));

    // The four views, each as the user opens it.
    struct View
    {
        QPushButton* button;
        QString text;
        // Null means that no screenshot is saved for this view.
        const char* png;
    };
    // The complete view shows the server's reply untouched. The JSON view drops the opening fence
    // with its "json" word and the closing fence, but keeps the line break on each side of the
    // content. The metadata view counts the fields of an item and names them in the order of the
    // first item.
    const View views[] = {
        {cockpit.btnResponseComplete, QString::fromUtf8(ChatTestServer::answer(QStringLiteral("```json\n") + acmeItems + QStringLiteral("\n```"))),
         nullptr},
        {cockpit.btnResponseJson, QStringLiteral("\n") + acmeItems + QStringLiteral("\n"), "ai_answer_text.png"},
        {cockpit.btnResponseMetadata,
         QStringLiteral("METADATA DETAILS:\na) Array name  = macroprocesses_array\nb) Field quant = 3\nc) Field names\n"
                        "    01 = category\n    02 = macroprocess\n    03 = description\n"),
         nullptr},
    };
    for (const View& view : views) {
        QString shown;
        QString title;
        // The handler has to be set up before the click, because the click does not return until
        // the modal viewer is closed. The viewer's texts are copied out inside it and compared
        // afterwards.
        vimotest::onModal<TfrmChatAnswer>(&cockpit, [&](TfrmChatAnswer* pViewer) {
            shown = pViewer->memData->toPlainText();
            title = pViewer->lblFormTitle->text();
            if (view.png)
                pViewer->grab().save(QDir::current().filePath(QString::fromLatin1(view.png)));
            QTest::mouseClick(pViewer->btnClose, Qt::LeftButton);
        });
        QTest::mouseClick(view.button, Qt::LeftButton);
        EXPECT_EQ(shown, view.text);
        EXPECT_TRUE(title.startsWith(QStringLiteral("   R E S P U E S T A"))) << title.toStdString();
    }
    QStringList header;
    QImage gridPicture;
    vimotest::onModal<TfrmChatAnswer>(&cockpit, [&](TfrmChatAnswer* pViewer) {
        // The captions are ordinary cells in row 0 of the table, not Qt's own header, and the
        // first column carries the row number sign.
        for (int c = 0; c < pViewer->grdData->columnCount(); ++c)
            header << pViewer->grdData->item(0, c)->text();
        gridPicture = pViewer->grab().toImage();
        pViewer->close();
    });
    QTest::mouseClick(cockpit.btnResponseGrid, Qt::LeftButton);
    EXPECT_EQ(header, (QStringList{"#", "category", "macroprocess", "description"}));
    gridPicture.save(QDir::current().filePath(QStringLiteral("ai_answer_grid.png")));
    // The header row is drawn on its grey-to-white gradient: grey near its top.
    const QTableWidget* grid = cockpit.frmChatAnswer->grdData;
    // The viewer object outlives its closing, so its geometry can still be read. The point lies 2
    // pixels below the top edge of the "category" cell and 40 to the right of its left edge.
    const QPoint headerTop = grid->mapTo(cockpit.frmChatAnswer, grid->visualItemRect(grid->item(0, 1)).topLeft() + QPoint(40, 2));
    // White has a lightness of 255, so a value under 225 shows that the grey end of the gradient
    // was painted here.
    EXPECT_LT(QColor(gridPicture.pixel(headerTop)).lightness(), 225);

    // With no language row the question asks for Brazilian Portuguese.
    cockpit.cboLanguage->setCurrentIndex(-1);
    // No reply is queued for this question. The check needs only the request, so it counts from
    // the number already received.
    const qsizetype sent = server.requests().size();
    QTest::mouseClick(cockpit.btnChatSuggest, Qt::LeftButton);
    ASSERT_EQ(server.requests().size(), sent + 1);
    EXPECT_TRUE(QString::fromUtf8(server.requests().last().body)
                    .contains(QStringLiteral("Para elaborar a resposta, por favor considere o idioma Português BR.")))
        << server.requests().last().body.toStdString();

    // The key reached the server's header only.
    for (const QString& text : log.cAllTexts() + messages)
        EXPECT_FALSE(text.contains(vimotest::chatTestKey));
    // Index 1 is the first question, since index 0 was the connection test.
    EXPECT_EQ(server.requests()[1].headers.value("authorization"), "Bearer " + vimotest::chatTestKey.toUtf8());
    QFile ini(QDir(vimotest::homeDir()).filePath(QStringLiteral("vimo.ini")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_FALSE(ini.readAll().contains(vimotest::chatTestKey.toUtf8()));
    EXPECT_EQ(world.count(QStringLiteral("SELECT COUNT(*) FROM dbGroup WHERE FreeText01 LIKE ?"),
                          {QStringLiteral("%SECRET%")}), 0);
}

TEST_P(ChatCockpit, AFailedOrCutAnswerLeavesOnlyTheCompleteView)
{
    ProjectWorld world(GetParam());
    ASSERT_EQ(world.problem(), QString());
    const QString project = world.project(QStringLiteral("Acme"));
    writeProfile(world, project, acmeTexts(), {});
    TfrmChatCockpit cockpit;
    cockpit.API_Client.TimeoutMs = cockpit.AUX_Client.TimeoutMs = 2000;
    ASSERT_TRUE(cockpit.FReadChatSettings(&world.Services.qryMethod, project));
    // Three replies for three calls: the connection test on show fails with 503, the first answer
    // reports that it was cut for length, and the second one carries no token counts.
    server.reply(503, "{}");
    server.reply(200, ChatTestServer::answer(acmeItems, QStringLiteral("length")));
    server.reply(200, ChatTestServer::answer(acmeItems, QStringLiteral("stop"), false));
    cockpit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cockpit));
    EXPECT_FALSE(cockpit.ServiceAvailable);
    EXPECT_FALSE(cockpit.btnChatSuggest->isEnabled());
    cockpit.memRoleUser->setPlainText(QStringLiteral("List them"));
    // The button is disabled after the failed connection test and would ignore a click, so the
    // action is called directly.
    cockpit.actGpt_RespondExecute();
    EXPECT_EQ(cockpit.pnlResponseAnalysis->text(), QStringLiteral("Aborted: Tokens required"));
    EXPECT_TRUE(cockpit.btnResponseComplete->isEnabled());
    // The cut reply holds the complete list, yet the grid stays off. The finish reason decides
    // here, not whether the text happens to parse.
    EXPECT_FALSE(cockpit.btnResponseGrid->isEnabled());
    // No token counts at all: every view stays off.
    cockpit.actGpt_RespondExecute();
    EXPECT_EQ(cockpit.pnlResponseAnalysis->text(), QStringLiteral("-"));
    EXPECT_FALSE(cockpit.btnResponseComplete->isEnabled());

    // The "SQ" test puts the single answer, or why there is none, into the context memo.
    server.reply(200, ChatTestServer::answer(QStringLiteral("Plain answer")));
    server.reply(200, ChatTestServer::answer(QStringLiteral("[1,2]"), QStringLiteral("stop"), true, true));
    QTest::mouseClick(cockpit.Button2, Qt::LeftButton);
    // The memo also receives timing details after the answer, so the start of the text is compared
    // instead of the whole.
    EXPECT_TRUE(cockpit.memRoleSystem->toPlainText().startsWith(QStringLiteral("Plain answer")));
    EXPECT_TRUE(cockpit.memRoleSystem->toPlainText().contains(QStringLiteral("Total duration: ")));
    QTest::mouseClick(cockpit.Button2, Qt::LeftButton);
    EXPECT_TRUE(cockpit.memRoleSystem->toPlainText().endsWith(QStringLiteral("System message: Invalid response: It is an Array")));
}

TEST_P(ChatCockpit, ModelCreationStepsForAValueChainAndAnEpcDetail)
{
    ProjectWorld world(GetParam());
    ASSERT_EQ(world.problem(), QString());
    const QString project = world.project(QStringLiteral("Acme"));
    writeProfile(world, project, acmeTexts(), {5, 0, 13});
    // The models form a small tree: "Value chain" stands alone at level 1, while "EPC" and
    // "Orphan" both lie below "Processes" at level 2. Their types are set by separate updates
    // after creation.
    const QString group = world.repository(project);
    const QString top = world.model(group, QString(), 1, QStringLiteral("Value chain"));
    world.exec(QStringLiteral("UPDATE dbModel SET ModelType = 10 WHERE ModelID = ?"), {top});
    const QString parent = world.model(group, QString(), 2, QStringLiteral("Processes"));
    world.exec(QStringLiteral("UPDATE dbModel SET ModelType = 231 WHERE ModelID = ?"), {parent});
    const QString detail = world.model(group, parent, 3, QStringLiteral("EPC"));
    world.exec(QStringLiteral("UPDATE dbModel SET ModelType = 20 WHERE ModelID = ?"), {detail});
    // This object ties the levels together. It points to the EPC model as its child and, through
    // the occurrence added below, appears in the parent model. FPrepareQuestion is expected to
    // report it as the parent of the EPC.
    const QString object = world.object(group, QStringLiteral("Sell products"));
    world.exec(QStringLiteral("UPDATE dbObject SET ModelIDChild = ?, Description = ?, ObjectType = 11 WHERE ObjectID = ?"),
               {detail, QStringLiteral("Everything about selling"), object});
    world.occurrence(object, parent);
    // It has the same parent model and type as the EPC, but no object refers to it as its child.
    // That missing link is the difference behind the refusal checked near the end.
    const QString orphan = world.model(group, parent, 3, QStringLiteral("Orphan"));
    world.exec(QStringLiteral("UPDATE dbModel SET ModelType = 20 WHERE ModelID = ?"), {orphan});

    TfrmChatCockpit cockpit;
    cockpit.API_Client.TimeoutMs = cockpit.AUX_Client.TimeoutMs = 2000;
    ASSERT_TRUE(cockpit.FReadCompanyContext(&world.Services.qryMethod, project));
    ASSERT_TRUE(cockpit.FReadChatSettings(&world.Services.qryMethod, project));
    EXPECT_TRUE(TfrmChatCockpit::FIsModelTypeSupported(236));
    for (int type : {40, 160, 238})
        EXPECT_FALSE(TfrmChatCockpit::FIsModelTypeSupported(type));

    // Level 1, value chain.
    server.reply(200, ChatTestServer::answer(QStringLiteral("ok")));
    // The cockpit is never shown in this test, so the connection test has to be called explicitly
    // and takes the reply queued above.
    EXPECT_TRUE(cockpit.FCheckService());
    ASSERT_TRUE(cockpit.FPrepareQuestion(&world.Services.qryMethod, top));
    EXPECT_EQ(cockpit.Selection.ModelType, 10);
    // A top-level model has no parent, which is reported as an empty name and type 0 and does not
    // count as a failure.
    EXPECT_EQ(cockpit.Selection.ParentName, QString());
    EXPECT_EQ(cockpit.Selection.ParentModelType, 0);
    EXPECT_TRUE(cockpit.memRoleSystem->toPlainText().contains(QStringLiteral("\"macroprocesses_array\":{")));
    // The memo shows the company name with its raw quotes and backslashes. They are made valid for
    // JSON only in the sent body, which is why the bodies are collected and parsed further down.
    EXPECT_TRUE(cockpit.memRoleUser->toPlainText().startsWith(QStringLiteral("{ \"context\":{ \"company\":{ \"name\":\"Acme \"Best\" C:\\corp ção 😀.\"")));
    // The answer lists its keys in another order than the prompt asked: names stay names.
    server.reply(200, ChatTestServer::answer(acmeItems));
    ASSERT_TRUE(cockpit.FAskQuestion(cockpit.memRoleSystem->toPlainText(), cockpit.memRoleUser->toPlainText(), false));
    QList<QByteArray> bodies{server.requests().last().body};
    EXPECT_EQ(cockpit.Selection.ItemObjectType, 10);
    EXPECT_EQ(cockpit.Selection.ItemObjectType2, 5);
    QStringList names;
    QStringList descriptions;
    // Both lists are output parameters with matching positions. They are passed again for the
    // second answer and must then hold just its two entries, so the call has to replace their
    // content, not append to it.
    ASSERT_TRUE(cockpit.FGetAnswerLists(names, descriptions));
    EXPECT_EQ(names, (QStringList{"Develop new products", "Manage manufacturing operations", "Support people"}));
    EXPECT_EQ(descriptions, (QStringList{"Designs the products", "Runs the plants", "Hires and trains"}));

    // Level 3, EPC detail of an object in a level-2 model.
    ASSERT_TRUE(cockpit.FPrepareQuestion(&world.Services.qryMethod, detail));
    EXPECT_EQ(cockpit.Selection.ParentName, QStringLiteral("Sell products"));
    EXPECT_EQ(cockpit.Selection.ParentObjectType, 11);
    EXPECT_EQ(cockpit.Selection.ParentModelType, 231);
    EXPECT_TRUE(cockpit.memRoleUser->toPlainText().contains(
        QStringLiteral("\"process\":{ \"name\":\"Sell products\", \"definition\":\"Everything about selling\" }")));
    // The bare 5 between the two objects is not an item. It has to be skipped in both lists at
    // once, otherwise "Ship orders" would lose its description "d2".
    server.reply(200, ChatTestServer::answer(QStringLiteral(
                          "{\"subprocesses_array\":[{\"subprocess\":\"Take orders\",\"description\":\"d1\"},5,"
                          "{\"subprocess\":\"Ship orders\",\"description\":\"d2\"}]}")));
    ASSERT_TRUE(cockpit.FAskQuestion(cockpit.memRoleSystem->toPlainText(), cockpit.memRoleUser->toPlainText(), false));
    bodies << server.requests().last().body;
    QString problem;
    EXPECT_TRUE(vimotest::pythonAcceptsJson(bodies, &problem)) << problem.toStdString();
    EXPECT_EQ(cockpit.Selection.ItemObjectType, 11);
    ASSERT_TRUE(cockpit.FGetAnswerLists(names, descriptions));
    EXPECT_EQ(names, (QStringList{"Take orders", "Ship orders"}));
    EXPECT_EQ(descriptions, (QStringList{"d1", "d2"}));

    // Each step's failure.
    EXPECT_FALSE(cockpit.FPrepareQuestion(&world.Services.qryMethod, orphan));
    EXPECT_FALSE(cockpit.FPrepareQuestion(&world.Services.qryMethod, QStringLiteral("Mnone")));
    // Emptied first, so the comparison below sees just the message caused by the missing system
    // prompt.
    messages.clear();
    EXPECT_FALSE(cockpit.FAskQuestion(QString(), QStringLiteral("x"), false));
    EXPECT_EQ(messages, QStringList{QStringLiteral("No question to be responded")});
    // The two refused calls above ran on the same cockpit, so a valid question is prepared again
    // before the failing answers are tried.
    ASSERT_TRUE(cockpit.FPrepareQuestion(&world.Services.qryMethod, detail));
    server.reply(200, ChatTestServer::answer(QStringLiteral("{\"subprocesses_array\":[]}"), QStringLiteral("length")));
    EXPECT_FALSE(cockpit.FAskQuestion(cockpit.memRoleSystem->toPlainText(), cockpit.memRoleUser->toPlainText(), false));
    // Words in front of the JSON make the answer unusable, even though the object after them is
    // well formed.
    server.reply(200, ChatTestServer::answer(QStringLiteral("Sorry: {\"subprocesses_array\":[{\"subprocess\":\"x\"}]}")));
    EXPECT_FALSE(cockpit.FAskQuestion(cockpit.memRoleSystem->toPlainText(), cockpit.memRoleUser->toPlainText(), false));
    server.reply(401, "{}");
    EXPECT_FALSE(cockpit.FCheckService());
}

// GoogleTest puts the returned text into the test name and accepts only letters, digits and
// underscores there, so the backend names must keep to these.
INSTANTIATE_TEST_SUITE_P(Databases, ChatCockpit, ::testing::Values(DbBackend::SQLite, DbBackend::MariaDB),
                         [](const auto& info) { return std::string(vimotest::dbBackendName(info.param)); });
