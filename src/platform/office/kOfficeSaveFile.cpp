/*
 * Saves a document in two stages: the constructor checks the target and reserves an empty
 * temporary file, the caller fills the file at cTempName, and cCommit renames it over the target.
 * The caller's data must have reached the disk before cCommit, which looks at the file's size
 * there. FCommitted tells the destructor whether a temporary file is left to remove.
 */
#include "platform/office/kOfficeSaveFile.h"

#include "platform/office/kOfficeError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>

kOfficeSaveFile::kOfficeSaveFile(const QString& pFileName)
{
    const QFileInfo target(pFileName);
    if (pFileName.trimmed().isEmpty() || target.fileName().isEmpty())
        throw kOfficeError(QStringLiteral("No file name"));
    if (!target.absoluteDir().exists())
        throw kOfficeError(QStringLiteral("Folder not found: ") + target.absolutePath());
    if (target.isDir())
        throw kOfficeError(QStringLiteral("A folder has that name: ") + pFileName);
    FFileName = target.absoluteFilePath();
    // The temporary file sits in the target's own folder because a rename cannot be relied on to
    // cross file systems.
    QTemporaryFile reserved(target.absoluteDir().filePath(QStringLiteral(".") + target.fileName()
                                                           + QStringLiteral(".XXXXXX.part")));
    // Otherwise the file would be deleted when reserved goes out of scope, and its name would no
    // longer be held.
    reserved.setAutoRemove(false);
    if (!reserved.open())
        throw kOfficeError(QStringLiteral("Cannot write in ") + target.absolutePath());
    FTempName = reserved.fileName();
    reserved.close();
}

kOfficeSaveFile::~kOfficeSaveFile()
{
    if (!FCommitted && !FTempName.isEmpty())
        QFile::remove(FTempName);
}

void kOfficeSaveFile::cCommit()
{
    const QFileInfo written(FTempName);
    // The constructor left an empty file, so a size of zero means that no content arrived.
    if (!written.exists() || written.size() == 0)
        throw kOfficeError(QStringLiteral("Nothing was written for ") + FFileName);
    // Must be read before the rename, after which the older file and its permissions are gone.
    const bool existed = QFileInfo::exists(FFileName);
    const QFileDevice::Permissions kept = existed ? QFile::permissions(FFileName) : QFileDevice::Permissions();
    // rename() replaces the target in one step; QFile::rename would refuse an existing file.
    if (std::rename(QFile::encodeName(FTempName).constData(), QFile::encodeName(FFileName).constData()) != 0)
        throw kOfficeError(QStringLiteral("Cannot write ") + FFileName);
    FCommitted = true;
    // The reserved name was private to the owner; the document gets a document's permissions.
    QFile::setPermissions(FFileName, existed ? kept
                                             : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                                                   | QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther);
}
