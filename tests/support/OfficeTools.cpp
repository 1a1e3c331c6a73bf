/*
 * Runs outside programs for the Office tests and turns their output into values a test can
 * compare. Every call goes through run(), which waits for the program and collects exit code and
 * both output channels; the Python, LibreOffice, PDF and xmllint helpers build on it. Most
 * failures come back as text for the test to show, with an empty text for success. The two
 * recorders work differently: they put a process-wide handler in place while they live and gather
 * what reaches it.
 */
#include "support/OfficeTools.h"

#include "support/TestEnv.h"
#include "util/kMessageWindows.h"
#include "util/kfgShell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>

namespace officetest {

// An exit code of -1 covers three cases: the program did not start, it ran out of time, or it
// crashed. In the first two the errors text is written here and the program's own output is
// dropped.
ToolResult run(const QString& pProgram, const QStringList& pArguments, int pTimeoutSeconds)
{
    ToolResult result;
    QProcess process;
    process.start(pProgram, pArguments);
    if (!process.waitForStarted(10000)) {
        result.errors = pProgram + QStringLiteral(" could not be started (scripts/setup installs it)");
        return result;
    }
    // Ends the program's standard input, so that one which reads it sees the end of the input
    // instead of waiting until the timeout.
    process.closeWriteChannel();
    if (!process.waitForFinished(pTimeoutSeconds * 1000)) {
        process.kill();
        // Collects the killed process before the QProcess object goes away, which would otherwise
        // be destroyed with its program still running.
        process.waitForFinished(5000);
        result.errors = pProgram + QStringLiteral(" did not finish in time");
        return result;
    }
    result.output = QString::fromUtf8(process.readAllStandardOutput());
    result.errors = QString::fromUtf8(process.readAllStandardError());
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}

QJsonDocument python(const QString& pScript, const QStringList& pArguments, QString* pProblem)
{
    // With -c the script finds pArguments from sys.argv[1] on.
    const ToolResult result = run(QStringLiteral("/usr/bin/python3"),
                                  QStringList{QStringLiteral("-c"), pScript} + pArguments);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(result.output.toUtf8(), &error);
    // Both must hold: a script that exits with 0 but prints something other than JSON has failed
    // as well. On success pProblem is left as it was.
    if (result.exitCode != 0 || document.isNull()) {
        // The two-text form of arg() fills both places in one pass, so a "%3" inside the program's
        // output is not taken for a place to fill.
        if (pProblem)
            *pProblem = QStringLiteral("python: exit %1\n%2\n%3").arg(result.exitCode).arg(result.output, result.errors);
        return QJsonDocument();
    }
    return document;
}

QList<QJsonObject> pythonEach(const QString& pScript, const QStringList& pFiles, const QString& pReader,
                              QString* pProblem)
{
    // A failed run gives a null document, whose array is empty, so it ends in the count check
    // below for any list with files in it.
    const QJsonDocument json = python(pScript, pFiles, pProblem);
    QList<QJsonObject> read;
    for (const QJsonValue document : json.array())
        read << document.toObject();
    if (read.size() != pFiles.size()) {
        // Keeps the reason python() already gave. The caller must therefore pass an empty text, or
        // an old one hides the wrong count.
        if (pProblem && pProblem->isEmpty())
            *pProblem = QStringLiteral("%1 read %2 of %3 documents").arg(pReader).arg(read.size()).arg(pFiles.size());
        return {};
    }
    return read;
}

QString soffice(const QString& pFilter, const QStringList& pFiles, const QString& pOutDir)
{
    // A fresh profile would make LibreOffice run its graphics self-test, several CPU-seconds
    // of drawing 4096-pixel test pictures, at every start: it runs it while the profile says
    // this version was never started before. The profile says a later one was.
    const QString folder = vimotest::newTempDir();
    QDir().mkpath(folder + QStringLiteral("/user"));
    if (!writeFile(folder + QStringLiteral("/user/registrymodifications.xcu"), QByteArrayLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Setup/Product"><prop oor:name="ooSetupLastVersion" oor:op="fuse"><value>99.0</value></prop></item>
</oor:items>
)")))
        return QStringLiteral("soffice: could not prepare its profile in ") + folder;
    // LibreOffice takes the profile folder as a file URL, not as a plain path.
    const QString profile = QUrl::fromLocalFile(folder).toString();
    const ToolResult result = run(QStringLiteral("soffice"),
                                  QStringList{QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--headless"),
                                              QStringLiteral("--norestore"), QStringLiteral("--convert-to"), pFilter,
                                              QStringLiteral("--outdir"), pOutDir}
                                      + pFiles,
                                  300);
    if (result.exitCode != 0)
        return QStringLiteral("soffice: exit %1\n%2\n%3").arg(result.exitCode).arg(result.output, result.errors);
    // The filter may carry more than the extension: "pdf:writer_pdf_Export" gives "pdf", and a
    // plain "xlsx" stays as it is.
    const QString extension = pFilter.section(QLatin1Char(':'), 0, 0);
    for (const QString& file : pFiles) {
        // An exit code of 0 is not enough; each file must be there. Only the last suffix is
        // exchanged, so "a.b.docx" is expected as "a.b.pdf". Inputs with the same base name would
        // share one result, so the names in a call must differ.
        const QString made = QDir(pOutDir).filePath(QFileInfo(file).completeBaseName() + QLatin1Char('.') + extension);
        if (!QFileInfo::exists(made))
            return QStringLiteral("soffice made no ") + made + QLatin1Char('\n') + result.output + result.errors;
    }
    return QString();
}

// The last "-" sends the text to standard output. The exit code is not passed on, so a failed run
// shows up as whatever text was printed, usually none.
QString pdfText(const QString& pFile)
{
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pFile, QStringLiteral("-")}).output;
}

int pdfPages(const QString& pFile)
{
    const QString info = run(QStringLiteral("pdfinfo"), {pFile}).output;
    // The multiline option lets ^ match at the start of any line, as the page count is not on the
    // first one. "Pages:   3" gives 3; without such a line the result is -1.
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("^Pages:\\s*(\\d+)"),
                                                             QRegularExpression::MultilineOption)
                                              .match(info);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QString xmllintParts(const QString& pPackage)
{
    return xmllintParts(QStringList{pPackage}).value(0, QStringLiteral("xmllint gave no answer"));
}

QStringList xmllintParts(const QStringList& pPackages)
{
    const QString folder = vimotest::newTempDir();
    QString problem;
    // Unpacks the XML parts into flat files and prints, for each package, pairs of part name and
    // file. The numbers of package and entry keep equal part names apart: the fifth entry of the
    // second package becomes part1-4.xml.
    const QJsonDocument names = python(QStringLiteral(R"(
import json, sys, zipfile
packages = []
for k, package in enumerate(sys.argv[2:]):
    names = []
    with zipfile.ZipFile(package) as z:
        for i, n in enumerate(z.namelist()):
            if n.endswith('.xml') or n.endswith('.rels'):
                target = '%s/part%d-%d.xml' % (sys.argv[1], k, i)
                open(target, 'wb').write(z.read(n))
                names.append([n, target])
    packages.append(names)
print(json.dumps(packages))
)"),
                                       QStringList{folder} + pPackages, &problem);
    // One answer for each package even here, so callers can pair the answers with pPackages by
    // index.
    if (names.isNull() || names.array().size() != pPackages.size())
        return QStringList(pPackages.size(), problem.isEmpty() ? QStringLiteral("python read no parts") : problem);
    // One xmllint call for every part of every package; only when it complains is each package
    // checked again alone, so that its complaints, naming the part files, are mapped back to it.
    QStringList files;
    for (const QJsonValue package : names.array())
        for (const QJsonValue entry : package.toArray())
            files << entry[1].toString();
    // With no files at all xmllint is not run, and each package is then reported below as having
    // no parts.
    const bool allWell = !files.isEmpty() && run(QStringLiteral("xmllint"), QStringList{QStringLiteral("--noout")} + files).exitCode == 0;
    QStringList complaints;
    for (int k = 0; k < pPackages.size(); ++k) {
        const QJsonArray parts = names.array()[k].toArray();
        // Checked before the common result, since a package without XML parts would otherwise pass
        // on the strength of the others.
        if (parts.isEmpty()) {
            complaints << QStringLiteral("no XML parts in ") + pPackages[k];
            continue;
        }
        if (allWell) {
            complaints << QString();
            continue;
        }
        QStringList own;
        for (const QJsonValue entry : parts)
            own << entry[1].toString();
        const ToolResult lint = run(QStringLiteral("xmllint"), QStringList{QStringLiteral("--noout")} + own);
        QString complaint;
        if (lint.exitCode != 0) {
            complaint = lint.errors + lint.output;
            // Puts the part's name in the package where xmllint wrote the temporary file. The .xml
            // ending keeps part0-1.xml from matching inside part0-10.xml.
            for (const QJsonValue entry : parts)
                complaint.replace(entry[1].toString(), entry[0].toString());
            // An empty text means well formed, so a failure without output needs words of its own.
            if (complaint.isEmpty())
                complaint = QStringLiteral("xmllint failed");
        }
        complaints << complaint;
    }
    return complaints;
}

// A file that cannot be opened gives the same empty bytes as an empty file.
QByteArray readFile(const QString& pFile)
{
    QFile file(pFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Replaces what the file held. The folder must exist, as it is not created here.
bool writeFile(const QString& pFile, const QByteArray& pBytes)
{
    QFile file(pFile);
    return file.open(QIODevice::WriteOnly) && file.write(pBytes) == pBytes.size();
}

QStringList filesIn(const QString& pFolder)
{
    return QDir(pFolder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// The handler holds this object's address, so it must be taken out before the object ends, and the
// object must not be moved or copied meanwhile.
MessageRecorder::MessageRecorder()
{
    kfgSetPlainMessageHandler([this](const QString& pText) { Texts << pText; });
}

MessageRecorder::~MessageRecorder()
{
    // Sets an empty handler, not the one that was there before, so recorders should not be nested.
    kfgSetPlainMessageHandler({});
}

OpenRecorder::OpenRecorder()
{
    kShellHooks hooks;
    // Only openUrl is replaced; the other hooks keep the defaults of a new kShellHooks.
    hooks.openUrl = [this](const QUrl& pUrl) {
        Opened << pUrl;
        return true;
    };
    kfgSetShellHooks(hooks);
}

OpenRecorder::~OpenRecorder()
{
    kfgResetShellHooks();
}

}  // namespace officetest
