// TfrmMethodObject: the commands on the object-type tree, the process cockpit, the recovery of the
// standard methodology and the proposed names of methodology files.
#include "methodeditor/FormMethodObject.h"

#include "core/kClassMainServices.h"
#include "core/kMainWindowPort.h"
#include "core/kSetCommand.h"
#include "diagram/kClassMiniObjects.h"
#include "editor/TfrmModel.h"
#include "methodeditor/FormCockpitProcess.h"
#include "methodeditor/FormMethodProperty.h"
#include "methodeditor/FormMethodSizeColor.h"
#include "methodeditor/kSeedProgressBar.h"
#include "util/kfgConvert.h"
#include "util/kfgMessages.h"
#include "util/kfgText.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QTreeWidget>

namespace {

// pGlobal is a copy of the pointer, so this function does not store the new dialog anywhere but in
// its return value. Reuse on the next call depends on the Dialog constructor setting the global
// itself. Passing pOwner as parent lets Qt delete the dialog together with the editor.
template <typename Dialog>
Dialog* methodDialog(Dialog* pGlobal, TfrmMethodObject* pOwner)
{
    // Each dialog is made once, on first use, and lives as long as the editor.
    return pGlobal ? pGlobal : new Dialog(pOwner);
}

}  // namespace

void TfrmMethodObject::treObjectChange(QTreeWidgetItem* pNode)
{
    // While the tree is cleared or rebuilt it reports no node: nothing is offered then.
    const int level = FNodeLevel(pNode);
    const QTreeWidgetItem* parent = pNode ? pNode->parent() : nullptr;
    // The characteristics can be edited from the group node (level 2) or from a row inside it
    // (level 3). A property has to be chosen by its own row, since the group alone does not tell
    // which slot is meant.
    const bool characteristics = (level == 2 && FNodeImage(pNode) == ImgCharacteristics)
                                 || (level == 3 && FNodeImage(parent) == ImgCharacteristics);
    const bool property = level == 3
                          && (FNodeImage(parent) == ImgTextProperties || FNodeImage(parent) == ImgNumericProperties);
    actObjects_Charactheristics_Edit->setEnabled(characteristics);
    actObjects_CustomProperty_Edit->setEnabled(property);
    // Delete follows Edit, so both property commands share one condition. Double-click reads the
    // same enabled states, which makes this method the single place where the rule is kept.
    actObjects_CustomProperty_Delete->setEnabled(actObjects_CustomProperty_Edit->isEnabled());
}

void TfrmMethodObject::treObjectDblClick()
{
    if (actObjects_Charactheristics_Edit->isEnabled())
        actObjects_Charactheristics_EditExecute();
    else if (actObjects_CustomProperty_Edit->isEnabled())
        actObjects_CustomProperty_EditExecute();
}

// The group is found from either node the command accepts, then the type record from the group's
// parent. A node of another kind leaves the record at -1 and opens no dialog.
void TfrmMethodObject::actObjects_Charactheristics_EditExecute()
{
    QTreeWidgetItem* node = treObject->currentItem();
    if (!node)
        return;
    QTreeWidgetItem* group = nullptr;
    const int level = FNodeLevel(node);
    if (level == 2 && FNodeImage(node) == ImgCharacteristics)
        group = node;
    else if (level == 3 && FNodeImage(node->parent()) == ImgCharacteristics)
        group = node->parent();
    const int record = group ? FRecordOfNode(group->parent()) : -1;
    if (record >= 0) {
        // cLoadObjectType takes no argument, so the record is handed over through CurrentObjType,
        // which is set before the load.
        CurrentObjType = record;
        TfrmMethodSizeColor* dialog = methodDialog(frmMethodSizeColor, this);
        dialog->cLoadObjectType();
        dialog->exec();
        // The flag is raised here but not lowered on cancel, because earlier edits may still be
        // waiting to be saved.
        if (dialog->FlagSaved)
            ObjTypesChanged = true;
        // This deletes the rows of the group. If the command started from a level 3 row, node
        // points to freed memory from here on and must not be used again.
        FRefreshObjTypeNode(group, record);
    }
    actObjects_Methodology_Save->setEnabled(ObjTypesChanged);
}

void TfrmMethodObject::FRefreshObjTypeNode(QTreeWidgetItem* pGroup, int pRecord)
{
    const ObjTypeRecord& r = ObjType[size_t(pRecord)];
    // takeChildren detaches the rows without freeing them, so qDeleteAll has to do it. The group
    // and type nodes themselves survive the refresh.
    qDeleteAll(pGroup->takeChildren());
    QTreeWidgetItem* typeNode = pGroup->parent();
    typeNode->setText(0, kfgNormalizeText(r.Description));
    if (frmMethodSizeColor && frmMethodSizeColor->FlagColorChanged) {
        const int index = FNodeImage(typeNode);
        if (index >= 0 && index < imgTree.size()) {
            // A methodology of its own is built when there are no main services to lend one. It is
            // declared before thumbnails and therefore destroyed after it.
            std::unique_ptr<kClassMethodology> fallback;
            kClassMainServices* services = FMainServices();
            if (!services)
                fallback = std::make_unique<kClassMethodology>();
            kClassMiniObjects thumbnails(services ? services->Methodology : *fallback);
            // The recolouring works on a list, so the one picture is wrapped as entry 0 and read
            // back from the same place. On failure the old picture and icon stay.
            QList<QPixmap> cell = {imgTree.at(index)};
            if (thumbnails.cReplaceWithColors(cell, QSize(48, 32), 0, r.ObjectType, r.Color, r.ColorLaneHead,
                                              r.BorderColor)) {
                imgTree[index] = QPixmap::fromImage(FFitBitmap(48, cell.front().toImage(), 32, 0));
                // The icon list is checked separately because its length may differ from that of
                // imgTree, against which index was tested.
                if (index < FTreeIcons.size())
                    FTreeIcons[index] = QIcon(imgTree.at(index));
                FSetNodeImage(typeNode, index);
            }
        }
        IconsChanged = true;
    }
    FAddCharacteristics(pGroup, pRecord);
    FApplyTreeIcons();
    // The selection goes to the type node, since the row that was current may just have been
    // deleted.
    treObject->setCurrentItem(typeNode);
}

void TfrmMethodObject::actObjects_CustomProperty_EditExecute()
{
    QTreeWidgetItem* node = treObject->currentItem();
    if (!node)
        return;
    if (FNodeLevel(node) == 3) {
        // From a level 3 row, one step up is the group and two steps up is the type. The level
        // test above guarantees that both parents exist.
        const int record = FRecordOfNode(node->parent()->parent());
        if (record >= 0) {
            TfrmMethodProperty* dialog = methodDialog(frmMethodProperty, this);
            dialog->cPrepare(node);
            dialog->exec();
            // The caption is taken from the dialog whether or not it saved, so ResultText has to
            // be valid after a cancel too.
            node->setText(0, dialog->ResultText);
            if (dialog->FlagSaved) {
                ObjTypesChanged = true;
                // The position of the row within its group is the slot number: the third row
                // writes to index 2 of the label and value arrays. Rows must therefore stay in
                // slot order.
                const int slot = node->parent()->indexOfChild(node);
                ObjTypeRecord& r = ObjType[size_t(record)];
                // The group is told by its caption.
                if (node->parent()->text(0) == TextTextProperties) {
                    r.FreeTextLabel[size_t(slot)] = dialog->ResultLabel;
                    r.FreeTextCombo[size_t(slot)] = dialog->ResultValues;
                } else {
                    // Whatever group is not the text one is treated as numeric. This relies on
                    // treObjectChange enabling the command for rows of the two property groups and
                    // no others.
                    r.FreeValueLabel[size_t(slot)] = dialog->ResultLabel;
                    r.FreeValueCombo[size_t(slot)] = dialog->ResultValues;
                }
            }
        }
    }
    actObjects_Methodology_Save->setEnabled(ObjTypesChanged);
}

// Deleting empties the slot but keeps its row, shown as undefined. Removing the row would shift
// the ones after it: with row 1 gone, row 2 would become index 1 and later edits would reach the
// wrong slot.
void TfrmMethodObject::actObjects_CustomProperty_DeleteExecute()
{
    QTreeWidgetItem* node = treObject->currentItem();
    if (node) {
        const int record = FNodeLevel(node) == 3 ? FRecordOfNode(node->parent()->parent()) : -1;
        if (record >= 0) {
            const int slot = node->parent()->indexOfChild(node);
            ObjTypeRecord& r = ObjType[size_t(record)];
            if (node->parent()->text(0) == TextTextProperties) {
                r.FreeTextLabel[size_t(slot)].clear();
                r.FreeTextCombo[size_t(slot)].clear();
            } else {
                r.FreeValueLabel[size_t(slot)].clear();
                r.FreeValueCombo[size_t(slot)].clear();
            }
            node->setText(0, TextUndefined);
            FSetNodeImage(node, ImgOff);
        }
        ObjTypesChanged = true;
        actObjects_Methodology_Save->setEnabled(true);
    }
    treObject->setFocus();
}

void TfrmMethodObject::actMethodSystem_CustomizeExecute()
{
    // The cockpit works on the saved methodology: a refused save stops here.
    if (!FSaveAndRename())
        return;
    // The save has just succeeded, so nothing is pending when the cockpit opens.
    ObjTypesChanged = false;
    IconsChanged = false;
    IconsRenderPending = false;
    actObjects_Methodology_Save->setEnabled(false);
    TfrmCockpitProcess* cockpit = methodDialog(frmCockpitProcess, this);
    // The cockpit dialog is reused, so it is given the connection and query again at each opening.
    if (kClassMainServices* services = FMainServices())
        cockpit->FSetConnection(services->pConnection, &services->qryMethod);
    cockpit->exec();
    if (cockpit->FMethodologyChanged) {
        FMethodologyReload();
        kfgMessageInfo(TextCustomizeDone);
    }
}

void TfrmMethodObject::actMethodSystem_RecoverPTBExecute()
{
    FMethodologyRecover(0);
}

void TfrmMethodObject::actMethodSystem_RecoverENGExecute()
{
    FMethodologyRecover(1);
}

void TfrmMethodObject::actMethodSystem_RecoverSPAExecute()
{
    FMethodologyRecover(2);
}

void TfrmMethodObject::actMethodSystem_RecoverCZHExecute()
{
    FMethodologyRecover(3);
}

// True means the methodology was recovered, even if the theme failed; that case is told by a
// warning instead. pLanguage goes unchanged to cMethodSystemRecover, with values 0 to 3 coming
// from the four commands above.
bool TfrmMethodObject::FMethodologyRecover(int pLanguage)
{
    // A recovery or its theme that failed is said so: silence, or the success box after a failed
    // theme, would pass for a recovered methodology.
    bool themed = false;
    // Its theme writes every model.
    std::unique_ptr<kSetCommand> run;
    if (!FSetCommandBegin(run))
        return false;
    try {
        kSeedProgressBar bar(proExecution);
        Progress.cStart(TextRecoverRun, 100);
        if (!VimoDatabase.cMethodSystemRecover(pLanguage, &bar)) {
            // The command is ended before the message box, so it is not held open while the user
            // reads. The other exits of this method keep the same order.
            run.reset();
            kfgMessageError(TextRecoverFailed);
            return false;
        }
        Progress.cStart(TextRecoverRun, 100);
        themed = VimoDatabase.cColorThemeApply(&bar, true, true);
        // The check comes after the theme, when the writing is over. The editor is reloaded even
        // so, because the recovery step has already reported success and the records in memory may
        // be out of date.
        if (run->cHoldLost()) {
            run.reset();
            FMethodologyReload();
            kfgMessageError(kSetCommand::cHoldLostText());
            return false;
        }
        run.reset();
        FMethodologyReload();
    } catch (...) {
        run.reset();
        kfgMessageError(TextRecoverFailed);
        return false;
    }
    // Reopening has its own try block, so an error here cannot be reported as a failed recovery.
    try {
        if (TfrmModel* model = FMainModelWindow()) {
            // A copy: reopening the model closes the window that holds the id.
            const QString modelID = model->ModelID;
            pMain->cModelOpen(modelID, false);
        }
    } catch (...) {
        // The methodology is recovered whether or not the model could be opened again.
    }
    if (themed)
        kfgMessageInfo(TextRecoverDone);
    else
        kfgMessageWarning(TextRecoverThemeFailed);
    return true;
}

// Tries the plain name first, then numbered ones: with base Method_Names, a taken name leads to
// "Method_Names (1)", then "(2)", each after the time stamp and before the extension. MethodFolder
// is joined directly to the name, so it must end with a separator.
void TfrmMethodObject::FSetBackupFileName(QFileDialog* pDialog, const QString& pBaseName)
{
    try {
        const QString extension = pDialog->defaultSuffix();
        for (int n = 0;; ++n) {
            QString name = kfgTimeStampPrefix() + pBaseName;
            if (n > 0) {
                // After 98 numbered names the last one stays proposed.
                if (n > 98)
                    return;
                name += QStringLiteral(" (") + QString::number(n) + u')';
            }
            name += u'.' + extension;
            pDialog->setDirectory(MethodFolder);
            // The name is selected before its existence is tested, which is why the last one tried
            // remains in the dialog when the loop gives up.
            pDialog->selectFile(MethodFolder + name);
            if (!QFile::exists(MethodFolder + name))
                return;
        }
    } catch (...) {
        // The dialog keeps the name set last.
    }
}
