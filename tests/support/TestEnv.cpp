#include "TestEnv.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <memory>

namespace vimotest {

namespace {

QTemporaryDir& processTempRoot()
{
    static QTemporaryDir root;
    return root;
}

QString envText(const char* pName)
{
    return QString::fromLocal8Bit(qgetenv(pName));
}

// Runs one statement on a short-lived administrative connection to the test server.
bool runAdmin(const QString& pSql, QString* pProblem)
{
    const MariaDbAddress address = mariaDb();
    if (!address.valid) {
        if (pProblem) *pProblem = address.problem;
        return false;
    }
    const QString name = QStringLiteral("vimotest-admin-") + QUuid::createUuid().toString(QUuid::Id128);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
        db.setHostName(address.host);
        db.setPort(address.port);
        db.setUserName(address.user);
        db.setPassword(address.password);
        if (!db.open()) {
            if (pProblem) *pProblem = db.lastError().text();
        } else {
            QSqlQuery query(db);
            ok = query.exec(pSql);
            if (!ok && pProblem) *pProblem = query.lastError().text();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

}  // namespace

QString newTempDir()
{
    static int counter = 0;
    const QString path = processTempRoot().path() + QStringLiteral("/t%1").arg(++counter);
    QDir().mkpath(path);
    return path;
}

QString homeDir()
{
    return envText("VIMO_HOME");
}

MariaDbAddress mariaDb()
{
    MariaDbAddress address;
    address.host = envText("VIMO_TEST_MYSQL_HOST");
    address.port = envText("VIMO_TEST_MYSQL_PORT").toInt();
    address.user = envText("VIMO_TEST_MYSQL_USER");
    address.password = envText("VIMO_TEST_MYSQL_PASSWORD");
    address.database = envText("VIMO_TEST_MYSQL_DATABASE");
    address.valid = !address.host.isEmpty() && address.port > 0 && !address.user.isEmpty();
    if (!address.valid)
        address.problem = QStringLiteral(
            "the MariaDB test server is not running: run the tests through scripts/test, "
            "which starts it and sets VIMO_TEST_MYSQL_HOST, _PORT, _USER and _PASSWORD");
    return address;
}

QString createMariaDbDatabase(QString* pProblem)
{
    const QString name = QStringLiteral("vt_") + QUuid::createUuid().toString(QUuid::Id128).left(16);
    if (!runAdmin(QStringLiteral("CREATE DATABASE %1 CHARACTER SET utf8mb4").arg(name), pProblem))
        return QString();
    return name;
}

void dropMariaDbDatabase(const QString& pName)
{
    if (!pName.isEmpty())
        runAdmin(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(pName), nullptr);
}

}  // namespace vimotest
