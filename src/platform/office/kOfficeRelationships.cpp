/*
 * Turns a .rels part into a list of relationships and back, and does the path arithmetic between
 * part names and relationship targets. Lookups search Items in list order, so the first match
 * wins. The path functions work on text alone and do not check that a part exists; cRelative
 * builds the kind of relative target that cResolve turns back into a part name.
 */
#include "platform/office/kOfficeRelationships.h"

#include "platform/office/kOfficeError.h"
#include "platform/office/kOfficeXmlReader.h"
#include "platform/office/kfgOfficeXml.h"

#include <QStringList>
#include <QUrl>
#include <QXmlStreamWriter>

namespace {

const QString FRelationshipsNs = QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships");

// Gives the folder without its closing slash, or an empty string for a part at the package root.
QString FFolderOf(const QString& pPart)
{
    const qsizetype slash = pPart.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : pPart.left(slash);
}

}  // namespace

QString kOfficeRelationships::cAdd(const QString& pType, const QString& pTarget)
{
    // Counting starts after the list's size and steps over ids in use: with rId1 and rId3 present
    // it tries rId3, finds it taken and returns rId4.
    int number = Items.size() + 1;
    while (cById(QStringLiteral("rId%1").arg(number)))
        ++number;
    const QString id = QStringLiteral("rId%1").arg(number);
    Items.append({id, pType, pTarget, false});
    return id;
}

// The pointer leads into Items, so do not hold it across a cAdd, a cRemove or another change of
// the list.
const kOfficeRelationship* kOfficeRelationships::cById(const QString& pId) const
{
    for (const auto& item : Items)
        if (item.Id == pId)
            return &item;
    return nullptr;
}

const kOfficeRelationship* kOfficeRelationships::cFirstOfType(const QString& pTypeEnd) const
{
    // The comparison is case-sensitive and the slash in pTypeEnd matters: "Master" would match
    // both a ".../slideMaster" and a ".../notesMaster" type, "/slideMaster" only the first.
    for (const auto& item : Items)
        if (item.Type.endsWith(pTypeEnd))
            return &item;
    return nullptr;
}

void kOfficeRelationships::cRemove(const QString& pId)
{
    // Removes every entry with that id, and does nothing when there is none.
    Items.removeIf([&](const kOfficeRelationship& item) { return item.Id == pId; });
}

QByteArray kOfficeRelationships::cToXml() const
{
    QByteArray bytes;
    QXmlStreamWriter writer(&bytes);
    kfgXmlStartPart(writer);
    // Declared before the root is started, the namespace lands on the root as the default one, and
    // the elements need no prefix.
    writer.writeDefaultNamespace(FRelationshipsNs);
    writer.writeStartElement(FRelationshipsNs, QStringLiteral("Relationships"));
    for (const auto& item : Items) {
        writer.writeEmptyElement(FRelationshipsNs, QStringLiteral("Relationship"));
        writer.writeAttribute(QStringLiteral("Id"), item.Id);
        writer.writeAttribute(QStringLiteral("Type"), item.Type);
        writer.writeAttribute(QStringLiteral("Target"), item.Target);
        // Internal relationships get no TargetMode; cFromXml reads its absence as internal.
        if (item.External)
            writer.writeAttribute(QStringLiteral("TargetMode"), QStringLiteral("External"));
    }
    writer.writeEndElement();
    writer.writeEndDocument();
    return bytes;
}

kOfficeRelationships kOfficeRelationships::cFromXml(const QByteArray& pBytes, const QString& pPart)
{
    kOfficeRelationships relationships;
    kOfficeXmlReader reader(pBytes, pPart);
    bool root = false;
    while (reader.cNext()) {
        if (!reader.cIsStart())
            continue;
        if (reader.cDepth() == 1) {
            if (reader.cName() != u"Relationships")
                throw kOfficeError(QStringLiteral("Not a relationships part: ") + pPart);
            root = true;
        } else if (reader.cIsStart(u"Relationship")) {
            kOfficeRelationship item;
            // An attribute that is missing arrives as an empty string.
            item.Id = reader.cAttribute(u"Id");
            item.Type = reader.cAttribute(u"Type");
            item.Target = reader.cAttribute(u"Target");
            item.External = reader.cAttribute(u"TargetMode").compare(QStringLiteral("External"), Qt::CaseInsensitive) == 0;
            relationships.Items.append(item);
        }
    }
    if (!root)
        throw kOfficeError(QStringLiteral("Not a relationships part: ") + pPart);
    return relationships;
}

QString kOfficeRelationships::cRelsPartOf(const QString& pPart)
{
    if (pPart.isEmpty())
        return QStringLiteral("_rels/.rels");
    const QString folder = FFolderOf(pPart);
    // A part at the root has no slash to step over: "book.xml" gives "_rels/book.xml.rels".
    const QString name = pPart.mid(folder.isEmpty() ? 0 : folder.size() + 1);
    return (folder.isEmpty() ? QString() : folder + QLatin1Char('/')) + QStringLiteral("_rels/") + name
           + QStringLiteral(".rels");
}

QString kOfficeRelationships::cResolve(const QString& pSourcePart, const QString& pTarget)
{
    QString target = QUrl::fromPercentEncoding(pTarget.toUtf8());
    const qsizetype fragment = target.indexOf(QLatin1Char('#'));
    if (fragment >= 0)
        target.truncate(fragment);
    QStringList segments;
    // A target with a leading slash counts from the package root, so the source's folder is left
    // out.
    if (!target.startsWith(QLatin1Char('/')))
        for (const QString& s : FFolderOf(pSourcePart).split(QLatin1Char('/'), Qt::SkipEmptyParts))
            segments << s;
    for (const QString& s : target.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (s == QLatin1String("."))
            continue;
        // From "ppt/slides/slide1.xml" the target "../media/image1.png" starts with ppt and
        // slides, drops slides and ends as "ppt/media/image1.png". With no folder left to drop,
        // the target would point outside the package.
        if (s == QLatin1String("..")) {
            if (segments.isEmpty())
                throw kOfficeError(QStringLiteral("Relationship leaves the package: ") + pTarget);
            segments.removeLast();
            continue;
        }
        segments << s;
    }
    // A bare "#top" seen from the package itself ends here, since cutting the fragment leaves
    // nothing.
    if (segments.isEmpty())
        throw kOfficeError(QStringLiteral("Empty relationship target"));
    return segments.join(QLatin1Char('/'));
}

QString kOfficeRelationships::cRelative(const QString& pSourcePart, const QString& pTargetPart)
{
    const QStringList from = FFolderOf(pSourcePart).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const QStringList to = pTargetPart.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    qsizetype common = 0;
    // The bound on to keeps its last segment, the file name, out of the comparison, so the result
    // still names the file. From "ppt/slides/slide1.xml" to "ppt/media/image1.png" common is 1,
    // which gives one ".." and then "media/image1.png".
    while (common < from.size() && common + 1 < to.size() && from[common] == to[common])
        ++common;
    QStringList parts;
    for (qsizetype i = common; i < from.size(); ++i)
        parts << QStringLiteral("..");
    for (qsizetype i = common; i < to.size(); ++i)
        parts << to[i];
    return parts.join(QLatin1Char('/'));
}
