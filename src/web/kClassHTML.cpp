/*
 * Assembles HTML pages from separately stored parts and writes them, or scripts and whole text
 * files, through the kClassFile base. The doctype, head and body builders each keep their part and
 * return it; FBuild_Page joins the stored parts, so head and body have to be built before
 * cWrite_Page or cPage_Bytes is called. Line and page writes reach a file after a successful
 * cFile_Open. A failed build shows as an empty part or false, a failed write as a cleared
 * FileWhole, which stays false until the next file is opened.
 */
#include "web/kClassHTML.h"

#include "util/kfgTextHelpers.h"

const QString kClassHTML::DefaultTitle = QStringLiteral("VIMO - Sitio web de procesos");
const QString kClassHTML::DefaultDescription = QStringLiteral("Página web generada por Software VIMO");

namespace {

const QString htmlViewport =
    QStringLiteral("width=device-width, user-scalable=no, initial-scale=1, maximum-scale=1, minimum-scale=1");

}  // namespace

kClassHTML::kClassHTML()
    : IsOpen(false)
    , FileWhole(false)
    , LineEnd(QStringLiteral("\n"))
    , Title(DefaultTitle)
    , Encoding(0)
{
}

kClassHTML::~kClassHTML() = default;

bool kClassHTML::cFile_Open(const QString& pFileName)
{
    try {
        kClassFile::cOpenWrite(pFileName, Encoding);
        // cWrite_Line, cWrite_Page and cFile_Close test this class's field, so without this copy
        // they would skip their writes on an open file.
        IsOpen = kClassFile::IsOpen;
        FileWhole = IsOpen;
        return IsOpen;
    } catch (...) {
        IsOpen = false;
        FileWhole = false;
        return false;
    }
}

bool kClassHTML::cFile_Close()
{
    try {
        // What the buffer holds may still be refused (a full disk): it counts as not written.
        if (IsOpen && !kClassFile::cFlush())
            FileWhole = false;
        kClassFile::cClose();
        IsOpen = false;
        // True even after a refused flush: it tells that closing threw nothing. Whether the
        // contents arrived is answered by cFile_Whole.
        return true;
    } catch (...) {
        IsOpen = false;
        FileWhole = false;
        return false;
    }
}

bool kClassHTML::cFile_Whole() const
{
    return FileWhole;
}

void kClassHTML::cWrite_Line(const QString& pText)
{
    try {
        // Set even when no file is open or the text is empty, so LastText is the last text asked
        // for, not the last one written.
        LastText = pText;
        if (IsOpen && !pText.isEmpty() && !kClassFile::cWriteLine(pText))
            FileWhole = false;
    } catch (...) {
        FileWhole = false;
    }
}

bool kClassHTML::cWrite_TextFile(const QString& pFileName, const QString& pText)
{
    bool result = false;
    try {
        if (kClassFile::cOpenWrite(pFileName, Encoding))
            result = kClassFile::cWrite(pText) && kClassFile::cFlush();
    } catch (...) {
        result = false;
    }
    // Runs after success and failure alike, so a file whose write failed is not left open.
    kClassFile::cClose();
    IsOpen = false;
    FileWhole = result;
    return result;
}

QString kClassHTML::FBuild_Doctype()
{
    try {
        PartDoctype = QStringLiteral("<!DOCTYPE html>") + LineEnd + QStringLiteral("<html lang=")
                      + kfgDoubleQuoted(QStringLiteral("es")) + QStringLiteral(">") + LineEnd;
    } catch (...) {
        PartDoctype.clear();
    }
    return PartDoctype;
}

QString kClassHTML::FBuild_Head(const QString& pTitle, const QString& pDescription, const QString& pStyleSheet,
                                const QString& pHeadExtra)
{
    try {
        // The length is tested before escaping: the title "A" gives DefaultTitle, while "AB"
        // stays. Tested afterwards, a lone "&" would count as several characters.
        const QString title = kClassFormatHTML::cEscape(pTitle.size() >= 2 ? pTitle : DefaultTitle);
        const QString description =
            kClassFormatHTML::cEscape(pDescription.size() >= 2 ? pDescription : DefaultDescription);
        const QString charset = Encoding == 1 ? QStringLiteral("utf-8") : QStringLiteral("iso-8859-1");
        QString head;
        head += QStringLiteral("<head>") + LineEnd;
        head += QStringLiteral("  <meta charset=") + kfgDoubleQuoted(charset) + QStringLiteral("/>") + LineEnd;
        head += QStringLiteral("  <meta name=") + kfgDoubleQuoted(QStringLiteral("description"))
                + QStringLiteral(" content=") + kfgDoubleQuoted(description) + QStringLiteral("/>") + LineEnd;
        head += QStringLiteral("  <meta name=") + kfgDoubleQuoted(QStringLiteral("viewport"))
                + QStringLiteral(" content=") + kfgDoubleQuoted(htmlViewport) + QStringLiteral("/>") + LineEnd;
        head += QStringLiteral("  <title> ") + title + QStringLiteral(" </title>") + LineEnd;
        if (!pStyleSheet.isEmpty())
            head += QStringLiteral("  <link rel=") + kfgDoubleQuoted(QStringLiteral("stylesheet"))
                    + QStringLiteral(" href=") + kfgDoubleQuoted(kClassFormatHTML::cEscape(pStyleSheet))
                    + QStringLiteral(">") + LineEnd;
        if (!pHeadExtra.isEmpty())
            head += FEnsure_LineEnd(pHeadExtra);
        head += QStringLiteral("</head>") + LineEnd;
        PartHead = head;
    } catch (...) {
        PartHead.clear();
    }
    return PartHead;
}

QString kClassHTML::FBuild_Body(const QString& pText, bool pWrap)
{
    try {
        if (pText.isEmpty())
            return PartBody;
        const QString text = FEnsure_LineEnd(pText);
        // Without pWrap the text has to bring its own body tags, since FBuild_Page adds none.
        PartBody = pWrap ? QStringLiteral("<body>") + LineEnd + text + QStringLiteral("</body>") + LineEnd : text;
    } catch (...) {
        PartBody.clear();
    }
    return PartBody;
}

QString kClassHTML::cBuild_PageStart(const QString& pStyleSheet, const QString& pHeadExtra)
{
    FBuild_Doctype();
    FBuild_Head(Title, QString(), pStyleSheet, pHeadExtra);
    LastText = PartDoctype + LineEnd + PartHead;
    return LastText;
}

bool kClassHTML::FBuild_Page()
{
    try {
        FBuild_Doctype();
        // PartDoctype already ends with LineEnd, so the one added here leaves a blank line before
        // the head. An empty head or body still gives its line ends, so the page is assembled even
        // when a part was never built.
        PartPage = PartDoctype + LineEnd + FEnsure_LineEnd(PartHead) + LineEnd + FEnsure_LineEnd(PartBody) + LineEnd
                   + QStringLiteral("</html>") + LineEnd;
        return true;
    } catch (...) {
        PartPage.clear();
        return false;
    }
}

QString kClassHTML::FEnsure_LineEnd(const QString& pText) const
{
    // With "\n" as LineEnd a text ending in CR LF counts as ended, and an empty text becomes a
    // single line end.
    return pText.endsWith(LineEnd) ? pText : pText + LineEnd;
}

bool kClassHTML::cPage_Bytes(QByteArray& pBytes)
{
    pBytes.clear();
    try {
        if (!FBuild_Page())
            return false;
        LastText = PartPage;
        // The encodings cFile_Open gives the file: UTF-8 and UTF-16 as asked, anything else ANSI.
        const int encoding = Encoding == 1 || Encoding == 2 ? Encoding : 0;
        // The CR LF stands for the line end cWriteLine puts after the page in cWrite_Page; without
        // it these bytes would differ from the written file.
        pBytes = kClassFile::cMark(encoding) + kClassFile::cEncode(LastText + QStringLiteral("\r\n"), encoding);
        return true;
    } catch (...) {
        pBytes.clear();
        return false;
    }
}

bool kClassHTML::cWrite_Page()
{
    try {
        if (!FBuild_Page())
            return false;
        LastText = PartPage;
        if (IsOpen && !LastText.isEmpty()) {
            const bool written = kClassFile::cWriteLine(LastText);
            if (!written)
                FileWhole = false;
            return written;
        }
        // With no file open the page is still assembled in PartPage and LastText, and FileWhole
        // keeps its value.
        return false;
    } catch (...) {
        FileWhole = false;
        return false;
    }
}
