/*
 * Decides which free fields an object type offers, puts a loaded record and the occurrence's look
 * into the controls, and turns the user's edits back into column assignments. FFreeFieldsPrepare
 * has to run before FRecordShow, because it leaves either the input or the choice list of a
 * labelled slot unhidden, and the show methods pick their target by that state. FChangesCollect
 * reads the same state again to know which of the two holds the slot's text. The Rec members are
 * the shared baseline: FRecordShow displays them, and FChangesCollect hands them with the present
 * texts to FColumnChangeAdd, which records only real differences.
 */
#include "editor/FormEditObject.h"

#include "diagram/comTObj.h"
#include "diagram/kfgSymbolServices.h"
#include "methodology/kClassMethodology.h"
#include "platform/AdoConnection.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "repository/kfgRecords.h"
#include "util/kfgFields.h"
#include "util/kfgMessages.h"
#include "util/kfgText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>

#include <cmath>
#include <stdexcept>

namespace {

// Fills a choice list from a ";"-separated text: an empty first item, then every non-empty piece as
// it stands. Returns the number of choices added.
int editObjChoicesFill(QComboBox* pList, const QString& pChoices)
{
    // "A;;B" gives the items "", "A" and "B" and returns 2, while ";;" returns 0 and leaves just
    // the empty item. Pieces are not trimmed, so "A; B" offers " B" with its blank, and a stored
    // "B" will not match it.
    pList->clear();
    pList->addItem(QString());
    int added = 0;
    for (const QString& piece : pChoices.split(QLatin1Char(';'))) {
        if (piece.isEmpty())
            continue;
        pList->addItem(piece);
        ++added;
    }
    return added;
}

// A stored or listed number read with "." or "," as the decimal mark.
bool editObjReadNumber(const QString& pText, double& pValue)
{
    // "1,5" and " 1.5 " both give 1.5. Grouping marks are not understood: "1.234,5" becomes
    // "1.234.5" and is refused. The result is false for empty text too, and pValue is then no
    // usable number.
    QString text = pText.trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    pValue = text.toDouble(&ok);
    return ok && !text.isEmpty();
}

// Swaps a slot from its choice list to its plain input, with the text in red. The swap also
// matters for saving: FChangesCollect reads whichever control is not hidden, so the odd value
// comes back from the input exactly as loaded and counts as no change.
void editObjShowRed(QWidget* pInput, QComboBox* pList)
{
    pList->hide();
    pInput->show();
    QPalette palette = pInput->palette();
    palette.setColor(QPalette::Text, Qt::red);
    pInput->setPalette(palette);
}

}  // namespace

// Reads the type's row once and runs the same preparation over the text slots and the number
// slots. It throws when the query cannot be opened; a type without exactly one row is no error and
// just hides both pages.
void TfrmEditObject::FFreeFieldsPrepare(int pObjectType)
{
    if (!kfgQueryOpen(FQuery, QStringLiteral("SELECT * FROM dbObjectType WHERE ObjectType = :ObjectType"),
                      {{QStringLiteral("ObjectType"), pObjectType}}))
        throw std::runtime_error("TfrmEditObject::FFreeFieldsPrepare: the object type could not be read");
    if (FQuery->RecordCount() != 1) {
        pagEdition->setTabVisible(pagEdition->indexOf(tasFreeText), false);
        pagEdition->setTabVisible(pagEdition->indexOf(tasFreeValue), false);
        return;
    }
    // pInputs is a generic parameter because the text slots use QPlainTextEdit and the number
    // slots QLineEdit. The arrays run in parallel: index i means the same slot in the columns,
    // labels, inputs and lists.
    const auto prepare = [this](const std::array<QString, FreeSlots>& pColumns, const std::array<QLabel*, FreeSlots>& pLabels,
                                const auto& pInputs, const std::array<QComboBox*, FreeSlots>& pLists, QWidget* pTab,
                                QTabWidget* pPages) {
        int used = 0;
        for (std::size_t i = 0; i < FreeSlots; ++i) {
            QWidget* input = pInputs[i];
            // Each field starts in its normal colour; a value outside the choices paints it red.
            input->setPalette(QPalette());
            // The field names are built from the slot's column: a column X needs XLabel and XCombo
            // in dbObjectType.
            const QString label = kfgVariantToString(FQuery->FieldByName(pColumns[i] + QStringLiteral("Label"))->Value());
            // An empty label switches the slot off. All three controls are hidden, so
            // FFreeTextShow and FFreeValueShow skip its value and FChangesCollect leaves its
            // column out of the update, which keeps whatever is stored there.
            if (label.isEmpty()) {
                pLabels[i]->hide();
                input->hide();
                pLists[i]->hide();
                continue;
            }
            pLabels[i]->setText(label);
            pLabels[i]->show();
            const QString choices = kfgVariantToString(FQuery->FieldByName(pColumns[i] + QStringLiteral("Combo"))->Value());
            // The list is used only if it received at least one real choice. A text made up of
            // separators alone falls back to the plain input, otherwise the user would face a list
            // with nothing to pick.
            if (!choices.isEmpty() && editObjChoicesFill(pLists[i], choices) > 0) {
                pLists[i]->show();
                input->hide();
            } else {
                pLists[i]->hide();
                input->show();
            }
            ++used;
        }
        pagEdition->setTabVisible(pagEdition->indexOf(pTab), used > 0);
        if (used == 0)
            return;
        // Ten slots belong to each sub-page: 0 to 9, 10 to 19 and 20 to 29. If only slot 12 has a
        // label, just the middle sub-page is shown. The test uses isHidden, which reports the
        // label's own state; isVisible would also be false whenever the dialog or the page around
        // it is not on screen.
        for (int sheet = 0; sheet < 3; ++sheet) {
            bool any = false;
            for (std::size_t i = static_cast<std::size_t>(sheet) * 10; i < static_cast<std::size_t>(sheet + 1) * 10; ++i)
                any = any || !pLabels[i]->isHidden();
            pPages->setTabVisible(sheet, any);
        }
    };
    prepare(FFreeTextColumns, FFreeTextLabels, FFreeTextEdits, FFreeTextCombos, tasFreeText, pagFreeText);
    prepare(FFreeValueColumns, FFreeValueLabels, FFreeValueEdits, FFreeValueCombos, tasFreeValue, pagFreeValue);
}

// Tries the memo first, then the list; a slot with both hidden is not in use for this type and its
// value is ignored.
void TfrmEditObject::FFreeTextShow(const QString& pValue, QPlainTextEdit* pMemo, QComboBox* pList)
{
    if (!pMemo->isHidden()) {
        pMemo->setPlainText(pValue);
        return;
    }
    if (pList->isHidden())
        return;
    // An empty value shows as no selection. The current text is then empty as well, so collecting
    // the slot untouched records no change.
    if (pValue.isEmpty() && pList->count() > 0) {
        pList->setCurrentIndex(-1);
        return;
    }
    // Case has to match. Selecting "Yes" for a stored "yes" would make FChangesCollect see a
    // different text and write a change the user never made.
    const int found = pList->findText(pValue, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found >= 0) {
        pList->setCurrentIndex(found);
        return;
    }
    // A stored value outside the choices is never lost: it shows in red in the memo.
    pMemo->setPlainText(pValue);
    editObjShowRed(pMemo, pList);
}

void TfrmEditObject::FFreeValueShow(const QString& pValue, QLineEdit* pEdit, QComboBox* pList)
{
    if (!pEdit->isHidden()) {
        pEdit->setText(pValue);
        return;
    }
    if (pList->isHidden())
        return;
    if (pValue.isEmpty() && pList->count() > 0) {
        pList->setCurrentIndex(-1);
        return;
    }
    // Choices are compared as numbers, so a stored "1.50" selects the item "1,5". The empty first
    // item and items that are no numbers are passed over, and the first equal item wins.
    double value = 0.0;
    if (editObjReadNumber(pValue, value)) {
        for (int i = 0; i < pList->count(); ++i) {
            double item = 0.0;
            if (pList->itemText(i).isEmpty() || !editObjReadNumber(pList->itemText(i), item))
                continue;
            // Narrowing both sides to float absorbs the digits a single-precision value gains when
            // widened: 0.10000000149011612 still selects "0.1", which a comparison of doubles
            // would miss.
            if (static_cast<float>(item) == static_cast<float>(value)) {
                pList->setCurrentIndex(i);
                return;
            }
        }
    }
    // Reached when the value is no number or equals none of the choices; it is shown as stored,
    // not rounded to a neighbouring choice.
    pEdit->setText(pValue);
    editObjShowRed(pEdit, pList);
}

// Overwrites the controls from the Rec members, so those must be loaded and the free fields
// prepared for the type beforehand. The format part depends on FObjControl and is skipped without
// one.
void TfrmEditObject::FRecordShow()
{
    edtName->setPlainText(RecName);
    edtIdentifier->setText(RecIdentifier);
    edtDescription->setPlainText(RecDescription);
    edtLink1String->setText(RecLink1);
    edtLink2String->setText(RecLink2);
    edtLink3String->setText(RecLink3);
    edtPersonResponsible->setText(RecPersonResponsible);
    edtLink1Title->setText(RecLink1Title);
    edtLink2Title->setText(RecLink2Title);
    edtLink3Title->setText(RecLink3Title);
    edtLink1Parameter->setText(RecLink1Parameter);
    edtLink2Parameter->setText(RecLink2Parameter);
    edtLink3Parameter->setText(RecLink3Parameter);
    edtExternSystem->setText(RecExternSystem);
    edtLNCTitle->setText(RecLNCTitle);
    edtRelease->setText(RecRelease);
    edtKeyword->setText(RecKeyword);
    edtBench1Unit->setText(RecBench1Unit);
    edtBench2Unit->setText(RecBench2Unit);
    edtBench3Unit->setText(RecBench3Unit);
    edtBench4Unit->setText(RecBench4Unit);
    edtBench1Desc->setPlainText(RecBench1Desc);
    edtBench2Desc->setPlainText(RecBench2Desc);
    edtBench3Desc->setPlainText(RecBench3Desc);
    edtBench4Desc->setPlainText(RecBench4Desc);
    for (std::size_t i = 0; i < FreeSlots; ++i)
        FFreeTextShow(RecFreeText[i], FFreeTextEdits[i], FFreeTextCombos[i]);
    edtFrequencyMonthly->setText(RecFrequencyMonthly);
    edtVolumeValue->setText(RecVolumeValue);
    edtBench1Value->setText(RecBench1Value);
    edtBench2Value->setText(RecBench2Value);
    edtBench3Value->setText(RecBench3Value);
    edtBench4Value->setText(RecBench4Value);
    edtTimeWait->setText(RecTimeWait);
    edtTimeOrientation->setText(RecTimeOrientation);
    edtTimeProcessing->setText(RecTimeProcessing);
    edtCostMaterial->setText(RecCostMaterial);
    edtCostPersonnel->setText(RecCostPersonnel);
    edtCostOperating->setText(RecCostOperating);
    edtCostEnergy->setText(RecCostEnergy);
    edtCostOverhead->setText(RecCostOverhead);
    edtCostMaintenance->setText(RecCostMaintenance);
    edtCostFinancial->setText(RecCostFinancial);
    edtCostOthers->setText(RecCostOthers);
    txtTimeThroughput->setText(RecTimeThroughput);
    txtCostTotal->setText(RecCostTotal);
    for (std::size_t i = 0; i < FreeSlots; ++i)
        FFreeValueShow(RecFreeValue[i], FFreeValueEdits[i], FFreeValueCombos[i]);

    if (comTObj* control = FObjControl) {
        // The size is kept in members as well as in the edits, so the numbers shown at opening
        // stay known after the user types over them.
        FShownWidth = control->cMetaWidth;
        FShownHeight = control->cMetaHeight;
        edtWidth->setText(QString::number(FShownWidth));
        edtHeight->setText(QString::number(FShownHeight));
        edtLaneHead->setText(kClassMethodology::cIsPoolOrLane(control->cObjOccType) ? QString::number(control->cMetaLane)
                                                                                    : QStringLiteral("0"));
        FShapeColorSet(shpColorObject, control->cColor);
        FShapeColorSet(shpColorHead, control->cHeadColor);
        const int line = static_cast<int>(control->cBorderLine);
        FBorderLineIndex = line >= 1 && line <= 5 ? line : 0;
        cboBorderLine->setCurrentIndex(FBorderLineIndex);
        if (cboBorderLine->currentIndex() != FBorderLineIndex)
            FBorderLineIndex = -1;
        FBorderWidthSelect(control->cBorderSize);
        FShapeColorSet(shpColorBorder, control->cBorderColor());
        ckbBorderShadow->setChecked(control->cBorderShadow);
        ckbBorderFuzzy->setChecked(control->cBorderFuzzy);
        FFontNameSelect(control->cFontName());
        FFontSizeSelect(control->cFontSize);
        ckbFontBold->setChecked(control->cFontBold);
        ckbFontItalic->setChecked(control->cFontItalic);
        FShapeColorSet(shpColorFont, control->cFontColor);
        edtZOrder->setText(QString::number(control->cZOrder));
    }
    // The link buttons follow the save action, so its enabled state has to be settled before this
    // method runs.
    for (QToolButton* button : {btnLink1, btnLink2, btnLink3})
        button->setEnabled(actSave->isEnabled());
    // The totals come after the time and cost edits are filled, so that they do not meet values
    // left from the previous opening of this one dialog.
    actCalcTotalTimeExecute();
    actCalcTotalCostExecute();
}

// The order of the calls is the order of the assignments in FUpdateSetList and FUpdateValues.
// Neither is emptied here: whatever they hold on entry stays in front and is part of the returned
// text. A number field whose text cannot be converted throws out of this method.
QString TfrmEditObject::FChangesCollect()
{
    // Must come first, since the throughput time and total cost labels are read as ordinary number
    // columns further down.
    actCalcTotalTimeExecute();
    actCalcTotalCostExecute();
    comTObj* control = FObjControl;
    const auto text = [this](const QString& pColumn, const QString& pLoaded, const QString& pNew) {
        return FColumnChangeAdd(pColumn, pLoaded, false, pNew);
    };
    const auto number = [this](const QString& pColumn, const QString& pLoaded, const QString& pNew) {
        return FColumnChangeAdd(pColumn, pLoaded, true, pNew);
    };
    // The column test stands left of the control check so that the assignment is recorded even
    // without a control. Quotes are removed again because FColumnChangeAdd cleans only its own
    // copy; the control then carries the same text as the bound value.
    if (text(QStringLiteral("Identifier"), RecIdentifier, edtIdentifier->text()) && control)
        control->cIdentifier = kfgRemoveQuotes(edtIdentifier->text());
    if (text(QStringLiteral("Description"), RecDescription, edtDescription->toPlainText()) && control) {
        control->cDescription = kfgRemoveQuotes(edtDescription->toPlainText());
        // The hint is derived from the description and the occurrence type, so it is rebuilt
        // whenever the description changes.
        control->SetcHint(kfgObjectDescriptionClean(control->cDescription, int(control->cObjOccType)));
    }
    if (text(QStringLiteral("Link1"), RecLink1, edtLink1String->text()) && control)
        control->cLink1 = edtLink1String->text();
    if (text(QStringLiteral("Link2"), RecLink2, edtLink2String->text()) && control)
        control->cLink2 = edtLink2String->text();
    if (text(QStringLiteral("Link3"), RecLink3, edtLink3String->text()) && control)
        control->cLink3 = edtLink3String->text();
    text(QStringLiteral("PersonResponsible"), RecPersonResponsible, edtPersonResponsible->text());
    text(QStringLiteral("Link1Title"), RecLink1Title, edtLink1Title->text());
    text(QStringLiteral("Link2Title"), RecLink2Title, edtLink2Title->text());
    text(QStringLiteral("Link3Title"), RecLink3Title, edtLink3Title->text());
    text(QStringLiteral("Link1Parameter"), RecLink1Parameter, edtLink1Parameter->text());
    text(QStringLiteral("Link2Parameter"), RecLink2Parameter, edtLink2Parameter->text());
    text(QStringLiteral("Link3Parameter"), RecLink3Parameter, edtLink3Parameter->text());
    text(QStringLiteral("ExternSystem"), RecExternSystem, edtExternSystem->text());
    text(QStringLiteral("LNCTitle"), RecLNCTitle, edtLNCTitle->text());
    QString release = QStringLiteral("Release");
    kfgFieldNameRelease(release);
    // "Release" is a reserved word in MariaDB, whose repositories name the column "ReleaseData".
    if (FQuery && FQuery->Connection() && FQuery->Connection()->Driver() == AdoDriver::MariaDB)
        release = QStringLiteral("ReleaseData");
    // The chosen name serves as both column and parameter, so a changed text gives
    // "ReleaseData=:ReleaseData" on MariaDB.
    text(release, RecRelease, edtRelease->text());
    text(QStringLiteral("Keyword"), RecKeyword, edtKeyword->text());
    text(QStringLiteral("Bench1Unit"), RecBench1Unit, edtBench1Unit->text());
    text(QStringLiteral("Bench2Unit"), RecBench2Unit, edtBench2Unit->text());
    text(QStringLiteral("Bench3Unit"), RecBench3Unit, edtBench3Unit->text());
    text(QStringLiteral("Bench4Unit"), RecBench4Unit, edtBench4Unit->text());
    text(QStringLiteral("Bench1Desc"), RecBench1Desc, edtBench1Desc->toPlainText());
    text(QStringLiteral("Bench2Desc"), RecBench2Desc, edtBench2Desc->toPlainText());
    text(QStringLiteral("Bench3Desc"), RecBench3Desc, edtBench3Desc->toPlainText());
    text(QStringLiteral("Bench4Desc"), RecBench4Desc, edtBench4Desc->toPlainText());
    for (std::size_t i = 0; i < FreeSlots; ++i) {
        // At most one control per slot is read, the input before the list. A slot with both hidden
        // adds nothing.
        if (!FFreeTextEdits[i]->isHidden())
            text(FFreeTextColumns[i], RecFreeText[i], FFreeTextEdits[i]->toPlainText());
        else if (!FFreeTextCombos[i]->isHidden())
            text(FFreeTextColumns[i], RecFreeText[i], FFreeTextCombos[i]->currentText());
    }
    number(QStringLiteral("FrequencyMonthly"), RecFrequencyMonthly, edtFrequencyMonthly->text());
    number(QStringLiteral("VolumeValue"), RecVolumeValue, edtVolumeValue->text());
    number(QStringLiteral("Bench1Value"), RecBench1Value, edtBench1Value->text());
    number(QStringLiteral("Bench2Value"), RecBench2Value, edtBench2Value->text());
    number(QStringLiteral("Bench3Value"), RecBench3Value, edtBench3Value->text());
    number(QStringLiteral("Bench4Value"), RecBench4Value, edtBench4Value->text());
    number(QStringLiteral("TimeWait"), RecTimeWait, edtTimeWait->text());
    number(QStringLiteral("TimeOrientation"), RecTimeOrientation, edtTimeOrientation->text());
    number(QStringLiteral("TimeProcessing"), RecTimeProcessing, edtTimeProcessing->text());
    number(QStringLiteral("CostMaterial"), RecCostMaterial, edtCostMaterial->text());
    number(QStringLiteral("CostPersonnel"), RecCostPersonnel, edtCostPersonnel->text());
    number(QStringLiteral("CostOperating"), RecCostOperating, edtCostOperating->text());
    number(QStringLiteral("CostEnergy"), RecCostEnergy, edtCostEnergy->text());
    number(QStringLiteral("CostOverhead"), RecCostOverhead, edtCostOverhead->text());
    number(QStringLiteral("CostMaintenance"), RecCostMaintenance, edtCostMaintenance->text());
    number(QStringLiteral("CostFinancial"), RecCostFinancial, edtCostFinancial->text());
    number(QStringLiteral("CostOthers"), RecCostOthers, edtCostOthers->text());
    for (std::size_t i = 0; i < FreeSlots; ++i) {
        // Reading the list's text can give "1,5" where "1.50" was loaded; the numeric comparison
        // in FColumnChangeAdd keeps that from counting as a change.
        if (!FFreeValueEdits[i]->isHidden())
            number(FFreeValueColumns[i], RecFreeValue[i], FFreeValueEdits[i]->text());
        else if (!FFreeValueCombos[i]->isHidden())
            number(FFreeValueColumns[i], RecFreeValue[i], FFreeValueCombos[i]->currentText());
    }
    number(QStringLiteral("TimeThroughput"), RecTimeThroughput, txtTimeThroughput->text());
    number(QStringLiteral("CostTotal"), RecCostTotal, txtCostTotal->text());
    // Item 0 and no selection both store NULL.
    const auto listIndex = [](const QComboBox* pList) {
        return pList->currentIndex() > 0 ? QString::number(pList->currentIndex()) : QString();
    };
    // The loaded number is compared with the list index. Going from 2 to 3 passes "2" and "3";
    // going from 2 to item 0 passes "2" and an empty text, which becomes a NULL assignment.
    if (RecStatus != cboStatus->currentIndex())
        number(QStringLiteral("Status"), QString::number(RecStatus), listIndex(cboStatus));
    // A hidden subtype list belongs to a type without subtypes here, and its index must not reach
    // the update.
    if (!cboSubtype->isHidden() && RecSubtype != cboSubtype->currentIndex())
        number(QStringLiteral("Subtype"), QString::number(RecSubtype), listIndex(cboSubtype));
    return FUpdateSetList;
}
