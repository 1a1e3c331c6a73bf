// Saving the editor's object types and renaming the objects and models that bore a type's former
// name, as a person does it: the characteristics dialog, then the save button over the tree.
#include "EditorWorld.h"

#include "methodeditor/FormMethodSizeColor.h"
#include "platform/AdoConnection.h"
#include "repository/kfgRecords.h"
#include "support/RepositoryDump.h"
#include "support/StatementLog.h"
#include "support/TestEnv.h"
#include "util/kfgText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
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

// Opens the characteristics of the type the same way and gives it the width.
void resizeType(EditorWorld& pWorld, TfrmMethodObject& pEditor, int pObjectType, int pWidth)
{
    QTreeWidgetItem* group = EditorWorld::child(EditorWorld::typeNode(pEditor, pObjectType), 0);
    ASSERT_NE(group, nullptr) << pObjectType;
    bool answered = false;
    pWorld.onModal<TfrmMethodSizeColor>([&](TfrmMethodSizeColor& pDialog) {
        pDialog.edtWidth->setFocus();
        pDialog.edtWidth->selectAll();
        QTest::keyClicks(pDialog.edtWidth, QString::number(pWidth));
        EditorWorld::click(pDialog.btnSave);
        answered = !pDialog.isVisible();
        if (pDialog.isVisible())
            EditorWorld::click(pDialog.btnClose);
    });
    EditorWorld::doubleClick(pEditor.treObject, group);
    ASSERT_TRUE(answered) << "the width was not taken";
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
    world.exec(QStringLiteral("UPDATE dbObjectType SET VisioStencilName = 'Viejo', VisioStencilAlternative = 'Viejo',"
                              " FreeText03Label = 'Viejo', FreeText04Label = 'Viejo', FreeValue21Combo = 'a;b',"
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
        // Texts edited to nothing or to blanks only; a head colour in the record of a type that is
        // no lane, which is never written.
        ObjTypeRecord& other = pEditor.ObjType[size_t(EditorWorld::record(pEditor, 191))];
        other.VisioStencilName.clear();
        other.VisioStencilAlternative = QStringLiteral("   ");
        other.FreeTextLabel[2].clear();
        other.FreeTextLabel[3] = QStringLiteral("  ");
        other.ColorLaneHead = 999;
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
    expected191[17] = QStringLiteral("<NULL>");  // VisioStencilName emptied
    expected191[18] = QString();                 // blanks
    expected191[20] = QStringLiteral("<NULL>");  // FreeText03Label emptied
    expected191[21] = QString();
    EXPECT_EQ(world.rows(columns + QStringLiteral("191")).value(0), expected191);
    EXPECT_EQ(world.count(QStringLiteral("SELECT ColorLaneHead FROM dbObjectType WHERE ObjectType = ") + lane), 0x102030);
}

// Only the texts the user changed are cleaned: the texts of every other type, and those of the
// renamed type that were not edited, stay as stored through the save, through a second save and
// through the save that comes before a methodology file, quotes, tabs, double blanks, an empty
// text and NULL included. A name edited back to its stored form is stored as it was.
TEST_P(EditorSave, UntouchedTextsKeepWhatTheyHold)
{
    EditorWorld world(GetParam());
    ASSERT_TRUE(world.problem.isEmpty()) << world.problem.toStdString();
    const struct
    {
        const char* Column;
        const char* Value;  // null for NULL
    } cells[] = {
        {"Description", "Evento d'inicio \"x\"  y"},
        {"FreeText01Label", "Nota 'a'  \"b\"\tc"},
        {"FreeText01Combo", " uno;  dos "},
        {"FreeValue21Label", ""},
        {"FreeValue21Combo", nullptr},
        {"VisioStencilName", "Forma \"redonda\""},
        {"VisioStencilAlternative", "  al lado"},
    };
    QStringList columns;
    for (const auto& cell : cells) {
        columns << QLatin1String(cell.Column);
        world.exec(QStringLiteral("UPDATE dbObjectType SET %1 = %2 WHERE ObjectType IN (190, 191)")
                       .arg(QLatin1String(cell.Column),
                            cell.Value ? QStringLiteral("'%1'").arg(QString::fromUtf8(cell.Value).replace(u'\'', QStringLiteral("''")))
                                       : QStringLiteral("NULL")));
    }
    const QString select = QStringLiteral("SELECT ") + columns.join(QStringLiteral(", "))
                           + QStringLiteral(" FROM dbObjectType WHERE ObjectType = ");
    const QStringList stored = world.rows(select + QStringLiteral("191")).value(0);
    ASSERT_EQ(stored.size(), int(std::size(cells)));
    EXPECT_EQ(stored[4], QStringLiteral("<NULL>"));
    EXPECT_EQ(stored[3], QString());
    const QString everyOther = QStringLiteral("SELECT ObjectType, ") + columns.join(QStringLiteral(", "))
                               + QStringLiteral(", FreeText40Combo, FreeValue10Label FROM dbObjectType"
                                                " WHERE ObjectType <> 190 ORDER BY ObjectType");
    const QList<QStringList> othersBefore = world.rows(everyOther);
    const QString folder = vimotest::newTempDir();

    ASSERT_TRUE(world.runEditor([&](TfrmMethodObject& pEditor) {
        renameType(world, pEditor, 190, QStringLiteral("Tarea \"nueva\"  'hoy'"));
        clickSave(pEditor);
        EXPECT_EQ(world.value(select + QStringLiteral("190")).toString(), QStringLiteral("Tarea nueva hoy"));
        // The renamed type's other texts were not edited.
        EXPECT_EQ(world.rows(select + QStringLiteral("190")).value(0).mid(1), stored.mid(1));
        EXPECT_EQ(world.rows(everyOther), othersBefore);

        // The name back as it was stored: stored as it was, not cleaned.
        renameType(world, pEditor, 190, QString::fromUtf8(cells[0].Value));
        clickSave(pEditor);
        EXPECT_EQ(world.rows(select + QStringLiteral("190")).value(0), stored);

        // The objects file saves the object types before it is written.
        EditorWorld::click(pEditor.pnlMenu_01);
        world.fileAnswers = {folder + QStringLiteral("/tipos.vmo")};
        EditorWorld::click(pEditor.btnBackupObjects_Create);
        EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/tipos.vmo")));
    }));
    EXPECT_EQ(world.rows(everyOther), othersBefore);
    EXPECT_EQ(world.rows(select + QStringLiteral("190")).value(0), stored);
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

// The save writes the types the user changed, and of those the column groups he changed: every
// other type's row stays byte for byte, NULLs included (a write of every record made them 0, three
// statements a type), and a width changed, saved and changed back is written back.
TEST_P(EditorSave, WritesOnlyWhatTheUserChanged)
{
    EditorWorld world(GetParam());
    ASSERT_TRUE(world.problem.isEmpty()) << world.problem.toStdString();
    world.exec(QStringLiteral("UPDATE dbObjectType SET TabLinks = NULL, NameAutobreak = NULL, SizeY = NULL WHERE ObjectType = 191"));
    // The rows a line each, to compare as text.
    const auto table = [&](const QString& pWhere) {
        std::string text;
        for (const QStringList& row : world.rows(QStringLiteral("SELECT * FROM dbObjectType ") + pWhere + QStringLiteral(" ORDER BY ObjectType")))
            text += row.join(u'|').toStdString() + '\n';
        return text;
    };
    const QString others = QStringLiteral("WHERE ObjectType <> 190");
    const std::string before = table(QString()), othersBefore = table(others);
    ASSERT_GT(std::count(before.begin(), before.end(), '\n'), 100);
    const int width = world.count(QStringLiteral("SELECT SizeX FROM dbObjectType WHERE ObjectType = 190"));
    const int wider = width == 208 ? 224 : 208;
    // The statements, where the connection can tell them (the local file).
    std::unique_ptr<vimotest::StatementLog> log;
    if (GetParam() == Backend::SQLite)
        log = std::make_unique<vimotest::StatementLog>(*world.window->Services.pConnection);
    ASSERT_TRUE(world.runEditor([&](TfrmMethodObject& pEditor) {
        resizeType(world, pEditor, 190, wider);
        clickSave(pEditor);
        EXPECT_FALSE(pEditor.ObjTypesChanged);
        EXPECT_EQ(world.count(QStringLiteral("SELECT SizeX FROM dbObjectType WHERE ObjectType = 190")), wider);
        EXPECT_EQ(table(others), othersBefore);
        if (log) {
            EXPECT_EQ(log->starting(QStringLiteral("UPDATE dbObjectType")).size(), 1);
        }
        resizeType(world, pEditor, 190, width);
        clickSave(pEditor);
    }));
    EXPECT_EQ(table(QString()), before);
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
    world.refuseObjectRenaming();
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

// While the save writes its records the window repaints and runs its posted work, the save's bar
// shown and its transaction open; the rows are written all the same.
TEST_P(EditorSave, TheWindowRunsItsPostedWorkWhileTheSaveWrites)
{
    EditorWorld world(GetParam());
    ASSERT_TRUE(world.problem.isEmpty()) << world.problem.toStdString();
    AdoConnection& connection = *world.window->Services.pConnection;
    bool ran = false, inTheSave = false;
    ASSERT_TRUE(world.runEditor([&](TfrmMethodObject& pEditor) {
        renameType(world, pEditor, 190, QStringLiteral("Tarea revisada"));
        QMetaObject::invokeMethod(
            &pEditor,
            [&] {
                ran = true;
                inTheSave = connection.InTransaction() && pEditor.proExecution->isVisible();
            },
            Qt::QueuedConnection);
        clickSave(pEditor);
        EXPECT_FALSE(pEditor.ObjTypesChanged);
        QCoreApplication::sendPostedEvents();
    }));
    EXPECT_TRUE(ran);
    EXPECT_TRUE(inTheSave) << "the window stood still while the save wrote";
    EXPECT_EQ(world.value(QStringLiteral("SELECT Description FROM dbObjectType WHERE ObjectType = 190")).toString(),
              QStringLiteral("Tarea revisada"));
}

INSTANTIATE_TEST_SUITE_P(Backends, EditorSave, ::testing::Values(Backend::SQLite, Backend::MariaDB),
                         [](const auto& pInfo) { return std::string(backendName(pInfo.param)); });
