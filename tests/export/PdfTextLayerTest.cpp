/*
 * Checks the pieces that make up the invisible, searchable text of an exported PDF, by comparing
 * exact bytes. It goes from the bottom up: numbers and cleaned captions first, then the operators
 * of one text run, then a whole layer built from several runs, and last the hex strings, dates and
 * offsets used elsewhere in the file. Most run tests share one geometry, a 400 x 200 pixel frame
 * placed as 200 x 100 points at (10, 500), so a pixel is half a point.
 */
#include "export/kfgPdf.h"

#include <gtest/gtest.h>

#include <QLocale>

// Trailing zeros and a bare decimal point are dropped, so 99.9996 gives "100", and a negative
// value that rounds to zero loses its sign: -0.0004 gives "0", while -0.0005 still reaches
// "-0.001".
TEST(PdfNumber, RoundsHalfAwayFromZeroToThousandths)
{
    const struct { double value; const char* text; } cases[] = {
        {12, "12"},       {12.5, "12.5"},   {0.05, "0.05"},      {3.14159, "3.142"},
        {-1.25, "-1.25"}, {-0.0004, "0"},   {0.0005, "0.001"},   {0, "0"},
        {-0.0005, "-0.001"}, {123.07692307, "123.077"}, {563.5, "563.5"}, {1000, "1000"},
        {0.1, "0.1"},     {99.9996, "100"}, {1234567.891, "1234567.891"}, {-7, "-7"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PdfNumber(c.value), QByteArray(c.text)) << c.value;
}

TEST(PdfNumber, IgnoresTheLocale)
{
    const QLocale saved;
    // German writes a decimal comma, which would break a PDF operator. The default locale is
    // shared by the whole process, so it is put back below; EXPECT, unlike ASSERT, goes on to that
    // line after a failure.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(PdfNumber(1234.5), QByteArray("1234.5"));
    QLocale::setDefault(saved);
}

TEST(PdfNumber, NeverWritesAnExponentOrANonNumber)
{
    // PDF syntax has no exponent form and no NaN, so tiny values and NaN both become 0 and a huge
    // value is written out in digits.
    EXPECT_EQ(PdfNumber(1e-9), QByteArray("0"));
    EXPECT_EQ(PdfNumber(std::numeric_limits<double>::quiet_NaN()), QByteArray("0"));
    EXPECT_FALSE(PdfNumber(1e300).contains('e'));
}

TEST(PdfCleanRunText, CollapsesBlanksAndControlsAndTrims)
{
    const struct { const char16_t* in; const char16_t* out; } cases[] = {
        {u"  Order\r\n  entry ", u"Order entry"},
        {u" \t\r\n \x01", u""},
        {u"", u""},
        {u"A\tB", u"A B"},
        {u"Ação  Três", u"Ação Três"},
        {u"\x1f" u"x\x1f", u"x"},
        {u"a\u00a0b", u"a\u00a0b"},  // a no-break space is text, not a blank
    };
    for (const auto& c : cases) {
        const QString in = QString::fromUtf16(c.in);
        const QString out = PdfCleanRunText(in);
        EXPECT_EQ(out, QString::fromUtf16(c.out)) << in.toStdString();
        // Cleaning must be idempotent: text that is already clean passes through unchanged.
        EXPECT_EQ(PdfCleanRunText(out), out) << "cleaning twice changes " << in.toStdString();
    }
    EXPECT_EQ(PdfCleanRunText(QString::fromUtf16(u"  Order\r\n  entry ")).size(), 11);
}

TEST(PdfTextRun, WorkedExampleGivesTheSevenLines)
{
    // At half a point a pixel the 13-pixel font becomes 6.5 points. The run is 8 pixels, or 4
    // points, wide against a nominal 6.5 x 0.5 = 3.25, hence the stretch of 123.077 percent. It
    // starts at 10 + 130 x 0.5 = 75, and its baseline is 600 - (60 + 13) x 0.5 = 563.5, since PDF
    // counts upwards from the bottom.
    const QByteArray block =
        PdfTextRunOperators("X", QPoint(130, 60), 13, 13, 8, 0, 0, 400, 200, 10, 500, 200, 100);
    EXPECT_EQ(block, QByteArray("BT\r\n/FSearch 6.5 Tf\r\n123.077 Tz\r\n3 Tr\r\n1 0 0 1 75 563.5 Tm\r\n"
                                "<0058> Tj\r\nET\r\n"));
}

TEST(PdfTextRun, CropOffsetMovesTheRunIntoThePicture)
{
    // The same run drawn on a canvas whose picture starts at (100, 40).
    const QByteArray block =
        PdfTextRunOperators("X", QPoint(230, 100), 13, 13, 8, 100, 40, 400, 200, 10, 500, 200, 100);
    EXPECT_TRUE(block.contains("1 0 0 1 75 563.5 Tm\r\n")) << block.constData();
}

TEST(PdfTextRun, NothingForEmptyTextOrSizes)
{
    const QPoint at(10, 10);
    EXPECT_TRUE(PdfTextRunOperators(" \r\n\t ", at, 13, 13, 8, 0, 0, 400, 200, 10, 500, 200, 100).isEmpty());
    // Each row spoils one measure and leaves the others valid, so every guard is tested alone; the
    // -1 shows that negative sizes are refused like zero.
    const struct { int ascent, em, width, frameW, frameH, imageW, imageH; } zeros[] = {
        {0, 13, 8, 400, 200, 200, 100}, {13, 0, 8, 400, 200, 200, 100}, {13, 13, 0, 400, 200, 200, 100},
        {13, 13, 8, 0, 200, 200, 100},  {13, 13, 8, 400, -1, 200, 100}, {13, 13, 8, 400, 200, 0, 100},
        {13, 13, 8, 400, 200, 200, 0},
    };
    for (const auto& z : zeros)
        EXPECT_TRUE(PdfTextRunOperators("X", at, z.ascent, z.em, z.width, 0, 0, z.frameW, z.frameH, 10,
                                        500, z.imageW, z.imageH)
                        .isEmpty())
            << z.ascent << " " << z.em << " " << z.width << " " << z.frameW << " " << z.frameH;
}

TEST(PdfTextRun, StretchStaysBetweenTenAndThousand)
{
    // w0 = 6.5 x 1 x 0.5 = 3.25 points; drawn 80 px = 40 points is over ten times that.
    const QByteArray wide = PdfTextRunOperators("X", QPoint(0, 0), 13, 13, 80, 0, 0, 400, 200, 10, 500, 200, 100);
    EXPECT_TRUE(wide.contains("\r\n1000 Tz\r\n")) << wide.constData();
    // Ten letters have a nominal width of 32.5 points but are drawn over 1 pixel, or 0.5 points:
    // about 1.5 percent, raised to 10.
    const QByteArray narrow = PdfTextRunOperators("XXXXXXXXXX", QPoint(0, 0), 13, 13, 1, 0, 0, 400, 200, 10,
                                                  500, 200, 100);
    EXPECT_TRUE(narrow.contains("\r\n10 Tz\r\n")) << narrow.constData();
}

TEST(PdfTextRun, OutsideThePictureLandsOnTheNearestEdge)
{
    // Each axis is clamped on its own: in the last row x keeps its true 75 while y stops at the
    // bottom edge, 500.
    const struct { QPoint at; const char* tm; } cases[] = {
        {QPoint(-500, -500), "1 0 0 1 10 600 Tm"},     // above and left: top-left corner
        {QPoint(5000, 5000), "1 0 0 1 210 500 Tm"},    // below and right: bottom-right corner
        {QPoint(130, 5000), "1 0 0 1 75 500 Tm"},      // below only
    };
    for (const auto& c : cases) {
        const QByteArray block = PdfTextRunOperators("X", c.at, 13, 13, 8, 0, 0, 400, 200, 10, 500, 200, 100);
        EXPECT_TRUE(block.contains(c.tm)) << c.at.x() << "," << c.at.y() << ": " << block.constData();
    }
}

TEST(PdfTextRun, WritesUtf16CodeUnitsIncludingSurrogatePairs)
{
    // The emoji lies above U+FFFF, so it takes two code units, D83D and DE00, after 0041 and 00E7.
    const QString text = QString::fromUtf16(u"Aç\U0001F600");
    const QByteArray block = PdfTextRunOperators(text, QPoint(0, 0), 13, 13, 30, 0, 0, 400, 200, 10, 500, 200, 100);
    EXPECT_TRUE(block.contains("<004100E7D83DDE00> Tj")) << block.constData();
}

TEST(PdfSearchText, RunsInOrderAndSwitchedOff)
{
    QList<kPdfTextRun> runs;
    runs.append({"Order", QPoint(10, 10), 40, 13, 13});
    runs.append({"   ", QPoint(20, 20), 10, 13, 13});
    runs.append({"entry", QPoint(60, 10), 40, 13, 13});
    const kPdfTextFrame frame{0, 0, 400, 200};
    const QByteArray layer = PdfBuildSearchText(runs, true, frame, 10, 500, 100, 200);
    // Three runs give two blocks, because the blank one writes nothing.
    EXPECT_EQ(layer.count("BT\r\n"), 2);
    EXPECT_LT(layer.indexOf("<004F0072006400650072>"), layer.indexOf("<0065006E007400720079>"));
    EXPECT_TRUE(layer.endsWith("ET\r\n"));

    // The switch, an empty frame or a picture size of zero each leave the layer empty.
    EXPECT_TRUE(PdfBuildSearchText(runs, false, frame, 10, 500, 100, 200).isEmpty());
    EXPECT_TRUE(PdfBuildSearchText(runs, true, kPdfTextFrame{0, 0, 0, 200}, 10, 500, 100, 200).isEmpty());
    EXPECT_TRUE(PdfBuildSearchText(runs, true, frame, 10, 500, 0, 200).isEmpty());
    EXPECT_TRUE(PdfBuildSearchText(runs, true, frame, 10, 500, 100, 0).isEmpty());
}

TEST(PdfTexts, HexStringsDatesAndOffsets)
{
    // FEFF is the byte order mark that tells a reader the string is UTF-16, so even an empty text
    // carries it.
    EXPECT_EQ(PdfUtf16HexString(QString()), QByteArray("<FEFF>"));
    EXPECT_EQ(PdfUtf16HexString(QString::fromUtf16(u"Aé")), QByteArray("<FEFF004100E9>"));
    EXPECT_EQ(PdfUtf16HexString("VIMO Business Derariz"),
              QByteArray("<FEFF00560049004D004F00200042007500730069006E006500730073002000440065007200610072"
                         "0069007A>"));
    EXPECT_EQ(PdfDateString(QDateTime(QDate(2026, 3, 7), QTime(9, 5, 1))), QByteArray("(D:20260307090501)"));
    // The year is padded to four digits, which keeps the date at 14 digits and the whole string at
    // 18 characters.
    EXPECT_EQ(PdfDateString(QDateTime(QDate(987, 12, 31), QTime(23, 59, 59))), QByteArray("(D:09871231235959)"));
    EXPECT_EQ(PdfDateString().size(), 18);
    // Offsets are padded to ten digits; a larger one keeps all its digits instead of being cut.
    const struct { qint64 offset; const char* text; } offsets[] = {
        {0, "0000000000"}, {17, "0000000017"}, {1234567890, "1234567890"}, {12345678901LL, "12345678901"},
    };
    for (const auto& c : offsets)
        EXPECT_EQ(PdfXrefOffset(c.offset), QByteArray(c.text));
}
