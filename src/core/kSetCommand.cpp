#include "core/kSetCommand.h"

#include "core/kClassMainServices.h"
#include "core/kfgModelWriteCheck.h"
#include "platform/AdoError.h"
#include "platform/AdoQuery.h"
#include "platform/AdoRunHold.h"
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
    auto hold = std::make_unique<AdoRunHold>(*connection, kSetCommandName, mWork);
    try {
        hold->cTake();
    } catch (const AdoError& error) {
        kfgLogWarning(QStringLiteral("kSetCommand::cBegin: ") + error.message());
        if (error.writersBusy())
            return error.message();
        return QStringLiteral(" ERROR DEL SISTEMA \r\n \r\n No se pudo verificar \r\n \r\n los modelos afectados \r\n \r\n "
                              "No se ha cambiado nada ");
    }
    if (!hold->cHeld() && connection->Driver() == AdoDriver::SQLite)
        kfgLogWarning(QStringLiteral("kSetCommand::cBegin: no file beside the repository's could be made to hold the run"));
    // The models' locks are read again once the name is held: a model opened for editing since
    // then sees the name after its lock and lets the lock go, one opened before shows here.
    const QString refusal = kfgModelsInUseRefusal(mServices, &query);
    if (!refusal.isEmpty())
        return refusal;
    mHold = std::move(hold);
    return QString();
}

void kSetCommand::cEnd()
{
    if (mHold)
        mHold->cRelease();
    mHold.reset();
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

QString kSetCommand::cReadOnlyReason(const QString& pWork)
{
    return QStringLiteral(" MODELO SÓLO LECTURA \r\n \r\n Otro usuario del repositorio \r\n \r\n ") + pWork
           + QStringLiteral(" \r\n \r\n Se abre sólo para lectura ");
}
