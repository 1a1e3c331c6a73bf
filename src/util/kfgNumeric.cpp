/*
 * Maps version facts to fixed codes and offers integer helpers that stay defined at the ends of
 * the int range. Apart from the random number, which uses and may reseed the C library's shared
 * generator, results depend on the arguments alone.
 */
#include "util/kfgNumeric.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <ctime>

int kfgGetWindowsVersion()
{
    return -1;
}

int kfgWindowsVersionCode(int pMajor, int pMinor, int pProductType, int pBuild)
{
    // Matters only from 5.2 on, where a workstation and a server share a version number: 6.1 gives
    // 14 or 15.
    const bool workstation = pProductType == 1;
    switch (pMajor) {
    case 3:
        return pMinor == 51 ? 5 : 99;
    case 4:
        switch (pMinor) {
        case 0: return 6;
        case 10: return 3;
        case 90: return 4;
        default: return 2;
        }
    case 5:
        switch (pMinor) {
        case 0: return 7;
        case 1: return 8;
        case 2: return workstation ? 9 : 11;
        default: return 99;
        }
    case 6:
        switch (pMinor) {
        case 0: return workstation ? 12 : 13;
        case 1: return workstation ? 14 : 15;
        case 2: return workstation ? 16 : 17;
        case 3: return workstation ? 18 : 19;
        default: return 99;
        }
    case 10:
        // All releases under major 10 are told apart by build: workstation build 19045 gives 20,
        // 22000 gives 24.
        if (workstation)
            return pBuild < 22000 ? 20 : 24;
        if (pBuild < 17763)
            return 21;
        return pBuild < 20348 ? 22 : 23;
    default:
        return 99;
    }
}

int kfgOfficeVersionLevel(const QString& pVersion)
{
    // Two characters are compared, so a one-digit version needs its point: "9.0" matches "9.",
    // while a bare "9" gives -1.
    const QString head = pVersion.left(2);
    const struct { const char16_t* head; int level; } levels[] = {
        {u"17", 9}, {u"16", 8}, {u"15", 7}, {u"14", 6}, {u"13", 5},
        {u"12", 5}, {u"11", 4}, {u"10", 3}, {u"9.", 2}, {u"8.", 1},
    };
    for (const auto& entry : levels)
        if (head == QStringView(entry.head))
            return entry.level;
    return -1;
}

int kfgMax(int pA, int pB)
{
    return pB > pA ? pB : pA;
}

int kfgMin(int pA, int pB)
{
    return pB < pA ? pB : pA;
}

int kfgRound(double pValue)
{
    if (pValue == 0 || std::isnan(pValue))
        return 0;
    const double rounded = std::floor(pValue + 0.5);
    // Clamped before the cast, which is undefined outside int; infinities end here too.
    if (rounded >= double(INT_MAX))
        return INT_MAX;
    if (rounded <= double(INT_MIN))
        return INT_MIN;
    return int(rounded);
}

int kfgRandomInRange(int pLow, int pHigh, bool pReseed)
{
    if (pHigh <= pLow)
        return pLow;
    if (pReseed)
        std::srand(unsigned(std::time(nullptr)));
    // Counted in 64 bits because the full int range holds 4294967296 values. From 3 to 7 the span
    // is 5, and the remainder 0 to 4 is added to 3.
    const long long span = (long long)pHigh - pLow + 1;
    return int(pLow + std::rand() % span);
}
