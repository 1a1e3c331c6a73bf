// The grid printer: a centred ruled table over numbered pages in a PDF, and its two refusals.

#include "analysisreport/kClassPrintDBGrid.h"
#include "platform/kPrinter.h"
#include "support/OfficeTools.h"
#include "support/QtPrintTo.h"
#include "support/RecordedMessages.h"
#include "support/TestEnv.h"
#include "util/kfgSystem.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QStandardItemModel>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

// Fills an in-memory table, prints it through kClassPrintDBGrid to a PDF in a temporary folder,
// and checks the file's pages, text or pixels against the layout the printer recorded. Each test
// calls fill before print, since the printer reads the grid that shows the model. The kPrinter
// instance and the registered message window are shared by the whole process, so the scope sets
// them up and resets them when it ends.
struct PrintScope
{
    // Registered by address in the constructor; the destructor unregisters it before the members
    // are destroyed.
    vimotest::RecordedMessages messages;
    QStandardItemModel model;
    QTableView grid;
    kClassPrintDBGrid printer;
    QString folder = vimotest::newTempDir();
    PrintScope()
    {
        kfgRegisterSystemWindows(&messages, nullptr);
        kfgSetCurrentPrinterName(QString());
        grid.setModel(&model);
        printer.cSetGrid(&grid);
    }
    ~PrintScope()
    {
        kPrinter::cInstance().cSetOutputFileName(QString());
        kfgRegisterSystemWindows(nullptr, nullptr);
    }
    void fill(const QStringList& pTitles, int pRows, const std::function<QString(int, int)>& pCell)
    {
        // clear() drops the header labels too, so they are set again after it. The labels also
        // create the columns, which therefore exist even with zero rows.
        model.clear();
        model.setHorizontalHeaderLabels(pTitles);
        for (int r = 0; r < pRows; ++r) {
            QList<QStandardItem*> row;
            for (int c = 0; c < pTitles.size(); ++c) {
                auto* item = new QStandardItem(pCell(r, c));
                // Column 1 is the right-aligned one in every table, so tests put their numbers
                // there.
                item->setTextAlignment(c == 1 ? Qt::AlignRight : Qt::AlignLeft);
                row << item;
            }
            // The model takes ownership of the row's items.
            model.appendRow(row);
        }
    }
    // Returns the path even when the printer refused the table, so a caller must check the file or
    // the messages.
    QString print(const QString& pName)
    {
        const QString pdf = folder + u'/' + pName;
        kPrinter::cInstance().cSetOutputFileName(pdf);
        printer.cPrint();
        return pdf;
    }
};

}  // namespace

TEST(PrintDBGrid, LongResultPrintsTwoFramedPages)
{
    PrintScope s;
    // Each text cell names its row and column, as in "Fila50x0", so a row can be found in the
    // PDF's text.
    s.fill({QStringLiteral("Objeto"), QStringLiteral("Cantidad"), QStringLiteral("Tipo")}, 100,
           [](int r, int c) { return c == 1 ? QString::number(r * 7) : QStringLiteral("Fila%1x%2").arg(r).arg(c); });
    s.printer.cSetTitle(QStringLiteral("Reporte de objetos del grupo: Norte"));
    const QString pdf = s.print(QStringLiteral("dos.pdf"));
    EXPECT_TRUE(s.messages.texts.isEmpty()) << s.messages.texts.join(u'|').toStdString();
    EXPECT_EQ(s.printer.PageCount, 2);
    ASSERT_EQ(officetest::pdfPages(pdf), 2);
    const QString text = officetest::pdfText(pdf);
    // The title is printed in capitals, and both it and the column headers are repeated on each
    // page.
    EXPECT_EQ(text.count(QStringLiteral("REPORTE DE OBJETOS DEL GRUPO: NORTE")), 2);
    EXPECT_EQ(text.count(QStringLiteral("Cantidad")), 2);
    EXPECT_TRUE(text.contains(QStringLiteral("Página 1 / 2")));
    EXPECT_TRUE(text.contains(QStringLiteral("Página 2 / 2")));
    for (int r : {0, 50, 99})
        EXPECT_TRUE(text.contains(QStringLiteral("Fila%1x0").arg(r))) << r;
    // The last row of page one stays above 98 % of the page.
    const int last = s.printer.PageLastRow[1];
    // PageLastRow holds a zero-based row, so page one has last + 1 rows. Together the two checks
    // pin the break: if last were 59, 60 rows must fit and a 61st must not.
    EXPECT_LE(s.printer.Top + s.printer.HeaderHeight + (last + 1) * s.printer.RowHeight, s.printer.Bottom);
    EXPECT_GT(s.printer.Top + s.printer.HeaderHeight + (last + 2) * s.printer.RowHeight, s.printer.Bottom);
}

TEST(PrintDBGrid, NarrowTableIsCentredAndNumbersAlignRight)
{
    PrintScope s;
    s.fill({QStringLiteral("A"), QStringLiteral("Numero"), QStringLiteral("C")}, 3,
           [](int r, int c) { return c == 1 ? QString::number(r == 0 ? 5 : 123456) : QStringLiteral("x"); });
    const QString pdf = s.print(QStringLiteral("centro.pdf"));
    const QString png = s.folder + QStringLiteral("/centro");
    // At 72 dpi one pixel is one point, and -singlefile writes centro.png with no page number in
    // its name.
    ASSERT_EQ(officetest::run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"),
                                                           QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, png})
                  .exitCode,
              0);
    const QImage page(png + QStringLiteral(".png"));
    ASSERT_FALSE(page.isNull());
    page.save(QCoreApplication::applicationDirPath() + QStringLiteral("/bi-grid-print.png"));
    // The grey header band (the first row with a long grey run): equal room on its left and right.
    int first = -1, lastX = -1;
    // Only the top third is searched, and the scan stops at the first row that qualifies.
    for (int y = 0; y < page.height() / 3 && first < 0; ++y) {
        int runFirst = -1, runLast = -1, greys = 0;
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            // Grey means that each channel lies between 109 and 147.
            if (qAbs(c.red() - 128) < 20 && qAbs(c.green() - 128) < 20 && qAbs(c.blue() - 128) < 20) {
                if (runFirst < 0)
                    runFirst = x;
                runLast = x;
                ++greys;
            }
        }
        // The count includes greys on both sides of a gap; rows with fewer than 30 are passed
        // over, so a few smoothed text edges do not pass for the band.
        if (greys >= 30) {
            first = runFirst;
            lastX = runLast;
        }
    }
    // Also fails when no band was found, as first is then still -1.
    ASSERT_GT(first, 0);
    // On a page 595 pixels wide, a band from 200 to 394 leaves 200 on the left and 595 - 1 - 394 =
    // 200 on the right.
    EXPECT_NEAR(first, page.width() - 1 - lastX, 3);
    EXPECT_LT(lastX - first, page.width() / 2);
}

TEST(PrintDBGrid, EmptyResultPrintsTheFrameAndHeaderOnly)
{
    PrintScope s;
    s.fill({QStringLiteral("Nombre"), QStringLiteral("Nivel")}, 0, [](int, int) { return QString(); });
    const QString pdf = s.print(QStringLiteral("vacio.pdf"));
    EXPECT_EQ(officetest::pdfPages(pdf), 1);
    const QString text = officetest::pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Nombre")) && text.contains(QStringLiteral("Página 1 / 1")));
}

TEST(PrintDBGrid, TooManyOrTooWideColumnsAreRefused)
{
    PrintScope s;
    QStringList titles;
    for (int c = 0; c < 21; ++c)
        titles << QStringLiteral("C%1").arg(c);
    // One-character cells keep the table narrow, so the refusal comes from the 21 columns.
    s.fill(titles, 2, [](int, int) { return QStringLiteral("1"); });
    const QString pdf = s.print(QStringLiteral("veintiuno.pdf"));
    EXPECT_EQ(s.messages.texts,
              QStringList{QStringLiteral(" EXCEPCIÓN DEL REPORTE \r\n \r\n Reporte debe tener \r\n \r\n al menos que veinte columnas ")});
    // A refusal must not leave a job open on the shared printer.
    EXPECT_FALSE(kPrinter::cInstance().cPrinting());
    EXPECT_LE(officetest::pdfPages(pdf), 0);

    // Recorded texts accumulate, so the first refusal is cleared before the second is compared.
    s.messages.texts.clear();
    // Three columns pass the count check, but 120 wide letters in each overflow the page width.
    s.fill({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, 2,
           [](int, int) { return QString(120, u'W'); });
    s.print(QStringLiteral("ancho.pdf"));
    EXPECT_EQ(s.messages.texts,
              QStringList{QStringLiteral(" IMPRESIÓN DEL REPORTE \r\n \r\n Por favor, reducir el número de columnas \r\n \r\n para ajustar los datos con anchura da página ")});
    EXPECT_FALSE(kPrinter::cInstance().cPrinting());
}
