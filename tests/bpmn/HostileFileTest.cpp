#include "support/BpmnFixtures.h"

#include "bpmn/kClassBPMNImport.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using namespace bpmnfixtures;

const QByteArray head = R"(<?xml version="1.0"?>)";
const QByteArray openRoot =
    R"(<bpmn:definitions xmlns:bpmn="http://www.omg.org/spec/BPMN/20100524/MODEL" id="D"><bpmn:process id="P">)";
const QByteArray closeRoot = "</bpmn:process></bpmn:definitions>";

struct Outcome
{
    bool Read = false;
    QStringList Messages;
};

Outcome readBytes(kClassBPMNImport& pImport, const QByteArray& pBytes, QString* pPath = nullptr)
{
    const QString path = writeFile(QStringLiteral("hostile.bpmn"), pBytes);
    if (pPath)
        *pPath = path;
    PlainMessages messages;
    Outcome outcome;
    outcome.Read = pImport.cReadFile(nullptr, path);
    outcome.Messages = messages.Texts;
    return outcome;
}

// A refused file: one message naming it with the reason on a second line, nothing read.
void expectRefused(const kClassBPMNImport& pImport, const Outcome& pOutcome, const QString& pPath, const char* pReason)
{
    EXPECT_FALSE(pOutcome.Read);
    ASSERT_EQ(pOutcome.Messages.size(), 1);
    const QStringList lines = pOutcome.Messages[0].split(u'\n');
    ASSERT_EQ(lines.size(), 2) << pOutcome.Messages[0].toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("No se puede leer el archivo ") + pPath);
    EXPECT_TRUE(lines[1].contains(QString::fromUtf8(pReason), Qt::CaseInsensitive)) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].contains(QStringLiteral("línea "))) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].contains(QStringLiteral("columna "))) << lines[1].toStdString();
    EXPECT_EQ(pImport.PoolCount + pImport.LaneCount + pImport.ElementCount + pImport.FlowCount, 0);
    EXPECT_TRUE(pImport.FileText.isEmpty());
}

}  // namespace

TEST(HostileFile, EntityBombIsRefused)
{
    QByteArray bomb = head + "<!DOCTYPE bpmn:definitions [\n<!ENTITY a \"aaaaaaaaaa\">\n";
    for (char level = 'b'; level <= 'k'; ++level)
        bomb += QByteArray("<!ENTITY ") + level + " \"" + QByteArray(10, '&').replace("&", QByteArray("&") + char(level - 1) + ";") + "\">\n";
    bomb += "]>\n" + openRoot + R"(<bpmn:task id="T" name="&k;"/>)" + closeRoot;
    kClassBPMNImport import;
    QString path;
    const Outcome outcome = readBytes(import, bomb, &path);
    expectRefused(import, outcome, path, "tipo de documento");
}

TEST(HostileFile, ExternalEntityNeverReadsTheNamedFile)
{
    const QString secret = writeFile(QStringLiteral("secret.txt"), "TOP-SECRET-CONTENT");
    const QByteArray file = head + "<!DOCTYPE bpmn:definitions [<!ENTITY x SYSTEM \"file://" + secret.toUtf8() + "\">]>\n" +
                            openRoot + R"(<bpmn:task id="T" name="&x;"/>)" + closeRoot;
    kClassBPMNImport import;
    QString path;
    const Outcome outcome = readBytes(import, file, &path);
    expectRefused(import, outcome, path, "tipo de documento");
    EXPECT_FALSE(outcome.Messages.join(u' ').contains(u"TOP-SECRET"));
    // Without a declaration an entity is simply undeclared.
    const Outcome undeclared = readBytes(import, head + openRoot + R"(<bpmn:task id="T" name="&x;"/>)" + closeRoot, &path);
    expectRefused(import, undeclared, path, "la entidad 'x' no está declarada");
}

TEST(HostileFile, DeepNestingIsRefusedQuickly)
{
    QByteArray file = head + openRoot;
    for (int i = 0; i < 100000; ++i)
        file += R"(<bpmn:subProcess id="s">)";
    for (int i = 0; i < 100000; ++i)
        file += "</bpmn:subProcess>";
    file += closeRoot;
    kClassBPMNImport import;
    QString path;
    const Outcome outcome = readBytes(import, file, &path);
    expectRefused(import, outcome, path, "anidados");
}

TEST(HostileFile, NestingWithinTheLimitIsRead)
{
    QByteArray file = head + openRoot;
    const int depth = kClassBPMNImport::MaxNestingDepth - 3;
    for (int i = 0; i < depth; ++i)
        file += "<bpmn:subProcess id=\"s" + QByteArray::number(i) + "\"><bpmn:task id=\"t" + QByteArray::number(i) + "\"/>";
    for (int i = 0; i < depth; ++i)
        file += "</bpmn:subProcess>";
    file += closeRoot;
    kClassBPMNImport import;
    const Outcome outcome = readBytes(import, file);
    EXPECT_TRUE(outcome.Read);
    EXPECT_EQ(import.TaskCount, 2 * depth);
    EXPECT_EQ(import.Elements.back().Id, QStringLiteral("s%1").arg(depth - 1));
}

TEST(HostileFile, TenMegabyteAttributeIsReadNormally)
{
    const QByteArray big(10 * 1024 * 1024, 'A');
    const QByteArray file = head + openRoot + R"(<bpmn:task id="T" name="Short"/>)" +
                            R"(<bpmn:task id="U" name=")" + big + R"("/>)" + closeRoot;
    kClassBPMNImport import;
    const Outcome outcome = readBytes(import, file);
    EXPECT_TRUE(outcome.Read);
    ASSERT_EQ(import.ElementCount, 2);
    EXPECT_EQ(import.Elements[0].Name, QStringLiteral("Short"));
    EXPECT_EQ(import.Elements[1].Name.size(), big.size());
}

TEST(HostileFile, InvalidUtf8IsReadAsAnsi)
{
    const QByteArray file = head + openRoot + "<bpmn:task id=\"T\" name=\"Caf\xE9 \xFF\"/>" + closeRoot;
    kClassBPMNImport import;
    const Outcome outcome = readBytes(import, file);
    EXPECT_TRUE(outcome.Read) << outcome.Messages.join(u'|').toStdString();
    ASSERT_EQ(import.ElementCount, 1);
    EXPECT_EQ(import.Elements[0].Name, QStringLiteral("Café ÿ"));
    // A declared single-byte encoding reads alike.
    const QByteArray declared = R"(<?xml version="1.0" encoding="ISO-8859-1"?>)" + openRoot +
                                "<bpmn:task id=\"T\" name=\"Caf\xE9\"/>" + closeRoot;
    EXPECT_TRUE(readBytes(import, declared).Read);
    ASSERT_EQ(import.ElementCount, 1);
    EXPECT_EQ(import.Elements[0].Name, QStringLiteral("Café"));
}

TEST(HostileFile, Utf16FileIsRead)
{
    const QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>") + QString::fromUtf8(openRoot) +
                         QStringLiteral("<bpmn:task id=\"T\" name=\"Ação\"/>") + QString::fromUtf8(closeRoot);
    QByteArray bytes("\xFF\xFE");
    bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    kClassBPMNImport import;
    const Outcome outcome = readBytes(import, bytes);
    EXPECT_TRUE(outcome.Read) << outcome.Messages.join(u'|').toStdString();
    ASSERT_EQ(import.ElementCount, 1);
    EXPECT_EQ(import.Elements[0].Name, QStringLiteral("Ação"));
}

TEST(HostileFile, ShapeWithoutIdIsPlacedAndOneWithoutElementSkipped)
{
    // A shape's own id is optional: its bpmnElement alone names what it draws. A shape without
    // bpmnElement names nothing and is skipped.
    const QByteArray file = head + R"(<bpmn:definitions xmlns:bpmn="m" xmlns:bpmndi="d" xmlns:dc="c">)" +
                            R"(<bpmn:process id="P"><bpmn:task id="A"/><bpmn:task id="B"/><bpmn:task id="C"/></bpmn:process>)" +
                            R"(<bpmndi:BPMNDiagram id="D"><bpmndi:BPMNShape bpmnElement="A"><dc:Bounds x="5" y="5" width="9" height="9"/></bpmndi:BPMNShape>)" +
                            R"(<bpmndi:BPMNShape id="SB" bpmnElement="B"><dc:Bounds x="50" y="60" width="9" height="9"/></bpmndi:BPMNShape>)" +
                            R"(<bpmndi:BPMNShape id="SC"><dc:Bounds x="70" y="80" width="11" height="11"/></bpmndi:BPMNShape></bpmndi:BPMNDiagram>)" +
                            "</bpmn:definitions>";
    kClassBPMNImport import;
    ASSERT_TRUE(readBytes(import, file).Read);
    ASSERT_EQ(import.ElementCount, 3);
    EXPECT_EQ(import.Elements[0].Width, 9);
    EXPECT_EQ(import.Elements[0].X - import.OffsetX, 5);
    EXPECT_EQ(import.Elements[1].Width, 9);
    EXPECT_EQ(import.Elements[1].Y - import.OffsetY, 60);
    EXPECT_EQ(import.Elements[2].Width, 0);
    EXPECT_EQ(import.Elements[2].ShapeDiagram, -1);
}

TEST(HostileFile, DamagedFilesAreRefused)
{
    const QByteArray orders = bpmn2Orders();
    const struct { const char* Case; QByteArray Bytes; const char* Reason; } cases[] = {
        {"NUL bytes", QByteArray(orders).insert(orders.indexOf("<bpmn2:task"), QByteArray(3, '\0')), ""},
        {"truncated", orders.left(orders.size() / 2), ""},
        {"unclosed element", head + openRoot + "<bpmn:task id=\"T\">" + closeRoot, ""},
        {"empty", QByteArray(), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        kClassBPMNImport import;
        QString path;
        const Outcome outcome = readBytes(import, c.Bytes, &path);
        expectRefused(import, outcome, path, c.Reason);
    }
}

TEST(HostileFile, ManyGroupsAreNamedInOnePass)
{
    QByteArray groups, categories;
    const int count = 2000;
    for (int i = 0; i < count; ++i) {
        groups += "<bpmn:group id=\"G" + QByteArray::number(i) + "\" categoryValueRef=\"V" + QByteArray::number(i) + "x\"/>";
        categories += "<bpmn:category id=\"K" + QByteArray::number(i) + "\"><bpmn:categoryValue id=\"V" +
                      QByteArray::number(i) + "x\" value=\"Area " + QByteArray::number(i) + "\"/></bpmn:category>";
    }
    const QByteArray file = head + R"(<bpmn:definitions xmlns:bpmn="http://www.omg.org/spec/BPMN/20100524/MODEL" id="D">)" +
                            "<bpmn:collaboration id=\"C\">" + groups + "</bpmn:collaboration>" + categories +
                            "</bpmn:definitions>";
    kClassBPMNImport import;
    const Outcome outcome = readBytes(import, file);
    EXPECT_TRUE(outcome.Read);
    ASSERT_EQ(import.ElementCount, count);
    EXPECT_EQ(import.Elements[0].Name, QStringLiteral("Area 0"));
    EXPECT_EQ(import.Elements[count - 1].Name, QStringLiteral("Area %1").arg(count - 1));
}
