/*
 * Joins two constants into the program version text, ignoring the flag.
 */
#include "util/kfgVersion.h"

namespace {
constexpr int kMajor = 4;
constexpr int kMinor = 98;
}  // namespace

QString kfgGetVersion(int pFlag)
{
    return QString::number(kMajor) + QLatin1Char('.') + QString::number(kMinor);
}
