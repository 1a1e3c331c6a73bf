/*
 * Checks how a skin number becomes colours, is kept in the ini file and reaches the windows on
 * screen. The first tests drive kClassAppSkin alone: cSelect sets the index and the base colour
 * from which the dialog and main shades derive, and the read and write calls carry the index to
 * and from the file. The later ones build TfrmMDI and compare pixels of grabbed windows with the
 * shades its AppSkin reports. The tests share one ini file, so those that depend on a stored skin
 * set or empty its entries first. Tests that use the global system windows create them before use
 * and free them last.
 */
#include "app/FormMDI.h"
#include "app/kfgAppSkin.h"
#include "core/FormSystemConfirmation.h"
#include "core/FormSystemMessage.h"
#include "core/FormWelcome.h"
#include "core/kClassAppSkin.h"
#include "core/kfgSystemWindows.h"
#include "util/kfgColours.h"
#include "util/kfgControls.h"
#include "util/kfgSettings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTest>
#include <QTreeWidget>

namespace {

const QString kSkinSectionName = QStringLiteral("Application");

QColor skinRgb(int pRed, int pGreen, int pBlue)
{
    return QColor(pRed, pGreen, pBlue);
}

// The stored value as an independent ini reader sees the file.
QString storedSkin(const QString& pKey)
{
    // The slash makes the section a QSettings group, so an absent entry and an emptied one both
    // come back as an empty string.
    QSettings file(kfgIniFileName(), QSettings::IniFormat);
    return file.value(kSkinSectionName + u'/' + pKey).toString();
}

// Brings the entries to the state of no choice made, by storing an empty value, which reads back
// as skin 2. The last choice is emptied even when pUsers is empty.
void forgetSkins(const QStringList& pUsers)
{
    kfgIniWriteString(kSkinSectionName, QStringLiteral("SkinColor_Last"), QString());
    for (const QString& user : pUsers)
        kfgIniWriteString(kSkinSectionName, QStringLiteral("SkinColor_") + user, QString());
}

// The colour at a point of a child, in the grabbed picture of its window.
QColor colourAt(const QImage& pPicture, QWidget* pWindow, QWidget* pChild, QPoint pInChild)
{
    // mapTo needs pWindow to be an ancestor of pChild. The result is used directly as a pixel
    // position, which holds while the picture has one pixel per logical unit.
    return pPicture.pixelColor(pChild->mapTo(pWindow, pInChild));
}

}  // namespace

TEST(AppSkin, SkinColoursAndDerivedShades)
{
    // Positions are numbered from 1 and shift each channel of the base by a fixed amount. Skin 36
    // at main position 9 is 45 darker: 222, 130, 130 gives 177, 85, 85. Lighter shades stop at
    // 250: skin 11 at dialog position 10 adds 30, so 180, 247, 255 gives 210, 250, 250. Position
    // 11 is a fixed colour, not a shift of the base.
    const struct { int skin; QColor base; int dialogPos; QColor dialog; int mainPos; QColor main; } cases[] = {
        {2, skinRgb(235, 238, 240), 1, skinRgb(135, 138, 140), 7, skinRgb(250, 250, 250)},
        {36, skinRgb(222, 130, 130), 1, skinRgb(122, 30, 30), 9, skinRgb(177, 85, 85)},
        {11, skinRgb(180, 247, 255), 10, skinRgb(210, 250, 250), 4, skinRgb(170, 237, 245)},
        {22, skinRgb(76, 181, 152), 6, skinRgb(6, 111, 82), 6, skinRgb(41, 146, 117)},
        {40, skinRgb(155, 120, 205), 11, skinRgb(230, 230, 230), 11, skinRgb(0, 0, 0)},
        {1, skinRgb(248, 249, 250), 9, skinRgb(250, 250, 250), 1, skinRgb(248, 249, 250)},
        // Outside 1..40: skin 2.
        {41, skinRgb(235, 238, 240), 3, skinRgb(190, 193, 195), 2, skinRgb(215, 218, 220)},
        {0, skinRgb(235, 238, 240), 8, skinRgb(245, 248, 250), 3, skinRgb(235, 238, 240)},
    };
    for (const auto& c : cases) {
        // No cInit here, so there are no swatches and the base has to come from cSkinColor.
        kClassAppSkin skin;
        skin.cSelect(c.skin);
        EXPECT_EQ(skin.cSkinIndex, c.skin >= 1 && c.skin <= 40 ? c.skin : 2) << c.skin;
        // The static lookup must fall back to skin 2 by itself, since it gets the raw number and
        // not the index cSelect corrected.
        EXPECT_EQ(kColorToQColor(kClassAppSkin::cSkinColor(c.skin)), c.base) << c.skin;
        EXPECT_EQ(skin.cMainColor(1), c.base) << c.skin;
        EXPECT_EQ(kfgSkinColor(skin.cDialogSkin(), c.dialogPos), c.dialog) << c.skin << " dialog " << c.dialogPos;
        EXPECT_EQ(skin.cMainColor(c.mainPos), c.main) << c.skin << " main " << c.mainPos;
    }
}

TEST(AppSkin, DerivesFromTheSwatchAndMarksOnlyTheSelectedOne)
{
    QWidget holder;
    QList<QFrame*> swatches;
    // The frames belong to holder, which is declared before skin and so destroyed after it; skin's
    // swatches outlive it.
    for (int i = 0; i < 40; ++i)
        swatches << new QFrame(&holder);
    kClassAppSkin skin;
    skin.cInit(swatches);
    // cInit paints the swatches. The list counts from 0 and skins from 1, so entry 35 shows skin
    // 36.
    EXPECT_EQ(swatches[35]->palette().color(QPalette::Window), skinRgb(222, 130, 130));
    // A swatch showing a dark colour derives white text; the light ones black.
    kfgPaintBackground(swatches[4], skinRgb(20, 30, 60));
    // The swatch was repainted after cInit, so the next checks pass only if cSelect takes the base
    // from the swatch's present colour and not from the skin table.
    skin.cSelect(5);
    EXPECT_EQ(skin.cMainColor(1), skinRgb(20, 30, 60));
    EXPECT_EQ(skin.cMainColor(11), skinRgb(255, 255, 255));
    // Position 2 is 20 darker: 20, 30, 60 would give 0, 10, 40, and the 0 is raised to 5.
    EXPECT_EQ(skin.cMainColor(2), skinRgb(5, 10, 40)) << "no channel below 5";
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(swatches[i]->frameShadow() == QFrame::Sunken, i == 4) << i;
        EXPECT_EQ(swatches[i]->lineWidth(), i == 4 ? 2 : 1) << i;
    }
    // Selecting another skin has to take the frame off the one marked before, or two swatches
    // would look chosen.
    skin.cSelect(6);
    EXPECT_EQ(skin.cMainColor(11), skinRgb(0, 0, 0));
    EXPECT_EQ(swatches[4]->frameShape(), QFrame::NoFrame);
}

TEST(AppSkin, StoredValuesThatAreNotASkinSelectSkinTwo)
{
    // The whole text must be a number from 1 to 40: "7x" is refused although it starts with a
    // digit, while blanks around " 12 " are ignored.
    const struct { const char* stored; int skin; } cases[] = {
        {"", 2}, {"41", 2}, {"0", 2}, {"-3", 2}, {"verde", 2}, {"7x", 2}, {"7", 7}, {"40", 40}, {" 12 ", 12}, {"1", 1},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(kfgIniWriteString(kSkinSectionName, QStringLiteral("SkinColor_Last"), QString::fromLatin1(c.stored)));
        kClassAppSkin skin;
        // Starting from 30 shows that a 2 after the read was set by it and is no leftover.
        skin.cSelect(30);
        // The read succeeds even when the stored text is unusable; falling back to skin 2 is not a
        // failure.
        EXPECT_TRUE(skin.cReadLast());
        EXPECT_EQ(skin.cSkinIndex, c.skin) << '"' << c.stored << '"';
    }
}

TEST(AppSkin, WritesRefuseAMissingUserOrAnIndexOutsideTheSkins)
{
    forgetSkins({QStringLiteral("ana")});
    kClassAppSkin skin;
    skin.cSelect(9);
    EXPECT_FALSE(skin.cWriteForUser(QString()));
    EXPECT_FALSE(skin.cReadForUser(QString()));
    EXPECT_EQ(skin.cSkinIndex, 9) << "an empty name reads nothing";
    // Set directly, because cSelect would turn 41 into 2 and the write calls would never meet a
    // bad index.
    skin.cSkinIndex = 41;
    EXPECT_FALSE(skin.cWriteLast());
    EXPECT_FALSE(skin.cWriteForUser(QStringLiteral("ana")));
    // A refused write must leave the file untouched, so both entries are still as forgetSkins left
    // them.
    EXPECT_EQ(storedSkin(QStringLiteral("SkinColor_Last")), QString());
    EXPECT_EQ(storedSkin(QStringLiteral("SkinColor_ana")), QString());
    skin.cSkinIndex = 9;
    EXPECT_TRUE(skin.cWriteLast());
    EXPECT_TRUE(skin.cWriteForUser(QStringLiteral("ana")));
    EXPECT_EQ(storedSkin(QStringLiteral("SkinColor_Last")), QStringLiteral("9"));
    EXPECT_EQ(storedSkin(QStringLiteral("SkinColor_ana")), QStringLiteral("9"));
}

TEST(AppSkin, FreshInstallationShowsSkinTwoWithItsSwatchMarked)
{
    // Emptied before the window is built, because TfrmMDI reads the last choice while it is
    // constructed.
    forgetSkins({});
    TfrmMDI window;
    EXPECT_EQ(window.AppSkin.cSkinIndex, 2);
    auto* swatch = window.findChild<QFrame*>(QStringLiteral("pnlColorTheme02"));
    ASSERT_NE(swatch, nullptr);
    EXPECT_EQ(swatch->frameShadow(), QFrame::Sunken);
    EXPECT_EQ(swatch->palette().color(QPalette::Window), skinRgb(235, 238, 240));
    EXPECT_EQ(window.findChild<QFrame*>(QStringLiteral("pnlColorTheme01"))->frameShape(), QFrame::NoFrame);
    // Forty swatches, twenty columns of two, odd skins on the upper row.
    for (int skin = 1; skin <= 40; ++skin) {
        // The number is padded to two digits, so skin 7 is looked up as pnlColorTheme07.
        auto* panel = window.findChild<QFrame*>(QStringLiteral("pnlColorTheme%1").arg(skin, 2, 10, QLatin1Char('0')));
        ASSERT_NE(panel, nullptr) << skin;
        EXPECT_EQ(panel->property("Tag").toInt(), skin);
        EXPECT_EQ(panel->size(), QSize(30, 30));
    }
    // Positions are compared only after the swatches' tab is selected, the window shown and its
    // events processed, so that pending layout work is done.
    window.FSelectMenuTab(8);
    window.show();
    QApplication::processEvents();
    auto* first = window.findChild<QFrame*>(QStringLiteral("pnlColorTheme01"));
    auto* second = window.findChild<QFrame*>(QStringLiteral("pnlColorTheme02"));
    auto* third = window.findChild<QFrame*>(QStringLiteral("pnlColorTheme03"));
    EXPECT_EQ(first->x(), second->x());
    EXPECT_GT(second->y(), first->y());
    EXPECT_EQ(third->y(), first->y());
    // Skin 3 opens the second column: 30 for a swatch's width and 2 for the gap.
    EXPECT_EQ(third->x() - first->x(), 32);
}

TEST(AppSkin, UserGetsHisOwnSkinAfterLoginAndItBecomesTheLastChoice)
{
    forgetSkins({QStringLiteral("mvimo"), QStringLiteral("nuevo")});
    ASSERT_TRUE(kfgIniWriteString(kSkinSectionName, QStringLiteral("SkinColor_Last"), QStringLiteral("17")));
    ASSERT_TRUE(kfgIniWriteString(kSkinSectionName, QStringLiteral("SkinColor_mvimo"), QStringLiteral("33")));
    // The dialogs are globals that must exist before a skin is applied to them. The inner block
    // destroys the main window before they are freed.
    kfgCreateSystemWindows();
    {
        TfrmMDI window;
        EXPECT_EQ(window.AppSkin.cSkinIndex, 17) << "the last choice before login";
        kfgSkinStartLast(&window);
        EXPECT_EQ(window.AppSkin.cSkinIndex, 17);
        kfgSkinStartForUser(&window, QStringLiteral("mvimo"));
        EXPECT_EQ(window.AppSkin.cSkinIndex, 33);
        // Starting for a user also writes his skin as the last choice, so the next start shows 33
        // before anyone logs in.
        EXPECT_EQ(storedSkin(QStringLiteral("SkinColor_Last")), QStringLiteral("33"));
        // The dialogs follow the user's skin: the confirmation's frame is base - 100 of skin 33.
        frmSystemConfirmation->show();
        const QImage picture = frmSystemConfirmation->grab().toImage();
        frmSystemConfirmation->hide();
        EXPECT_EQ(picture.pixelColor(1, 1), skinRgb(152, 118, 126));

        // Without a user nothing is read and the last choice stays.
        kfgSkinStartForUser(&window, QString());
        EXPECT_EQ(window.AppSkin.cSkinIndex, 33);
    }
    kfgFreeSystemWindows();
}

TEST(AppSkin, ClickedSwatchColoursTheMainWindowAndTheDialogsAndIsStoredForTheUser)
{
    forgetSkins({QStringLiteral("mvimo")});
    kfgCreateSystemWindows();
    // Each new window starts with the last choice stored, and the order makes each click a real
    // change: 2 to 11, 11 to 36, 36 to 22, 22 to 2.
    const int skins[] = {11, 36, 22, 2};
    for (const int skinIndex : skins) {
        const std::string what = "skin " + std::to_string(skinIndex);
        TfrmMDI window;
        // Stands in for a login; with an empty user name the skin would be stored only as the last
        // choice.
        window.Services.CurrentUserID = QStringLiteral("mvimo");
        window.FSelectMenuTab(8);
        window.show();
        QApplication::processEvents();
        auto* swatch = window.findChild<QFrame*>(QStringLiteral("pnlColorTheme%1").arg(skinIndex, 2, 10, QLatin1Char('0')));
        ASSERT_NE(swatch, nullptr);
        // The middle of a swatch of 30 by 30.
        QTest::mouseClick(swatch, Qt::LeftButton, Qt::NoModifier, QPoint(15, 15));
        ASSERT_EQ(window.AppSkin.cSkinIndex, skinIndex) << what;
        EXPECT_EQ(swatch->lineWidth(), 2) << what;
        EXPECT_EQ(storedSkin(QStringLiteral("SkinColor_Last")), QString::number(skinIndex)) << what;
        EXPECT_EQ(storedSkin(QStringLiteral("SkinColor_mvimo")), QString::number(skinIndex)) << what;

        const kClassAppSkin& skin = window.AppSkin;
        const QImage main = window.grab().toImage();
        // The pictures are kept for looking at; no check reads them back.
        main.save(QDir::current().filePath(QStringLiteral("skin_main_%1.png").arg(skinIndex)));
        // The points sampled lie near edges or in empty areas, so that text or a child widget does
        // not cover the background being compared.
        EXPECT_EQ(colourAt(main, &window, window.pnlObjects, QPoint(window.pnlObjects->width() - 3, window.pnlObjects->height() - 3)),
                  skin.cMainColor(8)) << what;
        EXPECT_EQ(colourAt(main, &window, window.staMessage, QPoint(2, window.staMessage->height() / 2)),
                  skin.cMainColor(5)) << what;
        // A tree widget draws its rows and background on its viewport, so the point is taken
        // there, close to the bottom and below the items.
        QWidget* treeArea = window.treProcessExplorer->viewport();
        EXPECT_EQ(colourAt(main, &window, treeArea, QPoint(treeArea->width() / 2, treeArea->height() - 5)),
                  skin.cMainColor(7)) << what;
        EXPECT_EQ(colourAt(main, &window, window.pnlMenu_Full, QPoint(window.pnlMenu_Full->width() - 3, 2)),
                  skin.cMainColor(3)) << what;

        // The message window, coloured by the click: frame 1, title bar 6, message 10, button bar 3.
        TfrmSystemMessage* message = frmSystemMessage;
        message->FSetMessage(QStringLiteral("COLORES\r\n\r\nEl tema de color cambió."), 0);
        message->show();
        QApplication::processEvents();
        const QImage dialog = message->grab().toImage();
        dialog.save(QDir::current().filePath(QStringLiteral("skin_message_%1.png").arg(skinIndex)));
        message->hide();
        const kSkinColors colours = skin.cDialogSkin();
        EXPECT_EQ(dialog.pixelColor(2, 2), kfgSkinColor(colours, 1)) << what;
        EXPECT_EQ(dialog.pixelColor(12, 10), kfgSkinColor(colours, 6)) << what;
        // Down the window come 5 pixels of frame and 46 of title bar; 5 more reach y = 56, inside
        // the message.
        EXPECT_EQ(dialog.pixelColor(12, 5 + 46 + 5), kfgSkinColor(colours, 10)) << what;
        EXPECT_EQ(dialog.pixelColor(12, 360 - 10), kfgSkinColor(colours, 3)) << what;
        // The title is written in white on the darker title bars, in black on the light ones.
        const QColor bar = kfgSkinColor(colours, 6);
        const QColor ink = kfgIsDarkRGB(bar.red(), bar.green(), bar.blue()) ? QColor(Qt::white) : QColor(Qt::black);
        // Fixes which skins count as dark, so that a wrong kfgIsDarkRGB cannot agree with itself:
        // skin 22's bar is 6, 111, 82 and takes white.
        EXPECT_EQ(skinIndex == 22 || skinIndex == 36, ink == QColor(Qt::white)) << what;
        const QRect titleArea(message->lblFormTitle->mapTo(message, QPoint(0, 0)), message->lblFormTitle->size());
        int inkPixels = 0;
        // QRect's bottom and right are the last pixels inside, hence the <=. Smoothed letter edges
        // blend with the bar and do not count, so only a modest number of pure ink pixels is asked
        // for.
        for (int y = titleArea.top(); y <= titleArea.bottom(); ++y)
            for (int x = titleArea.left(); x <= titleArea.right(); ++x)
                inkPixels += dialog.pixelColor(x, y) == ink ? 1 : 0;
        EXPECT_GT(inkPixels, 20) << what;

        // The confirmation's message area leaves the contents panel (colour 7) at its sides.
        frmSystemConfirmation->show();
        QApplication::processEvents();
        const QImage question = frmSystemConfirmation->grab().toImage();
        frmSystemConfirmation->hide();
        // At x = 8 the point is just past the 5 pixel frame, on the contents panel; at x = 25 it
        // is inside the message area.
        EXPECT_EQ(question.pixelColor(5 + 3, 5 + 46 + 20), kfgSkinColor(colours, 7)) << what;
        EXPECT_EQ(question.pixelColor(5 + 20, 5 + 46 + 20), kfgSkinColor(colours, 10)) << what;
    }
    kfgFreeSystemWindows();
}
