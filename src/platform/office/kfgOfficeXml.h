#pragma once

#include <QString>

class QXmlStreamWriter;

// Texts for the XML parts of Office files. XML 1.0 cannot hold most control characters, the
// non-characters U+FFFE and U+FFFF, or a lone surrogate; a part that contained them would not
// open. Workbooks keep such characters in Excel's _xHHHH_ form; other documents leave them out.

// True for a character (code point) that XML 1.0 can hold.
bool kfgXmlCharAllowed(char32_t pChar);

// The text with every character XML cannot hold written as _xHHHH_ (upper-case hex), and with a
// literal _xHHHH_ of the text protected as _x005F_xHHHH_, so that reading gives the text back.
QString kfgXmlExcelEscape(const QString& pText);
// The reverse: every _xHHHH_ becomes its character.
QString kfgXmlExcelUnescape(const QString& pText);
// True when the text needs kfgXmlExcelEscape (the common case, no, costs one pass).
bool kfgXmlExcelNeedsEscape(const QString& pText);

// The text without the characters XML cannot hold.
QString kfgXmlDropInvalid(const QString& pText);

// Starts a part: <?xml version="1.0" encoding="UTF-8" standalone="yes"?>.
void kfgXmlStartPart(QXmlStreamWriter& pWriter);

// The fill and the shape of a DrawingML picture, as documents and slides share them. The fill
// (pElement "pic:blipFill" or "p:blipFill") shows the related picture stretched, white made
// transparent when asked. The shape (pElement "pic:spPr" or "p:spPr") is a rectangle at pX,
// pY of pWidth x pHeight EMU, turned by pRotation degrees.
void kfgXmlWritePictureFill(QXmlStreamWriter& pWriter, const QString& pElement, const QString& pRelationship,
                            bool pWhiteTransparent);
void kfgXmlWritePictureShape(QXmlStreamWriter& pWriter, const QString& pElement, int pRotation, qint64 pX, qint64 pY,
                             qint64 pWidth, qint64 pHeight);
