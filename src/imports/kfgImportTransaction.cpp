#include "imports/kfgImportTransaction.h"

#include "editor/TfrmModel.h"
#include "editor/kClassUndo.h"
#include "platform/AdoConnection.h"
#include "platform/AdoQuery.h"
#include "platform/AdoTransaction.h"
#include "platform/AdoWholeRun.h"
#include "repository/kfgRecords.h"
#include "util/kfgCommandStop.h"

#include <QPointer>

#include <stdexcept>
#include <utility>

namespace {

// One run of the steps: committed, or rolled back with the window as it was.
kImportOutcome importTransactionRun(AdoConnection* pConnection, QPointer<TfrmModel>& pWindow, const kClassUndo* pBefore,
                                    const std::function<QString()>& pSteps)
{
    kImportOutcome outcome;
    kClassUndo own;
    if (pWindow) {
        own.cCapture(pWindow, QStringLiteral("Import"));
        pWindow->cJournalBegin();
    }
    try {
        if (!pConnection)
            throw std::runtime_error("no repository");
        AdoTransaction transaction(*pConnection);
        // Another user's import into a model of the project looks up the project's objects by
        // name, and would not see those ours creates before it commits: it waits for ours, and
        // then takes them up instead of making a second definition of a name-unique type.
        if (pWindow)
            pConnection->cSerialiseWriters(kfgProjectImportWriters(pWindow->DatabaseID), QStringLiteral("dbObject"),
                                           AdoConnection::WriterWork::ImportingIntoProject);
        // A deletion of the model or of its project holds that lock as well, and has ended by
        // now: what it deleted is not written into again.
        // Nor is anything written into a model whose lock this user no longer holds (gone stale
        // while he waited, and taken by another who opened the model): the row is read under
        // its lock, so that nobody takes it over before the import commits.
        bool gone = false;
        bool held = true;
        QString holder;
        if (pWindow) {
            AdoQuery probe(pConnection);
            const bool server = pConnection->Driver() == AdoDriver::MariaDB;
            if (!kfgQueryOpen(&probe,
                              QStringLiteral("SELECT FlagOpen, LastChangeUser, LastChangeMachine FROM dbModel "
                                             "WHERE ModelID=:ModelID")
                                  + (server ? QStringLiteral(" FOR UPDATE") : QString()),
                              {{QStringLiteral("ModelID"), pWindow->ModelID}}))
                throw std::runtime_error("no se pudo leer el modelo en el repositorio");
            gone = probe.RecordCount() == 0;
            if (!gone) {
                probe.First();
                const QString user = probe.Fields(1)->AsString(), machine = probe.Fields(2)->AsString();
                const bool open = !probe.Fields(0)->IsNull() && probe.Fields(0)->AsInteger() == 1;
                held = pWindow->LockHeld && open && user == pWindow->LockUser && machine == pWindow->LockMachine;
                if (open && !held)
                    holder = QStringLiteral(" \r\n \r\n El modelo está siendo editado por ") + user
                             + QStringLiteral(" (") + machine + QStringLiteral(")");
            }
            probe.Close();
        }
        if (gone)
            outcome.Failure = QStringLiteral(" MODELO BORRADO \r\n \r\n Otro usuario borró el modelo \r\n \r\n ")
                              + pWindow->ModelName + QStringLiteral(" \r\n \r\n Nada fue importado ");
        else if (!held)
            outcome.Failure = QStringLiteral(" MODELO SÓLO LECTURA \r\n \r\n Ya no tiene el bloqueo del modelo \r\n \r\n ")
                              + pWindow->ModelName + holder + QStringLiteral(" \r\n \r\n Nada fue importado ");
        else
            outcome.Failure = pSteps();
        // Steps the user gave up in their wait wrote nothing since: none of it is committed.
        if (outcome.Failure.isEmpty() && kfgCommandGivenUp())
            outcome.Failure = kfgCommandStopReason();
        // The repository may have ended the transaction under steps that went on.
        if (outcome.Failure.isEmpty()) {
            transaction.cCommit();
            outcome.Kept = true;
        }
    } catch (const AdoError& error) {
        outcome.Failure = error.message();
        outcome.Reason = kfgAdoUserReason(error);
        outcome.Thrown = true;
    } catch (const std::exception& error) {
        outcome.Failure = QString::fromUtf8(error.what());
        outcome.Thrown = true;
    } catch (...) {
        outcome.Failure.clear();
        outcome.Thrown = true;
    }
    if (!pWindow)
        return outcome;
    if (outcome.Kept) {
        pWindow->cJournalCommit();
        return outcome;
    }
    // The transaction's scope has rolled the repository back. The controls made meanwhile go and
    // those freed come back; the snapshot then gives them their places and looks, writing nothing.
    pWindow->cJournalRollback();
    if (!(pBefore && pBefore->cPutBack(pWindow)))
        own.cPutBack(pWindow);
    return outcome;
}

}  // namespace

kImportOutcome kfgImportInTransaction(AdoConnection* pConnection, TfrmModel* pWindow, const kClassUndo* pBefore,
                                      const std::function<QString()>& pSteps, const std::function<void()>& pRestart)
{
    // The window may be closed while the steps run; nothing is put back into a window that went.
    QPointer<TfrmModel> window(pWindow);
    kImportOutcome outcome;
    AdoWholeRun whole(pConnection, pRestart ? AdoWholeRun::kAttempts : 1);
    bool first = true;
    whole.cRun([&] {
        if (!std::exchange(first, false) && pRestart)
            pRestart();
        outcome = importTransactionRun(pConnection, window, pBefore, pSteps);
        return outcome.Kept;
    });
    // In the user's words what kept the import from running: another user's work it waited for,
    // the repository's own end of its transaction.
    if (!outcome.Kept && !whole.cWritersBusy().isEmpty()) {
        outcome.Reason = whole.cWritersBusy();
        outcome.WritersBusy = true;
    } else if (!outcome.Kept && kfgCommandGivenUp()) {
        // The user gave the import up in its wait: that is the whole of why, whatever its steps
        // met after (an object not made, a model not read).
        outcome.Reason = QStringLiteral("La importación no se realizó: ") + kfgCommandStopReason()
                         + QStringLiteral(".\r\n\r\nEl modelo queda como estaba antes.");
        outcome.GivenUp = true;
    }
    return outcome;
}
