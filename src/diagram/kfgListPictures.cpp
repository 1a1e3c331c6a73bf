/*
 * Makes the small square pictures for lists of object statuses and task subtypes. Status markers
 * are painted directly at their final size, while subtype marks come from the diagram's own task
 * marker drawing, cropped and scaled down. Both lists begin with the entry for no value, and a
 * picture's place in its list follows from its status or subtype, so the order must not change.
 */
#include "diagram/kfgListPictures.h"

#include "diagram/kfgSymbols.h"
#include "platform/kCanvas.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kPictureSize = 32;

// Fill colours of the status markers in list order.
const QColor kStatusColors[] = {QColor(0x1E, 0x64, 0xDC), QColor(0x1E, 0xA0, 0x3C), QColor(0xF0, 0xC8, 0x14),
                                QColor(0xDC, 0x28, 0x28), QColor(0x8C, 0x32, 0xB4), QColor(0x8C, 0x8C, 0x8C)};

QImage statusPicture(int pShape, const QColor& pColor)
{
    // Alpha is needed here because only the marker itself is painted; the rest stays transparent.
    QImage picture(kPictureSize, kPictureSize, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The outline is a darker shade of the fill, which keeps light colours such as the yellow
    // visible.
    painter.setPen(QPen(pColor.darker(160), 1.5));
    painter.setBrush(pColor);
    switch (pShape) {
    case 0: painter.drawEllipse(QRectF(4.5, 4.5, 23, 23)); break;
    case 1: {
        // A pole with a pennant that waves a little.
        painter.drawRect(QRectF(6, 3, 2.5, 26));
        QPainterPath flag;
        flag.moveTo(8.5, 4);
        flag.cubicTo(14, 1, 20, 8, 27, 4);
        flag.lineTo(27, 17);
        flag.cubicTo(20, 21, 14, 14, 8.5, 17);
        flag.closeSubpath();
        painter.drawPath(flag);
        break;
    }
    default: painter.drawPolygon(QPolygonF({QPointF(16, 4), QPointF(28.5, 27), QPointF(3.5, 27)})); break;
    }
    return picture;
}

// A task's marks sit small at the bottom of its shape: draw one on a large task, take the
// marked area and fit it to the picture.
QPixmap subtypePicture(int pSubtype)
{
    QImage picture(kPictureSize, kPictureSize, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    if (pSubtype != eObjSubtypeNone) {
        constexpr int large = 320;
        QImage canvasImage(large, large, QImage::Format_ARGB32_Premultiplied);
        canvasImage.fill(Qt::transparent);
        {
            // The inner block ends the painter before the pixels are read and copied below.
            QPainter painter(&canvasImage);
            painter.setRenderHint(QPainter::Antialiasing);
            kCanvas canvas(&painter, 96);
            canvas.cPen().cSetColor(0x3C3C3C);
            canvas.cPen().cSetWidth(10);
            canvas.cBrush().cSetStyle(bsClear);
            // Type 130 takes its mark from the subtype argument; a type with a fixed mark would
            // ignore it.
            kfgDrawTaskMarker(canvas, 0, 0, pSubtype, eObjType(130), large, large);
        }
        // Grows to the smallest rectangle holding every pixel that is not fully transparent. It
        // stays empty if nothing was drawn, and the picture is then left blank.
        QRect marked;
        for (int y = 0; y < large; ++y)
            for (int x = 0; x < large; ++x)
                if (qAlpha(canvasImage.pixel(x, y)) > 0)
                    marked |= QRect(x, y, 1, 1);
        if (!marked.isEmpty()) {
            // Fitting into 28 by 28 leaves at least two pixels free on each side, and keeping the
            // proportions stops flat marks from being stretched.
            const QImage mark = canvasImage.copy(marked).scaled(kPictureSize - 4, kPictureSize - 4,
                                                                Qt::KeepAspectRatio, Qt::SmoothTransformation);
            QPainter painter(&picture);
            painter.drawImage((kPictureSize - mark.width()) / 2, (kPictureSize - mark.height()) / 2, mark);
        }
    }
    return QPixmap::fromImage(picture);
}

}  // namespace

QList<QImage> kfgObjectStatusPictures()
{
    QList<QImage> pictures;
    QImage none(kPictureSize, kPictureSize, QImage::Format_ARGB32_Premultiplied);
    none.fill(Qt::transparent);
    pictures << none;
    // Colours change fastest, so a marker's index is 1 + 6 * shape + colour. The flag in the third
    // colour is 1 + 6 + 2 = 9, and the list has 19 pictures in all.
    for (int shape = 0; shape < 3; ++shape)
        for (const QColor& color : kStatusColors)
            pictures << statusPicture(shape, color);
    return pictures;
}

QList<QPixmap> kfgTaskSubtypePictures()
{
    QList<QPixmap> pictures;
    // A subtype's index is its distance from eObjSubtypeNone. A value in between without a mark
    // still gets a blank picture, so the later ones keep their places.
    for (int subtype = eObjSubtypeNone; subtype <= eObjBpmnSubtypeAdHoc; ++subtype)
        pictures << subtypePicture(subtype);
    return pictures;
}
