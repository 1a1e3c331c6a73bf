#pragma once

// What an export benchmark's file holds, counted from the file itself, so that a run that wrote
// a document of empty reads (a lost session's placeholders, missing slides or pages) fails
// instead of passing on its time: the Word body's table cells, paragraphs and "Não se aplica"
// placeholders, the presentation's slides, the drawing's pages and the package's pictures.
#include "BenchMain.h"

#include "platform/office/kOfficePackage.h"

#include <QRegularExpression>
#include <QString>

#include <string>

struct BenchDocumentCounts
{
    int Cells = -1;
    int Paragraphs = -1;
    int Placeholders = -1;
    int Slides = -1;
    int Pages = -1;
    int Pictures = -1;

    bool operator==(const BenchDocumentCounts&) const = default;
    std::string text() const
    {
        return QStringLiteral("cells %1, paragraphs %2, placeholders %3, slides %4, pages %5, pictures %6")
            .arg(Cells).arg(Paragraphs).arg(Placeholders).arg(Slides).arg(Pages).arg(Pictures)
            .toStdString();
    }
};

// The counts of a .docx, .pptx or .vsdx package (those of another kind stay -1); all -1 when the
// file cannot be read.
inline BenchDocumentCounts benchDocumentCounts(const QString& pFile)
{
    BenchDocumentCounts counts;
    kOfficePackage package;
    try {
        package.cLoad(pFile);
    } catch (...) {
        return counts;
    }
    const QStringList parts = package.cPartNames();
    const auto partsLike = [&](const QString& pPattern) {
        const QRegularExpression like(QRegularExpression::anchoredPattern(pPattern));
        int found = 0;
        for (const QString& part : parts)
            found += like.match(part).hasMatch() ? 1 : 0;
        return found;
    };
    counts.Pictures = partsLike(QStringLiteral("(word|ppt|visio)/media/.+"));
    if (package.cHasPart(QStringLiteral("word/document.xml"))) {
        const QString body = QString::fromUtf8(package.cPart(QStringLiteral("word/document.xml")));
        counts.Cells = int(body.count(QRegularExpression(QStringLiteral("<w:tc[ >]"))));
        counts.Paragraphs = int(body.count(QRegularExpression(QStringLiteral("<w:p[ >/]"))));
        counts.Placeholders = int(body.count(QStringLiteral("Não se aplica")));
    }
    if (package.cHasPart(QStringLiteral("ppt/presentation.xml")))
        counts.Slides = partsLike(QStringLiteral("ppt/slides/slide[0-9]+\\.xml"));
    if (package.cHasPart(QStringLiteral("visio/document.xml")))
        counts.Pages = partsLike(QStringLiteral("visio/pages/page[0-9]+\\.xml"));
    return counts;
}

// Fails the benchmark unless the file holds what its world gives.
inline void benchExpectCounts(benchmark::State& pState, const QString& pFile, const BenchDocumentCounts& pExpected)
{
    const BenchDocumentCounts counts = benchDocumentCounts(pFile);
    if (counts.Cells >= 0)
        pState.counters["cells"] = counts.Cells;
    if (counts.Slides >= 0)
        pState.counters["slides"] = counts.Slides;
    if (counts.Pages >= 0)
        pState.counters["pages"] = counts.Pages;
    if (!(counts == pExpected))
        vimoBenchFail(pState, "the file holds " + counts.text() + " instead of " + pExpected.text());
}
