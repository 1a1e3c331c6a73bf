// Whole XPDL files read by the reader: the hand-written Bizagi fixtures with their exact tables,
// files refused before anything is read, the table capacities and the section rules.
#include "XpdlFiles.h"

#include "imports/kClassXPDLImport.h"

#include "support/OfficeTools.h"

#include <QDir>
#include <QLabel>
#include <QProgressBar>

#include <gtest/gtest.h>

#include <memory>

using namespace xpdltest;
using namespace Qt::Literals::StringLiterals;

namespace {

// Opens, reads and closes in the order the reader needs, and hands back the reader with its
// tables, which stay usable after the close. Failures are recorded without ending the test, and
// the reader's own problem text is printed with them.
std::unique_ptr<kClassXPDLImport> readFile(const QString& pPath, bool pExpected = true)
{
    auto reader = std::make_unique<kClassXPDLImport>();
    EXPECT_TRUE(reader->cFile_Open(pPath)) << pPath.toStdString();
    EXPECT_EQ(reader->cFile_Read(nullptr), pExpected) << reader->ReadProblem.toStdString();
    reader->cFile_Close();
    return reader;
}

// Returns the ten totals in the order in which cShowTotals takes its labels, so an expected list
// has to follow that order too.
QStringList totals(kClassXPDLImport& pReader)
{
    QLabel labels[10];
    pReader.cShowTotals(&labels[0], &labels[1], &labels[2], &labels[3], &labels[4], &labels[5], &labels[6],
                        &labels[7], &labels[8], &labels[9]);
    QStringList texts;
    for (const QLabel& label : labels)
        texts << label.text();
    return texts;
}

const QStringList cNoTotals = {u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s};

// A sum of 0 stands for "all tables are empty", since no counter falls below zero. A new counter
// in the reader has to be added here by hand, or leftovers in it would go unnoticed.
int counterSum(const kClassXPDLImport& pReader)
{
    return pReader.QuantPools + pReader.QuantLanes + pReader.QuantNodes + pReader.QuantConnections + pReader.QuantTasks
           + pReader.QuantGateways + pReader.QuantEvents + pReader.QuantArtifacts + pReader.QuantTransitions
           + pReader.QuantAssociations + pReader.QuantMessageFlows;
}

}  // namespace

// Every fixture is well-formed XML for an independent reader.
TEST(XpdlRead, FixturesAreWellFormed)
{
    const QString folder = fixtureFolder();
    ASSERT_FALSE(folder.isEmpty());
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.xpdl")}, QDir::Files);
    // Guards against a folder without fixtures, for which the check below would say nothing about
    // them.
    ASSERT_GE(files.size(), 2);
    QStringList paths;
    for (const QString& name : files)
        paths << QDir(folder).filePath(name);
    // All files go to xmllint in one run, and --noout suppresses the printed document. What
    // remains is messages about errors, which name the file concerned.
    const officetest::ToolResult lint = officetest::run(QStringLiteral("xmllint"), QStringList{QStringLiteral("--noout")} + paths);
    EXPECT_EQ(lint.exitCode, 0) << lint.errors.toStdString();
    // The exit code alone is not enough, as xmllint can print a warning and still return 0.
    EXPECT_TRUE(lint.errors.isEmpty()) << lint.errors.toStdString();
}

TEST(XpdlRead, BizagiFileGivesItsTotals)
{
    auto reader = readFile(fixturePath(QStringLiteral("bizagi_pedidos.xpdl")));
    EXPECT_TRUE(reader->ReadProblem.isEmpty());
    // Objects: 57 nodes, 2 lanes and the pool without lanes; lanes: 2 and that pool.
    EXPECT_EQ(totals(*reader), QStringList({u"60"_s, u"3"_s, u"11"_s, u"7"_s, u"32"_s, u"7"_s, u"10"_s,
                                            u"7"_s, u"2"_s, u"1"_s}));
    EXPECT_EQ(reader->QuantPools, 2);
    // The table holds 2 lanes although the total above shows 3: the pool without lanes is added
    // for the display only and gets no lane row.
    EXPECT_EQ(reader->QuantLanes, 2);
    EXPECT_EQ(reader->QuantNodes, 57);
}

// Artifacts, then the activities of both processes in file order, then data objects and data
// store references; hidden activities and undrawn data objects are left out.
TEST(XpdlRead, BizagiNodesInOrderWithTheirTypes)
{
    auto reader = readFile(fixturePath(QStringLiteral("bizagi_pedidos.xpdl")));
    // Nodes that come from activities have occurrence type 0, while artifacts, the data object and
    // the data store references repeat their type there. The note and the data artifact share type
    // 80, and only the kind, 9 against 1, tells them apart.
    const struct {
        const char* id;
        int type, kind, occType, loop;
    } rows[] = {
        {"art-group", 142, 8, 142, 0}, {"art-note", 80, 9, 80, 0}, {"art-data", 80, 1, 80, 0},
        {"t1", 190, 3, 0, 0}, {"t2", 191, 3, 0, 0}, {"t3", 192, 3, 0, 0}, {"t4", 193, 3, 0, 0},
        {"t5", 194, 3, 0, 1}, {"t6", 195, 3, 0, 2}, {"t7", 196, 3, 0, 0}, {"t8", 197, 3, 0, 0},
        {"t9", 190, 3, 0, 0}, {"t10", 194, 3, 0, 0}, {"t11", 190, 3, 0, 0},
        {"g1", 154, 4, 0, 0}, {"g2", 155, 4, 0, 0}, {"g3", 150, 4, 0, 0}, {"g4", 156, 4, 0, 0},
        {"g5", 151, 4, 0, 0}, {"g6", 152, 4, 0, 0}, {"g7", 155, 4, 0, 0},
        {"s1", 160, 5, 0, 0}, {"s2", 161, 5, 0, 0}, {"s3", 162, 5, 0, 0}, {"s4", 166, 5, 0, 0},
        {"s5", 168, 5, 0, 0}, {"s6", 205, 5, 0, 0}, {"s7", 206, 5, 0, 0},
        {"i1", 170, 5, 0, 0}, {"i2", 171, 5, 0, 0}, {"i3", 214, 5, 0, 0}, {"i4", 172, 5, 0, 0},
        {"i5", 175, 5, 0, 0}, {"i6", 176, 5, 0, 0}, {"i7", 177, 5, 0, 0}, {"i8", 216, 5, 0, 0},
        {"i9", 178, 5, 0, 0}, {"i10", 179, 5, 0, 0}, {"i11", 208, 5, 0, 0}, {"i12", 215, 5, 0, 0},
        {"i13", 209, 5, 0, 0}, {"i14", 210, 5, 0, 0}, {"i15", 170, 5, 0, 0},
        {"e1", 180, 5, 0, 0}, {"e2", 181, 5, 0, 0}, {"e3", 183, 5, 0, 0}, {"e4", 184, 5, 0, 0},
        {"e5", 185, 5, 0, 0}, {"e6", 188, 5, 0, 0}, {"e7", 189, 5, 0, 0}, {"e8", 211, 5, 0, 0},
        {"e9", 213, 5, 0, 0},
        {"c1", 160, 5, 0, 0}, {"c2", 194, 3, 0, 0},
        {"d1", 140, 6, 140, 0},
        {"r1", 144, 7, 144, 0}, {"r2", 144, 7, 144, 0},
    };
    // Must stop the test when the counts differ: the loop runs to QuantNodes and would otherwise
    // read past the end of the expected rows.
    ASSERT_EQ(reader->QuantNodes, int(std::size(rows)));
    for (int i = 0; i < reader->QuantNodes; ++i) {
        const kXPDLNode& node = reader->Nodes[i];
        const auto& row = rows[i];
        EXPECT_EQ(node.Id, QString::fromLatin1(row.id)) << "node " << i;
        EXPECT_EQ(node.ObjectType, row.type) << row.id;
        EXPECT_EQ(node.ElementKind, row.kind) << row.id;
        EXPECT_EQ(node.ObjOccType, row.occType) << row.id;
        EXPECT_EQ(node.LoopType, row.loop) << row.id;
        // Reading leaves both object Ids empty. They are filled in later through cNode_SetIds and
        // asked for with cNode_Find.
        EXPECT_TRUE(node.ObjectID.isEmpty() && node.ObjectOccID.isEmpty()) << row.id;
    }
}

TEST(XpdlRead, BizagiNodeFieldsAsWritten)
{
    auto reader = readFile(fixturePath(QStringLiteral("bizagi_pedidos.xpdl")));
    // Looks a node up by its exact Id. ADD_FAILURE records the miss but does not leave the lambda,
    // so something must still be returned: the empty static row outlives the call and keeps the
    // reference valid.
    const auto node = [&](const char* pId) -> const kXPDLNode& {
        for (int i = 0; i < reader->QuantNodes; ++i)
            if (reader->Nodes[i].Id == QLatin1String(pId))
                return reader->Nodes[i];
        ADD_FAILURE() << pId << " not read";
        static const kXPDLNode none;
        return none;
    };
    // Builds "p1p2p3" and so on up to p20, the joined words that remain of the long description
    // once its tags are gone.
    QString words;
    for (int i = 1; i <= 20; ++i)
        words += QStringLiteral("p%1").arg(i);
    // The names are the ones stored in the table, where entities such as &quot; and &amp; are
    // still encoded. They are decoded only when a getter hands the name out, as the check at the
    // end of this test shows.
    const struct {
        const char* id;
        QString name, description;
        int x, y, width, height;
    } rows[] = {
        {"art-group", u"Fase de venta"_s, QString(), 90, 50, 700, 220},
        {"art-note", u"Revisar &quot;urgente&quot;\r\nantes del viernes"_s, QString(), 120, 10, 160, 40},
        {"art-data", QString(), u"Copia firmada"_s, 1450, 60, 40, 60},
        {"t1", u"Registrar pedido"_s, QString(), 100, 60, 90, 60},
        // 40 escaped tags are all removed; the words they stood between are joined.
        {"t2", u"Validar crédito del cliente"_s, words + u"Revisión"_s, 205, 60, 90, 60},
        // The start tag holds a ">" in a value and attributes after a tab and a line break.
        {"t10", u"Importe > 1000 &amp; urgente"_s, u"Pedidos grandes"_s, 1045, 60, 90, 60},
        // No Name of its own: its extended attribute's Name is not taken.
        {"t11", QString(), QString(), 1150, 60, 90, 60},
        {"g4", u"Complejo"_s, QString(), 100, 180, 40, 40},
        {"s1", u"Inicio"_s, u"Se revisa cada semana por el temporizador (Timer) del sistema"_s, 520, 180, 30, 30},
        {"c2", u"Hacer pedido"_s, QString(), 140, 675, 90, 60},
        {"d1", u"Factura"_s, u"Factura con IVA"_s, 1400, 450, 40, 60},
        {"r1", u"Base de clientes"_s, u"Clientes activos y su crédito"_s, 1500, 420, 60, 50},
        // Its data store Id differs in letter case: it keeps its own name and description.
        {"r2", u"Copia"_s, u"Solo lectura"_s, 1500, 500, 60, 50},
    };
    for (const auto& row : rows) {
        const kXPDLNode& n = node(row.id);
        EXPECT_EQ(n.Name, row.name) << row.id;
        EXPECT_EQ(n.Description, row.description) << row.id;
        EXPECT_EQ(QRect(n.X, n.Y, n.Width, n.Height), QRect(row.x, row.y, row.width, row.height)) << row.id;
    }
    // This is not the default fill of -657665, so the number must have come from the file.
    EXPECT_EQ(node("t1").FillColor, -1249281);
    EXPECT_EQ(node("t1").BorderColor, -16553830);
    EXPECT_EQ(node("t1").ToolId, u"BizAgi_Process_Modeler"_s);
    EXPECT_EQ(node("r1").DataStoreRef, u"ds-1"_s);
    EXPECT_EQ(node("r2").DataStoreRef, u"DS-1"_s);

    // The getters decode the entities left in names and wrap them by type.
    QString id, name, description;
    int32_t x, y, w, h, fill, type, occType, kind, loop;
    // cNode_Get works with row numbers, not Ids, so the row of t10 has to be searched first.
    int t10 = -1;
    for (int i = 0; i < reader->QuantNodes; ++i)
        if (reader->Nodes[i].Id == u"t10")
            t10 = i;
    ASSERT_TRUE(reader->cNode_Get(t10, id, name, description, x, y, w, h, fill, type, occType, kind, loop));
    // The stored name is "Importe > 1000 &amp; urgente". The getter turns the entity into a plain
    // & and puts a line break in place of the blank behind it, while the stored row keeps its
    // form.
    EXPECT_EQ(name, u"Importe > 1000 &\r\nurgente"_s);
}

TEST(XpdlRead, BizagiPoolsAndLanesPlacedInThem)
{
    auto reader = readFile(fixturePath(QStringLiteral("bizagi_pedidos.xpdl")));
    ASSERT_EQ(reader->QuantPools, 2);
    const struct {
        const char* id;
        QString name;
        int x, y, width, height;
        bool boundaryVisible;
    } pools[] = {
        // The main pool with BoundaryVisible false is left out; the pool with lanes no longer counts as a lane.
        {"pool-1", u"Pedidos & Entregas"_s, 20, 40, 1600, 550, false},
        {"pool-2", u"Cliente"_s, 20, 640, 1600, 150, true},
    };
    for (int i = 0; i < 2; ++i) {
        QString id, name, description;
        int32_t x, y, w, h, fill, type, occType, kind;
        // Starts as false, so the true expected for the second pool has to be written by the call.
        bool visible = false;
        ASSERT_TRUE(reader->cPool_Get(i, id, name, description, x, y, w, h, fill, type, occType, kind, visible));
        EXPECT_EQ(id, QString::fromLatin1(pools[i].id));
        // The getter returns the pool's name with its entity decoded, so a plain & is expected
        // here.
        EXPECT_EQ(name, pools[i].name);
        EXPECT_EQ(QRect(x, y, w, h), QRect(pools[i].x, pools[i].y, pools[i].width, pools[i].height)) << pools[i].id;
        // A pool marked as not visible in the file is not read at all, so the false of pool-1
        // cannot come from there. It is the result of placing lanes in it; pool-2 has none and
        // stays visible.
        EXPECT_EQ(visible, pools[i].boundaryVisible) << pools[i].id;
        EXPECT_EQ(type, 20);
        EXPECT_EQ(occType, 146);
        EXPECT_EQ(kind, 2);
        EXPECT_EQ(fill, -1);
    }
    EXPECT_EQ(reader->Pools[0].Process, u"proc-1"_s);
    // The two lanes fill their pool exactly. Both have its x of 20 and its width of 1600, the
    // second begins at 40 + 300 = 340, and the heights 300 and 250 add up to the pool's 550.
    const struct {
        const char* id;
        QString name;
        int x, y, width, height;
    } lanes[] = {
        {"lane-1", u"Ventas"_s, 20, 40, 1600, 300},
        {"lane-2", u"Almacén\r\ncentral"_s, 20, 340, 1600, 250},
    };
    ASSERT_EQ(reader->QuantLanes, 2);
    for (int i = 0; i < 2; ++i) {
        const kXPDLNode& lane = reader->Lanes[i];
        EXPECT_EQ(lane.Id, QString::fromLatin1(lanes[i].id));
        EXPECT_EQ(lane.Name, lanes[i].name);
        EXPECT_EQ(lane.ParentPool, u"pool-1"_s);
        EXPECT_EQ(QRect(lane.X, lane.Y, lane.Width, lane.Height), QRect(lanes[i].x, lanes[i].y, lanes[i].width, lanes[i].height));
    }
}

// Transitions of both processes first, then associations, then the message flow.
TEST(XpdlRead, BizagiConnectionsWithTheirRoutes)
{
    auto reader = readFile(fixturePath(QStringLiteral("bizagi_pedidos.xpdl")));
    using Points = std::vector<std::array<int32_t, 2>>;
    const struct {
        const char* id;
        const char* from;
        const char* to;
        QString name;
        // Listed apart from the points because the two need not agree: tr-1 counts one point, yet
        // all its coordinates are 0.
        int quantPoints;
        Points points;
    } rows[] = {
        {"tr-1", "s1", "t1", QString(), 1, {}},
        {"tr-2", "t1", "t2", QString(), 2, {{190, 90}, {205, 90}}},
        {"tr-8", "t2", "g1", u"Camino\r\nlargo"_s, 6, {{295, 90}, {300, 90}, {300, 40}, {320, 40}, {320, 90}, {330, 90}}},
        // Without From: counted, its row empty.
        {"", "", "", QString(), 0, {}},
        {"tr-nographics", "t4", "t5", u"Sin ruta"_s, 0, {}},
        {"tr-3", "g1", "t3", u"Sí"_s, 3, {{995, 60}, {1010, 60}, {1010, 90}}},
        {"tr-c", "c1", "c2", QString(), 2, {{90, 705}, {140, 705}}},
        {"as-1", "art-note", "t1", QString(), 2, {{160, 60}, {160, 90}}},
        {"as-2", "d1", "t2", u"usa"_s, 3, {{1400, 480}, {1300, 480}, {1300, 130}}},
        {"mf-1", "t3", "pool-2", u"Pedido enviado"_s, 2, {{445, 180}, {445, 700}}},
    };
    ASSERT_EQ(reader->QuantConnections, int(std::size(rows)));
    // The seven include the transition without From, which keeps an empty row, and tr-c between
    // the nodes of the second process. With 2 associations and 1 message flow this makes the 10
    // rows.
    EXPECT_EQ(reader->QuantTransitions, 7);
    EXPECT_EQ(reader->QuantAssociations, 2);
    EXPECT_EQ(reader->QuantMessageFlows, 1);
    for (int i = 0; i < reader->QuantConnections; ++i) {
        const kXPDLConnection& c = reader->Connections[i];
        const auto& row = rows[i];
        EXPECT_EQ(c.Id, QString::fromLatin1(row.id)) << "connection " << i;
        EXPECT_EQ(c.From, QString::fromLatin1(row.from)) << row.id;
        EXPECT_EQ(c.To, QString::fromLatin1(row.to)) << row.id;
        EXPECT_EQ(c.Name, row.name) << row.id;
        EXPECT_EQ(c.QuantPoints, row.quantPoints) << row.id;
        // All six slots are checked, and those beyond the listed points must be 0, 0. A value left
        // over in an unused slot would thus be found.
        for (size_t k = 0; k < 6; ++k)
            EXPECT_EQ(c.Points[k], k < row.points.size() ? row.points[k] : (std::array<int32_t, 2>{0, 0})) << row.id << " point " << k;
        EXPECT_EQ(c.ConnectorType, 0) << row.id;
        // Every row must have a dock in this range, also the empty row and the flow whose target
        // is a pool. The exact docks are checked only for the row below.
        EXPECT_GE(c.OriginDock, 3) << row.id;
        EXPECT_LE(c.OriginDock, 14) << row.id;
        EXPECT_GE(c.DestinyDock, 3) << row.id;
        EXPECT_LE(c.DestinyDock, 14) << row.id;
    }
    // From the middle of t1's right side to the middle of t2's left side.
    EXPECT_EQ(reader->Connections[1].OriginDock, 13);
    EXPECT_EQ(reader->Connections[1].DestinyDock, 10);
    // Rows 7 and 8 are the two associations, as-1 and as-2, which follow the seven transitions.
    // Each keeps a tool name and a colour of its own.
    EXPECT_EQ(reader->Connections[7].ToolId, u"BizAgi_Process_Modeler"_s);
    EXPECT_EQ(reader->Connections[7].BorderColor, -16777216);
    EXPECT_EQ(reader->Connections[8].ToolId, u"VIMO"_s);
    EXPECT_EQ(reader->Connections[8].BorderColor, -8621687);
}

// The dialog keeps one reader: what it set for the first file is nowhere in the second.
TEST(XpdlRead, SecondFileLeavesNoTraceOfTheFirst)
{
    auto reader = readFile(fixturePath(QStringLiteral("bizagi_pedidos.xpdl")));
    // Every node of the first file is given Ids that no file contains. If a row outlived the
    // second read, its marks would show it.
    for (int i = 0; i < reader->QuantNodes; ++i)
        ASSERT_TRUE(reader->cNode_SetIds(i, QStringLiteral("obj-%1").arg(i), QStringLiteral("occ-%1").arg(i)));
    // The same reader opens the next file without any reset from outside, so opening and reading
    // have to clear what is left.
    ASSERT_TRUE(reader->cFile_Open(fixturePath(QStringLiteral("bizagi_facturacion_ansi.xpdl"))));
    ASSERT_TRUE(reader->cFile_Read(nullptr)) << reader->ReadProblem.toStdString();
    reader->cFile_Close();

    EXPECT_EQ(totals(*reader), QStringList({u"3"_s, u"1"_s, u"1"_s, u"0"_s, u"1"_s, u"0"_s, u"1"_s, u"1"_s,
                                            u"0"_s, u"0"_s}));
    ASSERT_EQ(reader->QuantNodes, 2);
    QString objectId = QStringLiteral("x"), occId = QStringLiteral("y");
    // "t1" is an Id of both files.
    ASSERT_TRUE(reader->cNode_Find(QStringLiteral("t1"), objectId, occId));
    EXPECT_TRUE(objectId.isEmpty());
    EXPECT_TRUE(occId.isEmpty());
    // Id g1 exists in the first file only. Finding it would mean that the search still reaches old
    // rows.
    EXPECT_FALSE(reader->cNode_Find(QStringLiteral("g1"), objectId, occId));

    const kXPDLNode& start = reader->Nodes[0];
    EXPECT_EQ(start.Id, u"s1"_s);
    EXPECT_EQ(start.ObjectType, 162);
    const kXPDLNode& task = reader->Nodes[1];
    EXPECT_EQ(task.Name, u"Emitir facturación"_s);
    EXPECT_EQ(task.ObjectType, 194);
    // Fractions cut; the colours the file leaves out take their defaults, not the first file's.
    EXPECT_EQ(QRect(task.X, task.Y, task.Width, task.Height), QRect(160, 75, 90, 60));
    EXPECT_EQ(task.FillColor, -657665);
    EXPECT_EQ(task.BorderColor, -16553830);
    EXPECT_TRUE(task.Description.isEmpty());
    EXPECT_EQ(task.LoopType, 0);
    EXPECT_TRUE(task.DataStoreRef.isEmpty());
    EXPECT_EQ(reader->Pools[0].Name, u"Facturación"_s);
    EXPECT_EQ(reader->Lanes[0].Name, u"Administración"_s);
    EXPECT_EQ(QRect(reader->Lanes[0].X, reader->Lanes[0].Y, reader->Lanes[0].Width, reader->Lanes[0].Height),
              QRect(10, 10, 830, 200));
    const kXPDLConnection& flow = reader->Connections[0];
    EXPECT_EQ(flow.Name, QString());
    EXPECT_EQ(flow.QuantPoints, 2);
    // The flow has two points, so the third slot must be back at zero.
    EXPECT_EQ(flow.Points[2], (std::array<int32_t, 2>{0, 0}));
}

// A file that cannot be opened, is not well-formed XML or declares a document type empties the
// tables of the file read before and says why.
TEST(XpdlRead, BadFilesEmptyTheTables)
{
    // The complete bytes of a good file. The truncated case keeps the first three fifths of them,
    // and the document type case puts a new head in front of its Package element.
    const QByteArray full = fixtureBytes(QStringLiteral("bizagi_pedidos.xpdl"));
    ASSERT_FALSE(full.isEmpty());
    const struct {
        const char* what;
        QByteArray bytes;
        // A part of the expected problem text. The file with a document type gets a message of its
        // own, so the reader tells a refused declaration from broken XML.
        const char* problem;
    } cases[] = {
        {"truncated", full.left(full.size() * 3 / 5), "no es un XML"},
        {"not XML", QByteArray("Pools;Lanes\r\n<Pools>\r\n<Pool Id=\"p\">\r\n</Pools>\r\n"), "no es un XML"},
        {"empty", QByteArray(), "no es un XML"},
        {"document type", "<?xml version=\"1.0\"?>\r\n<!DOCTYPE Package [\r\n<!ENTITY n \"Nombre\">\r\n]>\r\n" + full.mid(full.indexOf("<Package")), "DOCTYPE"},
        {"unknown entity", package("<Pools>\r\n<Pool Id=\"p\" Name=\"&nombre;\" />\r\n</Pools>"), "no es un XML"},
    };
    for (const auto& c : cases) {
        // Each case starts from a reader with full tables, for only then does an empty table after
        // the bad file prove that it was cleared.
        auto reader = readFile(fixturePath(QStringLiteral("bizagi_pedidos.xpdl")));
        ASSERT_EQ(reader->QuantNodes, 57);
        // Opening succeeds for each of these files, even the empty one. It is the read that looks
        // at the content and refuses it.
        ASSERT_TRUE(reader->cFile_Open(writeFile(c.bytes))) << c.what;
        QProgressBar bar;
        // The bar is made visible first so that the check below means something: a refused read
        // has to hide it on the way out too.
        bar.show();
        EXPECT_FALSE(reader->cFile_Read(&bar)) << c.what;
        EXPECT_FALSE(bar.isVisible()) << c.what;
        EXPECT_TRUE(reader->ReadProblem.contains(QString::fromUtf8(c.problem))) << c.what << ": " << reader->ReadProblem.toStdString();
        EXPECT_EQ(counterSum(*reader), 0) << c.what;
        EXPECT_EQ(totals(*reader), cNoTotals) << c.what;
        QString objectId, occId;
        // The search must fail as well, so the old t1 is unreachable and not merely left out of
        // the totals.
        EXPECT_FALSE(reader->cNode_Find(QStringLiteral("t1"), objectId, occId)) << c.what;
    }

    auto reader = readFile(fixturePath(QStringLiteral("bizagi_pedidos.xpdl")));
    // The folder does not exist, so the open itself must fail. It has to clear the tables on its
    // own, because no read follows before they are checked.
    const QString missing = QDir(QDir::tempPath()).filePath(QStringLiteral("no-such-folder/missing.xpdl"));
    EXPECT_FALSE(reader->cFile_Open(missing));
    EXPECT_TRUE(reader->ReadProblem.contains(QStringLiteral("missing.xpdl")));
    EXPECT_EQ(counterSum(*reader), 0);
    // Nothing open: the read is refused as well.
    EXPECT_FALSE(reader->cFile_Read(nullptr));
    EXPECT_EQ(counterSum(*reader), 0);
}

// UTF-8 without a byte-order mark whose first accented letter stands after the first 4 KB keeps
// its letters; ANSI with an accented letter equally late stays ANSI.
TEST(XpdlRead, AccentedNamesLateInTheFileKeepTheFilesEncoding)
{
    // The 5000 letters push the first accented byte beyond the first 4 KB, so a decision taken on
    // the beginning of the file alone would see nothing but ASCII.
    const QByteArray header = "<PackageHeader><Description>" + QByteArray(5000, 'x') + "</Description></PackageHeader>\r\n";
    const QByteArray activity = "<WorkflowProcesses><WorkflowProcess Id=\"w\"><Activities>\r\n<Activity Id=\"a1\" Name=\"%1\">"
                                + graphics(10, 20, 90, 60) + "</Activity>\r\n</Activities></WorkflowProcess></WorkflowProcesses>";
    const struct {
        const char* what;
        QByteArray declaration;
        // Both byte strings spell the same name. The é is C3 A9 in UTF-8 and the single byte E9 in
        // windows-1252, so taking one encoding for the other would change the letters.
        QByteArray name;
    } cases[] = {
        {"UTF-8", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n", "Almac\xC3\xA9n \xC3\xB1"},
        {"ANSI", "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n", "Almac\xE9n \xF1"},
    };
    for (const auto& c : cases) {
        QByteArray body = activity;
        body.replace("%1", c.name);
        const QByteArray bytes = c.declaration + "<Package Id=\"p\" xmlns=\"http://www.wfmc.org/2009/XPDL2.2\">\r\n" + header
                                 + body + "\r\n</Package>\r\n";
        // Makes sure that the case still tests what it claims should the header text ever become
        // shorter.
        ASSERT_GT(bytes.indexOf(c.name), 4096) << c.what;
        auto reader = readFile(writeFile(bytes));
        ASSERT_EQ(reader->QuantNodes, 1) << c.what;
        EXPECT_EQ(reader->Nodes[0].Name, QStringLiteral("Almacén ñ")) << c.what;
    }
}

TEST(XpdlRead, WellFormedFileWithoutSectionsGivesNoTotals)
{
    // Finding none of the known sections is no error: the read succeeds, the problem text is empty
    // and all totals are 0.
    auto reader = readFile(writeFile(package("<PackageHeader><XPDLVersion>2.2</XPDLVersion></PackageHeader>")));
    EXPECT_TRUE(reader->ReadProblem.isEmpty());
    EXPECT_EQ(totals(*reader), cNoTotals);
}

// A file with more elements than a table holds is refused whole, with the limit named; at the
// limit it is read.
TEST(XpdlRead, FilesBeyondATableAreRefused)
{
    // Joins the text of pCount elements and passes each its number, so every element can have an
    // Id and a position of its own.
    const auto repeat = [](int pCount, const std::function<QByteArray(int)>& pElement) {
        QByteArray text;
        for (int i = 0; i < pCount; ++i)
            text += pElement(i);
        return text;
    };
    // Each pool has a process, a visible boundary and a size of 100 by 10. It must meet all the
    // conditions for being read, or it would not count towards the limit.
    const auto pools = [&](int pCount) {
        return "<Pools>\r\n" + repeat(pCount, [](int i) {
                   return "<Pool Id=\"p" + QByteArray::number(i) + "\" Process=\"x\" BoundaryVisible=\"true\">"
                          + graphics(0, i * 10, 100, 10) + "</Pool>\r\n";
               }) + "</Pools>";
    };
    // All lanes share a single pool, so the lane table is the one that overflows and not the pool
    // table.
    const auto lanes = [&](int pCount) {
        return "<Pools>\r\n<Pool Id=\"p\" Process=\"x\" BoundaryVisible=\"true\">\r\n<Lanes>\r\n" + repeat(pCount, [](int i) {
                   return "<Lane Id=\"l" + QByteArray::number(i) + "\" ParentPool=\"p\">" + graphics(0, i * 10, 100, 10) + "</Lane>\r\n";
               }) + "</Lanes>" + graphics(0, 0, 100, 10) + "</Pool>\r\n</Pools>";
    };
    const auto activities = [&](int pCount) {
        return "<Activities>\r\n" + repeat(pCount, [](int i) {
                   return "<Activity Id=\"a" + QByteArray::number(i) + "\">" + graphics(i, 0, 90, 60) + "</Activity>\r\n";
               }) + "</Activities>";
    };
    // The ends a and b are no nodes of this file, and the transitions have no graphics. They count
    // towards the limit all the same.
    const auto transitions = [&](int pCount) {
        return "<Transitions>\r\n" + repeat(pCount, [](int i) {
                   return "<Transition Id=\"c" + QByteArray::number(i) + "\" From=\"a\" To=\"b\"></Transition>\r\n";
               }) + "</Transitions>";
    };
    const struct {
        const char* what;
        QByteArray body;
        // The limit that the problem text must name, or nullptr when the file has to be read.
        const char* limit;
    } cases[] = {
        {"500 pools", pools(500), nullptr},
        {"501 pools", pools(501), "500 pools"},
        {"501 lanes", lanes(501), "500 lanes"},
        {"5001 activities", activities(5001), "5000 nodos"},
        {"5001 transitions", transitions(5001), "5000 conexiones"},
    };
    // One reader serves all cases on purpose. The first case fills 500 pools, so the refusal of
    // 501 also has to empty a table that was full.
    auto reader = std::make_unique<kClassXPDLImport>();
    for (const auto& c : cases) {
        ASSERT_TRUE(reader->cFile_Open(writeFile(package(c.body)))) << c.what;
        const bool read = reader->cFile_Read(nullptr);
        reader->cFile_Close();
        if (c.limit == nullptr) {
            EXPECT_TRUE(read) << c.what;
            // Only the case with 500 pools comes without a limit, which is why this branch can
            // check the pools directly.
            EXPECT_EQ(reader->QuantPools, 500);
            continue;
        }
        EXPECT_FALSE(read) << c.what;
        EXPECT_TRUE(reader->ReadProblem.contains(QString::fromLatin1(c.limit))) << c.what << ": " << reader->ReadProblem.toStdString();
        EXPECT_EQ(counterSum(*reader), 0) << c.what;
    }
}

// The pools of our own writer and the pools a Bizagi file does not show are left out; only the
// first Pools, Artifacts, Associations and MessageFlows sections are read.
TEST(XpdlRead, SectionsFollowTheirReadingRules)
{
    // Only the pool "small" passes. The others lack one condition each or more: a boundary marked
    // visible, a process that is not empty, a width and height above 2, or they carry the mark of
    // our own writer. Its "TRUE" shows that letter case does not matter there, and its 3 by 3 that
    // this size is enough. The elements without a type, graphics or an Id further down must make
    // no node.
    const QByteArray body =
        "<Pools>\r\n"
        "<Pool Id=\"own\" Name=\"Main\" Process=\"x\" BoundaryVisible=\"true\" Mistery=\"true\">\r\n<Lanes>\r\n"
        "<Lane Id=\"own-lane\" Name=\"L\" ParentPool=\"own\">" + graphics(0, 40, 100, 50) + "</Lane>\r\n"
        "</Lanes>" + graphics(30, 200, 900, 400) + "</Pool>\r\n"
        "<Pool Id=\"hidden\" Process=\"x\" BoundaryVisible=\"false\">" + graphics(0, 0, 500, 500) + "</Pool>\r\n"
        "<Pool Id=\"absent\" Process=\"x\">" + graphics(0, 0, 500, 500) + "</Pool>\r\n"
        "<Pool Id=\"narrow\" Process=\"x\" BoundaryVisible=\"true\">" + graphics(0, 0, 2, 500) + "</Pool>\r\n"
        "<Pool Id=\"flat\" Process=\"x\" BoundaryVisible=\"1\">" + graphics(0, 0, 500, 2) + "</Pool>\r\n"
        "<Pool Id=\"no-process\" BoundaryVisible=\"true\">" + graphics(0, 0, 500, 500) + "</Pool>\r\n"
        "<Pool Id=\"empty-process\" Process=\"\" BoundaryVisible=\"true\">" + graphics(0, 0, 500, 500) + "</Pool>\r\n"
        "<Pool Id=\"small\" Process=\"x\" BoundaryVisible=\"TRUE\">" + graphics(0, 0, 3, 3) + "</Pool>\r\n"
        "</Pools>\r\n<Pools>\r\n"
        "<Pool Id=\"second\" Process=\"x\" BoundaryVisible=\"true\">" + graphics(0, 0, 500, 500) + "</Pool>\r\n"
        "</Pools>\r\n"
        "<Artifacts>\r\n"
        "<Artifact Id=\"a1\" ArtifactType=\"group\" Name=\"G\">" + graphics(0, 0, 10, 10) + "</Artifact>\r\n"
        "<Artifact Id=\"a2\" ArtifactType=\"GROUP\">" + graphics(0, 0, 10, 10) + "</Artifact>\r\n"
        "<Artifact Id=\"a3\" ArtifactType=\"Annotation\" Name=\"N\" TextAnnotation=\"Nota\">" + graphics(0, 0, 10, 10) + "</Artifact>\r\n"
        "<Artifact Id=\"a4\" ArtifactType=\"DataObject\" Name=\"D\"><Description>Doc</Description>" + graphics(0, 0, 10, 10) + "</Artifact>\r\n"
        "<Artifact Id=\"a5\" Name=\"No type\">" + graphics(0, 0, 10, 10) + "</Artifact>\r\n"
        "</Artifacts>\r\n<Artifacts>\r\n"
        "<Artifact Id=\"a6\" ArtifactType=\"Group\">" + graphics(0, 0, 10, 10) + "</Artifact>\r\n"
        "</Artifacts>\r\n"
        "<DataObjects>\r\n<DataObject Id=\"no-graphics\" Name=\"X\"></DataObject>\r\n"
        "<DataObject Name=\"no-id\">" + graphics(0, 0, 10, 10) + "</DataObject>\r\n</DataObjects>\r\n"
        "<DataStores>\r\n<DataStore Id=\"ds\" Name=\"Store\">\r\n</DataStore>\r\n</DataStores>\r\n"
        "<DataStoreReferences>\r\n<DataStoreReference Id=\"ref\" Name=\"Own\" DataStoreRef=\"ds\"><Description>Mine</Description>"
        + graphics(0, 0, 10, 10) + "</DataStoreReference>\r\n</DataStoreReferences>\r\n"
        "<Associations>\r\n<Association Id=\"as\" Source=\"a1\" Target=\"a2\">\r\n<ConnectorGraphicsInfos>\r\n"
        "<ConnectorGraphicsInfo><Coordinates XCoordinate=\"120.5\" YCoordinate=\"7,9\" /><Coordinates XCoordinate=\"-3.2\" YCoordinate=\"8\" />"
        "</ConnectorGraphicsInfo>\r\n</ConnectorGraphicsInfos>\r\n</Association>\r\n</Associations>\r\n"
        "<Associations>\r\n<Association Id=\"as-2\" Source=\"a1\" Target=\"a2\" />\r\n</Associations>\r\n"
        "<MessageFlows>\r\n<MessageFlow Id=\"mf\" Source=\"a1\" Target=\"pool\" BorderColor=\"red\"></MessageFlow>\r\n</MessageFlows>\r\n"
        "<MessageFlows>\r\n<MessageFlow Id=\"mf-2\" Source=\"a1\" Target=\"a2\" />\r\n</MessageFlows>";
    auto reader = readFile(writeFile(package(body)));
    ASSERT_EQ(reader->QuantPools, 1);
    EXPECT_EQ(reader->Pools[0].Id, u"small"_s);
    EXPECT_TRUE(reader->Pools[0].BoundaryVisible);
    // The lane of our own writer's pool keeps the position of the file.
    ASSERT_EQ(reader->QuantLanes, 1);
    // The lane names a pool that was left out, so there is nothing to place it in. Placed in that
    // pool, which starts at y 200, its 40 would have become 240.
    EXPECT_EQ(QRect(reader->Lanes[0].X, reader->Lanes[0].Y, reader->Lanes[0].Width, reader->Lanes[0].Height), QRect(0, 40, 100, 50));

    // The name does not always come from Name. The annotation a3 takes its TextAnnotation "Nota"
    // instead of "N", and the data object artifact a4 drops its "D" but keeps its description. The
    // reference takes the name of its data store, "Store" instead of "Own", and gives up its own
    // description "Mine" with it.
    const struct {
        const char* id;
        QString name, description;
        int kind, type;
    } nodes[] = {
        {"a1", u"G"_s, QString(), 8, 142},
        {"a2", QString(), QString(), 8, 142},
        {"a3", u"Nota"_s, QString(), 9, 80},
        {"a4", QString(), u"Doc"_s, 1, 80},
        // A data store without documentation gives its reference an empty description.
        {"ref", u"Store"_s, QString(), 7, 144},
    };
    ASSERT_EQ(reader->QuantNodes, int(std::size(nodes)));
    for (int i = 0; i < reader->QuantNodes; ++i) {
        EXPECT_EQ(reader->Nodes[i].Id, QString::fromLatin1(nodes[i].id)) << i;
        EXPECT_EQ(reader->Nodes[i].Name, nodes[i].name) << nodes[i].id;
        EXPECT_EQ(reader->Nodes[i].Description, nodes[i].description) << nodes[i].id;
        EXPECT_EQ(reader->Nodes[i].ElementKind, nodes[i].kind) << nodes[i].id;
        EXPECT_EQ(reader->Nodes[i].ObjectType, nodes[i].type) << nodes[i].id;
    }

    // One association and one message flow: as-2 and mf-2 stand in second sections, which are not
    // read.
    ASSERT_EQ(reader->QuantConnections, 2);
    EXPECT_EQ(reader->QuantAssociations, 1);
    EXPECT_EQ(reader->QuantMessageFlows, 1);
    const kXPDLConnection& association = reader->Connections[0];
    // The association has neither a tool name nor a colour in the file, so this text and the
    // colour below are the values the reader puts in.
    EXPECT_EQ(association.ToolId, u"VIMO Derariz"_s);
    EXPECT_EQ(association.BorderColor, -8621687);
    EXPECT_EQ(association.QuantPoints, 2);
    // Coordinates are cut like other numbers: 120.5 gives 120, "7,9" gives 7 and -3.2 gives -3,
    // towards zero and not down to -4.
    EXPECT_EQ(association.Points[0], (std::array<int32_t, 2>{120, 7}));
    EXPECT_EQ(association.Points[1], (std::array<int32_t, 2>{-3, 8}));
    // A colour that is no number ends the parse after the ends were written; the flow counts.
    const kXPDLConnection& message = reader->Connections[1];
    EXPECT_EQ(message.Id, u"mf"_s);
    EXPECT_EQ(message.To, u"pool"_s);
    // The flow keeps its row and its ends but has no route.
    EXPECT_EQ(message.QuantPoints, 0);
}

// Readers of every section stop after 500 sections of their kind.
TEST(XpdlRead, OnlyFiveHundredSectionsOfAKindAreRead)
{
    QByteArray body;
    // Each process has just one activity and one transition, so 501 of them stay far below the
    // 5000 rows of a table. Only the limit on the number of sections can stop the reading.
    for (int i = 0; i < 501; ++i)
        body += "<WorkflowProcess Id=\"w" + QByteArray::number(i) + "\">\r\n<Activities>\r\n<Activity Id=\"a" + QByteArray::number(i)
                + "\">" + graphics(i, 0, 90, 60) + "</Activity>\r\n</Activities>\r\n<Transitions>\r\n<Transition Id=\"t"
                + QByteArray::number(i) + "\" From=\"a\" To=\"b\">\r\n</Transition>\r\n</Transitions>\r\n</WorkflowProcess>\r\n";
    auto reader = readFile(writeFile(package(body)));
    // The read still succeeds, since readFile expects true. Sections beyond the limit are passed
    // over without an error, whereas too many rows for a table refuse the whole file.
    EXPECT_EQ(reader->QuantNodes, 500);
    // The last row belongs to section 499 counted from 0, so the first 500 sections are the ones
    // kept and their order is that of the file.
    EXPECT_EQ(reader->Nodes[499].Id, u"a499"_s);
    EXPECT_EQ(reader->QuantTransitions, 500);
}
