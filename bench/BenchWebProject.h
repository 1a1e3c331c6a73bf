#pragma once

// The project of the web-site benchmarks: 669 models of 40 occurrences and 30 connectors each
// (100 of them with two swimlanes) over 10,000 objects in one group, written as the program
// writes them; the models form a tree of eight children per model under the first.
#include "BenchModelWorld.h"
#include "util/kfgControls.h"
#include "util/kfgConvert.h"
#include "web/kClassWebTheme.h"
#include "web/kClassWebsite.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QStringList>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <array>
#include <memory>

#include <sys/resource.h>

constexpr int benchWebModels = 669;
constexpr int benchWebLaneModels = 100;
constexpr int benchWebObjects = 10000;
constexpr int benchWebOccurrences = 40;
constexpr int benchWebConnectors = 30;

// Peak resident memory of the process so far, in megabytes.
inline double benchPeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

struct BenchWebProject
{
    QString DatabaseID;
    QString GroupID;
    // In order; the parent of model m (m > 0) is Models[(m - 1) / 8].
    QStringList Models;
};

inline int benchWebParent(int pModel)
{
    return pModel == 0 ? -1 : (pModel - 1) / 8;
}

// The main window's explorer tree of the project, every model read; its project node.
inline QTreeWidgetItem* benchWebTree(QTreeWidget& pTree, const BenchWebProject& pProject)
{
    QTreeWidgetItem* project = kfgTreeAddNodeID(&pTree, nullptr, QStringLiteral("Project"), pProject.DatabaseID);
    QTreeWidgetItem* group = kfgTreeAddNodeID(&pTree, project, QStringLiteral("Group"), pProject.GroupID);
    std::vector<QTreeWidgetItem*> nodes;
    for (int m = 0; m < pProject.Models.size(); ++m) {
        const int parent = benchWebParent(m);
        nodes.push_back(kfgTreeAddNodeID(&pTree, parent < 0 ? group : nodes[size_t(parent)],
                                         QStringLiteral("Modelo %1").arg(m), pProject.Models[m]));
    }
    return project;
}

// A publication of the whole project as the dialog sets it up: these queries, every object page,
// UTF-8, the logo, and the second colour theme's styles.
inline void benchWebPublication(kClassWebsite& pEngine, const BenchWebProject& pProject, QTreeWidgetItem* pProjectNode,
                                AdoQuery* pModel, AdoQuery* pPage, AdoQuery* pAux, AdoQuery* pKeepAlive)
{
    pEngine.cSetDatasets(pModel, pPage, pAux, pKeepAlive);
    pEngine.cSetScope(1, pProject.DatabaseID, QString(), QString(), pProjectNode, nullptr, nullptr);
    pEngine.cSetObjectOptions(true, true, false);
    pEngine.cSetEncoding(true);
    pEngine.cSetShowLogo();
    std::array<std::unique_ptr<QFrame>, kClassWebTheme::ThemeCount> panels;
    std::array<QFrame*, kClassWebTheme::ThemeCount> lent{};
    for (int k = 0; k < kClassWebTheme::ThemeCount; ++k) {
        panels[size_t(k)] = std::make_unique<QFrame>();
        lent[size_t(k)] = panels[size_t(k)].get();
    }
    kClassWebTheme theme;
    theme.cThemePanels_Set(lent);
    theme.cTheme_Select(lent[1]);
    QString model, explorer, report, welcome, highlight;
    theme.cStyleModel_Get(model);
    theme.cStyleExplorer_Get(explorer);
    theme.cStyleReport_Get(report);
    theme.cStyleWelcome_Get(welcome);
    theme.cScriptColor_Get(highlight);
    pEngine.cSetStyles(model, explorer, report, welcome, highlight);
}

// The first relationship type whose arrow points at its destination only: the benchmarks' flow.
inline int benchWebFlowType(const kClassMainServices& pServices)
{
    for (int type = 1; type <= 250; ++type)
        if (pServices.Methodology.cCxnDataArrowDestiny(type) && !pServices.Methodology.cCxnDataArrowOrigin(type))
            return type;
    return 0;
}

// A new project and its one group, their ids kept in pProject (its models cleared).
inline bool benchWebProjectRows(AdoQuery* pQuery, BenchWebProject& pProject, const QString& pUser, const QString& pMachine)
{
    pProject.DatabaseID = QStringLiteral("D") + kfgNewGUID();
    pProject.GroupID = QStringLiteral("G") + kfgNewGUID();
    pProject.Models.clear();
    return kfgInsertDatabase(pQuery, pProject.DatabaseID, QStringLiteral("Project"), QString(), pUser, pMachine)
           && kfgInsertGroup(pQuery, pProject.GroupID, QStringLiteral("Group"), pProject.DatabaseID, QString(), pUser, pMachine);
}

inline bool benchWebFill(kClassMainServices& pServices, BenchWebProject& pProject)
{
    AdoQuery* q = &pServices.qryMain;
    const QString u = QStringLiteral("bench"), pc = QStringLiteral("pc");
    const auto id = [](char pKind) { return QString(QLatin1Char(pKind)) + kfgNewGUID(); };
    const int flow = benchWebFlowType(pServices);
    const QString& group = pProject.GroupID;
    return kfgRunInTransaction(q, [&] {
        if (!benchWebProjectRows(q, pProject, u, pc))
            return false;
        QStringList objects;
        for (int i = 0; i < benchWebObjects; ++i) {
            objects << id('O');
            if (!kfgInsertObject(q, objects.last(), group, QStringLiteral("Tarea %1").arg(i), 190, QString(),
                                 QStringLiteral("Descripción de la tarea %1\r\ncon dos líneas").arg(i), u, pc, 2))
                return false;
        }
        QStringList& models = pProject.Models;
        for (int m = 0; m < benchWebModels; ++m) {
            models << id('M');
            const QString parent = m == 0 ? QString() : models[benchWebParent(m)];
            if (!kfgInsertModel(q, models.last(), group, parent, QStringLiteral("Modelo %1").arg(m), 20, m == 0 ? 1 : 2,
                                QString(), u, pc))
                return false;
            const QString model = models.last();
            if (m < benchWebLaneModels) {
                for (int lane = 0; lane < 2; ++lane) {
                    const QString laneObject = id('O');
                    if (!kfgInsertObject(q, laneObject, group, QStringLiteral("Carril %1").arg(lane), 146, QString(),
                                         QString(), u, pc, 2)
                        || !kfgInsertObjOcc(q, id('S'), 146, laneObject, model, 0, lane * 400, 2000, 400, 40, -1, -1, -1,
                                            u, pc, 0, 0))
                        return false;
                }
            }
            QStringList occurrences;
            for (int k = 0; k < benchWebOccurrences; ++k) {
                occurrences << id('S');
                const QString& object = objects[(m * benchWebOccurrences + k * 7) % benchWebObjects];
                if (!kfgInsertObjOcc(q, occurrences.last(), 190, object, model, 80 + (k % 8) * 230, 60 + (k / 8) * 150,
                                     160, 80, 0, -1, -1, -1, u, pc, k + 1, 0))
                    return false;
            }
            for (int c = 0; c < benchWebConnectors; ++c) {
                const QString connector = id('C');
                const int from = c, to = c + 1;
                if (!kfgInsertConnector(q, connector, group, QString(), flow,
                                        objects[(m * benchWebOccurrences + from * 7) % benchWebObjects],
                                        objects[(m * benchWebOccurrences + to * 7) % benchWebObjects], u, pc)
                    || !kfgInsertCxnOcc(q, id('X'), connector, model, occurrences[from], occurrences[to], 50, 13, 10))
                    return false;
            }
        }
        return true;
    });
}

// What a web-site benchmark publishes with: a program folder of its own with the main window's
// services, the queries and controls the web site dialog hands the engine, and the engine.
// Declared in this order so that the engine and the queries go before the connection does.
struct BenchWebSite
{
    QTemporaryDir Folder;
    kClassMainServices Services;
    std::unique_ptr<AdoQuery> Model, Page, Aux, KeepAlive;
    QList<QImage> Icons, States;
    // The dialog's window, shown (offscreen) as the user sees it, so that the status line and the
    // bar cost what they cost him; before the controls, which leave it first.
    QWidget Window;
    QLabel Status, Links;
    QProgressBar Bar;
    QCheckBox Logo;
    QTreeWidget Tree;
    std::unique_ptr<kClassWebsite> Engine;
    BenchWebProject Project;
    QTreeWidgetItem* ProjectNode = nullptr;
    QString Problem;

    // The engine on the repository's connection, as the web site dialog sets it up; on pOn's
    // repository and methodology where given (a copy of the repository world).
    void makeEngine(kClassMainServices* pOn = nullptr)
    {
        kClassMainServices& services = pOn ? *pOn : Services;
        AdoConnection* connection = services.pConnection;
        Model = std::make_unique<AdoQuery>(connection);
        Page = std::make_unique<AdoQuery>(connection);
        Aux = std::make_unique<AdoQuery>(connection);
        KeepAlive = std::make_unique<AdoQuery>(connection);
        Engine = std::make_unique<kClassWebsite>();
        kClassWebsite& engine = *Engine;
        engine.cSetServices([connection] { return connection; }, &services.Methodology, &Icons, &States);
        engine.cSetControls(nullptr, nullptr, &Status, &Bar);
        engine.cSetTemplateLabels(nullptr, nullptr, nullptr, &Links);
        engine.cSetLogoCheckBox(&Logo);
        engine.FSetDir_Source(engine.ProgramWebsiteDir);
        auto* layout = new QVBoxLayout(&Window);
        for (QWidget* control : std::initializer_list<QWidget*>{&Links, &Logo, &Status, &Bar})
            layout->addWidget(control);
        Bar.setRange(0, 100);
        Window.resize(640, 200);
        Window.show();
    }
};
