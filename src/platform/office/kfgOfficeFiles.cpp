/*
 * Keeps one temporary folder for the whole run and finds unused file names in it.
 */
#include "platform/office/kfgOfficeFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

QString kfgOfficePrivateFolder()
{
    static QTemporaryDir folder;
    return folder.isValid() ? folder.path() : QString();
}

QString kfgOfficeFreePrivateName(const QString& pPattern)
{
    const QString folder = kfgOfficePrivateFolder();
    if (folder.isEmpty())
        return QString();
    // The name is not reserved: until the caller creates the file, the next call returns the same
    // one. The pattern needs its %1, or counting up changes nothing.
    for (int number = 1;; ++number) {
        const QString file = QDir(folder).filePath(pPattern.arg(number));
        if (!QFileInfo::exists(file))
            return file;
    }
}
