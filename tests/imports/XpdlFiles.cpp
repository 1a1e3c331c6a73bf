/*
 * Finds and reads the tests' fixtures, saves bytes to temporary files and wraps XML in the text of
 * an XPDL package. fixtureBytes asks fixturePath, which asks fixtureFolder, on each call, so
 * nothing is cached. package puts its body in unescaped, so that has to be XML already.
 */
#include "XpdlFiles.h"

#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace xpdltest {

QString fixtureFolder()
{
    // The program's own folder is tried before the current one, each up to the root, where cdUp
    // fails and ends the loop.
    for (const QString& start : {QCoreApplication::applicationDirPath(), QDir::currentPath()}) {
        QDir dir(start);
        do {
            if (dir.exists(QStringLiteral("tests/imports/fixtures")))
                return dir.filePath(QStringLiteral("tests/imports/fixtures"));
        } while (dir.cdUp());
    }
    return QString();
}

QString fixturePath(const QString& pName)
{
    return QDir(fixtureFolder()).filePath(pName);
}

QByteArray fixtureBytes(const QString& pName)
{
    // A file that cannot be opened reads the same as an empty one.
    QFile file(fixturePath(pName));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString writeFile(const QByteArray& pBytes, const QString& pName)
{
    const QString path = QDir(vimotest::newTempDir()).filePath(pName);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(pBytes);
    return path;
}

QByteArray package(const QByteArray& pBody)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Package Id=\"pkg\" xmlns=\"http://www.wfmc.org/2009/XPDL2.2\">\r\n"
           + pBody + "\r\n</Package>\r\n";
}

QByteArray graphics(int pX, int pY, int pWidth, int pHeight)
{
    return "\r\n      <NodeGraphicsInfos>\r\n        <NodeGraphicsInfo ToolId=\"BizAgi_Process_Modeler\" Height=\"" + QByteArray::number(pHeight)
           + "\" Width=\"" + QByteArray::number(pWidth) + "\">\r\n          <Coordinates XCoordinate=\"" + QByteArray::number(pX)
           + "\" YCoordinate=\"" + QByteArray::number(pY) + "\" />\r\n        </NodeGraphicsInfo>\r\n      </NodeGraphicsInfos>\r\n";
}

}  // namespace xpdltest
