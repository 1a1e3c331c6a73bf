#pragma once

// Controls both exchange dialogs build their blocks of.

#include <QBoxLayout>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QString>

// A named panel that paints its own background (the skin colours it).
inline QFrame* kfgExchangePanel(QWidget* pParent, const QString& pName)
{
    auto* panel = new QFrame(pParent);
    panel->setObjectName(pName);
    panel->setAutoFillBackground(true);
    return panel;
}

// A named label that shows its text as plain text.
inline QLabel* kfgExchangeText(QWidget* pParent, const QString& pName, const QString& pText = QString())
{
    auto* label = new QLabel(pText, pParent);
    label->setObjectName(pName);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The folder of a full file name, ending with "/".
inline QString kfgExchangeFolderOf(const QString& pFileName)
{
    QString folder = QFileInfo(pFileName).absolutePath();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

// The frame the exchange dialogs share: the form panel, the title bar with its title (both watched
// by the dialog, which drags itself by them) and the row that holds the dialog's blocks. The
// dialog adds its bar buttons to Menu after the title.
struct kExchangeFrame
{
    QFrame* pnlForm = nullptr;
    QFrame* pnlMenu = nullptr;
    QLabel* lblFormTitle = nullptr;
    QHBoxLayout* Menu = nullptr;
    QVBoxLayout* Column = nullptr;
    QHBoxLayout* Blocks = nullptr;
};

inline kExchangeFrame kfgExchangeFrame(QWidget* pDialog)
{
    kExchangeFrame f;
    auto* outer = new QVBoxLayout(pDialog);
    outer->setContentsMargins(3, 3, 3, 3);
    f.pnlForm = kfgExchangePanel(pDialog, QStringLiteral("pnlForm"));
    outer->addWidget(f.pnlForm);
    f.Column = new QVBoxLayout(f.pnlForm);
    f.Column->setContentsMargins(0, 0, 0, 0);
    f.Column->setSpacing(6);

    f.pnlMenu = kfgExchangePanel(f.pnlForm, QStringLiteral("pnlMenu"));
    f.pnlMenu->installEventFilter(pDialog);
    f.Menu = new QHBoxLayout(f.pnlMenu);
    f.Menu->setContentsMargins(8, 4, 4, 4);
    f.lblFormTitle = kfgExchangeText(f.pnlMenu, QStringLiteral("lblFormTitle"));
    f.lblFormTitle->installEventFilter(pDialog);
    f.Menu->addWidget(f.lblFormTitle, 1);
    f.Column->addWidget(f.pnlMenu);

    f.Blocks = new QHBoxLayout;
    f.Blocks->setContentsMargins(6, 0, 6, 0);
    f.Column->addLayout(f.Blocks, 1);
    return f;
}
