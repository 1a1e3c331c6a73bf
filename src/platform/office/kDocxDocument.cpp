/*
 * Edits a document held in memory as stories of blocks, each block a paragraph or a table, with a
 * paragraph's content split into runs. Callers obtain a range and hand it to the inserting and
 * formatting methods. A range's spans name runs by index, the end excluded and -1 meaning the
 * paragraph's end, so inserting runs earlier in a paragraph shifts what an older span covers. Rows
 * and columns count from 1, and 0 selects all of them. New text takes its look from the
 * paragraph's MarkFormat, which is why several methods update that before inserting.
 */
#include "platform/office/kDocxDocument.h"

#include "platform/office/kOfficeError.h"
#include "platform/office/kOfficePicture.h"
#include "platform/office/kfgOfficeXml.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// The paragraphs a range's container holds: a cell's or a story's.
struct FDocxPlace
{
    // At most one of the two is set. Both point into the live document, so they are for use at
    // once and not for keeping.
    std::vector<std::shared_ptr<kDocxParagraph>>* Cell = nullptr;
    kDocxStory* Story = nullptr;
};

// A cell named by the range itself comes first, then the cell the range was made inside, and the
// story last. The story may be null, which the caller has to check.
FDocxPlace FDocxPlaceOf(const kDocxRange& pRange)
{
    FDocxPlace place;
    if (pRange.Table && pRange.Row > 0 && pRange.Column > 0) {
        place.Cell = &pRange.Table->Rows.at(pRange.Row - 1).Cells.at(pRange.Column - 1).Paragraphs;
        return place;
    }
    if (pRange.InTable) {
        place.Cell = &pRange.InTable->Rows.at(pRange.InRow - 1).Cells.at(pRange.InColumn - 1).Paragraphs;
        return place;
    }
    place.Story = pRange.Story;
    return place;
}

// A range made inside pFrom lies in the same cell.
void FDocxKeepCell(const kDocxRange& pFrom, kDocxRange& pTo)
{
    // Only the place is handed on. pTo.Table is not set, because with it FDocxSpansOf would take
    // the cell's whole content instead of the new range's spans.
    pTo.InTable = pFrom.InTable;
    pTo.InRow = pFrom.InRow;
    pTo.InColumn = pFrom.InColumn;
    if (pFrom.Table && pFrom.Row > 0 && pFrom.Column > 0) {
        pTo.InTable = pFrom.Table;
        pTo.InRow = pFrom.Row;
        pTo.InColumn = pFrom.Column;
    }
}

// Puts pNew right after pAfter in the range's container.
void FDocxInsertAfter(const kDocxRange& pRange, const std::shared_ptr<kDocxParagraph>& pAfter,
                      const std::shared_ptr<kDocxParagraph>& pNew)
{
    const FDocxPlace place = FDocxPlaceOf(pRange);
    if (place.Cell) {
        auto at = std::find(place.Cell->begin(), place.Cell->end(), pAfter);
        // In a cell a paragraph that is not found puts the new one at the end; in a story the same
        // case throws.
        place.Cell->insert(at == place.Cell->end() ? at : at + 1, pNew);
        return;
    }
    if (!place.Story)
        throw kOfficeError(QStringLiteral("The range lies in no story"));
    auto at = std::find_if(place.Story->begin(), place.Story->end(),
                           [&](const kDocxBlock& pBlock) { return pBlock.Paragraph == pAfter; });
    if (at == place.Story->end())
        throw kOfficeError(QStringLiteral("The paragraph is not in the range's story"));
    place.Story->insert(at + 1, kDocxBlock{pNew, nullptr});
}

// Runs and bookmarks are not copied, so the new paragraph starts empty and a bookmark name does
// not come to stand in two places.
std::shared_ptr<kDocxParagraph> FDocxFormattedCopy(const kDocxParagraph& pModel)
{
    auto paragraph = std::make_shared<kDocxParagraph>();
    paragraph->Format = pModel.Format;
    paragraph->MarkFormat = pModel.MarkFormat;
    return paragraph;
}

// The runs of a piece of text without line ends: tabs, line breaks (character 11) and text.
void FDocxAppendRuns(std::vector<kDocxRun>& pRuns, const QString& pText, const kDocxRunFormat& pFormat)
{
    QString chunk;
    auto flush = [&] {
        // The test for emptiness follows the clean-up, so a chunk with nothing left after it adds
        // no run.
        chunk = kfgXmlDropInvalid(chunk);
        if (!chunk.isEmpty()) {
            kDocxRun run;
            run.Text = chunk;
            run.Format = pFormat;
            pRuns.push_back(run);
        }
        chunk.clear();
    };
    for (const QChar c : pText) {
        if (c.unicode() == 9 || c.unicode() == 11) {
            flush();
            kDocxRun run;
            run.Kind = c.unicode() == 9 ? kDocxRun::eKind::Tab : kDocxRun::eKind::LineBreak;
            run.Format = pFormat;
            pRuns.push_back(run);
        } else {
            chunk += c;
        }
    }
    flush();
}

// The spans a range covers now: a table range reaches every paragraph of its cells, marks
// included, as they stand at the time of the call.
std::vector<kDocxSpan> FDocxSpansOf(const kDocxRange& pRange)
{
    if (!pRange.Table)
        return pRange.Spans;
    // A row or column of 0 leaves its filter open: row 2 with column 0 gives the paragraphs of
    // every cell in the second row.
    std::vector<kDocxSpan> spans;
    for (int row = 1; row <= int(pRange.Table->Rows.size()); ++row) {
        if (pRange.Row > 0 && row != pRange.Row)
            continue;
        const kDocxRow& cells = pRange.Table->Rows[row - 1];
        for (int column = 1; column <= int(cells.Cells.size()); ++column) {
            if (pRange.Column > 0 && column != pRange.Column)
                continue;
            for (const auto& paragraph : cells.Cells[column - 1].Paragraphs)
                spans.push_back(kDocxSpan{paragraph, 0, -1, true});
        }
    }
    return spans;
}

// The insertion point of a range: its last span's end.
const kDocxSpan& FDocxEnd(const kDocxRange& pRange)
{
    if (pRange.Spans.empty())
        throw kOfficeError(QStringLiteral("The range holds no text position"));
    // These are the spans stored in the range, not those FDocxSpansOf would find now. The
    // reference belongs to the range and must not outlive it.
    return pRange.Spans.back();
}

// Resolves the open end and limits one that is too large: in a paragraph of 3 runs, both -1 and 5
// give 3.
int FDocxEndRun(const kDocxSpan& pSpan)
{
    const int count = int(pSpan.Paragraph->Runs.size());
    return pSpan.EndRun < 0 || pSpan.EndRun > count ? count : pSpan.EndRun;
}

}  // namespace

// Takes over only what pFormat sets. An empty name or colour, a size of 0 and a negative flag
// count as unset, so Bold 0 switches bold off while Bold -1 leaves it as it was.
void kDocxRunFormat::cMerge(const kDocxRunFormat& pFormat)
{
    if (!pFormat.Font.isEmpty())
        Font = pFormat.Font;
    if (pFormat.Size > 0)
        Size = pFormat.Size;
    if (pFormat.Bold >= 0)
        Bold = pFormat.Bold;
    if (pFormat.Italic >= 0)
        Italic = pFormat.Italic;
    if (pFormat.Underline >= 0)
        Underline = pFormat.Underline;
    if (!pFormat.Color.isEmpty())
        Color = pFormat.Color;
}

// Tabs and line breaks come back as characters 9 and 11, the same ones FDocxAppendRuns turns into
// runs. A field gives its result and not its code; pictures, page breaks and the marks around a
// table of contents give nothing.
QString kDocxParagraph::cText() const
{
    QString text;
    for (const kDocxRun& run : Runs) {
        switch (run.Kind) {
        case kDocxRun::eKind::Text:
        case kDocxRun::eKind::Field:
            text += run.Text;
            break;
        case kDocxRun::eKind::Tab:
            text += QChar(9);
            break;
        case kDocxRun::eKind::LineBreak:
            text += QChar(11);
            break;
        default:
            break;
        }
    }
    return text;
}

kDocxDocument::kDocxDocument()
{
    // The body starts with one empty paragraph, so there is a place to insert at from the
    // beginning.
    Body.push_back(kDocxBlock{std::make_shared<kDocxParagraph>(), nullptr});
}

void kDocxDocument::cSetA4(int pOrientation)
{
    // 1 gives the wide page; every other value gives the upright one.
    Orientation = pOrientation;
    // A4 as Word reports it, in points.
    PageWidth = pOrientation == 1 ? 841.9 : 595.3;
    PageHeight = pOrientation == 1 ? 595.3 : 841.9;
}

// The new paragraph carries on the format of the story's last one. After a table, or in an empty
// story, it starts plain.
std::shared_ptr<kDocxParagraph> kDocxDocument::cAddParagraph(kDocxStory& pStory)
{
    std::shared_ptr<kDocxParagraph> paragraph;
    if (!pStory.empty() && pStory.back().Paragraph)
        paragraph = FDocxFormattedCopy(*pStory.back().Paragraph);
    else
        paragraph = std::make_shared<kDocxParagraph>();
    pStory.push_back(kDocxBlock{paragraph, nullptr});
    return paragraph;
}

// Reuses the last paragraph and adds one only when the story is empty or ends with a table, so
// calling it again changes nothing.
std::shared_ptr<kDocxParagraph> kDocxDocument::cLastParagraph(kDocxStory& pStory)
{
    if (pStory.empty() || !pStory.back().Paragraph)
        pStory.push_back(kDocxBlock{std::make_shared<kDocxParagraph>(), nullptr});
    return pStory.back().Paragraph;
}

// The span covers all runs of the paragraph, including those added later, as its end stays open.
// pMark decides whether formatting also reaches the mark, and with it text inserted afterwards.
kDocxRange kDocxDocument::cTextRange(kDocxStory* pStory, const std::shared_ptr<kDocxParagraph>& pParagraph, bool pMark)
{
    kDocxRange range;
    range.Story = pStory;
    range.Spans.push_back(kDocxSpan{pParagraph, 0, -1, pMark});
    return range;
}

kDocxRange kDocxDocument::cStoryRange(kDocxStory& pStory)
{
    // Without a paragraph the range would have no span, and every insertion through it would throw
    // in FDocxEnd.
    if (pStory.empty())
        pStory.push_back(kDocxBlock{std::make_shared<kDocxParagraph>(), nullptr});
    kDocxRange range;
    range.Story = &pStory;
    // Only paragraphs standing directly in the story get a span; the text inside its tables is
    // left out.
    for (const kDocxBlock& block : pStory)
        if (block.Paragraph)
            range.Spans.push_back(kDocxSpan{block.Paragraph, 0, -1, true});
    return range;
}

// Inserts at the end of the range and splits the paragraph at each line end. With runs x and y,
// the insertion point between them and the text A, line end, B, the old paragraph ends as x A and
// a new one after it holds B y. The result covers A with its paragraph mark, and B without one.
kDocxRange kDocxDocument::cInsertAfter(const kDocxRange& pRange, const QString& pText)
{
    const kDocxSpan& end = FDocxEnd(pRange);
    std::shared_ptr<kDocxParagraph> current = end.Paragraph;
    const int position = FDocxEndRun(end);
    // What followed the insertion point moves behind the inserted text.
    std::vector<kDocxRun> tail(current->Runs.begin() + position, current->Runs.end());
    current->Runs.erase(current->Runs.begin() + position, current->Runs.end());

    // Split by hand: a text with a lone surrogate is no valid input for a regular expression.
    QStringList pieces(QString{});
    for (qsizetype i = 0; i < pText.size(); ++i) {
        const QChar c = pText.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // A carriage return with a line feed behind it is one line end, so the pair adds one
            // paragraph and not two.
            if (c == QLatin1Char('\r') && i + 1 < pText.size() && pText.at(i + 1) == QLatin1Char('\n'))
                ++i;
            pieces << QString();
        } else {
            pieces.last() += c;
        }
    }
    kDocxRange inserted;
    inserted.Story = pRange.Story;
    FDocxKeepCell(pRange, inserted);
    int first = position;
    for (int i = 0; i < pieces.size(); ++i) {
        if (i > 0) {
            // The paragraph is finished here, so its span takes in the mark; the last piece has no
            // line end and is recorded without one.
            inserted.Spans.push_back(kDocxSpan{current, first, int(current->Runs.size()), true});
            // Each further paragraph copies the one before it, so the format runs through the
            // whole inserted text.
            auto next = FDocxFormattedCopy(*current);
            FDocxInsertAfter(pRange, current, next);
            current = next;
            first = 0;
        }
        FDocxAppendRuns(current->Runs, pieces[i], current->MarkFormat);
    }
    // Recorded before the tail is put back; otherwise the range would also cover the runs that
    // stood behind the insertion point.
    inserted.Spans.push_back(kDocxSpan{current, first, int(current->Runs.size()), false});
    current->Runs.insert(current->Runs.end(), tail.begin(), tail.end());
    return inserted;
}

// The field is a single run holding both code and result. The range returned covers just that run:
// put in at index 2, it spans 2 to 3, ready for formatting on its own.
kDocxRange kDocxDocument::cInsertField(const kDocxRange& pRange, const QString& pCode, const QString& pResult)
{
    const kDocxSpan& end = FDocxEnd(pRange);
    kDocxRun run;
    run.Kind = kDocxRun::eKind::Field;
    run.FieldCode = pCode;
    run.Text = pResult;
    run.Format = end.Paragraph->MarkFormat;
    const int position = FDocxEndRun(end);
    end.Paragraph->Runs.insert(end.Paragraph->Runs.begin() + position, run);
    kDocxRange field;
    field.Story = pRange.Story;
    FDocxKeepCell(pRange, field);
    field.Spans = {kDocxSpan{end.Paragraph, position, position + 1, false}};
    return field;
}

// The break is a run within the paragraph, which is not split; runs behind the insertion point
// follow the break.
void kDocxDocument::cInsertPageBreak(const kDocxRange& pRange)
{
    const kDocxSpan& end = FDocxEnd(pRange);
    kDocxRun run;
    run.Kind = kDocxRun::eKind::PageBreak;
    run.Format = end.Paragraph->MarkFormat;
    end.Paragraph->Runs.insert(end.Paragraph->Runs.begin() + FDocxEndRun(end), run);
}

std::shared_ptr<kDocxPicture> kDocxDocument::cInsertPicture(const kDocxRange& pRange, const QString& pFileName)
{
    const kDocxSpan& end = FDocxEnd(pRange);
    // Reading comes before any change, so an exception from it leaves the document as it was.
    const kOfficePicture read = kOfficePicture::cRead(pFileName);
    auto picture = std::make_shared<kDocxPicture>();
    // The index of the entry added by the next statement, so it has to be taken before the push;
    // the first entry gets 0.
    picture->Media = int(Media.size());
    Media.push_back(kMedia{read.Bytes, read.Extension, read.ContentType});
    picture->Id = FNextPictureId++;
    picture->UnscaledWidth = picture->Width = read.UnscaledWidth;
    picture->UnscaledHeight = picture->Height = read.UnscaledHeight;
    kDocxRun run;
    run.Kind = kDocxRun::eKind::Picture;
    run.Picture = picture;
    run.Format = end.Paragraph->MarkFormat;
    end.Paragraph->Runs.insert(end.Paragraph->Runs.begin() + FDocxEndRun(end), run);
    // The caller and the run share this object, so a size the caller sets on it afterwards is the
    // document's size for the picture.
    return picture;
}

std::shared_ptr<kDocxTable> kDocxDocument::cAddTable(const kDocxRange& pRange, int pRows, int pColumns)
{
    // Checked before anything is built, so a refused size leaves the story untouched.
    if (pRows < 1 || pColumns < 1 || pRows > 32767 || pColumns > 63)
        throw kOfficeError(QStringLiteral("A table needs 1 to 32767 rows and 1 to 63 columns"));
    const std::vector<kDocxSpan> spans = FDocxSpansOf(pRange);
    if (spans.empty() || !pRange.Story || (pRange.Table && pRange.Row > 0))
        throw kOfficeError(QStringLiteral("A table needs a paragraph of a story"));
    const std::shared_ptr<kDocxParagraph> at = spans.front().Paragraph;
    // Only the story's own blocks are searched. A paragraph inside a cell is not among them, so a
    // range in a cell ends in the exception below and tables do not nest this way.
    auto block = std::find_if(pRange.Story->begin(), pRange.Story->end(),
                              [&](const kDocxBlock& pBlock) { return pBlock.Paragraph == at; });
    if (block == pRange.Story->end())
        throw kOfficeError(QStringLiteral("The paragraph is not in the range's story"));
    auto table = std::make_shared<kDocxTable>();
    table->Rows.resize(pRows);
    for (kDocxRow& row : table->Rows) {
        row.Cells.resize(pColumns);
        // Each cell needs at least one paragraph: cSetCellText and cAddRow take the first without
        // asking.
        for (kDocxCell& cell : row.Cells)
            cell.Paragraphs.push_back(FDocxFormattedCopy(*at));
    }
    // The paragraph stays behind the table, so that the table is never the story's last block.
    pRange.Story->insert(block, kDocxBlock{nullptr, table});
    return table;
}

// Each paragraph becomes a row and each tab starts a new cell. Two paragraphs, one with a, tab, b
// and one with c, give two rows of two cells, the last cell empty. The runs keep their formats;
// the source paragraphs leave the story.
std::shared_ptr<kDocxTable> kDocxDocument::cConvertToTable(const kDocxRange& pRange)
{
    if (!pRange.Story || pRange.Table)
        throw kOfficeError(QStringLiteral("Only text of a story converts to a table"));
    std::vector<std::shared_ptr<kDocxParagraph>> sources;
    // A span with neither runs nor mark adds no row. cInsertAfter returns such a span last when
    // its text ends with a line end. Neighbouring spans of one paragraph count as one row.
    for (const kDocxSpan& span : pRange.Spans)
        if (span.Mark || FDocxEndRun(span) > span.FirstRun)
            if (sources.empty() || sources.back() != span.Paragraph)
                sources.push_back(span.Paragraph);
    if (sources.empty())
        throw kOfficeError(QStringLiteral("No text to convert to a table"));
    auto table = std::make_shared<kDocxTable>();
    size_t columns = 1;
    for (const auto& source : sources) {
        kDocxRow row;
        auto cell = FDocxFormattedCopy(*source);
        // All runs of the paragraph are taken, even if the span covers only some, because the
        // paragraph itself is removed below.
        for (const kDocxRun& run : source->Runs) {
            if (run.Kind == kDocxRun::eKind::Tab) {
                row.Cells.push_back(kDocxCell{});
                row.Cells.back().Paragraphs.push_back(cell);
                cell = FDocxFormattedCopy(*source);
            } else {
                cell->Runs.push_back(run);
            }
        }
        // Closes the cell behind the last tab: a paragraph with two tabs gives three cells, an
        // empty one gives a single empty cell.
        row.Cells.push_back(kDocxCell{});
        row.Cells.back().Paragraphs.push_back(cell);
        columns = std::max(columns, row.Cells.size());
        table->Rows.push_back(row);
    }
    // Short rows are filled up to the widest, so every row of the new table has the same number of
    // cells.
    for (kDocxRow& row : table->Rows)
        while (row.Cells.size() < columns) {
            row.Cells.push_back(kDocxCell{});
            row.Cells.back().Paragraphs.push_back(FDocxFormattedCopy(*sources.back()));
        }
    kDocxStory& story = *pRange.Story;
    // The search comes before the first change, so the exception below leaves the story whole.
    auto first = std::find_if(story.begin(), story.end(),
                              [&](const kDocxBlock& pBlock) { return pBlock.Paragraph == sources.front(); });
    if (first == story.end())
        throw kOfficeError(QStringLiteral("The text is not in the range's story"));
    // Kept as an index because erasing invalidates iterators. Nothing in front of it is removed,
    // so it still marks the place for the table; blocks between the sources that are not sources
    // themselves end up behind the table.
    const auto index = first - story.begin();
    const auto removed = std::remove_if(story.begin() + index, story.end(), [&](const kDocxBlock& pBlock) {
        return pBlock.Paragraph && std::find(sources.begin(), sources.end(), pBlock.Paragraph) != sources.end();
    });
    story.erase(removed, story.end());
    story.insert(story.begin() + index, kDocxBlock{nullptr, table});
    // Keeps a paragraph behind the table, the same rule cAddTable follows.
    if (story.back().Table)
        story.push_back(kDocxBlock{FDocxFormattedCopy(*sources.back()), nullptr});
    return table;
}

// Appends a row shaped like the last one: its cells, borders, shading, widths and paragraph
// formats, but none of its text. The result is the new row's number counted from 1, ready for
// cCellRange.
int kDocxDocument::cAddRow(kDocxTable& pTable)
{
    if (pTable.Rows.empty())
        throw kOfficeError(QStringLiteral("A table without rows"));
    // This reference points into Rows, and push_back may move the rows, so it is not to be used
    // after the new row is added.
    const kDocxRow& last = pTable.Rows.back();
    kDocxRow row;
    for (const kDocxCell& model : last.Cells) {
        kDocxCell cell;
        std::copy(std::begin(model.Borders), std::end(model.Borders), std::begin(cell.Borders));
        cell.Shading = model.Shading;
        cell.Width = model.Width;
        cell.VCenter = model.VCenter;
        // Text typed into the new cell should look like the text above it, so the first run's
        // format is laid over that of the mark.
        auto paragraph = FDocxFormattedCopy(*model.Paragraphs.front());
        if (!model.Paragraphs.front()->Runs.empty())
            paragraph->MarkFormat.cMerge(model.Paragraphs.front()->Runs.front().Format);
        cell.Paragraphs.push_back(paragraph);
        row.Cells.push_back(cell);
    }
    row.Indent = last.Indent;
    pTable.Rows.push_back(row);
    return int(pTable.Rows.size());
}

// The column is checked against its own row, as rows may differ in length. Story stays unset in
// the range, so cAddTable and cConvertToTable refuse it, while insertions find the cell through
// Table, Row and Column.
kDocxRange kDocxDocument::cCellRange(const std::shared_ptr<kDocxTable>& pTable, int pRow, int pColumn)
{
    if (!pTable || pRow < 1 || pRow > int(pTable->Rows.size()) || pColumn < 1
        || pColumn > int(pTable->Rows[pRow - 1].Cells.size()))
        throw kOfficeError(QStringLiteral("The requested member of the collection does not exist"));
    kDocxRange range;
    range.Table = pTable;
    range.Row = pRow;
    range.Column = pColumn;
    range.Spans = FDocxSpansOf(range);
    return range;
}

// With no row or column set, the range stands for the whole table. The formatting methods look up
// its cells anew at each call, so rows added later are reached too; the stored spans serve
// insertions.
kDocxRange kDocxDocument::cTableRange(const std::shared_ptr<kDocxTable>& pTable)
{
    kDocxRange range;
    range.Table = pTable;
    range.Spans = FDocxSpansOf(range);
    return range;
}

void kDocxDocument::cSetCellText(const kDocxRange& pCell, const QString& pText)
{
    if (!pCell.Table || pCell.Row < 1 || pCell.Column < 1)
        throw kOfficeError(QStringLiteral("Not a cell"));
    auto& paragraphs = pCell.Table->Rows.at(pCell.Row - 1).Cells.at(pCell.Column - 1).Paragraphs;
    const std::shared_ptr<kDocxParagraph> first = paragraphs.front();
    // Has to come before the runs are cleared: cInsertAfter formats new text by the mark, so this
    // is how the replaced text's look survives.
    if (!first->Runs.empty())
        first->MarkFormat.cMerge(first->Runs.front().Format);
    first->Runs.clear();
    // The cell goes down to its first paragraph; line ends in the new text add further ones again.
    paragraphs.erase(paragraphs.begin() + 1, paragraphs.end());
    // The spans stored in pCell may name paragraphs just removed, so the copy gets a fresh one. It
    // keeps the table, row and column, which steer further paragraphs into this cell.
    kDocxRange at = pCell;
    at.Spans = {kDocxSpan{first, 0, -1, false}};
    cInsertAfter(at, pText);
}

// Merges the format into whole runs and never splits one. Attributes that pFormat leaves unset
// stay as each run had them.
void kDocxDocument::cSetFont(const kDocxRange& pRange, const kDocxRunFormat& pFormat)
{
    for (const kDocxSpan& span : FDocxSpansOf(pRange)) {
        const int end = FDocxEndRun(span);
        for (int i = std::max(0, span.FirstRun); i < end; ++i)
            span.Paragraph->Runs[i].Format.cMerge(pFormat);
        // The mark's format is what later insertions copy, so they follow the new font only if the
        // span includes the mark.
        if (span.Mark)
            span.Paragraph->MarkFormat.cMerge(pFormat);
    }
}

// Gives each paragraph once, in the order of first appearance, even when several spans lie in it.
std::vector<std::shared_ptr<kDocxParagraph>> kDocxDocument::cParagraphsOf(const kDocxRange& pRange)
{
    std::vector<std::shared_ptr<kDocxParagraph>> paragraphs;
    for (const kDocxSpan& span : FDocxSpansOf(pRange))
        if (std::find(paragraphs.begin(), paragraphs.end(), span.Paragraph) == paragraphs.end())
            paragraphs.push_back(span.Paragraph);
    return paragraphs;
}

// Replaces the whole paragraph format, so borders, indents, alignment and shading set earlier are
// gone. The style has to be set first and the rest after it. Runs and the mark's format stay.
void kDocxDocument::cSetStyle(kDocxParagraph& pParagraph, const QString& pStyle)
{
    kDocxParagraphFormat format;
    format.Style = pStyle;
    pParagraph.Format = format;
}

void kDocxDocument::cSetBorder(const kDocxRange& pRange, eDocxSide pSide, const kDocxBorder& pBorder)
{
    // Text ranges, those inside a cell included, have no Table and set the border on their
    // paragraphs, not on the cell.
    if (!pRange.Table) {
        for (const auto& paragraph : cParagraphsOf(pRange))
            paragraph->Format.Borders[pSide] = pBorder;
        return;
    }
    // For a whole table the border is stored once on the table itself; the cells' own borders are
    // not touched.
    if (pRange.Row == 0) {
        pRange.Table->Borders[pSide] = pBorder;
        return;
    }
    auto& cells = pRange.Table->Rows.at(pRange.Row - 1).Cells;
    if (pRange.Column > 0) {
        cells.at(pRange.Column - 1).Borders[pSide] = pBorder;
        return;
    }
    // A row's outer sides: top and bottom of every cell, left of the first, right of the last.
    if (pSide == eDocxLeft)
        cells.front().Borders[pSide] = pBorder;
    else if (pSide == eDocxRight)
        cells.back().Borders[pSide] = pBorder;
    else
        for (kDocxCell& cell : cells)
            cell.Borders[pSide] = pBorder;
}

void kDocxDocument::cSetShading(const kDocxRange& pRange, const QString& pFill)
{
    if (!pRange.Table) {
        for (const auto& paragraph : cParagraphsOf(pRange))
            paragraph->Format.Shading = pFill;
        return;
    }
    // Unlike a border, the fill of a whole table goes into each cell it has now. A row added later
    // gets its fill from the last row, through cAddRow.
    for (int row = 1; row <= int(pRange.Table->Rows.size()); ++row) {
        if (pRange.Row > 0 && row != pRange.Row)
            continue;
        auto& cells = pRange.Table->Rows[row - 1].Cells;
        for (int column = 1; column <= int(cells.size()); ++column)
            if (pRange.Column == 0 || column == pRange.Column)
                cells[column - 1].Shading = pFill;
    }
}

// Builds the field over one or more paragraphs. With two headings, pAt holds the start, the
// separator and the first heading's text, and a new paragraph behind it holds the second text and
// the end. Without headings, all three marks stand in pAt. Whatever pAt held before is replaced.
void kDocxDocument::cInsertTableOfContents(const std::shared_ptr<kDocxParagraph>& pAt, int pLowestLevel)
{
    // Limits the depth to the three levels handled here: 0 becomes 1 and 9 becomes 3.
    const int lowest = std::clamp(pLowestLevel, 1, 3);
    std::vector<std::pair<int, QString>> entries;
    // The headings are read before pAt changes, since pAt is itself a body paragraph. Headings
    // inside table cells are found as well.
    for (const auto& paragraph : cBodyParagraphs())
        for (int level = 1; level <= lowest; ++level)
            if (paragraph->Format.Style == QStringLiteral("Heading%1").arg(level))
                entries.emplace_back(level, paragraph->cText());
    kDocxRange at = cTextRange(&Body, pAt, false);
    // Only the body's own blocks count, so a paragraph in a cell is refused, and this happens
    // before pAt loses its runs.
    if (std::find_if(Body.begin(), Body.end(), [&](const kDocxBlock& pBlock) { return pBlock.Paragraph == pAt; }) == Body.end())
        throw kOfficeError(QStringLiteral("The table of contents goes into a body paragraph"));
    auto run = [&](kDocxRun::eKind pKind, const QString& pText = QString()) {
        kDocxRun made;
        made.Kind = pKind;
        made.Text = pText;
        made.Format = pAt->MarkFormat;
        if (pKind == kDocxRun::eKind::FieldStart)
            made.FieldCode = QStringLiteral("TOC \\o \"1-%1\" \\h").arg(lowest);
        return made;
    };
    pAt->Runs = {run(kDocxRun::eKind::FieldStart), run(kDocxRun::eKind::FieldSeparator)};
    std::shared_ptr<kDocxParagraph> last = pAt;
    for (size_t i = 0; i < entries.size(); ++i) {
        std::shared_ptr<kDocxParagraph> entry = pAt;
        if (i > 0) {
            // Copied from pAt, which carries the first entry's format by now; the style is then
            // set to this entry's own level.
            entry = FDocxFormattedCopy(*pAt);
            FDocxInsertAfter(at, last, entry);
        }
        entry->Format.Style = QStringLiteral("TOC%1").arg(entries[i].first);
        entry->Format.LeftIndent.reset();
        entry->Format.FirstLineIndent.reset();
        entry->Format.Alignment = 0;
        entry->Runs.push_back(run(kDocxRun::eKind::Text, entries[i].second));
        last = entry;
    }
    last->Runs.push_back(run(kDocxRun::eKind::FieldEnd));
    // The entries written here hold heading texts without page numbers, so the fields are to be
    // renewed when the document is opened.
    UpdateFieldsOnOpen = true;
}

bool kDocxDocument::cAddBookmark(const std::shared_ptr<kDocxParagraph>& pParagraph, const QString& pName)
{
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z][A-Za-z0-9_]{0,39}$"));
    // A refused name returns before the removal below, so a bookmark that already exists keeps its
    // place.
    if (!pParagraph || !valid.match(pName).hasMatch())
        return false;
    // A name already used moves to the new place, as Word moves it.
    for (const auto& paragraph : cBodyParagraphs())
        paragraph->Bookmarks.removeAll(pName);
    pParagraph->Bookmarks << pName;
    return true;
}

bool kDocxDocument::cHasBookmark(const QString& pName) const
{
    for (const auto& paragraph : cBodyParagraphs())
        if (paragraph->Bookmarks.contains(pName))
            return true;
    return false;
}

void kDocxDocument::cSetBuiltInProperty(const QString& pName, const QString& pValue)
{
    // A known name gets its new value in place, so each name stands once and the order of first
    // setting is kept. Names are compared with regard to case.
    for (kDocxProperty& property : BuiltInProperties)
        if (property.Name == pName) {
            property.Value = pValue;
            return;
        }
    BuiltInProperties << kDocxProperty{pName, pValue};
}

QString kDocxDocument::cBuiltInProperty(const QString& pName) const
{
    for (const kDocxProperty& property : BuiltInProperties)
        if (property.Name == pName)
            return property.Value;
    // A property never set and one set to an empty value look the same to the caller.
    return QString();
}

// Lists the paragraphs in document order, going through a table row by row and cell by cell. They
// are the live objects, so changes made through the list change the document.
std::vector<std::shared_ptr<kDocxParagraph>> kDocxDocument::cBodyParagraphs() const
{
    std::vector<std::shared_ptr<kDocxParagraph>> paragraphs;
    for (const kDocxBlock& block : Body) {
        if (block.Paragraph) {
            paragraphs.push_back(block.Paragraph);
            continue;
        }
        // A block without a paragraph is taken to hold a table, so whatever adds to the body must
        // fill one of the two.
        for (const kDocxRow& row : block.Table->Rows)
            for (const kDocxCell& cell : row.Cells)
                paragraphs.insert(paragraphs.end(), cell.Paragraphs.begin(), cell.Paragraphs.end());
    }
    return paragraphs;
}
