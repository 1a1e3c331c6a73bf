#pragma once

#include "platform/office/kDocxDocument.h"

#include <QString>

#include <functional>
#include <memory>

class QTemporaryDir;

// The Word class of the Word documents and manual editions. No Word runs: a "started" object
// builds the document in memory (kDocxDocument) and writes it as .docx when it is saved; a view
// action shows a file with the desktop's program. Operations, arguments, results and messages
// are those of Word's automation; the working slots are references into the document.
class kClassMSWord
{
public:
    kClassMSWord();
    ~kClassMSWord();
    kClassMSWord(const kClassMSWord&) = delete;
    kClassMSWord& operator=(const kClassMSWord&) = delete;

    // ---- application and documents -------------------------------------------------------
    // Starts with the version text "16.0" (window class "OpusApp"); true.
    bool cWord_Start(bool pMaximize);
    // True while started (the desktop brings the shown document forward itself).
    bool cWord_BringToFront();
    // False before a start; else true (window places belong to the desktop).
    bool cWord_SetWindowPos(int pLeft, int pTop, int pWidth, int pHeight);
    bool cWord_Maximize();
    // Quits unless a document is still open; true. Not started: shows why, false.
    bool cWord_QuitIfIdle();
    // A new empty document; false with a message before a start.
    bool cDocument_New();
    // Shows the file with the desktop's program; false for a missing file (no message) or
    // when the desktop refuses it (message with the file name).
    bool cDocument_Open(const QString& pFileName);
    // Writes the document as .docx and closes it; false when the save fails (no file is left).
    // OnSaveProgress, when set, is told the whole percent of the file written, up to 100, every
    // few hundredths of a second while a thread of its own writes it (the same percent again
    // while the writer is in one part).
    bool cDocument_SaveAsClose(const QString& pFileName);
    std::function<void(int pPercent)> OnSaveProgress;
    // Closes the document unsaved; false with a message when none is open.
    bool cDocument_CloseNoSave();
    // The window class of a version text.
    static QString FWordWindowClass(const QString& pVersion);

    // ---- page setup, navigation, text (these raise kOfficeError) ---------------------------
    // The generic A4 page with 1.5 cm margins; false with a message when no document is open.
    bool cPageSetup(int pOrientation);
    void FRange_LastParagraph(bool pAddParagraph);
    void FText_Append(const QString& pText);
    void FFont_Set(const QString& pFontName, int pSize, bool pBold, bool pUnderline);
    void FParagraph_Alignment(int pAlignment);
    void cPageBreak();
    void cTable_FromText(const QString& pText, int pTableFormat);
    // Print layout at the percentage; false without a document.
    bool cDocument_Zoom(int pPercentage);
    void cCoverPage(const QString& pTitle, const QString& pSubtitle);
    void cText_Line(const QString& pText, int pSize, bool pBold, bool pUnderline, int pAlignment);
    void cText_Underlined(const QString& pText);
    void cText_Body(const QString& pText);
    void cText_Title(const QString& pText);
    void cText_Subtitle(const QString& pText);

    // ---- pictures ------------------------------------------------------------------------
    // The file as an inline picture in a new paragraph; the file stays. False when it is
    // missing or no picture.
    bool cImage_InsertFile(const QString& pFileName);
    // picturePath floated behind the text and fitted to the page, then deleted; false when it
    // is missing (nothing added) or cannot be inserted (message).
    bool cImage_InsertFitted(bool pFullTop, bool pRotate, int pTop);
    // picturePath inline in a new justified paragraph, centred, then deleted.
    bool cImage_InsertInline();
    // Scales, turns and places the last picture; false when a step fails, when no page setup
    // ran or when the picture has no size.
    bool FImage_FitToPage(bool pFullTop, bool pRotate, int pTop);

    // ---- paragraph styles, fonts and the page-number field ------------------------------
    bool cParagraph_Format(int pStyle, int pAlignment, float pLines, int pBefore, int pAfter, double pIndent);
    bool cParagraph_Font(const QString& pFontName, int pSize, int pColorIndex, bool pBold, bool pItalic, bool pUnderline);
    bool cRange_Font(const kDocxRange& pRange, const QString& pFontName, int pSize, int pColorIndex, bool pBold,
                     bool pItalic, bool pUnderline);
    // As cRange_Font with an RGB colour; a font name that is refused becomes "Arial".
    bool cRange_FontRGB(const kDocxRange& pRange, const QString& pFontName, int pSize, int pColor, bool pBold,
                        bool pItalic, bool pUnderline);
    // "Página ", the page number, " de " and the page count as fields.
    bool FRange_PageNumberField(const kDocxRange& pRange, int pAlignment, bool pLineBreak);

    // ---- paragraph formats and borders -------------------------------------------------
    bool cRange_ParagraphFormat(const kDocxRange& pRange, int pStyle, int pAlignment, float pLines, int pBefore,
                                int pAfter, float pIndent);
    bool cRange_Alignment(const kDocxRange& pRange, int pAlignment);
    // All four outer sides: a set flag draws the side, a clear one removes it.
    bool cRange_Borders(const kDocxRange& pRange, int pLineStyle, int pLineWidth, int pColorIndex, bool pTop,
                        bool pBottom, bool pLeft, bool pRight);
    bool cRange_BordersRGB(const kDocxRange& pRange, int pLineStyle, int pLineWidth, int pColor, bool pTop,
                           bool pBottom, bool pLeft, bool pRight);

    // ---- range blocks ----------------------------------------------------------------------
    // The picture inline at the range; the file stays. False when it is missing or no picture.
    bool FRangeImageImport(const kDocxRange& pRange, const QString& pFileName);
    bool FRange_CurrentParagraph(kDocxRange& pRange);
    bool cParagraph_FontRGB(const QString& pFontName, int pSize, int pColor, bool pBold, bool pItalic, bool pUnderline);
    void FRange_FooterTable(const kDocxRange& pRange, const QString& pLeftText, const QString& pCentreText,
                            const QString& pFontName, int pSize);
    bool cParagraph_Title(const QString& pText, const QString& pFontName, int pSize);
    bool cParagraph_Subtitle(const QString& pText, const QString& pFontName, int pSize);
    bool cParagraph_Date(const QString& pText, const QString& pFontName, int pSize);
    bool cParagraph_Index1(const QString& pText);
    bool cBookmark_Add(const QString& pName);

    // ---- Ezzar page furniture and table of contents --------------------------------------
    // A4 portrait, 1.9 cm sides, 2.9 cm top, 2.54 cm bottom; the Welbo page is the same.
    bool cPageSetup_Ezzar();
    bool cPageSetup_A4();
    // The picture with a rule below in the header (the first page's too when asked); the
    // first page keeps its own header either way. False when the picture is missing.
    bool cHeader_Image(bool pAlsoFirstPage, const QString& pFileName);
    bool cFooter_Table(bool pAlsoFirstPage, const QString& pLeftText, int pSize, const QString& pFontName,
                       const QString& pCentreText);
    void cCoverPage_Ezzar(const QString& pTitle, const QString& pSubtitle, const QString& pFileName,
                          const QString& pBottomLine);
    void cTocPage_Ezzar(const QString& pHeading);
    // The table of contents at "TocBookmark"; false when no bookmark was placed.
    bool cTableOfContents(int pLowestLevel);

    // ---- shared paragraphs, headings, lists and shaded tables ----------------------------
    bool cParagraph_Text(const QString& pText, const QString& pFontName, int pAlignment, int pAfter, int pBefore,
                         float pIndent, bool pUnderline, bool pBold, int pColorIndex, int pSize);
    bool cParagraph_Heading1(const QString& pText, const QString& pFontName, int pAfter, int pBefore, float pIndent,
                             int pColorIndex, int pSize);
    bool cParagraph_Heading2(const QString& pText, const QString& pFontName, int pAfter, int pBefore, float pIndent,
                             int pColorIndex, int pSize);
    bool FParagraph_Body(const QString& pText, float pIndent);
    bool cHeading1_Ezzar(const QString& pText);
    bool cHeading2_Ezzar(const QString& pText);
    bool cParagraph_BodyLevel1(const QString& pText);
    bool cParagraph_BodyLevel2(const QString& pText);
    bool cParagraph_BodyLevel3(const QString& pText);
    // Later lines of the current paragraph move right by the width; the first stays.
    bool cParagraph_HangingIndent(float pWidth);
    // A numbered body paragraph at level 1, 2 or 3 (others as 1); consecutive items count on.
    bool cParagraph_NumberedItem(const QString& pText, int pLevel);
    // Tab-separated rows as a table with a dark-red header row of white centred text.
    void cTable_EzzarTwoColumns(const QString& pText);
    void cTable_EzzarNarrowFirst(const QString& pText);
    bool FShading_Color(const kDocxRange& pRange, int pColor);

    // ---- Welbo links, paragraph markers, cover -------------------------------------------
    // One hyperlink per line (character 11 separates lines, at most ten) at the anchor, each
    // further line in a paragraph of its own; false for a text under 3 characters.
    bool cRange_HyperlinkList(const kDocxRange& pAnchor, const QString& pText);
    bool FLinkList_Split(const QString& pText);
    // A hyperlink to the address at the anchor, the address as its text; false under 3
    // characters. An address that could reach a local file, a share or run a script is written
    // as plain text.
    bool cRange_Hyperlink(const kDocxRange& pAnchor, const QString& pAddress);
    // The identifier goes on the paragraph before the document's last one.
    bool cParagraph_TagPrevious(const QString& pId);
    // Deletes the first paragraph with that identifier; true whether or not one was found.
    bool cParagraph_DeleteById(const QString& pId);
    void cCoverPage_Welbo(const QString& pTitle, const QString& pLabel1, const QString& pValue1, const QString& pLabel2,
                          const QString& pValue2, const QString& pLabel3, const QString& pValue3);
    bool FParagraph_TitleWelbo(const QString& pText);
    bool FParagraph_SubtitleWelbo(const QString& pText, int pSize, int pColor);
    bool cHyperlinkParagraph_Morvaine(const QString& pText, const QString& pFontName, int pSize, int pColorIndex,
                                      bool pBold, bool pUnderline, float pIndent, int pBefore, int pAfter,
                                      int pAlignment);
    // True for an address that may become a link: http, https or mailto.
    static bool FLinkAddressSafe(const QString& pAddress);

    // ---- edition tables ---------------------------------------------------------------------
    // Column widths in whole points from per-cent texts of the text width: product first, then
    // the quotient truncated; the last column takes the rest. Throws for an entry that is no
    // whole number, for no columns and for more than 100.
    QList<int> FTable_ColumnWidths(const QStringList& pWidths) const;
    // A one-cell bar across the text width with the numbered title in upper case, Heading 1.
    bool cTitleBar_Welbo(int pNumber, const QString& pTitle, bool pGrey);
    // Tables from lists of texts: widths in per cent, alignments ("Center" centres), header
    // titles (none: no header row), cells row after row. True once the table stands, whatever
    // its row writers gave.
    bool cTable_Welbo(const QStringList& pWidths, const QStringList& pHeaderAlignments, const QStringList& pHeaders,
                      const QStringList& pDataAlignments, const QStringList& pCells, bool pHyperlinks);
    bool FTableHeader_Welbo(const std::shared_ptr<kDocxTable>& pTable, const QStringList& pAlignments,
                            const QStringList& pHeaders);
    bool FTableRows_Welbo(const std::shared_ptr<kDocxTable>& pTable, const QStringList& pAlignments,
                          const QStringList& pCells);
    // As FTableRows_Welbo, with the third column's texts written as hyperlink lists.
    bool FTableRowsLinks_Welbo(const std::shared_ptr<kDocxTable>& pTable, const QStringList& pAlignments,
                               const QStringList& pCells);
    bool cTable_Morvaine(const QStringList& pWidths, const QStringList& pHeaderAlignments, const QStringList& pHeaders,
                         const QStringList& pDataAlignments, const QStringList& pCells, float pHeaderIndent);
    bool cTable_Quorvel(const QStringList& pWidths, const QStringList& pHeaderAlignments, const QStringList& pHeaders,
                        const QStringList& pDataAlignments, const QStringList& pCells, float pHeaderIndent);
    // A4 portrait with the margins and distances given in centimetres.
    bool cPageSetup_Quorvel(float pLeft, float pRight, float pTop, float pBottom, float pHeader, float pFooter);

    // ---- Quorvel headers, footers, pictures and two-column tables ------------------------
    // Rule, three lines (after an empty one) and the logo in the page's top right corner;
    // the first page's header in its own font when asked. True when the series ran.
    bool cHeader_Quorvel(bool pFirstPage, const QString& pFileName, const QString& pLine1, const QString& pLine2,
                         const QString& pLine3, const QString& pFirstFontName, int pFirstFontSize);
    bool cFooter_Quorvel(bool pFirstPage, const QString& pLeftText, const QString& pCentreText,
                         const QString& pFontName, int pSize);
    // A two-row table, its second row under a grey rule: left text, centre text, page number.
    bool FFooterTable_Quorvel(const kDocxRange& pRange, const QString& pLeftText, const QString& pCentreText,
                              const QString& pFontName, int pSize);
    // A rule under the range's paragraphs.
    bool FRange_HorizontalLine(const kDocxRange& pRange);
    bool FRangeImageImport_TopRight(const kDocxRange& pRange, const QString& pFileName);
    // The last picture behind the text, its right edge and top edge at these distances (cm)
    // from the page's right and top edges; false without page geometry.
    bool FPicture_FloatTopRight(double pRight, double pTop);
    bool cTable_TwoColumns(const QStringList& pWidths, const QStringList& pCells);
    // Label and value pairs, the labels shaded; false when a label has no value.
    bool FTable_TwoColumnsRows(const std::shared_ptr<kDocxTable>& pTable, const QStringList& pCells);

    // ---- document properties -------------------------------------------------------------
    bool cDocProperties_BuiltIn(const QString& pTitle, const QString& pSubject, const QString& pAuthor,
                                const QString& pManager, const QString& pCompany, const QString& pCategory,
                                const QString& pKeywords, const QString& pComments);
    // Name cut to 100 characters, value to 250; false when the name is taken.
    bool cDocProperty_Custom(const QString& pName, const QString& pValue);

    // ---- helpers shared with the callers -------------------------------------------------
    // The style id of a built-in style number; empty for one the document does not define.
    static QString FStyleOfNumber(int pStyle);
    // "RRGGBB" of Word's colour index ("auto" for 0); empty for an unknown index.
    static QString FColorOfIndex(int pColorIndex);
    // "RRGGBB" of red + 256 green + 65536 blue.
    static QString FColorOfRGB(int pColor);
    // The current document being built; null when none is open.
    kDocxDocument* cDocumentTree() const;

    // ---- data ----------------------------------------------------------------------------
    int pageWidth = 0;
    int pageHeight = 0;
    int orientation = 0;
    int leftMargin = 0;
    int rightMargin = 0;
    int topMargin = 0;
    int bottomMargin = 0;
    QString picturePath;
    bool tocBookmarkPlaced = false;
    int tableColumns = 0;
    int tableNextRow = 0;
    int linkLineCount = 0;
    QString linkLines[10];
    QString windowClass;

    // Working slots: the current paragraph (whole, its mark included), the insertion range and
    // the last picture.
    kDocxRange oleParagraph;
    kDocxRange oleRange;
    std::shared_ptr<kDocxPicture> olePicture;

private:
    enum class eHandle
    {
        Empty,
        Running,
        Zero,
    };
    kDocxDocument& FDocument() const;
    void FRequireApplication() const;
    // Reads the page geometry back as whole points.
    void FReadBackGeometry();
    // A new last body paragraph as oleParagraph; oleRange its text, empty.
    void FAddBodyParagraph();
    bool FParagraph_Block(int pStyle, const QString& pText, const QString& pFontName, int pSize, bool pRule);
    // A new last paragraph in the style and format, its font, then the text; oleRange the text.
    void FParagraph_Written(int pStyle, int pAlignment, float pLines, int pBefore, int pAfter, float pIndent,
                            const QString& pFontName, int pSize, int pColorIndex, bool pBold, bool pUnderline,
                            const QString& pText);
    // The dark-red header row of the Ezzar tables; the new table.
    std::shared_ptr<kDocxTable> FTable_Ezzar(const QString& pText);
    void FSetParagraphFormat(kDocxParagraph& pParagraph, const QString& pStyle, int pAlignment, double pLines,
                             int pBefore, int pAfter, double pIndentPoints);
    bool FRange_FontOf(const kDocxRange& pRange, const QString& pFontName, int pSize, const QString& pColor,
                       bool pBold, bool pItalic, bool pUnderline);
    bool FRange_BordersOf(const kDocxRange& pRange, int pLineStyle, int pLineWidth, const QString& pColor, bool pTop,
                          bool pBottom, bool pLeft, bool pRight);

    // The look of the Morvaine and Quorvel tables.
    struct FListLook
    {
        QString Font;
        int Size = 10;
        int HeaderShade = 0;
    };
    bool FTableRows_WelboOf(const std::shared_ptr<kDocxTable>& pTable, const QStringList& pAlignments,
                            const QStringList& pCells, bool pLinks);
    // The text at the range's end, a hyperlink when its address is safe; the inserted range.
    kDocxRange FInsertLink(const kDocxRange& pAt, const QString& pAddress);
    bool FTable_List(const FListLook& pLook, const QStringList& pWidths, const QStringList& pHeaderAlignments,
                     const QStringList& pHeaders, const QStringList& pDataAlignments, const QStringList& pCells,
                     float pHeaderIndent);
    bool FTableHeader_List(const FListLook& pLook, const std::shared_ptr<kDocxTable>& pTable,
                           const QStringList& pAlignments, const QStringList& pHeaders, float pHeaderIndent);
    bool FTableRows_List(const FListLook& pLook, const std::shared_ptr<kDocxTable>& pTable,
                         const QStringList& pAlignments, const QStringList& pCells);
    // The picture at the end of the range; null when the file is missing or is no picture.
    std::shared_ptr<kDocxPicture> FRangeImageInsert(const kDocxRange& pRange, const QString& pFileName);
    // A new table of one row at a new last paragraph, its columns set from the widths.
    std::shared_ptr<kDocxTable> FTable_AddWithWidths(const QStringList& pWidths);
    // The cell (row, column) vertically centred with its text; its range.
    kDocxRange FTable_CellText(const std::shared_ptr<kDocxTable>& pTable, int pRow, int pColumn, const QString& pText);

    eHandle vApplication = eHandle::Empty;
    std::unique_ptr<kDocxDocument> vDocument;
    bool FDocumentOpen = false;
    bool FPageSetUp = false;  // a page setup ran on the current document
    int FOpenCount = 0;       // documents open in the application
    std::unique_ptr<QTemporaryDir> FPictureFolder;
};
