/*
 * Runs a caller's steps in one transaction after taking the writers' turn for a name and table,
 * commits only if they answer true, and reports failures through optional outputs.
 */
#include "repository/kfgRecords.h"

#include "platform/AdoConnection.h"
#include "platform/AdoError.h"
#include "platform/AdoQuery.h"
#include "platform/AdoTransaction.h"

// pFailure and pGivenUp are reset first, but pRefusal is not: pass an empty one, as kfgKeepLostEnd
// leaves an existing message alone.
bool kfgRunSerialised(AdoQuery* pQuery, const QString& pName, const QString& pTable, const std::function<bool()>& pSteps,
                      QString* pFailure, AdoConnection::WriterWork pWork, bool* pGivenUp, AdoError* pRefusal)
{
    if (pFailure)
        pFailure->clear();
    if (pGivenUp)
        *pGivenUp = false;
    AdoConnection* connection = pQuery ? pQuery->Connection() : nullptr;
    if (!connection) {
        if (pFailure)
            *pFailure = QStringLiteral("no connection");
        return false;
    }
    const quint64 ends = connection->FServerEnds();
    try {
        AdoTransaction transaction(*connection);
        // Before the transaction's first read, so that it reads what the writer before committed.
        connection->cSerialiseWriters(pName, pTable, pWork);
        if (!pSteps()) {
            kfgKeepLostEnd(*connection, ends, pRefusal);
            return false;
        }
        transaction.cCommit();
        return true;
    } catch (const AdoError& error) {
        if (pFailure)
            *pFailure = error.message();
        // Lets the caller tell busy writers from other errors.
        if (pGivenUp)
            *pGivenUp = error.writersBusy();
        if (pRefusal)
            *pRefusal = error;
    } catch (const std::exception& error) {
        if (pFailure)
            *pFailure = QString::fromUtf8(error.what());
    } catch (...) {
    }
    // Reached only after an exception; steps that answer false return earlier and leave pFailure
    // empty.
    if (pFailure && pFailure->isEmpty())
        *pFailure = QStringLiteral("failed");
    return false;
}
