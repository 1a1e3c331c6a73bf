#pragma once

#include <QString>

class kDocxDocument;
class kOfficePackage;

// Writes a kDocxDocument as a .docx package: the document with its section, headers and
// footers, styles, numbering, settings, pictures and the core, extended and custom properties.
class kDocxWriter
{
public:
    // The package of the document.
    static void cBuild(const kDocxDocument& pDocument, kOfficePackage& pPackage);
    // Writes the file; throws kOfficeError when it cannot be completed, and then no file is left.
    static void cSave(const kDocxDocument& pDocument, const QString& pFileName);

    // Style ids the document defines, with their display names.
    static QString cStyleName(const QString& pStyleId);
    // True for a style id the styles part defines.
    static bool cHasStyle(const QString& pStyleId);
};
