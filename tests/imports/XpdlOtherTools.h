#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <vector>

// Small XPDL files in the forms other modelling tools write them: prefixed XPDL 2.1 and 2.2
// namespaces, a file on one line, sections on one line or self-closing, colours written with
// "#", lanes that give only a height or nothing with the activities placed inside them, and an
// XPDL 1.0 file that places its activities only in vendor attributes.
namespace xpdlothers {

struct File
{
    const char* Name;
    QByteArray Bytes;
};

QByteArray prefixed21();
QByteArray prefixed22();
QByteArray oneLine();
QByteArray sectionsOnOneLine();
QByteArray hashColours();
QByteArray lanesWithoutPositions();
QByteArray xpdl10WithoutGraphics();

// Every file above, by name.
std::vector<File> all();

// What python3's xml.etree reads from the file by the XPDL namespace with the reader's rules
// (xpdl_reading.py): pools, lanes, nodes with their places, sizes and colours, transitions and
// the counts. An empty object, with pProblem, when python failed.
QJsonObject independentReading(const QString& pFile, QString* pProblem);

}  // namespace xpdlothers
