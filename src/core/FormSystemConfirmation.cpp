/*
 * Asks a question in a modal window and keeps the answer in two flags. The constructor builds the
 * window from the frame inwards, FormCreate writes the texts, and a layout method places the
 * buttons and clears the flags. A caller sets the message and the layout first, then calls
 * cShowModal and reads the flags once it returns. Buttons, shortcuts and keys end in one of three
 * Execute methods, which set both flags and close the window.
 */
#include "core/FormSystemConfirmation.h"

#include "core/kfgSystemWindowFrame.h"
#include "util/kfgControls.h"
#include "util/kfgForms.h"
#include "util/kfgText.h"
#include "util/kfgTitles.h"

#include <QAction>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

// The constructor does not fill this in, so a second window made by cAnother leaves it as it was.
TfrmSystemConfirmation* frmSystemConfirmation = nullptr;

// Each panel is built before the widgets placed in it, and the buttons before the actions that are
// connected to them.
TfrmSystemConfirmation::TfrmSystemConfirmation(QWidget* pParent)
    : QDialog(pParent, kfgSystemWindowFlags())
{
    pnlForm = kfgBuildSystemWindowFrame(this, "frmSystemConfirmation");

    const int innerWidth = kSystemWindowInnerWidth;
    pnlTop = new QLabel(pnlForm);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    pnlTop->setGeometry(0, 0, innerWidth, kSystemWindowBarHeight);
    pnlTop->setTextFormat(Qt::PlainText);
    pnlTop->setAlignment(Qt::AlignCenter);
    pnlTop->setFont(kfgSystemWindowFont(0));

    pnlContents = kfgBuildSystemWindowContents(pnlForm);
    txtMessage = new QLabel(pnlContents);
    txtMessage->setObjectName(QStringLiteral("txtMessage"));
    // Ten pixels stay free on each side, so wrapped lines do not touch the panel's edges.
    txtMessage->setGeometry(10, 0, innerWidth - 20, pnlContents->height());
    txtMessage->setTextFormat(Qt::PlainText);
    txtMessage->setWordWrap(true);
    txtMessage->setAlignment(Qt::AlignCenter);
    txtMessage->setFont(kfgSystemWindowFont(12));

    pnlBottom = kfgBuildSystemWindowBottom(pnlForm);
    const auto makeButton = [this](const char* pName) {
        auto* button = new QPushButton(pnlBottom);
        button->setObjectName(QLatin1String(pName));
        button->resize(kSystemWindowButtonWidth, kSystemWindowButtonHeight);
        // Enter answers Yes whatever button holds the focus, so no button may be the default.
        button->setAutoDefault(false);
        button->setDefault(false);
        // The window sees a button's keys before the button does. Keys that FormKeyPress does not
        // take, such as Space, still reach the button and press it.
        button->installEventFilter(this);
        return button;
    };
    btnYes = makeButton("btnYes");
    btnNo = makeButton("btnNo");
    btnCancel = makeButton("btnCancel");

    // Ties a button to an action and the action to its Execute method, so a click and a shortcut
    // take the same path. The action is added to the window because a shortcut works only for an
    // action that belongs to a widget.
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
    // Cancel gets no shortcut, as Esc already means No.
    actYes->setShortcut(QKeySequence(Qt::Key_F2));
    actNo->setShortcut(QKeySequence(Qt::Key_Escape));

    pnlTop->installEventFilter(this);

    // The texts need the actions and buttons made above. The layout that follows gives the buttons
    // their first positions and hides Cancel, so the window is usable before a caller picks a
    // layout.
    FormCreate();
    cLayoutYesNo(true);
}

TfrmSystemConfirmation::~TfrmSystemConfirmation()
{
    // A window made by cAnother is destroyed too, and must not clear the pointer to the shared
    // one.
    if (frmSystemConfirmation == this)
        frmSystemConfirmation = nullptr;
}

void TfrmSystemConfirmation::FormCreate()
{
    pnlTop->setText(kfgSpacedTitle(QStringLiteral("Acción requiere confirmación"), false));
    actYes->setText(kfgUpperCaseChars(QStringLiteral("&Sí")));
    actNo->setText(kfgUpperCaseChars(QStringLiteral("&No")));
    actCancel->setText(kfgUpperCaseChars(QStringLiteral("&Cancelar")));
    // The buttons copy their captions from the actions, so the action texts have to be set first.
    btnYes->setText(actYes->text());
    btnNo->setText(actNo->text());
    btnCancel->setText(actCancel->text());
}

void TfrmSystemConfirmation::FSetMessage(const QString& pText)
{
    // Shown as it is; only the line breaks take the platform's form.
    QString shown = pText;
    // A pair such as "A\r\nB" becomes "A\nB"; a lone "\n" is left as it is.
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

void TfrmSystemConfirmation::cLayoutYesNo(bool pYesFirst)
{
    const int top = (kSystemWindowBarHeight - kSystemWindowButtonHeight) / 2;
    // Only the positions change. Each button keeps its action, so swapping them never changes what
    // a click or a key answers.
    btnYes->move(pYesFirst ? 73 : 270, top);
    btnNo->move(pYesFirst ? 270 : 73, top);
    // An earlier question may have left Cancel showing.
    btnCancel->hide();
    AnswerYes = false;
    AnswerCancel = false;
}

void TfrmSystemConfirmation::cLayoutYesNoCancel(bool pYesFirst)
{
    const int top = (kSystemWindowBarHeight - kSystemWindowButtonHeight) / 2;
    btnYes->move(pYesFirst ? 20 : 320, top);
    btnNo->move(pYesFirst ? 320 : 20, top);
    btnCancel->move(170, top);
    btnCancel->show();
    AnswerYes = false;
    AnswerCancel = false;
}

void TfrmSystemConfirmation::cShowModal()
{
    // The result of exec is not used: all three answers close with accept, so only the flags tell
    // them apart.
    exec();
}

// The new window has the same parent but no message yet, and starts in the constructor's yes/no
// layout. The caller owns it and must release it before that parent is destroyed, since Qt deletes
// child widgets as well.
std::unique_ptr<kConfirmationWindow> TfrmSystemConfirmation::cAnother() const
{
    auto another = std::make_unique<TfrmSystemConfirmation>(parentWidget());
    if (Skin)
        another->cApplySkin(*Skin);
    return another;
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
    // Both flags are written before accept, so no earlier Cancel can remain beside this Yes.
    AnswerYes = true;
    AnswerCancel = false;
    accept();
}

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

// Runs whenever the window becomes active, so a Yes from an earlier showing does not count for
// this one. The cancel flag is left to the layouts and the Execute methods.
void TfrmSystemConfirmation::FormActivate()
{
    AnswerYes = false;
}

// Serves both keyPressEvent, for keys sent to the window itself, and eventFilter, for keys sent to
// a watched child. True stops the key there, so QDialog does not handle Enter or Esc in its own
// way.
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
    if (pEvent->type() == QEvent::WindowActivate)
        FormActivate();
    return QDialog::event(pEvent);
}

void TfrmSystemConfirmation::keyPressEvent(QKeyEvent* pEvent)
{
    if (FormKeyPress(pEvent->key())) {
        pEvent->accept();
        return;
    }
    QDialog::keyPressEvent(pEvent);
}

bool TfrmSystemConfirmation::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // The type is tested before the cast, as the filter receives events of many kinds.
    if (pEvent->type() == QEvent::KeyPress && FormKeyPress(static_cast<QKeyEvent*>(pEvent)->key()))
        return true;
    if (pEvent->type() == QEvent::MouseButtonPress && pWatched == pnlTop
        && static_cast<QMouseEvent*>(pEvent)->button() == Qt::LeftButton) {
        kfgDragWindow(this, Qt::LeftButton);
        return true;
    }
    return QDialog::eventFilter(pWatched, pEvent);
}

void TfrmSystemConfirmation::showEvent(QShowEvent* pEvent)
{
    // Centring happens at each showing, so a window dragged away earlier comes back to the middle.
    kfgCentreSystemWindow(this);
    QDialog::showEvent(pEvent);
}

void TfrmSystemConfirmation::cApplySkin(const kSkinColors& pColors)
{
    // Kept so that cAnother can give the same colours to a new window.
    Skin = pColors;
    kfgPaintBackground(this, kfgSkinColor(pColors, 1));
    kfgPaintBackground(pnlForm, kfgSkinColor(pColors, 2));
    kfgPaintBackground(pnlBottom, kfgSkinColor(pColors, 3));
    kfgPaintBackground(pnlTop, kfgSkinColor(pColors, 6));
    // Takes the same colour as the title's background above; change the two together.
    kfgSkinTextOn(pnlTop, kfgSkinColor(pColors, 6));
    kfgPaintBackground(pnlContents, kfgSkinColor(pColors, 7));
    kfgPaintBackground(txtMessage, kfgSkinColor(pColors, 10));
}
