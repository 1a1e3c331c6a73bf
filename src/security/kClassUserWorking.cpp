/*
 * Runs the presence and log statements through the caller's one AdoQuery, wrapped in a
 * kClassAdoParam made for that call, so a new statement takes the place of the result set before
 * it. Ping and sweep work as a pair: the ping moves DateLast forward, and the sweep measures its
 * age with cIsStale and deletes the row only if DateLast has not moved since. Start, logout and
 * sweep hand over to cUserAction_WriteLog once their own row has changed, and a failed log entry
 * does not alter what they return. The instance methods turn exceptions into return values;
 * cDatabaseNow lets them through to its caller.
 */
#include "security/kClassUserWorking.h"

#include "platform/AdoConnection.h"
#include "platform/AdoError.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "repository/kClassAdoParam.h"
#include "util/kfgConvert.h"
#include "util/kfgMessages.h"

#include <QDateTime>

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

// The sweep's SELECT spells dbUserWorking out in its own text, so a renamed table has to be
// changed there as well.
const QString kTableWorking = QStringLiteral("dbUserWorking");
const QString kTableLog = QStringLiteral("dbActionLog");

// Keeps empty client data out of the presence row: a login without a computer name stores ND and
// is logged as "Computer Name: ND".
QString FOrNotDefined(const QString& pText)
{
    return pText.isEmpty() ? QStringLiteral("ND") : pText;
}

// Without an AM/PM mark in the format, hh counts 24 hours, so four past three in the afternoon
// reads 15:04:00.
QString FDateText(TDateTime pValue)
{
    return TDateTimeToQDateTime(pValue).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// On a server the rows take the server's clock (NOW()) in the statement that writes them: asked
// apart, it cost a far server a round trip each time.
bool FOnServer(const AdoQuery* pQuery)
{
    // A missing query or connection counts as a local file, which selects the program's clock and
    // leaves the dates as bound parameters.
    return pQuery != nullptr && pQuery->Connection() != nullptr && pQuery->Connection()->Driver() == AdoDriver::MariaDB;
}

// An insert of pColumns into pTable whose pDates columns take the moment of the write: on a server
// its NOW() (the statement's one moment, in the statement's own round trip), on a local file the
// program's clock, bound. The other columns are bound by their names afterwards.
void FSetInsertAtNow(kClassAdoParam& pParam, AdoQuery* pQuery, const QString& pTable, const QStringList& pColumns,
                     const QStringList& pDates)
{
    const bool server = FOnServer(pQuery);
    QStringList values;
    // Column and value lists are built in the same order, so they match by position. For the
    // action log a server gets VALUES (:ActionID,NOW(),:ActionUser,:ActionTitle,:Description),
    // while a local file gets :ActionDate in the second place.
    for (const QString& column : pColumns)
        values << (server && pDates.contains(column) ? QStringLiteral("NOW()") : QLatin1Char(':') + column);
    pParam.cSetSQL_Generic(QStringLiteral("INSERT INTO ") + pTable + QStringLiteral(" (") + pColumns.join(u',')
                           + QStringLiteral(") VALUES (") + values.join(u',') + QLatin1Char(')'));
    // With NOW() in the text there is no date parameter left to bind.
    if (server)
        return;
    // Read once before the loop, so that several date columns of one row hold the identical value.
    const TDateTime now = kClassUserWorking::cDatabaseNow(pQuery);
    for (const QString& date : pDates)
        pParam.cSetParamDateTime(date, now);
}

}  // namespace

// On a server this runs its own SELECT on pQuery, which closes any result set open there and
// replaces its SQL text. Call it before preparing a statement on the same query, as the ping does.
TDateTime kClassUserWorking::cDatabaseNow(AdoQuery* pQuery)
{
    if (pQuery != nullptr && pQuery->Connection() != nullptr && pQuery->Connection()->Driver() == AdoDriver::MariaDB) {
        pQuery->Close();
        pQuery->SetSQL(QStringLiteral("SELECT NOW()"));
        pQuery->Open();
        const TDateTime now = pQuery->Fields(0)->AsDateTime();
        pQuery->Close();
        return now;
    }
    return TDateTimeFromQDateTime(QDateTime::currentDateTime());
}

// The difference of two TDateTime values is in days, hence the factor. A gap of 119 seconds gives
// about 1.997 and the row stays; 120 seconds give about 2.014 and the row is stale. A ping later
// than pNow gives a negative result and is not stale.
bool kClassUserWorking::cIsStale(TDateTime pNow, TDateTime pLastPing)
{
    // 2/1450 of a day, just under two minutes: one missed ping is survived, two are not.
    return (pNow - pLastPing) * 1450.0 > 2.0;
}

// Inserts without looking for a row the user may already have; that question belongs to
// cUserWorking_IsConnected, which has to be asked beforehand. The result depends on the insert
// alone, not on the log entry that follows.
bool kClassUserWorking::cUserWorking_Start(AdoQuery* pQuery, const QString& pUserID, const QString& pComputerName,
                                           const QString& pHardwareID)
{
    try {
        if (pQuery == nullptr || pUserID.isEmpty())
            return false;
        const QString computer = FOrNotDefined(pComputerName);
        const QString hardware = FOrNotDefined(pHardwareID);

        kClassAdoParam param(pQuery);
        // Both dates hold the one moment.
        FSetInsertAtNow(param, pQuery, kTableWorking,
                        {QStringLiteral("UserID"), QStringLiteral("DateStart"), QStringLiteral("DateLast"),
                         QStringLiteral("ClientComputer"), QStringLiteral("ClientHID")},
                        {QStringLiteral("DateStart"), QStringLiteral("DateLast")});
        param.cSetParamString(QStringLiteral("UserID"), pUserID, true);
        param.cSetParamString(QStringLiteral("ClientComputer"), computer, true);
        param.cSetParamString(QStringLiteral("ClientHID"), hardware, true);
        if (!param.cExec()) {
            kfgLogWarning(QStringLiteral("System could not insert a record on dbUserWorking\r\n") + param.cGetLastError());
            return false;
        }
        cUserAction_WriteLog(pQuery, pUserID, QStringLiteral("User Login"), QStringLiteral("Computer Name: ") + computer);
        return true;
    } catch (const AdoError& error) {
        kfgLogError(QStringLiteral("Error on function cUserWorking_Start: ") + error.message());
        return false;
    } catch (...) {
        kfgLogError(QStringLiteral("Unexpected error on function cUserWorking_Start"));
        return false;
    }
}

// Only the existence of a row counts, not its age. A client that ended without a logout therefore
// keeps its user blocked until cTimeoutSweep has removed the row.
bool kClassUserWorking::cUserWorking_IsConnected(AdoQuery* pQuery, const QString& pUserID, bool pShowMessage)
{
    try {
        kClassAdoParam param(pQuery);
        param.cFieldAdd(QStringLiteral("UserID"));
        param.cSetSQL_Select(kTableWorking, QStringLiteral("UserID=:UserID"), QString());
        param.cSetParamString(QStringLiteral("UserID"), pUserID, false);
        if (!param.cOpen())
            return true;  // refuse rather than risk a second presence of the same user
        const int count = param.cQuantRecords();
        // A negative count means the number of rows is unknown, which is answered like a failed
        // query: connected.
        if (count < 0)
            return true;
        const bool connected = count > 0;
        if (connected && pShowMessage)
            kfgMessageInfo(QStringLiteral("El usuario ") + pUserID + QStringLiteral(" ya está conectado al sistema VIMO.\r\n\r\n\r\n")
                           + QStringLiteral("Por este motivo, un login con este usuario no es posible ahora.\r\n\r\n\r\n")
                           + QStringLiteral("Por favor utilice otro usuario o vuelva a intentarlo más tarde."));
        return connected;
    } catch (...) {
        return true;
    }
}

bool kClassUserWorking::cUserWorking_Ping(AdoQuery* pQuery, const QString& pUserID)
{
    try {
        if (pQuery == nullptr || pUserID.isEmpty())
            return false;
        // Has to come before the UPDATE is prepared, because on a server it puts its own SELECT
        // into the same query.
        const TDateTime now = cDatabaseNow(pQuery);
        kClassAdoParam param(pQuery);
        param.cFieldAdd(QStringLiteral("DateLast"));
        param.cSetSQL_Update(kTableWorking, QStringLiteral("UserID=:UserID"));
        param.cSetParamDateTime(QStringLiteral("DateLast"), now);
        param.cSetParamString(QStringLiteral("UserID"), pUserID, false);
        if (!param.cExec()) {
            kfgLogWarning(QStringLiteral("Cannot execute update on cUserWorking_Ping\r\n") + param.cGetLastError());
            return false;
        }
        // A row that another client's sweep removed is not written again: the failed ping is
        // what tells the main window that its connection was lost.
        const int rows = param.cRowsAffected();
        // Zero rows means the presence row is gone. More than one would also report failure,
        // although those rows have been refreshed by then.
        if (rows == 1)
            return true;
        kfgLogWarning(QStringLiteral("Cannot update record on cUserWorking_Ping - Rows affected: ") + QString::number(rows));
        return false;
    } catch (const AdoError& error) {
        kfgLogError(QStringLiteral("Error on cUserWorking_Ping: ") + error.message());
        return false;
    } catch (...) {
        kfgLogError(QStringLiteral("Unexpected error on cUserWorking_Ping"));
        return false;
    }
}

// The logout entry is written only after exactly one row was deleted, so a second logout of the
// same user returns false and leaves no second entry.
bool kClassUserWorking::cRecordDelete(AdoQuery* pQuery, const QString& pUserID)
{
    try {
        kClassAdoParam param(pQuery);
        param.cSetSQL_Delete(kTableWorking, QStringLiteral("UserID=:UserID"));
        param.cSetParamString(QStringLiteral("UserID"), pUserID, false);
        if (!param.cExec()) {
            kfgLogError(QStringLiteral("Error on function cRecordDelete"));
            return false;
        }
        if (param.cRowsAffected() != 1) {
            kfgLogWarning(QStringLiteral("System could not delete a record on dbUserWorking"));
            return false;
        }
        cUserAction_WriteLog(pQuery, pUserID, QStringLiteral("User Logout"), QStringLiteral("-"));
        return true;
    } catch (...) {
        kfgLogError(QStringLiteral("Error on function cRecordDelete"));
        return false;
    }
}

// The variant without a log entry, which lets the sweep write its own title and the last ping
// instead of a plain logout.
bool kClassUserWorking::FRecordDelete(AdoQuery* pQuery, const QString& pUserID, const TDateTime* pLastPing)
{
    try {
        kClassAdoParam param(pQuery);
        if (pLastPing != nullptr) {
            // A row pinged after the sweep read it is alive again and stays.
            param.cSetSQL_Delete(kTableWorking, QStringLiteral("UserID=:UserID AND DateLast<=:DateLast"));
            param.cSetParamDateTime(QStringLiteral("DateLast"), *pLastPing);
        } else {
            param.cSetSQL_Delete(kTableWorking, QStringLiteral("UserID=:UserID"));
        }
        param.cSetParamString(QStringLiteral("UserID"), pUserID, false);
        if (!param.cExec()) {
            kfgLogError(QStringLiteral("Error on function FRecordDelete"));
            return false;
        }
        // With pLastPing, zero rows is also the answer for a user who pinged in the meantime: read
        // at 10:00:00 and refreshed at 10:02:05, the row no longer meets DateLast<=10:00:00 and
        // stays.
        if (param.cRowsAffected() != 1) {
            kfgLogWarning(QStringLiteral("System could not delete a record from dbUserWorking"));
            return false;
        }
        return true;
    } catch (...) {
        kfgLogError(QStringLiteral("Error on function FRecordDelete"));
        return false;
    }
}

// Works in two passes over one query: first it reads the rows and remembers the stale ones, then
// it deletes and logs them. The exceptions thrown here end in the catch below and become a false.
// A row that could not be deleted does not stop the others.
bool kClassUserWorking::cTimeoutSweep(AdoQuery* pQuery)
{
    try {
        if (pQuery == nullptr)
            throw std::runtime_error("no query");
        // On a server the server's clock comes with the rows.
        const bool onServer = FOnServer(pQuery);
        // On a server this value is only a filler that is never read; the time arrives as the
        // third column of the SELECT.
        const TDateTime clientNow = onServer ? TDateTime() : cDatabaseNow(pQuery);
        kClassAdoParam param(pQuery);
        param.cSetSQL_Generic(onServer ? QStringLiteral("SELECT DateLast, UserID, NOW() FROM dbUserWorking")
                                       : QStringLiteral("SELECT DateLast, UserID FROM dbUserWorking"));
        if (!param.cOpen())
            throw std::runtime_error(param.cGetLastError().toStdString());
        const int count = param.cQuantRecords();
        // An empty table is a completed sweep, not a failure. Leaving here also keeps the field
        // access below from running without a row.
        if (count <= 0)
            return true;
        // Taken from the first row, before Next() moves on. NOW() is constant within a statement,
        // so this one value serves for all rows.
        const TDateTime now = onServer ? pQuery->Fields(2)->AsDateTime() : clientNow;
        // The limit counts rows read, not rows removed: of 250 rows, 100 are examined in one call.
        const int visit = std::min(count, SweepMaxRows);
        // Collected first because each delete and log entry runs on pQuery too and would replace
        // the result set while it is still being read.
        std::vector<std::pair<QString, TDateTime>> stale;
        for (int row = 0; row < visit; ++row) {
            const TDateTime lastPing = pQuery->Fields(0)->AsDateTime();
            if (cIsStale(now, lastPing))
                stale.emplace_back(pQuery->Fields(1)->AsString(), lastPing);
            pQuery->Next();
        }
        for (const auto& entry : stale) {
            // Deleted first, so that a row that came alive again is neither removed nor logged.
            if (FRecordDelete(pQuery, entry.first, &entry.second))
                cUserAction_WriteLog(pQuery, entry.first, QStringLiteral("User Logout (system timeout)"),
                                     QStringLiteral("Last ping before timeout: ") + FDateText(entry.second));
        }
        return true;
    } catch (...) {
        kfgLogError(QStringLiteral("Record not found to delete on dbUserWorking"));
        return false;
    }
}

// Shared by login, logout and sweep, which ignore its result: a log that cannot be written does
// not undo the action it describes.
bool kClassUserWorking::cUserAction_WriteLog(AdoQuery* pQuery, const QString& pUserID, const QString& pTitle,
                                             const QString& pDescription)
{
    try {
        if (pQuery == nullptr || pUserID.isEmpty() || pTitle.isEmpty())
            return false;
        // Only the title is shortened, to its first 250 characters; the description goes in as
        // given.
        const QString title = pTitle.left(250);
        // The key is made on the client from a new GUID, so no round trip is needed to obtain a
        // free number.
        const QString actionId = QStringLiteral("A") + kfgNewGUID();

        kClassAdoParam param(pQuery);
        FSetInsertAtNow(param, pQuery, kTableLog,
                        {QStringLiteral("ActionID"), QStringLiteral("ActionDate"), QStringLiteral("ActionUser"),
                         QStringLiteral("ActionTitle"), QStringLiteral("Description")},
                        {QStringLiteral("ActionDate")});
        param.cSetParamString(QStringLiteral("ActionID"), actionId, true);
        param.cSetParamString(QStringLiteral("ActionUser"), pUserID, true);
        param.cSetParamString(QStringLiteral("ActionTitle"), title, true);
        param.cSetParamString(QStringLiteral("Description"), pDescription, true);
        if (!param.cExec()) {
            kfgLogWarning(QStringLiteral("Cannot insert record on cUserAction_WriteLog\r\n") + param.cGetLastError());
            return false;
        }
        const int rows = param.cRowsAffected();
        if (rows != 1) {
            kfgLogWarning(QStringLiteral("Cannot insert record on cUserAction_WriteLog - Rows affected: ") + QString::number(rows));
            return false;
        }
        return true;
    } catch (const AdoError& error) {
        kfgLogError(QStringLiteral("Error on cUserAction_WriteLog: ") + error.message());
        return false;
    } catch (...) {
        kfgLogError(QStringLiteral("Unexpected error on cUserAction_WriteLog"));
        return false;
    }
}
