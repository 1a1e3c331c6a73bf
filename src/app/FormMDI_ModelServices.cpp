/*
 * Hands the main window's naming, formatting, flow and copy requests on to the model services, and
 * runs the support, security, help and methodology menu commands. The flow-order, format and copy
 * methods build a short-lived service object around the Services member and keep no state of their
 * own. FConnectModelServices ties the menu actions to their handlers and passes the action as the
 * sender, whose caption several handlers show in the status line. Each handler puts the open
 * model's floating palette away before it opens its window, link or editor.
 */
#include "app/FormMDI.h"

#include "account/kfgAdminWindows.h"
#include "app/FormAbout.h"
#include "app/kfgSupportLinks.h"
#include "diagram/kfgSymbolServices.h"
#include "editor/TfrmModel.h"
#include "editor/kClassModelServices.h"
#include "editor/kfgNameUniqueness.h"
#include "methodeditor/FormMethodObject.h"
#include "security/kClassRemoteFile_Open.h"
#include "util/kfgCursors.h"
#include "util/kfgMessages.h"
#include "util/kfgShell.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QToolButton>

namespace {

// The open model window's floating palette goes away before every menu command; a failure there
// must not stop the command.
void mdiServicesHidePalette(QWidget* pModelWindow)
{
    // qobject_cast gives null both for a null pointer and for a window of another class, so a
    // command can call this with no model open.
    auto* window = qobject_cast<TfrmModel*>(pModelWindow);
    if (window == nullptr)
        return;
    try {
        TfrmModel::FHideFloatingPalette(window);
    } catch (...) {
    }
}

// The caption of the sender that started a command; empty when the command came from code.
QString mdiServicesSenderCaption(QObject* pSender)
{
    if (auto* action = qobject_cast<QAction*>(pSender))
        return action->text();
    if (pSender != nullptr)
        return pSender->property("text").toString();
    return QString();
}

}  // namespace

// The check uses the shared query qryAux1 and the project the explorer currently holds, so
// ProjectID must be set before a name is checked. pName is a non-const reference, which lets the
// check hand back another name.
bool TfrmMDI::FNameUniquenessCheck(QString& pName, comTObj* pObject, bool pInteractive)
{
    return kfgNameUniquenessCheck(&Services.qryAux1, pName, pObject, pInteractive, ExplorerServices.ProcessExplorer.ProjectID);
}

QString TfrmMDI::FNameBase(const QString& pName, bool pInteractive)
{
    return kfgNameBase(pName, pInteractive);
}

bool TfrmMDI::FNamePositionAuto(comTObj* pObject, bool pKeepCurrent)
{
    return kClassModelServices(Services).FNamePositionAuto(pObject, pKeepCurrent);
}

bool TfrmMDI::FNamePositionAutoAll()
{
    return kClassModelServices(Services).FNamePositionAutoAll();
}

bool TfrmMDI::FNamePositionStore(AdoQuery* pQuery, const QString& pObjectID, int pPosition)
{
    return kClassModelServices::FNamePositionStore(pQuery, pObjectID, pPosition);
}

bool TfrmMDI::FApplyDefaultFormat(bool pSize, bool pColor, bool pFont, bool pBorder)
{
    return kClassModelServices(Services).FApplyDefaultFormat(pSize, pColor, pFont, pBorder);
}

bool TfrmMDI::FIsFlowObject(const comTObj* pObject)
{
    return kClassModelServices::FIsFlowObject(pObject);
}

bool TfrmMDI::FFlowIsHorizontal() const
{
    // The method is const but the service object takes a non-const reference, hence the cast. The
    // flow lookups below do the same, so whatever they call must leave Services unchanged for
    // their const to hold.
    return kClassModelServices(const_cast<kClassMainServices&>(Services)).FFlowIsHorizontal();
}

comTObj* TfrmMDI::FFlowFirst(bool pHorizontal) const
{
    return kClassModelServices(const_cast<kClassMainServices&>(Services)).FFlowFirst(pHorizontal);
}

comTObj* TfrmMDI::FFlowLast(bool pHorizontal) const
{
    return kClassModelServices(const_cast<kClassMainServices&>(Services)).FFlowLast(pHorizontal);
}

comTObj* TfrmMDI::FFlowNext(comTObj* pObject, bool pHorizontal) const
{
    return kClassModelServices(const_cast<kClassMainServices&>(Services)).FFlowNext(pObject, pHorizontal);
}

comTObj* TfrmMDI::FFlowBefore(comTObj* pObject, bool pHorizontal) const
{
    return kClassModelServices(const_cast<kClassMainServices&>(Services)).FFlowBefore(pObject, pHorizontal);
}

void TfrmMDI::FCopyToBuffer(TfrmModel* pWindow)
{
    kClassModelServices(Services).FCopyToBuffer(pWindow);
}

// Reads the level from the Tag of the spacing button. Only 1 to 5 count: a tag of 4 gives 4, while
// a missing button, a missing tag (read as 0) or a tag of 7 gives 3.
int TfrmMDI::FGetSpacingLevel() const
{
    const auto* button = findChild<QToolButton*>(QStringLiteral("btnSpacing_Image"));
    const int tag = button ? button->property("Tag").toInt() : 0;
    return tag >= 1 && tag <= 5 ? tag : 3;
}

void TfrmMDI::FSetExplorerReady(bool pValue)
{
    FlagExplorerReady = pValue;
}

void TfrmMDI::pnlBackgroundMouseMove()
{
}

void TfrmMDI::actSupportFeedbackExecute(QObject*)
{
    mdiServicesHidePalette(Services.pModelWindow);
    kfgShellOpen(kfgSupportMailLink(kfgSupportMailbox(), true), QString());
}

void TfrmMDI::actSupportSupportExecute(QObject*)
{
    mdiServicesHidePalette(Services.pModelWindow);
    kfgShellOpen(kfgSupportMailLink(kfgSupportMailbox(), false), QString());
}

void TfrmMDI::actSupportTrainingExecute(QObject*)
{
    // Declared outside the inner block because the result is needed after it. It stays false when
    // the address is not valid or the opener fails, so both cases end in the same error message.
    bool opened = false;
    {
        // The inner block ends the life of the wait cursor object before the modal message
        // appears.
        kWaitCursor wait;
        mdiServicesHidePalette(Services.pModelWindow);
        const QString address = kfgTrainingAddress();
        // Only a web address of the installation's training site is ever handed on.
        if (kfgSupportSiteValid(address)) {
            kClassRemoteFile_Open opener;
            QString status, log;
            opened = opener.cOpenRemoteFile(address, status, log);
        }
    }
    if (opened)
        kfgMessageInfo(Services.Texts.TextTrainingOpened);
    else
        kfgMessageError(Services.Texts.TextTrainingFailed);
}

void TfrmMDI::actPasswordChangeExecute(QObject* pSender)
{
    mdiServicesHidePalette(Services.pModelWindow);
    if (pSender)
        FShowStatus(mdiServicesSenderCaption(pSender));
    const kSkinColors colors = AppSkin.cDialogSkin();
    kfgShowPasswordChange(&colors);
}

void TfrmMDI::actSecurityProfilesExecute(QObject* pSender)
{
    mdiServicesHidePalette(Services.pModelWindow);
    if (pSender)
        FShowStatus(mdiServicesSenderCaption(pSender));
    kfgShowUserProfiles();
}

void TfrmMDI::actSecurityUsersExecute(QObject* pSender)
{
    mdiServicesHidePalette(Services.pModelWindow);
    if (pSender)
        FShowStatus(mdiServicesSenderCaption(pSender));
    kfgShowUserAccounts();
}

void TfrmMDI::actSecurityViewsExecute(QObject* pSender)
{
    mdiServicesHidePalette(Services.pModelWindow);
    if (pSender)
        FShowStatus(mdiServicesSenderCaption(pSender));
    kfgShowUserRoles();
}

void TfrmMDI::actSupportHelpAboutExecute(QObject* pSender)
{
    mdiServicesHidePalette(Services.pModelWindow);
    if (pSender)
        FShowStatus(mdiServicesSenderCaption(pSender));
    const kSkinColors colors = AppSkin.cDialogSkin();
    kfgShowAbout(&colors);
}

void TfrmMDI::actSupportHelpIndexExecute(QObject* pSender)
{
    mdiServicesHidePalette(Services.pModelWindow);
    // A pending placing or drawing mode ends before the help opens.
    if (auto* window = qobject_cast<TfrmModel*>(Services.pModelWindow))
        window->FSetEditMode(0);
    // Cleared even when no model window is open, so the shared mode and the window's own mode both
    // stand at 0.
    Services.EditMode = 0;
    if (pSender)
        FShowStatus(mdiServicesSenderCaption(pSender));
    kfgShowHelpTopic(0);
}

void TfrmMDI::actMvimoMethodologyExecute(QObject*)
{
    TfrmMethodObject* editor = findChild<TfrmMethodObject*>(QString(), Qt::FindDirectChildrenOnly);
    {
        // The marker stands beside the menu entry until the editor has read the methodology.
        pnlMethodWait->setVisible(true);
        kWaitCursor wait;
        // repaint draws at once. An update would wait for the event loop, which is not reached
        // during the work below, and the wait marker would appear too late.
        repaint();
        mdiServicesHidePalette(Services.pModelWindow);
        actModelSaveExecute(nullptr);
        // The editor is made on first use and lives as long as the window.
        if (!editor)
            editor = new TfrmMethodObject(this);
        frmMethodObject = editor;
        FPlaceDialog(editor, false, false);
    }
    // The wait cursor object is already gone here, and exec returns only when the editor is
    // closed, so the steps below see its final flags.
    editor->exec();
    pnlMethodWait->setVisible(false);
    FMethodologyLoad(&Services.qryMain);
    if (editor->ThemeApplied)
        FTaskIconsRecolor();
    if (editor->ObjNamesChanged)
        actFileRefreshExecute(nullptr);
    FormResize();
}

// Meant to run once per window: each connection goes to a new lambda, which Qt cannot recognise as
// a duplicate, so a second run would make these commands execute twice.
void TfrmMDI::FConnectModelServices()
{
    const auto bind = [this](const char* pName, void (TfrmMDI::*pHandler)(QObject*)) {
        QAction* action = cAction(QLatin1String(pName));
        connect(action, &QAction::triggered, this, [this, action, pHandler] { (this->*pHandler)(action); });
    };
    bind("actSupportFeedback", &TfrmMDI::actSupportFeedbackExecute);
    bind("actSupportSupport", &TfrmMDI::actSupportSupportExecute);
    bind("actSupportTraining", &TfrmMDI::actSupportTrainingExecute);
    bind("actPasswordChange", &TfrmMDI::actPasswordChangeExecute);
    bind("actSecurityProfiles", &TfrmMDI::actSecurityProfilesExecute);
    bind("actSecurityUsers", &TfrmMDI::actSecurityUsersExecute);
    bind("actSecurityViews", &TfrmMDI::actSecurityViewsExecute);
    bind("actSupportHelpAbout", &TfrmMDI::actSupportHelpAboutExecute);
    bind("actSupportHelpIndex", &TfrmMDI::actSupportHelpIndexExecute);
    FConnectCommand(QStringLiteral("actMvimoMethodology"), [this](QObject* pSender) { actMvimoMethodologyExecute(pSender); });
}
