// XPDL files read by the import dialog itself and placed into an empty BPMN model, as the user
// does it: the ribbon button, the file typed into the open dialog, the option boxes clicked, the
// import button. A hand-written Bizagi file gives exact rows; a model written by our own XPDL
// export comes back with its types, names, lanes and connectors.
#include "ImportWorld.h"
#include "XpdlFiles.h"

#include "diagram/comTObj.h"
#include "methodology/kClassMethodology.h"
#include "platform/AdoConnection.h"
#include "platform/AdoQuery.h"
#include "support/RepositoryDump.h"
#include "xpdl/kClassXPDLExport.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include <sqlite3.h>

#include <algorithm>
#include <functional>

using importtest::coloursInside;
using importtest::ImportWorld;

namespace fromfiletest {

void clickOption(QCheckBox* pBox, bool pWanted)
{
    if (pBox->isChecked() != pWanted)
        QTest::mouseClick(pBox, Qt::LeftButton, {}, QPoint(8, pBox->height() / 2));
    EXPECT_EQ(pBox->isChecked(), pWanted) << pBox->text().toStdString();
}

QStringList sorted(QStringList pRows)
{
    pRows.sort();
    return pRows;
}

}  // namespace fromfiletest

using namespace fromfiletest;

TEST(XpdlImportFromFile, BizagiFileGivesTheRowsOfTheLaneTheOccurrenceRuleAndTheConnectorTypes)
{
    ImportWorld w;
    TfrmModel* window = w.openEmpty("M-XPDL", 150);
    ASSERT_NE(window, nullptr);
    // At 100 % the window's pixels are model units: the services place without rounding.
    window->SetZoom(100.0);
    const kClassMethodology& m = w.services().Methodology;
    ASSERT_TRUE(m.cObjDataNameUniqueness(140)) << "the data object asks for unique names";
    ASSERT_FALSE(m.cObjDataNameUniqueness(190));
    ASSERT_NE(m.cModCxnDefaultType(150, 190, 140), 0);
    ASSERT_EQ(m.cModCxnDefaultType(150, 180, 190), 0) << "no flow from an end event";
    ASSERT_NE(m.cModCxnDefaultType(150, 190, 180), 0);
    // The project already holds the data object the file names with other blanks and case.
    ASSERT_TRUE(kfgInsertObject(w.q(), QStringLiteral("O-FACTURA"), window->FRepositoryGroupID(),
                                QStringLiteral("Factura firmada"), 140, QString(), QStringLiteral("de antes"),
                                QStringLiteral("ana"), QStringLiteral("pc"), 0));
    const int objectsBefore = w.count(QStringLiteral("SELECT COUNT(*) FROM dbObject"));

    const auto occurrenceRows = [&] {
        return w.rows(QStringLiteral("SELECT o.ObjectOccType, o.PositionX, o.PositionY, o.SizeX, o.SizeY, o.SizeLane, "
                                     "o.Color, d.Name FROM dbObjectOcc o, dbObject d WHERE o.ObjectID = d.ObjectID AND "
                                     "o.ModelID = 'M-XPDL' ORDER BY o.ObjectOccType, d.Name"));
    };
    QStringList placed;
    const QString file = xpdltest::fixturePath(QStringLiteral("bizagi_colocacion.xpdl"));
    const bool shown = w.throughRibbon<TfrmImportXPDL>("btnImportXPDL", [&](TfrmImportXPDL* d) {
        ImportWorld::chooseFile(d, file);
        // Two containers (the lane and the pool without lanes), a task, two events, a data
        // object, two sequence flows and an association.
        const char* const counts[] = {"2", "1", "0", "2", "1", "2", "1", "0"};
        for (size_t i = 0; i < 8; ++i)
            EXPECT_EQ(d->valFile[i]->text(), QLatin1String(counts[i])) << i;
        clickOption(d->ckbRuleOccurrence, true);
        clickOption(d->ckbRuleColors, false);
        clickOption(d->ckbRuleSizes, false);
        ImportWorld::runImport(d);
        EXPECT_TRUE(d->LastRunOK) << d->LastFailure.toStdString();
        // As the placement left them, before the main window formats the lanes.
        placed = occurrenceRows();
    });
    ASSERT_TRUE(shown);
    EXPECT_EQ(w.dialogs.Messages, QStringList());

    // Type, left, top, width, height, lane size, colour (red + green * 256 + blue * 65536), name.
    // Sizes come on the diagram's 16-unit grid, as the model window's creation services make
    // every control; centres are the file's. The lane read at 100, 200, 600 x 150 is centred on
    // its header band at (140, 275), 640 wide with a header of 80; the pool that received it
    // creates nothing; the pool without lanes becomes a container of its own. The file's colours
    // without alpha; the data object becomes a second occurrence of the project's object.
    EXPECT_EQ(placed.join(u'\n').toStdString(),
              QStringList({QStringLiteral("140|326|463|48|64|0|%1|Factura firmada").arg(0xFFEFEC),
                           QStringLiteral("146|100|452|640|96|80|%1|Cliente").arg(0x605040),
                           QStringLiteral("146|100|195|640|160|80|%1|Ventas").arg(0x302010),
                           QStringLiteral("160|146|251|48|48|0|%1|Inicio").arg(0xFFEFEC),
                           QStringLiteral("180|496|251|48|48|0|%1|Fin").arg(0xFFEFEC),
                           QStringLiteral("190|302|243|96|64|0|%1|Revisar pedido").arg(0xFFEFEC)})
                  .join(u'\n')
                  .toStdString());
    // The main window then formats the lanes; the flow objects stay where they were placed.
    const QStringList saved = occurrenceRows();
    const QStringList lanes = saved.filter(QRegularExpression(QStringLiteral("^146\\|")));
    ASSERT_EQ(lanes.size(), 2) << saved.join(u'\n').toStdString();
    EXPECT_TRUE(lanes[0].endsWith(QLatin1String("|Cliente")) && lanes[1].endsWith(QLatin1String("|Ventas")));
    QStringList flowObjects = saved, placedFlowObjects = placed;
    const auto notLane = [](const QString& pRow) { return !pRow.startsWith(QLatin1String("146|")); };
    flowObjects.erase(std::remove_if(flowObjects.begin(), flowObjects.end(), std::not_fn(notLane)), flowObjects.end());
    placedFlowObjects.erase(std::remove_if(placedFlowObjects.begin(), placedFlowObjects.end(), std::not_fn(notLane)),
                            placedFlowObjects.end());
    EXPECT_EQ(flowObjects, placedFlowObjects);
    EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ModelID='M-XPDL' AND "
                                     "ObjectID='O-FACTURA'")),
              1);
    EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbObject")), objectsBefore + 5)
        << "two containers, the task and the events are new; the data object is not";
    EXPECT_EQ(w.rows(QStringLiteral("SELECT d.ObjectType, d.Description FROM dbObject d, dbObjectOcc o WHERE "
                                    "o.ObjectID = d.ObjectID AND o.ModelID = 'M-XPDL' AND d.ObjectType IN (140, 190) "
                                    "ORDER BY d.ObjectType")),
              (QStringList{QStringLiteral("140|de antes"), QStringLiteral("190|Comprobar árticulos y precio")}))
        << "the existing object keeps its description";

    // Relationships: the default type of each pair, the flow out of the end event turned round,
    // the one without a name named as the model window names a new relationship.
    const QStringList connectors =
        w.rows(QStringLiteral("SELECT c.ConnectorType, a.Name, b.Name, c.Name, x.DockOrigin, x.DockDestiny FROM "
                              "dbConnectorOcc x, dbConnector c, dbObject a, dbObject b WHERE x.ModelID = 'M-XPDL' AND "
                              "x.ConnectorID = c.ConnectorID AND c.ObjectIDOrigin = a.ObjectID AND "
                              "c.ObjectIDDestiny = b.ObjectID"));
    EXPECT_EQ(sorted(connectors).join(u'\n').toStdString(),
              sorted({QStringLiteral("%1|Revisar pedido|Factura firmada|a firmar|7|4")
                               .arg(m.cModCxnDefaultType(150, 190, 140)),
                           QStringLiteral("%1|Revisar pedido|Fin|al revés|13|10").arg(m.cModCxnDefaultType(150, 190, 180)),
                           QStringLiteral("%1|Inicio|Revisar pedido|Relación|13|10").arg(m.cModCxnDefaultType(150, 160, 190))})
                  .join(u'\n')
                  .toStdString());

    // What the user then sees: the main window with the diagram drawn where the rows say.
    TfrmModel* after = w.mdi().FModelWindow();
    ASSERT_EQ(after, window);
    EXPECT_FALSE(after->Changed) << "the main window saves the model after the dialog";
    after->resize(1000, 760);
    after->cInvalidate();
    QTest::qWait(20);
    EXPECT_TRUE(w.mdi().grab().save(importtest::picturePath(QStringLiteral("xpdl-import-main-window.png"))));
    auto* canvas = after->findChild<QWidget*>(QStringLiteral("pnlCanvas"));
    ASSERT_NE(canvas, nullptr);
    const QImage picture = canvas->grab().toImage();
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(picture.save(importtest::picturePath(QStringLiteral("xpdl-import-canvas.png"))));
    int drawn = 0;
    for (comTObj* o : after->cObjects()) {
        const QRect area = o->cObjectType() == 20 ? QRect(o->Left, o->Top, 80, o->Height)
                                                   : QRect(o->Left, o->Top, o->Width, o->Height);
        if (!picture.rect().contains(area))
            continue;
        ++drawn;
        EXPECT_GE(coloursInside(picture, area), 2)
            << o->cName.toStdString() << ": one flat colour, nothing was drawn there";
    }
    EXPECT_EQ(drawn, 6) << "every element lies inside the visible canvas";
    EXPECT_EQ(coloursInside(picture, QRect(20, 20, 800, 150)), 1) << "nothing is drawn above the lanes";
}

namespace fromfiletest {

// Refuses every read of dbObject.Name on the connection while it lives: the statement that looks
// an object up by its name fails, as one the database refuses.
class NamesUnreadable
{
public:
    explicit NamesUnreadable(AdoConnection& pConnection) : mHandle(pConnection.SqliteHandle())
    {
        sqlite3_set_authorizer(mHandle, &NamesUnreadable::decide, nullptr);
    }
    ~NamesUnreadable() { sqlite3_set_authorizer(mHandle, nullptr, nullptr); }

private:
    static int decide(void*, int pAction, const char* pTable, const char* pColumn, const char*, const char*)
    {
        return pAction == SQLITE_READ && qstrcmp(pTable, "dbObject") == 0 && qstrcmp(pColumn, "Name") == 0 ? SQLITE_DENY
                                                                                                          : SQLITE_OK;
    }
    sqlite3* mHandle;
};

}  // namespace fromfiletest

// The occurrence rule looks the containers and the data object up by their names; when that
// look-up fails the import must not take it for "not found" and create a second "Factura
// firmada": it stops, rolls back and says so, and every table stays as it was.
TEST(XpdlImportFromFile, ALookupThatFailsEndsTheImportAndLeavesEveryTableAsItWas)
{
    ImportWorld w;
    TfrmModel* window = w.openEmpty("M-XPDL", 150);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(kfgInsertObject(w.q(), QStringLiteral("O-FACTURA"), window->FRepositoryGroupID(),
                                QStringLiteral("Factura firmada"), 140, QString(), QStringLiteral("de antes"),
                                QStringLiteral("ana"), QStringLiteral("pc"), 0));
    const QSqlDatabase& database = w.services().pConnection->database();
    QString before;
    QString failure;
    bool ran = false;
    const QString file = xpdltest::fixturePath(QStringLiteral("bizagi_colocacion.xpdl"));
    const bool shown = w.throughRibbon<TfrmImportXPDL>("btnImportXPDL", [&](TfrmImportXPDL* d) {
        ImportWorld::chooseFile(d, file);
        clickOption(d->ckbRuleOccurrence, true);
        before = vimotest::dumpRepository(database);
        {
            NamesUnreadable unreadable(*w.services().pConnection);
            ImportWorld::runImport(d);
        }
        ran = true;
        EXPECT_FALSE(d->LastRunOK);
        failure = d->LastFailure;
    });
    ASSERT_TRUE(shown);
    ASSERT_TRUE(ran);
    EXPECT_TRUE(vimotest::dumpRepository(database) == before) << "the repository changed";
    EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE Name='Factura firmada'")), 1);
    EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ModelID='M-XPDL'")), 0);
    EXPECT_TRUE(window->cObjects().empty());
    ASSERT_EQ(w.dialogs.Messages.size(), 1);
    EXPECT_EQ(w.dialogs.Messages.front(), failure);
    // The pool is the first element the rule looks up.
    EXPECT_TRUE(failure.startsWith(QStringLiteral("No se pudo crear el pool \"Cliente\""))) << failure.toStdString();
    EXPECT_TRUE(failure.contains(QStringLiteral("el modelo queda como estaba antes"))) << failure.toStdString();
}

namespace fromfiletest {

// The open model's lock is pinged while the window waits (its row's LastChangeDate): that
// stamp is the lock's, not the import's.
QString withoutLockStamp(QString pDump)
{
    static const QRegularExpression stamp(QStringLiteral("^(ModelID=[^\\n]*?)\\|LastChangeDate=[^|\\n]*"),
                                          QRegularExpression::MultilineOption);
    return pDump.replace(stamp, QStringLiteral("\\1"));
}

// Refuses every row written into one table while it lives, as a database that refuses it.
class TableUnwritable
{
public:
    TableUnwritable(AdoConnection& pConnection, const char* pTable) : mHandle(pConnection.SqliteHandle())
    {
        sqlite3_set_authorizer(mHandle, &TableUnwritable::decide, const_cast<char*>(pTable));
    }
    ~TableUnwritable() { sqlite3_set_authorizer(mHandle, nullptr, nullptr); }

private:
    static int decide(void* pTable, int pAction, const char* pName, const char*, const char*, const char*)
    {
        return pAction == SQLITE_INSERT && qstrcmp(pName, static_cast<const char*>(pTable)) == 0 ? SQLITE_DENY
                                                                                                 : SQLITE_OK;
    }
    sqlite3* mHandle;
};

}  // namespace fromfiletest

// A row refused halfway through the run: inside the pool's own pair of rows (its definition is
// written, its occurrence refused), and after every object was placed (the first connector's
// occurrence refused). Either way nothing of the run stays, in the repository or the window.
TEST(XpdlImportFromFile, ARowRefusedMidwayLeavesEveryTableAsItWas)
{
    struct Case
    {
        const char* Table;
        const char* Failure;
    };
    const Case cases[] = {{"dbObjectOcc", "No se pudo crear el pool \"Cliente\""},
                          {"dbConnectorOcc", "No se pudo crear la conexión"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Table);
        ImportWorld w;
        TfrmModel* window = w.openEmpty("M-XPDL", 150);
        ASSERT_NE(window, nullptr);
        const QSqlDatabase& database = w.services().pConnection->database();
        QString before;
        QString failure;
        const QString file = xpdltest::fixturePath(QStringLiteral("bizagi_colocacion.xpdl"));
        const bool shown = w.throughRibbon<TfrmImportXPDL>("btnImportXPDL", [&](TfrmImportXPDL* d) {
            ImportWorld::chooseFile(d, file);
            before = vimotest::dumpRepository(database);
            {
                TableUnwritable refused(*w.services().pConnection, c.Table);
                ImportWorld::runImport(d);
            }
            EXPECT_FALSE(d->LastRunOK);
            failure = d->LastFailure;
        });
        ASSERT_TRUE(shown);
        EXPECT_TRUE(failure.startsWith(QString::fromUtf8(c.Failure))) << failure.toStdString();
        EXPECT_TRUE(withoutLockStamp(vimotest::dumpRepository(database)) == withoutLockStamp(before))
            << "the repository changed";
        EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ModelID='M-XPDL'")), 0);
        EXPECT_TRUE(window->cObjects().empty());
        EXPECT_TRUE(window->cConnectors().empty());
    }
}

namespace fromfiletest {

// One element of the model our export writes: object and occurrence with the same type, except
// the containers (objects of type 20 with pool or lane occurrences).
struct Element
{
    const char* Id;
    int ObjectType;
    int OccType;
    const char* Name;
    int X, Y, Width, Height;
    const char* Description = "";
};

struct Flow
{
    const char* From;
    const char* To;
    const char* Name = "";
};

const Element kSource[] = {
    {"POOL", 20, 145, "Aseguradora", 0, 0, 1200, 500},
    {"LANE1", 20, 146, "Mesa", 40, 0, 1160, 250},
    {"LANE2", 20, 146, "Perito", 40, 250, 1160, 250},
    {"START", 160, 160, "Alta", 100, 93, 64, 64},
    {"REG", 191, 191, "Registrar", 240, 69, 184, 112, "En el registro"},
    {"GATE", 153, 153, "¿Aceptado?", 480, 92, 80, 80},
    {"APPROVE", 194, 194, "Aprobar", 640, 40, 184, 112},
    {"REFUSE", 195, 195, "Rechazar", 640, 300, 184, 112},
    {"END", 180, 180, "Hecho", 920, 64, 64, 64},
    {"END2", 183, 183, "Rechazado", 920, 324, 64, 64},
    {"FORM", 140, 140, "Formulario", 260, 300, 128, 112},
    {"STORE", 144, 144, "Archivo", 420, 360, 128, 112},
    {"NOTE", 80, 80, "Nota breve", 800, 180, 160, 80},
    {"GROUP", 142, 142, "Entrada", 60, 40, 420, 180},
};

const Flow kFlows[] = {
    {"START", "REG"},     {"REG", "GATE"},     {"GATE", "APPROVE", "sí"}, {"GATE", "REFUSE", "no"},
    {"APPROVE", "END"},   {"REFUSE", "END2"},  {"REG", "FORM", "rellena"}, {"REG", "STORE"},
    {"NOTE", "APPROVE"},
};

const Element& element(const char* pId)
{
    for (const Element& e : kSource)
        if (qstrcmp(e.Id, pId) == 0)
            return e;
    throw std::runtime_error(pId);
}

// The methodology's type for a relationship between the two object types: the default type in
// this direction, else in the other (pReversed then set); 0 when neither exists.
int relationshipType(const kClassMethodology& pMethodology, int pFrom, int pTo, bool& pReversed)
{
    pReversed = false;
    if (const int type = pMethodology.cModCxnDefaultType(150, pFrom, pTo))
        return type;
    pReversed = true;
    return pMethodology.cModCxnDefaultType(150, pTo, pFrom);
}

}  // namespace fromfiletest

TEST(XpdlImportRoundTrip, AModelOurExportWroteComesBackWithItsTypesNamesLanesAndConnectors)
{
    ImportWorld w;
    const kClassMethodology& m = w.services().Methodology;
    w.model(w.group, "M-SRC", "Siniestros", 150);
    const QString user = QStringLiteral("ana"), machine = QStringLiteral("pc");
    // Where the model window keeps the objects it creates.
    const QString repository = w.repositoryGroup();
    ASSERT_FALSE(repository.isEmpty());
    int z = 0;
    for (const Element& e : kSource) {
        const QString id = QLatin1String(e.Id);
        ASSERT_TRUE(kfgInsertObject(w.q(), QStringLiteral("O-") + id, repository, QString::fromUtf8(e.Name),
                                    e.ObjectType, QString(), QString::fromUtf8(e.Description), user, machine, 0));
        ASSERT_TRUE(kfgInsertObjOcc(w.q(), QStringLiteral("S-") + id, e.OccType, QStringLiteral("O-") + id,
                                    QStringLiteral("M-SRC"), e.X, e.Y, e.Width, e.Height, e.OccType == 146 ? 40 : 0,
                                    0xFFFFFF, 0, 0, user, machine, ++z, 0));
    }
    int number = 0;
    for (const Flow& f : kFlows) {
        bool reversed = false;
        const int type = relationshipType(m, element(f.From).ObjectType, element(f.To).ObjectType, reversed);
        ASSERT_NE(type, 0) << f.From << " " << f.To;
        const QString from = QLatin1String(reversed ? f.To : f.From), to = QLatin1String(reversed ? f.From : f.To);
        const QString id = QStringLiteral("C-%1").arg(++number);
        ASSERT_TRUE(kfgInsertConnector(w.q(), id, repository, QString::fromUtf8(f.Name), type,
                                       QStringLiteral("O-") + from, QStringLiteral("O-") + to, user, machine));
        ASSERT_TRUE(kfgInsertCxnOccPoints(w.q(), id + QStringLiteral("-occ"), id, QStringLiteral("M-SRC"),
                                          QStringLiteral("S-") + from, QStringLiteral("S-") + to, 2, 13, 10, QPoint(),
                                          QPoint(), QPoint(), QPoint(), QPoint(), QPoint(), QPoint()));
    }

    const QString file = vimotest::newTempDir() + QStringLiteral("/siniestros.xpdl");
    kClassXPDLExport writer;
    writer.cSetQueries(&w.services().qryAux1, &w.services().qryAux2);
    ASSERT_TRUE(writer.cExport(file, QStringLiteral("M-SRC"), false, false)) << writer.cGetLastError().toStdString();
    const QByteArray written = [&] {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }();
    ASSERT_TRUE(written.contains("Mistery=\"true\"")) << "our own pools carry the mark the reader drops them by";
    ASSERT_TRUE(written.contains("FillColor=\"FFFF")) << "colours in the writer's own form";

    TfrmModel* window = w.openEmpty("M-XPDL", 150);
    ASSERT_NE(window, nullptr);
    const bool shown = w.throughRibbon<TfrmImportXPDL>("btnImportXPDL", [&](TfrmImportXPDL* d) {
        ImportWorld::chooseFile(d, file);
        EXPECT_EQ(d->XPDLImport->QuantPools, 0) << "our own pools are dropped";
        EXPECT_EQ(d->XPDLImport->QuantLanes, 2);
        EXPECT_EQ(d->valFile[0]->text(), QStringLiteral("2"));
        ImportWorld::runImport(d);
        EXPECT_TRUE(d->LastRunOK) << d->LastFailure.toStdString();
    });
    ASSERT_TRUE(shown);
    EXPECT_EQ(w.dialogs.Messages, QStringList());

    // Occurrence type, object type, name: the pool goes, the XOR data-based gateway comes back
    // as the XOR gateway, everything else as it was. With the occurrence option on (as the
    // dialog opens), the types that ask for unique names become occurrences of the source's
    // objects; the others new objects.
    QStringList expected;
    for (const Element& e : kSource) {
        if (e.OccType == 145)
            continue;
        const int type = e.ObjectType == 153 ? 154 : e.ObjectType;
        const bool reused = m.cObjDataNameUniqueness(type);
        expected << QStringLiteral("%1|%2|%3|%4")
                        .arg(e.OccType == 146 ? 146 : type)
                        .arg(type)
                        .arg(QString::fromUtf8(e.Name), reused ? QStringLiteral("O-") + QLatin1String(e.Id)
                                                               : QStringLiteral("new"));
    }
    const QStringList imported = w.rows(QStringLiteral(
        "SELECT o.ObjectOccType, d.ObjectType, d.Name, CASE WHEN d.ObjectID LIKE 'O-%' THEN d.ObjectID ELSE 'new' END "
        "FROM dbObjectOcc o, dbObject d WHERE o.ObjectID = d.ObjectID AND o.ModelID = 'M-XPDL'"));
    EXPECT_EQ(sorted(imported).join(u'\n').toStdString(), sorted(expected).join(u'\n').toStdString());
    EXPECT_GE(expected.filter(QStringLiteral("|O-")).size(), 2) << "the lanes at least are reused";
    EXPECT_EQ(w.rows(QStringLiteral("SELECT d.Description FROM dbObjectOcc o, dbObject d WHERE o.ObjectID = d.ObjectID "
                                    "AND o.ModelID = 'M-XPDL' AND d.ObjectType = 191")),
              QStringList{QStringLiteral("En el registro")});

    // Relationships: each the methodology's type for the imported types, in the direction it
    // allows; one without a name is named as the model window names a new relationship.
    QStringList expectedLinks;
    for (const Flow& f : kFlows) {
        const Element& from = element(f.From);
        const Element& to = element(f.To);
        const auto back = [](int pType) { return pType == 153 ? 154 : pType; };
        bool reversed = false;
        const int type = relationshipType(m, back(from.ObjectType), back(to.ObjectType), reversed);
        expectedLinks << QStringLiteral("%1|%2|%3|%4")
                             .arg(type)
                             .arg(QString::fromUtf8(reversed ? to.Name : from.Name),
                                  QString::fromUtf8(reversed ? from.Name : to.Name),
                                  *f.Name ? QString::fromUtf8(f.Name) : QStringLiteral("Relación"));
    }
    const QStringList links = w.rows(QStringLiteral("SELECT c.ConnectorType, a.Name, b.Name, c.Name FROM dbConnectorOcc x, "
                                              "dbConnector c, dbObject a, dbObject b WHERE x.ModelID = 'M-XPDL' AND "
                                              "x.ConnectorID = c.ConnectorID AND c.ObjectIDOrigin = a.ObjectID AND "
                                              "c.ObjectIDDestiny = b.ObjectID"));
    EXPECT_EQ(sorted(links).join(u'\n').toStdString(), sorted(expectedLinks).join(u'\n').toStdString());
    EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbConnectorOcc x, dbConnector c WHERE x.ModelID = 'M-XPDL' "
                                     "AND x.ConnectorID = c.ConnectorID AND c.ConnectorID LIKE 'C-%'")),
              0);
}

// The window's lock was taken over by another user (it went stale while this user's import
// waited, and he opened the model): the import writes nothing into the model the other now
// edits and says why in Spanish, on either repository. Before, it wrote its rows beside his.
TEST(XpdlImportFromFile, AModelWhoseLockWasTakenOverGetsNothingAndTheUserIsTold)
{
    for (const bool mariaDb : {false, true}) {
        SCOPED_TRACE(mariaDb ? "MariaDB" : "SQLite");
        ImportWorld w(mariaDb);
        TfrmModel* window = w.openEmpty("M-XPDL", 150);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->LockHeld);
        w.exec(QStringLiteral("UPDATE dbModel SET FlagOpen=1, LastChangeUser='beatriz', LastChangeMachine='PC-BEA' "
                              "WHERE ModelID='M-XPDL'"));
        const QSqlDatabase& database = w.services().pConnection->database();
        QString before;
        QString failure;
        bool ran = false;
        const QString file = xpdltest::fixturePath(QStringLiteral("bizagi_colocacion.xpdl"));
        const bool shown = w.throughRibbon<TfrmImportXPDL>("btnImportXPDL", [&](TfrmImportXPDL* d) {
            ImportWorld::chooseFile(d, file);
            before = vimotest::dumpRepository(database);
            ImportWorld::runImport(d);
            ran = true;
            EXPECT_FALSE(d->LastRunOK);
            failure = d->LastFailure;
        });
        ASSERT_TRUE(shown);
        ASSERT_TRUE(ran);
        EXPECT_TRUE(vimotest::dumpRepository(database) == before) << "the repository changed";
        EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ModelID='M-XPDL'")), 0);
        EXPECT_TRUE(window->cObjects().empty());
        EXPECT_TRUE(failure.contains(QStringLiteral("Ya no tiene el bloqueo del modelo"))) << failure.toStdString();
        EXPECT_TRUE(failure.contains(QStringLiteral("editado por beatriz (PC-BEA)"))) << failure.toStdString();
        EXPECT_TRUE(failure.contains(QStringLiteral("Nada fue importado"))) << failure.toStdString();
        EXPECT_TRUE(w.dialogs.Messages.contains(failure)) << w.dialogs.Messages.join(u'|').toStdString();
    }
}
