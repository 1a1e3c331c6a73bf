// A save writes what the window shows: objects of every kind moved by drags, by their resize
// handles, by the arrow keys and by the alignment commands, at zooms other than natural size and
// in scrolled views, saved with the ribbon's button, stand after closing and reopening the model
// where, as large as and in the stacking they stood before the save. Also the ways the window
// once showed what a reopened model does not: a drag whose first step went past the work area's
// margin, a drag pressed after the view moved under the resting pointer, a header band dragged
// off the grid, an edge dragged past the start of the work area, a distribution that carried an
// object out of it, an object an undo made again at another zoom, the places an undo at another
// zoom gives back, and objects a branch pattern or a centre alignment put before the work area.
#include "ModelInputWorld.h"

#include "explorer/FormProjectTree.h"
#include "repository/kfgObjectTypes.h"

#include <QMenu>
#include <QScrollBar>
#include <QWheelEvent>

#include <map>
#include <optional>
#include <random>

namespace modelinputtest {
namespace {

// Model M3 beside the explorer's two: a pool of two lanes with a task, a gateway and two events
// joined in one lane, data objects, a data store, a message and an annotation in the other, and
// outside it a group, a text, a title and shapes lying over one another. Places lie off every
// grid, sizes on the 16-pixel grid as the loader keeps them.
void addPlacesModel(InputWorld& pWorld)
{
    pWorld.addModel("M3", "Places", 150,
                    {{"SCOMPANY", "OCOMPANY", 145, "Company", 48, 61, 1024, 448},
                     {"SSALES", "OSALES", 146, "Sales", 80, 61, 992, 224},
                     {"SSTOCK", "OSTOCK", 146, "Stock", 80, 285, 992, 224},
                     {"STASK", "OTASK", 190, "Receive order", 203, 117, 160, 80},
                     {"SGATE", "OGATE", 151, "Enough?", 437, 131, 64, 64},
                     {"SORDERIN", "OORDERIN", 160, "Order in", 131, 143, 48, 48},
                     {"SSHIPPED", "OSHIPPED", 180, "Shipped", 700, 151, 48, 48},
                     {"SDATA1", "ODATA1", 140, "Order form", 219, 371, 48, 64},
                     {"SDATA2", "ODATA2", 140, "Invoice", 611, 337, 128, 112},
                     {"SSTORE", "OSTORE", 144, "Stock list", 371, 389, 128, 112},
                     {"SMSG", "OMSG", 143, "Notice", 811, 347, 128, 96},
                     {"SNOTE", "ONOTE", 141, "Checked daily", 917, 127, 128, 48},
                     {"SGROUP", "OGROUP", 142, "Dispatch", 1123, 101, 320, 128},
                     {"STEXT", "OTEXT", 80, "Remarks", 1139, 301, 192, 80},
                     {"STITLE", "OTITLE", 82, "Orders", 1157, 437, 288, 112},
                     {"SSHAPE", "OSHAPE", 109, "Oval", 301, 587, 192, 112},
                     {"SSHAPE2", "OSHAPE2", 94, "Box", 397, 619, 192, 112}},
                    {{"K1", "SORDERIN", "STASK", "OORDERIN", "OTASK"},
                     {"K2", "STASK", "SGATE", "OTASK", "OGATE"},
                     {"K3", "SGATE", "SSHIPPED", "OGATE", "OSHIPPED"}});
    // Pools and lanes with their header bands.
    pWorld.Env.exec(QStringLiteral("UPDATE dbObjectOcc SET SizeLane=32 WHERE ObjectOccID IN ('SCOMPANY','SSALES','SSTOCK')"));
}

// Where and how large an object stands: its place in the work area in pixels (client place plus
// the view's shift), its size on the screen and in model units, its place in the stacking, its
// z-order and the drawing layer whose band the load numbers it in.
struct Place
{
    int X = 0, Y = 0, Width = 0, Height = 0, MetaWidth = 0, MetaHeight = 0, MetaLane = 0, Stack = 0, Z = 0, Layer = 0;
    QRect work() const { return QRect(X, Y, Width, Height); }
};

std::map<QString, Place> placesShown(const TfrmModel* pModel)
{
    std::map<QString, Place> places;
    const int sx = pModel->HorzScrollBar->value(), sy = pModel->VertScrollBar->value();
    int stack = 0;
    for (const comTObj* o : pModel->cObjects())
        places[o->cObjectOccID] = {o->Left + sx,   o->Top + sy,  o->Width, o->Height,
                                   o->cMetaWidth,  o->cMetaHeight, o->cMetaLane, stack++,
                                   o->cZOrder,     kfgGetObjLayer(o->cObjOccType)};
    return places;
}

// What differs between the places shown before the save and after reopening; empty when all
// agree. Above natural size a pixel may lie between two model units, and the place stored is
// the nearest unit. The load numbers the z-orders anew, each layer in a band of its own and
// within one by the z-orders stored: two overlapping objects of one layer stack after reopening
// as the z-orders the window held order them (the bands' order, and the order of equal
// z-orders by place, are the load's own).
QString placesDiffer(const std::map<QString, Place>& pBefore, const std::map<QString, Place>& pAfter, double pZoom)
{
    const int slack = pZoom > 100 ? 1 : 0;
    QStringList found;
    if (pBefore.size() != pAfter.size())
        found << QStringLiteral("%1 objects shown, %2 reopened").arg(pBefore.size()).arg(pAfter.size());
    for (const auto& [occ, then] : pBefore) {
        const auto it = pAfter.find(occ);
        if (it == pAfter.end()) {
            found << occ + QStringLiteral(" gone");
            continue;
        }
        const Place& now = it->second;
        if (std::abs(now.X - then.X) > slack || std::abs(now.Y - then.Y) > slack || now.Width != then.Width
            || now.Height != then.Height || now.MetaWidth != then.MetaWidth || now.MetaHeight != then.MetaHeight
            || now.MetaLane != then.MetaLane)
            found << QStringLiteral("%1 shown at %2,%3 %4x%5 (%6x%7 lane %8), reopened at %9,%10 %11x%12 (%13x%14 lane %15)")
                         .arg(occ)
                         .arg(then.X)
                         .arg(then.Y)
                         .arg(then.Width)
                         .arg(then.Height)
                         .arg(then.MetaWidth)
                         .arg(then.MetaHeight)
                         .arg(then.MetaLane)
                         .arg(now.X)
                         .arg(now.Y)
                         .arg(now.Width)
                         .arg(now.Height)
                         .arg(now.MetaWidth)
                         .arg(now.MetaHeight)
                         .arg(now.MetaLane);
        for (const auto& [other, otherThen] : pBefore) {
            const auto otherNow = pAfter.find(other);
            if (other <= occ || otherNow == pAfter.end() || !then.work().intersects(otherThen.work())
                || then.Layer != otherThen.Layer || then.Z == otherThen.Z)
                continue;
            if ((then.Z < otherThen.Z) != (now.Stack < otherNow->second.Stack))
                found << QStringLiteral("%1 (z-order %2) lay %3 %4 (z-order %5), reopened %6")
                             .arg(occ)
                             .arg(then.Z)
                             .arg(then.Z < otherThen.Z ? QStringLiteral("under") : QStringLiteral("over"), other)
                             .arg(otherThen.Z)
                             .arg(now.Stack < otherNow->second.Stack ? QStringLiteral("under") : QStringLiteral("over"));
        }
    }
    return found.join(u'\n');
}

// The main window on the model, opened at the zoom and scroll given, with a person's hand.
class PlacesWorld
{
public:
    PlacesWorld(double pZoom, int pScrollX, int pScrollY, unsigned pSeed = 1) : FRandom(pSeed)
    {
        if (FWorld.Problem.isEmpty())
            addPlacesModel(FWorld);
        FWorld.Env.exec(QStringLiteral("UPDATE dbModel SET Bench1Value=%1, Bench2Value=%2, Bench3Value=%3")
                            .arg(pZoom)
                            .arg(pScrollX)
                            .arg(pScrollY));
    }

    // Opens the model by clicks in the explorer. A dialog that a press opens on the way (a
    // double click's properties) is closed unanswered, as by a person who opened it by chance;
    // the explorer's rebuild after a refresh closes its own.
    bool open()
    {
        if (!FWorld.Problem.isEmpty() || !FWorld.open(QStringLiteral("M3")))
            return false;
        vimotest::onEveryModal<QDialog>(&FWorld.main(), [](QDialog* pDialog) {
            if (!qobject_cast<TfrmProjectTree*>(pDialog))
                pDialog->reject();
        });
        return true;
    }

    InputWorld& world() { return FWorld; }
    TfrmModel* model() { return FWorld.model; }
    int draw(int pCount) { return pCount > 0 ? int(FRandom() % unsigned(pCount)) : 0; }

    // An object whose centre the person reaches in the drawing area; null for none.
    comTObj* reachable(bool pResizable = false)
    {
        std::vector<comTObj*> candidates;
        const QRect area(10, 10, model()->ClientWidth() - 20, model()->ClientHeight() - 20);
        for (comTObj* o : model()->cObjects())
            if (o->Visible && area.contains(InputWorld::centre(o)) && (!pResizable || o->cIsResizable()))
                candidates.push_back(o);
        return candidates.empty() ? nullptr : candidates[size_t(draw(int(candidates.size())))];
    }

    // The single selected object's resize handle on the side (0 left, 1 top, 2 right, 3 bottom),
    // header edges included; none when the person finds none there.
    std::optional<QPoint> handle(comTObj* pObject, int pSide, bool pHeader)
    {
        const QPoint centre = InputWorld::centre(pObject);
        const int band = pObject->cSizeLane;
        const QPoint tries[] = {{pObject->Left + 1, centre.y()},
                                {centre.x(), pObject->Top + 1},
                                {pHeader ? pObject->Left + band - 1 : pObject->cRight() - 1, centre.y()},
                                {centre.x(), pHeader ? pObject->Top + band - 1 : pObject->cBottom() - 1}};
        int code = -1;
        bool header = false;
        if (model()->FFindResizeHandle(tries[pSide], code, header) == pObject && code == pSide && header == pHeader)
            return tries[pSide];
        return std::nullopt;
    }

    // One thing a person does: a drag of an object or of a resize handle, arrow keys (plain,
    // with Shift or with Ctrl) on one or two selected objects, a wheel turn, undo or redo, a
    // save, a zoom, an alignment of two or three objects, or a bring to front or send to back.
    QString step()
    {
        const int kind = draw(20);
        if (kind < 5) {
            comTObj* o = reachable();
            if (!o)
                return QStringLiteral("none");
            const QPoint from = InputWorld::centre(o);
            const QPoint to = from + QPoint(draw(161) - 80, draw(121) - 60);
            if (!QRect(4, 4, model()->ClientWidth() - 8, model()->ClientHeight() - 8).contains(to))
                return QStringLiteral("none");
            FWorld.click(from);
            FWorld.drag(from, to);
            return QStringLiteral("drag %1 by %2,%3").arg(o->cObjectOccID).arg(to.x() - from.x()).arg(to.y() - from.y());
        }
        if (kind < 8) {
            comTObj* o = reachable(true);
            if (!o)
                return QStringLiteral("none");
            FWorld.click(InputWorld::centre(o));
            const int side = draw(4);
            const bool header = draw(3) == 0;
            const auto at = handle(o, side, header);
            if (!at)
                return QStringLiteral("none");
            const int by = draw(121) - 60;
            FWorld.pointTo(*at);
            FWorld.drag(*at, *at + (side % 2 == 0 ? QPoint(by, 0) : QPoint(0, by)));
            return QStringLiteral("resize %1 side %2%3 by %4")
                .arg(o->cObjectOccID)
                .arg(side)
                .arg(header ? QStringLiteral(" header") : QString())
                .arg(by);
        }
        if (kind < 13) {
            comTObj* o = reachable();
            if (!o)
                return QStringLiteral("none");
            FWorld.click(InputWorld::centre(o));
            comTObj* other = draw(3) == 0 ? reachable() : nullptr;
            if (other && other != o)
                FWorld.click(InputWorld::centre(other), Qt::ControlModifier);
            static const int keys[] = {Qt::Key_Left, Qt::Key_Right,  Qt::Key_Up,     Qt::Key_Down,
                                       Qt::Key_Home, Qt::Key_PageUp, Qt::Key_End, Qt::Key_PageDown};
            static const Qt::KeyboardModifiers modifiers[] = {Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier};
            const int key = keys[draw(8)];
            const Qt::KeyboardModifiers with = modifiers[draw(3)];
            const int times = 1 + draw(3);
            for (int i = 0; i < times; ++i)
                FWorld.key(key, with);
            return QStringLiteral("keys on %1%2: %3 x%4 with %5")
                .arg(o->cObjectOccID, other ? QStringLiteral(" and ") + other->cObjectOccID : QString())
                .arg(key, 0, 16)
                .arg(times)
                .arg(int(with), 0, 16);
        }
        if (kind == 13) {
            const QPoint at(model()->ClientWidth() / 2, model()->ClientHeight() / 2);
            const int notches = draw(2) ? 1 : -1;
            const bool across = draw(2) == 0;
            FWorld.pointTo(at);
            QWheelEvent wheel(QPointF(at), QPointF(FWorld.canvas->mapToGlobal(at)), QPoint(),
                              across ? QPoint(120 * notches, 0) : QPoint(0, 120 * notches), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(model(), &wheel);
            QApplication::processEvents();
            return QStringLiteral("wheel %1 %2").arg(across ? QStringLiteral("across") : QStringLiteral("down")).arg(notches);
        }
        if (kind == 14) {
            const bool undo = draw(3) != 0;
            FWorld.key(undo ? Qt::Key_Z : Qt::Key_X, Qt::ControlModifier);
            return undo ? QStringLiteral("undo") : QStringLiteral("redo");
        }
        if (kind == 15) {
            save();
            return QStringLiteral("save");
        }
        if (kind == 16) {
            // Mostly back towards natural size, as a person looks closer and back.
            const bool in = model()->Zoom < 100 ? draw(4) != 0 : draw(4) == 0;
            FWorld.pointTo(QPoint(100 + draw(model()->ClientWidth() - 200), 100 + draw(model()->ClientHeight() - 200)));
            if (QToolButton* button = FWorld.ribbon(in ? "actViewZoomIn" : "actViewZoomOut"); button && button->isEnabled())
                InputWorld::clickButton(button);
            return QStringLiteral("zoom to %1").arg(model()->Zoom);
        }
        if (kind < 19) {
            static const char* const commands[] = {
                "actToolsAlignLeft",   "actToolsAlignRight",          "actToolsAlignTop",
                "actToolsAlignBottom", "actToolsAlignCenter",         "actToolsAlignMiddle",
                "actToolsSpaceVertically", "actToolsDistributeHorizontally", "actToolsDistributeVertically"};
            QStringList chosen;
            for (int i = 0, count = 2 + draw(2); i < count; ++i) {
                comTObj* o = reachable();
                if (!o)
                    return QStringLiteral("none");
                FWorld.click(InputWorld::centre(o), i == 0 ? Qt::NoModifier : Qt::ControlModifier);
                chosen << o->cObjectOccID;
            }
            const char* command = commands[draw(9)];
            QToolButton* button = FWorld.ribbon(command);
            if (!button || !button->isEnabled())
                return QStringLiteral("none");
            InputWorld::clickButton(button);
            return QStringLiteral("%1 on %2").arg(QLatin1String(command), chosen.join(u','));
        }
        comTObj* o = reachable();
        if (!o)
            return QStringLiteral("none");
        FWorld.click(InputWorld::centre(o), {}, Qt::RightButton);
        QMenu* menu = model()->popObject;
        const bool front = draw(2) == 0;
        QAction* entry = front ? model()->actObjBringToFront : model()->actObjSendToBack;
        if (!menu || !menu->isVisible() || !entry->isVisible() || !entry->isEnabled()) {
            if (menu)
                menu->hide();
            return QStringLiteral("none");
        }
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
        QApplication::processEvents();
        menu->hide();
        return QStringLiteral("%1 %2").arg(front ? QStringLiteral("front") : QStringLiteral("back"), o->cObjectOccID);
    }

    // The ribbon's save button; whether the model is saved.
    bool save()
    {
        QToolButton* button = FWorld.ribbon("actModelSave");
        if (button && button->isEnabled())
            InputWorld::clickButton(button);
        return !model()->Changed;
    }

    // Saved with the ribbon's button, closed and opened again with F5: what the model opened
    // again shows otherwise than the window did before the save, in its view; empty when nothing.
    QString saveAndReopen()
    {
        const std::map<QString, Place> before = placesShown(model());
        const double zoom = model()->Zoom;
        const QPoint scroll(model()->HorzScrollBar->value(), model()->VertScrollBar->value());
        if (!save())
            return QStringLiteral("the save left the model changed");
        if (!reopen())
            return QStringLiteral("the model did not open again");
        const QPoint opened(model()->HorzScrollBar->value(), model()->VertScrollBar->value());
        if (model()->Zoom != zoom || opened != scroll)
            return QStringLiteral("the view at %1 % %2,%3 opened at %4 % %5,%6")
                .arg(zoom)
                .arg(scroll.x())
                .arg(scroll.y())
                .arg(model()->Zoom)
                .arg(opened.x())
                .arg(opened.y());
        return placesDiffer(before, placesShown(model()), zoom);
    }

    // Closed and opened again with F5, the main window's refresh.
    bool reopen()
    {
        FWorld.main().activateWindow();
        QApplication::setActiveWindow(&FWorld.main());
        FWorld.key(Qt::Key_F5);
        FWorld.model = FWorld.main().FModelWindow();
        FWorld.canvas = FWorld.model ? FWorld.model->findChild<QWidget*>(QStringLiteral("pnlCanvas")) : nullptr;
        return FWorld.model && FWorld.canvas;
    }

private:
    InputWorld FWorld;
    std::mt19937 FRandom;
};

}  // namespace

// The first step of a drag keeps to the work area as every later one does: a data object near
// the top, pressed, moved up past the margin and then along it, is not dropped there. Before,
// the first step went unchecked, the later ones along the edge passed, and the object was dropped
// nearer the top than 35 units: the reopened model showed it lower than the window had.
TEST(SavedPlaces, TheFirstStepOfADragKeepsToTheWorkAreaAsTheOthersDo)
{
    const struct
    {
        double Zoom;
        int Up;  // pixels of the first step
        bool Moves;
    } cases[] = {{100, 5, false}, {75, 4, false}, {112.5, 6, false}, {100, 2, true}, {87.5, 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("at %1 % up %2").arg(c.Zoom).arg(c.Up).toStdString());
        PlacesWorld places(c.Zoom, 0, 0);
        InputWorld& w = places.world();
        w.Env.exec(QStringLiteral("UPDATE dbObjectOcc SET PositionX=1000, PositionY=39 WHERE ObjectOccID='SDATA1'"));
        ASSERT_TRUE(places.open()) << w.Problem.toStdString();
        comTObj* data = w.occurrence(QStringLiteral("SDATA1"));
        ASSERT_TRUE(data);
        const QPoint from = InputWorld::centre(data);
        const QPoint start(data->Left, data->Top);
        w.press(from);
        w.pointTo(from + QPoint(0, -c.Up), Qt::LeftButton);
        for (int along = 10; along <= 40; along += 10)
            w.pointTo(from + QPoint(along, -c.Up), Qt::LeftButton);
        w.release(from + QPoint(40, -c.Up));
        EXPECT_EQ(w.model->EditMode, 0);
        const int sy = w.model->VertScrollBar->value();
        EXPECT_GE(std::lround((data->Top + sy) * 100.0 / c.Zoom), 35);
        if (c.Moves) {
            // Moved by the pointer's way in model units, turned back to pixels.
            EXPECT_LE(std::abs(data->Left - (start.x() + 40)), 1) << "from " << start.x();
            EXPECT_LE(std::abs(data->Top - (start.y() - c.Up)), 1) << "from " << start.y();
        } else {
            EXPECT_EQ(QPoint(data->Left, data->Top), start) << "the drag ended at the first step";
        }
        // The person looks at the drawing without the selection, before the save and after
        // reopening: at natural size and below, where every pixel stands for a model unit or
        // more, the two pictures are the same; a data object dropped past the margin stood lower.
        w.key(Qt::Key_Escape);
        const QString name = QStringLiteral("saved_places_first_step_%1_%2").arg(c.Zoom).arg(c.Up);
        const QImage shown = w.grab(name + QStringLiteral("_shown.png"));
        const QString differences = places.saveAndReopen();
        EXPECT_TRUE(differences.isEmpty()) << differences.toStdString();
        const QImage reopened = w.grab(name + QStringLiteral("_reopened.png"));
        if (c.Zoom <= 100) {
            EXPECT_EQ(shown.size(), reopened.size());
            EXPECT_TRUE(shown == reopened) << (name + QStringLiteral("_shown.png and _reopened.png differ")).toStdString();
        }
    }
}

// The view moved under a resting pointer, by the wheel or by the arrow keys' own scroll, moves
// the pointer in the model: a drag pressed there without a move first carries the object as far
// as the pointer goes. Before, the press took the pointer's place in the model from before the
// view moved, and the drop carried the object by the scroll besides.
TEST(SavedPlaces, ADragPressedAfterTheViewMovedUnderTheRestingPointerFollowsThePointer)
{
    const struct
    {
        double Zoom;
        bool Keys;  // the view follows the moved object; else a wheel turn scrolls it
    } cases[] = {{100, false}, {75, false}, {112.5, false}, {100, true}, {62.5, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("at %1 % by %2").arg(c.Zoom).arg(c.Keys ? "keys" : "wheel").toStdString());
        PlacesWorld places(c.Zoom, int(std::lround(300 * c.Zoom / 100.0)), 0);
        InputWorld& w = places.world();
        // With the keys the object stands at the window's left edge: Shift+Left moves it on and
        // the view follows.
        if (c.Keys)
            w.Env.exec(QStringLiteral("UPDATE dbObjectOcc SET PositionX=310, PositionY=205 WHERE ObjectOccID='SDATA2'"));
        ASSERT_TRUE(places.open()) << w.Problem.toStdString();
        comTObj* data = w.occurrence(QStringLiteral("SDATA2"));
        ASSERT_TRUE(data);
        const int scrollBefore = w.model->HorzScrollBar->value();
        w.click(InputWorld::centre(data));
        ASSERT_TRUE(data->cSelected());
        if (c.Keys) {
            w.key(Qt::Key_Left, Qt::ShiftModifier);
        } else {
            const QPoint at = InputWorld::centre(data);
            QWheelEvent wheel(QPointF(at), QPointF(w.canvas->mapToGlobal(at)), QPoint(), QPoint(120, 0), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(w.model, &wheel);
            QApplication::processEvents();
        }
        ASSERT_NE(w.model->HorzScrollBar->value(), scrollBefore) << "the view moved";
        // The pointer has not moved; the person presses wherever the object now stands under it
        // or, when it moved away, on the object again, the pointer put there first.
        const QPoint rest = w.canvas->mapFromGlobal(QCursor::pos());
        const bool under = QRect(data->Left, data->Top, data->Width, data->Height).contains(rest);
        const QPoint from = under ? rest : InputWorld::centre(data);
        const QPoint start(data->Left, data->Top);
        if (!under)
            w.pointTo(from);
        QTest::mousePress(w.canvas, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 4; ++step)
            w.pointTo(from + QPoint(10 * step, 5 * step), Qt::LeftButton);
        w.release(from + QPoint(40, 20));
        EXPECT_LE(std::abs(data->Left - (start.x() + 40)), 1) << "from " << start.x();
        EXPECT_LE(std::abs(data->Top - (start.y() + 20)), 1) << "from " << start.y();
        const QString differences = places.saveAndReopen();
        EXPECT_TRUE(differences.isEmpty()) << differences.toStdString();
    }
}

// The header band of a pool or lane dragged by its edge to a width off the 16-unit grid settles
// on the grid at the release, as the model reopened reads it: before, the window showed the
// band where the pointer left it and the reopened model another width.
TEST(SavedPlaces, AHeaderBandDraggedByItsEdgeSettlesOnTheGridTheReopenedModelShows)
{
    const struct
    {
        const char* Occ;
        double Zoom;
        int By;  // pixels the edge is dragged
    } cases[] = {{"SSALES", 75, 13}, {"SSTOCK", 112.5, 29}, {"SCOMPANY", 87.5, 41}, {"SSALES", 137.5, -17}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 at %2 % by %3").arg(QLatin1String(c.Occ)).arg(c.Zoom).arg(c.By).toStdString());
        PlacesWorld places(c.Zoom, 0, 0);
        InputWorld& w = places.world();
        ASSERT_TRUE(places.open()) << w.Problem.toStdString();
        comTObj* band = w.occurrence(QLatin1String(c.Occ));
        ASSERT_TRUE(band);
        const int laneBefore = band->cMetaLane;
        w.click(InputWorld::centre(band));
        const auto edge = places.handle(band, 2, true);
        ASSERT_TRUE(edge) << "the header's edge offers its handle";
        w.pointTo(*edge);
        w.drag(*edge, *edge + QPoint(c.By, 0));
        ASSERT_EQ(w.model->EditMode, 0);
        // Where the pointer left it, the band would be this wide; it settles on the grid nearest.
        const int dragged = laneBefore + int(std::lround(c.By * 100.0 / c.Zoom));
        EXPECT_EQ(band->cMetaLane % 16, 0) << band->cMetaLane;
        EXPECT_LE(std::abs(band->cMetaLane - dragged), 8) << dragged;
        EXPECT_NE(band->cMetaLane, laneBefore);
        EXPECT_EQ(band->cSizeLane, int(std::lround(c.Zoom * band->cMetaLane / 100.0)));
        const QString differences = places.saveAndReopen();
        EXPECT_TRUE(differences.isEmpty()) << differences.toStdString();
    }
}

// An edge dragged towards the start of the work area stops there: the resize ends at the last
// size that keeps the object 35 units or more from the start, as a move stops there, and the
// reopened model shows the object where the window did. Before, the object followed the pointer
// past the start and the reopened model put it back inside, its far edge elsewhere too.
TEST(SavedPlaces, AnEdgeDraggedPastTheStartOfTheWorkAreaEndsTheResizeThere)
{
    const struct
    {
        double Zoom;
        int Side;  // 0 left, 1 top
        int ScrollX, ScrollY;
    } cases[] = {{100, 0, 0, 0}, {62.5, 1, 0, 0}, {137.5, 0, 0, 0}, {87.5, 1, 0, 0}, {75, 0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("side %1 at %2 %").arg(c.Side).arg(c.Zoom).toStdString());
        PlacesWorld places(c.Zoom, c.ScrollX, c.ScrollY);
        InputWorld& w = places.world();
        // The shape stands a little way from the top-left corner of the work area.
        w.Env.exec(QStringLiteral("UPDATE dbObjectOcc SET PositionX=61, PositionY=53 WHERE ObjectOccID='SSHAPE2'"));
        ASSERT_TRUE(places.open()) << w.Problem.toStdString();
        comTObj* shape = w.occurrence(QStringLiteral("SSHAPE2"));
        ASSERT_TRUE(shape);
        const int right = shape->cRight(), bottom = shape->cBottom();
        w.click(InputWorld::centre(shape));
        const auto edge = places.handle(shape, c.Side, false);
        ASSERT_TRUE(edge);
        // Pressed, then moved two pixels at a time well past the start, which lies 61 units
        // (53 above) from the shape, and released there.
        const QPoint along = c.Side == 0 ? QPoint(-1, 0) : QPoint(0, -1);
        const int by = int(std::lround(100 * c.Zoom / 100.0));
        w.press(*edge);
        for (int d = 2; d <= by; d += 2)
            w.pointTo(*edge + along * d, Qt::LeftButton);
        w.release(*edge + along * by);
        EXPECT_EQ(w.model->EditMode, 0);
        const int sx = w.model->HorzScrollBar->value(), sy = w.model->VertScrollBar->value();
        const QPoint logical = shape->cGetLogicalPosition(sx, sy, w.model->Zoom);
        if (c.Side == 0) {
            EXPECT_GE(logical.x(), 35);
            EXPECT_EQ(shape->cRight(), right) << "the right edge stays";
            EXPECT_GT(shape->cMetaWidth, 192) << "it grew up to the start";
        } else {
            EXPECT_GE(logical.y(), 35);
            EXPECT_EQ(shape->cBottom(), bottom) << "the bottom edge stays";
            EXPECT_GT(shape->cMetaHeight, 112) << "it grew up to the start";
        }
        const QString differences = places.saveAndReopen();
        EXPECT_TRUE(differences.isEmpty()) << differences.toStdString();
    }
}

// Distributing objects that overlap gives a negative gap, which may carry an inner object out
// of the work area. Such a distribution is refused, with the message of a spacing past the end,
// and nothing moves; one that keeps every object inside moves the inner ones. Either way the
// reopened model shows the objects where the window did. Before, the inner data object went to
// 33 units from the top, and the reopened model showed it at 36: 3 pixels lower at 100 %.
TEST(SavedPlaces, ADistributionThatWouldCarryAnObjectOutOfTheWorkAreaMovesNothing)
{
    const struct
    {
        double Zoom;
        int LastTop;  // model units; the first stands at 40 (64 high), the inner one at 50 (112 high)
        bool Refused;
    } cases[] = {{100, 74, true}, {75, 74, true}, {112.5, 60, true}, {100, 140, false}, {87.5, 160, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("at %1 % the last at %2").arg(c.Zoom).arg(c.LastTop).toStdString());
        PlacesWorld places(c.Zoom, 0, 0);
        InputWorld& w = places.world();
        w.Env.exec(QStringLiteral("UPDATE dbObjectOcc SET PositionX=1500, PositionY=40 WHERE ObjectOccID='SDATA1'"));
        w.Env.exec(QStringLiteral("UPDATE dbObjectOcc SET PositionX=1600, PositionY=50 WHERE ObjectOccID='SDATA2'"));
        w.Env.exec(QStringLiteral("UPDATE dbObjectOcc SET PositionX=1800, PositionY=%1 WHERE ObjectOccID='SSTORE'").arg(c.LastTop));
        // The three in view.
        w.Env.exec(QStringLiteral("UPDATE dbModel SET Bench2Value=%1").arg(int(std::lround(1400 * c.Zoom / 100.0))));
        ASSERT_TRUE(places.open()) << w.Problem.toStdString();
        comTObj* first = w.occurrence(QStringLiteral("SDATA1"));
        comTObj* inner = w.occurrence(QStringLiteral("SDATA2"));
        comTObj* last = w.occurrence(QStringLiteral("SSTORE"));
        ASSERT_TRUE(first && inner && last);
        w.click(InputWorld::centre(first));
        w.click(InputWorld::centre(inner), Qt::ControlModifier);
        w.click(InputWorld::centre(last), Qt::ControlModifier);
        ASSERT_TRUE(first->cSelected() && inner->cSelected() && last->cSelected());
        const std::map<QString, Place> selected = placesShown(w.model);
        const qsizetype messages = w.Env.Messages.size();
        QToolButton* distribute = w.ribbon("actToolsDistributeVertically");
        ASSERT_TRUE(distribute && distribute->isEnabled());
        InputWorld::clickButton(distribute);
        const QStringList shown = w.Env.Messages.mid(messages);
        const int sy = w.model->VertScrollBar->value();
        if (c.Refused) {
            ASSERT_EQ(shown.size(), 1) << shown.join(u'\n').toStdString();
            EXPECT_TRUE(shown.front().contains(QStringLiteral("Límite del Modelo ultrapasado"))) << shown.front().toStdString();
            EXPECT_TRUE(placesDiffer(selected, placesShown(w.model), 100).isEmpty()) << "nothing moved";
        } else {
            EXPECT_TRUE(shown.isEmpty()) << shown.join(u'\n').toStdString();
            EXPECT_NE(inner->Top + sy, selected.at(QStringLiteral("SDATA2")).Y) << "the inner one moved";
            EXPECT_GE(std::lround((inner->Top + sy) * 100.0 / c.Zoom), 35);
        }
        const QString differences = places.saveAndReopen();
        EXPECT_TRUE(differences.isEmpty()) << differences.toStdString();
    }
}

// Seeded sessions of a person's edits in views at other zooms and scrolled, each ended by the
// ribbon's save and a reopening: every object stands where, as large as and in the stacking the
// window showed it before the save.
TEST(SavedPlaces, AfterReopeningEveryObjectStandsAsTheWindowShowedItBeforeTheSave)
{
    const struct
    {
        double Zoom;
        int ScrollX, ScrollY;
    } views[] = {{75, 0, 0}, {87.5, 37, 53}, {62.5, 11, 0}, {112.5, 0, 29}, {137.5, 61, 17}, {37.5, 0, 0}, {100, 23, 41}};
    for (const auto& view : views) {
        for (unsigned seed = 1; seed <= 2; ++seed) {
            const QString run = QStringLiteral("zoom %1 scroll %2,%3 seed %4").arg(view.Zoom).arg(view.ScrollX).arg(view.ScrollY).arg(seed);
            SCOPED_TRACE(run.toStdString());
            PlacesWorld places(view.Zoom, view.ScrollX, view.ScrollY, seed);
            InputWorld& w = places.world();
            ASSERT_TRUE(places.open()) << w.Problem.toStdString();
            ASSERT_EQ(w.model->Zoom, view.Zoom);
            QStringList steps;
            for (int i = 0; i < 40; ++i)
                steps << places.step();
            w.key(Qt::Key_Escape);
            const QString differences = places.saveAndReopen();
            ASSERT_TRUE(differences.isEmpty()) << differences.toStdString() << "\nafter the steps\n"
                                               << steps.join(u'\n').toStdString();
        }
    }
}

// An object that Delete took and an undo made again after a zoom stands where the snapshot saw
// it, turned to the new zoom, and the save writes that place. Before, the place stored for it
// was turned from the snapshot's zoom to model units on its own, and the two roundings could
// part: the reopened model showed the object a pixel beside where the window had.
TEST(SavedPlaces, AnObjectAnUndoMakesAgainAtAnotherZoomIsSavedWhereTheWindowShowsIt)
{
    const struct
    {
        const char* Occ;
        double Zoom;
        bool In;  // zoomed in, else out, before the undo
    } cases[] = {{"SDATA2", 75, true}, {"SSTORE", 62.5, true}, {"SDATA1", 87.5, false}, {"SMSG", 112.5, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 deleted at %2 %").arg(QLatin1String(c.Occ)).arg(c.Zoom).toStdString());
        PlacesWorld places(c.Zoom, 0, 0);
        InputWorld& w = places.world();
        ASSERT_TRUE(places.open()) << w.Problem.toStdString();
        comTObj* object = w.occurrence(QLatin1String(c.Occ));
        ASSERT_TRUE(object);
        w.click(InputWorld::centre(object));
        ASSERT_TRUE(object->cSelected());
        w.key(Qt::Key_Delete);
        ASSERT_EQ(w.occurrence(QLatin1String(c.Occ)), nullptr) << "deleted";
        w.pointTo(QPoint(300, 200));
        QToolButton* zoom = w.ribbon(c.In ? "actViewZoomIn" : "actViewZoomOut");
        ASSERT_TRUE(zoom && zoom->isEnabled());
        InputWorld::clickButton(zoom);
        ASSERT_NE(w.model->Zoom, c.Zoom);
        w.key(Qt::Key_Z, Qt::ControlModifier);
        ASSERT_NE(w.occurrence(QLatin1String(c.Occ)), nullptr) << "made again";
        const QString differences = places.saveAndReopen();
        EXPECT_TRUE(differences.isEmpty()) << differences.toStdString();
    }
}

namespace {

// A right click on the drawing area at the point, then the BPMN pattern menu's entries clicked one
// after the other where each menu shows them; false when one is not there.
bool patternByClicks(InputWorld& pWorld, const QPoint& pAt, std::initializer_list<const char*> pEntries)
{
    pWorld.click(pAt, {}, Qt::RightButton);
    QMenu* menu = pWorld.model->popBPMN;
    if (!menu || !menu->isVisible()) {
        return false;
    }
    for (const char* name : pEntries) {
        QAction* entry = nullptr;
        for (QAction* action : menu->actions())
            if (action->objectName() == QLatin1String(name) || (action->menu() && action->menu()->objectName() == QLatin1String(name)))
                entry = action;
        if (!entry || !entry->isEnabled())
            return false;
        // The pointer on the entry; a submenu opens with the arrow key, a last entry is clicked.
        QTest::mouseMove(menu, menu->actionGeometry(entry).center());
        QApplication::processEvents();
        if (!entry->menu()) {
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
            QApplication::processEvents();
            break;
        }
        QTest::keyClick(menu, Qt::Key_Right);
        QApplication::processEvents();
        menu = entry->menu();
        if (!menu->isVisible())
            return false;
    }
    if (QMenu* open = pWorld.model->popBPMN; open && open->isVisible())
        open->hide();
    return true;
}

// The places in model units, as a save writes them, of the objects pBefore does not name that
// lie nearer the work area's start than 35 units.
QStringList beforeTheMargin(const TfrmModel* pModel, const std::map<QString, Place>& pBefore)
{
    QStringList found;
    const int sx = pModel->HorzScrollBar->value(), sy = pModel->VertScrollBar->value();
    for (const comTObj* o : pModel->cObjects()) {
        const QPoint at = o->cLogicalPositionAt(sx, sy, pModel->Zoom);
        if (!pBefore.count(o->cObjectOccID) && (at.x() < 35 || at.y() < 35))
            found << QStringLiteral("%1 type %2 at %3,%4").arg(o->cObjectOccID).arg(o->cObjOccType).arg(at.x()).arg(at.y());
    }
    return found;
}

}  // namespace

// Branch patterns of the canvas menu, built by a person's clicks near the start of the work area
// at several zooms, keep every object they make 35 units or more from it, as a move is kept: a
// branch centred on a narrower gateway, and the pairs at 12.5 %, whose margin of 4 pixels is 32
// units. The reopened model shows every object where the window did. Before, such a branch stood
// nearer the start, and the load moved it to 36 units.
TEST(SavedPlaces, BranchPatternsNearTheStartKeepTheirObjectsInsideTheWorkArea)
{
    const struct
    {
        double Zoom;
        QPoint At;  // client pixels of the right click
        std::initializer_list<const char*> Entries;
    } cases[] = {{100, {40, 800}, {"mnuBpmnXorOnly", "mnuBpmnXorOnlyV", "N320"}},
                 {12.5, {5, 100}, {"mnuBpmnAnd", "mnuBpmnAndV", "N318"}},
                 {75, {200, 20}, {"mnuBpmnXorEvent", "mnuBpmnXorEventH", "N321"}},
                 {12.5, {40, 3}, {"mnuBpmnXorOnly", "mnuBpmnXorOnlyH", "N519"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 at %2 %").arg(QLatin1String(*c.Entries.begin())).arg(c.Zoom).toStdString());
        PlacesWorld places(c.Zoom, 0, 0);
        InputWorld& w = places.world();
        ASSERT_TRUE(places.open()) << w.Problem.toStdString();
        const std::map<QString, Place> before = placesShown(w.model);
        ASSERT_TRUE(patternByClicks(w, c.At, c.Entries));
        ASSERT_GT(w.model->cObjects().size(), before.size() + 2) << "the pattern was built";
        const QStringList outside = beforeTheMargin(w.model, before);
        EXPECT_TRUE(outside.isEmpty()) << outside.join(u'\n').toStdString();
        w.key(Qt::Key_Escape);
        const QString differences = places.saveAndReopen();
        EXPECT_TRUE(differences.isEmpty()) << differences.toStdString();
    }
}

// The centre alignment at 12.5 %: a box to be centred on a narrower one near the start would
// stand 4 pixels in, 32 units; it stays where it was, as it does at every zoom where centring
// would carry it past the margin. Before, the 4 pixels of the margin let it go there, and the
// reopened model showed it a pixel further right.
TEST(SavedPlaces, ACentreAlignmentAtTheLeastZoomKeepsTheObjectInsideTheWorkArea)
{
    PlacesWorld places(12.5, 0, 0);
    InputWorld& w = places.world();
    // The reference 160 units wide at 40; the other 176 wide, further down: centred, its left
    // would be 4 pixels.
    w.Env.exec(QStringLiteral("UPDATE dbObjectOcc SET PositionX=40, PositionY=1200, SizeX=160, SizeY=80 WHERE ObjectOccID='SDATA1'"));
    w.Env.exec(QStringLiteral("UPDATE dbObjectOcc SET PositionX=400, PositionY=1600, SizeX=176, SizeY=112 WHERE ObjectOccID='SDATA2'"));
    ASSERT_TRUE(places.open()) << w.Problem.toStdString();
    comTObj* reference = w.occurrence(QStringLiteral("SDATA1"));
    comTObj* other = w.occurrence(QStringLiteral("SDATA2"));
    ASSERT_TRUE(reference && other);
    ASSERT_EQ(reference->Left + reference->Width / 2 - other->Width / 2, 4) << "centred, it would stand 4 pixels in";
    // So small, the two are taken by a rubber band around them; the first in the order is the
    // reference.
    w.drag(QPoint(reference->Left - 3, reference->Top - 6), QPoint(other->cRight() + 4, other->cBottom() + 4));
    ASSERT_TRUE(reference->cSelected() && other->cSelected());
    const int left = other->Left;
    QToolButton* centre = w.ribbon("actToolsAlignCenter");
    ASSERT_TRUE(centre && centre->isEnabled());
    InputWorld::clickButton(centre);
    EXPECT_EQ(other->Left, left) << "it stays";
    EXPECT_GE(other->cLogicalPositionAt(w.model->HorzScrollBar->value(), w.model->VertScrollBar->value(), 12.5).x(), 35);
    w.key(Qt::Key_Escape);
    const QString differences = places.saveAndReopen();
    EXPECT_TRUE(differences.isEmpty()) << differences.toStdString();
}

// An undo at another zoom than its step's gives every object back its place in model units, and
// the save writes that place: at 87.5 %, Ctrl+A, Shift+Down, zoom 100 %, Ctrl+Z and the ribbon's
// save leave an object stored at x 14061 at 14061, and every other stored place as it was; a redo
// and an undo again at a third zoom keep them too. Before, the undo turned the pixels the step's
// snapshot saw to the window's zoom and truncated them: 14060, and at 112.5 % x 14065 went to
// 14064.
TEST(SavedPlaces, AnUndoAtAnotherZoomGivesBackThePlacesInModelUnits)
{
    const struct
    {
        double Zoom;
        int Zooms;  // clicks on zoom in (or out, below 0) before the undo
        int Redo;   // then a redo and, after that many more clicks, an undo again (0: none)
    } cases[] = {{87.5, 1, 0}, {112.5, -1, 0}, {62.5, 2, -1}, {137.5, -2, 1}, {87.5, 0, 2}, {112.5, 1, -3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("moved at %1 %, %2 zoom clicks, redo %3").arg(c.Zoom).arg(c.Zooms).arg(c.Redo).toStdString());
        PlacesWorld places(c.Zoom, 0, 0);
        InputWorld& w = places.world();
        // Places whose pixels at these zooms turn back to another unit when truncated.
        w.Env.exec(QStringLiteral("UPDATE dbObjectOcc SET PositionX=14061, PositionY=203 WHERE ObjectOccID='SDATA2'"));
        w.Env.exec(QStringLiteral("UPDATE dbObjectOcc SET PositionX=14065, PositionY=389 WHERE ObjectOccID='SSTORE'"));
        w.Env.exec(QStringLiteral("UPDATE dbObjectOcc SET PositionX=1213, PositionY=1003 WHERE ObjectOccID='SSHAPE'"));
        const QString rows = QStringLiteral("SELECT ObjectOccID, PositionX, PositionY FROM dbObjectOcc WHERE ModelID='M3' "
                                            "ORDER BY ObjectOccID");
        const QStringList stored = w.Env.table(rows);
        ASSERT_TRUE(places.open()) << w.Problem.toStdString();
        // A click on the empty drawing area, Ctrl+A, Shift+Down.
        w.click(QPoint(w.model->ClientWidth() - 40, w.model->ClientHeight() - 40));
        w.key(Qt::Key_A, Qt::ControlModifier);
        int selected = 0;
        for (const comTObj* o : w.model->cObjects())
            selected += o->cSelected() ? 1 : 0;
        ASSERT_GE(selected, 10) << "Ctrl+A selected the objects";
        const auto workPlace = [&](const QString& pOcc) {
            const comTObj* o = w.occurrence(pOcc);
            return QPoint(o->Left + w.model->HorzScrollBar->value(), o->Top + w.model->VertScrollBar->value());
        };
        const QPoint before = workPlace(QStringLiteral("SDATA2"));
        w.key(Qt::Key_Down, Qt::ShiftModifier);
        ASSERT_NE(workPlace(QStringLiteral("SDATA2")), before) << "the selection moved";
        const auto zoomBy = [&](int pClicks) {
            for (int i = 0; i < std::abs(pClicks); ++i) {
                w.pointTo(QPoint(300, 200));
                QToolButton* zoom = w.ribbon(pClicks > 0 ? "actViewZoomIn" : "actViewZoomOut");
                ASSERT_TRUE(zoom && zoom->isEnabled());
                InputWorld::clickButton(zoom);
            }
        };
        zoomBy(c.Zooms);
        ASSERT_EQ(w.model->Zoom, c.Zoom + 12.5 * c.Zooms);
        w.key(Qt::Key_Z, Qt::ControlModifier);
        if (c.Redo != 0) {
            w.key(Qt::Key_X, Qt::ControlModifier);
            zoomBy(c.Redo);
            w.key(Qt::Key_Z, Qt::ControlModifier);
        }
        // Every object shows where its stored place falls at the window's zoom, as a load would.
        const int sx = w.model->HorzScrollBar->value(), sy = w.model->VertScrollBar->value();
        for (const QString& row : stored) {
            const QStringList f = row.split(u'|');
            const comTObj* o = w.occurrence(f[0]);
            ASSERT_TRUE(o) << f[0].toStdString();
            EXPECT_EQ(QPoint(o->Left + sx, o->Top + sy), QPoint(int(std::lround(w.model->Zoom * f[1].toInt() / 100.0)),
                                                              int(std::lround(w.model->Zoom * f[2].toInt() / 100.0))))
                << f[0].toStdString();
        }
        ASSERT_TRUE(places.save());
        EXPECT_EQ(w.Env.table(rows).join(u'\n').toStdString(), stored.join(u'\n').toStdString());
        const QString differences = places.saveAndReopen();
        EXPECT_TRUE(differences.isEmpty()) << differences.toStdString();
    }
}


namespace {

// The stored places of the model's occurrences, by occurrence.
std::map<QString, QPoint> storedPlaces(InputWorld& pWorld)
{
    std::map<QString, QPoint> places;
    for (const QString& row : pWorld.Env.table(
             QStringLiteral("SELECT ObjectOccID, PositionX, PositionY FROM dbObjectOcc WHERE ModelID='M3'"))) {
        const QStringList f = row.split(u'|');
        places[f[0]] = QPoint(f[1].toInt(), f[2].toInt());
    }
    return places;
}

// Where the stored places differ from those given, each moved by pStep; empty when nowhere.
QString storedMovedBy(const std::map<QString, QPoint>& pBefore, const std::map<QString, QPoint>& pAfter,
                      const QPoint& pStep)
{
    QStringList found;
    for (const auto& [occ, then] : pBefore) {
        const auto now = pAfter.find(occ);
        if (now == pAfter.end())
            found << occ + QStringLiteral(" gone");
        else if (now->second != then + pStep)
            found << QStringLiteral("%1 stored at %2,%3 went to %4,%5, moved by %6,%7")
                         .arg(occ)
                         .arg(then.x())
                         .arg(then.y())
                         .arg(now->second.x())
                         .arg(now->second.y())
                         .arg(now->second.x() - then.x())
                         .arg(now->second.y() - then.y());
    }
    return found.join(u'\n');
}

// Clicks on the ribbon's zoom in (out, below 0) with the pointer in the drawing area.
void zoomClicks(InputWorld& pWorld, int pClicks)
{
    for (int i = 0; i < std::abs(pClicks); ++i) {
        pWorld.pointTo(QPoint(300, 200));
        QToolButton* zoom = pWorld.ribbon(pClicks > 0 ? "actViewZoomIn" : "actViewZoomOut");
        ASSERT_TRUE(zoom && zoom->isEnabled());
        InputWorld::clickButton(zoom);
    }
}

}  // namespace

// A move at another zoom than natural size, by the arrow keys or by a drag of the selection,
// moves every object by one step in model units on the axis it moves and leaves the other as
// it was: at 12.5 %, Ctrl+A, Shift+Right, back to 100 % and the ribbon's save store the objects
// at x 112, 435 and 844 at 176, 499 and 908, their y as it was; Ctrl+Z and a save give the stored
// places back, and the model reopened shows them as the window did. Before, the place was turned
// back from each object's moved pixels: 176, 496 and 912, and y 435 went to 432.
TEST(SavedPlaces, AMoveAtAnotherZoomMovesEveryObjectByOneStepInModelUnits)
{
    const struct
    {
        double Zoom;
        int Key;  // 0: a drag of SSTORE by Drag pixels
        Qt::KeyboardModifiers With;
        QPoint Drag;
        QPoint Step;  // model units; for a drag, the pointer's way in model units
    } cases[] = {{12.5, Qt::Key_Right, Qt::ShiftModifier, {}, {64, 0}},
                 {12.5, Qt::Key_Down, Qt::ControlModifier, {}, {0, 8}},
                 {75, Qt::Key_Right, Qt::ShiftModifier, {}, {64, 0}},
                 {75, Qt::Key_Down, Qt::ControlModifier, {}, {0, 1}},
                 {87.5, Qt::Key_Right, Qt::NoModifier, {}, {8, 0}},
                 {87.5, Qt::Key_Down, Qt::ShiftModifier, {}, {0, 64}},
                 {87.5, Qt::Key_Right, Qt::ControlModifier, {}, {1, 0}},
                 {12.5, 0, {}, {3, 0}, {}},
                 {75, 0, {}, {0, 23}, {}},
                 {87.5, 0, {}, {37, 0}, {}},
                 {75, 0, {}, {29, 17}, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("at %1 % key %2 with %3 drag %4,%5")
                         .arg(c.Zoom)
                         .arg(c.Key, 0, 16)
                         .arg(int(c.With), 0, 16)
                         .arg(c.Drag.x())
                         .arg(c.Drag.y())
                         .toStdString());
        PlacesWorld places(c.Zoom, 0, 0);
        InputWorld& w = places.world();
        // Places whose pixels at these zooms turn back to other units, both ways.
        w.Env.exec(QStringLiteral("UPDATE dbObjectOcc SET PositionX=112, PositionY=435 WHERE ObjectOccID='SDATA1'"));
        // The data store large enough to be grabbed away from its border at 12.5 %.
        w.Env.exec(QStringLiteral("UPDATE dbObjectOcc SET PositionX=435, PositionY=459, SizeX=320, SizeY=224 WHERE "
                                  "ObjectOccID='SSTORE'"));
        w.Env.exec(QStringLiteral("UPDATE dbObjectOcc SET PositionX=844, PositionY=347 WHERE ObjectOccID='SMSG'"));
        const std::map<QString, QPoint> stored = storedPlaces(w);
        ASSERT_TRUE(places.open()) << w.Problem.toStdString();
        w.click(QPoint(w.model->ClientWidth() - 40, w.model->ClientHeight() - 40));
        w.key(Qt::Key_A, Qt::ControlModifier);
        int selected = 0;
        for (const comTObj* o : w.model->cObjects())
            selected += o->cSelected() ? 1 : 0;
        ASSERT_EQ(size_t(selected), stored.size()) << "Ctrl+A selected every object";
        // The key, or the drag of the data store; the step in model units it moves by.
        const auto move = [&]() -> QPoint {
            if (c.Key != 0) {
                w.key(c.Key, c.With);
                return c.Step;
            }
            comTObj* store = w.occurrence(QStringLiteral("SSTORE"));
            if (!store)
                return {};
            const QPoint from = InputWorld::centre(store), to = from + c.Drag;
            // The pointer's places in the model, as the window reads them.
            const auto logical = [&](const QPoint& pAt) {
                return QPoint(int(std::lround(100.0 * (pAt.x() + w.model->HorzScrollBar->value()) / w.model->Zoom)),
                              int(std::lround(100.0 * (pAt.y() + w.model->VertScrollBar->value()) / w.model->Zoom)));
            };
            w.drag(from, to);
            return logical(to) - logical(from);
        };
        const QPoint step = move();
        ASSERT_TRUE(w.model->Changed) << "the selection moved";
        w.key(Qt::Key_Escape);
        zoomClicks(w, int(std::lround((100 - c.Zoom) / 12.5)));
        ASSERT_EQ(w.model->Zoom, 100.0);
        ASSERT_TRUE(places.save());
        const QString moved = storedMovedBy(stored, storedPlaces(w), step);
        EXPECT_TRUE(moved.isEmpty()) << "moved by " << step.x() << ',' << step.y() << ":\n" << moved.toStdString();
        const QString differences = places.saveAndReopen();
        EXPECT_TRUE(differences.isEmpty()) << differences.toStdString();
        // Back at the zoom, moved again and undone: the undo gives back the stored places.
        zoomClicks(w, -int(std::lround((100 - c.Zoom) / 12.5)));
        ASSERT_EQ(w.model->Zoom, c.Zoom);
        w.click(QPoint(w.model->ClientWidth() - 40, w.model->ClientHeight() - 40));
        w.key(Qt::Key_A, Qt::ControlModifier);
        const std::map<QString, QPoint> movedOnce = storedPlaces(w);
        const QPoint again = move();
        ASSERT_TRUE(places.save());
        EXPECT_EQ(storedMovedBy(movedOnce, storedPlaces(w), again).toStdString(), "") << "moved again";
        w.key(Qt::Key_Z, Qt::ControlModifier);
        ASSERT_TRUE(places.save());
        EXPECT_EQ(storedMovedBy(movedOnce, storedPlaces(w), QPoint()).toStdString(), "") << "undone";
    }
}

// A move stops at the margin of the work area by the place a save writes: at 75 % an object
// stored at x 42, whose pixels turn back to 43, does not move left by 8 units, which would store
// it at 34; one at 43 moves to 35; at 12.5 % one at 99 moves by 64 to 35. Before, the margin was
// judged by the pixels turned back: the first went ahead and was stored 7 units further left,
// the last stayed. A drag to the left stops at its last step that keeps the stored place at 35 or
// more: judged by the ghosts' pixels, the drags of the table stored the object at 34.
TEST(SavedPlaces, AMoveAtAnotherZoomStopsAtTheMarginByTheStoredPlace)
{
    const struct
    {
        double Zoom;
        int X;  // stored x of SDATA1, far from every other object
        int Key;  // 0: a drag of SDATA1 to the left by Drag pixels
        Qt::KeyboardModifiers With;
        int Stored;  // x after the key or the drag and the save
        int Drag = 0;
    } cases[] = {{75, 42, Qt::Key_Left, Qt::NoModifier, 42},   {75, 98, Qt::Key_Left, Qt::ShiftModifier, 98},
                 {75, 43, Qt::Key_Left, Qt::NoModifier, 35},   {87.5, 44, Qt::Key_Left, Qt::NoModifier, 36},
                 {12.5, 99, Qt::Key_Left, Qt::ShiftModifier, 35}, {12.5, 100, Qt::Key_Left, Qt::ShiftModifier, 36},
                 {75, 42, 0, {}, 36, 8},   {75, 50, 0, {}, 39, 16},  {87.5, 44, 0, {}, 37, 8},
                 {87.5, 52, 0, {}, 40, 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("at %1 % from %2, drag %3").arg(c.Zoom).arg(c.X).arg(c.Drag).toStdString());
        PlacesWorld places(c.Zoom, 0, 0);
        InputWorld& w = places.world();
        w.Env.exec(QStringLiteral("UPDATE dbObjectOcc SET PositionX=%1, PositionY=540 WHERE ObjectOccID='SDATA1'").arg(c.X));
        ASSERT_TRUE(places.open()) << w.Problem.toStdString();
        comTObj* data = w.occurrence(QStringLiteral("SDATA1"));
        ASSERT_TRUE(data);
        w.click(InputWorld::centre(data));
        ASSERT_TRUE(data->cSelected());
        if (c.Key != 0) {
            w.key(c.Key, c.With);
        } else {
            const QPoint from = InputWorld::centre(data);
            w.drag(from, from - QPoint(c.Drag, 0));
        }
        w.key(Qt::Key_Escape);
        if (w.model->Changed) {
            ASSERT_TRUE(places.save());
        }
        EXPECT_EQ(storedPlaces(w).at(QStringLiteral("SDATA1")), QPoint(c.Stored, 540));
        const QString differences = places.saveAndReopen();
        EXPECT_TRUE(differences.isEmpty()) << differences.toStdString();
    }
}

}  // namespace modelinputtest

namespace modelinputtest {

// An object stored at the margin of the work area stands, after the zoom changes to a small
// one, where the model opened again at that zoom shows it: at 12.5 % a place of 35 falls on
// pixel 4, whose place is 32, before the work area starts, and the load puts it on pixel 5.
// The same after a redo at 12.5 % of a move to the margin made at 100 %. Before, the zoom and
// the redo left the object on pixel 4.
TEST(SavedPlaces, AnObjectAtTheMarginStandsAfterAZoomWhereTheReopenedModelShowsIt)
{
    const struct
    {
        int X, Y;
        int Clicks;  // on the ribbon's zoom out from 100 %
        int Key = 0;  // pressed at 100 % on SDATA1 before the zoom, then undone and redone
    } cases[] = {{35, 600, 7}, {600, 35, 7}, {35, 35, 7}, {36, 35, 5}, {35, 600, 2},
                 {43, 600, 7, Qt::Key_Left}, {600, 43, 7, Qt::Key_Up}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1,%2 after %3 zoom outs, key %4").arg(c.X).arg(c.Y).arg(c.Clicks).arg(c.Key, 0, 16).toStdString());
        PlacesWorld places(100, 0, 0);
        InputWorld& w = places.world();
        w.Env.exec(QStringLiteral("UPDATE dbObjectOcc SET PositionX=%1, PositionY=%2 WHERE ObjectOccID='SDATA1'")
                       .arg(c.X)
                       .arg(c.Y));
        ASSERT_TRUE(places.open()) << w.Problem.toStdString();
        QPoint stored(c.X, c.Y);
        if (c.Key != 0) {
            comTObj* data = w.occurrence(QStringLiteral("SDATA1"));
            ASSERT_TRUE(data);
            w.click(InputWorld::centre(data));
            w.key(c.Key);
            stored -= c.Key == Qt::Key_Left ? QPoint(8, 0) : QPoint(0, 8);
        }
        zoomClicks(w, -c.Clicks);
        ASSERT_EQ(w.model->Zoom, 100 - 12.5 * c.Clicks);
        if (c.Key != 0) {
            w.key(Qt::Key_Z, Qt::ControlModifier);
            w.key(Qt::Key_X, Qt::ControlModifier);
        }
        const QString differences = places.saveAndReopen();
        EXPECT_TRUE(differences.isEmpty()) << differences.toStdString();
        EXPECT_EQ(storedPlaces(w).at(QStringLiteral("SDATA1")), stored);
    }
}

}  // namespace modelinputtest
