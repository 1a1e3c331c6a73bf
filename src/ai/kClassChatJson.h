#pragma once

#include <QString>

#include <array>

// Append-only writer of one-line JSON documents: the prompt documents and the body of a chat
// request. It never parses and never checks nesting; keys are normalised (trimmed, lower case,
// blanks to "_", Portuguese and Spanish accents folded) and string values are written between
// double quotes without escaping, so callers hand in texts that need none. One instance writes
// one document at a time; cBegin starts the next one.
class kClassChatJson
{
public:
    kClassChatJson();

    // Text := "{", Depth := 1; whatever Text held is dropped.
    void cBegin();
    // Closes the root object and sets Depth back to 1.
    void cEnd();
    // Member whose value opens a nested object; the name is not tested.
    void cObjectBegin(const QString& pName);
    void cObjectEnd();
    // String members: trimmed and sentence-cleaned, trimmed only, trimmed without trailing stops.
    // A name that trims to nothing writes nothing.
    void cAddString(const QString& pName, const QString& pValue);
    void cAddStringRaw(const QString& pName, const QString& pValue);
    void cAddStringNoDots(const QString& pName, const QString& pValue);
    void cAddInteger(const QString& pName, int pValue);
    // Fixed notation with one decimal; writes nothing when the number cannot be formatted.
    void cAddDouble(const QString& pName, double pValue);
    void cAddBoolean(const QString& pName, bool pValue);
    // Array of up to twenty strings, up to the first empty value; nothing when the name or the
    // first value is empty.
    void cAddStringArray(const QString& pName, const QStringList& pValues);

    // Object-array builder: one array of flat objects with up to ten shared keys and twenty rows.
    // False for an empty name.
    bool cArrayBegin(const QString& pName);
    // Keys up to the first empty name; true when at least one column is set.
    bool cArraySetColumns(const QStringList& pNames);
    // False when no column is set or the twenty rows are taken.
    bool cArrayAddRow(const QStringList& pValues);
    // Appends the array member with every stored row; nothing without a name or rows.
    void cArrayEnd();

    // Internal steps.
    static QString FMakeKey(const QString& pName);
    static QString FQuote(const QString& pText);
    static QString FTrimEndDots(QString pText);
    static QString FCleanSentence(QString pText);
    static QString FQuoteTrimmed(const QString& pText);
    static QString FQuoteSentence(const QString& pText);
    static QString FFormatDouble(double pValue);
    // Removes leading and trailing characters with codes 32 and below.
    static QString FTrim(const QString& pText);
    bool FNeedsComma() const;
    QString FMemberPrefix(const QString& pName) const;

    static constexpr int ArrayKeyCapacity = 10;
    static constexpr int ArrayRowCapacity = 20;
    static constexpr int StringArrayCapacity = 20;

    QString Text;
    int Depth = 0;
    QString ArrayName;
    std::array<QString, ArrayKeyCapacity> ArrayKeys;
    int ArrayKeyCount = 0;
    std::array<QString, ArrayRowCapacity> ArrayRows;
    int ArrayRowCount = 0;
    QString BreakText;
    QString IndentText;
    QString NameSeparator;
    QString ItemSeparator;

private:
    void FAddMember(const QString& pName, const QString& pValueText);
    QString FIndent() const;
};
