// The change test of the object update: one column at a time, whether the dialog's text differs
// from the value loaded with the dialog, and if so the assignment the save binds.
#include "editor/FormEditObject.h"

#include "util/kfgConvert.h"
#include "util/kfgText.h"

bool TfrmEditObject::FColumnChangeAdd(const QString& pColumn, const QString& pLoaded, bool pNumeric,
                                      const QString& pNewText)
{
    // A text left as it was loaded is no change: cleaning it would rewrite the stored quotes of
    // a field the user never touched.
    if (!pNumeric && kfgTextUnchanged(pNewText, pLoaded))
        return false;
    const QString value = kfgRemoveQuotes(pNewText);
    Assignment assignment;
    assignment.Column = pColumn;
    assignment.Numeric = pNumeric;
    assignment.IsNull = value.isEmpty();
    if (pNumeric) {
        if (value.isEmpty() && pLoaded.isEmpty())
            return false;
        // Both marks are the decimal mark: 10 against 10.00 and 1,5 against 1.50 are no change.
        // Something that is no number throws here, before the list is touched.
        if (!value.isEmpty())
            assignment.Amount = kfgStrToCurrency(value);
        if (!value.isEmpty() && !pLoaded.isEmpty() && kfgStrToCurrency(pLoaded) == assignment.Amount)
            return false;
    } else {
        if (value == pLoaded)
            return false;
        assignment.Text = value;
    }
    if (!FUpdateSetList.isEmpty())
        FUpdateSetList += QStringLiteral(", ");
    FUpdateSetList += pColumn + QStringLiteral("=:") + pColumn;
    FUpdateValues.append(assignment);
    return true;
}
