/*
 * Ties the main window's AppSkin object to the screen: builds the swatch grid on the ribbon, turns
 * a left click on a swatch into a skin choice, and paints widgets looked up by object name.
 * kfgSkinInstall comes first, since it hands the swatches to AppSkin; the two start steps then
 * read a stored choice again and repaint, now with the dialogs. Painting goes through
 * kfgApplySkin, which takes its colours from the skin it is given and keeps no state.
 */
#include "app/kfgAppSkin.h"

#include "app/FormMDI.h"
#include "core/FormSystemConfirmation.h"
#include "core/FormSystemMessage.h"
#include "core/FormWelcome.h"
#include "core/kClassAppSkin.h"
#include "util/kfgControls.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Side and spacing of a swatch in pixels; two rows therefore take 30 + 2 + 30 = 62 pixels plus the
// grid's margins of 2 above and below.
constexpr int kSwatchSize = 30;
constexpr int kSwatchGap = 2;

// Main colour and the panels the main window paints with it.
struct SkinPanelRule
{
    // The number passed to cMainColor.
    int Color;
    // Names the row does not fill are null, and the painting loop stops at the first null, so a
    // row must have no hole in it. The longest row here has eleven names.
    const char* Names[12];
};

// Main colours 4 and 7 have no row because kfgApplySkin gives them to the MDI background and to
// the explorer tree, which are painted in another way.
const SkinPanelRule kSkinPanelRules[] = {
    {2, {"pnlMenu_Title", "pnlMenu_SubShow", "pnlMenu_SubHide"}},
    {3, {"pnlMenu_Full", "pnlMenu_FavToolbar"}},
    {5, {"staMessage"}},
    {6, {"pnlProcessExplorer"}},
    {8, {"pnlObjects"}},
    {9,
     {"pnlSidebar_Spacing", "pnlSidebar_Paste", "pnlSidebar_Titles", "pnlSidebar_Shapes", "pnlSidebar_Tasks",
      "pnlSidebar_Gateways", "pnlSidebar_EventsStart", "pnlSidebar_EventsInter", "pnlSidebar_EventsEnd",
      "pnlSidebar_Explorer"}},
    {10,
     {"pnlAux_Spacing", "pnlAux_Paste", "pnlAux_Titles", "pnlAux_Shapes", "pnlAux_Tasks", "pnlAux_Gateways",
      "pnlAux_EventsStart", "pnlAux_EventsInter", "pnlAux_EventsEnd", "pnlMethodWait", "pnlPopup_Menu"}},
};

// Sends a left click on a swatch to the skin of the main window.
class SkinSwatchClicks : public QObject
{
public:
    // The window is also the parent, so Qt deletes the filter with it and mMain stays valid as
    // long as the filter lives.
    SkinSwatchClicks(TfrmMDI* pMain) : QObject(pMain), mMain(pMain) {}

protected:
    // A left release is consumed here; other events go on to the swatch as usual.
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent*>(pEvent)->button() == Qt::LeftButton) {
            kfgSkinSwatchClick(mMain, pWatched->property("Tag").toInt());
            return true;
        }
        return QObject::eventFilter(pWatched, pEvent);
    }

private:
    TfrmMDI* mMain;
};

}  // namespace

QList<QFrame*> kfgSkinSwatchesBuild(QWidget* pMainWindow)
{
    QList<QFrame*> swatches;
    // The group has no name of its own to search for: it is the parent of its caption label, and
    // its layout must be a vertical box for the swatches to be inserted.
    auto* caption = pMainWindow ? pMainWindow->findChild<QLabel*>(QStringLiteral("lblMenuInterface_20")) : nullptr;
    QWidget* group = caption ? caption->parentWidget() : nullptr;
    auto* groupColumn = group ? qobject_cast<QVBoxLayout*>(group->layout()) : nullptr;
    if (!groupColumn)
        return swatches;
    auto* holder = new QWidget(group);
    holder->setObjectName(QStringLiteral("pnlColorThemes"));
    auto* grid = new QGridLayout(holder);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setSpacing(kSwatchGap);
    // The row is (skin - 1) % 2 and the column (skin - 1) / 2: skin 5 goes to row 0, column 2, and
    // skin 6 below it to row 1, column 2.
    for (int skin = 1; skin <= kClassAppSkin::SkinCount; ++skin) {
        auto* swatch = new QFrame(holder);
        // Padded to two digits, so skin 7 is named "pnlColorTheme07".
        swatch->setObjectName(QStringLiteral("pnlColorTheme%1").arg(skin, 2, 10, QLatin1Char('0')));
        swatch->setFixedSize(kSwatchSize, kSwatchSize);
        // The click filter reads this property back to learn which skin was chosen.
        swatch->setProperty("Tag", skin);
        swatch->setCursor(Qt::PointingHandCursor);
        // Odd skins on the upper row, even ones below, one column per pair.
        grid->addWidget(swatch, (skin - 1) % 2, (skin - 1) / 2);
        swatches << swatch;
    }
    // Index 0 puts the swatches above what the column already holds.
    groupColumn->insertWidget(0, holder);
    // The ribbon page keeps its height; make room for the two rows of swatches.
    for (QWidget* up = group->parentWidget(); up; up = up->parentWidget()) {
        // The nearest enclosing scroll area is the one adjusted; the search ends there.
        if (auto* scroller = qobject_cast<QScrollArea*>(up)) {
            if (QWidget* page = scroller->widget()) {
                // The page's layout still holds its old size until the next event round.
                group->layout()->activate();
                group->updateGeometry();
                if (page->layout())
                    page->layout()->activate();
                // The minimum height can grow here but not shrink. The scroll bar's height is
                // added so that the bar, when it appears, does not take its room from the
                // swatches.
                scroller->setMinimumHeight(std::max(scroller->minimumHeight(),
                                                    page->sizeHint().height()
                                                        + scroller->horizontalScrollBar()->sizeHint().height()));
            }
            break;
        }
    }
    return swatches;
}

void kfgApplySkin(QWidget* pMainWindow, const kClassAppSkin& pSkin, bool pWithDialogs)
{
    if (pMainWindow) {
        for (const SkinPanelRule& rule : kSkinPanelRules) {
            const QColor color = pSkin.cMainColor(rule.Color);
            for (const char* name : rule.Names) {
                if (!name)
                    break;
                if (auto* panel = pMainWindow->findChild<QWidget*>(QLatin1String(name)))
                    kfgPaintBackground(panel, color);
            }
        }
        if (auto* background = pMainWindow->findChild<QMdiArea*>(QStringLiteral("pnlBackground")))
            background->setBackground(pSkin.cMainColor(4));
        // Base is the palette role that item views fill their background with.
        if (auto* tree = pMainWindow->findChild<QWidget*>(QStringLiteral("treProcessExplorer")))
            kfgPaintBackground(tree, pSkin.cMainColor(7), QPalette::Base);
    }
    if (!pWithDialogs)
        return;
    const kSkinColors dialogColors = pSkin.cDialogSkin();
    if (frmSystemMessage)
        frmSystemMessage->cApplySkin(dialogColors);
    if (frmSystemConfirmation)
        frmSystemConfirmation->cApplySkin(dialogColors);
    if (frmWelcome)
        frmWelcome->cApplySkin(dialogColors);
}

void kfgSkinInstall(TfrmMDI* pMain)
{
    const QList<QFrame*> swatches = kfgSkinSwatchesBuild(pMain);
    // One filter object serves all the swatches, telling them apart by their "Tag".
    auto* clicks = new SkinSwatchClicks(pMain);
    for (QFrame* swatch : swatches)
        swatch->installEventFilter(clicks);
    pMain->AppSkin.cInit(swatches);
    pMain->AppSkin.cReadLast();
    kfgApplySkin(pMain, pMain->AppSkin, false);
}

void kfgSkinStartLast(TfrmMDI* pMain)
{
    pMain->AppSkin.cReadLast();
    kfgApplySkin(pMain, pMain->AppSkin, true);
}

void kfgSkinStartForUser(TfrmMDI* pMain, const QString& pUserName)
{
    // On a false result the window keeps the colours it already shows.
    if (pMain->AppSkin.cReadForUser(pUserName))
        kfgApplySkin(pMain, pMain->AppSkin, true);
    pMain->AppSkin.cWriteLast();
}

void kfgSkinSwatchClick(TfrmMDI* pMain, int pSkinIndex)
{
    kClassAppSkin& skin = pMain->AppSkin;
    skin.cSelect(pSkinIndex);
    // The last choice is stored apart from the user's, so the next start can show it before
    // anybody has logged in.
    skin.cWriteLast();
    // Before the login there is no user whose choice this could be.
    const QString user = pMain->Services.CurrentUserID;
    skin.cWriteForUser(user == QLatin1String("0") ? QString() : user);
    kfgApplySkin(pMain, skin, true);
}
