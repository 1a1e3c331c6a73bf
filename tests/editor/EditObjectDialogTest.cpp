// The object property dialog opened on occurrences of a model loaded from a real SQLite
// repository: what each page shows for the stored record, what it offers by object type and
// mode, the free fields from the methodology, the number filters, the link rule, the Format
// lists, the opening from the model window, and how it looks.
#include "ModelLoadFixture.h"

#include "core/kClassAppSkin.h"
#include "diagram/kfgListPictures.h"
#include "editor/FormEditObject.h"
#include "support/ObjControlSupport.h"
#include "support/TestEnv.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <vector>

namespace {

// Each test gets a new repository with a loaded model, an editable window and a dialog of its own.
// Tests change rows by SQL or fields of an occurrence, prepare the dialog on it, and read its
// widgets directly.
class EditObjectDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // create() returns a description of what went wrong, so an empty text means success.
        const QString problem = World.create();
        ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
        World.buildModel();
        kClassMainServices& services = *World.first().Services;
        // The type list and the link checks ask these rules, so they are loaded before the model
        // and the dialog.
        ASSERT_TRUE(services.Methodology.cLoadModelObjectRules(&services.qryMethod));
        services.Methodology.cLoadObjectTypeAlternatives(&services.qryMethod);
        Window = World.first().load(QStringLiteral("M1"));
        ASSERT_NE(Window, nullptr);
        // The window must hold the lock to count as editable. A test that loads the model again
        // has to set this again on the new window.
        Window->LockHeld = true;
        World.Messages.clear();
        Dialog = std::make_unique<TfrmEditObject>();
    }

    void TearDown() override
    {
        // TearDown() also runs when SetUp() stopped at a fatal check, and then there may be no
        // dialog yet. The dialog goes first, while the window and the services it works with still
        // exist.
        if (Dialog)
            Dialog->hide();
        Dialog.reset();
    }

    // Searches the window that is current now. After the model is loaded again, pointers obtained
    // earlier belong to the previous window.
    comTObj* occ(const QString& pId) { return TfrmModel::FFindOccurrence(Window, pId); }

    bool prepare(const QString& pOcc, bool pEditable = true) { return Dialog->cPrepare(occ(pOcc), pEditable); }

    // Prepares and shows the dialog without blocking.
    bool open(const QString& pOcc, bool pEditable = true)
    {
        // A refused preparation is returned as false without showing anything.
        if (!prepare(pOcc, pEditable))
            return false;
        // open() returns immediately, unlike exec(), so the test can go on working the widgets of
        // the visible dialog.
        Dialog->open();
        return QTest::qWaitForWindowExposed(Dialog.get());
    }

    bool tabVisible(QTabWidget* pPages, QWidget* pPage) { return pPages->isTabVisible(pPages->indexOf(pPage)); }
    bool tabEnabled(QWidget* pPage) { return Dialog->pagEdition->isTabEnabled(Dialog->pagEdition->indexOf(pPage)); }

    // Declared before Dialog, so it is destroyed after it.
    ModelLoadWorld World{ModelLoadBackend::SQLite};
    TfrmModel* Window = nullptr;
    std::unique_ptr<TfrmEditObject> Dialog;
};

TEST_F(EditObjectDialog, CreationGivesTheFixedTextsAndLists)
{
    // Joined into one string, so that a failure prints the whole list and not a single item.
    QStringList widths;
    for (int i = 0; i < Dialog->cboBorderWidth->count(); ++i)
        widths << Dialog->cboBorderWidth->itemText(i);
    EXPECT_EQ(widths.join(u','), QStringLiteral("1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20"));
    QStringList sizes;
    for (int i = 0; i < Dialog->cboFontSize->count(); ++i)
        sizes << Dialog->cboFontSize->itemText(i);
    EXPECT_EQ(sizes.join(u','), QStringLiteral("7,8,9,10,11,12,13,14,15,16,17,18,19,20,22,24,26,28,30,32,36,40,44,48,"
                                               "56,64,72,80,90,100,110,120,140,160,180,200"));
    // Fatal, because the item texts below are read by index.
    ASSERT_EQ(Dialog->cboSubtype->count(), 6);
    ASSERT_EQ(Dialog->cboStatus->count(), 19);
    EXPECT_EQ(Dialog->cboSubtype->itemText(0), QStringLiteral("0. No especificado"));
    EXPECT_EQ(Dialog->cboStatus->itemText(0), QStringLiteral("0. No especificado"));
    // Entries from 10 on are keyed by letters: 10 is A, 11 is B, and so 18 is I.
    EXPECT_EQ(Dialog->cboStatus->itemText(18), QStringLiteral("I. Triángulo gris"));
    EXPECT_EQ(Dialog->FMsgImageTooLarge,
              QStringLiteral("Imagen demasiado grande (tamaño máximo de 640 x 480)\r\nPor favor, seleccione una imagen "
                             "más pequeña."));
    EXPECT_EQ(Dialog->imgBlob->toolTip(), QStringLiteral("Tamaño máximo: 640 x 480 pixels"));
    EXPECT_EQ(Dialog->lblCostMro->text(), QStringLiteral("Costos de depreciación"));
    EXPECT_EQ(Dialog->pagEdition->tabText(Dialog->pagEdition->indexOf(Dialog->tasFreeValue)), QStringLiteral("Números"));

    // Thirty slots of each kind, 01-10 and 21-40, memo and list of a slot in one place.
    EXPECT_EQ(Dialog->FFreeTextColumns[9], QStringLiteral("FreeText10"));
    EXPECT_EQ(Dialog->FFreeTextColumns[10], QStringLiteral("FreeText21"));
    EXPECT_EQ(Dialog->FFreeValueColumns[29], QStringLiteral("FreeValue40"));
    // Slot 11 lies in the gap, so there must be no widget for it.
    EXPECT_EQ(Dialog->findChild<QPlainTextEdit*>(QStringLiteral("edtFreeText11")), nullptr);
    EXPECT_NE(Dialog->findChild<QComboBox*>(QStringLiteral("cboFreeValue21")), nullptr);

    // The name and description limits hold for pasted text too.
    QApplication::clipboard()->setText(QString(300, u'n'));
    Dialog->edtName->paste();
    EXPECT_EQ(Dialog->edtName->toPlainText().size(), 220);
    // Text set by code is cut as well: 5000 characters become 3400.
    Dialog->edtDescription->setPlainText(QString(5000, u'd'));
    EXPECT_EQ(Dialog->edtDescription->toPlainText().size(), 3400);
}

TEST_F(EditObjectDialog, ShowsTheStoredRecordOnEveryPage)
{
    // Runs after the model was loaded, so the expected texts can appear only if the dialog reads
    // the row itself when it is prepared.
    World.exec(QStringLiteral(
        "UPDATE dbObject SET Identifier='ID-1', Description='Takes the order', PersonResponsible='Eva', "
        "Link1='https://example.org', Link2Title='Manual', Keyword='orders', Bench2Unit='h', Bench2Value=3.25, "
        "TimeWait=2.5, TimeProcessing=10, CostMaterial=1234.5, CostOthers=NULL, VolumeValue=40, Status=4, "
        "Subtype=3, CreationUser='ana', CreationMachine='pc-ana', CreationDate='2001-06-06 10:27:30' "
        "WHERE ObjectID='OTASK1'"));
    ASSERT_TRUE(open(QStringLiteral("STASK1")));
    EXPECT_EQ(Dialog->edtName->toPlainText(), QStringLiteral("Receive order"));
    EXPECT_EQ(Dialog->edtIdentifier->text(), QStringLiteral("ID-1"));
    EXPECT_EQ(Dialog->edtDescription->toPlainText(), QStringLiteral("Takes the order"));
    EXPECT_EQ(Dialog->edtLink1String->text(), QStringLiteral("https://example.org"));
    EXPECT_EQ(Dialog->edtLink2Title->text(), QStringLiteral("Manual"));
    EXPECT_EQ(Dialog->edtKeyword->text(), QStringLiteral("orders"));
    EXPECT_EQ(Dialog->edtBench2Unit->text(), QStringLiteral("h"));
    EXPECT_EQ(Dialog->edtBench2Value->text(), QStringLiteral("3.25"));
    EXPECT_EQ(Dialog->edtTimeWait->text(), QStringLiteral("2.5"));
    // Numbers appear with a point, without thousands separators and without padding zeros.
    EXPECT_EQ(Dialog->edtCostMaterial->text(), QStringLiteral("1234.5"));
    EXPECT_EQ(Dialog->edtCostOthers->text(), QString()) << "a NULL cost shows empty";
    EXPECT_EQ(Dialog->edtVolumeValue->text(), QStringLiteral("40"));
    EXPECT_EQ(Dialog->cboStatus->currentIndex(), 4);
    EXPECT_EQ(Dialog->cboSubtype->currentIndex(), 3);
    EXPECT_EQ(Dialog->edtCreationUser->text(), QStringLiteral("ana"));
    EXPECT_EQ(Dialog->edtCreationMachine->text(), QStringLiteral("pc-ana"));
    // Looks for the time alone, which leaves the layout of the date open.
    EXPECT_TRUE(Dialog->edtCreationDate->text().contains(QStringLiteral("10:27:30")))
        << Dialog->edtCreationDate->text().toStdString();
    EXPECT_FALSE(Dialog->edtLastChangeDate->text().isEmpty()) << "a NULL date shows the current time";

    // Format page from the occurrence; Log page from the window and the occurrence.
    EXPECT_EQ(Dialog->edtWidth->text(), QStringLiteral("160"));
    EXPECT_EQ(Dialog->edtHeight->text(), QStringLiteral("80"));
    EXPECT_EQ(Dialog->edtLaneHead->text(), QStringLiteral("0")) << "not a pool or lane";
    EXPECT_EQ(Dialog->edtObjDefGuid->text(), QStringLiteral("OTASK1"));
    EXPECT_EQ(Dialog->edtObjOccGuid->text(), QStringLiteral("STASK1"));
    EXPECT_EQ(Dialog->edtModelGuid->text(), QStringLiteral("M1"));
    EXPECT_EQ(Dialog->edtModelType->text(), QStringLiteral("150"));
    EXPECT_EQ(Dialog->edtObjDefType->text(), QStringLiteral("190"));
    EXPECT_TRUE(Dialog->edtModChildGuid->text().isEmpty());
}

// Status has 19 entries and subtype 6, so the same stored number can be valid for one list and out
// of range for the other.
TEST_F(EditObjectDialog, OutOfRangeStatusAndSubtypeSelectTheFirstItem)
{
    const struct
    {
        // Goes into the SQL without quotes, so that NULL arrives as the keyword and not as a text.
        const char* status;
        int index;
    } cases[] = {{"0", 0}, {"NULL", 0}, {"-3", 0}, {"19", 0}, {"18", 18}};
    for (const auto& c : cases) {
        World.exec(QStringLiteral("UPDATE dbObject SET Status=%1, Subtype=%1 WHERE ObjectID='OTASK1'")
                       .arg(QLatin1String(c.status)));
        ASSERT_TRUE(prepare(QStringLiteral("STASK1")));
        EXPECT_EQ(Dialog->cboStatus->currentIndex(), c.index) << c.status;
        // A stored 18 is the last status but beyond the subtypes 0 to 5, so the subtype list falls
        // back to entry 0.
        EXPECT_EQ(Dialog->cboSubtype->currentIndex(), c.index < 6 ? c.index : 0) << c.status;
    }
}

// One dialog is opened on one object type after another. This checks that fields are shown again
// as well as hidden, since each opening starts from what the previous type left.
TEST_F(EditObjectDialog, PagesAndFieldsFollowTheObjectType)
{
    World.exec(QStringLiteral("UPDATE dbObject SET ModelIDChild='xxVIMOxx' WHERE ObjectID='OGATE'"));
    const struct
    {
        const char* occ;
        bool subtype;
        bool namePosition;
        bool laneHead;
        bool release;
        bool execution;
    } cases[] = {
        {"STASK1", true, false, false, true, true},   // task 190
        {"STASK2", true, false, false, true, true},   // task 191
        {"SGATE", false, true, false, false, false},  // gateway 150
        {"SSTART", false, true, false, false, false}, // event 160
        {"SLANE1", false, false, true, false, false}, // lane 146
        {"STITLE", false, false, false, false, false},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(open(QLatin1String(c.occ))) << c.occ;
        // isHidden() tells whether the field itself was hidden. isVisible() would also be false
        // for fields on pages that are not in front.
        EXPECT_EQ(!Dialog->cboSubtype->isHidden(), c.subtype) << c.occ;
        EXPECT_EQ(!Dialog->lblSubtype->isHidden(), c.subtype) << c.occ;
        EXPECT_EQ(!Dialog->pnlNamePosition->isHidden(), c.namePosition) << c.occ;
        EXPECT_EQ(!Dialog->edtLaneHead->isHidden(), c.laneHead) << c.occ;
        EXPECT_EQ(!Dialog->shpColorHead->isHidden(), c.laneHead) << c.occ;
        EXPECT_EQ(!Dialog->edtRelease->isHidden(), c.release) << c.occ;
        EXPECT_EQ(!Dialog->pnlAux_IndExecution->isHidden(), c.execution) << c.occ;
        EXPECT_TRUE(Dialog->edtPersonResponsible->isHidden()) << c.occ;
        EXPECT_TRUE(Dialog->edtExternSystem->isHidden()) << c.occ;
        EXPECT_TRUE(Dialog->edtModChildGuid->text().isEmpty()) << c.occ << ": the null-id marker is no child";
        Dialog->hide();
    }
    // An event stored with the bottom position checks the bottom button.
    occ(QStringLiteral("SSTART"))->SetcNamePosition(3);
    ASSERT_TRUE(open(QStringLiteral("SSTART")));
    EXPECT_TRUE(Dialog->rdbBottom->isChecked());
    Dialog->hide();
    // A lane in the read-only view hides the head size and colour but shows its orientation.
    ASSERT_TRUE(open(QStringLiteral("SLANE1"), false));
    EXPECT_TRUE(Dialog->edtLaneHead->isHidden());
    EXPECT_TRUE(Dialog->shpColorHead->isHidden());
    // Of the two orientation pictures exactly one may be shown, whichever way the lane lies.
    EXPECT_NE(Dialog->imgHorzLaneHead->isHidden(), Dialog->imgVertLaneHead->isHidden());
}

TEST_F(EditObjectDialog, ReadOnlyViewDisablesEverythingButTheLog)
{
    ASSERT_TRUE(open(QStringLiteral("STASK1"), false));
    EXPECT_FALSE(Dialog->actSave->isEnabled());
    EXPECT_FALSE(Dialog->btnSave->isEnabled());
    // These pages are blocked through their tabs. The main page is checked as a widget below,
    // because there the content is disabled.
    for (QWidget* page : {Dialog->tasFormat, Dialog->tasIndicators, Dialog->tasTimes, Dialog->tasCosts,
                          Dialog->tasLinks, Dialog->tasFreeText, Dialog->tasFreeValue})
        EXPECT_FALSE(tabEnabled(page)) << page->objectName().toStdString();
    EXPECT_FALSE(Dialog->tasMain->isEnabled());
    EXPECT_FALSE(Dialog->cboType->isEnabled());
    // Just the current type is listed, so there is nothing to choose.
    EXPECT_EQ(Dialog->cboType->count(), 1);
    EXPECT_TRUE(tabEnabled(Dialog->tasLog));
    EXPECT_EQ(Dialog->edtObjOccGuid->text(), QStringLiteral("STASK1"));
    // The log shows the position at 100 %. With a zoom of 50, a Left of 100 on the screen is shown
    // as 200.
    EXPECT_EQ(Dialog->edtObjOccLeft->text(), QString::number(occ(QStringLiteral("STASK1"))->Left * 100.0 / Window->Zoom));
}

TEST_F(EditObjectDialog, FullModeEnablesTheDefinitionAndTextsDisableSize)
{
    ASSERT_TRUE(open(QStringLiteral("STASK1")));
    EXPECT_TRUE(Dialog->actSave->isEnabled());
    EXPECT_TRUE(Dialog->FDefinitionEditable);
    EXPECT_TRUE(Dialog->edtName->isEnabled());
    EXPECT_TRUE(Dialog->cboStatus->isEnabled());
    EXPECT_TRUE(tabEnabled(Dialog->tasFormat));
    EXPECT_TRUE(Dialog->edtWidth->isEnabled());
    Dialog->hide();

    // Type 80 is a text. The object row is made first because the occurrence refers to it by id.
    World.object(QStringLiteral("ONOTE"), 80, QStringLiteral("A note"));
    World.occurrence(QStringLiteral("SNOTE"), QStringLiteral("ONOTE"), 400, 600, 160, 48, 80, 0, 1);
    // An occurrence added by SQL reaches the window only by loading the model again, which also
    // gives a new window without the lock set here.
    Window = World.first().load(QStringLiteral("M1"));
    Window->LockHeld = true;
    ASSERT_TRUE(open(QStringLiteral("SNOTE")));
    // A text offers no size to enter, and the action for the default size goes with it.
    EXPECT_FALSE(Dialog->edtWidth->isEnabled());
    EXPECT_FALSE(Dialog->edtHeight->isEnabled());
    EXPECT_FALSE(Dialog->actDefaultSize->isEnabled());
}

// Two different refusals: first the row is missing, then the connection check fails for an object
// whose row is still there.
TEST_F(EditObjectDialog, MissingObjectRowDoesNotOpen)
{
    World.exec(QStringLiteral("DELETE FROM dbObject WHERE ObjectID='OTASK1'"));
    EXPECT_FALSE(prepare(QStringLiteral("STASK1")));
    // The waiting cursor has to be restored on the failing path too, or the whole application
    // would keep it.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the hourglass is gone";
    // The row of STASK2 exists, so this refusal can come from the connection check alone.
    Dialog->OnCheckConnection = [] { return false; };
    EXPECT_FALSE(prepare(QStringLiteral("STASK2")));
}

TEST_F(EditObjectDialog, FreeFieldsFollowTheTypeLabelsAndChoices)
{
    // Slots 05 and 33 for texts and 01 for numbers get labels. The choices hold an empty part
    // between two semicolons, which must not become an entry of its own. No reload follows, so the
    // dialog has to read the labels from the row when it opens.
    World.exec(QStringLiteral("UPDATE dbObjectType SET FreeText05Label='Riesgo', FreeText05Combo='Alto;Medio;;Bajo', "
                              "FreeText33Label='Nota', FreeText01Label=NULL, FreeValue01Label='Peso', FreeValue01Combo='5;7.0;9' "
                              "WHERE ObjectType=190"));
    World.exec(QStringLiteral("UPDATE dbObject SET FreeText05='Muy alto', FreeText33='libre', FreeValue01=7 "
                              "WHERE ObjectID='OTASK1'"));
    World.exec(QStringLiteral("UPDATE dbObject SET FreeText05='Medio' WHERE ObjectID='OTASK3'"));
    ASSERT_TRUE(open(QStringLiteral("STASK1")));
    EXPECT_TRUE(tabVisible(Dialog->pagEdition, Dialog->tasFreeText));
    // Slot 05 keeps the first group visible and slot 33 the third. No labelled slot falls into the
    // second group, so its tab goes.
    EXPECT_TRUE(tabVisible(Dialog->pagFreeText, Dialog->tabFreeText_A));
    EXPECT_FALSE(tabVisible(Dialog->pagFreeText, Dialog->tabFreeText_B));
    EXPECT_TRUE(tabVisible(Dialog->pagFreeText, Dialog->tabFreeText_C));
    EXPECT_TRUE(tabVisible(Dialog->pagEdition, Dialog->tasFreeValue));
    // Index 4 is slot 05, as the arrays start at 0.
    EXPECT_EQ(Dialog->FFreeTextLabels[4]->text(), QStringLiteral("Riesgo"));
    EXPECT_TRUE(Dialog->FFreeTextLabels[0]->isHidden());

    // A value outside the choices shows in the memo, in red; the list holds the empty item first.
    QComboBox* risk = Dialog->FFreeTextCombos[4];
    QStringList items;
    for (int i = 0; i < risk->count(); ++i)
        items << risk->itemText(i);
    // Four items from "Alto;Medio;;Bajo": one empty item in front for no choice, then the three
    // parts that are not empty.
    EXPECT_EQ(items, (QStringList{QString(), QStringLiteral("Alto"), QStringLiteral("Medio"), QStringLiteral("Bajo")}));
    // The list cannot show a text it does not contain, so the memo takes its place and the stored
    // value stays readable.
    EXPECT_TRUE(risk->isHidden());
    EXPECT_FALSE(Dialog->FFreeTextEdits[4]->isHidden());
    EXPECT_EQ(Dialog->FFreeTextEdits[4]->toPlainText(), QStringLiteral("Muy alto"));
    EXPECT_EQ(Dialog->FFreeTextEdits[4]->palette().color(QPalette::Text), QColor(Qt::red));
    // Slot 33 has no choices: free entry.
    EXPECT_EQ(Dialog->FFreeTextEdits[22]->toPlainText(), QStringLiteral("libre"));
    // A number compares by value: 7 selects "7.0".
    EXPECT_TRUE(Dialog->FFreeValueEdits[0]->isHidden());
    // The stored 7 and the choice "7.0" differ as texts and match as numbers; the list keeps the
    // spelling of the choice.
    EXPECT_EQ(Dialog->FFreeValueCombos[0]->currentText(), QStringLiteral("7.0"));
    Dialog->hide();

    // The next object of the type gets the list back, without red.
    ASSERT_TRUE(open(QStringLiteral("STASK3")));
    EXPECT_FALSE(Dialog->FFreeTextCombos[4]->isHidden());
    EXPECT_EQ(Dialog->FFreeTextCombos[4]->currentText(), QStringLiteral("Medio"));
    EXPECT_NE(Dialog->FFreeTextEdits[4]->palette().color(QPalette::Text), QColor(Qt::red));
    Dialog->hide();

    // A type without labels hides both pages.
    ASSERT_TRUE(open(QStringLiteral("SGATE")));
    EXPECT_FALSE(tabVisible(Dialog->pagEdition, Dialog->tasFreeText));
    EXPECT_FALSE(tabVisible(Dialog->pagEdition, Dialog->tasFreeValue));
}

// FFreeValueShow() gets its edit and list as arguments, so it is tried on two loose widgets
// without preparing the dialog for an object.
TEST_F(EditObjectDialog, FreeValueShowComparesInSinglePrecision)
{
    QLineEdit edit;
    QComboBox list;
    const struct
    {
        const char* choices;
        const char* value;
        const char* selected;  // nullptr: shown in red in the edit
    } cases[] = {
        {"1;2.5;10", "2.50", "2.5"},
        {"0.1", "0.100000001", "0.1"},
        {"0.1", "0.11", nullptr},
        {"5;9", "abc", nullptr},
        {"5;9", "", ""},
    };
    for (const auto& c : cases) {
        // Puts both widgets back to the state of a slot with choices, because the case before may
        // have swapped them.
        edit.hide();
        list.show();
        list.clear();
        // The leading empty item is what an empty value selects.
        list.addItem(QString());
        list.addItems(QString::fromLatin1(c.choices).split(u';'));
        Dialog->FFreeValueShow(QLatin1String(c.value), &edit, &list);
        if (c.selected) {
            EXPECT_FALSE(list.isHidden()) << c.value;
            // No selection at all and the empty item both count as empty here.
            EXPECT_EQ(list.currentIndex() < 0 ? QString() : list.currentText(), QLatin1String(c.selected)) << c.value;
        } else {
            EXPECT_TRUE(list.isHidden()) << c.value;
            EXPECT_EQ(edit.text(), QLatin1String(c.value));
            EXPECT_EQ(edit.palette().color(QPalette::Text), QColor(Qt::red)) << c.value;
        }
    }
}

// The same refusals are tried on fields for decimals and for whole numbers, by key and by paste.
// The message has to name the field and fit its kind.
TEST_F(EditObjectDialog, NumberFieldsRefuseLettersTypedAndPasted)
{
    ASSERT_TRUE(open(QStringLiteral("STASK1")));
    Dialog->pagEdition->setCurrentWidget(Dialog->tasTimes);
    const struct
    {
        QLineEdit* edit;
        QWidget* page;
        const char* message;
    } cases[] = {
        {Dialog->edtTimeWait, Dialog->tasTimes, "«Tiempo de espera» debe ser un número"},
        {Dialog->edtCostEnergy, Dialog->tasCosts, "«Costos de energía» debe ser un número"},
        {Dialog->edtVolumeValue, Dialog->tasIndicators, "«Volumen de ejecución» debe ser un número entero"},
        {Dialog->edtBench1Value, Dialog->tasIndicators, "«Valor del indicador 1» debe ser un número"},
        {Dialog->edtWidth, Dialog->tasFormat, "«Largura» debe ser un número entero"},
    };
    for (const auto& c : cases) {
        // The field's page is brought to the front, since a field on a hidden page cannot take the
        // focus.
        Dialog->pagEdition->setCurrentWidget(c.page);
        c.edit->setText(QStringLiteral("12"));
        c.edit->setFocus();
        // Cursor at the end with nothing selected, so that the accepted 3 further down makes 123
        // out of 12.
        c.edit->end(false);
        World.Messages.clear();
        QTest::keyClick(c.edit, Qt::Key_X);
        // Compares the whole list: one refused key must give one message, not several.
        EXPECT_EQ(World.Messages, QStringList{QString::fromUtf8(c.message)}) << c.message;
        EXPECT_EQ(c.edit->text(), QStringLiteral("12")) << c.message;
        World.Messages.clear();
        // Begins with a digit on purpose. The paste must be refused as a whole and not leave the 7
        // behind.
        QApplication::clipboard()->setText(QStringLiteral("7a"));
        QTest::keyClick(c.edit, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(World.Messages, QStringList{QString::fromUtf8(c.message)}) << "pasted: " << c.message;
        EXPECT_EQ(c.edit->text(), QStringLiteral("12")) << c.message;
        World.Messages.clear();
        // After two refusals a digit must still get through, without any message.
        QTest::keyClick(c.edit, Qt::Key_3);
        EXPECT_EQ(c.edit->text(), QStringLiteral("123")) << c.message;
        EXPECT_TRUE(World.Messages.isEmpty());
    }
    // A free number field names itself by its label.
    World.exec(QStringLiteral("UPDATE dbObjectType SET FreeValue02Label='Peso' WHERE ObjectType=190"));
    Dialog->hide();
    ASSERT_TRUE(open(QStringLiteral("STASK1")));
    Dialog->pagEdition->setCurrentWidget(Dialog->tasFreeValue);
    // Index 1 is slot 02, the one that was just labelled.
    QLineEdit* weight = Dialog->FFreeValueEdits[1];
    weight->setFocus();
    World.Messages.clear();
    QApplication::clipboard()->setText(QStringLiteral("heavy"));
    QTest::keyClick(weight, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(World.Messages, QStringList{QStringLiteral("«Peso» debe ser un número")});
    EXPECT_TRUE(weight->text().isEmpty());
    // The paste filter lets a valid decimal through.
    QApplication::clipboard()->setText(QStringLiteral("2.5"));
    QTest::keyClick(weight, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(weight->text(), QStringLiteral("2.5"));
}

TEST_F(EditObjectDialog, LinksInsideTheProgramFolderBecomeRelativeByCanonicalPrefixOnly)
{
    const QString base = vimotest::newTempDir();
    const QString program = base + QStringLiteral("/Prog");
    ASSERT_TRUE(QDir().mkpath(program + QStringLiteral("/Link")));
    // Prog2 begins with the same letters as Prog, so comparing plain text prefixes without the
    // separator would take it for the program folder.
    ASSERT_TRUE(QDir().mkpath(base + QStringLiteral("/Prog2")));
    // The program path is absolute, so this builds a folder that contains the whole path in its
    // middle. A search for the path anywhere in the link would wrongly match it.
    ASSERT_TRUE(QDir().mkpath(base + QStringLiteral("/other") + program));
    Dialog->ProgramFolder = program;
    // The second entry is inside only after its .. is resolved. The spelling PROG is another
    // folder here, and the program folder itself is not a link inside it.
    const struct
    {
        QString path;
        bool relative;
        QString result;
    } cases[] = {
        {program + QStringLiteral("/Link/doc.pdf"), true, QStringLiteral("./Link/doc.pdf")},
        {program + QStringLiteral("/Link/../Link/doc.pdf"), true, QStringLiteral("./Link/doc.pdf")},
        {base + QStringLiteral("/Prog2/doc.pdf"), false, base + QStringLiteral("/Prog2/doc.pdf")},
        {base + QStringLiteral("/other") + program + QStringLiteral("/doc.pdf"), false,
         base + QStringLiteral("/other") + program + QStringLiteral("/doc.pdf")},
        {base + QStringLiteral("/PROG/doc.pdf"), false, base + QStringLiteral("/PROG/doc.pdf")},
        {program, false, program},
        {QStringLiteral("/elsewhere/doc.pdf"), false, QStringLiteral("/elsewhere/doc.pdf")},
    };
    for (const auto& c : cases) {
        QString result;
        EXPECT_EQ(Dialog->FLinkRelativePath(c.path, result), c.relative) << c.path.toStdString();
        // The result is filled in both cases: the relative form beginning with ./ or the path as
        // it was given.
        EXPECT_EQ(result, c.result) << c.path.toStdString();
    }
}

TEST_F(EditObjectDialog, LinkChooserStoresRelativeLinksAndKeepsTheLimit)
{
    const QString program = vimotest::newTempDir();
    ASSERT_TRUE(QDir().mkpath(program + QStringLiteral("/Link")));
    Dialog->ProgramFolder = program;
    ASSERT_TRUE(open(QStringLiteral("STASK1")));
    Dialog->pagEdition->setCurrentWidget(Dialog->tasLinks);
    QString started;
    // Takes the place of the file chooser and keeps the name it was asked to start from.
    Dialog->OnChooseLinkFile = [&](const QString& pStart) {
        started = pStart;
        return program + QStringLiteral("/Link/doc.pdf");
    };
    Dialog->edtLink1String->setText(QStringLiteral("www.example.org"));
    QTest::mouseClick(Dialog->btnLink1, Qt::LeftButton);
    EXPECT_TRUE(started.isEmpty()) << "a web link is not offered as a file name";
    // The chosen file lies below the program folder, so what reaches the field is the relative
    // form.
    EXPECT_EQ(Dialog->edtLink1String->text(), QStringLiteral("./Link/doc.pdf"));

    // A chosen path longer than the limit is refused whole, never cut.
    const QString deep = QStringLiteral("/elsewhere/") + QString(260, u'x');
    Dialog->OnChooseLinkFile = [&](const QString&) { return deep; };
    World.Messages.clear();
    // A double click in the field has to lead to the chooser just as the button does.
    QTest::mouseDClick(Dialog->edtLink2String, Qt::LeftButton);
    EXPECT_EQ(World.Messages.size(), 1);
    // A link cut to the limit would point to another file, so the field must stay empty.
    EXPECT_TRUE(Dialog->edtLink2String->text().isEmpty());

    // Cancelling keeps the link; leaving a "www." link completes it.
    Dialog->OnChooseLinkFile = [&](const QString&) { return QString(); };
    // Outer blanks and capital letters show what happens to the text: cancelling leaves both
    // alone, leaving the field trims the blanks but keeps the letter case.
    Dialog->edtLink3String->setText(QStringLiteral("  WWW.vimo.org "));
    Dialog->btnLink3Click();
    EXPECT_EQ(Dialog->edtLink3String->text(), QStringLiteral("  WWW.vimo.org "));
    Dialog->edtLink1String->setFocus();
    EXPECT_EQ(Dialog->edtLink3String->text(), QStringLiteral("https://WWW.vimo.org"));
}

TEST_F(EditObjectDialog, PicturesAreLimitedByAreaAndWrittenWithTheObject)
{
    const QString folder = vimotest::newTempDir();
    // Writes a plain blue picture of the given size and returns its file name, so the sizes need
    // no stored sample files.
    const auto picture = [&](int pWidth, int pHeight) {
        const QString file = folder + QStringLiteral("/p%1x%2.png").arg(pWidth).arg(pHeight);
        QImage image(pWidth, pHeight, QImage::Format_RGB32);
        image.fill(Qt::blue);
        EXPECT_TRUE(image.save(file));
        return file;
    };
    ASSERT_TRUE(open(QStringLiteral("STASK1")));
    QString chosen;
    Dialog->OnChooseImageFile = [&] { return chosen; };
    const struct
    {
        int width, height;
        // The limit is 640 x 480 = 307200 pixels as an area. 641 x 480 = 307680 is over it, while
        // 1000 x 300 = 300000 passes although it is wider than 640.
        bool accepted;
    } cases[] = {{640, 480, true}, {641, 480, false}, {1000, 300, true}};
    for (const auto& c : cases) {
        chosen = picture(c.width, c.height);
        // Reset for each case, so that both flags show what this one choice did.
        Dialog->FImageChanged = false;
        Dialog->ckbDisplayName->setChecked(true);
        World.Messages.clear();
        Dialog->actImageChangeExecute();
        // A refused file leaves no picture, even after a case that had set one, and does not count
        // as a change.
        EXPECT_EQ(!Dialog->FBlobPicture.isNull(), c.accepted) << c.width;
        EXPECT_EQ(Dialog->FImageChanged, c.accepted) << c.width;
        // An accepted picture switches the name off, and a refused one leaves the box checked.
        EXPECT_EQ(Dialog->ckbDisplayName->isChecked(), !c.accepted) << c.width;
        EXPECT_EQ(World.Messages, c.accepted ? QStringList{} : QStringList{Dialog->FMsgImageTooLarge}) << c.width;
    }
    // A file that is not there keeps the picture but hides the name.
    chosen = folder + QStringLiteral("/missing.png");
    Dialog->ckbDisplayName->setChecked(true);
    Dialog->actImageChangeExecute();
    // The picture still there is the 1000 x 300 one from the last case, which the writing below
    // relies on.
    EXPECT_FALSE(Dialog->FBlobPicture.isNull());
    EXPECT_FALSE(Dialog->ckbDisplayName->isChecked());

    // Written with the object and onto the occurrence; a cleared picture writes NULL.
    comTObj* task = occ(QStringLiteral("STASK1"));
    // One call fills the database column and also the picture of the occurrence in the window;
    // both are checked.
    ASSERT_TRUE(Dialog->FImageDBUpdate(QStringLiteral("OTASK1")));
    EXPECT_TRUE(World.value(QStringLiteral("SELECT BlobImage IS NOT NULL FROM dbObject WHERE ObjectID='OTASK1'")).toBool());
    EXPECT_EQ(task->cImageBack().size(), QSize(1000, 300));
    Dialog->hide();
    // Opened again to see the picture come from the database, and to see that loading it does not
    // count as a change.
    ASSERT_TRUE(open(QStringLiteral("STASK1")));
    EXPECT_EQ(Dialog->FBlobPicture.size(), QSize(1000, 300)) << "the stored picture is loaded";
    EXPECT_FALSE(Dialog->FImageChanged);
    // Clearing is a change too, otherwise the stored picture would survive the next save.
    Dialog->actImageClearExecute();
    EXPECT_TRUE(Dialog->FImageChanged);
    ASSERT_TRUE(Dialog->FImageDBUpdate(QStringLiteral("OTASK1")));
    EXPECT_TRUE(World.value(QStringLiteral("SELECT BlobImage IS NULL FROM dbObject WHERE ObjectID='OTASK1'")).toBool());
    EXPECT_TRUE(task->cImageBack().isNull());
}

TEST_F(EditObjectDialog, TypeListOffersTheAllowedAlternativesWithKeys)
{
    // Every type the model type holds becomes an alternative of the task type.
    World.exec(QStringLiteral("DELETE FROM dbObjectTypeAlternative WHERE ObjectType=190"));
    // Takes one row per type that model type 150 holds and leaves out 190, the type itself.
    World.exec(QStringLiteral("INSERT INTO dbObjectTypeAlternative (ObjectType, ObjectTypeAlternative) "
                              "SELECT DISTINCT 190, ObjectType FROM dbModelObject WHERE ModelType=150 AND ObjectType<>190"));
    const int expected = World.value(QStringLiteral("SELECT COUNT(*) FROM dbObjectTypeAlternative WHERE ObjectType=190")).toInt();
    ASSERT_GT(expected, 0);
    kClassMainServices& services = *World.first().Services;
    // The alternatives are held in memory, so the new rows have to be loaded before the dialog can
    // offer them.
    ASSERT_TRUE(services.Methodology.cLoadObjectTypeAlternatives(&services.qryMethod));
    // A new object without relationships, so that no connector can rule out an alternative.
    World.object(QStringLiteral("OLONE"), 190, QStringLiteral("Alone"));
    World.occurrence(QStringLiteral("SLONE"), QStringLiteral("OLONE"), 400, 600, 160, 80, 190, 0, 2);
    Window = World.first().load(QStringLiteral("M1"));
    Window->LockHeld = true;
    ASSERT_TRUE(prepare(QStringLiteral("SLONE")));
    ASSERT_EQ(Dialog->FAltTypeCount, expected) << "a lone object keeps every alternative the model allows";
    // One more than the alternatives, because entry 0 is the object's present type.
    ASSERT_EQ(Dialog->cboType->count(), expected + 1);
    EXPECT_TRUE(Dialog->cboType->isEnabled());
    EXPECT_TRUE(Dialog->cboType->itemText(0).startsWith(QStringLiteral("0. ")));
    // Entry i belongs to FAltTypes[i - 1], shifted by the present type in front.
    for (int i = 1; i <= expected; ++i) {
        QString key;
        const QString name = services.Methodology.cObjDataDefaultName(Dialog->FAltTypes[i - 1], true);
        // FTypeKeyLabel() returns false for an entry that gets no key, and then the name stands
        // alone without the point.
        EXPECT_EQ(Dialog->cboType->itemText(i),
                  TfrmEditObject::FTypeKeyLabel(i, key) ? key + QStringLiteral(". ") + name : name) << i;
    }
    Dialog->hide();

    // The occurrence-only view offers nothing to change.
    ASSERT_TRUE(prepare(QStringLiteral("SLONE"), false));
    EXPECT_EQ(Dialog->cboType->count(), 1);
    EXPECT_FALSE(Dialog->cboType->isEnabled());
}

// The relationships at the object decide which alternatives stay: a type that one of them would
// not join is left out; the relationships between other objects of the model decide nothing.
TEST_F(EditObjectDialog, TypeListLeavesOutTheTypesItsOwnRelationshipsWouldNotJoin)
{
    // The same wide set of alternatives as in the test before, so that there are types for the
    // relationships to refuse.
    World.exec(QStringLiteral("DELETE FROM dbObjectTypeAlternative WHERE ObjectType=190"));
    World.exec(QStringLiteral("INSERT INTO dbObjectTypeAlternative (ObjectType, ObjectTypeAlternative) "
                              "SELECT DISTINCT 190, ObjectType FROM dbModelObject WHERE ModelType=150 AND ObjectType<>190"));
    kClassMainServices& services = *World.first().Services;
    const kClassMethodology& m = services.Methodology;
    ASSERT_TRUE(services.Methodology.cLoadObjectTypeAlternatives(&services.qryMethod));
    // STASK1 ends C1 (from the start event) and begins C2 (to STASK2); C3 to C5 join others.
    Window = World.first().load(QStringLiteral("M1"));
    Window->LockHeld = true;
    comTObj* task = occ(QStringLiteral("STASK1"));
    ASSERT_NE(task, nullptr);
    std::vector<const comTCxn*> own, others;
    // Sorts the model's connectors by whether the task is at either end. The two counts below pin
    // the five connectors of the fixture, so a change there is noticed.
    for (const comTCxn* cxn : Window->cConnectors())
        (cxn->cOrigin() == task || cxn->cDestiny() == task ? own : others).push_back(cxn);
    ASSERT_EQ(own.size(), 2u);
    ASSERT_EQ(others.size(), 3u);
    // Tells whether the connectors would still be allowed if the task had type pType. The new type
    // replaces the old one at the end where the task stands, and the other end keeps its own. One
    // refused connector is enough for false.
    const auto joins = [&](const std::vector<const comTCxn*>& pConnectors, qint32 pType) {
        for (const comTCxn* cxn : pConnectors) {
            const qint32 origin = cxn->cOrigin() == task ? pType : qint32(cxn->cOrigin()->cObjectType());
            const qint32 destiny = cxn->cDestiny() == task ? pType : qint32(cxn->cDestiny()->cObjectType());
            if (!m.cModCxnTypeAllowed(150, origin, destiny, qint32(cxn->cConnectorType())))
                return false;
        }
        return true;
    };
    const int all = World.value(QStringLiteral("SELECT COUNT(*) FROM dbObjectTypeAlternative WHERE ObjectType=190")).toInt();
    std::vector<int> expected;
    bool refusedByOwn = false;
    // value() delivers a single value, so the alternatives are fetched one at a time by offset;
    // the ORDER BY keeps the offsets on the same rows from query to query.
    for (int i = 0; i < all; ++i) {
        const qint32 type = World.value(QStringLiteral("SELECT ObjectTypeAlternative FROM dbObjectTypeAlternative "
                                                       "WHERE ObjectType=190 ORDER BY ObjectTypeAlternative LIMIT 1 OFFSET %1")
                                            .arg(i))
                                .toInt();
        // A type the model itself would not hold is left out before any relationship is asked, and
        // so does not count as refused by one.
        if (!m.cModObjAllowed(150, type))
            continue;
        if (joins(own, type))
            expected.push_back(type);
        else
            refusedByOwn = true;
    }
    // Without at least one refused type, a dialog that ignored relationships would pass as well.
    ASSERT_TRUE(refusedByOwn) << "the fixture's relationships refuse no alternative: the case shows nothing";
    ASSERT_TRUE(prepare(QStringLiteral("STASK1")));
    // Just the first FAltTypeCount entries are filled with alternatives, so the rest of the array
    // is left out.
    std::vector<int> offered(Dialog->FAltTypes.begin(), Dialog->FAltTypes.begin() + Dialog->FAltTypeCount);
    // Both sides are sorted because the test is about which types are offered, not their order.
    std::sort(offered.begin(), offered.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(offered, expected);
    ASSERT_EQ(Dialog->cboType->count(), int(expected.size()) + 1);
}

TEST_F(EditObjectDialog, FormatPageShowsTheOccurrenceAndItsListsFallBack)
{
    comTObj* task = occ(QStringLiteral("STASK1"));
    // What the lists show and what is read back differ for values outside them. Size 21 takes the
    // next larger entry 22 and 33 takes 36. Border 25 and size 201 lie past the end, select
    // nothing and read back as 2 and 11.
    const struct
    {
        TPenStyle line;
        int lineIndex;
        int border;
        const char* borderShown;
        int borderRead;
        int size;
        const char* sizeShown;
        int sizeRead;
    } cases[] = {
        {psSolid, 0, 0, "1", 1, 21, "22", 22},
        {psDashDot, 3, 20, "20", 20, 33, "36", 36},
        {TPenStyle(6), 0, 25, "", 2, 201, "", 11},
    };
    for (const auto& c : cases) {
        // Changes the occurrence in memory; each prepare() then fills the Format page again from
        // these fields.
        task->cBorderLine = c.line;
        task->cBorderSize = c.border;
        task->cFontSize = c.size;
        ASSERT_TRUE(prepare(QStringLiteral("STASK1")));
        EXPECT_EQ(Dialog->cboBorderLine->currentIndex(), c.lineIndex) << c.lineIndex;
        EXPECT_EQ(Dialog->FBorderLineIndex, c.lineIndex);
        EXPECT_EQ(Dialog->cboBorderWidth->currentText(), QLatin1String(c.borderShown)) << c.border;
        EXPECT_EQ(Dialog->FGetBorderSize(), c.borderRead) << c.border;
        EXPECT_EQ(Dialog->cboFontSize->currentText(), QLatin1String(c.sizeShown)) << c.size;
        EXPECT_EQ(Dialog->FGetFontSize(), c.sizeRead) << c.size;
    }
    // Font names match ignoring case and read back with the list's capitals; an unknown one
    // selects nothing and reads back as the default.
    Dialog->cboFontName->clear();
    Dialog->cboFontName->addItems({QStringLiteral("Arial"), QStringLiteral("Verdana")});
    Dialog->FFontNameSelect(QStringLiteral("verdana"));
    EXPECT_EQ(Dialog->cboFontName->currentIndex(), 1);
    Dialog->FFontNameSelect(QStringLiteral("ARIAL"));
    EXPECT_EQ(Dialog->FGetFontName(), QStringLiteral("Arial"));
    Dialog->FFontNameSelect(QStringLiteral("No Such Font"));
    EXPECT_EQ(Dialog->cboFontName->currentIndex(), -1);
    EXPECT_EQ(Dialog->FGetFontName(), QStringLiteral("Verdana"));

    // Resizing the page re-selects the stored line style.
    Dialog->cboBorderLine->setCurrentIndex(4);
    Dialog->tasFormatResize();
    EXPECT_EQ(Dialog->cboBorderLine->currentIndex(), 0);
}

TEST_F(EditObjectDialog, FormatDefaultsAndColourPickers)
{
    comTObj* title = occ(QStringLiteral("STITLE"));
    ASSERT_TRUE(open(QStringLiteral("STITLE")));
    Dialog->actDefaultFontExecute();
    EXPECT_EQ(Dialog->FGetFontSize(), 19);
    EXPECT_TRUE(Dialog->ckbFontBold->isChecked());
    EXPECT_FALSE(Dialog->ckbFontItalic->isChecked());
    EXPECT_EQ(TfrmEditObject::FShapeColor(Dialog->shpColorFont), TColor(0xFFFFFF));
    // Index 9 is width 10, so the default of 2 checked below must have been set by the action.
    Dialog->cboBorderWidth->setCurrentIndex(9);
    Dialog->actDefaultBorderExecute();
    EXPECT_EQ(Dialog->cboBorderLine->currentIndex(), 0);
    EXPECT_EQ(Dialog->FGetBorderSize(), 2);
    Dialog->actDefaultColorExecute();
    EXPECT_EQ(TfrmEditObject::FShapeColor(Dialog->shpColorObject), title->cGetDefaultColor());

    // The picker starts at the swatch's colour; cancelling keeps it; any mouse button opens it.
    TfrmEditObject::FShapeColorSet(Dialog->shpColorBorder, 0x123456);
    TColor started = 0;
    // Stands in for the colour dialog; returning the start colour is what cancelling amounts to.
    Dialog->OnChooseColor = [&](TColor pStart) {
        started = pStart;
        return pStart;
    };
    // The swatch lies on the Format page, which has to be in front for the mouse click.
    Dialog->pagEdition->setCurrentWidget(Dialog->tasFormat);
    QTest::mouseClick(Dialog->shpColorBorder, Qt::RightButton);
    EXPECT_EQ(started, TColor(0x123456));
    EXPECT_EQ(TfrmEditObject::FShapeColor(Dialog->shpColorBorder), TColor(0x123456));
    Dialog->OnChooseColor = [](TColor) { return TColor(0x00FF00); };
    // Goes through the action instead of the mouse, the other way to the same picker.
    Dialog->actChangeColorFont->trigger();
    EXPECT_EQ(TfrmEditObject::FShapeColor(Dialog->shpColorFont), TColor(0x00FF00));
}

TEST_F(EditObjectDialog, CollectListsChangedColumnsAndUpdatesTheControl)
{
    World.exec(QStringLiteral("UPDATE dbObject SET Status=2, Identifier='A' WHERE ObjectID='OTASK1'"));
    ASSERT_TRUE(prepare(QStringLiteral("STASK1")));
    comTObj* task = occ(QStringLiteral("STASK1"));
    // The quote shows what collecting does to a text: it is removed, and B1 is what reaches the
    // occurrence.
    Dialog->edtIdentifier->setText(QStringLiteral("B'1"));
    Dialog->edtTimeWait->setText(QStringLiteral("3"));
    Dialog->cboStatus->setCurrentIndex(0);
    // Both hold the result of a collecting run, so they are emptied to leave the columns of this
    // run alone.
    Dialog->FUpdateSetList.clear();
    Dialog->FUpdateValues.clear();
    const QString list = Dialog->FChangesCollect();
    // The changed columns come in a fixed order with a named placeholder each; the values are kept
    // separately in FUpdateValues.
    EXPECT_TRUE(list.startsWith(QStringLiteral("Identifier=:Identifier, TimeWait=:TimeWait"))) << list.toStdString();
    EXPECT_TRUE(list.endsWith(QStringLiteral("Status=:Status"))) << list.toStdString();
    EXPECT_FALSE(list.contains(QStringLiteral("Subtype"))) << "the subtype list is shown but unchanged";
    // Status is the last column in the list, so its value is the last one too.
    EXPECT_TRUE(Dialog->FUpdateValues.constLast().IsNull) << "status item 0 stores NULL";
    EXPECT_EQ(task->cIdentifier, QStringLiteral("B1"));

    // A hidden subtype list is never collected.
    ASSERT_TRUE(prepare(QStringLiteral("SGATE")));
    // The list of a gateway is hidden, yet its entry can still be set by code. A changed entry
    // must not turn into a stored subtype.
    Dialog->cboSubtype->setCurrentIndex(4);
    Dialog->FUpdateSetList.clear();
    EXPECT_FALSE(Dialog->FChangesCollect().contains(QStringLiteral("Subtype")));
}

TEST_F(EditObjectDialog, DoubleClickAndF3OpenTheDialogFromTheModelWindow)
{
    Window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Window));
    // Mouse events have to go to the canvas, the widget inside the window on which the objects
    // lie.
    QWidget* canvas = Window->findChild<QWidget*>(QStringLiteral("pnlCanvas"));
    ASSERT_TRUE(canvas);
    comTObj* task = occ(QStringLiteral("STASK2"));
    const QPoint centre(task->Left + task->Width / 2, task->Top + task->Height / 2);
    // Replaces the real pointer position, so that the window takes the task's centre as the place
    // of the cursor wherever the mouse is.
    Window->CursorScreenPos = [&] { return Window->cClientOrigin() + centre; };
    // Runs an action that opens the modal dialog and returns the name and occurrence id it showed.
    // An empty text means that no dialog came up.
    const auto answer = [&](const std::function<void()>& pWork) {
        QString shown;
        // Queued first, since pWork() blocks until the dialog closes; the Escape sent here is what
        // ends it.
        QTimer::singleShot(0, [&] {
            if (auto* dialog = qobject_cast<TfrmEditObject*>(QApplication::activeModalWidget())) {
                shown = dialog->edtName->toPlainText() + u'|' + dialog->edtObjOccGuid->text();
                QTest::keyClick(dialog, Qt::Key_Escape);
            }
        });
        pWork();
        // Runs a timer still pending when no dialog opened, before the locals it refers to are
        // gone.
        QApplication::processEvents();
        return shown;
    };
    EXPECT_EQ(answer([&] {
                  QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, centre);
                  QTest::mouseDClick(canvas, Qt::LeftButton, Qt::NoModifier, centre);
              }),
              QStringLiteral("Check stock|STASK2"));
    // Ends the mouse action on the canvas, so that the key test below does not begin with a button
    // held.
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, centre);
    ASSERT_TRUE(Window->actObjEditProperties);
    EXPECT_TRUE(Window->actObjEditProperties->isEnabled());
    // The key carries no position, so the mouse position in the window is put on the task by hand.
    Window->MouseClientPos = centre;
    EXPECT_EQ(answer([&] {
                  int key = 114;  // F3
                  Window->FormKeyDown(key, Qt::NoModifier);
              }),
              QStringLiteral("Check stock|STASK2"));
}

TEST_F(EditObjectDialog, SkinColoursTheDialog)
{
    World.exec(QStringLiteral("UPDATE dbObject SET Identifier='ID-7', Description='Checks the stock', "
                              "TimeWait=1.5 WHERE ObjectID='OTASK2'"));
    kClassAppSkin skin;
    skin.cSelect(7);
    const kSkinColors colours = skin.cDialogSkin();
    ASSERT_TRUE(prepare(QStringLiteral("STASK2")));
    // Applied between preparing and showing, so the picture taken below already has the skin's
    // colours.
    Dialog->cApplySkin(colours);
    Dialog->open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Dialog.get()));
    const QImage shot = Dialog->grab().toImage();
    ASSERT_TRUE(shot.save(QDir(objtest::pictureDir()).filePath(QStringLiteral("edit-object.png"))));
    // Reads the picture of the whole dialog at a point given in a widget's own coordinates.
    const auto at = [&](QWidget* pWidget, QPoint pPoint) {
        return QColor(shot.pixel(pWidget->mapTo(Dialog.get(), pPoint)));
    };
    // The points lie close to a corner, away from the controls on the panel. Each area has its own
    // entry of the skin, so colours assigned to the wrong area are noticed.
    EXPECT_EQ(at(Dialog->pnlMenu, QPoint(3, 3)), colours[2]);
    EXPECT_EQ(at(Dialog->pnlForm, QPoint(2, 2)), colours[6]);
    EXPECT_EQ(at(Dialog->pnlAux_Main, QPoint(2, 2)), colours[4]);
    // Sampled near the right end, past the short text ID-7, to get the field's background.
    EXPECT_EQ(at(Dialog->edtIdentifier, QPoint(Dialog->edtIdentifier->width() - 6, 10)), colours[9]);
    EXPECT_EQ(Dialog->lblFormTitle->text().isEmpty(), false);
}

// Entry i of the status and subtype lists shows picture i: the marker's colour and shape, and
// the task's subtype mark.
TEST_F(EditObjectDialog, StatusAndSubtypeListsShowTheirPictures)
{
    const QList<QImage> statusPictures = kfgObjectStatusPictures();
    comTObj* task = occ(QStringLiteral("STASK1"));
    ASSERT_NE(task, nullptr);
    task->cImageListStatus = &statusPictures;
    ASSERT_TRUE(open(QStringLiteral("STASK1")));
    ASSERT_EQ(Dialog->cboStatus->count(), 19);
    ASSERT_EQ(statusPictures.size(), 19);
    // Converted to 32 x 32 with an alpha channel, so that all points below refer to the same grid
    // and empty pixels can be told from drawn ones.
    const auto picture = [](QComboBox* pList, int pIndex) {
        return pList->itemIcon(pIndex).pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32);
    };
    // Counts the pixels that are not fully transparent.
    const auto drawn = [](const QImage& pImage) {
        int count = 0;
        for (int y = 0; y < pImage.height(); ++y)
            for (int x = 0; x < pImage.width(); ++x)
                count += qAlpha(pImage.pixel(x, y)) > 0 ? 1 : 0;
        return count;
    };
    EXPECT_EQ(drawn(picture(Dialog->cboStatus, 0)), 0);
    // Which colour leads at a point inside the shape: circles at the centre, flags on the
    // cloth, triangles low in the middle.
    enum lead { Blue, Green, Yellow, Red, Purple, Grey };
    // Grey is asked first, as its nearly equal parts would make the later comparisons meaningless.
    // Yellow comes before green and red because it is strong in both. Purple is blue with more
    // than 100 of red, and what is left is red.
    const auto leadOf = [](QColor pColour) {
        const int r = pColour.red(), g = pColour.green(), b = pColour.blue();
        if (std::abs(r - g) < 12 && std::abs(g - b) < 12)
            return Grey;
        if (r > 180 && g > 150 && b < 80)
            return Yellow;
        if (b > r && b > g)
            return r > 100 ? Purple : Blue;
        if (g > r && g > b)
            return Green;
        return Red;
    };
    const QPoint inside[] = {QPoint(16, 16), QPoint(18, 10), QPoint(16, 21)};
    for (int entry = 1; entry < 19; ++entry) {
        // Six colours per shape: 1 to 6 are circles, 7 to 12 flags, 13 to 18 triangles. Entry 18
        // gives shape 2 and colour 5, the grey triangle.
        const int shape = (entry - 1) / 6;
        const QImage image = picture(Dialog->cboStatus, entry);
        EXPECT_EQ(leadOf(QColor(image.pixel(inside[shape]))), lead((entry - 1) % 6)) << entry;
        // Circles fill their corners least, triangles leave the top corners empty.
        EXPECT_EQ(qAlpha(image.pixel(2, 2)), 0) << entry;
    }
    // The flag's pole leaves the right half of its lowest rows empty; the circle does not reach
    // the bottom row, the triangle does.
    EXPECT_EQ(qAlpha(picture(Dialog->cboStatus, 7).pixel(24, 26)), 0);
    EXPECT_EQ(qAlpha(picture(Dialog->cboStatus, 1).pixel(16, 29)), 0);
    EXPECT_GT(qAlpha(picture(Dialog->cboStatus, 13).pixel(16, 26)), 0);

    ASSERT_FALSE(Dialog->cboSubtype->isHidden());
    ASSERT_EQ(Dialog->cboSubtype->count(), 6);
    EXPECT_EQ(drawn(picture(Dialog->cboSubtype, 0)), 0);
    // Holds the marks without the empty entry 0, so marks[1] is subtype 2 and marks[2] is subtype
    // 3.
    QList<QImage> marks;
    for (int entry = 1; entry < 6; ++entry) {
        const QImage mark = picture(Dialog->cboSubtype, entry);
        // A mark fills much of its picture rather than a few pixels at the bottom.
        EXPECT_GT(drawn(mark), 60) << entry;
        // Compared with the marks collected so far, which in the end covers each pair once.
        for (const QImage& other : marks)
            EXPECT_NE(mark, other) << entry;
        marks << mark;
    }
    // Subtype 2 is drawn as three upright bars and subtype 3 as three lying ones, as on a task:
    // a gap between bars empties a whole column or a whole row.
    const auto emptyLine = [](const QImage& pImage, bool pColumn) {
        for (int a = 8; a < 24; ++a) {
            bool empty = true;
            for (int b = 0; b < 32 && empty; ++b)
                empty = qAlpha(pColumn ? pImage.pixel(a, b) : pImage.pixel(b, a)) == 0;
            if (empty)
                return true;
        }
        return false;
    };
    // The upright bars have a gap between columns but no empty row; the lying bars are checked the
    // other way round.
    EXPECT_TRUE(emptyLine(marks[1], true));
    EXPECT_FALSE(emptyLine(marks[1], false));
    EXPECT_TRUE(emptyLine(marks[2], false));
    EXPECT_FALSE(emptyLine(marks[2], true));

    Dialog->cboStatus->showPopup();
    // The open list is a window of its own, reached through its view, so it is waited for and
    // grabbed apart from the dialog.
    QWidget* popup = Dialog->cboStatus->view()->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
    EXPECT_TRUE(popup->grab().toImage().save(
        QDir(objtest::pictureDir()).filePath(QStringLiteral("edit-object-status-list.png"))));
    // Closed before the second list opens, so that one popup is up at a time.
    Dialog->cboStatus->hidePopup();
    Dialog->cboSubtype->showPopup();
    popup = Dialog->cboSubtype->view()->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
    EXPECT_TRUE(popup->grab().toImage().save(
        QDir(objtest::pictureDir()).filePath(QStringLiteral("edit-object-subtype-list.png"))));
    Dialog->cboSubtype->hidePopup();
}

}  // namespace
