#pragma once

#include <QString>

// The system's text cipher for stored settings and passwords: a character substitution over a
// fixed alphabet with three variants. An enciphered text is "@313" + substituted text + "965@";
// variant 2 also hides the text between four random capital letters on each side. Every
// decipher hands a text without both markers back unchanged, so values stored in plain still read.
// The object holds no state; construct one where needed.
class kClassEncryptation
{
public:
    kClassEncryptation();
    ~kClassEncryptation();

    // Enciphered form of the text with variant 1, 2 or 3.
    QString cEncrypt1(QString pText) const;
    QString cEncrypt2(QString pText) const;
    QString cEncrypt3(QString pText) const;
    // Plain text of a text enciphered with the same variant; a text without both markers unchanged.
    QString cDecrypt1(QString pText) const;
    QString cDecrypt2(QString pText) const;
    QString cDecrypt3(QString pText) const;
    // True when the text begins with "@313" and ends with "965@".
    bool cIsEncrypted(const QString& pText) const;

    // Internal steps; a variant other than 2 or 3 counts as 1.
    QString FEncrypt(QString pText, int pVariant) const;
    QString FDecrypt(QString pText, int pVariant) const;
    // pCount random capital letters; empty for a count below 1 or above 100.
    QString FRandomLetters(int pCount) const;
    QChar FEncryptChar1(QChar pChar) const;
    QChar FEncryptChar2(QChar pChar) const;
    QChar FEncryptChar3(QChar pChar) const;
    QChar FDecryptChar1(QChar pChar) const;
    QChar FDecryptChar2(QChar pChar) const;
    QChar FDecryptChar3(QChar pChar) const;

    // The cipher table in use: the alphabet and the image of the alphabet under each variant's map.
    // It is a key, so it is read from the settings (group "Cipher": "Alphabet", "Map1", "Map2",
    // "Map3") once per run; a missing or malformed setting gives the built-in default table.
    static QString cCipherAlphabet();
    static QString cCipherMap(int pVariant);
    // Reads a table from the group "Cipher" of an ini-format settings file; false, leaving the
    // texts alone, when the file holds no usable table.
    static bool cReadCipherTable(const QString& pSettingsFile, QString& pAlphabet, QString& pMap1, QString& pMap2,
                                 QString& pMap3);
    // The user's settings file that the table is read from.
    static QString cCipherSettingsFile();
    // The built-in default table, which every build shares so that stored texts stay readable.
    static QString cDefaultCipherAlphabet();
    static QString cDefaultCipherMap(int pVariant);
    // Whether four texts form a usable table: 94 distinct characters, and every map a
    // one-to-one rearrangement of the alphabet.
    static bool cIsValidCipherTable(const QString& pAlphabet, const QString& pMap1, const QString& pMap2,
                                    const QString& pMap3);
};
