/*
 * Runs the frameless modal dialog shared by the project, group and model editors, from loading a
 * row to writing it back. cPrepare loads the texts and sets the mode, showing the dialog applies
 * title and permissions, and a save goes to FRecordInsert or FRecordUpdate. Subclasses supply the
 * table, id, SQL and checks through virtual methods. StoredName and StoredDescription hold the
 * texts as last read or written, and the update compares the edit boxes with them to decide which
 * columns to write. The dialog closes as accepted only after a successful save; after a failure it
 * stays open with the user's text.
 */
#include "explorer/FormEditProperties.h"

#include "diagram/kfgSymbolServices.h"
#include "platform/AdoError.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "platform/TDateTime.h"
#include "repository/kClassAdoParam.h"
#include "repository/kfgRecords.h"
#include "util/kfgCommandStop.h"
#include "util/kfgForms.h"
#include "util/kfgMessages.h"
#include "util/kfgText.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

const QString kEditWriteFailedText =
    QStringLiteral(" EXCEPCIÓN DE SISTEMA \r\n \r\n Sistema no puede \r\n \r\n grabar las modificaciones ");

// Chooses the message by comparing the reason with the known stop reasons. An empty reason gives
// the general text, and a reason that matches none of them is appended to that text.
QString kfgEditWriteFailedText(const QString& pReason)
{
    if (pReason.isEmpty())
        return kEditWriteFailedText;
    if (pReason == kfgAdoGivenUpReason())
        return QStringLiteral(" GRABACIÓN CANCELADA \r\n \r\n Nada fue grabado: \r\n \r\n ") + pReason + u' ';
    // The connection went before the work was written (its commit's answer included, settled as
    // not written), or while it was, and whether it was could not be learnt.
    if (pReason == kfgAdoLostReason())
        return QStringLiteral(" GRABACIÓN INTERRUMPIDA \r\n \r\n Nada fue grabado: \r\n \r\n ") + pReason + u' ';
    // The text does not claim that nothing was written, because here the outcome is not known. The
    // reason opens the sentence, so its first letter is raised: "abc" would become "Abc".
    if (pReason == kfgAdoUnknownReason() || pReason == kfgAdoUnknownReason(true))
        return QStringLiteral(" GRABACIÓN INTERRUMPIDA \r\n \r\n ") + pReason.left(1).toUpper() + pReason.mid(1) + u' ';
    return QStringLiteral(" EXCEPCIÓN DE SISTEMA \r\n \r\n Sistema no puede \r\n \r\n grabar las modificaciones: \r\n \r\n ")
           + pReason + u' ';
}

namespace {

// The button takes its text, tooltip and enabled state from the action, so disabling actSave also
// disables its button and no second update is needed.
QToolButton* editToolButton(QWidget* pParent, QAction* pAction, const char* pName)
{
    auto* button = new QToolButton(pParent);
    button->setObjectName(QLatin1String(pName));
    button->setDefaultAction(pAction);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setMinimumWidth(64);
    return button;
}

}  // namespace

// Without a window frame there is no system title bar, so pnlMenu and lblFormTitle stand in for it
// and their mouse presses go through eventFilter to move the window. The form layout starts with
// name in row 0 and description in row 1; a subclass can insert a row between them, as the model
// dialog does at index 1.
TfrmEditProperties::TfrmEditProperties(const QString& pObjectName, int pHelpTopic, QWidget* pParent)
    : QDialog(pParent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , mHelpTopic(pHelpTopic)
{
    setObjectName(pObjectName);
    setModal(true);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 2);
    outer->setSpacing(0);

    pnlMenu = new QFrame(this);
    pnlMenu->setObjectName(QStringLiteral("pnlMenu"));
    pnlMenu->setAutoFillBackground(true);
    pnlMenu->installEventFilter(this);
    auto* menu = new QHBoxLayout(pnlMenu);
    menu->setContentsMargins(10, 4, 4, 4);
    lblFormTitle = new QLabel(pnlMenu);
    lblFormTitle->setObjectName(QStringLiteral("lblFormTitle"));
    lblFormTitle->setTextFormat(Qt::PlainText);
    lblFormTitle->installEventFilter(this);
    QFont titleFont = lblFormTitle->font();
    titleFont.setBold(true);
    lblFormTitle->setFont(titleFont);
    menu->addWidget(lblFormTitle, 1);

    actSave = new QAction(QStringLiteral("&Save"), this);
    actSave->setObjectName(QStringLiteral("actSave"));
    actSave->setToolTip(QStringLiteral("Grabar y salir"));
    actSave->setShortcuts({QKeySequence(Qt::Key_F2), QKeySequence(QStringLiteral("Ctrl+S"))});
    actSave->setShortcutContext(Qt::WindowShortcut);
    actHelp = new QAction(QStringLiteral("&Help"), this);
    actHelp->setObjectName(QStringLiteral("actHelp"));
    actHelp->setToolTip(QStringLiteral("Ayuda"));
    actHelp->setShortcut(QKeySequence(Qt::Key_F1));
    actClose = new QAction(QStringLiteral("&Close"), this);
    actClose->setObjectName(QStringLiteral("actClose"));
    actClose->setToolTip(QStringLiteral("Salir sin grabar"));
    actClose->setShortcut(QKeySequence(Qt::Key_Escape));
    // The actions belong to the dialog as well as to the buttons, so their shortcuts work while an
    // edit box has the focus.
    for (QAction* action : {actSave, actHelp, actClose})
        addAction(action);
    // The lambdas call virtual methods, so a subclass's actSaveExecute is the one that runs,
    // although the connection is made in this constructor.
    connect(actSave, &QAction::triggered, this, [this] { actSaveExecute(); });
    connect(actHelp, &QAction::triggered, this, [this] { kfgShowHelpTopic(mHelpTopic); });
    connect(actClose, &QAction::triggered, this, [this] { actCloseExecute(); });
    btnHelp = editToolButton(pnlMenu, actHelp, "btnHelp");
    btnSave = editToolButton(pnlMenu, actSave, "btnSave");
    btnClose = editToolButton(pnlMenu, actClose, "btnClose");
    menu->addWidget(btnHelp);
    menu->addWidget(btnSave);
    menu->addWidget(btnClose);
    outer->addWidget(pnlMenu);

    pnlBlock = new QFrame(this);
    pnlBlock->setObjectName(QStringLiteral("pnlBlock_1"));
    pnlBlock->setAutoFillBackground(true);
    layFields = new QFormLayout(pnlBlock);
    layFields->setContentsMargins(16, 12, 16, 16);
    layFields->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    lblName = new QLabel(QStringLiteral("Nombre"), pnlBlock);
    lblName->setObjectName(QStringLiteral("lblName"));
    edtName = new QLineEdit(pnlBlock);
    edtName->setObjectName(QStringLiteral("edtName"));
    edtName->setMinimumWidth(380);
    edtName->installEventFilter(this);
    lblDescription = new QLabel(QStringLiteral("Descripción"), pnlBlock);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    edtDescription = new QPlainTextEdit(pnlBlock);
    edtDescription->setObjectName(QStringLiteral("edtDescription"));
    edtDescription->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next control instead of entering a tab character in the description.
    edtDescription->setTabChangesFocus(true);
    edtDescription->setFixedHeight(90);
    edtDescription->installEventFilter(this);
    layFields->addRow(lblName, edtName);
    layFields->addRow(lblDescription, edtDescription);
    outer->addWidget(pnlBlock);
}

// Returns whether the dialog has something to show. A creation that is not allowed is refused
// before any state changes, whereas an existing item is still loaded without permission, with Save
// disabled. Subclasses must set their ids first, because FRecordRead is called from here.
bool TfrmEditProperties::cPrepare(QTreeWidgetItem* pNode_, bool pAllowed, bool pInsert)
{
    if (pInsert) {
        if (!pAllowed)
            return false;
        actSave->setEnabled(true);
        Allowed = true;
        edtName->clear();
        edtDescription->clear();
        Loaded = true;
    } else {
        actSave->setEnabled(pAllowed);
        Allowed = pAllowed;
        Loaded = FRecordRead();
    }
    InsertMode = pInsert;
    // Assigned after FRecordRead, so a reader cannot rely on it. For a creation it is the parent
    // of the new item, for an edit the item itself.
    pNode = pNode_;
    Inserted = false;
    Updated = false;
    return Loaded;
}

void TfrmEditProperties::showEvent(QShowEvent* pEvent)
{
    QDialog::showEvent(pEvent);
    FormActivate();
}

void TfrmEditProperties::FShowTitle(const QString& pTitle)
{
    lblFormTitle->setText(pTitle);
    setWindowTitle(pTitle);
}

void TfrmEditProperties::FormActivate()
{
    if (CenterOver)
        kfgCenterForm(this, CenterOver);
    // Both are needed: after a failed read the boxes do not hold the row's texts, and saving them
    // would overwrite it.
    actSave->setEnabled(Allowed && Loaded);
    FShowTitle(InsertMode ? TitleCreate : TitleEdit);
    edtName->setFocus();
    // With no selection and the cursor at the end, the first key typed adds to the name instead of
    // replacing it.
    edtName->deselect();
    edtName->setCursorPosition(edtName->text().size());
}

// Goes through the virtual reject, so a subclass can do its own work before the dialog closes.
void TfrmEditProperties::actCloseExecute()
{
    reject();
}

// Watches the title area for dragging and the two edit boxes for focus and keys. Returning true
// consumes an event; the others go on to their widget.
bool TfrmEditProperties::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if ((pWatched == pnlMenu || pWatched == lblFormTitle) && pEvent->type() == QEvent::MouseButtonPress) {
        kfgDragWindow(this, static_cast<QMouseEvent*>(pEvent)->button());
        return false;
    }
    if (pEvent->type() == QEvent::FocusIn && pWatched == edtName) {
        edtName->deselect();
        // Queued because the filter runs before the edit box handles the focus event itself, and
        // that handling may select the text. The call runs afterwards, and is dropped if the
        // dialog has been destroyed by then.
        QMetaObject::invokeMethod(this, [this] { edtName->setCursorPosition(edtName->text().size()); },
                                  Qt::QueuedConnection);
    }
    if (pEvent->type() != QEvent::KeyPress || (pWatched != edtName && pWatched != edtDescription))
        return QDialog::eventFilter(pWatched, pEvent);
    auto* key = static_cast<QKeyEvent*>(pEvent);
    // When Save is disabled, as for an item shown without permission, Enter and F2 simply close
    // the dialog.
    const auto saveOrClose = [this] {
        if (actSave->isEnabled())
            actSaveExecute();
        else
            actCloseExecute();
    };
    if (key->matches(QKeySequence::SelectAll)) {
        if (pWatched == edtName)
            edtName->selectAll();
        else
            edtDescription->selectAll();
        return true;
    }
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter saves only from the name. In the description it falls through, so the editor
        // receives it as a line break.
        if (pWatched == edtName) {
            saveOrClose();
            return true;
        }
        break;
    case Qt::Key_F2:
        saveOrClose();
        return true;
    case Qt::Key_Escape:
        actCloseExecute();
        return true;
    default:
        break;
    }
    return QDialog::eventFilter(pWatched, pEvent);
}

// The insert and the update run with one wait cursor set and must return with it still set, since
// it is restored once below. A method that shows a message in between lifts the cursor and sets it
// again.
void TfrmEditProperties::actSaveExecute()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool ok;
    if (InsertMode) {
        ok = FRecordInsert();
        Inserted = ok;
    } else {
        ok = FRecordUpdate();
        Updated = ok;
    }
    // Written: a Cancelar that came after the last statement came too late, and the dialog's close
    // tells that it was done.
    if (ok)
        kfgCommandToldDone();
    // Kept after a failure too, so it is what the user typed and can differ from the unique name
    // that was stored.
    TypedName = edtName->text();
    QApplication::restoreOverrideCursor();
    if (ok) {
        // Read after the save, because an insert assigns its id while it runs. An empty id or "0"
        // stands for no item and selects nothing.
        const QString id = FId();
        if (SelectNodeByID && !id.isEmpty() && id != QStringLiteral("0"))
            SelectNodeByID(id, false);
        accept();
    }
}

// The default way to report a failed write; a subclass can override it, as the project dialog does
// to show an error instead of a warning.
void TfrmEditProperties::FWriteFailed(const QString& pReason)
{
    kfgMessageWarning(kfgEditWriteFailedText(pReason));
}

// For failures reported from within a save: the message appears under the normal cursor, and the
// wait cursor is set again for the caller to restore.
void TfrmEditProperties::FWriteFailedDuringSave(const QString& pReason)
{
    QApplication::restoreOverrideCursor();
    FWriteFailed(pReason);
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

// Expects SQL with the single parameter pIdName that returns Name and Description, and also
// ModelType when pModelType is given. False means that the row was not loaded, and ReadFailure
// then holds a reason only if an exception other than the user's own cancellation supplied one.
bool TfrmEditProperties::FReadRow(const QString& pSql, const QString& pIdName, const QString& pId, int* pModelType)
{
    ReadFailure.clear();
    if (!Query)
        return false;
    try {
        kClassAdoParam param(Query);
        if (!param.cSetSQL_Generic(pSql) || !param.cSetParamString(pIdName, pId, false))
            return false;
        // Opened here, not through the parameters' own open: its failure says why.
        Query->Close();
        Query->Open();
        // Exactly one row is required, so an item deleted in the meantime counts as a failed read
        // with no reason given.
        if (Query->RecordCount() != 1)
            return false;
        Query->First();
        StoredName = Query->FieldByName(QStringLiteral("Name"))->AsString();
        StoredDescription = Query->FieldByName(QStringLiteral("Description"))->AsString();
        if (pModelType)
            *pModelType = Query->FieldByName(QStringLiteral("ModelType"))->AsInteger();
    } catch (const std::exception& error) {
        if (!kfgCommandGivenUp(error))
            ReadFailure = kfgCommandStopReason(error);
        return false;
    } catch (...) {
        return false;
    }
    // The boxes are filled only after every column has been read, so a failure halfway leaves them
    // as they were.
    edtName->setText(StoredName);
    edtDescription->setPlainText(StoredDescription);
    return true;
}

// Writes only what differs from the stored texts, in one UPDATE. Returns true also when nothing
// had to be written, and the dialog then closes as after a save.
bool TfrmEditProperties::FRecordUpdate()
{
    NewName.clear();
    QString reason;
    try {
        // Texts left as they were loaded are no change: cleaning them would rewrite the stored
        // quotes and line breaks of a field the user never touched.
        const bool nameTouched = !kfgTextUnchanged(edtName->text(), StoredName);
        QString name = nameTouched ? kfgRemoveQuotes(edtName->text()) : StoredName;
        const QString description = kfgTextUnchanged(edtDescription->toPlainText(), StoredDescription)
                                        ? StoredDescription
                                        : kfgRemoveQuotes(edtDescription->toPlainText());
        const TDateTime stamp = TDateTimeFromQDateTime(QDateTime::currentDateTime());
        // The check gets the cleaned name, not the typed text. When it refuses, this returns
        // without a message of its own, so the check has to tell the user.
        if (!FCheckBeforeUpdate(name))
            return false;
        bool nameChanged = false;
        // An emptied name that passed the check is not written: the stored name stays, and a
        // changed description is still saved.
        if (nameTouched && name != StoredName && !name.isEmpty()) {
            kSqlParams params;
            for (const auto& [key, value] : FScopeParams())
                params.append({key, value});
            name = kfgGetUniqueName(Query, FScopeSql(), name, params);
            // Compared again because the unique form is what gets written, and it may turn out
            // equal to the stored name.
            nameChanged = name != StoredName;
        }
        const bool descriptionChanged = description != StoredDescription;
        // Leaves before the UPDATE is built, so the change columns keep their user, machine and
        // date when nothing was edited.
        if (!nameChanged && !descriptionChanged)
            return true;
        // Thrown so that a missing query ends in the same failure message as a refused write.
        if (!Query)
            throw AdoError(QStringLiteral("no query"));
        kClassAdoParam param(Query);
        const QString id = FIdColumn();
        const QString holderFree = FAuditHolderFree();
        bool ok = true;
        if (holderFree.isEmpty()) {
            if (nameChanged)
                param.cFieldAdd(QStringLiteral("Name"));
            if (descriptionChanged)
                param.cFieldAdd(QStringLiteral("Description"));
            for (const char* column : {"LastChangeUser", "LastChangeMachine", "LastChangeDate"})
                param.cFieldAdd(QLatin1String(column));
            // The condition comes from the id column: for a group it reads GroupID=:GroupID.
            ok = param.cSetSQL_Update(FTable(), id + QStringLiteral("=:") + id);
        } else {
            // The change columns name a lock's holder on this row: another user's lock keeps its
            // holder. The condition reads the same before and after its own assignments, so the
            // order in which a server assigns them does not matter.
            QStringList assignments;
            if (nameChanged)
                assignments << QStringLiteral("Name=:Name");
            if (descriptionChanged)
                assignments << QStringLiteral("Description=:Description");
            // For LastChangeUser this gives LastChangeUser=CASE WHEN condition THEN
            // :LastChangeUser ELSE LastChangeUser END, so where the condition fails the column is
            // assigned its own value.
            for (const char* column : {"LastChangeUser", "LastChangeMachine", "LastChangeDate"})
                assignments << QStringLiteral("%1=CASE WHEN %2 THEN :%1 ELSE %1 END").arg(QLatin1String(column), holderFree);
            ok = param.cSetSQL_Generic(QStringLiteral("UPDATE %1 SET %2 WHERE %3=:%3")
                                           .arg(FTable(), assignments.join(QStringLiteral(", ")), id))
                 && param.cSetParamString(QStringLiteral("LockUser"), UserName, false)
                 && param.cSetParamString(QStringLiteral("LockMachine"), MachineName, false);
        }
        // Name and Description are bound under the same conditions that put them into the SQL
        // above; the two places must change together. The first binding that fails stops the rest,
        // and the statement is then not run.
        if (nameChanged)
            ok = ok && param.cSetParamString(QStringLiteral("Name"), name, true);
        if (descriptionChanged)
            ok = ok && param.cSetParamString(QStringLiteral("Description"), description, true);
        ok = ok && param.cSetParamString(QStringLiteral("LastChangeUser"), UserName, true)
             && param.cSetParamString(QStringLiteral("LastChangeMachine"), MachineName, true)
             && param.cSetParamDateTime(QStringLiteral("LastChangeDate"), stamp) && param.cSetParamString(id, FId(), true);
        // In a transaction of its own: a Cancelar given while the update waits leaves nothing of
        // it written, whatever the server had done with it by then.
        AdoError refusal{QString()};
        const bool written = ok && kfgRunInTransaction(
                                       Query,
                                       [&] { return param.cExec() && param.cRowsAffected() == 1 && !kfgCommandGivenUp(); },
                                       &refusal);
        if (!written)
            reason = kfgCommandStopReason(refusal);
        // The stored texts and the tree change only after the write succeeded. After a failure the
        // comparison still starts from the old texts, so saving again tries the same change once
        // more.
        if (written) {
            if (nameChanged) {
                StoredName = name;
                NewName = name;
            }
            if (descriptionChanged)
                StoredDescription = description;
            // The node shows the name as written, which may differ from the typed one when that
            // was already taken.
            if (!NewName.isEmpty() && pNode)
                pNode->setText(0, NewName);
            return true;
        }
    } catch (const AdoError& error) {
        reason = kfgCommandStopReason(error);
    } catch (...) {
        // The object name is turned into the class name for the log: frmEditGroup is logged as
        // TfrmEditGroup::FRecordUpdate.
        kfgLogError(QStringLiteral("Unexpected error on ") + objectName().replace(QStringLiteral("frm"), QStringLiteral("Tfrm"))
                    + QStringLiteral("::FRecordUpdate"));
        reason = kfgCommandStopReason();
    }
    // Refused writes and exceptions both end here. NewName is emptied so that it names only a
    // change that was really written.
    NewName.clear();
    QApplication::restoreOverrideCursor();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FWriteFailed(reason);
    return false;
}
