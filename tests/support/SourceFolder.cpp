#include "support/TestEnv.h"

#include <QFileInfo>

namespace vimotest {

// Only this file is told where the checkout is: a path in a define is hashed as it stands, and
// would make every file that sees it miss the compiler cache in a clone at another path.
QString sourceFolder(const char* pFile)
{
    const QString file = QString::fromUtf8(pFile);
    QFileInfo info(file);
    if (info.isRelative())
        info = QFileInfo(QStringLiteral(VIMO_SOURCE_ROOT "/") + file);
    return info.absolutePath();
}

}  // namespace vimotest
