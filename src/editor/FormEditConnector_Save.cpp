// The save of the relationship properties dialog: the value check, the writes of the definition
// and of this drawing in one transaction, and the control brought up to what was written.
#include "editor/FormEditConnector.h"

#include "diagram/comTCxn.h"
#include "editor/kfgConnectionLost.h"
#include "platform/AdoConnection.h"
#include "platform/AdoError.h"
#include "platform/AdoQuery.h"
#include "platform/AdoTypes.h"
#include "repository/kClassAdoParam.h"
#include "repository/kfgRecords.h"
#include "util/kfgCommandStop.h"
#include "util/kfgConvert.h"
#include "util/kfgMessages.h"
#include "util/kfgSplit.h"
#include "util/kfgText.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

namespace {

// What the save changes on the control, kept to put back when the write fails.
struct CxnControlState
{
    explicit CxnControlState(const comTCxn& pCxn)
        : Name(pCxn.cName)
        , Description(pCxn.cDescription)
        , Quantity(pCxn.cValueQuantity)
        , FTE(pCxn.cValueFTE)
        , Probability(pCxn.cValueProbability)
        , HotSpot(pCxn.cHotSpotPercent())
        , NamePosition(pCxn.cNamePosition())
    {
    }
    void restore(comTCxn& pCxn) const
    {
        pCxn.cName = Name;
        pCxn.cDescription = Description;
        pCxn.cValueQuantity = Quantity;
        pCxn.cValueFTE = FTE;
        pCxn.cValueProbability = Probability;
        pCxn.SetcHotSpotPercent(HotSpot);
        pCxn.SetcNamePosition(NamePosition);
    }

    QString Name;
    QString Description;
    Currency Quantity, FTE, Probability;
    int HotSpot;
    int NamePosition;
};

const QString kCxnWriteFailedText =
    QStringLiteral(" EXCEPCIÓN DE SISTEMA \r\n \r\n Sistema no puede \r\n \r\n grabar las modificaciones ");

}  // namespace

void TfrmEditConnector::FRefuseValue(QLineEdit* pEdit, const QString& pMessage)
{
    kfgMessageWarning(pMessage);
    pEdit->clear();
    if (pEdit->isEnabled())
        pEdit->setFocus();
}

void TfrmEditConnector::actSaveExecute()
{
    if (!Prepared || !pCxn || !Editable || !actSave->isEnabled())
        return;
    kfgGuarded("TfrmEditConnector::actSaveExecute", [&] {
        // A repository that does not answer takes nothing: the user is told and keeps what he
        // typed for a later save; the opener sees no change.
        if (!FCheckConnection()) {
            kfgWarnConnectionLost();
            return;
        }

        // Every check before anything is written or handed to the control.
        Currency quantity = pCxn->cValueQuantity;
        Currency fte = pCxn->cValueFTE;
        Currency probability = pCxn->cValueProbability;
        struct ValueField
        {
            QLineEdit* Edit;
            const QString* Negative;
            bool Probability;
            Currency* Target;
        };
        for (const ValueField& field : {ValueField{edtFreeValue01, &MsgQuantityNegative, false, &quantity},
                                        ValueField{edtFreeValue02, &MsgFTENegative, false, &fte},
                                        ValueField{edtFreeValue03, &MsgProbabilityNegative, true, &probability}}) {
            if (field.Edit->isHidden())
                continue;
            const QString text = field.Edit->text().trimmed();
            Currency amount;
            if (!text.isEmpty()) {
                try {
                    amount = kfgStrToCurrency(text);
                } catch (const kConvertError&) {
                    FRefuseValue(field.Edit, FNotNumberMessage(field.Edit));
                    return;
                }
            }
            if (amount == Currency()) {
                field.Edit->clear();
            } else if (amount < Currency()) {
                FRefuseValue(field.Edit, *field.Negative);
                return;
            } else if (field.Probability && amount >= Currency::fromUnits(100 * 10000)) {
                FRefuseValue(field.Edit, MsgProbabilityFull);
                return;
            }
            *field.Target = amount;
        }

        // An empty break keeps this drawing's break and text position as they are.
        const QString breakText = edtBreakPath->text().trimmed();
        bool breakGiven = false;
        int breakValue = 0;
        if (!breakText.isEmpty()) {
            breakValue = breakText.toInt(&breakGiven);
            if (!breakGiven) {
                FRefuseValue(edtBreakPath, FNotNumberMessage(edtBreakPath));
                return;
            }
        }
        int position = 50;
        const int index = cboNamePosition->currentIndex();
        if (index >= 0 && index < PositionCount && cboNamePosition->currentText() == cboNamePosition->itemText(index))
            position = PositionCodes[size_t(index)];
        else if (const int typed = cboNamePosition->findText(cboNamePosition->currentText(), Qt::MatchExactly);
                 typed >= 0 && typed < PositionCount)
            position = PositionCodes[size_t(typed)];

        // A name the user left alone stays as stored, quotes and all.
        const QString typedName = kfgTextLeft(edtName->toPlainText(), 220);
        const QString newName = kfgTextUnchanged(typedName, StoredName) ? StoredName : kfgRemoveQuotes(typedName);

        // The control takes the new values now, so that the statements write what it shows;
        // a failed write puts the old ones back.
        const CxnControlState before(*pCxn);
        pCxn->cName = newName;
        const QString typedDescription = edtDescription->toPlainText();
        pCxn->cDescription = kfgTextUnchanged(typedDescription, StoredDescription) ? StoredDescription
                                                                                   : kfgRemoveQuotes(typedDescription);
        pCxn->cValueQuantity = quantity;
        pCxn->cValueFTE = fte;
        pCxn->cValueProbability = probability;
        if (breakGiven) {
            pCxn->SetcHotSpotPercent(breakValue);
            pCxn->SetcNamePosition(position);
        }
        bool saved = false;
        AdoError refusal{QString()};
        {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            // A statement given up in its wait fails the rest of the save: nothing of it is
            // committed.
            saved = kfgRunInTransaction(pQuery, [&] {
                return FSaveDefinition(newName)
                       && (!breakGiven || FSaveOccurrence(pCxn->cHotSpotPercent(), pCxn->cNamePosition()))
                       && !AdoConnection::cCommandGivenUp();
            }, &refusal);
            QApplication::restoreOverrideCursor();
        }
        if (!saved) {
            before.restore(*pCxn);
            // Where another program held the file past the wait, the box says so.
            kfgMessageWarning(AdoConnection::cCommandGivenUp() ? kfgSaveGivenUpText()
                                                               : kCxnWriteFailedText + kfgAdoBusyNote(refusal));
            return;
        }
        kfgCommandToldDone();
        pCxn->cHintBuild();
        Changed = FHasChanged(newName);
        pCxn->SetcSelected(false);
        accept();
    });
}

bool TfrmEditConnector::FSaveDefinition(const QString& pNewName)
{
    QList<Assignment> list = FBuildSetList();
    if (pNewName != StoredName) {
        Assignment name;
        name.Column = QStringLiteral("Name");
        name.Text = pNewName;
        list.prepend(name);
    }
    if (list.isEmpty())
        return true;
    kClassAdoParam param(pQuery);
    QList<int> indexes;
    for (const Assignment& assignment : list)
        indexes.append(param.cFieldAdd(assignment.Column));
    bool ok = param.cSetSQL_Update(QStringLiteral("dbConnector"), QStringLiteral("ConnectorID=:ConnectorID"));
    for (qsizetype i = 0; ok && i < list.size(); ++i) {
        const Assignment& assignment = list[i];
        if (assignment.IsNull && assignment.Column != QStringLiteral("Name"))
            ok = param.cSetParamNull(indexes[i], assignment.Numeric ? ftCurrency : ftString);
        else if (assignment.Numeric)
            ok = param.cSetParamCurrency(indexes[i], assignment.Amount);
        else
            ok = param.cSetParamString(indexes[i], assignment.Text, false);
    }
    ok = ok && param.cSetParamString(QStringLiteral("ConnectorID"), ConnectorID, false);
    if (!ok || !param.cExec() || param.cRowsAffected() != 1) {
        kfgLogError(QStringLiteral("TfrmEditConnector::FSaveDefinition ") + param.cGetLastError());
        return false;
    }
    return true;
}

bool TfrmEditConnector::FSaveOccurrence(int pBreak, int pPosition)
{
    QStringList list;
    kSqlParams params;
    if (pBreak != StoredBreakX) {
        list << QStringLiteral("BreakX=:BreakX");
        params.append({QStringLiteral("BreakX"), pBreak});
    }
    if (pPosition != StoredBreakY) {
        list << QStringLiteral("BreakY=:BreakY");
        params.append({QStringLiteral("BreakY"), pPosition});
    }
    if (list.isEmpty())
        return true;
    params.append({QStringLiteral("ConnectorOccID"), pCxn->cConnectorOccID});
    return kfgSQLUpdate(pQuery, QStringLiteral("dbConnectorOcc"), list.join(u','),
                        QStringLiteral("ConnectorOccID=:ConnectorOccID"), params)
           == 1;
}

bool TfrmEditConnector::FHasChanged(const QString& pNewName) const
{
    Q_UNUSED(pNewName);
    if (StoredBreakX != pCxn->cHotSpotPercent() || StoredBreakY != pCxn->cNamePosition())
        return true;
    if (kfgRemoveQuotes(StoredName) != kfgRemoveQuotes(kfgTextLeft(edtName->toPlainText(), 220)))
        return true;
    return kfgRemoveQuotes(StoredDescription) != kfgRemoveQuotes(edtDescription->toPlainText());
}

TfrmEditConnector* frmEditConnector(QWidget* pOwner)
{
    static QPointer<TfrmEditConnector> dialog;
    if (!dialog)
        dialog = new TfrmEditConnector(pOwner ? pOwner->window() : nullptr);
    return dialog;
}
