/*
 * Supplies the texts of two boxes for a save that wrote nothing and shows the fitting one.
 */
#include "editor/kfgConnectionLost.h"

#include "platform/AdoConnection.h"
#include "platform/AdoError.h"
#include "util/kfgMessages.h"

QString kfgConnectionLostText()
{
    return QString::fromUtf8(" GRABACIÓN DEL PROCESO \r\n \r\n Se perdió la conexión con la base de datos VIMO: \r\n \r\n"
                             " no se grabó nada. Los datos siguen en la ventana \r\n \r\n"
                             " para grabarlos cuando la conexión vuelva ");
}

QString kfgSaveGivenUpText()
{
    return QString::fromUtf8(" GRABACIÓN DEL PROCESO \r\n \r\n No se grabó nada: \r\n \r\n ") + kfgAdoGivenUpReason()
           + QString::fromUtf8(" \r\n \r\n Los datos siguen en la ventana para grabarlos de nuevo ");
}

void kfgWarnConnectionLost()
{
    // The state is asked of the AdoConnection class, so the caller hands in no query or
    // connection; a command given up outweighs the lost connection.
    kfgMessageWarning(AdoConnection::cCommandGivenUp() ? kfgSaveGivenUpText() : kfgConnectionLostText());
}
