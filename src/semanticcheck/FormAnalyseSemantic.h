#pragma once

#include "platform/kColor.h"
#include "util/kSkinColors.h"

#include <QDialog>
#include <QString>

#include <array>

class QAction;
class QFrame;
class QLabel;
class QToolButton;
class TfrmModel;
class comTObj;
class kClassMainServices;

// One rule's row: whether it applies, its cells, and what a run found.
struct SemanticRule
{
    bool Applicable = false;
    QLabel* pnlNumber = nullptr;
    QLabel* pnlDescription = nullptr;
    QLabel* pnlResult = nullptr;
    QToolButton* btnInfo = nullptr;
    int Count = 0;
    // The offenders' names joined by ", " (the quantity rule: its excess text).
    QString Offenders;
    bool IsAlert = false;
    bool ShowCount = true;
};

// Checks the model open in the model window against eight semantic rules, one row per rule.
// It reads the window's controls, never the repository, and marks offenders by selecting them
// in the window, where they stay selected after the dialog closes.
class TfrmAnalyseSemantic : public QDialog
{
    Q_OBJECT

public:
    // pServices: the main window's services (the open model window and the methodology);
    // pMainWindow: the window the dialog centres over.
    TfrmAnalyseSemantic(kClassMainServices* pServices, QWidget* pMainWindow);

    void cApplySkin(const kSkinColors& pColors);

    // Takes the open model window, prepares the rows for its type and runs the analysis; with
    // no open model every row is hidden and nothing runs. Runs each time the dialog is shown.
    void FormActivate();
    // One run of the rules in order, stopping at the first that fails; true when all passed.
    bool FAnalyse();

    // Shows the row's outcome; true when it passed.
    bool FShowResult(SemanticRule& pRow);
    // Shows the rows whose flag (1..8) is set, numbered without gaps, all pending.
    void FPrepareRules(const std::array<bool, 9>& pApplicable);

    bool FCheckUnrelatedObjects();
    bool FCheckRelationsPerObject();
    bool FCheckProcessPath();
    bool FCheckOperatorRelations();
    bool FCheckEventBeforeSplit();
    bool FCheckGatewayConditions();
    bool FCheckOperatorNeighbours();
    bool FCheckDefaultNames();
    bool FCheckObjectQuantity();
    // Records the offender in the row and selects it in the model window.
    void FMarkObject(SemanticRule& pRow, comTObj* pObject);
    // Relationships of the window whose origin is the object.
    int FCountOutgoing(const comTObj* pObject) const;
    QString FQuantityWord() const;
    QString FQuantityHint() const;

    kClassMainServices* Services = nullptr;
    QWidget* MainWindow = nullptr;

    QFrame* pnlForm = nullptr;
    QFrame* pnlMenu = nullptr;
    QLabel* lblFormTitle = nullptr;
    QToolButton* btnClose = nullptr;
    QFrame* pnlBlock_1 = nullptr;
    QLabel* pnlMessage = nullptr;
    QAction* actAnalyse = nullptr;
    QAction* actHelp = nullptr;
    QAction* actClose = nullptr;

    // Rules 1 to 8 at their own numbers; entry 0 is unused.
    std::array<SemanticRule, 9> Rule;
    TfrmModel* ModelWindow = nullptr;
    int ModelType = 0;
    bool StopOnFirstFailure = true;
    std::array<QString, 9> RuleName;
    int QuantityLimit = 60;

    TColor ColorPendingBack = 0, ColorPendingFont = 0;
    TColor ColorPassBack = 0, ColorPassFont = 0;
    TColor ColorErrorBack = 0, ColorErrorFont = 0;
    TColor ColorAlertBack = 0, ColorAlertFont = 0;

    // Interface texts.
    QString TextNumberPrefix, TextNotApplicable, TextPending, TextPassed, TextError, TextErrors, TextAlert, TextAlerts;
    QString TextExcessProcesses, TextExcessActivities, TextExcessTasks, TextExcessObjects;
    QString TextApproved, TextLocateOne, TextLocateMany;
    std::array<QString, 9> RuleHint;
    // Captions of rules 4 and 5 and explanations of rules 3 and 5, EPC first, then every other type.
    QString TextRule4Epc, TextRule4Other, TextRule5Epc, TextRule5Other;
    QString HintRule3Epc, HintRule3Other, HintRule5Epc, HintRule5Other;

protected:
    void showEvent(QShowEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void FSetTexts();
    void actCloseExecute();
    void actAnalyseExecute();
    void btnInfoClick(QToolButton* pButton);
    // Runs a handler's work; an exception is shown as an error instead of ending the program.
    template <typename F>
    void FGuardedRun(F&& pWork);
};
