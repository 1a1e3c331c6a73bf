#pragma once

#include "platform/Currency.h"

#include <QString>

#include <memory>

class kXlsxWorkbook;

// The Excel workbook class of the reports and of the structure importer. No Excel runs: a
// "started" object writes and reads .xlsx files itself (a workbook model saved with
// libxlsxwriter, a reader for opened files) and shows a document with the desktop's program.
// The operations, arguments, results and messages are those of Excel's automation; the
// objects Excel would hand out are the model's workbook, current worksheet and last range.
class kClassMSExcel
{
public:
    kClassMSExcel();
    ~kClassMSExcel();
    kClassMSExcel(const kClassMSExcel&) = delete;
    kClassMSExcel& operator=(const kClassMSExcel&) = delete;

    // ---- application ----------------------------------------------------------------------
    // Starts (version "12.0", separators "," and "."), builds the number formats; true.
    bool cExcel_Start(bool pVisible);
    // Shows the current workbook with the desktop's program when started visible (a workbook
    // never saved is first written to the program's private temporary folder); false before a
    // start, after a quit, or when the desktop refuses.
    bool cExcel_BringToFront();
    // Window operations: true while started, false before a start or after a quit.
    bool cExcel_SetWindowPos(int pLeft, int pTop, int pWidth, int pHeight);
    bool cExcel_Maximize();
    // Drops every workbook object; false (logged) when not started.
    bool cExcel_Quit();
    // 255 / 65500 for generations below 5, else 16350 / 999999.
    int cExcel_MaxColumns() const;
    int cExcel_MaxRows() const;

    // ---- workbooks ------------------------------------------------------------------------
    // A new workbook with one worksheet, which becomes current.
    bool cWorkbook_New();
    // Opens an .xlsx file; its first worksheet becomes current. A missing, damaged or refused
    // file shows "File not found: " + the name (unless pShowRefusal is false, for a caller that
    // has a message of its own) and gives false.
    bool cWorkbook_Open(const QString& pFileName, bool pShowRefusal = true);
    // Saves the workbook under the name and closes it; false (logged, no file left) when the
    // save cannot be completed.
    bool cWorkbook_SaveAsClose(const QString& pFileName);
    bool cWorkbook_Close();

    // ---- worksheets (indexes from 1) ------------------------------------------------------
    int cWorksheet_Count();
    bool cWorksheet_Select(int pIndex);
    bool cWorksheet_Name(int pIndex, const QString& pName);
    bool cWorksheet_GetName(int pIndex, QString& pName);

    // ---- cells and ranges (A1 addresses; a range acts on every cell) -----------------------
    bool cCell_SetText(const QString& pAddress, const QString& pValue);
    bool cCell_SetInteger(const QString& pAddress, int pValue);
    // Taken as a double: narrowing to single precision would change values past seven digits.
    bool cCell_SetFloat(const QString& pAddress, double pValue);
    bool cCell_SetCurrency(const QString& pAddress, Currency pValue);
    // The cell's value as text (a number in its shortest exact form); "Not Found" on an error.
    QString cCell_GetText(const QString& pAddress, QString& pText);
    // Colours are R + 256 G + 65536 B.
    bool cRange_Font(const QString& pAddress, const QString& pFontName, int pSize, int pColor, bool pBold, bool pItalic);
    bool cRange_Interior(const QString& pAddress, int pColor);
    bool cRange_AlignHorizontal(const QString& pAddress);
    bool cRange_AlignVertical(const QString& pAddress);
    bool cRange_WrapText(const QString& pAddress, bool pFlag);
    // Weights 1 hairline, 2 thin, 3 medium, 4 thick; any other value counts as 2.
    bool cRange_Borders(const QString& pAddress, int pColor, int pWeight);
    // Fits every column that holds something to its texts in their fonts.
    bool cColumns_AutoFit();
    // Fits, then keeps each column of [first, end) between the two widths.
    bool cColumns_FitWidths(int pFirst, int pEnd, int pMinimum, int pMaximum);

    // ---- addresses ------------------------------------------------------------------------
    QString cRange_Address(int pColumn, int pRow, int pLastColumn, int pLastRow, QString& pText);
    QString cCell_Address(int pColumn, int pRow, QString& pText);

    // The number formats for thousands separator pThousands and decimal separator pDecimal.
    static void FNumberFormats(const QString& pThousands, const QString& pDecimal, QString& pInteger, QString& pDecimalFormat);
    // Column letters A to XFD; "ERROR" above 16384.
    static QString FColumnLetters(int pColumn);

    // ---- data -----------------------------------------------------------------------------
    QString FormatInteger;
    QString FormatDecimal;
    int OfficeVersion = -1;  // generation; -1 until the start
    QString FileName;         // the name given to the last cWorkbook_Open

private:
    enum class eHandle
    {
        Empty,    // never started
        Running,
        Zero,     // quit: every object handle set to 0
    };
    // Throws unless started and holding an open workbook with a current worksheet.
    void FRequireApplication() const;
    void FRequireWorkbook() const;
    void FFirstWorksheet();
    bool FShowWorkbook();

    eHandle vApplication = eHandle::Empty;
    std::unique_ptr<kXlsxWorkbook> vWorkbook;
    bool FWorkbookOpen = false;
    int vWorksheet = -1;  // 0-based index into the workbook's worksheets
    bool FVisible = false;
    QString FOpenedFile;  // the file behind an opened workbook
    bool FShown = false;
};
