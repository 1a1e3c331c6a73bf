#pragma once

#include <QString>
#include <QStringList>

// Folder-path separators and small list helpers. The separator is "/"; a trailing "\" of a
// path in Windows form counts as a separator too.

// The path ending in "/": a trailing "\" becomes "/", otherwise "/" is appended when missing.
// The empty path gives "/".
QString kfgAddBackslash(const QString& pPath);

// The path without one trailing "/" (or "\"); a path ending in two keeps one.
QString kfgRemoveBackslash(const QString& pPath);

// The text with the platform's separator: every "\" becomes "/", so web paths ("a/b.html")
// and Windows paths ("a\b.html") both name the same file.
QString kfgSlashToBackslash(const QString& pText);

// True when the file exists (links followed); a relative name is looked up in the program
// folder. The current directory is not changed. False on failure.
bool kfgFileExistsInAppFolder(const QString& pFileName);

// Adds a non-empty text that the list does not hold yet (compared with pCase, case-insensitive
// by default); true when it was added.
bool kfgListAddUnique(QStringList& pList, const QString& pText, Qt::CaseSensitivity pCase = Qt::CaseInsensitive);
