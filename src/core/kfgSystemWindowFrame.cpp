/*
 * Builds the shared window as nested panels from the header's fixed sizes.
 * kfgBuildSystemWindowFrame comes first, as the other two builders need the panel it returns as
 * their parent. Positions are relative to the parent, and Qt deletes the panels with the window.
 */
#include "core/kfgSystemWindowFrame.h"

#include <QDialog>
#include <QFrame>
#include <QScreen>
#include <QStringList>

Qt::WindowFlags kfgSystemWindowFlags()
{
    return Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;
}

QFrame* kfgBuildSystemWindowFrame(QDialog* pWindow, const char* pName)
{
    pWindow->setObjectName(QLatin1String(pName));
    pWindow->setModal(true);
    pWindow->setFixedSize(kSystemWindowWidth, kSystemWindowHeight);
    auto* form = new QFrame(pWindow);
    form->setObjectName(QStringLiteral("pnlForm"));
    form->setGeometry(kSystemWindowFrame, kSystemWindowFrame, kSystemWindowInnerWidth, kSystemWindowInnerHeight);
    return form;
}

QFrame* kfgBuildSystemWindowContents(QFrame* pForm)
{
    auto* contents = new QFrame(pForm);
    contents->setObjectName(QStringLiteral("pnlContents"));
    // One bar's height is left free above and below: 350 - 2 * 46 gives a height of 258, from 46
    // down to 304.
    contents->setGeometry(0, kSystemWindowBarHeight, kSystemWindowInnerWidth,
                          kSystemWindowInnerHeight - 2 * kSystemWindowBarHeight);
    return contents;
}

QFrame* kfgBuildSystemWindowBottom(QFrame* pForm)
{
    auto* bottom = new QFrame(pForm);
    bottom->setObjectName(QStringLiteral("pnlBottom"));
    // Starts at 350 - 46 = 304, exactly where the contents panel ends.
    bottom->setGeometry(0, kSystemWindowInnerHeight - kSystemWindowBarHeight, kSystemWindowInnerWidth,
                        kSystemWindowBarHeight);
    return bottom;
}

QFont kfgSystemWindowFont(int pPixelSize)
{
    // Where Segoe UI is missing, a font of similar width keeps a 70-character line inside the window.
    QFont font;
    font.setFamilies({QStringLiteral("Segoe UI"), QStringLiteral("Carlito"), QStringLiteral("Liberation Sans")});
    font.setBold(true);
    // Qt accepts only pixel sizes above zero, so a negative value also keeps the default.
    if (pPixelSize > 0)
        font.setPixelSize(pPixelSize);
    return font;
}

void kfgCentreSystemWindow(QWidget* pWindow)
{
    // Uses the window's current size, so that must be set beforehand; without a screen the window
    // stays where it is.
    if (const QScreen* screen = pWindow->screen())
        pWindow->move(screen->availableGeometry().center() - pWindow->rect().center());
}
