#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// One relationship of a part: its id, type (the full type URI) and target, relative to the
// source part's folder unless External.
struct kOfficeRelationship
{
    QString Id;
    QString Type;
    QString Target;
    bool External = false;
};

// The relationships of one part (or of the package), as kept in its .rels part.
class kOfficeRelationships
{
public:
    QList<kOfficeRelationship> Items;

    // Adds an internal relationship with a new id ("rId" + a number not yet used); returns it.
    QString cAdd(const QString& pType, const QString& pTarget);
    const kOfficeRelationship* cById(const QString& pId) const;
    // The first relationship whose type ends with pTypeEnd ("/officeDocument"), so the
    // transitional and the strict type URIs both match; null when none.
    const kOfficeRelationship* cFirstOfType(const QString& pTypeEnd) const;
    void cRemove(const QString& pId);

    QByteArray cToXml() const;
    // Throws kOfficeError when the part is not a relationships part.
    static kOfficeRelationships cFromXml(const QByteArray& pBytes, const QString& pPart);

    // The .rels part of a part ("" for the package itself): "ppt/slides/_rels/slide1.xml.rels".
    static QString cRelsPartOf(const QString& pPart);
    // The part a target names, seen from the source part; throws kOfficeError when it leaves the
    // package.
    static QString cResolve(const QString& pSourcePart, const QString& pTarget);
    // The target text that names pTargetPart from pSourcePart.
    static QString cRelative(const QString& pSourcePart, const QString& pTargetPart);
};
