/*
 * Lets the AI tests type into widgets and check JSON with an independent parser. The two JSON
 * checks share runPython, which writes the texts to files, passes their names to one python3 run
 * and hands back its output with a success flag. pythonAcceptsJson only needs that flag, while
 * pythonObjectKeys parses the printed lines back into one list per document. typeText stands apart
 * and sends its key events straight to the widget.
 */
#include "ChatRig.h"

#include "support/TestEnv.h"

#include <QFile>
#include <QProcess>
#include <QTest>
#include <QWidget>

namespace vimotest {

namespace {

// Runs the script over the documents, written to one file each; the script gets the file names.
QByteArray runPython(const QList<QByteArray>& pTexts, const char* pScript, bool* pOk)
{
    const QString folder = newTempDir();
    QStringList arguments{QStringLiteral("-c"), QString::fromUtf8(pScript)};
    // The index keeps the file names distinct, and the arguments follow the order of the texts, so
    // the script's output can be matched to the documents by position.
    for (qsizetype i = 0; i < pTexts.size(); ++i) {
        const QString file = folder + QStringLiteral("/doc%1.json").arg(i);
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write(pTexts[i]);
        arguments << file;
    }
    QProcess python;
    python.start(QStringLiteral("python3"), arguments);
    python.waitForFinished(60000);
    *pOk = python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0;
    // On failure the caller gets the error stream, which holds python's traceback and so names the
    // reason for the refusal.
    return *pOk ? python.readAllStandardOutput() : python.readAllStandardError();
}

}  // namespace

void typeText(QWidget* pWidget, const QString& pText)
{
    for (qsizetype i = 0; i < pText.size(); ++i) {
        const QChar c = pText.at(i);
        if (c.unicode() < 128) {
            QTest::keyClick(pWidget, c.toLatin1());
            continue;
        }
        QString unit(c);
        // An emoji takes two UTF-16 units, so both halves go into one key event and i moves past
        // the second. Sent apart, each event would carry half a character.
        if (c.isHighSurrogate() && i + 1 < pText.size())
            unit += pText.at(++i);
        QTest::sendKeyEvent(QTest::Click, pWidget, Qt::Key_unknown, unit, Qt::NoModifier);
    }
}

bool pythonAcceptsJson(const QList<QByteArray>& pTexts, QString* pProblem)
{
    bool ok = false;
    const QByteArray output = runPython(
        pTexts, "import json,sys\nfor name in sys.argv[1:]:\n    json.load(open(name,encoding='utf-8'))\n", &ok);
    // The problem text is written only on failure; after a success the caller's string keeps what
    // it held.
    if (!ok && pProblem)
        *pProblem = QString::fromUtf8(output);
    return ok;
}

QList<QStringList> pythonObjectKeys(const QList<QByteArray>& pTexts)
{
    bool ok = false;
    const QByteArray output = runPython(pTexts,
                                        "import json,sys\n"
                                        "for name in sys.argv[1:]:\n"
                                        "    seen=[]\n"
                                        "    def hook(pairs):\n"
                                        "        seen.append(','.join(k for k,v in pairs))\n"
                                        "        return dict(pairs)\n"
                                        "    json.load(open(name,encoding='utf-8'),object_pairs_hook=hook)\n"
                                        "    print('\\n'.join(seen))\n"
                                        "    print('=====')\n",
                                        &ok);
    QList<QStringList> documents;
    if (!ok) {
        // The result still has one entry per document, so a test that looks up a document by index
        // finds the error text there.
        for (qsizetype i = 0; i < pTexts.size(); ++i)
            documents.append({QStringLiteral("<python refused: ") + QString::fromUtf8(output) + QStringLiteral(">")});
        return documents;
    }
    QStringList current;
    // The hook runs when an object closes, so inner objects come first: {"a":{"b":1}} prints b,
    // then a, then the ===== line that ends the document.
    for (const QString& line : QString::fromUtf8(output).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line == QLatin1String("=====")) {
            documents.append(current);
            current.clear();
        } else {
            current << line;
        }
    }
    return documents;
}

}  // namespace vimotest
