#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The content-types part of a package ([Content_Types].xml): default types by file extension
// and override types by part name. Part names are given without the leading "/".
class kOfficeContentTypes
{
public:
    static inline const QString PartName = QStringLiteral("[Content_Types].xml");

    void cAddDefault(const QString& pExtension, const QString& pType);
    void cAddOverride(const QString& pPart, const QString& pType);
    void cRemoveOverride(const QString& pPart);
    // The part's type: its override, else the default of its extension, else empty.
    QString cTypeOf(const QString& pPart) const;
    bool cHasDefault(const QString& pExtension) const;
    // Parts that have an override, in the order they were added.
    QStringList cOverrideParts() const;

    QByteArray cToXml() const;
    // Throws kOfficeError for a part that is not a content-types part.
    static kOfficeContentTypes cFromXml(const QByteArray& pBytes);

private:
    QList<QPair<QString, QString>> FDefaults;   // lower-case extension, type
    QList<QPair<QString, QString>> FOverrides;  // part name, type
};
