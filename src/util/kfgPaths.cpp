/*
 * Path texts are rewritten purely as strings, without touching the disk; only the existence check
 * asks the file system. That check and the list helper turn an exception into false, so their
 * callers cannot tell a failure from a plain no.
 */
#include "util/kfgPaths.h"

#include "util/kfgFolders.h"

#include <QFileInfo>

QString kfgAddBackslash(const QString& pPath)
{
    if (pPath.endsWith(QLatin1Char('/')))
        return pPath;
    if (pPath.endsWith(QLatin1Char('\\')))
        return pPath.left(pPath.size() - 1) + QLatin1Char('/');
    return pPath + QLatin1Char('/');
}

QString kfgRemoveBackslash(const QString& pPath)
{
    if (pPath.endsWith(QLatin1Char('/')) || pPath.endsWith(QLatin1Char('\\')))
        return pPath.left(pPath.size() - 1);
    return pPath;
}

QString kfgSlashToBackslash(const QString& pText)
{
    QString text = pText;
    text.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return text;
}

bool kfgFileExistsInAppFolder(const QString& pFileName)
{
    try {
        if (pFileName.isEmpty())
            return false;
        // A folder of that name does not count as a file.
        return QFileInfo(kfgPathInExeFolder(pFileName)).isFile();
    } catch (...) {
        return false;
    }
}

bool kfgListAddUnique(QStringList& pList, const QString& pText, Qt::CaseSensitivity pCase)
{
    try {
        if (pText.isEmpty())
            return false;
        // Under the default comparison a list holding "Name" refuses "NAME"; the entry already
        // there keeps its spelling.
        for (const QString& entry : pList)
            if (QString::compare(entry, pText, pCase) == 0)
                return false;
        pList.append(pText);
        return true;
    } catch (...) {
        return false;
    }
}
