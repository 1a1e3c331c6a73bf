// The header a model type's methodology entry asks for: drawn at the drawing's top left from the
// model's parent object or group, and no row of the model. Opened, saved, scrolled, refreshed
// with F5 and zoomed as a person does it, on a repository file and on the team server.
#include "app/ModelInputWorld.h"

#include <QScrollBar>
#include <QWheelEvent>

namespace modelinputtest {
namespace {

using modelopentest::QueuedAnswers;

struct HeaderWorld
{
    explicit HeaderWorld(Backend pBackend) : w(nullptr, pBackend)
    {
        EXPECT_TRUE(w.Problem.isEmpty()) << w.Problem.toStdString();
        // Process models of this methodology carry the model's header (the standard one asks
        // it of no model type).
        w.Env.exec(QStringLiteral("UPDATE dbModelType SET AutoHeader=1 WHERE ModelType=150"));
        w.reloadMethodology();
    }

    TfrmModel* model() { return w.main().FModelWindow(); }
    comTObj* header()
    {
        comTObj* found = nullptr;
        for (comTObj* object : model()->cObjects())
            if (TfrmModel::cIsAutoHeader(object)) {
                EXPECT_FALSE(found) << "two headers";
                found = object;
            }
        return found;
    }
    // A click on the ribbon's save button.
    void save()
    {
        QToolButton* button = w.ribbon("actModelSave");
        ASSERT_TRUE(button && button->isEnabled());
        InputWorld::clickButton(button);
    }
    // The task selected by a click and moved one step right by the arrow key.
    void nudge(const char* pOccID)
    {
        comTObj* task = w.occurrence(QLatin1String(pOccID));
        ASSERT_TRUE(task);
        w.click(InputWorld::centre(task));
        ASSERT_TRUE(task->cSelected());
        w.key(Qt::Key_Right);
    }
    // Turns of the wheel over the drawing area (the window takes them, as the area passes them
    // on), down or with Alt held sideways.
    void wheel(int pNotches, Qt::KeyboardModifiers pKeys = {})
    {
        const QPoint at = w.canvas->rect().center();
        for (int i = 0; i < pNotches; ++i) {
            QWheelEvent event(QPointF(at), QPointF(w.canvas->mapToGlobal(at)), QPoint(), QPoint(0, -120), Qt::NoButton,
                              pKeys, Qt::NoScrollPhase, false);
            QApplication::sendEvent(model(), &event);
            QApplication::processEvents();
        }
    }
    // F5, the main window's refresh, which saves, closes and opens the model again.
    void refresh()
    {
        w.main().activateWindow();
        QApplication::setActiveWindow(&w.main());
        w.key(Qt::Key_F5);
        w.model = model();
        w.canvas = w.model ? w.model->findChild<QWidget*>(QStringLiteral("pnlCanvas")) : nullptr;
        ASSERT_TRUE(w.canvas);
        QApplication::processEvents();
    }
    QPoint scroll() { return QPoint(model()->HorzScrollBar->value(), model()->VertScrollBar->value()); }

    InputWorld w;
};

const Backend kBackends[] = {Backend::SQLite, Backend::MariaDB};

}  // namespace

// Opened, the header is no change of the model and no row to write: the save asks nothing about
// deleted occurrences, writes the user's move, and saves again after the next one.
TEST(ModelAutoHeader, IsNeverMarkedNorWrittenSoASaveAsksNothing)
{
    for (const Backend backend : kBackends) {
        SCOPED_TRACE(modelopentest::backendName(backend));
        HeaderWorld h(backend);
        QueuedAnswers answers;
        ASSERT_TRUE(h.w.open());
        QApplication::processEvents();
        comTObj* header = h.header();
        ASSERT_TRUE(header);
        EXPECT_EQ(header->cName, QStringLiteral("Sales")) << "the group's name";
        EXPECT_FALSE(header->cPositionChanged) << "the header marked at the opening";
        EXPECT_FALSE(h.model()->Changed);

        // Saved at once, then after a move: no question, the move written, nothing left marked.
        const QString stored = QStringLiteral("SELECT PositionX FROM dbObjectOcc WHERE ObjectOccID='STASK1'");
        const int before = h.w.Env.value(stored).toInt();
        if (h.w.ribbon("actModelSave") && h.w.ribbon("actModelSave")->isEnabled())
            h.save();
        h.nudge("STASK1");
        ASSERT_TRUE(h.model()->Changed);
        h.save();
        EXPECT_EQ(answers.Questions.join(u'\n').toStdString(), "");
        EXPECT_FALSE(h.model()->Changed) << h.w.Env.Messages.join(u'\n').toStdString();
        EXPECT_GT(h.w.Env.value(stored).toInt(), before);
        EXPECT_FALSE(header->cPositionChanged);
        h.nudge("STASK2");
        h.save();
        EXPECT_EQ(answers.Questions.join(u'\n').toStdString(), "");
        EXPECT_FALSE(h.model()->Changed);
        EXPECT_EQ(h.w.Env.value(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ObjectOccID='0'")).toInt(), 0);
    }
}

// The view scrolled by the scroll bars and the wheel, then F5: the model opens again where the
// view stood, and the header stands at the drawing's top left (model place 0, 0), not at the
// view's; the picture shows its lower border there.
TEST(ModelAutoHeader, StandsAtTheDrawingsTopLeftAfterAScrollAndARefresh)
{
    HeaderWorld h(Backend::SQLite);
    QueuedAnswers answers;
    ASSERT_TRUE(h.w.open());
    for (QScrollBar* bar : {h.model()->HorzScrollBar, h.model()->VertScrollBar}) {
        bar->setFocus();
        QTest::keyClick(bar, Qt::Key_PageDown);
        QApplication::processEvents();
    }
    h.wheel(1);
    h.wheel(2, Qt::AltModifier);
    const QPoint scroll = h.scroll();
    ASSERT_GT(scroll.x(), 0);
    ASSERT_GT(scroll.y(), 0);
    // Short of the header's height: its lower border stays in view.
    ASSERT_LT(scroll.y(), h.header()->Height - 8);
    EXPECT_EQ(QPoint(h.header()->Left, h.header()->Top), -scroll) << "scrolled with the view";

    h.refresh();
    ASSERT_EQ(h.scroll(), scroll) << "the view the model was closed with";
    comTObj* header = h.header();
    ASSERT_TRUE(header);
    EXPECT_EQ(QPoint(header->Left, header->Top), -scroll);
    EXPECT_EQ(header->cLogicalPositionAt(scroll.x(), scroll.y(), h.model()->Zoom), QPoint(0, 0));
    EXPECT_FALSE(header->cPositionChanged);
    EXPECT_FALSE(h.model()->Changed);
    EXPECT_EQ(answers.Questions.join(u'\n').toStdString(), "");

    const QImage picture = h.w.grab(QStringLiteral("auto_header_scrolled_refreshed.png"));
    // The lower border, dark grey, along the header's visible width; where a header at the view's
    // top left would have it, the header's light fill.
    const int border = header->Top + header->Height - 1;
    const QRect along(8, border - 1, header->Left + header->Width - 16, 3);
    EXPECT_GT(inkOf(picture, along, 0x404040, 90), along.width() * 8 / 10)
        << "auto_header_scrolled_refreshed.png: no border at y " << border;
    const QRect unscrolled(8, header->Height - 2, header->Left + header->Width - 16, 3);
    EXPECT_LT(inkOf(picture, unscrolled, 0x404040, 90), unscrolled.width() / 10)
        << "auto_header_scrolled_refreshed.png: a border at the view's top left";
}

// The ribbon's zooms out and back in, on a scrolled view: the header keeps the drawing's top
// left at every zoom (it is no object kept inside the work area's margin), and its size at
// natural size (its band to the rightmost object) whatever its text measures at the zoom.
TEST(ModelAutoHeader, StaysAtTheDrawingsTopLeftThroughTheZooms)
{
    HeaderWorld h(Backend::SQLite);
    QueuedAnswers answers;
    ASSERT_TRUE(h.w.open());
    ASSERT_TRUE(h.header());
    const QSize natural(h.header()->cMetaWidth, h.header()->cMetaHeight);
    // The pool (1120 wide, at the work area's margin) is the rightmost object.
    EXPECT_EQ(natural.width(), h.w.occurrence(QStringLiteral("SPOOL"))->Left + 1120 + kTitleBandMargin);
    EXPECT_EQ(h.header()->cTitleModelSize(), natural);
    h.wheel(3);
    for (const char* step : {"actViewZoomOut", "actViewZoomOut", "actViewZoomIn", "actViewZoomIn", "actViewZoomIn"}) {
        QToolButton* button = h.w.ribbon(step);
        ASSERT_TRUE(button && button->isEnabled()) << step;
        InputWorld::clickButton(button);
        SCOPED_TRACE(h.model()->Zoom);
        comTObj* header = h.header();
        ASSERT_TRUE(header);
        EXPECT_EQ(QPoint(header->Left, header->Top), -h.scroll());
        EXPECT_EQ(header->cTitleModelSize(), natural);
        EXPECT_FALSE(header->cPositionChanged);
    }
    EXPECT_FALSE(h.model()->Changed);
    EXPECT_EQ(answers.Questions.join(u'\n').toStdString(), "");
}

}  // namespace modelinputtest
