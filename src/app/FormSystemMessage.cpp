/*
 * Shows a message with a title and a picture for its kind in a borderless modal window that has a
 * single close button. The constructor builds the widgets and hands the title and message labels
 * to SysMessage, through which later texts are set. A caller passes a text and a kind, which also
 * selects one of three stacked pictures, and then runs the window. The button, the short cut and a
 * set of close keys all trigger one action, which accepts the dialog.
 */
#include "app/FormSystemMessage.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QWindow>

TfrmSystemMessage* frmSystemMessage = nullptr;

namespace {

constexpr int kFormWidth = 480;
constexpr int kFormHeight = 360;
constexpr int kFrame = 5;
constexpr int kBarHeight = 46;
constexpr int kPictureSize = 44;
constexpr int kButtonWidth = 120;
constexpr int kButtonHeight = 42;
// Where Segoe UI is missing, a font of similar width keeps a 70-character line inside the window.
const QStringList kFontFamilies = {QStringLiteral("Segoe UI"), QStringLiteral("Carlito"),
                                   QStringLiteral("Liberation Sans")};

// Takes the icon from the application's current style, so a QApplication must exist. The pixmap
// may come out smaller than the size asked for.
QPixmap kindPicture(QStyle::StandardPixmap pIcon)
{
    return QApplication::style()->standardIcon(pIcon).pixmap(kPictureSize, kPictureSize);
}

}  // namespace

// Builds the widgets at fixed coordinates. FormCreate comes last because it uses the labels, the
// pictures, the action and the button.
TfrmSystemMessage::TfrmSystemMessage(QWidget* pParent)
    : QDialog(pParent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmSystemMessage"));
    setModal(true);
    setFixedSize(kFormWidth, kFormHeight);

    const int innerWidth = kFormWidth - 2 * kFrame;
    const int innerHeight = kFormHeight - 2 * kFrame;
    pnlForm = new QFrame(this);
    pnlForm->setObjectName(QStringLiteral("pnlForm"));
    pnlForm->setGeometry(kFrame, kFrame, innerWidth, innerHeight);

    QFont titleFont;
    titleFont.setFamilies(kFontFamilies);
    titleFont.setBold(true);
    pnlTop = new QFrame(pnlForm);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    pnlTop->setGeometry(0, 0, innerWidth, kBarHeight);
    lblFormTitle = new QLabel(pnlTop);
    lblFormTitle->setObjectName(QStringLiteral("lblFormTitle"));
    // Keeps 46 pixels free on both sides, although the picture stands on the right alone, so the
    // title stays centred in the bar: 470 - 92 = 378 pixels wide.
    lblFormTitle->setGeometry(kPictureSize + 2, 0, innerWidth - 2 * (kPictureSize + 2), kBarHeight);
    lblFormTitle->setTextFormat(Qt::PlainText);
    lblFormTitle->setAlignment(Qt::AlignCenter);
    lblFormTitle->setFont(titleFont);
    imgInfo = new QLabel(pnlTop);
    imgInfo->setObjectName(QStringLiteral("imgInfo"));
    // Starts at 470 - 44 - 1 = 425, just after the title label ends at 424. FormCreate moves the
    // other two pictures to this spot.
    imgInfo->setGeometry(innerWidth - kPictureSize - 1, 1, kPictureSize, kPictureSize);
    imgInfo->setPixmap(kindPicture(QStyle::SP_MessageBoxInformation));
    imgWarning = new QLabel(pnlTop);
    imgWarning->setObjectName(QStringLiteral("imgWarning"));
    imgWarning->setGeometry(0, 0, kPictureSize, kPictureSize);
    imgWarning->setPixmap(kindPicture(QStyle::SP_MessageBoxWarning));
    imgError = new QLabel(pnlTop);
    imgError->setObjectName(QStringLiteral("imgError"));
    imgError->setGeometry(0, 0, kPictureSize, kPictureSize);
    imgError->setPixmap(kindPicture(QStyle::SP_MessageBoxCritical));

    pnlContents = new QFrame(pnlForm);
    pnlContents->setObjectName(QStringLiteral("pnlContents"));
    pnlContents->setGeometry(0, kBarHeight, innerWidth, innerHeight - 2 * kBarHeight);
    QFont messageFont;
    messageFont.setFamilies(kFontFamilies);
    messageFont.setBold(true);
    messageFont.setPixelSize(12);
    lblMessage = new QLabel(pnlContents);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setGeometry(0, 0, innerWidth, innerHeight - 2 * kBarHeight);
    lblMessage->setTextFormat(Qt::PlainText);
    // Lines break just where the text has a line break; a longer line is not wrapped to the
    // window's width.
    lblMessage->setWordWrap(false);
    lblMessage->setAlignment(Qt::AlignCenter);
    lblMessage->setFont(messageFont);

    pnlBottom = new QFrame(pnlForm);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    pnlBottom->setGeometry(0, innerHeight - kBarHeight, innerWidth, kBarHeight);
    btnCancel = new QPushButton(pnlBottom);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Centred in the bottom bar: x is (470 - 120) / 2 = 175 and y is (46 - 42) / 2 = 2.
    btnCancel->setGeometry((innerWidth - kButtonWidth) / 2, (kBarHeight - kButtonHeight) / 2, kButtonWidth,
                           kButtonHeight);
    btnCancel->setAutoDefault(false);

    actClose = new QAction(this);
    actClose->setObjectName(QStringLiteral("actClose"));
    actClose->setShortcut(QKeySequence(Qt::Key_Escape));
    // The short cut works in this dialog because the action is added to it.
    addAction(actClose);
    connect(actClose, &QAction::triggered, this, [this] { actCloseExecute(); });
    connect(btnCancel, &QPushButton::clicked, actClose, &QAction::trigger);

    // The keys and the dragging must work whichever child holds the focus or the mouse.
    btnCancel->installEventFilter(this);
    pnlTop->installEventFilter(this);
    // The title label covers most of the bar and gets the presses there first, so it is watched as
    // well as the bar.
    lblFormTitle->installEventFilter(this);

    FormCreate();
}

TfrmSystemMessage::~TfrmSystemMessage()
{
    // Another instance may be the global one, so the pointer is cleared just when it refers to
    // this object.
    if (frmSystemMessage == this)
        frmSystemMessage = nullptr;
}

void TfrmSystemMessage::FormCreate()
{
    // The three pictures share one spot at the right end of the title bar.
    imgWarning->move(imgInfo->pos());
    imgError->move(imgInfo->pos());
    // SysMessage gets its labels here, before a caller can set a message.
    SysMessage.cSetLabels(lblFormTitle, lblMessage);
    actClose->setText(QStringLiteral("Cerrar"));
    actClose->setToolTip(QStringLiteral("Cerrar mensaje"));
    // The button copies the action's texts once, so they must be set on the action first.
    btnCancel->setText(actClose->text());
    btnCancel->setToolTip(actClose->toolTip());
    // Until a message is set, the information picture is the visible one.
    FShowKindImage(0);
}

void TfrmSystemMessage::FSetMessage(const QString& pText, int pKind)
{
    FShowKindImage(pKind);
    SysMessage.cShowText(pText, pKind);
}

void TfrmSystemMessage::FSetTitledMessage(const QString& pTitle, const QString& pText, bool pListLayout, int pKind)
{
    FShowKindImage(pKind);
    // The kind goes before the layout flag here, the reverse of this method's own parameter order.
    SysMessage.cShowTitledText(pTitle, pText, pKind, pListLayout);
}

void TfrmSystemMessage::cShowModal()
{
    exec();
}

// Leaves exactly one picture visible: 1 shows the warning, 2 the error, and any other value, such
// as 0 or 7, the information picture.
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

// The single list of closing keys, shared by the dialog's key handler and the event filter, so
// that the focus makes no difference.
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
        // Goes through the action rather than accepting directly, so that keys, short cut and
        // button share one path.
        actClose->trigger();
        return;
    }
    QDialog::keyPressEvent(pEvent);
}

bool TfrmSystemMessage::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // Catches the keys before the focused button does. Space therefore closes the window when
    // pressed, not when released as a button would have it.
    if (pEvent->type() == QEvent::KeyPress && FIsCloseKey(static_cast<QKeyEvent*>(pEvent)->key())) {
        actClose->trigger();
        return true;
    }
    if (pEvent->type() == QEvent::MouseButtonPress && (pWatched == pnlTop || pWatched == lblFormTitle)
        && static_cast<QMouseEvent*>(pEvent)->button() == Qt::LeftButton) {
        // Moving the borderless window; window managers that forbid it simply ignore the request.
        if (QWindow* window = windowHandle())
            window->startSystemMove();
        return true;
    }
    return QDialog::eventFilter(pWatched, pEvent);
}

void TfrmSystemMessage::showEvent(QShowEvent* pEvent)
{
    // Centres the window again at each show event, wherever it was dragged before; without a
    // screen it keeps its position.
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    QDialog::showEvent(pEvent);
}
