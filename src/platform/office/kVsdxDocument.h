#pragma once

#include <QList>
#include <QMap>
#include <QPointF>
#include <QRgb>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// The drawing model behind the Visio class: documents (drawings and stencils) with pages,
// masters, style sheets, shapes and their ShapeSheet cells, as a .vsdx package holds them.
// Cells keep Visio's stored value (in internal units: inches, radians, "#rrggbb") and formula.

struct kVsdxCell
{
    QString V;   // the value as stored
    QString F;   // the formula, without "="; empty when the cell has none
    QString U;   // the unit the value is shown in (informative)
    bool operator==(const kVsdxCell&) const = default;
};

using kVsdxCells = QMap<QString, kVsdxCell>;

// A row of a section: named (Property, User, Connection rows) or by index.
struct kVsdxRow
{
    QString N;
    QString T;   // row type of geometry rows ("MoveTo", "LineTo", "Ellipse")
    int IX = -1;
    kVsdxCells Cells;
};

struct kVsdxSection
{
    QString N;   // "Property", "User", "Character", "Geometry", "Connection"
    int IX = -1; // geometry sections are numbered
    std::vector<kVsdxRow> Rows;
};

class kVsdxShape
{
public:
    kVsdxShape() = default;
    kVsdxShape(const kVsdxShape&) = delete;
    kVsdxShape& operator=(const kVsdxShape&) = delete;

    // A deep copy (sub-shapes included), without parent.
    std::unique_ptr<kVsdxShape> cClone() const;

    int ID = 0;
    QString NameU;
    QString Name;
    QString Type = QStringLiteral("Shape");   // "Shape" or "Group"
    int Master = 0;        // master id (top-level shapes of a page); 0 none
    int MasterShape = 0;   // the master's shape this sub-shape inherits from; 0 none
    int LineStyle = -1;    // style sheet ids; -1 not set
    int FillStyle = -1;
    int TextStyle = -1;
    QString Data1;
    QString Text;
    bool HasText = false;
    kVsdxCells Cells;
    std::vector<kVsdxSection> Sections;
    std::vector<std::unique_ptr<kVsdxShape>> Shapes;
    kVsdxShape* Parent = nullptr;

    // The local section of that name (and index, for geometry); null when the shape has none.
    kVsdxSection* cSection(const QString& pName, int pIX = -1);
    const kVsdxSection* cSection(const QString& pName, int pIX = -1) const;
    kVsdxSection& cSectionMake(const QString& pName, int pIX = -1);
    // A local cell of the object section, made when missing.
    kVsdxCell& cCellMake(const QString& pName);
    void cSetValue(const QString& pName, double pValue, const QString& pUnit = QString());
    // Recomputes the values of the cells whose formulas are our own plain forms
    // ("Width*k", "Height*k") from the shape's Width and Height, so that readers that ignore
    // formulas see the shape as it is.
    void cRefreshOwnFormulas();
    // Makes the shape a straight one-dimensional line from (x1, y1) to (x2, y2), page inches: end
    // cells, pin, length, angle and one geometry section.
    void cSetStraightLine(double pX1, double pY1, double pX2, double pY2);
    // Makes the shape a one-dimensional polyline through the points (page inches, at least two),
    // as a routed connector is kept: end cells at the first and the last point, the box around
    // the points without angle, one geometry section measured from the box's lower left corner,
    // and the text block upright on the middle of the route.
    void cSetPolyline(const std::vector<QPointF>& pPoints);
    // Adds a sub-shape and returns it.
    kVsdxShape* cAddShape(std::unique_ptr<kVsdxShape> pShape);
    // Every shape below this one, depth first.
    void cCollect(std::vector<kVsdxShape*>& pOut);
};

struct kVsdxMaster
{
    int ID = 0;
    QString NameU;
    QString Name;
    std::vector<std::unique_ptr<kVsdxShape>> Shapes;   // the master's top-level shapes
};

struct kVsdxConnect
{
    int FromSheet = 0;
    QString FromCell;
    int ToSheet = 0;
    QString ToCell;
};

struct kVsdxPage
{
    int ID = 0;
    QString NameU;
    QString Name;
    kVsdxCells PageCells;
    std::vector<std::unique_ptr<kVsdxShape>> Shapes;
    std::vector<kVsdxConnect> Connects;
    int NextID = 1;

    // The shape with that id at any depth; null when none.
    kVsdxShape* cShapeById(int pID);
    // A new id for a shape of this page.
    int cNewID() { return NextID++; }
};

struct kVsdxStyle
{
    int ID = 0;
    QString NameU;
    int LineStyle = -1;   // based-on styles
    int FillStyle = -1;
    int TextStyle = -1;
    kVsdxCells Cells;
    std::vector<kVsdxSection> Sections;
};

class kVsdxDocument
{
public:
    static constexpr int TypeDrawing = 1;
    static constexpr int TypeStencil = 2;

    kVsdxDocument();
    kVsdxDocument(const kVsdxDocument&) = delete;
    kVsdxDocument& operator=(const kVsdxDocument&) = delete;

    int Type = TypeDrawing;
    QString Name;   // file name without folder ("Drawing1", "BPMN_M.VSS")
    QString FullName;
    QString HeaderRight;
    QString FooterRight;
    // Fonts by the number a text's Font cell holds. Visio finds a face by its ID and LibreOffice
    // by its place in the list, so face n is written n-th with ID n; face 0 stands outside the
    // Fonts collection, which counts from 1.
    QStringList FaceNames;
    QList<QRgb> Colors;             // colour table, index 0 first
    std::vector<kVsdxStyle> Styles;
    std::vector<std::unique_ptr<kVsdxMaster>> Masters;
    std::vector<std::unique_ptr<kVsdxPage>> Pages;
    int ActivePageID = -1;          // from the window settings; -1 when none

    kVsdxMaster* cMasterById(int pID) const;
    const kVsdxStyle* cStyleById(int pID) const;
    // A master copied from another document (or the same master when this document holds one
    // of that name already); its id here.
    kVsdxMaster* cImportMaster(const kVsdxMaster& pMaster);
    // The shape of the master a shape inherits from: the master's shape of MasterShape, or its
    // first top-level shape; null when none.
    const kVsdxShape* cMasterShapeOf(const kVsdxShape& pShape) const;

    // The cell as Visio resolves it: the shape's own, its master's, then its style sheets and
    // their bases. Null when no level holds it.
    const kVsdxCell* cResolveCell(const kVsdxShape& pShape, const QString& pName) const;
    // Row pRow (0-based, in the order the shape shows them: the master's rows, then its own) of
    // the section, and the cell of that row as resolved through the master. Null when absent.
    const kVsdxCell* cResolveRowCell(const kVsdxShape& pShape, const QString& pSection, int pRow,
                                     const QString& pCell) const;
    // The local row behind row pRow, made (as an override of the master's row) when missing;
    // null when the row does not exist at all.
    kVsdxRow* cRowMake(kVsdxShape& pShape, const QString& pSection, int pRow);
    // The names or indexes of the rows the shape shows in a section, master rows first.
    QStringList cRowKeys(const kVsdxShape& pShape, const QString& pSection) const;
    // The shape's text, its own or its master's.
    QString cShapeText(const kVsdxShape& pShape) const;

private:
    const kVsdxCell* FStyleCell(int pStyle, const QString& pName, int pDepth) const;
};

// The key of a row within a section: its name, else its index.
QString kfgVsdxRowKey(const kVsdxRow& pRow);
// A number as a cell value: shortest form that reads back the same, "." as decimal point.
QString kfgVsdxNumber(double pValue);
