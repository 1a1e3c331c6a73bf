// The image map of a model page: for every occurrence with content, areas that open the
// sub-level and detail-view models, the object's links and the object's page, placed on the
// exported picture, each with the label the display script shows as its tooltip.
#include "web/kClassWebsite.h"

#include "methodology/kClassMethodology.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "repository/kClassAdoParam.h"
#include "util/kfgDocuments.h"
#include "util/kfgExactProduct.h"
#include "util/kfgFields.h"
#include "util/kfgFolders.h"
#include "util/kfgText.h"
#include "util/kfgTextHelpers.h"

#include <algorithm>

namespace {

// The definition's columns the areas read, named, where the statement read every column of the
// definition (over a hundred a row, in every model of a site).
const QString imageMapQuery =
    QStringLiteral("SELECT OBJ.ObjectID, OBJ.ObjectType, OBJ.Description, OBJ.ModelIDChild, OBJ.ModelIDAlloc,")
    + QStringLiteral(" OBJ.Link1, OBJ.Link2, OBJ.Link3, OBJ.Link1Parameter, OBJ.Link2Parameter, OBJ.Link3Parameter,")
    + QStringLiteral(" OCC.PositionX, OCC.PositionY, OCC.SizeX, OCC.SizeY, OCC.SizeLane, OCC.ObjectOccType")
    + QStringLiteral(" FROM dbObjectOcc OCC, dbObject OBJ") + QStringLiteral(" WHERE OCC.ModelID = :ModelID")
    + QStringLiteral(" AND") + QStringLiteral(" OCC.ObjectID = OBJ.ObjectID")
    + QStringLiteral(" ORDER BY OCC.ZOrder DESC, OCC.SizeX + OCC.SizeY ASC");

QString imageMapText(AdoQuery* pQuery, const QString& pColumn)
{
    return kfgVariantToString(pQuery->FieldByName(pColumn)->Value());
}

int imageMapInteger(AdoQuery* pQuery, const QString& pColumn)
{
    return pQuery->FieldByName(pColumn)->AsInteger();
}

// zoom x value / 100, truncated toward zero.
int imageMapScale(int pZoom, int pValue)
{
    return int(qint64(pZoom) * pValue / 100);
}

}  // namespace

bool kClassWebsite::FWrite_ImageMap(QStringList& pLines, const QString& pModelID, int pZoom)
{
    if (!FDatabase_KeepAlive(false, 15000))
        return false;
    FDatasets_Rebind();
    kClassAdoParam* param = FParam_For(pQueryPage);
    if (!param || !param->cReset() || !param->cSetSQL_Generic(imageMapQuery)
        || !param->cSetParamString(QStringLiteral("ModelID"), pModelID, false) || !FQuery_Reopen(pQueryPage, param))
        return false;
    AdoQuery* query = pQueryPage;
    try {
        const int count = query->RecordCount();
        if (count == 0)
            return false;
        pLines << QStringLiteral("     <map name=\"ModelMap\">");
        int areaNumber = 0;
        const auto addArea = [&](const QString& pLabel, const kMapRect& pRect, bool pNewWindow, const QString& pHref) {
            ++areaNumber;
            pLines << FMap_Area(pLabel, pRect, pNewWindow, QStringLiteral("area") + QString::number(areaNumber), pHref);
        };
        for (int row = 0; row < count; ++row, query->Next()) {
            const int occurrenceType = kfgVariantToInt(query->FieldByName(QStringLiteral("ObjectOccType"))->Value());
            const int type = occurrenceType > 0 ? occurrenceType
                                                : kfgVariantToInt(query->FieldByName(QStringLiteral("ObjectType"))->Value());
            if (!FRow_HasContent(query, type))
                continue;

            kMapRect picture;
            picture.Left = imageMapScale(pZoom, imageMapInteger(query, QStringLiteral("PositionX")) - PictureOffsetX);
            picture.Top = imageMapScale(pZoom, imageMapInteger(query, QStringLiteral("PositionY")) - PictureOffsetY);
            int width = imageMapInteger(query, QStringLiteral("SizeX"));
            int height = imageMapInteger(query, QStringLiteral("SizeY"));
            // A pool or lane is reached by its header band only, so the objects inside keep theirs.
            if (kClassMethodology::cIsHorzPoolLane(type))
                width = imageMapInteger(query, QStringLiteral("SizeLane"));
            else if (kClassMethodology::cIsVertPoolLane(type))
                height = imageMapInteger(query, QStringLiteral("SizeLane"));
            picture.Right = picture.Left + imageMapScale(pZoom, width);
            picture.Bottom = picture.Top + imageMapScale(pZoom, height);
            const int w = picture.Right - picture.Left;
            const int h = picture.Bottom - picture.Top;
            const int corner = int(kfgTruncProduct(0.2, std::min(w, h)));

            const auto modelArea = [&](const QString& pColumn, int pLeft, const QString& pLabel) {
                const QString target = imageMapText(query, pColumn);
                if (target.isEmpty() || target == pModelID || !FModel_IsPublished(target))
                    return;
                addArea(pLabel, {pLeft, picture.Bottom - corner, pLeft + corner, picture.Bottom}, false,
                        kfgGuidNoBraces(target) + QStringLiteral(".HTML"));
            };
            modelArea(QStringLiteral("ModelIDChild"), picture.Right - corner, TextOpenSubLevel);
            modelArea(QStringLiteral("ModelIDAlloc"), picture.Left, TextOpenDetailView);

            for (int k = 1; k <= 3; ++k) {
                const QString column = QStringLiteral("Link") + QString::number(k);
                const QString link = imageMapText(query, column);
                if (link.isEmpty())
                    continue;
                QString parameter = imageMapText(query, column + QStringLiteral("Parameter"));
                const QString target = FLink_Classify(link);
                if (!parameter.isEmpty() && kfgHasFileExt(target, QStringLiteral("PDF"))) {
                    QString fragment;
                    kfgPdfOpenFragment(parameter, fragment);
                    parameter = fragment;
                }
                const int top = picture.Top + 1 + 8 * (k - 1);
                // A rejected link keeps its strip with a blank href, which a click ignores: its
                // parameter alone would be an address of its own (a "javascript:" one too).
                addArea(TextOpenLink + QString::number(k) + QStringLiteral(": (") + target + u')',
                        {int(kfgTruncSum(picture.Left, 0.75, w)), top, picture.Right, top + 6}, true,
                        target.isEmpty() ? QString() : target + parameter);
            }

            if (FlagObjProperties) {
                const QString objectId = imageMapText(query, QStringLiteral("ObjectID"));
                // Only an object whose page is written gets its area: an id that may not name a
                // file, an object of another project or a shape without content has none.
                if (!objectId.isEmpty() && FObject_IsPublished(objectId)) {
                    QString label = kfgRemoveQuotes(FObject_Description(query));
                    label.replace(u':', QStringLiteral(": "));
                    addArea(label, picture, false, kfgGuidNoBraces(objectId) + QStringLiteral(".HTML"));
                }
            }
        }
        pLines << QStringLiteral("     </map>");
        return true;
    } catch (...) {
        return false;
    }
}

QString kClassWebsite::FMap_Area(const QString& pLabel, const kMapRect& pRect, bool pNewWindow,
                                 const QString& pAreaName, const QString& pHref)
{
    const QString coords = QString::number(pRect.Left) + u',' + QString::number(pRect.Top) + u','
                           + QString::number(pRect.Right) + u',' + QString::number(pRect.Bottom);
    // The browser decodes the attribute, the display script decodes it again and shows the rest
    // as markup: three escapes leave the label's own characters on the screen.
    const QString label = kClassFormatHTML::cEscape(kClassFormatHTML::cEscape(kClassFormatHTML::cEscape(pLabel)));
    QString line = QStringLiteral("       <area shape=") + kfgDoubleQuoted(QStringLiteral("rect"))
                   + QStringLiteral(" coords=") + kfgDoubleQuoted(coords) + u' ' + QStringLiteral("href=")
                   + kfgDoubleQuoted(kClassFormatHTML::cEscape(pHref));
    if (pNewWindow)
        line += QStringLiteral(" target=") + kfgDoubleQuoted(QStringLiteral("_blank"));
    line += u' ' + QStringLiteral("data-id=") + kfgDoubleQuoted(pAreaName) + QStringLiteral(" data-label=")
            + kfgDoubleQuoted(label) + QStringLiteral("/>");
    return line;
}

QString kClassWebsite::FObject_Description(AdoQuery* pQuery)
{
    try {
        const QString description = kfgVariantToString(pQuery->FieldByName(QStringLiteral("Description"))->Value());
        const int type = pQuery->FieldByName(QStringLiteral("ObjectType"))->AsInteger();
        return kfgObjectDescriptionClean(description, type);
    } catch (...) {
        return QString();
    }
}
