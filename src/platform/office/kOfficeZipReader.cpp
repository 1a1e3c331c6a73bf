/*
 * Opens a zip archive through libzip, checks its whole directory before any content is inflated,
 * and then hands out single entries as byte arrays. cOpen fills the name list, the index map and
 * the size map together, and cRead finds an entry in those maps by its lower-case name. Declared
 * sizes are checked at opening, and the bytes that really come out are counted at reading. cOpen
 * begins with cClose, so one reader can serve several archives in turn.
 */
#include "platform/office/kOfficeZipReader.h"

#include "platform/office/kOfficeError.h"

#include <QFile>
#include <QFileInfo>

#include <zip.h>

kOfficeZipReader::kOfficeZipReader(const kOfficeZipBounds& pBounds) : FBounds(pBounds) {}

kOfficeZipReader::~kOfficeZipReader()
{
    cClose();
}

void kOfficeZipReader::cClose()
{
    // zip_discard frees the archive without writing anything to the file. The maps must go with
    // the handle, since their indexes mean nothing in another archive.
    if (FArchive)
        zip_discard(FArchive);
    FArchive = nullptr;
    FNames.clear();
    FIndex.clear();
    FSizes.clear();
    FInflated = 0;
}

void kOfficeZipReader::cOpen(const QString& pFileName)
{
    cClose();
    if (!QFileInfo(pFileName).isFile())
        throw kOfficeError(QStringLiteral("File not found: ") + pFileName);
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(pFileName).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive)
        throw kOfficeError(QStringLiteral("Not a zip package: ") + pFileName);
    // Stored before the checks below, so that cClose can free the handle when one of them fails.
    FArchive = archive;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count < 0 || count > FBounds.MaxEntries) {
        cClose();
        throw kOfficeError(QStringLiteral("Too many entries in ") + pFileName);
    }
    qint64 total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS, &stat) != 0 || !stat.name) {
            cClose();
            throw kOfficeError(QStringLiteral("Damaged zip entry in ") + pFileName);
        }
        const QString name = QString::fromUtf8(stat.name);
        // A name that climbs out of a folder or starts at a root would, when the package is
        // written back or unpacked, land outside it.
        if (!cSafeName(name)) {
            cClose();
            throw kOfficeError(QStringLiteral("Unsafe entry name in ") + pFileName + QStringLiteral(": ") + name);
        }
        if (name.endsWith(QLatin1Char('/')))
            continue;
        if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE) {
            cClose();
            throw kOfficeError(QStringLiteral("Encrypted entry in ") + pFileName);
        }
        if ((stat.valid & ZIP_STAT_COMP_METHOD) && !zip_compression_method_supported(stat.comp_method, 0)) {
            cClose();
            throw kOfficeError(QStringLiteral("Unknown compression in ") + pFileName);
        }
        // An entry without a stated size counts as 0 here, and cRead then refuses it as soon as it
        // yields a byte.
        const qint64 size = (stat.valid & ZIP_STAT_SIZE) ? static_cast<qint64>(stat.size) : 0;
        total += size;
        if (size > FBounds.MaxEntrySize || total > FBounds.MaxTotalSize) {
            cClose();
            throw kOfficeError(QStringLiteral("Package too large: ") + pFileName);
        }
        // Lookups ignore case, so "Word/A.xml" and "word/a.xml" would share one key; the archive
        // is refused rather than letting one hide the other.
        const QString key = name.toLower();
        if (FIndex.contains(key)) {
            cClose();
            throw kOfficeError(QStringLiteral("Entry named twice: ") + name);
        }
        FIndex.insert(key, static_cast<quint64>(i));
        FSizes.insert(key, size);
        FNames << name;
    }
}

bool kOfficeZipReader::cSafeName(const QString& pName)
{
    // Windows tools read a backslash as a folder separator.
    QString name = pName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (name.startsWith(QLatin1Char('/')))
        return false;
    if (name.size() >= 2 && name.at(1) == QLatin1Char(':') && name.at(0).unicode() < 0x80 && name.at(0).isLetter())
        return false;
    // Whole segments are compared: "a/../b" is refused, while "a..b/c" passes.
    for (const QStringView segment : QStringView(name).split(QLatin1Char('/')))
        if (segment == u"..")
            return false;
    return true;
}

bool kOfficeZipReader::cContains(const QString& pName) const
{
    return FIndex.contains(pName.toLower());
}

QByteArray kOfficeZipReader::cRead(const QString& pName)
{
    const QString key = pName.toLower();
    if (!FArchive || !FIndex.contains(key))
        throw kOfficeError(QStringLiteral("Part not found: ") + pName);
    const qint64 declared = FSizes.value(key);
    zip_file_t* file = zip_fopen_index(FArchive, FIndex.value(key), 0);
    if (!file)
        throw kOfficeError(QStringLiteral("Damaged part: ") + pName);
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(qMin<qint64>(declared, FBounds.MaxEntrySize)));
    char buffer[65536];
    for (;;) {
        const zip_int64_t n = zip_fread(file, buffer, sizeof buffer);
        if (n < 0) {
            zip_fclose(file);
            throw kOfficeError(QStringLiteral("Damaged part: ") + pName);
        }
        if (n == 0)
            break;
        // The count runs over all reads since cOpen, so a part read twice counts twice towards
        // MaxTotalSize.
        FInflated += n;
        // More than the entry declared, or than the bounds allow: stop inflating at once.
        if (bytes.size() + n > declared || bytes.size() + n > FBounds.MaxEntrySize || FInflated > FBounds.MaxTotalSize) {
            zip_fclose(file);
            throw kOfficeError(QStringLiteral("Part too large: ") + pName);
        }
        bytes.append(buffer, static_cast<qsizetype>(n));
    }
    // zip_fclose is called first in the condition, so the file is closed on either outcome. An
    // entry that ends early is refused as well: with 100 bytes declared, 80 bytes fail here and
    // 101 fail in the loop.
    if (zip_fclose(file) != 0 || bytes.size() != declared)
        throw kOfficeError(QStringLiteral("Damaged part: ") + pName);
    return bytes;
}
