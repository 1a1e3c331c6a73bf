// The main window's action states: one call recomputes every action's enabled state from the
// explorer selection, the open model and its selection, the copy buffer, the undo stack and the
// user's rights. Commands never enable or disable actions themselves.
#include "app/FormMDI.h"

#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "editor/TfrmModel.h"
#include "platform/AdoConnection.h"
#include "util/kfgMessages.h"
#include "util/kfgPrefetch.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QScrollBar>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>

namespace {

// The inputs of one update.
struct asInputs
{
    int N = 0;   // explorer nodes
    int L = -1;  // level of the selected node, -1 none
    int D = -10;
    int K = 0;   // model windows
    int T = 0;   // model type
    bool C = false;
    bool E = false;
    int O = 0, S = 0, R = 0, Rs = 0;
    bool P70 = false, HZ = false, VT = false;
    int UndoCount = 0;
    bool CanUndo = false, CanRedo = false;
    bool B = false;  // copy buffer holds objects
    bool BA = false;
    int ST = 0;
    bool SameProject = false;
    bool BufferTypeAllowed = false;
    bool HasChildren = false;
    int LP = 0;
    int MH = 0;
};

bool asIn(int pValue, std::initializer_list<int> pSet)
{
    for (int v : pSet)
        if (v == pValue)
            return true;
    return false;
}

bool asProcessModel(int pType)
{
    return asIn(pType, {20, 150, 233, 234, 235, 236});
}

// The enabled state of a rule code; every code without a rule disables its action.
bool asRule(int pCode, const asInputs& x)
{
    switch (pCode) {
    case 10: return true;
    case 12: return x.N > 0;
    case 13: return x.L != -1;
    case 20: return x.K > 0;
    case 21: return x.D >= -2;
    case 22: return x.D >= -1 && x.LP > 0;
    case 23: return x.D > 0;
    case 24: return x.HasChildren;
    case 25: return x.L == 0;
    case 26: return x.L == 1;
    case 27: return x.L == 2;
    case 30: return x.L >= 3;
    case 31: return x.C && x.E;
    case 32: return asIn(x.T, {235, 236, 150});
    case 40: return x.T != 0;
    case 49:
        return asIn(x.T, {10, 20, 21, 30, 40, 41, 42, 50, 60, 70, 80, 81, 90, 100, 110, 150, 231, 232, 233, 234, 235,
                          236, 237, 238, 239, 240})
               && x.O > 0;
    case 50: return x.K > 0 && x.L > 1 && x.UndoCount > 0 && x.E && x.CanUndo;
    case 51: return x.K > 0 && x.L > 1 && x.UndoCount > 0 && x.E && x.CanRedo;
    case 60: return x.S + x.Rs > 0 && x.E;
    case 61: return x.K > 0 && x.L > 1 && x.O > 0;
    case 62: return x.O >= 2 && x.E;
    case 63: return x.R > 0 && x.K > 0 && x.L > 1;
    case 64: return x.S == 1 && x.E;
    case 65: return x.S > 0 && x.E;
    case 66: return x.Rs > 0 && x.E;
    case 67: return x.O > 0 && x.E;
    case 68: return x.S > 1 && x.L > 1 && x.E;
    case 69: return x.S > 2 && x.L > 1 && x.E;
    case 70: return !(x.S + x.Rs >= x.O + x.R || x.O <= 0) && x.E;
    case 71: return x.S < x.O && x.O > 0 && x.E;
    case 72: return x.Rs < x.R && x.R > 0 && x.E;
    case 73: return x.O > 0 && x.E;
    case 74: return x.S + x.Rs > 0 && x.E;
    case 80: return x.K > 0 && x.B && (x.ST == x.T || x.BufferTypeAllowed) && x.E;
    case 81: return x.K > 0 && x.B && (x.ST == x.T || x.BufferTypeAllowed) && x.SameProject && x.E;
    case 82: return x.K > 0 && x.B && x.E && x.ST != x.T && asProcessModel(x.ST) && asProcessModel(x.T);
    case 83: return x.K > 0 && x.B && x.BA && x.ST == x.T && x.E;
    case 85: return x.S >= 2 && asIn(x.T, {233, 234, 20}) && x.E;
    case 86: return x.S == 1 && asIn(x.T, {233, 234, 20}) && x.E;
    case 87: return x.T == 20 && x.E;
    case 88: return x.S > 0 && x.T == 20 && x.E;
    case 89: return asIn(x.T, {20, 10}) && x.E;
    case 90: return x.S > 0 && asIn(x.T, {10, 20}) && x.E;
    case 91: return x.HZ && !x.VT && x.E;
    case 92: return x.VT && !x.HZ && x.E;
    case 93: return x.MH > 1;
    case 94:
    case 95: return x.L == 5 && asProcessModel(x.T);
    case 96: return asProcessModel(x.T);
    case 97: return x.P70;
    default: return false;
    }
}

// The ribbon commands that are enabled by rights but whose work other parts of the program still
// have to build: exports, reports, imports, backup, the template projects and the custom Word
// exports. Each is enabled again by connecting its handler through
// TfrmMDI::FConnectCommand; the name may then leave this list.
constexpr const char* kCommandsBuiltLater[] = {
    "actExportWebsite",        "actExportPowerpoint",
    "actExportVisio",          "actExportWord",           "actExportCustomWord_Welbo"};

}  // namespace

bool TfrmMDI::FConnectCommand(const QString& pName, std::function<void(QObject*)> pHandler)
{
    QAction* action = cAction(pName);
    if (!action || !pHandler)
        return false;
    connect(action, &QAction::triggered, this, [action, pHandler] { pHandler(action); });
    action->setProperty(kCommandHandlerProperty, true);
    return true;
}

bool TfrmMDI::FCommandHasHandler(const QAction* pAction)
{
    return pAction && pAction->property(kCommandHandlerProperty).toBool();
}

void TfrmMDI::FUpdateActions()
{
    if (SelectingNode)
        return;
    try {
        asInputs x;
        kClassProcessExplorer& explorer = ExplorerServices.ProcessExplorer;
        for (QTreeWidgetItemIterator it(treProcessExplorer); *it; ++it)
            ++x.N;
        const QList<QTreeWidgetItem*> selected = treProcessExplorer->selectedItems();
        QTreeWidgetItem* node = selected.isEmpty() ? nullptr : selected.front();
        x.L = node ? kfgTreeNodeLevel(node) : -1;
        x.HasChildren = node && node->childCount() > 0;
        x.D = explorer.LevelCode;
        x.LP = static_cast<int>(LoadedProjects.size());
        x.MH = static_cast<int>(ModelHistory.size());
        x.E = ModelEditable;
        x.UndoCount = EditorServices.UndoStack.cGetCount();
        x.CanUndo = EditorServices.UndoStack.cCanUndo();
        x.CanRedo = EditorServices.UndoStack.cCanRedo();

        // Pass 1: the open model window and its selection.
        auto* model = qobject_cast<TfrmModel*>(Services.pModelWindow);
        if (model) {
            x.K = std::max(1, static_cast<int>(pnlBackground->subWindowList().size()));
            x.T = model->ModelType;
            x.C = model->Changed;
            // Counted by the window as its controls change, not read here from every one.
            const TfrmModel::Summary summary = model->cSummary();
            x.O = summary.Objects;
            x.S = summary.Selected;
            x.HZ = summary.Horizontal;
            x.VT = summary.Vertical;
            comTObj* header = summary.Header;
            const int rightmost = summary.Rightmost;
            x.P70 = x.S == 1 && summary.SelectedType == 70;
            // The model's header band runs over the whole width of the diagram.
            if (header) {
                const int maxRight = rightmost + model->HorzScrollBar->value()
                                     + int(std::lround(model->Zoom * kTitleBandMargin / 100.0));
                if (header->cModObjMaxRight != maxRight) {
                    header->cModObjMaxRight = maxRight;
                    model->cInvalidate();
                }
            }
            // The copy buffer against the open model: what the paste commands may do here.
            const kClassCopyBuffer& copy = EditorServices.CopyBuffer;
            x.B = copy.CopyHasContent && EditorServices.ObjDataCount > 0;
            x.BA = copy.CopyHasAllocations;
            x.ST = copy.ModelData.ModelType;
            x.SameProject = copy.ModelData.DatabaseID
                            == (model->DatabaseID.isEmpty() ? explorer.ProjectID : model->DatabaseID);
            for (int i = 0; x.B && i < EditorServices.ObjDataCount && !x.BufferTypeAllowed; ++i)
                x.BufferTypeAllowed = Services.Methodology.cModObjAllowed(x.T, EditorServices.ObjDataBuffer[size_t(i)].ObjectType);
            x.R = summary.Connectors;
            x.Rs = summary.SelectedConnectors;
        }
        const bool zoomEnabled = x.K > 0 && x.L > 1 && x.O > 0;
        if (cboZoom->isEnabled() != zoomEnabled)
            cboZoom->setEnabled(zoomEnabled);
        FZoomComboSync(model ? model->Zoom : 100);

        // Pass 2: every action by its rule code. The interface language actions are not ruled.
        for (auto it = mActions.cbegin(); it != mActions.cend(); ++it) {
            if (it.key().startsWith(QLatin1String("actLang")))
                continue;
            it.value()->setEnabled(asRule(it.value()->property("Tag").toInt(), x));
        }

        // Pass 3: displays and the actions that hang on the user's rights.
        if (model && model->cShowHotSpots(x.Rs == 1 && x.S == 0))
            model->cInvalidate();
        // The pointer shows the tool of the window's mode.
        if (model && x.K > 0) {
            const int mode = model->EditMode;
            const char* tool = mode == 6 || mode == 7 || mode == 8 ? "btnModeConnector"
                               : mode == 3                         ? "btnModeObject"
                                                                   : "btnModeEdit";
            if (const QToolButton* button = SidebarButtons.value(QLatin1String(tool)))
                model->setCursor(button->cursor());
        }
        for (const char* option : {"actOptionsSuggestCxn", "actOptionsSnapConnect", "actOptionsSnapChange",
                                   "actOptionsUseTemplates", "actOptionsSnapTiny", "actOptionsSnapSmall",
                                   "actOptionsSnapAverage", "actOptionsSnapLarge", "actOptionsSnapBig",
                                   "actMergeOptionOccurrence", "actMergeOptionRename"})
            if (QAction* action = cAction(QLatin1String(option)))
                action->setEnabled(true);
        if (pnlObjects->isVisible())
            explorer.cEnableSidebar(x.E);
        if (x.L == 0 || x.L == 1)
            FNodeRightsUpdate();
        else if (x.L == -1)
            ProjectEditable = GroupEditable = ModelContentEditable = false;

        const auto right = [this](int pRight) { return Services.cUserHasRight(pRight); };
        const auto andTerms = [this](const char* pName, bool pTerms) {
            if (QAction* action = cAction(QLatin1String(pName)))
                action->setEnabled(action->isEnabled() && pTerms);
        };
        const auto set = [this](const char* pName, bool pValue) {
            if (QAction* action = cAction(QLatin1String(pName)))
                action->setEnabled(pValue);
        };
        const auto state = [this](const char* pName) {
            const QAction* action = cAction(QLatin1String(pName));
            return action && action->isEnabled();
        };
        for (const char* name : {"actProjectCreate_Empty", "actProjectCreate_Dimensions", "actProjectCreate_Groups"})
            andTerms(name, right(3));
        andTerms("actProjectRename", right(5) && ProjectEditable);
        andTerms("actProjectDelete", right(4) && ProjectEditable);
        andTerms("actProjectStatistics", right(20) && ProjectEditable);
        andTerms("actProjectReorganize", right(21) && ProjectEditable);
        andTerms("actProjectDefrag", right(22) && ProjectEditable);
        andTerms("actGroupCreate", right(6) && ProjectEditable);
        andTerms("actGroupRename", right(8) && GroupEditable);
        andTerms("actGroupDelete", right(7) && GroupEditable);
        andTerms("actModelOneCreate", right(9) && GroupEditable);
        andTerms("actModelOneRename", right(11) && ModelContentEditable);
        andTerms("actModelOneDelete", right(10) && ModelContentEditable && x.E);
        andTerms("actModelDeleteSublevel", right(12) && ModelContentEditable && x.E);
        andTerms("actBackupCreate", right(28));
        andTerms("actBackupRestore", right(27) && right(3));
        andTerms("actImportProjExcel", right(29) && right(3));
        andTerms("actImportExcel", right(29) && x.E);
        andTerms("actImportVisio", right(32) && x.E);
        andTerms("actImportXPDL", right(33) && x.E);
        andTerms("actExportPrinter", right(14));
        andTerms("actExportClipboard", right(15));
        andTerms("actExportImage", right(34));
        andTerms("actExportXpdl", right(35));
        andTerms("actExportWebsite", right(17));
        andTerms("actExportPowerpoint", right(18));
        andTerms("actExportVisio", right(26));
        andTerms("actExportWord", right(19));
        const bool word = state("actExportWord");
        // A customer edition's action is hidden unless the build offers it, and a hidden action
        // reads as disabled: its own rule is the first term, so that it stays enabled with the
        // Word export and can run.
        for (const char* name : {"actExportCustomWord_PDD", "actExportCustomWord_GAP", "actExportCustomWord_Welbo",
                                 "actExportCustomWord_Morvaine", "actExportCustomWord_Ezzar"})
            if (QAction* action = cAction(QLatin1String(name)))
                action->setEnabled(asRule(action->property("Tag").toInt(), x) && word);
        andTerms("actReportSemantic", right(36));
        andTerms("actReportProcess", right(16));
        andTerms("actReportFad", right(37));
        andTerms("actReportRaci", right(38));
        andTerms("actMvimoUnlockModel", right(13));
        andTerms("actFormatPaste_All", x.E);
        set("actImportBPMN", state("actImportXPDL"));
        set("actAI_Configure", false);
        set("actAI_CreateModel", false);
        set("actAI_Cockpit", false);
        set("actSecurityProfiles", right(1));
        set("actSecurityUsers", right(2));
        set("actSecurityViews", right(39));
        set("actLangPortuguese", false);
        set("actLangEnglish", false);
        set("actLangSpanish", true);
        set("actMvimoMethodology", right(30));
        const bool pasteAll = state("actFormatPaste_All");
        for (const char* name : {"actFormatPaste_Size", "actFormatPaste_Color", "actFormatPaste_Border",
                                 "actFormatPaste_Font"})
            set(name, pasteAll);
        if (!ModelHistory.isEmpty()) {
            set("actExplorerLevelPrevious", ModelHistoryIndex >= 1);
            set("actExplorerLevelNext", ModelHistoryIndex < ModelHistory.size() - 1);
        } else {
            set("actExplorerLevelPrevious", false);
            set("actExplorerLevelNext", false);
        }
        if (LoadedProjects.isEmpty()) {
            explorer.cNodeSelect(nullptr);
            explorer.cClearSelection();
            for (const char* name :
                 {"actEditFind", "actExportPrinter", "actExportImage", "actExportClipboard", "actExportXpdl",
                  "actExportCustomWord_PDD", "actExportCustomWord_GAP", "actExportCustomWord_Welbo",
                  "actExportCustomWord_Morvaine", "actExportCustomWord_Ezzar", "actReportProcess", "actReportFad",
                  "actReportRaci", "actExportWebsite", "actExportPowerpoint", "actExportVisio", "actExportWord"})
                set(name, false);
        } else {
            explorer.cSyncSelection();
        }
        // The security commands belong to a shared repository, where each user logs in; on the
        // local file they stay off.
        const bool local = !Services.pConnection || Services.pConnection->Driver() == AdoDriver::SQLite;
        if (local || !StartupDone)
            for (const char* name : {"actPasswordChange", "actSecurityProfiles", "actSecurityUsers", "actSecurityViews"})
                set(name, false);
        else
            set("actPasswordChange", Services.CertifyUser.IsLogged);

        // A ribbon command whose work is not built yet would do nothing when clicked: it stays
        // off, whatever the rights say, until its handler is connected.
        for (const char* name : kCommandsBuiltLater)
            if (QAction* action = cAction(QLatin1String(name)); action && !FCommandHasHandler(action))
                action->setEnabled(false);

        // The selection count of the open model.
        if (model) {
            if (x.S == 1)
                staPanels[3]->setText(QStringLiteral("1 seleccionado"));
            else if (x.S >= 2)
                staPanels[3]->setText(QString::number(x.S) + QStringLiteral(" seleccionados"));
            else
                staPanels[3]->setText(QStringLiteral("Nada seleccionado"));
            // The palette belongs beside one selected object only.
            if (x.S != 1)
                TfrmModel::FHideFloatingPalette(model);
        } else {
            staPanels[3]->clear();
        }
    } catch (const std::exception& error) {
        kfgLogError(QString::fromUtf8(error.what()));
    } catch (...) {
        kfgLogError(QStringLiteral("Unexpected error on TfrmMDI::FUpdateActions"));
    }
}
