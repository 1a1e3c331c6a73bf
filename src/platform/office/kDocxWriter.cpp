/*
 * Turns a kDocxDocument into the XML parts of a .docx package and saves it. cBuild drives the
 * work: it writes styles, settings and numbering, then each header and footer that has content,
 * then the body, and last the media and property parts. A story goes down through FStory to
 * FParagraph or FTable and on to FRun, and each level writes to the same QXmlStreamWriter. An
 * FDocxPart travels along and gathers the relationships that pictures and links need, so a part's
 * relationships can be stored only after its story is written. One bookmark counter serves the
 * parts together, and the order of the child elements follows the file format's schema.
 */
#include "platform/office/kDocxWriter.h"

#include "platform/office/kDocxDocument.h"
#include "platform/office/kOfficeError.h"
#include "platform/office/kOfficePackage.h"
#include "platform/office/kfgOfficeXml.h"

#include <QDateTime>
#include <QHash>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// The writers spell element names with literal prefixes such as "w:p", so these addresses take
// effect only through the prefixes that FStoryPart declares on the root element.
const QString FDocxNsW = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
const QString FDocxNsR = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
const QString FDocxNsWp = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing");
const QString FDocxNsA = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/main");
const QString FDocxNsPic = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/picture");
const QString FDocxNsVt = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes");
// Ends with a slash, so a relationship type is made by adding its last word, such as "image" or
// "hyperlink".
const QString FDocxRelBase = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/");
// Ends with a dot, so that "styles+xml" or "document.main+xml" completes it to a content type.
const QString FDocxTypeBase = QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.");

// The grey of a shaded header row in the table look that stands for Word's table formats.
const QString FDocxHeaderShade = QStringLiteral("D9D9D9");

QString FTwips(double pPoints)
{
    return QString::number(qRound64(pPoints * 20));
}

// Drawings measure in EMU, 12700 to the point, so a picture 72 points wide is written as 914400.
// The 64-bit rounding leaves room for large values.
QString FEmuText(double pPoints)
{
    return QString::number(qRound64(pPoints * 12700));
}

// One row of the fixed style table. FStylesPart copies its strings into the XML as they are, so
// they must already be valid, escaped markup.
struct FDocxStyle
{
    // The value that a paragraph's Format.Style must match exactly, upper and lower case included.
    const char* Id;
    const char* Name;
    const char* Properties;  // pPr and rPr content, as the styles part holds it
};

// Styles the built-in style numbers stand for, and those Word's own features use.
const FDocxStyle FDocxStyles[] = {
    {"Normal", "Normal", ""},
    {"Heading1", "heading 1",
     R"(<w:pPr><w:keepNext/><w:spacing w:before="240" w:after="60"/><w:outlineLvl w:val="0"/></w:pPr><w:rPr><w:b/><w:sz w:val="32"/></w:rPr>)"},
    {"Heading2", "heading 2",
     R"(<w:pPr><w:keepNext/><w:spacing w:before="240" w:after="60"/><w:outlineLvl w:val="1"/></w:pPr><w:rPr><w:b/><w:i/><w:sz w:val="28"/></w:rPr>)"},
    {"Heading3", "heading 3",
     R"(<w:pPr><w:keepNext/><w:spacing w:before="240" w:after="60"/><w:outlineLvl w:val="2"/></w:pPr><w:rPr><w:b/><w:sz w:val="26"/></w:rPr>)"},
    {"Title", "Title", R"(<w:pPr><w:jc w:val="center"/></w:pPr><w:rPr><w:b/><w:sz w:val="56"/></w:rPr>)"},
    {"Subtitle", "Subtitle", R"(<w:pPr><w:jc w:val="center"/></w:pPr><w:rPr><w:sz w:val="30"/></w:rPr>)"},
    {"Date", "Date", ""},
    {"Index1", "index 1", R"(<w:pPr><w:ind w:left="220" w:hanging="220"/></w:pPr>)"},
    {"Header", "header", R"(<w:pPr><w:tabs><w:tab w:val="center" w:pos="4252"/><w:tab w:val="right" w:pos="8504"/></w:tabs></w:pPr>)"},
    {"Footer", "footer", R"(<w:pPr><w:tabs><w:tab w:val="center" w:pos="4252"/><w:tab w:val="right" w:pos="8504"/></w:tabs></w:pPr>)"},
    {"TOC1", "toc 1", ""},
    {"TOC2", "toc 2", R"(<w:pPr><w:ind w:left="220"/></w:pPr>)"},
    {"TOC3", "toc 3", R"(<w:pPr><w:ind w:left="440"/></w:pPr>)"},
};

// The parts that one story writes into: its relationships and the pictures' ids there.
struct FDocxPart
{
    // Path of the part within the package; cBuild stores both the bytes and the relationships
    // under it.
    QString Name;
    kOfficeRelationships Relationships;
    // Media index to relationship id in this part. Relationship ids count only within their own
    // part, so a picture used in both a header and the body needs an entry in each.
    QHash<int, QString> MediaIds;
    // Link target to relationship id, so that a target used several times in the part gets one
    // relationship.
    QHash<QString, QString> LinkIds;
    // Gives access to the media list and to the page measures that a table without a width falls
    // back on; it must be set before a story is written.
    const kDocxDocument* Document = nullptr;
    // Points to the one counter in cBuild that the parts share, which keeps bookmark ids unique
    // over body, headers and footers.
    int* NextBookmark = nullptr;
};

// Writes one side of a border and looks only at On, not at Set. Callers that want an unset side
// left to the style must test Set themselves. A side that is off is written as "nil", which
// removes a border the style would otherwise give.
void FBorder(QXmlStreamWriter& pWriter, const QString& pName, const kDocxBorder& pBorder)
{
    pWriter.writeEmptyElement(QStringLiteral("w:") + pName);
    if (!pBorder.On) {
        pWriter.writeAttribute(QStringLiteral("w:val"), QStringLiteral("nil"));
        return;
    }
    pWriter.writeAttribute(QStringLiteral("w:val"), QStringLiteral("single"));
    pWriter.writeAttribute(QStringLiteral("w:sz"), QString::number(pBorder.Size));
    pWriter.writeAttribute(QStringLiteral("w:space"), QStringLiteral("0"));
    // An empty colour becomes "auto", because the attribute may not be empty.
    pWriter.writeAttribute(QStringLiteral("w:color"), pBorder.Color.isEmpty() ? QStringLiteral("auto") : pBorder.Color);
}

// Indexed by eDocxSide. The order is also the one in which the schema wants the sides in
// paragraph, table and cell borders, so the loops from 0 to 3 write them correctly.
const char* const FSideNames[4] = {"top", "left", "bottom", "right"};

// Writes only the members that are set, so the rest comes from the style. The elements follow the
// schema's sequence (font, bold, italic, colour, size, underline), and a new one has to go in at
// its proper place. With nothing set, an empty w:rPr results, which changes nothing.
void FRunFormat(QXmlStreamWriter& pWriter, const kDocxRunFormat& pFormat)
{
    pWriter.writeStartElement(QStringLiteral("w:rPr"));
    if (!pFormat.Font.isEmpty()) {
        pWriter.writeEmptyElement(QStringLiteral("w:rFonts"));
        // Word picks the font by the kind of character. Naming it in all four slots keeps
        // accented, complex-script and East Asian text in the same font.
        for (const char* slot : {"w:ascii", "w:hAnsi", "w:cs", "w:eastAsia"})
            pWriter.writeAttribute(QString::fromLatin1(slot), pFormat.Font);
    }
    // Zero is written out as "0" rather than skipped: it turns bold off in a paragraph whose style
    // is bold, while -1 keeps the style's value. Italic works the same way.
    if (pFormat.Bold >= 0) {
        pWriter.writeEmptyElement(QStringLiteral("w:b"));
        pWriter.writeAttribute(QStringLiteral("w:val"), pFormat.Bold ? QStringLiteral("1") : QStringLiteral("0"));
    }
    if (pFormat.Italic >= 0) {
        pWriter.writeEmptyElement(QStringLiteral("w:i"));
        pWriter.writeAttribute(QStringLiteral("w:val"), pFormat.Italic ? QStringLiteral("1") : QStringLiteral("0"));
    }
    if (!pFormat.Color.isEmpty()) {
        pWriter.writeEmptyElement(QStringLiteral("w:color"));
        pWriter.writeAttribute(QStringLiteral("w:val"), pFormat.Color);
    }
    if (pFormat.Size > 0) {
        // Font sizes count in half points, so 10.5 points becomes 21. A size such as 10.3 gives
        // 20.6 and is rounded to 21 as well.
        const QString halfPoints = QString::number(qRound(pFormat.Size * 2));
        pWriter.writeEmptyElement(QStringLiteral("w:sz"));
        pWriter.writeAttribute(QStringLiteral("w:val"), halfPoints);
        pWriter.writeEmptyElement(QStringLiteral("w:szCs"));
        pWriter.writeAttribute(QStringLiteral("w:val"), halfPoints);
    }
    // Here 0 is written as "none", which cancels an underline that comes from the style.
    if (pFormat.Underline >= 0) {
        pWriter.writeEmptyElement(QStringLiteral("w:u"));
        pWriter.writeAttribute(QStringLiteral("w:val"), pFormat.Underline ? QStringLiteral("single") : QStringLiteral("none"));
    }
    pWriter.writeEndElement();
}

// Writes the explicit values of a paragraph in the sequence the schema sets: style, numbering,
// borders, shading, tabs, spacing, indents, alignment and the mark's format. Members left unset
// produce no element, so the style keeps its say over them.
void FParagraphFormat(QXmlStreamWriter& pWriter, const kDocxParagraph& pParagraph)
{
    const kDocxParagraphFormat& format = pParagraph.Format;
    pWriter.writeStartElement(QStringLiteral("w:pPr"));
    if (!format.Style.isEmpty()) {
        pWriter.writeEmptyElement(QStringLiteral("w:pStyle"));
        pWriter.writeAttribute(QStringLiteral("w:val"), format.Style);
    }
    if (format.NumberingLevel >= 0) {
        pWriter.writeStartElement(QStringLiteral("w:numPr"));
        pWriter.writeEmptyElement(QStringLiteral("w:ilvl"));
        pWriter.writeAttribute(QStringLiteral("w:val"), QString::number(format.NumberingLevel));
        pWriter.writeEmptyElement(QStringLiteral("w:numId"));
        // A paragraph with a level but no list number (0) goes to list 1. FNumberedLists makes the
        // same assumption, so the numbering part then defines at least that list.
        pWriter.writeAttribute(QStringLiteral("w:val"), QString::number(std::max(1, format.NumberingList)));
        pWriter.writeEndElement();
    }
    // The sides are checked first so that the w:pBdr wrapper appears only when it will have a
    // child.
    bool anyBorder = false;
    for (const kDocxBorder& border : format.Borders)
        anyBorder = anyBorder || border.Set;
    if (anyBorder) {
        pWriter.writeStartElement(QStringLiteral("w:pBdr"));
        for (int side = 0; side < 4; ++side)
            if (format.Borders[side].Set)
                FBorder(pWriter, QString::fromLatin1(FSideNames[side]), format.Borders[side]);
        pWriter.writeEndElement();
    }
    if (!format.Shading.isEmpty()) {
        pWriter.writeEmptyElement(QStringLiteral("w:shd"));
        pWriter.writeAttribute(QStringLiteral("w:val"), QStringLiteral("clear"));
        pWriter.writeAttribute(QStringLiteral("w:color"), QStringLiteral("auto"));
        pWriter.writeAttribute(QStringLiteral("w:fill"), format.Shading);
    }
    if (!format.Tabs.isEmpty()) {
        pWriter.writeStartElement(QStringLiteral("w:tabs"));
        for (double position : format.Tabs) {
            pWriter.writeEmptyElement(QStringLiteral("w:tab"));
            pWriter.writeAttribute(QStringLiteral("w:val"), QStringLiteral("left"));
            pWriter.writeAttribute(QStringLiteral("w:pos"), FTwips(position));
        }
        pWriter.writeEndElement();
    }
    // The three settings share one w:spacing element, which may occur only once, so it is opened
    // when at least one of them is set. A space of 0 counts as set and overrides the style's
    // space.
    if (format.SpaceBefore || format.SpaceAfter || format.LineRule >= 0) {
        pWriter.writeEmptyElement(QStringLiteral("w:spacing"));
        if (format.SpaceBefore)
            pWriter.writeAttribute(QStringLiteral("w:before"), FTwips(*format.SpaceBefore));
        if (format.SpaceAfter)
            pWriter.writeAttribute(QStringLiteral("w:after"), FTwips(*format.SpaceAfter));
        // With rule 5, a LineSpacing of 18 points gives 360, which is one and a half lines. Any
        // other rule from 0 up is written as single spacing.
        if (format.LineRule >= 0) {
            // Single spacing is 240; a multiple of 12-point lines is 240 per line.
            pWriter.writeAttribute(QStringLiteral("w:line"),
                                   format.LineRule == 5 ? QString::number(qRound64(format.LineSpacing * 20)) : QStringLiteral("240"));
            pWriter.writeAttribute(QStringLiteral("w:lineRule"), QStringLiteral("auto"));
        }
    }
    if (format.LeftIndent || format.FirstLineIndent) {
        pWriter.writeEmptyElement(QStringLiteral("w:ind"));
        if (format.LeftIndent)
            pWriter.writeAttribute(QStringLiteral("w:left"), FTwips(*format.LeftIndent));
        if (format.FirstLineIndent) {
            // A negative first line indent has no direct form in the file; it becomes a hanging
            // indent of the positive size. So -18 points is written as w:hanging="360", and 18
            // points as w:firstLine="360".
            if (*format.FirstLineIndent < 0)
                pWriter.writeAttribute(QStringLiteral("w:hanging"), FTwips(-*format.FirstLineIndent));
            else
                pWriter.writeAttribute(QStringLiteral("w:firstLine"), FTwips(*format.FirstLineIndent));
        }
    }
    if (format.Alignment >= 0) {
        // The index is the Alignment value; "both" is the file format's word for justified. The
        // bound below keeps a value above 3 inside the array, where it counts as justified.
        static const char* const alignments[] = {"left", "center", "right", "both"};
        pWriter.writeEmptyElement(QStringLiteral("w:jc"));
        pWriter.writeAttribute(QStringLiteral("w:val"), QString::fromLatin1(alignments[qBound(0, format.Alignment, 3)]));
    }
    // The format of the paragraph mark itself, which also governs the height of an empty paragraph
    // and the look of a list number. The schema wants it after the other properties written here.
    FRunFormat(pWriter, pParagraph.MarkFormat);
    pWriter.writeEndElement();
}

// Writes a picture as the content of a run that FRun has opened. Inline and floating pictures
// share the graphic inside; the outer element, the position and the wrapping differ. Media must be
// a valid index, since at() throws std::out_of_range otherwise.
void FPicture(QXmlStreamWriter& pWriter, FDocxPart& pPart, const kDocxPicture& pPicture)
{
    // The first use of a picture in this part adds a relationship, and later uses find its id
    // here. An empty string means not yet added.
    QString id = pPart.MediaIds.value(pPicture.Media);
    if (id.isEmpty()) {
        const auto& media = pPart.Document->Media.at(pPicture.Media);
        // The target is relative to the word folder, and the number is the media index plus one:
        // index 0 with extension "png" gives media/image1.png. cBuild stores the bytes under the
        // same scheme, so the two must change together.
        const QString target = QStringLiteral("media/image%1.%2").arg(pPicture.Media + 1).arg(media.Extension);
        id = pPart.Relationships.cAdd(FDocxRelBase + QStringLiteral("image"), target);
        pPart.MediaIds.insert(pPicture.Media, id);
    }
    const QString name = QStringLiteral("Picture %1").arg(pPicture.Id);
    pWriter.writeStartElement(QStringLiteral("w:drawing"));
    pWriter.writeStartElement(pPicture.Floating ? QStringLiteral("wp:anchor") : QStringLiteral("wp:inline"));
    for (const char* distance : {"distT", "distB", "distL", "distR"})
        pWriter.writeAttribute(QString::fromLatin1(distance), QStringLiteral("0"));
    if (pPicture.Floating) {
        pWriter.writeAttribute(QStringLiteral("simplePos"), QStringLiteral("0"));
        // Sets the stacking order among floating pictures. Adding the drawing id gives each
        // picture a place of its own, with a higher id in front of a lower one.
        pWriter.writeAttribute(QStringLiteral("relativeHeight"), QString::number(251658240 + pPicture.Id));
        // Places the picture behind the text, which together with wrapNone further down lets the
        // text run over it undisturbed.
        pWriter.writeAttribute(QStringLiteral("behindDoc"), QStringLiteral("1"));
        pWriter.writeAttribute(QStringLiteral("locked"), QStringLiteral("0"));
        pWriter.writeAttribute(QStringLiteral("layoutInCell"), QStringLiteral("1"));
        pWriter.writeAttribute(QStringLiteral("allowOverlap"), QStringLiteral("1"));
        // The schema requires this element in an anchor, but because the simplePos attribute is 0
        // its coordinates are ignored and the two position elements below count.
        pWriter.writeEmptyElement(QStringLiteral("wp:simplePos"));
        pWriter.writeAttribute(QStringLiteral("x"), QStringLiteral("0"));
        pWriter.writeAttribute(QStringLiteral("y"), QStringLiteral("0"));
        pWriter.writeStartElement(QStringLiteral("wp:positionH"));
        pWriter.writeAttribute(QStringLiteral("relativeFrom"), QStringLiteral("page"));
        // Measured from the left edge of the page, not from the margin, as relativeFrom says; the
        // vertical offset is likewise from the top edge.
        pWriter.writeTextElement(QStringLiteral("wp:posOffset"), FEmuText(pPicture.Left));
        pWriter.writeEndElement();
        pWriter.writeStartElement(QStringLiteral("wp:positionV"));
        pWriter.writeAttribute(QStringLiteral("relativeFrom"), QStringLiteral("page"));
        pWriter.writeTextElement(QStringLiteral("wp:posOffset"), FEmuText(pPicture.Top));
        pWriter.writeEndElement();
    }
    // The size as shown, before any turning; the rotation is passed separately to the shape
    // properties below, which receive the same width and height.
    pWriter.writeEmptyElement(QStringLiteral("wp:extent"));
    pWriter.writeAttribute(QStringLiteral("cx"), FEmuText(pPicture.Width));
    pWriter.writeAttribute(QStringLiteral("cy"), FEmuText(pPicture.Height));
    pWriter.writeEmptyElement(QStringLiteral("wp:effectExtent"));
    for (const char* side : {"l", "t", "r", "b"})
        pWriter.writeAttribute(QString::fromLatin1(side), QStringLiteral("0"));
    // Only an anchor takes a wrapping element, and its place is between effectExtent and docPr.
    if (pPicture.Floating)
        pWriter.writeEmptyElement(QStringLiteral("wp:wrapNone"));
    pWriter.writeEmptyElement(QStringLiteral("wp:docPr"));
    pWriter.writeAttribute(QStringLiteral("id"), QString::number(pPicture.Id));
    pWriter.writeAttribute(QStringLiteral("name"), name);
    pWriter.writeStartElement(QStringLiteral("wp:cNvGraphicFramePr"));
    pWriter.writeEmptyElement(QStringLiteral("a:graphicFrameLocks"));
    pWriter.writeAttribute(QStringLiteral("noChangeAspect"), QStringLiteral("1"));
    pWriter.writeEndElement();
    pWriter.writeStartElement(QStringLiteral("a:graphic"));
    pWriter.writeStartElement(QStringLiteral("a:graphicData"));
    pWriter.writeAttribute(QStringLiteral("uri"), FDocxNsPic);
    pWriter.writeStartElement(QStringLiteral("pic:pic"));
    pWriter.writeStartElement(QStringLiteral("pic:nvPicPr"));
    pWriter.writeEmptyElement(QStringLiteral("pic:cNvPr"));
    pWriter.writeAttribute(QStringLiteral("id"), QString::number(pPicture.Id));
    pWriter.writeAttribute(QStringLiteral("name"), name);
    pWriter.writeEmptyElement(QStringLiteral("pic:cNvPicPr"));
    pWriter.writeEndElement();
    // The fill ties the graphic to its image file through the relationship id found or made at the
    // top.
    kfgXmlWritePictureFill(pWriter, QStringLiteral("pic:blipFill"), id, pPicture.WhiteTransparent);
    kfgXmlWritePictureShape(pWriter, QStringLiteral("pic:spPr"), pPicture.Rotation, 0, 0, qRound64(pPicture.Width * 12700),
                            qRound64(pPicture.Height * 12700));
    pWriter.writeEndElement();  // pic:pic
    pWriter.writeEndElement();  // a:graphicData
    pWriter.writeEndElement();  // a:graphic
    pWriter.writeEndElement();  // wp:inline / wp:anchor
    pWriter.writeEndElement();  // w:drawing
}

// Writes one marker of a field (begin, separate or end) in a run of its own. The markers have to
// come in that order, with the code after begin and the stored result after separate.
void FFieldChar(QXmlStreamWriter& pWriter, const kDocxRunFormat& pFormat, const QString& pType)
{
    pWriter.writeStartElement(QStringLiteral("w:r"));
    FRunFormat(pWriter, pFormat);
    pWriter.writeEmptyElement(QStringLiteral("w:fldChar"));
    pWriter.writeAttribute(QStringLiteral("w:fldCharType"), pType);
    pWriter.writeEndElement();
}

void FFieldCode(QXmlStreamWriter& pWriter, const kDocxRunFormat& pFormat, const QString& pCode)
{
    pWriter.writeStartElement(QStringLiteral("w:r"));
    FRunFormat(pWriter, pFormat);
    pWriter.writeStartElement(QStringLiteral("w:instrText"));
    pWriter.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
    // A blank on each side sets the code apart from the markers, so PAGE is written as " PAGE ".
    // xml:space="preserve" keeps those blanks from being trimmed.
    pWriter.writeCharacters(QLatin1Char(' ') + kfgXmlDropInvalid(pCode) + QLatin1Char(' '));
    pWriter.writeEndElement();
    pWriter.writeEndElement();
}

// Without xml:space="preserve", Word drops blanks at either end of the text, and words in
// neighbouring runs would join up. Characters that XML cannot hold are removed here, as they would
// make the part unreadable.
void FText(QXmlStreamWriter& pWriter, const QString& pText)
{
    pWriter.writeStartElement(QStringLiteral("w:t"));
    pWriter.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
    pWriter.writeCharacters(kfgXmlDropInvalid(pText));
    pWriter.writeEndElement();
}

// Writes one run of the model, which may become several in the file. The first switch deals with
// the field kinds, which open their own runs, and returns; the second fills a single run for the
// other kinds.
void FRun(QXmlStreamWriter& pWriter, FDocxPart& pPart, const kDocxRun& pRun)
{
    switch (pRun.Kind) {
    // A field within one paragraph becomes five runs: begin, code, separate, stored result and
    // end. All five carry the same format, so the result looks the same before and after Word
    // updates it.
    case kDocxRun::eKind::Field:
        FFieldChar(pWriter, pRun.Format, QStringLiteral("begin"));
        FFieldCode(pWriter, pRun.Format, pRun.FieldCode);
        FFieldChar(pWriter, pRun.Format, QStringLiteral("separate"));
        pWriter.writeStartElement(QStringLiteral("w:r"));
        FRunFormat(pWriter, pRun.Format);
        FText(pWriter, pRun.Text);
        pWriter.writeEndElement();
        FFieldChar(pWriter, pRun.Format, QStringLiteral("end"));
        return;
    // Leaves the field open. The runs that follow, perhaps in later paragraphs, must bring a
    // FieldSeparator and then a FieldEnd, or the field is never closed in the file.
    case kDocxRun::eKind::FieldStart:
        FFieldChar(pWriter, pRun.Format, QStringLiteral("begin"));
        FFieldCode(pWriter, pRun.Format, pRun.FieldCode);
        return;
    case kDocxRun::eKind::FieldSeparator:
        FFieldChar(pWriter, pRun.Format, QStringLiteral("separate"));
        return;
    case kDocxRun::eKind::FieldEnd:
        FFieldChar(pWriter, pRun.Format, QStringLiteral("end"));
        return;
    default:
        break;
    }
    pWriter.writeStartElement(QStringLiteral("w:r"));
    FRunFormat(pWriter, pRun.Format);
    switch (pRun.Kind) {
    case kDocxRun::eKind::Text:
        FText(pWriter, pRun.Text);
        break;
    case kDocxRun::eKind::Tab:
        pWriter.writeEmptyElement(QStringLiteral("w:tab"));
        break;
    case kDocxRun::eKind::LineBreak:
        pWriter.writeEmptyElement(QStringLiteral("w:br"));
        break;
    case kDocxRun::eKind::PageBreak:
        pWriter.writeEmptyElement(QStringLiteral("w:br"));
        pWriter.writeAttribute(QStringLiteral("w:type"), QStringLiteral("page"));
        break;
    case kDocxRun::eKind::Picture:
        // The pointer is followed without a test, so a run of kind Picture must have its Picture
        // set.
        FPicture(pWriter, pPart, *pRun.Picture);
        break;
    default:
        break;
    }
    pWriter.writeEndElement();
}

// Writes properties, bookmark starts, runs and bookmark ends in that order, so a bookmark encloses
// the whole content of the paragraph. w:pPr has to be the first child.
void FParagraph(QXmlStreamWriter& pWriter, FDocxPart& pPart, const kDocxParagraph& pParagraph)
{
    pWriter.writeStartElement(QStringLiteral("w:p"));
    FParagraphFormat(pWriter, pParagraph);
    QList<int> bookmarkIds;
    for (const QString& name : pParagraph.Bookmarks) {
        // Start and end of a bookmark are matched by this number, not by name. Taking it from the
        // shared counter means that no two bookmarks in the package have the same one.
        const int id = (*pPart.NextBookmark)++;
        bookmarkIds << id;
        pWriter.writeEmptyElement(QStringLiteral("w:bookmarkStart"));
        pWriter.writeAttribute(QStringLiteral("w:id"), QString::number(id));
        pWriter.writeAttribute(QStringLiteral("w:name"), name);
    }
    QString openLink;
    for (const kDocxRun& run : pParagraph.Runs) {
        // Neighbouring runs with the same target share one w:hyperlink element. For runs with
        // links none, A, A, B, an element opens at the second run, stays open over the third, and
        // is closed and replaced at the fourth.
        if (run.Link != openLink) {
            if (!openLink.isEmpty())
                pWriter.writeEndElement();
            openLink = run.Link;
            if (!openLink.isEmpty()) {
                QString id = pPart.LinkIds.value(openLink);
                if (id.isEmpty()) {
                    kOfficeRelationship link;
                    link.Type = FDocxRelBase + QStringLiteral("hyperlink");
                    link.Target = kfgXmlDropInvalid(openLink);
                    link.External = true;
                    // The call takes only type and target, so the new entry is looked up by its id
                    // afterwards and marked external there. Without that mark the target would be
                    // taken for a part inside the package.
                    id = pPart.Relationships.cAdd(link.Type, link.Target);
                    for (kOfficeRelationship& item : pPart.Relationships.Items)
                        if (item.Id == id)
                            item.External = true;
                    // The key is the target as the run gives it, before invalid characters are
                    // dropped, because the lookup above uses that form too.
                    pPart.LinkIds.insert(openLink, id);
                }
                pWriter.writeStartElement(QStringLiteral("w:hyperlink"));
                pWriter.writeAttribute(QStringLiteral("r:id"), id);
            }
        }
        FRun(pWriter, pPart, run);
    }
    // A link that reaches the last run is still open here and must be closed before the bookmark
    // ends and the paragraph's end are written.
    if (!openLink.isEmpty())
        pWriter.writeEndElement();
    for (int id : bookmarkIds) {
        pWriter.writeEmptyElement(QStringLiteral("w:bookmarkEnd"));
        pWriter.writeAttribute(QStringLiteral("w:id"), QString::number(id));
    }
    pWriter.writeEndElement();
}

// The width between the margins, in points; with the default page it is 595.3 - 72 - 72 = 451.3.
double FTextWidth(const kDocxDocument& pDocument)
{
    return pDocument.PageWidth - pDocument.LeftMargin - pDocument.RightMargin;
}

// Works out the column widths first, since the table width, the grid and the cells all draw on
// them, then writes the table's properties, the grid and the rows. Cell contents go through
// FParagraph, so pictures and links in cells land in the same part's relationships.
void FTable(QXmlStreamWriter& pWriter, FDocxPart& pPart, const kDocxTable& pTable)
{
    // Rows may differ in their number of cells; the longest one decides how many columns the grid
    // has.
    size_t columns = 0;
    for (const kDocxRow& row : pTable.Rows)
        columns = std::max(columns, row.Cells.size());
    const double width = pTable.Width > 0 ? pTable.Width : FTextWidth(*pPart.Document);
    // Column widths come from the first row. A column whose cell there has no width, or that the
    // first row lacks, gets an equal share: three such columns in 451.3 points are about 150.43
    // points each, written as 3009. A table without rows has an empty grid, and the loop's guard
    // also keeps front() off an empty vector.
    QList<double> grid;
    if (!pTable.Rows.empty())
        for (size_t column = 0; column < columns; ++column) {
            const auto& cells = pTable.Rows.front().Cells;
            grid << (column < cells.size() && cells[column].Width > 0 ? cells[column].Width : width / double(columns));
        }
    pWriter.writeStartElement(QStringLiteral("w:tbl"));
    pWriter.writeStartElement(QStringLiteral("w:tblPr"));
    pWriter.writeEmptyElement(QStringLiteral("w:tblW"));
    // Type "auto" with width 0 leaves the sizing to Word. The cells and the layout element further
    // down follow the same flag, so the three agree.
    if (pTable.AutoFit) {
        pWriter.writeAttribute(QStringLiteral("w:w"), QStringLiteral("0"));
        pWriter.writeAttribute(QStringLiteral("w:type"), QStringLiteral("auto"));
    } else {
        // The sum of the grid is written, not the width above, because the two can differ. With
        // first-row widths of 100 and 0 in 451.3 points, the columns are 100 and 225.65, so the
        // table is 325.65 points wide, or 6513.
        double total = 0;
        for (double column : grid)
            total += column;
        pWriter.writeAttribute(QStringLiteral("w:w"), FTwips(total));
        pWriter.writeAttribute(QStringLiteral("w:type"), QStringLiteral("dxa"));
    }
    if (pTable.Indent != 0) {
        pWriter.writeEmptyElement(QStringLiteral("w:tblInd"));
        pWriter.writeAttribute(QStringLiteral("w:w"), FTwips(pTable.Indent));
        pWriter.writeAttribute(QStringLiteral("w:type"), QStringLiteral("dxa"));
    }
    pWriter.writeStartElement(QStringLiteral("w:tblBorders"));
    // Two ready-made borders: one with On set draws a thin single line in automatic colour, the
    // other stays off and is written as "nil".
    kDocxBorder single;
    single.On = true;
    kDocxBorder none;
    // Unlike paragraphs and cells, a table gets all four sides written: a side that is not set is
    // drawn as a single line. To have no line, a side needs Set true and On false.
    for (int side = 0; side < 4; ++side)
        FBorder(pWriter, QString::fromLatin1(FSideNames[side]), pTable.Borders[side].Set ? pTable.Borders[side] : single);
    FBorder(pWriter, QStringLiteral("insideH"), pTable.InsideLines ? single : none);
    FBorder(pWriter, QStringLiteral("insideV"), pTable.InsideLines ? single : none);
    pWriter.writeEndElement();
    pWriter.writeEmptyElement(QStringLiteral("w:tblLayout"));
    pWriter.writeAttribute(QStringLiteral("w:type"), pTable.AutoFit ? QStringLiteral("autofit") : QStringLiteral("fixed"));
    pWriter.writeStartElement(QStringLiteral("w:tblCellMar"));
    // 108 twentieths are 5.4 points of room at the left and right of the cell text, the same as
    // the default table style in the styles part sets.
    for (const char* side : {"left", "right"}) {
        pWriter.writeEmptyElement(QStringLiteral("w:") + QString::fromLatin1(side));
        pWriter.writeAttribute(QStringLiteral("w:w"), QStringLiteral("108"));
        pWriter.writeAttribute(QStringLiteral("w:type"), QStringLiteral("dxa"));
    }
    pWriter.writeEndElement();
    pWriter.writeEndElement();  // tblPr
    pWriter.writeStartElement(QStringLiteral("w:tblGrid"));
    for (double column : grid) {
        pWriter.writeEmptyElement(QStringLiteral("w:gridCol"));
        pWriter.writeAttribute(QStringLiteral("w:w"), FTwips(column));
    }
    pWriter.writeEndElement();
    for (size_t rowIndex = 0; rowIndex < pTable.Rows.size(); ++rowIndex) {
        const kDocxRow& row = pTable.Rows[rowIndex];
        const bool header = pTable.ShadedLook && rowIndex == 0;
        pWriter.writeStartElement(QStringLiteral("w:tr"));
        // An indent of the row's own overrides the table's for this row. The exceptions element
        // has to come before the row properties.
        if (row.Indent) {
            pWriter.writeStartElement(QStringLiteral("w:tblPrEx"));
            pWriter.writeEmptyElement(QStringLiteral("w:tblInd"));
            pWriter.writeAttribute(QStringLiteral("w:w"), FTwips(*row.Indent));
            pWriter.writeAttribute(QStringLiteral("w:type"), QStringLiteral("dxa"));
            pWriter.writeEndElement();
        }
        // Marks the first row as a heading row, which Word repeats at the top of each page the
        // table runs onto.
        if (header) {
            pWriter.writeStartElement(QStringLiteral("w:trPr"));
            pWriter.writeEmptyElement(QStringLiteral("w:tblHeader"));
            pWriter.writeEndElement();
        }
        for (size_t column = 0; column < row.Cells.size(); ++column) {
            const kDocxCell& cell = row.Cells[column];
            pWriter.writeStartElement(QStringLiteral("w:tc"));
            pWriter.writeStartElement(QStringLiteral("w:tcPr"));
            pWriter.writeEmptyElement(QStringLiteral("w:tcW"));
            if (pTable.AutoFit) {
                pWriter.writeAttribute(QStringLiteral("w:w"), QStringLiteral("0"));
                pWriter.writeAttribute(QStringLiteral("w:type"), QStringLiteral("auto"));
            } else {
                // A cell's own width wins, else its column in the grid applies. The index always
                // lies within the grid, because the grid has as many columns as the longest row.
                pWriter.writeAttribute(QStringLiteral("w:w"), FTwips(cell.Width > 0 ? cell.Width : grid.value(int(column))));
                pWriter.writeAttribute(QStringLiteral("w:type"), QStringLiteral("dxa"));
            }
            bool anyBorder = false;
            for (const kDocxBorder& border : cell.Borders)
                anyBorder = anyBorder || border.Set;
            if (anyBorder) {
                pWriter.writeStartElement(QStringLiteral("w:tcBorders"));
                for (int side = 0; side < 4; ++side)
                    if (cell.Borders[side].Set)
                        FBorder(pWriter, QString::fromLatin1(FSideNames[side]), cell.Borders[side]);
                pWriter.writeEndElement();
            }
            // The cell's own shading comes first, then the grey of a shaded header row. Cells
            // outside such a row with no shading of their own get no w:shd at all.
            const QString shade = !cell.Shading.isEmpty() ? cell.Shading : header ? FDocxHeaderShade : QString();
            if (!shade.isEmpty()) {
                pWriter.writeEmptyElement(QStringLiteral("w:shd"));
                pWriter.writeAttribute(QStringLiteral("w:val"), QStringLiteral("clear"));
                pWriter.writeAttribute(QStringLiteral("w:color"), QStringLiteral("auto"));
                pWriter.writeAttribute(QStringLiteral("w:fill"), shade);
            }
            if (cell.VCenter) {
                pWriter.writeEmptyElement(QStringLiteral("w:vAlign"));
                pWriter.writeAttribute(QStringLiteral("w:val"), QStringLiteral("center"));
            }
            pWriter.writeEndElement();  // tcPr
            for (const auto& paragraph : cell.Paragraphs)
                FParagraph(pWriter, pPart, *paragraph);
            // The file format demands at least one paragraph in a cell, so an empty cell gets a
            // bare one; Word reports a file without it as damaged.
            if (cell.Paragraphs.empty())
                pWriter.writeEmptyElement(QStringLiteral("w:p"));
            pWriter.writeEndElement();  // tc
        }
        pWriter.writeEndElement();  // tr
    }
    pWriter.writeEndElement();  // tbl
}

// Writes the blocks in order. A block is taken as a table whenever its Paragraph is null, so one
// of its two pointers must be set.
void FStory(QXmlStreamWriter& pWriter, FDocxPart& pPart, const kDocxStory& pStory)
{
    for (const kDocxBlock& block : pStory) {
        if (block.Paragraph)
            FParagraph(pWriter, pPart, *block.Paragraph);
        else
            FTable(pWriter, pPart, *block.Table);
    }
    // A story always ends with a paragraph.
    if (pStory.empty() || !pStory.back().Paragraph)
        pWriter.writeEmptyElement(QStringLiteral("w:p"));
}

// Writes a story part (the document, a header, a footer); returns its relationships.
QByteArray FStoryPart(FDocxPart& pPart, const kDocxStory& pStory, const QString& pRoot,
                      const std::function<void(QXmlStreamWriter&)>& pAfter = {})
{
    // The XML goes back as the return value, while the relationships found on the way gather in
    // pPart.Relationships. The caller must therefore store those after this call, not before.
    QByteArray bytes;
    QXmlStreamWriter writer(&bytes);
    writer.setAutoFormatting(false);
    writer.writeStartDocument(QStringLiteral("1.0"), true);
    // Namespaces declared before the first element are written on that element, so the root
    // carries all five and the prefixed names below it resolve.
    writer.writeNamespace(FDocxNsW, QStringLiteral("w"));
    writer.writeNamespace(FDocxNsR, QStringLiteral("r"));
    writer.writeNamespace(FDocxNsWp, QStringLiteral("wp"));
    writer.writeNamespace(FDocxNsA, QStringLiteral("a"));
    writer.writeNamespace(FDocxNsPic, QStringLiteral("pic"));
    writer.writeStartElement(QStringLiteral("w:") + pRoot);
    // Only the main document has a body element between root and content; headers and footers hold
    // their blocks directly.
    if (pRoot == QLatin1String("document"))
        writer.writeStartElement(QStringLiteral("w:body"));
    FStory(writer, pPart, pStory);
    // Runs after the last block but with the body still open, which is where the section
    // properties belong.
    if (pAfter)
        pAfter(writer);
    // Closes whatever is still open: the root and, for the main document, the body.
    writer.writeEndDocument();
    return bytes;
}

// Puts together defaults, the paragraph styles of the table above, and one character and one table
// style. The defaults are 11 points (22 half points), single line spacing and no space after, so a
// paragraph without values of its own looks like that.
QByteArray FStylesPart()
{
    QByteArray xml = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                     R"(<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
                     R"(<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii="Calibri" w:hAnsi="Calibri" w:cs="Calibri" w:eastAsia="Calibri"/>)"
                     R"(<w:sz w:val="22"/><w:szCs w:val="22"/><w:lang w:val="es-ES"/></w:rPr></w:rPrDefault>)"
                     R"(<w:pPrDefault><w:pPr><w:spacing w:after="0" w:line="240" w:lineRule="auto"/></w:pPr></w:pPrDefault></w:docDefaults>)";
    for (const FDocxStyle& style : FDocxStyles) {
        const QByteArray id(style.Id);
        // Exactly one paragraph style may be the default. Normal carries the mark and is left out
        // of basedOn below, because a style cannot be based on itself.
        xml += "<w:style w:type=\"paragraph\" w:styleId=\"" + id + "\"" + (id == "Normal" ? " w:default=\"1\"" : "") + ">";
        xml += "<w:name w:val=\"" + QByteArray(style.Name) + "\"/>";
        if (id != "Normal")
            xml += R"(<w:basedOn w:val="Normal"/><w:next w:val="Normal"/>)";
        xml += "<w:qFormat/>" + QByteArray(style.Properties) + "</w:style>";
    }
    xml += R"(<w:style w:type="character" w:styleId="Hyperlink"><w:name w:val="Hyperlink"/><w:rPr><w:color w:val="0563C1"/><w:u w:val="single"/></w:rPr></w:style>)";
    xml += R"(<w:style w:type="table" w:default="1" w:styleId="TableNormal"><w:name w:val="Normal Table"/><w:tblPr><w:tblInd w:w="0" w:type="dxa"/><w:tblCellMar><w:top w:w="0" w:type="dxa"/><w:left w:w="108" w:type="dxa"/><w:bottom w:w="0" w:type="dxa"/><w:right w:w="108" w:type="dxa"/></w:tblCellMar></w:tblPr></w:style>)";
    xml += "</w:styles>";
    return xml;
}

// Defines one pattern of nine levels, the most Word allows, and pLists lists that refer to it.
// Paragraphs point at the lists by number, so the numbers 1 to pLists must all be there.
QByteArray FNumberingPart(int pLists)
{
    QByteArray xml = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                     R"(<w:numbering xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:abstractNum w:abstractNumId="0"><w:multiLevelType w:val="multilevel"/>)";
    // Grows by one placeholder a level: "%1." at level 0, "%1.%2." at level 1. An item at level 1
    // thus shows its parent's number too, such as "2.3.".
    QByteArray text;
    for (int level = 0; level < 9; ++level) {
        text += "%" + QByteArray::number(level + 1) + ".";
        // Each level is indented 360 (18 points) further than the one above it: level 0 has 360,
        // level 2 has 360 + 2 * 360 = 1080. The hanging indent of 360 leaves the number room in
        // front of the text.
        xml += "<w:lvl w:ilvl=\"" + QByteArray::number(level) + "\"><w:start w:val=\"1\"/><w:numFmt w:val=\"decimal\"/><w:lvlText w:val=\""
               + text + "\"/><w:lvlJc w:val=\"left\"/><w:pPr><w:ind w:left=\"" + QByteArray::number(360 + level * 360)
               + "\" w:hanging=\"360\"/></w:pPr></w:lvl>";
    }
    // The schema wants the pattern complete before the lists that use it. Because they share it,
    // each list needs its own start override below; otherwise a second list would carry on
    // counting from the first.
    xml += "</w:abstractNum>";
    // Each list counts from 1.
    for (int list = 1; list <= pLists; ++list)
        xml += "<w:num w:numId=\"" + QByteArray::number(list)
               + R"("><w:abstractNumId w:val="0"/><w:lvlOverride w:ilvl="0"><w:startOverride w:val="1"/></w:lvlOverride></w:num>)";
    xml += "</w:numbering>";
    return xml;
}

// The elements stand in the schema's order, with updateFields between the tab stop and the
// compatibility block.
QByteArray FSettingsPart(const kDocxDocument& pDocument)
{
    QByteArray xml = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                     R"(<w:settings xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:view w:val="print"/>)";
    // Keeps the zoom between 10 and 500 per cent: 0 is written as 10 and 800 as 500.
    xml += "<w:zoom w:percent=\"" + QByteArray::number(qBound(10, pDocument.Zoom, 500)) + "\"/>";
    xml += R"(<w:defaultTabStop w:val="708"/>)";
    // Makes Word offer to update the fields when it opens the file, which replaces the stored
    // results, such as those of a table of contents, with current ones.
    if (pDocument.UpdateFieldsOnOpen)
        xml += R"(<w:updateFields w:val="true"/>)";
    // Mode 15 has Word lay the document out by its current rules; without the setting it opens the
    // file in compatibility mode.
    xml += R"(<w:compat><w:compatSetting w:name="compatibilityMode" w:uri="http://schemas.microsoft.com/office/word" w:val="15"/></w:compat></w:settings>)";
    return xml;
}

// Writes the properties that have a place in the package's core part. Manager and Company have
// none there and go into the part that FAppPart writes.
QByteArray FCorePart(const kDocxDocument& pDocument)
{
    QByteArray bytes;
    QXmlStreamWriter writer(&bytes);
    writer.writeStartDocument(QStringLiteral("1.0"), true);
    const QString cp = QStringLiteral("http://schemas.openxmlformats.org/package/2006/metadata/core-properties");
    const QString dc = QStringLiteral("http://purl.org/dc/elements/1.1/");
    const QString dcterms = QStringLiteral("http://purl.org/dc/terms/");
    const QString xsi = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");
    writer.writeNamespace(cp, QStringLiteral("cp"));
    writer.writeNamespace(dc, QStringLiteral("dc"));
    writer.writeNamespace(dcterms, QStringLiteral("dcterms"));
    writer.writeNamespace(xsi, QStringLiteral("xsi"));
    writer.writeStartElement(cp, QStringLiteral("coreProperties"));
    // Pairs the document's property names with the element names of the standard, which sometimes
    // differ: Author becomes creator and Comments becomes description. The namespace pointers
    // refer to the locals above.
    const struct { const char* Property; const QString* Namespace; const char* Element; } map[] = {
        {"Title", &dc, "title"},        {"Subject", &dc, "subject"},   {"Author", &dc, "creator"},
        {"Keywords", &cp, "keywords"},  {"Comments", &dc, "description"}, {"Category", &cp, "category"},
    };
    for (const auto& item : map) {
        const QString value = pDocument.cBuiltInProperty(QString::fromLatin1(item.Property));
        // A property without a value gets no element.
        if (!value.isEmpty())
            writer.writeTextElement(*item.Namespace, QString::fromLatin1(item.Element), kfgXmlDropInvalid(value));
    }
    // Dates of a file in one fixed form, whatever the machine's settings.
    const QString now = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ"));
    // Both dates are the moment of this save, since the model holds no creation date. The xsi:type
    // attribute is required on them.
    for (const char* element : {"created", "modified"}) {
        writer.writeStartElement(dcterms, QString::fromLatin1(element));
        writer.writeAttribute(xsi, QStringLiteral("type"), QStringLiteral("dcterms:W3CDTF"));
        writer.writeCharacters(now);
        writer.writeEndElement();
    }
    writer.writeEndDocument();
    return bytes;
}

// An extended or custom properties part: the Properties element in pNamespace, filled by pBody.
QByteArray FPropertiesPart(const QString& pNamespace, const std::function<void(QXmlStreamWriter&)>& pBody)
{
    // The default namespace lets the elements go without a prefix, and "vt" is declared for the
    // typed values of custom properties. Properties is still open when pBody runs, so what it
    // writes becomes its children.
    QByteArray bytes;
    QXmlStreamWriter writer(&bytes);
    writer.writeStartDocument(QStringLiteral("1.0"), true);
    writer.writeDefaultNamespace(pNamespace);
    writer.writeNamespace(FDocxNsVt, QStringLiteral("vt"));
    writer.writeStartElement(pNamespace, QStringLiteral("Properties"));
    pBody(writer);
    writer.writeEndDocument();
    return bytes;
}

QByteArray FAppPart(const kDocxDocument& pDocument)
{
    const QString ns = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/extended-properties");
    return FPropertiesPart(ns, [&](QXmlStreamWriter& pWriter) {
        pWriter.writeTextElement(ns, QStringLiteral("Application"), QStringLiteral("VIMO"));
        for (const char* name : {"Manager", "Company"}) {
            const QString value = pDocument.cBuiltInProperty(QString::fromLatin1(name));
            if (!value.isEmpty())
                pWriter.writeTextElement(ns, QString::fromLatin1(name), kfgXmlDropInvalid(value));
        }
    });
}

QByteArray FCustomPart(const kDocxDocument& pDocument)
{
    const QString ns = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/custom-properties");
    return FPropertiesPart(ns, [&](QXmlStreamWriter& pWriter) {
        // Property ids must start at 2, as the format reserves the lower ones. They rise in the
        // order the properties were added, so the third gets 4.
        int id = 2;
        for (const kDocxProperty& property : pDocument.CustomProperties) {
            pWriter.writeStartElement(ns, QStringLiteral("property"));
            pWriter.writeAttribute(QStringLiteral("fmtid"), QStringLiteral("{D5CDD505-2E9C-101B-9397-08002B2CF9AE}"));
            pWriter.writeAttribute(QStringLiteral("pid"), QString::number(id++));
            pWriter.writeAttribute(QStringLiteral("name"), kfgXmlDropInvalid(property.Name));
            // Values are stored as text whatever they hold, since the model keeps them as strings.
            pWriter.writeTextElement(FDocxNsVt, QStringLiteral("lpwstr"), kfgXmlDropInvalid(property.Value));
            pWriter.writeEndElement();
        }
    });
}

// The number of numbered lists the document uses; 0 when none.
int FNumberedLists(const kDocxDocument& pDocument)
{
    // The result is the highest list number in use, not a count of different lists. With lists 1
    // and 3 in use it is 3, so the numbering part also defines list 2 and the reference to 3
    // resolves.
    int lists = 0;
    for (const auto& paragraph : pDocument.cBodyParagraphs())
        if (paragraph->Format.NumberingLevel >= 0)
            lists = std::max({lists, 1, paragraph->Format.NumberingList});
    return lists;
}

}  // namespace

// Looks the id up in the fixed table, with upper and lower case distinguished; an unknown id gives
// an empty string.
QString kDocxWriter::cStyleName(const QString& pStyleId)
{
    for (const FDocxStyle& style : FDocxStyles)
        if (pStyleId == QLatin1String(style.Id))
            return QString::fromLatin1(style.Name);
    return QString();
}

bool kDocxWriter::cHasStyle(const QString& pStyleId)
{
    // Works because each entry in the table has a name, so an empty answer can only mean an
    // unknown id.
    return !cStyleName(pStyleId).isEmpty();
}

// Fills the package part by part, and the order matters. Headers and footers come before the body,
// whose section properties need their relationship ids, and each story is written before its
// relationships are stored.
void kDocxWriter::cBuild(const kDocxDocument& pDocument, kOfficePackage& pPackage)
{
    // Content types by extension that apply to parts without an entry of their own; the
    // relationship files depend on the first.
    pPackage.ContentTypes.cAddDefault(QStringLiteral("rels"), QStringLiteral("application/vnd.openxmlformats-package.relationships+xml"));
    pPackage.ContentTypes.cAddDefault(QStringLiteral("xml"), QStringLiteral("application/xml"));
    int nextBookmark = 0;
    // Collects what the main document refers to. Targets are relative to the word folder, hence
    // the bare file names.
    kOfficeRelationships documentRelationships;
    documentRelationships.cAdd(FDocxRelBase + QStringLiteral("styles"), QStringLiteral("styles.xml"));
    documentRelationships.cAdd(FDocxRelBase + QStringLiteral("settings"), QStringLiteral("settings.xml"));
    pPackage.cSetPart(QStringLiteral("word/styles.xml"), FStylesPart(), FDocxTypeBase + QStringLiteral("styles+xml"));
    pPackage.cSetPart(QStringLiteral("word/settings.xml"), FSettingsPart(pDocument), FDocxTypeBase + QStringLiteral("settings+xml"));
    // A document without numbered paragraphs gets neither the numbering part nor a relationship to
    // it, so the two stay in step.
    if (const int lists = FNumberedLists(pDocument)) {
        documentRelationships.cAdd(FDocxRelBase + QStringLiteral("numbering"), QStringLiteral("numbering.xml"));
        pPackage.cSetPart(QStringLiteral("word/numbering.xml"), FNumberingPart(lists), FDocxTypeBase + QStringLiteral("numbering+xml"));
    }

    // Headers and footers, each a part of its own with its own relationships.
    struct Furniture
    {
        const kDocxStory* Story;
        const char* Kind;  // header, footer
        const char* Type;  // default, first
        // Relationship id in the main document. It stays empty for a story without content, and
        // the section properties skip such an entry.
        QString Id;
    };
    std::vector<Furniture> furniture = {
        {&pDocument.Header, "header", "default", {}},
        {&pDocument.FirstHeader, "header", "first", {}},
        {&pDocument.Footer, "footer", "default", {}},
        {&pDocument.FirstFooter, "footer", "first", {}},
    };
    int partNumber = 0;
    for (Furniture& item : furniture) {
        if (item.Story->empty())
            continue;
        const QString kind = QString::fromLatin1(item.Kind);
        // Headers and footers share one count, and skipped stories take no number. With only a
        // default header and a default footer the names are header1.xml and footer2.xml.
        const QString name = kind + QString::number(++partNumber) + QStringLiteral(".xml");
        FDocxPart part;
        part.Name = QStringLiteral("word/") + name;
        part.Document = &pDocument;
        part.NextBookmark = &nextBookmark;
        const QByteArray bytes = FStoryPart(part, *item.Story, kind == QLatin1String("header") ? QStringLiteral("hdr") : QStringLiteral("ftr"));
        pPackage.cSetPart(part.Name, bytes, FDocxTypeBase + kind + QStringLiteral("+xml"));
        // A relationships file is written only when the story had a picture or a link.
        if (!part.Relationships.Items.isEmpty())
            pPackage.cSetRelationships(part.Name, part.Relationships);
        item.Id = documentRelationships.cAdd(FDocxRelBase + kind, name);
    }

    FDocxPart body;
    body.Name = QStringLiteral("word/document.xml");
    body.Document = &pDocument;
    body.NextBookmark = &nextBookmark;
    // Copies the relationships gathered so far, so it has to follow the loop above. Pictures and
    // links in the body are then added to this copy, and the copy is what gets stored.
    body.Relationships = documentRelationships;
    // The section properties are handed over as a callback because they must be the last child of
    // the body, after the blocks.
    const QByteArray document = FStoryPart(body, pDocument.Body, QStringLiteral("document"), [&](QXmlStreamWriter& pWriter) {
        pWriter.writeStartElement(QStringLiteral("w:sectPr"));
        for (const Furniture& item : furniture) {
            if (item.Id.isEmpty())
                continue;
            pWriter.writeEmptyElement(QStringLiteral("w:") + QString::fromLatin1(item.Kind) + QStringLiteral("Reference"));
            pWriter.writeAttribute(QStringLiteral("w:type"), QString::fromLatin1(item.Type));
            pWriter.writeAttribute(QStringLiteral("r:id"), item.Id);
        }
        pWriter.writeEmptyElement(QStringLiteral("w:pgSz"));
        pWriter.writeAttribute(QStringLiteral("w:w"), FTwips(pDocument.PageWidth));
        pWriter.writeAttribute(QStringLiteral("w:h"), FTwips(pDocument.PageHeight));
        // Only marks the page as landscape. Width and height are written as they stand, so they
        // must already be swapped, as cSetA4 does.
        if (pDocument.Orientation == 1)
            pWriter.writeAttribute(QStringLiteral("w:orient"), QStringLiteral("landscape"));
        pWriter.writeEmptyElement(QStringLiteral("w:pgMar"));
        pWriter.writeAttribute(QStringLiteral("w:top"), FTwips(pDocument.TopMargin));
        pWriter.writeAttribute(QStringLiteral("w:right"), FTwips(pDocument.RightMargin));
        pWriter.writeAttribute(QStringLiteral("w:bottom"), FTwips(pDocument.BottomMargin));
        pWriter.writeAttribute(QStringLiteral("w:left"), FTwips(pDocument.LeftMargin));
        pWriter.writeAttribute(QStringLiteral("w:header"), FTwips(pDocument.HeaderDistance));
        pWriter.writeAttribute(QStringLiteral("w:footer"), FTwips(pDocument.FooterDistance));
        pWriter.writeAttribute(QStringLiteral("w:gutter"), QStringLiteral("0"));
        // Without this element Word ignores the header and footer of type "first" and shows the
        // default ones on the first page as well.
        if (pDocument.TitlePage)
            pWriter.writeEmptyElement(QStringLiteral("w:titlePg"));
        pWriter.writeEndElement();
    });
    pPackage.cSetPart(body.Name, document, FDocxTypeBase + QStringLiteral("document.main+xml"));
    // Has to follow FStoryPart, which adds the body's images and links to these relationships as
    // it writes.
    pPackage.cSetRelationships(body.Name, body.Relationships);

    // Each media item is stored once for the whole package, however many parts use it. The name is
    // index plus one, matching the target that FPicture writes.
    for (size_t i = 0; i < pDocument.Media.size(); ++i) {
        const auto& media = pDocument.Media[i];
        // The content type goes by extension, so the first item with a given extension registers
        // it, and a second "png" adds nothing.
        if (!pPackage.ContentTypes.cHasDefault(media.Extension))
            pPackage.ContentTypes.cAddDefault(media.Extension, media.ContentType);
        pPackage.cSetPart(QStringLiteral("word/media/image%1.%2").arg(i + 1).arg(media.Extension), media.Bytes);
    }

    pPackage.cSetPart(QStringLiteral("docProps/core.xml"), FCorePart(pDocument),
                      QStringLiteral("application/vnd.openxmlformats-package.core-properties+xml"));
    pPackage.cSetPart(QStringLiteral("docProps/app.xml"), FAppPart(pDocument),
                      QStringLiteral("application/vnd.openxmlformats-officedocument.extended-properties+xml"));
    // Relationships of the package as a whole, through which a reader finds the main document and
    // the properties. Their targets start at the package root, hence the folder in each.
    kOfficeRelationships root;
    root.cAdd(FDocxRelBase + QStringLiteral("officeDocument"), QStringLiteral("word/document.xml"));
    root.cAdd(QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties"),
              QStringLiteral("docProps/core.xml"));
    root.cAdd(FDocxRelBase + QStringLiteral("extended-properties"), QStringLiteral("docProps/app.xml"));
    // The custom part and its relationship are made together or not at all.
    if (!pDocument.CustomProperties.isEmpty()) {
        pPackage.cSetPart(QStringLiteral("docProps/custom.xml"), FCustomPart(pDocument),
                          QStringLiteral("application/vnd.openxmlformats-officedocument.custom-properties+xml"));
        root.cAdd(FDocxRelBase + QStringLiteral("custom-properties"), QStringLiteral("docProps/custom.xml"));
    }
    // The empty name stands for the package itself instead of a part.
    pPackage.cSetRelationships(QString(), root);
}

void kDocxWriter::cSave(const kDocxDocument& pDocument, const QString& pFileName,
                        const std::function<void(double pDone)>& pProgress)
{
    // Building the parts takes about a tenth of a save, compressing them the rest.
    constexpr double built = 0.1;
    if (pProgress)
        pProgress(0);
    // The whole package is built in memory before the file is written, so an exception while
    // building leaves an existing file untouched.
    kOfficePackage package;
    cBuild(pDocument, package);
    if (!pProgress) {
        package.cSave(pFileName);
        return;
    }
    // From here the share reported by the package is scaled into the remaining nine tenths:
    // halfway through it, the caller sees 0.1 + 0.9 * 0.5 = 0.55.
    pProgress(built);
    package.cSave(pFileName, [&](double pDone) { pProgress(built + (1 - built) * pDone); });
    // Reached only when the save has returned normally, so the caller sees this last report only
    // after the package's save is done.
    pProgress(1);
}
