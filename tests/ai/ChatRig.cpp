#include "ChatRig.h"

#include "support/TestEnv.h"

#include <QFile>
#include <QProcess>

namespace vimotest {

namespace {

QByteArray runPython(const QByteArray& pText, const char* pScript, bool* pOk)
{
    const QString file = newTempDir() + QStringLiteral("/doc.json");
    QFile out(file);
    out.open(QIODevice::WriteOnly);
    out.write(pText);
    out.close();
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromUtf8(pScript), file});
    python.waitForFinished(20000);
    *pOk = python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0;
    return *pOk ? python.readAllStandardOutput() : python.readAllStandardError();
}

}  // namespace

bool pythonAcceptsJson(const QByteArray& pText, QString* pProblem)
{
    bool ok = false;
    const QByteArray output =
        runPython(pText, "import json,sys\njson.load(open(sys.argv[1],encoding='utf-8'))\n", &ok);
    if (!ok && pProblem)
        *pProblem = QString::fromUtf8(output);
    return ok;
}

QStringList pythonObjectKeys(const QByteArray& pText)
{
    bool ok = false;
    const QByteArray output = runPython(pText,
                                        "import json,sys\n"
                                        "seen=[]\n"
                                        "def hook(pairs):\n"
                                        "    seen.append(','.join(k for k,v in pairs))\n"
                                        "    return dict(pairs)\n"
                                        "json.load(open(sys.argv[1],encoding='utf-8'),object_pairs_hook=hook)\n"
                                        "print('\\n'.join(seen))\n",
                                        &ok);
    if (!ok)
        return {QStringLiteral("<python refused: ") + QString::fromUtf8(output) + QStringLiteral(">")};
    return QString::fromUtf8(output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

}  // namespace vimotest
