#pragma once

// The commands a user gives up with "Cancelar" in their wait window, on the MariaDB test server
// through a relay that answers every chunk late: each done as a person does it (the ribbon's
// button, the dialog's fields typed and its save button clicked, the model's keys), the slow
// server begun right before its last event. Shared by the tests of how a command given up is told
// (CommandGivenUpTest.cpp) and the command waits' benchmark.
#include "LockWaitWorld.h"

#include "account/FormEditAccount.h"
#include "account/FormEditProfile.h"
#include "account/FormPasswordChange.h"
#include "account/FormUserAccounts.h"
#include "account/FormUserProfiles.h"
#include "account/FormUserRoles.h"
#include "aimodel/FormVimoImporterExcel.h"
#include "editor/FormEditConnector.h"
#include "editor/FormEditObject.h"
#include "excelimport/FormImportExcel.h"
#include "explorer/FormEditGroup.h"
#include "explorer/FormEditModel.h"
#include "explorer/FormMerge.h"
#include "imports/FormImportBPMN.h"
#include "maintenance/FormExportBackup.h"
#include "maintenance/FormImportBackup.h"
#include "manuals/FormExportManualMorvaine.h"
#include "methodeditor/FormCockpitProcess.h"
#include "methodeditor/FormMethodObject.h"
#include "methodeditor/FormMethodSizeColor.h"
#include "officeexport/FormExportWord.h"
#include "platform/AdoConnection.h"
#include "platform/AdoQuery.h"
#include "platform/kPasswordHash.h"
#include "projectimport/ProjectImportWorld.h"
#include "security/kSecurityNames.h"
#include "support/BpmnFixtures.h"
#include "support/CanvasHand.h"
#include "support/ExplorerMouseDrag.h"
#include "support/ModalSupport.h"
#include "util/kfgDialogs.h"
#include "util/kfgSettings.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QMenu>
#include <QTableWidget>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QTreeWidget>

#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace givenuptest {

using lockwaittest::lockWaitWorld;

// What a command leaves a test to look at: Begin, run right before the command's last event
// (the click on the dialog's save, the key), starts the condition it waits in, and After ends it
// where a test needs that (not the wait tests: their condition ends with the command); Kept says
// what a dialog that stayed open after that click still showed ("" when it closed).
struct givenUpHand
{
    std::function<void()> Begin = [] {};
    // Run right after that last event, in a dialog before it is closed.
    std::function<void()> After = [] {};
    QString Kept;
    bool Stayed = false;
};

// The ids of the copy's source, in the repository's own form (a backup's rows are read by it).
inline QString givenUpCopyId(QChar pKind)
{
    return pKind + QStringLiteral("{5EED0000-0000-4000-8000-0000000C0C%1}").arg(int(pKind.unicode()), 2, 16, QLatin1Char('0'))
                       .toUpper();
}

// The repository of the wait tests (LockWaitWorld.h) with an empty BPMN model ME of the group G1,
// the import's; a second project D2, the copy's target; and the copy's source, a project of a
// group with a model of one task, its ids in the repository's own form.
inline void givenUpContent(modelopentest::World& pWorld)
{
    AdoQuery* q = &pWorld.first().services().qryMain;
    const QString u = QStringLiteral("ana"), pc = QStringLiteral("pc");
    ASSERT_TRUE(kfgInsertModel(q, QStringLiteral("ME"), QStringLiteral("G1"), QString(), QStringLiteral("Vacío"), 150, 1,
                               QString(), u, pc));
    ASSERT_TRUE(kfgInsertDatabase(q, QStringLiteral("D2"), QStringLiteral("Destino"), QString(), u, pc));
    const QString project = givenUpCopyId(u'D'), group = givenUpCopyId(u'G'), model = givenUpCopyId(u'M');
    const QString object = givenUpCopyId(u'O');
    ASSERT_TRUE(kfgInsertDatabase(q, project, QStringLiteral("Origen"), QString(), u, pc));
    ASSERT_TRUE(kfgInsertGroup(q, group, QStringLiteral("Ventas"), project, QString(), u, pc));
    ASSERT_TRUE(kfgInsertModel(q, model, group, QString(), QStringLiteral("Entrega"), 150, 1, QString(), u, pc));
    ASSERT_TRUE(kfgInsertObject(q, object, group, QStringLiteral("Entregar"), 190, QString(), QString(), u, pc, 2));
    ASSERT_TRUE(kfgInsertObjOcc(q, givenUpCopyId(u'S'), 190, object, model, 96, 96, 160, 80, 0, -1, -1, -1, u, pc, 1, 0));
}

inline QToolButton* givenUpButton(lockWaitWorld& pWorld, const char* pAction)
{
    QToolButton* button = vimotest::ribbonButton(*pWorld.ana().Window, pAction);
    if (!button || !button->isEnabled())
        throw std::runtime_error(std::string("no enabled button for ") + pAction);
    return button;
}

// A property dialog of the explorer opened by its ribbon button: pType fills it, and its save
// button is clicked; a dialog still open then keeps what pKept reads of it, and is closed.
template <typename Dialog>
void givenUpInDialog(lockWaitWorld& pWorld, givenUpHand& pHand, const char* pAction, const std::function<void(Dialog*)>& pType,
                     const std::function<QString(Dialog*)>& pKept)
{
    vimotest::onModal<Dialog>(pWorld.ana().Window.get(), [&pHand, pType, pKept](Dialog* pDialog) {
        pType(pDialog);
        pHand.Begin();
        QTest::mouseClick(pDialog->btnSave, Qt::LeftButton);
        pHand.After();
        pHand.Stayed = pDialog->isVisible();
        if (pHand.Stayed) {
            pHand.Kept = pKept(pDialog);
            pDialog->reject();
        }
    });
    QTest::mouseClick(givenUpButton(pWorld, pAction), Qt::LeftButton);
    QApplication::processEvents();
}

inline void givenUpRetype(QPlainTextEdit* pField, const QString& pText)
{
    pField->setFocus();
    pField->selectAll();
    QTest::keyClick(pField, Qt::Key_Delete);
    QTest::keyClicks(pField, pText);
}

// The explorer's "new model" in G1: its name typed, the first type chosen, saved.
inline void givenUpNewModel(lockWaitWorld& pWorld, givenUpHand& pHand)
{
    givenUpInDialog<TfrmEditModel>(
        pWorld, pHand, "actModelOneCreate",
        [](TfrmEditModel* pDialog) {
            pDialog->edtName->setFocus();
            QTest::keyClicks(pDialog->edtName, QStringLiteral("Entrega"));
            pDialog->cboType->setCurrentIndex(0);
        },
        [](TfrmEditModel* pDialog) { return pDialog->edtName->text(); });
}

// The explorer's "new group" in D1: its name typed and saved.
inline void givenUpNewGroup(lockWaitWorld& pWorld, givenUpHand& pHand)
{
    givenUpInDialog<TfrmEditGroup>(
        pWorld, pHand, "actGroupCreate",
        [](TfrmEditGroup* pDialog) {
            pDialog->edtName->setFocus();
            QTest::keyClicks(pDialog->edtName, QStringLiteral("Compras"));
        },
        [](TfrmEditGroup* pDialog) { return pDialog->edtName->text(); });
}

// The properties of the model selected in the explorer: a description typed and saved.
inline void givenUpModelProperties(lockWaitWorld& pWorld, givenUpHand& pHand)
{
    givenUpInDialog<TfrmEditModel>(
        pWorld, pHand, "actModelOneRename",
        [](TfrmEditModel* pDialog) { givenUpRetype(pDialog->edtDescription, QStringLiteral("Nota del modelo")); },
        [](TfrmEditModel* pDialog) { return pDialog->edtDescription->toPlainText(); });
}

// F3 on the first task of the open model: pChange changes the object dialog, whose save is then
// clicked; a dialog still open keeps what pKept reads of it, and is closed.
inline void givenUpInObjectDialog(lockWaitWorld& pWorld, givenUpHand& pHand,
                                  const std::function<void(TfrmEditObject*)>& pChange,
                                  const std::function<QString(TfrmEditObject*)>& pKept)
{
    modelopentest::Client& c = pWorld.ana();
    vimotest::onModal<TfrmEditObject>(c.Window.get(), [&pHand, pChange, pKept](TfrmEditObject* pDialog) {
        pChange(pDialog);
        pHand.Begin();
        QTest::mouseClick(pDialog->btnSave, Qt::LeftButton);
        pHand.After();
        pHand.Stayed = pDialog->isVisible();
        if (pHand.Stayed) {
            pHand.Kept = pKept(pDialog);
            pDialog->reject();
        }
    });
    c.activate();
    c.pointTo(modelopentest::Client::centreOf(c.object(QStringLiteral("STASK1"))));
    c.canvas()->setFocus();
    QTest::keyClick(c.canvas(), Qt::Key_F3);
    QApplication::processEvents();
}

// F3 on the first task of the open model: its name retyped in the object dialog and saved.
inline void givenUpObjectDialog(lockWaitWorld& pWorld, givenUpHand& pHand)
{
    givenUpInObjectDialog(
        pWorld, pHand, [](TfrmEditObject* pDialog) { givenUpRetype(pDialog->edtName, QStringLiteral("Recibir el pedido")); },
        [](TfrmEditObject* pDialog) { return pDialog->edtName->toPlainText(); });
}

// A double click on the line of the relationship between the two tasks: a description typed in
// its dialog and saved.
inline void givenUpRelationshipDialog(lockWaitWorld& pWorld, givenUpHand& pHand)
{
    modelopentest::Client& c = pWorld.ana();
    const comTCxn* line = c.connector(QStringLiteral("C2-occ"));
    const comTObj* from = c.object(QStringLiteral("STASK1"));
    const comTObj* to = c.object(QStringLiteral("STASK2"));
    if (!line || !from || !to)
        throw std::runtime_error("no relationship between the tasks");
    QPoint onLine;
    for (int x = from->Left + from->Width + 4; x < to->Left - 4 && onLine.isNull(); ++x)
        for (int y = from->Top; y < from->Top + from->Height && onLine.isNull(); ++y)
            if (c.model()->FCxnAtPoint(QPoint(x, y)) == line)
                onLine = QPoint(x, y);
    if (onLine.isNull())
        throw std::runtime_error("no point of the relationship's line");
    vimotest::onModal<TfrmEditConnector>(c.Window.get(), [&pHand](TfrmEditConnector* pDialog) {
        givenUpRetype(pDialog->edtDescription, QStringLiteral("Con el pedido"));
        pHand.Begin();
        QTest::mouseClick(pDialog->btnSave, Qt::LeftButton);
        pHand.Stayed = pDialog->isVisible();
        if (pHand.Stayed) {
            pHand.Kept = pDialog->edtDescription->toPlainText();
            pDialog->reject();
        }
    });
    c.pointTo(onLine);
    QTest::mouseDClick(c.canvas(), Qt::LeftButton, Qt::NoModifier, onLine);
    QApplication::processEvents();
}

// Ctrl+C of the first task, a click on free canvas, Ctrl+V there.
inline void givenUpCopyTask(lockWaitWorld& pWorld)
{
    modelopentest::Client& c = pWorld.ana();
    c.clickAt(modelopentest::Client::centreOf(c.object(QStringLiteral("STASK1"))));
    QTest::keyClick(c.canvas(), Qt::Key_C, Qt::ControlModifier);
    c.clickAt(lockwaittest::lockWaitFreeSpot(pWorld));
}

inline void givenUpPaste(lockWaitWorld& pWorld, givenUpHand& pHand)
{
    pHand.Begin();
    QTest::keyClick(pWorld.ana().canvas(), Qt::Key_V, Qt::ControlModifier);
}

// The explorer's refresh (its ribbon button), which saves the open model first.
inline void givenUpRefresh(lockWaitWorld& pWorld, givenUpHand& pHand)
{
    QToolButton* refresh = givenUpButton(pWorld, "actFileRefresh");
    pHand.Begin();
    QTest::mouseClick(refresh, Qt::LeftButton);
}

inline void givenUpSave(lockWaitWorld& pWorld, givenUpHand& pHand)
{
    pHand.Begin();
    pWorld.clickSave();
}

// The new account "carla" typed into the account dialog, field by field.
inline void givenUpTypeNewAccount(TfrmEditAccount* pEditor)
{
    pEditor->edtUserID->setFocus();
    QTest::keyClicks(pEditor->edtUserID, QStringLiteral("carla"));
    pEditor->edtPassword->setFocus();
    QTest::keyClicks(pEditor->edtPassword, QStringLiteral("clave-de-carla"));
    pEditor->edtFullName->setFocus();
    QTest::keyClicks(pEditor->edtFullName, QStringLiteral("Carla Souza"));
    pEditor->cboProfile->setCurrentIndex(0);
}

// "Seguridad", "Usuarios", "Crear": a new account typed and saved.
inline void givenUpNewAccount(lockWaitWorld& pWorld, givenUpHand& pHand)
{
    TfrmMDI& window = *pWorld.ana().Window;
    vimotest::onModal<TfrmUserAccounts>(&window, [&window, &pHand](TfrmUserAccounts* pList) {
        vimotest::onModal<TfrmEditAccount>(&window, [&pHand](TfrmEditAccount* pEditor) {
            vimotest::activate(pEditor);
            givenUpTypeNewAccount(pEditor);
            pHand.Begin();
            QTest::mouseClick(pEditor->btnSave, Qt::LeftButton);
            pHand.After();
            pHand.Stayed = pEditor->isVisible();
            if (pHand.Stayed) {
                pHand.Kept = pEditor->edtUserID->text();
                pEditor->reject();
            }
        });
        QTest::mouseClick(pList->btnCreate, Qt::LeftButton);
        QTest::mouseClick(pList->btnClose, Qt::LeftButton);
    });
    QTest::mouseClick(givenUpButton(pWorld, "actSecurityUsers"), Qt::LeftButton);
}

// The security commands are offered once the program has started, as after a login.
inline void givenUpStarted(lockWaitWorld& pWorld)
{
    pWorld.ana().Window->StartupDone = true;
    pWorld.ana().Window->FUpdateActions();
}

// The model pModel dragged in the explorer onto the node pTarget, and the copy or move confirmed.
inline void givenUpDragModel(lockWaitWorld& pWorld, givenUpHand& pHand, const QString& pModel, const QString& pTarget)
{
    modelopentest::Client& c = pWorld.ana();
    QTreeWidgetItem* source = c.node(pModel);
    QTreeWidgetItem* target = c.node(pTarget);
    vimotest::ExplorerMouseDrag mouse(*c.Window);
    if (!source || !target || !mouse.onto(source, target))
        throw std::runtime_error("the drop of the model on " + pTarget.toStdString() + " is not offered");
    vimotest::onModal<TfrmMerge>(c.Window.get(), [&pHand](TfrmMerge* pDialog) {
        pHand.Begin();
        QTest::mouseClick(pDialog->btnYes, Qt::LeftButton);
        if (pDialog->isVisible())
            pDialog->done(QDialog::Rejected);
    });
    mouse.drop();
    mouse.release();
}

// The repository of the given-up commands with a sub-model MS of M2: the task SRET of M2 opens it.
inline void givenUpSubModelContent(modelopentest::World& pWorld)
{
    givenUpContent(pWorld);
    AdoQuery* q = &pWorld.first().services().qryMain;
    const QString u = QStringLiteral("ana"), pc = QStringLiteral("pc");
    ASSERT_TRUE(kfgInsertModel(q, QStringLiteral("MS"), QStringLiteral("G1"), QStringLiteral("M2"), QStringLiteral("Detalle"),
                               150, 2, QString(), u, pc));
    ASSERT_TRUE(pWorld.exec(QStringLiteral("UPDATE dbObject SET ModelIDChild = 'MS' WHERE ObjectID = 'ORET'")));
}

// M2, which holds the sub-model MS, opened from the explorer and changed: its task moved.
inline void givenUpSubModelPrepare(lockWaitWorld& pWorld)
{
    if (!pWorld.ana().click(QStringLiteral("M2")) || !pWorld.ana().model() || !pWorld.ana().model()->LockHeld)
        throw std::runtime_error("M2 did not open for editing");
    if (!pWorld.ana().nudge(QStringLiteral("SRET")))
        throw std::runtime_error("the task of M2 did not move");
}

// The explorer's deletion of the selected node by its ribbon button pAction, every question
// answered yes.
inline void givenUpExplorerDelete(lockWaitWorld& pWorld, givenUpHand& pHand, const char* pAction)
{
    modelopentest::QueuedAnswers answers;
    answers.Default = true;
    QToolButton* button = givenUpButton(pWorld, pAction);
    pHand.Begin();
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
}

// The explorer's deletion of the selected model: it first saves and closes the open model.
inline void givenUpModelDelete(lockWaitWorld& pWorld, givenUpHand& pHand)
{
    givenUpExplorerDelete(pWorld, pHand, "actModelOneDelete");
}

// The explorer's deletion of the selected group, with its models.
inline void givenUpGroupDelete(lockWaitWorld& pWorld, givenUpHand& pHand)
{
    givenUpExplorerDelete(pWorld, pHand, "actGroupDelete");
}

// A new task placed from the sidebar of the open model: its task button pressed, a click on a free
// spot of the canvas, then Esc.
inline void givenUpSidebarTask(lockWaitWorld& pWorld, givenUpHand& pHand)
{
    QToolButton* tasks = pWorld.ana().Window->SidebarButtons.value(QStringLiteral("btnSidebarTasks"));
    if (!tasks || !tasks->isEnabled())
        throw std::runtime_error("no tasks button in the sidebar");
    vimotest::CanvasHand::clickButton(tasks);
    const QPoint at = lockwaittest::lockWaitFreeSpot(pWorld);
    pHand.Begin();
    pWorld.ana().clickAt(at);
    QWidget* focused = QApplication::focusWidget();
    QTest::keyClick(focused ? focused : pWorld.ana().canvas(), Qt::Key_Escape);
}

// The source's model dragged onto the project D2 in the explorer, and the copy confirmed.
inline void givenUpCopyModel(lockWaitWorld& pWorld, givenUpHand& pHand)
{
    givenUpDragModel(pWorld, pHand, givenUpCopyId(u'M'), QStringLiteral("D2"));
}

// The repository of the given-up commands with the second group G2 of the project D1: the move's
// target.
inline void givenUpMoveContent(modelopentest::World& pWorld)
{
    givenUpContent(pWorld);
    lockwaittest::lockWaitAddSecondGroup(pWorld);
}

// The model M2, open in the editor, dragged from its group G1 onto the group G2 of the same project
// in the explorer, and the move confirmed.
inline void givenUpMoveModel(lockWaitWorld& pWorld, givenUpHand& pHand)
{
    givenUpDragModel(pWorld, pHand, QStringLiteral("M2"), QStringLiteral("G2"));
}

inline void givenUpMovePrepare(lockWaitWorld& pWorld)
{
    if (!pWorld.ana().click(QStringLiteral("M2")))
        throw std::runtime_error("no node M2");
}

inline void givenUpCopyPrepare(lockWaitWorld& pWorld)
{
    // The target project's row loads it; then the source's.
    for (const QString& node : {QStringLiteral("D2"), givenUpCopyId(u'D'), givenUpCopyId(u'M')})
        if (!pWorld.ana().click(node))
            throw std::runtime_error("no node " + node.toStdString());
}

// The Word document of the model selected in the explorer, into a file of the scratch folder.
// Kept: whether the file is there afterwards.
inline void givenUpWordExport(lockWaitWorld& pWorld, givenUpHand& pHand)
{
    const QString target = vimotest::newTempDir() + QStringLiteral("/Entrega.docx");
    kfgSetFileDialogRunner([target](QFileDialog*) { return target; });
    vimotest::onModal<TfrmExportWord>(pWorld.ana().Window.get(), [&pHand](TfrmExportWord* pDialog) {
        vimotest::activate(pDialog);
        QRadioButton* scope = pDialog->rdbModelSingle;
        QTest::mouseClick(scope, Qt::LeftButton, {}, QPoint(8, scope->height() / 2));
        QTest::mouseClick(pDialog->btnTarget, Qt::LeftButton);
        QCoreApplication::processEvents();
        pHand.Begin();
        QTest::mouseClick(pDialog->btnSaveBig, Qt::LeftButton);
        QTest::keyClick(pDialog, Qt::Key_Escape);
    });
    QTest::mouseClick(givenUpButton(pWorld, "actExportWord"), Qt::LeftButton);
    kfgSetFileDialogRunner({});
    pHand.Kept = QFileInfo::exists(target) ? QStringLiteral("file") : QString();
}

// The backup of the project selected in the explorer (F2 in its dialog) into pFolder, where the
// dialog proposes it (its last folder, set before the dialog is first made). Kept: the backup
// files there afterwards.
inline void givenUpBackup(lockWaitWorld& pWorld, givenUpHand& pHand, const QString& pFolder)
{
    kfgSetLastPath(QStringLiteral("Project.Backup"), pFolder + QLatin1Char('/'));
    vimotest::onModal<TfrmExportBackup>(pWorld.ana().Window.get(), [&pHand](TfrmExportBackup* pDialog) {
        vimotest::activate(pDialog);
        pDialog->treDatabase->setFocus();
        pHand.Begin();
        QTest::keyClick(pDialog->treDatabase, Qt::Key_F2);
        QTest::keyClick(pDialog->treDatabase, Qt::Key_Escape);
        if (pDialog->isVisible())
            pDialog->reject();
    });
    QTest::mouseClick(givenUpButton(pWorld, "actBackupCreate"), Qt::LeftButton);
    pHand.Kept = QDir(pFolder).entryList({QStringLiteral("*.vbk")}, QDir::Files).join(u',');
}

// In the methodology editor, the task type renamed pName in its characteristics dialog, opened
// with a double click on the type's group as a user does it; false when the editor shows no task
// type.
inline bool methodologyTaskTypeRename(TfrmMethodObject* pEditor, const QString& pName)
{
    int task = -1;
    for (int i = 0; i < pEditor->ObjTypeCount; ++i)
        if (pEditor->ObjType[size_t(i)].ObjectType == 190)
            task = i;
    QTreeWidgetItem* group = task >= 0 && pEditor->ObjTypeNode[size_t(task)] ? pEditor->ObjTypeNode[size_t(task)]->child(0)
                                                                              : nullptr;
    if (!group)
        return false;
    vimotest::onModal<TfrmMethodSizeColor>(pEditor, [pName](TfrmMethodSizeColor* pDialog) {
        pDialog->edtName->setFocus();
        QTest::keyClick(pDialog->edtName, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(pDialog->edtName, pName);
        QTest::mouseClick(pDialog->btnSave, Qt::LeftButton);
        if (pDialog->isVisible())
            QTest::mouseClick(pDialog->btnClose, Qt::LeftButton);
    });
    QTreeWidget* tree = pEditor->treObject;
    for (QTreeWidgetItem* up = group->parent(); up; up = up->parent())
        up->setExpanded(true);
    tree->scrollToItem(group);
    const QRect row = tree->visualItemRect(group);
    const QPoint at(row.left() + row.width() / 3, row.center().y());
    tree->setFocus();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    return true;
}

// "Cambiar": the task type renamed in its characteristics dialog and the methodology saved.
// Kept: "changed" while the editor still holds the change unsaved.
inline void givenUpMethodologySave(lockWaitWorld& pWorld, givenUpHand& pHand, const QString& pName)
{
    vimotest::onModal<TfrmMethodObject>(pWorld.ana().Window.get(), [&pHand, pName](TfrmMethodObject* pEditor) {
        if (methodologyTaskTypeRename(pEditor, pName)) {
            QToolButton* save = pEditor->btnObjTree_SaveMethodology;
            if (save->isEnabled()) {
                pHand.Begin();
                QTest::mouseClick(save, Qt::LeftButton, Qt::NoModifier, save->rect().center());
                pHand.After();
                pHand.Kept = pEditor->ObjTypesChanged ? QStringLiteral("changed") : QString();
            }
        }
        QTest::mouseClick(pEditor->imgClose, Qt::LeftButton, Qt::NoModifier, pEditor->imgClose->rect().center());
    });
    QTest::mouseClick(givenUpButton(pWorld, "actMvimoMethodology"), Qt::LeftButton);
}

// Two rows on the clipboard pasted beside the selected second task as new tasks ("Importar
// Excel", the objects page, read and imported).
inline void givenUpExcelPrepare(lockWaitWorld& pWorld)
{
    modelopentest::Client& c = pWorld.ana();
    c.clickAt(modelopentest::Client::centreOf(c.object(QStringLiteral("STASK2"))));
    QGuiApplication::clipboard()->setText(QStringLiteral("Name\tDescription\nRevisar\tuna\nAprobar\tdos\n"));
}

inline void givenUpExcelImport(lockWaitWorld& pWorld, givenUpHand& pHand)
{
    vimotest::onModal<TfrmImportExcel>(pWorld.ana().Window.get(), [&pHand](TfrmImportExcel* pDialog) {
        for (int i = 0; i < pDialog->ObjectTypeCount; ++i)
            if (pDialog->ObjectTypes[size_t(i)] == 190)
                pDialog->cboObject->setCurrentIndex(i);
        QTest::mouseClick(pDialog->btnObjectRead, Qt::LeftButton);
        pHand.Begin();
        QTest::mouseClick(pDialog->SpeedButton1, Qt::LeftButton);
        pHand.Stayed = pDialog->isVisible();
        if (pHand.Stayed) {
            pHand.Kept = pDialog->pnlObjectClipOK->text();
            pDialog->reject();
        }
    });
    QTest::mouseClick(givenUpButton(pWorld, "actImportExcel"), Qt::LeftButton);
}

// A BPMN file of a start, a task and an end imported into the empty model ME.
inline void givenUpBpmnImport(lockWaitWorld& pWorld, givenUpHand& pHand)
{
    const QString file = vimotest::newTempDir() + QStringLiteral("/Entrega.bpmn");
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        throw std::runtime_error("no BPMN file");
    out.write(bpmnfixtures::plainProcess("Pedido recibido", "Preparar", "Enviado"));
    out.close();
    vimotest::onModal<TfrmImportBPMN>(pWorld.ana().Window.get(), [&pHand, file](TfrmImportBPMN* pDialog) {
        vimotest::onModal<QFileDialog>(pDialog, [file](QFileDialog* pOpen) {
            auto* edit = pOpen->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            edit->setFocus();
            edit->setText(file);
            QTest::keyClick(edit, Qt::Key_Return);
        });
        QTest::mouseClick(pDialog->btnFilenameBig, Qt::LeftButton);
        pHand.Begin();
        QTest::mouseClick(pDialog->btnExecuteBig, Qt::LeftButton);
        if (pDialog->isVisible())
            pDialog->close();
    });
    QTest::mouseClick(givenUpButton(pWorld, "actImportBPMN"), Qt::LeftButton);
}

// The chain the Morvaine edition documents, in the group G1: the value chain MV1 opens MV2, which
// opens MV3, which opens the BPMN process MB of one task (each through an object of its parent).
inline void givenUpMorvaineContent(modelopentest::World& pWorld)
{
    givenUpContent(pWorld);
    AdoQuery* q = &pWorld.first().services().qryMain;
    const QString u = QStringLiteral("ana"), pc = QStringLiteral("pc"), g = QStringLiteral("G1");
    const struct
    {
        const char* Model;
        const char* Parent;
        const char* Name;
        int Type, Level;
        const char* Object;
    } chain[] = {{"MV1", "", "Cadena de valor", 10, 1, nullptr},
                 {"MV2", "MV1", "Macroproceso Ventas", 10, 2, "OV1"},
                 {"MV3", "MV2", "Escenario Ventas", 10, 3, "OV2"},
                 {"MB", "MV3", "Vender", 150, 4, "OV3"}};
    for (const auto& step : chain) {
        const QString model = QLatin1String(step.Model), parent = QLatin1String(step.Parent);
        ASSERT_TRUE(kfgInsertModel(q, model, g, parent, QString::fromUtf8(step.Name), step.Type, step.Level, QString(), u, pc));
        if (!step.Object)
            continue;
        // The parent's process object that opens the model.
        const QString object = QLatin1String(step.Object);
        ASSERT_TRUE(kfgInsertObject(q, object, g, QString::fromUtf8(step.Name), 10, QString(), QString(), u, pc, 2));
        ASSERT_TRUE(kfgInsertObjOcc(q, QStringLiteral("S") + object, 10, object, parent, 96, 96, 160, 80, 0, -1, -1, -1, u,
                                    pc, 1, 0));
        ASSERT_TRUE(pWorld.exec(QStringLiteral("UPDATE dbObject SET ModelIDChild = '%1' WHERE ObjectID = '%2'").arg(model, object)));
    }
    ASSERT_TRUE(kfgInsertObject(q, QStringLiteral("OVT"), g, QStringLiteral("Registrar pedido"), 190, QString(), QString(), u,
                                pc, 2));
    ASSERT_TRUE(kfgInsertObjOcc(q, QStringLiteral("SVT"), 190, QStringLiteral("OVT"), QStringLiteral("MB"), 256, 96, 160, 80,
                                0, -1, -1, -1, u, pc, 1, 0));
}

// The BPMN process of the chain selected (and so opened) in the explorer.
inline void givenUpMorvainePrepare(lockWaitWorld& pWorld)
{
    if (!pWorld.ana().click(QStringLiteral("MB")))
        throw std::runtime_error("no node MB");
}

// The Morvaine edition of the selected process (its ribbon button, shown as a customer's build
// shows it) written with F2 into a file of the scratch folder. Kept: whether the file is there.
inline void givenUpMorvaine(lockWaitWorld& pWorld, givenUpHand& pHand)
{
    const QString folder = vimotest::newTempDir() + u'/';
    TfrmMDI& window = *pWorld.ana().Window;
    kfgIniWriteString(QStringLiteral("Application"), QStringLiteral("CustomReports"), QStringLiteral("Morvaine"));
    window.FCustomReportsShow();
    window.FLayoutCustomReports();
    window.FUpdateActions();
    kfgSetLastPath(QStringLiteral("Export.Welbo"), folder);
    vimotest::onModal<TfrmExportManualMorvaine>(&window, [&pHand](TfrmExportManualMorvaine* pDialog) {
        vimotest::activate(pDialog);
        // The dialog proposes a name no file has yet.
        const QString target = pDialog->SaveFileName;
        pHand.Begin();
        QTest::keyClick(pDialog, Qt::Key_F2);
        pHand.After();
        pHand.Kept = !target.isEmpty() && QFileInfo::exists(target) ? QStringLiteral("file") : QString();
        QTest::keyClick(pDialog, Qt::Key_Escape);
        if (pDialog->isVisible())
            pDialog->reject();
    });
    QTest::mouseClick(givenUpButton(pWorld, "actExportCustomWord_Morvaine"), Qt::LeftButton);
    kfgSetLastPath(QStringLiteral("Export.Welbo"), QString());
}

// A backup of the copy's source project ("Origen"), made through the backup dialog as the user
// does it, the server answering at once: the file the restore reads.
inline QString givenUpBackupFile(lockWaitWorld& pWorld)
{
    const QString folder = vimotest::newTempDir();
    if (!pWorld.ana().click(givenUpCopyId(u'D')))
        throw std::runtime_error("no source project");
    givenUpHand hand;
    givenUpBackup(pWorld, hand, folder);
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.vbk")}, QDir::Files);
    if (files.size() != 1)
        throw std::runtime_error("the backup was not made");
    return QDir(folder).filePath(files.front());
}

// The restore of pFile as a new project: the ribbon's button, the file read through the open
// dialog (a click on the file name), the restore's big button.
inline void givenUpRestore(lockWaitWorld& pWorld, givenUpHand& pHand, const QString& pFile)
{
    vimotest::onModal<TfrmImportBackup>(pWorld.ana().Window.get(), [&pHand, pFile](TfrmImportBackup* pDialog) {
        vimotest::activate(pDialog);
        vimotest::onModal<QFileDialog>(pDialog, [pFile](QFileDialog* pOpen) {
            auto* edit = pOpen->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            edit->setFocus();
            edit->setText(pFile);
            QTest::keyClick(edit, Qt::Key_Return);
        });
        QTest::mouseClick(pDialog->lblFilename, Qt::LeftButton, {}, QPoint(5, 5));
        vimotest::activate(pDialog);
        pHand.Begin();
        QTest::mouseClick(pDialog->btnBigSave, Qt::LeftButton);
        pHand.After();
        QTest::keyClick(pDialog, Qt::Key_Escape);
        if (pDialog->isVisible())
            pDialog->reject();
    });
    QTest::mouseClick(givenUpButton(pWorld, "actBackupRestore"), Qt::LeftButton);
}

// A sound workbook of one project ("Ventas Πωλήσεις"), written as a file of the scratch folder.
inline QString givenUpWorkbookFile()
{
    const QString file = vimotest::newTempDir() + QStringLiteral("/Ventas.xlsx");
    const QString problem = wbtest::writeWorkbook(file, wbtest::soundWorkbook());
    if (!problem.isEmpty())
        throw std::runtime_error("no workbook: " + problem.toStdString());
    return file;
}

// "Importar proyecto de Excel": pFile read through the open dialog, then imported.
inline void givenUpWorkbookImport(lockWaitWorld& pWorld, givenUpHand& pHand, const QString& pFile)
{
    kfgSetFileDialogRunner([pFile](QFileDialog*) { return pFile; });
    vimotest::onModal<TfrmVimoImporterExcel>(pWorld.ana().Window.get(), [&pHand](TfrmVimoImporterExcel* pDialog) {
        vimotest::activate(pDialog);
        wbtest::click(pDialog->btnMenuReadFile);
        if (pDialog->btnImport->isEnabled()) {
            pHand.Begin();
            wbtest::click(pDialog->btnImport);
            pHand.After();
        }
        if (pDialog->isVisible())
            QTest::keyClick(pDialog, Qt::Key_Escape);
    });
    QTest::mouseClick(givenUpButton(pWorld, "actImportProjExcel"), Qt::LeftButton);
    kfgSetFileDialogRunner({});
}

// "Cambiar", the process cockpit ("Personalizar"): the SIPOC model unticked and saved. Kept:
// "unsaved" while the cockpit still offers the save.
inline void givenUpCockpitSave(lockWaitWorld& pWorld, givenUpHand& pHand)
{
    vimotest::onModal<TfrmMethodObject>(pWorld.ana().Window.get(), [&pHand](TfrmMethodObject* pEditor) {
        const auto click = [](QWidget* pWidget) {
            QTest::mouseClick(pWidget, Qt::LeftButton, Qt::NoModifier, pWidget->rect().center());
        };
        vimotest::onModal<TfrmCockpitProcess>(pEditor, [&pHand, click](TfrmCockpitProcess* pCockpit) {
            vimotest::activate(pCockpit);
            QCheckBox* box = pCockpit->cBox(QStringLiteral("ckbModelSIPOC"));
            if (box && box->isEnabled() && box->isChecked()) {
                QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
                pHand.Begin();
                click(pCockpit->btnSave);
                pHand.After();
                pHand.Stayed = true;
                pHand.Kept = pCockpit->btnSave->isEnabled() ? QStringLiteral("unsaved") : QString();
            }
            click(pCockpit->btnClose);
        });
        click(pEditor->pnlMenu_01);
        click(pEditor->SpeedButton81);
        click(pEditor->imgClose);
    });
    QTest::mouseClick(givenUpButton(pWorld, "actMvimoMethodology"), Qt::LeftButton);
}

// A pattern of the open model's menu (a right click on free canvas) built there: pEntry names the
// menu's entry, whose first count is taken where it has counts.
inline void givenUpPattern(lockWaitWorld& pWorld, givenUpHand& pHand, const char* pEntry)
{
    modelopentest::Client& c = pWorld.ana();
    TfrmModel* model = c.model();
    if (!model)
        throw std::runtime_error("no model window");
    c.clickAt(lockwaittest::lockWaitFreeSpot(pWorld), Qt::RightButton);
    QMenu* menu = model->popBPMN;
    if (!menu || model->PopupMenu != menu)
        throw std::runtime_error("the pattern menu did not open");
    QAction* entry = menu->findChild<QAction*>(QLatin1String(pEntry));
    if (entry && entry->menu() && !entry->menu()->actions().isEmpty())
        entry = entry->menu()->actions().front();
    if (!entry || !entry->isEnabled())
        throw std::runtime_error(std::string("no pattern entry ") + pEntry);
    pHand.Begin();
    entry->trigger();
    menu->hide();
    QApplication::processEvents();
}

// "Seguridad", "Perfiles": the first profile of the list changed (its description retyped) and
// saved, or (pReadOnly) only opened. Kept: the description the editor shows.
inline void givenUpProfileEdit(lockWaitWorld& pWorld, givenUpHand& pHand, bool pOpenOnly = false)
{
    TfrmMDI& window = *pWorld.ana().Window;
    vimotest::onModal<TfrmUserProfiles>(&window, [&window, &pHand, pOpenOnly](TfrmUserProfiles* pList) {
        vimotest::onModal<TfrmEditProfile>(&window, [&pHand, pOpenOnly](TfrmEditProfile* pEditor) {
            vimotest::activate(pEditor);
            if (!pOpenOnly) {
                pEditor->edtDescription->setFocus();
                pEditor->edtDescription->selectAll();
                QTest::keyClick(pEditor->edtDescription, Qt::Key_Delete);
                QTest::keyClicks(pEditor->edtDescription, QStringLiteral("Perfil revisado"));
                pHand.Begin();
                QTest::mouseClick(pEditor->btnSave, Qt::LeftButton);
                pHand.After();
            } else {
                pHand.After();
            }
            pHand.Stayed = pEditor->isVisible();
            if (pHand.Stayed) {
                pHand.Kept = pEditor->edtDescription->text();
                QTest::mouseClick(pEditor->btnClose, Qt::LeftButton);
            }
        });
        if (pList->dbGrid->rowCount() > 0) {
            pList->dbGrid->setFocus();
            const QRect row = pList->dbGrid->visualItemRect(pList->dbGrid->item(0, 0));
            QTest::mouseClick(pList->dbGrid->viewport(), Qt::LeftButton, {}, row.center());
            if (pOpenOnly)
                pHand.Begin();
            QTest::mouseClick(pList->btnChange, Qt::LeftButton);
        }
        QTest::mouseClick(pList->btnClose, Qt::LeftButton);
    });
    QTest::mouseClick(givenUpButton(pWorld, "actSecurityProfiles"), Qt::LeftButton);
}

// F3 on the first task of the open model: in the object dialog's format page only the bold font
// ticked, and saved. Kept: whether the box stays ticked in a dialog left open.
inline void givenUpObjectFormat(lockWaitWorld& pWorld, givenUpHand& pHand)
{
    givenUpInObjectDialog(
        pWorld, pHand,
        [](TfrmEditObject* pDialog) {
            pDialog->pagEdition->setCurrentWidget(pDialog->tasFormat);
            QApplication::processEvents();
            QCheckBox* bold = pDialog->ckbFontBold;
            QTest::mouseClick(bold, Qt::LeftButton, Qt::NoModifier, QPoint(8, bold->height() / 2));
        },
        [](TfrmEditObject* pDialog) { return pDialog->ckbFontBold->isChecked() ? QStringLiteral("bold") : QString(); });
}

// The administrator's password: the one the password change is typed with.
inline const QString kGivenUpPassword = QStringLiteral("clave-actual-1");

inline void givenUpPasswordPrepare(lockWaitWorld& pWorld)
{
    givenUpStarted(pWorld);
    const QString hash = kfgPasswordHash(kGivenUpPassword);
    QSqlQuery query(pWorld.other.database());
    if (hash.isEmpty() || !query.prepare(QStringLiteral("UPDATE dbUser SET UserPassword = :Hash WHERE UserID = :UserID")))
        throw std::runtime_error("no password set");
    query.bindValue(QStringLiteral(":Hash"), hash);
    query.bindValue(QStringLiteral(":UserID"), kAdministratorID);
    if (!query.exec())
        throw std::runtime_error("no password set");
}

// "Cambiar contraseña": the current password and a new one typed twice, then "Cambiar". Kept: the
// new password the dialog still holds.
inline void givenUpPasswordChange(lockWaitWorld& pWorld, givenUpHand& pHand)
{
    vimotest::onModal<TfrmPasswordChange>(pWorld.ana().Window.get(), [&pHand](TfrmPasswordChange* pDialog) {
        vimotest::activate(pDialog);
        const auto type = [](QLineEdit* pEdit, const QString& pText) {
            pEdit->setFocus();
            QTest::keyClicks(pEdit, pText);
        };
        type(pDialog->edtPassCurrent, kGivenUpPassword);
        type(pDialog->edtPassTyped, QStringLiteral("Nueva-clave-27"));
        type(pDialog->edtPassRetyped, QStringLiteral("Nueva-clave-27"));
        pHand.Begin();
        QTest::mouseClick(pDialog->btnValidate, Qt::LeftButton);
        pHand.After();
        pHand.Stayed = pDialog->isVisible();
        if (pHand.Stayed) {
            pHand.Kept = pDialog->edtPassTyped->text();
            QTest::mouseClick(pDialog->btnClose, Qt::LeftButton);
        }
    });
    QTest::mouseClick(givenUpButton(pWorld, "actPasswordChange"), Qt::LeftButton);
}

// "Seguridad", "Visiones": the list of the views of groups shown (a click on its choice). Kept:
// the rows the list shows then.
inline void givenUpViewsList(lockWaitWorld& pWorld, givenUpHand& pHand)
{
    vimotest::onModal<TfrmUserRoles>(pWorld.ana().Window.get(), [&pHand](TfrmUserRoles* pList) {
        vimotest::activate(pList);
        pHand.Begin();
        QTest::mouseClick(pList->rdbGroup, Qt::LeftButton, {}, QPoint(8, pList->rdbGroup->height() / 2));
        pHand.After();
        pHand.Kept = QString::number(pList->dbGrid->rowCount());
        QTest::mouseClick(pList->btnClose, Qt::LeftButton);
    });
    QTest::mouseClick(givenUpButton(pWorld, "actSecurityViews"), Qt::LeftButton);
}

// A view of the group G1 for the user carla, who is made for it: the row the views list shows.
inline void givenUpViewsPrepare(lockWaitWorld& pWorld)
{
    givenUpStarted(pWorld);
    const QString day = QStringLiteral("yyyy-MM-dd hh:mm:ss");
    for (const QString& sql :
         {QStringLiteral("INSERT INTO dbUser (UserID, UserPassword, FullName, Email) VALUES ('carla', '', 'Carla Souza', 'Analista')"),
          QStringLiteral("INSERT INTO dbUserDatabase (RightID, UserID, UserProfile, DatabaseID, GroupID, DateSince, DateUntil)"
                         " VALUES (77, 'carla', 'Analista', 'D1', 'G1', '%1', '%2')")
              .arg(QDateTime::currentDateTime().addDays(-1).toString(day), QDateTime::currentDateTime().addDays(9).toString(day))}) {
        QSqlQuery query(pWorld.other.database());
        if (!query.exec(sql))
            throw std::runtime_error(query.lastError().text().toStdString());
    }
}

// A box says that its command was cancelled: the layer's reason, whatever lines it is set out on.
inline bool givenUpTold(const QString& pBox)
{
    return pBox.simplified().contains(QStringLiteral("se canceló mientras esperaba al repositorio"));
}

// The layer's and the server's own words, which no box of the user's shows.
inline QString givenUpEnglish(const QString& pBox)
{
    static const QRegularExpression words(
        QStringLiteral("given up|Connection error|wait for rows|another client|Unexpected|System could|could not|failed|"
                       "Lost connection|server has gone"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = words.match(pBox);
    return match.hasMatch() ? match.captured(0) : QString();
}

// Whether a statement that begins with pStart has been sent since it was made (the layer's
// statement hook, on the statement's thread): a test clicks Cancelar as that statement waits.
class givenUpStatementSeen
{
public:
    explicit givenUpStatementSeen(const QString& pStart) : mSeen(std::make_shared<std::atomic<bool>>(false))
    {
        AdoConnection::cSetStatementHook([seen = mSeen, pStart](const AdoQuery& pQuery) {
            if (pQuery.SQL().startsWith(pStart))
                seen->store(true);
        });
    }
    ~givenUpStatementSeen() { AdoConnection::cSetStatementHook({}); }
    givenUpStatementSeen(const givenUpStatementSeen&) = delete;
    givenUpStatementSeen& operator=(const givenUpStatementSeen&) = delete;
    bool seen() const { return mSeen->load(); }

private:
    std::shared_ptr<std::atomic<bool>> mSeen;
};

// How the server behaves once the hand's Begin has run: every chunk 200 ms late, or silent (the
// relay stalled) until the caller makes it answer again.
enum class givenUpServer { Slow, Silent };

// A command to its end while the wait window is watched from the event loop: once the hand's
// Begin has run (the server made 200 ms late a chunk, or silent) and the window has shown for
// pClickMs (-1: never; on a silent server, from the moment the window says that the server does not
// answer), Cancelar is clicked and pAtClick runs. pClickWhen, when given, decides the click instead:
// it comes once that holds while the window shows. The server stays slow or silent: the caller
// makes it answer again when the test needs it.
struct givenUpRun
{
    bool Clicked = false;
    int Windows = 0;
    QStringList Boxes;
    // On the heartbeat's clock: the click, the command's end (its return to the test) and the
    // last box's showing (-1: none).
    qint64 ClickAt = -1, EndedAt = -1, BoxAt = -1;
    // From the click to the box that told the command's end, or to the command's return where no
    // box came (what the user does after, closing a dialog, is not the command).
    qint64 clickToEnd() const { return (BoxAt > ClickAt ? BoxAt : EndedAt) - ClickAt; }
};

inline givenUpRun givenUpRunCommand(lockWaitWorld& pWorld, const std::function<void(givenUpHand&)>& pAct,
                                    givenUpHand& pHand, int pClickMs, const std::function<void()>& pAtClick = {},
                                    const std::function<bool()>& pClickWhen = {},
                                    givenUpServer pServer = givenUpServer::Slow)
{
    givenUpRun run;
    bool begun = false;
    pHand.Begin = [&] {
        begun = true;
        if (pServer == givenUpServer::Silent)
            pWorld.relay->stall(true);
        else
            pWorld.relay->delay(200);
    };
    pWorld.Boxes.clear();
    pWorld.BoxAt = -1;
    vimotest::WaitShowings showings;
    qint64 shownAt = -1, silentAt = -1;
    lockwaittest::lockWaitRun(
        pWorld, [&] { pAct(pHand); },
        [&](TfrmWriterWait& pWindow, qint64 pShown) {
            if (!begun)
                return false;
            // On a silent server the time counts from the window's word that it does not answer.
            if (pServer == givenUpServer::Silent && !pClickWhen) {
                if (!pWindow.lblServer->isVisible())
                    return false;
                if (silentAt < 0)
                    silentAt = pShown;
                pShown -= silentAt;
            }
            if (pClickWhen ? !pClickWhen() : (pClickMs < 0 || pShown < pClickMs))
                return false;
            run.Clicked = true;
            run.ClickAt = pWorld.beat.now();
            QTest::mouseClick(pWindow.btnCancel, Qt::LeftButton);
            if (pAtClick)
                pAtClick();
            return true;
        },
        &shownAt);
    run.EndedAt = pWorld.beat.now();
    run.BoxAt = pWorld.BoxAt;
    run.Windows = showings.Shown;
    run.Boxes = pWorld.Boxes;
    return run;
}

}  // namespace givenuptest
