// Placeholders of the object property dialog's save side, replaced one by one as it is written.
//
// Who writes what:
//   save side: actSaveExecute, FTypeChangeSave (saving the definition); FOccFormatUpdate,
//     actImageDBUpdateExecute, actHelpExecute, actCloseExecute (occurrence format update, help and
//     close); FColumnChangeAdd (changed-field assignments); FTypeImageAdd, FTypeKeyLabel,
//     cboTypeKeyPress, FSelectByKey, cboTypeChange, FIsSameName and the drawing of the three
//     owner-drawn lists (type list and type change); actCalcTotalCostExecute,
//     actCalcTotalTimeExecute (cost and time totals).
//   opening side (FormEditObject*.cpp): window, texts and lists, loading, free fields, FRecordShow
//     and FChangesCollect, the Format lists and defaults (FGetBorderSize, FGetFontName,
//     FGetFontSize), picture and links (FImageDBUpdate, FLinkRelativePath), keys, dragging, skin.

#include "editor/FormEditObject.h"

#include "util/kfgConvert.h"
#include "util/kfgText.h"

void TfrmEditObject::actSaveExecute() {}
void TfrmEditObject::actHelpExecute() {}
void TfrmEditObject::actCloseExecute() { QDialog::reject(); }
void TfrmEditObject::actImageDBUpdateExecute() { FImageDBUpdate(RecObjectID); }
void TfrmEditObject::actCalcTotalCostExecute() {}
void TfrmEditObject::actCalcTotalTimeExecute() {}
bool TfrmEditObject::FTypeChangeSave() { return false; }
bool TfrmEditObject::FOccFormatUpdate() { return false; }
bool TfrmEditObject::FTypeImageAdd(int) { imgObjType.append(QPixmap()); return true; }
void TfrmEditObject::cboTypeKeyPress(QComboBox* pList, QChar pKey) { FSelectByKey(pList, pKey); }
void TfrmEditObject::FSelectByKey(QComboBox*, QChar) {}
void TfrmEditObject::cboTypeChange() {}
bool TfrmEditObject::FIsSameName(const QString& pA, const QString& pB) { return pA.trimmed() == pB.trimmed(); }

bool TfrmEditObject::FTypeKeyLabel(int pNumber, QString& pLabel)
{
    if (pNumber < 0 || pNumber > 35)
        return false;
    pLabel = pNumber < 10 ? QString::number(pNumber) : QString(QChar(u'A' + (pNumber - 10)));
    return true;
}

bool TfrmEditObject::FColumnChangeAdd(const QString& pColumn, const QString& pLoaded, bool pNumeric,
                                      const QString& pNewText)
{
    const QString value = kfgRemoveQuotes(pNewText);
    Assignment assignment;
    assignment.Column = pColumn;
    assignment.Numeric = pNumeric;
    assignment.IsNull = value.isEmpty();
    assignment.Text = value;
    if (!pNumeric) {
        if (value == pLoaded)
            return false;
    } else {
        if (value.isEmpty() && pLoaded.isEmpty())
            return false;
        assignment.Amount = kfgStrToCurrency(value);
        if (!value.isEmpty() && !pLoaded.isEmpty() && kfgStrToCurrency(pLoaded) == assignment.Amount)
            return false;
    }
    if (!FUpdateSetList.isEmpty())
        FUpdateSetList += QStringLiteral(", ");
    FUpdateSetList += pColumn + QStringLiteral("=:") + pColumn;
    FUpdateValues.append(assignment);
    return true;
}
