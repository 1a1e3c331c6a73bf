// A project's deletion that the database refuses at one of its rows, started as the user starts
// it (a click on the project, a right click, the popup's delete button and three Yes): nothing
// is deleted, the box says so, and the deletion window's counters say so too. A row another user's
// session holds stops the run where the user gives its wait up: the deletion is his command, which
// waits for another user's work until he says otherwise.
#include "app/ModelOpenWorld.h"

#include "core/FormWriterWait.h"
#include "maintenance/FormDelete.h"
#include "platform/AdoTransaction.h"
#include "support/RepositoryDump.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace {

using modelopentest::Backend;
using modelopentest::Client;
using modelopentest::QueuedAnswers;
using modelopentest::World;

class DeletionRefused : public ::testing::TestWithParam<Backend>
{
};

TEST_P(DeletionRefused, ARunTheDatabaseStopsAtOneRowShowsNothingDeleted)
{
    const bool server = GetParam() == Backend::MariaDB;
    struct Case
    {
        const char* Name;
        bool Held;  // another user's session holds the row instead of a trigger refusing it
    };
    std::vector<Case> cases = {{"a trigger refusing one definition's deletion", false}};
    if (server)
        cases.push_back({"another session holding one definition's row", true});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        QueuedAnswers answers;
        answers.Default = true;
        World world(GetParam());
        const QString problem = world.create(QStringLiteral("ana"), QStringLiteral("pc-ana"));
        ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
        Client& client = world.first();
        std::unique_ptr<AdoConnection> other;
        std::unique_ptr<AdoTransaction> holding;
        if (c.Held) {
            const AdoConnection& from = *client.services().pConnection;
            other = std::make_unique<AdoConnection>();
            other->cSetDriver(from.Driver());
            other->cSetServer(from.Server());
            other->cSetPort(from.Port());
            other->cSetUserName(from.UserName());
            other->cSetPassword(vimotest::mariaDb().password);
            other->cSetDatabaseName(from.DatabaseName());
            QString error;
            ASSERT_TRUE(other->cOpen(&error)) << error.toStdString();
            holding = std::make_unique<AdoTransaction>(*other);
            AdoQuery query(other.get());
            query.SetSQL(QStringLiteral("SELECT ObjectID FROM dbObject WHERE ObjectID='OTASK2' FOR UPDATE"));
            ASSERT_NO_THROW(query.Open());
            ASSERT_FALSE(query.Eof());
            query.Close();
        } else {
            ASSERT_TRUE(world.exec(server ? QStringLiteral("CREATE TRIGGER refuse_one BEFORE DELETE ON dbObject FOR EACH ROW "
                                                           "BEGIN IF OLD.ObjectID='OTASK2' THEN SIGNAL SQLSTATE '45000' SET "
                                                           "MESSAGE_TEXT='refused'; END IF; END")
                                          : QStringLiteral("CREATE TRIGGER refuse_one BEFORE DELETE ON dbObject WHEN "
                                                           "OLD.ObjectID='OTASK2' BEGIN SELECT RAISE(ABORT, 'refused'); END")));
        }
        // The project has its objects-repository group, as every project the program made has.
        QString repository;
        ASSERT_TRUE(kfgGetRepositoryID(&client.services().qryMain, QStringLiteral("D1"), repository));
        // Read on the holder's session where there is one: a wait given up on a server that seemed
        // slow to answer ends the program's session, which comes back at its next statement only.
        const QSqlDatabase& database = c.Held ? other->database() : client.services().pConnection->database();
        const QString before = vimotest::dumpRepository(database);

        ASSERT_TRUE(client.click(QStringLiteral("D1")));
        QTreeWidget* tree = client.Window->treProcessExplorer;
        QTreeWidgetItem* item = client.node(QStringLiteral("D1"));
        ASSERT_NE(item, nullptr);
        const QRect row = tree->visualItemRect(item);
        client.Window->LastTreeClickTime = QDateTime();
        QTest::mouseClick(tree->viewport(), Qt::RightButton, Qt::NoModifier, QPoint(row.left() + 6, row.center().y()));
        auto* button = client.Window->findChild<QToolButton*>(QStringLiteral("btnProjectDelete"));
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisible() && button->isEnabled());
        world.Messages.clear();
        // The user gives the wait for the held row up once its window has shown a second.
        QTimer giveUp;
        int shownTicks = 0;
        bool clicked = false;
        giveUp.setInterval(20);
        QObject::connect(&giveUp, &QTimer::timeout, &giveUp, [&] {
            TfrmWriterWait* wait = kfgWriterWaitWindow();
            if (!wait || !wait->isVisible() || ++shownTicks < 50)
                return;
            giveUp.stop();
            clicked = true;
            QTest::mouseClick(wait->btnCancel, Qt::LeftButton);
        });
        if (c.Held)
            giveUp.start();
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
        giveUp.stop();
        holding.reset();
        EXPECT_EQ(clicked, c.Held);

        EXPECT_EQ(answers.Questions.size(), 3);
        ASSERT_EQ(world.Messages.size(), 1) << world.Messages.join(u'|').toStdString();
        EXPECT_TRUE(world.Messages.front().startsWith(QStringLiteral("ERROR DEL SISTEMA\r\n\r\nEl borrado no pudo completarse")))
            << world.Messages.front().toStdString();
        EXPECT_TRUE(world.Messages.front().endsWith(QStringLiteral("\r\n\r\nNada fue borrado.")))
            << world.Messages.front().toStdString();
        const TfrmDelete* dialog = client.Window->ExplorerCommands.cDeleteDialog();
        EXPECT_TRUE(dialog->FRolledBack);
        QStringList counters;
        for (const QLabel* counter : {dialog->valGroup, dialog->valModel, dialog->valObjDef, dialog->valObjOcc,
                                      dialog->valCxnDef, dialog->valCxnOcc})
            counters << counter->text();
        EXPECT_EQ(counters.join(u' '), QStringLiteral("0 0 0 0 0 0"));
        EXPECT_TRUE(vimotest::dumpRepository(database) == before) << "the refused run changed the repository";
        EXPECT_NE(client.node(QStringLiteral("D1")), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, DeletionRefused, ::testing::Values(Backend::SQLite, Backend::MariaDB),
                         [](const auto& pInfo) { return std::string(modelopentest::backendName(pInfo.param)); });

}  // namespace
