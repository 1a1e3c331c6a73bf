/*
 * Decides what the user is told when a command stops. The given-up state lives in AdoConnection
 * and is shared by the whole command, while details of one failure come from the exception when it
 * is an AdoError. The box and the error text both take their wording from kfgCommandStopReason.
 */
#include "util/kfgCommandStop.h"

#include "platform/AdoConnection.h"
#include "platform/AdoError.h"
#include "util/kfgMessages.h"

bool kfgCommandGivenUp()
{
    return AdoConnection::cCommandGivenUp();
}

bool kfgCommandGivenUp(const std::exception& pError)
{
    const auto* database = dynamic_cast<const AdoError*>(&pError);
    // An exception of another type gives a null pointer here, yet still counts as given up when
    // the command itself was.
    return (database && database->rowWaitGivenUp()) || AdoConnection::cCommandGivenUp();
}

QString kfgCommandStopReason()
{
    return AdoConnection::cCommandGivenUp() ? kfgAdoGivenUpReason() : QString();
}

QString kfgCommandStopReason(const std::exception& pError)
{
    const auto* database = dynamic_cast<const AdoError*>(&pError);
    // The first match wins, so the order matters: a given-up wait that knows who is writing keeps
    // its more specific message instead of the general given-up reason.
    if (database && database->writersBusy())
        return database->message();
    // A commit whose answer was lost and could not be settled, the user's Cancelar in its settling
    // included, may have written: never told as a command that wrote nothing.
    if (database && database->commitUnknown())
        return kfgAdoUserReason(*database);
    if (kfgCommandGivenUp(pError))
        return kfgAdoGivenUpReason();
    return kfgAdoUserReason(pError);
}

QString kfgCommandStopReason(const AdoError& pRefusal)
{
    if (pRefusal.message().isEmpty())
        return kfgCommandStopReason();
    // The cast selects the std::exception overload; without it the call would pick this same
    // function and recurse without end.
    return kfgCommandStopReason(static_cast<const std::exception&>(pRefusal));
}

QString kfgCommandStopBox(const std::exception& pError)
{
    const auto* database = dynamic_cast<const AdoError*>(&pError);
    kfgLogError(database ? database->message() : QString::fromUtf8(pError.what()));
    return QStringLiteral("La operación no pudo completarse: ") + kfgCommandStopReason(pError) + u'.';
}

QString kfgErrorText(const std::exception& pError)
{
    const auto* database = dynamic_cast<const AdoError*>(&pError);
    if (!database)
        return QString::fromUtf8(pError.what()).trimmed();
    // One of these marks is enough to treat the text as the database layer's and replace it by the
    // user's wording.
    const bool layers = database->code() != 0 || database->sqlite() || database->transactionEnded()
                        || database->runHoldLost() || database->writersBusy() || kfgCommandGivenUp(*database);
    if (!layers)
        return database->message();
    kfgLogError(database->message());
    return kfgCommandStopReason(*database);
}

void kfgCommandToldDone()
{
    // The state is read at the moment of the call, so call this only once the writing has gone
    // through.
    if (AdoConnection::cCommandGivenUp())
        AdoConnection::cEndCommandWait(true);
    else
        AdoConnection::cCommandWorkDone();
}
