#pragma once

#include "methodology/kClassMethodology.h"
#include "platform/AdoQuery.h"
#include "repository/kClassVimoDatabase.h"
#include "support/DbBackend.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

// A new repository with every table on one of the two test databases, rows put into its
// methodology tables by the test, and the methodology loaded from it.
class MethodRepository
{
public:
    explicit MethodRepository(vimotest::DbBackend pBackend);

    // Empty when the repository is ready; otherwise why not.
    QString problem() const { return mProblem; }

    // Runs a statement without result; false (with the reason in lastError) on failure.
    bool exec(const QString& pSql);
    QString lastError() const { return mLastError; }

    // Inserts rows (a null QVariant is NULL) with bound values, in one transaction.
    bool insert(const QString& pTable, const QStringList& pColumns, const std::vector<QVariantList>& pRows);

    // The default composition rules (808 model-object and 4,286 model-connector rows) written
    // by the repository's own rule seeds.
    bool seedDefaultRules();

    // Runs the seven loaders in the main window's order; true when all succeed.
    bool loadAll(kClassMethodology& pMethodology);

    AdoQuery& query() { return *mQuery; }
    // The repository database object bound to query(), as the methodology editor holds one.
    kClassVimoDatabase& database() { return mDatabase; }
    vimotest::DbBackend backend() const { return mDb.backend(); }

private:
    vimotest::DbBackendConnection mDb;
    std::unique_ptr<AdoQuery> mQuery;
    kClassVimoDatabase mDatabase;
    QString mProblem;
    QString mLastError;
};

// A NULL value in the rows given to insert().
QVariant dbNull();
