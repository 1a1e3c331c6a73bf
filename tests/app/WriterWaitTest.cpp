// A command that must wait for another user's work on the same repository: the new empty
// project while another user restores a backup (both take "new project"). The program shows
// what the other does, waits for as long as he works, and lets the user give the wait up; then
// the command says so in the user's words, in place of its own failure text. Before, it failed
// after half the answer time (30 s) with the text that asks the user to check his write
// privileges on the installation folder.
#include "PasteWorld.h"

#include "core/FormWriterWait.h"
#include "repository/kfgRecords.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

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
