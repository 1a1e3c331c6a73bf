#include "app/FormMDI.h"

#include "editor/TfrmModel.h"
#include "semanticcheck/FormAnalyseSemantic.h"

#include <QAction>

void TfrmMDI::FConnectSemanticCommand()
{
    FConnectCommand(QStringLiteral("actReportSemantic"),
                    [this](QObject* pSender) { actReportSemanticExecute(pSender); });
}

TfrmAnalyseSemantic* TfrmMDI::FAnalyseSemanticDialog()
{
    if (!frmAnalyseSemantic)
        frmAnalyseSemantic = new TfrmAnalyseSemantic(&Services, this);
    return frmAnalyseSemantic;
}

void TfrmMDI::actReportSemanticExecute(QObject* pSender)
{
    (void)pSender;
    // The rules read the window as it is; it is saved first, so the repository holds what was checked.
    actModelSaveExecute(nullptr);
    if (TfrmModel* window = FModelWindow()) {
        window->FDeselectAll();
        window->cInvalidate();
    }
    TfrmAnalyseSemantic* dialog = FAnalyseSemanticDialog();
    dialog->cApplySkin(AppSkin.cDialogSkin());
    dialog->exec();
    // The check leaves its offenders selected: the selection count and the commands that act on
    // a selection must see them.
    FUpdateActions();
}
