// The object rename dialog driven through its widgets from the model window's rename command:
// what it stores, when it stays open, the questions it asks, the models named after the object,
// a failed write, and where and how it shows.
#include "FactoryWorld.h"

#include "editor/FormEditObjName.h"
#include "methodology/kClassMethodology.h"
#include "platform/kColor.h"
#include "support/ObjControlSupport.h"
#include "util/kfgText.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <deque>
#include <functional>

using vimotest::DbBackend;

namespace {

// Answers the confirmations in the given order (0 Yes, 1 No, 2 Cancel; No when none is left)
// and keeps their texts.
class EditObjNameAnswers : public kConfirmationWindow
{
public:
    // Takes the answers by value and registers itself as the confirmation window, so it has to be
    // created before the rename and stay in scope until rename() has returned.
    explicit EditObjNameAnswers(std::deque<int> pAnswers) : Answers(std::move(pAnswers))
    {
        kfgRegisterSystemWindows(nullptr, this);
    }
    // Takes the registration back, so that no pointer to this local object stays behind when the
    // test body ends. Two instances alive together would disturb each other: the first one
    // destroyed clears the registration of both.
    ~EditObjNameAnswers() override { kfgRegisterSystemWindows(nullptr, nullptr); }
    // One entry per question, so Asked.size() is the number of confirmations that were requested.
    void FSetMessage(const QString& pText) override { Asked << pText; }
    void FSetButtonsYesNo(bool) override {}
    void FSetButtonsYesNoCancel(bool) override {}
    // Returns at once instead of waiting for a user. With {1} the first question gets No, and a
    // second one also gets No because the queue is empty by then.
    void cShowModal() override
    {
        // The empty check has to come first, since front() and pop_front() on an empty deque are
        // undefined.
        Current = Answers.empty() ? 1 : Answers.front();
        if (!Answers.empty())
            Answers.pop_front();
    }
    // No has no query of its own: with Current at 1 both this and cAnswerCancel() give false.
    bool cAnswerYes() const override { return Current == 0; }
    bool cAnswerCancel() const override { return Current == 2; }
    std::deque<int> Answers;
    int Current = 1;
    QStringList Asked;
};

// What one rename did: whether the dialog showed, stayed open after the save button and what
// its memo held then.
struct EditObjNameRun
{
    // Stays false when no rename dialog was the active modal window as the timer fired, which is
    // how a refused command shows.
    bool shown = false;
    bool stayedOpen = false;
    // Plain text of the memo, with a bare \n between lines whatever line ends the stored name
    // uses.
    QString memo;
};

}  // namespace

// One database, model window and set of services per test. The tests place objects in the window,
// run the rename command through rename(), and then compare three things: the database row, the
// object in memory and what the dialog did.
class EditObjName : public FactoryWorld
{
protected:
    void SetUp() override
    {
        // Has to run first, because the lines below use the Services and Window that the base
        // fixture provides.
        FactoryWorld::SetUp();
        // Loads the rules that the check at the end of SetUp() asks; that check would have nothing
        // to go by before this.
        ASSERT_TRUE(Services->Methodology.cLoadModelObjectRules(&Services->qryMethod));
        ExplorerServices->ProcessExplorer.ProjectID = QStringLiteral("D1");
        // Keeps the latest status text, where the command reports why it did not open the dialog.
        Window->OnStatusText = [this](const QString& pText) { Status = pText; };
        // Task objects of type 190 in a model of type 150 are the material of most tests here. If
        // the methodology data did not allow them, the fatal check stops the test before its body
        // runs.
        ASSERT_TRUE(Services->Methodology.cModObjCanCreateDef(150, 190));
    }

    // Runs the window's rename command on the object; pEdit works the dialog's memo, then the
    // save button is pressed, and a dialog still open is left with its close button.
    EditObjNameRun rename(comTObj* pObject, const std::function<void(TfrmEditObjName*)>& pEdit)
    {
        // The timer callback below writes into this local and reads pEdit by reference, so it must
        // have run before the function returns.
        EditObjNameRun run;
        Window->CurrentObject = pObject;
        // Queued before the command is started, because the command blocks while its modal dialog
        // is open. The dialog's own event loop then fires the timer and the callback plays the
        // user.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<TfrmEditObjName*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            run.shown = true;
            pEdit(dialog);
            QTest::mouseClick(dialog->btnSave, Qt::LeftButton);
            // A save that succeeds hides the dialog, so still being visible right after the click
            // means that the save was refused.
            run.stayedOpen = dialog->isVisible();
            run.memo = dialog->edtName->toPlainText();
            // Without this click a refused save would leave the modal loop running and the command
            // would not return.
            if (dialog->isVisible())
                QTest::mouseClick(dialog->btnClose, Qt::LeftButton);
        });
        Window->actObjEditNameExecute();
        // When the command opens no dialog, the timer is still pending here. It is run now, finds
        // no dialog and leaves shown at false; fired later it would touch locals that are gone.
        QApplication::processEvents();
        return run;
    }
    // The memo's text replaced as a user types it.
    static std::function<void(TfrmEditObjName*)> typing(const QString& pText)
    {
        // The text is captured by value, since the returned function is called after typing() has
        // ended and its argument may have been a temporary.
        return [pText](TfrmEditObjName* pDialog) {
            // With the old name selected, the first key replaces it instead of adding to it.
            pDialog->edtName->selectAll();
            // keyClicks() with an empty string sends no key at all, so removing the selected text
            // needs a real Delete.
            if (pText.isEmpty())
                QTest::keyClick(pDialog->edtName, Qt::Key_Delete);
            else if (pText.contains(QLatin1Char('\n')))
                pDialog->edtName->setPlainText(pText);
            else
                QTest::keyClicks(pDialog->edtName, pText);
        };
    }

    QString storedName(const comTObj* pObject)
    {
        return value(QStringLiteral("SELECT Name FROM dbObject WHERE ObjectID='%1'").arg(pObject->cObjectID));
    }
    // Marks the definition's row so that a later write shows.
    void markRow(const comTObj* pObject)
    {
        // A save by the dialog puts the user 'tester' in this column. Finding 'before' there
        // afterwards proves that the row was not written, even where the name itself would look
        // the same.
        ASSERT_TRUE(exec(QStringLiteral("UPDATE dbObject SET LastChangeUser='before' WHERE ObjectID='%1'")
                             .arg(pObject->cObjectID)));
    }
    QString lastUser(const comTObj* pObject)
    {
        return value(QStringLiteral("SELECT LastChangeUser FROM dbObject WHERE ObjectID='%1'").arg(pObject->cObjectID));
    }

    QString Status;
};

// The definition has two occurrences in the open window, so renaming one has to ask first and then
// change both, while an object with another definition keeps its name.
TEST_P(EditObjName, RenamesTheDefinitionAndEveryOccurrenceInTheWindow)
{
    comTObj* task = place(QStringLiteral("Receive order"), 200, 200);
    ASSERT_NE(task, nullptr);
    // Made from the ObjectID of the first task: a second occurrence of the same definition, not a
    // new object.
    comTObj* second = Window->FOccurrenceCreate(task->cObjectID, 190, QPoint(600, 200), 0, 0, 0,
                                                TfrmModel::kFactoryTypeColour, 0);
    ASSERT_NE(second, nullptr);
    comTObj* unrelated = place(QStringLiteral("Pack goods"), 200, 500);
    markRow(task);
    // Cleared after the objects are placed, so that the true expected below can come from the
    // rename alone.
    Window->Changed = false;
    const int undoBefore = EditorServices->UndoStack.cGetCount();
    // Yes has to be queued: an empty list would answer No and the name would stay.
    EditObjNameAnswers answers({0});

    const EditObjNameRun run = rename(task, typing(QStringLiteral("Receive orders")));
    ASSERT_TRUE(run.shown);
    EXPECT_FALSE(run.stayedOpen);
    EXPECT_EQ(storedName(task), QStringLiteral("Receive orders"));
    EXPECT_EQ(lastUser(task), QStringLiteral("tester"));
    EXPECT_EQ(task->cName, QStringLiteral("Receive orders"));
    EXPECT_EQ(second->cName, QStringLiteral("Receive orders")) << "the other occurrence follows";
    EXPECT_EQ(unrelated->cName, QStringLiteral("Pack goods"));
    ASSERT_EQ(answers.Asked.size(), 1);
    // The question counts both occurrences, the renamed one included.
    EXPECT_TRUE(answers.Asked[0].contains(QStringLiteral("(total de 2)"))) << answers.Asked[0].toStdString();
    EXPECT_EQ(EditorServices->UndoStack.cGetCount(), undoBefore) << "renaming is no undo step";
    EXPECT_TRUE(Window->Changed);
    EXPECT_EQ(Window->CurrentObject, task);
    EXPECT_TRUE(task->cSelected());
}

// Each case works on a task of its own, placed 200 further right, so a name stored by one case is
// not the starting point of the next. Each object has a single occurrence and no confirmation
// window is registered.
TEST_P(EditObjName, WhatTheSaveStoresAndWhenTheDialogStaysOpen)
{
    // Longer than the 220 characters a stored name may have: 300 are typed and the first 220 are
    // expected.
    const QString longName(300, QLatin1Char('x'));
    const struct
    {
        const char* what;
        QString typed;
        QString stored;  // empty: nothing written
        bool stayedOpen;
    } cases[] = {
        {"same name, outer blanks", QStringLiteral("  Receive order  "), QString(), false},
        {"other letter case", QStringLiteral("RECEIVE ORDER"), QStringLiteral("RECEIVE ORDER"), false},
        {"quotes removed", QStringLiteral("Say 'hi' \"now\""), QStringLiteral("Say hi now"), false},
        {"300 characters", longName, longName.left(220), false},
        {"emptied", QString(), QString(), true},
    };
    const QString defaultName = Services->Methodology.cObjDataDefaultName(190, false);
    int x = 150;
    for (const auto& c : cases) {
        comTObj* task = place(QStringLiteral("Receive order"), x, 200);
        x += 200;
        ASSERT_NE(task, nullptr) << c.what;
        // Marked after placing, because creating the row fills the change user as well.
        markRow(task);
        const EditObjNameRun run = rename(task, typing(c.typed));
        ASSERT_TRUE(run.shown) << c.what;
        EXPECT_EQ(run.stayedOpen, c.stayedOpen) << c.what;
        // An empty expectation stands for no write: the marker must survive and the old name must
        // still be there. With stayedOpen false it means that the text counted as unchanged.
        if (c.stored.isEmpty()) {
            EXPECT_EQ(lastUser(task), QStringLiteral("before")) << c.what << ": nothing written";
            EXPECT_EQ(storedName(task), QStringLiteral("Receive order")) << c.what;
        } else {
            EXPECT_EQ(storedName(task), c.stored) << c.what;
            EXPECT_EQ(task->cName, c.stored) << c.what;
        }
        if (c.typed.isEmpty()) {
            QString memo = run.memo;
            // The memo gives \n between lines while the type's default name holds \r\n, so the
            // breaks are converted before comparing. replace() changes its string in place, hence
            // the copy taken from the const run.
            EXPECT_EQ(memo.replace(QLatin1Char('\n'), QStringLiteral("\r\n")), defaultName)
                << "the default name of the type comes back";
        }
    }

    // The type's default name for an object that had another one: a warning, the dialog stays.
    comTObj* task = place(QStringLiteral("Receive order"), 200, 500);
    ASSERT_NE(task, nullptr);
    // Makes sure that the text typed next really is what the object regards as its default name.
    ASSERT_EQ(task->cDefaultName(), defaultName);
    markRow(task);
    // Drops earlier messages so that the count below covers this rename alone.
    Messages.clear();
    const EditObjNameRun run = rename(task, typing(defaultName));
    EXPECT_TRUE(run.stayedOpen);
    EXPECT_EQ(lastUser(task), QStringLiteral("before"));
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].contains(QStringLiteral("distinto al nombre estándar")));
}

// The window shows one occurrence and the second exists only in the database, in a model that is
// not open. The total of 2 in the question therefore cannot come from the window's own objects.
TEST_P(EditObjName, AnObjectInTwoModelsAsksAndNoLeavesTheName)
{
    comTObj* task = place(QStringLiteral("Receive order"), 200, 200);
    ASSERT_NE(task, nullptr);
    ASSERT_TRUE(kfgInsertModel(Query, QStringLiteral("M2"), QStringLiteral("G1"), QStringLiteral("0"),
                               QStringLiteral("Other"), 150, 1, QString(), QStringLiteral("tester"),
                               QStringLiteral("bench")));
    // Puts the task's definition into model M2, whose row has to exist by now.
    ASSERT_TRUE(kfgInsertObjOcc(Query, QStringLiteral("S-OTHER"), 190, task->cObjectID, QStringLiteral("M2"), 10, 10,
                                160, 80, 0, -1, -1, -1, QStringLiteral("tester"), QStringLiteral("bench"), 1, 0));
    markRow(task);
    // No ends the rename without a write, and the dialog closes all the same.
    EditObjNameAnswers answers({1});
    const EditObjNameRun run = rename(task, typing(QStringLiteral("Take order")));
    EXPECT_FALSE(run.stayedOpen);
    ASSERT_EQ(answers.Asked.size(), 1);
    EXPECT_EQ(answers.Asked[0], QString::fromUtf8(" CONFIRMACIÓN NECESARIA \r\n \r\n Cambiar el Nombre del objeto "
                                                  "resultará \r\n\r\r en cambiar todas sus instancias (total de 2)."
                                                  "\r\n\r\n ¿Confirmar el cambio de Nombre?"));
    EXPECT_EQ(storedName(task), QStringLiteral("Receive order"));
    EXPECT_EQ(lastUser(task), QStringLiteral("before"));
}

TEST_P(EditObjName, TheModelsNamedAfterTheObjectAreRenamedInTheSameWrite)
{
    comTObj* task = place(QStringLiteral("Receive order"), 200, 200);
    ASSERT_NE(task, nullptr);
    // Both models start with exactly the object's name; one becomes its child model and the other
    // its allocation model.
    for (const char* model : {"MCHILD", "MALLOC"})
        ASSERT_TRUE(kfgInsertModel(Query, QLatin1String(model), QStringLiteral("G1"), QStringLiteral("M1"),
                                   QStringLiteral("Receive order"), 150, 2, QString(), QStringLiteral("tester"),
                                   QStringLiteral("bench")));
    ASSERT_TRUE(exec(QStringLiteral("UPDATE dbObject SET ModelIDChild='MCHILD', ModelIDAlloc='MALLOC' WHERE ObjectID='%1'")
                         .arg(task->cObjectID)));
    // The object was placed before the row was updated, so the two links are set in memory as well
    // to match it.
    task->cChildModelID = QStringLiteral("MCHILD");
    task->cAllocModelID = QStringLiteral("MALLOC");

    // A model that refuses the new name: nothing is written, the user is told and the dialog
    // stays open with his text.
    refuseInserts(QStringLiteral("dbModel"), QStringLiteral("UPDATE"));
    Messages.clear();
    EditObjNameRun run = rename(task, typing(QStringLiteral("Take order")));
    EXPECT_TRUE(run.stayedOpen);
    EXPECT_EQ(run.memo, QStringLiteral("Take order"));
    EXPECT_EQ(storedName(task), QStringLiteral("Receive order")) << "the object's name went back with the models'";
    // The object in memory must not run ahead of the database when the write fails.
    EXPECT_EQ(task->cName, QStringLiteral("Receive order"));
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].contains(QStringLiteral("grabar las modificaciones")));
    // With the refusal lifted, the same text is saved again, which shows that the failed attempt
    // left nothing behind that blocks a later one.
    allowInserts(QStringLiteral("dbModel"));

    run = rename(task, typing(QStringLiteral("Take order")));
    EXPECT_FALSE(run.stayedOpen);
    EXPECT_EQ(storedName(task), QStringLiteral("Take order"));
    for (const char* model : {"MCHILD", "MALLOC"})
        EXPECT_EQ(value(QStringLiteral("SELECT Name FROM dbModel WHERE ModelID='%1'").arg(QLatin1String(model))),
                  QStringLiteral("Take order"))
            << model;
    // M1 is the model the task lies in, not one linked to it, so its name stays.
    EXPECT_EQ(value(QStringLiteral("SELECT Name FROM dbModel WHERE ModelID='M1'")), QStringLiteral("Model"));
}

// A second object wants the name of OSALES. Cancel keeps its name, No stores the name with a
// number added, and Yes turns the occurrence into one of the existing object.
TEST_P(EditObjName, ANameThatMustBeUniqueAsksForTheExistingObject)
{
    // A model type in which objects of the type that demands unique names (10) may be made.
    int modelType = 0;
    // Stops at the first model type that allows type 10; modelType still at 0 afterwards means
    // that none of 1 to 300 does.
    for (int type = 1; type <= 300 && !modelType; ++type)
        if (Services->Methodology.cModObjCanCreateDef(type, 10))
            modelType = type;
    ASSERT_NE(modelType, 0);
    ASSERT_TRUE(Services->Methodology.cObjDataNameUniqueness(10));
    // The window is given the found type so that place() can create objects of type 10 in it.
    Window->ModelType = modelType;
    ASSERT_TRUE(kfgInsertObject(Query, QStringLiteral("OSALES"), QStringLiteral("GR"), QStringLiteral("Ventas"), 10,
                                QString(), QString(), QStringLiteral("tester"), QStringLiteral("bench"), 2));
    const struct
    {
        const char* what;
        int answer;
        QString stored;
        bool repointed;
    } cases[] = {
        {"cancel", 2, QStringLiteral("Plan"), false},
        {"a new name", 1, QStringLiteral("Ventas #01"), false},
        // The definition left without occurrences goes.
        {"the existing object", 0, QStringLiteral("<none>"), true},
    };
    int x = 150;
    for (const auto& c : cases) {
        comTObj* process = place(QStringLiteral("Plan"), x, 200, 10);
        x += 250;
        ASSERT_NE(process, nullptr) << c.what;
        // Kept aside because the Yes case changes process->cObjectID, and the old definition has
        // to be looked up afterwards.
        const QString ownID = process->cObjectID;
        Window->Changed = false;
        EditObjNameAnswers answers({c.answer});
        const EditObjNameRun run = rename(process, typing(QStringLiteral("Ventas")));
        EXPECT_FALSE(run.stayedOpen) << c.what;
        EXPECT_EQ(answers.Asked.size(), 1) << c.what;
        EXPECT_EQ(value(QStringLiteral("SELECT Name FROM dbObject WHERE ObjectID='%1'").arg(ownID)), c.stored) << c.what;
        const QString occurrenceObject =
            value(QStringLiteral("SELECT ObjectID FROM dbObjectOcc WHERE ObjectOccID='%1'").arg(process->cObjectOccID));
        // The occurrence row itself remains with its own id; what changes is the ObjectID it
        // points to, in the database and in memory.
        if (c.repointed) {
            EXPECT_EQ(occurrenceObject, QStringLiteral("OSALES")) << c.what;
            EXPECT_EQ(process->cObjectID, QStringLiteral("OSALES"));
            EXPECT_EQ(process->cName, QStringLiteral("Ventas"));
            EXPECT_TRUE(Window->Changed);
        } else {
            EXPECT_EQ(occurrenceObject, ownID) << c.what;
            EXPECT_EQ(process->cObjectID, ownID) << c.what;
            EXPECT_EQ(process->cName, c.stored) << c.what;
        }
        // Whatever the answer, the object that already had the name keeps it.
        EXPECT_EQ(value(QStringLiteral("SELECT Name FROM dbObject WHERE ObjectID='OSALES'")), QStringLiteral("Ventas"));
    }
}

TEST_P(EditObjName, ATypeThatBreaksItsNameStoresTheLineBreaks)
{
    ASSERT_TRUE(exec(QStringLiteral("UPDATE dbObjectType SET NameAutobreak=1 WHERE ObjectType=190")));
    // The types are held in memory, so the changed flag counts only after they are loaded again.
    ASSERT_TRUE(Services->Methodology.cLoadObjectTypes(&Services->qryMethod));
    comTObj* task = place(QStringLiteral("Receive order"), 200, 200);
    ASSERT_NE(task, nullptr);
    const QString typed = QStringLiteral("Receive the customer order from the online shop and check it");
    const EditObjNameRun run = rename(task, typing(typed));
    EXPECT_FALSE(run.stayedOpen);
    const QString stored = storedName(task);
    EXPECT_EQ(stored, task->cName);
    // Checks that there is a break, not where it falls.
    EXPECT_TRUE(stored.contains(QLatin1Char('\n'))) << stored.toStdString();
    // Normalizing has to give back the typed sentence, so breaking may neither lose nor join
    // words.
    EXPECT_EQ(kfgNormalizeText(stored), typed);
}

TEST_P(EditObjName, ReadOnlyWindowsAndALostRepositoryWriteNothing)
{
    comTObj* task = place(QStringLiteral("Receive order"), 200, 200);
    ASSERT_NE(task, nullptr);
    markRow(task);

    // Without the lock the command stops before the dialog opens and explains itself in the status
    // text.
    Window->LockHeld = false;
    EditObjNameRun run = rename(task, typing(QStringLiteral("Take order")));
    EXPECT_FALSE(run.shown);
    EXPECT_EQ(Status, QStringLiteral("System could not prepare to edit the object"));
    Window->LockHeld = true;

    // The repository stops answering while the dialog is open: the user is told and keeps his
    // text.
    TfrmEditObjName* dialog = Window->cEditObjNameDialog();
    Messages.clear();
    run = rename(task, [&](TfrmEditObjName* pDialog) {
        typing(QStringLiteral("Take order"))(pDialog);
        // Set while the dialog is already open, so the opening succeeds and it is the save that
        // finds the connection gone.
        pDialog->OnCheckConnection = [] { return false; };
    });
    // The window keeps this dialog for its next use, so the failing check has to be taken out
    // again.
    dialog->OnCheckConnection = nullptr;
    EXPECT_TRUE(run.stayedOpen);
    EXPECT_EQ(run.memo, QStringLiteral("Take order"));
    EXPECT_EQ(Messages.size(), 1);
    EXPECT_EQ(lastUser(task), QStringLiteral("before"));

    // Nothing to edit: no current object and two selected.
    comTObj* other = place(QStringLiteral("Pack goods"), 600, 200);
    ASSERT_NE(other, nullptr);
    task->SetcSelected(true);
    other->SetcSelected(true);
    Status.clear();
    // With two objects selected and no current one there is no single object to edit, so the
    // command must not pick one.
    run = rename(nullptr, typing(QStringLiteral("x")));
    EXPECT_FALSE(run.shown);
    EXPECT_EQ(Status, QStringLiteral("System could not select the object to edit"));
}

TEST_P(EditObjName, KeysOfTheDialogSaveAndClose)
{
    comTObj* task = place(QStringLiteral("Receive order"), 200, 200);
    ASSERT_NE(task, nullptr);
    markRow(task);
    // Like rename(), but a key sent to the memo takes the place of the save button, so the
    // shortcuts are tested while the memo has the focus.
    const auto keyed = [&](QKeyCombination pKey, const QString& pText) {
        Window->CurrentObject = task;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<TfrmEditObjName*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            typing(pText)(dialog);
            QTest::keyClick(dialog->edtName, pKey.key(), pKey.keyboardModifiers());
            // A key that did nothing would leave the modal loop running. Closing here ends it
            // without saving, and the name check then fails instead of the test hanging.
            if (dialog->isVisible())
                QTest::mouseClick(dialog->btnClose, Qt::LeftButton);
        });
        Window->actObjEditNameExecute();
        QApplication::processEvents();
    };
    keyed(QKeyCombination(Qt::Key_Escape), QStringLiteral("Not this"));
    EXPECT_EQ(storedName(task), QStringLiteral("Receive order")) << "Esc leaves without saving";
    // Each saving key gets a text of its own, so a passing check cannot be the result of the key
    // before it.
    keyed(QKeyCombination(Qt::ControlModifier, Qt::Key_S), QStringLiteral("Take order"));
    EXPECT_EQ(storedName(task), QStringLiteral("Take order"));
    keyed(QKeyCombination(Qt::Key_F2), QStringLiteral("Check order"));
    EXPECT_EQ(storedName(task), QStringLiteral("Check order"));
}

TEST_P(EditObjName, TheDialogLiesOverTheOccurrenceInsideTheModelArea)
{
    comTObj* task = place(QStringLiteral("Receive order"), 300, 300);
    ASSERT_NE(task, nullptr);
    TfrmEditObjName* dialog = Window->cEditObjNameDialog();
    // Size from the occurrence's size at 100 %, by occurrence type.
    const struct
    {
        int occType;
        int width;
        int height;
        QSize size;
    } sizes[] = {
        {190, 160, 80, {92 + 136, 68 + 56}},
        {10, 160, 80, {92 + 112, 124}},
        {180, 160, 80, {300, 120}},
        {190, 1000, 400, {640, 300}},
        {190, 20, 20, {183, 120}},
    };
    for (const auto& s : sizes) {
        // Set on the object in memory alone; cPrepare() works out the dialog's size from these
        // fields without the dialog being shown.
        task->cObjOccType = s.occType;
        task->cMetaWidth = s.width;
        task->cMetaHeight = s.height;
        ASSERT_TRUE(dialog->cPrepare(task, true)) << s.occType;
        EXPECT_EQ(dialog->size(), s.size) << s.occType << " " << s.width;
    }
    task->cObjOccType = 190;
    task->cMetaWidth = 160;
    task->cMetaHeight = 80;

    // Centred over an occurrence in the open.
    const QPoint origin = Window->cClientOrigin();
    ASSERT_TRUE(dialog->cPrepare(task, true));
    const QPoint centre = origin + QPoint(task->Left + task->Width / 2, task->Top + task->Height / 2);
    // Halving whole pixels can shift a centre by one in both directions, so two pixels in all are
    // allowed.
    EXPECT_LE((dialog->geometry().center() - centre).manhattanLength(), 2);

    // At the lower right corner it is pushed up and left to the corner of the area.
    task->Left = Window->ClientWidth() - 10;
    task->Top = Window->ClientHeight() - 10;
    ASSERT_TRUE(dialog->cPrepare(task, true));
    // Position plus width is the edge just past the dialog. It must meet the right end of the
    // area, counted from an origin shifted by 13 across and 15 down.
    EXPECT_EQ(dialog->x() + dialog->width(), origin.x() + 13 + Window->ClientWidth());
    EXPECT_EQ(dialog->y() + dialog->height(), origin.y() + 15 + Window->ClientHeight());
    // At the upper left corner, right and down.
    task->Left = 0;
    task->Top = 0;
    ASSERT_TRUE(dialog->cPrepare(task, true));
    EXPECT_EQ(dialog->pos(), origin + QPoint(13, 15));
}

TEST_P(EditObjName, TheMemoShowsTheOccurrencesColours)
{
    comTObj* task = place(QStringLiteral("Receive order"), 300, 300);
    ASSERT_NE(task, nullptr);
    task->cColor = 0x00C0FF;       // orange, as blue-green-red
    task->cFontColor = 0x800000;  // dark blue
    TfrmEditObjName* dialog = Window->cEditObjNameDialog();
    ASSERT_TRUE(dialog->cPrepare(task, true));
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    const QImage picture = dialog->grab().toImage();
    picture.save(QDir(objtest::pictureDir()).filePath(QStringLiteral("edit-object-name.png")));
    const QImage memo = dialog->edtName->grab().toImage();
    // Samples the middle of the memo close to its lower edge, below the short name, to hit
    // background and not a letter. The value 0x00C0FF must come out as red 255, green 192, blue 0.
    EXPECT_EQ(memo.pixelColor(memo.width() / 2, memo.height() - 6).rgb(), kColorToQColor(task->cColor).rgb());
    EXPECT_EQ(dialog->edtName->toPlainText(), QStringLiteral("Receive order"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral(" N O M B R E   D E L   O B J E T O"));
    EXPECT_EQ(dialog->btnSave->toolTip(), QStringLiteral("Grabar y salir"));
    EXPECT_EQ(dialog->btnClose->toolTip(), QStringLiteral("Salir sin grabar"));
    // The dialog was shown without the command, so it is closed by hand before the window goes.
    dialog->reject();
}

// Runs the suite on SQLite; the function at the end supplies the backend's name for the test
// names.
INSTANTIATE_TEST_SUITE_P(SQLite, EditObjName, ::testing::Values(DbBackend::SQLite),
                         [](const ::testing::TestParamInfo<DbBackend>&) { return std::string("SQLite"); });
