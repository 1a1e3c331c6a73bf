// Damaged copies of the XPDL fixtures, made with a fixed seed, read by one reader as the import
// dialog keeps it: each is read or refused, never crashes (the sanitizers watch), leaves the
// tables within their capacities and is done quickly. The text passes also run without the
// well-formed check, so the scanner itself meets broken text.
#include "XpdlFiles.h"

#include "imports/kClassXPDLImport.h"

#include "util/kMessageWindows.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <random>

using namespace xpdltest;

namespace {

// Damages that keep the file well-formed: attribute values replaced, elements repeated or
// dropped, so the parsers, not only the check, meet them.
QByteArray mutateValues(QByteArray pBytes, std::mt19937& pRandom)
{
    static const char* const values[] = {"", "0", "-1", "12.7", ".5", "-2147483649", "4294967295", "abc", "&amp;lt;b&amp;gt;",
                                         "&lt;", "&quot;THROW&quot;", "true", "TRUE", "Parallel", "<Route", " ", "&#xD;&#xA;",
                                         "t1", "pool-1", "lane-1", "ds-1", "99999999999999999999", "1,5", "Mistery="};
    const auto pick = [&](qsizetype pLimit) { return pLimit <= 0 ? qsizetype(0) : qsizetype(pRandom() % pLimit); };
    const int count = 1 + int(pRandom() % 6);
    for (int n = 0; n < count; ++n) {
        switch (pRandom() % 3) {
        case 0: {
            // One attribute value: the text between the quotes after a "=".
            const qsizetype at = pBytes.indexOf("=\"", pick(pBytes.size()));
            const qsizetype end = at < 0 ? -1 : pBytes.indexOf('"', at + 2);
            if (end > at) {
                QByteArray value = values[pRandom() % (sizeof values / sizeof *values)];
                value.replace("<", "&lt;").replace("\"", "&quot;");
                pBytes.replace(at + 2, end - at - 2, value);
            }
            break;
        }
        case 1:
        case 2: {
            // One whole line holding a complete element, repeated or dropped.
            const qsizetype start = pBytes.indexOf("\n", pick(pBytes.size()));
            const qsizetype end = start < 0 ? -1 : pBytes.indexOf("\n", start + 1);
            if (end > start) {
                const QByteArray line = pBytes.mid(start + 1, end - start);
                if (line.contains("/>") && line.count('<') == 1) {
                    if (pRandom() % 2 == 0)
                        pBytes.insert(start + 1, line);
                    else
                        pBytes.remove(start + 1, end - start);
                }
            }
            break;
        }
        }
    }
    return pBytes;
}

// Damages of any kind: bytes changed, cut, repeated and moved, and fragments of the format.
QByteArray mutateBytes(QByteArray pBytes, std::mt19937& pRandom)
{
    static const char* const fragments[] = {"<", ">", "\"", "'", "/>", "</Activity>", "<Activity", "<Pools>", "</Lanes>",
                                            "<NodeGraphicsInfos>", "</NodeGraphicsInfos>", "<ConnectorGraphicsInfos>",
                                            " XCoordinate=\"", "&lt;", "&gt;", "&amp;", "&#xD;", "\xC3", "\xFF\xFE", "\t",
                                            "<!DOCTYPE a [<!ENTITY e \"x\">]>", "&e;", "<![CDATA[", "]]>", "\r\n"};
    const auto pick = [&](qsizetype pLimit) { return pLimit <= 0 ? qsizetype(0) : qsizetype(pRandom() % pLimit); };
    const int count = 1 + int(pRandom() % 4);
    for (int n = 0; n < count && !pBytes.isEmpty(); ++n) {
        const qsizetype at = pick(pBytes.size());
        switch (pRandom() % 6) {
        case 0:
            pBytes[at] = char(pRandom());
            break;
        case 1:
            pBytes.remove(at, 1 + pick(200));
            break;
        case 2:
            pBytes.insert(at, pBytes.mid(pick(pBytes.size()), 1 + pick(400)));
            break;
        case 3:
            pBytes.truncate(at);
            break;
        case 4:
            pBytes.insert(at, fragments[pRandom() % (sizeof fragments / sizeof *fragments)]);
            break;
        default:
            pBytes[at] = char(pBytes[at] ^ (1 << (pRandom() % 8)));
            break;
        }
    }
    return pBytes;
}

// What every read leaves, whatever the file: counters within the tables, connections counted
// by kind, getters that answer for every row and docks on the rectangle's sides.
void expectSoundTables(kClassXPDLImport& pReader)
{
    EXPECT_GE(pReader.QuantPools, 0);
    EXPECT_LE(pReader.QuantPools, kClassXPDLImport::cMaxPools);
    EXPECT_LE(pReader.QuantLanes, kClassXPDLImport::cMaxLanes);
    EXPECT_LE(pReader.QuantNodes, kClassXPDLImport::cMaxNodes);
    EXPECT_LE(pReader.QuantConnections, kClassXPDLImport::cMaxConnections);
    EXPECT_EQ(pReader.QuantConnections, pReader.QuantTransitions + pReader.QuantAssociations + pReader.QuantMessageFlows);
    QString id, name, description, from, to;
    int32_t x, y, w, h, fill, type, occType, kind, loop, connectorType, origin, destiny;
    bool visible;
    for (int i = 0; i < pReader.QuantPools; ++i)
        EXPECT_TRUE(pReader.cPool_Get(i, id, name, description, x, y, w, h, fill, type, occType, kind, visible));
    for (int i = 0; i < pReader.QuantLanes; ++i)
        EXPECT_TRUE(pReader.cLane_Get(i, id, name, description, x, y, w, h, fill, type, occType, kind));
    for (int i = 0; i < pReader.QuantNodes; ++i) {
        EXPECT_TRUE(pReader.cNode_Get(i, id, name, description, x, y, w, h, fill, type, occType, kind, loop));
        EXPECT_FALSE(id.isEmpty());
        EXPECT_TRUE(kind >= 1 && kind <= 9) << kind;
    }
    for (int i = 0; i < pReader.QuantConnections; ++i) {
        EXPECT_TRUE(pReader.cConnection_Get(i, id, from, to, name, connectorType, origin, destiny));
        EXPECT_TRUE(origin >= 3 && origin <= 14) << origin;
        EXPECT_TRUE(destiny >= 3 && destiny <= 14) << destiny;
        EXPECT_TRUE(pReader.Connections[i].QuantPoints >= 0 && pReader.Connections[i].QuantPoints <= 6);
    }
}

}  // namespace

TEST(XpdlFuzz, DamagedFixturesAreReadOrRefused)
{
    const QList<QByteArray> fixtures = {fixtureBytes(QStringLiteral("bizagi_pedidos.xpdl")),
                                        fixtureBytes(QStringLiteral("bizagi_facturacion_ansi.xpdl"))};
    for (const QByteArray& fixture : fixtures)
        ASSERT_FALSE(fixture.isEmpty());
    // Undecodable bytes make the file reader warn once per file; the warnings are not the subject.
    kfgSetPlainMessageHandler([](const QString&) {});
    std::mt19937 random(20261218);
    auto reader = std::make_unique<kClassXPDLImport>();
    int read = 0, refused = 0;
    qint64 slowest = 0;
    for (int round = 0; round < 200; ++round) {
        const QByteArray& fixture = fixtures[round % fixtures.size()];
        const QByteArray bytes = round % 2 == 0 ? mutateValues(fixture, random) : mutateBytes(fixture, random);
        const QString path = writeFile(bytes, QStringLiteral("fuzz.xpdl"));
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_TRUE(reader->cFile_Open(path));
        QElapsedTimer timer;
        timer.start();
        if (reader->cFile_Read(nullptr)) {
            ++read;
            EXPECT_TRUE(reader->ReadProblem.isEmpty());
        } else {
            ++refused;
            EXPECT_FALSE(reader->ReadProblem.isEmpty());
            EXPECT_EQ(reader->QuantNodes + reader->QuantConnections + reader->QuantPools + reader->QuantLanes, 0);
        }
        expectSoundTables(*reader);
        // The same text through the passes alone, as if the check had let it through.
        reader->FReadNodes();
        reader->FReadConnections();
        const qint64 elapsed = timer.elapsed();
        reader->cFile_Close();
        expectSoundTables(*reader);
        // Reported, not asserted: on a loaded test machine a time limit fails for the machine's
        // sake; a read that runs away on some damage ends at the test's own time-out.
        if (round >= 20)
            slowest = std::max(slowest, elapsed);
        if (HasFailure()) {
            // The file that broke, kept in the build folder to be read again.
            QFile kept(QStringLiteral("xpdl-fuzz-failure.xpdl"));
            if (kept.open(QIODevice::WriteOnly))
                kept.write(bytes);
            ADD_FAILURE() << "kept as " << QFileInfo(kept).absoluteFilePath().toStdString();
            break;
        }
    }
    kfgSetPlainMessageHandler({});
    std::printf("damaged files: %d read, %d refused, slowest after the first 20 %lld ms\n", read, refused, static_cast<long long>(slowest));
    // Both outcomes occur, so the damage reaches the check and the parsers.
    EXPECT_GT(read, 40);
    EXPECT_GT(refused, 40);
}
