// Every key of the main window's and the model window's commands, typed as a person types it: the
// model opened by clicks in the explorer, the focus where those clicks leave it (the model window
// after a click on its drawing area, the explorer after a click on a node), the pointer over the
// drawing area, and each key sent to the focused widget. Dialogs the keys open are closed by their
// own keys, and the next key must reach its command without a click in between.
#include "ModelInputWorld.h"

#include "editor/FormEditObjName.h"
#include "explorer/FormProjectTree.h"
#include "explorer/kClassProcessExplorer.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMap>
#include <QPointer>
#include <QTextEdit>

namespace modelinputtest {
namespace {

// Where the user's focus is when the key is typed.
enum class eFocus { Drawing, Explorer };

struct KeysWorld : InputWorld
{
    KeysWorld()
    {
        if (!Problem.isEmpty())
            return;
        // Task "Check stock" has a FAD, so that its copy may be pasted with it; M5 has
        // vertical lanes; M6 is an EPC into which BPMN objects are pasted by conversion.
        addModel("MFAD1", "Check stock FAD", 21, {});
        Env.exec(QStringLiteral("UPDATE dbObject SET ModelIDAlloc='MFAD1' WHERE ObjectID='OTASK2'"));
        addModel(
            "M5", "Vertical", 150,
            {{"VPOOL", "OVPOOL", 147, "Plant", 32, 32, 448, 600}, {"VLANE", "OVLANE", 148, "Line", 64, 64, 224, 560}});
        addModel("M6", "Chain", 20, {{"EFUN", "OEFUN", 11, "Pack", 200, 200, 160, 80}});
    }

    // The model opened by clicks on the project's and the model's rows, as a person opens it:
    // nothing here activates a window; the program must leave its main window active.
    bool openByUser(const QString& pModelID)
    {
        if (!Env.first().openByClicks(pModelID))
            return false;
        QApplication::processEvents();
        model = Env.first().model();
        canvas = model ? model->findChild<QWidget*>(QStringLiteral("pnlCanvas")) : nullptr;
        return model && model->ModelID == pModelID && canvas;
    }

    // Counts the triggers of every command of the window.
    void countCommands()
    {
        for (QAction* action : main().findChildren<QAction*>())
            if (!action->objectName().isEmpty())
                QObject::connect(action, &QAction::triggered, &main(),
                                 [this, name = action->objectName()] { ++Triggers[name]; });
    }

    // A click on the occurrence (selecting it alone, the focus in the model window), the pointer
    // left on it.
    void select(const char* pOcc)
    {
        comTObj* object = occurrence(QLatin1String(pOcc));
        ASSERT_NE(object, nullptr) << pOcc;
        click(centre(object));
        ASSERT_TRUE(object->cSelected()) << pOcc << " is the object under the pointer";
        ASSERT_EQ(selectedObjects(), 1);
    }
    // A click where no object lies (pastes land at the pointer): nothing selected, the pointer
    // left there.
    void selectNothing()
    {
        for (int y = canvas->height() - 40; y > 0; y -= 40)
            for (int x = canvas->width() - 40; x > 0; x -= 40) {
                bool free = true;
                for (const comTObj* object : model->cObjects())
                    free = free
                           && !QRect(object->Left, object->Top, object->Width, object->Height)
                                   .adjusted(-8, -8, 8, 8)
                                   .contains(x, y);
                if (free) {
                    click(QPoint(x, y));
                    ASSERT_EQ(selectedObjects(), 0) << "a click on free canvas deselects";
                    return;
                }
            }
        FAIL() << "no free spot on the canvas";
    }
    // A click on the explorer's row of the node; the pointer then goes back to where it was, over
    // the drawing area.
    void focusExplorer(const QString& pNodeID)
    {
        QTreeWidget* tree = main().treProcessExplorer;
        QTreeWidgetItem* item = Env.first().node(pNodeID);
        ASSERT_NE(item, nullptr);
        const QPoint pointer = QCursor::pos();
        main().LastTreeClickTime = QDateTime();
        const QRect row = tree->visualItemRect(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(row.left() + 6, row.center().y()));
        QApplication::processEvents();
        QCursor::setPos(pointer);
    }

    // The key typed into the widget that has the focus.
    void type(int pKey, Qt::KeyboardModifiers pModifiers = {})
    {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        QTest::keyClick(focused, Qt::Key(pKey), pModifiers);
        QApplication::processEvents();
    }

    int selectedObjects() const
    {
        int count = 0;
        for (const comTObj* object : model->cObjects())
            count += object->cSelected() ? 1 : 0;
        return count;
    }
    int selectedConnectors() const
    {
        int count = 0;
        for (const comTCxn* connector : model->cConnectors())
            count += connector->cSelected() ? 1 : 0;
        return count;
    }
    QString storedName(const char* pObjectID)
    {
        return Env.value(QStringLiteral("SELECT Name FROM dbObject WHERE ObjectID='%1'").arg(QLatin1String(pObjectID)))
            .toString();
    }

    QMap<QString, int> Triggers;
};

// The key typed into the dialog's focused control.
void typeInDialog(QWidget* pDialog, int pKey, Qt::KeyboardModifiers pModifiers = {})
{
    QWidget* focused = QApplication::focusWidget();
    QTest::keyClick(focused && pDialog->isAncestorOf(focused) ? focused : pDialog, Qt::Key(pKey), pModifiers);
    QApplication::processEvents();
}

// Watches, while it lives, for the modal dialogs a key opens: each is noted by its class and,
// once it has the keyboard, closed by its own Esc; one that stays open after it is noted and
// closed, so that the test goes on.
struct DialogWatch
{
    DialogWatch()
    {
        Timer.setInterval(5);
        QObject::connect(&Timer, &QTimer::timeout, [this] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog || !dialog->isVisible() || Handled.contains(dialog))
                return;
            // The explorer's progress window closes by itself; the person types once the dialog
            // has the keyboard (or, should it never take it, after a while).
            if (qobject_cast<TfrmProjectTree*>(dialog) || (QApplication::activeWindow() != dialog && ++Waited < 400))
                return;
            Waited = 0;
            Handled << dialog;
            Seen << QLatin1String(dialog->metaObject()->className());
            if (!First)
                First = dialog;
            typeInDialog(dialog, Qt::Key_Escape);
            if (dialog->isVisible()) {
                StayedOpen << Seen.back();
                if (auto* box = qobject_cast<QDialog*>(dialog))
                    box->reject();
                else
                    dialog->close();
            }
        });
        Timer.start();
    }
    QTimer Timer;
    int Waited = 0;
    QSet<QWidget*> Handled;
    QStringList Seen;
    QStringList StayedOpen;
    QPointer<QWidget> First;
};

// One key typed in one state. command: the action the key must run once (null for the model
// window's own keys); added: the occurrences it adds; dialog: the dialog it opens, closed by its
// Esc (null for none); effect: what the user sees afterwards.
struct KeyCase
{
    const char* what;
    int key;
    Qt::KeyboardModifiers modifiers;
    eFocus focus;
    std::function<void(KeysWorld&)> state;  // brought about by clicks (and keys)
    const char* command;
    int added;
    const char* dialog;
    std::function<void(KeysWorld&)> effect;
};

}  // namespace

TEST(CommandKeys, EveryKeyTypedWhereTheFocusIsReachesItsCommand)
{
    KeysWorld w;
    ASSERT_TRUE(w.Problem.isEmpty()) << w.Problem.toStdString();
    ASSERT_TRUE(w.openByUser(QStringLiteral("M1")));
    w.main().cAction(QStringLiteral("actOptionsSuggestCxn"))->setChecked(false);
    w.countCommands();
    kClassEditorServices& editor = w.main().EditorServices;
    int taskLeft = 0;
    int taskTop = 0;
    QSet<QString> beforeKey;

    const KeyCase cases[] = {
        // ---- copy and paste -------------------------------------------------------------------
        {"copy", Qt::Key_C, Qt::ControlModifier, eFocus::Drawing, [](KeysWorld& x) { x.select("STASK1"); },
         "actEditCopy", 0, nullptr,
         [&](KeysWorld& x) {
             EXPECT_EQ(editor.ObjDataCount, 1) << "the selected task is in the buffer";
             EXPECT_EQ(x.model->EditMode, 0) << "no object is being placed";
         }},
        {"paste structure", Qt::Key_V, Qt::ControlModifier, eFocus::Drawing, [](KeysWorld& x) { x.selectNothing(); },
         "actEditPasteStructure", 1, nullptr,
         [&](KeysWorld& x) {
             comTObj* pasted = newOccurrence(x.model, beforeKey);
             ASSERT_NE(pasted, nullptr);
             EXPECT_EQ(int(pasted->cObjectType()), 190);
             EXPECT_NE(pasted->cObjectID, QStringLiteral("OTASK1")) << "a new definition";
             EXPECT_TRUE(pasted->cSelected());
         }},
        {"paste definition", Qt::Key_D, Qt::ControlModifier, eFocus::Drawing, [](KeysWorld& x) { x.select("SEND"); },
         "actEditPasteDefinition", 1, nullptr,
         [&](KeysWorld& x) {
             comTObj* pasted = newOccurrence(x.model, beforeKey);
             ASSERT_NE(pasted, nullptr);
             EXPECT_NE(pasted->cObjectID, QStringLiteral("OTASK1"));
             EXPECT_TRUE(pasted->cName.startsWith(QStringLiteral("Receive order"))) << pasted->cName.toStdString();
         }},
        {"paste occurrence", Qt::Key_O, Qt::ControlModifier, eFocus::Drawing, [](KeysWorld& x) { x.selectNothing(); },
         "actEditPasteOccurrence", 1, nullptr,
         [&](KeysWorld& x) {
             comTObj* pasted = newOccurrence(x.model, beforeKey);
             ASSERT_NE(pasted, nullptr);
             EXPECT_EQ(pasted->cObjectID, QStringLiteral("OTASK1")) << "an occurrence of the copied object";
         }},
        {"paste Hald", Qt::Key_K, Qt::ControlModifier, eFocus::Drawing, [](KeysWorld& x) { x.selectNothing(); },
         "actEditPasteHald", 1, nullptr, [&](KeysWorld& x) { EXPECT_NE(newOccurrence(x.model, beforeKey), nullptr); }},
        // The task with a FAD, copied by its key, is pasted with its FAD.
        {"paste Hald with FADs", Qt::Key_G, Qt::ControlModifier, eFocus::Drawing,
         [](KeysWorld& x) {
             x.select("STASK2");
             x.type(Qt::Key_C, Qt::ControlModifier);
             x.selectNothing();
         },
         "actEditPasteWithFad", 1, nullptr,
         [&](KeysWorld& x) {
             comTObj* pasted = newOccurrence(x.model, beforeKey);
             ASSERT_NE(pasted, nullptr);
             EXPECT_NE(pasted->cAllocModelID, QStringLiteral("MFAD1")) << "its own copy of the FAD";
             EXPECT_GE(pasted->cAllocModelID.size(), 3);
         }},
        // ---- selection, undo, find, delete ---------------------------------------------------
        {"select all", Qt::Key_A, Qt::ControlModifier, eFocus::Drawing, [](KeysWorld& x) { x.selectNothing(); },
         "actEditSelectAll", 0, nullptr,
         [](KeysWorld& x) {
             EXPECT_GE(x.selectedObjects(), 7);
             EXPECT_EQ(x.selectedConnectors(), int(x.model->cConnectors().size()));
         }},
        {"select relationships", Qt::Key_R, Qt::ControlModifier, eFocus::Drawing,
         [](KeysWorld& x) { x.selectNothing(); }, "actEditSelectAllCxn", 0, nullptr,
         [](KeysWorld& x) {
             EXPECT_EQ(x.selectedObjects(), 0);
             EXPECT_EQ(x.selectedConnectors(), int(x.model->cConnectors().size()));
         }},
        {"invert selection", Qt::Key_I, Qt::ControlModifier, eFocus::Drawing, [](KeysWorld& x) { x.select("STASK1"); },
         "actEditSelectInvert", 0, nullptr,
         [](KeysWorld& x) {
             EXPECT_FALSE(x.occurrence(QStringLiteral("STASK1"))->cSelected());
             EXPECT_TRUE(x.occurrence(QStringLiteral("STASK2"))->cSelected());
         }},
        {"move (model window)", Qt::Key_Right, {}, eFocus::Drawing,
         [&](KeysWorld& x) {
             x.select("STASK1");
             taskLeft = x.occurrence(QStringLiteral("STASK1"))->Left;
         },
         nullptr, 0, nullptr,
         [&](KeysWorld& x) { EXPECT_EQ(x.occurrence(QStringLiteral("STASK1"))->Left, taskLeft + 8); }},
        {"undo", Qt::Key_Z, Qt::ControlModifier, eFocus::Drawing, [](KeysWorld&) {}, "actEditUndo", 0, nullptr,
         [&](KeysWorld& x) { EXPECT_EQ(x.occurrence(QStringLiteral("STASK1"))->Left, taskLeft); }},
        {"redo", Qt::Key_X, Qt::ControlModifier, eFocus::Drawing, [](KeysWorld&) {}, "actEditRedo", 0, nullptr,
         [&](KeysWorld& x) { EXPECT_EQ(x.occurrence(QStringLiteral("STASK1"))->Left, taskLeft + 8); }},
        {"delete", Qt::Key_Delete, {}, eFocus::Drawing, [](KeysWorld& x) { x.select("SSTART"); }, "actEditClear", -1,
         nullptr,
         [](KeysWorld& x) { EXPECT_EQ(x.occurrence(QStringLiteral("SSTART")), nullptr); }},
        {"next flow object (Tab)", Qt::Key_Tab, {}, eFocus::Drawing, [](KeysWorld& x) { x.select("STASK1"); },
         nullptr, 0, nullptr,
         [](KeysWorld& x) {
             EXPECT_FALSE(x.occurrence(QStringLiteral("STASK1"))->cSelected());
             EXPECT_EQ(x.selectedObjects(), 1);
         }},
        {"previous flow object (Shift+Tab)", Qt::Key_Backtab, Qt::ShiftModifier, eFocus::Drawing,
         [](KeysWorld& x) { x.select("STASK2"); }, nullptr, 0, nullptr,
         [](KeysWorld& x) {
             EXPECT_FALSE(x.occurrence(QStringLiteral("STASK2"))->cSelected());
             EXPECT_EQ(x.selectedObjects(), 1);
         }},
        {"find", Qt::Key_F, Qt::ControlModifier, eFocus::Drawing, [](KeysWorld& x) { x.select("STASK1"); },
         "actEditFind", 0, "TfrmEditFind", {}},
        // ---- layout --------------------------------------------------------------------------
        {"insert horizontal space", Qt::Key_H, Qt::ShiftModifier, eFocus::Drawing,
         [&](KeysWorld& x) {
             const comTObj* task = x.occurrence(QStringLiteral("STASK2"));
             taskLeft = task->Left;
             x.click(QPoint(task->Left - 20, task->Top + task->Height / 2));
         },
         "actInsertSpaceHorizontal", 0, nullptr,
         [&](KeysWorld& x) { EXPECT_GT(x.occurrence(QStringLiteral("STASK2"))->Left, taskLeft); }},
        {"insert vertical space", Qt::Key_V, Qt::ShiftModifier, eFocus::Drawing,
         [&](KeysWorld& x) {
             const comTObj* task = x.occurrence(QStringLiteral("STASK1"));
             taskTop = task->Top;
             x.click(QPoint(task->Left + task->Width / 2, task->Top - 10));
         },
         "actInsertSpaceVertical", 0, nullptr,
         [&](KeysWorld& x) { EXPECT_GT(x.occurrence(QStringLiteral("STASK1"))->Top, taskTop); }},
        {"adjust horizontal lanes", Qt::Key_W, Qt::ControlModifier, eFocus::Drawing,
         [](KeysWorld& x) { x.selectNothing(); }, "actFormatHorzLanes", 0, nullptr,
         [](KeysWorld& x) { EXPECT_TRUE(x.model->Changed); }},
        // ---- zoom ----------------------------------------------------------------------------
        {"zoom in (+)", Qt::Key_Plus, {}, eFocus::Drawing, [](KeysWorld& x) { x.selectNothing(); }, "actViewZoomIn", 0,
         nullptr,
         [](KeysWorld& x) { EXPECT_DOUBLE_EQ(x.model->Zoom, 112.5); }},
        {"zoom out (-)", Qt::Key_Minus, {}, eFocus::Drawing, [](KeysWorld&) {}, "actViewZoomOut", 0, nullptr,
         [](KeysWorld& x) { EXPECT_DOUBLE_EQ(x.model->Zoom, 100.0); }},
        {"zoom in (keypad +)", Qt::Key_Plus, Qt::KeypadModifier, eFocus::Drawing, [](KeysWorld&) {}, "actViewZoomIn", 0,
         nullptr, [](KeysWorld& x) { EXPECT_DOUBLE_EQ(x.model->Zoom, 112.5); }},
        {"zoom reset (0)", Qt::Key_0, {}, eFocus::Drawing, [](KeysWorld&) {},
         "actViewZoomReset", 0, nullptr,
         [](KeysWorld& x) { EXPECT_DOUBLE_EQ(x.model->Zoom, 75.0) << "the standard zoom"; }},
        // ---- reports and exports -------------------------------------------------------------
        {"semantic check", Qt::Key_F9, {}, eFocus::Drawing, [](KeysWorld& x) { x.selectNothing(); },
         "actReportSemantic", 0, "TfrmAnalyseSemantic", {}},
        {"process report", Qt::Key_F10, {}, eFocus::Drawing, [](KeysWorld& x) { x.selectNothing(); },
         "actReportProcess", 0, "TfrmAnalyseReport", {}},
        {"print preview", Qt::Key_P, Qt::ControlModifier, eFocus::Drawing, [](KeysWorld& x) { x.selectNothing(); },
         "actExportPrinter", 0, "TfrmPrintPreview", {}},
        {"picture to the clipboard", Qt::Key_P, Qt::ControlModifier | Qt::AltModifier, eFocus::Drawing,
         [](KeysWorld& x) {
             x.selectNothing();
             x.Env.Messages.clear();
             QGuiApplication::clipboard()->clear();
         },
         "actExportClipboard", 0, nullptr,
         [](KeysWorld& x) {
             EXPECT_FALSE(QGuiApplication::clipboard()->image().isNull());
             EXPECT_TRUE(x.Env.Messages.join(QString()).contains(QStringLiteral("Imagen del modelo copiada")))
                 << x.Env.Messages.join(QStringLiteral(" | ")).toStdString();
         }},
        // ---- the model window's own keys -----------------------------------------------------
        {"rename dialog (F2 over the object)", Qt::Key_F2, {}, eFocus::Drawing,
         [](KeysWorld& x) { x.select("STASK2"); }, nullptr, 0, "TfrmEditObjName", {}},
        {"properties dialog (F3 over the object)", Qt::Key_F3, {}, eFocus::Drawing,
         [](KeysWorld& x) { x.select("STASK2"); }, nullptr, 0, "TfrmEditObject", {}},
        {"deselect (Esc)", Qt::Key_Escape, {}, eFocus::Drawing, [](KeysWorld& x) { x.select("STASK2"); }, nullptr, 0,
         nullptr,
         [](KeysWorld& x) { EXPECT_EQ(x.selectedObjects(), 0); }},
        {"relationship tool (2)", Qt::Key_2, {}, eFocus::Drawing, [](KeysWorld& x) { x.selectNothing(); }, nullptr, 0,
         nullptr,
         [](KeysWorld& x) { EXPECT_EQ(x.model->EditMode, 6); }},
        {"edit mode (1)", Qt::Key_1, {}, eFocus::Drawing, [](KeysWorld&) {}, nullptr, 0, nullptr,
         [](KeysWorld& x) { EXPECT_EQ(x.model->EditMode, 0); }},
        {"quick link (Ctrl+5)", Qt::Key_5, Qt::ControlModifier, eFocus::Drawing,
         [](KeysWorld& x) {
             x.selectNothing();
             x.services().LinkSlots[4] = QStringLiteral("SEND");
         },
         nullptr, 0, nullptr, [](KeysWorld& x) { EXPECT_TRUE(x.occurrence(QStringLiteral("SEND"))->cSelected()); }},
        // ---- with the explorer focused on the open model's row ------------------------------
        {"copy (explorer focused)", Qt::Key_C, Qt::ControlModifier, eFocus::Explorer,
         [](KeysWorld& x) {
             x.select("STASK2");
             x.focusExplorer(QStringLiteral("M1"));
         },
         "actEditCopy", 0, nullptr,
         [&](KeysWorld&) {
             ASSERT_EQ(editor.ObjDataCount, 1);
             EXPECT_EQ(editor.ObjDataBuffer[0].ObjectOccID, QStringLiteral("STASK2"));
         }},
        {"select all (explorer focused)", Qt::Key_A, Qt::ControlModifier, eFocus::Explorer, [](KeysWorld&) {},
         "actEditSelectAll", 0, nullptr, [](KeysWorld& x) { EXPECT_GE(x.selectedObjects(), 7); }},
        // It saves, closes and opens the model again.
        {"refresh (F5)", Qt::Key_F5, {}, eFocus::Drawing,
         [&](KeysWorld& x) {
             x.selectNothing();
             x.select("STASK2");
             x.type(Qt::Key_Down);
             // The row keeps the position at 100 %.
             taskTop = int(std::lround(x.occurrence(QStringLiteral("STASK2"))->Top * 100.0 / x.model->Zoom));
         },
         "actFileRefresh", 0, nullptr,
         [&](KeysWorld& x) {
             const QString stored = QStringLiteral("SELECT PositionY FROM dbObjectOcc WHERE ObjectOccID='STASK2'");
             EXPECT_EQ(x.Env.value(stored).toInt(), taskTop)
                 << "the moved task was saved";
         }},
        // Last: a click on the project's row closes the model.
        {"rename project (F2, explorer focused)", Qt::Key_F2, {}, eFocus::Explorer,
         [](KeysWorld& x) { x.focusExplorer(QStringLiteral("D1")); }, "actProjectRename", 0, "TfrmEditDatabase", {}},
    };

    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(c.state(w));
        // The refresh closes the model window and opens the model in a new one; the project's
        // row closes it.
        w.model = w.Env.first().model();
        w.canvas = w.model ? w.model->findChild<QWidget*>(QStringLiteral("pnlCanvas")) : nullptr;
        if (c.focus == eFocus::Drawing)
            ASSERT_EQ(QApplication::focusWidget(), w.model) << "the click left the focus in the model window";
        else
            ASSERT_EQ(QApplication::focusWidget(), w.main().treProcessExplorer)
                << "the click left the focus in the explorer";
        beforeKey = w.model ? occurrenceIds(w.model) : QSet<QString>();
        const QMap<QString, int> triggered = w.Triggers;
        QStringList seen;
        {
            DialogWatch dialogs;
            w.type(c.key, c.modifiers);
            seen = dialogs.Seen;
            EXPECT_TRUE(dialogs.StayedOpen.isEmpty())
                << "not closed by Esc: " << dialogs.StayedOpen.join(u' ').toStdString();
            if (c.dialog && QLatin1String(c.dialog) == QLatin1String("TfrmEditObjName")) {
                auto* rename = qobject_cast<TfrmEditObjName*>(dialogs.First.data());
                ASSERT_NE(rename, nullptr);
                EXPECT_EQ(rename->EditedObject, w.occurrence(QStringLiteral("STASK2")))
                    << "the object under the pointer";
            }
        }
        w.model = w.Env.first().model();
        w.canvas = w.model ? w.model->findChild<QWidget*>(QStringLiteral("pnlCanvas")) : nullptr;
        if (c.command) {
            EXPECT_EQ(w.Triggers.value(QLatin1String(c.command)) - triggered.value(QLatin1String(c.command)), 1)
                << "the key ran " << c.command;
        }
        if (c.dialog) {
            EXPECT_TRUE(seen.contains(QLatin1String(c.dialog)))
                << c.dialog << " opened; seen: " << seen.join(u' ').toStdString();
        } else {
            EXPECT_TRUE(seen.isEmpty()) << "no dialog; seen: " << seen.join(u' ').toStdString();
        }
        const QSet<QString> afterKey = w.model ? occurrenceIds(w.model) : QSet<QString>();
        EXPECT_EQ(int(afterKey.size()), int(beforeKey.size()) + c.added) << "occurrences added";
        if (c.effect)
            c.effect(w);
        // Whatever opened has closed, and the main window has the keyboard back.
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(QApplication::activeWindow(), &w.main())
            << "the window is active again, not "
            << (QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className() : "none");
    }
}

// A key whose command is switched off does nothing, and never reaches the model window's letter
// keys (Ctrl+C used to place a data object); a letter no command owns presses its sidebar button,
// whatever the modifiers, and places that object at the pointer.
TEST(CommandKeys, ASwitchedOffCommandsKeyAddsNothingAndAFreeLetterPressesItsButton)
{
    KeysWorld w;
    ASSERT_TRUE(w.Problem.isEmpty()) << w.Problem.toStdString();
    ASSERT_TRUE(w.openByUser(QStringLiteral("M1")));
    w.main().cAction(QStringLiteral("actOptionsSuggestCxn"))->setChecked(false);
    const struct
    {
        const char* what;
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* command;
        std::function<void(KeysWorld&)> state;
    } switchedOff[] = {
        {"copy with nothing selected", Qt::Key_C, Qt::ControlModifier, "actEditCopy",
         [](KeysWorld& x) { x.selectNothing(); }},
        {"paste definition on a selection, empty buffer", Qt::Key_D, Qt::ControlModifier, "actEditPasteDefinition",
         [](KeysWorld& x) { x.select("STASK1"); }},
        {"paste structure, empty buffer", Qt::Key_V, Qt::ControlModifier, "actEditPasteStructure",
         [](KeysWorld& x) { x.selectNothing(); }},
        // Copied now, by its key: a task without a FAD, into a model of its own type.
        {"paste with FADs of a copy without any", Qt::Key_G, Qt::ControlModifier, "actEditPasteWithFad",
         [](KeysWorld& x) {
             x.select("STASK1");
             x.type(Qt::Key_C, Qt::ControlModifier);
         }},
        {"paste conversion into the same notation", Qt::Key_H, Qt::ControlModifier, "actEditPasteConvert",
         [](KeysWorld& x) { x.selectNothing(); }},
        {"vertical lanes in a model of horizontal ones", Qt::Key_Y, Qt::ControlModifier, "actFormatVertLanes",
         [](KeysWorld& x) { x.selectNothing(); }},
    };
    for (const auto& c : switchedOff) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(c.state(w));
        ASSERT_FALSE(w.main().cAction(QLatin1String(c.command))->isEnabled());
        ASSERT_EQ(QApplication::focusWidget(), w.model);
        const QSet<QString> before = occurrenceIds(w.model);
        DialogWatch dialogs;
        w.type(c.key, c.modifiers);
        EXPECT_EQ(occurrenceIds(w.model), before) << "no object added";
        EXPECT_EQ(w.services().EditMode, 0) << "no sidebar button pressed";
        EXPECT_EQ(w.model->EditMode, 0);
        EXPECT_TRUE(dialogs.Seen.isEmpty()) << dialogs.Seen.join(u' ').toStdString();
    }

    // B is no command's key: with or without Shift or Ctrl it presses the sidebar's button B,
    // and with the pointer on the drawing area its object is placed there at once.
    QAbstractButton* b = w.main().ExplorerServices.ProcessExplorer.cGetObjectButton(11);
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->isEnabled());
    for (const Qt::KeyboardModifiers modifiers : {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier),
                                                  Qt::KeyboardModifiers(Qt::ControlModifier)}) {
        SCOPED_TRACE(int(modifiers));
        ASSERT_NO_FATAL_FAILURE(w.selectNothing());
        const QPoint pointer = w.canvas->mapFromGlobal(QCursor::pos());
        const QSet<QString> before = occurrenceIds(w.model);
        w.type(Qt::Key_B, modifiers);
        comTObj* placed = newOccurrence(w.model, before);
        ASSERT_NE(placed, nullptr) << "the button's object placed";
        EXPECT_EQ(int(placed->cObjOccType), b->property("DrawType").toInt());
        EXPECT_TRUE(QRect(placed->Left, placed->Top, placed->Width, placed->Height).contains(pointer))
            << "at the pointer";
        w.type(Qt::Key_Escape);
    }
}

// The two commands that need another model: the conversion paste into a model of another
// notation, and the vertical lanes of a model that has them.
TEST(CommandKeys, ConversionPasteAndVerticalLanesTakeTheirKeysInTheirModels)
{
    KeysWorld w;
    ASSERT_TRUE(w.Problem.isEmpty()) << w.Problem.toStdString();
    ASSERT_TRUE(w.openByUser(QStringLiteral("M1")));
    w.countCommands();
    ASSERT_NO_FATAL_FAILURE(w.select("STASK1"));
    w.type(Qt::Key_C, Qt::ControlModifier);
    ASSERT_EQ(w.Triggers.value(QStringLiteral("actEditCopy")), 1);

    ASSERT_TRUE(w.openByUser(QStringLiteral("M6")));
    ASSERT_NO_FATAL_FAILURE(w.selectNothing());
    QSet<QString> before = occurrenceIds(w.model);
    w.type(Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(w.Triggers.value(QStringLiteral("actEditPasteConvert")), 1);
    comTObj* converted = newOccurrence(w.model, before);
    ASSERT_NE(converted, nullptr);
    EXPECT_NE(int(converted->cObjectType()), 190) << "converted to the chain's notation";
    EXPECT_EQ(converted->cName, QStringLiteral("Receive order"));

    ASSERT_TRUE(w.openByUser(QStringLiteral("M5")));
    ASSERT_NO_FATAL_FAILURE(w.selectNothing());
    ASSERT_TRUE(w.main().cAction(QStringLiteral("actFormatVertLanes"))->isEnabled());
    w.type(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(w.Triggers.value(QStringLiteral("actFormatVertLanes")), 1);
    EXPECT_TRUE(w.model->Changed);
}

// The model opened by clicks and every dialog closed by its own key leave the main window active:
// the next key runs its command without a click in between.
TEST(CommandKeys, AfterADialogClosesTheNextKeyStillRunsItsCommand)
{
    KeysWorld w;
    ASSERT_TRUE(w.Problem.isEmpty()) << w.Problem.toStdString();
    ASSERT_TRUE(w.openByUser(QStringLiteral("M1")));
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &w.main()) << "the explorer's progress window handed it back";
    w.countCommands();
    ASSERT_NO_FATAL_FAILURE(w.select("STASK1"));
    const struct
    {
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* command;
        const char* dialog;
    } keys[] = {
        {Qt::Key_F, Qt::ControlModifier, "actEditFind", "TfrmEditFind"},
        {Qt::Key_A, Qt::ControlModifier, "actEditSelectAll", nullptr},
        {Qt::Key_F9, {}, "actReportSemantic", "TfrmAnalyseSemantic"},
        {Qt::Key_P, Qt::ControlModifier, "actExportPrinter", "TfrmPrintPreview"},
        {Qt::Key_F10, {}, "actReportProcess", "TfrmAnalyseReport"},
        {Qt::Key_R, Qt::ControlModifier, "actEditSelectAllCxn", nullptr},
        {Qt::Key_Plus, {}, "actViewZoomIn", nullptr},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.command);
        const int before = w.Triggers.value(QLatin1String(k.command));
        DialogWatch dialogs;
        w.type(k.key, k.modifiers);
        EXPECT_EQ(w.Triggers.value(QLatin1String(k.command)), before + 1);
        if (k.dialog) {
            // The report window opens its wizard over itself as soon as it has loaded; on a busy
            // machine the wizard may be the first one the watch catches.
            EXPECT_TRUE(dialogs.Seen.contains(QLatin1String(k.dialog))) << dialogs.Seen.join(u' ').toStdString();
        }
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activeWindow(), &w.main());
        EXPECT_EQ(QApplication::focusWidget(), w.model) << "the focus back in the model window";
    }
}

// F2 over an object opens its rename dialog; there F2 and Ctrl+S save the typed name and Esc
// leaves it as it was.
TEST(CommandKeys, TheRenameDialogOfF2SavesByF2OrCtrlSAndEscKeepsTheName)
{
    KeysWorld w;
    ASSERT_TRUE(w.Problem.isEmpty()) << w.Problem.toStdString();
    ASSERT_TRUE(w.openByUser(QStringLiteral("M1")));
    const struct
    {
        const char* typed;
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* stored;
    } cases[] = {
        {"Verificar stock", Qt::Key_F2, {}, "Verificar stock"},
        {"Revisar stock", Qt::Key_S, Qt::ControlModifier, "Revisar stock"},
        {"Olvidado", Qt::Key_Escape, {}, "Revisar stock"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_NO_FATAL_FAILURE(w.select("STASK2"));
        bool shown = false;
        bool closed = false;
        // The person types once the dialog has the keyboard.
        const auto ready = [](TfrmEditObjName* pDialog) { return QApplication::focusWidget() == pDialog->edtName; };
        vimotest::onModalReady<TfrmEditObjName>(&w.main(), ready, [&](TfrmEditObjName* pDialog) {
            shown = true;
            pDialog->edtName->selectAll();
            QTest::keyClicks(pDialog->edtName, QString::fromUtf8(c.typed));
            typeInDialog(pDialog, c.key, c.modifiers);
            closed = !pDialog->isVisible();
            if (!closed)
                pDialog->reject();
        });
        w.type(Qt::Key_F2);
        EXPECT_TRUE(shown);
        EXPECT_TRUE(closed) << "the key closed it";
        EXPECT_EQ(w.occurrence(QStringLiteral("STASK2"))->cName, QString::fromUtf8(c.stored));
        EXPECT_EQ(w.storedName("OTASK2"), QString::fromUtf8(c.stored));
    }
}

// Alt+F4 typed on the drawing area closes the program, which saves the moved task and releases
// the model's lock.
TEST(CommandKeys, AltF4OnTheDrawingAreaClosesTheProgram)
{
    KeysWorld w;
    ASSERT_TRUE(w.Problem.isEmpty()) << w.Problem.toStdString();
    ASSERT_TRUE(w.openByUser(QStringLiteral("M1")));
    ASSERT_NO_FATAL_FAILURE(w.select("STASK1"));
    w.type(Qt::Key_Right);
    ASSERT_TRUE(w.model->Changed);
    w.type(Qt::Key_F4, Qt::AltModifier);
    EXPECT_FALSE(w.main().isVisible());
    EXPECT_EQ(w.Env.value(QStringLiteral("SELECT PositionX FROM dbObjectOcc WHERE ObjectOccID='STASK1'")).toInt(), 264);
    EXPECT_EQ(w.Env.value(QStringLiteral("SELECT FlagOpen FROM dbModel WHERE ModelID='M1'")).toInt(), 0);
}

// The dialogs the ribbon's commands open close by their own Esc, typed into the control that has
// the focus, and leave the main window active for the next key.
TEST(CommandKeys, TheRibbonsDialogsCloseByTheirEscAndHandTheKeyboardBack)
{
    KeysWorld w;
    ASSERT_TRUE(w.Problem.isEmpty()) << w.Problem.toStdString();
    ASSERT_TRUE(w.openByUser(QStringLiteral("M1")));
    w.countCommands();
    for (const char* command : {"actSupportHelpAbout", "actBackupCreate", "actExportImage", "actExportXpdl",
                                "actExportWebsite", "actExportWord", "actExportPowerpoint", "actExportVisio",
                                "actReportFad", "actReportRaci", "actMvimoMethodology"}) {
        SCOPED_TRACE(command);
        QToolButton* button = w.ribbon(command);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled());
        QStringList seen;
        {
            DialogWatch dialogs;
            InputWorld::clickButton(button);
            seen = dialogs.Seen;
            EXPECT_FALSE(seen.isEmpty()) << "a dialog opened";
            EXPECT_TRUE(dialogs.StayedOpen.isEmpty())
                << "not closed by Esc: " << dialogs.StayedOpen.join(u' ').toStdString();
        }
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activeWindow(), &w.main());
        ASSERT_NO_FATAL_FAILURE(w.selectNothing());
        const int before = w.Triggers.value(QStringLiteral("actEditSelectAll"));
        w.type(Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(w.Triggers.value(QStringLiteral("actEditSelectAll")), before + 1)
            << "the next key reached its command";
    }
}

}  // namespace modelinputtest
