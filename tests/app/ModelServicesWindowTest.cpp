/*
 * Runs main-window commands and checks what the user would notice: links opened, message boxes,
 * status text and action state. SupportDesk puts recorders in place of the shell and the plain
 * message box, and SupportSite answers HTTP requests locally, so a test reads lists instead of
 * touching the desktop or a remote site. The command tests create the desk first, write a setting,
 * run the command through its QAction or by calling the handler, then compare the lists. Hooks and
 * settings outlive a single window, which is why the desk restores or blanks them when it goes.
 */
#include "util/kfgText.h"
#include "app/FormMDI.h"
#include "app/kfgSupportLinks.h"
#include "editor/TfrmModel.h"
#include "util/kMessageWindows.h"
#include "util/kfgSettings.h"
#include "util/kfgShell.h"

#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QStatusBar>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTcpServer>
#include <QTcpSocket>
#include <QToolButton>
#include <QUrl>

namespace {

// Records what reaches the desktop and what the plain message box shows; nothing is opened.
class SupportDesk
{
public:
    // The hooks capture this, so the desk has to live as long as commands may run. Both support
    // settings start blank, which lets a test see the behaviour without any configured value.
    SupportDesk()
    {
        kShellHooks hooks;
        // Returning true reports success to the caller, so a command goes on as if the desktop had
        // opened the address.
        hooks.openUrl = [this](const QUrl& pUrl) {
            Opened << pUrl;
            return true;
        };
        hooks.startProgram = [this](const QString& pProgram, const QStringList&) {
            Started << pProgram;
            return true;
        };
        kfgSetShellHooks(hooks);
        kfgSetPlainMessageHandler([this](const QString& pText) { Shown << pText; });
        kfgIniWriteString(QStringLiteral("Support"), QStringLiteral("Mail"), QString());
        kfgIniWriteString(QStringLiteral("Support"), QStringLiteral("TrainingSite"), QString());
    }
    // Removes the handlers that point into this object before its lists are destroyed, and blanks
    // the settings a test may have filled.
    ~SupportDesk()
    {
        kfgResetShellHooks();
        kfgSetPlainMessageHandler({});
        kfgIniWriteString(QStringLiteral("Support"), QStringLiteral("Mail"), QString());
        kfgIniWriteString(QStringLiteral("Support"), QStringLiteral("TrainingSite"), QString());
    }
    QList<QUrl> Opened;
    QStringList Started;
    QStringList Shown;
};

// A web server on this machine that answers every request with the status.
class SupportSite
{
public:
    // listen gets no port, so the system picks a free one and root() has to ask the server for it.
    // The status is captured by value because the handlers run long after the constructor has
    // returned.
    explicit SupportSite(int pStatus)
    {
        EXPECT_TRUE(Server.listen(QHostAddress::LocalHost));
        QObject::connect(&Server, &QTcpServer::newConnection, [this, pStatus] {
            // One newConnection signal may stand for several waiting sockets, so the queue is
            // drained until it returns null.
            while (QTcpSocket* socket = Server.nextPendingConnection()) {
                // The socket is also the context object, so the handler is dropped together with
                // it.
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, pStatus] {
                    socket->readAll();
                    socket->write(QByteArray("HTTP/1.1 ") + QByteArray::number(pStatus)
                                  + " X\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                    // Closes only after the pending bytes are written, so the answer is not cut
                    // off.
                    socket->disconnectFromHost();
                });
            }
        });
    }
    QString root() const { return QStringLiteral("http://127.0.0.1:%1").arg(Server.serverPort()); }
    QTcpServer Server;
};

}  // namespace

TEST(SupportCommands, MailLinksFollowTheTemplate)
{
    for (bool feedback : {true, false}) {
        SCOPED_TRACE(feedback ? "feedback" : "support");
        const QString link = kfgSupportMailLink(QStringLiteral("help@example.org"), feedback);
        const QString head = QStringLiteral("mailto:help@example.org?Subject=")
                             + (feedback ? QStringLiteral("Feedback%20VIMO") : QStringLiteral("Soporte%20VIMO"))
                             + QStringLiteral("&Body=");
        ASSERT_TRUE(link.startsWith(head)) << link.toStdString();
        // Spaces must be escaped and line ends written as %0D, nine in either template, while
        // accented letters such as those in "Teléfono" stay as they are.
        const QString body = link.mid(head.size());
        EXPECT_FALSE(body.contains(u' '));
        EXPECT_FALSE(body.contains(u'\r'));
        EXPECT_FALSE(body.contains(u'\n'));
        EXPECT_EQ(body.count(QStringLiteral("%0D")), 9);
        EXPECT_TRUE(body.startsWith(QStringLiteral("1.%20Por%20favor%20complete%20su%20información%20de%20contacto:%0D")));
        EXPECT_TRUE(body.contains(QStringLiteral("%20%20%20c)%20Teléfono:%0D%0D2.%20")));
        EXPECT_TRUE(body.endsWith(QStringLiteral("%20%20%20c)%20...%0D")));
        // The two phrases exclude each other: with feedback true the first must be present and the
        // second absent, and the other way round for support.
        EXPECT_EQ(body.contains(QStringLiteral("observaciones%20con%20respecto%20a%20VIMO:")), feedback);
        EXPECT_EQ(body.contains(QStringLiteral("preguntas%20al%20equipo%20de%20soporte:")), !feedback);
    }
}

TEST(SupportCommands, MailCommandsOpenOnlyTheMailLink)
{
    SupportDesk desk;
    TfrmMDI window;
    // The Mail setting is still blank here, so this first link must carry the default address; the
    // second command runs after the setting is written and must use that one.
    window.cAction(QStringLiteral("actSupportFeedback"))->trigger();
    kfgIniWriteString(QStringLiteral("Support"), QStringLiteral("Mail"), QStringLiteral("team@example.org"));
    window.actSupportSupportExecute(nullptr);
    ASSERT_EQ(desk.Opened.size(), 2);
    EXPECT_TRUE(desk.Started.isEmpty());
    EXPECT_EQ(desk.Opened[0].scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(desk.Opened[0].path(), QStringLiteral("soporte@vimo-bpm.com"));
    // The fully encoded form keeps the %20 escapes, so the comparison sees the link as it was
    // built.
    EXPECT_TRUE(desk.Opened[0].query(QUrl::FullyEncoded).startsWith(QStringLiteral("Subject=Feedback%20VIMO&Body=")));
    EXPECT_EQ(desk.Opened[1].path(), QStringLiteral("team@example.org"));
    EXPECT_TRUE(desk.Opened[1].query(QUrl::FullyEncoded).startsWith(QStringLiteral("Subject=Soporte%20VIMO&Body=")));
    EXPECT_TRUE(desk.Shown.isEmpty());
}

TEST(SupportCommands, TrainingOpensTheDocumentOnlyWhenTheSiteHasIt)
{
    SupportDesk desk;
    TfrmMDI window;
    // No site is set: the failure box, nothing opened.
    EXPECT_EQ(kfgTrainingAddress(), QString());
    window.cAction(QStringLiteral("actSupportTraining"))->trigger();
    EXPECT_TRUE(desk.Opened.isEmpty());
    EXPECT_EQ(desk.Shown, QStringList{window.Services.Texts.TextTrainingFailed});
    // No override cursor may be left on the application's stack, on failure as well as on success,
    // or the whole application would keep showing it.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    desk.Shown.clear();

    // The site answers and has the document.
    SupportSite site(200);
    // The setting ends in a slash, yet the expected address has just one after the root; the
    // doubled slashes further on belong to the expected path.
    kfgIniWriteString(QStringLiteral("Support"), QStringLiteral("TrainingSite"), site.root() + QStringLiteral("/"));
    window.actSupportTrainingExecute(window.cAction(QStringLiteral("actSupportTraining")));
    ASSERT_EQ(desk.Opened.size(), 1);
    EXPECT_EQ(desk.Opened[0].toString(), site.root() + QStringLiteral("/VIMO//Training//VIMO-Training-Users-PTB.pdf"));
    ASSERT_EQ(desk.Shown.size(), 1);
    EXPECT_EQ(desk.Shown[0], window.Services.Texts.TextTrainingOpened);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // A missing document, a site that does not answer and an address that is no web address
    // all end in the failure box; nothing is opened.
    SupportSite missing(404);
    const QString failures[] = {missing.root(), QStringLiteral("http://127.0.0.1:1"), QStringLiteral("file:///etc")};
    for (const QString& address : failures) {
        SCOPED_TRACE(address.toStdString());
        // Cleared for each address, so the count of one box refers to this attempt alone.
        desk.Opened.clear();
        desk.Shown.clear();
        kfgIniWriteString(QStringLiteral("Support"), QStringLiteral("TrainingSite"), address);
        window.actSupportTrainingExecute(nullptr);
        EXPECT_TRUE(desk.Opened.isEmpty());
        ASSERT_EQ(desk.Shown.size(), 1);
        EXPECT_EQ(desk.Shown[0], window.Services.Texts.TextTrainingFailed);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

TEST(AdministrationCommands, StatusTextOnlyWithASenderAndTheHelpIndex)
{
    SupportDesk desk;
    TfrmMDI window;
    TfrmModel model;
    // The model is declared after the window and is therefore destroyed first; the pointer has to
    // be set back to null before the test ends. Mode 3 on both sides makes the reset to 0 visible.
    window.Services.pModelWindow = &model;
    model.EditMode = 3;
    window.Services.EditMode = 3;
    QLabel* status = window.staPanels[4];
    ASSERT_NE(status, nullptr);
    window.FShowStatus(QStringLiteral("before"));
    kfgIniWriteString(QStringLiteral("Help"), QStringLiteral("BaseAddress"), QStringLiteral("https://help.test/es/"));
    // Without a sender the status text stays "before", shown with two leading spaces, but the help
    // page still opens and both edit modes are reset.
    window.actSupportHelpIndexExecute(nullptr);
    EXPECT_EQ(status->text(), QStringLiteral("  before"));
    EXPECT_EQ(model.EditMode, 0);
    EXPECT_EQ(window.Services.EditMode, 0);
    QAction* help = window.cAction(QStringLiteral("actSupportHelpIndex"));
    help->trigger();
    EXPECT_EQ(status->text(), QStringLiteral("  ") + kfgNormalizeText(help->text()));
    // Blanked ahead of the ASSERT, which would leave the test at once and keep the address for
    // later tests.
    kfgIniWriteString(QStringLiteral("Help"), QStringLiteral("BaseAddress"), QString());
    ASSERT_EQ(desk.Opened.size(), 2);
    EXPECT_EQ(desk.Opened[0].toString(), QStringLiteral("https://help.test/es/Index.asp"));
    window.Services.pModelWindow = nullptr;

    // The methodology editor's command follows its right.
    QAction* methodology = window.cAction(QStringLiteral("actMvimoMethodology"));
    // The enabled state is compared only after this update has run.
    window.FUpdateActions();
    EXPECT_EQ(methodology->isEnabled(), window.Services.cUserHasRight(30));
    EXPECT_EQ(window.cActionTag(QStringLiteral("actMvimoMethodology")), 10);
}

TEST(MainWindowServices, SpacingLevelAndExplorerReady)
{
    TfrmMDI window;
    auto* button = window.findChild<QToolButton*>(QStringLiteral("btnSpacing_Image"));
    ASSERT_NE(button, nullptr);
    const struct
    {
        int tag, level;
    } cases[] = {{0, 3}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 3}, {-1, 3}};
    // Tags 1 to 5 are the level itself; anything outside falls back to 3, so 4 gives 4 while 0, 6
    // and -1 give 3.
    for (const auto& c : cases) {
        // The level is read from the button's dynamic property on each call, so changing the
        // property is enough and no click is needed.
        button->setProperty("Tag", c.tag);
        EXPECT_EQ(window.FGetSpacingLevel(), c.level) << c.tag;
    }
    // A new window starts out ready; the setter is then checked in both directions.
    EXPECT_TRUE(window.FlagExplorerReady);
    window.FSetExplorerReady(false);
    EXPECT_FALSE(window.FlagExplorerReady);
    window.FSetExplorerReady(true);
    EXPECT_TRUE(window.FlagExplorerReady);
}
