#include "support/BpmnFixtures.h"

#include "bpmn/kClassBPMNImport.h"
#include "bpmn/kClassXML.h"

#include <QFile>

#include <gtest/gtest.h>

#include <random>

namespace {

using namespace bpmnfixtures;

// One to four damages of the kinds a transfer, a hand edit or a hostile writer makes.
QByteArray mutate(QByteArray pBytes, std::mt19937& pRandom)
{
    const auto pick = [&](qsizetype pLimit) { return pLimit <= 0 ? qsizetype(0) : qsizetype(pRandom() % pLimit); };
    static const char* const fragments[] = {"<", ">", "\"", "'", "/>", "</bpmn2:task>", "<!--", "-->", "<![CDATA[", "]]>",
                                         "&amp;", "&#10;", "&#xD;", "\xC3", "\xFF\xFE", " id=\"X\"", "<bpmn:lane ",
                                         "<!DOCTYPE a [<!ENTITY e \"x\">]>", "&e;", "\t"};
    const int count = 1 + int(pRandom() % 4);
    for (int n = 0; n < count && !pBytes.isEmpty(); ++n) {
        const qsizetype at = pick(pBytes.size());
        switch (pRandom() % 7) {
        case 0:
            pBytes[at] = char(pRandom());
            break;
        case 1:
            pBytes.remove(at, 1 + pick(80));
            break;
        case 2:
            pBytes.insert(at, pBytes.mid(pick(pBytes.size()), 1 + pick(200)));
            break;
        case 3:
            pBytes.truncate(at);
            break;
        case 4:
            pBytes.insert(at, fragments[pRandom() % (sizeof fragments / sizeof *fragments)]);
            break;
        case 5:
            pBytes[at] = char(pBytes[at] ^ (1 << (pRandom() % 8)));
            break;
        default: {
            // Swap two stretches, which breaks the nesting while keeping every tag whole.
            const qsizetype other = pick(pBytes.size()), length = 1 + pick(60);
            const QByteArray first = pBytes.mid(at, length), second = pBytes.mid(other, length);
            if (at + length <= other || other + length <= at) {
                pBytes.replace(std::max(at, other), length, at > other ? second : first);
                pBytes.replace(std::min(at, other), length, at > other ? first : second);
            }
            break;
        }
        }
    }
    return pBytes;
}

// Walks the text with every name the import searches for, reading attributes and texts, as
// the import does on texts it has not checked itself.
void walkUnchecked(const QString& pText)
{
    static const char* const names[] = {"bpmn2:process", "bpmn2:task", "bpmn2:lane", "bpmndi:BPMNEdge", "di:waypoint",
                                        "bpmn2:subProcess", "bpmn2:text", "definitions", "a"};
    kClassXML xml;
    xml.cSetDocument(pText);
    for (const char* name : names) {
        int found = 0;
        while (xml.cExtractElement(QString::fromLatin1(name)) && ++found < 10000) {
            QString value;
            int number = 0;
            xml.cGetAttribute(QStringLiteral("id"), true, value);
            xml.cGetStartTagAttribute(QStringLiteral("name"), false, value);
            xml.cGetAttributeInt(QStringLiteral("x"), true, number);
            kClassXML inner;
            inner.cSetDocumentFromElement(xml);
            inner.cExtractElement(QStringLiteral("di:waypoint"));
            kClassXML::cGetElementText(xml.cElementView(), QStringLiteral("bpmn2:documentation"), value);
            kClassXML::cGetValueBefore(xml.cElementView(), QStringLiteral(" value=\""), value, QStringLiteral("\" xml:lang=\"en\""));
            xml.cElementText();
        }
    }
}

}  // namespace

// Damaged copies of every fixture, made with a fixed seed: each is read or refused with one
// message, never crashes (the sanitizers watch), and the counts agree with the tables.
TEST(FuzzBpmn, DamagedFixturesAreReadOrRefused)
{
    std::mt19937 random(20261217);
    const std::vector<Fixture> fixtures = all();
    int read = 0, refused = 0;
    for (int round = 0; round < 320; ++round) {
        const Fixture& fixture = fixtures[std::size_t(round) % fixtures.size()];
        const QByteArray bytes = mutate(fixture.Bytes, random);
        const QString path = writeFile(QStringLiteral("fuzz.bpmn"), bytes);
        kClassBPMNImport import;
        PlainMessages messages;
        const bool ok = import.cReadFile(nullptr, path);
        SCOPED_TRACE(QString::fromLatin1(bytes.toBase64()).toStdString());
        if (ok) {
            ++read;
            // Only a file left without elements says so.
            if (import.ElementCount == 0)
                EXPECT_EQ(messages.Texts, QStringList{QStringLiteral("El archivo no contiene elementos del modelo BPMN 2.0")});
            else
                EXPECT_TRUE(messages.Texts.isEmpty());
        } else {
            ++refused;
            ASSERT_EQ(messages.Texts.size(), 1);
            EXPECT_TRUE(messages.Texts[0].startsWith(QStringLiteral("No se puede leer el archivo ")));
            EXPECT_EQ(import.ElementCount + import.FlowCount, 0);
        }
        EXPECT_EQ(import.ElementCount, int(import.Elements.size()));
        EXPECT_EQ(import.FlowCount, int(import.Flows.size()));
        for (const kBPMNFlow& flow : import.Flows)
            EXPECT_TRUE(flow.PointCount == 0 || (flow.PointCount >= 2 && flow.PointCount <= 6));
        walkUnchecked(QString::fromUtf8(bytes));
    }
    // Both outcomes occur, so the damage reaches the reader and the readers.
    EXPECT_GT(read, 20);
    EXPECT_GT(refused, 20);
}
