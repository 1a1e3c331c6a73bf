#include "manuals/kManualExportFrame.h"

#include "core/kClassMainServices.h"
#include "office/kClassMSWord.h"
#include "util/kfgForms.h"
#include "util/kfgTitles.h"

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTimer>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QToolButton* frameButton(QWidget* pParent, const char* pName, QAction* pAction, QStyle::StandardPixmap pIcon,
                         Qt::ToolButtonStyle pStyle)
{
    auto* button = new QToolButton(pParent);
    button->setObjectName(QLatin1String(pName));
    if (pAction->icon().isNull())
        pAction->setIcon(pParent->style()->standardIcon(pIcon));
    button->setDefaultAction(pAction);
    button->setToolButtonStyle(pStyle);
    button->setAutoRaise(true);
    return button;
}

QLineEdit* frameValue(QWidget* pParent, const char* pName)
{
    auto* edit = new QLineEdit(pParent);
    edit->setObjectName(QLatin1String(pName));
    edit->setReadOnly(true);
    edit->setEnabled(false);
    return edit;
}

QFrame* framePanel(QWidget* pParent, const char* pName, const char* pColour)
{
    auto* panel = new QFrame(pParent);
    panel->setObjectName(QLatin1String(pName));
    panel->setStyleSheet(QStringLiteral("QFrame#%1{background:%2;}").arg(QLatin1String(pName), QLatin1String(pColour)));
    return panel;
}

}  // namespace

kManualExportFrame::kManualExportFrame(kClassMainServices* pServices, const QString& pObjectName, QWidget* pParent)
    : kManualDialog(pServices, pParent,
                    Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(pObjectName);
    setStyleSheet(QStringLiteral("QDialog{background:#b0bbd4;} QLabel,QToolButton{color:#3a3a3a;}"));

    FMakeCommonActions();
    actPublish = FMakeAction("actPublish");
    actPublish->setShortcuts({QKeySequence(Qt::Key_F2), QKeySequence(Qt::CTRL | Qt::Key_S)});
    // Esc reaches keyPressEvent, which knows whether a run is under way.
    connect(actPublish, &QAction::triggered, this, [this] { actPublishExecute(); });

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    pnlMenu = framePanel(this, "pnlMenu", "#d5e1ef");
    pnlMenu->setMinimumHeight(48);
    auto* menu = new QHBoxLayout(pnlMenu);
    menu->setContentsMargins(4, 2, 4, 2);
    menu->addStretch();
    btnHelp = frameButton(pnlMenu, "btnHelp", actHelp, QStyle::SP_DialogHelpButton, Qt::ToolButtonIconOnly);
    btnView = frameButton(pnlMenu, "btnView", actView, QStyle::SP_FileDialogContentsView, Qt::ToolButtonIconOnly);
    btnPublish = frameButton(pnlMenu, "btnPublish", actPublish, QStyle::SP_DialogSaveButton, Qt::ToolButtonIconOnly);
    btnClose = frameButton(pnlMenu, "btnClose", actClose, QStyle::SP_DialogCloseButton, Qt::ToolButtonIconOnly);
    for (QToolButton* button : {btnHelp, btnView, btnPublish, btnClose}) {
        button->setMinimumSize(50, 40);
        menu->addWidget(button);
    }
    outer->addWidget(pnlMenu);

    QFrame* pnlMain = framePanel(this, "Panel1", "#8bb1e0");
    auto* blocks = new QHBoxLayout(pnlMain);
    blocks->setContentsMargins(8, 8, 8, 8);
    blocks->setSpacing(8);
    outer->addWidget(pnlMain, 1);

    pnlDestination = framePanel(pnlMain, "pnlDestination", "#d5e1ef");
    auto* destination = new QVBoxLayout(pnlDestination);
    pnlWhere = kfgPlainLabel(pnlDestination, "pnlWhere");
    pnlWhere->setStyleSheet(QStringLiteral("background:#b0bbd4;font-weight:bold;padding:8px;"));
    destination->addWidget(pnlWhere);
    Panel13 = framePanel(pnlDestination, "Panel13", "#eaeaea");
    auto* target = new QGridLayout(Panel13);
    txtTarget = kfgPlainLabel(Panel13, "txtTarget");
    txtTargetFile = kfgPlainLabel(Panel13, "txtTargetFile");
    lblFile = frameValue(Panel13, "lblFile");
    btnTarget = frameButton(Panel13, "btnTarget", actDefineTarget, QStyle::SP_DirOpenIcon, Qt::ToolButtonIconOnly);
    txtTargetPath = kfgPlainLabel(Panel13, "txtTargetPath");
    lblPath = frameValue(Panel13, "lblPath");
    target->addWidget(txtTarget, 0, 0, 1, 2);
    target->addWidget(txtTargetFile, 1, 0, 1, 2);
    target->addWidget(lblFile, 2, 0);
    target->addWidget(btnTarget, 2, 1);
    target->addWidget(txtTargetPath, 3, 0, 1, 2);
    target->addWidget(lblPath, 4, 0, 1, 2);
    target->setRowStretch(5, 1);
    destination->addWidget(Panel13, 1);
    blocks->addWidget(pnlDestination, 1);

    Panel9 = framePanel(pnlMain, "Panel9", "#d5e1ef");
    auto* results = new QVBoxLayout(Panel9);
    pnlPublish = kfgPlainLabel(Panel9, "pnlPublish");
    pnlPublish->setStyleSheet(QStringLiteral("background:#b0bbd4;font-weight:bold;padding:8px;"));
    results->addWidget(pnlPublish);
    Panel2 = framePanel(Panel9, "Panel2", "#eaeaea");
    auto* result = new QGridLayout(Panel2);
    txtResults = kfgPlainLabel(Panel2, "txtResults");
    btnPublish2 = frameButton(Panel2, "btnPublish2", actPublish, QStyle::SP_DialogSaveButton, Qt::ToolButtonTextBesideIcon);
    btnView2 = frameButton(Panel2, "btnView2", actView, QStyle::SP_FileDialogContentsView, Qt::ToolButtonTextBesideIcon);
    btnAbort = frameButton(Panel2, "btnAbort", actAbort, QStyle::SP_BrowserStop, Qt::ToolButtonTextBesideIcon);
    for (QToolButton* button : {btnPublish2, btnView2, btnAbort})
        button->setMinimumSize(217, 40);
    result->addWidget(txtResults, 0, 0);
    // Abort lies on the create button's place while a run lasts.
    result->addWidget(btnPublish2, 1, 0);
    result->addWidget(btnAbort, 1, 0);
    result->addWidget(btnView2, 2, 0);
    result->setRowStretch(3, 1);
    results->addWidget(Panel2, 1);
    barExecution = FMakeProgressBar(Panel9);
    results->addWidget(barExecution);
    blocks->addWidget(Panel9, 1);

    outer->addWidget(framePanel(this, "Panel4", "#d5e1ef"));
    outer->addWidget(FMakeStatusLine());
    staMessage->setStyleSheet(QStringLiteral("QStatusBar{background:#d5e1ef;}"));
    FMakeSaveDialog();

    resize(589, 431);
    connect(this, &QDialog::finished, this, [this] { FormClose(); });
}

kManualExportFrame::~kManualExportFrame() = default;

void kManualExportFrame::FCreateCommon(const QString& pIniSection)
{
    if (Services) {
        pQueryExclusive = &Services->qryExclusive;
        pQueryAux1 = &Services->qryAux1;
        pQueryAux2 = &Services->qryAux2;
        pQueryMain = &Services->qryMain;
    }
    kManualDialog::FCreateCommon(pIniSection);
}

bool kManualExportFrame::FSetSourceCommon(const QString& pDatabaseID, const QString& pGroupID, const QString& pModelID,
                                          int pLevel, const QString& pRefusal)
{
    return FTakeSource(pQueryAux1, pDatabaseID, pGroupID, pModelID, pLevel, pRefusal);
}

void kManualExportFrame::FSetCommonCaptions(const QString& pPublish, const QString& pView)
{
    kManualDialog::FSetCommonCaptions(actPublish, pPublish, pView);
}

void kManualExportFrame::FSetTitleFromAction(const QString& pFallback)
{
    QString caption = OnActionCaption ? OnActionCaption() : pFallback;
    // The ribbon's two-line captions end with the edition's name.
    caption = caption.split(QRegularExpression(QStringLiteral("[\r\n]+"))).last();
    setWindowTitle(kfgSpacedTitle(caption, true));
}

void kManualExportFrame::actAbortExecute()
{
    FAbort = true;
}

void kManualExportFrame::FViewResult(kClassMSWord& pWord)
{
    FShowDocument(pWord);
}

QString kManualExportFrame::cStatusText() const
{
    return staPanel->text();
}

void kManualExportFrame::FSetStatus(const QString& pText)
{
    staPanel->setText(pText);
}

void kManualExportFrame::FEnterRun()
{
    kManualDialog::FEnterRun(actPublish, pnlDestination);
    btnPublish2->hide();
    FAbort = false;
    Running = true;
    CloseAfterRun = false;
}

void kManualExportFrame::FLeaveRun(bool pViewEnabled)
{
    Running = false;
    kManualDialog::FLeaveRun(actPublish, pnlDestination, pViewEnabled);
    btnPublish2->show();
    if (CloseAfterRun) {
        CloseAfterRun = false;
        QTimer::singleShot(0, this, [this] { close(); });
    }
}

void kManualExportFrame::closeEvent(QCloseEvent* pEvent)
{
    // The writer still uses the dialog's members: nothing closes it during a run.
    if (Running) {
        pEvent->ignore();
        return;
    }
    QDialog::closeEvent(pEvent);
}

void kManualExportFrame::keyPressEvent(QKeyEvent* pEvent)
{
    if (pEvent->key() != Qt::Key_Escape) {
        QDialog::keyPressEvent(pEvent);
        return;
    }
    pEvent->accept();
    if (!Running)
        close();
    else if (EscClosesAfterRun)
        CloseAfterRun = true;
}
