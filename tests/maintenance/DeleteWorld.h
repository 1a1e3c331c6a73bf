#pragma once

// A repository (a new SQLite file or a scratch MariaDB database) with the main window's services
// and the deletion dialog on them, the two-project fixture the deletion tests share, and the
// checks they run on the result: a census of ids, a dump of every column, an integrity check by
// an independent client (python3's sqlite3, the mysql client) and a second client for locks.

#include "core/kClassMainServices.h"
#include "maintenance/FormDelete.h"
#include "platform/AdoConnection.h"
#include "platform/AdoQuery.h"
#include "support/DbBackend.h"
#include "support/QtPrintTo.h"
#include "support/StatementLog.h"

#include <gtest/gtest.h>

#include <QProgressBar>
#include <QString>
#include <QStringList>

#include <memory>
#include <ostream>


namespace deletetest {

using vimotest::StatementLog;

using Backend = vimotest::DbBackend;

inline const char* backendName(Backend pBackend)
{
    return vimotest::dbBackendName(pBackend);
}

inline std::string backendParamName(const ::testing::TestParamInfo<Backend>& pInfo)
{
    return backendName(pInfo.param);
}

class DeleteWorld
{
public:
    // The repository and the services of the administrator, working as "ana" on "pc-ana";
    // problem() says why not.
    explicit DeleteWorld(Backend pBackend);
    ~DeleteWorld();
    DeleteWorld(const DeleteWorld&) = delete;
    DeleteWorld& operator=(const DeleteWorld&) = delete;

    QString problem() const { return mProblem; }
    Backend backend() const { return mBackend; }
    kClassMainServices& services() { return mServices; }
    TfrmDelete& dialog() { return *mDialog; }

    // Two projects:
    //  Alfa (DA): group GA1 with MA1 > MA2 > MA3 and MA4; its sub-group GA2 (GroupIDParent GA1)
    //  with MS1 and MS2, whose parent is MA1; its objects-repository group GAR. Definitions of GA1:
    //  OA1 (in MA1, MA3 and MA4, that last occurrence with an empty CreationGUID), OA2 (MA1, MA4,
    //  MS1), OA3 (MA2 and Beta's MB1), OA4 (MA3 only), OA5 (nowhere); of GA2: OS1 (MS1, MA1).
    //  Relationships of GA1: CA1 OA1-OA2 (MA1), CA2 OA1-OA2 (MA1 and MA4), CA3 OA4-OA1 (MA3),
    //  CA4 OA3-OB1 (MB1); of GA2: CS1 OS1-OA2 (MS1 and MA1).
    //  Beta (DB): group GB1 with MB1, its objects-repository group GBR; OB1 (MB1 and Alfa's MA1),
    //  whose sub-level model is MA2 and allocated model MA3; CB2 OB1-OA3 (MB1); CB3 OB1-OA5
    //  without occurrence and with an empty CreationGUID.
    //  Rights rows R1 (Alfa), R2 (GA1), R3 (MA2), R4 (Beta), R5 (GA2); dbProject rows P1 (Alfa),
    //  P2 (Beta).
    void buildTwoProjects();

    // Project "Gamma" (pDatabaseID) with pGroups groups "<id>-G1" ...; when pLinks is above 0, a
    // model in the first group with two objects and one relationship drawn pLinks times.
    void buildProject(const QString& pDatabaseID, int pGroups, int pLinks);

    // A statement run raw on the services' connection; false (with a test failure) when refused.
    bool exec(const QString& pSql);
    // The first column of the first row, as text; "<none>" for no row, "<null>" for NULL.
    QString value(const QString& pSql);
    // Every row's first column, in the order given.
    QStringList column(const QString& pSql);
    // "table:id id ..." for the content tables, joined by " | ".
    QString census();
    // Every column of every row of every repository table, each table sorted.
    QString dump();
    // Orphan references and marks of the last run, as an independent client finds them: one
    // "check count" text for each check that found rows; "missing <check>" for a check whose
    // answer did not come back.
    QStringList integrityProblems();

    // A trigger that makes the database refuse the event on the table when the condition (on
    // NEW or OLD) holds.
    bool failTrigger(const QString& pName, const QString& pTiming, const QString& pTable, const QString& pCondition);

    // A second client of the same repository; null when it cannot connect.
    AdoConnection* secondClient();
    // Takes the model's lock as that user and machine on the second client.
    bool lockAs(const QString& pModelID, const QString& pUser, const QString& pMachine);
    // Moves a lock's time back by the seconds, by the database's clock.
    bool ageLock(const QString& pModelID, int pSeconds);

    // Runs the dialog's entry point and FExecute without showing it.
    bool runProject(const QString& pDatabaseID);
    bool runGroup(const QString& pGroupID);
    bool runModel(const QString& pModelID, const QString& pList);
    bool runSublevels(const QString& pModelID, const QString& pList);
    // One of the four by the dialog's mode: 1 project, 2 group, 3 model, else its sub-levels.
    bool runMode(int pMode, const char* pId, const char* pList);

    // The six counters as "group model objdef objocc cxndef cxnocc".
    QString counters();

private:
    Backend mBackend;
    QString mProblem;
    QString mDatabaseName;
    QString mFile;
    kClassMainServices mServices;
    std::unique_ptr<TfrmDelete> mDialog;
    std::unique_ptr<AdoConnection> mSecond;
    std::unique_ptr<AdoQuery> mSecondQuery;
};

// The positive steps a bar takes, in order.
struct BarSteps
{
    explicit BarSteps(QProgressBar* pBar) : last(pBar->value())
    {
        QObject::connect(pBar, &QProgressBar::valueChanged, pBar, [this](int pValue) {
            if (pValue > last && last >= 0)
                steps << pValue - last;
            last = pValue;
        });
    }
    int last;
    QList<int> steps;
};

// The number of ids in "... IN ('a','b',...)".
int idsInList(const QString& pStatement);

}  // namespace deletetest
