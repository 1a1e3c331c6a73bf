#pragma once

#include <QMetaType>
#include <QString>

#include <cstdint>

// The fixed-point money value: a signed 64-bit count of ten-thousandths, so four decimal places
// are exact.
class Currency
{
public:
    constexpr Currency() = default;
    static constexpr Currency fromUnits(std::int64_t pUnits) { Currency value; value.mUnits = pUnits; return value; }
    // Rounds to the nearest ten-thousandth (halves away from zero); false in pOk when out of range.
    static Currency fromDouble(double pValue, bool* pOk = nullptr);
    // Parses "-123.4567" (point as decimal mark, up to four decimals, no grouping); false in pOk
    // for any other text.
    static Currency fromText(const QString& pText, bool* pOk = nullptr);

    constexpr std::int64_t units() const { return mUnits; }
    double toDouble() const { return static_cast<double>(mUnits) / 10000.0; }
    // Fixed form with a point and no trailing zeros beyond the whole part: "12.5", "-3", "0.0001".
    QString toText() const;

    friend constexpr bool operator==(Currency a, Currency b) { return a.mUnits == b.mUnits; }
    friend constexpr auto operator<=>(Currency a, Currency b) { return a.mUnits <=> b.mUnits; }

private:
    std::int64_t mUnits = 0;
};

Q_DECLARE_METATYPE(Currency)
