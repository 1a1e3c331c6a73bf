// Placing a generated XPDL file's tables into an empty BPMN model on SQLite, as the import dialog
// does in one transaction: 20 lanes, 2,000 activities and 2,500 transitions. Goal: under 10 s.
#include "BenchModelWorld.h"
#include "editor/TfrmModel.h"
#include "editor/kClassModelLoader.h"
#include "platform/AdoTransaction.h"
#include "xpdlimport/kClassImportPlacement.h"
#include "xpdlimport/kClassXPDLImport.h"

#include <benchmark/benchmark.h>

#include <memory>
#include "BenchMain.h"

namespace {

// The tables through the reader's getters, as the dialog reads them.
class benchXpdlSource : public kImportElementSource
{
public:
    explicit benchXpdlSource(kClassXPDLImport& pReader) : R(pReader) {}
    int cPoolCount() const override { return R.QuantPools; }
    int cLaneCount() const override { return R.QuantLanes; }
    int cNodeCount() const override { return R.QuantNodes; }
    int cConnectionCount() const override { return R.QuantConnections; }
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
    bool cSetNodeIds(int i, const QString& o, const QString& s) override { return R.cNode_SetIds(i, o, s); }
    bool cGetConnection(int i, kImportConnection& c) override
    {
        return R.cConnection_Get(i, c.Id, c.From, c.To, c.Name, c.ConnectorType, c.OriginDock, c.DestinyDock);
    }
    bool cFindNode(const QString& id, QString& o, QString& s) override { return R.cNode_Find(id, o, s); }

private:
    kClassXPDLImport& R;
};

// 20 lanes of 100 tasks each; transitions along each lane, then across to the next lane.
void benchFillTables(kClassXPDLImport& pReader, int pLanes, int pNodes, int pConnections)
{
    pReader.QuantPools = 0;
    pReader.QuantLanes = pLanes;
    const int perLane = pNodes / pLanes;
    for (int l = 0; l < pLanes; ++l) {
        kXPDLNode& lane = pReader.Lanes[size_t(l)];
        lane.Id = QStringLiteral("L%1").arg(l);
        lane.Name = QStringLiteral("Lane %1").arg(l);
        lane.X = 30, lane.Y = 30 + l * 200, lane.Width = 150 * perLane + 100, lane.Height = 200;
        lane.ElementKind = 2, lane.ObjectType = 20, lane.ObjOccType = 146;
    }
    pReader.QuantNodes = pNodes;
    for (int n = 0; n < pNodes; ++n) {
        kXPDLNode& node = pReader.Nodes[size_t(n)];
        node.Id = QStringLiteral("N%1").arg(n);
        node.Name = QStringLiteral("Task %1").arg(n);
        node.X = 100 + (n % perLane) * 150, node.Y = 80 + (n / perLane) * 200, node.Width = 100, node.Height = 60;
        node.ElementKind = 3, node.ObjectType = 190, node.ObjOccType = 0;
        node.ObjectID.clear(), node.ObjectOccID.clear();
    }
    pReader.QuantConnections = pConnections;
    for (int c = 0; c < pConnections; ++c) {
        kXPDLConnection& link = pReader.Connections[size_t(c)];
        const int from = c % pNodes;
        const int to = c < pNodes ? (from + 1) % pNodes : (from + perLane) % pNodes;
        link.Id = QStringLiteral("T%1").arg(c);
        link.From = QStringLiteral("N%1").arg(from);
        link.To = QStringLiteral("N%1").arg(to);
        link.OriginDock = 10, link.DestinyDock = 6;
    }
}

void BM_PlaceIntoEmptyModel(benchmark::State& pState)
{
    auto reader = std::make_unique<kClassXPDLImport>();
    benchFillTables(*reader, int(pState.range(0)), int(pState.range(1)), int(pState.range(2)));
    for (auto _ : pState) {
        pState.PauseTiming();
        BenchModelWorld world(0, 0);
        kClassMainServices& s = *world.Services;
        if (!world.Ready || !s.Methodology.cLoadModelObjectRules(&s.qryMethod)) {
            pState.SkipWithError("repository not made");
            return;
        }
        kClassModelLoader loader;
        std::unique_ptr<TfrmModel> window(loader.FModelCreate(QStringLiteral("M1"), false));
        if (!window) {
            pState.SkipWithError("model not loaded");
            return;
        }
        s.pModelWindow = window.get();
        for (int n = 0; n < reader->QuantNodes; ++n)
            reader->Nodes[size_t(n)].ObjectID.clear(), reader->Nodes[size_t(n)].ObjectOccID.clear();
        benchXpdlSource source(*reader);
        kClassImportPlacement placement(kClassImportPlacement::eDialect::XPDL);
        placement.Source = &source;
        TfrmModel* open = window.get();
        placement.ModelWindow = [open] { return open; };
        pState.ResumeTiming();

        AdoTransaction transaction(*s.pConnection);
        const bool placed = placement.cRun();
        transaction.cCommit();

        pState.PauseTiming();
        if (!placed || int(open->cObjects().size()) != reader->QuantLanes + reader->QuantNodes)
            pState.SkipWithError("not everything was placed");
        pState.counters["connectors"] = placement.ConnectorsCreated;
        s.pModelWindow = nullptr;
        window.reset();
        pState.ResumeTiming();
    }
}

BENCHMARK(BM_PlaceIntoEmptyModel)->Args({20, 2000, 2500})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    return vimoBenchMain(argc, argv);
}
