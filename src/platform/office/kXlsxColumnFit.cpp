/*
 * Turns cell values into the text they show and measures that text to find column widths. Both
 * fitting entry points run the same measuring pass, over one column or over the whole sheet, and
 * convert the widest line from pixels to width units. Measuring only reads the workbook; the
 * automatic fit then stores its results in the sheet's own column widths, where the width lookup
 * finds them.
 */
#include "platform/office/kXlsxColumnFit.h"

#include "platform/office/kXlsxWorkbook.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QMap>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>

namespace {

// The grouped fixed form of a number: 2500 with 0 decimals gives "2,500".
QString FGrouped(double pValue, int pDecimals, bool pGroup)
{
    // The sign is left off until the return, so that a minus is not counted as a digit when the
    // commas go in.
    QString digits = QString::number(std::fabs(pValue), 'f', pDecimals);
    if (pGroup) {
        qsizetype end = digits.indexOf(QLatin1Char('.'));
        if (end < 0)
            end = digits.size();
        // Going right to left keeps the positions still to come valid. 1234567.5 with 1 decimal
        // has end 7, so commas go in at 4 and then 1, giving "1,234,567.5"; at > 0 keeps a comma
        // from the front of 250000.
        for (qsizetype at = end - 3; at > 0; at -= 3)
            digits.insert(at, QLatin1Char(','));
    }
    return (pValue < 0 ? QStringLiteral("-") : QString()) + digits;
}

}  // namespace

QString kXlsxColumnFit::cShownText(const kXlsxCell& pCell, const kXlsxStyle& pStyle)
{
    if (pCell.Type == kXlsxCell::Kind::Text)
        return pCell.Text;
    if (pCell.Type != kXlsxCell::Kind::Number)
        return QString();
    if (pStyle.NumberFormat.isEmpty())
        return QString::number(pCell.Number, 'g', 11);
    // "#,##0.00" counts two decimals after its last point and groups because of the comma, so 2500
    // shows as "2,500.00"; counting stops at the first character other than 0 or #.
    const qsizetype point = pStyle.NumberFormat.lastIndexOf(QLatin1Char('.'));
    int decimals = 0;
    if (point >= 0)
        for (qsizetype i = point + 1; i < pStyle.NumberFormat.size() && QStringLiteral("0#").contains(pStyle.NumberFormat[i]); ++i)
            ++decimals;
    return FGrouped(pCell.Number, decimals, pStyle.NumberFormat.contains(QLatin1Char(',')));
}

namespace {

// The widest shown line of every column from pFirst to pLast, in pixels, in one pass over the
// rows (a sheet may be long and wide at once).
QMap<int, double> FWidestLines(const kXlsxWorkbook& pWorkbook, const kXlsxSheet& pSheet, int pFirst, int pLast)
{
    // Fonts are measured on a 96-dpi device, so the widths do not depend on the screen.
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        return image;
    }();
    // Widths are sums of the characters' advances in the cell's look (kerning is too small to
    // matter for a column), each measured once per look.
    struct Measure
    {
        std::unique_ptr<QFontMetricsF> Metrics;
        // A negative entry means not measured yet.
        double Latin[256];
        QHash<char16_t, double> Other;
        double cAdvance(char16_t pChar)
        {
            if (pChar < 256) {
                double& width = Latin[pChar];
                if (width < 0)
                    width = Metrics->horizontalAdvance(QChar(pChar));
                return width;
            }
            auto found = Other.constFind(pChar);
            if (found == Other.constEnd())
                found = Other.insert(pChar, Metrics->horizontalAdvance(QChar(pChar)));
            return found.value();
        }
    };
    // Keyed by style index, so cells sharing a look share one set of measured advances.
    QHash<int, std::shared_ptr<Measure>> measures;
    QMap<int, double> widest;
    for (const auto& row : pSheet.cRows()) {
        const kXlsxSheet::kRowCells& cells = row.second;
        // Columns ascend within a row, so the search jumps to the first one wanted and the loop
        // can stop at the first past pLast.
        auto at = std::lower_bound(cells.begin(), cells.end(), pFirst,
                                   [](const std::pair<int, kXlsxCell>& pCell, int pColumn) { return pCell.first < pColumn; });
        for (; at != cells.end() && at->first <= pLast; ++at) {
            const int column = at->first;
            const kXlsxCell& cell = at->second;
            if (cell.Type == kXlsxCell::Kind::Empty)
                continue;
            const kXlsxStyle& style = pWorkbook.cStyle(cell.Style);
            auto& measure = measures[cell.Style];
            if (!measure) {
                QFont font(style.HasFont && !style.FontName.isEmpty() ? style.FontName : QStringLiteral("Calibri"));
                font.setPointSizeF(style.HasFont ? style.FontSize : 11);
                font.setBold(style.HasFont && style.Bold);
                font.setItalic(style.HasFont && style.Italic);
                measure = std::make_shared<Measure>();
                measure->Metrics = std::make_unique<QFontMetricsF>(font, &device);
                std::fill(std::begin(measure->Latin), std::end(measure->Latin), -1.0);
            }
            const QString text = cell.Type == kXlsxCell::Kind::Text ? cell.Text : kXlsxColumnFit::cShownText(cell, style);
            // This makes an entry of 0 even for a text without width, which is why the automatic
            // fit tests for values above 0.
            double& width = widest[column];
            double line = 0;
            for (const QChar c : text) {
                if (c == QLatin1Char('\n')) {
                    width = qMax(width, line);
                    line = 0;
                } else {
                    line += measure->cAdvance(c.unicode());
                }
            }
            // The last line has no newline after it to trigger the comparison in the loop.
            width = qMax(width, line);
        }
    }
    return widest;
}

double FWidthOfPixels(double pPixels)
{
    if (pPixels <= 0)
        return 0;
    // Rounds up to a whole pixel and then to the next 1/256 of a character: 50 pixels give
    // 1828.57, rounded up to 1829, which is a width of about 7.145.
    const double width = std::ceil(std::ceil(pPixels) / kXlsxColumnFit::MaxDigitPixels * 256) / 256;
    return qMin(width, kXlsxColumnFit::MaxWidth);
}

}  // namespace

double kXlsxColumnFit::cFitWidth(const kXlsxWorkbook& pWorkbook, const kXlsxSheet& pSheet, int pColumn)
{
    return FWidthOfPixels(FWidestLines(pWorkbook, pSheet, pColumn, pColumn).value(pColumn));
}

void kXlsxColumnFit::cAutoFit(const kXlsxWorkbook& pWorkbook, kXlsxSheet& pSheet)
{
    const QMap<int, double> widest = FWidestLines(pWorkbook, pSheet, 1, kXlsxRange::MaxColumns);
    for (auto it = widest.constBegin(); it != widest.constEnd(); ++it)
        if (it.value() > 0)
            pSheet.ColumnWidths.insert(it.key(), FWidthOfPixels(it.value()));
}

double kXlsxColumnFit::cWidth(const kXlsxSheet& pSheet, int pColumn)
{
    return pSheet.ColumnWidths.value(pColumn, DefaultWidth);
}
