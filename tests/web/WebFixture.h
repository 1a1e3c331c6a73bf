#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// What the web tests share: file bytes, and the Debian python3 (with html5lib and tinycss2)
// run as the independent reader of what we write.
namespace webtest {

QByteArray readBytes(const QString& pFileName);

struct PythonResult
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the script with the given arguments under /usr/bin/python3.
PythonResult runPython(const QString& pScript, const QStringList& pArgs = {});

// html5lib in strict mode over each file (read with the charset it declares); the empty text
// when all parse, else the first error.
QString html5Errors(const QStringList& pFiles);

// The site as a visitor's browser finds it: html5lib's errors and the relative links that lead
// nowhere, with how many pages were read.
struct Walk
{
    int Pages = -1;
    QStringList Errors;
    QStringList Missing;
};
Walk walkSite(const QString& pFolder);

}  // namespace webtest
