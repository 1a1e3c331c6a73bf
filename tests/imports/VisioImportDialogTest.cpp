// The Visio import as a person runs it: the main window's import button on an empty model of a
// real repository, the drawing file and its page chosen, rules made, deleted and suggested with
// the mouse, the import run and its rows read back. Drawings are written by the program's Visio
// writer; the broken packages come from the Visio tests' independent fixture script.
#include "app/ConvertWorld.h"

#include "app/FormMDI.h"
#include "core/FormExecuting.h"
#include "editor/TfrmModel.h"
#include "imports/FormImportVisio.h"
#include "office/kClassMSVisio.h"
#include "platform/AdoConnection.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "platform/office/kVsdxDocument.h"
#include "repository/kfgRecords.h"
#include "util/kfgTitles.h"
#include "support/EventHook.h"
#include "support/ModalSupport.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QProgressBar>
#include <QToolButton>

namespace {

using converttest::ConvertWorld;

// One shape of a drawing: its id (Data1), master, text and rectangle in pixels.
struct Shape
{
    const char* id;
    const char* master;
    int type;   // 0: a plain master; else the object type whose BPMN master draws it
    const char* text;
    TRect rect;
};

// A connector glued from one shape's dock to another's.
struct Link
{
    const char* from;
    int fromDock;
    const char* to;
    int toDock;
    const char* text;
};

void drawPage(kClassMSVisio& pVisio, const QString& pTitle, const std::vector<Shape>& pShapes,
              const std::vector<Link>& pLinks)
{
    ASSERT_TRUE(pVisio.cPage_New(pTitle));
    for (const Shape& shape : pShapes) {
        ASSERT_TRUE(pVisio.cShape_Draw(QLatin1String(shape.id), shape.type, 0x80C0FF, shape.rect,
                                       QLatin1String(shape.master), 0))
            << shape.id;
        ASSERT_TRUE(pVisio.cShape_SetText(QString::fromUtf8(shape.text), shape.type, false));
    }
    for (const Link& link : pLinks)
        ASSERT_TRUE(pVisio.cConnector_Add(1, QLatin1String(link.from), QString::fromUtf8(link.text), link.toDock,
                                          link.fromDock, QLatin1String(link.to)))
            << link.from << link.to;
}

// A drawing of the program's writer, its pages drawn by the steps.
QString writeDrawing(const QString& pName, const std::function<void(kClassMSVisio&)>& pPages)
{
    const QString file = QDir(vimotest::newTempDir()).filePath(pName);
    kClassMSVisio visio;
    EXPECT_TRUE(visio.cVisio_Start(false));
    visio.cStencils_Open(false);
    EXPECT_TRUE(visio.cDrawing_New(QStringLiteral("VIMO Derariz")));
    pPages(visio);
    EXPECT_TRUE(visio.cDrawing_SaveAsClose(file) && visio.cVisio_Quit());
    return file;
}

// The drawing of the main case: a page with three shapes of one master and one of another, and
// a flow page whose shapes and connectors exercise every rule of the import.
QString flowDrawing()
{
    static const QString file = writeDrawing(QStringLiteral("flow.vsdx"), [](kClassMSVisio& pVisio) {
        drawPage(pVisio, QStringLiteral("Two masters"),
                 {{"A1", "Process", 0, "One", {40, 40, 160, 100}},
                  {"A2", "Process", 0, "Two", {240, 40, 360, 100}},
                  {"A3", "Process", 0, "Three", {440, 40, 560, 100}},
                  {"A4", "Decision", 0, "Four", {640, 40, 720, 100}}},
                 {});
        drawPage(pVisio, QStringLiteral("Flow"),
                 {{"P1", "Process", 0, " inicio ", {40, 40, 160, 100}},
                  {"F1", "Function", 0, "Approve", {260, 40, 380, 100}},
                  {"O1", "Organizational unit", 0, "Clerk", {480, 40, 600, 100}},
                  {"P2", "Process", 0, "ABCDE\nCheck order", {40, 200, 160, 260}},
                  {"P3", "Process", 0, "ABCD\nShort path", {260, 200, 380, 260}},
                  {"P4", "Process", 0, "Check order", {480, 200, 600, 260}},
                  {"D1", "Decision", 0, "ok?", {700, 200, 780, 260}}},
                 {{"P1", 13, "F1", 10, "starts\nnow"},
                  {"F1", 13, "O1", 10, ""},
                  {"P3", 10, "P2", 13, ""},
                  {"F1", 7, "D1", 4, ""},
                  {"P2", 7, "P4", 7, ""}});
        // A connector with a loose end: from the bottom of the first shape into empty space.
        kVsdxPage& page = *pVisio.vPage.Object;
        auto loose = std::make_unique<kVsdxShape>();
        loose->ID = page.cNewID();
        loose->cSetStraightLine(100 / 96.0, (794 - 100) / 96.0, 100 / 96.0, (794 - 150) / 96.0);
        page.Shapes.push_back(std::move(loose));
    });
    return file;
}

// A page drawn with the BPMN masters, plus one shape of a master the suggestion does not know.
QString bpmnDrawing()
{
    static const QString file = writeDrawing(QStringLiteral("bpmn.vsdx"), [](kClassMSVisio& pVisio) {
        drawPage(pVisio, QStringLiteral("BPMN"),
                 {{"T1", "Task", 191, "Serve", {40, 40, 160, 100}},
                  {"T2", "Task", 191, "Serve again", {240, 40, 360, 100}},
                  {"E1", "Start Event", 160, "Go", {40, 200, 80, 240}},
                  {"E2", "End Event", 180, "Done", {240, 200, 280, 240}},
                  {"G1", "Gateway", 151, "Both", {440, 200, 500, 260}},
                  {"X1", "Process", 0, "Plain", {640, 200, 760, 260}}},
                 {});
    });
    return file;
}

// The fixtures of the Visio tests' script (damaged packages among them), written once.
QString brokenFixtures()
{
    static const QString folder = [] {
        const QString dir = vimotest::newTempDir();
        QProcess python;
        python.start(QStringLiteral("python3"), {vimotest::sourceFolder(__FILE__)
                                                     + QStringLiteral("/../visio/make_fixtures.py"),
                                                 dir});
        python.waitForFinished(60000);
        return dir;
    }();
    return folder;
}

struct VisioWorld : ConvertWorld
{
    // With pMariaDb on a repository of the MariaDB test server; Problem says why it is not.
    explicit VisioWorld(bool pMariaDb = false) : ConvertWorld(pMariaDb)
    {
        if (pMariaDb && !Problem.isEmpty())
            return;
        if (!kfgGetRepositoryID(q(), QStringLiteral("D1"), Repository))
            throw std::runtime_error("repository group");
        explorerServices().ProcessExplorer.RepositoryID = Repository;
        mdi().show();
        mdi().FUpdateActions();
    }

    // An empty model of the type, opened as the explorer opens it.
    TfrmModel* openEmpty(const char* pId, int pType)
    {
        model(group, pId, "Visio", pType);
        explorerServices().ProcessExplorer.ModelID = QLatin1String(pId);
        if (!mdi().FModelOpen(QLatin1String(pId), false))
            throw std::runtime_error("open model");
        mdi().FUpdateActions();
        return mdi().FModelWindow();
    }

    TfrmImportVisio* dialog() { return mdi().FImportVisioDialog(); }
    int count(const QString& pSql) { return rows(pSql).value(0).toInt(); }

    // The next reads open the file and take the named page.
    void answerFile(const QString& pFile, const QString& pPage = QString())
    {
        dialog()->OnRunOpenDialog = [pFile](QFileDialog* pDialog) {
            pDialog->setDirectory(QFileInfo(pFile).absolutePath());
            pDialog->selectFile(QFileInfo(pFile).fileName());
            return true;
        };
        dialog()->OnChoosePage = [this, pPage](const QStringList& pPages) {
            Pages = pPages;
            return int(pPages.indexOf(pPage)) + 1;
        };
    }

    // Clicks the ribbon's Visio import button; the steps run on the dialog once it shows.
    // The ribbon's Visio import button, on its shown tab.
    QToolButton* importButton()
    {
        QToolButton* button = mdi().findChild<QToolButton*>(QStringLiteral("btnImportVisio"));
        for (int tab = 0; button && tab < 10 && !button->isVisible(); ++tab) {
            mdi().FSelectMenuTab(tab);
            QApplication::processEvents();
        }
        return button;
    }

    void runImport(const std::function<void(TfrmImportVisio*)>& pSteps)
    {
        QToolButton* button = importButton();
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled());
        bool ran = false;
        vimotest::onModal<TfrmImportVisio>(&mdi(), [&](TfrmImportVisio* pDialog) {
            ran = true;
            pSteps(pDialog);
            if (pDialog->isVisible())
                QTest::keyClick(pDialog, Qt::Key_Escape);
        });
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(ran);
    }

    QString Repository;
    QStringList Pages;
};

void clickItem(QListWidget* pList, const QString& pText)
{
    const QList<QListWidgetItem*> found = pList->findItems(pText, Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << pText.toStdString();
    const QRect rect = pList->visualItemRect(found.first());
    QTest::mouseClick(pList->viewport(), Qt::LeftButton, {}, rect.center());
}

QStringList itemsOf(const QListWidget* pList)
{
    QStringList items;
    for (int i = 0; i < pList->count(); ++i)
        items << pList->item(i)->text();
    return items;
}

// The rule for the master: the master clicked in the shape list, the type in the type list, then
// the create button.
void makeRule(TfrmImportVisio* pDialog, const QString& pMaster, const QString& pTypeName)
{
    clickItem(pDialog->lisObjVisio, pMaster);
    clickItem(pDialog->lisObjVimo, pTypeName);
    QTest::mouseClick(pDialog->btnRuleCreate, Qt::LeftButton);
}

// The type's default name as the type list shows it: on one line.
QString typeName(ConvertWorld& pWorld, int pType)
{
    QString name = pWorld.services().Methodology.cObjDataDefaultName(pType, false);
    name.replace(QLatin1String("\r\n"), QLatin1String(" "));
    name.replace(QLatin1Char('\n'), QLatin1Char(' '));
    name = name.trimmed();
    while (name.contains(QLatin1String("  ")))
        name.replace(QLatin1String("  "), QLatin1String(" "));
    return name;
}

}  // namespace

TEST(VisioImportDialog, CleanTextTable)
{
    const struct
    {
        const char16_t* in;
        const char16_t* out;
    } cases[] = {
        {u"", u""},
        {u"one\ntwo", u"one\r\ntwo"},
        {u"one \ntwo", u"one\r\ntwo"},
        {u"one\n two", u"one\r\ntwo"},
        {u"a\tb\u000Bc", u"a b c"},
        {u"\u201CQuoted\u201D \"plain\"", u"Quoted plain"},
        {u"it's Ana\u2019s", u"its Anas"},
        {u"  lead and trail  ", u"  lead and trail  "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TfrmImportVisio::FCleanText(QString::fromUtf16(c.in)), QString::fromUtf16(c.out))
            << QString::fromUtf16(c.in).toStdString();
}

// Pixels to model units: x / 0.65 and y / 0.6 at the zoom, 35 added to positions, each snapped to
// 16 (a rest above 4 goes up).
TEST(VisioImportDialog, PositionConversionTable)
{
    const struct
    {
        int pixels, zoom, x, y, length_x, length_y;
    } cases[] = {
        {0, 100, 32, 32, 0, 0},          // 35 snaps down
        {13, 100, 64, 64, 16, 32},       // 55 and 56 snap up; 20 down, 21 up
        {96, 100, 192, 192, 144, 160},   // 182.7 -> 182; 195; 147.7 -> 147; 160
        {96, 50, 112, 112, 144, 160},    // 108.8 -> 108; 115
        {1000, 100, 1584, 1712, 1536, 1664},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TfrmImportVisio::FPositionX(c.pixels, c.zoom), c.x) << c.pixels << " at " << c.zoom;
        EXPECT_EQ(TfrmImportVisio::FPositionY(c.pixels, c.zoom), c.y) << c.pixels << " at " << c.zoom;
        EXPECT_EQ(TfrmImportVisio::FLengthX(c.pixels), c.length_x) << c.pixels;
        EXPECT_EQ(TfrmImportVisio::FLengthY(c.pixels), c.length_y) << c.pixels;
    }
}

// A page with three shapes of one master and one of another lists the two masters; rules move
// a master to the rule list and back, one or all at once; the warnings of an empty selection.
TEST(VisioImportDialog, MastersAreListedAndRulesMadeAndDeleted)
{
    VisioWorld w;
    w.openEmpty("M-VIS", 20);
    w.answerFile(flowDrawing(), QStringLiteral("Two masters"));
    const QString task = typeName(w, 14);
    const QString decision = typeName(w, 15);
    w.runImport([&](TfrmImportVisio* d) {
        EXPECT_EQ(w.Pages, QStringList({"Two masters", "Flow"}));
        EXPECT_EQ(itemsOf(d->lisObjVisio), QStringList({"Decision", "Process"}));
        EXPECT_EQ(d->lisObjRule->count(), 0);
        // The page's header line is a 1-D shape without master: the only connector of the page.
        EXPECT_EQ(itemsOf(d->lisCxnVisio), QStringList({"Dynamic Connector"}));
        EXPECT_TRUE(d->actRuleCreate->isEnabled());
        EXPECT_FALSE(d->actExecute->isEnabled() || d->actRuleDelete->isEnabled() || d->actRuleSuggest->isEnabled());

        makeRule(d, QStringLiteral("Process"), task);
        EXPECT_EQ(itemsOf(d->lisObjVisio), QStringList({"Decision"}));
        EXPECT_EQ(itemsOf(d->lisObjRule), QStringList({QStringLiteral("Process = ") + task}));
        EXPECT_TRUE(d->actExecute->isEnabled() && d->actRuleDelete->isEnabled());
        makeRule(d, QStringLiteral("Decision"), decision);
        EXPECT_EQ(d->lisObjVisio->count(), 0);
        EXPECT_FALSE(d->actRuleCreate->isEnabled());
        d->grab().save(QDir::current().filePath(QStringLiteral("visio-import-rules.png")));

        // Deleting the first rule puts its master back, selected with its type.
        clickItem(d->lisObjRule, QStringLiteral("Process = ") + task);
        QTest::mouseClick(d->btnRuleDeleteOne, Qt::LeftButton);
        EXPECT_EQ(itemsOf(d->lisObjVisio), QStringList({"Process"}));
        EXPECT_EQ(d->lisObjVisio->currentItem()->text(), QStringLiteral("Process"));
        EXPECT_EQ(d->lisObjVimo->currentItem()->text(), task);
        EXPECT_EQ(itemsOf(d->lisObjRule), QStringList({QStringLiteral("Decision = ") + decision}));
        ASSERT_EQ(d->RuleTable.size(), 1u);
        EXPECT_EQ(d->RuleTable[0].ObjType, 15);

        makeRule(d, QStringLiteral("Process"), task);
        QTest::mouseClick(d->btnRuleDeleteAll, Qt::LeftButton);
        EXPECT_EQ(d->lisObjRule->count(), 0);
        EXPECT_TRUE(d->RuleTable.empty());
        EXPECT_EQ(itemsOf(d->lisObjVisio), QStringList({"Decision", "Process"}));

        // A master taken away from the selection (Ctrl+click) cannot get a rule.
        const int before = int(w.dialogs.Messages.size());
        const QRect selected = d->lisObjVisio->visualItemRect(d->lisObjVisio->currentItem());
        QTest::mouseClick(d->lisObjVisio->viewport(), Qt::LeftButton, Qt::ControlModifier, selected.center());
        QTest::mouseClick(d->btnRuleCreate, Qt::LeftButton);
        ASSERT_EQ(w.dialogs.Messages.size(), before + 1);
        EXPECT_TRUE(w.dialogs.Messages.last().contains(QStringLiteral("Favor seleccionar una figura Visio")));
        EXPECT_EQ(d->lisObjRule->count(), 0);
    });
    EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ModelID='M-VIS'")), 0);
}

namespace {

// Makes the three rules of the flow page and runs the import with identifiers of five.
void importFlow(VisioWorld& w, TfrmImportVisio* d)
{
    makeRule(d, QStringLiteral("Process"), typeName(w, 14));
    makeRule(d, QStringLiteral("Function"), typeName(w, 11));
    makeRule(d, QStringLiteral("Organizational unit"), typeName(w, 20));
    EXPECT_EQ(itemsOf(d->lisObjVisio), QStringList({"Decision"}));
    QTest::mouseClick(d->ckbRuleIdentifier, Qt::LeftButton, {}, QPoint(4, d->ckbRuleIdentifier->height() / 2));
    EXPECT_TRUE(d->ckbRuleIdentifier->isChecked());
    QTest::mouseClick(d->btnExecute, Qt::LeftButton);
}

}  // namespace

// The import of the flow page: a rule to type 14 makes "inicio" an event (13); a first line of
// five characters becomes the identifier; a shape named like an object of the repository gets an
// occurrence of it; the organisational unit's relationship runs the only way the methodology
// allows; the shape without a rule, the connector to it, the loose one and the one between two
// occurrences of one object make nothing. The rules come back at the next read.
class VisioImportOn : public ::testing::TestWithParam<bool>
{
};

INSTANTIATE_TEST_SUITE_P(Repositories, VisioImportOn, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& pInfo) {
                             return std::string(pInfo.param ? "MariaDB" : "SQLite");
                         });

TEST_P(VisioImportOn, ImportCreatesWhatTheRulesSay)
{
    VisioWorld w(GetParam());
    ASSERT_TRUE(w.Problem.isEmpty()) << w.Problem.toStdString();
    ASSERT_TRUE(kfgInsertObject(w.q(), QStringLiteral("O-EXIST"), w.Repository, QStringLiteral("Check order"), 14,
                                QString(), QString(), QStringLiteral("ana"), QStringLiteral("pc"), 2));
    TfrmModel* window = w.openEmpty("M-VIS", 20);
    ASSERT_NE(window, nullptr);
    w.answerFile(flowDrawing(), QStringLiteral("Flow"));
    w.runImport([&](TfrmImportVisio* d) {
        EXPECT_EQ(itemsOf(d->lisObjVisio), QStringList({"Decision", "Function", "Organizational unit", "Process"}));
        EXPECT_EQ(itemsOf(d->lisCxnVisio), QStringList({"Dynamic Connector", "Dynamic connector"}));
        importFlow(w, d);
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_TRUE(w.dialogs.Messages.isEmpty()) << w.dialogs.Messages.join(u'|').toStdString();

    // One occurrence per imported shape; the two "Check order" shapes share the stored object.
    const QString occurrences = QStringLiteral(
        "SELECT OBJ.ObjectType, OCC.ObjectOccType, OBJ.Name, OBJ.Identifier, OBJ.ObjectID='O-EXIST' FROM dbObjectOcc OCC "
        "JOIN dbObject OBJ ON OBJ.ObjectID=OCC.ObjectID WHERE OCC.ModelID='M-VIS' ORDER BY OBJ.ObjectType, OBJ.Name");
    EXPECT_EQ(w.rows(occurrences),
              QStringList({"11|11|Approve|NULL|0", "13|14|inicio|NULL|0", "14|14|ABCD\r\nShort path|NULL|0",
                           "14|14|Check order|ABCDE|1", "14|14|Check order|ABCDE|1", "20|20|Clerk|NULL|0"}))
        << w.rows(occurrences).join(u'\n').toStdString();
    EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE ObjectID<>'O-EXIST' AND ObjectID IN "
                                     "(SELECT ObjectID FROM dbObjectOcc WHERE ModelID='M-VIS')")),
              4);
    // Relationships: event to function, unit to function (reversed), path to path, with the text.
    const QString relationships = QStringLiteral(
        "SELECT O.ObjectType, D.ObjectType, CXN.ConnectorType, CXN.Name FROM dbConnectorOcc OCC "
        "JOIN dbConnector CXN ON CXN.ConnectorID=OCC.ConnectorID JOIN dbObject O ON O.ObjectID=CXN.ObjectIDOrigin "
        "JOIN dbObject D ON D.ObjectID=CXN.ObjectIDDestiny WHERE OCC.ModelID='M-VIS' ORDER BY O.ObjectType");
    const QStringList joined = w.rows(relationships);
    ASSERT_EQ(joined.size(), 3) << joined.join(u'\n').toStdString();
    EXPECT_EQ(joined[0], QStringLiteral("13|11|3|starts\r\nnow"));
    EXPECT_EQ(joined[1], QStringLiteral("14|14|37|Relación")) << "an unnamed connector keeps the default name";
    EXPECT_EQ(joined[2].section(u'|', 0, 2), QStringLiteral("20|11|19"));
    // The function's occurrence is centred where its shape was, (260..380, 40..100) pixels, give
    // or take the grid step by which the placement fits corner and size to the grid.
    const QStringList place = w.rows(QStringLiteral(
        "SELECT OCC.PositionX + OCC.SizeX / 2, OCC.PositionY + OCC.SizeY / 2 FROM dbObjectOcc OCC JOIN dbObject OBJ "
        "ON OBJ.ObjectID=OCC.ObjectID WHERE OCC.ModelID='M-VIS' AND OBJ.Name='Approve'"));
    ASSERT_EQ(place.size(), 1);
    EXPECT_NEAR(place[0].section(u'|', 0, 0).toInt(), TfrmImportVisio::FPositionX(320, 100), 16) << place[0].toStdString();
    EXPECT_NEAR(place[0].section(u'|', 1, 1).toInt(), TfrmImportVisio::FPositionY(70, 100), 16) << place[0].toStdString();

    // The model was reloaded: its window shows the six objects and three relationships.
    window = w.mdi().FModelWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->cObjects().size(), 6u);
    EXPECT_EQ(window->cConnectors().size(), 3u);
    window->grab().save(QDir::current().filePath(QStringLiteral("visio-import-model.png")));

    // The reload emptied the undo history. The model now holds objects: the command refuses it
    // with its warning, shows no dialog and takes no undo step.
    EXPECT_EQ(w.editorServices().UndoStack.cGetCount(), 0);
    w.dialogs.Messages.clear();
    bool shown = false;
    {
        QObject watch;   // ends the watch for the dialog with this block
        vimotest::onModal<TfrmImportVisio>(&watch, [&](TfrmImportVisio* pDialog) {
            shown = true;
            pDialog->reject();
        });
        QTest::mouseClick(w.importButton(), Qt::LeftButton);
        QTest::qWait(30);
    }
    EXPECT_FALSE(shown);
    ASSERT_EQ(w.dialogs.Messages.size(), 1);
    EXPECT_TRUE(w.dialogs.Messages[0].contains(QStringLiteral("asegúrese de que el modelo no tiene objetos")));
    EXPECT_EQ(w.editorServices().UndoStack.cGetCount(), 0);

    // Another empty model: the rules of the run come back for the masters still on the page.
    w.openEmpty("M-VIS2", 20);
    w.runImport([&](TfrmImportVisio* d) {
        EXPECT_EQ(itemsOf(d->lisObjVisio), QStringList({"Decision"}));
        EXPECT_EQ(itemsOf(d->lisObjRule),
                  QStringList({QStringLiteral("Process = ") + typeName(w, 14), QStringLiteral("Function = ") + typeName(w, 11),
                               QStringLiteral("Organizational unit = ") + typeName(w, 20)}));
    });
}

// On a page drawn with the BPMN masters the suggestion pairs each kind with its type when the
// model offers it; a master it does not know stays; a second suggestion changes nothing.
TEST(VisioImportDialog, SuggestedRulesForABpmnPage)
{
    VisioWorld w;
    w.openEmpty("M-BPMN", 150);
    w.answerFile(bpmnDrawing());
    w.runImport([&](TfrmImportVisio* d) {
        EXPECT_TRUE(w.Pages.isEmpty()) << "a drawing of one page asks for none";
        EXPECT_EQ(itemsOf(d->lisObjVisio),
                  QStringList({"End Event None", "Gateway Parallel", "Process", "Start Event None", "Task Service"}));
        ASSERT_TRUE(d->actRuleSuggest->isEnabled());
        QTest::mouseClick(d->SpeedButton1, Qt::LeftButton);
        const QStringList rules = itemsOf(d->lisObjRule);
        for (const auto& [kind, type] : {std::pair{"Task Service", 191}, {"Gateway Parallel", 151}, {"Start Event None", 160}})
            EXPECT_TRUE(rules.contains(QLatin1String(kind) + QStringLiteral(" = ") + typeName(w, type)))
                << kind << " in " << rules.join(u'|').toStdString();
        EXPECT_TRUE(itemsOf(d->lisObjVisio).contains(QStringLiteral("Process")));
        QTest::mouseClick(d->SpeedButton1, Qt::LeftButton);
        EXPECT_EQ(itemsOf(d->lisObjRule), rules);
        // The task's two shapes become two tasks of the service type.
        QTest::mouseClick(d->btnExecute, Qt::LeftButton);
    });
    EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc OCC JOIN dbObject OBJ ON OBJ.ObjectID=OCC.ObjectID "
                                     "WHERE OCC.ModelID='M-BPMN' AND OBJ.ObjectType=191")),
              2);
}

// A repository that refuses the relationships half-way through: the objects already written
// are rolled back with them, the window is empty again, the error is shown, and the dialog
// stays open; the run's rules are not remembered.
TEST_P(VisioImportOn, AFailedImportLeavesTheModelAsItWas)
{
    VisioWorld w(GetParam());
    ASSERT_TRUE(w.Problem.isEmpty()) << w.Problem.toStdString();
    TfrmModel* window = w.openEmpty("M-VIS", 20);
    const QStringList before = w.census();
    w.exec(GetParam() ? QStringLiteral("CREATE TRIGGER refuse_relationships BEFORE INSERT ON dbConnector FOR EACH ROW "
                                       "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'")
                      : QStringLiteral("CREATE TRIGGER refuse_relationships BEFORE INSERT ON dbConnector "
                                       "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    w.answerFile(flowDrawing(), QStringLiteral("Flow"));
    w.runImport([&](TfrmImportVisio* d) {
        importFlow(w, d);
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(window->FIsEmpty());
        for (const auto& row : d->ShapeTable)
            EXPECT_EQ(row.Object, nullptr) << row.ID.toStdString();
    });
    EXPECT_EQ(w.census(), before);
    EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ModelID='M-VIS'")), 0);
    ASSERT_FALSE(w.dialogs.Messages.isEmpty());
    EXPECT_TRUE(w.dialogs.Messages.last().contains(QStringLiteral("La importación no se ha completado")))
        << w.dialogs.Messages.join(u'|').toStdString();
    EXPECT_TRUE(w.dialog()->SavedRuleTable.empty());
}

// Shapes of a type the model may not create are refused one by one, and said in one box, in
// shape order, once the run's transaction is over: a box waiting inside it would keep the
// repository locked (on MariaDB another client waits for the rows the run wrote).
TEST_P(VisioImportOn, RefusedShapesAreListedInOneBoxAfterTheRunIsCommitted)
{
    VisioWorld w(GetParam());
    ASSERT_TRUE(w.Problem.isEmpty()) << w.Problem.toStdString();
    w.exec(QStringLiteral("UPDATE dbModelObject SET CanCreateObjectDef = 0 WHERE ModelType = 20 AND ObjectType = 14"));
    ASSERT_TRUE(w.services().Methodology.cLoadModelObjectRules(&w.services().qryMethod));
    ASSERT_FALSE(w.services().Methodology.cModObjCanCreateDef(20, 14));
    ASSERT_TRUE(w.services().Methodology.cModObjCanCreateDef(20, 15));
    w.openEmpty("M-VIS", 20);
    AdoConnection* connection = w.services().pConnection;
    QList<bool> inTransaction;
    QList<int> seenByOthers;
    kfgSetPlainMessageHandler([&](const QString& pText) {
        w.dialogs.Messages << pText;
        inTransaction << connection->InTransaction();
        // What another client (on SQLite the window's own connection) reads while the box is up.
        AdoQuery other(w.Other ? w.Other.get() : connection);
        seenByOthers << (kfgQueryOpen(&other, QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ModelID='M-VIS'"))
                             ? other.Fields(0)->AsInteger()
                             : -1);
    });
    w.answerFile(flowDrawing(), QStringLiteral("Two masters"));
    w.runImport([&](TfrmImportVisio* d) {
        makeRule(d, QStringLiteral("Process"), typeName(w, 14));
        makeRule(d, QStringLiteral("Decision"), typeName(w, 15));
        QTest::mouseClick(d->btnExecute, Qt::LeftButton);
        EXPECT_FALSE(d->isVisible());
    });
    const QString refusal = QStringLiteral("RESTRIÇÃO DE METODOLOGIA\r\n\r\nNão é permitido criar novos objetos ")
                            + w.services().Methodology.cObjDataDefaultName(14, true)
                            + QStringLiteral(" neste tipo de modelo. \r\n\r\nObjeto: ");
    ASSERT_EQ(w.dialogs.Messages.size(), 1) << w.dialogs.Messages.join(u'|').toStdString();
    EXPECT_EQ(w.dialogs.Messages[0], refusal + QStringLiteral("One\r\n\r\n") + refusal + QStringLiteral("Two\r\n\r\n")
                                         + refusal + QStringLiteral("Three"));
    EXPECT_EQ(inTransaction, QList<bool>({false}));
    EXPECT_EQ(seenByOthers, QList<int>({1})) << "the decision's occurrence is committed before the box shows";
    EXPECT_EQ(w.rows(QStringLiteral("SELECT OBJ.ObjectType, OBJ.Name FROM dbObjectOcc OCC JOIN dbObject OBJ ON "
                                    "OBJ.ObjectID=OCC.ObjectID WHERE OCC.ModelID='M-VIS'")),
              QStringList({"15|Four"}));
}

// A file that is no package, a truncated one and a zip bomb are refused by the reader: the
// dialog warns, lists nothing, offers only the read, and writes nothing.
TEST(VisioImportDialog, BrokenFilesAreRefused)
{
    VisioWorld w;
    w.openEmpty("M-VIS", 20);
    for (const char* name : {"notzip.vsdx", "damaged.vsdx", "bomb.vsdx"}) {
        const QString file = QDir(brokenFixtures()).filePath(QLatin1String(name));
        ASSERT_TRUE(QFileInfo::exists(file)) << name;
        w.dialogs.Messages.clear();
        w.answerFile(file);
        w.runImport([&](TfrmImportVisio* d) {
            EXPECT_EQ(d->lisObjVisio->count() + d->lisObjRule->count() + d->lisCxnVisio->count(), 0) << name;
            EXPECT_TRUE(d->actRead->isEnabled());
            EXPECT_FALSE(d->actRuleCreate->isEnabled() || d->actExecute->isEnabled() || d->lisObjVimo->isEnabled()) << name;
        });
        ASSERT_EQ(w.dialogs.Messages.size(), 2) << name << ": " << w.dialogs.Messages.join(u'|').toStdString();
        EXPECT_TRUE(w.dialogs.Messages[0].contains(QStringLiteral("abrir el archivo de dibujo"))) << name;
        EXPECT_TRUE(w.dialogs.Messages[1].contains(QStringLiteral("Favor elegir el archivo de dibujo MS-VISIO"))) << name;
    }
    EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ModelID='M-VIS'")), 0);
}

// A run of a hundred shapes and relationships shows the please-wait window, as a large model's
// opening does: its bar counts every shape and connector of the run, and it closes with the run.
TEST(VisioImportDialog, ALargeRunShowsThePleaseWaitWindowAndMovesItsBar)
{
    constexpr int shapes = 60;
    const QString file = writeDrawing(QStringLiteral("many.vsdx"), [](kClassMSVisio& pVisio) {
        ASSERT_TRUE(pVisio.cPage_New(QStringLiteral("Tareas")));
        for (int i = 0; i < shapes; ++i) {
            const int x = 20 + (i % 10) * 180, y = 20 + (i / 10) * 120;
            ASSERT_TRUE(pVisio.cShape_Draw(QStringLiteral("S%1").arg(i), 190, 0xFFFFFF, TRect{x, y, x + 120, y + 60},
                                           QStringLiteral("Task"), 0));
            ASSERT_TRUE(pVisio.cShape_SetText(QStringLiteral("Tarea %1").arg(i), 190, true));
        }
        for (int i = 0; i + 1 < shapes; ++i)
            pVisio.cConnector_Add(1, QStringLiteral("S%1").arg(i), QString(), 10, 13, QStringLiteral("S%1").arg(i + 1));
    });
    VisioWorld w;
    w.openEmpty("M-BIG", 150);
    w.answerFile(file);
    TfrmExecuting executing;
    frmExecuting = &executing;
    int shown = 0;
    vimotest::EventHook showing(&executing, QEvent::Show, [&] {
        ++shown;
        return true;
    });
    w.runImport([&](TfrmImportVisio* d) {
        QTest::mouseClick(d->SpeedButton1, Qt::LeftButton);
        QTest::mouseClick(d->btnExecute, Qt::LeftButton);
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(executing.pnlTop->text(), kfgSpacedTitle(QStringLiteral("Importando el dibujo de MS-Visio"), true));
    EXPECT_FALSE(executing.isVisible()) << "the please-wait window stayed";
    // The shapes and the page's connectors, its header line among them.
    const int steps = shapes + int(w.dialog()->ConnectorTable.size());
    EXPECT_EQ(executing.barExecution->maximum(), steps);
    EXPECT_EQ(executing.barExecution->value(), steps);
    EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ModelID='M-BIG'")), shapes);
    EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbConnectorOcc WHERE ModelID='M-BIG'")), shapes - 1);
}
