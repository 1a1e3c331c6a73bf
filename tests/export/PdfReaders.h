#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Independent readers of the PDF files the tests write (poppler's pdfinfo and pdftotext, qpdf).
namespace pdftest {

struct ToolResult
{
    int exitCode = -1;
    QString output;  // standard output and error together
};

ToolResult runTool(const QString& pProgram, const QStringList& pArguments);

// qpdf --check: exit 0 and no warning.
ToolResult qpdfCheck(const QString& pFile);
// pdfinfo's "Key: value" lines.
QString pdfInfoValue(const QString& pFile, const QString& pKey);
// pdftotext of the whole file, raw order, to standard output.
QString pdfText(const QString& pFile);

QByteArray readFile(const QString& pFile);
bool writeFile(const QString& pFile, const QByteArray& pBytes);

}  // namespace pdftest
