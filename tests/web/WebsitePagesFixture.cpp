#include "WebsitePagesFixture.h"

#include "methodology/kClassMethodology.h"
#include "platform/AdoQuery.h"
#include "repository/kfgRecords.h"
#include "support/TestEnv.h"
#include "util/kfgFolders.h"
#include "util/kfgConvert.h"
#include "web/kfgWebsiteFiles.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringDecoder>

#include <stdexcept>

namespace pagestest {

namespace {

const QString pagesUser = QStringLiteral("pages");
const QString pagesMachine = QStringLiteral("pages-pc");

QString pagesId(const char* pKind)
{
    return QString::fromLatin1(pKind) + kfgNewGUID();
}

void pagesCheck(bool pDone, const char* pWhat)
{
    if (!pDone)
        throw std::runtime_error(pWhat);
}

}  // namespace

PagesWorld::PagesWorld(DbBackend pBackend)
    : World(pBackend)
    , Target(vimotest::newTempDir() + QStringLiteral("/site/"))
{
    if (!World.problem().isEmpty())
        return;
    if (!kfgWebsiteDefaultsWrite(Home.Dir + QStringLiteral("/Website/")))
        throw std::runtime_error("default site assets not written");
    AdoQuery method(&World.connection());
    kClassMethodology& methodology = World.Services.Methodology;
    if (!(methodology.cLoadDimensionTypes(&method) && methodology.cLoadModelTypes(&method)
          && methodology.cLoadObjectTypes(&method) && methodology.cLoadConnectorTypes(&method)
          && methodology.cLoadModelConnectorRules(&method)))
        throw std::runtime_error("methodology not loaded");
    Site.lendQueries(&World.connection());
    Site.Engine.cSetServices([this] { return &World.connection(); }, &World.Services.Methodology, &Icons, &States);
    if (!Site.Engine.FSetDir_Source(Site.Engine.ProgramWebsiteDir) || !Site.Engine.FSetDir_Target(Target))
        throw std::runtime_error("site folders not set");
}

PagesWorld::~PagesWorld() = default;

QString PagesWorld::model(const QString& pGroup, const QString& pParent, int pLevel, const QString& pName, int pType)
{
    const QString id = World.model(pGroup, pParent, pLevel, pName);
    World.exec(QStringLiteral("UPDATE dbModel SET ModelType = ? WHERE ModelID = ?"), {pType, id});
    return id;
}

QString PagesWorld::object(const QString& pGroup, const QString& pName, int pType, const QString& pDescription)
{
    const QString id = pagesId("O");
    AdoQuery query(&World.connection());
    pagesCheck(kfgInsertObject(&query, id, pGroup, pName, pType, QString(), pDescription, pagesUser, pagesMachine, 0),
               "object");
    return id;
}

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
    const QString id = pagesId("S");
    AdoQuery query(&World.connection());
    pagesCheck(kfgInsertObjOcc(&query, id, pOccurrenceType, pObject, pModel, pX, pY, pWidth, pHeight, pSizeLane, 0, 0, 0,
                               pagesUser, pagesMachine, pZOrder, 0),
               "object occurrence");
    return id;
}

QString PagesWorld::connector(const QString& pGroup, int pType, const QString& pFrom, const QString& pTo,
                              const QString& pModel, const QString& pFromOcc, const QString& pToOcc)
{
    const QString id = pagesId("C");
    AdoQuery query(&World.connection());
    pagesCheck(kfgInsertConnector(&query, id, pGroup, QString(), pType, pFrom, pTo, pagesUser, pagesMachine), "connector");
    if (!pModel.isEmpty())
        pagesCheck(kfgInsertCxnOcc(&query, pagesId("X"), id, pModel, pFromOcc, pToOcc, 0, 0, 0), "connector occurrence");
    return id;
}

bool PagesWorld::prepare(int pScope, const QString& pDatabase, const QString& pGroup, const QString& pModel,
                         bool pProperties, bool pOccurrences, bool pRelationships, bool pAnsi)
{
    Ansi = pAnsi;
    kClassWebsite& engine = Site.Engine;
    engine.cSetScope(pScope, pDatabase, pGroup, pModel, nullptr, nullptr, nullptr);
    engine.cSetObjectOptions(pProperties, pOccurrences, pRelationships);
    engine.cSetEncoding(pAnsi);
    return engine.FPublish_Prepare();
}

QStringList PagesWorld::column(const QString& pSql, const QList<QVariant>& pValues)
{
    QSqlQuery query(World.connection().database());
    if (!query.prepare(pSql))
        throw std::runtime_error((pSql + QStringLiteral(": ") + query.lastError().text()).toStdString());
    for (const QVariant& value : pValues)
        query.addBindValue(value);
    if (!query.exec())
        throw std::runtime_error((pSql + QStringLiteral(": ") + query.lastError().text()).toStdString());
    QStringList values;
    while (query.next())
        values << query.value(0).toString();
    return values;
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
    return text(pPath).split(QStringLiteral("\r\n"));
}

QString noBraces(const QString& pId)
{
    return kfgGuidNoBraces(pId);
}

}  // namespace pagestest
