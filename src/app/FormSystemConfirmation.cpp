/*
 * Asks the user a question in a borderless modal window and keeps the answer in two flags. A
 * caller sets the text, picks a two or three button layout, runs the window and then reads the
 * flags. Button clicks and short cuts pass through the actions to the execute methods, while key
 * presses reach the same methods through one key handler, called from the dialog and from the
 * event filter on its buttons. Choosing a layout also clears the flags, so it belongs before the
 * window is run.
 */
#include "app/FormSystemConfirmation.h"

#include <QAction>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

TfrmSystemConfirmation* frmSystemConfirmation = nullptr;

namespace {

constexpr int kFormWidth = 480;
constexpr int kFormHeight = 360;
constexpr int kFrame = 5;
constexpr int kBarHeight = 46;
constexpr int kButtonWidth = 120;
constexpr int kButtonHeight = 42;
// Where Segoe UI is missing, a font of similar width keeps a 70-character line inside the window.
const QStringList kFontFamilies = {QStringLiteral("Segoe UI"), QStringLiteral("Carlito"),
                                   QStringLiteral("Liberation Sans")};

// The window's title style: capitals, each character behind a blank (words three blanks apart).
QString spacedCapitals(const QString& pText)
{
    QString spaced;
    for (const QChar c : pText.simplified().toUpper())
        spaced += QLatin1Char(' ') + c;
    return spaced;
}

// Converts character by character, so the length and the place of the "&" that marks the mnemonic
// stay the same: "&Sí" becomes "&SÍ".
QString capitals(const QString& pText)
{
    QString upper = pText;
    for (QChar& c : upper)
        c = c.toUpper();
    return upper;
}

}  // namespace

// Builds the widgets by hand at fixed coordinates, without layouts. The buttons must exist before
// the actions are tied to them, and both before FormCreate copies the captions.
TfrmSystemConfirmation::TfrmSystemConfirmation(QWidget* pParent)
    : QDialog(pParent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmSystemConfirmation"));
    setModal(true);
    setFixedSize(kFormWidth, kFormHeight);

    // The frame leaves 470 by 350 pixels inside; all coordinates below are relative to that area
    // or to a panel in it.
    const int innerWidth = kFormWidth - 2 * kFrame;
    const int innerHeight = kFormHeight - 2 * kFrame;
    pnlForm = new QFrame(this);
    pnlForm->setObjectName(QStringLiteral("pnlForm"));
    pnlForm->setGeometry(kFrame, kFrame, innerWidth, innerHeight);

    QFont titleFont;
    titleFont.setFamilies(kFontFamilies);
    titleFont.setBold(true);
    pnlTop = new QLabel(pnlForm);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    pnlTop->setGeometry(0, 0, innerWidth, kBarHeight);
    pnlTop->setTextFormat(Qt::PlainText);
    pnlTop->setAlignment(Qt::AlignCenter);
    pnlTop->setFont(titleFont);

    pnlContents = new QFrame(pnlForm);
    pnlContents->setObjectName(QStringLiteral("pnlContents"));
    // Fills what the two 46 pixel bars leave: 350 - 92 = 258 pixels high.
    pnlContents->setGeometry(0, kBarHeight, innerWidth, innerHeight - 2 * kBarHeight);
    QFont messageFont;
    messageFont.setFamilies(kFontFamilies);
    messageFont.setBold(true);
    messageFont.setPixelSize(12);
    txtMessage = new QLabel(pnlContents);
    txtMessage->setObjectName(QStringLiteral("txtMessage"));
    txtMessage->setGeometry(10, 0, innerWidth - 20, innerHeight - 2 * kBarHeight);
    txtMessage->setTextFormat(Qt::PlainText);
    txtMessage->setWordWrap(true);
    txtMessage->setAlignment(Qt::AlignCenter);
    txtMessage->setFont(messageFont);

    pnlBottom = new QFrame(pnlForm);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    pnlBottom->setGeometry(0, innerHeight - kBarHeight, innerWidth, kBarHeight);
    const auto makeButton = [this](const char* pName) {
        auto* button = new QPushButton(pnlBottom);
        button->setObjectName(QLatin1String(pName));
        button->resize(kButtonWidth, kButtonHeight);
        // Enter answers Yes whatever button holds the focus, so no button may be the default.
        button->setAutoDefault(false);
        button->setDefault(false);
        // A focused button gets key presses before the dialog does, so the filter must see them
        // first. Space is not among the filtered keys and still presses the focused button.
        button->installEventFilter(this);
        return button;
    };
    btnYes = makeButton("btnYes");
    btnNo = makeButton("btnNo");
    btnCancel = makeButton("btnCancel");

    // Ties a button and its action to one execute method, so that a click and a short cut give the
    // same answer. The action must be added to the dialog for its short cut to work there.
    const auto makeAction = [this](const char* pName, QPushButton* pButton, void (TfrmSystemConfirmation::*pExecute)()) {
        auto* action = new QAction(this);
        action->setObjectName(QLatin1String(pName));
        addAction(action);
        connect(action, &QAction::triggered, this, [this, pExecute] { (this->*pExecute)(); });
        connect(pButton, &QPushButton::clicked, action, &QAction::trigger);
        return action;
    };
    actYes = makeAction("actYes", btnYes, &TfrmSystemConfirmation::actYesExecute);
    actNo = makeAction("actNo", btnNo, &TfrmSystemConfirmation::actNoExecute);
    actCancel = makeAction("actCancel", btnCancel, &TfrmSystemConfirmation::actCancelExecute);
    actYes->setShortcut(QKeySequence(Qt::Key_F2));
    actNo->setShortcut(QKeySequence(Qt::Key_Escape));

    // The title bar is a plain label, so the presses that drag the window are caught by the
    // filter.
    pnlTop->installEventFilter(this);

    FormCreate();
    cLayoutYesNo(true);
}

TfrmSystemConfirmation::~TfrmSystemConfirmation()
{
    // Clears the global pointer just when it refers to this object; destroying another instance
    // leaves it alone.
    if (frmSystemConfirmation == this)
        frmSystemConfirmation = nullptr;
}

void TfrmSystemConfirmation::FormCreate()
{
    pnlTop->setText(spacedCapitals(QStringLiteral("Acción requiere confirmación")));
    actYes->setText(capitals(QStringLiteral("&Sí")));
    actNo->setText(capitals(QStringLiteral("&No")));
    actCancel->setText(capitals(QStringLiteral("&Cancelar")));
    // The captions are copied once; a later change of an action's text does not reach its button.
    btnYes->setText(actYes->text());
    btnNo->setText(actNo->text());
    btnCancel->setText(actCancel->text());
}

void TfrmSystemConfirmation::FSetMessage(const QString& pText)
{
    // Shown as it is; only the line breaks take the platform's form.
    QString shown = pText;
    txtMessage->setText(shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void TfrmSystemConfirmation::FSetButtonsYesNo(bool pYesFirst)
{
    cLayoutYesNo(pYesFirst);
}

void TfrmSystemConfirmation::FSetButtonsYesNoCancel(bool pYesFirst)
{
    cLayoutYesNoCancel(pYesFirst);
}

// Places two 120 pixel buttons at 73 and 270, which leaves 77 pixels between them. pYesFirst swaps
// just the places, not what the buttons do.
void TfrmSystemConfirmation::cLayoutYesNo(bool pYesFirst)
{
    const int top = (kBarHeight - kButtonHeight) / 2;
    btnYes->move(pYesFirst ? 73 : 270, top);
    btnNo->move(pYesFirst ? 270 : 73, top);
    // Needed when the same window showed three buttons before.
    btnCancel->hide();
    AnswerYes = false;
    AnswerCancel = false;
}

// Spreads three buttons at 20, 170 and 320 with 30 pixels between them. Cancel stays in the middle
// in either order.
void TfrmSystemConfirmation::cLayoutYesNoCancel(bool pYesFirst)
{
    const int top = (kBarHeight - kButtonHeight) / 2;
    btnYes->move(pYesFirst ? 20 : 320, top);
    btnNo->move(pYesFirst ? 320 : 20, top);
    btnCancel->move(170, top);
    btnCancel->show();
    AnswerYes = false;
    AnswerCancel = false;
}

void TfrmSystemConfirmation::cShowModal()
{
    // The result of exec is dropped because Yes, No and Cancel all end in accept; the flags tell
    // them apart.
    exec();
}

bool TfrmSystemConfirmation::cAnswerYes() const
{
    return AnswerYes;
}

bool TfrmSystemConfirmation::cAnswerCancel() const
{
    return AnswerCancel;
}

void TfrmSystemConfirmation::actYesExecute()
{
    AnswerYes = true;
    AnswerCancel = false;
    accept();
}

// Leaves both flags false, the same state as before an answer, so a caller reads No as neither Yes
// nor Cancel.
void TfrmSystemConfirmation::actNoExecute()
{
    AnswerYes = false;
    AnswerCancel = false;
    accept();
}

void TfrmSystemConfirmation::actCancelExecute()
{
    AnswerYes = false;
    AnswerCancel = true;
    accept();
}

// Runs whenever the window becomes active, so a Yes from an earlier showing does not carry over.
// AnswerCancel is not touched here.
void TfrmSystemConfirmation::FormActivate()
{
    AnswerYes = false;
}

// Returns true when the key was used, which tells both callers to stop handling it. Escape means
// No even while the Cancel button is shown.
bool TfrmSystemConfirmation::FormKeyPress(int pKey)
{
    switch (pKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        actYesExecute();
        return true;
    case Qt::Key_Escape:
        actNoExecute();
        return true;
    case Qt::Key_F2:
        // The Yes action's short cut, for when the window system delivers it as a plain key.
        actYes->trigger();
        return true;
    default:
        return false;
    }
}

bool TfrmSystemConfirmation::event(QEvent* pEvent)
{
    // The flag is cleared before the base class handles the activation.
    if (pEvent->type() == QEvent::WindowActivate)
        FormActivate();
    return QDialog::event(pEvent);
}

void TfrmSystemConfirmation::keyPressEvent(QKeyEvent* pEvent)
{
    // Handled keys must not reach QDialog, whose own treatment of Escape is to reject the dialog
    // without passing through actNoExecute.
    if (FormKeyPress(pEvent->key())) {
        pEvent->accept();
        return;
    }
    QDialog::keyPressEvent(pEvent);
}

// Watches the buttons and the title bar. Returning true keeps the event from its target, so a
// focused button does not act on Enter itself.
bool TfrmSystemConfirmation::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pEvent->type() == QEvent::KeyPress && FormKeyPress(static_cast<QKeyEvent*>(pEvent)->key()))
        return true;
    if (pEvent->type() == QEvent::MouseButtonPress && pWatched == pnlTop
        && static_cast<QMouseEvent*>(pEvent)->button() == Qt::LeftButton) {
        // Moving the borderless window; window managers that forbid it simply ignore the request.
        if (QWindow* window = windowHandle())
            window->startSystemMove();
        return true;
    }
    return QDialog::eventFilter(pWatched, pEvent);
}

void TfrmSystemConfirmation::showEvent(QShowEvent* pEvent)
{
    // Centres on the screen area free of task bars at each show event, so an earlier drag is
    // forgotten. With 1920 by 1080 available from the origin, 959 - 239 and 539 - 179 put the
    // corner at 720, 360.
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    QDialog::showEvent(pEvent);
}
