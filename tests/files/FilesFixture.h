#pragma once

#include "methodology/kClassMethodology.h"
#include "platform/AdoConnection.h"
#include "platform/AdoQuery.h"
#include "repository/kClassVimoDatabase.h"
#include "support/DbBackend.h"

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <map>
#include <memory>

using vimotest::DbBackend;

// A repository on SQLite or MariaDB with every table, a small methodology (type 1 "Activity",
// type 2 "Role" whose names are unique), two query components and the loaded methodology.
class FilesRepository
{
public:
    explicit FilesRepository(DbBackend pBackend);
    QString problem() const { return mProblem; }

    AdoConnection& connection() { return mOwnConnection ? *mOwnConnection : mDb->connection(); }
    bool exec(const QString& pSql, const QVariantList& pValues = {});
    QVariant value(const QString& pSql, const QVariantList& pValues = {});
    int count(const QString& pTable, const QString& pCondition = QStringLiteral("1=1"), const QVariantList& pValues = {});
    // Every row of the table that the condition selects, each as column name -> value, sorted
    // by the given column.
    std::vector<std::map<QString, QVariant>> rows(const QString& pTable, const QString& pCondition,
                                                  const QString& pOrderBy, const QVariantList& pValues = {});
    // A text form of the whole repository content, to see that nothing changed.
    QString snapshot();

    std::unique_ptr<AdoQuery> Query;
    std::unique_ptr<AdoQuery> QueryAux;
    kClassMethodology Methodology;

private:
    // SQLite: a copy of the repository made once per process; MariaDB: a scratch database.
    std::unique_ptr<AdoConnection> mOwnConnection;
    std::unique_ptr<vimotest::DbBackendConnection> mDb;
    QString mProblem;
};

// The whole content of a file; empty when it cannot be read.
QByteArray readBytes(const QString& pFileName);

// Ids of the sample project.
struct SampleIds
{
    QString Project, Repository, Group, Main, Detail, Alloc, Task, Role, Event, TaskOcc, RoleOcc, EventOcc, Flow,
        Link, FlowOcc, LinkOcc;
};

// The texts that must survive a backup unchanged.
QStringList hardTexts();

// A project with every kind of row: a repository group and a working group, three models
// (a child model under the main one and an allocation model), three objects (one with a
// picture, one owning the child model), their occurrences, two connectors with occurrences and
// an IT project row, and hard texts, decimals and dates in many columns.
SampleIds makeSampleProject(FilesRepository& pRepo, const QString& pName);

// Collects what reaches the plain message box while it lives.
class PlainMessages
{
public:
    PlainMessages();
    ~PlainMessages();
    QStringList Texts;
};

// The columns whose values are ids (or hold ids) and so differ after a restore with new ids.
bool isIdColumn(const QString& pColumn);

#define FILES_INSTANTIATE(Suite)                                                                                    \
    INSTANTIATE_TEST_SUITE_P(Databases, Suite, ::testing::Values(DbBackend::SQLite, DbBackend::MariaDB),            \
                             [](const auto& info) { return std::string(vimotest::dbBackendName(info.param)); })
