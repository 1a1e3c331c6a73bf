#pragma once

#include "office/kClassMSWord.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

// What the Word tests share: a started Word with a new document, pictures of a chosen size and
// the readers of a written document (python-docx, Python's zipfile and xml).
namespace wordtest {

// A started Word with a new document; with pPageSetup, the generic page in that orientation.
std::unique_ptr<kClassMSWord> startedWord(int pPageSetup = 0);

// A PNG of pWidth x pHeight pixels at pDotsPerMeter (0: none stated), white with a black frame
// and a red block in its upper left quarter.
bool writePng(const QString& pFile, int pWidth, int pHeight, int pDotsPerMeter);

// The document read back by python-docx and the zip's own parts: paragraphs (text, style,
// alignment), tables (cell texts), headers and footers, core, app and custom properties,
// anchors (behindDoc, offsets, rotation, transparency), fields, bookmarks and hyperlinks (which
// python-docx leaves out of paragraph texts). Null on failure.
QJsonObject readDocx(const QString& pFile, QString* pProblem);
// The same for several documents in one Python run (python-docx takes longer to load than a
// document to read); empty on failure.
QList<QJsonObject> readDocxs(const QStringList& pFiles, QString* pProblem);

// What pWord holds so far, one line per body block: "H1:text", "H2:text", "P:text", "T:" and
// the cells joined by "|" (a cell's paragraphs by line breaks); with pPictures "PIC" after a
// paragraph with a picture; "BREAK" after one with a page break. Without a document
// "no document".
QStringList bodyLines(const kClassMSWord* pWord, bool pPictures);

}  // namespace wordtest
