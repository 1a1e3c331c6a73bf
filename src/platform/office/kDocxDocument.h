#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

// A word-processing document held in memory, as the Word class builds it: one section with its
// page, headers and footers (the first page's apart), paragraphs of runs, tables, fields,
// bookmarks, hyperlinks, pictures inline and floating, styles, properties and settings. It does
// what the writers rely on Word for (text that takes its paragraph mark's format, paragraphs
// split by line ends, rows that copy the last row, a paragraph after every table) and is written
// as .docx by kDocxWriter. Lengths are points.

// Character format; an unset member leaves the style's value.
struct kDocxRunFormat
{
    QString Font;
    double Size = 0;      // points; 0 unset
    int Bold = -1;        // -1 unset, 0, 1
    int Italic = -1;
    int Underline = -1;   // -1 unset, 0 none, 1 single
    QString Color;        // "auto", "RRGGBB"; empty unset

    // Takes the members that pFormat sets.
    void cMerge(const kDocxRunFormat& pFormat);
};

// One side of a border; Set false leaves the side as the style has it, On false removes it.
struct kDocxBorder
{
    bool Set = false;
    bool On = false;
    int Size = 4;  // eighths of a point
    QString Color = QStringLiteral("auto");
};

// Sides in the order the file format wants them.
enum eDocxSide
{
    eDocxTop = 0,
    eDocxLeft = 1,
    eDocxBottom = 2,
    eDocxRight = 3,
};

struct kDocxParagraphFormat
{
    QString Style;                          // style id; empty: Normal
    int Alignment = -1;                     // -1 unset, 0 left, 1 centred, 2 right, 3 justified
    std::optional<double> SpaceBefore;
    std::optional<double> SpaceAfter;
    std::optional<double> LeftIndent;
    std::optional<double> FirstLineIndent;  // negative: hanging
    int LineRule = -1;                      // -1 unset, 0 single, 5 multiple of 12 points
    double LineSpacing = 12;                // points, with rule 5
    kDocxBorder Borders[4];
    QString Shading;                        // fill "RRGGBB"; empty none
    int NumberingLevel = -1;                // -1 none; else the level (0..) of the numbered list
    int NumberingList = 0;                  // which numbered list (from 1), each counting from 1
    QList<double> Tabs;                     // left tab stops
};

struct kDocxPicture
{
    int Media = 0;              // index into kDocxDocument::Media
    int Id = 0;                 // drawing id, unique in the document
    double UnscaledWidth = 0;
    double UnscaledHeight = 0;
    double Width = 0;           // as shown (unturned frame)
    double Height = 0;
    bool Floating = false;      // anchored to the page behind the text
    double Left = 0;            // floating: offsets of the unturned frame from the page's edges
    double Top = 0;
    int Rotation = 0;           // degrees
    bool WhiteTransparent = false;
    double LeftRelative = 0;    // floating: the offsets as per cent of the page, when so placed
    double TopRelative = 0;
};

struct kDocxRun
{
    enum class eKind
    {
        Text,
        Tab,
        LineBreak,
        PageBreak,
        Field,    // Text is the stored result
        Picture,
        // A field whose result spans paragraphs: its start (with the code), the separator
        // before the stored result, and its end.
        FieldStart,
        FieldSeparator,
        FieldEnd,
    };
    eKind Kind = eKind::Text;
    QString Text;
    QString FieldCode;
    QString Link;  // hyperlink target; empty none
    kDocxRunFormat Format;
    std::shared_ptr<kDocxPicture> Picture;
};

struct kDocxParagraph
{
    kDocxParagraphFormat Format;
    kDocxRunFormat MarkFormat;
    std::vector<kDocxRun> Runs;
    QStringList Bookmarks;  // bookmarks that cover this paragraph
    QString Id;             // identifier set by the writers; kept in memory only

    // The text of the runs (tab and line break as characters 9 and 11).
    QString cText() const;
};

struct kDocxCell
{
    std::vector<std::shared_ptr<kDocxParagraph>> Paragraphs;
    kDocxBorder Borders[4];
    QString Shading;
    double Width = 0;  // 0: share the table's width
    bool VCenter = false;
};

struct kDocxRow
{
    std::vector<kDocxCell> Cells;
    std::optional<double> Indent;  // the row's own left indent
};

struct kDocxTable
{
    std::vector<kDocxRow> Rows;
    kDocxBorder Borders[4];
    bool InsideLines = true;  // single lines between cells, as a new table has them
    bool ShadedLook = false;  // grid with a shaded header row
    bool AutoFit = false;     // columns fitted to their contents
    double Width = 0;         // 0: the text width
    double Indent = 0;        // the rows' left indent
};

struct kDocxBlock
{
    std::shared_ptr<kDocxParagraph> Paragraph;
    std::shared_ptr<kDocxTable> Table;
};

using kDocxStory = std::vector<kDocxBlock>;

// Part of one paragraph: runs [FirstRun, EndRun) (EndRun -1: to the end) and, when Mark, its
// paragraph mark.
struct kDocxSpan
{
    std::shared_ptr<kDocxParagraph> Paragraph;
    int FirstRun = 0;
    int EndRun = -1;
    bool Mark = false;
};

// What a range of Word reaches: parts of paragraphs, and when Table is set a cell (Row and
// Column from 1), a row (Column 0) or the whole table (Row 0). Story or the In cell is where the
// paragraphs lie.
struct kDocxRange
{
    kDocxStory* Story = nullptr;
    // The cell that holds the spans, when they lie in one (row and column from 1).
    std::shared_ptr<kDocxTable> InTable;
    int InRow = 0;
    int InColumn = 0;
    std::vector<kDocxSpan> Spans;
    std::shared_ptr<kDocxTable> Table;
    int Row = 0;
    int Column = 0;

    bool cEmpty() const { return Spans.empty() && !Table; }
};

struct kDocxProperty
{
    QString Name;
    QString Value;
};

class kDocxDocument
{
public:
    kDocxDocument();

    // ---- page -----------------------------------------------------------------------------
    double PageWidth = 595.3;
    double PageHeight = 841.9;
    int Orientation = 0;
    double LeftMargin = 72;
    double RightMargin = 72;
    double TopMargin = 72;
    double BottomMargin = 72;
    double HeaderDistance = 35.4;
    double FooterDistance = 35.4;
    bool TitlePage = false;  // the first page has its own header and footer
    // Sets A4 in the orientation (the sides swap for landscape).
    void cSetA4(int pOrientation);

    // ---- stories --------------------------------------------------------------------------
    kDocxStory Body;
    kDocxStory Header;
    kDocxStory FirstHeader;
    kDocxStory Footer;
    kDocxStory FirstFooter;

    // ---- what the writers build ---------------------------------------------------------
    // Paragraphs.Add: a new last paragraph of the story with the format of the one before.
    std::shared_ptr<kDocxParagraph> cAddParagraph(kDocxStory& pStory);
    // The last paragraph of the story (one is made when it has none).
    std::shared_ptr<kDocxParagraph> cLastParagraph(kDocxStory& pStory);
    // The paragraph's text without its mark, or with it.
    static kDocxRange cTextRange(kDocxStory* pStory, const std::shared_ptr<kDocxParagraph>& pParagraph, bool pMark);
    // The whole story (a header's or footer's range).
    static kDocxRange cStoryRange(kDocxStory& pStory);
    // InsertAfter: the text at the range's end, in the format of the receiving paragraph's mark;
    // "\r\n", "\r" and "\n" end paragraphs that keep the format, character 11 breaks the line,
    // character 9 is a tab, characters XML cannot hold are left out. Returns the inserted text.
    kDocxRange cInsertAfter(const kDocxRange& pRange, const QString& pText);
    // A field of that code with its stored result at the range's end; returns the field.
    kDocxRange cInsertField(const kDocxRange& pRange, const QString& pCode, const QString& pResult);
    // A page break at the range's end.
    void cInsertPageBreak(const kDocxRange& pRange);
    // A picture at the range's end (the paragraph's last run); throws kOfficeError for a file
    // that is no picture.
    std::shared_ptr<kDocxPicture> cInsertPicture(const kDocxRange& pRange, const QString& pFileName);

    // Tables.Add at the range's paragraph: the table takes the paragraph's place, keeps its
    // formats in every cell, and a paragraph follows it.
    std::shared_ptr<kDocxTable> cAddTable(const kDocxRange& pRange, int pRows, int pColumns);
    // ConvertToTable: the range's paragraphs become rows, their tab-separated parts cells.
    std::shared_ptr<kDocxTable> cConvertToTable(const kDocxRange& pRange);
    // Rows.Add: a new last row with the last row's cell and text formats; returns its number.
    static int cAddRow(kDocxTable& pTable);
    static kDocxRange cCellRange(const std::shared_ptr<kDocxTable>& pTable, int pRow, int pColumn);
    static kDocxRange cTableRange(const std::shared_ptr<kDocxTable>& pTable);
    // A cell's text (Range.Text put): the cell holds the text in one or more paragraphs in the
    // format of its first paragraph.
    void cSetCellText(const kDocxRange& pCell, const QString& pText);

    // ---- formats over a range --------------------------------------------------------------
    static void cSetFont(const kDocxRange& pRange, const kDocxRunFormat& pFormat);
    // The paragraphs the range touches (a table's: every cell paragraph), once each.
    static std::vector<std::shared_ptr<kDocxParagraph>> cParagraphsOf(const kDocxRange& pRange);
    // A paragraph style: the style's own format replaces the paragraph's explicit values.
    static void cSetStyle(kDocxParagraph& pParagraph, const QString& pStyle);
    // Shading of the range: its cells' when it is a table, row or cell, else its paragraphs'.
    static void cSetShading(const kDocxRange& pRange, const QString& pFill);
    // Outer borders of the range: a table's, the cells' of a row or cell, else the paragraphs'.
    static void cSetBorder(const kDocxRange& pRange, eDocxSide pSide, const kDocxBorder& pBorder);

    // A table of contents in place of the body paragraph's content: a TOC field of the heading
    // styles 1 to pLowestLevel whose stored result lists the headings present now, one
    // paragraph each; Word is asked to update fields when it opens the file.
    void cInsertTableOfContents(const std::shared_ptr<kDocxParagraph>& pAt, int pLowestLevel);

    // ---- bookmarks -----------------------------------------------------------------------
    // False when the name is no valid bookmark name.
    bool cAddBookmark(const std::shared_ptr<kDocxParagraph>& pParagraph, const QString& pName);
    bool cHasBookmark(const QString& pName) const;

    // ---- document ------------------------------------------------------------------------
    struct kMedia
    {
        QByteArray Bytes;
        QString Extension;
        QString ContentType;
    };
    std::vector<kMedia> Media;
    int Zoom = 100;
    bool UpdateFieldsOnOpen = false;

    // Built-in properties (Title, Subject, Author, Manager, Company, Category, Keywords,
    // Comments) by name; custom properties in the order added.
    QList<kDocxProperty> BuiltInProperties;
    QList<kDocxProperty> CustomProperties;
    void cSetBuiltInProperty(const QString& pName, const QString& pValue);
    QString cBuiltInProperty(const QString& pName) const;

    // Every paragraph of the body, cells included, in document order.
    std::vector<std::shared_ptr<kDocxParagraph>> cBodyParagraphs() const;

private:
    int FNextPictureId = 1;
};
