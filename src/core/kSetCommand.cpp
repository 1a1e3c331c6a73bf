#include "core/kSetCommand.h"

#include "core/kClassMainServices.h"
#include "core/kfgModelWriteCheck.h"
#include "platform/AdoError.h"
#include "platform/AdoQuery.h"
#include "platform/AdoParam.h"
#include "platform/AdoRunHold.h"
#include "repository/kModelLock.h"
#include "util/kfgCommandStop.h"
#include "util/kfgMessages.h"

namespace {

// The repository-wide name every set command holds for its run.
const QString kSetCommandName = QStringLiteral("vimo-set-command");

}  // namespace

kSetCommand::kSetCommand(kClassMainServices& pServices, AdoConnection::WriterWork pWork)
    : mServices(pServices), mWork(pWork)
{
}

kSetCommand::~kSetCommand()
{
    cEnd();
}

QString kSetCommand::cBegin()
{
    cEnd();
    AdoConnection* connection = mServices.pConnection;
    if (!connection || !connection->cConnected())
        return QStringLiteral(" ERROR DEL SISTEMA \r\n \r\n No hay conexión con el repositorio \r\n \r\n No se ha cambiado nada ");
    // A model another user holds refuses the command before it holds anything: the name held
    // even for a moment turns the models opened meanwhile read-only.
    AdoQuery query(connection);
    if (const QString refusal = kfgModelsInUseRefusal(mServices, &query); !refusal.isEmpty())
        return refusal;
    // The hold lives while this program answers the server: a run whose holder goes silent (a
    // laptop asleep, a network gone) lets the others go on after the time a model's lock takes
    // to go stale.
    auto hold = std::make_unique<AdoRunHold>(*connection, kSetCommandName, mWork, kfgModelLockStaleSeconds());
    try {
        // Another's run waited for is told with his name, and this one names its user for theirs.
        QString waitWords;
        if (const QString holder = cRunningHolder(*connection); !holder.isEmpty())
            if (const QString work = cRunningWork(*connection); !work.isEmpty())
                waitWords = QStringLiteral("(%1) %2").arg(holder, work);
        hold->cTake(mServices.UserName, waitWords);
    } catch (const AdoError& error) {
        kfgLogWarning(QStringLiteral("kSetCommand::cBegin: ") + error.message());
        if (error.writersBusy())
            return error.message();
        return QStringLiteral(" ERROR DEL SISTEMA \r\n \r\n No se pudo verificar \r\n \r\n los modelos afectados \r\n \r\n "
                              "No se ha cambiado nada ");
    }
    if (!hold->cHeld() && connection->Driver() == AdoDriver::SQLite)
        kfgLogWarning(QStringLiteral("kSetCommand::cBegin: no file beside the repository's could be made to hold the run"));
    // A stale lock is taken over before anything is written: the window that held it (a program
    // paused past the lock's time) finds it taken when it wakes, turns read-only and writes
    // nothing back over the run's rows. Taken over before the locks are read again, so that a
    // window that renewed its lock just now is found holding it, and refuses the command.
    try {
        FTakeOverStaleLocks(query);
    } catch (const std::exception& error) {
        kfgLogWarning(QStringLiteral("kSetCommand::cBegin: ") + QString::fromUtf8(error.what()));
        return QStringLiteral(" ERROR DEL SISTEMA \r\n \r\n No se pudo verificar \r\n \r\n los modelos afectados \r\n \r\n "
                              "No se ha cambiado nada ");
    }
    // The models' locks are read again once the name is held: a model opened for editing since
    // then sees the name after its lock and lets the lock go, one opened before shows here.
    const QString refusal = kfgModelsInUseRefusal(mServices, &query);
    if (!refusal.isEmpty())
        return refusal;
    mHold = std::move(hold);
    mLost = false;
    return QString();
}

void kSetCommand::FTakeOverStaleLocks(AdoQuery& pQuery)
{
    // The lock is cleared in this user's name: the holder's keep finds another name on the row.
    // One the explorer swept still names its program, which would take it back when it wakes.
    const QString sql = QStringLiteral("UPDATE dbModel SET FlagOpen=0, LastChangeUser=:User, LastChangeMachine=:Machine "
                                       "WHERE FlagOpen IN (1, %2) AND (LastChangeDate IS NULL OR %1) "
                                       "AND NOT (COALESCE(LastChangeUser,'')=:User AND COALESCE(LastChangeMachine,'')=:Machine)")
                            .arg(kfgModelLockStaleSql(&pQuery))
                            .arg(kModelLockSwept);
    pQuery.SetSQL(sql);
    pQuery.ParamByName(QStringLiteral("User"))->SetValue(mServices.UserName);
    pQuery.ParamByName(QStringLiteral("Machine"))->SetValue(mServices.MachineName);
    pQuery.ExecSQL();
}

void kSetCommand::cEnd()
{
    if (mHold) {
        mLost = mLost || mHold->cLost();
        mHold->cRelease();
    }
    mHold.reset();
}

bool kSetCommand::cHoldLost() const
{
    return mLost || (mHold && mHold->cLost());
}

QString kSetCommand::cHoldLostText()
{
    return QStringLiteral(" OPERACIÓN DETENIDA \r\n \r\n Este programa dejó de responder al repositorio tanto tiempo \r\n \r\n "
                          "que otros usuarios pudieron volver a trabajar en los modelos. \r\n \r\n La operación se detuvo: "
                          "lo escrito hasta entonces se conserva, \r\n \r\n el resto de los modelos no se cambió ");
}

QString kSetCommand::cGivenUpText()
{
    return QStringLiteral(" OPERACIÓN CANCELADA \r\n \r\n La operación se canceló mientras esperaba al repositorio. \r\n \r\n "
                          "Lo escrito hasta entonces se conserva, \r\n \r\n el resto de los modelos no se cambió ");
}

QString kSetCommand::cStopText(const std::exception& pError) const
{
    const auto* database = dynamic_cast<const AdoError*>(&pError);
    if (cHoldLost() || (database && database->runHoldLost()))
        return cHoldLostText();
    if (kfgCommandGivenUp(pError))
        return cGivenUpText();
    return QStringLiteral(" OPERACIÓN DETENIDA \r\n \r\n La operación se detuvo: ") + kfgCommandStopReason(pError)
           + QStringLiteral(". \r\n \r\n Lo escrito hasta entonces se conserva, \r\n \r\n el resto de los modelos no se cambió ");
}

QString kSetCommand::cRunningWork(AdoConnection& pConnection)
{
    try {
        return AdoRunHold::cHolder(pConnection, kSetCommandName);
    } catch (const AdoError& error) {
        kfgLogWarning(QStringLiteral("kSetCommand::cRunningWork: ") + error.message());
        return QString();
    }
}

QString kSetCommand::cRunningHolder(AdoConnection& pConnection)
{
    try {
        return AdoRunHold::cHolderOf(pConnection, kSetCommandName, QStringLiteral("dbUser"), QStringLiteral("UserID"));
    } catch (const AdoError& error) {
        kfgLogWarning(QStringLiteral("kSetCommand::cRunningHolder: ") + error.message());
        return QString();
    }
}

QString kSetCommand::cReadOnlyReason(const QString& pWork, const QString& pHolder)
{
    const QString who = pHolder.isEmpty() ? QStringLiteral("Otro usuario del repositorio")
                                          : QStringLiteral("Otro usuario del repositorio (%1)").arg(pHolder);
    return QStringLiteral(" MODELO SÓLO LECTURA \r\n \r\n ") + who + QStringLiteral(" \r\n \r\n ") + pWork
           + QStringLiteral(" \r\n \r\n Se abre sólo para lectura ");
}
