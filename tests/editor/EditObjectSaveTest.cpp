// The object property dialog's save on a real repository: the rows before and after each save
// differ in exactly the columns the dialog changed; refusals, a cancelled question and a failed
// write leave rows and control as they were; the look of the occurrence, the other occurrences,
// the type list's keys and type change, the change test of each column and the two totals.
#include "FactoryWorld.h"

#include "editor/FormEditObject.h"
#include "methodology/kClassMethodology.h"
#include "repository/kfgObjectTypes.h"
#include "security/kSecurityNames.h"
#include "util/kMessageWindows.h"
#include "util/kfgConvert.h"
#include "util/kfgText.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSqlRecord>
#include <QTest>
#include <QToolButton>

#include <deque>
#include <functional>
#include <map>

using vimotest::DbBackend;

// Rows and values readable in a failure.
inline void PrintTo(const QString& pText, std::ostream* pOut)
{
    *pOut << '"' << pText.toStdString() << '"';
}

namespace {

// Answers the confirmations in order (0 Yes, 1 No, 2 Cancel; No when none is left) and keeps their texts.
class EditObjectAnswers : public kConfirmationWindow
{
public:
    // Puts itself in place as the confirmation window until its destructor takes it out again, so
    // the object has to be alive in the scope around the save() it answers. Built without answers,
    // it says No to each question, which makes an unexpected question show up as a save that wrote
    // nothing.
    explicit EditObjectAnswers(std::deque<int> pAnswers = {}) : Answers(std::move(pAnswers))
    {
        kfgRegisterSystemWindows(nullptr, this);
    }
    ~EditObjectAnswers() override { kfgRegisterSystemWindows(nullptr, nullptr); }
    void FSetMessage(const QString& pText) override { Asked << pText; }
    void FSetButtonsYesNo(bool) override {}
    void FSetButtonsYesNoCancel(bool) override {}
    void cShowModal() override
    {
        // The answer is drawn when the window is shown and stays in Current, so cAnswerYes and
        // cAnswerCancel can be read repeatedly without using up the next one. With {0} the first
        // question gets Yes (0) and a second one No (1).
        Current = Answers.empty() ? 1 : Answers.front();
        if (!Answers.empty())
            Answers.pop_front();
    }
    bool cAnswerYes() const override { return Current == 0; }
    bool cAnswerCancel() const override { return Current == 2; }
    std::deque<int> Answers;
    int Current = 1;
    // Grows by one text for each FSetMessage call; the tests take its size as the number of
    // questions asked.
    QStringList Asked;
};

using EditObjectRow = std::map<QString, QString>;

}  // namespace

// Fixture for a real dialog on a real repository. A test places a control, notes its rows, opens
// the dialog, edits widgets, saves, and reads the rows and the control again. What should stay
// untouched is compared as strictly as what should change.
class EditObjectSave : public FactoryWorld
{
protected:
    void SetUp() override
    {
        // The lines below use Services, Window and Query, which the base class provides, so its
        // SetUp goes first.
        FactoryWorld::SetUp();
        // The rules and the alternatives feed eventType(), the default names and the type list.
        // When an ASSERT in SetUp fails, GoogleTest skips the test body, so no test runs on
        // half-loaded rules.
        ASSERT_TRUE(Services->Methodology.cLoadModelObjectRules(&Services->qryMethod));
        ASSERT_TRUE(Services->Methodology.cLoadObjectTypeAlternatives(&Services->qryMethod));
        ExplorerServices->ProcessExplorer.ProjectID = QStringLiteral("D1");
        Services->CertifyUser.UserID = kAdministratorID;
        Dialog = std::make_unique<TfrmEditObject>(Window.get());
        // The second model. occurrenceElsewhere() puts its rows here by default, the child model
        // tests point ModelIDChild at it, and the lock test looks for the name "Other model" in
        // the refusal.
        ASSERT_TRUE(kfgInsertModel(Query, QStringLiteral("M2"), QStringLiteral("G1"), QStringLiteral("0"),
                                   QStringLiteral("Other model"), 150, 1, QString(), QStringLiteral("tester"),
                                   QStringLiteral("bench")));
    }
    void TearDown() override
    {
        // The dialog was built on Window, so it is destroyed before the base class takes its world
        // down.
        Dialog.reset();
        FactoryWorld::TearDown();
    }

    // Prepares the dialog for the occurrence as the model window's command does.
    bool open(comTObj* pObject)
    {
        // The current object is set before cPrepare runs, in the order the command keeps. A false
        // from cPrepare is passed on without showing the dialog, which is why callers wrap open()
        // in ASSERT_TRUE.
        Window->CurrentObject = pObject;
        if (!Dialog->cPrepare(pObject, true))
            return false;
        // show() returns at once, unlike exec(), so the test keeps control. The queued show and
        // focus events are then handled by processEvents, as no event loop is running here.
        Dialog->show();
        QApplication::processEvents();
        return true;
    }
    // Presses the save button; true when the dialog closed.
    bool save()
    {
        QTest::mouseClick(Dialog->btnSave, Qt::LeftButton);
        QApplication::processEvents();
        // Visibility is the whole result. False means the save was refused and the dialog waits
        // with its input; true means closed, not necessarily written, because a rename answered
        // with No also closes the dialog.
        return !Dialog->isVisible();
    }
    // Replaces the text by deleting and inserting, as a user would. setText, by Qt's rules, resets
    // the field's modified flag and sends no textEdited, so code that reacts to typing would miss
    // it.
    void typeInto(QLineEdit* pEdit, const QString& pText)
    {
        pEdit->selectAll();
        pEdit->del();
        pEdit->insert(pText);
    }
    void typeName(const QString& pText) { Dialog->edtName->setPlainText(pText); }

    // A row as column -> text ("<null>" for NULL), without the audit columns of the last change.
    EditObjectRow row(const QString& pTable, const QString& pKey, const QString& pId)
    {
        // Stays empty when the query fails or no row has this key. A test that then asks for a
        // column with at() gets std::out_of_range, which GoogleTest reports as a failure.
        EditObjectRow values;
        QSqlQuery query(Services->Connection->database());
        // Table and key column are put into the text because SQL placeholders can stand for values
        // but not for names; the id is bound.
        query.prepare(QStringLiteral("SELECT * FROM %1 WHERE %2=:id").arg(pTable, pKey));
        query.bindValue(QStringLiteral(":id"), pId);
        if (!query.exec() || !query.next())
            return values;
        const QSqlRecord record = query.record();
        for (int i = 0; i < record.count(); ++i) {
            const QString column = record.fieldName(i);
            // The last change is checked apart, through markRow() and lastUser(). Left in, these
            // columns would appear in the list of changes of every case that writes the row.
            if (column.startsWith(QStringLiteral("LastChange"), Qt::CaseInsensitive))
                continue;
            // NULL becomes "<null>" and so differs from an empty text: a column that goes from one
            // to the other counts as changed.
            const QVariant value = query.value(i);
            // MariaDB repositories name the release column "ReleaseData".
            values[column == QStringLiteral("ReleaseData") ? QStringLiteral("Release") : column] =
                value.isNull() ? QStringLiteral("<null>") : value.toString();
        }
        return values;
    }
    // Reads by the ID the control holds at the moment of the call, so after a save that points the
    // control at another object it would return that object's row.
    EditObjectRow objectRow(const comTObj* pObject)
    {
        return row(QStringLiteral("dbObject"), QStringLiteral("ObjectID"), pObject->cObjectID);
    }
    EditObjectRow occurrenceRow(const QString& pOccId)
    {
        return row(QStringLiteral("dbObjectOcc"), QStringLiteral("ObjectOccID"), pOccId);
    }
    // "Column=after" for each column that differs, in column order.
    static QStringList changes(const EditObjectRow& pBefore, const EditObjectRow& pAfter)
    {
        // The map is sorted by column name, so the result is alphabetical whatever the table's
        // column order: CostEnergy, CostMaterial, CostTotal. Expected lists must be written in
        // that order. A column absent before counts as changed.
        QStringList list;
        for (const auto& [column, value] : pAfter) {
            const auto old = pBefore.find(column);
            if (old == pBefore.end() || old->second != value)
                list << column + u'=' + value;
        }
        return list;
    }
    // Numbers as the database gives them back ("12.5", "12.5000" or "12.50" by driver) in one form.
    static QString number(const QString& pText)
    {
        bool ok = false;
        const double value = pText.toDouble(&ok);
        return ok ? QString::number(value, 'g', 15) : pText;
    }
    static QStringList numbers(QStringList pList)
    {
        for (QString& item : pList) {
            // Cuts at the first equals sign, so later ones stay part of the value.
            // "CostMaterial=12.5000" becomes "CostMaterial=" plus "12.5". The tests pass the
            // expected list through here as well, which puts both sides in one form.
            const qsizetype equals = item.indexOf(u'=');
            item = item.left(equals + 1) + number(item.mid(equals + 1));
        }
        return pList;
    }
    // Tells whether a save wrote the definition: "before" is what markRow() left, "tester" is the
    // user the save writes.
    QString lastUser(const comTObj* pObject)
    {
        return value(QStringLiteral("SELECT LastChangeUser FROM dbObject WHERE ObjectID='%1'").arg(pObject->cObjectID));
    }
    // Puts a user into the row that no save writes. A statement that touches just the audit
    // columns then still shows, although row() leaves those columns out.
    void markRow(const comTObj* pObject)
    {
        ASSERT_TRUE(exec(QStringLiteral("UPDATE dbObject SET LastChangeUser='before' WHERE ObjectID='%1'")
                             .arg(pObject->cObjectID)));
    }
    // An occurrence of the object in the other model.
    QString occurrenceElsewhere(const comTObj* pObject, const QString& pModel = QStringLiteral("M2"))
    {
        // Writes the database row alone and makes no control in Window, so the save can learn of
        // this occurrence from the repository and not from the open model. It takes over the
        // control's occurrence type. EXPECT is used because ASSERT needs a function that returns
        // void.
        const QString id = kfgNewGUID();
        EXPECT_TRUE(kfgInsertObjOcc(Query, id, int(pObject->cObjOccType), pObject->cObjectID, pModel, 300, 300, 160,
                                    80, 0, 255, 255, 0, QStringLiteral("tester"), QStringLiteral("bench"), 2, 0));
        return id;
    }
    bool messageHas(const QString& pText) const
    {
        for (const QString& message : Messages)
            if (message.contains(pText))
                return true;
        return false;
    }

    // An event type the model's rules let the window create.
    int eventType() const
    {
        // Takes the first type from 1 to 300 that is an event or gateway and that model type 150
        // may create; 0 when there is none. It needs the rules loaded in SetUp.
        for (int type = 1; type <= 300; ++type)
            if (kfgIsObjEventOrGateway(type) && Services->Methodology.cModObjCanCreateDef(150, type))
                return type;
        return 0;
    }
    // The look the dialog shows without a choice of its own (its font when none is chosen).
    comTObj* placePlain(const QString& pName, int pX, int pY, eObjType pType = 190)
    {
        // Setting the font the dialog would show anyway leaves an untouched dialog with no
        // difference in look to save. Tests that expect no write, or a write of one column, build
        // on this.
        comTObj* object = place(pName, pX, pY, pType);
        if (object)
            object->SetcFontName(QStringLiteral("Verdana"));
        return object;
    }

    // Made in SetUp and reused for each open() within a test. Tests also read and set its F fields
    // directly, where a widget alone could not bring about the state they need.
    std::unique_ptr<TfrmEditObject> Dialog;
};

// Each case gets a new control with the same starting look and compares both of its rows before
// and after. The expected lists are complete, so a column written needlessly fails the case just
// like one that is missing.
TEST_P(EditObjectSave, EachSaveChangesExactlyItsColumns)
{
    // Longer than a stored name can be: the case below expects the first 220 characters in the row
    // and in the control.
    const QString longName(300, QLatin1Char('x'));
    const struct
    {
        const char* what;
        // Runs on the open dialog, after cPrepare has filled the fields, so it changes just what
        // the case is about.
        std::function<void(TfrmEditObject&)> edit;
        QStringList object;      // columns of dbObject that change
        QStringList occurrence;  // columns of the edited occurrence's row that change
        bool written;            // the audit columns were written
        bool event = false;      // on an event, whose name position the dialog offers
    } cases[] = {
        {"new name", [](TfrmEditObject& d) { d.edtName->setPlainText(QStringLiteral("Receive orders")); },
         {QStringLiteral("Name=Receive orders")}, {}, true},
        {"same name with outer blanks", [](TfrmEditObject& d) { d.edtName->setPlainText(QStringLiteral("  Receive order  ")); },
         {}, {}, false},
        {"300 characters", [&](TfrmEditObject& d) { d.edtName->setPlainText(longName); },
         {QStringLiteral("Name=") + longName.left(220)}, {}, true},
        {"quotes removed from a new name", [](TfrmEditObject& d) { d.edtName->setPlainText(QStringLiteral("Say 'hi'")); },
         {QStringLiteral("Name=Say hi")}, {}, true},
        {"fill colour", [](TfrmEditObject& d) { TfrmEditObject::FShapeColorSet(d.shpColorObject, 0x123456); },
         {}, {QStringLiteral("Color=") + QString::number(0x123456)}, false},
        {"bold on an italic font",
         [](TfrmEditObject& d) {
             // Bold and italic share one column; both set is stored as FontStyle 2.
             d.ckbFontBold->setChecked(true);
             d.ckbFontItalic->setChecked(true);
         },
         {}, {QStringLiteral("FontStyle=2")}, false},
        {"shadow off, 3D on",
         [](TfrmEditObject& d) {
             // Shadow and 3D also share a column: shadow off with 3D on gives BorderStyle 3.
             d.ckbBorderShadow->setChecked(false);
             d.ckbBorderFuzzy->setChecked(true);
         },
         {}, {QStringLiteral("BorderStyle=3")}, false},
        {"border line dotted", [](TfrmEditObject& d) { d.cboBorderLine->setCurrentIndex(2); },
         {}, {QStringLiteral("BorderLine=2")}, false},
        {"name position bottom", [](TfrmEditObject& d) { d.rdbBottom->setChecked(true); },
         {}, {QStringLiteral("NamePosition=3")}, false, true},
        {"name position unchanged", [](TfrmEditObject& d) { d.rdbLeft->setChecked(true); }, {}, {}, false, true},
        {"size only", [](TfrmEditObject& d) { d.edtWidth->setText(QStringLiteral("325")); }, {}, {}, false},
        {"identifier", [](TfrmEditObject& d) { d.edtIdentifier->setText(QStringLiteral("ID-7")); },
         {QStringLiteral("Identifier=ID-7")}, {}, true},
        {"two costs and their total",
         [](TfrmEditObject& d) {
             // One figure with a comma and one with a point: both are read as decimal marks, and
             // 12.5 + 0.5 gives the CostTotal of 13, which the case does not type. The total is
             // therefore a third changed column.
             d.edtCostMaterial->setText(QStringLiteral("12,5"));
             d.edtCostEnergy->setText(QStringLiteral("0.5"));
         },
         {QStringLiteral("CostEnergy=0.5"), QStringLiteral("CostMaterial=12.5"), QStringLiteral("CostTotal=13")}, {}, true},
        {"wait time and the duration", [](TfrmEditObject& d) { d.edtTimeWait->setText(QStringLiteral("2")); },
         {QStringLiteral("TimeThroughput=2"), QStringLiteral("TimeWait=2")}, {}, true},
        {"status", [](TfrmEditObject& d) { d.cboStatus->setCurrentIndex(2); }, {QStringLiteral("Status=2")}, {}, true},
        {"release", [](TfrmEditObject& d) { d.edtRelease->setText(QStringLiteral("2.1")); },
         {QStringLiteral("Release=2.1")}, {}, true},
        {"a www link", [](TfrmEditObject& d) { d.edtLink1String->setText(QStringLiteral("www.example.com")); },
         {QStringLiteral("Link1=https://www.example.com")}, {}, true},
        {"name and fill colour together",
         [](TfrmEditObject& d) {
             // The name belongs to the definition in dbObject and the colour to the occurrence in
             // dbObjectOcc, so one save has to write both tables.
             d.edtName->setPlainText(QStringLiteral("Pack goods"));
             TfrmEditObject::FShapeColorSet(d.shpColorObject, 0x00AA00);
         },
         {QStringLiteral("Name=Pack goods")}, {QStringLiteral("Color=") + QString::number(0x00AA00)}, true},
    };
    // Looked up once for the cases marked as event; the others place a task of type 190.
    const int event = eventType();
    int x = 150;
    for (const auto& c : cases) {
        comTObj* task = place(QStringLiteral("Receive order"), x, 200, c.event ? event : 190);
        x += 40;
        ASSERT_NE(task, nullptr) << c.what;
        // A known starting look: regular italic font, shadow and 3D, solid line, name on the left.
        task->SetcFontName(QStringLiteral("Verdana"));
        task->cFontBold = false;
        task->cFontItalic = true;
        task->cBorderShadow = true;
        task->cBorderFuzzy = true;
        task->cBorderLine = psSolid;
        task->SetcNamePosition(0);
        markRow(task);
        // Both snapshots are taken after the look is set and markRow() has run, but before the
        // dialog opens. A difference found later then comes from the dialog and not from the
        // preparation.
        const EditObjectRow objectBefore = objectRow(task);
        const EditObjectRow occBefore = occurrenceRow(task->cObjectOccID);
        ASSERT_TRUE(open(task)) << c.what;
        c.edit(*Dialog);
        EXPECT_TRUE(save()) << c.what << ": the dialog closes";
        // The lists are joined into one text so that a failure prints all columns at once, and
        // both pass through numbers() because the drivers write decimals differently.
        EXPECT_EQ(numbers(changes(objectBefore, objectRow(task))).join(u'|').toStdString(),
                  numbers(c.object).join(u'|').toStdString())
            << c.what;
        EXPECT_EQ(numbers(changes(occBefore, occurrenceRow(task->cObjectOccID))).join(u'|').toStdString(),
                  numbers(c.occurrence).join(u'|').toStdString())
            << c.what;
        // A save that changes the look alone must leave the definition's audit columns as
        // markRow() set them; only a change to dbObject puts "tester" there.
        EXPECT_EQ(lastUser(task) == QStringLiteral("tester"), c.written) << c.what;
        // For a new name the control must hold the stored form and not the typed one: cut to 220
        // characters, or "Say hi" for "Say 'hi'".
        if (!c.object.isEmpty() && c.object.front().startsWith(QStringLiteral("Name="))) {
            EXPECT_EQ((QStringLiteral("Name=") + task->cName).toStdString(), c.object.front().toStdString())
                << c.what << ": the control shows it";
        }
    }
}

// A size is not written by the dialog. The save changes the control and sets the flags that tell
// the model there is something to save, while the occurrence's row keeps the old size until the
// model itself is saved.
TEST_P(EditObjectSave, OnlyTheSizeResizesTheControlAndMarksItWithoutAStatement)
{
    comTObj* task = placePlain(QStringLiteral("Receive order"), 200, 200);
    ASSERT_NE(task, nullptr);
    // Placing the control may have set these flags. Cleared here, a true after the save can come
    // from the dialog alone.
    Window->Changed = false;
    task->cPositionChanged = false;
    const EditObjectRow before = occurrenceRow(task->cObjectOccID);
    ASSERT_TRUE(open(task));
    // A quarter of the grid drops back, more goes on to the next line.
    typeInto(Dialog->edtWidth, QStringLiteral("324"));
    typeInto(Dialog->edtHeight, QStringLiteral("101"));
    ASSERT_TRUE(save());
    EXPECT_EQ(task->cMetaWidth, 320) << "snapped to the grid of 16";
    EXPECT_EQ(task->cMetaHeight, 112);
    EXPECT_TRUE(task->cPositionChanged);
    EXPECT_TRUE(Window->Changed);
    EXPECT_TRUE(Dialog->FOccurrenceChanged);
    EXPECT_EQ(occurrenceRow(task->cObjectOccID), before) << "the size goes with the model's own save";
}

// Opening and saving untouched must leave no trace in three places: the definition's audit
// columns, the occurrence's row, and the flags that would make the model ask to be saved. Any loss
// when a value goes from the control into a widget and back would show here as a change.
TEST_P(EditObjectSave, NothingChangedWritesNothingAndSetsNoFlag)
{
    comTObj* task = placePlain(QStringLiteral("Receive order"), 200, 200);
    ASSERT_NE(task, nullptr);
    markRow(task);
    Window->Changed = false;
    task->cPositionChanged = false;
    const EditObjectRow occBefore = occurrenceRow(task->cObjectOccID);
    ASSERT_TRUE(open(task));
    ASSERT_TRUE(save());
    EXPECT_EQ(lastUser(task), QStringLiteral("before"));
    EXPECT_EQ(occurrenceRow(task->cObjectOccID), occBefore);
    EXPECT_FALSE(Dialog->FOccurrenceChanged);
    EXPECT_FALSE(task->cPositionChanged);
    EXPECT_FALSE(Window->Changed);
}

// The limits apply to the snapped size, not to the typed one. 4 snaps to 0 and is below 16, while
// 5 snaps to 16 and passes. 30005 is 1875 x 16 + 5 and snaps to 30016, above 30000. Text that is
// no number gives the message without a limit.
TEST_P(EditObjectSave, SizeAndNameChecksKeepTheDialogOpenAndWriteNothing)
{
    const struct
    {
        const char* what;
        const char* field;  // "width", "height", "name"
        QString typed;
        QString warning;    // empty: accepted
    } cases[] = {
        {"width 4 snaps to 0", "width", QStringLiteral("4"), QStringLiteral("Invalid Width\r\n\r\n< 16")},
        {"width 5 snaps to 16", "width", QStringLiteral("5"), QString()},
        {"width 30005 snaps to 30016", "width", QStringLiteral("30005"), QStringLiteral("Invalid Width\r\n\r\n> 30000")},
        {"width not a number", "width", QStringLiteral("12a"), QStringLiteral("Invalid Width")},
        {"height 4", "height", QStringLiteral("4"), QStringLiteral("Invalid Height\r\n\r\n< 16")},
        {"height empty", "height", QString(), QStringLiteral("Invalid Height")},
    };
    int x = 150;
    for (const auto& c : cases) {
        comTObj* task = placePlain(QStringLiteral("Receive order"), x, 200);
        x += 40;
        ASSERT_NE(task, nullptr) << c.what;
        markRow(task);
        ASSERT_TRUE(open(task)) << c.what;
        // A valid new name goes along in each case. A refused size has to hold it back as well,
        // and for the accepted width it is what makes the save write dbObject, since a size alone
        // leaves that row untouched.
        typeName(QStringLiteral("Renamed"));
        QLineEdit* edit = QLatin1String(c.field) == QLatin1String("width") ? Dialog->edtWidth : Dialog->edtHeight;
        typeInto(edit, c.typed);
        // Cleared right before the save, so comparing with a one-element list also proves that
        // there was a single message.
        Messages.clear();
        const bool closed = save();
        if (c.warning.isEmpty()) {
            EXPECT_TRUE(closed) << c.what;
            EXPECT_EQ(lastUser(task), QStringLiteral("tester")) << c.what;
            continue;
        }
        EXPECT_FALSE(closed) << c.what;
        EXPECT_EQ(Messages, QStringList{c.warning}) << c.what;
        EXPECT_EQ(lastUser(task), QStringLiteral("before")) << c.what << ": nothing written";
        EXPECT_EQ(task->cName, QStringLiteral("Receive order")) << c.what << ": the control untouched";
        // The cursor should return to the refused field. Qt gives a widget focus only in the
        // active window, so the check is waived where the platform did not activate the dialog.
        EXPECT_TRUE(edit->hasFocus() || !Dialog->isActiveWindow()) << c.what;
        // A refused save leaves the dialog open; it is hidden here before the next case prepares
        // it again.
        Dialog->hide();
    }
}

// Blanks alone count as an empty name. The save is refused, but the field is filled with the
// default name of type 190, so pressing save again would have a name to work with.
TEST_P(EditObjectSave, AnEmptyNameProposesTheTypesDefaultNameAndWritesNothing)
{
    comTObj* task = placePlain(QStringLiteral("Receive order"), 200, 200);
    ASSERT_NE(task, nullptr);
    markRow(task);
    ASSERT_TRUE(open(task));
    typeName(QStringLiteral("   "));
    EXPECT_FALSE(save());
    // QPlainTextEdit returns its lines with "\n" while the methodology's default names use "\r\n".
    // replace() changes the string in place, so this is a copy that may be altered.
    QString shown = Dialog->edtName->toPlainText();
    EXPECT_EQ(shown.replace(u'\n', QStringLiteral("\r\n")), Services->Methodology.cObjDataDefaultName(190, false));
    EXPECT_EQ(lastUser(task), QStringLiteral("before"));
}

TEST_P(EditObjectSave, LaneHeadOfAHorizontalLaneIsAtMostThreeQuartersOfTheWidth)
{
    comTObj* lane = placePlain(QStringLiteral("Sales"), 100, 100, 200);
    ASSERT_NE(lane, nullptr);
    ASSERT_TRUE(kClassMethodology::cIsHorzPoolLane(qint32(lane->cObjOccType)));
    for (const auto& [typed, accepted] : {std::pair{QStringLiteral("288"), true}, std::pair{QStringLiteral("300"), false}}) {
        ASSERT_TRUE(open(lane));
        // isHidden asks whether the field itself was hidden. isVisible would also be false for a
        // field on a page that is not in front.
        ASSERT_FALSE(Dialog->edtLaneHead->isHidden());
        typeInto(Dialog->edtWidth, QStringLiteral("400"));
        typeInto(Dialog->edtLaneHead, typed);
        Messages.clear();
        EXPECT_EQ(save(), accepted) << typed.toStdString();
        if (accepted) {
            EXPECT_EQ(lane->cMetaLane, 288);
        } else {
            EXPECT_EQ(Messages, QStringList{QStringLiteral("Invalid Lane head")});
            Dialog->hide();
        }
    }
}

// Gives the save work in three tables at once, then refuses the UPDATE of one of them per round.
// Whichever write fails, the rows of all three must read as before, and the control must not run
// ahead of the database.
TEST_P(EditObjectSave, AFailedWriteLeavesRowsAndControlAsTheyWereAndSaysSo)
{
    // Each write of the save refused in turn: whatever part fails, no part stays written.
    for (const char* refused : {"dbObject", "dbObjectOcc", "dbModel"}) {
        comTObj* task = placePlain(QStringLiteral("Receive order"), 200, 200);
        ASSERT_NE(task, nullptr);
        // With a child model the new name also goes to dbModel, which gives the third round a
        // write to refuse. The row and the control are both set, so that they agree when the
        // dialog opens.
        ASSERT_TRUE(exec(QStringLiteral("UPDATE dbObject SET ModelIDChild='M2' WHERE ObjectID='%1'").arg(task->cObjectID)));
        task->cChildModelID = QStringLiteral("M2");
        // Placed in M1 because an occurrence in the object's own child model M2 is no reason to
        // ask. The type change has to rewrite this row too, so it must also come back unchanged.
        const QString other = occurrenceElsewhere(task, QStringLiteral("M1"));
        const EditObjectRow objectBefore = objectRow(task);
        const EditObjectRow occBefore = occurrenceRow(task->cObjectOccID);
        const EditObjectRow otherBefore = occurrenceRow(other);
        const QString modelBefore = kfgGetModelName(Query, QStringLiteral("M2"));
        // Values of the control are kept beside the rows: a failed save has to leave the screen as
        // well as the repository in its old state.
        const TColor colourBefore = task->cColor;
        const eObjType typeBefore = task->cObjectType();
        const QString hintBefore = task->cHint();

        ASSERT_TRUE(open(task));
        typeName(QStringLiteral("Ship goods"));
        TfrmEditObject::FShapeColorSet(Dialog->shpColorObject, 0x00FF00);
        // Entry 1 of the type list stands for FAltTypes[0]. The test writes 191 there and adds an
        // entry if the list has just its first one, so choosing index 1 means type 191 whatever
        // the model's rules offer.
        Dialog->FAltTypes[0] = 191;
        Dialog->FAltTypeCount = std::max(Dialog->FAltTypeCount, 1);
        if (Dialog->cboType->count() < 2)
            Dialog->cboType->addItem(QStringLiteral("1. typed task"));
        Dialog->FAltTypes[0] = 191;
        Dialog->cboType->setCurrentIndex(1);
        // Choosing the entry has to reach the dialog's state; without the new type the save would
        // have no reason to rewrite the occurrences.
        ASSERT_EQ(Dialog->FOccTypeChosen, 191);
        // Comes after the test's own UPDATE of dbObject above, which would otherwise be refused
        // too.
        refuseInserts(QLatin1String(refused), QStringLiteral("UPDATE"));
        Messages.clear();
        // Yes to the question about the other occurrence, so that the save gets as far as its
        // writes.
        EditObjectAnswers answers({0});

        EXPECT_FALSE(save()) << refused << ": the dialog stays open to try again";
        ASSERT_EQ(Messages.size(), 1) << refused;
        EXPECT_TRUE(Messages.front().contains(QStringLiteral("GRABACIÓN DEL PROCESO"))) << Messages.front().toStdString();
        EXPECT_EQ(objectRow(task), objectBefore) << refused;
        EXPECT_EQ(occurrenceRow(task->cObjectOccID), occBefore) << refused;
        EXPECT_EQ(occurrenceRow(other), otherBefore) << refused;
        EXPECT_EQ(kfgGetModelName(Query, QStringLiteral("M2")), modelBefore) << refused;
        EXPECT_EQ(task->cName, QStringLiteral("Receive order")) << refused;
        EXPECT_EQ(task->cColor, colourBefore) << refused;
        EXPECT_EQ(task->cObjectType(), typeBefore) << refused;
        EXPECT_EQ(task->cObjOccType, eObjType(190)) << refused;
        EXPECT_EQ(task->cHint(), hintBefore) << refused;
        // Has to be lifted before the next round, which begins with an UPDATE of dbObject of its
        // own.
        allowInserts(QLatin1String(refused));
        Dialog->hide();
    }
}

// The definition is shared, so a new name would show in the other models too. The question comes
// before any write, and No drops the entire save, including the identifier that was changed with
// the name.
TEST_P(EditObjectSave, RenamingAnObjectInSeveralModelsAsksFirstAndNoWritesNothing)
{
    comTObj* task = placePlain(QStringLiteral("Receive order"), 200, 200);
    ASSERT_NE(task, nullptr);
    occurrenceElsewhere(task);
    occurrenceElsewhere(task);
    markRow(task);
    const EditObjectRow before = objectRow(task);
    ASSERT_TRUE(open(task));
    typeName(QStringLiteral("Ship goods"));
    Dialog->edtIdentifier->setText(QStringLiteral("ID-7"));
    {
        // Each set of answers lives in its own block: the destructor clears the registration
        // before the next object registers itself.
        EditObjectAnswers answers({1});
        EXPECT_TRUE(save()) << "a declined question closes the dialog";
        ASSERT_EQ(answers.Asked.size(), 1);
        // The total counts the edited occurrence along with the two placed in M2.
        EXPECT_TRUE(answers.Asked[0].contains(QStringLiteral("(total de 3)"))) << answers.Asked[0].toStdString();
    }
    EXPECT_EQ(objectRow(task), before);
    EXPECT_EQ(lastUser(task), QStringLiteral("before"));
    EXPECT_EQ(task->cName, QStringLiteral("Receive order"));
    EXPECT_TRUE(task->cIdentifier.isEmpty()) << "the control keeps nothing of an unsaved edit";

    // The same rename again, this time with Yes. It starts from a newly opened dialog, because the
    // declined save has closed the first one.
    ASSERT_TRUE(open(task));
    typeName(QStringLiteral("Ship goods"));
    {
        EditObjectAnswers answers({0});
        EXPECT_TRUE(save());
        EXPECT_EQ(answers.Asked.size(), 1);
    }
    EXPECT_EQ(objectRow(task).at(QStringLiteral("Name")), QStringLiteral("Ship goods"));
    EXPECT_EQ(task->cName, QStringLiteral("Ship goods"));
}

// An object that has a child model usually appears inside it as well. That occurrence does not
// count as use elsewhere, so the rename goes through unasked and the child model takes the new
// name.
TEST_P(EditObjectSave, AnOccurrenceInTheObjectsOwnChildModelIsNoReasonToAsk)
{
    comTObj* task = placePlain(QStringLiteral("Receive order"), 200, 200);
    ASSERT_NE(task, nullptr);
    ASSERT_TRUE(exec(QStringLiteral("UPDATE dbObject SET ModelIDChild='M2' WHERE ObjectID='%1'").arg(task->cObjectID)));
    task->cChildModelID = QStringLiteral("M2");
    occurrenceElsewhere(task);
    ASSERT_TRUE(open(task));
    typeName(QStringLiteral("Ship goods"));
    // Built without answers: a question would get No, and the name checks below would fail along
    // with the check that nothing was asked.
    EditObjectAnswers answers;
    EXPECT_TRUE(save());
    EXPECT_TRUE(answers.Asked.isEmpty());
    EXPECT_EQ(objectRow(task).at(QStringLiteral("Name")), QStringLiteral("Ship goods"));
    EXPECT_EQ(kfgGetModelName(Query, QStringLiteral("M2")), QStringLiteral("Ship goods")) << "the child model follows";

    // An unchanged name leaves the model's name alone.
    ASSERT_TRUE(exec(QStringLiteral("UPDATE dbModel SET Name='Kept' WHERE ModelID='M2'")));
    ASSERT_TRUE(open(task));
    // The identifier makes the save write dbObject again, so the name "Kept" shows that the child
    // model is renamed for a changed name and not with each write.
    Dialog->edtIdentifier->setText(QStringLiteral("ID-8"));
    EXPECT_TRUE(save());
    EXPECT_EQ(kfgGetModelName(Query, QStringLiteral("M2")), QStringLiteral("Kept"));
}

// The type is stored twice: as ObjectType in the definition and as ObjectOccType in each
// occurrence. The save must bring all of them to 191, including the row in M2 for which the window
// has no control.
TEST_P(EditObjectSave, ATypeChangeRewritesEveryOccurrenceAndTheControlFollows)
{
    // Placed without a name of its own. Choosing the new type then replaces the name in the field
    // with that type's default; a name given by the user would stay.
    comTObj* task = placePlain(QString(), 200, 200);
    ASSERT_NE(task, nullptr);
    const QString elsewhere = occurrenceElsewhere(task);
    ASSERT_TRUE(open(task));
    ASSERT_EQ(Dialog->FTypeAtOpen, 190);
    Dialog->FAltTypes[0] = 191;
    Dialog->FAltTypeCount = std::max(Dialog->FAltTypeCount, 1);
    if (Dialog->cboType->count() < 2)
        Dialog->cboType->addItem(QStringLiteral("1. typed task"));
    Dialog->FAltTypes[0] = 191;
    Dialog->cboType->setCurrentIndex(1);
    const QString newDefault = Services->Methodology.cObjDataDefaultName(191, false);
    QString shown = Dialog->edtName->toPlainText();
    EXPECT_EQ(shown.replace(u'\n', QStringLiteral("\r\n")), newDefault)
        << "a default name follows the type";
    // The object also occurs in M2, so the change needs a Yes to go through.
    EditObjectAnswers answers({0});
    ASSERT_TRUE(save());
    EXPECT_EQ(objectRow(task).at(QStringLiteral("ObjectType")), QStringLiteral("191"));
    EXPECT_EQ(occurrenceRow(task->cObjectOccID).at(QStringLiteral("ObjectOccType")), QStringLiteral("191"));
    EXPECT_EQ(occurrenceRow(elsewhere).at(QStringLiteral("ObjectOccType")), QStringLiteral("191"));
    EXPECT_EQ(task->cObjectType(), eObjType(191));
    EXPECT_EQ(task->cObjOccType, eObjType(191));
}

// Three controls in one window show the same object. The save passes the definition's texts on to
// the twin with the same occurrence type 190, but not colour or size, which belong to each
// occurrence. The control of type 191 is left alone.
TEST_P(EditObjectSave, TheOtherOccurrencesOfTheSameOccurrenceTypeTakeTheDefinition)
{
    comTObj* task = placePlain(QStringLiteral("Receive order"), 200, 200);
    ASSERT_NE(task, nullptr);
    comTObj* twin = Window->FOccurrenceCreate(task->cObjectID, 190, QPoint(600, 200), 0, 0, 0,
                                              TfrmModel::kFactoryTypeColour, 0);
    comTObj* otherKind = Window->FOccurrenceCreate(task->cObjectID, 191, QPoint(600, 500), 0, 0, 0,
                                                   TfrmModel::kFactoryTypeColour, 0);
    ASSERT_NE(twin, nullptr);
    ASSERT_NE(otherKind, nullptr);
    // A colour that differs from the others, so one copied over from the edited control would be
    // noticed.
    twin->cColor = 0x0000AA;
    const int twinWidth = twin->cMetaWidth;
    twin->cPositionChanged = false;
    otherKind->cPositionChanged = false;
    const QString otherName = otherKind->cName;

    ASSERT_TRUE(open(task));
    typeName(QStringLiteral("Ship goods"));
    TfrmEditObject::FShapeColorSet(Dialog->shpColorObject, 0x00FF00);
    // 400 is 25 x 16, so it lies on the grid and reaches the control unchanged.
    typeInto(Dialog->edtWidth, QStringLiteral("400"));
    EditObjectAnswers answers({0});
    ASSERT_TRUE(save());
    EXPECT_EQ(twin->cName, QStringLiteral("Ship goods"));
    EXPECT_EQ(twin->cColor, TColor(0x0000AA)) << "its own look stays";
    EXPECT_EQ(twin->cMetaWidth, twinWidth);
    // The twin's texts were changed without a dialog of its own; the flag marks it as changed.
    EXPECT_TRUE(twin->cPositionChanged);
    EXPECT_EQ(otherKind->cName, otherName) << "another occurrence type is not this dialog's to copy";
    EXPECT_FALSE(otherKind->cPositionChanged);
    EXPECT_EQ(task->cColor, TColor(0x00FF00));
    EXPECT_EQ(task->cMetaWidth, 400);
}

// A type change rewrites rows in other models, so it is refused while one of them is locked by
// another client. The refusal names the model and the user, comes before any question, and writes
// neither the type nor the new name.
TEST_P(EditObjectSave, AModelLockedByAnotherClientBlocksATypeChange)
{
    comTObj* task = placePlain(QStringLiteral("Receive order"), 200, 200);
    ASSERT_NE(task, nullptr);
    const QString elsewhere = occurrenceElsewhere(task);

    // Another user on another connection has the model open.
    AdoConnection other;
    // A separate connection to the same repository, built from the first one's settings. MariaDB
    // needs port, account and database as well; for SQLite driver and server are enough.
    other.cSetDriver(Services->Connection->Driver());
    other.cSetServer(Services->Connection->Server());
    if (mariaDb()) {
        const vimotest::MariaDbAddress address = vimotest::mariaDb();
        other.cSetPort(address.port);
        other.cSetUserName(address.user);
        other.cSetPassword(address.password);
        other.cSetDatabaseName(Scratch);
    }
    QString problem;
    ASSERT_TRUE(other.cOpen(&problem)) << problem.toStdString();
    {
        AdoQuery query(&other);
        ASSERT_EQ(kfgModelLockAcquire(&query, QStringLiteral("M2"), QStringLiteral("bruno"), QStringLiteral("pc-bruno")),
                  eModelLock::Taken);
    }
    // Done after the lock is taken and before the snapshots, so the rows compared later already
    // contain the mark.
    markRow(task);
    const EditObjectRow objectBefore = objectRow(task);
    const EditObjectRow elsewhereBefore = occurrenceRow(elsewhere);

    ASSERT_TRUE(open(task));
    Dialog->FAltTypes[0] = 191;
    Dialog->FAltTypeCount = std::max(Dialog->FAltTypeCount, 1);
    if (Dialog->cboType->count() < 2)
        Dialog->cboType->addItem(QStringLiteral("1. typed task"));
    Dialog->FAltTypes[0] = 191;
    Dialog->cboType->setCurrentIndex(1);
    typeName(QStringLiteral("Ship goods"));
    Messages.clear();
    EditObjectAnswers answers({0});
    EXPECT_FALSE(save()) << "the dialog stays open";
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages.front().contains(QStringLiteral("Other model"))) << Messages.front().toStdString();
    EXPECT_TRUE(Messages.front().contains(QStringLiteral("bruno"))) << Messages.front().toStdString();
    // The check for locks goes first: a user is not asked to confirm a change that cannot be made.
    // It also leaves the Yes unused for the second attempt below.
    EXPECT_TRUE(answers.Asked.isEmpty()) << "refused before anything is asked";
    EXPECT_EQ(objectRow(task), objectBefore);
    EXPECT_EQ(lastUser(task), QStringLiteral("before"));
    EXPECT_EQ(occurrenceRow(elsewhere), elsewhereBefore);
    EXPECT_EQ(task->cObjOccType, eObjType(190));
    EXPECT_EQ(task->cName, QStringLiteral("Receive order"));

    // Once the other user has closed the model the same save goes through.
    {
        AdoQuery query(&other);
        ASSERT_TRUE(kfgModelLockRelease(&query, QStringLiteral("M2"), QStringLiteral("bruno"), QStringLiteral("pc-bruno")));
    }
    // The dialog is still open with its input, and the Yes given at the start is still waiting in
    // answers. The second press therefore needs no new preparation.
    EXPECT_TRUE(save());
    EXPECT_EQ(occurrenceRow(elsewhere).at(QStringLiteral("ObjectOccType")), QStringLiteral("191"));
    EXPECT_EQ(objectRow(task).at(QStringLiteral("Name")), QStringLiteral("Ship goods"));
    other.cClose();
}

// Tests the parts of the type list one by one without saving: the label for a position, the choice
// by key, and what a chosen entry does to the two types and the name. The fields are set by hand,
// so the results do not depend on the loaded rules' alternatives.
TEST_P(EditObjectSave, TypeListKeysSelectEntriesAndTheChangeFollowsTheDefaultName)
{
    // Keys of positions 0..35, none beyond.
    QString label;
    // Positions 0 to 9 are digits and 10 to 35 letters: 10 is A, 35 is Z. Outside that range the
    // function returns false and leaves the label as it was.
    EXPECT_TRUE(TfrmEditObject::FTypeKeyLabel(0, label));
    EXPECT_EQ(label, QStringLiteral("0"));
    EXPECT_TRUE(TfrmEditObject::FTypeKeyLabel(10, label));
    EXPECT_EQ(label, QStringLiteral("A"));
    EXPECT_TRUE(TfrmEditObject::FTypeKeyLabel(35, label));
    EXPECT_EQ(label, QStringLiteral("Z"));
    label = QStringLiteral("kept");
    EXPECT_FALSE(TfrmEditObject::FTypeKeyLabel(36, label));
    EXPECT_EQ(label, QStringLiteral("kept"));
    EXPECT_FALSE(TfrmEditObject::FTypeKeyLabel(-1, label));

    QComboBox list;
    for (int i = 0; i < 40; ++i)
        list.addItem(QString::number(i));
    const struct
    {
        // A letter counts in either case, so "z" and "Z" both select entry 35. A sign that is no
        // key, or a key past the end such as "7" in a list of five, leaves the selection where it
        // was.
        QChar key;
        int count;
        int selected;
    } keys[] = {{u'z', 40, 35}, {u'Z', 40, 35}, {u'a', 40, 10}, {u'7', 40, 7}, {u'.', 40, 3}, {u'7', 5, 3}, {u'!', 40, 3}};
    for (const auto& k : keys) {
        while (list.count() > k.count)
            list.removeItem(list.count() - 1);
        // Entry 3 is the starting point for each key, so a result of 3 means that the key was
        // ignored.
        list.setCurrentIndex(3);
        Dialog->FSelectByKey(&list, k.key);
        EXPECT_EQ(list.currentIndex(), k.selected) << QString(k.key).toStdString() << " in " << k.count;
    }
    list.setEnabled(false);
    Dialog->FSelectByKey(&list, u'1');
    EXPECT_EQ(list.currentIndex(), 3) << "a disabled list ignores keys";

    // The name follows the type only while it is the former type's default name.
    const kClassMethodology& m = Services->Methodology;
    const struct
    {
        const char* what;
        int typeAtOpen;
        QString name;
        int chosen;  // entry
        // The definition's type and the occurrence's type can part: a definition of type 10 keeps
        // its type and the occurrence alone becomes 191.
        int type, occType;
        QString nameAfter;
    } changes[] = {
        {"default name in other case and blanks", 190, QStringLiteral("  ") + kfgUpperCaseChars(m.cObjDataDefaultName(190, true)) + QStringLiteral(" "),
         1, 191, 191, m.cObjDataDefaultName(191, false)},
        {"user's name stays", 190, QStringLiteral("Receive order"), 1, 191, 191, QStringLiteral("Receive order")},
        {"definition type 10 stays", 10, QStringLiteral("Receive order"), 1, 10, 191, QStringLiteral("Receive order")},
    };
    for (const auto& c : changes) {
        // Sets the state by hand as if the dialog had been opened with this type. The occurrence
        // type starts at 190 in each case.
        Dialog->FTypeAtOpen = Dialog->FTypeChosen = c.typeAtOpen;
        Dialog->FOccTypeAtOpen = Dialog->FOccTypeChosen = 190;
        Dialog->FAltTypes[0] = 191;
        Dialog->FAltTypeCount = 1;
        // clear(), addItems() and setCurrentIndex() would send currentIndexChanged and run the
        // handler before the name is in place. With signals blocked, the direct call to
        // cboTypeChange() below is the one run that is tested.
        const QSignalBlocker blocker(Dialog->cboType);
        Dialog->cboType->clear();
        Dialog->cboType->addItems({QStringLiteral("0. a"), QStringLiteral("1. b")});
        Dialog->cboType->setCurrentIndex(c.chosen);
        Dialog->edtName->setPlainText(c.name);
        Dialog->cboTypeChange();
        EXPECT_EQ(Dialog->FTypeChosen, c.type) << c.what;
        EXPECT_EQ(Dialog->FOccTypeChosen, c.occType) << c.what;
        EXPECT_EQ(Dialog->edtName->toPlainText(), QString(c.nameAfter).replace(QStringLiteral("\r\n"), QStringLiteral("\n")))
            << c.what;
    }
    // Entry 0 gives back the type and the default name of the opening.
    Dialog->FTypeAtOpen = 190;
    // The state after choosing 191: the name shown is that type's default, so going back to entry
    // 0 may replace it. FOccTypeAtOpen still holds the 190 from the loop above.
    Dialog->FTypeChosen = Dialog->FOccTypeChosen = 191;
    Dialog->edtName->setPlainText(m.cObjDataDefaultName(191, false));
    {
        const QSignalBlocker blocker(Dialog->cboType);
        Dialog->cboType->setCurrentIndex(0);
    }
    Dialog->cboTypeChange();
    EXPECT_EQ(Dialog->FTypeChosen, 190);
    EXPECT_EQ(Dialog->FOccTypeChosen, 190);
    EXPECT_EQ(Dialog->edtName->toPlainText(),
              m.cObjDataDefaultName(190, false).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

// Calls the two actions directly on filled fields, without opening an object. Sums must come out
// exact, with no trailing zeros and with a point as the mark; a sum of zero is shown as an empty
// field.
TEST_P(EditObjectSave, CostAndTimeTotals)
{
    const struct
    {
        const char* what;
        // In the order of the costs array below; fields beyond the end of the list are emptied.
        QStringList costs;  // Material, Personnel, Operating, Energy, Overhead, Maintenance, Financial, Others
        QString total;
    } cases[] = {
        {"all empty", {}, QString()},
        {"comma and point", {QStringLiteral("12,5"), QStringLiteral("0.5")}, QStringLiteral("13")},
        {"one ten-thousandth", {QStringLiteral("0.0001")}, QStringLiteral("0.0001")},
        {"trailing zero", {QStringLiteral("10.50")}, QStringLiteral("10.5")},
        {"whole", {QStringLiteral("100")}, QStringLiteral("100")},
        {"cancelling", {QStringLiteral("5"), QStringLiteral("-5")}, QString()},
        {"all eight", {"1", "2", "3", "4", "5", "6", "7", "8.25"}, QStringLiteral("36.25")},
    };
    QLineEdit* costs[] = {Dialog->edtCostMaterial,  Dialog->edtCostPersonnel,   Dialog->edtCostOperating,
                          Dialog->edtCostEnergy,    Dialog->edtCostOverhead,    Dialog->edtCostMaintenance,
                          Dialog->edtCostFinancial, Dialog->edtCostOthers};
    for (const auto& c : cases) {
        // All eight fields are set in each case, so no figure of the case before can enter the
        // sum.
        for (int i = 0; i < 8; ++i)
            costs[i]->setText(i < c.costs.size() ? c.costs[i] : QString());
        // A mark that no sum produces. Where the expected total is empty, it proves that the
        // action really wrote the field.
        Dialog->txtCostTotal->setText(QStringLiteral("-"));
        Dialog->actCalcTotalCostExecute();
        EXPECT_EQ(Dialog->txtCostTotal->text(), c.total) << c.what;
    }
    // The comma locale changes nothing: "." stays the mark.
    const QLocale previous;
    // German would write 8.25 as "8,25". The default locale applies to the whole process, so it is
    // put back right after the calculation, before anything else runs.
    QLocale::setDefault(QLocale(QLocale::German));
    Dialog->edtTimeWait->setText(QStringLiteral("7.25"));
    Dialog->edtTimeOrientation->setText(QStringLiteral("1"));
    Dialog->edtTimeProcessing->clear();
    Dialog->actCalcTotalTimeExecute();
    QLocale::setDefault(previous);
    EXPECT_EQ(Dialog->txtTimeThroughput->text(), QStringLiteral("8.25"));
    // A figure that is no number leaves the total as it was.
    Dialog->edtTimeProcessing->setText(QStringLiteral("abc"));
    // Nothing is added up as long as one figure cannot be read: the other two fields still hold
    // 7.25 and 1, and the old total stays.
    Dialog->actCalcTotalTimeExecute();
    EXPECT_EQ(Dialog->txtTimeThroughput->text(), QStringLiteral("8.25"));
}

// Checks the decision behind each column of the UPDATE. Texts are compared with outer and double
// blanks evened out, and case counts. Numbers are compared by value, so 1250.5 equals 1250.50, but
// an empty field differs from 0. A quote is removed from newly typed text, yet loaded text that
// contains one and was not touched is no change.
TEST_P(EditObjectSave, TheChangeTestOfEachColumn)
{
    const struct
    {
        const char* what;
        QString loaded;
        bool numeric;
        QString typed;
        bool changed;
        QString text;   // text kind: the value bound
        QString amount; // number kind: the amount bound
        // A field that was emptied is bound as NULL, in the text kind and the number kind alike;
        // neither Text nor Amount is looked at then.
        bool isNull;
    } cases[] = {
        {"blanks against empty", QString(), false, QStringLiteral("   "), false, {}, {}, false},
        {"two blanks collapsed", QStringLiteral("two words"), false, QStringLiteral("two  words"), false, {}, {}, false},
        {"cleared text is NULL", QStringLiteral("A description"), false, QString(), true, {}, {}, true},
        {"apostrophe removed", QString(), false, QStringLiteral("O'Brien"), true, QStringLiteral("OBrien"), {}, false},
        {"untouched text with a quote", QStringLiteral("O'Brien"), false, QStringLiteral("O'Brien"), false, {}, {}, false},
        {"case counts", QStringLiteral("abc"), false, QStringLiteral("ABC"), true, QStringLiteral("ABC"), {}, false},
        {"1250.5 against 1250.50", QStringLiteral("1250.5"), true, QStringLiteral("1250.50"), false, {}, {}, false},
        {"1250.5 against 1250.6", QStringLiteral("1250.5"), true, QStringLiteral("1250.6"), true, {}, QStringLiteral("1250.6"), false},
        {"empty against 0", QString(), true, QStringLiteral("0"), true, {}, QStringLiteral("0"), false},
        {"both empty", QString(), true, QString(), false, {}, {}, false},
        {"total emptied", QStringLiteral("13"), true, QString(), true, {}, {}, true},
        {"comma mark", QStringLiteral("3.5"), true, QStringLiteral("3,5"), false, {}, {}, false},
    };
    for (const auto& c : cases) {
        // FColumnChangeAdd appends to both lists, so they are emptied to see what a single call
        // adds.
        Dialog->FUpdateSetList.clear();
        Dialog->FUpdateValues.clear();
        EXPECT_EQ(Dialog->FColumnChangeAdd(QStringLiteral("Col"), c.loaded, c.numeric, c.typed), c.changed) << c.what;
        if (!c.changed) {
            EXPECT_TRUE(Dialog->FUpdateSetList.isEmpty()) << c.what;
            EXPECT_TRUE(Dialog->FUpdateValues.isEmpty()) << c.what;
            continue;
        }
        // The placeholder carries the column's own name, and the value waits in FUpdateValues.
        // Each assignment in the list needs its one value there.
        EXPECT_EQ(Dialog->FUpdateSetList, QStringLiteral("Col=:Col")) << c.what;
        ASSERT_EQ(Dialog->FUpdateValues.size(), 1) << c.what;
        const TfrmEditObject::Assignment& a = Dialog->FUpdateValues.front();
        EXPECT_EQ(a.IsNull, c.isNull) << c.what;
        if (!c.isNull && c.numeric) {
            EXPECT_EQ(a.Amount.toText(), c.amount) << c.what;
        }
        if (!c.isNull && !c.numeric) {
            EXPECT_EQ(a.Text, c.text) << c.what;
        }
    }
    // Three changes give three assignments in call order; a number that is no number changes nothing.
    Dialog->FUpdateSetList.clear();
    // Set list and values belong together and are emptied as a pair.
    Dialog->FUpdateValues.clear();
    Dialog->FColumnChangeAdd(QStringLiteral("Identifier"), QString(), false, QStringLiteral("X"));
    Dialog->FColumnChangeAdd(QStringLiteral("TimeWait"), QString(), true, QStringLiteral("2"));
    Dialog->FColumnChangeAdd(QStringLiteral("TimeThroughput"), QString(), true, QStringLiteral("2"));
    EXPECT_EQ(Dialog->FUpdateSetList, QStringLiteral("Identifier=:Identifier, TimeWait=:TimeWait, TimeThroughput=:TimeThroughput"));
    // The exception has to come before anything is appended. The three earlier assignments remain,
    // so set list and values still match.
    EXPECT_THROW(Dialog->FColumnChangeAdd(QStringLiteral("CostMaterial"), QString(), true, QStringLiteral("abc")),
                 kConvertError);
    EXPECT_EQ(Dialog->FUpdateValues.size(), 3);
}

// A figure that cannot be read stops the whole save. The valid new name is not written either,
// neither in the row nor in the control, and the message is the one made for that very field.
TEST_P(EditObjectSave, LettersInANumberFieldAreRefusedWithTheFieldsOwnMessage)
{
    comTObj* task = placePlain(QStringLiteral("Receive order"), 200, 200);
    ASSERT_NE(task, nullptr);
    markRow(task);
    ASSERT_TRUE(open(task));
    typeName(QStringLiteral("Renamed"));
    // As a paste past the key filter would leave it.
    Dialog->edtCostEnergy->setText(QStringLiteral("12a"));
    Messages.clear();
    EXPECT_FALSE(save());
    EXPECT_EQ(Messages, QStringList{Dialog->FNotNumberMessage(Dialog->edtCostEnergy)});
    EXPECT_EQ(lastUser(task), QStringLiteral("before"));
    EXPECT_EQ(task->cName, QStringLiteral("Receive order"));
}

// An UPDATE that finds no row is no error in SQL; it just changes nothing. The save must therefore
// notice the missing row itself, report it, and leave the control with the texts it had.
TEST_P(EditObjectSave, AnObjectDeletedMeanwhileIsReportedAndTheControlKeepsItsTexts)
{
    comTObj* task = placePlain(QStringLiteral("Receive order"), 200, 200);
    ASSERT_NE(task, nullptr);
    ASSERT_TRUE(open(task));
    typeName(QStringLiteral("Renamed"));
    Dialog->edtIdentifier->setText(QStringLiteral("ID-9"));
    Dialog->edtDescription->setPlainText(QStringLiteral("Checked by hand"));
    // Deleted after open(), so the dialog was prepared from a row that still existed.
    ASSERT_TRUE(exec(QStringLiteral("DELETE FROM dbObject WHERE ObjectID='%1'").arg(task->cObjectID)));
    Messages.clear();
    EXPECT_FALSE(save());
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages.front().contains(QStringLiteral("grabar las modificaciones")));
    EXPECT_EQ(task->cName, QStringLiteral("Receive order"));
    EXPECT_TRUE(task->cIdentifier.isEmpty());
    EXPECT_TRUE(task->cDescription.isEmpty());
    // The save must not bring the deleted object back.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE ObjectID='%1'").arg(task->cObjectID)), 0);
}

// Both cases expect the same message and the same unchanged control. In the second the
// definition's row still exists and could take the new name, but it must be left alone as well.
TEST_P(EditObjectSave, AnOccurrenceDeletedMeanwhileIsReportedAndItsLookStays)
{
    // Another user deleted the occurrence while the dialog was open: its look cannot be written,
    // alone or with a new name, and the save says so instead of closing as saved.
    const struct
    {
        const char* what;
        bool rename;
    } cases[] = {{"look only", false}, {"look and a new name", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        comTObj* task = placePlain(QStringLiteral("Receive order"), 200, 200);
        ASSERT_NE(task, nullptr);
        const EditObjectRow objectBefore = objectRow(task);
        const TColor colourBefore = task->cColor;
        ASSERT_TRUE(open(task));
        TfrmEditObject::FShapeColorSet(Dialog->shpColorObject, 0x00FF00);
        if (c.rename)
            typeName(QStringLiteral("Ship goods"));
        // Removes the occurrence behind the open dialog; the object's own row stays.
        ASSERT_TRUE(exec(QStringLiteral("DELETE FROM dbObjectOcc WHERE ObjectOccID='%1'").arg(task->cObjectOccID)));
        Messages.clear();
        // A Yes is ready, so a question about the new name would not be what stops the save.
        EditObjectAnswers answers({0});

        EXPECT_FALSE(save()) << "the dialog stays open with the message";
        ASSERT_EQ(Messages.size(), 1);
        EXPECT_TRUE(Messages.front().contains(QStringLiteral("grabar las modificaciones"))) << Messages.front().toStdString();
        EXPECT_EQ(task->cColor, colourBefore);
        EXPECT_EQ(task->cName, QStringLiteral("Receive order"));
        EXPECT_EQ(objectRow(task), objectBefore) << "the definition is not written without its occurrence";
        Dialog->hide();
    }
}

// No text column differs here, so the save must not conclude that there is nothing to write. The
// audit columns are updated, and BlobImage is the one other column that changes.
TEST_P(EditObjectSave, AChangedPictureAloneWritesTheAuditColumnsAndThePicture)
{
    comTObj* task = placePlain(QStringLiteral("Receive order"), 200, 200);
    ASSERT_NE(task, nullptr);
    markRow(task);
    const EditObjectRow before = objectRow(task);
    ASSERT_TRUE(open(task));
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // Picture and flag are set directly, standing in for the choice of an image; the flag is what
    // marks the picture for writing.
    Dialog->FBlobPicture = picture;
    Dialog->FImageChanged = true;
    ASSERT_TRUE(save());
    EXPECT_EQ(lastUser(task), QStringLiteral("tester"));
    const QStringList changed = changes(before, objectRow(task));
    ASSERT_EQ(changed.size(), 1) << changed.join(u'|').toStdString();
    EXPECT_TRUE(changed.front().startsWith(QStringLiteral("BlobImage="))) << changed.front().toStdString();
    // Reset once written, so a later save does not write the same picture again.
    EXPECT_FALSE(Dialog->FImageChanged);
}

// Three saves of the same pool: untouched, with a typed width, and with another typed width. The
// advice comes with the second and not again with the third.
TEST_P(EditObjectSave, TheBestPracticeAdviceShowsOnceAndOnlyWhenThePoolsSizeWasTyped)
{
    comTObj* pool = placePlain(QStringLiteral("Sales"), 100, 100, 200);
    ASSERT_NE(pool, nullptr);
    // Counts over all messages since the clear below. Nothing is cleared between the saves, so the
    // count has to stay at 1 after the third.
    const auto advised = [this] {
        int n = 0;
        for (const QString& message : Messages)
            n += message.startsWith(QStringLiteral("SUGERENCIA DE MEJOR PR")) ? 1 : 0;
        return n;
    };
    // The advice is given while this is set; the test would prove nothing if it had already been
    // used up.
    ASSERT_TRUE(Dialog->FBestPracticePending);
    Messages.clear();
    ASSERT_TRUE(open(pool));
    ASSERT_TRUE(save());
    EXPECT_EQ(advised(), 0) << "the size as shown";
    ASSERT_TRUE(open(pool));
    // 64 is four steps of the 16 grid, so the new width does not snap back to the old one.
    typeInto(Dialog->edtWidth, QString::number(pool->cMetaWidth + 64));
    ASSERT_TRUE(save());
    EXPECT_EQ(advised(), 1);
    ASSERT_TRUE(open(pool));
    typeInto(Dialog->edtWidth, QString::number(pool->cMetaWidth + 64));
    ASSERT_TRUE(save());
    EXPECT_EQ(advised(), 1) << "once per run";
}

// Builds the expected list from the methodology's rules and compares it with the one shown, for up
// to three model types. The alternatives of type 190 are the same each time; what the model type
// allows decides which of them appear.
TEST_P(EditObjectSave, TheTypeListOffersTheAlternativesTheModelTypeAllows)
{
    const kClassMethodology& m = Services->Methodology;
    std::vector<qint32> alternatives;
    qint32 count = 0;
    m.cObjDataListAlternatives(190, alternatives, count);
    // The list may be longer than the number of valid entries, so it is cut to count. A negative
    // count is raised to 0, as it would turn into a huge size otherwise.
    alternatives.resize(size_t(std::max<qint32>(count, 0)));
    ASSERT_FALSE(alternatives.empty());
    // Model types that offer the task, each with the alternatives of its own rules.
    std::vector<int> modelTypes;
    // Stops at three model types. At least two are required, so the list is seen under more than
    // one set of rules.
    for (int type = 1; type <= 300 && modelTypes.size() < 3; ++type)
        if (m.cModObjCanCreateDef(type, 190))
            modelTypes.push_back(type);
    ASSERT_GE(modelTypes.size(), 2u);
    for (const int modelType : modelTypes) {
        Window->ModelType = modelType;
        comTObj* task = placePlain(QStringLiteral("Receive order"), 200, 200);
        ASSERT_NE(task, nullptr) << modelType;
        ASSERT_TRUE(open(task)) << modelType;
        QStringList expected{QStringLiteral("0. ") + m.cObjDataDefaultName(190, true)};
        for (const qint32 alternative : alternatives)
            if (m.cModObjAllowed(modelType, alternative)) {
                QString key;
                // The position is the number of entries so far, so an alternative that is not
                // allowed uses up no key and the keys run without gaps. Past position 35 there is
                // no key and the name stands alone.
                const int position = int(expected.size());
                expected << (TfrmEditObject::FTypeKeyLabel(position, key) ? key + QStringLiteral(". ") : QString())
                                + m.cObjDataDefaultName(alternative, true);
            }
        QStringList shown;
        for (int i = 0; i < Dialog->cboType->count(); ++i)
            shown << Dialog->cboType->itemText(i);
        EXPECT_EQ(shown.join(u'|').toStdString(), expected.join(u'|').toStdString()) << "model type " << modelType;
        // With nothing but its own type in the list there is no choice, so the list is disabled.
        // FAltTypeCount leaves out entry 0, the type the object already has.
        EXPECT_EQ(Dialog->cboType->isEnabled(), expected.size() > 1) << modelType;
        EXPECT_EQ(Dialog->FAltTypeCount, expected.size() - 1) << modelType;
        Dialog->hide();
    }
}

// Type 10 demands unique names, and "Ventas" is taken by OSALES. The three answers lead to three
// outcomes: Cancel keeps the old name, No makes a new one with a number, and Yes lets the
// occurrence point to the existing object.
TEST_P(EditObjectSave, ANameThatMustBeUniqueMayReuseTheExistingObject)
{
    // A model type in which objects of the type that demands unique names (10) may be made.
    int modelType = 0;
    // Takes the first model type that may create type 10; modelType becomes non-zero and ends the
    // loop.
    for (int type = 1; type <= 300 && !modelType; ++type)
        if (Services->Methodology.cModObjCanCreateDef(type, 10))
            modelType = type;
    ASSERT_NE(modelType, 0);
    ASSERT_TRUE(Services->Methodology.cObjDataNameUniqueness(10));
    Window->ModelType = modelType;
    ASSERT_TRUE(kfgInsertObject(Query, QStringLiteral("OSALES"), QStringLiteral("GR"), QStringLiteral("Ventas"), 10,
                                QString(), QString(), QStringLiteral("tester"), QStringLiteral("bench"), 2));
    const struct
    {
        const char* what;
        // In the numbering of EditObjectAnswers: 0 Yes, 1 No, 2 Cancel.
        int answer;
        QString stored;      // the edited object's name afterwards; "<none>": deleted
        QString identifier;  // the edited object's identifier afterwards
        bool repointed;
    } cases[] = {
        {"cancel keeps the old name, the rest is saved", 2, QStringLiteral("Plan"), QStringLiteral("P-1"), false},
        {"a new name", 1, QStringLiteral("Ventas #01"), QStringLiteral("P-1"), false},
        // Nothing else of the dialog is written; the definition left without occurrences goes.
        {"the existing object", 0, QStringLiteral("<none>"), QStringLiteral("<none>"), true},
    };
    int x = 150;
    for (const auto& c : cases) {
        comTObj* process = placePlain(QStringLiteral("Plan"), x, 200, 10);
        x += 250;
        ASSERT_NE(process, nullptr) << c.what;
        // Kept apart because reusing the existing object changes process->cObjectID, and the
        // former definition still has to be looked up afterwards.
        const QString ownID = process->cObjectID;
        ASSERT_TRUE(open(process)) << c.what;
        typeName(QStringLiteral("Ventas"));
        // Tells the outcomes apart: the identifier is saved after Cancel and No, but goes to no
        // object at all when the existing one is reused.
        Dialog->edtIdentifier->setText(QStringLiteral("P-1"));
        EditObjectAnswers answers({c.answer});
        // The dialog closes after each of the answers. Cancel declines the new name alone and does
        // not stop the save.
        EXPECT_TRUE(save()) << c.what;
        EXPECT_EQ(value(QStringLiteral("SELECT Name FROM dbObject WHERE ObjectID='%1'").arg(ownID)), c.stored) << c.what;
        EXPECT_EQ(value(QStringLiteral("SELECT Identifier FROM dbObject WHERE ObjectID='%1'").arg(ownID)), c.identifier)
            << c.what;
        const QString occurrenceObject =
            value(QStringLiteral("SELECT ObjectID FROM dbObjectOcc WHERE ObjectOccID='%1'").arg(process->cObjectOccID));
        // Row and control must both point to OSALES, and the control shows that object's empty
        // identifier instead of the typed "P-1". In the other cases the link stays with the
        // object's own ID.
        if (c.repointed) {
            EXPECT_EQ(occurrenceObject, QStringLiteral("OSALES")) << c.what;
            EXPECT_EQ(process->cObjectID, QStringLiteral("OSALES"));
            EXPECT_EQ(process->cName, QStringLiteral("Ventas"));
            EXPECT_TRUE(process->cIdentifier.isEmpty()) << "the control shows the reused definition";
        } else {
            EXPECT_EQ(occurrenceObject, ownID) << c.what;
            EXPECT_EQ(process->cObjectID, ownID) << c.what;
            EXPECT_EQ(process->cName, c.stored) << c.what;
        }
        // The existing object is lent, not edited: after each case it keeps its name, and its
        // identifier is still NULL.
        EXPECT_EQ(value(QStringLiteral("SELECT Name FROM dbObject WHERE ObjectID='OSALES'")), QStringLiteral("Ventas"));
        EXPECT_EQ(value(QStringLiteral("SELECT Identifier FROM dbObject WHERE ObjectID='OSALES'")), QStringLiteral("<null>"));
    }
}

// Runs every test above once per backend. The name function puts the backend's name into the test
// name; GoogleTest demands that these names are unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Backends, EditObjectSave, ::testing::Values(DbBackend::SQLite, DbBackend::MariaDB),
                         [](const auto& pInfo) { return std::string(vimotest::dbBackendName(pInfo.param)); });
