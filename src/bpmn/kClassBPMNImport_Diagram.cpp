// Diagram shapes, the shift to the margin, edges with their waypoints, and docks.
#include "bpmn/kClassBPMNImport.h"

#include "bpmn/kBpmnGuard.h"
#include "diagram/kfgDocks.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr int shapeFillColor = int(0xFFF5F6FFu);

struct DockRect
{
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

double distance(double pX1, double pY1, double pX2, double pY2)
{
    return std::sqrt((pX1 - pX2) * (pX1 - pX2) + (pY1 - pY2) * (pY1 - pY2));
}

// Dock of a rectangle for a flow end at the point, the other end's rectangle deciding when the
// point lies nearer the centre than any side. Without the other rectangle the nearest side stays.
int dockFor(const DockRect& pRect, int pX, int pY, const std::optional<DockRect>& pOther)
{
    const int halfWidth = (pRect.Right - pRect.Left) / 2, halfHeight = (pRect.Bottom - pRect.Top) / 2;
    const int cx = pRect.Left + halfWidth, cy = pRect.Top + halfHeight;
    const struct { double Distance; int Dock; } sides[] = {
        {distance(pX, pY, pRect.Left, cy), eDockLeftMiddle},
        {distance(pX, pY, pRect.Right, cy), eDockRightMiddle},
        {distance(pX, pY, cx, pRect.Top), eDockTopCenter},
        {distance(pX, pY, cx, pRect.Bottom), eDockBottomCenter},
    };
    float best = 900000.0f;
    int dock = eDockLeftMiddle;
    for (const auto& side : sides)
        if (side.Distance < best) {
            best = float(side.Distance);
            dock = side.Dock;
        }
    if (!(best > distance(pX, pY, cx, cy)) || !pOther)
        return dock;
    const DockRect& other = *pOther;
    if (other.Right < pRect.Left)
        return eDockLeftMiddle;
    if (other.Left > pRect.Right)
        return eDockRightMiddle;
    if (other.Bottom < pRect.Top)
        return eDockTopCenter;
    if (other.Top > pRect.Bottom)
        return eDockBottomCenter;
    return eDockCenter;
}

}  // namespace

bool kClassBPMNImport::FReadAll_Shape()
{
    // Every diagram is read: tools write a sub-process's diagram first, or one diagram per pool,
    // and the first alone lost the main one. An element keeps the shape of the first diagram
    // that has one for it.
    return kBpmnGuarded(false, [&] {
        if (!Reader.cSetText(FileText) || !Reader.cFindLevel1(TagPrefixBPMNDI + QStringLiteral("BPMNDiagram")))
            return false;
        bool any = false;
        int diagram = 0;
        do {
            if (Reader.cFindLevel2(TagPrefixBPMNDI + QStringLiteral("BPMNShape"))) {
                any = true;
                do
                    FReadShape(Reader.Xml2, diagram);
                while (Reader.cFindNext(2));
            }
            ++diagram;
        } while (Reader.cFindNext(1));
        return any;
    });
}

bool kClassBPMNImport::FReadShape(kClassXML& pXml, int pDiagram)
{
    return kBpmnGuarded(false, [&] {
        // The shape's own id is optional in BPMN DI and names nothing: several tools write
        // none, and every element of their files lost its place. The element it draws decides.
        QString element;
        if (!pXml.cGetAttribute(QStringLiteral("bpmnElement"), true, element))
            return false;
        element = FLocalRef(element);
        int x = 0, y = 0, width = 0, height = 0;
        pXml.cGetAttributeInt(QStringLiteral("x"), true, x);
        pXml.cGetAttributeInt(QStringLiteral("y"), true, y);
        pXml.cGetAttributeInt(QStringLiteral("width"), true, width);
        pXml.cGetAttributeInt(QStringLiteral("height"), true, height);
        kBPMNElement* record = nullptr;
        if (const int lane = FIndexOf(FLaneIndex, Lanes, element); lane >= 0)
            record = &Lanes[std::size_t(lane)];
        else if (const int found = FIndexOf(FElementIndex, Elements, element); found >= 0)
            record = &Elements[std::size_t(found)];
        else
            return false;
        if (record->ShapeDiagram >= 0 && record->ShapeDiagram != pDiagram)
            return false;
        record->ShapeDiagram = pDiagram;
        record->X = x;
        record->Y = y;
        record->Width = width;
        record->Height = height;
        record->FillColor = shapeFillColor;
        return true;
    });
}

void kClassBPMNImport::FShiftToMargin()
{
    kBpmnGuarded(false, [&] {
        const int marginX = PoolCount + LaneCount == 0 ? 24 : 96;
        const int marginY = PoolCount + LaneCount == 0 ? 0 : 24;
        // Without elements the lanes place the drawing; without either nothing moves.
        const std::vector<kBPMNElement>& placing = !Elements.empty() ? Elements : Lanes;
        if (placing.empty()) {
            OffsetX = OffsetY = 0;
            return true;
        }
        int minX = 99999, minY = 99999;
        for (const kBPMNElement& record : placing) {
            minX = std::min(minX, record.X);
            minY = std::min(minY, record.Y);
        }
        OffsetX = marginX - minX;
        OffsetY = marginY - minY;
        for (auto* table : {&Pools, &Lanes, &Elements})
            for (kBPMNElement& record : *table) {
                record.X += OffsetX;
                record.Y += OffsetY;
            }
        return true;
    });
}

bool kClassBPMNImport::FReadAll_Edge()
{
    return kBpmnGuarded(false, [&] {
        kClassXML document;
        document.cSetDocument(FileText);
        bool any = false;
        for (int number = 0; document.cExtractElement(TagPrefixBPMNDI + QStringLiteral("BPMNDiagram")); ++number) {
            any = true;
            kClassXML diagram;
            diagram.cSetDocumentFromElement(document);
            while (diagram.cExtractElement(TagPrefixBPMNDI + QStringLiteral("BPMNEdge")))
                FReadEdge(diagram, number);
        }
        return any;
    });
}

int kClassBPMNImport::FShapeDiagramOf(const QString& pId) const
{
    if (const int lane = FIndexOf(FLaneIndex, Lanes, pId); lane >= 0)
        return Lanes[std::size_t(lane)].ShapeDiagram;
    if (const int element = FIndexOf(FElementIndex, Elements, pId); element >= 0)
        return Elements[std::size_t(element)].ShapeDiagram;
    return -1;
}

bool kClassBPMNImport::FReadEdge(kClassXML& pXml, int pDiagram)
{
    return kBpmnGuarded(false, [&] {
        QString element;
        if (!pXml.cGetAttribute(QStringLiteral("bpmnElement"), true, element))
            return false;
        element = FLocalRef(element);
        kClassXML waypoints;
        waypoints.cSetDocumentFromElement(pXml);
        std::array<std::array<int, 2>, 6> points{};
        int count = 0;
        while (count < 6 && waypoints.cExtractElement(TagPrefixDI + QStringLiteral("waypoint"))) {
            int x = 0, y = 0;
            if (!waypoints.cGetAttributeInt(QStringLiteral("x"), true, x) ||
                !waypoints.cGetAttributeInt(QStringLiteral("y"), true, y))
                break;
            points[std::size_t(count++)] = {x, y};
        }
        if (count < 2)
            return false;
        const int found = FIndexOf(FFlowIndex, Flows, element);
        if (found < 0)
            return false;
        kBPMNFlow* flow = &Flows[std::size_t(found)];
        // The edge of the diagram that placed the flow's ends: waypoints of another diagram
        // stand in other coordinates. A flow whose ends no diagram placed takes the first edge.
        const int source = FShapeDiagramOf(flow->SourceRef), target = FShapeDiagramOf(flow->TargetRef);
        if (source >= 0 && target >= 0 && source != target)
            return false;
        const int wanted = source >= 0 ? source : target;
        if (wanted >= 0 ? pDiagram != wanted : flow->EdgeDiagram >= 0 && flow->EdgeDiagram != pDiagram)
            return false;
        flow->EdgeDiagram = pDiagram;
        flow->PointCount = count;
        for (int k = 0; k < 6; ++k)
            flow->Points[std::size_t(k)] = k < count ? std::array<int, 2>{points[std::size_t(k)][0] + OffsetX,
                                                                          points[std::size_t(k)][1] + OffsetY}
                                                     : std::array<int, 2>{0, 0};
        return true;
    });
}

bool kClassBPMNImport::FGetElementRect(const QString& pId, int& pLeft, int& pTop, int& pRight, int& pBottom) const
{
    const int found = FIndexOf(FElementIndex, Elements, pId);
    if (found < 0)
        return false;
    const kBPMNElement& element = Elements[std::size_t(found)];
    pLeft = element.X;
    pTop = element.Y;
    pRight = element.X + element.Width;
    pBottom = element.Y + element.Height;
    return true;
}

bool kClassBPMNImport::FGetFlowLastPoint(int pIndex, int& pX, int& pY) const
{
    if (pIndex < 0 || pIndex >= FlowCount)
        return false;
    const kBPMNFlow& flow = Flows[std::size_t(pIndex)];
    if (flow.PointCount < 1 || flow.PointCount > 6)
        return false;
    pX = flow.Points[std::size_t(flow.PointCount - 1)][0];
    pY = flow.Points[std::size_t(flow.PointCount - 1)][1];
    return true;
}

bool kClassBPMNImport::FComputeDocks()
{
    return kBpmnGuarded(false, [&] {
        for (int i = 0; i < FlowCount; ++i) {
            kBPMNFlow& flow = Flows[std::size_t(i)];
            flow.ConnectorType = 0;
            std::optional<DockRect> source, target;
            DockRect rect;
            if (FGetElementRect(flow.SourceRef, rect.Left, rect.Top, rect.Right, rect.Bottom))
                source = rect;
            if (FGetElementRect(flow.TargetRef, rect.Left, rect.Top, rect.Right, rect.Bottom))
                target = rect;
            // An end without its element's rectangle or without waypoints has no dock to compute;
            // borrowing the previous flow's values would attach it at a wrong place.
            int lastX = 0, lastY = 0;
            const bool hasPoints = FGetFlowLastPoint(i, lastX, lastY);
            flow.OriginDock = source && hasPoints ? dockFor(*source, flow.Points[0][0], flow.Points[0][1], target)
                                                  : int(eDockNotDefined);
            flow.DestinyDock = target && hasPoints ? dockFor(*target, lastX, lastY, source) : int(eDockNotDefined);
        }
        return true;
    });
}
