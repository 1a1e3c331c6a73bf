#pragma once

#include "WebsiteFixture.h"
#include "support/ProjectWorld.h"
#include "support/QtPrintTo.h"

#include <QString>
#include <QStringList>
#include <QVariant>

// What the tests of the content pages share: a project in a repository (SQLite or MariaDB) with
// rows written column by column, a publication prepared for real (folders, images, model lists,
// the picture agent) in a fresh target folder, and the written files read back.
namespace pagestest {

using vimotest::DbBackend;

struct PagesWorld
{
    explicit PagesWorld(DbBackend pBackend = DbBackend::SQLite);
    ~PagesWorld();

    QString problem() const { return World.problem(); }

    QString model(const QString& pGroup, const QString& pParent, int pLevel, const QString& pName, int pType);
    // An object of the type, with the description when one is given.
    QString object(const QString& pGroup, const QString& pName, int pType, const QString& pDescription = QString());
    // One column of a row, by its id column.
    void set(const QString& pTable, const QString& pIdColumn, const QString& pId, const QString& pColumn,
             const QVariant& pValue);
    void setObject(const QString& pObject, const QString& pColumn, const QVariant& pValue);
    // An occurrence of the object in the model, placed and typed (type 0 keeps the object's).
    QString occurrence(const QString& pObject, const QString& pModel, int pX, int pY, int pWidth, int pHeight,
                       int pOccurrenceType = 0, int pSizeLane = 0, int pZOrder = 0);
    // A connector of the type between two objects, drawn in the model between two occurrences.
    QString connector(const QString& pGroup, int pType, const QString& pFrom, const QString& pTo,
                      const QString& pModel, const QString& pFromOcc, const QString& pToOcc);

    // The scope, object options and encoding set as the dialog sets them, then the preparation.
    bool prepare(int pScope, const QString& pDatabase, const QString& pGroup, const QString& pModel,
                 bool pProperties = true, bool pOccurrences = true, bool pRelationships = true, bool pAnsi = false);

    // The first column of every row of an independent statement ("?" markers), in order.
    QStringList column(const QString& pSql, const QList<QVariant>& pValues = {});

    QString dataDir() const;
    QString pagePath(const QString& pId) const;
    // The file's text in the site's encoding (the UTF-8 mark dropped), and its lines split at CR LF.
    QString text(const QString& pPath) const;
    QStringList lines(const QString& pPath) const;

    kClassWebsite& engine() { return Site.Engine; }

    webtest::FreshHome Home;
    vimotest::ProjectWorld World;
    webtest::EngineWorld Site;
    webtest::ShownMessages Messages;
    QList<QImage> Icons, States;
    QString Target;
    bool Ansi = false;
};

// The keys that a page's tables and links are compared by.
QString noBraces(const QString& pId);

}  // namespace pagestest
