// The two dialogs of the methodology editor's tree, used as a person uses them: the
// characteristics of an object type and a custom property.
#include "EditorWorld.h"

#include "methodeditor/FormMethodProperty.h"
#include "methodeditor/FormMethodSizeColor.h"
#include "util/kfgConvert.h"
#include "util/kfgSystem.h"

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

#include <array>

using namespace methodtest;

namespace {

// The field emptied with End and Backspace, then the text typed.
void typeInto(QLineEdit* pField, const QString& pText)
{
    // Real key events are sent, so the field's own key handling takes part in the test, which
    // setting the text directly would bypass. Focus comes first, and the pending events are run
    // before the first key.
    pField->setFocus();
    QApplication::processEvents();
    // End drops a selection and puts the cursor behind the last character. Without it, Backspace
    // would leave the text to the right of the cursor standing.
    QTest::keyClick(pField, Qt::Key_End);
    // The length is read once, before the first Backspace, so the loop ends even if the field
    // refuses a deletion. An empty field gets no Backspace.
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
    // The remainder by 16 decides the direction: 100 is 6 * 16 + 4 and goes down to 96, 101 is 6 *
    // 16 + 5 and goes up to 112. The limits apply to the rounded width: 9989 lies below the
    // maximum of 9999 but rounds to 625 * 16 = 10000 and is refused, and 4 rounds to 0.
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
    ASSERT_TRUE(world.runEditor([&](TfrmMethodObject& pEditor) {
        // The result is an index into ObjType, not the type number 190. It is negative when the
        // editor holds no record of that type.
        const int rec = EditorWorld::record(pEditor, 190);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.typed);
            // The cases run on one record and build on each other. When 4 and 9989 are tried, the
            // width is the 9984 left by the case before them, and that is the value they must
            // keep.
            const int before = pEditor.ObjType[size_t(rec)].SizeX;
            world.plainMessages.clear();
            QString shown;
            bool stillOpen = false;
            // The handler is registered before the double click further down, because that click
            // opens the modal dialog and the handler then works inside it.
            world.onModal<TfrmMethodSizeColor>([&](TfrmMethodSizeColor& pDialog) {
                typeInto(pDialog.edtWidth, QString::fromUtf8(c.typed));
                EditorWorld::grab(&pDialog, QStringLiteral("method_characteristics_dialog"));
                EditorWorld::click(pDialog.btnSave);
                // The text and the visibility are copied out while the dialog is still there; the
                // checks after the double click use the copies. The field shows the rounded width
                // even when it is refused, so typing 4 leaves 0 in it.
                shown = pDialog.edtWidth->text();
                stillOpen = pDialog.isVisible();
                // A refused save leaves the dialog open with the focus back on the width. The test
                // has to close it itself, or the modal dialog would keep the double click from
                // coming to an end.
                if (stillOpen) {
                    EXPECT_TRUE(pDialog.edtWidth->hasFocus());
                    EditorWorld::click(pDialog.btnClose);
                }
            });
            // The width line of the type opens the dialog.
            EditorWorld::doubleClick(pEditor.treObject, EditorWorld::child(EditorWorld::typeNode(pEditor, 190), 0, 0));
            EXPECT_EQ(shown.toStdString(), c.shown);
            const bool refused = *c.message != 0;
            EXPECT_EQ(stillOpen, refused);
            if (refused) {
                EXPECT_EQ(world.plainMessages, QStringList{QString::fromUtf8(c.message)});
                EXPECT_EQ(pEditor.ObjType[size_t(rec)].SizeX, before);
            } else {
                EXPECT_TRUE(world.plainMessages.isEmpty());
                // The record must hold the number the field showed after rounding, not the typed
                // one: 101 typed gives 112 in the field, in the record and in the tree line.
                EXPECT_EQ(pEditor.ObjType[size_t(rec)].SizeX, QString::fromUtf8(c.shown).toInt());
                EXPECT_EQ(EditorWorld::child(EditorWorld::typeNode(pEditor, 190), 0, 0)->text(0),
                          QStringLiteral("Longitud: ") + QString::fromUtf8(c.shown));
                EXPECT_TRUE(pEditor.actObjects_Methodology_Save->isEnabled());
            }
        }

        // The other refusals: an empty size, a name of one character, an empty alternative
        // stencil; each keeps the dialog open on its message and the record as it was.
        const ObjTypeRecord kept = pEditor.ObjType[size_t(rec)];
        const QString head = QStringLiteral("LÓGICA INTERNA DEL SISTEMA\r\n\r\n");
        // Each row spoils one field and leaves the others as the dialog filled them, so exactly
        // one message is expected. The texts are compared whole, closing line break included.
        const struct
        {
            const char* field;
            const char* typed;
            QString message;
        } refusals[] = {
            {"edtWidth", "", head + QStringLiteral("Longitud no válida\r\n")},
            {"edtHeight", "", head + QStringLiteral("Altura no válida\r\n")},
            {"edtName", "T", head + QStringLiteral("Nombre del objeto demasiado corto\r\n")},
            {"edtVisioAlternative", "", head + QStringLiteral("Nombre del stencil visio demasiado corto\r\n")},
        };
        for (const auto& c : refusals) {
            SCOPED_TRACE(c.field);
            world.plainMessages.clear();
            bool stillOpen = false;
            world.onModal<TfrmMethodSizeColor>([&](TfrmMethodSizeColor& pDialog) {
                // The field is looked up by its object name, which lets the table name it as plain
                // text. The names in the table must therefore match the object names set in the
                // dialog.
                QWidget* field = pDialog.findChild<QWidget*>(QLatin1String(c.field));
                ASSERT_NE(field, nullptr);
                // The fields that are a QLineEdit go through typeInto. The other branch writes to
                // edtName itself and not to the field found, so a row for another field that is no
                // QLineEdit needs a branch of its own.
                if (auto* line = qobject_cast<QLineEdit*>(field)) {
                    typeInto(line, QString::fromUtf8(c.typed));
                } else {
                    pDialog.edtName->setFocus();
                    // Ctrl+A selects the old name and the first typed character replaces it. With
                    // an empty text to type, the old name would stay.
                    QTest::keyClick(pDialog.edtName, Qt::Key_A, Qt::ControlModifier);
                    QTest::keyClicks(pDialog.edtName, QString::fromUtf8(c.typed));
                }
                EditorWorld::click(pDialog.btnSave);
                stillOpen = pDialog.isVisible();
                if (stillOpen)
                    EditorWorld::click(pDialog.btnClose);
            });
            EditorWorld::doubleClick(pEditor.treObject, EditorWorld::child(EditorWorld::typeNode(pEditor, 190), 0, 0));
            EXPECT_TRUE(stillOpen);
            EXPECT_EQ(world.plainMessages, QStringList{c.message});
            // Of each refused save three fields are compared: the name, the alternative stencil
            // and the height. The width is compared after Esc further down.
            EXPECT_EQ(pEditor.ObjType[size_t(rec)].Description, kept.Description);
            EXPECT_EQ(pEditor.ObjType[size_t(rec)].VisioStencilAlternative, kept.VisioStencilAlternative);
            EXPECT_EQ(pEditor.ObjType[size_t(rec)].SizeY, kept.SizeY);
        }

        // Esc after changes leaves the record as it was; two characters make a name.
        bool savedAfterEsc = true;
        world.onModal<TfrmMethodSizeColor>([&](TfrmMethodSizeColor& pDialog) {
            typeInto(pDialog.edtWidth, QStringLiteral("320"));
            pDialog.edtName->setFocus();
            QTest::keyClick(pDialog.edtName, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(pDialog.edtName, QStringLiteral("Otro"));
            // The key goes to the dialog itself and not to the name field that has the focus, so
            // this tests the dialog's own answer to Esc.
            QTest::keyClick(&pDialog, Qt::Key_Escape);
            // The variable starts as true, so the check after the double click also fails when the
            // dialog never opened and this handler never ran.
            savedAfterEsc = pDialog.FlagSaved;
            if (pDialog.isVisible()) {
                ADD_FAILURE() << "Esc did not close the dialog";
                EditorWorld::click(pDialog.btnClose);
            }
        });
        EditorWorld::doubleClick(pEditor.treObject, EditorWorld::child(EditorWorld::typeNode(pEditor, 190), 0, 0));
        EXPECT_FALSE(savedAfterEsc);
        EXPECT_EQ(pEditor.ObjType[size_t(rec)].SizeX, kept.SizeX);
        EXPECT_EQ(pEditor.ObjType[size_t(rec)].Description, kept.Description);
        // The message of the last refusal is still in the list, since the Esc step did not clear
        // it. Without this the check for no message would fail.
        world.plainMessages.clear();
        world.onModal<TfrmMethodSizeColor>([&](TfrmMethodSizeColor& pDialog) {
            pDialog.edtName->setFocus();
            QTest::keyClick(pDialog.edtName, Qt::Key_A, Qt::ControlModifier);
            // This is the lower limit from the accepted side: the refusals above show that "T" is
            // too short, and here "Ta" must be saved without a message.
            QTest::keyClicks(pDialog.edtName, QStringLiteral("Ta"));
            EditorWorld::click(pDialog.btnSave);
            if (pDialog.isVisible()) {
                ADD_FAILURE() << "a name of two characters was refused";
                EditorWorld::click(pDialog.btnClose);
            }
        });
        EditorWorld::doubleClick(pEditor.treObject, EditorWorld::child(EditorWorld::typeNode(pEditor, 190), 0, 0));
        EXPECT_TRUE(world.plainMessages.isEmpty());
        EXPECT_EQ(pEditor.ObjType[size_t(rec)].Description, QStringLiteral("Ta"));
    }));
}

namespace {

// typeInto empties the field first, so the text of a value that was refused before does not run
// into the next one. Whether the value was taken shows in the list or in the messages, not in a
// result.
void addValue(TfrmMethodProperty& pDialog, const QString& pValue)
{
    typeInto(pDialog.edtAdd, pValue);
    EditorWorld::click(pDialog.btnListAdd);
}

// The texts are copied in the order shown, so the result can still be compared once the dialog is
// closed.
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
    // A default-constructed QLocale is the default locale of that moment. The object must
    // therefore be declared before a test calls setDefault; the destructor then also runs when an
    // ASSERT leaves the test early.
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
        // Each run uses its own slot, 5 and then 6, so the second one also starts from an
        // undefined property. The last member is the way 1.5 is written in that locale.
        const struct
        {
            QLocale locale;
            int slot;
            const char* half;
        } runs[] = {{QLocale(QLocale::Spanish, QLocale::Spain), 5, "1,5"}, {QLocale::c(), 6, "1.5"}};
        for (const auto& run : runs) {
            SCOPED_TRACE(run.half);
            QLocale::setDefault(run.locale);
            // Below the type's node, branch 0 holds the characteristics, branch 1 the text
            // properties and branch 2 the numeric ones; the last argument is the slot in the
            // branch.
            QTreeWidgetItem* line = EditorWorld::child(EditorWorld::typeNode(pEditor, 190), 2, run.slot);
            ASSERT_EQ(line->text(0), QStringLiteral("NO DEFINIDA"));
            world.plainMessages.clear();
            QStringList rows;
            world.onModal<TfrmMethodProperty>([&](TfrmMethodProperty& pDialog) {
                EXPECT_TRUE(pDialog.edtName->text().isEmpty());
                EXPECT_EQ(pDialog.lstList->count(), 0);
                typeInto(pDialog.edtName, QStringLiteral("Costo"));
                // Of the five values three become rows. "1,5" is written in the locale's form,
                // "1.5" is the same number and is refused as a duplicate, "007" becomes 7, "1.2.3"
                // is no number, and "1.000" becomes 1: the point is a decimal sign under the
                // Spanish locale too, not a thousands separator.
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
            EXPECT_EQ(rows, (QStringList{QString::fromUtf8(run.half), QStringLiteral("7"), QStringLiteral("1")}));
            // The order of the messages follows the order of typing: the duplicate 1.5 comes
            // before the invalid 1.2.3. An accepted value shows no message.
            EXPECT_EQ(world.plainMessages,
                      (QStringList{head + QStringLiteral("No puede haber ningún elemento duplicado en la lista de valores.\r\n"),
                                   head + QStringLiteral("El valor introducido no es válido (1.2.3).\r\n")}));
            const ObjTypeRecord& r = pEditor.ObjType[size_t(rec)];
            EXPECT_EQ(r.FreeValueLabel[size_t(run.slot)], QStringLiteral("Costo"));
            // The rows are stored as one text, joined by ";" in the order shown, and the numbers
            // keep the form of the locale they were entered under: "1,5;7;1" in the first run,
            // "1.5;7;1" in the second.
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
        int slot = 0;
        // The first free text slot is searched among 30. The bound is tested before the access,
        // and the assertion after the loop stops the test when no slot is free.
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
            // With 40 rows in the list the count is tested before the value. The empty text
            // therefore brings the message about the maximum, not one about itself.
            addValue(pDialog, QString());
            // Up on the first row moves it to the end.
            const QRect first = pDialog.lstList->visualItemRect(pDialog.lstList->item(0));
            // visualItemRect gives viewport coordinates and the viewport receives the mouse of a
            // list, so the click goes there and not to the list widget. It makes v1 the current
            // row for the Up button.
            QTest::mouseClick(pDialog.lstList->viewport(), Qt::LeftButton, Qt::NoModifier, first.center());
            EditorWorld::click(pDialog.btnListUp);
            rows = rowsOf(pDialog.lstList);
            // Case, spaces, hyphen and point do not make the name different from "no definida".
            // The tree shows that text for an unused slot, so a property with this name could not
            // be told from an empty one.
            typeInto(pDialog.edtName, QStringLiteral(" no-DEFINIDA. "));
            EditorWorld::click(pDialog.btnSave);
            EXPECT_TRUE(pDialog.isVisible());
            EditorWorld::click(pDialog.btnClose);
        });
        EditorWorld::doubleClick(pEditor.treObject, line);
        // first() and last() need a list that is not empty, so the size is asserted before them.
        // It also shows that the move neither lost nor doubled a row.
        ASSERT_EQ(rows.size(), 40);
        EXPECT_EQ(rows.first(), QStringLiteral("v2"));
        EXPECT_EQ(rows.last(), QStringLiteral("v1"));
        EXPECT_EQ(world.plainMessages,
                  (QStringList{head + QStringLiteral("La cantidad máxima de filas de la lista es de 40.\r\n"),
                               head + QStringLiteral("Palabra reservada - Por favor cambiar el nombre antes de guardar.\r\n")}));
        EXPECT_EQ(line->text(0), lineBefore);
        EXPECT_TRUE(pEditor.ObjType[size_t(rec)].FreeTextLabel[size_t(slot)].isEmpty());
        EXPECT_TRUE(pEditor.ObjType[size_t(rec)].FreeTextCombo[size_t(slot)].isEmpty());
        // Nothing was changed in this editor before, so a disabled Save action proves that the
        // refused dialog left no mark of a change.
        EXPECT_FALSE(pEditor.actObjects_Methodology_Save->isEnabled());
    }));
}

// The colour panels: a lane shows a head and a body panel and saves all three colours, a cancelled
// colour dialog keeps its colour; a task hides the head panel and never changes its lane head.
// The size fields drop letters; Enter in the width checks and moves to the height, whose Enter
// leaves it like a Tab.
TEST(EditorDialogs, CharacteristicsColourPanelsAndSizeKeys)
{
    EditorWorld world(Backend::SQLite);
    ASSERT_TRUE(world.problem.isEmpty()) << world.problem.toStdString();
    // A TColor has red in its lowest byte and blue in its highest, the reverse of the usual RRGGBB
    // notation: 0xFF0000 is blue and must be painted as QColor(0, 0, 255).
    const TColor red = 0x0000FF, green = 0x00FF00, blue = 0xFF0000;
    ASSERT_TRUE(world.runEditor([&](TfrmMethodObject& pEditor) {
        // A lane: head, body (cancelled) and border.
        int lane = 0;
        while (lane < pEditor.ObjTypeCount && !kfgIsPoolOrLane(pEditor.ObjType[size_t(lane)].ObjectType))
            ++lane;
        ASSERT_LT(lane, pEditor.ObjTypeCount);
        const int laneType = pEditor.ObjType[size_t(lane)].ObjectType;
        // A copy, because the saved dialog changes the live record and the checks need the colours
        // and the height from before it.
        const ObjTypeRecord before = pEditor.ObjType[size_t(lane)];
        world.colorStarts.clear();
        bool headShown = false;
        QString width, height;
        bool heightFocused = false, heightLeft = false;
        world.onModal<TfrmMethodSizeColor>([&](TfrmMethodSizeColor& pDialog) {
            headShown = pDialog.pnlHeaderColor->isVisible();
            EXPECT_EQ(pDialog.pnlHeaderColor->toolTip(), QStringLiteral("Color del objeto - Cabeza"));
            EXPECT_EQ(pDialog.pnlObjectColor->toolTip(), QStringLiteral("Color del objeto - Cuerpo"));
            // One answer serves one colour dialog. The head click uses it up, the body click finds
            // none and counts as cancelled, and the list is filled again for the border. The order
            // of the clicks is also the order expected in colorStarts.
            world.colorAnswers = {red};
            EditorWorld::click(pDialog.pnlHeaderColor);
            EditorWorld::click(pDialog.pnlObjectColor);  // no answer: cancelled
            world.colorAnswers = {blue};
            EditorWorld::click(pDialog.pnlBorderColor);
            EditorWorld::grab(&pDialog, QStringLiteral("method_characteristics_lane"));
            // The dialog is painted into an image to check what the panels show, not just what
            // they store. Each probe takes the centre of a panel, converted to the dialog's
            // coordinates.
            const QImage picture = pDialog.grab().toImage();
            const auto inkAt = [&](QWidget* pPanel) {
                return picture.pixelColor(pPanel->mapTo(&pDialog, pPanel->rect().center()));
            };
            EXPECT_EQ(inkAt(pDialog.pnlHeaderColor), QColor(255, 0, 0));
            EXPECT_EQ(inkAt(pDialog.pnlBorderColor), QColor(0, 0, 255));
            pDialog.edtWidth->setFocus();
            QApplication::processEvents();
            QTest::keyClick(pDialog.edtWidth, Qt::Key_End);
            // Four Backspaces are enough for a stored width, as the largest one allowed, 9999, has
            // four digits.
            for (int i = 0; i < 4; ++i)
                QTest::keyClick(pDialog.edtWidth, Qt::Key_Backspace);
            // The letter, the hyphen and the space are dropped and 208 remains. Since 208 is 13 *
            // 16, the check started by Enter leaves it unchanged, so the result tests the key
            // filter apart from the rounding.
            QTest::keyClicks(pDialog.edtWidth, QStringLiteral("2x0-8 "));
            QTest::keyClick(pDialog.edtWidth, Qt::Key_Return);
            width = pDialog.edtWidth->text();
            heightFocused = pDialog.edtHeight->hasFocus();
            // None of these characters is a digit, so the height must still be the one the dialog
            // was opened with.
            QTest::keyClicks(pDialog.edtHeight, QStringLiteral("a,b"));
            height = pDialog.edtHeight->text();
            QTest::keyClick(pDialog.edtHeight, Qt::Key_Return);
            heightLeft = !pDialog.edtHeight->hasFocus();
            EditorWorld::click(pDialog.btnSave);
            if (pDialog.isVisible())
                EditorWorld::click(pDialog.btnClose);
        });
        EditorWorld::doubleClick(pEditor.treObject, EditorWorld::child(EditorWorld::typeNode(pEditor, laneType), 0, 0));
        EXPECT_TRUE(headShown);
        // The start colour is recorded for the cancelled dialog too. Each of the three dialogs
        // must open with the colour of its own panel: head, body and border.
        EXPECT_EQ(world.colorStarts, (QList<TColor>{before.ColorLaneHead, before.Color, before.BorderColor}));
        EXPECT_EQ(width, QStringLiteral("208"));
        EXPECT_TRUE(heightFocused);
        EXPECT_EQ(height, QString::number(before.SizeY));
        EXPECT_TRUE(heightLeft);
        const ObjTypeRecord& r = pEditor.ObjType[size_t(lane)];
        EXPECT_EQ(r.ColorLaneHead, red);
        EXPECT_EQ(r.Color, before.Color);
        EXPECT_EQ(r.BorderColor, blue);
        EXPECT_EQ(r.SizeX, 208);
        // The record holds the body colour twice, as one number and as its three parts. After a
        // save with the body dialog cancelled, the parts must still agree with the unchanged
        // number.
        int cr = 0, cg = 0, cb = 0;
        kfgColorToRGB(before.Color, cr, cg, cb);
        EXPECT_EQ((std::array{r.ColorR, r.ColorG, r.ColorB}), (std::array{cr, cg, cb}));

        // A task: one panel fills the row; its lane head stays whatever the dialog held.
        const int task = EditorWorld::record(pEditor, 190);
        const TColor taskHead = pEditor.ObjType[size_t(task)].ColorLaneHead;
        world.colorStarts.clear();
        world.onModal<TfrmMethodSizeColor>([&](TfrmMethodSizeColor& pDialog) {
            EXPECT_FALSE(pDialog.pnlHeaderColor->isVisible());
            // With the head panel hidden, the body panel takes over its place; the border panel,
            // with the same left edge and width, serves as the measure. The tooltip is empty, as
            // there are no two panels to tell apart.
            EXPECT_EQ(pDialog.pnlObjectColor->geometry().left(), pDialog.pnlBorderColor->geometry().left());
            EXPECT_EQ(pDialog.pnlObjectColor->width(), pDialog.pnlBorderColor->width());
            EXPECT_TRUE(pDialog.pnlObjectColor->toolTip().isEmpty());
            world.colorAnswers = {green};
            EditorWorld::click(pDialog.pnlObjectColor);
            EditorWorld::click(pDialog.btnSave);
        });
        EditorWorld::doubleClick(pEditor.treObject, EditorWorld::child(EditorWorld::typeNode(pEditor, 190), 0, 0));
        // The list was cleared after the lane, so the single entry is the body colour dialog of
        // the task.
        EXPECT_EQ(world.colorStarts.size(), 1);
        EXPECT_EQ(pEditor.ObjType[size_t(task)].Color, green);
        EXPECT_EQ(pEditor.ObjType[size_t(task)].ColorG, 255);
        EXPECT_EQ(pEditor.ObjType[size_t(task)].ColorLaneHead, taskHead);
        EXPECT_TRUE(pEditor.actObjects_Methodology_Save->isEnabled());
    }));
}

// Sort and reverse: text rows sort in the list's order and later rows append at the end again;
// numeric rows sort by value and are written in the locale's form; reverse turns the list round.
TEST(EditorDialogs, PropertySortAndReverse)
{
    EditorWorld world(Backend::SQLite);
    ASSERT_TRUE(world.problem.isEmpty()) << world.problem.toStdString();
    LocaleScope scope;
    // The Spanish locale is what turns the typed "1.25" into the row "1,25" further down.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    ASSERT_TRUE(world.runEditor([&](TfrmMethodObject& pEditor) {
        QStringList textSorted, textAppended, textReversed, numberSorted, numberReversed;
        world.onModal<TfrmMethodProperty>([&](TfrmMethodProperty& pDialog) {
            typeInto(pDialog.edtName, QStringLiteral("Fruta"));
            for (const char* value : {"pera", "banana", "uva"})
                addValue(pDialog, QString::fromUtf8(value));
            EditorWorld::click(pDialog.btnListSort);
            textSorted = rowsOf(pDialog.lstList);
            // Sorting is a single action and not a state of the list: "durazno" would belong
            // between "banana" and "pera" but is placed at the end.
            addValue(pDialog, QStringLiteral("durazno"));
            textAppended = rowsOf(pDialog.lstList);
            EditorWorld::click(pDialog.btnListInvert);
            textReversed = rowsOf(pDialog.lstList);
            EditorWorld::click(pDialog.btnSave);
        });
        // Slot 29 is the last of the 30, so the test also covers the upper end of the arrays.
        EditorWorld::doubleClick(pEditor.treObject, EditorWorld::child(EditorWorld::typeNode(pEditor, 190), 1, 29));
        EXPECT_EQ(textSorted, (QStringList{"banana", "pera", "uva"}));
        EXPECT_EQ(textAppended, (QStringList{"banana", "pera", "uva", "durazno"}));
        EXPECT_EQ(textReversed, (QStringList{"durazno", "uva", "pera", "banana"}));
        const int rec = EditorWorld::record(pEditor, 190);
        EXPECT_EQ(pEditor.ObjType[size_t(rec)].FreeTextCombo[29], QStringLiteral("durazno;uva;pera;banana"));

        world.onModal<TfrmMethodProperty>([&](TfrmMethodProperty& pDialog) {
            typeInto(pDialog.edtName, QStringLiteral("Peso"));
            // These numbers tell sorting by value from sorting by text: as text, "10" would come
            // before "2,5", while by value it comes last.
            for (const char* value : {"10", "2,5", "1.25", "0"})
                addValue(pDialog, QString::fromUtf8(value));
            EditorWorld::click(pDialog.btnListSort);
            numberSorted = rowsOf(pDialog.lstList);
            // After sorting no row is current, so the row buttons have no row left over from
            // before the sort to act on.
            EXPECT_EQ(pDialog.lstList->currentRow(), -1);
            EditorWorld::click(pDialog.btnListInvert);
            numberReversed = rowsOf(pDialog.lstList);
            // The dialog is closed without saving, so the label of numeric slot 29 must stay empty
            // although a name was typed and rows were added.
            EditorWorld::click(pDialog.btnClose);
        });
        EditorWorld::doubleClick(pEditor.treObject, EditorWorld::child(EditorWorld::typeNode(pEditor, 190), 2, 29));
        EXPECT_EQ(numberSorted, (QStringList{"0", "1,25", "2,5", "10"}));
        EXPECT_EQ(numberReversed, (QStringList{"10", "2,5", "1,25", "0"}));
        EXPECT_TRUE(pEditor.ObjType[size_t(rec)].FreeValueLabel[29].isEmpty());
    }));
}
