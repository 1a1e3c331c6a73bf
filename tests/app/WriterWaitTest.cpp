// A command that must wait for another user's work on the same repository: the new empty
// project while another user restores a backup (both take "new project"). The program shows
// what the other does, waits for as long as he works, and lets the user give the wait up; then
// the command says so in the user's words, in place of its own failure text. Before, it failed
// after half the answer time (30 s) with the text that asks the user to check his write
// privileges on the installation folder.
#include "PasteWorld.h"

#include "app/kClassWritersWaitPing.h"
#include "core/FormWriterWait.h"
#include "repository/kfgRecords.h"
#include "support/TcpStallProxy.h"
#include "util/kfgSettings.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <atomic>
#include <functional>
#include <memory>

namespace {

using writerWaitWorld = pastetest::World;

QToolButton* writerWaitRibbonButton(TfrmMDI& pWindow, const char* pAction)
{
    QAction* action = pWindow.cAction(QLatin1String(pAction));
    for (QToolButton* button : pWindow.findChildren<QToolButton*>())
        if (button->defaultAction() == action) {
            for (int tab = 0; tab < 10 && !button->isVisible(); ++tab) {
                pWindow.FSelectMenuTab(tab);
                QApplication::processEvents();
            }
            return button;
        }
    return nullptr;
}

// Runs pWhile on the event loop once the wait window shows (the command's wait polls it).
void writerWaitOnWindow(const std::function<void(TfrmWriterWait&)>& pWhile)
{
    auto* poll = new QTimer;
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, pWhile] {
        TfrmWriterWait* window = kfgWriterWaitWindow();
        if (!window || !window->isVisible())
            return;
        poll->stop();
        pWhile(*window);
        poll->deleteLater();
    });
    poll->start();
}

enum class writerWaitGiveUp { No, Button, EscapeKey, CloseButton };

struct WriterWaitCase
{
    const char* Name;
    writerWaitGiveUp Cancel;  // No: the other user's restore ends while the command waits
};

}  // namespace

TEST(WriterWait, ANewProjectBesideAnotherUsersRestoreWaitsSayingSoAndMayBeGivenUp)
{
    // Esc and the window's close button give the wait up as the button does: before, they only
    // hid the window, which the next poll of the wait showed again.
    for (const WriterWaitCase& c :
         {WriterWaitCase{"given up", writerWaitGiveUp::Button}, WriterWaitCase{"waited for", writerWaitGiveUp::No},
          WriterWaitCase{"given up by Esc", writerWaitGiveUp::EscapeKey},
          WriterWaitCase{"given up by the close button", writerWaitGiveUp::CloseButton}}) {
        SCOPED_TRACE(c.Name);
        writerWaitWorld w(vimotest::DbBackend::MariaDB);
        AdoConnection& connection = *w.window.Services.pConnection;
        // The other user's restore holds the writers of new projects until its end.
        AdoConnection other;
        other.cCopySettings(connection);
        QString problem;
        ASSERT_TRUE(other.cOpen(&problem)) << problem.toStdString();
        other.BeginTrans();
        other.cSerialiseWriters(kfgNewProjectWriters, QStringLiteral("dbDatabase"),
                                AdoConnection::WriterWork::RestoringBackup);

        QStringList boxes;
        int boxesInTransaction = 0;
        kfgSetPlainMessageHandler([&](const QString& pText) {
            boxes << pText;
            boxesInTransaction += connection.InTransaction() ? 1 : 0;
        });
        const int projects = w.count(QStringLiteral("SELECT COUNT(*) FROM dbDatabase"));
        QString shown;
        bool clicked = false;
        writerWaitOnWindow([&](TfrmWriterWait& pWindow) {
            shown = pWindow.lblWork->text();
            QImage picture(pWindow.size(), QImage::Format_ARGB32);
            pWindow.render(&picture);
            picture.save(QDir::current().filePath(QStringLiteral("writer_wait_%1.png").arg(static_cast<int>(c.Cancel))));
            // What a wrong window breaks: the other's work, the bar that shows the wait, the cancel.
            EXPECT_TRUE(pWindow.btnCancel->isVisible());
            EXPECT_TRUE(pWindow.barWait->isVisible());
            EXPECT_GT(pWindow.lblWork->height(), pWindow.lblWork->fontMetrics().height() * 2) << "the text is cut";
            if (c.Cancel == writerWaitGiveUp::Button) {
                QTest::mouseClick(pWindow.btnCancel, Qt::LeftButton);
                clicked = true;
            } else if (c.Cancel == writerWaitGiveUp::EscapeKey) {
                pWindow.activateWindow();
                QTest::keyClick(&pWindow, Qt::Key_Escape);
                clicked = true;
            } else if (c.Cancel == writerWaitGiveUp::CloseButton) {
                // What the window system sends for a click on the title bar's close button.
                pWindow.close();
                clicked = true;
            } else {
                QTimer::singleShot(1500, [&] { other.CommitTrans(); });
            }
        });
        w.window.show();
        QToolButton* create = writerWaitRibbonButton(w.window, "actProjectCreate_Empty");
        ASSERT_NE(create, nullptr);
        QTest::mouseClick(create, Qt::LeftButton);
        kfgSetPlainMessageHandler([&](const QString& pText) { w.Messages << pText; });

        EXPECT_TRUE(shown.startsWith(QStringLiteral("Otro usuario del repositorio está restaurando un backup.")))
            << shown.toStdString();
        EXPECT_FALSE(kfgWriterWaitWindow()->isVisible()) << "the window goes with the wait";
        EXPECT_EQ(boxesInTransaction, 0);
        EXPECT_FALSE(connection.InTransaction());
        ASSERT_EQ(boxes.size(), 1) << boxes.join(QStringLiteral(" | ")).toStdString();
        if (c.Cancel != writerWaitGiveUp::No) {
            EXPECT_TRUE(clicked);
            EXPECT_EQ(boxes.front().toStdString(),
                      "Otro usuario del repositorio está restaurando un backup.\r\n\r\nEsta operación no se realizó; "
                      "puede intentarla de nuevo cuando él termine.");
            EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbDatabase")), projects);
            other.RollbackTrans();
        } else {
            EXPECT_FALSE(boxes.front().contains(QStringLiteral("System could not create"))) << boxes.front().toStdString();
            EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbDatabase")), projects + 1);
            EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbDatabase WHERE Name = '_Template Vacio'")), 1);
        }
        w.window.hide();
    }
}

namespace {

// Counts the paints of the wait window and its controls.
class writerWaitPaints : public QObject
{
public:
    explicit writerWaitPaints(QWidget* pWindow) : Window(pWindow) { qApp->installEventFilter(this); }
    ~writerWaitPaints() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        auto* widget = qobject_cast<QWidget*>(pWatched);
        if (pEvent->type() == QEvent::Paint && widget && (widget == Window || Window->isAncestorOf(widget)))
            ++Count;
        return false;
    }
    QWidget* Window;
    int Count = 0;
};

}  // namespace

// The autosave ticks while the command waits, and the server answers no new connection: the
// refresh of the user's presence and model lock, on a connection of its own, waits for it off the
// interface thread. So the wait window goes on painting meanwhile, says once the refresh gave up
// that the server does not answer, and a click on Cancelar ends the wait at once. Before, the
// refresh connected on the interface thread, and for the connection's whole time-out the window
// neither painted nor took the click.
TEST(WriterWait, ATickWhileTheServerTakesNoNewConnectionLeavesTheWaitWindowPaintingAndCancelable)
{
    writerWaitWorld w(vimotest::DbBackend::MariaDB);
    AdoConnection& connection = *w.window.Services.pConnection;
    AdoConnection other;
    other.cCopySettings(connection);
    QString problem;
    ASSERT_TRUE(other.cOpen(&problem)) << problem.toStdString();
    other.BeginTrans();
    other.cSerialiseWriters(kfgNewProjectWriters, QStringLiteral("dbDatabase"), AdoConnection::WriterWork::RestoringBackup);
    // The program reaches its server through the relay from here on.
    vimotest::TcpStallProxy relay(connection.Server(), connection.Port());
    ASSERT_TRUE(relay.problem().isEmpty()) << relay.problem().toStdString();
    connection.cSetServer(relay.host());
    connection.cSetPort(relay.port());
    ASSERT_TRUE(connection.cOpen(&problem)) << problem.toStdString();
    ASSERT_TRUE(w.window.FQueriesAttach());
    ASSERT_TRUE(kfgIniWriteString(QStringLiteral("Application"), QStringLiteral("WaitPingTimeout"), QStringLiteral("3")));
    // A user logged in: the tick refreshes his presence.
    w.window.Services.CurrentUserID = QStringLiteral("tester");

    std::atomic<int> pings{0};
    std::atomic<bool> offInterface{true};
    const Qt::HANDLE interfaceThread = QThread::currentThreadId();
    w.window.OnWritersWaitPingThread = [&] {
        ++pings;
        if (QThread::currentThreadId() == interfaceThread)
            offInterface = false;
    };
    QStringList boxes;
    kfgSetPlainMessageHandler([&](const QString& pText) { boxes << pText; });

    // Steps taken in the wait's own event processing, as the window gets its events: once the
    // first refresh has given up, the click on Cancelar while the next one waits for the server.
    std::unique_ptr<writerWaitPaints> paints;
    int paintsAtPing = -1, paintsDuringPing = -1;
    QString silentText, textAtClick, lastText;
    bool clicked = false, clickedDuringPing = false;
    auto* poll = new QTimer;
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, poll, [&] {
        TfrmWriterWait* window = kfgWriterWaitWindow();
        if (!window || !window->isVisible())
            return;
        if (!paints)
            paints = std::make_unique<writerWaitPaints>(window);
        if (paintsAtPing < 0 && pings > 0)
            paintsAtPing = paints->Count;
        if (silentText.isEmpty() && window->lblServer->isVisible()) {
            paintsDuringPing = paintsAtPing < 0 ? -1 : paints->Count - paintsAtPing;
            silentText = window->lblServer->text();
            window->grab().save(QDir::current().filePath(QStringLiteral("writer_wait_silent_server.png")));
        }
        const bool pinging = pings > 1 && w.window.WritersWaitPing && w.window.WritersWaitPing->cRunning();
        // Well past the refreshes' time-outs, the wait is given up anyway.
        if (!(pinging && !silentText.isEmpty()) && !window->lblWork->text().contains(QStringLiteral("(30 s)")))
            return;
        poll->stop();
        clickedDuringPing = pinging;
        textAtClick = window->lblWork->text();
        QTest::mouseClick(window->btnCancel, Qt::LeftButton);
        clicked = true;
        poll->deleteLater();
    });
    poll->start();
    w.window.show();
    relay.silentToNew(true);
    w.window.tmrAutosave->start(250);
    QToolButton* create = writerWaitRibbonButton(w.window, "actProjectCreate_Empty");
    ASSERT_NE(create, nullptr);
    QTest::mouseClick(create, Qt::LeftButton);
    w.window.tmrAutosave->stop();
    if (TfrmWriterWait* window = kfgWriterWaitWindow())
        lastText = window->lblWork->text();
    relay.silentToNew(false);
    kfgSetPlainMessageHandler([&](const QString& pText) { w.Messages << pText; });
    other.RollbackTrans();

    EXPECT_GE(pings.load(), 1) << "no refresh while the command waited";
    EXPECT_TRUE(offInterface) << "the refresh connected on the interface thread";
    EXPECT_GE(relay.heldSilent(), 1) << "the refresh did not reach the silent server";
    EXPECT_GE(paintsDuringPing, 1) << "the window did not paint while the refresh waited for the server";
    EXPECT_EQ(silentText.toStdString(), "El servidor de la base de datos no responde; la espera continúa.");
    ASSERT_TRUE(clicked);
    EXPECT_TRUE(clickedDuringPing) << "no click while a refresh waited for the server";
    // The wait ended on the click, without waiting another second.
    EXPECT_EQ(lastText.toStdString(), textAtClick.toStdString());
    EXPECT_FALSE(kfgWriterWaitWindow()->isVisible());
    ASSERT_EQ(boxes.size(), 1) << boxes.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(boxes.front().toStdString(),
              "Otro usuario del repositorio está restaurando un backup.\r\n\r\nEsta operación no se realizó; "
              "puede intentarla de nuevo cuando él termine.");
    w.window.hide();
}
