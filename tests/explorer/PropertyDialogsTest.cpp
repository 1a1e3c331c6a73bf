/*
 * Drives the create and rename dialogs of groups, models and projects through their real widgets.
 * The usual order is to build a DialogWorld, select a node, arm the steps with onModal and call
 * the command; the steps then type and press keys while the command is blocked, and must end by
 * closing the dialog. What follows compares stored rows, tree nodes, status text and messages.
 * Refused input and failed writes are checked from inside the steps, since only there can one see
 * that the dialog is still open.
 */
#include "explorer/FormEditDatabase.h"
#include "explorer/FormEditGroup.h"
#include "explorer/FormEditModel.h"
#include "explorer/OrgWorld.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using orgtest::OrgWorld;

namespace {

// A small repository whose names are there to collide: a group PEDIDOS, a model "Alta de pedido"
// and a second project "Compras y proveedores". The tests type the same names, some in another
// letter case, and expect a numbered suffix.
struct DialogWorld : OrgWorld
{
    DialogWorld()
    {
        window.Services.UserName = QStringLiteral("ana");
        window.Services.MachineName = QStringLiteral("puesto-7");
        project = addProject(QStringLiteral("DP"), QStringLiteral("Ventas"));
        group = addGroup(project, QStringLiteral("GA"), QStringLiteral("PEDIDOS"));
        other = addGroup(project, QStringLiteral("GB"), QStringLiteral("Facturas"));
        model = addModel(group, QStringLiteral("MA"), QStringLiteral("Alta de pedido"), 150);
        addProject(QStringLiteral("DQ"), QStringLiteral("Compras y proveedores"));
        // Records the ID and reports success without opening anything, so tests can tell whether a
        // command asked for the model.
        commands.ModelOpen = [this](const QString& pId, bool) {
            opened << pId;
            return true;
        };
    }
    QString field(const QString& pSql)
    {
        kfgQueryOpen(query(), pSql);
        // The marker keeps a missing row apart from a row whose value is empty.
        return query()->Eof() ? QStringLiteral("<none>") : query()->Fields(0)->AsString();
    }
    // Replaces the content: the field is cleared first, so an empty text just leaves it empty.
    static void type(QWidget* pField, const QString& pText)
    {
        if (auto* line = qobject_cast<QLineEdit*>(pField))
            line->clear();
        if (auto* memo = qobject_cast<QPlainTextEdit*>(pField))
            memo->clear();
        // Key by key, accented letters included (keyClicks takes ASCII only).
        for (const QChar ch : pText) {
            // The character travels as the event's text, which is what the edit fields insert. The
            // key code can therefore stay unknown, and a letter such as "ó" needs no key of its
            // own.
            QTest::sendKeyEvent(QTest::Press, pField, Qt::Key_unknown, QString(ch), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, pField, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
    }
    // Writes the dialog's picture for a person to look at; the typed name must show in the
    // name field (dark text pixels inside it) and the whole field must fit in the window.
    static void grab(TfrmEditProperties* pDialog, const QString& pName)
    {
        pDialog->adjustSize();
        const QImage picture = pDialog->grab().toImage();
        // A failed assertion here leaves only this helper, not the calling test, whose steps go
        // on.
        ASSERT_TRUE(picture.save(QDir::current().filePath(pName)));
        // The field's position is translated to dialog coordinates, because the picture starts at
        // the dialog's top left corner.
        const QRect field(pDialog->edtName->mapTo(pDialog, QPoint(0, 0)), pDialog->edtName->size());
        ASSERT_TRUE(picture.rect().contains(field));
        int dark = 0;
        // Leaves out a margin of 3 pixels so that the frame is not counted as text. A field with
        // top 10 and height 24 has its bottom at 33, so rows 13 to 29 are scanned.
        for (int y = field.top() + 3; y < field.bottom() - 3; ++y)
            for (int x = field.left() + 3; x < field.right() - 3; ++x)
                dark += qGray(picture.pixel(x, y)) < 96 ? 1 : 0;
        EXPECT_GT(dark, 20) << pName.toStdString();
    }
    QTreeWidgetItem *project, *group, *other, *model;
    QStringList opened;
};

}  // namespace

TEST(PropertyDialogs, GroupCreatedWithAUniqueNameUnderItsProject)
{
    DialogWorld world;
    world.select(world.project);
    world.onModal<TfrmEditGroup>([](TfrmEditGroup* pDialog) {
        EXPECT_EQ(pDialog->windowTitle(), QStringLiteral(" C R E A R   G R U P O   E N   P R O Y E C T O"));
        // Differs from the existing PEDIDOS only in letter case and still counts as taken, so the
        // group is stored as "Pedidos #01".
        DialogWorld::type(pDialog->edtName, QStringLiteral("Pedidos"));
        DialogWorld::type(pDialog->edtDescription, QStringLiteral("Pedidos de clientes nacionales y de exportación"));
        DialogWorld::grab(pDialog, QStringLiteral("explorer_group_dialog.png"));
        QTest::mouseClick(pDialog->btnSave, Qt::LeftButton);
    });
    world.commands.actGroupCreateExecute();

    // The status names the group as typed, without the suffix it was stored with; a project rename
    // shows the stored name instead.
    EXPECT_EQ(world.statusTrail.last(), QStringLiteral("Grupo creado: Pedidos"));
    // SQLite's LIKE ignores the case of ASCII letters, so the " #" in the pattern is what keeps
    // PEDIDOS out.
    EXPECT_EQ(world.field(QStringLiteral("SELECT Name FROM dbGroup WHERE DatabaseID='DP' AND Name LIKE 'Pedidos #%'")),
              QStringLiteral("Pedidos #01"));
    const QString id = world.field(QStringLiteral("SELECT GroupID FROM dbGroup WHERE Name='Pedidos #01'"));
    EXPECT_EQ(id.size(), 39);
    EXPECT_EQ(world.field(QStringLiteral("SELECT CreationUser FROM dbGroup WHERE Name='Pedidos #01'")), QStringLiteral("ana"));
    // The node sits among its project's groups in alphabetical order; the project is current.
    QStringList children;
    // Three children are expected although dbGroup also holds the objects-repository group for
    // this project: that one is not shown in the tree.
    for (int i = 0; i < world.project->childCount(); ++i)
        children << world.project->child(i)->text(0);
    EXPECT_EQ(children, (QStringList{QStringLiteral("Facturas"), QStringLiteral("PEDIDOS"), QStringLiteral("Pedidos #01")}));
    EXPECT_EQ(world.window.ExplorerServices.ProcessExplorer.CurrentNode, world.project);
}

TEST(PropertyDialogs, ShortGroupNameIsRefusedAndTheDialogStaysOpen)
{
    DialogWorld world;
    world.select(world.project);
    bool stillOpen = false;
    world.onModal<TfrmEditGroup>([&](TfrmEditGroup* pDialog) {
        // Three characters are typed, but quotes are dropped when the name is cleaned, which
        // leaves a single blank and so less than the two characters required.
        DialogWorld::type(pDialog->edtName, QStringLiteral("' '"));
        QTest::keyClick(pDialog->edtName, Qt::Key_Return);
        // Has to be read inside the steps: once the command returns, the dialog is closed in
        // either case.
        stillOpen = pDialog->isVisible();
        QTest::keyClick(pDialog->edtName, Qt::Key_Escape);
    });
    world.commands.actGroupCreateExecute();
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(world.messages.texts.size(), 1);
    EXPECT_TRUE(world.messages.texts[0].contains(QStringLiteral("dos caracteres")));
    EXPECT_EQ(world.statusTrail.last(), QString());
    EXPECT_EQ(world.count(QStringLiteral("SELECT COUNT(*) FROM dbGroup WHERE DatabaseID='DP'")), 2 + 1);  // + objects repository
}

TEST(PropertyDialogs, ModelCreatedWithItsTypeAndOpened)
{
    DialogWorld world;
    world.select(world.other);
    QString typeName;
    world.onModal<TfrmEditModel>([&](TfrmEditModel* pDialog) {
        // A copy, so both iterators come from one container. The list runs parallel to the combo
        // box: the position of the code is the row to select.
        const auto codes = pDialog->ModelTypeCodes;
        const auto it = std::find(codes.begin(), codes.end(), 150);
        ASSERT_NE(it, codes.end());
        // A new model starts with no type chosen, so saving depends on the user picking one.
        EXPECT_EQ(pDialog->cboType->currentIndex(), -1);
        // The model of this name is in group GA and the new one goes into GB, yet it gets " #01":
        // model names are unique across the project, not just within a group.
        DialogWorld::type(pDialog->edtName, QStringLiteral("Alta de pedido"));
        pDialog->cboType->setCurrentIndex(static_cast<int>(it - codes.begin()));
        // Kept for the status check, so the test does not depend on the wording of the type's
        // name.
        typeName = pDialog->cboType->currentText();
        DialogWorld::type(pDialog->edtDescription, QStringLiteral("Recepción, validación y registro del pedido"));
        DialogWorld::grab(pDialog, QStringLiteral("explorer_model_dialog.png"));
        // F2 pressed in the name field saves, like the save button.
        QTest::keyClick(pDialog->edtName, Qt::Key_F2);
    });
    world.commands.actModelOneCreateExecute();

    const QString id = world.field(QStringLiteral("SELECT ModelID FROM dbModel WHERE GroupID='GB'"));
    EXPECT_EQ(world.field(QStringLiteral("SELECT Name FROM dbModel WHERE GroupID='GB'")), QStringLiteral("Alta de pedido #01"));
    EXPECT_EQ(world.field(QStringLiteral("SELECT ModelLevel FROM dbModel WHERE GroupID='GB'")), QStringLiteral("1"));
    EXPECT_EQ(world.opened, QStringList{id});
    EXPECT_EQ(world.statusTrail.last(), QStringLiteral("Modelo creado: Alta de pedido (") + typeName + QStringLiteral(")"));
    ASSERT_EQ(world.other->childCount(), 1);
    EXPECT_EQ(world.other->child(0)->text(0), QStringLiteral("Alta de pedido #01"));
}

// The explorer's project of the group names the new model's lock and the names it must not take;
// where the group's row stands in another project (the tree behind the repository), that one's
// names count, as a read of the row before the command gave them.
TEST(PropertyDialogs, ModelCreatedInAGroupOfAnotherProjectThanTheTreeSaysTakesThatProjectsNames)
{
    DialogWorld world;
    // Done after the tree is built, so the tree still shows GB under DP while its row belongs to
    // DQ.
    world.exec(QStringLiteral("UPDATE dbGroup SET DatabaseID='DQ' WHERE GroupID='GB'"));
    world.select(world.other);
    world.onModal<TfrmEditModel>([&](TfrmEditModel* pDialog) {
        const auto codes = pDialog->ModelTypeCodes;
        const auto it = std::find(codes.begin(), codes.end(), 150);
        ASSERT_NE(it, codes.end());
        DialogWorld::type(pDialog->edtName, QStringLiteral("Alta de pedido"));
        pDialog->cboType->setCurrentIndex(static_cast<int>(it - codes.begin()));
        QTest::keyClick(pDialog->edtName, Qt::Key_F2);
        // A model not written keeps the dialog open.
        EXPECT_FALSE(pDialog->isVisible());
        // Ends the modal run when the save did not, so that a failure is reported instead of
        // blocking the test.
        if (pDialog->isVisible())
            pDialog->reject();
    });
    world.commands.actModelOneCreateExecute();
    // No suffix here: DQ has no model of this name. Had the names of DP counted, the result would
    // have been "Alta de pedido #01", as in the test before.
    EXPECT_EQ(world.field(QStringLiteral("SELECT Name FROM dbModel WHERE GroupID='GB'")), QStringLiteral("Alta de pedido"));
    EXPECT_EQ(world.opened.size(), 1);
}

TEST(PropertyDialogs, ModelWithoutTypeOrShortNameIsRefused)
{
    DialogWorld world;
    world.select(world.other);
    world.onModal<TfrmEditModel>([&](TfrmEditModel* pDialog) {
        // The name is long enough, so the missing type is the one reason left for refusing the
        // save.
        DialogWorld::type(pDialog->edtName, QStringLiteral("Cobro"));
        QTest::mouseClick(pDialog->btnSave, Qt::LeftButton);
        // The refused save leaves the dialog open, so the steps must close it. The single message
        // expected below shows that closing asks nothing more.
        QTest::mouseClick(pDialog->btnClose, Qt::LeftButton);
    });
    world.commands.actModelOneCreateExecute();
    ASSERT_EQ(world.messages.texts.size(), 1);
    EXPECT_TRUE(world.messages.texts[0].contains(QStringLiteral("Favor selecionar o tipo")));
    EXPECT_EQ(world.count(QStringLiteral("SELECT COUNT(*) FROM dbModel WHERE GroupID='GB'")), 0);
    EXPECT_TRUE(world.opened.isEmpty());

    world.select(world.model);
    world.onModal<TfrmEditModel>([&](TfrmEditModel* pDialog) {
        // The type of an existing model cannot be changed: the list is disabled and holds just one
        // entry.
        EXPECT_FALSE(pDialog->cboType->isEnabled());
        EXPECT_EQ(pDialog->cboType->count(), 1);
        DialogWorld::type(pDialog->edtName, QStringLiteral("A"));
        QTest::mouseClick(pDialog->btnSave, Qt::LeftButton);
        QTest::keyClick(pDialog->edtName, Qt::Key_Escape);
    });
    world.commands.actModelOneRenameExecute();
    // The recorder is not emptied between the two halves, so this is one message from the refused
    // create and one from the refused rename.
    EXPECT_EQ(world.messages.texts.size(), 2);
    EXPECT_EQ(world.field(QStringLiteral("SELECT Name FROM dbModel WHERE ModelID='MA'")), QStringLiteral("Alta de pedido"));
    EXPECT_EQ(world.opened, QStringList{QStringLiteral("MA")});  // opened also when nothing was saved
}

TEST(PropertyDialogs, ProjectRenameStoresTheUniqueNameAndShowsIt)
{
    DialogWorld world;
    world.select(world.project);
    world.window.AppSkin.cSelect(9);
    const kSkinColors skin = world.window.AppSkin.cDialogSkin();
    // The callback refers to the local copy, which must therefore outlive the command call below.
    world.commands.SkinColors = [&] { return skin; };
    world.onModal<TfrmEditDatabase>([&](TfrmEditDatabase* pDialog) {
        const QImage picture = pDialog->grab().toImage();
        // The colours are read close to the panels' corners, before anything is typed: entry 2 of
        // the skin for the menu panel and entry 4 for the block.
        EXPECT_EQ(picture.pixelColor(pDialog->pnlMenu->mapTo(pDialog, QPoint(2, 2))).rgb(), skin[2].rgb());
        EXPECT_EQ(picture.pixelColor(pDialog->pnlBlock->mapTo(pDialog, QPoint(2, 2))).rgb(), skin[4].rgb());
        EXPECT_EQ(pDialog->edtName->text(), QStringLiteral("Ventas"));
        EXPECT_EQ(pDialog->edtName->maxLength(), 30);
        // Equal to the name of project DQ except for letter case. The 21 characters grow to 25
        // with " #01", still inside the field's limit of 30.
        DialogWorld::type(pDialog->edtName, QStringLiteral("COMPRAS Y PROVEEDORES"));
        DialogWorld::type(pDialog->edtDescription, QStringLiteral("Proyecto de compras 2027, con sus proveedores"));
        DialogWorld::grab(pDialog, QStringLiteral("explorer_project_dialog.png"));
        QTest::mouseClick(pDialog->btnSave, Qt::LeftButton);
    });
    world.commands.actProjectRenameExecute();
    EXPECT_EQ(world.field(QStringLiteral("SELECT Name FROM dbDatabase WHERE DatabaseID='DP'")),
              QStringLiteral("COMPRAS Y PROVEEDORES #01"));
    // Read from the node obtained before the rename, so the command has to change the text in
    // place.
    EXPECT_EQ(world.project->text(0), QStringLiteral("COMPRAS Y PROVEEDORES #01"));
    EXPECT_EQ(world.statusTrail.last(), QStringLiteral("Proyecto rebautizado: COMPRAS Y PROVEEDORES #01"));
    EXPECT_EQ(world.field(QStringLiteral("SELECT LastChangeMachine FROM dbDatabase WHERE DatabaseID='DP'")),
              QStringLiteral("puesto-7"));
}

TEST(PropertyDialogs, EditWithoutChangeOrWithEmptiedNameKeepsTheStoredName)
{
    DialogWorld world;
    // A marker to show whether the row is written: a real save replaces it with the current user,
    // "ana".
    world.exec(QStringLiteral("UPDATE dbGroup SET LastChangeUser='nobody' WHERE GroupID='GA'"));
    world.select(world.group);
    world.onModal<TfrmEditGroup>([](TfrmEditGroup* pDialog) { QTest::mouseClick(pDialog->btnSave, Qt::LeftButton); });
    world.commands.actGroupRenameExecute();
    // Saving without a change still counts as updated, although the marker shows that no write
    // reached the row.
    EXPECT_TRUE(world.commands.cGroupDialog()->Updated);
    EXPECT_EQ(world.field(QStringLiteral("SELECT LastChangeUser FROM dbGroup WHERE GroupID='GA'")), QStringLiteral("nobody"));

    world.onModal<TfrmEditGroup>([](TfrmEditGroup* pDialog) {
        DialogWorld::type(pDialog->edtName, QString());
        // Blanks alone are stored as NULL, not as spaces or an empty text.
        DialogWorld::type(pDialog->edtDescription, QStringLiteral("   "));
        QTest::keyClick(pDialog->edtDescription, Qt::Key_F2);
    });
    // Runs before the dialog opens, as onModal has only armed the steps. With a description in the
    // row, blanking it is a real change and the row must be written.
    world.exec(QStringLiteral("UPDATE dbGroup SET Description='Old' WHERE GroupID='GA'"));
    world.commands.actGroupRenameExecute();
    // An emptied name is not refused on a rename: the stored name stays, and the rest of the edit
    // is saved.
    EXPECT_EQ(world.field(QStringLiteral("SELECT Name FROM dbGroup WHERE GroupID='GA'")), QStringLiteral("PEDIDOS"));
    EXPECT_EQ(world.field(QStringLiteral("SELECT Description IS NULL FROM dbGroup WHERE GroupID='GA'")), QStringLiteral("1"));
    EXPECT_EQ(world.field(QStringLiteral("SELECT LastChangeUser FROM dbGroup WHERE GroupID='GA'")), QStringLiteral("ana"));
    EXPECT_EQ(world.group->text(0), QStringLiteral("PEDIDOS"));
}

TEST(PropertyDialogs, AFailedWriteIsReportedAndTheDialogStaysOpen)
{
    DialogWorld world;
    // Created after the world is built and blocks each later update of a project row, so the
    // rename is valid input that fails only at the write.
    world.exec(QStringLiteral("CREATE TRIGGER rename_fail BEFORE UPDATE ON dbDatabase BEGIN SELECT RAISE(ABORT, 'no'); END"));
    world.select(world.project);
    bool stillOpen = false;
    world.onModal<TfrmEditDatabase>([&](TfrmEditDatabase* pDialog) {
        DialogWorld::type(pDialog->edtName, QStringLiteral("Ventas 2027"));
        QTest::mouseClick(pDialog->btnSave, Qt::LeftButton);
        stillOpen = pDialog->isVisible();
        QTest::mouseClick(pDialog->btnClose, Qt::LeftButton);
    });
    world.commands.actProjectRenameExecute();
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(world.messages.texts.size(), 1);
    EXPECT_TRUE(world.messages.texts[0].contains(QStringLiteral("grabar las modificaciones")));
    // The node keeps its old text: the tree must not run ahead of the repository.
    EXPECT_EQ(world.project->text(0), QStringLiteral("Ventas"));
    EXPECT_EQ(world.statusTrail.last(), QString());
}

// A create whose INSERT the repository refuses is no save: the dialog stays open with the
// message, and no node, status sentence or opened model pretends otherwise.
TEST(PropertyDialogs, ACreateWhoseInsertFailsStaysOpenWithTheMessage)
{
    const struct { const char* table; bool model; } cases[] = {{"dbGroup", false}, {"dbModel", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        // Built anew for each case, so the trigger, the messages and the tree of the first do not
        // reach the second.
        DialogWorld world;
        QTreeWidgetItem* parent = c.model ? world.other : world.project;
        const int children = parent->childCount();
        // Selected first: the selection makes the project's objects-repository group.
        world.select(parent);
        world.exec(QStringLiteral("CREATE TRIGGER insert_fail BEFORE INSERT ON %1 BEGIN SELECT RAISE(ABORT, 'no'); END")
                       .arg(QLatin1String(c.table)));
        bool stillOpen = false;
        // Takes the common base dialog, so the same steps serve both kinds; a pointer to the group
        // dialog converts to it by itself.
        const auto fill = [&](TfrmEditProperties* pDialog) {
            DialogWorld::type(pDialog->edtName, QStringLiteral("Devoluciones"));
            QTest::mouseClick(pDialog->btnSave, Qt::LeftButton);
            stillOpen = pDialog->isVisible();
            QTest::mouseClick(pDialog->btnClose, Qt::LeftButton);
        };
        if (c.model) {
            world.onModal<TfrmEditModel>([&](TfrmEditModel* pDialog) {
                // Without a type the save would be refused by the input check, and the failing
                // INSERT would never be reached.
                pDialog->cboType->setCurrentIndex(0);
                fill(pDialog);
            });
            world.commands.actModelOneCreateExecute();
            EXPECT_FALSE(world.commands.cModelDialog()->Inserted);
        } else {
            world.onModal<TfrmEditGroup>(fill);
            world.commands.actGroupCreateExecute();
            EXPECT_FALSE(world.commands.cGroupDialog()->Inserted);
        }
        EXPECT_TRUE(stillOpen);
        ASSERT_EQ(world.messages.texts.size(), 1);
        EXPECT_TRUE(world.messages.texts[0].contains(QStringLiteral("grabar las modificaciones")));
        EXPECT_EQ(parent->childCount(), children);
        EXPECT_TRUE(world.opened.isEmpty());
        // value() returns an empty text when no status was recorded at all, where last() would not
        // be allowed on an empty list.
        EXPECT_EQ(world.statusTrail.value(world.statusTrail.size() - 1), QString());
    }
}

// What the user left alone keeps its quotes and line breaks; only the field typed into is
// cleaned and written.
TEST(PropertyDialogs, UntouchedNameAndDescriptionKeepTheirQuotesAndLineBreaks)
{
    // Quotes of both kinds and a letter outside ASCII. Editing the name removes the quotes and
    // keeps the Ñ: with " 2" typed at the end it becomes "Pedidos urgentes dÑ 2".
    const QString name = QStringLiteral("Pedidos \"urgentes\" d'Ñ");
    const QString description = QStringLiteral("Línea \"uno\"\r\nl'autre ligne");
    // The memo gives its line breaks as line feeds: an edited description is compared without
    // the carriage returns.
    const struct { const char* typedInto; QString wantName; QString wantDescription; } cases[] = {
        {"description", name, QStringLiteral("Línea uno\nlautre ligne y mas")},
        {"name", QStringLiteral("Pedidos urgentes dÑ 2"), description},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typedInto);
        DialogWorld world;
        // Written with bound values and not through the dialog, so the quotes and the carriage
        // return reach the row unchanged.
        QSqlQuery update(world.window.Services.pConnection->database());
        ASSERT_TRUE(update.prepare(QStringLiteral("UPDATE dbGroup SET Name=?, Description=? WHERE GroupID='GA'")));
        update.addBindValue(name);
        update.addBindValue(description);
        ASSERT_TRUE(update.exec());
        world.select(world.group);
        world.onModal<TfrmEditGroup>([&](TfrmEditGroup* pDialog) {
            QWidget* field = QLatin1String(c.typedInto) == QLatin1String("name") ? static_cast<QWidget*>(pDialog->edtName)
                                                                                 : pDialog->edtDescription;
            field->setFocus();
            // In the memo, End alone stops at the end of the current line; Ctrl+End is needed to
            // reach the end of its two-line text.
            QTest::keyClick(field, Qt::Key_End, QLatin1String(c.typedInto) == QLatin1String("name")
                                                    ? Qt::NoModifier : Qt::ControlModifier);
            QTest::keyClicks(field, QLatin1String(c.typedInto) == QLatin1String("name") ? " 2" : " y mas");
            QTest::mouseClick(pDialog->btnSave, Qt::LeftButton);
        });
        world.commands.actGroupRenameExecute();
        EXPECT_EQ(world.field(QStringLiteral("SELECT Name FROM dbGroup WHERE GroupID='GA'")), c.wantName);
        QString stored = world.field(QStringLiteral("SELECT Description FROM dbGroup WHERE GroupID='GA'"));
        // Applied only to the edited description. In the other case the carriage return has to
        // survive, so the stored text is compared exactly.
        if (QLatin1String(c.typedInto) == QLatin1String("description"))
            stored.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        EXPECT_EQ(stored, c.wantDescription);
    }
}

TEST(PropertyDialogs, EnterClosesADialogThatMayNotSave)
{
    DialogWorld world;
    TfrmEditGroup* dialog = world.commands.cGroupDialog();
    // Prepared and run directly, without a command. With both flags false the dialog opens with
    // its save action disabled.
    ASSERT_TRUE(dialog->cPrepare(world.group, false, false));
    world.onModal<TfrmEditGroup>([](TfrmEditGroup* pDialog) {
        EXPECT_FALSE(pDialog->actSave->isEnabled());
        QTest::keyClick(pDialog->edtName, Qt::Key_Return);
    });
    // Return normally saves; here it has to close the dialog as a cancel and leave Updated unset.
    EXPECT_EQ(dialog->exec(), QDialog::Rejected);
    EXPECT_FALSE(dialog->Updated);
}
