// Deleting the selection through the main window, against the deletion as it was first written
// (one look-up per object and relationship, one statement per table with a marker per key, one
// control freed at a time), kept here as the reference. Each case builds the same seeded model
// twice on a fresh repository (pools, lanes, tasks, gateways, events and text boxes; objects with
// several occurrences, in this model and in another; default names; sub-levels and detailed
// views below this model and elsewhere; relationships between selected and unselected objects,
// shown here twice or in the other model; ids that MariaDB's collation finds equal and SQLite
// does not), selects the same objects and relationships, and deletes once by the reference and
// once by the Delete key. Every row of every table, the window's controls, its picture and the
// messages must agree after the delete; the window's controls after Ctrl+Z and after the redo as
// well. The rows after Ctrl+Z are those before the delete, and after the redo those after it,
// every column of every table.
#include "app/ModelOpenWorld.h"

#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "editor/kClassUndoStack.h"
#include "support/RepositoryDump.h"

#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <random>
#include <set>

namespace {

using modelopentest::Backend;

// ---- the reference ---------------------------------------------------------------------------------

struct DeleteDiffPlan
{
    std::vector<comTCxn*> connectors;
    std::vector<comTObj*> objects;
    QStringList cxnOccIDs;
    QStringList cxnIDs;
    QStringList objOccIDs;
    QStringList objectIDs;
};

int deleteDiffByKeyList(AdoQuery* pQuery, const QString& pTable, const QString& pKeyField, const QStringList& pKeys)
{
    if (!pQuery || pKeys.isEmpty())
        return 0;
    const QString condition = kfgSQLInCondition(pKeyField, &pKeys, QStringLiteral("Value"));
    if (condition.isEmpty())
        return -1;
    return kfgQueryExec(pQuery, QStringLiteral("DELETE FROM ") + pTable + QStringLiteral(" WHERE ") + condition,
                        kfgInConditionParams(pKeys, QStringLiteral("Value")));
}

// A definition goes when the deletion takes every occurrence it has (pTaken of them): the one
// departure from the deletion as first written, which counted each while the others stood and so
// kept a definition whose occurrences were all deleted at once.
void deleteDiffAddConnector(AdoQuery* pQuery, DeleteDiffPlan& pPlan, comTCxn* pConnector, int pTaken)
{
    pPlan.connectors.push_back(pConnector);
    pPlan.cxnOccIDs << pConnector->cConnectorOccID;
    if (!pPlan.cxnIDs.contains(pConnector->cConnectorID) && kfgCountCxnOcc(pQuery, pConnector->cConnectorID) <= pTaken)
        pPlan.cxnIDs << pConnector->cConnectorID;
}

bool deleteDiffReference(TfrmModel* pWindow)
{
    AdoQuery* query = pWindow->cQuery();
    DeleteDiffPlan plan;
    bool kept = false;
    std::set<const comTObj*> going;
    QHash<QString, int> takenOf;
    for (comTObj* object : pWindow->cObjects()) {
        if (!object->cSelected())
            continue;
        if (!kfgCanDeleteObjOcc(query, pWindow->ModelID, object->cObjectID, object->cAllocModelID,
                                object->cChildModelID, takenOf.value(object->cObjectID))) {
            kept = true;
            continue;
        }
        ++takenOf[object->cObjectID];
        plan.objOccIDs << object->cObjectOccID;
        plan.objects.push_back(object);
        going.insert(object);
    }
    // As for relationships: counted against the occurrences the deletion takes.
    for (const comTObj* object : plan.objects)
        if (object->cName == object->cDefaultName()
            && kfgCountObjOcc(query, object->cObjectID) == takenOf.value(object->cObjectID)
            && !plan.objectIDs.contains(object->cObjectID))
            plan.objectIDs << object->cObjectID;
    std::vector<comTCxn*> connectors;
    QHash<QString, int> connectorsTaken;
    for (comTCxn* connector : pWindow->cConnectors())
        if (connector->cSelected() || going.count(connector->cOrigin()) || going.count(connector->cDestiny())) {
            connectors.push_back(connector);
            ++connectorsTaken[connector->cConnectorID];
        }
    for (comTCxn* connector : connectors)
        deleteDiffAddConnector(query, plan, connector, connectorsTaken.value(connector->cConnectorID));
    bool result = true;
    if (!plan.connectors.empty() || !plan.objects.empty()) {
        const bool written = kfgRunInTransaction(query, [&] {
            return deleteDiffByKeyList(query, QStringLiteral("dbConnectorOcc"), QStringLiteral("ConnectorOccID"),
                                       plan.cxnOccIDs) >= 0
                   && deleteDiffByKeyList(query, QStringLiteral("dbConnector"), QStringLiteral("ConnectorID"), plan.cxnIDs) >= 0
                   && deleteDiffByKeyList(query, QStringLiteral("dbObjectOcc"), QStringLiteral("ObjectOccID"),
                                          plan.objOccIDs) >= 0
                   && deleteDiffByKeyList(query, QStringLiteral("dbObject"), QStringLiteral("ObjectID"), plan.objectIDs) >= 0;
        });
        if (written) {
            for (comTCxn* connector : plan.connectors)
                pWindow->cFreeConnector(connector);
            for (comTObj* object : plan.objects)
                pWindow->cFreeObject(object);
            pWindow->Changed = true;
            pWindow->cInvalidate();
        } else {
            result = false;
            kfgMessageWarning(QStringLiteral(" GERENCIAMENTO DEL OBJETO \r\n \r\n No fue posible eliminar \r\n \r\n "
                                             "los objetos seleccionados: nada fue eliminado "));
        }
    }
    if (kept)
        kfgMessageWarning(QStringLiteral(" GERENCIAMENTO DEL OBJETO \r\n \r\n Por favor elimine el subnivel y la "
                                         "vista detallada \r\n \r\n del objeto antes de intentar eliminarlo "));
    pWindow->CurrentObject = nullptr;
    return result;
}

// The main window's delete command around the reference, as its handler runs the deletion.
void deleteDiffReferenceCommand(TfrmMDI& pMain, TfrmModel* pWindow)
{
    bool any = false;
    for (const comTObj* object : pWindow->cObjects())
        any = any || object->cSelected();
    for (const comTCxn* connector : pWindow->cConnectors())
        any = any || connector->cSelected() || (connector->cOrigin() && connector->cOrigin()->cSelected())
              || (connector->cDestiny() && connector->cDestiny()->cSelected());
    if (!any)
        return;
    pWindow->FCxnPendingLeave();
    pMain.EditorServices.UndoStack.cPush(pWindow, QStringLiteral("Delete objects and connectors"));
    deleteDiffReference(pWindow);
    pMain.EditorServices.UndoStack.cPushLast(pWindow, true);
    pMain.FUpdateActions();
    QApplication::processEvents();
}

// ---- the model -------------------------------------------------------------------------------------

// Model M1 of pPools pools; M2 another model of the group; MC1 and MA1 hang below M1 (a sub-level
// and a detailed view), MX below M2.
void deleteDiffWrite(modelopentest::World& pWorld, unsigned pSeed, int pPools)
{
    modelopentest::Client& client = pWorld.first();
    client.activate();
    AdoQuery* q = &client.services().qryMain;
    const QString u = QStringLiteral("ana"), pc = QStringLiteral("pc");
    ASSERT_TRUE(kfgInsertDatabase(q, QStringLiteral("D1"), QStringLiteral("Project"), QString(), u, pc));
    ASSERT_TRUE(kfgInsertGroup(q, QStringLiteral("G1"), QStringLiteral("Sales"), QStringLiteral("D1"), QString(), u, pc));
    const auto model = [&](const char* pId, const char* pParent, const char* pName, int pLevel) {
        ASSERT_TRUE(kfgInsertModel(q, QLatin1String(pId), QStringLiteral("G1"), QLatin1String(pParent), QLatin1String(pName),
                                   150, pLevel, QString(), u, pc));
    };
    model("M1", "", "Order handling", 1);
    model("M2", "", "Returns", 1);
    model("MC1", "M1", "Order detail", 2);
    model("MA1", "M1", "Order view", 2);
    model("MX", "M2", "Returns detail", 2);
    pWorld.exec(QStringLiteral("UPDATE dbModel SET Bench1Value=100, Bench2Value=0, Bench3Value=0"));
    ASSERT_TRUE(client.Window->FQueriesAttach());
    client.Window->FMethodologyLoad(&client.services().qryMethod);
    const kClassMethodology& methodology = client.services().Methodology;
    const int arrow = pWorld.arrowType();
    ASSERT_NE(arrow, 0);

    std::mt19937 random(pSeed);
    const auto chance = [&](int pPercent) { return int(random() % 100u) < pPercent; };
    struct Placed
    {
        QString Occ, Object;
        int Type;
    };
    std::vector<Placed> nodes;
    // Occurrences of an object elsewhere: the object's id to its second one in M1 and its one in M2.
    QHash<QString, QString> secondOf, otherOf;
    int spare = 0, others = 0;
    const int poolWidth = 1120, laneHeight = 224;
    const int columns = std::max(1, int(std::ceil(std::sqrt(pPools / 2.0))));
    const int rows = (pPools + columns - 1) / columns;
    const int spareTop = 192 + rows * (2 * laneHeight + 160) + 96;
    const auto occurrence = [&](const QString& pOcc, int pType, const QString& pObject, const QString& pModel, int pX,
                                int pY, int pW, int pH, int pLane) {
        ASSERT_TRUE(kfgInsertObjOcc(q, pOcc, pType, pObject, pModel, pX, pY, pW, pH, pLane, -1, -1, -1, u, pc, 0, 0));
    };
    const auto object = [&](const QString& pOcc, int pType, const QString& pName, int pX, int pY, int pW, int pH,
                            int pLane) {
        const QString id = QStringLiteral("O") + pOcc;
        const QString name = chance(30) ? methodology.cObjDataDefaultName(pType, false) : pName;
        ASSERT_TRUE(kfgInsertObject(q, id, QStringLiteral("G1"), name, pType, QString(), QString(), u, pc, 2));
        occurrence(QStringLiteral("S") + pOcc, pType, id, QStringLiteral("M1"), pX, pY, pW, pH, pLane);
        if (pLane != 0)
            return;
        nodes.push_back({QStringLiteral("S") + pOcc, id, pType});
        // A second occurrence in this model, below the pools.
        if (chance(20)) {
            const QString second = QStringLiteral("S2") + pOcc;
            occurrence(second, pType, id, QStringLiteral("M1"), 32 + (spare % 8) * 224, spareTop + (spare / 8) * 144, pW,
                       pH, 0);
            ++spare;
            secondOf.insert(id, second);
            nodes.push_back({second, id, pType});
        }
        // One in the other model.
        if (chance(15)) {
            const QString other = QStringLiteral("SM2") + pOcc;
            occurrence(other, pType, id, QStringLiteral("M2"), 32 + (others % 8) * 224, 32 + (others / 8) * 144, pW, pH, 0);
            ++others;
            otherOf.insert(id, other);
        }
        // Rows of the other model that MariaDB finds to be of this object or this occurrence.
        if (chance(5))
            occurrence(QStringLiteral("SV") + pOcc, pType, id.toLower(), QStringLiteral("M2"), 40, 40, pW, pH, 0);
        if (chance(3))
            occurrence(QStringLiteral("SB") + pOcc, pType, id + QLatin1Char(' '), QStringLiteral("M2"), 40, 40, pW, pH, 0);
        if (chance(3))
            occurrence((QStringLiteral("S") + pOcc).toLower(), pType, QStringLiteral("OM2ONLY"), QStringLiteral("M2"), 40, 40,
                       pW, pH, 0);
        // Sub-levels and detailed views: below this model (kept while it is the last occurrence
        // here), below the other model, and one that only MariaDB finds.
        const int level = int(random() % 100u);
        const char* child = level < 12 ? "MC1" : level < 16 ? "MX" : level < 19 ? "mc1" : nullptr;
        if (child)
            pWorld.exec(QStringLiteral("UPDATE dbObject SET ModelIDChild='%1' WHERE ObjectID='%2'").arg(QLatin1String(child), id));
        if (chance(5))
            pWorld.exec(QStringLiteral("UPDATE dbObject SET ModelIDAlloc='MA1' WHERE ObjectID='%1'").arg(id));
    };
    int links = 0;
    const auto link = [&](const Placed& pFrom, const Placed& pTo, int pFromDock, int pToDock) {
        const QString id = QStringLiteral("C%1").arg(++links);
        ASSERT_TRUE(kfgInsertConnector(q, id, QStringLiteral("G1"), QString(), arrow, pFrom.Object, pTo.Object, u, pc));
        ASSERT_TRUE(kfgInsertCxnOcc(q, id + QStringLiteral("-occ"), id, QStringLiteral("M1"), pFrom.Occ, pTo.Occ, 50,
                                    pFromDock, pToDock));
        // The same relationship between the objects' second occurrences, and in the other model.
        if (secondOf.contains(pFrom.Object) && secondOf.contains(pTo.Object) && chance(60)) {
            ASSERT_TRUE(kfgInsertCxnOcc(q, id + QStringLiteral("-occ2"), id, QStringLiteral("M1"), secondOf[pFrom.Object],
                                        secondOf[pTo.Object], 50, eDockRightMiddle, eDockLeftMiddle));
        }
        if (otherOf.contains(pFrom.Object) && otherOf.contains(pTo.Object) && chance(60)) {
            ASSERT_TRUE(kfgInsertCxnOcc(q, id + QStringLiteral("-m2"), id, QStringLiteral("M2"), otherOf[pFrom.Object],
                                        otherOf[pTo.Object], 50, eDockRightMiddle, eDockLeftMiddle));
        }
        if (chance(5)) {
            ASSERT_TRUE(kfgInsertCxnOcc(q, id + QStringLiteral("-v"), id.toLower(), QStringLiteral("M2"), QStringLiteral("SX1"),
                                        QStringLiteral("SX2"), 50, eDockRightMiddle, eDockLeftMiddle));
        }
    };
    for (int p = 0; p < pPools; ++p) {
        const int px = 32 + (p % columns) * (poolWidth + 160);
        const int py = 192 + (p / columns) * (2 * laneHeight + 160);
        object(QStringLiteral("T%1").arg(p), 80, QStringLiteral("Note %1").arg(p), px + 640, py - 96, 192, 64, 0);
        object(QStringLiteral("P%1").arg(p), 145, QStringLiteral("Company %1").arg(p), px, py, poolWidth, 2 * laneHeight, 32);
        std::vector<std::vector<Placed>> lanes(2);
        for (int l = 0; l < 2; ++l) {
            const int ly = py + l * laneHeight;
            object(QStringLiteral("L%1_%2").arg(p).arg(l), 146, QStringLiteral("Lane %1.%2").arg(p).arg(l), px + 32, ly,
                   poolWidth - 32, laneHeight, 32);
            const int count = 3 + int(random() % 4u);
            for (int s = 0; s < count; ++s) {
                const QString occ = QStringLiteral("N%1_%2_%3").arg(p).arg(l).arg(s);
                const int x = px + 80 + s * 176;
                const int kind = int(random() % 7u);
                const size_t before = nodes.size();
                if (kind == 2)
                    object(occ, 151, QStringLiteral("Enough %1?").arg(occ), x + 48, ly + 80, 64, 64, 0);
                else if (kind == 5)
                    object(occ, s == 0 ? 160 : 180, QStringLiteral("Event %1").arg(occ), x + 56, ly + 88, 48, 48, 0);
                else
                    object(occ, 190, QStringLiteral("Task %1").arg(occ), x, ly + 64, 160, 80, 0);
                lanes[size_t(l)].push_back(nodes[before]);
            }
        }
        for (int l = 0; l < 2; ++l)
            for (size_t s = 1; s < lanes[size_t(l)].size(); ++s)
                link(lanes[size_t(l)][s - 1], lanes[size_t(l)][s], eDockRightMiddle, eDockLeftMiddle);
        for (size_t s = 0; s < std::min(lanes[0].size(), lanes[1].size()); s += 2)
            link(lanes[0][s], lanes[1][s], eDockBottomCenter, eDockTopCenter);
    }
    // Relationships across the model, also between second occurrences.
    const int across = std::max(2, int(nodes.size()) / 8);
    for (int i = 0; i < across; ++i) {
        const Placed& from = nodes[random() % nodes.size()];
        const Placed& to = nodes[random() % nodes.size()];
        if (from.Occ != to.Occ)
            link(from, to, eDockRightMiddle, eDockLeftMiddle);
    }
}

// ---- what is compared ------------------------------------------------------------------------------

// The rows as both runs can compare them, from a dump of every row: dates are those of each
// run's own clock, and the new repository's own rows have ids of their own in each run.
QString deleteDiffRows(QString pWholeRows)
{
    static const QRegularExpression date(QStringLiteral(R"(\d{4}-\d{2}-\d{2}[ T]\d{2}:\d{2}:\d{2}(\.\d+)?)"));
    static const QRegularExpression guid(QStringLiteral(R"(\{[0-9A-Fa-f-]{36}\})"));
    pWholeRows.replace(date, QStringLiteral("<date>"));
    pWholeRows.replace(guid, QStringLiteral("{guid}"));
    return pWholeRows;
}

QString deleteDiffControls(TfrmModel* pWindow)
{
    QStringList lines;
    for (const TfrmModel::Control& control : pWindow->cControlList()) {
        if (const comTObj* o = control.object.get())
            lines << QStringLiteral("object %1 %2 type %3 name '%4' at %5,%6 %7x%8 selected %9")
                         .arg(o->cObjectOccID, o->cObjectID)
                         .arg(int(o->cObjOccType))
                         .arg(o->cName)
                         .arg(o->Left)
                         .arg(o->Top)
                         .arg(o->Width)
                         .arg(o->Height)
                         .arg(o->cSelected());
        else if (const comTCxn* c = control.connector.get())
            lines << QStringLiteral("relationship %1 %2 from %3 to %4 selected %5")
                         .arg(c->cConnectorOccID, c->cConnectorID, c->cOrigin() ? c->cOrigin()->cObjectOccID : QString(),
                              c->cDestiny() ? c->cDestiny()->cObjectOccID : QString())
                         .arg(c->cSelected());
    }
    lines << QStringLiteral("changed %1, current object %2").arg(pWindow->Changed).arg(pWindow->CurrentObject != nullptr);
    return lines.join(u'\n');
}

// The first line where the two differ, with its neighbours; empty when they are equal.
std::string deleteDiffFirstDifference(const QString& pReference, const QString& pProgram)
{
    if (pReference == pProgram)
        return {};
    const QStringList a = pReference.split(u'\n'), b = pProgram.split(u'\n');
    int line = 0;
    while (line < a.size() && line < b.size() && a[line] == b[line])
        ++line;
    const auto at = [line](const QStringList& pLines) { return line < pLines.size() ? pLines[line].left(400) : QStringLiteral("<end>"); };
    return QStringLiteral("line %1 of %2 / %3:\n  reference: %4\n  program:   %5")
        .arg(line + 1)
        .arg(a.size())
        .arg(b.size())
        .arg(at(a), at(b))
        .toStdString();
}

// Every row of every table as it is: the program's rows after Ctrl+Z and after the redo are
// compared with its own before the delete and after it, creation stamps and all.
QString deleteDiffWholeRows(modelopentest::World& pWorld)
{
    return vimotest::dumpRepository(pWorld.first().services().pConnection->database());
}

struct DeleteDiffState
{
    QString Rows, Controls, WholeRows;
};

// What the test compares of each run: the reference's rows as both runs can compare them before
// and after the delete, the program's every row after each step; the controls after each step of
// both. A dump costs a second of the case under the sanitizers, so only these are taken.
struct DeleteDiffOutcome
{
    bool Ran = false;
    int Selected = 0;
    QString Before, BeforeWhole;
    DeleteDiffState Deleted, Undone, Redone;
    QStringList Messages;
    QImage Picture;
};

// The seed's model built, opened by clicks, the seed's selection made, then deleted by the
// reference or by the Delete key, taken back by Ctrl+Z and done again by the redo key.
DeleteDiffOutcome deleteDiffRun(Backend pBackend, unsigned pSeed, int pPools, bool pReference)
{
    DeleteDiffOutcome outcome;
    modelopentest::World world(pBackend);
    world.Content = [&](modelopentest::World& pWorld) { deleteDiffWrite(pWorld, pSeed, pPools); };
    const QString problem = world.create(QStringLiteral("ana"), QStringLiteral("pc-ana"));
    if (!problem.isEmpty()) {
        ADD_FAILURE() << problem.toStdString();
        return outcome;
    }
    modelopentest::Client& client = world.first();
    if (!client.openByClicks(QStringLiteral("M1")) || !client.model()) {
        ADD_FAILURE() << "model not opened";
        return outcome;
    }
    TfrmMDI& main = *client.Window;
    TfrmModel* model = client.model();
    QWidget* canvas = client.canvas();
    main.activateWindow();
    QApplication::setActiveWindow(&main);
    if (!QTest::qWaitForWindowActive(&main)) {
        ADD_FAILURE() << "main window not active";
        return outcome;
    }
    const auto key = [&](Qt::Key pKey, Qt::KeyboardModifiers pModifiers = {}) {
        QTest::keyClick(canvas, pKey, pModifiers);
        QApplication::processEvents();
    };

    // The selection: everything by Ctrl+A, or the seed's share of objects and relationships.
    std::mt19937 random(pSeed * 7919u + 17u);
    const unsigned mode = pSeed % 5u;
    if (mode == 1) {
        key(Qt::Key_A, Qt::ControlModifier);
    } else {
        const int objectShare[] = {30, 0, 0, 70, 10};
        const int connectorShare[] = {10, 0, 30, 0, 20};
        model->FDeselectAll();
        for (comTObj* o : model->cObjects())
            if (int(random() % 100u) < objectShare[mode])
                o->SetcSelected(true);
        for (comTCxn* c : model->cConnectors())
            if (int(random() % 100u) < connectorShare[mode])
                c->SetcSelected(true);
        model->FFirstSelectedEnsure();
        main.FUpdateActions();
        QApplication::processEvents();
    }
    for (const comTObj* o : model->cObjects())
        outcome.Selected += o->cSelected();
    for (const comTCxn* c : model->cConnectors())
        outcome.Selected += c->cSelected();
    world.Messages.clear();
    const QString before = deleteDiffWholeRows(world);
    if (pReference)
        outcome.Before = deleteDiffRows(before);
    else
        outcome.BeforeWhole = before;

    if (pReference)
        deleteDiffReferenceCommand(main, model);
    else
        key(Qt::Key_Delete);
    const QString deleted = deleteDiffWholeRows(world);
    outcome.Deleted = {deleteDiffRows(deleted), deleteDiffControls(model), pReference ? QString() : deleted};
    outcome.Messages = world.Messages;
    outcome.Picture = canvas->grab().toImage();

    key(Qt::Key_Z, Qt::ControlModifier);
    outcome.Undone = {QString(), deleteDiffControls(model), pReference ? QString() : deleteDiffWholeRows(world)};
    key(Qt::Key_X, Qt::ControlModifier);
    outcome.Redone = {QString(), deleteDiffControls(model), pReference ? QString() : deleteDiffWholeRows(world)};
    outcome.Messages << world.Messages.mid(outcome.Messages.size());
    outcome.Ran = true;
    return outcome;
}

class DeleteDifferential : public ::testing::TestWithParam<std::tuple<Backend, unsigned>>
{
};

TEST_P(DeleteDifferential, TheDeleteKeyDoesWhatTheReferenceDid)
{
    const auto [backend, seed] = GetParam();
    // One seed draws a model of 45 pools, deleted whole: its sets outgrow a statement's batch.
    const int pools = seed == 6 ? 45 : 3 + int(seed % 3u);
    const DeleteDiffOutcome reference = deleteDiffRun(backend, seed, pools, true);
    const DeleteDiffOutcome program = deleteDiffRun(backend, seed, pools, false);
    ASSERT_TRUE(reference.Ran && program.Ran);
    EXPECT_EQ(reference.Selected, program.Selected);
    EXPECT_GT(reference.Selected, seed == 6 ? 1000 : 0);
    const struct
    {
        const char* step;
        const DeleteDiffState& reference;
        const DeleteDiffState& program;
    } states[] = {{"deleted", reference.Deleted, program.Deleted},
                  {"undone", reference.Undone, program.Undone},
                  {"redone", reference.Redone, program.Redone}};
    for (const auto& state : states)
        EXPECT_EQ(deleteDiffFirstDifference(state.reference.Controls, state.program.Controls), "")
            << "controls " << state.step;
    EXPECT_EQ(deleteDiffFirstDifference(reference.Deleted.Rows, program.Deleted.Rows), "") << "rows deleted";
    // The reference's deletion keeps nothing for the undo: what Ctrl+Z and the redo write is
    // measured against the program's own rows before and after the delete.
    EXPECT_EQ(deleteDiffFirstDifference(program.BeforeWhole, program.Undone.WholeRows), "") << "rows after Ctrl+Z";
    EXPECT_EQ(deleteDiffFirstDifference(program.Deleted.WholeRows, program.Redone.WholeRows), "") << "rows after the redo";
    EXPECT_NE(reference.Before, reference.Deleted.Rows) << "the delete took nothing";
    EXPECT_EQ(reference.Messages, program.Messages);
    EXPECT_FALSE(program.Messages.join(u'\n').contains(QStringLiteral("El repositorio no aceptó el cambio")))
        << program.Messages.join(u'\n').toStdString();
    EXPECT_TRUE(reference.Picture == program.Picture) << "the pictures after the delete differ";
}

INSTANTIATE_TEST_SUITE_P(Seeds, DeleteDifferential,
                         ::testing::Combine(::testing::Values(Backend::SQLite, Backend::MariaDB), ::testing::Range(1u, 9u)),
                         [](const auto& pInfo) {
                             return std::string(modelopentest::backendName(std::get<0>(pInfo.param))) + "_"
                                    + std::to_string(std::get<1>(pInfo.param));
                         });

}  // namespace
