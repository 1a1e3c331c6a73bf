#pragma once

// Three long commands as a person runs them through the main window: the Visio import of a drawing
// into the empty model that is open, the restore of a methodology names file in the methodology
// editor, and the web site's publication of the project selected in the explorer. Shared by the
// tests of how a command given up is told and of its one wait window, and by the benchmark of the
// interface's pauses; each takes the hand of the given-up tests (its Begin runs right before the
// command's last click).
#include "CommandGivenUpHands.h"

#include "imports/FormImportVisio.h"
#include "office/kClassMSVisio.h"
#include "util/kfgFolders.h"
#include "web/FormExportWebsite.h"
#include "web/kfgWebsiteFiles.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include <stdexcept>

namespace longcommandtest {

using givenuptest::givenUpHand;

// A drawing of one page of pShapes BPMN tasks in rows of 20, each joined to the next by a glued
// connector, written by the program's own Visio writer into pFolder.
inline QString longVisioDrawing(const QString& pFolder, int pShapes)
{
    const QString file = QDir(pFolder).filePath(QStringLiteral("tareas-%1.vsdx").arg(pShapes));
    kClassMSVisio visio;
    if (!visio.cVisio_Start(false))
        throw std::runtime_error("no Visio writer");
    visio.cStencils_Open(false);
    if (!visio.cDrawing_New(QStringLiteral("VIMO Derariz")) || !visio.cPage_New(QStringLiteral("Tareas")))
        throw std::runtime_error("no Visio page");
    for (int i = 0; i < pShapes; ++i) {
        const int x = 20 + (i % 20) * 180, y = 20 + (i / 20) * 120;
        if (!visio.cShape_Draw(QStringLiteral("S%1").arg(i), 190, 0xFFFFFF, TRect{x, y, x + 120, y + 60}, QStringLiteral("Task"), 0)
            || !visio.cShape_SetText(QStringLiteral("Tarea %1").arg(i), 190, true))
            throw std::runtime_error("no Visio shape");
    }
    for (int i = 0; i + 1 < pShapes; ++i)
        visio.cConnector_Add(1, QStringLiteral("S%1").arg(i), QString(), 10, 13, QStringLiteral("S%1").arg(i + 1));
    if (!visio.cDrawing_SaveAsClose(file) || !visio.cVisio_Quit())
        throw std::runtime_error("the drawing was not written");
    return file;
}

// The ribbon's Visio import on the open empty model: pFile chosen in the file dialog, the rules
// suggested and the import run. Kept: whether the dialog stayed open.
inline void longVisioImport(TfrmMDI& pWindow, givenUpHand& pHand, const QString& pFile)
{
    TfrmImportVisio* dialog = pWindow.FImportVisioDialog();
    dialog->OnRunOpenDialog = [pFile](QFileDialog* pOpen) {
        pOpen->setDirectory(QFileInfo(pFile).absolutePath());
        pOpen->selectFile(QFileInfo(pFile).fileName());
        return true;
    };
    vimotest::onModal<TfrmImportVisio>(&pWindow, [&pHand](TfrmImportVisio* pDialog) {
        QTest::mouseClick(pDialog->SpeedButton1, Qt::LeftButton);
        pHand.Begin();
        QTest::mouseClick(pDialog->btnExecute, Qt::LeftButton);
        pHand.After();
        pHand.Stayed = pDialog->isVisible();
        pHand.Kept = pHand.Stayed ? QStringLiteral("open") : QString();
        if (pHand.Stayed)
            QTest::keyClick(pDialog, Qt::Key_Escape);
    });
    QToolButton* button = vimotest::ribbonButton(pWindow, "actImportVisio");
    if (!button || !button->isEnabled())
        throw std::runtime_error("no Visio import button");
    QTest::mouseClick(button, Qt::LeftButton);
}

// A names file as another program may write it: the task type (190) named pName.
inline QString longNamesFile(const QString& pFolder, const QString& pName)
{
    const QString name = QDir(pFolder).filePath(QStringLiteral("nombres.vmn"));
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("no names file");
    file.write("\xEF\xBB\xBF");
    file.write(QStringLiteral("<<HEADER_TYPE_OBJECT>>\r\nObjectType\u00A4Description\u00A4\r\n190\u00A4'%1'\u00A4\r\n \r\n"
                              "<<END_OF_FILE>>\r\n")
                   .arg(pName)
                   .toUtf8());
    return name;
}

// "Cambiar" on the ribbon, the editor's files page, and the restore of the names file pFile;
// pFirst runs in the editor before (on its files page). Kept: the editor's type 190 as it shows
// it after the restore.
inline void longNamesRestore(TfrmMDI& pWindow, givenUpHand& pHand, const QString& pFile,
                             const std::function<void(TfrmMethodObject*)>& pFirst = {})
{
    vimotest::onModal<TfrmMethodObject>(&pWindow, [&pHand, pFile, pFirst](TfrmMethodObject* pEditor) {
        QTest::mouseClick(pEditor->pnlMenu_01, Qt::LeftButton, Qt::NoModifier, pEditor->pnlMenu_01->rect().center());
        if (pFirst)
            pFirst(pEditor);
        kfgSetFileDialogRunner([pFile](QFileDialog*) { return pFile; });
        QToolButton* restore = pEditor->btnBackupNames_Restore;
        pHand.Begin();
        QTest::mouseClick(restore, Qt::LeftButton, Qt::NoModifier, restore->rect().center());
        pHand.After();
        kfgSetFileDialogRunner({});
        for (int i = 0; i < pEditor->ObjTypeCount; ++i)
            if (pEditor->ObjType[size_t(i)].ObjectType == 190)
                pHand.Kept = pEditor->ObjType[size_t(i)].Description;
        QTest::mouseClick(pEditor->imgClose, Qt::LeftButton, Qt::NoModifier, pEditor->imgClose->rect().center());
    });
    QToolButton* button = vimotest::ribbonButton(pWindow, "actMvimoMethodology");
    if (!button || !button->isEnabled())
        throw std::runtime_error("no Cambiar button");
    QTest::mouseClick(button, Qt::LeftButton);
}

// The ribbon's web site button on the explorer's selection: the target folder pTarget chosen and
// the site published. Kept: "site" where the dialog then tells the publication complete and its
// home page is there.
inline void longWebsitePublish(TfrmMDI& pWindow, givenUpHand& pHand, const QString& pTarget)
{
    const QString defaults = kfgProgramFolder() + QStringLiteral("Website/");
    if (!QFileInfo::exists(defaults) && !kfgWebsiteDefaultsWrite(defaults))
        throw std::runtime_error("no web site defaults");
    QDir().mkpath(pTarget);
    kfgSetFolderChooser([pTarget](const QString&) { return pTarget; });
    vimotest::onModal<TfrmExportWebsite>(&pWindow, [&pHand](TfrmExportWebsite* pDialog) {
        vimotest::activate(pDialog);
        QTest::mouseClick(pDialog->btnTarget, Qt::LeftButton);
        pHand.Begin();
        QTest::mouseClick(pDialog->btnSaveBig, Qt::LeftButton);
        pHand.After();
        pHand.Kept = pDialog->pnlMessage->text().contains(QStringLiteral("Publicación del website completada"))
                         ? QStringLiteral("site")
                         : QString();
        QTest::keyClick(pDialog, Qt::Key_Escape);
    });
    QToolButton* button = vimotest::ribbonButton(pWindow, "actExportWebsite");
    if (!button || !button->isEnabled())
        throw std::runtime_error("no web site button");
    QTest::mouseClick(button, Qt::LeftButton);
    kfgSetFolderChooser({});
    if (!QFileInfo::exists(pTarget + QStringLiteral("Index.html")))
        pHand.Kept.clear();
}

}  // namespace longcommandtest
