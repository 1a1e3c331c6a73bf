/*
 * Gathers named byte arrays in memory and writes them as one zip archive through libzip. cSave
 * builds the archive under the temporary name of a kOfficeSaveFile and commits it only after
 * zip_close has succeeded, so a failure at any step before that throws without a commit.
 */
#include "platform/office/kOfficeZipWriter.h"

#include "platform/office/kOfficeError.h"
#include "platform/office/kOfficeSaveFile.h"

#include <QFile>

#include <zip.h>

namespace {

// libzip's progress callback, a C function: nothing may leave it by an exception.
void zipWriterProgress(zip_t*, double pDone, void* pProgress)
{
    try {
        (*static_cast<const std::function<void(double)>*>(pProgress))(pDone);
    } catch (...) {
    }
}

}  // namespace

void kOfficeZipWriter::cAdd(const QString& pName, const QByteArray& pBytes)
{
    for (auto& entry : FEntries)
        if (entry.first.compare(pName, Qt::CaseInsensitive) == 0) {
            // The entry keeps its place in the archive and its first spelling; only the bytes
            // change.
            entry.second = pBytes;
            return;
        }
    FEntries.append({pName, pBytes});
}

void kOfficeZipWriter::cSave(const QString& pFileName, const std::function<void(double pDone)>& pProgress) const
{
    kOfficeSaveFile target(pFileName);
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(target.cTempName()).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        throw kOfficeError(QStringLiteral("Cannot write ") + pFileName);
    for (const auto& entry : FEntries) {
        // The bytes stay alive in FEntries until zip_close has read them.
        zip_source_t* source = zip_source_buffer(archive, entry.second.constData(),
                                                 static_cast<zip_uint64_t>(entry.second.size()), 0);
        const QByteArray name = entry.first.toUtf8();
        if (!source || zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            // libzip takes over the source only when zip_file_add succeeds, so after a failure it
            // still has to be freed here.
            if (source)
                zip_source_free(source);
            zip_discard(archive);
            throw kOfficeError(QStringLiteral("Cannot write ") + pFileName);
        }
    }
    // The compression runs in zip_close: on a large document most of the save's time.
    if (pProgress)
        zip_register_progress_callback_with_state(archive, 0.01, zipWriterProgress, nullptr,
                                                  const_cast<std::function<void(double)>*>(&pProgress));
    // A failed zip_close leaves the archive open, so it must be discarded to free it.
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        throw kOfficeError(QStringLiteral("Cannot write ") + pFileName);
    }
    target.cCommit();
}
