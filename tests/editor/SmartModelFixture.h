/*
 * Sets up what the smart-model tests work on. addObject and connect build controls, hand their
 * ownership to a TfrmModel and return plain pointers, which must not be used once the window is
 * gone. Repository opens a database in a new temporary directory and runs its inserts, statements
 * and reads through one shared query, so a result has to be taken before the next call. Messages
 * collects texts through a global handler while it is in scope.
 */
#pragma once

#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "editor/TfrmModel.h"
#include "platform/AdoConnection.h"
#include "platform/AdoQuery.h"
#include "repository/kRepositoryFactory.h"
#include "repository/kfgRecords.h"
#include "support/ObjControlSupport.h"
#include "support/SeedRepository.h"
#include "support/TestEnv.h"
#include "util/kMessageWindows.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>
#include <stdexcept>

// Shared pieces of the smart-model tests: a fresh SQLite repository with one project and group,
// a model window filled with real controls of the standard methodology, and a recorder of the
// plain message box.
namespace smarttest {

class Repository
{
public:
    Repository()
    {
        connection.cSetDriver(AdoDriver::SQLite);
        connection.cSetServer(vimotest::newTempDir() + QStringLiteral("/repository.mdb"));
        QString error;
        // GoogleTest's ASSERT macros return from the function and cannot be used in a constructor,
        // so a failed creation is thrown and ends the test that declared the repository.
        if (!vimotest::createRepository(connection, &error, QStringLiteral("test-admin")))
            throw std::runtime_error("new repository: " + error.toStdString());
        query.SetConnection(&connection);
        kfgInsertDatabase(&query, QStringLiteral("D1"), QStringLiteral("Project"), QString(), QStringLiteral("u"), QStringLiteral("m"));
        kfgInsertGroup(&query, QStringLiteral("G1"), QStringLiteral("Group 1"), QStringLiteral("D1"), QString(), QStringLiteral("u"), QStringLiteral("m"));
        kfgInsertGroup(&query, QStringLiteral("G2"), QStringLiteral("Group 2"), QStringLiteral("D1"), QString(), QStringLiteral("u"), QStringLiteral("m"));
    }

    // The ASSERT macro needs a void function and leaves only this helper: after a failed insert
    // the test is marked as failed, but its next statement still runs.
    void model(const QString& pId, int pType, int pLevel, const QString& pParent = QString(),
               const QString& pGroup = QStringLiteral("G1"))
    {
        ASSERT_TRUE(kfgInsertModel(&query, pId, pGroup, pParent, pId, pType, pLevel, QString(), QStringLiteral("u"),
                                   QStringLiteral("m")));
    }
    void object(const QString& pId, int pType, const QString& pName, const QString& pGroup = QStringLiteral("G1"))
    {
        ASSERT_TRUE(kfgInsertObject(&query, pId, pGroup, pName, pType, QString(), QString(), QStringLiteral("u"),
                                    QStringLiteral("m"), 3));
    }
    void occurrence(const QString& pOccId, const QString& pObjectId, const QString& pModelId, int pOccType,
                    int pWidth = 128, int pHeight = 80)
    {
        ASSERT_TRUE(kfgInsertObjOcc(&query, pOccId, pOccType, pObjectId, pModelId, 100, 100, pWidth, pHeight, 0, 0, 0, 0,
                                    QStringLiteral("u"), QStringLiteral("m"), 3000, 0));
    }
    int exec(const QString& pSql, const kSqlParams& pParams = {}) { return kfgQueryExec(&query, pSql, pParams); }
    // Reads the first column of the first row. A failed statement and an empty result share one
    // marker, while a NULL column has its own, so a missing row can be told from a missing value.
    QString text(const QString& pSql, const kSqlParams& pParams = {})
    {
        if (!kfgQueryOpen(&query, pSql, pParams) || query.RecordCount() < 1)
            return QStringLiteral("<none>");
        return query.Fields(0)->IsNull() ? QStringLiteral("<null>") : query.Fields(0)->AsString();
    }
    int integer(const QString& pSql, const kSqlParams& pParams = {})
    {
        if (!kfgQueryOpen(&query, pSql, pParams) || query.RecordCount() < 1)
            return -999;
        return query.Fields(0)->AsInteger();
    }
    // Makes every UPDATE of the table fail for the row whose key column has the value.
    void failUpdate(const QString& pTable, const QString& pKey, const QString& pValue)
    {
        // The trigger is named after the table, so a second call for the same table in one
        // repository fails this assertion. RAISE(ABORT) also undoes the rows that the same UPDATE
        // had already changed.
        ASSERT_GE(exec(QStringLiteral("CREATE TRIGGER fail_%1 BEFORE UPDATE ON %1 WHEN OLD.%2 = '%3' "
                                      "BEGIN SELECT RAISE(ABORT, 'forced failure'); END")
                           .arg(pTable, pKey, pValue)),
                  0);
    }

    // Declared before the query, which is given its address, so that it is destroyed after the
    // query.
    AdoConnection connection;
    AdoQuery query;
};

// A control made in the model window's order and put on top of the window's controls.
inline comTObj* addObject(TfrmModel& pWindow, eObjType pType, int pLeft, int pTop, eObjType pOccType = 0,
                          const QString& pObjectId = QString())
{
    auto object = std::make_unique<comTObj>(&pWindow);
    object->cSetMethodology(&objtest::standardMethodology());
    object->SetParent(&pWindow);
    object->cObjOccType = pOccType;
    object->SetcObjectType(pType);
    object->Left = pLeft;
    object->Top = pTop;
    object->Visible = true;
    object->cObjectID = pObjectId;
    // The count is read before the object is added: with a count of 2 the id is occ2. An object id
    // of O1 gives O1-occ, so adding O1 twice repeats the occurrence id.
    object->cObjectOccID = pObjectId.isEmpty() ? QStringLiteral("occ%1").arg(pWindow.cControlCount()) : pObjectId + QStringLiteral("-occ");
    object->cModelID = pWindow.ModelID;
    object->cGroupID = pWindow.GroupID;
    return pWindow.cAddObject(std::move(object));
}

inline comTCxn* connect(TfrmModel& pWindow, comTObj* pOrigin, int pOriginDock, comTObj* pDestiny, int pDestinyDock)
{
    auto cxn = std::make_unique<comTCxn>(&pWindow);
    cxn->cSetMethodology(&objtest::standardMethodology());
    cxn->SetParent(&pWindow);
    cxn->SetcConnectorType(objtest::arrowAtDestinyType());
    comTCxn* connector = pWindow.cAddConnector(std::move(cxn));
    // The unique_ptr is empty after the move, so the docking goes through the pointer that the
    // window returned.
    connector->cSetConnector(pOrigin, pOriginDock, pDestiny, pDestinyDock);
    return connector;
}

// Every text shown with the plain message box while it lives.
class Messages
{
public:
    // The handler captures this, so the recorder must stay where it was built. The destructor
    // installs an empty handler instead of restoring an earlier one, so recorders should not be
    // nested.
    Messages() { kfgSetPlainMessageHandler([this](const QString& pText) { shown << pText; }); }
    ~Messages() { kfgSetPlainMessageHandler({}); }
    QStringList shown;
};

}  // namespace smarttest
