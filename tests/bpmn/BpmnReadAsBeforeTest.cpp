// What the reader's tables hold for every fixture, record by record and field by field, compared
// with what they held when these files were first written: a change to how shapes, edges or
// names are matched must leave the files that already read correctly as they were.
// BPMN_READ_WRITE_GOLDEN=1 writes the files anew.
#include "support/BpmnFixtures.h"
#include "support/TestEnv.h"

#include "bpmn/kClassBPMNImport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using namespace bpmnfixtures;

QString goldenFolder()
{
    return vimotest::sourceFolder(__FILE__) + QStringLiteral("/read");
}

QString oneLine(QString pText)
{
    return pText.replace(QStringLiteral("\r\n"), QStringLiteral("⏎")).replace(u'\n', u'⏎');
}

QString elementLine(const char* pTable, const kBPMNElement& pRecord)
{
    return QStringLiteral("%1|%2|%3|%4|%5,%6,%7,%8|%9|%10|%11|%12|%13|%14|%15|%16")
        .arg(QLatin1String(pTable), oneLine(pRecord.Id), oneLine(pRecord.Name), oneLine(pRecord.Text))
        .arg(pRecord.X)
        .arg(pRecord.Y)
        .arg(pRecord.Width)
        .arg(pRecord.Height)
        .arg(uint(pRecord.FillColor), 0, 16)
        .arg(oneLine(pRecord.ProcessRef))
        .arg(int(pRecord.IsLane))
        .arg(pRecord.ElementClass)
        .arg(pRecord.ObjectType)
        .arg(pRecord.OccType)
        .arg(pRecord.Subtype)
        .arg(pRecord.ShapeDiagram);
}

QString flowLine(const kBPMNFlow& pFlow)
{
    QStringList points;
    for (const auto& point : pFlow.Points)
        points << QStringLiteral("%1,%2").arg(point[0]).arg(point[1]);
    return QStringLiteral("flow|%1|%2|%3|%4|%5|%6|%7|%8,%9|%10")
        .arg(oneLine(pFlow.Id), oneLine(pFlow.SourceRef), oneLine(pFlow.TargetRef), oneLine(pFlow.Name))
        .arg(pFlow.PointCount)
        .arg(points.join(u' '))
        .arg(pFlow.ConnectorType)
        .arg(pFlow.OriginDock)
        .arg(pFlow.DestinyDock)
        .arg(pFlow.EdgeDiagram);
}

// The whole state a read leaves: dialect, prefixes, shift, counters, then every record.
QString tables(const kClassBPMNImport& pImport)
{
    QStringList lines;
    lines << QStringLiteral("kind|%1|%2|%3|%4|offset %5,%6")
                 .arg(pImport.FileKind)
                 .arg(pImport.TagPrefix, pImport.TagPrefixBPMNDI, pImport.TagPrefixDI)
                 .arg(pImport.OffsetX)
                 .arg(pImport.OffsetY);
    lines << QStringLiteral("counts|%1 %2 %3 %4|%5 %6 %7 %8 %9 %10 %11")
                 .arg(pImport.PoolCount)
                 .arg(pImport.LaneCount)
                 .arg(pImport.ElementCount)
                 .arg(pImport.FlowCount)
                 .arg(pImport.TaskCount)
                 .arg(pImport.GatewayCount)
                 .arg(pImport.EventCount)
                 .arg(pImport.ArtifactCount)
                 .arg(pImport.AssociationCount)
                 .arg(pImport.SequenceFlowCount)
                 .arg(pImport.MessageFlowCount);
    for (const kBPMNElement& pool : pImport.Pools)
        lines << elementLine("pool", pool);
    for (const kBPMNElement& lane : pImport.Lanes)
        lines << elementLine("lane", lane);
    for (const kBPMNElement& element : pImport.Elements)
        lines << elementLine("element", element);
    for (const kBPMNFlow& flow : pImport.Flows)
        lines << flowLine(flow);
    return lines.join(u'\n') + u'\n';
}

void expectGolden(const QString& pName, const QString& pTables)
{
    const QString path = goldenFolder() + u'/' + pName + QStringLiteral(".txt");
    if (!qEnvironmentVariableIsEmpty("BPMN_READ_WRITE_GOLDEN")) {
        QDir().mkpath(goldenFolder());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(pTables.toUtf8());
        return;
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    EXPECT_EQ(pTables.toStdString(), QString::fromUtf8(file.readAll()).toStdString()) << pName.toStdString();
}

}  // namespace

TEST(BpmnReadAsBefore, EveryFixtureFillsTheTablesAsBefore)
{
    std::vector<std::pair<QString, QByteArray>> files;
    for (const Fixture& fixture : all())
        files.emplace_back(QLatin1String(fixture.Name), fixture.Bytes);
    for (const OtherToolFile& file : otherTools())
        files.emplace_back(QLatin1String(file.Name), file.Bytes);
    files.emplace_back(QStringLiteral("plain.bpmn"), plainProcess("Inicio", "Revisar", "Fin"));
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name.toStdString());
        kClassBPMNImport import;
        PlainMessages messages;
        ASSERT_TRUE(import.cReadFile(nullptr, writeFile(name, bytes)));
        EXPECT_GT(import.ElementCount, 0);
        expectGolden(name, tables(import));
    }
    // The ARIS file read again in English, as the dialog reads it after the language choice.
    kClassBPMNImport import;
    import.cSetLanguage(10);
    ASSERT_TRUE(import.cReadFile(nullptr, writeFile(QStringLiteral("hiring.bpmn"), arisHiring())));
    expectGolden(QStringLiteral("hiring-en.bpmn"), tables(import));
}
