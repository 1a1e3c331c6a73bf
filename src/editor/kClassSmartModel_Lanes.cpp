/*
 * Fits the pools and lanes of one orientation around the rest of the model, with room for margins
 * and lane headers. Both public methods lead to FFormatLanes, which sorts the lanes, measures the
 * box around the other objects and the routes, and then gives the lanes a common start and length
 * and each its own size across. Three measures meet here: positions in the window, the same with
 * the scroll offsets hs and vs added, and units at 100 %, which cResize is given. The first lane
 * has to be placed before the sizes are worked out, because they depend on its position.
 */
#include "editor/kClassSmartModel.h"

#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "editor/TfrmModel.h"
#include "util/kfgMessages.h"

#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <exception>

namespace {

// The two orientation tests share no type. A lane of the other orientation therefore falls among
// the content and widens the box like an ordinary object.
bool lanesHorizontal(eObjType pType)
{
    return pType == 145 || pType == 146 || kfgTypeIn(pType, 239, 242);
}

bool lanesVertical(eObjType pType)
{
    return pType == 147 || pType == 148 || kfgTypeIn(pType, 243, 246);
}

// Titles and shapes never widen the lanes; a text only when a relationship joins it.
bool lanesIsContent(TfrmModel* pWindow, const comTObj* pObject)
{
    const eObjType type = pObject->cObjOccType;
    if (kfgTypeIn(type, 81, 89) || kfgTypeIn(type, 93, 99) || type == 109)
        return false;
    if (type == 80)
        return TfrmModel::FObjectHasConnectors(pWindow, pObject);
    return true;
}

// Cuts towards zero: 10.9 becomes 10 and -10.9 becomes -10, where rounding down would give -11.
int lanesTrunc(double pValue)
{
    return int(std::trunc(pValue));
}

}  // namespace

bool kClassSmartModel::cFormatHorzLanes(TfrmModel* pWindow)
{
    return FFormatLanes(pWindow, true);
}

bool kClassSmartModel::cFormatVertLanes(TfrmModel* pWindow)
{
    return FFormatLanes(pWindow, false);
}

bool kClassSmartModel::FFormatLanes(TfrmModel* pWindow, bool pHorizontal)
{
    if (pWindow == nullptr)
        return false;
    try {
        const std::vector<comTObj*> objects = pWindow->cObjects();
        // The routes the content box takes in are the ones the window shows.
        pWindow->cRoutesSettle();
        const std::vector<comTCxn*> connectors = pWindow->cConnectors();
        for (comTCxn* cxn : connectors)
            cxn->cPositionChanged = true;
        for (comTObj* object : objects)
            object->cPositionChanged = true;

        // Lanes of the orientation, the rest as content; only the lanes stay selected.
        std::vector<comTObj*> candidates, content;
        for (comTObj* object : objects) {
            const bool lane = pHorizontal ? lanesHorizontal(object->cObjOccType) : lanesVertical(object->cObjOccType);
            object->SetcSelected(lane);
            if (lane)
                candidates.push_back(object);
            else if (lanesIsContent(pWindow, object))
                content.push_back(object);
        }
        if (candidates.empty())
            return false;

        // A missing scroll bar counts as not scrolled.
        const int hs = pWindow->HorzScrollBar != nullptr ? pWindow->HorzScrollBar->value() : 0;
        const int vs = pWindow->VertScrollBar != nullptr ? pWindow->VertScrollBar->value() : 0;
        // In the order of their place across the lanes; on equal places the later control first.
        std::vector<comTObj*> lanes;
        while (!candidates.empty()) {
            size_t best = 0;
            for (size_t i = 0; i < candidates.size(); ++i) {
                const int value = pHorizontal ? candidates[i]->Top : candidates[i]->Left;
                const int bestValue = pHorizontal ? candidates[best]->Top : candidates[best]->Left;
                if (value <= bestValue)
                    best = i;
            }
            // Takes back the selection set above, so that once the lanes are sorted none of the
            // window's objects is left selected.
            candidates[best]->SetcSelected(false);
            lanes.push_back(candidates[best]);
            candidates.erase(candidates.begin() + long(best));
        }

        // The largest cMetaLane serves all lanes, so the content clears the widest header. With
        // values of 40 and 56, horizontal lanes get 56 + 64 = 120.
        int laneSize = 0;
        for (const comTObj* lane : lanes)
            laneSize = std::max(laneSize, int(lane->cMetaLane));
        const int header = laneSize + (pHorizontal ? 64 : 48);

        // The content box in scrolled coordinates, widened by the relationships' routes.
        int minX = 99999, minY = 99999, maxX = -99999, maxY = -99999;
        for (const comTObj* object : content) {
            minX = std::min(minX, object->Left + hs);
            minY = std::min(minY, object->Top + vs);
            maxX = std::max(maxX, object->Left + hs + object->Width);
            maxY = std::max(maxY, object->Top + vs + object->Height);
        }
        for (const comTCxn* cxn : connectors) {
            int quant = 0;
            std::array<QPoint, 6> points;
            cxn->cReadPoints(quant, points);
            // The array has six places, so the count is held between 0 and 6 before it serves as
            // the limit.
            for (int i = 0; i < std::clamp(quant, 0, 6); ++i) {
                minX = std::min(minX, points[size_t(i)].x() + hs);
                minY = std::min(minY, points[size_t(i)].y() + vs);
                maxX = std::max(maxX, points[size_t(i)].x() + hs);
                maxY = std::max(maxY, points[size_t(i)].y() + vs);
            }
        }
        // Without content and route points the maxima are still -99999: there is nothing to
        // enclose, and the lanes keep their places.
        if (maxX < 0 || maxY < 0)
            return false;

        // Margins are pixels at 100 %; f turns screen pixels into them.
        const double zoom = pWindow->Zoom > 0 ? pWindow->Zoom : 100.0;
        // Dividing by f turns a margin into screen pixels; multiplying turns a screen distance
        // into units for cResize. At 50 % f is 2, so the margin of 64 takes 32 pixels and a span
        // of 400 pixels makes a lane 800 units long.
        const double f = 100.0 / zoom;
        // The header's room is added where the lanes begin, on the left for horizontal and at the
        // top for vertical ones; the other three sides get the plain margin.
        const int left = lanesTrunc(minX - (pHorizontal ? header : 64) / f);
        const int top = lanesTrunc(minY - (pHorizontal ? 48 : header) / f);
        const int right = lanesTrunc(maxX + 64 / f);
        const int bottom = lanesTrunc(maxY + 48 / f);
        const double m = 35 / f;
        // Never nearer the work area's start than 35 units, as a move is kept: at 12.5 % the 4
        // pixels of the margin are 32 units, and the load would show the lanes elsewhere.
        const int leastLeft = pWindow->FWorkAreaStart(false) + hs;
        const int leastTop = pWindow->FWorkAreaStart(true) + vs;
        // The start is the edge of the box with its margin, but at least 35 units, held in m as
        // pixels, and at least the work area's start. At 100 % a left of 20 becomes 35, provided
        // leastLeft is no larger.
        const int startLeft = std::max(m > left ? int(std::lround(m)) : left, leastLeft);
        const int startTop = std::max(m > top ? int(std::lround(m)) : top, leastTop);

        comTObj* first = lanes.front();
        const size_t count = lanes.size();
        std::vector<int> sizes(count);
        if (pHorizontal) {
            // The first lane moves to the content only if the content begins above the second
            // lane. At 100 % and unscrolled, with the second lane at 300 and the content at 350, a
            // move to 302 would leave the first lane just 10 units high.
            if (count == 1 || lanes[1]->Top > minY - vs)
                first->Top = startTop - vs;
            // startLeft includes the scroll offset and Left does not, so hs is taken off again.
            first->Left = std::max({startLeft - hs, lanesTrunc(m - hs), leastLeft - hs});
            const int width = std::max(768, lanesTrunc(f * (right - startLeft)));
            if (count == 1) {
                sizes[0] = std::max(368, lanesTrunc(f * (bottom - startTop)));
            } else {
                // Lanes after the first keep their tops, so the borders between lanes stay where
                // they were drawn. The extra 12 units make neighbours overlap: at 100 %, tops of
                // 100 and 400 give a height of 312.
                for (size_t i = 0; i + 1 < count; ++i)
                    sizes[i] = lanesTrunc(f * (lanes[i + 1]->Top - lanes[i]->Top) + 12);
                // The last lane has no successor to measure against and runs to the lower edge of
                // the box instead, with 256 as its least height.
                sizes[count - 1] = std::max(256, lanesTrunc(f * (bottom - vs - lanes[count - 1]->Top)));
            }
            for (size_t i = 0; i < count; ++i) {
                comTObj* lane = lanes[i];
                lane->Left = first->Left;
                lane->cResize(width, sizes[i], lane->cMetaLane);
                // The values run 0, -1, -2 down the lanes, so overlapping neighbours do not share
                // one.
                lane->cZOrder = -int(i);
                lane->cPositionChanged = true;
            }
        } else {
            // The same steps with the axes exchanged: Left now separates the lanes, while Top and
            // height are common to them. cZOrder is not set in this branch.
            if (count == 1 || lanes[1]->Left > minX - hs)
                first->Left = startLeft - hs;
            first->Top = std::max({startTop - vs, lanesTrunc(m - vs), leastTop - vs});
            const int height = std::max(600, lanesTrunc(f * (bottom - startTop)));
            if (count == 1) {
                sizes[0] = std::max(544, lanesTrunc(f * (right - startLeft)));
            } else {
                for (size_t i = 0; i + 1 < count; ++i)
                    sizes[i] = lanesTrunc(f * (lanes[i + 1]->Left - lanes[i]->Left) + 12);
                sizes[count - 1] = std::max(320, lanesTrunc(f * (right - hs - lanes[count - 1]->Left)));
            }
            for (size_t i = 0; i < count; ++i) {
                comTObj* lane = lanes[i];
                lane->Top = first->Top;
                lane->cResize(sizes[i], height, lane->cMetaLane);
                lane->cPositionChanged = true;
            }
        }
        pWindow->Changed = true;
        pWindow->cInvalidate();
        return true;
    } catch (const std::exception& error) {
        kfgLogError(QString::fromUtf8(error.what()));
        return false;
    }
}
