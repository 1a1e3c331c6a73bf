/*
 * Shows a splash with a drawn mark, the product name and the version while the caller's work goes
 * on. The constructor lays out the picture and three labels, and FormCreate fills in the texts.
 * cShowSplash and cHideSplash form a pair around the work: the first sets the wait cursor and
 * paints the window, the second restores the cursor and brings the main window forward. The
 * mCursorSet flag keeps the cursor changes balanced, also when a key hides the window early or it
 * is destroyed first.
 */
#include "core/FormWelcome.h"

#include "core/kfgSystemWindowFrame.h"
#include "util/kfgControls.h"
#include "util/kfgVersion.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

// Cleared by the destructor if it still points to the window being destroyed.
TfrmWelcome* frmWelcome = nullptr;

namespace {

// Sizes in pixels. The frame takes 5 on each side, so pnlForm measures 488 by 179.
constexpr int kWelcomeWidth = 498;
constexpr int kWelcomeHeight = 189;
constexpr int kWelcomeFrame = 5;
constexpr int kWelcomePicture = 129;

// The product mark: a rounded square with the initial, drawn so no image file is needed.
QPixmap welcomePicture()
{
    QPixmap picture(kWelcomePicture, kWelcomePicture);
    // A new pixmap's contents are undefined, and the corners outside the rounded square must let
    // the background through.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(28, 84, 150));
    // The 4 pixel margin leaves a square with sides of 129 - 8 = 121.
    painter.drawRoundedRect(QRectF(4, 4, kWelcomePicture - 8, kWelcomePicture - 8), 22, 22);
    QFont font = kfgSystemWindowFont(0);
    font.setPixelSize(84);
    painter.setFont(font);
    // The pen was off so that the square has no outline, but text is drawn with the pen and needs
    // it back.
    painter.setPen(Qt::white);
    painter.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("V"));
    return picture;
}

// The labels get no geometry here; the column layout in the constructor places them.
QLabel* welcomeLabel(QWidget* pParent, const char* pName, int pPixelSize)
{
    auto* label = new QLabel(pParent);
    label->setObjectName(QLatin1String(pName));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(kfgSystemWindowFont(pPixelSize));
    return label;
}

}  // namespace

TfrmWelcome::TfrmWelcome(QWidget* pParent)
    : QDialog(pParent, kfgSystemWindowFlags())
{
    setObjectName(QStringLiteral("frmWelcome"));
    // The caller does not wait for the window to close, unlike a dialog run with exec.
    setModal(false);
    setFixedSize(kWelcomeWidth, kWelcomeHeight);
    setFont(kfgSystemWindowFont(0));

    pnlForm = new QFrame(this);
    pnlForm->setObjectName(QStringLiteral("pnlForm"));
    pnlForm->setGeometry(kWelcomeFrame, kWelcomeFrame, kWelcomeWidth - 2 * kWelcomeFrame,
                         kWelcomeHeight - 2 * kWelcomeFrame);
    const int innerHeight = pnlForm->height();

    imgWelcome = new QLabel(pnlForm);
    imgWelcome->setObjectName(QStringLiteral("imgWelcome"));
    imgWelcome->setGeometry(12, (innerHeight - kWelcomePicture) / 2, kWelcomePicture, kWelcomePicture);
    imgWelcome->setPixmap(welcomePicture());

    pnlContents = new QFrame(pnlForm);
    pnlContents->setObjectName(QStringLiteral("pnlContents"));
    // In Qt, right() is the last pixel inside: 12 + 129 - 1 = 140. Adding 13 gives 153, which
    // leaves a gap of 12 pixels, and the contents are 488 - 153 = 335 wide.
    const int contentsLeft = imgWelcome->geometry().right() + 13;
    pnlContents->setGeometry(contentsLeft, 0, pnlForm->width() - contentsLeft, innerHeight);
    auto* column = new QVBoxLayout(pnlContents);
    column->setContentsMargins(8, 16, 8, 16);
    lblSoftware = welcomeLabel(pnlContents, "lblSoftware", 22);
    lblVersion = welcomeLabel(pnlContents, "lblVersion", 16);
    lblCopyright = welcomeLabel(pnlContents, "lblCopyright", 11);
    column->addWidget(lblSoftware);
    column->addWidget(lblVersion);
    column->addWidget(lblCopyright);

    FormCreate();
}

TfrmWelcome::~TfrmWelcome()
{
    // The override cursor belongs to the application and would outlast this window.
    FRestoreCursor();
    if (frmWelcome == this)
        frmWelcome = nullptr;
}

void TfrmWelcome::FormCreate()
{
    FSetTexts();
}

void TfrmWelcome::FSetTexts()
{
    lblSoftware->setText(QStringLiteral("VIMO Business Derariz"));
    lblVersion->setText(QStringLiteral("Versión ") + kfgGetVersion());
    lblCopyright->setText(QStringLiteral("© VIMO. Todos los derechos reservados."));
}

void TfrmWelcome::cApplySkin(const kSkinColors& pColors)
{
    kfgPaintBackground(this, kfgSkinColor(pColors, 1));
    kfgPaintBackground(pnlForm, kfgSkinColor(pColors, 2));
    kfgPaintBackground(pnlContents, kfgSkinColor(pColors, 7));
    // The labels lie on pnlContents, so their text goes with that panel's colour.
    for (QLabel* label : {lblSoftware, lblVersion, lblCopyright})
        kfgSkinTextOn(label, kfgSkinColor(pColors, 7));
}

void TfrmWelcome::cShowSplash(const kSkinColors& pColors)
{
    // Qt stacks override cursors. Without this test, two calls would push two cursors and a single
    // restore would leave one behind.
    if (!mCursorSet) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        mCursorSet = true;
    }
    // Colours come before show, so the window does not appear unskinned first.
    cApplySkin(pColors);
    show();
    raise();
    // Paints immediately instead of waiting for the event loop, which the work that follows may
    // not reach for a while.
    repaint();
}

// Also works after a key has hidden the window: the cursor is still set then and is restored here.
// With a null main window, only the splash is dealt with.
void TfrmWelcome::cHideSplash(QWidget* pMainWindow)
{
    FRestoreCursor();
    hide();
    close();
    if (pMainWindow) {
        pMainWindow->repaint();
        pMainWindow->raise();
        pMainWindow->activateWindow();
    }
}

// Calling this again does nothing, so cHideSplash and the destructor can both use it.
void TfrmWelcome::FRestoreCursor()
{
    if (mCursorSet) {
        QApplication::restoreOverrideCursor();
        mCursorSet = false;
    }
}

void TfrmWelcome::FormActivate()
{
    pnlContents->repaint();
}

bool TfrmWelcome::event(QEvent* pEvent)
{
    if (pEvent->type() == QEvent::WindowActivate)
        FormActivate();
    return QDialog::event(pEvent);
}

void TfrmWelcome::keyPressEvent(QKeyEvent* pEvent)
{
    // Any key closes the splash early; the start-up goes on, its hourglass until cHideSplash.
    pEvent->accept();
    // Accepting the key above keeps it from QDialog, whose own handling of Esc would reject the
    // dialog.
    hide();
}

void TfrmWelcome::showEvent(QShowEvent* pEvent)
{
    kfgCentreSystemWindow(this);
    QDialog::showEvent(pEvent);
}
