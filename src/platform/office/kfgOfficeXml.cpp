/*
 * Makes texts fit for XML 1.0, either by escaping what it cannot hold or by dropping it, and reads
 * the escapes back. Both ways test characters with kfgXmlCharAllowed, and both pass valid
 * surrogate pairs through first, because the loops look at single UTF-16 units. FIsEscapeAt
 * decides for escaping and unescaping alike what counts as a sequence, so the two stay in step.
 */
#include "platform/office/kfgOfficeXml.h"

#include <QXmlStreamWriter>

namespace {

bool FIsHex(QChar pChar)
{
    const char16_t c = pChar.unicode();
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

// True when an _xHHHH_ sequence starts at position i.
bool FIsEscapeAt(const QString& pText, qsizetype i)
{
    // A sequence is 7 units long; the length test must come first, as it guards the indexing after
    // it.
    if (i + 7 > pText.size() || pText[i] != QLatin1Char('_') || pText[i + 1] != QLatin1Char('x')
        || pText[i + 6] != QLatin1Char('_'))
        return false;
    for (qsizetype k = 2; k < 6; ++k)
        if (!FIsHex(pText[i + k]))
            return false;
    return true;
}

QString FEscapeUnit(char16_t pUnit)
{
    // Padded to four digits, as FIsEscapeAt accepts no other length: 0x1 becomes _x0001_.
    return QStringLiteral("_x") + QString::number(pUnit, 16).toUpper().rightJustified(4, QLatin1Char('0'))
           + QLatin1Char('_');
}

}  // namespace

bool kfgXmlCharAllowed(char32_t pChar)
{
    if (pChar == 0x9 || pChar == 0xA || pChar == 0xD)
        return true;
    if (pChar < 0x20)
        return false;
    // Surrogates are not characters by themselves, so half a pair passed in alone is refused.
    if (pChar >= 0xD800 && pChar <= 0xDFFF)
        return false;
    if (pChar == 0xFFFE || pChar == 0xFFFF)
        return false;
    return pChar <= 0x10FFFF;
}

bool kfgXmlExcelNeedsEscape(const QString& pText)
{
    for (qsizetype i = 0; i < pText.size(); ++i) {
        const char16_t c = pText[i].unicode();
        // A quick test that may say yes too often, for a tab or a plain underscore for instance;
        // kfgXmlExcelEscape then returns the text unchanged. A no is certain.
        if (c < 0x20 || c == u'_' || c >= 0xD800)
            return true;
    }
    return false;
}

QString kfgXmlExcelEscape(const QString& pText)
{
    if (!kfgXmlExcelNeedsEscape(pText))
        return pText;
    QString out;
    out.reserve(pText.size() + 16);
    for (qsizetype i = 0; i < pText.size(); ++i) {
        const QChar c = pText[i];
        // A valid pair is copied whole; taken singly, each half would fail kfgXmlCharAllowed and
        // be escaped.
        if (c.isHighSurrogate() && i + 1 < pText.size() && pText[i + 1].isLowSurrogate()) {
            out += c;
            out += pText[++i];
            continue;
        }
        // Only the underscore is escaped: _x0041_ becomes _x005F_x0041_, which reads back as an
        // underscore followed by x0041_.
        if (FIsEscapeAt(pText, i)) {
            out += QStringLiteral("_x005F_");
            continue;  // the rest of the sequence is copied as it stands
        }
        // Carriage returns are kept as _x000D_: XML readers turn a literal one into a line feed.
        if (c.unicode() == u'\r' || !kfgXmlCharAllowed(c.unicode()))
            out += FEscapeUnit(c.unicode());
        else
            out += c;
    }
    return out;
}

QString kfgXmlExcelUnescape(const QString& pText)
{
    if (!pText.contains(QStringLiteral("_x")))
        return pText;
    QString out;
    out.reserve(pText.size());
    for (qsizetype i = 0; i < pText.size(); ++i) {
        if (FIsEscapeAt(pText, i)) {
            out += QChar(static_cast<char16_t>(QStringView(pText).mid(i + 2, 4).toUInt(nullptr, 16)));
            // Together with the loop's own step this skips all 7 units, so a decoded underscore is
            // not taken as the start of another sequence.
            i += 6;
        } else {
            out += pText[i];
        }
    }
    return out;
}

QString kfgXmlDropInvalid(const QString& pText)
{
    QString out;
    out.reserve(pText.size());
    for (qsizetype i = 0; i < pText.size(); ++i) {
        const QChar c = pText[i];
        if (c.isHighSurrogate() && i + 1 < pText.size() && pText[i + 1].isLowSurrogate()) {
            out += c;
            out += pText[++i];
        } else if (kfgXmlCharAllowed(c.unicode())) {
            out += c;
        }
    }
    return out;
}

void kfgXmlStartPart(QXmlStreamWriter& pWriter)
{
    // Automatic formatting would add line breaks and indents between elements, which can count as
    // text.
    pWriter.setAutoFormatting(false);
    pWriter.writeStartDocument(QStringLiteral("1.0"), true);
}
