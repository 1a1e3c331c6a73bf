#pragma once

// Commands that write every model of a team's repository (the colour themes of the methodology
// editor, the internal menu's repairs of every model) in the team's programs (TeamAtOnce.h): the
// users' models they write, the clicks that start them as an administrator gives them, what the
// wait window said meanwhile, and each run logged as a "set-command" event for checkTeamRun.

#include "TeamAtOnce.h"

#include "core/FormWriterWait.h"
#include "methodeditor/FormMethodObject.h"
#include "support/ModalSupport.h"

#include <QLabel>
#include <QTimer>

namespace teamtest {

inline const QString kThemeDone =
    QStringLiteral("Objetos de todos los proyectos han sido actualizados \r\n\r\n de acuerdo con los estándares del tema de color");
inline const QString kSizeColourEntry = QStringLiteral("All objects - Apply default Size and Color (except pools and lanes)");
inline constexpr int kTeamTaskType = 190, kTeamGatewayType = 151;

// A model of the user's own: pObjects tasks and gateways on a grid, joined along each row, the
// first half of them (in the window's order) of one type and the rest of the other, so that a
// save takes the rows of both types in the order the window has them.
inline bool writeTeamUserModel(AdoQuery* pQuery, int pFlow, const QString& pGroupID, const QString& pModelID, int pObjects,
                               bool pGatewaysFirst)
{
    const QString user = QStringLiteral("preparacion"), machine = QStringLiteral("pc");
    if (!kfgInsertModel(pQuery, pModelID, pGroupID, QString(), QStringLiteral("Propio"), 150, 1, QString(), user, machine)
        || kfgQueryExec(pQuery,
                        QStringLiteral("UPDATE dbModel SET Bench1Value=100, Bench2Value=0, Bench3Value=0 WHERE ModelID=:ModelID"),
                        {{QStringLiteral("ModelID"), pModelID}})
               != 1)
        return false;
    constexpr int columns = 5;
    for (int i = 0; i < pObjects; ++i) {
        const bool gateway = (i < pObjects / 2) == pGatewaysFirst;
        const int type = gateway ? kTeamGatewayType : kTeamTaskType;
        const QString occ = QStringLiteral("S%1-%2").arg(pModelID).arg(i);
        const QString id = QStringLiteral("O%1-%2").arg(pModelID).arg(i);
        const int x = 64 + (i % columns) * 256 + (gateway ? 48 : 0), y = 64 + (i / columns) * 176 + (gateway ? 8 : 0);
        if (!kfgInsertObject(pQuery, id, pGroupID, QStringLiteral("Paso %1").arg(i), type, QString(), QString(), user, machine, 2)
            || !kfgInsertObjOcc(pQuery, occ, type, id, pModelID, x, y, gateway ? 64 : 160, gateway ? 64 : 80, 0, -1, -1, -1, user,
                                machine, i, 0))
            return false;
        if (i % columns == 0)
            continue;
        const QString cxn = QStringLiteral("C%1-%2").arg(pModelID).arg(i);
        if (!kfgInsertConnector(pQuery, cxn, pGroupID, QString(), pFlow, QStringLiteral("O%1-%2").arg(pModelID).arg(i - 1), id, user,
                                machine)
            || !kfgInsertCxnOcc(pQuery, cxn + QStringLiteral("-occ"), cxn, pModelID, QStringLiteral("S%1-%2").arg(pModelID).arg(i - 1),
                                occ, 50, eDockRightMiddle, eDockLeftMiddle))
            return false;
    }
    return true;
}

// A team's repository with the administrator's password pAdministrator and the team's profile:
// pUsers users, each with a project of his own holding his model (writeTeamUserModel: the first's
// tasks come first in his window, the second's gateways), and the project "DFILL" with its group
// "GFILL" for the models nobody opens. pPasswords gets the users' passwords, pFlow the relationship
// type that joins two tasks. Empty on success, else why not.
inline QString writeTeamOwnModels(vimotest::TeamRepository& pRepository, const QString& pAdministrator, int pUsers,
                                  QStringList& pPasswords, int& pFlow)
{
    pPasswords.clear();
    if (QString problem = createTeamRepository(pRepository, pAdministrator, pFlow); !problem.isEmpty())
        return problem;
    AdoQuery query(&pRepository.connection());
    const QString user = QStringLiteral("preparacion"), machine = QStringLiteral("pc");
    AdoTransaction transaction(pRepository.connection());
    for (int u = 0; u < pUsers; ++u) {
        const QString id = userOf(u), project = privateProjectOf(id), group = QStringLiteral("GP-") + id;
        pPasswords << newPassword();
        if (!pRepository.addUser(id, pPasswords.back(), kTeamProfile)
            || !kfgInsertDatabase(&query, project, QStringLiteral("Privado ") + id, QString(), user, machine)
            || !kfgInsertGroup(&query, group, QStringLiteral("Mis modelos"), project, QString(), user, machine)
            || !pRepository.addProjectView(id, kTeamProfile, project)
            || !writeTeamUserModel(&query, pFlow, group, privateModelOf(id, 0), 20, u % 2 == 1))
            return QStringLiteral("user %1 not written").arg(id);
    }
    if (!kfgInsertDatabase(&query, QStringLiteral("DFILL"), QStringLiteral("Otros"), QString(), user, machine)
        || !kfgInsertGroup(&query, QStringLiteral("GFILL"), QStringLiteral("Otros"), QStringLiteral("DFILL"), QString(), user, machine))
        return QStringLiteral("the other project not written");
    transaction.cCommit();
    return QString();
}

// The tasks' and gateways' default sizes, the size of their occurrences in writeTeamUserModel.
inline bool writeTeamTypeSizes(vimotest::TeamRepository& pRepository)
{
    return pRepository.exec(QStringLiteral("UPDATE dbObjectType SET SizeX = 160, SizeY = 80 WHERE ObjectType = %1").arg(kTeamTaskType))
           && pRepository.exec(QStringLiteral("UPDATE dbObjectType SET SizeX = 64, SizeY = 64 WHERE ObjectType = %1").arg(kTeamGatewayType));
}

// The repository of a team's commands of every model: the team's profile and pUsers users, each
// with a project of his own holding his model at its types' sizes in a fill and border of no theme
// (writeTeamOwnModels); a project of pFillModels other models nobody opens, MZ001 and on, of
// pFillOccurrences tasks and gateways in all, off their types' sizes and colours (with pCost, a
// trigger makes each cost the server a quarter of a millisecond, as a large repository's do); the
// methodology user pThemeUser with every right. pPasswords: the users', the methodology user's,
// the administrator's.
inline QString writeTeamSetWorld(vimotest::TeamRepository& pRepository, int pUsers, const QString& pThemeUser, int pFillModels,
                                 int pFillOccurrences, bool pCost, QStringList& pPasswords)
{
    const QString administrator = newPassword();
    int flow = 0;
    if (QString problem = writeTeamOwnModels(pRepository, administrator, pUsers, pPasswords, flow); !problem.isEmpty())
        return problem;
    QList<int> everyRight;
    for (int right = 1; right <= 45; ++right)
        everyRight << right;
    pPasswords << newPassword();
    if (!pRepository.addProfile(QStringLiteral("Metodologia"), everyRight)
        || !pRepository.addUser(pThemeUser, pPasswords.back(), QStringLiteral("Metodologia")))
        return QStringLiteral("the methodology user not written");
    pPasswords << administrator;
    const QString types = QStringLiteral("CASE WHEN seq MOD 2 = 1 THEN %1 ELSE %2 END").arg(kTeamGatewayType).arg(kTeamTaskType);
    const int perModel = pFillOccurrences / pFillModels;
    const bool written =
        writeTeamTypeSizes(pRepository)
        && pRepository.exec(QStringLiteral("UPDATE dbObjectOcc SET Color = 7, BorderColor = 9, BorderStyle = 4"))
        && pRepository.exec(QStringLiteral("INSERT INTO dbModel (ModelID, GroupID, Name, ModelType, ModelLevel, Width, Height, FlagOpen) "
                                           "SELECT CONCAT('MZ', LPAD(seq, 3, '0')), 'GFILL', CONCAT('Otro ', seq), 150, 1, 2000, 2000, 0 "
                                           "FROM seq_1_to_%1")
                                .arg(pFillModels))
        && pRepository.exec(QStringLiteral("INSERT INTO dbObject (ObjectID, GroupID, ObjectType, Name, FlagOpen) SELECT "
                                           "CONCAT('OZ', seq), 'GFILL', %1, CONCAT('Otro ', seq), 0 FROM seq_1_to_%2")
                                .arg(types)
                                .arg(pFillOccurrences))
        && pRepository.exec(QStringLiteral("INSERT INTO dbObjectOcc (ObjectOccID, ObjectID, ModelID, ObjectOccType, PositionX, "
                                           "PositionY, SizeX, SizeY, Color, ColorLaneHead, BorderColor, BorderStyle, FlagOpen) SELECT "
                                           "CONCAT('SZ', seq), CONCAT('OZ', seq), CONCAT('MZ', LPAD(1 + (seq - 1) DIV %1, 3, '0')), %2, "
                                           "seq MOD 1000, 0, 10, 10, 7, 8, 9, 4, 0 FROM seq_1_to_%3")
                                .arg(perModel)
                                .arg(types)
                                .arg(pFillOccurrences))
        && (!pCost
            || pRepository.exec(QStringLiteral("CREATE TRIGGER set_fill_cost BEFORE UPDATE ON dbObjectOcc FOR EACH ROW BEGIN IF "
                                               "NEW.ModelID LIKE 'MZ%' THEN SET @set_fill_cost = SLEEP(0.00025); END IF; END")));
    return written ? QString() : QStringLiteral("the other occurrences not written");
}

// The occurrences that do not hold their type's style as its row gives it (titles and free
// shapes aside, which a theme leaves), of the models whose id begins with pModels or of all.
inline QString themeOffStyle(const QString& pModels = QString())
{
    return QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc o JOIN dbObjectType t ON t.ObjectType = o.ObjectOccType WHERE "
                          "o.ObjectOccType NOT IN (82, 83, 84, 85, 86, 87, 88, 89, 93, 94, 95, 96, 97, 98, 99, 109) %1"
                          "AND NOT (o.Color <=> t.Color AND o.BorderColor <=> t.BorderColor AND o.BorderStyle <=> CASE "
                          "WHEN t.DrawShadow <> 0 AND t.Draw3D <> 0 THEN 1 WHEN t.DrawShadow <> 0 THEN 2 WHEN t.Draw3D <> 0 "
                          "THEN 3 ELSE 4 END)")
        .arg(pModels.isEmpty() ? QString() : QStringLiteral("AND o.ModelID LIKE '%1%' ").arg(pModels));
}

// The occurrences whose size or fill is not their type's default (pools and lanes aside).
inline QString defaultSizeColourOff()
{
    return QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc s INNER JOIN dbObject o ON o.ObjectID = s.ObjectID INNER JOIN "
                          "dbObjectType t ON t.ObjectType = o.ObjectType WHERE o.ObjectType NOT IN (145, 146, 147, 148) AND "
                          "(s.SizeX <> t.SizeX OR s.SizeY <> t.SizeY OR s.Color <> (t.ColorR & 255) + 256 * (t.ColorG & 255) + "
                          "65536 * (t.ColorB & 255))");
}

// The methodology editor opened by its ribbon command (the security tab, then its button) as a
// person clicks them, pWork run inside it, then closed with its close image; logged as an
// "editor" event with whether the command was offered and the editor shown. pFromItsLoop: pWork
// runs from the editor's own loop, after the test's timer found it, as a person's clicks come: a
// command run inside a timer's tick is the program's own work, whose waits the program bounds (no
// wait past the server's lock-wait time-out, for one).
inline void inMethodEditor(TfrmMDI* pWindow, const std::function<void(TfrmMethodObject*)>& pWork, bool pFromItsLoop = false)
{
    bool shown = false;
    vimotest::onModal<TfrmMethodObject>(pWindow, [&shown, pWork, pFromItsLoop](TfrmMethodObject* pEditor) {
        shown = true;
        const auto work = [pEditor, pWork] {
            vimotest::activate(pEditor);
            pWork(pEditor);
            if (pEditor->isVisible())
                QTest::mouseClick(pEditor->imgClose, Qt::LeftButton, {}, pEditor->imgClose->rect().center());
        };
        if (pFromItsLoop)
            QMetaObject::invokeMethod(pEditor, work, Qt::QueuedConnection);
        else
            work();
    });
    auto* button = pWindow->findChild<QToolButton*>(QStringLiteral("btnMvimoMethodology"));
    int tab = -1;
    for (int i = 0; button && i < pWindow->pagSubmenu->count(); ++i)
        if (pWindow->pagSubmenu->widget(i)->isAncestorOf(button))
            tab = i;
    if (tab >= 0)
        QTest::mouseClick(pWindow->MenuTitlePanels[size_t(tab)], Qt::LeftButton);
    QApplication::processEvents();
    const bool offered = tab >= 0 && button->isEnabled() && button->isVisible();
    if (offered)
        QTest::mouseClick(button, Qt::LeftButton);
    vimotest::teamLog(QStringLiteral("editor"), {{QStringLiteral("offered"), offered}, {QStringLiteral("shown"), shown}});
}

// The entry of the internal menu's "Database direct actions" clicked, from the support tab's
// "Hald" button, as the administrator clicks them; false without the button. pFromItsLoop: the
// entry's click comes from the menu's own loop (vimotest::clickMenuEntry).
inline bool clickDatabaseAction(TfrmMDI* pWindow, const QString& pEntry, bool pFromItsLoop = false)
{
    auto* button = pWindow->findChild<QToolButton*>(QStringLiteral("btnHaldTools"));
    if (!button)
        return false;
    vimotest::clickMenuEntry(pWindow, QStringLiteral("Database direct actions"),
                             [pWindow, pEntry, pFromItsLoop] { vimotest::clickMenuEntry(pWindow, pEntry, {}, pFromItsLoop); });
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
    return true;
}

// One command of every model started by pClick, logged as a "set-command" event: pWhat, the
// click's time (t0) and the end, the boxes it showed, whether it ran (pRan, from them), what the
// wait window said meanwhile (each text once), pFields and what pAfter adds once it has ended.
// The event.
inline QJsonObject runSetCommand(vimotest::TeamProgram& pProgram, const QString& pWhat, const std::function<void()>& pClick,
                                 const std::function<bool(const QStringList&)>& pRan, QJsonObject pFields = {},
                                 const std::function<void(QJsonObject&)>& pAfter = {})
{
    QStringList waited;
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const TfrmWriterWait* wait = kfgWriterWaitWindow();
        // The seconds it counts left out: the same text once.
        const QString text = wait && wait->isVisible() ? wait->lblWork->text().section(u'\n', 0, 0) : QString();
        if (!text.isEmpty() && !waited.contains(text))
            waited << text;
    });
    watch.start();
    const qsizetype before = pProgram.Messages.size();
    const qint64 started = vimotest::teamNow();
    pClick();
    const qint64 ended = vimotest::teamNow();
    watch.stop();
    const QStringList messages = pProgram.Messages.mid(before);
    pFields.insert(QStringLiteral("what"), pWhat);
    pFields.insert(QStringLiteral("t0"), started);
    pFields.insert(QStringLiteral("end"), ended);
    pFields.insert(QStringLiteral("messages"), jsonList(messages));
    pFields.insert(QStringLiteral("ran"), pRan(messages));
    pFields.insert(QStringLiteral("waited"), jsonList(waited));
    if (pAfter)
        pAfter(pFields);
    vimotest::teamLog(QStringLiteral("set-command"), pFields);
    return pFields;
}

// A user who moves objects of his own model, as long as the marks pUntil are not all set and
// once more after: his model opened by clicks (read-only while another's command of every model
// runs, then looked at and closed), an object dragged and saved, and closed (TeamHand::session),
// with a pause of pPauseMs to twice that between the sessions; for pSeconds at the most.
inline void teamDragUser(vimotest::TeamProgram& pProgram, const QJsonObject& pConfig, const QStringList& pUntil, int pPauseMs,
                         int pSeconds = 240)
{
    TeamHand hand(pProgram, pConfig);
    hand.DragsOnly = true;
    const QString model = configList(pConfig, "PrivateModels").value(0);
    const QString project = privateProjectOf(pConfig.value(QStringLiteral("User")).toString());
    const auto done = [&] {
        return std::all_of(pUntil.begin(), pUntil.end(), [](const QString& pMark) { return vimotest::teamMarked(pMark); });
    };
    QDeadlineTimer deadline(qint64(pSeconds) * 1000);
    for (bool last = false; !last && !deadline.hasExpired();) {
        last = done();
        hand.session(project, model, false, 1);
        if (hand.model()) {
            hand.problem(QStringLiteral("a model window stayed open"));
            return;
        }
        QTest::qWait(pPauseMs + hand.pick(pPauseMs));
    }
}

}  // namespace teamtest
