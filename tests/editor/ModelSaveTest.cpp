// Saving and closing the open model: exactly the marked rows in one transaction under this
// window's lock, the choice a user gets when another user deleted rows of the model, and the
// release of the lock with the view settings. A new SQLite repository per test; the deleted
// model between two clients also on the MariaDB test server (failing when it is missing).
#include "FactoryWorld.h"
#include "app/ModelOpenWorld.h"

#include <QAction>
#include <QHash>
#include <QSqlRecord>

#include <cmath>
#include <deque>

namespace {

// Answers every confirmation from a queue (No once it is empty) and keeps the questions.
class SaveDialogs : public kMessageWindow, public kConfirmationWindow
{
public:
    // One object serves as both the message and the confirmation window, and the destructor clears
    // the registration again. A test therefore declares it before the save that may ask and keeps
    // it in scope until the last one.
    SaveDialogs() { kfgRegisterSystemWindows(this, this); }
    ~SaveDialogs() override { kfgRegisterSystemWindows(nullptr, nullptr); }
    void FSetMessage(const QString& pText, int) override { Messages << pText; }
    void FSetTitledMessage(const QString& pTitle, const QString& pText, bool, int) override
    {
        Messages << pTitle + QStringLiteral("\r\n") + pText;
    }
    void FSetMessage(const QString& pText) override
    {
        Questions << pText;
        // Marks that a question waits for an answer. Titled messages and plain ones with a number
        // leave this unset, so showing them uses up no entry of Answers.
        Pending = true;
    }
    // Clears the previous answer, so a Yes from an earlier question can't be read as the reply to
    // the next one.
    void FSetButtonsYesNo(bool) override { Yes = false; }
    void FSetButtonsYesNoCancel(bool) override { Yes = false; }
    void cShowModal() override
    {
        if (!Pending)
            return;
        Pending = false;
        // The front of the queue decides, then it is removed. With Answers = {false, true} the
        // first question gets No, the second Yes and a third No, because the queue is empty by
        // then.
        Yes = !Answers.empty() && Answers.front();
        if (!Answers.empty())
            Answers.pop_front();
    }
    bool cAnswerYes() const override { return Yes; }
    bool cAnswerCancel() const override { return false; }

    QStringList Messages;
    QStringList Questions;
    std::deque<bool> Answers;
    bool Pending = false;
    bool Yes = false;
};

// Three objects in a chain, A to B to C, with relationships AB and BC. B touches both
// relationships, A and C one each, and the expected row counts of the tests follow from that.
class ModelSave : public FactoryWorld
{
protected:
    void SetUp() override
    {
        FactoryWorld::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so the failure has to
        // be asked for here before the world is used.
        if (HasFatalFailure())
            return;
        A = place(QStringLiteral("Receive"), 200, 200);
        B = place(QStringLiteral("Check"), 500, 200);
        C = place(QStringLiteral("Ship"), 800, 200);
        ASSERT_TRUE(A && B && C);
        AB = join(A, B);
        BC = join(B, C);
        ASSERT_TRUE(AB && BC);
        // What the factories left marked is written once, so each test starts clean.
        Window->Changed = true;
        // This save has to come before the updates below. It writes the rows the factories marked,
        // and would otherwise overwrite the markers that the tests count by.
        ASSERT_TRUE(Window->cDBModelSave());
        ASSERT_FALSE(Window->Changed);
        Stamp = QStringLiteral("2001-01-01 00:00:00");
        // An old, fixed date in every row is the marker for objects: a save that writes a row
        // replaces the date, and written() counts the rows that differ from it.
        ASSERT_TRUE(exec(QStringLiteral("UPDATE dbObjectOcc SET LastChangeDate='%1'").arg(Stamp)));
        // Relationships are told apart by BreakY instead. A written row gets the name position, so
        // cxnsWritten() sees it only while that position is not 0; a test that sets one must avoid
        // 0.
        ASSERT_TRUE(exec(QStringLiteral("UPDATE dbConnectorOcc SET BreakY=0")));
        ASSERT_TRUE(exec(QStringLiteral("UPDATE dbModel SET LastChangeDate='%1' WHERE ModelID='M1'").arg(Stamp)));
    }

    // Reads the stored column as text, past the window's own state. A NULL comes back as "<null>",
    // which the expected values below rely on.
    QString occ(const comTObj* pObject, const QString& pColumn)
    {
        return value(QStringLiteral("SELECT %1 FROM dbObjectOcc WHERE ObjectOccID='%2'").arg(pColumn, pObject->cObjectOccID));
    }
    QString cxn(const comTCxn* pConnector, const QString& pColumn)
    {
        return value(
            QStringLiteral("SELECT %1 FROM dbConnectorOcc WHERE ConnectorOccID='%2'").arg(pColumn, pConnector->cConnectorOccID));
    }
    QString model(const QString& pColumn) { return value(QStringLiteral("SELECT %1 FROM dbModel WHERE ModelID='M1'").arg(pColumn)); }
    // Occurrences whose row the last save stamped.
    int written() { return count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE LastChangeDate<>'%1'").arg(Stamp)); }
    int cxnsWritten() { return count(QStringLiteral("SELECT COUNT(*) FROM dbConnectorOcc WHERE BreakY<>0")); }

    comTObj *A = nullptr, *B = nullptr, *C = nullptr;
    comTCxn *AB = nullptr, *BC = nullptr;
    QString Stamp;
};

TEST_P(ModelSave, NothingChangedOrNoLockWritesNothingAndSucceeds)
{
    // The mark on the object alone starts no save: Changed decides first, and with it false the
    // call succeeds at once and leaves the mark for a later save.
    A->cPositionChanged = true;
    Window->Changed = false;
    EXPECT_TRUE(Window->cDBModelSave());
    EXPECT_EQ(written(), 0);
    EXPECT_TRUE(A->cPositionChanged);

    // A read-only view: its changes are dropped, never written.
    Window->Changed = true;
    // Here the window already knows that it has no lock, so the save counts as a success and
    // clears Changed. Losing the lock during a save is a different case: it fails and keeps
    // Changed.
    Window->LockHeld = false;
    EXPECT_TRUE(Window->cDBModelSave());
    EXPECT_FALSE(Window->Changed);
    EXPECT_EQ(written(), 0);
    EXPECT_EQ(model(QStringLiteral("LastChangeDate")), Stamp);
}

TEST_P(ModelSave, MovedObjectIsWrittenInModelUnitsWithItsRelationships)
{
    // A zoom other than 100 and two different scroll offsets make a wrong conversion visible.
    // Without the scroll the result would be 202 and 80; with the scroll added after scaling it
    // would be 232 and 91.
    Window->SetZoom(50);
    Window->HorzScrollBar->setValue(30);
    Window->VertScrollBar->setValue(11);
    B->Left = 101;
    B->Top = 40;
    B->cPositionChanged = true;
    Window->Changed = true;
    ASSERT_TRUE(Window->cDBModelSave());
    EXPECT_FALSE(Window->Changed);
    // [100 x (101 + 30) / 50] and [100 x (40 + 11) / 50].
    EXPECT_EQ(occ(B, QStringLiteral("PositionX")), QStringLiteral("262"));
    EXPECT_EQ(occ(B, QStringLiteral("PositionY")), QStringLiteral("102"));
    // A and C are neighbours of the moved object, but their own rows stay untouched.
    EXPECT_EQ(written(), 1);
    // Both relationships of the moved object, although only the object was marked.
    EXPECT_EQ(cxnsWritten(), 2);
    EXPECT_FALSE(B->cPositionChanged || AB->cPositionChanged || BC->cPositionChanged);
    EXPECT_NE(model(QStringLiteral("LastChangeDate")), Stamp);
    EXPECT_EQ(model(QStringLiteral("FlagOpen")), QStringLiteral("1")) << "saving keeps the lock";
}

TEST_P(ModelSave, AMarkedOccurrenceIsRewrittenWithEveryColumn)
{
    // The values differ from what the columns hold: shadow without fuzzy becomes BorderStyle 2,
    // bold with italic FontStyle 2, and cDisplayName is stored inverted, so false gives
    // FlagHideName 1.
    C->cColor = 0x123456;
    C->cBorderShadow = true;
    C->cBorderFuzzy = false;
    C->cFontBold = true;
    C->cFontItalic = true;
    C->cDisplayName = false;
    C->cZOrder = 77;
    C->cPositionChanged = true;
    // Puts wrong values into the row behind the window's back. The save must replace them too,
    // which shows that it writes the full row and not just the properties changed in the window.
    ASSERT_TRUE(exec(QStringLiteral("UPDATE dbObjectOcc SET PositionX=1, FlagOpen=1 WHERE ObjectOccID='%1'")
                         .arg(C->cObjectOccID)));
    // An empty user name must reach the row as NULL, not as an empty text.
    Services->UserName.clear();
    Window->Changed = true;
    ASSERT_TRUE(Window->cDBModelSave());
    const struct
    {
        const char* column;
        QString expected;
    } cases[] = {
        {"Color", QString::number(0x123456)},
        {"BorderStyle", QStringLiteral("2")},
        {"FontStyle", QStringLiteral("2")},
        {"FlagHideName", QStringLiteral("1")},
        {"ZOrder", QStringLiteral("77")},
        {"FlagOpen", QStringLiteral("0")},
        {"PositionX", QString::number(std::lround(100.0 * (C->Left + Window->HorzScrollBar->value()) / Window->Zoom))},
        {"LastChangeUser", QStringLiteral("<null>")},
        {"LastChangeMachine", QStringLiteral("bench")},
    };
    // The column name is added to the message, since all cases fail on the same line.
    for (const auto& c : cases)
        EXPECT_EQ(occ(C, QLatin1String(c.column)), c.expected) << c.column;
    EXPECT_EQ(written(), 1);
    // C is the end of the chain, so BC is its one relationship and AB stays unwritten.
    EXPECT_EQ(cxnsWritten(), 1) << "the relationship into the marked object";
}

TEST_P(ModelSave, AMarkedRelationshipAloneWritesOnlyItsRow)
{
    // The hot spot percentage goes to BreakX and the name position to BreakY. Two different
    // numbers would reveal swapped columns, and 62 also lets cxnsWritten() count the row.
    AB->SetcHotSpotPercent(30);
    AB->SetcNamePosition(62);
    AB->cPositionChanged = true;
    Window->Changed = true;
    ASSERT_TRUE(Window->cDBModelSave());
    EXPECT_EQ(cxn(AB, QStringLiteral("BreakX")), QStringLiteral("30"));
    EXPECT_EQ(cxn(AB, QStringLiteral("BreakY")), QStringLiteral("62"));
    EXPECT_EQ(cxnsWritten(), 1);
    EXPECT_EQ(written(), 0);
    // The model's own row is stamped even when no object row was written.
    EXPECT_NE(model(QStringLiteral("LastChangeDate")), Stamp);
}

TEST_P(ModelSave, AFailingStatementLeavesEveryRowAndEveryMark)
{
    // A and C are moved, B is not. Together they touch both relationships, so the save has object
    // rows and relationship rows to write.
    A->Left += 64;
    A->cPositionChanged = true;
    C->Left += 64;
    C->cPositionChanged = true;
    Window->Changed = true;
    // Read before the save, as the reference for the rollback and later for the successful write.
    const QString ax = occ(A, QStringLiteral("PositionX"));
    // Makes updates of the relationship table fail while those of the object table still work, so
    // the save breaks off halfway through its work.
    refuseInserts(QStringLiteral("dbConnectorOcc"), QStringLiteral("UPDATE"));
    EXPECT_FALSE(Window->cDBModelSave());
    EXPECT_EQ(occ(A, QStringLiteral("PositionX")), ax) << "the object written before the failure is rolled back";
    EXPECT_EQ(written(), 0);
    EXPECT_EQ(model(QStringLiteral("LastChangeDate")), Stamp);
    EXPECT_TRUE(Window->Changed);
    // The test marked just A and C. AB and BC carry marks because the save passed the move on to
    // them, and the failure must keep those marks as well, or the next save would skip their rows.
    EXPECT_TRUE(A->cPositionChanged && C->cPositionChanged && AB->cPositionChanged && BC->cPositionChanged);
    // A failed statement is not a lost lock: the window stays editable and can try again.
    EXPECT_TRUE(Window->LockHeld);

    // Once the repository accepts again, the next save writes them all.
    allowInserts(QStringLiteral("dbConnectorOcc"));
    // Nothing is marked again before this call, so the rows it writes come from the marks that
    // survived the failure: A and C, AB and BC.
    ASSERT_TRUE(Window->cDBModelSave());
    EXPECT_NE(occ(A, QStringLiteral("PositionX")), ax);
    EXPECT_EQ(written(), 2);
    EXPECT_EQ(cxnsWritten(), 2);
}

TEST_P(ModelSave, WithoutTheLockInTheRowNothingIsWritten)
{
    // Another user took the model over.
    ASSERT_TRUE(exec(QStringLiteral("UPDATE dbModel SET LastChangeUser='other' WHERE ModelID='M1'")));
    // The window still believes it holds the lock, as LockHeld is untouched. The save has to find
    // out from the model's row, where the user name no longer matches.
    A->Left += 10;
    A->cPositionChanged = true;
    Window->Changed = true;
    EXPECT_FALSE(Window->cDBModelSave());
    EXPECT_EQ(written(), 0);
    EXPECT_EQ(cxnsWritten(), 0);
    EXPECT_FALSE(Window->LockHeld) << "the window turns read-only";
    // The edits stay flagged as unsaved, because the user has not been asked to give them up.
    EXPECT_TRUE(Window->Changed);
    EXPECT_EQ(model(QStringLiteral("LastChangeUser")), QStringLiteral("other"));
}

TEST_P(ModelSave, AnOccurrenceDeletedByAnotherUserIsNamedAndTheUserChooses)
{
    // Removes C and its one relationship from the tables while the window still shows both.
    ASSERT_TRUE(exec(QStringLiteral("DELETE FROM dbConnectorOcc WHERE ConnectorOccID='%1'").arg(BC->cConnectorOccID)));
    ASSERT_TRUE(exec(QStringLiteral("DELETE FROM dbObjectOcc WHERE ObjectOccID='%1'").arg(C->cObjectOccID)));
    // Called once for the three saves below. The first two write nothing and keep the marks, so
    // the third still has everything to save.
    const auto markAll = [&] {
        for (comTObj* object : Window->cObjects())
            object->cPositionChanged = true;
        Window->Changed = true;
    };
    SaveDialogs dialogs;

    // No, then No: nothing written, nothing dropped, the window stays as it was.
    markAll();
    // Two answers for two questions: the first offers to drop the missing occurrences and save the
    // rest, the second, asked after a No, offers to close without saving.
    dialogs.Answers = {false, false};
    EXPECT_FALSE(Window->cDBModelSave());
    ASSERT_EQ(dialogs.Questions.size(), 2);
    EXPECT_TRUE(dialogs.Questions[0].contains(QStringLiteral("Ship"))) << dialogs.Questions[0].toStdString();
    EXPECT_TRUE(dialogs.Questions[0].contains(C->cObjectOccID));
    // An object whose row still exists must not be listed among the missing ones.
    EXPECT_FALSE(dialogs.Questions[0].contains(QStringLiteral("Receive")));
    EXPECT_FALSE(Window->SaveDiscardChosen);
    EXPECT_EQ(written(), 0);
    EXPECT_EQ(Window->cObjects().size(), 3u);
    EXPECT_TRUE(Window->Changed);

    // No, then Yes: close without saving, still nothing written.
    dialogs.Questions.clear();
    dialogs.Answers = {false, true};
    EXPECT_FALSE(Window->cDBModelSave());
    EXPECT_EQ(dialogs.Questions.size(), 2);
    // The save returns false here just as after No and No. SaveDiscardChosen is what tells a
    // caller that the user gave up the changes and the window may close.
    EXPECT_TRUE(Window->SaveDiscardChosen);
    EXPECT_EQ(written(), 0);

    // Yes: the missing occurrence leaves the window with its relationship; the rest is saved.
    dialogs.Questions.clear();
    // One answer is enough, since a Yes to the first question skips the second.
    dialogs.Answers = {true};
    EXPECT_TRUE(Window->cDBModelSave());
    EXPECT_EQ(dialogs.Questions.size(), 1);
    // The flag was true after the previous save, so this also checks that a new save resets it.
    EXPECT_FALSE(Window->SaveDiscardChosen);
    EXPECT_FALSE(Window->Changed);
    EXPECT_EQ(Window->cObjects().size(), 2u);
    EXPECT_EQ(Window->cConnectors().size(), 1u);
    // A and B remain with AB between them, hence two object rows and one relationship row.
    EXPECT_EQ(written(), 2);
    EXPECT_EQ(cxnsWritten(), 1);
}

TEST_P(ModelSave, ClosingStoresTheViewAndReleasesOnlyItsOwnLock)
{
    const struct
    {
        double zoom;
        int scrollX, scrollY, scale;
        bool landscape;
        // The expected row after closing: zoom, horizontal scroll, vertical scroll, print scale,
        // orientation (1 for portrait, 2 for landscape) and FlagOpen, which must be 0 because the
        // lock is released.
        const char* row;
    } cases[] = {
        {62.5, 340, 0, 80, false, "62.5|340|0|80|1|0"},
        {100, 0, 25, 100, true, "100|0|25|100|2|0"},
    };
    for (const auto& c : cases) {
        // Closing gives the lock back, so each pass takes it again. The call works on the row
        // without being given the window, which is why LockHeld is set by hand afterwards.
        ASSERT_EQ(kfgModelLockAcquire(Query, QStringLiteral("M1"), Services->UserName, Services->MachineName),
                  eModelLock::Taken);
        Window->LockHeld = true;
        Window->Changed = true;
        Window->SetZoom(c.zoom);
        Window->HorzScrollBar->setValue(c.scrollX);
        Window->VertScrollBar->setValue(c.scrollY);
        Window->PrintScale = c.scale;
        Window->PrintLandscape = c.landscape;
        EXPECT_TRUE(Window->cDBModelClose());
        EXPECT_FALSE(Window->Changed);
        QString row = value(QStringLiteral("SELECT CAST(Bench1Value AS REAL) || '|' || Bench2Value || '|' || "
                                                 "Bench3Value || '|' || FreeValue01 || '|' || FreeValue02 || '|' || "
                                                 "FlagOpen FROM dbModel WHERE ModelID='M1'"));
        // A whole number read as REAL ends in ".0", so "100.0|0|25" becomes "100|0|25", while
        // "62.5|" has no ".0|" and stays as it is. The replacement changes the string in place, so
        // row is not const.
        EXPECT_EQ(row.replace(QStringLiteral(".0|"), QStringLiteral("|")), QLatin1String(c.row));
    }

    // Someone else holds the lock now: this window's close changes nothing of his row.
    ASSERT_TRUE(exec(QStringLiteral("UPDATE dbModel SET FlagOpen=1, LastChangeUser='other', Bench2Value=7 "
                                    "WHERE ModelID='M1'")));
    // Window and row now disagree: the window claims the lock, the row names another user. The row
    // has to win.
    Window->LockHeld = true;
    Window->Changed = true;
    EXPECT_FALSE(Window->cDBModelClose());
    // A refused close keeps Changed, so the edits are not taken for saved.
    EXPECT_TRUE(Window->Changed);
    EXPECT_EQ(model(QStringLiteral("FlagOpen")), QStringLiteral("1"));
    EXPECT_EQ(model(QStringLiteral("Bench2Value")), QStringLiteral("7"));

    // A read-only window writes nothing and reports success.
    Window->LockHeld = false;
    EXPECT_TRUE(Window->cDBModelClose());
    EXPECT_FALSE(Window->Changed);
    EXPECT_EQ(model(QStringLiteral("FlagOpen")), QStringLiteral("1"));
}

TEST_P(ModelSave, FormCloseSavesReleasesAndFreesTheControls)
{
    // Goes through the form's close rather than calling the save and the release directly, to
    // check that closing runs both: the moved object is written and FlagOpen drops to 0.
    A->Left += 32;
    A->cPositionChanged = true;
    Window->Changed = true;
    Window->close();
    EXPECT_EQ(written(), 1);
    EXPECT_EQ(model(QStringLiteral("FlagOpen")), QStringLiteral("0"));
    EXPECT_EQ(Window->cControlCount(), 0);

    // Without the lock the close writes nothing at all.
    auto reader = std::make_unique<TfrmModel>();
    reader->ModelID = QStringLiteral("M1");
    ASSERT_TRUE(exec(QStringLiteral("UPDATE dbModel SET FlagOpen=1, LastChangeUser='other' WHERE ModelID='M1'")));
    // Changed is set although this window never took the lock, so a close that looked at Changed
    // alone would write to the other user's row.
    reader->Changed = true;
    reader->close();
    EXPECT_EQ(model(QStringLiteral("FlagOpen")), QStringLiteral("1"));
    EXPECT_EQ(model(QStringLiteral("LastChangeUser")), QStringLiteral("other"));
}

TEST_P(ModelSave, TheCaptionNamesTheModelTypeFromTheMethodology)
{
    // The type name comes from the loaded methodology instead of being spelled out here. The check
    // that it isn't empty keeps the caption comparison from passing with no type in it.
    const QString type = Services->Methodology.cModDataName(150);
    ASSERT_FALSE(type.isEmpty());
    Window->ModelName = QStringLiteral("Pedidos");
    Window->ModelLevel = 2;
    Window->FCaptionUpdate();
    EXPECT_EQ(Window->windowTitle(), QStringLiteral("  Pedidos   |   ") + type + QStringLiteral("   |   Nivel 2   |"));
}

// This suite runs on the file database alone; the larger sets below run on both engines.
INSTANTIATE_TEST_SUITE_P(SQLite, ModelSave, ::testing::Values(vimotest::DbBackend::SQLite),
                         [](const ::testing::TestParamInfo<vimotest::DbBackend>&) { return std::string("SQLite"); });

// Saves that write more rows than go one by one (the first save after an open writes every
// occurrence): the same rows, with the same values, as each written alone.
class ModelSaveSets : public FactoryWorld
{
protected:
    void SetUp() override
    {
        FactoryWorld::SetUp();
        if (HasFatalFailure())
            return;
        // Places the objects in a grid of four per row and joins each to the one before it. Number
        // 5 lands at x 440, y 360. Twelve objects give eleven relationships.
        for (int i = 0; i < kObjects; ++i) {
            Objects.push_back(place(QStringLiteral("Task %1").arg(i), 200 + (i % 4) * 240, 200 + (i / 4) * 160));
            // Stops before a null object could reach join() in this or the next pass.
            ASSERT_NE(Objects.back(), nullptr);
            if (i > 0) {
                Cxns.push_back(join(Objects.at(i - 1), Objects.back()));
                ASSERT_NE(Cxns.back(), nullptr);
            }
        }
        Window->Changed = true;
        ASSERT_TRUE(Window->cDBModelSave());
        // The font name 'old' is a second marker: an object whose font name is empty must end up
        // NULL, which could not be told from an unwritten row if the column were NULL already.
        ASSERT_TRUE(exec(QStringLiteral("UPDATE dbObjectOcc SET LastChangeDate='2001-01-01 00:00:00', FontName='old'")));
        ASSERT_TRUE(exec(QStringLiteral("UPDATE dbConnectorOcc SET BreakY=0")));
    }

    // Every object gets values of its own, and every row is marked.
    void changeAll()
    {
        // Values depend on i so that rows mixed up in a set show. Number 2 moves by 48 and gets
        // colour 0x030609, border 3, font size 10, bold, a visible name and ZOrder 3011.
        for (int i = 0; i < kObjects; ++i) {
            comTObj* object = Objects.at(i);
            object->Left += 16 * (i + 1);
            object->cColor = 0x010203 * (i + 1);
            object->cBorderSize = 1 + i % 3;
            object->cFontSize = 8 + i;
            object->cFontBold = i % 2 == 0;
            object->cDisplayName = i % 3 != 0;
            object->cZOrder = 3001 + kObjects - i;
            // Texts that a statement built by hand would break on; an empty one is stored as NULL.
            object->SetcFontName(i == 1 ? QString() : QStringLiteral("O'Brien \\ \"%1\" ' ; --").arg(i));
            object->cPositionChanged = true;
        }
        // The name position starts at 1, not 0, because BreakY=0 marks a relationship row as
        // unwritten.
        for (int i = 0; i < int(Cxns.size()); ++i) {
            Cxns.at(i)->SetcHotSpotPercent(10 + i);
            Cxns.at(i)->SetcNamePosition(1 + i);
            Cxns.at(i)->cPositionChanged = true;
        }
        Window->Changed = true;
    }

    // The row of the object as the window shows it, column by column.
    QStringList expectedRow(comTObj* pObject)
    {
        // Computed from the current scroll and zoom, so a test must not change these between the
        // save and the comparison.
        const QPoint logical = pObject->cGetLogicalPosition(Window->HorzScrollBar->value(), Window->VertScrollBar->value(),
                                                            Window->Zoom);
        // The order must match the column list in storedRow(), since the two lists are compared
        // position by position. The last three entries are FlagOpen, the user and the machine.
        return {QString::number(logical.x()),
                QString::number(logical.y()),
                QString::number(int(pObject->cColor)),
                QString::number(pObject->cBorderSize),
                QString::number(pObject->cFontSize),
                QString::number(kfgFontStyleCode(pObject->cFontBold, pObject->cFontItalic)),
                QString::number(pObject->cDisplayName ? 0 : 1),
                QString::number(pObject->cZOrder),
                pObject->cFontName().isEmpty() ? QStringLiteral("<null>") : pObject->cFontName(),
                QStringLiteral("0"),
                QStringLiteral("tester"),
                QStringLiteral("bench")};
    }
    QStringList storedRow(const comTObj* pObject)
    {
        QStringList row;
        for (const char* column : {"PositionX", "PositionY", "Color", "BorderSize", "FontSize", "FontStyle",
                                   "FlagHideName", "ZOrder", "FontName", "FlagOpen", "LastChangeUser",
                                   "LastChangeMachine"})
            row << value(QStringLiteral("SELECT %1 FROM dbObjectOcc WHERE ObjectOccID='%2'")
                             .arg(QLatin1String(column), pObject->cObjectOccID));
        return row;
    }

    // Has to stay large enough for a save to write its rows as a set. The comparison of both
    // engines below spells out 12 + 11 rows, so a new value must be carried over there.
    static constexpr int kObjects = 12;
    std::vector<comTObj*> Objects;
    std::vector<comTCxn*> Cxns;
};

TEST_P(ModelSaveSets, EveryMarkedRowIsWrittenAsTheWindowShowsIt)
{
    changeAll();
    ASSERT_TRUE(Window->cDBModelSave());
    EXPECT_FALSE(Window->Changed);
    // Compares each row with its own object, so a set that gave one row's values to another would
    // fail here even with the right number of rows written.
    for (comTObj* object : Objects)
        EXPECT_EQ(storedRow(object), expectedRow(object)) << object->cName.toStdString();
    for (comTCxn* connector : Cxns) {
        const QString id = connector->cConnectorOccID;
        EXPECT_EQ(value(QStringLiteral("SELECT BreakX FROM dbConnectorOcc WHERE ConnectorOccID='%1'").arg(id)),
                  QString::number(connector->cHotSpotPercent()));
        EXPECT_EQ(value(QStringLiteral("SELECT BreakY FROM dbConnectorOcc WHERE ConnectorOccID='%1'").arg(id)),
                  QString::number(connector->cNamePosition()));
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE LastChangeDate<>'2001-01-01 00:00:00'")),
              kObjects);
    for (comTObj* object : Objects)
        EXPECT_FALSE(object->cPositionChanged);
    // Nothing else of the repository changed: no session table is left behind.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc")), kObjects);
}

TEST_P(ModelSaveSets, OccurrencesDeletedByAnotherUserAmongManyAreNamedAndNothingIsWrittenUntilTheUserChooses)
{
    // Two rows from the middle of the chain, not next to each other. Their relationship rows are
    // left in place.
    ASSERT_TRUE(exec(QStringLiteral("DELETE FROM dbObjectOcc WHERE ObjectOccID IN ('%1','%2')")
                         .arg(Objects.at(3)->cObjectOccID, Objects.at(9)->cObjectOccID)));
    changeAll();
    SaveDialogs dialogs;
    dialogs.Answers = {false, false};
    EXPECT_FALSE(Window->cDBModelSave());
    ASSERT_EQ(dialogs.Questions.size(), 2);
    // The bracket after the name ends it, so a short name can't match the beginning of a longer
    // one such as "Task 1" in "Task 11".
    EXPECT_TRUE(dialogs.Questions[0].contains(QStringLiteral("Task 3 (")));
    EXPECT_TRUE(dialogs.Questions[0].contains(QStringLiteral("Task 9 (")));
    EXPECT_FALSE(dialogs.Questions[0].contains(QStringLiteral("Task 4 (")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE LastChangeDate<>'2001-01-01 00:00:00'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbConnectorOcc WHERE BreakY<>0")), 0);
    EXPECT_TRUE(Window->Changed);

    // Yes: the two leave the window with their relationships, the rest is written as shown.
    dialogs.Questions.clear();
    dialogs.Answers = {true};
    ASSERT_TRUE(Window->cDBModelSave());
    // Ten objects remain. The list Objects still holds the two that were dropped, so the loop
    // below goes through the window's own list instead.
    EXPECT_EQ(Window->cObjects().size(), size_t(kObjects - 2));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE LastChangeDate<>'2001-01-01 00:00:00'")),
              kObjects - 2);
    for (comTObj* object : Window->cObjects())
        EXPECT_EQ(storedRow(object), expectedRow(object)) << object->cName.toStdString();
}

TEST_P(ModelSaveSets, AFailedStatementInASetLeavesEveryRowAndEveryMark)
{
    changeAll();
    // The object rows are accepted and the relationship rows refused, so the whole object set has
    // to be rolled back with them.
    refuseInserts(QStringLiteral("dbConnectorOcc"), QStringLiteral("UPDATE"));
    EXPECT_FALSE(Window->cDBModelSave());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE LastChangeDate<>'2001-01-01 00:00:00'")), 0);
    EXPECT_TRUE(Window->Changed);
    for (comTObj* object : Objects)
        EXPECT_TRUE(object->cPositionChanged);
    allowInserts(QStringLiteral("dbConnectorOcc"));
    // Saves without calling changeAll() again: the kept marks and values must be enough to write
    // every row.
    ASSERT_TRUE(Window->cDBModelSave());
    for (comTObj* object : Objects)
        EXPECT_EQ(storedRow(object), expectedRow(object)) << object->cName.toStdString();
}

// The sets' save on the engine a test chooses, for a test that holds one world of each engine.
class ModelSaveSetsOn : public ModelSaveSets
{
public:
    explicit ModelSaveSetsOn(vimotest::DbBackend pBackend) : mBackend(pBackend) {}
    // Replaces the engine the test parameter would supply. An object built by hand inside a plain
    // TEST has no parameter to read.
    vimotest::DbBackend backend() const override { return mBackend; }
    // GoogleTest declares TestBody pure virtual, so without this empty body the class could not be
    // instantiated. It is a world to work with, not a test that is run.
    void TestBody() override {}
    // Makes the protected SetUp and TearDown public, because here the test calls them itself
    // instead of the framework.
    void SetUp() override { ModelSaveSets::SetUp(); }
    void TearDown() override { ModelSaveSets::TearDown(); }

    // Every object and relationship changed and marked, then the save command's save.
    bool saveEverything()
    {
        // True only if the save succeeded and also cleared Changed.
        changeAll();
        return Window->cDBModelSave() && !Window->Changed;
    }

    // Every column of every occurrence row of the model, one line a row, sorted: the ids the
    // world drew named by the object's or relationship's place in the world, the moment of
    // creation masked, a change stamp told from the fixture's.
    QStringList wholeRows()
    {
        // Ids differ from world to world, so each is replaced by the position of its object or
        // relationship, such as occ3 or cxn0. Only then can rows from two worlds be compared as
        // text.
        QHash<QString, QString> names;
        for (int i = 0; i < int(Objects.size()); ++i) {
            names.insert(Objects.at(i)->cObjectOccID, QStringLiteral("occ%1").arg(i));
            names.insert(Objects.at(i)->cObjectID, QStringLiteral("obj%1").arg(i));
        }
        for (int i = 0; i < int(Cxns.size()); ++i) {
            names.insert(Cxns.at(i)->cConnectorOccID, QStringLiteral("cxnocc%1").arg(i));
            names.insert(Cxns.at(i)->cConnectorID, QStringLiteral("cxn%1").arg(i));
        }
        QStringList lines;
        for (const char* table : {"dbObjectOcc", "dbConnectorOcc"}) {
            QSqlQuery query(Services->Connection->database());
            // An EXPECT, since GoogleTest's ASSERT macros need a function that returns void. A
            // failed query still fails the test and leaves its rows out.
            EXPECT_TRUE(query.exec(QStringLiteral("SELECT * FROM %1 WHERE ModelID='M1'").arg(QLatin1String(table))));
            while (query.next()) {
                const QSqlRecord record = query.record();
                QStringList cells;
                for (int field = 0; field < record.count(); ++field) {
                    const QVariant cell = query.value(field);
                    const QString column = record.fieldName(field);
                    // A date may arrive as a QDateTime or as text, depending on the driver.
                    // Formatting the first kind gives both engines the same text, which the
                    // comparison with the fixture's date below also needs.
                    QString text = cell.isNull()                               ? QStringLiteral("<null>")
                                   : cell.typeId() == QMetaType::QDateTime ? cell.toDateTime().toString(
                                                                                 QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                                                                           : cell.toString();
                    // Text that is not a known id falls back to itself.
                    text = names.value(text, text);
                    if (column == QLatin1String("CreationDate") && text != QLatin1String("<null>"))
                        text = QStringLiteral("<made>");
                    else if (column == QLatin1String("LastChangeDate") && text != QLatin1String("2001-01-01 00:00:00"))
                        text = QStringLiteral("<stamped>");
                    cells << column + u'=' + text;
                }
                // Sorting makes the result independent of the order in which an engine lists its
                // columns. Each cell carries its column name, so nothing is lost by it.
                cells.sort();
                lines << QLatin1String(table) + u'|' + cells.join(u'|');
            }
        }
        // The query has no ORDER BY, so the rows are put in a fixed order here.
        lines.sort();
        return lines;
    }

private:
    vimotest::DbBackend mBackend;
};

// The server writes a save's set of rows with one statement a table, the file with one a row:
// every column of every row comes out of the server's save as out of the file's.
TEST(ModelSaveSetsOnBothEngines, EveryColumnOfEveryRowIsWhatTheFilesRowByRowSaveWrites)
{
    QStringList rows[2];
    const vimotest::DbBackend engines[] = {vimotest::DbBackend::SQLite, vimotest::DbBackend::MariaDB};
    for (int e = 0; e < 2; ++e) {
        SCOPED_TRACE(vimotest::dbBackendName(engines[e]));
        ModelSaveSetsOn world(engines[e]);
        // Tears the world down on every way out of the loop body, including the return of a failed
        // ASSERT. Declared after the world, it is destroyed first, while the world still exists;
        // declared before SetUp, it also covers a setup that fails halfway.
        struct Ends
        {
            ModelSaveSetsOn& World;
            ~Ends() { World.TearDown(); }
        } ends{world};
        world.SetUp();
        // SetUp was called by hand, so a failed ASSERT in it doesn't end this test by itself.
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        ASSERT_TRUE(world.saveEverything());
        // Copied out as plain text, because the world ends with this pass and the comparison comes
        // after both.
        rows[e] = world.wholeRows();
    }
    // Twelve objects and eleven relationships. Without this check two empty lists would count as
    // equal.
    ASSERT_EQ(rows[0].size(), 12 + 11);
    EXPECT_EQ(rows[1], rows[0]) << "server save against the file's:\n"
                                << (QStringList(rows[1]) << QStringLiteral("---") << rows[0]).join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Backends, ModelSaveSets,
                         ::testing::Values(vimotest::DbBackend::SQLite, vimotest::DbBackend::MariaDB),
                         [](const ::testing::TestParamInfo<vimotest::DbBackend>& pInfo) {
                             return std::string(vimotest::dbBackendName(pInfo.param));
                         });

}  // namespace

namespace modelopentest {
namespace {

// Two users on the MariaDB test server: ana edits, bob deletes the model's row meanwhile.
class ModelSaveDeleted : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The setup reports a problem as text, and an empty text means success. The text goes into
        // the failure message.
        const QString problem = Env.create(QStringLiteral("ana"), QStringLiteral("pc-ana"));
        ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
        Bob = &Env.addClient(QStringLiteral("bob"), QStringLiteral("pc-bob"));
        ASSERT_TRUE(Env.first().openByClicks(QStringLiteral("M1")));
        TfrmModel* window = Env.first().model();
        ASSERT_TRUE(window && window->LockHeld);
        // Finds the object by its occurrence id. The check after the loop stops the setup if the
        // window doesn't show it.
        for (comTObj* object : window->cObjects())
            if (object->cObjectOccID == QStringLiteral("STASK1"))
                Task = object;
        ASSERT_NE(Task, nullptr);
        Task->Left += 64;
        Task->cPositionChanged = true;
        window->Changed = true;
        // Bob deletes the model row; its occurrence rows are left to show what is written.
        Bob->activate();
        // The result must be 1, which proves that the model's row was there and is now gone.
        ASSERT_EQ(kfgQueryExec(&Bob->services().qryMain, QStringLiteral("DELETE FROM dbModel WHERE ModelID=:ModelID"),
                               {{QStringLiteral("ModelID"), QStringLiteral("M1")}}),
                  1);
        Env.first().activate();
        // The object has already been moved in the window, but nothing is saved yet, so this is
        // still the stored position from before the move.
        Before = Env.value(QStringLiteral("SELECT PositionX FROM dbObjectOcc WHERE ObjectOccID='STASK1'"));
        // Rows may carry ana's name before the save, so their number is kept as the baseline
        // instead of expecting 0.
        Rows = Env.value(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE LastChangeUser='ana'")).toInt();
    }

    void expectNothingWritten()
    {
        EXPECT_EQ(Env.value(QStringLiteral("SELECT PositionX FROM dbObjectOcc WHERE ObjectOccID='STASK1'")), Before);
        EXPECT_EQ(Env.value(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE LastChangeUser='ana'")).toInt(), Rows);
        // A save must not bring the deleted model row back either.
        EXPECT_EQ(Env.value(QStringLiteral("SELECT COUNT(*) FROM dbModel WHERE ModelID='M1'")).toInt(), 0);
    }

    // Declared first and so destroyed last: Bob and Task point to things that live in or under
    // this world and own nothing themselves.
    World Env{Backend::MariaDB};
    Client* Bob = nullptr;
    comTObj* Task = nullptr;
    QVariant Before;
    int Rows = 0;
};

TEST_F(ModelSaveDeleted, TheSaveNamesTheModelAndClosingWritesNothing)
{
    SaveDialogs dialogs;
    TfrmMDI& ana = *Env.first().Window;

    // Keeping the window: the save fails, nothing is written, the window and its changes stay.
    dialogs.Answers = {false};
    // One No is enough to keep the window. Unlike deleted occurrences, a deleted model leaves no
    // remainder to save, so there is a single question per attempt.
    EXPECT_FALSE(ana.FModelSaveClose(Env.first().model(), false));
    ASSERT_EQ(dialogs.Questions.size(), 1);
    EXPECT_TRUE(dialogs.Questions[0].contains(QStringLiteral("Order handling"))) << dialogs.Questions[0].toStdString();
    ASSERT_NE(Env.first().model(), nullptr);
    EXPECT_TRUE(Env.first().model()->Changed);
    expectNothingWritten();

    // The autosave's save asks again; closing without saving closes the window, writing nothing.
    dialogs.Answers = {true};
    // Yes now means closing without saving, and the call reports success although nothing was
    // written.
    EXPECT_TRUE(ana.FModelSaveClose(Env.first().model(), false));
    // The list was not cleared in between, so 2 is one question from each attempt.
    EXPECT_EQ(dialogs.Questions.size(), 2);
    EXPECT_EQ(Env.first().model(), nullptr);
    EXPECT_FALSE(ana.ModelEditable);
    expectNothingWritten();

    // Nothing blocks the main window any more: another model opens.
    ASSERT_TRUE(Env.first().click(QStringLiteral("M2")));
    ASSERT_NE(Env.first().model(), nullptr);
    EXPECT_EQ(Env.first().model()->ModelID, QStringLiteral("M2"));
}

}  // namespace
}  // namespace modelopentest
