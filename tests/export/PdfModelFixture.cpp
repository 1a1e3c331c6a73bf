/*
 * Builds a SQLite repository in a temporary folder and fills it with simple process models for the
 * export tests. The constructor creates the repository, loads the methodology and writes one
 * project with one group; addProcess then adds models to that group. Errors are not thrown but
 * left in problem, which callers must check, and once it is set addProcess does nothing more.
 */
#include "PdfModelFixture.h"

#include "repository/kRepositoryFactory.h"
#include "repository/kfgRecords.h"
#include "support/SeedRepository.h"
#include "support/TestEnv.h"

#include <QPoint>
#include <QUuid>

namespace {
constexpr int kPdfFixtureModelType = 150;  // Activities BPMN
constexpr int kPdfFixtureTask = 190;
constexpr int kPdfFixtureStartEvent = 160;
constexpr int kPdfFixtureEndEvent = 180;
// A flow leaves its source at the right dock and enters the next element at the left one.
constexpr int kPdfFixtureDockRight = 13;
constexpr int kPdfFixtureDockLeft = 10;
const QString kPdfFixtureUser = QStringLiteral("tester");
const QString kPdfFixtureMachine = QStringLiteral("testhost");
}  // namespace

PdfModelRepository::PdfModelRepository()
{
    connection.cSetDriver(AdoDriver::SQLite);
    connection.cSetServer(vimotest::newTempDir() + QStringLiteral("/repository.mdb"));
    if (!vimotest::createRepository(connection, &problem, QStringLiteral("test-admin")))
        return;
    query = std::make_unique<AdoQuery>(&connection);
    // The chain stops at the first table that fails to load. addProcess later asks the methodology
    // for a connector type, so it must be loaded by then.
    const bool loaded = methodology.cLoadDimensionTypes(query.get()) && methodology.cLoadModelTypes(query.get())
                        && methodology.cLoadObjectTypes(query.get())
                        && methodology.cLoadObjectTypeAlternatives(query.get())
                        && methodology.cLoadConnectorTypes(query.get())
                        && methodology.cLoadModelObjectRules(query.get())
                        && methodology.cLoadModelConnectorRules(query.get());
    if (!loaded) {
        problem = QStringLiteral("the methodology could not be loaded");
        return;
    }
    mDatabaseId = FNewId();
    mGroupId = FNewId();
    // The database comes first because the group is written with its id.
    if (!kfgInsertDatabase(query.get(), mDatabaseId, QStringLiteral("Export project"), QString(), kPdfFixtureUser,
                           kPdfFixtureMachine)
        || !kfgInsertGroup(query.get(), mGroupId, QStringLiteral("Sales"), mDatabaseId, QString(), kPdfFixtureUser,
                           kPdfFixtureMachine))
        problem = QStringLiteral("the project and group could not be written");
}

PdfModelRepository::~PdfModelRepository()
{
    // The query was built on the connection, so it goes before the connection is closed.
    query.reset();
    connection.cClose();
}

QString PdfModelRepository::FNewId()
{
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

// Writes the model, then its elements, then the flows between them, since each step uses ids from
// the one before. Returns the model id, or an empty string with the reason in problem.
QString PdfModelRepository::addProcess(const QString& pModelName, const QStringList& pTaskNames, int pPerRow,
                                       int pSpacing)
{
    if (!problem.isEmpty())
        return {};
    AdoQuery* q = query.get();
    const QString modelId = FNewId();
    if (!kfgInsertModel(q, modelId, mGroupId, QString(), pModelName, kPdfFixtureModelType, 1, QString(),
                        kPdfFixtureUser, kPdfFixtureMachine)) {
        problem = QStringLiteral("the model could not be written");
        return {};
    }
    // Start event, tasks, end event; each element as (type, name, x, y, width, height).
    struct Element { int type; QString name; int x, y, w, h; QString objectId, occId; };
    QList<Element> elements;
    elements.append({kPdfFixtureStartEvent, QStringLiteral("Order received"), 40, 72, 36, 36, {}, {}});
    for (int i = 0; i < pTaskNames.size(); ++i) {
        // With 10 tasks a row and a spacing of 220, task index 12 lands in column 2 of row 1, at x
        // = 580 and y = 256. A row length of 0 or less puts all tasks in one row.
        const int column = pPerRow > 0 ? i % pPerRow : i;
        const int row = pPerRow > 0 ? i / pPerRow : 0;
        elements.append({kPdfFixtureTask, pTaskNames[i], 140 + column * pSpacing, 56 + row * 200, 140, 70, {}, {}});
    }
    // This reference is read before the list grows and must not be used after the append, which
    // may move the elements. Without tasks it is the start event.
    const Element& last = elements.back();
    elements.append({kPdfFixtureEndEvent, QStringLiteral("Order closed"), last.x + pSpacing, last.y + 17, 36, 36, {}, {}});

    int zOrder = 0;
    // The object carries the name, the occurrence its place in this model. Both ids are kept in
    // the element because the connectors need them.
    for (Element& e : elements) {
        e.objectId = FNewId();
        e.occId = FNewId();
        if (!kfgInsertObject(q, e.objectId, mGroupId, e.name, e.type, QString(), QString(), kPdfFixtureUser,
                             kPdfFixtureMachine, 0)
            || !kfgInsertObjOcc(q, e.occId, e.type, e.objectId, modelId, e.x, e.y, e.w, e.h, 0, 0xFFFFFF, 0xFFFFFF,
                                0, kPdfFixtureUser, kPdfFixtureMachine, ++zOrder, 0)) {
            problem = QStringLiteral("an object could not be written: ") + e.name;
            return {};
        }
    }
    int connectorType = 0;
    // Takes the lowest type with an arrow at the destination and none at the origin.
    for (int type = 1; type <= 250 && connectorType == 0; ++type)
        if (methodology.cCxnDataArrowDestiny(type) && !methodology.cCxnDataArrowOrigin(type))
            connectorType = type;
    // Holds the flow names of the latest model only. Six elements give five flows, "flow 1" to
    // "flow 5".
    flowNames.clear();
    for (int i = 0; i + 1 < elements.size(); ++i) {
        const QString connectorId = FNewId();
        const QString name = QStringLiteral("flow %1").arg(i + 1);
        flowNames << name;
        if (!kfgInsertConnector(q, connectorId, mGroupId, name, connectorType, elements[i].objectId,
                                elements[i + 1].objectId, kPdfFixtureUser, kPdfFixtureMachine)
            || !kfgInsertCxnOcc(q, FNewId(), connectorId, modelId, elements[i].occId, elements[i + 1].occId, 50,
                                kPdfFixtureDockRight, kPdfFixtureDockLeft)) {
            problem = QStringLiteral("a connector could not be written: ") + name;
            return {};
        }
    }
    return modelId;
}
