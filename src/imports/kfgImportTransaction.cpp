#include "imports/kfgImportTransaction.h"

#include "editor/TfrmModel.h"
#include "editor/kClassUndo.h"
#include "platform/AdoConnection.h"
#include "platform/AdoQuery.h"
#include "platform/AdoTransaction.h"
#include "repository/kfgRecords.h"

#include <QPointer>

#include <stdexcept>

kImportOutcome kfgImportInTransaction(AdoConnection* pConnection, TfrmModel* pWindow, const kClassUndo* pBefore,
                                      const std::function<QString()>& pSteps)
{
    kImportOutcome outcome;
    // The window may be closed while the steps run; nothing is put back into a window that went.
    QPointer<TfrmModel> window(pWindow);
    kClassUndo own;
    if (window) {
        own.cCapture(window, QStringLiteral("Import"));
        window->cJournalBegin();
    }
    try {
        if (!pConnection)
            throw std::runtime_error("no repository");
        AdoTransaction transaction(*pConnection);
        // Another user's import into a model of the project looks up the project's objects by
        // name, and would not see those ours creates before it commits: it waits for ours, and
        // then takes them up instead of making a second definition of a name-unique type.
        if (window)
            pConnection->cSerialiseWriters(kfgProjectImportWriters(window->DatabaseID), QStringLiteral("dbObject"));
        // A deletion of the model or of its project holds that lock as well, and has ended by
        // now: what it deleted is not written into again.
        bool gone = false;
        if (window) {
            AdoQuery probe(pConnection);
            if (!kfgQueryOpen(&probe, QStringLiteral("SELECT ModelID FROM dbModel WHERE ModelID=:ModelID"),
                              {{QStringLiteral("ModelID"), window->ModelID}}))
                throw std::runtime_error("no se pudo leer el modelo en el repositorio");
            gone = probe.RecordCount() == 0;
            probe.Close();
        }
        if (gone)
            outcome.Failure = QStringLiteral(" MODELO BORRADO \r\n \r\n Otro usuario borró el modelo \r\n \r\n ")
                              + window->ModelName + QStringLiteral(" \r\n \r\n Nada fue importado ");
        else
            outcome.Failure = pSteps();
        if (outcome.Failure.isEmpty()) {
            transaction.cCommit();
            outcome.Kept = true;
        }
    } catch (const std::exception& error) {
        outcome.Failure = QString::fromUtf8(error.what());
        outcome.Thrown = true;
    } catch (...) {
        outcome.Failure.clear();
        outcome.Thrown = true;
    }
    if (!window)
        return outcome;
    if (outcome.Kept) {
        window->cJournalCommit();
        return outcome;
    }
    // The transaction's scope has rolled the repository back. The controls made meanwhile go and
    // those freed come back; the snapshot then gives them their places and looks, writing nothing.
    window->cJournalRollback();
    if (!(pBefore && pBefore->cPutBack(window)))
        own.cPutBack(window);
    return outcome;
}
