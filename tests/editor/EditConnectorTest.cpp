// The relationship properties dialog opened on a relationship of a model loaded from a real
// SQLite repository, driven through its widgets: what it shows, what the save writes to the
// definition and to the drawing, and what a refused value, a failing write or a cancel leave.
#include "ModelLoadFixture.h"

#include "core/kClassAppSkin.h"
#include "editor/FormEditConnector.h"
#include "support/ObjControlSupport.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlRecord>
#include <QTest>
#include <QToolButton>

namespace {

// Compared whole against the recorded message list, so the spaces and the CR LF pairs are part of
// what the tests demand. It is expected both when a write is rejected and when the definition row
// has gone.
const QString kWriteFailed =
    QStringLiteral(" EXCEPCIÓN DE SISTEMA \r\n \r\n Sistema no puede \r\n \r\n grabar las modificaciones ");

// Each test gets a fresh repository, a loaded model window and one dialog. Tests read and set the
// dialog's widgets and fields directly, then compare three places: the widgets, the rows in the
// repository and the control on the drawing.
class EditConnector : public ::testing::Test
{
protected:
    // The order matters: the rows must be in the repository before load() reads the model, or the
    // window would lack the stock item and C6. Messages are cleared last, so a test can compare
    // the whole list with what its own steps caused. A failed ASSERT here keeps the test body from
    // running, yet TearDown still runs.
    void SetUp() override
    {
        const QString problem = World.create();
        ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
        World.buildModel();
        // A stock item beside the last task: task -> item carries a quantity.
        World.object(QStringLiteral("OITEM"), 40, QStringLiteral("Goods"));
        World.occurrence(QStringLiteral("SITEM"), QStringLiteral("OITEM"), 960, 96, 96, 64, 40, 0, 2);
        World.connector(QStringLiteral("C6"), QStringLiteral("STASK2"), QStringLiteral("SITEM"));
        World.first().user(QStringLiteral("ana"), QStringLiteral("pc-ana"));
        Window = World.first().load(QStringLiteral("M1"));
        ASSERT_NE(Window, nullptr);
        World.Messages.clear();
        Dialog = std::make_unique<TfrmEditConnector>();
    }

    // Dialog is still null when SetUp stopped before creating it, hence the check. Hiding and
    // destroying it here ends its use of the window and the repository before the world is torn
    // down.
    void TearDown() override
    {
        if (Dialog)
            Dialog->hide();
        Dialog.reset();
    }

    // The drawing's id is the relationship's id with "-occ" appended: "C4" is looked up as
    // "C4-occ". A second drawing that a test inserts under another id, such as "C4-twice", is
    // therefore not what this looks for.
    comTCxn* cxn(const QString& pId) { return TfrmModel::FFindCxnOcc(Window, pId + QStringLiteral("-occ")); }

    // Prepares and shows the dialog without blocking.
    bool open(comTCxn* pCxn, bool pEditable = true)
    {
        // cPrepare does the reading and filling and can refuse; then nothing is shown and the
        // caller gets false. Tests that care only about the filled fields call cPrepare directly
        // and skip the window.
        if (!Dialog->cPrepare(pCxn, pEditable))
            return false;
        // open() returns at once, where exec() would block the test in its own event loop. Waiting
        // for the exposed window matters because the tests then send keys and clicks and check
        // visibility and focus.
        Dialog->open();
        return QTest::qWaitForWindowExposed(Dialog.get());
    }

    // Gives NULL a text of its own, so a cleared column can be told from one holding an empty
    // string. Clearing quantity 8 with a typed 0, for example, is expected to read "<null>" here.
    QString value(const QString& pSql)
    {
        const QVariant v = World.value(pSql);
        return v.isNull() ? QStringLiteral("<null>") : v.toString();
    }
    QString cxnColumn(const QString& pColumn, const QString& pId)
    {
        return value(QStringLiteral("SELECT %1 FROM dbConnector WHERE ConnectorID='%2'").arg(pColumn, pId));
    }
    // Selects by the drawing's id, not by the relationship's, so the answer stays that of the
    // first drawing even when the relationship is drawn twice.
    QString occColumn(const QString& pColumn, const QString& pId)
    {
        return value(QStringLiteral("SELECT %1 FROM dbConnectorOcc WHERE ConnectorOccID='%2-occ'").arg(pColumn, pId));
    }
    // Every column of both rows of the relationship, to show that nothing changed.
    QString rows(const QString& pId)
    {
        // Uses the connection of the first session, the one the model was loaded through. The
        // second statement selects by relationship, so additional drawings of it are included.
        // Values are joined in column order with a bar after each, which makes two calls
        // comparable as plain strings.
        QSqlQuery query(World.first().Services->Connection->database());
        QString all;
        for (const QString& sql : {QStringLiteral("SELECT * FROM dbConnector WHERE ConnectorID='%1'"),
                                   QStringLiteral("SELECT * FROM dbConnectorOcc WHERE ConnectorID='%1'")}) {
            query.exec(sql.arg(pId));
            while (query.next())
                for (int i = 0, fieldCount = query.record().count(); i < fieldCount; ++i)
                    all += query.value(i).toString() + u'|';
        }
        return all;
    }

    // Works through key events, as a user would, so that whatever the dialog does on typing takes
    // part, such as the length limit on the name. An empty text just clears the field.
    static void retype(QPlainTextEdit* pMemo, const QString& pText)
    {
        pMemo->setFocus();
        pMemo->selectAll();
        QTest::keyClick(pMemo, Qt::Key_Delete);
        QTest::keyClicks(pMemo, pText);
    }
    // Clears in two ways because the fields differ: where Backspace removes a single character, as
    // in a plain line edit, the select-all and Delete remove the rest. The new text then arrives
    // key by key, so number filters judge each character in turn.
    static void retype(QLineEdit* pEdit, const QString& pText)
    {
        pEdit->setFocus();
        QTest::keyClick(pEdit, Qt::Key_Backspace);  // the number filters empty the field on Backspace
        pEdit->selectAll();
        QTest::keyClick(pEdit, Qt::Key_Delete);
        QTest::keyClicks(pEdit, pText);
    }

    // Goes through the button rather than calling the handler, so the enabled state of the button
    // counts as well.
    void save() { QTest::mouseClick(Dialog->btnSave, Qt::LeftButton); }

    // Declared before Dialog: members are destroyed in reverse order, so the world outlives the
    // dialog even without the reset in TearDown.
    ModelLoadWorld World{ModelLoadBackend::SQLite};
    // A plain pointer obtained from load(); the fixture does not delete it.
    TfrmModel* Window = nullptr;
    std::unique_ptr<TfrmEditConnector> Dialog;
};

TEST_F(EditConnector, ShowsTheEndsTheTypeAndTheStoredValues)
{
    // Written straight to the repository after the model was loaded, so the control knows nothing
    // of these values. The dialog can show them only if cPrepare reads the rows again.
    World.exec(QStringLiteral("UPDATE dbConnector SET Name='Sí', Identifier='ID-7', Description='Branch', "
                              "FreeValue03=12.5 WHERE ConnectorID='C4'"));
    World.exec(QStringLiteral("UPDATE dbConnectorOcc SET BreakX=30, BreakY=61 WHERE ConnectorID='C4'"));
    comTCxn* gate = cxn(QStringLiteral("C4"));
    ASSERT_NE(gate, nullptr);
    gate->cName = QStringLiteral("stale text");
    ASSERT_TRUE(open(gate));

    EXPECT_EQ(gate->cName, QStringLiteral("Sí"));  // the repository's text replaces the control's
    // The captions carry two leading spaces as a margin; whoever needs the bare name has to cut
    // them off, as the paste test does with mid(2).
    EXPECT_EQ(Dialog->pnlNameOrigin->text(), QStringLiteral("  In stock?"));
    EXPECT_EQ(Dialog->pnlNameDestiny->text(), QStringLiteral("  Pack goods"));
    EXPECT_EQ(Dialog->pnlNameCxn->text(),
              QStringLiteral("  ") + World.first().Services->Methodology.cCxnDataName(qint32(gate->cConnectorType())));
    EXPECT_TRUE(Dialog->pnlNameOrigin->toolTip().startsWith(QStringLiteral("Tipo de objeto: ")));
    EXPECT_EQ(Dialog->edtName->toPlainText(), QStringLiteral("Sí"));
    // The name opens fully selected, so the first key typed replaces it.
    EXPECT_EQ(Dialog->edtName->textCursor().selectedText(), QStringLiteral("Sí"));
    EXPECT_EQ(Dialog->edtIdentifier->text(), QStringLiteral("ID-7"));
    EXPECT_EQ(Dialog->edtDescription->toPlainText(), QStringLiteral("Branch"));
    EXPECT_EQ(Dialog->edtBreakPath->text(), QStringLiteral("30"));
    // The stored BreakY of 61 is the third code in the list 50, 60, 61, and so selects entry 2.
    EXPECT_EQ(Dialog->cboNamePosition->currentText(), QStringLiteral("Cerca del destino"));
    // A gateway to a task carries a probability, shown with a point.
    EXPECT_TRUE(Dialog->edtFreeValue03->isVisible());
    EXPECT_FALSE(Dialog->edtFreeValue01->isVisible());
    EXPECT_FALSE(Dialog->edtFreeValue02->isVisible());
    EXPECT_FALSE(Dialog->edtFreeValue13->isVisible());
    EXPECT_EQ(Dialog->edtFreeValue03->text(), QStringLiteral("12.5"));
    EXPECT_EQ(Dialog->lblAdditional->text(), QStringLiteral("Probabilidad %"));
    // With a value row the description is 72 high; without one it grows by 33 to 105, as checked
    // below for C1.
    EXPECT_EQ(Dialog->edtDescription->height(), 72);
    EXPECT_TRUE(Dialog->actSave->isEnabled());
    EXPECT_TRUE(Dialog->pnlInput->isEnabled());

    // A start event to a task carries no value: no value row, the taller description.
    Dialog->hide();
    // The same dialog object is prepared again, so the row shown for C4 has to be taken away and
    // the height changed; state left from the earlier relationship would show up here.
    ASSERT_TRUE(open(cxn(QStringLiteral("C1"))));
    EXPECT_FALSE(Dialog->lblAdditional->isVisible());
    for (QLineEdit* edit : {Dialog->edtFreeValue01, Dialog->edtFreeValue02, Dialog->edtFreeValue03})
        EXPECT_FALSE(edit->isVisible());
    EXPECT_EQ(Dialog->edtDescription->height(), 105);

    // A task to a stock item carries a quantity.
    Dialog->hide();
    ASSERT_TRUE(open(cxn(QStringLiteral("C6"))));
    // The value field follows from the kinds of the two ends: gateway to task uses FreeValue03,
    // task to stock item FreeValue01, and a start event to a task none of the three.
    EXPECT_TRUE(Dialog->edtFreeValue01->isVisible());
    EXPECT_EQ(Dialog->lblAdditional->text(), QStringLiteral("Cantidad"));
}

// The list has nine fixed entries followed by two per route segment, one for each side of the
// line, with at most five segments counted. PositionCodes runs parallel to the combo box: entry i
// of one belongs to entry i of the other.
TEST_F(EditConnector, TextPositionsFollowTheRoute)
{
    comTCxn* gate = cxn(QStringLiteral("C4"));
    ASSERT_TRUE(Dialog->cPrepare(gate, true));
    // Five is the cap: 9 + 2 * 5 = 19 entries, the last with code 68 + 9 = 77. The assert below
    // makes sure this route really reaches the cap.
    const int segments = std::min(gate->cPathSegmentQuant(), 5);
    ASSERT_EQ(segments, 5);
    ASSERT_EQ(Dialog->PositionCount, 19);
    ASSERT_EQ(Dialog->cboNamePosition->count(), Dialog->PositionCount);
    QList<int> expected{50, 60, 61, 62, 63, 64, 65, 66, 67};
    for (int i = 0; i < 2 * segments; ++i)
        expected << 68 + i;
    for (int i = 0; i < Dialog->PositionCount; ++i)
        EXPECT_EQ(Dialog->PositionCodes[size_t(i)], expected[i]) << i;
    // The wording depends on the direction of the line at that point: beside a vertical stretch
    // text goes left or right, beside a horizontal one above or below.
    const auto words = [](bool pVertical) {
        return pVertical ? QStringList{QStringLiteral("a la izquierda"), QStringLiteral("a la derecha")}
                         : QStringList{QStringLiteral("arriba"), QStringLiteral("abajo")};
    };
    // Entries 3 and 4 are the two sides at 25% of the route, codes 62 and 63.
    const QStringList quarter = words(gate->cPathPercentIsVertical(25));
    EXPECT_EQ(Dialog->cboNamePosition->itemText(3), QStringLiteral("25% ") + quarter[0]);
    EXPECT_EQ(Dialog->cboNamePosition->itemText(4), QStringLiteral("25% ") + quarter[1]);
    if (segments > 0) {
        const QStringList first = words(gate->cPathSegmentIsVertical(0));
        // Entry 9 is the first after the fixed ones, so entries 9 and 10 are the two sides of
        // segment index 0, shown to the user as segment 1.
        EXPECT_EQ(Dialog->cboNamePosition->itemText(9), QStringLiteral("Segmento 1, ") + first[0]);
        EXPECT_EQ(Dialog->cboNamePosition->itemText(10), QStringLiteral("Segmento 1, ") + first[1]);
    }

    // Three segments: 15 entries.
    comTCxn* task = cxn(QStringLiteral("C2"));
    ASSERT_EQ(task->cPathSegmentQuant(), 3);
    ASSERT_TRUE(Dialog->cPrepare(task, true));
    // 9 + 2 * 3 = 15 entries, and the last code is 68 + 5 = 73.
    EXPECT_EQ(Dialog->PositionCount, 15);
    EXPECT_EQ(Dialog->PositionCodes[14], 73);

    // A code no entry of this route has (segment 4 on a route of three) falls back to the
    // automatic position; two drawings of one relationship show the defaults.
    World.exec(QStringLiteral("UPDATE dbConnectorOcc SET BreakY=75, BreakX=70 WHERE ConnectorID='C2'"));
    ASSERT_TRUE(Dialog->cPrepare(task, true));
    EXPECT_EQ(Dialog->cboNamePosition->currentIndex(), 0);
    EXPECT_EQ(Dialog->edtBreakPath->text(), QStringLiteral("70"));
    // Adds a second drawing of C4 on the same model, so the relationship now has two rows in
    // dbConnectorOcc.
    ASSERT_TRUE(kfgInsertCxnOcc(World.first().query(), QStringLiteral("C4-twice"), QStringLiteral("C4"),
                                QStringLiteral("M1"), QStringLiteral("SGATE"), QStringLiteral("STASK3"), 80,
                                eDockRightMiddle, eDockLeftMiddle));
    // Selecting by relationship sets 61 on both drawings. The 50 expected below thus shows that
    // the stored code is set aside even where both rows agree on it.
    World.exec(QStringLiteral("UPDATE dbConnectorOcc SET BreakY=61 WHERE ConnectorID='C4'"));
    ASSERT_TRUE(Dialog->cPrepare(gate, true));
    EXPECT_EQ(Dialog->StoredBreakX, 50);
    EXPECT_EQ(Dialog->StoredBreakY, 50);
    EXPECT_EQ(Dialog->cboNamePosition->currentText(), QStringLiteral("Sugerido por el sistema"));

    // A relationship the repository does not hold is not shown.
    gate->cConnectorID = QStringLiteral("C-gone");
    EXPECT_FALSE(Dialog->cPrepare(gate, true));
    EXPECT_FALSE(Dialog->Prepared);
}

TEST_F(EditConnector, SaveWritesTheChangesAndRefreshesTheControl)
{
    comTCxn* gate = cxn(QStringLiteral("C4"));
    ASSERT_NE(gate, nullptr);
    // The break field is enabled here because the route is a normal one; on a simple route it
    // would be disabled and could not be typed into.
    gate->cPathType = ePathTypeNormal;
    gate->SetcSelected(true);
    // Taken before the dialog opens and compared after the save, to show that the date is left as
    // it was.
    const QString stamp = cxnColumn(QStringLiteral("LastChangeDate"), QStringLiteral("C4"));
    ASSERT_TRUE(open(gate));
    ASSERT_TRUE(Dialog->edtBreakPath->isEnabled());

    retype(Dialog->edtName, QStringLiteral("Si, hay \"stock\""));
    retype(Dialog->edtDescription, QStringLiteral("Goods on the shelf"));
    retype(Dialog->edtIdentifier, QStringLiteral("G-1"));
    // A decimal comma is turned into a point while typing, so the field reads 75.5 whatever the
    // user's habit.
    retype(Dialog->edtFreeValue03, QStringLiteral("75,5"));
    EXPECT_EQ(Dialog->edtFreeValue03->text(), QStringLiteral("75.5"));
    retype(Dialog->edtBreakPath, QStringLiteral("40"));
    // Entry 3 carries code 62, and the code, not the index, is what must reach BreakY.
    Dialog->cboNamePosition->setCurrentIndex(3);
    ASSERT_EQ(Dialog->PositionCodes[size_t(Dialog->cboNamePosition->currentIndex())], 62);
    save();

    EXPECT_FALSE(Dialog->isVisible());
    EXPECT_EQ(Dialog->result(), QDialog::Accepted);
    // Changed tells the caller that there is something to undo; it is set for this save, but not
    // for one that alters just the identifier.
    EXPECT_TRUE(Dialog->Changed);
    EXPECT_TRUE(World.Messages.isEmpty()) << World.Messages.join(u'/').toStdString();
    // The quotes go, in the repository and on the control alike.
    EXPECT_EQ(cxnColumn(QStringLiteral("Name"), QStringLiteral("C4")), QStringLiteral("Si, hay stock"));
    EXPECT_EQ(cxnColumn(QStringLiteral("Description"), QStringLiteral("C4")), QStringLiteral("Goods on the shelf"));
    EXPECT_EQ(cxnColumn(QStringLiteral("Identifier"), QStringLiteral("C4")), QStringLiteral("G-1"));
    EXPECT_DOUBLE_EQ(World.value(QStringLiteral("SELECT FreeValue03 FROM dbConnector WHERE ConnectorID='C4'")).toDouble(),
                     75.5);
    EXPECT_EQ(occColumn(QStringLiteral("BreakX"), QStringLiteral("C4")), QStringLiteral("40"));
    EXPECT_EQ(occColumn(QStringLiteral("BreakY"), QStringLiteral("C4")), QStringLiteral("62"));
    // The relationship save writes no audit columns.
    EXPECT_EQ(cxnColumn(QStringLiteral("LastChangeDate"), QStringLiteral("C4")), stamp);
    EXPECT_EQ(cxnColumn(QStringLiteral("LastChangeUser"), QStringLiteral("C4")), QStringLiteral("ana"));
    EXPECT_EQ(gate->cName, QStringLiteral("Si, hay stock"));
    // Currency counts in ten-thousandths, so 75.5 is 755000 units.
    EXPECT_EQ(gate->cValueProbability, Currency::fromUnits(755000));
    EXPECT_EQ(gate->cHotSpotPercent(), 40);
    EXPECT_EQ(gate->cNamePosition(), 62);
    // The control was selected before opening; a completed save takes the selection away.
    EXPECT_FALSE(gate->cSelected());
    // Only this relationship's rows changed.
    EXPECT_EQ(cxnColumn(QStringLiteral("Name"), QStringLiteral("C3")), QStringLiteral("C3"));
}

TEST_F(EditConnector, OnlyTheChangedColumnsAreWritten)
{
    comTCxn* quantity = cxn(QStringLiteral("C6"));
    // Written before the dialog opens. FreeValue13 is set as well so that the save can be seen to
    // leave it alone.
    World.exec(QStringLiteral("UPDATE dbConnector SET FreeValue01=8, FreeValue13=3.25 WHERE ConnectorID='C6'"));
    // A concurrent change to a column the dialog does not touch survives the save.
    ASSERT_TRUE(open(quantity));
    // Made after the dialog has read its values, so the dialog still holds the old description. A
    // save that wrote all its fields would put that old text back over "kept".
    World.exec(QStringLiteral("UPDATE dbConnector SET Description='kept' WHERE ConnectorID='C6'"));
    retype(Dialog->edtIdentifier, QStringLiteral("Q-9"));
    save();
    EXPECT_FALSE(Dialog->isVisible());
    EXPECT_FALSE(Dialog->Changed);  // an identifier alone is no undo step
    EXPECT_EQ(cxnColumn(QStringLiteral("Identifier"), QStringLiteral("C6")), QStringLiteral("Q-9"));
    EXPECT_EQ(cxnColumn(QStringLiteral("Description"), QStringLiteral("C6")), QStringLiteral("kept"));
    EXPECT_EQ(cxnColumn(QStringLiteral("FreeValue13"), QStringLiteral("C6")), QStringLiteral("3.25"));

    // Quantity 0 clears the stored one; the field shows nothing.
    ASSERT_TRUE(open(quantity));
    EXPECT_EQ(Dialog->edtFreeValue01->text(), QStringLiteral("8"));
    // Zero is accepted but means no quantity: the column becomes NULL, the field is emptied and
    // the control's value is zero.
    retype(Dialog->edtFreeValue01, QStringLiteral("0"));
    // F2 saves just as the button does.
    QTest::keyClick(Dialog->edtFreeValue01, Qt::Key_F2);
    EXPECT_FALSE(Dialog->isVisible());
    EXPECT_EQ(Dialog->edtFreeValue01->text(), QString());
    EXPECT_EQ(cxnColumn(QStringLiteral("FreeValue01"), QStringLiteral("C6")), QStringLiteral("<null>"));
    EXPECT_EQ(quantity->cValueQuantity, Currency());

    // Nothing changed: nothing written, no undo step, the relationship deselected.
    const QString before = rows(QStringLiteral("C6"));
    // Selected again so that the save without changes can be seen to take the same closing steps,
    // deselection included, although it writes no column.
    quantity->SetcSelected(true);
    ASSERT_TRUE(open(quantity));
    save();
    EXPECT_FALSE(Dialog->isVisible());
    EXPECT_FALSE(Dialog->Changed);
    EXPECT_FALSE(quantity->cSelected());
    EXPECT_EQ(rows(QStringLiteral("C6")), before);
}

// Texts the user left alone keep their quotes and line breaks when something else is saved;
// only the field the user typed into is cleaned.
TEST_F(EditConnector, UntouchedTextsKeepTheirQuotesAndLineBreaks)
{
    comTCxn* quantity = cxn(QStringLiteral("C6"));
    const QString name = QStringLiteral("Envío \"urgente\"\r\nd'Ñandú");
    const QString identifier = QStringLiteral("Q-'7'");
    const QString description = QStringLiteral("Línea \"uno\"\r\nl'autre ligne");
    // The texts contain single quotes, so they are bound as values; pasted into the statement they
    // would end the SQL literal early.
    QSqlQuery update(World.first().Services->Connection->database());
    ASSERT_TRUE(update.prepare(QStringLiteral("UPDATE dbConnector SET Name=?, Identifier=?, Description=? WHERE ConnectorID='C6'")));
    update.addBindValue(name);
    update.addBindValue(identifier);
    update.addBindValue(description);
    ASSERT_TRUE(update.exec());
    quantity->cName = name;
    // The cases run in this order on the same row. The first changes the quantity and expects the
    // identifier untouched, quotes included; the second types Q-'8' into the identifier and
    // expects Q-8. Name and description must survive both.
    const struct { const char* field; QString typed; const char* column; QString written; QString identifier; } cases[] = {
        {"quantity", QStringLiteral("12"), "FreeValue01", QStringLiteral("12"), identifier},
        {"identifier", QStringLiteral("Q-'8'"), "Identifier", QStringLiteral("Q-8"), QStringLiteral("Q-8")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        ASSERT_TRUE(open(quantity));
        retype(QLatin1String(c.field) == QLatin1String("quantity") ? Dialog->edtFreeValue01 : Dialog->edtIdentifier, c.typed);
        save();
        EXPECT_FALSE(Dialog->isVisible());
        EXPECT_EQ(cxnColumn(QLatin1String(c.column), QStringLiteral("C6")), c.written);
        EXPECT_EQ(cxnColumn(QStringLiteral("Name"), QStringLiteral("C6")), name);
        EXPECT_EQ(cxnColumn(QStringLiteral("Description"), QStringLiteral("C6")), description);
        EXPECT_EQ(cxnColumn(QStringLiteral("Identifier"), QStringLiteral("C6")), c.identifier);
        // The control writes its texts back on undo: it must hold them as stored.
        EXPECT_EQ(quantity->cName, name);
        EXPECT_EQ(quantity->cDescription, description);
    }
}

TEST_F(EditConnector, RefusedValuesKeepTheDialogOpenAndWriteNothing)
{
    struct Case
    {
        const char* Connector;
        // A pointer to a member lets the table name a widget without holding the widget itself; it
        // is resolved against the dialog inside the loop.
        QLineEdit* TfrmEditConnector::*Field;
        const char* Text;
        QString Message;
    };
    TfrmEditConnector& d = *Dialog;
    // The range for a probability is 0 up to but not including 100, so 100 itself gets the same
    // message as 250.75. A lone point and digits followed by letters count as not a number, and
    // each value kind has its own wording. Expected texts come from the dialog's own message
    // fields.
    const QList<Case> cases{
        {"C6", &TfrmEditConnector::edtFreeValue01, "-1", d.MsgQuantityNegative},
        {"C4", &TfrmEditConnector::edtFreeValue03, "-0.5", d.MsgProbabilityNegative},
        {"C4", &TfrmEditConnector::edtFreeValue03, "100", d.MsgProbabilityFull},
        {"C4", &TfrmEditConnector::edtFreeValue03, "250.75", d.MsgProbabilityFull},
        {"C4", &TfrmEditConnector::edtFreeValue03, ".", d.MsgProbabilityNotNumber},
        {"C6", &TfrmEditConnector::edtFreeValue01, "12abc", d.MsgQuantityNotNumber},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        const QString id = QString::fromLatin1(c.Connector);
        comTCxn* connector = cxn(id);
        // The control's values are noted before opening, because a refused save must leave the
        // drawing alone as well as the rows.
        const Currency quantity = connector->cValueQuantity;
        const Currency probability = connector->cValueProbability;
        const QString before = rows(id);
        World.Messages.clear();
        ASSERT_TRUE(open(connector));
        // A valid change beside the refused one: it must not be written either, so the checks have
        // to come before the first write.
        retype(Dialog->edtName, QStringLiteral("renamed"));
        QLineEdit* field = Dialog.get()->*c.Field;
        field->setText(QString::fromLatin1(c.Text));  // as a paste from elsewhere could leave it
        save();
        EXPECT_TRUE(Dialog->isVisible());
        EXPECT_EQ(World.Messages, QStringList{c.Message});
        // The refused text is removed and the focus put in that field, so the user can type a new
        // value at once. The dialog stays open.
        EXPECT_EQ(field->text(), QString());
        EXPECT_EQ(Dialog->focusWidget(), field);
        EXPECT_EQ(rows(id), before);
        // The connectors of this model are named after their ids, so the id is also the expected
        // old name.
        EXPECT_EQ(connector->cName, id);
        EXPECT_EQ(connector->cValueQuantity, quantity);
        EXPECT_EQ(connector->cValueProbability, probability);
        Dialog->hide();
    }

    // The largest probability is one ten-thousandth below 100.
    ASSERT_TRUE(open(cxn(QStringLiteral("C4"))));
    // 99.9999 is 999999 units, one unit under the 1000000 that stand for 100.
    Dialog->edtFreeValue03->setText(QStringLiteral("99.9999"));
    save();
    EXPECT_FALSE(Dialog->isVisible());
    EXPECT_EQ(cxn(QStringLiteral("C4"))->cValueProbability, Currency::fromUnits(999999));
}

TEST_F(EditConnector, NumberFieldsRefuseLettersTypedOrPasted)
{
    comTCxn* gate = cxn(QStringLiteral("C4"));
    gate->cPathType = ePathTypeNormal;
    ASSERT_TRUE(open(gate));
    QLineEdit* probability = Dialog->edtFreeValue03;
    // The filter works per key: 1 and 2 are taken, the x between them is dropped with a message,
    // and "12" remains.
    retype(probability, QStringLiteral("1x2"));
    EXPECT_EQ(probability->text(), QStringLiteral("12"));
    EXPECT_EQ(World.Messages, QStringList{Dialog->MsgProbabilityNotNumber});

    World.Messages.clear();
    // A paste is judged as a whole against the field's rule. "3a" holds a valid digit, but nothing
    // of it is inserted.
    QApplication::clipboard()->setText(QStringLiteral("3a"));
    QTest::keyClick(probability, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(probability->text(), QStringLiteral("12"));  // refused whole, not partly taken
    EXPECT_EQ(World.Messages, QStringList{Dialog->MsgProbabilityNotNumber});

    World.Messages.clear();
    // A pasted decimal comma becomes a point too, and no message appears.
    QApplication::clipboard()->setText(QStringLiteral("45,25"));
    retype(probability, QString());
    QTest::keyClick(probability, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(probability->text(), QStringLiteral("45.25"));
    EXPECT_TRUE(World.Messages.isEmpty());

    // The break: whole numbers up to 100 on a normal route.
    QLineEdit* breakPath = Dialog->edtBreakPath;
    retype(breakPath, QStringLiteral("1y0"));
    EXPECT_EQ(breakPath->text(), QStringLiteral("10"));
    EXPECT_EQ(World.Messages, QStringList{Dialog->MsgBreakNotNumber});
    // With the caret at the end, the new digit is judged together with what stands before it: 10
    // and 1 give 101, over the limit of 100.
    QTest::keyClick(breakPath, Qt::Key_End);
    QTest::keyClick(breakPath, Qt::Key_1);
    EXPECT_EQ(breakPath->text(), QString());  // 101 is above the maximum: the field empties
    QTest::keyClicks(breakPath, QStringLiteral("10"));
    QTest::keyClick(breakPath, Qt::Key_Home);
    QTest::keyClick(breakPath, Qt::Key_7);  // the caret elsewhere: the digit is judged alone
    EXPECT_EQ(breakPath->text(), QStringLiteral("710"));
}

TEST_F(EditConnector, FailingWriteLeavesRepositoryAndControlAsTheyWere)
{
    comTCxn* gate = cxn(QStringLiteral("C4"));
    gate->cPathType = ePathTypeNormal;
    const int hotSpot = gate->cHotSpotPercent();
    const int position = gate->cNamePosition();
    // The trigger makes any update of a drawing row fail, while the update of the definition still
    // goes through. That is the case where both writes must share one transaction.
    ASSERT_TRUE(World.exec(QStringLiteral("CREATE TRIGGER refuse_occ BEFORE UPDATE ON dbConnectorOcc BEGIN "
                                          "SELECT RAISE(ABORT, 'refused'); END")));
    const QString before = rows(QStringLiteral("C4"));
    ASSERT_TRUE(open(gate));
    retype(Dialog->edtName, QStringLiteral("Si"));
    retype(Dialog->edtFreeValue03, QStringLiteral("30"));
    // Without a changed break or position the save would have no reason to write the drawing, and
    // the trigger would not fire.
    retype(Dialog->edtBreakPath, QStringLiteral("35"));
    save();

    // The definition was written first, and rolled back with the drawing's failure.
    EXPECT_TRUE(Dialog->isVisible());
    EXPECT_EQ(World.Messages, QStringList{kWriteFailed});
    // A failed save must not announce an undo step, and the control must not have taken over the
    // new values before the repository accepted them.
    EXPECT_FALSE(Dialog->Changed);
    EXPECT_EQ(rows(QStringLiteral("C4")), before);
    EXPECT_EQ(gate->cName, QStringLiteral("C4"));
    EXPECT_EQ(gate->cValueProbability, Currency());
    EXPECT_EQ(gate->cHotSpotPercent(), hotSpot);
    EXPECT_EQ(gate->cNamePosition(), position);
    // What was typed is still there to try again.
    EXPECT_EQ(Dialog->edtName->toPlainText(), QStringLiteral("Si"));

    // With the obstacle gone, a second click has to write everything again, the definition
    // included, since its first write was rolled back. This works only if the failure did not mark
    // the typed texts as saved.
    ASSERT_TRUE(World.exec(QStringLiteral("DROP TRIGGER refuse_occ")));
    World.Messages.clear();
    save();
    EXPECT_FALSE(Dialog->isVisible());
    EXPECT_TRUE(Dialog->Changed);
    EXPECT_EQ(cxnColumn(QStringLiteral("Name"), QStringLiteral("C4")), QStringLiteral("Si"));
    EXPECT_EQ(occColumn(QStringLiteral("BreakX"), QStringLiteral("C4")), QStringLiteral("35"));
    EXPECT_EQ(gate->cHotSpotPercent(), 35);
}

TEST_F(EditConnector, DefinitionRowGoneIsAFailureNotASuccess)
{
    comTCxn* task = cxn(QStringLiteral("C2"));
    ASSERT_TRUE(open(task));
    // An UPDATE that matches no row is no error to SQLite. The save therefore has to look at how
    // many rows were changed, or it would close as if the name had been stored.
    World.exec(QStringLiteral("DELETE FROM dbConnector WHERE ConnectorID='C2'"));
    retype(Dialog->edtName, QStringLiteral("gone"));
    save();
    EXPECT_TRUE(Dialog->isVisible());
    EXPECT_EQ(World.Messages, QStringList{kWriteFailed});
    EXPECT_EQ(task->cName, QStringLiteral("C2"));
}

TEST_F(EditConnector, EmptiedBreakKeepsTheDrawingAndSavesTheRest)
{
    comTCxn* gate = cxn(QStringLiteral("C4"));
    gate->cPathType = ePathTypeNormal;
    // Stored values that differ from the defaults of 50, so a default written by mistake would
    // show.
    World.exec(QStringLiteral("UPDATE dbConnectorOcc SET BreakX=30, BreakY=61 WHERE ConnectorID='C4'"));
    ASSERT_TRUE(open(gate));
    retype(Dialog->edtDescription, QStringLiteral("new text"));
    // The position is changed as well, to code 50. Because the break is empty, neither of the
    // drawing's two columns is written and 61 stays, while the description is saved.
    Dialog->cboNamePosition->setCurrentIndex(0);
    Dialog->edtBreakPath->setFocus();
    QTest::keyClick(Dialog->edtBreakPath, Qt::Key_Backspace);
    EXPECT_EQ(Dialog->edtBreakPath->text(), QString());
    save();
    EXPECT_FALSE(Dialog->isVisible());
    EXPECT_EQ(cxnColumn(QStringLiteral("Description"), QStringLiteral("C4")), QStringLiteral("new text"));
    EXPECT_EQ(occColumn(QStringLiteral("BreakX"), QStringLiteral("C4")), QStringLiteral("30"));
    EXPECT_EQ(occColumn(QStringLiteral("BreakY"), QStringLiteral("C4")), QStringLiteral("61"));
    // The changed description alone is enough for an undo step.
    EXPECT_TRUE(Dialog->Changed);
}

TEST_F(EditConnector, BreakFollowsTheKindOfRoute)
{
    comTCxn* gate = cxn(QStringLiteral("C4"));
    // 200 fits a special route, whose limit is 350, but not a normal one, whose limit is 100. The
    // same stored value can so be tried on the different routes.
    World.exec(QStringLiteral("UPDATE dbConnectorOcc SET BreakX=200 WHERE ConnectorID='C4'"));

    // A simple route has no break to move: the field is disabled and shows the stored value.
    gate->cPathType = ePathTypeSimple;
    ASSERT_TRUE(open(gate));
    EXPECT_FALSE(Dialog->edtBreakPath->isEnabled());
    EXPECT_EQ(Dialog->edtBreakPath->text(), QStringLiteral("200"));
    Dialog->hide();

    // A special route takes up to 350.
    gate->cPathType = ePathTypeSpecial;
    ASSERT_TRUE(open(gate));
    EXPECT_TRUE(Dialog->edtBreakPath->isEnabled());
    EXPECT_EQ(Dialog->BreakMax, 350);
    Dialog->hide();

    // On a normal route the stored 200 is more than the route takes: saved unchanged, the
    // control keeps it within 100, and that is what is written.
    ASSERT_EQ(gate->cRouteRecord().PathType, ePathTypeNormal);
    gate->cPathType = ePathTypeNormal;
    ASSERT_TRUE(open(gate));
    EXPECT_EQ(Dialog->BreakMax, 100);
    // Nothing is typed here. The save still finds a difference, because the control limits 200 to
    // 100; the limited value is stored and counts as a change.
    save();
    EXPECT_FALSE(Dialog->isVisible());
    EXPECT_EQ(gate->cHotSpotPercent(), 100);
    EXPECT_EQ(occColumn(QStringLiteral("BreakX"), QStringLiteral("C4")), QStringLiteral("100"));
    EXPECT_TRUE(Dialog->Changed);
}

TEST_F(EditConnector, DrawnTwiceTheAutomaticPositionWritesNothingForTheDrawing)
{
    comTCxn* gate = cxn(QStringLiteral("C4"));
    gate->cPathType = ePathTypeNormal;
    ASSERT_TRUE(kfgInsertCxnOcc(World.first().query(), QStringLiteral("C4-twice"), QStringLiteral("C4"),
                                QStringLiteral("M1"), QStringLiteral("SGATE"), QStringLiteral("STASK3"), 80,
                                eDockRightMiddle, eDockLeftMiddle));
    // Both drawings get 20 and 61. Since the dialog cannot tell which drawing is meant, it shows
    // 50 and the automatic position instead of either row.
    World.exec(QStringLiteral("UPDATE dbConnectorOcc SET BreakX=20, BreakY=61 WHERE ConnectorID='C4'"));
    ASSERT_TRUE(open(gate));
    EXPECT_EQ(Dialog->edtBreakPath->text(), QStringLiteral("50"));
    EXPECT_EQ(Dialog->cboNamePosition->currentIndex(), 0);
    // The 50 and 50 on show are placeholders here, not values the user chose, so saving them would
    // overwrite both drawings' own settings.
    save();
    EXPECT_FALSE(Dialog->isVisible());
    EXPECT_EQ(occColumn(QStringLiteral("BreakX"), QStringLiteral("C4")), QStringLiteral("20"));
    EXPECT_EQ(occColumn(QStringLiteral("BreakY"), QStringLiteral("C4")), QStringLiteral("61"));
}

TEST_F(EditConnector, WithoutTheRepositoryNothingOpensAndASaveKeepsWhatWasTyped)
{
    comTCxn* gate = cxn(QStringLiteral("C4"));
    bool connected = false;
    // The flag is captured by reference, so the test can break and restore the connection while
    // the dialog is open.
    Dialog->OnCheckConnection = [&connected] { return connected; };
    EXPECT_FALSE(Dialog->cPrepare(gate, true));

    connected = true;
    const QString before = rows(QStringLiteral("C4"));
    ASSERT_TRUE(open(gate));
    retype(Dialog->edtName, QStringLiteral("kept"));
    // Cut after the typing and before the save, so the save itself has to ask about the
    // connection, not rely on the answer given at opening.
    connected = false;
    save();
    // The user is told, and keeps what he typed.
    EXPECT_TRUE(Dialog->isVisible());
    // ASSERT rather than EXPECT: front() on an empty list is undefined, so the test must stop here
    // if no message came.
    ASSERT_EQ(World.Messages.size(), 1);
    EXPECT_TRUE(World.Messages.front().contains(QStringLiteral("Se perdió la conexión"))) << World.Messages.front().toStdString();
    EXPECT_EQ(Dialog->edtName->toPlainText(), QStringLiteral("kept"));
    EXPECT_FALSE(Dialog->Changed);
    EXPECT_EQ(rows(QStringLiteral("C4")), before);
    EXPECT_EQ(gate->cName, QStringLiteral("C4"));

    // Once the repository answers again the same save writes it.
    connected = true;
    save();
    EXPECT_FALSE(Dialog->isVisible());
    EXPECT_TRUE(Dialog->Changed);
    EXPECT_EQ(cxnColumn(QStringLiteral("Name"), QStringLiteral("C4")), QStringLiteral("kept"));
}

TEST_F(EditConnector, CancelLeavesEverythingAsItWas)
{
    comTCxn* gate = cxn(QStringLiteral("C4"));
    const QString before = rows(QStringLiteral("C4"));
    ASSERT_TRUE(open(gate));
    retype(Dialog->edtName, QStringLiteral("not kept"));
    retype(Dialog->edtFreeValue03, QStringLiteral("50"));
    // Escape is sent to the dialog itself and ends it as Rejected, with nothing typed reaching the
    // rows or the control.
    QTest::keyClick(Dialog.get(), Qt::Key_Escape);
    EXPECT_FALSE(Dialog->isVisible());
    EXPECT_EQ(Dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(Dialog->Changed);
    EXPECT_EQ(rows(QStringLiteral("C4")), before);
    EXPECT_EQ(gate->cName, QStringLiteral("C4"));
    EXPECT_EQ(gate->cValueProbability, Currency());
}

TEST_F(EditConnector, GenericNameOpensEmptyOnlyWhenEditable)
{
    // The name "Relationship" is treated as generic: for editing, the field opens empty so a real
    // name can be typed. The control still takes the stored text, as the last check of this test
    // shows.
    World.exec(QStringLiteral("UPDATE dbConnector SET Name='Relationship' WHERE ConnectorID='C2'"));
    comTCxn* task = cxn(QStringLiteral("C2"));
    ASSERT_TRUE(open(task));
    EXPECT_EQ(Dialog->edtName->toPlainText(), QString());
    Dialog->hide();

    // Read only: the name shows, nothing can be edited, pasted or saved.
    const QString before = rows(QStringLiteral("C2"));
    ASSERT_TRUE(open(task, false));
    EXPECT_EQ(Dialog->edtName->toPlainText(), QStringLiteral("Relationship"));
    EXPECT_FALSE(Dialog->pnlInput->isEnabled());
    EXPECT_FALSE(Dialog->actSave->isEnabled());
    EXPECT_FALSE(Dialog->actPasteType->isEnabled());
    // Set by code, since the disabled panel takes no typing. This gives the save a difference to
    // write, so that unchanged rows prove the refusal.
    Dialog->edtName->setPlainText(QStringLiteral("forced"));
    save();
    QTest::keyClick(Dialog.get(), Qt::Key_F2);
    // The handler is called directly, past the disabled button and action, so it has to check for
    // read-only itself.
    Dialog->actSaveExecute();
    EXPECT_TRUE(Dialog->isVisible());
    EXPECT_EQ(rows(QStringLiteral("C2")), before);
    EXPECT_EQ(task->cName, QStringLiteral("Relationship"));
}

TEST_F(EditConnector, PasteTypeAndLengthLimits)
{
    comTCxn* task = cxn(QStringLiteral("C2"));
    ASSERT_TRUE(open(task));
    QTest::mouseClick(Dialog->btnPasteType, Qt::LeftButton);
    // Cuts the two leading spaces of the caption; the pasted name must be the bare type name.
    const QString type = Dialog->pnlNameCxn->text().mid(2);
    EXPECT_EQ(Dialog->edtName->toPlainText(), type);
    // The caret ends behind the pasted text and the field has the focus, so the user can go on
    // typing.
    EXPECT_EQ(Dialog->edtName->textCursor().position(), type.size());
    EXPECT_TRUE(Dialog->edtName->hasFocus());

    // The field stops at 220 characters; 219 of them are stored.
    retype(Dialog->edtName, QString(230, u'n'));
    EXPECT_EQ(Dialog->edtName->toPlainText().size(), 220);
    save();
    EXPECT_EQ(cxnColumn(QStringLiteral("Name"), QStringLiteral("C2")), QString(219, u'n'));
    EXPECT_EQ(task->cName, QString(219, u'n'));
}

TEST_F(EditConnector, SkinColoursTheDialog)
{
    comTCxn* gate = cxn(QStringLiteral("C4"));
    // The colour holds red in its lowest byte, so 0x0000C0 is expected on screen as QColor(0xC0,
    // 0, 0).
    gate->cOrigin()->cColor = 0x0000C0;  // dark red: white text
    kClassAppSkin skin;
    skin.cSelect(7);
    const kSkinColors colours = skin.cDialogSkin();
    ASSERT_TRUE(Dialog->cPrepare(gate, true));
    // Applied after cPrepare has taken the colour of the origin, and before the window is shown
    // and grabbed.
    Dialog->cApplySkin(colours);
    Dialog->open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Dialog.get()));
    const QImage shot = Dialog->grab().toImage();
    // The picture is also kept on disk for a look by eye; the checks below work on the image in
    // memory.
    ASSERT_TRUE(shot.save(QDir(objtest::pictureDir()).filePath(QStringLiteral("edit-connector.png"))));

    // Translates a point of a child widget into the dialog's coordinates, which are the picture's
    // pixels as long as the device pixel ratio is 1.
    const auto at = [&](QWidget* pWidget, QPoint pPoint) {
        return QColor(shot.pixel(pWidget->mapTo(Dialog.get(), pPoint)));
    };
    EXPECT_EQ(at(Dialog->pnlMenu, QPoint(3, 3)), colours[2]);
    EXPECT_EQ(at(Dialog->pnlMain, QPoint(2, 2)), colours[6]);
    EXPECT_EQ(at(Dialog->pnlInput, QPoint(3, 3)), colours[4]);
    EXPECT_EQ(at(Dialog->pnlReadOnly, QPoint(3, 3)), colours[4]);
    // The sampled points must hit plain background, since a pixel of text or border would have
    // another colour. The captions start at the left, so these points lie far to the right.
    EXPECT_EQ(at(Dialog->pnlNameCxn, QPoint(300, 3)), colours[4]);
    EXPECT_EQ(at(Dialog->pnlNameOrigin, QPoint(320, 3)), QColor(0xC0, 0, 0));
    EXPECT_EQ(Dialog->pnlNameOrigin->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(at(Dialog->edtIdentifier, QPoint(Dialog->edtIdentifier->width() - 6, 10)), colours[9]);
}

}  // namespace
