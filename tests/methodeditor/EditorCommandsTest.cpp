// The objects page's property clearing and the methodology page's Spanish recovery, used as a
// person uses them.
#include "EditorWorld.h"

#include "editor/TfrmModel.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QToolButton>
#include <QTreeWidget>

using namespace methodtest;

// Clearing slot k of a type: its label and values in the record, the line "NO DEFINIDA" with
// the off picture, the save command on; the other slots and types untouched; saving writes NULL.
TEST(EditorCommands, ClearingAPropertyEmptiesTheSlotUntilSaved)
{
    EditorWorld world(Backend::SQLite);
    ASSERT_TRUE(world.problem.isEmpty()) << world.problem.toStdString();
    // Both types get the same texts and slot 22 is filled beside 23, so a clear that hits the
    // wrong type or the wrong slot shows up in the checks below.
    world.exec(QStringLiteral("UPDATE dbObjectType SET FreeValue23Label = 'Costo', FreeValue23Combo = '1;2',"
                              " FreeValue22Label = 'Tiempo' WHERE ObjectType IN (190, 191)"));
    // An ASSERT that fails inside this lambda leaves only the lambda, so it does not by itself end
    // the test.
    ASSERT_TRUE(world.runEditor([&](TfrmMethodObject& pEditor) {
        // The last index counts slots from another base than the column names: 12 is the line of
        // FreeValue23 and 11 that of FreeValue22, the same numbers that index FreeValueLabel and
        // FreeValueCombo.
        QTreeWidgetItem* line = EditorWorld::child(EditorWorld::typeNode(pEditor, 190), 2, 12);
        ASSERT_EQ(line->text(0), QStringLiteral("Costo / 1;2"));
        EditorWorld::click(pEditor.treObject, line);
        ASSERT_TRUE(pEditor.btnObjTree_PropertyDelete->isEnabled());
        EditorWorld::click(pEditor.btnObjTree_PropertyDelete);
        // ObjType is indexed by record position, not by type number, so record() translates 190
        // first. It gives a negative number for a type that is not loaded, which must not reach
        // the size_t cast.
        const ObjTypeRecord& task = pEditor.ObjType[size_t(EditorWorld::record(pEditor, 190))];
        const ObjTypeRecord& other = pEditor.ObjType[size_t(EditorWorld::record(pEditor, 191))];
        EXPECT_TRUE(task.FreeValueLabel[12].isEmpty());
        EXPECT_TRUE(task.FreeValueCombo[12].isEmpty());
        EXPECT_EQ(task.FreeValueLabel[11], QStringLiteral("Tiempo"));
        EXPECT_EQ(other.FreeValueLabel[12], QStringLiteral("Costo"));
        // The item fetched before the clear is read again here, so clearing has to rewrite the
        // line in place; rebuilding the tree would leave this pointer dangling.
        EXPECT_EQ(line->text(0), QStringLiteral("NO DEFINIDA"));
        EXPECT_EQ(TfrmMethodObject::FNodeImage(line), pEditor.ImgOff);
        EXPECT_EQ(pEditor.focusWidget(), pEditor.treObject);
        EXPECT_TRUE(pEditor.actObjects_Methodology_Save->isEnabled());
        // Still a property line: it can be defined again at once.
        EXPECT_TRUE(pEditor.btnObjTree_PropertyEdit->isEnabled());
        // Read while the editor is still open: the record is already empty, but the table keeps
        // the old label until the save command runs.
        EXPECT_EQ(world.value(QStringLiteral("SELECT FreeValue23Label FROM dbObjectType WHERE ObjectType = 190")).toString(),
                  QStringLiteral("Costo"));
        EditorWorld::click(pEditor.btnObjTree_SaveMethodology);
    }));
    // Sorted by type, so 190 comes first with NULL and 191 second with its label intact.
    EXPECT_EQ(world.column(QStringLiteral("SELECT FreeValue23Label FROM dbObjectType WHERE ObjectType IN (190, 191)"
                                          " ORDER BY ObjectType")),
              (QStringList{QStringLiteral("<NULL>"), QStringLiteral("Costo")}));
    EXPECT_EQ(world.value(QStringLiteral("SELECT FreeValue23Combo FROM dbObjectType WHERE ObjectType = 190")).toString(),
              QString());
}

// The Spanish recovery with a model open: the standard methodology again in the repository,
// the editor read anew, the model reopened, the success box.
TEST(EditorCommands, SpanishRecoveryRebuildsTheMethodologyAndReopensTheModel)
{
    EditorWorld world(Backend::SQLite);
    ASSERT_TRUE(world.problem.isEmpty()) << world.problem.toStdString();
    ASSERT_TRUE(world.openModel(QStringLiteral("M1")));
    // Counted before any damage, as the yardstick for the last check of the test.
    const int rules = world.count(QStringLiteral("SELECT COUNT(*) FROM dbModelObject"));
    world.exec(QStringLiteral("UPDATE dbObjectType SET Description = 'Estropeada' WHERE ObjectType = 191"));
    // Picks the highest type that has rules of its own and is no rule's ObjOccType, so deleting
    // its rows leaves no rule naming it in either column. The IS NOT NULL filter is essential:
    // with a single NULL in the list, NOT IN is never true and MAX would find no row.
    const int removed = world.count(QStringLiteral("SELECT MAX(ObjectType) FROM dbModelObject WHERE ObjectType NOT IN"
                                                   " (SELECT ObjOccType FROM dbModelObject WHERE ObjOccType IS NOT NULL)"));
    world.exec(QStringLiteral("DELETE FROM dbModelObject WHERE ObjectType = %1").arg(removed));
    ASSERT_TRUE(world.runEditor([&](TfrmMethodObject& pEditor) {
        EXPECT_LT(EditorWorld::record(pEditor, removed), 0);
        EditorWorld::click(pEditor.pnlMenu_01);
        world.messages.texts.clear();
        EditorWorld::click(pEditor.btnMethodSystem_Recover);
        EXPECT_EQ(world.messages.texts,
                  QStringList{QStringLiteral("Metodología estándar del sistema \r\n\r\n recuperada con éxito")});
        EXPECT_GE(EditorWorld::record(pEditor, removed), 0);
        // The position is looked up again because the recovery reloads the records; one taken
        // earlier could point to another type.
        const QString recovered = pEditor.ObjType[size_t(EditorWorld::record(pEditor, 191))].Description;
        EXPECT_NE(recovered, QStringLiteral("Estropeada"));
        EXPECT_EQ(recovered, world.value(QStringLiteral("SELECT Description FROM dbObjectType WHERE ObjectType = 191")).toString());
        ASSERT_NE(world.window->FModelWindow(), nullptr);
        EXPECT_EQ(world.window->FModelWindow()->ModelID, QStringLiteral("M1"));
    }));
    // An equal total means that the deleted rules came back and that the recovery left no surplus
    // rows behind.
    EXPECT_EQ(world.count(QStringLiteral("SELECT COUNT(*) FROM dbModelObject")), rules);
}

// A recovery the database refuses says so and reloads nothing; a recovery whose "VIMO Neo" theme
// is refused keeps the recovered methodology and says that the theme was not applied, never
// that all went well.
TEST(EditorCommands, FailedRecoveryOrItsThemeSaysWhatFailed)
{
    const struct
    {
        const char* What;
        // The first case blocks both inserts and updates on the dimension table, so the recovery
        // is refused whichever way it writes there.
        QStringList Triggers;
        const char* Message;
        int Kind;
        // Expected both in the editor's records and in the table: the deleted type is back or
        // still missing.
        bool Recovered;
    } cases[] = {
        {"recovery refused",
         {QStringLiteral("CREATE TRIGGER noInsert BEFORE INSERT ON dbDimensionType BEGIN SELECT RAISE(ABORT, 'refused'); END"),
          QStringLiteral("CREATE TRIGGER noUpdate BEFORE UPDATE ON dbDimensionType BEGIN SELECT RAISE(ABORT, 'refused'); END")},
         "Metodología estándar del sistema \r\n\r\n no pudo ser recuperada", 2, false},
        {"theme refused",
         {QStringLiteral("CREATE TRIGGER noColour BEFORE UPDATE ON dbObjectOcc BEGIN SELECT RAISE(ABORT, 'refused'); END")},
         "Metodología estándar del sistema \r\n\r\n recuperada, pero el tema de color VIMO Neo no pudo ser aplicado", 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        // A new world for each case keeps the triggers and the deletion of one from reaching the
        // next.
        EditorWorld world(Backend::SQLite);
        ASSERT_TRUE(world.problem.isEmpty()) << world.problem.toStdString();
        const int removed = world.count(QStringLiteral("SELECT MAX(ObjectType) FROM dbModelObject WHERE ObjectType NOT IN"
                                                       " (SELECT ObjOccType FROM dbModelObject WHERE ObjOccType IS NOT NULL)"));
        // These missing rules are the marker: they can reappear only if the recovery wrote them.
        world.exec(QStringLiteral("DELETE FROM dbModelObject WHERE ObjectType = %1").arg(removed));
        for (const QString& trigger : c.Triggers)
            world.exec(trigger);
        ASSERT_TRUE(world.runEditor([&](TfrmMethodObject& pEditor) {
            EditorWorld::click(pEditor.pnlMenu_01);
            world.messages.texts.clear();
            world.messages.kinds.clear();
            EditorWorld::click(pEditor.btnMethodSystem_Recover);
            EXPECT_EQ(world.messages.texts, QStringList{QString::fromUtf8(c.Message)});
            // The whole list is compared, so a second box, such as a success message after the
            // theme's refusal, would fail too.
            EXPECT_EQ(world.messages.kinds, QList<int>{c.Kind});
            // Reloaded only after a recovery.
            EXPECT_EQ(EditorWorld::record(pEditor, removed) >= 0, c.Recovered);
        }));
        // With the theme refused this must be true: the failure on dbObjectOcc must not undo the
        // rules already recovered.
        EXPECT_EQ(world.count(QStringLiteral("SELECT COUNT(*) FROM dbModelObject WHERE ObjectType = %1").arg(removed)) > 0,
                  c.Recovered);
    }
}
