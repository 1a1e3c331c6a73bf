// The text normaliser of the edition and the two paragraph helpers over Word's paragraph.

#include "manuals/FormExportManualQuorvel.h"

#include "manuals/FormExportManualQuorvel_Support.h"
#include "office/kClassMSWord.h"

// Passes text to the shared normaliser and paragraphs to Word, adding the edition's styles where
// the caller gives none.
QString TfrmExportManualQuorvel::FNormalizeText(const QString& pText, bool pOneLine, bool pEndWithPeriod)
{
    return kmanual::cNormalizeText(pText, pOneLine, pEndWithPeriod);
}

bool TfrmExportManualQuorvel::FWriteParagraph(const QString& pText, int pLevel, bool pBold, bool pUnderline)
{
    return kmanual::cSilent(false, [&] {
        // Levels 1 to 3 take StyleIndent entries 0 to 2, and any other level takes entry 3: level
        // 2 uses entry 1, level 0 entry 3.
        const int entry = pLevel >= 1 && pLevel <= 3 ? pLevel - 1 : 3;
        return MSWord->cParagraph_Text(pText, StyleFontName[3], 3, 6, 6, StyleIndent[entry], pUnderline, pBold,
                                       StyleFontColor[3], StyleFontSize[3]);
    });
}

bool TfrmExportManualQuorvel::FWriteParagraphFormatted(const QString& pText, const QString& pFontName, int pFontSize,
                                                       int pColorIndex, bool pBold, bool pUnderline, float pIndent,
                                                       int pSpaceBefore, int pSpaceAfter, int pAlignment)
{
    return kmanual::cSilent(false, [&] {
        // cParagraph_Text takes the space after before the space before, the reverse of this
        // method's own parameters; swapping them would compile unnoticed.
        return MSWord->cParagraph_Text(pText, pFontName, pAlignment, pSpaceAfter, pSpaceBefore, pIndent, pUnderline,
                                       pBold, pColorIndex, pFontSize);
    });
}
