// Body paragraphs at the four levels, object links and model diagrams.

#include "manuals/FormExportManualMorvaine.h"

#include "office/kClassMSWord.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "repository/kfgRecords.h"
#include "util/kfgConvert.h"
#include "util/kfgFields.h"
#include "util/kfgFolders.h"

// With the formats set by FormActivate, level 2 gives 0.5, and level 0 or 7 gives 1.5. An
// unexpected level therefore never reads outside the array.
float TfrmExportManualMorvaine::FIndentOf(int pLevel) const
{
    return pLevel >= 1 && pLevel <= 3 ? FLeftIndent[pLevel] : FLeftIndent[4];
}

// The level chooses the indent only; font, size and colour are those of level 4 at every level.
// The constants are the alignment 3 and a space of 6 after and before, in the argument order that
// FWriteFormattedParagraph shows. An error raised by Word comes back as false.
bool TfrmExportManualMorvaine::FWriteParagraph(const QString& pText, int pLevel, bool pBold, bool pUnderline)
{
    try {
        return MSWord->cParagraph_Text(pText, FFontName[4], 3, 6, 6, FIndentOf(pLevel), pUnderline, pBold,
                                       FFontColor[4], FFontSize[4]);
    } catch (...) {
        return false;
    }
}

// Looks like the text of FWriteParagraph, but the Word method takes its arguments in another
// order: size before colour and bold before underline. Swapped values of the same type would
// compile without a warning.
bool TfrmExportManualMorvaine::FWriteLinkParagraph(const QString& pText, int pLevel, bool pBold, bool pUnderline)
{
    try {
        return MSWord->cHyperlinkParagraph_Morvaine(pText, FFontName[4], FFontSize[4], FFontColor[4], pBold,
                                                    pUnderline, FIndentOf(pLevel), 6, 6, 3);
    } catch (...) {
        return false;
    }
}

// Takes the whole format from the caller and nothing from the level arrays. The space after goes
// to Word ahead of the space before, the reverse of this method's own order.
bool TfrmExportManualMorvaine::FWriteFormattedParagraph(const QString& pText, const QString& pFontName, int pFontSize,
                                                        int pColorIndex, bool pBold, bool pUnderline,
                                                        float pLeftIndent, int pSpaceBefore, int pSpaceAfter,
                                                        int pAlignment)
{
    try {
        return MSWord->cParagraph_Text(pText, pFontName, pAlignment, pSpaceAfter, pSpaceBefore, pLeftIndent,
                                       pUnderline, pBold, pColorIndex, pFontSize);
    } catch (...) {
        return false;
    }
}

// An object without a row or without links still counts as success and shows the fill text. False
// means that the statement could not run or that an error was raised.
bool TfrmExportManualMorvaine::FWriteObjectLinks(AdoQuery* pQuery, const QString& pObjectID, int pLevel)
{
    try {
        if (!kfgQueryOpen(pQuery,
                          QStringLiteral("SELECT Link1, Link2, Link3, Link1Title, Link2Title, Link3Title FROM dbObject"
                                         " WHERE ObjectID = :ObjectID"),
                          {{QStringLiteral("ObjectID"), pObjectID}}))
            return false;
        if (pQuery->RecordCount() < 1) {
            FWriteParagraph(FFillText, pLevel, false, false);
            return true;
        }
        QString links[3], titles[3];
        for (int k = 0; k < 3; ++k) {
            // Column k holds a link and column k + 3 its title, so Link2 is column 1 and
            // Link2Title column 4. Changing the order of the SELECT list breaks this pairing.
            links[k] = kfgVariantToString(pQuery->Fields(k)->Value());
            titles[k] = kfgVariantToString(pQuery->Fields(k + 3)->Value());
        }
        // Counts the links written and not the slots passed, so blank paragraphs come only between
        // links. With Link1 and Link3 filled the output is title 1, link 1, a blank paragraph,
        // title 3, link 3.
        int written = 0;
        for (int k = 0; k < 3; ++k) {
            if (links[k].isEmpty())
                continue;
            if (written > 0)
                FWriteParagraph(QString(), pLevel, false, false);
            if (!titles[k].isEmpty())
                FWriteParagraph(titles[k], pLevel, true, false);
            FWriteLinkParagraph(links[k], pLevel, false, false);
            ++written;
        }
        if (written == 0)
            FWriteParagraph(FFillText, pLevel, false, false);
        return true;
    } catch (...) {
        return false;
    }
}

// A missing picture is no failure: the heading is followed by a line saying so, and the result is
// true. False is left for a raised error.
bool TfrmExportManualMorvaine::FWriteModelPicture(const QString& pModelID, const QString& pTitle, bool pOwnPage)
{
    try {
        const QString program = kfgProgramFolder();
        QString folder = kfgEnsureFolder(program + QStringLiteral("Image/"), program);
        // The exporter gets folder and name apart while the Word side gets them joined, so the
        // separator must be there for both to mean the same file.
        if (!folder.endsWith(u'/'))
            folder += u'/';
        // A new GUID for each picture keeps two diagrams of one document from sharing a file.
        const QString name = kfgNewGUID();
        MSWord->picturePath = folder + name + QStringLiteral(".emf");
        // Without an exporter set, the test stops at its first half and the picture counts as not
        // available.
        const bool ok = OnExportModelImage
                        && OnExportModelImage(pQueryMain, pModelID, folder, name, QStringLiteral(".emf"), 75);
        auto heading = [&] {
            MSWord->cParagraph_Heading2(pTitle, FFontName[2], FSpaceAfter[2], FSpaceBefore[2], FLeftIndent[2],
                                        FFontColor[2], FFontSize[2]);
        };
        if (ok && pOwnPage) {
            // The break before puts heading and picture on a page of their own, and the break
            // after them keeps the following text off that page.
            MSWord->cPageBreak();
            heading();
            MSWord->cImage_InsertFitted(true, false, 100);
            MSWord->cPageBreak();
        } else if (ok) {
            heading();
            MSWord->cImage_InsertInline();
        } else {
            heading();
            FWriteParagraph(QStringLiteral("Não há imagem disponível"), 2, true, false);
        }
        return true;
    } catch (...) {
        return false;
    }
}
