// The analysis report's chart of a two-column result of 5,000 rows, loaded as the report window
// does it (load, then the chosen series: the bars) and drawn once. Aim: under 1 s in a Release
// build.
#include "BenchMain.h"

#include "analysisreport/kClassBIChart.h"
#include "platform/AdoConnection.h"
#include "platform/AdoQuery.h"

#include <QChartView>
#include <QCoreApplication>
#include <QImage>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <memory>

namespace {

constexpr int FRows = 5000;

// Writes the table over a Qt connection of its own, which is closed and removed before the
// benchmark opens the file. Once a step fails, ok stays false and the later steps are skipped.
bool chartBenchFill(const QString& pFile)
{
    bool ok = false;
    {
        // The inner block ends the life of db and q before removeDatabase, which needs a
        // connection that nothing uses any more.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("chartbench"));
        db.setDatabaseName(pFile);
        ok = db.open();
        QSqlQuery q(db);
        ok = ok && q.exec(QStringLiteral("CREATE TABLE Costs (Stage TEXT, Cost REAL)")) && db.transaction();
        ok = ok && q.prepare(QStringLiteral("INSERT INTO Costs VALUES (?, ?)"));
        for (int i = 0; ok && i < FRows; ++i) {
            q.addBindValue(QStringLiteral("Stage %1").arg(i));
            // Costs run from 0.5 to 999.5. Row 28 gives 1036 % 1000 + 0.5 = 36.5. As 37 and 1000
            // share no factor, each value comes up once in every 1,000 rows.
            q.addBindValue(double((i * 37) % 1000) + 0.5);
            ok = q.exec();
        }
        ok = ok && db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("chartbench"));
    return ok;
}

void BM_BarChartOfFiveThousandRows(benchmark::State& pState)
{
    QTemporaryDir folder;
    const QString file = folder.path() + QStringLiteral("/chart.db");
    if (!chartBenchFill(file)) {
        vimoBenchFail(pState, "the result table could not be written");
        return;
    }
    AdoConnection connection;
    connection.cSetDriver(AdoDriver::SQLite);
    connection.cSetServer(file);
    if (!connection.cOpen()) {
        vimoBenchFail(pState, "the result table could not be opened");
        return;
    }
    AdoQuery result(&connection);
    result.SetSQL(QStringLiteral("SELECT Stage, Cost FROM Costs"));
    result.Open();
    // A short result would make the timing look better than it is, so the count must match
    // exactly.
    if (!result.Active() || result.RecordCount() != FRows) {
        vimoBenchFail(pState, "the result could not be read");
        return;
    }
    // The view has no parent, so the pointer owns it. The chart object is declared after it and
    // therefore goes first.
    std::unique_ptr<QChartView> view(kClassBIChart::FCreateChart(nullptr));
    view->resize(800, 500);
    view->show();
    kClassBIChart chart;
    chart.cSetChart(view.get());
    chart.cSelectSeries(2);
    chart.cSetColorCount(3);
    for (auto _ : pState) {
        if (!chart.cLoadData(&result))
            vimoBenchFail(pState, "the chart refused the result");
        // The index is read back from the chart after the load, so each round selects the series
        // that the load left current.
        chart.cSelectSeries(chart.SeriesIndex);
        // Handles the events waiting after the load, so that their cost falls within the measured
        // round and before the picture is taken.
        QCoreApplication::processEvents();
        const QImage picture = view->grab().toImage();
        benchmark::DoNotOptimize(picture.constBits());
    }
    pState.counters["rows"] = FRows;
}
BENCHMARK(BM_BarChartOfFiveThousandRows)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    return vimoBenchMain(argc, argv);
}
