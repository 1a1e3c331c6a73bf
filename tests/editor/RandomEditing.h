#pragma once

// Seeded random editing of the model window as a person does it: clicks, Ctrl+clicks, rubber
// bands, the arrow keys with and without Shift or Ctrl, drags of objects, of resize handles and of
// relationship ends, a task from the sidebar with its suggested relationship, relationships drawn
// with the tool, Delete, copy, paste, cut, select all, F2, bring to front and send to back,
// alignment, zoom by the ribbon and by the zoom box, BPMN patterns from the canvas menu, scrolls, saves, reloads, and undo and redo
// one to three in a row, all sent as real input or as the main window's commands. After every
// step the invariants a user relies on are checked: an undo or redo gives back the controls,
// relationships, hot spots, routes, order and picture the window showed when that step of the
// history was taken (object names, relationship descriptions and the selection aside, which no
// undo puts back); a save writes what the window shows, and a reload (and the end of every run)
// opens the model again showing what the window did; a move by keys or a drag moves every
// selected object by one step in model units at any zoom and no other; a zoom or a scroll changes
// nothing a save writes of a relationship and marks nothing; no object stands before
// the margin's first pixel; the history never grows past its limit. A sequence is a list of steps whose numbers are mapped onto whatever the window holds
// when the step runs, so that a failing sequence still runs with steps taken out of it.

#include "app/ModelInputWorld.h"

#include "diagram/comTCxn.h"
#include "diagram/comTDock.h"
#include "editor/FormEditObjName.h"
#include "editor/FormInsertConnection.h"
#include "editor/kClassEditorServices.h"
#include "editor/kClassUndoStack.h"
#include "explorer/FormProjectTree.h"
#include "repository/kfgObjectTypes.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTextStream>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <thread>
#include <vector>

namespace randomedit {

using modelinputtest::InputWorld;

// ---- the steps ---------------------------------------------------------------------------------

// One step: what the person does, with numbers that the step maps onto the window as it finds it
// (an object is the n-th of those in view, a point a fraction of the drawing area).
struct Step
{
    QString Kind;
    std::array<int, 4> Args{};

    QString text() const
    {
        return QStringLiteral("%1 %2 %3 %4 %5").arg(Kind).arg(Args[0]).arg(Args[1]).arg(Args[2]).arg(Args[3]);
    }
    static std::optional<Step> parse(const QString& pLine)
    {
        const QStringList parts = pLine.simplified().split(u' ', Qt::SkipEmptyParts);
        if (parts.isEmpty())
            return std::nullopt;
        Step step;
        step.Kind = parts[0];
        for (int i = 1; i < parts.size() && i <= 4; ++i)
            step.Args[size_t(i - 1)] = parts[i].toInt();
        return step;
    }
};

using Sequence = std::vector<Step>;

// The kinds of step and how often a person takes each, in a hundred.
struct StepKind
{
    const char* Name;
    int Weight;
};
inline const std::vector<StepKind>& stepKinds()
{
    static const std::vector<StepKind> kinds = {
        {"click", 9},      {"ctrlclick", 4}, {"empty", 3},     {"band", 3},    {"arrow", 9},   {"drag", 6},
        {"resize", 3},     {"palette", 4},   {"tool", 3},      {"cxnpress", 4}, {"cxnend", 3}, {"rightdrag", 2},
        {"delete", 4},     {"copy", 2},      {"paste", 3},     {"cut", 2},     {"selectall", 2}, {"rename", 1},
        {"front", 2},      {"align", 2},     {"zoom", 2},      {"pattern", 2}, {"scroll", 3},  {"save", 3},
        {"undo", 9},       {"redo", 6},      {"reload", 1},  {"zoomto", 2}, {"nudge", 2},
    };
    return kinds;
}

// A sequence drawn from the seed.
inline Sequence generate(unsigned pSeed, int pCount)
{
    std::mt19937 random(pSeed);
    int total = 0;
    for (const StepKind& kind : stepKinds())
        total += kind.Weight;
    Sequence steps;
    steps.reserve(size_t(pCount));
    for (int i = 0; i < pCount; ++i) {
        int pick = int(random() % unsigned(total));
        const StepKind* chosen = &stepKinds().front();
        for (const StepKind& kind : stepKinds()) {
            if (pick < kind.Weight) {
                chosen = &kind;
                break;
            }
            pick -= kind.Weight;
        }
        Step step;
        step.Kind = QLatin1String(chosen->Name);
        for (int& arg : step.Args)
            arg = int(random() % 10000u);
        steps.push_back(step);
    }
    return steps;
}

// ---- the model -----------------------------------------------------------------------------------

// Model M1 of about pObjects objects: pools of two lanes holding tasks (some with a sub-level),
// gateways and events joined along each lane, across the lanes, back and around corners, so
// that the routes take every path type, with text boxes above each pool. Sizes lie on the
// 16-pixel grid. Model MC1 is the sub-level the marked tasks open.
inline void writeModel(modelopentest::World& pWorld, int pObjects)
{
    modelopentest::Client& client = pWorld.first();
    client.activate();
    AdoQuery* q = &client.services().qryMain;
    const QString u = QStringLiteral("ana"), pc = QStringLiteral("pc");
    ASSERT_TRUE(kfgInsertDatabase(q, QStringLiteral("D1"), QStringLiteral("Project"), QString(), u, pc));
    ASSERT_TRUE(kfgInsertGroup(q, QStringLiteral("G1"), QStringLiteral("Sales"), QStringLiteral("D1"), QString(), u, pc));
    ASSERT_TRUE(kfgInsertModel(q, QStringLiteral("M1"), QStringLiteral("G1"), QString(), QStringLiteral("Order handling"),
                               150, 1, QString(), u, pc));
    ASSERT_TRUE(kfgInsertModel(q, QStringLiteral("MC1"), QStringLiteral("G1"), QStringLiteral("M1"),
                               QStringLiteral("Order detail"), 150, 2, QString(), u, pc));
    // The methodology is read only after the content is written: it is read here to find the
    // sequence flow's type and the types' colours.
    ASSERT_TRUE(client.Window->FQueriesAttach());
    client.Window->FMethodologyLoad(&client.services().qryMethod);
    const kClassMethodology& methodology = client.services().Methodology;
    int arrow = 0;
    for (int type = 1; type <= 250 && arrow == 0; ++type)
        if (methodology.cModCxnAllowed(150, type, 190, 190))
            arrow = type;
    ASSERT_NE(arrow, 0) << "no relationship type joins two tasks";
    int made = 0;
    int links = 0;
    QHash<int, int> inLayer;
    const auto object = [&](const QString& pOcc, int pType, const QString& pName, int pX, int pY, int pW, int pH,
                            int pLane) {
        const QString id = QStringLiteral("O") + pOcc;
        ASSERT_TRUE(kfgInsertObject(q, id, QStringLiteral("G1"), pName, pType, QString(), QString(), u, pc, 2));
        // The rows as a save of the program leaves them, so that rows and controls agree before the
        // first save: the z-orders the window numbers its layers with, and the colour of the type,
        // stored, or left to the type (-1) as a new occurrence holds it, every other object.
        const int zorder = kfgGetObjZOrderBase(eObjType(pType)) + 1 + inLayer[kfgGetObjLayer(eObjType(pType))]++;
        const int colour = made % 2 == 0 ? int(methodology.cObjDataDefaultColor(pType)) : -1;
        ASSERT_TRUE(kfgInsertObjOcc(q, QStringLiteral("S") + pOcc, pType, id, QStringLiteral("M1"), pX, pY, pW, pH,
                                    pLane, colour, -1, -1, u, pc, zorder, 0));
        ++made;
    };
    const auto link = [&](const QString& pFrom, const QString& pTo, int pFromDock, int pToDock, int pBreak) {
        const QString id = QStringLiteral("C%1").arg(++links);
        ASSERT_TRUE(kfgInsertConnector(q, id, QStringLiteral("G1"), QString(), arrow, QStringLiteral("O") + pFrom,
                                       QStringLiteral("O") + pTo, u, pc));
        ASSERT_TRUE(kfgInsertCxnOcc(q, id + QStringLiteral("-occ"), id, QStringLiteral("M1"), QStringLiteral("S") + pFrom,
                                    QStringLiteral("S") + pTo, pBreak, pFromDock, pToDock));
    };
    constexpr int perLane = 6;
    constexpr int poolWidth = 1120, laneHeight = 224, poolGapX = 160, poolGapY = 160;
    const int pools = std::max(1, (pObjects + 16) / (3 + 2 * perLane + 1));
    const int columns = std::max(1, int(std::ceil(std::sqrt(pools / 2.0))));
    QStringList childMarked;
    for (int p = 0; p < pools; ++p) {
        const int px = 32 + (p % columns) * (poolWidth + poolGapX);
        const int py = 192 + (p / columns) * (2 * laneHeight + poolGapY);
        const QString pool = QStringLiteral("P%1").arg(p);
        object(QStringLiteral("T%1").arg(p), 80, QStringLiteral("Note %1").arg(p), px + 640, py - 96, 192, 64, 0);
        object(pool, 145, QStringLiteral("Company %1").arg(p), px, py, poolWidth, 2 * laneHeight, 32);
        for (int l = 0; l < 2; ++l) {
            const int ly = py + l * laneHeight;
            object(QStringLiteral("L%1_%2").arg(p).arg(l), 146, QStringLiteral("Lane %1.%2").arg(p).arg(l), px + 32, ly,
                   poolWidth - 32, laneHeight, 32);
            for (int s = 0; s < perLane; ++s) {
                const QString occ = QStringLiteral("N%1_%2_%3").arg(p).arg(l).arg(s);
                const int x = px + 80 + s * 176;
                const int kind = (p + 3 * l + s) % 7;
                if (kind == 2) {
                    object(occ, 151, QStringLiteral("Enough %1?").arg(occ), x + 48, ly + 80, 64, 64, 0);
                } else if (kind == 5) {
                    object(occ, s == 0 ? 160 : 180, QStringLiteral("Event %1").arg(occ), x + 56, ly + 88, 48, 48, 0);
                } else {
                    object(occ, 190, QStringLiteral("Task %1").arg(occ), x, ly + 64, 160, 80, 0);
                    if ((p + l + s) % 5 == 1)
                        childMarked << QStringLiteral("O") + occ;
                }
                if (s > 0) {
                    const QString before = QStringLiteral("N%1_%2_%3").arg(p).arg(l).arg(s - 1);
                    // Along the lane; every fourth one back against the flow, around the objects.
                    if (s % 4 == 3)
                        link(occ, before, eDockRightMiddle, eDockRightMiddle, 30);
                    else
                        link(before, occ, eDockRightMiddle, eDockLeftMiddle, s % 3 == 0 ? 70 : 50);
                }
                if (l == 1 && s % 2 == 0) {
                    const QString above = QStringLiteral("N%1_0_%2").arg(p).arg(s);
                    link(above, occ, eDockBottomCenter, eDockTopCenter, 50);
                }
                if (l == 1 && s % 3 == 1) {
                    // Around a corner: from the side of one into the top of the next lane's.
                    const QString above = QStringLiteral("N%1_0_%2").arg(p).arg(s - 1);
                    link(above, occ, eDockRightMiddle, eDockTopCenter, 50);
                }
            }
        }
        if (made >= pObjects)
            break;
    }
    for (const QString& id : childMarked)
        ASSERT_TRUE(pWorld.exec(QStringLiteral("UPDATE dbObject SET ModelIDChild='MC1' WHERE ObjectID='%1'").arg(id)));
}

// ---- what the window shows ------------------------------------------------------------------------

struct ObjectShown
{
    QString Occ, Name;
    QString Fields;   // everything an undo puts back, places in work-area pixels
    int WorkLeft = 0, WorkTop = 0, Z = 0;
    // The place in model units, as a save writes it.
    int ModelLeft = 0, ModelTop = 0;
    bool Selected = false;
};

struct ConnectorShown
{
    QString Occ;
    QString Fields;   // everything an undo puts back but the description and the route
    int HotSpot = 0;
    QString Route;    // work-area pixels
    QString Description;
    bool Selected = false;
};

struct Shown
{
    int Zoom = 100, ScrollX = 0, ScrollY = 0;
    double ExactZoom = 100;
    // The zoom of the history's snapshot this state stands for: a snapshot taken at one zoom and
    // put back at another places its objects by the ratio, which may round a pixel otherwise
    // than the zoom command itself did.
    double SnapshotZoom = 100;
    std::vector<QString> Order;
    std::vector<ObjectShown> Objects;
    std::vector<ConnectorShown> Connectors;
    QString Selection;
    QString Names;
    // The ids of the repository's definitions and of the model's occurrences and relationships,
    // each table's count and a hash of them: an undo or redo gives back the rows with the window.
    QString Rows;
    quint64 Picture = 0;
    QImage Image;
};

// The rows' part of a state: for each table the count of its ids and a hash of them in order.
inline QString rowsShown(TfrmModel* pWindow)
{
    AdoQuery* query = pWindow->cQuery();
    if (!query || !query->Connection())
        return QString();
    QStringList parts;
    const QString model = pWindow->ModelID;
    for (const QString& sql : {QStringLiteral("SELECT ObjectID FROM dbObject ORDER BY ObjectID"),
                               QStringLiteral("SELECT ConnectorID FROM dbConnector ORDER BY ConnectorID"),
                               QStringLiteral("SELECT ObjectOccID FROM dbObjectOcc WHERE ModelID='%1' ORDER BY ObjectOccID").arg(model),
                               QStringLiteral("SELECT ConnectorOccID FROM dbConnectorOcc WHERE ModelID='%1' ORDER BY ConnectorOccID")
                                   .arg(model)}) {
        QSqlQuery read(query->Connection()->database());
        read.setForwardOnly(true);
        if (!read.exec(sql))
            return QStringLiteral("unreadable: ") + sql;
        int count = 0;
        size_t hash = 0;
        while (read.next()) {
            ++count;
            hash = qHash(read.value(0).toString(), hash);
        }
        parts << QStringLiteral("%1/%2").arg(count).arg(quint64(hash), 0, 16);
    }
    return QStringLiteral("definitions %1, relationships %2, occurrences %3, relationship occurrences %4")
        .arg(parts.value(0), parts.value(1), parts.value(2), parts.value(3));
}

inline Shown takeShown(TfrmModel* pWindow, QWidget* pCanvas, bool pPicture)
{
#ifndef VIMO_RANDOM_EDIT_BEFORE_HISTORY
    // The routes of relationships out of view as the window would paint them now.
    pWindow->cRoutesSettle();
#endif
    Shown s;
    s.ExactZoom = pWindow->Zoom;
    s.Zoom = int(pWindow->Zoom);
    s.ScrollX = pWindow->HorzScrollBar->value();
    s.ScrollY = pWindow->VertScrollBar->value();
    QStringList selection, names;
    for (int i = 0; i < pWindow->cControlCount(); ++i) {
        if (const comTObj* o = pWindow->cObjectAt(i)) {
            ObjectShown x;
            x.Occ = o->cObjectOccID;
            x.Name = o->cName;
            x.WorkLeft = o->Left + s.ScrollX;
            x.WorkTop = o->Top + s.ScrollY;
            const QPoint model = o->cLogicalPositionAt(s.ScrollX, s.ScrollY, s.ExactZoom);
            x.ModelLeft = model.x();
            x.ModelTop = model.y();
            x.Selected = o->cSelected();
            x.Z = o->cZOrder;
            x.Fields = QStringLiteral("def=%1 type=%2/%3 show=%4 namepos=%5 z=%6 size=%7x%8 meta=%9x%10/%11 lane=%12")
                           .arg(o->cObjectID)
                           .arg(o->cObjectType())
                           .arg(o->cObjOccType)
                           .arg(o->cDisplayName)
                           .arg(int(o->cNamePosition()))
                           .arg(o->cZOrder)
                           .arg(o->Width)
                           .arg(o->Height)
                           .arg(o->cMetaWidth)
                           .arg(o->cMetaHeight)
                           .arg(o->cMetaLane)
                           .arg(o->cSizeLane)
                       + QStringLiteral(" colours=%1,%2,%3,%4 border=%5,%6,%7,%8 font=%9,%10,%11,%12 visible=%13")
                             .arg(o->cColor)
                             .arg(o->cHeadColor)
                             .arg(o->cBorderColor())
                             .arg(o->cFontColor)
                             .arg(int(o->cBorderLine))
                             .arg(o->cBorderSize)
                             .arg(o->cBorderShadow)
                             .arg(o->cBorderFuzzy)
                             .arg(o->cFontName())
                             .arg(o->cFontSize)
                             .arg(o->cFontBold)
                             .arg(o->cFontItalic)
                             .arg(o->Visible);
            s.Order.push_back(x.Occ);
            if (x.Selected)
                selection << x.Occ + (o->cFirstSelected ? QStringLiteral("*") : QString());
            names << x.Name;
            s.Objects.push_back(x);
        } else if (const comTCxn* c = pWindow->cConnectorAt(i)) {
            ConnectorShown x;
            x.Occ = c->cConnectorOccID;
            x.HotSpot = c->cHotSpotPercent();
            x.Selected = c->cSelected();
            x.Description = c->cDescription;
            x.Fields = QStringLiteral("def=%1 type=%2 ends=%3:%4>%5:%6 line=%7 name=%8 namepos=%9 values=%10,%11,%12 "
                                      "visible=%13")
                           .arg(c->cConnectorID)
                           .arg(c->cConnectorType())
                           .arg(c->cOrigin() ? c->cOrigin()->cObjectOccID : QStringLiteral("-"))
                           .arg(c->cOriginDock)
                           .arg(c->cDestiny() ? c->cDestiny()->cObjectOccID : QStringLiteral("-"))
                           .arg(c->cDestinyDock)
                           .arg(int(c->cLineStyle))
                           .arg(c->cName)
                           .arg(c->cNamePosition())
                           .arg(c->cValueFTE.units())
                           .arg(c->cValueQuantity.units())
                           .arg(c->cValueProbability.units())
                           .arg(c->cVisible);
            int count = 0;
            std::array<QPoint, 6> points;
            c->cReadPoints(count, points);
            QStringList route;
            for (int p = 0; p < count && p < 6; ++p)
                route << QStringLiteral("%1,%2").arg(points[size_t(p)].x() + s.ScrollX).arg(points[size_t(p)].y() + s.ScrollY);
            x.Route = route.join(u' ');
            s.Order.push_back(x.Occ);
            if (x.Selected)
                selection << x.Occ;
            s.Connectors.push_back(x);
        }
    }
    s.Selection = selection.join(u',');
    s.Names = names.join(u'|');
    s.Rows = rowsShown(pWindow);
    // A relationship being drawn or re-attached, a ghost or a band is the moment's, not the
    // model's: no picture is kept of it.
    const bool transient = pWindow->EditMode != 0 || (pWindow->comTDock1 && pWindow->comTDock1->cDrawing)
                           || pWindow->GhostVisible || pWindow->SelectionRectVisible;
    if (pPicture && pCanvas && !transient) {
        s.Image = pCanvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
        s.Picture = qHashBits(s.Image.constBits(), size_t(s.Image.sizeInBytes()));
    }
    return s;
}

// The first work-area pixel at the zoom whose model place, halves away from zero, is 35 or more:
// where a model opened at that zoom shows an object at the margin.
inline int firstPixelAtZoom(double pZoom)
{
    int pixel = 0;
    while (std::lround(pixel * 100.0 / pZoom) < 35)
        ++pixel;
    return pixel;
}

// Where an object recorded in one view stands in another, in work-area pixels: on the same
// pixels while the two views and the snapshot the first stands for share one zoom; otherwise where
// its model place falls at the other zoom, as a zoom and an undo at another zoom put it, but never
// before the margin's first pixel (at 12.5 % a place of 35 falls on pixel 4, whose place is 32).
inline int placeAtZoom(int pWork, int pModel, double pFromZoom, double pSnapshotZoom, double pToZoom)
{
    if (pFromZoom <= 0 || (pFromZoom == pToZoom && pSnapshotZoom == pToZoom))
        return pWork;
    const int shown = int(std::lround(pToZoom * pModel / 100.0));
    return pModel >= 35 && pToZoom > 0 ? std::max(shown, firstPixelAtZoom(pToZoom)) : shown;
}

// The objects in the order an undo stacks them: those of a z-order outside -99999..99999 where
// they stood, then the others by ascending z-order, equal ones where they stood.
inline std::vector<const ObjectShown*> stacked(const Shown& pShown)
{
    std::vector<const ObjectShown*> kept, sorted;
    for (const ObjectShown& o : pShown.Objects)
        (o.Z > -99999 && o.Z < 99999 ? sorted : kept).push_back(&o);
    std::stable_sort(sorted.begin(), sorted.end(), [](const ObjectShown* a, const ObjectShown* b) { return a->Z < b->Z; });
    kept.insert(kept.end(), sorted.begin(), sorted.end());
    return kept;
}

// How the window now differs from what it showed when the history took that step; empty when it
// shows the same. Objects are compared in the order an undo stacks them (every undo and redo
// restacks by z-order, also where the step itself had left the order otherwise); relationships
// by id, since one an undo makes again goes behind the others.
inline QString difference(const Shown& pThen, const Shown& pNow)
{
    if (pThen.Rows != pNow.Rows)
        return QStringLiteral("the rows differ:\n  then %1\n  now  %2").arg(pThen.Rows, pNow.Rows);
    const std::vector<const ObjectShown*> then = stacked(pThen), now = stacked(pNow);
    QStringList a, b;
    for (const ObjectShown* o : then)
        a << QStringLiteral("%1:%2").arg(o->Occ).arg(o->Z);
    for (const ObjectShown* o : now)
        b << QStringLiteral("%1:%2").arg(o->Occ).arg(o->Z);
    if (a != b)
        return QStringLiteral("the objects' order differs:\n  then %1\n  now  %2").arg(a.join(u' '), b.join(u' '));
    // Where the state, its snapshot and the window all stand at one zoom, everything must match.
    // Places stand where their model places fall at the window's zoom, except that an undo at the
    // snapshot's own zoom puts back the pixels the snapshot saw: a state seen only at another zoom
    // tells them to a pixel. The model places match whatever the zooms.
    const bool sameZoom = pThen.ExactZoom == pNow.ExactZoom && pThen.SnapshotZoom == pNow.ExactZoom;
    const int slack = !sameZoom && pThen.SnapshotZoom == pNow.ExactZoom ? 1 : 0;
    for (size_t i = 0; i < then.size(); ++i) {
        const ObjectShown& x = *then[i];
        const ObjectShown& y = *now[i];
        QString fx = x.Fields, fy = y.Fields;
        if (pThen.ExactZoom != pNow.ExactZoom) {
            // Sizes on the screen follow the zoom; the stored ones are compared.
            static const QRegularExpression shown(QStringLiteral(" size=\\d+x\\d+| lane=\\d+"));
            fx.remove(shown);
            fy.remove(shown);
        }
        if (fx != fy)
            return QStringLiteral("object %1 differs:\n  then %2\n  now  %3").arg(x.Occ, fx, fy);
        const int left = placeAtZoom(x.WorkLeft, x.ModelLeft, pThen.ExactZoom, pThen.SnapshotZoom, pNow.ExactZoom);
        const int top = placeAtZoom(x.WorkTop, x.ModelTop, pThen.ExactZoom, pThen.SnapshotZoom, pNow.ExactZoom);
        // No object stands nearer the work area's start than 35 units: an undo that makes one
        // again puts it exactly where it stood.
        const bool modelKept = x.ModelLeft == y.ModelLeft && x.ModelTop == y.ModelTop;
        if (std::abs(left - y.WorkLeft) > slack || std::abs(top - y.WorkTop) > slack || !modelKept)
            return QStringLiteral("object %1 stands elsewhere: then %2,%3 (%4,%5 at %6 %, model %7,%8), now %9,%10 "
                                  "(model %11,%12 at %13 %)")
                .arg(x.Occ)
                .arg(left)
                .arg(top)
                .arg(x.WorkLeft)
                .arg(x.WorkTop)
                .arg(pThen.ExactZoom)
                .arg(x.ModelLeft)
                .arg(x.ModelTop)
                .arg(y.WorkLeft)
                .arg(y.WorkTop)
                .arg(y.ModelLeft)
                .arg(y.ModelTop)
                .arg(pNow.ExactZoom);
    }
    QHash<QString, const ConnectorShown*> nowConnectors;
    for (const ConnectorShown& c : pNow.Connectors)
        nowConnectors.insert(c.Occ, &c);
    if (nowConnectors.size() != qsizetype(pThen.Connectors.size()))
        return QStringLiteral("%1 relationships instead of %2").arg(nowConnectors.size()).arg(pThen.Connectors.size());
    for (const ConnectorShown& x : pThen.Connectors) {
        const ConnectorShown* y = nowConnectors.value(x.Occ);
        if (!y)
            return QStringLiteral("relationship %1 is missing").arg(x.Occ);
        if (x.Fields != y->Fields)
            return QStringLiteral("relationship %1 differs:\n  then %2\n  now  %3").arg(x.Occ, x.Fields, y->Fields);
        if (!sameZoom)
            continue;
        if (x.HotSpot != y->HotSpot)
            return QStringLiteral("relationship %1 has hot spot %2, the window showed %3 (route then %4, now %5)")
                .arg(x.Occ)
                .arg(y->HotSpot)
                .arg(x.HotSpot)
                .arg(x.Route, y->Route);
        if (x.Route != y->Route && pThen.ScrollX == pNow.ScrollX && pThen.ScrollY == pNow.ScrollY)
            return QStringLiteral("relationship %1 runs elsewhere:\n  then %2\n  now  %3").arg(x.Occ, x.Route, y->Route);
    }
    // The picture, where the view, the selection and the names are the same as then.
    if (pThen.Picture && pNow.Picture && sameZoom && pThen.ScrollX == pNow.ScrollX
        && pThen.ScrollY == pNow.ScrollY
        && pThen.Selection == pNow.Selection && pThen.Names == pNow.Names && pThen.Picture != pNow.Picture) {
        // A relationship an undo makes again is painted after the others: where it crosses one of
        // their lines the smoothing blends a level or two otherwise, and nothing else may differ.
        QStringList orderThen, orderNow;
        for (const ConnectorShown& c : pThen.Connectors)
            orderThen << c.Occ;
        for (const ConnectorShown& c : pNow.Connectors)
            orderNow << c.Occ;
        const int blend = orderThen == orderNow ? 0 : 4;
        const auto apart = [blend](QRgb pA, QRgb pB) {
            return std::abs(qRed(pA) - qRed(pB)) > blend || std::abs(qGreen(pA) - qGreen(pB)) > blend
                   || std::abs(qBlue(pA) - qBlue(pB)) > blend;
        };
        QRect changed;
        if (pThen.Image.size() != pNow.Image.size())
            changed = QRect(QPoint(0, 0), pNow.Image.size());
        else
            for (int y = 0; y < pNow.Image.height(); ++y)
                for (int x = 0; x < pNow.Image.width(); ++x)
                    if (apart(pThen.Image.pixel(x, y), pNow.Image.pixel(x, y)))
                        changed |= QRect(x, y, 1, 1);
        if (changed.isEmpty())
            return QString();
        // Both pictures go to the build folder for a person to compare.
        const QString folder = objtest::pictureDir();
        vimotest::savePicture(pThen.Image, QDir(folder).filePath(QStringLiteral("random_edit_then.png")));
        vimotest::savePicture(pNow.Image, QDir(folder).filePath(QStringLiteral("random_edit_now.png")));
        return QStringLiteral("the picture differs within %1,%2 %3x%4 (random_edit_then.png, random_edit_now.png)")
            .arg(changed.x())
            .arg(changed.y())
            .arg(changed.width())
            .arg(changed.height());
    }
    return QString();
}

// What a save would write of the relationships (docks, hot spot, label place, whether each is
// marked) and whether the window has changes to save, relationship by relationship.
inline QStringList savedOfRelationships(TfrmModel* pWindow)
{
    // The routes of relationships out of view, as the window would paint them now.
    pWindow->cRoutesSettle();
    QStringList parts{QStringLiteral("changed=%1").arg(pWindow->Changed)};
    for (const comTCxn* c : pWindow->cConnectors())
        parts << QStringLiteral("%1 docks %2>%3 hot spot %4 label %5%6")
                     .arg(c->cConnectorOccID)
                     .arg(c->cOriginDock)
                     .arg(c->cDestinyDock)
                     .arg(c->cHotSpotPercent())
                     .arg(c->cNamePosition())
                     .arg(c->cPositionChanged ? QStringLiteral(" marked") : QString());
    return parts;
}

// A view (a zoom, a scroll) changes nothing a save writes: the first relationship it changed.
inline QString viewChanged(const QStringList& pBefore, const QStringList& pAfter)
{
    if (pBefore.size() != pAfter.size())
        return QStringLiteral("a view changed the relationships: %1 before, %2 after").arg(pBefore.size()).arg(pAfter.size());
    for (qsizetype i = 0; i < pBefore.size(); ++i)
        if (pBefore[i] != pAfter[i])
            return QStringLiteral("a view changed what a save writes: %1 before, %2 after").arg(pBefore[i], pAfter[i]);
    return QString();
}

// How the model opened again differs from what the window showed before the save that closed
// it; empty when it shows the same. The load numbers the z-orders anew (each layer in a band of
// its own) and selects nothing; everything else the window showed comes back: the places (above
// natural size a pixel may lie between two model units), sizes, formats and relationships.
// Relationships are compared by their ends, docks and hot spots, not their routes, which the
// opened window makes anew.
inline QString reopenedDifference(const Shown& pBefore, const Shown& pAfter)
{
    if (pBefore.ExactZoom != pAfter.ExactZoom || pBefore.ScrollX != pAfter.ScrollX || pBefore.ScrollY != pAfter.ScrollY)
        return QStringLiteral("the view at %1 % %2,%3 opened at %4 % %5,%6")
            .arg(pBefore.ExactZoom)
            .arg(pBefore.ScrollX)
            .arg(pBefore.ScrollY)
            .arg(pAfter.ExactZoom)
            .arg(pAfter.ScrollX)
            .arg(pAfter.ScrollY);
    const int slack = pBefore.ExactZoom > 100 ? 1 : 0;
    static const QRegularExpression zorder(QStringLiteral(" z=-?\\d+"));
    QHash<QString, const ObjectShown*> objects;
    for (const ObjectShown& o : pAfter.Objects)
        objects.insert(o.Occ, &o);
    if (objects.size() != qsizetype(pBefore.Objects.size()))
        return QStringLiteral("%1 objects instead of %2").arg(objects.size()).arg(pBefore.Objects.size());
    for (const ObjectShown& x : pBefore.Objects) {
        const ObjectShown* y = objects.value(x.Occ);
        if (!y)
            return QStringLiteral("object %1 is missing").arg(x.Occ);
        QString fx = x.Fields, fy = y->Fields;
        fx.remove(zorder);
        fy.remove(zorder);
        if (fx != fy || x.Name != y->Name)
            return QStringLiteral("object %1 differs:\n  shown  %2 %3\n  opened %4 %5").arg(x.Occ, x.Name, fx, y->Name, fy);
        // Every object the window shows stands inside the work area (35 units or more from its
        // start): the load shows it where the window did.
        const bool leftKept = std::abs(x.WorkLeft - y->WorkLeft) <= slack;
        const bool topKept = std::abs(x.WorkTop - y->WorkTop) <= slack;
        if (!leftKept || !topKept)
            return QStringLiteral("object %1 stood at %2,%3 and opened at %4,%5 (%6 %)")
                .arg(x.Occ)
                .arg(x.WorkLeft)
                .arg(x.WorkTop)
                .arg(y->WorkLeft)
                .arg(y->WorkTop)
                .arg(pBefore.ExactZoom);
    }
    QHash<QString, const ConnectorShown*> connectors;
    for (const ConnectorShown& c : pAfter.Connectors)
        connectors.insert(c.Occ, &c);
    if (connectors.size() != qsizetype(pBefore.Connectors.size()))
        return QStringLiteral("%1 relationships instead of %2").arg(connectors.size()).arg(pBefore.Connectors.size());
    for (const ConnectorShown& x : pBefore.Connectors) {
        const ConnectorShown* y = connectors.value(x.Occ);
        if (!y)
            return QStringLiteral("relationship %1 is missing").arg(x.Occ);
        if (x.Fields != y->Fields || x.HotSpot != y->HotSpot || x.Description != y->Description)
            return QStringLiteral("relationship %1 differs:\n  shown  %2 hot spot %3\n  opened %4 hot spot %5")
                .arg(x.Occ, x.Fields)
                .arg(x.HotSpot)
                .arg(y->Fields)
                .arg(y->HotSpot);
    }
    return QString();
}

// ---- a run -----------------------------------------------------------------------------------------

struct Config
{
    int Objects = 20;
    bool Pictures = true;
    // The history keeps whole-model snapshots, as it once did.
    bool WholeSnapshots = false;
    // At the end the whole history is walked back and forward again.
    bool FinalWalk = true;
    // After every capture, undo and redo each snapshot the history keeps is compared with the one
    // a look at every control took with it (the long mode).
    bool VerifySteps = false;
    // Each state is written to this file, for a comparison of two runs.
    QString DumpFile;
    // A placement stacks every control, as the window once did (for a comparison of two runs).
    bool StackEveryControl = false;
    // A step that runs longer ends the run (a dialog nobody answers). Under the sanitizers on a
    // busy machine a paste or a key move on a model that pastes grew to many thousand objects
    // takes over a minute.
    int StepSeconds = 300;
};

struct Outcome
{
    bool Failed = false;
    int FailedStep = -1;  // index of the step after which an invariant broke; -1 for the set-up
    QString Message;
    int StepsRun = 0;
    int Undos = 0, Redos = 0, Compared = 0, Saves = 0;
};

class Runner
{
public:
    explicit Runner(const Config& pConfig)
        : FConfig(pConfig), FWorld([objects = pConfig.Objects](modelopentest::World& pWorld) {
              writeModel(pWorld, objects);
          })
    {
    }

    TfrmModel* model() { return FWorld.main().FModelWindow(); }
    InputWorld& world() { return FWorld; }

    Outcome run(const Sequence& pSteps)
    {
        Outcome out;
        if (!FWorld.Problem.isEmpty() || !FWorld.open()) {
            out.Failed = true;
            out.Message = QStringLiteral("the world could not be made: ") + FWorld.Problem;
            return out;
        }
        TfrmMDI& main = FWorld.main();
        // The autosave's minute falls on another step at every run (a run takes minutes, and
        // longer on a busy machine), and a save on it changes what later steps do: without it
        // a sequence runs the same each time, and a failing one can be cut down.
        main.tmrAutosave->stop();
#ifndef VIMO_RANDOM_EDIT_BEFORE_HISTORY
        main.EditorServices.UndoStack.WholeSnapshots = FConfig.WholeSnapshots;
        kClassUndoStack::VerifySteps = FConfig.VerifySteps;
#endif
        TfrmModel::VerifyStacking = true;
        TfrmModel::StackPlacedEveryControl = FConfig.StackEveryControl;
        // Every relationship dialog takes its first type; the rename dialog is the rename step's;
        // the explorer's rebuild after a reload closes its own window when done; any other
        // dialog (the properties a right click or a double click opens) is closed unanswered, as
        // a person who opened it by chance does.
        vimotest::onEveryModal<QDialog>(&main, [](QDialog* pDialog) {
            if (auto* types = qobject_cast<TfrmInsertConnection*>(pDialog))
                QTest::mouseClick(types->btnSave, Qt::LeftButton);
            else if (!qobject_cast<TfrmEditObjName*>(pDialog) && !qobject_cast<TfrmProjectTree*>(pDialog))
                pDialog->reject();
        });
        FWorld.pointTo(QPoint(400, 300));
        QApplication::processEvents();
        // By hand, VIMO_RANDOM_EDIT_DUMP names a file that gets the state after every step.
        if (FConfig.DumpFile.isEmpty())
            FConfig.DumpFile = qEnvironmentVariable("VIMO_RANDOM_EDIT_DUMP");
        if (FConfig.DumpFile.size()) {
            FDump.setFileName(FConfig.DumpFile);
            FDump.open(QIODevice::WriteOnly | QIODevice::Truncate);
        }
        FReset();
        FPrevious = FTake();
        // A step that waits for ever (a dialog nobody answers) ends the run with its name.
        std::atomic<int> current{-1};
        std::atomic<bool> done{false};
        std::thread watchdog([&] {
            int seen = -2;
            auto since = std::chrono::steady_clock::now();
            while (!done) {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                if (current != seen) {
                    seen = current;
                    since = std::chrono::steady_clock::now();
                } else if (std::chrono::steady_clock::now() - since > std::chrono::seconds(FConfig.StepSeconds)) {
                    const int at = seen;
                    std::fprintf(stderr, "random editing: step %d (%s) ran for %d s; given up\n", at,
                                 at >= 0 && at < int(pSteps.size()) ? qPrintable(pSteps[size_t(at)].text())
                                                                     : "the walk through the history, the last save or the reopening",
                                 FConfig.StepSeconds);
                    std::fflush(stderr);
                    std::abort();
                }
            }
        });
        struct Join
        {
            std::atomic<bool>& Done;
            std::thread& Thread;
            ~Join()
            {
                Done = true;
                Thread.join();
            }
        } join{done, watchdog};
        FWatched = &current;
        struct Unwatch
        {
            std::atomic<int>*& Watched;
            ~Unwatch() { Watched = nullptr; }
        } unwatch{FWatched};
        const bool trace = qEnvironmentVariableIsSet("VIMO_RANDOM_EDIT_TRACE");
        const auto traceStart = std::chrono::steady_clock::now();
        for (size_t i = 0; i < pSteps.size(); ++i) {
            const Step& step = pSteps[i];
            current = int(i);
            if (trace) {
                // The depth of the explorer's chosen node: the commands follow it.
                int depth = -1;
                const QList<QTreeWidgetItem*> chosen = main.treProcessExplorer->selectedItems();
                for (const QTreeWidgetItem* n = chosen.isEmpty() ? nullptr : chosen.front(); n; n = n->parent())
                    ++depth;
                // The model's size and the time since the run began tell a slow guard on a grown
                // model from a step that never ends.
                std::fprintf(stderr, "step %zu at %lld ms, %zu objects, %zu relationships: %s (history %d/%d, undo %d, editable %d, mode %d/%d, active %s, node %d)\n", i,
                             qint64(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - traceStart).count()),
                             size_t(model()->cObjects().size()), size_t(model()->cConnectors().size()), qPrintable(step.text()),
                             main.EditorServices.UndoStack.Position, main.EditorServices.UndoStack.Count,
                             main.cAction(QStringLiteral("actEditUndo"))->isEnabled(), main.ModelEditable, model()->EditMode, FWorld.services().EditMode,
                             QApplication::activeWindow() ? qPrintable(QApplication::activeWindow()->objectName())
                                                          : "none", depth);
            }
            if (trace)
                for (const comTObj* o : model()->cObjects())
                    if (o->cDocking || o->cDockingStatic)
                        std::fprintf(stderr, "  marks on %s: %d %d\n", qPrintable(o->cObjectOccID), o->cDocking, o->cDockingStatic);
            const kClassUndoStack& undo = main.EditorServices.UndoStack;
            const int countBefore = undo.Count, positionBefore = undo.Position;
            const TfrmModel* window = model();
            QString problem = FPerform(step, out);
            // Only a reload may put another window in its place; any other step that does is
            // reported, never read through the window it closed.
            if (problem.isEmpty() && model() != window && step.Kind != QLatin1String("reload"))
                problem = QStringLiteral("the step left the model's window for %1")
                              .arg(model() ? model()->ModelID : QStringLiteral("none"));
            if (::testing::Test::HasFatalFailure()) {
                out.Failed = true;
                out.FailedStep = int(i);
                out.Message = QStringLiteral("a step's own check failed");
                return out;
            }
            QApplication::processEvents();
            ++out.StepsRun;
            QString broken = problem;
            if (broken.isEmpty())
                broken = FCheck(step, countBefore, positionBefore, out);
            if (FDump.isOpen())
                FDumpState(int(i), step);
            if (!broken.isEmpty()) {
                out.Failed = true;
                out.FailedStep = int(i);
                out.Message = broken;
                return out;
            }
        }
        // The walk, the last save and the reopening are timed step by step as well: on a model
        // that pastes grew, the walk through every step of the history, each checked, takes
        // minutes under the sanitizers, more than one step may.
        current = int(pSteps.size());
        if (FConfig.FinalWalk) {
            const QString broken = FWalk(out);
            if (!broken.isEmpty()) {
                out.Failed = true;
                out.FailedStep = int(pSteps.size());
                out.Message = QStringLiteral("walking the history: ") + broken;
                return out;
            }
        }
        // Every run ends with a save of what the window shows, and the model closed and opened
        // again shows the same.
        Step save;
        save.Kind = QStringLiteral("save");
        ++current;
        if (const QString broken = FPerform(save, out); !broken.isEmpty()) {
            out.Failed = true;
            out.FailedStep = int(pSteps.size());
            out.Message = QStringLiteral("the last save: ") + broken;
            return out;
        }
        Step reload;
        reload.Kind = QStringLiteral("reload");
        ++current;
        if (const QString broken = FPerform(reload, out); !broken.isEmpty()) {
            out.Failed = true;
            out.FailedStep = int(pSteps.size());
            out.Message = QStringLiteral("after the last save: ") + broken;
        }
        return out;
    }

private:
    // ---- input helpers ----
    QWidget* canvas() { return FWorld.canvas; }
    QRect client() { return QRect(0, 0, model()->ClientWidth(), model()->ClientHeight()); }
    QPoint pointOf(int pX, int pY)
    {
        const QRect area = client().adjusted(12, 12, -12, -12);
        return QPoint(area.left() + pX % std::max(1, area.width()), area.top() + pY % std::max(1, area.height()));
    }
    // The n-th object whose centre the person can reach in the drawing area; null for none.
    comTObj* objectInView(int pN, bool pSmallOnly = false, bool pResizable = false)
    {
        std::vector<comTObj*> candidates;
        const QRect area = client().adjusted(10, 10, -10, -10);
        const std::vector<const comTObj*> selected = selectedObjects();
        for (comTObj* o : model()->cObjects()) {
            if (!o->Visible || o->cObjOccType == 81 || (pResizable && !o->cIsResizable()))
                continue;
            if (pSmallOnly && (o->cObjOccType == 145 || o->cObjOccType == 146 || o->cObjOccType == 80))
                continue;
            if (area.contains(InputWorld::centre(o)) && !opensOnPress(InputWorld::centre(o), selected))
                candidates.push_back(o);
        }
        return candidates.empty() ? nullptr : candidates[size_t(pN) % candidates.size()];
    }
    // Whether a press at the point lands on a mark that opens something else (a sub-level, a
    // model the object is allotted to, a link) instead of taking the object: the window would be
    // left for another one, which is not an edit. The press goes where the window sends it: to a
    // handle of the one selected object, else to the topmost object under it, which hands it to
    // a selected object under the pointer; the marks asked are those of the object that takes it.
    bool opensOnPress(const QPoint& pAt) { return opensOnPress(pAt, selectedObjects()); }
    std::vector<const comTObj*> selectedObjects()
    {
        std::vector<const comTObj*> selected;
        for (const comTObj* o : model()->cObjects())
            if (o->Visible && o->cSelected())
                selected.push_back(o);
        return selected;
    }
    // pSelected: the selected objects, looked for once by a caller that asks for many points
    // (the window's own look-ups walk every object each time).
    bool opensOnPress(const QPoint& pAt, const std::vector<const comTObj*>& pSelected)
    {
        TfrmModel* m = model();
        int code = -1;
        bool header = false;
        comTObj* o = pSelected.size() == 1 ? m->FFindResizeHandle(pAt, code, header) : nullptr;
        if (o && code >= 0 && code <= 3)
            return false;  // a resize starts
        for (int i = m->cControlCount() - 1; !o && i >= 0; --i) {
            comTObj* candidate = m->cObject(i);
            if (candidate && candidate->Visible && QRect(candidate->Left, candidate->Top, candidate->Width,
                                                         candidate->Height).contains(pAt))
                o = candidate;
        }
        if (!o || m->FIsShapeInterior(o, pAt.x() - o->Left, pAt.y() - o->Top))
            return false;
        bool handedOver = o->cSelected();
        const auto under = [&](const comTObj* pSelectedOne) {
            return QRect(pSelectedOne->Left, pSelectedOne->Top, pSelectedOne->Width + 1, pSelectedOne->Height + 1)
                .contains(pAt);
        };
        if (!handedOver && std::any_of(pSelected.begin(), pSelected.end(), under)) {
            comTObj* selected = m->FSelectedObjectAtPoint(pAt, o);
            handedOver = selected && selected != o;
            if (handedOver)
                o = selected;
        }
        const int x = pAt.x() - o->Left, y = pAt.y() - o->Top;
        const int link = o->cIsOverLink(x, y);
        const bool mark = o->cIsOverSublevelChild(x, y) || o->cIsOverSublevelAlloc(x, y) || (link >= 1 && link <= 3);
        // An unselected object that keeps the press gives it to a relationship over it (asked
        // only over a mark: the look at every relationship is the costly one).
        return mark && (handedOver || !m->FCxnAtPoint(pAt));
    }
    // A point of the drawing area no object covers, near the fractions given; none when every
    // try meets an object.
    std::optional<QPoint> emptyPoint(int pX, int pY)
    {
        for (int attempt = 0; attempt < 12; ++attempt) {
            const QPoint at = pointOf(pX + attempt * 1777, pY + attempt * 3331);
            bool covered = false;
            for (const comTObj* o : model()->cObjects())
                if (o->Visible && QRect(o->Left - 6, o->Top - 6, o->Width + 12, o->Height + 12).contains(at))
                    covered = true;
            if (!covered && !model()->FCxnAtPoint(at))
                return at;
        }
        return std::nullopt;
    }
    // A dialog that closed, or the explorer's reload, leaves the main window the active one on a
    // desktop; the offscreen platform leaves that to the person.
    void activateMain()
    {
        if (QApplication::activeWindow() == &FWorld.main() || QApplication::activeModalWidget())
            return;
        FWorld.main().activateWindow();
        QApplication::setActiveWindow(&FWorld.main());
        QApplication::processEvents();
    }
    // A key typed with the pointer over the drawing area, the main window active.
    void key(int pKey, Qt::KeyboardModifiers pKeys = {})
    {
        activateMain();
        FWorld.key(pKey, pKeys);
    }
    bool command(const char* pName)
    {
        QAction* action = FWorld.main().cAction(QLatin1String(pName));
        if (!action || !action->isEnabled())
            return false;
        action->trigger();
        QApplication::processEvents();
        return true;
    }
    void leaveModes()
    {
        // The person goes back to plain editing, as the Escape key does.
        if (model()->EditMode != 0 || FWorld.services().EditMode != 0)
            key(Qt::Key_Escape);
    }
    // A wheel turn over the drawing area, which passes it on to the window (a sent event does
    // not travel up by itself).
    void wheel(const QPoint& pAt, const QPoint& pAngle)
    {
        QWheelEvent event(QPointF(pAt), QPointF(canvas()->mapToGlobal(pAt)), QPoint(), pAngle, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(model(), &event);
        QApplication::processEvents();
    }
    // A point on the relationship's line as last painted: near its origin or its destination
    // end (pEnd 0, 1) or on its middle segment (2).
    std::optional<QPoint> onConnector(const comTCxn* pConnector, int pEnd)
    {
        const int count = pConnector->cDrawQuant();
        if (count < 2)
            return std::nullopt;
        const auto& points = pConnector->cDrawPoints();
        QPoint a, b;
        if (pEnd == 0) {
            a = points[0];
            b = points[1];
        } else if (pEnd == 1) {
            a = points[size_t(count - 1)];
            b = points[size_t(count - 2)];
        } else {
            a = points[size_t((count - 1) / 2)];
            b = points[size_t((count - 1) / 2 + 1)];
        }
        const int length = std::abs(b.x() - a.x()) + std::abs(b.y() - a.y());
        if (length < 8)
            return std::nullopt;
        const int along = pEnd == 2 ? length / 2 : std::min(10, length / 2);
        const QPoint at = a + (b - a) * along / length;
        if (!client().adjusted(4, 4, -4, -4).contains(at))
            return std::nullopt;
        return at;
    }
    comTCxn* connectorInView(int pN)
    {
        std::vector<comTCxn*> candidates;
        for (comTCxn* c : model()->cConnectors())
            if (c->cVisible && c->cOrigin() && c->cDestiny()
                && client().contains(InputWorld::centre(c->cOrigin()))
                && client().contains(InputWorld::centre(c->cDestiny())))
                candidates.push_back(c);
        return candidates.empty() ? nullptr : candidates[size_t(pN) % candidates.size()];
    }

    // The model places of the window's objects and whether each is selected.
    std::map<QString, std::pair<QPoint, bool>> FModelPlaces()
    {
        TfrmModel* m = model();
        std::map<QString, std::pair<QPoint, bool>> places;
        const int sx = m->HorzScrollBar->value(), sy = m->VertScrollBar->value();
        for (const comTObj* o : m->cObjects())
            places[o->cObjectOccID] = {o->cLogicalPositionAt(sx, sy, m->Zoom), o->cSelected()};
        return places;
    }
    // After a move of the selection, at any zoom: every selected object moved by the step in
    // model units, every other object stayed; empty too when the step moved nothing (or made
    // no move, as a drag that drew a relationship).
    QString FMovedByOneStep(const std::map<QString, std::pair<QPoint, bool>>& pBefore, const QPoint& pStep)
    {
        const kClassUndoStack& undo = FWorld.main().EditorServices.UndoStack;
        if (undo.Position < 1 || undo.Snapshots[size_t(undo.Position - 1)].Description != QLatin1String("Move objects"))
            return QString();
        const auto after = FModelPlaces();
        bool moved = false;
        for (const auto& [occ, then] : pBefore)
            if (const auto now = after.find(occ); now != after.end() && now->second.first != then.first)
                moved = true;
        if (!moved)
            return QString();
        QStringList found;
        for (const auto& [occ, then] : pBefore) {
            const auto now = after.find(occ);
            if (now == after.end())
                continue;
            // Selected as the move left it: a press on an object outside the selection takes it
            // alone.
            const bool selected = now->second.second;
            const QPoint expected = then.first + (selected ? pStep : QPoint());
            if (now->second.first != expected)
                found << QStringLiteral("%1%2 at %3,%4 went to %5,%6")
                             .arg(occ, selected ? QStringLiteral(" (selected)") : QString())
                             .arg(then.first.x())
                             .arg(then.first.y())
                             .arg(now->second.first.x())
                             .arg(now->second.first.y());
        }
        if (found.isEmpty())
            return QString();
        return QStringLiteral("a move by %1,%2 model units at %3 % drifted: ")
                   .arg(pStep.x())
                   .arg(pStep.y())
                   .arg(model()->Zoom)
               + found.mid(0, 6).join(QStringLiteral("; "));
    }

    // ---- the steps ----
    // Performs the step; a text when the step itself went wrong in a way a person would see.
    QString FPerform(const Step& pStep, Outcome& pOut)
    {
        const std::array<int, 4>& a = pStep.Args;
        const QString& kind = pStep.Kind;
        TfrmModel* m = model();
        if (!m)
            return QStringLiteral("no model window");
        activateMain();
        if (kind == QLatin1String("click") || kind == QLatin1String("ctrlclick")) {
            if (comTObj* o = objectInView(a[0])) {
                // A few pixels off the centre, but never onto a mark that opens another model.
                QPoint at = InputWorld::centre(o) + QPoint(a[1] % 9 - 4, a[2] % 9 - 4);
                if (opensOnPress(at))
                    at = InputWorld::centre(o);
                FWorld.click(at, kind == QLatin1String("ctrlclick") ? Qt::ControlModifier : Qt::NoModifier);
            }
        } else if (kind == QLatin1String("empty")) {
            if (const auto at = emptyPoint(a[0], a[1]))
                FWorld.click(*at);
        } else if (kind == QLatin1String("band")) {
            if (const auto from = emptyPoint(a[0], a[1])) {
                const QPoint to = pointOf(a[2], a[3]);
                FWorld.drag(*from, to, a[0] % 4 == 0 ? Qt::ControlModifier : Qt::NoModifier);
            }
        } else if (kind == QLatin1String("arrow") || kind == QLatin1String("nudge")) {
            static const int keys[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down};
            static const QPoint directions[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
            const int repeat = 1 + a[2] % 3;
            const Qt::KeyboardModifiers with = kind == QLatin1String("nudge") ? Qt::ControlModifier
                                               : a[1] % 3 == 0                ? Qt::ShiftModifier
                                                                              : Qt::NoModifier;
            // One step in model units: the screen step at the zoom, at least a pixel, turned back.
            const int units = (with & Qt::ControlModifier) ? 1 : (with & Qt::ShiftModifier) ? 64 : 8;
            const int pixels = std::max(1, int(std::lround(units * m->Zoom / 100.0)));
            const int step = m->Zoom > 0 ? int(std::lround(100.0 * pixels / m->Zoom)) : pixels;
            for (int r = 0; r < repeat; ++r) {
                const auto before = FModelPlaces();
                key(keys[a[0] % 4], with);
                if (const QString drift = FMovedByOneStep(before, directions[a[0] % 4] * step); !drift.isEmpty())
                    return drift;
            }
        } else if (kind == QLatin1String("drag")) {
            if (comTObj* o = objectInView(a[0], a[3] % 3 != 0)) {
                const QPoint from = InputWorld::centre(o);
                const QPoint to = from + QPoint(a[1] % 241 - 120, a[2] % 181 - 90);
                if (client().contains(to)) {
                    const auto before = FModelPlaces();
                    FWorld.drag(from, to);
                    if (const QString drift = FMovedByOneStep(before, m->DragBoundsEnd - m->DragBoundsStart); !drift.isEmpty())
                        return drift;
                }
            }
        } else if (kind == QLatin1String("resize")) {
            if (comTObj* o = objectInView(a[0], false, true)) {
                FWorld.click(InputWorld::centre(o));
                QApplication::processEvents();
                // The handles lie on the edges of the one selected object: the person aims at one.
                const QPoint centre = InputWorld::centre(o);
                const QPoint tries[] = {{o->cRight() - 1, centre.y()}, {centre.x(), o->cBottom() - 1},
                                        {o->Left + 1, centre.y()},     {centre.x(), o->Top + 1},
                                        {o->cRight() + 2, centre.y()}, {centre.x(), o->cBottom() + 2}};
                for (int t = 0; t < 6; ++t) {
                    const QPoint at = tries[size_t((a[1] + t) % 6)];
                    int code = -1;
                    bool header = false;
                    if (m->FFindResizeHandle(at, code, header) == o) {
                        const QPoint by = (code == 0 || code == 2) ? QPoint(a[2] % 121 - 60, 0) : QPoint(0, a[2] % 121 - 60);
                        FWorld.pointTo(at);
                        FWorld.drag(at, at + by);
                        break;
                    }
                }
            }
        } else if (kind == QLatin1String("palette")) {
            if (const auto at = emptyPoint(a[0], a[1])) {
                InputWorld::clickButton(FWorld.sidebar("btnSidebarTasks"));
                FWorld.click(*at);
                leaveModes();
            }
        } else if (kind == QLatin1String("tool")) {
            comTObj* from = objectInView(a[0], true);
            comTObj* to = objectInView(a[1], true);
            if (from && to && from != to) {
                InputWorld::clickButton(FWorld.sidebar("btnModeConnector"));
                FWorld.drag(InputWorld::centre(from), InputWorld::centre(to));
                leaveModes();
            }
        } else if (kind == QLatin1String("cxnpress")) {
            if (comTCxn* c = connectorInView(a[0]))
                if (const auto at = onConnector(c, a[1] % 3); at && !opensOnPress(*at))
                    FWorld.click(*at, a[2] % 5 == 0 ? Qt::ControlModifier : Qt::NoModifier);
        } else if (kind == QLatin1String("cxnend")) {
            comTCxn* c = connectorInView(a[0]);
            comTObj* target = objectInView(a[2], true);
            if (c && target)
                if (const auto at = onConnector(c, a[1] % 2); at && !opensOnPress(*at)) {
                    FWorld.click(*at);
                    FWorld.drag(*at, InputWorld::centre(target));
                }
        } else if (kind == QLatin1String("rightdrag")) {
            if (const auto from = emptyPoint(a[0], a[1])) {
                const QPoint to = pointOf(a[2], a[3]);
                FWorld.press(*from, Qt::RightButton);
                for (int s = 1; s <= 3; ++s)
                    FWorld.pointTo(*from + (to - *from) * s / 3, Qt::RightButton);
                FWorld.release(to, Qt::RightButton);
                if (m->PopupMenu)
                    m->PopupMenu->hide();
                if (m->popObject)
                    m->popObject->hide();
            }
        } else if (kind == QLatin1String("delete")) {
            key(Qt::Key_Delete);
        } else if (kind == QLatin1String("copy")) {
            command("actEditCopy");
        } else if (kind == QLatin1String("paste")) {
            if (const auto at = emptyPoint(a[0], a[1])) {
                FWorld.pointTo(*at);
                command("actEditPasteOccurrence");
            }
        } else if (kind == QLatin1String("cut")) {
            // Copy, then Delete: the program has no cut command of its own.
            if (command("actEditCopy"))
                key(Qt::Key_Delete);
        } else if (kind == QLatin1String("selectall")) {
            key(Qt::Key_A, Qt::ControlModifier);
        } else if (kind == QLatin1String("rename")) {
            comTObj* o = objectInView(a[0], true);
            if (o && o->cObjOccType == 190) {
                const QString name = QStringLiteral("Renamed %1").arg(a[1]);
                FWorld.onModal<TfrmEditObjName>(
                    [name](TfrmEditObjName* pDialog) { modelinputtest::typeObjectName(pDialog, name); });
                FWorld.pointTo(InputWorld::centre(o));
                key(Qt::Key_F2);
                // The main window is the active one again, as it is when the dialog closes.
                FWorld.main().activateWindow();
                QApplication::setActiveWindow(&FWorld.main());
                QApplication::processEvents();
            }
        } else if (kind == QLatin1String("front")) {
            if (comTObj* o = objectInView(a[0])) {
                FWorld.click(InputWorld::centre(o), {}, Qt::RightButton);
                QAction* entry = m->findChild<QAction*>(a[1] % 2 ? QStringLiteral("actObjBringToFront")
                                                                 : QStringLiteral("actObjSendToBack"));
                if (entry && entry->isEnabled() && entry->isVisible())
                    entry->trigger();
                if (m->popObject)
                    m->popObject->hide();
                QApplication::processEvents();
            }
        } else if (kind == QLatin1String("align")) {
            static const char* const names[] = {"actToolsAlignLeft",         "actToolsAlignRight",
                                                "actToolsAlignTop",          "actToolsAlignBottom",
                                                "actToolsAlignCenter",       "actToolsAlignMiddle",
                                                "actToolsDistributeHorizontally", "actToolsDistributeVertically"};
            command(names[a[0] % 8]);
        } else if (kind == QLatin1String("zoom")) {
            // Mostly back towards natural size, so that most of the history is met at its zoom.
            const bool in = m->Zoom < 100 ? a[0] % 4 != 0 : m->Zoom > 100 ? a[0] % 4 == 0 : a[0] % 2 == 0;
            FWorld.pointTo(pointOf(a[1], a[2]));
            const QStringList saved = savedOfRelationships(m);
            command(in ? "actViewZoomIn" : "actViewZoomOut");
            if (model() == m)
                return viewChanged(saved, savedOfRelationships(m));
        } else if (kind == QLatin1String("zoomto")) {
            // The main window's zoom box, stepped with the arrow keys from its first level, to
            // one of the zooms whose pixels turn back to model units unevenly.
            static const int levels[] = {0, 5, 6};
            if (QComboBox* box = FWorld.main().cboZoom; box && box->isEnabled()) {
                FWorld.pointTo(pointOf(a[1], a[2]));
                const QStringList saved = savedOfRelationships(m);
                box->setFocus();
                QTest::keyClick(box, Qt::Key_Home);
                for (int i = 0; i < levels[a[0] % 3]; ++i)
                    QTest::keyClick(box, Qt::Key_Down);
                QApplication::processEvents();
                if (model() == m)
                    return viewChanged(saved, savedOfRelationships(m));
            }
        } else if (kind == QLatin1String("pattern")) {
            if (const auto at = emptyPoint(a[0], a[1])) {
                static const char* const entries[] = {"mnuBpmnActivityH", "mnuBpmnActivityV", "mnuBpmnAndH",
                                                      "mnuBpmnAndV",      "mnuBpmnXorOnlyH",  "mnuBpmnXorEventV"};
                FWorld.click(*at, {}, Qt::RightButton);
                QMenu* menu = m->popBPMN;
                if (menu && m->PopupMenu == menu) {
                    if (QAction* entry = menu->findChild<QAction*>(QLatin1String(entries[a[2] % 6]))) {
                        if (entry->menu() && !entry->menu()->actions().isEmpty()) {
                            const QList<QAction*> counts = entry->menu()->actions();
                            entry = counts[a[3] % std::min<qsizetype>(3, counts.size())];
                        }
                        if (entry->isEnabled())
                            entry->trigger();
                    }
                }
                if (menu)
                    menu->hide();
                QApplication::processEvents();
            }
        } else if (kind == QLatin1String("scroll")) {
            const int notches = 1 + a[1] % 3;
            const int sign = a[0] % 2 ? 1 : -1;
            const QPoint at = pointOf(a[2], a[3]);
            FWorld.pointTo(at);
            const QStringList saved = savedOfRelationships(m);
            wheel(at, a[0] % 4 < 2 ? QPoint(0, sign * 120 * notches) : QPoint(sign * 120 * notches, 0));
            if (model() == m)
                return viewChanged(saved, savedOfRelationships(m));
        } else if (kind == QLatin1String("save")) {
            if (m->Changed) {
                if (!command("actModelSave"))
                    return QStringLiteral("the save command was not offered on a changed model");
                if (m->Changed)
                    return QStringLiteral("the save left the model changed");
                ++pOut.Saves;
                return FSavedRowsCheck();
            }
        } else if (kind == QLatin1String("undo") || kind == QLatin1String("redo")) {
            // One to three in a row, each pressed and checked on its own by FCheck.
            FRepeat = 1 + a[0] % 3;
        } else if (kind == QLatin1String("reload")) {
            // The refresh saves, closes and opens the model again: it shows what the window did.
            const Shown before = takeShown(m, canvas(), false);
            if (command("actFileRefresh")) {
                FWorld.model = model();
                FWorld.canvas = model() ? model()->findChild<QWidget*>(QStringLiteral("pnlCanvas")) : nullptr;
                if (!FWorld.model || !FWorld.canvas)
                    return QStringLiteral("the model did not open again");
                FReset();
                if (const QString moved = reopenedDifference(before, takeShown(model(), canvas(), false)); !moved.isEmpty())
                    return QStringLiteral("the model opened again shows otherwise than the window did: ") + moved;
            }
        }
        return QString();
    }

    // ---- the checks ----
    struct Recorded
    {
        bool Known = false;
        Shown State;
        // Other views of the newest step that no snapshot was taken for (after a zoom, a scroll
        // or a step that changed nothing the history keeps): an undo back gives the snapshot,
        // which is the state the step was recorded with or, where the snapshot was taken again
        // without a new step, one of these.
        std::vector<Shown> Later;
    };

    Shown FTake() { return takeShown(model(), canvas(), FConfig.Pictures); }
    // The state as the history's snapshot at the position stands for it.
    Recorded FRecord(const Shown& pState, int pPosition)
    {
        Recorded r{true, pState, {}};
        const kClassUndoStack& undo = FWorld.main().EditorServices.UndoStack;
        r.State.SnapshotZoom = pPosition >= 0 && pPosition < int(undo.Snapshots.size())
                                   ? double(undo.Snapshots[size_t(pPosition)].Zoom)
                                   : pState.ExactZoom;
        return r;
    }

    void FReset()
    {
        FHistory.clear();
        const kClassUndoStack& undo = FWorld.main().EditorServices.UndoStack;
        FHistory.resize(size_t(kClassUndoStack::kSnapshotSlots));
        if (undo.Position >= 0)
            FHistory[size_t(undo.Position)] = FRecord(FTake(), undo.Position);
    }

    // Outside a relationship being drawn or re-attached no object shows the tool's dock marks.
    QString FToolMarksCheck()
    {
        TfrmModel* m = model();
        if (m->EditMode != 0 || (m->comTDock1 && m->comTDock1->cDrawing))
            return QString();
        for (const comTObj* o : m->cObjects())
            if (o->cDocking || o->cDockingStatic)
                return QStringLiteral("object %1 still shows the connection tool's dock marks").arg(o->cObjectOccID);
        return QString();
    }

    // No object stands before the margin's first pixel: the model opened again would show it on
    // that pixel.
    static QString FMarginCheck(const Shown& pNow)
    {
        if (!(pNow.ExactZoom > 0))
            return QString();
        const int first = firstPixelAtZoom(pNow.ExactZoom);
        for (const ObjectShown& o : pNow.Objects)
            if (o.WorkLeft < first || o.WorkTop < first)
                return QStringLiteral("object %1 stands at %2,%3 (model %4,%5), before the margin's first pixel %6 at %7 %")
                    .arg(o.Occ)
                    .arg(o.WorkLeft)
                    .arg(o.WorkTop)
                    .arg(o.ModelLeft)
                    .arg(o.ModelTop)
                    .arg(first)
                    .arg(pNow.ExactZoom);
        return QString();
    }

    // The step's effect on the history and what it must have given back.
    QString FCheck(const Step& pStep, int pCountBefore, int pPositionBefore, Outcome& pOut)
    {
        if (const QString marks = FToolMarksCheck(); !marks.isEmpty())
            return marks;
        // Every snapshot the step took from the window's change log equals the one a look at
        // every control takes (the test program takes both).
        if (!kClassUndoStack::ChangesFaults.isEmpty())
            return kClassUndoStack::ChangesFaults.front();
        // Every stacking after a placement equals the one of every control.
        if (!TfrmModel::StackingFaults.isEmpty())
            return TfrmModel::StackingFaults.front();
        const kClassUndoStack& undo = FWorld.main().EditorServices.UndoStack;
        const bool isUndo = pStep.Kind == QLatin1String("undo"), isRedo = pStep.Kind == QLatin1String("redo");
        if (undo.Count < 0 || undo.Count >= kClassUndoStack::kSnapshotSlots || undo.Position >= undo.Count
            || (undo.Count > 0 && undo.Position < 0))
            return QStringLiteral("the history stands at %1 of %2").arg(undo.Position).arg(undo.Count);
        if (isUndo || isRedo) {
            // The repeated keys: each one is checked on its own. A command the main window does not
            // offer at that moment does nothing, as for the person who pressed its key.
            int pressed = 0;
            int count = pCountBefore, position = pPositionBefore;
            QAction* command = FWorld.main().cAction(isUndo ? QStringLiteral("actEditUndo") : QStringLiteral("actEditRedo"));
            for (;;) {
                ++pressed;
                const bool offered = command->isEnabled();
                key(isUndo ? Qt::Key_Z : Qt::Key_X, Qt::ControlModifier);
                if (undo.Count != count)
                    return QStringLiteral("an undo or redo changed the history's length from %1 to %2").arg(count).arg(undo.Count);
                const int expected = !offered ? position
                                     : isUndo ? (position > 0 ? position - 1 : position)
                                              : (count - position > 1 ? position + 1 : position);
                if (undo.Position != expected)
                    return QStringLiteral("the history went to %1 instead of %2 (undo %3, redo %4 offered; last message: %5)")
                        .arg(undo.Position)
                        .arg(expected)
                        .arg(FWorld.main().cAction(QStringLiteral("actEditUndo"))->isEnabled())
                        .arg(FWorld.main().cAction(QStringLiteral("actEditRedo"))->isEnabled())
                        .arg(FWorld.Env.Messages.value(FWorld.Env.Messages.size() - 1).simplified());
                const Shown now = FTake();
                if (const QString margin = FMarginCheck(now); !margin.isEmpty())
                    return margin;
                if (expected != position) {
                    (isUndo ? pOut.Undos : pOut.Redos) += 1;
                    const Recorded& then = FHistory[size_t(expected)];
                    if (then.Known) {
                        ++pOut.Compared;
                        QString diff = difference(then.State, now);
                        for (const Shown& later : then.Later)
                            if (!diff.isEmpty() && difference(later, now).isEmpty())
                                diff.clear();
                        if (!diff.isEmpty())
                            return QStringLiteral("%1 to step %2 of the history: %3")
                                .arg(isUndo ? QStringLiteral("undo") : QStringLiteral("redo"))
                                .arg(expected)
                                .arg(diff);
                    }
                }
                FPrevious = now;
                if (pressed >= FRepeat)
                    break;
                count = undo.Count;
                position = undo.Position;
            }
            FRepeat = 1;
            return QString();
        }
        const Shown now = FTake();
        if (const QString margin = FMarginCheck(now); !margin.isEmpty())
            return margin;
        if (undo.Count < pCountBefore || (undo.Count == 1 && pCountBefore > 1)
            || (pCountBefore > 0 && undo.Count == 0)) {
            // The history started again (past its limit, or a reload).
            for (Recorded& r : FHistory)
                r.Known = false;
        }
        if (undo.Position != pPositionBefore || undo.Count != pCountBefore) {
            // The snapshots this step wrote: the first is the state before its change (taken
            // again at the newest place, or behind all after an undo), the last the state after;
            // those between are the middle of the step, which no person saw.
            const int first = pCountBefore == 0 || undo.Count < pCountBefore
                                  ? 0
                                  : (pPositionBefore == pCountBefore - 1 ? pPositionBefore : pCountBefore);
            for (int i = first; i < undo.Position && i >= 0; ++i)
                FHistory[size_t(i)].Known = false;
            if (first >= 0 && first < undo.Position && undo.Count >= pCountBefore && pCountBefore > 0)
                FHistory[size_t(first)] = FRecord(FPrevious, first);
            if (undo.Position >= 0)
                FHistory[size_t(undo.Position)] = FRecord(now, undo.Position);
        } else if (undo.Position >= 0 && undo.Position == undo.Count - 1 && undo.Count < kClassUndoStack::kSnapshotSlots - 1) {
            // The newest snapshot is taken again by the next edit before it changes anything, but
            // not by an undo: the record taken with the snapshot stays, whose places an undo turns
            // from that snapshot's own zoom, and a view that differs from it is kept beside it.
            Recorded& newest = FHistory[size_t(undo.Position)];
            // An edit that changed nothing may still have taken the snapshot again at another
            // zoom, from which an undo then turns the places.
            const bool retaken = newest.Known && newest.State.SnapshotZoom != FRecord(now, undo.Position).State.SnapshotZoom;
            if (!newest.Known) {
                newest = FRecord(now, undo.Position);
            } else if (retaken || !difference(newest.State, now).isEmpty()) {
                const bool seen = std::any_of(newest.Later.begin(), newest.Later.end(),
                                              [&](const Shown& pLater) { return difference(pLater, now).isEmpty(); });
                if (!seen) {
                    if (newest.Later.size() >= 8)
                        newest.Later.erase(newest.Later.begin());
                    newest.Later.push_back(FRecord(now, undo.Position).State);
                }
            }
        }
        FPrevious = now;
        return QString();
    }

    // The model's rows hold what the window shows: every occurrence and relationship it shows
    // has its row and no other row is left, with the place, size, colour, z-order and name, the
    // ends, docks, hot spot and label place the window shows. Away from natural size a place
    // turned to model units and back may be a unit off.
    QString FSavedRowsCheck()
    {
        TfrmModel* m = model();
        modelopentest::World& env = FWorld.Env;
        const int sx = m->HorzScrollBar->value(), sy = m->VertScrollBar->value();
        const int tolerance = m->Zoom == 100.0 ? 0 : 1;
        struct Values
        {
            QStringList Exact;
            int X = 0, Y = 0;
            // The colour a row that leaves it to the type (-1) shows.
            QString TypeColour;
        };
        constexpr int colourAt = 4;
        QHash<QString, Values> objects, connectors;
        const kClassMethodology& methodology = FWorld.services().Methodology;
        for (comTObj* o : m->cObjects()) {
            if (o->cObjOccType == 81)
                continue;
            const QPoint at = o->cGetLogicalPosition(sx, sy, m->Zoom);
            objects.insert(o->cObjectOccID,
                           {{o->cObjectID, QString::number(o->cMetaWidth), QString::number(o->cMetaHeight),
                             QString::number(o->cMetaLane), QString::number(int(o->cColor)), QString::number(o->cZOrder),
                             o->cName},
                            at.x(),
                            at.y(),
                            QString::number(int(methodology.cObjDataDefaultColor(o->cObjectType())))});
        }
        for (comTCxn* c : m->cConnectors())
            connectors.insert(c->cConnectorOccID,
                              {{c->cConnectorID, c->cOrigin() ? c->cOrigin()->cObjectOccID : QString(),
                                c->cDestiny() ? c->cDestiny()->cObjectOccID : QString(), QString::number(c->cOriginDock),
                                QString::number(c->cDestinyDock), QString::number(c->cHotSpotPercent()),
                                QString::number(c->cNamePosition())},
                               0,
                               0,
                               QString()});
        const QStringList objectRows = env.table(
            QStringLiteral("SELECT o.ObjectOccID, o.PositionX, o.PositionY, o.ObjectID, o.SizeX, o.SizeY, o.SizeLane, "
                           "o.Color, o.ZOrder, d.Name FROM dbObjectOcc o LEFT JOIN dbObject d ON d.ObjectID = o.ObjectID "
                           "WHERE o.ModelID = '%1'")
                .arg(m->ModelID));
        const QStringList connectorRows = env.table(
            QStringLiteral("SELECT ConnectorOccID, 0, 0, ConnectorID, ObjectOccIDOrigin, ObjectOccIDDestiny, DockOrigin, "
                           "DockDestiny, BreakX, BreakY FROM dbConnectorOcc WHERE ModelID = '%1'")
                .arg(m->ModelID));
        const auto compare = [tolerance](const QString& pWhat, QHash<QString, Values> pShown, const QStringList& pRows) {
            for (const QString& row : pRows) {
                const QStringList fields = row.split(u'|');
                const auto it = pShown.find(fields[0]);
                if (it == pShown.end())
                    return QStringLiteral("the save left the %1 row %2 that the window does not show").arg(pWhat, row);
                QStringList exact = fields.mid(3);
                // A row that leaves the colour to its type shows the type's: a save writes it only
                // with a change of the row.
                if (exact.size() > colourAt && exact[colourAt] == QStringLiteral("-1") && !it->TypeColour.isEmpty()
                    && it->Exact.value(colourAt) == it->TypeColour)
                    exact[colourAt] = it->TypeColour;
                const bool placed = std::abs(fields[1].toInt() - it->X) <= tolerance
                                    && std::abs(fields[2].toInt() - it->Y) <= tolerance;
                if (exact != it->Exact || !placed)
                    return QStringLiteral("the row of the %1 %2 holds\n  %3\nwhile the window shows\n  %4,%5|%6")
                        .arg(pWhat, fields[0], fields.mid(1).join(u'|'))
                        .arg(it->X)
                        .arg(it->Y)
                        .arg(it->Exact.join(u'|'));
                pShown.erase(it);
            }
            if (!pShown.isEmpty())
                return QStringLiteral("the window shows the %1 %2 that has no row").arg(pWhat, pShown.begin().key());
            return QString();
        };
        QString broken = compare(QStringLiteral("occurrence"), objects, objectRows);
        if (broken.isEmpty())
            broken = compare(QStringLiteral("relationship"), connectors, connectorRows);
        return broken;
    }

    // Back through every step of the history and forward again.
    QString FWalk(Outcome& pOut)
    {
        leaveModes();
        const kClassUndoStack& undo = FWorld.main().EditorServices.UndoStack;
        for (const bool back : {true, false}) {
            for (int guard = 0; guard < kClassUndoStack::kSnapshotSlots; ++guard) {
                const int count = undo.Count, position = undo.Position;
                if (back ? position <= 0 : count - position <= 1)
                    break;
                FRepeat = 1;
                if (FWatched)
                    ++*FWatched;
                Step step;
                step.Kind = back ? QStringLiteral("undo") : QStringLiteral("redo");
                // The person brings the commands up to date with a click on the empty canvas
                // where they are not offered (the explorer may still be choosing its node).
                QAction* command = FWorld.main().cAction(back ? QStringLiteral("actEditUndo") : QStringLiteral("actEditRedo"));
                if (!command->isEnabled())
                    if (const auto at = emptyPoint(97, 89))
                        FWorld.click(*at);
                const QString broken = FCheck(step, count, position, pOut);
                if (!broken.isEmpty())
                    return broken;
            }
        }
        return QString();
    }

    void FDumpState(int pIndex, const Step& pStep)
    {
        const Shown s = takeShown(model(), nullptr, false);
        QTextStream out(&FDump);
        const kClassUndoStack& undo = FWorld.main().EditorServices.UndoStack;
        out << "== " << pIndex << ' ' << pStep.text() << " history " << undo.Position << '/' << undo.Count
            << " zoom " << s.ExactZoom << " scroll " << s.ScrollX << ',' << s.ScrollY << '\n';
        for (const ObjectShown& o : s.Objects)
            out << "obj " << o.Occ << ' ' << o.WorkLeft << ',' << o.WorkTop << ' ' << o.Fields << " name=" << o.Name
                << " sel=" << o.Selected << '\n';
        for (const ConnectorShown& c : s.Connectors)
            out << "cxn " << c.Occ << ' ' << c.Fields << " spot=" << c.HotSpot << " route=" << c.Route
                << " sel=" << c.Selected << '\n';
        if (pStep.Kind == QLatin1String("save"))
            FDumpRows(out);
    }

    // The model's occurrence rows as a save left them, every column but the stamps of their
    // creation's time and of the last change (times differ from run to run), in the window's
    // control order, then those the window does not show.
    void FDumpRows(QTextStream& pOut)
    {
        TfrmModel* m = model();
        AdoQuery* query = m->cQuery();
        if (!query || !query->Connection())
            return;
        for (const bool objects : {true, false}) {
            QSqlQuery read(query->Connection()->database());
            if (!read.exec(QStringLiteral("SELECT * FROM %1 WHERE ModelID='%2'")
                               .arg(objects ? QStringLiteral("dbObjectOcc") : QStringLiteral("dbConnectorOcc"), m->ModelID)))
                continue;
            std::map<QString, QString> rows;
            while (read.next()) {
                const QSqlRecord record = read.record();
                QStringList cells;
                for (int i = 0; i < record.count(); ++i)
                    if (!record.fieldName(i).startsWith(QLatin1String("LastChange"))
                        && record.fieldName(i) != QLatin1String("CreationDate"))
                        cells << record.fieldName(i) + u'=' + (read.isNull(i) ? QStringLiteral("<null>") : read.value(i).toString());
                rows[read.value(objects ? QStringLiteral("ObjectOccID") : QStringLiteral("ConnectorOccID")).toString()] =
                    cells.join(u' ');
            }
            for (int i = 0; i < m->cControlCount(); ++i) {
                QString id;
                if (objects && m->cObjectAt(i))
                    id = m->cObjectAt(i)->cObjectOccID;
                else if (!objects && m->cConnectorAt(i))
                    id = m->cConnectorAt(i)->cConnectorOccID;
                if (const auto row = rows.find(id); !id.isEmpty() && row != rows.end()) {
                    pOut << "row " << row->second << '\n';
                    rows.erase(row);
                }
            }
            QStringList rest;
            for (const auto& [id, row] : rows)
                rest << row;
            rest.sort();
            for (const QString& row : rest)
                pOut << "row not shown " << row << '\n';
        }
    }

    Config FConfig;
    InputWorld FWorld;
    std::vector<Recorded> FHistory;
    Shown FPrevious;
    int FRepeat = 1;
    QFile FDump;
    // The step the watchdog of a run times (each walked step of the history counts as one).
    std::atomic<int>* FWatched = nullptr;
};

// The dump's lines with the ids made while it ran named by the order in which they first appear
// (two runs make different ids).
inline QStringList dumpLines(const QString& pPath)
{
    QFile file(pPath);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("cannot read ") + pPath};
    static const QRegularExpression guid(QStringLiteral("\\{[0-9A-Fa-f-]{36}\\}"));
    QHash<QString, QString> names;
    QStringList lines;
    for (QString line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        QRegularExpressionMatch match;
        qsizetype from = 0;
        while ((match = guid.match(line, from)).hasMatch()) {
            auto it = names.find(match.captured(0));
            if (it == names.end())
                it = names.insert(match.captured(0), QStringLiteral("<id%1>").arg(names.size() + 1));
            line.replace(match.capturedStart(0), match.capturedLength(0), it.value());
            from = match.capturedStart(0) + it.value().size();
        }
        lines << line;
    }
    return lines;
}

// ---- sequences run in a process of their own -------------------------------------------------------

inline QString writeSequence(const QString& pPath, const Config& pConfig, const Sequence& pSteps)
{
    QFile file(pPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QStringLiteral("cannot write ") + pPath;
    QTextStream out(&file);
    out << "objects " << pConfig.Objects << '\n' << "pictures " << int(pConfig.Pictures) << '\n'
        << "whole " << int(pConfig.WholeSnapshots) << '\n' << "walk " << int(pConfig.FinalWalk) << '\n'
        << "verifysteps " << int(pConfig.VerifySteps) << '\n' << "stackall " << int(pConfig.StackEveryControl) << '\n';
    if (!pConfig.DumpFile.isEmpty())
        out << "dump " << pConfig.DumpFile << '\n';
    for (const Step& step : pSteps)
        out << step.text() << '\n';
    return QString();
}

inline bool readSequence(const QString& pPath, Config& pConfig, Sequence& pSteps)
{
    QFile file(pPath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.startsWith(QLatin1String("dump "))) {
            pConfig.DumpFile = line.mid(5).trimmed();
            continue;
        }
        const auto step = Step::parse(line);
        if (!step)
            continue;
        if (step->Kind == QLatin1String("objects"))
            pConfig.Objects = step->Args[0];
        else if (step->Kind == QLatin1String("pictures"))
            pConfig.Pictures = step->Args[0] != 0;
        else if (step->Kind == QLatin1String("whole"))
            pConfig.WholeSnapshots = step->Args[0] != 0;
        else if (step->Kind == QLatin1String("walk"))
            pConfig.FinalWalk = step->Args[0] != 0;
        else if (step->Kind == QLatin1String("verifysteps"))
            pConfig.VerifySteps = step->Args[0] != 0;
        else if (step->Kind == QLatin1String("stackall"))
            pConfig.StackEveryControl = step->Args[0] != 0;
        else
            pSteps.push_back(*step);
    }
    return true;
}

inline void writeOutcome(const QString& pPath, const Outcome& pOutcome)
{
    QFile file(pPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QTextStream out(&file);
    out << (pOutcome.Failed ? "failed " : "passed ") << pOutcome.FailedStep << ' ' << pOutcome.StepsRun << ' '
        << pOutcome.Undos << ' ' << pOutcome.Redos << ' ' << pOutcome.Compared << ' ' << pOutcome.Saves << '\n'
        << pOutcome.Message;
}

// The environment of a child run: the files of its sequence and outcome; its own settings and
// scratch folders, which the child makes; its one test run whole, whatever shard of the parent's
// tests CTest runs.
inline QProcessEnvironment childEnvironment(const QString& pSequence, const QString& pOutcome)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VIMO_RANDOM_EDIT_SEQUENCE"), pSequence);
    environment.insert(QStringLiteral("VIMO_RANDOM_EDIT_OUTCOME"), pOutcome);
    environment.remove(QStringLiteral("VIMO_HOME"));
    for (const char* name : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE", "GTEST_OUTPUT"})
        environment.remove(QLatin1String(name));
    return environment;
}

// The outcome of a child run that ended: the one it wrote, or a crash with the first lines of the
// sanitizer's report (or the end of its output).
inline Outcome childOutcome(const QProcess& pChild, const QString& pOutcomeFile, const QString& pOutput)
{
    Outcome outcome;
    QFile file(pOutcomeFile);
    if (pChild.exitStatus() == QProcess::NormalExit && file.open(QIODevice::ReadOnly)) {
        const QString text = QString::fromUtf8(file.readAll());
        const QStringList fields = text.section(u'\n', 0, 0).split(u' ');
        outcome.Failed = fields.value(0) != QLatin1String("passed");
        outcome.FailedStep = fields.value(1).toInt();
        outcome.StepsRun = fields.value(2).toInt();
        outcome.Undos = fields.value(3).toInt();
        outcome.Redos = fields.value(4).toInt();
        outcome.Compared = fields.value(5).toInt();
        outcome.Saves = fields.value(6).toInt();
        outcome.Message = text.section(u'\n', 1);
        if (!outcome.Failed && pChild.exitCode() != 0) {
            outcome.Failed = true;
            outcome.Message = QStringLiteral("the run ended with code %1:\n").arg(pChild.exitCode()) + pOutput.right(3000);
        }
        return outcome;
    }
    outcome.Failed = true;
    // A step the watchdog gave up names itself: the run failed there, not in its set-up.
    if (const QRegularExpressionMatch slow =
            QRegularExpression(QStringLiteral("random editing: step (\\d+) \\(")).match(pOutput);
        slow.hasMatch()) {
        outcome.FailedStep = slow.captured(1).toInt();
        outcome.StepsRun = outcome.FailedStep;
    }
    // The sanitizer's report names the fault in its first lines.
    const qsizetype report = pOutput.indexOf(QLatin1String("ERROR: AddressSanitizer"));
    const qsizetype runtime = pOutput.indexOf(QLatin1String("runtime error:"));
    const qsizetype at = report >= 0 ? report : runtime;
    outcome.Message = QStringLiteral("the run crashed (status %1, code %2):\n")
                          .arg(int(pChild.exitStatus()))
                          .arg(pChild.exitCode())
                      + (at >= 0 ? pOutput.mid(at, 2500) : pOutput.right(2500));
    return outcome;
}

// Runs the sequence in a child process started as pProgram with pArguments (which run the
// sequence of the file in VIMO_RANDOM_EDIT_SEQUENCE and write the outcome to the file in
// VIMO_RANDOM_EDIT_OUTCOME): a sanitizer report or a crash there fails the sequence with its
// first lines.
inline Outcome runInChild(const QString& pProgram, const QStringList& pArguments, const Config& pConfig,
                          const Sequence& pSteps, int pSeconds = 600)
{
    Outcome outcome;
    QTemporaryDir folder;
    const QString sequence = folder.filePath(QStringLiteral("sequence.txt"));
    const QString result = folder.filePath(QStringLiteral("outcome.txt"));
    if (const QString problem = writeSequence(sequence, pConfig, pSteps); !problem.isEmpty()) {
        outcome.Failed = true;
        outcome.Message = problem;
        return outcome;
    }
    QProcess child;
    child.setProcessEnvironment(childEnvironment(sequence, result));
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(pProgram, pArguments);
    if (!child.waitForFinished(pSeconds * 1000)) {
        child.kill();
        child.waitForFinished();
        outcome.Failed = true;
        outcome.Message = QStringLiteral("the run did not end within %1 s").arg(pSeconds);
        return outcome;
    }
    const QString output = QString::fromLocal8Bit(child.readAll());
    // By hand, VIMO_RANDOM_EDIT_CHILD_LOG names a file that gets the child's output.
    if (const QString log = qEnvironmentVariable("VIMO_RANDOM_EDIT_CHILD_LOG"); !log.isEmpty()) {
        QFile file(log);
        if (file.open(QIODevice::WriteOnly | QIODevice::Append))
            file.write(output.toLocal8Bit());
    }
    return childOutcome(child, result, output);
}

// What kind of failure the message tells, without its numbers and ids: a crash names the
// sanitizer's report and the first frame of the program's own code; a broken check its first
// words after the step it compared with.
inline QString failureKind(const QString& pMessage)
{
    QString text = pMessage;
    text.remove(QRegularExpression(QStringLiteral("^walking the history: ")));
    text.remove(QRegularExpression(QStringLiteral("^(undo|redo) to step \\d+ of the history: ")));
    if (text.startsWith(QLatin1String("the run crashed"))) {
        const QRegularExpressionMatch report =
            QRegularExpression(QStringLiteral("(ERROR: AddressSanitizer: [a-z-]+|runtime error: [^\\n]*)")).match(text);
        const QRegularExpressionMatch frame =
            QRegularExpression(QStringLiteral("#\\d+ 0x[0-9a-f]+ in ([^ (]+)[^\\n]*src/")).match(text);
        return QStringLiteral("crash ") + report.captured(1) + u' ' + frame.captured(1);
    }
    text = text.section(u'\n', 0, 0);
    text.replace(QRegularExpression(QStringLiteral("\\{[0-9A-F-]+\\}")), QStringLiteral("{}"));
    text.replace(QRegularExpression(QStringLiteral("\\d+")), QStringLiteral("#"));
    return text.section(u' ', 0, 3);
}

// The shortest sequence found that still fails as pFailing failed: steps dropped, in runs that
// halve as far as one step, while the sequence without them still fails (steps after the
// failing one are dropped first). Stops after pMaxRuns runs.
inline Sequence shrink(const Sequence& pSteps, const Outcome& pFailing,
                       const std::function<Outcome(const Sequence&)>& pRun, int pMaxRuns, int* pRuns = nullptr)
{
    Sequence steps = pSteps;
    if (pFailing.FailedStep >= 0 && pFailing.FailedStep + 1 < int(steps.size()))
        steps.resize(size_t(pFailing.FailedStep + 1));
    int runs = 0;
    const QString kind = failureKind(pFailing.Message);
    const auto stillFails = [&](const Sequence& pCandidate) {
        ++runs;
        const Outcome o = pRun(pCandidate);
        return o.Failed && failureKind(o.Message) == kind;
    };
    for (size_t chunk = std::max<size_t>(1, steps.size() / 2); chunk >= 1 && runs < pMaxRuns;) {
        bool dropped = false;
        for (size_t from = 0; from < steps.size() && runs < pMaxRuns;) {
            Sequence candidate;
            candidate.insert(candidate.end(), steps.begin(), steps.begin() + long(from));
            candidate.insert(candidate.end(), steps.begin() + long(std::min(steps.size(), from + chunk)), steps.end());
            if (!candidate.empty() && stillFails(candidate)) {
                steps = std::move(candidate);
                dropped = true;
            } else {
                from += chunk;
            }
        }
        if (!dropped) {
            if (chunk == 1)
                break;
            chunk = std::max<size_t>(1, chunk / 2);
        }
    }
    if (pRuns)
        *pRuns = runs;
    return steps;
}

inline QString sequenceText(const Sequence& pSteps)
{
    QStringList lines;
    for (const Step& step : pSteps)
        lines << QStringLiteral("  ") + step.text();
    return lines.join(u'\n');
}

}  // namespace randomedit
