/*
 * Prints a grid's model as a ruled table in one print job. cPrint opens the job, FPrepare measures
 * everything and splits the rows into pages, and FPrintRows then draws with those stored sizes,
 * calling FPrintHeader for the first page and after each page change. Measuring and drawing must
 * use the same fonts, so FFontHeader or FFontBody is called before either. Coordinates are printer
 * pixels.
 */
#include "analysisreport/kClassPrintDBGrid.h"

#include "platform/kCanvas.h"
#include "platform/kPrinter.h"
#include "util/kfgExactProduct.h"
#include "util/kfgMessages.h"
#include "util/kfgPrinter.h"
#include "util/kfgText.h"

#include <QAbstractItemModel>
#include <QDateTime>
#include <QTableView>

#include <algorithm>

kClassPrintDBGrid::kClassPrintDBGrid() : Printer(&kPrinter::cInstance()) {}

void kClassPrintDBGrid::cSetTitle(const QString& pText)
{
    Title = kfgUpperCaseChars(pText);
}

// Reads the model and not the view, so columns hidden or moved in the view are printed too, in
// model order. Grid and its model must exist, which cPrint checks first.
QString kClassPrintDBGrid::FCellText(int pRow, int pColumn) const
{
    const QAbstractItemModel* model = Grid->model();
    return model->data(model->index(pRow, pColumn), Qt::DisplayRole).toString();
}

// A model that gives no alignment yields 0, which FPrintRows prints flush left.
int kClassPrintDBGrid::FCellAlignment(int pRow, int pColumn) const
{
    const QAbstractItemModel* model = Grid->model();
    return model->data(model->index(pRow, pColumn), Qt::TextAlignmentRole).toInt();
}

void kClassPrintDBGrid::FFontHeader()
{
    kCanvas& canvas = Printer->cCanvas();
    canvas.cFont().cSetName(QStringLiteral("Times New Roman"));
    canvas.cFont().cSetSize(9);
    canvas.cFont().cSetStyle(fsBold);
    canvas.cFont().cSetColor(0xFFFFFF);
    canvas.cBrush().cSetStyle(bsSolid);
    // Each of the three colour bytes is 128, a medium grey that sets off the white header text.
    canvas.cBrush().cSetColor(128 + 128 * 256 + 128 * 65536);
    canvas.cPen().cSetColor(0);
    canvas.cPen().cSetWidth(3);
}

void kClassPrintDBGrid::FFontBody()
{
    kCanvas& canvas = Printer->cCanvas();
    canvas.cFont().cSetName(QStringLiteral("Times New Roman"));
    canvas.cFont().cSetSize(7);
    canvas.cFont().cSetStyle(0);
    canvas.cFont().cSetColor(0);
    canvas.cBrush().cSetStyle(bsSolid);
    canvas.cBrush().cSetColor(0xFFFFFF);
    canvas.cPen().cSetColor(0);
    canvas.cPen().cSetWidth(3);
}

void kClassPrintDBGrid::cPrint()
{
    if (!Grid || !Grid->model())
        return;
    // The job has to be open before FPrepare, which measures on the printer's canvas. FPrepare
    // aborts the job itself before returning false, so no cEndDoc follows a refusal.
    if (!Printer->cBeginDoc())
        return;
    if (!FPrepare())
        return;
    Page = 1;
    kfgPrintPageHeader(Title, Subtitle, QDateTime::currentDateTime(), Page, PageCount);
    FPrintRows();
    Printer->cEndDoc();
}

bool kClassPrintDBGrid::FPrepare()
{
    const QAbstractItemModel* model = Grid->model();
    ColumnCount = model->columnCount();
    RecordCount = model->rowCount();
    if (ColumnCount >= kColumnsMax + 1) {
        kfgMessageError(QStringLiteral(" EXCEPCIÓN DEL REPORTE \r\n \r\n Reporte debe tener \r\n \r\n al menos que veinte columnas "));
        Printer->cAbortDoc();
        return false;
    }
    kCanvas& canvas = Printer->cCanvas();
    const int pageWidth = Printer->cPageWidth();
    const int pageHeight = Printer->cPageHeight();
    FFontHeader();
    // Text height depends on the font just set, so the header is measured in bold 9 and the rows
    // in 7. A body text height of 20 gives rows of 28.
    HeaderHeight = 2 * canvas.cTextHeight(QStringLiteral("q"));
    FFontBody();
    RowHeight = int(kfgTruncProduct(1.4, canvas.cTextHeight(QStringLiteral("q"))));
    Gap = int(kfgTruncProduct(0.02, pageWidth));
    Top = int(kfgTruncProduct(0.1, pageHeight));
    Bottom = int(kfgTruncProduct(0.98, pageHeight));

    PageCount = 1;
    PageLastRow.assign(2, 0);
    // Simulates the vertical layout to find the page breaks. With Top 300, HeaderHeight 100,
    // RowHeight 50 and Bottom 550, rows 1 to 3 end at 450, 500 and 550; row 4 would end at 600, so
    // it opens page 2 and its own height is counted there.
    int y = Top + HeaderHeight;
    for (int r = 1; r <= RecordCount; ++r) {
        y += RowHeight;
        if (y > Bottom) {
            if (int(PageLastRow.size()) <= PageCount)
                PageLastRow.resize(size_t(PageCount) + 1, 0);
            // r counts from 1 and is the first row that no longer fits; the one before it has
            // zero-based index r - 2. In the example above r is 4 and page 1 ends with index 2.
            PageLastRow[size_t(PageCount)] = r - 2;
            ++PageCount;
            y = Top + HeaderHeight + RowHeight;
        }
    }
    PageLastRow.resize(size_t(PageCount) + 1, 0);

    FFontHeader();
    // A column is as wide as its widest text, the title in the header font or any cell in the body
    // font, so the whole result is read once before printing.
    for (int c = 0; c < ColumnCount; ++c) {
        Columns[size_t(c)].Title = model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        Columns[size_t(c)].Width = canvas.cTextWidth(Columns[size_t(c)].Title);
    }
    FFontBody();
    for (int r = 0; r < RecordCount; ++r)
        for (int c = 0; c < ColumnCount; ++c)
            Columns[size_t(c)].Width = std::max(Columns[size_t(c)].Width, canvas.cTextWidth(FCellText(r, c)));

    // One gap per column plus one more for the outer edges. With page width 1000, Gap 20 and
    // widths 100 and 200, need is 360 and Left is 320.
    int need = (ColumnCount + 1) * Gap;
    for (int c = 0; c < ColumnCount; ++c)
        need += Columns[size_t(c)].Width;
    if (need <= pageWidth) {
        Left = (pageWidth - need) / 2;
        return true;
    }
    kfgMessageError(QStringLiteral(" IMPRESIÓN DEL REPORTE \r\n \r\n Por favor, reducir el número de columnas \r\n \r\n para ajustar los datos con anchura da página "));
    Printer->cAbortDoc();
    return false;
}

void kClassPrintDBGrid::FPrintHeader()
{
    kCanvas& canvas = Printer->cCanvas();
    FFontHeader();
    // Boxes start half a gap before their text, which leaves half a gap of air on both sides. In
    // the example above they span 330 to 450 and 450 to 670, and the texts start at 340 and 460.
    int x = Gap / 2 + Left;
    for (int c = 0; c < ColumnCount; ++c) {
        canvas.cRectangle(x, Top, x + Columns[size_t(c)].Width + Gap, Top + HeaderHeight);
        x += Columns[size_t(c)].Width + Gap;
    }
    const int y = (HeaderHeight - canvas.cTextHeight(QStringLiteral("q"))) / 2 + Top;
    x = Gap + Left;
    for (int c = 0; c < ColumnCount; ++c) {
        const QString& title = Columns[size_t(c)].Title;
        canvas.cTextOut(x + (Columns[size_t(c)].Width - canvas.cTextWidth(title)) / 2, y, title);
        x += Columns[size_t(c)].Width + Gap;
    }
}

void kClassPrintDBGrid::FPrintRows()
{
    kCanvas& canvas = Printer->cCanvas();
    FPrintHeader();
    FFontBody();
    int y = HeaderHeight + Top;
    // y is the top of the row's boxes and ty the top of its text, centred in the row height. Both
    // advance by RowHeight for each row.
    int ty = (RowHeight - canvas.cTextHeight(QStringLiteral("q"))) / 2 + y;
    for (int r = 0; r < RecordCount; ++r) {
        int x = Gap / 2 + Left;
        // A row's boxes are drawn before its texts, so the white fill cannot cover them.
        for (int c = 0; c < ColumnCount; ++c) {
            canvas.cRectangle(x, y, x + Columns[size_t(c)].Width + Gap, y + RowHeight);
            x += Columns[size_t(c)].Width + Gap;
        }
        y += RowHeight;
        x = Gap + Left;
        for (int c = 0; c < ColumnCount; ++c) {
            const QString text = FCellText(r, c);
            const int width = Columns[size_t(c)].Width;
            const int alignment = FCellAlignment(r, c);
            int offset = 0;
            if (alignment & Qt::AlignRight)
                offset = width - canvas.cTextWidth(text);
            else if (alignment & Qt::AlignHCenter)
                offset = (width - canvas.cTextWidth(text)) / 2;
            canvas.cTextOut(x + offset, ty, text);
            x += width + Gap;
        }
        ty += RowHeight;
        // PageLastRow of the last page is only the filler 0, so Page < PageCount keeps it from
        // causing a break.
        if (r != 0 && Page < int(PageLastRow.size()) && r == PageLastRow[size_t(Page)] && Page < PageCount) {
            y = HeaderHeight + Top;
            ++Page;
            Printer->cNewPage();
            kfgPrintPageHeader(Title, Subtitle, QDateTime::currentDateTime(), Page, PageCount);
            FPrintHeader();
            FFontBody();
            // Computed after FFontBody, because FPrintHeader leaves the larger header font set.
            ty = (RowHeight - canvas.cTextHeight(QStringLiteral("q"))) / 2 + y;
        }
    }
}
