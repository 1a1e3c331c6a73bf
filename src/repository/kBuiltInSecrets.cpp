/*
 * Looks up four passwords in the user-scope ini settings, group BuiltInUsers, through one shared
 * reader that takes the key and its default. Nothing is kept between calls: each one makes its own
 * QSettings object and asks again.
 */
#include "repository/kBuiltInSecrets.h"

#include <QSettings>

namespace {

const QString kDefaultAdministratorPassword;  // no built-in value
const QString kDefaultDemonstrationPassword;  // no built-in value
const QString kDefaultFreewareFilePassword = QStringLiteral("t3gzb82v05nq4r");
const QString kDefaultLocalFilePassword = QStringLiteral("h8j2e5b#406rum");

QString readSecret(const QString& pKey, const QString& pDefault)
{
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("VIMO"), QStringLiteral("VIMO"));
    // The default applies only when the key is absent; a key that is present wins over it, even
    // with no text.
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

QString kfgFreewareFilePassword()
{
    return readSecret(QStringLiteral("FreewareFilePassword"), kDefaultFreewareFilePassword);
}

QString kfgLocalFilePassword()
{
    return readSecret(QStringLiteral("LocalFilePassword"), kDefaultLocalFilePassword);
}
