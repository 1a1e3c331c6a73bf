#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

class AdoQuery;
class QChartView;
class QFileDialog;
class QWidget;

// The chart of the analysis report: a two-column result as labelled values in one of four
// series (0 line, 1 area, 2 bar, 3 pie, the last three drawn from the first one's points), one
// colour or a cycle of up to ten palette colours, value marks, the 3D switch (kept as a state:
// the picture stays flat), axis captions, printing and saving as a bitmap.
class kClassBIChart
{
public:
    kClassBIChart();

    // A chart view with the four series and the two axes, as the report's window holds it.
    static QChartView* FCreateChart(QWidget* pParent);

    // Attaches the chart, then the default single colour.
    void cSetChart(QChartView* pChart);
    // Every value of every series in this colour; single-colour mode.
    void cSetColor(const QColor& pColor);
    // 1: every value in the single colour; 2 to 10 (more counts as 10): the palette cycled.
    void cSetColorCount(int pCount);
    void cSet3D(bool pView3D);
    bool cGet3D();
    void cSetMarks(bool pShow);
    bool cGetMarks();
    // Shows only the series of that index; an unknown index shows the line series after a warning.
    void cSelectSeries(int pIndex);
    void cSetTitle(const QString& pText);
    void cSetTitleLeft(const QString& pText);
    void cSetTitleBottom(const QString& pText);
    // Fills the points from a result whose first column is a text, number or date and whose
    // second is a number, with at least one record (null labels or values skipped); false
    // otherwise, leaving the points as they were.
    bool cLoadData(AdoQuery* pDataset);
    // One portrait page with the chart under the page frame titled Title.
    void cPrint();
    // Runs the dialog and saves the chart as a bitmap under the chosen name; false when cancelled
    // or the file cannot be written.
    bool cSaveToFile(QFileDialog* pDialog);
    bool FSaveBitmap(const QString& pFileName);
    void FApplyView();

    static const std::array<QColor, 10>& FPalette();
    int FSeriesCount() const;

    QChartView* Chart = nullptr;
    QString Title;
    QString TitleLeft;
    QString TitleBottom;
    int ColorCount = 0;
    QColor Color;
    int SeriesIndex = 0;
    bool View3D = false;
    bool ShowMarks = false;
    bool HasData = false;

    // The points of the line series and the colour of each value in each series.
    QStringList Labels;
    QList<double> Values;
    std::array<QList<QColor>, 4> PointColors;
    std::array<bool, 4> Active{true, false, false, false};
    std::array<bool, 4> Marks{true, true, false, false};
    // The chart's 3D view is orthogonal except for the pie.
    bool Orthogonal = true;

private:
    // Colours the values as cSetColorCount does, without drawing; false without a chart.
    bool FColour(int pCount);
    // Draws the points, colours, marks and the active series into the chart; what did not
    // change since the last drawing (the points, a series' colours) is kept.
    void FRender();

    // Counts the loads; the drawing remembers which load and which colours it drew, the pie
    // (built only while shown) apart.
    int FDataGeneration = 0;
    int FDrawnGeneration = -1;
    std::array<QList<QColor>, 3> FDrawnColours;
    int FPieGeneration = -1;
    QList<QColor> FPieColours;
};
