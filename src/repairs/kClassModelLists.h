#pragma once

#include <QString>
#include <QStringList>

class AdoQuery;

// The model lists of a project, a group or a model tree, read on a query the caller lends. The
// extra condition is code's own SQL text (never the user's), appended with " AND " when it is
// longer than two characters.
class kClassModelLists
{
public:
    // The project's models, replacing the list's content; false (list untouched) without a query,
    // a list or an id, or when the statement fails.
    static bool FReadModelList_Project(AdoQuery* pQuery, const QString& pDatabaseID, QStringList* pList,
                                       const QString& pCondition);
    // The group's models, the same way.
    static bool FReadModelList_Group(AdoQuery* pQuery, const QString& pGroupID, QStringList* pList,
                                     const QString& pCondition);
    // Appends the model and, child after child, its sub-levels; each id once (without regard to
    // case), so a loop of parent links ends. False at the first failing statement, the ids
    // added so far kept.
    static bool FReadModelList_Children(AdoQuery* pQuery, const QString& pModelID, QStringList* pList,
                                        const QString& pCondition);

private:
    static bool FRead(AdoQuery* pQuery, const QString& pWhere, const QString& pParameter, const QString& pID,
                      const QString& pCondition, QStringList& pRows, const char* pName);
};
