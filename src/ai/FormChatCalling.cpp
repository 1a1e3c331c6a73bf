/*
 * Shows the progress of a five-step request in a small modeless window whose state is set entirely
 * by its caller. A run goes through cApplySkin, which also clears the result panels, then cStart,
 * cStep for each further step, and finally cFinish or cFail. CurrentStep, kept zero-based, links
 * these calls: cStep sets it and cFail marks that panel. FWaitCursor records whether this window
 * holds the wait cursor, and each path that ends a run gives it back.
 */
#include "ai/FormChatCalling.h"

#include "ai/kfgChatWindows.h"

#include "util/kfgForms.h"
#include "util/kfgTitles.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The hourglass is set once while steps run and taken back once, so that the window never
// removes a cursor someone else set.
void callingCursor(bool& pSet, bool pWait)
{
    // Qt stacks override cursors, so every set needs exactly one restore. cStart followed by
    // cStep(1) asks for the cursor twice but pushes it once, and btnCloseClick after cFail finds
    // pSet already false and pops nothing.
    if (pWait && !pSet)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else if (!pWait && pSet)
        QApplication::restoreOverrideCursor();
    pSet = pWait;
}

}  // namespace

TfrmChatCalling::TfrmChatCalling(QWidget* pParent) : QDialog(pParent)
{
    setObjectName(QStringLiteral("frmChatCalling"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setModal(false);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(5, 5, 5, 5);
    // Ties the window to the size its layout asks for, so it adapts when cFail hides result panels
    // and shows btnClose, and the user cannot resize it.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    pnlForm = new QFrame(this);
    outer->addWidget(pnlForm);
    auto* form = new QVBoxLayout(pnlForm);
    pnlTitle = new QFrame(pnlForm);
    pnlTitle->setFixedHeight(32);
    auto* title = new QVBoxLayout(pnlTitle);
    title->setContentsMargins(6, 0, 6, 0);
    lblTitle = new QLabel(pnlTitle);
    lblTitle->setTextFormat(Qt::PlainText);
    QFont bold = lblTitle->font();
    bold.setBold(true);
    lblTitle->setFont(bold);
    title->addWidget(lblTitle);
    form->addWidget(pnlTitle);
    pnlTitle->installEventFilter(this);
    lblTitle->installEventFilter(this);
    pnlBody = new QFrame(pnlForm);
    auto* body = new QGridLayout(pnlBody);
    body->setVerticalSpacing(8);
    for (int i = 0; i < 5; ++i) {
        StepPanels[i] = new QLabel(pnlBody);
        // Object names count from 1 while the arrays count from 0: pnlStep_1 is StepPanels[0].
        StepPanels[i]->setObjectName(QStringLiteral("pnlStep_%1").arg(i + 1));
        StepPanels[i]->setMinimumSize(314, 28);
        ResultPanels[i] = new QLabel(pnlBody);
        ResultPanels[i]->setObjectName(QStringLiteral("pnlResult_%1").arg(i + 1));
        ResultPanels[i]->setMinimumSize(170, 28);
        ResultPanels[i]->setAlignment(Qt::AlignCenter);
        // A label leaves its background to its parent unless this is on, and the background colour
        // is what tells a failed step from a finished one.
        ResultPanels[i]->setAutoFillBackground(true);
        for (QLabel* label : {StepPanels[i], ResultPanels[i]})
            label->setTextFormat(Qt::PlainText);
        body->addWidget(StepPanels[i], i, 0);
        body->addWidget(ResultPanels[i], i, 1);
    }
    form->addWidget(pnlBody);
    btnClose = new QPushButton(pnlForm);
    btnClose->setMinimumSize(120, 42);
    form->addWidget(btnClose, 0, Qt::AlignHCenter);
    btnClose->hide();
    connect(btnClose, &QPushButton::clicked, this, &TfrmChatCalling::btnCloseClick);
    FSetInterfaceTexts();
}

void TfrmChatCalling::FSetInterfaceTexts()
{
    setWindowTitle(QStringLiteral("P L E A S E   W A I T"));
    lblTitle->setText(kfgSpacedTitle(QStringLiteral("Creando modelo recomendado por IA"), true));
    btnClose->setText(QStringLiteral("Regresar"));
    const char16_t* steps[] = {u"   Verificando disponibilidad del servicio de IA", u"   Preparando perfil del consultor y pregunta",
                               u"   Solicitando una respuesta del servicio de IA", u"   Leyendo y procesando respuesta del servicio",
                               u"   Convirtiendo respuesta en modelo VIMO"};
    for (int i = 0; i < 5; ++i)
        StepPanels[i]->setText(QString::fromUtf16(steps[i]));
    WaitText = QStringLiteral("Por favor, espere ...");
    DoneText = QStringLiteral("OK");
    FailText = QStringLiteral("Insuceso");
}

void TfrmChatCalling::showEvent(QShowEvent* pEvent)
{
    QDialog::showEvent(pEvent);
    // Removes the button that a failed earlier run left visible.
    btnClose->hide();
    if (parentWidget())
        kfgCenterForm(this, parentWidget()->window());
}

bool TfrmChatCalling::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if ((pWatched == pnlTitle || pWatched == lblTitle) && pEvent->type() == QEvent::MouseButtonPress)
        kfgDragWindow(this, static_cast<QMouseEvent*>(pEvent)->button());
    return QDialog::eventFilter(pWatched, pEvent);
}

// Colours the window and resets it for a new run: result texts are emptied and panels hidden by
// cFail are shown again. cStart does not do this, so results of an earlier run stay until this is
// called.
void TfrmChatCalling::cApplySkin(const kSkinColors& pSkin)
{
    kfgChatPaint(this, kfgSkinColor(pSkin, 1));
    kfgChatPaint(pnlTitle, kfgSkinColor(pSkin, 3));
    kfgSkinTextOn(lblTitle, kfgSkinColor(pSkin, 3));
    kfgChatPaint(pnlForm, kfgSkinColor(pSkin, 2));
    kfgChatPaint(pnlBody, kfgSkinColor(pSkin, 8));
    NeutralColor = kfgSkinColor(pSkin, 2);
    // Running and finished steps share one colour; only WaitText and DoneText tell them apart.
    RunningColor = DoneColor = kfgSkinColor(pSkin, 7);
    FailColor = QColor(204, 139, 160);
    for (int i = 0; i < 5; ++i) {
        kfgChatPaint(StepPanels[i], NeutralColor);
        ResultPanels[i]->setText(QString());
        kfgChatPaint(ResultPanels[i], NeutralColor);
        ResultPanels[i]->show();
    }
}

void TfrmChatCalling::FRepaint()
{
    // repaint draws at once, whereas update would wait for the event loop, which may not run while
    // the caller is busy with a step.
    if (isVisible())
        repaint();
}

void TfrmChatCalling::cStart()
{
    callingCursor(FWaitCursor, true);
    // Step 1 is marked before show, so the window first appears with that step already running.
    // The repaint inside cStep does nothing while the window is hidden, hence the one after show.
    cStep(1);
    show();
    FRepaint();
}

void TfrmChatCalling::cStep(int pStep)
{
    callingCursor(FWaitCursor, true);
    // Converts the one-based step to an index: 3 gives CurrentStep 2, 0 is raised to step 1, and 9
    // is lowered to step 5.
    const int step = std::clamp(pStep, 1, StepCount);
    CurrentStep = step - 1;
    ResultPanels[CurrentStep]->setText(WaitText);
    kfgChatPaint(ResultPanels[CurrentStep], RunningColor);
    // Only the direct predecessor is marked done, so steps must be reported one by one; a jump
    // from 1 to 3 would leave the first panel waiting.
    if (step > 1) {
        ResultPanels[CurrentStep - 1]->setText(DoneText);
        kfgChatPaint(ResultPanels[CurrentStep - 1], DoneColor);
    }
    FRepaint();
}

// Ignores its argument and uses CurrentStep. After cStep(3) the third panel shows the failure and
// panels four and five disappear. The window stays open until the user presses btnClose.
void TfrmChatCalling::cFail(int)
{
    callingCursor(FWaitCursor, false);
    ResultPanels[CurrentStep]->setText(FailText);
    kfgChatPaint(ResultPanels[CurrentStep], FailColor);
    for (int i = CurrentStep + 1; i < StepCount; ++i)
        ResultPanels[i]->hide();
    btnClose->show();
    FRepaint();
}

void TfrmChatCalling::cFinish()
{
    for (QLabel* panel : ResultPanels) {
        panel->setText(DoneText);
        kfgChatPaint(panel, DoneColor);
    }
    // Draws the finished state before close takes the window away.
    FRepaint();
    callingCursor(FWaitCursor, false);
    close();
}

void TfrmChatCalling::btnCloseClick()
{
    callingCursor(FWaitCursor, false);
    close();
}
