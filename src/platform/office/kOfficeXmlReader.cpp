/*
 * Wraps QXmlStreamReader so that a DTD, an entity reference, a syntax error or too deep a nesting
 * ends in a kOfficeError that names the part. cNext moves the reader and keeps FDepth;
 * cElementText and cSkipElement run on it and use the depth to find their closing tag.
 * cCheckProlog works apart from this, with a reader of its own, and stops at the root element.
 */
#include "platform/office/kOfficeXmlReader.h"

#include "platform/office/kOfficeError.h"

kOfficeXmlReader::kOfficeXmlReader(const QByteArray& pBytes, const QString& pPart) : FReader(pBytes), FPart(pPart)
{
    FReader.setNamespaceProcessing(true);
}

void kOfficeXmlReader::FFail(const QString& pWhy) const
{
    throw kOfficeError(pWhy + QStringLiteral(" in ") + FPart);
}

void kOfficeXmlReader::cCheckProlog(const QByteArray& pBytes, const QString& pPart)
{
    // Feeding in pieces means that a large part is parsed only as far as its root element.
    constexpr qsizetype piece = 16384;
    QXmlStreamReader reader;
    qsizetype fed = 0;
    for (;;) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement)
            return;
        if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference)
            throw kOfficeError(QStringLiteral("Document type declaration in ") + pPart);
        if (token == QXmlStreamReader::EndDocument)
            throw kOfficeError(QStringLiteral("Malformed XML (no element) in ") + pPart);
        if (token == QXmlStreamReader::Invalid) {
            // A premature end only asks for more data, and the first pass always gets here because
            // the reader starts empty. Another error, or a premature end with all bytes fed, is
            // final; an empty part fails at once.
            if (reader.error() != QXmlStreamReader::PrematureEndOfDocumentError || fed >= pBytes.size())
                throw kOfficeError(QStringLiteral("Malformed XML (") + reader.errorString() + QStringLiteral(") in ") + pPart);
            reader.addData(pBytes.mid(fed, piece));
            fed += piece;
        }
    }
}

bool kOfficeXmlReader::cNext()
{
    // The depth drops one call late, so that an end tag reports the same depth as its start tag:
    // in <a><b/></a> both tokens of b are at 2.
    if (FPopPending) {
        --FDepth;
        FPopPending = false;
    }
    const QXmlStreamReader::TokenType token = FReader.readNext();
    switch (token) {
    case QXmlStreamReader::DTD:
    case QXmlStreamReader::EntityReference:
        // FFail always throws, so control does not run on into the next case.
        FFail(QStringLiteral("Document type declaration"));
    case QXmlStreamReader::Invalid:
        FFail(QStringLiteral("Malformed XML (") + FReader.errorString() + QLatin1Char(')'));
    case QXmlStreamReader::StartElement:
        if (++FDepth > MaxDepth)
            FFail(QStringLiteral("XML nested too deep"));
        return true;
    case QXmlStreamReader::EndElement:
        FPopPending = true;
        return true;
    case QXmlStreamReader::EndDocument:
        return false;
    default:
        return true;
    }
}

QString kOfficeXmlReader::cAttribute(QStringView pName) const
{
    // Only attributes without a namespace count, so "id" does not pick up "r:id". A missing and an
    // empty attribute look alike here; cHasAttribute tells them apart.
    for (const QXmlStreamAttribute& attribute : FReader.attributes())
        if (attribute.namespaceUri().isEmpty() && attribute.name() == pName)
            return attribute.value().toString();
    return QString();
}

QString kOfficeXmlReader::cAttribute(QStringView pNamespace, QStringView pName) const
{
    return FReader.attributes().value(pNamespace.toString(), pName.toString()).toString();
}

bool kOfficeXmlReader::cHasAttribute(QStringView pName) const
{
    for (const QXmlStreamAttribute& attribute : FReader.attributes())
        if (attribute.namespaceUri().isEmpty() && attribute.name() == pName)
            return true;
    return false;
}

QString kOfficeXmlReader::cElementText()
{
    if (!cIsStart())
        return QString();
    // Text of nested elements is included: <a>x<b>y</b>z</a> gives "xyz". The reader is left on
    // the closing tag, so the caller's next cNext moves past the element.
    const int depth = FDepth;
    QString text;
    while (cNext()) {
        if (cIsText())
            text += FReader.text();
        else if (cIsEnd() && FDepth == depth)
            return text;
    }
    FFail(QStringLiteral("Unclosed element"));
}

void kOfficeXmlReader::cSkipElement()
{
    if (!cIsStart())
        return;
    // Comparing depths rather than names keeps a nested element of the same name from ending the
    // skip early. The reader stops on the closing tag, not after it.
    const int depth = FDepth;
    while (cNext())
        if (cIsEnd() && FDepth == depth)
            return;
    FFail(QStringLiteral("Unclosed element"));
}
