/*
 * Drives the list of user views and the editor that creates or changes one, and compares the
 * messages shown with the rows left in dbUserDatabase. A test builds its AdminRepository, checks
 * Problem, adds its rows and logs in before it opens a window. A modal call returns only when its
 * window closes, so the person's steps are queued beforehand with a zero timer and run inside the
 * window's event loop. The ViewEditor tests run on SQLite and on MariaDB, the others on SQLite
 * alone.
 */
#include "account/FormEditRole.h"
#include "account/FormUserRoles.h"

#include "AdminFixture.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Two projects; P1 has groups G1 (models M1 and its sub-model M2) and G2 (model M3).
void addStructure(AdminRepository& pRepo)
{
    // Parents come first: a group names its project and a model its group. The tests select by the
    // ids, while the windows show the Spanish names.
    pRepo.addProject(QStringLiteral("P1"), QStringLiteral("Proyecto uno"));
    pRepo.addProject(QStringLiteral("P2"), QStringLiteral("Proyecto dos"));
    pRepo.addGroup(QStringLiteral("G1"), QStringLiteral("P1"), QStringLiteral("Compras"));
    pRepo.addGroup(QStringLiteral("G2"), QStringLiteral("P1"), QStringLiteral("Ventas"));
    // The dates test expects the editor's group list to leave out the group with this name.
    pRepo.addGroup(QStringLiteral("GR"), QStringLiteral("P1"), QStringLiteral("VIMO_Objects_Repository"));
    pRepo.addModel(QStringLiteral("M1"), QStringLiteral("G1"), QStringLiteral("Cadena de valor"));
    pRepo.addModel(QStringLiteral("M2"), QStringLiteral("G1"), QStringLiteral("Pedido de compra"));
    pRepo.addModel(QStringLiteral("M3"), QStringLiteral("G2"), QStringLiteral("Venta directa"));
}

// The editor keeps ids and names in paired combo boxes, so a row found among the ids is used as
// the index in the names. An id that is not there gives -1, which QComboBox takes as no selection.
int indexOf(const QComboBox* pIds, const QString& pId)
{
    return pIds->findText(pId, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

// Holds no state; it only carries the backend, from which each test builds its own repository.
class ViewEditor : public testing::TestWithParam<DbBackend>
{
};

// Creates a view through the editor as a person would; the messages it showed. pBeforeSave runs
// once the editor is shown, as another client's work meanwhile; the editor's key after saving
// goes to pKey.
QStringList createView(AdminRepository& pRepo, const QString& pUser, const QString& pProject, const QString& pGroup,
                       const QString& pModel, bool* pSaved = nullptr, const std::function<void()>& pBeforeSave = {},
                       int* pKey = nullptr)
{
    // Declared before the editor, so it is already there when the editor is built and outlives it.
    AdminRecorder recorder;
    TfrmEditRole editor;
    editor.cCreateMode = true;
    // Queued now, run once cShowModal processes events. The editor as context object drops the
    // call if the editor is destroyed first, and the locals captured by reference live until the
    // modal call has returned.
    QTimer::singleShot(0, &editor, [&] {
        if (pBeforeSave)
            pBeforeSave();
        editor.cboUserName->setCurrentIndex(indexOf(editor.cboUserID, pUser));
        editor.cboProjectName->setCurrentIndex(indexOf(editor.cboProjectID, pProject));
        // setCurrentIndex does not emit activated, which QComboBox keeps for a choice made by the
        // user. It is sent by hand, before a group or model of that project is picked.
        emit editor.cboProjectName->activated(editor.cboProjectName->currentIndex());
        // A group wins over a model. With both empty no scope button is touched, and the view is
        // for the whole project.
        if (!pGroup.isEmpty()) {
            QTest::mouseClick(editor.rdbGroup, Qt::LeftButton);
            editor.cboGroupName->setCurrentIndex(indexOf(editor.cboGroupID, pGroup));
        } else if (!pModel.isEmpty()) {
            QTest::mouseClick(editor.rdbModel, Qt::LeftButton);
            editor.cboModelName->setCurrentIndex(indexOf(editor.cboModelID, pModel));
        }
        QTest::mouseClick(editor.btnSave, Qt::LeftButton);
        // A refused save leaves the editor open. Without this reject the modal loop would go on
        // waiting and the test would hang; after a successful save the editor is already closed.
        if (editor.isVisible())
            editor.reject();
    });
    const int result = editor.cShowModal();
    if (pSaved)
        *pSaved = result == QDialog::Accepted;
    // Read after the modal call, so it is the key the editor holds once saving is over, not the
    // one it opened with.
    if (pKey)
        *pKey = editor.cRightID;
    Q_UNUSED(pRepo);
    return recorder.texts();
}

}  // namespace

// The steps build on each other in one repository, so their order matters: a view saved early is
// what makes a later one overlap.
TEST_P(ViewEditor, NewViewsTakeTheNextIdAndRefuseOverlaps)
{
    AdminRepository repo(GetParam());
    ASSERT_TRUE(repo.Problem.isEmpty()) << repo.Problem.toStdString();
    addStructure(repo);
    // The view windows need a user with the right to them; UsersWithoutTheViewRightAreRefused
    // shows what happens with another login.
    ASSERT_TRUE(repo.login(QStringLiteral("gestor"), QStringLiteral("gestor-clave")));

    bool saved = false;
    EXPECT_TRUE(createView(repo, QStringLiteral("ana"), QStringLiteral("P1"), QStringLiteral("G1"), QString(), &saved).isEmpty());
    EXPECT_TRUE(saved);
    EXPECT_EQ(repo.value(QStringLiteral("SELECT RightID FROM dbUserDatabase WHERE UserID='ana' AND GroupID='G1'")),
              QStringLiteral("0")) << "the first view of an empty table is 0";
    // M3 belongs to G2, so ana's view of G1 does not cover it and the save goes through.
    EXPECT_TRUE(createView(repo, QStringLiteral("ana"), QStringLiteral("P1"), QString(), QStringLiteral("M3"), &saved).isEmpty());
    EXPECT_EQ(repo.value(QStringLiteral("SELECT RightID FROM dbUserDatabase WHERE ModelID='M3'")), QStringLiteral("1"));

    // Empty messages mean the view is saved. M2 lies in G1, which ana already has, so it is
    // refused with two messages; M3 is refused with one because ana has that very model. Once
    // bruno has all of P1, both G2 and M1 are refused on account of the project.
    const struct { const char* user; const char* project; const char* group; const char* model; QStringList messages; } cases[] = {
        {"ana", "P1", "G1", "", {QStringLiteral("El usuario ya tiene los derechos asignados al grupo")}},
        {"ana", "P1", "", "M2",
         {QStringLiteral("El usuario ya tiene los derechos asignados al grupo"),
          QStringLiteral("El usuario ya tiene permiso para todo el grupo de modelo")}},
        {"ana", "P1", "", "M3", {QStringLiteral("El usuario ya tiene los derechos asignados al modelo")}},
        {"bruno", "P1", "", "", {}},
        {"bruno", "P1", "G2", "",
         {QStringLiteral("El usuario ya tiene los derechos asignados al proyecto"),
          QStringLiteral("El usuario ya tiene permiso para todo el proyecto")}},
        {"bruno", "P1", "", "M1",
         {QStringLiteral("El usuario ya tiene los derechos asignados al proyecto"),
          QStringLiteral("El usuario ya tiene permiso para todo el proyecto")}},
        {"bruno", "P2", "", "", {}},
        // A whole-project view may come while group or model views exist.
        {"ana", "P1", "", "", {}},
        {"bruno", "", "", "", {QStringLiteral("Por favor, seleccione un proyecto")}},
        {"", "P1", "", "", {QStringLiteral("Por favor, seleccione un usuario")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.user) + "/" + c.project + "/" + c.group + "/" + c.model);
        // Counted anew for each case, since accepted cases add rows: a saved view must add exactly
        // one and a refused one none.
        const int before = repo.count(QStringLiteral("dbUserDatabase"));
        const QStringList messages = createView(repo, QLatin1String(c.user), QLatin1String(c.project),
                                                QLatin1String(c.group), QLatin1String(c.model), &saved);
        EXPECT_EQ(messages, c.messages);
        EXPECT_EQ(saved, c.messages.isEmpty());
        EXPECT_EQ(repo.count(QStringLiteral("dbUserDatabase")), before + (c.messages.isEmpty() ? 1 : 0));
    }
    // Keys 0 and 1 came from the first two views; the three accepted cases (bruno P1, bruno P2,
    // ana P1) took 2, 3 and 4. Refused views used up no key.
    EXPECT_EQ(repo.value(QStringLiteral("SELECT MAX(RightID) FROM dbUserDatabase")), QStringLiteral("4"));
}

// The rows seeded are 3 and 4, so the editor opens showing 5. The cases change the table after
// that moment and before the save, to see whether 5 is kept or replaced. Both seeded rows are
// bruno's, so ana's new view overlaps neither.
TEST_P(ViewEditor, TheKeyShownIsWrittenUnlessAnotherClientTookItMeanwhile)
{
    const QDateTime since = QDateTime::currentDateTime().addDays(-1);
    const struct
    {
        const char* name;
        // What another client does while the editor, showing key 5, is open.
        std::function<void(AdminRepository&)> meanwhile;
        // The RightID expected both in the saved row and in the editor afterwards.
        int key;
    } cases[] = {
        {"nothing meanwhile: the key shown", {}, 5},
        {"another client took 5: the next one, and the editor knows its own",
         [&](AdminRepository& pRepo) {
             pRepo.addView(5, QStringLiteral("carla"), QStringLiteral("P1"), QVariant(), QVariant(), since, since.addYears(1));
         },
         6},
        {"the largest views were deleted meanwhile: still the key shown",
         [](AdminRepository& pRepo) { pRepo.exec(QStringLiteral("DELETE FROM dbUserDatabase WHERE RightID=4")); }, 5},
    };
    // A new repository for each case, because the earlier case has added or deleted views.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AdminRepository repo(GetParam());
        ASSERT_TRUE(repo.Problem.isEmpty()) << repo.Problem.toStdString();
        addStructure(repo);
        repo.addView(3, QStringLiteral("bruno"), QStringLiteral("P2"), QVariant(), QVariant(), since, since.addYears(1));
        repo.addView(4, QStringLiteral("bruno"), QStringLiteral("P1"), QStringLiteral("G2"), QVariant(), since,
                     since.addYears(1));
        ASSERT_TRUE(repo.login(QStringLiteral("gestor"), QStringLiteral("gestor-clave")));
        bool saved = false;
        // Differs from each expected key, so a key that was not handed back shows up.
        int key = -1;
        // Binds this case's repository to get the function without arguments that createView
        // takes. The empty case must stay an empty function: a lambda around it would count as
        // set, and calling it would throw std::bad_function_call.
        const std::function<void()> meanwhile = c.meanwhile ? std::function<void()>([&] { c.meanwhile(repo); })
                                                            : std::function<void()>();
        EXPECT_TRUE(createView(repo, QStringLiteral("ana"), QStringLiteral("P1"), QStringLiteral("G1"), QString(), &saved,
                               meanwhile, &key)
                        .isEmpty());
        EXPECT_TRUE(saved);
        EXPECT_EQ(key, c.key) << "the editor keeps the key its row has";
        // Exactly one row may hold the key. When carla's view has taken 5, ana's must be the
        // single row with 6.
        EXPECT_EQ(repo.value(QStringLiteral("SELECT COUNT(*) FROM dbUserDatabase WHERE RightID=%1").arg(c.key)),
                  QStringLiteral("1"));
        EXPECT_EQ(repo.value(QStringLiteral("SELECT RightID FROM dbUserDatabase WHERE UserID='ana'")), QString::number(c.key));
    }
}

// Runs each ViewEditor test once per backend; adminBackendName supplies the name of each run.
INSTANTIATE_TEST_SUITE_P(Backends, ViewEditor, testing::Values(DbBackend::SQLite, DbBackend::MariaDB), adminBackendName);

TEST(ViewEditorDates, DatesAreCheckedAndAnUnchangedViewSavesAgain)
{
    AdminRepository repo(DbBackend::SQLite);
    ASSERT_TRUE(repo.Problem.isEmpty()) << repo.Problem.toStdString();
    addStructure(repo);
    const QDateTime since = QDateTime::currentDateTime().addDays(-10);
    // View 7 is for a group and view 8 for a whole project, so the group scope lists one row, the
    // one the editor then opens.
    repo.addView(7, QStringLiteral("ana"), QStringLiteral("P1"), QStringLiteral("G1"), QVariant(), since, since.addYears(3));
    repo.addView(8, QStringLiteral("ana"), QStringLiteral("P2"), QVariant(), QVariant(), since, since.addDays(2));
    ASSERT_TRUE(repo.login(QStringLiteral("gestor"), QStringLiteral("gestor-clave")));
    TfrmUserRoles list;
    list.show();
    QTest::mouseClick(list.rdbGroup, Qt::LeftButton);
    ASSERT_EQ(list.dbGrid->rowCount(), 1);
    EXPECT_EQ(kfgGridCurrentText(list.dbGrid, 3), QStringLiteral("Compras"));

    // Opened from the list, saved unchanged: its own row is left out of the overlap checks.
    AdminRecorder recorder;
    // Must be queued before actChange is triggered, as that call returns only when the editor
    // closes. The editor belongs to the list and is reached through frmEditRole, which has to be
    // set by then. A failed ASSERT_NE leaves the lambda only, not the test.
    QTimer::singleShot(0, [&] {
        ASSERT_NE(frmEditRole, nullptr);
        EXPECT_EQ(frmEditRole->windowTitle(), QString::fromUtf8(" M O D I F I C A R   V I S I Ó N"));
        EXPECT_FALSE(frmEditRole->cboUserName->isEnabled());
        EXPECT_TRUE(frmEditRole->rdbGroup->isChecked());
        EXPECT_EQ(frmEditRole->cboGroupName->currentText(), QStringLiteral("Compras"));
        EXPECT_EQ(frmEditRole->cboGroupName->findText(QStringLiteral("VIMO_Objects_Repository")), -1);
        grabInto(frmEditRole, QStringLiteral("view_editor"));
        for (QLabel* label : frmEditRole->findChildren<QLabel*>())
            if (label->isVisible()) {
                EXPECT_TRUE(textFits(label)) << label->objectName().toStdString();
            }
        // First try: the view would start in 30 days and end in 20, so the end lies before the
        // start and the save is refused with the message about the initial date.
        frmEditRole->dtpSince->setDateTime(QDateTime::currentDateTime().addDays(30));
        frmEditRole->dtpUntil->setDateTime(QDateTime::currentDateTime().addDays(20));
        frmEditRole->actSave->trigger();
        // Second try: from 30 to 20 days ago. The order is right but the end is past, so the
        // refusal names the current date.
        frmEditRole->dtpSince->setDateTime(QDateTime::currentDateTime().addDays(-30));
        frmEditRole->dtpUntil->setDateTime(QDateTime::currentDateTime().addDays(-20));
        frmEditRole->actSave->trigger();
        // Third try: the start stays 30 days ago and the end moves to 2040. This save is accepted
        // and closes the editor, which lets the trigger call below return.
        frmEditRole->dtpUntil->setDateTime(QDateTime(QDate(2040, 6, 30), QTime(12, 0)));
        frmEditRole->actSave->trigger();
    });
    list.actChange->trigger();
    // Two refusals and nothing from the third save; an overlap found with its own row would add a
    // message here.
    ASSERT_EQ(recorder.Messages.size(), 2u) << recorder.texts().join(u'\n').toStdString();
    EXPECT_EQ(recorder.Messages[0].first, 2);
    EXPECT_TRUE(recorder.Messages[0].second.endsWith(QStringLiteral("la fecha inicial")));
    EXPECT_TRUE(recorder.Messages[1].second.endsWith(QStringLiteral("la fecha actual")));
    // Only the first ten characters, the date, are compared; the time is left out.
    EXPECT_EQ(repo.value(QStringLiteral("SELECT DateUntil FROM dbUserDatabase WHERE RightID=7")).left(10),
              QStringLiteral("2040-06-30"));
    // Still the two seeded rows: the change was written to row 7 and no new row was added.
    EXPECT_EQ(repo.count(QStringLiteral("dbUserDatabase")), 2);
}

TEST(UserViewsList, ScopesFiltersAndDeleteByKey)
{
    AdminRepository repo(DbBackend::SQLite);
    ASSERT_TRUE(repo.Problem.isEmpty()) << repo.Problem.toStdString();
    addStructure(repo);
    const QDateTime since = QDateTime::currentDateTime().addDays(-1);
    const QDateTime until(QDate(2050, 1, 1), QTime(0, 0));
    // The keys are added out of order. Views 1, 3 and 5 are for whole projects, 2 is for a model,
    // and 4 names a group that addStructure does not make.
    repo.addView(3, QStringLiteral("bruno"), QStringLiteral("P1"), QVariant(), QVariant(), since, until);
    repo.addView(1, QStringLiteral("ana"), QStringLiteral("P1"), QVariant(), QVariant(), since, until);
    repo.addView(2, QStringLiteral("ana"), QStringLiteral("P1"), QVariant(), QStringLiteral("M3"), since, until);
    repo.addView(4, QStringLiteral("ana"), QStringLiteral("P1"), QStringLiteral("GONE"), QVariant(), since, until);
    repo.addView(5, QStringLiteral("mvimo"), QStringLiteral("P2"), QVariant(), QVariant(), since, until);
    ASSERT_TRUE(repo.login(QStringLiteral("gestor"), QStringLiteral("gestor-clave")));
    AdminRecorder recorder;
    TfrmUserRoles list;
    list.show();
    // Reads the grid at the moment of the call, so it is called again after each change of scope
    // or filter.
    const auto column = [&](int pColumn) {
        QStringList values;
        for (int row = 0; row < list.dbGrid->rowCount(); ++row)
            values << list.dbGrid->item(row, pColumn)->text();
        return values;
    };
    // Column 7 holds the RightID. The list opens on the project scope, which leaves out views 2
    // and 4, and gives 1 before 3 although 3 was added first.
    EXPECT_EQ(column(7), (QStringList{"1", "3", "5"}));
    EXPECT_EQ(list.cboUsername->itemText(0), QStringLiteral("Todos los usuarios"));
    // The view of mvimo is listed as key 5, yet that user is not offered as a filter.
    EXPECT_EQ(list.cboUsername->findText(QStringLiteral("mvimo"), Qt::MatchStartsWith), -1);
    EXPECT_EQ(list.cboUsername->itemText(1), QStringLiteral("ana   |    Nombre de ana"));
    list.cboUsername->setCurrentIndex(1);
    list.FRefreshList();
    EXPECT_EQ(column(7), (QStringList{"1"}));
    // The filter on ana stays on through the clicks on the scope buttons; under models it leaves
    // view 2, whose model name is in column 4.
    QTest::mouseClick(list.rdbModel, Qt::LeftButton);
    EXPECT_EQ(column(4), (QStringList{"Venta directa"}));
    EXPECT_FALSE(list.dbGrid->isColumnHidden(4));
    QTest::mouseClick(list.rdbGroup, Qt::LeftButton);
    EXPECT_EQ(list.dbGrid->rowCount(), 0) << "a view whose group is gone is not listed";
    EXPECT_FALSE(list.actChange->isEnabled());
    list.cboProfile->setCurrentIndex(list.cboProfile->findText(QStringLiteral("Gestor")));
    // The click reads the list again, so the profile just set takes effect without FRefreshList.
    // Both filters apply together, and ana has no project view under the profile Gestor.
    QTest::mouseClick(list.rdbProject, Qt::LeftButton);
    EXPECT_EQ(list.dbGrid->rowCount(), 0);

    // Index 0 lifts each filter, which brings back rows 1, 3 and 5 for the delete.
    list.cboUsername->setCurrentIndex(0);
    list.cboProfile->setCurrentIndex(0);
    list.FRefreshList();
    grabInto(&list, QStringLiteral("user_views"));
    // Del on the list deletes the current view at once, without a question.
    list.activateWindow();
    // Keyboard focus needs an active window, so the test waits for that before setFocus and the
    // key press.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
    list.dbGrid->setFocus();
    list.dbGrid->selectRow(0);
    // Makes sure the key press will act on view 1; on another row the checks after it would
    // mislead.
    ASSERT_EQ(list.dbGrid->item(list.dbGrid->currentRow(), 7)->text(), QStringLiteral("1"));
    QTest::keyClick(list.dbGrid, Qt::Key_Delete);
    EXPECT_TRUE(recorder.Questions.isEmpty());
    EXPECT_EQ(repo.value(QStringLiteral("SELECT COUNT(*) FROM dbUserDatabase WHERE RightID=1")), QStringLiteral("0"));
    // Counts the whole table, five views less one, so that no view outside the list's scope went
    // with it.
    EXPECT_EQ(repo.count(QStringLiteral("dbUserDatabase")), 4);
    EXPECT_EQ(column(7), (QStringList{"3", "5"})) << "the list is read again";
}

// A delete the repository refuses and a list it cannot read say the repository's reason in the
// user's words; the refused delete leaves the list as it was.
TEST(UserViewsList, FailedDeleteAndListShowTheRepositorysError)
{
    AdminRepository repo(DbBackend::SQLite);
    ASSERT_TRUE(repo.Problem.isEmpty()) << repo.Problem.toStdString();
    addStructure(repo);
    const QDateTime since = QDateTime::currentDateTime().addDays(-1);
    const QDateTime until(QDate(2050, 1, 1), QTime(0, 0));
    repo.addView(1, QStringLiteral("ana"), QStringLiteral("P1"), QVariant(), QVariant(), since, until);
    ASSERT_TRUE(repo.login(QStringLiteral("gestor"), QStringLiteral("gestor-clave")));
    AdminRecorder recorder;
    TfrmUserRoles list;
    list.show();
    list.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
    ASSERT_EQ(list.dbGrid->rowCount(), 1);
    // RAISE(ABORT) in a BEFORE DELETE trigger makes SQLite cancel the statement, so the row stays.
    // The result is asserted because without the trigger the delete would succeed and the test
    // would prove nothing.
    ASSERT_GE(repo.exec(QStringLiteral("CREATE TRIGGER KeepViews BEFORE DELETE ON dbUserDatabase "
                                       "BEGIN SELECT RAISE(ABORT, 'views are kept'); END")),
              0);
    list.dbGrid->setFocus();
    list.dbGrid->selectRow(0);
    QTest::keyClick(list.dbGrid, Qt::Key_Delete);
    EXPECT_EQ(repo.count(QStringLiteral("dbUserDatabase")), 1);
    ASSERT_EQ(recorder.Messages.size(), 1u);
    EXPECT_TRUE(recorder.Messages[0].second.contains(QStringLiteral("un registro no cumple una regla de la base de datos")))
        << recorder.Messages[0].second.toStdString();
    EXPECT_EQ(repo.count(QStringLiteral("dbUserDatabase")), 1);
    // The refused delete must not take the row out of the grid either.
    EXPECT_EQ(list.dbGrid->rowCount(), 1);

    repo.exec(QStringLiteral("DROP TRIGGER KeepViews"));
    // With the table renamed away, the read started by the next scope click fails.
    repo.exec(QStringLiteral("ALTER TABLE dbUserDatabase RENAME TO dbUserDatabaseAway"));
    QTest::mouseClick(list.rdbGroup, Qt::LeftButton);
    ASSERT_EQ(recorder.Messages.size(), 2u);
    // simplified() turns line breaks and runs of spaces into single spaces, so the check does not
    // depend on how the message is wrapped.
    EXPECT_TRUE(recorder.Messages[1].second.simplified().contains(
        QStringLiteral("al repositorio le falta una tabla o un campo que la operación necesita")))
        << recorder.Messages[1].second.toStdString();
    EXPECT_FALSE(recorder.Messages[1].second.contains(QStringLiteral("no such table"))) << recorder.Messages[1].second.toStdString();
    // Unlike the refused delete, a failed read leaves the grid empty, and with no current view the
    // change action is off.
    EXPECT_EQ(list.dbGrid->rowCount(), 0);
    EXPECT_FALSE(list.actChange->isEnabled());
}

// No timer is queued here to close a window: both modal calls must return by themselves. The
// recorder then holds the same refusal twice, once for the list and once for the editor.
TEST(UserViewsList, UsersWithoutTheViewRightAreRefused)
{
    AdminRepository repo(DbBackend::SQLite);
    ASSERT_TRUE(repo.Problem.isEmpty()) << repo.Problem.toStdString();
    ASSERT_TRUE(repo.login(QStringLiteral("ana"), QStringLiteral("ana-clave")));
    AdminRecorder recorder;
    TfrmUserRoles list;
    EXPECT_EQ(list.cShowModal(), QDialog::Rejected);
    TfrmEditRole editor;
    EXPECT_EQ(editor.cShowModal(), QDialog::Rejected);
    EXPECT_EQ(recorder.texts(), (QStringList{kAdminRightMissing, kAdminRightMissing}));
}
