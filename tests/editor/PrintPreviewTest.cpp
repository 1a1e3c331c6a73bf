// The print preview on a real repository: page grid, scale entry, printing into a PDF file read
// back with poppler, page marks drawn into a picture, and the scale and orientation suggestions.

#include "ModelLoadFixture.h"

#include "editor/FormPrintPreview.h"
#include "editor/kfgPrintSuggest.h"
#include "platform/kCanvas.h"
#include "support/ObjControlSupport.h"

#include "diagram/kClassPrintObj.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QToolButton>

namespace {

// The text a poppler tool prints for the file; empty when it cannot run.
QString printPreviewPoppler(const QString& pTool, const QStringList& pArguments)
{
    // The start fails, the wait runs out after 30 seconds or the tool reports an error: all three
    // end in an empty string, which callers cannot tell apart from empty output.
    QProcess process;
    process.start(pTool, pArguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Picks the number out of pdfinfo's "Pages:" line, skipping the six characters of the label. A
// missing tool or line gives -1, which no page count can equal.
int printPreviewPdfPages(const QString& pFile)
{
    const QString info = printPreviewPoppler(QStringLiteral("pdfinfo"), {pFile});
    for (const QString& line : info.split(u'\n'))
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

// First and last page are the same, so the text of one page comes back, and the final "-" sends it
// to standard output. A tool that fails gives no text either, so a check that a title is absent
// needs one beside it that finds it.
QString printPreviewPdfPageText(const QString& pFile, int pPage)
{
    return printPreviewPoppler(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(pPage),
                                                             QStringLiteral("-l"), QString::number(pPage),
                                                             QStringLiteral("-layout"), pFile, QStringLiteral("-")});
}

// All three channels must lie below 60, so black lines count while silver ones, at 192 per
// channel, do not.
bool printPreviewIsDark(QRgb pPixel)
{
    return qRed(pPixel) < 60 && qGreen(pPixel) < 60 && qBlue(pPixel) < 60;
}

}  // namespace

TEST(PrintSuggest, BestScaleIsTheLargestFittingScaleOrTheLowest)
{
    // With nothing fitting, the low end comes back: a limit of 14 in the range 15 to 300 gives 15.
    // A limit above the range gives 300.
    const struct { int low, high, limit, best; } cases[] = {
        {15, 300, 120, 120}, {15, 300, 300, 300}, {15, 300, 500, 300}, {15, 300, 14, 15},
        {1, 300, 7, 7},      {1, 300, 0, 1},      {15, 300, 15, 15},
    };
    for (const auto& c : cases) {
        int trials = 0;
        // Fitting must hold for every scale up to the limit and for none above it; a bisection
        // relies on that. The range 15 to 300 holds 286 scales, and nine halvings cover up to 512.
        const int best = kfgPrintBestScale(c.low, c.high, [&](int pScale) {
            ++trials;
            return pScale <= c.limit;
        });
        EXPECT_EQ(best, c.best) << c.limit;
        // A bisection, not a walk through every scale.
        EXPECT_LE(trials, 9);
    }
}

TEST(PrintSuggest, OrientationByPagesWithProportionsOnATie)
{
    // Long side, short side of the printable area, then the content's width and height.
    const struct { int a, b, w, h; bool landscape; } cases[] = {
        {1062, 733, 1500, 500, true},   // wide: 3 portrait pages, 2 landscape
        {1062, 733, 500, 1500, false},  // tall: 2 portrait pages, 3 landscape
        {1000, 500, 450, 100, true},    // one page either way, the width fills more
        {1000, 500, 400, 400, false},   // one page either way, the height fills more
        {1000, 500, 3000, 400, true},   // 1 x 6 portrait pages against 1 x 3 landscape
        {1000, 500, 2000, 900, true},   // 4 pages either way, the width fills more
        {1000, 500, 1000, 2000, false}, // 4 pages either way, the height fills more
    };
    for (const auto& c : cases)
        EXPECT_EQ(kfgPrintLandscapeByPages(c.a, c.b, c.w, c.h), c.landscape) << c.w << "x" << c.h;
    // Pages are rounded up: 1466 is exactly two lengths of 733, and one unit more needs a third
    // page. Empty or negative lengths still take one page.
    EXPECT_EQ(kfgPrintPagesAlong(1466, 733), 2);
    EXPECT_EQ(kfgPrintPagesAlong(1467, 733), 3);
    EXPECT_EQ(kfgPrintPagesAlong(0, 733), 1);
    EXPECT_EQ(kfgPrintPagesAlong(-5, 733), 1);
}

// Each test gets a fresh repository, a PDF printer writing into a temporary directory and a window
// that is prepared but not yet opened. The window is given the addresses of the printer and the
// picture lists, which are declared before it and therefore destroyed after it.
class PrintPreview : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString problem = World.create();
        ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
        World.buildModel();
        Dir = vimotest::newTempDir();
        Printer.setOutputFormat(QPrinter::PdfFormat);
        Printer.setPageSize(QPageSize(QPageSize::A4));
        Printer.setOutputFileName(Dir + QStringLiteral("/print.pdf"));
        kClassMainServices& s = *World.first().Services;
        Preview = std::make_unique<TfrmPrintPreview>();
        Preview->Printer = &Printer;
        ASSERT_TRUE(Preview->cPrepare(&s.qryPrintMain, &s.Methodology, &Icons, &Status))
            << Preview->ModelExport.LastError.toStdString();
        Preview->Title = QStringLiteral("  I M P R E S O R A");
        Preview->ModelID = QStringLiteral("M1");
        Preview->InitialScale = 100;
        Preview->InitialLandscape = true;
        // Messages are collected in a list so that tests can check their text and number. The
        // handler captures this fixture, which is why TearDown has to replace it.
        kfgSetPlainMessageHandler([this](const QString& pText) { Messages << pText; });
    }
    void TearDown() override
    {
        Preview.reset();
        kfgSetPlainMessageHandler({});
    }
    // Opens the window as the print command does (activation loads and renders once).
    void open()
    {
        Preview->ModelLoaded = false;
        Preview->show();
        ASSERT_TRUE(Preview->PreviewValid);
    }
    // The page picture of the last render, at its own size.
    QImage pagePicture() const
    {
        const TRect r = Preview->PageRect;
        QImage image(r.Width(), r.Height(), QImage::Format_RGB32);
        // Magenta shows up wherever the picture leaves a pixel unpainted, so a white background
        // has to come from the picture itself.
        image.fill(Qt::magenta);
        QPainter painter(&image);
        painter.drawPicture(0, 0, *Preview->PageImage);
        return image;
    }
    // Scales and truncates each edge before subtracting, which can differ by one from scaling the
    // width: edges 25 and 130 at 50 % give 65 - 12 = 53, while a width of 105 at 50 % truncates to
    // 52. The printable width is that of the current layout, so the pages must have been laid out
    // first.
    int expectedColumns(int pScale)
    {
        const TRect n = Preview->ModelExport.ModelBounds;
        const double f = pScale / 100.0;
        const int w = int(n.Right * f) - int(n.Left * f);
        return int(kfgPrintPagesAlong(w, Preview->PageSetup.cPrintableRect.Width()));
    }

    ModelLoadWorld World{ModelLoadBackend::SQLite};
    QPrinter Printer{QPrinter::HighResolution};
    QList<QImage> Icons, Status;
    std::unique_ptr<TfrmPrintPreview> Preview;
    QString Dir;
    QStringList Messages;
};

TEST_F(PrintPreview, OpeningLoadsRendersAndShowsTheModelOnItsPageGrid)
{
    open();
    EXPECT_TRUE(Preview->ModelLoaded);
    EXPECT_EQ(Preview->windowTitle(), QStringLiteral("  I M P R E S O R A   /   Order handling"));
    EXPECT_TRUE(Preview->rdbLandscape->isChecked());
    EXPECT_EQ(Printer.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(Preview->cboScale->currentText(), QStringLiteral("100 %"));
    EXPECT_EQ(Preview->cboScale->currentIndex(), 3);
    const kClassPrintPreview& setup = Preview->PageSetup;
    EXPECT_EQ(setup.cPagesAcross, expectedColumns(100));
    EXPECT_EQ(setup.cPageCount, setup.cPagesAcross * setup.cPagesDown);
    EXPECT_EQ(Preview->PageRect, (TRect{0, 0, setup.cPagesAcross * setup.cPrintableRect.Width(),
                                        setup.cPagesDown * setup.cPrintableRect.Height()}));
    // The page picture is white with the model drawn on it, from the model's top-left corner.
    const QImage page = pagePicture();
    page.save(objtest::pictureDir() + QStringLiteral("/print_preview_page.png"));
    EXPECT_EQ(page.pixel(page.width() - 2, page.height() - 2), qRgb(255, 255, 255));
    // One pixel in sixteen is sampled, so 500 hits stand for roughly 8000 drawn pixels.
    int drawn = 0;
    for (int y = 0; y < page.height(); y += 4)
        for (int x = 0; x < page.width(); x += 4)
            drawn += page.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
    EXPECT_GT(drawn, 500);
    // The thumbnail in the page panel shows it: the window as a person sees it.
    ASSERT_NE(setup.cPageImage(), nullptr);
    EXPECT_FALSE(setup.cPageImage()->pixmap().isNull());
    const QImage shown = Preview->grab().toImage();
    shown.save(objtest::pictureDir() + QStringLiteral("/print_preview_window.png"));
    // The image's position is relative to its panel and has to be mapped to the window before it
    // can index the grabbed picture.
    const QRect thumb(Preview->pnlPrintPreview->mapTo(Preview.get(), setup.cPageImage()->pos()),
                      setup.cPageImage()->size());
    ASSERT_TRUE(shown.rect().contains(thumb));
    // Every control of the top panel gets the room its text needs.
    for (QWidget* control : Preview->pnlMenu->findChildren<QWidget*>())
        if (control->isVisible() && control->parentWidget()->isVisible()) {
            EXPECT_GE(control->width(), control->minimumSizeHint().width()) << control->objectName().toStdString();
        }
    EXPECT_GT(thumb.top(), Preview->pnlMenu->geometry().bottom());
    int bluish = 0, silver = 0;
    for (int y = thumb.top(); y <= thumb.bottom(); ++y)
        for (int x = thumb.left(); x <= thumb.right(); ++x) {
            const QRgb p = shown.pixel(x, y);
            // Greys have equal channels, so the margin of 25 keeps them out of the blue count.
            bluish += qBlue(p) > qRed(p) + 25 ? 1 : 0;
            silver += p == qRgb(0xC0, 0xC0, 0xC0) ? 1 : 0;
        }
    // The task bodies, and the grid of the pages with their numbers.
    EXPECT_GT(bluish, 100);
    // A single one-pixel line from top to bottom would give exactly the height, so more than one
    // such line's worth is required.
    EXPECT_GT(silver, thumb.height());
    // Re-rendering keeps the grid for the same scale and orientation.
    const int pages = setup.cPageCount;
    // The comparison comes after the return to landscape, because portrait may have another page
    // count. Repeating the round trip reveals a count that creeps from render to render.
    for (int i = 0; i < 3; ++i) {
        Preview->rdbPortrait->click();
        Preview->rdbLandscape->click();
        EXPECT_EQ(Preview->PageSetup.cPageCount, pages);
    }
}

TEST_F(PrintPreview, AModelThatCannotBeLoadedShowsTheRenderersTextAndRendersNothing)
{
    Preview->ModelID = QStringLiteral("M-none");
    // Shown directly and not through open(), which asserts a valid preview.
    Preview->show();
    EXPECT_FALSE(Preview->PreviewValid);
    EXPECT_FALSE(Preview->ModelLoaded);
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_EQ(Messages.first(), Preview->ModelExport.LastError);
    EXPECT_TRUE(Preview->cboScale->isEnabled());
}

TEST_F(PrintPreview, ScaleEntryClampsAndMatchesTheBoxItems)
{
    open();
    // Input is clamped to the range 15 to 300, and text without a number gives 100 although 150
    // was set just before. The item is the matching entry of the box, or -1 for a scale that is
    // not in it.
    const struct { const char* typed; int scale; const char* shown; int item; } cases[] = {
        {"400", 300, "300 %", 0}, {"5", 15, "15 %", -1}, {"75", 75, "75 %", -1},
        {"150", 150, "150 %", 2}, {"abc", 100, "100 %", 3},
    };
    for (const auto& c : cases) {
        Preview->cboScale->setEditText(QString::fromUtf8(c.typed));
        Preview->cboScaleKeyPress(Qt::Key_Return);
        EXPECT_EQ(Preview->Scale, c.scale) << c.typed;
        EXPECT_FALSE(Preview->SmallScales);
        EXPECT_EQ(Preview->cboScale->currentText(), QString::fromUtf8(c.shown)) << c.typed;
        EXPECT_EQ(Preview->cboScale->currentIndex(), c.item) << c.typed;
        EXPECT_EQ(Preview->PageSetup.cPagesAcross, expectedColumns(c.scale)) << c.typed;
    }
    // Only digits and Backspace reach the box.
    EXPECT_FALSE(Preview->cboScaleKeyPress(Qt::Key_7));
    // False lets the key through to the box, true swallows it.
    EXPECT_FALSE(Preview->cboScaleKeyPress(Qt::Key_Backspace));
    EXPECT_TRUE(Preview->cboScaleKeyPress(Qt::Key_A));
    EXPECT_TRUE(Preview->cboScaleKeyPress(Qt::Key_Percent));
    // The suggestions may go below 15 %; the next entry through the box may not.
    Preview->FSetScale(5, false, true);
    EXPECT_EQ(Preview->Scale, 5);
    Preview->cboScale->setEditText(QStringLiteral("5"));
    // Enter applies the entry as Return does, and the lower limit of 15 is back in force.
    Preview->cboScaleKeyPress(Qt::Key_Enter);
    EXPECT_EQ(Preview->Scale, 15);
}

TEST_F(PrintPreview, GridColumnsFollowThePrintableWidthExactly)
{
    open();
    Preview->FPreparePages(true, false, false, true);
    const int pw = Preview->PageSetup.cPrintableRect.Width();
    const int ph = Preview->PageSetup.cPrintableRect.Height();
    // Exactly two page widths give two columns and one pixel more gives three; a model smaller
    // than a page still takes one.
    const struct { int width, height, cols, rows; } cases[] = {
        {2 * pw, 10, 2, 1}, {2 * pw + 1, 10, 3, 1}, {pw / 2, ph / 2, 1, 1}, {pw, ph + 1, 1, 2}, {1, 1, 1, 1},
    };
    for (const auto& c : cases) {
        // Bounds that start at 100, 50 catch a count taken from the right edge: for a width of 2 *
        // pw that edge lies 100 further out and would ask for a third column.
        Preview->ModelExport.ModelBounds = TRect{100, 50, 100 + c.width, 50 + c.height};
        ASSERT_TRUE(Preview->FPreparePages(true, false, false, true));
        EXPECT_EQ(Preview->PageSetup.cPagesAcross, c.cols) << c.width;
        EXPECT_EQ(Preview->PageSetup.cPagesDown, c.rows) << c.height;
        EXPECT_EQ(Preview->Origin, QPoint(100, 50));
        // The loaded bounds are never scaled in place.
        EXPECT_EQ(Preview->ModelExport.ModelBounds.Right, 100 + c.width);
    }
    // Without a printer nothing can be laid out.
    Preview->Printer = nullptr;
    EXPECT_FALSE(Preview->FPreparePages(true, false, false, true));
}

TEST_F(PrintPreview, LeavingWithSaveOrCloseSetsSavedAndResetsTheColourMode)
{
    open();
    Preview->btnWhite->click();
    EXPECT_TRUE(Preview->NoColours);
    for (const auto& object : Preview->ModelExport.Objects)
        EXPECT_TRUE(object->cGreyMode);
    Preview->actSave->trigger();
    EXPECT_TRUE(Preview->Saved);
    EXPECT_FALSE(Preview->NoColours);
    EXPECT_FALSE(Preview->btnWhite->isChecked());
    // Saved was true after the first leaving, so this second round shows that it does not stick
    // when the window is cancelled.
    open();
    Preview->reject();  // Esc
    EXPECT_FALSE(Preview->Saved);
}

TEST_F(PrintPreview, PrintingAllPagesWritesOnePdfPagePerGridPageWithTheTitleOnPageOne)
{
    open();
    Preview->FSetScale(200, true, false);
    const int pages = Preview->PageSetup.cPageCount;
    ASSERT_GE(pages, 2);
    Preview->actPrint->trigger();
    const QString pdf = Dir + QStringLiteral("/print.pdf");
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(printPreviewPdfPages(pdf), pages);
    ASSERT_FALSE(Preview->ModelExport.FlagAutoHeader);
    EXPECT_TRUE(printPreviewPdfPageText(pdf, 1).contains(QStringLiteral("Order handling")));
    for (int p = 2; p <= pages; ++p)
        EXPECT_FALSE(printPreviewPdfPageText(pdf, p).contains(QStringLiteral("Order handling"))) << p;
    EXPECT_TRUE(Messages.isEmpty());
    // Page 1 as poppler draws it at 50 dpi: the thick black frame along the model's left and top
    // edges 8 mm inside the sheet, the title above it, and a silver cutting tick at the right.
    const QString png = objtest::pictureDir() + QStringLiteral("/print_page1");
    // The -singlefile option drops the page number from the name, so the tool writes exactly the
    // given path plus .png. The 50 dots per inch fix the pixel positions used below.
    printPreviewPoppler(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-f"),
                                                     QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                                                     QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, png});
    const QImage sheet(png + QStringLiteral(".png"));
    ASSERT_FALSE(sheet.isNull());
    ASSERT_GT(sheet.width(), sheet.height());  // landscape
    // 8 mm at 50 dots per inch: 50 * 8 / 25.4 = 15.75, rounded to 16 pixels.
    const int margin = qRound(50 * 8 / 25.4);
    // Looks at seven pixels across the expected line, because rasterising may shift it slightly.
    // For a vertical line the search moves in x, for a horizontal one in y.
    const auto darkNear = [&](int pX, int pY, bool pVertical) {
        for (int d = -3; d <= 3; ++d)
            if (printPreviewIsDark(sheet.pixel(pVertical ? pX + d : pX, pVertical ? pY : pY + d)))
                return true;
        return false;
    };
    EXPECT_TRUE(darkNear(margin, sheet.height() / 2, true));
    EXPECT_TRUE(darkNear(sheet.width() / 2, margin, false));
    // Nothing dark outside the frame's left edge but the title's row.
    for (int y = margin + 4; y < sheet.height() - 4; y += 7)
        for (int x = 0; x < margin - 3; ++x)
            EXPECT_FALSE(printPreviewIsDark(sheet.pixel(x, y))) << x << "," << y;
    // Counts dark pixels above the frame, in rows 2 to 13 and the 120 columns from the left
    // margin; stopping two rows short keeps the frame itself out.
    int title = 0;
    for (int y = 2; y < margin - 2; ++y)
        for (int x = margin; x < margin + 120; ++x)
            title += printPreviewIsDark(sheet.pixel(x, y)) ? 1 : 0;
    EXPECT_GT(title, 20);
    // The preview is back in screen units afterwards.
    EXPECT_EQ(Preview->PageSetup.cUnitMode, 1);
    EXPECT_TRUE(Preview->PreviewValid);
}

TEST_F(PrintPreview, PrintingASelectionKeepsTheTypedOrderAndPrintsOnlyValidPages)
{
    open();
    Preview->FSetScale(200, true, false);
    ASSERT_GE(Preview->PageSetup.cPageCount, 4);
    const QString pdf = Dir + QStringLiteral("/print.pdf");
    Preview->rdbPrintPages->setChecked(true);
    // The second 3 is dropped, so the list is 3, 1 and the job has two pages.
    Preview->edtPage->setText(QStringLiteral("3;1;3"));
    Preview->actPrint->trigger();
    EXPECT_EQ(printPreviewPdfPages(pdf), 2);
    // Page 3 first (no title), then page 1 with the title.
    EXPECT_FALSE(printPreviewPdfPageText(pdf, 1).contains(QStringLiteral("Order handling")));
    EXPECT_TRUE(printPreviewPdfPageText(pdf, 2).contains(QStringLiteral("Order handling")));
    EXPECT_TRUE(Preview->edtPage->text().isEmpty());
    // Nothing valid: no job at all.
    QFile::remove(pdf);
    // The old file was removed first, so a file found afterwards could only come from this job. 0
    // lies below the first page and 99 beyond the grid.
    Preview->edtPage->setText(QStringLiteral("0 99"));
    Preview->actPrint->trigger();
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(PrintPreview, PageListParsingAndPageFieldKeys)
{
    open();
    // Numbers of three digits are dropped even where the page exists: with 150 pages, "99 100 150"
    // keeps only 99. Semicolon, space, colon and comma all separate, while repeats and numbers
    // outside the grid fall away.
    const struct { int pages; const char* text; std::vector<int> list; } cases[] = {
        {4, "3;1;3", {3, 1}}, {4, "0 5", {}}, {4, "123 4", {4}}, {4, "  2:4 ", {2, 4}},
        {150, "99 100 150", {99}}, {150, "12,3", {12, 3}}, {4, "", {}},
    };
    for (const auto& c : cases) {
        // Overwriting the count tests the range check without laying out a grid of that size.
        Preview->PageSetup.cPageCount = c.pages;
        Preview->FParsePageList(QString::fromUtf8(c.text));
        std::vector<int> got(Preview->PageList.begin(), Preview->PageList.begin() + Preview->PageListCount);
        EXPECT_EQ(got, c.list) << c.text;
    }
    // A comma or a hyphen never reaches the field; a full stop empties it.
    Preview->edtPage->setText(QStringLiteral("1;2"));
    EXPECT_TRUE(Preview->edtPageKeyPress(Qt::Key_Comma, QStringLiteral(",")));
    EXPECT_TRUE(Preview->edtPageKeyPress(Qt::Key_Minus, QStringLiteral("-")));
    EXPECT_EQ(Preview->edtPage->text(), QStringLiteral("1;2"));
    EXPECT_FALSE(Preview->edtPageKeyPress(Qt::Key_3, QStringLiteral("3")));
    EXPECT_FALSE(Preview->edtPageKeyPress(Qt::Key_Semicolon, QStringLiteral(";")));
    EXPECT_FALSE(Preview->edtPageKeyPress(Qt::Key_Space, QStringLiteral(" ")));
    EXPECT_TRUE(Preview->edtPageKeyPress(Qt::Key_Period, QStringLiteral(".")));
    EXPECT_TRUE(Preview->edtPage->text().isEmpty());
    // Typing in the field chooses the selection.
    Preview->rdbPrintAll->setChecked(true);
    Preview->edtPage->setFocus();
    // Sending the event by hand runs the focus handling even when the window system gives the
    // window no focus.
    QFocusEvent focusIn(QEvent::FocusIn);
    QApplication::sendEvent(Preview->edtPage, &focusIn);
    EXPECT_TRUE(Preview->rdbPrintPages->isChecked());
}

TEST_F(PrintPreview, ColumnLettersOfTheGridReferences)
{
    // Letters run like spreadsheet columns: 53 is two full rounds of 26 plus one, hence BA. CZ at
    // 104 is the highest pair checked; 105 and 0 both give A.
    const struct { int n; const char* letters; } cases[] = {
        {1, "A"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {53, "BA"}, {104, "CZ"}, {105, "A"}, {0, "A"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TfrmPrintPreview::FColumnLetters(c.n), QString::fromUtf8(c.letters)) << c.n;
}

TEST_F(PrintPreview, CornerLabelsAndFrameOfEachPageOfATwoByTwoGridAndOfASinglePage)
{
    // A page of 400 x 300 with a printable area 30 pixels inside.
    kClassPrintPreview& setup = Preview->PageSetup;
    setup.cPageRect = TRect{0, 0, 400, 300};
    setup.cPrintableRect = TRect{30, 30, 370, 270};
    // A page marks only the corner where it meets the other three. Page 1 is top left, so only its
    // bottom-right corner is drawn.
    const struct { int page, row, col; bool tl, tr, bl, br; } cases[] = {
        {1, 1, 1, false, false, false, true},
        {2, 1, 2, false, false, true, false},
        {3, 2, 1, false, true, false, false},
        {4, 2, 2, true, false, false, false},
    };
    setup.cPagesAcross = 2;
    setup.cPagesDown = 2;
    setup.cPageCount = 4;
    for (const auto& c : cases) {
        QImage image(400, 300, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            // The painter ends with this block, so the drawing is complete before the image is
            // saved and read.
            QPainter painter(&image);
            kCanvas canvas(&painter, 96);
            Preview->PrintRow = c.row;
            Preview->PrintCol = c.col;
            Preview->FDrawPageMarks(c.page, canvas, 1.0);
        }
        image.save(objtest::pictureDir() + QStringLiteral("/print_marks_page%1.png").arg(c.page));
        EXPECT_EQ(printPreviewIsDark(image.pixel(1, 1)), c.tl) << c.page;
        EXPECT_EQ(printPreviewIsDark(image.pixel(398, 1)), c.tr) << c.page;
        EXPECT_EQ(printPreviewIsDark(image.pixel(1, 298)), c.bl) << c.page;
        EXPECT_EQ(printPreviewIsDark(image.pixel(398, 298)), c.br) << c.page;
        // Every drawn corner is labelled "A1".
        for (int code : {2, 4, 8, 10})
            if ((code == 2 && c.tl) || (code == 4 && c.tr) || (code == 8 && c.bl) || (code == 10 && c.br)) {
                // All four pages meet at the same crossing, so they carry the same label and can
                // be matched when the sheets are joined. The codes 2, 4, 8 and 10 stand for top
                // left, top right, bottom left and bottom right.
                EXPECT_EQ(Preview->FCornerLabel(code), QStringLiteral("A1")) << c.page << " " << code;
            }
        // The model's outer edges are black, the cutting edges silver.
        EXPECT_EQ(printPreviewIsDark(image.pixel(30, 150)), c.col == 1) << c.page;
        // Silver fails the dark test, so each line is dark only on a page at that side of the
        // model.
        EXPECT_EQ(printPreviewIsDark(image.pixel(200, 30)), c.row == 1) << c.page;
        EXPECT_EQ(printPreviewIsDark(image.pixel(370, 150)), c.col == 2) << c.page;
        EXPECT_EQ(printPreviewIsDark(image.pixel(200, 270)), c.row == 2) << c.page;
    }
    // One page: black frame on all four edges, no labels.
    setup.cPagesAcross = setup.cPagesDown = setup.cPageCount = 1;
    Preview->PrintRow = Preview->PrintCol = 1;
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        kCanvas canvas(&painter, 96);
        Preview->FDrawPageMarks(1, canvas, 1.0);
    }
    for (QPoint p : {QPoint(30, 150), QPoint(370, 150), QPoint(200, 30), QPoint(200, 270)})
        EXPECT_TRUE(printPreviewIsDark(image.pixel(p))) << p.x() << "," << p.y();
    for (QPoint p : {QPoint(1, 1), QPoint(398, 1), QPoint(1, 298), QPoint(398, 298)})
        EXPECT_EQ(image.pixel(p), qRgb(255, 255, 255));
}

TEST_F(PrintPreview, FitOnOnePageTwiceGivesTheSameScaleAndOrientation)
{
    open();
    Preview->rdbPortrait->click();
    Preview->btnSugestBest->click();
    EXPECT_EQ(Preview->PageSetup.cPagesAcross, 1);
    EXPECT_EQ(Preview->PageSetup.cPagesDown, 1);
    EXPECT_TRUE(Preview->SmallScales);
    const int scale = Preview->Scale;
    const bool landscape = Preview->Landscape;
    // The model is wide: one landscape page holds it larger.
    EXPECT_TRUE(landscape);
    EXPECT_TRUE(Preview->rdbLandscape->isChecked());
    // One more percent would need a second page.
    EXPECT_GT(Preview->FBestScale(landscape, 1, 1, true), 15);
    // The second click starts from the scale and orientation that the first one set, so it must
    // not drift.
    Preview->btnSugestBest->click();
    EXPECT_EQ(Preview->Scale, scale);
    EXPECT_EQ(Preview->Landscape, landscape);
    // The last argument permits scales below 15, so a small result plus one is not raised to the
    // lower limit.
    Preview->FSetScale(scale + 1, true, true);
    EXPECT_GT(Preview->PageSetup.cPageCount, 1);
}

TEST_F(PrintPreview, ASmallModelTiesOnBothOrientationsAndGetsLandscape)
{
    open();
    // Keeps the hand-made bounds from being replaced by the stored model's on the next render.
    Preview->SkipReload = true;
    Preview->ModelLoaded = false;
    // A square of 100 by 100 fits on one page either way and favours neither side, so landscape is
    // the answer to a full tie.
    Preview->ModelExport.ModelBounds = TRect{40, 40, 140, 140};
    // Portrait is chosen first so that landscape can only come from the suggestion.
    Preview->rdbPortrait->click();
    Preview->FApplySuggestedOrientation(true);
    EXPECT_TRUE(Preview->rdbLandscape->isChecked());
    EXPECT_TRUE(Preview->Landscape);
}

TEST_F(PrintPreview, FitScaleKeepsAThreeByTwoGridAtTheLargestScale)
{
    open();
    // A bounds picked for a 3 x 2 landscape grid at 100 %.
    Preview->ModelLoaded = false;
    Preview->SkipReload = true;
    ASSERT_TRUE(Preview->FPreparePages(true, false, false, true));
    const int pw = Preview->PageSetup.cPrintableRect.Width(), ph = Preview->PageSetup.cPrintableRect.Height();
    // 2 1/3 page widths by 1 1/4 page heights make 3 x 2 pages. The width runs out first: 3
    // divided by 2 1/3 is about 1.28, while the height would allow 1.6, so the best scale lies
    // near 128 %.
    Preview->ModelExport.ModelBounds = TRect{0, 0, 2 * pw + pw / 3, ph + ph / 4};
    Preview->FSetScale(100, true, false);
    ASSERT_EQ(Preview->PageSetup.cPagesAcross, 3);
    ASSERT_EQ(Preview->PageSetup.cPagesDown, 2);
    Preview->btnSugestScale->click();
    EXPECT_EQ(Preview->PageSetup.cPagesAcross, 3);
    EXPECT_EQ(Preview->PageSetup.cPagesDown, 2);
    const int scale = Preview->Scale;
    EXPECT_GT(scale, 100);
    Preview->SkipReload = true;
    Preview->FSetScale(scale + 1, true, true);
    EXPECT_TRUE(Preview->PageSetup.cPagesAcross > 3 || Preview->PageSetup.cPagesDown > 2);
}

TEST_F(PrintPreview, AWideModelOnPortraitPagesTurnsToLandscape)
{
    open();
    Preview->ModelLoaded = false;
    Preview->SkipReload = true;
    Preview->rdbPortrait->click();
    ASSERT_FALSE(Preview->Landscape);
    const int pw = Preview->PageSetup.cPrintableRect.Width();
    // Three times a portrait page's width but only half a width high, so the proportions clearly
    // call for landscape.
    Preview->ModelExport.ModelBounds = TRect{0, 0, 3 * pw, pw / 2};
    Preview->SkipReload = true;
    Preview->btnSugestOrientation->click();
    EXPECT_TRUE(Preview->rdbLandscape->isChecked());
    EXPECT_TRUE(Preview->Landscape);
    // A tall one goes back to portrait.
    Preview->ModelExport.ModelBounds = TRect{0, 0, pw / 2, 3 * pw};
    Preview->SkipReload = true;
    Preview->btnSugestOrientation->click();
    EXPECT_TRUE(Preview->rdbPortrait->isChecked());
}
