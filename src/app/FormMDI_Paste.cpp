#include "app/FormMDI.h"

#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "editor/TfrmModel.h"
#include "methodology/kClassMethodology.h"
#include "platform/AdoQuery.h"
#include "platform/AdoWholeRun.h"
#include "util/kfgCursors.h"
#include "util/kfgText.h"

#include <QAction>
#include <QCursor>
#include <QFrame>
#include <QPointer>
#include <QScrollBar>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The text a copy leaves as the last other model pasted into: never a model id, so the first
// paste after a copy into any model but the source counts as a new target.
const QString kPasteNoTarget = QStringLiteral("938k3mdhh2");

int pasteCmdRound(double pValue)
{
    return int(std::lround(pValue));
}

// Scrolls the window and moves its objects with the view, as the scroll of a drawing moves its
// children: their content positions stay.
void pasteCmdScrollTo(TfrmModel* pWindow, int pX, int pY)
{
    const int oldX = pWindow->HorzScrollBar->value();
    const int oldY = pWindow->VertScrollBar->value();
    pWindow->HorzScrollBar->setValue(pX);
    pWindow->VertScrollBar->setValue(pY);
    const int dx = pWindow->HorzScrollBar->value() - oldX;
    const int dy = pWindow->VertScrollBar->value() - oldY;
    if (dx == 0 && dy == 0)
        return;
    for (comTObj* object : pWindow->cObjects()) {
        object->Left -= dx;
        object->Top -= dy;
    }
}

// The window's paste for the length of the command; ended at the latest when the scope ends.
class pasteCmdRun
{
public:
    pasteCmdRun(TfrmModel* pWindow, const std::vector<int>& pModes, bool pAgain, bool pOneByOne) : FWindow(pWindow)
    {
        FWindow->cPasteBegin(pModes, pAgain, pOneByOne);
    }
    ~pasteCmdRun() { cEnd(true); }
    pasteCmdRun(const pasteCmdRun&) = delete;
    pasteCmdRun& operator=(const pasteCmdRun&) = delete;
    bool cEnd(bool pTell) { return FWindow ? FWindow->cPasteEnd(pTell) : true; }

private:
    QPointer<TfrmModel> FWindow;
};

QString pasteCmdHint(QObject* pSender)
{
    if (auto* action = qobject_cast<QAction*>(pSender))
        return action->statusTip().isEmpty() ? action->toolTip() : action->statusTip();
    return QString();
}

}  // namespace

QPoint TfrmMDI::FPasteMousePos(const TfrmModel* pWindow) const
{
    if (ModelZoom.MousePos)
        return ModelZoom.MousePos(pWindow);
    return pWindow->mapFromGlobal(QCursor::pos());
}

void TfrmMDI::actEditCopyExecute(QObject* pSender)
{
    if (TfrmModel* window = FModelWindow()) {
        window->FSetEditMode(0);
        Services.EditMode = 0;
        kWaitCursor wait;
        kClassCopyBuffer& buffer = EditorServices.CopyBuffer;
        buffer.PasteStepSameModel = 1;
        FCopyToBuffer(window);
        buffer.PasteTargetModelID = kPasteNoTarget;
        FUpdateActions();
        FHidePalette();
    }
    FShowStatusNoLog(pasteCmdHint(pSender));
}

bool TfrmMDI::FPasteBufferBounds(QRect& pBounds) const
{
    pBounds = QRect();
    const int count = EditorServices.ObjDataCount;
    if (count <= 0)
        return false;
    int left = 90000, top = 90000, right = -9000, bottom = -9000;
    for (int i = 0; i < count; ++i) {
        const kClassObjData& record = EditorServices.ObjDataBuffer[size_t(i)];
        left = std::min(left, record.Left);
        top = std::min(top, record.Top);
        right = std::max(right, record.Left + record.Width);
        bottom = std::max(bottom, record.Top + record.Height);
    }
    const kClassModelData& source = EditorServices.CopyBuffer.ModelData;
    const int shiftX = source.Zoom > 0 ? pasteCmdRound(source.ScrollX * 100 / source.Zoom) : source.ScrollX;
    const int shiftY = source.Zoom > 0 ? pasteCmdRound(source.ScrollY * 100 / source.Zoom) : source.ScrollY;
    pBounds.setCoords(left + shiftX, top + shiftY, right + shiftX, bottom + shiftY);
    return true;
}

void TfrmMDI::FZoomToNearestLevel(double pZoom)
{
    const double level = kClassModelZoom::cLevel(kClassModelZoom::cLevelIndex(pZoom));
    FZoomComboSync(level);
    ModelZoom.FZoomComboSync(level);
    TfrmModel* window = FModelWindow();
    if (window != nullptr && level != window->Zoom)
        ModelZoom.actViewZoomComboExecute(window);
}

bool TfrmMDI::FPasteBuffer(int pMode)
{
    TfrmModel* window = FModelWindow();
    kClassCopyBuffer& buffer = EditorServices.CopyBuffer;
    if (window == nullptr || EditorServices.ObjDataCount == 0)
        return false;
    const kClassModelData& source = buffer.ModelData;
    const QPoint mouse = FPasteMousePos(window);
    const bool mouseInDrawing = kClassModelZoom::FMouseInWorkArea(window, mouse);
    const int mode = pMode == 4 ? 3 : pMode;
    const bool withUndo = pMode != 4;
    kClassUndoStack& undo = EditorServices.UndoStack;
    if (withUndo)
        undo.cPush(window, QStringLiteral("Paste"));
    window->FDeselectAll();
    buffer.PasteOccMapCount = 0;

    // Placement: at the pointer when the buffer's centre can go there without the content's
    // left or top edge coming too close to the drawing's edge; else a step off the copy.
    bool atPointer = false;
    int dx = 0, dy = 0;
    const int scrollX = window->HorzScrollBar->value();
    const int scrollY = window->VertScrollBar->value();
    if (mouseInDrawing) {
        QRect bounds;
        FPasteBufferBounds(bounds);
        const int centreX = (bounds.left() + bounds.right()) / 2;
        const int centreY = (bounds.top() + bounds.bottom()) / 2;
        int x = mouse.x() > 0 ? mouse.x() + scrollX : mouse.x();
        int y = mouse.y() > 0 ? mouse.y() + scrollY : mouse.y();
        if (window->Zoom > 0) {
            x = pasteCmdRound(x * 100 / window->Zoom);
            y = pasteCmdRound(y * 100 / window->Zoom);
        }
        dx = x - centreX;
        dy = y - centreY;
        const int threshold = pasteCmdRound(window->Zoom * 35 / 100);
        atPointer = bounds.left() + dx >= threshold && bounds.top() + dy >= threshold;
    }

    int step = 0;
    if (window->ModelID == buffer.CopyModelID) {
        if (!atPointer)
            step = buffer.PasteStepSameModel++;
    } else if (window->ModelID != buffer.PasteTargetModelID) {
        buffer.PasteTargetModelID = window->ModelID;
        buffer.PasteStepOtherModel = 0;
    } else if (!atPointer) {
        step = ++buffer.PasteStepOtherModel;
    }

    // The buffer's positions are relative to the view at copy time: that view, at this zoom.
    const double ratio = source.Zoom > 0 ? window->Zoom / source.Zoom : 1.0;
    pasteCmdScrollTo(window, int(ratio * source.ScrollX), int(ratio * source.ScrollY));

    const kClassMethodology& methodology = Services.Methodology;
    const QString windowProject = window->DatabaseID.isEmpty() ? ExplorerServices.ProcessExplorer.ProjectID : window->DatabaseID;
    std::vector<int> kinds;
    kinds.reserve(size_t(EditorServices.ObjDataCount));
    for (int i = 0; i < EditorServices.ObjDataCount; ++i) {
        const kClassObjData& record = EditorServices.ObjDataBuffer[size_t(i)];
        int kind = mode;
        const auto defaultNamed = [&] {
            return kfgNormalizeText(record.Name).toUpper()
                   == kfgNormalizeText(methodology.cObjDataDefaultName(record.ObjectType, false)).toUpper();
        };
        if (mode == 2)
            kind = defaultNamed() ? 1 : 2;
        else if (mode == 3)
            kind = buffer.CopyProjectID == windowProject && methodology.cObjDataNameUniqueness(record.ObjectType)
                       ? (defaultNamed() ? 1 : 2)
                       : 1;
        kinds.push_back(kind);
    }
    // The paste costs what it pastes: one decision of what is refused, one read of the sources,
    // one transaction and one repaint for all of it. A run the server took as a deadlock's victim
    // kept nothing and the window shows what it showed before it: the paste runs again from the
    // buffer as it was (a conversion changes its records), as a save does, and only a last
    // refusal is told.
    const std::vector<kClassObjData> records(EditorServices.ObjDataBuffer.begin(),
                                             EditorServices.ObjDataBuffer.begin() + EditorServices.ObjDataCount);
    AdoQuery* query = window->cQuery();
    AdoWholeRun whole(query ? query->Connection() : nullptr);
    const bool written = whole.cRun([&] {
        bool again = whole.cRuns() > 1;
        // Rows the repository refused at once by a rule of its own on one of them: the paste is
        // made again a control at a time, and only the control refused is left out.
        for (const bool oneByOne : {false, true}) {
            if (again) {
                std::copy(records.begin(), records.end(), EditorServices.ObjDataBuffer.begin());
                buffer.PasteOccMapCount = 0;
                window->FDeselectAll();
            }
            pasteCmdRun run(window, kinds, again, oneByOne);
            for (int i = 0; i < EditorServices.ObjDataCount; ++i) {
                kClassObjData& record = EditorServices.ObjDataBuffer[size_t(i)];
                if (atPointer)
                    window->FPasteObject(record, kinds[size_t(i)], pMode == 4, dy, dx);
                else
                    window->FPasteObjectStep(record, kinds[size_t(i)], pMode == 4, step);
            }
            window->FFirstSelectedEnsure();
            for (int i = 0; i < buffer.CopyCxnCount && i < int(buffer.CxnDataBuffer.size()); ++i) {
                // A working copy: a replaced relationship type must not change the buffer.
                kClassCxnData record = buffer.CxnDataBuffer[size_t(i)];
                window->FCxnPaste(record);
            }
            const bool kept = run.cEnd(false);
            if (kept || !window->cPasteBatchRefused())
                return kept;
            again = true;
        }
        return false;
    });
    if (!written)
        window->cPasteRefusalTell();

    if (!atPointer) {
        FZoomToNearestLevel(source.Zoom);
        pasteCmdScrollTo(window, source.ScrollX, source.ScrollY);
    } else {
        pasteCmdScrollTo(window, scrollX, scrollY);
    }
    if (!written) {
        // The repository kept nothing and the window shows what it showed: no step to undo and no
        // change to save. The push is taken back whole: after an undo it appended the present
        // state, which must not stand as the newest snapshot in place of the undone ones.
        if (withUndo)
            undo.cPushWithdraw();
        window->cInvalidate();
        return false;
    }
    if (withUndo)
        undo.cPushLast(window);
    window->Changed = true;
    window->cInvalidate();
    TfrmModel::FApplyZOrder(window);
    return true;
}

void TfrmMDI::FPasteCommand(QObject* pSender, int pMode)
{
    kWaitCursor wait;
    try {
        if (pnlSidebar_Paste != nullptr && pnlSidebar_Paste->isVisible())
            pnlSidebar_Paste->hide();
        FHidePalette();
    } catch (...) {
    }
    QTreeWidgetItem* node = ExplorerServices.ProcessExplorer.CurrentNode;
    const bool pasted = FPasteBuffer(pMode);
    if (pasted && pMode == 5 && FModelWindow() != nullptr)
        FNamePositionAutoAll();
    if (ExplorerServices.ProcessExplorer.CurrentNode == nullptr && node != nullptr)
        ExplorerServices.ProcessExplorer.cNodeSelect(node);
    FUpdateActions();
    FShowStatusNoLog(pasteCmdHint(pSender));
}

void TfrmMDI::actEditPasteStructureExecute(QObject* pSender) { FPasteCommand(pSender, 0); }
void TfrmMDI::actEditPasteDefinitionExecute(QObject* pSender) { FPasteCommand(pSender, 1); }
void TfrmMDI::actEditPasteOccurrenceExecute(QObject* pSender) { FPasteCommand(pSender, 2); }
void TfrmMDI::actEditPasteHaldExecute(QObject* pSender) { FPasteCommand(pSender, 3); }
void TfrmMDI::actEditPasteWithFadExecute(QObject* pSender) { FPasteCommand(pSender, 4); }
void TfrmMDI::actEditPasteConvertExecute(QObject* pSender) { FPasteCommand(pSender, 5); }

void TfrmMDI::actPaste_ImageExecute(QObject*)
{
    if (auto* spacing = findChild<QWidget*>(QStringLiteral("pnlSidebar_Spacing")); spacing && spacing->isVisible())
        spacing->hide();
    if (pnlSidebar_Paste == nullptr) {
        pnlSidebar_Paste = new QFrame(this);
        pnlSidebar_Paste->setObjectName(QStringLiteral("pnlSidebar_Paste"));
        pnlSidebar_Paste->setFrameShape(QFrame::StyledPanel);
        const char* actions[] = {"actEditPasteStructure", "actEditPasteDefinition", "actEditPasteOccurrence",
                                 "actEditPasteHald", "actEditPasteWithFad", "actEditPasteConvert"};
        for (int i = 0; i < 6; ++i) {
            auto* button = new QToolButton(pnlSidebar_Paste);
            button->setObjectName(QStringLiteral("btnPaste0%1").arg(i + 1));
            button->setDefaultAction(cAction(QLatin1String(actions[i])));
            button->setToolButtonStyle(Qt::ToolButtonTextOnly);
            button->setGeometry(4, 4 + i * 40, 160, 40);
        }
        pnlSidebar_Paste->resize(168, 8 + 6 * 40);
    }
    const auto* image = findChild<QToolButton*>(QStringLiteral("btnPaste_Image"));
    const QWidget* group = image ? image->parentWidget() : nullptr;
    const int left = group ? group->mapTo(this, QPoint(0, 0)).x() + (group->width() - pnlSidebar_Paste->width()) / 2 : 0;
    const int top = pnlMenu_Full->y() + pnlMenu_Full->height() - (image ? image->height() : 0) - 20;
    pnlSidebar_Paste->move(left, top);
    pnlSidebar_Paste->raise();
    pnlSidebar_Paste->show();
}

void TfrmMDI::actPaste_SubmenuExecute(QObject* pSender)
{
    actPaste_ImageExecute(pSender);
}

void TfrmMDI::FConnectPasteCommands()
{
    const auto bind = [this](const char* pName, void (TfrmMDI::*pHandler)(QObject*)) {
        QAction* action = cAction(QLatin1String(pName));
        connect(action, &QAction::triggered, this, [this, action, pHandler] { (this->*pHandler)(action); });
    };
    bind("actEditCopy", &TfrmMDI::actEditCopyExecute);
    bind("actEditPasteStructure", &TfrmMDI::actEditPasteStructureExecute);
    bind("actEditPasteDefinition", &TfrmMDI::actEditPasteDefinitionExecute);
    bind("actEditPasteOccurrence", &TfrmMDI::actEditPasteOccurrenceExecute);
    bind("actEditPasteHald", &TfrmMDI::actEditPasteHaldExecute);
    bind("actEditPasteWithFad", &TfrmMDI::actEditPasteWithFadExecute);
    bind("actEditPasteConvert", &TfrmMDI::actEditPasteConvertExecute);
    bind("actPaste_Image", &TfrmMDI::actPaste_ImageExecute);
    bind("actPaste_Submenu", &TfrmMDI::actPaste_SubmenuExecute);
}
