#include "platform/office/kOfficeZipWriter.h"

#include "platform/office/kOfficeError.h"
#include "platform/office/kOfficeSaveFile.h"

#include <QFile>

#include <zip.h>

void kOfficeZipWriter::cAdd(const QString& pName, const QByteArray& pBytes)
{
    for (auto& entry : FEntries)
        if (entry.first.compare(pName, Qt::CaseInsensitive) == 0) {
            entry.second = pBytes;
            return;
        }
    FEntries.append({pName, pBytes});
}

void kOfficeZipWriter::cSave(const QString& pFileName) const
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
            if (source)
                zip_source_free(source);
            zip_discard(archive);
            throw kOfficeError(QStringLiteral("Cannot write ") + pFileName);
        }
    }
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        throw kOfficeError(QStringLiteral("Cannot write ") + pFileName);
    }
    target.cCommit();
}
