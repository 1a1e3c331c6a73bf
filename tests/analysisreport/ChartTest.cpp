// The report chart: loading a two-column result, colour modes, series choice and the 2D line,
// printing to PDF and saving as a bitmap.

#include "analysisreport/BiWorld.h"
#include "analysisreport/kClassBIChart.h"
#include "platform/AdoQuery.h"
#include "platform/kPrinter.h"
#include "support/OfficeTools.h"
#include "support/TestEnv.h"
#include "util/kfgPrinter.h"
#include "util/kfgSystem.h"

#include <QChartView>
#include <QCoreApplication>
#include <QFile>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QImage>
#include <QBarSet>
#include <QSet>
#include <QBarCategoryAxis>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QStackedBarSeries>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct ChartScope
{
    bitest::BiWorld world;
    std::unique_ptr<AdoConnection> session = world.readOnly();
    AdoQuery result{session.get()};
    std::unique_ptr<QChartView> view{kClassBIChart::FCreateChart(nullptr)};
    kClassBIChart chart;
    ChartScope() { chart.cSetChart(view.get()); }
    bool load(const QString& pSql)
    {
        result.SetSQL(pSql);
        result.Open();
        return chart.cLoadData(&result);
    }
};

QList<QColor> palette(std::initializer_list<int> pEntries)
{
    QList<QColor> colours;
    for (int entry : pEntries)
        colours << kClassBIChart::FPalette()[size_t(entry - 1)];
    return colours;
}

const QString kSevenValues = QStringLiteral(
    "SELECT 'a' AS L, 1 AS V UNION ALL SELECT 'b', 2 UNION ALL SELECT 'c', 3 UNION ALL SELECT 'd', 4"
    " UNION ALL SELECT 'e', 5 UNION ALL SELECT 'f', 6 UNION ALL SELECT 'g', 7");

// A result of two columns, Modelo and Ocurrencias, with a row per name and value.
QString chartRowsSql(const QStringList& pNames, const QList<double>& pValues)
{
    QString sql;
    for (qsizetype i = 0; i < pNames.size(); ++i)
        sql += (i ? QStringLiteral(" UNION ALL SELECT ") : QStringLiteral("SELECT ")) +
               QStringLiteral("'%1' AS Modelo, %2 AS Ocurrencias").arg(QString(pNames[i]).replace(u'\'', QStringLiteral("''"))).arg(pValues[i]);
    return sql;
}

// The colour of the picture at the value pValue of category pIndex of the bar series.
QColor barPixel(const QImage& pPicture, const QChartView& pView, int pIndex, double pValue)
{
    QChart* chart = pView.chart();
    const QPointF at = chart->mapToPosition(QPointF(pIndex, pValue), chart->series()[2]);
    const QPoint pixel = pView.mapFromScene(chart->mapToScene(at));
    return pPicture.pixelColor(pixel);
}

}  // namespace

TEST(BIChart, LoadSkipsNullsAndTitlesTheAxes)
{
    ChartScope s;
    ASSERT_TRUE(s.load(QStringLiteral("SELECT 'Uno' AS Etapa, 1.5 AS Costo UNION ALL SELECT 'Dos', NULL UNION ALL"
                                      " SELECT 'Tres', 3 UNION ALL SELECT NULL, 4 UNION ALL SELECT 'Cinco', 5")));
    EXPECT_TRUE(s.chart.HasData);
    EXPECT_EQ(s.chart.Labels, (QStringList{QStringLiteral("Uno"), QStringLiteral("Tres"), QStringLiteral("Cinco")}));
    EXPECT_EQ(s.chart.Values, (QList<double>{1.5, 3, 5}));
    EXPECT_EQ(s.chart.TitleBottom, QStringLiteral("Etapa"));
    EXPECT_EQ(s.chart.TitleLeft, QStringLiteral("Costo"));
    auto* line = qobject_cast<QLineSeries*>(s.view->chart()->series()[0]);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->count(), 3);
    EXPECT_EQ(s.view->chart()->axes(Qt::Horizontal)[0]->titleText(), QStringLiteral("Etapa"));
    EXPECT_EQ(s.result.RecNo(), 0);

    // A text second column, one column, no rows: nothing to chart, the points stay.
    for (const char* sql : {"SELECT Name AS N, Name AS M FROM dbModel", "SELECT Name AS N FROM dbModel",
                            "SELECT Name AS N, ModelLevel AS L FROM dbModel WHERE 1 = 0"}) {
        s.chart.HasData = true;
        EXPECT_FALSE(s.load(QString::fromUtf8(sql))) << sql;
        EXPECT_EQ(s.chart.Values.size(), 3) << sql;
    }
    EXPECT_FALSE(s.chart.HasData);
}

TEST(BIChart, ColourModesAndTheFlatLine)
{
    ChartScope s;
    ASSERT_TRUE(s.load(kSevenValues));
    s.chart.cSelectSeries(2);
    s.chart.cSetColorCount(3);
    for (int series = 0; series < 4; ++series)
        EXPECT_EQ(s.chart.PointColors[size_t(series)], palette({1, 2, 3, 1, 2, 3, 1})) << series;
    s.chart.cSetColorCount(12);
    EXPECT_EQ(s.chart.ColorCount, 10);
    s.chart.cSetColor(QColor(10, 20, 30));
    EXPECT_EQ(s.chart.PointColors[3], QList<QColor>(7, QColor(10, 20, 30)));

    // The line in 2D is black; in 3D it takes the colour mode again.
    s.chart.cSetColorCount(2);
    s.chart.cSet3D(false);
    s.chart.cSelectSeries(0);
    EXPECT_EQ(s.chart.PointColors[0], QList<QColor>(7, QColor(Qt::black)));
    EXPECT_TRUE(s.chart.Orthogonal);
    s.chart.cSet3D(!s.chart.cGet3D());
    EXPECT_EQ(s.chart.PointColors[0], palette({1, 2, 1, 2, 1, 2, 1}));
    s.chart.cSelectSeries(3);
    EXPECT_FALSE(s.chart.Orthogonal);
    EXPECT_TRUE(s.view->chart()->series()[3]->isVisible());
    EXPECT_FALSE(s.view->chart()->series()[0]->isVisible());

    s.chart.cSetMarks(!s.chart.cGetMarks());
    EXPECT_FALSE(s.chart.cGetMarks());
    s.chart.cSetMarks(!s.chart.cGetMarks());
    EXPECT_TRUE(s.chart.cGetMarks());
}

TEST(BIChart, UnknownSeriesWarnsAndTakesTheLine)
{
    ChartScope s;
    s.chart.cSelectSeries(2);
    EXPECT_TRUE(s.world.messages.texts.isEmpty());
    s.chart.cSelectSeries(7);
    EXPECT_EQ(s.world.messages.texts,
              QStringList{QStringLiteral(" EXCEPCIÓN DEL REPORTE \r\n \r\n Sistema no puede \r\n \r\n encontrar serie del gráfico \r\n \r\n Utilizando serie estándar ")});
    EXPECT_EQ(s.chart.SeriesIndex, 0);
    EXPECT_TRUE(s.view->chart()->series()[0]->isVisible());
    EXPECT_FALSE(s.view->chart()->series()[2]->isVisible());
}

TEST(BIChart, PrintsToPdfAndSavesABitmap)
{
    ChartScope s;
    ASSERT_TRUE(s.load(kSevenValues));
    s.chart.cSetColorCount(3);
    s.chart.cSelectSeries(2);
    s.chart.cSetTitle(QStringLiteral("Costos por etapa"));
    s.view->resize(511, 400);
    s.view->show();
    QCoreApplication::processEvents();

    const QString folder = vimotest::newTempDir();
    const QString bitmap = folder + QStringLiteral("/grafico.bmp");
    ASSERT_TRUE(s.chart.FSaveBitmap(bitmap));
    QFile file(bitmap);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(2) == "BM");
    const QImage picture(bitmap);
    ASSERT_FALSE(picture.isNull());
    picture.save(QCoreApplication::applicationDirPath() + QStringLiteral("/bi-chart-bar.png"));
    // Bars in the first three palette colours are on the picture.
    int found = 0;
    for (const QColor& colour : palette({1, 2, 3})) {
        bool seen = false;
        for (int y = 0; y < picture.height() && !seen; y += 2)
            for (int x = 0; x < picture.width() && !seen; x += 2)
                seen = picture.pixelColor(x, y) == colour;
        found += seen ? 1 : 0;
    }
    EXPECT_EQ(found, 3);

    kfgSetCurrentPrinterName(QString());
    const QString pdf = folder + QStringLiteral("/grafico.pdf");
    kPrinter::cInstance().cSetOutputFileName(pdf);
    s.chart.cPrint();
    kPrinter::cInstance().cSetOutputFileName(QString());
    EXPECT_EQ(officetest::pdfPages(pdf), 1);
    EXPECT_TRUE(officetest::pdfText(pdf).contains(QStringLiteral("Costos por etapa")));
}

TEST(BIChart, EachBarStandsAtItsLabelInItsColour)
{
    // Twelve values, a negative one and a zero among them, so that the cycle of ten wraps.
    const QList<double> values{4, 7, -3, 5, 0, 9, 2, 6, 8, 1, 3, 5};
    QStringList names;
    for (qsizetype i = 0; i < values.size(); ++i)
        names << QStringLiteral("L%1").arg(i);
    const QString sql = chartRowsSql(names, values);
    ChartScope s;
    s.view->resize(900, 500);
    s.view->show();
    // The bar series shown, then the load, as the report window does it.
    s.chart.cSelectSeries(2);
    ASSERT_TRUE(s.load(sql));
    const QColor loadColour(128, 128, 255);
    const QColor single(10, 120, 30);
    const struct
    {
        const char* name;
        std::function<void()> apply;
        std::function<QColor(qsizetype)> colourOf;
    } cases[] = {
        {"as loaded", [] {}, [&](qsizetype) { return loadColour; }},
        {"one colour", [&] { s.chart.cSetColor(single); }, [&](qsizetype) { return single; }},
        {"three colours", [&] { s.chart.cSetColorCount(3); },
         [](qsizetype i) { return kClassBIChart::FPalette()[size_t(i % 3)]; }},
        {"twelve colours act as ten", [&] { s.chart.cSetColorCount(12); },
         [](qsizetype i) { return kClassBIChart::FPalette()[size_t(i % 10)]; }},
        {"bar chosen again", [&] { s.chart.cSelectSeries(2); },
         [](qsizetype i) { return kClassBIChart::FPalette()[size_t(i % 10)]; }},
    };
    const auto checkBars = [&](const char* pName, const std::function<QColor(qsizetype)>& pColourOf) {
        QCoreApplication::processEvents();
        const QImage picture = s.view->grab().toImage();
        picture.save(QCoreApplication::applicationDirPath() + QStringLiteral("/bi-chart-bars-") +
                     QString::fromUtf8(pName).replace(u' ', u'-') + QStringLiteral(".png"));
        for (qsizetype i = 0; i < values.size(); ++i) {
            if (values[i] == 0)
                continue;
            // Inside the bar its colour; past its end, above a positive and below a negative
            // bar, none of it.
            EXPECT_EQ(barPixel(picture, *s.view, int(i), values[i] * 0.5), pColourOf(i)) << pName << " bar " << i;
            EXPECT_EQ(barPixel(picture, *s.view, int(i), values[i] * 0.9), pColourOf(i)) << pName << " bar " << i;
            EXPECT_NE(barPixel(picture, *s.view, int(i), values[i] + (values[i] > 0 ? 0.3 : -0.3)), pColourOf(i))
                << pName << " bar " << i;
        }
        // Nothing stands at the zero.
        EXPECT_NE(barPixel(picture, *s.view, 4, 1), pColourOf(4)) << pName;
    };
    for (const auto& c : cases) {
        c.apply();
        checkBars(c.name, c.colourOf);
    }
    // The bars of one colour share a set: ten sets of twelve values, not one set per value.
    auto* bar = qobject_cast<QStackedBarSeries*>(s.view->chart()->series()[2]);
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->count(), 10);
    for (QBarSet* set : bar->barSets())
        EXPECT_EQ(set->count(), values.size());

    // The pie in three colours, then the bars again.
    s.chart.cSetColorCount(3);
    s.chart.cSelectSeries(3);
    QCoreApplication::processEvents();
    const QImage pie = s.view->grab().toImage();
    pie.save(QCoreApplication::applicationDirPath() + QStringLiteral("/bi-chart-pie.png"));
    auto* pieSeries = qobject_cast<QPieSeries*>(s.view->chart()->series()[3]);
    ASSERT_TRUE(pieSeries);
    ASSERT_EQ(pieSeries->count(), values.size());
    for (qsizetype i = 0; i < values.size(); ++i) {
        EXPECT_EQ(pieSeries->slices()[i]->color(), kClassBIChart::FPalette()[size_t(i % 3)]) << "slice " << i;
        EXPECT_EQ(pieSeries->slices()[i]->value(), std::max(0.0, values[i])) << "slice " << i;
    }
    for (size_t entry = 0; entry < 3; ++entry) {
        bool seen = false;
        for (int y = 0; y < pie.height() && !seen; y += 2)
            for (int x = 0; x < pie.width() && !seen; x += 2)
                seen = pie.pixelColor(x, y) == kClassBIChart::FPalette()[entry];
        EXPECT_TRUE(seen) << "pie colour " << entry + 1;
    }
    s.chart.cSelectSeries(2);
    checkBars("bars after the pie", [](qsizetype i) { return kClassBIChart::FPalette()[size_t(i % 3)]; });
}

// Names of a report that share their first forty characters, repeat, or differ only by a line
// break: the axis keeps one category per distinct text, so every row gets a label of its own
// (shortened only as far as it stays apart from the others; a repeat carries invisible marks)
// and its own bar at its own place.
TEST(BIChart, EveryRowKeepsABarAndALabelOfItsOwn)
{
    const QString general = QStringLiteral("Proceso de aprobación de compras de la dirección general");
    const QString regional = QStringLiteral("Proceso de aprobación de compras de la dirección regional");
    const QString contracts = QStringLiteral("Administración de contratos con proveedores externos");
    const struct
    {
        QString name;
        int value;
        QString shown;
    } rows[] = {
        {general, 3, QStringLiteral("Proceso de aprobación de compras de la dirección g…")},
        {regional, 5, QStringLiteral("Proceso de aprobación de compras de la dirección r…")},
        {general, 2, QStringLiteral("Proceso de aprobación de compras de la dirección g…")},
        {QStringLiteral("Revisión"), 4, QStringLiteral("Revisión")},
        {QStringLiteral("Revisión"), 6, QStringLiteral("Revisión")},
        {QStringLiteral("Pedido\r\nrecibido"), 1, QStringLiteral("Pedido recibido")},
        {QStringLiteral("Pedido recibido"), 7, QStringLiteral("Pedido recibido")},
        {contracts, 8, QStringLiteral("Administración de contratos con proveed…")},
    };
    const qsizetype count = qsizetype(std::size(rows));
    QStringList names;
    QList<double> values;
    for (const auto& row : rows) {
        names << row.name;
        values << row.value;
    }
    const QString sql = chartRowsSql(names, values);
    ChartScope s;
    s.view->resize(900, 560);
    s.view->show();
    s.chart.cSelectSeries(2);
    ASSERT_TRUE(s.load(sql));
    const QColor single(10, 120, 30);
    s.chart.cSetColor(single);
    QCoreApplication::processEvents();
    const QImage picture = s.view->grab().toImage();
    picture.save(QCoreApplication::applicationDirPath() + QStringLiteral("/bi-chart-repeated-names.png"));

    auto* axis = qobject_cast<QBarCategoryAxis*>(s.view->chart()->axes(Qt::Horizontal).value(0));
    ASSERT_TRUE(axis);
    const QStringList categories = axis->categories();
    ASSERT_EQ(categories.size(), count) << "one category per row";
    EXPECT_EQ(QSet<QString>(categories.begin(), categories.end()).size(), count);

    // The labels under the plot read as the names, shortened where they share a long start.
    const auto visible = [](QString pText) { return pText.remove(QChar(0x200B)).remove(QChar(0x200C)); };
    QStringList shown;
    QHash<QString, QList<double>> widths;
    const QRectF plot = s.view->chart()->plotArea();
    for (QGraphicsItem* item : s.view->scene()->items())
        if (auto* text = dynamic_cast<QGraphicsTextItem*>(item); text && text->isVisible()
                                                                    && text->sceneBoundingRect().top() >= plot.bottom() - 1
                                                                    && !text->toPlainText().isEmpty()
                                                                    && text->toPlainText() != axis->titleText()) {
            shown << visible(text->toPlainText());
            widths[shown.back()] << text->boundingRect().width();
        }
    QStringList expected;
    for (const auto& row : rows)
        expected << row.shown;
    shown.sort();
    expected.sort();
    EXPECT_EQ(shown, expected);
    // A repeated name looks like the first: its marks take no room.
    for (const QString& name : {rows[0].shown, rows[3].shown, rows[5].shown}) {
        ASSERT_EQ(widths.value(name).size(), 2) << name.toStdString();
        EXPECT_NEAR(widths.value(name)[0], widths.value(name)[1], 0.5) << name.toStdString();
    }

    // Every row's bar stands at its own place, as high as its value.
    for (qsizetype i = 0; i < count; ++i) {
        EXPECT_EQ(barPixel(picture, *s.view, int(i), rows[i].value * 0.5), single) << "bar " << i;
        EXPECT_NE(barPixel(picture, *s.view, int(i), rows[i].value + 0.3), single) << "bar " << i;
    }
}

TEST(BIChart, CategoryLabelsShowTheirTextAtThePanelsWidth)
{
    // Twenty-one names of a report, one with markup characters, one with a line break and a long
    // one, at the width the report's panel starts with.
    QStringList labels;
    for (int i = 0; i < 18; ++i)
        labels << QStringLiteral("Revisar el pedido %1").arg(i);
    labels << QStringLiteral("Compras <A> & \"B\"") << QStringLiteral("Pedido\r\nrecibido");
    // Past forty characters a name ends in an ellipsis rather than run off the picture.
    const QString longName = QStringLiteral("Proceso de aprobación de compras de la dirección general");
    labels << longName;
    QList<double> counts;
    for (qsizetype i = 0; i < labels.size(); ++i)
        counts << double(i + 1);
    const QString sql = chartRowsSql(labels, counts);
    for (int series : {0, 2}) {
        SCOPED_TRACE(series);
        ChartScope s;
        s.view->resize(511, 400);
        s.view->show();
        s.chart.cSelectSeries(series);
        ASSERT_TRUE(s.load(sql));
        EXPECT_EQ(s.chart.Labels, labels) << "the data keeps the names as read";
        QCoreApplication::processEvents();
        const QImage picture = s.view->grab().toImage();
        picture.save(QCoreApplication::applicationDirPath() + QStringLiteral("/bi-chart-labels-%1.png").arg(series));

        // The texts the axis shows, as a reader of the picture sees them.
        QStringList shown;
        QRectF plot = s.view->chart()->plotArea();
        int below = 0;
        for (QGraphicsItem* item : s.view->scene()->items())
            if (auto* text = dynamic_cast<QGraphicsTextItem*>(item); text && text->isVisible()) {
                shown << text->toPlainText();
                below += text->sceneBoundingRect().top() >= plot.bottom() - 1 ? 1 : 0;
            }
        for (QString label : labels) {
            label.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
            if (label == longName)
                label = longName.left(39) + QChar(0x2026);
            EXPECT_EQ(shown.count(label), 1) << label.toStdString() << " among " << shown.join(u'|').toStdString();
        }
        for (const QString& text : shown)
            if (!text.startsWith(longName.left(39))) {
                EXPECT_FALSE(text.contains(QChar(0x2026)) || text.contains(QStringLiteral("..."))) << text.toStdString();
            }
        EXPECT_GE(below, int(labels.size())) << "the names stand under the plot";
        // Ink of the labels under the plot: more than the axis line alone.
        int ink = 0;
        const QPoint from = s.view->mapFromScene(QPointF(plot.left(), plot.bottom() + 6));
        for (int y = from.y(); y < picture.height() - 24; ++y)
            for (int x = from.x(); x < s.view->mapFromScene(plot.topRight()).x(); ++x)
                ink += qGray(picture.pixel(x, y)) < 128 ? 1 : 0;
        EXPECT_GT(ink, 20 * 40) << "little text under the plot";
    }
}
