// The process explorer's own events: one click at a time, keys that never move the selection,
// double clicks that do not undo their own expansion, the painted selection, the action popup
// of a right click and the explorer's width steps.

#include "app/FormMDI.h"

#include "editor/TfrmModel.h"
#include "explorer/kClassProcessExplorer.h"
#include "explorer/kfgExplorerImages.h"
#include "util/kfgControls.h"
#include "util/kfgSmallTests.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFrame>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTreeWidget>
#include <QWheelEvent>

#include <algorithm>

namespace {

// Clicks closer together than this (0.5184 s, the six millionths of a day the explorer always
// used) are taken as one.
constexpr qint64 kTreeClickPauseMs = 519;
// A double click must not undo the expansion or collapse its first click made.
constexpr int kTreeToggleGuardMs = 500;

// The popup's buttons and their actions, in popup order. The defragmentation has a button of its
// own: it is reachable from nowhere else, and the deletion that leaves fragments behind is.
constexpr int kTreePopupCount = 12;
constexpr const char* kTreePopupActions[kTreePopupCount] = {
    "actProjectReorganize", "actProjectDefrag",  "actProjectStatistics", "actProjectRename",
    "actProjectDelete",     "actGroupCreate",    "actGroupRename",       "actGroupDelete",
    "actModelOneCreate",    "actModelOneRename", "actModelOneDelete",    "actModelDeleteSublevel"};
constexpr const char* kTreePopupButtons[kTreePopupCount] = {
    "btnProjectReorganize", "btnProjectDefrag",  "btnProjectStatistics", "btnProjectRename",
    "btnProjectDelete",     "btnGroupCreate",    "btnGroupRename",       "btnGroupDelete",
    "btnModelOneCreate",    "btnModelOneRename", "btnModelOneDelete",    "btnModelDeleteSublevel"};

// The tree's mouse and key events go to the main window's handlers; the tree's own reactions
// (selection by keys or letters, selection on press) are suppressed. A press that the window has
// turned into the selection of the pressed node is then also given to the tree, so that Qt's own
// drag start sees it: dragging a node is how projects, groups and models are copied and moved.
class teTreeFilter : public QObject
{
public:
    teTreeFilter(TfrmMDI* pWindow, QObject* pParent) : QObject(pParent), mWindow(pWindow) {}

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        // Only input reaches the window's handlers: other events also come while it is destroyed.
        switch (pEvent->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
        case QEvent::Wheel:
            break;
        default:
            return false;
        }
        QTreeWidget* tree = mWindow->treProcessExplorer;
        switch (pEvent->type()) {
        case QEvent::KeyPress:
            // Every key in the tree is a main-window shortcut; none moves the selection.
            mWindow->FlagAllowTreeChange = false;
            mWindow->FormKeyDown(tree, static_cast<QKeyEvent*>(pEvent));
            mWindow->FlagAllowTreeChange = true;
            return true;
        case QEvent::KeyRelease:
            mWindow->FlagAllowTreeChange = true;
            return true;
        default:
            break;
        }
        if (pWatched != tree->viewport())
            return false;
        switch (pEvent->type()) {
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(pEvent);
            const QPoint point = mouse->position().toPoint();
            mPressPassed = false;
            // The expand button answers before the press selects: a project's whole row selects
            // it, and the selection's mark refuses every expansion until the release, so the
            // arrow of a project already selected needed a double click.
            const bool toggled = mouse->button() == Qt::LeftButton && toggleOnButton(point);
            mWindow->treProcessExplorerMouseDown(mouse->button(), point.x(), point.y());
            if (mouse->button() != Qt::LeftButton || toggled)
                return true;
            // The node the press selected may start a drag; any other press stays the window's.
            QTreeWidgetItem* node = tree->itemAt(point);
            mPressPassed = node && node == mWindow->ExplorerServices.ProcessExplorer.CurrentNode && tree->dragEnabled();
            mPressPoint = point;
            return !mPressPassed;
        }
        case QEvent::MouseButtonDblClick: {
            auto* mouse = static_cast<QMouseEvent*>(pEvent);
            const QPoint point = mouse->position().toPoint();
            mPressPassed = false;
            mWindow->treProcessExplorerMouseDown(mouse->button(), point.x(), point.y());
            if (mouse->button() == Qt::LeftButton && !toggleOnButton(point)) {
                QTreeWidgetItem* node = tree->itemAt(point);
                if (node && node->childCount() > 0
                    && (kfgTreeNodeLevel(node) == 0 || kfgTreeIsOnItem(tree, point.x(), point.y())))
                    toggle(node);
            }
            return true;
        }
        case QEvent::MouseButtonRelease: {
            if (mReplaying)
                return false;
            mWindow->treProcessExplorerMouseUp();
            const bool passed = mPressPassed;
            mPressPassed = false;
            if (!passed)
                return true;
            // The tree ends its press where it began: a release over another row (after a drag)
            // must not select that row behind the explorer's back.
            auto* mouse = static_cast<QMouseEvent*>(pEvent);
            if (mouse->position().toPoint() == mPressPoint)
                return false;
            QMouseEvent atPress(QEvent::MouseButtonRelease, QPointF(mPressPoint),
                                tree->viewport()->mapToGlobal(QPointF(mPressPoint)), mouse->button(), mouse->buttons(),
                                mouse->modifiers());
            mReplaying = true;
            QCoreApplication::sendEvent(tree->viewport(), &atPress);
            mReplaying = false;
            return true;
        }
        case QEvent::MouseMove:
            mWindow->treProcessExplorerMouseMove();
            // Without a press given to the tree a held button must not select rows by sweeping.
            return !mPressPassed && static_cast<QMouseEvent*>(pEvent)->buttons() != Qt::NoButton;
        case QEvent::Wheel:
            mWindow->FTreeWheel(static_cast<QWheelEvent*>(pEvent)->angleDelta().y());
            return true;
        default:
            return false;
        }
    }

private:
    // A press on a node's expand button opens or closes it; true when the point was on one.
    bool toggleOnButton(const QPoint& pPoint)
    {
        QTreeWidget* tree = mWindow->treProcessExplorer;
        QTreeWidgetItem* node = tree->itemAt(pPoint);
        if (!node || node->childCount() == 0)
            return false;
        const QRect row = tree->visualItemRect(node);
        if (pPoint.x() >= row.left() || pPoint.x() < row.left() - tree->indentation())
            return false;
        toggle(node);
        return true;
    }
    void toggle(QTreeWidgetItem* pNode)
    {
        if (pNode->isExpanded()) {
            if (mWindow->treProcessExplorerCollapsing(pNode))
                pNode->setExpanded(false);
        } else if (mWindow->treProcessExplorerExpanding(pNode)) {
            pNode->setExpanded(true);
        }
    }

    TfrmMDI* mWindow;
    // The last left press was handed on to the tree (its release follows it there), and where.
    bool mPressPassed = false;
    QPoint mPressPoint;
    // A release the filter itself gives to the tree.
    bool mReplaying = false;
};

// The node pictures of imgProcessExplorer; the selected row in bold black on red; during a drag
// the drop target row in green (a drop would act), silver (refused) or blue (no target node, as
// while the pointer is over the tree's empty space).
class teRowDelegate : public QStyledItemDelegate
{
public:
    teRowDelegate(TfrmMDI* pWindow, QObject* pParent) : QStyledItemDelegate(pParent), mWindow(pWindow) {}

protected:
    void initStyleOption(QStyleOptionViewItem* pOption, const QModelIndex& pIndex) const override
    {
        QStyledItemDelegate::initStyleOption(pOption, pIndex);
        const auto* tree = qobject_cast<const QTreeWidget*>(pOption->widget);
        QTreeWidgetItem* node = tree ? tree->itemFromIndex(pIndex) : nullptr;
        const bool selected = pOption->state & QStyle::State_Selected;
        const std::vector<QPixmap>& images = kfgExplorerImageList();
        const int image = kfgExplorerNodeShownImage(node, selected);
        if (node && image >= 0 && image < int(images.size())) {
            // The picture as drawn, also on the selected row (no tint of the selection colour).
            QIcon icon(images[size_t(image)]);
            icon.addPixmap(images[size_t(image)], QIcon::Selected);
            pOption->icon = icon;
            pOption->features |= QStyleOptionViewItem::HasDecoration;
            pOption->decorationSize = QSize(16, 16);
        }
        if (node && !selected && mWindow->DropHiliteNode.isValid() && mWindow->DropHiliteNode == pIndex) {
            const QColor back = !mWindow->DragTargetNode ? QColor(93, 132, 255)
                                : mWindow->DropKind != 0 ? QColor(60, 179, 113)
                                                         : QColor(192, 192, 192);
            pOption->backgroundBrush = QBrush(back);
            pOption->palette.setColor(QPalette::Text, Qt::white);
            return;
        }
        if (!selected)
            return;
        pOption->font.setBold(true);
        pOption->backgroundBrush = QBrush(QColor(255, 0, 0));
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            pOption->palette.setColor(group, QPalette::Highlight, QColor(255, 0, 0));
            pOption->palette.setColor(group, QPalette::HighlightedText, Qt::black);
        }
    }

private:
    TfrmMDI* mWindow;
};

// While the popup is open it sees every event of the application first.
class tePopupFilter : public QObject
{
public:
    tePopupFilter(TfrmMDI* pWindow, QObject* pParent) : QObject(pParent), mWindow(pWindow) {}

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        return mWindow->FPopupMessageHook(pWatched, pEvent);
    }

private:
    TfrmMDI* mWindow;
};

QPersistentModelIndex teTopItem(QTreeWidget* pTree)
{
    return QPersistentModelIndex(pTree->indexFromItem(pTree->itemAt(QPoint(1, 1))));
}

}  // namespace

void TfrmMDI::FConnectTreeEvents()
{
    // Moves without a button reach the explorer too: an object armed on the palette follows the
    // pointer there, or its placement ends once it has been in the diagram.
    treProcessExplorer->viewport()->setMouseTracking(true);
    auto* filter = new teTreeFilter(this, this);
    treProcessExplorer->installEventFilter(filter);
    treProcessExplorer->viewport()->installEventFilter(filter);
    treProcessExplorer->setItemDelegate(new teRowDelegate(this, treProcessExplorer));
    // The branch column of the selected row in the same red as the row.
    QPalette treePalette = treProcessExplorer->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        treePalette.setColor(group, QPalette::Highlight, QColor(255, 0, 0));
    treProcessExplorer->setPalette(treePalette);
    treProcessExplorer->setExpandsOnDoubleClick(false);
    connect(treProcessExplorer, &QTreeWidget::currentItemChanged, this, [this] {
        treProcessExplorerChanging();
        treProcessExplorerChanged();
    });
    connect(treProcessExplorer, &QTreeWidget::itemExpanded, this, [this] { treProcessExplorerChanged(); });
    connect(treProcessExplorer, &QTreeWidget::itemCollapsed, this, [this] { treProcessExplorerChanged(); });

    // The action popup: a title over a column of buttons, each running its action.
    pnlSidebar_Explorer = new QFrame(this);
    pnlSidebar_Explorer->setObjectName(QStringLiteral("pnlSidebar_Explorer"));
    pnlSidebar_Explorer->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnlSidebar_Explorer->setAutoFillBackground(true);
    pnlSidebar_Explorer->setVisible(false);
    pnlPopup_Top = new QLabel(QStringLiteral("ACTIONS FOR PROJECT"), pnlSidebar_Explorer);
    pnlPopup_Top->setObjectName(QStringLiteral("pnlPopup_Top"));
    pnlPopup_Top->setGeometry(2, 2, 200, 22);
    pnlPopup_Menu = new QFrame(pnlSidebar_Explorer);
    pnlPopup_Menu->setObjectName(QStringLiteral("pnlPopup_Menu"));
    pnlPopup_Menu->move(2, 26);
    for (int i = 0; i < kTreePopupCount; ++i) {
        auto* button = new QToolButton(pnlPopup_Menu);
        button->setObjectName(QLatin1String(kTreePopupButtons[i]));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setAutoRaise(true);
        if (QAction* action = cAction(QLatin1String(kTreePopupActions[i])))
            button->setDefaultAction(action);
        button->setGeometry(8, 0, 100, 24);
        button->setVisible(false);
        PopupButtons[i] = button;
    }

    connect(cAction(QStringLiteral("actExplorerWidthIncrease")), &QAction::triggered, this,
            [this] { actExplorerWidthIncreaseExecute(); });
    connect(cAction(QStringLiteral("actExplorerWidthDecrease")), &QAction::triggered, this,
            [this] { actExplorerWidthDecreaseExecute(); });
    const auto bind = [this](const char* pName, void (TfrmMDI::*pHandler)()) {
        if (QAction* action = cAction(QLatin1String(pName)))
            connect(action, &QAction::triggered, this, [this, pHandler] { (this->*pHandler)(); });
    };
    bind("actExplorerShowHide", &TfrmMDI::actExplorerShowHideExecute);
    bind("actExplorerLevelPrevious", &TfrmMDI::actExplorerLevelPreviousExecute);
    bind("actExplorerLevelNext", &TfrmMDI::actExplorerLevelNextExecute);
    bind("actExplorerLevelMacro", &TfrmMDI::actExplorerLevelMacroExecute);
    bind("actExplorerLevelUp", &TfrmMDI::actExplorerLevelUpExecute);
    bind("actExplorerLevelDown", &TfrmMDI::actExplorerLevelDownExecute);
}

void TfrmMDI::FDisconnectTreeEvents()
{
    // The tree and the popup outlive this window's own part while it is destroyed.
    disconnect(treProcessExplorer, nullptr, this, nullptr);
    delete PopupMessageHook;
    PopupMessageHook = nullptr;
    PopupControl = nullptr;
}

void TfrmMDI::treProcessExplorerMouseDown(Qt::MouseButton pButton, int pX, int pY)
{
    if (!FlagExplorerReady || FlagTreeSelecting || SelectingNode || FlagModelOpening)
        return;
    const QDateTime now = QDateTime::currentDateTime();
    if (LastTreeClickTime.isValid() && LastTreeClickTime.msecsTo(now) >= 0
        && LastTreeClickTime.msecsTo(now) < kTreeClickPauseMs)
        return;
    LastTreeClickTime = now;
    QTreeWidgetItem* node = treProcessExplorer->itemAt(QPoint(pX, pY));
    if (!node)
        return;
    if (pButton == Qt::LeftButton) {
        // A project reacts anywhere on its row; other nodes only on their icon and text.
        if (kfgTreeNodeLevel(node) != 0 && !kfgTreeIsOnItem(treProcessExplorer, pX, pY))
            return;
        TreeTopItem = teTopItem(treProcessExplorer);
        FlagTreeSelecting = true;
        FTreeNodeSelect(node);
        return;
    }
    FTreeNodeSelect(node);
    FExplorerPopupPrepare(node);
    if (FExplorerPopupLayout())
        FExplorerPopupPlace(node, pY);
    FExplorerPopupShow();
}

void TfrmMDI::treProcessExplorerMouseUp()
{
    if (!FlagTreeSelecting)
        return;
    FlagTreeSelecting = false;
    FTreeScrollHome();
}

void TfrmMDI::treProcessExplorerMouseMove()
{
    QWidget* viewport = treProcessExplorer->viewport();
    if (FlagModelOpening) {
        viewport->setCursor(Qt::WaitCursor);
        return;
    }
    TfrmModel* model = FModelWindow();
    if (!model || Services.EditMode != 3) {
        viewport->setCursor(Qt::ArrowCursor);
        return;
    }
    // An object taken from the palette: once it has been in the diagram, coming back to the
    // explorer ends its placement; before that its ghost follows the pointer.
    if (model->GhostEntered) {
        FSetEditMode();
        return;
    }
    const QPoint point = model->FMousePos();
    model->FSetGhostPoint(point.x(), point.y());
}

bool TfrmMDI::treProcessExplorerExpanding(QTreeWidgetItem* pNode)
{
    if (FlagTreeSelecting)
        return false;
    const QDateTime now = QDateTime::currentDateTime();
    const QPersistentModelIndex node(treProcessExplorer->indexFromItem(pNode));
    if (LastCollapsedNode.isValid() && node == LastCollapsedNode
        && kfgWithinMilliseconds(kTreeToggleGuardMs, LastCollapseTime, now))
        return false;
    LastExpandedNode = node;
    LastExpandTime = now;
    TreeTopItem = teTopItem(treProcessExplorer);
    return true;
}

bool TfrmMDI::treProcessExplorerCollapsing(QTreeWidgetItem* pNode)
{
    if (FlagTreeSelecting)
        return false;
    const QDateTime now = QDateTime::currentDateTime();
    const QPersistentModelIndex node(treProcessExplorer->indexFromItem(pNode));
    if (LastExpandedNode.isValid() && node == LastExpandedNode
        && kfgWithinMilliseconds(kTreeToggleGuardMs, LastExpandTime, now))
        return false;
    LastCollapsedNode = node;
    LastCollapseTime = now;
    TreeTopItem = teTopItem(treProcessExplorer);
    return true;
}

void TfrmMDI::treProcessExplorerChanging()
{
    FlagTreeSelecting = false;
}

void TfrmMDI::treProcessExplorerChanged()
{
    // A remembered row that went with a rebuilt, copied or deleted node is invalid by now.
    if (TreeTopItem.isValid() && TreeTopItem != teTopItem(treProcessExplorer))
        treProcessExplorer->scrollTo(TreeTopItem, QAbstractItemView::PositionAtTop);
    FTreeScrollHome();
}

void TfrmMDI::FTreeWheel(int pDelta)
{
    // One line per turn of the wheel, whatever the system's setting.
    if (pDelta == 0 || !pnlProcessExplorer->isVisible() || pnlProcessExplorer->width() <= 20)
        return;
    if (QScrollBar* bar = treProcessExplorer->verticalScrollBar())
        bar->triggerAction(pDelta > 0 ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd);
}

void TfrmMDI::FTreeScrollHome()
{
    if (QScrollBar* bar = treProcessExplorer->horizontalScrollBar(); bar && bar->value() != 0)
        bar->setValue(0);
}

void TfrmMDI::FTreeNodeExpand(QTreeWidgetItem* pNode)
{
    QTreeWidgetItem* node = pNode ? pNode : ExplorerServices.ProcessExplorer.CurrentNode;
    if (node)
        node->setExpanded(true);
}

void TfrmMDI::FExplorerPopupPrepare(QTreeWidgetItem* pNode)
{
    if (!pNode)
        return;
    const int level = kfgTreeNodeLevel(pNode);
    const char* title = level == 0   ? "Acciones para el proyecto"
                        : level == 1 ? "Acciones para el grupo"
                        : level == 2 ? "Acciones para el modelo de nivel 1"
                                     : "Acciones para el modelo";
    pnlPopup_Top->setText(QString::fromUtf8(title));
    QStringList offered;
    switch (level) {
    case 0:
        offered = {"actProjectReorganize", "actProjectDefrag", "actProjectStatistics", "actProjectRename",
                   "actProjectDelete",     "actGroupCreate"};
        break;
    case 1:
        offered = {"actGroupRename", "actGroupDelete", "actModelOneCreate"};
        break;
    case 2:
        offered = {"actModelOneRename", "actModelOneDelete"};
        break;
    default:
        offered = {"actModelDeleteSublevel"};
        break;
    }
    // The buttons are shown and hidden, never the actions: a hidden action counts as disabled
    // for good, and its shortcut (F2 renames) would stop working with it.
    for (int i = 0; i < kTreePopupCount; ++i) {
        const QAction* action = cAction(QLatin1String(kTreePopupActions[i]));
        PopupOffered[size_t(i)] = action && offered.contains(QLatin1String(kTreePopupActions[i])) && action->isEnabled();
    }
    if (level >= 2) {
        QAction* remove = cAction(QLatin1String(level == 2 ? "actModelOneDelete" : "actModelDeleteSublevel"));
        if (remove) {
            const bool children = pNode->childCount() > 0;
            const QString separator = children && level > 2 ? QStringLiteral("  /   ") : QStringLiteral("  /  ");
            // A "&" of the name is a letter of it, not the mark of a shortcut key.
            QString name = pNode->text(0);
            name.replace(QLatin1Char('&'), QStringLiteral("&&"));
            remove->setText((children ? QStringLiteral("Borrar modelo con subniveles") : QStringLiteral("Borrar modelo"))
                            + separator + name);
            remove->setProperty("ImageIndex", children ? 10 : 9);
        }
    }
}

int TfrmMDI::FSpeedButtonWidth(const QToolButton* pButton)
{
    if (!pButton)
        return 0;
    // The caption as it shows: a single "&" marks the shortcut key and is not drawn, "&&" draws one.
    const QString caption = pButton->text();
    QString text;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] != u'&')
            text += caption[i];
        else if (i + 1 < caption.size() && caption[i + 1] == u'&')
            text += caption[++i];
    }
    const int textWidth = text.isEmpty() ? 0 : pButton->fontMetrics().horizontalAdvance(text);
    const int glyphWidth = pButton->icon().isNull() ? 0 : pButton->iconSize().width();
    const int spacing = textWidth > 0 && glyphWidth > 0 ? 4 : 0;
    const bool stacked = pButton->toolButtonStyle() == Qt::ToolButtonTextUnderIcon;
    const int content = stacked ? std::max(textWidth, glyphWidth) : textWidth + glyphWidth + spacing;
    return content + 8;
}

bool TfrmMDI::FExplorerPopupLayout()
{
    if (std::none_of(PopupOffered.cbegin(), PopupOffered.cend(), [](bool pOffered) { return pOffered; }))
        return false;
    int top = 8;
    int width = 0;
    for (int i = 0; i < kTreePopupCount; ++i) {
        QToolButton* button = PopupButtons[size_t(i)];
        if (!PopupOffered[size_t(i)]) {
            button->setVisible(false);
            continue;
        }
        button->move(button->x(), top);
        button->setVisible(true);
        top += button->height();
        width = std::max(width, FSpeedButtonWidth(button));
    }
    for (QToolButton* button : PopupButtons)
        button->resize(width, button->height());
    const int panelWidth = width + 2 * (PopupButtons[0]->x() + pnlPopup_Menu->x());
    pnlPopup_Menu->resize(panelWidth - 2 * pnlPopup_Menu->x(), top + 6);
    pnlPopup_Top->resize(panelWidth - 4, pnlPopup_Top->height());
    pnlSidebar_Explorer->resize(panelWidth, pnlPopup_Menu->y() + pnlPopup_Menu->height() + 10);
    return true;
}

void TfrmMDI::FExplorerPopupPlace(QTreeWidgetItem* pNode, int pY)
{
    const QRect row = treProcessExplorer->visualItemRect(pNode);
    const bool lower = pY >= treProcessExplorer->viewport()->height() / 2;
    if (row.isEmpty()) {
        pnlSidebar_Explorer->move(-10, lower ? -34 - pnlSidebar_Explorer->height() : -13);
        return;
    }
    const QPoint topLeft = treProcessExplorer->viewport()->mapTo(this, row.topLeft());
    const QPoint bottom = treProcessExplorer->viewport()->mapTo(this, row.bottomLeft());
    pnlSidebar_Explorer->move(topLeft.x(), lower ? topLeft.y() - 1 - pnlSidebar_Explorer->height() : bottom.y() + 2);
}

void TfrmMDI::FExplorerPopupShow()
{
    if (!PopupMessageHook) {
        PopupMessageHook = new tePopupFilter(this, this);
        qApp->installEventFilter(PopupMessageHook);
    }
    PopupControl = pnlSidebar_Explorer;
    pnlSidebar_Explorer->raise();
    pnlSidebar_Explorer->setVisible(true);
}

void TfrmMDI::FExplorerPopupClose()
{
    if (PopupMessageHook) {
        qApp->removeEventFilter(PopupMessageHook);
        PopupMessageHook->deleteLater();
        PopupMessageHook = nullptr;
    }
    if (PopupControl)
        PopupControl->setVisible(false);
    PopupControl = nullptr;
}

bool TfrmMDI::FPopupOwnsEvent(QObject* pWatched, QEvent* pEvent) const
{
    if (!PopupControl || !PopupControl->isVisible() || !pWatched || !pWatched->isWidgetType())
        return false;
    auto* target = static_cast<QWidget*>(pWatched);
    if (target == PopupControl || PopupControl->isAncestorOf(target))
        return true;
    if (pEvent->type() == QEvent::MouseButtonPress || pEvent->type() == QEvent::MouseButtonDblClick) {
        const QPoint global = static_cast<QMouseEvent*>(pEvent)->globalPosition().toPoint();
        return PopupControl->rect().contains(PopupControl->mapFromGlobal(global));
    }
    return false;
}

bool TfrmMDI::FPopupMessageHook(QObject* pWatched, QEvent* pEvent)
{
    if (!PopupControl || !PopupControl->isVisible())
        return false;
    switch (pEvent->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // A press reaches the widget under the pointer only; the popup closes on presses elsewhere.
        if (pWatched->isWidgetType() && !FPopupOwnsEvent(pWatched, pEvent))
            FExplorerPopupClose();
        return false;
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(pEvent)->key() == Qt::Key_Escape) {
            FExplorerPopupClose();
            return true;
        }
        return false;
    case QEvent::ApplicationDeactivate:
        FExplorerPopupClose();
        return false;
    case QEvent::WindowBlocked:
        // A dialog or question opened over the window (the popup's own command, as a rule): the
        // popup must not stay drawn behind it.
        if (pWatched == this)
            FExplorerPopupClose();
        return false;
    default:
        return false;
    }
}

void TfrmMDI::FExplorerSetWidth(int pWidth)
{
    if (auto* splitter = qobject_cast<QSplitter*>(pnlProcessExplorer->parentWidget())) {
        QList<int> sizes = splitter->sizes();
        const int total = sizes.value(0) + sizes.value(1);
        splitter->setSizes({pWidth, std::max(0, total - pWidth)});
    }
    pnlProcessExplorer->resize(pWidth, pnlProcessExplorer->height());
}

void TfrmMDI::actExplorerWidthIncreaseExecute()
{
    const int width = pnlProcessExplorer->width();
    if (width <= 830 && width < 0.45 * this->width()) {
        FExplorerSetWidth(width + 60);
        ExplorerWidth = width + 60;
    }
    if (auto* model = dynamic_cast<TfrmModel*>(Services.pModelWindow))
        TfrmModel::FResizeWorkArea(model);
}

void TfrmMDI::actExplorerWidthDecreaseExecute()
{
    const int width = pnlProcessExplorer->width();
    if (width > 339) {
        FExplorerSetWidth(width - 60);
        ExplorerWidth = width - 60;
    }
    if (auto* model = dynamic_cast<TfrmModel*>(Services.pModelWindow))
        TfrmModel::FResizeWorkArea(model);
}
