/*
 * Tells generated pages from a designer's own by the SHA-256 of their content, turns exceptions
 * into message text, gathers the failures of a task and unpacks the built-in site assets to disk.
 * The digests share one registry value, a list separated by spaces with the newest first.
 * Remembering files reads that list, puts their digests in front and writes it back; a later check
 * compares a file's digest with a list the caller has read beforehand, so one reading serves many
 * files. The registry functions and the existence check catch what is thrown and answer with an
 * empty list or false.
 */
#include "web/kfgWebsiteFiles.h"

#include "platform/AdoError.h"
#include "util/kfgCommandStop.h"
#include "util/kfgSettings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

// The assets drawn by tools/make_website_images.py, compiled in under this prefix.
const QString websiteDefaultsRoot = QStringLiteral(":/website/");

const QString generatedKey = QStringLiteral("\\SOFTWARE\\VIMO\\Website\\");
const QString generatedValue = QStringLiteral("GeneratedFiles");
// The pages and sheets of many sites and themes; the oldest digests give way first.
constexpr qsizetype generatedKept = 512;

// The SHA-256 of the file's bytes in hex; empty when it cannot be read.
QString generatedDigest(const QString& pFile)
{
    QFile file(pFile);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // A read error halfway makes addData fail, so a partly read file gives no digest rather than a
    // wrong one.
    if (!hash.addData(&file))
        return QString();
    return QString::fromLatin1(hash.result().toHex());
}

}  // namespace

QStringList kfgWebGeneratedRecord()
{
    try {
        QString text;
        if (!kfgRegistryKeyExists(generatedKey) || !kfgReadRegistry(generatedKey, generatedValue, text))
            return QStringList();
        return text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    } catch (...) {
        return QStringList();
    }
}

bool kfgWebGeneratedRemember(const QStringList& pFiles)
{
    try {
        QStringList record = kfgWebGeneratedRecord();
        for (const QString& file : pFiles) {
            const QString digest = generatedDigest(file);
            if (digest.isEmpty())
                continue;
            // Removing before prepending keeps a digest once and renews its place: with the record
            // "A B C", a file of digest C gives "C A B".
            record.removeAll(digest);
            record.prepend(digest);
        }
        // Cut once, after all files are in: 510 kept digests and 5 new ones make 515, and the last
        // 3 drop off.
        if (record.size() > generatedKept)
            record.resize(generatedKept);
        return kfgWriteRegistry(generatedKey, generatedValue, record.join(QLatin1Char(' ')));
    } catch (...) {
        return false;
    }
}

bool kfgWebGeneratedFile(const QString& pFile, const QStringList& pRecord)
{
    // With nothing to compare, the file is not even opened.
    if (pRecord.isEmpty())
        return false;
    const QString digest = generatedDigest(pFile);
    return !digest.isEmpty() && pRecord.contains(digest);
}

std::filesystem::path kfgWebFsPath(const QString& pPath)
{
    return std::filesystem::path(QFile::encodeName(pPath).toStdString());
}

bool kfgWebFileExists(const QString& pPath)
{
    try {
        return !pPath.isEmpty() && QFileInfo(pPath).isFile();
    } catch (...) {
        return false;
    }
}

QString kfgWebExceptionReason(std::exception_ptr pError)
{
    try {
        // The pointer must hold an exception; rethrowing a null one is undefined.
        std::rethrow_exception(pError);
    } catch (const std::exception& error) {
        return kfgErrorText(error);
    } catch (...) {
    }
    return QString();
}

QString kfgWebExceptionText(std::exception_ptr pError)
{
    try {
        // The first handler that fits wins, so the database layer's error has to stand before the
        // general one to give its own wording.
        std::rethrow_exception(pError);
    } catch (const AdoError& error) {
        return error.message();
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
    }
    return QString();
}

QString kfgWebUnexpected(const QString& pTask, std::exception_ptr pError)
{
    const QString text = kfgWebExceptionText(pError);
    return text.isEmpty() ? pTask + QLatin1Char('.') : pTask + QStringLiteral(":\r\n") + text;
}

void kWebFailures::cAdd(bool pDone, const QString& pText)
{
    if (pDone)
        return;
    // Only the first failure sets First, even with an empty text; later ones just raise Count.
    if (Count++ == 0)
        First = pText;
}

QString kWebFailures::cText(const QString& pOthers) const
{
    if (Count < 2)
        return First;
    // With three failures the text ends in pOthers and "2", as the first is already shown.
    return First + QStringLiteral("\r\n\r\n") + pOthers + QString::number(Count - 1);
}

bool kWebFailures::cResult(QString& pText, const QString& pOthers) const
{
    // On success pText stays as the caller left it.
    if (Count == 0)
        return true;
    pText = cText(pOthers);
    return false;
}

QStringList kfgWebsiteDefaultFiles()
{
    QStringList names;
    QDirIterator files(websiteDefaultsRoot, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext())
        names << files.next().mid(websiteDefaultsRoot.size());
    // Sorted, so the order does not depend on how the iterator walks the resources.
    names.sort();
    return names;
}

bool kfgWebsiteDefaultsWrite(const QString& pWebsiteFolder)
{
    if (pWebsiteFolder.isEmpty())
        return false;
    QString folder = pWebsiteFolder;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    bool complete = true;
    for (const QString& name : kfgWebsiteDefaultFiles()) {
        const QString target = folder + name;
        // Whatever is there already is the user's: a replaced logo stays.
        if (!QFileInfo::exists(target)) {
            QFile source(websiteDefaultsRoot + name);
            // Opened below with NewOnly, so a file that turns up after the check is not
            // overwritten either.
            QFile out(target);
            // Written, not copied: a copy would keep the resource's read-only mode.
            if (QDir().mkpath(QFileInfo(target).absolutePath()) && source.open(QIODevice::ReadOnly)
                && out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
                const QByteArray bytes = source.readAll();
                // The flush brings out a write error, such as a full disk, while the file can
                // still be removed.
                const bool written = out.write(bytes) == bytes.size() && out.flush();
                out.close();
                // A half-written picture would count as present from then on.
                if (!written)
                    out.remove();
            }
        }
        // Judged by what is on disk, not by the write: a folder of that name counts as missing.
        // One failure does not stop the loop, so the other assets are still written.
        complete = complete && QFileInfo(target).isFile();
    }
    return complete;
}
