#pragma once

// Small models for the semantic analysis, written through the record functions into a real
// repository and opened in the model window as the program opens them. Objects and
// relationships are given by short keys; the dialog under test reads the loaded window.

#include "editor/ModelLoadFixture.h"
#include "semanticcheck/FormAnalyseSemantic.h"
#include "support/QtPrintTo.h"

#include <QLabel>
#include <QSet>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace semantictest {

// Model types (EPC, BPMN, value chain, FAD) and the object types the cases use.
constexpr int EPC = 20, BPMN = 150, VALUECHAIN = 10, FAD = 21;
constexpr int FUNCTION = 11, EVENT = 13, AND = 90, XOR = 92;
constexpr int START = 160, END = 180, TASK = 190, GATEWAY = 154, EVENTGATEWAY = 155, INTERMEDIATE = 170,
              TIMER = 172, LINKTHROW = 177, PROCESS = 5, TITLE = 82;

// "*" as a name: the type's default name, as a new object gets it.
struct SemObj
{
    std::string key;
    int type;
    std::string name;
};

// A relationship from one key to another, with the relationship's name (may be empty).
struct SemCxn
{
    std::string from;
    std::string to;
    std::string name = "";
};

class SemanticWorld
{
public:
    explicit SemanticWorld(ModelLoadBackend pBackend = ModelLoadBackend::SQLite) : Base(pBackend) {}

    ~SemanticWorld()
    {
        Dialog.reset();
        if (!Base.Clients.empty())
            services().pModelWindow = nullptr;
    }

    // Makes the repository with one project and group; the reason on failure.
    QString create()
    {
        const QString problem = Base.create();
        if (!problem.isEmpty())
            return problem;
        AdoQuery* q = Base.first().query();
        if (!kfgInsertDatabase(q, QStringLiteral("D1"), QStringLiteral("Project"), QString(), QStringLiteral("ana"),
                               QStringLiteral("pc"))
            || !kfgInsertGroup(q, QStringLiteral("G1"), QStringLiteral("Group"), QStringLiteral("D1"), QString(),
                               QStringLiteral("ana"), QStringLiteral("pc")))
            return QStringLiteral("project not written");
        for (int type = 1; type <= 250 && ArrowType == 0; ++type)
            if (services().Methodology.cCxnDataArrowDestiny(type) && !services().Methodology.cCxnDataArrowOrigin(type))
                ArrowType = type;
        return QString();
    }

    kClassMainServices& services() { return *Base.first().Services; }

    QString defaultName(int pType) { return services().Methodology.cObjDataDefaultName(pType, false); }

    // Writes a model of the type with the objects (in this control order) and relationships;
    // returns its id.
    QString model(int pModelType, const std::vector<SemObj>& pObjects, const std::vector<SemCxn>& pCxns)
    {
        ++Models;
        const QString m = QStringLiteral("M%1").arg(Models);
        AdoQuery* q = Base.first().query();
        const QString u = QStringLiteral("ana"), pc = QStringLiteral("pc");
        // One transaction per model: the cases write many rows.
        const bool written = kfgRunInTransaction(q, [&] {
            bool ok = true;
            ok = ok && kfgInsertModel(q, m, QStringLiteral("G1"), QStringLiteral("0"), QStringLiteral("Model ") + m,
                                      pModelType, 1, QString(), u, pc);
            int i = 0;
            for (const SemObj& o : pObjects) {
                const QString key = QString::fromStdString(o.key);
                const QString name = o.name == "*" ? defaultName(o.type) : QString::fromStdString(o.name);
                const int x = 32 + (i % 8) * 200, y = 32 + (i / 8) * 130;
                ok = ok
                     && kfgInsertObject(q, objectId(m, key), QStringLiteral("G1"), name, o.type, QString(), QString(), u,
                                        pc, 2)
                     && kfgInsertObjOcc(q, occId(m, key), o.type, objectId(m, key), m, x, y, 150, 80, 0, -1, -1, -1, u,
                                        pc, i, 0);
                ++i;
            }
            int c = 0;
            for (const SemCxn& x : pCxns) {
                const QString id = m + QStringLiteral("_C%1").arg(++c);
                const QString from = QString::fromStdString(x.from), to = QString::fromStdString(x.to);
                ok = ok
                     && kfgInsertConnector(q, id, QStringLiteral("G1"), QString::fromStdString(x.name), ArrowType,
                                           objectId(m, from), objectId(m, to), u, pc)
                     && kfgInsertCxnOcc(q, id + QStringLiteral("-occ"), id, m, occId(m, from), occId(m, to), 50, 13, 10);
            }
            return ok;
        });
        EXPECT_TRUE(written) << m.toStdString();
        return m;
    }

    static QString objectId(const QString& pModel, const QString& pKey) { return u'O' + pModel + u'_' + pKey; }
    static QString occId(const QString& pModel, const QString& pKey) { return u'S' + pModel + u'_' + pKey; }

    // Opens the model in the model window (the main window's open model from now on).
    TfrmModel* open(const QString& pModelID)
    {
        services().pModelWindow = nullptr;
        TfrmModel* window = Base.first().load(pModelID);
        services().pModelWindow = window;
        Current = pModelID;
        return window;
    }
    TfrmModel* window() { return Base.first().Window.get(); }

    // The keys of the objects selected in the open model window, in control order.
    QStringList selectedKeys()
    {
        QStringList keys;
        const QString prefix = u'S' + Current + u'_';
        for (comTObj* object : window()->cObjects())
            if (object->cSelected())
                keys << object->cObjectOccID.mid(prefix.size());
        return keys;
    }

    TfrmAnalyseSemantic& dialog()
    {
        if (!Dialog)
            Dialog = std::make_unique<TfrmAnalyseSemantic>(&services(), nullptr);
        return *Dialog;
    }

    // Shows the dialog as the main window does after the skin (which runs the analysis).
    TfrmAnalyseSemantic& showDialog()
    {
        TfrmAnalyseSemantic& d = dialog();
        d.hide();
        d.show();
        QApplication::processEvents();
        return d;
    }

    // "R1 Objetos sin relación: Aprobada" for each visible row, top to bottom.
    QStringList rows()
    {
        QStringList lines;
        std::vector<const SemanticRule*> shown;
        for (int i = 1; i <= 8; ++i)
            if (!dialog().Rule[size_t(i)].pnlNumber->isHidden())
                shown.push_back(&dialog().Rule[size_t(i)]);
        std::sort(shown.begin(), shown.end(),
                  [](const SemanticRule* a, const SemanticRule* b) { return a->pnlNumber->y() < b->pnlNumber->y(); });
        for (const SemanticRule* row : shown)
            lines << row->pnlNumber->text() + u' ' + row->pnlDescription->text().trimmed() + QStringLiteral(": ")
                         + row->pnlResult->text();
        return lines;
    }

    ModelLoadWorld Base;
    std::unique_ptr<TfrmAnalyseSemantic> Dialog;
    int ArrowType = 0;
    int Models = 0;
    QString Current;
};

// A BPMN chain S T1 ... Tn END.
inline void bpmnChain(int pTasks, std::vector<SemObj>& pObjects, std::vector<SemCxn>& pCxns)
{
    pObjects.push_back({"S", START, "Begin"});
    std::string last = "S";
    for (int i = 1; i <= pTasks; ++i) {
        const std::string key = "T" + std::to_string(i);
        pObjects.push_back({key, TASK, "Task " + std::to_string(i)});
        pCxns.push_back({last, key});
        last = key;
    }
    pObjects.push_back({"END", END, "Done"});
    pCxns.push_back({last, "END"});
}

// The colour a cell's background shows, as "#rrggbb" so that a failure names it.
inline QString cellBack(const QWidget* pCell)
{
    return pCell->palette().color(QPalette::Window).name();
}

}  // namespace semantictest
