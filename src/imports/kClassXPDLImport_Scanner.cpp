#include "imports/kClassXPDLImport.h"

#include "util/kfgMessages.h"
#include "util/kfgText.h"

#include <algorithm>
#include <string>

namespace {

// The simple upper case of one character as far as a search for ASCII text needs it: a
// character that upper-cases to an ASCII letter lies in the basic plane, and surrogates never
// match.
inline char32_t xpdlScanUpper(QChar pChar)
{
    const char16_t unit = pChar.unicode();
    if (unit < 0x80)
        return unit >= u'a' && unit <= u'z' ? char32_t(unit - 32) : char32_t(unit);
    if (pChar.isSurrogate())
        return unit;
    return QChar::toUpper(char32_t(unit));
}

qsizetype xpdlScanIndex(const QString& pText, const QString& pSub)
{
    return kClassXPDLImport::FText_Find(pText, pSub);
}

// The two tags and the text are usable for a cut: both tags of two characters or more, the
// trimmed text as well, and both tags in it.
bool xpdlScanCutPossible(const QString& pTrimmed, const QString& pOpenTag, const QString& pCloseTag)
{
    return pOpenTag.size() >= 2 && pCloseTag.size() >= 2 && pTrimmed.size() >= 2
           && xpdlScanIndex(pTrimmed, pOpenTag) >= 0 && xpdlScanIndex(pTrimmed, pCloseTag) >= 0;
}

// The character a numeric reference ("&#243;", "&#xF3;") at pAt stands for, and its length;
// false for no reference or one naming no character. Other tools write names with them.
bool xpdlScanNumericReference(QStringView pText, qsizetype pAt, char32_t& pChar, qsizetype& pLength)
{
    if (pText.mid(pAt, 2) != u"&#")
        return false;
    const qsizetype semicolon = pText.mid(pAt, 12).indexOf(u';');
    if (semicolon < 3)
        return false;
    QStringView digits = pText.mid(pAt + 2, semicolon - 2);
    int base = 10;
    if (digits.front() == u'x' || digits.front() == u'X') {
        digits = digits.mid(1);
        base = 16;
    }
    bool ok = !digits.isEmpty() && digits.front().isLetterOrNumber();
    const uint code = ok ? digits.toUInt(&ok, base) : 0;
    if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return false;
    pChar = char32_t(code);
    pLength = semicolon + 1;
    return true;
}

QString xpdlScanReplaceAll(QString pText, const QList<std::pair<QString, QString>>& pPairs)
{
    for (const auto& [from, to] : pPairs)
        pText.replace(from, to, Qt::CaseSensitive);
    return pText;
}

} // namespace

// Searches upper-case by the one-to-one mapping, so a position in the copy holds in the
// original. The tags and attribute names searched for are ASCII: those are compared character by
// character without upper-cased copies of the text, which the reader would otherwise make for
// every line and element.
qsizetype kClassXPDLImport::FText_Find(const QString& pText, const QString& pSub, qsizetype pFrom)
{
    if (pSub.isEmpty())
        return -1;
    bool ascii = true;
    for (const QChar c : pSub)
        ascii = ascii && c.unicode() < 0x80;
    if (!ascii)
        return kfgUpperCaseChars(pText).indexOf(kfgUpperCaseChars(pSub), std::max<qsizetype>(pFrom, 0));
    std::u32string upperSub;
    upperSub.reserve(pSub.size());
    for (const QChar c : pSub)
        upperSub.push_back(xpdlScanUpper(c));
    const QChar* text = pText.constData();
    const qsizetype last = pText.size() - pSub.size();
    for (qsizetype i = std::max<qsizetype>(pFrom, 0); i <= last; ++i) {
        if (xpdlScanUpper(text[i]) != upperSub[0])
            continue;
        qsizetype k = 1;
        while (k < pSub.size() && xpdlScanUpper(text[i + k]) == upperSub[size_t(k)])
            ++k;
        if (k == pSub.size())
            return i;
    }
    return -1;
}

bool kClassXPDLImport::FText_Contains(const QString& pText, const QString& pSub)
{
    return xpdlScanIndex(pText, pSub) >= 0;
}

QString kClassXPDLImport::FText_After(const QString& pText, const QString& pSub)
{
    const qsizetype at = xpdlScanIndex(pText, pSub);
    return at < 0 ? QString() : pText.mid(at + pSub.size());
}

QString kClassXPDLImport::FText_Before(const QString& pText, const QString& pSub)
{
    const qsizetype at = xpdlScanIndex(pText, pSub);
    return at <= 0 ? QString() : pText.left(at);
}

int32_t kClassXPDLImport::FText_CountTag(const QString& pText, const QString& pTag)
{
    if (pTag.isEmpty())
        return 0;
    int32_t count = 0;
    qsizetype from = 0;
    while (count < 10000) {
        const qsizetype at = FText_Find(pText, pTag, from);
        if (at < 0)
            break;
        from = at + pTag.size();
        ++count;
    }
    return count;
}

bool kClassXPDLImport::FText_IntegerPart(QString& pText)
{
    if (pText.isEmpty())
        return false;
    QString rest = pText;
    if (rest.contains(u'.'))
        rest = rest.left(rest.indexOf(u'.'));
    if (rest.contains(u','))
        rest = rest.left(rest.indexOf(u','));
    bool ok = false;
    rest.toInt(&ok);
    if (!ok)
        return false;
    pText = rest;
    return true;
}

bool kClassXPDLImport::FText_CollapseBlanks(QString& pText)
{
    QString text = pText;
    for (int pass = 0; pass < 200; ++pass) {
        const qsizetype before = text.size();
        text.replace(QStringLiteral("  "), QStringLiteral(" "));
        if (text.size() == before) {
            pText = text;
            return true;
        }
    }
    return false;
}

bool kClassXPDLImport::FText_IsTrue(const QString& pText)
{
    if (pText == u"0")
        return false;
    if (pText == u"1")
        return true;
    return kfgUpperCaseChars(kfgTrimBlanks(pText)) == u"TRUE";
}

qsizetype kClassXPDLImport::FTag_End(const QString& pText, qsizetype pFrom)
{
    QChar quote;
    for (qsizetype i = std::max<qsizetype>(pFrom, 0); i < pText.size(); ++i) {
        const QChar c = pText.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'>') {
            return i;
        }
    }
    return pText.size();
}

// An element written in the empty-element form has no close tag: cutting to the next close tag
// would swallow the next element of that name (and drop this one) without a word.
bool kClassXPDLImport::FElement_Find(const QString& pText, qsizetype pFrom, const QString& pOpenTag,
                                     const QString& pCloseTag, qsizetype& pStart, qsizetype& pEnd, qsizetype& pNext)
{
    const qsizetype open = FText_Find(pText, pOpenTag, pFrom);
    if (open < 0)
        return false;
    pStart = open + pOpenTag.size();
    if (!pOpenTag.endsWith(u'>')) {
        const qsizetype tagEnd = FTag_End(pText, pStart);
        if (tagEnd < pText.size() && tagEnd > pStart && pText.at(tagEnd - 1) == u'/') {
            pEnd = tagEnd - 1;
            pNext = tagEnd + 1;
            return true;
        }
    }
    const qsizetype close = FText_Find(pText, pCloseTag, pStart);
    if (close < 0)
        return false;
    pEnd = close;
    pNext = close + pCloseTag.size();
    return true;
}

bool kClassXPDLImport::FElement_Cut(QString& pSection, const QString& pOpenTag, const QString& pCloseTag,
                                    QString& pElement)
{
    const QString openTag = kfgTrimBlanks(pOpenTag);
    const QString closeTag = kfgTrimBlanks(pCloseTag);
    const QString copy = kfgTrimBlanks(pSection);
    qsizetype start = 0;
    qsizetype end = 0;
    qsizetype next = 0;
    if (openTag.size() < 2 || closeTag.size() < 2 || copy.size() < 2
        || !FElement_Find(copy, 0, openTag, closeTag, start, end, next)) {
        pElement.clear();
        return false;
    }
    pElement = copy.mid(start, end - start);
    pSection = copy.mid(next);
    return true;
}

bool kClassXPDLImport::FBlock_Remove(const QString& pText, const QString& pOpenTag, const QString& pCloseTag,
                                     QString& pResult)
{
    const QString openTag = kfgTrimBlanks(pOpenTag);
    const QString closeTag = kfgTrimBlanks(pCloseTag);
    const QString copy = kfgTrimBlanks(pText);
    if (!xpdlScanCutPossible(copy, openTag, closeTag)) {
        pResult = pText;
        return true;
    }
    const qsizetype open = xpdlScanIndex(copy, openTag);
    const qsizetype close = xpdlScanIndex(copy, closeTag);
    pResult = kfgTrimBlanks(copy.left(open)) + kfgTrimBlanks(copy.mid(close + closeTag.size()));
    return true;
}

bool kClassXPDLImport::FFile_ReadLine(QString& pLine)
{
    if (!IsOpen || IsWriting) {
        pLine.clear();
        return false;
    }
    if (FLinesKept) {
        if (FLineIndex >= FLines.size()) {
            pLine.clear();
            return false;
        }
        pLine = FLines.at(FLineIndex++);
        return true;
    }
    if (!cReadLine(pLine)) {
        pLine.clear();
        return false;
    }
    return true;
}

// Sections are searched to the end of the file: a line limit would drop a section of a large
// file without a word. Line breaks carry no meaning in XML: a section ends at its end tag
// wherever it stands, on the start tag's own line too, and the next section is looked for right
// after that end tag, so that sections written side by side on one line are all read.
bool kClassXPDLImport::FSection_Read(const QString& pStartTag, const QString& pEndTag, QString& pSection)
{
    const QString startTag = kfgTrimBlanks(pStartTag);
    const QString endTag = kfgTrimBlanks(pEndTag);
    if (startTag.size() < 2 || endTag.size() < 2) {
        pSection.clear();
        return false;
    }
    QString line;
    qsizetype from = 0;
    qsizetype start = -1;
    bool pending = FPendingFrom >= 0;
    if (pending) {
        line = FPendingLine;
        from = FPendingFrom;
    }
    FPendingLine.clear();
    FPendingFrom = -1;
    while (pending || FFile_ReadLine(line)) {
        if (!pending)
            from = 0;
        pending = false;
        start = FText_Find(line, startTag, from);
        if (start >= 0)
            break;
    }
    if (start < 0)
        return false;
    const qsizetype bodyFrom = start + startTag.size();
    qsizetype at = FText_Find(line, endTag, bodyFrom);
    QString section;
    if (at >= 0) {
        section = line.mid(bodyFrom, at - bodyFrom);
    } else {
        section = line.mid(bodyFrom);
        while (at < 0 && FFile_ReadLine(line)) {
            at = FText_Find(line, endTag);
            section += at < 0 ? line : line.left(at);
        }
        if (at < 0) {
            pSection.clear();
            return false;
        }
    }
    FPendingLine = line;
    FPendingFrom = at + endTag.size();
    FText_CollapseBlanks(section);
    pSection = section;
    return true;
}

QString kClassXPDLImport::FDecode_LineBreaks(const QString& pText)
{
    if (pText.isEmpty() || pText == u"0")
        return QString();
    return kfgGuarded("kClassXPDLImport::FDecode_LineBreaks", pText, [&] {
        const QString lineBreak = QStringLiteral("\r\n");
        return xpdlScanReplaceAll(pText, {
            {QStringLiteral("&#xD;&#xA;"), lineBreak}, {QStringLiteral("&#xd;&#xa;"), lineBreak},
            {QStringLiteral("&#13;&#10;"), lineBreak}, {QStringLiteral("&#xD; &#xA;"), lineBreak},
            {QStringLiteral("&#xd; &#xa;"), lineBreak}, {QStringLiteral("&#13; &#10;"), lineBreak},
            {QStringLiteral("&#13;"), lineBreak}, {QStringLiteral("&#xd;"), lineBreak},
            {QStringLiteral("&#xD;"), lineBreak}, {QStringLiteral("&#10;"), lineBreak},
            {QStringLiteral("&#xa;"), lineBreak}, {QStringLiteral("&#xA;"), lineBreak},
        });
    });
}

QString kClassXPDLImport::FDecode_HtmlEntities(const QString& pText)
{
    if (pText.isEmpty() || pText == u"0")
        return QString();
    return kfgGuarded("kClassXPDLImport::FDecode_HtmlEntities", pText, [&] {
        QList<std::pair<QString, QString>> pairs = {
            {QStringLiteral("&amp;nbsp;"), QStringLiteral("\r\n")},
            {QStringLiteral("&amp;ccedil;"), QStringLiteral("ç")},
            {QStringLiteral("&amp;Ccedil;"), QStringLiteral("Ç")},
            // Bizagi writes the sharp s in this broken form.
            {QStringLiteral("&amp;&szlig"), QStringLiteral("ß")},
            {QStringLiteral("&amp;atilde;"), QStringLiteral("ã")},
            {QStringLiteral("&amp;otilde;"), QStringLiteral("õ")},
            {QStringLiteral("&amp;Atilde;"), QStringLiteral("Ã")},
            {QStringLiteral("&amp;Otilde;"), QStringLiteral("Õ")},
        };
        const QString vowels = QStringLiteral("aeiouAEIOU");
        const struct { const char* entity; QString letters; } accents[] = {
            {"acute;", QStringLiteral("áéíóúÁÉÍÓÚ")},
            {"grave;", QStringLiteral("àèìòùÀÈÌÒÙ")},
            {"circ;", QStringLiteral("âêîôûÂÊÎÔÛ")},
            {"uml;", QStringLiteral("äëïöüÄËÏÖÜ")},
        };
        for (const auto& accent : accents)
            for (qsizetype i = 0; i < vowels.size(); ++i)
                pairs.append({QStringLiteral("&amp;") + vowels.at(i) + QString::fromLatin1(accent.entity),
                              QString(accent.letters.at(i))});
        return xpdlScanReplaceAll(pText, pairs);
    });
}

// The angle-bracket entities are decoded before the ampersand, so that an escaped "&amp;lt;"
// stays the text "&lt;" a user typed instead of turning into a bracket.
QString kClassXPDLImport::FDecode_XmlEntities(const QString& pText)
{
    const QString text = kfgTrimBlanks(pText);
    if (text.isEmpty())
        return QString();
    return kfgGuarded("kClassXPDLImport::FDecode_XmlEntities", text, [&] {
        QString result;
        result.reserve(text.size());
        // One pass for the brackets and the numeric references, so that "&amp;lt;" is not read as
        // "&" + "lt;". A line break's reference gives CR LF, as the line-break forms do, and a CR
        // followed by an LF gives one.
        for (qsizetype i = 0; i < text.size(); ++i) {
            char32_t code = 0;
            qsizetype length = 0;
            if (xpdlScanNumericReference(text, i, code, length)) {
                char32_t next = 0;
                qsizetype nextLength = 0;
                if (code == u'\r' && xpdlScanNumericReference(text, i + length, next, nextLength) && next == u'\n')
                    length += nextLength;
                if (code == u'\r' || code == u'\n')
                    result += QStringLiteral("\r\n");
                else if (code == u'&')
                    result += QStringLiteral("&amp;");   // decoded with the named form below
                else
                    result += QString::fromUcs4(&code, 1);
                i += length - 1;
                continue;
            }
            if (text.at(i) == u'&') {
                if (QStringView(text).mid(i, 4) == u"&lt;") {
                    result += u'<';
                    i += 3;
                    continue;
                }
                if (QStringView(text).mid(i, 4) == u"&gt;") {
                    result += u'>';
                    i += 3;
                    continue;
                }
            }
            result += text.at(i);
        }
        return xpdlScanReplaceAll(result, {
            {QStringLiteral("&amp;"), QStringLiteral("&")},
            {QStringLiteral("&quot;"), QStringLiteral(" ")},
            {QStringLiteral("&apos;"), QStringLiteral(" ")},
            {QStringLiteral("&#xA;"), QStringLiteral("\r\n")},
            {QStringLiteral("&#10;"), QStringLiteral("\r\n")},
        });
    });
}
