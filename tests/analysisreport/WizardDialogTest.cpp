// The report wizard as a user drives it, offscreen on SQLite and MariaDB: clicks choose the
// report, the build button hands back the texts, and the statement they make finds the rows
// an independent statement finds.

#include "analysisreport/FormWizardProcess.h"
#include "analysisreport/WizardWorld.h"
#include "core/kClassAppSkin.h"
#include "support/ModalSupport.h"
#include "support/TestText.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QToolButton>

#include <algorithm>

using vimotest::DbBackend;
using vimotest::S;
using wizardtest::WizardWorld;
using wizardtest::clickCheck;

namespace {

// Opens the wizard on a filled repository, works it with mouse and keyboard, then runs the
// resulting statement and compares its rows with those of a hand-written query. WizardWorld
// supplies the repository, the source to start from and the running of both statements. Where the
// dialog is run with exec, the clicks are handed to onModal beforehand, because exec does not
// return until the dialog closes; the Result fields are read afterwards. The scope tests further
// down show the same wizard without exec and click it directly. Both fixtures take the database as
// parameter, so each test runs once per backend.
class WizardDialog : public ::testing::TestWithParam<DbBackend>
{
};

// Works on its own copy, so the caller can still check the original order. Duplicates are kept,
// which means two lists are equal only if each row occurs equally often in both.
QStringList wizardSorted(QStringList pRows)
{
    std::sort(pRows.begin(), pRows.end());
    return pRows;
}

// The first column of the rows never goes down: the report's order.
bool firstColumnAscending(const QStringList& pRows)
{
    // Compares the text before the first bar of each row with that of the row above. Equal
    // neighbours are allowed, and a list of no or one row counts as ascending. The comparison is
    // by character code, not by the rules of a language.
    for (int i = 1; i < pRows.size(); ++i)
        if (pRows.at(i).section(u'|', 0, 0) < pRows.at(i - 1).section(u'|', 0, 0))
            return false;
    return true;
}

QString picturePath(const char* pName, DbBackend pBackend)
{
    // The backend is part of the name, so the second run does not overwrite the pictures of the
    // first. The files land in the working directory of the test run.
    return QDir::current().filePath(QStringLiteral("bireport_%1_%2.png")
                                        .arg(QLatin1String(pName), QLatin1String(vimotest::dbBackendName(pBackend))));
}

}  // namespace

TEST_P(WizardDialog, ObjectReportByClicksFindsTheScopesOccurrences)
{
    WizardWorld world(GetParam());
    // Everything below needs the world's rows, so a repository that could not be set up ends the
    // test here.
    ASSERT_EQ(world.problem(), QString());
    TfrmWizardProcess w(&world.Services);
    kClassAppSkin appSkin;
    appSkin.cSelect(7);
    const kSkinColors skin = appSkin.cDialogSkin();
    const QString alta = world.ids.value(QStringLiteral("Alta"));
    ASSERT_TRUE(world.source(w, alta));
    w.cApplySkin(skin);
    // These entries of the skin are the ones in use: 2 for the menu bar, 4 for a block, 6 for a
    // block title, 9 for the background of a list. Entry 2 is looked for again in the picture
    // further down.
    EXPECT_EQ(w.pnlMenu->palette().color(QPalette::Window), skin[2]);
    EXPECT_EQ(w.pnlBlock_2->palette().color(QPalette::Window), skin[4]);
    EXPECT_EQ(w.pnlTitle_3Obj->palette().color(QPalette::Window), skin[6]);
    EXPECT_EQ(w.clbObjProperty->palette().color(QPalette::Base), skin[9]);

    // Both variables live outside the callback because they are checked after exec has returned.
    // The flag shows that the callback ran at all; without it a dialog that was never driven would
    // go unnoticed.
    bool shown = false;
    QImage picture;
    vimotest::onModal<TfrmWizardProcess>(&w, [&](TfrmWizardProcess* pShown) {
        vimotest::activate(pShown);
        shown = true;
        // The first showing built the default report of the checked scope.
        EXPECT_EQ(pShown->ResultTitle, QStringLiteral("Reporte de objetos del modelo: Alta"));
        wizardtest::clickRadio(pShown->rdbModelList);
        EXPECT_EQ(pShown->txtSelectedScope->text(), QStringLiteral("Modelo seleccionado"));
        EXPECT_EQ(pShown->lblSource->toPlainText(), QStringLiteral("Alta"));
        // The list is clicked by row, so the row is looked up from the type code: ObjTypeCode
        // holds the codes in the order of the list.
        clickCheck(pShown->clbObjType, pShown->ObjTypeCode.indexOf(11));
        EXPECT_TRUE(pShown->cboSingleObject->isEnabled());
        // The first showing has already checked the default columns, so they are cleared before
        // the two wanted ones are clicked.
        QTest::mouseClick(pShown->btnSelectNoneObjFields, Qt::LeftButton);
        // The object name in row 4 is clicked before the model name in row 1. The select text
        // expected below still has the model first, since it follows the catalogue.
        clickCheck(pShown->clbObjProperty, 4);
        clickCheck(pShown->clbObjProperty, 1);
        pShown->adjustSize();
        // The picture has to be taken while the dialog is open, as the next click on btnOpen
        // builds the report and closes it.
        picture = pShown->grab().toImage();
        picture.save(picturePath("wizard_objects", GetParam()));
        QTest::mouseClick(pShown->btnOpen, Qt::LeftButton);
    });
    EXPECT_EQ(w.exec(), int(QDialog::Accepted));
    ASSERT_TRUE(shown);
    EXPECT_TRUE(w.ResultOk);
    EXPECT_EQ(w.ResultTitle, QStringLiteral("Reporte objetos del modelo y abajo: Alta"));
    EXPECT_EQ(w.ResultSelect, QStringLiteral("MOL.Name AS Nombre_del_modelo, OBJ.Name AS Nombre_del_objeto"));
    EXPECT_EQ(w.ResultOrderBy, QStringLiteral("MOL.Name ASC"));

    const QStringList found = world.wizardRows(w);
    // The four marks stand for Alta and the models below it, which the wizard has to find by
    // itself for this scope. The query starts from the occurrences and uses joins of its own, so
    // it shares no text with the wizard's statement.
    const QStringList expected = world.rows(
        QStringLiteral("SELECT m.Name, o.Name FROM dbObjectOcc s JOIN dbModel m ON m.ModelID = s.ModelID "
                       "JOIN dbObject o ON o.ObjectID = s.ObjectID WHERE o.ObjectType = 11 AND m.ModelID IN (?, ?, ?, ?)"),
        {alta, world.ids.value(QStringLiteral("Alta detalle")), world.ids.value(QStringLiteral("Alta fino")),
         world.ids.value(QStringLiteral("FAD alta"))});
    // The report is ordered by its first column only, so rows with the same model name may come in
    // any order; both lists are sorted before they are compared. The order itself is checked
    // separately on the unsorted rows.
    EXPECT_EQ(wizardSorted(found), wizardSorted(expected));
    EXPECT_EQ(found.size(), 4) << found.join(u'\n').toStdString();
    EXPECT_TRUE(firstColumnAscending(found)) << found.join(u'\n').toStdString();

    // What a wrong picture would break: the four blocks side by side, the relationship blocks
    // hidden, the title bar in its skin colour.
    ASSERT_FALSE(picture.isNull());
    EXPECT_GT(picture.width(), picture.height());
    EXPECT_FALSE(w.pnlBlock_3Cxn->isVisible());
    // Points of a panel are turned into points of the dialog, because the picture shows the whole
    // dialog. The spot is in the middle of the bar, three pixels below its top edge.
    const QPoint menuSpot = w.pnlMenu->mapTo(&w, QPoint(w.pnlMenu->width() / 2, 3));
    EXPECT_EQ(picture.pixelColor(menuSpot).rgb(), skin[2].rgb());
    const QPoint block4 = w.pnlBlock_4Obj->mapTo(&w, QPoint(2, w.pnlBlock_4Obj->height() - 3));
    const QPoint block1 = w.pnlBlock_1->mapTo(&w, QPoint(2, 2));
    // Both points lie two pixels inside their block, so the inset cancels out and the line asks
    // whether block 4 begins to the right of where block 1 ends.
    EXPECT_GT(block4.x(), block1.x() + w.pnlBlock_1->width());
}

TEST_P(WizardDialog, RelationshipReportByClicksFindsTheGroupsConnectors)
{
    WizardWorld world(GetParam());
    ASSERT_EQ(world.problem(), QString());
    TfrmWizardProcess w(&world.Services);
    // The source is one model, but the project scope clicked below must take in the whole project
    // it belongs to.
    ASSERT_TRUE(world.source(w, world.ids.value(QStringLiteral("Cobro 2"))));
    bool shown = false;
    vimotest::onModal<TfrmWizardProcess>(&w, [&](TfrmWizardProcess* pShown) {
        vimotest::activate(pShown);
        shown = true;
        wizardtest::clickRadio(pShown->rdbReportTypeCxn);
        EXPECT_TRUE(pShown->pnlBlock_3Cxn->isVisible());
        EXPECT_FALSE(pShown->pnlBlock_4Obj->isVisible());
        wizardtest::clickRadio(pShown->rdbDatabase);
        EXPECT_EQ(pShown->lblSource->toPlainText(), QStringLiteral("Ventas"));
        // Only Soporta, with the types at both ends.
        clickCheck(pShown->clbCxnType, pShown->CxnTypeCode.indexOf(WizardWorld::Soporta));
        // These two rows are added to the five defaults, which are not cleared here. That makes
        // seven columns: row 5 puts the origin's type after its name, row 10 the destination's
        // type after its name, as in the query below.
        clickCheck(pShown->clbCxnProperty, 5);
        clickCheck(pShown->clbCxnProperty, 10);
        QTest::mouseClick(pShown->ckbCxnDistinct, Qt::LeftButton);
        pShown->adjustSize();
        pShown->grab().save(picturePath("wizard_relationships", GetParam()));
        QTest::mouseClick(pShown->btnOpen, Qt::LeftButton);
    });
    w.exec();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(w.ResultOk);
    EXPECT_EQ(w.ResultTitle, QStringLiteral("Reporte relaciones del proyecto: Ventas"));
    EXPECT_TRUE(w.ResultSelect.startsWith(QStringLiteral(" DISTINCT GRP.Name AS Nombre_del_grupo, ")));
    const QStringList found = world.wizardRows(w);
    const QStringList expected = world.rows(
        QStringLiteral("SELECT DISTINCT g.Name, m.Name, a.Name, ta.Description, t.Description, b.Name, tb.Description "
                       "FROM dbConnectorOcc s JOIN dbModel m ON m.ModelID = s.ModelID "
                       "JOIN dbGroup g ON g.GroupID = m.GroupID JOIN dbConnector c ON c.ConnectorID = s.ConnectorID "
                       "JOIN dbConnectorType t ON t.ConnectorType = c.ConnectorType "
                       "JOIN dbObjectOcc sa ON sa.ObjectOccID = s.ObjectOccIDOrigin JOIN dbObject a ON a.ObjectID = sa.ObjectID "
                       "JOIN dbObjectType ta ON ta.ObjectType = a.ObjectType "
                       "JOIN dbObjectOcc sb ON sb.ObjectOccID = s.ObjectOccIDDestiny JOIN dbObject b ON b.ObjectID = sb.ObjectID "
                       "JOIN dbObjectType tb ON tb.ObjectType = b.ObjectType "
                       "WHERE g.DatabaseID = ? AND c.ConnectorType = ?"),
        {world.projectId, WizardWorld::Soporta});
    EXPECT_EQ(wizardSorted(found), wizardSorted(expected));
    // SAP -> Pagar only: Foráneo's relationship of the same type is in another project.
    ASSERT_EQ(found.size(), 1) << found.join(u'\n').toStdString();
    // The bars on both sides make SAP the whole value of a column, not part of a longer name.
    EXPECT_TRUE(found.at(0).contains(QStringLiteral("|SAP|"))) << found.at(0).toStdString();
    EXPECT_FALSE(found.at(0).contains(S(u"Foráneo")));
}

// Every column of both catalogues exists in the repository of either kind (the release column
// is named after the database), and a project report finds no row of another project.
TEST_P(WizardDialog, EveryCatalogueColumnRunsOnTheRepository)
{
    WizardWorld world(GetParam());
    ASSERT_EQ(world.problem(), QString());
    TfrmWizardProcess w(&world.Services);
    ASSERT_TRUE(world.source(w, world.projectId));
    EXPECT_EQ(w.ObjFieldSQL[23], GetParam() == DbBackend::MariaDB ? QStringLiteral("OBJ.ReleaseData")
                                                                    : QStringLiteral("OBJ.Release"));
    // The rows are checked in code and the wizard is never shown: what matters is that a statement
    // naming all the columns runs.
    for (int row = 0; row < w.clbObjProperty->count(); ++row)
        w.clbObjProperty->item(row)->setCheckState(Qt::Checked);
    w.actSaveExecute();
    const QStringList objects = world.wizardRows(w);
    // One row per object occurrence of the project: with no filter and no DISTINCT, a wrong join
    // would lose rows or multiply them, and the number would no longer match.
    EXPECT_EQ(objects.size(),
              world.count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc s JOIN dbModel m ON m.ModelID = s.ModelID "
                                         "JOIN dbGroup g ON g.GroupID = m.GroupID WHERE g.DatabaseID = ?"),
                          {world.projectId}));
    EXPECT_EQ(objects.filter(S(u"Foráneo")).size(), 0);
    w.rdbReportTypeCxn->setChecked(true);
    for (int row = 0; row < w.clbCxnProperty->count(); ++row)
        w.clbCxnProperty->item(row)->setCheckState(Qt::Checked);
    w.actSaveExecute();
    // The same with all relationship columns: three connector occurrences in the project, each
    // found once.
    EXPECT_EQ(world.wizardRows(w).size(), 3);
}

// Cancel keeps the texts of the last build for the analysis report's repeat action.
TEST_P(WizardDialog, CancelKeepsTheLastBuild)
{
    WizardWorld world(GetParam());
    ASSERT_EQ(world.problem(), QString());
    TfrmWizardProcess w(&world.Services);
    // Starting from a group and not from a model makes the group the scope, as the title checked
    // below shows.
    ASSERT_TRUE(world.source(w, world.north));
    vimotest::onModal<TfrmWizardProcess>(&w, [](TfrmWizardProcess* pShown) {
        vimotest::activate(pShown);
        QTest::mouseClick(pShown->btnOpen, Qt::LeftButton);
    });
    w.exec();
    ASSERT_TRUE(w.ResultOk);
    // Kept as a copy, to be compared after the wizard has been opened and cancelled.
    const QString where = w.ResultWhere;
    EXPECT_EQ(w.ResultTitle, QStringLiteral("Reporte de objetos del grupo: Grupo Norte"));
    vimotest::onModal<TfrmWizardProcess>(&w, [](TfrmWizardProcess* pShown) {
        vimotest::activate(pShown);
        // The changed scope must not reach the texts: without the build button the click remains a
        // mere choice, and the where text of the group report stays.
        wizardtest::clickRadio(pShown->rdbDatabase);
        QTest::mouseClick(pShown->btnClose, Qt::LeftButton);
    });
    EXPECT_EQ(w.exec(), int(QDialog::Rejected));
    // Cancelling is told by ResultOk alone. The texts are still filled, so a caller that looked
    // only at them would take the old report for a new one.
    EXPECT_FALSE(w.ResultOk);
    EXPECT_EQ(w.ResultWhere, where);
    // Escape cancels the same way.
    vimotest::onModal<TfrmWizardProcess>(&w, [](TfrmWizardProcess* pShown) {
        vimotest::activate(pShown);
        // A successful build comes first to set ResultOk to true again; after the cancel above it
        // was already false, and the check on Escape would prove nothing.
        QTest::mouseClick(pShown->btnOpen, Qt::LeftButton);
    });
    w.exec();
    ASSERT_TRUE(w.ResultOk);
    vimotest::onModal<TfrmWizardProcess>(&w, [](TfrmWizardProcess* pShown) {
        vimotest::activate(pShown);
        QTest::keyClick(pShown, Qt::Key_Escape);
    });
    w.exec();
    EXPECT_FALSE(w.ResultOk);
}

// The backend name becomes the end of the test name, so a failure shows its database. GoogleTest
// accepts only letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Backends, WizardDialog, ::testing::Values(DbBackend::SQLite, DbBackend::MariaDB),
                         [](const auto& pInfo) { return std::string(vimotest::dbBackendName(pInfo.param)); });

namespace {

class WizardScopes : public ::testing::TestWithParam<DbBackend>
{
};

}  // namespace

// Each scope's object and relationship report finds the rows an independent statement finds in
// that scope's models, and nothing of another project.
TEST_P(WizardScopes, EachScopeReportsItsOwnModels)
{
    WizardWorld world(GetParam());
    ASSERT_EQ(world.problem(), QString());
    TfrmWizardProcess w(&world.Services);
    const auto id = [&](const char* pName) { return world.ids.value(QLatin1String(pName)); };
    // The source lies in the middle of the tree, with a model above and one below it. That way the
    // four scopes give four different sets of models: six, four, two and one.
    ASSERT_TRUE(world.source(w, id("Alta detalle")));
    const QStringList north{id("Alta"), id("Alta detalle"), id("Alta fino"), id("FAD alta")};
    const struct { const char* name; QRadioButton* radio; QStringList models; } cases[] = {
        {"project", w.rdbDatabase, north + QStringList{id("Cobro"), id("Cobro 2")}},
        {"group", w.rdbGroup, north},
        {"model and below", w.rdbModelList, {id("Alta detalle"), id("Alta fino")}},
        {"single model", w.rdbModelSingle, {id("Alta detalle")}},
    };
    // Building the report closes the wizard; it is shown again before each set of clicks.
    const auto shown = [&w] {
        // The wizard is opened with show, not exec, so control returns here and the clicks can
        // follow in line. Waiting for the window matters because mouse events need one that is on
        // screen.
        if (!w.isVisible())
            w.show();
        return QTest::qWaitForWindowExposed(&w);
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(shown()) << c.name;
        wizardtest::clickRadio(c.radio);
        QStringList marks;
        QList<QVariant> values;
        for (const QString& model : c.models) {
            // Marks and values grow together, one question mark for each model id, so the IN list
            // always fits the number of bound values. Both queries of the round use them.
            marks << QStringLiteral("?");
            values << model;
        }
        // Needed in every round: the one before ended with the relationship report, and the wizard
        // keeps its choices.
        wizardtest::clickRadio(w.rdbReportTypeObj);
        QTest::mouseClick(w.btnSelectNoneObjFields, Qt::LeftButton);
        // Group, model and object name, the same three columns in the same order as in the query,
        // since rows are compared as whole texts.
        for (int row : {0, 1, 4})
            wizardtest::clickCheck(w.clbObjProperty, row);
        QTest::mouseClick(w.btnOpen, Qt::LeftButton);
        const QStringList objects = world.wizardRows(w);
        EXPECT_EQ(wizardSorted(objects),
                  wizardSorted(world.rows(QStringLiteral("SELECT g.Name, m.Name, o.Name FROM dbObjectOcc s "
                                                   "JOIN dbModel m ON m.ModelID = s.ModelID JOIN dbGroup g ON g.GroupID "
                                                   "= m.GroupID JOIN dbObject o ON o.ObjectID = s.ObjectID "
                                                   "WHERE m.ModelID IN (%1)").arg(marks.join(u',')),
                                    values)))
            << c.name;
        // Two empty lists would be equal too, so each scope must find at least one row.
        EXPECT_FALSE(objects.isEmpty()) << c.name;
        EXPECT_TRUE(firstColumnAscending(objects)) << c.name;

        ASSERT_TRUE(shown()) << c.name;
        wizardtest::clickRadio(w.rdbReportTypeCxn);
        // Brings back the five default columns, which are the ones the query below selects: group,
        // model, origin, relationship type and destination.
        QTest::mouseClick(w.btnSelectDefaultCxnFields, Qt::LeftButton);
        QTest::mouseClick(w.btnOpen, Qt::LeftButton);
        EXPECT_EQ(wizardSorted(world.wizardRows(w)),
                  wizardSorted(world.rows(
                      QStringLiteral("SELECT g.Name, m.Name, a.Name, t.Description, b.Name FROM dbConnectorOcc s "
                                     "JOIN dbModel m ON m.ModelID = s.ModelID JOIN dbGroup g ON g.GroupID = m.GroupID "
                                     "JOIN dbConnector c ON c.ConnectorID = s.ConnectorID "
                                     "JOIN dbConnectorType t ON t.ConnectorType = c.ConnectorType "
                                     "JOIN dbObjectOcc sa ON sa.ObjectOccID = s.ObjectOccIDOrigin "
                                     "JOIN dbObject a ON a.ObjectID = sa.ObjectID "
                                     "JOIN dbObjectOcc sb ON sb.ObjectOccID = s.ObjectOccIDDestiny "
                                     "JOIN dbObject b ON b.ObjectID = sb.ObjectID WHERE m.ModelID IN (%1)")
                          .arg(marks.join(u',')),
                      values)))
            << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, WizardScopes, ::testing::Values(DbBackend::SQLite, DbBackend::MariaDB),
                         [](const auto& pInfo) { return std::string(vimotest::dbBackendName(pInfo.param)); });
