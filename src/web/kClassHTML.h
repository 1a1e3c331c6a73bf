#pragma once

#include "files/kClassFile.h"
#include "web/kClassFormatHTML.h"

#include <QString>

// Writes the published web site's files: HTML pages (document start, a head built from a few
// arguments, the caller's body), line-by-line scripts and whole text files such as the style
// sheets. Inside a page the lines end with a line feed; the page file ends with CR LF.
//
// IsOpen and Encoding shadow the base's fields on purpose: owners set this Encoding (0 ANSI,
// 1 UTF-8) before opening, and IsOpen is refreshed from the base after every open and close.
class kClassHTML : public kClassFile
{
public:
    kClassHTML();
    ~kClassHTML();
    kClassHTML(const kClassHTML&) = delete;
    kClassHTML& operator=(const kClassHTML&) = delete;

    static const QString DefaultTitle;
    static const QString DefaultDescription;

    // Creates the file anew in Encoding (a UTF-8 file begins with its mark) and keeps it open.
    bool cFile_Open(const QString& pFileName);
    bool cFile_Close();
    // True while the file opened last has taken every text written to it, its closing included;
    // false when it could not be opened.
    bool cFile_Whole() const;
    // The text followed by CR LF; an empty text writes nothing, not even the line end.
    void cWrite_Line(const QString& pText);
    // Creates the file anew, writes the text unchanged and closes it; true when all was written.
    bool cWrite_TextFile(const QString& pFileName, const QString& pText);

    QString FBuild_Doctype();
    // Title and description of fewer than 2 characters give the defaults; title, description and
    // style sheet are plain texts and are escaped, the extra head text is markup.
    QString FBuild_Head(const QString& pTitle, const QString& pDescription, const QString& pStyleSheet,
                        const QString& pHeadExtra);
    // An empty text keeps the body built before on this object.
    QString FBuild_Body(const QString& pText, bool pWrap);
    // Document start and head with Title and the default description; nothing is written.
    QString cBuild_PageStart(const QString& pStyleSheet, const QString& pHeadExtra);
    bool FBuild_Page();
    QString FEnsure_LineEnd(const QString& pText) const;
    // The assembled page to the open file; false when nothing is open.
    bool cWrite_Page();
    // The bytes cFile_Open, cWrite_Page and cFile_Close would leave in the page's file: the
    // mark of Encoding and the assembled page; false (and no bytes) when it cannot be assembled.
    bool cPage_Bytes(QByteArray& pBytes);
    // The site's start page: explorer and process frames with a draggable separator; true when
    // the page was written whole.
    bool cWrite_FramePage(const QString& pFolder, const QString& pFileName, const QString& pIconFile);

    bool IsOpen;
    bool FileWhole;
    QString LineEnd;
    QString LastText;
    QString Title;
    int Encoding;
    QString PartDoctype;
    QString PartHead;
    QString PartBody;
    QString PartPage;
    kClassFormatHTML Format;
};
