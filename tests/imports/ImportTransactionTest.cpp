// The unit both import dialogs run in: the repository work is kept or dropped whole, and a
// dropped run gives the window back its controls as they were, whatever way the steps failed.
#include "ImportWorld.h"

#include "diagram/comTObj.h"
#include "imports/kfgImportTransaction.h"
#include "platform/AdoQuery.h"
#include "support/ServerEnds.h"

#include <functional>
#include <stdexcept>

namespace {

// The four ways the steps can end. Kept returns an empty text and Reported returns a failure text.
// Thrown throws a std::runtime_error, and ThrownWithoutText throws an int, which has no what() to
// read a message from.
enum class eEnd { Kept, Reported, Thrown, ThrownWithoutText };

struct TransactionCase
{
    const char* name;
    eEnd end;
    bool kept;
    bool thrown;
    // Empty both for the kept run and for the one thrown without text, so only kept and thrown
    // tell those two apart.
    const char* failure;
};

}  // namespace

// The steps add an object, move the one already there and delete a second one; then they end
// as the case says.
class ImportTransactionOn : public ::testing::TestWithParam<bool>
{
};

TEST_P(ImportTransactionOn, KeepsAllOrPutsTheRepositoryAndTheWindowBack)
{
    const std::vector<TransactionCase> cases = {
        {"kept", eEnd::Kept, true, false, ""},
        {"reported", eEnd::Reported, false, false, "No se pudo crear"},
        {"thrown", eEnd::Thrown, false, true, "forced"},
        {"thrown without text", eEnd::ThrownWithoutText, false, true, ""},
    };
    for (const TransactionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A world for each case: the model id M-TRX can be used again, and nothing one case leaves
        // reaches the next.
        importtest::ImportWorld w(GetParam());
        ASSERT_EQ(w.Problem, QString());
        TfrmModel* window = w.openEmpty("M-TRX", 150);
        ASSERT_NE(window, nullptr);
        comTObj* stays = window->FObjCreateScaled(190, 190, 0, QPoint(200, 200), QStringLiteral("Queda"), QString(),
                                                  QString(), 0, 0, 0, TfrmModel::kFactoryTypeColour, 0);
        comTObj* deleted = window->FObjCreateScaled(190, 190, 0, QPoint(500, 200), QStringLiteral("Borrado"),
                                                    QString(), QString(), 0, 0, 0, TfrmModel::kFactoryTypeColour, 0);
        ASSERT_NE(stays, nullptr);
        ASSERT_NE(deleted, nullptr);
        // Copied out now because the steps move the control itself; afterwards its own fields
        // could not tell where it had been.
        const QRect place(stays->Left, stays->Top, stays->Width, stays->Height);
        // Taken once both controls exist, so a dropped run has to bring back the rows of two
        // objects, not of an empty model.
        const QStringList before = w.census();
        bool inTransaction = false;
        comTObj* added = nullptr;
        const kImportOutcome outcome =
            kfgImportInTransaction(w.services().pConnection, window, nullptr, [&]() -> QString {
                // Read inside the steps, since the transaction is over by the time the call
                // returns. It starts false, so the later check also shows that the steps ran.
                inTransaction = w.services().pConnection->InTransaction();
                added = window->FObjCreateScaled(160, 160, 0, QPoint(400, 400), QStringLiteral("Nuevo"), QString(),
                                                 QString(), 0, 0, 0, TfrmModel::kFactoryTypeColour, 0);
                // The texts "create" and "delete" match no case's expected failure, so a step that
                // breaks by itself cannot pass for the "forced" end.
                if (!added)
                    throw std::runtime_error("create");
                // 50 to the right and 30 down with the size unchanged, enough for the saved place
                // to differ if the move is not undone.
                stays->SetBounds(stays->Left + 50, stays->Top + 30, stays->Width, stays->Height);
                if (!TfrmModel::FDeleteObjOcc(window, deleted))
                    throw std::runtime_error("delete");
                switch (c.end) {
                case eEnd::Kept: return QString();
                case eEnd::Reported: return QStringLiteral("No se pudo crear");
                case eEnd::Thrown: throw std::runtime_error("forced");
                case eEnd::ThrownWithoutText: throw 1;
                }
                // Not reached, as each case above leaves the lambda; it gives the function a
                // return on its last path.
                return QString();
            });
        EXPECT_TRUE(inTransaction);
        EXPECT_EQ(outcome.Kept, c.kept);
        EXPECT_EQ(outcome.Thrown, c.thrown);
        EXPECT_EQ(outcome.Failure, QString::fromUtf8(c.failure));
        EXPECT_FALSE(w.services().pConnection->InTransaction());
        EXPECT_FALSE(window->cJournalOpen());
        const std::vector<comTObj*> objects = window->cObjects();
        // Compares addresses and reads nothing through the pointer, so it can be asked about a
        // control whose object may be gone.
        const auto holds = [&objects](const comTObj* pObject) {
            return std::find(objects.begin(), objects.end(), pObject) != objects.end();
        };
        // Two either way: a kept run has 2 + 1 added - 1 deleted, a dropped run the first two
        // again. The number alone proves nothing, so the checks below ask which controls they are.
        EXPECT_EQ(objects.size(), 2u);
        EXPECT_TRUE(holds(stays));
        if (c.kept) {
            EXPECT_NE(w.census(), before);
            EXPECT_TRUE(holds(added));
            EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ModelID='M-TRX'")), 2);
        } else {
            EXPECT_EQ(w.census(), before);
            // Looks for the same pointer as before the run: a new control with equal values would
            // not do.
            EXPECT_TRUE(holds(deleted)) << "the deleted control comes back";
            EXPECT_EQ(QRect(stays->Left, stays->Top, stays->Width, stays->Height), place);
        }
    }
}

// The parameter goes to ImportWorld: false runs the cases on SQLite, true on the MariaDB test
// server.
INSTANTIATE_TEST_SUITE_P(Backends, ImportTransactionOn, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& pInfo) {
                             return pInfo.param ? std::string("MariaDB") : std::string("SQLite");
                         });

// Without a repository nothing runs and the window is left as it is.
TEST(ImportTransaction, WithoutAConnectionTheStepsDoNotRun)
{
    importtest::ImportWorld w;
    TfrmModel* window = w.openEmpty("M-TRX", 150);
    ASSERT_NE(window, nullptr);
    bool ran = false;
    // The world has a connection of its own; the null is passed on purpose, with a valid window,
    // so the connection is all that is lacking.
    const kImportOutcome outcome = kfgImportInTransaction(nullptr, window, nullptr, [&] {
        ran = true;
        return QString();
    });
    EXPECT_FALSE(ran);
    EXPECT_FALSE(outcome.Kept);
    // Counts as thrown, with a text, and not as a failure the steps reported: they never ran to
    // report one.
    EXPECT_TRUE(outcome.Thrown);
    EXPECT_FALSE(outcome.Failure.isEmpty());
    EXPECT_FALSE(window->cJournalOpen());
}

// An import the server takes as a deadlock's victim runs again from its input when the caller
// says how to start it again: the window is put back between the runs, and what stays is one
// run's work. Without a way to start again it runs once, and nothing stays.
TEST(ImportTransaction, ADeadlocksVictimRunsAgainFromItsStart)
{
    for (const bool restartable : {true, false}) {
        SCOPED_TRACE(restartable ? "restartable" : "once");
        // On the MariaDB server in both rounds, since the deadlock is made there, in the database
        // this world is connected to.
        importtest::ImportWorld w(true);
        ASSERT_EQ(w.Problem, QString());
        TfrmModel* window = w.openEmpty("M-TRX", 150);
        ASSERT_NE(window, nullptr);
        AdoConnection& connection = *w.services().pConnection;
        vimotest::MariaDbDeadlock deadlock(connection.DatabaseName());
        ASSERT_TRUE(deadlock.problem().isEmpty()) << deadlock.problem().toStdString();
        const QStringList before = w.census();
        int runs = 0, restarts = 0;
        const kImportOutcome outcome = kfgImportInTransaction(
            &connection, window, nullptr,
            [&]() -> QString {
                // Captured by reference, so the count goes on from one run to the next and the
                // second run knows it is not the first.
                ++runs;
                if (!window->FObjCreateScaled(160, 160, 0, QPoint(400, 400), QStringLiteral("Nuevo"), QString(), QString(),
                                              0, 0, 0, TfrmModel::kFactoryTypeColour, 0))
                    throw std::runtime_error("create");
                // Only the first run walks into the deadlock. The control is created before it, so
                // there is work to drop; the second run creates its own and ends normally.
                if (runs == 1) {
                    deadlock.arm();
                    // On the import's own connection, so the statements belong to its transaction
                    // and the server's choice of victim falls on the import.
                    AdoQuery query(&connection);
                    for (const QString& step : vimotest::MariaDbDeadlock::victimSteps().split(QStringLiteral("; "))) {
                        query.SetSQL(step);
                        query.ExecSQL();
                    }
                }
                return QString();
            },
            restartable ? std::function<void()>([&] { ++restarts; }) : std::function<void()>());
        // Without this, a round in which no deadlock came about could be misread as a fault of the
        // import.
        EXPECT_TRUE(deadlock.sprung()) << deadlock.problem().toStdString();
        EXPECT_EQ(runs, restartable ? 2 : 1);
        EXPECT_EQ(restarts, restartable ? 1 : 0);
        EXPECT_EQ(outcome.Kept, restartable);
        EXPECT_EQ(outcome.Thrown, !restartable);
        if (!restartable) {
            EXPECT_TRUE(outcome.Reason.contains(QStringLiteral("otro usuario escribía los mismos datos")))
                << outcome.Reason.toStdString();
        }
        EXPECT_FALSE(connection.InTransaction());
        EXPECT_FALSE(window->cJournalOpen());
        // Both runs create one control, so 2 here would mean that the first run's was left in the
        // window.
        EXPECT_EQ(window->cObjects().size(), restartable ? 1u : 0u);
        EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ModelID='M-TRX'")), restartable ? 1 : 0);
        if (!restartable) {
            EXPECT_EQ(w.census(), before);
        }
    }
}
