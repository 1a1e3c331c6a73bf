// Whole packages: golden files of the fixture models, the read-back through Python's XML
// reader, hostile names, several pools, and failed runs that must leave the earlier file alone.
#include "XpdlWorld.h"

#include "repository/kfgRecords.h"
#include "support/StatementLog.h"
#include "support/TestEnv.h"
#include "support/TestText.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

#include <gtest/gtest.h>

using namespace xpdltest;
using vimotest::DbBackend;

namespace {

// True only if the file opened and took all the bytes; the file is closed when the function
// returns, so the next reader sees the whole content.
bool writeFile(const QString& pFile, const QByteArray& pBytes)
{
    QFile out(pFile);
    return out.open(QIODevice::WriteOnly) && out.write(pBytes) == pBytes.size();
}

// The bytes in a new file of a scratch folder; the file's path.
QString saveBytes(const QByteArray& pBytes, const QString& pName)
{
    const QString file = vimotest::newTempDir() + u'/' + pName;
    writeFile(file, pBytes);
    return file;
}

// The marker text keeps a file that cannot be opened apart from one that is empty, so a comparison
// with the old content fails in both cases and shows which it was.
QByteArray fileBytes(const QString& pFile)
{
    QFile in(pFile);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<missing>");
}

// Every element of the package that carries an Id, with its kind: what must appear once.
QJsonArray allOf(const QJsonObject& pPackage, const char* pList)
{
    // This serves the lists kept inside each process. Pools, artifacts, associations and data
    // stores sit on the package itself and are read from there. A process without the list adds
    // nothing, and the items keep the order of the processes.
    QJsonArray all;
    for (const QJsonValue& process : pPackage.value(QStringLiteral("processes")).toArray())
        for (const QJsonValue& item : process.toObject().value(QLatin1String(pList)).toArray())
            all.append(item);
    return all;
}

// The first item with the name wins, and no match gives an empty object, which the callers test
// with isEmpty. An item without a Name reads as an empty string.
QJsonObject byName(const QJsonArray& pItems, const QString& pName)
{
    for (const QJsonValue& item : pItems)
        if (item.toObject().value(QStringLiteral("Name")).toString() == pName)
            return item.toObject();
    return {};
}

// Entries that are not numbers are skipped, so an incomplete geometry gives a shorter list and
// fails the comparison. A number with a fraction would read as 0, because toInt accepts whole
// numbers only.
QList<int> geometryOf(const QJsonObject& pItem)
{
    QList<int> values;
    for (const QJsonValue& v : pItem.value(QStringLiteral("geometry")).toArray())
        if (v.isDouble())
            values << v.toInt();
    return values;
}

struct Golden
{
    const char* file;
    // A pointer to the member function that builds the model, so the table can be constant while
    // the model is built later, in the world of the backend under test.
    QString (XpdlWorld::*build)();
    bool colors;
    bool sizes;
};

const Golden kGoldens[] = {
    {"without-pools.xpdl", &XpdlWorld::modelWithoutPools, false, false},
    {"lanes-only.xpdl", &XpdlWorld::modelWithLanes, true, true},
    {"one-pool.xpdl", &XpdlWorld::modelWithPool, true, true},
};

// ASSERT needs a function that returns nothing, and a failed one leaves this function only. Both
// callers end with this call, so nothing runs on after such a failure. Both backends are held
// against the same golden files, which is how their output is shown to be equal byte for byte.
void checkGoldens(DbBackend pBackend)
{
    // The fixture models have ids of their own, so one repository holds all three.
    XpdlWorld world(pBackend);
    ASSERT_EQ(world.problem(), QString());
    for (const Golden& g : kGoldens) {
        const QString model = (world.*g.build)();
        QString problem;
        const QByteArray bytes = world.exportModel(model, g.colors, g.sizes, &problem);
        ASSERT_FALSE(bytes.isEmpty()) << problem.toStdString();
        // Writing a golden file counts as a failure, so a run that renews the files cannot pass
        // for a run that checked them.
        if (writeGolden(QString::fromLatin1(g.file), bytes))
            ADD_FAILURE() << "golden file written: " << g.file;
        EXPECT_EQ(bytes, golden(QString::fromLatin1(g.file))) << g.file << " on " << vimotest::dbBackendName(pBackend);
        // The checker's answer is its complaint, so an empty string means that the file is well
        // formed.
        EXPECT_EQ(xmllint(saveBytes(bytes, QString::fromLatin1(g.file))), QString()) << g.file;
    }
}

}  // namespace

TEST(XpdlPackage, FixtureModelsMatchTheirGoldenFilesOnSQLite)
{
    checkGoldens(DbBackend::SQLite);
}

// Needs the MariaDB server that scripts/test starts.
TEST(XpdlPackage, FixtureModelsGiveTheSameBytesOnMariaDB)
{
    checkGoldens(DbBackend::MariaDB);
}

TEST(XpdlPackage, FileFrameHeaderAndLineEnds)
{
    XpdlWorld world;
    ASSERT_EQ(world.problem(), QString());
    const QString model = world.modelWithoutPools();
    QString problem, file;
    const QByteArray bytes = world.exportModel(model, false, false, &problem, &file);
    ASSERT_FALSE(bytes.isEmpty()) << problem.toStdString();
    // The file starts with the UTF-8 byte order mark, and the first line ends with a bare LF. The
    // line ends are mixed on purpose of the format checked here: LF inside a block, CR LF at the
    // places the next lines name, so an editor or writer that evens them out breaks these checks.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Package "));
    EXPECT_TRUE(bytes.endsWith("  <ExtendedAttributes />\n</Package>\r\n"));
    EXPECT_TRUE(bytes.contains("\n  <ExternalPackages />\r\n  <DataStores />\r\n  <Pools>\r\n"));
    // The package id is the model's id without its prefix and braces, so it can be known
    // beforehand.
    EXPECT_TRUE(bytes.contains(" Id=\"00000000-0000-0000-0000-000000000001\" Name=\"Order handling\" "
                               "xmlns=\"http://www.wfmc.org/2009/XPDL2.2\">"));
    EXPECT_TRUE(bytes.contains("<Created>2024-03-01 09:30:15</Created>\n"));
    EXPECT_TRUE(bytes.contains("<ModificationDate>2024-03-04</ModificationDate>\n"));
    EXPECT_TRUE(bytes.contains("<Description>Orders &amp; returns</Description>\n"));
    EXPECT_TRUE(bytes.contains("<Author>Ana &amp; Bruno</Author>\n"));
    EXPECT_TRUE(bytes.contains("<Created>2024-03-05T14:07:09.0450000-03:00</Created>"));
    // Every CR is followed by LF and every line ending with CR LF closes a block.
    EXPECT_EQ(bytes.count('\r'), bytes.count("\r\n"));

    // The same model again: the package id stays, the process ids are new each run.
    auto writer = world.writer();
    // The path is the one the first export used, so this run also has to replace an existing file.
    // A fresh writer is used, and a model without vertical lanes must report 0.
    ASSERT_TRUE(writer->cExport(file, model, false, false));
    EXPECT_EQ(writer->cCountVerticalLanes(), 0);
}

TEST(XpdlPackage, RefusedArgumentsLeaveTheFileAlone)
{
    XpdlWorld world;
    ASSERT_EQ(world.problem(), QString());
    // Both writers are given this file in turn, and its three bytes must outlive all the refusals.
    const QString file = saveBytes("old", QStringLiteral("x.xpdl"));
    auto writer = world.writer();
    EXPECT_FALSE(writer->cExport(file, QStringLiteral("M1"), true, true));
    EXPECT_FALSE(writer->cExport(QString(), world.modelWithoutPools(), true, true));
    // Built directly instead of by world.writer(), so it has no queries to read a model with.
    kClassXPDLExport unbound;
    EXPECT_FALSE(unbound.cExport(file, QStringLiteral("M{1}"), true, true));
    EXPECT_FALSE(writer->FileOk);
    EXPECT_EQ(fileBytes(file), QByteArray("old"));
}

// The export runs with both conversions on, so the geometry below is the converted one: tasks
// measure 90 by 60, events 30 by 30, data objects 40 by 50, while pools, lanes and groups keep
// sizes of their own. The test goes from the containers to the elements and ends with the
// connectors, which need the ids of all that was written before.
TEST(XpdlPackage, ReadBackListsEveryElementOnceWithItsKindAndGeometry)
{
    XpdlWorld world;
    ASSERT_EQ(world.problem(), QString());
    const QString model = world.modelWithPool();
    QString problem, file;
    ASSERT_FALSE(world.exportModel(model, true, true, &problem, &file).isEmpty()) << problem.toStdString();
    const QJsonObject package = readBack(file, &problem).object();
    ASSERT_FALSE(package.isEmpty()) << problem.toStdString();

    // Pools: the main pool, then the pool occurrence with its two lanes.
    const QJsonArray pools = package.value(QStringLiteral("pools")).toArray();
    ASSERT_EQ(pools.size(), 2);
    const QJsonObject pool = pools[1].toObject();
    EXPECT_EQ(pool.value(QStringLiteral("Name")).toString(), QStringLiteral("Insurer"));
    EXPECT_EQ(geometryOf(pool), QList<int>({0, 0, 600, 250}));
    const QJsonArray lanes = pool.value(QStringLiteral("lanes")).toArray();
    ASSERT_EQ(lanes.size(), 2);
    for (const QJsonValue& lane : lanes)
        EXPECT_EQ(lane.toObject().value(QStringLiteral("ParentPool")), pool.value(QStringLiteral("Id")));
    // The second lane starts at 125, halfway down the pool of height 250.
    EXPECT_EQ(byName(lanes, QStringLiteral("Expert")).value(QStringLiteral("geometry")).toArray().at(1).toInt(), 125);

    // Each pool's Process names a workflow process.
    QSet<QString> processIds;
    // All process ids are collected before the pools are checked, so the order of the two lists in
    // the file does not matter.
    for (const QJsonValue& p : package.value(QStringLiteral("processes")).toArray())
        processIds.insert(p.toObject().value(QStringLiteral("Id")).toString());
    for (const QJsonValue& p : pools)
        EXPECT_TRUE(processIds.contains(p.toObject().value(QStringLiteral("Process")).toString()));

    // Activities: name, kind and converted geometry, each once.
    const QJsonArray activities = allOf(package, "activities");
    const struct { const char* name; const char* kind; QList<int> xywh; } expected[] = {
        {"Claim in", "StartEvent:None", {51, 47, 30, 30}},
        {"Record claim", "Task:TaskService", {121, 32, 90, 60}},
        {"Assess", "Task", {261, 157, 90, 60}},
        {"Rejected", "EndEvent:Error", {401, 172, 30, 30}},
    };
    // Four items in total and four different names found below leave no room for an element
    // written twice.
    EXPECT_EQ(activities.size(), 4);
    for (const auto& e : expected) {
        const QJsonObject a = byName(activities, QString::fromUtf8(e.name));
        ASSERT_FALSE(a.isEmpty()) << e.name;
        EXPECT_EQ(a.value(QStringLiteral("kind")).toString(), QString::fromUtf8(e.kind)) << e.name;
        EXPECT_EQ(geometryOf(a), e.xywh) << e.name;
    }

    // Data objects, data-store references, annotation and group.
    const QJsonArray dataObjects = allOf(package, "dataObjects");
    ASSERT_EQ(dataObjects.size(), 1);
    EXPECT_EQ(dataObjects[0].toObject().value(QStringLiteral("Name")).toString(), QStringLiteral("Claim form"));
    EXPECT_EQ(geometryOf(dataObjects[0].toObject()), QList<int>({272, 53, 40, 50}));
    const QJsonArray references = allOf(package, "dataStoreReferences");
    ASSERT_EQ(references.size(), 1);
    const QJsonArray stores = package.value(QStringLiteral("dataStores")).toArray();
    ASSERT_EQ(stores.size(), 1);
    EXPECT_EQ(stores[0].toObject().value(QStringLiteral("Name")).toString(), QStringLiteral("Register"));
    // The store itself is listed once on the package, and the reference inside the process points
    // to it by id; both ids must be the same or the reference leads nowhere.
    EXPECT_EQ(references[0].toObject().value(QStringLiteral("DataStoreRef")), stores[0].toObject().value(QStringLiteral("Id")));
    const QJsonArray artifacts = package.value(QStringLiteral("artifacts")).toArray();
    ASSERT_EQ(artifacts.size(), 2);
    // The group is expected ahead of the annotation, so the two are taken by position.
    const QJsonObject group = artifacts[0].toObject(), note = artifacts[1].toObject();
    EXPECT_EQ(group.value(QStringLiteral("ArtifactType")).toString(), QStringLiteral("Group"));
    EXPECT_EQ(group.value(QStringLiteral("Name")).toString(), QStringLiteral("Intake"));
    EXPECT_EQ(note.value(QStringLiteral("TextAnnotation")).toString(), QStringLiteral("Within 5 days"));
    EXPECT_EQ(geometryOf(group), QList<int>({70, 25, 131, 80}));
    EXPECT_EQ(geometryOf(note), QList<int>({415, 33, 50, 50}));
    EXPECT_EQ(geometryOf(references[0].toObject()), QList<int>({137, 183, 50, 50}));

    // Connectors: each once, as a transition or an association, its ends naming written elements.
    QSet<QString> written;
    // Only the four kinds a connector can end on in this model are collected. An end that names a
    // pool, a lane or a data store instead of its reference would not be in the set.
    for (const QJsonArray& list : {activities, dataObjects, references, artifacts})
        for (const QJsonValue& item : list)
            written.insert(item.toObject().value(QStringLiteral("Id")).toString());
    const QJsonArray transitions = allOf(package, "transitions");
    const QJsonArray associations = package.value(QStringLiteral("associations")).toArray();
    EXPECT_EQ(transitions.size(), 3);
    EXPECT_EQ(associations.size(), 3);
    for (const QJsonValue& t : transitions) {
        EXPECT_TRUE(written.contains(t.toObject().value(QStringLiteral("From")).toString()));
        EXPECT_TRUE(written.contains(t.toObject().value(QStringLiteral("To")).toString()));
    }
    for (const QJsonValue& a : associations) {
        EXPECT_TRUE(written.contains(a.toObject().value(QStringLiteral("Source")).toString()));
        EXPECT_TRUE(written.contains(a.toObject().value(QStringLiteral("Target")).toString()));
    }
    // A transition's first and last points are the docked ends of its converted occurrences.
    const QJsonObject rejected = byName(transitions, QStringLiteral("rejected"));
    const QJsonArray route = rejected.value(QStringLiteral("points")).toArray();
    ASSERT_EQ(route.size(), 2);
    // The right side of "Assess" is 261 + 90 = 351, and the left side of "Rejected" is 401. The
    // route is thus checked against the converted boxes above and not against the stored points.
    EXPECT_EQ(route[0].toArray()[0].toInt(), 351);
    EXPECT_EQ(route[1].toArray()[0].toInt(), 401);
}

// "Customer" covers the heights 0 to 200 and "Shop" 300 to 500, so an element's vertical place
// decides its pool: "Order" at 40 lies in the first, "Ship" at 340 in the second, and "Loose" at
// 2000 in neither.
TEST(XpdlPackage, TwoPoolsListEachElementOnce)
{
    XpdlWorld world;
    ASSERT_EQ(world.problem(), QString());
    const QString m = world.model(4, QStringLiteral("Two"));
    world.element(m, 41, 145, QStringLiteral("Customer"), 0, 0, 1000, 200);
    world.element(m, 42, 145, QStringLiteral("Shop"), 0, 300, 1000, 200);
    const QString a = world.element(m, 43, 131, QStringLiteral("Order"), 100, 40, 184, 112);
    const QString b = world.element(m, 44, 131, QStringLiteral("Ship"), 100, 340, 184, 112);
    const QString c = world.element(m, 45, 160, QStringLiteral("Loose"), 100, 2000, 64, 64);
    const QString d = world.element(m, 46, 140, QStringLiteral("Invoice"), 500, 340, 128, 112);
    const QString s = world.element(m, 47, 144, QStringLiteral("Stock"), 700, 340, 128, 112);
    // The first two connectors cross between the pools in opposite directions, which shows that
    // the origin and not the destiny picks the process. The third starts at "Loose" and has to
    // follow it into the first pool.
    world.connector(m, 41, a, b, QStringLiteral("a-b"));
    world.connector(m, 42, b, a, QStringLiteral("b-a"));
    world.connector(m, 43, c, a, QStringLiteral("c-a"));
    QString problem, file;
    ASSERT_FALSE(world.exportModel(m, false, false, &problem, &file).isEmpty()) << problem.toStdString();
    EXPECT_EQ(xmllint(file), QString());
    const QJsonObject package = readBack(file, &problem).object();
    ASSERT_FALSE(package.isEmpty()) << problem.toStdString();
    const QJsonArray processes = package.value(QStringLiteral("processes")).toArray();
    // One process for the main pool and one for each of the two pool occurrences; the main one
    // comes first, so the pools start at index 1.
    ASSERT_EQ(processes.size(), 3);
    const auto names = [](const QJsonArray& pItems) {
        QStringList list;
        for (const QJsonValue& v : pItems)
            list << v.toObject().value(QStringLiteral("Name")).toString();
        return list;
    };
    const QJsonObject customer = processes[1].toObject(), shop = processes[2].toObject();
    EXPECT_EQ(customer.value(QStringLiteral("Name")).toString(), QStringLiteral("Customer"));
    // An occurrence outside every pool goes to the first pool; a transition goes with its origin.
    EXPECT_EQ(names(customer.value(QStringLiteral("activities")).toArray()),
              QStringList({QStringLiteral("Order"), QStringLiteral("Loose")}));
    EXPECT_EQ(names(shop.value(QStringLiteral("activities")).toArray()), QStringList({QStringLiteral("Ship")}));
    EXPECT_EQ(names(customer.value(QStringLiteral("transitions")).toArray()),
              QStringList({QStringLiteral("a-b"), QStringLiteral("c-a")}));
    EXPECT_EQ(names(shop.value(QStringLiteral("transitions")).toArray()), QStringList({QStringLiteral("b-a")}));
    EXPECT_EQ(names(shop.value(QStringLiteral("dataObjects")).toArray()), QStringList({QStringLiteral("Invoice")}));
    EXPECT_TRUE(customer.value(QStringLiteral("dataObjects")).toArray().isEmpty());
    // The empty list of the other pool matters as much as this one: together they show that the
    // reference is not repeated for each pool.
    EXPECT_EQ(shop.value(QStringLiteral("dataStoreReferences")).toArray().size(), 1);
    EXPECT_TRUE(customer.value(QStringLiteral("dataStoreReferences")).toArray().isEmpty());
    // The ids of the data object and the store are not needed again, as both are looked for by
    // their place in the package.
    Q_UNUSED(d);
    Q_UNUSED(s);
}

// Names with XML signs, control characters, line breaks and great length go through the whole
// export and must come back from a real XML reader. The model's own name ends in a control
// character, which is dropped.
TEST(XpdlPackage, HostileNamesGiveAWellFormedFile)
{
    XpdlWorld world;
    ASSERT_EQ(world.problem(), QString());
    const QString m = world.model(5, QStringLiteral("A & <B> \"C\" 'D'\u0001"), QStringLiteral("x\u000Cy"));
    // Long enough to show a cut by any smaller fixed length; the full name is looked up at the
    // end.
    const QString longName = QString(10000, QLatin1Char('n'));
    const struct { const char16_t* name; const char16_t* readBack; } cases[] = {
        {u"Tom & Jerry", u"Tom & Jerry"},
        {u"<b>bold</b>", u"<b>bold</b>"},
        {u"say \"hi\" 'now'", u"say \"hi\" 'now'"},
        {u"one\r\ntwo", u"one\ntwo"},
        {u"one\ntwo", u"one two"},
        {u"tab\there", u"tabhere"},
        {u"bell\u0001end", u"bellend"},
        {u"smile \U0001F600", u"smile \U0001F600"},
    };
    QStringList ids;
    int number = 51;
    for (const auto& c : cases) {
        // The text serves as name and as description, so it passes through the attribute form and
        // the rich text form alike. Numbers 51 to 58 go to the eight cases, which leaves 59 and 60
        // for the two elements after the loop.
        ids << world.element(m, number, 131, vimotest::S(c.name), number * 200, 0, 184, 112, 0xFFFFFF,
                             vimotest::S(c.name));
        ++number;
    }
    world.element(m, number, 131, longName, 0, 500, 184, 112);
    world.element(m, number + 1, 80, QStringLiteral("note\r\n  & <more>"), 0, 800, 100, 50, 0xFFFFFF,
                  QStringLiteral("\u0001"));
    // A connector's name keeps its lone line feed, unlike the name of an activity, so this text
    // reads back with the break in place and without the control character.
    world.connector(m, 51, ids[0], ids[1], QStringLiteral("a\nb & \u0002c"));
    QString problem, file;
    ASSERT_FALSE(world.exportModel(m, true, true, &problem, &file).isEmpty()) << problem.toStdString();
    EXPECT_EQ(xmllint(file), QString());
    const QJsonObject package = readBack(file, &problem).object();
    ASSERT_FALSE(package.isEmpty()) << problem.toStdString();
    EXPECT_EQ(package.value(QStringLiteral("Name")).toString(), QStringLiteral("A & <B> \"C\" 'D'"));
    const QJsonArray activities = allOf(package, "activities");
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const QString expected = vimotest::S(cases[i].readBack);
        EXPECT_FALSE(byName(activities, expected).isEmpty()) << expected.toStdString();
    }
    EXPECT_FALSE(byName(activities, longName).isEmpty());
    const QJsonArray artifacts = package.value(QStringLiteral("artifacts")).toArray();
    ASSERT_EQ(artifacts.size(), 1);
    // The CR LF pair reads back as one line feed and the two blanks after it as one.
    EXPECT_EQ(artifacts[0].toObject().value(QStringLiteral("TextAnnotation")).toString(),
              QStringLiteral("note\n & <more>"));
    EXPECT_EQ(allOf(package, "transitions")[0].toObject().value(QStringLiteral("Name")).toString(),
              QStringLiteral("a\nb & c"));
}

// An export must either replace the file completely or leave it as it was. Two failures are tried
// at different depths: a model that is not found, and a statement that fails when part of the
// model has already been read. After each one the old content and the folder's list are compared.
TEST(XpdlPackage, FailedRunKeepsThePreviousFileAndLeavesNoTemporaryFile)
{
    XpdlWorld world;
    ASSERT_EQ(world.problem(), QString());
    const QString model = world.modelWithPool();
    const QString folder = vimotest::newTempDir();
    const QString file = folder + QStringLiteral("/claims.xpdl");
    ASSERT_TRUE(writeFile(file, "previous export"));
    auto writer = world.writer();
    // A model that is not there.
    EXPECT_FALSE(writer->cExport(file, QStringLiteral("M{none}"), true, true));
    EXPECT_EQ(writer->cGetLastError(), QStringLiteral("No se encontró el modelo: M{none}"));
    EXPECT_EQ(fileBytes(file), QByteArray("previous export"));
    // Hidden files are listed too, since a temporary file may have a name that starts with a dot.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({QStringLiteral("claims.xpdl")}));

    // A statement that fails half-way: the connector table is gone.
    world.World.exec(QStringLiteral("DROP TABLE dbConnectorOcc"));
    EXPECT_FALSE(writer->cExport(file, model, true, true));
    // Our text, with the database's reason after it.
    EXPECT_TRUE(writer->cGetLastError().startsWith(QStringLiteral("Error al leer el modelo de la base de datos: ")))
        << writer->cGetLastError().toStdString();
    // The table's name can come only from the database's message, so this shows that the reason
    // was passed on.
    EXPECT_TRUE(writer->cGetLastError().contains(QStringLiteral("dbConnectorOcc"))) << writer->cGetLastError().toStdString();
    EXPECT_FALSE(writer->FileOk);
    EXPECT_EQ(fileBytes(file), QByteArray("previous export"));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({QStringLiteral("claims.xpdl")}));
}

TEST(XpdlPackage, UnwritableFolderFailsWithoutTouchingIt)
{
    XpdlWorld world;
    ASSERT_EQ(world.problem(), QString());
    const QString model = world.modelWithoutPools();
    const QString folder = vimotest::newTempDir();
    const QString file = folder + QStringLiteral("/order.xpdl");
    ASSERT_TRUE(writeFile(file, "previous export"));
    // From here to the line that gives the rights back there are only EXPECT checks, so a failed
    // one cannot leave the folder locked.
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    QFile probe(folder + QStringLiteral("/probe"));
    // The attempt itself tells whether the rights are enforced. If the probe could be created, the
    // checks on the locked folder are skipped and the probe is removed.
    const bool locked = !probe.open(QIODevice::WriteOnly);  // the superuser still writes there
    if (!locked)
        probe.remove();
    auto writer = world.writer();
    if (locked) {
        const bool done = writer->cExport(file, model, false, false);
        EXPECT_FALSE(done);
        EXPECT_FALSE(writer->cGetLastError().isEmpty());
        EXPECT_EQ(fileBytes(file), QByteArray("previous export"));
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({QStringLiteral("order.xpdl")}));
    }
    // The rights return before the last call of the test, so that one fails for its missing path
    // and not for the lock.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // A folder nobody may write to, the superuser included.
    EXPECT_FALSE(writer->cExport(QStringLiteral("/sys/order.xpdl"), model, false, false));
    // The message names the final path that was asked for, even if the export works through a
    // temporary file. An empty path is turned down earlier, with the text about missing arguments.
    EXPECT_EQ(writer->cGetLastError(), QStringLiteral("No se pudo crear el archivo: /sys/order.xpdl"));
    EXPECT_FALSE(writer->cExport(QString(), model, false, false));
    EXPECT_EQ(writer->cGetLastError(),
              QStringLiteral("Nada que exportar: falta el nombre del archivo, el modelo o la conexión a la base de datos"));
    EXPECT_FALSE(QFile::exists(QStringLiteral("/sys/order.xpdl")));
    // A folder that does not exist fails the same way.
    EXPECT_FALSE(writer->cExport(folder + QStringLiteral("/no/such/x.xpdl"), model, false, false));
}

// The pool of type 147 and the two lanes of type 148 make 3. The lane of type 146 stays out of the
// count, which is read after a successful export.
TEST(XpdlPackage, VerticalPoolsAndLanesAreCounted)
{
    XpdlWorld world;
    ASSERT_EQ(world.problem(), QString());
    const QString m = world.model(6, QStringLiteral("Vertical"));
    world.element(m, 61, 147, QStringLiteral("Pool"), 0, 0, 400, 900);
    world.element(m, 62, 148, QStringLiteral("L1"), 0, 0, 200, 900);
    world.element(m, 63, 148, QStringLiteral("L2"), 200, 0, 200, 900);
    world.element(m, 64, 146, QStringLiteral("Horizontal"), 0, 1000, 400, 100);
    auto writer = world.writer();
    ASSERT_TRUE(writer->cExport(vimotest::newTempDir() + QStringLiteral("/v.xpdl"), m, false, false))
        << writer->cGetLastError().toStdString();
    EXPECT_EQ(writer->cCountVerticalLanes(), 3);
}

TEST(XpdlPackage, DefaultNamesOfGatewaysAndEventsAreLeftOut)
{
    XpdlWorld world;
    ASSERT_EQ(world.problem(), QString());
    const QString m = world.model(7, QStringLiteral("Defaults"));
    const QString gateway = kfgGetObjectTypeDescription(world.Query.get(), 151);
    const QString event = kfgGetObjectTypeDescription(world.Query.get(), 180);
    const QString task = kfgGetObjectTypeDescription(world.Query.get(), 131);
    // An empty description would make the test pass without showing anything, since the names
    // would be empty from the start.
    ASSERT_FALSE(gateway.isEmpty() || event.isEmpty() || task.isEmpty());
    // The gateway's default name is given in lower case and the event's in capitals with a blank
    // and a full stop, so both depend on the loose comparison of FIsTypeDescription.
    world.element(m, 71, 151, gateway.toLower(), 0, 0, 80, 80);
    world.element(m, 72, 180, QStringLiteral(" ") + event.toUpper() + QStringLiteral("."), 100, 0, 64, 64);
    world.element(m, 73, 131, task, 200, 0, 184, 112);
    world.element(m, 74, 152, QStringLiteral("Approved?"), 300, 0, 80, 80);
    QString problem, file;
    ASSERT_FALSE(world.exportModel(m, false, false, &problem, &file).isEmpty()) << problem.toStdString();
    const QJsonObject package = readBack(file, &problem).object();
    QStringList names;
    for (const QJsonValue& a : allOf(package, "activities"))
        names << a.toObject().value(QStringLiteral("Name")).toString();
    // Tasks first, then gateways, then events; a task keeps its default name.
    EXPECT_EQ(names, QStringList({task, QString(), QStringLiteral("Approved?"), QString()}));
}

// The connectors cover the ways an end can get its place: docked to a side, undocked, with a
// single stored point and with none. The export runs twice on the same model, as it is and with
// halved sizes, and the split into transitions and associations must be the same both times.
TEST(XpdlPackage, ConnectorsSplitIntoTransitionsAndAssociationsWithDockedEnds)
{
    XpdlWorld world;
    ASSERT_EQ(world.problem(), QString());
    const QString m = world.model(8, QStringLiteral("Flows"));
    const QString task = world.element(m, 81, 131, QStringLiteral("Task"), 100, 200, 184, 112);
    const QString gateway = world.element(m, 82, 150, QStringLiteral("Gate"), 400, 216, 80, 80);
    const QString text = world.element(m, 83, 80, QStringLiteral("Note"), 600, 0, 100, 60);
    const QString group = world.element(m, 84, 142, QStringLiteral("Group"), 800, 0, 100, 60);
    const QString data = world.element(m, 85, 140, QStringLiteral("Data"), 1000, 0, 128, 112);
    // Docks 13 and 10 lead from the right side of the origin to the left side of the destiny: 100
    // + 184 = 284 at 200 + 56 = 256, then 400 at 216 + 40 = 256.
    world.connector(m, 81, task, gateway, QStringLiteral("worked"), 13, 10);
    // This connector and the next touch a note, a group or a data object and come out as
    // associations. Their names are left out, whatever their case and outer blanks. "Relationship
    // 2" joins a gateway and a task and stays a transition with its name.
    world.connector(m, 82, task, text, QStringLiteral("relaci\u00F3n"), 13, 10);
    world.connector(m, 83, group, data, QStringLiteral(" RELACIONAMENTO "), 13, 10);
    // Dock 1 names no side, so both ends keep their stored points. The odd and negative numbers
    // are there to show the rounding in the adjusted run.
    world.connector(m, 84, gateway, task, QStringLiteral("Relationship 2"), 1, 1,
                    {QPoint(9, 9), QPoint(101, 57), QPoint(-101, 7)});
    world.connector(m, 85, gateway, task, QStringLiteral("one point"), 13, 10, {QPoint(5, 5)});
    world.connector(m, 86, gateway, task, QStringLiteral("no points"), 13, 10, {});
    world.connector(m, 87, task, gateway, QStringLiteral("lost"), 13, 10);
    // The occurrence of the connector stays in the model while its own row goes. Such a connector
    // is passed over without failing the export, so "lost" is missing from both lists below.
    world.World.exec(QStringLiteral("DELETE FROM dbConnector WHERE ConnectorID = ?"), {fixedId('C', 87)});
    for (bool adjust : {false, true}) {
        QString problem, file;
        ASSERT_FALSE(world.exportModel(m, false, adjust, &problem, &file).isEmpty()) << problem.toStdString();
        const QJsonObject package = readBack(file, &problem).object();
        ASSERT_FALSE(package.isEmpty()) << problem.toStdString();
        const QJsonArray transitions = allOf(package, "transitions");
        const QJsonArray associations = package.value(QStringLiteral("associations")).toArray();
        QStringList names;
        for (const QJsonValue& t : transitions)
            names << t.toObject().value(QStringLiteral("Name")).toString();
        // Sorted so that the order in the file does not matter; capitals come before small
        // letters, which puts "Relationship 2" first.
        names.sort();
        EXPECT_EQ(names, QStringList({QStringLiteral("Relationship 2"), QStringLiteral("no points"),
                                      QStringLiteral("one point"), QStringLiteral("worked")}));
        ASSERT_EQ(associations.size(), 2);
        for (const QJsonValue& a : associations)
            EXPECT_EQ(a.toObject().value(QStringLiteral("Name")).toString(), QString());
        const auto route = [&](const QString& pName) {
            QList<QPoint> points;
            for (const QJsonValue& p : byName(transitions, pName).value(QStringLiteral("points")).toArray())
                points << QPoint(p.toArray()[0].toInt(), p.toArray()[1].toInt());
            return points;
        };
        if (!adjust) {
            EXPECT_EQ(route(QStringLiteral("worked")), QList<QPoint>({{284, 256}, {400, 256}}));
            EXPECT_EQ(route(QStringLiteral("Relationship 2")), QList<QPoint>({{9, 9}, {101, 57}, {-101, 7}}));
        } else {
            // The halved task has its centre at 96, 128 and a width of 90, so its sides lie at 51
            // and 141. The gateway's halved box runs from 200 to 240 at the same height.
            EXPECT_EQ(route(QStringLiteral("worked")), QList<QPoint>({{141, 128}, {200, 128}}));
            // Undocked ends keep their stored points, halved like the break point.
            EXPECT_EQ(route(QStringLiteral("Relationship 2")), QList<QPoint>({{4, 4}, {50, 28}, {-50, 3}}));
            // One point: both ends dock into it and the destiny's point stays.
            EXPECT_EQ(route(QStringLiteral("one point")), QList<QPoint>({{51, 128}}));
            // No stored point: the route still runs from end to end.
            EXPECT_EQ(route(QStringLiteral("no points")), QList<QPoint>({{240, 128}, {51, 128}}));
        }
    }
}

// The 201 pools, 300 apart and 250 high, do not overlap. With the main pool they make 202 pools
// and as many processes.
TEST(XpdlPackage, EveryPoolIsWrittenBeyondTheOldLimitOf200)
{
    XpdlWorld world;
    ASSERT_EQ(world.problem(), QString());
    const QString m = world.model(10, QStringLiteral("Many pools"));
    world.World.bulk([&] {
        for (int i = 0; i < 201; ++i)
            world.element(m, 1000 + i, 145, QStringLiteral("Pool %1").arg(i), 0, i * 300, 1000, 250);
    });
    QString problem;
    const QByteArray bytes = world.exportModel(m, false, false, &problem);
    ASSERT_FALSE(bytes.isEmpty()) << problem.toStdString();
    EXPECT_EQ(bytes.count("    <Pool Id=\""), 202);
    EXPECT_EQ(bytes.count("    <WorkflowProcess Id=\""), 202);
    // The last pool is number 200, counted from 0, and its process is the 202nd. The id has the
    // shape FGuidToId gives for 40 characters: no first digit, and a brace at the end.
    EXPECT_TRUE(bytes.contains("<WorkflowProcess Id=\"bcdef00-0000-0000-0000-000000000202}\" Name=\"Pool 200\">"));
}

// The ends of the connectors are the occurrences their ids name wherever they are placed: one in
// another model gives its place, an id two occurrence rows share gives none (the stored point
// stays), an occurrence without a type of its own is sized by its object's; the same on both
// databases, with the sizes as they are and adjusted.
TEST(XpdlPackage, ConnectorEndsAreTheOccurrencesTheirIdsName)
{
    for (const DbBackend backend : {DbBackend::SQLite, DbBackend::MariaDB}) {
        // The backend's name is added to each failure message, as the same checks run once for
        // each database.
        SCOPED_TRACE(vimotest::dbBackendName(backend));
        XpdlWorld world(backend);
        ASSERT_EQ(world.problem(), QString());
        const QString m = world.model(9, QStringLiteral("Ends"));
        const QString other = world.model(10, QStringLiteral("Other"));
        const QString task = world.element(m, 91, 131, QStringLiteral("Task"), 100, 200, 184, 112);
        const QString gateway = world.element(m, 92, 150, QStringLiteral("Gate"), 400, 216, 80, 80);
        const QString shared = world.element(m, 93, 131, QStringLiteral("Shared"), 700, 200, 184, 112);
        // Placed in the other model at 1000, 1000, so its right middle is 1000 + 184 = 1184 at
        // 1056. Adjusted, the centre is 546, 528 and a task's half width of 45 gives 591; halving
        // the stored size alone would give 592, which tells the two apart.
        const QString outside = world.element(other, 94, 131, QStringLiteral("Outside"), 1000, 1000, 184, 112);
        world.connector(m, 91, task, gateway, QStringLiteral("plain"), 13, 10);
        world.connector(m, 92, outside, gateway, QStringLiteral("from outside"), 13, 10);
        world.connector(m, 93, task, shared, QStringLiteral("to shared"), 13, 10);
        // A second row under the shared occurrence's id, in the other model.
        ASSERT_TRUE(kfgInsertObjOcc(world.Query.get(), shared, 131, fixedId('O', 93), other, 5, 5, 10, 10, 0, 0, 0, 0,
                                    QStringLiteral("ana"), QStringLiteral("pc"), 1, 0));
        // The outside occurrence takes its object's type, a task's (sized apart from the default).
        world.World.exec(QStringLiteral("UPDATE dbObjectOcc SET ObjectOccType = 0 WHERE ObjectOccID = ?"), {outside});
        // Each row holds the three expected routes for one setting of the sizes. The end at the
        // shared id is 0, 0 in both rows, the stored point, which halving does not change.
        const struct
        {
            bool Adjust;
            QList<QPoint> Plain, Outside, Shared;
        } cases[] = {
            {false, {{284, 256}, {400, 256}}, {{1184, 1056}, {400, 256}}, {{284, 256}, {0, 0}}},
            {true, {{141, 128}, {200, 128}}, {{591, 528}, {200, 128}}, {{141, 128}, {0, 0}}},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.Adjust ? "adjusted" : "as they are");
            QString problem, file;
            ASSERT_FALSE(world.exportModel(m, false, c.Adjust, &problem, &file).isEmpty()) << problem.toStdString();
            const QJsonObject package = readBack(file, &problem).object();
            ASSERT_FALSE(package.isEmpty()) << problem.toStdString();
            const QJsonArray transitions = allOf(package, "transitions");
            const auto route = [&](const QString& pName) {
                QList<QPoint> points;
                for (const QJsonValue& p : byName(transitions, pName).value(QStringLiteral("points")).toArray())
                    points << QPoint(p.toArray()[0].toInt(), p.toArray()[1].toInt());
                return points;
            };
            EXPECT_EQ(route(QStringLiteral("plain")), c.Plain);
            EXPECT_EQ(route(QStringLiteral("from outside")), c.Outside);
            EXPECT_EQ(route(QStringLiteral("to shared")), c.Shared);
        }
    }
}

// The statements that read the connectors' ends do not grow with the connectors: a model of 3
// and one of 60 send as many.
TEST(XpdlPackage, TheEndsOfAllConnectorsAreReadInAFewStatements)
{
    XpdlWorld world;
    ASSERT_EQ(world.problem(), QString());
    QList<int> counts;
    for (const int connectors : {3, 60}) {
        // The model numbers become 23 and 80 and the element numbers start at 3000 and 60000, so
        // both chains fit in one repository without sharing an id.
        const QString m = world.model(20 + connectors, QStringLiteral("Chain %1").arg(connectors));
        QStringList occurrences;
        // A chain of n connectors needs n + 1 steps, hence the limit that is included.
        for (int i = 0; i <= connectors; ++i)
            occurrences << world.element(m, 1000 * connectors + i, 131, QStringLiteral("Step %1").arg(i), 100 + 250 * i,
                                         200, 184, 112);
        for (int i = 0; i < connectors; ++i)
            world.connector(m, 1000 * connectors + i, occurrences[i], occurrences[i + 1], QStringLiteral("next"), 13,
                            10);
        // The log is opened after the model is built and lives for this round only, so it counts
        // the statements of one export.
        vimotest::StatementLog log(world.World.connection());
        QString problem;
        ASSERT_FALSE(world.exportModel(m, false, true, &problem).isEmpty()) << problem.toStdString();
        // The statements are recognised by how their text begins. If the writer's wording of them
        // changes, these beginnings must change with it, or the statements are no longer counted.
        counts << int(
            log.starting(QStringLiteral("SELECT ObjectOccID, PositionX")).size()
            + log.starting(QStringLiteral("SELECT PositionX, PositionY, SizeX, SizeY FROM dbObjectOcc")).size()
            + log.starting(QStringLiteral("SELECT ObjectID, ObjectOccType FROM dbObjectOcc")).size());
    }
    EXPECT_EQ(counts[0], counts[1]);
    // Equal counts alone would also allow a large fixed number, so the total is limited as well.
    EXPECT_LE(counts[1], 4);
}
