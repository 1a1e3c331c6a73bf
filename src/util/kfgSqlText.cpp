/*
 * Turns field values into SQL text and builds the SET list of changed fields, one field per call.
 * Texts pass through kfgRemoveQuotes before they are compared or written, and numeric texts
 * through FReadNumber, which throws when no amount can be read. The caller hands the same list to
 * successive kfgSQLSetIfChanged calls, and it grows only when one of them returns true.
 */
#include "util/kfgSqlText.h"

#include "util/kfgConvert.h"
#include "util/kfgText.h"

QString kfgSQLText(const QString& pText)
{
    try {
        // Only a text of length 0 gives NULL: one made of blanks passes this test, is trimmed
        // afterwards and gives ''.
        if (pText.isEmpty())
            return QStringLiteral("NULL");
        return u'\'' + kfgRemoveQuotes(pText) + u'\'';
    } catch (...) {
        return QStringLiteral("NULL");
    }
}

QString kfgIntToStr(qint64 pValue)
{
    return QString::number(pValue);
}

namespace {

// A numeric field value as typed or stored: "." or the user's decimal mark, no grouping.
Currency FReadNumber(const QString& pText)
{
    QString text = pText;
    // With "," as the mark, "3,5" becomes "3.5" before it is read.
    const QString mark = kfgGetDecimalSeparator();
    if (mark != u".")
        text.replace(mark, QStringLiteral("."));
    Currency value;
    if (!kfgReadAmount(text, value))
        throw kConvertError(QStringLiteral("'%1' is not a valid number").arg(pText).toStdString());
    return value;
}

}  // namespace

bool kfgSQLSetIfChanged(QString& pList, const QString& pField, const QString& pStored,
                        const QString& pNewText, bool pNumeric, bool pEmptyAsZero, QVariantHash* pParams)
{
    const QString value = kfgRemoveQuotes(pNewText);
    // Numeric texts are read before anything is decided, so that no text that is not a number
    // can reach the statement.
    Currency newAmount;
    Currency storedAmount;
    if (pNumeric) {
        if (!value.isEmpty())
            newAmount = FReadNumber(value);
        if (!pStored.isEmpty())
            storedAmount = FReadNumber(pStored);
    }

    // For numbers, empty and zero differ at this point: a stored empty text against a new "0" is a
    // change, while "3.50" against "3.5" is none.
    bool changed = false;
    if (!pNumeric)
        changed = pStored != value;
    else if (pStored.isEmpty() || value.isEmpty())
        changed = pStored.isEmpty() != value.isEmpty();
    else
        changed = storedAmount != newAmount;
    if (!changed)
        return false;

    QString assignment;
    if (!value.isEmpty()) {
        if (pParams) {
            assignment = pField + QStringLiteral("=:") + pField;
            pParams->insert(pField, pNumeric ? QVariant(newAmount.toDouble()) : QVariant(value));
        } else if (pNumeric) {
            assignment = pField + u'=' + newAmount.toText();
        } else {
            assignment = pField + QStringLiteral("='") + value + u'\'';
        }
    } else if (!pEmptyAsZero) {
        assignment = pField + QStringLiteral("=NULL");
    } else if (!pNumeric) {
        assignment = pField + QStringLiteral("=''");
    } else {
        // Reached only with a non-empty stored text, so storedAmount has been read: "0.00" that
        // was emptied adds nothing to the list.
        if (storedAmount == Currency())  // an emptied zero stays zero
            return false;
        assignment = pField + QStringLiteral("=0");
    }
    if (!pList.isEmpty())
        pList += QStringLiteral(", ");
    pList += assignment;
    return true;
}

bool kfgToBool(int pValue)
{
    return pValue != 0;
}

int kfgByteToInt(quint8 pValue)
{
    return int(pValue);
}
