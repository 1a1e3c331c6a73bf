#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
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

ReferenceText referenceText(const char* pFile, const QString& pFolder, const char* pRecordVariable, const QString& pName,
                            const QString& pText)
{
    ReferenceText reference;
    const QString record = qEnvironmentVariable(pRecordVariable);
    const QString folder = record.isEmpty() ? QDir(sourceFolder(pFile)).filePath(pFolder) : record;
    QFile file(QDir(folder).filePath(pName));
    if (!record.isEmpty()) {
        reference.Recorded = true;
        if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly) || file.write(pText.toUtf8()) < 0)
            reference.Problem = QStringLiteral("cannot write ") + file.fileName();
        return reference;
    }
    if (!file.open(QIODevice::ReadOnly))
        reference.Problem = QStringLiteral("cannot read ") + file.fileName();
    else
        reference.Text = QString::fromUtf8(file.readAll());
    return reference;
}

}  // namespace vimotest
