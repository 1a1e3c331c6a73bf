#include "platform/AdoError.h"

#include <QSqlError>

AdoError::AdoError(const QString& pMessage)
    : mMessage(pMessage), mWhat(pMessage.toStdString())
{
}

QString kfgAdoErrorText(const QSqlError& pError)
{
    const QString database = pError.databaseText().trimmed();
    return database.isEmpty() ? pError.text().trimmed() : database;
}
