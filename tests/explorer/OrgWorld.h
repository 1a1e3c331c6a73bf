/*
 * Common ground for tests that run explorer commands without a person at the screen. A test fills
 * the scripted answers, selects a tree node, arms any dialog steps and then calls a command, which
 * blocks while a modal dialog is up. The commands report back through callbacks and registered
 * message windows that only record. Afterwards the test reads the repository through the SQL
 * helpers, which share one query object and mostly throw when the repository refuses them.
 */
#pragma once

// A main window on a real SQLite repository with an explorer tree, the organisation commands
// bound to it, and recorders that answer the confirmations and collect the messages.

#include "app/ExplorerWorld.h"
#include "explorer/kClassExplorerCommands.h"
#include "platform/AdoField.h"
#include "support/ModalSupport.h"
#include "support/QtPrintTo.h"
#include "support/RecordedMessages.h"
#include "util/kMessageWindows.h"
#include "util/kfgMessages.h"

#include <QApplication>
#include <QTimer>

#include <deque>
#include <ostream>

namespace orgtest {

struct AskedQuestion
{
    QString Text;
    int Order = -1;  // 1 for No first, 0 for Yes first
};

// Answers each question with the next scripted answer; No once the script is used up.
struct ScriptedConfirmation : kConfirmationWindow
{
    // Consumed from the front, one per question. With {true} and two questions, the first gets
    // Yes, the script is then empty and the second gets No.
    std::deque<bool> answers;
    QList<AskedQuestion> asked;
    QString text;
    // Keeps the last order set. Nothing resets it between questions, so a question shown without
    // setting its buttons is recorded with the order of the one before.
    bool yesFirst = true;
    bool answer = false;
    void FSetMessage(const QString& pText) override { text = pText; }
    void FSetButtonsYesNo(bool pYesFirst) override { yesFirst = pYesFirst; }
    void FSetButtonsYesNoCancel(bool pYesFirst) override { yesFirst = pYesFirst; }
    void cShowModal() override
    {
        asked.append({text, yesFirst ? 0 : 1});
        // The empty test must come first, because front() on an empty deque is undefined.
        answer = !answers.empty() && answers.front();
        if (!answers.empty())
            answers.pop_front();
    }
    bool cAnswerYes() const override { return answer; }
    bool cAnswerCancel() const override { return false; }
};

using RecordedMessages = vimotest::RecordedMessages;

struct OrgWorld : explorertest::World
{
    OrgWorld()
    {
        window.show();
        // The windows are registered by address and are members of this object, so the destructor
        // has to unregister them before the members go away.
        kfgRegisterSystemWindows(&messages, &confirmation);
        kfgSetMainServices(&window.Services);
        commands.cSetControls(&window.Services, &window.ExplorerServices, window.treProcessExplorer, &window);
        commands.ShowStatus = [this](const QString& pText) { statusTrail << pText; };
        commands.UpdateActions = [this] { ++actionUpdates; };
        // Counts the request and reports success each time; no model is saved or closed here.
        commands.ModelSaveClose = [this](bool) {
            ++saveCloses;
            return true;
        };
        commands.LoadedProjects = &loadedProjects;
    }
    ~OrgWorld() { kfgRegisterSystemWindows(nullptr, nullptr); }

    // Shared by the helpers below: opening it again replaces the earlier result, so copy values
    // out before the next call, as column() does.
    AdoQuery* query() { return &window.Services.qryAux1; }
    int count(const QString& pSql, const kSqlParams& pParams = {})
    {
        if (!kfgQueryOpen(query(), pSql, pParams))
            throw std::runtime_error(("count: " + pSql).toStdString());
        // Reads the first field without testing for a row, so the SQL must return one, as COUNT(*)
        // does even on an empty table.
        return query()->Fields(0)->AsInteger();
    }
    // The first column of every row, as text.
    QStringList column(const QString& pSql, const kSqlParams& pParams = {})
    {
        if (!kfgQueryOpen(query(), pSql, pParams))
            throw std::runtime_error(("column: " + pSql).toStdString());
        QStringList values;
        for (query()->First(); !query()->Eof(); query()->Next())
            values << query()->Fields(0)->AsString();
        return values;
    }
    int rows(const QString& pTable, const QString& pColumn, const QString& pId)
    {
        // Table and column names are joined into the text because SQL parameters can stand only
        // for values; the ID is bound.
        return count(QStringLiteral("SELECT COUNT(*) FROM ") + pTable + QStringLiteral(" WHERE ") + pColumn
                         + QStringLiteral("=:Id"),
                     {{QStringLiteral("Id"), pId}});
    }
    void object(const QString& pId, const QString& pGroupId, const QString& pName = QStringLiteral("Object"))
    {
        if (!kfgInsertObject(query(), pId, pGroupId, pName, 190, QString(), QString(), QStringLiteral("tester"),
                             QStringLiteral("box"), 0))
            throw std::runtime_error("object");
    }
    void occurrence(const QString& pId, const QString& pObjectId, const QString& pModelId)
    {
        if (!kfgInsertObjOcc(query(), pId, 1, pObjectId, pModelId, 10, 10, 100, 60, 0, 0, 0, 0,
                             QStringLiteral("tester"), QStringLiteral("box"), 0, 0))
            throw std::runtime_error("occurrence");
    }
    void connector(const QString& pId, const QString& pGroupId, const QString& pFrom, const QString& pTo)
    {
        if (!kfgInsertConnector(query(), pId, pGroupId, QString(), 1, pFrom, pTo, QStringLiteral("tester"),
                                QStringLiteral("box")))
            throw std::runtime_error("connector");
    }
    void connectorOcc(const QString& pId, const QString& pConnectorId, const QString& pModelId, const QString& pFrom,
                      const QString& pTo)
    {
        if (!kfgInsertCxnOcc(query(), pId, pConnectorId, pModelId, pFrom, pTo, 0, 0, 0))
            throw std::runtime_error("connector occurrence");
    }
    void exec(const QString& pSql)
    {
        // Only a negative result is a failure, so a statement that touches no rows passes.
        if (kfgQueryExec(query(), pSql) < 0)
            throw std::runtime_error(("exec: " + pSql).toStdString());
    }
    void select(QTreeWidgetItem* pNode)
    {
        window.ExplorerServices.ProcessExplorer.cNodeSelect(pNode);
        window.ExplorerServices.ProcessExplorer.cSyncSelection();
    }
    // Presses the close button of the modal dialog of that class once its run has ended.
    template <typename Dialog>
    void closeWhenDone(std::function<void(Dialog*)> pBeforeClose = {})
    {
        // Arm this before the call that opens the dialog: that call blocks, and the timer polls
        // from inside its event loop.
        auto* timer = new QTimer(&window);
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, pBeforeClose] {
            auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->RunDone)
                return;
            if (pBeforeClose)
                pBeforeClose(dialog);
            // Stopped before the click so that no further tick can press the button again.
            // deleteLater is needed because this code runs inside the timer's own signal.
            timer->stop();
            timer->deleteLater();
            dialog->btnClose->click();
        });
        timer->start();
    }

    // Runs the steps on the modal dialog of that class as soon as it is shown (once).
    template <typename Dialog>
    void onModal(std::function<void(Dialog*)> pSteps)
    {
        // Must also be armed before the command. The steps have to leave the dialog closed, or the
        // command never returns.
        vimotest::onModal<Dialog>(&window, std::move(pSteps));
    }

    ScriptedConfirmation confirmation;
    RecordedMessages messages;
    kClassExplorerCommands commands;
    // Holds empty texts too, which is how tests see that a failed command ended with a blank
    // status.
    QStringList statusTrail;
    QStringList loadedProjects;
    int actionUpdates = 0;
    int saveCloses = 0;
};

}  // namespace orgtest
