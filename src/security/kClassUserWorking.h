#pragma once

#include "platform/TDateTime.h"

#include <QString>

class AdoQuery;

// Presence of logged-in users in dbUserWorking (registration, a ping every minute, logout and
// the sweep of stale rows) and the action log dbActionLog. Holds no state: every operation gets
// the query to run on and the user it concerns. Times come from the database server when the
// repository is on one, so that clients with different clocks judge rows alike.
class kClassUserWorking
{
public:
    kClassUserWorking() = default;

    // Inserts the presence row and logs "User Login"; false when nothing was inserted.
    bool cUserWorking_Start(AdoQuery* pQuery, const QString& pUserID, const QString& pComputerName,
                            const QString& pHardwareID);
    // True when the user has a presence row, and also when that cannot be checked; with
    // pShowMessage the refusal is shown.
    bool cUserWorking_IsConnected(AdoQuery* pQuery, const QString& pUserID, bool pShowMessage);
    // Refreshes the user's row; false when not exactly one row was refreshed, so a row that
    // another client swept away makes the ping fail.
    bool cUserWorking_Ping(AdoQuery* pQuery, const QString& pUserID);
    // Logout: deletes the user's row and logs "User Logout"; true when exactly one row went.
    bool cRecordDelete(AdoQuery* pQuery, const QString& pUserID);
    // Deletes the user's row without a log entry; true when exactly one row went. With
    // pLastPing only a row not pinged since then is deleted.
    bool FRecordDelete(AdoQuery* pQuery, const QString& pUserID, const TDateTime* pLastPing = nullptr);
    // Removes up to 100 stale rows, logging each; true when the sweep ran to its end.
    bool cTimeoutSweep(AdoQuery* pQuery);
    // Writes one action-log row; false for a missing query, user or title, or when not inserted.
    bool cUserAction_WriteLog(AdoQuery* pQuery, const QString& pUserID, const QString& pTitle,
                              const QString& pDescription);

    // The current date and time as the repository sees it: the server's clock for a database
    // server, this machine's for a file repository. Throws when the server cannot be asked.
    static TDateTime cDatabaseNow(AdoQuery* pQuery);
    // True when a row last pinged at pLastPing counts as stale at pNow.
    static bool cIsStale(TDateTime pNow, TDateTime pLastPing);

    static constexpr int SweepMaxRows = 100;
};
