// What exported and printed models show: grey prints without colour, the names of free shapes in
// the picture and in the PDF text layer, and connectors that reach the edges of symbols whose
// sizes are off the grid.
#include "ExportModel.h"

#include "repository/kfgRecords.h"

#include "diagram/kClassPrintCxn.h"
#include "diagram/kClassPrintObj.h"
#include "export/kClassModelExport.h"
#include "PdfReaders.h"
#include "support/ObjControlSupport.h"
#include "support/TestEnv.h"

#include <QImageReader>

#include <algorithm>

class PrintedPictures : public ExportModelTest
{
protected:
    void load(kClassModelExport& pExport, const QString& pModel)
    {
        ASSERT_TRUE(pExport.cClassPrepare(Query.get(), Methodology.get(), &StatusList, &IconList));
        ASSERT_TRUE(pExport.FLoadModel(pModel)) << pExport.LastError.toStdString();
    }
};

namespace {

// Pixels whose channels differ by more than antialiasing between greys can.
int printedColoured(const QImage& pImage)
{
    int n = 0;
    for (int y = 0; y < pImage.height(); ++y)
        for (int x = 0; x < pImage.width(); ++x) {
            const QRgb c = pImage.pixel(x, y);
            n += std::max({qRed(c), qGreen(c), qBlue(c)}) - std::min({qRed(c), qGreen(c), qBlue(c)}) > 6 ? 1 : 0;
        }
    return n;
}

int printedInk(const QImage& pImage, const QRect& pArea)
{
    int n = 0;
    const QRect area = pArea.intersected(pImage.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += qGray(pImage.pixel(x, y)) < 110 ? 1 : 0;
    return n;
}

}  // namespace

TEST_F(PrintedPictures, GreyPrintOfTheShowcaseHasNoColouredPixel)
{
    buildShowcase();
    // A task with a status picture, links and a sub-level model; the typed task has its icon.
    ASSERT_TRUE(exec(QStringLiteral("UPDATE dbObject SET Status=1, Link1='https://example.org', "
                                    "Link2='https://example.org/2', ModelIDChild='M1' WHERE ObjectID='OTASK1'")));
    kClassModelExport exporter;
    load(exporter, QStringLiteral("M1"));
    QImage colour, grey;
    ASSERT_TRUE(exporter.FRenderToBitmap(&colour, 100));
    ASSERT_GT(printedColoured(colour), 1000);
    exporter.cSetObjectsFlag(true);
    ASSERT_TRUE(exporter.FRenderToBitmap(&grey, 100));
    ASSERT_TRUE(grey.save(objtest::pictureDir() + QStringLiteral("/export_showcase_grey.png")));
    EXPECT_EQ(printedColoured(grey), 0);
    // The green picture of the third task is there as grey.
    const TRect& drawn = exporter.DrawnBounds;
    const QRgb picture = grey.pixel(784 - drawn.Left, 340 - drawn.Top);
    EXPECT_EQ(qRed(picture), qGreen(picture));
    EXPECT_LT(qRed(picture), 200);
    exporter.cSetObjectsFlag(false);
    QImage again;
    ASSERT_TRUE(exporter.FRenderToBitmap(&again, 100));
    EXPECT_EQ(again, colour);
}

// Free shapes (rectangle, chevron, triangle) whose occurrences show their names keep them in a
// picture export and in the PDF text layer; a hidden name stays hidden.
TEST_F(PrintedPictures, FreeShapesKeepTheirNamesInPicturesAndPdfText)
{
    model(QStringLiteral("MS"), 150, QStringLiteral("Shapes"));
    const struct { const char* id; int type; const char* name; int x; bool hidden; } shapes[] = {
        {"SR", 94, "Alpha scope", 32, false},
        {"SC", 98, "Beta scope", 288, false},
        {"ST", 86, "Gamma scope", 544, false},
        {"SH", 94, "Hidden scope", 800, true},
    };
    for (const auto& s : shapes) {
        const QString id = QString::fromLatin1(s.id);
        object(QStringLiteral("O") + id, s.type, QString::fromLatin1(s.name));
        ASSERT_TRUE(kfgInsertObjOcc(Query.get(), id, 0, QStringLiteral("O") + id, QStringLiteral("MS"), s.x, 32, 192, 112, 0,
                                    -1, -1, -1, QStringLiteral("ana"), QStringLiteral("pc"), 0, s.hidden ? 1 : 0));
    }
    kClassModelExport exporter;
    ASSERT_TRUE(exporter.cClassPrepare(Query.get(), Methodology.get(), &StatusList, &IconList));
    const QString dir = vimotest::newTempDir();
    const QString png = dir + QStringLiteral("/shapes.png");
    ASSERT_TRUE(exporter.cExportToFile(QStringLiteral("MS"), png, 100)) << exporter.LastError.toStdString();
    const QImage picture = QImageReader(png).read();
    ASSERT_FALSE(picture.isNull());
    picture.save(objtest::pictureDir() + QStringLiteral("/export_shapes.png"));
    const TRect& drawn = exporter.DrawnBounds;
    for (const auto& s : shapes) {
        // The caption sits in the middle of the shape: (x + 96, 88) logical.
        const QRect middle(s.x + 96 - 40 - drawn.Left, 88 - 9 - drawn.Top, 80, 18);
        if (s.hidden)
            EXPECT_EQ(printedInk(picture, middle), 0) << s.name;
        else
            EXPECT_GT(printedInk(picture, middle), 30) << s.name;
    }
    const QString pdf = dir + QStringLiteral("/shapes.pdf");
    ASSERT_TRUE(exporter.cExportToFile(QStringLiteral("MS"), pdf, 100)) << exporter.LastError.toStdString();
    const QString text = pdftest::pdfText(pdf);
    for (const auto& s : shapes)
        EXPECT_EQ(text.contains(QString::fromLatin1(s.name)), !s.hidden) << s.name << "\n" << text.toStdString();
}

// Symbols whose stored sizes and places are off the 16-unit grid are drawn at those sizes, so
// the connectors that end at their stored edges touch them: no gap, no arrowhead hidden under
// a symbol, at 100 % and at a zoom where edges round.
TEST_F(PrintedPictures, ConnectorsTouchTheEdgesOfSymbolsOffTheGrid)
{
    model(QStringLiteral("MG"), 150, QStringLiteral("Off grid"));
    const struct { const char* id; int x, y, w, h; } boxes[] = {
        {"A", 37, 29, 101, 53}, {"B", 221, 29, 123, 53}, {"C", 411, 29, 99, 53},
    };
    for (const auto& b : boxes) {
        const QString id = QString::fromLatin1(b.id);
        object(QStringLiteral("O") + id, 20, QStringLiteral("Unit ") + id);
        occurrence(QStringLiteral("S") + id, QStringLiteral("O") + id, QStringLiteral("MG"), b.x, b.y, b.w, b.h);
    }
    // Right middle of each to the left middle of the next: same rows, so straight lines.
    connector(QStringLiteral("C1"), QStringLiteral("MG"), QStringLiteral("SA"), QStringLiteral("SB"), QString(), 13, 10);
    connector(QStringLiteral("C2"), QStringLiteral("MG"), QStringLiteral("SB"), QStringLiteral("SC"), QString(), 13, 10);
    kClassModelExport exporter;
    load(exporter, QStringLiteral("MG"));
    for (const int zoom : {100, 75, 150}) {
        QImage bitmap;
        QPoint origin;
        ASSERT_TRUE(exporter.FRenderToBitmap(&bitmap, zoom, &origin));
        bitmap.save(objtest::pictureDir() + QStringLiteral("/export_off_grid_%1.png").arg(zoom));
        const double f = zoom / 100.0;
        const auto device = [&](double pValue) { return int(std::lround(pValue * f)); };
        for (size_t i = 0; i + 1 < std::size(boxes); ++i) {
            const auto& from = boxes[i];
            const auto& to = boxes[i + 1];
            // The row of the connector (the origin's middle) in the picture.
            const int y = device(from.y + from.h / 2) - origin.y();
            const int right = device(from.x + from.w) - origin.x();  // the origin's mapped right edge
            const int left = device(to.x) - origin.x();              // the destination's mapped left edge
            // From just inside the origin's edge to just inside the destination's: never white.
            for (int x = right - 1; x <= left; ++x)
                EXPECT_FALSE(objtest::FIsWhite(bitmap.pixel(x, y)))
                    << "zoom " << zoom << " gap at " << x << " between " << from.id << " and " << to.id;
            // The arrowhead lies outside the destination: its base is dark L = 12 units before the edge.
            const int base = left - device(12) + 1;
            EXPECT_LT(qGray(bitmap.pixel(base, y - device(4))), 140) << "zoom " << zoom << " arrowhead at " << to.id;
            // The symbols end where their stored edges are: white just beyond the bottom edge
            // (left of where the shadow starts), the body just above it.
            const int bottom = device(to.y + to.h) - origin.y();
            EXPECT_TRUE(objtest::FIsWhite(bitmap.pixel(left + 1, bottom + 1))) << "zoom " << zoom << " below " << to.id;
            EXPECT_FALSE(objtest::FIsWhite(bitmap.pixel(left + 4, bottom - 2))) << "zoom " << zoom << " inside " << to.id;
        }
    }
}
