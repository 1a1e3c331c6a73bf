#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QXmlStreamReader>

// QXmlStreamReader within fixed bounds, for parts read from outside: a document type
// declaration (the door to entity expansion) is refused, and so is nesting deeper than
// MaxDepth. The input size itself is bounded by the package reader.
class kOfficeXmlReader
{
public:
    static constexpr int MaxDepth = 256;

    // pPart names the part in error messages.
    kOfficeXmlReader(const QByteArray& pBytes, const QString& pPart);

    // Reads only the part's prolog (fed in small pieces, so a large part is not decoded whole)
    // and throws kOfficeError when it holds a document type declaration or is malformed.
    static void cCheckProlog(const QByteArray& pBytes, const QString& pPart);

    // Moves to the next token; false at the end of the document. Throws kOfficeError on
    // malformed XML, a DTD, or nesting beyond MaxDepth.
    bool cNext();
    bool cIsStart() const { return FReader.isStartElement(); }
    bool cIsEnd() const { return FReader.isEndElement(); }
    bool cIsText() const { return FReader.isCharacters(); }
    // True at the start tag of an element of that local name.
    bool cIsStart(QStringView pLocalName) const { return cIsStart() && FReader.name() == pLocalName; }
    bool cIsEnd(QStringView pLocalName) const { return cIsEnd() && FReader.name() == pLocalName; }
    QStringView cName() const { return FReader.name(); }
    // Depth of the current element: 1 for the root.
    int cDepth() const { return FDepth; }
    // Attribute without a namespace, or by namespace and local name; empty when absent.
    QString cAttribute(QStringView pName) const;
    QString cAttribute(QStringView pNamespace, QStringView pName) const;
    bool cHasAttribute(QStringView pName) const;
    // The text of the current token.
    QString cText() const { return FReader.text().toString(); }
    // At a start tag: the text of every text node inside the element, up to its end tag.
    QString cElementText();
    // At a start tag: moves past its end tag.
    void cSkipElement();
    // The underlying reader, for copying tokens to a writer.
    const QXmlStreamReader& cStream() const { return FReader; }

private:
    [[noreturn]] void FFail(const QString& pWhy) const;
    QXmlStreamReader FReader;
    QString FPart;
    int FDepth = 0;
    bool FPopPending = false;
};
