/*
 * Builds the common parts of the AI windows: coloured backgrounds, plain-text labels, buttons tied
 * to actions, and a window frame with a title bar. The widgets get Qt parents, which delete them.
 */
#include "ai/kfgChatWindows.h"

#include "util/kfgControls.h"

#include <QAbstractButton>
#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

void kfgChatPaint(QWidget* pWidget, const QColor& pColor)
{
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button})
        kfgPaintBackground(pWidget, pColor, role);
}

QLabel* kfgChatLabel(QWidget* pParent, bool pBold)
{
    auto* label = new QLabel(pParent);
    // Text with angle brackets is shown as written instead of being read as markup.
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
    // The button is the context object, so the connection ends when the button is deleted.
    QObject::connect(pAction, &QAction::changed, pButton, follow);
    // The signal reports later changes only, so the present state is copied once here.
    follow();
}

QHBoxLayout* kfgChatFrame(QWidget* pWindow, QFrame*& pForm, QFrame*& pMenu, QLabel*& pTitle, QVBoxLayout*& pFormLayout)
{
    auto* outer = new QVBoxLayout(pWindow);
    outer->setContentsMargins(0, 0, 0, 0);
    pForm = new QFrame(pWindow);
    outer->addWidget(pForm);
    pFormLayout = new QVBoxLayout(pForm);
    pFormLayout->setContentsMargins(8, 0, 8, 8);
    pMenu = new QFrame(pForm);
    pMenu->setFixedHeight(45);
    auto* menu = new QHBoxLayout(pMenu);
    pTitle = kfgChatLabel(pMenu, true);
    // The stretch gives the title the spare width and pushes buttons added later to the far end.
    menu->addWidget(pTitle, 1);
    pFormLayout->addWidget(pMenu);
    return menu;
}
