#pragma once

// A team at once on one MariaDB repository, each user in a program of his own (support/TeamRun.h):
// seeded random work on shared and private models through the explorer and the model window
// (opening by clicks, drags, tasks from the sidebar, relationships drawn with the tool, Delete,
// F2, the save and close commands), every user creating a project at one moment, outages of the
// server (every connection dropped, the server restarted) while each user has a model of his own
// open and changed, and a user killed in the middle of a save. Each child logs every open, save
// and close with what its window showed and what the repository held at that moment; the parent
// then checks what a team relies on: a save told success wrote what its window showed; a window
// opened for editing shows the rows as they stand under its lock, so no save writes over
// another's; read-only only while someone else holds the model, who is named; right ids granted
// at once are distinct; every lock is released; each user's first command after an outage is
// told done and every model holds what its last save told done left; a killed user's lock and
// login come back as the design says and his saved work stays. tests/app/TeamAtOnceTest.cpp runs it in CI; bench/bench_team_at_once runs the long mode
// and measures it.

#include "ModelInputWorld.h"

#include "account/FormEditRole.h"
#include "account/FormUserRoles.h"
#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "diagram/kfgDocks.h"
#include "editor/FormEditObjName.h"
#include "editor/FormInsertConnection.h"
#include "methodology/kClassMethodology.h"
#include "platform/AdoTransaction.h"
#include "support/CanvasHand.h"
#include "support/ModalSupport.h"
#include "support/ServerRestart.h"
#include "support/TcpStallProxy.h"
#include "support/TeamRun.h"
#include "support/WaitWindowSupport.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <set>

namespace teamtest {

// ---- the plan of a run ----------------------------------------------------------------------------

struct Plan
{
    int Users = 3;
    // One shared model for each size.
    QList<int> SharedObjects = {24, 24};
    int PrivateModels = 2;
    int PrivateObjects = 12;
    // How long each user works, after he logged in.
    int Seconds = 4;
    unsigned Seed = 1;
    // Every user creates a project at one moment first (each gets a view of it).
    bool NewProjects = true;
    // The share of the opens that go to a shared model, in a hundred.
    int SharedPercent = 75;
    // The longest a child's pause between two actions, in milliseconds.
    int PauseMs = 250;
    // Milliseconds each way between the programs and the server (a relay in the parent); 0 for
    // none.
    int DelayMs = 0;
    // Outages of the server while every user has a model of his own open and changed, in order:
    // "drop" (the relays cut every connection at once, the server answering again at once) and
    // "restart" (the server's own shutdown, then the same server started again on its data, which
    // every test process on that server meets: give the run a server of its own). Each comes once
    // every user has worked OutageAfterSeconds since the last, the ones left after his working
    // time at its end. Each user's first command once the server answers again is counted.
    QStringList Outages;
    int OutageAfterSeconds = 2;
};

// The plan's users all on one small shared model, without pauses: the model goes from hand to
// hand as fast as the program lets it.
inline Plan racePlan(Plan pPlan)
{
    pPlan.SharedObjects = {40};
    pPlan.PrivateModels = 0;
    pPlan.SharedPercent = 100;
    pPlan.PauseMs = 0;
    pPlan.NewProjects = false;
    return pPlan;
}

inline const QString kTeamProject = QStringLiteral("DTEAM");
inline const QString kTeamGroup = QStringLiteral("GTEAM");
inline const QString kTeamProfile = QStringLiteral("Equipo");

inline QString userOf(int pIndex)
{
    return QStringLiteral("equipo%1").arg(pIndex + 1, 2, 10, QLatin1Char('0'));
}
inline QString sharedModelOf(int pIndex)
{
    return QStringLiteral("MS%1").arg(pIndex + 1);
}
inline QString privateProjectOf(const QString& pUser)
{
    return QStringLiteral("DP-") + pUser;
}
inline QString privateModelOf(const QString& pUser, int pIndex)
{
    return QStringLiteral("MP-%1-%2").arg(pUser).arg(pIndex + 1);
}

// ---- what a model holds --------------------------------------------------------------------------

// A model's occurrences as the repository holds them or its window shows them: per object its
// definition, logical position, size and name; per relationship its definition, ends, docks and
// hot spot.
struct ModelRows
{
    QMap<QString, QString> Objects, Connectors;

    QString text() const
    {
        QStringList lines;
        for (auto it = Objects.begin(); it != Objects.end(); ++it)
            lines << QStringLiteral("o ") + it.key() + u' ' + it.value();
        for (auto it = Connectors.begin(); it != Connectors.end(); ++it)
            lines << QStringLiteral("c ") + it.key() + u' ' + it.value();
        return lines.join(u'\n');
    }
    QString hash() const
    {
        return QString::fromLatin1(QCryptographicHash::hash(text().toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
    }
    bool operator==(const ModelRows& pOther) const
    {
        return Objects == pOther.Objects && Connectors == pOther.Connectors;
    }
    static ModelRows fromText(const QString& pText)
    {
        ModelRows rows;
        for (const QString& line : pText.split(u'\n', Qt::SkipEmptyParts)) {
            const QString key = line.section(u' ', 1, 1), value = line.section(u' ', 2);
            (line.startsWith(u'o') ? rows.Objects : rows.Connectors).insert(key, value);
        }
        return rows;
    }
};

inline QString objectRow(const QString& pObjectID, int pX, int pY, int pWidth, int pHeight, const QString& pName)
{
    return QStringLiteral("%1|%2,%3|%4x%5|%6").arg(pObjectID).arg(pX).arg(pY).arg(pWidth).arg(pHeight).arg(pName);
}
inline QString connectorRow(const QString& pConnectorID, const QString& pFrom, const QString& pTo, int pFromDock,
                            int pToDock, int pHotSpot)
{
    return QStringLiteral("%1|%2>%3|%4,%5|%6").arg(pConnectorID, pFrom, pTo).arg(pFromDock).arg(pToDock).arg(pHotSpot);
}

// What the repository holds now, read on a connection of its own; pProblem says why nothing.
inline ModelRows repositoryRows(const QSqlDatabase& pDatabase, const QString& pModelID, QString* pProblem = nullptr)
{
    ModelRows rows;
    QSqlQuery query(pDatabase);
    query.prepare(QStringLiteral("SELECT o.ObjectOccID, o.ObjectID, o.PositionX, o.PositionY, o.SizeX, o.SizeY, d.Name "
                                 "FROM dbObjectOcc o LEFT JOIN dbObject d ON d.ObjectID = o.ObjectID WHERE o.ModelID = ?"));
    query.addBindValue(pModelID);
    if (!query.exec() && pProblem)
        *pProblem = query.lastError().text();
    while (query.next())
        rows.Objects.insert(query.value(0).toString(),
                            objectRow(query.value(1).toString(), query.value(2).toInt(), query.value(3).toInt(),
                                      query.value(4).toInt(), query.value(5).toInt(), query.value(6).toString()));
    query.prepare(QStringLiteral("SELECT ConnectorOccID, ConnectorID, ObjectOccIDOrigin, ObjectOccIDDestiny, DockOrigin, "
                                 "DockDestiny, BreakX FROM dbConnectorOcc WHERE ModelID = ?"));
    query.addBindValue(pModelID);
    if (!query.exec() && pProblem)
        *pProblem = query.lastError().text();
    while (query.next())
        rows.Connectors.insert(query.value(0).toString(),
                               connectorRow(query.value(1).toString(), query.value(2).toString(), query.value(3).toString(),
                                            query.value(4).toInt(), query.value(5).toInt(), query.value(6).toInt()));
    return rows;
}

// What the window shows now.
inline ModelRows windowRows(TfrmModel* pWindow)
{
    ModelRows rows;
    const int scrollX = pWindow->HorzScrollBar->value(), scrollY = pWindow->VertScrollBar->value();
    for (comTObj* object : pWindow->cObjects()) {
        // The window's own marks, which have no row.
        if (object->cObjOccType == 81)
            continue;
        const QPoint at = object->cGetLogicalPosition(scrollX, scrollY, pWindow->Zoom);
        rows.Objects.insert(object->cObjectOccID, objectRow(object->cObjectID, at.x(), at.y(), object->cMetaWidth,
                                                            object->cMetaHeight, object->cName));
    }
    for (comTCxn* connector : pWindow->cConnectors())
        rows.Connectors.insert(connector->cConnectorOccID,
                               connectorRow(connector->cConnectorID,
                                            connector->cOrigin() ? connector->cOrigin()->cObjectOccID : QString(),
                                            connector->cDestiny() ? connector->cDestiny()->cObjectOccID : QString(),
                                            connector->cOriginDock, connector->cDestinyDock, connector->cHotSpotPercent()));
    return rows;
}

// The first rows in which the two differ, as "id: shown | held".
inline QStringList rowDifferences(const ModelRows& pShown, const ModelRows& pHeld, int pMax = 6)
{
    QStringList found;
    const auto compare = [&](const QMap<QString, QString>& pA, const QMap<QString, QString>& pB) {
        QSet<QString> keys;
        for (auto it = pA.begin(); it != pA.end(); ++it)
            keys << it.key();
        for (auto it = pB.begin(); it != pB.end(); ++it)
            keys << it.key();
        QStringList sorted(keys.begin(), keys.end());
        sorted.sort();
        for (const QString& key : sorted)
            if (pA.value(key, QStringLiteral("-")) != pB.value(key, QStringLiteral("-")) && found.size() < pMax)
                found << key + QStringLiteral(": ") + pA.value(key, QStringLiteral("-")) + QStringLiteral(" | ")
                             + pB.value(key, QStringLiteral("-"));
    };
    compare(pShown.Objects, pHeld.Objects);
    compare(pShown.Connectors, pHeld.Connectors);
    return found;
}

// ---- the repository --------------------------------------------------------------------------------

// The relationship type that joins two tasks in a BPMN model.
inline int sequenceFlowType(AdoQuery* pQuery)
{
    kClassMethodology methodology;
    methodology.cLoadModelTypes(pQuery);
    methodology.cLoadObjectTypes(pQuery);
    methodology.cLoadConnectorTypes(pQuery);
    methodology.cLoadModelConnectorRules(pQuery);
    for (int type = 1; type <= 250; ++type)
        if (methodology.cModCxnAllowed(150, type, 190, 190))
            return type;
    return 0;
}

// A BPMN model of the group with pObjects tasks and gateways on the 16-pixel grid, in rows joined
// along each row and down every third column, written as the record functions write them.
inline bool writeTeamModel(AdoQuery* pQuery, int pFlow, const QString& pGroupID, const QString& pModelID,
                           const QString& pName, int pObjects)
{
    const QString user = QStringLiteral("preparacion"), machine = QStringLiteral("pc");
    if (!kfgInsertModel(pQuery, pModelID, pGroupID, QString(), pName, 150, 1, QString(), user, machine))
        return false;
    // At natural size, from the top left corner, as a user left it.
    if (kfgQueryExec(pQuery,
                     QStringLiteral("UPDATE dbModel SET Bench1Value=100, Bench2Value=0, Bench3Value=0 WHERE ModelID=:ModelID"),
                     {{QStringLiteral("ModelID"), pModelID}})
        != 1)
        return false;
    const int columns = std::max(4, int(std::ceil(std::sqrt(pObjects * 1.5))));
    int links = 0;
    for (int i = 0; i < pObjects; ++i) {
        const int row = i / columns, column = i % columns;
        const bool gateway = i % 7 == 3;
        const QString occ = QStringLiteral("S%1-%2").arg(pModelID).arg(i);
        const QString id = QStringLiteral("O%1-%2").arg(pModelID).arg(i);
        const int type = gateway ? 151 : 190;
        const int width = gateway ? 64 : 160, height = gateway ? 64 : 80;
        const int x = 64 + column * 256 + (gateway ? 48 : 0), y = 64 + row * 176 + (gateway ? 8 : 0);
        if (!kfgInsertObject(pQuery, id, pGroupID, (gateway ? QStringLiteral("Decisión %1") : QStringLiteral("Tarea %1")).arg(i),
                             type, QString(), QString(), user, machine, 2)
            || !kfgInsertObjOcc(pQuery, occ, type, id, pModelID, x, y, width, height, 0, -1, -1, -1, user, machine, i, 0))
            return false;
        const auto link = [&](int pFrom, int pFromDock, int pToDock) {
            const QString cxn = QStringLiteral("C%1-%2").arg(pModelID).arg(++links);
            return kfgInsertConnector(pQuery, cxn, pGroupID, QString(), pFlow, QStringLiteral("O%1-%2").arg(pModelID).arg(pFrom),
                                      id, user, machine)
                   && kfgInsertCxnOcc(pQuery, cxn + QStringLiteral("-occ"), cxn, pModelID,
                                      QStringLiteral("S%1-%2").arg(pModelID).arg(pFrom), occ, 50, pFromDock, pToDock);
        };
        if (column > 0 && !link(i - 1, eDockRightMiddle, eDockLeftMiddle))
            return false;
        if (row > 0 && column % 3 == 0 && !link(i - columns, eDockBottomCenter, eDockTopCenter))
            return false;
    }
    return true;
}

// The password of each user of the run, made for it.
inline QString newPassword()
{
    return QStringLiteral("c") + QUuid::createUuid().toString(QUuid::Id128).left(12);
}

// Two users and one shared model of pSharedObjects tasks in the team's project; nothing private.
inline Plan twoUserPlan(int pSharedObjects)
{
    Plan plan;
    plan.Users = 2;
    plan.SharedObjects = {pSharedObjects};
    plan.PrivateModels = 0;
    plan.NewProjects = false;
    return plan;
}

// The team profile's rights: the administrator's but the unlock (13), the views of every project
// (40), the repository-wide edit (42) and right 30: each user works through his views.
inline QList<int> teamProfileRights()
{
    QList<int> rights;
    for (int right = 1; right <= 45; ++right)
        if (right != 13 && right != 30 && right != 40 && right != 42)
            rights << right;
    return rights;
}

// A new team repository with the administrator's password pAdministrator and the team's profile;
// pFlow gets the relationship type that joins two tasks. Empty on success, else why not.
inline QString createTeamRepository(vimotest::TeamRepository& pRepository, const QString& pAdministrator, int& pFlow)
{
    if (QString problem = pRepository.create(pAdministrator); !problem.isEmpty())
        return problem;
    if (!pRepository.addProfile(kTeamProfile, teamProfileRights()))
        return QStringLiteral("profile not written");
    AdoQuery query(&pRepository.connection());
    pFlow = sequenceFlowType(&query);
    return pFlow == 0 ? QStringLiteral("no relationship type joins two tasks") : QString();
}

// The team's repository: a profile with the rights to create projects and edit models; the
// users; the shared project with its models and a private project for each user with his own;
// a view of both for each. pPasswords gets each user's password. Empty on success, else why not.
inline QString writeTeamRepository(vimotest::TeamRepository& pRepository, const Plan& pPlan, QStringList& pPasswords)
{
    int flow = 0;
    if (QString problem = createTeamRepository(pRepository, newPassword(), flow); !problem.isEmpty())
        return problem;
    AdoQuery query(&pRepository.connection());
    const QString user = QStringLiteral("preparacion"), machine = QStringLiteral("pc");
    AdoTransaction transaction(pRepository.connection());
    if (!kfgInsertDatabase(&query, kTeamProject, QStringLiteral("Equipo"), QString(), user, machine)
        || !kfgInsertGroup(&query, kTeamGroup, QStringLiteral("Compartido"), kTeamProject, QString(), user, machine))
        return QStringLiteral("shared project not written");
    for (int m = 0; m < pPlan.SharedObjects.size(); ++m)
        if (!writeTeamModel(&query, flow, kTeamGroup, sharedModelOf(m), QStringLiteral("Compartido %1").arg(m + 1),
                            pPlan.SharedObjects[m]))
            return QStringLiteral("shared model not written");
    pPasswords.clear();
    for (int u = 0; u < pPlan.Users; ++u) {
        const QString id = userOf(u);
        pPasswords << newPassword();
        const QString project = privateProjectOf(id), group = QStringLiteral("GP-") + id;
        if (!pRepository.addUser(id, pPasswords.back(), kTeamProfile)
            || !pRepository.addProjectView(id, kTeamProfile, kTeamProject)
            || !kfgInsertDatabase(&query, project, QStringLiteral("Privado ") + id, QString(), user, machine)
            || !kfgInsertGroup(&query, group, QStringLiteral("Mis modelos"), project, QString(), user, machine)
            || !pRepository.addProjectView(id, kTeamProfile, project))
            return QStringLiteral("user %1 not written").arg(id);
        for (int m = 0; m < pPlan.PrivateModels; ++m)
            if (!writeTeamModel(&query, flow, group, privateModelOf(id, m), QStringLiteral("Propio %1").arg(m + 1),
                                pPlan.PrivateObjects))
                return QStringLiteral("private model not written");
    }
    transaction.cCommit();
    return QString();
}

// The configuration of a child of the run: its role, user, repository, seed and models.
inline QJsonObject childConfig(const QString& pRole, const Plan& pPlan, const QString& pDatabase, int pUser,
                               const QString& pPassword)
{
    QJsonArray shared, own;
    for (int m = 0; m < pPlan.SharedObjects.size(); ++m)
        shared << sharedModelOf(m);
    for (int m = 0; m < pPlan.PrivateModels; ++m)
        own << privateModelOf(userOf(pUser), m);
    QJsonObject config{{QStringLiteral("Role"), pRole},
                       {QStringLiteral("User"), userOf(pUser)},
                       {QStringLiteral("Password"), pPassword},
                       {QStringLiteral("Database"), pDatabase},
                       {QStringLiteral("Seed"), qint64(pPlan.Seed * 1000u + unsigned(pUser))},
                       {QStringLiteral("Seconds"), pPlan.Seconds},
                       {QStringLiteral("SharedModels"), shared},
                       {QStringLiteral("PrivateModels"), own},
                       {QStringLiteral("SharedPercent"), pPlan.SharedPercent},
                       {QStringLiteral("PauseMs"), pPlan.PauseMs},
                       {QStringLiteral("NewProject"), pPlan.NewProjects},
                       {QStringLiteral("Index"), pUser},
                       {QStringLiteral("Outages"), QJsonArray::fromStringList(pPlan.Outages)},
                       {QStringLiteral("OutageAfterSeconds"), pPlan.OutageAfterSeconds}};
    if (pPlan.NewProjects && pPlan.Users > 1) {
        // And a view of his private project for the next user, through the view editor.
        config.insert(QStringLiteral("ViewFor"), userOf((pUser + 1) % pPlan.Users));
        config.insert(QStringLiteral("Barriers"), QJsonArray{QStringLiteral("project"), QStringLiteral("view")});
    } else if (pPlan.NewProjects) {
        config.insert(QStringLiteral("Barriers"), QJsonArray{QStringLiteral("project")});
    }
    return config;
}

// ---- the child's side ------------------------------------------------------------------------------

// The lock as the model's row holds it: "FlagOpen|user|machine".
inline QString lockRowOf(const QSqlDatabase& pDatabase, const QString& pModelID)
{
    QSqlQuery query(pDatabase);
    query.prepare(QStringLiteral("SELECT FlagOpen, LastChangeUser, LastChangeMachine FROM dbModel WHERE ModelID = ?"));
    query.addBindValue(pModelID);
    if (!query.exec() || !query.next())
        return QStringLiteral("none");
    return query.value(0).toString() + u'|' + query.value(1).toString() + u'|' + query.value(2).toString();
}

inline QJsonArray jsonList(const QStringList& pTexts)
{
    QJsonArray list;
    for (const QString& text : pTexts)
        list << text;
    return list;
}

// A person at the program: opens models by clicks in the explorer and works in them with the
// mouse and the keys; logs every open, save and close with what the window showed and what the
// repository held.
class TeamHand
{
public:
    TeamHand(vimotest::TeamProgram& pProgram, const QJsonObject& pConfig)
        : Program(pProgram), Config(pConfig), Random(unsigned(pConfig.value(QStringLiteral("Seed")).toInteger()))
    {
        const vimotest::MariaDbAddress address = vimotest::mariaDb();
        Check = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("team-check"));
        Check.setHostName(address.host);
        Check.setPort(address.port);
        Check.setUserName(address.user);
        Check.setPassword(address.password);
        Check.setDatabaseName(pConfig.value(QStringLiteral("Database")).toString());
        if (!Check.open())
            problem(QStringLiteral("the check connection did not open: ") + Check.lastError().text());
        User = pConfig.value(QStringLiteral("User")).toString();
        // Every relationship dialog takes its first type; the rename dialog and the view windows
        // are their steps'; any other dialog is closed unanswered, as by a person who opened it
        // by chance.
        vimotest::onEveryModal<QDialog>(window(), [this](QDialog* pDialog) {
            if (auto* types = qobject_cast<TfrmInsertConnection*>(pDialog))
                QTest::mouseClick(types->btnSave, Qt::LeftButton);
            else if (!qobject_cast<TfrmEditObjName*>(pDialog) && !qobject_cast<TfrmUserRoles*>(pDialog)
                     && !qobject_cast<TfrmEditRole*>(pDialog)
                     && !LeaveOpen.contains(QLatin1String(pDialog->metaObject()->className())))
                pDialog->reject();
        });
        // A person works on a screen of his own size.
        window()->showNormal();
        window()->resize(1500, 950);
        QApplication::processEvents();
    }
    ~TeamHand()
    {
        Check.close();
        Check = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("team-check"));
    }

    TfrmMDI* window() { return Program.window(); }
    TfrmModel* model() { return window() ? window()->FModelWindow() : nullptr; }
    int pick(int pCount) { return pCount <= 0 ? 0 : int(Random() % unsigned(pCount)); }
    void pause(int pMaxMs)
    {
        const int ms = pick(pMaxMs + 1);
        if (ms > 0)
            QTest::qWait(ms);
        else
            QApplication::processEvents();
    }
    void problem(const QString& pText) { vimotest::teamLog(QStringLiteral("problem"), {{QStringLiteral("text"), pText}}); }
    // What the repository holds of the model now, read on the check connection.
    ModelRows heldRows(const QString& pModelID)
    {
        QString failed;
        ModelRows rows = repositoryRows(Check, pModelID, &failed);
        if (!failed.isEmpty())
            problem(QStringLiteral("the rows of %1 could not be read: %2").arg(pModelID, failed));
        return rows;
    }

    // Triggers one of the main window's commands as its button does; false when not offered.
    bool command(const char* pName)
    {
        QAction* action = window()->cAction(QLatin1String(pName));
        if (!action || !action->isEnabled())
            return false;
        action->trigger();
        QApplication::processEvents();
        return true;
    }
    bool hasNode(const QString& pId)
    {
        return window()->ExplorerServices.ProcessExplorer.cFindNodeByID(pId) != nullptr;
    }

    // Whether the explorer takes a click now (it ignores one while it is still busy with another).
    bool explorerIdle()
    {
        const TfrmMDI* w = window();
        return w->FlagExplorerReady && !w->FlagTreeSelecting && !w->SelectingNode && !w->FlagModelOpening;
    }
    // A click on the node once the explorer takes clicks, again when nothing came of it: a person
    // who sees his click ignored clicks again. pDone tells what should have come.
    bool clickUntil(const QString& pNode, const std::function<bool()>& pDone, int pSeconds)
    {
        for (int attempt = 0; attempt < 3; ++attempt) {
            QDeadlineTimer idle(30000);
            while (!explorerIdle() && !idle.hasExpired())
                QTest::qWait(5);
            if (!modelopentest::clickExplorerNode(*window(), pNode))
                return false;
            QDeadlineTimer deadline(qint64(pSeconds) * 1000);
            // Whatever the click began is let to end (a large model loads for a while).
            while (!pDone() && (!deadline.hasExpired() || !explorerIdle()))
                QTest::qWait(5);
            if (pDone())
                return true;
        }
        return false;
    }

    // The project's row clicked first when its models are not in the tree yet, then the model's.
    // The window that came up, or null.
    TfrmModel* openByClicks(const QString& pProject, const QString& pModelID)
    {
        if (!hasNode(pModelID) && !clickUntil(pProject, [&] { return hasNode(pModelID); }, 3))
            return nullptr;
        if (!clickUntil(pModelID, [&] { return model() && model()->ModelID == pModelID; }, 3))
            return nullptr;
        TfrmModel* opened = model();
        Hand.canvas = opened->findChild<QWidget*>(QStringLiteral("pnlCanvas"));
        window()->activateWindow();
        QApplication::setActiveWindow(window());
        QApplication::processEvents();
        return Hand.canvas ? opened : nullptr;
    }

    // Why a window opened read-only, from the box that said so: "held" (another user edits the
    // model), "set" (another user's command writes every model), "refused" ("no puede bloquear"),
    // "none".
    static QString readOnlyReason(const QString& pMessage)
    {
        if (pMessage.contains(QStringLiteral("MODELO EN USO")))
            return QStringLiteral("held");
        if (pMessage.contains(QStringLiteral("Otro usuario del repositorio")))
            return QStringLiteral("set");
        return pMessage.contains(QStringLiteral("no puede \r\n \r\n bloquear")) ? QStringLiteral("refused") : QStringLiteral("none");
    }

    // The holder a read-only message names: "user (machine)".
    static QString holderNamed(const QString& pMessage)
    {
        static const QRegularExpression holder(QStringLiteral("editado por \\r\\n \\r\\n (.*) \\((.*)\\) \\r\\n"));
        const QRegularExpressionMatch match = holder.match(pMessage);
        return match.hasMatch() ? match.captured(1) + u'|' + match.captured(2) : QString();
    }

    // Opens the model by clicks and logs what came up: the window opened for editing, pStale
    // given the occurrences whose rows another user wrote while it read them (a save of the
    // window's values writes over his); a read-only one is looked at and closed (null).
    // pOpened runs once the click's command has ended, before the open is logged.
    TfrmModel* openLogged(const QString& pProject, const QString& pModelID, bool pShared, QMap<QString, QString>& pStale,
                          const std::function<void()>& pOpened = {})
    {
        const qsizetype messagesBefore = Program.Messages.size();
        const qint64 started = vimotest::teamNow();
        QElapsedTimer clock;
        clock.start();
        TfrmModel* opened = openByClicks(pProject, pModelID);
        const qint64 took = clock.elapsed();
        if (pOpened)
            pOpened();
        QJsonObject open{{QStringLiteral("model"), pModelID},
                         {QStringLiteral("shared"), pShared},
                         {QStringLiteral("t0"), started},
                         {QStringLiteral("ms"), took}};
        const QStringList messages = Program.Messages.mid(messagesBefore);
        if (!opened) {
            open.insert(QStringLiteral("messages"), jsonList(messages));
            vimotest::teamLog(QStringLiteral("open-failed"), open);
            return nullptr;
        }
        if (!opened->LockHeld) {
            const QString message = messages.isEmpty() ? QString() : messages.back();
            open.insert(QStringLiteral("message"), message);
            open.insert(QStringLiteral("holder"), holderNamed(message));
            open.insert(QStringLiteral("reason"), readOnlyReason(message));
            open.insert(QStringLiteral("lockAfter"), lockRowOf(Check, pModelID));
            vimotest::teamLog(QStringLiteral("open-readonly"), open);
            pause(Config.value(QStringLiteral("PauseMs")).toInt());
            close(pModelID, false);
            return nullptr;
        }
        // Held now: nobody else may write the model's rows until this window lets it go.
        const ModelRows shown = windowRows(opened);
        const ModelRows held = heldRows(pModelID);
        logRows(open, shown, held);
        vimotest::teamLog(QStringLiteral("open-edit"), open);
        pStale.clear();
        for (auto it = shown.Objects.begin(); it != shown.Objects.end(); ++it)
            if (held.Objects.contains(it.key()) && held.Objects.value(it.key()) != it.value())
                pStale.insert(it.key(), it.value());
        return opened;
    }

    // Opens the model, logs what came up and, when it is editable, works in it, saves and closes
    // it; a read-only one is looked at and closed.
    void session(const QString& pProject, const QString& pModelID, bool pShared, int pRounds)
    {
        QMap<QString, QString> staleObjects;
        TfrmModel* opened = openLogged(pProject, pModelID, pShared, staleObjects);
        if (!opened)
            return;
        Touched.clear();
        for (int round = 0; round < pRounds; ++round) {
            const int edits = 1 + pick(4);
            for (int e = 0; e < edits && model() == opened; ++e) {
                edit();
                pause(Config.value(QStringLiteral("PauseMs")).toInt() / 3);
            }
            if (model() != opened) {
                problem(QStringLiteral("an edit left the window of ") + pModelID);
                return;
            }
            save(pModelID, staleObjects);
            staleObjects.clear();
        }
        leave(pModelID);
    }

    // Closes the window by the close command; what it leaves is logged when everything was saved.
    void leave(const QString& pModelID)
    {
        if (model()->LockHeld && !model()->Changed)
            vimotest::teamLog(QStringLiteral("release"), {{QStringLiteral("model"), pModelID},
                                                          {QStringLiteral("held"), heldRows(pModelID).hash()}});
        close(pModelID, true);
    }

    void logRows(QJsonObject& pEvent, const ModelRows& pShown, const ModelRows& pHeld)
    {
        pEvent.insert(QStringLiteral("shown"), pShown.hash());
        pEvent.insert(QStringLiteral("held"), pHeld.hash());
        pEvent.insert(QStringLiteral("equal"), pShown == pHeld);
        pEvent.insert(QStringLiteral("objects"), int(pShown.Objects.size()));
        if (!(pShown == pHeld))
            pEvent.insert(QStringLiteral("differences"), jsonList(rowDifferences(pShown, pHeld)));
        // Small models are logged whole, so that the parent can compare them row by row.
        if (pShown.Objects.size() <= 60)
            pEvent.insert(QStringLiteral("rows"), pHeld.text());
    }

    // The save command (with pButton by a click on the ribbon's "Salvar", as a person gives it);
    // then, still under the lock, what the repository holds. Whether the save was told done.
    bool save(const QString& pModelID, const QMap<QString, QString>& pStale, bool pButton = false)
    {
        TfrmModel* m = model();
        if (!m->Changed)
            return false;
        const qsizetype messagesBefore = Program.Messages.size();
        QElapsedTimer clock;
        clock.start();
        const qint64 started = vimotest::teamNow();
        QToolButton* button = pButton ? vimotest::ribbonButton(*window(), "actModelSave") : nullptr;
        if (button && button->isEnabled()) {
            QTest::mouseClick(button, Qt::LeftButton);
            QApplication::processEvents();
        } else if (!command("actModelSave")) {
            problem(QStringLiteral("the save command was not offered on a changed model"));
            return false;
        }
        const qint64 took = clock.elapsed();
        QJsonObject event{{QStringLiteral("model"), pModelID}, {QStringLiteral("t0"), started}, {QStringLiteral("ms"), took}};
        if (m->Changed) {
            event.insert(QStringLiteral("messages"), jsonList(Program.Messages.mid(messagesBefore)));
            event.insert(QStringLiteral("lockHeld"), m->LockHeld);
            vimotest::teamLog(QStringLiteral("save-failed"), event);
            return false;
        }
        logSaved(event, m, pModelID, pStale);
        return true;
    }

    // A save told done, with the rows its window shows and the repository holds now.
    void logSaved(QJsonObject pEvent, TfrmModel* pWindow, const QString& pModelID, const QMap<QString, QString>& pStale)
    {
        const ModelRows shown = windowRows(pWindow);
        const ModelRows held = heldRows(pModelID);
        logRows(pEvent, shown, held);
        // Rows another user saved that this save wrote the window's older values over.
        QStringList lost;
        for (auto it = pStale.begin(); it != pStale.end(); ++it)
            if (!Touched.contains(it.key()) && held.Objects.value(it.key()) == it.value())
                lost << it.key();
        if (!lost.isEmpty())
            pEvent.insert(QStringLiteral("lost"), jsonList(lost));
        vimotest::teamLog(QStringLiteral("save"), pEvent);
    }

    void close(const QString& pModelID, bool pEditing)
    {
        if (!command("actModelClose") || model()) {
            problem(QStringLiteral("the close command did not close ") + pModelID);
            return;
        }
        vimotest::teamLog(QStringLiteral("closed"), {{QStringLiteral("model"), pModelID},
                                                     {QStringLiteral("editing"), pEditing},
                                                     {QStringLiteral("lockAfter"), lockRowOf(Check, pModelID)}});
    }

    // ---- the edits, each as a person makes it ----
    QRect area() { return QRect(0, 0, model()->ClientWidth(), model()->ClientHeight()).adjusted(16, 16, -16, -16); }
    static QPoint centre(const comTObj* pObject)
    {
        return QPoint(pObject->Left + pObject->Width / 2, pObject->Top + pObject->Height / 2);
    }
    // A task or gateway whose centre lies in view; null for none.
    comTObj* objectInView()
    {
        std::vector<comTObj*> candidates;
        for (comTObj* o : model()->cObjects())
            if (o->Visible && (o->cObjOccType == 190 || o->cObjOccType == 151) && area().contains(centre(o)))
                candidates.push_back(o);
        return candidates.empty() ? nullptr : candidates[size_t(pick(int(candidates.size())))];
    }
    // Whether a rectangle of the drawing area is free of objects and relationships (with a margin).
    bool free(const QRect& pRect, const comTObj* pExcept = nullptr)
    {
        if (!area().contains(pRect))
            return false;
        for (const comTObj* o : model()->cObjects())
            if (o != pExcept && o->Visible && QRect(o->Left, o->Top, o->Width, o->Height).adjusted(-24, -24, 24, 24).intersects(pRect))
                return false;
        return !model()->FCxnAtPoint(pRect.center());
    }
    std::optional<QPoint> freePoint(const QSize& pSize)
    {
        const QRect a = area();
        for (int attempt = 0; attempt < 20; ++attempt) {
            const QPoint at(a.left() + pick(std::max(1, a.width())), a.top() + pick(std::max(1, a.height())));
            if (free(QRect(at - QPoint(pSize.width() / 2, pSize.height() / 2), pSize)))
                return at;
        }
        return std::nullopt;
    }
    void leaveModes()
    {
        if (model()->EditMode != 0 || window()->Services.EditMode != 0)
            Hand.key(Qt::Key_Escape);
    }

    // One edit at random; logged with whether it changed the window.
    void edit()
    {
        TfrmModel* m = model();
        const size_t objects = m->cObjects().size(), connectors = m->cConnectors().size();
        const QString before = windowRows(m).text();
        // Each kind once first, so that every user makes every kind of edit early on.
        static const int firstKinds[] = {0, 50, 70, 85, 95};
        const int kind = DragsOnly ? 0 : Edits < 5 ? firstKinds[Edits] : pick(100);
        ++Edits;
        const char* what = kind < 45 ? "drag" : kind < 65 ? "task" : kind < 80 ? "relationship" : kind < 90 ? "delete" : "rename";
        if (kind < 45)
            drag();
        else if (kind < 65)
            addTask();
        else if (kind < 80)
            connect();
        else if (kind < 90)
            remove();
        else
            rename();
        if (model() != m)
            return;
        const bool changed = kind < 45 || kind >= 90 ? windowRows(m).text() != before
                             : kind < 65             ? m->cObjects().size() > objects
                             : kind < 80             ? m->cConnectors().size() > connectors
                                                     : m->cObjects().size() < objects;
        vimotest::teamLog(QStringLiteral("edit"), {{QStringLiteral("what"), QLatin1String(what)}, {QStringLiteral("done"), changed}});
    }
    void drag()
    {
        comTObj* o = objectInView();
        if (!o)
            return;
        for (int attempt = 0; attempt < 8; ++attempt) {
            const QPoint by(16 * (pick(21) - 10), 16 * (pick(15) - 7));
            if (by.isNull() || !free(QRect(o->Left, o->Top, o->Width, o->Height).translated(by), o))
                continue;
            Touched << o->cObjectOccID;
            Hand.drag(centre(o), centre(o) + by);
            return;
        }
    }
    void addTask() { addTask(freePoint(kTaskRoom)); }
    void addTask(const std::optional<QPoint>& pAt)
    {
        QToolButton* tasks = window()->SidebarButtons.value(QStringLiteral("btnSidebarTasks"));
        if (!pAt || !tasks || !tasks->isEnabled())
            return;
        vimotest::CanvasHand::clickButton(tasks);
        Hand.click(*pAt);
        leaveModes();
    }
    // The first room for a task in view, row by row; none when the view is full.
    std::optional<QPoint> firstRoom()
    {
        const QRect a = area();
        for (int y = a.top() + kTaskRoom.height() / 2; y < a.bottom(); y += 16)
            for (int x = a.left() + kTaskRoom.width() / 2; x < a.right(); x += 16)
                if (free(QRect(QPoint(x, y) - QPoint(kTaskRoom.width() / 2, kTaskRoom.height() / 2), kTaskRoom)))
                    return QPoint(x, y);
        return std::nullopt;
    }
    static constexpr QSize kTaskRoom{176, 96};
    void connect()
    {
        comTObj* from = objectInView();
        comTObj* to = objectInView();
        QToolButton* tool = window()->findChild<QToolButton*>(QStringLiteral("btnModeConnector"));
        if (!from || !to || from == to || !tool || !tool->isEnabled())
            return;
        Touched << from->cObjectOccID << to->cObjectOccID;
        vimotest::CanvasHand::clickButton(tool);
        Hand.drag(centre(from), centre(to));
        leaveModes();
    }
    void remove()
    {
        comTObj* o = objectInView();
        if (!o)
            return;
        Touched << o->cObjectOccID;
        Hand.click(centre(o));
        if (o->cSelected())
            Hand.key(Qt::Key_Delete);
    }
    void rename()
    {
        comTObj* o = objectInView();
        if (!o || o->cObjOccType != 190)
            return;
        const QString name = QStringLiteral("%1 %2").arg(User).arg(++Renames);
        vimotest::onModal<TfrmEditObjName>(
            window(), [name](TfrmEditObjName* pDialog) { modelinputtest::typeObjectName(pDialog, name); });
        Hand.pointTo(centre(o));
        Hand.key(Qt::Key_F2);
        window()->activateWindow();
        QApplication::setActiveWindow(window());
        QApplication::processEvents();
    }

    vimotest::TeamProgram& Program;
    QJsonObject Config;
    // The classes of the further dialogs a role works itself (the others are closed unanswered).
    QStringList LeaveOpen;
    std::mt19937 Random;
    QSqlDatabase Check;
    QString User;
    vimotest::CanvasHand Hand;
    QSet<QString> Touched;
    int Renames = 0;
    int Edits = 0;
    // Every edit a drag: a user who changes no object's style or type.
    bool DragsOnly = false;
};

inline QStringList configList(const QJsonObject& pConfig, const char* pKey)
{
    QStringList texts;
    for (const QJsonValue& value : pConfig.value(QLatin1String(pKey)).toArray())
        texts << value.toString();
    return texts;
}

// Opens the list with a click and clicks the first entry whose text begins with pText; empty
// when it is chosen, else why not.
inline QString chooseInList(QComboBox* pList, const QString& pText)
{
    const int row = pList->findText(pText, Qt::MatchStartsWith);
    if (row < 0)
        return QStringLiteral("no entry ") + pText;
    return vimotest::chooseListRow(pList, row);
}

// The view editor in create mode, reached as the user reaches it (the views command, then
// "Crear"): a view of the project for the other user, chosen by typing in the lists, saved at the
// moment every user saves his. Logged with the id the editor holds and the one the row got.
inline void grantView(TeamHand& pHand, vimotest::TeamProgram& pProgram, const QString& pUser, const QString& pProject)
{
    QJsonObject event{{QStringLiteral("user"), pUser}, {QStringLiteral("project"), pProject}};
    const qsizetype before = pProgram.Messages.size();
    bool saved = false, met = false;
    int held = -1;
    const QString projectName = QStringLiteral("Privado ") + pProject.mid(3);
    vimotest::onModal<TfrmUserRoles>(pHand.window(), [&](TfrmUserRoles* pViews) {
        vimotest::onModal<TfrmEditRole>(pHand.window(), [&](TfrmEditRole* pEditor) {
            vimotest::activate(pEditor);
            const QString chosen = chooseInList(pEditor->cboUserName, pUser) + chooseInList(pEditor->cboProjectName, projectName);
            if (!chosen.isEmpty())
                event.insert(QStringLiteral("notChosen"), chosen);
            event.insert(QStringLiteral("chosen"), pEditor->cboUserName->currentText() + u'|' + pEditor->cboProjectName->currentText());
            met = vimotest::teamBarrier(QStringLiteral("view"));
            event.insert(QStringLiteral("t0"), vimotest::teamNow());
            QTest::mouseClick(pEditor->btnSave, Qt::LeftButton);
            saved = !pEditor->isVisible();
            held = pEditor->cRightID;
            event.insert(QStringLiteral("editorIds"), pEditor->cUserID + u'|' + pEditor->cDatabaseID);
            if (pEditor->isVisible())
                pEditor->reject();
        });
        QTest::mouseClick(pViews->btnCreate, Qt::LeftButton);
        QTest::mouseClick(pViews->btnClose, Qt::LeftButton);
    });
    event.insert(QStringLiteral("offered"), pHand.command("actSecurityViews"));
    QSqlQuery stored(pHand.Check);
    stored.prepare(QStringLiteral("SELECT RightID FROM dbUserDatabase WHERE UserID = ? AND DatabaseID = ?"));
    stored.addBindValue(pUser);
    stored.addBindValue(pProject);
    QJsonArray ids;
    if (stored.exec())
        while (stored.next())
            ids << stored.value(0).toInt();
    event.insert(QStringLiteral("met"), met);
    event.insert(QStringLiteral("saved"), saved);
    event.insert(QStringLiteral("held"), held);
    event.insert(QStringLiteral("stored"), ids);
    event.insert(QStringLiteral("messages"), jsonList(pProgram.Messages.mid(before)));
    vimotest::teamLog(QStringLiteral("view"), event);
}

// The marks of an outage: each user's, once his model is open and changed, and the parent's,
// once the server answers again.
inline QString outageReadyMark(int pOutage, const QString& pUser)
{
    return QStringLiteral("outage%1-ready-%2").arg(pOutage).arg(pUser);
}
inline QString outageOverMark(int pOutage)
{
    return QStringLiteral("outage%1-over").arg(pOutage);
}

// The first commands after an outage, by turns among the users: an open of another model (which
// saves the changed one first), the ribbon's "Salvar", the autosave's tick, a new task.
inline const QStringList& outageCommands()
{
    static const QStringList commands = {QStringLiteral("open"), QStringLiteral("save"), QStringLiteral("autosave"),
                                         QStringLiteral("object")};
    return commands;
}

// An outage met with the user's own model open and changed: he waits for the server, which the
// parent drops or restarts meanwhile, then gives his plan's next command. Logged as "outage" with
// the command, whether it was told done and the boxes it showed; then the model is saved and
// closed as ever.
inline void outageRound(TeamHand& pHand, vimotest::TeamProgram& pProgram, const QJsonObject& pConfig, int pOutage)
{
    const QString user = pConfig.value(QStringLiteral("User")).toString();
    const QString name = pConfig.value(QStringLiteral("Name")).toString();
    const QStringList own = configList(pConfig, "PrivateModels");
    const QString outage = configList(pConfig, "Outages").value(pOutage);
    const QString modelID = own.value(0);
    const auto ready = [&] { vimotest::teamMark(outageReadyMark(pOutage, name)); };
    QMap<QString, QString> stale;
    TfrmModel* opened = modelID.isEmpty() ? nullptr : pHand.openLogged(privateProjectOf(user), modelID, false, stale);
    if (!opened) {
        pHand.problem(QStringLiteral("the model of the outage did not open for editing"));
        ready();
        return;
    }
    pHand.Touched.clear();
    const QString command = outageCommands().value((pConfig.value(QStringLiteral("Index")).toInt() + pOutage) % 4);
    // A user who is to place a task deletes one first, which leaves room in view for it.
    if (command == QLatin1String("object"))
        pHand.remove();
    for (int attempt = 0; attempt < 12 && !opened->Changed; ++attempt) {
        if (attempt % 2)
            pHand.addTask();
        else
            pHand.drag();
    }
    if (!opened->Changed) {
        pHand.problem(QStringLiteral("the model of the outage could not be changed"));
        ready();
        pHand.leave(modelID);
        return;
    }
    // No tick meanwhile: the model stays changed until the user's own command, and the server's
    // return is met by that command.
    QTimer* autosave = pHand.window()->tmrAutosave;
    autosave->stop();
    ready();
    QDeadlineTimer over(900000);
    while (!vimotest::teamMarked(outageOverMark(pOutage)) && !over.hasExpired())
        QTest::qWait(20);
    if (!vimotest::teamMarked(outageOverMark(pOutage)))
        pHand.problem(QStringLiteral("the outage never ended"));
    // The check's own connection, which a restart ends too.
    pHand.Check.close();
    pHand.Check.open();

    const qsizetype messagesBefore = pProgram.Messages.size(), questionsBefore = pProgram.Questions.size();
    const qint64 started = vimotest::teamNow();
    QElapsedTimer clock;
    clock.start();
    bool done = false;
    if (command == QLatin1String("open")) {
        const ModelRows shown = windowRows(opened);
        const QString other = own.size() > 1 ? own.value(1) : configList(pConfig, "SharedModels").value(0);
        const QString project = own.size() > 1 ? privateProjectOf(user) : kTeamProject;
        bool saved = false;
        // The click saves the changed model and closes it first: logged before the new window
        // (which may be the same window object, with the other model).
        TfrmModel* next = pHand.openLogged(project, other, own.size() <= 1, stale, [&] {
            if (pHand.model() && pHand.model()->ModelID == modelID)
                return;
            const ModelRows held = pHand.heldRows(modelID);
            QJsonObject event{{QStringLiteral("model"), modelID}, {QStringLiteral("t0"), started}, {QStringLiteral("ms"), clock.elapsed()}};
            pHand.logRows(event, shown, held);
            vimotest::teamLog(QStringLiteral("save"), event);
            vimotest::teamLog(QStringLiteral("release"), {{QStringLiteral("model"), modelID}, {QStringLiteral("held"), held.hash()}});
            vimotest::teamLog(QStringLiteral("closed"), {{QStringLiteral("model"), modelID},
                                                         {QStringLiteral("editing"), true},
                                                         {QStringLiteral("lockAfter"), lockRowOf(pHand.Check, modelID)}});
            saved = true;
        });
        done = saved && pHand.model() && pHand.model()->ModelID == other;
        if (next)
            pHand.leave(other);
    } else if (command == QLatin1String("save")) {
        done = pHand.save(modelID, stale, true);
    } else if (command == QLatin1String("autosave")) {
        // The user pauses: the timer's next ticks save the model.
        opened->RecentInput = false;
        QDeadlineTimer ticks(20000);
        while (opened->Changed && !ticks.hasExpired()) {
            if (!autosave->isActive() || autosave->interval() != 50)
                autosave->start(50);
            QTest::qWait(10);
        }
        autosave->stop();
        done = !opened->Changed;
        if (done)
            pHand.logSaved({{QStringLiteral("model"), modelID}, {QStringLiteral("t0"), started}, {QStringLiteral("ms"), clock.elapsed()}},
                           opened, modelID, stale);
    } else {
        const size_t objects = opened->cObjects().size();
        pHand.addTask(pHand.firstRoom());
        done = opened->cObjects().size() > objects;
    }
    const qint64 took = clock.elapsed();
    QStringList boxes;
    const QStringList questions = pProgram.Questions.mid(questionsBefore);
    for (const QString& text : pProgram.Messages.mid(messagesBefore))
        if (!questions.contains(text))
            boxes << text;
    vimotest::teamLog(QStringLiteral("outage"), {{QStringLiteral("outage"), outage},
                                                 {QStringLiteral("command"), command},
                                                 {QStringLiteral("done"), done && boxes.isEmpty()},
                                                 {QStringLiteral("boxes"), jsonList(boxes)},
                                                 {QStringLiteral("t0"), started},
                                                 {QStringLiteral("ms"), took}});
    autosave->start(60000);
    if (pHand.model() && pHand.model()->ModelID == modelID) {
        if (pHand.model()->Changed)
            pHand.save(modelID, stale);
        pHand.leave(modelID);
    }
}

// The editor's run: a project created at the moment every user does, then models opened,
// changed, saved and closed at random until the time is up.
inline void editorRole(vimotest::TeamProgram& pProgram, const QJsonObject& pConfig)
{
    TeamHand hand(pProgram, pConfig);
    const QString user = pConfig.value(QStringLiteral("User")).toString();
    const QStringList shared = configList(pConfig, "SharedModels");
    const QStringList own = configList(pConfig, "PrivateModels");
    if (pConfig.value(QStringLiteral("NewProject")).toBool()) {
        // The shared project chosen, as the user stands on it when he creates one.
        modelopentest::clickExplorerNode(*hand.window(), kTeamProject);
        QApplication::processEvents();
        const bool met = vimotest::teamBarrier(QStringLiteral("project"));
        const qint64 started = vimotest::teamNow();
        const qsizetype before = pProgram.Messages.size();
        const int projects = hand.window()->treProcessExplorer->topLevelItemCount();
        const bool offered = met && hand.command("actProjectCreate_Empty");
        vimotest::teamLog(QStringLiteral("project"), {{QStringLiteral("met"), met},
                                                      {QStringLiteral("offered"), offered},
                                                      {QStringLiteral("created"), hand.window()->treProcessExplorer->topLevelItemCount() > projects},
                                                      {QStringLiteral("t0"), started},
                                                      {QStringLiteral("messages"), jsonList(pProgram.Messages.mid(before))}});
    }
    if (const QString other = pConfig.value(QStringLiteral("ViewFor")).toString(); !other.isEmpty())
        grantView(hand, pProgram, other, privateProjectOf(user));
    QDeadlineTimer deadline(qint64(pConfig.value(QStringLiteral("Seconds")).toInt()) * 1000);
    const int sharedPercent = pConfig.value(QStringLiteral("SharedPercent")).toInt();
    const qsizetype outages = configList(pConfig, "Outages").size();
    const qint64 outageEvery = qint64(pConfig.value(QStringLiteral("OutageAfterSeconds")).toInt()) * 1000;
    int outage = 0;
    QElapsedTimer working;
    working.start();
    while (!deadline.hasExpired()) {
        if (outage < outages && working.elapsed() >= (outage + 1) * outageEvery) {
            outageRound(hand, pProgram, pConfig, outage++);
            continue;
        }
        const bool toShared = own.isEmpty() || hand.pick(100) < sharedPercent;
        if (toShared)
            hand.session(kTeamProject, shared[hand.pick(int(shared.size()))], true, 1 + hand.pick(2));
        else
            hand.session(privateProjectOf(user), own[hand.pick(int(own.size()))], false, 1 + hand.pick(2));
        if (hand.model()) {
            hand.problem(QStringLiteral("a model window stayed open"));
            return;
        }
        hand.pause(pConfig.value(QStringLiteral("PauseMs")).toInt());
    }
    while (outage < outages)
        outageRound(hand, pProgram, pConfig, outage++);
}

// The user killed in the middle of a save: his private model changed and saved, then the shared
// one opened, an object moved and saved while another holds that object's row: the parent kills
// him while the save waits.
inline void victimRole(vimotest::TeamProgram& pProgram, const QJsonObject& pConfig)
{
    TeamHand hand(pProgram, pConfig);
    const QString user = pConfig.value(QStringLiteral("User")).toString();
    const QString own = configList(pConfig, "PrivateModels").value(0);
    const QString shared = configList(pConfig, "SharedModels").value(0);
    if (!hand.openByClicks(privateProjectOf(user), own)) {
        hand.problem(QStringLiteral("the private model did not open"));
        return;
    }
    hand.drag();
    hand.drag();
    hand.save(own, {});
    hand.close(own, true);
    if (!hand.openByClicks(kTeamProject, shared)) {
        hand.problem(QStringLiteral("the shared model did not open"));
        return;
    }
    QJsonObject open{{QStringLiteral("model"), shared}};
    hand.logRows(open, windowRows(hand.model()), hand.heldRows(shared));
    vimotest::teamLog(QStringLiteral("open-edit"), open);
    // The object whose row the parent holds, moved as the user moves it.
    comTObj* held = TfrmModel::FFindOccurrence(hand.model(), pConfig.value(QStringLiteral("HeldOccurrence")).toString());
    if (!held || !hand.area().contains(TeamHand::centre(held))) {
        hand.problem(QStringLiteral("the held occurrence is not in view"));
        return;
    }
    hand.Hand.drag(TeamHand::centre(held), TeamHand::centre(held) + QPoint(0, 48));
    vimotest::teamLog(QStringLiteral("saving"), {{QStringLiteral("model"), shared}});
    hand.command("actModelSave");
    // The save should not come back before the kill.
    vimotest::teamLog(QStringLiteral("save-returned"), {{QStringLiteral("model"), shared},
                                                        {QStringLiteral("changed"), hand.model() && hand.model()->Changed}});
    QTest::qWait(60000);
}

// A user who opens one model and logs what came up, then closes it.
inline void witnessRole(vimotest::TeamProgram& pProgram, const QJsonObject& pConfig)
{
    TeamHand hand(pProgram, pConfig);
    const QString model = pConfig.value(QStringLiteral("OpenModel")).toString();
    hand.session(pConfig.value(QStringLiteral("OpenProject")).toString(), model,
                 pConfig.value(QStringLiteral("OpenProject")).toString() == kTeamProject, 0);
}

// Runs the child's role in the program; the exit code.
inline int runChild()
{
    // A start-up refused ends the program with 1, which is what some roles wait for; the parent
    // judges the log.
    return vimotest::teamChildRun([](vimotest::TeamProgram& pProgram, const QJsonObject& pConfig) {
        const QString role = pConfig.value(QStringLiteral("Role")).toString();
        if (role == QLatin1String("editor"))
            editorRole(pProgram, pConfig);
        else if (role == QLatin1String("victim"))
            victimRole(pProgram, pConfig);
        else if (role == QLatin1String("witness"))
            witnessRole(pProgram, pConfig);
    });
}


// ---- the parent's side ------------------------------------------------------------------------------

// What a run did and which invariants it broke.
struct Report
{
    int Children = 0, Opens = 0, EditOpens = 0, ReadOnlyOpens = 0, Saves = 0, FailedSaves = 0, Projects = 0, Views = 0;
    qint64 SlowestOpenMs = 0, SlowestSaveMs = 0;
    double Minutes = 0;
    int StaleOpens = 0, SequenceBreaks = 0, LostUpdates = 0, SaveMismatches = 0, Refusals = 0, WrongHolders = 0,
        DuplicateRights = 0, LocksLeft = 0, PresenceLeft = 0;
    // Each broken invariant with what showed it; each step the children could not take.
    QStringList Faults, Problems;
    // Each user's first command once the server answered again after an outage, by the outage
    // ("drop", "restart"): how many, by command, how many told done, and each refused one with
    // its boxes.
    struct OutageFirsts
    {
        int Commands = 0, Done = 0;
        QMap<QString, int> ByCommand;
        QStringList Refused;
    };
    QMap<QString, OutageFirsts> AfterOutage;
    // How long each outage held the server away, in order ("restart 2345 ms").
    QStringList OutageTimes;
    // Models whose rows at the end are not those their last save told done left.
    int SavesLost = 0;
    // The edits that changed a window, by kind.
    QMap<QString, int> Edits;

    double savesPerMinute() const { return Minutes > 0 ? Saves / Minutes : 0; }
    // The first texts of the list, a line each, and how many more there are.
    static QString listed(const QStringList& pTexts, int pMost = 25)
    {
        QString text = pTexts.mid(0, pMost).join(u'\n');
        if (pTexts.size() > pMost)
            text += QStringLiteral("\n... and %1 more").arg(pTexts.size() - pMost);
        return text;
    }
    QString summary() const
    {
        return QStringLiteral("%1 users: %2 opens (%3 for editing, %4 read-only), %5 saves (%6 a minute), %7 failed; "
                              "slowest open %8 ms, slowest save %9 ms; %10 projects and %21 views; faults: %11 opens that showed "
                              "other rows than the repository held under the lock, %12 opens that did not show what the "
                              "holder before left, %13 rows a save wrote over another's, %14 saves whose rows differ "
                              "from the window, %15 \"no puede bloquear\" opens, %16 read-only opens naming no holder "
                              "of the time, %17 right ids given twice, %18 locks and %19 presence rows left; edits that changed a window: %20")
            .arg(Children)
            .arg(Opens)
            .arg(EditOpens)
            .arg(ReadOnlyOpens)
            .arg(Saves)
            .arg(savesPerMinute(), 0, 'f', 0)
            .arg(FailedSaves)
            .arg(SlowestOpenMs)
            .arg(SlowestSaveMs)
            .arg(Projects)
            .arg(StaleOpens)
            .arg(SequenceBreaks)
            .arg(LostUpdates)
            .arg(SaveMismatches)
            .arg(Refusals)
            .arg(WrongHolders)
            .arg(DuplicateRights)
            .arg(LocksLeft)
            .arg(PresenceLeft)
            .arg(editsText())
            .arg(Views);
    }
    // The outages' figures, a line each; empty without outages.
    QString outageText() const
    {
        QStringList lines;
        for (auto it = AfterOutage.begin(); it != AfterOutage.end(); ++it) {
            QStringList commands;
            for (auto c = it->ByCommand.begin(); c != it->ByCommand.end(); ++c)
                commands << QStringLiteral("%1 %2").arg(c.value()).arg(c.key());
            lines << QStringLiteral("after the %1: %2 first commands (%3), %4 told done, %5 refused")
                         .arg(it.key())
                         .arg(it->Commands)
                         .arg(commands.join(QStringLiteral(", ")))
                         .arg(it->Done)
                         .arg(it->Commands - it->Done);
            for (const QString& refused : it->Refused)
                lines << QStringLiteral("  refused: ") + refused;
        }
        if (!OutageTimes.isEmpty())
            lines << QStringLiteral("outages: %1; saves told done and lost: %2 (%3 whose rows differed from the window at "
                                    "once, %4 models that did not hold their last at the end)")
                         .arg(OutageTimes.join(QStringLiteral(", ")))
                         .arg(SaveMismatches + SavesLost)
                         .arg(SaveMismatches)
                         .arg(SavesLost);
        return lines.join(u'\n');
    }
    QString editsText() const
    {
        QStringList parts;
        for (auto it = Edits.begin(); it != Edits.end(); ++it)
            parts << QStringLiteral("%1 %2").arg(it.value()).arg(it.key());
        return parts.join(QStringLiteral(", "));
    }
};

// One user's time with a model window, from his click to the close.
struct Tenure
{
    QString Child, User, Model;
    bool Editing = false;
    // Opened read-only because a command of every model ran: the opening took the lock and gave
    // it back once it saw that command, between Start and Opened.
    bool GaveBackForSet = false;
    qint64 Start = 0, Opened = 0, End = std::numeric_limits<qint64>::max();
    QString Shown, Held, Released;
};

inline QString eventText(const QJsonObject& pEvent)
{
    return QString::fromUtf8(QJsonDocument(pEvent).toJson(QJsonDocument::Compact)).left(700);
}

// The invariants of a run whose children have all ended. pInitial holds each shared model's
// rows (their hash) before the run.
inline Report checkTeamRun(const std::vector<vimotest::TeamChildResult>& pChildren, vimotest::TeamRepository& pRepository,
                           const QMap<QString, QString>& pInitial)
{
    Report report;
    report.Children = int(pChildren.size());
    std::vector<Tenure> tenures;
    struct ReadOnly
    {
        QString Child, User;
        QJsonObject Event;
    };
    std::vector<ReadOnly> readOnly;
    // The commands of every model tried (a child's "set-command" events), from the click to the
    // end: one refused in the end holds the repository's name for a moment too.
    std::vector<std::pair<qint64, qint64>> setRuns;
    for (const vimotest::TeamChildResult& child : pChildren)
        for (const QJsonObject& e : child.eventsOf("set-command"))
            setRuns.emplace_back(e.value(QStringLiteral("t0")).toInteger(), e.value(QStringLiteral("end")).toInteger());
    qint64 first = std::numeric_limits<qint64>::max(), last = 0;
    for (const vimotest::TeamChildResult& child : pChildren) {
        if (!child.Ended || child.ExitCode != 0)
            report.Problems << QStringLiteral("%1 ended %2 (code %3):\n%4")
                                   .arg(child.Name, child.Killed ? QStringLiteral("killed") : QStringLiteral("badly"))
                                   .arg(child.ExitCode)
                                   .arg(child.OutputTail.right(1500));
        QString user;
        bool done = false;
        std::optional<size_t> open;
        for (const QJsonObject& e : child.Events) {
            const QString kind = e.value(QStringLiteral("kind")).toString();
            const qint64 t = e.value(QStringLiteral("t")).toInteger();
            const QString model = e.value(QStringLiteral("model")).toString();
            if (kind == QLatin1String("login")) {
                user = e.value(QStringLiteral("user")).toString();
                if (!e.value(QStringLiteral("ok")).toBool())
                    report.Problems << child.Name + QStringLiteral(" could not log in: ") + eventText(e);
                first = std::min(first, t);
            } else if (kind == QLatin1String("done")) {
                done = true;
                last = std::max(last, t);
            } else if (kind == QLatin1String("problem") || kind == QLatin1String("open-failed")) {
                report.Problems << child.Name + u' ' + kind + QStringLiteral(": ") + eventText(e);
            } else if (kind == QLatin1String("edit")) {
                if (e.value(QStringLiteral("done")).toBool())
                    ++report.Edits[e.value(QStringLiteral("what")).toString()];
            } else if (kind == QLatin1String("view")) {
                ++report.Views;
                const QJsonArray stored = e.value(QStringLiteral("stored")).toArray();
                if (!e.value(QStringLiteral("offered")).toBool() || !e.value(QStringLiteral("met")).toBool())
                    report.Problems << child.Name + QStringLiteral(" could not reach the view editor: ") + eventText(e);
                else if (!e.value(QStringLiteral("saved")).toBool() || stored.size() != 1)
                    report.Faults << child.Name + QStringLiteral(" could not create a view at the moment the others "
                                                                 "did: ")
                                         + eventText(e);
                else if (stored.at(0).toInt() != e.value(QStringLiteral("held")).toInt())
                    report.Faults << child.Name + QStringLiteral(" created a view whose editor holds another view's "
                                                                 "id: ")
                                         + eventText(e);
            } else if (kind == QLatin1String("project")) {
                ++report.Projects;
                if (!e.value(QStringLiteral("offered")).toBool())
                    report.Problems << child.Name + QStringLiteral(" could not create a project: ") + eventText(e);
                else if (!e.value(QStringLiteral("created")).toBool())
                    report.Faults << child.Name + QStringLiteral(" could not create a project at the moment the others "
                                                                 "did: ")
                                     + eventText(e);
            } else if (kind == QLatin1String("open-edit") || kind == QLatin1String("open-readonly")) {
                ++report.Opens;
                report.SlowestOpenMs = std::max(report.SlowestOpenMs, e.value(QStringLiteral("ms")).toInteger());
                Tenure tenure;
                tenure.Child = child.Name;
                tenure.User = user;
                tenure.Model = model;
                tenure.Editing = kind == QLatin1String("open-edit");
                tenure.GaveBackForSet = !tenure.Editing && e.value(QStringLiteral("reason")).toString() == QLatin1String("set");
                tenure.Start = e.value(QStringLiteral("t0")).toInteger(t);
                tenure.Opened = t;
                tenure.Shown = e.value(QStringLiteral("shown")).toString();
                tenure.Held = e.value(QStringLiteral("held")).toString();
                tenures.push_back(tenure);
                open = tenures.size() - 1;
                if (tenure.Editing) {
                    ++report.EditOpens;
                    if (!e.value(QStringLiteral("equal")).toBool()) {
                        ++report.StaleOpens;
                        report.Faults << child.Name + QStringLiteral(" opened for editing a window that shows other rows "
                                                                     "than the repository holds under its lock: ")
                                             + eventText(e);
                    }
                } else {
                    ++report.ReadOnlyOpens;
                    readOnly.push_back({child.Name, user, e});
                }
            } else if (kind == QLatin1String("save")) {
                ++report.Saves;
                report.SlowestSaveMs = std::max(report.SlowestSaveMs, e.value(QStringLiteral("ms")).toInteger());
                if (!e.value(QStringLiteral("equal")).toBool()) {
                    ++report.SaveMismatches;
                    report.Faults << child.Name + QStringLiteral(" was told its save succeeded, but the rows differ "
                                                                 "from its window: ")
                                         + eventText(e);
                }
                if (const QJsonArray lost = e.value(QStringLiteral("lost")).toArray(); !lost.isEmpty()) {
                    report.LostUpdates += int(lost.size());
                    report.Faults << child.Name + QStringLiteral(" saved its window's older rows over rows another "
                                                                 "user had saved: ")
                                         + eventText(e);
                }
            } else if (kind == QLatin1String("save-failed")) {
                ++report.FailedSaves;
                report.Faults << child.Name + QStringLiteral(" could not save while it held the model: ") + eventText(e);
            } else if (kind == QLatin1String("outage")) {
                Report::OutageFirsts& firsts = report.AfterOutage[e.value(QStringLiteral("outage")).toString()];
                const QString command = e.value(QStringLiteral("command")).toString();
                ++firsts.Commands;
                ++firsts.ByCommand[command];
                if (e.value(QStringLiteral("done")).toBool()) {
                    ++firsts.Done;
                } else {
                    QStringList boxes;
                    for (const QJsonValue& box : e.value(QStringLiteral("boxes")).toArray())
                        boxes << u'"' + box.toString().replace(QStringLiteral("\r\n"), QStringLiteral(" ")).simplified() + u'"';
                    firsts.Refused << QStringLiteral("%1 (%2): %3")
                                          .arg(child.Name, command,
                                               boxes.isEmpty() ? QStringLiteral("not done, no box") : boxes.join(QStringLiteral("; ")));
                    report.Faults << child.Name + QStringLiteral(" was refused his first command after the ")
                                         + e.value(QStringLiteral("outage")).toString() + QStringLiteral(": ") + eventText(e);
                }
            } else if (kind == QLatin1String("release") && open) {
                tenures[*open].Released = e.value(QStringLiteral("held")).toString();
            } else if (kind == QLatin1String("closed") && open) {
                tenures[*open].End = t;
                open.reset();
            }
        }
        if (!done && child.Ended)
            report.Problems << child.Name + QStringLiteral(" did not finish its run");
    }
    report.Minutes = last > first ? double(last - first) / 60000.0 : 0;

    // Read-only only while another user held the model, and he is the one named.
    for (const ReadOnly& r : readOnly) {
        const QString reason = r.Event.value(QStringLiteral("reason")).toString();
        const QString model = r.Event.value(QStringLiteral("model")).toString();
        if (reason == QLatin1String("refused")) {
            ++report.Refusals;
            report.Faults << r.Child + QStringLiteral(" was told \"no puede bloquear\" on a model that exists: ")
                                 + eventText(r.Event);
            continue;
        }
        const QString holder = r.Event.value(QStringLiteral("holder")).toString().section(u'|', 0, 0);
        const qint64 from = r.Event.value(QStringLiteral("t0")).toInteger(), to = r.Event.value(QStringLiteral("t")).toInteger();
        // Read-only because another user's command of every model ran then.
        if (reason == QLatin1String("set")) {
            const bool ran = std::any_of(setRuns.begin(), setRuns.end(),
                                         [&](const std::pair<qint64, qint64>& pRun) { return pRun.first <= to && pRun.second >= from; });
            if (!ran) {
                ++report.WrongHolders;
                report.Faults << r.Child + QStringLiteral(" opened read-only for a command of every model that was not tried then: ")
                                     + eventText(r.Event);
            }
            continue;
        }
        const bool holds = std::any_of(tenures.begin(), tenures.end(), [&](const Tenure& pTenure) {
            if (pTenure.Model != model || pTenure.User != holder || pTenure.User == r.User || pTenure.Start > to)
                return false;
            if (pTenure.Editing)
                return pTenure.End >= from;
            return pTenure.GaveBackForSet && pTenure.Opened >= from;
        });
        if (reason != QLatin1String("held") || !holds) {
            ++report.WrongHolders;
            report.Faults << r.Child + QStringLiteral(" opened read-only naming nobody who held the model then: ")
                                 + eventText(r.Event);
        }
    }

    // Each holder's window shows what the holder before him left.
    std::map<QString, std::vector<const Tenure*>> byModel;
    for (const Tenure& tenure : tenures)
        if (tenure.Editing)
            byModel[tenure.Model].push_back(&tenure);
    for (auto& [model, list] : byModel) {
        std::sort(list.begin(), list.end(), [](const Tenure* a, const Tenure* b) { return a->Opened < b->Opened; });
        QString left = pInitial.value(model);
        QString leftBy = QStringLiteral("the set-up");
        for (const Tenure* tenure : list) {
            if (!left.isEmpty() && tenure->Shown != left) {
                ++report.SequenceBreaks;
                report.Faults << QStringLiteral("%1 opened %2 for editing with rows %3, but %4 had left %5")
                                     .arg(tenure->Child, model, tenure->Shown, leftBy, left);
            }
            left = tenure->Released;
            leftBy = tenure->Child;
        }
    }

    const QStringList twice = pRepository.table(
        QStringLiteral("SELECT RightID, COUNT(*), GROUP_CONCAT(UserID ORDER BY UserID) FROM dbUserDatabase GROUP BY RightID "
                       "HAVING COUNT(*) > 1 ORDER BY RightID"));
    for (const QString& row : twice) {
        report.DuplicateRights += row.section(u'|', 1, 1).toInt() - 1;
        report.Faults << QStringLiteral("the right id %1 was given %2 times (%3)")
                             .arg(row.section(u'|', 0, 0), row.section(u'|', 1, 1), row.section(u'|', 2));
    }
    const QStringList locks =
        pRepository.table(QStringLiteral("SELECT ModelID, LastChangeUser FROM dbModel WHERE FlagOpen = 1 ORDER BY ModelID"));
    report.LocksLeft = int(locks.size());
    if (!locks.isEmpty())
        report.Faults << QStringLiteral("locks left after every user closed: ") + locks.join(QStringLiteral(", "));
    const QStringList presence = pRepository.table(QStringLiteral("SELECT UserID FROM dbUserWorking ORDER BY UserID"));
    report.PresenceLeft = int(presence.size());
    if (!presence.isEmpty())
        report.Faults << QStringLiteral("presence rows left after every user left: ") + presence.join(QStringLiteral(", "));
    return report;
}

// The rows of every shared model now, by their hashes.
inline QMap<QString, QString> sharedRows(vimotest::TeamRepository& pRepository, const Plan& pPlan)
{
    QMap<QString, QString> rows;
    for (int m = 0; m < pPlan.SharedObjects.size(); ++m)
        rows.insert(sharedModelOf(m), repositoryRows(pRepository.connection().database(), sharedModelOf(m)).hash());
    return rows;
}

// A whole run of the plan: the repository, the children (pProgram with pArguments runs one),
// the checks. pProblem tells why there was no run.
inline Report runTeam(const Plan& pPlan, const QString& pProgram, const QStringList& pArguments, QString* pProblem,
                      int pLimitSeconds = 0)
{
    Report report;
    vimotest::TeamRepository repository;
    QStringList passwords;
    if (const QString problem = writeTeamRepository(repository, pPlan, passwords); !problem.isEmpty()) {
        if (pProblem)
            *pProblem = problem;
        return report;
    }
    const QMap<QString, QString> initial = sharedRows(repository, pPlan);
    std::unique_ptr<vimotest::TcpStallProxy> network;
    if (pPlan.DelayMs > 0 || !pPlan.Outages.isEmpty()) {
        network = std::make_unique<vimotest::TcpStallProxy>(vimotest::mariaDb().host, vimotest::mariaDb().port);
        network->delay(pPlan.DelayMs);
    }
    vimotest::TeamRun run(pProgram, pArguments);
    for (int u = 0; u < pPlan.Users; ++u) {
        QJsonObject config = childConfig(QStringLiteral("editor"), pPlan, repository.database(), u, passwords[u]);
        if (network) {
            config.insert(QStringLiteral("Host"), network->host());
            config.insert(QStringLiteral("Port"), network->port());
        }
        if (!run.start(userOf(u), config)) {
            if (pProblem)
                *pProblem = QStringLiteral("a child did not start");
            return report;
        }
    }
    // The start-up and the last session of a large model come on top of the working time.
    const int limit = pLimitSeconds > 0 ? pLimitSeconds : pPlan.Seconds + 180;
    // Each outage once every user still running has his model open and changed; the users go on
    // once the server answers again.
    int outage = 0;
    QStringList outageTimes, outageProblems;
    const QDir marks(run.folder() + QStringLiteral("/barriers"));
    const auto outages = [&] {
        if (outage >= pPlan.Outages.size())
            return;
        for (int u = 0; u < pPlan.Users; ++u)
            if (run.running(userOf(u)) && !marks.exists(outageReadyMark(outage, userOf(u)) + QStringLiteral(".mark")))
                return;
        const QString kind = pPlan.Outages[outage];
        QElapsedTimer away;
        away.start();
        QString problem;
        if (kind == QLatin1String("drop"))
            network->cut();
        else if (kind == QLatin1String("restart"))
            problem = vimotest::serverRestart(repository.connection());
        else
            problem = QStringLiteral("no such outage");
        outageTimes << QStringLiteral("%1 %2 ms").arg(kind).arg(away.elapsed());
        if (!problem.isEmpty())
            outageProblems << kind + QStringLiteral(": ") + problem;
        QFile over(marks.filePath(outageOverMark(outage) + QStringLiteral(".mark")));
        over.open(QIODevice::WriteOnly);
        ++outage;
    };
    if (!run.wait(limit, outages) && pProblem)
        *pProblem = QStringLiteral("the children ran past %1 s and were killed").arg(limit);
    report = checkTeamRun(run.results(), repository, initial);
    report.Problems << outageProblems;
    if (pPlan.Outages.isEmpty())
        return report;
    report.OutageTimes = outageTimes;
    if (outage < pPlan.Outages.size())
        report.Problems << QStringLiteral("%1 of the %2 outages came").arg(outage).arg(pPlan.Outages.size());
    // No save told done is lost: each model holds at the end what its last told save left.
    std::map<QString, std::pair<qint64, QString>> lastLeft;
    for (const vimotest::TeamChildResult& child : run.results())
        for (const QJsonObject& e : child.eventsOf("release")) {
            auto& left = lastLeft[e.value(QStringLiteral("model")).toString()];
            if (e.value(QStringLiteral("t")).toInteger() >= left.first)
                left = {e.value(QStringLiteral("t")).toInteger(), e.value(QStringLiteral("held")).toString()};
        }
    for (const auto& [model, left] : lastLeft)
        if (const QString now = repositoryRows(repository.connection().database(), model).hash(); now != left.second) {
            ++report.SavesLost;
            report.Faults << QStringLiteral("%1 holds rows %2 at the end, but its last save told done left %3")
                                 .arg(model, now, left.second);
        }
    return report;
}

// ---- a user killed in the middle of a save ---------------------------------------------------------

struct KillReport
{
    QStringList Faults, Problems;
};

// The first event of the kind (on the model), if any.
inline std::optional<QJsonObject> firstEvent(const QList<QJsonObject>& pEvents, const char* pKind,
                                             const QString& pModel = QString())
{
    for (const QJsonObject& e : pEvents)
        if (e.value(QStringLiteral("kind")).toString() == QLatin1String(pKind)
            && (pModel.isEmpty() || e.value(QStringLiteral("model")).toString() == pModel))
            return e;
    return std::nullopt;
}

// The sessions of the database that wait on a statement that writes occurrences (the server
// shows some of them waiting for a row as running, so a write that runs long counts too).
inline int waitingWrites(vimotest::TeamRepository& pRepository)
{
    return pRepository
        .value(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST p LEFT JOIN information_schema.INNODB_TRX t "
                              "ON t.trx_mysql_thread_id = p.ID WHERE p.DB = '%1' AND p.ID <> CONNECTION_ID() AND "
                              "(t.trx_state = 'LOCK WAIT' OR (p.COMMAND IN ('Query', 'Execute') AND p.TIME_MS > 300 "
                              "AND p.INFO LIKE '%%dbObjectOcc%%'))")
                   .arg(pRepository.database()))
        .toInt();
}

// The open transactions of the database.
inline int openTransactions(vimotest::TeamRepository& pRepository)
{
    return pRepository
        .value(QStringLiteral("SELECT COUNT(*) FROM information_schema.INNODB_TRX t JOIN information_schema.PROCESSLIST p "
                              "ON p.ID = t.trx_mysql_thread_id WHERE p.DB = '%1'")
                   .arg(pRepository.database()))
        .toInt();
}

// A user saves his private model, opens the shared one, moves an object and saves while another
// session holds that object's row, and is killed while his save waits for it. Then, while his
// lock and presence are fresh, another user opens the model read-only naming him and his own
// login is refused in Spanish; once both are stale (aged as the database's clock counts), the
// other user takes the model over and sees the rows as they were before the killed save, and the
// killed user logs in again and finds his private model as he saved it.
inline KillReport runKilledSave(const QString& pProgram, const QStringList& pArguments)
{
    KillReport report;
    Plan plan;
    plan.Users = 2;
    plan.SharedObjects = {16};
    plan.PrivateModels = 1;
    plan.PrivateObjects = 8;
    plan.NewProjects = false;
    vimotest::TeamRepository repository;
    QStringList passwords;
    if (const QString problem = writeTeamRepository(repository, plan, passwords); !problem.isEmpty()) {
        report.Problems << problem;
        return report;
    }
    const QString victim = userOf(0), witness = userOf(1);
    const QString shared = sharedModelOf(0), own = privateModelOf(victim, 0);
    const QString heldOccurrence = QStringLiteral("S%1-0").arg(shared);
    const QSqlDatabase database = repository.connection().database();
    const ModelRows before = repositoryRows(database, shared);
    const auto childResults = [&report](const vimotest::TeamRun& pRun, const QString& pKilled) {
        for (const vimotest::TeamChildResult& child : pRun.results())
            if (child.Name != pKilled && (!child.Ended || child.ExitCode != 0))
                report.Problems << QStringLiteral("%1 ended badly (code %2):\n%3")
                                       .arg(child.Name)
                                       .arg(child.ExitCode)
                                       .arg(child.OutputTail.right(1500));
    };

    // Another session holds the row of the object the user will move, so that his save waits in
    // the middle of its transaction.
    QString savedOwn;
    {
        QSqlDatabase blocker = QSqlDatabase::cloneDatabase(database, QStringLiteral("team-blocker"));
        QSqlQuery hold(blocker);
        if (!blocker.open() || !hold.exec(QStringLiteral("START TRANSACTION"))
            || !hold.exec(QStringLiteral("SELECT ObjectOccID FROM dbObjectOcc WHERE ObjectOccID = '%1' FOR UPDATE")
                              .arg(heldOccurrence))) {
            report.Problems << QStringLiteral("the row could not be held: ") + hold.lastError().text();
            return report;
        }
        vimotest::TeamRun run(pProgram, pArguments);
        QJsonObject config = childConfig(QStringLiteral("victim"), plan, repository.database(), 0, passwords[0]);
        config.insert(QStringLiteral("HeldOccurrence"), heldOccurrence);
        run.start(QStringLiteral("victim"), config);
        bool killedWaiting = false, returned = false;
        run.wait(240, [&] {
            if (!run.running(QStringLiteral("victim")))
                return;
            const QList<QJsonObject> events = run.events(QStringLiteral("victim"));
            returned = firstEvent(events, "save-returned").has_value();
            if (firstEvent(events, "saving") && (returned || waitingWrites(repository) > 0)) {
                killedWaiting = !returned;
                run.kill(QStringLiteral("victim"));
            }
        });
        hold.exec(QStringLiteral("ROLLBACK"));
        hold = QSqlQuery();
        blocker.close();
        blocker = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("team-blocker"));
        childResults(run, QStringLiteral("victim"));
        const QList<QJsonObject> events = run.events(QStringLiteral("victim"));
        if (const std::optional<QJsonObject> save = firstEvent(events, "save", own); save && save->value(QStringLiteral("equal")).toBool())
            savedOwn = save->value(QStringLiteral("rows")).toString();
        else
            report.Problems << QStringLiteral("the private model was not saved before the kill");
        if (!firstEvent(events, "open-edit", shared))
            report.Problems << QStringLiteral("the shared model was not opened for editing");
        if (returned)
            report.Problems << QStringLiteral("the save came back while another session held a row it writes");
        else if (!killedWaiting)
            report.Problems << QStringLiteral("the user was not killed in the middle of his save");
    }
    // The server rolls the killed connection's transaction back once it sees the connection go.
    QDeadlineTimer gone(30000);
    while (openTransactions(repository) > 0 && !gone.hasExpired())
        QTest::qWait(50);
    if (repositoryRows(database, shared) != before)
        report.Faults << QStringLiteral("the killed save left rows behind: ")
                             + rowDifferences(repositoryRows(database, shared), before).join(QStringLiteral("; "));
    const QString lock = repository.value(QStringLiteral("SELECT CONCAT(FlagOpen, '|', LastChangeUser) FROM dbModel WHERE "
                                                         "ModelID = '%1'").arg(shared)).toString();
    if (lock != QStringLiteral("1|") + victim)
        report.Faults << QStringLiteral("the killed user's lock is not in the model's row: ") + lock;
    if (repository.value(QStringLiteral("SELECT COUNT(*) FROM dbUserWorking WHERE UserID = '%1'").arg(victim)).toInt() != 1)
        report.Problems << QStringLiteral("the killed user's presence row is missing");

    QJsonObject witnessConfig = childConfig(QStringLiteral("witness"), plan, repository.database(), 1, passwords[1]);
    witnessConfig.insert(QStringLiteral("OpenProject"), kTeamProject);
    witnessConfig.insert(QStringLiteral("OpenModel"), shared);
    const QString refusal = QStringLiteral("El usuario ") + victim + QStringLiteral(" ya está conectado al sistema VIMO.");
    {
        // While his lock and presence are fresh.
        vimotest::TeamRun run(pProgram, pArguments);
        run.start(QStringLiteral("witness"), witnessConfig);
        run.start(QStringLiteral("again"), childConfig(QStringLiteral("login"), plan, repository.database(), 0, passwords[0]));
        run.wait(240);
        childResults(run, QString());
        const std::optional<QJsonObject> open = firstEvent(run.events(QStringLiteral("witness")), "open-readonly", shared);
        if (!open || open->value(QStringLiteral("reason")).toString() != QLatin1String("held")
            || open->value(QStringLiteral("holder")).toString().section(u'|', 0, 0) != victim)
            report.Faults << QStringLiteral("while the killed user's lock is fresh the model did not open read-only naming "
                                            "him: ")
                                 + (open ? eventText(*open) : QStringLiteral("no read-only open"));
        const std::optional<QJsonObject> login = firstEvent(run.events(QStringLiteral("again")), "login");
        if (!login || login->value(QStringLiteral("ok")).toBool()
            || !QJsonDocument(login->value(QStringLiteral("messages")).toArray()).toJson().contains(refusal.toUtf8()))
            report.Faults << QStringLiteral("while his presence is fresh the killed user's login was not refused with "
                                            "the Spanish message: ")
                                 + (login ? eventText(*login) : QStringLiteral("no login"));
    }
    // Both stale, by the database's clock.
    repository.exec(QStringLiteral("UPDATE dbModel SET LastChangeDate = NOW() - INTERVAL %1 SECOND WHERE ModelID = '%2'")
                        .arg(kModelLockStaleSeconds + 30)
                        .arg(shared));
    repository.exec(QStringLiteral("UPDATE dbUserWorking SET DateLast = NOW() - INTERVAL 600 SECOND WHERE UserID = '%1'")
                        .arg(victim));
    {
        vimotest::TeamRun run(pProgram, pArguments);
        run.start(QStringLiteral("witness"), witnessConfig);
        QJsonObject again = childConfig(QStringLiteral("witness"), plan, repository.database(), 0, passwords[0]);
        again.insert(QStringLiteral("OpenProject"), privateProjectOf(victim));
        again.insert(QStringLiteral("OpenModel"), own);
        run.start(QStringLiteral("again"), again);
        run.wait(240);
        childResults(run, QString());
        const std::optional<QJsonObject> open = firstEvent(run.events(QStringLiteral("witness")), "open-edit", shared);
        if (!open || !open->value(QStringLiteral("equal")).toBool()
            || open->value(QStringLiteral("shown")).toString() != before.hash())
            report.Faults << QStringLiteral("the stale lock was not taken over with the rows from before the killed "
                                            "save: ")
                                 + (open ? eventText(*open) : QStringLiteral("no open for editing"));
        const std::optional<QJsonObject> login = firstEvent(run.events(QStringLiteral("again")), "login");
        if (!login || !login->value(QStringLiteral("ok")).toBool())
            report.Faults << QStringLiteral("once his presence is stale the killed user still cannot log in: ")
                                 + (login ? eventText(*login) : QStringLiteral("no login"));
        const std::optional<QJsonObject> mine = firstEvent(run.events(QStringLiteral("again")), "open-edit", own);
        if (!mine || mine->value(QStringLiteral("rows")).toString() != savedOwn || savedOwn.isEmpty())
            report.Faults << QStringLiteral("the killed user's private model is not as he saved it: ")
                                 + (mine ? eventText(*mine) : QStringLiteral("not opened for editing"));
    }
    if (const QStringList locks = repository.table(QStringLiteral("SELECT ModelID FROM dbModel WHERE FlagOpen = 1"));
        !locks.isEmpty())
        report.Faults << QStringLiteral("locks left: ") + locks.join(QStringLiteral(", "));
    if (const QStringList presence = repository.table(QStringLiteral("SELECT UserID FROM dbUserWorking")); !presence.isEmpty())
        report.Faults << QStringLiteral("presence rows left: ") + presence.join(QStringLiteral(", "));
    return report;
}

}  // namespace teamtest
