#pragma once

// What the tests of the export dialogs share: the ribbon's button clicked as the user clicks it
// and the dialog's picture in the build tree.

#include "app/FormMDI.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTest>
#include <QToolButton>

namespace exportdialogtest {

// The folder pictures of the dialogs go to, in the build tree.
inline QString dialogPictures()
{
    QDir dir(QDir::currentPath());
    dir.mkpath(QStringLiteral("pictures"));
    return dir.filePath(QStringLiteral("pictures"));
}

// Every caption of the dialog is shown whole: a clipped title, option or scope is what a
// squeezed block would show.
inline void expectNothingClipped(QWidget* pDialog)
{
    for (QWidget* widget : pDialog->findChildren<QWidget*>()) {
        if (!widget->isVisible() || !(qobject_cast<QLabel*>(widget) || qobject_cast<QAbstractButton*>(widget)))
            continue;
        EXPECT_GE(widget->width(), widget->sizeHint().width()) << pDialog->objectName().toStdString() << " "
                                                                << widget->objectName().toStdString();
    }
}

// Writes the dialog's picture into the build tree after checking its captions; its path.
inline QString dialogPicture(QWidget* pDialog, const QString& pName)
{
    expectNothingClipped(pDialog);
    const QString path = QDir(dialogPictures()).filePath(pName);
    EXPECT_TRUE(pDialog->grab().save(path));
    return path;
}

// Clicks the ribbon's button of the command, on its tab, as the user does.
inline void ribbonClick(TfrmMDI& pWindow, const char* pAction)
{
    const QString name = QLatin1String(pAction);
    pWindow.FUpdateActions();
    ASSERT_TRUE(pWindow.cAction(name)->isEnabled()) << pAction;
    auto* button = pWindow.findChild<QToolButton*>(QStringLiteral("btn") + name.mid(3));
    ASSERT_NE(button, nullptr) << pAction;
    for (int tab = 0; tab < 12 && !button->isVisible(); ++tab)
        pWindow.FSelectMenuTab(tab);
    ASSERT_TRUE(button->isVisible()) << pAction;
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
}

}  // namespace exportdialogtest
