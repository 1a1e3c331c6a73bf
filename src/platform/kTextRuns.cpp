#include "platform/kTextRuns.h"

#include <QGlyphRun>
#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

namespace {

// Glyphs larger than this are not drawn from the glyph cache, and the two ways of drawing them
// part; as Qt's raster engine reckons it, in pixels.
constexpr double kRunsLargestGlyph = 64;

// Characters whose glyphs, laid out on one line from left to right, are the glyphs drawText draws:
// no controls, line or paragraph separators or embedded objects (laid out apart), nothing written
// right to left or that could turn the order, nothing outside the basic plane.
bool runsPlainText(const QString& pText)
{
    for (const QChar c : pText) {
        const char16_t code = c.unicode();
        if (code < 0x20 || (code >= 0x7F && code < 0xA0) || c.isSurrogate() || code == 0x2028 || code == 0x2029
            || code == 0xFFFC)
            return false;
        switch (c.direction()) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirRLI:
        case QChar::DirLRE:
        case QChar::DirLRO:
        case QChar::DirLRI:
        case QChar::DirFSI:
        case QChar::DirPDF:
        case QChar::DirPDI:
        case QChar::DirAN:
        case QChar::DirB:
        case QChar::DirS:
            return false;
        default:
            break;
        }
    }
    return true;
}

}  // namespace

struct kTextRuns::Shaped
{
    QString Text;
    QFont Font;
    int Resolution = 0;
    bool Usable = false;
    // The glyphs' places are from the start of the baseline.
    QList<QGlyphRun> Runs;
    qreal Baseline = 0;
};

void kTextRuns::FShape(const QString& pText, const QFont& pFont)
{
    auto shaped = std::make_shared<Shaped>();
    shaped->Text = pText;
    shaped->Font = pFont;
    FShaped = shaped;
    if (pText.isEmpty() || pFont.underline() || pFont.overline() || pFont.strikeOut() || !runsPlainText(pText))
        return;
    // The font as the painter holds it, at the device's resolution: laid out as drawText lays it.
    QTextLayout layout(pText, pFont);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid() || layout.lineCount() != 1 || line.textLength() != pText.size())
        return;
    shaped->Runs = line.glyphRuns();
    for (const QGlyphRun& run : shaped->Runs)
        if (!run.rawFont().isValid() || run.rawFont().pixelSize() >= kRunsLargestGlyph || run.overline()
            || run.underline() || run.strikeOut())
            return;
    shaped->Baseline = line.y() + line.ascent();
    shaped->Usable = true;
}

bool kTextRuns::cDraw(QPainter& pPainter, const QString& pText, const QFont& pFont, const QPointF& pBaseline)
{
    // Only the raster engine draws glyph runs and text alike, and only moved, never scaled or
    // turned, nor laid out right to left.
    const QPaintEngine* engine = pPainter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || !pPainter.device()
        || pPainter.combinedTransform().type() > QTransform::TxTranslate
        || pPainter.deviceTransform().type() > QTransform::TxTranslate
        || pPainter.layoutDirection() == Qt::RightToLeft)
        return false;
    const int resolution = pPainter.device()->logicalDpiY();
    if (!FShaped || FShaped->Text != pText || FShaped->Resolution != resolution || FShaped->Font != pFont) {
        FShape(pText, pFont);
        FShaped->Resolution = resolution;
    }
    if (!FShaped->Usable)
        return false;
    const QPointF origin(pBaseline.x(), pBaseline.y() - FShaped->Baseline);
    for (const QGlyphRun& run : FShaped->Runs)
        pPainter.drawGlyphRun(origin, run);
    return true;
}
