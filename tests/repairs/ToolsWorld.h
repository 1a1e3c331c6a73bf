#pragma once

// The repairs of the internal-use menu on a real repository (SQLite, or the MariaDB test
// server): a main window whose explorer the program builds, models opened and objects selected
// with the mouse, commands triggered through their menu actions, and a recorder that answers the
// questions and keeps every box with its kind.

#include "app/ModelOpenWorld.h"

#include "platform/AdoQuery.h"
#include "repository/kfgRecords.h"
#include "util/kMessageWindows.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <deque>
#include <ostream>
#include <functional>
#include <memory>

// Texts in failure messages as text.
inline void PrintTo(const QString& pText, std::ostream* pOut)
{
    *pOut << '"' << pText.toStdString() << '"';
}

namespace toolstest {

using modelopentest::Backend;
using modelopentest::Client;

// A box as the user saw it: -1 the plain box, else the system message's kind (2 an error).
struct Box
{
    int Kind;
    QString Text;
};

class Boxes : public kMessageWindow, public kConfirmationWindow
{
public:
    Boxes()
    {
        kfgSetPlainMessageHandler([this](const QString& pText) { Shown.push_back({-1, pText}); });
        kfgRegisterSystemWindows(this, this);
    }
    ~Boxes() override
    {
        kfgRegisterSystemWindows(nullptr, nullptr);
        kfgSetPlainMessageHandler({});
    }
    void FSetMessage(const QString& pText, int pKind) override { Shown.push_back({pKind, pText}); }
    void FSetTitledMessage(const QString& pTitle, const QString& pText, bool, int pKind) override
    {
        Shown.push_back({pKind, pTitle + QStringLiteral("\r\n") + pText});
    }
    void FSetMessage(const QString& pText) override { Questions << pText; }
    void FSetButtonsYesNo(bool) override { Yes = false; }
    void FSetButtonsYesNoCancel(bool) override { Yes = false; }
    void cShowModal() override
    {
        if (Questions.size() > Answered) {
            Yes = !Answers.empty() && Answers.front();
            if (!Answers.empty())
                Answers.pop_front();
            ++Answered;
        }
    }
    bool cAnswerYes() const override { return Yes; }
    bool cAnswerCancel() const override { return false; }

    // The texts of every box, in order.
    QStringList texts() const
    {
        QStringList result;
        for (const Box& box : Shown)
            result << box.Text;
        return result;
    }
    QStringList plain() const
    {
        QStringList result;
        for (const Box& box : Shown)
            if (box.Kind == -1)
                result << box.Text;
        return result;
    }
    QStringList errors() const
    {
        QStringList result;
        for (const Box& box : Shown)
            if (box.Kind == 2)
                result << box.Text;
        return result;
    }
    void clear()
    {
        Shown.clear();
        Questions.clear();
        Answered = 0;
    }

    std::vector<Box> Shown;
    QStringList Questions;
    std::deque<bool> Answers;
    int Answered = 0;
    bool Yes = false;
};

// Writes rows of the fixture through the record functions; ids are used as given.
class Writer
{
public:
    explicit Writer(AdoQuery* pQuery) : q(pQuery) {}

    void project(const char* pId, const char* pName)
    {
        ASSERT_TRUE(kfgInsertDatabase(q, QLatin1String(pId), QString::fromUtf8(pName), QString(), u, pc));
    }
    void group(const char* pId, const char* pProject, const char* pName)
    {
        ASSERT_TRUE(kfgInsertGroup(q, QLatin1String(pId), QString::fromUtf8(pName), QLatin1String(pProject), QString(), u, pc));
    }
    void model(const char* pId, const char* pGroup, const char* pParent, const char* pName, int pType, int pLevel)
    {
        ASSERT_TRUE(kfgInsertModel(q, QLatin1String(pId), QLatin1String(pGroup), pParent ? QLatin1String(pParent) : QString(),
                                   QString::fromUtf8(pName), pType, pLevel, QString(), u, pc));
    }
    void object(const char* pId, const char* pGroup, int pType, const QString& pName)
    {
        ASSERT_TRUE(kfgInsertObject(q, QLatin1String(pId), QLatin1String(pGroup), pName, pType, QString(), QString(), u, pc, 1));
    }
    void object(const char* pId, const char* pGroup, int pType, const char* pName)
    {
        object(pId, pGroup, pType, QString::fromUtf8(pName));
    }
    void occurrence(const char* pId, const char* pObject, const char* pModel, int pType, int pX, int pY, int pWidth = 160,
                    int pHeight = 80)
    {
        ASSERT_TRUE(kfgInsertObjOcc(q, QLatin1String(pId), pType, QLatin1String(pObject), QLatin1String(pModel), pX, pY,
                                    pWidth, pHeight, 0, -1, -1, -1, u, pc, 1, 0));
    }
    // A connector definition with one occurrence per pair of object occurrences given.
    void connector(const char* pId, const char* pFrom, const char* pTo)
    {
        ASSERT_TRUE(kfgInsertConnector(q, QLatin1String(pId), QStringLiteral("GR"), QString(), 1, QLatin1String(pFrom),
                                       QLatin1String(pTo), u, pc));
    }
    void connectorOcc(const char* pId, const char* pConnector, const char* pModel, const char* pFrom, const char* pTo,
                      int pDockFrom = 13, int pDockTo = 10)
    {
        ASSERT_TRUE(kfgInsertCxnOcc(q, QLatin1String(pId), QLatin1String(pConnector), QLatin1String(pModel),
                                    QLatin1String(pFrom), QLatin1String(pTo), 50, pDockFrom, pDockTo));
    }
    void exec(const QString& pSql, const kSqlParams& pParams = {})
    {
        ASSERT_GE(kfgQueryExec(q, pSql, pParams), 0) << pSql.toStdString();
    }

    AdoQuery* q;
    const QString u = QStringLiteral("ana"), pc = QStringLiteral("pc");
};

// Project D1 with its objects-repository group GR and the working group G1, filled by pContent.
class ToolsWorld
{
public:
    ToolsWorld(Backend pBackend, std::function<void(Writer&)> pContent) : World(pBackend)
    {
        World.Content = [pContent](modelopentest::World& pWorld) {
            Writer writer(&pWorld.first().services().qryMain);
            writer.project("D1", "Proyecto");
            writer.group("GR", "D1", "VIMO_Objects_Repository");
            writer.group("G1", "D1", "Grupo");
            if (pContent)
                pContent(writer);
        };
        Problem = World.create(QStringLiteral("ana"), QStringLiteral("pc-ana"));
        if (Problem.isEmpty())
            Recorder = std::make_unique<Boxes>();
    }

    bool ok() const { return Problem.isEmpty(); }
    Client& client() { return World.first(); }
    TfrmMDI& mdi() { return *client().Window; }
    TfrmModel* model() { return client().model(); }
    kClassMainServices& services() { return client().services(); }
    Boxes& boxes() { return *Recorder; }

    // The explorer's project row, then the model's.
    bool open(const char* pModel)
    {
        const QString id = QLatin1String(pModel);
        if (!client().node(id) && !client().click(QStringLiteral("D1")))
            return false;
        // A sub-level model's node comes when its parent's node is expanded.
        for (int round = 0; round < 6 && !client().node(id); ++round)
            for (QTreeWidgetItemIterator it(mdi().treProcessExplorer); *it; ++it)
                (*it)->setExpanded(true);
        return client().click(id) && model() && model()->ModelID == id;
    }
    // Selects the occurrence with a click on it; with pAdd (Shift held) it joins the selection.
    bool select(const char* pOccurrence, bool pAdd = false)
    {
        comTObj* object = client().object(QLatin1String(pOccurrence));
        if (!object)
            return false;
        const QPoint at = Client::centreOf(object);
        client().activate();
        client().pointTo(at);
        QTest::mouseClick(client().canvas(), Qt::LeftButton, pAdd ? Qt::ShiftModifier : Qt::NoModifier, at);
        QApplication::processEvents();
        return object->cSelected();
    }
    // Triggers an item the menu defines hidden (invisible and disabled), shown and enabled for
    // the moment, as a developer who offers it would.
    bool triggerHidden(const char* pAction)
    {
        QAction* action = mdi().cAction(QLatin1String(pAction));
        if (!action || action->isEnabled())
            return false;
        action->setEnabled(true);
        action->setVisible(true);
        const bool triggered = trigger(pAction);
        action->setEnabled(false);
        action->setVisible(false);
        return triggered;
    }
    // Triggers the menu action, as its item does.
    bool trigger(const char* pAction)
    {
        client().activate();
        QAction* action = mdi().cAction(QLatin1String(pAction));
        if (!action || !action->isEnabled())
            return false;
        action->trigger();
        QApplication::processEvents();
        return true;
    }

    // Triggers the menu action and gives every text the status line showed when it was painted
    // meanwhile (empty, with "failed" first, when the action could not be triggered).
    QStringList statusPaintedWhile(const char* pAction)
    {
        QLabel* status = mdi().staPanels[4];
        struct Painted : QObject
        {
            QStringList Texts;
            bool eventFilter(QObject* pObject, QEvent* pEvent) override
            {
                if (pEvent->type() == QEvent::Paint)
                    Texts << static_cast<QLabel*>(pObject)->text();
                return false;
            }
        } painted;
        status->installEventFilter(&painted);
        const bool triggered = trigger(pAction);
        status->removeEventFilter(&painted);
        if (!triggered)
            painted.Texts.prepend(QStringLiteral("failed"));
        return painted.Texts;
    }
    // How many of the painted lines counted fewer than pTotal rows: each must read
    // "  Processando <pWhat> <n> de <pTotal>" (a line that does not fails the test).
    static int linesBeforeTheEnd(const QStringList& pPainted, const QString& pWhat, int pTotal)
    {
        const QRegularExpression line(QStringLiteral("^  Processando %1 (\\d+) de %2$").arg(pWhat).arg(pTotal));
        int before = 0;
        for (const QString& text : pPainted) {
            const QRegularExpressionMatch match = line.match(text);
            EXPECT_TRUE(match.hasMatch()) << text.toStdString();
            before += match.hasMatch() && match.captured(1).toInt() < pTotal ? 1 : 0;
        }
        return before;
    }

    // Every column of every row the statement gives, a row a line ("<null>" for NULL, dates as
    // the repository writes them on every backend).
    QStringList rows(const QString& pSql)
    {
        QSqlQuery query(services().pConnection->database());
        QStringList result;
        if (!query.exec(pSql))
            return {QStringLiteral("failed: ") + pSql + QStringLiteral(": ") + query.lastError().text()};
        while (query.next()) {
            QStringList columns;
            for (int i = 0, fieldCount = query.record().count(); i < fieldCount; ++i) {
                const QVariant value = query.value(i);
                columns << (value.isNull()                              ? QStringLiteral("<null>")
                            : value.typeId() == QMetaType::QDateTime ? value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                                                                     : value.toString());
            }
            result << columns.join(u'|');
        }
        return result;
    }
    QString one(const QString& pSql)
    {
        const QStringList all = rows(pSql);
        return all.size() == 1 ? all.front() : QStringLiteral("<%1 rows>").arg(all.size());
    }
    bool exec(const QString& pSql) { return World.exec(pSql); }
    // Every row of the content tables, to compare before and after.
    QStringList census()
    {
        QStringList all;
        for (const char* table : {"dbModel", "dbObject", "dbObjectOcc", "dbConnector", "dbConnectorOcc"}) {
            const QStringList part = rows(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(QLatin1String(table)));
            for (const QString& row : part)
                all << QLatin1String(table) + u':' + row;
        }
        return all;
    }

    // A second client that takes the model's lock as another user, on its own connection.
    bool lockByOther(const char* pModel)
    {
        Client& other = World.Clients.size() > 1 ? *World.Clients[1] : World.addClient(QStringLiteral("bruno"), QStringLiteral("pc-bruno"));
        AdoQuery query(other.services().pConnection);
        const bool taken = kfgModelLockAcquire(&query, QLatin1String(pModel), QStringLiteral("bruno"), QStringLiteral("pc-bruno"))
                           == eModelLock::Taken;
        client().activate();
        return taken;
    }

    modelopentest::World World;
    QString Problem;
    std::unique_ptr<Boxes> Recorder;
};

}  // namespace toolstest
