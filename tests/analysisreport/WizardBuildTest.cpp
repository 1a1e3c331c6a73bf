// The report wizard's two builders: the clause texts they hand to the analysis report for the
// wizard's choices. No repository is needed: the builders read none.

#include "analysisreport/FormWizardProcess.h"
#include "analysisreport/WizardWorld.h"
#include "support/TestText.h"
#include "util/kMessageWindows.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QRadioButton>

using vimotest::S;
using wizardtest::oneBlank;

namespace {

// Choices are set straight on the widgets and fields of TfrmWizardProcess, a build runs, and the
// finished title, select, from, where and order texts are compared with literals. The usual path
// is a BuildWorld, then checkRows and fillList for the check lists, then actSaveExecute, which
// builds the chosen kind of report and leaves it in the Result fields; the title test calls the
// two builders itself. The next build overwrites those fields, so a test that builds several times
// compares after each one. The join constants hold what the where texts have in common, which
// leaves the cases to spell out scope and filters.
const QString kD = QStringLiteral("D{11111111-1111-1111-1111-111111111111}");
const QString kG = QStringLiteral("G{22222222-2222-2222-2222-222222222222}");
const QString kM = QStringLiteral("M{33333333-3333-3333-3333-333333333333}");
const QString kM2 = QStringLiteral("M{44444444-4444-4444-4444-444444444444}");
const QString kO = QStringLiteral("O{55555555-5555-5555-5555-555555555555}");

// Every where text of the object report in the case table contains this chain, after the scope and
// before the object filter. It includes the join to MOLTYPE, which the relationship chain below
// leaves out.
const QString kObjJoins = QStringLiteral("MOL.ModelType = MOLTYPE.ModelType AND MOL.ModelID = OCC.ModelID AND "
                                         "OCC.ObjectID = OBJ.ObjectID AND OBJ.ObjectType = TYP.ObjectType");
// Follows both ends of a connector: from its occurrence to the object occurrence, the object and
// the object type, once as origin and once as destiny. It is written with single blanks, while the
// wizard's own text has double ones in places, so comparisons with it go through oneBlank. The
// model type join is missing here because some scopes put the group join between the two.
const QString kCxnJoins = QStringLiteral(
    "MOL.ModelID = OCC.ModelID AND OCC.ConnectorID = CXN.ConnectorID AND CXN.ConnectorType = TYP.ConnectorType AND "
    "OCC.ObjectOccIDOrigin = ORIG_OCC.ObjectOccID AND ORIG_OCC.ObjectID = ORIGIN.ObjectID AND "
    "ORIGIN.ObjectType = ORIG_TYPE.ObjectType AND OCC.ObjectOccIDDestiny = DEST_OCC.ObjectOccID AND "
    "DEST_OCC.ObjectID = DESTINY.ObjectID AND DESTINY.ObjectType = DEST_TYPE.ObjectType");

// Fills a filter list with rows of the codes, the marked ones checked.
void fillList(QListWidget* pList, QList<int>& pCodes, const QList<int>& pRows, const QList<int>& pChecked)
{
    // List and codes are emptied and refilled together, so that row i of the list stands for code
    // i. Clearing only one of them would pair the rows with codes of an earlier filling.
    pList->clear();
    pCodes.clear();
    for (int code : pRows) {
        auto* item = new QListWidgetItem(QStringLiteral("Tipo %1").arg(code), pList);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        // The state is set for unchecked rows too: a QListWidgetItem shows no check box until it
        // has been given a check state.
        item->setCheckState(pChecked.contains(code) ? Qt::Checked : Qt::Unchecked);
        pCodes.append(code);
    }
}

// Sets every row and not only the named ones, so checks left by an earlier build are gone. An
// empty pRows therefore unchecks the whole list, and the order of the numbers in pRows has no
// effect.
void checkRows(QListWidget* pList, const QList<int>& pRows)
{
    for (int row = 0; row < pList->count(); ++row)
        pList->item(row)->setCheckState(pRows.contains(row) ? Qt::Checked : Qt::Unchecked);
}

// A wizard without repository on project D, group G and model M (below which lies M2).
struct BuildWorld
{
    BuildWorld()
    {
        // Messages go into the list instead of to the user, so a test can compare them. The
        // handler is set through a free function and captures this, which ties it to the life of
        // this object.
        kfgSetPlainMessageHandler([this](const QString& pText) { plain << pText; });
        wizard.cSetSource(kD, kG, kM, QStringLiteral("Ventas"), QStringLiteral("Norte"), QStringLiteral("Alta"));
        // Set by hand, since no repository is there to look up the models below kM. The text is
        // already quoted and separated by commas, because the builders place it as it is between
        // the brackets of IN (...).
        wizard.ModelSubtreeList = u'\'' + kM + QStringLiteral("','") + kM2 + u'\'';
    }
    // The handler points into this object, so it is taken out before the members are destroyed; a
    // later message would otherwise be appended to a list that no longer exists.
    ~BuildWorld() { kfgSetPlainMessageHandler({}); }
    void scope(int pScope)
    {
        // The radios stand in the order of the scope numbers: 1 project, 2 group, 3 single model,
        // 4 model and below. pScope must lie in 1 to 4, as it indexes the array minus one; a scope
        // outside that range has to be written to ReportScope directly.
        QRadioButton* radios[] = {wizard.rdbDatabase, wizard.rdbGroup, wizard.rdbModelSingle, wizard.rdbModelList};
        radios[pScope - 1]->setChecked(true);
    }
    TfrmWizardProcess wizard{nullptr};
    QStringList plain;
};

}  // namespace

TEST(WizardObjectReport, TheWorkedExampleGivesItsTextsExactly)
{
    BuildWorld world;
    TfrmWizardProcess& w = world.wizard;
    world.scope(2);
    // Rows 0, 4 and 8 of the catalogue are the group name, the object name and the identifier, the
    // three columns expected below.
    checkRows(w.clbObjProperty, {0, 4, 8});
    w.ckbObjDistinct->setChecked(true);
    // Two of five model types are checked, which gives a condition, while all three object types
    // are checked in the next line, which gives none. The where text below therefore ends with the
    // last join.
    fillList(w.clbModType, w.ModTypeCode, {10, 20, 30, 40, 50}, {10, 20});
    fillList(w.clbObjType, w.ObjTypeCode, {11, 16, 23}, {11, 16, 23});
    w.actSaveExecute();
    EXPECT_TRUE(w.ResultOk);
    EXPECT_EQ(w.ResultTitle, QStringLiteral("Reporte de objetos del grupo: Norte"));
    // With DISTINCT the text starts with a blank, without it there is none. The aliases are the
    // captions of the rows with underscores for blanks.
    EXPECT_EQ(w.ResultSelect, QStringLiteral(" DISTINCT GRP.Name AS Nombre_del_grupo, OBJ.Name AS Nombre_del_objeto, "
                                             "OBJ.Identifier AS Identificador"));
    // The table list does not shrink with the columns: the two type tables are named although no
    // checked column reads them, because the joins of the where text use them.
    EXPECT_EQ(w.ResultFrom, QStringLiteral("dbGroup GRP, dbModelType MOLTYPE, dbModel MOL, dbObject OBJ, "
                                           "dbObjectType TYP, dbObjectOcc OCC"));
    EXPECT_EQ(w.ResultWhere, QStringLiteral("GRP.GroupID = '") + kG
                                 + QStringLiteral("' AND GRP.GroupID = MOL.GroupID AND (MOL.ModelType=10 OR "
                                                  "MOL.ModelType=20) AND MOL.ModelType = MOLTYPE.ModelType AND "
                                                  "MOL.ModelID = OCC.ModelID AND OCC.ObjectID = OBJ.ObjectID AND "
                                                  "OBJ.ObjectType = TYP.ObjectType"));
    // The order uses the column expression, not its alias, and only the first of the three
    // columns.
    EXPECT_EQ(w.ResultOrderBy, QStringLiteral("GRP.Name ASC"));
}

// Scope, model-type and object-type filters, and the single object, as the where condition
// shows them.
TEST(WizardObjectReport, WhereConditionFollowsScopeFiltersAndSingleObject)
{
    // The two filters differ in form: a single model type is written bare, as in MOL.ModelType=20,
    // while a single object type keeps its brackets, as in (OBJ.ObjectType=23). Both vanish when
    // nothing or everything is checked. The scope decides where the model types go: after the
    // group join for project and group, first of all for model and below, nowhere for a single
    // model.
    const struct
    {
        const char* name;
        int scope;
        QList<int> models;   // checked of 10, 20, 30
        QList<int> objects;  // checked of 11, 16, 23
        int single;          // item of cboSingleObject (0 the blank one)
        QString where;
    } cases[] = {
        {"project, nothing checked", 1, {}, {}, 0,
         QStringLiteral("GRP.DatabaseID = '") + kD + QStringLiteral("' AND GRP.GroupID = MOL.GroupID AND ") + kObjJoins},
        {"one model type: no brackets; two object types", 1, {20}, {11, 16}, 0,
         QStringLiteral("GRP.DatabaseID = '") + kD
             + QStringLiteral("' AND GRP.GroupID = MOL.GroupID AND MOL.ModelType=20 AND ") + kObjJoins
             + QStringLiteral(" AND (OBJ.ObjectType=11 OR OBJ.ObjectType=16)")},
        {"everything checked is no filter", 2, {10, 20, 30}, {11, 16, 23}, 0,
         QStringLiteral("GRP.GroupID = '") + kG + QStringLiteral("' AND GRP.GroupID = MOL.GroupID AND ") + kObjJoins},
        {"single model ignores model types", 3, {10, 20}, {}, 0,
         QStringLiteral("MOL.ModelID= '") + kM + QStringLiteral("' AND MOL.GroupID = GRP.GroupID AND ") + kObjJoins},
        {"model and below: model types first", 4, {10, 20}, {23}, 0,
         QStringLiteral("(MOL.ModelType=10 OR MOL.ModelType=20) AND MOL.ModelID IN ('") + kM + QStringLiteral("','")
             + kM2 + QStringLiteral("') AND MOL.GroupID = GRP.GroupID AND ") + kObjJoins
             + QStringLiteral(" AND (OBJ.ObjectType=23)")},
        {"a single object replaces the object types", 2, {}, {11}, 1,
         QStringLiteral("GRP.GroupID = '") + kG + QStringLiteral("' AND GRP.GroupID = MOL.GroupID AND ") + kObjJoins
             + QStringLiteral(" AND OBJ.ObjectID = '") + kO + u'\''},
    };
    for (const auto& c : cases) {
        // A new wizard for each case, so no check, combo item or text of the case before can reach
        // the next comparison.
        BuildWorld world;
        TfrmWizardProcess& w = world.wizard;
        world.scope(c.scope);
        fillList(w.clbModType, w.ModTypeCode, {10, 20, 30}, c.models);
        fillList(w.clbObjType, w.ObjTypeCode, {11, 16, 23}, c.objects);
        w.cboSingleObject->addItems({QString(), QStringLiteral("Archivar")});
        // The ids run parallel to the items of the combo: item 0 is the blank one with an empty
        // id, item 1 is Archivar with kO. In the last case item 1 is current, so the id condition
        // appears and the checked type 11 does not.
        w.SingleObjectID = QStringList{QString(), kO};
        w.cboSingleObject->setCurrentIndex(c.single);
        w.actSaveExecute();
        EXPECT_EQ(w.ResultWhere, c.where) << c.name;
    }
}

TEST(WizardReports, TitlesFollowTheScope)
{
    // The wording is not regular and is pinned as it stands: relationships of a project or group
    // have no "de" after "Reporte", those of a model do, and for objects it is model and below
    // that lacks it. Scope 9 belongs to no radio button and gets the custom title.
    const struct { int scope; const char16_t* objects; const char16_t* relationships; } cases[] = {
        {1, u"Reporte de objetos del proyecto: Ventas", u"Reporte relaciones del proyecto: Ventas"},
        {2, u"Reporte de objetos del grupo: Norte", u"Reporte relaciones del grupo: Norte"},
        {3, u"Reporte de objetos del modelo: Alta", u"Reporte de relaciones del modelo: Alta"},
        {4, u"Reporte objetos del modelo y abajo: Alta", u"Reporte de relaciones del modelo y abajo: Alta"},
        {9, u"Reporte personalizado de objetos", u"Reporte personalizado de relaciones"},
    };
    for (const auto& c : cases) {
        BuildWorld world;
        // The field is written directly and the builders are called without actSaveExecute, since
        // no radio button can choose scope 9. Both run on the same wizard, so the object title has
        // to be compared before the second builder replaces it.
        world.wizard.ReportScope = c.scope;
        world.wizard.FBuildObjectReport();
        EXPECT_EQ(world.wizard.ResultTitle, S(c.objects)) << c.scope;
        world.wizard.FBuildRelationshipReport();
        EXPECT_EQ(world.wizard.ResultTitle, S(c.relationships)) << c.scope;
        // Only a scope outside the four is refused, and the texts are built all the same.
        EXPECT_EQ(world.plain, c.scope == 9 ? QStringList{QStringLiteral("Invalid selection")} : QStringList{});
        if (c.scope == 9) {
            // The text is that of the relationship builder, which ran last. With no scope there is
            // neither a scope condition nor a model type join in front, so it opens with the first
            // link of the join chain.
            EXPECT_TRUE(world.wizard.ResultWhere.startsWith(QStringLiteral("MOL.ModelID = OCC.ModelID AND ")));
        }
    }
}

TEST(WizardObjectReport, ColumnsDefaultsOrderAndDistinct)
{
    BuildWorld world;
    TfrmWizardProcess& w = world.wizard;
    // No column checked: the seven defaults are checked and used.
    checkRows(w.clbObjProperty, {});
    w.actSaveExecute();
    // The build changes the list itself: the default rows are left checked, so the user sees which
    // columns were taken.
    EXPECT_EQ(wizardtest::checkedTexts(w.clbObjProperty),
              (QStringList{QStringLiteral("Nombre del grupo"), QStringLiteral("Nombre del modelo"),
                           QStringLiteral("Tipo del modelo"), QStringLiteral("Nombre del objeto"),
                           QStringLiteral("Tipo del objeto"), QStringLiteral("Identificador"), S(u"Descripción")}));
    EXPECT_EQ(w.ResultSelect, S(u"GRP.Name AS Nombre_del_grupo, MOL.Name AS Nombre_del_modelo, MOLTYPE.Description AS "
                                u"Tipo_del_modelo, OBJ.Name AS Nombre_del_objeto, TYP.Description AS Tipo_del_objeto, "
                                u"OBJ.Identifier AS Identificador, OBJ.Description AS Descripción"));

    // The order is the first checked row of the catalogue, whichever the user checked first.
    checkRows(w.clbObjProperty, {});
    w.clbObjProperty->item(120)->setCheckState(Qt::Checked);
    w.clbObjProperty->item(23)->setCheckState(Qt::Checked);
    w.ckbObjDistinct->setChecked(true);
    w.actSaveExecute();
    // The column list follows the catalogue as well: row 23, the release, comes before row 120,
    // the X position, although 120 was checked first.
    EXPECT_EQ(w.ResultSelect, S(u" DISTINCT OBJ.Release AS Versión, OCC.PositionX AS Posición_X"));
    EXPECT_EQ(w.ResultOrderBy, QStringLiteral("OBJ.Release ASC"));

    // One column with DISTINCT.
    checkRows(w.clbObjProperty, {0});
    w.actSaveExecute();
    EXPECT_EQ(w.ResultSelect, QStringLiteral(" DISTINCT GRP.Name AS Nombre_del_grupo"));
}

// Free-field captions are users' labels: they become aliases that cannot break the statement,
// and a column whose text holds "SELECT" is not used for ordering (none left: no order at all).
TEST(WizardObjectReport, LabelCaptionsMakeSafeAliasesAndSkipOrdering)
{
    BuildWorld world;
    TfrmWizardProcess& w = world.wizard;
    // Quotes, line breaks, brackets and signs do not reach the alias, and what separates two words
    // becomes one underscore: the quote and line break between neto and final leave neto_final.
    // Nothing is left hanging at the end, so "Precio (€)" gives Precio. Letters such as ñ stay. A
    // caption of which nothing remains, such as ***, gives the column without AS.
    const struct { const char16_t* caption; const char16_t* column; } cases[] = {
        {u"Costo 'neto'\r\nfinal", u"OBJ.FreeText01 AS Costo_neto_final"},
        {u"Año \"fiscal\" `x`", u"OBJ.FreeText01 AS Año_fiscal_x"},
        {u"***", u"OBJ.FreeText01"},
        {u"Precio (€)", u"OBJ.FreeText01 AS Precio"},
    };
    for (const auto& c : cases) {
        checkRows(w.clbObjProperty, {52});
        // Only the text of the item changes. The expression OBJ.FreeText01 belongs to row 52 by
        // position and stays the same for every caption, which is why the order text is equal in
        // all four cases.
        w.clbObjProperty->item(52)->setText(S(c.caption));
        w.actSaveExecute();
        EXPECT_EQ(w.ResultSelect, S(c.column)) << S(c.caption).toStdString();
        EXPECT_EQ(w.ResultOrderBy, QStringLiteral("OBJ.FreeText01 ASC")) << S(c.caption).toStdString();
    }

    // A label reading SELECT: the column is listed but never ordered by; the next one is.
    w.clbObjProperty->item(52)->setText(QStringLiteral("SELECT"));
    // Row 53 keeps its own caption, so it is the first column that may be ordered by.
    checkRows(w.clbObjProperty, {52, 53});
    w.actSaveExecute();
    EXPECT_EQ(w.ResultSelect, QStringLiteral("OBJ.FreeText01 AS SELECT, OBJ.FreeText02 AS Texto_personalizado_02"));
    EXPECT_EQ(w.ResultOrderBy, QStringLiteral("OBJ.FreeText02 ASC"));
    // With no other column, no order is left over from the report before.
    checkRows(w.clbObjProperty, {52});
    w.actSaveExecute();
    EXPECT_EQ(w.ResultSelect, QStringLiteral("OBJ.FreeText01 AS SELECT"));
    EXPECT_EQ(w.ResultOrderBy, QString());
}

// Ids go into the texts between quotes, so only the repository's id form gets in: anything else
// is written empty and matches no row.
TEST(WizardReports, IdsOutsideTheRepositoryFormAreWrittenEmpty)
{
    BuildWorld world;
    TfrmWizardProcess& w = world.wizard;
    // The quote after G1 would end the quoted id, and the rest would add a condition that holds
    // for every row.
    const QString bad = QStringLiteral("G1' OR '1'='1");
    // Only the group id is malformed; the project id keeps the right form. The group scope chosen
    // next is the one that writes the bad id.
    w.cSetSource(kD, bad, QString(), QStringLiteral("Ventas"), QStringLiteral("Norte"), QString());
    w.rdbGroup->setChecked(true);
    w.actSaveExecute();
    EXPECT_TRUE(w.ResultWhere.startsWith(QStringLiteral("GRP.GroupID = '' AND "))) << w.ResultWhere.toStdString();
    // The same wizard now builds the other report. Each builder writes its own scope condition, so
    // the check on ids has to show in both texts.
    w.rdbReportTypeCxn->setChecked(true);
    w.actSaveExecute();
    EXPECT_TRUE(w.ResultWhere.startsWith(QStringLiteral("GRP.GroupID = '' AND "))) << w.ResultWhere.toStdString();
    EXPECT_FALSE(w.ResultWhere.contains(bad));
}

TEST(WizardRelationshipReport, TheWorkedExampleGivesItsTextsExactly)
{
    BuildWorld world;
    TfrmWizardProcess& w = world.wizard;
    world.scope(2);
    w.rdbReportTypeCxn->setChecked(true);
    // With every row unchecked the build falls back to the five default columns, which the select
    // text below lists.
    checkRows(w.clbCxnProperty, {});
    fillList(w.clbModType, w.ModTypeCode, {10, 20, 150, 233, 237}, {20, 150});
    fillList(w.clbCxnType, w.CxnTypeCode, {14, 43, 60, 61}, {43, 60});
    w.actSaveExecute();
    EXPECT_EQ(w.ResultTitle, QStringLiteral("Reporte relaciones del grupo: Norte"));
    // The caption "Origen: Nombre del objeto" turns into Origen_Nombre_del_objeto: colon and blank
    // together give one underscore.
    EXPECT_EQ(w.ResultSelect, S(u"GRP.Name AS Nombre_del_grupo, MOL.Name AS Nombre_del_modelo, ORIGIN.Name AS "
                                u"Origen_Nombre_del_objeto, TYP.Description AS Tipo_del_relación, DESTINY.Name AS "
                                u"Destino_Nombre_del_objeto"));
    EXPECT_EQ(w.ResultOrderBy, QStringLiteral("GRP.Name ASC"));
    // The model type table is called MOL_TYPE here and MOLTYPE in the object report, so fragments
    // cannot be moved from one builder to the other unchanged. Object, occurrence and type tables
    // appear twice, once for each end of the connector.
    EXPECT_EQ(w.ResultFrom, QStringLiteral("dbGroup GRP, dbModel MOL, dbModelType MOL_TYPE, dbConnector CXN, "
                                           "dbConnectorType TYP, dbConnectorOcc OCC, dbObject ORIGIN, dbObject DESTINY, "
                                           "dbObjectOcc ORIG_OCC, dbObjectOcc DEST_OCC, dbObjectType ORIG_TYPE, "
                                           "dbObjectType DEST_TYPE"));
    EXPECT_EQ(oneBlank(w.ResultWhere),
              QStringLiteral("GRP.GroupID = '") + kG
                  + QStringLiteral("' AND GRP.GroupID = MOL.GroupID AND (MOL.ModelType=20 OR MOL.ModelType=150) AND "
                                   "MOL.ModelType = MOL_TYPE.ModelType AND ")
                  + kCxnJoins + QStringLiteral(" AND (CXN.ConnectorType=43 OR CXN.ConnectorType=60)"));
    // The fragments keep their own blanks.
    EXPECT_TRUE(w.ResultWhere.contains(QStringLiteral(") AND  MOL.ModelType = MOL_TYPE.ModelType AND ")));
    EXPECT_TRUE(w.ResultWhere.contains(QStringLiteral("ORIGIN.ObjectType =  ORIG_TYPE.ObjectType")));
}

TEST(WizardRelationshipReport, WhereConditionFollowsScopeAndFilters)
{
    const QString mol = QStringLiteral(" MOL.ModelType = MOL_TYPE.ModelType AND ");
    // Three rules differ from the object report. Checking all model types still lists them all,
    // while all relationship types give no condition. For model and below the model types come
    // after the IN list, not before it. For the model scopes the group join follows the model type
    // join instead of preceding it.
    const struct
    {
        const char* name;
        int scope;
        QList<int> models;  // checked of 10, 20, 30
        QList<int> types;   // checked of 14, 17, 43
        QString where;      // before the join chain, then what follows it
        QString after;
    } cases[] = {
        {"project, one model type without brackets", 1, {20}, {}, QStringLiteral("GRP.DatabaseID = '") + kD
             + QStringLiteral("' AND GRP.GroupID = MOL.GroupID AND MOL.ModelType=20 AND ") + mol, QString()},
        {"all model types are listed, all relationship types are not", 1, {10, 20, 30}, {14, 17, 43},
         QStringLiteral("GRP.DatabaseID = '") + kD
             + QStringLiteral("' AND GRP.GroupID = MOL.GroupID AND (MOL.ModelType=10 OR MOL.ModelType=20 OR "
                              "MOL.ModelType=30) AND ") + mol, QString()},
        {"no model type, one relationship type", 2, {}, {17},
         QStringLiteral("GRP.GroupID = '") + kG + QStringLiteral("' AND GRP.GroupID = MOL.GroupID AND ") + mol,
         QStringLiteral(" AND (CXN.ConnectorType=17)")},
        {"single model ignores model types", 3, {10, 20}, {},
         QStringLiteral("MOL.ModelID = '") + kM + QStringLiteral("' AND ") + mol
             + QStringLiteral("MOL.GroupID = GRP.GroupID AND "), QString()},
        {"model and below, model types after the list", 4, {30}, {14, 43},
         QStringLiteral("MOL.ModelID IN ('") + kM + QStringLiteral("','") + kM2
             + QStringLiteral("') AND MOL.ModelType=30 AND ") + mol + QStringLiteral("MOL.GroupID = GRP.GroupID AND "),
         QStringLiteral(" AND (CXN.ConnectorType=14 OR CXN.ConnectorType=43)")},
    };
    for (const auto& c : cases) {
        BuildWorld world;
        TfrmWizardProcess& w = world.wizard;
        world.scope(c.scope);
        w.rdbReportTypeCxn->setChecked(true);
        fillList(w.clbModType, w.ModTypeCode, {10, 20, 30}, c.models);
        fillList(w.clbCxnType, w.CxnTypeCode, {14, 17, 43}, c.types);
        w.actSaveExecute();
        // The join chain is put between the two parts of the case. Both sides pass through
        // oneBlank, because the parts joined here have double blanks of their own: where "AND "
        // meets the leading blank of mol.
        EXPECT_EQ(oneBlank(w.ResultWhere), oneBlank(c.where + kCxnJoins + c.after)) << c.name;
    }
}

TEST(WizardRelationshipReport, DefaultColumnsDistinctAndOrder)
{
    BuildWorld world;
    TfrmWizardProcess& w = world.wizard;
    w.rdbReportTypeCxn->setChecked(true);
    checkRows(w.clbCxnProperty, {});
    w.actSaveExecute();
    EXPECT_EQ(wizardtest::checkedTexts(w.clbCxnProperty),
              (QStringList{QStringLiteral("Nombre del grupo"), QStringLiteral("Nombre del modelo"),
                           QStringLiteral("Origen: Nombre del objeto"), S(u"Tipo del relación"),
                           QStringLiteral("Destino: Nombre del objeto")}));
    // Row 5 is the type of the origin object and row 18 the last column of the catalogue. They are
    // named in reverse, yet the select text and the order start with row 5.
    checkRows(w.clbCxnProperty, {18, 5});
    w.ckbCxnDistinct->setChecked(true);
    w.actSaveExecute();
    EXPECT_EQ(w.ResultSelect, QStringLiteral(" DISTINCT ORIG_TYPE.Description AS Origen_Tipo_del_objeto, "
                                             "CXN.FreeValue03 AS Probabilidad"));
    EXPECT_EQ(w.ResultOrderBy, QStringLiteral("ORIG_TYPE.Description ASC"));
}

// The catalogues as the user sees them: 134 object columns and 19 relationship columns.
TEST(WizardReports, CataloguesHoldTheirRowsAndCaptions)
{
    BuildWorld world;
    TfrmWizardProcess& w = world.wizard;
    // The counts are asserted first because the rows below are fetched by number, and item() gives
    // a null pointer for a row the list does not have.
    ASSERT_EQ(w.clbObjProperty->count(), 134);
    ASSERT_EQ(w.clbCxnProperty->count(), 19);
    // Captions and columns part ways among the free fields: rows 52 to 61 are FreeText01 to 10,
    // but row 62 is FreeText21 with the caption number 11, and row 81 is FreeText40 with the
    // number 30. The values do the same, from FreeValue21 in row 92 to FreeValue40 in row 111.
    const struct { int row; const char* expression; const char16_t* caption; } objects[] = {
        {2, "MOL.ModelLevel", u"Nivel del modelo"},      {14, "OBJ.Link3", u"Link 03"},
        {17, "OBJ.Link3Title", u"Título del link 03"},   {23, "OBJ.Release", u"Versión"},
        {38, "OBJ.Bench4Desc", u"Descripción indicador 04"}, {51, "OBJ.CostTotal", u"Costo total"},
        {61, "OBJ.FreeText10", u"Texto personalizado 10"}, {62, "OBJ.FreeText21", u"Texto personalizado 11"},
        {81, "OBJ.FreeText40", u"Texto personalizado 30"}, {92, "OBJ.FreeValue21", u"Valor personalizado 11"},
        {111, "OBJ.FreeValue40", u"Valor personalizado 30"}, {117, "OBJ.LastChangeDate", u"Fecha de de último cambio"},
        {125, "OCC.ColorLaneHead", u"Cor de la cabeza"},  {133, "OCC.FontStyle", u"Estilo de la fuente"},
    };
    for (const auto& c : objects) {
        EXPECT_EQ(w.ObjFieldSQL[size_t(c.row)], QLatin1String(c.expression)) << c.row;
        EXPECT_EQ(w.clbObjProperty->item(c.row)->text(), S(c.caption)) << c.row;
    }
    EXPECT_EQ(w.CxnFieldSQL[16], QStringLiteral("CXN.FreeValue01"));
    EXPECT_EQ(w.clbCxnProperty->item(17)->text(), QStringLiteral("Consumo de FTEs"));
    // The rows are 0 to 18, so index 19 is a slot behind the last column, and it must stay empty.
    EXPECT_TRUE(w.CxnFieldSQL[19].isEmpty());
    EXPECT_EQ(w.FreeFieldCaption[0], QStringLiteral("Texto personalizado 01"));
    // The free field captions are numbered from 0 where the catalogue has rows 52 to 111: row 111
    // minus 52 is 59, the last value field.
    EXPECT_EQ(w.FreeFieldCaption[59], QStringLiteral("Valor personalizado 30"));
}
