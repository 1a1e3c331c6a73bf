#pragma once

#include "aimodel/kClassVimoImporter.h"
#include "support/OfficeTools.h"
#include "support/RecordedMessages.h"
#include "util/kLogRecorder.h"

#include <QLabel>
#include <QString>

namespace wbtest {

// The folder of the structure workbooks made by openpyxl for this test process (made once).
const QString& books();
QString book(const QString& pName);

// An importer bound as the import dialog binds it: reading display, message panel, and the
// message boxes recorded in place of a person.
struct Reader
{
    Reader();
    ~Reader();
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    // Binds the importer to a repository's query, as the dialog binds it to the main window's.
    void bind(AdoQuery* pQuery);
    // Clears the recorded boxes and reads the file.
    bool read(const QString& pFile);

    QLabel ProjectResult, ModelsResult, Groups, Models, Objects, Panel;
    vimotest::RecordedMessages Shown;
    officetest::MessageRecorder Plain;
    // The reading passes nothing to the diagnostic hooks.
    kLogRecorder Log;
    kClassVimoImporter Importer;
};

// The importer's message texts, written out here so that a wrong text fails.
extern const QString kOpenHeading;
extern const QString kMissing;      // text 21 before ":" and the name
extern const QString kUnreadable;   // text 22 before ":" and the name
QString missingFile(const QString& pFile);
QString unreadableFile(const QString& pFile);

}  // namespace wbtest
