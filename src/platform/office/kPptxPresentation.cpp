/*
 * Reads the structure of a PowerPoint package, lets slides and pictures be added, and writes the
 * result as a new package. cNew and cOpen both fill FPackage and then call FReadStructure, which
 * derives the slide list, the layouts and the master's placeholders from it. Slides that came from
 * the file are held only by part name and are linked again unchanged, while added slides are held
 * as data and become XML in cSave. Layouts and pictures go into FPackage as soon as they are
 * added; slide parts and the new slide list exist only in the copy that cSave makes.
 */
#include "platform/office/kPptxPresentation.h"

#include "platform/office/kOfficeError.h"
#include "platform/office/kOfficePicture.h"
#include "platform/office/kOfficeXmlCopier.h"
#include "platform/office/kOfficeXmlReader.h"
#include "platform/office/kfgOfficeXml.h"
#include "platform/office/kfgPptxParts.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QtEndian>

#include <cmath>

namespace {

// Elements of a presentation that follow the slide list, in the file format's order.
const QStringList FAfterSlideList = {
    QStringLiteral("sldSz"), QStringLiteral("notesSz"), QStringLiteral("smartTags"), QStringLiteral("embeddedFontLst"),
    QStringLiteral("custShowLst"), QStringLiteral("photoAlbum"), QStringLiteral("custDataLst"), QStringLiteral("kinsoku"),
    QStringLiteral("defaultTextStyle"), QStringLiteral("modifyVerifier"), QStringLiteral("extLst"),
};
// Elements of a slide master that follow its layout list.
const QStringList FAfterLayoutList = {
    QStringLiteral("transition"), QStringLiteral("timing"), QStringLiteral("hf"), QStringLiteral("txStyles"),
    QStringLiteral("extLst"),
};
// The extension that lists a presentation's sections by slide id.
const QString FSectionsExtension = QStringLiteral("{521415D9-36F7-43E2-AB2F-B90AF26B5E84}");

// A title slide uses "ctrTitle" where other layouts use "title"; both take the slide's title text,
// and a "ctrTitle" in a layout can fall back to the master's "title" box.
bool FIsTitle(const QString& pType)
{
    return pType == QLatin1String("title") || pType == QLatin1String("ctrTitle");
}

// Date, footer and slide number. FSlidePlaceholders leaves them out, and FSlideXml writes the
// footer separately when the slide has one.
bool FIsFooterKind(const QString& pType)
{
    return pType == QLatin1String("dt") || pType == QLatin1String("ftr") || pType == QLatin1String("sldNum");
}

// Rounds to the nearest whole unit, as the file's coordinates are integers; a cast would cut the
// fraction off and shift values such as 0.9999 down to 0.
qint64 FEmu(double pPoints)
{
    return std::llround(pPoints * kPptxEmuPerPoint);
}

// Writes one placeholder shape with its text, one paragraph per line.
void FWritePlaceholder(QXmlStreamWriter& pWriter, int pId, const QString& pName, const QString& pType,
                       const QString& pIndex, const QString& pSize, const QString& pText)
{
    pWriter.writeStartElement(QStringLiteral("p:sp"));
    pWriter.writeStartElement(QStringLiteral("p:nvSpPr"));
    // writeEmptyElement needs no matching writeEndElement: attributes written right after it still
    // belong to it, and the next element closes it. The end calls below therefore pair only with
    // writeStartElement.
    pWriter.writeEmptyElement(QStringLiteral("p:cNvPr"));
    pWriter.writeAttribute(QStringLiteral("id"), QString::number(pId));
    pWriter.writeAttribute(QStringLiteral("name"), pName);
    pWriter.writeStartElement(QStringLiteral("p:cNvSpPr"));
    pWriter.writeEmptyElement(QStringLiteral("a:spLocks"));
    pWriter.writeAttribute(QStringLiteral("noGrp"), QStringLiteral("1"));
    pWriter.writeEndElement();
    pWriter.writeStartElement(QStringLiteral("p:nvPr"));
    pWriter.writeEmptyElement(QStringLiteral("p:ph"));
    // Empty values leave the attribute out altogether, so that the reading program applies the
    // format's default instead of seeing an empty type, size or index.
    if (!pType.isEmpty())
        pWriter.writeAttribute(QStringLiteral("type"), pType);
    if (!pSize.isEmpty())
        pWriter.writeAttribute(QStringLiteral("sz"), pSize);
    if (!pIndex.isEmpty())
        pWriter.writeAttribute(QStringLiteral("idx"), pIndex);
    pWriter.writeEndElement();
    pWriter.writeEndElement();  // nvSpPr
    pWriter.writeEmptyElement(QStringLiteral("p:spPr"));
    pWriter.writeStartElement(QStringLiteral("p:txBody"));
    pWriter.writeEmptyElement(QStringLiteral("a:bodyPr"));
    pWriter.writeEmptyElement(QStringLiteral("a:lstStyle"));
    const QString text = kfgXmlDropInvalid(pText);
    // "\r\n" stands first in the pattern so that a Windows line end counts once: "a\r\nb" gives
    // two paragraphs, not three. Empty text still gives one empty line and so one paragraph, which
    // a text body must have.
    for (const QString& line : text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        pWriter.writeStartElement(QStringLiteral("a:p"));
        // An empty line has no run to carry its language, so the properties go on the paragraph's
        // end mark.
        if (line.isEmpty()) {
            pWriter.writeEmptyElement(QStringLiteral("a:endParaRPr"));
            pWriter.writeAttribute(QStringLiteral("lang"), QStringLiteral("es-ES"));
        } else {
            pWriter.writeStartElement(QStringLiteral("a:r"));
            pWriter.writeEmptyElement(QStringLiteral("a:rPr"));
            pWriter.writeAttribute(QStringLiteral("lang"), QStringLiteral("es-ES"));
            pWriter.writeAttribute(QStringLiteral("dirty"), QStringLiteral("0"));
            pWriter.writeTextElement(QStringLiteral("a:t"), line);
            pWriter.writeEndElement();
        }
        pWriter.writeEndElement();
    }
    pWriter.writeEndElement();  // txBody
    pWriter.writeEndElement();  // sp
}

// pRelationship is the id under which the slide's own relationships list the image part, not a
// file or part name. Position and size come in points and are converted here.
void FWritePicture(QXmlStreamWriter& pWriter, int pId, const kPptxPicture& pPicture, const QString& pRelationship)
{
    pWriter.writeStartElement(QStringLiteral("p:pic"));
    pWriter.writeStartElement(QStringLiteral("p:nvPicPr"));
    pWriter.writeEmptyElement(QStringLiteral("p:cNvPr"));
    pWriter.writeAttribute(QStringLiteral("id"), QString::number(pId));
    pWriter.writeAttribute(QStringLiteral("name"), kfgXmlDropInvalid(pPicture.Name));
    pWriter.writeStartElement(QStringLiteral("p:cNvPicPr"));
    pWriter.writeEmptyElement(QStringLiteral("a:picLocks"));
    pWriter.writeAttribute(QStringLiteral("noChangeAspect"), QStringLiteral("1"));
    pWriter.writeEndElement();
    pWriter.writeEmptyElement(QStringLiteral("p:nvPr"));
    pWriter.writeEndElement();
    kfgXmlWritePictureFill(pWriter, QStringLiteral("p:blipFill"), pRelationship, pPicture.WhiteTransparent);
    kfgXmlWritePictureShape(pWriter, QStringLiteral("p:spPr"), pPicture.Rotation, FEmu(pPicture.Left), FEmu(pPicture.Top),
                            FEmu(pPicture.Width), FEmu(pPicture.Height));
    pWriter.writeEndElement();  // pic
}

// Text that is not a whole number in range, such as an absent attribute or "12.5", gives pDefault
// instead of an error.
qint64 FNumber(const QString& pText, qint64 pDefault)
{
    bool ok = false;
    const qint64 value = pText.toLongLong(&ok);
    return ok ? value : pDefault;
}

}  // namespace

// ---- reading ------------------------------------------------------------------------------

QList<kPptxPresentation::Placeholder> kPptxPresentation::FReadPlaceholders(const QByteArray& pBytes, const QString& pPart)
{
    QList<Placeholder> placeholders;
    kOfficeXmlReader reader(pBytes, pPart);
    // Depth of the shape being read, or 0 outside a shape; the root has depth 1, so 0 can't be
    // mistaken for a real one. An end tag must report the same depth as its start tag for the
    // comparisons below to hold.
    int shapeDepth = 0;
    bool inProperties = false;
    bool isPlaceholder = false;
    Placeholder current;
    while (reader.cNext()) {
        if (reader.cIsStart(u"sp") && shapeDepth == 0) {
            shapeDepth = reader.cDepth();
            current = Placeholder();
            isPlaceholder = false;
        } else if (shapeDepth == 0) {
            continue;
        } else if (reader.cIsEnd(u"sp") && reader.cDepth() == shapeDepth) {
            // Only shapes in which a ph element was seen are kept; ordinary drawings on a layout
            // or master are passed over.
            if (isPlaceholder)
                placeholders << current;
            shapeDepth = 0;
        } else if (reader.cIsStart(u"ph")) {
            isPlaceholder = true;
            // A ph without a type means "obj" in the format. FSlideXml turns "obj" back into a
            // missing attribute when it writes the placeholder.
            current.Type = reader.cHasAttribute(u"type") ? reader.cAttribute(u"type") : QStringLiteral("obj");
            current.Index = reader.cAttribute(u"idx");
            current.Size = reader.cAttribute(u"sz");
        } else if (reader.cIsStart(u"spPr") && reader.cDepth() == shapeDepth + 1) {
            // Only the shape's own properties, one level below it, switch this on. Without the
            // flag, an ext element in some other extension list of the shape would be read as its
            // size.
            inProperties = true;
        } else if (reader.cIsEnd(u"spPr") && reader.cDepth() == shapeDepth + 1) {
            inProperties = false;
        } else if (inProperties && reader.cIsStart(u"off")) {
            current.Box.moveTo(reader.cAttribute(u"x").toDouble() / kPptxEmuPerPoint,
                               reader.cAttribute(u"y").toDouble() / kPptxEmuPerPoint);
            // cTitleBox accepts only boxes with this flag, so a placeholder that gives no position
            // of its own falls back to the master's.
            current.HasBox = true;
        } else if (inProperties && reader.cIsStart(u"ext")) {
            current.Box.setSize(QSizeF(reader.cAttribute(u"cx").toDouble() / kPptxEmuPerPoint,
                                       reader.cAttribute(u"cy").toDouble() / kPptxEmuPerPoint));
        }
    }
    return placeholders;
}

void kPptxPresentation::cNew()
{
    // Starts from an empty package, so no part of an earlier presentation is left beside the new
    // ones.
    FPackage = kOfficePackage();
    kfgPptxBuildNew(FPackage, DefaultWidth, DefaultHeight);
    FReadStructure();
}

void kPptxPresentation::cOpen(const QString& pFileName, const kOfficeZipBounds& pBounds)
{
    // Loaded into a local package first: when cLoad throws, FPackage and the slides read from it
    // are still the old ones.
    kOfficePackage package;
    package.cLoad(pFileName, pBounds);
    FPackage = package;
    FReadStructure();
}

// Rebuilds all the fields derived from FPackage. It clears FSlides, so it can't be used to refresh
// the layouts once slides have been added; cEnsureLayout appends to FLayouts itself for that
// reason.
void kPptxPresentation::FReadStructure()
{
    FSlides.clear();
    FLayouts.clear();
    FMasterPlaceholders.clear();
    FPresentationPart = FPackage.cTargetOf(QString(), QStringLiteral("/officeDocument"));
    if (FPresentationPart.isEmpty() || !FPackage.cHasPart(FPresentationPart))
        throw kOfficeError(QStringLiteral("No presentation in the package"));
    const kOfficeRelationships relationships = FPackage.cRelationships(FPresentationPart);
    // Turns a relationship id found in pSource into a part name. An unknown id, an external target
    // or a part that isn't in the package throws, so each slide, master and layout name taken from
    // it points at a part that exists.
    auto partOf = [&](const kOfficeRelationships& pRelationships, const QString& pSource, const QString& pId) {
        const kOfficeRelationship* item = pRelationships.cById(pId);
        if (!item || item->External)
            throw kOfficeError(QStringLiteral("Missing relationship ") + pId + QStringLiteral(" in ") + pSource);
        const QString part = kOfficeRelationships::cResolve(pSource, item->Target);
        if (!FPackage.cHasPart(part))
            throw kOfficeError(QStringLiteral("Missing part ") + part);
        return part;
    };

    QStringList masters;
    FWidth = DefaultWidth;
    FHeight = DefaultHeight;
    // Floor for the highest id seen. If the file holds nothing above it, the first layout added
    // gets 2147483649.
    FLastLayoutId = 2147483648LL;
    {
        kOfficeXmlReader reader(FPackage.cPart(FPresentationPart), FPresentationPart);
        bool isPresentation = false;
        while (reader.cNext()) {
            if (!reader.cIsStart())
                continue;
            // The root is only noted here and judged after the loop, so a document with another
            // root is read through and then refused.
            if (reader.cDepth() == 1)
                isPresentation = reader.cName() == u"presentation";
            else if (reader.cName() == u"sldMasterId") {
                // The element carries two ids: the one in the relationship namespace leads to the
                // part, the plain one is a number within the presentation.
                masters << partOf(relationships, FPresentationPart, reader.cAttribute(kPptxNsR, u"id"));
                // Masters and layouts draw their numbers from one range, so master ids count
                // towards the highest one too.
                FLastLayoutId = qMax(FLastLayoutId, FNumber(reader.cAttribute(u"id"), 0));
            } else if (reader.cName() == u"sldId") {
                // Slides are not parsed. KeptPart alone makes cSave link the old part again, with
                // its content untouched.
                kPptxSlide slide;
                slide.KeptPart = partOf(relationships, FPresentationPart, reader.cAttribute(kPptxNsR, u"id"));
                FSlides.push_back(slide);
            } else if (reader.cName() == u"sldSz" && reader.cDepth() == 2) {
                // A missing or unreadable size becomes the default, and any other is forced into
                // the bounds: a width of 100 becomes 914400. Layouts added later are built for
                // this size.
                FWidth = qBound<qint64>(qint64(914400), FNumber(reader.cAttribute(u"cx"), DefaultWidth), qint64(51206400));
                FHeight = qBound<qint64>(qint64(914400), FNumber(reader.cAttribute(u"cy"), DefaultHeight), qint64(51206400));
            }
        }
        if (!isPresentation)
            throw kOfficeError(QStringLiteral("No presentation in the package"));
    }
    if (masters.isEmpty())
        throw kOfficeError(QStringLiteral("No slide master in the presentation"));
    // The first master is the working one: layouts and placeholders are taken from it alone, and
    // new layouts are attached to it.
    FMasterPart = masters.first();
    for (const QString& master : masters) {
        const kOfficeRelationships masterRelationships = FPackage.cRelationships(master);
        const QByteArray bytes = FPackage.cPart(master);
        kOfficeXmlReader reader(bytes, master);
        while (reader.cNext()) {
            if (!reader.cIsStart(u"sldLayoutId"))
                continue;
            // This must come before the test for the first master, as the layout ids of the other
            // masters are in use as well and a new layout must not repeat one.
            FLastLayoutId = qMax(FLastLayoutId, FNumber(reader.cAttribute(u"id"), 0));
            if (master != FMasterPart)
                continue;
            Layout layout;
            layout.Part = partOf(masterRelationships, master, reader.cAttribute(kPptxNsR, u"id"));
            const QByteArray layoutBytes = FPackage.cPart(layout.Part);
            kOfficeXmlReader root(layoutBytes, layout.Part);
            // Only the root's start tag is needed for the type, so the loop stops there;
            // FReadPlaceholders then reads the same bytes from the beginning.
            while (root.cNext())
                if (root.cIsStart()) {
                    layout.Type = root.cHasAttribute(u"type") ? root.cAttribute(u"type") : QStringLiteral("cust");
                    break;
                }
            layout.Placeholders = FReadPlaceholders(layoutBytes, layout.Part);
            FLayouts << layout;
        }
        if (master == FMasterPart)
            FMasterPlaceholders = FReadPlaceholders(bytes, master);
    }
}

// Null when the part is not a layout of the first master, so callers have to check. The pointer
// leads into FLayouts and must not be kept across cEnsureLayout, which may append to that list.
const kPptxPresentation::Layout* kPptxPresentation::FLayout(const QString& pPart) const
{
    for (const Layout& layout : FLayouts)
        if (layout.Part == pPart)
            return &layout;
    return nullptr;
}

// The first match in the master's order wins when several layouts have the same type.
const kPptxPresentation::Layout* kPptxPresentation::FLayoutOfType(const QString& pType) const
{
    for (const Layout& layout : FLayouts)
        if (layout.Type == pType)
            return &layout;
    return nullptr;
}

QList<kPptxPresentation::Placeholder> kPptxPresentation::FSlidePlaceholders(const Layout& pLayout) const
{
    // A new slide gets its layout's placeholders, but not the date, footer and number ones.
    QList<Placeholder> shown;
    // The order of the layout is kept, because FSlideXml gives the subtitle to the placeholder at
    // position 1 of this list and cHasSecondPlaceholder counts the same list.
    for (const Placeholder& placeholder : pLayout.Placeholders)
        if (!FIsFooterKind(placeholder.Type))
            shown << placeholder;
    return shown;
}

// ---- changing -----------------------------------------------------------------------------

void kPptxPresentation::cDropSlides()
{
    // Only the list is emptied; the old slide parts stay in FPackage, and a later cSave no longer
    // links them to the presentation.
    FSlides.clear();
}

// Makes sure the first master has a layout of the wanted kind. A new one needs four things that
// must agree: the part itself, its relationship to the master, the master's relationship to it,
// and an entry in the master's layout list. Does nothing when a layout of that type exists, so it
// can be called before every use.
void kPptxPresentation::cEnsureLayout(int pLayout)
{
    const QString type = kfgPptxLayoutType(pLayout);
    if (type.isEmpty())
        throw kOfficeError(QStringLiteral("Unknown slide layout %1").arg(pLayout));
    if (FLayoutOfType(type))
        return;
    const QString part = FPackage.cFreePartName(QStringLiteral("ppt/slideLayouts/slideLayout%1.xml"));
    const QByteArray bytes = kfgPptxLayoutXml(type, FWidth, FHeight);
    FPackage.cSetPart(part, bytes, kPptxTypeBase + QStringLiteral("slideLayout+xml"));
    kOfficeRelationships layoutRelationships;
    layoutRelationships.cAdd(kPptxRelBase + QStringLiteral("slideMaster"), kOfficeRelationships::cRelative(part, FMasterPart));
    FPackage.cSetRelationships(part, layoutRelationships);
    kOfficeRelationships masterRelationships = FPackage.cRelationships(FMasterPart);
    // This id goes into the list entry below; it is what ties the entry to the new part when the
    // master is read again.
    const QString id = masterRelationships.cAdd(kPptxRelBase + QStringLiteral("slideLayout"),
                                                 kOfficeRelationships::cRelative(FMasterPart, part));
    FPackage.cSetRelationships(FMasterPart, masterRelationships);

    // The master's layout list gets the new layout at its end.
    const QString layoutId = QString::number(++FLastLayoutId);
    kOfficeXmlCopier copier(FPackage.cPart(FMasterPart), FMasterPart);
    auto writeEntry = [&] {
        copier.cStartElement(kPptxNsP, QStringLiteral("p"), QStringLiteral("sldLayoutId"));
        copier.cWriter().writeAttribute(QStringLiteral("id"), layoutId);
        copier.cAttribute(kPptxNsR, QStringLiteral("r"), QStringLiteral("id"), id);
        copier.cEndElement();
    };
    // Allows one insertion only. Without it, a master with a layout list would get a second list
    // in front of its txStyles element.
    bool written = false;
    while (copier.cNext()) {
        kOfficeXmlReader& reader = copier.cReader();
        // An existing list gets the entry just before its end tag, and so after its present
        // entries.
        if (!written && reader.cIsEnd(u"sldLayoutIdLst") && reader.cDepth() == 2) {
            writeEntry();
            written = true;
        } else if (!written
                   && ((reader.cIsStart() && reader.cDepth() == 2 && FAfterLayoutList.contains(reader.cName().toString()))
                       || (reader.cIsEnd() && reader.cDepth() == 1))) {
            // The master has no list yet. One is put before the first element that has to follow
            // it or, when there is none, before the root's end tag, since the format fixes the
            // order of these elements.
            copier.cStartElement(kPptxNsP, QStringLiteral("p"), QStringLiteral("sldLayoutIdLst"));
            writeEntry();
            copier.cEndElement();
            written = true;
        }
        copier.cCopy();
    }
    FPackage.cSetPart(FMasterPart, copier.cResult());
    // Added by hand so that the layout can be found at once, without a new FReadStructure.
    FLayouts << Layout{part, type, FReadPlaceholders(bytes, part)};
}

// pIndex counts from 1, and one past the last appends: with three slides, 4 is accepted and 5
// throws. The reference returned is to the slide within FSlides, so what the caller sets through
// it reaches cSave; don't keep it across another insertion.
kPptxSlide& kPptxPresentation::cAddSlide(int pIndex, int pLayout)
{
    if (pIndex < 1 || pIndex > cSlideCount() + 1)
        throw kOfficeError(QStringLiteral("Slide index out of range"));
    // Has to run before the lookup: it throws for an unknown layout number and otherwise leaves a
    // layout of that type in place, which is why the pointer is used without a check.
    cEnsureLayout(pLayout);
    const Layout* layout = FLayoutOfType(kfgPptxLayoutType(pLayout));
    kPptxSlide slide;
    slide.LayoutPart = layout->Part;
    const QList<Placeholder> placeholders = FSlidePlaceholders(*layout);
    // A slide starts with a title exactly when its layout offers a title placeholder.
    for (const Placeholder& placeholder : placeholders)
        slide.HasTitle = slide.HasTitle || FIsTitle(placeholder.Type);
    return *FSlides.insert(FSlides.begin() + (pIndex - 1), slide);
}

kPptxSlide& kPptxPresentation::cSlide(int pIndex)
{
    if (pIndex < 1 || pIndex > cSlideCount())
        throw kOfficeError(QStringLiteral("Slide index out of range"));
    return FSlides[static_cast<size_t>(pIndex - 1)];
}

// False for a slide whose layout is not known here. Date, footer and number don't count: a layout
// with title, body, date and footer has two placeholders and gives true.
bool kPptxPresentation::cHasSecondPlaceholder(const kPptxSlide& pSlide) const
{
    const Layout* layout = FLayout(pSlide.LayoutPart);
    return layout && FSlidePlaceholders(*layout).size() >= 2;
}

// Looks in the slide's layout first and then in the master, as a layout may leave the position to
// its master. pBox is changed only when the result is true. The box is in points.
bool kPptxPresentation::cTitleBox(const kPptxSlide& pSlide, QRectF& pBox) const
{
    if (!pSlide.HasTitle)
        return false;
    const Layout* layout = FLayout(pSlide.LayoutPart);
    if (layout)
        for (const Placeholder& placeholder : layout->Placeholders)
            if (FIsTitle(placeholder.Type) && placeholder.HasBox) {
                pBox = placeholder.Box;
                return true;
            }
    for (const Placeholder& placeholder : FMasterPlaceholders)
        if (FIsTitle(placeholder.Type) && placeholder.HasBox) {
            pBox = placeholder.Box;
            return true;
        }
    return false;
}

kPptxPicture& kPptxPresentation::cAddPicture(kPptxSlide& pSlide, const QString& pFileName, double pLeft, double pTop,
                                             double pWidth, double pHeight)
{
    // Read before anything is changed, so a picture that fails to load leaves the package and the
    // slide as they were.
    const kOfficePicture read = kOfficePicture::cRead(pFileName);
    const QByteArray& bytes = read.Bytes;
    const QString& extension = read.Extension;
    const QString& type = read.ContentType;
    kPptxPicture picture;
    picture.UnscaledWidth = read.UnscaledWidth;
    picture.UnscaledHeight = read.UnscaledHeight;
    // Media parts get their content type by file extension, so one default entry serves all
    // pictures of that kind and cSetPart below needs no type.
    if (!FPackage.ContentTypes.cHasDefault(extension))
        FPackage.ContentTypes.cAddDefault(extension, type);
    // Each call stores a part of its own, even for a file added before. The part is not linked to
    // a slide until cSave writes the relationships.
    picture.MediaPart = FPackage.cFreePartName(QStringLiteral("ppt/media/image%1.") + extension);
    FPackage.cSetPart(picture.MediaPart, bytes);
    picture.Left = pLeft;
    picture.Top = pTop;
    picture.Width = pWidth;
    picture.Height = pHeight;
    pSlide.Pictures.push_back(picture);
    return pSlide.Pictures.back();
}

// ---- writing ------------------------------------------------------------------------------

QByteArray kPptxPresentation::FSlideXml(const kPptxSlide& pSlide, const QStringList& pPictureIds) const
{
    // pPictureIds runs parallel to pSlide.Pictures: the id at position i is the relationship of
    // picture i. cSave builds both the ids and the relationships, and calls this only for slides
    // without a KeptPart.
    QByteArray bytes;
    QXmlStreamWriter writer(&bytes);
    kfgXmlStartPart(writer);
    writer.writeStartElement(QStringLiteral("p:sld"));
    writer.writeAttribute(QStringLiteral("xmlns:a"), kPptxNsA);
    writer.writeAttribute(QStringLiteral("xmlns:r"), kPptxNsR);
    writer.writeAttribute(QStringLiteral("xmlns:p"), kPptxNsP);
    writer.writeStartElement(QStringLiteral("p:cSld"));
    writer.writeStartElement(QStringLiteral("p:spTree"));
    writer.writeStartElement(QStringLiteral("p:nvGrpSpPr"));
    writer.writeEmptyElement(QStringLiteral("p:cNvPr"));
    writer.writeAttribute(QStringLiteral("id"), QStringLiteral("1"));
    writer.writeAttribute(QStringLiteral("name"), QString());
    writer.writeEmptyElement(QStringLiteral("p:cNvGrpSpPr"));
    writer.writeEmptyElement(QStringLiteral("p:nvPr"));
    writer.writeEndElement();
    writer.writeStartElement(QStringLiteral("p:grpSpPr"));
    writer.writeStartElement(QStringLiteral("a:xfrm"));
    // Two passes write off, ext, chOff and chExt, in the order the format wants. All are zero, so
    // the slide's root group neither moves nor scales its shapes.
    for (const char* name : {"a:off", "a:chOff"}) {
        writer.writeEmptyElement(QString::fromLatin1(name));
        writer.writeAttribute(QStringLiteral("x"), QStringLiteral("0"));
        writer.writeAttribute(QStringLiteral("y"), QStringLiteral("0"));
        writer.writeEmptyElement(QString::fromLatin1(name) == QLatin1String("a:off") ? QStringLiteral("a:ext") : QStringLiteral("a:chExt"));
        writer.writeAttribute(QStringLiteral("cx"), QStringLiteral("0"));
        writer.writeAttribute(QStringLiteral("cy"), QStringLiteral("0"));
    }
    writer.writeEndElement();
    writer.writeEndElement();  // grpSpPr

    // The root group has taken id 1. Each shape written raises the number, which keeps the ids
    // unique on the slide, and names use id - 1: a title, a subtitle and a footer become "Title
    // 1", "Subtitle 2" and "Footer 3".
    int id = 2;
    const Layout* layout = FLayout(pSlide.LayoutPart);
    const QList<Placeholder> placeholders = layout ? FSlidePlaceholders(*layout) : QList<Placeholder>();
    bool titleWritten = false;
    for (int i = 0; i < placeholders.size(); ++i) {
        const Placeholder& placeholder = placeholders[i];
        QString text;
        QString name = QStringLiteral("Placeholder %1").arg(id - 1);
        if (FIsTitle(placeholder.Type) && !titleWritten) {
            // A title that was taken off the slide is skipped without using up an id. The position
            // i still moves on, so the subtitle stays with the layout's second placeholder.
            if (!pSlide.HasTitle)
                continue;
            text = pSlide.Title;
            name = QStringLiteral("Title %1").arg(id - 1);
            titleWritten = true;
        } else if (i == 1) {
            // The second placeholder takes the subtitle text whatever its type; later ones are
            // written empty.
            text = pSlide.Subtitle;
            name = QStringLiteral("Subtitle %1").arg(id - 1);
        }
        // "obj" is the format's default and is written as no type, the reverse of what
        // FReadPlaceholders does.
        FWritePlaceholder(writer, id, name, placeholder.Type == QLatin1String("obj") ? QString() : placeholder.Type,
                          placeholder.Index, placeholder.Size, text);
        ++id;
    }
    // The slide has a title but its layout offers no place for one, or the layout is unknown; the
    // text is still written, as a plain title placeholder.
    if (pSlide.HasTitle && !titleWritten) {
        FWritePlaceholder(writer, id, QStringLiteral("Title %1").arg(id - 1), QStringLiteral("title"), QString(), QString(),
                          pSlide.Title);
        ++id;
    }
    if (pSlide.HasFooter) {
        // The footer placeholder's index as the layout, else the master, gives it.
        auto footerIndex = [](const QList<Placeholder>& pList) {
            for (const Placeholder& placeholder : pList)
                if (placeholder.Type == QLatin1String("ftr") && !placeholder.Index.isEmpty())
                    return placeholder.Index;
            return QString();
        };
        // An index ties the footer to its counterpart on the layout. The search goes from layout
        // to master, and "11" is used when neither gives one.
        QString index = layout ? footerIndex(layout->Placeholders) : QString();
        if (index.isEmpty())
            index = footerIndex(FMasterPlaceholders);
        if (index.isEmpty())
            index = QStringLiteral("11");
        FWritePlaceholder(writer, id, QStringLiteral("Footer %1").arg(id - 1), QStringLiteral("ftr"), index,
                          QStringLiteral("quarter"), pSlide.Footer);
        ++id;
    }
    // QStringList::value gives an empty string past the end, so a list of ids that is too short
    // doesn't read out of range.
    for (size_t i = 0; i < pSlide.Pictures.size(); ++i)
        FWritePicture(writer, id++, pSlide.Pictures[i], pPictureIds.value(static_cast<qsizetype>(i)));

    writer.writeEndElement();  // spTree
    writer.writeEndElement();  // cSld
    writer.writeStartElement(QStringLiteral("p:clrMapOvr"));
    writer.writeEmptyElement(QStringLiteral("a:masterClrMapping"));
    writer.writeEndElement();
    writer.writeEndElement();  // sld
    writer.writeEndDocument();
    return bytes;
}

// Copies the presentation part token by token, with the slide list replaced by one made from
// pSlideIds in their order. It reads from FPackage, which cSave leaves alone, so each save starts
// from the same text.
QByteArray kPptxPresentation::FPresentationXml(const QStringList& pSlideIds) const
{
    kOfficeXmlCopier copier(FPackage.cPart(FPresentationPart), FPresentationPart);
    auto writeList = [&] {
        // Without slides the list element is left out rather than written empty.
        if (pSlideIds.isEmpty())
            return;
        copier.cStartElement(kPptxNsP, QStringLiteral("p"), QStringLiteral("sldIdLst"));
        for (int i = 0; i < pSlideIds.size(); ++i) {
            copier.cStartElement(kPptxNsP, QStringLiteral("p"), QStringLiteral("sldId"));
            // Numbers are given afresh by position: the first slide gets 256 and the third 258,
            // whatever they had in the file.
            copier.cWriter().writeAttribute(QStringLiteral("id"), QString::number(256 + i));
            copier.cAttribute(kPptxNsR, QStringLiteral("r"), QStringLiteral("id"), pSlideIds[i]);
            copier.cEndElement();
        }
        copier.cEndElement();
    };
    bool written = false;
    while (copier.cNext()) {
        kOfficeXmlReader& reader = copier.cReader();
        if (reader.cIsStart() && reader.cDepth() == 2 && reader.cName() == u"sldIdLst") {
            // The old list is dropped whole and the new one takes its place. The continue matters:
            // after the skip the reader stands at the list's end, which must not be copied.
            reader.cSkipElement();
            writeList();
            written = true;
            continue;
        }
        // Custom shows and sections name slides by the relationship ids and slide ids that are
        // given anew here.
        if ((reader.cIsStart(u"custShowLst") && reader.cDepth() == 2)
            || (reader.cIsStart(u"ext") && reader.cAttribute(u"uri") == FSectionsExtension)) {
            reader.cSkipElement();
            continue;
        }
        // Reached with written still false when the file had no list before this point. The new
        // one goes before the first element that must follow it, or before the root's end tag.
        if (!written
            && ((reader.cIsStart() && reader.cDepth() == 2 && FAfterSlideList.contains(reader.cName().toString()))
                || (reader.cIsEnd() && reader.cDepth() == 1))) {
            writeList();
            written = true;
        }
        copier.cCopy();
    }
    return copier.cResult();
}

void kPptxPresentation::cSave(const QString& pFileName) const
{
    // All changes go into a copy, so the object stays as it was and can be edited and saved again.
    kOfficePackage package = FPackage;
    kOfficeRelationships relationships = package.cRelationships(FPresentationPart);
    // Old slide links are removed before new ones are added, or dropped slides would stay
    // attached. The leading slash and the match at the end spare types such as "/slideLayout" and
    // "/slideMaster".
    relationships.Items.removeIf([](const kOfficeRelationship& item) { return item.Type.endsWith(QStringLiteral("/slide")); });
    QStringList slideIds;
    for (const kPptxSlide& slide : FSlides) {
        QString part = slide.KeptPart;
        if (part.isEmpty()) {
            // The name is sought in the copy, where the slides written earlier in this loop are
            // already stored, so two new slides can't get the same one.
            part = package.cFreePartName(QStringLiteral("ppt/slides/slide%1.xml"));
            kOfficeRelationships slideRelationships;
            slideRelationships.cAdd(kPptxRelBase + QStringLiteral("slideLayout"),
                                    kOfficeRelationships::cRelative(part, slide.LayoutPart));
            // Filled in the order of slide.Pictures, as FSlideXml matches ids and pictures by
            // position.
            QStringList pictureIds;
            for (const kPptxPicture& picture : slide.Pictures)
                pictureIds << slideRelationships.cAdd(kPptxRelBase + QStringLiteral("image"),
                                                      kOfficeRelationships::cRelative(part, picture.MediaPart));
            package.cSetPart(part, FSlideXml(slide, pictureIds), kPptxTypeBase + QStringLiteral("slide+xml"));
            package.cSetRelationships(part, slideRelationships);
        }
        // Kept and new slides are linked alike, in the order of FSlides. The presentation part can
        // be written only after the loop, when all these ids are known.
        slideIds << relationships.cAdd(kPptxRelBase + QStringLiteral("slide"),
                                       kOfficeRelationships::cRelative(FPresentationPart, part));
    }
    package.cSetRelationships(FPresentationPart, relationships);
    package.cSetPart(FPresentationPart, FPresentationXml(slideIds));
    package.cDropUnreachable();
    package.cSave(pFileName);
}
