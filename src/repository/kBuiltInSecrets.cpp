#include "repository/kBuiltInSecrets.h"

#include <QSettings>

namespace {

const QString kDefaultAdministratorPassword;  // no built-in value
const QString kDefaultDemonstrationPassword;  // no built-in value

QString readSecret(const QString& pKey, const QString& pDefault)
{
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("VIMO"), QStringLiteral("VIMO"));
    return settings.value(QStringLiteral("BuiltInUsers/") + pKey, pDefault).toString();
}

}  // namespace

QString kfgDefaultAdministratorPassword()
{
    return readSecret(QStringLiteral("AdministratorPassword"), kDefaultAdministratorPassword);
}

QString kfgDefaultDemonstrationPassword()
{
    return readSecret(QStringLiteral("DemonstrationPassword"), kDefaultDemonstrationPassword);
}
