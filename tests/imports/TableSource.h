/*
 * Lets a test run the import placement on tables filled by hand, without a dialog or a file. The
 * source hands out copies of its elements by index and keeps the pair of ids the placement sets
 * for each node, which later lookups by node id give back. placeTables joins source, window and
 * dialect, and commits only after a successful run.
 */
#pragma once

// An import reader's tables in plain vectors, for the placement to read directly.
#include "imports/kClassImportPlacement.h"
#include "platform/AdoConnection.h"
#include "platform/AdoTransaction.h"

#include <QString>

#include <utility>
#include <vector>

namespace importtest {

// Tables in plain vectors, as a reader would hand them out.
class TableSource : public kImportElementSource
{
public:
    std::vector<kImportElement> Pools, Lanes, Nodes;
    std::vector<kImportConnection> Links;
    std::vector<std::pair<QString, QString>> Ids;

    int cPoolCount() const override { return int(Pools.size()); }
    int cLaneCount() const override { return int(Lanes.size()); }
    int cNodeCount() const override { return int(Nodes.size()); }
    int cConnectionCount() const override { return int(Links.size()); }
    bool cGetPool(int i, kImportElement& e) override { return get(Pools, i, e); }
    bool cGetLane(int i, kImportElement& e) override { return get(Lanes, i, e); }
    bool cGetNode(int i, kImportElement& e) override { return get(Nodes, i, e); }
    bool cGetNodeSize(int i, int k, int& w, int& h) override
    {
        // A node of another kind is refused like an index out of range, and w and h stay as they
        // were.
        if (i < 0 || i >= int(Nodes.size()) || Nodes[size_t(i)].ElementKind != k)
            return false;
        w = Nodes[size_t(i)].Width;
        h = Nodes[size_t(i)].Height;
        return true;
    }
    bool cSetNodeIds(int i, const QString& o, const QString& s) override
    {
        // Grows to one pair per node at the first call and keeps the pairs already set; i must be
        // a valid node index.
        Ids.resize(Nodes.size());
        Ids[size_t(i)] = {o, s};
        return true;
    }
    bool cGetConnection(int i, kImportConnection& c) override
    {
        if (i < 0 || i >= int(Links.size()))
            return false;
        c = Links[size_t(i)];
        return true;
    }
    bool cFindNode(const QString& id, QString& o, QString& s) override
    {
        // Finds nothing until a first pair is set. After that, a node still waiting for its ids is
        // found with empty texts; of two equal ids the first wins.
        for (size_t i = 0; i < Nodes.size() && i < Ids.size(); ++i)
            if (Nodes[i].Id == id) {
                o = Ids[i].first;
                s = Ids[i].second;
                return true;
            }
        return false;
    }

private:
    static bool get(const std::vector<kImportElement>& pTable, int i, kImportElement& e)
    {
        if (i < 0 || i >= int(pTable.size()))
            return false;
        e = pTable[size_t(i)];
        return true;
    }
};

// Places the tables into the window as the import of the dialect does, in one transaction kept
// when the run succeeds; false with the placement's failure text.
inline bool placeTables(AdoConnection& pConnection, TfrmModel* pWindow, TableSource& pSource,
                        kClassImportPlacement::eDialect pDialect, QString& pFailure, int* pConnectors = nullptr)
{
    kClassImportPlacement placement(pDialect);
    placement.Source = &pSource;
    placement.RuleSizes = false;
    placement.ModelWindow = [pWindow] { return pWindow; };
    // Opened before the run, so what the placement writes falls inside it.
    AdoTransaction transaction(pConnection);
    const bool placed = placement.cRun();
    pFailure = placement.FailureText;
    // Given after a failed run as well, like the failure text.
    if (pConnectors)
        *pConnectors = placement.ConnectorsCreated;
    if (placed)
        transaction.cCommit();
    return placed;
}

inline bool placeBpmnTables(AdoConnection& pConnection, TfrmModel* pWindow, TableSource& pSource, QString& pFailure)
{
    return placeTables(pConnection, pWindow, pSource, kClassImportPlacement::eDialect::BPMN, pFailure);
}

}  // namespace importtest
