#pragma once

#include <QString>

class AdoQuery;

// The name of a part of the source that was not taken.
inline const QString kSourceNotDefined = QStringLiteral("NOT DEFINED");

// The explorer's selection as an export dialog takes it, over the dialog's own six fields: the
// project, the group from level -1 up and the model from level 0 up (level -2 is a project, -1 a
// group, 0 or more a model), each named from the repository; a part not taken is left empty and
// named "NOT DEFINED". Made on the spot: it owns nothing.
struct kSourceSelection
{
    QString& DatabaseID;
    QString& GroupID;
    QString& ModelID;
    QString& DatabaseName;
    QString& GroupName;
    QString& ModelName;

    // False without a project: then only the project is cleared, and the caller shows its refusal.
    bool cTake(AdoQuery* pQuery, const QString& pDatabaseID, const QString& pGroupID, const QString& pModelID,
               int pLevel);
};

