/*
 * Walks a workbook model sheet by sheet and cell by cell and hands it to libxlsxwriter, while the
 * local helpers translate colours, border weights and styles into the library's terms. Error codes
 * from the library go through FCheck, which throws kOfficeError. The library works on the
 * temporary name that kOfficeSaveFile gives, and cCommit runs only after workbook_close has
 * succeeded, so the closing steps must keep that order.
 */
#include "platform/office/kXlsxWriter.h"

#include "platform/office/kOfficeError.h"
#include "platform/office/kOfficeSaveFile.h"
#include "platform/office/kXlsxWorkbook.h"
#include "platform/office/kfgOfficeFiles.h"
#include "platform/office/kfgOfficeXml.h"

#include <QFile>

#include <xlsxwriter.h>

#include <vector>

namespace {

// Excel's colour (red in the low byte) as libxlsxwriter's RGB, where 0 would mean "no colour".
lxw_color_t FLxwColor(quint32 pColor)
{
    // Swaps the red and blue bytes and leaves green in place: 0x0000FF, Excel's red, becomes
    // 0xFF0000.
    const lxw_color_t rgb = ((pColor & 0xFF) << 16) | (pColor & 0xFF00) | ((pColor >> 16) & 0xFF);
    return rgb == 0 ? static_cast<lxw_color_t>(LXW_COLOR_BLACK) : rgb;
}

uint8_t FLxwBorder(int pWeight)
{
    // Weights other than 1, 3 and 4, such as 2, give a thin line, so a border that was asked for
    // is never lost.
    switch (pWeight) {
    case 1: return LXW_BORDER_HAIR;
    case 3: return LXW_BORDER_MEDIUM;
    case 4: return LXW_BORDER_THICK;
    default: return LXW_BORDER_THIN;
    }
}

lxw_format* FLxwFormat(lxw_workbook* pBook, const kXlsxStyle& pStyle)
{
    lxw_format* format = workbook_add_format(pBook);
    if (!format)
        throw kOfficeError(QStringLiteral("Out of memory for cell formats"));
    // Bold and italic count only together with a font; without HasFont the cell keeps the
    // library's default font.
    if (pStyle.HasFont) {
        format_set_font_name(format, pStyle.FontName.toUtf8().constData());
        format_set_font_size(format, pStyle.FontSize);
        format_set_font_color(format, FLxwColor(pStyle.FontColor));
        if (pStyle.Bold)
            format_set_bold(format);
        if (pStyle.Italic)
            format_set_italic(format);
    }
    if (pStyle.HasFill) {
        format_set_pattern(format, LXW_PATTERN_SOLID);
        format_set_bg_color(format, FLxwColor(pStyle.FillColor));
    }
    if (pStyle.CenterHorizontal)
        format_set_align(format, LXW_ALIGN_CENTER);
    // Horizontal and vertical alignment are separate settings in the library, so this call does
    // not undo the one before.
    if (pStyle.CenterVertical)
        format_set_align(format, LXW_ALIGN_VERTICAL_CENTER);
    if (pStyle.Wrap)
        format_set_text_wrap(format);
    if (pStyle.HasBorder) {
        format_set_border(format, FLxwBorder(pStyle.BorderWeight));
        format_set_border_color(format, FLxwColor(pStyle.BorderColor));
    }
    if (!pStyle.NumberFormat.isEmpty())
        format_set_num_format(format, pStyle.NumberFormat.toUtf8().constData());
    return format;
}

void FCheck(lxw_error pError, const QString& pFileName)
{
    // The message names the file the caller asked for, not the temporary one being written.
    if (pError != LXW_NO_ERROR)
        throw kOfficeError(QStringLiteral("Cannot write ") + pFileName + QStringLiteral(": ")
                           + QString::fromUtf8(lxw_strerror(pError)));
}

}  // namespace

int kXlsxWriter::cStoredLength(const QString& pText)
{
    // Counts code points, not UTF-16 units: a surrogate pair is 1, while a carriage return is 7
    // because it is stored as _x000D_.
    return static_cast<int>(kfgXmlExcelEscape(pText).toUcs4().size());
}

void kXlsxWriter::cSave(const kXlsxWorkbook& pWorkbook, const QString& pFileName)
{
    kOfficeSaveFile target(pFileName);
    QByteArray scratch = QFile::encodeName(kfgOfficePrivateFolder());
    lxw_workbook_options options{};
    // With constant memory on, the library would need cells in row order and would write texts
    // inline instead of as shared strings.
    options.constant_memory = LXW_FALSE;
    // A null folder makes the library use the system's own temporary folder. The pointer leads
    // into scratch, which therefore has to be a named variable.
    options.tmpdir = scratch.isEmpty() ? nullptr : scratch.data();
    options.use_zip64 = LXW_FALSE;
    lxw_workbook* book = workbook_new_opt(QFile::encodeName(target.cTempName()).constData(), &options);
    if (!book)
        throw kOfficeError(QStringLiteral("Cannot write ") + pFileName);
    try {
        // One slot per style number, filled when a cell first uses that style, so cells of equal
        // style share one format. Slot 0 stays null, as style 0 means no format.
        std::vector<lxw_format*> formats(static_cast<size_t>(pWorkbook.cStyleCount()), nullptr);
        for (const kXlsxSheet& sheet : pWorkbook.Sheets) {
            lxw_worksheet* page = workbook_add_worksheet(book, sheet.Name.toUtf8().constData());
            if (!page)
                throw kOfficeError(QStringLiteral("Invalid worksheet name: ") + sheet.Name);
            for (const auto& [row, cells] : sheet.cRows()) {
                for (const auto& [column, cell] : cells) {
                    // An empty cell with a style still goes on, as its fill or border has to show;
                    // it is written as a blank below.
                    if (cell.Type == kXlsxCell::Kind::Empty && cell.Style == 0)
                        continue;
                    lxw_format* format = nullptr;
                    if (cell.Style != 0) {
                        lxw_format*& made = formats[static_cast<size_t>(cell.Style)];
                        if (!made)
                            made = FLxwFormat(book, pWorkbook.cStyle(cell.Style));
                        format = made;
                    }
                    // The model counts rows and columns from 1 and the library from 0, so row 1,
                    // column 1 becomes 0, 0, which is A1.
                    const lxw_row_t r = static_cast<lxw_row_t>(row - 1);
                    const lxw_col_t c = static_cast<lxw_col_t>(column - 1);
                    if (cell.Type == kXlsxCell::Kind::Text)
                        FCheck(worksheet_write_string(page, r, c, kfgXmlExcelEscape(cell.Text).toUtf8().constData(), format),
                               pFileName);
                    else if (cell.Type == kXlsxCell::Kind::Number)
                        FCheck(worksheet_write_number(page, r, c, cell.Number, format), pFileName);
                    else
                        FCheck(worksheet_write_blank(page, r, c, format), pFileName);
                }
            }
            // First and last column are the same, so each call sets one width. The null format
            // leaves the column without a default look.
            for (auto it = sheet.ColumnWidths.constBegin(); it != sheet.ColumnWidths.constEnd(); ++it)
                FCheck(worksheet_set_column(page, static_cast<lxw_col_t>(it.key() - 1), static_cast<lxw_col_t>(it.key() - 1),
                                            it.value(), nullptr),
                       pFileName);
        }
    } catch (...) {
        workbook_close(book);  // frees it; the temporary file goes with `target`
        throw;
    }
    // Closing is what assembles the file, so errors such as a full disk may show up only here.
    FCheck(workbook_close(book), pFileName);
    target.cCommit();
}
