#pragma once

// A main window on a new repository (SQLite or MariaDB) whose project "Acme" has its objects
// repository, a value chain (type 10, level 1), a process model below it (type 231, level 2) and
// the EPC detail (type 20, level 3) of the process "Sell products", with the methodology's types
// for an AI answer chosen from its rules.

#include "app/ModelOpenWorld.h"

namespace aimodeltest {

using modelopentest::Backend;

inline const QString kRepository = QStringLiteral("GREPO");
inline const QString kValueChain = QStringLiteral("MVC");
inline const QString kProcesses = QStringLiteral("MPROC");
inline const QString kDetail = QStringLiteral("MEPC");
inline const QString kParent = QStringLiteral("OSELL");

// Types of the methodology that make the sub-level cases: a parent type with unique names
// allowed in EPC models, an item type the rules join from it, one they join only towards it, and
// one EPC models refuse.
struct DetailTypes
{
    int Parent = 0;
    int Item = 0;
    int ReverseItem = 0;
    int Refused = 0;
    bool found() const { return Parent && Item && ReverseItem && Refused; }
};

inline DetailTypes detailTypes(const kClassMethodology& pMethodology)
{
    DetailTypes types;
    for (int parent = 1; parent < 300 && !types.found(); ++parent) {
        if (!pMethodology.cObjDataNameUniqueness(parent) || !pMethodology.cModObjAllowed(20, parent))
            continue;
        DetailTypes candidate;
        candidate.Parent = parent;
        for (int item = 1; item < 300; ++item) {
            if (!pMethodology.cModObjAllowed(20, item)) {
                if (!candidate.Refused && pMethodology.cObjDataDefaultSize(item).x() > 0)
                    candidate.Refused = item;
                continue;
            }
            const bool forward = pMethodology.cModCxnDefaultType(20, parent, item) != 0;
            const bool backward = pMethodology.cModCxnDefaultType(20, item, parent) != 0;
            if (forward && !candidate.Item)
                candidate.Item = item;
            if (!forward && backward && !candidate.ReverseItem)
                candidate.ReverseItem = item;
        }
        if (candidate.found())
            types = candidate;
    }
    return types;
}

class AiWorld : public modelopentest::World
{
public:
    explicit AiWorld(Backend pBackend) : World(pBackend)
    {
        Content = [this](World&) { writeContent(); };
    }

    QString start() { return create(QStringLiteral("ana"), QStringLiteral("pc-7")); }
    kClassMainServices& services() { return first().services(); }
    TfrmMDI& window() { return *first().Window; }

    // The project profile the AI commands need.
    void writeProfile()
    {
        exec(QStringLiteral("UPDATE dbGroup SET FreeText01 = 'Acme', FreeText02 = 'www.acme.example', FreeText04 = "
                            "'Manufacturing', FreeText09 = 'Globex' WHERE GroupID = '%1'")
                 .arg(kRepository));
    }

    // Every row of the tables an AI build writes or deletes, as text.
    QStringList contentRows()
    {
        QStringList rows;
        for (const char* name : {"dbObject", "dbObjectOcc", "dbConnector", "dbConnectorOcc", "dbModel", "dbGroup"})
            rows << QLatin1String(name) + QStringLiteral(": ") + table(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(name))).join(u'\n');
        rows.sort();
        return rows;
    }

    QString OldOccurrence = QStringLiteral("SOLD");
    QString OldItemOccurrence = QStringLiteral("SOLDITEM");

private:
    void writeContent()
    {
        modelopentest::Client& c = first();
        c.activate();
        AdoQuery* q = &c.services().qryMain;
        const QString u = QStringLiteral("ana"), pc = QStringLiteral("pc-7");
        ASSERT_TRUE(kfgInsertDatabase(q, QStringLiteral("D1"), QStringLiteral("Acme"), QString(), u, pc));
        ASSERT_TRUE(kfgInsertGroup(q, kRepository, QStringLiteral("VIMO_Objects_Repository"), QStringLiteral("D1"), QString(), u, pc));
        ASSERT_TRUE(kfgInsertGroup(q, QStringLiteral("G1"), QStringLiteral("Ventas"), QStringLiteral("D1"), QString(), u, pc));
        ASSERT_TRUE(kfgInsertModel(q, kValueChain, QStringLiteral("G1"), QString(), QStringLiteral("Value chain"), 10, 1,
                                   QString(), u, pc));
        ASSERT_TRUE(kfgInsertModel(q, kProcesses, QStringLiteral("G1"), kValueChain, QStringLiteral("Processes"), 231, 2,
                                   QString(), u, pc));
        ASSERT_TRUE(kfgInsertModel(q, kDetail, QStringLiteral("G1"), kProcesses, QStringLiteral("Sell products"), 20, 3,
                                   QString(), u, pc));
        // The methodology is read here already: the parent's type comes from its rules.
        kClassMethodology methodology;
        AdoQuery* m = &c.services().qryMethod;
        ASSERT_TRUE(methodology.cLoadDimensionTypes(m) && methodology.cLoadModelTypes(m) && methodology.cLoadObjectTypes(m) &&
                    methodology.cLoadObjectTypeAlternatives(m) && methodology.cLoadConnectorTypes(m) &&
                    methodology.cLoadModelObjectRules(m) && methodology.cLoadModelConnectorRules(m));
        Types = detailTypes(methodology);
        ASSERT_TRUE(Types.found());
        ASSERT_TRUE(kfgInsertObject(q, kParent, kRepository, QStringLiteral("Sell products"), Types.Parent, QString(),
                                    QStringLiteral("Everything about selling"), u, pc, 0));
        exec(QStringLiteral("UPDATE dbObject SET ModelIDChild = '%1' WHERE ObjectID = '%2'").arg(kDetail, kParent));
        ASSERT_TRUE(kfgInsertObjOcc(q, QStringLiteral("SPROC"), Types.Parent, kParent, kProcesses, 96, 96, 160, 80, 0, -1, -1,
                                    -1, u, pc, 0, 0));
        // An earlier run left the parent and one item in the detail, joined.
        ASSERT_TRUE(kfgInsertObject(q, QStringLiteral("OOLDITEM"), kRepository, QStringLiteral("Old item"), Types.Item,
                                    QString(), QString(), u, pc, 0));
        ASSERT_TRUE(kfgInsertObjOcc(q, OldOccurrence, Types.Parent, kParent, kDetail, 500, 500, 160, 80, 0, -1, -1, -1, u, pc,
                                    0, 0));
        ASSERT_TRUE(kfgInsertObjOcc(q, OldItemOccurrence, Types.Item, QStringLiteral("OOLDITEM"), kDetail, 800, 500, 160, 80,
                                    0, -1, -1, -1, u, pc, 1, 0));
        ASSERT_TRUE(kfgInsertConnector(q, QStringLiteral("COLD"), kRepository, QString(),
                                       methodology.cModCxnDefaultType(20, Types.Parent, Types.Item), kParent,
                                       QStringLiteral("OOLDITEM"), u, pc));
        ASSERT_TRUE(kfgInsertCxnOcc(q, QStringLiteral("DOLD"), QStringLiteral("COLD"), kDetail, OldOccurrence,
                                    OldItemOccurrence, 50, eDockBottomCenter, eDockLeftMiddle));
    }

public:
    DetailTypes Types;
};

}  // namespace aimodeltest
