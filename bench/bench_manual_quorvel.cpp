// The Quorvel edition's process-definition document of a large process: a BPMN model of 1,000
// activity occurrences, each with an allocation model of 3 systems, 2 transactions and 2
// positions joined to it by type-19 connectors, and 200 indicators, master data, impacts and GAP
// objects, written (model pictures included) and saved. Aim: under 3 s in a Release build. On
// MariaDB too when VIMO_TEST_MYSQL_HOST and its companions (as printed by
// scripts/mariadb-test-server) name a server.
// The document must hold its world's table cells, paragraphs and pictures (counted from the
// file), else the benchmark fails.
#include "BenchMain.h"
#include "BenchDocumentCounts.h"
#include "BenchModelWorld.h"

#include "BenchModelPicture.h"
#include "manuals/FormExportManualQuorvel.h"

#include <QFileInfo>

namespace {

// Builds a repository holding one process of 1,000 activities and times the publishing of its
// definition document. QuorvelBenchWriter wraps the insert functions, makes the ids and throws
// when a row is refused, so benchQuorvelRepository can nest its calls without checking each. The
// rows are written in one transaction, and the id of the process model comes back, empty if the
// transaction reports failure. runProcessDefinitionDocument opens the repository, has it filled,
// points the dialog at that model and publishes it in the loop, with the dialog reset outside the
// timing.
constexpr int FActivities = 1000;
// Used twice: for the objects of each of the four related types, 800 in all, and for how many
// activities, counted from the first, get a GAP object.
constexpr int FRelated = 200;

struct QuorvelBenchWriter
{
    AdoQuery* Query;
    const QString User = QStringLiteral("bench"), Machine = QStringLiteral("pc");
    // One counter for all kinds, padded to ten digits: the first model is M-0000000001 and the
    // object after it O-0000000002, so no two ids share a number.
    int Next = 0;

    // Ids as long as the readers expect of repository ids.
    QString id(QChar pKind) { return QStringLiteral("%1-%2").arg(pKind).arg(++Next, 10, 10, QLatin1Char('0')); }
    QString model(const QString& pName, int pType, int pLevel, const QString& pParent)
    {
        const QString model = id(u'M');
        if (!kfgInsertModel(Query, model, QStringLiteral("G1"), pParent, pName, pType, pLevel, QString(), User, Machine))
            throw std::runtime_error("model");
        return model;
    }
    QString object(const QString& pName, int pType)
    {
        const QString object = id(u'O');
        if (!kfgInsertObject(Query, object, QStringLiteral("G1"), pName, pType, QString(), QString(), User, Machine, 2))
            throw std::runtime_error("object");
        return object;
    }
    QString place(const QString& pObject, int pType, const QString& pModel, int pX, int pY)
    {
        const QString occurrence = id(u'S');
        if (!kfgInsertObjOcc(Query, occurrence, pType, pObject, pModel, pX, pY, 160, 80, 0, -1, -1, -1, User, Machine, 0, 0))
            throw std::runtime_error("occurrence");
        return occurrence;
    }
    void link(const QString& pFrom, const QString& pTo, const QString& pModel, const QString& pFromOcc,
              const QString& pToOcc)
    {
        // The connector joins two objects; its occurrence then draws it between their occurrences,
        // which must both lie in pModel. The connector is inserted first because the second row
        // names it.
        const QString connector = id(u'C');
        if (!kfgInsertConnector(Query, connector, QStringLiteral("G1"), QString(), 19, pFrom, pTo, User, Machine)
            || !kfgInsertCxnOcc(Query, id(u'X'), connector, pModel, pFromOcc, pToOcc, 50, 13, 10))
            throw std::runtime_error("connector");
    }
    void set(const QString& pObject, const QString& pColumn, const QString& pValue)
    {
        // A column name cannot be bound as a parameter, so it goes into the SQL text; callers pass
        // names written in the code, while the value is bound. A count other than 1 throws, which
        // catches an ObjectID that matches no row.
        if (kfgQueryExec(Query, QStringLiteral("UPDATE dbObject SET %1 = :Value WHERE ObjectID = :ObjectID").arg(pColumn),
                         {{QStringLiteral("Value"), pValue}, {QStringLiteral("ObjectID"), pObject}})
            != 1)
            throw std::runtime_error("column");
    }
};

// The chain, the process model and its allocation models; the process model's id.
QString benchQuorvelRepository(kClassMainServices& pServices)
{
    QuorvelBenchWriter w{&pServices.qryMain};
    QString bpmn;
    const bool done = kfgRunInTransaction(w.Query, [&] {
        if (!kfgInsertDatabase(w.Query, QStringLiteral("D1"), QStringLiteral("Projeto"), QString(), w.User, w.Machine)
            || !kfgInsertGroup(w.Query, QStringLiteral("G1"), QStringLiteral("Grupo"), QStringLiteral("D1"), QString(),
                               w.User, w.Machine))
            return false;
        QString parent;
        const QString names[] = {QStringLiteral("Cadeia"), QStringLiteral("Macroprocesso"), QStringLiteral("Cenário")};
        // The object placed in the previous level's model. It is linked one round later, once the
        // model it opens exists: "Cadeia objeto" opens Macroprocesso, "Macroprocesso objeto" opens
        // Cenário, and the last one is linked to the BPMN model after the loop.
        QString refining;
        for (int level = 1; level <= 3; ++level) {
            const QString vac = w.model(names[level - 1], 20, level, parent);
            if (!refining.isEmpty())
                w.set(refining, QStringLiteral("ModelIDChild"), vac);
            refining = w.object(names[level - 1] + QStringLiteral(" objeto"), 10);
            w.place(refining, 10, vac, 100, 100);
            parent = vac;
        }
        bpmn = w.model(QStringLiteral("Processo grande"), 150, 4, parent);
        w.set(refining, QStringLiteral("ModelIDChild"), bpmn);
        const QString processFad = w.model(QStringLiteral("FAD do processo"), 21, 5, bpmn);
        w.set(refining, QStringLiteral("ModelIDAlloc"), processFad);
        const struct
        {
            int Type;
            const char* Name;
            const char* Column;
            const char* Value;
        } related[] = {{111, "Indicador", "FreeText05", "Estratégico"},
                       {55, "Dado mestre", "FreeText01", "Cadastro"},
                       {12, "Impacto", "FreeText01", "Impacto Procedimento"},
                       {70, "Racional", "FreeText06", "Racional de configuração"}};
        for (const auto& r : related)
            for (int i = 0; i < FRelated; ++i) {
                const QString object = w.object(QStringLiteral("%1 %2").arg(QString::fromUtf8(r.Name)).arg(i), r.Type);
                w.set(object, QLatin1String(r.Column), QString::fromUtf8(r.Value));
                // Each type starts again at i = 0, so object i of all four types has the same
                // coordinates: i = 45 gives column 5, row 2, hence 950, 250.
                w.place(object, r.Type, processFad, 50 + (i % 20) * 180, 50 + (i / 20) * 100);
            }
        for (int a = 0; a < FActivities; ++a) {
            const QString activity = w.object(QStringLiteral("Atividade %1").arg(a), 190);
            w.set(activity, QStringLiteral("Description"), QStringLiteral("Descrição da atividade %1.").arg(a));
            // Forty to a row, 25 rows: activity 85 is in column 5, row 2, at 1152, 320.
            w.place(activity, 190, bpmn, 32 + (a % 40) * 224, 32 + (a / 40) * 144);
            const QString fad = w.model(QStringLiteral("FAD %1").arg(a), 21, 5, bpmn);
            w.set(activity, QStringLiteral("ModelIDAlloc"), fad);
            // The activity occurs a second time, in its own FAD; the connectors from its positions
            // need this occurrence, not the one in bpmn.
            const QString inFad = w.place(activity, 190, fad, 400, 300);
            // Names repeat but objects do not: there are only 50 system names, yet each call
            // inserts a new object, 3,000 in all. Activity 49 gets Sistema 49, 0 and 1.
            for (int s = 0; s < 3; ++s)
                w.place(w.object(QStringLiteral("Sistema %1").arg((a + s) % 50), 30), 30, fad, 100 + s * 200, 100);
            for (int t = 0; t < 2; ++t)
                w.place(w.object(QStringLiteral("Transação %1").arg((a + t) % 80), 32), 32, fad, 100 + t * 200, 500);
            for (int p = 0; p < 2; ++p) {
                const QString position = w.object(QStringLiteral("Cargo %1").arg((a + p) % 30), 21);
                w.link(position, activity, fad, w.place(position, 21, fad, 700, 100 + p * 200), inFad);
            }
            if (a < FRelated)
                w.place(w.object(QStringLiteral("GAP %1").arg(a), 70), 70, fad, 700, 600);
        }
        return true;
    });
    return done ? bpmn : QString();
}

void runProcessDefinitionDocument(benchmark::State& pState, const QString& pMariaDb)
{
    // Declared first and so destroyed last, after the services and the dialog. VIMO_HOME is set
    // before services is constructed, so code that reads it from there on sees this folder.
    QTemporaryDir folder;
    qputenv("VIMO_HOME", folder.path().toLocal8Bit());
    kClassMainServices services;
    if (!benchOpenRepository(services, folder.path(), pMariaDb)) {
        vimoBenchFail(pState, "no repository");
        return;
    }
    const QString bpmn = benchQuorvelRepository(services);
    if (bpmn.isEmpty()) {
        vimoBenchFail(pState, "the repository could not be filled");
        return;
    }
    const QList<QImage> icons, status;
    TfrmExportManualQuorvel dialog(&services);
    // The main window's model picture, without a window.
    dialog.OnExportModelImage = benchModelPicture(&services.Methodology, &icons, &status);
    dialog.cSetSource_PDD(QStringLiteral("D1"), QStringLiteral("G1"), bpmn, 4);
    for (auto _ : pState) {
        pState.PauseTiming();
        dialog.FResetDialog();
        pState.ResumeTiming();
        if (!dialog.FPublish_PDD(QStringLiteral("Benchmark"))) {
            vimoBenchFail(pState, "the document was not saved");
            break;
        }
    }
    // This function never sets SaveFileName: the path is the one the dialog holds after the last
    // pass.
    pState.counters["bytes"] = double(QFileInfo(dialog.SaveFileName).size());
    // What the document of this world holds.
    benchExpectCounts(pState, dialog.SaveFileName, {8094, 11157, 0, -1, -1, 2});
    // services ends with this function, so the global pointer is cleared before it would dangle.
    kfgSetMainServices(nullptr);
}

void BM_WriteProcessDefinitionDocument(benchmark::State& pState)
{
    runProcessDefinitionDocument(pState, QString());
}
// The repository is filled on each call of the function, so three passes are fixed here instead of
// letting the library call it repeatedly to find a count.
BENCHMARK(BM_WriteProcessDefinitionDocument)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WriteProcessDefinitionDocumentMariaDB(benchmark::State& pState)
{
    runProcessDefinitionDocument(pState, QStringLiteral("bench_manual_quorvel"));
}
BENCHMARK(BM_WriteProcessDefinitionDocumentMariaDB)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    return vimoBenchMain(argc, argv);
}
