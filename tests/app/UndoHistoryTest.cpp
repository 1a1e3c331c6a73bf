// The undo history as the user meets it: sequences of moves, deletes, pastes, pattern builds,
// undos and redos typed and clicked into the main window. Every sequence runs twice on the same
// fixture, once with the history keeping whole-model snapshots and once as it keeps it normally;
// after every step the two windows (every control with its properties and order, the selection,
// the changed mark, the undo and redo commands) and the repository's rows must be the same.
#include "ModelInputWorld.h"

#include "diagram/comTCxn.h"
#include "editor/FormEditConnector.h"
#include "editor/FormEditObject.h"
#include "editor/FormInsertConnection.h"
#include "editor/kClassEditorServices.h"
#include "editor/kClassUndoStack.h"
#include "platform/AdoWholeRun.h"
#include "support/OtherWriter.h"
#include "support/ServerEnds.h"
#include "support/SqlRows.h"

#include <QAction>
#include <QLabel>
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>

#include <array>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace modelinputtest {
namespace {

// Ids made while the test runs differ between two runs: each one is named by the order in which
// the dumps first meet it.
struct IdNames
{
    QHash<QString, QString> Names;
    QString operator()(const QString& pText)
    {
        static const QRegularExpression guid(QStringLiteral(
            "\\{[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\}"));
        QString result = pText;
        QRegularExpressionMatch match;
        qsizetype from = 0;
        while ((match = guid.match(result, from)).hasMatch()) {
            const QString id = match.captured(0);
            auto it = Names.find(id);
            if (it == Names.end())
                it = Names.insert(id, QStringLiteral("<id%1>").arg(Names.size() + 1));
            result.replace(match.capturedStart(0), id.size(), it.value());
            from = match.capturedStart(0) + it.value().size();
        }
        return result;
    }
};

QString money(const Currency& pValue)
{
    return QString::number(pValue.units());
}

// What the user sees and what the next steps depend on, control by control in control order.
QStringList windowState(InputWorld& pWorld, IdNames& pIds)
{
    TfrmModel* m = pWorld.model;
    QStringList lines;
    const auto occOf = [&](const comTObj* pObject) { return pObject ? pIds(pObject->cObjectOccID) : QStringLiteral("-"); };
    lines << QStringLiteral("window changed=%1 pressed=%2 zoom=%3 scroll=%4,%5 current=%6 status=%7")
                 .arg(m->Changed)
                 .arg(m->ObjectButtonDown)
                 .arg(m->Zoom)
                 .arg(m->HorzScrollBar->value())
                 .arg(m->VertScrollBar->value())
                 .arg(m->cHolds(m->CurrentObject) ? occOf(m->CurrentObject) : QStringLiteral("-"))
                 .arg(pIds(m->StatusText));
    for (int i = 0; i < m->cControlCount(); ++i) {
        if (const comTObj* o = m->cObjectAt(i)) {
            lines << QStringLiteral("obj %1 def=%2 type=%3/%4 name=%5 show=%6 namepos=%7 z=%8 at=%9,%10 size=%11x%12")
                         .arg(occOf(o), pIds(o->cObjectID))
                         .arg(o->cObjectType())
                         .arg(o->cObjOccType)
                         .arg(o->cName)
                         .arg(o->cDisplayName)
                         .arg(int(o->cNamePosition()))
                         .arg(o->cZOrder)
                         .arg(o->Left)
                         .arg(o->Top)
                         .arg(o->Width)
                         .arg(o->Height)
                  + QStringLiteral(" meta=%1x%2/%3 lane=%4 colours=%5,%6,%7,%8 border=%9,%10,%11,%12")
                        .arg(o->cMetaWidth)
                        .arg(o->cMetaHeight)
                        .arg(o->cMetaLane)
                        .arg(o->cSizeLane)
                        .arg(o->cColor)
                        .arg(o->cHeadColor)
                        .arg(o->cBorderColor())
                        .arg(o->cFontColor)
                        .arg(int(o->cBorderLine))
                        .arg(o->cBorderSize)
                        .arg(o->cBorderShadow)
                        .arg(o->cBorderFuzzy)
                  + QStringLiteral(" font=%1,%2,%3,%4 sel=%5,%6 marked=%7 visible=%8")
                        .arg(o->cFontName())
                        .arg(o->cFontSize)
                        .arg(o->cFontBold)
                        .arg(o->cFontItalic)
                        .arg(o->cSelected())
                        .arg(o->cFirstSelected)
                        .arg(o->cPositionChanged)
                        .arg(o->Visible);
        } else if (const comTCxn* c = m->cConnectorAt(i)) {
            int count = 0;
            std::array<QPoint, 6> points;
            c->cReadPoints(count, points);
            QStringList route;
            for (int p = 0; p < count && p < 6; ++p)
                route << QStringLiteral("%1,%2").arg(points[size_t(p)].x()).arg(points[size_t(p)].y());
            lines << QStringLiteral("cxn %1 def=%2 type=%3 ends=%4:%5>%6:%7 spot=%8 line=%9 name=%10")
                         .arg(pIds(c->cConnectorOccID), pIds(c->cConnectorID))
                         .arg(c->cConnectorType())
                         .arg(occOf(c->cOrigin()))
                         .arg(c->cOriginDock)
                         .arg(occOf(c->cDestiny()))
                         .arg(c->cDestinyDock)
                         .arg(c->cHotSpotPercent())
                         .arg(int(c->cLineStyle))
                         .arg(c->cName)
                  + QStringLiteral(" desc=%1 namepos=%2 values=%3,%4,%5 sel=%6 marked=%7 route=%8")
                        .arg(c->cDescription)
                        .arg(c->cNamePosition())
                        .arg(money(c->cValueFTE), money(c->cValueQuantity), money(c->cValueProbability))
                        .arg(c->cSelected())
                        .arg(c->cPositionChanged)
                        .arg(route.join(u' '));
        }
    }
    TfrmMDI& main = pWorld.main();
    const kClassUndoStack& undo = main.EditorServices.UndoStack;
    for (const char* name : {"actEditUndo", "actEditRedo"}) {
        const QAction* action = main.cAction(QLatin1String(name));
        lines << QStringLiteral("%1 enabled=%2 text=%3 hint=%4")
                     .arg(QLatin1String(name))
                     .arg(action->isEnabled())
                     .arg(action->text(), action->statusTip());
    }
    lines << QStringLiteral("history count=%1 position=%2 undo=%3 redo=%4 palette=%5 status=%6")
                 .arg(undo.cGetCount())
                 .arg(undo.Position)
                 .arg(undo.cCanUndo())
                 .arg(undo.cCanRedo())
                 .arg(main.pnlObjFloating->isVisible())
                 .arg(pIds(main.staPanels[4]->text()));
    return lines;
}

// The model's rows as they stand, without the moments of change (two runs differ there).
QStringList rowsState(InputWorld& pWorld, IdNames& pIds)
{
    AdoConnection* connection = pWorld.services().pConnection;
    QStringList lines;
    const struct
    {
        const char* Table;
        const char* Where;
    } tables[] = {
        {"dbObjectOcc", "ModelID = 'M1'"},
        {"dbConnectorOcc", "ModelID = 'M1'"},
        {"dbObject", "GroupID = 'G1'"},
        {"dbConnector", "GroupID = 'G1'"},
    };
    for (const auto& t : tables) {
        QStringList rows;
        try {
            AdoQuery query(connection);
            query.SetSQL(QStringLiteral("SELECT * FROM %1 WHERE %2").arg(QLatin1String(t.Table), QLatin1String(t.Where)));
            query.Open();
            for (; !query.Eof(); query.Next()) {
                QStringList row;
                for (int i = 0; i < query.FieldCount(); ++i) {
                    AdoField* field = query.Fields(i);
                    if (field->FieldName().contains(QLatin1String("Date"), Qt::CaseInsensitive))
                        continue;
                    row << field->FieldName() + u'='
                               + (field->IsNull() ? QStringLiteral("<NULL>") : pIds(field->AsString()));
                }
                rows << QLatin1String(t.Table) + u' ' + row.join(u' ');
            }
        } catch (const std::exception& error) {
            ADD_FAILURE() << t.Table << ": " << error.what();
        }
        rows.sort();
        lines << rows;
    }
    return lines;
}

// One run of a sequence: the states after every step, each headed by the step's name.
using Step = std::pair<QString, std::function<void(InputWorld&)>>;
using Sequence = std::function<std::vector<Step>(InputWorld&)>;

// Model M1 of the fixture with two more objects: a task whose size lies off the 16-pixel grid
// and whose z-order is beyond the stacked range, and a gateway below every layer, both joined.
void addUndoFixture(InputWorld& pWorld)
{
    AdoQuery* q = &pWorld.services().qryMain;
    const QString u = QStringLiteral("ana"), pc = QStringLiteral("pc");
    ASSERT_TRUE(kfgInsertObject(q, QStringLiteral("OWIDE"), QStringLiteral("G1"), QStringLiteral("Wide task"), 190,
                                QString(), QString(), u, pc, 2));
    ASSERT_TRUE(kfgInsertObjOcc(q, QStringLiteral("SWIDE"), 190, QStringLiteral("OWIDE"), QStringLiteral("M1"), 560, 320,
                                170, 70, 0, -1, -1, -1, u, pc, 99999, 0));
    ASSERT_TRUE(kfgInsertObject(q, QStringLiteral("OGATE"), QStringLiteral("G1"), QStringLiteral("Enough?"), 151,
                                QString(), QString(), u, pc, 2));
    ASSERT_TRUE(kfgInsertObjOcc(q, QStringLiteral("SGATE"), 151, QStringLiteral("OGATE"), QStringLiteral("M1"), 880, 320,
                                64, 64, 0, -1, -1, -1, u, pc, -99999, 0));
    const int arrow = pWorld.Env.arrowType();
    const struct
    {
        const char* Id;
        const char* From;
        const char* To;
        const char* FromObj;
        const char* ToObj;
    } links[] = {{"C4", "STASK2", "SWIDE", "OTASK2", "OWIDE"}, {"C5", "SWIDE", "SGATE", "OWIDE", "OGATE"}};
    for (const auto& x : links) {
        ASSERT_TRUE(kfgInsertConnector(q, QLatin1String(x.Id), QStringLiteral("G1"), QString(), arrow,
                                       QLatin1String(x.FromObj), QLatin1String(x.ToObj), u, pc));
        ASSERT_TRUE(kfgInsertCxnOcc(q, QLatin1String(x.Id) + QStringLiteral("-occ"), QLatin1String(x.Id),
                                    QStringLiteral("M1"), QLatin1String(x.From), QLatin1String(x.To), 50,
                                    eDockBottomCenter, eDockTopCenter));
    }
}

struct RunResult
{
    std::vector<QString> Steps;
    std::vector<QStringList> States;
};

// The hold of the other writer of the file in a run beside him (beside()); 0: the user works alone.
int besideHoldMs = 0;

RunResult runSequence(bool pWholeSnapshots, const Sequence& pSequence, int pBesideHoldMs = 0)
{
    besideHoldMs = pBesideHoldMs;
    RunResult result;
    InputWorld w;
    EXPECT_TRUE(w.Problem.isEmpty()) << w.Problem.toStdString();
    if (!w.Problem.isEmpty())
        return result;
    addUndoFixture(w);
    if (!w.open())
        return result;
    w.main().cAction(QStringLiteral("actOptionsSuggestCxn"))->setChecked(false);
    w.main().EditorServices.UndoStack.WholeSnapshots = pWholeSnapshots;
    IdNames ids;
    const auto record = [&](const QString& pStep) {
        result.Steps.push_back(pStep);
        // What the user was told at the step, too.
        result.States.push_back(windowState(w, ids) + rowsState(w, ids)
                                + QStringList{QStringLiteral("told: ") + ids(w.Env.Messages.join(u'|'))});
        w.Env.Messages.clear();
    };
    // The pointer rests at one place in both runs: a zoom keeps the point under it.
    w.pointTo(QPoint(500, 400));
    record(QStringLiteral("opened"));
    for (const Step& step : pSequence(w)) {
        step.second(w);
        record(step.first);
    }
    w.model = nullptr;
    besideHoldMs = 0;
    return result;
}

// The two runs' states, step by step; the first difference names its step and line.
void expectSameStates(const RunResult& pOne, const RunResult& pOther)
{
    ASSERT_EQ(pOne.Steps.size(), pOther.Steps.size());
    for (size_t s = 0; s < pOne.Steps.size(); ++s) {
        const QStringList& a = pOne.States[s];
        const QStringList& b = pOther.States[s];
        for (qsizetype line = 0; line < std::max(a.size(), b.size()); ++line) {
            const QString left = line < a.size() ? a[line] : QStringLiteral("<none>");
            const QString right = line < b.size() ? b[line] : QStringLiteral("<none>");
            ASSERT_EQ(left.toStdString(), right.toStdString())
                << "after step " << s << " (" << pOne.Steps[s].toStdString() << "), line " << line;
        }
    }
}

// Both runs of the sequence, compared step by step; the first difference names its step and line.
void expectSameHistory(const Sequence& pSequence, int pMinimumSteps)
{
    const RunResult whole = runSequence(true, pSequence);
    const RunResult kept = runSequence(false, pSequence);
    // The reference run's states, for a person to read.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QFile file(QDir(objtest::pictureDir()).filePath(QStringLiteral("undo_history_%1.txt").arg(QLatin1String(test->name()))));
    static QSet<QString> written;
    const bool first = !written.contains(file.fileName());
    written.insert(file.fileName());
    if (file.open(QIODevice::WriteOnly | (first ? QIODevice::Truncate : QIODevice::Append))) {
        QTextStream out(&file);
        for (size_t s = 0; s < whole.Steps.size(); ++s)
            out << "== " << s << ' ' << whole.Steps[s] << '\n' << whole.States[s].join(u'\n') << '\n';
    }
    ASSERT_GE(int(whole.Steps.size()), pMinimumSteps + 1);
    expectSameStates(whole, kept);
}

// ---- the user's steps ----------------------------------------------------------------------

Step clickOn(const char* pOcc, Qt::KeyboardModifiers pKeys = {})
{
    return {QStringLiteral("click %1").arg(QLatin1String(pOcc)), [=](InputWorld& w) {
                comTObj* object = w.occurrence(QLatin1String(pOcc));
                ASSERT_TRUE(object) << pOcc;
                w.click(InputWorld::centre(object), pKeys);
            }};
}

Step clickAt(const QPoint& pAt)
{
    return {QStringLiteral("click at %1,%2").arg(pAt.x()).arg(pAt.y()), [=](InputWorld& w) { w.click(pAt); }};
}

Step typed(int pKey, Qt::KeyboardModifiers pKeys, const char* pName)
{
    return {QLatin1String(pName), [=](InputWorld& w) { w.key(pKey, pKeys); }};
}

Step undoKey() { return typed(Qt::Key_Z, Qt::ControlModifier, "Ctrl+Z"); }
Step undoKeyAfterZoom() { return typed(Qt::Key_Z, Qt::ControlModifier, "Ctrl+Z at another zoom"); }
Step redoKey() { return typed(Qt::Key_X, Qt::ControlModifier, "Ctrl+X"); }
Step deleteKey() { return typed(Qt::Key_Delete, {}, "Delete"); }

Step dragBy(const char* pOcc, const QPoint& pBy)
{
    return {QStringLiteral("drag %1").arg(QLatin1String(pOcc)), [=](InputWorld& w) {
                comTObj* object = w.occurrence(QLatin1String(pOcc));
                ASSERT_TRUE(object) << pOcc;
                const QPoint from = InputWorld::centre(object);
                w.drag(from, from + pBy);
            }};
}

Step command(const char* pAction)
{
    return {QLatin1String(pAction), [=](InputWorld& w) {
                QAction* action = w.main().cAction(QLatin1String(pAction));
                ASSERT_TRUE(action && action->isEnabled()) << pAction;
                action->trigger();
                QApplication::processEvents();
            }};
}

// The copy pasted as occurrences where the pointer stands.
Step pasteAt(const QPoint& pAt)
{
    return {QStringLiteral("paste at %1,%2").arg(pAt.x()).arg(pAt.y()), [=](InputWorld& w) {
                w.pointTo(pAt);
                QAction* action = w.main().cAction(QStringLiteral("actEditPasteOccurrence"));
                ASSERT_TRUE(action && action->isEnabled());
                action->trigger();
                QApplication::processEvents();
            }};
}

// The right button on the empty canvas opens the pattern menu; the user picks the entry.
Step pattern(const QPoint& pAt, const char* pEntry, int pCount = 0)
{
    return {QStringLiteral("pattern %1 at %2,%3").arg(QLatin1String(pEntry)).arg(pAt.x()).arg(pAt.y()),
            [=](InputWorld& w) {
                w.click(pAt, {}, Qt::RightButton);
                QMenu* menu = w.model->popBPMN;
                ASSERT_TRUE(menu);
                QAction* entry = menu->findChild<QAction*>(QLatin1String(pEntry));
                ASSERT_TRUE(entry) << pEntry;
                if (pCount > 0) {
                    // The count entries of a submenu carry no names: the user takes the n-th.
                    ASSERT_TRUE(entry->menu());
                    const QList<QAction*> counts = entry->menu()->actions();
                    ASSERT_GE(counts.size(), pCount);
                    entry = counts[pCount - 1];
                }
                entry->trigger();
                menu->hide();
                QApplication::processEvents();
            }};
}

// The right button on the object opens its menu; the user picks the entry.
Step objectMenu(const char* pOcc, const char* pEntry)
{
    return {QStringLiteral("%1 on %2").arg(QLatin1String(pEntry), QLatin1String(pOcc)), [=](InputWorld& w) {
                comTObj* object = w.occurrence(QLatin1String(pOcc));
                ASSERT_TRUE(object) << pOcc;
                w.click(InputWorld::centre(object), {}, Qt::RightButton);
                QAction* entry = w.model->findChild<QAction*>(QLatin1String(pEntry));
                ASSERT_TRUE(entry && entry->isEnabled()) << pEntry;
                entry->trigger();
                if (w.model->popObject)
                    w.model->popObject->hide();
                QApplication::processEvents();
            }};
}

Step save()
{
    return {QStringLiteral("save"), [](InputWorld& w) {
                if (w.model->Changed) {
                    EXPECT_TRUE(w.model->cDBModelSave());
                }
            }};
}

}  // namespace

TEST(UndoHistory, MovesByKeysAndDragUndoneAndRedone)
{
    expectSameHistory(
        [](InputWorld&) {
            return std::vector<Step>{
                clickOn("STASK1"), typed(Qt::Key_Right, {}, "Right"), typed(Qt::Key_Right, {}, "Right"),
                clickOn("STASK2", Qt::ControlModifier), typed(Qt::Key_Down, {}, "Down"), dragBy("SEND", {96, 64}),
                undoKey(), undoKey(), redoKey(), save(), undoKey(), undoKey(), undoKey(), undoKey(), redoKey(),
                redoKey(), clickOn("SWIDE"), typed(Qt::Key_Left, {}, "Left"), undoKey(), undoKey(), save(),
                redoKey(), redoKey(), redoKey(), redoKey(), redoKey(), redoKey(),
            };
        },
        20);
}

TEST(UndoHistory, DeletesOfObjectsWithTheirRelationshipsUndoneAndRedone)
{
    expectSameHistory(
        [](InputWorld&) {
            return std::vector<Step>{
                clickOn("STASK2"), deleteKey(), undoKey(), redoKey(), undoKey(), clickOn("SWIDE"),
                clickOn("SGATE", Qt::ControlModifier), deleteKey(), save(), clickOn("SSTART"), deleteKey(),
                undoKey(), undoKey(), undoKey(), undoKey(), redoKey(), redoKey(), save(),
                typed(Qt::Key_A, Qt::ControlModifier, "Ctrl+A"), deleteKey(), undoKey(), redoKey(), undoKey(),
                save(),
            };
        },
        20);
}

TEST(UndoHistory, PastesAndPatternBuildsUndoneAndRedone)
{
    expectSameHistory(
        [](InputWorld&) {
            return std::vector<Step>{
                clickOn("STASK1"), clickOn("STASK2", Qt::ControlModifier), command("actEditCopy"),
                pasteAt({420, 560}), undoKey(), redoKey(), pasteAt({760, 600}), save(), undoKey(), undoKey(),
                redoKey(), pattern({300, 640}, "N418"), undoKey(), redoKey(),
                pattern({1000, 560}, "mnuBpmnActivityH", 3), undoKey(), undoKey(), redoKey(), redoKey(), save(),
                typed(Qt::Key_A, Qt::ControlModifier, "Ctrl+A"), typed(Qt::Key_Up, {}, "Up"), undoKey(),
                undoKey(), undoKey(), redoKey(),
            };
        },
        20);
}

// Undos after the view changed: the places recorded at one zoom and scroll are put back at
// another, and steps that only reorder the controls.
TEST(UndoHistory, UndosAfterZoomScrollAndReorderingSteps)
{
    expectSameHistory(
        [](InputWorld&) {
            return std::vector<Step>{
                clickOn("STASK1"), typed(Qt::Key_Right, {}, "Right"), command("actViewZoomOut"), undoKeyAfterZoom(),
                redoKey(), command("actViewZoomOut"), command("actViewZoomOut"), clickOn("SEND"),
                typed(Qt::Key_Down, {}, "Down"), command("actViewZoomIn"), undoKey(), undoKey(), undoKey(),
                command("actViewZoomIn"), command("actViewZoomIn"), clickAt({40, 700}), typed(Qt::Key_Right, {}, "Right"),
                typed(Qt::Key_Down, {}, "Down"), redoKey(), redoKey(), objectMenu("STASK2", "actObjBringToFront"),
                objectMenu("SWIDE", "actObjSendToBack"), undoKey(), undoKey(), redoKey(), save(),
                objectMenu("SGATE", "actObjBringToFront"), clickOn("SWIDE"), deleteKey(), undoKey(), undoKey(),
                redoKey(), redoKey(), save(),
            };
        },
        30);
}

// A long mix drawn from a fixed seed: clicks with and without Ctrl, keys that move, deletes,
// pastes, undos, redos and saves in an order nobody would plan.
TEST(UndoHistory, ASeededMixOfEditsUndosAndRedos)
{
    for (const unsigned seed : {7u, 1965u}) {
        SCOPED_TRACE(seed);
        expectSameHistory(
            [seed](InputWorld&) {
                std::vector<Step> steps;
                std::mt19937 random(seed);
                const auto pick = [&](int pBelow) { return int(random() % unsigned(pBelow)); };
                for (int i = 0; i < 60; ++i) {
                    switch (pick(13)) {
                    case 0:
                    case 1:
                        steps.push_back({QStringLiteral("click object"), [n = pick(64)](InputWorld& w) {
                                             const std::vector<comTObj*> objects = w.model->cObjects();
                                             if (!objects.empty())
                                                 w.click(InputWorld::centre(objects[size_t(n) % objects.size()]));
                                         }});
                        break;
                    case 2:
                        steps.push_back({QStringLiteral("ctrl-click object"), [n = pick(64)](InputWorld& w) {
                                             const std::vector<comTObj*> objects = w.model->cObjects();
                                             if (!objects.empty())
                                                 w.click(InputWorld::centre(objects[size_t(n) % objects.size()]),
                                                         Qt::ControlModifier);
                                         }});
                        break;
                    case 3:
                        steps.push_back(typed(std::array{Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down}[size_t(pick(4))],
                                              {}, "arrow"));
                        break;
                    case 4:
                        steps.push_back(deleteKey());
                        break;
                    case 5:
                    case 6:
                        steps.push_back(undoKey());
                        break;
                    case 7:
                        steps.push_back(redoKey());
                        break;
                    case 8:
                        steps.push_back({QStringLiteral("copy and paste"), [at = QPoint(300 + pick(600), 520 + pick(200))](
                                                                               InputWorld& w) {
                                             QAction* copy = w.main().cAction(QStringLiteral("actEditCopy"));
                                             if (copy->isEnabled())
                                                 copy->trigger();
                                             w.pointTo(at);
                                             QAction* paste = w.main().cAction(QStringLiteral("actEditPasteOccurrence"));
                                             if (paste->isEnabled())
                                                 paste->trigger();
                                             QApplication::processEvents();
                                         }});
                        break;
                    case 9:
                        steps.push_back(save());
                        break;
                    case 10:
                        steps.push_back(command(pick(2) ? "actViewZoomIn" : "actViewZoomOut"));
                        break;
                    case 11:
                        steps.push_back({QStringLiteral("reorder object"), [n = pick(64), front = pick(2) == 1](
                                                                               InputWorld& w) {
                                             const std::vector<comTObj*> objects = w.model->cObjects();
                                             if (objects.empty())
                                                 return;
                                             w.click(InputWorld::centre(objects[size_t(n) % objects.size()]), {},
                                                     Qt::RightButton);
                                             QAction* entry = w.model->findChild<QAction*>(
                                                 front ? QStringLiteral("actObjBringToFront")
                                                       : QStringLiteral("actObjSendToBack"));
                                             if (entry && entry->isEnabled())
                                                 entry->trigger();
                                             w.model->popObject->hide();
                                             QApplication::processEvents();
                                         }});
                        break;
                    default:
                        // Nothing selected: the arrow keys scroll.
                        steps.push_back(clickAt({40, 700}));
                        break;
                    }
                }
                return steps;
            },
            60);
    }
}

// ---- a paste the repository refuses -------------------------------------------------------

// The repository ends the paste's transaction at its first relationship, once the objects are
// in: on SQLite a statement rolls it back (as a full disk does), on MariaDB the server takes it
// as a deadlock's victim at every try. The paste is refused whole. The user pastes the copy as occurrences
// with Ctrl+O where the pointer stands.
Step refusedPasteAt(const QPoint& pAt, Backend pBackend)
{
    return {QStringLiteral("refused paste at %1,%2").arg(pAt.x()).arg(pAt.y()), [=](InputWorld& w) {
                const bool mariaDb = pBackend == Backend::MariaDB;
                ASSERT_TRUE(w.Env.exec(
                    mariaDb ? QStringLiteral("CREATE TRIGGER refuse_paste BEFORE INSERT ON dbConnectorOcc FOR EACH ROW "
                                             "BEGIN %1; END")
                                  .arg(vimotest::MariaDbDeadlock::victimSteps())
                            : QStringLiteral("CREATE TRIGGER refuse_paste BEFORE INSERT ON dbConnectorOcc "
                                             "BEGIN SELECT RAISE(ROLLBACK, 'refused'); END")));
                std::unique_ptr<vimotest::MariaDbDeadlock> deadlock;
                if (mariaDb) {
                    deadlock = std::make_unique<vimotest::MariaDbDeadlock>(w.Env.DatabaseName);
                    ASSERT_TRUE(deadlock->problem().isEmpty()) << deadlock->problem().toStdString();
                    // The victim at every try the paste makes.
                    deadlock->arm(30, AdoWholeRun::kAttempts);
                }
                w.Env.Messages.clear();
                w.pointTo(pAt);
                w.key(Qt::Key_O, Qt::ControlModifier);
                if (deadlock) {
                    EXPECT_TRUE(deadlock->sprung()) << deadlock->problem().toStdString();
                    EXPECT_EQ(deadlock->springs(), AdoWholeRun::kAttempts);
                }
                EXPECT_TRUE(w.Env.exec(QStringLiteral("DROP TRIGGER refuse_paste")));
                ASSERT_EQ(w.Env.Messages.size(), 1) << w.Env.Messages.join(u'|').toStdString();
                EXPECT_TRUE(w.Env.Messages.front().contains(QStringLiteral("los objetos pegados")))
                    << w.Env.Messages.front().toStdString();
            }};
}

// What a history step gives back: every control with its id, definition, place and size, its
// relationships with their ends, and the model's rows. Not the selection, which a restore sets
// by its own rule, nor the control order, in which a restore puts what it makes again behind.
QStringList refusedPasteState(InputWorld& w, IdNames& pIds)
{
    QStringList lines;
    for (const QString& line : windowState(w, pIds))
        if (line.startsWith(QLatin1String("obj ")) || line.startsWith(QLatin1String("cxn ")))
            lines << line.section(QStringLiteral(" font="), 0, 0).section(QStringLiteral(" sel="), 0, 0);
    lines.sort();
    return lines + rowsState(w, pIds);
}

// Every control the window's change log names is one the window holds, or one it lists as gone
// (and keeps alive while the log runs): no address it names can hold another control.
QStringList refusedPasteLogFaults(const TfrmModel* pModel)
{
    const TfrmModel::ChangeLog& log = pModel->cChanges();
    QSet<const void*> gone;
    for (const TfrmModel::ChangeLog::Gone& g : log.Freed)
        gone.insert(g.Control);
    QStringList faults;
    for (const comTObj* o : log.Objects)
        if (!pModel->cHolds(o) && !gone.contains(o))
            faults << QStringLiteral("object %1").arg(quintptr(o), 0, 16);
    for (const comTCxn* c : log.Connectors)
        if (!pModel->cHolds(c) && !gone.contains(c))
            faults << QStringLiteral("relationship %1").arg(quintptr(c), 0, 16);
    return faults;
}

// A paste refused right after one or two Ctrl+Z leaves the history as it stood: Ctrl+X gives
// back what was undone, and the next command goes behind every snapshot, so that Ctrl+Z then
// walks back through the undone states too.
void refusedPasteAfterUndos(Backend pBackend)
{
    for (const int undos : {1, 2}) {
        SCOPED_TRACE(undos);
        InputWorld w(nullptr, pBackend);
        ASSERT_TRUE(w.Problem.isEmpty()) << w.Problem.toStdString();
        addUndoFixture(w);
        // A column no relationship made anew writes: the rows an undo takes back come back whole.
        ASSERT_TRUE(w.Env.exec(QStringLiteral("UPDATE dbConnector SET FreeText05 = 'kept'")));
        ASSERT_TRUE(w.open());
        w.main().cAction(QStringLiteral("actOptionsSuggestCxn"))->setChecked(false);
        kClassUndoStack& undo = w.main().EditorServices.UndoStack;
        IdNames ids;
        const auto state = [&] { return refusedPasteState(w, ids); };
        const auto run = [&](const Step& pStep) {
            SCOPED_TRACE(pStep.first.toStdString());
            pStep.second(w);
        };
        const auto expectState = [&](const QStringList& pExpected, const char* pWhat) {
            const QStringList now = state();
            for (qsizetype line = 0; line < std::max(now.size(), pExpected.size()); ++line)
                ASSERT_EQ((line < now.size() ? now[line] : QStringLiteral("<none>")).toStdString(),
                          (line < pExpected.size() ? pExpected[line] : QStringLiteral("<none>")).toStdString())
                    << pWhat << ", line " << line;
        };

        // The copy of two joined tasks, then two commands: a move and a delete of a task with its
        // relationships.
        run(clickOn("STASK1"));
        run(clickOn("STASK2", Qt::ControlModifier));
        run(typed(Qt::Key_C, Qt::ControlModifier, "Ctrl+C"));
        std::vector<QStringList> states{state()};
        run(typed(Qt::Key_Right, {}, "Right"));
        states.push_back(state());
        run(clickOn("STASK2"));
        run(deleteKey());
        states.push_back(state());
        ASSERT_NE(states[1], states[0]);
        ASSERT_NE(states[2], states[1]);
        for (int i = 0; i < undos; ++i)
            run(undoKey());
        expectState(states[size_t(2 - undos)], "after the undos");
        const int count = undo.cGetCount(), position = undo.Position;
        const QStringList labels = [&] {
            QStringList l;
            for (int i = 0; i < count; ++i)
                l << undo.Snapshots[size_t(i)].Description;
            return l;
        }();

        run(refusedPasteAt({700, 600}, pBackend));
        expectState(states[size_t(2 - undos)], "after the refused paste");
        EXPECT_EQ(undo.cGetCount(), count);
        EXPECT_EQ(undo.Position, position);
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(undo.Snapshots[size_t(i)].Description, labels[i]) << "snapshot " << i;
        const QStringList faults = refusedPasteLogFaults(w.model);
        EXPECT_TRUE(faults.isEmpty()) << "the change log names freed controls: " << faults.join(u' ').toStdString();

        run(redoKey());
        expectState(states[size_t(3 - undos)], "Ctrl+X after the refused paste");
        // A new command, then back through the whole history, which kept every snapshot.
        run(clickOn("SEND"));
        run(typed(Qt::Key_Down, {}, "Down"));
        const QStringList last = state();
        ASSERT_NE(last, states[size_t(3 - undos)]);
        // The snapshots from the newest back: one undo leaves the model as the new command
        // found it; after two undos the appended step first gives back the undone state.
        const std::vector<int> back = undos == 1 ? std::vector<int>{2, 1, 0} : std::vector<int>{1, 2, 1, 0};
        for (size_t i = 0; i < back.size(); ++i) {
            run(undoKey());
            expectState(states[size_t(back[i])], ("Ctrl+Z " + std::to_string(i + 1) + " after the new command").c_str());
        }
        EXPECT_FALSE(undo.cCanUndo());
        for (size_t i = back.size() - 1; i-- > 0;) {
            run(redoKey());
            expectState(states[size_t(back[i])], "Ctrl+X back up");
        }
        run(redoKey());
        expectState(last, "Ctrl+X to the new command");
        EXPECT_FALSE(undo.cCanRedo());
        w.model = nullptr;
    }
}

TEST(UndoHistory, ARefusedPasteAfterUndosLeavesTheHistoryAsItWas)
{
    refusedPasteAfterUndos(Backend::SQLite);
}

// Needs the MariaDB test server (scripts/test starts it); fails without it.
TEST(UndoHistory, ARefusedPasteAfterUndosLeavesTheHistoryAsItWasOnMariaDb)
{
    refusedPasteAfterUndos(Backend::MariaDB);
}

// ---- beside another writer of the repository file ------------------------------------------

namespace {

// Another user's program writes the file while the user works: it holds the file's write lock
// for a moment, or for longer than a command waits for the file (a statement waits 5 s), and
// then commits. Short holds keep the tests fast: any hold a command that read first met
// refused it at once, while its transaction began as a reader.
constexpr int kBesideHoldMs = 700;
constexpr int kBesideLongHoldMs = 6500;

// The step, taken while the other writer holds the file, in a run beside him (besideHoldMs).
Step beside(Step pStep)
{
    return {pStep.first, [run = pStep.second](InputWorld& w) {
                if (besideHoldMs <= 0) {
                    run(w);
                    return;
                }
                vimotest::OtherWriter other(*w.services().pConnection, QString(), QStringLiteral("beside"),
                                            QStringLiteral("dbModel"),
                                            QStringLiteral("UPDATE dbModel SET Description=:Text WHERE ModelID='M2'"),
                                            {{QStringLiteral("Text"), QStringLiteral("written beside")}}, besideHoldMs);
                other.waitUntilHolding();
                run(w);
                const QString problem = other.finish();
                EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
            }};
}

// The right button pressed on the object opens its menu, which takes the release (off its
// entries); the user clicks the entry, and is back in the main window.
Step menuEntry(const char* pOcc, const char* pEntry)
{
    return {QStringLiteral("%1 on %2").arg(QLatin1String(pEntry), QLatin1String(pOcc)), [=](InputWorld& w) {
                comTObj* object = w.occurrence(QLatin1String(pOcc));
                ASSERT_TRUE(object) << pOcc;
                w.press(InputWorld::centre(object), Qt::RightButton);
                QMenu* menu = w.model->popObject;
                ASSERT_TRUE(menu && menu->isVisible());
                QAction* entry = w.model->findChild<QAction*>(QLatin1String(pEntry));
                ASSERT_TRUE(entry && menu->actions().contains(entry) && entry->isEnabled() && entry->isVisible()) << pEntry;
                QTest::mouseRelease(menu, Qt::RightButton, {}, QPoint(1, 1));
                ASSERT_TRUE(menu->isVisible());
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
                menu->hide();
                w.main().activateWindow();
                QApplication::setActiveWindow(&w.main());
                QApplication::processEvents();
            }};
}

// Tasks bear unique names, so that the tasks section's list offers the stored ones.
Step tasksNamedUniquely()
{
    return {QStringLiteral("tasks named uniquely"), [](InputWorld& w) {
                ASSERT_TRUE(w.Env.exec(QStringLiteral("UPDATE dbObjectType SET NameUniqueness=1 WHERE ObjectType=190")));
                w.reloadMethodology();
            }};
}

comTCxn* connectorOf(InputWorld& w, const char* pOcc)
{
    for (comTCxn* c : w.model->cConnectors())
        if (c->cConnectorOccID == QLatin1String(pOcc))
            return c;
    return nullptr;
}

// The ribbon's button of the action, clicked.
Step ribbon(const char* pAction)
{
    return {QLatin1String(pAction), [=](InputWorld& w) {
                QToolButton* button = w.ribbon(pAction);
                ASSERT_TRUE(button && button->isEnabled()) << pAction;
                InputWorld::clickButton(button);
            }};
}

// A task from the sidebar's tasks section, placed by a click on the drawing.
Step newTask(const QPoint& pAt)
{
    return {QStringLiteral("new task"), [=](InputWorld& w) {
                InputWorld::clickButton(w.sidebar("btnSidebarTasks"));
                w.click(pAt);
                if (w.model->EditMode != 0 || w.services().EditMode != 0)
                    w.key(Qt::Key_Escape);
            }};
}

// A click on the object, which shows its floating palette beside it.
Step paletteOf(const char* pOcc)
{
    return {QStringLiteral("palette of %1").arg(QLatin1String(pOcc)), [=](InputWorld& w) {
                comTObj* object = w.occurrence(QLatin1String(pOcc));
                ASSERT_TRUE(object) << pOcc;
                w.click(InputWorld::centre(object));
                ASSERT_TRUE(w.main().pnlObjFloating->isVisible());
            }};
}

// The floating palette's first button, its object placed by a click on the drawing.
Step fromPalette(const QPoint& pAt)
{
    return {QStringLiteral("new object from the palette"), [=](InputWorld& w) {
                QToolButton* button = nullptr;
                for (const auto* row : {&w.main().btnHorz, &w.main().btnVert})
                    for (QToolButton* b : *row)
                        if (!button && b && b->isVisible())
                            button = b;
                ASSERT_TRUE(button) << "the palette shows no button";
                InputWorld::clickButton(button);
                ASSERT_EQ(w.model->EditMode, 3) << "the palette's button armed no placement";
                w.click(pAt);
                if (w.model->EditMode != 0 || w.services().EditMode != 0)
                    w.key(Qt::Key_Escape);
            }};
}

// The sidebar's object button of the occurrence type (a lane: 146), its object placed by a click.
Step sidebarObject(int pOccType, const QPoint& pAt)
{
    return {QStringLiteral("new object %1 from the sidebar").arg(pOccType), [=](InputWorld& w) {
                kClassProcessExplorer& explorer = w.main().ExplorerServices.ProcessExplorer;
                QAbstractButton* button = nullptr;
                for (int p = 1; !button && p <= explorer.ButtonsInUse; ++p)
                    if (QAbstractButton* b = explorer.cGetObjectButton(p);
                        b && b->isVisible() && b->property("DrawType").toInt() == pOccType)
                        button = b;
                ASSERT_TRUE(button) << "no sidebar button places type " << pOccType;
                InputWorld::clickButton(button);
                w.click(pAt);
                if (w.model->EditMode != 0 || w.services().EditMode != 0)
                    w.key(Qt::Key_Escape);
            }};
}

// A stored task picked from the list of the sidebar's tasks section, placed by a click.
Step storedTask(const char* pName, const QPoint& pAt)
{
    return {QStringLiteral("stored task %1").arg(QLatin1String(pName)), [=](InputWorld& w) {
                ASSERT_TRUE(pickStoredTask(w, QLatin1String(pName))) << pName;
                w.click(pAt);
                if (w.model->EditMode != 0 || w.services().EditMode != 0)
                    w.key(Qt::Key_Escape);
            }};
}

// A relationship drawn with the tool from one object to the other; its dialog saved.
Step drawn(const char* pFrom, const char* pTo)
{
    return {QStringLiteral("relationship %1 to %2").arg(QLatin1String(pFrom), QLatin1String(pTo)), [=](InputWorld& w) {
                comTObj* from = w.occurrence(QLatin1String(pFrom));
                comTObj* to = w.occurrence(QLatin1String(pTo));
                ASSERT_TRUE(from && to);
                QTimer* save = vimotest::onEveryModal<TfrmInsertConnection>(
                    &w.main(), [](TfrmInsertConnection* pDialog) { QTest::mouseClick(pDialog->btnSave, Qt::LeftButton); });
                InputWorld::clickButton(w.sidebar("btnModeConnector"));
                w.drag(InputWorld::centre(from), InputWorld::centre(to));
                delete save;
                if (w.model->EditMode != 0 || w.services().EditMode != 0)
                    w.key(Qt::Key_Escape);
            }};
}

// The relationship's destination end, pressed on its line near the end and dragged onto the
// object.
Step endTo(const char* pCxn, const char* pTo)
{
    return {QStringLiteral("end of %1 to %2").arg(QLatin1String(pCxn), QLatin1String(pTo)), [=](InputWorld& w) {
                comTCxn* link = connectorOf(w, pCxn);
                comTObj* to = w.occurrence(QLatin1String(pTo));
                ASSERT_TRUE(link && to);
                const int count = link->cDrawQuant();
                ASSERT_GE(count, 2);
                const QPoint end = link->cDrawPoints()[size_t(count - 1)];
                const QPoint before = link->cDrawPoints()[size_t(count - 2)];
                const int length = std::abs(before.x() - end.x()) + std::abs(before.y() - end.y());
                ASSERT_GE(length, 8);
                const QPoint at = end + (before - end) * std::min(10, length / 2) / length;
                w.click(at);
                w.drag(at, InputWorld::centre(to));
            }};
}

// The selected relationship's hot spot dragged along its movable segment.
Step hotSpotBy(const char* pCxn, int pBy)
{
    return {QStringLiteral("hot spot of %1").arg(QLatin1String(pCxn)), [=](InputWorld& w) {
                comTCxn* link = connectorOf(w, pCxn);
                ASSERT_TRUE(link);
                const auto& points = link->cDrawPoints();
                w.click(points[0] + (points[1] - points[0]) / 2);
                ASSERT_TRUE(link->cSelected() && link->cHotSpotExists && link->cHotSpotVisible) << pCxn;
                const QPoint from(link->cHotSpotPointX, link->cHotSpotPointY);
                const QPoint along = link->cHotSpotVertical ? QPoint(0, 1) : QPoint(1, 0);
                w.drag(from, from + along * pBy);
            }};
}

// The rename dialog of F2 or the object dialog of F3 over the object, the new name typed and
// saved.
Step renamed(const char* pOcc, bool pObjectDialog, const char* pName)
{
    return {QStringLiteral("%1 %2").arg(pObjectDialog ? QStringLiteral("F3") : QStringLiteral("F2"), QLatin1String(pOcc)),
            [=](InputWorld& w) {
                comTObj* object = w.occurrence(QLatin1String(pOcc));
                ASSERT_TRUE(object) << pOcc;
                bool shown = false;
                if (pObjectDialog)
                    w.onModal<TfrmEditObject>([&](TfrmEditObject* pDialog) {
                        shown = true;
                        QApplication::setActiveWindow(pDialog);
                        pDialog->edtName->setFocus();
                        pDialog->edtName->selectAll();
                        QTest::keyClicks(pDialog->edtName, QLatin1String(pName));
                        QTest::mouseClick(pDialog->btnSave, Qt::LeftButton);
                        // A save the repository refused leaves the dialog open.
                        if (pDialog->isVisible())
                            QTest::mouseClick(pDialog->btnClose, Qt::LeftButton);
                    });
                else
                    w.onModal<TfrmEditObjName>([&](TfrmEditObjName* pDialog) {
                        shown = true;
                        typeObjectName(pDialog, QLatin1String(pName));
                    });
                w.click(InputWorld::centre(object));
                w.key(pObjectDialog ? Qt::Key_F3 : Qt::Key_F2);
                w.main().activateWindow();
                QApplication::setActiveWindow(&w.main());
                QApplication::processEvents();
                ASSERT_TRUE(shown);
            }};
}

// The relationship's dialog, opened by a double click on its line, its description typed and
// saved (a dialog the refused save left open closed).
Step describedRelationship(const char* pCxn, const char* pDescription)
{
    return {QStringLiteral("dialog of %1").arg(QLatin1String(pCxn)), [=](InputWorld& w) {
                comTCxn* link = connectorOf(w, pCxn);
                ASSERT_TRUE(link) << pCxn;
                const auto& points = link->cDrawPoints();
                const QPoint at = points[0] + (points[1] - points[0]) / 2;
                bool shown = false;
                w.onModal<TfrmEditConnector>([&](TfrmEditConnector* pDialog) {
                    shown = true;
                    QApplication::setActiveWindow(pDialog);
                    pDialog->edtDescription->setFocus();
                    pDialog->edtDescription->selectAll();
                    QTest::keyClicks(pDialog->edtDescription, QLatin1String(pDescription));
                    QTest::mouseClick(pDialog->btnSave, Qt::LeftButton);
                    if (pDialog->isVisible())
                        QTest::mouseClick(pDialog->btnClose, Qt::LeftButton);
                });
                w.pointTo(at);
                QTest::mouseDClick(w.canvas, Qt::LeftButton, Qt::NoModifier, at);
                w.main().activateWindow();
                QApplication::setActiveWindow(&w.main());
                QApplication::processEvents();
                ASSERT_TRUE(shown);
            }};
}

// A command of the undo history: what the user does first (alone), and the command.
struct BesideCase
{
    const char* Name;
    std::function<std::vector<Step>()> First;
    Step Command;
    // The command is a step of the history, which its Ctrl+Z takes back.
    bool Step = true;
};

std::vector<Step> none() { return {}; }

const std::vector<BesideCase>& besideCases()
{
    static const std::vector<BesideCase> cases = {
        {"KeyMove", [] { return std::vector<Step>{clickOn("STASK1")}; }, typed(Qt::Key_Right, {}, "Right")},
        {"Drag", none, dragBy("SEND", {96, 64})},
        {"Delete", [] { return std::vector<Step>{clickOn("STASK2")}; }, deleteKey()},
        {"DeleteFromTheObjectMenu", none, menuEntry("STASK2", "actObjDeleteOcc")},
        {"Cut",
         [] { return std::vector<Step>{clickOn("STASK2"), clickOn("SWIDE", Qt::ControlModifier)}; },
         {QStringLiteral("Ctrl+C, Delete"),
          [](InputWorld& w) {
              w.key(Qt::Key_C, Qt::ControlModifier);
              w.key(Qt::Key_Delete);
          }}},
        {"PasteOccurrences",
         [] {
             return std::vector<Step>{clickOn("STASK1"), clickOn("STASK2", Qt::ControlModifier),
                                      typed(Qt::Key_C, Qt::ControlModifier, "Ctrl+C"), clickAt({420, 560})};
         },
         typed(Qt::Key_O, Qt::ControlModifier, "Ctrl+O")},
        {"PasteDefinitions",
         [] {
             return std::vector<Step>{clickOn("STASK1"), clickOn("STASK2", Qt::ControlModifier),
                                      typed(Qt::Key_C, Qt::ControlModifier, "Ctrl+C"), clickAt({420, 560})};
         },
         typed(Qt::Key_D, Qt::ControlModifier, "Ctrl+D")},
        {"PasteStructure",
         [] {
             return std::vector<Step>{clickOn("STASK1"), clickOn("STASK2", Qt::ControlModifier),
                                      typed(Qt::Key_C, Qt::ControlModifier, "Ctrl+C"), clickAt({420, 560})};
         },
         typed(Qt::Key_V, Qt::ControlModifier, "Ctrl+V")},
        {"NewTask", none, newTask({300, 530})},
        {"StoredTask", [] { return std::vector<Step>{tasksNamedUniquely()}; }, storedTask("Check stock", {300, 530})},
        {"DrawnRelationship", none, drawn("STASK1", "SWIDE")},
        {"RelationshipEndMoved", none, endTo("C3-occ", "SGATE")},
        {"HotSpot", none, hotSpotBy("C4-occ", 30)},
        {"Pattern", none, pattern({300, 640}, "N418")},
        {"GatewayPattern", none, pattern({1000, 560}, "mnuBpmnActivityH", 3)},
        {"BringToFront", none, menuEntry("STASK2", "actObjBringToFront")},
        {"SendToBack", none, menuEntry("SWIDE", "actObjSendToBack")},
        // A name is no step of the history: its Ctrl+Z and Ctrl+X change nothing.
        {"RenameF2", none, renamed("STASK1", false, "Pedido"), false},
        {"ObjectDialogF3", none, renamed("STASK2", true, "Stock checked"), false},
        {"Align", [] { return std::vector<Step>{typed(Qt::Key_A, Qt::ControlModifier, "Ctrl+A")}; },
         ribbon("actToolsAlignLeft")},
        {"PasteFormat",
         [] { return std::vector<Step>{clickOn("SWIDE"), ribbon("actObjFormatCopy"), clickOn("STASK1")}; },
         ribbon("actFormatPaste_All")},
    };
    return cases;
}

class UndoBesideWriter : public ::testing::TestWithParam<BesideCase>
{
};

// The command, its Ctrl+Z and its Ctrl+X, each while another program holds the repository
// file: each waits for the file and goes through, and leaves the window, the rows and what the
// user is told as the same steps leave them without the other writer.
TEST_P(UndoBesideWriter, EachStepWaitsForTheFileAndEndsAsWithoutTheOtherWriter)
{
    const BesideCase& c = GetParam();
    const Sequence sequence = [&](InputWorld&) {
        std::vector<Step> steps = c.First();
        for (const Step& step : {c.Command, undoKey(), redoKey()})
            steps.push_back(beside(step));
        return steps;
    };
    const RunResult alone = runSequence(false, sequence);
    ASSERT_FALSE(HasFailure());
    const size_t first = c.First().size();
    ASSERT_EQ(alone.States.size(), first + 4);
    ASSERT_NE(alone.States[first + 1], alone.States[first]) << "the command changed nothing";
    if (c.Step) {
        ASSERT_NE(alone.States[first + 2], alone.States[first + 1]) << "its Ctrl+Z changed nothing";
    }
    const RunResult besideHim = runSequence(false, sequence, kBesideHoldMs);
    expectSameStates(alone, besideHim);
}

INSTANTIATE_TEST_SUITE_P(Commands, UndoBesideWriter, ::testing::ValuesIn(besideCases()),
                         [](const auto& pInfo) { return std::string(pInfo.param.Name); });

// A command that meets the other writer for longer than it waits for the file.
struct RefusedCase
{
    const char* Name;
    std::function<std::vector<Step>()> First;
    Step Command;
    // The command is a Ctrl+Z, of the one step First made.
    bool Undo = false;
    // The command is a property dialog's save: the dialog takes the history's snapshot as it
    // opens, before anything is saved, and leaves it whatever it saves, as one closed unsaved does.
    bool Dialog = false;
};

const std::vector<RefusedCase>& refusedCases()
{
    const auto copied = [] {
        return std::vector<Step>{clickOn("STASK1"), clickOn("STASK2", Qt::ControlModifier),
                                 typed(Qt::Key_C, Qt::ControlModifier, "Ctrl+C"), clickAt({420, 560})};
    };
    static const std::vector<RefusedCase> cases = {
        {"Delete", [] { return std::vector<Step>{clickOn("STASK2")}; }, deleteKey()},
        {"DeleteFromTheObjectMenu", none, menuEntry("STASK2", "actObjDeleteOcc")},
        {"PasteOccurrences", copied, typed(Qt::Key_O, Qt::ControlModifier, "Ctrl+O")},
        {"NewTask", none, newTask({300, 530})},
        {"StoredTask", [] { return std::vector<Step>{tasksNamedUniquely()}; }, storedTask("Check stock", {300, 530})},
        {"FromThePalette", [] { return std::vector<Step>{paletteOf("STASK1")}; }, fromPalette({420, 560})},
        {"NewLane", none, sidebarObject(146, {420, 640})},
        {"DrawnRelationship", none, drawn("STASK1", "SWIDE")},
        {"RelationshipEndMoved", none, endTo("C3-occ", "SGATE")},
        {"HotSpot", none, hotSpotBy("C4-occ", 30)},
        {"Pattern", none, pattern({300, 640}, "N418")},
        {"GatewayPattern", none, pattern({1000, 560}, "mnuBpmnActivityH", 3)},
        {"RenameF2", none, renamed("STASK1", false, "Pedido")},
        {"ObjectDialogF3", none, renamed("STASK2", true, "Stock checked"), false, true},
        {"RelationshipDialog", none, describedRelationship("C4-occ", "Goes on"), false, true},
        {"UndoOfAPaste",
         [copied] {
             std::vector<Step> steps = copied();
             steps.push_back(typed(Qt::Key_D, Qt::ControlModifier, "Ctrl+D"));
             return steps;
         },
         undoKey(), true},
    };
    return cases;
}

class UndoBesideLongWriter : public ::testing::TestWithParam<RefusedCase>
{
};

// Refused once the wait for the file has run out: nothing written, the window as it was (a hot
// spot dragged back where the press found it), the user told in a box that names the busy file,
// and the history as it stood: no step to undo (a Ctrl+Z then changes nothing and leaves the
// model unmarked), or an undo that stays undoable. Before, a new object, a relationship drawn or
// re-attached, a pattern and a hot spot were refused without a word, and the hot spot stayed
// moved with a step to undo and the model unmarked.
TEST_P(UndoBesideLongWriter, TheCommandIsRefusedWithTheBusyFileAndLeavesNoStep)
{
    const RefusedCase& c = GetParam();
    InputWorld w;
    ASSERT_TRUE(w.Problem.isEmpty()) << w.Problem.toStdString();
    addUndoFixture(w);
    ASSERT_TRUE(w.open());
    w.main().cAction(QStringLiteral("actOptionsSuggestCxn"))->setChecked(false);
    kClassUndoStack& undo = w.main().EditorServices.UndoStack;
    IdNames ids;
    const QStringList opened = refusedPasteState(w, ids);
    for (const Step& step : c.First()) {
        SCOPED_TRACE(step.first.toStdString());
        step.second(w);
    }
    ASSERT_FALSE(HasFailure());
    const QStringList before = refusedPasteState(w, ids);
    const bool changed = w.model->Changed;
    const int count = undo.cGetCount(), position = undo.Position;
    w.Env.Messages.clear();

    besideHoldMs = kBesideLongHoldMs;
    beside(c.Command).second(w);
    besideHoldMs = 0;
    EXPECT_EQ(refusedPasteState(w, ids), before) << "the refused command changed the window or the rows";
    EXPECT_EQ(w.model->Changed, changed);
    if (c.Dialog) {
        EXPECT_LE(undo.cGetCount(), count + 1);
    } else {
        EXPECT_EQ(undo.cGetCount(), count);
        EXPECT_EQ(undo.Position, position);
    }
    ASSERT_EQ(w.Env.Messages.size(), 1) << w.Env.Messages.join(u'|').toStdString();
    EXPECT_TRUE(w.Env.Messages.front().contains(QStringLiteral("otro programa tiene bloqueado el archivo del repositorio")))
        << w.Env.Messages.front().toStdString();
    w.Env.Messages.clear();

    // Alone again.
    w.key(Qt::Key_Z, Qt::ControlModifier);
    if (c.Undo) {
        EXPECT_EQ(refusedPasteState(w, ids), opened) << "the undo goes through once the file is free";
        EXPECT_EQ(undo.Position, position - 1);
    } else {
        EXPECT_EQ(refusedPasteState(w, ids), before) << "Ctrl+Z found a step of the refused command";
        EXPECT_EQ(w.model->Changed, changed) << "Ctrl+Z marked the model changed";
        if (!c.Dialog) {
            EXPECT_EQ(undo.Position, position);
        }
    }
    EXPECT_TRUE(w.Env.Messages.isEmpty()) << w.Env.Messages.join(u'|').toStdString();
    w.model = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Commands, UndoBesideLongWriter, ::testing::ValuesIn(refusedCases()),
                         [](const auto& pInfo) { return std::string(pInfo.param.Name); });

}  // namespace

}  // namespace modelinputtest
