/*
 * Runs command-line PDF tools for the tests and returns what they print, and reads and writes
 * whole files. The qpdf, pdfinfo and pdftotext wrappers share one process runner, which blocks
 * while the tool works.
 */
#include "PdfReaders.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

namespace pdftest {

ToolResult runTool(const QString& pProgram, const QStringList& pArguments)
{
    ToolResult result;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(pProgram, pArguments);
    if (!process.waitForStarted(10000)) {
        result.output = pProgram + " could not be started (scripts/setup installs it)";
        return result;
    }
    process.waitForFinished(120000);
    result.output = QString::fromUtf8(process.readAll());
    // A crashed tool has no valid exit code, so it gets -1, the value a tool that never started
    // keeps; neither can pass for exit 0.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}

ToolResult qpdfCheck(const QString& pFile)
{
    return runTool("qpdf", {"--check", pFile});
}

QString pdfInfoValue(const QString& pFile, const QString& pKey)
{
    const ToolResult info = runTool("pdfinfo", {pFile});
    // The key is matched literally and must open a line; a key that pdfinfo did not print gives an
    // empty string.
    const QRegularExpression line("^" + QRegularExpression::escape(pKey) + ":\\s*(.*)$",
                                  QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = line.match(info.output);
    return match.hasMatch() ? match.captured(1).trimmed() : QString();
}

QString pdfText(const QString& pFile)
{
    return runTool("pdftotext", {"-raw", "-enc", "UTF-8", pFile, "-"}).output;
}

QByteArray readFile(const QString& pFile)
{
    QFile file(pFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool writeFile(const QString& pFile, const QByteArray& pBytes)
{
    QFile file(pFile);
    // A short write counts as failure too.
    return file.open(QIODevice::WriteOnly) && file.write(pBytes) == pBytes.size();
}

}  // namespace pdftest
