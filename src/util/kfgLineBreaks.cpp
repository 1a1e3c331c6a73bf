#include "util/kfgLineBreaks.h"

#include "util/kfgText.h"

#include <QRegularExpression>

#include <array>

namespace {

const QChar kFieldTerminator(0x00A4);

struct Marker
{
    const char16_t* text;  // six characters
    const char16_t* value;
};

// The markers the decoder knows. "<<CL>>", "<<CR>>" and "<<LF>>" are the ones files have always
// carried; the others let a value keep quotes, the terminator, typed markers, and (in backups)
// tabs, runs of blanks, the replacement character and an empty text apart from a missing one.
const std::array<Marker, 10> kMarkers{{
    {u"<<CL>>", u"\r\n"},
    {u"<<CR>>", u"\r"},
    {u"<<LF>>", u"\n"},
    {u"<<QT>>", u"\""},
    {u"<<CU>>", u"\u00A4"},
    {u"<<LT>>", u"<<"},
    {u"<<TB>>", u"\t"},
    {u"<<SP>>", u" "},
    {u"<<RC>>", u"\uFFFD"},
    {u"<<ES>>", u""},
}};

int FHexDigit(QChar pChar)
{
    const char16_t c = pChar.unicode();
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// "<<" two upper-case hexadecimal digits ">>" stands for a control character below 20 hex.
int FControlMarkerAt(const QString& pText, qsizetype pAt)
{
    if (pAt + 6 > pText.size() || pText[pAt] != u'<' || pText[pAt + 1] != u'<' || pText[pAt + 4] != u'>'
        || pText[pAt + 5] != u'>')
        return -1;
    const int high = FHexDigit(pText[pAt + 2]);
    const int low = FHexDigit(pText[pAt + 3]);
    if (high < 0 || low < 0 || high > 1)
        return -1;
    return high * 16 + low;
}

const Marker kControlMarker{u"", u""};

const Marker* FMarkerAt(const QString& pText, qsizetype pAt)
{
    if (pAt + 6 > pText.size() || pText[pAt] != u'<' || pText[pAt + 1] != u'<')
        return nullptr;
    const QStringView piece = QStringView(pText).mid(pAt, 6);
    for (const Marker& marker : kMarkers)
        if (piece == QStringView(marker.text))
            return &marker;
    if (FControlMarkerAt(pText, pAt) >= 0)
        return &kControlMarker;
    return nullptr;
}

}  // namespace

QString kfgEncodeLineBreaks(const QString& pText)
{
    // A typed marker is escaped first, on the text as the user wrote it, so that none of the
    // markers written below can be mistaken for typed text.
    QString text;
    text.reserve(pText.size());
    for (qsizetype i = 0; i < pText.size(); ++i) {
        if (FMarkerAt(pText, i)) {
            text += QStringLiteral("<<LT>>");
            ++i;  // both '<' of the typed marker are covered by "<<LT>>"
            continue;
        }
        text += pText[i];
    }
    text.replace(QStringLiteral("\r\n"), QStringLiteral("<<CL>>"));
    text.replace(QStringLiteral("\n\r"), QStringLiteral("<<CL>>"));
    text.replace(u'\r', QStringLiteral("<<CR>>"));
    text.replace(u'\n', QStringLiteral("<<LF>>"));
    text.replace(u'\t', u' ');
    text.replace(QChar(0x0B), u' ');
    text.replace(u'"', QStringLiteral("<<QT>>"));
    text = kfgControlCharsToBlanks(text, false);
    text.replace(QStringLiteral("  "), QStringLiteral(" "));
    text.replace(QStringLiteral("  "), QStringLiteral(" "));
    text.replace(kFieldTerminator, QStringLiteral("<<CU>>"));
    return text;
}

namespace {

// Whether the text needs no marker at all: no character the backup escapes and no second blank
// of a run. Most values are such, and go to the line whole.
bool FPlainBackupText(const QString& pText)
{
    char16_t previous = 0;
    for (const QChar character : pText) {
        const char16_t c = character.unicode();
        if (c < 0x20 || c == u'<' || c == u'"' || c == 0x00A4 || c == 0xFFFD || (c == u' ' && previous == u' '))
            return false;
        previous = c;
    }
    return true;
}

}  // namespace

void kfgAppendBackupText(QString& pTo, const QString& pText)
{
    if (FPlainBackupText(pText))
        pTo += pText;
    else
        pTo += kfgEncodeBackupText(pText);
}

QString kfgEncodeBackupText(const QString& pText)
{
    QString text;
    text.reserve(pText.size() + 8);
    for (qsizetype i = 0; i < pText.size(); ++i) {
        if (FMarkerAt(pText, i)) {
            text += QStringLiteral("<<LT>>");
            ++i;  // both '<' of the typed marker are covered by "<<LT>>"
            continue;
        }
        const char16_t c = pText[i].unicode();
        if (c == u'\r' && i + 1 < pText.size() && pText[i + 1] == u'\n') {
            text += QStringLiteral("<<CL>>");
            ++i;
        } else if (c == u'\r') {
            text += QStringLiteral("<<CR>>");
        } else if (c == u'\n') {
            text += QStringLiteral("<<LF>>");
        } else if (c == u'\t') {
            text += QStringLiteral("<<TB>>");
        } else if (c == u'"') {
            text += QStringLiteral("<<QT>>");
        } else if (c == 0x00A4) {
            text += QStringLiteral("<<CU>>");
        } else if (c == 0xFFFD) {
            // Readers take a raw replacement character for undecodable bytes.
            text += QStringLiteral("<<RC>>");
        } else if (c < 0x20) {
            text += QStringLiteral("<<%1>>").arg(int(c), 2, 16, QLatin1Char('0')).toUpper();
        } else if (c == u' ' && i > 0 && pText[i - 1] == u' ') {
            text += QStringLiteral("<<SP>>");
        } else {
            text += pText[i];
        }
    }
    return text;
}

QString kfgDecodeLineBreaks(const QString& pText)
{
    // Only a marker (which begins with '<') or a double quote changes a text: most values come
    // back as they are, with no copy.
    if (!pText.contains(u'<') && !pText.contains(u'"'))
        return pText;
    QString result;
    result.reserve(pText.size());
    for (qsizetype i = 0; i < pText.size(); ++i) {
        if (const Marker* marker = FMarkerAt(pText, i)) {
            if (marker == &kControlMarker)
                result += QChar(FControlMarkerAt(pText, i));
            else
                result += QStringView(marker->value);
            i += 5;
            continue;
        }
        // Files have never carried a raw double quote inside a value; earlier readers dropped it.
        if (pText[i] == u'"')
            continue;
        result += pText[i];
    }
    return result;
}

QString kfgControlCharsToBlanks(const QString& pText, bool pAlsoLineBreaks)
{
    QString text = pText;
    try {
        for (char16_t code = 0; code < 32; ++code) {
            if (code == 10 || code == 13)
                continue;
            text.replace(QChar(code), u' ');
        }
        if (pAlsoLineBreaks) {
            text.replace(u'\r', u' ');
            text.replace(u'\n', u' ');
        }
    } catch (...) {
        return text;
    }
    return text;
}

namespace {

}  // namespace

QString kfgExcelCellText(const QString& pText, bool pKeepLineBreaks)
{
    QString text = kfgTrimBlanks(pText).left(30000);
    if (pKeepLineBreaks) {
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(u'\r', u'\n');
    } else {
        text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        text.replace(u'\r', u' ');
        text.replace(u'\n', u' ');
        text.replace(QStringLiteral("    "), QStringLiteral(" "));
        text.replace(QStringLiteral("   "), QStringLiteral(" "));
        text.replace(QStringLiteral("  "), QStringLiteral(" "));
    }
    text.replace(u'\t', u' ');
    text.remove(QChar(0x0B));
    text.replace(u'"', u' ');
    text.replace(kFieldTerminator, u' ');
    // A leading sign would let the cell be read as a formula; a plain negative number cannot be
    // one, and losing its sign would show the wrong value.
    static const QRegularExpression plainNegative(QStringLiteral("^-[0-9]+([.,][0-9]+)?$"));
    if (!text.isEmpty() && !plainNegative.match(text).hasMatch()) {
        const QChar first = text[0];
        if (first == u'=' || first == u'+' || first == u'-' || first == u'@')
            text[0] = u' ';
    }
    return u'"' + text + u'"';
}

QString kfgTextToIdentifier(const QString& pText)
{
    QString text = pText;
    for (const char16_t c : u"!?@#$%&*|[](){}+-=<>.:,; ") {
        if (c != 0)
            text.replace(QChar(c), u'_');
    }
    text.replace(u'/', u'_');
    text.replace(u'\\', u'_');
    text.replace(QStringLiteral("_____"), QStringLiteral("_"));
    text.replace(QStringLiteral("____"), QStringLiteral("_"));
    text.replace(QStringLiteral("___"), QStringLiteral("_"));
    text.replace(QStringLiteral("__"), QStringLiteral("_"));
    text.replace(QStringLiteral("__"), QStringLiteral("_"));
    if (text.startsWith(u'_'))
        text.remove(0, 1);
    if (text.endsWith(u'_'))
        text.chop(1);
    return text;
}
