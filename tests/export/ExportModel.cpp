/*
 * Builds the repositories that the export tests draw from. A template database is created once per
 * process, and SetUp copies it for each test, opens the copy, loads the methodology and adds
 * project D1 with group G1. On top of that, small helpers insert models, definitions, occurrences
 * and connectors, and buildShowcase and buildGrid combine them into whole models. Order matters: a
 * connector reads its objects and its route from occurrence rows, so these must be in place first.
 */
#include "ExportModel.h"

#include "export/kClassStream.h"
#include "platform/AdoConnection.h"
#include "repository/kRepositoryFactory.h"
#include "repository/kfgRecords.h"
#include "support/SeedRepository.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QPainter>
#include <QSqlQuery>

namespace {

// Returns the template's path and makes the file on the first call. The path is stored as the last
// step, so after a failed creation the next call tries again instead of handing out an unfinished
// file.
QString exportTemplateRepository()
{
    static QString path;
    if (!path.isEmpty())
        return path;
    const QString file = vimotest::newTempDir() + QStringLiteral("/template.mdb");
    AdoConnection connection;
    connection.cSetDriver(AdoDriver::SQLite);
    connection.cSetServer(file);
    QString error;
    // Throws because ASSERT_TRUE cannot be used in a function that returns a value.
    if (!vimotest::createRepository(connection, &error, QStringLiteral("test-admin")))
        throw std::runtime_error("new repository: " + error.toStdString());
    {
        // The block ends the query's life before the connection is closed; a live query would
        // still hold on to the database.
        QSqlQuery query(connection.database());
        // Sets the flag for every model type, on for 21 and 30 and off for the others, so the
        // tests do not depend on the seeded values.
        query.exec(QStringLiteral("UPDATE dbModelType SET AutoHeader=1 WHERE ModelType IN (21, 30)"));
        query.exec(QStringLiteral("UPDATE dbModelType SET AutoHeader=0 WHERE ModelType NOT IN (21, 30)"));
    }
    // Closed before anyone copies it, as QFile::copy takes the file as it lies on disk.
    connection.cClose();
    path = file;
    return path;
}

}  // namespace

void ExportModelTest::SetUp()
{
    const QString file = vimotest::newTempDir() + QStringLiteral("/repository.mdb");
    // QFile::copy does not overwrite, so the target needs a folder of its own.
    ASSERT_TRUE(QFile::copy(exportTemplateRepository(), file));
    Connection = std::make_unique<AdoConnection>();
    Connection->cSetDriver(AdoDriver::SQLite);
    Connection->cSetServer(file);
    ASSERT_TRUE(Connection->cOpen());
    Query = std::make_unique<AdoQuery>(Connection.get());
    Methodology = std::make_unique<kClassMethodology>();
    ASSERT_TRUE(Methodology->cLoadDimensionTypes(Query.get()) && Methodology->cLoadModelTypes(Query.get())
                && Methodology->cLoadObjectTypes(Query.get()) && Methodology->cLoadConnectorTypes(Query.get())
                && Methodology->cLoadModelConnectorRules(Query.get()));
    // Checks that the template's flags reached the loaded methodology, with one type of each kind.
    // 150 is the type that the showcase and the grids use.
    ASSERT_TRUE(Methodology->cModDataAutoHeader(21));
    ASSERT_FALSE(Methodology->cModDataAutoHeader(150));
    ASSERT_TRUE(kfgInsertDatabase(Query.get(), QStringLiteral("D1"), QStringLiteral("Project"), QString(),
                                  QStringLiteral("ana"), QStringLiteral("pc")));
    // The connector helper writes its definitions to G1 by name, so this id must stay.
    ASSERT_TRUE(kfgInsertGroup(Query.get(), QStringLiteral("G1"), QStringLiteral("Sales group"), QStringLiteral("D1"),
                               QStringLiteral("Group description"), QStringLiteral("ana"), QStringLiteral("pc")));
    // Icon and status pictures: a solid colour each, so they can be found in a picture.
    for (int i = 0; i < 7; ++i) {
        QImage icon(16, 16, QImage::Format_RGB32);
        icon.fill(QColor(0, 0, 200));
        IconList << icon;
    }
    for (int i = 0; i < 4; ++i) {
        QImage status(16, 16, QImage::Format_RGB32);
        status.fill(QColor(200, 0, 200));
        StatusList << status;
    }
}

void ExportModelTest::TearDown()
{
    // The query holds a pointer to the connection and goes before it.
    Query.reset();
    Methodology.reset();
    Connection.reset();
}

bool ExportModelTest::exec(const QString& pSql)
{
    QSqlQuery query(Connection->database());
    return query.exec(pSql);
}

// Gives an invalid QVariant when the statement fails or finds no row. That turns into an empty
// string or 0 in the connector helper, so a mistyped occurrence id there raises no error at this
// point.
QVariant ExportModelTest::value(const QString& pSql)
{
    QSqlQuery query(Connection->database());
    if (!query.exec(pSql) || !query.next())
        return QVariant();
    return query.value(0);
}

void ExportModelTest::model(const QString& pId, int pType, const QString& pName, const QString& pGroup)
{
    ASSERT_TRUE(kfgInsertModel(Query.get(), pId, pGroup, QString(), pName, pType, 1, QString(), QStringLiteral("ana"),
                               QStringLiteral("pc")));
}

void ExportModelTest::object(const QString& pId, int pType, const QString& pName, const QString& pGroup)
{
    ASSERT_TRUE(kfgInsertObject(Query.get(), pId, pGroup, pName, pType, QString(), QString(), QStringLiteral("ana"),
                                QStringLiteral("pc"), 0));
}

// Places a definition on a model: the position is the upper-left corner, so the right side lies at
// pX + pWidth. The object and the model should be inserted before it.
void ExportModelTest::occurrence(const QString& pId, const QString& pObject, const QString& pModel, int pX, int pY,
                                 int pWidth, int pHeight, int pOccType, int pSizeLane, int pZOrder)
{
    ASSERT_TRUE(kfgInsertObjOcc(Query.get(), pId, pOccType, pObject, pModel, pX, pY, pWidth, pHeight, pSizeLane, -1, -1,
                                -1 /* colours -1: the type's own format */, QStringLiteral("ana"), QStringLiteral("pc"), pZOrder, 0));
}

// Takes the lowest type with an arrow at its destination and none at its origin, so no type number
// is fixed here. It needs the connector types loaded and gives 0 if none of 1 to 250 fits.
int ExportModelTest::arrowType() const
{
    for (int type = 1; type <= 250; ++type)
        if (Methodology->cCxnDataArrowDestiny(type) && !Methodology->cCxnDataArrowOrigin(type))
            return type;
    return 0;
}

// Writes the definition, then its occurrence under the id with "-occ" added, then the route. The
// name belongs to the definition, the dockings to the occurrence.
void ExportModelTest::connector(const QString& pId, const QString& pModel, const QString& pFromOcc,
                                const QString& pToOcc, const QString& pName, int pDockFrom, int pDockTo)
{
    // The callers name occurrences, but a definition joins objects, so the object behind each end
    // is looked up: SSTART gives OSTART.
    const QString fromObject = value(QStringLiteral("SELECT ObjectID FROM dbObjectOcc WHERE ObjectOccID='%1'").arg(pFromOcc)).toString();
    const QString toObject = value(QStringLiteral("SELECT ObjectID FROM dbObjectOcc WHERE ObjectOccID='%1'").arg(pToOcc)).toString();
    ASSERT_TRUE(kfgInsertConnector(Query.get(), pId, QStringLiteral("G1"), pName, arrowType(), fromObject, toObject,
                                   QStringLiteral("ana"), QStringLiteral("pc")));
    ASSERT_TRUE(kfgInsertCxnOcc(Query.get(), pId + QStringLiteral("-occ"), pId, pModel, pFromOcc, pToOcc, 50, pDockFrom,
                                pDockTo));
    // Stored route: from the middle of the origin's right side to the destination's left side.
    const QPoint a = value(QStringLiteral("SELECT PositionX + SizeX FROM dbObjectOcc WHERE ObjectOccID='%1'").arg(pFromOcc)).toInt()
                         * QPoint(1, 0)
                     + value(QStringLiteral("SELECT PositionY + SizeY / 2 FROM dbObjectOcc WHERE ObjectOccID='%1'").arg(pFromOcc)).toInt()
                           * QPoint(0, 1);
    // For C1, SSTART at (144, 112) sized 48 x 48 gives the start (192, 136), and STASK1 at (256,
    // 96) with height 80 gives the end (256, 136): a level line.
    const QPoint b = value(QStringLiteral("SELECT PositionX FROM dbObjectOcc WHERE ObjectOccID='%1'").arg(pToOcc)).toInt() * QPoint(1, 0)
                     + value(QStringLiteral("SELECT PositionY + SizeY / 2 FROM dbObjectOcc WHERE ObjectOccID='%1'").arg(pToOcc)).toInt()
                           * QPoint(0, 1);
    // The insert above takes no points, so the route is added afterwards. It is always the
    // straight line between the two sides, even when other dockings are passed: C4 runs from (800,
    // 136) to (704, 368).
    ASSERT_TRUE(exec(QStringLiteral("UPDATE dbConnectorOcc SET QuantPoints=2, Point1X=%1, Point1Y=%2, Point2X=%3, Point2Y=%4 "
                                    "WHERE ConnectorOccID='%5-occ'")
                         .arg(a.x()).arg(a.y()).arg(b.x()).arg(b.y()).arg(pId)));
}

// Builds M1, a pool of two lanes with a flow from one to the other. Definitions come first, then
// occurrences, then connectors, as each step refers to rows of the one before.
void ExportModelTest::buildShowcase()
{
    model(QStringLiteral("M1"), 150, QStringLiteral("Order handling"));
    object(QStringLiteral("OPOOL"), 145, QStringLiteral("Company"));
    object(QStringLiteral("OLANE1"), 146, QStringLiteral("Sales"));
    object(QStringLiteral("OLANE2"), 146, QStringLiteral("Stock"));
    object(QStringLiteral("OSTART"), 160, QStringLiteral("Order in"));
    object(QStringLiteral("OTASK1"), 190, QStringLiteral("Receive order"));
    object(QStringLiteral("OTASK2"), 191, QStringLiteral("Check stock"));
    object(QStringLiteral("OTASK3"), 190, QStringLiteral("Pack goods"));
    object(QStringLiteral("OGATE"), 150, QStringLiteral("In stock?"));
    object(QStringLiteral("OEND"), 180, QStringLiteral("Shipped"));
    occurrence(QStringLiteral("SPOOL"), QStringLiteral("OPOOL"), QStringLiteral("M1"), 32, 32, 1120, 448, 0, 32, 100);
    // The lanes start at 32 + 32 = 64, right of the pool's own strip, and are 1120 - 32 = 1088
    // wide. Two heights of 224 fill the pool's 448, the second from y = 256. Their order values
    // lie above the pool's 100.
    occurrence(QStringLiteral("SLANE1"), QStringLiteral("OLANE1"), QStringLiteral("M1"), 64, 32, 1088, 224, 0, 32, 400);
    occurrence(QStringLiteral("SLANE2"), QStringLiteral("OLANE2"), QStringLiteral("M1"), 64, 256, 1088, 224, 0, 32, 401);
    // The first lane's shapes share the centre line y = 136 (112 + 24, 96 + 40, 104 + 32), and the
    // two in the second lane share 368, so the connectors within a lane are level.
    occurrence(QStringLiteral("SSTART"), QStringLiteral("OSTART"), QStringLiteral("M1"), 144, 112, 48, 48);
    occurrence(QStringLiteral("STASK1"), QStringLiteral("OTASK1"), QStringLiteral("M1"), 256, 96, 160, 80);
    occurrence(QStringLiteral("STASK2"), QStringLiteral("OTASK2"), QStringLiteral("M1"), 496, 96, 160, 80);
    occurrence(QStringLiteral("SGATE"), QStringLiteral("OGATE"), QStringLiteral("M1"), 736, 104, 64, 64);
    occurrence(QStringLiteral("STASK3"), QStringLiteral("OTASK3"), QStringLiteral("M1"), 704, 320, 160, 96);
    occurrence(QStringLiteral("SEND"), QStringLiteral("OEND"), QStringLiteral("M1"), 960, 344, 48, 48);
    connector(QStringLiteral("C1"), QStringLiteral("M1"), QStringLiteral("SSTART"), QStringLiteral("STASK1"), QString());
    connector(QStringLiteral("C2"), QStringLiteral("M1"), QStringLiteral("STASK1"), QStringLiteral("STASK2"), QStringLiteral("checked"));
    connector(QStringLiteral("C3"), QStringLiteral("M1"), QStringLiteral("STASK2"), QStringLiteral("SGATE"), QString());
    // The one connector that crosses the lanes, and the one that passes its own dockings.
    connector(QStringLiteral("C4"), QStringLiteral("M1"), QStringLiteral("SGATE"), QStringLiteral("STASK3"), QStringLiteral("yes"), 7, 4);
    connector(QStringLiteral("C5"), QStringLiteral("M1"), QStringLiteral("STASK3"), QStringLiteral("SEND"), QStringLiteral("shipped"));
    // The picture of the third task: a solid green square.
    QImage picture(64, 64, QImage::Format_RGB32);
    // One plain colour from a named constant, so a test can look for the same value in the
    // exported picture.
    picture.fill(QColor::fromRgb(kPictureColor));
    // Saved for the definition OTASK3, not for its occurrence.
    ASSERT_TRUE(kClassStream().cSaveObjectImage(Query.get(), QStringLiteral("OTASK3"), picture));
}

// Fills a model with pCount equal tasks, 40 to a row. The ids begin with the model's id, so
// several grids fit in one repository; a count of 0 leaves an empty model.
void ExportModelTest::buildGrid(const QString& pModelId, int pCount)
{
    model(pModelId, 150, QStringLiteral("Grid ") + pModelId);
    const int columns = 40;
    for (int i = 0; i < pCount; ++i) {
        const QString id = QStringLiteral("%1-%2").arg(pModelId).arg(i);
        object(QStringLiteral("O") + id, 190, QStringLiteral("Task %1").arg(i));
        // Steps of 224 and 144 leave gaps of 64 around tasks of 160 x 80. Task 41 falls in column
        // 1 of row 1, at (256, 176).
        occurrence(QStringLiteral("S") + id, QStringLiteral("O") + id, pModelId, 32 + (i % columns) * 224,
                   32 + (i / columns) * 144, 160, 80);
        // Joins each task to its left neighbour, which the previous pass has already placed. The
        // first task of a row has none, so 80 tasks get 78 connectors.
        if (i > 0 && i % columns != 0)
            connector(QStringLiteral("C") + id, pModelId, QStringLiteral("S%1-%2").arg(pModelId).arg(i - 1),
                      QStringLiteral("S") + id, QString());
    }
}
