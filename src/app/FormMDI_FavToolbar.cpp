// The favourites toolbar under the ribbon and the small handlers that close the ribbon's and the
// sidebar's pop-ups when the pointer moves on toward a neighbour.

#include "app/FormMDI.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Each favourite button runs its action and shows its state.
constexpr const char* kFavButtons[][2] = {
    {"btnFav_PasteDefinition", "actEditPasteDefinition"},
    {"btnFav_PasteOccurrence", "actEditPasteOccurrence"},
    {"btnFav_PasteHald", "actEditPasteHald"},
    {"btnFav_ViewZoomOut", "actViewZoomOut"},
    {"btnFav_ViewZoomReset", "actViewZoomReset"},
    {"btnFav_ViewZoomIn", "actViewZoomIn"},
    {"btnFav_ExplorerShowHide", "actExplorerShowHide"},
    {"btnFav_ExplorerLevelPrevious", "actExplorerLevelPrevious"},
    {"btnFav_ExplorerLevelNext", "actExplorerLevelNext"},
    {"btnFav_ExplorerLevelMacro", "actExplorerLevelMacro"},
    {"btnFav_ExplorerLevelUp", "actExplorerLevelUp"},
    {"btnFav_ExplorerLevelDown", "actExplorerLevelDown"},
};

// A pointer over the first control closes the second pop-up. The strips and buttons beside a
// pop-up are its neighbours: reaching one means the user has left the pop-up.
constexpr const char* kPopupNeighbours[][2] = {
    {"pnlHide_Paste", "pnlSidebar_Paste"},
    {"pnlPopup_Body", "pnlSidebar_Paste"},
    {"pnlHide_Spacing", "pnlSidebar_Spacing"},
    {"btnEditClear", "pnlSidebar_Paste"},
    {"btnSpacing_Image", "pnlSidebar_Paste"},
    {"btnPaste_Image", "pnlSidebar_Spacing"},
    {"btnObjConsolidate", "pnlSidebar_Spacing"},
    {"pnlTitleSidebarShapes", "pnlSidebar_Shapes"},
    {"pnlTitleSidebarTitles", "pnlSidebar_Titles"},
    {"pnlTitleSidebarTasks", "pnlSidebar_Tasks"},
    {"pnlTitleSidebarGateways", "pnlSidebar_Gateways"},
    {"pnlTitleSidebarEventsStart", "pnlSidebar_EventsStart"},
    {"pnlTitleSidebarEventsInter", "pnlSidebar_EventsInter"},
    {"pnlTitleSidebarEventsEnd", "pnlSidebar_EventsEnd"},
};

// Watches the whole application: the pop-ups and their neighbours are made by several builders,
// some after this window, so the pointer is matched by control name when it arrives.
class favPopupWatcher : public QObject
{
public:
    explicit favPopupWatcher(TfrmMDI* pMain) : QObject(pMain), mMain(pMain) {}

    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        const QEvent::Type type = pEvent->type();
        if (type != QEvent::MouseMove && type != QEvent::Enter && type != QEvent::HoverMove)
            return false;
        auto* widget = qobject_cast<QWidget*>(pWatched);
        if (!widget || widget->window() != mMain)
            return false;
        const QString name = widget->objectName();
        if (name.isEmpty())
            return false;
        for (const auto& pair : kPopupNeighbours)
            if (name == QLatin1String(pair[0]))
                mMain->FPopupHide(pair[1]);
        return false;
    }

private:
    TfrmMDI* mMain;
};

}  // namespace

void TfrmMDI::FBuildFavToolbar()
{
    auto* column = centralWidget() ? qobject_cast<QVBoxLayout*>(centralWidget()->layout()) : nullptr;
    pnlMenu_FavToolbar = new QFrame(centralWidget());
    pnlMenu_FavToolbar->setObjectName(QStringLiteral("pnlMenu_FavToolbar"));
    pnlMenu_FavToolbar->setAutoFillBackground(true);
    auto* row = new QHBoxLayout(pnlMenu_FavToolbar);
    row->setContentsMargins(4, 1, 4, 1);
    row->setSpacing(2);
    for (const auto& fav : kFavButtons) {
        auto* button = new QToolButton(pnlMenu_FavToolbar);
        button->setObjectName(QLatin1String(fav[0]));
        button->setAutoRaise(true);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        if (QAction* action = cAction(QLatin1String(fav[1])))
            button->setDefaultAction(action);
        row->addWidget(button);
    }
    row->addStretch(1);
    if (column) {
        const int menuAt = column->indexOf(pnlMenu_Full);
        column->insertWidget(menuAt >= 0 ? menuAt + 1 : 0, pnlMenu_FavToolbar);
    }

    ckbViewFavToolbar = new QCheckBox(QStringLiteral("Mostrar favoritos"), this);
    ckbViewFavToolbar->setObjectName(QStringLiteral("ckbViewFavToolbar"));
    ckbViewFavToolbar->setToolTip(QStringLiteral("Mostrar toolbar con funciones más utilizadas"));
    ckbViewFavToolbar->setChecked(ViewFavToolbar);
    // In the ribbon group "Toolbar con favoritos", above its caption.
    if (QLabel* caption = GroupLabels.value(QStringLiteral("lblMenuView_50"))) {
        ckbViewFavToolbar->setParent(caption->parentWidget());
        if (auto* groupColumn = qobject_cast<QVBoxLayout*>(caption->parentWidget()->layout()))
            groupColumn->insertWidget(groupColumn->indexOf(caption), ckbViewFavToolbar);
    } else {
        ckbViewFavToolbar->setVisible(false);
    }
    connect(ckbViewFavToolbar, &QCheckBox::clicked, this, [this] { ckbViewFavToolbarClick(); });
    qApp->installEventFilter(new favPopupWatcher(this));
}

void TfrmMDI::ckbViewFavToolbarClick()
{
    FHidePalette();
    ViewFavToolbar = ckbViewFavToolbar->isChecked();
    pnlMenu_FavToolbar->setVisible(ViewFavToolbar);
}

void TfrmMDI::FFavToolbarApplyOption()
{
    if (!ckbViewFavToolbar)
        return;
    ckbViewFavToolbar->setChecked(ViewFavToolbar);
    pnlMenu_FavToolbar->setVisible(ViewFavToolbar);
}

bool TfrmMDI::FPopupHide(const char* pPopupName)
{
    auto* popup = findChild<QWidget*>(QLatin1String(pPopupName));
    if (!popup || !popup->isVisible())
        return false;
    popup->setVisible(false);
    return true;
}
