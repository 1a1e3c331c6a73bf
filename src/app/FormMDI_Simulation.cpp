// Cost and time simulation and analysis of the open model: the commands only choose the measure
// and the scope; the smart model reads the values, draws them beside the objects and sums them
// up. The model itself is not changed and no undo snapshot is taken.

#include "app/FormMDI.h"

#include "editor/TfrmModel.h"

#include <QAction>
#include <QMenu>

namespace {

// A fixed table drives the set-up: each row names an action, its caption, its submenu and the
// member function that runs it. FConnectSimulationCommands finds or creates these actions, files
// them in the submenus and connects their triggers; the handlers then pass the shared main query
// and the current model window on to the smart model. The set-up is meant to run once per window,
// since a second run would connect every trigger again and run each command twice.
const QString simulationCost = QStringLiteral("CostTotal");
const QString simulationTime = QStringLiteral("TimeThroughput");

struct SimulationEntry
{
    // Serves as the object name and as the key in mActions, so it must be unique; the captions
    // repeat from one submenu to the next.
    const char* name;
    const char* caption;
    // 0 costs, 1 times, 2 costs and times: the submenu it sits in.
    int menu;
    // A pointer to member, so each handler must keep this one signature, even though none of them
    // uses the argument.
    void (TfrmMDI::*handler)(QObject*);
};

// A new command needs a row here and a handler. Submenu 2 has only simulations, because an
// analysis takes a single measure per call.
const SimulationEntry simulationEntries[] = {
    {"actSimulateCostsAll", "Simulate - All ", 0, &TfrmMDI::actSimulateCostsAllExecute},
    {"actSimulateCostsSelected", "Simulate - Only selected", 0, &TfrmMDI::actSimulateCostsSelectedExecute},
    {"actAnalyseCostsAll", "Analyse Normal distribution - All", 0, &TfrmMDI::actAnalyseCostsAllExecute},
    {"actAnalyseCostsSelected", "Analyse Normal distribution - Only selected", 0,
     &TfrmMDI::actAnalyseCostsSelectedExecute},
    {"actSimulateTimesAll", "Simulate - All ", 1, &TfrmMDI::actSimulateTimesAllExecute},
    {"actSimulateTimesSelected", "Simulate - Only selected", 1, &TfrmMDI::actSimulateTimesSelectedExecute},
    {"actAnalyseTimesAll", "Analyse Normal distribution - All", 1, &TfrmMDI::actAnalyseTimesAllExecute},
    {"actAnalyseTimesSelected", "Analyse Normal distribution - Only selected", 1,
     &TfrmMDI::actAnalyseTimesSelectedExecute},
    {"actSimulateAllAll", "Simulate - All ", 2, &TfrmMDI::actSimulateAllAllExecute},
    {"actSimulateAllSelected", "Simulate - Only selected", 2, &TfrmMDI::actSimulateAllSelectedExecute},
};

}  // namespace

void TfrmMDI::FConnectSimulationCommands()
{
    // The "Analyse" menu belongs to the main menu, which the window does not show; its three
    // submenus are hidden as well, so the commands are reached by name only.
    auto* analyse = new QMenu(QStringLiteral("Analyse"), this);
    analyse->setObjectName(QStringLiteral("mnuAnalyse"));
    const char* const menuNames[] = {"mnuAnalyseCosts", "mnuAnalyseTimes", "mnuAnalyseCostsTimes"};
    const char* const menuCaptions[] = {"Analyse Costs of model", "Analyse Times of model", "Analyse Costs and Times"};
    QMenu* menus[3] = {};
    for (int i = 0; i < 3; ++i) {
        menus[i] = analyse->addMenu(QLatin1String(menuCaptions[i]));
        menus[i]->setObjectName(QLatin1String(menuNames[i]));
        menus[i]->menuAction()->setVisible(false);
    }
    for (const SimulationEntry& entry : simulationEntries) {
        QAction* action = cAction(QLatin1String(entry.name));
        // An action already known by this name is reused and only gets the caption, submenu and
        // connection. A new one belongs to the window, and its object name is set first because
        // the insert reads its key from it.
        if (!action) {
            action = new QAction(this);
            action->setObjectName(QLatin1String(entry.name));
            mActions.insert(action->objectName(), action);
        }
        action->setText(QLatin1String(entry.caption));
        // The row's number indexes the array directly, so it must stay between 0 and 2.
        menus[entry.menu]->addAction(action);
        // Copied by value because the lambda runs long after the loop and its variables have
        // ended.
        const auto handler = entry.handler;
        connect(action, &QAction::triggered, this, [this, handler, action] { (this->*handler)(action); });
    }

    // The maker's migration tools sit in the internal-use menu, built before this.
    QMenu* hald = findChild<QMenu*>(QStringLiteral("mnuHaldTools"));
    if (!hald) {
        hald = new QMenu(QStringLiteral("Hald"), this);
        hald->setObjectName(QStringLiteral("mnuHaldTools"));
    }
    QMenu* migration = hald->addMenu(QStringLiteral("Migration"));
    migration->setObjectName(QStringLiteral("mnuHaldMigration"));
    QAction* adjust = migration->addAction(QStringLiteral("VESSAR - First adjustments of a BPMN Model"));
    adjust->setObjectName(QStringLiteral("mnuHaldMigrationVessarAdjustBpmn"));
    // Registered by name like the table's actions, though it is created by its menu and connected
    // to a click method without arguments.
    mActions.insert(adjust->objectName(), adjust);
    connect(adjust, &QAction::triggered, this, [this] { mnuHaldMigrationVessarAdjustBpmnClick(); });
}

// The six simulation handlers differ only in three flags: only the selected objects, costs, times.
// This one passes false, true, false; the last argument is true in all six.
void TfrmMDI::actSimulateCostsAllExecute(QObject*)
{
    EditorServices.SmartModel.cProcessSimulation(&Services.qryMain, FModelWindow(), false, true, false, true);
}

void TfrmMDI::actSimulateCostsSelectedExecute(QObject*)
{
    EditorServices.SmartModel.cProcessSimulation(&Services.qryMain, FModelWindow(), true, true, false, true);
}

void TfrmMDI::actSimulateTimesAllExecute(QObject*)
{
    EditorServices.SmartModel.cProcessSimulation(&Services.qryMain, FModelWindow(), false, false, true, true);
}

void TfrmMDI::actSimulateTimesSelectedExecute(QObject*)
{
    EditorServices.SmartModel.cProcessSimulation(&Services.qryMain, FModelWindow(), true, false, true, true);
}

// Both measure flags are set, so costs and times are handled in one call rather than by running
// the two single commands in turn.
void TfrmMDI::actSimulateAllAllExecute(QObject*)
{
    EditorServices.SmartModel.cProcessSimulation(&Services.qryMain, FModelWindow(), false, true, true, true);
}

void TfrmMDI::actSimulateAllSelectedExecute(QObject*)
{
    EditorServices.SmartModel.cProcessSimulation(&Services.qryMain, FModelWindow(), true, true, true, true);
}

// Here the measure is chosen by its name and a matching label instead of flags, and the scope flag
// comes last, not first as in the simulation calls. Name and label must be changed together.
void TfrmMDI::actAnalyseCostsAllExecute(QObject*)
{
    EditorServices.SmartModel.cProcessAnalysis(&Services.qryMain, FModelWindow(), simulationCost, QStringLiteral("COST"), 0,
                                         false);
}

void TfrmMDI::actAnalyseCostsSelectedExecute(QObject*)
{
    EditorServices.SmartModel.cProcessAnalysis(&Services.qryMain, FModelWindow(), simulationCost, QStringLiteral("COST"), 0,
                                         true);
}

void TfrmMDI::actAnalyseTimesAllExecute(QObject*)
{
    EditorServices.SmartModel.cProcessAnalysis(&Services.qryMain, FModelWindow(), simulationTime, QStringLiteral("TIME"), 0,
                                         false);
}

void TfrmMDI::actAnalyseTimesSelectedExecute(QObject*)
{
    EditorServices.SmartModel.cProcessAnalysis(&Services.qryMain, FModelWindow(), simulationTime, QStringLiteral("TIME"), 0,
                                         true);
}
