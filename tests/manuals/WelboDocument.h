#pragma once

#include <QJsonObject>
#include <QString>

namespace welbotest {

// A written manual read back by python-docx and Python's zipfile: paragraphs (text, style),
// top-level tables (cell texts and the first cell's shading), core and app properties, custom
// properties, hyperlinks, the package's parts and whether any XML part still holds a paragraph
// marker. Null on failure, with the reason in pProblem.
QJsonObject readManual(const QString& pFile, QString* pProblem);

}  // namespace welbotest
