/*
 * Builds the ribbon's header row, switches its pages and folds it away, and adds a few small
 * helpers for the main window. FBuildTabBar must run after the headers and their layout exist; it
 * adds the toggle panel and the underline strip, then selects the starting header. A header click
 * goes through FSelectMenuTab, which keeps the checked header, the shown page and the underline in
 * step. Both that path and the toggle panel end in FToggleRibbonPanel when the ribbon has to open.
 * No flag records the folded state: it is read from the height of pnlMenu_Full.
 */
#include "app/FormMDI.h"

#include "app/kfgSupportLinks.h"
#include "editor/TfrmModel.h"
#include "editor/kClassCopyBuffer.h"
#include "util/kfgMessages.h"
#include "util/kfgShell.h"
#include "util/kfgText.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>

namespace {

// Also the test for the folded state: FSelectMenuTab and FToggleRibbonPanel compare the panel's
// height with this value, so any other code that folds the ribbon must use exactly this height.
constexpr int kTabBarCollapsedHeight = 26;
constexpr int kTabBarExpandedHeight = 128;

// The show and hide pictures of the ribbon button: a small chevron pointing down (show) or up.
QPixmap tabBarChevron(bool pDown)
{
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 2));
    if (pDown)
        painter.drawPolyline(QPolygon({QPoint(3, 6), QPoint(8, 11), QPoint(13, 6)}));
    else
        painter.drawPolyline(QPolygon({QPoint(3, 10), QPoint(8, 5), QPoint(13, 10)}));
    return QPixmap::fromImage(image);
}

// The ribbon toggle: a click on the panel, or on either picture in it, runs the handler once.
class tabBarClickFrame : public QFrame
{
public:
    tabBarClickFrame(QWidget* pParent, std::function<void()> pClick) : QFrame(pParent), FClick(std::move(pClick)) {}

protected:
    // Accepting the press makes this frame receive the matching release. QFrame would ignore it,
    // and both events would go to the parent.
    void mousePressEvent(QMouseEvent* pEvent) override { pEvent->accept(); }
    void mouseReleaseEvent(QMouseEvent* pEvent) override
    {
        pEvent->accept();
        if (FClick)
            FClick();
    }

private:
    std::function<void()> FClick;
};

}  // namespace

void TfrmMDI::FBuildTabBar()
{
    // The row of the ribbon that holds the headers.
    auto* column = qobject_cast<QVBoxLayout*>(pnlMenu_Full->layout());
    QHBoxLayout* tabRow = nullptr;
    int tabRowAt = -1;
    // A missing column layout ends the loop at once. Items that are plain widgets or spacers give
    // a null layout, which the cast passes on as null, so they are skipped.
    for (int i = 0; column && i < column->count() && !tabRow; ++i) {
        auto* row = qobject_cast<QHBoxLayout*>(column->itemAt(i)->layout());
        if (row && row->indexOf(MenuTitlePanels[0]) >= 0) {
            tabRow = row;
            tabRowAt = i;
        }
    }
    // Without the header row nothing is created, which is why the other methods test these widgets
    // for null before using them.
    if (!tabRow)
        return;
    const auto toggle = [this] { pnlMenu_SubHideClick(); };
    pnlMenu_SubHide = new tabBarClickFrame(pnlMenu_Full, toggle);
    pnlMenu_SubHide->setObjectName(QStringLiteral("pnlMenu_SubHide"));
    auto* hideRow = new QHBoxLayout(pnlMenu_SubHide);
    hideRow->setContentsMargins(0, 0, 0, 0);
    imgMenuShow = new QLabel(pnlMenu_SubHide);
    imgMenuShow->setObjectName(QStringLiteral("imgMenuShow"));
    imgMenuShow->setPixmap(tabBarChevron(true));
    imgMenuShow->setVisible(false);
    imgMenuHide = new QLabel(pnlMenu_SubHide);
    imgMenuHide->setObjectName(QStringLiteral("imgMenuHide"));
    imgMenuHide->setPixmap(tabBarChevron(false));
    imgMenuShow->setToolTip(QStringLiteral("Mostrar menu"));
    imgMenuHide->setToolTip(QStringLiteral("Ocultar menu"));
    // The pictures pass their clicks (and the pointer) on to the panel, which shows the hint of
    // the visible one.
    imgMenuShow->setAttribute(Qt::WA_TransparentForMouseEvents);
    imgMenuHide->setAttribute(Qt::WA_TransparentForMouseEvents);
    pnlMenu_SubHide->setToolTip(imgMenuHide->toolTip());
    hideRow->addWidget(imgMenuShow);
    hideRow->addWidget(imgMenuHide);
    // Right after the last header, 4 pixels apart.
    const int lastAt = tabRow->indexOf(MenuTitlePanels[static_cast<size_t>(MenuTabCount - 1)]);
    // The spacer takes a layout slot of its own: with the last header at index 5, it goes to 6 and
    // the panel to 7.
    tabRow->insertSpacing(lastAt + 1, 4);
    tabRow->insertWidget(lastAt + 2, pnlMenu_SubHide);
    // The strip under the headers with the selected header's underline.
    pnlMenu_SubShow = new QFrame(pnlMenu_Full);
    pnlMenu_SubShow->setObjectName(QStringLiteral("pnlMenu_SubShow"));
    pnlMenu_SubShow->setFixedHeight(3);
    column->insertWidget(tabRowAt + 1, pnlMenu_SubShow);
    // The underline is in no layout, so it stays where setGeometry puts it and has to be placed
    // again whenever header widths or the selection change.
    shpMenuSelector = new QFrame(pnlMenu_SubShow);
    shpMenuSelector->setObjectName(QStringLiteral("shpMenuSelector"));
    shpMenuSelector->setAutoFillBackground(true);
    QPalette palette = shpMenuSelector->palette();
    // Auto-fill paints with the Window role, so the highlight colour is stored under that role.
    palette.setColor(QPalette::Window, palette.color(QPalette::Highlight));
    shpMenuSelector->setPalette(palette);
    for (QPushButton* header : MenuTitlePanels)
        connect(header, &QPushButton::clicked, this, [this, header] { pnlMenuTitle_01Click(header); });
    // Widths come first, because the selection places the underline from the header's final
    // position. The clamp keeps the starting index valid: -1 becomes 0, and a value past the end
    // becomes the last header.
    FLayoutMenuTabs();
    FSelectMenuTab(MenuTitlePanels[static_cast<size_t>(std::clamp(CurrentMenuTab, 0, MenuTabCount - 1))]);
}

void TfrmMDI::FLayoutMenuTabs()
{
    // Measured with the window's own font, blanks included: a caption with blanks is wider.
    const QFontMetrics metrics(font());
    for (int i = 0; i < MenuTabCount; ++i) {
        QPushButton* header = MenuTitlePanels[static_cast<size_t>(i)];
        // The 32 pixels are shared by both sides of the caption: text 60 pixels wide gives a
        // header of 92.
        header->setFixedWidth(metrics.horizontalAdvance(header->text()) + 32);
    }
    if (pnlMenu_Full->layout())
        pnlMenu_Full->layout()->activate();
    // Read only after the layout was activated, as x() and width() would otherwise still be the
    // old ones. Before the first selection there is no current header, and FSelectMenuTab places
    // the underline itself.
    if (MenuTabCurrent && shpMenuSelector)
        shpMenuSelector->setGeometry(MenuTabCurrent->x(), 0, MenuTabCurrent->width(), pnlMenu_SubShow->height());
}

void TfrmMDI::pnlMenuTitle_01Click(QPushButton* pHeader)
{
    FSelectMenuTab(pHeader);
}

// Expects one of MenuTitlePanels; with any other button CurrentMenuTab would keep its old value
// and no header would stay checked. Null is ignored.
void TfrmMDI::FSelectMenuTab(QPushButton* pHeader)
{
    if (!pHeader)
        return;
    MenuTabCurrent = pHeader;
    for (int i = 0; i < MenuTabCount; ++i) {
        QPushButton* header = MenuTitlePanels[static_cast<size_t>(i)];
        if (header == pHeader) {
            // Set even if it was already selected, since a click on a checkable button can switch
            // it off.
            header->setChecked(true);
            CurrentMenuTab = i;
        } else {
            header->setChecked(false);
        }
    }
    // Header and page share one index, so the pages must stay in the order of MenuTitlePanels.
    pagSubmenu->setCurrentIndex(CurrentMenuTab);
    if (pnlMenu_Full->layout())
        pnlMenu_Full->layout()->activate();
    // A page whose groups changed while it was hidden keeps the width it had then: fitted again
    // as it is shown, it scrolls only when its groups are wider than the window.
    if (auto* scroller = qobject_cast<QScrollArea*>(pagSubmenu->currentWidget())) {
        QEvent fit(QEvent::LayoutRequest);
        QCoreApplication::sendEvent(scroller, &fit);
    }
    if (shpMenuSelector)
        shpMenuSelector->setGeometry(pHeader->x(), 0, pHeader->width(), pnlMenu_SubShow->height());
    // Picking a header on a folded ribbon opens it, with the new page already in place. On an open
    // ribbon a header click never folds it.
    if (pnlMenu_Full->height() == kTabBarCollapsedHeight)
        FToggleRibbonPanel();
}

void TfrmMDI::pagSubmenuDrawTab(QPainter& pPainter, const QString& pCaption, const QRect& pRect, bool pActive)
{
    // Save and restore keep the caller's pen and brush unchanged.
    pPainter.save();
    pPainter.fillRect(pRect, pActive ? Qt::white : Qt::red);
    pPainter.setBrush(Qt::NoBrush);
    pPainter.setPen(Qt::black);
    pPainter.drawText(pRect, Qt::AlignCenter | Qt::TextSingleLine, pCaption);
    pPainter.restore();
}

QString TfrmMDI::FProductCaption()
{
    return QStringLiteral("VIMO Derariz") + u' ' + QStringLiteral("Zurizaru");
}

void TfrmMDI::actSupportReleaseNotesExecute(QObject* pSender)
{
    (void)pSender;
    const QString link = kfgReleaseNotesAddress();
    // Only a web address set by the installation is handed to the shell.
    if (!kfgSupportSiteValid(link)) {
        kfgMessageWarning(Services.Texts.TextReleaseNotesUnset);
        return;
    }
    kfgShellOpen(link, QString());
}

QString TfrmMDI::FObjectDescription_Clean(const QString& pDescription, int pObjectType)
{
    return kfgObjectDescriptionClean(pDescription, pObjectType);
}

bool TfrmMDI::FCopiedCxnStartsAt(const QString& pOccurrenceID) const
{
    const kClassCopyBuffer& buffer = EditorServices.CopyBuffer;
    // The smaller of the two numbers bounds the search: a count of 5 with 3 stored entries checks
    // 3, and a count of 2 ignores the third entry.
    const int count = std::min<int>(buffer.CopyCxnCount, static_cast<int>(buffer.CxnDataBuffer.size()));
    for (int i = 0; i < count; ++i)
        if (buffer.CxnDataBuffer[static_cast<size_t>(i)].OriginOccID == pOccurrenceID)
            return true;
    return false;
}

// Counterpart of FCopiedCxnStartsAt with the same bound: a copied connection from A to B matches A
// there and B here.
bool TfrmMDI::FCopiedCxnEndsAt(const QString& pOccurrenceID) const
{
    const kClassCopyBuffer& buffer = EditorServices.CopyBuffer;
    const int count = std::min<int>(buffer.CopyCxnCount, static_cast<int>(buffer.CxnDataBuffer.size()));
    for (int i = 0; i < count; ++i)
        if (buffer.CxnDataBuffer[static_cast<size_t>(i)].DestinyOccID == pOccurrenceID)
            return true;
    return false;
}

void TfrmMDI::pnlMenu_SubHideClick()
{
    FToggleRibbonPanel();
}

void TfrmMDI::FToggleRibbonPanel()
{
    // Any height other than the folded one counts as open, so the next toggle folds it.
    const bool expand = pnlMenu_Full->height() == kTabBarCollapsedHeight;
    pnlMenu_Full->setFixedHeight(expand ? kTabBarExpandedHeight : kTabBarCollapsedHeight);
    // Collapsed, only the header row shows.
    pagSubmenu->setVisible(expand);
    if (pnlMenu_SubShow)
        pnlMenu_SubShow->setVisible(expand);
    if (imgMenuShow)
        imgMenuShow->setVisible(!expand);
    if (imgMenuHide)
        imgMenuHide->setVisible(expand);
    if (pnlMenu_SubHide && imgMenuShow && imgMenuHide)
        pnlMenu_SubHide->setToolTip((expand ? imgMenuHide : imgMenuShow)->toolTip());
    // Applied now rather than on the next event loop pass, so the model window below is fitted to
    // the space the ribbon has just freed or taken.
    if (centralWidget() && centralWidget()->layout())
        centralWidget()->layout()->activate();
    try {
        if (TfrmModel* window = FModelWindow()) {
            // A maximized or minimized window is brought back to normal first, so that the fitting
            // works on an ordinary window.
            if (window->isMaximized() || window->isMinimized())
                window->showNormal();
            TfrmModel::FResizeWorkArea(window);
        }
    } catch (...) {
    }
}
