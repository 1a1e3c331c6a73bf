/*
 * Adds, places, counts and removes dbObjectOcc rows, the appearances of an object in a model.
 * kfgInsertObjOcc stores a place and id given by the caller, while kfgCreateObjOcc makes the id
 * itself and can ask kfgGetFreeObjOccPosition for a free spot before it inserts. The search and
 * the insert share one query object, and nothing here locks the model between the two steps.
 */
#include "repository/kfgRecords.h"

#include "platform/AdoQuery.h"
#include "repository/kRecordsShared.h"
#include "util/kfgConvert.h"

#include <QRect>

#include <algorithm>
#include <vector>

using namespace krecords;

namespace {

// The twenty columns of an occurrence whose place the caller leaves to us.
QList<Column> createdColumns(const QString& pOccurrenceId, const QString& pObjectId, const QString& pModelId,
                             int pObjectOccType, const QPoint& pPlace, const QSize& pSize, int pColor,
                             int pBorderColor, const QString& pUser, const QString& pMachine, int pZOrder)
{
    // SizeLane and FlagOpen are fixed at 0 on this path; lane size, lane head color and the hidden
    // name flag can be passed through kfgInsertObjOcc.
    QList<Column> columns{text(QStringLiteral("ObjectOccID"), pOccurrenceId),
                          text(QStringLiteral("ObjectID"), pObjectId),
                          text(QStringLiteral("ModelID"), pModelId),
                          integer(QStringLiteral("ObjectOccType"), pObjectOccType),
                          integer(QStringLiteral("PositionX"), pPlace.x()),
                          integer(QStringLiteral("PositionY"), pPlace.y()),
                          integer(QStringLiteral("SizeX"), pSize.width()),
                          integer(QStringLiteral("SizeY"), pSize.height()),
                          integer(QStringLiteral("SizeLane"), 0),
                          integer(QStringLiteral("Color"), pColor),
                          integer(QStringLiteral("BorderColor"), pBorderColor)};
    columns << auditColumns(pOccurrenceId, pUser, pMachine, now());
    columns << integer(QStringLiteral("ZOrder"), pZOrder) << integer(QStringLiteral("FlagOpen"), 0);
    return columns;
}

}  // namespace

// Stores the position as given, without testing it for overlap.
bool kfgInsertObjOcc(AdoQuery* pQuery, const QString& pObjectOccId, int pObjectOccType, const QString& pObjectId,
                     const QString& pModelId, int pX, int pY, int pWidth, int pHeight, int pSizeLane, int pColor,
                     int pColorLaneHead, int pBorderColor, const QString& pUser, const QString& pMachine, int pZOrder,
                     int pFlagHideName)
{
    return insertRow(pQuery, QStringLiteral("dbObjectOcc"),
                     objOccRow(pObjectOccId, pObjectOccType, pObjectId, pModelId, pX, pY, pWidth, pHeight, pSizeLane,
                               pColor, pColorLaneHead, pBorderColor, pUser, pMachine, pZOrder, pFlagHideName));
}

// The new id is not handed back; the caller learns just whether the insert worked.
bool kfgCreateObjOcc(AdoQuery* pQuery, const QString& pObjectId, int /*pObjectType*/, int pObjectOccType,
                     const QSize& pSize, int pColor, int pBorderColor, const QString& pModelId, const QString& pUser,
                     const QString& pMachine, bool pFindFreePlace, int pZOrder)
{
    if (pQuery == nullptr)
        return false;
    const QString occurrenceId = QStringLiteral("S") + kfgNewGUID();
    // Without the search each occurrence gets the same point, so several created this way lie on
    // top of each other until they are moved.
    const QPoint place = pFindFreePlace ? kfgGetFreeObjOccPosition(pQuery, pModelId, pSize) : QPoint(512, 128);
    return insertRow(pQuery, QStringLiteral("dbObjectOcc"),
                     createdColumns(occurrenceId, pObjectId, pModelId, pObjectOccType, place, pSize, pColor,
                                    pBorderColor, pUser, pMachine, pZOrder));
}

// Tries a grid of 40 by 40 places from (35, 35), left to right and then down, in steps of half the
// new size. For a 100 by 60 size and one equal box at (35, 35), lefts 35, 85 and 135 are taken,
// the last because the edges touch, and (185, 35) is returned.
QPoint kfgGetFreeObjOccPosition(AdoQuery* pQuery, const QString& pModelId, const QSize& pSize)
{
    // Used for an empty model and also when the occurrences cannot be read, so it does not prove
    // that the spot is free.
    const QPoint fallback(36, 36);
    struct Box
    {
        int X, Y, W, H;
    };
    std::vector<Box> boxes;
    try {
        if (!kfgQueryOpen(pQuery,
                          QStringLiteral("SELECT PositionX, PositionY, SizeX, SizeY  FROM dbObjectOcc  WHERE "
                                         "ModelID=:ModelID"),
                          {{QStringLiteral("ModelID"), pModelId}}))
            return fallback;
        const int count = pQuery->RecordCount();
        pQuery->First();
        for (int row = 0; row < count; ++row) {
            boxes.push_back({readInteger(pQuery, 0), readInteger(pQuery, 1), readInteger(pQuery, 2),
                             readInteger(pQuery, 3)});
            pQuery->Next();
        }
    } catch (...) {
        return fallback;
    }
    if (boxes.empty())
        return fallback;
    // The occurrences are read once; each candidate is then tested against the copy.
    const int width = pSize.width();
    const int height = pSize.height();
    // Integer division: a width of 0 or 1 gives a step of 0, and all the columns then test the
    // same left edge.
    const int halfWidth = width / 2;
    const int halfHeight = height / 2;
    for (int row = 0; row < 40; ++row) {
        const int top = 35 + row * halfHeight;
        for (int column = 0; column < 40; ++column) {
            const int left = 35 + column * halfWidth;
            // Touching edges count as overlap.
            const bool taken = std::any_of(boxes.begin(), boxes.end(), [&](const Box& box) {
                // Two boxes collide when they meet on both axes, so one false comparison is enough
                // to clear a box.
                return box.X <= left + width && box.X + box.W >= left && box.Y <= top + height &&
                       box.Y + box.H >= top;
            });
            if (!taken)
                return QPoint(left, top);
        }
    }
    // The grid is full: below every occurrence rather than on top of one.
    int bottom = 0;
    // With the lowest edge at 1300 the result is (35, 1335). Starting from 0 keeps the result at
    // 35 or lower down the page, even if all boxes have negative coordinates.
    for (const Box& box : boxes)
        bottom = std::max(bottom, box.Y + box.H);
    return QPoint(35, bottom + 35);
}

// Removes the object's occurrences in this model at which no connector of the same model starts or
// ends. Connectors in other models are not considered. The one model id is bound under three
// names, one for each placeholder.
int kfgDeleteUnconnectedObjOcc(AdoQuery* pQuery, const QString& pObjectId, const QString& pModelId)
{
    return kfgQueryExec(pQuery,
                        QStringLiteral("DELETE FROM dbObjectOcc WHERE ModelID=:ModelID AND ObjectID=:ObjectID AND "
                                       "ObjectOccID NOT IN (SELECT DISTINCT ObjectOccIDOrigin FROM dbConnectorOcc "
                                       "WHERE ModelID=:ModelIDOrigin) AND ObjectOccID NOT IN (SELECT DISTINCT "
                                       "ObjectOccIDDestiny FROM dbConnectorOcc WHERE ModelID=:ModelIDDestiny)"),
                        {{QStringLiteral("ModelID"), pModelId},
                         {QStringLiteral("ObjectID"), pObjectId},
                         {QStringLiteral("ModelIDOrigin"), pModelId},
                         {QStringLiteral("ModelIDDestiny"), pModelId}});
}

// Returns -1 on failure, so that 0 reliably means no occurrences, for instance before an object is
// deleted.
int kfgCountObjOcc(AdoQuery* pQuery, const QString& pObjectId)
{
    try {
        // COUNT(*) yields one row even when nothing matches, so an empty result here is a failed
        // read and not a count of zero.
        if (!kfgQueryOpen(pQuery, QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ObjectID=:ObjectID"),
                          {{QStringLiteral("ObjectID"), pObjectId}}) ||
            pQuery->RecordCount() <= 0)
            return -1;
        return readInteger(pQuery, 0);
    } catch (...) {
        return -1;
    }
}
