// libFuzzer target for the BPMN and XPDL imports: the XML text reader over unchecked text, and
// the whole read of a file. The first byte chooses: even walks the text with kClassXML, 1 and 5
// (mod 4 = 1) read it as a file with kClassBPMNImport::cReadFile, 3 and 7 (mod 4 = 3) read it
// with kClassXPDLImport, checked and then through the text passes alone. Seeds: any .bpmn and
// .xpdl files (the test fixtures are a good start), each with its first byte.
#include "bpmn/kClassBPMNImport.h"
#include "bpmn/kClassXML.h"
#include "imports/kClassXPDLImport.h"
#include "util/kMessageWindows.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <memory>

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

// The reader's tables stay within their capacities and its connections are counted by kind,
// after the checked read and after the text passes run on the unchecked text.
void checkXpdl(const kClassXPDLImport& pReader)
{
    if (pReader.QuantPools < 0 || pReader.QuantPools > kClassXPDLImport::cMaxPools || pReader.QuantLanes < 0
        || pReader.QuantLanes > kClassXPDLImport::cMaxLanes || pReader.QuantNodes < 0
        || pReader.QuantNodes > kClassXPDLImport::cMaxNodes || pReader.QuantConnections < 0
        || pReader.QuantConnections > kClassXPDLImport::cMaxConnections
        || pReader.QuantConnections != pReader.QuantTransitions + pReader.QuantAssociations + pReader.QuantMessageFlows)
        __builtin_trap();
    for (int i = 0; i < pReader.QuantConnections; ++i) {
        const kXPDLConnection& connection = pReader.Connections[i];
        if (connection.QuantPoints < 0 || connection.QuantPoints > 6 || connection.OriginDock < 3
            || connection.OriginDock > 14 || connection.DestinyDock < 3 || connection.DestinyDock > 14)
            __builtin_trap();
    }
}

void readXpdl(const QString& pPath)
{
    // One reader for the whole run, as the import dialog keeps it.
    static const auto reader = std::make_unique<kClassXPDLImport>();
    if (!reader->cFile_Open(pPath))
        return;
    if (!reader->cFile_Read(nullptr) && reader->QuantNodes + reader->QuantConnections != 0)
        __builtin_trap();
    checkXpdl(*reader);
    reader->FReadNodes();
    reader->FReadConnections();
    reader->cFile_Close();
    checkXpdl(*reader);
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
    if (pData[0] % 4 == 3) {
        readXpdl(path);
        return 0;
    }
    kClassBPMNImport import;
    import.cReadFile(nullptr, path);
    if (import.ElementCount != int(import.Elements.size()) || import.FlowCount != int(import.Flows.size()))
        __builtin_trap();
    return 0;
}
