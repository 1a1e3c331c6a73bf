#pragma once

#include <QByteArray>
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

// Names and contents of every fixture, for tests that go through all of them.
struct Fixture
{
    const char* Name;
    QByteArray Bytes;
};
std::vector<Fixture> all();

// Records the plain message boxes shown while it lives.
class PlainMessages
{
public:
    PlainMessages();
    ~PlainMessages();
    QStringList Texts;
};

// Writes the bytes to a file of that name in a fresh temporary folder; the file's path.
QString writeFile(const QString& pName, const QByteArray& pBytes);

}  // namespace bpmnfixtures
