// XPDL files as other tools write them, read in a child process each: elements in the empty-
// element form, which once swallowed the element after them, names and texts with numeric
// character references, and a file over the size limit, which both import readers refuse with
// one text before reading anything.
#include "XpdlFiles.h"

#include "bpmn/kClassBPMNImport.h"
#include "imports/kClassXPDLImport.h"

#include "support/ChildRun.h"
#include "support/OfficeTools.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <iostream>

using namespace xpdltest;

namespace {

// A route of two points, from source to target. For tr1 in FSelfClosing they are 110,105 and
// 160,105: the right edge of s1 (80 + 30) at half its height (90 + 15), and the left edge of t1 at
// half of its own (75 + 30).
QByteArray FConnector(int pX1, int pY1, int pX2, int pY2)
{
    return "<ConnectorGraphicsInfos><ConnectorGraphicsInfo ToolId=\"BizAgi_Process_Modeler\" BorderColor=\"-16777216\">"
           "<Coordinates XCoordinate=\"" + QByteArray::number(pX1) + "\" YCoordinate=\"" + QByteArray::number(pY1) + "\"/>"
           "<Coordinates XCoordinate=\"" + QByteArray::number(pX2) + "\" YCoordinate=\"" + QByteArray::number(pY2) + "\"/>"
           "</ConnectorGraphicsInfo></ConnectorGraphicsInfos>";
}

// Each kind of element once in the empty-element form, before one written whole.
QByteArray FSelfClosing()
{
    // The ids ending in 0 are the empty-element forms. p0, l0, a0 and d0 carry no graphics and are
    // expected to leave no row, while tr0 is expected as a connection on its From and To alone. A
    // reader that took p0 for an opening tag would run on to the next closing Pool tag and lose
    // the pool named Ventas.
    return package(
        "<Pools>\r\n"
        "  <Pool Id=\"p0\" Name=\"Sin gráfico\" Process=\"otro\" BoundaryVisible=\"false\"/>\r\n"
        "  <Pool Id=\"pool\" Name=\"Ventas\" Process=\"proc\" BoundaryVisible=\"true\">\r\n"
        "    <Lanes>\r\n"
        "      <Lane Id=\"l0\" Name=\"Vacía\" ParentPool=\"pool\" />\r\n"
        "      <Lane Id=\"l1\" Name=\"Compras\" ParentPool=\"pool\">" + graphics(30, 0, 800, 200) + "</Lane>\r\n"
        "    </Lanes>" + graphics(10, 10, 830, 200) + "</Pool>\r\n"
        "</Pools>\r\n"
        "<Artifacts>\r\n"
        "  <Artifact Id=\"a0\" ArtifactType=\"Annotation\" TextAnnotation=\"sin gráfico\"/>\r\n"
        "  <Artifact Id=\"a1\" ArtifactType=\"Annotation\" TextAnnotation=\"Nota\">" + graphics(600, 40, 120, 40) + "</Artifact>\r\n"
        "</Artifacts>\r\n"
        "<WorkflowProcesses><WorkflowProcess Id=\"proc\" Name=\"Ventas\">\r\n"
        "  <DataObjects>\r\n"
        "    <DataObject Id=\"d0\" Name=\"vacío\"/>\r\n"
        "    <DataObject Id=\"d1\" Name=\"Factura\">" + graphics(400, 120, 40, 50) + "</DataObject>\r\n"
        "  </DataObjects>\r\n"
        "  <Activities>\r\n"
        "    <Activity Id=\"s1\" Name=\"Inicio\"><Event><StartEvent Trigger=\"None\"/></Event>" + graphics(80, 90, 30, 30) + "</Activity>\r\n"
        "    <Activity Id=\"t1\" Name=\"Revisar\"><Implementation><Task/></Implementation>" + graphics(160, 75, 90, 60) + "</Activity>\r\n"
        "  </Activities>\r\n"
        "  <Transitions>\r\n"
        "    <Transition Id=\"tr0\" From=\"s1\" To=\"t1\"/>\r\n"
        "    <Transition Id=\"tr1\" From=\"s1\" To=\"t1\">" + FConnector(110, 105, 160, 105) + "</Transition>\r\n"
        "  </Transitions>\r\n"
        "</WorkflowProcess></WorkflowProcesses>");
}

// Names and texts written with numeric references, decimal and hexadecimal, in both cases.
QByteArray FReferences()
{
    // The description holds the same line break twice, as decimal 13 and 10 and as hexadecimal 0D
    // and 0A, and both must come out alike. In t2, reference 38 is an ampersand that belongs to
    // the text and must not begin a further reference. The lone 10 after it is expected as a
    // carriage return and line feed, because FReadTables marks only that pair.
    return package(
        "<Pools>\r\n"
        "  <Pool Id=\"pool\" Name=\"Aprobaci&#xF3;n\" Process=\"proc\" BoundaryVisible=\"true\">\r\n"
        "    <Lanes>\r\n"
        "      <Lane Id=\"l1\" Name=\"Direcci&#243;n\" ParentPool=\"pool\">" + graphics(30, 0, 800, 200) + "</Lane>\r\n"
        "    </Lanes>" + graphics(10, 10, 830, 200) + "</Pool>\r\n"
        "</Pools>\r\n"
        "<WorkflowProcesses><WorkflowProcess Id=\"proc\" Name=\"P\">\r\n"
        "  <Activities>\r\n"
        "    <Activity Id=\"t1\" Name=\"Revisi&#xf3;n\"><Description>Primera l&#237;nea&#13;&#10;segunda&#x0D;&#x0A;"
        "tercera &#x2192; fin</Description><Implementation><Task/></Implementation>" + graphics(160, 75, 90, 60) + "</Activity>\r\n"
        "    <Activity Id=\"t2\" Name=\"A&#38;B&#10;C\"><Implementation><Task/></Implementation>" + graphics(300, 75, 90, 60) + "</Activity>\r\n"
        "  </Activities>\r\n"
        "  <Transitions>\r\n"
        "    <Transition Id=\"tr1\" From=\"t1\" To=\"t2\" Name=\"s&#xED;\">" + FConnector(250, 105, 300, 105) + "</Transition>\r\n"
        "  </Transitions>\r\n"
        "</WorkflowProcess></WorkflowProcesses>");
}

// What the reader hands the import, one line per table row as its getters give it.
QString FReadTables(const QString& pFile)
{
    kClassXPDLImport reader;
    if (!reader.cFile_Open(pFile))
        return QStringLiteral("refused: ") + reader.ReadProblem;
    const bool read = reader.cFile_Read(nullptr);
    // The tables and ReadProblem outlive the close: everything below works on what the read left
    // in memory.
    reader.cFile_Close();
    if (!read)
        return QStringLiteral("refused: ") + reader.ReadProblem;
    QStringList rows;
    QString id, name, description, from, to;
    int32_t x, y, width, height, fill, type, occType, kind, loop, connectorType, originDock, destinyDock;
    bool boundary = false;
    // The getters answer false for the first index past their table, which ends each of these
    // loops.
    for (int i = 0; reader.cPool_Get(i, id, name, description, x, y, width, height, fill, type, occType, kind, boundary); ++i)
        rows << QStringLiteral("pool %1 %2").arg(id, name);
    for (int i = 0; reader.cLane_Get(i, id, name, description, x, y, width, height, fill, type, occType, kind); ++i)
        rows << QStringLiteral("lane %1 %2").arg(id, name);
    for (int i = 0; reader.cNode_Get(i, id, name, description, x, y, width, height, fill, type, occType, kind, loop); ++i)
        rows << QStringLiteral("node %1 %2%3").arg(id, name, description.isEmpty() ? QString() : QStringLiteral(" | ") + description);
    for (int i = 0; reader.cConnection_Get(i, id, from, to, name, connectorType, originDock, destinyDock); ++i)
        rows << QStringLiteral("flow %1 %2 %3 %4").arg(id, from, to, name);
    // A carriage return and line feed inside a text become one visible sign; the bare line feed is
    // left to separate rows.
    return rows.join(u'\n').replace(QStringLiteral("\r\n"), QStringLiteral("⏎"));
}

}  // namespace

TEST(XpdlHostileFile, EachFileIsReadExactlyOrRefusedWithinBoundedMemory)
{
    // A sparse file one byte over the limit: refused before a byte of it is read.
    const QString huge = QDir(vimotest::newTempDir()).filePath(QStringLiteral("enorme.xpdl"));
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(kClassXPDLImport::MaxFileBytes + 1));
    }
    // The rows follow the order of FReadTables: pools, lanes, nodes, connections. Among the nodes
    // d1 is expected last, although its section precedes the activities in the file. A flow
    // without a name ends in a space, the separator before an empty %4.
    const struct { const char* what; QString file; QStringList rows; } cases[] = {
        {"empty-element forms", writeFile(FSelfClosing(), QStringLiteral("vacios.xpdl")),
         {QStringLiteral("pool pool Ventas"), QStringLiteral("lane l1 Compras"), QStringLiteral("node a1 Nota"),
          QStringLiteral("node s1 Inicio"), QStringLiteral("node t1 Revisar"), QStringLiteral("node d1 Factura"),
          QStringLiteral("flow tr0 s1 t1 "), QStringLiteral("flow tr1 s1 t1 ")}},
        {"character references", writeFile(FReferences(), QStringLiteral("referencias.xpdl")),
         {QStringLiteral("pool pool Aprobación"), QStringLiteral("lane l1 Dirección"),
          QStringLiteral("node t1 Revisión | Primera línea⏎segunda⏎tercera → fin"), QStringLiteral("node t2 A&B⏎C"),
          QStringLiteral("flow tr1 t1 t2 sí")}},
        {"over the size limit", huge, {QStringLiteral("refused: El archivo supera el tamaño máximo de 128 MB.")}},
    };
    for (const auto& c : cases) {
        // Each case has a child of its own, so the memory measured belongs to that file alone, and
        // a crash is reported as a status instead of ending the test program.
        const vimotest::ChildRun run = vimotest::runInChild([&] { return FReadTables(c.file); });
        ASSERT_TRUE(run.Finished) << c.what << " ended badly: status " << run.Status << (run.Killed ? " (killed)" : "");
        std::cout << "[ memory ] " << c.what << ": peak " << run.PeakKb / 1024 << " MB, grew " << run.GrowthKb() / 1024
                  << " MB, " << run.Seconds << " s\n";
        EXPECT_EQ(run.Text.toStdString(), c.rows.join(u'\n').toStdString()) << c.what;
        // 64 MB is half the limit named in the refusal, so a reader that loaded the oversized file
        // before refusing it would fail here.
        EXPECT_LT(run.GrowthKb(), 64 * 1024) << c.what;
    }
}

TEST(XpdlHostileFile, BothImportReadersRefuseAFileOverTheLimitWithOneText)
{
    // One file serves both readers, so its size has to lie over the limit of each, although it is
    // computed from the BPMN reader's.
    const QString huge = QDir(vimotest::newTempDir()).filePath(QStringLiteral("enorme.bpmn"));
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(kClassBPMNImport::MaxFileBytes + 1));
    }
    const vimotest::ChildRun run = vimotest::runInChild([&] {
        // The recorder is made before the first reader runs, to be there when cReadFile reports;
        // the XPDL reader leaves its reason in ReadProblem instead. Both live in the child, so
        // their texts travel back in the returned string.
        officetest::MessageRecorder messages;
        kClassBPMNImport bpmn;
        const bool read = bpmn.cReadFile(nullptr, huge);
        kClassXPDLImport xpdl;
        const bool opened = xpdl.cFile_Open(huge);
        // The last arg call fills %3 and %4 in one pass, so a percent sign in the recorded path is
        // not taken for a place marker.
        return QStringLiteral("%1 %2\n%3\n%4").arg(read).arg(opened).arg(messages.Texts.join(u'|'), xpdl.ReadProblem);
    });
    ASSERT_TRUE(run.Finished);
    std::cout << "[ memory ] both readers over the limit: peak " << run.PeakKb / 1024 << " MB, grew "
              << run.GrowthKb() / 1024 << " MB\n";
    const QString text = QStringLiteral("El archivo supera el tamaño máximo de 128 MB.");
    // The two false results print as 0 0. The BPMN reader's one message has two lines, the file's
    // name and the reason, and the XPDL reader gives the reason alone, so the same text ends the
    // string twice. A second message would show up behind a bar.
    EXPECT_EQ(run.Text, QStringLiteral("0 0\nNo se puede leer el archivo ") + huge + u'\n' + text + u'\n' + text);
    EXPECT_LT(run.GrowthKb(), 64 * 1024);
}
