#include "core/FormWriterWait.h"

#include "core/kApplication.h"

#include "platform/AdoConnection.h"
#include "util/kfgMessages.h"
#include "util/kfgSettings.h"
#include "util/kfgTitles.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QHBoxLayout>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString& writerWaitLeaveText()
{
    static QString text;
    return text;
}

// How many input turns the user had given (AdoConnection::cUserInputTurns) when he last gave a
// command up in the wait window (-1: never).
qint64& writerWaitCancelledAtTurn()
{
    static qint64 turn = -1;
    return turn;
}

bool& writerWaitLeaveChosen()
{
    static bool chosen = false;
    return chosen;
}

}  // namespace

TfrmWriterWait::TfrmWriterWait(QWidget* pParent) : QDialog(pParent, Qt::Dialog | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmWriterWait"));
    setWindowTitle(QStringLiteral("VIMO"));
    setWindowModality(Qt::ApplicationModal);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    pnlForm = new QFrame(this);
    pnlForm->setObjectName(QStringLiteral("pnlForm"));
    pnlForm->setFrameStyle(QFrame::Panel | QFrame::Raised);
    outer->addWidget(pnlForm);
    auto* column = new QVBoxLayout(pnlForm);
    column->setContentsMargins(12, 8, 12, 12);
    pnlTop = new QLabel(kfgSpacedTitle(QStringLiteral("Operación en espera"), true), pnlForm);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    pnlTop->setTextFormat(Qt::PlainText);
    QFont bold = pnlTop->font();
    bold.setBold(true);
    pnlTop->setFont(bold);
    column->addWidget(pnlTop);
    lblWork = new QLabel(pnlForm);
    lblWork->setObjectName(QStringLiteral("lblWork"));
    lblWork->setTextFormat(Qt::PlainText);
    lblWork->setWordWrap(true);
    lblWork->setMinimumWidth(420);
    column->addWidget(lblWork);
    lblServer = new QLabel(QStringLiteral("El servidor de la base de datos no responde; la espera continúa."), pnlForm);
    lblServer->setObjectName(QStringLiteral("lblServer"));
    lblServer->setTextFormat(Qt::PlainText);
    lblServer->setWordWrap(true);
    lblServer->hide();
    column->addWidget(lblServer);
    barWait = new QProgressBar(pnlForm);
    barWait->setObjectName(QStringLiteral("barWait"));
    // How long the other's work lasts is not known: the bar only shows that the wait goes on.
    barWait->setRange(0, 0);
    barWait->setTextVisible(false);
    column->addWidget(barWait);
    lblLeave = new QLabel(pnlForm);
    lblLeave->setObjectName(QStringLiteral("lblLeave"));
    lblLeave->setTextFormat(Qt::PlainText);
    lblLeave->setWordWrap(true);
    lblLeave->hide();
    column->addWidget(lblLeave);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnLeave = new QPushButton(QStringLiteral("Cerrar sin grabar"), pnlForm);
    btnLeave->setObjectName(QStringLiteral("btnLeave"));
    btnLeave->hide();
    buttons->addWidget(btnLeave);
    btnCancel = new QPushButton(QStringLiteral("Cancelar"), pnlForm);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnCancel);
    column->addLayout(buttons);
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        Cancelled = true;
        CancelClicked = true;
        // What the command does after it by itself (the explorer reading again) tells nothing
        // more of its own, the command's end having told him.
        writerWaitCancelledAtTurn() = qint64(AdoConnection::cUserInputTurns());
    });
    connect(btnLeave, &QPushButton::clicked, this, [this] {
        LeaveChosen = true;
        Cancelled = true;
    });
}

bool TfrmWriterWait::cWaiting(const QString& pWork, int pSeconds, int pUnanswered, bool pSlow)
{
    const bool shown = !isVisible();
    if (shown) {
        Cancelled = false;
        CancelClicked = false;
        LeaveChosen = false;
        PingSilent = false;
        FirstSeconds = pSeconds;
        CommandClock.start();
    }
    StatementWaits = true;
    // The command's seconds: its later statements' waits count on from its first.
    pSeconds = std::max(pSeconds, FirstSeconds + int(CommandClock.elapsed() / 1000));
    // An answer to the wait is the server's word that it is there again.
    if (pUnanswered == 0)
        PingSilent = false;
    Unanswered = pUnanswered;
    if (pSlow)
        lblWork->setText(
            QStringLiteral("El servidor de la base de datos tarda en responder.\n\nEsta operación espera su respuesta (%1 s).")
                .arg(pSeconds));
    else
        lblWork->setText(QStringLiteral("Otro usuario del repositorio %1.\n\nEsta operación espera a que termine (%2 s).")
                             .arg(pWork)
                             .arg(pSeconds));
    FShowServer();
    if (shown) {
        // Sized to its texts before it shows: a shown window takes a new size only when the
        // window system says so, and would show its texts cut meanwhile.
        FFitText(true);
        if (!Standing)
            Standing.emplace();
        show();
        raise();
    }
    return cPump();
}

bool TfrmWriterWait::cPump()
{
    // The window is the only one that takes input meanwhile: the events are its painting and
    // the click on Cancelar. A wait given up still paints while its statement is stopped.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return !Cancelled;
}

void TfrmWriterWait::cStatementEnded()
{
    StatementWaits = false;
    // The command may send another statement at once: the window goes once the event loop takes
    // its next event with none of its statements waiting. Not in a loop the command runs itself
    // between its statements (to paint its progress): it has not ended, nor has a Cancelar given.
    if (EndPosted)
        return;
    EndPosted = true;
    FPostEnd(kApplication::cDepth());
}

void TfrmWriterWait::FPostEnd(int pCommandDepth)
{
    QTimer::singleShot(0, this, [this, pCommandDepth] {
        // Not inside the command, nor while it goes on in a window's loop of its own (the
        // explorer's read of the project a copy wrote into), however deep the click that waited last.
        if ((kApplication::cDepth() > pCommandDepth || AdoConnection::cCommandGoesOn()) && isVisible()) {
            FPostEnd(pCommandDepth);
            return;
        }
        EndPosted = false;
        if (!StatementWaits)
            cEnded();
    });
}

void TfrmWriterWait::cEnded(bool pTold)
{
    StatementWaits = false;
    if (LeaveChosen)
        writerWaitLeaveChosen() = true;
    // A command the user gave up that ended without a word of its own (its failure only logged):
    // he is told that it did not go on, once it has returned. A command whose work went through as
    // he clicked says so itself (kfgCommandToldDone, its result shown), and comes here told; the
    // window cannot see the rows, so a command that is done and says nothing is told cancelled.
    if (isVisible() && Cancelled && CancelClicked && !LeaveChosen && !pTold && !WorkDone && !AdoConnection::cEnding()) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), [] { kfgWriterWaitTellCancelled(); }, Qt::QueuedConnection);
    }
    CancelClicked = false;
    LeaveChosen = false;
    WorkDone = false;
    hide();
    Standing.reset();
    PingSilent = false;
    ServerAway = false;
    Unanswered = 0;
}

void TfrmWriterWait::FShowServer()
{
    const bool silent = PingSilent || ServerAway || Unanswered >= kfgWaitPingSeconds();
    lblServer->setVisible(silent);
    // Closing without saving is offered only once the server is told not to answer.
    const QString& leave = writerWaitLeaveText();
    lblLeave->setText(leave);
    lblLeave->setVisible(silent && !leave.isEmpty());
    btnLeave->setVisible(silent && !leave.isEmpty());
    FFitText();
}

void TfrmWriterWait::FFitText(bool pExactly)
{
    // A text that wraps onto more lines than the window was laid out for (a work the holder does
    // not say, the server's silence) makes it taller rather than cut; a new wait begins at the
    // height of its own text.
    QLayout* outer = layout();
    if (!outer || !outer->hasHeightForWidth())
        return;
    // Shown the first time, the window takes the size of its texts by itself.
    if (!isVisible() && !testAttribute(Qt::WA_Resized))
        return;
    outer->activate();
    const int needed = outer->totalHeightForWidth(width());
    if (needed > height() || (pExactly && needed != height()))
        resize(width(), needed);
}

void TfrmWriterWait::cServerSilent(bool pSilent)
{
    PingSilent = pSilent;
    FShowServer();
}

void TfrmWriterWait::cServerAway()
{
    ServerAway = true;
    FShowServer();
}


void TfrmWriterWait::reject()
{
    Cancelled = true;
    CancelClicked = true;
    writerWaitCancelledAtTurn() = qint64(AdoConnection::cUserInputTurns());
}

namespace {

QPointer<TfrmWriterWait>& writerWaitWindow()
{
    static QPointer<TfrmWriterWait> window;
    return window;
}

QWidget*& writerWaitParent()
{
    static QWidget* parent = nullptr;
    return parent;
}

}  // namespace

int kfgWaitPingSeconds()
{
    bool ok = false;
    const int seconds =
        kfgIniReadString(QStringLiteral("Application"), QStringLiteral("WaitPingTimeout")).trimmed().toInt(&ok);
    return ok && seconds > 0 ? seconds : 5;
}

void kfgWriterWaitGiveUp()
{
    if (TfrmWriterWait* window = writerWaitWindow().data(); window && window->isVisible())
        window->Cancelled = true;
}

void kfgWriterWaitOfferLeave(const QString& pText)
{
    writerWaitLeaveText() = pText;
    writerWaitLeaveChosen() = false;
}

bool kfgWriterWaitLeaveChosen()
{
    const TfrmWriterWait* window = writerWaitWindow().data();
    return writerWaitLeaveChosen() || (window && window->LeaveChosen);
}

void kfgRemoveWriterWaitWindow(QWidget* pParent)
{
    if (!pParent || writerWaitParent() != pParent)
        return;
    AdoConnection::cSetWriterWaitHook({});
    AdoConnection::cSetWriterWaitPump({});
    AdoConnection::cSetCommandWaits({});
    AdoConnection::cSetEnding(false);
    delete writerWaitWindow().data();
    writerWaitParent() = nullptr;
}

void kfgWriterWaitTellCancelled()
{
    kfgMessageError(QStringLiteral(" OPERACIÓN CANCELADA \r\n \r\n La operación se canceló \r\n \r\n mientras esperaba al repositorio "));
}

bool kfgWriterWaitCancelledThisTurn()
{
    return writerWaitCancelledAtTurn() >= 0 && quint64(writerWaitCancelledAtTurn()) == AdoConnection::cUserInputTurns();
}

void kfgInstallWriterWaitWindow(QWidget* pParent)
{
    if (!pParent)
        return;
    // The user's turns are counted from the window's start.
    AdoConnection::cUserInputTurns();
    delete writerWaitWindow().data();
    writerWaitParent() = pParent;
    // A new main window's program is not ending, whatever an earlier one's close said.
    AdoConnection::cSetEnding(false);

    QPointer<QWidget> parent(pParent);
    AdoConnection::cSetWriterWaitHook([parent](const AdoConnection::WriterWait& pWait) {
        QPointer<TfrmWriterWait>& window = writerWaitWindow();
        if (pWait.Ended) {
            if (window)
                window->cStatementEnded();
            return true;
        }
        if (!window)
            window = new TfrmWriterWait(parent);
        // A wait given up on a server silent this long ends its session rather than stop its
        // statement, as the window says then.
        AdoConnection::cSetSilentSeconds(kfgWaitPingSeconds());
        return window->cWaiting(pWait.Work, pWait.Seconds, pWait.Unanswered, pWait.Slow);
    });
    AdoConnection::cSetWriterWaitPump([] {
        QPointer<TfrmWriterWait>& window = writerWaitWindow();
        if (window && window->isVisible())
            return window->cPump();
        // No wait shows (work that shows none, under a box the user answers): the box still
        // paints and takes its clicks, and false tells that it has been answered, so that the
        // work under it gives way to the answer.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return QApplication::activeModalWidget() != nullptr;
    });
    // One window for all the statements of a command, and its Cancelar for all of them.
    AdoConnection::cSetCommandWaits(
        {[] {
             const TfrmWriterWait* window = writerWaitWindow().data();
             const bool shown = window && window->isVisible();
             return AdoConnection::CommandWait{shown, shown && window->Cancelled, shown && window->CancelClicked,
                                               shown && window->WorkDone};
         },
         [](bool pByABox) {
             if (TfrmWriterWait* window = writerWaitWindow().data(); window && window->isVisible() && !window->StatementWaits)
                 window->cEnded(pByABox);
         },
         [] {
             if (TfrmWriterWait* window = writerWaitWindow().data())
                 window->Cancelled = false;
         },
         [] {
             if (TfrmWriterWait* window = writerWaitWindow().data(); window && window->isVisible())
                 window->WorkDone = true;
         }});
}

bool kfgWriterWaitServerAway(int pMilliseconds)
{
    QPointer<TfrmWriterWait>& window = writerWaitWindow();
    if (!window) {
        if (!writerWaitParent())
            return false;
        window = new TfrmWriterWait(writerWaitParent());
    }
    // The seconds count on from the command's first wait when the window shows already.
    if (!window->cWaiting(QString(), 0, kfgWaitPingSeconds(), true))
        return false;
    window->cServerAway();
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < pMilliseconds) {
        if (!window->cPump())
            return false;
        QThread::msleep(10);
    }
    // The wait goes on: the window stays until the command has ended.
    window->cStatementEnded();
    return !window->Cancelled;
}

TfrmWriterWait* kfgWriterWaitWindow()
{
    return writerWaitWindow().data();
}
