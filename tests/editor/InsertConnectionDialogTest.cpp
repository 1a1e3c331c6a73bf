// The insert-connection dialog driven with Qt Test on an offscreen screen: its buttons, the ways
// of closing it, the remembered choice and its layout.
#include "editor/FormInsertConnection.h"

#include "core/kClassMainServices.h"
#include "diagram/comTObj.h"
#include "editor/TfrmModel.h"
#include "support/ObjControlSupport.h"
#include "util/kfgMessages.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <vector>

namespace {

// Holds what the dialog needs around it. Members are destroyed in reverse order, so the dialog
// goes before the services it may use, and the destructor body runs ahead of both.
struct InsertCxnWorld
{
    InsertCxnWorld()
    {
        kfgSetMainServices(&services);
        // The flag is read at each check, not copied, so a test can drop the connection while the
        // dialog is already open.
        dialog.OnCheckConnection = [this] { return connected; };
    }
    // The global pointer must not outlive the services member it points to.
    ~InsertCxnWorld() { kfgSetMainServices(nullptr); }

    std::unique_ptr<comTObj> object(const QString& pModelID, int pType, TColor pColour = 0xFFFFFF)
    {
        auto control = std::make_unique<comTObj>(nullptr);
        control->cSetMethodology(&objtest::standardMethodology());
        control->SetcObjectType(pType);
        control->cModelID = pModelID;
        // Line break and stray spaces are deliberate: the dialog is expected to show the name on
        // one line, as "  Revisar pedido".
        control->cName = QStringLiteral("  Revisar\n  pedido  ");
        control->cColor = pColour;
        return control;
    }

    // Prepares the question and shows the dialog without blocking.
    bool ask(const comTObj* pOrigin, const comTObj* pDestiny, const std::vector<int>& pTypes, int pPreselect = 0)
    {
        // Preparing can be refused, for instance without a connection; then nothing is added or
        // shown.
        if (!dialog.cPrepare(pOrigin, pDestiny))
            return false;
        // pPreselect is a zero-based position in pTypes, not a type; an index outside the list
        // preselects no line.
        for (size_t i = 0; i < pTypes.size(); ++i)
            dialog.cAddType(pTypes[i], int(i) == pPreselect);
        // open() returns at once, which lets the test go on to click; exec() would block here
        // until the dialog closed.
        dialog.open();
        return QTest::qWaitForWindowExposed(&dialog);
    }

    // One question answered with the button "Crear" on the preselected line.
    int choose(const comTObj* pOrigin, const comTObj* pDestiny, const std::vector<int>& pTypes, int pPreselect = 0)
    {
        // -1 tells a question that could not be shown apart from a cancelled one, which gives 1.
        if (!ask(pOrigin, pDestiny, pTypes, pPreselect))
            return -1;
        QTest::mouseClick(dialog.btnSave, Qt::LeftButton);
        return dialog.ResultType;
    }

    kClassMainServices services;
    TfrmInsertConnection dialog;
    bool connected = true;
};

}  // namespace

TEST(InsertConnectionDialog, OnlyTheCreateButtonReturnsAType)
{
    InsertCxnWorld world;
    auto task = world.object(QStringLiteral("M1"), 10);
    auto event = world.object(QStringLiteral("M1"), 20);
    EXPECT_EQ(world.dialog.lblFormTitle->text().trimmed().left(1), QStringLiteral("C"));
    EXPECT_EQ(world.dialog.btnSave->text(), QStringLiteral("Crear"));
    EXPECT_EQ(world.dialog.btnClose->text(), QStringLiteral("Cancelar"));

    // The preselected line is the answer while the dialog shows, and the one "Crear" gives.
    ASSERT_TRUE(world.ask(task.get(), event.get(), {41, 42, 43}, 1));
    EXPECT_EQ(world.dialog.lboCxnType->currentRow(), 1);
    EXPECT_EQ(world.dialog.lboCxnType->count(), 3);
    EXPECT_TRUE(world.dialog.lboCxnType->item(0)->text().startsWith(QStringLiteral("  ")));
    EXPECT_EQ(world.dialog.pnlNameOrigin->text(), QStringLiteral("  Revisar pedido"));
    // ResultType already holds the preselected type before any button is pressed, which is why
    // each way of cancelling has to overwrite it.
    EXPECT_EQ(world.dialog.ResultType, 42);
    // Moving from row 1 to row 2 must change the answer from 42 to 43, so the button has to follow
    // the current line and not the preselection.
    world.dialog.lboCxnType->setCurrentRow(2);
    QTest::mouseClick(world.dialog.btnSave, Qt::LeftButton);
    EXPECT_FALSE(world.dialog.isVisible());
    EXPECT_EQ(world.dialog.result(), QDialog::Accepted);
    EXPECT_EQ(world.dialog.ResultType, 43);

    // Every other way out gives no type (1), never the preselected one.
    const std::vector<std::pair<const char*, std::function<void()>>> exits = {
        {"Cancelar", [&] { QTest::mouseClick(world.dialog.btnClose, Qt::LeftButton); }},
        {"Escape", [&] { QTest::keyClick(&world.dialog, Qt::Key_Escape); }},
        {"window closed", [&] { world.dialog.close(); }},
    };
    for (const auto& [how, leave] : exits) {
        ASSERT_TRUE(world.ask(task.get(), event.get(), {41, 42, 43}, 1));
        // Makes sure the earlier result is gone and the answer is 42 again; otherwise the 1
        // expected below might be left over from the previous exit.
        ASSERT_EQ(world.dialog.ResultType, 42);
        leave();
        EXPECT_FALSE(world.dialog.isVisible()) << how;
        EXPECT_EQ(world.dialog.ResultType, 1) << how;
        EXPECT_FALSE(world.dialog.RepeatActive) << how;
    }
}

TEST(InsertConnectionDialog, FailedConnectionCheckTellsTheUserAndRemembersNothing)
{
    InsertCxnWorld world;
    auto task = world.object(QStringLiteral("M1"), 10);
    auto event = world.object(QStringLiteral("M1"), 20);
    // Two choices made, the third would repeat.
    ASSERT_EQ(world.choose(task.get(), event.get(), {41, 42}), 41);
    ASSERT_EQ(world.choose(task.get(), event.get(), {41, 42}), 41);
    ASSERT_TRUE(world.ask(task.get(), event.get(), {41, 42}));
    // The connection drops after cPrepare has succeeded, so it is the check behind the button that
    // fails here.
    world.connected = false;
    QStringList messages;
    // The handler refers to the local messages list, so it is removed again below before that list
    // goes out of scope.
    kfgSetPlainMessageHandler([&](const QString& pText) { messages << pText; });
    QTest::mouseClick(world.dialog.btnSave, Qt::LeftButton);
    // The user is told, and may try again or cancel.
    EXPECT_TRUE(world.dialog.isVisible());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.front().contains(QStringLiteral("Se perdió la conexión"))) << messages.front().toStdString();
    // This would have been the third equal choice, the one that switches repetition on.
    EXPECT_FALSE(world.dialog.RepeatActive);
    QTest::mouseClick(world.dialog.btnClose, Qt::LeftButton);
    kfgSetPlainMessageHandler({});
    EXPECT_FALSE(world.dialog.isVisible());
    EXPECT_EQ(world.dialog.ResultType, 1);
    EXPECT_FALSE(world.dialog.RepeatActive);
    // Two real choices pushed "YYY" and "ZZZ" out; the failed one pushed nothing.
    EXPECT_EQ(world.dialog.HistoryModelID[2], QStringLiteral("XXX")) << "the failed choice is not in the history";
    // Preparing needs the repository too.
    EXPECT_FALSE(world.dialog.cPrepare(task.get(), event.get()));
}

TEST(InsertConnectionDialog, ThreeEqualChoicesRepeatUntilAnotherPairComes)
{
    InsertCxnWorld world;
    auto task = world.object(QStringLiteral("M1"), 10);
    auto event = world.object(QStringLiteral("M1"), 20);
    auto otherModelTask = world.object(QStringLiteral("M2"), 10);
    auto decision = world.object(QStringLiteral("M1"), 15);
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(world.choose(task.get(), event.get(), {41, 42}, 1), 42);
        EXPECT_FALSE(world.dialog.RepeatActive);
        // 0 means that there is nothing to repeat and the user has to be asked.
        EXPECT_EQ(world.dialog.cRepeatType(task.get(), event.get()), 0);
    }
    ASSERT_EQ(world.choose(task.get(), event.get(), {41, 42}, 1), 42);
    EXPECT_TRUE(world.dialog.RepeatActive);
    // The dialog ticks the box by itself at the third equal choice; the test has not touched it.
    EXPECT_TRUE(world.dialog.ckbRepeat->isChecked());
    EXPECT_EQ(world.dialog.cRepeatType(task.get(), event.get()), 42);
    // The origin has the same type as before and differs in its model, so the model is part of
    // what is remembered.
    EXPECT_EQ(world.dialog.cRepeatType(otherModelTask.get(), event.get()), 0) << "another model";
    EXPECT_EQ(world.dialog.cRepeatType(task.get(), decision.get()), 0) << "another pair";

    // Another pair is asked for: the remembered choice is gone.
    ASSERT_TRUE(world.ask(task.get(), decision.get(), {41, 42}));
    // Repetition ends as soon as the question for another pair is shown, before it is answered.
    EXPECT_FALSE(world.dialog.RepeatActive);
    QTest::mouseClick(world.dialog.btnSave, Qt::LeftButton);
    EXPECT_EQ(world.dialog.cRepeatType(task.get(), event.get()), 0);
}

TEST(InsertConnectionDialog, NoRepetitionOnAllocationModels)
{
    InsertCxnWorld world;
    TfrmModel window;
    window.ModelType = 21;
    // The dialog learns the model type through the services' current window, so this must be in
    // place before the first question.
    world.services.pModelWindow = &window;
    auto task = world.object(QStringLiteral("M1"), 10);
    auto event = world.object(QStringLiteral("M1"), 20);
    // Four rounds, one more than the three that switch repetition on elsewhere.
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(world.choose(task.get(), event.get(), {41, 42}), 41);
    EXPECT_FALSE(world.dialog.RepeatActive);
    EXPECT_EQ(world.dialog.cRepeatType(task.get(), event.get()), 0);
    // The window is declared after world and so is destroyed first; without this line the services
    // would keep a dangling pointer while world is torn down.
    world.services.pModelWindow = nullptr;
}

TEST(InsertConnectionDialog, TickingRepeatOnceIsEnough)
{
    InsertCxnWorld world;
    auto task = world.object(QStringLiteral("M1"), 10);
    auto event = world.object(QStringLiteral("M1"), 20);
    ASSERT_TRUE(world.ask(task.get(), event.get(), {41, 42, 43}));
    EXPECT_FALSE(world.dialog.ckbRepeat->isChecked());
    // The click goes to the text beside the box, which has to act like the box itself.
    QTest::mouseClick(world.dialog.txtRepeat, Qt::LeftButton);
    EXPECT_TRUE(world.dialog.ckbRepeat->isChecked());
    world.dialog.lboCxnType->setCurrentRow(2);
    QTest::mouseClick(world.dialog.btnSave, Qt::LeftButton);
    EXPECT_EQ(world.dialog.ResultType, 43);
    // A single choice is remembered here, without the three equal ones needed when the box is left
    // alone.
    EXPECT_EQ(world.dialog.cRepeatType(task.get(), event.get()), 43);
}

TEST(InsertConnectionDialog, ListHeightFollowsTheNumberOfTypes)
{
    InsertCxnWorld world;
    // TColor keeps blue in its high byte, so 0x400000 has some blue and no red or green.
    auto task = world.object(QStringLiteral("M1"), 10, 0x400000);  // dark blue fill
    auto event = world.object(QStringLiteral("M1"), 20, 0xF0F0F0);
    struct Case
    {
        int types;
        int height;
        bool scrolls;
    };
    int formHeight = 0;
    // The order matters. The 4-type case records the form height that the 7-type case is compared
    // with, and 2 after 10 shows that the list shrinks and loses its scroll bar again. From 2 to 4
    // types the height grows by 31 and from 4 to 7 by 47, so no whole number of pixels per line
    // fits. Ten types stay at the 111 of seven and scroll instead.
    for (const Case& c : {Case{4, 64, false}, Case{7, 111, false}, Case{10, 111, true}, Case{2, 33, false}}) {
        std::vector<int> types;
        for (int i = 0; i < c.types; ++i)
            types.push_back(41 + i);
        ASSERT_TRUE(world.ask(task.get(), event.get(), types));
        EXPECT_EQ(world.dialog.lboCxnType->height(), c.height) << c.types;
        EXPECT_EQ(world.dialog.lboCxnType->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn, c.scrolls) << c.types;
        if (c.types == 4)
            formHeight = world.dialog.height();
        if (c.types == 7) {
            EXPECT_GT(world.dialog.height(), formHeight) << "the form grows and shrinks with the list";
        }
        // Closes the question so that the next case starts from a hidden dialog.
        world.dialog.actCloseExecute();
    }
    // A dark fill shows the name in white, a light one in black.
    EXPECT_EQ(world.dialog.pnlNameOrigin->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(world.dialog.pnlNameDestiny->palette().color(QPalette::WindowText), QColor(Qt::black));
}
