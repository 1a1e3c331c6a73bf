// The statements, texts and geometry of the Word, PowerPoint and Visio runs: the model lists per
// scope with their ids bound (and run on both databases), the exclusions, the sort criteria, the
// attribute lines of an object row, the Visio scales, shape texts and page names.
#include "ExportWorld.h"

#include "officeexport/FormExportWord.h"
#include "officeexport/kClassExportDocument.h"
#include "officeexport/kClassExportDrawing.h"
#include "officeexport/kClassExportPresentation.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "support/OfficeTools.h"
#include "support/TestEnv.h"
#include "util/kfgConvert.h"

#include <gtest/gtest.h>

#include <QComboBox>

using vimotest::DbBackend;

namespace {

// The first column of every row of the statement.
QStringList exportColumn(AdoQuery* pQuery, const QString& pSql, const kSqlParams& pParams, int pColumn = 1)
{
    // Opening replaces the result the query held, so two lists can be read through one query only
    // because the values are copied out before the next call.
    kfgExportQueryOpen(pQuery, pSql, pParams);
    QStringList values;
    // Fields counts from 0: the default of 1 reads ModelName, which follows GroupName in the model
    // lists.
    for (pQuery->First(); !pQuery->Eof(); pQuery->Next())
        values << pQuery->Fields(pColumn)->AsString();
    return values;
}

}  // namespace

// The option for SIPOC governs type 238 and the one for FAD types 21 and 237. With both off the
// types share one NOT IN list, not two conditions.
TEST(ExportStatements, ModelTypeExclusionPerOption)
{
    // Each text is a fragment appended to a WHERE clause that already has a condition, hence the
    // leading AND. Its trailing blank is part of the expected text. With both options on it must
    // be empty, since an empty NOT IN list is not valid SQL.
    const struct { bool sipoc, fad; const char* text; } cases[] = {
        {true, true, ""},
        {true, false, " AND MOL.ModelType NOT IN (21,237) "},
        {false, true, " AND MOL.ModelType NOT IN (238) "},
        {false, false, " AND MOL.ModelType NOT IN (21,237,238) "},
    };
    for (const auto& c : cases) {
        // No query is needed: the exclusion is composed from the options alone. The same table is
        // put to both classes so that the Word and PowerPoint files leave out the same model
        // types.
        kClassExportDocument document(nullptr, nullptr, nullptr, nullptr);
        document.Options.ModelSIPOC = c.sipoc;
        document.Options.ModelFAD = c.fad;
        EXPECT_EQ(document.FGetModelTypeExclusion(), QString::fromUtf8(c.text)) << c.sipoc << c.fad;
        kClassExportPresentation presentation(nullptr, nullptr, nullptr);
        presentation.Options.ModelSIPOC = c.sipoc;
        presentation.Options.ModelFAD = c.fad;
        EXPECT_EQ(presentation.FGetModelTypeExclusion(), QString::fromUtf8(c.text)) << c.sipoc << c.fad;
    }
}

// The statement and its parameters come from two separate methods, so each scope is checked for
// both: a placeholder without a parameter of the same name, or the reverse, would leave the list
// unusable.
TEST(ExportStatements, WordModelListPerScopeBindsItsIds)
{
    kClassExportDocument document(nullptr, nullptr, nullptr, nullptr);
    document.Options.ModelSIPOC = false;
    document.Options.ModelFAD = false;
    document.Options.Source = {QStringLiteral("D1"), QStringLiteral("G1"), QStringLiteral("M1"), eExportProject};
    // The hook answers with the id asked for and two more, so M1 becomes M1, M2, M3 and the list
    // scope must produce three placeholders, ScopeModel1 to ScopeModel3.
    document.MainHooks.ModelSubtreeIDs = [](const QString& pId, bool) { return QStringList{pId, "M2", "M3"}; };
    // The text is compared character by character, double blanks included. The two blanks before
    // ORDER BY in the tail are the one that ends the exclusion and the one that begins the sort
    // clause.
    const QString head = QStringLiteral("SELECT GRP.Name as GroupName,  MOL.Name as ModelName,  MOL.ModelIDParent,  "
                                        "MOL.ModelID,  MOL.ModelLevel,  MOL.ModelType  FROM dbGroup GRP, dbModel MOL");
    const QString tail = QStringLiteral(" AND MOL.ModelType NOT IN (21,237,238)  ORDER BY GRP.Name ASC, MOL.ModelLevel ASC, "
                                        "MOL.Name ASC");
    // All three ids are set in the source at once, so each case also shows that a scope binds only
    // its own: the group scope yields G1 and neither D1 nor M1.
    const struct { int scope; const char* where; QStringList names, values; } cases[] = {
        {eExportProject, " WHERE GRP.DatabaseID = :DatabaseID AND GRP.GroupID = MOL.GroupID", {"DatabaseID"}, {"D1"}},
        {eExportGroup, " WHERE GRP.GroupID = :GroupID AND GRP.GroupID = MOL.GroupID", {"GroupID"}, {"G1"}},
        {eExportModelSingle, " WHERE MOL.ModelID = :ModelID AND MOL.GroupID = GRP.GroupID", {"ModelID"}, {"M1"}},
        {eExportModelList,
         " WHERE (MOL.ModelID IN (:ScopeModel1,:ScopeModel2,:ScopeModel3)) AND MOL.GroupID = GRP.GroupID",
         {"ScopeModel1", "ScopeModel2", "ScopeModel3"},
         {"M1", "M2", "M3"}},
    };
    for (const auto& c : cases) {
        document.Options.Source.Scope = c.scope;
        EXPECT_EQ(document.FGetModelSelectSQL(), head + QString::fromUtf8(c.where) + tail) << c.scope;
        const kSqlParams params = document.FGetModelSelectParams();
        // The sizes must agree before the loop, which uses the parameter's index on the expected
        // names and values.
        ASSERT_EQ(params.size(), c.names.size()) << c.scope;
        for (int i = 0; i < params.size(); ++i) {
            EXPECT_EQ(params[i].Name, c.names[i]) << c.scope;
            EXPECT_EQ(params[i].Value.toString(), c.values[i]) << c.scope;
        }
    }
    // The last criterion, and none selected (criterion 0).
    document.Options.SortOrder = 16;
    EXPECT_TRUE(document.FGetModelSelectSQL().endsWith(
        QStringLiteral(" ORDER BY MOL.ModelType ASC, MOL.ModelLevel ASC, MOL.Name ASC")));
    // A Qt combo box reports index -1 when nothing is selected; the statement must still get a
    // valid ORDER BY, so it falls back to the first criterion.
    document.Options.SortOrder = -1;
    EXPECT_TRUE(document.FGetModelSelectSQL().endsWith(QStringLiteral(" ORDER BY GRP.Name ASC, MOL.ModelLevel ASC, MOL.Name ASC")));
    // Without sub-levels the list holds the model alone.
    document.Options.Source.Scope = eExportModelList;
    // With the hook emptied there is nobody to ask for the subtree, and the list must come down to
    // the source's own model, M1, with a single placeholder.
    document.MainHooks.ModelSubtreeIDs = {};
    EXPECT_TRUE(document.FGetModelSelectSQL().contains(QStringLiteral(" WHERE (MOL.ModelID IN (:ScopeModel1)) AND")));
}

// The position of an item in the sort box has to agree with the SortOrder number the statement
// understands: item 16 reads type, level, name, which is the ORDER BY that SortOrder 16 gives.
// Reordering one side alone would sort by something other than the text chosen.
TEST(ExportStatements, SortBoxAndOrientationBoxOfTheWordDialog)
{
    TfrmExportWord dialog(nullptr);
    // Seventeen items are the indexes 0 to 16, so the highest one read below exists.
    ASSERT_EQ(dialog.cboSortOrder->count(), 17);
    EXPECT_EQ(dialog.cboSortOrder->currentIndex(), 0);
    const struct { int item; const char* text; } cases[] = {
        {0, "Grupo, Nivel, Nombre del Modelo"}, {4, "Grupo, Tipo, Nivel"},
        {7, "Nombre del Modelo, Nivel, Grupo"}, {16, "Tipo, Nivel, Nombre del Modelo"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dialog.cboSortOrder->itemText(c.item), QString::fromUtf8(c.text)) << c.item;
    ASSERT_EQ(dialog.cboOrientation->count(), 2);
    EXPECT_EQ(dialog.cboOrientation->itemText(0), QStringLiteral("Retrato"));
    // The preselected orientation is the second item, not the one a combo box would select by
    // itself when filled.
    EXPECT_EQ(dialog.cboOrientation->currentText(), QStringLiteral("Paisaje"));
}

TEST(ExportStatements, ProposedFileNamesAreCleanedAndFree)
{
    TfrmExportWord dialog(nullptr);
    const QString folder = vimotest::newTempDir() + u'/';
    const struct { const char* project; const char* file; } cases[] = {
        {"Ventas", "Ventas.docx"},
        {"a/b\\c:d*e?f<g>h|i", "a-b-c-d-e-f-g-h-i.docx"},
        {"  Compras  ", "Compras.docx"},
        {"", "filename.docx"},
    };
    for (const auto& c : cases) {
        dialog.DatabaseName = QString::fromUtf8(c.project);
        // The folder of the proposal is taken from SaveFileName, and the call then overwrites
        // SaveFileName with the new path. It is therefore set again on each pass, with an old file
        // name that must not survive.
        dialog.SaveFileName = folder + QStringLiteral("old.docx");
        dialog.FSetTargetFile(true);
        EXPECT_EQ(dialog.TargetFile, kfgTimeStampPrefix() + QString::fromUtf8(c.file)) << c.project;
        EXPECT_EQ(dialog.TargetFolder, folder);
        EXPECT_EQ(dialog.SaveFileName, folder + dialog.TargetFile);
    }
    // Taken names get " (1)", " (2)" before the extension.
    dialog.DatabaseName = QStringLiteral("Ventas");
    // The names count as taken because the files exist on disk, so they must be written before the
    // next proposal. With the plain name and " (1)" both there, the first free one is " (2)".
    for (const char* taken : {"Ventas.docx", "Ventas (1).docx"})
        ASSERT_TRUE(officetest::writeFile(folder + kfgTimeStampPrefix() + QLatin1String(taken), "x"));
    dialog.FSetTargetFile(true);
    EXPECT_EQ(dialog.TargetFile, kfgTimeStampPrefix() + QStringLiteral("Ventas (2).docx"));
    // A name chosen in the save dialog gets the written kind's extension.
    const struct { const char* chosen; const char* kept; } chosen[] = {
        {"x.docx", "x.docx"}, {"x.DOCX", "x.DOCX"}, {"x.doc", "x.docx"}, {"x", "x.docx"}, {"x.txt", "x.txt.docx"}};
    // The extension is compared without regard to case and kept as typed. The older .doc is
    // completed to .docx, while a foreign extension stays as part of the name: x.txt gives
    // x.txt.docx.
    for (const auto& c : chosen)
        EXPECT_EQ(dialog.FTargetWithExtension(QLatin1String(c.chosen)), QLatin1String(c.kept)) << c.chosen;
}

// The scale of an item is 40 % plus 5 % per position, so item 5 is 65 % and item 16 is 120 %.
TEST(ExportStatements, VisioScalesAreExactSinglePrecisionProducts)
{
    EXPECT_FLOAT_EQ(kClassExportDrawing::FScaleOf(0), 0.40F);
    EXPECT_FLOAT_EQ(kClassExportDrawing::FScaleOf(16), 1.20F);
    // 65 % of an occurrence at 135 with width 100: 64 and 128, not 65 and 130.
    const TRect rect = kClassExportDrawing::FShapeRect(kClassExportDrawing::FScaleOf(5), kClassExportDrawing::FScaleOf(4),
                                                       135, 135, 100, 100);
    // The 35-pixel margin comes off first: 135 - 35 = 100. The single-precision 0.65 is slightly
    // under 0.65, so the exact product is 64.999998 and is cut to 64; rounding the product back to
    // single precision would give 65.
    EXPECT_EQ(rect.Left, 64);
    // The width is scaled and cut by itself, then added: 64 + 64 = 128. Scaling the right edge in
    // one go, 200 by 0.65, would give 129.
    EXPECT_EQ(rect.Right, 128);
    EXPECT_EQ(rect.Top, 60);
    EXPECT_EQ(rect.Bottom, 120);
    // 100 pixels at every item: seven items give one pixel less than their percentage.
    for (int item = 0; item < 17; ++item) {
        const int percent = 40 + 5 * item;
        // For these seven percentages the nearest single-precision number lies just below the
        // decimal one, as 0.70 is held as 0.69999999, so cutting 69.999999 gives 69. The others
        // are exact or lie just above, as 0.60 does, and keep their value.
        const bool short1 = QList<int>{45, 65, 70, 90, 95, 105, 115}.contains(percent);
        const TRect r = kClassExportDrawing::FShapeRect(kClassExportDrawing::FScaleOf(item), 1.0F, 135, 35, 100, 10);
        EXPECT_EQ(r.Left, short1 ? percent - 1 : percent) << percent;
    }
    // Left of the 35-pixel margin lies left of the page.
    EXPECT_LT(kClassExportDrawing::FShapeRect(0.65F, 0.6F, 20, 40, 10, 10).Left, 0);
}

class ExportStatementsDb : public ::testing::TestWithParam<DbBackend>
{
};

// Both classes get the same source and run against real rows, so the lists are checked for what
// they find and in which order, not only for their text.
TEST_P(ExportStatementsDb, ModelListsFindTheScopesModelsAndNothingForAQuotedId)
{
    exporttest::ExportWorld world(GetParam());
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    kClassExportDocument document(&world.Services.qryExclusive, &world.Services.qryAux1, &world.Services.qryMain,
                                  &world.Services.Methodology);
    document.MainHooks = world.mainHooks();
    document.Options.Source = {world.projectId, world.north, world.ids["Alta"], eExportProject};
    kClassExportPresentation presentation(&world.Services.qryExclusive, &world.Services.qryAux2, &world.Services.qryMain);
    presentation.MainHooks = world.mainHooks();
    presentation.Options.Source = document.Options.Source;
    // Switches scope and options on both documents together and runs both statements. They are
    // compared as sets because their sort orders differ; the Word list is returned, so the
    // expectations on this helper's result also fix Word's order.
    const auto names = [&](int pScope, bool pSipoc, bool pFad) {
        document.Options.Source.Scope = presentation.Options.Source.Scope = pScope;
        document.Options.ModelSIPOC = presentation.Options.ModelSIPOC = pSipoc;
        document.Options.ModelFAD = presentation.Options.ModelFAD = pFad;
        const QStringList word = exportColumn(&world.Services.qryExclusive, document.FGetModelSelectSQL(),
                                              document.FGetModelSelectParams());
        const QStringList slides = exportColumn(&world.Services.qryExclusive, presentation.FGetModelSelectSQL(),
                                                presentation.FGetModelSelectParams());
        EXPECT_EQ(QSet<QString>(word.begin(), word.end()), QSet<QString>(slides.begin(), slides.end())) << pScope;
        return word;
    };
    // Criterion 0: group, level, name.
    EXPECT_EQ(names(eExportProject, true, true),
              QStringList({"Alta", "Columna", "SIPOC norte", "Torre", "Alta detalle", "FAD alta", "Cobro"}));
    // Turning both options off takes SIPOC norte and FAD alta out of the seven models and leaves
    // the order of the other five as it was.
    EXPECT_EQ(names(eExportProject, false, false), QStringList({"Alta", "Columna", "Torre", "Alta detalle", "Cobro"}));
    // The group scope drops Cobro, which is of another group, and FAD alta goes because its option
    // is off.
    EXPECT_EQ(names(eExportGroup, true, false), QStringList({"Alta", "Columna", "SIPOC norte", "Torre", "Alta detalle"}));
    // The subtree of Alta comes from the world's hook: the model itself and the two below it.
    EXPECT_EQ(names(eExportModelList, true, true), QStringList({"Alta", "Alta detalle", "FAD alta"}));
    EXPECT_EQ(names(eExportModelSingle, true, true), QStringList({"Alta"}));
    // The presentation's own order: group, level, type descending, name.
    presentation.Options.Source.Scope = eExportModelList;
    // Both models under Alta share group and level, so the descending type decides before the name
    // and FAD alta comes ahead of Alta detalle, the reverse of Word's list.
    EXPECT_EQ(exportColumn(&world.Services.qryExclusive, presentation.FGetModelSelectSQL(),
                           presentation.FGetModelSelectParams()),
              QStringList({"Alta", "FAD alta", "Alta detalle"}));
    // An id with an apostrophe is a value: it finds nothing and breaks nothing.
    document.Options.Source.ModelID = QStringLiteral("x' OR '1'='1");
    // Pasted into the statement between quotes, this id would read 'x' OR '1'='1', a condition
    // true for every row, and models would be listed. An empty list shows that it travels as a
    // bound value.
    presentation.Options.Source.ModelID = document.Options.Source.ModelID;
    EXPECT_TRUE(names(eExportModelSingle, true, true).isEmpty());
    // The odd ModelID set above stays in the source, but the project scope binds only DatabaseID,
    // so this check rests on that id alone.
    document.Options.Source.DatabaseID = QStringLiteral("' OR ''='");
    presentation.Options.Source.DatabaseID = document.Options.Source.DatabaseID;
    EXPECT_TRUE(names(eExportProject, true, true).isEmpty());
}

// Rows of one object must arrive next to each other: an object whose rows were split by another's
// would appear as two separate runs to whoever reads them in order.
TEST_P(ExportStatementsDb, ObjectRowsKeepEachObjectTogetherAndSkipTheUndescribed)
{
    exporttest::ExportWorld world(GetParam());
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    AdoQuery* rows = &world.Services.qryAux1;
    const kClassExportDocument statement(nullptr, rows, nullptr, &world.Services.Methodology);
    kfgExportQueryOpen(rows, statement.FGetObjectSelectSQL(), {{QStringLiteral("ModelID"), world.ids["Alta"]}});
    QStringList objects;
    // Name and ObjectID together form the key, since two objects here share identifier and name
    // and only the id tells them apart.
    for (rows->First(); !rows->Eof(); rows->Next())
        objects << rows->FieldByName(QStringLiteral("Name"))->AsString() + u'/'
                       + rows->FieldByName(QStringLiteral("ObjectID"))->AsString();
    // "Sin nada" has neither a description nor an identifier.
    EXPECT_FALSE(objects.join(u'|').contains(QStringLiteral("Sin nada")));
    QStringList seen;
    // One entry is kept per run of equal rows. A, A, B leaves A, B; in A, B, A the third row
    // differs from the last entry but is already in the list, which is the failure looked for.
    for (const QString& row : objects)
        if (seen.isEmpty() || seen.last() != row) {
            EXPECT_FALSE(seen.contains(row)) << row.toStdString() << " comes back after another object";
            seen << row;
        }
    // The two objects of one identifier and name: four rows, in two runs.
    EXPECT_EQ(objects.filter(QStringLiteral("Registrar pedido/")).size(), 4) << objects.join(u'|').toStdString();
    // Two runs for four rows hold only if the order also separates the two objects; sorted by
    // identifier and name alone, their rows could come interleaved.
    EXPECT_EQ(seen.filter(QStringLiteral("Registrar pedido/")).size(), 2) << seen.join(u'|').toStdString();
}

TEST_P(ExportStatementsDb, AttributeLinesOfAnObjectRow)
{
    exporttest::ExportWorld world(GetParam());
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    AdoQuery* rows = &world.Services.qryAux1;
    const kClassExportDocument statement(nullptr, rows, nullptr, &world.Services.Methodology);
    kfgExportQueryOpen(rows, statement.FGetObjectSelectSQL(), {{QStringLiteral("ModelID"), world.ids["Alta"]}});
    // Moves the cursor to the row the cases describe and leaves it there: the calls below read the
    // query's current row. The loop can also end at the end of the data, hence the check that
    // follows.
    while (!rows->Eof() && rows->FieldByName(QStringLiteral("Description"))->AsString() != QStringLiteral("Registra el pedido\r\nen el sistema"))
        rows->Next();
    ASSERT_FALSE(rows->Eof());
    // With keep set, line breaks in the value survive; otherwise each becomes one blank. Every
    // line that is written ends in CR LF, and a value that is blank, zero as text or number, or
    // Null gives no line, not even its label.
    const struct { const char* field; const char* label; bool keep; const char* line; } cases[] = {
        {"Description", "Descripción", true, "Descripción: Registra el pedido\r\nen el sistema\r\n"},
        {"Description", "D", false, "D: Registra el pedido en el sistema\r\n"},
        {"Example", "Ejemplo", false, "Ejemplo: uno dos tres\r\n"},
        {"FullName", "Nombre completo", false, ""},   // only blanks
        {"Author", "Autor", false, ""},               // "0"
        {"CostTotal", "Costo total", false, ""},      // the number 0
        {"Keyword", "Palabras clave", false, ""},     // Null
        {"FreeValue21", "Valor", false, "Valor: 12.5\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kClassExportDocument::FGetAttributeLine(rows, QLatin1String(c.field), QString::fromUtf8(c.label), c.keep),
                  QString::fromUtf8(c.line))
            << c.field;
    // The document is given the same query, still on the row found above, so its text is built
    // from that row.
    kClassExportDocument document(nullptr, rows, nullptr, &world.Services.Methodology);
    // A type the methodology does not hold: the free fields are labelled with their names; the
    // free fields 11 to 20 are never described.
    document.ObjectType = 4321;
    // The whole text joins the single lines: the description keeps its line breaks and the example
    // follows directly, with no empty line between.
    const QString text = document.FGetObjectAttributesText(rows);
    EXPECT_TRUE(text.startsWith(QStringLiteral("Descripción: Registra el pedido\r\nen el sistema\r\nEjemplo: uno dos tres\r\n")))
        << text.toStdString();
    // The CR LF in front of the label makes sure that it starts a line and is not the end of a
    // longer label.
    EXPECT_TRUE(text.contains(QStringLiteral("\r\nFreeText05: libre\r\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\r\nFreeValue21: 12.5\r\n"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("oculto"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Costo total"))) << text.toStdString();
    // A dataset without the columns gives no text at all.
    kfgExportQueryOpen(rows, QStringLiteral("SELECT ObjectID FROM dbObject"), {});
    // The query now holds a result with ObjectID alone, so the method has to cope with fields that
    // are not there and return an empty text.
    EXPECT_EQ(document.FGetObjectAttributesText(rows), QString());
}

// What a shape shows depends on its type, on its name and on whether that name is merely the
// methodology's default for the type.
TEST_P(ExportStatementsDb, VisioShapeTextsAndPageNames)
{
    exporttest::ExportWorld world(GetParam());
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    const kClassMethodology& methodology = world.Services.Methodology;
    kClassExportDrawing drawing(nullptr, nullptr, &methodology);
    const QString eventName = methodology.cObjDataDefaultName(160, false);
    const QString taskName = methodology.cObjDataDefaultName(190, false);
    const QString noteName = methodology.cObjDataDefaultName(80, false);
    // An empty default would turn the first case into a second check of the empty name and prove
    // nothing about default names.
    ASSERT_FALSE(eventName.isEmpty());
    // Type 160 shows no text when its name is empty or the default, compared without case or outer
    // blanks; type 190 shows even its default. Type 80 joins name and description as "Nota:" and
    // the text below, and drops the name when it is the default. The one-line mark follows the
    // type, not the text: "Pedido" and "llega" on two lines still have it.
    const struct { int type; QString name, description; bool shown; QString text; bool oneLine; } cases[] = {
        {160, eventName.toUpper() + QStringLiteral(" "), QString(), false, QString(), true},
        {160, QStringLiteral("Pedido\r\nllega"), QString(), true, QStringLiteral("Pedido\r\nllega"), true},
        {160, QString(), QString(), false, QString(), true},
        {190, taskName, QString(), true, taskName, true},
        {11, QString(), QString(), true, QString(), true},
        {80, QStringLiteral("Nota"), QStringLiteral("Texto\r\nlargo"), true, QStringLiteral("Nota:\r\nTexto\r\nlargo"), false},
        {80, noteName, QStringLiteral("Solo texto"), true, QStringLiteral("Solo texto"), false},
    };
    for (const auto& c : cases) {
        QString text;
        bool oneLine = false;
        EXPECT_EQ(drawing.FShapeText(c.type, c.name, c.description, text, oneLine), c.shown) << c.type << c.name.toStdString();
        // For a shape without text only the return value counts; what is left in the two output
        // arguments is not part of the rule.
        if (c.shown) {
            EXPECT_EQ(text, c.text) << c.type;
            EXPECT_EQ(oneLine, c.oneLine) << c.type;
        }
    }
    EXPECT_EQ(kClassExportDrawing::FPageName(2, QStringLiteral("Alta")), QStringLiteral(" 2: Alta"));
}

// Every test of the fixture runs once per database. GoogleTest requires the suffix to be unique
// and made of letters, digits and underscores, which the backend names must respect.
INSTANTIATE_TEST_SUITE_P(Backends, ExportStatementsDb, ::testing::Values(DbBackend::SQLite, DbBackend::MariaDB),
                         [](const auto& pInfo) { return std::string(vimotest::dbBackendName(pInfo.param)); });
