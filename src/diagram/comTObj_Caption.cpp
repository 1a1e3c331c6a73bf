// Caption layout (lines, wrapping) and the drawing of captions and small annotations.
#include "diagram/comTObj.h"

#include "methodology/kClassMethodology.h"
#include "platform/kCanvas.h"
#include "util/kfgCanvas.h"
#include "util/kfgSplit.h"
#include "util/kfgText.h"
#include "util/kfgTitles.h"

#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Diagram text is laid out at this resolution on every screen and in every export.
constexpr int kDiagramPixelsPerInch = 96;

}  // namespace

// Sets name, colour, style and pixel height on the shared canvas font. Lines are measured with
// whatever font the canvas holds, so call this before FBuildCaptionLines.
void comTObj::FSetCaptionFont()
{
    if (!cCanvas)
        return;
    kFont& font = cCanvas->cFont();
    font.cSetName(FFontName);
    font.cSetColor(cFontColor);
    kfgSetFontStyle(font, cFontBold, cFontItalic);
    // cScale() is a percentage, so 7200 is 72 points per inch times 100 percent. At scale 100 a
    // size of 10 gives 100 * -960 / 7200 = -13.33, rounded to -13. The height stays negative
    // throughout.
    font.cSetHeight(int(std::lround(cScale() * (-cFontSize * kDiagramPixelsPerInch) / 7200.0)));
}

// Types 80 and 81 compose their text from name and description, 80 with the type's default name as
// well. Other types show cName unchanged.
QString comTObj::FCaptionText() const
{
    if (cObjOccType == 80) {
        const QString typeName = FMethod().cObjDataDefaultName(qint32(FObjectType), false);
        return kfgCaptionNameColonText(typeName, cName, cDescription);
    }
    if (cObjOccType == 81)
        return kfgCaptionNameLineText(cName, cDescription);
    return cName;
}

// Collects the font and device properties that text widths depend on. The caption caches compare
// it, so lines measured for one device or font are not taken for another.
kCaptionMeasure kCaptionMeasure::cOf(const kCanvas* pCanvas)
{
    kCaptionMeasure measure;
    if (!pCanvas)
        return measure;
    const kFont& font = pCanvas->cFont();
    measure.FontName = font.cName();
    measure.FontHeight = font.cHeight();
    measure.FontStyle = font.cStyle();
    measure.FontPixelsPerInch = font.cPixelsPerInch();
    const QPainter* painter = pCanvas->cPainter();
    // Without a painter or a device the resolution is recorded as -1, which keeps such a
    // measurement apart from one made on a real device.
    measure.DeviceDpi = painter && painter->device() ? painter->device()->logicalDpiY() : -1;
    return measure;
}

// Fills FCaptionLines and FLineCount, either from the last build when text, measure, wrap flag,
// type and box are the same, or by splitting the text again. The canvas font must already be set,
// because it is part of the comparison.
void comTObj::FBuildCaptionLines(bool pWrap)
{
    kCaptionBuild inputs;
    inputs.Valid = true;
    inputs.Text = FCaptionText();
    inputs.Measure = kCaptionMeasure::cOf(cCanvas);
    inputs.Wrap = pWrap;
    inputs.OccType = int(cObjOccType);
    inputs.Width = Width;
    inputs.Height = Height;
    if (FCaches().CaptionBuilt.cSameInputs(inputs)) {
        // FCaptionLines is refilled even on a hit, since the drawing methods read that array and
        // not the cache.
        FLineCount = int(FCaches().CaptionBuilt.Lines.size());
        for (int i = 0; i < FLineCount; ++i)
            FCaptionLines[size_t(i)] = FCaches().CaptionBuilt.Lines[size_t(i)];
        return;
    }
    FBuildCaptionLinesOf(inputs.Text, pWrap);
    inputs.Lines.reserve(size_t(FLineCount));
    for (int i = 0; i < FLineCount; ++i)
        inputs.Lines.push_back(FCaptionLines[size_t(i)]);
    // The stamp rises with each real build, so FDrawCaptionLines can tell new lines from old ones
    // without comparing their text. It is read from the old entry, so this must come before the
    // move below replaces that entry.
    inputs.Stamp = FCaches().CaptionBuilt.Stamp + 1;
    FCaches().CaptionBuilt = std::move(inputs);
}

// Splits at CR LF pairs, trims each piece and drops empty ones, so "Order\r\n\r\nItem" gives two
// lines. A lone line feed does not split. Each piece is stored whole or handed to a wrapping
// method, which may turn it into several lines.
void comTObj::FBuildCaptionLinesOf(const QString& pText, bool pWrap)
{
    FLineCount = 0;
    QString rest = pText;
    const auto place = [&](const QString& pPiece) {
        if (!pWrap) {
            FCaptionLines[size_t(FLineCount++)] = pPiece;
        } else if (kClassMethodology::cIsHorzPoolLane(qint32(cObjOccType)) || cObjOccType == 84 || cObjOccType == 85) {
            FWrapToHeight(pPiece, FLineCount);
        } else {
            FWrapToWidth(pPiece, FLineCount);
        }
    };
    while (true) {
        const qsizetype at = rest.indexOf(QStringLiteral("\r\n"));
        if (at < 0)
            break;
        const QString piece = kfgTrimBlanks(rest.left(at));
        rest = rest.mid(at + 2);
        if (!piece.isEmpty())
            place(piece);
        // Leaves room for the last line in slot 199, the highest one written here. Text beyond
        // this point is dropped.
        if (FLineCount >= 199)
            return;
    }
    // A last piece that is exactly "0" (untrimmed) places nothing.
    if (rest == QStringLiteral("0"))
        return;
    const QString piece = kfgTrimBlanks(rest);
    if (!piece.isEmpty())
        place(piece);
}

// Wraps to the box width less the width of "xx". Without a canvas nothing can be measured, so no
// line is added.
void comTObj::FWrapToWidth(const QString& pLine, int& pCount)
{
    if (!cCanvas)
        return;
    const int xx = cCanvas->cTextWidth(QStringLiteral("xx"));
    int limit = Width - xx;
    // These three types wrap to 80 percent of the width. With Width 200 and "xx" 14 pixels wide
    // the limit is 146 instead of 186.
    if (cObjOccType == 5 || cObjOccType == 7 || cObjOccType == 10)
        limit = int(std::trunc(0.8 * Width - xx));
    FWrapTo(pLine, pCount, limit);
}

void comTObj::FWrapToHeight(const QString& pLine, int& pCount)
{
    if (!cCanvas)
        return;
    FWrapTo(pLine, pCount, Height - cCanvas->cTextWidth(QStringLiteral("xx")));
}

// Greedy word wrap that appends to FCaptionLines from pCount on. trial is the line with the next
// word added, accepted the last state to keep. If "aa bb" fits and "aa bb cc" does not, "aa bb" is
// stored and "cc" begins the next line. Callers check cCanvas first.
void comTObj::FWrapTo(const QString& pLine, int& pCount, int pLimit)
{
    if (pCount >= 200)
        return;
    kCanvas& canvas = *cCanvas;
    // A whole line may be exactly pLimit wide, while a trial built word by word must stay below
    // it.
    if (canvas.cTextWidth(pLine) <= pLimit) {
        FCaptionLines[size_t(pCount++)] = pLine;
        return;
    }
    QString trial, accepted, rest = pLine;
    while (true) {
        const QString word = kfgSplitFirstWord(rest, true);
        trial = trial.isEmpty() ? word : trial + u' ' + word;
        if (canvas.cTextWidth(trial) < pLimit) {
            accepted = trial;
        } else {
            // accepted is empty when the very first word is already too wide; without this test an
            // empty line would come before it. Such a word is not broken but gets a line to
            // itself.
            if (!accepted.isEmpty())
                FCaptionLines[size_t(pCount++)] = accepted;
            trial = accepted = word;
        }
        // Once 199 lines are stored the current words take the last slot, the count becomes 200
        // and the remaining words are dropped. The entry test then turns further calls away.
        if (pCount >= 199) {
            FCaptionLines[199] = accepted;
            pCount = 200;
            return;
        }
        if (rest.isEmpty()) {
            FCaptionLines[size_t(pCount++)] = accepted;
            return;
        }
    }
}

// Replaces cName by its wrapped lines, so the automatic breaks become part of the name itself.
void comTObj::cNameAutoBreak()
{
    if (!cCanvas)
        return;
    kFont& font = cCanvas->cFont();
    font.cSetName(FFontName);
    font.cSetColor(cFontColor);
    font.cSetHeight(int(std::lround(cScale() * (-cFontSize * kDiagramPixelsPerInch) / 7200.0)));
    // These types keep only the breaks already in their text.
    const bool wrap = !(cObjOccType == 80 || cObjOccType == 140 || cObjOccType == 142 || cObjOccType == 143
                        || cObjOccType == 144);
    FBuildCaptionLines(wrap);
    // A name that gives no line (only blanks) is kept rather than lost.
    if (FLineCount == 0)
        return;
    QStringList lines;
    for (int i = 0; i < FLineCount; ++i)
        lines << FCaptionLines[size_t(i)];
    // The lines are joined with the same CR LF that FBuildCaptionLinesOf splits at, so a later
    // build finds the breaks again.
    cName = lines.join(QStringLiteral("\r\n"));
}

// Returns the lines of the last build without building anew, each one ended by CR LF, the last
// included. With no lines the result is empty.
QString comTObj::cGetCaptionPrintedRows() const
{
    QString rows;
    for (int i = 0; i < FLineCount; ++i)
        rows += FCaptionLines[size_t(i)] + QStringLiteral("\r\n");
    return rows;
}

// ---- drawing ---------------------------------------------------------------------------------

void comTObj::FDrawCaptionLines(int pAlignment, bool pRebuild)
{
    kCanvas& canvas = *cCanvas;
    // With pRebuild false the caller must have set the font and built the lines. FDrawTextObject
    // relies on this, because a rebuild here would wrap its text.
    if (pRebuild) {
        FSetCaptionFont();
        FBuildCaptionLines(true);
    }
    canvas.cBrush().cSetStyle(bsClear);
    // The lines stand where the last placing of the same lines in the same box put them.
    kCaptionLayout inputs;
    inputs.Valid = true;
    // The stamp stands for the caption lines in this comparison.
    inputs.Build = FCaches().CaptionBuilt.Stamp;
    inputs.Measure = kCaptionMeasure::cOf(cCanvas);
    inputs.Alignment = pAlignment;
    inputs.OccType = int(cObjOccType);
    inputs.Width = Width;
    inputs.Height = Height;
    // Only type 80 uses the border size for its margin. For the others it stays 0, so a changed
    // border does not discard a valid layout.
    inputs.BorderSize = cObjOccType == 80 ? FScaledBorderSize() : 0;
    // The size check guards the loop below, which takes one offset for each line.
    if (!FCaches().CaptionLaidOut.cSameInputs(inputs) || int(FCaches().CaptionLaidOut.Offsets.size()) != FLineCount) {
        inputs.Offsets = FPlaceCaptionLines(pAlignment);
        FCaches().CaptionLaidOut = std::move(inputs);
    }
    for (int i = 0; i < FLineCount; ++i) {
        const QPoint& offset = FCaches().CaptionLaidOut.Offsets[size_t(i)];
        // Offsets are kept relative to the box, so moving the object needs no new layout.
        canvas.cTextOut(Left + offset.x(), Top + offset.y(), FCaptionLines[size_t(i)]);
    }
}

// Computes the start point of each line relative to the top left corner of the box, with the
// current canvas font. It only measures and draws nothing.
std::vector<QPoint> comTObj::FPlaceCaptionLines(int pAlignment) const
{
    const kCanvas& canvas = *cCanvas;
    std::vector<QPoint> offsets;
    offsets.reserve(size_t(std::max(FLineCount, 0)));
    // Type 142 starts one "X" from the left and 5 percent of the height down, whatever the
    // alignment.
    if (cObjOccType == 142) {
        const int y0 = int(std::trunc(0.05 * Height));
        const int x = canvas.cTextWidth(QStringLiteral("X"));
        for (int i = 0; i < FLineCount; ++i)
            offsets.emplace_back(x, y0 + i * canvas.cTextHeight(FCaptionLines[size_t(i)]));
        return offsets;
    }
    int margin = 0, total = 0, pitch = 0;
    const bool text = cObjOccType == 80;
    if (text) {
        margin = 2 * std::max(canvas.cTextWidth(QStringLiteral("X")), FScaledBorderSize() + 1);
        const int h = canvas.cTextHeight(QStringLiteral("Xg"));
        // The gap between lines is a tenth of the text height, rounded up and at least 1. A height
        // of 18 gives a gap of 2 and a pitch of 20, so three lines take 18 + 2 * 20 = 58.
        // cTextBoxExtent uses the same gap to size the box; change both together.
        pitch = h + std::max((h + 9) / 10, 1);
        total = h + pitch * (FLineCount - 1);
    } else {
        margin = canvas.cTextWidth(QStringLiteral("X"));
        for (int i = 0; i < FLineCount; ++i)
            total += canvas.cTextHeight(FCaptionLines[size_t(i)]);
    }
    // Centres the block vertically. A block taller than the box starts at the top edge instead of
    // above it.
    int yoff = (Height - total) / 2;
    if (yoff < 0)
        yoff = 0;
    // Type 144 sits lower by a tenth of the height, but not past the point where the last line
    // meets the bottom. With Height 100 and total 40, yoff goes from 30 to 40, and the limit is
    // 60.
    if (cObjOccType == 144)
        yoff = std::min(yoff + std::max(int(std::trunc(0.1 * Height)), 1), Height - total);
    int y = yoff;
    for (int i = 0; i < FLineCount; ++i) {
        const QString& line = FCaptionLines[size_t(i)];
        // Alignment 0 is flush left at the margin; other values centre each line by its own width.
        const int x = pAlignment == 0 ? margin : (Width - canvas.cTextWidth(line)) / 2;
        offsets.emplace_back(x, y);
        y += text ? pitch : canvas.cTextHeight(line);
    }
    return offsets;
}

// Draws the first line at size 21 and the rest at 16. Heights depend on the font in force, so the
// size is switched once round for measuring and again for drawing.
void comTObj::FDrawTitleText(int pAlignment)
{
    kCanvas& canvas = *cCanvas;
    canvas.cBrush().cSetStyle(bsClear);
    kfgSetCanvasFontSize(canvas, 21, cScale());
    int total = canvas.cTextHeight(FCaptionLines[0]);
    kfgSetCanvasFontSize(canvas, 16, cScale());
    for (int i = 1; i < FLineCount; ++i)
        total += canvas.cTextHeight(FCaptionLines[size_t(i)]);
    int yoff = (Height - total) / 2;
    if (yoff < 0)
        yoff = 0;
    int y = Top + yoff;
    kfgSetCanvasFontSize(canvas, 21, cScale());
    // Measured while size 21 is set and then used for the smaller lines too, so that they share
    // one left edge.
    const int x = Left + canvas.cTextWidth(QStringLiteral("X"));
    if (FLineCount > 0) {
        canvas.cTextOut(x, y, FCaptionLines[0]);
        y += canvas.cTextHeight(FCaptionLines[0]);
    }
    kfgSetCanvasFontSize(canvas, 16, cScale());
    for (int i = 1; i < FLineCount; ++i) {
        canvas.cTextOut(x, y, FCaptionLines[size_t(i)]);
        y += canvas.cTextHeight(FCaptionLines[size_t(i)]);
    }
}

// Draws the caption centred in the box, either turned to read upwards with its lines side by side,
// or upright with its lines below each other. It sets the font and builds the lines itself.
void comTObj::FDrawCaptionTurned(bool pRotated)
{
    kCanvas& canvas = *cCanvas;
    kFont& font = canvas.cFont();
    font.cSetColor(cFontColor);
    font.cSetName(FFontName);
    font.cSetHeight(int(std::lround(cScale() * (-cFontSize * kDiagramPixelsPerInch) / 7200.0)));
    // The turned and upright captions are drawn bold and italic as the occurrence's font says.
    kfgSetFontStyle(font, cFontBold, cFontItalic);
    FBuildCaptionLines(true);
    canvas.cBrush().cSetStyle(bsClear);
    int sum = 0;
    for (int i = 0; i < FLineCount; ++i)
        sum += canvas.cTextHeight(FCaptionLines[size_t(i)]);
    QPainter* painter = canvas.cPainter();
    if (!painter)
        return;
    if (pRotated) {
        int x0 = (Width - sum) / 2;
        if (x0 < 0)
            x0 = 0;
        // With FHeaderRepeatedFlag set, the position across the lines is counted from the canvas
        // origin instead of the box. The upright branch does the same with Top.
        if (!FHeaderRepeatedFlag)
            x0 += Left;
        for (int i = 0; i < FLineCount; ++i) {
            const QString& line = FCaptionLines[size_t(i)];
            const int x = x0 + i * canvas.cTextHeight(line);
            const int y = Top + (canvas.cTextWidth(line) + Height) / 2;
            // Turned 90 degrees counter-clockwise about the text's start point, reading upwards.
            painter->save();
            painter->translate(x, y);
            painter->rotate(-90);
            canvas.cTextOut(0, 0, line);
            // Undoes the turn for each line, since the next translate would otherwise act on
            // turned axes.
            painter->restore();
        }
    } else {
        int y0 = (Height - sum) / 2;
        if (y0 < 0)
            y0 = 0;
        if (!FHeaderRepeatedFlag)
            y0 += Top;
        for (int i = 0; i < FLineCount; ++i) {
            const QString& line = FCaptionLines[size_t(i)];
            canvas.cTextOut(Left + (Width - canvas.cTextWidth(line)) / 2, y0 + i * canvas.cTextHeight(line), line);
        }
    }
}

// Draws the caption beside, above or below the symbol. Positions other than left, right and top
// mean below.
void comTObj::FDrawCaptionOutside(int pPosition, bool pRebuild)
{
    kCanvas& canvas = *cCanvas;
    if (pRebuild) {
        FSetCaptionFont();
        // The methodology decides for each type whether an outside caption is wrapped.
        FBuildCaptionLines(FMethod().cObjDataNameAutobreak(qint32(cObjOccType)));
    }
    canvas.cBrush().cSetStyle(bsClear);
    int sum = 0, maxW = 0;
    for (int i = 0; i < FLineCount; ++i) {
        sum += canvas.cTextHeight(FCaptionLines[size_t(i)]);
        maxW = std::max(maxW, canvas.cTextWidth(FCaptionLines[size_t(i)]));
    }
    if (pPosition == eLeft || pPosition == eRight) {
        const int x0 = pPosition == eLeft ? Left + int(std::trunc(-(0.1 * Width + maxW)))
                                          : Left + int(std::trunc(1.1 * Width));
        const int y0 = Top + (Height - sum) / 2;
        for (int i = 0; i < FLineCount; ++i) {
            const QString& line = FCaptionLines[size_t(i)];
            // Lines are centred within the widest one, not flush with the symbol.
            canvas.cTextOut(x0 + (maxW - canvas.cTextWidth(line)) / 2, y0 + i * canvas.cTextHeight(line), line);
        }
        return;
    }
    // The distance here is 5 percent of the height. With Height 80 and lines totalling 30, a
    // caption on top starts at Top - 34 and one below at Top + 84.
    const int y0 = pPosition == eTop ? Top + int(std::trunc(-(0.05 * Height + sum)))
                                     : Top + int(std::trunc(1.05 * Height));
    for (int i = 0; i < FLineCount; ++i) {
        const QString& line = FCaptionLines[size_t(i)];
        canvas.cTextOut(Left + (Width - canvas.cTextWidth(line)) / 2, y0 + i * canvas.cTextHeight(line), line);
    }
}

// Writes the identifier directly above the top edge. It leaves its own font on the canvas, so a
// caption drawn afterwards has to set the caption font again.
void comTObj::FDrawIdentifier()
{
    kCanvas& canvas = *cCanvas;
    kFont& font = canvas.cFont();
    font.cSetName(QStringLiteral("Verdana"));
    font.cSetSize(10);
    font.cSetStyle(fsBold);
    font.cSetColor(clBlack);
    kfgSetFontSizeScaled(font, cScale());
    canvas.cBrush().cSetStyle(bsClear);
    canvas.cTextOut(Left, Top - canvas.cTextHeight(cIdentifier), cIdentifier);
}

// Writes the text above the box, ending flush with its right edge.
void comTObj::cDrawTextOnRight(const QString& pText, TColor pColor)
{
    if (!cCanvas)
        return;
    kCanvas& canvas = *cCanvas;
    kFont& font = canvas.cFont();
    font.cSetName(FFontName);
    font.cSetColor(pColor);
    kfgSetFontStyle(font, cFontBold, cFontItalic);
    kfgSetFontSizeScaled(font, cScale());
    canvas.cBrush().cSetStyle(bsClear);
    canvas.cTextOut(Left + Width - canvas.cTextWidth(pText), Top - canvas.cTextHeight(pText), pText);
}

// Draws a filled dot off the top right corner, centred on the height of the top edge. If
// FScaled(80) is 80, the diameter is 20 and the dot starts 5 pixels right of the box and 10 above
// Top.
void comTObj::cDrawBullet(TColor pColor)
{
    if (!cCanvas)
        return;
    int d = int(std::trunc(0.25 * FScaled(80)));
    // Keeps the dot visible at small zooms.
    if (d <= 5)
        d = 6;
    const int x1 = int(std::trunc(Left + Width + 0.25 * d));
    const int y1 = int(std::trunc(Top - 0.5 * d));
    kfgSetPen(*cCanvas, 1, pmCopy, psSolid, clBlack);
    kfgSetBrush(*cCanvas, bsSolid, pColor);
    cCanvas->cEllipse(x1, y1, x1 + d, y1 + d);
}

// Draws up to three boxes stacked in the top right corner, with the pen and brush that FDrawLinks
// has set. Width, height and gap have minimums of 5, 3 and 1.
void comTObj::FDrawLinkMarkers()
{
    int a = FScaled(16);
    if (a <= 4)
        a = 5;
    int b = FScaled(8);
    if (b <= 2)
        b = 3;
    int c = FScaled(1);
    if (c <= 0)
        c = 1;
    const int x1 = Left + Width - a - 1, x2 = Left + Width - 1;
    if (!cLink1.isEmpty())
        cCanvas->cRectangle(x1, Top + 1, x2, Top + b + 1);
    // Each link has a fixed place, so a missing one leaves a hole and the others do not move up.
    // With b = 8 and c = 1 the boxes cover Top + 1 to 9, 10 to 18 and 19 to 27.
    if (!cLink2.isEmpty())
        cCanvas->cRectangle(x1, Top + b + c + 1, x2, Top + 2 * b + c + 1);
    if (!cLink3.isEmpty())
        cCanvas->cRectangle(x1, Top + 2 * b + 2 * c + 1, x2, Top + 3 * b + 2 * c + 1);
}
