#include "support/MariaDbSessions.h"

#include "platform/AdoConnection.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace vimotest {

QString mariaDbSessionOf(AdoConnection& pConnection)
{
    AdoQuery query(&pConnection);
    query.SetSQL(QStringLiteral("SELECT CONNECTION_ID()"));
    query.Open();
    return query.Fields(0)->AsString();
}

void killMariaDbSession(const QString& pSession)
{
    const MariaDbAddress address = mariaDb();
    const QString name = QStringLiteral("session-killer-") + QUuid::createUuid().toString(QUuid::Id128);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
        db.setHostName(address.host);
        db.setPort(address.port);
        db.setUserName(address.user);
        db.setPassword(address.password);
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
        QSqlQuery kill(db);
        ASSERT_TRUE(kill.exec(QStringLiteral("KILL ") + pSession)) << kill.lastError().text().toStdString();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

}  // namespace vimotest
