// TfrmMethodObject: reading the offered object types, the four-level tree and its pictures.
#include "methodeditor/FormMethodObject.h"

#include "core/kClassMainServices.h"
#include "core/kMainWindowPort.h"
#include "diagram/kClassMiniObjects.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "repository/kfgRecords.h"
#include "util/kfgConvert.h"
#include "util/kfgMessages.h"
#include "util/kfgSystem.h"
#include "util/kfgText.h"

#include <QCoreApplication>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QTreeWidget>

#include <stdexcept>

namespace {

// The picture index of a node, kept beside its icon.
constexpr int kNodeImageRole = Qt::UserRole + 1;

// Fully opaque, so a canvas filled with it has no half-transparent pixels; recolourDimension
// compares the low 24 bits alone and ignores the alpha.
constexpr QRgb kMagenta = 0xFFFF00FF;

// With a parent, the new node belongs to that parent. With a null parent it belongs to nobody yet,
// and the caller has to hand it on, as FTreeBuild does with its roots.
QTreeWidgetItem* treeNode(QTreeWidgetItem* pParent, const QString& pText, int pImage)
{
    auto* node = new QTreeWidgetItem();
    node->setText(0, pText);
    node->setData(0, kNodeImageRole, pImage);
    if (pParent)
        pParent->addChild(node);
    return node;
}

// The property lines of one group: the label (and its values) or "NO DEFINIDA".
void propertyLines(QTreeWidgetItem* pGroup, const std::array<QString, ObjTypeRecord::FreeSlotCount>& pLabels,
                   const std::array<QString, ObjTypeRecord::FreeSlotCount>& pCombos, const TfrmMethodObject& pWindow)
{
    // One line is added per slot, undefined ones included, so the position of a line within its
    // group equals its slot number.
    for (int k = 0; k < ObjTypeRecord::FreeSlotCount; ++k) {
        const QString& label = pLabels[size_t(k)];
        const QString& combo = pCombos[size_t(k)];
        // The label alone decides: a slot with a list of values but an empty label still shows as
        // undefined, and its list is not shown.
        if (label.isEmpty())
            treeNode(pGroup, pWindow.TextUndefined, pWindow.ImgOff);
        else
            treeNode(pGroup, combo.isEmpty() ? label : label + pWindow.SepCombo + combo, pWindow.ImgOn);
    }
}

// ---- the designed pictures ----

QPixmap designCanvas(bool pDimension)
{
    // FTreeIconsRender falls back on this same 32 x 24 when it has no picture to measure.
    QPixmap picture(32, 24);
    // Dimension pictures are drawn on magenta, the colour the renderer takes for "no picture".
    picture.fill(pDimension ? QColor(kMagenta) : QColor(Qt::transparent));
    return picture;
}

// Draws one picture by its index, which must lie in 0 to 23. Index 0 stays blank, 1 to 10 are the
// signs of groups, characteristics and flags, and 11 to 23 are the dimensions, the range
// FTreeIconsRender sends through recolourDimension. A new picture inside or before that range
// shifts the indexes both functions test.
QPixmap designPicture(int pIndex)
{
    const bool dimension = pIndex >= 11 && pIndex <= 23;
    QPixmap picture = designCanvas(dimension);
    QPainter p(&picture);
    // Dimension pictures without antialiasing: a blended edge would carry magenta into the picture.
    p.setRenderHint(QPainter::Antialiasing, !dimension);
    const QColor ink(60, 60, 60);
    // The body is drawn after the tab and covers its lower edge. The half coordinates centre the
    // one-pixel pen on whole pixels, which keeps the lines sharp under antialiasing.
    const auto folder = [&p](const QColor& pColor) {
        p.setPen(QPen(pColor.darker(150), 1));
        p.setBrush(pColor);
        p.drawRect(QRectF(5.5, 5.5, 8, 3));
        p.drawRect(QRectF(5.5, 7.5, 21, 13));
    };
    // The size is given in pixels, not points, so the letter fits its box whatever the screen
    // resolution. The box matches the folder's body.
    const auto glyph = [&p](const QString& pText, const QColor& pColor) {
        QFont font = p.font();
        font.setBold(true);
        font.setPixelSize(11);
        p.setFont(font);
        p.setPen(pColor);
        p.drawText(QRect(5, 8, 22, 13), Qt::AlignCenter, pText);
    };
    switch (pIndex) {
    case 1:
        folder(QColor(240, 200, 90));
        glyph(QStringLiteral("C"), QColor(90, 60, 0));
        break;
    case 2:
        folder(QColor(150, 200, 240));
        glyph(QStringLiteral("T"), QColor(0, 60, 120));
        break;
    case 3:
        folder(QColor(170, 220, 150));
        glyph(QStringLiteral("#"), QColor(20, 90, 20));
        break;
    // Both cases draw a line with a head at each end: s runs along the line and d across it. For
    // index 4 the left end is (5, 12), s is (4, 0) and d is (0, 4), so its strokes go to (9, 16)
    // and (9, 8); the right end mirrors them at (23, 16) and (23, 8).
    case 4:
    case 5: {
        p.setPen(QPen(ink, 2));
        const bool across = pIndex == 4;
        const QLineF line = across ? QLineF(5, 12, 27, 12) : QLineF(16, 3, 16, 21);
        p.drawLine(line);
        const QPointF a = line.p1(), b = line.p2();
        const QPointF d = across ? QPointF(0, 4) : QPointF(4, 0);
        const QPointF s = across ? QPointF(4, 0) : QPointF(0, 4);
        p.drawLine(a, a + s + d);
        p.drawLine(a, a + s - d);
        p.drawLine(b, b - s + d);
        p.drawLine(b, b - s - d);
        break;
    }
    case 6:
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(220, 60, 60));
        p.drawEllipse(QRectF(5, 4, 10, 10));
        p.setBrush(QColor(60, 170, 60));
        p.drawEllipse(QRectF(16, 4, 10, 10));
        p.setBrush(QColor(60, 90, 220));
        p.drawEllipse(QRectF(10, 12, 10, 10));
        break;
    case 7:
        p.setPen(QPen(QColor(40, 40, 140), 3));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(7.5, 4.5, 17, 15));
        break;
    case 8:
        p.setPen(QPen(QColor(30, 150, 60), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(9, 12), QPointF(14, 17), QPointF(23, 6)}));
        break;
    case 9:
        p.setPen(QPen(QColor(170, 170, 170), 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(10, 6, 12, 12));
        break;
    case 10:
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(50, 90, 180));
        p.drawRoundedRect(QRectF(6, 3, 20, 18), 3, 3);
        glyph(QStringLiteral("V"), Qt::white);
        break;
    case 0:
        break;
    default: {
        // The dimensions: a symbol of the dimension in its own colour.
        static const QColor colours[13] = {
            QColor(40, 110, 200), QColor(230, 180, 40), QColor(90, 110, 140), QColor(120, 160, 200),
            QColor(110, 110, 110), QColor(50, 160, 70), QColor(200, 120, 40), QColor(160, 80, 160),
            QColor(200, 60, 60),   QColor(40, 150, 150), QColor(220, 70, 40), QColor(230, 200, 60),
            QColor(130, 130, 160)};
        // The cases above take 0 to 10, so 11 picks the first colour and 23 the thirteenth. An
        // index above 23 would read past the table.
        const QColor colour = colours[pIndex - 11];
        p.setPen(colour.darker(160));
        p.setBrush(colour);
        switch (pIndex) {
        case 11:
            p.drawPolygon(QPolygon({QPoint(3, 5), QPoint(22, 5), QPoint(29, 12), QPoint(22, 19), QPoint(3, 19),
                                    QPoint(10, 12)}));
            break;
        case 12:
            p.drawEllipse(QRect(11, 2, 10, 9));
            p.drawRect(QRect(7, 12, 18, 10));
            break;
        case 13:
            p.drawRect(QRect(4, 3, 24, 14));
            p.drawRect(QRect(12, 18, 8, 4));
            break;
        case 14:
            p.drawPolygon(QPolygon({QPoint(8, 2), QPoint(20, 2), QPoint(25, 7), QPoint(25, 22), QPoint(8, 22)}));
            break;
        case 15:
            p.drawRect(QRect(7, 2, 18, 6));
            p.drawRect(QRect(7, 9, 18, 6));
            p.drawRect(QRect(7, 16, 18, 6));
            break;
        case 21:
            p.drawPolygon(QPolygon({QPoint(16, 2), QPoint(29, 22), QPoint(3, 22)}));
            break;
        case 18:
            p.drawRect(QRect(6, 6, 20, 16));
            p.drawPolygon(QPolygon({QPoint(6, 6), QPoint(11, 2), QPoint(31, 2), QPoint(26, 6)}));
            break;
        case 19:
            p.drawEllipse(QRect(5, 1, 22, 22));
            p.setBrush(Qt::white);
            p.drawEllipse(QRect(11, 7, 10, 10));
            break;
        // Indexes 16, 17, 20, 22 and 23 share this ellipse and differ mainly in colour. The
        // remainder narrows it while keeping its centre at x = 16: 16 gives left 6 and width 20,
        // 17 gives left 7 and width 18.
        default:
            p.drawEllipse(QRect(5 + (pIndex % 3), 1, 22 - (pIndex % 3) * 2, 22));
            break;
        }
        break;
    }
    }
    return picture;
}

// ---- the dimension pictures ----

// Takes the designed dimension picture to the 30 x 30 shaded picture of the tree: magenta
// becomes transparent, the drawing is cropped and scaled onto 30 x 30, then shaded from its
// base colour (lighter towards the bottom) with a darker edge.
QImage recolourDimension(const QPixmap& pDesign)
{
    // Not premultiplied, so the pixels can be compared with the magenta as they are. Filling first
    // makes a transparent part of the design count as "no picture" too.
    QImage b(pDesign.size(), QImage::Format_ARGB32);
    b.fill(kMagenta);
    {
        // The inner block ends the painter before the pixels are read and changed through
        // scanLine.
        QPainter painter(&b);
        painter.drawPixmap(0, 0, pDesign);
    }
    QRect box;
    for (int y = 0; y < b.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(b.scanLine(y));
        for (int x = 0; x < b.width(); ++x) {
            // Only the exact magenta is dropped. A blended shade of it would stay as part of the
            // drawing, which is why the design is drawn without antialiasing.
            if ((line[x] & 0x00FFFFFF) == (kMagenta & 0x00FFFFFF)) {
                line[x] = 0;
            } else {
                line[x] |= 0xFF000000;
                // The box starts empty and grows to the smallest rectangle that holds every kept
                // pixel.
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    // A picture of nothing but magenta has no box to scale. The exception is caught in
    // FTreeIconsRender, which then reports failure.
    if (box.isEmpty())
        throw std::runtime_error("Unable to render the first-level tree icon with Skia");
    // Smooth scaling mixes neighbouring pixels; in premultiplied form the transparent ones add no
    // colour of their own to the outline.
    const QImage opaque = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    constexpr int H = 30;
    QImage c(H, H, QImage::Format_ARGB32_Premultiplied);
    c.fill(0);
    {
        QPainter painter(&c);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The box is stretched to the full square without keeping its proportions: the arrow of
        // index 11, about 27 x 15, becomes 30 x 30.
        painter.drawImage(QRect(0, 0, H, H), opaque, box);
    }
    // The base colour: the mean of the clearly coloured pixels, else of the non-white ones.
    qint64 coloured[3] = {0, 0, 0}, plain[3] = {0, 0, 0};
    int colouredCount = 0, plainCount = 0;
    for (int y = 0; y < H; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(c.constScanLine(y));
        for (int x = 0; x < H; ++x) {
            const int alpha = qAlpha(line[x]);
            // Pixels less than half opaque are the blended rim of the scaling and would distort
            // the mean.
            if (alpha < 128)
                continue;
            // Undoes the premultiplication to get the true colour: a stored 100 at alpha 200
            // counts as 127.
            const int channel[3] = {std::min(255, qRed(line[x]) * 255 / alpha), std::min(255, qGreen(line[x]) * 255 / alpha),
                                    std::min(255, qBlue(line[x]) * 255 / alpha)};
            const int high = std::max({channel[0], channel[1], channel[2]});
            const int low = std::min({channel[0], channel[1], channel[2]});
            // Clearly coloured means neither very dark nor close to grey. The fill (110, 110, 110)
            // of index 15 has a spread of 0, so it counts only in the plain sum below.
            if (high >= 81 && high - low >= 18) {
                for (int i = 0; i < 3; ++i)
                    coloured[i] += channel[i];
                ++colouredCount;
            }
            if (!(channel[0] >= 240 && channel[1] >= 240 && channel[2] >= 240)) {
                for (int i = 0; i < 3; ++i)
                    plain[i] += channel[i];
                ++plainCount;
            }
        }
    }
    // This grey remains when there is neither a coloured nor a non-white pixel to average, which
    // also avoids a division by zero.
    int base[3] = {160, 160, 160};
    for (int i = 0; i < 3; ++i) {
        if (colouredCount > 0)
            base[i] = int(coloured[i] / colouredCount);
        else if (plainCount > 0)
            base[i] = int(plain[i] / plainCount);
    }
    // The edge is the base at 78 percent, so a channel of 200 becomes 156.
    const int edge[3] = {base[0] * 78 / 100, base[1] * 78 / 100, base[2] * 78 / 100};
    // A flat copy of the alphas, indexed y * H + x, lets the neighbour test below look above and
    // below the row being rewritten.
    std::array<int, H * H> alphas{};
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < H; ++x)
            alphas[size_t(y * H + x)] = qAlpha(reinterpret_cast<const QRgb*>(c.constScanLine(y))[x]);
    // Places outside the square count as empty. As the drawing was stretched to the borders, this
    // gives it an edge there as well.
    const auto solid = [&alphas](int pX, int pY) {
        return pX >= 0 && pY >= 0 && pX < H && pY < H && alphas[size_t(pY * H + pX)] >= 64;
    };
    for (int y = 0; y < H; ++y) {
        auto* line = reinterpret_cast<QRgb*>(c.scanLine(y));
        for (int x = 0; x < H; ++x) {
            const int alpha = alphas[size_t(y * H + x)];
            if (alpha == 0)
                continue;
            // A pixel is inner when everything in a rounded patch around it is solid: three pixels
            // left and right, three up and down, and a 5 x 5 block. Along a straight left side the
            // columns 0 to 2 fail and become edge, and column 3 can be the first inner one.
            bool inner = true;
            for (int dx = -3; dx <= 3 && inner; ++dx)
                inner = solid(x + dx, y);
            for (int dy : {-2, -1, 1, 2})
                for (int dx = -2; dx <= 2 && inner; ++dx)
                    inner = solid(x + dx, y + dy);
            inner = inner && solid(x, y - 3) && solid(x, y + 3);
            int colour[3];
            if (inner) {
                // The shift runs from -16 in the top row to +42 in the bottom row. A base channel
                // of 200 gives 184 at the top, 212 at y = 14 and 242 at the bottom; the clamp
                // keeps light or dark bases within a byte.
                const int d = 42 - 58 * (H - 1 - y) / (H - 1);
                for (int i = 0; i < 3; ++i)
                    colour[i] = std::clamp(base[i] + d, 0, 255);
            } else {
                for (int i = 0; i < 3; ++i)
                    colour[i] = edge[i];
            }
            // The image is premultiplied, so each channel is scaled by the alpha again. The pixel
            // keeps its own alpha but none of its drawn colour: outlines and white parts of the
            // design take the shading too.
            line[x] = qRgba(colour[0] * alpha / 255, colour[1] * alpha / 255, colour[2] * alpha / 255, alpha);
        }
    }
    return c;
}

}  // namespace

// The position in the list is the picture index that designPicture, FDimensionImageIndex and the
// tree nodes use, so the order must stay.
QList<QPixmap> TfrmMethodObject::FDesignPictures()
{
    QList<QPixmap> pictures;
    for (int i = 0; i < 24; ++i)
        pictures.append(designPicture(i));
    return pictures;
}

// Gives -1 both for no node and for a node without a stored index, which FApplyTreeIcons turns
// into an empty icon.
int TfrmMethodObject::FNodeImage(const QTreeWidgetItem* pNode)
{
    if (!pNode)
        return -1;
    const QVariant image = pNode->data(0, kNodeImageRole);
    return image.isValid() ? image.toInt() : -1;
}

// The index is stored even when no icon exists for it yet, so a later FApplyTreeIcons can supply
// the picture. Until then the node keeps the icon it had.
void TfrmMethodObject::FSetNodeImage(QTreeWidgetItem* pNode, int pIndex)
{
    if (!pNode)
        return;
    pNode->setData(0, kNodeImageRole, pIndex);
    if (pIndex >= 0 && pIndex < FTreeIcons.size())
        pNode->setIcon(0, FTreeIcons.at(pIndex));
}

// Counts the ancestors: 0 for a dimension, 1 for an object type, 2 for a group and 3 for a
// characteristic or property line; -1 for no node.
int TfrmMethodObject::FNodeLevel(const QTreeWidgetItem* pNode)
{
    if (!pNode)
        return -1;
    int level = 0;
    for (const QTreeWidgetItem* up = pNode->parent(); up; up = up->parent())
        ++level;
    return level;
}

// Compares node addresses, so it finds a record for the object type's own node only. A dimension,
// a group or a property line gives -1.
int TfrmMethodObject::FRecordOfNode(const QTreeWidgetItem* pNode) const
{
    if (!pNode)
        return -1;
    for (int i = 0; i < ObjTypeCount; ++i)
        if (ObjTypeNode[size_t(i)] == pNode)
            return i;
    return -1;
}

// Reads the object types in use into ObjType, keeps two reference copies for the save, and
// rebuilds the tree. Failures are logged or reported as false and do not leave as exceptions.
bool TfrmMethodObject::FMethodologyRead()
{
    // The occurrence types that no row of dbModelObject has as its object type. The main statement
    // adds them to the object types found there, so a type used only as an occurrence type is
    // offered too.
    QString subquery = QStringLiteral("SELECT DISTINCT ObjOccType") + QStringLiteral(" FROM dbModelObject")
                       + QStringLiteral(" WHERE ObjOccType IS NOT NULL") + QStringLiteral(" AND")
                       + QStringLiteral(" ObjOccType NOT IN (SELECT DISTINCT ObjectType FROM dbModelObject)");
    // The columns are read further down by position, so a column added, removed or moved here
    // changes the numbers there.
    QString sql = QStringLiteral("SELECT ") + QStringLiteral("DT.DimensionType, DT.") + QStringLiteral("ListPosition")
                  + QStringLiteral(", DT.Description,") + QStringLiteral("OT.ObjectType, ") + QStringLiteral("OT.Description,")
                  + QStringLiteral("OT.SizeX, OT.SizeY,") + QStringLiteral("OT.ColorR, OT.ColorG, OT.ColorB,");
    for (const char* column : {"Color", "ColorLaneHead", "BorderColor"})
        sql += QStringLiteral("OT.") + QLatin1String(column) + u',';
    sql += QStringLiteral("OT.NameUniqueness, OT.NameAutobreak, OT.DrawShadow, OT.Draw3D,")
           + QStringLiteral("OT.TabExecution, OT.TabTimes, OT.TabCosts, OT.TabLinks,")
           + QStringLiteral("OT.VisioStencilName, OT.VisioStencilAlternative ");
    for (const char* family : {"FreeText", "FreeValue"})
        for (int k = 0; k < ObjTypeRecord::FreeSlotCount; ++k) {
            // The names are put together as methodFreeColumnsSql does it, since the save writes
            // the same columns back.
            const QString column = QStringLiteral(",OT.") + QLatin1String(family) + kfgFreeSlotNumber(k);
            sql += column + QStringLiteral("Label") + column + QStringLiteral("Combo");
        }
    // The join leaves out a type whose dimension has no row. The order keeps the types of one
    // dimension next to each other, which FTreeBuild needs because it opens a new root whenever
    // the caption changes.
    sql += QStringLiteral(" FROM ") + QStringLiteral("dbObjectType OT, dbDimensionType DT")
           + QStringLiteral(" WHERE DT.DimensionType = OT.DimensionType") + QStringLiteral(" AND ") + u'('
           + QStringLiteral(" OT.ObjectType IN (SELECT DISTINCT ObjectType FROM dbModelObject)") + QStringLiteral(" OR ")
           + QStringLiteral(" OT.ObjectType IN (") + subquery + u')' + u')' + QStringLiteral(" ORDER BY DT.")
           + QStringLiteral("ListPosition") + QStringLiteral(", DT.Description, OT.") + QStringLiteral("ListPosition");
    try {
        kfgQueryOpen(pQueryMain, sql);
        AdoQuery& q = *pQueryMain;
        const int count = q.RecordCount();  // raises when the statement failed
        // Leaves before the count and the records are touched, so those of the previous read stay.
        if (count < 0)
            return false;
        // Each type keeps the name it was shown with, whatever its place after this read.
        QHash<int, QString> shown;
        // Must run while ObjTypeCount and the records are still those of the previous read. On the
        // first read there are none, and the map stays empty.
        for (int i = 0; i < ObjTypeCount; ++i)
            shown.insert(ObjType[size_t(i)].ObjectType, ObjType[size_t(i)].DescriptionShown);
        // Rows beyond ObjTypeMax are not read, so they neither appear in the tree nor take part in
        // a save.
        ObjTypeCount = std::min(count, ObjTypeMax);
        Progress.cStart(TextObjRead, ObjTypeCount);
        q.First();
        for (int i = 0; i < ObjTypeCount; ++i) {
            ObjTypeRecord& r = ObjType[size_t(i)];
            const auto integer = [&q](int pColumn) { return q.Fields(pColumn)->AsInteger(); };
            const auto text = [&q](int pColumn) { return q.Fields(pColumn)->AsString(); };
            r.DimensionType = integer(0);
            // A list position of 3 and a description "X" give "3. X". FTreeBuild groups by this
            // text, not by the dimension's number.
            r.DimensionCaption = text(1) + QStringLiteral(". ") + text(2);
            r.ObjectType = integer(3);
            r.Description = text(4);
            r.SizeX = integer(5);
            r.SizeY = integer(6);
            r.ColorR = integer(7);
            r.ColorG = integer(8);
            r.ColorB = integer(9);
            r.Color = integer(10);
            r.ColorLaneHead = integer(11);
            r.BorderColor = integer(12);
            r.NameUniqueness = integer(13);
            r.NameAutobreak = integer(14);
            r.DrawShadow = integer(15);
            r.Draw3D = integer(16);
            r.TabExecution = integer(17);
            r.TabTimes = integer(18);
            r.TabCosts = integer(19);
            r.TabLinks = integer(20);
            r.VisioStencilName = text(21);
            r.VisioStencilAlternative = text(22);
            // The text slots fill columns 23 to 82, in pairs of label and list, and the numeric
            // slots 83 to 142: slot 0 is at 23, 24 and 83, 84, slot 29 at 81, 82 and 141, 142. The
            // 83 rests on 30 slots of two columns and has to move if FreeSlotCount changes.
            for (int k = 0; k < ObjTypeRecord::FreeSlotCount; ++k) {
                r.FreeTextLabel[size_t(k)] = text(23 + 2 * k);
                r.FreeTextCombo[size_t(k)] = text(24 + 2 * k);
                r.FreeValueLabel[size_t(k)] = text(83 + 2 * k);
                r.FreeValueCombo[size_t(k)] = text(84 + 2 * k);
            }
            // If a type shown as "A" was saved as "B", this read gives the description "B" and the
            // shown name "A". FUpdateObjectNames therefore still sees the difference at the next
            // save. A type not held before starts with both names equal.
            r.DescriptionShown = shown.value(r.ObjectType, r.Description);
            // Taken once the record is complete. ObjTypeRead tells the save which texts the user
            // left alone; ObjTypeStored tells it what the row holds, and is the one FSaveAndRename
            // updates after a commit.
            ObjTypeRead[size_t(i)] = r;
            ObjTypeStored[size_t(i)] = r;
            Progress.cSetPosition(i);
            ReadBreath.cStep();
            q.Next();
        }
        FTreeBuild(true);
        // The selection is now on the first dimension, if there is one, and that is no property
        // that could be edited or deleted.
        actObjects_CustomProperty_Edit->setEnabled(false);
        actObjects_CustomProperty_Delete->setEnabled(false);
        return true;
    } catch (...) {
        kfgLogError(QStringLiteral("Error on try to read the Methodology from Database"));
        return false;
    }
}

void TfrmMethodObject::FAddCharacteristics(QTreeWidgetItem* pGroup, int pRecord)
{
    const ObjTypeRecord& r = ObjType[size_t(pRecord)];
    treeNode(pGroup, TextWidth + SepValue + QString::number(r.SizeX), ImgWidth);
    treeNode(pGroup, TextHeight + SepValue + QString::number(r.SizeY), ImgHeight);
    // Pools and lanes get one line more than other types, so the lines after the colours sit one
    // place lower: the border colour is child 4 there and child 3 elsewhere.
    if (kfgIsPoolOrLane(r.ObjectType)) {
        treeNode(pGroup, TextObjectColorHead + SepValue + kfgColorToRGBText(r.ColorLaneHead), ImgColor);
        treeNode(pGroup, TextObjectColorBody + SepValue + kfgColorToRGBText(r.Color), ImgColor);
    } else {
        treeNode(pGroup, TextObjectColor + SepValue + kfgColorToRGBText(r.Color), ImgColor);
    }
    treeNode(pGroup, TextBorderColor + SepValue + kfgColorToRGBText(r.BorderColor), ImgBorderColor);
    const std::pair<const QString*, int> flags[] = {
        {&TextNameUnique, r.NameUniqueness}, {&TextNameAutobreak, r.NameAutobreak}, {&TextShadow, r.DrawShadow},
        {&Text3D, r.Draw3D},                 {&TextTabExecution, r.TabExecution},   {&TextTabTimes, r.TabTimes},
        {&TextTabCosts, r.TabCosts},         {&TextTabLinks, r.TabLinks}};
    // A flag shows its state by the picture alone, and any value other than 0 counts as on.
    for (const auto& flag : flags)
        treeNode(pGroup, *flag.first, flag.second != 0 ? ImgOn : ImgOff);
    treeNode(pGroup, TextVisioStencil + SepValue + r.VisioStencilName, ImgVisio);
    treeNode(pGroup, TextVisioAlternative + SepValue + r.VisioStencilAlternative, ImgVisio);
}

void TfrmMethodObject::FTreeBuild(bool pSelectFirst)
{
    // The nodes are made apart from the tree and handed to it at once: a tree of thousands of
    // nodes would otherwise lay itself out after each.
    treObject->clear();
    // Clearing the tree deleted the nodes these pointers led to. Left in place, FRecordOfNode
    // could match a new node that happens to get an old address.
    ObjTypeNode.fill(nullptr);
    // A caption from the read contains ". ", so none equals this start value. The first record
    // therefore always opens a root, and root is not null when the first type is added.
    QString lastCaption = QStringLiteral("What?");
    Progress.cStart(TextTreeWrite, ObjTypeCount);
    QList<QTreeWidgetItem*> roots;
    QTreeWidgetItem* root = nullptr;
    for (int i = 0; i < ObjTypeCount; ++i) {
        const ObjTypeRecord& r = ObjType[size_t(i)];
        if (r.DimensionCaption != lastCaption) {
            root = treeNode(nullptr, r.DimensionCaption, FDimensionImageIndex(r.DimensionType));
            roots.append(root);
            lastCaption = r.DimensionCaption;
        }
        // A type not listed in IconTypeOrder keeps picture 1; a listed one gets the thumbnail that
        // FTreeIconsRender appends at the same place p.
        int picture = 1;
        for (int p = 0; p < IconTypeCount; ++p)
            if (IconTypeOrder[size_t(p)] == r.ObjectType) {
                picture = IconFirstIndex + p;
                break;
            }
        QTreeWidgetItem* typeNode = treeNode(root, kfgNormalizeText(r.Description), picture);
        ObjTypeNode[size_t(i)] = typeNode;
        FAddCharacteristics(treeNode(typeNode, TextCharacteristics, ImgCharacteristics), i);
        propertyLines(treeNode(typeNode, TextTextProperties, ImgTextProperties), r.FreeTextLabel, r.FreeTextCombo, *this);
        propertyLines(treeNode(typeNode, TextNumericProperties, ImgNumericProperties), r.FreeValueLabel,
                      r.FreeValueCombo, *this);
        Progress.cSetPosition(i);
        ReadBreath.cStep();
    }
    // From here the tree owns the nodes. The icons come afterwards because FApplyTreeIcons walks
    // the tree and would not meet nodes still outside it.
    treObject->addTopLevelItems(roots);
    FApplyTreeIcons();
    if (pSelectFirst && treObject->topLevelItemCount() > 0)
        treObject->setCurrentItem(treObject->topLevelItem(0));
}

// Maps a dimension type to its picture, within the 11 to 23 that designPicture draws as
// dimensions: 50 gives 18, for example. Six types share 11, and a type not listed gets 23.
int TfrmMethodObject::FDimensionImageIndex(int pDimensionType)
{
    switch (pDimensionType) {
    case 10: case 11: case 13: case 16: case 17: case 18: return 11;
    case 20: return 12;
    case 30: return 13;
    case 40: return 14;
    case 90: return 15;
    case 62: return 16;
    case 21: return 17;
    case 50: return 18;
    case 80: return 19;
    case 61: return 20;
    case 60: return 21;
    case 70: return 22;
    default: return 23;
    }
}

// Rebuilds the icons from imgTree, index for index, and sets them on every node. Unlike
// FSetNodeImage, it takes the icon away from a node whose index has no picture.
void TfrmMethodObject::FApplyTreeIcons()
{
    FTreeIcons.clear();
    FTreeIcons.reserve(imgTree.size());
    for (const QPixmap& picture : imgTree)
        FTreeIcons.append(QIcon(picture));
    const QIcon none;
    for (QTreeWidgetItemIterator it(treObject); *it; ++it) {
        const int index = FNodeImage(*it);
        (*it)->setIcon(0, index >= 0 && index < FTreeIcons.size() ? FTreeIcons.at(index) : none);
    }
}

// Rebuilds imgTree as cells of 48 x 32: first the pictures of imgTreeAux in their order, then one
// thumbnail per entry of IconTypeOrder. Returns true only when the whole list was made.
bool TfrmMethodObject::FTreeIconsRender()
{
    imgTree.clear();
    // Centres a picture in its cell: 32 x 24 gives the offsets 8 and 4. The first picture's size
    // is used for the others as well.
    const int ox = (48 - (imgTreeAux.isEmpty() ? 32 : imgTreeAux.front().width())) / 2;
    const int oy = (32 - (imgTreeAux.isEmpty() ? 24 : imgTreeAux.front().height())) / 2;
    bool done = false;
    try {
        for (int j = 0; j < imgTreeAux.size(); ++j) {
            if (j >= 11 && j <= 23) {
                imgTree.append(QPixmap::fromImage(FFitBitmap(48, recolourDimension(imgTreeAux.at(j)), 32, -8)));
                continue;
            }
            QImage cell(48, 32, QImage::Format_ARGB32_Premultiplied);
            cell.fill(0);
            QPainter painter(&cell);
            painter.drawPixmap(ox, oy, imgTreeAux.at(j));
            // The painter has to let go of the cell before it is turned into a pixmap.
            painter.end();
            imgTree.append(QPixmap::fromImage(cell));
        }
        Progress.cStart(TextObjIcons, IconTypeCount);
        // Declared before the thumbnails, so it is destroyed after them. It is created only
        // without main services, the one case in which it is dereferenced.
        std::unique_ptr<kClassMethodology> fallback;
        kClassMainServices* services = FMainServices();
        if (!services)
            fallback = std::make_unique<kClassMethodology>();
        kClassMiniObjects thumbnails(services ? services->Methodology : *fallback);
        // The thumbnails follow the pictures above, so IconFirstIndex must equal the number of
        // those; otherwise FTreeBuild gives the types a neighbour's picture. The first thumbnail
        // that fails ends the run.
        for (int p = 0; p < IconTypeCount; ++p) {
            if (!thumbnails.cPrepareImage(IconTypeOrder[size_t(p)]) || thumbnails.cBitmap().isNull())
                throw std::runtime_error("Unable to prepare the second-level tree icon");
            imgTree.append(QPixmap::fromImage(FFitBitmap(48, thumbnails.cBitmap(), 32, 0)));
            Progress.cSetPosition(p);
            // Lets the window repaint between thumbnails but holds back clicks and keys, so the
            // user cannot start another action halfway.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        // Cleared only after the last thumbnail: a failed run leaves both flags as they were.
        IconsRenderPending = false;
        IconsChanged = false;
        done = true;
    } catch (...) {
        done = false;
    }
    // The same size as the cells, so the icons are shown unscaled.
    treObject->setIconSize(QSize(48, 32));
    treObject->setIndentation(19);
    treObject->setRootIsDecorated(true);
    // Also done after a failure, with the pictures made so far; nodes whose index lies beyond them
    // show no icon.
    FApplyTreeIcons();
    treObject->viewport()->update();
    if (done)
        Progress.cFinish();
    return done;
}

bool TfrmMethodObject::FMethodologyReload()
{
    try {
        FMethodologyRead();
        // FMethodologyRead carries the earlier shown names over. Setting them to the descriptions
        // just read drops any pending rename, so FUpdateObjectNames finds nothing to do until a
        // description is edited again.
        for (int i = 0; i < ObjTypeCount; ++i)
            ObjType[size_t(i)].DescriptionShown = ObjType[size_t(i)].Description;
        if (pMain)
            pMain->cMethodologyLoad();
        FTreeIconsRender();
        return true;
    } catch (...) {
        return false;
    }
}
