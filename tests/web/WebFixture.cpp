#include "WebFixture.h"

#include <QFile>
#include <QProcess>

namespace webtest {

QByteArray readBytes(const QString& pFileName)
{
    QFile file(pFileName);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

PythonResult runPython(const QString& pScript, const QStringList& pArgs)
{
    PythonResult result;
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), pScript} + pArgs);
    if (!python.waitForFinished(60000)) {
        python.kill();
        python.waitForFinished();
        result.err = "python3 did not finish";
        return result;
    }
    result.exitCode = python.exitStatus() == QProcess::NormalExit ? python.exitCode() : -1;
    result.out = python.readAllStandardOutput();
    result.err = python.readAllStandardError();
    return result;
}

QString html5Errors(const QStringList& pFiles)
{
    const auto result = runPython(QStringLiteral(
                                      "import sys, html5lib\n"
                                      "for name in sys.argv[1:]:\n"
                                      "    data = open(name, 'rb').read()\n"
                                      "    try:\n"
                                      "        html5lib.HTMLParser(strict=True).parse(data)\n"
                                      "    except Exception as e:\n"
                                      "        print(name + ': ' + repr(e)); sys.exit(1)\n"),
                                  pFiles);
    if (result.exitCode == 0)
        return QString();
    return QString::fromUtf8(result.out + result.err);
}

}  // namespace webtest
