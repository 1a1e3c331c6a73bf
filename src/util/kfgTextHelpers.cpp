/*
 * Derives comparison and display texts from a caller's text without changing the source.
 * kfgGetSearchKey chains the cleaning steps of kfgText, while kfgWordWrap scans its text once with
 * a current line and a current word. The functions share no state.
 */
#include "util/kfgTextHelpers.h"

#include "util/kfgText.h"

QString kfgGetSearchKey(const QString& pText)
{
    QString text = pText;
    try {
        text = kfgTrimBlanks(text);
        text = kfgNormalizeText(text);
        text = kfgRemoveAccents(text);
        // The loop over the literal also meets its closing null character, which the test below
        // skips.
        for (const char16_t c : u"\\/^%&'\".,-_") {
            if (c != 0)
                text.remove(QChar(c));
        }
        text = kfgUpperCaseChars(text);
    } catch (...) {
        return text;
    }
    return text;
}

QString kfgWordWrap(const QString& pText, int pWidth)
{
    if (pText.size() <= pWidth)
        return pText;
    QString text = pText;
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    text.replace(u'\t', u' ');
    text.replace(QStringLiteral("/"), QStringLiteral("/ "));
    text.replace(QStringLiteral("\\"), QStringLiteral("/ "));
    // One pass only: three blanks become two, so the loop can still meet a blank with no word
    // before it.
    text.replace(QStringLiteral("  "), QStringLiteral(" "));

    const QString lineBreak = QStringLiteral("\r\n");
    QString output;
    QString line;
    QString word;
    for (const QChar c : text) {
        if (c != u' ') {
            word += c;
            continue;
        }
        if (!line.isEmpty() && !word.isEmpty()) {
            // The strict comparison leaves room for the joining blank: at width 10 a line of 4
            // takes a word of 5, but not one of 6.
            if (line.size() + word.size() < pWidth) {
                line += u' ' + word;
            } else {
                output += line + lineBreak;
                line = word;
            }
            word.clear();
        } else if (!line.isEmpty()) {
            if (line.size() >= pWidth) {
                output += line + lineBreak;
                line.clear();
            }
        } else {
            if (word.size() < pWidth)
                line = word;
            else
                output += word + lineBreak;
            word.clear();
        }
    }
    // No blank follows the last word, so the loop leaves it in word and it is placed here by the
    // same width rule.
    if (!line.isEmpty() && !word.isEmpty())
        output += line + (line.size() + word.size() < pWidth ? QStringLiteral(" ") : lineBreak) + word;
    else if (!line.isEmpty())
        output += line;
    else
        output += word;
    return output;
}

QString kfgHintShortcutSuffix(const QString& pText)
{
    try {
        const QString text = kfgTrimBlanks(pText);
        if (!text.contains(u'(') || !text.endsWith(u')'))
            return QString();
        // "Bold (B)" gives the line break and "(B)".
        return QStringLiteral("\r\n") + text.right(3);
    } catch (...) {
        return QString();
    }
}

QString kfgUpperTitle(const QString& pText)
{
    return QStringLiteral("   ") + kfgUpperCaseChars(pText);
}

QString kfgDoubleQuoted(const QString& pText)
{
    return u'"' + pText + u'"';
}
