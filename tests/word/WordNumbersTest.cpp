// The numbers the Word class works out: page geometry, the picture fit, paragraph formats,
// borders, the page-number text and the property cuts, read from the document it builds.
#include "support/WordTools.h"

#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cmath>

using wordtest::startedWord;

namespace {

// A picture of 1600 x 1200 points: 508 x 381 pixels at 900 dots per metre (22.86 per inch).
QString pictureOfPoints1600x1200(const QString& pFolder)
{
    // One pixel is 72 / 22.86 points, so 508 pixels make 1600 and 381 make 1200. An empty result
    // means the picture could not be written; callers check for it before they use the path.
    const QString file = QDir(pFolder).filePath(QStringLiteral("p1600.png"));
    return wordtest::writePng(file, 508, 381, 900) ? file : QString();
}

}  // namespace

TEST(WordPageSetup, GenericPageReadsBackAsWordReportsIt)
{
    // Orientation 1 swaps width and height of the A4 page, while the four margins stay at 43
    // points.
    const struct { int orientation; int width; int height; } cases[] = {{0, 595, 842}, {1, 842, 595}};
    for (const auto& c : cases) {
        auto word = startedWord(-1);
        ASSERT_TRUE(word);
        ASSERT_TRUE(word->cPageSetup(c.orientation));
        EXPECT_EQ(word->orientation, c.orientation);
        EXPECT_EQ(word->pageWidth, c.width) << c.orientation;
        EXPECT_EQ(word->pageHeight, c.height) << c.orientation;
        for (int margin : {word->leftMargin, word->rightMargin, word->topMargin, word->bottomMargin})
            EXPECT_EQ(margin, 43) << c.orientation;
    }
}

TEST(WordPageSetup, WithoutDocumentShowsWhyAndFails)
{
    kClassMSWord word;
    // Word is running here, so the refusal below comes from the missing document and not from a
    // missing application.
    ASSERT_TRUE(word.cWord_Start(false));
    EXPECT_FALSE(word.cPageSetup(0));
}

// The fit of a picture of 1600 x 1200 points on the generic portrait page, and its variants.
TEST(WordPictureFit, TheWorkedExampleScalesOrTurns)
{
    const QString folder = vimotest::newTempDir();
    const QString source = pictureOfPoints1600x1200(folder);
    ASSERT_FALSE(source.isEmpty());
    // Half the width is 800, so the upright factor is 0.5 * 531 / 800 = 0.331875, which gives 531
    // x 398.25. That is below 0.4, so the picture is turned where this is allowed and grows to
    // 0.441875, or 707 x 530.25. Left and top belong to the unturned frame: its middle lies at -56
    // + 353.5 = 297.5, half the page width, and the turned picture reaches up to about 104.
    const struct { bool rotate; double width, height, left, top; int rotation; } cases[] = {
        {false, 531, 398.25, 32, 104, 0},
        {true, 707, 530.25, -56, 192, 270},
    };
    for (const auto& c : cases) {
        auto word = startedWord(0);
        ASSERT_TRUE(word);
        // The insert call takes its picture from picturePath and deletes it afterwards.
        // QFile::copy does not overwrite, so this step would fail if a file were still lying
        // there.
        ASSERT_TRUE(QFile::copy(source, word->picturePath));
        ASSERT_TRUE(word->cImage_InsertFitted(true, c.rotate, 0));
        EXPECT_FALSE(QFile::exists(word->picturePath)) << "the inserted file is deleted";
        ASSERT_TRUE(word->olePicture);
        const kDocxPicture& picture = *word->olePicture;
        EXPECT_TRUE(picture.Floating);
        EXPECT_TRUE(picture.WhiteTransparent);
        EXPECT_NEAR(picture.Width, c.width, 1e-6) << c.rotate;
        EXPECT_NEAR(picture.Height, c.height, 1e-6) << c.rotate;
        EXPECT_NEAR(picture.Width / picture.UnscaledWidth, c.rotate ? 0.441875 : 0.331875, 1e-9);
        EXPECT_EQ(picture.Left, c.left) << c.rotate;
        EXPECT_EQ(picture.Top, c.top) << c.rotate;
        EXPECT_EQ(picture.Rotation, c.rotation) << c.rotate;
    }
}

TEST(WordPictureFit, EdgeCasesOfTheFit)
{
    const QString folder = vimotest::newTempDir();
    // At 900 dots per metre a pixel is 72 / 22.86 points.
    auto points = [](double pPoints) { return int(std::lround(pPoints * 22.86 / 72.0)); };
    // The sizes are in points, and the lambda above turns them into whole pixels for the PNG. 400
    // points are exactly 127 pixels, but 300 come to 95.25 and are written as 95, so a picture can
    // be slightly smaller than its row says.
    const struct {
        const char* name;
        int orientation;
        double width, height;  // unscaled points
        bool fullTop, rotate;
        int top;
        double expectWidth, expectLeft, expectTop;
        int rotation;
    } cases[] = {
        // Half size fits: 50 %, centred across the page.
        {"fits at half", 0, 400, 300, true, false, 104, 200, 197, 104, 0},
        // A top of 0 means 104; without the full-top flag 0.6 of it.
        {"default top", 0, 400, 300, true, false, 0, 200, 197, 104, 0},
        {"short top", 0, 400, 300, false, false, 104, 200, 197, 62.4, 0},
        // Half width equal to the free width (531) does not count as fitting: factor 0.5.
        {"width equal", 0, 1062, 300, true, true, 104, 531, 32, 104, 0},
        // Landscape page: a wider picture is only scaled.
        {"landscape wide", 1, 4000, 1000, true, true, 104, 778, 32, 104, 0},
    };
    // Half size comes first: 400 points become 200, centred at (595 - 200) / 2, about 197. A
    // picture too wide for that is scaled to the free width, the page less 32 points on each side:
    // 531 upright and 778 on the landscape page. There the factor is 0.5 * 778 / 2000 = 0.1945,
    // far below 0.4, and the picture is still not turned.
    for (const auto& c : cases) {
        auto word = startedWord(c.orientation);
        ASSERT_TRUE(word);
        const QString file = QDir(folder).filePath(QString::fromLatin1(c.name) + QStringLiteral(".png"));
        ASSERT_TRUE(wordtest::writePng(file, points(c.width), points(c.height), 900));
        ASSERT_TRUE(QFile::copy(file, word->picturePath));
        ASSERT_TRUE(word->cImage_InsertFitted(c.fullTop, c.rotate, c.top)) << c.name;
        const kDocxPicture& picture = *word->olePicture;
        // The tolerance of one point takes up the rounding to whole pixels. The top does not
        // depend on the picture's size and is compared closely.
        EXPECT_NEAR(picture.Width, c.expectWidth, 1.0) << c.name;
        EXPECT_NEAR(picture.Left, c.expectLeft, 1.0) << c.name;
        EXPECT_NEAR(picture.Top, c.expectTop, 1e-9) << c.name;
        EXPECT_EQ(picture.Rotation, c.rotation) << c.name;
    }
}

TEST(WordPictureFit, TurnsOnlyBelowFortyPerCent)
{
    // Portrait page, top 104: free width 531. Without a stated resolution a pixel is 0.75
    // points, so 1771 pixels make a half-size width of 664 (factor 0.39985, turned) and 1768
    // pixels one of 663 (factor 0.40045, only scaled).
    const QString folder = vimotest::newTempDir();
    // The pairs differ in one thing each: 1771 and 1768 pixels lie on either side of the limit,
    // and 2400 pixels, with a factor of 0.295, stays upright when turning is not allowed.
    const struct { int pixelsWide; bool rotate; int rotation; } cases[] = {
        {1771, true, 270}, {1768, true, 0}, {2400, true, 270}, {2400, false, 0}};
    int i = 0;
    for (const auto& c : cases) {
        auto word = startedWord(0);
        ASSERT_TRUE(word);
        // Files are numbered because the width of 2400 occurs twice and would give the same name
        // again.
        const QString file = QDir(folder).filePath(QStringLiteral("t%1.png").arg(i++));
        ASSERT_TRUE(wordtest::writePng(file, c.pixelsWide, 400, 0));
        ASSERT_TRUE(QFile::copy(file, word->picturePath));
        ASSERT_TRUE(word->cImage_InsertFitted(true, c.rotate, 104));
        const kDocxPicture& picture = *word->olePicture;
        EXPECT_EQ(picture.Rotation, c.rotation) << c.pixelsWide;
        // Works the upright factor out again, with the half width rounded to whole points first.
        // Without that rounding the comparison to 1e-12 below would not hold for an odd width.
        const double unturnedFit = 0.5 * 531.0 / std::nearbyint(picture.UnscaledWidth * 0.5);
        if (c.rotation == 270)
            EXPECT_GE(picture.Width / picture.UnscaledWidth, unturnedFit - 1e-12) << "never smaller than unturned";
        else
            EXPECT_NEAR(picture.Width / picture.UnscaledWidth, unturnedFit, 1e-12) << c.pixelsWide;
    }
}

TEST(WordPictureFit, NoPageSetupOrMissingFile)
{
    const QString folder = vimotest::newTempDir();
    const QString file = pictureOfPoints1600x1200(folder);
    auto word = startedWord(-1);
    ASSERT_TRUE(word);
    // Kept to show that the three refused inserts leave no empty paragraph or picture behind.
    const size_t blocks = word->cDocumentTree()->Body.size();
    // Missing file: false, nothing added.
    EXPECT_FALSE(word->cImage_InsertFitted(true, true, 0));
    EXPECT_FALSE(word->cImage_InsertInline());
    EXPECT_FALSE(word->cImage_InsertFile(QDir(folder).filePath(QStringLiteral("none.png"))));
    EXPECT_EQ(word->cDocumentTree()->Body.size(), blocks);
    // No page setup: the picture goes in, but is not fitted.
    ASSERT_TRUE(QFile::copy(file, word->picturePath));
    // Inserting and fitting succeed or fail separately: the insert returns true although the fit
    // cannot be done, and the picture stays in the text line instead of floating.
    EXPECT_TRUE(word->cImage_InsertFitted(true, true, 0));
    EXPECT_FALSE(word->FImage_FitToPage(true, true, 104));
    EXPECT_FALSE(word->olePicture->Floating);
    // The file inserted with cImage_InsertFile stays.
    EXPECT_TRUE(word->cImage_InsertFile(file));
    EXPECT_TRUE(QFile::exists(file));
}

TEST(WordParagraphFormat, StyleFirstThenExplicitValues)
{
    auto word = startedWord(0);
    ASSERT_TRUE(word);
    word->FRange_LastParagraph(true);
    // A reference into the document itself, so each case overwrites the format that the one before
    // left behind.
    kDocxParagraph& paragraph = *word->oleParagraph.Spans.front().Paragraph;
    // A value other than 0 is set first; otherwise the check that the indent is cleared would pass
    // without anything being done.
    paragraph.Format.FirstLineIndent = 20;
    // Styles are given by Word's built-in numbers. The line factor is a multiple of 12 points, so
    // 1.15 gives 13.8, and the indent is in centimetres, so 0.5 gives 14.17 points.
    const struct { int style; const char* id; float lines; double indent; double points; double spacing; } cases[] = {
        {-1, "Normal", 1.0f, 0.5, 14.173228, 12.0},
        {-2, "Heading1", 1.15f, 1.0, 28.346457, 13.8},
        {-63, "Title", 1.25f, 0, 0, 15.0},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(word->cParagraph_Format(c.style, 3, c.lines, 6, 4, c.indent)) << c.id;
        EXPECT_EQ(paragraph.Format.Style, QString::fromLatin1(c.id));
        EXPECT_EQ(paragraph.Format.Alignment, 3);
        EXPECT_EQ(paragraph.Format.LineRule, 5) << "multiple, never the single rule";
        EXPECT_NEAR(paragraph.Format.LineSpacing, c.spacing, 1e-5) << c.id;
        EXPECT_NEAR(*paragraph.Format.LeftIndent, c.points, 1e-5) << c.id;
        EXPECT_EQ(*paragraph.Format.FirstLineIndent, 0) << "the first-line indent is always cleared";
        EXPECT_EQ(*paragraph.Format.SpaceBefore, 6);
        EXPECT_EQ(*paragraph.Format.SpaceAfter, 4);
    }
    // An unknown style number is refused and changes nothing.
    EXPECT_FALSE(word->cRange_ParagraphFormat(word->oleParagraph, -9999, 0, 1.0f, 0, 0, 0));
    EXPECT_EQ(paragraph.Format.Style, QStringLiteral("Title"));
    EXPECT_EQ(paragraph.Format.Alignment, 3);
}

TEST(WordBorders, EverySideIsTouched)
{
    auto word = startedWord(0);
    ASSERT_TRUE(word);
    word->FRange_LastParagraph(true);
    kDocxDocument& document = *word->cDocumentTree();
    const auto table = document.cAddTable(word->oleRange, 1, 3);
    const kDocxRange whole = kDocxDocument::cTableRange(table);
    // The four cases run on one table. A side drawn by one case must be switched off by the next,
    // which is why the third asks for no side at all.
    const struct { bool top, bottom, left, right; } cases[] = {
        {true, false, false, false}, {false, true, false, false}, {false, false, false, false}, {true, true, true, true}};
    for (const auto& c : cases) {
        ASSERT_TRUE(word->cRange_Borders(whole, 1, 8, 15, c.top, c.bottom, c.left, c.right));
        // The flags are passed as top, bottom, left, right, but the borders are stored as top,
        // left, bottom, right. This array puts them in the stored order.
        const bool drawn[4] = {c.top, c.left, c.bottom, c.right};
        for (int side = 0; side < 4; ++side) {
            const kDocxBorder& border = table->Borders[side];
            // Set without On means a border explicitly switched off. A side that is not wanted is
            // written that way and not left as it was.
            EXPECT_TRUE(border.Set) << side;
            EXPECT_EQ(border.On, drawn[side]) << side;
            if (drawn[side]) {
                EXPECT_EQ(border.Size, 8);
                EXPECT_EQ(border.Color, QStringLiteral("808080"));
            }
        }
    }
    // RGB on a paragraph; an empty range changes nothing and fails.
    ASSERT_TRUE(word->cRange_BordersRGB(word->oleParagraph, 1, 18, 192, false, true, false, false));
    const kDocxParagraph& paragraph = *word->oleParagraph.Spans.front().Paragraph;
    EXPECT_TRUE(paragraph.Format.Borders[eDocxBottom].On);
    EXPECT_EQ(paragraph.Format.Borders[eDocxBottom].Color, QStringLiteral("C00000"));
    EXPECT_FALSE(paragraph.Format.Borders[eDocxTop].On);
    EXPECT_FALSE(word->cRange_Borders(kDocxRange(), 1, 8, 0, true, true, true, true));
}

TEST(WordPageNumber, TextAroundTheFields)
{
    // \x01 stands for a field in the expected texts. With the line break the word keeps the first
    // paragraph to itself, and both fields go to a new one after it.
    const struct { bool lineBreak; const char* first; const char* second; } cases[] = {
        {false, "Página  \x01 de \x01", nullptr},
        {true, "Página ", "\x01 de \x01"},
    };
    for (const auto& c : cases) {
        auto word = startedWord(0);
        ASSERT_TRUE(word);
        word->FRange_LastParagraph(true);
        const auto paragraph = word->oleParagraph.Spans.front().Paragraph;
        ASSERT_TRUE(word->FRange_PageNumberField(word->oleParagraph, 2, c.lineBreak));
        // Joins the runs of a paragraph and puts the mark in place of each field, so that the text
        // between the fields can be compared without depending on their results.
        auto shown = [](const kDocxParagraph& pParagraph) {
            QString text;
            for (const kDocxRun& run : pParagraph.Runs)
                text += run.Kind == kDocxRun::eKind::Field ? QStringLiteral("\x01") : run.Text;
            return text;
        };
        EXPECT_EQ(shown(*paragraph), QString::fromUtf8(c.first)) << c.lineBreak;
        EXPECT_EQ(paragraph->Format.Alignment, 2);
        const auto& body = word->cDocumentTree()->Body;
        if (c.second) {
            EXPECT_EQ(shown(*body.back().Paragraph), QString::fromUtf8(c.second));
        }
        // The marks alone would not show which field is which; the codes, in document order, prove
        // that the current page comes before the page count.
        QStringList codes;
        for (const auto& block : body)
            for (const kDocxRun& run : block.Paragraph->Runs)
                if (run.Kind == kDocxRun::eKind::Field)
                    codes << run.FieldCode;
        EXPECT_EQ(codes, (QStringList{QStringLiteral("PAGE"), QStringLiteral("NUMPAGES")}));
    }
}

TEST(WordProperties, CustomNamesAndValuesAreCut)
{
    auto word = startedWord(0);
    ASSERT_TRUE(word);
    // Names are cut at 100 characters and values at 250: one more than that loses its last
    // character, and the exact length is kept. An empty value is accepted.
    const struct { int nameLength; int valueLength; int keptName; int keptValue; } cases[] = {
        {100, 250, 100, 250}, {101, 251, 100, 250}, {1, 0, 1, 0}};
    int i = 0;
    for (const auto& c : cases) {
        // Each case uses its own letter, because a name that is already there would be refused.
        const QString name = QString(QChar('a' + i++)).repeated(c.nameLength);
        ASSERT_TRUE(word->cDocProperty_Custom(name, QString(c.valueLength, QChar('v'))));
        const kDocxProperty& stored = word->cDocumentTree()->CustomProperties.back();
        EXPECT_EQ(stored.Name.size(), c.keptName);
        EXPECT_EQ(stored.Value.size(), c.keptValue);
    }
    // A second property of one name is refused; the first keeps its value.
    ASSERT_TRUE(word->cDocProperty_Custom(QStringLiteral("Processo"), QStringLiteral("uno")));
    EXPECT_FALSE(word->cDocProperty_Custom(QStringLiteral("Processo"), QStringLiteral("dos")));
    // The refused call must not add a second entry either, so the last one is still the first
    // "Processo".
    EXPECT_EQ(word->cDocumentTree()->CustomProperties.back().Value, QStringLiteral("uno"));
}

TEST(WordApplication, StartWindowAndQuit)
{
    EXPECT_EQ(kClassMSWord::FWordWindowClass(QStringLiteral("12.0")), QStringLiteral("NetUIHWND"));
    // Just "12.0" has a window class of its own; "12.5" and an empty version fall back to the
    // usual one.
    for (const char* version : {"8.0", "11.0", "12.5", "14.0", "16.0", ""})
        EXPECT_EQ(kClassMSWord::FWordWindowClass(QString::fromLatin1(version)), QStringLiteral("OpusApp")) << version;
    kClassMSWord word;
    // Window calls before the start return false instead of failing hard.
    EXPECT_FALSE(word.cWord_SetWindowPos(0, 0, 50, 80));
    EXPECT_FALSE(word.cWord_BringToFront());
    ASSERT_TRUE(word.cWord_Start(false));
    EXPECT_EQ(word.windowClass, QStringLiteral("OpusApp"));
    EXPECT_TRUE(word.cWord_SetWindowPos(0, 0, 50, 80));
    EXPECT_TRUE(word.cWord_Maximize());
    ASSERT_TRUE(word.cDocument_New());
    // A document still open keeps Word running.
    EXPECT_TRUE(word.cWord_QuitIfIdle());
    EXPECT_TRUE(word.cDocument_CloseNoSave());
    EXPECT_TRUE(word.cWord_QuitIfIdle());
    EXPECT_FALSE(word.cDocument_New());
}

TEST(WordEzzar, PageAndNumberedItemIndents)
{
    auto word = startedWord(-1);
    ASSERT_TRUE(word);
    ASSERT_TRUE(word->cPageSetup_Ezzar());
    EXPECT_EQ((QList<int>{word->pageWidth, word->pageHeight, word->leftMargin, word->rightMargin, word->topMargin,
                          word->bottomMargin}),
              (QList<int>{595, 842, 54, 54, 82, 72}));
    // Level 1 is indented 1.4 cm, or 39.69 points, and levels 2 and 3 each add 0.5 cm, or 14.17
    // points. Levels without an indent of their own, here 0 and 7, are treated as level 1.
    const struct { int level; double left; } cases[] = {
        {0, 39.68504}, {1, 39.68504}, {7, 39.68504}, {2, 53.858269}, {3, 68.031502}};
    for (const auto& c : cases) {
        ASSERT_TRUE(word->cParagraph_NumberedItem(QStringLiteral("Item"), c.level)) << c.level;
        const kDocxParagraphFormat& format = word->oleRange.Spans.front().Paragraph->Format;
        EXPECT_NEAR(*format.LeftIndent, c.left, 1e-5) << c.level;
        // The hanging indent of 0.9 cm is compared exactly, so the expected number is the
        // single-precision value written out in full. On level 1 the first line starts at 39.69 -
        // 25.51 = 14.17 points.
        EXPECT_EQ(*format.FirstLineIndent, -25.511810302734375) << c.level;
        // The numbering level stays 0 at each depth; an item's level shows in its left indent
        // alone.
        EXPECT_EQ(format.NumberingLevel, 0);
        EXPECT_EQ(*format.SpaceBefore, 6);
        EXPECT_EQ(*format.SpaceAfter, 12);
        // One and a half lines of 12 points.
        EXPECT_EQ(format.LineSpacing, 18.0);
    }
    // Headings: the second level indented 0.5 cm, the first not.
    ASSERT_TRUE(word->cHeading2_Ezzar(QStringLiteral("H2")));
    EXPECT_NEAR(*word->oleParagraph.Spans.front().Paragraph->Format.LeftIndent, 14.173228, 1e-5);
    // An empty heading text is accepted, and the paragraph still gets its style and an indent of
    // 0.
    ASSERT_TRUE(word->cHeading1_Ezzar(QString()));
    EXPECT_EQ(*word->oleParagraph.Spans.front().Paragraph->Format.LeftIndent, 0);
    EXPECT_EQ(word->oleParagraph.Spans.front().Paragraph->Format.Style, QStringLiteral("Heading1"));
    // No contents page: no table of contents, nothing changed.
    const size_t blocks = word->cDocumentTree()->Body.size();
    EXPECT_FALSE(word->cTableOfContents(3));
    EXPECT_EQ(word->cDocumentTree()->Body.size(), blocks);
}
