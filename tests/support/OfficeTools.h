#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QUrl>
#include <QString>
#include <QStringList>

// What the Office tests share: the independent readers (Python's zipfile, xml.etree and
// openpyxl, xmllint, LibreOffice headless, poppler) and a recorder of the plain message box.
namespace officetest {

struct ToolResult
{
    int exitCode = -1;
    QString output;
    QString errors;
};

// Runs a program and waits for it (up to pTimeoutSeconds).
ToolResult run(const QString& pProgram, const QStringList& pArguments, int pTimeoutSeconds = 120);

// Runs a Python script with Debian's interpreter (the one python3-openpyxl installs into); the
// script prints one JSON document, returned here. On failure the document is null and
// pProblem says why.
QJsonDocument python(const QString& pScript, const QStringList& pArguments, QString* pProblem);
// The same for a script that reads the files it is given and prints one JSON object per file,
// in a JSON array: the objects; empty, with pProblem, on failure or when it read another count.
QList<QJsonObject> pythonEach(const QString& pScript, const QStringList& pFiles, const QString& pReader,
                              QString* pProblem);

// Converts every file in one LibreOffice call (a private profile, so it never meets a running
// office) to pFilter ("pdf", "xlsx", ...) in pOutDir. Empty on success, else the reason.
QString soffice(const QString& pFilter, const QStringList& pFiles, const QString& pOutDir);

// Text of a PDF (pdftotext, UTF-8) and its page count (pdfinfo).
QString pdfText(const QString& pFile);
int pdfPages(const QString& pFile);

// Every XML part of a package checked with xmllint --noout; empty when all are well formed,
// else the complaints.
QString xmllintParts(const QString& pPackage);
// The same for several packages with one Python and one xmllint run: the complaints of each
// package, in the order given.
QStringList xmllintParts(const QStringList& pPackages);

QByteArray readFile(const QString& pFile);
bool writeFile(const QString& pFile, const QByteArray& pBytes);
// The names of the files in a folder, hidden ones included, sorted.
QStringList filesIn(const QString& pFolder);

// Collects the texts of the plain message box while it lives.
class MessageRecorder
{
public:
    MessageRecorder();
    ~MessageRecorder();
    QStringList Texts;
};

// Collects what is handed to the desktop to open, in place of the desktop, while it lives.
class OpenRecorder
{
public:
    OpenRecorder();
    ~OpenRecorder();
    QList<QUrl> Opened;
};

}  // namespace officetest
