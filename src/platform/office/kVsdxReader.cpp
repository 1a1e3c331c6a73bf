/*
 * Turns a .vsdx package, or a stencil held in a single XML part, into a kVsdxDocument that the
 * caller owns. cLoad follows relationships from the package root to the document part, then to
 * masters, pages and windows, and fills the model as it goes. Shapes are read by mutual recursion:
 * a shape's body may hold a shape list, whose shapes have bodies again. The helpers for one
 * element start on its start tag and leave the reader at its end, so attributes must be taken
 * before calling one. One FVsdxItems tally spans the masters and pages.
 */
#include "platform/office/kVsdxReader.h"

#include "platform/office/kOfficeError.h"
#include "platform/office/kOfficePackage.h"
#include "platform/office/kOfficeXmlReader.h"
#include "platform/office/kVsdxDocument.h"

#include <QColor>
#include <QFileInfo>
#include <QSet>

namespace {

// Namespace of the id attribute by which a Rel element names a relationship; a file may bind it to
// another prefix than r, so the lookup goes by namespace.
const QString FVsdxRelNs = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
// A face ID beyond this is no number to keep gaps for.
constexpr int FVsdxMaxFaces = 4096;

// An empty, non-numeric or out-of-range text gives pDefault, so callers pick a default that marks
// absence: "7" gives 7, while "" and "1.5" give pDefault.
int FVsdxInt(const QString& pText, int pDefault)
{
    bool ok = false;
    const int value = pText.toInt(&ok);
    return ok ? value : pDefault;
}

kVsdxCell FVsdxReadCell(kOfficeXmlReader& pReader, QString& pName)
{
    // The attributes belong to the start tag, so all four are taken before cSkipElement moves the
    // reader on. The name goes out through pName because it is the key of the cell map, not a part
    // of the cell.
    pName = pReader.cAttribute(u"N");
    kVsdxCell cell{pReader.cAttribute(u"V"), pReader.cAttribute(u"F"), pReader.cAttribute(u"U")};
    // "No formula" is written as F="No Formula" by some writers; an inherited formula as "Inh".
    if (cell.F == QLatin1String("No Formula") || cell.F == QLatin1String("Inh"))
        cell.F.clear();
    pReader.cSkipElement();
    return cell;
}

kVsdxSection FVsdxReadSection(kOfficeXmlReader& pReader)
{
    // IX is -1 when the file gives none, and the writer leaves a negative IX out again.
    kVsdxSection section{pReader.cAttribute(u"N"), FVsdxInt(pReader.cAttribute(u"IX"), -1), {}};
    // An end tag reports the same depth as its start tag, so the loop stops at this element's own
    // end and not at that of a nested element.
    const int depth = pReader.cDepth();
    int position = 0;
    while (pReader.cNext()) {
        if (pReader.cIsEnd() && pReader.cDepth() == depth)
            break;
        if (pReader.cIsStart(u"Row")) {
            kVsdxRow row;
            row.N = pReader.cAttribute(u"N");
            row.T = pReader.cAttribute(u"T");
            // A named row is found by its name and gets -1 without an IX. An unnamed one falls
            // back to its place among all rows of the section, named ones included: the third row,
            // without N or IX, gets 2.
            row.IX = FVsdxInt(pReader.cAttribute(u"IX"), row.N.isEmpty() ? position : -1);
            ++position;
            const int rowDepth = pReader.cDepth();
            while (pReader.cNext()) {
                if (pReader.cIsEnd() && pReader.cDepth() == rowDepth)
                    break;
                if (pReader.cIsStart(u"Cell")) {
                    QString name;
                    const kVsdxCell cell = FVsdxReadCell(pReader, name);
                    row.Cells.insert(name, cell);
                } else if (pReader.cIsStart()) {
                    // Skipping the whole unknown element keeps cells nested inside it from being
                    // taken for cells of this row.
                    pReader.cSkipElement();
                }
            }
            section.Rows.push_back(row);
        } else if (pReader.cIsStart(u"Cell")) {
            // A section without rows (rare) keeps its cells in a row of its own.
            QString name;
            kVsdxRow row;
            row.IX = 0;
            // insert takes its key by reference and runs after its arguments are evaluated, so it
            // sees the name that FVsdxReadCell has just put there.
            row.Cells.insert(name, FVsdxReadCell(pReader, name));
            section.Rows.push_back(row);
        } else if (pReader.cIsStart()) {
            pReader.cSkipElement();
        }
    }
    return section;
}

// The element's cells, sections, text and sub-shapes, read until its end tag.
void FVsdxReadShapeBody(kOfficeXmlReader& pReader, kVsdxShape& pShape);

std::unique_ptr<kVsdxShape> FVsdxReadShape(kOfficeXmlReader& pReader)
{
    auto shape = std::make_unique<kVsdxShape>();
    // A Master or MasterShape of 0 means none, while the style numbers use -1 for none because 0
    // is a style ID that can occur. The writer tests for the same values.
    shape->ID = FVsdxInt(pReader.cAttribute(u"ID"), 0);
    shape->NameU = pReader.cAttribute(u"NameU");
    shape->Name = pReader.cAttribute(u"Name");
    if (shape->NameU.isEmpty())
        shape->NameU = shape->Name;
    // Without a Type attribute the shape keeps the type it was constructed with.
    const QString type = pReader.cAttribute(u"Type");
    if (!type.isEmpty())
        shape->Type = type;
    shape->Master = FVsdxInt(pReader.cAttribute(u"Master"), 0);
    shape->MasterShape = FVsdxInt(pReader.cAttribute(u"MasterShape"), 0);
    shape->LineStyle = FVsdxInt(pReader.cAttribute(u"LineStyle"), -1);
    shape->FillStyle = FVsdxInt(pReader.cAttribute(u"FillStyle"), -1);
    shape->TextStyle = FVsdxInt(pReader.cAttribute(u"TextStyle"), -1);
    // This moves the reader past the start tag, so no attribute of the shape can be read after it.
    FVsdxReadShapeBody(pReader, *shape);
    return shape;
}

// Appends the Shape children of the current element to pOut. pParent is null for shapes directly
// on a page, master or stencil master.
void FVsdxReadShapes(kOfficeXmlReader& pReader, std::vector<std::unique_ptr<kVsdxShape>>& pOut, kVsdxShape* pParent)
{
    const int depth = pReader.cDepth();
    while (pReader.cNext()) {
        if (pReader.cIsEnd() && pReader.cDepth() == depth)
            break;
        if (pReader.cIsStart(u"Shape")) {
            auto shape = FVsdxReadShape(pReader);
            // The parent is a plain pointer. It stays good while the tree grows, because each
            // shape lives on the heap and only its unique_ptr is moved when a vector reallocates.
            shape->Parent = pParent;
            pOut.push_back(std::move(shape));
        } else if (pReader.cIsStart()) {
            pReader.cSkipElement();
        }
    }
}

void FVsdxReadShapeBody(kOfficeXmlReader& pReader, kVsdxShape& pShape)
{
    const int depth = pReader.cDepth();
    while (pReader.cNext()) {
        if (pReader.cIsEnd() && pReader.cDepth() == depth)
            break;
        if (pReader.cIsStart(u"Cell")) {
            QString name;
            const kVsdxCell cell = FVsdxReadCell(pReader, name);
            pShape.Cells.insert(name, cell);
        } else if (pReader.cIsStart(u"Section")) {
            pShape.Sections.push_back(FVsdxReadSection(pReader));
        } else if (pReader.cIsStart(u"Text")) {
            pShape.Text = pReader.cElementText();
            // Set even for an empty Text element, so that a shape with empty text can be told from
            // one without a Text element; the writer depends on it.
            pShape.HasText = true;
        } else if (pReader.cIsStart(u"Data1")) {
            pShape.Data1 = pReader.cElementText();
        } else if (pReader.cIsStart(u"Shapes")) {
            FVsdxReadShapes(pReader, pShape.Shapes, &pShape);
        } else if (pReader.cIsStart()) {
            pReader.cSkipElement();
        }
    }
}

// The shapes of a page or master part (<PageContents> or <MasterContents>).
void FVsdxReadContents(const QByteArray& pBytes, const QString& pPart, std::vector<std::unique_ptr<kVsdxShape>>& pShapes,
                       std::vector<kVsdxConnect>* pConnects)
{
    kOfficeXmlReader reader(pBytes, pPart);
    while (reader.cNext()) {
        // Depth 2 is a direct child of the root. The Shapes lists of groups lie deeper and are
        // consumed inside FVsdxReadShapes.
        if (reader.cIsStart(u"Shapes") && reader.cDepth() == 2) {
            // pConnects is null for masters, whose Connect elements are then passed over.
            FVsdxReadShapes(reader, pShapes, nullptr);
        } else if (reader.cIsStart(u"Connect") && pConnects) {
            kVsdxConnect connect;
            connect.FromSheet = FVsdxInt(reader.cAttribute(u"FromSheet"), 0);
            connect.FromCell = reader.cAttribute(u"FromCell");
            connect.ToSheet = FVsdxInt(reader.cAttribute(u"ToSheet"), 0);
            connect.ToCell = reader.cAttribute(u"ToCell");
            pConnects->push_back(connect);
            reader.cSkipElement();
        }
    }
}

void FVsdxReadDocumentPart(const QByteArray& pBytes, const QString& pPart, kVsdxDocument& pDocument)
{
    kOfficeXmlReader reader(pBytes, pPart);
    bool colors = false;
    while (reader.cNext()) {
        if (reader.cIsStart(u"Colors")) {
            // Only the first Colors element drops the palette the document already had; a file
            // without one keeps that palette, and a second one adds to or overwrites the first.
            if (!colors)
                pDocument.Colors.clear();
            colors = true;
        } else if (reader.cIsStart(u"ColorEntry")) {
            const int ix = FVsdxInt(reader.cAttribute(u"IX"), pDocument.Colors.size());
            const QColor color(reader.cAttribute(u"RGB"));
            // The bound also limits the padding below. With an empty palette, IX 5 first fills
            // places 0 to 5 with black and then sets place 5; an IX outside the range is dropped.
            if (ix >= 0 && ix < 4096) {
                while (pDocument.Colors.size() <= ix)
                    pDocument.Colors.append(qRgb(0, 0, 0));
                pDocument.Colors[ix] = color.isValid() ? color.rgb() : qRgb(0, 0, 0);
            }
        } else if (reader.cIsStart(u"FaceName")) {
            QString name = reader.cAttribute(u"NameU");
            if (name.isEmpty())
                name = reader.cAttribute(u"Name");
            // A face takes the number of its ID where the file gives one, else of its place.
            const int id = FVsdxInt(reader.cAttribute(u"ID"), -1);
            // After two faces without IDs, ID 3 lands at place 3 and leaves place 2 empty. A face
            // without a usable ID goes to the end of the list and does not fill such a gap.
            const int number = id >= 0 && id < FVsdxMaxFaces ? id : pDocument.FaceNames.size();
            while (pDocument.FaceNames.size() <= number)
                pDocument.FaceNames.append(QString());
            // The first non-empty name for a number wins, so a repeated ID does not rename a face.
            if (pDocument.FaceNames.at(number).isEmpty())
                pDocument.FaceNames[number] = name;
        } else if (reader.cIsStart(u"StyleSheets")) {
            pDocument.Styles.clear();
        } else if (reader.cIsStart(u"StyleSheet")) {
            kVsdxStyle style;
            style.ID = FVsdxInt(reader.cAttribute(u"ID"), 0);
            style.NameU = reader.cAttribute(u"NameU");
            style.LineStyle = FVsdxInt(reader.cAttribute(u"LineStyle"), -1);
            style.FillStyle = FVsdxInt(reader.cAttribute(u"FillStyle"), -1);
            style.TextStyle = FVsdxInt(reader.cAttribute(u"TextStyle"), -1);
            // A style sheet has the same cells and sections as a shape, so it is read into a
            // temporary shape and those two are copied out.
            kVsdxShape body;
            FVsdxReadShapeBody(reader, body);
            style.Cells = body.Cells;
            style.Sections = body.Sections;
            pDocument.Styles.push_back(style);
        } else if (reader.cIsStart(u"HeaderRight")) {
            pDocument.HeaderRight = reader.cElementText();
        } else if (reader.cIsStart(u"FooterRight")) {
            pDocument.FooterRight = reader.cElementText();
        }
    }
}

// Masters whose shapes name masters in turn must not lead back to themselves.
void FVsdxCheckMasterCycles(const kVsdxDocument& pDocument)
{
    for (const auto& start : pDocument.Masters) {
        QSet<int> seen;
        QList<int> pending{start->ID};
        while (!pending.isEmpty()) {
            const int id = pending.takeFirst();
            const kVsdxMaster* master = pDocument.cMasterById(id);
            // An ID that no master has ends this branch without an error.
            if (!master)
                continue;
            std::vector<kVsdxShape*> all;
            for (const auto& shape : master->Shapes) {
                all.push_back(shape.get());
                shape->cCollect(all);
            }
            for (const kVsdxShape* shape : all) {
                if (shape->Master <= 0)
                    continue;
                if (shape->Master == start->ID)
                    throw kOfficeError(QStringLiteral("Cyclic master reference in master ") + start->NameU);
                // This ends the walk when it runs into a cycle that does not include the start:
                // with 3 using 1, and 1 and 2 using each other, the walk from 3 stops, and the
                // cycle is reported when 1 or 2 is the start.
                if (!seen.contains(shape->Master)) {
                    seen.insert(shape->Master);
                    pending.append(shape->Master);
                }
            }
        }
    }
}

// The shapes and ShapeSheet items of a drawing's pages and masters, counted part by part before
// a part is built, against the bounds for the whole drawing.
struct FVsdxItems
{
    // cLoad fills these fields by position in a braced list, so their order must match the one
    // there.
    qint64 Shapes = 0;
    qint64 Cells = 0;
    qint64 MaxShapes = 0;
    qint64 MaxCells = 0;
    QString FileName;

    // Adds to the running totals, so the bounds hold for all counted parts together. A page with
    // three shapes costs four, as its Page element counts too. A total equal to the bound passes;
    // one more throws, in the middle of the part.
    void cCount(const QByteArray& pBytes, const QString& pPart)
    {
        kOfficeXmlReader reader(pBytes, pPart);
        while (reader.cNext()) {
            if (!reader.cIsStart())
                continue;
            const QStringView name = reader.cName();
            if (name == u"Shape" || name == u"Master" || name == u"Page")
                ++Shapes;
            else if (name == u"Cell" || name == u"Row" || name == u"Section" || name == u"Connect")
                ++Cells;
            else
                continue;
            if (Shapes > MaxShapes)
                throw kOfficeError(QStringLiteral("Too many shapes in ") + FileName);
            if (Cells > MaxCells)
                throw kOfficeError(QStringLiteral("Too many cells in ") + FileName);
        }
    }
};

// Finds the part that a Rel element of pSource points at. An unknown ID and a target outside the
// package both throw; otherwise the target is resolved against pSource, so page1.xml named by
// visio/pages/pages.xml becomes visio/pages/page1.xml.
QString FVsdxRelTarget(const kOfficePackage& pPackage, const QString& pSource, const QString& pId)
{
    const kOfficeRelationships rels = pPackage.cRelationships(pSource);
    const kOfficeRelationship* rel = rels.cById(pId);
    if (!rel || rel->External)
        throw kOfficeError(QStringLiteral("Missing relationship ") + pId + QStringLiteral(" of ") + pSource);
    return kOfficeRelationships::cResolve(pSource, rel->Target);
}

}  // namespace

std::unique_ptr<kVsdxDocument> kVsdxReader::cLoad(const QString& pFileName, const kOfficeZipBounds& pBounds)
{
    kOfficePackage package;
    package.cLoad(pFileName, pBounds);
    // The empty source name stands for the package itself, whose relationships lead to the main
    // part.
    const QString documentPart = package.cTargetOf(QString(), QStringLiteral("/document"));
    if (documentPart.isEmpty() || !package.cHasPart(documentPart))
        throw kOfficeError(QStringLiteral("No Visio document in ") + pFileName);
    auto document = std::make_unique<kVsdxDocument>();
    document->Name = QFileInfo(pFileName).fileName();
    document->FullName = pFileName;
    // Must come before the document part is read: a face name already in the list would win over
    // the one from the file.
    document->FaceNames.clear();
    FVsdxReadDocumentPart(package.cPart(documentPart), documentPart, *document);

    FVsdxItems items{0, 0, pBounds.MaxDrawingShapes, pBounds.MaxDrawingCells, pFileName};
    const QString mastersPart = package.cTargetOf(documentPart, QStringLiteral("/masters"));
    if (!mastersPart.isEmpty()) {
        items.cCount(package.cPart(mastersPart), mastersPart);
        kOfficeXmlReader reader(package.cPart(mastersPart), mastersPart);
        // The master still waiting for its Rel. It points at the heap object, so later additions
        // to Masters do not disturb it, and it is cleared after the Rel so that one master takes
        // one contents part.
        kVsdxMaster* current = nullptr;
        while (reader.cNext()) {
            if (reader.cIsStart(u"Master")) {
                auto master = std::make_unique<kVsdxMaster>();
                master->ID = FVsdxInt(reader.cAttribute(u"ID"), 0);
                master->NameU = reader.cAttribute(u"NameU");
                master->Name = reader.cAttribute(u"Name");
                if (master->NameU.isEmpty())
                    master->NameU = master->Name;
                document->Masters.push_back(std::move(master));
                current = document->Masters.back().get();
            } else if (reader.cIsStart(u"Rel") && current) {
                const QString part = FVsdxRelTarget(package, mastersPart, reader.cAttribute(FVsdxRelNs, u"id"));
                items.cCount(package.cPart(part), part);
                FVsdxReadContents(package.cPart(part), part, current->Shapes, nullptr);
                current = nullptr;
            }
        }
        // Pages need no such check, since a master's shapes can name masters but not pages.
        FVsdxCheckMasterCycles(*document);
    }

    const QString pagesPart = package.cTargetOf(documentPart, QStringLiteral("/pages"));
    if (!pagesPart.isEmpty()) {
        items.cCount(package.cPart(pagesPart), pagesPart);
        kOfficeXmlReader reader(package.cPart(pagesPart), pagesPart);
        kVsdxPage* current = nullptr;
        while (reader.cNext()) {
            if (reader.cIsStart(u"Page")) {
                auto page = std::make_unique<kVsdxPage>();
                page->ID = FVsdxInt(reader.cAttribute(u"ID"), 0);
                page->NameU = reader.cAttribute(u"NameU");
                page->Name = reader.cAttribute(u"Name");
                if (page->NameU.isEmpty())
                    page->NameU = page->Name;
                if (page->Name.isEmpty())
                    page->Name = page->NameU;
                document->Pages.push_back(std::move(page));
                current = document->Pages.back().get();
            } else if (reader.cIsStart(u"PageSheet") && current) {
                // Only a PageSheet that comes before the page's Rel gets here, as current is null
                // afterwards. Of the sheet, just the cells go into the page.
                kVsdxShape sheet;
                FVsdxReadShapeBody(reader, sheet);
                current->PageCells = sheet.Cells;
            } else if (reader.cIsStart(u"Rel") && current) {
                const QString part = FVsdxRelTarget(package, pagesPart, reader.cAttribute(FVsdxRelNs, u"id"));
                items.cCount(package.cPart(part), part);
                FVsdxReadContents(package.cPart(part), part, current->Shapes, &current->Connects);
                std::vector<kVsdxShape*> all;
                for (auto& shape : current->Shapes) {
                    all.push_back(shape.get());
                    shape->cCollect(all);
                }
                // NextID ends up above each shape ID on the page, nested shapes included: IDs 1, 5
                // and 3 raise it to at least 6.
                for (const kVsdxShape* shape : all)
                    current->NextID = std::max(current->NextID, shape->ID + 1);
                current = nullptr;
            }
        }
    }

    const QString windowsPart = package.cTargetOf(documentPart, QStringLiteral("/windows"));
    if (!windowsPart.isEmpty() && package.cHasPart(windowsPart)) {
        kOfficeXmlReader reader(package.cPart(windowsPart), windowsPart);
        // The first drawing window with a usable Page number sets the active page. One without it
        // leaves -1, so a later window gets its turn.
        while (reader.cNext())
            if (reader.cIsStart(u"Window") && reader.cAttribute(u"WindowType") == QLatin1String("Drawing")
                && document->ActivePageID < 0)
                document->ActivePageID = FVsdxInt(reader.cAttribute(u"Page"), -1);
    }
    return document;
}

std::unique_ptr<kVsdxDocument> kVsdxReader::cLoadStencilXml(const QByteArray& pBytes, const QString& pName)
{
    auto document = std::make_unique<kVsdxDocument>();
    document->Type = kVsdxDocument::TypeStencil;
    document->Name = pName;
    document->FaceNames.clear();
    // pName also serves as the part name handed to the XML reader.
    kOfficeXmlReader reader(pBytes, pName);
    while (reader.cNext()) {
        if (reader.cIsStart(u"Master")) {
            auto master = std::make_unique<kVsdxMaster>();
            master->ID = FVsdxInt(reader.cAttribute(u"ID"), 0);
            master->NameU = reader.cAttribute(u"NameU");
            master->Name = master->NameU;
            const int depth = reader.cDepth();
            // The shapes stand inside the Master element itself, so no relationship is followed.
            // FVsdxReadShapes consumes a whole list, so lists nested in groups do not reach this
            // test.
            while (reader.cNext()) {
                if (reader.cIsEnd() && reader.cDepth() == depth)
                    break;
                if (reader.cIsStart(u"Shapes"))
                    FVsdxReadShapes(reader, master->Shapes, nullptr);
            }
            document->Masters.push_back(std::move(master));
        }
    }
    FVsdxCheckMasterCycles(*document);
    return document;
}
