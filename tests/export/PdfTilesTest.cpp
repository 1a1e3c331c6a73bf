#include "export/kfgPdf.h"

#include <gtest/gtest.h>

TEST(PdfTiles, LayoutZoomKeepsTheFirstRenderSmall)
{
    const struct { int zoom; qint64 w, h; int layout; } cases[] = {
        {400, 3000, 2000, 99},   // 12,032 x 8,032: the pixel limit decides
        {1, 100000, 100000, 1},  // zoom 1 is rendered as it is
        {100, 1000, 1000, 100},  // already small enough
        {200, 5000, 100, 81},    // 10,032 wide: the side limit decides (4096 / 10,032 x 200 = 81.6)
        {2, 1, 1, 2},            // never above the requested zoom
        {5, 100000000, 100000000, 1},  // never below 1
    };
    for (const auto& c : cases)
        EXPECT_EQ(PdfTiledLayoutZoom(c.zoom, c.w, c.h), c.layout) << c.zoom << " " << c.w << "x" << c.h;
}

TEST(PdfTiles, FullPictureFromTheLayoutBitmap)
{
    // Worked example: the layout bitmap 3,002 x 2,012 at zoom 99 for zoom 400.
    kPdfTiledPicture p = PdfTiledPictureOf(400, 99, 3002, 2012, QPoint(0, 0));
    EXPECT_EQ(p.Width, 12032);
    EXPECT_EQ(p.Height, 8032);
    // Zoom 1 scales by 1: the layout bitmap's size and origin stay.
    p = PdfTiledPictureOf(1, 1, 517, 303, QPoint(-12, 25));
    EXPECT_EQ(p.Width, 517);
    EXPECT_EQ(p.Height, 303);
    EXPECT_EQ(p.OriginX, -12);
    EXPECT_EQ(p.OriginY, 25);
    // The 16-pixel border is taken off before scaling and put back after.
    p = PdfTiledPictureOf(200, 100, 132, 52, QPoint(24, -16));
    EXPECT_EQ(p.Width, 232);
    EXPECT_EQ(p.Height, 72);
    EXPECT_EQ(p.OriginX, 64);
    EXPECT_EQ(p.OriginY, -16);
    // A layout bitmap no larger than its border counts as one pixel of drawing.
    p = PdfTiledPictureOf(300, 100, 20, 32, QPoint(0, 0));
    EXPECT_EQ(p.Width, 35);
    EXPECT_EQ(p.Height, 35);
}

TEST(PdfTiles, GridAndBlockSizes)
{
    const struct { qint64 w, h, columns, rows; } cases[] = {
        {2048, 100, 1, 1}, {2049, 100, 2, 1}, {12032, 8032, 6, 4},
        {650000, 650000, 318, 318}, {649216, 649216, 317, 317}, {647168, 647168, 316, 316}, {1, 1, 1, 1},
    };
    for (const auto& c : cases) {
        const kPdfTileGrid grid = PdfTileGridOf(c.w, c.h);
        EXPECT_EQ(grid.Columns, c.columns) << c.w;
        EXPECT_EQ(grid.Rows, c.rows) << c.h;
    }
    // The caller accepts 1 to 100,000 blocks.
    EXPECT_GT(PdfTileGridOf(650000, 650000).Count(), PdfMaxTiles);
    EXPECT_GT(PdfTileGridOf(649216, 649216).Count(), PdfMaxTiles);
    EXPECT_LE(PdfTileGridOf(647168, 647168).Count(), PdfMaxTiles);

    const kPdfTileGrid narrow = PdfTileGridOf(2049, 100);
    const kPdfTile second = PdfTileOf(narrow, 1, 2049, 100);
    EXPECT_EQ(second.X, 2048);
    EXPECT_EQ(second.Width, 1);
    EXPECT_EQ(second.Height, 100);

    const kPdfTileGrid grid = PdfTileGridOf(12032, 8032);
    const kPdfTile last = PdfTileOf(grid, 23, 12032, 8032);
    EXPECT_EQ(last.X, 10240);
    EXPECT_EQ(last.Y, 6144);
    EXPECT_EQ(last.Width, 1792);
    EXPECT_EQ(last.Height, 1888);
    const kPdfTile seventh = PdfTileOf(grid, 6, 12032, 8032);  // first block of the second row
    EXPECT_EQ(seventh.X, 0);
    EXPECT_EQ(seventh.Y, 2048);
}

TEST(PdfTiles, BlocksTileTheImageRectangleExactly)
{
    // Worked example: 12,032 x 8,032 pixels placed as 822 x 548 points at (10, 37).
    kPdfPlacement place;
    ASSERT_TRUE(PdfPlacePicture(kPdfPageSettings{}, 12032, 8032, 400, 20, place));
    const kPdfTileGrid grid = PdfTileGridOf(12032, 8032);
    const kPdfTilePlace first = PdfTilePlaceOf(PdfTileOf(grid, 0, 12032, 8032), 12032, 8032, place);
    EXPECT_EQ(first.Left, 10);
    EXPECT_EQ(first.Bottom, 446);
    EXPECT_EQ(first.Width, 139);
    EXPECT_EQ(first.Height, 139);
    const kPdfTilePlace lastColumn = PdfTilePlaceOf(PdfTileOf(grid, 5, 12032, 8032), 12032, 8032, place);
    EXPECT_EQ(lastColumn.Width, 123);
    EXPECT_EQ(lastColumn.Left + lastColumn.Width, 832);
    const kPdfTilePlace bottomRow = PdfTilePlaceOf(PdfTileOf(grid, 18, 12032, 8032), 12032, 8032, place);
    EXPECT_EQ(bottomRow.Bottom, 37);

    // Neighbours share their edges: no gap and no overlap anywhere in the grid.
    for (qint64 k = 0; k < grid.Count(); ++k) {
        const kPdfTilePlace at = PdfTilePlaceOf(PdfTileOf(grid, k, 12032, 8032), 12032, 8032, place);
        if (k % grid.Columns + 1 < grid.Columns) {
            const kPdfTilePlace right = PdfTilePlaceOf(PdfTileOf(grid, k + 1, 12032, 8032), 12032, 8032, place);
            EXPECT_EQ(at.Left + at.Width, right.Left) << k;
        }
        if (k + grid.Columns < grid.Count()) {
            const kPdfTilePlace below = PdfTilePlaceOf(PdfTileOf(grid, k + grid.Columns, 12032, 8032), 12032, 8032, place);
            EXPECT_EQ(below.Bottom + below.Height, at.Bottom) << k;
        }
    }

    // A block narrower than a point is widened to one: a 1-point picture of three blocks.
    kPdfPlacement tiny;
    ASSERT_TRUE(PdfPlacePicture(kPdfPageSettings{}, 4097, 100, 100000, 20, tiny));
    ASSERT_EQ(tiny.ImageWidth, 1);
    const kPdfTileGrid three = PdfTileGridOf(4097, 100);
    const kPdfTilePlace sliver = PdfTilePlaceOf(PdfTileOf(three, 0, 4097, 100), 4097, 100, tiny);
    EXPECT_EQ(sliver.Width, 1);
    EXPECT_EQ(sliver.Height, 1);
}
