#pragma once

#include "platform/AdoConnection.h"
#include "platform/AdoQuery.h"
#include "repository/kClassVimoDatabase.h"
#include "support/DbBackend.h"

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <memory>

using vimotest::DbBackend;

// A new repository with every table, on SQLite or on the MariaDB test server, with two query
// components as the main window lends them. Rows are checked through Qt's own driver.
class RecordsTest : public ::testing::TestWithParam<DbBackend>
{
protected:
    void SetUp() override
    {
        mDb = std::make_unique<vimotest::DbBackendConnection>(GetParam());
        ASSERT_TRUE(mDb->problem().isEmpty()) << mDb->problem().toStdString();
        Query = std::make_unique<AdoQuery>(&mDb->connection());
        Query2 = std::make_unique<AdoQuery>(&mDb->connection());
        Database = std::make_unique<kClassVimoDatabase>();
        Database->cSetConnection(&mDb->connection(), Query.get());
        ASSERT_TRUE(Database->FSetDefaultLocation(GetParam() == DbBackend::SQLite ? 10 : 60));
        ASSERT_TRUE(Database->cCreateAllTables()) << Database->LastError.toStdString();
    }

    void TearDown() override
    {
        Database.reset();
        Query.reset();
        Query2.reset();
        mDb.reset();
    }

    AdoConnection& connection() { return mDb->connection(); }
    bool isSqlite() const { return GetParam() == DbBackend::SQLite; }

    // Runs a statement through Qt's driver directly; false when it fails.
    bool exec(const QString& pSql)
    {
        QSqlQuery query(connection().database());
        return query.exec(pSql);
    }

    // First column of the first row of a SELECT (invalid QVariant for no row).
    QVariant value(const QString& pSql)
    {
        QSqlQuery query(connection().database());
        if (!query.exec(pSql) || !query.next())
            return QVariant();
        return query.value(0);
    }

    int count(const QString& pTable, const QString& pCondition = QStringLiteral("1=1"))
    {
        return value(QStringLiteral("SELECT COUNT(*) FROM ") + pTable + QStringLiteral(" WHERE ") + pCondition).toInt();
    }

    // A statement that makes every DELETE of the table fail, to break an operation half-way.
    bool refuseDeletes(const QString& pTable)
    {
        if (isSqlite())
            return exec(QStringLiteral("CREATE TRIGGER refuse_delete BEFORE DELETE ON %1 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                            .arg(pTable));
        return exec(QStringLiteral("CREATE TRIGGER refuse_delete BEFORE DELETE ON %1 FOR EACH ROW SIGNAL SQLSTATE '45000' "
                                   "SET MESSAGE_TEXT = 'refused'")
                        .arg(pTable));
    }

    std::unique_ptr<AdoQuery> Query;
    std::unique_ptr<AdoQuery> Query2;
    std::unique_ptr<kClassVimoDatabase> Database;

private:
    std::unique_ptr<vimotest::DbBackendConnection> mDb;
};

#define RECORDS_INSTANTIATE(Suite)                                                                                  \
    INSTANTIATE_TEST_SUITE_P(Databases, Suite, ::testing::Values(DbBackend::SQLite, DbBackend::MariaDB),            \
                             [](const auto& info) { return std::string(vimotest::dbBackendName(info.param)); })
