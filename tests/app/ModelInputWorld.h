#pragma once

// The main window on a new SQLite repository with the project of ModelOpenWorld, its model M1
// opened by clicks in the explorer at 100 %, and the user's input sent as the window system
// sends it: the pointer placed on the screen and mouse events to the model's drawing area, key
// events to the focused window, clicks on the sidebar, the palette and the ribbon.

#include "ModelOpenWorld.h"

#include "editor/FormEditObjName.h"
#include "explorer/FormObjPopup.h"
#include "support/CanvasHand.h"
#include "support/ModalSupport.h"
#include "support/ObjControlSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QPushButton>
#include <QSet>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>
#include <initializer_list>

namespace modelinputtest {

using modelopentest::Backend;

struct InputWorld : vimotest::CanvasHand
{
    // The repository and the first main window; rows a test needs go in before open().
    InputWorld() : InputWorld(nullptr) {}
    // The same with the repository's content written by pContent in place of the two models,
    // on the backend given.
    explicit InputWorld(std::function<void(modelopentest::World&)> pContent, Backend pBackend = Backend::SQLite)
        : Env(pBackend)
    {
        Env.Content = std::move(pContent);
        Problem = Env.create(QStringLiteral("ana"), QStringLiteral("pc-ana"));
        if (Problem.isEmpty())
            Env.exec(QStringLiteral("UPDATE dbModel SET Bench1Value=100, Bench2Value=0, Bench3Value=0"));
    }

    TfrmMDI& main() { return *Env.first().Window; }
    kClassMainServices& services() { return main().Services; }

    // The methodology read again after a test changed its rows.
    void reloadMethodology() { main().FMethodologyLoad(&services().qryMethod); }

    // A model of group G1 with its objects and relationships, written as the record functions
    // write them (before open()).
    struct Obj
    {
        const char* occ;
        const char* id;
        int type;
        const char* name;
        int x, y, w, h;
    };
    struct Cxn
    {
        const char* id;
        const char* fromOcc;
        const char* toOcc;
        const char* fromObj;
        const char* toObj;
    };
    void addModel(const char* pId, const char* pName, int pType, std::initializer_list<Obj> pObjects,
                  std::initializer_list<Cxn> pCxns = {})
    {
        AdoQuery* q = &services().qryMain;
        const QString u = QStringLiteral("ana"), pc = QStringLiteral("pc");
        ASSERT_TRUE(kfgInsertModel(q, QLatin1String(pId), QStringLiteral("G1"), QString(), QLatin1String(pName), pType, 1,
                                   QString(), u, pc));
        Env.exec(QStringLiteral("UPDATE dbModel SET Bench1Value=100, Bench2Value=0, Bench3Value=0 WHERE ModelID='%1'")
                     .arg(QLatin1String(pId)));
        for (const Obj& o : pObjects) {
            ASSERT_TRUE(kfgInsertObject(q, QLatin1String(o.id), QStringLiteral("G1"), QLatin1String(o.name), o.type,
                                        QString(), QString(), u, pc, 2));
            ASSERT_TRUE(kfgInsertObjOcc(q, QLatin1String(o.occ), o.type, QLatin1String(o.id), QLatin1String(pId), o.x, o.y,
                                        o.w, o.h, 0, -1, -1, -1, u, pc, 0, 0));
        }
        for (const Cxn& x : pCxns) {
            ASSERT_TRUE(kfgInsertConnector(q, QLatin1String(x.id), QStringLiteral("G1"), QString(), Env.arrowType(),
                                           QLatin1String(x.fromObj), QLatin1String(x.toObj), u, pc));
            ASSERT_TRUE(kfgInsertCxnOcc(q, QLatin1String(x.id) + QStringLiteral("-occ"), QLatin1String(x.id),
                                        QLatin1String(pId), QLatin1String(x.fromOcc), QLatin1String(x.toOcc), 50,
                                        eDockRightMiddle, eDockLeftMiddle));
        }
    }

    // Opens the model by clicks on the project's and the model's rows, and makes the main window
    // the active one, so that its shortcuts reach it.
    bool open(const QString& pModelID = QStringLiteral("M1"))
    {
        if (!Env.first().openByClicks(pModelID))
            return false;
        model = Env.first().model();
        if (!model || model->ModelID != pModelID)
            return false;
        canvas = model->findChild<QWidget*>(QStringLiteral("pnlCanvas"));
        main().activateWindow();
        QApplication::setActiveWindow(&main());
        QApplication::processEvents();
        return canvas != nullptr && QTest::qWaitForWindowActive(&main());
    }

    comTObj* occurrence(const QString& pOccID) const
    {
        for (comTObj* object : model->cObjects())
            if (object->cObjectOccID == pOccID)
                return object;
        return nullptr;
    }
    static QPoint centre(const comTObj* pObject)
    {
        return QPoint(pObject->Left + pObject->Width / 2, pObject->Top + pObject->Height / 2);
    }

    QToolButton* sidebar(const char* pName) { return main().SidebarButtons.value(QLatin1String(pName)); }
    // The ribbon's button of the action, with its tab selected by a click on the tab's header.
    QToolButton* ribbon(const char* pAction)
    {
        const QString name = QStringLiteral("btn") + QLatin1String(pAction + 3);
        auto* button = main().findChild<QToolButton*>(name);
        if (!button)
            return nullptr;
        for (QPushButton* header : main().MenuTitlePanels) {
            if (button->isVisible())
                break;
            if (header)
                clickButton(header);
        }
        return button->isVisible() ? button : nullptr;
    }

    // The drawing area as the user sees it, also written into the build folder.
    QImage grab(const QString& pFile)
    {
        QApplication::processEvents();
        const QImage picture = canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
        picture.save(QDir(objtest::pictureDir()).filePath(pFile));
        return picture;
    }

    // Runs the steps on the next modal dialog of the class once it shows.
    template <typename Dialog>
    void onModal(std::function<void(Dialog*)> pSteps)
    {
        vimotest::onModal<Dialog>(&main(), std::move(pSteps));
    }

    modelopentest::World Env{Backend::SQLite};
    QString Problem;
    TfrmModel* model = nullptr;
};

// Types the new name into the rename dialog (F2) and saves it with Ctrl+S, as a person does once
// the dialog has come up: its activation may come after the watch sees it, and keys before it
// are the main window's (0 zooms).
inline void typeObjectName(TfrmEditObjName* pDialog, const QString& pName)
{
    QApplication::setActiveWindow(pDialog);
    (void)QTest::qWaitForWindowActive(pDialog);
    pDialog->edtName->setFocus();
    pDialog->edtName->selectAll();
    QTest::keyClicks(pDialog->edtName, pName);
    QTest::keyClick(pDialog->edtName, Qt::Key_S, Qt::ControlModifier);
    if (pDialog->isVisible())
        QTest::mouseClick(pDialog->btnClose, Qt::LeftButton);
}

// Picks the stored task of the name in the list that the right button on the tasks section
// opens (a click on its row, then on "Create"), so that the next click into the diagram places
// its occurrence. False when the list did not offer it.
inline bool pickStoredTask(InputWorld& pWorld, const QString& pName)
{
    bool offered = false;
    pWorld.onModal<TfrmObjPopup>([pName, &offered](TfrmObjPopup* pDialog) {
        QTreeWidget* tree = pDialog->treObjDefNames;
        const QList<QTreeWidgetItem*> rows = tree->findItems(pName, Qt::MatchExactly | Qt::MatchRecursive);
        offered = rows.size() == 1;
        if (!offered) {
            pDialog->reject();
            return;
        }
        tree->scrollToItem(rows.front());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(rows.front()).center());
        QTest::mouseClick(pDialog->btnCreateObjOcc, Qt::LeftButton);
    });
    InputWorld::clickButton(pWorld.sidebar("btnSidebarTasks"), Qt::RightButton);
    return offered && pWorld.services().EditMode == 3;
}

// Pixels of the area whose colour lies within the distance of the colour.
inline int inkOf(const QImage& pImage, const QRect& pArea, TColor pColor, int pDistance = 40)
{
    int count = 0;
    const QRect area = pArea.intersected(pImage.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += objtest::FDistance(pImage.pixel(x, y), pColor) <= pDistance ? 1 : 0;
    return count;
}

// Model M3 without pool: two tasks joined from Alpha to Beta, a third one below, and free room
// between them.
inline void addFlatModel(InputWorld& pWorld)
{
    pWorld.addModel("M3", "Flat", 150,
                    {{"SA", "OA", 190, "Alpha", 200, 200, 160, 80},
                     {"SB", "OB", 190, "Beta", 600, 200, 160, 80},
                     {"SC", "OC", 190, "Gamma", 200, 450, 160, 80}},
                    {{"K1", "SA", "SB", "OA", "OB"}});
}

// The ids of the window's object occurrences.
inline QSet<QString> occurrenceIds(const TfrmModel* pModel)
{
    QSet<QString> ids;
    for (const comTObj* object : pModel->cObjects())
        ids << object->cObjectOccID;
    return ids;
}

// The one occurrence not among the ids; none when there is none or more than one.
inline comTObj* newOccurrence(const TfrmModel* pModel, const QSet<QString>& pBefore)
{
    comTObj* found = nullptr;
    for (comTObj* object : pModel->cObjects())
        if (!pBefore.contains(object->cObjectOccID)) {
            if (found)
                return nullptr;
            found = object;
        }
    return found;
}

}  // namespace modelinputtest
