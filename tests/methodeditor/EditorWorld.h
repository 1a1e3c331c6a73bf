#pragma once

// A main window on a new repository with the standard methodology (SQLite or the MariaDB test
// server), logged in as the administrator, with one project whose models hold objects named after
// their types. The methodology editor is opened as a person opens it: the ribbon's tab, then its
// "Cambiar" button; the steps of a test run inside the modal editor, and its close image ends it.
// Messages, confirmations, file and colour dialogs are answered by recorders.

#include "app/FormMDI.h"
#include "methodeditor/FormMethodObject.h"
#include "support/DbBackend.h"
#include "support/ModalSupport.h"
#include "util/kMessageWindows.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <deque>
#include <functional>
#include <memory>

class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace methodtest {

using Backend = vimotest::DbBackend;
const char* backendName(Backend pBackend);

// The message windows' texts, with the kind of each (0 information, 1 warning, 2 error).
struct RecordedMessages : kMessageWindow
{
    QStringList texts;
    QList<int> kinds;
    QString pending;
    int pendingKind = 0;
    void FSetMessage(const QString& pText, int pKind) override
    {
        pending = pText;
        pendingKind = pKind;
    }
    void FSetTitledMessage(const QString& pTitle, const QString& pText, bool, int pKind) override
    {
        pending = pTitle + QStringLiteral("\n") + pText;
        pendingKind = pKind;
    }
    void cShowModal() override
    {
        texts << pending;
        kinds << pendingKind;
    }
};

// Every question is answered No.
struct AnswerNo : kConfirmationWindow
{
    QStringList asked;
    void FSetMessage(const QString& pText) override { asked << pText; }
    void FSetButtonsYesNo(bool) override {}
    void FSetButtonsYesNoCancel(bool) override {}
    void cShowModal() override {}
    bool cAnswerYes() const override { return false; }
    bool cAnswerCancel() const override { return false; }
};

class EditorWorld
{
public:
    explicit EditorWorld(Backend pBackend);
    ~EditorWorld();
    EditorWorld(const EditorWorld&) = delete;
    EditorWorld& operator=(const EditorWorld&) = delete;

    // Empty when the world is ready; otherwise why not.
    QString problem;
    Backend Mode;
    std::unique_ptr<TfrmMDI> window;
    RecordedMessages messages;
    AnswerNo confirmation;
    QStringList plainMessages;
    // File names the next file dialogs answer, in order (empty = cancel, "*" = the proposed
    // name); the dialogs' proposed file names as they were shown.
    std::deque<QString> fileAnswers;
    QStringList proposedFiles;
    // Colours the next colour dialogs answer (absent: the dialog is cancelled); the start colours.
    std::deque<TColor> colorAnswers;
    QList<TColor> colorStarts;

    // Statements of the test on a connection of the window (errors fail the test).
    bool exec(const QString& pSql);
    QVariant value(const QString& pSql);
    int count(const QString& pSql) { return value(pSql).toInt(); }
    QStringList column(const QString& pSql);
    // Every row of a query, each column as text ("<NULL>" for NULL).
    QList<QStringList> rows(const QString& pSql);
    // From now on the database refuses to rename an object, with the text "renaming refused".
    void refuseObjectRenaming();

    // Opens the editor through the ribbon, runs the steps inside it, then closes it with a click on
    // its close image when it is still open. False when the editor did not open.
    bool runEditor(const std::function<void(TfrmMethodObject&)>& pSteps);
    // Runs the steps on the next modal dialog of the class once it shows.
    template <typename Dialog>
    void onModal(std::function<void(Dialog&)> pSteps)
    {
        vimotest::onModal<Dialog>(window.get(), [pSteps](Dialog* pDialog) { pSteps(*pDialog); });
    }

    // The object-type node of the type in the editor's tree; null when the tree has none.
    static QTreeWidgetItem* typeNode(TfrmMethodObject& pEditor, int pObjectType);
    // The record index of the type; -1 when not loaded.
    static int record(TfrmMethodObject& pEditor, int pObjectType);
    // A child of a node by its position path (group, item).
    static QTreeWidgetItem* child(QTreeWidgetItem* pNode, int pGroup, int pItem = -1);
    // A left click / double click on the node's text, the tree focused, as a person gives it.
    static void click(QTreeWidget* pTree, QTreeWidgetItem* pNode);
    static void doubleClick(QTreeWidget* pTree, QTreeWidgetItem* pNode);
    // A left click in the middle of a widget.
    static void click(QWidget* pWidget);
    // Saves the widget's picture in the build folder; the file's path.
    static QString grab(QWidget* pWidget, const QString& pName);

    // Opens a model of the project in the main window (as the explorer would), its nodes opened
    // first.
    bool openModel(const QString& pModelId);
    // Opens every explorer node with a click on its expand button, as a person does; the texts
    // of all nodes.
    QStringList openExplorer();

private:
    bool FPrepare();
    void FBuildProject();
    QString FDatabaseName;
};

}  // namespace methodtest
