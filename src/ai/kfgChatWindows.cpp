#include "ai/kfgChatWindows.h"

#include "util/kfgControls.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>

void kfgChatPaint(QWidget* pWidget, const QColor& pColor)
{
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button})
        kfgPaintBackground(pWidget, pColor, role);
}

QLabel* kfgChatLabel(QWidget* pParent, bool pBold)
{
    auto* label = new QLabel(pParent);
    label->setTextFormat(Qt::PlainText);
    if (pBold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

void kfgChatBindButton(QAbstractButton* pButton, QAction* pAction)
{
    QObject::connect(pButton, &QAbstractButton::clicked, pAction, &QAction::trigger);
    const auto follow = [pButton, pAction] {
        pButton->setText(pAction->text());
        pButton->setToolTip(pAction->toolTip());
        pButton->setEnabled(pAction->isEnabled());
    };
    QObject::connect(pAction, &QAction::changed, pButton, follow);
    follow();
}
