#pragma once

#include <QString>

// Small pieces of HTML for the web-site page writers: the icon link of a page head, table rows,
// link cells and plain text with its line breaks as "<br>". Plain texts (class names, paths,
// titles, link texts) are escaped; cell texts are markup and go in unchanged.
class kClassFormatHTML
{
public:
    kClassFormatHTML();

    // "&", "<", ">", the double and the single quote as character references ("&" first);
    // control characters (but tab and line breaks) and non-characters as U+FFFD.
    static QString cEscape(const QString& pText);

    // The icon link element followed by LineEnd; empty for a name of fewer than 3 characters.
    QString cLink_Icon(const QString& pIconFile) const;
    // The text escaped, each line break (CR LF, CR or LF) as one "<br>".
    QString cText_LineBreaks(const QString& pText) const;
    QString cRow_Cells2(const QString& pCell1, const QString& pCell2) const;
    QString cRow_Cells3(const QString& pCell1, const QString& pCell2, const QString& pCell3) const;
    QString cRow_Cells4(const QString& pCell1, const QString& pCell2, const QString& pCell3,
                        const QString& pCell4) const;
    // A complete cell ("<td" after leading blanks, any case) as it is; anything else inside td tags.
    QString FCell_Wrap(const QString& pCell) const;
    // A table cell holding one link; all four texts are plain and escaped here.
    QString cCell_Link(const QString& pClass, const QString& pHref, const QString& pTitle,
                       const QString& pText) const;
    // The same cell with a link that opens in a new window.
    QString cCell_LinkBlank(const QString& pClass, const QString& pHref, const QString& pTitle,
                            const QString& pText) const;

    QString LineEnd;

private:
    static QString FCell_LinkWith(const QString& pClass, const QString& pHref, const QString& pTitle,
                                  const QString& pText, const QString& pAfterTitle);
};
