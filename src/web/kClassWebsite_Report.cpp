// The process report of a model with swimlanes: one section per lane, across the diagram, with
// the activities whose occurrence lies in the lane, linked to their object pages.
#include "web/kClassWebsite.h"

#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "repository/kClassAdoParam.h"
#include "util/kfgFields.h"
#include "util/kfgFolders.h"
#include "util/kfgText.h"
#include "util/kfgTextHelpers.h"

#include <array>

namespace {

// At most this many lanes get a section.
constexpr int reportLaneLimit = 100;

// The object types listed as activities, bound to ":ObjType00" .. ":ObjType16".
constexpr std::array<int, 17> reportActivityTypes = {11, 16, 17, 190, 191, 192, 193, 194, 195,
                                                     196, 197, 130, 131, 132, 133, 134, 135};

QString reportStylePath(const QString& pFile)
{
    return QStringLiteral("..\\") + kClassWebsite::StylesFolder + u'\\' + pFile;
}

}  // namespace

bool kClassWebsite::FWrite_ProcessReport(AdoQuery* pQuery, const QString& pModelID, bool pHorizontal,
                                         const QString& pModelName, const QString& pFilePath)
{
    const QString title = TextReportOf + u' ' + pModelName;
    const QString styleSheet = reportStylePath(FileStyleReport);
    const QString iconLink = FormatHTML.cLink_Icon(reportStylePath(FileStyleIcon));
    QStringList lines;

    const QString sql = QStringLiteral("SELECT OBJ.Name, ")
                        + (pHorizontal ? QStringLiteral("OCC.PositionY, OCC.SizeY") : QStringLiteral("OCC.PositionX, OCC.SizeX"))
                        + QStringLiteral(" FROM dbObject OBJ, dbObjectOcc OCC") + QStringLiteral(" WHERE OCC.ModelID = :ModelID")
                        + QStringLiteral(" AND ") + QStringLiteral("OCC.ObjectOccType = :LaneType") + QStringLiteral(" AND ")
                        + QStringLiteral(" OCC.ObjectID = OBJ.ObjectID") + QStringLiteral(" ORDER BY ")
                        + (pHorizontal ? QStringLiteral("OCC.PositionY ASC") : QStringLiteral("OCC.PositionX ASC"));
    kClassAdoParam* param = nullptr;
    if (!FQuery_Prepare(pQuery, sql, param) || !param->cSetParamString(QStringLiteral("ModelID"), pModelID, false)
        || !param->cSetParamInteger(QStringLiteral("LaneType"), pHorizontal ? 146 : 148) || !FQuery_Reopen(pQuery, param))
        return false;
    const int count = std::min(pQuery->RecordCount(), reportLaneLimit);
    if (count == 0)
        return false;

    // The lanes are copied first: every lane's activities are read on the same dataset.
    struct Lane
    {
        QString Name;
        int Position = 0;
        int Size = 0;
    };
    std::array<Lane, reportLaneLimit> lanes;
    for (int lane = 0; lane < count; ++lane) {
        lanes[size_t(lane)].Name = kfgNormalizeText(pQuery->Fields(0)->AsString());
        lanes[size_t(lane)].Position = pQuery->Fields(1)->AsInteger();
        lanes[size_t(lane)].Size = pQuery->Fields(2)->AsInteger();
        pQuery->Next();
    }

    kClassHTML page;
    page.Encoding = Encoding;
    const bool opened = page.cFile_Open(pFilePath);
    page.FBuild_Head(title, QString(), styleSheet, iconLink);
    FTitlebar_Report(TextReportOf + u' ' + kClassFormatHTML::cEscape(pModelName), lines);
    for (int lane = 0; lane < count; ++lane)
        FReport_LaneActivities(pQuery, pModelID, lines, lanes[size_t(lane)].Size, lanes[size_t(lane)].Position,
                               lanes[size_t(lane)].Name, pHorizontal);
    page.FBuild_Body(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"), true);
    const bool written = opened && page.cWrite_Page();
    page.cFile_Close();
    if (!written)
        FFile_Failed(pFilePath);
    return written;
}

void kClassWebsite::FReport_LaneActivities(AdoQuery* pQuery, const QString& pModelID, QStringList& pLines,
                                           int pLaneSize, int pLanePosition, const QString& pLaneName, bool pHorizontal)
{
    try {
        const QString coordinate = pHorizontal ? QStringLiteral("OCC.PositionY") : QStringLiteral("OCC.PositionX");
        const QString sql =
            QStringLiteral("SELECT OBJ.ObjectID, OBJ.Name, OT.Description, OBJ.Description")
            + QStringLiteral(" FROM dbObjectOcc OCC, dbObject OBJ, dbObjectType OT")
            + QStringLiteral(" WHERE OCC.ModelID = :ModelID") + QStringLiteral(" AND ") + coordinate
            + QStringLiteral(" > :LaneStart") + QStringLiteral(" AND ") + coordinate + QStringLiteral(" < :LaneEnd")
            + QStringLiteral(" AND ") + QStringLiteral(" OCC.ObjectID = OBJ.ObjectID") + QStringLiteral(" AND ")
            + QStringLiteral(" OBJ.ObjectType IN (")
            + QStringLiteral(":ObjType00,:ObjType01,:ObjType02,:ObjType03,:ObjType04,:ObjType05,:ObjType06,:ObjType07,")
            + QStringLiteral(":ObjType08,:ObjType09,:ObjType10,:ObjType11,:ObjType12,:ObjType13,:ObjType14,:ObjType15,:ObjType16")
            + QStringLiteral(")") + QStringLiteral(" AND ") + QStringLiteral(" OBJ.ObjectType = OT.ObjectType")
            + QStringLiteral(" ORDER BY ")
            + (pHorizontal ? QStringLiteral("OBJ.Identifier ASC, OCC.PositionX ASC")
                           : QStringLiteral("OBJ.Identifier ASC, OCC.PositionY ASC"));
        kClassAdoParam* param = nullptr;
        if (!FQuery_Prepare(pQuery, sql, param) || !param->cSetParamString(QStringLiteral("ModelID"), pModelID, false)
            || !param->cSetParamInteger(QStringLiteral("LaneStart"), pLanePosition)
            || !param->cSetParamInteger(QStringLiteral("LaneEnd"), pLanePosition + pLaneSize + 1))
            return;
        for (size_t i = 0; i < reportActivityTypes.size(); ++i)
            if (!param->cSetParamInteger(QStringLiteral("ObjType%1").arg(int(i), 2, 10, QLatin1Char('0')),
                                         reportActivityTypes[i]))
                return;
        if (!FQuery_Reopen(pQuery, param))
            return;

        FSection_Open(pLines, TextActivitiesOf + u' ' + kClassFormatHTML::cEscape(pLaneName),
                      QStringLiteral("TabModel_Reports"), {TextActivityName, TextActivityType, TextActivityDescription});
        for (int row = 0; row < pQuery->RecordCount(); ++row) {
            const QString id = pQuery->Fields(0)->AsString();
            const QString name = kfgNormalizeText(kfgVariantToString(pQuery->Fields(1)->Value()));
            const QString typeText = kfgNormalizeText(kfgVariantToString(pQuery->Fields(2)->Value()));
            const QString description = kfgVariantToString(pQuery->Fields(3)->Value());
            const QString nameCell =
                FObject_IsPublished(id)
                    ? FormatHTML.cCell_Link(QStringLiteral("tdLink"), kfgGuidNoBraces(id) + QStringLiteral(".HTML"),
                                            TextHintObject, name)
                    : kClassFormatHTML::cEscape(name);
            pLines << FormatHTML.cRow_Cells3(nameCell, kClassFormatHTML::cEscape(typeText),
                                             FormatHTML.cText_LineBreaks(description));
            pQuery->Next();
        }
        FSection_Close(pLines);
    } catch (...) {
    }
}
