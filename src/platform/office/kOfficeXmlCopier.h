#pragma once

#include "platform/office/kOfficeXmlReader.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QXmlStreamWriter>

// Copies an XML part token by token, prefixes and declarations as written, so that a caller
// can leave out, replace or add elements on the way (a user's template part edited in place).
// Reading is bounded as kOfficeXmlReader's.
class kOfficeXmlCopier
{
public:
    kOfficeXmlCopier(const QByteArray& pBytes, const QString& pPart);

    // Moves to the next token; false at the end. Throws as kOfficeXmlReader::cNext.
    bool cNext() { return FReader.cNext(); }
    // Writes the current token to the copy.
    void cCopy();
    kOfficeXmlReader& cReader() { return FReader; }
    QXmlStreamWriter& cWriter() { return FWriter; }

    // Writes a start tag or an attribute in a namespace, with the prefix the root declares for
    // it (declaring pFallbackPrefix on the element when the root has none).
    void cStartElement(const QString& pNamespace, const QString& pFallbackPrefix, const QString& pName);
    void cAttribute(const QString& pNamespace, const QString& pFallbackPrefix, const QString& pName, const QString& pValue);
    void cEndElement() { FWriter.writeEndElement(); }

    // The copy; complete once cNext has returned false.
    const QByteArray& cResult() const { return FOutput; }

private:
    kOfficeXmlReader FReader;
    QByteArray FOutput;
    QXmlStreamWriter FWriter;
    QHash<QString, QString> FRootPrefixes;  // namespace -> prefix declared on the root
};
