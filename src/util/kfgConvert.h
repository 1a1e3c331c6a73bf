#pragma once

#include "platform/kColor.h"
#include "platform/Currency.h"

#include <QDate>
#include <QString>

#include <stdexcept>

// Colours, numbers, currency texts and repository ids.


// Raised when a text cannot be read as a number.
class kConvertError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The id marker of an id field that holds no id.
inline const QString kNullIdMarker = QStringLiteral("xxVIMOxx");

// red + green * 256 + blue * 65536.
TColor kfgRGB(quint8 pRed, quint8 pGreen, quint8 pBlue);

// Splits a colour (a system colour resolved to its current value) into red, green and blue.
void kfgColorToRGB(TColor pColor, int& pRed, int& pGreen, int& pBlue);

// "RGB(r, g, b)" of the resolved colour.
QString kfgColorToRGBText(TColor pColor);

// The value with at least one integer digit, grouped by thousands (user's separator) from four
// integer digits on, and pDecimals decimals; no decimal mark when pDecimals is 0.
QString kfgFormatNumber(double pValue, int pIntegerDigits, int pDecimals);

// The value grouped by thousands with the user's separator; the plain digits if that fails.
QString kfgFormatThousands(qint32 pValue);

// Keeps only the digits "0" to "9" of pText. Returns false (text unchanged) when there is none.
bool kfgKeepDigits(QString& pText);

// Reads a typed amount: an empty text gives 0; every "." and "," is the decimal mark in any locale
// ("1,5" and "1.5" give 1.5). Rounded to four decimals. Throws kConvertError when the text is no
// number, a grouped "1.234,56" included.
Currency kfgStrToCurrency(const QString& pText);

// Reads a fixed-form amount: blanks, an optional sign, digits and at most one "." as the decimal
// mark, rounded to four decimals. False (pValue unchanged) for anything else.
bool kfgReadAmount(const QString& pText, Currency& pValue);

// The decimal separator of the user's locale as a one-character text; "," when unreadable.
QString kfgGetDecimalSeparator();

// A new id in the registry form: braces, upper-case hexadecimal, 38 characters; "0" on failure.
QString kfgNewGUID();

// True for the empty text and the marker "xxVIMOxx".
bool kfgIsNullID(const QString& pId);

// True for the marker, "0" and any text shorter than 2 characters.
bool kfgIsBlankID(const QString& pId);

// The file-name prefix "yyyy-mmdd-" of today (or of pDate).
QString kfgTimeStampPrefix();
QString kfgTimeStampPrefix(const QDate& pDate);
