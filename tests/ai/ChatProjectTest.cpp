/*
 * Drives the TfrmChatProject dialog against a database, each test running once on SQLite and once
 * on MariaDB. ProjectWorld creates the project, cPrepare loads its dbGroup row into the widgets,
 * and saving writes them back. storedProfile then reads the columns with plain SQL, so the checks
 * do not depend on the dialog's own loading. Messages go to a list in the fixture, where a test
 * can count them.
 */
#include "ChatRig.h"

#include "ai/FormChatProject.h"
#include "support/ProjectWorld.h"
#include "util/kMessageWindows.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

using vimotest::DbBackend;
using vimotest::ProjectWorld;

namespace {

class ChatProject : public ::testing::TestWithParam<DbBackend>
{
protected:
    // The handler captures this, so TearDown has to remove it before the fixture is destroyed.
    void SetUp() override
    {
        kfgSetPlainMessageHandler([this](const QString& pText) { messages << pText; });
    }
    void TearDown() override { kfgSetPlainMessageHandler({}); }
    QStringList messages;
    QTreeWidgetItem node;
};

// Returns 14 entries: ten profile texts, the model name from FreeText11, then temperature, tokens
// and language from FreeValue01 to FreeValue03. COALESCE shows NULL as <null>, which keeps it
// apart from an empty string.
QStringList storedProfile(ProjectWorld& pWorld, const QString& pProject)
{
    QStringList values;
    // The number is padded to two digits, giving FreeText01 up to FreeText11.
    for (int i = 1; i <= 11; ++i)
        values << pWorld.text(QStringLiteral("SELECT COALESCE(FreeText%1, '<null>') FROM dbGroup WHERE DatabaseID = ?")
                                  .arg(i, 2, 10, QLatin1Char('0')),
                              {pProject});
    for (int i = 1; i <= 3; ++i)
        values << QString::number(pWorld.count(QStringLiteral("SELECT FreeValue0%1 FROM dbGroup WHERE DatabaseID = ?").arg(i), {pProject}));
    return values;
}

}  // namespace

TEST_P(ChatProject, LoadsAndSavesTheProfileAsTyped)
{
    ProjectWorld world(GetParam());
    ASSERT_EQ(world.problem(), QString());
    const QString project = world.project(QStringLiteral("Acme"));
    // Seeds values that the dialog does not show as they are: the text 0 loads as an empty field,
    // temperature 30 becomes index 5, and 3000 tokens and language 12 leave their combos at index
    // -1.
    world.exec(QStringLiteral("UPDATE dbGroup SET FreeText05 = '0', FreeValue01 = 30, FreeValue02 = 3000, FreeValue03 = 12"
                              " WHERE DatabaseID = ?"),
               {project});
    TfrmChatProject dialog(&world.Services.qryMain);
    dialog.UserName = QStringLiteral("tester");
    dialog.MachineName = QStringLiteral("bench");
    ASSERT_TRUE(dialog.cPrepare(&node, project, true));
    EXPECT_EQ(dialog.edtFreeText[4]->text(), QString());
    EXPECT_EQ(dialog.cboTemperature->currentIndex(), 5);
    EXPECT_EQ(dialog.cboTokens->currentIndex(), -1);
    EXPECT_EQ(dialog.cboLanguage->currentIndex(), -1);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.lblFormTitle->text(), QStringLiteral("   PERFIL DEL PROYECTO ACME"));
    EXPECT_TRUE(dialog.edtFreeText[0]->hasFocus());
    // The user types the texts, moving with Tab from field to field.
    const QStringList typed = {QStringLiteral("O'Neil \"Ltd\" C:\\corp"), QStringLiteral("  www.oneil.example..  "),
                               QStringLiteral("Misión ção 😀"), QStringLiteral("Retail"), QString(), QString(),
                               QString(), QStringLiteral("S.A."), QStringLiteral("Globex"), QStringLiteral("SAP")};
    // The loop types into whatever has the focus, so each Tab must land on the next text field; a
    // changed tab order would put texts into the wrong columns.
    for (int i = 0; i < 10; ++i) {
        vimotest::typeText(QApplication::focusWidget(), typed[i]);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    dialog.grab().save(QDir::current().filePath(QStringLiteral("ai_profile.png")));
    // focusWidget returns null while no window of the application is active, so the dialog is
    // activated before F2 is sent.
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    EXPECT_FALSE(dialog.isVisible());
    // Texts are trimmed and lose one trailing dot, so the address typed with two dots keeps one.
    // Empty fields become NULL, also in FreeText05, which held 0. The combos left at index -1 are
    // stored as tokens 0 and language 13.
    EXPECT_EQ(storedProfile(world, project),
              (QStringList{"O'Neil \"Ltd\" C:\\corp", "www.oneil.example.", "Misión ção 😀", "Retail", "<null>", "<null>",
                           "<null>", "S.A", "Globex", "SAP", "gpt-4o-mini", "5", "0", "13"}));
    EXPECT_EQ(world.text(QStringLiteral("SELECT LastChangeUser FROM dbGroup WHERE DatabaseID = ?"), {project}), QStringLiteral("tester"));

    // Read back as stored.
    TfrmChatProject again(&world.Services.qryMain);
    ASSERT_TRUE(again.cPrepare(&node, project, true));
    // Quotes, the backslash, accents and the emoji must survive the round trip through the
    // database.
    EXPECT_EQ(again.edtFreeText[0]->text(), typed[0]);
    EXPECT_EQ(again.edtFreeText[2]->text(), typed[2]);
}

TEST_P(ChatProject, AllNullsGiveTheDefaultsAndStoredModelsStayExact)
{
    ProjectWorld world(GetParam());
    ASSERT_EQ(world.problem(), QString());
    const QString project = world.project(QStringLiteral("Nulls"));
    TfrmChatProject dialog(&world.Services.qryMain);
    ASSERT_TRUE(dialog.cPrepare(&node, project, true));
    // Combo entries are padded with spaces, hence the trimming. The temperature entry numbered 06
    // is index 5, the value stored below.
    EXPECT_EQ(dialog.cboModel->currentText().trimmed(), QStringLiteral("gpt-4o-mini"));
    EXPECT_TRUE(dialog.cboTemperature->currentText().startsWith(QStringLiteral("  06. Estratega")));
    EXPECT_EQ(dialog.cboTokens->currentText().trimmed(), QStringLiteral("Automático"));
    EXPECT_EQ(dialog.cboLanguage->currentText().trimmed(), QStringLiteral("Español"));
    // Saving an untouched dialog writes the combo defaults into the NULL columns, while the ten
    // texts stay NULL.
    dialog.actSaveExecute();
    EXPECT_EQ(storedProfile(world, project),
              (QStringList{"<null>", "<null>", "<null>", "<null>", "<null>", "<null>", "<null>", "<null>", "<null>",
                           "<null>", "gpt-4o-mini", "5", "0", "13"}));

    world.exec(QStringLiteral("UPDATE dbGroup SET FreeText11 = 'gpt-4o', FreeValue02 = 4096 WHERE DatabaseID = ?"), {project});
    ASSERT_TRUE(dialog.cPrepare(&node, project, true));
    EXPECT_EQ(dialog.cboModel->currentText().trimmed(), QStringLiteral("gpt-4o"));
    // Applying an example fills the texts and moves tokens from the loaded 4096 to index 0. After
    // the save the row holds gpt-4o-mini, no longer gpt-4o.
    dialog.FApplyExample(16);
    EXPECT_FALSE(dialog.edtFreeText[0]->text().isEmpty());
    EXPECT_EQ(dialog.cboTokens->currentIndex(), 0);
    dialog.actSaveExecute();
    EXPECT_EQ(storedProfile(world, project).mid(10), (QStringList{"gpt-4o-mini", "5", "0", "13"}));
}

TEST_P(ChatProject, RefusesMissingGroupsReadOnlyUsersAndFailedSaves)
{
    ProjectWorld world(GetParam());
    ASSERT_EQ(world.problem(), QString());
    // The four refusals differ in cause: no group, an additional group, a user who may not write,
    // and no tree node.
    const QString none = world.project(QStringLiteral("None"), false);
    const QString two = world.project(QStringLiteral("Two"));
    world.group(two, QStringLiteral("VIMO_Objects_Repository"));
    TfrmChatProject dialog(&world.Services.qryMain);
    EXPECT_FALSE(dialog.cPrepare(&node, none, true));
    EXPECT_FALSE(dialog.cPrepare(&node, two, true));
    const QString one = world.project(QStringLiteral("One"));
    EXPECT_FALSE(dialog.cPrepare(&node, one, false));
    EXPECT_FALSE(dialog.cPrepare(nullptr, one, true));

    // A refused UPDATE keeps the dialog open and says so.
    ASSERT_TRUE(dialog.cPrepare(&node, one, true));
    dialog.show();
    dialog.edtFreeText[0]->setText(QStringLiteral("Changed"));
    world.refuseUpdates(QStringLiteral("dbGroup"));
    dialog.actSaveExecute();
    EXPECT_TRUE(dialog.isVisible());
    // The list was never cleared, so a count of one also proves that the four refused cPrepare
    // calls sent nothing to this handler.
    EXPECT_EQ(messages.size(), 1);
    dialog.close();
}

// The generator supplies the suffix of each test name, which googletest requires to be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Databases, ChatProject, ::testing::Values(DbBackend::SQLite, DbBackend::MariaDB),
                         [](const auto& info) { return std::string(vimotest::dbBackendName(info.param)); });
