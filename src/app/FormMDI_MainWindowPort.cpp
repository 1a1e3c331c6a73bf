/*
 * Passes calls on to the window's own routines for opening models, loading the methodology, edit
 * mode and the object bar, and keeps no state of its own.
 */
#include "app/FormMDI.h"

#include <QLabel>
#include <QToolButton>

QWidget* TfrmMDI::cWidget()
{
    return this;
}

kSkinColors TfrmMDI::cDialogSkin() const
{
    return AppSkin.cDialogSkin();
}

bool TfrmMDI::cModelOpen(const QString& pModelID, bool pKeepIfOpen)
{
    return FModelOpen(pModelID, pKeepIfOpen);
}

bool TfrmMDI::cMethodologyLoad()
{
    return FMethodologyLoad(&Services.qryMethod);
}

void TfrmMDI::cObjectBarRebuild()
{
    FormResize();
}

void TfrmMDI::cMethodWaitShow(bool pVisible)
{
    if (pnlMethodWait)
        pnlMethodWait->setVisible(pVisible);
}

void TfrmMDI::cSetEditMode()
{
    FSetEditMode();
}

void TfrmMDI::cObjectBarKey(int pPosition)
{
    // Position 1 is the edit button, 2 the connector button, and 3 upwards the object buttons.
    // From 2 on, a missing or disabled button is passed over; 0 or less does nothing.
    if (pPosition == 1) {
        btnModeEditMouseUp(SidebarButtons.value(QStringLiteral("btnModeEdit")));
    } else if (pPosition == 2) {
        QToolButton* connector = SidebarButtons.value(QStringLiteral("btnModeConnector"));
        if (connector && connector->isEnabled())
            btnModeConnectorMouseUp(connector);
    } else if (pPosition >= 3) {
        auto* button = qobject_cast<QToolButton*>(ExplorerServices.ProcessExplorer.cGetObjectButton(pPosition));
        if (button && button->isEnabled())
            FObjectBarReplayClick(button);
    }
}
