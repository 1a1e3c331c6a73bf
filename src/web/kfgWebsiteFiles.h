#pragma once

#include <QString>
#include <QStringList>

#include <exception>
#include <filesystem>

// File helpers of the web-site publisher, and the program's default site assets.

// The path in the file system's own encoding.
std::filesystem::path kfgWebFsPath(const QString& pPath);

// True when the path names a file (links followed); false for folders, an empty text and on any
// failure.
bool kfgWebFileExists(const QString& pPath);

// The message an exception carries (the database layer's in its own wording); empty when it
// carries none or is no std::exception.
QString kfgWebExceptionText(std::exception_ptr pError);
// The same for a box (kfgErrorText): a refusal of the database in the user's words.
QString kfgWebExceptionReason(std::exception_ptr pError);

// pTask + ":\r\n" + the exception's message, or pTask + "." when it carries none.
QString kfgWebUnexpected(const QString& pTask, std::exception_ptr pError);

// The failures of a task of several steps, which goes on after a failed step: how many failed
// and the first one's text.
struct kWebFailures
{
    // Counts the step when it failed, keeping pText when it is the first failure.
    void cAdd(bool pDone, const QString& pText);
    // The first failure's text, followed by a blank line, pOthers and the number of the other
    // failures when two or more failed.
    QString cText(const QString& pOthers) const;
    // True when no step failed; otherwise pText takes cText(pOthers) and the answer is false.
    bool cResult(QString& pText, const QString& pOthers) const;
    int Count = 0;
    QString First;
};

// Pages, style sheets and scripts the publisher generated, told apart from a designer's by their
// content: the digests of what it wrote are kept in the user's settings, so that no file of the
// site carries a mark of its own. A site published into the customisation folder thus offers none
// of its generated files as customisations.
// The kept digests, newest first; empty when none are kept or the settings cannot be read.
QStringList kfgWebGeneratedRecord();
// Adds the digests of the files (those that can be read) to the record; false when it could not
// be stored.
bool kfgWebGeneratedRemember(const QStringList& pFiles);
// True when the file can be read and its content is one the record holds.
bool kfgWebGeneratedFile(const QString& pFile, const QStringList& pRecord);

// Writes the default site assets compiled into the program into the folder (ending in "/"):
// the 100 images of "VIMO_Images/" and "Style_Icon.png" and "Style_Logo.png" of "VIMO_Styles/",
// each only when that file is missing, so a user's own logo or icon stays. True when every asset
// is there afterwards.
bool kfgWebsiteDefaultsWrite(const QString& pWebsiteFolder);

// The relative names ("VIMO_Images/Button_Back.png", ...) of the default site assets.
QStringList kfgWebsiteDefaultFiles();
