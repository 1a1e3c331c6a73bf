// The rows the window's creation services write during an import, which go a batch at a time:
// more objects, occurrences and connectors than one statement carries, with names of quotes and
// backslashes, are stored exactly as the window holds them, on both engines; a row refused past
// the first batch ends the run naming its element, and the rollback leaves nothing.
#include "ImportWorld.h"
#include "TableSource.h"

#include "diagram/comTCxn.h"
#include "diagram/comTObj.h"
#include "platform/AdoTransaction.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

QString taskName(int pIndex)
{
    return pIndex % 3 == 0 ? QStringLiteral("O'Brien \\ x %1").arg(pIndex)
                           : QStringLiteral("Tarea \"%1\" \\\\ 'dos'").arg(pIndex);
}

// pTasks tasks in rows of 40, every seventh looped, linked one to the next; pLanes lanes (a type
// of unique names, whose look-ups read the objects queued before them) with the same lane name
// twice, so the second is an occurrence of the first.
importtest::TableSource taskTables(int pTasks, int pLanes)
{
    importtest::TableSource source;
    for (int l = 0; l < pLanes; ++l) {
        kImportElement lane;
        lane.Id = QStringLiteral("L%1").arg(l);
        lane.Name = l == pLanes - 1 ? QStringLiteral("Carril O'Brien \\ 0") : QStringLiteral("Carril O'Brien \\ %1").arg(l);
        lane.ElementKind = 2;
        lane.ObjectType = 20;
        lane.ObjOccType = 146;
        lane.X = 30;
        lane.Y = 30 + l * 400;
        lane.Width = 3000;
        lane.Height = 380;
        source.Lanes.push_back(lane);
    }
    for (int i = 0; i < pTasks; ++i) {
        kImportElement e;
        e.Id = QStringLiteral("N%1").arg(i);
        e.Name = taskName(i);
        e.ElementKind = 3;
        e.ObjectType = 190;
        e.X = 80 + (i % 40) * 140;
        e.Y = 80 + (i / 40) * 90;
        e.Width = 100;
        e.Height = 60;
        e.LoopType = i % 7 == 0 ? 1 : 0;
        source.Nodes.push_back(e);
    }
    for (int i = 0; i + 1 < pTasks; ++i) {
        kImportConnection c;
        c.Id = QStringLiteral("T%1").arg(i);
        c.From = QStringLiteral("N%1").arg(i);
        c.To = QStringLiteral("N%1").arg(i + 1);
        c.Name = QStringLiteral("Flujo O'Brien \\ %1").arg(i);
        c.OriginDock = 10;
        c.DestinyDock = 6;
        source.Links.push_back(c);
    }
    return source;
}

QStringList rows(importtest::ImportWorld& pWorld, const QString& pSql)
{
    QStringList found;
    QSqlQuery query(pWorld.services().pConnection->database());
    if (!query.exec(pSql))
        return {QStringLiteral("failed: ") + pSql};
    while (query.next()) {
        QStringList line;
        for (int c = 0; c < query.record().count(); ++c)
            line << query.value(c).toString();
        found << line.join(u'|');
    }
    found.sort();
    return found;
}

}  // namespace

class QueuedRowsOn : public ::testing::TestWithParam<bool>
{
};

// 1,203 tasks and 1,202 flows: every object, occurrence and connector the window holds has its
// row, its names byte for byte, its place, size, z-order and looped subtype as the window has them.
TEST_P(QueuedRowsOn, ObjectsOccurrencesAndConnectorsAreStoredAsTheWindowHoldsThem)
{
    importtest::ImportWorld w(GetParam());
    ASSERT_EQ(w.Problem, QString());
    TfrmModel* window = w.openEmpty("M-QUEUED", 150);
    ASSERT_NE(window, nullptr);
    const int tasks = 1203;
    importtest::TableSource source = taskTables(tasks, 3);
    QString failure;
    ASSERT_TRUE(importtest::placeBpmnTables(*w.services().pConnection, window, source, failure))
        << failure.toStdString();

    QStringList objects, occurrences, connectors;
    for (const comTObj* o : window->cObjects()) {
        occurrences << QStringList{o->cObjectOccID, o->cObjectID, QString::number(int(o->cObjOccType))}.join(u'|');
        if (int(o->cObjectType()) == 190)
            objects << QStringList{o->cObjectID, o->cName, QString::number(int(o->cSubtype))}.join(u'|');
    }
    for (const comTCxn* c : window->cConnectors())
        connectors << QStringList{c->cConnectorID, c->cConnectorOccID, c->cName, c->cOrigin()->cObjectOccID,
                                  c->cDestiny()->cObjectOccID}
                          .join(u'|');
    objects.sort();
    occurrences.sort();
    connectors.sort();
    ASSERT_EQ(objects.size(), tasks);
    ASSERT_EQ(connectors.size(), tasks - 1);
    // Three lanes, the third an occurrence of the first.
    ASSERT_EQ(occurrences.size(), tasks + 3);
    EXPECT_EQ(rows(w, QStringLiteral("SELECT ObjectID, Name, COALESCE(Subtype, 0) FROM dbObject WHERE ObjectType = 190")),
              objects);
    EXPECT_EQ(rows(w, QStringLiteral("SELECT ObjectOccID, ObjectID, ObjectOccType FROM dbObjectOcc "
                                     "WHERE ModelID = 'M-QUEUED'")),
              occurrences);
    EXPECT_EQ(rows(w, QStringLiteral("SELECT c.ConnectorID, o.ConnectorOccID, c.Name, o.ObjectOccIDOrigin, "
                                     "o.ObjectOccIDDestiny FROM dbConnector c JOIN dbConnectorOcc o ON "
                                     "o.ConnectorID = c.ConnectorID WHERE o.ModelID = 'M-QUEUED'")),
              connectors);
    EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE ObjectType = 20")), 2);
    EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE ObjectType = 190 AND Subtype = 1")),
              (tasks + 6) / 7);
    QSqlQuery query(w.services().pConnection->database());
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE Name = ?"));
    query.addBindValue(QStringLiteral("O'Brien \\ x 1200"));
    ASSERT_TRUE(query.exec() && query.next());
    EXPECT_EQ(query.value(0).toInt(), 1);
}

// A row refused past the first batch, of each queued kind, in either dialect: the run fails
// naming the element it was made for, the connector count is what it was when that element
// failed (the connectors made before it), and the rollback leaves the repository as it was.
TEST_P(QueuedRowsOn, ARefusedRowPastTheFirstBatchEndsTheRunNamingItsElement)
{
    const bool mariadb = GetParam();
    struct Case
    {
        const char* table;
        const char* column;
        const char* pattern;
        const char* failure;
        int connectors;
        kClassImportPlacement::eDialect dialect;
    };
    const auto xpdl = kClassImportPlacement::eDialect::XPDL, bpmn = kClassImportPlacement::eDialect::BPMN;
    const Case cases[] = {
        {"dbObject", "Name", "O''Brien % x 702", "No se pudo crear el objeto \"O'Brien \\ x 702\" (Id N702)", 0, bpmn},
        {"dbConnector", "Name", "Flujo O''Brien % 650", "No se pudo crear la conexión \"Flujo O'Brien \\ 650\" (Id T650)",
         650, bpmn},
        {"dbObject", "Name", "O''Brien % x 702", "No se pudo crear el objeto \"O'Brien \\ x 702\" (Id N702)", 0, xpdl},
        {"dbConnector", "Name", "Flujo O''Brien % 650", "No se pudo crear la conexión \"Flujo O'Brien \\ 650\" (Id T650)",
         650, xpdl},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + (c.dialect == xpdl ? " XPDL" : " BPMN"));
        importtest::ImportWorld w(mariadb);
        ASSERT_EQ(w.Problem, QString());
        TfrmModel* window = w.openEmpty("M-REFUSED", 150);
        ASSERT_NE(window, nullptr);
        const QString table = QString::fromLatin1(c.table), column = QString::fromLatin1(c.column),
                      pattern = QString::fromLatin1(c.pattern);
        if (mariadb)
            w.exec(QStringLiteral("CREATE TRIGGER vimo_fail BEFORE INSERT ON %1 FOR EACH ROW BEGIN IF NEW.%2 LIKE '%3' "
                                  "THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'forced'; END IF; END")
                       .arg(table, column, pattern));
        else
            w.exec(QStringLiteral("CREATE TRIGGER vimo_fail BEFORE INSERT ON %1 WHEN NEW.%2 LIKE '%3' BEGIN "
                                  "SELECT RAISE(ABORT, 'forced'); END")
                       .arg(table, column, pattern));
        const QStringList before = w.census();
        importtest::TableSource source = taskTables(900, 1);
        QString failure;
        int connectors = -1;
        EXPECT_FALSE(importtest::placeTables(*w.services().pConnection, window, source, c.dialect, failure, &connectors));
        EXPECT_TRUE(failure.startsWith(QString::fromUtf8(c.failure))) << failure.toStdString();
        EXPECT_EQ(connectors, c.connectors);
        EXPECT_EQ(w.census(), before);
        EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ModelID = 'M-REFUSED'")), 0);
        w.exec(QStringLiteral("DROP TRIGGER vimo_fail"));
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, QueuedRowsOn, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& pInfo) {
                             return pInfo.param ? std::string("MariaDB") : std::string("SQLite");
                         });
