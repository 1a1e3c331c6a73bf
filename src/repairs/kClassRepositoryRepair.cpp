#include "repairs/kClassRepositoryRepair.h"

#include "platform/AdoError.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "repairs/kToolsStatements.h"
#include "repository/kClassAdoParam.h"

kClassRepositoryRepair::kClassRepositoryRepair(AdoQuery* pListQuery, AdoQuery* pWorkQuery)
    : pListQuery(pListQuery), pWorkQuery(pWorkQuery)
{
}

void kClassRepositoryRepair::FStatus(const QString& pText) const
{
    if (OnStatus)
        OnStatus(pText);
}

int kClassRepositoryRepair::cColorValue(int pRed, int pGreen, int pBlue)
{
    return (pRed & 0xFF) + 256 * (pGreen & 0xFF) + 65536 * (pBlue & 0xFF);
}

int kClassRepositoryRepair::cDockFace(int pDock)
{
    if (pDock >= 3 && pDock <= 5)
        return 0;
    if (pDock >= 6 && pDock <= 8)
        return 1;
    if (pDock >= 9 && pDock <= 11)
        return 2;
    if (pDock >= 12 && pDock <= 14)
        return 3;
    return -1;
}

int kClassRepositoryRepair::cSuggestedDock(int pDock)
{
    static const int middle[] = {4, 7, 10, 13};
    const int face = cDockFace(pDock);
    return face < 0 ? pDock : middle[face];
}

int kClassRepositoryRepair::cNamePositionFor(bool pTop, bool pBottom, bool pLeft, bool pRight)
{
    if (!pTop)
        return 2;
    if (!pBottom)
        return 3;
    if (!pRight)
        return 1;
    if (!pLeft)
        return 0;
    return 2;
}

int kClassRepositoryRepair::cApplyDefaultSizeColor()
{
    ktools::open(pListQuery, QStringLiteral("SELECT dbObjectOcc.ObjectOccID, dbObject.ObjectType FROM dbObjectOcc, dbObject"
                                            " WHERE dbObjectOcc.ObjectID = dbObject.ObjectID AND dbObject.ObjectType <> 145"
                                            " AND dbObject.ObjectType <> 146 AND dbObject.ObjectType <> 147"
                                            " AND dbObject.ObjectType <> 148"));
    int written = 0;
    for (int row = 1; row - 1 < pListQuery->RecordCount(); ++row) {
        const QString occurrenceId = ktools::text(pListQuery, 0);
        const int objectType = pListQuery->Fields(1)->AsInteger();
        FStatus(QStringLiteral("Processando objeto ") + QString::number(row) + QStringLiteral(" de ")
                + QString::number(pListQuery->RecordCount()));
        ktools::open(pWorkQuery, QStringLiteral("SELECT SizeX, SizeY, ColorR, ColorG, ColorB FROM dbObjectType WHERE ObjectType=:ObjectType"),
                     {{QStringLiteral("ObjectType"), objectType}});
        if (pWorkQuery->RecordCount() > 0) {
            const int sizeX = pWorkQuery->Fields(0)->AsInteger();
            const int sizeY = pWorkQuery->Fields(1)->AsInteger();
            const int color = cColorValue(pWorkQuery->Fields(2)->AsInteger(), pWorkQuery->Fields(3)->AsInteger(),
                                          pWorkQuery->Fields(4)->AsInteger());
            written += ktools::exec(pWorkQuery,
                                    QStringLiteral("UPDATE dbObjectOcc SET SizeX=:SizeX, SizeY=:SizeY, Color=:Color "
                                                   "WHERE ObjectOccID=:ObjectOccID"),
                                    {{QStringLiteral("SizeX"), sizeX},
                                     {QStringLiteral("SizeY"), sizeY},
                                     {QStringLiteral("Color"), color},
                                     {QStringLiteral("ObjectOccID"), occurrenceId}});
        }
        pListQuery->Next();
    }
    return written;
}

int kClassRepositoryRepair::cSuggestNamePositions()
{
    ktools::open(pListQuery, QStringLiteral("SELECT dbObject.ObjectID, dbObjectOcc.ObjectOccID FROM dbObject, dbObjectOcc"
                                            " WHERE dbObject.ObjectID = dbObjectOcc.ObjectID AND dbObjectOcc.ModelID IN"
                                            " (SELECT ModelID FROM dbModel WHERE ModelType = 150)"
                                            " AND dbObject.ObjectType >= 150 AND dbObject.ObjectType <= 189"));
    int written = 0;
    for (int row = 0; row < pListQuery->RecordCount(); ++row) {
        const QString objectId = ktools::text(pListQuery, 0);
        const QString occurrenceId = ktools::text(pListQuery, 1);
        ktools::open(pWorkQuery,
                     QStringLiteral("SELECT DockOrigin AS Dock FROM dbConnectorOcc WHERE ObjectOccIDOrigin=:Origin UNION "
                                    "SELECT DockDestiny AS Dock FROM dbConnectorOcc WHERE ObjectOccIDDestiny=:Destiny"),
                     {{QStringLiteral("Origin"), occurrenceId}, {QStringLiteral("Destiny"), occurrenceId}});
        bool used[4] = {false, false, false, false};
        for (pWorkQuery->First(); !pWorkQuery->Eof(); pWorkQuery->Next()) {
            const int face = cDockFace(pWorkQuery->Fields(0)->AsInteger());
            if (face >= 0)
                used[face] = true;
        }
        written += ktools::exec(pWorkQuery, QStringLiteral("UPDATE dbObject SET NamePosition=:NamePosition WHERE ObjectID=:ObjectID"),
                                {{QStringLiteral("NamePosition"), cNamePositionFor(used[0], used[1], used[2], used[3])},
                                 {QStringLiteral("ObjectID"), objectId}});
        pListQuery->Next();
    }
    return written;
}

int kClassRepositoryRepair::cSuggestDockPoints()
{
    ktools::open(pListQuery, QStringLiteral("SELECT ConnectorOccID, DockOrigin, DockDestiny") + QStringLiteral(" FROM dbConnectorOcc"));
    int written = 0;
    for (int row = 1; row - 1 < pListQuery->RecordCount(); ++row) {
        const QString connectorOccId = ktools::text(pListQuery, 0);
        const int origin = pListQuery->Fields(1)->AsInteger();
        const int destiny = pListQuery->Fields(2)->AsInteger();
        FStatus(QStringLiteral("Processando conector ") + QString::number(row) + QStringLiteral(" de ")
                + QString::number(pListQuery->RecordCount()));
        written += ktools::exec(pWorkQuery,
                                QStringLiteral("UPDATE dbConnectorOcc SET DockOrigin=:DockOrigin, DockDestiny=:DockDestiny "
                                               "WHERE ConnectorOccID=:ConnectorOccID"),
                                {{QStringLiteral("DockOrigin"), cSuggestedDock(origin)},
                                 {QStringLiteral("DockDestiny"), cSuggestedDock(destiny)},
                                 {QStringLiteral("ConnectorOccID"), connectorOccId}});
        pListQuery->Next();
    }
    return written;
}

bool kClassRepositoryRepair::FFindFirst(const QString& pSql, const QString& pName, const QString& pID, QString& pModelID,
                                        QString& pObjectOccID)
{
    try {
        kClassAdoParam param(pListQuery);
        if (!param.cSetSQL_Generic(pSql) || !param.cSetParamString(pName, pID, false) || !param.cOpen()
            || pListQuery->RecordCount() == 0)
            return false;
        pModelID = param.cGetValueString(0);
        pObjectOccID = param.cGetValueString(1);
        return true;
    } catch (...) {
        return false;
    }
}

bool kClassRepositoryRepair::cFindObjectOcc(const QString& pObjectID, QString& pModelID, QString& pObjectOccID)
{
    return FFindFirst(QStringLiteral("SELECT ModelID, ObjectOccID") + QStringLiteral(" FROM dbObjectOcc")
                          + QStringLiteral(" WHERE ObjectID=:ObjectID"),
                      QStringLiteral("ObjectID"), pObjectID, pModelID, pObjectOccID);
}

bool kClassRepositoryRepair::cFindCxnOcc(const QString& pConnectorID, QString& pModelID, QString& pObjectOccID)
{
    return FFindFirst(QStringLiteral("SELECT ModelID, ObjectOccIDOrigin") + QStringLiteral(" FROM dbConnectorOcc")
                          + QStringLiteral(" WHERE ConnectorID=:ConnectorID"),
                      QStringLiteral("ConnectorID"), pConnectorID, pModelID, pObjectOccID);
}
