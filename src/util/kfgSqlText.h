#pragma once

#include <QString>
#include <QVariantHash>

// Value texts of hand-built SQL statements, the SET list of changed fields, and small conversions.

// "NULL" for the empty text; otherwise the text cleaned by kfgRemoveQuotes between single quotes.
QString kfgSQLText(const QString& pText);

// The integer in decimal digits, "-" for negative values.
QString kfgIntToStr(qint64 pValue);

// Appends "Field=value" to the SET list pList (joined by ", ") when the field's value changed.
// Text fields compare the quote-cleaned new text with the stored text; numeric fields compare
// amounts ("3.5" equals "3.50"). Numeric values are checked and written in the fixed form
// ("." decimal mark); a stored value or new text that is no number throws kConvertError.
// An emptied field is written as NULL, or with pEmptyAsZero as '' (text) or 0 (numeric).
// With pParams, values are not written into the text: the assignment reads "Field=:Field" and
// the value goes into pParams under "Field" for binding.
bool kfgSQLSetIfChanged(QString& pList, const QString& pField, const QString& pStored,
                        const QString& pNewText, bool pNumeric, bool pEmptyAsZero,
                        QVariantHash* pParams = nullptr);

// True when the integer is not 0.
bool kfgToBool(int pValue);

// The byte's value 0..255.
int kfgByteToInt(quint8 pValue);
