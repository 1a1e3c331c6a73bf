/*
 * Writes the two DrawingML pieces of a picture, its fill and its shape, into an XML stream that
 * the caller has already opened. Both functions close every element they open, so the caller
 * continues at the level where it was. Element names are written with literal prefixes, so an
 * enclosing element has to declare a, r and the prefix of pElement.
 */
#include "platform/office/kfgOfficeXml.h"

#include <QXmlStreamWriter>

void kfgXmlWritePictureFill(QXmlStreamWriter& pWriter, const QString& pElement, const QString& pRelationship,
                            bool pWhiteTransparent)
{
    pWriter.writeStartElement(pElement);
    pWriter.writeStartElement(QStringLiteral("a:blip"));
    pWriter.writeAttribute(QStringLiteral("r:embed"), pRelationship);
    if (pWhiteTransparent) {
        // White becomes transparent: white changes into white of alpha 0.
        pWriter.writeStartElement(QStringLiteral("a:clrChange"));
        pWriter.writeStartElement(QStringLiteral("a:clrFrom"));
        pWriter.writeEmptyElement(QStringLiteral("a:srgbClr"));
        pWriter.writeAttribute(QStringLiteral("val"), QStringLiteral("FFFFFF"));
        pWriter.writeEndElement();
        pWriter.writeStartElement(QStringLiteral("a:clrTo"));
        pWriter.writeStartElement(QStringLiteral("a:srgbClr"));
        pWriter.writeAttribute(QStringLiteral("val"), QStringLiteral("FFFFFF"));
        // The alpha element sits inside the colour, so the srgbClr around it must be a start
        // element here, unlike the one in clrFrom.
        pWriter.writeEmptyElement(QStringLiteral("a:alpha"));
        pWriter.writeAttribute(QStringLiteral("val"), QStringLiteral("0"));
        pWriter.writeEndElement();
        pWriter.writeEndElement();
        pWriter.writeEndElement();
    }
    pWriter.writeEndElement();  // blip
    pWriter.writeStartElement(QStringLiteral("a:stretch"));
    pWriter.writeEmptyElement(QStringLiteral("a:fillRect"));
    pWriter.writeEndElement();
    pWriter.writeEndElement();  // fill
}

void kfgXmlWritePictureShape(QXmlStreamWriter& pWriter, const QString& pElement, int pRotation, qint64 pX, qint64 pY,
                             qint64 pWidth, qint64 pHeight)
{
    pWriter.writeStartElement(pElement);
    pWriter.writeStartElement(QStringLiteral("a:xfrm"));
    // Brings any angle into 0 to 359, negative ones too, since % keeps the sign in C++: -90
    // becomes 270 and 450 becomes 90.
    const int rotation = ((pRotation % 360) + 360) % 360;
    // DrawingML counts in 60000ths of a degree, so 270 is written as 16200000. An upright picture
    // gets no attribute.
    if (rotation != 0)
        pWriter.writeAttribute(QStringLiteral("rot"), QString::number(qint64(rotation) * 60000));
    // The writer keeps an empty element's tag open until the next element, so the attributes that
    // follow belong to it.
    pWriter.writeEmptyElement(QStringLiteral("a:off"));
    pWriter.writeAttribute(QStringLiteral("x"), QString::number(pX));
    pWriter.writeAttribute(QStringLiteral("y"), QString::number(pY));
    pWriter.writeEmptyElement(QStringLiteral("a:ext"));
    // An extent may not be negative in DrawingML, so a negative size is written as 0; the position
    // may be negative.
    pWriter.writeAttribute(QStringLiteral("cx"), QString::number(qMax<qint64>(0, pWidth)));
    pWriter.writeAttribute(QStringLiteral("cy"), QString::number(qMax<qint64>(0, pHeight)));
    pWriter.writeEndElement();  // xfrm
    pWriter.writeStartElement(QStringLiteral("a:prstGeom"));
    pWriter.writeAttribute(QStringLiteral("prst"), QStringLiteral("rect"));
    pWriter.writeEmptyElement(QStringLiteral("a:avLst"));
    pWriter.writeEndElement();
    pWriter.writeEndElement();  // shape
}
