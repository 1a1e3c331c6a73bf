// Deleting what an earlier publication left: single files, empty folders, the files of a folder
// that match a mask and whole folder trees, with retries for a file that is busy for a moment,
// and the counts that let the clean-up show its progress. A symbolic link is removed as a link:
// nothing behind it is entered, counted or deleted. Runs on the clean-up worker: nothing here
// touches a window or the connection.
#include "web/kClassWebsite.h"

#include "util/kfgControls.h"
#include "util/kfgMessages.h"
#include "util/kfgPaths.h"
#include "web/kfgWebsiteFiles.h"

#include <QFile>

#include <cerrno>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The kinds of failure the deletion tells apart.
enum class deleteFault { NotFound, AccessDenied, Busy, NotEmpty, Other };

deleteFault deleteFaultOf(const std::error_code& pError)
{
    switch (pError.value()) {
    case ENOENT:
    case ENOTDIR: return deleteFault::NotFound;
    case EACCES:
    case EPERM: return deleteFault::AccessDenied;
    case EBUSY: return deleteFault::Busy;
    case ENOTEMPTY:
    case EEXIST: return deleteFault::NotEmpty;
    default: return deleteFault::Other;
    }
}

// "\r\nSystem error " + the number + ": " + the system's text without its trailing blanks,
// control characters and full stops.
QString deleteErrorLine(const std::error_code& pError)
{
    QString text = QString::fromLocal8Bit(pError.message().c_str());
    while (!text.isEmpty() && (text.back().isSpace() || text.back().category() == QChar::Other_Control
                               || text.back() == QLatin1Char('.')))
        text.chop(1);
    return QStringLiteral("\r\nSystem error ") + QString::number(pError.value()) + QStringLiteral(": ") + text;
}

// The entry itself (a link is not followed), and whether it is, or leads to, a folder.
struct deleteEntry
{
    fs::file_status Status;
    bool Folder = false;
    bool Link = false;
};

deleteEntry deleteEntryOf(const fs::path& pPath, std::error_code& pError)
{
    deleteEntry entry;
    entry.Status = fs::symlink_status(pPath, pError);
    if (pError)
        return entry;
    entry.Link = fs::is_symlink(entry.Status);
    if (entry.Link) {
        std::error_code ignored;
        entry.Folder = fs::is_directory(fs::status(pPath, ignored));
    } else {
        entry.Folder = fs::is_directory(entry.Status);
    }
    return entry;
}

// Read-only is a missing owner-write bit; a link has no bits of its own.
bool deleteReadOnly(const deleteEntry& pEntry)
{
    return !pEntry.Link && (pEntry.Status.permissions() & fs::perms::owner_write) == fs::perms::none;
}

// A mask of the folder searches: "*" and "?" as wildcards ("*.*" takes every name), anything
// else literally.
bool deleteMaskMatches(const QString& pMask, const QString& pName)
{
    if (pMask == QLatin1String("*.*") || pMask == QLatin1String("*"))
        return true;
    const std::function<bool(qsizetype, qsizetype)> match = [&](qsizetype pM, qsizetype pN) -> bool {
        if (pM == pMask.size())
            return pN == pName.size();
        if (pMask[pM] == QLatin1Char('*'))
            return match(pM + 1, pN) || (pN < pName.size() && match(pM, pN + 1));
        if (pN == pName.size())
            return false;
        return (pMask[pM] == QLatin1Char('?') || pMask[pM] == pName[pN]) && match(pM + 1, pN + 1);
    };
    return match(0, 0);
}

// The entries of the folder, files or folders, in the order the search returns them, as full
// paths (a folder's with its trailing "/"). The search is finished before anything is touched.
QStringList deleteSearch(const QString& pFolder, const QString& pMask, bool pFolders, std::error_code& pError)
{
    QStringList paths;
    fs::directory_iterator entries(kfgWebFsPath(pFolder), pError);
    if (pError)
        return paths;
    for (; entries != fs::directory_iterator(); entries.increment(pError)) {
        if (pError)
            break;
        const QString name = QFile::decodeName(entries->path().filename().c_str());
        std::error_code ignored;
        // directory_entry::is_directory follows a link, so a link to a folder counts as one.
        if (entries->is_directory(ignored) != pFolders || !deleteMaskMatches(pMask, name))
            continue;
        paths << (pFolders ? pFolder + name + QLatin1Char('/') : pFolder + name);
    }
    // A search that breaks off has returned what it found.
    pError.clear();
    return paths;
}

// Tries the removal up to five times, waiting 50, 100, 200 and 400 ms before the retries,
// while the failure is one that passes.
bool deleteWithRetries(const fs::path& pPath, bool pFolder, const std::function<void(int)>& pSleep,
                       std::error_code& pError)
{
    for (int attempt = 1; attempt <= 5; ++attempt) {
        if (attempt > 1)
            pSleep(50 << (attempt - 2));
        pError.clear();
        fs::remove(pPath, pError);
        if (!pError)
            return true;
        const deleteFault fault = deleteFaultOf(pError);
        const bool passes = fault == deleteFault::AccessDenied || fault == deleteFault::Busy
                            || (pFolder && fault == deleteFault::NotEmpty);
        if (!passes)
            return false;
    }
    return false;
}

}  // namespace

bool kClassWebsite::FFile_Delete(const QString& pPath)
{
    // An empty name would reach no file of the site.
    if (pPath.isEmpty()) {
        LastError = QStringLiteral("Cannot delete a file without a name.");
        return false;
    }
    return FPath_Delete(pPath, false);
}

bool kClassWebsite::FDir_Delete(const QString& pPath)
{
    const QString folder = kfgRemoveBackslash(pPath);
    // Never the root folder or the working folder for a missing name.
    if (folder.isEmpty()) {
        LastError = QStringLiteral("Cannot delete a directory without a name.");
        return false;
    }
    return FPath_Delete(folder, true);
}

bool kClassWebsite::FPath_Delete(const QString& pPath, bool pFolder)
{
    const fs::path path = kfgWebFsPath(pPath);
    std::error_code error;
    const deleteEntry entry = deleteEntryOf(path, error);
    if (error) {
        if (deleteFaultOf(error) == deleteFault::NotFound)
            return true;
        LastError = (pFolder ? QStringLiteral("Cannot read directory attributes:\r\n")
                             : QStringLiteral("Cannot read file attributes:\r\n"))
                    + pPath + deleteErrorLine(error);
        return false;
    }
    if (entry.Folder != pFolder) {
        LastError = (pFolder ? QStringLiteral("A file was found where a directory was expected:\r\n")
                             : QStringLiteral("A directory was found where a file was expected:\r\n"))
                    + pPath;
        return false;
    }
    const bool readOnly = deleteReadOnly(entry);
    if (readOnly) {
        fs::permissions(path, fs::perms::owner_write, fs::perm_options::add, error);
        if (error) {
            LastError = QStringLiteral("Cannot remove the read-only attribute:\r\n") + pPath + deleteErrorLine(error);
            return false;
        }
    }
    if (deleteWithRetries(path, pFolder, WebClock.Sleep, error))
        return true;
    if (readOnly) {
        std::error_code ignored;
        fs::permissions(path, entry.Status.permissions(), fs::perm_options::replace, ignored);
    }
    LastError = (pFolder ? QStringLiteral("Cannot delete directory:\r\n") : QStringLiteral("Cannot delete file:\r\n"))
                + pPath + deleteErrorLine(error);
    return false;
}

bool kClassWebsite::FFiles_Delete(const QString& pFolder, const QString& pMask)
{
    // An empty folder would widen the deletion to the root folder.
    if (pFolder.isEmpty()) {
        LastError = QStringLiteral("Cannot delete files without a folder.");
        return false;
    }
    try {
        const QString folder = kfgAddBackslash(pFolder);
        std::error_code error;
        const QStringList files = deleteSearch(folder, pMask, false, error);
        if (error) {
            if (deleteFaultOf(error) == deleteFault::NotFound)
                return true;
            LastError = QStringLiteral("Cannot enumerate files:\r\n") + folder + pMask + deleteErrorLine(error);
            return false;
        }
        kWebFailures failures;
        for (const QString& file : files) {
            const bool deleted = FFile_Delete(file);
            CleanupDone.fetch_add(1);
            failures.cAdd(deleted, LastError);
        }
        return failures.cResult(LastError, QStringLiteral("Other files that could not be deleted: "));
    } catch (...) {
        LastError = kfgWebUnexpected(QStringLiteral("Unexpected error while deleting files"), std::current_exception());
        return false;
    }
}

bool kClassWebsite::FDirTree_Delete(const QString& pFolder)
{
    if (pFolder.isEmpty()) {
        LastError = QStringLiteral("Cannot delete a directory tree without a folder.");
        return false;
    }
    try {
        const QString folder = kfgAddBackslash(pFolder);
        std::error_code error;
        const deleteEntry entry = deleteEntryOf(kfgWebFsPath(kfgRemoveBackslash(folder)), error);
        if (error) {
            if (deleteFaultOf(error) == deleteFault::NotFound)
                return true;
            LastError = QStringLiteral("Cannot read directory attributes:\r\n") + folder + deleteErrorLine(error);
            return false;
        }
        // A linked folder goes as a link; what it leads to is not the site's.
        if (entry.Link)
            return FDir_Delete(folder);
        kWebFailures failures;
        failures.cAdd(FFiles_Delete(folder, QStringLiteral("*.*")), LastError);
        const QStringList folders = deleteSearch(folder, QStringLiteral("*.*"), true, error);
        if (error && deleteFaultOf(error) != deleteFault::NotFound) {
            LastError = QStringLiteral("Cannot enumerate directories:\r\n") + folder + deleteErrorLine(error);
            failures.cAdd(false, LastError);
        }
        for (const QString& subFolder : folders)
            failures.cAdd(FDirTree_Delete(subFolder), LastError);
        failures.cAdd(FDir_Delete(folder), LastError);
        return failures.cResult(LastError, QStringLiteral("Other directory cleanup operations that failed: "));
    } catch (...) {
        LastError =
            kfgWebUnexpected(QStringLiteral("Unexpected error while deleting a directory"), std::current_exception());
        return false;
    }
}

int kClassWebsite::FFiles_Count(const QString& pFolder, const QString& pMask)
{
    if (pFolder.isEmpty())
        return 0;
    try {
        std::error_code error;
        const QStringList files = deleteSearch(kfgAddBackslash(pFolder), pMask, false, error);
        return error ? 0 : int(files.size());
    } catch (...) {
        return 0;
    }
}

int kClassWebsite::FDirTree_CountFiles(const QString& pFolder)
{
    if (pFolder.isEmpty())
        return 0;
    int count = 0;
    try {
        const QString folder = kfgAddBackslash(pFolder);
        std::error_code error;
        const deleteEntry entry = deleteEntryOf(kfgWebFsPath(kfgRemoveBackslash(folder)), error);
        if (error || entry.Link)
            return 0;
        count = FFiles_Count(folder, QStringLiteral("*.*"));
        for (const QString& subFolder : deleteSearch(folder, QStringLiteral("*.*"), true, error))
            count += FDirTree_CountFiles(subFolder);
        return count;
    } catch (...) {
        return count;
    }
}

QString kClassWebsite::FGetNodeID(const QTreeWidgetItem* pNode)
{
    try {
        return kfgTreeNodeID(pNode);
    } catch (const std::exception&) {
        kfgLogError(kfgWebExceptionText(std::current_exception()));
        return QString();
    }
}
