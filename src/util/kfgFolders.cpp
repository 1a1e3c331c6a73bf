#include "util/kfgFolders.h"

#include "util/kfgText.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

std::function<QString(const QString&)>& folderChooser()
{
    static std::function<QString(const QString&)> chooser;
    return chooser;
}

QString withSlashes(const QString& pPath)
{
    QString path = pPath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
}

const QString kNoFileName = QStringLiteral("filename");

}  // namespace

QString kfgProgramFolder()
{
    QString folder = qEnvironmentVariable("VIMO_HOME");
    if (folder.isEmpty())
        // Not AppDataLocation itself: that would follow the application object's name.
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/vimo");
    folder = QDir::cleanPath(withSlashes(folder));
    QDir().mkpath(folder);
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QString kfgPathInExeFolder(const QString& pName)
{
    const QString name = withSlashes(pName);
    if (QDir::isAbsolutePath(name))
        return name;
    return kfgProgramFolder() + name;
}

bool kfgFolderExists(const QString& pFolder)
{
    try {
        if (pFolder.isEmpty())
            return false;
        return QFileInfo(withSlashes(pFolder)).isDir();
    } catch (...) {
        return false;
    }
}

bool kfgForceFolder(const QString& pFolder)
{
    if (pFolder.isEmpty())
        return false;
    const QString folder = withSlashes(pFolder);
    if (QFileInfo(folder).isDir())
        return true;
    return QDir().mkpath(folder) && QFileInfo(folder).isDir();
}

QString kfgEnsureFolder(const QString& pFolder, const QString& pFallback)
{
    if (kfgForceFolder(pFolder))
        return pFolder;
    if (kfgForceFolder(pFallback))
        return pFallback;
    return QDir::homePath() + QLatin1Char('/');
}

void kfgSetFolderChooser(std::function<QString(const QString&)> pChooser)
{
    folderChooser() = std::move(pChooser);
}

bool kfgSelectFolder(QString& pFolder)
{
    try {
        if (!kfgFolderExists(pFolder))
            return false;
        const QString start = withSlashes(pFolder);
        QString chosen;
        if (folderChooser())
            chosen = folderChooser()(start);
        else
            chosen = QFileDialog::getExistingDirectory(nullptr, QString(), start, QFileDialog::ShowDirsOnly);
        if (chosen.isEmpty())
            return false;
        if (!kfgForceFolder(chosen))
            return false;
        pFolder = chosen;
        return true;
    } catch (...) {
        return false;
    }
}

bool kfgSetExeFolderCurrent()
{
    try {
        return kfgFolderExists(kfgProgramFolder());
    } catch (...) {
        return false;
    }
}

QString kfgWwwToHttps(const QString& pText)
{
    const QString text = kfgTrimBlanks(pText);
    const QString head = kfgUpperCaseChars(text.left(4));
    if (head == QLatin1String("WWW.") || head == QLatin1String("WWW3"))
        return QStringLiteral("https://") + text;
    return text;
}

bool kfgIsWebAddress(const QString& pText)
{
    const QString head = kfgUpperCaseChars(kfgTrimBlanks(pText).left(12));
    return head.contains(QLatin1String("HTTPS://")) || head.contains(QLatin1String("HTTP://"))
           || head.contains(QLatin1String("WWW."));
}

QString kfgCleanFileName(const QString& pText)
{
    QString text = kfgTrimBlanks(pText);
    for (QChar reserved : QStringLiteral("/\\:*?\"<>|"))
        text.replace(reserved, QLatin1Char('-'));
    // Control characters are refused by Windows file names too and would cut the path on Linux.
    for (QChar& c : text)
        if (c.unicode() < 32)
            c = QLatin1Char('-');
    // "." and ".." would name the target folder or its parent instead of a file in it.
    if (text.isEmpty() || text.count(QLatin1Char('.')) == text.size())
        return kNoFileName;
    return text;
}

QString kfgFolderPart(const QString& pPath)
{
    const qsizetype slash = pPath.lastIndexOf(u'/');
    return slash < 0 ? QString() : pPath.left(slash + 1);
}

QString kfgFreeFileName(const QString& pFolder, const QString& pBase, const QString& pExtension)
{
    for (int n = 0;; ++n) {
        const QString file =
            pFolder + pBase + (n > 0 ? QStringLiteral(" (%1)").arg(n) : QString()) + u'.' + pExtension;
        if (!QFileInfo::exists(file))
            return file;
    }
}

QString kfgCleanFileNameNoDots(const QString& pText)
{
    QString text = kfgCleanFileName(pText);
    text.replace(QLatin1Char('.'), QLatin1Char(' '));
    return text;
}

QString kfgGuidNoBraces(const QString& pText)
{
    QString text = pText;
    text.remove(QLatin1Char('{'));
    text.remove(QLatin1Char('}'));
    return text;
}
