#pragma once

#include <QString>
#include <QStringList>

// Opening object links: PDF documents at a page and zoom read from the link's parameter text
// («Page=3, Zoom=150»), anything else through kfgShellOpen. Messages of these functions go
// to the plain message box.

// A PDF goes to kfgPdfOpenAtPage; anything else to kfgShellOpen, and the result is true
// whatever the shell did.
bool kfgOpenDocument(QString& pFile, const QString& pParameters);
// Opens a web PDF in the browser or a local one in the PDF application, at the page and zoom of
// the text (page 1, zoom 100 by default). False with "The file is not a valid PDF" for a name
// that kfgPdfCheckFile refuses.
bool kfgPdfOpenAtPage(QString& pFile, const QString& pPageZoom);
// True for a name longer than 2 characters with the extension pdf that is a web address or an
// existing file; the name is written back trimmed. The error text says why not ("No error").
bool kfgPdfCheckFile(QString& pName, QString& pError);
// Page and zoom of the text; true when at least one was read (else page 1, zoom 100).
bool kfgPdfParsePageZoom(const QString& pText, int& pPage, int& pZoom);
// The whole number after the key (case and blanks ignored), ended by the first of
// , ; * / & ? found in that order; true when above 0 (the value is left as it was otherwise).
bool kfgPdfReadParam(const QString& pText, const QString& pKey, int& pValue);
// "#page=P&zoom=Z" for the text, which becomes "page=P, zoom=Z"; empty (text unchanged) when
// the text holds neither.
QString kfgPdfOpenFragment(QString& pParameters, QString& pFragment);
// Opens the link + "#page=P&&zoom=Z" in the browser.
bool kfgPdfOpenWeb(const QString& pLink, int pPage, int pZoom);
// Starts the PDF application on the file at the page (and zoom where it takes one).
bool kfgPdfOpenWithViewer(const QString& pFile, int pPage, int pZoom);
// The PDF application: full path and file name; false when the desktop names none.
bool kfgPdfFindViewer(QString& pPath, QString& pName);
// The arguments that open the file at the page in the named viewer; empty for a viewer
// that takes no page (it is then opened on the file alone).
QStringList kfgPdfViewerArguments(const QString& pViewerName, const QString& pFile, int pPage, int pZoom);
// Whether the file's extension (dot included) equals "." + extension or the extension as
// given, ignoring case and surrounding blanks.
bool kfgHasFileExt(const QString& pFileName, const QString& pExtension);
