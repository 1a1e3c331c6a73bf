// The canvas's remembered text measures and its picture copies give exactly what Qt gives.
#include "platform/kCanvas.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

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
