#include "ai/kClassChatJson.h"

#include <QStringList>

#include <cmath>

kClassChatJson::kClassChatJson()
    : BreakText(QStringLiteral(" ")), NameSeparator(QStringLiteral(":")), ItemSeparator(QStringLiteral(","))
{
}

void kClassChatJson::cBegin()
{
    Text = QStringLiteral("{");
    Depth = 1;
}

void kClassChatJson::cEnd()
{
    Text += BreakText + QStringLiteral("}");
    Depth = 1;
}

void kClassChatJson::cObjectBegin(const QString& pName)
{
    Text += FMemberPrefix(pName) + QStringLiteral("{");
    ++Depth;
}

void kClassChatJson::cObjectEnd()
{
    --Depth;
    Text += BreakText + FIndent() + QStringLiteral("}");
}

void kClassChatJson::cAddString(const QString& pName, const QString& pValue)
{
    FAddMember(pName, FQuote(FCleanSentence(FTrim(pValue))));
}

void kClassChatJson::cAddStringRaw(const QString& pName, const QString& pValue)
{
    FAddMember(pName, FQuoteTrimmed(pValue));
}

void kClassChatJson::cAddStringNoDots(const QString& pName, const QString& pValue)
{
    FAddMember(pName, FQuote(FTrimEndDots(FTrim(pValue))));
}

void kClassChatJson::cAddInteger(const QString& pName, int pValue)
{
    FAddMember(pName, QString::number(pValue));
}

void kClassChatJson::cAddDouble(const QString& pName, double pValue)
{
    const QString number = FFormatDouble(pValue);
    if (!number.isEmpty())
        FAddMember(pName, number);
}

void kClassChatJson::cAddBoolean(const QString& pName, bool pValue)
{
    FAddMember(pName, pValue ? QStringLiteral("true") : QStringLiteral("false"));
}

void kClassChatJson::cAddStringArray(const QString& pName, const QStringList& pValues)
{
    if (pName.isEmpty() || pValues.isEmpty() || pValues.first().isEmpty())
        return;
    QString member = FMemberPrefix(pName) + QStringLiteral("[") + FQuoteTrimmed(pValues.first());
    for (int i = 1; i < pValues.size() && i < StringArrayCapacity; ++i) {
        if (pValues.at(i).isEmpty())
            break;
        member += ItemSeparator + FQuoteTrimmed(pValues.at(i));
    }
    Text += member + QStringLiteral("]");
}

bool kClassChatJson::cArrayBegin(const QString& pName)
{
    ArrayKeyCount = 0;
    ArrayRowCount = 0;
    ArrayName = pName;
    return !pName.isEmpty();
}

bool kClassChatJson::cArraySetColumns(const QStringList& pNames)
{
    for (const QString& name : pNames) {
        // Columns beyond the ten slots are dropped, like those after an empty name.
        if (name.isEmpty() || ArrayKeyCount >= ArrayKeyCapacity)
            break;
        ArrayKeys[ArrayKeyCount++] = FMakeKey(name);
    }
    return ArrayKeyCount > 0;
}

bool kClassChatJson::cArrayAddRow(const QStringList& pValues)
{
    if (ArrayKeyCount <= 0 || ArrayRowCount >= ArrayRowCapacity)
        return false;
    QString row = QStringLiteral("{");
    for (int i = 0; i < ArrayKeyCount; ++i) {
        if (i > 0)
            row += ItemSeparator;
        row += ArrayKeys[i] + NameSeparator + FQuoteSentence(i < pValues.size() ? pValues.at(i) : QString());
    }
    ArrayRows[ArrayRowCount++] = row + QStringLiteral("}");
    return true;
}

void kClassChatJson::cArrayEnd()
{
    if (ArrayName.isEmpty() || ArrayRowCount <= 0)
        return;
    QString member;
    if (FNeedsComma())
        member += QStringLiteral(",");
    member += BreakText + FIndent() + FMakeKey(ArrayName) + NameSeparator + QStringLiteral("[") + BreakText;
    ++Depth;
    member += FIndent() + ArrayRows[0];
    for (int i = 1; i < ArrayRowCount; ++i)
        member += QStringLiteral(",") + BreakText + FIndent() + ArrayRows[i];
    --Depth;
    member += BreakText + FIndent() + QStringLiteral("]");
    Text += member;
}

QString kClassChatJson::FTrim(const QString& pText)
{
    qsizetype first = 0;
    qsizetype last = pText.size() - 1;
    while (first <= last && pText.at(first).unicode() <= 32)
        ++first;
    while (last >= first && pText.at(last).unicode() <= 32)
        --last;
    return pText.mid(first, last - first + 1);
}

QString kClassChatJson::FMakeKey(const QString& pName)
{
    QString key = FTrim(pName).toLower();
    key.replace(QLatin1Char(' '), QLatin1Char('_'));
    static const struct
    {
        const char16_t* letters;
        char16_t plain;
    } folds[] = {
        {u"ãâáàä", u'a'}, {u"êéèë", u'e'}, {u"íìï", u'i'}, {u"õôóòö", u'o'},
        {u"úùü", u'u'},   {u"ç", u'c'},    {u"ñ", u'n'},
    };
    for (const auto& fold : folds)
        for (const char16_t* letter = fold.letters; *letter; ++letter)
            key.replace(QChar(*letter), QChar(fold.plain));
    return FQuote(FTrimEndDots(key));
}

QString kClassChatJson::FQuote(const QString& pText)
{
    return QLatin1Char('"') + pText + QLatin1Char('"');
}

QString kClassChatJson::FTrimEndDots(QString pText)
{
    for (int i = 0; i < 20 && pText.endsWith(QLatin1Char('.')); ++i)
        pText.chop(1);
    return pText;
}

QString kClassChatJson::FCleanSentence(QString pText)
{
    pText.remove(QStringLiteral("..."));
    pText.remove(QStringLiteral(".."));
    pText = FTrimEndDots(pText);
    if (pText.size() > 24)
        pText += QLatin1Char('.');
    return pText;
}

QString kClassChatJson::FQuoteTrimmed(const QString& pText)
{
    return FQuote(FTrim(pText));
}

QString kClassChatJson::FQuoteSentence(const QString& pText)
{
    QString value = FTrim(pText);
    if (value.size() >= 3)
        value = FCleanSentence(value);
    return FQuote(value);
}

QString kClassChatJson::FFormatDouble(double pValue)
{
    // Ten significant digits at most; a number too large for that, or no number, writes nothing.
    if (!std::isfinite(pValue) || std::fabs(pValue) >= 1e9)
        return QString();
    return QString::number(pValue, 'f', 1);
}

bool kClassChatJson::FNeedsComma() const
{
    if (Text.size() < 2)
        return false;
    const QChar last = Text.back();
    return last != QLatin1Char('{') && last != QLatin1Char('[');
}

QString kClassChatJson::FMemberPrefix(const QString& pName) const
{
    return (FNeedsComma() ? QStringLiteral(",") : QString()) + BreakText + FIndent() + FMakeKey(pName) +
           NameSeparator;
}

void kClassChatJson::FAddMember(const QString& pName, const QString& pValueText)
{
    if (FTrim(pName).isEmpty())
        return;
    Text += FMemberPrefix(pName) + pValueText;
}

QString kClassChatJson::FIndent() const
{
    return IndentText.repeated(std::max(Depth, 0));
}
