// The customer editions of the Word export that a build offers, and their ribbon group.

#include "app/FormMDI.h"

#include "util/kfgSettings.h"

#include <QAction>
#include <QLabel>
#include <QToolButton>

namespace {

// Each edition by the name the setting gives it, with its action, in the group's order.
constexpr const char* kCustomReports[][2] = {{"PDD", "actExportCustomWord_PDD"},
                                             {"GAP", "actExportCustomWord_GAP"},
                                             {"Morvaine", "actExportCustomWord_Morvaine"},
                                             {"Welbo", "actExportCustomWord_Welbo"},
                                             {"Ezzar", "actExportCustomWord_Ezzar"}};

}  // namespace

void TfrmMDI::FCustomReportsShow()
{
    QStringList offered;
    for (const QString& name : kfgIniReadString(QStringLiteral("Application"), QStringLiteral("CustomReports")).split(u','))
        offered << name.trimmed();
    for (const auto& [edition, action] : kCustomReports)
        cAction(QLatin1String(action))->setVisible(offered.contains(QLatin1String(edition), Qt::CaseInsensitive));
}

void TfrmMDI::FLayoutCustomReports()
{
    QLabel* label = GroupLabels.value(QStringLiteral("lblMenuExport_30"));
    if (!label)
        return;
    QWidget* group = label->parentWidget();
    int shown = 0;
    // The group's row keeps the editions' order; a hidden button leaves no gap.
    for (const auto& [edition, action] : kCustomReports) {
        const bool visible = cAction(QLatin1String(action))->isVisible();
        if (auto* button = group->findChild<QToolButton*>(QLatin1String("btn") + QLatin1String(action + 3)))
            button->setVisible(visible);
        shown += visible ? 1 : 0;
    }
    group->setVisible(shown > 0);
    label->setText(shown == 1 ? Services.Texts.TextReportOne
                   : shown == 2 ? Services.Texts.TextReportTwo
                                : Services.Texts.TextReportMany);
}
