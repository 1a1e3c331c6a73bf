// The tables the reader gives for every file of the fixtures folder (Bizagi's files and one our
// own XPDL export wrote), every field of every row below the counters, compared with the tables
// it gave when these files were first read. Whatever the reader learns about other tools' files,
// these must read exactly as before. XPDL_READ_WRITE_GOLDEN=1 writes the files anew.
#include "XpdlFiles.h"

#include "imports/kClassXPDLImport.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Line breaks inside a name or description become visible marks, so every table row stays one line
// of text. The pair of carriage return and line feed must be replaced first, or it would turn into
// two marks.
QString oneLine(QString pText)
{
    return pText.replace(QStringLiteral("\r\n"), QStringLiteral("⏎")).replace(u'\n', u'⏎').replace(u'\r', u'␍');
}

// Each arg call fills the lowest-numbered marker still open, so the order of the calls is the
// order of the fields in the row. The row is built in pieces that each start again at %1. A change
// here alters every stored table.
QString nodeRow(const char* pTable, int pIndex, const kXPDLNode& n)
{
    return QStringLiteral("%1|%2|%3|%4|%5|%6,%7,%8,%9")
               .arg(QLatin1String(pTable))
               .arg(pIndex)
               .arg(oneLine(n.Id), oneLine(n.Name), oneLine(n.Description))
               .arg(n.X)
               .arg(n.Y)
               .arg(n.Width)
               .arg(n.Height)
           + QStringLiteral("|%1|%2|%3|%4|%5|%6|%7|%8|%9")
                 .arg(n.BorderColor)
                 .arg(n.FillColor)
                 .arg(oneLine(n.ToolId), oneLine(n.DataStoreRef), oneLine(n.ParentPool), oneLine(n.Process))
                 .arg(n.BoundaryVisible)
                 .arg(n.ElementKind)
                 .arg(n.ObjectType)
           + QStringLiteral("|%1|%2|%3|%4").arg(n.ObjOccType).arg(n.LoopType).arg(n.ObjectID, n.ObjectOccID);
}

QString connectionRow(int pIndex, const kXPDLConnection& c)
{
    QStringList points;
    // All slots are written, not just the QuantPoints in use, so a coordinate left behind after
    // the last point shows up as a difference.
    for (const auto& point : c.Points)
        points << QStringLiteral("%1,%2").arg(point[0]).arg(point[1]);
    return QStringLiteral("connection|%1|%2|%3|%4|%5|%6|%7|%8|%9")
               .arg(pIndex)
               .arg(oneLine(c.Id), oneLine(c.From), oneLine(c.To), oneLine(c.Name), oneLine(c.ToolId))
               .arg(c.BorderColor)
               .arg(c.QuantPoints)
               .arg(points.join(u' '))
           + QStringLiteral("|%1|%2|%3").arg(c.ConnectorType).arg(c.OriginDock).arg(c.DestinyDock);
}

// The counters, the totals as the dialog shows them, then every row.
QString readTables(const QString& pPath)
{
    auto reader = std::make_unique<kClassXPDLImport>();
    QStringList lines;
    // The read is attempted only after a successful open, but closing and the dump below happen in
    // any case. A file that fails still yields a text with its ReadProblem in the first line.
    const bool opened = reader->cFile_Open(pPath);
    const bool read = opened && reader->cFile_Read(nullptr);
    reader->cFile_Close();
    lines << QStringLiteral("read|%1|%2|%3").arg(opened).arg(read).arg(reader->ReadProblem);
    lines << QStringLiteral("counters|%1|%2|%3|%4|%5|%6|%7|%8|%9")
                 .arg(reader->QuantPools)
                 .arg(reader->QuantLanes)
                 .arg(reader->QuantNodes)
                 .arg(reader->QuantConnections)
                 .arg(reader->QuantTasks)
                 .arg(reader->QuantGateways)
                 .arg(reader->QuantEvents)
                 .arg(reader->QuantTransitions)
                 .arg(reader->QuantAssociations)
           + QStringLiteral("|%1").arg(reader->QuantMessageFlows);
    // The totals are read back from real labels, as the dialog fills them. QLabel is a widget, so
    // Qt needs a running QApplication in the test program.
    QLabel labels[10];
    reader->cShowTotals(&labels[0], &labels[1], &labels[2], &labels[3], &labels[4], &labels[5], &labels[6],
                        &labels[7], &labels[8], &labels[9]);
    QStringList totals;
    for (const QLabel& label : labels)
        totals << label.text();
    lines << QStringLiteral("totals|") + totals.join(u'|');
    for (int i = 0; i < reader->QuantPools; ++i)
        lines << nodeRow("pool", i, reader->Pools[size_t(i)]);
    for (int i = 0; i < reader->QuantLanes; ++i)
        lines << nodeRow("lane", i, reader->Lanes[size_t(i)]);
    for (int i = 0; i < reader->QuantNodes; ++i)
        lines << nodeRow("node", i, reader->Nodes[size_t(i)]);
    for (int i = 0; i < reader->QuantConnections; ++i)
        lines << connectionRow(i, reader->Connections[size_t(i)]);
    return lines.join(u'\n') + u'\n';
}

}  // namespace

TEST(XpdlReadAsBefore, EveryFixtureGivesTheSameTablesRowForRow)
{
    const QString folder = xpdltest::fixtureFolder();
    ASSERT_FALSE(folder.isEmpty());
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.xpdl")}, QDir::Files, QDir::Name);
    // Without this check a missing or emptied folder would leave the loop nothing to compare, and
    // the test would pass.
    ASSERT_GE(files.size(), 4) << "Bizagi's three files and our own export's";
    ASSERT_TRUE(files.contains(QStringLiteral("vimo_siniestros.xpdl")));
    const QString golden = vimotest::sourceFolder(__FILE__) + QStringLiteral("/read");
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        const QString tables = readTables(QDir(folder).filePath(name));
        // A clean read starts with exactly this line: opened, read and no problem text. It is
        // checked before the golden branch, so a failed read is reported even while the files are
        // being written.
        EXPECT_TRUE(tables.startsWith(QStringLiteral("read|1|1|\n"))) << tables.left(200).toStdString();
        const QString path = golden + u'/' + name + QStringLiteral(".txt");
        // Any non-empty value of the variable switches to writing, even 0. Nothing is then
        // compared, because the loop goes on to the next file.
        if (!qEnvironmentVariableIsEmpty("XPDL_READ_WRITE_GOLDEN")) {
            QDir().mkpath(golden);
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(tables.toUtf8());
            continue;
        }
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        // Compared as std::string because GoogleTest prints a line by line difference for those,
        // which points straight at the changed row. The file is opened without text mode, so its
        // line ends are compared as stored.
        EXPECT_EQ(tables.toStdString(), QString::fromUtf8(file.readAll()).toStdString());
    }
}
