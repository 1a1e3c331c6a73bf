#include "util/kfgText.h"

#include <QChar>

#include <algorithm>
#include <array>

namespace {

// Each replace-all pass below is one left-to-right scan whose result is not scanned again;
// the order of the passes is part of which names count as equal.
void replaceAll(QString& pText, QStringView pSearch, QStringView pReplacement)
{
    if (pSearch.isEmpty())
        return;
    pText.replace(pSearch.toString(), pReplacement.toString());
}

// Nine blanks down to two, each run to one blank, longest first.
void collapseBlankRuns(QString& pText)
{
    for (int length = 9; length >= 2; --length)
        replaceAll(pText, QString(length, QLatin1Char(' ')), u" ");
}

template <typename Map>
QString mapChars(const QString& pText, Map pMap)
{
    QString result;
    result.reserve(pText.size());
    const qsizetype size = pText.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar high = pText.at(i);
        if (high.isHighSurrogate() && i + 1 < size && pText.at(i + 1).isLowSurrogate()) {
            const char32_t mapped = pMap(QChar::surrogateToUcs4(high, pText.at(i + 1)));
            // Case pairs outside the basic plane stay outside it, so the length is kept.
            if (QChar::requiresSurrogates(mapped)) {
                result.append(QChar(QChar::highSurrogate(mapped)));
                result.append(QChar(QChar::lowSurrogate(mapped)));
            } else {
                result.append(pText.at(i));
                result.append(pText.at(i + 1));
            }
            ++i;
            continue;
        }
        const char32_t mapped = pMap(char32_t(high.unicode()));
        result.append(QChar::requiresSurrogates(mapped) ? high : QChar(char16_t(mapped)));
    }
    return result;
}

struct AccentFold
{
    char16_t from;
    char16_t to;
};

// Pass order: capitals first, then small letters, each letter one pass.
constexpr AccentFold kAccentFolds[] = {
    {u'\u00C3', u'A'}, {u'\u00C2', u'A'}, {u'\u00C1', u'A'}, {u'\u00C0', u'A'}, {u'\u00C4', u'A'},
    {u'\u00CA', u'E'}, {u'\u00C9', u'E'}, {u'\u00C8', u'E'}, {u'\u00CB', u'E'},
    {u'\u00CD', u'I'}, {u'\u00CC', u'I'}, {u'\u00CF', u'I'},
    {u'\u00D5', u'O'}, {u'\u00D4', u'O'}, {u'\u00D3', u'O'}, {u'\u00D2', u'O'}, {u'\u00D6', u'O'},
    {u'\u00DA', u'U'}, {u'\u00D9', u'U'}, {u'\u00DC', u'U'},
    {u'\u00C7', u'C'},
    {u'\u00D1', u'N'},
    {u'\u00E3', u'a'}, {u'\u00E2', u'a'}, {u'\u00E1', u'a'}, {u'\u00E0', u'a'}, {u'\u00E4', u'a'},
    {u'\u00EA', u'e'}, {u'\u00E9', u'e'}, {u'\u00E8', u'e'}, {u'\u00EB', u'e'},
    {u'\u00ED', u'i'}, {u'\u00EC', u'i'}, {u'\u00EF', u'i'},
    {u'\u00F5', u'o'}, {u'\u00F4', u'o'}, {u'\u00F3', u'o'}, {u'\u00F2', u'o'}, {u'\u00F6', u'o'},
    {u'\u00FA', u'u'}, {u'\u00F9', u'u'}, {u'\u00FC', u'u'},
    {u'\u00E7', u'c'},
    {u'\u00F1', u'n'},
};

constexpr char16_t kKeyDeleted[] = u"\\/^%&'\".,-_+@#$* ";

// QChar leaves a character unchanged when its full mapping has several characters, even
// where the simple mapping has one; these are the characters where the two differ.
char32_t simpleUpper(char32_t pChar)
{
    if ((pChar >= 0x1F80 && pChar <= 0x1F87) || (pChar >= 0x1F90 && pChar <= 0x1F97)
        || (pChar >= 0x1FA0 && pChar <= 0x1FA7))
        return pChar + 8;
    if (pChar == 0x1FB3 || pChar == 0x1FC3 || pChar == 0x1FF3)
        return pChar + 9;
    return QChar::toUpper(pChar);
}

char32_t simpleLower(char32_t pChar)
{
    if (pChar == 0x0130)
        return u'i';
    if ((pChar >= 0x1F88 && pChar <= 0x1F8F) || (pChar >= 0x1F98 && pChar <= 0x1F9F)
        || (pChar >= 0x1FA8 && pChar <= 0x1FAF))
        return pChar - 8;
    if (pChar == 0x1FBC || pChar == 0x1FCC || pChar == 0x1FFC)
        return pChar - 9;
    return QChar::toLower(pChar);
}

}  // namespace

QString kfgTrimBlanks(const QString& pText)
{
    qsizetype first = 0;
    qsizetype last = pText.size();
    while (first < last && pText.at(first).unicode() <= 32)
        ++first;
    while (last > first && pText.at(last - 1).unicode() <= 32)
        --last;
    return pText.mid(first, last - first);
}

QString kfgUpperCaseChars(const QString& pText)
{
    return mapChars(pText, simpleUpper);
}

QString kfgLowerCaseChars(const QString& pText)
{
    return mapChars(pText, simpleLower);
}

QString kfgTextOneLine(const QString& pText)
{
    QString text = pText;
    replaceAll(text, u"\r\n", u" ");
    replaceAll(text, u"\n\r", u" ");
    replaceAll(text, u"\r", u" ");
    replaceAll(text, u"\n", u" ");
    replaceAll(text, u"\t", u"");
    replaceAll(text, u"\v", u"");
    return text;
}

QString kfgNormalizeText(const QString& pText)
{
    // Most texts need none of the passes (a list normalises tens of thousands of names): one
    // walk finds whether any would change the text.
    const qsizetype size = pText.size();
    bool plain = size == 0 || (pText.at(0).unicode() > 32 && pText.at(size - 1).unicode() > 32);
    for (qsizetype i = 0; plain && i < size; ++i) {
        const char16_t c = pText.at(i).unicode();
        plain = c != u'\r' && c != u'\n' && c != u'\t' && c != u'\v' && !(c == u' ' && i + 1 < size && pText.at(i + 1) == u' ');
    }
    if (plain)
        return pText;
    QString text = kfgTextOneLine(kfgTrimBlanks(pText));
    collapseBlankRuns(text);
    return text;
}

QString kfgRemoveAccents(const QString& pText)
{
    // Every letter folded lies in U+00C0..U+00FF and folds to a plain letter, which no later
    // pass folds again: one walk that folds each character gives what the passes give, and a
    // text without such a character comes back as it is (a search tests thousands of names).
    static const std::array<char16_t, 64> folds = [] {
        std::array<char16_t, 64> table{};
        for (const AccentFold& fold : kAccentFolds)
            table[size_t(fold.from - 0xC0)] = fold.to;
        return table;
    }();
    const auto folded = [](char16_t pChar) { return pChar >= 0xC0 && pChar <= 0xFF && folds[size_t(pChar - 0xC0)] != 0; };
    const QChar* begin = pText.constData();
    const QChar* end = begin + pText.size();
    const QChar* first = std::find_if(begin, end, [&](QChar pChar) { return folded(pChar.unicode()); });
    if (first == end)
        return pText;
    QString text = pText;
    for (qsizetype i = first - begin; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (folded(c))
            text[i] = QChar(folds[size_t(c - 0xC0)]);
    }
    return text;
}

QString kfgGetTextKey(const QString& pText)
{
    try {
        if (pText.isEmpty())
            return QString();
        QString text = kfgRemoveAccents(kfgNormalizeText(kfgTrimBlanks(pText)));
        for (const char16_t* c = kKeyDeleted; *c; ++c)
            text.remove(QChar(*c));
        return kfgUpperCaseChars(text);
    } catch (...) {
        return QString();
    }
}

QString kfgRemoveQuotes(const QString& pText)
{
    QString text = kfgTrimBlanks(pText);
    collapseBlankRuns(text);
    text.remove(QLatin1Char('\''));
    text.remove(QLatin1Char('"'));
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return text;
}

QString kfgObjectDescriptionClean(const QString& pDescription, int pObjectType)
{
    if (pObjectType == 80 || pObjectType == 81 || pDescription.isEmpty())
        return QString();
    QString text = pDescription;
    text.replace(u'\r', u' ');
    if (text.size() > 1000)
        text = text.left(1000) + QStringLiteral("...");
    return text;
}

bool kfgTextUnchanged(const QString& pFieldText, const QString& pLoaded)
{
    const QString crlf = QStringLiteral("\r\n"), lf = QStringLiteral("\n");
    return QString(pFieldText).replace(crlf, lf) == QString(pLoaded).replace(crlf, lf);
}
