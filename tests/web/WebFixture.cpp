/*
 * Runs python3 as a child process to judge generated pages and sheets, blocking the caller until
 * it ends or its time is up. html5Errors goes through runPython with an inline script, while
 * walkSite starts site_walk.py itself and turns its JSON into a Walk. Failures are returned as
 * data for the test to assert on.
 */
#include "WebFixture.h"

#include "support/TestEnv.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace webtest {

QByteArray readBytes(const QString& pFileName)
{
    QFile file(pFileName);
    // An unreadable file and an empty one give the same result.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

PythonResult runPython(const QString& pScript, const QStringList& pArgs)
{
    PythonResult result;
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), pScript} + pArgs);
    // Also false when python3 could not be started; exitCode then keeps its -1.
    if (!python.waitForFinished(60000)) {
        python.kill();
        python.waitForFinished();
        result.err = "python3 did not finish";
        return result;
    }
    // After a crash the exit code means nothing, so -1 stands in for it.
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
    // The script stops at the first file that fails, so the text names one file.
    if (result.exitCode == 0)
        return QString();
    return QString::fromUtf8(result.out + result.err);
}

Walk walkSite(const QString& pFolder)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {vimotest::sourceFolder(__FILE__) + QStringLiteral("/site_walk.py"), pFolder});
    Walk walk;
    // Pages stays -1 here, which no real count can be.
    if (!python.waitForFinished(120000) || python.exitCode() != 0) {
        walk.Errors << QString::fromUtf8(python.readAllStandardError());
        return walk;
    }
    const QJsonObject found = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    // Output without a page count also gives -1.
    walk.Pages = found.value(QStringLiteral("pages")).toInt(-1);
    const QJsonObject errors = found.value(QStringLiteral("errors")).toObject();
    for (auto entry = errors.begin(); entry != errors.end(); ++entry)
        walk.Errors << entry.key() + QStringLiteral(": ") + entry.value().toString();
    for (const QJsonValue& missing : found.value(QStringLiteral("missing")).toArray())
        walk.Missing << missing.toString();
    return walk;
}

}  // namespace webtest
