#pragma once

// The model window's restacking by z-order as it ran step by step, control by control: the
// order it must keep giving, however it is computed.

#include <QString>
#include <QStringList>

#include <algorithm>
#include <string>
#include <vector>

namespace vimotest {

// A control of the window as the restacking sees it.
struct StackEntry
{
    QString Id;
    bool Connector = false;
    int ZOrder = 0;
};

// Brings each object whose z-order lies strictly inside -99999..99999 to the front, in ascending
// z-order (equal values in control order), then, with pConnectorsToo, each connector in control
// order. The others stay below, in their order.
inline std::vector<StackEntry> referenceStack(std::vector<StackEntry> pOrder, bool pConnectorsToo = true)
{
    const auto bringToFront = [&](const QString& pId, bool pConnector) {
        for (size_t i = 0; i < pOrder.size(); ++i)
            if (pOrder[i].Id == pId && pOrder[i].Connector == pConnector) {
                const StackEntry entry = pOrder[i];
                pOrder.erase(pOrder.begin() + std::ptrdiff_t(i));
                pOrder.push_back(entry);
                return;
            }
    };
    std::vector<StackEntry> objects;
    for (const StackEntry& entry : pOrder)
        if (!entry.Connector && entry.ZOrder > -99999 && entry.ZOrder < 99999)
            objects.push_back(entry);
    std::stable_sort(objects.begin(), objects.end(),
                     [](const StackEntry& a, const StackEntry& b) { return a.ZOrder < b.ZOrder; });
    for (const StackEntry& object : objects)
        bringToFront(object.Id, false);
    if (pConnectorsToo) {
        std::vector<StackEntry> connectors;
        for (const StackEntry& entry : pOrder)
            if (entry.Connector)
                connectors.push_back(entry);
        for (const StackEntry& connector : connectors)
            bringToFront(connector.Id, true);
    }
    return pOrder;
}

// "S:<id> z" for an object, "X:<id>" for a connector, one line per control: a failed comparison
// shows where two orders part.
inline std::string stackLines(const std::vector<StackEntry>& pOrder)
{
    QStringList lines;
    for (const StackEntry& entry : pOrder)
        lines << (entry.Connector ? QStringLiteral("X:") + entry.Id
                                  : QStringLiteral("S:%1 %2").arg(entry.Id).arg(entry.ZOrder));
    return lines.join(u'\n').toStdString() + "\n";
}

}  // namespace vimotest
