#include "repository/kAdoNativeServices.h"

#include <QStandardPaths>
#include <QtGlobal>

namespace {

kAdoNativeServices makeDefaults()
{
    kAdoNativeServices services;
    services.showPlainMessage = [](const QString& pText) { qWarning("%s", qPrintable(pText)); };
    services.messageInfo = [](const QString& pText) { qInfo("%s", qPrintable(pText)); };
    return services;
}

kAdoNativeLoginDialog*& dialogSlot()
{
    static kAdoNativeLoginDialog* dialog = nullptr;
    return dialog;
}

}  // namespace

kAdoNativeServices& kfgAdoNativeServices()
{
    static kAdoNativeServices services = makeDefaults();
    return services;
}

kAdoNativeLoginDialog* kfgAdoNativeLoginDialog()
{
    return dialogSlot();
}

void kfgRegisterAdoNativeLoginDialog(kAdoNativeLoginDialog* pDialog)
{
    dialogSlot() = pDialog;
}

QString kfgAdoNativeProgramFolder()
{
    const QString home = qEnvironmentVariable("VIMO_HOME");
    if (!home.isEmpty())
        return home;
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}
