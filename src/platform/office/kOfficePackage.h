#pragma once

#include "platform/office/kOfficeContentTypes.h"
#include "platform/office/kOfficeRelationships.h"
#include "platform/office/kOfficeZipReader.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

// An Office Open XML package held in memory: its parts by name (without the leading "/"), their
// content types and relationships. Read within the zip bounds, written through a temporary file.
class kOfficePackage
{
public:
    kOfficeContentTypes ContentTypes;

    // Reads every part; throws kOfficeError when the file is no package, is damaged or exceeds
    // the bounds, or when a part holds a DTD.
    void cLoad(const QString& pFileName, const kOfficeZipBounds& pBounds = {});
    // Writes the package ([Content_Types].xml first); throws kOfficeError when the file cannot be
    // completed, and then no file is created or changed. pProgress as kOfficeZipWriter::cSave's.
    void cSave(const QString& pFileName, const std::function<void(double pDone)>& pProgress = {}) const;

    bool cHasPart(const QString& pPart) const;
    // The part's bytes; throws kOfficeError when it is missing.
    QByteArray cPart(const QString& pPart) const;
    // Adds or replaces a part; a content type that its extension's default does not give is
    // kept as an override.
    void cSetPart(const QString& pPart, const QByteArray& pBytes, const QString& pContentType = QString());
    // Removes a part with its relationships and its override.
    void cRemovePart(const QString& pPart);
    QStringList cPartNames() const;

    // The relationships of a part ("" for the package); empty when it has none.
    kOfficeRelationships cRelationships(const QString& pSource) const;
    void cSetRelationships(const QString& pSource, const kOfficeRelationships& pRelationships);
    // The part that the first relationship of that type (matched by its end) points to; empty
    // when there is none.
    QString cTargetOf(const QString& pSource, const QString& pTypeEnd) const;
    // A part name not yet used, from a pattern with one %1 ("ppt/slides/slide%1.xml").
    QString cFreePartName(const QString& pPattern) const;

    // Removes the parts that no internal relationship reaches from the package's own.
    void cDropUnreachable();

private:
    QString FKey(const QString& pPart) const;
    QHash<QString, QString> FNames;    // lower-case -> part name as stored
    QHash<QString, QByteArray> FParts;  // part name as stored -> bytes
    QStringList FOrder;
};
