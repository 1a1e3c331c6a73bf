// The text normaliser of the edition and the two paragraph helpers over Word's paragraph.

#include "manuals/FormExportManualQuorvel.h"

#include "manuals/FormExportManualQuorvel_Support.h"
#include "office/kClassMSWord.h"

namespace {

// Characters up to code 32 go from both ends.
QString quorvelTrim(const QString& pText)
{
    qsizetype first = 0;
    qsizetype last = pText.size();
    while (first < last && pText[first].unicode() <= 32)
        ++first;
    while (last > first && pText[last - 1].unicode() <= 32)
        --last;
    return pText.mid(first, last - first);
}

}  // namespace

QString TfrmExportManualQuorvel::FNormalizeText(const QString& pText, bool pOneLine, bool pEndWithPeriod)
{
    QString text = quorvelTrim(pText);
    if (pOneLine) {
        text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        text.replace(u'\r', u' ');
        text.replace(u'\n', u' ');
        text.replace(u'\t', u' ');
    }
    text.replace(QChar(11), u' ');
    // One pass per run length, longest first: ten blanks become two, then one.
    for (int run = 9; run >= 2; --run)
        text.replace(QString(run, u' '), QStringLiteral(" "));
    text = quorvelTrim(text);
    if (pEndWithPeriod && !text.isEmpty()) {
        const QChar last = text.back();
        if (last != u'.' && last != u'?' && last != u'!')
            text += u'.';
    }
    return text;
}

bool TfrmExportManualQuorvel::FWriteParagraph(const QString& pText, int pLevel, bool pBold, bool pUnderline)
{
    return quorvel::silent(false, [&] {
        const int entry = pLevel >= 1 && pLevel <= 3 ? pLevel - 1 : 3;
        return MSWord->cParagraph_Text(pText, StyleFontName[3], 3, 6, 6, StyleIndent[entry], pUnderline, pBold,
                                       StyleFontColor[3], StyleFontSize[3]);
    });
}

bool TfrmExportManualQuorvel::FWriteParagraphFormatted(const QString& pText, const QString& pFontName, int pFontSize,
                                                       int pColorIndex, bool pBold, bool pUnderline, float pIndent,
                                                       int pSpaceBefore, int pSpaceAfter, int pAlignment)
{
    return quorvel::silent(false, [&] {
        return MSWord->cParagraph_Text(pText, pFontName, pAlignment, pSpaceAfter, pSpaceBefore, pIndent, pUnderline,
                                       pBold, pColorIndex, pFontSize);
    });
}
