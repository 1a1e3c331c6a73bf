/*
 * Imitates an Excel session in memory: a running flag, one workbook and the index of its current
 * sheet stand in for the application, and .xlsx files are read and written by the reader and
 * writer classes. A caller starts the session, creates or opens a workbook, selects a sheet, fills
 * and formats cells, then saves and closes. Work on the workbook first passes FRequireWorkbook,
 * whose exception kfgOfficeTry turns into the method's failure result, logged through FLog or
 * dropped through FQuiet. The address helpers need no session.
 */
#include "office/kClassMSExcel.h"

#include "office/kfgOfficeShowFile.h"
#include "platform/office/kOfficeError.h"
#include "platform/office/kXlsxColumnFit.h"
#include "platform/office/kXlsxReader.h"
#include "platform/office/kXlsxWorkbook.h"
#include "platform/office/kXlsxWriter.h"
#include "platform/office/kfgOfficeFiles.h"
#include "platform/office/kfgOfficeXml.h"
#include "util/kMessageWindows.h"
#include "util/kfgMessages.h"
#include "util/kfgNumeric.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace {

// The version the class reports: no Excel runs, and "12.0" is the fallback when Excel's own
// version cannot be read.
const QString FExcelVersion = QStringLiteral("12.0");
// The separators in which the file format keeps number formats.
const QString FFileThousands = QStringLiteral(",");
const QString FFileDecimal = QStringLiteral(".");
// Excel's limit on the characters of one cell.
constexpr int FMaxCellText = 32767;

void FLog(const QString& pText)
{
    kfgLogError(pText);
}

// Passed where a failure is an ordinary answer, or is reported in another way, and should leave no
// log entry.
void FQuiet(const QString&) {}

QString FSheetNameOf30(const QString& pName)
{
    // Thirty characters, without cutting a character written as a surrogate pair in two.
    if (pName.size() <= 30)
        return pName;
    // Index 29 is the thirtieth code unit. If it opens a surrogate pair, its second half would be
    // cut off, so the name ends one unit earlier, at 29.
    return pName.left(pName.at(29).isHighSurrogate() ? 29 : 30);
}

}  // namespace

kClassMSExcel::kClassMSExcel() = default;
kClassMSExcel::~kClassMSExcel() = default;

// With "," and "." the results are "###,###,###,##0" and "###,###,###,##0.00". The closing 0 makes
// a zero show as 0 instead of an empty cell. The decimal format is built from the finished integer
// format, so that one has to be assigned first.
void kClassMSExcel::FNumberFormats(const QString& pThousands, const QString& pDecimal, QString& pInteger,
                                   QString& pDecimalFormat)
{
    pInteger = QStringLiteral("###") + pThousands + QStringLiteral("###") + pThousands + QStringLiteral("###") + pThousands
               + QStringLiteral("##0");
    pDecimalFormat = pInteger + pDecimal + QStringLiteral("00");
}

// Throws instead of returning a flag, so it belongs inside a kfgOfficeTry body.
void kClassMSExcel::FRequireApplication() const
{
    if (vApplication != eHandle::Running)
        throw kOfficeError(QStringLiteral("Excel is not running"));
}

void kClassMSExcel::FRequireWorkbook() const
{
    FRequireApplication();
    // Closing only clears FWorkbookOpen and leaves the object in place, so the pointer alone does
    // not tell whether a workbook is open.
    if (!vWorkbook || !FWorkbookOpen)
        throw kOfficeError(QStringLiteral("No open workbook"));
    // This check is what lets the other methods index Sheets with vWorksheet without testing it
    // again.
    if (vWorksheet < 0 || vWorksheet >= static_cast<int>(vWorkbook->Sheets.size()))
        throw kOfficeError(QStringLiteral("No current worksheet"));
}

// Needs a workbook in vWorkbook. Afterwards vWorksheet is a valid index, even for a workbook that
// arrived without sheets.
void kClassMSExcel::FFirstWorksheet()
{
    if (vWorkbook->Sheets.empty())
        vWorksheet = vWorkbook->cAddSheet();
    else
        vWorksheet = 0;
}

// ---- application ----------------------------------------------------------------------------

bool kClassMSExcel::cExcel_Start(bool pVisible)
{
    return kfgOfficeTry(false, [&] {
        // A second start leaves the first instance's objects behind, as a new Excel would.
        vApplication = eHandle::Running;
        // A workbook still held from an earlier start is dropped here without being saved.
        vWorkbook.reset();
        FWorkbookOpen = false;
        vWorksheet = -1;
        FOpenedFile.clear();
        FShown = false;
        FVisible = pVisible;
        // The level chosen here decides the row and column limits, and the next line prepares the
        // formats that the number cells use. Both are therefore set only once a session has been
        // started.
        OfficeVersion = kfgOfficeVersionLevel(FExcelVersion);
        FNumberFormats(FFileThousands, FFileDecimal, FormatInteger, FormatDecimal);
        return true;
    }, FLog);
}

// Needs an open workbook. One that came from a file is shown under that file's path, and only one
// without a file is written out first.
bool kClassMSExcel::FShowWorkbook()
{
    QString file = FOpenedFile;
    if (file.isEmpty()) {
        // A workbook left open for the user unsaved: shown from the private temporary folder.
        file = kfgOfficeFreePrivateName(QStringLiteral("Book%1.xlsx"));
        if (file.isEmpty())
            return false;
        kXlsxWriter::cSave(*vWorkbook, file);
    }
    if (!kfgOfficeShowFile(file))
        return false;
    // Set only after the file was really shown, so a failed attempt can be repeated by the next
    // call.
    FShown = true;
    return true;
}

bool kClassMSExcel::cExcel_BringToFront()
{
    return kfgOfficeTry(false, [&] {
        if (vApplication != eHandle::Running)
            return false;
        // An invisible session, no open workbook, or a workbook already shown all count as success
        // with nothing to do. Creating or opening a workbook clears FShown, so each one can be
        // shown once.
        if (!FVisible || !vWorkbook || !FWorkbookOpen || FShown)
            return true;
        return FShowWorkbook();
    }, FQuiet);
}

bool kClassMSExcel::cExcel_SetWindowPos(int, int, int, int)
{
    // There is no window to move, so the coordinates are ignored and the answer only tells whether
    // the session runs. Maximizing does the same.
    return vApplication == eHandle::Running;
}

bool kClassMSExcel::cExcel_Maximize()
{
    return vApplication == eHandle::Running;
}

// Fails and logs when the session is not running, so a second quit returns false. An unsaved
// workbook is discarded, and cExcel_Start is needed before the next one.
bool kClassMSExcel::cExcel_Quit()
{
    return kfgOfficeTry(false, [&] {
        FRequireApplication();
        vApplication = eHandle::Zero;
        vWorkbook.reset();
        FWorkbookOpen = false;
        vWorksheet = -1;
        FOpenedFile.clear();
        FShown = false;
        return true;
    }, FLog);
}

int kClassMSExcel::cExcel_MaxColumns() const
{
    // OfficeVersion holds the level from kfgOfficeVersionLevel, not a version number such as 12.
    // Both answers stay a little below the sheet sizes of Excel, 256 and 16384 columns.
    return OfficeVersion < 5 ? 255 : 16350;
}

int kClassMSExcel::cExcel_MaxRows() const
{
    // Kept below Excel's 65536 and 1048576 rows in the same way.
    return OfficeVersion < 5 ? 65500 : 999999;
}

// ---- workbooks ------------------------------------------------------------------------------

bool kClassMSExcel::cWorkbook_New()
{
    return kfgOfficeTry(false, [&] {
        FRequireApplication();
        // Replaces the previous workbook, saved or not. The new one gets a sheet straight away,
        // which FFirstWorksheet then makes current.
        vWorkbook = std::make_unique<kXlsxWorkbook>();
        vWorkbook->cAddSheet();
        FWorkbookOpen = true;
        // Without a file name, showing this workbook writes a private copy instead of pointing at
        // the file opened before.
        FOpenedFile.clear();
        FShown = false;
        FFirstWorksheet();
        return true;
    }, FLog);
}

bool kClassMSExcel::cWorkbook_Open(const QString& pFileName, bool pShowRefusal)
{
    // Stored before any check, so FileName also keeps the name of a file that was refused.
    FileName = pFileName;
    const QString notFound = QStringLiteral("File not found: ") + FileName;
    // A folder of that name is refused too. This test comes before the one for a running session,
    // so a missing file is reported even when none was started.
    if (!QFileInfo(FileName).isFile()) {
        if (pShowRefusal)
            kfgShowPlainMessage(notFound);
        return false;
    }
    return kfgOfficeTry(false, [&] {
        FRequireApplication();
        // Loaded into a separate object, so a file that cannot be read leaves the current
        // workbook, its sheet and its shown state untouched.
        auto workbook = std::make_unique<kXlsxWorkbook>();
        // A file the reader refuses (damaged, no workbook, over the bounds) is one Excel would
        // not open: the same message as for a missing file.
        const bool read = kfgOfficeTry(false, [&] {
            kXlsxReader::cLoad(FileName, *workbook);
            return true;
        }, FQuiet);
        if (!read) {
            if (pShowRefusal)
                kfgShowPlainMessage(notFound);
            return false;
        }
        vWorkbook = std::move(workbook);
        FWorkbookOpen = true;
        // Kept as an absolute path, so that a later change of the working directory does not
        // affect showing the file.
        FOpenedFile = QFileInfo(FileName).absoluteFilePath();
        FShown = false;
        FFirstWorksheet();
        return true;
    }, FLog);
}

bool kClassMSExcel::cWorkbook_SaveAsClose(const QString& pFileName)
{
    return kfgOfficeTry(false, [&] {
        FRequireWorkbook();
        kXlsxWriter::cSave(*vWorkbook, pFileName);
        // Reached only when the save did not throw. After a failed save the workbook stays open
        // and can be saved again under another name.
        FWorkbookOpen = false;
        return true;
    }, FLog);
}

// Closes without saving. Only the flag changes, and from then on FRequireWorkbook refuses the
// workbook, so closing twice returns false the second time.
bool kClassMSExcel::cWorkbook_Close()
{
    return kfgOfficeTry(false, [&] {
        FRequireWorkbook();
        FWorkbookOpen = false;
        return true;
    }, FLog);
}

// ---- worksheets ---------------------------------------------------------------------------

int kClassMSExcel::cWorksheet_Count()
{
    return kfgOfficeTry(0, [&] {
        FRequireWorkbook();
        return static_cast<int>(vWorkbook->Sheets.size());
    }, FQuiet);
}

bool kClassMSExcel::cWorksheet_Select(int pIndex)
{
    return kfgOfficeTry(false, [&] {
        FRequireWorkbook();
        const int count = static_cast<int>(vWorkbook->Sheets.size());
        if (count <= 0) {
            vWorksheet = vWorkbook->cAddSheet();
            return true;
        }
        if (pIndex < 1)
            throw kOfficeError(QStringLiteral("Worksheet index out of range"));
        // Sheets are numbered from 1 outside and from 0 inside. An index past the end selects the
        // last sheet: with three sheets, 7 gives internal index 2. Only an index below 1 is an
        // error.
        vWorksheet = qMin(pIndex, count) - 1;
        return true;
    }, FLog);
}

// Renaming also makes the sheet current, so later cell calls go to it. As the selection limits the
// index, a number past the end renames the last sheet.
bool kClassMSExcel::cWorksheet_Name(int pIndex, const QString& pName)
{
    return kfgOfficeTry(false, [&] {
        if (!cWorksheet_Select(pIndex))
            return false;
        vWorkbook->cRenameSheet(vWorksheet, FSheetNameOf30(pName));
        return true;
    }, FLog);
}

bool kClassMSExcel::cWorksheet_GetName(int pIndex, QString& pName)
{
    return kfgOfficeTry(false, [&] {
        // Has to come before the selection, which would otherwise answer a number past the end
        // with the last sheet's name. On failure pName keeps its old value, and on success the
        // sheet asked for is now the current one.
        if (cWorksheet_Count() < pIndex)
            return false;
        if (!cWorksheet_Select(pIndex))
            return false;
        pName = vWorkbook->Sheets[static_cast<size_t>(vWorksheet)].Name;
        return true;
    }, FQuiet);
}

// ---- cells and ranges -----------------------------------------------------------------------

bool kClassMSExcel::cCell_SetText(const QString& pAddress, const QString& pValue)
{
    return kfgOfficeTry(false, [&] {
        FRequireWorkbook();
        const kXlsxRange range = kXlsxRange::cParse(pAddress);
        // The limit applies to the text itself and to its length as the writer stores it, which
        // may differ. Text that is too long is refused as a whole, not shortened, and the cells
        // stay as they were.
        if (pValue.size() > FMaxCellText || kXlsxWriter::cStoredLength(pValue) > FMaxCellText)
            throw kOfficeError(QStringLiteral("Text longer than a cell holds"));
        vWorkbook->cSetText(vWorksheet, range, pValue);
        return true;
    }, FLog);
}

// The value goes in as a number together with FormatInteger, so the thousands separators belong to
// the display and not to the content.
bool kClassMSExcel::cCell_SetInteger(const QString& pAddress, int pValue)
{
    return kfgOfficeTry(false, [&] {
        FRequireWorkbook();
        vWorkbook->cSetNumber(vWorksheet, kXlsxRange::cParse(pAddress), pValue, FormatInteger);
        return true;
    }, FLog);
}

bool kClassMSExcel::cCell_SetFloat(const QString& pAddress, double pValue)
{
    return kfgOfficeTry(false, [&] {
        FRequireWorkbook();
        // NaN and the infinities have no numeric form in a cell, so they are refused before the
        // sheet is touched.
        if (!std::isfinite(pValue))
            throw kOfficeError(QStringLiteral("Not a number"));
        vWorkbook->cSetNumber(vWorksheet, kXlsxRange::cParse(pAddress), pValue, FormatDecimal);
        return true;
    }, FLog);
}

bool kClassMSExcel::cCell_SetCurrency(const QString& pAddress, Currency pValue)
{
    return kfgOfficeTry(false, [&] {
        FRequireWorkbook();
        // The amount is stored as a double, which carries about 15 significant digits, and is
        // shown with two decimals whatever its own precision.
        vWorkbook->cSetNumber(vWorksheet, kXlsxRange::cParse(pAddress), pValue.toDouble(), FormatDecimal);
        return true;
    }, FLog);
}

// Gives the same text through pText and as the result. A missing or empty cell reads as an empty
// string, while "Not Found" means that the reading itself failed, for instance with no workbook
// open.
QString kClassMSExcel::cCell_GetText(const QString& pAddress, QString& pText)
{
    pText = kfgOfficeTry(QStringLiteral("Not Found"), [&] {
        FRequireWorkbook();
        const kXlsxRange range = kXlsxRange::cParse(pAddress);
        // Only the cell at the range's own Column and Row is read, so an address covering several
        // cells still gives one value.
        const kXlsxCell* cell = vWorkbook->Sheets[static_cast<size_t>(vWorksheet)].cFind(range.Column, range.Row);
        if (!cell || cell->Type == kXlsxCell::Kind::Empty)
            return QString();
        if (cell->Type == kXlsxCell::Kind::Text)
            return cell->Text;
        // Fifteen significant digits hide the noise of binary fractions: the sum of 0.1 and 0.2
        // reads as 0.3. The cell's number format is not applied, so no thousands separators
        // appear.
        return QString::number(cell->Number, 'g', 15);
    }, FLog);
    return pText;
}

bool kClassMSExcel::cRange_Font(const QString& pAddress, const QString& pFontName, int pSize, int pColor, bool pBold,
                                bool pItalic)
{
    return kfgOfficeTry(false, [&] {
        FRequireWorkbook();
        // Sizes from 1 to 100 are kept, smaller ones become 10 and larger ones 60. So 0 gives 10,
        // 72 stays, and 150 gives 60, not 100.
        int size = pSize < 1 ? 10 : pSize;
        if (size > 100)
            size = 60;
        vWorkbook->cChangeStyle(vWorksheet, kXlsxRange::cParse(pAddress), [&](kXlsxStyle& style) {
            style.HasFont = true;
            // The name ends up in an XML part, where most control characters are not allowed.
            style.FontName = kfgXmlDropInvalid(pFontName);
            style.FontSize = size;
            // Keeps the lower 24 bits, the three colour bytes, and drops whatever a caller has in
            // the top byte. The fill and border colours are cut the same way.
            style.FontColor = static_cast<quint32>(pColor) & 0xFFFFFF;
            style.Bold = pBold;
            style.Italic = pItalic;
        });
        return true;
    }, FLog);
}

bool kClassMSExcel::cRange_Interior(const QString& pAddress, int pColor)
{
    return kfgOfficeTry(false, [&] {
        FRequireWorkbook();
        vWorkbook->cChangeStyle(vWorksheet, kXlsxRange::cParse(pAddress), [&](kXlsxStyle& style) {
            style.HasFill = true;
            style.FillColor = static_cast<quint32>(pColor) & 0xFFFFFF;
        });
        return true;
    }, FLog);
}

bool kClassMSExcel::cRange_AlignHorizontal(const QString& pAddress)
{
    return kfgOfficeTry(false, [&] {
        FRequireWorkbook();
        // Only switches centring on, as the vertical variant does, and leaves the other style
        // settings alone. Wrapping, by contrast, can be switched both ways through its flag.
        vWorkbook->cChangeStyle(vWorksheet, kXlsxRange::cParse(pAddress),
                                [](kXlsxStyle& style) { style.CenterHorizontal = true; });
        return true;
    }, FLog);
}

bool kClassMSExcel::cRange_AlignVertical(const QString& pAddress)
{
    return kfgOfficeTry(false, [&] {
        FRequireWorkbook();
        vWorkbook->cChangeStyle(vWorksheet, kXlsxRange::cParse(pAddress),
                                [](kXlsxStyle& style) { style.CenterVertical = true; });
        return true;
    }, FLog);
}

bool kClassMSExcel::cRange_WrapText(const QString& pAddress, bool pFlag)
{
    return kfgOfficeTry(false, [&] {
        FRequireWorkbook();
        vWorkbook->cChangeStyle(vWorksheet, kXlsxRange::cParse(pAddress), [&](kXlsxStyle& style) { style.Wrap = pFlag; });
        return true;
    }, FLog);
}

bool kClassMSExcel::cRange_Borders(const QString& pAddress, int pColor, int pWeight)
{
    return kfgOfficeTry(false, [&] {
        FRequireWorkbook();
        // Weights 1 to 4 are passed on, and anything else becomes 2 without an error.
        const int weight = pWeight >= 1 && pWeight <= 4 ? pWeight : 2;
        vWorkbook->cChangeStyle(vWorksheet, kXlsxRange::cParse(pAddress), [&](kXlsxStyle& style) {
            style.HasBorder = true;
            style.BorderColor = static_cast<quint32>(pColor) & 0xFFFFFF;
            style.BorderWeight = weight;
        });
        return true;
    }, FLog);
}

// Fits the columns of the current sheet only. Texts entered later do not widen them, so it belongs
// after the cells are filled.
bool kClassMSExcel::cColumns_AutoFit()
{
    return kfgOfficeTry(false, [&] {
        FRequireWorkbook();
        kXlsxColumnFit::cAutoFit(*vWorkbook, vWorkbook->Sheets[static_cast<size_t>(vWorksheet)]);
        return true;
    }, FLog);
}

// Fits the whole current sheet, then holds the columns from pFirst up to but not including pEnd
// between the two widths.
bool kClassMSExcel::cColumns_FitWidths(int pFirst, int pEnd, int pMinimum, int pMaximum)
{
    return kfgOfficeTry(false, [&] {
        // Two columns below the matching cExcel_MaxColumns values of 255 and 16350.
        const int limit = OfficeVersion < 5 ? 253 : 16348;
        const int first = qMin(pFirst, limit);
        int end = qMin(pEnd, limit);
        // An end before the start means one column: first 5 and end 3 handle column 5 alone. An
        // end equal to the start is left as it is and limits no column.
        if (end < first)
            end = first + 1;
        const int minimum = pMinimum < 0 ? 3 : pMinimum;
        // A negative maximum, or one below the minimum, becomes the minimum plus 10. With minimum
        // 20 and maximum 12 the upper bound is 30.
        int maximum = pMaximum >= 0 ? pMaximum : minimum + 10;
        if (maximum < minimum)
            maximum = minimum + 10;
        FRequireWorkbook();
        kXlsxSheet& sheet = vWorkbook->Sheets[static_cast<size_t>(vWorksheet)];
        // Has to run before the loop, which compares the fitted widths with the bounds.
        kXlsxColumnFit::cAutoFit(*vWorkbook, sheet);
        for (int column = first; column < end; ++column) {
            if (column < 1)
                throw kOfficeError(QStringLiteral("Column index out of range"));
            // Excel's whole-number conversion: halves to even.
            const double width = std::nearbyint(kXlsxColumnFit::cWidth(sheet, column));
            // The rounded width serves only for the comparison. With a minimum of 3, a width of
            // 2.5 rounds to 2 and is raised to 3, while a column within the bounds keeps its
            // fitted, unrounded width.
            if (width < minimum)
                sheet.ColumnWidths.insert(column, minimum);
            else if (width > maximum)
                sheet.ColumnWidths.insert(column, maximum);
        }
        return true;
    }, FLog);
}

// ---- addresses ------------------------------------------------------------------------------

QString kClassMSExcel::FColumnLetters(int pColumn)
{
    // Column 16384, "XFD", is the last one a sheet has. Beyond it the word "ERROR" takes the place
    // of the letters, and no exception is thrown.
    if (pColumn > 16384) {
        kfgLogWarning(QStringLiteral("Column exceed MS-Excel limits"));
        return QStringLiteral("ERROR");
    }
    QString letters;
    // Column letters have no zero digit, so 1 is subtracted before each division. For 28, 27 % 26
    // gives B and 27 / 26 leaves 1, which gives A, so the result is "AB"; 26 gives just "Z". Zero
    // or less would give no letters, which is why the callers raise the column to at least 1.
    for (int n = pColumn; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar(u'A' + (n - 1) % 26));
    return letters;
}

QString kClassMSExcel::cRange_Address(int pColumn, int pRow, int pLastColumn, int pLastRow, QString& pText)
{
    pText = kfgOfficeTry(QStringLiteral("A1"), [&] {
        const int column = qMax(pColumn, 1);
        const int row = qMax(pRow, 1);
        // The end is compared with the start after that was raised to 1, and 0 then marks an end
        // lying before it.
        const int lastColumn = pLastColumn < column ? 0 : pLastColumn;
        const int lastRow = pLastRow < row ? 0 : pLastRow;
        QString text = FColumnLetters(column) + QString::number(row);
        // A second corner is added only if both its parts are usable and it differs from the
        // first. Columns 2 to 4 and rows 3 to 10 give "B3:D10"; with a last column of 1 the result
        // is "B3" alone.
        if (lastColumn != 0 && lastRow != 0 && (lastColumn != column || lastRow != row))
            text += QLatin1Char(':') + FColumnLetters(lastColumn) + QString::number(lastRow);
        return text;
    }, FLog);
    return pText;
}

// Values below 1 are raised to 1, so column 0 and row 0 give "A1", and column 27 with row 4 gives
// "AA4". The text is returned and also left in pText.
QString kClassMSExcel::cCell_Address(int pColumn, int pRow, QString& pText)
{
    pText = kfgOfficeTry(QStringLiteral("A1"), [&] {
        return FColumnLetters(qMax(pColumn, 1)) + QString::number(qMax(pRow, 1));
    }, FLog);
    return pText;
}
