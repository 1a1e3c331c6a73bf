// The cost and time totals of the object property dialog: each is the exact sum of its figures,
// shown with "." as the decimal mark whatever the locale, and empty (stored as NULL) when 0.
#include "editor/FormEditObject.h"

#include "util/kfgConvert.h"
#include "util/kfgMessages.h"

#include <QLabel>
#include <QLineEdit>

#include <initializer_list>

namespace {

// The sum of the edits' amounts as the total's caption; false (caption untouched) when a figure
// is not a number or the sum leaves the currency range.
bool objSaveTotalShow(std::initializer_list<const QLineEdit*> pEdits, QLabel* pTotal)
{
    if (!pTotal)
        return false;
    std::int64_t sum = 0;
    for (const QLineEdit* edit : pEdits) {
        if (!edit)
            continue;
        Currency amount;
        try {
            amount = kfgStrToCurrency(edit->text().trimmed());
        } catch (const kConvertError&) {
            // A figure that is no number is the save's to refuse, with the field's own message.
            return false;
        }
        if (__builtin_add_overflow(sum, amount.units(), &sum)) {
            kfgLogWarning(QStringLiteral("TfrmEditObject: total out of range"));
            return false;
        }
    }
    pTotal->setText(sum == 0 ? QString() : Currency::fromUnits(sum).toText());
    return true;
}

}  // namespace

void TfrmEditObject::actCalcTotalCostExecute()
{
    objSaveTotalShow({edtCostMaterial, edtCostPersonnel, edtCostOperating, edtCostEnergy, edtCostOverhead,
                      edtCostMaintenance, edtCostFinancial, edtCostOthers},
                     txtCostTotal);
}

void TfrmEditObject::actCalcTotalTimeExecute()
{
    objSaveTotalShow({edtTimeWait, edtTimeOrientation, edtTimeProcessing}, txtTimeThroughput);
}
