/*
 * Shows a message with a title, a picture for its kind and one close button. The constructor
 * builds the widgets, and FormCreate then hands the title and message labels to SysMessage, which
 * receives the texts from both FSet methods. A caller sets a message first and then calls
 * cShowModal. The button, the Esc shortcut and the closing keys all trigger actClose, which ends
 * the modal loop.
 */
#include "core/FormSystemMessage.h"

#include "core/kfgSystemWindowFrame.h"
#include "util/kfgControls.h"
#include "util/kfgForms.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>

// Set by the code that creates the shared window, not by the constructor.
TfrmSystemMessage* frmSystemMessage = nullptr;

namespace {

// Side of the square picture box in pixels; the title's margins are derived from it too.
constexpr int kPictureSize = 44;

// Takes the picture from the current style, so the application object must exist. The pixmap can
// be smaller than the size asked for, but not larger.
QPixmap kindPicture(QStyle::StandardPixmap pIcon)
{
    return QApplication::style()->standardIcon(pIcon).pixmap(kPictureSize, kPictureSize);
}

}  // namespace

TfrmSystemMessage::TfrmSystemMessage(QWidget* pParent)
    : QDialog(pParent, kfgSystemWindowFlags())
{
    pnlForm = kfgBuildSystemWindowFrame(this, "frmSystemMessage");

    const int innerWidth = kSystemWindowInnerWidth;
    pnlTop = new QFrame(pnlForm);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    pnlTop->setGeometry(0, 0, innerWidth, kSystemWindowBarHeight);
    lblFormTitle = new QLabel(pnlTop);
    lblFormTitle->setObjectName(QStringLiteral("lblFormTitle"));
    // The title leaves 44 + 2 = 46 pixels free at both ends, although the picture needs only the
    // right one. This keeps the text centred on the whole bar.
    lblFormTitle->setGeometry(kPictureSize + 2, 0, innerWidth - 2 * (kPictureSize + 2), kSystemWindowBarHeight);
    lblFormTitle->setTextFormat(Qt::PlainText);
    lblFormTitle->setAlignment(Qt::AlignCenter);
    lblFormTitle->setFont(kfgSystemWindowFont(0));
    imgInfo = new QLabel(pnlTop);
    imgInfo->setObjectName(QStringLiteral("imgInfo"));
    // The left edge is innerWidth - 45, so the 44 pixel box ends one pixel short of the bar's
    // right edge.
    imgInfo->setGeometry(innerWidth - kPictureSize - 1, 1, kPictureSize, kPictureSize);
    imgInfo->setPixmap(kindPicture(QStyle::SP_MessageBoxInformation));
    imgWarning = new QLabel(pnlTop);
    imgWarning->setObjectName(QStringLiteral("imgWarning"));
    // A provisional place: FormCreate moves this picture and the error one onto imgInfo.
    imgWarning->setGeometry(0, 0, kPictureSize, kPictureSize);
    imgWarning->setPixmap(kindPicture(QStyle::SP_MessageBoxWarning));
    imgError = new QLabel(pnlTop);
    imgError->setObjectName(QStringLiteral("imgError"));
    imgError->setGeometry(0, 0, kPictureSize, kPictureSize);
    imgError->setPixmap(kindPicture(QStyle::SP_MessageBoxCritical));

    pnlContents = kfgBuildSystemWindowContents(pnlForm);
    lblMessage = new QLabel(pnlContents);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setGeometry(0, 0, innerWidth, pnlContents->height());
    lblMessage->setTextFormat(Qt::PlainText);
    // Lines break only where the text itself has a line break.
    lblMessage->setWordWrap(false);
    lblMessage->setAlignment(Qt::AlignCenter);
    lblMessage->setFont(kfgSystemWindowFont(12));

    pnlBottom = kfgBuildSystemWindowBottom(pnlForm);
    btnCancel = new QPushButton(pnlBottom);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry((innerWidth - kSystemWindowButtonWidth) / 2, (kSystemWindowBarHeight - kSystemWindowButtonHeight) / 2, kSystemWindowButtonWidth,
                           kSystemWindowButtonHeight);
    // Enter is handled by FIsCloseKey, so the button need not become the dialog's default.
    btnCancel->setAutoDefault(false);

    actClose = new QAction(this);
    actClose->setObjectName(QStringLiteral("actClose"));
    actClose->setShortcut(QKeySequence(Qt::Key_Escape));
    addAction(actClose);
    connect(actClose, &QAction::triggered, this, [this] { actCloseExecute(); });
    connect(btnCancel, &QPushButton::clicked, actClose, &QAction::trigger);

    // The keys and the dragging must work whichever child holds the focus or the mouse.
    btnCancel->installEventFilter(this);
    pnlTop->installEventFilter(this);
    lblFormTitle->installEventFilter(this);

    FormCreate();
}

TfrmSystemMessage::~TfrmSystemMessage()
{
    if (frmSystemMessage == this)
        frmSystemMessage = nullptr;
}

void TfrmSystemMessage::FormCreate()
{
    // The three pictures share one spot at the right end of the title bar.
    imgWarning->move(imgInfo->pos());
    imgError->move(imgInfo->pos());
    // Must come before the first message, because the FSet methods pass SysMessage only texts and
    // a kind, no labels.
    SysMessage.cSetLabels(lblFormTitle, lblMessage);
    actClose->setText(QStringLiteral("Cerrar"));
    actClose->setToolTip(QStringLiteral("Cerrar mensaje"));
    btnCancel->setText(actClose->text());
    btnCancel->setToolTip(actClose->toolTip());
    // Kind 0 selects the information picture. Without this call the three stacked pictures would
    // all be visible until the first message.
    FShowKindImage(0);
}

void TfrmSystemMessage::FSetMessage(const QString& pText, int pKind)
{
    // The picture and the text get the same kind, so they cannot disagree.
    FShowKindImage(pKind);
    SysMessage.cShowText(pText, pKind);
}

void TfrmSystemMessage::FSetTitledMessage(const QString& pTitle, const QString& pText, bool pListLayout, int pKind)
{
    FShowKindImage(pKind);
    // The last two arguments change places here: cShowTitledText takes the kind before the list
    // flag. An int and a bool convert to each other silently, so a wrong order would still
    // compile.
    SysMessage.cShowTitledText(pTitle, pText, pKind, pListLayout);
}

void TfrmSystemMessage::cShowModal()
{
    exec();
}

// The caller owns the result and must release it before the shared parent goes, as Qt also deletes
// children. Colours are copied only if a skin was applied here; the message is not copied.
std::unique_ptr<kMessageWindow> TfrmSystemMessage::cAnother() const
{
    auto another = std::make_unique<TfrmSystemMessage>(parentWidget());
    if (Skin)
        another->cApplySkin(*Skin);
    return another;
}

// Exactly one picture is left visible for every value. Kind 7, for example, fails the tests for 1
// and 2 and so shows the information picture.
void TfrmSystemMessage::FShowKindImage(int pKind)
{
    imgWarning->setVisible(pKind == 1);
    imgError->setVisible(pKind == 2);
    imgInfo->setVisible(pKind != 1 && pKind != 2);
}

void TfrmSystemMessage::actCloseExecute()
{
    accept();
}

// Only decides; the callers trigger actClose themselves. Return is the main key and Enter the one
// on the keypad.
bool TfrmSystemMessage::FIsCloseKey(int pKey)
{
    switch (pKey) {
    case Qt::Key_Backspace:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Space:
    case Qt::Key_F2:
        return true;
    default:
        return false;
    }
}

void TfrmSystemMessage::keyPressEvent(QKeyEvent* pEvent)
{
    if (FIsCloseKey(pEvent->key())) {
        pEvent->accept();
        // Going through the action gives keys the same path as the button's click.
        actClose->trigger();
        return;
    }
    QDialog::keyPressEvent(pEvent);
}

bool TfrmSystemMessage::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // Returning true keeps Space or Enter from the focused button, which would otherwise react to
    // the same key press as well.
    if (pEvent->type() == QEvent::KeyPress && FIsCloseKey(static_cast<QKeyEvent*>(pEvent)->key())) {
        actClose->trigger();
        return true;
    }
    // The title label covers the middle of the bar, so both widgets have to start a drag.
    if (pEvent->type() == QEvent::MouseButtonPress && (pWatched == pnlTop || pWatched == lblFormTitle)
        && static_cast<QMouseEvent*>(pEvent)->button() == Qt::LeftButton) {
        kfgDragWindow(this, Qt::LeftButton);
        return true;
    }
    return QDialog::eventFilter(pWatched, pEvent);
}

void TfrmSystemMessage::showEvent(QShowEvent* pEvent)
{
    // Placed before the base class handles the event, and again at each showing.
    kfgCentreSystemWindow(this);
    QDialog::showEvent(pEvent);
}

void TfrmSystemMessage::cApplySkin(const kSkinColors& pColors)
{
    // Remembered for cAnother, which has no other source for the colours.
    Skin = pColors;
    kfgPaintBackground(this, kfgSkinColor(pColors, 1));
    kfgPaintBackground(pnlForm, kfgSkinColor(pColors, 2));
    kfgPaintBackground(pnlBottom, kfgSkinColor(pColors, 3));
    kfgPaintBackground(pnlTop, kfgSkinColor(pColors, 6));
    kfgSkinTextOn(lblFormTitle, kfgSkinColor(pColors, 6));
    kfgPaintBackground(pnlContents, kfgSkinColor(pColors, 7));
    kfgPaintBackground(lblMessage, kfgSkinColor(pColors, 10));
}
