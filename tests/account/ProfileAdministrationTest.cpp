/*
 * Drives the profile editor and the profile list as different users and checks what reaches the
 * database. Rights are compared as a string of 45 digits read straight from the table, so a test
 * does not rely on the editor to confirm its own save. Work for a modal editor is queued before
 * the modal call, while other tests show the dialog without blocking and act on it directly. Where
 * an action must be refused, a snapshot of the repository taken before it is compared with one
 * taken afterwards.
 */
#include "account/FormEditProfile.h"
#include "account/FormUserProfiles.h"

#include "AdminFixture.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace {

QString rightsOf(AdminRepository& pRepo, const QString& pProfile)
{
    QStringList columns;
    // Pads to two digits to match the column names: 5 becomes Right05.
    for (int number = 1; number <= 45; ++number)
        columns << QStringLiteral("Right%1").arg(number, 2, 10, QLatin1Char('0'));
    const auto row = pRepo.rows(QStringLiteral("SELECT ") + columns.join(u',')
                                    + QStringLiteral(" FROM dbUserProfile WHERE UserProfile=:P"),
                                {{QStringLiteral("P"), pProfile}});
    return row.empty() ? QStringLiteral("<none>") : row.front().join(QString());
}

// Queues the work and shows nothing itself. A zero timer fires once an event loop runs, so this
// must be called before cShowModal, whose loop then runs the work with the dialog open. The dialog
// is the timer's context, so the work is dropped if the dialog is destroyed first.
void showAnd(QDialog* pDialog, const std::function<void()>& pWork)
{
    QTimer::singleShot(0, pDialog, pWork);
}

class ProfileEditor : public testing::TestWithParam<DbBackend>
{
};

}  // namespace

// Creates a profile, reads its columns, alters two of them behind the editor's back, then edits
// and saves it again. The second half shows which stored values survive a save and which are
// normalized.
TEST_P(ProfileEditor, RightsAreSavedAndReadBack)
{
    AdminRepository repo(GetParam());
    ASSERT_TRUE(repo.Problem.isEmpty()) << repo.Problem.toStdString();
    ASSERT_TRUE(repo.login(QStringLiteral("mvimo"), QStringLiteral("Clave#Maestra1")));
    AdminRecorder recorder;
    TfrmEditProfile editor;
    // Set before the dialog opens, because the title, the default ticks and the state of the name
    // field depend on it.
    editor.FlagCreate = true;
    showAnd(&editor, [&] {
        EXPECT_EQ(editor.windowTitle(), QStringLiteral(" C R E A R   P E R F I L"));
        // A new profile offers every right but the seven of security and administration.
        for (int number = 1; number <= 42; ++number) {
            const bool off = number == 1 || number == 2 || number == 13 || number == 30 || number == 39 || number == 40
                             || number == 42;
            EXPECT_EQ(editor.cRightBox(number)->isChecked(), !off) << number;
        }
        showActive(&editor);
        editor.edtProfile->setFocus();
        // Covers two clean-ups at once: the surrounding spaces and the apostrophe are both gone
        // from the stored name, "Consultor".
        QTest::keyClicks(editor.edtProfile, QStringLiteral("  Con'sultor  "));
        QTest::keyClick(editor.edtProfile, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), editor.edtDescription);
        QTest::keyClicks(editor.edtDescription, QStringLiteral("Consultores externos"));
        QTest::mouseClick(editor.cRightBox(14), Qt::LeftButton);  // export to printer off
        QTest::mouseClick(editor.cRightBox(2), Qt::LeftButton);   // manage users on
        // Saving has to close the editor. Otherwise the modal call below would not return and the
        // test would hang.
        editor.actSave->trigger();
    });
    editor.cShowModal();
    EXPECT_TRUE(recorder.Messages.empty()) << recorder.texts().join(u'\n').toStdString();
    QString expected;
    for (int number = 1; number <= 45; ++number) {
        // Starts from the seven defaults that are off, takes 2 out because it was clicked on and
        // adds 14 because it was clicked off. That leaves 35 ones among the first 42 digits.
        const bool on = number <= 42 && number != 1 && number != 13 && number != 30 && number != 39 && number != 40
                        && number != 42 && number != 14;
        expected += on ? u'1' : u'0';
    }
    EXPECT_EQ(rightsOf(repo, QStringLiteral("Consultor")), expected) << "name trimmed, 43 to 45 written as 0";
    EXPECT_EQ(repo.value(QStringLiteral("SELECT Description FROM dbUserProfile WHERE UserProfile='Consultor'")),
              QStringLiteral("Consultores externos"));

    // Read back into the editor, changed and saved: 43 to 45 and the name stay.
    ASSERT_EQ(repo.exec(QStringLiteral("UPDATE dbUserProfile SET Right43=1, Right05=2 WHERE UserProfile='Consultor'")), 1);
    // The same editor object is reused, so its second opening must replace the mode, name and
    // ticks left by the first. The update just above stored 1 in Right43, which has no box here,
    // and 2 in Right05, which is neither on nor off.
    editor.FlagCreate = false;
    editor.ProfileName = QStringLiteral("Consultor");
    showAnd(&editor, [&] {
        // The name identifies the row, so it is locked while an existing profile is edited.
        EXPECT_FALSE(editor.edtProfile->isEnabled());
        EXPECT_TRUE(editor.cRightBox(2)->isChecked());
        EXPECT_FALSE(editor.cRightBox(14)->isChecked());
        EXPECT_FALSE(editor.cRightBox(5)->isChecked()) << "a stored 2 reads as not granted";
        grabInto(&editor, QStringLiteral("profile_editor"));
        for (QCheckBox* box : editor.findChildren<QCheckBox*>()) {
            EXPECT_TRUE(textFits(box)) << box->objectName().toStdString();
            EXPECT_FALSE(box->font().bold()) << "only the group captions are bold";
        }
        EXPECT_TRUE(editor.grpSecurity->font().bold());
        for (QGroupBox* group : editor.findChildren<QGroupBox*>())
            EXPECT_GE(group->width(), group->fontMetrics().horizontalAdvance(group->title())) << group->objectName().toStdString();
        // Ticks 14 again, undoing the first session's click. It is the one box changed by hand in
        // this session.
        QTest::mouseClick(editor.cRightBox(14), Qt::LeftButton);
        editor.actSave->trigger();
    });
    editor.cShowModal();
    // Index is number minus one. Right14 is back on, the 2 in Right05 is saved as 0 because its
    // box read as unticked, and Right43 keeps the 1 written by the update.
    expected[13] = u'1';
    expected[4] = u'0';
    expected[42] = u'1';
    EXPECT_EQ(rightsOf(repo, QStringLiteral("Consultor")), expected);
}

INSTANTIATE_TEST_SUITE_P(Backends, ProfileEditor, testing::Values(DbBackend::SQLite, DbBackend::MariaDB),
                         adminBackendName);

// Follows the link between switches 41 and 42 and the content boxes. The editor is shown without a
// modal loop, so each click can be checked on the next line.
TEST(ProfileEditorRule, ContentRightsFollowTheTwoContentSwitches)
{
    AdminRepository repo(DbBackend::SQLite);
    ASSERT_TRUE(repo.Problem.isEmpty()) << repo.Problem.toStdString();
    ASSERT_TRUE(repo.login(QStringLiteral("mvimo"), QStringLiteral("Clave#Maestra1")));
    TfrmEditProfile editor;
    editor.FlagCreate = true;
    editor.show();
    // Eighteen rights, with switch 41 among them and switch 42 left out. None belongs to the seven
    // that start unticked, so a new profile begins with the whole list on.
    const int content[] = {3, 5, 4, 41, 31, 21, 22, 6, 8, 7, 9, 11, 10, 12, 27, 29, 32, 33};
    // True when every listed box has the given state. A mixed list fails for both values, so
    // allContent(false) is stronger than the negation of allContent(true).
    const auto allContent = [&](bool pTicked) {
        for (int number : content)
            if (editor.cRightBox(number)->isChecked() != pTicked)
                return false;
        return true;
    };
    ASSERT_TRUE(allContent(true));
    // Unticking "modify authorized contents" with "modify all" off unticks every content right.
    QTest::mouseClick(editor.cRightBox(41), Qt::LeftButton);
    EXPECT_TRUE(allContent(false));
    // The grey text marks a content right that cannot be held at the moment, while switch 41 stays
    // black because it can still be ticked.
    EXPECT_EQ(editor.cRightBox(3)->palette().color(QPalette::WindowText), QColor(128, 128, 128));
    EXPECT_EQ(editor.cRightBox(41)->palette().color(QPalette::WindowText), QColor(Qt::black));
    // A content right does not stay ticked alone; a right outside the rule does.
    QTest::mouseClick(editor.cRightBox(3), Qt::LeftButton);
    EXPECT_FALSE(editor.cRightBox(3)->isChecked());
    // Right 20 starts ticked, so the first click removes it and the second puts it back while both
    // switches are off. A rule that reached too far would untick it again.
    QTest::mouseClick(editor.cRightBox(20), Qt::LeftButton);
    QTest::mouseClick(editor.cRightBox(20), Qt::LeftButton);
    EXPECT_TRUE(editor.cRightBox(20)->isChecked());
    // "Modify all contents" ticks them all, "authorized" included; unticking it changes no tick.
    QTest::mouseClick(editor.cRightBox(42), Qt::LeftButton);
    // Switch 41 is in the list, so this also shows that 42 turned it on. That is why the ticks can
    // stay when 42 is switched off again below.
    EXPECT_TRUE(allContent(true));
    QTest::mouseClick(editor.cRightBox(42), Qt::LeftButton);
    EXPECT_TRUE(allContent(true));
    editor.hide();
}

// Tries four invalid entries, each expected to give one message, keep the editor open and write
// nothing.
TEST(ProfileEditorChecks, NamesAndDescriptionsAreChecked)
{
    AdminRepository repo(DbBackend::SQLite);
    ASSERT_TRUE(repo.Problem.isEmpty()) << repo.Problem.toStdString();
    ASSERT_TRUE(repo.login(QStringLiteral("mvimo"), QStringLiteral("Clave#Maestra1")));
    const QString tooShort =
        QStringLiteral(" EXCEPCIÓN DE VALIDACIÓN DE CAMPO \r\n \r\n Tamaño mínimo del campo \r\n \r\n no alcanza \r\n \r\n ");
    // Lengths are taken after trimming: " ab " has four characters as typed but counts as two, and
    // three spaces count as none. " Analista " is trimmed in the same way before the search for an
    // existing name.
    const struct { const char* name; const char* description; QString text; } cases[] = {
        {" ab ", "Descripción", tooShort + QStringLiteral("Nombre >= 4")},
        {"", "Descripción", tooShort + QStringLiteral("Nombre >= 4")},
        {"Nuevo", "   ", tooShort + QStringLiteral("Descripción >= 4")},
        {" Analista ", "Otra vez", QStringLiteral(" PERFIL DE USUARIO \r\n \r\n Perfil de usuario ya existe \r\n \r\n Ingresar uno nuevo ")},
    };
    // Taken once for all rows, so a write by any of them shows up in the comparison after the
    // loop.
    const QString before = repo.snapshot();
    TfrmEditProfile editor;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AdminRecorder recorder;
        editor.FlagCreate = true;
        editor.show();
        editor.edtProfile->setText(QString::fromUtf8(c.name));
        editor.edtDescription->setText(QString::fromUtf8(c.description));
        editor.actSave->trigger();
        ASSERT_EQ(recorder.Messages.size(), 1u);
        EXPECT_EQ(recorder.Messages[0].first, 0);
        EXPECT_EQ(recorder.Messages[0].second, c.text);
        EXPECT_TRUE(editor.isVisible());
        editor.hide();
    }
    EXPECT_EQ(repo.snapshot(), before);
}

// Checks two levels of limits. A user without access to profiles cannot open either dialog, and
// one who manages users can open the editor but cannot change his own profile or reach the
// security and administrator groups of another.
TEST(ProfileRights, NoUserRaisesHisOwnRights)
{
    AdminRepository repo(DbBackend::SQLite);
    ASSERT_TRUE(repo.Problem.isEmpty()) << repo.Problem.toStdString();
    // Taken before both logins and compared at the very end, so it covers the attempts of both
    // users. It also relies on a login leaving the snapshot unchanged.
    const QString before = repo.snapshot();
    {
        ASSERT_TRUE(repo.login(QStringLiteral("ana"), QStringLiteral("ana-clave")));
        AdminRecorder recorder;
        TfrmUserProfiles list;
        // No work is queued for these two modal calls. They must return Rejected by themselves,
        // each with one message; a dialog that really opened would block the test.
        EXPECT_EQ(list.cShowModal(), QDialog::Rejected);
        TfrmEditProfile editor;
        EXPECT_EQ(editor.cShowModal(), QDialog::Rejected);
        EXPECT_EQ(recorder.Messages.size(), 2u);
    }
    ASSERT_TRUE(repo.login(QStringLiteral("gestor"), QStringLiteral("gestor-clave")));
    AdminRecorder recorder;
    TfrmEditProfile editor;
    editor.FlagCreate = false;
    editor.ProfileName = QStringLiteral("Gestor");
    editor.show();
    EXPECT_FALSE(editor.actSave->isEnabled()) << "his own profile is read-only to him";
    EXPECT_FALSE(editor.grpProjects->isEnabled());
    // setChecked works on a disabled box too, so this goes past what the user could do with the
    // mouse. The snapshot at the end shows that the forced tick was not stored.
    editor.cRightBox(30)->setChecked(true);
    editor.actSave->trigger();
    editor.hide();
    // Another profile: the security and administrator rights stay out of his reach.
    editor.ProfileName = QStringLiteral("Analista");
    // Showing the editor again must work out the permissions for the new profile: saving becomes
    // possible, but two groups stay locked.
    editor.show();
    EXPECT_TRUE(editor.actSave->isEnabled());
    EXPECT_FALSE(editor.grpSecurity->isEnabled());
    EXPECT_FALSE(editor.grpMvimo->isEnabled());
    editor.hide();
    EXPECT_EQ(repo.snapshot(), before);
}

// Fixes the wording for the number of accounts and of views. With no views that clause disappears,
// and one account alone takes the singular "el cual", while 2 and 3 take the plural. Each noun
// follows its own count, so 1 and 1 give "1 usuario y 1 visión".
TEST(UserProfilesList, DependentsWarningTexts)
{
    const QString singular = TfrmUserProfiles::FDependentsWarning(QStringLiteral("Invitado"), 1, 0);
    EXPECT_EQ(singular, QStringLiteral("MENSAJE IMPORTANTE\r\n\r\nEl perfil Invitado está relacionado con\r\n\r\no "
                                       "registro de 1 usuario,\r\n\r\nel cual también será borrado por el sistema."
                                       "\r\n\r\n\r\n¿DESEA REALMENTE APAGAR EL PERFIL?"));
    const QString plural = TfrmUserProfiles::FDependentsWarning(QStringLiteral("Analista"), 2, 3);
    EXPECT_TRUE(plural.contains(QStringLiteral("o registro de 2 usuarios y 3 visiones,\r\n\r\n")));
    EXPECT_TRUE(plural.contains(QStringLiteral("los cuales también serán borrados por el sistema.")));
    EXPECT_TRUE(TfrmUserProfiles::FDependentsWarning(QStringLiteral("X"), 1, 1).contains(QStringLiteral("1 usuario y 1 visión")));
}

// Covers the outcomes of a deletion in turn: refused outright, done without asking, cancelled at
// the second question, and carried out with accounts and views. The order matters, because the
// last step removes the profile that the cancelled one still needs.
TEST(UserProfilesList, DeletesProfilesWithTheirAccountsButNeverOneAnAdministratorHolds)
{
    AdminRepository repo(DbBackend::SQLite);
    ASSERT_TRUE(repo.Problem.isEmpty()) << repo.Problem.toStdString();
    // Has one right and no account, which is the case where no question is asked.
    repo.addProfile(QStringLiteral("Vacio"), QStringLiteral("Sin cuentas"), {3});
    repo.addProject(QStringLiteral("P1"), QStringLiteral("Proyecto uno"));
    const QDateTime since = QDateTime::currentDateTime().addDays(-1);
    repo.addView(0, QStringLiteral("ana"), QStringLiteral("P1"), QVariant(), QVariant(), since, since.addYears(5));
    // A view of an account outside the deleted profile. It is the single row expected in
    // dbUserDatabase at the end.
    repo.addView(1, QStringLiteral("gestor"), QStringLiteral("P1"), QVariant(), QVariant(), since, since.addYears(5));
    ASSERT_TRUE(repo.login(QStringLiteral("gestor"), QStringLiteral("gestor-clave")));
    TfrmUserProfiles list;
    list.show();
    // Picks a row by the name in column 0 and then confirms it through the grid's current text, so
    // a missing name is reported instead of the action running unnoticed on another row. A failed
    // ASSERT leaves just this lambda, not the whole test.
    const auto select = [&](const QString& pName) {
        for (int row = 0; row < list.dbGrid->rowCount(); ++row)
            if (list.dbGrid->item(row, 0)->text() == pName)
                list.dbGrid->setCurrentCell(row, 0);
        ASSERT_EQ(kfgGridCurrentText(list.dbGrid, 0), pName);
    };
    grabInto(&list, QStringLiteral("user_profiles"));

    // Refused: his own profile and the administrator's, with nothing changed.
    for (const char* held : {"Gestor", "Master"}) {
        AdminRecorder recorder;
        // Two Yes answers are ready, so the refusal cannot come from a No. The empty question list
        // below shows they were not even used.
        recorder.Answers = {true, true};
        const QString before = repo.snapshot();
        select(QLatin1String(held));
        list.actDelete->trigger();
        EXPECT_EQ(recorder.Messages.size(), 1u) << held;
        EXPECT_TRUE(recorder.Questions.isEmpty()) << held;
        EXPECT_EQ(repo.snapshot(), before) << held;
    }
    {
        // No account holds it: deleted at once, without a question.
        AdminRecorder recorder;
        select(QStringLiteral("Vacio"));
        list.actDelete->trigger();
        EXPECT_TRUE(recorder.Questions.isEmpty());
        EXPECT_EQ(repo.value(QStringLiteral("SELECT COUNT(*) FROM dbUserProfile WHERE UserProfile='Vacio'")),
                  QStringLiteral("0"));
    }
    {
        AdminRecorder recorder;
        // Yes to the first question and No to the second, so the cancel comes after the user has
        // already agreed once.
        recorder.Answers = {true, false};
        const QString before = repo.snapshot();
        select(QStringLiteral("Analista"));
        list.actDelete->trigger();
        ASSERT_EQ(recorder.Questions.size(), 2);
        // The counts in the warning come from the data: two accounts hold Analista, and between
        // them they have the one view added for ana.
        EXPECT_EQ(recorder.Questions[1], TfrmUserProfiles::FDependentsWarning(QStringLiteral("Analista"), 2, 1));
        EXPECT_EQ(repo.snapshot(), before) << "No on the second question deletes nothing";
    }
    // A new recorder starts with both answers as Yes; the same profile is now really deleted.
    AdminRecorder recorder;
    recorder.Answers = {true, true};
    select(QStringLiteral("Analista"));
    list.actDelete->trigger();
    EXPECT_EQ(repo.value(QStringLiteral("SELECT COUNT(*) FROM dbUser WHERE Email='Analista'")), QStringLiteral("0"));
    EXPECT_EQ(repo.value(QStringLiteral("SELECT COUNT(*) FROM dbUserDatabase WHERE UserID='ana'")), QStringLiteral("0"));
    EXPECT_EQ(repo.value(QStringLiteral("SELECT COUNT(*) FROM dbUserProfile WHERE UserProfile='Analista'")),
              QStringLiteral("0"));
    // Two views were added and ana's went with her account, so the one left belongs to gestor.
    EXPECT_EQ(repo.count(QStringLiteral("dbUserDatabase")), 1) << "views of other accounts stay";
}
