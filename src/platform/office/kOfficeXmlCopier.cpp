/*
 * Streams an XML part from a reader to a writer while the caller drives: after each cNext it calls
 * cCopy to keep the token, or writes something else, or nothing. The root has to go through cCopy
 * before cStartElement or cAttribute can reuse its prefixes, since that is where FRootPrefixes is
 * filled.
 */
#include "platform/office/kOfficeXmlCopier.h"

#include "platform/office/kfgOfficeXml.h"

kOfficeXmlCopier::kOfficeXmlCopier(const QByteArray& pBytes, const QString& pPart) : FReader(pBytes, pPart), FWriter(&FOutput)
{
    // Indentation would add whitespace text that the source does not have.
    FWriter.setAutoFormatting(false);
}

void kOfficeXmlCopier::cCopy()
{
    const QXmlStreamReader& token = FReader.cStream();
    switch (token.tokenType()) {
    case QXmlStreamReader::StartDocument:
        kfgXmlStartPart(FWriter);
        break;
    case QXmlStreamReader::EndDocument:
        FWriter.writeEndDocument();
        break;
    case QXmlStreamReader::StartElement:
        // Written by qualified name, with the declarations as attributes, so prefixes stay.
        FWriter.writeStartElement(token.qualifiedName().toString());
        for (const QXmlStreamNamespaceDeclaration& declaration : token.namespaceDeclarations()) {
            const QString prefix = declaration.prefix().toString();
            FWriter.writeAttribute(prefix.isEmpty() ? QStringLiteral("xmlns") : QStringLiteral("xmlns:") + prefix,
                                   declaration.namespaceUri().toString());
            // Only the root's declarations are remembered, as they are in scope throughout the
            // part. The default namespace is left out because the methods below need a prefix to
            // write.
            if (FReader.cDepth() == 1 && !prefix.isEmpty())
                FRootPrefixes.insert(declaration.namespaceUri().toString(), prefix);
        }
        for (const QXmlStreamAttribute& attribute : token.attributes())
            FWriter.writeAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
        break;
    case QXmlStreamReader::EndElement:
        FWriter.writeEndElement();
        break;
    case QXmlStreamReader::Characters:
        // CDATA sections are kept as such; writeCharacters would turn them into escaped text.
        if (token.isCDATA())
            FWriter.writeCDATA(token.text().toString());
        else
            FWriter.writeCharacters(token.text().toString());
        break;
    case QXmlStreamReader::Comment:
        FWriter.writeComment(token.text().toString());
        break;
    case QXmlStreamReader::ProcessingInstruction:
        FWriter.writeProcessingInstruction(token.processingInstructionTarget().toString(),
                                           token.processingInstructionData().toString());
        break;
    // A DTD or an entity reference does not get this far, as cNext throws on it.
    default:
        break;
    }
}

void kOfficeXmlCopier::cStartElement(const QString& pNamespace, const QString& pFallbackPrefix, const QString& pName)
{
    // If the root binds the namespace to "a", the name "t" is written as "a:t"; otherwise the
    // fallback prefix is used and declared on this very element.
    const QString prefix = FRootPrefixes.value(pNamespace);
    FWriter.writeStartElement((prefix.isEmpty() ? pFallbackPrefix : prefix) + QLatin1Char(':') + pName);
    if (prefix.isEmpty())
        FWriter.writeAttribute(QStringLiteral("xmlns:") + pFallbackPrefix, pNamespace);
}

void kOfficeXmlCopier::cAttribute(const QString& pNamespace, const QString& pFallbackPrefix, const QString& pName,
                                  const QString& pValue)
{
    // The start tag must still be open, so call this right after the tag is written and before any
    // text or child element.
    const QString prefix = FRootPrefixes.value(pNamespace);
    if (prefix.isEmpty())
        FWriter.writeAttribute(QStringLiteral("xmlns:") + pFallbackPrefix, pNamespace);
    FWriter.writeAttribute((prefix.isEmpty() ? pFallbackPrefix : prefix) + QLatin1Char(':') + pName, pValue);
}
