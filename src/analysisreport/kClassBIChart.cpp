#include "analysisreport/kClassBIChart.h"

#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "util/kfgDialogs.h"
#include "util/kfgFields.h"
#include "util/kfgMessages.h"
#include "util/kfgPrinter.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDateTime>
#include <QFileDialog>
#include <QHash>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QSet>
#include <QStackedBarSeries>
#include <QValueAxis>

#include <algorithm>

namespace {

const QColor kChartLoadColour(128, 128, 255);
const QColor kChartDefaultColour(99, 162, 213);

QString chartValueText(double pValue)
{
    return QString::number(pValue, 'g', 15);
}

qsizetype chartSharedPrefix(const QString& pOne, const QString& pOther)
{
    const qsizetype length = std::min(pOne.size(), pOther.size());
    qsizetype shared = 0;
    while (shared < length && pOne.at(shared) == pOther.at(shared))
        ++shared;
    return shared;
}

// The category labels as the chart shows them, one per row. The chart reads labels as rich text,
// so each is escaped to show as written; line breaks become blanks; a text over 40 characters
// ends in an ellipsis so that the plot keeps its room, but keeps as many characters as it needs
// to stay apart from every other text. The axis keeps one category per distinct text and would
// give two rows of one name one bar: a repeated label gets invisible marks of its own.
QStringList chartLabelTexts(const QStringList& pLabels)
{
    constexpr qsizetype longest = 40;
    QStringList plain;
    plain.reserve(pLabels.size());
    for (QString text : pLabels)
        plain << text.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\r', u' ').replace(u'\n', u' ');
    // In sorted order the longest start a text shares with any other is shared with a neighbour.
    QStringList sorted = plain;
    sorted.sort();
    sorted.removeDuplicates();
    QHash<QString, qsizetype> kept;
    for (qsizetype i = 0; i < sorted.size(); ++i) {
        qsizetype shared = 0;
        if (i > 0)
            shared = chartSharedPrefix(sorted[i], sorted[i - 1]);
        if (i + 1 < sorted.size())
            shared = std::max(shared, chartSharedPrefix(sorted[i], sorted[i + 1]));
        qsizetype keep = std::max(longest - 1, shared + 1);
        while (keep < sorted[i].size() && sorted[i].at(keep - 1).isHighSurrogate())
            ++keep;
        kept.insert(sorted[i], keep);
    }
    QStringList shown;
    shown.reserve(plain.size());
    QSet<QString> used;
    QHash<QString, int> repeats;
    for (const QString& text : plain) {
        const qsizetype keep = kept.value(text);
        QString label = text.size() > longest && keep + 1 < text.size() ? text.left(keep) + QChar(0x2026) : text;
        QString unique = label;
        for (int& n = repeats[label]; used.contains(unique);) {
            // The number n written with two zero-width characters, so every repeat differs.
            unique = label;
            for (int bits = ++n; bits > 0; bits >>= 1)
                unique += QChar(bits & 1 ? 0x200C : 0x200B);
        }
        used.insert(unique);
        shown << unique.toHtmlEscaped();
    }
    return shown;
}

}  // namespace

kClassBIChart::kClassBIChart() = default;

const std::array<QColor, 10>& kClassBIChart::FPalette()
{
    static const std::array<QColor, 10> palette{QColor(232, 174, 92), QColor(99, 162, 213), QColor(237, 66, 56),
                                                QColor(0, 204, 102),  QColor(153, 102, 255), QColor(0, 51, 102),
                                                QColor(255, 255, 102), QColor(153, 0, 51),  QColor(0, 102, 0),
                                                QColor(167, 167, 167)};
    return palette;
}

QChartView* kClassBIChart::FCreateChart(QWidget* pParent)
{
    auto* chart = new QChart;
    chart->legend()->hide();
    chart->setMargins(QMargins(5, 5, 7, 5));
    chart->setBackgroundBrush(QBrush(QColor(240, 240, 240)));
    auto* line = new QLineSeries;
    auto* area = new QAreaSeries(new QLineSeries);
    auto* bar = new QStackedBarSeries;
    auto* pie = new QPieSeries;
    for (QAbstractSeries* series : std::initializer_list<QAbstractSeries*>{line, area, bar, pie})
        chart->addSeries(series);
    auto* bottom = new QBarCategoryAxis;
    bottom->setTitleText(QStringLiteral("Bottom Axis"));
    // Labels stand upright and whole: laid along the axis, each was cut to its category's width,
    // and the names of a report (tens of them at the panel's width) all showed as an ellipsis.
    bottom->setLabelsAngle(-90);
    bottom->setTruncateLabels(false);
    auto* left = new QValueAxis;
    left->setTitleText(QStringLiteral("Left Axis"));
    chart->addAxis(bottom, Qt::AlignBottom);
    chart->addAxis(left, Qt::AlignLeft);
    for (QAbstractSeries* series : std::initializer_list<QAbstractSeries*>{line, area, bar}) {
        series->attachAxis(bottom);
        series->attachAxis(left);
    }
    auto* view = new QChartView(chart, pParent);
    view->setRenderHint(QPainter::Antialiasing);
    // The chart takes no mouse input.
    view->setInteractive(false);
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    return view;
}

int kClassBIChart::FSeriesCount() const
{
    return Chart && Chart->chart() ? int(Chart->chart()->series().size()) : 0;
}

void kClassBIChart::cSetChart(QChartView* pChart)
{
    Chart = pChart;
    FDrawnGeneration = -1;
    FPieGeneration = -1;
    cSetColor(kChartDefaultColour);
}

void kClassBIChart::cSetColor(const QColor& pColor)
{
    Color = pColor;
    ColorCount = 1;
    for (auto& colours : PointColors)
        colours = QList<QColor>(Values.size(), Color);
    FRender();
}

void kClassBIChart::cSetColorCount(int pCount)
{
    if (FColour(pCount))
        FRender();
}

bool kClassBIChart::FColour(int pCount)
{
    ColorCount = std::min(pCount, 10);
    if (FSeriesCount() == 0)
        return false;
    for (auto& colours : PointColors) {
        colours = QList<QColor>(Values.size(), Color);
        if (pCount != 1 && ColorCount >= 1)
            for (qsizetype i = 0; i < colours.size(); ++i)
                colours[i] = FPalette()[size_t(i % ColorCount)];
    }
    return true;
}

void kClassBIChart::cSet3D(bool pView3D)
{
    View3D = pView3D;
    FApplyView();
}

bool kClassBIChart::cGet3D()
{
    return View3D;
}

void kClassBIChart::cSetMarks(bool pShow)
{
    ShowMarks = pShow;
    Marks.fill(pShow);
    FRender();
}

bool kClassBIChart::cGetMarks()
{
    ShowMarks = Marks[0];
    return ShowMarks;
}

void kClassBIChart::cSelectSeries(int pIndex)
{
    const int count = FSeriesCount();
    bool matched = false;
    for (int i = 0; i < 4; ++i) {
        Active[size_t(i)] = i == pIndex && i < count;
        matched = matched || Active[size_t(i)];
    }
    if (matched) {
        SeriesIndex = pIndex;
    } else {
        Active[0] = true;
        kfgMessageWarning(QStringLiteral(" EXCEPCIÓN DEL REPORTE \r\n \r\n Sistema no puede \r\n \r\n encontrar serie del gráfico \r\n \r\n Utilizando serie estándar "));
        SeriesIndex = 0;
    }
    FApplyView();
}

void kClassBIChart::FApplyView()
{
    Orthogonal = SeriesIndex != 3;
    FColour(ColorCount);
    if (!View3D && SeriesIndex == 0)
        PointColors[0].fill(Qt::black);
    FRender();
}

void kClassBIChart::cSetTitle(const QString& pText)
{
    Title = pText;
    if (Chart && Chart->chart())
        Chart->chart()->setTitle(QString());
}

void kClassBIChart::cSetTitleLeft(const QString& pText)
{
    TitleLeft = pText;
    if (Chart && Chart->chart())
        for (QAbstractAxis* axis : Chart->chart()->axes(Qt::Vertical))
            axis->setTitleText(pText);
}

void kClassBIChart::cSetTitleBottom(const QString& pText)
{
    TitleBottom = pText;
    if (Chart && Chart->chart())
        for (QAbstractAxis* axis : Chart->chart()->axes(Qt::Horizontal))
            axis->setTitleText(pText);
}

bool kClassBIChart::cLoadData(AdoQuery* pDataset)
{
    if (!pDataset || !pDataset->Active() || pDataset->FieldCount() < 2)
        return false;
    const AdoField* label = pDataset->Fields(0);
    const AdoField* value = pDataset->Fields(1);
    const bool usable = (kfgIsFieldText(label) || kfgIsFieldNumeric(label) || kfgIsFieldDate(label))
                        && kfgIsFieldNumeric(value) && pDataset->RecordCount() >= 1;
    if (!usable) {
        HasData = false;
        return false;
    }
    cSetTitleBottom(label->FieldName());
    cSetTitleLeft(value->FieldName());
    Labels.clear();
    Values.clear();
    const int records = pDataset->RecordCount();
    pDataset->First();
    for (int r = 0; r < records; ++r) {
        if (!label->IsNull() && !value->IsNull()) {
            Values << value->AsFloat();
            Labels << label->AsString();
        }
        pDataset->Next();
    }
    for (auto& colours : PointColors)
        colours = QList<QColor>(Values.size(), kChartLoadColour);
    ++FDataGeneration;
    pDataset->First();
    HasData = true;
    FRender();
    return true;
}

void kClassBIChart::FRender()
{
    if (FSeriesCount() < 4)
        return;
    QChart* chart = Chart->chart();
    const QList<QAbstractSeries*> series = chart->series();
    auto* line = qobject_cast<QLineSeries*>(series[0]);
    auto* area = qobject_cast<QAreaSeries*>(series[1]);
    auto* bar = qobject_cast<QStackedBarSeries*>(series[2]);
    auto* pie = qobject_cast<QPieSeries*>(series[3]);
    if (!line || !area || !bar || !pie)
        return;
    const auto colourAt = [this](int pSeries, qsizetype pIndex) {
        const QList<QColor>& colours = PointColors[size_t(pSeries)];
        return pIndex < colours.size() ? colours[pIndex] : kChartLoadColour;
    };
    // A load and the series choice after it each end here: only what changed since the last
    // drawing is built again, since every part costs time in the number of values.
    const bool newData = FDrawnGeneration != FDataGeneration;
    const auto coloursChanged = [&](int pSeries) {
        return newData || FDrawnColours[size_t(pSeries)] != PointColors[size_t(pSeries)];
    };
    const qsizetype count = Values.size();

    if (newData) {
        QList<QPointF> points;
        points.reserve(count);
        for (qsizetype i = 0; i < count; ++i)
            points << QPointF(double(i), Values[i]);
        line->replace(points);
        area->upperSeries()->replace(points);
    }
    if (coloursChanged(0)) {
        line->setPen(QPen(colourAt(0, 0), 2));
        QHash<int, QHash<QXYSeries::PointConfiguration, QVariant>> configuration;
        configuration.reserve(count);
        for (qsizetype i = 0; i < count; ++i)
            configuration[int(i)][QXYSeries::PointConfiguration::Color] = colourAt(0, i);
        line->setPointsConfiguration(configuration);
    }
    line->setPointsVisible(true);
    line->setPointLabelsFormat(QStringLiteral("@yPoint"));
    line->setPointLabelsVisible(Marks[0]);

    area->setColor(colourAt(1, 0));
    area->setPointLabelsFormat(QStringLiteral("@yPoint"));
    area->setPointLabelsVisible(Marks[1]);

    // One set per colour in use, each holding the values of that colour and 0 at every other
    // label: each bar keeps its own colour while the sets stay as few as the colours (ten at most
    // for the palette), not one set of every label per value.
    if (coloursChanged(2)) {
        bar->clear();
        QList<QRgb> setColours;
        QList<QList<qreal>> setValues;
        for (qsizetype i = 0; i < count; ++i) {
            const QRgb colour = colourAt(2, i).rgba();
            qsizetype set = setColours.indexOf(colour);
            if (set < 0) {
                set = setColours.size();
                setColours << colour;
                setValues << QList<qreal>(count, 0.0);
            }
            setValues[set][i] = Values[i];
        }
        QList<QBarSet*> sets;
        for (qsizetype k = 0; k < setColours.size(); ++k) {
            auto* set = new QBarSet(QString());
            set->append(setValues[k]);
            set->setColor(QColor::fromRgba(setColours[k]));
            sets << set;
        }
        bar->append(sets);
    }
    bar->setLabelsVisible(Marks[2]);

    // The pie holds slices only while it is shown (hidden, its thousands of slices would still
    // cost the chart time in every change), and they are made outside the chart, coloured as
    // they are made: inside it, each slice added, removed or recoloured makes the chart lay out
    // every slice again.
    const bool pieStale = FPieGeneration != FDataGeneration || FPieColours != PointColors[3];
    if ((pieStale && Active[3]) || (!Active[3] && !pie->isEmpty())) {
        chart->removeSeries(pie);
        pie->clear();
        FPieGeneration = -1;
        if (Active[3]) {
            QList<QPieSlice*> slices;
            slices.reserve(count);
            for (qsizetype i = 0; i < count; ++i) {
                auto* slice = new QPieSlice(Labels[i] + QStringLiteral(": ") + chartValueText(Values[i]),
                                            std::max(0.0, Values[i]));
                slice->setColor(colourAt(3, i));
                slices << slice;
            }
            pie->append(slices);
            FPieGeneration = FDataGeneration;
            FPieColours = PointColors[3];
        }
        // Added last, it keeps its place as the fourth series.
        chart->addSeries(pie);
    }
    pie->setLabelsVisible(Marks[3]);

    if (newData) {
        for (QAbstractAxis* axis : chart->axes(Qt::Horizontal))
            if (auto* categories = qobject_cast<QBarCategoryAxis*>(axis)) {
                categories->setCategories(chartLabelTexts(Labels));
            }
        double low = 0, high = 1;
        for (double v : Values) {
            low = std::min(low, v);
            high = std::max(high, v);
        }
        for (QAbstractAxis* axis : chart->axes(Qt::Vertical))
            if (auto* values = qobject_cast<QValueAxis*>(axis))
                values->setRange(low, high * 1.1);
    }
    for (QAbstractAxis* axis : chart->axes(Qt::Horizontal))
        axis->setVisible(!Active[3]);
    for (QAbstractAxis* axis : chart->axes(Qt::Vertical))
        axis->setVisible(!Active[3]);
    for (int i = 0; i < 4; ++i)
        series[i]->setVisible(Active[size_t(i)]);
    FDrawnGeneration = FDataGeneration;
    for (int i = 0; i < 3; ++i)
        FDrawnColours[size_t(i)] = PointColors[size_t(i)];
}

void kClassBIChart::cPrint()
{
    kfgPrintChartPage(Chart, Title, QString(), QDateTime::currentDateTime());
}

bool kClassBIChart::FSaveBitmap(const QString& pFileName)
{
    if (!Chart || pFileName.isEmpty())
        return false;
    return Chart->grab().toImage().save(pFileName, "BMP");
}

bool kClassBIChart::cSaveToFile(QFileDialog* pDialog)
{
    const QString name = kfgRunFileDialog(pDialog);
    if (name.isEmpty())
        return false;
    return FSaveBitmap(name);
}
