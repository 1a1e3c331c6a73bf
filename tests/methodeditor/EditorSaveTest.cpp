// Saving the editor's object types and renaming the objects and models that bore a type's former
// name, as a person does it: the characteristics dialog, then the save button over the tree.
#include "EditorWorld.h"

#include "methodeditor/FormMethodSizeColor.h"
#include "platform/AdoConnection.h"
#include "repository/kfgRecords.h"
#include "support/RepositoryDump.h"
#include "util/kfgText.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace methodtest;

namespace {

// Opens the characteristics of the type with a double click on its group and gives it the name.
void renameType(EditorWorld& pWorld, TfrmMethodObject& pEditor, int pObjectType, const QString& pName)
{
    QTreeWidgetItem* group = EditorWorld::child(EditorWorld::typeNode(pEditor, pObjectType), 0);
    ASSERT_NE(group, nullptr) << pObjectType;
    bool answered = false;
    pWorld.onModal<TfrmMethodSizeColor>([&](TfrmMethodSizeColor& pDialog) {
        pDialog.edtName->setFocus();
        QTest::keyClick(pDialog.edtName, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(pDialog.edtName, pName);
        EditorWorld::click(pDialog.btnSave);
        answered = true;
        if (pDialog.isVisible())
            EditorWorld::click(pDialog.btnClose);
    });
    EditorWorld::doubleClick(pEditor.treObject, group);
    ASSERT_TRUE(answered);
}

void clickSave(TfrmMethodObject& pEditor)
{
    ASSERT_TRUE(pEditor.btnObjTree_SaveMethodology->isEnabled());
    EditorWorld::click(pEditor.btnObjTree_SaveMethodology);
}

class EditorSave : public ::testing::TestWithParam<Backend>
{
};

}  // namespace

// The rows as the save leaves them: texts without quotes, NULL for empty, '' for blanks, a
// backslash kept as a character; the head colour of pools and lanes only; the other columns as
// the records hold them.
TEST_P(EditorSave, WritesTheRecordsIntoTheirRows)
{
    EditorWorld world(GetParam());
    ASSERT_TRUE(world.problem.isEmpty()) << world.problem.toStdString();
    world.exec(QStringLiteral("UPDATE dbObjectType SET VisioStencilName = '', VisioStencilAlternative = '   ',"
                              " FreeText03Label = '', FreeText04Label = '  ', FreeValue21Combo = 'a;b',"
                              " ColorLaneHead = 12345 WHERE ObjectType = 191"));
    const QString lane = world.value(QStringLiteral("SELECT MIN(ObjectType) FROM dbModelObject WHERE ObjectType IN"
                                                    " (145, 146, 147, 148, 200, 201, 239, 240, 241, 242, 243, 244, 245, 246)"))
                             .toString();
    ASSERT_FALSE(lane.isEmpty());
    const QString columns = QStringLiteral(
        "SELECT Description, SizeX, SizeY, ColorR, ColorG, ColorB, Color, ColorLaneHead, BorderColor, NameUniqueness,"
        " NameAutobreak, DrawShadow, Draw3D, TabExecution, TabTimes, TabCosts, TabLinks, VisioStencilName,"
        " VisioStencilAlternative, FreeText01Label, FreeText03Label, FreeText04Label, FreeValue21Combo, ListPosition,"
        " DimensionType FROM dbObjectType WHERE ObjectType = ");
    const QStringList before191 = world.rows(columns + QStringLiteral("191")).value(0);
    const QStringList before190 = world.rows(columns + QStringLiteral("190")).value(0);

    ASSERT_TRUE(world.runEditor([&](TfrmMethodObject& pEditor) {
        renameType(world, pEditor, 190, QStringLiteral("Tarea \"revisada\"  'hoy' \\"));
        const int task = EditorWorld::record(pEditor, 190);
        // The record keeps the quotes.
        EXPECT_EQ(pEditor.ObjType[size_t(task)].Description, QStringLiteral("Tarea \"revisada\"  'hoy' \\"));
        EXPECT_TRUE(pEditor.ObjTypesChanged);
        // A head colour in the record of a type that is no lane is never written.
        pEditor.ObjType[size_t(EditorWorld::record(pEditor, 191))].ColorLaneHead = 999;
        pEditor.ObjType[size_t(EditorWorld::record(pEditor, lane.toInt()))].ColorLaneHead = 0x102030;
        clickSave(pEditor);
        EXPECT_FALSE(pEditor.ObjTypesChanged);
        EXPECT_FALSE(pEditor.actObjects_Methodology_Save->isEnabled());
        EXPECT_EQ(pEditor.ObjType[size_t(task)].DescriptionShown, before190[0]);
    }));

    const QStringList after190 = world.rows(columns + QStringLiteral("190")).value(0);
    EXPECT_EQ(after190[0], QStringLiteral("Tarea revisada hoy \\"));
    for (int c = 1; c < after190.size(); ++c)
        EXPECT_EQ(after190[c], before190[c]) << c;
    QStringList expected191 = before191;
    expected191[17] = QStringLiteral("<NULL>");  // VisioStencilName ''
    expected191[18] = QString();                 // blanks
    expected191[20] = QStringLiteral("<NULL>");  // FreeText03Label ''
    expected191[21] = QString();
    EXPECT_EQ(world.rows(columns + QStringLiteral("191")).value(0), expected191);
    EXPECT_EQ(world.count(QStringLiteral("SELECT ColorLaneHead FROM dbObjectType WHERE ObjectType = ") + lane), 0x102030);
}

// Within one showing a type renamed twice moves its objects from the opening name only; detail
// and allocation models named after such an object follow it; hand-made names stay. The main
// window's explorer shows the new model name after the editor closed.
TEST_P(EditorSave, RenamesObjectsAndModelsFromTheOpeningName)
{
    EditorWorld world(GetParam());
    ASSERT_TRUE(world.problem.isEmpty()) << world.problem.toStdString();
    const QString shown = world.value(QStringLiteral("SELECT Description FROM dbObjectType WHERE ObjectType = 190")).toString();
    AdoQuery* q = &world.window->Services.qryMain;
    const QString u = QStringLiteral("ana"), pc = QStringLiteral("pc");
    // Models are named after an object in one line.
    const QString modelName = kfgNormalizeText(shown);
    ASSERT_TRUE(kfgInsertModel(q, QStringLiteral("M2"), QStringLiteral("G1"), QString(), modelName, 150, 1, QString(), u, pc));
    ASSERT_TRUE(kfgInsertModel(q, QStringLiteral("M3"), QStringLiteral("G1"), QString(), modelName, 150, 1, QString(), u, pc));
    ASSERT_TRUE(kfgInsertModel(q, QStringLiteral("M4"), QStringLiteral("G1"), QString(), QStringLiteral("Otro"), 150, 1,
                               QString(), u, pc));
    ASSERT_TRUE(kfgInsertObject(q, QStringLiteral("T1"), QStringLiteral("G1"), QStringLiteral("  ") + shown, 190, QString(),
                                QString(), u, pc, 2));
    ASSERT_TRUE(kfgInsertObject(q, QStringLiteral("T2"), QStringLiteral("G1"), shown, 190, QString(), QString(), u, pc, 2));
    ASSERT_TRUE(kfgInsertObject(q, QStringLiteral("T3"), QStringLiteral("G1"), shown, 191, QString(), QString(), u, pc, 2));
    ASSERT_TRUE(kfgInsertObject(q, QStringLiteral("T4"), QStringLiteral("G1"), QStringLiteral("A mano"), 190, QString(),
                                QString(), u, pc, 2));
    world.exec(QStringLiteral("UPDATE dbObject SET ModelIDChild = 'M2', ModelIDAlloc = 'M3' WHERE ObjectID = 'T2'"));
    world.exec(QStringLiteral("UPDATE dbObject SET ModelIDChild = 'M4' WHERE ObjectID = 'T1'"));
    ASSERT_TRUE(world.window->FExplorerBuild());
    world.openExplorer();
    ASSERT_TRUE(world.openExplorer().contains(modelName)) << world.openExplorer().join(QStringLiteral(" | ")).toStdString();

    TfrmMethodObject* editor = nullptr;
    ASSERT_TRUE(world.runEditor([&](TfrmMethodObject& pEditor) {
        editor = &pEditor;
        renameType(world, pEditor, 190, QStringLiteral("Primera"));
        clickSave(pEditor);
        EXPECT_TRUE(pEditor.ObjNamesChanged);
        renameType(world, pEditor, 190, QStringLiteral("Segunda"));
        clickSave(pEditor);
    }));
    const auto name = [&](const char* pTable, const char* pKey, const char* pId) {
        return world.value(QStringLiteral("SELECT Name FROM %1 WHERE %2 = '%3'")
                               .arg(QLatin1String(pTable), QLatin1String(pKey), QLatin1String(pId)))
            .toString();
    };
    // Only exact stored names move: T1 was stored with blanks before its name.
    EXPECT_EQ(name("dbObject", "ObjectID", "T1"), QStringLiteral("  ") + shown);
    EXPECT_EQ(name("dbObject", "ObjectID", "T2"), QStringLiteral("Primera"));
    EXPECT_EQ(name("dbObject", "ObjectID", "T3"), shown);
    EXPECT_EQ(name("dbObject", "ObjectID", "T4"), QStringLiteral("A mano"));
    EXPECT_EQ(name("dbModel", "ModelID", "M2"), QStringLiteral("Primera"));
    EXPECT_EQ(name("dbModel", "ModelID", "M3"), QStringLiteral("Primera"));
    EXPECT_EQ(name("dbModel", "ModelID", "M4"), QStringLiteral("Otro"));
    EXPECT_EQ(world.value(QStringLiteral("SELECT Description FROM dbObjectType WHERE ObjectType = 190")).toString(),
              QStringLiteral("Segunda"));
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->ObjNamesChanged);
    // The explorer was read again: the renamed models stand under the project.
    const QStringList names = world.openExplorer();
    EXPECT_TRUE(names.contains(QStringLiteral("Primera"))) << names.join(QStringLiteral(" | ")).toStdString();
    EXPECT_FALSE(names.contains(modelName)) << names.join(QStringLiteral(" | ")).toStdString();
}

// A statement the database refuses rolls the whole save back: the rows, the objects and the
// models are as before, the editor keeps its edits and its save command, and says so.
TEST_P(EditorSave, RefusedStatementChangesNothingAndKeepsTheEdits)
{
    EditorWorld world(GetParam());
    ASSERT_TRUE(world.problem.isEmpty()) << world.problem.toStdString();
    const QString shown = world.value(QStringLiteral("SELECT Description FROM dbObjectType WHERE ObjectType = 190")).toString();
    AdoQuery* q = &world.window->Services.qryMain;
    ASSERT_TRUE(kfgInsertObject(q, QStringLiteral("T2"), QStringLiteral("G1"), shown, 190, QString(), QString(),
                                QStringLiteral("ana"), QStringLiteral("pc"), 2));
    if (GetParam() == Backend::SQLite)
        world.exec(QStringLiteral("CREATE TRIGGER noRename BEFORE UPDATE OF Name ON dbObject"
                                  " BEGIN SELECT RAISE(ABORT, 'renaming refused'); END"));
    else
        world.exec(QStringLiteral("CREATE TRIGGER noRename BEFORE UPDATE ON dbObject FOR EACH ROW"
                                  " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'renaming refused'"));
    const QString before = vimotest::dumpRepository(world.window->Services.pConnection->database());
    ASSERT_TRUE(world.runEditor([&](TfrmMethodObject& pEditor) {
        renameType(world, pEditor, 190, QStringLiteral("Nueva tarea"));
        const int rec = EditorWorld::record(pEditor, 191);
        pEditor.ObjType[size_t(rec)].SizeX = 320;
        world.messages.texts.clear();
        clickSave(pEditor);
        ASSERT_EQ(world.messages.texts.size(), 1);
        EXPECT_TRUE(world.messages.texts[0].contains(QStringLiteral("renaming refused")))
            << world.messages.texts[0].toStdString();
        EXPECT_TRUE(pEditor.ObjTypesChanged);
        EXPECT_TRUE(pEditor.actObjects_Methodology_Save->isEnabled());
        EXPECT_FALSE(pEditor.ObjNamesChanged);
        EXPECT_EQ(pEditor.ObjType[size_t(EditorWorld::record(pEditor, 190))].Description, QStringLiteral("Nueva tarea"));
    }));
    EXPECT_EQ(world.value(QStringLiteral("SELECT Description FROM dbObjectType WHERE ObjectType = 190")).toString(), shown);
    EXPECT_NE(world.count(QStringLiteral("SELECT SizeX FROM dbObjectType WHERE ObjectType = 191")), 320);
    EXPECT_EQ(world.value(QStringLiteral("SELECT Name FROM dbObject WHERE ObjectID = 'T2'")).toString(), shown);
    EXPECT_EQ(vimotest::dumpRepository(world.window->Services.pConnection->database()), before);
}

INSTANTIATE_TEST_SUITE_P(Backends, EditorSave, ::testing::Values(Backend::SQLite, Backend::MariaDB),
                         [](const auto& pInfo) { return std::string(backendName(pInfo.param)); });
