#pragma once

#include "diagram/comTObj.h"
#include "diagram/kDiagramParent.h"

#include "platform/kCanvas.h"
#include "platform/kColor.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

class kClassMethodology;

namespace objtest {

// The standard methodology of a new SQLite repository, made once per test process.
const kClassMethodology& standardMethodology();

// A relationship type of the standard methodology with an arrow at the destination only.
eCxnType arrowAtDestinyType();

// A model window stand-in: a zoom and a list of controls.
class Window : public kDiagramParent
{
public:
    explicit Window(int pZoomPercent = 100) { Tag = pZoomPercent * 10; }
    int cControlCount() const override { return int(controls.size()); }
    const comTObj* cObjectAt(int pIndex) const override { return controls.at(size_t(pIndex)); }
    void cInvalidate() override { ++invalidations; }
    std::vector<const comTObj*> controls;
    int invalidations = 0;
};

// A control made in the model window's order: methodology, parent, types.
void makeObject(comTObj& pObject, Window& pWindow, eObjType pType, eObjType pOccType = 0);

// A white picture with a 96-pixels-per-inch canvas over it.
struct Surface
{
    explicit Surface(int pWidth = 400, int pHeight = 300) : image(pWidth, pHeight, QImage::Format_ARGB32_Premultiplied)
    {
        image.fill(Qt::white);
        painter.begin(&image);
        canvas = std::make_unique<kCanvas>(&painter, 96);
    }
    QImage take()
    {
        painter.end();
        return image;
    }
    QImage image;
    QPainter painter;
    std::unique_ptr<kCanvas> canvas;
};

// Largest channel difference between a pixel and a colour.
inline int FDistance(QRgb pPixel, TColor pColor)
{
    const QColor want = kColorToQColor(pColor);
    return std::max({std::abs(qRed(pPixel) - want.red()), std::abs(qGreen(pPixel) - want.green()),
                     std::abs(qBlue(pPixel) - want.blue())});
}

// Largest channel difference between two pixels.
inline int FDistanceRgb(QRgb pPixel, QRgb pOther)
{
    return std::max({std::abs(qRed(pPixel) - qRed(pOther)), std::abs(qGreen(pPixel) - qGreen(pOther)),
                     std::abs(qBlue(pPixel) - qBlue(pOther))});
}

inline bool FIsWhite(QRgb pPixel)
{
    return qRed(pPixel) > 250 && qGreen(pPixel) > 250 && qBlue(pPixel) > 250;
}

// A pixel as six hexadecimal digits, for failure messages.
inline std::string FHex(QRgb pPixel)
{
    return QString::number(pPixel & 0xFFFFFF, 16).rightJustified(6, u'0').toStdString();
}

// Folder of the build tree where pictures for a person to look at are written.
QString pictureDir();

}  // namespace objtest
