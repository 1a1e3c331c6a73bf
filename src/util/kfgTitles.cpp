/*
 * Formats capital titles and the captions of text objects. Titles are upper-cased and may go
 * through FSpaced; captions are joined first and then tidied by replace passes whose order decides
 * the result.
 */
#include "util/kfgTitles.h"

#include "util/kfgText.h"

namespace {

QString FSpaced(const QString& pText)
{
    QString result;
    result.reserve(pText.size() * 2 + 1);
    // A blank becomes two blanks, every other character a blank and itself: letters stand one
    // blank apart and words three.
    for (const QChar c : pText) {
        result += u' ';
        result += c;
    }
    return result;
}

}  // namespace

QString kfgSpacedTitle(const QString& pText, bool pLead)
{
    // Normalising comes first because FSpaced doubles every blank of a run it is given.
    const QString text = kfgUpperCaseChars(kfgNormalizeText(pText));
    return (pLead ? QStringLiteral("  ") : QString()) + FSpaced(text);
}

QString kfgTitleText(const QString& pText, bool pSpaced, int pIndent)
{
    try {
        const QString upper = kfgUpperCaseChars(pText);
        // A negative indent counts as 0.
        return QString(qMax(0, pIndent), u' ') + (pSpaced ? FSpaced(upper) : upper);
    } catch (...) {
        return pText;
    }
}

QString kfgCaptionNameColonText(const QString& pTypeName, const QString& pName, const QString& pDescription)
{
    QString caption;
    // A name equal to the type name counts as no name.
    if (pName.isEmpty() || pName == pTypeName)
        caption = pDescription.isEmpty() ? pTypeName : pDescription;
    else if (!pDescription.isEmpty())
        caption = kfgNormalizeText(pName) + QStringLiteral(":\r\n") + pDescription;
    else
        caption = pName;
    // Each pass scans once: four blanks become two here and one in the next pass.
    caption.replace(QStringLiteral("   "), QStringLiteral(" "));
    caption.replace(QStringLiteral("  "), QStringLiteral(" "));
    caption.replace(QStringLiteral(" \r\n\r\n"), QStringLiteral("\r\n"));
    caption.replace(QStringLiteral("\r\n\r\n\r\n"), QStringLiteral("\r\n"));
    // The repeat handles what the first pass leaves: nine line breaks become three, then one.
    caption.replace(QStringLiteral("\r\n\r\n\r\n"), QStringLiteral("\r\n"));
    caption.replace(QStringLiteral("\r\n\r\n"), QStringLiteral("\r\n"));
    return caption;
}

QString kfgCaptionNameLineText(const QString& pName, const QString& pDescription)
{
    // An empty description leaves the caption ending in the line break.
    QString caption = kfgNormalizeText(pName) + QStringLiteral("\r\n") + pDescription;
    caption.replace(QStringLiteral("   "), QStringLiteral(" "));
    caption.replace(QStringLiteral("  "), QStringLiteral(" "));
    return caption;
}
