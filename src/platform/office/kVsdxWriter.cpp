/*
 * Writes a kVsdxDocument as a .vsdx package that kVsdxReader can load again. cSave builds each
 * part as XML in memory, adds it to a kOfficePackage with its content type and relationships, and
 * saves the package as its last step. Masters come before pages, because the pages look up the
 * master parts by ID. The relationships of the document part collect entries from the masters,
 * pages and windows steps and are stored after all of them. Shapes, styles and page sheets share
 * the helpers for cells and sections, and cWriteShape calls itself for sub-shapes.
 */
#include "platform/office/kVsdxWriter.h"

#include "platform/office/kOfficePackage.h"
#include "platform/office/kVsdxDocument.h"
#include "platform/office/kfgOfficeXml.h"

#include <QColor>
#include <QHash>
#include <QSet>
#include <QXmlStreamWriter>

namespace {

// Must stay the same namespace that the reader uses to look up the id of a Rel element.
const QString FVsdxWriterRelNs = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");

// V is written even when empty, U and F only when they hold something. A formula that the reader
// cleared because it said "No Formula" or "Inh" therefore leaves no F attribute behind.
void FVsdxWriteCells(QXmlStreamWriter& pWriter, const kVsdxCells& pCells)
{
    for (auto it = pCells.constBegin(); it != pCells.constEnd(); ++it) {
        pWriter.writeStartElement(QStringLiteral("Cell"));
        pWriter.writeAttribute(QStringLiteral("N"), it.key());
        // Values and formulas can hold any text, and XML 1.0 cannot represent most control
        // characters even when escaped, hence the filter.
        pWriter.writeAttribute(QStringLiteral("V"), kfgXmlDropInvalid(it->V));
        if (!it->U.isEmpty())
            pWriter.writeAttribute(QStringLiteral("U"), it->U);
        if (!it->F.isEmpty())
            pWriter.writeAttribute(QStringLiteral("F"), kfgXmlDropInvalid(it->F));
        pWriter.writeEndElement();
    }
}

void FVsdxWriteSections(QXmlStreamWriter& pWriter, const std::vector<kVsdxSection>& pSections)
{
    for (const auto& section : pSections) {
        pWriter.writeStartElement(QStringLiteral("Section"));
        pWriter.writeAttribute(QStringLiteral("N"), section.N);
        // A negative IX means the section had none, and so no attribute is written.
        if (section.IX >= 0)
            pWriter.writeAttribute(QStringLiteral("IX"), QString::number(section.IX));
        for (const auto& row : section.Rows) {
            pWriter.writeStartElement(QStringLiteral("Row"));
            if (!row.N.isEmpty())
                pWriter.writeAttribute(QStringLiteral("N"), row.N);
            // Named rows usually carry -1 and are written without IX. Unnamed rows got their place
            // as IX on reading, so they come out with an explicit number even if the file had
            // none.
            if (row.IX >= 0)
                pWriter.writeAttribute(QStringLiteral("IX"), QString::number(row.IX));
            if (!row.T.isEmpty())
                pWriter.writeAttribute(QStringLiteral("T"), row.T);
            // Cells are written only inside rows, so a section read with bare cells comes out with
            // one Row of IX 0 for each of them.
            FVsdxWriteCells(pWriter, row.Cells);
            pWriter.writeEndElement();
        }
        pWriter.writeEndElement();
    }
}

// Begins a part and leaves its root element open; the caller adds the children, closes the root
// and ends the document.
void FVsdxStart(QXmlStreamWriter& pWriter, const QString& pRoot)
{
    kfgXmlStartPart(pWriter);
    pWriter.writeStartElement(pRoot);
    // Called after the root's start tag, so the namespace is declared on the root and the
    // unprefixed elements below inherit it.
    pWriter.writeDefaultNamespace(kVsdxWriter::Namespace);
    // Declares the prefix r for the whole part. Without it QXmlStreamWriter would make up a prefix
    // of its own at the id attribute of a Rel.
    pWriter.writeNamespace(FVsdxWriterRelNs, QStringLiteral("r"));
    // Tells XML readers that white space in the part matters, as the text of shapes may begin or
    // end with spaces.
    pWriter.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
}

// pId must be an ID returned by cAdd on the relationships of the same part, or the reader finds no
// target for it and throws.
void FVsdxRel(QXmlStreamWriter& pWriter, const QString& pId)
{
    pWriter.writeStartElement(QStringLiteral("Rel"));
    pWriter.writeAttribute(FVsdxWriterRelNs, QStringLiteral("id"), pId);
    pWriter.writeEndElement();
}

// Serves both master and page contents; masters pass null for pConnects. Empty lists get no
// element, so a page without shapes and connections is just the root.
QByteArray FVsdxShapesPart(const QString& pRoot, const std::vector<std::unique_ptr<kVsdxShape>>& pShapes,
                           const std::vector<kVsdxConnect>* pConnects)
{
    QByteArray bytes;
    QXmlStreamWriter writer(&bytes);
    FVsdxStart(writer, pRoot);
    if (!pShapes.empty()) {
        writer.writeStartElement(QStringLiteral("Shapes"));
        for (const auto& shape : pShapes)
            kVsdxWriter::cWriteShape(writer, *shape);
        writer.writeEndElement();
    }
    if (pConnects && !pConnects->empty()) {
        writer.writeStartElement(QStringLiteral("Connects"));
        for (const auto& connect : *pConnects) {
            writer.writeStartElement(QStringLiteral("Connect"));
            writer.writeAttribute(QStringLiteral("FromSheet"), QString::number(connect.FromSheet));
            writer.writeAttribute(QStringLiteral("FromCell"), connect.FromCell);
            writer.writeAttribute(QStringLiteral("ToSheet"), QString::number(connect.ToSheet));
            writer.writeAttribute(QStringLiteral("ToCell"), connect.ToCell);
            writer.writeEndElement();
        }
        writer.writeEndElement();
    }
    writer.writeEndElement();
    writer.writeEndDocument();
    return bytes;
}

QByteArray FVsdxDocumentPart(const kVsdxDocument& pDocument)
{
    QByteArray bytes;
    QXmlStreamWriter writer(&bytes);
    FVsdxStart(writer, QStringLiteral("VisioDocument"));
    writer.writeStartElement(QStringLiteral("DocumentSettings"));
    writer.writeEndElement();
    writer.writeStartElement(QStringLiteral("Colors"));
    // The place in the list is the colour's number, so black padding entries are written too and
    // the numbers stay the same after loading.
    for (int i = 0; i < pDocument.Colors.size(); ++i) {
        writer.writeStartElement(QStringLiteral("ColorEntry"));
        writer.writeAttribute(QStringLiteral("IX"), QString::number(i));
        // name() gives the colour as #rrggbb without alpha, so opaque red becomes #FF0000.
        writer.writeAttribute(QStringLiteral("RGB"), QColor(pDocument.Colors.at(i)).name().toUpper());
        writer.writeEndElement();
    }
    writer.writeEndElement();
    writer.writeStartElement(QStringLiteral("FaceNames"));
    // Face n goes n-th with ID n, so that a reader by ID and a reader by place find the same
    // face; a number the drawing left free keeps its place under the first face's name.
    QString filler = QStringLiteral("Arial");
    // With the faces "", "B", "" the filler is B and three faces named B are written; with no
    // named face at all it stays Arial.
    for (const QString& face : pDocument.FaceNames)
        if (!face.isEmpty()) {
            filler = face;
            break;
        }
    for (int i = 0; i < pDocument.FaceNames.size(); ++i) {
        const QString name = kfgXmlDropInvalid(pDocument.FaceNames.at(i).isEmpty() ? filler : pDocument.FaceNames.at(i));
        writer.writeStartElement(QStringLiteral("FaceName"));
        writer.writeAttribute(QStringLiteral("ID"), QString::number(i));
        writer.writeAttribute(QStringLiteral("NameU"), name);
        writer.writeAttribute(QStringLiteral("Name"), name);
        writer.writeEndElement();
    }
    writer.writeEndElement();
    writer.writeStartElement(QStringLiteral("StyleSheets"));
    for (const auto& style : pDocument.Styles) {
        writer.writeStartElement(QStringLiteral("StyleSheet"));
        writer.writeAttribute(QStringLiteral("ID"), QString::number(style.ID));
        writer.writeAttribute(QStringLiteral("NameU"), style.NameU);
        writer.writeAttribute(QStringLiteral("Name"), style.NameU);
        // -1 stands for no parent style. Style 0 is a real reference and must be written, hence >=
        // 0 and not > 0.
        if (style.LineStyle >= 0)
            writer.writeAttribute(QStringLiteral("LineStyle"), QString::number(style.LineStyle));
        if (style.FillStyle >= 0)
            writer.writeAttribute(QStringLiteral("FillStyle"), QString::number(style.FillStyle));
        if (style.TextStyle >= 0)
            writer.writeAttribute(QStringLiteral("TextStyle"), QString::number(style.TextStyle));
        FVsdxWriteCells(writer, style.Cells);
        FVsdxWriteSections(writer, style.Sections);
        writer.writeEndElement();
    }
    writer.writeEndElement();
    writer.writeStartElement(QStringLiteral("HeaderFooter"));
    // Both elements are written even when their texts are empty.
    writer.writeTextElement(QStringLiteral("HeaderRight"), kfgXmlDropInvalid(pDocument.HeaderRight));
    writer.writeTextElement(QStringLiteral("FooterRight"), kfgXmlDropInvalid(pDocument.FooterRight));
    writer.writeEndElement();
    writer.writeEndElement();
    writer.writeEndDocument();
    return bytes;
}

}  // namespace

// Writes one shape with everything below it. XML attributes must be complete before the first
// child element, so all of them come ahead of the cells.
void kVsdxWriter::cWriteShape(QXmlStreamWriter& pWriter, const kVsdxShape& pShape)
{
    pWriter.writeStartElement(QStringLiteral("Shape"));
    pWriter.writeAttribute(QStringLiteral("ID"), QString::number(pShape.ID));
    // The reader copies Name into an empty NameU, so a loaded shape with either name gets both
    // attributes here.
    if (!pShape.NameU.isEmpty()) {
        pWriter.writeAttribute(QStringLiteral("NameU"), kfgXmlDropInvalid(pShape.NameU));
        pWriter.writeAttribute(QStringLiteral("Name"), kfgXmlDropInvalid(pShape.Name.isEmpty() ? pShape.NameU : pShape.Name));
    }
    pWriter.writeAttribute(QStringLiteral("Type"), pShape.Type);
    // 0 means the shape has no master, so the test is > 0, unlike the style numbers below.
    if (pShape.Master > 0)
        pWriter.writeAttribute(QStringLiteral("Master"), QString::number(pShape.Master));
    if (pShape.MasterShape > 0)
        pWriter.writeAttribute(QStringLiteral("MasterShape"), QString::number(pShape.MasterShape));
    if (pShape.LineStyle >= 0)
        pWriter.writeAttribute(QStringLiteral("LineStyle"), QString::number(pShape.LineStyle));
    if (pShape.FillStyle >= 0)
        pWriter.writeAttribute(QStringLiteral("FillStyle"), QString::number(pShape.FillStyle));
    if (pShape.TextStyle >= 0)
        pWriter.writeAttribute(QStringLiteral("TextStyle"), QString::number(pShape.TextStyle));
    FVsdxWriteCells(pWriter, pShape.Cells);
    FVsdxWriteSections(pWriter, pShape.Sections);
    // Decided by HasText and not by the text itself, so that an empty Text element survives
    // loading and saving.
    if (pShape.HasText)
        pWriter.writeTextElement(QStringLiteral("Text"), kfgXmlDropInvalid(pShape.Text));
    if (!pShape.Data1.isEmpty())
        pWriter.writeTextElement(QStringLiteral("Data1"), kfgXmlDropInvalid(pShape.Data1));
    if (!pShape.Shapes.empty()) {
        pWriter.writeStartElement(QStringLiteral("Shapes"));
        // Children are written in list order, which is also the order in which the reader puts
        // them back.
        for (const auto& child : pShape.Shapes)
            cWriteShape(pWriter, *child);
        pWriter.writeEndElement();
    }
    pWriter.writeEndElement();
}

// pFileName is used only by the last call, after all parts and relationships are in place.
void kVsdxWriter::cSave(const kVsdxDocument& pDocument, const QString& pFileName)
{
    kOfficePackage package;
    package.ContentTypes.cAddDefault(QStringLiteral("rels"), QStringLiteral("application/vnd.openxmlformats-package.relationships+xml"));
    package.ContentTypes.cAddDefault(QStringLiteral("xml"), QStringLiteral("application/xml"));

    const QString documentPart = QStringLiteral("visio/document.xml");
    package.cSetPart(documentPart, FVsdxDocumentPart(pDocument), TypeBase + QStringLiteral("drawing.main+xml"));
    kOfficeRelationships root;
    // Targets are relative to the folder of their source. The package root needs the full
    // visio/document.xml, while the document part reaches the masters as masters/masters.xml.
    root.cAdd(RelationshipBase + QStringLiteral("document"), documentPart);
    package.cSetRelationships(QString(), root);
    // Filled by the three steps below, so it can be handed to the package only after the last of
    // them.
    kOfficeRelationships documentRels;

    // Masters.
    kOfficeRelationships mastersRels;
    QHash<int, QString> masterParts;   // master id -> part
    {
        QByteArray bytes;
        QXmlStreamWriter writer(&bytes);
        FVsdxStart(writer, QStringLiteral("Masters"));
        int n = 0;
        for (const auto& master : pDocument.Masters) {
            // Part names count from 1 by position and have nothing to do with the master's ID: a
            // first master with ID 7 goes to master1.xml.
            const QString part = QStringLiteral("visio/masters/master%1.xml").arg(++n);
            // The pages step looks masters up here. If two masters share an ID, the later part
            // replaces the earlier one in this table.
            masterParts.insert(master->ID, part);
            package.cSetPart(part, FVsdxShapesPart(QStringLiteral("MasterContents"), master->Shapes, nullptr),
                             TypeBase + QStringLiteral("master+xml"));
            // The returned ID is the only link between the Master element and its contents part,
            // so the Rel below must carry exactly this one.
            const QString id = mastersRels.cAdd(RelationshipBase + QStringLiteral("master"), QStringLiteral("master%1.xml").arg(n));
            writer.writeStartElement(QStringLiteral("Master"));
            writer.writeAttribute(QStringLiteral("ID"), QString::number(master->ID));
            writer.writeAttribute(QStringLiteral("NameU"), master->NameU);
            writer.writeAttribute(QStringLiteral("Name"), master->Name.isEmpty() ? master->NameU : master->Name);
            writer.writeStartElement(QStringLiteral("PageSheet"));
            writer.writeEndElement();
            FVsdxRel(writer, id);
            writer.writeEndElement();
        }
        writer.writeEndElement();
        writer.writeEndDocument();
        // Without masters the XML built above is dropped and neither part nor relationship is
        // added; the reader then finds no target and skips its masters step.
        if (!pDocument.Masters.empty()) {
            package.cSetPart(QStringLiteral("visio/masters/masters.xml"), bytes, TypeBase + QStringLiteral("masters+xml"));
            package.cSetRelationships(QStringLiteral("visio/masters/masters.xml"), mastersRels);
            documentRels.cAdd(RelationshipBase + QStringLiteral("masters"), QStringLiteral("masters/masters.xml"));
        }
    }

    // Pages.
    {
        kOfficeRelationships pagesRels;
        QByteArray bytes;
        QXmlStreamWriter writer(&bytes);
        FVsdxStart(writer, QStringLiteral("Pages"));
        int n = 0;
        for (const auto& page : pDocument.Pages) {
            const QString part = QStringLiteral("visio/pages/page%1.xml").arg(++n);
            package.cSetPart(part, FVsdxShapesPart(QStringLiteral("PageContents"), page->Shapes, &page->Connects),
                             TypeBase + QStringLiteral("page+xml"));
            // A page names the masters its shapes use.
            kOfficeRelationships pageRels;
            // A master gets one relationship however many shapes directly on the page use it, and
            // a master ID without a part gets none. Three shapes with masters 2, 2 and 9, where 9
            // does not exist, give a single entry.
            QSet<int> used;
            for (const auto& shape : page->Shapes)
                if (shape->Master > 0 && masterParts.contains(shape->Master) && !used.contains(shape->Master)) {
                    used.insert(shape->Master);
                    // Pages and masters lie in sibling folders, so a bare file name as used for
                    // the other targets would not do here.
                    pageRels.cAdd(RelationshipBase + QStringLiteral("master"),
                                  kOfficeRelationships::cRelative(part, masterParts.value(shape->Master)));
                }
            if (!pageRels.Items.isEmpty())
                package.cSetRelationships(part, pageRels);
            const QString id = pagesRels.cAdd(RelationshipBase + QStringLiteral("page"), QStringLiteral("page%1.xml").arg(n));
            writer.writeStartElement(QStringLiteral("Page"));
            writer.writeAttribute(QStringLiteral("ID"), QString::number(page->ID));
            writer.writeAttribute(QStringLiteral("NameU"), kfgXmlDropInvalid(page->NameU));
            writer.writeAttribute(QStringLiteral("Name"), kfgXmlDropInvalid(page->Name.isEmpty() ? page->NameU : page->Name));
            // The PageSheet has to come before the Rel, because the reader stops taking page data
            // once it has followed the Rel.
            writer.writeStartElement(QStringLiteral("PageSheet"));
            FVsdxWriteCells(writer, page->PageCells);
            writer.writeEndElement();
            FVsdxRel(writer, id);
            writer.writeEndElement();
        }
        writer.writeEndElement();
        writer.writeEndDocument();
        package.cSetPart(QStringLiteral("visio/pages/pages.xml"), bytes, TypeBase + QStringLiteral("pages+xml"));
        package.cSetRelationships(QStringLiteral("visio/pages/pages.xml"), pagesRels);
        // Unlike the masters, the pages part is added even when the drawing has no pages.
        documentRels.cAdd(RelationshipBase + QStringLiteral("pages"), QStringLiteral("pages/pages.xml"));
    }

    // Window settings: the active page.
    if (pDocument.ActivePageID >= 0) {
        QByteArray bytes;
        QXmlStreamWriter writer(&bytes);
        FVsdxStart(writer, QStringLiteral("Windows"));
        writer.writeStartElement(QStringLiteral("Window"));
        writer.writeAttribute(QStringLiteral("ID"), QStringLiteral("0"));
        // The reader takes the active page only from a window of this type.
        writer.writeAttribute(QStringLiteral("WindowType"), QStringLiteral("Drawing"));
        writer.writeAttribute(QStringLiteral("WindowState"), QStringLiteral("1073741824"));
        // This is the page's ID, not its place in the list or the number in its part name.
        writer.writeAttribute(QStringLiteral("Page"), QString::number(pDocument.ActivePageID));
        writer.writeEndElement();
        writer.writeEndElement();
        writer.writeEndDocument();
        package.cSetPart(QStringLiteral("visio/windows.xml"), bytes, TypeBase + QStringLiteral("windows+xml"));
        // A negative ActivePageID skips this whole step, and the package then has no windows part.
        documentRels.cAdd(RelationshipBase + QStringLiteral("windows"), QStringLiteral("windows.xml"));
    }
    package.cSetRelationships(documentPart, documentRels);
    package.cSave(pFileName);
}
