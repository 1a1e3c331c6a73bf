/*
 * Gives each test a SQLite repository of its own: SetUp opens the connection, lends it with the
 * query to the database class and creates the tables. The helpers exec and value run plain SQL on
 * that same connection, past the query component.
 */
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

// A new SQLite repository with every table and a query component lent as the main window
// lends it. Rows are checked through Qt's own driver.
class ExportRepositoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mDb = std::make_unique<vimotest::DbBackendConnection>(vimotest::DbBackend::SQLite);
        ASSERT_TRUE(mDb->problem().isEmpty()) << mDb->problem().toStdString();
        Query = std::make_unique<AdoQuery>(&mDb->connection());
        Database = std::make_unique<kClassVimoDatabase>();
        Database->cSetConnection(&mDb->connection(), Query.get());
        ASSERT_TRUE(Database->FSetDefaultLocation(10));
        ASSERT_TRUE(Database->cCreateAllTables()) << Database->LastError.toStdString();
    }

    void TearDown() override
    {
        // Users go before what they point to. Left to the destructor, mDb, declared last, would go
        // first.
        Database.reset();
        Query.reset();
        mDb.reset();
    }

    bool exec(const QString& pSql)
    {
        QSqlQuery query(mDb->connection().database());
        return query.exec(pSql);
    }

    // A failing statement and an empty result both give an invalid QVariant.
    QVariant value(const QString& pSql)
    {
        QSqlQuery query(mDb->connection().database());
        if (!query.exec(pSql) || !query.next())
            return QVariant();
        return query.value(0);
    }

    std::unique_ptr<AdoQuery> Query;
    std::unique_ptr<kClassVimoDatabase> Database;
    std::unique_ptr<vimotest::DbBackendConnection> mDb;
};
