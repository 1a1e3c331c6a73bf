/*
 * Builds a small project in a repository, publishes it through the real engine and reads the
 * written pages back. The constructor wires the database, the methodology and the site folders
 * together; tests then add rows, call prepare, and read files with text or lines. The row helpers
 * insert through World and set the remaining columns with a separate UPDATE. The encoding chosen
 * in prepare is remembered, since the reading side has to decode with the same one.
 */
#include "WebsitePagesFixture.h"

#include "methodology/kClassMethodology.h"
#include "platform/AdoQuery.h"
#include "support/TestEnv.h"
#include "util/kfgFolders.h"
#include "web/kfgWebsiteFiles.h"

#include <QFile>
#include <QStringDecoder>

#include <stdexcept>

namespace pagestest {


// A repository that cannot be opened leaves the object half built and is reported by problem(),
// which a test has to check first. Later failures throw, because they mean a broken setup.
PagesWorld::PagesWorld(DbBackend pBackend)
    : World(pBackend)
    , Target(vimotest::newTempDir() + QStringLiteral("/site/"))
{
    if (!World.problem().isEmpty())
        return;
    // The default assets have to be on disk before the engine is pointed at its program folder
    // below.
    if (!kfgWebsiteDefaultsWrite(Home.Dir + QStringLiteral("/Website/")))
        throw std::runtime_error("default site assets not written");
    AdoQuery method(&World.connection());
    kClassMethodology& methodology = World.Services.Methodology;
    if (!(methodology.cLoadDimensionTypes(&method) && methodology.cLoadModelTypes(&method)
          && methodology.cLoadObjectTypes(&method) && methodology.cLoadConnectorTypes(&method)
          && methodology.cLoadModelConnectorRules(&method)))
        throw std::runtime_error("methodology not loaded");
    Site.lendQueries(&World.connection());
    // The engine receives a lambda holding this and the addresses of Icons and States, so a
    // PagesWorld must stay where it was built: a copy or a move would leave the engine tied to the
    // old object.
    Site.Engine.cSetServices([this] { return &World.connection(); }, &World.Services.Methodology, &Icons, &States);
    if (!Site.Engine.FSetDir_Source(Site.Engine.ProgramWebsiteDir) || !Site.Engine.FSetDir_Target(Target))
        throw std::runtime_error("site folders not set");
}

// Members are destroyed in reverse order of declaration, so Site goes before the World whose
// connection it borrows.
PagesWorld::~PagesWorld() = default;

QString PagesWorld::model(const QString& pGroup, const QString& pParent, int pLevel, const QString& pName, int pType)
{
    const QString id = World.model(pGroup, pParent, pLevel, pName);
    World.exec(QStringLiteral("UPDATE dbModel SET ModelType = ? WHERE ModelID = ?"), {pType, id});
    return id;
}

QString PagesWorld::object(const QString& pGroup, const QString& pName, int pType, const QString& pDescription)
{
    const QString id = World.object(pGroup, pName);
    // A null description, the default argument, is bound as an empty QVariant, while an empty but
    // non-null string is bound as text. This lets a test tell "no description" from "blank
    // description".
    World.exec(QStringLiteral("UPDATE dbObject SET ObjectType = ?, Description = ? WHERE ObjectID = ?"),
               {pType, pDescription.isNull() ? QVariant() : QVariant(pDescription), id});
    return id;
}

// Table and column names are joined into the statement, as a marker can stand for a value but not
// for a name. Pass fixed names here; the value and the id are bound, in that order.
void PagesWorld::set(const QString& pTable, const QString& pIdColumn, const QString& pId, const QString& pColumn,
                     const QVariant& pValue)
{
    World.exec(QStringLiteral("UPDATE ") + pTable + QStringLiteral(" SET ") + pColumn + QStringLiteral(" = ? WHERE ")
                   + pIdColumn + QStringLiteral(" = ?"),
               {pValue, pId});
}

void PagesWorld::setObject(const QString& pObject, const QString& pColumn, const QVariant& pValue)
{
    set(QStringLiteral("dbObject"), QStringLiteral("ObjectID"), pObject, pColumn, pValue);
}

QString PagesWorld::occurrence(const QString& pObject, const QString& pModel, int pX, int pY, int pWidth,
                               int pHeight, int pOccurrenceType, int pSizeLane, int pZOrder)
{
    const QString id = World.occurrence(pObject, pModel);
    // The bound values follow the column order of the statement and not the parameter order: the
    // occurrence type comes first, the id last. Color is set to 0 for every occurrence.
    World.exec(QStringLiteral("UPDATE dbObjectOcc SET ObjectOccType = ?, PositionX = ?, PositionY = ?, SizeX = ?, "
                              "SizeY = ?, SizeLane = ?, ZOrder = ?, Color = 0 WHERE ObjectOccID = ?"),
               {pOccurrenceType, pX, pY, pWidth, pHeight, pSizeLane, pZOrder, id});
    return id;
}

QString PagesWorld::connector(const QString& pGroup, int pType, const QString& pFrom, const QString& pTo,
                              const QString& pModel, const QString& pFromOcc, const QString& pToOcc)
{
    const QString id = World.connector(pGroup, pFrom, pTo);
    World.exec(QStringLiteral("UPDATE dbConnector SET ConnectorType = ? WHERE ConnectorID = ?"), {pType, id});
    // With an empty model the connector exists between the objects but is drawn nowhere, and both
    // occurrence ids are ignored.
    if (!pModel.isEmpty())
        World.connectorOcc(id, pModel, pFromOcc, pToOcc);
    return id;
}

bool PagesWorld::prepare(int pScope, const QString& pDatabase, const QString& pGroup, const QString& pModel,
                         bool pProperties, bool pOccurrences, bool pRelationships, bool pAnsi)
{
    // Each call replaces the remembered encoding, so read the files of one publication before
    // preparing the next in another encoding.
    Ansi = pAnsi;
    kClassWebsite& engine = Site.Engine;
    engine.cSetScope(pScope, pDatabase, pGroup, pModel, nullptr, nullptr, nullptr);
    engine.cSetObjectOptions(pProperties, pOccurrences, pRelationships);
    engine.cSetEncoding(pAnsi);
    return engine.FPublish_Prepare();
}

QStringList PagesWorld::column(const QString& pSql, const QList<QVariant>& pValues)
{
    return World.column(pSql, pValues);
}

QString PagesWorld::dataDir() const
{
    return Site.Engine.TargetDataDir;
}

QString PagesWorld::pagePath(const QString& pId) const
{
    return dataDir() + kfgGuidNoBraces(pId) + QStringLiteral(".HTML");
}

QString PagesWorld::text(const QString& pPath) const
{
    QByteArray bytes = webtest::siteFileBytes(pPath);
    // The byte order mark is looked for in the UTF-8 branch alone; under windows-1252 those three
    // bytes would be ordinary characters and would show in the text.
    if (Ansi) {
        QStringDecoder decoder("windows-1252");
        return decoder(bytes);
    }
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    return QString::fromUtf8(bytes);
}

QStringList PagesWorld::lines(const QString& pPath) const
{
    // Text that ends in CR LF yields a last empty element, and a lone LF stays inside its line, so
    // wrong line ends show up in comparisons.
    return text(pPath).split(QStringLiteral("\r\n"));
}

QString noBraces(const QString& pId)
{
    return kfgGuidNoBraces(pId);
}

}  // namespace pagestest
