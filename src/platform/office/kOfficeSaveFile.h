#pragma once

#include <QString>

// A file written under a temporary name in its target folder and renamed to its own name only
// when complete, so a failed save never leaves a partial file (nor harms an older file of that
// name). The temporary file is removed when the object ends without cCommit.
class kOfficeSaveFile
{
public:
    // Reserves the temporary name beside pFileName; throws kOfficeError when the folder is
    // missing or takes no file.
    explicit kOfficeSaveFile(const QString& pFileName);
    ~kOfficeSaveFile();
    kOfficeSaveFile(const kOfficeSaveFile&) = delete;
    kOfficeSaveFile& operator=(const kOfficeSaveFile&) = delete;

    // Where the content is to be written.
    const QString& cTempName() const { return FTempName; }
    // Renames the written file to the target name, replacing an older file; throws kOfficeError
    // when the rename fails or nothing was written.
    void cCommit();

private:
    QString FFileName;
    QString FTempName;
    bool FCommitted = false;
};
