/*
 * Writes and looks up databases, groups and user views, and picks the profile a user works under.
 * The functions keep no state of their own: the work goes through the caller's query object, whose
 * earlier statement is replaced. The simple lookups share one helper that turns a failure into an
 * empty string, while the group search answers with a marker text. A default user view takes its
 * number from kfgNextRightID inside the transaction that inserts it, and kfgGetBestUserProfile
 * finds such views by their date range and their NULL group and model.
 */
#include "repository/kfgRecords.h"

#include "platform/AdoConnection.h"
#include "platform/AdoError.h"
#include "platform/AdoQuery.h"
#include "platform/TDateTime.h"
#include "repository/kClassAdoParam.h"
#include "repository/kRecordsShared.h"
#include "util/kfgMessages.h"
#include "util/kfgText.h"

#include <QDateTime>

using namespace krecords;

namespace {

// Stands in for an id when kfgFindGroupIDByName finds no match and also when its query fails, so a
// caller must compare with this text rather than test for an empty string.
const QString notFound = QStringLiteral("VIMO EMPTY STRRING");

// First column of the first row of a one-parameter SELECT; "" for no row or a failure.
QString lookupText(AdoQuery* pQuery, const QString& pSql, const QString& pName, const QString& pValue)
{
    if (!kfgQueryOpen(pQuery, pSql, {{pName, pValue}}))
        return QString();
    try {
        if (pQuery->RecordCount() <= 0)
            return QString();
        // A row whose column is empty gives the same result as no row at all; a caller that must
        // tell them apart needs its own query, as kfgIsGroupName has.
        return readText(pQuery, 0);
    } catch (...) {
        return QString();
    }
}

}  // namespace

bool kfgInsertDatabase(AdoQuery* pQuery, const QString& pDatabaseId, const QString& pName,
                       const QString& pDescription, const QString& pUser, const QString& pMachine)
{
    QList<Column> columns{text(QStringLiteral("DatabaseID"), pDatabaseId), text(QStringLiteral("Name"), pName),
                          text(QStringLiteral("Description"), pDescription)};
    // All five option columns start at 1 in a new database row.
    for (const char* option : {"Option01", "Option02", "Option03", "Option04", "Option05"})
        columns << integer(QString::fromLatin1(option), 1);
    columns << auditColumns(pDatabaseId, pUser, pMachine, now());
    return insertRow(pQuery, QStringLiteral("dbDatabase"), columns);
}

QString kfgSQLGroupOutsideProject(const QString& pGroupColumn)
{
    // This is only a condition, to be placed in a larger statement that must also bind
    // :DatabaseID. The column has to be qualified, such as dbModel.GroupID: a bare GroupID would
    // resolve to the inner PROJECTGROUP and be compared with itself. A row whose group is NULL
    // matches nothing inside and therefore counts as outside the project.
    return QStringLiteral("NOT EXISTS (SELECT 1 FROM dbGroup PROJECTGROUP WHERE PROJECTGROUP.DatabaseID = :DatabaseID"
                          " AND PROJECTGROUP.GroupID = ")
           + pGroupColumn + QStringLiteral(")");
}

bool kfgInsertGroup(AdoQuery* pQuery, const QString& pGroupId, const QString& pName, const QString& pDatabaseId,
                    const QString& pDescription, const QString& pUser, const QString& pMachine)
{
    return insertRow(pQuery, QStringLiteral("dbGroup"),
                     groupRow(pGroupId, pName, pDatabaseId, pDescription, pUser, pMachine));
}

QString kfgGetDatabaseName(AdoQuery* pQuery, const QString& pDatabaseId)
{
    return lookupText(pQuery, QStringLiteral("SELECT Name FROM dbDatabase WHERE DatabaseID=:DatabaseID"),
                      QStringLiteral("DatabaseID"), pDatabaseId);
}

QString kfgGetDatabaseIDByName(AdoQuery* pQuery, const QString& pName)
{
    // There is no ORDER BY, so if two databases share a name, the server decides which id comes
    // back.
    return lookupText(pQuery, QStringLiteral("SELECT DatabaseID FROM dbDatabase WHERE Name=:DatabaseName"),
                      QStringLiteral("DatabaseName"), pName);
}

QString kfgGetGroupName(AdoQuery* pQuery, const QString& pGroupId)
{
    return lookupText(pQuery, QStringLiteral("SELECT Name FROM dbGroup WHERE GroupID=:GroupID"),
                      QStringLiteral("GroupID"), pGroupId);
}

bool kfgIsGroupName(AdoQuery* pQuery, const QString& pGroupId, const QString& pName)
{
    // A missing group must not pass for one with an empty name.
    if (!kfgQueryOpen(pQuery, QStringLiteral("SELECT Name FROM dbGroup WHERE GroupID=:GroupID"),
                      {{QStringLiteral("GroupID"), pGroupId}}))
        return false;
    try {
        if (pQuery->RecordCount() <= 0)
            return false;
        // The comparison is exact, case included, unlike the search in kfgFindGroupIDByName, which
        // compares text keys.
        return readText(pQuery, 0) == pName;
    } catch (...) {
        return false;
    }
}

QString kfgFindGroupIDByName(AdoQuery* pQuery, const QString& pDatabaseId, QString& pName)
{
    // Both names must pass through kfgGetTextKey before they are compared, so all groups of the
    // database are read and matched here instead of in the WHERE clause.
    const QString key = kfgGetTextKey(pName);
    if (!kfgQueryOpen(pQuery, QStringLiteral("SELECT GroupID, Name  FROM dbGroup WHERE DatabaseID=:DatabaseID"),
                      {{QStringLiteral("DatabaseID"), pDatabaseId}}))
        return notFound;
    try {
        const int count = pQuery->RecordCount();
        pQuery->First();
        for (int row = 0; row < count; ++row) {
            const QString name = readText(pQuery, 1);
            if (kfgGetTextKey(name) == key) {
                // pName is also an output: on a match the caller gets the name as the table spells
                // it. When no row matches, it keeps what the caller passed.
                pName = name;
                return readText(pQuery, 0);
            }
            pQuery->Next();
        }
    } catch (...) {
    }
    return notFound;
}

int kfgNextRightID(AdoQuery* pQuery, QString* pFailure)
{
    // Every refusal leaves through here: the reason goes to pFailure if the caller gave one, and
    // -1 can't be mistaken for a number because numbering starts at 0.
    const auto fail = [&](const QString& pWhy) {
        if (pFailure)
            *pFailure = pWhy;
        return -1;
    };
    AdoConnection* connection = pQuery ? pQuery->Connection() : nullptr;
    // The number is only useful if the caller inserts its row in the same transaction, so without
    // an open one no number is given out.
    if (!connection || !connection->InTransaction())
        return fail(QStringLiteral("no transaction is open"));
    try {
        // Writers are put in line before the highest number is read; with the read first, two of
        // them could see the same last number and both use the next.
        connection->cSerialiseWriters(kfgUserViewWriters, QStringLiteral("dbUserDatabase"),
                                      AdoConnection::WriterWork::AssigningViews);
        kClassAdoParam param(pQuery);
        // On MariaDB a locking read: it sees the views other writers committed after this
        // transaction began, which its snapshot would not.
        param.cSetSQL_Generic(QStringLiteral("SELECT RightID FROM dbUserDatabase ORDER BY RightID DESC")
                              + (connection->Driver() == AdoDriver::MariaDB ? QStringLiteral(" LOCK IN SHARE MODE")
                                                                            : QString()));
        if (!param.cOpen())
            return fail(param.cGetLastError());
        const int count = param.cQuantRecords();
        if (count < 0)
            return fail(param.cGetLastError());
        // An empty table starts the numbering at 0. Otherwise the first row holds the highest
        // number because of the descending order, so a last RightID of 41 gives 42.
        if (count == 0)
            return 0;
        const int last = param.cGetValueInteger(0);
        // The integer itself can't show that the read failed, so the state is checked before the
        // value is used.
        if (!param.cIsOk())
            return fail(param.cGetLastError());
        return last + 1;
    } catch (const AdoError& error) {
        return fail(error.message());
    }
}

bool kfgCreateDefaultUserView(AdoQuery* pQuery, const QString& pUserId, const QString& pUserProfile,
                              const QString& pDatabaseId)
{
    // This user id gets no view row and the call still reports success, even with a null query,
    // because this test comes first.
    if (pUserId == QStringLiteral("mvimo"))
        return true;
    if (pQuery == nullptr)
        return false;
    try {
        const QDateTime current = QDateTime::currentDateTime();
        // kfgGetBestUserProfile asks for DateSince strictly before the present moment; starting at
        // yesterday's date makes the view count at once, whatever the time of day.
        const TDateTime since = TDateTimeEncode(current.date().addDays(-1));
        const TDateTime until = TDateTimeEncode(current.date().addDays(1096));
        // The number is read and written in one transaction, by one writer at a time: the table
        // has no key that would refuse a second view of the same number.
        return kfgRunInTransaction(pQuery, [&]() {
            QString failure;
            const int rightId = kfgNextRightID(pQuery, &failure);
            if (rightId < 0) {
                kfgLogWarning(QStringLiteral("Cannot read the last RightID on kfgCreateDefaultUserView: ") + failure);
                return false;
            }
            kClassAdoParam param(pQuery);
            // Only the names are taken from this list. The values are bound by index further down,
            // so a column that is added or moved here needs the same change in the indexes 0 to 7.
            const QList<Column> columns{integer(QStringLiteral("RightID"), rightId),
                                        text(QStringLiteral("UserID"), pUserId),
                                        text(QStringLiteral("UserProfile"), pUserProfile),
                                        text(QStringLiteral("DatabaseID"), pDatabaseId),
                                        timestamp(QStringLiteral("DateSince"), since),
                                        timestamp(QStringLiteral("DateUntil"), until),
                                        nullText(QStringLiteral("GroupID")),
                                        nullText(QStringLiteral("ModelID"))};
            for (const Column& column : columns)
                param.cFieldAdd(column.Name);
            param.cSetSQL_Insert(QStringLiteral("dbUserDatabase"));
            param.cSetParamInteger(0, rightId);
            param.cSetParamString(1, pUserId, true);
            param.cSetParamString(2, pUserProfile, true);
            param.cSetParamString(3, pDatabaseId, true);
            param.cSetParamTimestamp(4, since);
            param.cSetParamTimestamp(5, until);
            // NULL in both GroupID and ModelID is what kfgGetBestUserProfile requires of a view; a
            // row with either one filled is passed over there.
            param.cSetParamNull(6, ftString);
            param.cSetParamNull(7, ftString);
            if (!param.cExec()) {
                kfgLogWarning(QStringLiteral("Cannot insert the default user view: ") + param.cGetLastError());
                return false;
            }
            const int rows = param.cRowsAffected();
            // A statement that ran without error but did not add exactly one row is still a
            // failure, and returning false makes the transaction fail with it.
            if (rows != 1) {
                kfgLogWarning(QStringLiteral("Cannot insert the default user view - Rows affected: ") +
                              QString::number(rows));
                return false;
            }
            return true;
        });
    } catch (const AdoError& error) {
        kfgLogError(QStringLiteral("Error on kfgCreateDefaultUserView: ") + error.message());
        return false;
    } catch (...) {
        kfgLogError(QStringLiteral("Unexpected error on kfgCreateDefaultUserView"));
        return false;
    }
}

QString kfgGetBestUserProfile(AdoQuery* pQuery, const QString& pUserId, const QString& pDatabaseId)
{
    if (pQuery == nullptr)
        return QString();
    const QString master = QStringLiteral("Master");
    const QString viewIsValid = QStringLiteral(" AND GroupID IS NULL AND ModelID IS NULL"
                                               " AND DateSince<:DateNowSince AND DateUntil>:DateNowUntil");
    struct Lookup
    {
        // The lookup binds :DatabaseID and is skipped when no project is given.
        bool needsProject;
        QString sql;
        bool firstOfMany;  // accept at least one row and take the first; else exactly one row
    };
    // The order decides the result, since the first lookup that yields a profile wins: the profile
    // named like the user's e-mail, a valid non-Master view of the project, the first non-Master
    // profile by name with Right03 set from any project, Guest, and last any valid view of the
    // project. A user whose only view is Master therefore gets Guest wherever that profile exists,
    // and Master only where it does not.
    const Lookup lookups[] = {
        {false,
         QStringLiteral("SELECT dbUserProfile.UserProfile FROM dbUser, dbUserProfile WHERE dbUser.UserID=:UserID "
                        "AND dbUser.Email=dbUserProfile.UserProfile"),
         false},
        {true,
         QStringLiteral("SELECT UserProfile FROM dbUserDatabase WHERE UserID=:UserID AND UserProfile<>:MasterProfile "
                        "AND DatabaseID=:DatabaseID") + viewIsValid,
         false},
        {false,
         QStringLiteral("SELECT DISTINCT UV.UserProfile FROM dbUserDatabase UV, dbUserProfile PR WHERE "
                        "UV.UserID=:UserID AND UV.UserProfile<>:MasterProfile AND UV.GroupID IS NULL AND "
                        "UV.ModelID IS NULL AND UV.DateSince<:DateNowSince AND UV.DateUntil>:DateNowUntil AND "
                        "UV.UserProfile=PR.UserProfile AND PR.Right03=:Right03 ORDER BY UV.UserProfile ASC"),
         true},
        {false, QStringLiteral("SELECT UserProfile FROM dbUserProfile WHERE UserProfile=:GuestProfile"), false},
        {true,
         QStringLiteral("SELECT UserProfile FROM dbUserDatabase WHERE UserID=:UserID AND DatabaseID=:DatabaseID") +
             viewIsValid,
         false},
    };
    try {
        // The time is taken once, so all lookups judge the date ranges by the same moment.
        const TDateTime now = TDateTimeFromQDateTime(QDateTime::currentDateTime());
        kClassAdoParam statement(pQuery);
        for (const Lookup& lookup : lookups) {
            if (lookup.needsProject && pDatabaseId.isEmpty())
                continue;
            statement.cReset();
            // The statement has to be set before the FindParam calls below, which ask for the
            // markers of this lookup.
            statement.cSetSQL_Generic(lookup.sql);
            // Only the markers a statement holds are set; every text that is empty binds as NULL.
            const auto setText = [&](const QString& pName, const QString& pValue) {
                if (pQuery->FindParam(pName) != nullptr)
                    statement.cSetParamString(pName, pValue, true);
            };
            setText(QStringLiteral("UserID"), pUserId);
            setText(QStringLiteral("MasterProfile"), master);
            setText(QStringLiteral("DatabaseID"), pDatabaseId);
            setText(QStringLiteral("GuestProfile"), QStringLiteral("Guest"));
            // Testing one marker is enough for both: each statement here has the two together or
            // has neither.
            if (pQuery->FindParam(QStringLiteral("DateNowSince")) != nullptr) {
                statement.cSetParamTimestamp(QStringLiteral("DateNowSince"), now);
                statement.cSetParamTimestamp(QStringLiteral("DateNowUntil"), now);
            }
            if (pQuery->FindParam(QStringLiteral("Right03")) != nullptr)
                statement.cSetParamInteger(QStringLiteral("Right03"), 1);
            // A lookup that can't be opened does not end the search; the next one is tried.
            if (!statement.cOpen())
                continue;
            const int rows = statement.cQuantRecords();
            // Without firstOfMany an ambiguous answer is dropped: two matching views of the
            // project give two rows, and the search moves on instead of picking one.
            if (lookup.firstOfMany ? rows < 1 : rows != 1)
                continue;
            const QString profile = statement.cGetValueString(0);
            if (statement.cIsOk())
                return profile;
        }
        return QString();
    } catch (const AdoError& error) {
        kfgLogError(QStringLiteral("Error on kfgGetBestUserProfile: ") + error.message());
    } catch (const std::exception& error) {
        kfgLogError(QStringLiteral("Error on kfgGetBestUserProfile: ") + QString::fromUtf8(error.what()));
    } catch (...) {
        kfgLogError(QStringLiteral("Unexpected error on kfgGetBestUserProfile"));
    }
    return QString();
}
