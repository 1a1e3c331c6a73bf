// Find shows, for every scope, filter and order, exactly the results the code before its search
// was narrowed to the objects that pass the text test showed: the grid's cells in their order and
// the model and occurrence behind each row, compared with the results that code gave, recorded
// once and kept beside this test (find-reference/). VIMO_FIND_REFERENCE_RECORD=<folder> writes
// them there instead, from whatever code is built.
#include "explorer/FormFind.h"

#include "platform/AdoConnection.h"
#include "platform/AdoQuery.h"
#include "repository/kfgRecords.h"
#include "support/PlanCensus.h"
#include "support/ProjectWorld.h"
#include "support/TestEnv.h"
#include "util/kMessageWindows.h"
#include "util/kfgText.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <algorithm>

using vimotest::DbBackend;

namespace {

// Project "Alfa" (objects repository RA, groups "Compras" GA1 and "Ventas" GA2) and project "Beta"
// (GB1). Models: "Pedido" MA1 and its sub-level "Cobro" MA2 in GA1, "Factura" MA3 in GA2,
// "Externo" MB1 in GB1. Names that differ in case, accents and dropped characters; a role and a
// system shared by models of both projects, the system twice in one model; an object of Beta
// drawn in Alfa's model; one not drawn; one of a type the methodology does not know; one whose id
// differs from another's only in case (the same id to MariaDB's collation); and 501 tasks
// "Paso NNN", more than a search narrows by their ids.
struct FindReferenceWorld
{
    explicit FindReferenceWorld(DbBackend pBackend) : World(pBackend)
    {
        if (!World.problem().isEmpty())
            return;
        AdoQuery q(&World.connection());
        const auto check = [](bool pDone, const char* pWhat) {
            if (!pDone)
                throw std::runtime_error(pWhat);
        };
        const QString u = QStringLiteral("u"), m = QStringLiteral("m");
        World.bulk([&] {
            check(kfgInsertDatabase(&q, QStringLiteral("DA"), QStringLiteral("Alfa"), QString(), u, m), "project");
            check(kfgInsertDatabase(&q, QStringLiteral("DB"), QStringLiteral("Beta"), QString(), u, m), "project");
            for (const auto& [id, name, project] :
                 {std::tuple{"RA", "VIMO_Objects_Repository", "DA"}, {"GA1", "Compras", "DA"}, {"GA2", "Ventas", "DA"},
                  {"GB1", "Externo", "DB"}})
                check(kfgInsertGroup(&q, QLatin1String(id), QLatin1String(name), QLatin1String(project), QString(), u, m),
                      "group");
            for (const auto& [id, group, parent, name, level] :
                 {std::tuple{"MA1", "GA1", "0", "Pedido", 1}, {"MA2", "GA1", "MA1", "Cobro", 2},
                  {"MA3", "GA2", "0", "Factura", 1}, {"MB1", "GB1", "0", "Externo", 1}})
                check(kfgInsertModel(&q, QLatin1String(id), QLatin1String(group), QLatin1String(parent),
                                     QString::fromUtf8(name), 150, level, QString(), u, m),
                      "model");
            const struct
            {
                const char* Id;
                const char* Group;
                const char* Name;
                const char* Description;
                int Status;
                int Type;
            } objects[] = {
                {"OA01", "GA1", "Conciliar extracto bancario", "Revisión mensual", 1, 190},
                {"OA02", "GA1", "CONCILIAR EXTRACTO BANCARIO", "", 2, 190},
                {"OA03", "GA2", "Conciliación de cuentas", "extracto del banco", 1, 190},
                {"OA04", "GA1", "Conciliar-extracto", "Extracto", -1, 190},
                {"OA05", "RA", "Analista", "Concilia extractos", 1, 23},
                {"OA06", "RA", "SAP", "", 2, 30},
                {"OA07", "GA1", "Sin dibujar conciliar", "", 1, 190},
                {"OA08", "GA1", "conciliar desconocido", "", 1, 987},
                {"oa01", "GA2", "Otro nombre", "extracto", 1, 190},
                {"OB01", "GB1", "Conciliar extracto bancario", "de Beta", 1, 190},
                {"OB02", "GB1", "Ñandú conciliar", "", 1, 23},
            };
            for (const auto& o : objects)
                check(kfgInsertObjectWithStatus(&q, QLatin1String(o.Id), QLatin1String(o.Group), QString::fromUtf8(o.Name),
                                                QString::fromUtf8(o.Description), QString(), o.Status, o.Type, 0, 2, u, m),
                      "object");
            const std::tuple<const char*, const char*, const char*> occurrences[] = {
                {"S01", "OA01", "MA1"}, {"S02", "OA02", "MA1"}, {"S03", "OA03", "MA3"}, {"S04", "OA04", "MA2"},
                {"S05", "OA05", "MA1"}, {"S06", "OA05", "MA3"}, {"S07", "OA05", "MB1"}, {"S08", "OA06", "MA1"},
                {"S09", "OA06", "MA1"}, {"S10", "OA06", "MA3"}, {"S11", "OA08", "MA1"}, {"S12", "oa01", "MA3"},
                {"S13", "OB01", "MB1"}, {"S14", "OB01", "MA1"}, {"S15", "OB02", "MB1"}, {"S16", "OA01", "MA2"},
            };
            for (const auto& [occ, object, model] : occurrences)
                check(kfgInsertObjOcc(&q, QLatin1String(occ), 190, QLatin1String(object), QLatin1String(model), 40, 40, 128,
                                      80, 0, 0, 0, 0, u, m, 0, 0),
                      "occurrence");
            for (int i = 0; i < 501; ++i) {
                const QString id = QStringLiteral("OP%1").arg(i, 3, 10, QLatin1Char('0'));
                check(kfgInsertObject(&q, id, QStringLiteral("GA2"), QStringLiteral("Paso %1").arg(500 - i, 3, 10, QLatin1Char('0')),
                                      190, QString(), QString(), u, m, 2),
                      "step");
                check(kfgInsertObjOcc(&q, QStringLiteral("S") + id, 190, id, QStringLiteral("MA3"), 40, 40, 128, 80, 0, 0, 0, 0,
                                      u, m, 0, 0),
                      "step occurrence");
            }
        });
    }
    vimotest::ProjectWorld World;
};

// One search as a user gives it: the explorer's selection, the scope clicked, the text typed,
// the position, type and status chosen and the sort column of the grid's header.
struct FindCase
{
    const char* Name;
    const char* Project;
    const char* Group;
    int Depth;  // -2 project, -1 group, 0 model
    const char* Model;
    int Scope;  // 1 project, 2 group, 3 single model, 4 model with its sub-levels
    const char* Text;
    int Position;
    int Type;    // 0 every type
    int Status;  // list index: 0 any
    int SortColumn;
    bool Ascending;
};

const FindCase kFindCases[] = {
    {"contains-in-project", "DA", "", -2, "", 1, "conciliar extracto", 1, 0, 0, 1, true},
    {"begins-with-capitals", "DA", "", -2, "", 1, "CONCILIAR", 0, 0, 0, 1, true},
    {"ends-with-by-model-descending", "DA", "", -2, "", 1, "bancario", 2, 0, 0, 3, false},
    {"description", "DA", "", -2, "", 1, "extracto", 3, 0, 0, 1, true},
    {"one-letter", "DA", "", -2, "", 1, "a", 1, 0, 0, 2, false},
    {"no-text", "DA", "", -2, "", 1, "", 1, 0, 0, 1, true},
    {"only-dropped-characters", "DA", "", -2, "", 1, "-.", 1, 0, 0, 1, true},
    {"nothing-found", "DA", "", -2, "", 1, "zzz", 1, 0, 0, 1, true},
    {"more-than-narrowed", "DA", "", -2, "", 1, "paso", 1, 0, 0, 1, false},
    {"type-and-status", "DA", "", -2, "", 1, "conciliar", 1, 190, 1, 1, true},
    {"group-with-status", "DA", "GA1", -1, "", 2, "conciliar", 1, 0, 1, 1, true},
    {"single-model-by-type-column", "DA", "GA1", 0, "MA1", 3, "sap", 1, 0, 0, 2, true},
    {"model-and-sub-levels", "DA", "GA1", 0, "MA1", 4, "conciliar", 1, 0, 0, 3, true},
    {"model-and-sub-levels-role", "DA", "GA1", 0, "MA1", 4, "analista", 1, 23, 0, 1, true},
    {"other-project", "DB", "", -2, "", 1, "conciliar", 1, 0, 0, 1, true},
    {"accents", "DB", "", -2, "", 1, "nandu", 0, 0, 0, 1, true},
};

// The shown rows as "name|type|model|model id|occurrence id".
QStringList findShownRows(const TfrmEditFind& pDialog)
{
    QStringList rows;
    for (int row = 1; row <= pDialog.QuantResults; ++row) {
        QStringList cells;
        for (int column = 1; column <= 3; ++column)
            cells << pDialog.grdResults->item(row, column)->text();
        rows << cells.join(u'|') + u'|' + pDialog.EditFind.ModelIDs[size_t(row)] + u'|' + pDialog.EditFind.ObjectOccIDs[size_t(row)];
    }
    return rows;
}

// Rows whose three cells the database sorts as equal (the same texts on SQLite; on MariaDB also
// texts that differ in case or accents) have no order between them: the statement sorts by those
// cells only, and which comes first follows the plan. Within such a run the rows are sorted.
QStringList findCanonical(const QStringList& pLines, DbBackend pBackend)
{
    const auto key = [pBackend](const QString& pLine) {
        const QString cells = pLine.section(u'|', 0, 2);
        return pBackend == DbBackend::SQLite ? cells : kfgRemoveAccents(cells).toLower();
    };
    QStringList result;
    QStringList run;
    QString runKey;
    const auto flush = [&] {
        run.sort();
        result += run;
        run.clear();
    };
    for (const QString& line : pLines) {
        if (line.startsWith(QStringLiteral("## "))) {
            flush();
            result << line;
            runKey.clear();
            continue;
        }
        if (key(line) != runKey)
            flush();
        runKey = key(line);
        run << line;
    }
    flush();
    return result;
}

QStringList findRun(FindReferenceWorld& pWorld, const FindCase& pCase)
{
    AdoQuery query(&pWorld.World.connection());
    TfrmEditFind dialog(nullptr, &query);
    EXPECT_TRUE(dialog.cSetContext(QLatin1String(pCase.Project), QLatin1String(pCase.Group), pCase.Depth,
                                   QLatin1String(pCase.Model)));
    dialog.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QRadioButton* scopes[] = {dialog.rdbDatabase, dialog.rdbGroup, dialog.rdbModelSingle, dialog.rdbModelList};
    QRadioButton* scope = scopes[pCase.Scope - 1];
    QTest::mouseClick(scope, Qt::LeftButton, {}, QPoint(8, scope->height() / 2));
    EXPECT_TRUE(scope->isChecked());
    dialog.edtFilterText->clear();
    QTest::keyClicks(dialog.edtFilterText, QString::fromUtf8(pCase.Text));
    dialog.cboTextPosition->setCurrentIndex(pCase.Position);
    if (pCase.Type != 0) {
        const auto at = std::find(dialog.TypeCodes.begin(), dialog.TypeCodes.end(), pCase.Type);
        EXPECT_NE(at, dialog.TypeCodes.end()) << pCase.Type;
        dialog.cboObjType->setCurrentIndex(int(at - dialog.TypeCodes.begin()) + 1);
    }
    dialog.cboObjStatus->setCurrentIndex(pCase.Status);
    dialog.SortColumn = pCase.SortColumn;
    dialog.SortAscending = pCase.Ascending;
    QTest::mouseClick(dialog.btnFind2, Qt::LeftButton);
    QStringList result{QStringLiteral("## %1: %2 results").arg(QLatin1String(pCase.Name)).arg(dialog.QuantResults)};
    result += findShownRows(dialog);
    dialog.hide();
    return result;
}

class FindReference : public ::testing::TestWithParam<DbBackend>
{
};

}  // namespace

TEST_P(FindReference, EverySearchShowsTheResultsTheWholeScopesStatementShowed)
{
    FindReferenceWorld world(GetParam());
    ASSERT_EQ(world.World.problem(), QString());
    QStringList shown;
    for (const FindCase& c : kFindCases) {
        SCOPED_TRACE(c.Name);
        shown += findRun(world, c);
    }
    const QString text = shown.join(u'\n') + u'\n';
    const vimotest::ReferenceText reference =
        vimotest::referenceText(__FILE__, QStringLiteral("find-reference"), "VIMO_FIND_REFERENCE_RECORD",
                                GetParam() == DbBackend::SQLite ? QStringLiteral("sqlite.txt") : QStringLiteral("mariadb.txt"), text);
    ASSERT_TRUE(reference.Problem.isEmpty()) << reference.Problem.toStdString();
    if (reference.Recorded)
        return;
    const QStringList recorded = reference.Text.split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(findCanonical(shown, GetParam()).join(u'\n'), findCanonical(recorded, GetParam()).join(u'\n'));
}

// The type list offers, for each scope, the types the statement before offered: those of the
// project's objects (drawn or not) for the project, those drawn in the scope otherwise.
TEST_P(FindReference, TheTypeListOffersTheTypesTheEarlierStatementOffered)
{
    FindReferenceWorld world(GetParam());
    ASSERT_EQ(world.World.problem(), QString());
    const QString drawn = QStringLiteral("SELECT DISTINCT OBJ.ObjectType FROM dbObject OBJ, dbObjectOcc OCC, dbObjectType TYP,"
                                         " dbModel MDL WHERE %1 AND MDL.ModelID = OCC.ModelID AND OCC.ObjectID = OBJ.ObjectID"
                                         " AND OBJ.ObjectType = TYP.ObjectType");
    const struct
    {
        const char* Project;
        const char* Group;
        int Depth;
        const char* Model;
        QRadioButton* TfrmEditFind::*Scope;
        QString Earlier;
        QList<QVariant> Values;
    } cases[] = {
        {"DA", "", -2, "", &TfrmEditFind::rdbDatabase,
         QStringLiteral("SELECT DISTINCT OBJ.ObjectType FROM dbObject OBJ, dbObjectType TYP WHERE OBJ.GroupID IN"
                        " (SELECT GroupID FROM dbGroup WHERE DatabaseID = ?) AND OBJ.ObjectType = TYP.ObjectType"),
         {QStringLiteral("DA")}},
        {"DB", "", -2, "", &TfrmEditFind::rdbDatabase,
         QStringLiteral("SELECT DISTINCT OBJ.ObjectType FROM dbObject OBJ, dbObjectType TYP WHERE OBJ.GroupID IN"
                        " (SELECT GroupID FROM dbGroup WHERE DatabaseID = ?) AND OBJ.ObjectType = TYP.ObjectType"),
         {QStringLiteral("DB")}},
        {"DA", "GA1", -1, "", &TfrmEditFind::rdbGroup, drawn.arg(QStringLiteral("MDL.GroupID = ?")), {QStringLiteral("GA1")}},
        {"DA", "GA1", 0, "MA1", &TfrmEditFind::rdbModelSingle, drawn.arg(QStringLiteral("MDL.ModelID = ?")),
         {QStringLiteral("MA1")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Project) + " " + c.Group + " " + c.Model);
        AdoQuery query(&world.World.connection());
        TfrmEditFind dialog(nullptr, &query);
        ASSERT_TRUE(dialog.cSetContext(QLatin1String(c.Project), QLatin1String(c.Group), c.Depth, QLatin1String(c.Model)));
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        QRadioButton* scope = dialog.*c.Scope;
        QTest::mouseClick(scope, Qt::LeftButton, {}, QPoint(8, scope->height() / 2));
        ASSERT_TRUE(scope->isChecked());
        std::vector<int> offered = dialog.TypeCodes;
        std::sort(offered.begin(), offered.end());
        std::vector<int> earlier;
        for (const QString& code : world.World.column(c.Earlier, c.Values))
            earlier.push_back(code.toInt());
        std::sort(earlier.begin(), earlier.end());
        EXPECT_EQ(offered, earlier);
        EXPECT_FALSE(offered.empty());
        EXPECT_EQ(dialog.cboObjType->count(), int(offered.size()) + 1);
        dialog.hide();
    }
}

// The type lists of every scope reach the scope's objects through indexes in every state of the
// statistics: with a project's groups looking large to the server, the project's list read every
// object of the repository.
TEST_P(FindReference, TheTypeListsHaveOnePlanWhateverTheStatistics)
{
    FindReferenceWorld world(GetParam());
    ASSERT_EQ(world.World.problem(), QString());
    vimotest::PlanCensus census;
    census.gather(
        [&] {
            for (const FindCase& c : kFindCases)
                findRun(world, c);
        },
        [](const QString& pSql) { return pSql.startsWith(QStringLiteral("SELECT DISTINCT OBJ.ObjectType")); });
    ASSERT_GE(census.statements().size(), 4);
    const QStringList faults = census.faults(world.World.connection());
    EXPECT_TRUE(faults.isEmpty()) << faults.mid(0, 15).join(QStringLiteral("\n")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Backends, FindReference, ::testing::Values(DbBackend::SQLite, DbBackend::MariaDB),
                         [](const auto& pInfo) { return std::string(vimotest::dbBackendName(pInfo.param)); });
