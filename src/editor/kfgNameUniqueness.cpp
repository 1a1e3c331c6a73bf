/*
 * Checks an object's name against the other names of its type in one project and gives a clashing
 * one a free suffix. The checks meet in nameUniqueCheck, which gets its rows through a callback,
 * so nothing is read until the cheap tests have passed. The interactive check is handed its
 * project, while the silent one first works it out from the object's group or, failing that, the
 * explorer. kfgNameUniqueTaken stands apart: it repeats the read under the writers' lock and
 * answers without changing the name.
 */
#include "editor/kfgNameUniqueness.h"

#include "explorer/kClassExplorerServices.h"
#include "diagram/comTObj.h"
#include "methodology/kClassMethodology.h"
#include "platform/AdoConnection.h"
#include "platform/AdoError.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "repository/kClassAdoParam.h"
#include "repository/kfgRecords.h"
#include "util/kClassNameKeys.h"
#include "util/kfgConvert.h"
#include "util/kfgMessages.h"
#include "util/kfgText.h"

namespace {

const QString kNameUniqueAsk = QString::fromUtf8(
    " CONFIRMACIÓN DEL SISTEMA \r\n \r\n Sistema ha detectado que ya existe \r\n \r\n objeto utilizando el nombre "
    "digitado. \r\n \r\n Crear nueva ocurrencia del objeto existente ? ");

// The project of the group; empty when the group is unknown or the lookup fails.
QString nameUniqueProjectOf(AdoQuery* pQuery, const QString& pGroupID)
{
    // Without a real group id there is no row to look for, so the query is spared.
    if (kfgIsNullID(pGroupID))
        return QString();
    if (!kfgQueryOpen(pQuery, QStringLiteral("SELECT DatabaseID FROM dbGroup WHERE GroupID = :GroupID"),
                      {{QStringLiteral("GroupID"), pGroupID}})
        || pQuery->RecordCount() < 1)
        return QString();
    // Reached with at least one row, so the first field can be read.
    return pQuery->Fields(0)->AsString();
}

}  // namespace

// For "Task #02 #03" the silent mode gives "Task" and the interactive one "Task #02"; for "Task
// #02" they give "Task" and the whole name.
QString kfgNameBase(const QString& pName, bool pInteractive)
{
    const QString mark = QStringLiteral(" #");
    const int first = pName.indexOf(mark);
    if (first < 0)
        return pName;
    if (!pInteractive)
        return pName.left(first);
    // The search goes on behind the first mark, or it would find that one again: in "Task #02 #03"
    // the first stands at 4, the search starts at 6 and finds 8.
    const int second = pName.indexOf(mark, first + mark.size());
    return second < 0 ? pName : pName.left(second);
}

namespace {

// The check against the rows pRows gives when they are needed (null: they could not be read).
bool nameUniqueCheck(QString& pName, comTObj* pObject, bool pInteractive,
                     const std::function<const kClassNameKeys*()>& pRows)
{
    // Trimmed before the first way out, so that a refused name comes back trimmed too.
    pName = pName.trimmed();
    if (pObject == nullptr)
        return false;
    // Default names are never made unique.
    if (kfgNormalizeText(pName) == kfgNormalizeText(pObject->cDefaultName()))
        return true;
    // Without a methodology, or for a type that sets no such rule, the name may be written
    // unchecked.
    const kClassMethodology* methodology = pObject->cMethodology();
    if (methodology == nullptr || !methodology->cObjDataNameUniqueness(qint32(pObject->cObjectType())))
        return true;
    try {
        const QString base = kfgNameBase(pName, pInteractive);
        // The read happens here and no earlier; when it fails, pName is still the trimmed input.
        const kClassNameKeys* rows = pRows();
        if (rows == nullptr)
            return false;
        // The question comes at the first clash only.
        if (const kClassNameKeys::Row* row = rows->cFirst(kfgGetTextKey(base));
            row != nullptr && pInteractive && kfgIsNullID(pObject->cChildModelID)) {
            // Asked interactively, and not for an object that already has a sub-level model: that
            // one goes straight on to the suffix. Answer 0 takes the existing object, 2 cancels,
            // and another answer falls through to the suffix.
            const int answer = kfgConfirmYesNoCancel(kNameUniqueAsk, 0);
            if (answer == 0) {
                // Names match by their text keys, so the stored spelling may differ from the typed
                // one and replaces it together with the id.
                pName = row->Name;
                pObject->cObjectID = row->ID;
                return true;
            }
            if (answer == 2) {
                pName = pObject->cDefaultName();
                return false;
            }
        }
        // The free name is sought from the base, not from pName: in the silent mode "Task #02" is
        // looked up as "Task" and its number is worked out anew.
        pName = rows->cFreeName(base);
        return true;
    } catch (...) {
        // An exception from the read or the question ends here as a plain refusal.
        kfgLogError(QStringLiteral("Unexpected error on FNameUniquenessCheck"));
        return false;
    }
}

}  // namespace

bool kfgNameUniqueRowsRead(AdoQuery* pQuery, const comTObj* pObject, bool pInteractive, const QString& pDatabaseID,
                           kClassNameKeys& pRows)
{
    if (pQuery == nullptr || pObject == nullptr)
        return false;
    // The object's own row is left out by its id, so an object that keeps its name does not clash
    // with itself.
    kClassAdoParam param(pQuery);
    const QString sql = (pInteractive ? QStringLiteral("SELECT Name, ObjectID") : QStringLiteral("SELECT Name"))
                        + QStringLiteral(" FROM dbObject") + QStringLiteral(" WHERE ObjectID<>:ObjectID")
                        // The project's groups lead SQLite to its rows: the type's index (kept out of
                        // the plan by the unary plus, which the server ignores) holds a type's objects
                        // of every project, and SQLite took it without statistics.
                        + QStringLiteral(" AND ") + QStringLiteral(" +ObjectType=:ObjectType")
                        + QStringLiteral(" AND ")
                        + QStringLiteral(" GroupID IN (SELECT DISTINCT GroupID FROM dbGroup WHERE DatabaseID=:DatabaseID)");
    // Each step runs only when the one before it succeeded, so a false return leaves pRows without
    // additions.
    if (!param.cSetSQL_Generic(sql) || !param.cSetParamString(QStringLiteral("ObjectID"), pObject->cObjectID, false)
        || !param.cSetParamString(QStringLiteral("DatabaseID"), pDatabaseID, false)
        || !param.cSetParamInteger(QStringLiteral("ObjectType"), int(pObject->cObjectType())) || !param.cOpen())
        return false;
    // Rows are added to what pRows already holds, so it has to come in empty for a fresh check.
    // ObjectID may be read only in the interactive mode, as the silent statement does not select
    // it.
    for (pQuery->First(); !pQuery->Eof(); pQuery->Next())
        pRows.cAdd(pQuery->FieldByName(QStringLiteral("Name"))->AsString(),
                   pInteractive ? pQuery->FieldByName(QStringLiteral("ObjectID"))->AsString() : QString());
    return true;
}

bool kfgNameUniquenessCheck(AdoQuery* pQuery, QString& pName, comTObj* pObject, bool pInteractive,
                            const QString& pDatabaseID)
{
    // Lives until the check returns, which the pointer handed out by the callback relies on.
    kClassNameKeys rows;
    return nameUniqueCheck(pName, pObject, pInteractive, [&]() -> const kClassNameKeys* {
        return kfgNameUniqueRowsRead(pQuery, pObject, pInteractive, pDatabaseID, rows) ? &rows : nullptr;
    });
}

bool kfgNameUniqueTaken(AdoQuery* pQuery, const QString& pName, const comTObj* pObject, const QString& pDatabaseID)
{
    // Raised instead of answered with false, because false tells the caller that the name is free
    // to write.
    if (pQuery == nullptr || pQuery->Connection() == nullptr || pObject == nullptr)
        throw AdoError(QStringLiteral("kfgNameUniqueTaken: no query"));
    const QString name = pName.trimmed();
    if (kfgNormalizeText(name) == kfgNormalizeText(pObject->cDefaultName()))
        return false;
    const kClassMethodology* methodology = pObject->cMethodology();
    if (methodology == nullptr || !methodology->cObjDataNameUniqueness(qint32(pObject->cObjectType())))
        return false;
    // The lock comes before the read: taken after it, another writer could store the same name
    // between the read and the caller's write. Names that need no check have already returned and
    // take no lock.
    pQuery->Connection()->cSerialiseWriters(kfgProjectImportWriters(pDatabaseID), QStringLiteral("dbObject"));
    kClassNameKeys rows;
    if (!kfgNameUniqueRowsRead(pQuery, pObject, false, pDatabaseID, rows))
        throw AdoError(QStringLiteral("kfgNameUniqueTaken: the project's names could not be read"));
    // The whole name is compared, without cutting a suffix, since this is the text about to be
    // written.
    return rows.cFirst(kfgGetTextKey(name)) != nullptr;
}

QString kfgNameUniqueGroupProject(AdoQuery* pQuery, const QString& pGroupID)
{
    return nameUniqueProjectOf(pQuery, pGroupID);
}

QString kfgNameUniqueProject(const QString& pGroupProject)
{
    // Without explorer services the empty project is handed back as it is.
    if (pGroupProject.isEmpty() && kfgExplorerServices() != nullptr)
        return kfgExplorerServices()->ProcessExplorer.ProjectID;
    return pGroupProject;
}

bool kfgNameUniquenessCheck(AdoQuery* pQuery, QString& pName, const comTObj* pObject)
{
    if (pQuery == nullptr) {
        pName = pName.trimmed();
        return false;
    }
    kClassNameKeys rows;
    // The callbacks read pObject only when they are called, which is after the called check has
    // turned a null object away.
    return kfgNameUniquenessCheckIn(
        pName, pObject, [&] { return nameUniqueProjectOf(pQuery, pObject->cGroupID); },
        [&](const QString& pProject) -> const kClassNameKeys* {
            return kfgNameUniqueRowsRead(pQuery, pObject, false, pProject, rows) ? &rows : nullptr;
        });
}

bool kfgNameUniquenessCheckIn(QString& pName, const comTObj* pObject, const std::function<QString()>& pGroupProject,
                              const std::function<const kClassNameKeys*(const QString& pProject)>& pRows)
{
    pName = pName.trimmed();
    if (pObject == nullptr)
        return false;
    // A type whose names need not be unique leaves the name as it is: no look-up of the project.
    const kClassMethodology* methodology = pObject->cMethodology();
    if (methodology == nullptr || !methodology->cObjDataNameUniqueness(qint32(pObject->cObjectType())))
        return false;
    const QString project = kfgNameUniqueProject(pGroupProject());
    // Kept after the trim, so that trimmed blanks alone do not count as a change; a failed read
    // leaves both texts equal and gives false.
    const QString typed = pName;
    // The silent mode never writes into the object.
    nameUniqueCheck(pName, const_cast<comTObj*>(pObject), false, [&] { return pRows(project); });
    return pName != typed;
}
