/*
 * Chooses and draws the small pictures of the explorer tree. A node's depth and model type give an
 * image number, which is stored in the node under kExplorerImageRole and read back when the node
 * is shown. That number is also the position of the picture in a list painted in code once, on
 * first use. Numbers and list must therefore stay in step: a new number has to lie below
 * kExplorerImageCount, and needs its own case in the list if it is not to be drawn as a sheet.
 */
#include "explorer/kfgExplorerImages.h"

#include "explorer/kClassProcessExplorer.h"

#include <QPainter>
#include <QPainterPath>
#include <QTreeWidgetItem>

namespace {

// Images of model nodes by model type.
int eiModelImage(int pModelType)
{
    // Some types share a picture: 235 and 236 both give 50, and 239 reuses the 12 of type 40. An
    // unknown type gives 0, the grey sheet.
    switch (pModelType) {
    case 10: return 47;
    case 20: return 10;
    case 21: return 11;
    case 30: return 8;
    case 40: return 12;
    case 41: return 13;
    case 42: return 14;
    case 50: return 15;
    case 60: return 16;
    case 70: return 17;
    case 80: return 18;
    case 81: return 19;
    case 90: return 20;
    case 100: return 21;
    case 110: return 22;
    case 111: return 24;
    case 112: return 25;
    case 120: return 23;
    case 150: return 49;
    case 160: return 28;
    case 170: return 29;
    case 231: return 7;
    case 232: return 48;
    case 233: return 9;
    case 234: return 51;
    case 235:
    case 236: return 50;
    case 237: return 26;
    case 238: return 27;
    case 239: return 12;
    case 240: return 15;
    default:
        // Ten consecutive types map to ten consecutive images: 241 gives 30 and 250 gives 39.
        if (pModelType >= 241 && pModelType <= 250)
            return 30 + (pModelType - 241);
        return 0;
    }
}

// A transparent picture of the list's size.
QPixmap eiBlank()
{
    QPixmap picture(16, 16);
    // A new QPixmap has undefined content, so it must be filled before anything is painted on it.
    picture.fill(Qt::transparent);
    return picture;
}

// A repository: a cylinder, its top open (lighter) once its content is loaded.
QPixmap eiCylinder(const QColor& pBody, bool pOpen)
{
    QPixmap picture = eiBlank();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(pBody.darker(160));
    painter.setBrush(pBody);
    painter.drawRect(2, 4, 11, 9);
    painter.drawEllipse(2, 10, 11, 5);
    painter.setPen(Qt::NoPen);
    // Painted without a pen over the inside, this removes the rectangle's bottom edge and the
    // upper arc of the lower ellipse, leaving only the outer outline.
    painter.drawRect(3, 5, 10, 9);
    painter.setPen(pBody.darker(160));
    painter.setBrush(pOpen ? pBody.lighter(170) : pBody.lighter(120));
    // The lid comes last so that it covers the top edge of the body.
    painter.drawEllipse(2, 1, 11, 5);
    return picture;
}

QPixmap eiFolder(const QColor& pBody)
{
    QPixmap picture = eiBlank();
    QPainter painter(&picture);
    painter.setPen(pBody.darker(170));
    painter.setBrush(pBody.darker(115));
    painter.drawRect(1, 2, 6, 3);
    painter.setBrush(pBody);
    // The body overlaps the tab from y 4 down, hiding the tab's lower edge.
    painter.drawRect(1, 4, 14, 10);
    return picture;
}

QPixmap eiSelected(const QColor& pColor)
{
    QPixmap picture = eiBlank();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(pColor.darker(150));
    painter.setBrush(pColor);
    QPainterPath arrow;
    arrow.moveTo(2, 5);
    arrow.lineTo(8, 5);
    arrow.lineTo(8, 1);
    // The tip of the arrow; the other points mirror each other about y 8.
    arrow.lineTo(15, 8);
    arrow.lineTo(8, 15);
    arrow.lineTo(8, 11);
    arrow.lineTo(2, 11);
    arrow.closeSubpath();
    painter.drawPath(arrow);
    return picture;
}

// A model: a sheet with a coloured band and, below it, a small flow of two boxes in the band's
// colour; every model picture has its own colour.
QPixmap eiSheet(const QColor& pBand)
{
    QPixmap picture = eiBlank();
    QPainter painter(&picture);
    painter.setPen(QColor(90, 90, 90));
    painter.setBrush(Qt::white);
    painter.drawRect(1, 0, 13, 15);
    painter.setPen(Qt::NoPen);
    painter.setBrush(pBand);
    painter.drawRect(2, 1, 12, 5);
    painter.drawRect(4, 8, 3, 3);
    painter.drawRect(9, 11, 3, 3);
    painter.setPen(pBand.darker(140));
    // The connector leaves the first box to the right, then turns down to the second.
    painter.drawLine(7, 9, 10, 9);
    painter.drawLine(10, 9, 10, 11);
    return picture;
}

}  // namespace

// The type counts only from depth 2 on. A project gets the image of one not yet loaded.
int kfgExplorerNodeImage(int pDepth, int pModelType)
{
    if (pDepth == 0)
        return kExplorerImageProject;
    if (pDepth == 1)
        return kExplorerImageGroup;
    return eiModelImage(pModelType);
}

// The level decides the image, so the node must already be in its place in the tree.
void kfgExplorerNodeSetImage(QTreeWidgetItem* pNode, int pModelType)
{
    if (pNode)
        pNode->setData(0, kExplorerImageRole, kfgExplorerNodeImage(kfgTreeNodeLevel(pNode), pModelType));
}

// Selection wins over the stored image. A node without one falls back on its level, and a model
// then shows image 0.
int kfgExplorerNodeShownImage(const QTreeWidgetItem* pNode, bool pSelected)
{
    if (!pNode)
        return 0;
    if (pSelected)
        return kExplorerImageSelected;
    const QVariant image = pNode->data(0, kExplorerImageRole);
    if (image.isValid())
        return image.toInt();
    return kfgExplorerNodeImage(kfgTreeNodeLevel(pNode), 0);
}

QColor kfgExplorerImageColor(int pImage)
{
    switch (pImage) {
    case kExplorerImageProject: return QColor(40, 90, 200);
    case kExplorerImageProjectLoaded: return QColor(30, 150, 60);
    case kExplorerImageGroup: return QColor(235, 185, 40);
    case kExplorerImageSelected: return QColor(220, 30, 30);
    case 0: return QColor(150, 150, 150);
    // The hue runs from 30 to 329 and so stays clear of red at 0 and 360. Image 10 gives 700 % 300
    // + 30 = 130. As 67 and 300 share no factor, numbers less than 300 apart get different hues.
    default:
        // Hues spread round the circle, none of them the selection's red.
        return QColor(QColor::fromHsv((30 + pImage * 67) % 300 + 30, 200, 200).rgb());
    }
}

// The list lives until the program ends, so the reference stays valid. QPixmap needs the GUI
// application to exist before the first call.
const std::vector<QPixmap>& kfgExplorerImageList()
{
    static const std::vector<QPixmap> images = [] {
        std::vector<QPixmap> list;
        list.reserve(kExplorerImageCount);
        for (int i = 0; i < kExplorerImageCount; ++i) {
            const QColor colour = kfgExplorerImageColor(i);
            // Each pass must add exactly one picture, or all later positions would shift. Image 4
            // is the same folder as the group's, in the group's colour and not its own.
            switch (i) {
            case kExplorerImageProject: list.push_back(eiCylinder(colour, false)); break;
            case kExplorerImageProjectLoaded: list.push_back(eiCylinder(colour, true)); break;
            case kExplorerImageGroup:
            case 4: list.push_back(eiFolder(kfgExplorerImageColor(kExplorerImageGroup))); break;
            case kExplorerImageSelected: list.push_back(eiSelected(colour)); break;
            default: list.push_back(eiSheet(colour)); break;
            }
        }
        return list;
    }();
    return images;
}
