// Placing imported diagrams into an empty BPMN model on SQLite, as the import dialogs do in one
// transaction. A generated XPDL file's tables (20 lanes, 2,000 activities, 2,500 transitions;
// goal: under 10 s; and the reader's capacity of 5,000 activities in 50 lanes), and generated
// BPMN files of 1,000, 5,000 and 10,000 nodes in pools and
// lanes, about 1.17 flows a node, with bounds and waypoints, read, placed and painted through
// the BPMN import dialog (goal: 10,000 nodes under 2 s, and 10,000 at most 2.2 times 5,000).
// The 2,000-activity table and a BPMN file of 2,000 nodes, with a half size of each, also run on
// the MariaDB server that VIMO_TEST_MYSQL_HOST names (as scripts/mariadb-test-server prints it),
// in a database of their own made anew for every run, and count the statements they send.
#include "BenchBackend.h"
#include "BenchModelWorld.h"
#include "editor/TfrmModel.h"
#include "editor/kClassModelLoader.h"
#include "imports/FormImportBPMN.h"
#include "imports/kClassImportPlacement.h"
#include "imports/kClassXPDLImport.h"
#include "platform/AdoTransaction.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>

#include <memory>
#include "BenchMain.h"

namespace {

// The tables through the reader's getters, as the dialog reads them.
class benchXpdlSource : public kImportElementSource
{
public:
    // Keeps a reference only, so the reader must outlive this source. Each getter forwards its
    // index unchecked and returns the reader's own answer.
    explicit benchXpdlSource(kClassXPDLImport& pReader) : R(pReader) {}
    int cPoolCount() const override { return R.QuantPools; }
    int cLaneCount() const override { return R.QuantLanes; }
    int cNodeCount() const override { return R.QuantNodes; }
    int cConnectionCount() const override { return R.QuantConnections; }
    // The reader fills the element field by field through references. Only this getter fetches
    // BoundaryVisible, and only cGetNode fetches LoopType, so those fields keep their earlier
    // value for the other kinds.
    bool cGetPool(int i, kImportElement& e) override
    {
        return R.cPool_Get(i, e.Id, e.Name, e.Description, e.X, e.Y, e.Width, e.Height, e.FillColor, e.ObjectType,
                           e.ObjOccType, e.ElementKind, e.BoundaryVisible);
    }
    bool cGetLane(int i, kImportElement& e) override
    {
        return R.cLane_Get(i, e.Id, e.Name, e.Description, e.X, e.Y, e.Width, e.Height, e.FillColor, e.ObjectType,
                           e.ObjOccType, e.ElementKind);
    }
    bool cGetNode(int i, kImportElement& e) override
    {
        return R.cNode_Get(i, e.Id, e.Name, e.Description, e.X, e.Y, e.Width, e.Height, e.FillColor, e.ObjectType,
                           e.ObjOccType, e.ElementKind, e.LoopType);
    }
    bool cGetNodeSize(int i, int k, int& w, int& h) override { return R.cNode_GetSize(i, k, w, h); }
    // Hands a node's object and occurrence ids to the reader. They outlast one run there, which is
    // why the benchmark loop clears both ids before each placement.
    bool cSetNodeIds(int i, const QString& o, const QString& s) override { return R.cNode_SetIds(i, o, s); }
    bool cGetConnection(int i, kImportConnection& c) override
    {
        return R.cConnection_Get(i, c.Id, c.From, c.To, c.Name, c.ConnectorType, c.OriginDock, c.DestinyDock);
    }
    bool cFindNode(const QString& id, QString& o, QString& s) override { return R.cNode_Find(id, o, s); }

private:
    kClassXPDLImport& R;
};

// Lanes of 100 tasks each; transitions along each lane, then across to the next lane.
void benchFillTables(kClassXPDLImport& pReader, int pLanes, int pNodes, int pConnections)
{
    // With no pools the lanes stand directly in the model, so the check after placement expects
    // exactly lanes plus nodes.
    pReader.QuantPools = 0;
    // The rows below are written by index and nothing here enlarges the tables, so the counts
    // passed in must fit what the reader holds.
    pReader.QuantLanes = pLanes;
    // Whole division, so pNodes must be at least pLanes, or the node loop would divide by zero. It
    // should also divide evenly: nodes left over would fall in a row below the last lane. The
    // registered sizes all give 100.
    const int perLane = pNodes / pLanes;
    for (int l = 0; l < pLanes; ++l) {
        kXPDLNode& lane = pReader.Lanes[size_t(l)];
        lane.Id = QStringLiteral("L%1").arg(l);
        lane.Name = QStringLiteral("Lane %1").arg(l);
        // Lanes are 200 high and 200 apart, so they touch without overlapping. With 100 nodes a
        // lane the width is 15,100, which ends at 15,130, just past the last node's right edge at
        // 15,050.
        lane.X = 30, lane.Y = 30 + l * 200, lane.Width = 150 * perLane + 100, lane.Height = 200;
        lane.ElementKind = 2, lane.ObjectType = 20, lane.ObjOccType = 146;
    }
    pReader.QuantNodes = pNodes;
    for (int n = 0; n < pNodes; ++n) {
        kXPDLNode& node = pReader.Nodes[size_t(n)];
        node.Id = QStringLiteral("N%1").arg(n);
        node.Name = QStringLiteral("Task %1").arg(n);
        // Column and row come from the index. With 100 a lane, node 205 is column 5 of row 2, so X
        // is 850 and Y is 480, inside lane 2, which spans 430 to 630.
        node.X = 100 + (n % perLane) * 150, node.Y = 80 + (n / perLane) * 200, node.Width = 100, node.Height = 60;
        node.ElementKind = 3, node.ObjectType = 190, node.ObjOccType = 0;
        node.ObjectID.clear(), node.ObjectOccID.clear();
    }
    pReader.QuantConnections = pConnections;
    for (int c = 0; c < pConnections; ++c) {
        kXPDLConnection& link = pReader.Connections[size_t(c)];
        const int from = c % pNodes;
        // The first pNodes links form a ring: N0 to N1 and so on, the last node back to N0.
        // Further links jump one lane ahead in the same column: with 2,000 nodes, link 2000 goes
        // from N0 to N100. With as many links as nodes, as in the largest case, there is only the
        // ring.
        const int to = c < pNodes ? (from + 1) % pNodes : (from + perLane) % pNodes;
        link.Id = QStringLiteral("T%1").arg(c);
        link.From = QStringLiteral("N%1").arg(from);
        link.To = QStringLiteral("N%1").arg(to);
        link.OriginDock = 10, link.DestinyDock = 6;
    }
}

// The MariaDB database of these benchmarks, dropped and made again: a run never meets rows of
// an earlier one, nor the test database another benchmark fills.
const QString kPlacementDatabase = QStringLiteral("vimo_bench_placement");

// Returns false with the reason in pProblem when no host is given or the server refuses a step. It
// connects under a name of its own and selects no database, because the one it needs may not exist
// yet.
bool benchPlacementDatabaseAnew(QString& pProblem)
{
    if (qEnvironmentVariable("VIMO_TEST_MYSQL_HOST").isEmpty()) {
        pProblem = QStringLiteral("no MariaDB server given (VIMO_TEST_MYSQL_HOST)");
        return false;
    }
    const QString name = QStringLiteral("vimo_bench_placement_admin");
    bool made = false;
    {
        // The connection and its query live in this inner block so that both are gone before
        // removeDatabase below. Qt warns and leaves open queries unusable if a connection is
        // removed while still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
        db.setHostName(qEnvironmentVariable("VIMO_TEST_MYSQL_HOST"));
        db.setPort(qEnvironmentVariableIntValue("VIMO_TEST_MYSQL_PORT"));
        db.setUserName(qEnvironmentVariable("VIMO_TEST_MYSQL_USER"));
        db.setPassword(qEnvironmentVariable("VIMO_TEST_MYSQL_PASSWORD"));
        if (db.open()) {
            QSqlQuery sql(db);
            // The create runs only if the drop succeeded. When the connection does not open,
            // neither is sent and made stays false.
            made = sql.exec(QStringLiteral("DROP DATABASE IF EXISTS ") + kPlacementDatabase)
                   && sql.exec(QStringLiteral("CREATE DATABASE ") + kPlacementDatabase
                               + QStringLiteral(" CHARACTER SET utf8mb4"));
        }
        if (!made)
            pProblem = QStringLiteral("the benchmark database could not be made: ") + db.lastError().text();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return made;
}

// The import's world on either engine: an empty BPMN model M1 of group G1 in project D1, the
// methodology loaded and the services logged in as the administrator.
struct PlacementWorld
{
    // Declared first, so destroyed last: the services using a repository in this folder are gone
    // before the folder is deleted.
    QTemporaryDir Folder;
    std::unique_ptr<kClassMainServices> Services = std::make_unique<kClassMainServices>();
    // Built on a reference to the methodology inside Services, so it must be declared after
    // Services and released before it.
    std::unique_ptr<BenchWindowServices> WindowServices = std::make_unique<BenchWindowServices>(Services->Methodology);
    bool Ready = false;
    // The text a caller reports when a step fails without giving a reason of its own, as on the
    // SQLite path.
    QString Problem = QStringLiteral("repository not made");

    // Failures are not thrown: the constructor returns early and Ready stays false, so a caller
    // must check Ready before using the services. SQLite leaves the whole setup to
    // benchFillRepository, while MariaDB goes through the steps below.
    explicit PlacementWorld(AdoDriver pDriver)
    {
        if (pDriver == AdoDriver::SQLite) {
            Ready = benchFillRepository(*Services, Folder.path(), 0, 0);
            return;
        }
        // The database has to exist before the services' connection is pointed at it and the
        // repository is created in it.
        if (!benchPlacementDatabaseAnew(Problem))
            return;
        AdoConnection& connection = *Services->pConnection;
        benchOnMariaDb(connection, kPlacementDatabase);
        if (!kfgCreateRepository(connection, &Problem, QStringLiteral("bench-admin")))
            return;
        AdoQuery* m = &Services->qryMethod;
        kClassMethodology& methodology = Services->Methodology;
        // The loads stop at the first failure and leave Ready false. The object rules are not
        // among them; benchPlacementWindow loads those for both engines.
        if (!(methodology.cLoadDimensionTypes(m) && methodology.cLoadModelTypes(m) && methodology.cLoadObjectTypes(m)
              && methodology.cLoadConnectorTypes(m) && methodology.cLoadModelConnectorRules(m)))
            return;
        Services->UserName = QStringLiteral("bench");
        Services->MachineName = QStringLiteral("bench-pc");
        Services->CertifyUser.UserID = kAdministratorID;
        Services->CertifyUser.IsLogged = true;
        // Publishes these services program-wide. The destructor takes them back, so two worlds
        // must not be alive at once.
        kfgSetMainServices(Services.get());
        AdoQuery* q = &Services->qryMain;
        const QString u = QStringLiteral("bench"), pc = QStringLiteral("pc");
        // Ready takes the transaction's result, so the world counts as made only if all three rows
        // were written.
        Ready = kfgRunInTransaction(q, [&] {
            // The order follows the references: group G1 names project D1, and model M1 names
            // group G1.
            return kfgInsertDatabase(q, QStringLiteral("D1"), QStringLiteral("Project"), QString(), u, pc)
                   && kfgInsertGroup(q, QStringLiteral("G1"), QStringLiteral("Group"), QStringLiteral("D1"), QString(), u,
                                     pc)
                   && kfgInsertModel(q, QStringLiteral("M1"), QStringLiteral("G1"), QStringLiteral("0"),
                                     QStringLiteral("Generated"), 150, 1, QString(), u, pc);
        });
    }
    // Clears the program-wide pointer first, so nothing reaches services that are being taken
    // down, then drops WindowServices while the methodology it refers to still exists. The
    // connection is closed before the members, and with them the folder, go. A model window made
    // in this world must be destroyed earlier.
    ~PlacementWorld()
    {
        kfgSetMainServices(nullptr);
        WindowServices.reset();
        Services->Connection->cClose();
    }
    // Declaring these also rules out moves. A second owner's destructor would clear the
    // program-wide services while the first still used them.
    PlacementWorld(const PlacementWorld&) = delete;
    PlacementWorld& operator=(const PlacementWorld&) = delete;
};

// Counts the statements of the timed command on MariaDB; nothing on SQLite.
class PlacementCounter
{
public:
    // On SQLite mCounter stays null, and each method below treats null as nothing to do, so
    // callers need not ask which engine runs.
    explicit PlacementCounter(AdoDriver pDriver)
    {
        if (pDriver == AdoDriver::MariaDB)
            mCounter = std::make_unique<BenchStatementCounter>();
    }
    // True on SQLite, where there is no counter that could fail.
    bool ready() const { return !mCounter || mCounter->ready(); }
    void start()
    {
        if (mCounter)
            mCounter->start();
    }
    // Sets the figure rather than adding to it, so with several iterations the last one's count
    // would stand.
    void note(benchmark::State& pState)
    {
        if (mCounter)
            pState.counters["statements"] = mCounter->count();
    }

private:
    std::unique_ptr<BenchStatementCounter> mCounter;
};

// The world's empty model M1 in a window, with the methodology's object rules loaded; null
// (the benchmark told why) when either fails.
std::unique_ptr<TfrmModel> benchPlacementWindow(benchmark::State& pState, PlacementWorld& pWorld)
{
    // Both import benchmarks get their window here. A null result means the failure is already
    // reported, and the caller must leave its loop at once.
    kClassMainServices& s = *pWorld.Services;
    if (!pWorld.Ready) {
        vimoBenchFail(pState, pWorld.Problem.toStdString());
        return nullptr;
    }
    // The rules are loaded before the model is, so the window opens with them in place.
    if (!s.Methodology.cLoadModelObjectRules(&s.qryMethod)) {
        vimoBenchFail(pState, "repository not made");
        return nullptr;
    }
    kClassModelLoader loader;
    std::unique_ptr<TfrmModel> window(loader.FModelCreate(QStringLiteral("M1"), false));
    if (!window)
        vimoBenchFail(pState, "model not loaded");
    return window;
}

// The arguments are lanes, nodes and connections, in that order. The reader's tables are filled
// once, ahead of the loop; each iteration gets a fresh world and window, made with the timer
// paused.
void benchPlaceIntoEmptyModel(benchmark::State& pState, AdoDriver pDriver)
{
    auto reader = std::make_unique<kClassXPDLImport>();
    benchFillTables(*reader, int(pState.range(0)), int(pState.range(1)), int(pState.range(2)));
    PlacementCounter counter(pDriver);
    if (!counter.ready()) {
        vimoBenchFail(pState, "the statement counter cannot reach the server");
        return;
    }
    for (auto _ : pState) {
        pState.PauseTiming();
        PlacementWorld world(pDriver);
        kClassMainServices& s = *world.Services;
        // Declared after the world, so an early return destroys the window first, while its
        // services still exist.
        std::unique_ptr<TfrmModel> window = benchPlacementWindow(pState, world);
        if (!window)
            return;
        s.pModelWindow = window.get();
        // Ids left by an earlier iteration would belong to a repository that no longer exists.
        for (int n = 0; n < reader->QuantNodes; ++n)
            reader->Nodes[size_t(n)].ObjectID.clear(), reader->Nodes[size_t(n)].ObjectOccID.clear();
        benchXpdlSource source(*reader);
        kClassImportPlacement placement(kClassImportPlacement::eDialect::XPDL);
        placement.Source = &source;
        TfrmModel* open = window.get();
        // The placement borrows both the source and the window: it gets raw pointers, and the
        // locals here keep ownership until the run is over.
        placement.ModelWindow = [open] { return open; };
        // Started as the last step of the setup, so the statements that made the repository and
        // loaded the model are not counted.
        counter.start();
        pState.ResumeTiming();

        // The transaction is opened and committed inside the timed stretch, so the cost of the
        // commit is part of the figure.
        AdoTransaction transaction(*s.pConnection);
        const bool placed = placement.cRun();
        transaction.cCommit();

        pState.PauseTiming();
        counter.note(pState);
        // Lanes become objects as well as nodes: 20 lanes and 2,000 nodes must leave 2,020 objects
        // in the window. Connectors are only reported, not checked.
        if (!placed || int(open->cObjects().size()) != reader->QuantLanes + reader->QuantNodes)
            vimoBenchFail(pState, "not everything was placed");
        pState.counters["connectors"] = placement.ConnectorsCreated;
        // The services' pointer is cleared before the window is destroyed, so it never dangles.
        s.pModelWindow = nullptr;
        window.reset();
        pState.ResumeTiming();
    }
}

void BM_PlaceIntoEmptyModel(benchmark::State& pState)
{
    benchPlaceIntoEmptyModel(pState, AdoDriver::SQLite);
}

void BM_PlaceIntoEmptyModelMariaDB(benchmark::State& pState)
{
    benchPlaceIntoEmptyModel(pState, AdoDriver::MariaDB);
}

// Real time is measured because time spent waiting for the disk or the server is not processor
// time of this program. One iteration is enough, as each builds a whole repository.
BENCHMARK(BM_PlaceIntoEmptyModel)->Args({10, 1000, 1250})->Args({20, 2000, 2500})->Args({50, 5000, 5000})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_PlaceIntoEmptyModelMariaDB)->Args({10, 1000, 1250})->Args({20, 2000, 2500})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// A BPMN file of pNodes flow nodes: pools of four lanes, 250 nodes a lane in rows of 100. Each
// process chains its nodes by sequence flows (a start event first, an end event last); every
// sixth node also leads to the node below it, and each pool sends a message to the next one.
QByteArray benchBpmnFile(int pNodes)
{
    // Indexed by node number modulo 6, in the size helper as well as in the element loop. A change
    // in length must be made in both, and in the test for the downward flows.
    static const char* const kinds[] = {"task", "userTask", "exclusiveGateway", "serviceTask", "intermediateCatchEvent",
                                        "sendTask"};
    const int perLane = 250, lanesPerPool = 4, columns = 100, stepX = 150, stepY = 110;
    // 10,000 nodes give 40 lanes, 10 pools and 1,000 nodes a pool. The divisions must come out
    // even: 3,500 would give 3 pools of 1,166, only 3,498 nodes, and the importer's count would
    // not match the number asked for.
    const int lanes = std::max(1, pNodes / perLane), pools = std::max(1, lanes / lanesPerPool);
    const int perPool = pNodes / pools;
    // Rows are rounded up: 250 nodes in rows of 100 need 3, so a lane is 3 times 110 plus 40, or
    // 370 high.
    const int laneHeight = ((perLane + columns - 1) / columns) * stepY + 40;
    const auto n = [](int pValue) { return QByteArray::number(pValue); };
    QByteArray participants, processes, messages, shapes, edges;
    // The centre of node i.
    const auto centre = [&](int i, int& x, int& y) {
        const int pool = i / perPool, inPool = i % perPool;
        // The minimum keeps surplus nodes in the pool's last lane instead of spilling into the
        // next pool. With 1,000 a pool, node 1,260 is number 260 of pool 1, so lane 5, place 10:
        // its centre is x 1,700, y 1,930, which is 60 below that lane's top at 1,870.
        const int lane = pool * lanesPerPool + std::min(lanesPerPool - 1, inPool / perLane);
        const int inLane = inPool - (lane - pool * lanesPerPool) * perLane;
        x = 200 + (inLane % columns) * stepX;
        y = 20 + lane * laneHeight + 60 + (inLane / columns) * stepY;
    };
    const auto size = [&](int i, int& w, int& h) {
        const int inPool = i % perPool;
        // Must pick the same kind as the element loop below, or a shape's bounds would not suit
        // its element. The sizes then go by the name's ending, so the intermediate catch event is
        // 36 wide like the start and end events.
        const QByteArray kind = inPool == 0 ? "startEvent" : inPool == perPool - 1 ? "endEvent" : kinds[i % 6];
        if (kind.endsWith("Event"))
            w = h = 36;
        else if (kind.endsWith("Gateway"))
            w = h = 50;
        else
            w = 100, h = 80;
    };
    // Runs on across the pools, so sequence flow ids stay unique in the file. Message flows take
    // the prefix M and the pool's number.
    int flowCount = 0;
    const auto edge = [&](const QByteArray& pFlow, const std::vector<std::pair<int, int>>& pPoints) {
        edges += "      <bpmndi:BPMNEdge id=\"E_" + pFlow + "\" bpmnElement=\"" + pFlow + "\">";
        for (const auto& [x, y] : pPoints)
            edges += "<di:waypoint x=\"" + n(x) + "\" y=\"" + n(y) + "\"/>";
        edges += "</bpmndi:BPMNEdge>\n";
    };
    for (int p = 0; p < pools; ++p) {
        const QByteArray proc = "Proc" + n(p);
        participants += "    <bpmn:participant id=\"Part" + n(p) + "\" name=\"Pool " + n(p) + "\" processRef=\"" + proc +
                        "\"/>\n";
        // The same origin and lane height as in the centre helper; changing one without the other
        // would put nodes outside their lanes. Pools stack without a gap.
        const int top = 20 + p * lanesPerPool * laneHeight;
        shapes += "      <bpmndi:BPMNShape id=\"S_Part" + n(p) + "\" bpmnElement=\"Part" + n(p) +
                  "\" isHorizontal=\"true\"><dc:Bounds x=\"100\" y=\"" + n(top) + "\" width=\"" +
                  n(columns * stepX + 150) + "\" height=\"" + n(lanesPerPool * laneHeight) + "\"/></bpmndi:BPMNShape>\n";
        QByteArray body = "  <bpmn:process id=\"" + proc + "\">\n    <bpmn:laneSet id=\"LS" + n(p) + "\">\n";
        for (int l = 0; l < lanesPerPool; ++l) {
            const QByteArray lane = "Lane" + n(p * lanesPerPool + l);
            // The lanes list no member nodes, so which lane a node belongs to can be told only
            // from the bounds in the diagram.
            body += "      <bpmn:lane id=\"" + lane + "\" name=\"Lane " + n(p * lanesPerPool + l) + "\"/>\n";
            shapes += "      <bpmndi:BPMNShape id=\"S_" + lane + "\" bpmnElement=\"" + lane +
                      "\" isHorizontal=\"true\"><dc:Bounds x=\"130\" y=\"" + n(top + l * laneHeight) + "\" width=\"" +
                      n(columns * stepX + 120) + "\" height=\"" + n(laneHeight) + "\"/></bpmndi:BPMNShape>\n";
        }
        body += "    </bpmn:laneSet>\n";
        for (int i = p * perPool; i < (p + 1) * perPool; ++i) {
            const int inPool = i - p * perPool;
            const QByteArray kind = inPool == 0 ? "startEvent" : inPool == perPool - 1 ? "endEvent" : kinds[i % 6];
            body += "    <bpmn:" + kind + " id=\"N" + n(i) + "\" name=\"Step " + n(i) + " of pool " + n(p) + "\"/>\n";
            int x = 0, y = 0, w = 0, h = 0;
            centre(i, x, y);
            size(i, w, h);
            // Bounds are given by their top left corner, so half the size is taken from the
            // centre: a task centred at 200, 80 starts at 150, 40.
            shapes += "      <bpmndi:BPMNShape id=\"S_N" + n(i) + "\" bpmnElement=\"N" + n(i) + "\"><dc:Bounds x=\"" +
                      n(x - w / 2) + "\" y=\"" + n(y - h / 2) + "\" width=\"" + n(w) + "\" height=\"" + n(h) +
                      "\"/></bpmndi:BPMNShape>\n";
        }
        // Stops one short of the pool's last node, so no sequence flow crosses into another
        // process. A pool of 1,000 nodes gets 999 of these.
        for (int i = p * perPool; i < (p + 1) * perPool - 1; ++i) {
            int x1 = 0, y1 = 0, w1 = 0, h1 = 0, x2 = 0, y2 = 0, w2 = 0, h2 = 0;
            centre(i, x1, y1);
            size(i, w1, h1);
            centre(i + 1, x2, y2);
            size(i + 1, w2, h2);
            const QByteArray flow = "F" + n(flowCount++);
            body += "    <bpmn:sequenceFlow id=\"" + flow + "\" sourceRef=\"N" + n(i) + "\" targetRef=\"N" + n(i + 1) +
                    "\"/>\n";
            // Neighbours in one row are joined by a straight line. At a row's end the path runs
            // back between the rows: from N99 to N100 it goes 15100,80, then 15120,80, 15120,135,
            // 162,135, 162,190 and ends at 182,190.
            if (y1 == y2)
                edge(flow, {{x1 + w1 / 2, y1}, {x2 - w2 / 2, y2}});
            else
                edge(flow, {{x1 + w1 / 2, y1}, {x1 + w1 / 2 + 20, y1}, {x1 + w1 / 2 + 20, (y1 + y2) / 2},
                            {x2 - w2 / 2 - 20, (y1 + y2) / 2}, {x2 - w2 / 2 - 20, y2}, {x2 - w2 / 2, y2}});
            // Adding 100 keeps the column while the target is in the same lane. From place 150 of
            // a lane on, it reaches the next lane in another column: N153 in column 53 leads to
            // N253 in column 3, and the line slants. The second condition keeps the target inside
            // the pool; 1,000 nodes a pool give 150 such flows.
            if (i % 6 == 3 && i + columns < (p + 1) * perPool) {
                int x3 = 0, y3 = 0, w3 = 0, h3 = 0;
                centre(i + columns, x3, y3);
                size(i + columns, w3, h3);
                const QByteArray down = "F" + n(flowCount++);
                body += "    <bpmn:sequenceFlow id=\"" + down + "\" name=\"otra vez\" sourceRef=\"N" + n(i) +
                        "\" targetRef=\"N" + n(i + columns) + "\"/>\n";
                edge(down, {{x1, y1 + h1 / 2}, {x3, y3 - h3 / 2}});
            }
        }
        processes += body + "  </bpmn:process>\n";
        if (p + 1 < pools) {
            // Leaves from the node before the end event and arrives at the one after the next
            // pool's start event: with 1,000 a pool, N998 to N1001. The last pool has no next one
            // and sends nothing.
            const int from = (p + 1) * perPool - 2, to = (p + 1) * perPool + 1;
            int x1 = 0, y1 = 0, w1 = 0, h1 = 0, x2 = 0, y2 = 0, w2 = 0, h2 = 0;
            centre(from, x1, y1);
            size(from, w1, h1);
            centre(to, x2, y2);
            size(to, w2, h2);
            const QByteArray flow = "M" + n(p);
            messages += "    <bpmn:messageFlow id=\"" + flow + "\" sourceRef=\"N" + n(from) + "\" targetRef=\"N" + n(to) +
                        "\"/>\n";
            edge(flow, {{x1, y1 + h1 / 2}, {x1, (y1 + y2) / 2}, {x2, (y1 + y2) / 2}, {x2, y2 - h2 / 2}});
        }
    }
    // The pieces were gathered side by side in one pass over the pools, but the format wants them
    // in separate sections: participants and messages in the collaboration, then the processes,
    // then shapes and edges on the plane that refers to that collaboration.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<bpmn:definitions xmlns:bpmn=\"http://www.omg.org/spec/BPMN/20100524/MODEL\" "
           "xmlns:bpmndi=\"http://www.omg.org/spec/BPMN/20100524/DI\" xmlns:dc=\"http://www.omg.org/spec/DD/20100524/DC\" "
           "xmlns:di=\"http://www.omg.org/spec/DD/20100524/DI\" id=\"Defs\" targetNamespace=\"http://example.com/bench\">\n"
           "  <bpmn:collaboration id=\"Collab\">\n" +
           participants + messages + "  </bpmn:collaboration>\n" + processes +
           "  <bpmndi:BPMNDiagram id=\"Diagram\">\n    <bpmndi:BPMNPlane id=\"Plane\" bpmnElement=\"Collab\">\n" + shapes +
           edges + "    </bpmndi:BPMNPlane>\n  </bpmndi:BPMNDiagram>\n</bpmn:definitions>\n";
}

// The file read by the dialog, the import run by its button's action (one transaction), and
// the first frame of the model window painted.
void benchBpmnImport(benchmark::State& pState, AdoDriver pDriver)
{
    const int nodes = int(pState.range(0));
    PlacementCounter counter(pDriver);
    if (!counter.ready()) {
        vimoBenchFail(pState, "the statement counter cannot reach the server");
        return;
    }
    // Lives to the end of the function, since every iteration's dialog reads the file from it.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("generated.bpmn"));
    const QByteArray bytes = benchBpmnFile(nodes);
    QFile file(path);
    // A short write counts as a failure too, so a truncated file is never measured.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        vimoBenchFail(pState, "cannot write the file");
        return;
    }
    // Flushes what QFile still buffers before the dialog opens the same path.
    file.close();
    double readMs = 0, placeMs = 0, paintMs = 0;
    int objects = 0, connectors = 0, flows = 0;
    for (auto _ : pState) {
        pState.PauseTiming();
        PlacementWorld world(pDriver);
        kClassMainServices& s = *world.Services;
        std::unique_ptr<TfrmModel> window = benchPlacementWindow(pState, world);
        if (!window)
            return;
        // A fixed size keeps the painted area the same from run to run.
        window->resize(1400, 900);
        // Set before the dialog is made, because the dialog is not handed the window itself.
        s.pModelWindow = window.get();
        auto dialog = std::make_unique<TfrmImportBPMN>();
        dialog->DialogFileName = path;
        QElapsedTimer clock;
        counter.start();
        pState.ResumeTiming();

        // One clock is restarted between the three steps, so read, place and paint are reported
        // apart while the benchmark's own time covers them together.
        clock.start();
        dialog->FFileRead();
        readMs = double(clock.nsecsElapsed()) / 1e6;
        clock.restart();
        dialog->actExecuteExecute();
        placeMs = double(clock.nsecsElapsed()) / 1e6;
        clock.restart();
        // The grab renders the window at once, without waiting for the event loop. Converting to
        // an image is part of the paint figure, and DoNotOptimize keeps the unused result from
        // being dropped.
        QImage frame = window->grab().toImage();
        benchmark::DoNotOptimize(frame.bits());
        paintMs = double(clock.nsecsElapsed()) / 1e6;

        pState.PauseTiming();
        counter.note(pState);
        // The counts are copied out here because the dialog and the window are destroyed before
        // the counters are written after the loop.
        flows = dialog->BPMNImport.FlowCount;
        objects = int(window->cObjects().size());
        connectors = int(window->cConnectors().size());
        // The importer must have found exactly the generated nodes. The window may hold more
        // objects than that, since pools and lanes can add theirs, so only a lower bound is asked
        // of it.
        if (!dialog->LastRunOK || dialog->BPMNImport.ElementCount != nodes || objects < nodes)
            vimoBenchFail(pState, "not everything was placed");
        // The dialog goes first, then the services' pointer, then the window it pointed to.
        dialog.reset();
        s.pModelWindow = nullptr;
        window.reset();
        pState.ResumeTiming();
    }
    pState.counters["read_ms"] = readMs;
    pState.counters["place_ms"] = placeMs;
    pState.counters["paint_ms"] = paintMs;
    pState.counters["flows"] = flows;
    pState.counters["objects"] = objects;
    pState.counters["connectors"] = connectors;
    pState.counters["MB"] = double(bytes.size()) / (1024 * 1024);
}

void BM_BpmnImport(benchmark::State& pState)
{
    benchBpmnImport(pState, AdoDriver::SQLite);
}

void BM_BpmnImportMariaDB(benchmark::State& pState)
{
    benchBpmnImport(pState, AdoDriver::MariaDB);
}

// All sizes are multiples of 1,000, which the file builder divides evenly into pools of 1,000.
BENCHMARK(BM_BpmnImport)->Arg(1000)->Arg(2000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_BpmnImportMariaDB)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

// The registrations above run during static initialisation, so the benchmarks are already known
// when this starts.
int main(int argc, char** argv)
{
    return vimoBenchMain(argc, argv);
}
