// The objects page's import as a person runs it: a model open in the main window, the ribbon's
// Excel button clicked, the rows put on the clipboard, "  Leer objetos" and "  Importar objetos"
// clicked, and what the repository and the model window hold read back. On a real SQLite
// repository, and on the MariaDB test server where the backend matters.
#include "app/ConvertWorld.h"

#include "app/FormMDI.h"
#include "diagram/comTCxn.h"
#include "editor/TfrmModel.h"
#include "excelimport/FormImportExcel.h"
#include "support/ModalSupport.h"
#include "support/SqliteFileHolder.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

#include <map>
#include <optional>

namespace {

using converttest::ConvertWorld;

// Picks an entry as a user does: the list opened and the entry clicked.
void chooseInCombo(QComboBox* pCombo, int pRow)
{
    ASSERT_GE(pRow, 0);
    pCombo->showPopup();
    QAbstractItemView* view = pCombo->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    const QRect item = view->visualRect(view->model()->index(pRow, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
    QApplication::processEvents();
    ASSERT_EQ(pCombo->currentIndex(), pRow);
}

// A model of the BPMN type open in the main window, and the object type the rows become: the
// first the model offers that it may create and join to itself, drawn 160 x 96 here.
struct ExcelWorld : ConvertWorld
{
    static constexpr int ModelType = 150;

    explicit ExcelWorld(bool pMariaDb = false) : ConvertWorld(pMariaDb)
    {
        if (pMariaDb && !Problem.isEmpty())
            return;
        kClassMainServices& s = services();
        if (!kfgGetRepositoryID(q(), QStringLiteral("D1"), Repository))
            throw std::runtime_error("repository group");
        explorerServices().ProcessExplorer.RepositoryID = Repository;
        kClassMethodology& method = s.Methodology;
        std::vector<qint32> types, occTypes;
        qint32 count = 0;
        method.cModObjListTypes(ModelType, types, occTypes, count, true, true);
        for (qint32 i = 0; i < count && Type == 0; ++i)
            if (types[size_t(i)] == occTypes[size_t(i)] && types[size_t(i)] != 80
                && method.cModObjCanCreateDef(ModelType, types[size_t(i)])
                && method.cModCxnDefaultType(ModelType, types[size_t(i)], types[size_t(i)]) != 0)
                Type = types[size_t(i)];
        if (Type == 0)
            throw std::runtime_error("no type to import");
        typeRule(QStringLiteral("SizeX = 160, SizeY = 96, NameUniqueness = 0"));
        mdi().show();
        mdi().FUpdateActions();
    }

    // Changes the chosen type's row and reads the methodology again.
    void typeRule(const QString& pAssignments)
    {
        exec(QStringLiteral("UPDATE dbObjectType SET %1 WHERE ObjectType = %2").arg(pAssignments).arg(Type));
        if (!services().Methodology.cLoadObjectTypes(&services().qryMethod))
            throw std::runtime_error("object types");
    }
    void modelRule(const QString& pAssignments)
    {
        exec(QStringLiteral("UPDATE dbModelObject SET %1 WHERE ModelType = %2 AND ObjectType = %3")
                 .arg(pAssignments)
                 .arg(ModelType)
                 .arg(Type));
        if (!services().Methodology.cLoadModelObjectRules(&services().qryMethod))
            throw std::runtime_error("model rules");
    }

    // Opened as the explorer opens it, at the stored zoom; made first unless the test made it
    // with its content.
    TfrmModel* openModel(const char* pId, bool pCreate = true, int pZoom = 100, int pModelType = ModelType)
    {
        if (pCreate)
            model(group, pId, "Excel", pModelType);
        exec(QStringLiteral("UPDATE dbModel SET Bench1Value = %1 WHERE ModelID = '%2'").arg(pZoom).arg(QLatin1String(pId)));
        explorerServices().ProcessExplorer.ModelID = QLatin1String(pId);
        if (!mdi().FModelOpen(QLatin1String(pId), false))
            throw std::runtime_error("open model");
        TfrmModel* window = mdi().FModelWindow();
        if (window->Zoom != pZoom)
            throw std::runtime_error("zoom");
        mdi().FUpdateActions();
        return window;
    }

    QToolButton* importButton()
    {
        QToolButton* button = mdi().findChild<QToolButton*>(QStringLiteral("btnImportExcel"));
        for (int tab = 0; button && tab < 10 && !button->isVisible(); ++tab) {
            mdi().FSelectMenuTab(tab);
            QApplication::processEvents();
        }
        return button;
    }

    // Clicks the ribbon's button; the steps run on the dialog once it shows, and what is left
    // open afterwards is closed with its close button.
    void runImport(const std::function<void(TfrmImportExcel*)>& pSteps)
    {
        QToolButton* button = importButton();
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled());
        bool ran = false;
        vimotest::onModal<TfrmImportExcel>(&mdi(), [&](TfrmImportExcel* pDialog) {
            ran = true;
            pSteps(pDialog);
            if (pDialog->isVisible())
                QTest::mouseClick(pDialog->btnClose, Qt::LeftButton);
        });
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(ran);
    }

    // The type chosen, the text read from the clipboard.
    void read(TfrmImportExcel* pDialog, const QString& pText)
    {
        int index = -1;
        for (int i = 0; i < pDialog->ObjectTypeCount; ++i)
            if (pDialog->ObjectTypes[size_t(i)] == Type)
                index = i;
        if (pDialog->cboObject->currentIndex() != index)
            chooseInCombo(pDialog->cboObject, index);
        QGuiApplication::clipboard()->setText(pText);
        QTest::mouseClick(pDialog->btnObjectRead, Qt::LeftButton);
    }

    int count(const QString& pSql) { return rows(pSql).value(0).toInt(); }

    // Name and centre (x, y) of every occurrence of the model, left to right and top down.
    QStringList centres(const char* pModel)
    {
        QStringList result;
        for (const QString& row :
             rows(QStringLiteral("SELECT OBJ.Name, OCC.PositionX, OCC.SizeX, OCC.PositionY, OCC.SizeY FROM dbObjectOcc OCC "
                                 "JOIN dbObject OBJ ON OBJ.ObjectID = OCC.ObjectID WHERE OCC.ModelID = '%1' "
                                 "ORDER BY OCC.PositionX, OCC.PositionY")
                      .arg(QLatin1String(pModel)))) {
            const QStringList v = row.split(u'|');
            result << QStringLiteral("%1 (%2, %3)")
                          .arg(v[0])
                          .arg(v[1].toInt() + v[2].toInt() / 2)
                          .arg(v[3].toInt() + v[4].toInt() / 2);
        }
        return result;
    }

    // Origin and destiny names with the docks of every relationship of the model.
    QStringList joins(const char* pModel)
    {
        return rows(QStringLiteral("SELECT O.Name, D.Name, OCC.DockOrigin, OCC.DockDestiny FROM dbConnectorOcc OCC "
                                   "JOIN dbConnector C ON C.ConnectorID = OCC.ConnectorID "
                                   "JOIN dbObject O ON O.ObjectID = C.ObjectIDOrigin "
                                   "JOIN dbObject D ON D.ObjectID = C.ObjectIDDestiny WHERE OCC.ModelID = '%1' "
                                   "ORDER BY O.Name, D.Name")
                        .arg(QLatin1String(pModel)));
    }

    // Every column of every row of the content tables, by id, to find what changed. Of the
    // occurrences, what the model's own save rewrites (format and stamps) is left out: the
    // closing save writes it for every control that was shown again.
    std::map<QString, QString> snapshot()
    {
        std::map<QString, QString> result;
        for (const char* table : {"dbObject", "dbObjectOcc", "dbConnector", "dbConnectorOcc", "dbGroup", "dbDatabase"}) {
            const QString columns = QLatin1String(table) == QLatin1String("dbObjectOcc")
                                        ? QStringLiteral("ObjectOccID, ObjectOccType, ObjectID, ModelID, PositionX, "
                                                         "PositionY, SizeX, SizeY")
                                        : QStringLiteral("*");
            for (const QString& row : rows(QStringLiteral("SELECT %1 FROM %2").arg(columns, QLatin1String(table))))
                result[QLatin1String(table) + QStringLiteral(":") + row.section(u'|', 0, 0)] = row;
        }
        return result;
    }

    QString Repository;
    int Type = 0;
};

const QString centreRows = QStringLiteral("Name\nUno\nDos\nTres\n");

struct LayoutCase
{
    const char* Title;
    bool Horizontal;
    bool Connected;
    bool CxnRule;
    int Zoom;
    QStringList Centres;
    QStringList Joins;
};

class ExcelObjectLayout : public ::testing::TestWithParam<LayoutCase>
{
};

// Three rows from the origin: a column 96 + 48 apart or a row 160 + 48 apart, in model units at
// any zoom; joined top to bottom or left to right on request, when the methodology has a
// relationship for the type.
TEST_P(ExcelObjectLayout, RowsAreLaidOutFromTheOrigin)
{
    const LayoutCase& c = GetParam();
    ExcelWorld w;
    if (!c.CxnRule) {
        w.exec(QStringLiteral("DELETE FROM dbModelConnector WHERE ModelType = %1 AND ObjectTypeOrigin = %2 AND "
                              "ObjectTypeDestiny = %2")
                   .arg(ExcelWorld::ModelType)
                   .arg(w.Type));
        ASSERT_TRUE(w.services().Methodology.cLoadModelConnectorRules(&w.services().qryMethod));
        ASSERT_EQ(w.services().Methodology.cModCxnDefaultType(ExcelWorld::ModelType, w.Type, w.Type), 0);
    }
    TfrmModel* window = w.openModel("MX", true, c.Zoom);
    w.runImport([&](TfrmImportExcel* d) {
        if (c.Horizontal)
            chooseInCombo(d->cboObjectOrientation, 1);
        w.read(d, centreRows);
        EXPECT_EQ(d->pnlObjectClipOK->text(), QStringLiteral("3"));
        EXPECT_EQ(d->pnlObjectClipError->text(), QStringLiteral("0"));
        EXPECT_TRUE(d->rdbObjDefCreate->isChecked());
        if (c.Connected)
            QTest::mouseClick(d->ckbObjectConnected, Qt::LeftButton);
        ASSERT_EQ(d->ckbObjectConnected->isChecked(), c.Connected);
        QTest::mouseClick(d->SpeedButton1, Qt::LeftButton);
        EXPECT_FALSE(d->isVisible());
        EXPECT_FALSE(d->actObjectImport->isEnabled());
        // Before the reload: each placed object and relationship is selected.
        ASSERT_EQ(window->cObjects().size(), 3u);
        for (const comTObj* object : window->cObjects())
            EXPECT_TRUE(object->cSelected()) << object->cName.toStdString();
        for (const comTCxn* connector : window->cConnectors())
            EXPECT_TRUE(connector->cSelected());
        // The last row read is the one selected in the grid.
        EXPECT_EQ(d->grdObject->currentRow(), 3);
        if (c.Connected)
            d->ckbObjectConnected->setChecked(false);   // the choice outlives the showing
        if (c.Horizontal)
            d->cboObjectOrientation->setCurrentIndex(0);
    });
    EXPECT_TRUE(w.dialogs.Messages.isEmpty()) << w.dialogs.Messages.join(u'|').toStdString();
    EXPECT_EQ(w.centres("MX"), c.Centres);
    EXPECT_EQ(w.joins("MX"), c.Joins);
    EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE ObjectType = %1").arg(w.Type)), 3);
    // The model was reloaded after the import, which empties the undo history.
    EXPECT_EQ(w.editorServices().UndoStack.cGetCount(), 0);
    ASSERT_NE(w.mdi().FModelWindow(), nullptr);
    EXPECT_EQ(w.mdi().FModelWindow()->cObjects().size(), 3u);
    w.mdi().FModelWindow()->grab().save(
        QDir::current().filePath(QStringLiteral("excel-objects-%1.png").arg(QLatin1String(c.Title))));
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, ExcelObjectLayout,
    ::testing::Values(
        LayoutCase{"vertical", false, true, true, 100, {"Uno (250, 150)", "Dos (250, 294)", "Tres (250, 438)"},
                   {"Dos|Tres|7|4", "Uno|Dos|7|4"}},
        LayoutCase{"horizontal", true, true, true, 100, {"Uno (250, 150)", "Dos (458, 150)", "Tres (666, 150)"},
                   {"Dos|Tres|13|10", "Uno|Dos|13|10"}},
        // At half size the spacing halves too, so the model units stay.
        LayoutCase{"vertical_zoom50", false, false, true, 50, {"Uno (250, 150)", "Dos (250, 294)", "Tres (250, 438)"}, {}},
        LayoutCase{"no_relationship_rule", false, true, false, 100,
                   {"Uno (250, 150)", "Dos (250, 294)", "Tres (250, 438)"}, {}}),
    [](const ::testing::TestParamInfo<LayoutCase>& pInfo) { return std::string(pInfo.param.Title); });

// A size in the row is the object's size: it is kept by the model's save and the next row starts
// below it. An empty size leaves the type's size.
TEST(ExcelObjectImport, SizesFromTheRowAreKeptAndSpaceTheNextRow)
{
    ExcelWorld w;
    w.openModel("MX");
    w.runImport([&](TfrmImportExcel* d) {
        w.read(d, QStringLiteral("Name\tSizeX\tSizeY\nGrande\t320\t160\nChico\t\t\n"));
        QTest::mouseClick(d->SpeedButton1, Qt::LeftButton);
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_TRUE(w.dialogs.Messages.isEmpty()) << w.dialogs.Messages.join(u'|').toStdString();
    EXPECT_EQ(w.rows(QStringLiteral("SELECT OBJ.Name, OCC.SizeX, OCC.SizeY FROM dbObjectOcc OCC JOIN dbObject OBJ ON "
                                    "OBJ.ObjectID = OCC.ObjectID WHERE OCC.ModelID = 'MX' ORDER BY OCC.PositionY")),
              QStringList({"Grande|320|160", "Chico|160|96"}));
    // The first keeps its corner (made at the type's size around (250, 150)).
    EXPECT_EQ(w.centres("MX"), QStringList({"Grande (330, 182)", "Chico (250, 358)"}));
}

// Opened with one object selected, the rows start beside it and the first is joined to it; the
// dialog lets it go at the end.
TEST(ExcelObjectImport, RowsStartBesideTheSelectedObject)
{
    ExcelWorld w;
    w.model(w.group, "MX", "Excel", ExcelWorld::ModelType);
    w.object("O-SEL", w.Type, "Elegido");
    w.occurrence("S-SEL", "O-SEL", "MX", w.Type, 100, 200);
    TfrmModel* window = w.openModel("MX", false);
    comTObj* selected = ConvertWorld::occ(window, "S-SEL");
    ASSERT_NE(selected, nullptr);
    ASSERT_EQ(QRect(selected->Left, selected->Top, selected->Width, selected->Height), QRect(100, 200, 160, 80));
    // Selected as the user selects it: clicked in the drawing.
    QWidget* canvas = window->findChild<QWidget*>(QStringLiteral("pnlCanvas"));
    ASSERT_NE(canvas, nullptr);
    QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(180, 240));
    ASSERT_EQ(window->FGetSingleSelected(), selected);
    w.runImport([&](TfrmImportExcel* d) {
        EXPECT_EQ(d->pLastObject, selected);
        EXPECT_FALSE(selected->cSelected()) << "the command deselects before the dialog";
        chooseInCombo(d->cboObjectOrientation, 1);
        w.read(d, QStringLiteral("Name\nUno\nDos\n"));
        QTest::mouseClick(d->ckbObjectConnected, Qt::LeftButton);
        // The dialog as the user sees it before the import: the names read, the rules chosen.
        const QImage picture = d->grab().toImage();
        picture.save(QDir::current().filePath(QStringLiteral("excel-objects-dialog.png")));
        EXPECT_EQ(d->grdObject->item(1, 0)->text(), QStringLiteral("Uno"));
        EXPECT_TRUE(d->ckbObjectConnected->isChecked());
        EXPECT_EQ(d->cboObjectOrientation->currentText(), QStringLiteral("Horizontal"));
        EXPECT_TRUE(d->SpeedButton1->isEnabled());
        QTest::mouseClick(d->SpeedButton1, Qt::LeftButton);
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(d->pLastObject, nullptr);
        EXPECT_FALSE(selected->cSelected());
        d->ckbObjectConnected->setChecked(false);
        d->cboObjectOrientation->setCurrentIndex(0);
    });
    EXPECT_EQ(w.centres("MX"), QStringList({"Elegido (180, 240)", "Uno (388, 240)", "Dos (596, 240)"}));
    EXPECT_EQ(w.joins("MX"), QStringList({"Elegido|Uno|13|10", "Uno|Dos|13|10"}));
}

// With two objects selected the dialog gets none: the rows start at the origin.
TEST(ExcelObjectImport, TwoSelectedObjectsAreNotAStartingPoint)
{
    ExcelWorld w;
    w.model(w.group, "MX", "Excel", ExcelWorld::ModelType);
    w.object("O-A", w.Type, "Primero");
    w.occurrence("S-A", "O-A", "MX", w.Type, 400, 400);
    w.object("O-B", w.Type, "Segundo");
    w.occurrence("S-B", "O-B", "MX", w.Type, 700, 400);
    TfrmModel* window = w.openModel("MX", false);
    QWidget* canvas = window->findChild<QWidget*>(QStringLiteral("pnlCanvas"));
    ASSERT_NE(canvas, nullptr);
    QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(480, 440));
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::ControlModifier, QPoint(780, 440));
    ASSERT_TRUE(ConvertWorld::occ(window, "S-A")->cSelected());
    ASSERT_TRUE(ConvertWorld::occ(window, "S-B")->cSelected());
    w.runImport([&](TfrmImportExcel* d) {
        EXPECT_EQ(d->pLastObject, nullptr);
        w.read(d, QStringLiteral("Name\nUno\n"));
        QTest::mouseClick(d->SpeedButton1, Qt::LeftButton);
    });
    EXPECT_EQ(w.centres("MX"), QStringList({"Uno (250, 150)", "Primero (480, 440)", "Segundo (780, 440)"}));
}

// The rules when a name is stored already (compared by its key: case, accents and marks aside).
struct RuleCase
{
    const char* Title;
    QRadioButton* TfrmImportExcel::*Radio;
    const char* Description;   // of the stored object afterwards
    QStringList Colours;       // of the model's occurrences, by name
    QStringList Joins;
};

class ExcelObjectRule : public ::testing::TestWithParam<RuleCase>
{
};

TEST_P(ExcelObjectRule, AStoredNameGetsAnOccurrence)
{
    const RuleCase& c = GetParam();
    ExcelWorld w;
    // Names of the type are unique: the dialog offers the occurrence rules only.
    w.typeRule(QStringLiteral("NameUniqueness = 1"));
    ASSERT_TRUE(kfgInsertObject(w.q(), QStringLiteral("O-OLD"), w.Repository, QStringLiteral("Revisión, Final"), w.Type,
                                QString(), QStringLiteral("vieja"), QStringLiteral("ana"), QStringLiteral("pc"), 2));
    w.openModel("MX");
    w.runImport([&](TfrmImportExcel* d) {
        w.read(d, QStringLiteral("Name\tDescription\tColor\n"
                                 "revision final\tnueva\tred\n"
                                 "REVISION-FINAL\tnueva\tred\n"
                                 "Nuevo\totra\tlime\n"));
        EXPECT_FALSE(d->rdbObjDefCreate->isEnabled());
        EXPECT_TRUE(d->rdbObjOccCreate->isChecked());
        QTest::mouseClick(d->*c.Radio, Qt::LeftButton);
        ASSERT_TRUE((d->*c.Radio)->isChecked());
        QTest::mouseClick(d->ckbObjectConnected, Qt::LeftButton);
        QTest::mouseClick(d->SpeedButton1, Qt::LeftButton);
        EXPECT_FALSE(d->isVisible());
        d->ckbObjectConnected->setChecked(false);
    });
    EXPECT_TRUE(w.dialogs.Messages.isEmpty()) << w.dialogs.Messages.join(u'|').toStdString();
    EXPECT_EQ(w.rows(QStringLiteral("SELECT Name, Description FROM dbObject WHERE ObjectType = %1 ORDER BY Name").arg(w.Type)),
              QStringList({QStringLiteral("Nuevo|otra"), QStringLiteral("Revisión, Final|") + QLatin1String(c.Description)}));
    EXPECT_EQ(w.rows(QStringLiteral("SELECT OBJ.Name, OCC.Color FROM dbObjectOcc OCC JOIN dbObject OBJ ON "
                                    "OBJ.ObjectID = OCC.ObjectID WHERE OCC.ModelID = 'MX' ORDER BY OCC.PositionY")),
              c.Colours);
    // The two occurrences of one object are not joined; the new object is joined to the second.
    EXPECT_EQ(w.joins("MX"), c.Joins);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, ExcelObjectRule,
    ::testing::Values(RuleCase{"occurrence", &TfrmImportExcel::rdbObjOccCreate, "vieja",
                               {"Revisión, Final|255", "Revisión, Final|255", "Nuevo|65280"},
                               {"Revisión, Final|Nuevo|7|4"}},
                      // The stored object takes the row's definition; its new occurrences are white.
                      RuleCase{"update", &TfrmImportExcel::rdbObjOccUpdate, "nueva",
                               {"Revisión, Final|16777215", "Revisión, Final|16777215", "Nuevo|65280"},
                               {"Revisión, Final|Nuevo|7|4"}}),
    [](const ::testing::TestParamInfo<RuleCase>& pInfo) { return std::string(pInfo.param.Title); });

// A type the model may not create: a stored name gets its occurrence, an unknown one the
// methodology's message naming it, and the run goes on.
TEST(ExcelObjectImport, UnknownNamesOfATypeTheModelMayNotCreateAreRefusedOneByOne)
{
    ExcelWorld w;
    w.modelRule(QStringLiteral("CanCreateObjectDef = 0"));
    ASSERT_TRUE(kfgInsertObject(w.q(), QStringLiteral("O-OLD"), w.Repository, QStringLiteral("Conocido"), w.Type,
                                QString(), QString(), QStringLiteral("ana"), QStringLiteral("pc"), 2));
    w.openModel("MX");
    QString typeName;
    w.runImport([&](TfrmImportExcel* d) {
        w.read(d, QStringLiteral("Name\nDesconocido\nconocido\n"));
        EXPECT_FALSE(d->rdbObjDefCreate->isEnabled());
        EXPECT_TRUE(d->rdbObjOccCreate->isChecked());
        typeName = w.services().Methodology.cObjDataDefaultName(w.Type, true);
        QTest::mouseClick(d->SpeedButton1, Qt::LeftButton);
        EXPECT_FALSE(d->isVisible());
    });
    ASSERT_EQ(w.dialogs.Messages.size(), 1) << w.dialogs.Messages.join(u'|').toStdString();
    EXPECT_EQ(w.dialogs.Messages[0],
              QStringLiteral("RESTRICIÓN DE METODOLOGÍA\r\n\r\nEn este modelo no se permite crear nuevos objetos\r\n\r\nde "
                             "tipo ")
                  + typeName + QStringLiteral(".\r\nDesconocido"));
    // The refused row took no place: the stored object is placed where the first row would be.
    EXPECT_EQ(w.centres("MX"), QStringList({"Conocido (250, 150)"}));
    EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE ObjectType = %1").arg(w.Type)), 1);
}

// A model that ends before the rows do: the run stops after the object that lies beyond the
// scrollable extent, says how many rows it handled, keeps them and leaves the dialog open. The
// work area is made short here, as a model at its limit is.
TEST(ExcelObjectImport, ARunStoppedAtTheModelsLimitKeepsWhatItPlaced)
{
    ExcelWorld w;
    TfrmModel* window = w.openModel("MX");
    w.runImport([&](TfrmImportExcel* d) {
        w.read(d, QStringLiteral("Name\nA1\nA2\nA3\nA4\nA5\n"));
        window->VertScrollBar->setRange(0, 0);
        window->VertScrollBar->setPageStep(300);
        QTest::mouseClick(d->SpeedButton1, Qt::LeftButton);
        // Tops at 102, 246 and 390: the third lies beyond 300.
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(d->actObjectImport->isEnabled());
        EXPECT_EQ(window->cObjects().size(), 3u);
    });
    ASSERT_EQ(w.dialogs.Messages.size(), 1) << w.dialogs.Messages.join(u'|').toStdString();
    EXPECT_TRUE(w.dialogs.Messages[0].startsWith(QStringLiteral(" LIMITACIÓN DEL SISTEMA")));
    EXPECT_TRUE(w.dialogs.Messages[0].endsWith(QStringLiteral("Total importado: 3")));
    EXPECT_EQ(w.centres("MX"), QStringList({"A1 (250, 150)", "A2 (250, 294)", "A3 (250, 438)"}));
}

class ExcelObjectImportOn : public ::testing::TestWithParam<bool>
{
};

INSTANTIATE_TEST_SUITE_P(Repositories, ExcelObjectImportOn, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& pInfo) {
                             return std::string(pInfo.param ? "MariaDB" : "SQLite");
                         });

// Cells that look like SQL, end in a backslash, hold a lone quote or an emoji are stored as
// data; every column of the row lands in its field; no row that was there changes.
TEST_P(ExcelObjectImportOn, CellsAreStoredAsDataAndNothingElseChanges)
{
    ExcelWorld w(GetParam());
    ASSERT_TRUE(w.Problem.isEmpty()) << w.Problem.toStdString();
    w.model(w.group, "MX", "Excel", ExcelWorld::ModelType);
    w.object("O-BY", w.Type, "Bystander");
    w.occurrence("S-BY", "O-BY", "MX", w.Type, 600, 600);
    w.object("O-FAR", w.Type, "Far away");
    w.openModel("MX", false);
    const std::map<QString, QString> before = w.snapshot();
    const QString emoji = QString::fromUtf8("caf\xC3\xA9 \xF0\x9F\x98\x80");
    w.runImport([&](TfrmImportExcel* d) {
        w.read(d, QStringLiteral("Name\tDescription\tIdentifier\tStatus\tColor\n")
                      + QStringLiteral("Uno\tx\\\tid\\\t3\tred\n")
                      + QStringLiteral("Dos\ta'; DROP TABLE dbObject; --\t'); --\t4\t\n")
                      + QStringLiteral("Tres\t\"\tx\t\t\n") + QStringLiteral("Cuatro\t") + emoji + QStringLiteral("\t")
                      + emoji + QStringLiteral("\t\t\n"));
        ASSERT_EQ(d->pnlObjectClipOK->text(), QStringLiteral("4"));
        QTest::mouseClick(d->SpeedButton1, Qt::LeftButton);
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_TRUE(w.dialogs.Messages.isEmpty()) << w.dialogs.Messages.join(u'|').toStdString();
    const QString typeColour = QString::number(w.services().Methodology.cObjDataDefaultColor(w.Type));
    EXPECT_EQ(w.rows(QStringLiteral("SELECT OBJ.Name, COALESCE(OBJ.Description, ''), COALESCE(OBJ.Identifier, ''), OBJ.Status, OCC.Color "
                                    "FROM dbObject OBJ JOIN dbObjectOcc OCC ON OCC.ObjectID = OBJ.ObjectID "
                                    "WHERE OCC.ModelID = 'MX' AND OBJ.ObjectID <> 'O-BY' ORDER BY OCC.PositionY")),
              QStringList({QStringLiteral("Uno|x\\|id\\|3|255"),
                           QStringLiteral("Dos|a; DROP TABLE dbObject; --|); --|4|") + typeColour,
                           QStringLiteral("Tres||x|0|") + typeColour,
                           QStringLiteral("Cuatro|") + emoji + QStringLiteral("|") + emoji + QStringLiteral("|0|") + typeColour}));
    // Every row that was there is as it was, but the model's own (saved and reopened).
    const std::map<QString, QString> after = w.snapshot();
    for (const auto& [id, row] : before) {
        ASSERT_TRUE(after.count(id)) << id.toStdString() << " went";
        EXPECT_EQ(after.at(id), row) << id.toStdString();
    }
    EXPECT_EQ(after.size(), before.size() + 8) << "four objects with their occurrences";
}

// A statement the repository refuses half-way (a trigger on the third row), a creation that gives
// nothing, or on MariaDB a text longer than its column: every table and the model window are as
// before, the message names the row, and the dialog stays open to try again.
struct FailureCase
{
    const char* Title;
    const char* SqliteTrigger;
    const char* MariaDbTrigger;
    const char* Third;   // the third row's cells
};

class ExcelObjectFailure : public ::testing::TestWithParam<std::tuple<bool, FailureCase>>
{
};

TEST_P(ExcelObjectFailure, TheRunIsUndoneAndTheRowNamed)
{
    const bool mariaDb = std::get<0>(GetParam());
    const FailureCase& c = std::get<1>(GetParam());
    ExcelWorld w(mariaDb);
    ASSERT_TRUE(w.Problem.isEmpty()) << w.Problem.toStdString();
    w.model(w.group, "MX", "Excel", ExcelWorld::ModelType);
    w.object("O-BY", w.Type, "Bystander");
    w.occurrence("S-BY", "O-BY", "MX", w.Type, 600, 600);
    const char* trigger = mariaDb ? c.MariaDbTrigger : c.SqliteTrigger;
    if (trigger)
        w.exec(QLatin1String(trigger));
    TfrmModel* window = w.openModel("MX", false);
    const std::map<QString, QString> before = w.snapshot();
    const auto controls = [window] {
        QStringList result;
        for (const comTObj* object : window->cObjects())
            result << QStringLiteral("%1 %2 %3,%4").arg(object->cObjectOccID, object->cName).arg(object->Left).arg(object->Top);
        result << QStringLiteral("connectors %1").arg(window->cConnectors().size());
        return result;
    };
    const QStringList windowBefore = controls();
    w.runImport([&](TfrmImportExcel* d) {
        w.read(d, QStringLiteral("Name\tDescription\tIdentifier\nUno\tuno\ta\nDos\tdos\tb\n") + QLatin1String(c.Third)
                      + QStringLiteral("\nCuatro\tcuatro\td\n"));
        ASSERT_EQ(d->pnlObjectClipOK->text(), QStringLiteral("4"));
        QTest::mouseClick(d->ckbObjectConnected, Qt::LeftButton);
        QTest::mouseClick(d->SpeedButton1, Qt::LeftButton);
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(d->actObjectImport->isEnabled());
        EXPECT_EQ(controls(), windowBefore);
        window->grab().save(QDir::current().filePath(QStringLiteral("excel-objects-failed-%1.png").arg(QLatin1String(c.Title))));
        d->ckbObjectConnected->setChecked(false);
    });
    ASSERT_EQ(w.dialogs.Messages.size(), 1) << w.dialogs.Messages.join(u'|').toStdString();
    EXPECT_TRUE(w.dialogs.Messages[0].contains(QStringLiteral("La importación no se ha completado")));
    EXPECT_TRUE(w.dialogs.Messages[0].contains(QStringLiteral("Fila 3: Tres"))) << w.dialogs.Messages[0].toStdString();
    // Nothing of the run stays: all rows are as they were before the import.
    const std::map<QString, QString> after = w.snapshot();
    for (const auto& [id, row] : before) {
        ASSERT_TRUE(after.count(id)) << id.toStdString() << " went";
        EXPECT_EQ(after.at(id), row) << id.toStdString();
    }
    EXPECT_EQ(after.size(), before.size());
    EXPECT_EQ(w.mdi().FModelWindow()->cObjects().size(), 1u);
}

// Beside another program that holds the repository file past the wait the import is refused,
// and so is the reload after the dialog, which keeps the window with its history: the history
// stands as before, with no step to undo. Before, the refused import left a step that changed
// nothing.
TEST(ExcelObjectImport, ARefusedImportLeavesNoStepToUndo)
{
    ExcelWorld w;
    w.model(w.group, "MX", "Excel", ExcelWorld::ModelType);
    w.object("O-BY", w.Type, "Bystander");
    w.occurrence("S-BY", "O-BY", "MX", w.Type, 600, 600);
    TfrmModel* window = w.openModel("MX", false);
    const kClassUndoStack& undo = w.editorServices().UndoStack;
    const int count = undo.cGetCount(), position = undo.Position;
    std::optional<vimotest::SqliteFileHolder> holder;
    w.runImport([&](TfrmImportExcel* d) {
        w.read(d, QStringLiteral("Name\nUno\nDos\n"));
        holder.emplace(w.services().pConnection->Server());
        ASSERT_EQ(holder->Problem(), QString());
        QTest::mouseClick(d->SpeedButton1, Qt::LeftButton);
        EXPECT_TRUE(d->isVisible()) << "the refused import keeps the dialog open";
    });
    ASSERT_EQ(w.mdi().FModelWindow(), window) << "the reload, refused too, keeps the window";
    EXPECT_EQ(undo.cGetCount(), count);
    EXPECT_EQ(undo.Position, position);
    EXPECT_FALSE(undo.cCanUndo()) << "a step of the refused import";
    ASSERT_FALSE(w.dialogs.Messages.isEmpty());
    EXPECT_TRUE(w.dialogs.Messages.front().contains(QStringLiteral("otro programa tiene bloqueado el archivo del repositorio")))
        << w.dialogs.Messages.join(u'|').toStdString();
    holder.reset();
    EXPECT_EQ(window->cObjects().size(), 1u);
}

const FailureCase failureCases[] = {
    {"update",
     "CREATE TRIGGER refuse_update BEFORE UPDATE ON dbObject WHEN NEW.Description = 'tres' "
     "BEGIN SELECT RAISE(ABORT, 'refused'); END",
     "CREATE TRIGGER refuse_update BEFORE UPDATE ON dbObject FOR EACH ROW BEGIN IF NEW.Description = "
     "'tres' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'; END IF; END",
     "Tres\ttres\tc"},
    {"creation",
     "CREATE TRIGGER refuse_insert BEFORE INSERT ON dbObject WHEN NEW.Name = 'Tres' "
     "BEGIN SELECT RAISE(ABORT, 'refused'); END",
     "CREATE TRIGGER refuse_insert BEFORE INSERT ON dbObject FOR EACH ROW BEGIN IF NEW.Name = "
     "'Tres' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'; END IF; END",
     "Tres\ttres\tc"},
    {"relationship",
     "CREATE TRIGGER refuse_cxn BEFORE INSERT ON dbConnector WHEN (SELECT Name FROM dbObject WHERE "
     "ObjectID = NEW.ObjectIDDestiny) = 'Tres' BEGIN SELECT RAISE(ABORT, 'refused'); END",
     "CREATE TRIGGER refuse_cxn BEFORE INSERT ON dbConnector FOR EACH ROW BEGIN IF (SELECT Name FROM "
     "dbObject WHERE ObjectID = NEW.ObjectIDDestiny) = 'Tres' THEN SIGNAL SQLSTATE '45000' SET "
     "MESSAGE_TEXT = 'refused'; END IF; END",
     "Tres\ttres\tc"},
    // The identifier column holds 30 characters; SQLite keeps longer texts, MariaDB refuses them.
    {"too_long", nullptr, nullptr, "Tres\ttres\t0123456789012345678901234567890123456789"},
};

std::vector<std::tuple<bool, FailureCase>> failureRuns()
{
    std::vector<std::tuple<bool, FailureCase>> runs;
    for (const FailureCase& c : failureCases) {
        if (c.SqliteTrigger)
            runs.emplace_back(false, c);
        runs.emplace_back(true, c);
    }
    return runs;
}

INSTANTIATE_TEST_SUITE_P(Failures, ExcelObjectFailure, ::testing::ValuesIn(failureRuns()),
                         [](const ::testing::TestParamInfo<std::tuple<bool, FailureCase>>& pInfo) {
                             return std::string(std::get<0>(pInfo.param) ? "MariaDB_" : "SQLite_")
                                    + std::get<1>(pInfo.param).Title;
                         });

// Spreadsheets copy an accounting zero as "-"; a lone "." or "-." is no number either. Such a
// decimal cell reads as "0.00" and every decimal reaches its numeric column as a number: SQLite
// keeps no text there, and MariaDB in strict mode takes the whole paste.
TEST_P(ExcelObjectImportOn, DecimalCellsWithoutDigitsAreStoredAsZero)
{
    ExcelWorld w(GetParam());
    ASSERT_TRUE(w.Problem.isEmpty()) << w.Problem.toStdString();
    w.openModel("MX");
    w.runImport([&](TfrmImportExcel* d) {
        w.read(d, QStringLiteral("Name\tCostMaterial\tFreeValue01\tCostPersonnel\tBench1Value\tFrequencyMonthly\n"
                                 "Uno\t-\t.\t-.\t - \t-\n"
                                 "Dos\t12.50\t.5\t-3.25\t7\t12\n"
                                 "Tres\t-.5\t12.\t0.10\t-0\t-0\n"));
        ASSERT_EQ(d->pnlObjectClipOK->text(), QStringLiteral("3"));
        const QStringList shown[] = {{"Uno", "0.00", "0.00", "0.00", "0.00", "0"},
                                     {"Dos", "12.50", ".5", "-3.25", "7", "12"},
                                     {"Tres", "-.5", "12.", ".10", "-0", "-0"}};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 6; ++c)
                EXPECT_EQ(d->grdObject->item(r + 1, c)->text(), shown[r][c]) << r << "," << c;
        QTest::mouseClick(d->SpeedButton1, Qt::LeftButton);
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_TRUE(w.dialogs.Messages.isEmpty()) << w.dialogs.Messages.join(u'|').toStdString();
    const QStringList stored = w.rows(QStringLiteral(
        "SELECT OBJ.Name, OBJ.CostMaterial, OBJ.FreeValue01, OBJ.CostPersonnel, OBJ.Bench1Value, OBJ.FrequencyMonthly "
        "FROM dbObject OBJ JOIN dbObjectOcc OCC ON OCC.ObjectID = OBJ.ObjectID WHERE OCC.ModelID = 'MX' "
        "ORDER BY OCC.PositionY"));
    ASSERT_EQ(stored.size(), 3) << stored.join(u'\n').toStdString();
    const std::vector<double> expected[] = {{0, 0, 0, 0, 0}, {12.5, 0.5, -3.25, 7, 12}, {-0.5, 12, 0.1, 0, 0}};
    for (int r = 0; r < 3; ++r) {
        const QStringList values = stored[r].split(u'|');
        for (int c = 0; c < 5; ++c) {
            bool number = false;
            EXPECT_DOUBLE_EQ(values[c + 1].toDouble(&number), expected[r][size_t(c)]) << stored[r].toStdString();
            EXPECT_TRUE(number) << stored[r].toStdString();
        }
    }
    if (!GetParam()) {
        // SQLite keeps whatever it is given: no column may hold a text.
        EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE Name IN ('Uno', 'Dos', 'Tres') AND 'text' IN "
                                         "(typeof(CostMaterial), typeof(FreeValue01), typeof(CostPersonnel), "
                                         "typeof(Bench1Value), typeof(FrequencyMonthly))")),
                  0);
    }
}

// The dialog shown again starts from nothing read, whatever the last showing did: both counts
// "-", the objects page with its import button, both grids of 12 empty rows (the process grid
// under its header), both imports disabled.
TEST(ExcelImportDialogShowing, ShownAgainItStartsOnTheObjectsPageWithNothingRead)
{
    ExcelWorld w;
    w.openModel("M-EPC", true, 100, 20);
    w.runImport([&](TfrmImportExcel* d) {
        QTabBar* tabs = d->pagImport->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(d->pagImport->indexOf(d->tabProcess)).center());
        ASSERT_EQ(d->pagImport->currentWidget(), d->tabProcess);
        QGuiApplication::clipboard()->setText(QStringLiteral("Recibir\tVentas\tSAP\nnot defined\nEnviar\n"));
        QTest::mouseClick(d->btnProcessRead, Qt::LeftButton);
        ASSERT_EQ(d->pnlProcessClipOK->text(), QStringLiteral("2"));
        ASSERT_EQ(d->pnlProcessClipError->text(), QStringLiteral("1"));
        ASSERT_TRUE(d->actProcessImport->isEnabled());
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(d->pagImport->indexOf(d->tabObject)).center());
        QGuiApplication::clipboard()->setText(QStringLiteral("Name\nUno\n\nDos\n"));
        QTest::mouseClick(d->btnObjectRead, Qt::LeftButton);
        ASSERT_EQ(d->pnlObjectClipOK->text(), QStringLiteral("2"));
        ASSERT_EQ(d->pnlObjectClipError->text(), QStringLiteral("1"));
        // Left on the process page.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(d->pagImport->indexOf(d->tabProcess)).center());
        ASSERT_TRUE(d->btnProcessImport->isVisible());
    });
    w.runImport([&](TfrmImportExcel* d) {
        d->grab().save(QDir::current().filePath(QStringLiteral("excel-shown-again.png")));
        EXPECT_EQ(d->pagImport->currentWidget(), d->tabObject);
        EXPECT_TRUE(d->btnObjectImport->isVisible());
        EXPECT_FALSE(d->btnProcessImport->isVisible());
        for (const QLabel* count : {d->pnlObjectClipOK, d->pnlObjectClipError, d->pnlProcessClipOK, d->pnlProcessClipError})
            EXPECT_EQ(count->text(), QStringLiteral("-")) << count->objectName().toStdString();
        EXPECT_FALSE(d->actObjectImport->isEnabled());
        EXPECT_FALSE(d->actProcessImport->isEnabled());
        for (QTableWidget* grid : {d->grdObject, d->grdProcess}) {
            EXPECT_EQ(grid->rowCount(), 12) << grid->objectName().toStdString();
            EXPECT_EQ(grid->columnCount(), 3) << grid->objectName().toStdString();
            for (int r = grid == d->grdProcess ? 1 : 0; r < grid->rowCount(); ++r)
                for (int c = 0; c < 3; ++c)
                    EXPECT_TRUE(!grid->item(r, c) || grid->item(r, c)->text().isEmpty())
                        << grid->objectName().toStdString() << " " << r << "," << c;
        }
        const kClassMethodology& method = w.services().Methodology;
        const QStringList header = {method.cObjDataDefaultName(d->ActivityType, true), d->cboOrg->currentText(),
                                    d->cboSys->currentText()};
        for (int c = 0; c < 3; ++c) {
            ASSERT_NE(d->grdProcess->item(0, c), nullptr);
            EXPECT_EQ(d->grdProcess->item(0, c)->text(), header[c]);
        }
        EXPECT_FALSE(header[0].isEmpty());
        // The process page is still there to be chosen.
        EXPECT_TRUE(d->pagImport->isTabVisible(d->pagImport->indexOf(d->tabProcess)));
    });
}

// The dialog opened by the ribbon's button is titled with the command's caption, spaced as the
// window titles are, for the window manager's title bar; its menu bar's closing and help
// buttons show pictures, and a click on the closing one closes it.
TEST(ExcelImportDialogShowing, TheTitleAndTheMenuBarsPictureButtons)
{
    ExcelWorld w;
    w.openModel("MX");
    bool closed = false;
    w.runImport([&](TfrmImportExcel* d) {
        EXPECT_EQ(d->windowTitle().trimmed(), QStringLiteral("E X C E L"));
        for (QToolButton* button : {d->btnClose, d->btnHelp}) {
            SCOPED_TRACE(button->objectName().toStdString());
            EXPECT_FALSE(button->icon().isNull());
            EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
            // Ink on the button: more than a blank frame.
            const QImage picture = button->grab().toImage();
            const QColor ground = picture.pixelColor(1, 1);
            int ink = 0;
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x)
                    ink += std::abs(qGray(picture.pixel(x, y)) - qGray(ground.rgb())) > 60 ? 1 : 0;
            EXPECT_GT(ink, 12);
        }
        EXPECT_EQ(d->btnClose->toolTip(), QStringLiteral("Retornar"));
        EXPECT_EQ(d->btnHelp->toolTip(), QStringLiteral("Ayuda"));
        d->grab().save(QDir::current().filePath(QStringLiteral("excel-menu-bar.png")));
        QTest::mouseClick(d->btnClose, Qt::LeftButton);
        closed = !d->isVisible();
    });
    EXPECT_TRUE(closed);
}

// After the import the lanes are formatted once, horizontally or vertically as the model's lanes
// call for, never both: with only vertical lanes and the horizontal offer still up from before,
// the horizontal format runs and the vertical one does not follow it.
struct LaneCase
{
    const char* Title;
    std::vector<int> Lanes;    // occurrence types of the model's lanes
    bool StaleHorizontalOffer;
    std::vector<bool> Fitted;  // per lane: formatted after the import
};

void PrintTo(const LaneCase& pCase, std::ostream* pOut)
{
    *pOut << pCase.Title;
}

class ExcelImportLanes : public ::testing::TestWithParam<LaneCase>
{
};

TEST_P(ExcelImportLanes, OneLaneFormatRunsAfterTheImport)
{
    const LaneCase& c = GetParam();
    ExcelWorld w;
    w.model(w.group, "M-EPC", "Excel", 20);
    const auto laneRow = [&](size_t pIndex) {
        return w.rows(QStringLiteral("SELECT PositionX, PositionY, SizeX, SizeY FROM dbObjectOcc WHERE ObjectOccID = 'S-L%1'")
                          .arg(pIndex))
            .value(0);
    };
    for (size_t i = 0; i < c.Lanes.size(); ++i) {
        const QString object = QStringLiteral("O-L%1").arg(i);
        const int type = c.Lanes[i];
        ASSERT_TRUE(kfgInsertObject(w.q(), object, QStringLiteral("G1"), QStringLiteral("Lane %1").arg(i), type, QString(),
                                    QString(), QStringLiteral("ana"), QStringLiteral("pc"), 2));
        // Far from the activity inside them: a format fits them to it.
        ASSERT_TRUE(kfgInsertObjOcc(w.q(), QStringLiteral("S-L%1").arg(i), type, object, QStringLiteral("M-EPC"),
                                    type == 146 ? 96 : 96 + 800 * int(i), type == 146 ? 96 + 800 * int(i) : 96, 640, 640,
                                    48, -1, -1, -1, QStringLiteral("ana"), QStringLiteral("pc"), int(i) + 1, 0));
    }
    w.object("O-A", 11, "Actividad");
    w.occurrence("S-A", "O-A", "M-EPC", 11, 300, 300);
    QStringList before;
    for (size_t i = 0; i < c.Lanes.size(); ++i)
        before << laneRow(i);
    w.openModel("M-EPC", false, 100, 20);
    w.runImport([&](TfrmImportExcel* d) {
        (void)d;
        if (c.StaleHorizontalOffer)
            w.mdi().cAction(QStringLiteral("actFormatHorzLanes"))->setEnabled(true);
    });
    for (size_t i = 0; i < c.Lanes.size(); ++i) {
        if (c.Fitted[i]) {
            EXPECT_NE(laneRow(i), before[int(i)]) << "lane " << i;
        } else {
            EXPECT_EQ(laneRow(i), before[int(i)]) << "lane " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Lanes, ExcelImportLanes,
                         ::testing::Values(LaneCase{"horizontal", {146}, false, {true}},
                                           LaneCase{"vertical", {147}, false, {true}},
                                           LaneCase{"both", {146, 147}, false, {false, false}},
                                           LaneCase{"stale_horizontal_offer", {147}, true, {false}}),
                         [](const ::testing::TestParamInfo<LaneCase>& pInfo) { return std::string(pInfo.param.Title); });

}  // namespace
