#pragma once

#include <QByteArray>
#include <QString>

// Files for the XPDL reader's tests: the hand-written fixtures in the fixtures folder beside the
// tests, and small files written on the fly.
namespace xpdltest {

// The folder of the fixtures, found upwards from the test program; empty when it is missing.
QString fixtureFolder();
QString fixturePath(const QString& pName);
QByteArray fixtureBytes(const QString& pName);

// The bytes in a new file of a fresh temporary folder; the file's path.
QString writeFile(const QByteArray& pBytes, const QString& pName = QStringLiteral("file.xpdl"));

// A package holding the given XML, as UTF-8 with its declaration.
QByteArray package(const QByteArray& pBody);

// The graphics block of a node.
QByteArray graphics(int pX, int pY, int pWidth, int pHeight);

}  // namespace xpdltest
