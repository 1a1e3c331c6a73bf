/*
 * Exercises the main window's two AI commands, configuring a project profile and opening the
 * cockpit, from a selected explorer node to the stored result. The dialogs are modal, so each test
 * installs a handler or timer first and then calls the command, which returns once the dialog has
 * been closed. One test follows the service key from the typed field to the request header and
 * checks that it appears in no message, log or other file.
 */
#include "ChatRig.h"

#include "ai/FormChatCockpit.h"
#include "ai/FormChatProject.h"
#include "ai/kfgChatService.h"
#include "app/ExplorerWorld.h"
#include "security/kSecurityNames.h"
#include "support/ModalSupport.h"
#include "support/RecordedMessages.h"
#include "support/TestEnv.h"
#include "util/kLogRecorder.h"
#include "util/kfgSettings.h"
#include "util/kfgShell.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A main window whose explorer holds the project "Acme" with its repository group and a model
// two levels down.
struct AiWorld : explorertest::World
{
    AiWorld()
    {
        QTreeWidgetItem* project = addProject(QStringLiteral("D-ACME"), QStringLiteral("Acme"));
        // This group's row holds the project profile. The tests select other nodes, so the
        // commands have to find it through the project.
        addGroup(project, QStringLiteral("G-ACME-R"), QStringLiteral("VIMO_Objects_Repository"));
        QTreeWidgetItem* group = addGroup(project, QStringLiteral("G-ACME"), QStringLiteral("Ventas"));
        QTreeWidgetItem* top = addModel(group, QStringLiteral("M-TOP"), QStringLiteral("Cadena"), 10);
        addModel(top, QStringLiteral("M-SUB"), QStringLiteral("Vender"), 20);
        // The built-in administrator is logged in: he may change every project.
        window.Services.CurrentUserID = kAdministratorID;
        window.Services.CertifyUser.UserID = kAdministratorID;
        window.Services.CertifyUser.IsLogged = true;
        window.show();
        kfgSetPlainMessageHandler([this](const QString& pText) { messages << pText; });
    }
    // The handler installed by the constructor captures this object, so it has to be removed
    // before the message list goes away.
    ~AiWorld() { kfgSetPlainMessageHandler({}); }
    // Fills just the columns needed for a complete profile, leaving the website to decide: "abc"
    // is too short, a full address is accepted.
    void profile(const QString& pName, const QString& pWebsite)
    {
        kfgQueryExec(&window.Services.qryMain,
                     QStringLiteral("UPDATE dbGroup SET FreeText01 = :N, FreeText02 = :W, FreeText04 = 'Retail', FreeText09 = 'Globex'"
                                    " WHERE GroupID = 'G-ACME-R'"),
                     {{QStringLiteral("N"), pName}, {QStringLiteral("W"), pWebsite}});
    }
    QStringList messages;
};

}  // namespace

TEST(ChatCommands, ConfigureOpensTheProfileOfTheNodesProject)
{
    AiWorld world;
    // Nothing is selected yet, so the command must stop with a message and open no dialog.
    world.window.actAI_ConfigureExecute(nullptr);
    EXPECT_EQ(world.messages, QStringList{QStringLiteral("Por favor selecione um projeto antes de ativar esta funcionalidade")});
    // The node lies two levels below its group, so the command has to climb up to the project to
    // find the profile.
    ASSERT_TRUE(world.selectOnly(QStringLiteral("M-SUB")));
    QString title;
    vimotest::onModal<TfrmChatProject>(&world.window, [&](TfrmChatProject* pDialog) {
        title = pDialog->lblFormTitle->text();
        pDialog->edtFreeText[0]->setText(QStringLiteral("Acme Ltd"));
        QTest::mouseClick(pDialog->btnSave, Qt::LeftButton);
        // If saving were refused the dialog would stay open and block the test forever, so it is
        // closed here as a fallback.
        if (pDialog->isVisible())
            pDialog->close();
    });
    world.window.actAI_ConfigureExecute(nullptr);
    EXPECT_EQ(title, QStringLiteral("   PERFIL DEL PROYECTO ACME"));
    // Read from the database and not from the dialog, to prove that the save reached the
    // repository group's row.
    EXPECT_EQ(kfgSelectString(&world.window.Services.qryMain, QStringLiteral("FreeText01"), QStringLiteral("dbGroup"),
                              QStringLiteral("GroupID = :G"), {{QStringLiteral("G"), QStringLiteral("G-ACME-R")}}),
              QStringLiteral("Acme Ltd"));
}

TEST(ChatCommands, CockpitShowsOnlyForACompleteProfile)
{
    vimotest::ChatTestServer server;
    server.reply(200, vimotest::ChatTestServer::answer(QStringLiteral("Hello")));
    AiWorld world;
    ASSERT_TRUE(kfgSetChatService(server.address(), vimotest::chatTestKey));
    world.window.actAI_CockpitExecute(nullptr);
    ASSERT_TRUE(world.selectOnly(QStringLiteral("M-TOP")));
    world.profile(QStringLiteral("Acme"), QStringLiteral("abc"));
    bool shown = false;
    // The cockpit runs its connection test while it is being shown: the user closes it once the
    // respond button has come on (or after two seconds).
    bool available = false;
    // With a tick every 10 ms, 200 ticks make up the two seconds.
    int ticks = 0;
    QTimer watcher;
    watcher.setInterval(10);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        // The timer fires inside the modal dialog's own event loop. The cast gives null while no
        // cockpit is the active modal window, and the tick then does nothing.
        auto* cockpit = qobject_cast<TfrmChatCockpit*>(QApplication::activeModalWidget());
        if (!cockpit || !cockpit->isVisible())
            return;
        shown = true;
        available = cockpit->btnChatSuggest->isEnabled();
        if (available || ++ticks > 200) {
            // Stopped before the click, so that no further tick can act on a dialog that is
            // already closing.
            watcher.stop();
            QTest::mouseClick(cockpit->btnClose, Qt::LeftButton);
        }
    });
    watcher.start();
    world.window.actAI_CockpitExecute(nullptr);
    EXPECT_FALSE(shown);
    // The incomplete profile is turned down before the service is contacted, which leaves the
    // queued reply for the second attempt.
    EXPECT_TRUE(server.requests().isEmpty());

    world.profile(QStringLiteral("Acme"), QStringLiteral("www.acme.example"));
    watcher.start();
    world.window.actAI_CockpitExecute(nullptr);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(available);
    EXPECT_EQ(server.requests().size(), 1);
    // The window keeps the cockpit after it is closed, so the context it loaded can still be
    // inspected.
    ASSERT_TRUE(world.window.frmChatCockpit);
    EXPECT_EQ(world.window.frmChatCockpit->CompanyContext.Website, QStringLiteral("www.acme.example"));
}

namespace {

// Every file below the folder whose bytes hold the text in UTF-8 or UTF-16, the ini file aside.
QStringList filesHolding(const QString& pFolder, const QString& pText)
{
    QStringList found;
    const QByteArray utf8 = pText.toUtf8();
    // The raw UTF-16 code units in the machine's own byte order, two bytes each, which finds text
    // written straight from a QString in memory.
    const QByteArray utf16(reinterpret_cast<const char*>(pText.utf16()), pText.size() * 2);
    for (QDirIterator it(pFolder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        const QString file = it.next();
        if (QFileInfo(file).fileName() == QLatin1String("vimo.ini"))
            continue;
        QFile in(file);
        if (in.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = in.readAll();
            if (bytes.contains(utf8) || bytes.contains(utf16))
                found << file;
        }
    }
    return found;
}

// Works through mouse and key events as a user would, so the field's own input handling runs.
// Existing content is selected and deleted first, otherwise the new text would be added to it.
void retype(QLineEdit* pEdit, const QString& pText)
{
    QTest::mouseClick(pEdit, Qt::LeftButton);
    QTest::keyClick(pEdit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(pEdit, Qt::Key_Delete);
    vimotest::typeText(pEdit, pText);
}

}  // namespace

TEST(ChatCommands, ConfigureTakesTheServiceAndItsKeyOnlyIntoTheIni)
{
    vimotest::ChatTestServer server;
    server.reply(200, vimotest::ChatTestServer::answer(QStringLiteral("Hello")));
    // Starts from an address without a key, so the connection test below fails and the key field
    // has nothing stored to hint at.
    ASSERT_TRUE(kfgSetChatService(QStringLiteral("https://api.openai.com"), QString()));
    AiWorld world;
    world.profile(QStringLiteral("Acme"), QStringLiteral("www.acme.example"));
    vimotest::RecordedMessages shown;
    // The recorder is a local object, so it is unregistered at the end of the test, before it is
    // destroyed.
    kfgRegisterSystemWindows(&shown, nullptr);
    kLogRecorder log;
    // The cockpit exists before the service is entered, as after an earlier use of it.
    TfrmChatCockpit* cockpit = world.window.FChatCockpitDialog();
    EXPECT_FALSE(cockpit->FCheckService());
    ASSERT_TRUE(world.selectOnly(QStringLiteral("M-SUB")));

    QStringList refusals;
    bool stayedOpen = false;
    QString shownKey;
    QImage picture;
    vimotest::onModal<TfrmChatProject>(&world.window, [&](TfrmChatProject* pDialog) {
        EXPECT_TRUE(pDialog->edtServiceKey->text().isEmpty());
        EXPECT_TRUE(pDialog->edtServiceKey->placeholderText().isEmpty());
        // A plain http address to another machine would carry the key in clear: refused.
        retype(pDialog->edtServiceAddress, QStringLiteral("http://chat.example.com"));
        retype(pDialog->edtServiceKey, vimotest::chatTestKey);
        QTest::mouseClick(pDialog->btnSave, Qt::LeftButton);
        // Copied at this moment, so it holds the messages of the first save and nothing from the
        // second.
        refusals = shown.texts;
        stayedOpen = pDialog->isVisible();
        // The address alone is replaced. The key typed before the refusal must still be in its
        // field for the second save to store it.
        retype(pDialog->edtServiceAddress, server.address());
        shownKey = pDialog->edtServiceKey->displayText();
        picture = pDialog->grab().toImage();
        QTest::mouseClick(pDialog->btnSave, Qt::LeftButton);
        if (pDialog->isVisible())
            pDialog->close();
    });
    world.window.actAI_ConfigureExecute(nullptr);
    ASSERT_EQ(refusals.size(), 1);
    EXPECT_TRUE(refusals[0].contains(QStringLiteral("https://"))) << refusals[0].toStdString();
    EXPECT_TRUE(stayedOpen);
    EXPECT_FALSE(shownKey.contains(QStringLiteral("SECRET")));
    // The masked field shows one character for each character of the key, which also proves that
    // the whole key was typed in.
    EXPECT_EQ(shownKey.size(), vimotest::chatTestKey.size());
    picture.save(QDir::current().filePath(QStringLiteral("ai_profile_service.png")));
    EXPECT_GT(picture.width(), 900);

    EXPECT_EQ(kfgChatServiceAddress(), server.address());
    EXPECT_EQ(kfgChatServiceKey(), vimotest::chatTestKey);
    // The cockpit that was already there sends with what was entered.
    ASSERT_TRUE(cockpit->FCheckService());
    ASSERT_FALSE(server.requests().isEmpty());
    EXPECT_EQ(server.requests().last().headers.value("authorization"), "Bearer " + vimotest::chatTestKey.toUtf8());

    // Opened again: the key is not read back; saving with the field left empty keeps it.
    ASSERT_TRUE(world.selectOnly(QStringLiteral("M-SUB")));
    QString placeholder;
    // Starts with a value other than empty, so the check below can pass only if the handler really
    // read the field.
    QString keyField = QStringLiteral("x");
    vimotest::onModal<TfrmChatProject>(&world.window, [&](TfrmChatProject* pDialog) {
        placeholder = pDialog->edtServiceKey->placeholderText();
        keyField = pDialog->edtServiceKey->text();
        QTest::mouseClick(pDialog->btnSave, Qt::LeftButton);
        if (pDialog->isVisible())
            pDialog->close();
    });
    world.window.actAI_ConfigureExecute(nullptr);
    EXPECT_EQ(world.messages, QStringList());
    EXPECT_EQ(placeholder, QStringLiteral("(clave guardada)"));
    EXPECT_TRUE(keyField.isEmpty());
    // Saving with the key field left blank means "unchanged" and must not erase the stored key.
    EXPECT_EQ(kfgChatServiceKey(), vimotest::chatTestKey);

    // Nowhere else: no message, no diagnostic text, no file of the program folder or of the
    // repository but the ini file, which holds it enciphered.
    for (const QString& text : log.cAllTexts() + shown.texts + world.messages)
        EXPECT_FALSE(text.contains(vimotest::chatTestKey));
    EXPECT_EQ(filesHolding(vimotest::homeDir(), vimotest::chatTestKey), QStringList());
    EXPECT_EQ(filesHolding(QFileInfo(world.window.Services.pConnection->Server()).absolutePath(), vimotest::chatTestKey),
              QStringList());
    QFile ini(QDir(vimotest::homeDir()).filePath(QStringLiteral("vimo.ini")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray iniText = ini.readAll();
    EXPECT_FALSE(iniText.contains(vimotest::chatTestKey.toUtf8()));
    EXPECT_TRUE(iniText.contains("ApiKey="));
    // The permission mask has to come out empty: neither the group nor other users may read the
    // file that holds the enciphered key.
    EXPECT_EQ(ini.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    kfgRegisterSystemWindows(nullptr, nullptr);
}

TEST(ChatCommands, ProfileButtonsCarryTheirHintsAndF1OpensTheHelp)
{
    AiWorld world;
    ASSERT_TRUE(world.selectOnly(QStringLiteral("G-ACME")));
    QList<QUrl> opened;
    kShellHooks hooks;
    // Records the address instead of starting a browser, and returns true to report it as opened.
    hooks.openUrl = [&](const QUrl& pUrl) {
        opened.append(pUrl);
        return true;
    };
    kfgSetShellHooks(hooks);
    ASSERT_TRUE(kfgIniWriteString(QStringLiteral("Help"), QStringLiteral("BaseAddress"), QStringLiteral("https://help.test/es")));
    QStringList hints;
    bool closedByEscape = false;
    vimotest::onModal<TfrmChatProject>(&world.window, [&](TfrmChatProject* pDialog) {
        for (QPushButton* button : {pDialog->btnHelp, pDialog->btnSave, pDialog->btnClose})
            hints << button->toolTip();
        // Key events go to the active window's shortcuts, so the dialog is activated before F1 and
        // Escape are sent.
        vimotest::activate(pDialog);
        QTest::keyClick(pDialog->edtFreeText[0], Qt::Key_F1);
        QTest::keyClick(pDialog->edtFreeText[0], Qt::Key_Escape);
        // Read before the fallback below closes the dialog, otherwise it would be true even if
        // Escape had done nothing.
        closedByEscape = !pDialog->isVisible();
        if (pDialog->isVisible())
            pDialog->close();
    });
    world.window.actAI_ConfigureExecute(nullptr);
    // The hook refers to the local list of addresses, so it is removed before that list goes out
    // of scope.
    kfgResetShellHooks();
    EXPECT_EQ(hints, (QStringList{QStringLiteral("Ayuda"), QStringLiteral("Grabar y salir"), QStringLiteral("Salir sin grabar")}));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].toString().startsWith(QStringLiteral("https://help.test/es/"))) << opened[0].toString().toStdString();
    EXPECT_TRUE(opened[0].toString().endsWith(QStringLiteral(".asp")));
    EXPECT_TRUE(closedByEscape);
}
