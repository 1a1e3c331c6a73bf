// The two dialogs of the methodology editor's tree, used as a person uses them: the
// characteristics of an object type and a custom property.
#include "EditorWorld.h"

#include "methodology/FormMethodProperty.h"
#include "methodology/FormMethodSizeColor.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace methodtest;

namespace {

// The field emptied with End and Backspace, then the text typed.
void typeInto(QLineEdit* pField, const QString& pText)
{
    // Focus is set and pending events are run before the first key, so whatever the field does on
    // gaining focus is finished before the text is edited.
    pField->setFocus();
    QApplication::processEvents();
    QTest::keyClick(pField, Qt::Key_End);
    // The length is read once, before the first deletion, and counted down; reading it again in
    // the condition would stop halfway. Key presses are used because setText would not emit
    // textEdited as a person's typing does.
    for (qsizetype i = pField->text().size(); i > 0; --i)
        QTest::keyClick(pField, Qt::Key_Backspace);
    QTest::keyClicks(pField, pText);
}

}  // namespace

// Widths on the grid of 16: 100 becomes 96, 101 112, 5 16, 9988 9984; 4 and 9989 are refused
// with their messages and the record keeps its size; a saved width reaches the tree's line.
TEST(EditorDialogs, CharacteristicsRoundWidthsToTheGridAndRefuseOutOfRange)
{
    EditorWorld world(Backend::SQLite);
    ASSERT_TRUE(world.problem.isEmpty()) << world.problem.toStdString();
    // The expected values show where rounding turns: 100 is 6 * 16 + 4 and goes down to 96, while
    // 101 is 6 * 16 + 5 and goes up to 112. The refused rows show the rounded number too: 4
    // becomes 0, below the minimum of 10, and 9989 becomes 10000, above the maximum of 9999.
    const struct
    {
        const char* typed;
        const char* shown;
        const char* message;  // empty when the width is taken
    } cases[] = {
        {"100", "96", ""},
        {"101", "112", ""},
        {"5", "16", ""},
        {"9988", "9984", ""},
        {"4", "0", "LÓGICA INTERNA DEL SISTEMA\r\n\r\nLongitud no válida: Valor mínimo = 10"},
        {"9989", "10000", "LÓGICA INTERNA DEL SISTEMA\r\n\r\nLongitud no válida: Valor máximo = 9999"},
    };
    // The cases share one editor, so a width accepted in one case is the starting width of the
    // next.
    ASSERT_TRUE(world.runEditor([&](TfrmMethodObject& pEditor) {
        const int rec = EditorWorld::record(pEditor, 190);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.typed);
            // Read again for each case. When 4 is typed, the width to be kept is the 9984 saved by
            // the case before it.
            const int before = pEditor.ObjType[size_t(rec)].SizeX;
            // Messages pile up in the world, so they are cleared here to let the exact comparison
            // below see this case alone.
            world.plainMessages.clear();
            QString shown;
            bool stillOpen = false;
            // The handler must be registered before the double click that opens the dialog. It
            // copies what it sees into locals, which are checked after the dialog is done.
            world.onModal<TfrmMethodSizeColor>([&](TfrmMethodSizeColor& pDialog) {
                typeInto(pDialog.edtWidth, QString::fromUtf8(c.typed));
                EditorWorld::grab(&pDialog, QStringLiteral("method_characteristics_dialog"));
                EditorWorld::click(pDialog.btnSave);
                shown = pDialog.edtWidth->text();
                stillOpen = pDialog.isVisible();
                // A refused save keeps the dialog open and puts the focus back in the width field.
                // The dialog is then closed by hand so that the next case can open its own.
                if (stillOpen) {
                    EXPECT_TRUE(pDialog.edtWidth->hasFocus());
                    EditorWorld::click(pDialog.btnClose);
                }
            });
            // The width line of the type opens the dialog.
            EditorWorld::doubleClick(pEditor.treObject, EditorWorld::child(EditorWorld::typeNode(pEditor, 190), 0, 0));
            EXPECT_EQ(shown.toStdString(), c.shown);
            // The message column doubles as the switch: an empty text means that the width is
            // accepted.
            const bool refused = *c.message != 0;
            EXPECT_EQ(stillOpen, refused);
            if (refused) {
                EXPECT_EQ(world.plainMessages, QStringList{QString::fromUtf8(c.message)});
                EXPECT_EQ(pEditor.ObjType[size_t(rec)].SizeX, before);
            } else {
                EXPECT_TRUE(world.plainMessages.isEmpty());
                EXPECT_EQ(pEditor.ObjType[size_t(rec)].SizeX, QString::fromUtf8(c.shown).toInt());
                // The node is looked up again after the save instead of being kept from before it,
                // so the check does not depend on the old tree item surviving.
                EXPECT_EQ(EditorWorld::child(EditorWorld::typeNode(pEditor, 190), 0, 0)->text(0),
                          QStringLiteral("Longitud: ") + QString::fromUtf8(c.shown));
                EXPECT_TRUE(pEditor.actObjects_Methodology_Save->isEnabled());
            }
        }
    }));
}

namespace {

// Nothing is returned. Whether the value was accepted shows in the rows of the list and in the
// messages collected by the world.
void addValue(TfrmMethodProperty& pDialog, const QString& pValue)
{
    typeInto(pDialog.edtAdd, pValue);
    EditorWorld::click(pDialog.btnListAdd);
}

QStringList rowsOf(const QListWidget* pList)
{
    QStringList rows;
    for (int i = 0; i < pList->count(); ++i)
        rows << pList->item(i)->text();
    return rows;
}

// Restores the default locale when a test ends.
struct LocaleScope
{
    // The default constructor of QLocale copies the current default, so a scope must be created
    // before the first setDefault. The destructor restores it even when a failed ASSERT leaves the
    // test early.
    QLocale saved;
    ~LocaleScope() { QLocale::setDefault(saved); }
};

}  // namespace

// Numeric values under a "," locale and the C locale: 1,5 and 1.5 are one number, 007 is 7,
// 1.2.3 is refused; the saved list reaches the record and the tree line.
TEST(EditorDialogs, NumericPropertyValuesUnderBothLocales)
{
    EditorWorld world(Backend::SQLite);
    ASSERT_TRUE(world.problem.isEmpty()) << world.problem.toStdString();
    LocaleScope scope;
    const QString head = QStringLiteral("LÓGICA INTERNA DEL SISTEMA\r\n\r\n");
    ASSERT_TRUE(world.runEditor([&](TfrmMethodObject& pEditor) {
        const int rec = EditorWorld::record(pEditor, 190);
        const struct
        {
            QLocale locale;
            int slot;
            // The runs use different slots of the same record, so the second does not meet the
            // property saved by the first.
            const char* half;
        } runs[] = {{QLocale(QLocale::Spanish, QLocale::Spain), 5, "1,5"}, {QLocale::c(), 6, "1.5"}};
        for (const auto& run : runs) {
            SCOPED_TRACE(run.half);
            // The default is changed before the dialog opens, so that its whole life falls under
            // the locale being tested.
            QLocale::setDefault(run.locale);
            QTreeWidgetItem* line = EditorWorld::child(EditorWorld::typeNode(pEditor, 190), 2, run.slot);
            ASSERT_EQ(line->text(0), QStringLiteral("NO DEFINIDA"));
            world.plainMessages.clear();
            QStringList rows;
            world.onModal<TfrmMethodProperty>([&](TfrmMethodProperty& pDialog) {
                EXPECT_TRUE(pDialog.edtName->text().isEmpty());
                EXPECT_EQ(pDialog.lstList->count(), 0);
                typeInto(pDialog.edtName, QStringLiteral("Costo"));
                // Five values leave three rows: "1,5" is taken, "1.5" is its duplicate, "007"
                // becomes 7, "1.2.3" is refused and "1.000" becomes 1. The last one holds for the
                // Spanish locale too, where the point would normally group thousands.
                addValue(pDialog, QStringLiteral("1,5"));
                addValue(pDialog, QStringLiteral("1.5"));
                addValue(pDialog, QStringLiteral("007"));
                addValue(pDialog, QStringLiteral("1.2.3"));
                addValue(pDialog, QStringLiteral("1.000"));
                rows = rowsOf(pDialog.lstList);
                EditorWorld::grab(&pDialog, QStringLiteral("method_property_dialog"));
                EditorWorld::click(pDialog.btnSave);
                if (pDialog.isVisible())
                    EditorWorld::click(pDialog.btnClose);
            });
            EditorWorld::doubleClick(pEditor.treObject, line);
            // The locale changes how the half is written, not which values are accepted or their
            // order.
            EXPECT_EQ(rows, (QStringList{QString::fromUtf8(run.half), QStringLiteral("7"), QStringLiteral("1")}));
            // Exactly two messages, in the order of typing; "1.000" must not add a third.
            EXPECT_EQ(world.plainMessages,
                      (QStringList{head + QStringLiteral("No puede haber ningún elemento duplicado en la lista de valores.\r\n"),
                                   head + QStringLiteral("El valor introducido no es válido (1.2.3).\r\n")}));
            const ObjTypeRecord& r = pEditor.ObjType[size_t(rec)];
            EXPECT_EQ(r.FreeValueLabel[size_t(run.slot)], QStringLiteral("Costo"));
            // The rows are stored as one text joined with semicolons, here "1,5;7;1" or "1.5;7;1",
            // so a decimal comma does not clash with the separator.
            EXPECT_EQ(r.FreeValueCombo[size_t(run.slot)], QString::fromUtf8(run.half) + QStringLiteral(";7;1"));
            EXPECT_EQ(line->text(0), QStringLiteral("Costo / ") + QString::fromUtf8(run.half) + QStringLiteral(";7;1"));
        }
        EXPECT_TRUE(pEditor.actObjects_Methodology_Save->isEnabled());
    }));
}

// Text values: 40 rows at most (the message even for an empty value), Up on the first row wraps
// to the end, a name like "no definida" is reserved, and a refused save changes nothing.
TEST(EditorDialogs, TextPropertyLimitsWrapAndReservedName)
{
    EditorWorld world(Backend::SQLite);
    ASSERT_TRUE(world.problem.isEmpty()) << world.problem.toStdString();
    const QString head = QStringLiteral("LÓGICA INTERNA DEL SISTEMA\r\n\r\n");
    ASSERT_TRUE(world.runEditor([&](TfrmMethodObject& pEditor) {
        const int rec = EditorWorld::record(pEditor, 190);
        // Finds the first text slot without a label, since the loaded type may already use some.
        // The same index then picks the line in the tree, so slots and lines have to stay in step.
        int slot = 0;
        while (slot < 30 && !pEditor.ObjType[size_t(rec)].FreeTextLabel[size_t(slot)].isEmpty())
            ++slot;
        ASSERT_LT(slot, 30);
        QTreeWidgetItem* line = EditorWorld::child(EditorWorld::typeNode(pEditor, 190), 1, slot);
        const QString lineBefore = line->text(0);
        world.plainMessages.clear();
        QStringList rows;
        world.onModal<TfrmMethodProperty>([&](TfrmMethodProperty& pDialog) {
            for (int i = 1; i <= 40; ++i)
                addValue(pDialog, QStringLiteral("v%1").arg(i));
            EXPECT_EQ(pDialog.lstList->count(), 40);
            // With 40 rows present the limit is reported although the value is empty, so the row
            // count must be tested before emptiness.
            addValue(pDialog, QString());
            // Up on the first row moves it to the end.
            const QRect first = pDialog.lstList->visualItemRect(pDialog.lstList->item(0));
            // The click goes to the viewport because visualItemRect gives viewport coordinates. It
            // selects the row that the Up button will move.
            QTest::mouseClick(pDialog.lstList->viewport(), Qt::LeftButton, Qt::NoModifier, first.center());
            EditorWorld::click(pDialog.btnListUp);
            rows = rowsOf(pDialog.lstList);
            // The name differs from "no definida" in case, outer spaces, hyphen and final point,
            // and must still be recognised as reserved.
            typeInto(pDialog.edtName, QStringLiteral(" no-DEFINIDA. "));
            EditorWorld::click(pDialog.btnSave);
            EXPECT_TRUE(pDialog.isVisible());
            EditorWorld::click(pDialog.btnClose);
        });
        EditorWorld::doubleClick(pEditor.treObject, line);
        // A fatal check, because first() and last() below need a list that is not empty.
        ASSERT_EQ(rows.size(), 40);
        EXPECT_EQ(rows.first(), QStringLiteral("v2"));
        EXPECT_EQ(rows.last(), QStringLiteral("v1"));
        EXPECT_EQ(world.plainMessages,
                  (QStringList{head + QStringLiteral("La cantidad máxima de filas de la lista es de 40.\r\n"),
                               head + QStringLiteral("Palabra reservada - Por favor cambiar el nombre antes de guardar.\r\n")}));
        // Closing after the refusal must drop the 40 typed rows as well: line, label and combo
        // text stay as they were, and the editor has nothing to save.
        EXPECT_EQ(line->text(0), lineBefore);
        EXPECT_TRUE(pEditor.ObjType[size_t(rec)].FreeTextLabel[size_t(slot)].isEmpty());
        EXPECT_TRUE(pEditor.ObjType[size_t(rec)].FreeTextCombo[size_t(slot)].isEmpty());
        EXPECT_FALSE(pEditor.actObjects_Methodology_Save->isEnabled());
    }));
}
