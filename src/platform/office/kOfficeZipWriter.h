#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>

// Collects the entries of a zip archive and writes them in one go, under a temporary name that
// becomes the file's name only when the archive is complete.
class kOfficeZipWriter
{
public:
    // Adds an entry (the bytes are kept until the save); a name given twice replaces the entry.
    void cAdd(const QString& pName, const QByteArray& pBytes);
    int cCount() const { return static_cast<int>(FEntries.size()); }
    // Writes the archive as pFileName; throws kOfficeError when it cannot be completed, and
    // then no file of that name is created or changed. pProgress, when given, is told the share
    // written (0 to 1) as the entries are compressed, from the first to the last.
    void cSave(const QString& pFileName, const std::function<void(double pDone)>& pProgress = {}) const;

private:
    QList<QPair<QString, QByteArray>> FEntries;
};
