#pragma once

#include <QString>

#include <functional>

// Folders, web addresses and file names. Paths are joined with "/"; a "\" in a folder text is
// read as a separator. The program folder is VIMO_HOME, else ~/.local/share/vimo; the
// executable's own folder is never written and the current directory is never changed.

// The program folder with a trailing "/"; created when missing.
QString kfgProgramFolder();

// A name resolved against the program folder: relative names are placed inside it, absolute
// ones are kept; "\" separators become "/".
QString kfgPathInExeFolder(const QString& pName);

// True when the text is not empty and names an existing folder.
bool kfgFolderExists(const QString& pFolder);

// True when the text is not empty and the folder exists or could be created with its parents.
bool kfgForceFolder(const QString& pFolder);

// The first of folder and fallback that exists or can be created; the user's home folder
// (the last resort a user can always open) when neither works.
QString kfgEnsureFolder(const QString& pFolder, const QString& pFallback);

// Lets the user choose a folder, starting at pFolder, which must exist (false otherwise, and no
// dialog). True when the user chose one; pFolder then holds it.
bool kfgSelectFolder(QString& pFolder);

// Replaces the folder dialog of kfgSelectFolder: the function gets the start folder and returns
// the chosen folder, empty for cancel. An empty function restores the dialog. For tests.
void kfgSetFolderChooser(std::function<QString(const QString&)> pChooser);

// Makes sure links relative to the program folder can be resolved there (kfgPathInExeFolder).
// The process's current directory is not changed. False when the program folder is missing.
bool kfgSetExeFolderCurrent();

// The trimmed text, with "https://" in front when it starts with "WWW." or "WWW3" in any case.
QString kfgWwwToHttps(const QString& pText);

// True when the first 12 characters of the trimmed text, upper-cased, hold "HTTPS://",
// "HTTP://" or "WWW.".
bool kfgIsWebAddress(const QString& pText);

// A file-name part: trimmed, every / \ : * ? " < > | and control character made "-";
// "filename" when nothing (or only dots) is left, so the part never leaves its folder.
QString kfgCleanFileName(const QString& pText);

// The folder part of a path, with its closing "/"; empty without one.
QString kfgFolderPart(const QString& pPath);

// The first of "<folder><base>.<ext>", "<folder><base> (1).<ext>", "<folder><base> (2).<ext>", ...
// that no file has.
QString kfgFreeFileName(const QString& pFolder, const QString& pBase, const QString& pExtension);

// As kfgCleanFileName, then every "." made a blank.
QString kfgCleanFileNameNoDots(const QString& pText);

// The text with every "{" and "}" deleted.
QString kfgGuidNoBraces(const QString& pText);
