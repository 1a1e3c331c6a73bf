/*
 * Turns number text written with the user's separators into plain text with "." as decimal point,
 * rounded to two decimals or cut to an integer. Both public functions run normalised first, then
 * build the result character by character, skipping what is neither digit, sign nor point. The
 * work stays on text, so long numbers do not overflow.
 */
#include "repository/kfgRecords.h"

#include "util/kfgConvert.h"
#include "util/kfgLocale.h"

namespace {

// The cell text with the user's currency symbol and thousand separator removed, the decimal
// separator made "." and the ends trimmed.
QString normalised(const QString& pText)
{
    QString text = pText;
    const QString currency = kfgGetFormatSettings();
    const QString thousands = kfgGetThousandSeparator();
    const QString decimal = kfgGetDecimalSeparator();
    if (!currency.isEmpty())
        text.remove(currency);
    // Thousands go before the decimal separator is changed: "1.234,56" becomes "1234,56" and then
    // "1234.56". The other way round, the new point would be removed as well.
    if (!thousands.isEmpty())
        text.remove(thousands);
    // Replacing an empty text would insert points between the characters.
    if (!decimal.isEmpty())
        text.replace(decimal, QStringLiteral("."));
    return text.trimmed();
}

// Accepts ASCII digits alone, which lets roundedUp step to the next digit by adding 1 to the
// character code.
bool isDigit(QChar pCharacter)
{
    return pCharacter >= QLatin1Char('0') && pCharacter <= QLatin1Char('9');
}

// Adds one unit of the last digit of a number text ("1.29" -> "1.30", "9.99" -> "10.00").
QString roundedUp(const QString& pNumber)
{
    QString number = pNumber;
    for (qsizetype index = number.size() - 1; index >= 0; --index) {
        if (!isDigit(number[index]))
            continue;
        if (number[index] != QLatin1Char('9')) {
            number[index] = QChar(number[index].unicode() + 1);
            return number;
        }
        number[index] = QLatin1Char('0');
    }
    // Every digit carried over: a new leading 1 after the sign.
    const qsizetype first = number.startsWith(QLatin1Char('-')) ? 1 : 0;
    // "-9.99" has become "-0.00" by now, and the 1 goes in after the sign: "-10.00".
    number.insert(first, QLatin1Char('1'));
    return number;
}

}  // namespace

// The result is not padded: "5" stays "5", and "0.5" gives ".5" because leading zeros are dropped.
QString kfgCleanDecimalText(const QString& pText)
{
    const QString fallback = QStringLiteral("0.00");
    try {
        const QString text = normalised(pText);
        QString result;
        bool point = false;
        int decimals = 0;
        bool roundUp = false;
        for (const QChar character : text) {
            if (character == QLatin1Char('-')) {
                // A minus inside the number ends it: "5-3" is not 53.
                if (!result.isEmpty())
                    break;
                result += character;
            } else if (isDigit(character)) {
                // "1.295" has "1.29" collected when the 5 arrives, so it ends as "1.30"; in
                // "1.2949" the 4 decides and the rest is not read.
                if (decimals == 2) {
                    // The third decimal rounds the second, half away from zero.
                    roundUp = character >= QLatin1Char('5');
                    break;
                }
                if (character == QLatin1Char('0') && result.isEmpty())
                    continue;
                result += character;
                if (point)
                    ++decimals;
            } else if (character == QLatin1Char('.') && !point) {
                result += character;
                point = true;
            }
        }
        if (roundUp)
            result = roundedUp(result);
        // Reached by empty text, by text without digits and by zeros alone, such as "000".
        if (result.isEmpty() || result == QStringLiteral("-"))
            return fallback;
        return result;
    } catch (...) {
        return fallback;
    }
}

QString kfgCleanIntegerText(const QString& pText)
{
    const QString fallback = QStringLiteral("0");
    try {
        const QString text = normalised(pText);
        QString result;
        for (const QChar character : text) {
            if (character == QLatin1Char('-')) {
                if (!result.isEmpty())
                    break;
                result += character;
            } else if (isDigit(character)) {
                if (character == QLatin1Char('0') && result.isEmpty())
                    continue;
                result += character;
            } else if (character == QLatin1Char('.')) {
                // The fraction is cut, not rounded: "12.9" gives "12".
                break;
            }
        }
        if (result.isEmpty() || result == QStringLiteral("-"))
            return fallback;
        return result;
    } catch (...) {
        return fallback;
    }
}
