#include "explorer/FormEditModel.h"

#include "explorer/FormEditGroup.h"
#include "methodology/kClassMethodology.h"
#include "platform/AdoError.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "repository/kModelLock.h"
#include "repository/kfgRecords.h"
#include "util/kfgCommandStop.h"
#include "util/kfgControls.h"
#include "util/kfgConvert.h"
#include "util/kfgMessages.h"
#include "util/kfgText.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidgetItem>

namespace {

const QString kEditModelShortName = QStringLiteral(
    " GERENCIAMENTO DEL MODELO \r\n \r\n Nombre del Modelo \r\n \r\n debe temer al menos \r\n \r\n dos caracteres ");
const QString kEditModelNoType =
    QStringLiteral(" GERENCIAMENTO DEL MODELO \r\n \r\n Favor selecionar o tipo del modelo a ser criado ");
const QString kEditModelGroupGone = QStringLiteral(
    " GERENCIAMENTO DEL MODELO \r\n \r\n El grupo ya no existe: \r\n \r\n otro usuario lo borró \r\n \r\n Nada fue"
    " grabado ");

void editModelInfo(const QString& pText)
{
    QApplication::restoreOverrideCursor();
    kfgMessageInfo(pText);
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

}  // namespace

TfrmEditModel::TfrmEditModel(QWidget* pParent)
    : TfrmEditProperties(QStringLiteral("frmEditModel"), 152, pParent)
{
    TitleCreate = QStringLiteral(" C R E A R   M O D E L O   E N   G R U P O");
    TitleEdit = QStringLiteral(" E D I T A R   P R O P I E D A D E S   D E L   M O D E L O");
    setWindowTitle(QStringLiteral(" M O D E L   P R O P E R T I E S"));
    edtName->setMaxLength(200);
    lblType = new QLabel(QStringLiteral("Tipo de modelo"), pnlBlock);
    lblType->setObjectName(QStringLiteral("lblType"));
    cboType = new QComboBox(pnlBlock);
    cboType->setObjectName(QStringLiteral("cboType"));
    cboType->setMaxVisibleItems(30);
    layFields->insertRow(1, lblType, cboType);
    setTabOrder(edtName, cboType);
    setTabOrder(cboType, edtDescription);
}

bool TfrmEditModel::cPrepare(QTreeWidgetItem* pNode, bool pAllowed, bool pInsert)
{
    if (pInsert) {
        if (!pAllowed)
            return false;
        DatabaseID = kfgTreeNodeID(pNode ? pNode->parent() : nullptr);
        GroupID = kfgTreeNodeID(pNode);
        ModelTypeCodes.clear();
        qint32 count = 0;
        if (Methodology) {
            if (pNode && pNode->text(0) == QStringLiteral("_Templates"))
                Methodology->cModDataListTypes(ModelTypeCodes, count);
            else
                Methodology->cModDataListSinceLevelOne(ModelTypeCodes, count);
        }
        ModelTypeCodes.resize(static_cast<size_t>(count));
        ModelTypeCount = count;
        cboType->setEnabled(true);
        cboType->clear();
        for (const qint32 code : ModelTypeCodes)
            cboType->addItem(Methodology->cModDataName(code));
        cboType->setCurrentIndex(-1);
    } else if (pNode) {
        DatabaseID = kfgTreeNodeID(pNode->parent() ? pNode->parent()->parent() : nullptr);
        GroupID = kfgTreeNodeID(pNode->parent());
        ModelID = kfgTreeNodeID(pNode);
    }
    return TfrmEditProperties::cPrepare(pNode, pAllowed, pInsert);
}

bool TfrmEditModel::FRecordRead()
{
    int type = 0;
    if (!FReadRow(QStringLiteral("SELECT Name, Description, ModelType FROM dbModel WHERE ModelID = :ModelID"),
                  QStringLiteral("ModelID"), ModelID, &type))
        return false;
    ModelType = type;
    cboType->clear();
    cboType->addItem(Methodology ? Methodology->cModDataName(type) : QString::number(type));
    cboType->setCurrentIndex(0);
    cboType->setEnabled(false);
    return true;
}

QString TfrmEditModel::FScopeSql() const
{
    return QStringLiteral("SELECT Name FROM dbModel WHERE GroupID IN (SELECT GroupID FROM dbGroup WHERE"
                          " DatabaseID = :DatabaseID) AND ModelType = :ModelType AND ModelID <> :ModelID");
}

QList<QPair<QString, QString>> TfrmEditModel::FScopeParams() const
{
    return {{QStringLiteral("DatabaseID"), DatabaseID},
            {QStringLiteral("ModelType"), QString::number(ModelType)},
            {QStringLiteral("ModelID"), ModelID}};
}

bool TfrmEditModel::FCheckBeforeUpdate(const QString& pName)
{
    if (pName.size() < 2) {
        editModelInfo(kEditModelShortName);
        edtName->setFocus();
        return false;
    }
    if (cboType->currentIndex() < 0) {
        FWriteFailedDuringSave();
        return false;
    }
    return true;
}

bool TfrmEditModel::FRecordInsert()
{
    StoredName = kfgRemoveQuotes(edtName->text());
    StoredDescription = kfgRemoveQuotes(edtDescription->toPlainText());
    ModelID = QStringLiteral("M") + kfgNewGUID();
    if (StoredName.size() < 2) {
        editModelInfo(kEditModelShortName);
        edtName->setFocus();
        return false;
    }
    const int index = cboType->currentIndex();
    if (index < 0 || index >= static_cast<int>(ModelTypeCodes.size())) {
        editModelInfo(kEditModelNoType);
        cboType->setFocus();
        return false;
    }
    ModelType = ModelTypeCodes[static_cast<size_t>(index)];
    // The explorer's group may have been deleted by another user since it was shown. A group
    // never changes its project, so its project is read before the transaction; the deletion
    // of the group or of its project holds the project's import lock until it has committed,
    // and the row is read again under that lock, beside the insert and the template's copy.
    // Only a read that answered says the group is gone: one that failed (the user gave the
    // command up in its wait, the repository refused it) says why.
    const QString typed = StoredName;
    bool gone = false;
    bool written = false;
    AdoError refusal{QString()};
    try {
        // The explorer's project of the group names the lock (a group never changes its project);
        // the row read under it says whether it was the group's, else the command runs again
        // under the row's. Only where the explorer names none is it read first.
        QString project = DatabaseID != QStringLiteral("0") ? DatabaseID : QString();
        if (project.isEmpty()) {
            project = kfgSelectFound(Query, QStringLiteral("DatabaseID"), QStringLiteral("dbGroup"),
                                     QStringLiteral("GroupID = :GroupID"), {{QStringLiteral("GroupID"), GroupID}});
            gone = project.isEmpty();
        }
        for (int attempt = 0; attempt < 2 && !gone && !written; ++attempt) {
            QString seen;
            written = kfgRunSerialised(
                Query, kfgProjectImportWriters(project), QStringLiteral("dbObject"),
                [&] {
                    // The group under the lock and the names its project's models of the type
                    // hold, in one read: a far server costs a round trip a read.
                    kfgQueryOpenFound(Query,
                                      QStringLiteral("SELECT 0, DatabaseID FROM dbGroup WHERE GroupID = :GroupID"
                                                     " UNION ALL SELECT 1, Name FROM dbModel WHERE GroupID IN (SELECT"
                                                     " GroupID FROM dbGroup WHERE DatabaseID = :DatabaseID) AND"
                                                     " ModelType = :ModelType"),
                                      {{QStringLiteral("GroupID"), GroupID},
                                       {QStringLiteral("DatabaseID"), project},
                                       {QStringLiteral("ModelType"), ModelType}});
                    const QList<QList<QStringList>> parts = kfgReadParts(Query, 2);
                    const bool found = !parts[0].isEmpty();
                    if (found)
                        seen = parts[0].front().value(0);
                    QStringList taken;
                    for (const QStringList& row : parts[1])
                        taken << row.value(0);
                    if (!found) {
                        gone = true;
                        return false;
                    }
                    if (seen != project)
                        return false;
                    DatabaseID = project;
                    StoredName = kfgUniqueNameAmong(taken, typed);
                    if (!kfgInsertModel(Query, ModelID, GroupID, QString(), StoredName, ModelType, 1, StoredDescription,
                                        UserName, MachineName))
                        return false;
                    if (UseTemplates && UseTemplates() && CopyTemplate) {
                        QString templateId;
                        if (kfgFindModelByTypeInGroup(Query, DatabaseID, QStringLiteral("_Templates"), ModelType, templateId)
                            && !kfgIsGroupName(Query, GroupID, QStringLiteral("_Templates")))
                            CopyTemplate(DatabaseID, templateId, ModelID);
                    }
                    // A statement given up in its wait fails the rest of the command: nothing of
                    // it is committed.
                    return !kfgCommandGivenUp();
                },
                nullptr, AdoConnection::WriterWork::Unsaid, nullptr, &refusal);
            if (written || gone || seen.isEmpty() || seen == project || !refusal.message().isEmpty())
                break;
            project = seen;
        }
    } catch (const AdoError& error) {
        refusal = error;
    }
    if (!written) {
        // A model that was not written is not reported as saved, nor opened: the dialog stays.
        ModelID = QStringLiteral("0");
        StoredName = typed;
        const QString reason = kfgCommandStopReason(refusal);
        if (gone && reason.isEmpty())
            editModelInfo(kEditModelGroupGone);
        else
            FWriteFailedDuringSave(reason);
        return false;
    }
    kfgEditAddChildNode(pNode, StoredName, ModelID, ModelType);
    if (SelectNodeByID)
        SelectNodeByID(ModelID, false);
    return true;
}

void TfrmEditModel::actSaveExecute()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool ok = false;
    try {
        if (InsertMode) {
            ok = FRecordInsert();
            // Written: a Cancelar that came after the last statement came too late; the model
            // opens as after any save.
            if (ok)
                kfgCommandToldDone();
            // A model whose row could not be written is not opened.
            if (ok && ModelOpen && ModelID != QStringLiteral("0"))
                ModelOpen(ModelID, true);
            Inserted = ok;
        } else {
            ok = FRecordUpdate();
            Updated = ok;
            if (ok)
                kfgCommandToldDone();
        }
        TypedName = edtName->text();
    } catch (...) {
        ok = false;
    }
    QApplication::restoreOverrideCursor();
    if (ok) {
        if (SelectNodeByID && ModelID != QStringLiteral("0"))
            SelectNodeByID(ModelID, false);
        accept();
    }
}

QString TfrmEditModel::FAuditHolderFree() const
{
    return kfgModelLockFreeOrMineSql();
}
