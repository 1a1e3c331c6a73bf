// The canvas's remembered text measures, its kept glyphs and its picture copies give exactly
// what Qt gives.
#include "platform/kCanvas.h"
#include "platform/kTextRuns.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <vector>

TEST(CanvasText, RememberedMeasuresAreQtsForEveryFontAndText)
{
    QImage device(10, 10, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&device);
    kCanvas canvas(&painter, 96);
    const struct { const char* name; int height; int style; } fonts[] = {
        {"Verdana", -13, 0}, {"Verdana", -13, fsBold}, {"Verdana", -26, 0}, {"Verdana", -13, fsItalic},
        {"Tahoma", -13, 0}, {"DejaVu Sans", -9, fsBold | fsItalic},
    };
    const QStringList texts{QStringLiteral("Order entry"), QStringLiteral("W"), QStringLiteral("iii"), QString(),
                            QStringLiteral("Ação  Três")};
    // Twice over, so the second round answers from what the first remembered.
    for (int round = 0; round < 2; ++round)
        for (const auto& f : fonts)
            for (const QString& text : texts) {
                canvas.cFont().cSetName(QString::fromLatin1(f.name));
                canvas.cFont().cSetHeight(f.height);
                canvas.cFont().cSetStyle(f.style);
                const QFontMetrics metrics(canvas.cFont().cQFont(), &device);
                EXPECT_EQ(canvas.cTextWidth(text), metrics.horizontalAdvance(text))
                    << f.name << " " << f.height << " " << f.style << " '" << text.toStdString() << "' round " << round;
                EXPECT_EQ(canvas.cTextHeight(text), metrics.height()) << f.name << " " << f.height << " " << f.style;
            }
}

// A picture copied onto whole pixels skips Qt's smoothing path: the pixels are the same.
TEST(CanvasPicture, WholePixelCopyEqualsTheSmoothedDrawing)
{
    QImage picture(60, 40, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient fill(0, 0, 0, 40);
        fill.setColorAt(0, QColor(255, 0, 0, 200));
        fill.setColorAt(1, QColor(0, 200, 0, 40));
        p.setBrush(fill);
        p.setPen(QPen(QColor(0, 0, 255, 180), 2));
        p.drawRoundedRect(QRectF(3.5, 2.25, 50, 33), 8, 8);
    }
    const struct { double dx, dy; } shifts[] = {{0, 0}, {7, -3}, {0.5, 0}, {2.25, 1.75}};
    for (const auto& shift : shifts) {
        QImage mine(200, 120, QImage::Format_ARGB32_Premultiplied), qts = mine;
        for (QImage* target : {&mine, &qts}) {
            target->fill(Qt::white);
            QPainter p(target);
            p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
            p.fillRect(0, 0, 100, 120, QColor(30, 60, 200));
            p.translate(shift.dx, shift.dy);
            if (target == &mine) {
                kCanvas canvas(&p, 96);
                canvas.cDraw(80, 50, picture);
                canvas.cDraw(11, 13, picture);
                EXPECT_TRUE(p.renderHints().testFlag(QPainter::SmoothPixmapTransform));  // the hints come back
            } else {
                p.drawImage(QPoint(80, 50), picture);
                p.drawImage(QPoint(11, 13), picture);
            }
        }
        EXPECT_EQ(mine, qts) << shift.dx << "," << shift.dy;
    }
}

namespace {

// The text drawn by text output at each point, on a picture painted moved by the offset, either
// as it stands or from the glyphs pRuns keeps for each line.
QImage canvasTextPicture(const QStringList& pTexts, const QPointF& pOffset, std::vector<kTextRuns>* pRuns,
                         double pScale = 1)
{
    QImage picture(260, 40 * int(pTexts.size()) + 20, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.translate(pOffset);
    painter.scale(pScale, pScale);
    kCanvas canvas(&painter, 96);
    if (pRuns)
        pRuns->resize(size_t(pTexts.size()));
    for (int i = 0; i < int(pTexts.size()); ++i) {
        // The fonts take turns, as an object's caption and a connector's label do.
        canvas.cFont().cSetName(i % 2 == 0 ? QStringLiteral("Verdana") : QStringLiteral("Times New Roman"));
        canvas.cFont().cSetHeight(-(7 + 3 * (i % 4)));
        canvas.cFont().cSetStyle(i % 3 == 0 ? fsBold : i % 3 == 1 ? fsItalic : 0);
        canvas.cFont().cSetColor(0x204080);
        canvas.cBrush().cSetStyle(i % 5 == 0 ? bsSolid : bsClear);
        canvas.cBrush().cSetColor(0xC0F0F0);
        if (pRuns)
            canvas.cTextOut(3 + i % 7, 8 + 40 * i, pTexts[i], (*pRuns)[size_t(i)]);
        else
            canvas.cTextOut(3 + i % 7, 8 + 40 * i, pTexts[i]);
    }
    painter.end();
    return picture;
}

}  // namespace

// Text drawn from the glyphs a drawing keeps is, pixel for pixel, the text drawn as it stands:
// words and single letters, accents, punctuation and digits, in fonts that take turns, on a
// painter moved by whole and by part pixels, scaled, and for text the kept glyphs cannot stand
// for (right to left, tabs, line ends, outside the basic plane), which is drawn as it stands.
TEST(CanvasText, KeptGlyphsDrawWhatTextOutDraws)
{
    const QStringList texts{QStringLiteral("sends order"), QStringLiteral("W"), QStringLiteral("Ação 30%"),
                            QStringLiteral("(1.5) - x/y, \"Zürich\""), QStringLiteral("fi ffl  two  spaces "),
                            QStringLiteral("שלום"), QStringLiteral("a\tb"), QStringLiteral("end\r"),
                            QString::fromUtf8("pin \xF0\x9F\x93\x8C"), QStringLiteral("Loop back")};
    const struct { double dx, dy, scale; } paints[] = {{0, 0, 1}, {37, 21, 1}, {0.5, 0.25, 1}, {-2.75, 1.5, 1}, {4, 2, 1.5}};
    std::vector<kTextRuns> runs;
    for (const auto& paint : paints) {
        const QPointF offset(paint.dx, paint.dy);
        const QImage asItStands = canvasTextPicture(texts, offset, nullptr, paint.scale);
        // Shaped by the first picture, kept for the second.
        EXPECT_EQ(canvasTextPicture(texts, offset, &runs, paint.scale), asItStands)
            << paint.dx << "," << paint.dy << " x" << paint.scale;
        EXPECT_EQ(canvasTextPicture(texts, offset, &runs, paint.scale), asItStands)
            << paint.dx << "," << paint.dy << " x" << paint.scale << " kept";
    }
}

// Plain text left to right is drawn from its glyphs; text they cannot stand for is left to
// drawText, and so is every text on a painter that is scaled or lays out right to left.
TEST(CanvasText, KeptGlyphsOnlyStandForPlainTextOnAMovedPainter)
{
    QImage picture(100, 40, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&picture);
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(12);
    painter.setFont(font);
    const QFont held = painter.font();
    const struct { const char* text; bool drawn; } cases[] = {
        {"sends order", true}, {"Ação", true}, {"", false}, {"a\tb", false}, {"one\ntwo", false},
        {"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", false}, {"x\xE2\x80\xA8y", false}, {"\xF0\x9F\x93\x8C", false},
    };
    for (const auto& c : cases) {
        kTextRuns runs;
        EXPECT_EQ(runs.cDraw(painter, QString::fromUtf8(c.text), held, QPointF(2, 20)), c.drawn) << c.text;
    }
    QFont underlined = font;
    underlined.setUnderline(true);
    painter.setFont(underlined);
    kTextRuns runs;
    EXPECT_FALSE(runs.cDraw(painter, QStringLiteral("sends order"), painter.font(), QPointF(2, 20)));
    painter.setFont(font);
    painter.translate(3.5, 1);
    EXPECT_TRUE(runs.cDraw(painter, QStringLiteral("sends order"), held, QPointF(2, 20)));
    painter.scale(2, 2);
    EXPECT_FALSE(runs.cDraw(painter, QStringLiteral("sends order"), held, QPointF(2, 20)));
    painter.resetTransform();
    painter.setLayoutDirection(Qt::RightToLeft);
    EXPECT_FALSE(runs.cDraw(painter, QStringLiteral("sends order"), held, QPointF(2, 20)));
}
