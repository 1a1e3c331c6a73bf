// Lanes are objects of a type whose names are unique: a lane named like an object of the
// project's repository group (by the name's key: case, blanks and marks aside) becomes an
// occurrence of it, and a new one takes a numbered name when another group of the project has
// the name. More lanes than a statement carries, with quotes and backslashes, names differing
// only by case, objects that were there before the import and names given earlier in the same
// import: the objects found and the names written are those of a look-up per lane, on both
// engines and both dialects.
#include "ImportWorld.h"
#include "TableSource.h"

#include "diagram/comTObj.h"
#include "repository/kfgRecords.h"

#include <QSqlQuery>

namespace {

kImportElement lane(int pIndex, const QString& pName)
{
    kImportElement e;
    e.Id = QStringLiteral("L%1").arg(pIndex);
    e.Name = pName;
    e.ElementKind = 2;
    e.ObjectType = 20;
    e.ObjOccType = 146;
    e.X = 30;
    e.Y = 30 + pIndex * 60;
    e.Width = 400;
    e.Height = 50;
    return e;
}

QString carril(int pIndex)
{
    return QStringLiteral("Carril O'Brien \\ %1").arg(pIndex);
}

}  // namespace

class LaneNamesOn : public ::testing::TestWithParam<std::tuple<bool, kClassImportPlacement::eDialect>>
{
};

TEST_P(LaneNamesOn, LanesFindTheObjectsALookUpPerLaneFinds)
{
    const auto [mariadb, dialect] = GetParam();
    importtest::ImportWorld w(mariadb);
    ASSERT_EQ(w.Problem, QString());
    TfrmModel* window = w.openEmpty("M-LANES", 150);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(w.services().Methodology.cObjDataNameUniqueness(20));
    const QString mine = window->FRepositoryGroupID();
    const QString other = mine == QStringLiteral("G1") ? w.repositoryGroup() : QStringLiteral("G1");
    ASSERT_FALSE(mine.isEmpty());
    ASSERT_NE(mine, other);
    const QString u = QStringLiteral("t"), pc = QStringLiteral("pc");
    // Before the import: an object of a quote and a backslash, two objects of one key (which
    // of them the look-up takes is the engine's order), and a name of another group.
    ASSERT_TRUE(kfgInsertObject(w.q(), QStringLiteral("O-PRE"), mine, QStringLiteral("Ventas O'Brien \\ x"), 20,
                                QString(), QString(), u, pc, 0));
    ASSERT_TRUE(kfgInsertObject(w.q(), QStringLiteral("O-DUP-B"), mine, QStringLiteral("DUP"), 20, QString(),
                                QString(), u, pc, 0));
    ASSERT_TRUE(kfgInsertObject(w.q(), QStringLiteral("O-DUP-A"), mine, QStringLiteral("Dup"), 20, QString(),
                                QString(), u, pc, 0));
    ASSERT_TRUE(kfgInsertObject(w.q(), QStringLiteral("O-OTHER"), other, QStringLiteral("Compras"), 20, QString(),
                                QString(), u, pc, 0));
    // A group that names the project in lower case: a server counts its objects in the project,
    // SQLite does not.
    ASSERT_TRUE(kfgInsertGroup(w.q(), QStringLiteral("G-LOWER"), QStringLiteral("Minúsculas"), QStringLiteral("d1"),
                               QString(), u, pc));
    ASSERT_TRUE(kfgInsertObject(w.q(), QStringLiteral("O-LOWER"), QStringLiteral("G-LOWER"), QStringLiteral("Ventas Sur"), 20,
                                QString(), QString(), u, pc, 0));
    QString dupFirst;
    {
        QSqlQuery query(w.services().pConnection->database());
        query.prepare(QStringLiteral("SELECT Name, ObjectID FROM dbObject WHERE ObjectType=20 AND  GroupID=?"));
        query.addBindValue(mine);
        ASSERT_TRUE(query.exec());
        while (dupFirst.isEmpty() && query.next())
            if (query.value(0).toString().compare(QStringLiteral("dup"), Qt::CaseInsensitive) == 0)
                dupFirst = query.value(1).toString();
    }

    importtest::TableSource source;
    QStringList names = {QStringLiteral("ventas O'BRIEN \\ X"), QStringLiteral("Compras"), QStringLiteral("Compras"),
                         QStringLiteral("dup")};
    const int carriles = 520;
    for (int i = 0; i < carriles; ++i)
        names << carril(i);
    names << QStringLiteral("CARRIL o'brien \\ 7") << carril(510) << QStringLiteral("  compras #01 ")
          << QStringLiteral("ventas sur ");
    for (int i = 0; i < int(names.size()); ++i)
        source.Lanes.push_back(lane(i, names[i]));
    QString failure;
    ASSERT_TRUE(importtest::placeTables(*w.services().pConnection, window, source, dialect, failure)) << failure.toStdString();

    std::vector<const comTObj*> lanes;
    for (const comTObj* o : window->cObjects())
        if (int(o->cObjectType()) == 20)
            lanes.push_back(o);
    ASSERT_EQ(int(lanes.size()), int(names.size()));
    const auto lane = [&](int pIndex) { return lanes[size_t(pIndex)]; };
    // Found regardless of case, blanks and marks: the stored name shows.
    EXPECT_EQ(lane(0)->cObjectID, QStringLiteral("O-PRE"));
    EXPECT_EQ(lane(0)->cName, QStringLiteral("Ventas O'Brien \\ x"));
    // Not found in the repository group, but the project has the name: numbered.
    EXPECT_EQ(lane(1)->cName, QStringLiteral("Compras #01"));
    EXPECT_EQ(lane(2)->cName, QStringLiteral("Compras #02"));
    EXPECT_NE(lane(1)->cObjectID, lane(2)->cObjectID);
    EXPECT_EQ(lane(3)->cObjectID, dupFirst);
    for (int i = 0; i < carriles; ++i)
        ASSERT_EQ(lane(4 + i)->cName, carril(i)) << i;
    const int last = 4 + carriles;
    // Names given earlier in the import, past the first statement's worth.
    EXPECT_EQ(lane(last)->cObjectID, lane(4 + 7)->cObjectID);
    EXPECT_EQ(lane(last)->cName, carril(7));
    EXPECT_EQ(lane(last + 1)->cObjectID, lane(4 + 510)->cObjectID);
    EXPECT_EQ(lane(last + 2)->cObjectID, lane(1)->cObjectID);
    EXPECT_EQ(lane(last + 3)->cName, mariadb ? QStringLiteral("Ventas Sur #01") : QStringLiteral("ventas sur"));

    // The repository: one object per name made, written byte for byte.
    QStringList expected = {QStringLiteral("Ventas O'Brien \\ x"), QStringLiteral("DUP"), QStringLiteral("Dup"),
                            QStringLiteral("Compras #01"), QStringLiteral("Compras #02"),
                            mariadb ? QStringLiteral("Ventas Sur #01") : QStringLiteral("ventas sur")};
    for (int i = 0; i < carriles; ++i)
        expected << carril(i);
    expected.sort();
    QStringList stored = w.rows(QStringLiteral("SELECT Name FROM dbObject WHERE ObjectType = 20 AND GroupID = '%1'")
                                    .arg(mine));
    stored.sort();
    EXPECT_EQ(stored, expected);
    EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE ObjectType = 20 AND GroupID = '%1'").arg(other)),
              1);
    EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ModelID = 'M-LANES'")), int(names.size()));
    QSqlQuery query(w.services().pConnection->database());
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ModelID = 'M-LANES' AND ObjectID = ?"));
    query.addBindValue(lane(4 + 7)->cObjectID);
    ASSERT_TRUE(query.exec() && query.next());
    EXPECT_EQ(query.value(0).toInt(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Backends, LaneNamesOn,
    ::testing::Combine(::testing::Values(false, true),
                       ::testing::Values(kClassImportPlacement::eDialect::XPDL, kClassImportPlacement::eDialect::BPMN)),
    [](const auto& pInfo) {
        return std::string(std::get<0>(pInfo.param) ? "MariaDB" : "SQLite")
               + (std::get<1>(pInfo.param) == kClassImportPlacement::eDialect::XPDL ? "Xpdl" : "Bpmn");
    });
