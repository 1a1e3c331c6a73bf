#include "editor/kfgConnectionLost.h"

#include "platform/AdoConnection.h"
#include "util/kfgMessages.h"

QString kfgConnectionLostText()
{
    return QString::fromUtf8(" GRABACIÓN DEL PROCESO \r\n \r\n Se perdió la conexión con la base de datos VIMO: \r\n \r\n"
                             " no se grabó nada. Los datos siguen en la ventana \r\n \r\n"
                             " para grabarlos cuando la conexión vuelva ");
}

void kfgWarnConnectionLost()
{
    if (!AdoConnection::cCommandGivenUp())
        kfgMessageWarning(kfgConnectionLostText());
}
