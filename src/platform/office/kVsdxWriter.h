#pragma once

#include <QByteArray>
#include <QString>

class kVsdxDocument;
class kVsdxShape;
class QXmlStreamWriter;

// Writes a drawing as a .vsdx package: document (style sheets, fonts, colours, header and
// footer), pages with their shapes and connects, the masters the drawing holds, and the window
// settings that name the active page.
class kVsdxWriter
{
public:
    static inline const QString Namespace = QStringLiteral("http://schemas.microsoft.com/office/visio/2012/main");
    static inline const QString RelationshipBase = QStringLiteral("http://schemas.microsoft.com/visio/2010/relationships/");
    static inline const QString TypeBase = QStringLiteral("application/vnd.ms-visio.");

    // Throws kOfficeError when the file cannot be completed; then no file is left.
    static void cSave(const kVsdxDocument& pDocument, const QString& pFileName);

    // One shape with its cells, sections, text, Data1 and sub-shapes.
    static void cWriteShape(QXmlStreamWriter& pWriter, const kVsdxShape& pShape);
};
