/*
 * Converts money between doubles, text and a signed count of ten-thousandths. Both conversions
 * into the type give zero on failure, so a caller that must tell a failure from a real zero has to
 * pass pOk.
 */
#include "platform/Currency.h"

#include <cmath>
#include <limits>

Currency Currency::fromDouble(double pValue, bool* pOk)
{
    const double scaled = std::round(pValue * 10000.0);
    // Tested before the cast, since casting a double outside the 64-bit range is undefined; the
    // bounds lie just inside that range.
    const bool ok = std::isfinite(scaled) && scaled >= -9.2233720368547e18 && scaled <= 9.2233720368547e18;
    if (pOk)
        *pOk = ok;
    return ok ? fromUnits(static_cast<std::int64_t>(scaled)) : Currency();
}

Currency Currency::fromText(const QString& pText, bool* pOk)
{
    if (pOk)
        *pOk = false;
    const QString text = pText.trimmed();
    int pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == u'-' || text[pos] == u'+'))
        negative = text[pos++] == u'-';
    std::int64_t whole = 0;
    int wholeDigits = 0;
    constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max() / 10000;
    while (pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9') {
        whole = whole * 10 + (text[pos++].unicode() - u'0');
        // Tested at every digit, so the next multiplication by ten cannot overflow.
        if (whole > limit)
            return Currency();
        ++wholeDigits;
    }
    std::int64_t fraction = 0;
    int fractionDigits = 0;
    if (pos < text.size() && text[pos] == u'.') {
        ++pos;
        while (pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9') {
            if (fractionDigits == 4)
                return Currency();  // more decimals than the type holds
            fraction = fraction * 10 + (text[pos++].unicode() - u'0');
            ++fractionDigits;
        }
    }
    // "5." and ".5" pass; a lone sign or point, or anything left over, fails.
    if (pos != text.size() || wholeDigits + fractionDigits == 0)
        return Currency();
    // Scales to four places: "12.5" reads 5, which becomes 5000 and gives 125000 units.
    for (int i = fractionDigits; i < 4; ++i)
        fraction *= 10;
    const std::int64_t units = whole * 10000 + fraction;
    if (pOk)
        *pOk = true;
    return fromUnits(negative ? -units : units);
}

QString Currency::toText() const
{
    const bool negative = mUnits < 0;
    // Through unsigned so the most negative value has a magnitude too.
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(mUnits) : static_cast<std::uint64_t>(mUnits);
    QString text = QString::number(magnitude / 10000);
    std::uint64_t fraction = magnitude % 10000;
    if (fraction != 0) {
        // Padded to four digits, so 5 units read "0.0005"; the loop ends because a nonzero
        // fraction has a nonzero digit.
        QString digits = QStringLiteral("%1").arg(fraction, 4, 10, QLatin1Char('0'));
        while (digits.endsWith(u'0'))
            digits.chop(1);
        text += u'.' + digits;
    }
    return negative ? u'-' + text : text;
}
