/*
 * Marks objects in a model window with cost or time figures and reports the totals in a message
 * box, in two separate ways. The analysis compares the chosen objects with one another and colours
 * them by their distance from the mean. The simulation finds start objects, walks the flow
 * relationships from one start at a time and adds up what it meets. That walk keeps its state in
 * pTrack, pTrackCount, pTrackCost and pTrackTime, which have to be reset before FTrackAddObject
 * and FTrackFollow fill them and are read for the message before the next track begins.
 */
#include "editor/kClassSmartModel.h"

#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "diagram/kfgSymbolServices.h"
#include "editor/TfrmModel.h"
#include "util/kMessageWindows.h"

#include <algorithm>
#include <cmath>

namespace {

// The platform's colour constants the marks use (0x00BBGGRR).
constexpr TColor analysisPurple = 0x800080;
constexpr TColor analysisGreen = 0x008000;

// The analysis reads at most this many objects and the simulation this many start objects, and
// each says so when it reaches the limit.
constexpr int analysisMaxObjects = 1000;
constexpr int analysisMaxStarts = 200;

// The types that form the flow. A relationship to an object of another type neither counts when
// starts are sought nor is followed.
bool analysisFlowType(eObjType pType)
{
    return pType == 10 || pType == 11 || pType == 13 || pType == 14 || pType == 15 || kfgTypeIn(pType, 90, 92);
}

// The flow types whose figures are read. Types 13, 15 and 90 to 92 belong to the flow but not to
// this list, so a track passes through them without adding to its totals.
bool analysisValueType(eObjType pType)
{
    return pType == 10 || pType == 11 || pType == 14;
}

double analysisValue(AdoQuery* pQuery, const comTObj* pObject, const QString& pColumn)
{
    return kfgGetObjectFieldValue(pQuery, pObject->cObjectID, pColumn).toDouble();
}

// The marks go to the model window holding the object, which paints them until it repaints.
void analysisMarkText(comTObj* pObject, const QString& pText, TColor pColor)
{
    if (auto* window = dynamic_cast<TfrmModel*>(pObject->Parent()))
        window->cMarkText(pObject, pText, pColor);
}

void analysisMarkBullet(comTObj* pObject, TColor pColor)
{
    if (auto* window = dynamic_cast<TfrmModel*>(pObject->Parent()))
        window->cMarkBullet(pObject, pColor);
}

}  // namespace

// With pObjectType 0 the types of analysisValueType are taken, otherwise just the one given. pKind
// selects the heading, while the figures come from pColumn. The result is false without a window
// or without a positive value.
bool kClassSmartModel::cProcessAnalysis(AdoQuery* pQuery, TfrmModel* pWindow, const QString& pColumn,
                                        const QString& pKind, int pObjectType, bool pSelectedOnly)
{
    if (pWindow == nullptr)
        return false;
    std::vector<comTObj*> objects;
    std::vector<double> values;
    for (comTObj* object : pWindow->cObjects()) {
        const eObjType type = object->cObjectType();
        const bool matches = pObjectType == 0 ? analysisValueType(type) : type == eObjType(pObjectType);
        if (!matches || (pSelectedOnly && !object->cSelected()))
            continue;
        const double value = analysisValue(pQuery, object, pColumn);
        // Objects without a figure must not pull the mean down: 30, 0 and 10 average 20 over two
        // objects, not 13.3 over three.
        if (value <= 0)
            continue;
        // Both vectors grow together, since drawMarks pairs them by index.
        objects.push_back(object);
        values.push_back(value);
        if (int(objects.size()) == analysisMaxObjects) {
            kfgShowPlainMessage(pMsgLimitsPrefix + QString::number(analysisMaxObjects) + pMsgLimitsSuffix);
            break;
        }
    }
    if (objects.empty()) {
        kfgShowPlainMessage(pMsgNoData);
        return false;
    }
    const double n = double(objects.size());
    double total = 0;
    for (double value : values)
        total += value;
    const double mean = total / n;
    double squares = 0;
    for (double value : values)
        squares += (mean - value) * (mean - value);
    // The population deviation, divided by n and not by n - 1. A single object gives 0 and is
    // marked red.
    const double deviation = std::sqrt(squares / n);

    // Four bands around the mean; a value exactly one deviation away stays in the inner band. For
    // 2, 4, 4, 4, 5, 5, 7, 9 the mean is 5 and the deviation 2, so 9 is purple, 7 and the 5s are
    // red, the 4s green and 2 blue.
    const auto drawMarks = [&]() {
        for (size_t i = 0; i < objects.size(); ++i) {
            const double d = values[i] - mean;
            TColor color = clBlue;
            if (d > deviation)
                color = analysisPurple;
            else if (d >= 0)
                color = clRed;
            else if (d >= -deviation)
                color = analysisGreen;
            analysisMarkText(objects[i], FNumberText(values[i]), color);
            analysisMarkBullet(objects[i], color);
        }
    };
    drawMarks();

    QString title = pMsgAnalysisTitle + pKind;
    if (pKind == QLatin1String("COST"))
        title = pMsgAnalysisCosts;
    else if (pKind == QLatin1String("TIME"))
        title = pMsgAnalysisTimes;
    const QString lines = QStringLiteral("\r\n\r\n");
    kfgShowPlainMessage(title + lines + pMsgTotalValue + FNumberText(total) + lines + pMsgAverageValue + FNumberText(mean)
                        + lines + pMsgStdDeviation + FNumberText(deviation) + QStringLiteral("\r\n"));
    // The box may have painted over the marks; the window draws them again as they are.
    drawMarks();
    return true;
}

// pSelectedOnly limits both the starts and the objects followed from them. Without a start the
// result is false and no message appears; a closed loop has none, since each of its objects has a
// predecessor.
bool kClassSmartModel::cProcessSimulation(AdoQuery* pQuery, TfrmModel* pWindow, bool pSelectedOnly, bool pCosts,
                                          bool pTimes, bool pDraw)
{
    if (pWindow == nullptr)
        return false;
    const std::vector<comTCxn*> connectors = pWindow->cConnectors();
    std::vector<comTObj*> starts;
    for (comTObj* object : pWindow->cObjects()) {
        if (!analysisFlowType(object->cObjectType()) || (pSelectedOnly && !object->cSelected()))
            continue;
        // One flow relationship out, none in; the other end's selection does not matter here.
        int outgoing = 0, incoming = 0;
        // A relationship from an object to itself adds to both counts and so rules the object out
        // as a start.
        for (const comTCxn* cxn : connectors) {
            if (cxn->cOrigin() == object && cxn->cDestiny() != nullptr && analysisFlowType(cxn->cDestiny()->cObjectType()))
                ++outgoing;
            if (cxn->cDestiny() == object && cxn->cOrigin() != nullptr && analysisFlowType(cxn->cOrigin()->cObjectType()))
                ++incoming;
        }
        if (outgoing != 1 || incoming != 0)
            continue;
        starts.push_back(object);
        if (int(starts.size()) == analysisMaxStarts) {
            kfgShowPlainMessage(pMsgLimitsPrefix + QString::number(analysisMaxStarts) + pMsgLimitsSuffix);
            break;
        }
    }
    if (starts.empty())
        return false;

    QString title = pMsgSimulationBoth;
    if (pCosts && !pTimes)
        title = pMsgSimulationCosts;
    else if (pTimes && !pCosts)
        title = pMsgSimulationTimes;
    const int n = int(starts.size());
    // The previous track has to be cleared first: its totals would run on, and objects left in
    // pTrack would count as visited and cut the new track short.
    const auto runTrack = [&](comTObj* pStart) {
        analysisMarkBullet(pStart, clRed);
        pTrack.clear();
        pTrackCount = 0;
        pTrackCost = 0;
        pTrackTime = 0;
        FTrackAddObject(pQuery, pStart, pCosts, pTimes, pDraw);
        FTrackFollow(pQuery, pWindow, pStart, pSelectedOnly, pCosts, pTimes, pDraw);
    };
    for (int i = 0; i < n; ++i) {
        runTrack(starts[size_t(i)]);
        QString text = title;
        if (n > 1)
            text += QStringLiteral(" :  ") + pMsgTrack + QStringLiteral("  ") + QString::number(i + 1) + QStringLiteral(" / ")
                    + QString::number(n);
        text += QStringLiteral("\r\n\r\n");
        if (pCosts)
            text += pMsgTotalCost + FNumberText(pTrackCost) + QStringLiteral("\r\n");
        if (pTimes)
            text += pMsgTotalTime + FNumberText(pTrackTime) + QStringLiteral("\r\n");
        kfgShowPlainMessage(text);
        // The repaint takes this track's marks away so that they do not mix with those of the next
        // one.
        pWindow->cInvalidate();
    }
    // A single track's marks stay visible after its message.
    if (n == 1)
        runTrack(starts.front());
    return true;
}

// The object enters the track before its type is looked at, so one marked NA also counts as
// visited. The NA mark appears even with pDraw off, whereas the figures need it.
void kClassSmartModel::FTrackAddObject(AdoQuery* pQuery, comTObj* pObject, bool pCosts, bool pTimes, bool pDraw)
{
    pTrack.push_back(pObject);
    ++pTrackCount;
    if (!analysisValueType(pObject->cObjectType())) {
        analysisMarkText(pObject, QStringLiteral("NA"), clRed);
        return;
    }
    double cost = 0, time = 0;
    if (pCosts) {
        cost = analysisValue(pQuery, pObject, QStringLiteral("CostTotal"));
        pTrackCost += cost;
    }
    if (pTimes) {
        time = analysisValue(pQuery, pObject, QStringLiteral("TimeThroughput"));
        pTrackTime += time;
    }
    if (!pDraw)
        return;
    QString text;
    if (pCosts)
        text = FNumberText(cost);
    if (pTimes) {
        if (!text.isEmpty())
            text += QStringLiteral(" | ");
        text += FNumberText(time);
    }
    if (!text.isEmpty())
        analysisMarkText(pObject, text, clRed);
}

// Walks depth first. pTrack is shared by the nested calls, so an object where branches join counts
// once and a loop ends at the first object already visited. The totals add up all branches
// followed: 5, then 3 and 4 side by side, then a common 2 give 14, not the 11 of the longest path.
void kClassSmartModel::FTrackFollow(AdoQuery* pQuery, TfrmModel* pWindow, comTObj* pObject, bool pSelectedOnly,
                                    bool pCosts, bool pTimes, bool pDraw)
{
    for (const comTCxn* cxn : pWindow->cConnectors()) {
        if (cxn->cOrigin() != pObject || cxn->cDestiny() == nullptr)
            continue;
        comTObj* next = cxn->cDestiny();
        if ((pSelectedOnly && !next->cSelected()) || !analysisFlowType(next->cObjectType()))
            continue;
        // Worked out anew for each relationship, because the push_back in FTrackAddObject can move
        // the vector's storage and invalidate earlier iterators. The minimum keeps the range
        // inside the vector.
        const auto visited = pTrack.begin() + std::min<long>(pTrackCount, long(pTrack.size()));
        if (std::find(pTrack.begin(), visited, next) != visited)
            continue;
        FTrackAddObject(pQuery, next, pCosts, pTimes, pDraw);
        FTrackFollow(pQuery, pWindow, next, pSelectedOnly, pCosts, pTimes, pDraw);
    }
}
