#include "util/kfgVersion.h"

QString kfgGetVersion()
{
    return QStringLiteral("4.98");
}
