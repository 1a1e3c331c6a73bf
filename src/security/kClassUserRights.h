#pragma once

#include "platform/TDateTime.h"

#include <QString>

class AdoQuery;

// One user view (a row of dbUserDatabase) in memory: the project, group or model, with the
// models below it, that the view opens to its user.
class kClassUserRights
{
public:
    explicit kClassUserRights(AdoQuery* pQuery = nullptr) : pQuery(pQuery) {}

    // Reads the row of RightID; false (IsLoaded false, the rest unchanged) when no row holds it
    // or the statement fails.
    bool cRead();
    // Takes the view from the current row of a read that gives UserID, UserProfile, DatabaseID,
    // GroupID, ModelID, DateSince and DateUntil from its column pFirst on: a user's views read in
    // one statement, as cRead would read each of them.
    void cTake(const AdoQuery& pRow, int pFirst);
    // The columns cTake takes, in its order.
    static QString cColumns();

    AdoQuery* pQuery = nullptr;  // borrowed
    int RightID = 0;
    QString UserID;
    QString UserProfile;
    QString DatabaseID;
    QString GroupID;
    QString ModelID;
    TDateTime DateSince = 0;
    TDateTime DateUntil = 0;
    bool IsLoaded = false;
    bool IsDatabaseView = false;
    bool IsGroupView = false;
    bool IsModelView = false;
};
