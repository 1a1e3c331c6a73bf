// Caption lines, wrapping, the name's line breaks and the hint text.
#include "support/ObjControlSupport.h"

#include "platform/kCanvas.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

using objtest::Window;
using objtest::makeObject;

namespace {

// A control of the type with a measuring canvas (no painter) at 96 pixels per inch.
struct Captioned
{
    explicit Captioned(eObjType pType) : canvas(nullptr, 96)
    {
        makeObject(object, window, pType);
        object.cCanvas = &canvas;
        object.FSetCaptionFont();
    }
    QStringList lines(bool pWrap)
    {
        object.FBuildCaptionLines(pWrap);
        QStringList result;
        for (int i = 0; i < object.FCaptionLineCount(); ++i)
            result << object.FCaptionLine(i);
        return result;
    }
    Window window;
    kCanvas canvas;
    comTObj object;
};

}  // namespace

TEST(ObjCaption, FontFollowsTheZoomAtAFixedResolution)
{
    const struct { int zoom; int size; int height; } cases[] = {{100, 10, -13}, {50, 10, -7}, {200, 11, -29}, {100, 0, 0}};
    for (const auto& c : cases) {
        Captioned caption(10);
        caption.window.Tag = c.zoom * 10;
        caption.object.cFontSize = c.size;
        caption.object.FSetCaptionFont();
        EXPECT_EQ(caption.canvas.cFont().cHeight(), c.height) << c.zoom << " " << c.size;
        EXPECT_EQ(caption.canvas.cFont().cName(), QStringLiteral("Verdana"));
        EXPECT_TRUE(caption.canvas.cFont().cStyle() & fsBold);
    }
}

TEST(ObjCaption, Splitting)
{
    const struct { const char16_t* name; QStringList lines; } cases[] = {
        {u"", {}},
        {u"  Order  entry  ", {QStringLiteral("Order  entry")}},
        {u"First\r\n\r\nSecond\r\n", {QStringLiteral("First"), QStringLiteral("Second")}},
        {u"\r\n \r\n\t", {}},
        // A last piece that is exactly "0" gives no entry; trimmed to "0" it does.
        {u"0", {}},
        {u"0\r\n0", {QStringLiteral("0")}},
        {u" 0", {QStringLiteral("0")}},
        {u"A\r\n0", {QStringLiteral("A")}},
    };
    for (const auto& c : cases) {
        Captioned caption(10);
        caption.object.cName = QString::fromUtf16(c.name);
        EXPECT_EQ(caption.lines(false), c.lines) << caption.object.cName.toStdString();
    }
}

TEST(ObjCaption, LineLimits)
{
    Captioned caption(20);
    QStringList many;
    for (int i = 0; i < 250; ++i)
        many << QStringLiteral("line %1").arg(i);
    caption.object.cName = many.join(QStringLiteral("\r\n"));
    EXPECT_EQ(caption.lines(false).size(), 199);
    caption.object.SetBounds(0, 0, 40, 40);  // narrow: every line wraps into two
    const QStringList wrapped = caption.lines(true);
    EXPECT_LE(wrapped.size(), 200);
    EXPECT_GE(wrapped.size(), 199);
    // One long line of short words that wrap into more than 200 pieces stops at 200.
    caption.object.cName = QString(QStringLiteral("ab ")).repeated(400).trimmed();
    EXPECT_EQ(caption.lines(true).size(), 200);
}

TEST(ObjCaption, WordWrapToTheWidth)
{
    Captioned caption(20);
    kCanvas& canvas = caption.canvas;
    const int xx = canvas.cTextWidth(QStringLiteral("xx"));
    // Width so that the first two words fit and all three do not.
    const QString two = QStringLiteral("Alpha Beta");
    const QString three = QStringLiteral("Alpha Beta Gamma");
    caption.object.SetBounds(0, 0, canvas.cTextWidth(two) + xx + 1, 80);
    ASSERT_GT(canvas.cTextWidth(three), caption.object.Width - xx);
    caption.object.cName = three;
    EXPECT_EQ(caption.lines(true), (QStringList{two, QStringLiteral("Gamma")}));
    // A whole piece may be exactly as wide as the limit.
    caption.object.SetBounds(0, 0, canvas.cTextWidth(three) + xx, 80);
    EXPECT_EQ(caption.lines(true), QStringList{three});
    // A word wider than the limit stands alone, uncut.
    caption.object.SetBounds(0, 0, 30, 80);
    caption.object.cName = QStringLiteral("Extraordinarily long");
    EXPECT_EQ(caption.lines(true), (QStringList{QStringLiteral("Extraordinarily"), QStringLiteral("long")}));
}

TEST(ObjCaption, WrapLimitsByType)
{
    // Processes wrap at 80 % of the width; horizontal pools and vertical titles to the height.
    const QString words = QStringLiteral("one two three four five six seven eight");
    const struct { eObjType type; bool byHeight; double share; } cases[] = {
        {10, false, 0.8}, {5, false, 0.8}, {20, false, 1.0}, {145, true, 1.0}, {84, true, 1.0}};
    for (const auto& c : cases) {
        Captioned caption(c.type);
        const int xx = caption.canvas.cTextWidth(QStringLiteral("xx"));
        caption.object.SetBounds(0, 0, 160, 160);
        caption.object.cName = words;
        const QStringList lines = caption.lines(true);
        ASSERT_GT(lines.size(), 1) << c.type;
        const int limit = int(c.share * 160 - xx);
        for (const QString& line : lines)
            EXPECT_LT(caption.canvas.cTextWidth(line), limit) << c.type << " " << line.toStdString();
        // The first line could not take the next word.
        const QString longer = lines[0] + u' ' + lines[1].section(u' ', 0, 0);
        EXPECT_GE(caption.canvas.cTextWidth(longer), limit) << c.type;
    }
}

TEST(ObjCaption, TextObjectsAndTitleCaptions)
{
    Captioned text(80);
    text.object.cName = QStringLiteral("Note");
    text.object.cDescription = QStringLiteral("First line\r\nSecond line");
    text.object.cNameAutoBreak();
    EXPECT_EQ(text.object.cName, QStringLiteral("Note:\r\nFirst line\r\nSecond line"));

    Captioned title(81);
    title.object.cName = QStringLiteral("Title");
    title.object.cDescription = QStringLiteral("Sub");
    EXPECT_EQ(title.lines(false), (QStringList{QStringLiteral("Title"), QStringLiteral("Sub")}));
}

TEST(ObjCaption, NameAutoBreak)
{
    // Data, group, message and repository objects are only trimmed, never broken.
    for (const eObjType type : {140u, 142u, 143u, 144u}) {
        Captioned caption(type);
        caption.object.SetBounds(0, 0, 30, 30);
        caption.object.cName = QStringLiteral("  a very long name indeed \r\n\r\n second ");
        caption.object.cNameAutoBreak();
        EXPECT_EQ(caption.object.cName, QStringLiteral("a very long name indeed\r\nsecond")) << type;
    }
    Captioned caption(20);
    caption.object.SetBounds(0, 0, 60, 60);
    caption.object.cName = QStringLiteral("Customer service department");
    caption.object.cNameAutoBreak();
    EXPECT_TRUE(caption.object.cName.contains(QStringLiteral("\r\n")));
    EXPECT_EQ(caption.object.cGetCaptionPrintedRows(), caption.object.cName + QStringLiteral("\r\n"));
    // A name with no printable line is kept, never emptied.
    caption.object.cName = QStringLiteral("   ");
    caption.object.cNameAutoBreak();
    EXPECT_EQ(caption.object.cName, QStringLiteral("   "));
    EXPECT_TRUE(caption.object.cGetCaptionPrintedRows().isEmpty());
}

TEST(ObjHint, CutCleanAndWrap)
{
    comTObj object;
    for (const QString& none : {QString(), QStringLiteral("xxVIMOxx")}) {
        object.SetcHint(QStringLiteral("old"));
        object.SetcHint(none);
        EXPECT_TRUE(object.cHint().isEmpty());
        EXPECT_TRUE(object.Hint.isEmpty());
    }
    const struct { QString in; QString out; } cases[] = {
        {QStringLiteral("a\tb"), QStringLiteral("a b")},
        {QStringLiteral("a\r\n\r\n\r\nb"), QStringLiteral("a\nb")},
        {QStringLiteral("short text that fits"), QStringLiteral("short text that fits")},
        {QString(80, u'w'), QString(80, u'w')},
    };
    for (const auto& c : cases) {
        object.SetcHint(c.in);
        EXPECT_EQ(object.cHint(), c.out) << c.in.toStdString();
        EXPECT_EQ(object.Hint, c.out);
    }
    // Two sentences of 130 characters: lines of at most 60, each ending in the blank it was cut at.
    QString sentences = QStringLiteral("The order is checked against the stock and the credit limit of the customer. "
                                       "Then it is released to the warehouse for picking today.");
    sentences = sentences.left(130);
    object.SetcHint(sentences);
    const QStringList lines = object.cHint().split(u'\n');
    ASSERT_GE(lines.size(), 3);
    for (int i = 0; i < lines.size(); ++i) {
        EXPECT_LE(lines[i].size(), 60) << lines[i].toStdString();
        if (i + 1 < lines.size()) {
            EXPECT_TRUE(lines[i].endsWith(u' ')) << lines[i].toStdString();
        }
    }
    EXPECT_EQ(QString(object.cHint()).remove(u'\n'), sentences);
    // A quotation is never cut inside its quotes.
    const QString quoted = QStringLiteral("He said \"") + QString(QStringLiteral("word ")).repeated(14)
                           + QStringLiteral("\" and left.");
    object.SetcHint(quoted);
    EXPECT_TRUE(object.cHint().contains(QStringLiteral("\"") + QString(QStringLiteral("word ")).repeated(14)
                                        + QStringLiteral("\"")));
}

TEST(ObjHint, LongHintsAreCutAt500)
{
    comTObj object;
    QString words;
    while (words.size() < 500)
        words += QStringLiteral("abcd ");
    const QString exact = words.left(500);
    object.SetcHint(exact);
    EXPECT_FALSE(object.cHint().contains(QStringLiteral(".....")));
    EXPECT_EQ(QString(object.cHint()).remove(u'\n'), exact);
    object.SetcHint(words.left(499) + QStringLiteral("xy"));
    EXPECT_TRUE(object.cHint().endsWith(QStringLiteral("\n.....")));
    EXPECT_EQ(QString(object.cHint()).remove(u'\n').chopped(5), words.left(499) + u'x');
}

TEST(ObjHint, ToolTipShowsMarkupAsText)
{
    comTObj object;
    object.SetcHint(QStringLiteral("<img src=\"file:///etc/passwd\"> & <b>bold</b>"));
    const QString tip = object.cToolTipText();
    EXPECT_FALSE(tip.contains(QStringLiteral("<img")));
    EXPECT_FALSE(tip.contains(QStringLiteral("<b>")));
    EXPECT_TRUE(tip.contains(QStringLiteral("&lt;img")));
    EXPECT_TRUE(tip.contains(QStringLiteral("&amp;")));
}

TEST(ObjCaption, SameLayoutOnAHighResolutionCanvas)
{
    // A canvas of a 144-pixel-per-inch screen lays diagram text out as at 96.
    const auto fitted = [](int pPixelsPerInch) {
        Window window;
        comTObj title;
        makeObject(title, window, 81);
        title.cName = QStringLiteral("Order handling");
        title.cDescription = QStringLiteral("Second line");
        QImage image(600, 200, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        kCanvas canvas(&painter, pPixelsPerInch);
        title.cCanvas = &canvas;
        title.cDraw();
        title.FSetCaptionFont();
        return std::tuple{int(title.cMetaWidth), int(title.cMetaHeight), canvas.cFont().cHeight()};
    };
    EXPECT_EQ(fitted(144), fitted(96));
    EXPECT_EQ(std::get<2>(fitted(96)), -15);  // 11 points at 96 pixels per inch
}

TEST(ObjCaption, TextOnTheRightEdge)
{
    Window window;
    comTObj object;
    makeObject(object, window, 20);
    object.SetBounds(100, 100, 128, 80);
    QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    kCanvas canvas(&painter, 96);
    object.cCanvas = &canvas;
    object.cDrawTextOnRight(QStringLiteral("1.234,50"), 0x0000FF);
    const int height = canvas.cTextHeight(QStringLiteral("1.234,50"));
    painter.end();
    int left = 400, right = -1, top = 300, bottom = -1;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            if (qRed(image.pixel(x, y)) > 150 && qGreen(image.pixel(x, y)) < 120) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    EXPECT_LE(right, 227);
    EXPECT_GE(right, 220);
    EXPECT_LT(bottom, 100);
    EXPECT_GE(top, 100 - height);
    EXPECT_GT(left, 150);
}

namespace {

// An occurrence drawn as the window draws it, onto a white picture of the resolution; its
// caption lines as they stand after the draw.
struct CaptionDraw
{
    QImage picture;
    QStringList lines;
};

CaptionDraw drawCaption(comTObj& pObject, int pDotsPerInch)
{
    CaptionDraw result;
    result.picture = QImage(420, 320, QImage::Format_ARGB32_Premultiplied);
    result.picture.setDotsPerMeterX(int(pDotsPerInch / 0.0254 + 0.5));
    result.picture.setDotsPerMeterY(int(pDotsPerInch / 0.0254 + 0.5));
    result.picture.fill(Qt::white);
    {
        QPainter painter(&result.picture);
        kCanvas canvas(&painter, 96);
        pObject.cCanvas = &canvas;
        pObject.cDraw();
        pObject.cCanvas = nullptr;
    }
    for (int i = 0; i < pObject.FCaptionLineCount(); ++i)
        result.lines << pObject.FCaptionLine(i);
    return result;
}

struct CaptionSubject
{
    Window window;
    comTObj object;
    int dotsPerInch = 96;
};

void captionSubject(CaptionSubject& pSubject, eObjType pType)
{
    makeObject(pSubject.object, pSubject.window, pType);
    pSubject.object.cName = QStringLiteral("Check the order against the stock list");
    pSubject.object.cDescription = QStringLiteral("Every line\r\nof the note");
    pSubject.object.cResize(pType == 146 ? 640 : 160, pType == 146 ? 160 : 96, pType == 146 ? 32 : 0);
    pSubject.object.SetBounds(40, 40, pSubject.object.Width, pSubject.object.Height);
    pSubject.object.Visible = true;
}

}  // namespace

// The caption lines a draw keeps for the next one follow every input of their wrap and of their
// placing: an occurrence drawn before a change and again after it shows exactly the caption of a
// twin that is drawn only after the change, for every kind of caption layout.
TEST(ObjCaption, KeptLinesFollowEveryInputOfTheWrap)
{
    using Change = void (*)(CaptionSubject&);
    const struct { const char* what; Change change; } changes[] = {
        {"nothing", [](CaptionSubject&) {}},
        {"renamed", [](CaptionSubject& p) { p.object.cName = QStringLiteral("Ship the goods to the customer today"); }},
        {"same length", [](CaptionSubject& p) { p.object.cName = QStringLiteral("Check the order against the stock lisp"); }},
        {"described", [](CaptionSubject& p) { p.object.cDescription = QStringLiteral("Another\r\nnote text here"); }},
        {"font", [](CaptionSubject& p) { p.object.SetcFontName(QStringLiteral("Arial")); }},
        {"font size", [](CaptionSubject& p) { p.object.cFontSize = 14; }},
        {"not bold", [](CaptionSubject& p) { p.object.cFontBold = false; }},
        {"italic", [](CaptionSubject& p) { p.object.cFontItalic = true; }},
        {"zoom", [](CaptionSubject& p) {
             p.window.Tag = 500;
             p.object.cApplyZoomGeometry(0, 0, 100, 50);
         }},
        {"zoom only", [](CaptionSubject& p) { p.window.Tag = 1375; }},
        {"narrower", [](CaptionSubject& p) { p.object.Width = p.object.Width - 40; }},
        {"lower", [](CaptionSubject& p) { p.object.Height = p.object.Height - 40; }},
        {"resized", [](CaptionSubject& p) { p.object.cResize(320, 64, p.object.cMetaLane); }},
        {"border", [](CaptionSubject& p) { p.object.cBorderSize = 20; }},
        {"moved", [](CaptionSubject& p) { p.object.SetBounds(90, 70, p.object.Width, p.object.Height); }},
        {"device", [](CaptionSubject& p) { p.dotsPerInch = 300; }},
    };
    // Centred and wrapped (a task, a process wrapped at 80 %), a free text (left, unwrapped), a
    // lane (turned, wrapped to its height), a group frame, a database (lower), a gateway (outside
    // the body) and a title block.
    const eObjType types[] = {190, 10, 80, 146, 142, 144, 150, 81};
    for (const eObjType type : types)
        for (const auto& c : changes) {
            CaptionSubject warm;
            captionSubject(warm, type);
            drawCaption(warm.object, warm.dotsPerInch);
            drawCaption(warm.object, warm.dotsPerInch);
            c.change(warm);
            const CaptionDraw again = drawCaption(warm.object, warm.dotsPerInch);

            CaptionSubject cold;
            captionSubject(cold, type);
            c.change(cold);
            const CaptionDraw first = drawCaption(cold.object, cold.dotsPerInch);

            EXPECT_EQ(again.lines, first.lines) << type << " " << c.what;
            int differing = 0;
            for (int y = 0; y < first.picture.height(); ++y)
                for (int x = 0; x < first.picture.width(); ++x)
                    differing += again.picture.pixel(x, y) != first.picture.pixel(x, y);
            EXPECT_EQ(differing, 0) << type << " " << c.what;
        }
}
