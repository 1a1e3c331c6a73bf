// The process cockpit opened from the editor's "Personalizar" button on the standard
// methodology: unticked boxes take their rules out in one save; a refused save changes nothing.
#include "EditorWorld.h"

#include "methodeditor/FormCockpitProcess.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QTest>
#include <QToolButton>

using namespace methodtest;

namespace {

class EditorCockpit : public ::testing::TestWithParam<Backend>
{
};

const QString kCustomizeDone = QStringLiteral("La metodología personalizada \r\n\r\n está lista para usar");

// Unticks the boxes with clicks and saves, inside the cockpit opened by "Personalizar".
void customise(EditorWorld& pWorld, TfrmMethodObject& pEditor, const QStringList& pBoxes, bool* pChanged)
{
    pWorld.onModal<TfrmCockpitProcess>([&](TfrmCockpitProcess& pCockpit) {
        for (const QString& name : pBoxes) {
            QCheckBox* box = pCockpit.cBox(name);
            ASSERT_NE(box, nullptr) << name.toStdString();
            ASSERT_TRUE(box->isEnabled() && box->isChecked()) << name.toStdString();
            // On the tick box itself: the row is wider than the box and its caption.
            QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
            EXPECT_FALSE(box->isChecked()) << name.toStdString();
        }
        EditorWorld::grab(&pCockpit, QStringLiteral("method_cockpit"));
        EditorWorld::click(pCockpit.btnSave);
        *pChanged = pCockpit.FMethodologyChanged;
        EditorWorld::click(pCockpit.btnClose);
    });
    EditorWorld::click(pEditor.pnlMenu_01);
    EditorWorld::click(pEditor.SpeedButton81);
}

}  // namespace

// Each box takes exactly its listed rules out: "Modelo Extended EPC" the model types 20 and 234,
// a BPMN task kind its type in the BPMN model types, the message event also type 214; other
// rules stay. The editor reloads and says the methodology is ready.
TEST_P(EditorCockpit, UntickedBoxesRemoveTheirRulesInOneSave)
{
    EditorWorld world(GetParam());
    ASSERT_TRUE(world.problem.isEmpty()) << world.problem.toStdString();
    const auto rules = [&](const QString& pWhere) {
        return world.count(QStringLiteral("SELECT COUNT(*) FROM dbModelObject WHERE ") + pWhere);
    };
    const struct
    {
        const char* box;
        const char* removed;  // the rules the save must take out
    } cases[] = {
        {"ckbModelEEPC", "ModelType IN (20, 234)"},
        {"ckbBpmnTaskService", "ObjectType = 191 AND ModelType IN (150, 235, 236)"},
        {"ckbBpmnEventMessage", "ObjectType IN (161, 171, 181, 214) AND ModelType IN (150, 235, 236)"},
    };
    QStringList boxes;
    for (const auto& c : cases) {
        EXPECT_GT(rules(QLatin1String(c.removed)), 0) << c.box;
        boxes << QLatin1String(c.box);
    }
    const int kept = rules(QStringLiteral("ObjectType = 192 AND ModelType IN (150, 235, 236)"));
    const int total = rules(QStringLiteral("1 = 1"));
    ASSERT_GT(kept, 0);
    bool changed = false;
    ASSERT_TRUE(world.runEditor([&](TfrmMethodObject& pEditor) {
        world.messages.texts.clear();
        customise(world, pEditor, boxes, &changed);
        EXPECT_EQ(world.messages.texts, QStringList{kCustomizeDone});
    }));
    EXPECT_TRUE(changed);
    for (const auto& c : cases)
        EXPECT_EQ(rules(QLatin1String(c.removed)), 0) << c.box;
    EXPECT_EQ(rules(QStringLiteral("ObjectType = 192 AND ModelType IN (150, 235, 236)")), kept);
    EXPECT_LT(rules(QStringLiteral("1 = 1")), total);
}

// A statement the database refuses undoes the whole save: every rule stays, the cockpit says so,
// and the editor reports no change.
TEST_P(EditorCockpit, RefusedSaveChangesNothing)
{
    EditorWorld world(GetParam());
    ASSERT_TRUE(world.problem.isEmpty()) << world.problem.toStdString();
    const QString snapshot = QStringLiteral(
        "SELECT ModelType, ListPosition, ObjectType, ObjOccType, AvailableOnToolbar, CanCreateObjectDef"
        " FROM dbModelObject ORDER BY ModelType, ListPosition, ObjectType");
    const QList<QStringList> before = world.rows(snapshot);
    // The second removal of the save is refused.
    if (GetParam() == Backend::SQLite)
        world.exec(QStringLiteral("CREATE TRIGGER noRemoval BEFORE DELETE ON dbModelObject WHEN OLD.ObjectType = 192"
                                  " BEGIN SELECT RAISE(ABORT, 'removal refused'); END"));
    else
        world.exec(QStringLiteral("CREATE TRIGGER noRemoval BEFORE DELETE ON dbModelObject FOR EACH ROW"
                                  " BEGIN IF OLD.ObjectType = 192 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT ="
                                  " 'removal refused'; END IF; END"));
    bool changed = true;
    ASSERT_TRUE(world.runEditor([&](TfrmMethodObject& pEditor) {
        world.messages.texts.clear();
        customise(world, pEditor, {QStringLiteral("ckbBpmnTaskService"), QStringLiteral("ckbBpmnTaskSend")}, &changed);
        ASSERT_EQ(world.messages.texts.size(), 1);
        // Why, in the user's words: the database's rule refused it (its own words are logged).
        EXPECT_TRUE(world.messages.texts[0].contains(QStringLiteral("un registro no cumple una regla de la base de datos")))
            << world.messages.texts[0].toStdString();
        EXPECT_FALSE(world.messages.texts[0].contains(QStringLiteral("removal refused"))) << world.messages.texts[0].toStdString();
    }));
    EXPECT_FALSE(changed);
    EXPECT_EQ(world.rows(snapshot), before);
}

// "Modelo BPMN" and a BPMN option unticked in one save: the BPMN model types lose every rule
// and the cockpit shows the BPMN options off. A BPMN option that was off at load (its rules kept
// off the toolbar) is left alone by a save that changes something else.
TEST_P(EditorCockpit, BpmnModelWithItsOptionsAndAnOptionOffAtLoad)
{
    EditorWorld world(GetParam());
    ASSERT_TRUE(world.problem.isEmpty()) << world.problem.toStdString();
    const auto rules = [&](const QString& pWhere) {
        return world.count(QStringLiteral("SELECT COUNT(*) FROM dbModelObject WHERE ") + pWhere);
    };
    world.exec(QStringLiteral("UPDATE dbModelObject SET AvailableOnToolbar = 0 WHERE ObjectType = 193"
                              " AND ModelType IN (150, 235, 236)"));
    const int offAtLoad = rules(QStringLiteral("ObjectType = 193 AND ModelType IN (150, 235, 236)"));
    ASSERT_GT(offAtLoad, 0);
    ASSERT_TRUE(world.runEditor([&](TfrmMethodObject& pEditor) {
        world.onModal<TfrmCockpitProcess>([&](TfrmCockpitProcess& pCockpit) {
            QCheckBox* receive = pCockpit.cBox(QStringLiteral("ckbBpmnTaskReceive"));
            ASSERT_NE(receive, nullptr);
            EXPECT_FALSE(receive->isChecked());
            EXPECT_FALSE(receive->isEnabled());
            QCheckBox* user = pCockpit.cBox(QStringLiteral("ckbBpmnTaskUser"));
            QTest::mouseClick(user, Qt::LeftButton, Qt::NoModifier, QPoint(8, user->height() / 2));
            EditorWorld::click(pCockpit.btnSave);
            EXPECT_EQ(rules(QStringLiteral("ObjectType = 193 AND ModelType IN (150, 235, 236)")), offAtLoad);
            EXPECT_EQ(rules(QStringLiteral("ObjectType = 194 AND ModelType IN (150, 235, 236)")), 0);

            // Then the model with an option in one save.
            for (const char* name : {"ckbModelBPMN", "ckbBpmnTaskSend"}) {
                QCheckBox* box = pCockpit.cBox(QLatin1String(name));
                QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
                EXPECT_FALSE(box->isChecked()) << name;
            }
            // Unticking the model changes no option before the save.
            EXPECT_TRUE(pCockpit.cBox(QStringLiteral("ckbBpmnTaskService"))->isChecked());
            EditorWorld::click(pCockpit.btnSave);
            EXPECT_EQ(rules(QStringLiteral("ModelType IN (150, 235, 236)")), 0);
            EXPECT_FALSE(pCockpit.pnlBPMN->isEnabled());
            for (const char* name : {"ckbBpmnTaskService", "ckbBpmnTaskSend", "ckbBpmnTaskNone"}) {
                EXPECT_FALSE(pCockpit.cBox(QLatin1String(name))->isChecked()) << name;
                EXPECT_FALSE(pCockpit.cBox(QLatin1String(name))->isEnabled()) << name;
            }
            EditorWorld::click(pCockpit.btnClose);
        });
        EditorWorld::click(pEditor.pnlMenu_01);
        EditorWorld::click(pEditor.SpeedButton81);
    }));
}

// Every save rewrites the creation flags it covers from the boxes: a rule of the data object
// (144) in a BPMN model type set not creatable by hand is creatable again after any save.
TEST_P(EditorCockpit, EverySaveRewritesTheCreationFlags)
{
    EditorWorld world(GetParam());
    ASSERT_TRUE(world.problem.isEmpty()) << world.problem.toStdString();
    const QString where = QStringLiteral("ObjectType = 144 AND ModelType IN (150, 235, 236)");
    ASSERT_GT(world.count(QStringLiteral("SELECT COUNT(*) FROM dbModelObject WHERE ") + where), 0);
    world.exec(QStringLiteral("UPDATE dbModelObject SET CanCreateObjectDef = 0 WHERE ") + where);
    bool changed = false;
    ASSERT_TRUE(world.runEditor([&](TfrmMethodObject& pEditor) {
        customise(world, pEditor, {QStringLiteral("ckbBpmnTaskScript")}, &changed);
    }));
    EXPECT_TRUE(changed);
    EXPECT_EQ(world.count(QStringLiteral("SELECT COUNT(*) FROM dbModelObject WHERE CanCreateObjectDef = 0 AND ") + where), 0);
}

// The remaining tables, one box each: an EPC option, an additional dimension and an object type
// of each object panel take exactly their rules out; the rules of a sibling box stay.
TEST_P(EditorCockpit, EpcDimensionAndObjectBoxesRemoveTheirRules)
{
    EditorWorld world(GetParam());
    ASSERT_TRUE(world.problem.isEmpty()) << world.problem.toStdString();
    const auto rules = [&](const char* pWhere) {
        return world.count(QStringLiteral("SELECT COUNT(*) FROM dbModelObject MO JOIN dbObjectType OT"
                                          " ON OT.ObjectType = MO.ObjectType WHERE ") + QLatin1String(pWhere));
    };
    const struct
    {
        const char* box;
        const char* removed;
        const char* kept;  // a sibling box's rules
    } cases[] = {
        {"ckbEpcActivityAutomated", "MO.ObjectType = 17 AND MO.ModelType IN (233, 20, 234)",
         "MO.ObjectType = 16 AND MO.ModelType IN (233, 20, 234)"},
        {"ckbDimInfra", "OT.DimensionType = 90", "OT.DimensionType = 62"},
        {"ckbOrgWorkgroup", "MO.ObjectType = 220", "MO.ObjectType = 23"},
        {"ckbSysScreen", "MO.ObjectType = 33", "MO.ObjectType = 32"},
        {"ckbInfoReport", "MO.ObjectType = 57", "MO.ObjectType = 54"},
    };
    QStringList boxes;
    std::vector<int> keptBefore;
    for (const auto& c : cases) {
        EXPECT_GT(rules(c.removed), 0) << c.box;
        keptBefore.push_back(rules(c.kept));
        EXPECT_GT(keptBefore.back(), 0) << c.box;
        boxes << QLatin1String(c.box);
    }
    bool changed = false;
    ASSERT_TRUE(world.runEditor([&](TfrmMethodObject& pEditor) { customise(world, pEditor, boxes, &changed); }));
    EXPECT_TRUE(changed);
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(rules(cases[i].removed), 0) << cases[i].box;
        EXPECT_EQ(rules(cases[i].kept), keptBefore[i]) << cases[i].box;
    }
}

// The forced-creation boxes work both ways: ticked, the dimension's objects can no longer be
// created in the process model types; unticked again, they can; the next opening shows the state.
TEST_P(EditorCockpit, ForcedCreationBoxesForbidAndAllowCreation)
{
    EditorWorld world(GetParam());
    ASSERT_TRUE(world.problem.isEmpty()) << world.problem.toStdString();
    const QString processTypes = QStringLiteral("(10, 231, 233, 20, 150, 21, 238, 30, 232, 234, 235, 236, 237)");
    const auto creatable = [&](int pDimension, int pFlag) {
        return world.count(QStringLiteral("SELECT COUNT(*) FROM dbModelObject MO JOIN dbObjectType OT ON OT.ObjectType ="
                                          " MO.ObjectType WHERE OT.DimensionType = %1 AND MO.CanCreateObjectDef = %2"
                                          " AND MO.ModelType IN ")
                               .arg(pDimension)
                               .arg(pFlag)
                           + processTypes);
    };
    ASSERT_GT(creatable(30, 1) + creatable(30, 0), 0);
    // Clicks the forced-creation box of the systems dimension and saves; the box's state at load.
    const auto toggle = [&](TfrmMethodObject& pEditor, bool* pTickedAtLoad) {
        world.onModal<TfrmCockpitProcess>([&](TfrmCockpitProcess& pCockpit) {
            QCheckBox* box = pCockpit.cBox(QStringLiteral("ckbOrganized_System"));
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(box->isEnabled());
            EXPECT_TRUE(box->text().isEmpty());
            *pTickedAtLoad = box->isChecked();
            QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
            EditorWorld::click(pCockpit.btnSave);
            EditorWorld::click(pCockpit.btnClose);
        });
        EditorWorld::click(pEditor.pnlMenu_01);
        EditorWorld::click(pEditor.SpeedButton81);
    };
    world.exec(QStringLiteral("UPDATE dbModelObject SET CanCreateObjectDef = 1 WHERE ModelType IN ") + processTypes);
    bool first = true, second = true, third = false;
    ASSERT_TRUE(world.runEditor([&](TfrmMethodObject& pEditor) { toggle(pEditor, &first); }));
    EXPECT_FALSE(first);
    EXPECT_EQ(creatable(30, 1), 0);
    EXPECT_GT(creatable(30, 0), 0);
    EXPECT_EQ(creatable(20, 0), 0);  // another dimension's box stayed unticked
    ASSERT_TRUE(world.runEditor([&](TfrmMethodObject& pEditor) { toggle(pEditor, &second); }));
    EXPECT_TRUE(second);
    EXPECT_EQ(creatable(30, 0), 0);
    ASSERT_TRUE(world.runEditor([&](TfrmMethodObject& pEditor) {
        world.onModal<TfrmCockpitProcess>([&](TfrmCockpitProcess& pCockpit) {
            third = pCockpit.cBox(QStringLiteral("ckbOrganized_System"))->isChecked();
            EditorWorld::click(pCockpit.btnClose);
        });
        EditorWorld::click(pEditor.pnlMenu_01);
        EditorWorld::click(pEditor.SpeedButton81);
    }));
    EXPECT_FALSE(third);
}

INSTANTIATE_TEST_SUITE_P(Backends, EditorCockpit, ::testing::Values(Backend::SQLite, Backend::MariaDB),
                         [](const auto& pInfo) { return std::string(backendName(pInfo.param)); });
