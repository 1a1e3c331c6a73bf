/*
 * Builds lists of model ids from dbModel by project, group or parent model. The three public
 * readers check their arguments and hand a WHERE clause with one bound id to a shared reader,
 * which turns failures into false. The project and group readers fill a local list and assign it
 * only on success, while the tree reader adds to the caller's list as it descends.
 */
#include "repairs/kClassModelLists.h"

#include "platform/AdoQuery.h"
#include "repository/kClassAdoParam.h"
#include "util/kfgMessages.h"
#include "util/kfgText.h"

// Appends the ids to pRows; pWhere must hold the marker named by pParameter, to which pID is
// bound. Exceptions end here, logged, with pName used only when the exception carries no text.
bool kClassModelLists::FRead(AdoQuery* pQuery, const QString& pWhere, const QString& pParameter, const QString& pID,
                             const QString& pCondition, QStringList& pRows, const char* pName)
{
    try {
        kClassAdoParam param(pQuery);
        QString sql = QStringLiteral("SELECT ModelID FROM dbModel WHERE ") + pWhere;
        // An empty condition or a bare "()" adds nothing to the statement.
        if (pCondition.size() > 2)
            sql += QStringLiteral(" AND ") + pCondition;
        if (!param.cSetSQL_Generic(sql) || !param.cSetParamString(pParameter, pID, false) || !param.cOpen())
            return false;
        const int count = param.cQuantRecords();
        if (count < 0)
            return false;
        for (pQuery->First(); !pQuery->Eof(); pQuery->Next())
            pRows << param.cGetValueString(0);
        return true;
    } catch (const std::exception& error) {
        const QString text = QString::fromUtf8(error.what());
        kfgLogError(text.isEmpty() ? QStringLiteral("Unexpected error on ") + QLatin1String(pName) : text);
        return false;
    }
}

bool kClassModelLists::FReadModelList_Project(AdoQuery* pQuery, const QString& pDatabaseID, QStringList* pList,
                                              const QString& pCondition)
{
    const QString id = kfgTrimBlanks(pDatabaseID);
    QStringList rows;
    // The order matters: FRead runs only once the query, list and id have passed.
    if (!pQuery || !pList || id.isEmpty()
        || !FRead(pQuery, QStringLiteral("GroupID IN (") + QStringLiteral("SELECT GroupID ") + QStringLiteral("FROM dbGroup ")
                              + QStringLiteral("WHERE DatabaseID=:DatabaseID") + QStringLiteral(")"),
                  QStringLiteral("DatabaseID"), id, pCondition, rows, "FReadModelList_Project"))
        return false;
    *pList = rows;
    return true;
}

bool kClassModelLists::FReadModelList_Group(AdoQuery* pQuery, const QString& pGroupID, QStringList* pList,
                                            const QString& pCondition)
{
    const QString id = kfgTrimBlanks(pGroupID);
    QStringList rows;
    if (!pQuery || !pList || id.isEmpty()
        || !FRead(pQuery, QStringLiteral("GroupID=:GroupID"), QStringLiteral("GroupID"), id, pCondition, rows,
                  "FReadModelList_Group"))
        return false;
    *pList = rows;
    return true;
}

// Lists all direct children of a model before going below any of them: with A over B and C, and B
// over D, the order is A, B, C, D. The condition applies at each level, so a child it filters out
// also hides its subtree. A child already in the caller's list is not descended into either.
bool kClassModelLists::FReadModelList_Children(AdoQuery* pQuery, const QString& pModelID, QStringList* pList,
                                               const QString& pCondition)
{
    const QString id = kfgTrimBlanks(pModelID);
    if (!pQuery || !pList || id.isEmpty())
        return false;
    // In a recursive call the id is already listed by the level above, so only the outermost call
    // can add here.
    if (!pList->contains(id, Qt::CaseInsensitive))
        *pList << id;
    QStringList rows;
    if (!FRead(pQuery, QStringLiteral("ModelIDParent=:ModelIDParent"), QStringLiteral("ModelIDParent"), id, pCondition,
               rows, "FReadModelList_Children"))
        return false;
    // Only newly added ids are descended into; this is what ends a loop of parent links.
    QStringList children;
    for (const QString& child : rows)
        if (!child.isEmpty() && !pList->contains(child, Qt::CaseInsensitive)) {
            *pList << child;
            children << child;
        }
    for (const QString& child : children)
        if (!FReadModelList_Children(pQuery, child, pList, pCondition))
            return false;
    return true;
}
