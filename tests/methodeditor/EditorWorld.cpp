/*
 * Sets up a complete main window for one test, answers its dialogs from queues and plays a
 * person's mouse input on it. The constructor stops at the first step that fails and leaves the
 * reason in problem, so a test checks that text before it uses anything else. Later calls share
 * the one window and its connection: the SQL helpers read what the window's own code wrote. Node
 * helpers find places in the editor's tree for the click helpers to hit. The destructor takes back
 * the dialog hooks, which point into this object, before the window goes.
 */
#include "EditorWorld.h"

#include "editor/TfrmModel.h"
#include "platform/AdoConnection.h"
#include "platform/AdoQuery.h"
#include "repository/kfgRecords.h"
#include "security/kSecurityNames.h"
#include "support/SeedRepository.h"
#include "support/TestEnv.h"
#include "util/kfgDialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace methodtest {

const char* backendName(Backend pBackend)
{
    return vimotest::dbBackendName(pBackend);
}

EditorWorld::EditorWorld(Backend pBackend) : Mode(pBackend)
{
    window = std::make_unique<TfrmMDI>();
    // The services live inside the window, so the window is created first, and this pointer is
    // cleared only after the window is gone.
    kfgSetMainServices(&window->Services);
    AdoConnection& connection = *window->Services.pConnection;
    // The database name is kept in a member at once, so the destructor can still drop the database
    // when a later step returns early.
    if (!vimotest::aimAtBackend(connection, Mode, nullptr, &FDatabaseName, &problem))
        return;
    if (!vimotest::createRepository(connection, &problem, QStringLiteral("test-admin")))
        return;
    // A scratch file thrown away with the test: no waiting for the disk after each write.
    if (Mode == Backend::SQLite) {
        // SQLite keeps this setting per connection and not in the file, so it has to run on the
        // window's own connection.
        QSqlQuery pragma(connection.database());
        if (!pragma.exec(QStringLiteral("PRAGMA synchronous = OFF"))) {
            problem = QStringLiteral("PRAGMA refused: ") + pragma.lastError().text();
            return;
        }
    }
    if (!FPrepare()) {
        problem = QStringLiteral("main window not prepared");
        return;
    }
    // The hooks are set only after preparation has succeeded, so the recorders hold nothing from
    // the setup itself.
    kfgRegisterSystemWindows(&messages, &confirmation);
    kfgSetPlainMessageHandler([this](const QString& pText) { plainMessages << pText; });
    kfgSetFileDialogRunner([this](QFileDialog* pDialog) {
        proposedFiles << pDialog->selectedFiles().value(0);
        if (fileAnswers.empty())
            return QString();
        // The answer is copied before the pop, which destroys the element front() refers to. With
        // "*" and "a.png" queued, the first dialog returns its proposed name, the second "a.png"
        // and the third an empty text.
        const QString answer = fileAnswers.front();
        fileAnswers.pop_front();
        return answer == QStringLiteral("*") ? pDialog->selectedFiles().value(0) : answer;
    });
    kfgSetColorChooser([this](TColor pStart) {
        colorStarts << pStart;
        if (colorAnswers.empty())
            return pStart;
        const TColor answer = colorAnswers.front();
        colorAnswers.pop_front();
        return answer;
    });
}

EditorWorld::~EditorWorld()
{
    kfgSetFileDialogRunner({});
    kfgSetColorChooser({});
    kfgSetPlainMessageHandler({});
    kfgRegisterSystemWindows(nullptr, nullptr);
    if (window) {
        // Lets the window be destroyed without a closing question, which nobody could answer here.
        window->ConfirmOnClose = false;
        window.reset();
    }
    kfgSetMainServices(nullptr);
    if (!FDatabaseName.isEmpty())
        vimotest::dropMariaDbDatabase(FDatabaseName);
}

// Order matters: the queries are attached before the methodology is loaded through one of them,
// and the user is set before the project is built. False tells the constructor to give up.
bool EditorWorld::FPrepare()
{
    TfrmMDI& w = *window;
    kClassMainServices& s = w.Services;
    if (!w.FQueriesAttach())
        return false;
    w.FMethodologyLoad(&s.qryMethod);
    s.UserName = QStringLiteral("ana");
    s.MachineName = QStringLiteral("pc");
    // The login state is filled in by hand in place of a login dialog; both user ids must name the
    // same user.
    s.CertifyUser.pQuery = &s.qryAux2;
    s.CertifyUser.UserID = kAdministratorID;
    s.CertifyUser.IsLogged = true;
    s.CurrentUserID = kAdministratorID;
    w.resize(1400, 900);
    w.show();
    if (!QTest::qWaitForWindowExposed(&w))
        return false;
    // The rows must exist before the explorer is built from them.
    FBuildProject();
    if (!w.FExplorerBuild())
        return false;
    w.FUpdateActions();
    return true;
}

// Inserts parents before children: database, group, model, then objects. A refused insert fails
// the test through EXPECT but does not stop the setup.
void EditorWorld::FBuildProject()
{
    AdoQuery* q = &window->Services.qryMain;
    const QString u = QStringLiteral("ana"), pc = QStringLiteral("pc");
    EXPECT_TRUE(kfgInsertDatabase(q, QStringLiteral("D1"), QStringLiteral("Project"), QString(), u, pc));
    EXPECT_TRUE(kfgInsertGroup(q, QStringLiteral("G1"), QStringLiteral("Sales"), QStringLiteral("D1"), QString(), u, pc));
    EXPECT_TRUE(kfgInsertModel(q, QStringLiteral("M1"), QStringLiteral("G1"), QString(), QStringLiteral("Order handling"),
                               150, 1, QString(), u, pc));
    struct Obj
    {
        const char* occ;
        const char* id;
        int type;
        const char* name;
        int x, y, w, h;
    };
    const Obj objects[] = {
        {"S1", "O1", 190, "Receive order", 256, 96, 160, 80},
        {"S2", "O2", 191, "Check stock", 496, 96, 160, 80},
        {"S3", "O3", 160, "Order in", 144, 112, 48, 48},
    };
    for (const Obj& o : objects) {
        EXPECT_TRUE(kfgInsertObject(q, QLatin1String(o.id), QStringLiteral("G1"), QLatin1String(o.name), o.type, QString(),
                                    QString(), u, pc, 2));
        // Places the object just inserted on model M1; its id must already exist.
        EXPECT_TRUE(kfgInsertObjOcc(q, QLatin1String(o.occ), o.type, QLatin1String(o.id), QStringLiteral("M1"), o.x, o.y,
                                    o.w, o.h, 0, 1, 2, 3, u, pc, 1, 0));
    }
}

bool EditorWorld::exec(const QString& pSql)
{
    QSqlQuery query(window->Services.pConnection->database());
    const bool ok = query.exec(pSql);
    EXPECT_TRUE(ok) << pSql.toStdString() << " " << query.lastError().text().toStdString();
    return ok;
}

// A failed query and a query without rows both give an invalid value, but only the first fails the
// test. count() turns either into 0.
QVariant EditorWorld::value(const QString& pSql)
{
    QSqlQuery query(window->Services.pConnection->database());
    if (!query.exec(pSql)) {
        ADD_FAILURE() << pSql.toStdString() << " " << query.lastError().text().toStdString();
        return QVariant();
    }
    if (!query.next())
        return QVariant();
    return query.value(0);
}

QStringList EditorWorld::column(const QString& pSql)
{
    QSqlQuery query(window->Services.pConnection->database());
    QStringList values;
    if (!query.exec(pSql)) {
        ADD_FAILURE() << pSql.toStdString() << " " << query.lastError().text().toStdString();
        return values;
    }
    // NULL gets its own text so that a test can tell it from an empty string.
    while (query.next())
        values << (query.isNull(0) ? QStringLiteral("<NULL>") : query.value(0).toString());
    return values;
}

QList<QStringList> EditorWorld::rows(const QString& pSql)
{
    QSqlQuery query(window->Services.pConnection->database());
    QList<QStringList> result;
    if (!query.exec(pSql)) {
        ADD_FAILURE() << pSql.toStdString() << " " << query.lastError().text().toStdString();
        return result;
    }
    while (query.next()) {
        QStringList row;
        for (int c = 0, fieldCount = query.record().count(); c < fieldCount; ++c)
            row << (query.isNull(c) ? QStringLiteral("<NULL>") : query.value(c).toString());
        result << row;
    }
    return result;
}

void EditorWorld::refuseObjectRenaming()
{
    // The SQLite trigger fires only when Name is among the updated columns; the other one fires on
    // every update of a dbObject row.
    if (Mode == Backend::SQLite)
        exec(QStringLiteral("CREATE TRIGGER noRename BEFORE UPDATE OF Name ON dbObject"
                            " BEGIN SELECT RAISE(ABORT, 'renaming refused'); END"));
    else
        exec(QStringLiteral("CREATE TRIGGER noRename BEFORE UPDATE ON dbObject FOR EACH ROW"
                            " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'renaming refused'"));
}

bool EditorWorld::runEditor(const std::function<void(TfrmMethodObject&)>& pSteps)
{
    bool opened = false;
    // Must be registered before the button is clicked, because that click does not return until
    // the modal editor has closed. For the same reason opened can be captured by reference.
    onModal<TfrmMethodObject>([&opened, pSteps](TfrmMethodObject& pEditor) {
        opened = true;
        pSteps(pEditor);
        if (pEditor.isVisible())
            click(pEditor.imgClose);
    });
    // A person picks the ribbon's tab that holds the command (the security tab), then its button.
    auto* button = window->findChild<QToolButton*>(QStringLiteral("btnMvimoMethodology"));
    // Stays -1 both when the button is missing and when no ribbon page contains it, so one check
    // covers both.
    int tabIndex = -1;
    for (int i = 0; button && i < window->pagSubmenu->count(); ++i)
        if (window->pagSubmenu->widget(i)->isAncestorOf(button))
            tabIndex = i;
    if (tabIndex < 0) {
        ADD_FAILURE() << "the ribbon has no Cambiar button";
        return false;
    }
    QTest::mouseClick(window->MenuTitlePanels[size_t(tabIndex)], Qt::LeftButton);
    // Lets the page change take effect; a button on a page not shown counts as invisible below.
    QApplication::processEvents();
    if (!button->isEnabled() || !button->isVisible()) {
        ADD_FAILURE() << "the ribbon's Cambiar button cannot be clicked";
        return false;
    }
    QTest::mouseClick(button, Qt::LeftButton);
    return opened;
}

QTreeWidgetItem* EditorWorld::typeNode(TfrmMethodObject& pEditor, int pObjectType)
{
    const int index = record(pEditor, pObjectType);
    // ObjType and ObjTypeNode are parallel, so one index serves both.
    return index < 0 ? nullptr : pEditor.ObjTypeNode[size_t(index)];
}

int EditorWorld::record(TfrmMethodObject& pEditor, int pObjectType)
{
    for (int i = 0; i < pEditor.ObjTypeCount; ++i)
        if (pEditor.ObjType[size_t(i)].ObjectType == pObjectType)
            return i;
    return -1;
}

QTreeWidgetItem* EditorWorld::child(QTreeWidgetItem* pNode, int pGroup, int pItem)
{
    if (!pNode)
        return nullptr;
    QTreeWidgetItem* group = pNode->child(pGroup);
    // A negative item asks for the group itself: (node, 1) gives the second group, (node, 1, 0)
    // its first item. Positions out of range give null.
    return pItem < 0 || !group ? group : group->child(pItem);
}

void EditorWorld::click(QTreeWidget* pTree, QTreeWidgetItem* pNode)
{
    // A row inside a closed parent has no rectangle to click, so all ancestors are opened first.
    // pNode must not be null.
    for (QTreeWidgetItem* up = pNode->parent(); up; up = up->parent())
        up->setExpanded(true);
    pTree->scrollToItem(pNode);
    // Measured after scrolling, since the rectangle is in viewport coordinates. A row starting at
    // 40 and 300 wide is clicked at x = 140.
    const QRect row = pTree->visualItemRect(pNode);
    pTree->setFocus();
    QTest::mouseClick(pTree->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(row.left() + row.width() / 3, row.center().y()));
}

void EditorWorld::doubleClick(QTreeWidget* pTree, QTreeWidgetItem* pNode)
{
    click(pTree, pNode);
    // Measured again, as the single click may have scrolled the tree.
    const QRect row = pTree->visualItemRect(pNode);
    QTest::mouseDClick(pTree->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(row.left() + row.width() / 3, row.center().y()));
}

void EditorWorld::click(QWidget* pWidget)
{
    QTest::mouseClick(pWidget, Qt::LeftButton, Qt::NoModifier, pWidget->rect().center());
}

QString EditorWorld::grab(QWidget* pWidget, const QString& pName)
{
    const QString path = QDir::current().filePath(pName + QStringLiteral(".png"));
    // The path is returned whether or not saving worked; a caller that needs the picture loads it
    // and checks it.
    pWidget->grab().save(path);
    return path;
}

QStringList EditorWorld::openExplorer()
{
    QTreeWidget* tree = window->treProcessExplorer;
    QStringList names;
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* pNode) {
        names << pNode->text(0);
        // An open node is left alone, because a click on its mark would close it.
        if (pNode->childCount() > 0 && !pNode->isExpanded()) {
            tree->scrollToItem(pNode);
            const QRect row = tree->visualItemRect(pNode);
            // The expand mark lies left of the row, half an indentation away: with the row at 40
            // and an indentation of 20, x = 30.
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                              QPoint(row.left() - tree->indentation() / 2, row.center().y()));
        }
        // The child count is read after the click, so children added by opening the node are
        // walked too.
        for (int i = 0; i < pNode->childCount(); ++i)
            walk(pNode->child(i));
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        walk(tree->topLevelItem(i));
    return names;
}

bool EditorWorld::openModel(const QString& pModelId)
{
    openExplorer();
    // This second pass clicks only nodes that are still closed.
    openExplorer();
    // Success also requires that the window now showing holds the requested model.
    return window->FModelOpen(pModelId, false) && window->FModelWindow()
           && window->FModelWindow()->ModelID == pModelId;
}

}  // namespace methodtest
