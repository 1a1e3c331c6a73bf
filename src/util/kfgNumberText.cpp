/*
 * Reduces typed numbers in two stages: a shared preparation brings the text from the user's locale
 * to "." notation, then each public function filters it character by character. Both end with the
 * same digit test, which swaps a result without digits for a zero.
 */
#include "util/kfgNumberText.h"

#include "util/kfgText.h"

#include <QLocale>

namespace {

// The order matters. Where "." groups and "," is the decimal sign, "1.234,56" becomes "1234,56"
// and then "1234.56"; replacing first would let the group removal take the new point too.
QString numberTextPrepared(const QString& pText)
{
    const QLocale locale;
    QString text = pText;
    const QString group = locale.groupSeparator();
    if (!group.isEmpty())
        text.remove(group);
    const QString decimal = locale.decimalPoint();
    if (!decimal.isEmpty() && decimal != QLatin1String("."))
        text.replace(decimal, QStringLiteral("."));
    return kfgTrimBlanks(text);
}

bool numberTextHasDigit(const QString& pText)
{
    for (const QChar c : pText)
        if (c.isDigit())
            return true;
    return false;
}

}  // namespace

QString kfgNormalizeIntegerText(const QString& pText)
{
    const QString text = numberTextPrepared(pText);
    QString result;
    for (const QChar c : text) {
        if (c == QLatin1Char('.'))
            break;
        if (c == QLatin1Char('-')) {
            if (result.isEmpty())
                result += c;
        } else if (c == QLatin1Char('0')) {
            // Leading zeros go: "007" gives "7", and "0" leaves nothing, so the fallback supplies
            // it.
            if (!result.isEmpty())
                result += c;
        } else if (c >= QLatin1Char('1') && c <= QLatin1Char('9')) {
            result += c;
        }
    }
    // A lone "-" is no number: a numeric column would get it as text.
    return numberTextHasDigit(result) ? result : QStringLiteral("0");
}

QString kfgNormalizeDecimalText(const QString& pText)
{
    const QString text = numberTextPrepared(pText);
    QString result;
    int point = -1;
    for (const QChar c : text) {
        // Counts the characters behind the point: "3.14159" stops at "3.14", cut and not rounded.
        if (point >= 0 && result.size() - point - 1 >= 2)
            break;
        if (c == QLatin1Char('.')) {
            if (point < 0) {
                point = static_cast<int>(result.size());
                result += c;
            }
        } else if (c == QLatin1Char('-')) {
            if (result.isEmpty())
                result += c;
        } else if (c == QLatin1Char('0')) {
            // "0.50" therefore gives ".50".
            if (!result.isEmpty())
                result += c;
        } else if (c >= QLatin1Char('1') && c <= QLatin1Char('9')) {
            result += c;
        }
    }
    // "-", "." or "-." (an accounting zero copied as "-") is no number either.
    return numberTextHasDigit(result) ? result : QStringLiteral("0.00");
}
