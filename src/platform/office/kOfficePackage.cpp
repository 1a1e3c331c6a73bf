/*
 * Keeps a whole package in memory and lets callers look up, replace, remove and save its parts.
 * Three containers must change together: FNames maps a lower-case name to the stored spelling,
 * FParts holds the bytes under that spelling, and FOrder keeps the sequence for saving. Callers'
 * names go through FKey, so lookups ignore case and one leading slash. Relationships are not
 * cached: each request parses the .rels part anew, and changes go back as an ordinary part.
 */
#include "platform/office/kOfficePackage.h"

#include "platform/office/kOfficeError.h"
#include "platform/office/kOfficeXmlReader.h"
#include "platform/office/kOfficeZipWriter.h"

#include <QSet>

namespace {

QString FNoSlash(const QString& pPart)
{
    return pPart.startsWith(QLatin1Char('/')) ? pPart.mid(1) : pPart;
}

bool FIsXmlPart(const QString& pPart)
{
    return pPart.endsWith(QStringLiteral(".xml"), Qt::CaseInsensitive)
           || pPart.endsWith(QStringLiteral(".rels"), Qt::CaseInsensitive);
}

}  // namespace

// An empty result means that there is no such part; "/PPT/Slide1.xml" finds a part stored as
// "ppt/slide1.xml".
QString kOfficePackage::FKey(const QString& pPart) const
{
    return FNames.value(FNoSlash(pPart).toLower());
}

void kOfficePackage::cLoad(const QString& pFileName, const kOfficeZipBounds& pBounds)
{
    kOfficeZipReader zip(pBounds);
    zip.cOpen(pFileName);
    if (!zip.cContains(kOfficeContentTypes::PartName))
        throw kOfficeError(QStringLiteral("No content types in ") + pFileName);
    // Opening and the check above come first, so a file refused there leaves the package held so
    // far untouched.
    FNames.clear();
    FParts.clear();
    FOrder.clear();
    ContentTypes = kOfficeContentTypes::cFromXml(zip.cRead(kOfficeContentTypes::PartName));
    for (const QString& name : zip.cNames()) {
        // The content types live parsed in ContentTypes and cSave writes them itself; kept as a
        // part too, they would be saved twice.
        if (name.compare(kOfficeContentTypes::PartName, Qt::CaseInsensitive) == 0)
            continue;
        const QByteArray bytes = zip.cRead(name);
        // A document type declaration can only stand before the root element: every XML part's
        // prolog is read here, so a DTD anywhere refuses the whole file before any of it is used.
        if (FIsXmlPart(name))
            kOfficeXmlReader::cCheckProlog(bytes, name);
        FNames.insert(name.toLower(), name);
        FParts.insert(name, bytes);
        FOrder << name;
    }
}

void kOfficePackage::cSave(const QString& pFileName, const std::function<void(double pDone)>& pProgress) const
{
    kOfficeZipWriter zip;
    zip.cAdd(kOfficeContentTypes::PartName, ContentTypes.cToXml());
    // FOrder gives the sequence because a QHash has no dependable one; loaded parts keep their
    // places and new ones follow.
    for (const QString& name : FOrder)
        zip.cAdd(name, FParts.value(name));
    zip.cSave(pFileName, pProgress);
}

bool kOfficePackage::cHasPart(const QString& pPart) const
{
    return !FKey(pPart).isEmpty();
}

QByteArray kOfficePackage::cPart(const QString& pPart) const
{
    const QString key = FKey(pPart);
    if (key.isEmpty())
        throw kOfficeError(QStringLiteral("Part not found: ") + pPart);
    return FParts.value(key);
}

void kOfficePackage::cSetPart(const QString& pPart, const QByteArray& pBytes, const QString& pContentType)
{
    QString key = FKey(pPart);
    // An existing part keeps its stored spelling and its place in the order; only its bytes
    // change.
    if (key.isEmpty()) {
        key = FNoSlash(pPart);
        FNames.insert(key.toLower(), key);
        FOrder << key;
    }
    FParts.insert(key, pBytes);
    // cTypeOf already counts the extension's default, so an override is added only where the two
    // differ. An empty type leaves the content types alone.
    if (!pContentType.isEmpty() && ContentTypes.cTypeOf(key) != pContentType)
        ContentTypes.cAddOverride(key, pContentType);
}

void kOfficePackage::cRemovePart(const QString& pPart)
{
    const QString key = FKey(pPart);
    if (key.isEmpty())
        return;
    FParts.remove(key);
    FNames.remove(key.toLower());
    FOrder.removeAll(key);
    ContentTypes.cRemoveOverride(key);
    // For "ppt/slides/slide1.xml" this is "ppt/slides/_rels/slide1.xml.rels". The recursion ends
    // at the first name that has no .rels part of its own. Relationships of other parts that point
    // here stay.
    const QString rels = FKey(kOfficeRelationships::cRelsPartOf(key));
    if (!rels.isEmpty())
        cRemovePart(rels);
}

QStringList kOfficePackage::cPartNames() const
{
    return FOrder;
}

kOfficeRelationships kOfficePackage::cRelationships(const QString& pSource) const
{
    const QString rels = kOfficeRelationships::cRelsPartOf(FNoSlash(pSource));
    if (!cHasPart(rels))
        return kOfficeRelationships();
    return kOfficeRelationships::cFromXml(cPart(rels), rels);
}

void kOfficePackage::cSetRelationships(const QString& pSource, const kOfficeRelationships& pRelationships)
{
    cSetPart(kOfficeRelationships::cRelsPartOf(FNoSlash(pSource)), pRelationships.cToXml());
    // The part was set without a content type, so its type has to come from the extension's
    // default.
    if (!ContentTypes.cHasDefault(QStringLiteral("rels")))
        ContentTypes.cAddDefault(QStringLiteral("rels"), QStringLiteral("application/vnd.openxmlformats-package.relationships+xml"));
}

QString kOfficePackage::cTargetOf(const QString& pSource, const QString& pTypeEnd) const
{
    // The list must stay in a local variable, because item points into it. Only the first match
    // counts: if it is external, later ones are not tried.
    const kOfficeRelationships relationships = cRelationships(pSource);
    const kOfficeRelationship* item = relationships.cFirstOfType(pTypeEnd);
    if (!item || item->External)
        return QString();
    return kOfficeRelationships::cResolve(FNoSlash(pSource), item->Target);
}

QString kOfficePackage::cFreePartName(const QString& pPattern) const
{
    // With slide1 and slide3 present this gives slide2. Nothing is reserved: the same name comes
    // back until a part is set under it.
    for (int number = 1;; ++number) {
        const QString name = pPattern.arg(number);
        if (!cHasPart(name))
            return name;
    }
}

void kOfficePackage::cDropUnreachable()
{
    QSet<QString> reached;
    // The empty name stands for the package itself, where the walk starts. The walk ends before
    // the first removal, so a target that makes cResolve throw leaves all parts in place.
    QStringList pending{QString()};
    while (!pending.isEmpty()) {
        const QString source = pending.takeLast();
        for (const kOfficeRelationship& item : cRelationships(source).Items) {
            if (item.External)
                continue;
            // FKey gives the stored spelling, which the exact comparison with FOrder below needs.
            // The test on reached also ends cycles, such as two parts that point at each other.
            const QString key = FKey(kOfficeRelationships::cResolve(source, item.Target));
            if (key.isEmpty() || reached.contains(key))
                continue;
            reached.insert(key);
            pending << key;
        }
    }
    const QStringList names = FOrder;
    for (const QString& name : names) {
        if (reached.contains(name))
            continue;
        // A .rels part stays while the part it belongs to stays.
        if (name.endsWith(QStringLiteral(".rels"), Qt::CaseInsensitive)) {
            if (name.compare(QStringLiteral("_rels/.rels"), Qt::CaseInsensitive) == 0)
                continue;
            const qsizetype at = name.lastIndexOf(QStringLiteral("_rels/"));
            // For "ppt/slides/_rels/slide1.xml.rels" at is 11: "ppt/slides/" plus
            // "slide1.xml.rels" less its last five characters gives "ppt/slides/slide1.xml". An
            // owner already removed yields an empty key, which reached never holds.
            const QString owner = name.left(at) + name.mid(at + 6).chopped(5);
            if (reached.contains(FKey(owner)))
                continue;
        }
        if (FParts.contains(name)) {
            FParts.remove(name);
            FNames.remove(name.toLower());
            FOrder.removeAll(name);
            ContentTypes.cRemoveOverride(name);
        }
    }
}
