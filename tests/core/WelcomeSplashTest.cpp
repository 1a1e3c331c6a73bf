/*
 * Follows the welcome splash from showing to hiding. cShowSplash paints it in the given skin
 * colours and sets the application's wait cursor, and cHideSplash takes both away. A key press
 * closes only the window, so cHideSplash is still needed afterwards to bring the cursor back.
 */
#include "core/FormWelcome.h"
#include "core/kClassAppSkin.h"
#include "core/kfgSystemWindows.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QTest>

TEST(WelcomeSplash, ShowsNameAndVersionInTheSkinAndHidesAtTheEnd)
{
    kfgCreateSystemWindows();
    ASSERT_NE(frmWelcome, nullptr);
    TfrmWelcome* splash = frmWelcome;
    EXPECT_TRUE(splash->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(splash->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(splash->isModal());
    EXPECT_EQ(splash->size(), QSize(498, 189));
    EXPECT_EQ(splash->imgWelcome->size(), QSize(129, 129));
    EXPECT_EQ(splash->lblSoftware->text(), QStringLiteral("VIMO Business Derariz"));
    EXPECT_EQ(splash->lblVersion->text(), QStringLiteral("Versión 4.98"));
    EXPECT_FALSE(splash->lblCopyright->text().isEmpty());

    kClassAppSkin skin;
    skin.cSelect(25);
    QWidget main;
    main.resize(300, 200);
    main.show();
    splash->cShowSplash(skin.cDialogSkin());
    EXPECT_TRUE(splash->isVisible());
    // Asserted, because the next line reads the cursor's shape through this pointer.
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);

    const QImage picture = splash->grab().toImage();
    picture.save(QDir::current().filePath(QStringLiteral("welcome_splash.png")));
    const kSkinColors colours = skin.cDialogSkin();
    // The samples move inwards from the corner: skin colour 1 at the outer edge, colour 2 a few
    // pixels further in, and colour 7 inside the contents panel.
    EXPECT_EQ(picture.pixelColor(2, 2), kfgSkinColor(colours, 1));
    EXPECT_EQ(picture.pixelColor(7, 7), kfgSkinColor(colours, 2));
    const QPoint contentsCorner = splash->pnlContents->mapTo(splash, QPoint(2, 2));
    EXPECT_EQ(picture.pixelColor(contentsCorner), kfgSkinColor(colours, 7));
    // A caption whose size hint is wider than its label would be cut off.
    for (const QLabel* label : {splash->lblSoftware, splash->lblVersion, splash->lblCopyright})
        EXPECT_LE(label->sizeHint().width(), label->width()) << label->objectName().toStdString();

    splash->cHideSplash(&main);
    EXPECT_FALSE(splash->isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    kfgFreeSystemWindows();
    EXPECT_EQ(frmWelcome, nullptr);
}

TEST(WelcomeSplash, AnyKeyClosesItAndTheStartUpGoesOn)
{
    const int keys[] = {Qt::Key_Escape, Qt::Key_A, Qt::Key_Return, Qt::Key_F4, Qt::Key_Space};
    kClassAppSkin skin;
    skin.cSelect(2);
    for (const int key : keys) {
        TfrmWelcome splash;
        splash.cShowSplash(skin.cDialogSkin());
        ASSERT_TRUE(splash.isVisible());
        QTest::keyClick(&splash, static_cast<Qt::Key>(key));
        EXPECT_FALSE(splash.isVisible()) << key;
        // The start-up's work still runs under the hourglass until it hides the splash itself.
        EXPECT_NE(QApplication::overrideCursor(), nullptr) << key;
        // Called on a splash that is already closed and without a main window. The override cursor
        // belongs to the whole application, so one left behind would still be set in the next
        // pass.
        splash.cHideSplash(nullptr);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << key;
    }
}
