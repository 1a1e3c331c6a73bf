#pragma once

// The world of the Ezzar edition's tests, on the Morvaine edition's fixture.
#include "MorvaineWorld.h"

namespace ezzartest {

// Levels 1 to 5: L1 <- L2 <- L3 (the macroprocess) <- P4 (the process, opened by "Order
// handling" with its document control and assignment model) <- L5.
struct EzzarWorld : morvainetest::MorvaineWorld
{
    explicit EzzarWorld(vimotest::DbBackend pBackend) : MorvaineWorld(pBackend, false)
    {
        if (!problem().isEmpty())
            return;
        bulk([&] {
            auto& m = ids;
            m["L1"] = addModel(QStringLiteral("Level one"), 20, 1, QStringLiteral("M{whatever}"));
            m["L2"] = addModel(QStringLiteral("Level two"), 231, 2, m["L1"]);
            m["L3"] = addModel(QStringLiteral("Sales"), 231, 3, m["L2"]);
            m["P4"] = addModel(QStringLiteral("Order process"), 150, 4, m["L3"]);
            m["L5"] = addModel(QStringLiteral("Detail"), 150, 5, m["P4"]);
            m["A"] = addModel(QStringLiteral("Assignment"), 21, 5, m["P4"]);
            setColumn(QStringLiteral("dbModel"), m["L1"], QStringLiteral("Description"),
                      QStringLiteral("Pays invoices"));
            m["oL3"] = addObject(QStringLiteral("Sales macro"), 10, QStringLiteral("Selling\r\nthings"));
            setObject(m["oL3"], QStringLiteral("ModelIDChild"), m["L3"]);
            m["oP"] = addObject(QStringLiteral("Order  handling"), 10, QStringLiteral("   "));
            setObject(m["oP"], QStringLiteral("ModelIDChild"), m["P4"]);
            setObject(m["oP"], QStringLiteral("ModelIDAlloc"), m["A"]);
            const char* texts[] = {"N-17", "2.1", "   ", "31/12/2030", "Finance"};
            for (int i = 0; i < 5; ++i)
                setObject(m["oP"], QStringLiteral("FreeText0%1").arg(5 + i), QString::fromLatin1(texts[i]));
            // Departments of the assignment model, systems of both models.
            for (const char* name : {"Billing unit", "Accounts"})
                place(addObject(QString::fromLatin1(name), 20), m["A"]);
            place(addObject(QStringLiteral("ERP"), 30, QStringLiteral("Main system")), m["A"]);
            m["Billing"] = addObject(QStringLiteral("Billing"), 31);
            place(m["Billing"], m["P4"]);
            place(m["Billing"], m["A"]);
            place(addObject(QStringLiteral("Policy"), 50), m["P4"]);

            // An activity with positions and systems at the origin of connectors into it.
            m["Check"] = addObject(QStringLiteral("Check request"), 190);
            const QString check = place(m["Check"], m["P4"]);
            const auto feed = [&](const QString& pName, int pType) {
                const QString object = addObject(pName, pType);
                relate(object, m["Check"], 1, m["P4"], place(object, m["P4"]), check);
                return object;
            };
            const QString clerk = feed(QStringLiteral("Clerk"), 21);
            feed(QStringLiteral("Manager"), 21);
            feed(QStringLiteral("Event"), 180);
            m["ERP2"] = feed(QStringLiteral("ERP"), 30);
            feed(QStringLiteral("Billing"), 31);
            // A second occurrence of the clerk's relationship, and one that leaves the activity.
            relate(clerk, m["Check"], 1, m["P4"], place(clerk, m["P4"]), check);
            relate(m["Check"], addObject(QStringLiteral("Auditor"), 21), 1, m["P4"], check, check);
            m["Tabbed"] = addObject(QStringLiteral("Step"), 190);
            relate(addObject(QStringLiteral("Head\tClerk"), 21), m["Tabbed"], 1, m["P4"], check, check);
        });
    }
};

}  // namespace ezzartest
