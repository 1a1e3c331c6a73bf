#include "app/FormMDI.h"

#include "explorer/FormMerge.h"

#include <QAction>
#include <QActionGroup>

void TfrmMDI::FConnectMergeCommands()
{
    // What a copy does with an object of a name-unique type that the target project already has:
    // join it (a new occurrence of the existing object) or rename the copied one.
    auto* group = new QActionGroup(this);
    group->setExclusive(true);
    const struct { const char* name; const char* caption; bool checked; } options[] = {
        {"actMergeOptionOccurrence", "If object exists - Create occurrence", true},
        {"actMergeOptionRename", "If object exists - Rename source", false},
    };
    for (const auto& option : options) {
        auto* action = new QAction(QString::fromUtf8(option.caption), group);
        action->setObjectName(QLatin1String(option.name));
        action->setCheckable(true);
        action->setChecked(option.checked);
        addAction(action);
        mActions.insert(action->objectName(), action);
        connect(action, &QAction::triggered, this, [this, action] {
            FShowStatus(action->text() + (action->isChecked() ? QStringLiteral(" activado ") : QStringLiteral(" desactivado ")));
        });
    }
}

bool TfrmMDI::FMergeShow()
{
    if (frmMerge == nullptr)
        frmMerge = new TfrmMerge(this);
    frmMerge->cRenameSource = cAction(QStringLiteral("actMergeOptionRename"))->isChecked();
    frmMerge->cApplySkin(AppSkin.cDialogSkin());
    frmMerge->exec();
    return frmMerge->cResult;
}
