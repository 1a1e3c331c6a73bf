#include "ExplorerWorld.h"

#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "diagram/kfgDocks.h"
#include "explorer/FormFind.h"
#include "util/kMessageWindows.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTableWidget>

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
        Model->GroupID = QStringLiteral("G1");
        Model->resize(1000, 800);
        Model->HorzScrollBar->setRange(0, 32000);
        Model->VertScrollBar->setRange(0, 32000);
        kClassProcessExplorer& explorer = w.window.Services.ProcessExplorer;
        explorer.ProjectID = QStringLiteral("D1");
        explorer.GroupID = QStringLiteral("G1");
        explorer.ModelID = QStringLiteral("M1");
        explorer.LevelCode = 0;
    }
    void TearDown() override { kfgSetPlainMessageHandler({}); }

    comTObj* place(const QString& pName, int pX, int pY, eObjType pType = 190)
    {
        return Model->FObjCreateNew(pType, pType, QPoint(pX, pY), pName, QString(), QString(), 0, 0, 0,
                                    TfrmModel::kFactoryTypeColour, 0);
    }
    comTCxn* join(comTObj* pOrigin, comTObj* pDestiny)
    {
        const int type = w.window.Services.Methodology.cModCxnDefaultType(150, 190, 190);
        return Model->FCxnCreateNew(pOrigin, eDockRightMiddle, pDestiny, eDockLeftMiddle, eCxnType(type), QString(),
                                    -10, 1, false, false);
    }
    // Runs the command's handler with its action as sender, as the action's trigger does (the
    // action states may have disabled the action meanwhile; they are tested on their own).
    void run(const char* pAction)
    {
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
    QString status() { return w.window.staPanels[0]->text().trimmed(); }
    int count(const QString& pSql)
    {
        QSqlQuery query(w.window.Services.pConnection->database());
        return query.exec(pSql) && query.next() ? query.value(0).toInt() : -1;
    }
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
    hidden->Visible = false;
    comTCxn* cxn = join(a, b);
    ASSERT_NE(cxn, nullptr);
    cxn->SetcSelected(true);

    run("actEditSelectAllObj");
    EXPECT_EQ(selection(), (std::vector<bool>{true, true, false, false}));
    // The one nearest the top-left corner leads.
    EXPECT_TRUE(a->cFirstSelected);
    EXPECT_EQ(status(), hint("actEditSelectAllObj"));

    // Invert twice gives the selection back, with a first-selected object.
    b->SetcSelected(false);
    cxn->SetcSelected(true);
    const std::vector<bool> before = selection();
    run("actEditSelectInvert");
    EXPECT_EQ(selection(), (std::vector<bool>{false, true, false, false}));
    EXPECT_TRUE(b->cFirstSelected);
    run("actEditSelectInvert");
    EXPECT_EQ(selection(), before);
    EXPECT_TRUE(a->cFirstSelected);

    run("actEditSelectAllCxn");
    EXPECT_EQ(selection(), (std::vector<bool>{false, false, false, true}));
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
    w.window.staPanels[0]->clear();
    const int snapshots = w.window.Services.UndoStack.cGetCount();
    run("actEditClear");
    EXPECT_EQ(status(), QString());
    EXPECT_EQ(w.window.Services.UndoStack.cGetCount(), snapshots);
    EXPECT_EQ(Model->cObjects().size(), 2u);

    // Only the end object selected: the relationship goes with it.
    b->SetcSelected(true);
    run("actEditClear");
    EXPECT_EQ(Model->cObjects().size(), 1u);
    EXPECT_TRUE(Model->cConnectors().empty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbConnectorOcc")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc")), 1);
    EXPECT_EQ(w.window.Services.UndoStack.cGetCount(), snapshots + 2);
    EXPECT_EQ(status(), hint("actEditClear"));

    // Undo brings the object back and marks the model changed.
    Model->Changed = false;
    run("actEditUndo");
    EXPECT_TRUE(Model->Changed);
    EXPECT_EQ(Model->cObjects().size(), 2u);
}

TEST_F(EditCommands, UnlockClearsTheOpenMarkOfTheExplorersModel)
{
    ASSERT_EQ(kfgQueryExec(&w.window.Services.qryMain, QStringLiteral("UPDATE dbModel SET FlagOpen=1 WHERE ModelID='M1'")),
              1);
    // A missing model: nothing changes, nothing is shown.
    w.window.Services.ProcessExplorer.ModelID = QStringLiteral("M-GONE");
    w.window.staPanels[0]->clear();
    run("actMvimoUnlockModel");
    EXPECT_EQ(count(QStringLiteral("SELECT FlagOpen FROM dbModel WHERE ModelID='M1'")), 1);
    EXPECT_EQ(status(), QString());

    // Without the right to unlock, nothing changes either.
    kClassCertifyUser& user = w.window.Services.CertifyUser;
    user.UserID = QStringLiteral("clerk");
    user.IsLogged = true;
    user.ProfileRights.Right13 = false;
    w.window.Services.ProcessExplorer.ModelID = QStringLiteral("M1");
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
    EXPECT_EQ(w.window.FSelectNextFlowObject(true), only);
    EXPECT_TRUE(only->cSelected() && only->cFirstSelected);
    EXPECT_EQ(w.window.FSelectNextFlowObject(true), second);
    EXPECT_FALSE(only->cSelected());
    EXPECT_EQ(w.window.FSelectNextFlowObject(false), only);
    EXPECT_EQ(w.window.FSelectNextFlowObject(false), third);  // before the first comes the last
}

TEST_F(EditCommands, FindOpensTheDialogOnTheExplorersProjectAndNavigates)
{
    comTObj* a = place(QStringLiteral("Revisar pedido"), 200, 200);
    place(QStringLiteral("Enviar factura"), 500, 200);
    ASSERT_NE(a, nullptr);
    a->SetcSelected(true);
    TfrmEditFind* shown = nullptr;
    w.window.OnFindDialogShow = [&](QWidget* pDialog) {
        shown = qobject_cast<TfrmEditFind*>(pDialog);
        ASSERT_NE(shown, nullptr);
        shown->edtFilterText->setText(QStringLiteral("pedido"));
        shown->actFindExecute();
    };
    run("actEditFind");
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(a->cSelected());  // the selection is cleared before the dialog shows
    EXPECT_TRUE(shown->rdbDatabase->isChecked());
    EXPECT_EQ(shown->EditFind.ScopeType, 1);
    ASSERT_EQ(shown->QuantResults, 1);
    EXPECT_EQ(shown->grdResults->item(1, 1)->text(), QStringLiteral("  Revisar pedido"));
    EXPECT_EQ(shown->EditFind.ObjectOccIDs[1], a->cObjectOccID);
    EXPECT_EQ(shown->EditFind.ModelIDs[1], QStringLiteral("M1"));
    EXPECT_EQ(status(), hint("actEditFind"));
}

TEST_F(EditCommands, ActionsReachTheirHandlers)
{
    comTObj* a = place(QStringLiteral("A"), 200, 200);
    ASSERT_NE(a, nullptr);
    a->SetcSelected(true);
    QAction* none = w.window.cAction(QStringLiteral("actEditSelectNone"));
    none->setEnabled(true);
    none->trigger();
    EXPECT_FALSE(a->cSelected());
    QAction* all = w.window.cAction(QStringLiteral("actEditSelectAllObj"));
    all->setEnabled(true);
    all->trigger();
    EXPECT_TRUE(a->cSelected());
}
