// Dragging explorer nodes onto each other by mouse, through Qt's own drag of the row and the
// platform's drag events, on a real SQLite repository: which drops are offered, and what a
// confirmed or cancelled drop leaves in the repository and in the tree.

#include "ExplorerWorld.h"
#include "support/ExplorerMouseDrag.h"
#include "support/ModalSupport.h"

#include "explorer/FormMerge.h"
#include "methodology/kClassMethodology.h"
#include "platform/AdoField.h"
#include "util/kfgConvert.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QHash>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

namespace {

using explorertest::World;

// Model types from the loaded methodology: a sub-level type that may also stand at level one
// and the model type it is a sub-level of, through an object type allowed there; a type that
// may not stand at level one; an object type the target type does not allow.
struct DragTypes
{
    int Target = 0, Sub = 0, ObjectType = 0, NotLevelOne = 0, ForeignObject = 0;
};

DragTypes dragTypesFind(const kClassMethodology& pMethod)
{
    DragTypes t;
    for (const kMethodModelObject& rule : pMethod.cModelObjectRules()) {
        for (int sub : rule.SubLevelType)
            if (sub > 0 && pMethod.cModDataSinceLevelOne(sub) && pMethod.cModDataSinceLevelOne(rule.ModelType)
                && sub != rule.ModelType && t.Target == 0) {
                t.Target = rule.ModelType;
                t.Sub = sub;
                t.ObjectType = rule.ObjectType;
            }
    }
    for (const kMethodModelType& type : pMethod.cModelTypes())
        if (!type.AvailableSinceLevelOne && t.NotLevelOne == 0)
            t.NotLevelOne = type.ModelType;
    for (const kMethodModelObject& rule : pMethod.cModelObjectRules())
        if (t.ForeignObject == 0 && rule.ObjectType != t.ObjectType && !pMethod.cModObjAllowed(t.Target, rule.ObjectType))
            t.ForeignObject = rule.ObjectType;
    return t;
}

struct DragWorld : World
{
    DragWorld()
    {
        types = dragTypesFind(window.Services.Methodology);
        if (types.Target == 0 || types.NotLevelOne == 0 || types.ForeignObject == 0)
            throw std::runtime_error("methodology lacks the types the drag cases need");
        AdoQuery* q = &window.Services.qryMain;
        alpha = addProject(id("D-A"), QStringLiteral("Alpha"));
        sales = addGroup(alpha, id("G-SALES"), QStringLiteral("Sales"));
        stock = addGroup(alpha, id("G-STOCK"), QStringLiteral("Stock"));
        main = addModel(sales, id("M-MAIN"), QStringLiteral("Main"), types.Target);
        detail = addModel(main, id("M-DETAIL"), QStringLiteral("Detail"), types.Sub);
        loose = addModel(sales, id("M-LOOSE"), QStringLiteral("Loose"), types.Target);
        narrow = addModel(main, id("M-NARROW"), QStringLiteral("Narrow"), types.NotLevelOne);
        foreign = addModel(sales, id("M-FOREIGN"), QStringLiteral("Foreign"), types.Sub);
        beta = addProject(id("D-B"), QStringLiteral("Beta"));
        buying = addGroup(beta, id("G-BUY"), QStringLiteral("Buying"));
        addModel(buying, id("M-OTHER"), QStringLiteral("Other"), types.Target);
        gamma = addProject(id("D-C"), QStringLiteral("Gamma"));
        // The objects that open the sub-level models.
        QString repo;
        if (!kfgGetRepositoryID(q, id("D-A"), repo))
            throw std::runtime_error("repository group");
        const auto opening = [&](const QString& pObject, int pType, const QString& pModel) {
            if (!kfgInsertObject(q, pObject, repo, QStringLiteral("Opener"), pType, QString(), QString(),
                                 QStringLiteral("tester"), QStringLiteral("box"), 0)
                || kfgQueryExec(q, QStringLiteral("UPDATE dbObject SET ModelIDChild = :M WHERE ObjectID = :O"),
                                {{QStringLiteral("M"), pModel}, {QStringLiteral("O"), pObject}})
                       != 1)
                throw std::runtime_error("opening object");
        };
        opening(id("O-DETAIL"), types.ObjectType, id("M-DETAIL"));
        opening(id("O-FOREIGN"), types.ForeignObject, id("M-FOREIGN"));
        window.LoadedProjects << id("D-A") << id("D-B");
        window.Services.CurrentUserID = QStringLiteral("mvimo");
        window.Services.CertifyUser.UserID = QStringLiteral("mvimo");
        window.Services.CertifyUser.IsLogged = true;
        window.resize(1000, 700);
        window.show();
        window.treProcessExplorer->expandAll();
        QCoreApplication::processEvents();
    }

    // The source row dragged by mouse onto the target row: whether the drop is offered there.
    bool dragOnto(QTreeWidgetItem* pSource, QTreeWidgetItem* pTarget)
    {
        const bool offered = mouse.onto(pSource, pTarget);
        if (!mouse.data())
            ADD_FAILURE() << "no drag started from " << pSource->text(0).toStdString();
        return offered;
    }

    // Lets go where the last drag went, pressing Yes or No in the dialog; whether it showed.
    bool drop(bool pConfirm)
    {
        auto shown = std::make_shared<bool>(false);
        vimotest::onModal<TfrmMerge>(&window, [shown, pConfirm](TfrmMerge* pDialog) {
            *shown = true;
            QTest::mouseClick(pConfirm ? pDialog->btnYes : pDialog->btnNo, Qt::LeftButton);
            if (pDialog->isVisible()) {
                ADD_FAILURE() << "the dialog stayed open: " << pDialog->LastErrorText.toStdString();
                pDialog->done(QDialog::Rejected);
            }
        });
        mouse.drop();
        mouse.release();
        QCoreApplication::processEvents();
        return *shown;
    }

    QString field(const QString& pSql, const QString& pId)
    {
        AdoQuery* q = &window.Services.qryMain;
        if (!kfgQueryOpen(q, pSql, {{QStringLiteral("I"), pId}}) || q->RecordCount() < 1)
            return QStringLiteral("<none>");
        return q->Fields(0)->AsString();
    }

    // Ids in the repository's own form, one per name for the world.
    QString id(const char* pName)
    {
        QString& value = ids[QLatin1String(pName)];
        if (value.isEmpty())
            value = QLatin1String(pName).left(1) + kfgNewGUID();
        return value;
    }

    QHash<QString, QString> ids;
    vimotest::ExplorerMouseDrag mouse{window};
    DragTypes types;
    QTreeWidgetItem *alpha, *sales, *stock, *main, *detail, *loose, *narrow, *foreign, *beta, *buying, *gamma;
};

struct DropCase
{
    const char* name;
    QTreeWidgetItem* DragWorld::*source;
    QTreeWidgetItem* DragWorld::*target;
    int kind;
    // Entering folds the dragged model, and with it the target row: no drag ever reaches that row.
    bool folded = false;
};

class ExplorerDropRules : public ::testing::TestWithParam<DropCase>
{
};

TEST_P(ExplorerDropRules, OfferedOnlyWhereTheRuleAllows)
{
    DragWorld w;
    const DropCase& c = GetParam();
    const bool accepted = w.dragOnto(w.*c.source, w.*c.target);
    if (c.folded) {
        EXPECT_TRUE(w.window.treProcessExplorer->visualItemRect(w.*c.target).isEmpty());
        EXPECT_FALSE((w.*c.source)->isExpanded());
        EXPECT_NE(w.window.DragTargetNode, w.*c.target);
        return;
    }
    EXPECT_EQ(w.window.DragTargetNode, w.*c.target);
    EXPECT_EQ(w.window.DropKind, c.kind);
    EXPECT_EQ(accepted, c.kind != 0);
    if (c.kind != 0) {
        ASSERT_NE(frmMerge, nullptr);
        EXPECT_EQ(frmMerge->cMergeMode, c.kind);
        EXPECT_EQ(frmMerge->cSourceName, (w.*c.source)->text(0));
        EXPECT_EQ(frmMerge->cTargetName, (w.*c.target)->text(0));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExplorerDropRules,
    ::testing::Values(DropCase{"ProjectOntoItself", &DragWorld::alpha, &DragWorld::alpha, 0},
                      DropCase{"ProjectOntoLoadedProject", &DragWorld::alpha, &DragWorld::beta, 11},
                      DropCase{"ProjectOntoUnopenedProject", &DragWorld::alpha, &DragWorld::gamma, 0},
                      DropCase{"GroupOntoOwnProject", &DragWorld::sales, &DragWorld::alpha, 0},
                      DropCase{"GroupOntoOtherProject", &DragWorld::sales, &DragWorld::beta, 12},
                      DropCase{"GroupOntoGroup", &DragWorld::sales, &DragWorld::stock, 0},
                      DropCase{"ModelOntoOwnProject", &DragWorld::main, &DragWorld::alpha, 0},
                      DropCase{"SubModelOntoOtherProject", &DragWorld::detail, &DragWorld::beta, 13},
                      DropCase{"ModelOntoOtherGroup", &DragWorld::loose, &DragWorld::stock, 21},
                      DropCase{"ModelOntoOwnGroup", &DragWorld::loose, &DragWorld::sales, 0},
                      DropCase{"ModelOntoGroupOfOtherProject", &DragWorld::loose, &DragWorld::buying, 0},
                      DropCase{"NotLevelOneTypeOntoGroup", &DragWorld::narrow, &DragWorld::stock, 0},
                      DropCase{"SubModelUnderAnotherModel", &DragWorld::detail, &DragWorld::loose, 22},
                      DropCase{"ModelOntoItself", &DragWorld::detail, &DragWorld::detail, 0},
                      DropCase{"ModelOntoItsCurrentParent", &DragWorld::detail, &DragWorld::main, 0},
                      DropCase{"ModelOntoItsOwnSubLevel", &DragWorld::main, &DragWorld::detail, 0, true},
                      DropCase{"OpeningObjectNotAllowedInTarget", &DragWorld::foreign, &DragWorld::loose, 0}),
    [](const auto& pInfo) { return std::string(pInfo.param.name); });

TEST(ExplorerDragDrop, UnopenedProjectAcceptsOnceItsNodeWasSelected)
{
    DragWorld w;
    EXPECT_FALSE(w.dragOnto(w.alpha, w.gamma));
    w.window.FTreeNodeSelect(w.gamma);
    EXPECT_TRUE(w.window.LoadedProjects.contains(w.id("D-C")));
    EXPECT_TRUE(w.dragOnto(w.alpha, w.gamma));
    EXPECT_EQ(w.window.DropKind, 11);
}

TEST(ExplorerDragDrop, LockedTargetModelRefused)
{
    DragWorld w;
    ASSERT_EQ(kfgQueryExec(&w.window.Services.qryMain, QStringLiteral("UPDATE dbModel SET FlagOpen = 1 WHERE ModelID = :I"),
                           {{QStringLiteral("I"), w.id("M-LOOSE")}}),
              1);
    EXPECT_FALSE(w.dragOnto(w.detail, w.loose));
    EXPECT_EQ(w.window.DropKind, 0);
}

TEST(ExplorerDragDrop, UserWithoutMergeRightCannotDrag)
{
    DragWorld w;
    w.window.Services.CertifyUser.UserID = QStringLiteral("U-CLERK");
    w.window.Services.CertifyUser.ProfileRights = {};
    w.window.DropKind = 0;
    EXPECT_FALSE(w.dragOnto(w.loose, w.stock));
    EXPECT_EQ(w.window.DropKind, 0);
    // A drop after a refused drag shows nothing and writes nothing.
    EXPECT_FALSE(w.drop(true));
    EXPECT_EQ(w.field(QStringLiteral("SELECT GroupID FROM dbModel WHERE ModelID = :I"), w.id("M-LOOSE")),
              w.id("G-SALES"));
}

// The opening object of an allocation model hangs on ModelIDAlloc, of any other on ModelIDChild.
TEST(ExplorerDragDrop, OpeningObjectFoundThroughTheTypesColumn)
{
    DragWorld w;
    AdoQuery* q = &w.window.Services.qryMain;
    ASSERT_EQ(kfgQueryExec(q, QStringLiteral("UPDATE dbObject SET ModelIDAlloc = :M WHERE ObjectID = :O"),
                           {{QStringLiteral("M"), w.id("M-LOOSE")}, {QStringLiteral("O"), w.id("O-FOREIGN")}}),
              1);
    for (int type : {21, 237, 238})
        EXPECT_EQ(w.window.FDragOpeningObject(w.id("M-LOOSE"), type), w.id("O-FOREIGN")) << type;
    EXPECT_EQ(w.window.FDragOpeningObject(w.id("M-LOOSE"), w.types.Target), QString());
    EXPECT_EQ(w.window.FDragOpeningObject(w.id("M-DETAIL"), w.types.Sub), w.id("O-DETAIL"));
    EXPECT_EQ(w.window.FDragOpeningObject(w.id("M-DETAIL"), 21), QString());
}

TEST(ExplorerDragDrop, ConfirmedMoveToGroupUpdatesRowsAndTree)
{
    DragWorld w;
    ASSERT_TRUE(w.dragOnto(w.loose, w.stock));
    ASSERT_TRUE(w.drop(true));
    EXPECT_EQ(w.field(QStringLiteral("SELECT GroupID FROM dbModel WHERE ModelID = :I"), w.id("M-LOOSE")),
              w.id("G-STOCK"));
    EXPECT_EQ(w.loose->parent(), w.stock);
    EXPECT_EQ(w.window.ExplorerServices.ProcessExplorer.CurrentNode, w.loose);
    EXPECT_TRUE(w.stock->isExpanded());
    EXPECT_EQ(w.window.DragSourceNode, nullptr);
    EXPECT_EQ(w.window.DragTargetNode, nullptr);
    EXPECT_TRUE(w.window.FlagExplorerReady);
}

TEST(ExplorerDragDrop, CancelledDropChangesNothing)
{
    DragWorld w;
    ASSERT_TRUE(w.dragOnto(w.detail, w.loose));
    ASSERT_TRUE(w.drop(false));
    EXPECT_EQ(w.field(QStringLiteral("SELECT ModelIDParent FROM dbModel WHERE ModelID = :I"), w.id("M-DETAIL")),
              w.id("M-MAIN"));
    EXPECT_EQ(w.detail->parent(), w.main);
}

TEST(ExplorerDragDrop, ConfirmedMoveUnderModelUpdatesRowsAndTree)
{
    DragWorld w;
    ASSERT_TRUE(w.dragOnto(w.detail, w.loose));
    ASSERT_TRUE(w.drop(true));
    EXPECT_EQ(w.field(QStringLiteral("SELECT ModelIDParent FROM dbModel WHERE ModelID = :I"), w.id("M-DETAIL")),
              w.id("M-LOOSE"));
    EXPECT_EQ(w.detail->parent(), w.loose);
    EXPECT_EQ(w.window.ExplorerServices.ProcessExplorer.CurrentNode, w.detail);
    EXPECT_TRUE(w.loose->isExpanded());
}

// The opening object's allocation model follows the moved model in the tree and becomes current.
TEST(ExplorerDragDrop, AllocationModelNodeFollowsUnderTheTarget)
{
    DragWorld w;
    QTreeWidgetItem* alloc = w.addModel(w.sales, w.id("M-ALLOC"), QStringLiteral("Alloc"), w.types.Target);
    AdoQuery* q = &w.window.Services.qryMain;
    ASSERT_EQ(kfgQueryExec(q, QStringLiteral("UPDATE dbObject SET ModelIDAlloc = :M WHERE ObjectID = :O"),
                           {{QStringLiteral("M"), w.id("M-ALLOC")}, {QStringLiteral("O"), w.id("O-DETAIL")}}),
              1);
    w.window.treProcessExplorer->expandAll();
    ASSERT_TRUE(w.dragOnto(w.detail, w.loose));
    ASSERT_TRUE(w.drop(true));
    EXPECT_EQ(w.detail->parent(), w.loose);
    EXPECT_EQ(alloc->parent(), w.loose);
    EXPECT_EQ(w.field(QStringLiteral("SELECT ModelIDParent FROM dbModel WHERE ModelID = :I"), w.id("M-ALLOC")),
              w.id("M-LOOSE"));
    EXPECT_EQ(w.window.ExplorerServices.ProcessExplorer.CurrentNode, alloc);
    // Sorted by text under the target.
    ASSERT_EQ(w.loose->childCount(), 2);
    EXPECT_EQ(w.loose->child(0), alloc);
}

TEST(ExplorerDragDrop, ConfirmedGroupCopyReloadsTheTargetProject)
{
    DragWorld w;
    ASSERT_TRUE(w.dragOnto(w.sales, w.beta));
    ASSERT_TRUE(w.drop(true));
    EXPECT_EQ(w.field(QStringLiteral("SELECT COUNT(*) FROM dbGroup WHERE DatabaseID = :I AND Name = 'Sales'"),
                      w.id("D-B")),
              QStringLiteral("1"));
    // The copy shows in the tree, read again from the repository.
    QStringList groups;
    for (int i = 0; i < w.beta->childCount(); ++i)
        groups << w.beta->child(i)->text(0);
    EXPECT_TRUE(groups.contains(QStringLiteral("Sales"))) << groups.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(w.window.ExplorerServices.ProcessExplorer.CurrentNode, w.beta);
    // The source project is untouched.
    EXPECT_EQ(w.field(QStringLiteral("SELECT COUNT(*) FROM dbModel WHERE GroupID = :I"), w.id("G-SALES")),
              QStringLiteral("5"));
}

TEST(ExplorerDragDrop, PointerNearTheTopScrollsOneLineEvery80ms)
{
    DragWorld w;
    QTreeWidget* tree = w.window.treProcessExplorer;
    for (int i = 0; i < 200; ++i)
        kfgTreeAddNodeID(tree, w.stock, QStringLiteral("Filler %1").arg(i), QStringLiteral("F-%1").arg(i));
    tree->expandAll();
    QScrollBar* bar = tree->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 10);
    const int height = tree->viewport()->height();
    ASSERT_GT(height, 300);
    // The drag enters in the middle of the tree, clear of both bands.
    const QPoint middle(40, height / 2);
    ASSERT_TRUE(w.mouse.start(w.loose, middle));
    w.mouse.enter(middle);
    ASSERT_EQ(bar->value(), 0);
    bar->setValue(10);
    QTest::qWait(100);
    w.mouse.move(QPoint(5, 20));
    EXPECT_EQ(bar->value(), 10 - bar->singleStep());
    // Within 80 ms of that scroll nothing moves.
    w.mouse.move(QPoint(6, 20));
    EXPECT_EQ(bar->value(), 10 - bar->singleStep());
    QTest::qWait(100);
    w.mouse.move(QPoint(5, 20));
    EXPECT_EQ(bar->value(), 10 - 2 * bar->singleStep());
    // Near the bottom edge it scrolls down; in the middle it stays.
    QTest::qWait(100);
    const int before = bar->value();
    w.mouse.move(QPoint(5, height - 20));
    EXPECT_EQ(bar->value(), before + bar->singleStep());
    QTest::qWait(100);
    w.mouse.move(middle);
    EXPECT_EQ(bar->value(), before + bar->singleStep());
}

// The user presses a model's row, moves the mouse with the button held and so starts Qt's own drag
// of that row, which the platform carries over the other group's row and drops there. The target
// row turns green while the drop is offered, the confirmed dialog moves the model, and letting the
// button go over that row selects nothing there.
TEST(ExplorerDragDrop, AMouseDragOfAModelOntoAnotherGroupMovesIt)
{
    DragWorld w;
    QTreeWidget* tree = w.window.treProcessExplorer;
    QWidget* viewport = tree->viewport();
    const QPoint target = tree->visualItemRect(w.stock).center();
    ASSERT_TRUE(w.mouse.start(w.loose, target))
        << "the press selects the model, moving with the button held starts a drag";
    EXPECT_EQ(w.window.ExplorerServices.ProcessExplorer.CurrentNode, w.loose);

    EXPECT_TRUE(w.mouse.enter(target));
    EXPECT_EQ(w.window.DragSourceNode, w.loose);
    EXPECT_EQ(w.window.DragTargetNode, w.stock);
    EXPECT_EQ(w.window.DropKind, 21);
    EXPECT_TRUE(w.mouse.move(target + QPoint(1, 0)));
    const QImage shot = viewport->grab().toImage();
    shot.save(QDir::current().filePath(QStringLiteral("explorer_drag_target.png")));
    const QRect targetRow = tree->visualItemRect(w.stock);
    EXPECT_EQ(shot.pixelColor(targetRow.right() - 3, targetRow.center().y()), QColor(60, 179, 113))
        << "the row a drop would act on is green";

    ASSERT_TRUE(w.drop(true)) << "the drop shows the dialog";
    EXPECT_EQ(w.field(QStringLiteral("SELECT GroupID FROM dbModel WHERE ModelID = :I"), w.id("M-LOOSE")),
              w.id("G-STOCK"));
    EXPECT_EQ(w.loose->parent(), w.stock);
    EXPECT_EQ(w.window.DragTargetNode, nullptr);
    EXPECT_FALSE(w.stock->isSelected()) << "letting go over another row selects nothing there";
    EXPECT_EQ(w.window.ExplorerServices.ProcessExplorer.CurrentNode, w.loose);
}

// The row under a drag is its drop target row: green where a drop would act, silver where it is
// refused; over the tree's empty space no target node is set and the row passed last shows blue.
// Once the drag has left the tree no row is marked.
TEST(ExplorerDragDrop, TheDropTargetRowShowsWhatADropThereWouldDo)
{
    DragWorld w;
    QTreeWidget* tree = w.window.treProcessExplorer;
    QWidget* viewport = tree->viewport();
    QTreeWidgetItem* last = tree->topLevelItem(tree->topLevelItemCount() - 1);
    const QPoint empty(40, tree->visualItemRect(last).bottom() + 40);
    ASSERT_LT(empty.y(), viewport->height() - 100) << "empty space under the rows, clear of the scroll band";
    const QPoint stockAt = tree->visualItemRect(w.stock).center();
    ASSERT_TRUE(w.mouse.start(w.loose, stockAt));
    const auto rowColour = [&](QTreeWidgetItem* pRow, const char* pPicture) {
        const QImage shot = viewport->grab().toImage();
        shot.save(QDir::current().filePath(QLatin1String(pPicture)));
        const QRect row = tree->visualItemRect(pRow);
        return shot.pixelColor(row.right() - 3, row.center().y());
    };
    const QColor white = rowColour(w.gamma, "explorer_drop_none.png");

    w.mouse.enter(stockAt);
    EXPECT_EQ(rowColour(w.stock, "explorer_drop_offered.png"), QColor(60, 179, 113));
    // Onto its own group: refused, silver; the row left behind is plain again.
    EXPECT_FALSE(w.mouse.move(tree->visualItemRect(w.sales).center()));
    ASSERT_EQ(w.window.DragTargetNode, w.sales);
    EXPECT_EQ(rowColour(w.sales, "explorer_drop_refused.png"), QColor(192, 192, 192));
    EXPECT_EQ(rowColour(w.stock, "explorer_drop_refused.png"), white);
    // Over empty space: no target node, the row passed last is the drop target row, in blue.
    EXPECT_FALSE(w.mouse.move(empty));
    ASSERT_EQ(w.window.DragTargetNode, nullptr);
    EXPECT_EQ(w.window.DropKind, 0);
    EXPECT_EQ(rowColour(w.sales, "explorer_drop_no_target.png"), QColor(93, 132, 255));
    // Back onto a row: that row is the target again.
    EXPECT_TRUE(w.mouse.move(stockAt));
    EXPECT_EQ(rowColour(w.stock, "explorer_drop_back.png"), QColor(60, 179, 113));
    EXPECT_EQ(rowColour(w.sales, "explorer_drop_back.png"), white);

    w.mouse.leave();
    EXPECT_EQ(rowColour(w.stock, "explorer_drop_left.png"), white);
    EXPECT_FALSE(w.window.DropHiliteNode.isValid());
    EXPECT_EQ(w.window.DragTargetNode, nullptr);
}

// Without the right to merge projects the drag ends as it enters the tree: refused, no row marked.
TEST(ExplorerDragDrop, ADragByAUserWithoutTheMergeRightMarksNoRow)
{
    DragWorld w;
    w.window.Services.CertifyUser.UserID = QStringLiteral("U-CLERK");
    w.window.Services.CertifyUser.ProfileRights = {};
    QTreeWidget* tree = w.window.treProcessExplorer;
    const QPoint target = tree->visualItemRect(w.stock).center();
    ASSERT_TRUE(w.mouse.start(w.loose, target));
    EXPECT_FALSE(w.mouse.enter(target));
    EXPECT_EQ(w.window.DragTargetNode, nullptr);
    EXPECT_FALSE(w.window.DropHiliteNode.isValid());
    const QImage shot = tree->viewport()->grab().toImage();
    const QRect row = tree->visualItemRect(w.stock);
    const int belowRows = tree->visualItemRect(tree->topLevelItem(tree->topLevelItemCount() - 1)).bottom() + 40;
    EXPECT_EQ(shot.pixelColor(row.right() - 3, row.center().y()), shot.pixelColor(row.right() - 3, belowRows))
        << "the row keeps the tree's own ground";
}

// A drop whose data names another row than the explorer's current node is not the explorer's
// own drag (another window's tree started it): it opens nothing.
TEST(ExplorerDragDrop, ADropOfRowsFromElsewhereIsRefused)
{
    DragWorld w;
    QTreeWidget* tree = w.window.treProcessExplorer;
    // The model is the current node, pressed by the user; that drag is let go where it started.
    ASSERT_TRUE(w.mouse.start(w.loose, tree->visualItemRect(w.loose).center() + QPoint(0, 1)));
    w.mouse.cancel();
    ASSERT_EQ(w.window.ExplorerServices.ProcessExplorer.CurrentNode, w.loose);
    w.mouse.carry(std::unique_ptr<QMimeData>(tree->model()->mimeData({tree->model()->index(0, 0)})));
    ASSERT_NE(w.mouse.data(), nullptr);
    EXPECT_TRUE(w.mouse.enter(tree->visualItemRect(w.stock).center())) << "over the rows the rules alone decide";
    EXPECT_FALSE(w.drop(true)) << "the drop opens no dialog";
    EXPECT_EQ(w.loose->parent(), w.sales);
    EXPECT_EQ(w.field(QStringLiteral("SELECT GroupID FROM dbModel WHERE ModelID = :I"), w.id("M-LOOSE")),
              w.id("G-SALES"));
}

}  // namespace
