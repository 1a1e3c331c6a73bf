#pragma once

#include <QString>
#include <QStringList>

// A settings file of sections, keys and string values with the rules of the Windows
// private-profile functions, so files written there read the same here: section and key names
// are case-insensitive, blanks around names and values are ignored, a value wrapped in one pair
// of quotes is read without them, lines starting with ";" are comments, the first of duplicate
// sections or keys counts, and a value read is at most 2047 characters long.
// The file is read at every call (nothing is cached) and written whole, in UTF-8, with
// owner-only permissions, replacing the old file in one step.
class kIniFile
{
public:
    explicit kIniFile(const QString& pFileName);

    // The value of the key, or pDefault when the file, the section or the key is missing.
    QString cReadString(const QString& pSection, const QString& pKey, const QString& pDefault = QString()) const;

    // Writes the value, creating the file, the section and the key as needed; the rest of the
    // file is kept as it was. False when the file cannot be written, or when a name or the
    // value cannot be written so that it reads back the same (line breaks, "=" in a key, "]"
    // in a section name, empty names).
    bool cWriteString(const QString& pSection, const QString& pKey, const QString& pValue);

    const QString& cFileName() const { return FFileName; }

    // Longest value a read returns.
    static constexpr int MaxValueLength = 2047;

private:
    QStringList FReadLines(bool* pOk) const;
    bool FWriteLines(const QStringList& pLines) const;

    QString FFileName;
};
