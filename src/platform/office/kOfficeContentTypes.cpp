#include "platform/office/kOfficeContentTypes.h"

#include "platform/office/kOfficeError.h"
#include "platform/office/kOfficeXmlReader.h"
#include "platform/office/kfgOfficeXml.h"

#include <QXmlStreamWriter>

namespace {

const QString FContentTypesNs = QStringLiteral("http://schemas.openxmlformats.org/package/2006/content-types");

QString FWithoutSlash(const QString& pPart)
{
    return pPart.startsWith(QLatin1Char('/')) ? pPart.mid(1) : pPart;
}

}  // namespace

void kOfficeContentTypes::cAddDefault(const QString& pExtension, const QString& pType)
{
    const QString extension = pExtension.toLower();
    for (auto& entry : FDefaults)
        if (entry.first == extension) {
            entry.second = pType;
            return;
        }
    FDefaults.append({extension, pType});
}

void kOfficeContentTypes::cAddOverride(const QString& pPart, const QString& pType)
{
    const QString part = FWithoutSlash(pPart);
    for (auto& entry : FOverrides)
        if (entry.first.compare(part, Qt::CaseInsensitive) == 0) {
            entry.second = pType;
            return;
        }
    FOverrides.append({part, pType});
}

void kOfficeContentTypes::cRemoveOverride(const QString& pPart)
{
    const QString part = FWithoutSlash(pPart);
    FOverrides.removeIf([&](const QPair<QString, QString>& e) { return e.first.compare(part, Qt::CaseInsensitive) == 0; });
}

QString kOfficeContentTypes::cTypeOf(const QString& pPart) const
{
    const QString part = FWithoutSlash(pPart);
    for (const auto& entry : FOverrides)
        if (entry.first.compare(part, Qt::CaseInsensitive) == 0)
            return entry.second;
    const qsizetype dot = part.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || part.indexOf(QLatin1Char('/'), dot) >= 0)
        return QString();
    const QString extension = part.mid(dot + 1).toLower();
    for (const auto& entry : FDefaults)
        if (entry.first == extension)
            return entry.second;
    return QString();
}

bool kOfficeContentTypes::cHasDefault(const QString& pExtension) const
{
    const QString extension = pExtension.toLower();
    for (const auto& entry : FDefaults)
        if (entry.first == extension)
            return true;
    return false;
}

QStringList kOfficeContentTypes::cOverrideParts() const
{
    QStringList parts;
    for (const auto& entry : FOverrides)
        parts << entry.first;
    return parts;
}

QByteArray kOfficeContentTypes::cToXml() const
{
    QByteArray bytes;
    QXmlStreamWriter writer(&bytes);
    kfgXmlStartPart(writer);
    writer.writeDefaultNamespace(FContentTypesNs);
    writer.writeStartElement(FContentTypesNs, QStringLiteral("Types"));
    for (const auto& entry : FDefaults) {
        writer.writeEmptyElement(FContentTypesNs, QStringLiteral("Default"));
        writer.writeAttribute(QStringLiteral("Extension"), entry.first);
        writer.writeAttribute(QStringLiteral("ContentType"), entry.second);
    }
    for (const auto& entry : FOverrides) {
        writer.writeEmptyElement(FContentTypesNs, QStringLiteral("Override"));
        writer.writeAttribute(QStringLiteral("PartName"), QLatin1Char('/') + entry.first);
        writer.writeAttribute(QStringLiteral("ContentType"), entry.second);
    }
    writer.writeEndElement();
    writer.writeEndDocument();
    return bytes;
}

kOfficeContentTypes kOfficeContentTypes::cFromXml(const QByteArray& pBytes)
{
    kOfficeContentTypes types;
    kOfficeXmlReader reader(pBytes, PartName);
    bool root = false;
    while (reader.cNext()) {
        if (!reader.cIsStart())
            continue;
        if (reader.cDepth() == 1) {
            if (reader.cName() != u"Types")
                throw kOfficeError(QStringLiteral("Not a content-types part"));
            root = true;
        } else if (reader.cIsStart(u"Default")) {
            types.cAddDefault(reader.cAttribute(u"Extension"), reader.cAttribute(u"ContentType"));
        } else if (reader.cIsStart(u"Override")) {
            types.cAddOverride(reader.cAttribute(u"PartName"), reader.cAttribute(u"ContentType"));
        }
    }
    if (!root)
        throw kOfficeError(QStringLiteral("Not a content-types part"));
    return types;
}
