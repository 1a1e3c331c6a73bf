#pragma once

#include "platform/office/kOfficeZipReader.h"

#include <QByteArray>
#include <QString>

#include <memory>

class kVsdxDocument;

// Reads a .vsdx drawing into the drawing model, within the package bounds: a damaged file, no
// zip, a part with a DTD, a zip over the bounds, pages and masters holding more shapes or
// ShapeSheet cells than the bounds allow (counted before each part is built), cyclic master
// references or a part that is not what its relationship says all throw kOfficeError. Formulas
// are kept as text, never run.
class kVsdxReader
{
public:
    static std::unique_ptr<kVsdxDocument> cLoad(const QString& pFileName, const kOfficeZipBounds& pBounds = {});
    // A stencil held as one XML part (<Stencil> with <Master> elements holding <Shapes>), as the
    // program's own stencils are shipped.
    static std::unique_ptr<kVsdxDocument> cLoadStencilXml(const QByteArray& pBytes, const QString& pName);
};
