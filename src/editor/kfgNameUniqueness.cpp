#include "editor/kfgNameUniqueness.h"

#include "explorer/kClassExplorerServices.h"
#include "diagram/comTObj.h"
#include "methodology/kClassMethodology.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "repository/kClassAdoParam.h"
#include "repository/kfgRecords.h"
#include "util/kfgConvert.h"
#include "util/kfgMessages.h"
#include "util/kfgText.h"

namespace {

const QString kNameUniqueAsk = QString::fromUtf8(
    " CONFIRMACIÓN DEL SISTEMA \r\n \r\n Sistema ha detectado que ya existe \r\n \r\n objeto utilizando el nombre "
    "digitado. \r\n \r\n Crear nueva ocurrencia del objeto existente ? ");

QString nameUniqueSuffixed(const QString& pBase, int pCounter)
{
    return pBase + QStringLiteral(" #") + (pCounter < 10 ? QStringLiteral("0") : QString()) + QString::number(pCounter);
}

// The project of the group; empty when the group is unknown or the lookup fails.
QString nameUniqueProjectOf(AdoQuery* pQuery, const QString& pGroupID)
{
    if (kfgIsNullID(pGroupID))
        return QString();
    if (!kfgQueryOpen(pQuery, QStringLiteral("SELECT DatabaseID FROM dbGroup WHERE GroupID = :GroupID"),
                      {{QStringLiteral("GroupID"), pGroupID}})
        || pQuery->RecordCount() < 1)
        return QString();
    return pQuery->Fields(0)->AsString();
}

}  // namespace

QString kfgNameBase(const QString& pName, bool pInteractive)
{
    const QString mark = QStringLiteral(" #");
    const int first = pName.indexOf(mark);
    if (first < 0)
        return pName;
    if (!pInteractive)
        return pName.left(first);
    const int second = pName.indexOf(mark, first + mark.size());
    return second < 0 ? pName : pName.left(second);
}

bool kfgNameUniquenessCheck(AdoQuery* pQuery, QString& pName, comTObj* pObject, bool pInteractive,
                            const QString& pDatabaseID)
{
    pName = pName.trimmed();
    if (pObject == nullptr)
        return false;
    // Default names are never made unique.
    if (kfgNormalizeText(pName) == kfgNormalizeText(pObject->cDefaultName()))
        return true;
    const kClassMethodology* methodology = pObject->cMethodology();
    if (methodology == nullptr || !methodology->cObjDataNameUniqueness(qint32(pObject->cObjectType())))
        return true;
    if (pQuery == nullptr)
        return false;
    try {
        QString base = kfgNameBase(pName, pInteractive);
        kClassAdoParam param(pQuery);
        const QString sql = (pInteractive ? QStringLiteral("SELECT Name, ObjectID") : QStringLiteral("SELECT Name"))
                            + QStringLiteral(" FROM dbObject") + QStringLiteral(" WHERE ObjectID<>:ObjectID")
                            + QStringLiteral(" AND ") + QStringLiteral(" ObjectType=:ObjectType")
                            + QStringLiteral(" AND ")
                            + QStringLiteral(" GroupID IN (SELECT DISTINCT GroupID FROM dbGroup WHERE DatabaseID=:DatabaseID)");
        if (!param.cSetSQL_Generic(sql) || !param.cSetParamString(QStringLiteral("ObjectID"), pObject->cObjectID, false)
            || !param.cSetParamString(QStringLiteral("DatabaseID"), pDatabaseID, false)
            || !param.cSetParamInteger(QStringLiteral("ObjectType"), int(pObject->cObjectType())) || !param.cOpen())
            return false;
        // The rows' keys once; each new candidate is compared against all of them again.
        struct Row
        {
            QString name, id, key;
        };
        std::vector<Row> rows;
        for (pQuery->First(); !pQuery->Eof(); pQuery->Next()) {
            Row row;
            row.name = pQuery->FieldByName(QStringLiteral("Name"))->AsString();
            if (pInteractive)
                row.id = pQuery->FieldByName(QStringLiteral("ObjectID"))->AsString();
            row.key = kfgGetTextKey(row.name);
            rows.push_back(std::move(row));
        }
        QString candidate = base;
        QString key = kfgGetTextKey(candidate);
        bool firstMatch = true;
        int counter = 0;
        bool ask = pInteractive;
        for (size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].key != key)
                continue;
            if (ask) {
                if (kfgIsNullID(pObject->cChildModelID)) {
                    const int answer = kfgConfirmYesNoCancel(kNameUniqueAsk, 0);
                    if (answer == 0) {
                        pName = rows[i].name;
                        pObject->cObjectID = rows[i].id;
                        return true;
                    }
                    if (answer == 2) {
                        pName = pObject->cDefaultName();
                        return false;
                    }
                }
                ask = false;
            }
            if (firstMatch) {
                // The stored form wins over the typed one.
                base = rows[i].name;
                firstMatch = false;
            }
            ++counter;
            candidate = nameUniqueSuffixed(base, counter);
            key = kfgGetTextKey(candidate);
            i = size_t(-1);  // the scan starts again at the first row
        }
        pName = candidate;
        return true;
    } catch (...) {
        kfgLogError(QStringLiteral("Unexpected error on FNameUniquenessCheck"));
        return false;
    }
}

bool kfgNameUniquenessCheck(AdoQuery* pQuery, QString& pName, const comTObj* pObject)
{
    pName = pName.trimmed();
    if (pQuery == nullptr || pObject == nullptr)
        return false;
    QString project = nameUniqueProjectOf(pQuery, pObject->cGroupID);
    if (project.isEmpty() && kfgExplorerServices() != nullptr)
        project = kfgExplorerServices()->ProcessExplorer.ProjectID;
    const QString typed = pName;
    // The silent mode never writes into the object.
    kfgNameUniquenessCheck(pQuery, pName, const_cast<comTObj*>(pObject), false, project);
    return pName != typed;
}
