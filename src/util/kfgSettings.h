#pragma once

#include <QString>

// Small settings kept between runs: texts in the ini file in the program folder, the last
// folder of each file dialog, and string values under registry-style key paths (kept in
// ~/.config/vimo/registry.ini). Nothing is cached: a value written is read back at once.

// The settings file: "vimo.ini" in the program folder.
QString kfgIniFileName();

// Writes the value under section and key; false when the file cannot be written or the value
// cannot be stored so that it reads back the same (a line break in it, for example).
bool kfgIniWriteString(const QString& pSection, const QString& pKey, const QString& pValue);

// The value, or the empty text when the file, section or key is missing; at most 2047 characters.
QString kfgIniReadString(const QString& pSection, const QString& pKey);

// True when a non-empty value was found; only then is pValue assigned.
bool kfgIniReadIfSet(const QString& pSection, const QString& pKey, QString& pValue);

// The folder a file dialog proposes: the section's stored "LastPath" when that folder exists,
// else the program folder plus pSubfolder (created when missing); empty when neither works.
QString kfgGetLastPath(const QString& pSection, const QString& pSubfolder);

// Stores the folder under the section's "LastPath"; the result of kfgIniWriteString.
bool kfgSetLastPath(const QString& pSection, const QString& pFolder);

// The file behind the registry functions.
QString kfgRegistryFileName();

// Key paths use "\" between keys and are case-insensitive; a leading "\" makes no difference.
bool kfgRegistryKeyExists(const QString& pKeyPath);
// True when the key exists afterwards; missing parent keys are created.
bool kfgCreateRegistryKey(const QString& pKeyPath);
// True when a non-empty string was read; pValue then gets it trimmed (possibly to empty).
bool kfgReadRegistry(const QString& pKeyPath, const QString& pValueName, QString& pValue);
// True when written; the key is created when missing.
bool kfgWriteRegistry(const QString& pKeyPath, const QString& pValueName, const QString& pValue);
// The value or the empty text; with pShowErrors a missing key or an empty value is reported in
// the error box.
QString kfgReadRegistryAnsi(const QString& pKeyPath, const QString& pValueName, bool pShowErrors);
