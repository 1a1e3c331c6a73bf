/*
 * Tests the edit commands of the main window: selecting, deleting, undoing, unlocking, stepping
 * along the flow and finding. The fixture opens one model and lets the tests place and join
 * objects, and run() then calls a command's handler directly. Results are read from the objects in
 * memory, from the repository by SQL and from the status panel, where a command that did its work
 * leaves its action's status tip. The last test triggers real actions, because run() bypasses the
 * link from action to handler.
 */
#include "ExplorerWorld.h"

#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "diagram/kfgDocks.h"
#include "explorer/FormFind.h"
#include "util/kMessageWindows.h"

#include <QAction>
#include <QHeaderView>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

namespace {

// A main window on a real repository with one BPMN model open in its model window; objects are
// made by the model window's factories, so each has its rows.
class EditCommands : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kfgSetPlainMessageHandler([this](const QString& pText) { Messages << pText; });
        QTreeWidgetItem* project = w.addProject(QStringLiteral("D1"), QStringLiteral("Alfa"));
        QTreeWidgetItem* group = w.addGroup(project, QStringLiteral("G1"), QStringLiteral("Compras"));
        w.addModel(group, QStringLiteral("M1"), QStringLiteral("Pedido"), 150);
        Model = w.openModel(150, QStringLiteral("M1"));
        // openModel is given only the type and the id, so the group is filled in here, before any
        // object is created in the window.
        Model->GroupID = QStringLiteral("G1");
        Model->resize(1000, 800);
        Model->HorzScrollBar->setRange(0, 32000);
        Model->VertScrollBar->setRange(0, 32000);
        // The explorer stands on the open model. The unlock and find commands take their model and
        // project from here, not from the model window, and some tests change these fields to
        // steer them.
        kClassProcessExplorer& explorer = w.window.ExplorerServices.ProcessExplorer;
        explorer.ProjectID = QStringLiteral("D1");
        explorer.GroupID = QStringLiteral("G1");
        explorer.ModelID = QStringLiteral("M1");
        explorer.LevelCode = 0;
    }
    // The handler writes to Messages, which is destroyed before w because it is declared after it.
    // Removing the handler here keeps a message from the closing window away from a dead list.
    void TearDown() override { kfgSetPlainMessageHandler({}); }

    comTObj* place(const QString& pName, int pX, int pY, eObjType pType = 190)
    {
        // The same number serves as object type and occurrence type. Callers check the result for
        // null before they use it.
        return Model->FObjCreateNew(pType, pType, QPoint(pX, pY), pName, QString(), QString(), 0, 0, 0,
                                    TfrmModel::kFactoryTypeColour, 0);
    }
    comTCxn* join(comTObj* pOrigin, comTObj* pDestiny)
    {
        // The connector type is the methodology's default between two objects of type 190 in a
        // model of type 150, whatever types the two ends really have. The line runs from the right
        // side of the origin to the left side of the destiny, so tests place the origin on the
        // left.
        const int type = w.window.Services.Methodology.cModCxnDefaultType(150, 190, 190);
        return Model->FCxnCreateNew(pOrigin, eDockRightMiddle, pDestiny, eDockLeftMiddle, eCxnType(type), QString(),
                                    -10, 1, false, false);
    }
    // Runs the command's handler with its action as sender, as the action's trigger does (the
    // action states may have disabled the action meanwhile; they are tested on their own).
    void run(const char* pAction)
    {
        // Handlers are chosen by name, so a new command needs its own branch below; an unknown
        // name fails the test instead of passing silently.
        QAction* action = w.window.cAction(QLatin1String(pAction));
        const QString name = QLatin1String(pAction);
        TfrmMDI& m = w.window;
        if (name == QLatin1String("actEditSelectAllObj"))
            m.actEditSelectAllObjExecute(action);
        else if (name == QLatin1String("actEditSelectAllCxn"))
            m.actEditSelectAllCxnExecute(action);
        else if (name == QLatin1String("actEditSelectInvert"))
            m.actEditSelectInvertExecute(action);
        else if (name == QLatin1String("actEditSelectNone"))
            m.actEditSelectNoneExecute(action);
        else if (name == QLatin1String("actEditUndo"))
            m.actEditUndoExecute(action);
        else if (name == QLatin1String("actEditClear"))
            m.actEditClearExecute(action);
        else if (name == QLatin1String("actEditFind"))
            m.actEditFindExecute(action);
        else if (name == QLatin1String("actMvimoUnlockModel"))
            m.actMvimoUnlockModelExecute(action);
        else
            ADD_FAILURE() << pAction;
    }
    QString hint(const char* pAction) { return w.window.cAction(QLatin1String(pAction))->statusTip(); }
    // Panel 4 is the one the commands write their status tip to. Tests compare it with hint(), or
    // clear it first to show that a command wrote nothing.
    QString status() { return w.window.staPanels[4]->text().trimmed(); }
    int count(const QString& pSql)
    {
        QSqlQuery query(w.window.Services.pConnection->database());
        // A failed statement or an empty result gives -1, so neither can pass for a count of 0.
        return query.exec(pSql) && query.next() ? query.value(0).toInt() : -1;
    }
    // Objects come first, in the order they were placed, then connectors. In the first test {true,
    // true, false, false} means A and B selected, the hidden object and the connector not.
    std::vector<bool> selection() const
    {
        std::vector<bool> result;
        for (const comTObj* object : Model->cObjects())
            result.push_back(object->cSelected());
        for (const comTCxn* connector : Model->cConnectors())
            result.push_back(connector->cSelected());
        return result;
    }

    explorertest::World w;
    TfrmModel* Model = nullptr;
    QStringList Messages;
};

}  // namespace

TEST_F(EditCommands, SelectionCommands)
{
    comTObj* a = place(QStringLiteral("A"), 200, 200);
    comTObj* b = place(QStringLiteral("B"), 500, 200);
    comTObj* hidden = place(QStringLiteral("Hidden"), 800, 200);
    ASSERT_TRUE(a && b && hidden);
    // An invisible object must be passed over by select all and by invert, so its entry stays
    // false through those steps.
    hidden->Visible = false;
    comTCxn* cxn = join(a, b);
    ASSERT_NE(cxn, nullptr);
    // The connector starts selected to show that selecting all objects also drops the connectors
    // from the selection.
    cxn->SetcSelected(true);

    run("actEditSelectAllObj");
    EXPECT_EQ(selection(), (std::vector<bool>{true, true, false, false}));
    // The one nearest the top-left corner leads.
    EXPECT_TRUE(a->cFirstSelected);
    EXPECT_EQ(status(), hint("actEditSelectAllObj"));

    // Invert twice gives the selection back, with a first-selected object.
    b->SetcSelected(false);
    cxn->SetcSelected(true);
    // The starting state is {true, false, false, true}. The first invert gives {false, true,
    // false, false}, the second gives the start back, and the hidden object stays out both times.
    const std::vector<bool> before = selection();
    run("actEditSelectInvert");
    EXPECT_EQ(selection(), (std::vector<bool>{false, true, false, false}));
    EXPECT_TRUE(b->cFirstSelected);
    run("actEditSelectInvert");
    EXPECT_EQ(selection(), before);
    EXPECT_TRUE(a->cFirstSelected);

    run("actEditSelectAllCxn");
    EXPECT_EQ(selection(), (std::vector<bool>{false, false, false, true}));
    // The hidden object is selected by hand, since the commands skip it. Clearing the selection
    // must reach it all the same, or an invisible object would stay selected.
    hidden->SetcSelected(true);
    run("actEditSelectNone");
    EXPECT_EQ(selection(), (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(status(), hint("actEditSelectNone"));
}

TEST_F(EditCommands, DeleteTakesTheRelationshipsOfTheSelectedObjects)
{
    comTObj* a = place(QStringLiteral("A"), 200, 200);
    comTObj* b = place(QString(), 500, 200);
    ASSERT_TRUE(a && b && join(a, b));

    // Nothing selected: nothing happens, not even a status text.
    w.window.staPanels[4]->clear();
    // The undo count is taken before the command runs, so the checks below measure only what
    // deleting adds.
    const int snapshots = w.window.EditorServices.UndoStack.cGetCount();
    run("actEditClear");
    EXPECT_EQ(status(), QString());
    EXPECT_EQ(w.window.EditorServices.UndoStack.cGetCount(), snapshots);
    EXPECT_EQ(Model->cObjects().size(), 2u);

    // Only the end object selected: the relationship goes with it.
    b->SetcSelected(true);
    run("actEditClear");
    EXPECT_EQ(Model->cObjects().size(), 1u);
    EXPECT_TRUE(Model->cConnectors().empty());
    // The rows are gone from the repository as soon as the command returns, with no save in
    // between.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbConnectorOcc")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc")), 1);
    // The one delete adds two entries to the undo stack, whereas the call with nothing selected
    // added none.
    EXPECT_EQ(w.window.EditorServices.UndoStack.cGetCount(), snapshots + 2);
    EXPECT_EQ(status(), hint("actEditClear"));

    // Undo brings the object back and marks the model changed.
    Model->Changed = false;
    run("actEditUndo");
    EXPECT_TRUE(Model->Changed);
    EXPECT_EQ(Model->cObjects().size(), 2u);
}

TEST_F(EditCommands, UnlockClearsTheOpenMarkOfTheExplorersModel)
{
    // The result is the number of rows changed; 1 proves that the mark is really set before the
    // test tries to clear it.
    ASSERT_EQ(kfgQueryExec(&w.window.Services.qryMain, QStringLiteral("UPDATE dbModel SET FlagOpen=1 WHERE ModelID='M1'")),
              1);
    // A missing model: nothing changes, nothing is shown.
    w.window.ExplorerServices.ProcessExplorer.ModelID = QStringLiteral("M-GONE");
    w.window.staPanels[4]->clear();
    run("actMvimoUnlockModel");
    EXPECT_EQ(count(QStringLiteral("SELECT FlagOpen FROM dbModel WHERE ModelID='M1'")), 1);
    EXPECT_EQ(status(), QString());

    // Without the right to unlock, nothing changes either.
    kClassCertifyUser& user = w.window.Services.CertifyUser;
    // An ordinary user id is set here. From now on user and model stay the same and only Right13
    // changes between the two runs, so the different outcomes can come only from that right.
    user.UserID = QStringLiteral("clerk");
    user.IsLogged = true;
    user.ProfileRights.Right13 = false;
    w.window.ExplorerServices.ProcessExplorer.ModelID = QStringLiteral("M1");
    run("actMvimoUnlockModel");
    EXPECT_EQ(count(QStringLiteral("SELECT FlagOpen FROM dbModel WHERE ModelID='M1'")), 1);

    user.ProfileRights.Right13 = true;
    run("actMvimoUnlockModel");
    EXPECT_EQ(count(QStringLiteral("SELECT FlagOpen FROM dbModel WHERE ModelID='M1'")), 0);
}

TEST_F(EditCommands, TabWalksTheFlowAndWraps)
{
    comTObj* only = place(QStringLiteral("One"), 200, 300);
    ASSERT_NE(only, nullptr);
    EXPECT_EQ(w.window.FSelectNextFlowObject(true), nullptr);  // a single flow object: nothing
    EXPECT_FALSE(only->cSelected());

    comTObj* second = place(QStringLiteral("Two"), 500, 300);
    comTObj* third = place(QStringLiteral("Three"), 800, 300);
    ASSERT_TRUE(second && third && join(only, second) && join(second, third));
    // With nothing selected, a step forward starts at the beginning of the flow. The argument true
    // steps forward and false steps back.
    EXPECT_EQ(w.window.FSelectNextFlowObject(true), only);
    EXPECT_TRUE(only->cSelected() && only->cFirstSelected);
    EXPECT_EQ(w.window.FSelectNextFlowObject(true), second);
    // Stepping moves the selection instead of extending it: the object left behind is no longer
    // selected.
    EXPECT_FALSE(only->cSelected());
    EXPECT_EQ(w.window.FSelectNextFlowObject(false), only);
    EXPECT_EQ(w.window.FSelectNextFlowObject(false), third);  // before the first comes the last
}

// Tab and Shift+Tab typed into an editable model window step along the flow; a model opened
// read-only keeps its selection.
TEST_F(EditCommands, TabKeysInTheModelWindowStepTheFlow)
{
    comTObj* first = place(QStringLiteral("One"), 200, 300);
    comTObj* second = place(QStringLiteral("Two"), 500, 300);
    comTObj* third = place(QStringLiteral("Three"), 800, 300);
    ASSERT_TRUE(first && second && third && join(first, second) && join(second, third));
    w.window.resize(1400, 900);
    w.window.show();
    w.window.activateWindow();
    // A widget takes the keyboard focus only in an active window, so the test waits for activation
    // before it calls setFocus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
    Model->setFocus();
    // The Tab keys step only while this is true; the end of the test turns it off and shows that
    // the same key then leaves the selection alone.
    w.window.ModelEditable = true;
    QTest::keyClick(Model, Qt::Key_Tab);
    EXPECT_TRUE(first->cSelected());
    QTest::keyClick(Model, Qt::Key_Tab);
    EXPECT_TRUE(second->cSelected());
    EXPECT_FALSE(first->cSelected());
    // Qt reports Shift+Tab as Key_Backtab with the Shift modifier, not as Key_Tab, so that is what
    // is sent.
    QTest::keyClick(Model, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(first->cSelected());
    QTest::keyClick(Model, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(third->cSelected()) << "before the first comes the last";

    w.window.ModelEditable = false;
    QTest::keyClick(Model, Qt::Key_Tab);
    EXPECT_TRUE(third->cSelected());
    EXPECT_FALSE(first->cSelected());
}

TEST_F(EditCommands, FindOpensTheDialogOnTheExplorersProjectAndNavigates)
{
    comTObj* a = place(QStringLiteral("Revisar pedido"), 200, 200);
    place(QStringLiteral("Enviar factura"), 500, 200);
    ASSERT_NE(a, nullptr);
    a->SetcSelected(true);
    TfrmEditFind* shown = nullptr;
    // This hook receives the dialog and works on it before run() returns. It captures local
    // variables by reference, which holds because it is called only within this test.
    w.window.OnFindDialogShow = [&](QWidget* pDialog) {
        shown = qobject_cast<TfrmEditFind*>(pDialog);
        ASSERT_NE(shown, nullptr);
        shown->edtFilterText->setText(QStringLiteral("pedido"));
        shown->actFindExecute();
    };
    run("actEditFind");
    // An ASSERT inside the lambda leaves only the lambda, so the pointer is checked again before
    // the test reads from it.
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(a->cSelected());  // the selection is cleared before the dialog shows
    EXPECT_TRUE(shown->rdbDatabase->isChecked());
    EXPECT_EQ(shown->EditFind.ScopeType, 1);
    // Of the two objects only "Revisar pedido" contains the text. The model itself is named
    // "Pedido" and does not count as a hit.
    ASSERT_EQ(shown->QuantResults, 1);
    // Results count from 1, in the grid as in the EditFind lists, and the name column shows the
    // name after two blanks.
    EXPECT_EQ(shown->grdResults->item(1, 1)->text(), QStringLiteral("  Revisar pedido"));
    EXPECT_EQ(shown->EditFind.ObjectOccIDs[1], a->cObjectOccID);
    EXPECT_EQ(shown->EditFind.ModelIDs[1], QStringLiteral("M1"));
    EXPECT_EQ(status(), hint("actEditFind"));
}

// The find dialog as a person meets it: skin colours, the sort mark over the sorted column's
// header (turned by a click on the header), the hints of header and rows; reopened with a group
// selected, a search for the model scope chosen before goes over the whole project instead.
TEST_F(EditCommands, FindDialogSortMarkHintsSkinAndReopeningOnAGroup)
{
    place(QStringLiteral("Revisar pedido"), 200, 200);
    place(QStringLiteral("Pedido urgente"), 500, 200);
    TfrmEditFind* dialog = nullptr;
    // The hook stays the same for both openings and calls whatever inDialog holds at that moment,
    // so the second opening gets other checks by assigning a new function.
    std::function<void()> inDialog;
    w.window.OnFindDialogShow = [&](QWidget* pDialog) {
        dialog = qobject_cast<TfrmEditFind*>(pDialog);
        ASSERT_NE(dialog, nullptr);
        dialog->show();
        // Mouse clicks and the picture taken below need a dialog that is really on the screen, so
        // the test waits for it to be exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        inDialog();
        dialog->hide();
    };
    inDialog = [&] {
        QTest::mouseClick(dialog->rdbModelSingle, Qt::LeftButton);
        ASSERT_EQ(dialog->EditFind.ScopeType, 3);
        dialog->edtFilterText->setText(QStringLiteral("pedido"));
        QTest::mouseClick(dialog->btnFind, Qt::LeftButton);
        // Both names match although "Pedido urgente" begins with a capital, so the search ignores
        // case.
        ASSERT_EQ(dialog->QuantResults, 2);
        QTableWidget* grid = dialog->grdResults;
        EXPECT_TRUE(dialog->pnlSorterAsc->isVisible());
        EXPECT_FALSE(dialog->pnlSorterDesc->isVisible());
        // The sort mark ends two pixels past the right edge of column 1. A grid at x 10 with
        // columns 30 and 200 wide gives 242; QRect::right() is the last pixel inside, 241, hence
        // the 1 added below.
        const int rightEnd = grid->x() + grid->columnWidth(0) + grid->columnWidth(1) + 2;
        EXPECT_EQ(dialog->pnlSorterAsc->geometry().right() + 1, rightEnd);
        EXPECT_EQ(dialog->pnlSorterAsc->y(), grid->y() + 4);

        // A click on the sorted column's header turns the order.
        QHeaderView* header = grid->horizontalHeader();
        // The point lies 40 pixels into the section, clear of its left border, where a press could
        // resize a column instead of sorting.
        const QPoint onName(header->sectionViewportPosition(1) + 40, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onName);
        EXPECT_FALSE(dialog->SortAscending);
        EXPECT_TRUE(dialog->pnlSorterDesc->isVisible());
        EXPECT_FALSE(dialog->pnlSorterAsc->isVisible());
        // In descending order "Revisar pedido" comes before "Pedido urgente", so it now fills the
        // first result row.
        EXPECT_EQ(grid->item(1, 1)->text(), QStringLiteral("  Revisar pedido"));

        // The move events are built by hand and sent straight to the viewport, so the result does
        // not depend on where the real pointer is. Header and rows share the grid's one tooltip,
        // which must change with the area under the pointer.
        QMouseEvent overHeader(QEvent::MouseMove, QPointF(onName), header->viewport()->mapToGlobal(QPointF(onName)),
                               Qt::NoButton, Qt::NoButton, {});
        QApplication::sendEvent(header->viewport(), &overHeader);
        EXPECT_EQ(grid->toolTip(), dialog->HintHeader);
        const QPoint onRow = grid->visualItemRect(grid->item(1, 1)).center();
        QMouseEvent overRows(QEvent::MouseMove, QPointF(onRow), grid->viewport()->mapToGlobal(QPointF(onRow)),
                             Qt::NoButton, Qt::NoButton, {});
        QApplication::sendEvent(grid->viewport(), &overRows);
        EXPECT_EQ(grid->toolTip(), dialog->HintRows);

        const QImage shot = dialog->grab().toImage();
        // The picture is left in the working directory to look at; the checks below read the image
        // in memory.
        shot.save(QDir::current().filePath(QStringLiteral("find_dialog.png")));
        const kSkinColors colours = w.window.AppSkin.cDialogSkin();
        // The pixel is taken near the top right corner of the title, to meet the background and
        // not the letters.
        const QPoint title = dialog->pnlTitle[0]->mapTo(dialog, QPoint(dialog->pnlTitle[0]->width() - 3, 3));
        EXPECT_EQ(shot.pixelColor(title), colours[6]) << "block titles take skin slot 6";
        const QPoint number = dialog->pnlNumber[1]->mapTo(dialog, QPoint(2, 2));
        EXPECT_EQ(shot.pixelColor(number), colours[5]) << "block numbers take skin slot 5";
    };
    run("actEditFind");
    ASSERT_NE(dialog, nullptr);

    // The explorer now stands on the group: the model scope is gone, the project's is taken.
    kClassProcessExplorer& explorer = w.window.ExplorerServices.ProcessExplorer;
    explorer.ModelID.clear();
    // An empty model id together with level -1 is how the explorer describes a selected group
    // here; in SetUp the open model has level 0.
    explorer.LevelCode = -1;
    inDialog = [&] {
        EXPECT_FALSE(dialog->rdbModelSingle->isEnabled());
        EXPECT_TRUE(dialog->rdbDatabase->isChecked());
        EXPECT_EQ(dialog->EditFind.ScopeType, 1);
        // The two hits of the first opening must not be carried over into the reopened dialog.
        EXPECT_EQ(dialog->QuantResults, 0);
    };
    run("actEditFind");
}

TEST_F(EditCommands, ActionsReachTheirHandlers)
{
    comTObj* a = place(QStringLiteral("A"), 200, 200);
    ASSERT_NE(a, nullptr);
    a->SetcSelected(true);
    QAction* none = w.window.cAction(QStringLiteral("actEditSelectNone"));
    // A disabled QAction ignores trigger(), and the window may have disabled this one for its
    // current state, so it is enabled first to test only the connection to the handler.
    none->setEnabled(true);
    none->trigger();
    EXPECT_FALSE(a->cSelected());
    QAction* all = w.window.cAction(QStringLiteral("actEditSelectAllObj"));
    all->setEnabled(true);
    all->trigger();
    EXPECT_TRUE(a->cSelected());
}
