/*
 * Builds, copies and resolves the in-memory Visio drawing: a shape stores just its own cells, rows
 * and text, and the document finds the rest through masters and style sheets. Lookups go from the
 * shape to its master shape, which is found by climbing Parent links, and for object cells on to
 * the style sheets. Shapes are changed through setters that write the value and formula of a cell
 * together, so that both describe the same geometry. Lookups return pointers into the live
 * containers, so a caller must not hold one to a cell, row or section while that container
 * changes.
 */
#include "platform/office/kVsdxDocument.h"

#include <QLineF>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

// The "#" keeps index keys apart from names, so an unnamed row with IX 3 gets "#3". cRowMake reads
// this form back, so the two must change together.
QString kfgVsdxRowKey(const kVsdxRow& pRow)
{
    return pRow.N.isEmpty() ? QStringLiteral("#") + QString::number(pRow.IX) : pRow.N;
}

// Infinity and NaN have no cell form and become "0". Otherwise precision grows from 6 digits until
// the text reads back as the same double: 0.5 stops at once as "0.5", 1234567 needs 7 digits, and
// 17 digits are enough for any double.
QString kfgVsdxNumber(double pValue)
{
    if (!std::isfinite(pValue))
        return QStringLiteral("0");
    QString text = QString::number(pValue, 'g', 17);
    // The shortest text that reads back the same value.
    for (int precision = 6; precision < 17; ++precision) {
        const QString shorter = QString::number(pValue, 'g', precision);
        if (shorter.toDouble() == pValue) {
            text = shorter;
            break;
        }
    }
    return text;
}

// ---- shapes --------------------------------------------------------------------------------

std::unique_ptr<kVsdxShape> kVsdxShape::cClone() const
{
    // Copying is deleted for the class, so a field added to kVsdxShape must be added here too or
    // clones lose it. IDs are kept, which lets MasterShape references still find their targets in
    // a cloned master.
    auto copy = std::make_unique<kVsdxShape>();
    copy->ID = ID;
    copy->NameU = NameU;
    copy->Name = Name;
    copy->Type = Type;
    copy->Master = Master;
    copy->MasterShape = MasterShape;
    copy->LineStyle = LineStyle;
    copy->FillStyle = FillStyle;
    copy->TextStyle = TextStyle;
    copy->Data1 = Data1;
    copy->Text = Text;
    copy->HasText = HasText;
    copy->Cells = Cells;
    copy->Sections = Sections;
    // Going through cAddShape points each child's Parent at the copy instead of the original.
    for (const auto& child : Shapes)
        copy->cAddShape(child->cClone());
    return copy;
}

// A negative pIX accepts the first section of that name whatever its index.
kVsdxSection* kVsdxShape::cSection(const QString& pName, int pIX)
{
    for (auto& section : Sections)
        if (section.N == pName && (pIX < 0 || section.IX == pIX))
            return &section;
    return nullptr;
}

// The cast is sound because the other overload just searches and changes nothing.
const kVsdxSection* kVsdxShape::cSection(const QString& pName, int pIX) const
{
    return const_cast<kVsdxShape*>(this)->cSection(pName, pIX);
}

// A section made with the default pIX gets IX -1. The reference lasts until Sections next grows or
// shrinks.
kVsdxSection& kVsdxShape::cSectionMake(const QString& pName, int pIX)
{
    if (kVsdxSection* section = cSection(pName, pIX))
        return *section;
    Sections.push_back(kVsdxSection{pName, pIX, {}});
    return Sections.back();
}

kVsdxCell& kVsdxShape::cCellMake(const QString& pName)
{
    return Cells[pName];
}

// Clearing the formula makes the number final: a leftover "Width*0.5" would let
// cRefreshOwnFormulas overwrite it. An empty pUnit leaves the cell's present unit in place.
void kVsdxShape::cSetValue(const QString& pName, double pValue, const QString& pUnit)
{
    kVsdxCell& cell = Cells[pName];
    cell.V = kfgVsdxNumber(pValue);
    cell.F.clear();
    if (!pUnit.isEmpty())
        cell.U = pUnit;
}

namespace {

// Our own masters write sizes relative to the shape as "Width*k" and "Height*k".
bool FVsdxOwnFormula(const QString& pFormula, double pWidth, double pHeight, double& pValue)
{
    // Anchored at both ends, so "Width*0.5" matches while "Width*0.5+1" or a negative factor does
    // not, and such cells keep their stored value.
    static const QRegularExpression form(QStringLiteral("^(Width|Height)\\*([0-9]+(?:\\.[0-9]+)?)$"));
    const auto match = form.match(pFormula);
    if (!match.hasMatch())
        return false;
    pValue = (match.captured(1) == QLatin1String("Width") ? pWidth : pHeight) * match.captured(2).toDouble();
    return true;
}

}  // namespace

// Call this after changing Width or Height. With Width 2, a cell with formula "Width*0.5" gets the
// value 1 and keeps its formula and unit. Only local cells count: a shape without its own Width
// cell is taken as 0 wide, and sub-shapes are not visited.
void kVsdxShape::cRefreshOwnFormulas()
{
    const double width = Cells.value(QStringLiteral("Width")).V.toDouble();
    const double height = Cells.value(QStringLiteral("Height")).V.toDouble();
    double value = 0;
    for (auto it = Cells.begin(); it != Cells.end(); ++it)
        if (FVsdxOwnFormula(it->F, width, height, value))
            it->V = kfgVsdxNumber(value);
    for (auto& section : Sections)
        for (auto& row : section.Rows)
            for (auto it = row.Cells.begin(); it != row.Cells.end(); ++it)
                if (FVsdxOwnFormula(it->F, width, height, value))
                    it->V = kfgVsdxNumber(value);
}

// The line is laid flat along the local X axis and turned by Angle about its pin. From (1,1) to
// (4,5) the length is 5, the pin (2.5,3) and the angle atan2(4,3), about 0.927 radians. Equal end
// points give length 0 and angle 0.
void kVsdxShape::cSetStraightLine(double pX1, double pY1, double pX2, double pY2)
{
    const double dx = pX2 - pX1;
    const double dy = pY2 - pY1;
    const double length = std::sqrt(dx * dx + dy * dy);
    const QString inches = QStringLiteral("IN");
    cSetValue(QStringLiteral("BeginX"), pX1, inches);
    cSetValue(QStringLiteral("BeginY"), pY1, inches);
    cSetValue(QStringLiteral("EndX"), pX2, inches);
    cSetValue(QStringLiteral("EndY"), pY2, inches);
    cSetValue(QStringLiteral("PinX"), (pX1 + pX2) / 2, inches);
    cSetValue(QStringLiteral("PinY"), (pY1 + pY2) / 2, inches);
    cSetValue(QStringLiteral("Width"), length, inches);
    cSetValue(QStringLiteral("Height"), 0);
    cSetValue(QStringLiteral("Angle"), std::atan2(dy, dx));
    // These cells are written directly because cSetValue would drop the formulas, which let the
    // local pin follow a later change of Width or Height.
    Cells[QStringLiteral("LocPinX")] = kVsdxCell{kfgVsdxNumber(length / 2), QStringLiteral("Width*0.5"), inches};
    Cells[QStringLiteral("LocPinY")] = kVsdxCell{QStringLiteral("0"), QStringLiteral("Height*0.5"), inches};
    // Every geometry section goes, whatever its index, so no earlier outline is drawn along with
    // the new one.
    Sections.erase(std::remove_if(Sections.begin(), Sections.end(),
                                  [](const kVsdxSection& pSection) { return pSection.N == QLatin1String("Geometry"); }),
                   Sections.end());
    kVsdxRow move;
    move.T = QStringLiteral("MoveTo");
    move.IX = 1;
    move.Cells[QStringLiteral("X")] = kVsdxCell{QStringLiteral("0"), QString(), QString()};
    move.Cells[QStringLiteral("Y")] = kVsdxCell{QStringLiteral("0"), QString(), QString()};
    kVsdxRow line;
    line.T = QStringLiteral("LineTo");
    line.IX = 2;
    line.Cells[QStringLiteral("X")] = kVsdxCell{kfgVsdxNumber(length), QStringLiteral("Width*1"), QString()};
    line.Cells[QStringLiteral("Y")] = kVsdxCell{QStringLiteral("0"), QString(), QString()};
    Sections.push_back(kVsdxSection{QStringLiteral("Geometry"), 0, {move, line}});
}

// Fewer than two points leave the shape untouched. For (0,0), (4,0), (4,2) the box is 4 by 2 with
// its pin at (2,1), and the route is 6 long.
void kVsdxShape::cSetPolyline(const std::vector<QPointF>& pPoints)
{
    if (pPoints.size() < 2)
        return;
    const QPointF begin = pPoints.front();
    const QPointF end = pPoints.back();
    double left = begin.x(), right = begin.x(), bottom = begin.y(), top = begin.y();
    for (const QPointF& point : pPoints) {
        left = std::min(left, point.x());
        right = std::max(right, point.x());
        bottom = std::min(bottom, point.y());
        top = std::max(top, point.y());
    }
    const double width = right - left;
    const double height = top - bottom;
    const QString inches = QStringLiteral("IN");
    cSetValue(QStringLiteral("BeginX"), begin.x(), inches);
    cSetValue(QStringLiteral("BeginY"), begin.y(), inches);
    cSetValue(QStringLiteral("EndX"), end.x(), inches);
    cSetValue(QStringLiteral("EndY"), end.y(), inches);
    cSetValue(QStringLiteral("PinX"), left + width / 2, inches);
    cSetValue(QStringLiteral("PinY"), bottom + height / 2, inches);
    cSetValue(QStringLiteral("Width"), width, inches);
    cSetValue(QStringLiteral("Height"), height, inches);
    // The points are stored as they lie on the page, so an angle left from an earlier straight
    // line would turn the route.
    cSetValue(QStringLiteral("Angle"), 0);
    Cells[QStringLiteral("LocPinX")] = kVsdxCell{kfgVsdxNumber(width / 2), QStringLiteral("Width*0.5"), inches};
    Cells[QStringLiteral("LocPinY")] = kVsdxCell{kfgVsdxNumber(height / 2), QStringLiteral("Height*0.5"), inches};
    Sections.erase(std::remove_if(Sections.begin(), Sections.end(),
                                  [](const kVsdxSection& pSection) { return pSection.N == QLatin1String("Geometry"); }),
                   Sections.end());
    kVsdxSection geometry{QStringLiteral("Geometry"), 0, {}};
    double length = 0;
    for (size_t i = 0; i < pPoints.size(); ++i) {
        kVsdxRow row;
        row.T = i == 0 ? QStringLiteral("MoveTo") : QStringLiteral("LineTo");
        row.IX = int(i) + 1;
        // Taking off the box's corner turns page inches into the shape's own coordinates, which
        // start at 0.
        row.Cells[QStringLiteral("X")] = kVsdxCell{kfgVsdxNumber(pPoints[i].x() - left), QString(), QString()};
        row.Cells[QStringLiteral("Y")] = kVsdxCell{kfgVsdxNumber(pPoints[i].y() - bottom), QString(), QString()};
        geometry.Rows.push_back(row);
        if (i > 0)
            length += QLineF(pPoints[i - 1], pPoints[i]).length();
    }
    Sections.push_back(std::move(geometry));
    // The text stands upright on the middle of the route, as wide as the route is long.
    QPointF middle = begin;
    // Walks half the route's length along the segments. In the 6 long example 3 remain, the first
    // segment of 4 covers them, and the middle is (3,0).
    double remaining = length / 2;
    for (size_t i = 1; i < pPoints.size(); ++i) {
        const QLineF segment(pPoints[i - 1], pPoints[i]);
        // The second test prevents a division by zero when points coincide.
        if (segment.length() >= remaining && segment.length() > 0) {
            middle = segment.pointAt(remaining / segment.length());
            break;
        }
        remaining -= segment.length();
        // Serves as the fallback when no segment reaches the half, as when all points are equal.
        middle = pPoints[i];
    }
    // The minimum of one inch keeps a very short route from squeezing its text.
    const double textWidth = std::max(length, 1.0);
    cSetValue(QStringLiteral("TxtPinX"), middle.x() - left, inches);
    cSetValue(QStringLiteral("TxtPinY"), middle.y() - bottom, inches);
    cSetValue(QStringLiteral("TxtWidth"), textWidth, inches);
    cSetValue(QStringLiteral("TxtHeight"), 0.25, inches);
    // Half the text width and, below, half of the 0.25 height centre the block on its pin.
    cSetValue(QStringLiteral("TxtLocPinX"), textWidth / 2, inches);
    cSetValue(QStringLiteral("TxtLocPinY"), 0.125, inches);
    cSetValue(QStringLiteral("TxtAngle"), 0);
}

// Takes ownership of pShape, which must not be null. The returned pointer stays valid when Shapes
// grows, since the vector moves the owning pointers and not the shapes.
kVsdxShape* kVsdxShape::cAddShape(std::unique_ptr<kVsdxShape> pShape)
{
    pShape->Parent = this;
    Shapes.push_back(std::move(pShape));
    return Shapes.back().get();
}

// The shape itself is not added, so callers that want it push it first. A parent comes before its
// children.
void kVsdxShape::cCollect(std::vector<kVsdxShape*>& pOut)
{
    for (auto& child : Shapes) {
        pOut.push_back(child.get());
        child->cCollect(pOut);
    }
}

// ---- pages ---------------------------------------------------------------------------------

kVsdxShape* kVsdxPage::cShapeById(int pID)
{
    std::vector<kVsdxShape*> all;
    for (auto& shape : Shapes) {
        all.push_back(shape.get());
        shape->cCollect(all);
    }
    // With duplicate ids the first in depth-first order wins.
    for (kVsdxShape* shape : all)
        if (shape->ID == pID)
            return shape;
    return nullptr;
}

// ---- documents -----------------------------------------------------------------------------

kVsdxDocument::kVsdxDocument()
{
    // A new drawing has the styles Visio gives every drawing.
    kVsdxStyle none;
    // Style 0 must exist: cResolveCell falls back to it when neither the shape nor its master
    // chooses a style.
    none.ID = 0;
    none.NameU = QStringLiteral("No Style");
    const QList<QPair<QString, QString>> cells = {
        {QStringLiteral("LineWeight"), QStringLiteral("0.01041666666666667")},
        {QStringLiteral("LineColor"), QStringLiteral("0")},
        {QStringLiteral("LinePattern"), QStringLiteral("1")},
        {QStringLiteral("FillForegnd"), QStringLiteral("1")},
        {QStringLiteral("FillBkgnd"), QStringLiteral("0")},
        {QStringLiteral("FillPattern"), QStringLiteral("1")},
        {QStringLiteral("VerticalAlign"), QStringLiteral("1")},
    };
    for (const auto& cell : cells)
        none.Cells[cell.first] = kVsdxCell{cell.second, QString(), QString()};
    Styles.push_back(none);
    kVsdxStyle guide;
    guide.ID = 1;
    guide.NameU = QStringLiteral("Guide");
    // Basing it on style 0 supplies what it lacks: LineColor is its own, while LineWeight comes
    // from "No Style".
    guide.LineStyle = guide.FillStyle = guide.TextStyle = 0;
    guide.Cells[QStringLiteral("LineColor")] = kVsdxCell{QStringLiteral("#7f7f7f"), QString(), QString()};
    guide.Cells[QStringLiteral("LinePattern")] = kVsdxCell{QStringLiteral("23"), QString(), QString()};
    guide.Cells[QStringLiteral("FillPattern")] = kVsdxCell{QStringLiteral("0"), QString(), QString()};
    Styles.push_back(guide);
    // The standard colour table (the first sixteen entries of Visio's).
    Colors = {qRgb(0, 0, 0),       qRgb(255, 255, 255), qRgb(255, 0, 0),   qRgb(0, 255, 0),
              qRgb(0, 0, 255),     qRgb(255, 255, 0),   qRgb(255, 0, 255), qRgb(0, 255, 255),
              qRgb(128, 0, 0),     qRgb(0, 128, 0),     qRgb(0, 0, 128),   qRgb(128, 128, 0),
              qRgb(128, 0, 128),   qRgb(0, 128, 128),   qRgb(192, 192, 192), qRgb(128, 128, 128)};
}

kVsdxMaster* kVsdxDocument::cMasterById(int pID) const
{
    for (const auto& master : Masters)
        if (master->ID == pID)
            return master.get();
    return nullptr;
}

// Styles are held by value, so the pointer is lost when the list grows, unlike a pointer to a
// master.
const kVsdxStyle* kVsdxDocument::cStyleById(int pID) const
{
    for (const auto& style : Styles)
        if (style.ID == pID)
            return &style;
    return nullptr;
}

// Masters are matched by NameU alone, and one already here is returned unchanged, even if its
// shapes differ.
kVsdxMaster* kVsdxDocument::cImportMaster(const kVsdxMaster& pMaster)
{
    for (const auto& master : Masters)
        if (master->NameU == pMaster.NameU)
            return master.get();
    auto copy = std::make_unique<kVsdxMaster>();
    // One above the highest id in use, and at least 1, because 0 means no master.
    int id = 1;
    for (const auto& master : Masters)
        id = std::max(id, master->ID + 1);
    copy->ID = id;
    copy->NameU = pMaster.NameU;
    copy->Name = pMaster.Name;
    for (const auto& shape : pMaster.Shapes)
        copy->Shapes.push_back(shape->cClone());
    Masters.push_back(std::move(copy));
    return Masters.back().get();
}

const kVsdxShape* kVsdxDocument::cMasterShapeOf(const kVsdxShape& pShape) const
{
    // A sub-shape inherits from the shape of its top shape's master named by MasterShape.
    const kVsdxShape* top = &pShape;
    // Stops at the nearest shape that names a master, which may be pShape itself.
    while (top->Parent && top->Master == 0)
        top = top->Parent;
    if (top->Master == 0)
        return nullptr;
    const kVsdxMaster* master = cMasterById(top->Master);
    if (!master || master->Shapes.empty())
        return nullptr;
    if (top == &pShape)
        return master->Shapes.front().get();
    if (pShape.MasterShape == 0)
        return nullptr;
    // MasterShape may name a shape at any depth, so the whole tree of the master is searched.
    std::vector<kVsdxShape*> all;
    for (const auto& shape : master->Shapes) {
        all.push_back(shape.get());
        shape->cCollect(all);
    }
    for (const kVsdxShape* shape : all)
        if (shape->ID == pShape.MasterShape)
            return shape;
    return nullptr;
}

// The style's own cell wins, then the line, fill and text bases are tried in that order. An unset
// base of -1 ends at the first check.
const kVsdxCell* kVsdxDocument::FStyleCell(int pStyle, const QString& pName, int pDepth) const
{
    // Style sheets inherit from their bases; a cycle among them ends at the depth bound.
    if (pStyle < 0 || pDepth > 32)
        return nullptr;
    const kVsdxStyle* style = cStyleById(pStyle);
    if (!style)
        return nullptr;
    const auto it = style->Cells.constFind(pName);
    if (it != style->Cells.constEnd())
        return &*it;
    // A style that names itself as its base is skipped.
    for (int base : {style->LineStyle, style->FillStyle, style->TextStyle})
        if (base != pStyle)
            if (const kVsdxCell* cell = FStyleCell(base, pName, pDepth + 1))
                return cell;
    return nullptr;
}

// A cell that is present counts even when its value is empty, so a local cell hides the master's.
const kVsdxCell* kVsdxDocument::cResolveCell(const kVsdxShape& pShape, const QString& pName) const
{
    const auto own = pShape.Cells.constFind(pName);
    if (own != pShape.Cells.constEnd())
        return &*own;
    const kVsdxShape* masterShape = cMasterShapeOf(pShape);
    if (masterShape) {
        const auto inherited = masterShape->Cells.constFind(pName);
        if (inherited != masterShape->Cells.constEnd())
            return &*inherited;
    }
    // Line cells come from the line style, fill cells from the fill style, the rest from the
    // text style; the shape's own choice of style first, else its master's.
    auto styleOf = [&](int kVsdxShape::*pMember) {
        if (pShape.*pMember >= 0)
            return pShape.*pMember;
        return masterShape ? masterShape->*pMember : -1;
    };
    // For example, "EndArrow" uses the line style, "ShdwForegnd" the fill style and
    // "VerticalAlign" the text style.
    int style = styleOf(&kVsdxShape::TextStyle);
    if (pName.startsWith(QLatin1String("Line")) || pName.contains(QLatin1String("Arrow")))
        style = styleOf(&kVsdxShape::LineStyle);
    else if (pName.startsWith(QLatin1String("Fill")) || pName.startsWith(QLatin1String("Shdw")))
        style = styleOf(&kVsdxShape::FillStyle);
    if (style < 0)
        style = 0;
    return FStyleCell(style, pName, 0);
}

// A row's position in this list is the row number that cResolveRowCell and cRowMake take. Master
// rows A, B and local rows B, C give A, B, C: the local B overrides in place and adds no position.
QStringList kVsdxDocument::cRowKeys(const kVsdxShape& pShape, const QString& pSection) const
{
    QStringList keys;
    if (const kVsdxShape* masterShape = cMasterShapeOf(pShape))
        if (const kVsdxSection* section = masterShape->cSection(pSection))
            for (const auto& row : section->Rows)
                keys << kfgVsdxRowKey(row);
    if (const kVsdxSection* section = pShape.cSection(pSection))
        for (const auto& row : section->Rows)
            if (!keys.contains(kfgVsdxRowKey(row)))
                keys << kfgVsdxRowKey(row);
    return keys;
}

// Searches by key, since a row's position in the local section may differ from its position in the
// combined list. Style sheets are not asked here.
const kVsdxCell* kVsdxDocument::cResolveRowCell(const kVsdxShape& pShape, const QString& pSection, int pRow,
                                                const QString& pCell) const
{
    const QStringList keys = cRowKeys(pShape, pSection);
    if (pRow < 0 || pRow >= keys.size())
        return nullptr;
    const QString& key = keys.at(pRow);
    auto findIn = [&](const kVsdxShape* pWhere) -> const kVsdxCell* {
        if (!pWhere)
            return nullptr;
        const kVsdxSection* section = pWhere->cSection(pSection);
        if (!section)
            return nullptr;
        for (const auto& row : section->Rows)
            if (kfgVsdxRowKey(row) == key) {
                // A local row may hold just the overridden cells, so a cell it lacks is still
                // looked up in the master.
                const auto it = row.Cells.constFind(pCell);
                if (it != row.Cells.constEnd())
                    return &*it;
            }
        return nullptr;
    };
    if (const kVsdxCell* cell = findIn(&pShape))
        return cell;
    return findIn(cMasterShapeOf(pShape));
}

// The range check comes before cSectionMake, so a bad row number adds no empty section.
kVsdxRow* kVsdxDocument::cRowMake(kVsdxShape& pShape, const QString& pSection, int pRow)
{
    const QStringList keys = cRowKeys(pShape, pSection);
    if (pRow < 0 || pRow >= keys.size())
        return nullptr;
    const QString& key = keys.at(pRow);
    kVsdxSection& section = pShape.cSectionMake(pSection);
    for (auto& row : section.Rows)
        if (kfgVsdxRowKey(row) == key)
            return &row;
    // Only master rows get here. The new row carries the key but no cells, so its values still
    // come from the master until the caller sets them, and the row numbers stay the same.
    kVsdxRow row;
    if (key.startsWith(QLatin1Char('#')))
        row.IX = key.mid(1).toInt();
    else
        row.N = key;
    section.Rows.push_back(row);
    return &section.Rows.back();
}

// HasText tells a text deliberately left empty from no text at all: the first shows nothing, the
// second shows the master's text.
QString kVsdxDocument::cShapeText(const kVsdxShape& pShape) const
{
    if (pShape.HasText)
        return pShape.Text;
    const kVsdxShape* masterShape = cMasterShapeOf(pShape);
    return masterShape ? masterShape->Text : QString();
}
