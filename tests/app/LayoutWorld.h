#pragma once

// A main window on a real SQLite repository with one process model open in its model area, the
// model written through the record functions and loaded by the model loader, so that the layout,
// format and option commands act on the controls the user sees and the save writes real rows.

#include "ExplorerWorld.h"

#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "editor/kClassModelLoader.h"
#include "security/kSecurityNames.h"
#include "util/kMessageWindows.h"
#include "util/kfgMessages.h"

#include <QAction>
#include <QLabel>
#include <QSqlQuery>
#include <QStatusBar>

#include <map>

namespace layouttest {

// One occurrence to write: id, type (object and occurrence), place and size at 100 %.
struct Occ
{
    const char* id;
    int type;
    int x, y, width, height;
    int lane = 0;
};

class LayoutWorld
{
public:
    LayoutWorld()
    {
        kfgSetPlainMessageHandler([this](const QString& pText) { Messages << pText; });
        kClassMainServices& s = world.window.Services;
        s.CertifyUser.pQuery = &s.qryAux2;
        s.CertifyUser.UserID = kAdministratorID;
        s.CertifyUser.IsLogged = true;
        s.UserName = QStringLiteral("ana");
        s.MachineName = QStringLiteral("pc");
        // Process models get the header drawn from their group, as a customised methodology gives
        // them: the one control without an occurrence row of its own.
        exec(QStringLiteral("UPDATE dbModelType SET AutoHeader=1 WHERE ModelType=20"));
        EXPECT_TRUE(s.Methodology.cLoadModelTypes(&s.qryMethod));
        s.CurrentUserID = kAdministratorID;
        project = world.addProject(QStringLiteral("D1"), QStringLiteral("Project"));
        world.window.LoadedProjects << QStringLiteral("D1");
        group = world.addGroup(project, QStringLiteral("G1"), QStringLiteral("Group"));
    }
    ~LayoutWorld()
    {
        if (window)
            window->Changed = false;
        kfgSetPlainMessageHandler({});
    }

    // Writes the model with the occurrences (object ids "O" + occurrence id) and relationships
    // (pairs of occurrence ids), then opens it at 100 % zoom as the explorer does.
    TfrmModel* open(int pModelType, const std::vector<Occ>& pOccurrences,
                    const std::vector<std::pair<const char*, const char*>>& pLinks = {})
    {
        QTreeWidgetItem* node = world.addModel(group, QStringLiteral("M1"), QStringLiteral("Model"), pModelType);
        exec(QStringLiteral("UPDATE dbModel SET Bench1Value='100' WHERE ModelID='M1'"));
        AdoQuery* q = &world.window.Services.qryMain;
        int z = 1;
        for (const Occ& o : pOccurrences) {
            const QString id = QLatin1String(o.id);
            EXPECT_TRUE(kfgInsertObject(q, QStringLiteral("O") + id, QStringLiteral("G1"), id, o.type, QString(),
                                        QString(), QStringLiteral("ana"), QStringLiteral("pc"), 2));
            EXPECT_TRUE(kfgInsertObjOcc(q, id, o.type, QStringLiteral("O") + id, QStringLiteral("M1"), o.x, o.y,
                                        o.width, o.height, o.lane, -1, -1, -1, QStringLiteral("ana"),
                                        QStringLiteral("pc"), z++, 0));
        }
        int c = 1;
        for (const auto& [from, to] : pLinks) {
            const QString id = QStringLiteral("C%1").arg(c++);
            EXPECT_TRUE(kfgInsertConnector(q, id, QStringLiteral("G1"), id, 1, QStringLiteral("O") + QLatin1String(from),
                                           QStringLiteral("O") + QLatin1String(to), QStringLiteral("ana"),
                                           QStringLiteral("pc")));
            EXPECT_TRUE(kfgInsertCxnOcc(q, id + QStringLiteral("-occ"), id, QStringLiteral("M1"), QLatin1String(from),
                                        QLatin1String(to), 50, eDockRightMiddle, eDockLeftMiddle));
        }
        kClassProcessExplorer& explorer = world.window.ExplorerServices.ProcessExplorer;
        explorer.ProjectID = QStringLiteral("D1");
        explorer.GroupID = QStringLiteral("G1");
        explorer.ModelID = QStringLiteral("M1");
        world.window.treProcessExplorer->setCurrentItem(node);
        explorer.cNodeSelect(node);
        loader.MayModifyProject = loader.MayModifyGroup = loader.MayModifyModel = true;
        window = loader.FModelCreate(QStringLiteral("M1"), false);
        if (window == nullptr)
            return nullptr;
        QMdiSubWindow* sub = world.window.pnlBackground->addSubWindow(window);
        sub->setWindowFlags(Qt::FramelessWindowHint);
        sub->showMaximized();
        world.window.Services.pModelWindow = window;
        world.window.ModelEditable = window->LockHeld;
        // A model as the user first sees it: nothing waiting to be saved.
        for (comTObj* object : window->cObjects())
            object->cPositionChanged = false;
        for (comTCxn* connector : window->cConnectors())
            connector->cPositionChanged = false;
        window->Changed = false;
        world.window.FUpdateActions();
        return window;
    }

    comTObj* obj(const char* pOccurrenceID) const
    {
        for (comTObj* object : window->cObjects())
            if (object->cObjectOccID == QLatin1String(pOccurrenceID))
                return object;
        ADD_FAILURE() << "no occurrence " << pOccurrenceID;
        return nullptr;
    }

    // The model's header, drawn from the group's row; it has no occurrence row of its own.
    comTObj* header() const
    {
        for (comTObj* object : window->cObjects())
            if (object->cObjOccType == 81)
                return object;
        ADD_FAILURE() << "no header";
        return nullptr;
    }

    void select(std::initializer_list<const char*> pIds)
    {
        for (comTObj* object : window->cObjects())
            object->SetcSelected(false);
        for (const char* id : pIds)
            obj(id)->SetcSelected(true);
        world.window.FUpdateActions();
    }

    int snapshots() const { return world.window.EditorServices.UndoStack.cGetCount(); }
    // The label of the snapshot taken before the last command ("Original model" for the first).
    QString lastCommandLabel() const
    {
        const kClassUndoStack& undo = world.window.EditorServices.UndoStack;
        return undo.Count >= 2 ? undo.Snapshots[size_t(undo.Count - 2)].Description : QString();
    }

    QAction* action(const char* pName) { return world.window.cAction(QLatin1String(pName)); }
    QString status() const { return world.window.staPanels[4]->text(); }

    bool exec(const QString& pSql)
    {
        QSqlQuery query(world.window.Services.pConnection->database());
        const bool ok = query.exec(pSql);
        EXPECT_TRUE(ok) << pSql.toStdString();
        return ok;
    }
    QVariant value(const QString& pSql)
    {
        QSqlQuery query(world.window.Services.pConnection->database());
        if (!query.exec(pSql) || !query.next())
            return QVariant();
        return query.value(0);
    }
    // The stored place of the occurrence at 100 %: "x,y".
    QString storedPlace(const char* pOccurrenceID)
    {
        QSqlQuery query(world.window.Services.pConnection->database());
        query.exec(QStringLiteral("SELECT PositionX, PositionY FROM dbObjectOcc WHERE ObjectOccID='%1'")
                       .arg(QLatin1String(pOccurrenceID)));
        if (!query.next())
            return QStringLiteral("none");
        return query.value(0).toString() + u',' + query.value(1).toString();
    }

    explorertest::World world;
    kClassModelLoader loader;
    QTreeWidgetItem* project = nullptr;
    QTreeWidgetItem* group = nullptr;
    TfrmModel* window = nullptr;
    QStringList Messages;
};

}  // namespace layouttest
