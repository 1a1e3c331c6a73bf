#include "web/kClassFormatHTML.h"

#include "util/kfgTextHelpers.h"

kClassFormatHTML::kClassFormatHTML()
    : LineEnd(QStringLiteral("\n"))
{
}

QString kClassFormatHTML::cEscape(const QString& pText)
{
    QString text = pText;
    // Control characters and non-characters have no place in an HTML page, not even as
    // character references: each becomes the replacement character, so the text stays text.
    for (QChar& character : text) {
        const char16_t code = character.unicode();
        if ((code < 0x20 && code != u'\t' && code != u'\n' && code != u'\f' && code != u'\r')
            || (code >= 0x7F && code <= 0x9F) || (code >= 0xFDD0 && code <= 0xFDEF) || code >= 0xFFFE)
            character = QChar(QChar::ReplacementCharacter);
    }
    text.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    text.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    text.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    text.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
    text.replace(QLatin1Char('\''), QStringLiteral("&#39;"));
    return text;
}

QString kClassFormatHTML::cLink_Icon(const QString& pIconFile) const
{
    try {
        if (pIconFile.size() < 3)
            return QString();
        return QStringLiteral("<link rel=") + kfgDoubleQuoted(QStringLiteral("icon")) + QStringLiteral(" href=")
               + kfgDoubleQuoted(cEscape(pIconFile)) + QStringLiteral(">") + LineEnd;
    } catch (...) {
        return QString();
    }
}

QString kClassFormatHTML::cText_LineBreaks(const QString& pText) const
{
    QString text;
    try {
        text = cEscape(pText);
        text.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
        text.replace(QLatin1Char('\r'), QStringLiteral("<br>"));
        text.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    } catch (...) {
    }
    return text;
}

QString kClassFormatHTML::FCell_Wrap(const QString& pCell) const
{
    try {
        // blanks and control characters (every code up to the blank) are skipped at the start
        qsizetype start = 0;
        while (start < pCell.size() && pCell[start].unicode() <= 0x20)
            ++start;
        if (QStringView(pCell).mid(start, 3).compare(u"<TD", Qt::CaseInsensitive) == 0)
            return pCell;
    } catch (...) {
    }
    return QStringLiteral("<td>") + pCell + QStringLiteral("</td>");
}

QString kClassFormatHTML::cRow_Cells2(const QString& pCell1, const QString& pCell2) const
{
    return QStringLiteral("     <tr>") + FCell_Wrap(pCell1) + FCell_Wrap(pCell2) + QStringLiteral("</tr>");
}

QString kClassFormatHTML::cRow_Cells3(const QString& pCell1, const QString& pCell2, const QString& pCell3) const
{
    return QStringLiteral("     <tr>") + FCell_Wrap(pCell1) + FCell_Wrap(pCell2) + FCell_Wrap(pCell3)
           + QStringLiteral("</tr>");
}

QString kClassFormatHTML::cRow_Cells4(const QString& pCell1, const QString& pCell2, const QString& pCell3,
                                      const QString& pCell4) const
{
    return QStringLiteral("     <tr>") + FCell_Wrap(pCell1) + FCell_Wrap(pCell2) + FCell_Wrap(pCell3)
           + FCell_Wrap(pCell4) + QStringLiteral("</tr>");
}

QString kClassFormatHTML::FCell_LinkWith(const QString& pClass, const QString& pHref, const QString& pTitle,
                                         const QString& pText, const QString& pAfterTitle)
{
    return QStringLiteral("<td class='") + cEscape(pClass) + QStringLiteral("'> <a href='") + cEscape(pHref)
           + QStringLiteral("' title='") + cEscape(pTitle) + pAfterTitle + cEscape(pText)
           + QStringLiteral("</a> </td>");
}

QString kClassFormatHTML::cCell_Link(const QString& pClass, const QString& pHref, const QString& pTitle,
                                     const QString& pText) const
{
    return FCell_LinkWith(pClass, pHref, pTitle, pText, QStringLiteral("'>"));
}

QString kClassFormatHTML::cCell_LinkBlank(const QString& pClass, const QString& pHref, const QString& pTitle,
                                          const QString& pText) const
{
    return FCell_LinkWith(pClass, pHref, pTitle, pText, QStringLiteral("' target='_blank'>"));
}
