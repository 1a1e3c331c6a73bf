#include "core/FormWriterWait.h"

#include "platform/AdoConnection.h"
#include "util/kfgSettings.h"
#include "util/kfgTitles.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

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
    btnCancel = new QPushButton(QStringLiteral("Cancelar"), pnlForm);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    column->addWidget(btnCancel, 0, Qt::AlignRight);
    connect(btnCancel, &QPushButton::clicked, this, [this] { Cancelled = true; });
}

bool TfrmWriterWait::cWaiting(const QString& pWork, int pSeconds, int pUnanswered)
{
    const bool shown = !isVisible();
    if (shown) {
        Cancelled = false;
        PingSilent = false;
    }
    // An answer to the wait is the server's word that it is there again.
    if (pUnanswered == 0)
        PingSilent = false;
    Unanswered = pUnanswered;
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
    // the click on Cancelar.
    if (!Cancelled)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return !Cancelled;
}

void TfrmWriterWait::cEnded()
{
    hide();
    Standing.reset();
    PingSilent = false;
    Unanswered = 0;
}

void TfrmWriterWait::FShowServer()
{
    lblServer->setVisible(PingSilent || Unanswered >= kfgWaitPingSeconds());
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


void TfrmWriterWait::reject()
{
    Cancelled = true;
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

void kfgRemoveWriterWaitWindow(QWidget* pParent)
{
    if (!pParent || writerWaitParent() != pParent)
        return;
    AdoConnection::cSetWriterWaitHook({});
    AdoConnection::cSetWriterWaitPump({});
    delete writerWaitWindow().data();
    writerWaitParent() = nullptr;
}

void kfgInstallWriterWaitWindow(QWidget* pParent)
{
    if (!pParent)
        return;
    delete writerWaitWindow().data();
    writerWaitParent() = pParent;
    QPointer<QWidget> parent(pParent);
    AdoConnection::cSetWriterWaitHook([parent](const AdoConnection::WriterWait& pWait) {
        QPointer<TfrmWriterWait>& window = writerWaitWindow();
        if (pWait.Ended) {
            if (window)
                window->cEnded();
            return true;
        }
        if (!window)
            window = new TfrmWriterWait(parent);
        return window->cWaiting(pWait.Work, pWait.Seconds, pWait.Unanswered);
    });
    AdoConnection::cSetWriterWaitPump([] {
        QPointer<TfrmWriterWait>& window = writerWaitWindow();
        return !window || window->cPump();
    });
}

TfrmWriterWait* kfgWriterWaitWindow()
{
    return writerWaitWindow().data();
}
