// The Visio class: the outlines of the own stencils' masters, taken from the program's symbols.
#include "office/kClassMSVisio.h"

#include "diagram/kfgObjectFrames.h"
#include "diagram/kfgSymbols.h"
#include "platform/office/kVsdxDocument.h"
#include "util/kfgText.h"

#include <QHash>

namespace {

// The object type whose symbol draws each master: the first type of the standard methodology
// that names the master as its Visio master. Masters that no type names (alternatives only,
// containers, connectors, the swimlane list) keep the outline the stencil file gives them.
const QHash<QString, qint32>& FSymbolTypes()
{
    static const QHash<QString, qint32> table = [] {
        const std::pair<const char*, qint32> pairs[] = {
            {"Process group", 5},        {"Function", 11},           {"External data", 12},
            {"Event", 13},               {"Process path", 14},       {"Decision", 15},
            {"Component", 16},           {"Main process", 17},       {"Organizational unit", 20},
            {"Data store 3", 21},        {"Rectangle", 22},          {"Message from user", 23},
            {"Subprocess", 24},          {"Custom 3", 25},           {"Message to user", 26},
            {"Trapezoid", 27},           {"Drum storage", 29},       {"Primitive from call control", 32},
            {"Framed rectangle", 33},    {"And gate", 34},           {"Custom 1", 35},
            {"Microform", 36},           {"Cube", 46},               {"Terminator", 47},
            {"Circle", 48},              {"Document", 52},           {"Lined document", 53},
            {"Delay", 55},               {"Custom 2", 56},           {"Variable start", 57},
            {"Create request", 59},      {"Pentagon", 60},           {"Parallelogram", 62},
            {"Octagon", 70},             {"Primitive to call control", 71}, {"24-Point Star", 73},
            {"Rounded process", 82},     {"Triangle", 86},           {"Merge", 87},
            {"Feedback", 88},            {"AND", 90},                {"OR", 91},
            {"XOR", 92},                 {"Rounded rectangle", 93},  {"Diamond", 97},
            {"Hexagon", 99},             {"Decagon", 104},           {"Ellipse", 109},
            {"Bordered rectangle", 120}, {"Enterprise area", 121},   {"Variable procedure", 124},
            {"Data Object", 140},        {"Text Annotation", 141},   {"Group", 142},
            {"Message", 143},            {"Can", 144},               {"Gateway", 150},
            {"Start Event", 160},        {"Intermediate Event", 170}, {"End Event", 180},
            {"Task", 190},               {"Or gate", 202},
        };
        QHash<QString, qint32> out;
        for (const auto& [name, type] : pairs)
            out.insert(kfgUpperCaseChars(QString::fromLatin1(name)), type);
        return out;
    }();
    return table;
}

// A geometry cell: its value for the master's size and the formula that keeps it relative.
kVsdxCell FSymbolCell(double pFraction, double pSize, const char* pBase)
{
    return kVsdxCell{kfgVsdxNumber(pFraction * pSize), QLatin1String(pBase) + QLatin1Char('*') + kfgVsdxNumber(pFraction),
                     QString()};
}

kVsdxRow FSymbolRow(const char* pType, int pIX, double pX, double pY, double pWidth, double pHeight)
{
    kVsdxRow row;
    row.T = QLatin1String(pType);
    row.IX = pIX;
    row.Cells[QStringLiteral("X")] = FSymbolCell(pX, pWidth, "Width");
    row.Cells[QStringLiteral("Y")] = FSymbolCell(pY, pHeight, "Height");
    return row;
}

}  // namespace

qint32 kClassMSVisio::FStencil_SymbolType(const QString& pMasterName)
{
    return FSymbolTypes().value(kfgUpperCaseChars(pMasterName), 0);
}

void kClassMSVisio::FStencil_SymbolOutlines(kVsdxDocument& pStencil)
{
    for (const auto& master : pStencil.Masters) {
        const qint32 type = FStencil_SymbolType(master->NameU);
        if (type == 0 || master->Shapes.size() != 1 || !master->Shapes.front()->Shapes.empty())
            continue;
        kVsdxShape& shape = *master->Shapes.front();
        const double width = shape.Cells.value(QStringLiteral("Width")).V.toDouble();
        const double height = shape.Cells.value(QStringLiteral("Height")).V.toDouble();
        // The frame in the master's proportions, since some outlines change with them (the notch
        // of an arrow, the fold of a document); at ten times the screen's resolution, so that
        // whole pixels do not bend the relative outline.
        const int w = int(width * 960.0 + 0.5);
        const int h = int(height * 960.0 + 0.5);
        TObjFrame frame;
        if (w < 1 || h < 1 || !kfgDefineObjFrame(eObjType(type), w, h, frame))
            continue;
        kVsdxSection section;
        section.N = QStringLiteral("Geometry");
        section.IX = 0;
        // Visio's y axis points up; the symbol's points down.
        auto fx = [&](const QPoint& pPoint) { return double(pPoint.x()) / w; };
        auto fy = [&](const QPoint& pPoint) { return 1.0 - double(pPoint.y()) / h; };
        if (frame.Sides >= 3 && frame.Sides < TObjFrame::MaxPoints) {
            for (int i = 0; i <= frame.Sides; ++i)
                section.Rows.push_back(FSymbolRow(i == 0 ? "MoveTo" : "LineTo", i + 1, fx(frame.Points[i]),
                                                  fy(frame.Points[i]), width, height));
        } else if (kfgSymbolBodyIsEllipse(eObjType(type))) {
            kVsdxRow row = FSymbolRow("Ellipse", 1, 0.5, 0.5, width, height);
            row.Cells[QStringLiteral("A")] = FSymbolCell(1, width, "Width");
            row.Cells[QStringLiteral("B")] = FSymbolCell(0.5, height, "Height");
            row.Cells[QStringLiteral("C")] = FSymbolCell(0.5, width, "Width");
            row.Cells[QStringLiteral("D")] = FSymbolCell(1, height, "Height");
            section.Rows.push_back(row);
        } else {
            const double corners[][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
            for (int i = 0; i < 5; ++i)
                section.Rows.push_back(
                    FSymbolRow(i == 0 ? "MoveTo" : "LineTo", i + 1, corners[i][0], corners[i][1], width, height));
        }
        std::vector<kVsdxSection> sections;
        for (auto& kept : shape.Sections)
            if (kept.N != QLatin1String("Geometry"))
                sections.push_back(std::move(kept));
        sections.insert(sections.begin(), std::move(section));
        shape.Sections = std::move(sections);
    }
}
