// Link check of a publication: 10,000 objects with three links each (every kind, 500 relative
// files to copy), checked one record at a time and the report page written (the goal: under 3 s).
#include "BenchMain.h"
#include "methodology/kClassMethodology.h"
#include "platform/AdoConnection.h"
#include "platform/AdoQuery.h"
#include "web/kClassWebLink.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {

void BM_WebLinks(benchmark::State& state)
{
    // Declared first so that it is destroyed last: the database, the source files and the site all
    // lie in it.
    QTemporaryDir folder;
    const QString program = folder.path() + QStringLiteral("/program/");
    const QString data = folder.path() + QStringLiteral("/site/VIMO_Data/");
    QDir().mkpath(program + QStringLiteral("Data/Link"));
    QDir().mkpath(data);
    // The names f0.pdf to f499.pdf are the ones that the relative links below reach with i % 500,
    // so both bounds must change together.
    for (int i = 0; i < 500; ++i) {
        QFile file(program + QStringLiteral("Data/Link/f%1.pdf").arg(i));
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray(2048, 'x'));
    }
    // An empty file outside the program folder, target of the one absolute link that names a real
    // file here.
    QFile existing(folder.path() + QStringLiteral("/doc.pdf"));
    existing.open(QIODevice::WriteOnly);
    existing.close();

    AdoConnection connection;
    connection.cSetDriver(AdoDriver::SQLite);
    connection.cSetServer(folder.path() + QStringLiteral("/bench.db"));
    // The temporary folder is new, so the database file does not exist yet.
    connection.cSetCreateIfMissing(true);
    if (!connection.cOpen()) {
        vimoBenchFail(state, "database not opened");
        return;
    }
    QSqlQuery sql(connection.database());
    // The object's id is its key, as in the repository.
    sql.exec(QStringLiteral("CREATE TABLE obj (Name TEXT, ObjectType INTEGER, ObjectID TEXT PRIMARY KEY, Link1 TEXT, "
                            "Link2 TEXT, Link3 TEXT)"));
    // One transaction around all the inserts; otherwise SQLite would commit each of the 10,000
    // rows on its own and the preparation would take far longer.
    connection.database().transaction();
    sql.prepare(QStringLiteral("INSERT INTO obj VALUES (?, 7, ?, ?, ?, ?)"));
    const QString kinds[] = {QStringLiteral("https://example.org/p?i=%1"), QStringLiteral("www.example%1.org"),
                             QStringLiteral("ana%1@example.org"),          QStringLiteral("mailto:b%1@example.org"),
                             QStringLiteral("setup%1.exe"),                QStringLiteral("C:\\docs\\%1.pdf"),
                             QStringLiteral("x%1"),                        folder.path() + QStringLiteral("/doc.pdf")};
    for (int i = 0; i < 10000; ++i) {
        sql.addBindValue(QStringLiteral("Object %1").arg(i));
        sql.addBindValue(QStringLiteral("{%1}").arg(i));
        // Twenty objects share each file: objects 1, 501 and 1001 all link to f1.pdf.
        sql.addBindValue(QStringLiteral(".\\Data\\Link\\f%1.pdf").arg(i % 500));
        // The offset of 3 gives an object two different kinds, for example 6 and 1 for object 6,
        // and each of the eight kinds occurs 2,500 times. The last kind has no %1, and calling arg
        // on it would only log a warning, hence the test.
        for (const int kind : {i % 8, (i + 3) % 8})
            sql.addBindValue(kinds[kind].contains(QLatin1String("%1")) ? kinds[kind].arg(i) : kinds[kind]);
        sql.exec();
    }
    connection.database().commit();

    kClassMethodology methodology;
    kClassWebLink checker;
    // The message callback does nothing, so no display work enters the timing.
    checker.cSetup_Target(&methodology, [](const QString&, TColor) {}, data, program,
                          QStringLiteral("..\\VIMO_Styles\\Style_Report.css"), data + QStringLiteral("@Website_Links.html"));
    AdoQuery query(&connection);
    for (auto _ : state) {
        // Runs in each iteration because the total checked after the loop is that of a single
        // pass, not of three.
        checker.cSetup_Start(QStringLiteral("VIMO_Styles"), QStringLiteral("Style_Icon.png"));
        // one record per object page, as the page writer hands them over
        for (int i = 0; i < 10000; ++i) {
            // Statement, parameter and opening are part of the measured time. The lookup goes
            // through the primary key's index, so its cost hardly grows with the table.
            query.SetSQL(QStringLiteral("SELECT Name, ObjectType, ObjectID, Link1, Link2, Link3 FROM obj WHERE "
                                        "ObjectID = :Id"));
            query.ParamByName(QStringLiteral("Id"))->SetValue(QStringLiteral("{%1}").arg(i));
            query.Open();
            checker.cObject_CheckLinks(&query);
            query.Close();
        }
        checker.cReport_Write();
    }
    // 10,000 objects with three links each: every link must land in exactly one of the three
    // counts.
    if (checker.CountApproved + checker.CountAlert + checker.CountNotApproved != 30000)
        vimoBenchFail(state, "not every link was counted");
}
BENCHMARK(BM_WebLinks)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    return vimoBenchMain(argc, argv);
}
