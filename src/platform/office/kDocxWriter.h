#pragma once

#include <QString>

#include <functional>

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
    // pProgress, when given, is told the share done (0 to 1): the parts built, then the file
    // written, up to 1 once it is complete.
    static void cSave(const kDocxDocument& pDocument, const QString& pFileName,
                      const std::function<void(double pDone)>& pProgress = {});

    // Style ids the document defines, with their display names.
    static QString cStyleName(const QString& pStyleId);
    // True for a style id the styles part defines.
    static bool cHasStyle(const QString& pStyleId);
};
