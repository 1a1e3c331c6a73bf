// libFuzzer target for the BPMN import: the XML text reader over unchecked text, and the whole
// import of a file. The first byte chooses: even walks the text with kClassXML, odd reads it as
// a file with kClassBPMNImport::cReadFile. Seeds: any .bpmn files (the test fixtures are a
// good start).
#include "bpmn/kClassBPMNImport.h"
#include "bpmn/kClassXML.h"
#include "util/kMessageWindows.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

void walk(const QString& pText)
{
    static const char* const names[] = {"bpmn:process", "bpmn:task", "bpmn:lane", "bpmndi:BPMNEdge", "di:waypoint",
                                        "bpmn:subProcess", "bpmn:text", "a"};
    kClassXML xml;
    xml.cSetDocument(pText);
    for (const char* name : names) {
        int found = 0;
        while (xml.cExtractElement(QString::fromLatin1(name)) && ++found < 1000) {
            QString value;
            int number = 0;
            xml.cGetAttribute(QStringLiteral("id"), true, value);
            xml.cGetStartTagAttribute(QStringLiteral("name"), false, value);
            xml.cGetAttributeInt(QStringLiteral("x"), true, number);
            kClassXML inner;
            inner.cSetDocumentFromElement(xml);
            inner.cExtractElement(QStringLiteral("di:waypoint"));
            kClassXML::cGetElementText(xml.cElementView(), QStringLiteral("bpmn:documentation"), value);
            xml.cElementText();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t pSize)
{
    if (pSize < 1)
        return 0;
    static const bool quiet = [] {
        kfgSetPlainMessageHandler([](const QString&) {});
        return true;
    }();
    (void)quiet;
    const QByteArray bytes(reinterpret_cast<const char*>(pData) + 1, qsizetype(pSize - 1));
    if (pData[0] % 2 == 0) {
        walk(QString::fromUtf8(bytes));
        return 0;
    }
    static QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("input.bpmn"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(bytes);
    file.close();
    kClassBPMNImport import;
    import.cReadFile(nullptr, path);
    if (import.ElementCount != int(import.Elements.size()) || import.FlowCount != int(import.Flows.size()))
        __builtin_trap();
    return 0;
}
