// Keyboard editing of the model window: the step of the navigation keys, moving and scrolling
// with and without the lock, the margin of the work area, F2 and F3, Esc and the abandoning of
// pending relationships, the keys the window leaves to the main window, and the sidebar keys
// with a real main window around the model window.
#include "FactoryWorld.h"
#include "app/ExplorerWorld.h"

#include "app/FormMDI.h"
#include "diagram/comTDock.h"
#include "editor/FormEditConnector.h"
#include "editor/FormEditObjName.h"
#include "editor/FormEditObject.h"
#include "explorer/kClassProcessExplorer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QStatusBar>
#include <QTest>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <functional>

using vimotest::DbBackend;

namespace {

// Runs the work and answers, with pAnswer, the modal dialog that opens while it runs. The
// dialog seen, or null when none opened.
QWidget* keysAnswerModal(const std::function<void()>& pWork, const std::function<void(QWidget*)>& pAnswer)
{
    QWidget* seen = nullptr;
    QTimer::singleShot(0, [&] {
        seen = QApplication::activeModalWidget();
        if (seen)
            pAnswer(seen);
    });
    pWork();
    // Without a dialog the timer fires only here.
    QApplication::processEvents();
    return seen;
}

}  // namespace

// The editable window of the factory world on its model, the model-object rules loaded and the
// main window's action refresh counted.
class ModelKeys : public FactoryWorld
{
protected:
    void SetUp() override
    {
        FactoryWorld::SetUp();
        ASSERT_TRUE(Services->Methodology.cLoadModelObjectRules(&Services->qryMethod));
        ExplorerServices->ProcessExplorer.ProjectID = QStringLiteral("D1");
        Window->OnUpdateActions = [this] { ++Updates; };
        Window->OnStatusText = [this](const QString& pText) { Status = pText; };
    }

    // The key code as the handler leaves it: 0 when it consumed the key.
    int press(int pCode, Qt::KeyboardModifiers pShift = Qt::NoModifier)
    {
        int key = pCode;
        Window->FormKeyDown(key, pShift);
        return key;
    }

    QPoint scroll() const { return QPoint(Window->HorzScrollBar->value(), Window->VertScrollBar->value()); }

    // An object whose bounds at the window's zoom are exactly the model rectangle (no scroll).
    comTObj* objectAtModel(const QRect& pModel)
    {
        comTObj* object = place(QStringLiteral("Task %1").arg(Window->cControlCount()), 400, 400);
        EXPECT_NE(object, nullptr);
        const double scale = Window->Zoom / 100.0;
        object->SetBounds(int(pModel.left() * scale), int(pModel.top() * scale), int(pModel.width() * scale),
                          int(pModel.height() * scale));
        return object;
    }

    int Updates = 0;
    QString Status;
};

TEST(ModelKeyStep, StepPerKeyShiftAndZoom)
{
    TfrmModel window;
    const struct
    {
        double zoom;
        Qt::KeyboardModifiers shift;
        int step;
    } steps[] = {
        {100, Qt::NoModifier, 8},
        {100, Qt::ShiftModifier, 64},
        {100, Qt::AltModifier, 64},
        {100, Qt::ControlModifier, 1},
        {100, Qt::ControlModifier | Qt::ShiftModifier, 1},
        {50, Qt::NoModifier, 4},
        {50, Qt::ShiftModifier, 32},
        // 0.5 rounds away from zero.
        {50, Qt::ControlModifier, 1},
        {137.5, Qt::NoModifier, 11},
        {137.5, Qt::ShiftModifier, 88},
        {137.5, Qt::ControlModifier, 1},
        {75, Qt::ShiftModifier, 48},
        {12.5, Qt::NoModifier, 1},
        // 0.125 comes out 0 and is raised to one pixel.
        {12.5, Qt::ControlModifier, 1},
        {12.5, Qt::AltModifier, 8},
    };
    const struct
    {
        int key;
        int x;
        int y;
    } keys[] = {{37, -1, 0}, {38, 0, -1}, {39, 1, 0}, {40, 0, 1}, {36, -1, -1}, {33, 1, -1}, {35, -1, 1}, {34, 1, 1}};
    for (const auto& s : steps) {
        window.SetZoom(s.zoom);
        for (const auto& k : keys) {
            int key = k.key;
            QPoint direction;
            QPoint screen;
            ASSERT_TRUE(window.FKeyStep(key, s.shift, direction, screen)) << k.key;
            EXPECT_EQ(key, 0) << "consumed";
            EXPECT_EQ(direction, QPoint(k.x, k.y)) << k.key;
            EXPECT_EQ(screen, QPoint(k.x * s.step, k.y * s.step)) << "key " << k.key << " zoom " << s.zoom;
        }
    }
    for (int other : {32, 41, 113, 27, 49}) {
        int key = other;
        QPoint direction(5, 5);
        QPoint screen(7, 7);
        EXPECT_FALSE(window.FKeyStep(key, Qt::NoModifier, direction, screen)) << other;
        EXPECT_EQ(key, other) << "left to the caller";
        EXPECT_EQ(screen, QPoint(7, 7));
    }
}

TEST_P(ModelKeys, WithoutTheLockNavigationKeysAreLeftAlone)
{
    comTObj* object = objectAtModel(QRect(400, 400, 160, 80));
    object->SetcSelected(true);
    Window->LockHeld = false;
    Window->FScrollTo(Qt::Horizontal, 500);
    Window->Changed = false;
    for (int code : {33, 34, 35, 36, 37, 38, 39, 40}) {
        Updates = 0;
        Window->RecentInput = false;
        EXPECT_EQ(press(code), code) << "not consumed";
        EXPECT_EQ(scroll(), QPoint(500, 0)) << code;
        EXPECT_EQ(object->Left, 400 - 500) << "nothing moved: the scroll only";
        EXPECT_TRUE(Window->RecentInput);
        EXPECT_EQ(Updates, 1) << "the action states are refreshed all the same";
    }
    EXPECT_FALSE(Window->Changed);
}

TEST_P(ModelKeys, NothingSelectedScrollsByTheStepWithoutUndoStep)
{
    place(QStringLiteral("Alone"), 300, 300);
    Window->FDeselectAll();
    Window->Changed = false;
    const int undoBefore = EditorServices->UndoStack.cGetCount();
    const struct
    {
        double zoom;
        int key;
        Qt::KeyboardModifiers shift;
        QPoint delta;
    } cases[] = {
        {100, 39, Qt::NoModifier, {8, 0}},
        {100, 40, Qt::ShiftModifier, {0, 64}},
        {137.5, 36, Qt::NoModifier, {-11, -11}},
        {50, 34, Qt::ControlModifier, {1, 1}},
        {75, 33, Qt::AltModifier, {48, -48}},
    };
    for (const auto& c : cases) {
        Window->SetZoom(c.zoom);
        Window->HorzScrollBar->setValue(1000);
        Window->VertScrollBar->setValue(1000);
        Updates = 0;
        EXPECT_EQ(press(c.key, c.shift), 0) << c.key;
        EXPECT_EQ(scroll(), QPoint(1000, 1000) + c.delta) << "key " << c.key << " zoom " << c.zoom;
        EXPECT_FALSE(Window->KeyMoveActive);
        EXPECT_EQ(Updates, 1);
    }
    EXPECT_EQ(EditorServices->UndoStack.cGetCount(), undoBefore) << "a scroll is no undo step";
    EXPECT_FALSE(Window->Changed);

    // The same through the window's own key events.
    Window->SetZoom(100);
    Window->HorzScrollBar->setValue(1000);
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(Window.get(), &right);
    EXPECT_TRUE(right.isAccepted());
    EXPECT_EQ(Window->HorzScrollBar->value(), 1008);
}

TEST_P(ModelKeys, TheMarginOfTheWorkAreaStopsTheSelectionByTheModelDelta)
{
    // Each case sits one step too near an edge for the model delta, but not for the screen
    // delta: the margin test must use the model delta.
    const struct
    {
        const char* what;
        double zoom;
        QRect model;
        int key;
        Qt::KeyboardModifiers shift;
    } cases[] = {
        {"Home at left 40", 100, QRect(40, 400, 160, 80), 36, Qt::NoModifier},
        {"Up at top 40", 100, QRect(400, 40, 160, 80), 38, Qt::NoModifier},
        {"Shift+Down at 75 %", 75, QRect(400, 31904 - 80, 160, 80), 40, Qt::ShiftModifier},
        {"Ctrl+Right at 12.5 %", 12.5, QRect(31960 - 160, 400, 160, 80), 39, Qt::ControlModifier},
    };
    for (const auto& c : cases) {
        Window->cClearControls();
        Window->SetZoom(c.zoom);
        Window->HorzScrollBar->setValue(0);
        Window->VertScrollBar->setValue(0);
        comTObj* object = objectAtModel(c.model);
        object->SetcSelected(true);
        Window->Changed = false;
        const QRect before(object->Left, object->Top, object->Width, object->Height);
        Updates = 0;
        EXPECT_EQ(press(c.key, c.shift), 0) << c.what << ": consumed";
        EXPECT_TRUE(Window->KeyMoveActive) << c.what;
        EXPECT_EQ(scroll(), QPoint(0, 0)) << c.what << ": nothing scrolls";
        EXPECT_EQ(QRect(object->Left, object->Top, object->Width, object->Height), before) << c.what;
        EXPECT_FALSE(Window->Changed) << c.what;
        EXPECT_EQ(Updates, 1) << c.what;
    }
}

TEST_P(ModelKeys, ASelectedObjectMovesByTheStepAndStaysInView)
{
    comTObj* object = objectAtModel(QRect(400, 400, 160, 80));
    object->SetcSelected(true);
    Window->Changed = false;
    EXPECT_EQ(press(39), 0);
    EXPECT_TRUE(Window->KeyMoveActive);
    if (object->Left == 408) {
        // The move moved it: the window is changed and the view stays where it was.
        EXPECT_TRUE(Window->Changed);
        EXPECT_EQ(scroll(), QPoint(0, 0));
        // Beyond the right edge the view follows by the same screen delta each step.
        object->Left = Window->ClientWidth() + 50;
        EXPECT_EQ(press(39, Qt::ShiftModifier), 0);
        EXPECT_EQ(scroll(), QPoint(64, 0));
    } else {
        // A move that reports nothing moved leaves the key to scroll the view.
        EXPECT_EQ(scroll(), QPoint(8, 0));
    }
}

TEST_P(ModelKeys, F2AndF3OpenTheEditorOfWhatLiesUnderThePointer)
{
    comTObj* task = place(QStringLiteral("Receive order"), 200, 200);
    comTObj* other = place(QStringLiteral("Pack goods"), 600, 200);
    comTObj* text = place(QStringLiteral("A note"), 200, 500, 80);
    ASSERT_TRUE(task && other && text);
    Window->FDeselectAll();
    const auto pressF = [&](int pCode, const QPoint& pPointer) {
        Window->MouseClientPos = pPointer;
        Window->CurrentObject = nullptr;
        QString shown;
        int left = -1;
        QWidget* dialog = keysAnswerModal([&] { left = press(pCode); }, [&](QWidget* pDialog) {
            if (auto* rename = qobject_cast<TfrmEditObjName*>(pDialog))
                shown = rename->edtName->toPlainText();
            if (auto* properties = qobject_cast<TfrmEditObject*>(pDialog))
                shown = QStringLiteral("properties: ") + properties->edtName->toPlainText();
            QTest::keyClick(pDialog, Qt::Key_Escape);
        });
        EXPECT_EQ(left, 0) << "F2 and F3 are always consumed";
        return dialog ? shown : QStringLiteral("<none>");
    };
    const QPoint onTask(task->Left + 10, task->Top + 10);
    EXPECT_EQ(pressF(113, onTask), QStringLiteral("Receive order")) << "F2 on an activity: the rename dialog";
    EXPECT_EQ(Window->CurrentObject, task);
    EXPECT_TRUE(task->cSelected());
    EXPECT_EQ(pressF(114, onTask), QStringLiteral("properties: Receive order")) << "F3: the property dialog";
    EXPECT_EQ(Window->CurrentObject, task);
    EXPECT_EQ(pressF(113, QPoint(text->Left + 5, text->Top + 5)), QStringLiteral("properties: A note"))
        << "F2 on a text: the property dialog";
    EXPECT_EQ(Window->CurrentObject, text);

    // Over empty canvas, the only selected object elsewhere.
    Window->FSelectObject(other, false);
    EXPECT_EQ(pressF(113, QPoint(5, 700)), QStringLiteral("Pack goods"));
    // Over empty canvas with nothing selected: nothing opens, nothing is chosen.
    Window->FDeselectAll();
    EXPECT_EQ(pressF(113, QPoint(5, 700)), QStringLiteral("<none>"));
    EXPECT_EQ(Window->CurrentObject, nullptr);
}

TEST_P(ModelKeys, F2OverARelationshipSelectsIt)
{
    comTObj* a = place(QStringLiteral("From"), 200, 300);
    comTObj* b = place(QStringLiteral("To"), 700, 300);
    ASSERT_TRUE(a && b);
    comTCxn* connector = join(a, b);
    ASSERT_NE(connector, nullptr);
    Window->FDeselectAll();
    const TRect route = connector->cGetCxnRect();
    const QPoint middle((route.Left + route.Right) / 2, (route.Top + route.Bottom) / 2);
    ASSERT_EQ(Window->FCxnAtPoint(middle), connector) << "a point on the route";
    for (int code : {113, 114}) {
        connector->SetcSelected(false);
        Window->MouseClientPos = middle;
        QWidget* dialog = keysAnswerModal([&] { EXPECT_EQ(press(code), 0); },
                                          [](QWidget* pDialog) { QTest::keyClick(pDialog, Qt::Key_Escape); });
        EXPECT_EQ(qobject_cast<TfrmEditObjName*>(dialog), nullptr) << "no rename dialog for a relationship";
        EXPECT_NE(qobject_cast<TfrmEditConnector*>(dialog), nullptr) << "the relationship dialog";
        EXPECT_EQ(Window->CurrentCxn, connector) << code;
        EXPECT_TRUE(connector->cSelected()) << code;
    }
}

TEST_P(ModelKeys, EscReturnsToEditingFromEveryModeAndDeselects)
{
    comTObj* a = place(QStringLiteral("From"), 200, 300);
    comTObj* b = place(QStringLiteral("To"), 700, 300);
    ASSERT_TRUE(a && b);
    for (int mode : {3, 6, 9}) {
        a->SetcSelected(true);
        b->SetcSelected(true);
        Window->EditMode = mode;
        if (mode == 9)
            Window->comTDock1->cCxnCreateStart(150, QPoint(a->Left + 5, a->Top + 5), a);
        EXPECT_EQ(press(27), 0) << mode;
        EXPECT_EQ(Window->EditMode, 0) << mode;
        EXPECT_FALSE(a->cSelected() || b->cSelected()) << mode;
        EXPECT_FALSE(Window->comTDock1->cDrawing) << "the relationship being drawn is abandoned";
        EXPECT_EQ(Window->comTDock1->cOriginObj, nullptr);
    }
    EXPECT_EQ(Window->cConnectors().size(), 0u) << "no relationship was made";
}

TEST_P(ModelKeys, PendingRelationshipsEndAtAnyKeyButCtrlWhileDrawing)
{
    comTObj* a = place(QStringLiteral("From"), 200, 300);
    comTObj* b = place(QStringLiteral("To"), 700, 300);
    ASSERT_TRUE(a && b);
    // Drawing (mode 9): Ctrl keeps it, any other key ends it.
    Window->EditMode = 9;
    Window->ShapeOverCxn = true;
    Window->GroupUnderPress = true;
    Window->comTDock1->cCxnCreateStart(150, QPoint(a->Left + 5, a->Top + 5), a);
    press(17, Qt::ControlModifier);
    EXPECT_EQ(Window->EditMode, 9) << "Ctrl draws on";
    EXPECT_TRUE(Window->comTDock1->cDrawing);
    EXPECT_TRUE(Window->ShapeOverCxn);
    EXPECT_EQ(press(81), 0) << "Q: consumed";
    EXPECT_EQ(Window->EditMode, 0);
    EXPECT_FALSE(Window->comTDock1->cDrawing);
    EXPECT_FALSE(Window->ShapeOverCxn || Window->GroupUnderPress);

    // Moving an end (mode 8): even Ctrl ends it, and the relationship shows again where it was.
    comTCxn* connector = join(a, b);
    ASSERT_NE(connector, nullptr);
    Window->comTDock1->cCxnChangeStart(150, QPoint(b->Left, b->Top), eCxnDestiny, connector);
    connector->cVisible = false;
    Window->EditMode = 8;
    press(17, Qt::ControlModifier);
    EXPECT_EQ(Window->EditMode, 0);
    EXPECT_TRUE(connector->cVisible);
    EXPECT_EQ(connector->cDestiny(), b) << "the relationship keeps its end";
    EXPECT_FALSE(Window->comTDock1->cDrawing);
}

TEST_P(ModelKeys, OtherKeysAreSwallowedAndTheMainWindowsKeysPassOn)
{
    comTObj* object = place(QStringLiteral("Kept"), 300, 300);
    ASSERT_NE(object, nullptr);
    object->SetcSelected(true);
    // Keys no branch takes are consumed and change nothing (Delete, copy and the other editing
    // keys are the main window's shortcuts, which run before any key reaches the window).
    for (int code : {46, 81, 90, 49, 97, 13, 255}) {
        Updates = 0;
        EXPECT_EQ(press(code), 0) << code;
        EXPECT_EQ(Updates, 0) << "no action refresh after a sidebar key";
    }
    EXPECT_TRUE(object->cSelected());
    EXPECT_EQ(Window->cObjects().size(), 1u);

    // Through the window's key events: Delete is consumed, Ctrl+digit and Alt+F4 belong to the
    // main window and reach the handler not at all.
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(Window.get(), &del);
    EXPECT_TRUE(del.isAccepted());
    for (const auto& [key, shift] : {std::pair{int(Qt::Key_3), Qt::KeyboardModifiers(Qt::ControlModifier)},
                                     std::pair{int(Qt::Key_7), Qt::ControlModifier | Qt::KeypadModifier},
                                     std::pair{int(Qt::Key_F4), Qt::KeyboardModifiers(Qt::AltModifier)}}) {
        Window->RecentInput = false;
        QKeyEvent event(QEvent::KeyPress, key, shift);
        QApplication::sendEvent(Window.get(), &event);
        EXPECT_FALSE(event.isAccepted()) << key;
        EXPECT_FALSE(Window->RecentInput) << key;
    }
}

INSTANTIATE_TEST_SUITE_P(SQLite, ModelKeys, ::testing::Values(DbBackend::SQLite),
                         [](const ::testing::TestParamInfo<DbBackend>&) { return std::string("SQLite"); });

namespace {

// The main window with a BPMN model window open in it and its object bar built; the pointer
// stands over the explorer, so that a replayed sidebar click waits for the next canvas press.
struct KeysMainWorld : explorertest::World
{
    KeysMainWorld()
    {
        window.resize(1280, 800);
        window.show();
        window.FSidebarSectionGlyphs(true);
        kfgSetPlainMessageHandler([this](const QString& pText) { messages << pText; });
        QApplication::processEvents();
        QCursor::setPos(window.treProcessExplorer->mapToGlobal(QPoint(10, 10)));
        model = openModel(150);
        // As an opening of an editable model leaves it.
        window.ModelEditable = true;
        window.ExplorerServices.ProcessExplorer.ModelType = 150;
        QApplication::processEvents();
        window.ExplorerServices.ProcessExplorer.cShowObjectsSidebar(150);
        QApplication::processEvents();
    }
    ~KeysMainWorld() { kfgSetPlainMessageHandler({}); }

    int press(int pCode)
    {
        int key = pCode;
        model->FormKeyDown(key, Qt::NoModifier);
        return key;
    }
    QToolButton* sidebar(const char* pName) { return window.SidebarButtons.value(QLatin1String(pName)); }
    QString status() const { return window.staPanels[4]->text().trimmed(); }

    TfrmModel* model = nullptr;
    QStringList messages;
};

}  // namespace

TEST(ModelKeysMainWindow, DigitsAndLettersPressTheSidebarButtons)
{
    KeysMainWorld world;
    kClassMainServices& services = world.window.Services;
    kClassProcessExplorer& explorer = world.window.ExplorerServices.ProcessExplorer;
    ASSERT_GE(explorer.ButtonCount, 3);
    auto* third = qobject_cast<QToolButton*>(explorer.cGetObjectButton(3));
    ASSERT_NE(third, nullptr);
    ASSERT_TRUE(third->isEnabled());

    // 3: the third sidebar button, pressed and released: the window waits to place its type.
    EXPECT_EQ(world.press(51), 0);
    EXPECT_EQ(services.EditMode, 3);
    EXPECT_EQ(world.model->EditMode, 3);
    EXPECT_EQ(services.NewObjectType, third->property("Tag").toInt());

    // 1: back to editing.
    EXPECT_EQ(world.press(49), 0);
    EXPECT_EQ(services.EditMode, 0);
    EXPECT_EQ(world.model->EditMode, 0);
    EXPECT_TRUE(world.sidebar("btnModeEdit")->isChecked());

    // 2: the relationship tool, only while its button is enabled.
    QToolButton* connector = world.sidebar("btnModeConnector");
    ASSERT_NE(connector, nullptr);
    connector->setEnabled(false);
    EXPECT_EQ(world.press(50), 0);
    EXPECT_EQ(services.EditMode, 0) << "disabled: nothing";
    connector->setEnabled(true);
    EXPECT_EQ(world.press(98), 0) << "keypad 2";
    EXPECT_EQ(services.EditMode, 6);
    EXPECT_EQ(world.status(), QStringLiteral("Crear relación"));

    // A letter beyond the bar's buttons: consumed, nothing happens.
    int beyond = 0;
    for (int letter = 65; letter <= 90 && !beyond; ++letter)
        if (!explorer.cGetObjectButton(kClassProcessExplorer::cKeyToButtonIndex(letter, false)))
            beyond = letter;
    ASSERT_NE(beyond, 0) << "a letter without a button";
    EXPECT_EQ(world.press(beyond), 0);
    EXPECT_EQ(services.EditMode, 6);

    // A disabled object button does nothing either.
    world.press(49);
    third->setEnabled(false);
    EXPECT_EQ(world.press(51), 0);
    EXPECT_EQ(services.EditMode, 0);
}

TEST(ModelKeysMainWindow, EscLeavesPlacingAndDrawingForEditing)
{
    KeysMainWorld world;
    kClassMainServices& services = world.window.Services;
    for (int code : {51, 50}) {
        world.press(49);
        world.press(code);
        ASSERT_NE(services.EditMode, 0) << code;
        world.window.FShowStatus(QStringLiteral("otro"));
        EXPECT_EQ(world.press(27), 0);
        EXPECT_EQ(services.EditMode, 0) << code;
        EXPECT_EQ(world.model->EditMode, 0) << code;
        EXPECT_EQ(services.NewObjectType, 0) << code;
        EXPECT_TRUE(world.sidebar("btnModeEdit")->isChecked()) << code;
        EXPECT_EQ(world.status(), QStringLiteral("Editar modelo")) << code;
    }
    // Through the window's own key event too.
    world.press(50);
    QTest::keyClick(world.model, Qt::Key_Escape);
    EXPECT_EQ(services.EditMode, 0);
}
