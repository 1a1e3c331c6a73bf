// The report wizard's filter lists: their statements per scope, what they load from a seeded
// repository (SQLite and MariaDB), the single-object list, the free-field captions and the
// relationship-type hints.

#include "analysisreport/FormWizardProcess.h"
#include "analysisreport/WizardWorld.h"
#include "platform/AdoCollation.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "platform/AdoStatementWatch.h"
#include "support/TestText.h"
#include "util/kfgControls.h"
#include "util/kfgFields.h"
#include "util/kfgMessages.h"
#include "util/kfgText.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

using vimotest::DbBackend;
using vimotest::S;
using wizardtest::WizardWorld;
using wizardtest::checkedTexts;
using wizardtest::clickCheck;
using wizardtest::listTexts;

namespace {

QString paramsText(const kSqlParams& pParams)
{
    QStringList parts;
    for (const kSqlParam& p : pParams)
        parts << p.Name + u'=' + p.Value.toString();
    return parts.join(u';');
}

}  // namespace

// The scope condition S of every list, ids bound, never written into the text.
TEST(WizardLists, StatementsPerScopeBindTheScope)
{
    TfrmWizardProcess w(nullptr);
    w.DatabaseID = QStringLiteral("D1");
    w.GroupID = QStringLiteral("G1");
    w.ModelID = QStringLiteral("M1");
    w.ModelSubtreeIDs = QStringList{QStringLiteral("M1"), QStringLiteral("M2")};
    const struct { QRadioButton* radio; const char* condition; const char* params; } cases[] = {
        {w.rdbDatabase, "MOL.GroupID IN (SELECT GroupID FROM dbGroup WHERE DatabaseID = :ScopeDatabaseID)",
         "ScopeDatabaseID=D1"},
        {w.rdbGroup, "MOL.GroupID = :ScopeGroupID", "ScopeGroupID=G1"},
        {w.rdbModelList, "MOL.ModelID IN (:ScopeModel1,:ScopeModel2)", "ScopeModel1=M1;ScopeModel2=M2"},
        {w.rdbModelSingle, "MOL.ModelID = :ScopeModelID", "ScopeModelID=M1"},
    };
    for (const auto& c : cases) {
        c.radio->setChecked(true);
        kSqlParams params;
        const QString sql = w.FModelTypesSQL(params);
        EXPECT_EQ(sql, QStringLiteral("SELECT DISTINCT MOL.ModelType, MOL_TYPE.Description FROM dbModel MOL, "
                                      "dbModelType MOL_TYPE WHERE ")
                           + QLatin1String(c.condition)
                           + QStringLiteral(" AND  MOL.ModelType = MOL_TYPE.ModelType ORDER BY MOL_TYPE.Description ASC"))
            << c.condition;
        EXPECT_EQ(paramsText(params), QLatin1String(c.params));
    }

    // The object-side lists narrow by the model types when some but not all are checked.
    w.rdbGroup->setChecked(true);
    for (int code : {20, 150}) {
        auto* item = new QListWidgetItem(QString::number(code), w.clbModType);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(code == 150 ? Qt::Checked : Qt::Unchecked);
        w.ModTypeCode << code;
    }
    kSqlParams params;
    EXPECT_EQ(w.FObjectTypesSQL(params, {23, 190}),
              QStringLiteral("SELECT DISTINCT OBJ.ObjectType, OBJ_TYPE.Description FROM (SELECT DISTINCT OBJ.ObjectType "
                             "FROM dbModel MOL, dbObject OBJ, dbObjectOcc OBJ_OCC WHERE MOL.GroupID = :ScopeGroupID AND "
                             "MOL.ModelType IN (150) AND  MOL.ModelID = OBJ_OCC.ModelID AND  OBJ_OCC.ObjectID = "
                             "OBJ.ObjectID AND  OBJ.ObjectType + 0 IN (23,190) LIMIT 2) OBJ, dbObjectType OBJ_TYPE WHERE OBJ.ObjectType = OBJ_TYPE.ObjectType "
                             "ORDER BY OBJ_TYPE.Description ASC"));
    params.clear();
    EXPECT_EQ(w.FCxnTypesSQL(params),
              QStringLiteral("SELECT DISTINCT CXN.ConnectorType, CXN_TYPE.Description FROM (SELECT DISTINCT "
                             "CXN.ConnectorType FROM dbModel MOL, dbConnector CXN, dbConnectorOcc CXN_OCC WHERE "
                             "MOL.GroupID = :ScopeGroupID AND MOL.ModelType IN (150) AND  MOL.ModelID = CXN_OCC.ModelID "
                             "AND  CXN_OCC.ConnectorID = CXN.ConnectorID) CXN, dbConnectorType CXN_TYPE WHERE "
                             "CXN.ConnectorType = CXN_TYPE.ConnectorType ORDER BY CXN_TYPE.Description ASC"));
    params.clear();
    EXPECT_EQ(w.FSingleObjectsSQL(11, params),
              QStringLiteral("SELECT OBJ.ObjectID, OBJ.Name FROM (SELECT OBJ_OCC.ObjectID FROM dbModel "
                             "MOL, dbObjectOcc OBJ_OCC WHERE MOL.GroupID = :ScopeGroupID AND MOL.ModelType IN (150) AND  "
                             "MOL.ModelID = OBJ_OCC.ModelID GROUP BY OBJ_OCC.ObjectID) OBJ_OCC, dbObject OBJ WHERE "
                             "OBJ_OCC.ObjectID = OBJ.ObjectID AND  OBJ.ObjectType + 0 = :ObjectType"));
    EXPECT_EQ(paramsText(params), QStringLiteral("ObjectType=11;ScopeGroupID=G1"));
    // Every model type checked narrows nothing.
    w.clbModType->item(0)->setCheckState(Qt::Checked);
    QString list;
    EXPECT_FALSE(w.FModTypeInList(list));
    EXPECT_EQ(list, QString());
    EXPECT_EQ(w.FCxnTypeHintSQL(true),
              QStringLiteral("SELECT DISTINCT OBJ_TYPE.Description FROM dbObjectType OBJ_TYPE WHERE CASE WHEN EXISTS "
                             "(SELECT 1 FROM dbObject OBJ, dbConnector CXN WHERE OBJ.ObjectType = OBJ_TYPE.ObjectType AND  "
                             "CXN.ObjectIDOrigin = OBJ.ObjectID AND  CXN.ConnectorType = :ConnectorType) THEN 1 ELSE 0 END = 1"));
    EXPECT_TRUE(w.FFreeFieldLabelsSQL().startsWith(
        QStringLiteral("SELECT OBJ.FreeText01Label, OBJ.FreeText02Label, ")));
    EXPECT_TRUE(w.FFreeFieldLabelsSQL().endsWith(
        QStringLiteral("OBJ.FreeValue40Label FROM dbObjectType OBJ WHERE OBJ.ObjectType = :ObjectType")));
}

namespace {

class WizardListsDb : public ::testing::TestWithParam<DbBackend>
{
};

// The descriptions of the types an independent statement finds in the models, sorted.
QStringList typesIn(WizardWorld& pWorld, const char* pKind, const QStringList& pModels)
{
    QStringList marks;
    for (int i = 0; i < pModels.size(); ++i)
        marks << QStringLiteral("?");
    QList<QVariant> values;
    for (const QString& id : pModels)
        values << id;
    const QString in = marks.join(u',');
    QString sql;
    if (qstrcmp(pKind, "model") == 0)
        sql = QStringLiteral("SELECT DISTINCT t.Description FROM dbModel m JOIN dbModelType t ON t.ModelType = "
                             "m.ModelType WHERE m.ModelID IN (%1) ORDER BY t.Description");
    else if (qstrcmp(pKind, "object") == 0)
        sql = QStringLiteral("SELECT DISTINCT t.Description FROM dbObjectOcc s JOIN dbObject o ON o.ObjectID = "
                             "s.ObjectID JOIN dbObjectType t ON t.ObjectType = o.ObjectType WHERE s.ModelID IN (%1) "
                             "ORDER BY t.Description");
    else
        sql = QStringLiteral("SELECT DISTINCT t.Description FROM dbConnectorOcc s JOIN dbConnector c ON c.ConnectorID = "
                             "s.ConnectorID JOIN dbConnectorType t ON t.ConnectorType = c.ConnectorType WHERE "
                             "s.ModelID IN (%1) ORDER BY t.Description");
    QStringList result = pWorld.rows(sql.arg(in), values);
    for (QString& line : result)
        line = kfgNormalizeText(line);
    return result;
}

// The models of the world's first group, and those of its whole project.
QStringList northModels(WizardWorld& pWorld)
{
    QStringList models;
    for (const char* name : {"Alta", "Alta detalle", "Alta fino", "FAD alta"})
        models << pWorld.ids.value(QLatin1String(name));
    return models;
}

QStringList projectModels(WizardWorld& pWorld)
{
    return northModels(pWorld) << pWorld.ids.value(QStringLiteral("Cobro")) << pWorld.ids.value(QStringLiteral("Cobro 2"));
}

// The wizard given pSource, shown and exposed.
bool showFrom(WizardWorld& pWorld, TfrmWizardProcess& pWizard, const QString& pSource)
{
    if (!pWorld.source(pWizard, pSource))
        return false;
    pWizard.show();
    return QTest::qWaitForWindowExposed(&pWizard);
}

// The relationship list shows the types of pModels, each with its code and its hint.
void expectCxnTypes(TfrmWizardProcess& pWizard, WizardWorld& pWorld, const QStringList& pModels, const std::string& pStep)
{
    EXPECT_EQ(listTexts(pWizard.clbCxnType), typesIn(pWorld, "connector", pModels)) << pStep;
    EXPECT_EQ(pWizard.CxnTypeCode.size(), pWizard.clbCxnType->count()) << pStep;
    EXPECT_EQ(pWizard.CxnTypeHint.size(), pWizard.clbCxnType->count()) << pStep;
}

// Counts, while it lives, the statements that read relationship occurrences, and those of them
// that read a whole list (with the types' names).
struct OccurrenceReads
{
    OccurrenceReads()
    {
        adoSetStatementObserver([this](const AdoStatementEvent& pEvent) {
            if (pEvent.Returned || !pEvent.Text.contains(QLatin1String("dbConnectorOcc CXN_OCC")))
                return;
            ++reads;
            if (pEvent.Text.contains(QLatin1String("CXN_TYPE")))
                ++wholeLists;
        });
    }
    ~OccurrenceReads() { adoSetStatementObserver(nullptr); }
    OccurrenceReads(const OccurrenceReads&) = delete;
    OccurrenceReads& operator=(const OccurrenceReads&) = delete;
    int reads = 0;
    int wholeLists = 0;
};

}  // namespace

TEST_P(WizardListsDb, ListsHoldWhatTheScopeHolds)
{
    WizardWorld world(GetParam());
    ASSERT_EQ(world.problem(), QString());
    TfrmWizardProcess w(&world.Services);
    const QString alta = world.ids.value(QStringLiteral("Alta"));
    // The model and those below it: the whole first group.
    const struct { const char* name; QRadioButton* radio; QStringList models; } cases[] = {
        {"project", w.rdbDatabase, projectModels(world)},
        {"group", w.rdbGroup, northModels(world)},
        {"model and below", w.rdbModelList, northModels(world)},
        {"single model", w.rdbModelSingle, {alta}},
    };
    ASSERT_TRUE(showFrom(world, w, alta));
    // The first source loads the lists for the scope it picks: the single model.
    EXPECT_TRUE(w.rdbModelSingle->isChecked());
    // Under the object report the relationship lists wait for the relationship report, and are
    // then the scope's, never those of the scope before; under the relationship report each
    // scope loads them at once.
    for (const bool objectReport : {true, false}) {
        wizardtest::clickRadio(objectReport ? w.rdbReportTypeObj : w.rdbReportTypeCxn);
        for (const auto& c : cases) {
            const std::string step = std::string(c.name) + (objectReport ? ", object report" : ", relationship report");
            wizardtest::clickRadio(c.radio);
            EXPECT_TRUE(c.radio->isChecked()) << step;
            EXPECT_EQ(listTexts(w.clbModType), typesIn(world, "model", c.models)) << step;
            EXPECT_EQ(listTexts(w.clbObjType), typesIn(world, "object", c.models)) << step;
            EXPECT_EQ(w.ModTypeCode.size(), w.clbModType->count());
            if (objectReport) {
                EXPECT_EQ(w.clbCxnType->count(), 0) << step;
                wizardtest::clickRadio(w.rdbReportTypeCxn);
                expectCxnTypes(w, world, c.models, step);
                wizardtest::clickRadio(w.rdbReportTypeObj);
                expectCxnTypes(w, world, c.models, step + ", back to objects");
            } else {
                expectCxnTypes(w, world, c.models, step);
            }
        }
    }
    w.hide();
}

// A scope chosen again while the window stays open, with the same model-type marks, shows the
// relationship types it showed without reading its occurrences again; each other scope or mark
// reads its own. The window shown again reads them afresh, a relationship another user added
// meanwhile included.
TEST_P(WizardListsDb, AScopeChosenAgainShowsItsRelationshipTypesWithoutReadingThemAgain)
{
    WizardWorld world(GetParam());
    ASSERT_EQ(world.problem(), QString());
    TfrmWizardProcess w(&world.Services);
    const auto id = [&](const char* pName) { return world.ids.value(QLatin1String(pName)); };
    const QStringList north = northModels(world);
    const QStringList project = projectModels(world);
    ASSERT_TRUE(showFrom(world, w, id("Alta")));
    OccurrenceReads watch;
    int& reads = watch.reads;
    // Whether the step read relationship occurrences (unasked: -1).
    int before = 0;
    const auto expectList = [&](const QStringList& pModels, int pRead, const std::string& pStep) {
        expectCxnTypes(w, world, pModels, pStep);
        if (pRead >= 0) {
            EXPECT_EQ(reads > before, pRead == 1) << pStep;
        }
        before = reads;
    };
    wizardtest::clickRadio(w.rdbDatabase);
    wizardtest::clickRadio(w.rdbReportTypeCxn);
    expectList(project, -1, "relationship report");
    wizardtest::clickRadio(w.rdbGroup);
    expectList(north, 1, "group");
    wizardtest::clickRadio(w.rdbDatabase);
    expectList(project, 0, "project again");
    wizardtest::clickRadio(w.rdbGroup);
    expectList(north, 0, "group again");
    wizardtest::clickRadio(w.rdbDatabase);
    before = reads;
    const int cobroType = w.ModTypeCode.indexOf(150);
    ASSERT_GE(cobroType, 0);
    clickCheck(w.clbModType, cobroType);
    expectList({id("Alta"), id("Alta fino"), id("Cobro 2")}, 1, "one model type");
    clickCheck(w.clbModType, cobroType);
    expectList(project, 0, "no model type");
    EXPECT_TRUE(wizardtest::idleUntilHints(w));

    // Another user relates two objects of the first Cobro by a third type.
    int third = 0;
    for (const QString& code : world.column(QStringLiteral("SELECT ConnectorType FROM dbConnectorType ORDER BY 1")))
        if (third == 0 && code.toInt() != WizardWorld::Ejecuta && code.toInt() != WizardWorld::Soporta)
            third = code.toInt();
    ASSERT_GT(third, 0) << world.column(QStringLiteral("SELECT ConnectorType FROM dbConnectorType")).join(u',').toStdString();
    world.relate(id("Registrar pedido"), id("Pagar"), third, id("Cobro"));
    w.hide();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    wizardtest::clickRadio(w.rdbGroup);
    expectList(north, 1, "group, shown again");
    wizardtest::clickRadio(w.rdbDatabase);
    expectList(project, 1, "project, shown again");
    EXPECT_TRUE(w.CxnTypeCode.contains(third));
    w.hide();
}

// Behind the object report, the relationship types of each scope and model-type mark are read a
// few models at a time while the window waits for the user: choosing the relationship report
// then shows exactly the scope's types without reading an occurrence. Chosen while that reading
// is under way, it shows the scope's types all the same.
TEST_P(WizardListsDb, RelationshipTypesReadBehindTheObjectReportAreTheScopes)
{
    WizardWorld world(GetParam());
    ASSERT_EQ(world.problem(), QString());
    TfrmWizardProcess w(&world.Services);
    const auto id = [&](const char* pName) { return world.ids.value(QLatin1String(pName)); };
    const QStringList north = northModels(world);
    const QStringList project = projectModels(world);
    ASSERT_TRUE(showFrom(world, w, id("Alta")));
    OccurrenceReads watch;
    const int& reads = watch.reads;
    const int& wholeLists = watch.wholeLists;
    const auto idle = [&] {
        for (int i = 0; i < 2000 && w.FCxnTypesAheadPending(); ++i)
            QTest::qWait(5);
        return !w.FCxnTypesAheadPending();
    };
    const struct { const char* name; QRadioButton* radio; bool marked; QStringList models; } steps[] = {
        {"single model", w.rdbModelSingle, false, {id("Alta")}},
        {"project", w.rdbDatabase, false, project},
        {"group", w.rdbGroup, false, north},
        {"model and below", w.rdbModelList, false, north},
        {"project, one model type", w.rdbDatabase, true, {id("Alta"), id("Alta fino"), id("Cobro 2")}},
    };
    for (const auto& step : steps) {
        w.CxnAheadSliceModels = 1;
        const int start = reads;
        wizardtest::clickRadio(step.radio);
        if (step.marked) {
            const int type = w.ModTypeCode.indexOf(150);
            ASSERT_GE(type, 0);
            clickCheck(w.clbModType, type);
        }
        EXPECT_EQ(w.clbCxnType->count(), 0) << step.name;
        ASSERT_TRUE(idle()) << step.name;
        if (step.models.size() > 2) {
            EXPECT_GE(reads - start, 2) << step.name << ": a slice of models at a time";
        }
        const int before = reads;
        wizardtest::clickRadio(w.rdbReportTypeCxn);
        EXPECT_EQ(reads, before) << step.name;
        expectCxnTypes(w, world, step.models, step.name);
        wizardtest::clickRadio(w.rdbReportTypeObj);
    }

    // A new showing reads again; the relationship report chosen after the reading has read the
    // scope's models only (the whole list is read then), or some of them: what was read is kept
    // and the rest is read in one statement, however little was read before.
    for (const int calls : {1, 2, 3}) {
        w.hide();
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        w.CxnAheadSliceModels = 1;
        wizardtest::clickRadio(w.rdbGroup);
        wizardtest::clickRadio(w.rdbDatabase);
        w.tmrCxnTypesAhead->stop();
        // The project's six models: read, then a slice of one and one of two.
        for (int call = 0; call < calls; ++call)
            w.FReadCxnTypesAhead();
        const int before = wholeLists;
        const int readBefore = reads;
        wizardtest::clickRadio(w.rdbReportTypeCxn);
        EXPECT_EQ(wholeLists - before, calls == 1 ? 1 : 0) << calls;
        EXPECT_EQ(reads - readBefore, 1) << calls;
        EXPECT_FALSE(w.FCxnTypesAheadPending()) << calls;
        expectCxnTypes(w, world, project, std::to_string(calls) + " calls");
        wizardtest::clickRadio(w.rdbReportTypeObj);
    }
    w.hide();
}

// The relationship-type list holds what joining every occurrence of the scope to its
// relationship and the relationship's type finds, read at once or ahead behind the object report
// (whole or stopped midway): a relationship of another project's group shown in the scope, one
// of the scope's groups shown only in another project, and, compared as the engine compares ids,
// an occurrence naming its relationship in other capitals or with blanks after it, and one id
// defined twice, in other capitals, in the scope's group and in another project's.
TEST_P(WizardListsDb, RelationshipTypesHoldWhatEveryOccurrenceJoinedFinds)
{
    WizardWorld world(GetParam());
    ASSERT_EQ(world.problem(), QString());
    const bool server = GetParam() == DbBackend::MariaDB;
    const auto id = [&](const char* pName) { return world.ids.value(QLatin1String(pName)); };
    // Types of a description of their own: the list's order among equal descriptions is the
    // engine's.
    QList<int> free;
    for (const QString& code : world.column(QStringLiteral("SELECT ConnectorType FROM dbConnectorType T WHERE (SELECT "
                                                           "COUNT(*) FROM dbConnectorType D WHERE D.Description = "
                                                           "T.Description) = 1 ORDER BY 1")))
        if (code.toInt() != WizardWorld::Ejecuta && code.toInt() != WizardWorld::Soporta && free.size() < 6)
            free << code.toInt();
    ASSERT_EQ(free.size(), 6);
    const int elsewhere = free[0], onlyAway = free[1], capitals = free[2], padded = free[3], twinHere = free[4],
              twinAway = free[5];
    world.bulk([&] {
        const QString away = world.repository(world.otherProject);
        const auto relate = [&](const QString& pGroup, int pType, const QString& pModel) {
            const QString from = world.addObject(QStringLiteral("Desde %1").arg(pType), 11, pGroup);
            const QString to = world.addObject(QStringLiteral("Hasta %1").arg(pType), 11, pGroup);
            const QString cxn = world.connector(pGroup, from, to);
            world.exec(QStringLiteral("UPDATE dbConnector SET ConnectorType = ? WHERE ConnectorID = ?"), {pType, cxn});
            const QString occ = world.connectorOcc(cxn, pModel, world.place(from, pModel), world.place(to, pModel));
            return std::make_pair(cxn, occ);
        };
        relate(away, elsewhere, id("Alta"));
        relate(world.north, onlyAway, id("Ajeno"));
        const auto spelt = relate(world.north, capitals, id("Alta"));
        ASSERT_NE(spelt.first, spelt.first.toLower());
        world.exec(QStringLiteral("UPDATE dbConnectorOcc SET ConnectorID = ? WHERE ConnectorOccID = ?"),
                   {spelt.first.toLower(), spelt.second});
        const auto blanks = relate(world.north, padded, id("Alta detalle"));
        world.exec(QStringLiteral("UPDATE dbConnectorOcc SET ConnectorID = ? WHERE ConnectorOccID = ?"),
                   {blanks.first + QStringLiteral("  "), blanks.second});
        const auto here = relate(world.north, twinHere, id("Alta"));
        const auto twin = relate(away, twinAway, id("Ajeno"));
        world.exec(QStringLiteral("DELETE FROM dbConnectorOcc WHERE ConnectorOccID = ?"), {twin.second});
        world.exec(QStringLiteral("UPDATE dbConnector SET ConnectorID = ? WHERE ConnectorID = ?"),
                   {here.first.toLower(), twin.first});
    });
    TfrmWizardProcess w(&world.Services);
    ASSERT_TRUE(showFrom(world, w, id("Alta")));
    const auto joined = [&] {
        kSqlParams params;
        QString list;
        const QString narrowing = w.FModTypeInList(list) ? QStringLiteral("MOL.ModelType IN (") + list + QStringLiteral(") AND ")
                                                         : QString();
        const QString sql = QStringLiteral("SELECT DISTINCT CXN.ConnectorType, CXN_TYPE.Description FROM dbModel MOL, "
                                           "dbConnector CXN, dbConnectorOcc CXN_OCC, dbConnectorType CXN_TYPE WHERE ")
                            + w.FScopeCondition(params) + QStringLiteral(" AND ") + narrowing
                            + QStringLiteral(" MOL.ModelID = CXN_OCC.ModelID AND CXN_OCC.ConnectorID = CXN.ConnectorID AND "
                                             "CXN.ConnectorType = CXN_TYPE.ConnectorType ORDER BY CXN_TYPE.Description ASC");
        QStringList rows;
        EXPECT_TRUE(kfgQueryOpen(w.pQueryLists, sql, params));
        for (w.pQueryLists->First(); !w.pQueryLists->Eof(); w.pQueryLists->Next())
            rows << QString::number(w.pQueryLists->Fields(0)->AsInteger()) + u'|'
                        + kfgNormalizeText(kfgVariantToString(w.pQueryLists->Fields(1)->Value()));
        w.pQueryLists->Close();
        return rows;
    };
    const auto shown = [&] {
        QStringList rows;
        for (int row = 0; row < w.clbCxnType->count(); ++row)
            rows << QString::number(w.CxnTypeCode.value(row, -1)) + u'|' + w.clbCxnType->item(row)->text();
        return rows;
    };
    // How the list is read: at once under the relationship report, ahead to its end, or ahead
    // stopped after its first slice of one model.
    enum class Read { AtOnce, Ahead, Midway };
    const struct { const char* name; QRadioButton* radio; bool marked; } steps[] = {
        {"project", w.rdbDatabase, false}, {"group", w.rdbGroup, false}, {"model and below", w.rdbModelList, false},
        {"single model", w.rdbModelSingle, false}, {"project, one model type", w.rdbDatabase, true},
    };
    for (const Read read : {Read::AtOnce, Read::Ahead, Read::Midway}) {
        // A fresh showing forgets the lists kept.
        w.hide();
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        wizardtest::clickRadio(w.rdbModelSingle);
        wizardtest::clickRadio(read == Read::AtOnce ? w.rdbReportTypeCxn : w.rdbReportTypeObj);
        for (const auto& step : steps) {
            const std::string at = std::string(step.name) + (read == Read::AtOnce ? ", at once" : read == Read::Ahead ? ", ahead" : ", midway");
            w.CxnAheadSliceModels = 1;
            wizardtest::clickRadio(step.radio);
            if (step.marked) {
                const int type = w.ModTypeCode.indexOf(150);
                ASSERT_GE(type, 0);
                clickCheck(w.clbModType, type);
            }
            if (read == Read::Ahead) {
                for (int i = 0; i < 2000 && w.FCxnTypesAheadPending(); ++i)
                    QTest::qWait(5);
                ASSERT_FALSE(w.FCxnTypesAheadPending()) << at;
            } else if (read == Read::Midway) {
                w.tmrCxnTypesAhead->stop();
                w.FReadCxnTypesAhead();
                w.FReadCxnTypesAhead();
            }
            if (read != Read::AtOnce)
                wizardtest::clickRadio(w.rdbReportTypeCxn);
            EXPECT_EQ(shown(), joined()) << at;
            if (qstrcmp(step.name, "project") == 0) {
                const auto has = [&](int pCode) { return w.CxnTypeCode.contains(pCode); };
                EXPECT_TRUE(has(elsewhere)) << at;
                EXPECT_FALSE(has(onlyAway)) << at;
                EXPECT_TRUE(has(twinHere)) << at;
                EXPECT_EQ(has(capitals), server) << at;
                EXPECT_EQ(has(padded), server) << at;
                EXPECT_EQ(has(twinAway), server) << at;
            }
            if (read != Read::AtOnce)
                wizardtest::clickRadio(w.rdbReportTypeObj);
            if (step.marked) {
                const int type = w.ModTypeCode.indexOf(150);
                clickCheck(w.clbModType, type);
            }
        }
    }
    w.hide();
}

// Model-type marks set under the object report, after the relationship lists were shown,
// narrow the relationship lists that the relationship report shows next; the hints follow.
TEST_P(WizardListsDb, RelationshipListsLoadedLaterFollowTheModelTypeMarks)
{
    WizardWorld world(GetParam());
    ASSERT_EQ(world.problem(), QString());
    TfrmWizardProcess w(&world.Services);
    ASSERT_TRUE(showFrom(world, w, world.projectId));
    wizardtest::clickRadio(w.rdbReportTypeCxn);
    ASSERT_GT(w.clbCxnType->count(), 0);
    wizardtest::clickRadio(w.rdbReportTypeObj);
    const int fad = w.ModTypeCode.indexOf(21);
    ASSERT_GE(fad, 0);
    clickCheck(w.clbModType, fad);
    EXPECT_EQ(w.clbCxnType->count(), 0);
    wizardtest::clickRadio(w.rdbReportTypeCxn);
    const QStringList fadTypes = typesIn(world, "connector", {world.ids.value(QStringLiteral("FAD alta"))});
    const QStringList projectTypes = typesIn(world, "connector", world.rows(QStringLiteral(
        "SELECT ModelID FROM dbModel WHERE GroupID IN (SELECT GroupID FROM dbGroup WHERE DatabaseID = ?)"), {world.projectId}));
    ASSERT_NE(fadTypes, projectTypes);
    EXPECT_EQ(listTexts(w.clbCxnType), fadTypes);
    EXPECT_EQ(w.CxnTypeHint.size(), w.clbCxnType->count());
    // Unmarked under the relationship report: reloaded at once for the whole project.
    clickCheck(w.clbModType, fad);
    EXPECT_TRUE(checkedTexts(w.clbModType).isEmpty());
    EXPECT_EQ(listTexts(w.clbCxnType), projectTypes);
    EXPECT_EQ(w.CxnTypeHint.size(), w.clbCxnType->count());
    w.hide();
}

// A scope that shows every type the repository's definitions have, read first through
// occurrences of types without a row of their own: the lists still name every type the scope
// shows (a gathering that counted the row-less types towards all it looks for would stop
// before it met the known ones).
TEST_P(WizardListsDb, EveryTypeInUseIsListedAfterTypesWithoutARow)
{
    WizardWorld world(GetParam());
    ASSERT_EQ(world.problem(), QString());
    QString todo;
    world.bulk([&] {
        const QString project = world.project(QStringLiteral("Completo"));
        const QString group = world.group(project, QStringLiteral("Todo"));
        QTreeWidgetItem* projectNode = kfgTreeAddNodeID(&world.tree, nullptr, QStringLiteral("Completo"), project);
        world.nodes.insert(project, projectNode);
        world.nodes.insert(group, kfgTreeAddNodeID(&world.tree, projectNode, QStringLiteral("Todo"), group));
        todo = world.addModel(group, QString(), 1, QStringLiteral("Todo"), 20);
        const QString sinTipo = world.addObject(QStringLiteral("Sin tipo"), 9876, group);
        const QString otroSinTipo = world.addObject(QStringLiteral("Otro sin tipo"), 9877, group);
        world.relate(sinTipo, otroSinTipo, 9999, todo);
        QStringList known;
        for (int type : {11, 16, 190, 30, 23})
            known << world.addObject(QStringLiteral("Tipo %1").arg(type), type, group);
        world.relate(known.at(0), known.at(1), WizardWorld::Ejecuta, todo);
        world.relate(known.at(2), known.at(3), WizardWorld::Soporta, todo);
        world.place(known.at(4), todo);
    });
    TfrmWizardProcess w(&world.Services);
    ASSERT_TRUE(showFrom(world, w, todo));
    wizardtest::clickRadio(w.rdbReportTypeCxn);
    for (QRadioButton* scope : {w.rdbModelSingle, w.rdbDatabase}) {
        wizardtest::clickRadio(scope);
        ASSERT_TRUE(scope->isChecked());
        EXPECT_EQ(listTexts(w.clbObjType).size(), 5);
        EXPECT_EQ(listTexts(w.clbObjType), typesIn(world, "object", {todo}));
        EXPECT_EQ(listTexts(w.clbCxnType), (QStringList{QStringLiteral("Ejecuta"), QStringLiteral("Soporta")}));
        EXPECT_EQ(w.CxnTypeHint.size(), 2);
    }
    w.hide();
}

// Model-type check marks narrow the object and relationship types; all checked is as none.
TEST_P(WizardListsDb, ModelTypeChecksNarrowTheTypeLists)
{
    WizardWorld world(GetParam());
    ASSERT_EQ(world.problem(), QString());
    TfrmWizardProcess w(&world.Services);
    ASSERT_TRUE(world.source(w, world.projectId));
    ASSERT_TRUE(w.rdbDatabase->isChecked());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    wizardtest::clickRadio(w.rdbReportTypeCxn);
    const QStringList allObjects = listTexts(w.clbObjType);
    const QStringList allCxn = listTexts(w.clbCxnType);
    ASSERT_FALSE(allCxn.isEmpty());
    const int fad = w.ModTypeCode.indexOf(21);
    ASSERT_GE(fad, 0);
    clickCheck(w.clbModType, fad);
    ASSERT_EQ(checkedTexts(w.clbModType).size(), 1);
    EXPECT_EQ(listTexts(w.clbObjType), typesIn(world, "object", {world.ids.value(QStringLiteral("FAD alta"))}));
    EXPECT_EQ(listTexts(w.clbCxnType), typesIn(world, "connector", {world.ids.value(QStringLiteral("FAD alta"))}));
    QTest::mouseClick(w.btnSelectAllModel, Qt::LeftButton);
    EXPECT_EQ(checkedTexts(w.clbModType).size(), w.clbModType->count());
    EXPECT_EQ(listTexts(w.clbObjType), allObjects);
    EXPECT_EQ(listTexts(w.clbCxnType), allCxn);
    QTest::mouseClick(w.btnSelectNoneModel, Qt::LeftButton);
    EXPECT_TRUE(checkedTexts(w.clbModType).isEmpty());
    EXPECT_EQ(listTexts(w.clbObjType), allObjects);
    w.hide();
}

// One object type checked offers its objects of the scope by name after a blank item; a second
// type empties and disables the list again.
TEST_P(WizardListsDb, SingleObjectListFollowsOneCheckedObjectType)
{
    WizardWorld world(GetParam());
    ASSERT_EQ(world.problem(), QString());
    TfrmWizardProcess w(&world.Services);
    ASSERT_TRUE(world.source(w, world.north));
    ASSERT_TRUE(w.rdbGroup->isChecked());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const int activity = w.ObjTypeCode.indexOf(11);
    const int system = w.ObjTypeCode.indexOf(30);
    ASSERT_GE(activity, 0);
    ASSERT_GE(system, 0);
    EXPECT_FALSE(w.cboSingleObject->isEnabled());
    clickCheck(w.clbObjType, activity);
    EXPECT_TRUE(w.cboSingleObject->isEnabled());
    QStringList items;
    for (int i = 0; i < w.cboSingleObject->count(); ++i)
        items << w.cboSingleObject->itemText(i);
    EXPECT_EQ(items, (QStringList{QString(), QStringLiteral("Archivar"), QStringLiteral("Registrar pedido")}));
    EXPECT_EQ(w.cboSingleObject->currentIndex(), 0);
    EXPECT_EQ(w.SingleObjectCount, 2);
    EXPECT_EQ(w.SingleObjectID.value(2), world.ids.value(QStringLiteral("Registrar pedido")));
    clickCheck(w.clbObjType, system);
    EXPECT_FALSE(w.cboSingleObject->isEnabled());
    EXPECT_EQ(w.cboSingleObject->count(), 0);
    w.hide();
}

// The single-object list of every scope and object type, with and without a model-type mark,
// holds the rows the statement that joins every occurrence to its definition returns, names in
// the same order: among them an object placed in several models and one defined in the other
// project, two objects of one name, two definitions of one id with different names and two with
// the same name, and, which only a server finds equal, an occurrence naming its object's id in
// other letters, a definition whose id has a trailing blank, objects whose names differ only in
// letter case or accents, and two definitions of one id whose names differ so. Where the server
// finds names equal, which of them it keeps and their order among themselves are its own: names
// are compared by the database's keys.
TEST_P(WizardListsDb, SingleObjectListsHoldWhatEveryOccurrenceJoinedFinds)
{
    WizardWorld world(GetParam());
    ASSERT_EQ(world.problem(), QString());
    const bool server = GetParam() == DbBackend::MariaDB;
    const auto id = [&](const char* pName) { return world.ids.value(QLatin1String(pName)); };
    world.bulk([&] {
        const QString aprobar = id("Aprobar");
        const QString otro = world.addObject(QStringLiteral("Aprobar"), 190);
        world.place(otro, id("Alta"));
        world.place(otro, id("Cobro"));
        const QString revisar = world.addObject(QStringLiteral("Revisar"), 190, world.repository(world.otherProject));
        world.place(revisar, id("Cobro 2"));
        for (const char* name : {"Revisar bis", "Revisar"}) {
            const QString twin = world.addObject(QLatin1String(name), 190);
            world.exec(QStringLiteral("UPDATE dbObject SET ObjectID = ? WHERE ObjectID = ?"), {revisar, twin});
        }
        const QString spelled = world.place(aprobar, id("Cobro 2"));
        world.exec(QStringLiteral("UPDATE dbObjectOcc SET ObjectID = ? WHERE ObjectOccID = ?"),
                   {aprobar.toLower(), spelled});
        const QString firmar = world.addObject(QStringLiteral("Firmar"), 190);
        world.place(firmar, id("Alta detalle"));
        const QString padded = world.addObject(QStringLiteral("Firmar"), 190);
        world.exec(QStringLiteral("UPDATE dbObject SET ObjectID = ? WHERE ObjectID = ?"), {firmar + u' ', padded});
        for (const QString& name : {QStringLiteral("Cerrar"), QStringLiteral("cerrar"), S(u"Cérrar"), QStringLiteral("Cerrar ")})
            world.place(world.addObject(name, 190), id("Alta"));
        const QString validar = world.addObject(QStringLiteral("Validar"), 190);
        world.place(validar, id("Alta"));
        for (const QString& name : {QStringLiteral("VALIDAR"), S(u"Válidar"), QStringLiteral("Validar")}) {
            const QString twin = world.addObject(name, 190);
            world.exec(QStringLiteral("UPDATE dbObject SET ObjectID = ? WHERE ObjectID = ?"), {validar, twin});
        }
    });
    TfrmWizardProcess w(&world.Services);
    ASSERT_TRUE(showFrom(world, w, id("Alta")));
    // Ids as the engine compares them.
    const auto fold = [&](QString pId) {
        if (!server)
            return pId;
        while (pId.endsWith(u' '))
            pId.chop(1);
        return pId.toLower();
    };
    AdoCollation collation(*w.pQueryLists->Connection());
    const auto nameKey = [&](const QString& pName) {
        const QString key = collation.cKey(pName);
        return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(key.utf16()), key.size() * 2).toHex());
    };
    const auto joined = [&](int pType, QStringList& pNames) {
        kSqlParams params;
        QString list;
        const QString narrowing = w.FModTypeInList(list) ? QStringLiteral("MOL.ModelType IN (") + list + QStringLiteral(") AND ")
                                                         : QString();
        const QString sql = QStringLiteral("SELECT DISTINCT OBJ.ObjectID, OBJ.Name FROM dbModel MOL, dbObject OBJ, "
                                           "dbObjectOcc OBJ_OCC WHERE ")
                            + w.FScopeCondition(params) + QStringLiteral(" AND ") + narrowing
                            + QStringLiteral(" MOL.ModelID = OBJ_OCC.ModelID AND OBJ_OCC.ObjectID = OBJ.ObjectID AND "
                                             "OBJ.ObjectType = :ObjectType ORDER BY OBJ.Name ASC");
        params.append({QStringLiteral("ObjectType"), pType});
        QStringList rows;
        pNames.clear();
        EXPECT_TRUE(kfgQueryOpen(w.pQueryLists, sql, params));
        for (w.pQueryLists->First(); !w.pQueryLists->Eof(); w.pQueryLists->Next()) {
            const QString name = kfgNormalizeText(kfgVariantToString(w.pQueryLists->Fields(1)->Value()));
            rows << fold(w.pQueryLists->Fields(0)->AsString()) + u'|' + nameKey(name);
            pNames << nameKey(name);
        }
        w.pQueryLists->Close();
        rows.sort();
        return rows;
    };
    const struct { const char* name; QRadioButton* radio; bool marked; } steps[] = {
        {"project", w.rdbDatabase, false}, {"group", w.rdbGroup, false}, {"model and below", w.rdbModelList, false},
        {"single model", w.rdbModelSingle, false}, {"project, one model type", w.rdbDatabase, true},
    };
    int checked = 0;
    for (const auto& step : steps) {
        wizardtest::clickRadio(step.radio);
        if (step.marked) {
            const int type = w.ModTypeCode.indexOf(150);
            ASSERT_GE(type, 0);
            clickCheck(w.clbModType, type);
        }
        for (int row = 0; row < w.clbObjType->count(); ++row) {
            const std::string at = std::string(step.name) + ", type " + std::to_string(w.ObjTypeCode.value(row));
            clickCheck(w.clbObjType, row);
            ASSERT_TRUE(w.cboSingleObject->isEnabled()) << at;
            QStringList shown, names;
            for (int item = 1; item < w.cboSingleObject->count(); ++item) {
                shown << fold(w.SingleObjectID.value(item)) + u'|' + nameKey(w.cboSingleObject->itemText(item));
                names << nameKey(w.cboSingleObject->itemText(item));
            }
            shown.sort();
            QStringList expectedNames;
            EXPECT_EQ(shown, joined(w.ObjTypeCode.value(row), expectedNames)) << at;
            EXPECT_EQ(names, expectedNames) << at;
            if (w.ObjTypeCode.value(row) == 190)
                checked += int(shown.size());
            clickCheck(w.clbObjType, row);
        }
    }
    // The objects made for this test reached the lists.
    EXPECT_GE(checked, server ? 8 + 5 : 8 + 7);
    w.hide();
}

// The free-field rows show the labels of the one object type in question; empty labels are
// marked; a type without labels row or several types bring the defaults back.
TEST_P(WizardListsDb, FreeFieldCaptionsFollowTheObjectType)
{
    WizardWorld world(GetParam());
    ASSERT_EQ(world.problem(), QString());
    QStringList empty;
    for (const char* kind : {"Text", "Value"})
        for (int i : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37,
                      38, 39, 40})
            empty << QStringLiteral("Free%1%2Label = ''").arg(QLatin1String(kind)).arg(i, 2, 10, QLatin1Char('0'));
    for (int type : {11, 30})
        world.exec(QStringLiteral("UPDATE dbObjectType SET ") + empty.join(QStringLiteral(", "))
                   + QStringLiteral(" WHERE ObjectType = ?"), {type});
    world.exec(QStringLiteral("UPDATE dbObjectType SET FreeText01Label = ?, FreeValue40Label = ? WHERE ObjectType = 30"),
               {S(u"Versión del sistema"), QStringLiteral("Usuarios")});
    TfrmWizardProcess w(&world.Services);
    // The first Cobro holds one object type only: its labels show, checked or not.
    ASSERT_TRUE(world.source(w, world.ids.value(QStringLiteral("Cobro"))));
    ASSERT_EQ(w.clbObjType->count(), 1);
    EXPECT_EQ(w.clbObjProperty->item(52)->text(), QStringLiteral("==== Texto personalizado 01"));
    EXPECT_EQ(w.clbObjProperty->item(111)->text(), QStringLiteral("==== Valor personalizado 30"));
    // The second Cobro: SAP and Pagar; SAP's type checked gives its labels.
    ASSERT_TRUE(world.source(w, world.ids.value(QStringLiteral("Cobro 2"))));
    ASSERT_EQ(w.clbObjType->count(), 2);
    EXPECT_EQ(w.clbObjProperty->item(52)->text(), QStringLiteral("Texto personalizado 01"));
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    clickCheck(w.clbObjType, w.ObjTypeCode.indexOf(30));
    EXPECT_EQ(w.clbObjProperty->item(52)->text(), S(u"Versión del sistema"));
    EXPECT_EQ(w.clbObjProperty->item(53)->text(), QStringLiteral("==== Texto personalizado 02"));
    EXPECT_EQ(w.clbObjProperty->item(111)->text(), QStringLiteral("Usuarios"));
    // The labels name the report's columns.
    QTest::mouseClick(w.btnSelectNoneObjFields, Qt::LeftButton);
    clickCheck(w.clbObjProperty, 52);
    QTest::mouseClick(w.btnOpen, Qt::LeftButton);
    EXPECT_EQ(w.ResultSelect, S(u"OBJ.FreeText01 AS Versión_del_sistema"));
    // A second type checked: the defaults again.
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    clickCheck(w.clbObjType, w.ObjTypeCode.indexOf(11));
    EXPECT_EQ(w.clbObjProperty->item(52)->text(), QStringLiteral("Texto personalizado 01"));
    // A type without a row in dbObjectType: the defaults.
    EXPECT_TRUE(w.FReadFreeFieldLabels(w.pQueryLabels, 99999));
    EXPECT_EQ(w.clbObjProperty->item(111)->text(), QStringLiteral("Valor personalizado 30"));
    w.hide();
}

// Each relationship type's hint names the object types at its two ends, whole repository; the
// hint under the mouse is the row's own, and none below the last row.
TEST_P(WizardListsDb, RelationshipTypeHintsFollowTheMouse)
{
    WizardWorld world(GetParam());
    ASSERT_EQ(world.problem(), QString());
    TfrmWizardProcess w(&world.Services);
    ASSERT_TRUE(showFrom(world, w, world.projectId));
    wizardtest::clickRadio(w.rdbReportTypeCxn);
    ASSERT_TRUE(wizardtest::idleUntilHints(w));
    const int ejecuta = w.CxnTypeCode.indexOf(WizardWorld::Ejecuta);
    const int soporta = w.CxnTypeCode.indexOf(WizardWorld::Soporta);
    ASSERT_GE(ejecuta, 0);
    ASSERT_GE(soporta, 0);
    const auto typeName = [&](int pType) {
        return kfgNormalizeText(world.text(QStringLiteral("SELECT Description FROM dbObjectType WHERE ObjectType = ?"),
                                           {pType}));
    };
    const QString origin = QStringLiteral("  Origen:\r\n");
    EXPECT_EQ(w.CxnTypeHint.at(ejecuta), origin + QStringLiteral("   - ") + typeName(11)
                                             + QStringLiteral("   \r\n\r\n  Destino:\r\n   - ") + typeName(23)
                                             + QStringLiteral("   \r\n"));
    QWidget* viewport = w.clbCxnType->viewport();
    for (int row : {soporta, ejecuta}) {
        QTest::mouseMove(viewport, w.clbCxnType->visualItemRect(w.clbCxnType->item(row)).center());
        QApplication::processEvents();
        EXPECT_EQ(w.clbCxnType->toolTip(), w.CxnTypeHint.at(row)) << row;
        EXPECT_EQ(wizardtest::hoverHint(w.clbCxnType, row), w.CxnTypeHint.at(row)) << row;
    }
    // Soporta joins systems to activities, in whichever model.
    EXPECT_TRUE(w.CxnTypeHint.at(soporta).contains(typeName(30)));
    QTest::mouseMove(viewport, QPoint(10, viewport->height() - 3));
    QApplication::processEvents();
    EXPECT_EQ(w.clbCxnType->toolTip(), QString());

    const QString soportaHint = w.CxnTypeHint.at(soporta);
    // Reloaded for the second Cobro's model type only: Soporta is the one row, with its own hint.
    const int cobroType = w.ModTypeCode.indexOf(150);
    ASSERT_GE(cobroType, 0);
    wizardtest::clickCheck(w.clbModType, cobroType);
    ASSERT_EQ(w.CxnTypeCode, QList<int>{WizardWorld::Soporta});
    QTest::mouseMove(viewport, w.clbCxnType->visualItemRect(w.clbCxnType->item(0)).center());
    QApplication::processEvents();
    EXPECT_EQ(w.clbCxnType->toolTip(), soportaHint);
    EXPECT_EQ(wizardtest::hoverHint(w.clbCxnType, 0), soportaHint);
    w.hide();
}

// A hint hovered before the window has read all the relationships it names, just after the
// relationship report was chosen and in the middle of the reading, is already the whole
// repository's: the same text the row has once the window was left alone, and what the statements
// asking one type at a time find (Soporta ends at a system and at the activity it supports, also
// in the other project).
TEST_P(WizardListsDb, AHintHoveredAtOnceIsTheWholeRepositorys)
{
    WizardWorld world(GetParam());
    ASSERT_EQ(world.problem(), QString());
    QStringList settled;
    for (const int slices : {0, 1}) {
        SCOPED_TRACE(slices);
        TfrmWizardProcess w(&world.Services);
        ASSERT_TRUE(showFrom(world, w, world.projectId));
        // One relationship a slice, so that a slice read leaves the others to read.
        w.CxnHintSliceRows = 1;
        wizardtest::clickRadio(w.rdbReportTypeCxn);
        for (int i = 0; i < slices; ++i)
            QCoreApplication::processEvents();
        const int soporta = w.CxnTypeCode.indexOf(WizardWorld::Soporta);
        ASSERT_GE(soporta, 0);
        const QString shown = wizardtest::hoverHint(w.clbCxnType, soporta);
        EXPECT_TRUE(shown.contains(QStringLiteral("Sistema"))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QStringLiteral("Destino"))) << shown.toStdString();
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        for (int row = 0; row < w.clbCxnType->count(); ++row)
            settled << wizardtest::hoverHint(w.clbCxnType, row);
        EXPECT_EQ(shown, w.CxnTypeHint.at(soporta));
        w.hide();
    }
    ASSERT_EQ(settled.size() % 2, 0);
    // Both hovers, at once and after one slice, name what the other does.
    EXPECT_EQ(settled.mid(0, settled.size() / 2), settled.mid(settled.size() / 2));
    {
        TfrmWizardProcess w(&world.Services);
        ASSERT_TRUE(showFrom(world, w, world.projectId));
        wizardtest::clickRadio(w.rdbReportTypeCxn);
        ASSERT_TRUE(wizardtest::idleUntilHints(w));
        EXPECT_EQ(QStringList(w.CxnTypeHint), settled.mid(0, settled.size() / 2));
        w.hide();
    }
}

// A scope without models: empty type lists, and no relationship-type condition in the report.
TEST_P(WizardListsDb, AScopeWithoutModelsHasEmptyLists)
{
    WizardWorld world(GetParam());
    ASSERT_EQ(world.problem(), QString());
    const QString empty = world.group(world.projectId, QStringLiteral("Grupo Vacío"));
    world.nodes.insert(empty, kfgTreeAddNodeID(&world.tree, world.nodes.value(world.projectId), S(u"Grupo Vacío"), empty));
    TfrmWizardProcess w(&world.Services);
    ASSERT_TRUE(world.source(w, empty));
    ASSERT_TRUE(w.rdbGroup->isChecked());
    EXPECT_EQ(w.clbModType->count(), 0);
    EXPECT_EQ(w.clbObjType->count(), 0);
    EXPECT_EQ(w.clbCxnType->count(), 0);
    w.rdbReportTypeCxn->setChecked(true);
    w.actSaveExecute();
    EXPECT_FALSE(w.ResultWhere.contains(QStringLiteral("CXN.ConnectorType=")));
    EXPECT_EQ(world.wizardRows(w), QStringList{});
}

INSTANTIATE_TEST_SUITE_P(Backends, WizardListsDb, ::testing::Values(DbBackend::SQLite, DbBackend::MariaDB),
                         [](const auto& pInfo) { return std::string(vimotest::dbBackendName(pInfo.param)); });

// A failing hint statement is shown instead of ending the program, once: whether the lists are
// reloaded by a model-type mark under the relationship report (in a later showing, which reads
// the hints again) or loaded when the relationship report is chosen; a row hovered afterwards
// shows no hint rather than a wrong one.
TEST(WizardLists, AFailedHintStatementIsShownAsAnError)
{
    for (const bool chosenFirst : {true, false}) {
        WizardWorld world(DbBackend::SQLite);
        ASSERT_EQ(world.problem(), QString());
        TfrmWizardProcess w(&world.Services);
        ASSERT_TRUE(showFrom(world, w, world.projectId));
        const auto chooseRelationships = [&] {
            wizardtest::clickRadio(w.rdbReportTypeCxn);
        };
        if (chosenFirst) {
            chooseRelationships();
            ASSERT_GT(w.clbCxnType->count(), 0);
            ASSERT_TRUE(wizardtest::idleUntilHints(w));
            w.hide();
            w.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        }
        world.exec(QStringLiteral("ALTER TABLE dbConnector RENAME COLUMN ObjectIDOrigin TO ObjectIDFrom"));
        if (chosenFirst) {
            clickCheck(w.clbModType, 0);
        } else {
            chooseRelationships();
            EXPECT_GT(w.clbCxnType->count(), 0);
        }
        EXPECT_TRUE(wizardtest::idleUntilHints(w));
        EXPECT_EQ(wizardtest::hoverHint(w.clbCxnType, 0), QString());
        ASSERT_EQ(world.messages.texts.size(), 1) << chosenFirst;
        EXPECT_TRUE(world.messages.texts.at(0).contains(QStringLiteral("ObjectIDOrigin"))) << world.messages.texts.at(0).toStdString();
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        w.hide();
    }
}

// More objects of the type than the list holds: the first 30,000 by name, noted for diagnosis.
TEST(WizardLists, SingleObjectListStopsAtItsCapacity)
{
    WizardWorld world(DbBackend::SQLite);
    ASSERT_EQ(world.problem(), QString());
    const QString model = world.ids.value(QStringLiteral("Cobro"));
    world.bulk([&] {
        world.exec(QStringLiteral(
                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30001) "
                       "INSERT INTO dbObject (ObjectID, GroupID, Name, ObjectType, FlagOpen) "
                       "SELECT printf('O{%08d-0000-0000-0000-000000000000}', i), ?, printf('Caja %05d', i), 27, 0 "
                       "FROM n"),
                   {world.repo});
        world.exec(QStringLiteral(
                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30001) "
                       "INSERT INTO dbObjectOcc (ObjectOccID, ObjectOccType, ObjectID, ModelID, PositionX, PositionY, "
                       "SizeX, SizeY, Color, FlagOpen) "
                       "SELECT printf('S{%08d-0000-0000-0000-000000000000}', i), 1, "
                       "printf('O{%08d-0000-0000-0000-000000000000}', i), ?, 0, 0, 10, 10, 0, 0 FROM n"),
                   {model});
    });
    QStringList notes;
    kfgSetLogSink([&](eLogHook pHook, const QString& pText) {
        if (pHook == eLogHook::Info)
            notes << pText;
    });
    TfrmWizardProcess w(&world.Services);
    ASSERT_TRUE(world.source(w, model));
    EXPECT_EQ(w.FLoadSingleObjects(27), 30000);
    kfgSetLogSink({});
    EXPECT_EQ(w.SingleObjectCount, 30000);
    EXPECT_EQ(w.cboSingleObject->count(), 30001);
    EXPECT_EQ(w.cboSingleObject->itemText(30000), QStringLiteral("Caja 30000"));
    EXPECT_TRUE(notes.contains(QStringLiteral("Quantity of VIMO_REPORT_MAX_OBJECTS Exceeded")));
}
