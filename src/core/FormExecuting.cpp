/*
 * Shows a frameless wait window with a title and a progress bar while a caller works without
 * returning to the event loop. The caller sets range and title with cStart, then moves the bar
 * with cSetPosition, which paints at once; cRefresh handles pending window events and repaints the
 * frame and title. The title bar label doubles as the drag handle, and the window closes itself
 * when it loses an activation it had.
 */
#include "core/FormExecuting.h"

#include "util/kfgControls.h"
#include "util/kfgForms.h"
#include "util/kfgTitles.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QVBoxLayout>

TfrmExecuting* frmExecuting = nullptr;

TfrmExecuting::TfrmExecuting(QWidget* pParent)
    : QDialog(pParent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmExecuting"));
    setWindowTitle(QStringLiteral("P L E A S E   W A I T"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    pnlForm = new QFrame(this);
    pnlForm->setObjectName(QStringLiteral("pnlForm"));
    pnlForm->setFrameStyle(QFrame::Panel | QFrame::Raised);
    outer->addWidget(pnlForm);
    auto* column = new QVBoxLayout(pnlForm);
    column->setContentsMargins(4, 4, 4, 4);
    pnlTop = new QLabel(pnlForm);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    pnlTop->setTextFormat(Qt::PlainText);
    pnlTop->setMinimumHeight(32);
    // The spaced title starts with blanks; the same room is kept after its last letter.
    pnlTop->setContentsMargins(0, 0, 16, 0);
    QFont bold = pnlTop->font();
    bold.setBold(true);
    pnlTop->setFont(bold);
    pnlTop->installEventFilter(this);
    column->addWidget(pnlTop);
    pnlContents = new QFrame(pnlForm);
    pnlContents->setObjectName(QStringLiteral("pnlContents"));
    auto* contents = new QVBoxLayout(pnlContents);
    barExecution = new QProgressBar(pnlContents);
    barExecution->setObjectName(QStringLiteral("barExecution"));
    barExecution->setMinimumWidth(480);
    contents->addWidget(barExecution);
    column->addWidget(pnlContents);

    DefaultTitle = kfgSpacedTitle(QStringLiteral("Por favor, espere el final de la operación"), true);
    pnlTop->setText(DefaultTitle);
}

TfrmExecuting::~TfrmExecuting()
{
    // Resets the global pointer only if it refers to this window, so destroying another instance
    // leaves it alone.
    if (frmExecuting == this)
        frmExecuting = nullptr;
}

void TfrmExecuting::cStart(int pMaximum, const QString& pTitle)
{
    // The range comes first because QProgressBar ignores values outside it. A maximum of 0 makes
    // the bar show a busy indicator instead of a share.
    barExecution->setRange(0, pMaximum);
    barExecution->setValue(0);
    pnlTop->setText(pTitle.isEmpty() ? DefaultTitle : kfgSpacedTitle(pTitle, true));
}

void TfrmExecuting::cSetPosition(int pValue)
{
    barExecution->setValue(pValue);
    // repaint() draws immediately; update() would wait for an event loop that the busy caller is
    // not running.
    if (isVisible())
        barExecution->repaint();
}

void TfrmExecuting::cRefresh()
{
    if (!isVisible())
        return;
    // A window shown a moment ago is laid out and exposed by the window system's pending events;
    // user input stays queued until the caller's work is done.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    pnlTop->repaint();
    pnlForm->repaint();
}

void TfrmExecuting::cSetColors(const kSkinColors& pColors)
{
    kfgPaintBackground(this, pColors[0]);
    kfgPaintBackground(pnlForm, pColors[1]);
    kfgPaintBackground(pnlTop, pColors[5]);
    kfgPaintBackground(pnlContents, pColors[6]);
}

void TfrmExecuting::changeEvent(QEvent* pEvent)
{
    QDialog::changeEvent(pEvent);
    if (pEvent->type() != QEvent::ActivationChange || !isVisible())
        return;
    // Only a window that had the activation and lost it closes; one that never had it stays.
    if (isActiveWindow()) {
        mWasActive = true;
        cRefresh();
    }
    else if (mWasActive) {
        // Cleared before closing, so a window shown again must first gain the activation before
        // losing it can close it.
        mWasActive = false;
        close();
    }
}

bool TfrmExecuting::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pWatched == pnlTop && pEvent->type() == QEvent::MouseButtonPress) {
        kfgDragWindow(this, static_cast<QMouseEvent*>(pEvent)->button());
        // The press is used up here and does not reach the label; other events take the normal
        // path.
        return true;
    }
    return QDialog::eventFilter(pWatched, pEvent);
}
