#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <vector>

// Small BPMN 2.0 files written by hand for these tests, one or more per dialect the import
// knows: "bpmn2:" prefixes, "bpmn:" prefixes, unprefixed with a Bizagi mark, ARIS with name
// translations. Each is well-formed, with every prefix declared.
namespace bpmnfixtures {

QByteArray bpmn2Orders();
QByteArray bpmnClaims();
QByteArray bizagiExpenses();
QByteArray arisHiring();
// A plain BPMN 2.0 file without the ARIS namespace: a start, a user task and an end of those
// names in a row, each placed, joined by two placed flows.
QByteArray plainProcess(const char* pStart, const char* pTask, const char* pEnd);

// Names and contents of every fixture, for tests that go through all of them.
struct Fixture
{
    const char* Name;
    QByteArray Bytes;
};
std::vector<Fixture> all();

// Files in the forms other modelling tools write: other prefixes, a default namespace, several
// diagrams, QName references, CDATA texts; with the dialect and prefixes they are read with and
// how many of their elements no diagram places.
struct OtherToolFile
{
    const char* Name;
    QByteArray Bytes;
    int Kind;
    const char* TagPrefix;
    const char* DiagramPrefix;
    const char* WaypointPrefix;
    int Unplaced;
};
std::vector<OtherToolFile> otherTools();
// Files whose diagram shapes carry no id of their own (BPMN DI leaves it optional), as three
// kinds of tool write them: bounds with decimals (also negative and in exponent form), in
// other attribute orders and quotes, with other prefixes or a default diagram namespace; a pool
// with two lanes, a pool without lanes, flow nodes, an artifact, a data store and a message flow.
std::vector<OtherToolFile> shapesWithoutIds();
// The other-tool file of that name (empty bytes when there is none).
QByteArray otherTool(const char* pName);
// A well-formed XML file with nothing of BPMN in it.
QByteArray notBpmn();

// Records the plain message boxes shown while it lives.
class PlainMessages
{
public:
    PlainMessages();
    ~PlainMessages();
    QStringList Texts;
};

// Writes the bytes to a file of that name in a fresh temporary folder; the file's path. Raises
// when the file cannot be written.
QString writeFile(const QString& pName, const QByteArray& pBytes);

// What the import reads from the file, counted by python's xml.etree by namespace under the
// import's rules, for the dialect the import found (bpmn_reading.py): "pools", "lanes" and
// "elements" (ids), "flows" ([id, source, target]), "bounds" (id: [diagram, x, y, width,
// height], unshifted) and "edges" (flow id: [diagram, points, first x, first y]). Empty when the
// script fails; pProblem then says why.
QJsonObject independentReading(const QString& pPath, int pKind, QString& pProblem);

}  // namespace bpmnfixtures
