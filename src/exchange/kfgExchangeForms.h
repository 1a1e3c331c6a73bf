#pragma once

// Controls both exchange dialogs build their blocks of.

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
