/*
 * Drives the restore dialog as a user would, from the ribbon button to Esc, then checks the
 * dialog's texts, the repository and the explorer tree. Each test builds an ExchangeWorld, writes
 * a backup of a sample project, logs a user in and only then opens the dialog. The steps inside
 * the dialog are registered before the click that opens it, and they copy what they see into
 * locals, because the dialog's state is mostly judged after it has closed. Three tests run on both
 * SQLite and MariaDB; the one about cancelled file choices runs on SQLite alone.
 */
#include "ExchangeWorld.h"

#include "maintenance/FormImportBackup.h"
#include "support/RepositoryDump.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

using exchangetest::ExchangeWorld;

namespace {

// The parameter chooses the database: false is SQLite, true is MariaDB. It goes straight to the
// ExchangeWorld constructor, so the fixture itself holds no state.
class RestoreBackup : public ::testing::TestWithParam<bool>
{
};

// Compared exactly, both with the labels' palette and with single pixels of the picture, so a
// change of the dialog's blue must be repeated here.
const QColor kMatchBlue(46, 92, 138);

// Reads the first six of the seven labels; the last one takes no part in the comparisons of file
// and restored counts.
QStringList texts(const std::array<QLabel*, 7>& pLabels)
{
    QStringList result;
    for (int i = 0; i < 6; ++i)
        result << pLabels[i]->text();
    return result;
}

// What one run of the restore dialog showed.
struct Seen
{
    // Stays false when the dialog never appears. The tests assert it first, since the other fields
    // then hold only their defaults.
    bool opened = false;
    QString statusAtShow;
    // Starts as the opposite of what is expected, so a value that was never read cannot pass for a
    // disabled button.
    bool saveAtShow = true;
    QString fileProject;
    QStringList fileCounts;
    std::vector<QStringList> restoredCounts;
    std::vector<bool> allBlue;
    QStringList statuses;
    QImage picture;
};

// Damages the first object occurrence's object id (no form the repository uses), so that the
// engine stops at that row, after the project, groups, models and objects were written.
void damageFirstOccurrence(const QString& pFile)
{
    // The ASSERT macros return only from this function, so after a failure here the calling test
    // still goes on with the file as it is.
    QFile text(pFile);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    QByteArray bytes = text.readAll();
    text.close();
    // indexOf gives -1 for a missing marker, and the marker cannot be at 0 because the version
    // line comes before it.
    const int block = bytes.indexOf("<<HEADER_OBJECTOCC>>");
    ASSERT_GT(block, 0);
    const int at = bytes.indexOf("'O{", block);
    ASSERT_GT(at, block);
    // Replaces three bytes by eight, keeping the opening quote: 'O{12 becomes 'O;DROP{12. The
    // search began at the block's marker, so the same kind of id in the earlier blocks stays
    // intact.
    bytes.replace(at, 3, "'O;DROP{");
    ASSERT_TRUE(text.open(QIODevice::WriteOnly | QIODevice::Truncate));
    text.write(bytes);
}

// Opens the dialog from the ribbon, reads the file through the open dialog (clicking the file
// name box), restores it pRestores times with the big button and closes it with Esc.
Seen restoreThroughDialog(ExchangeWorld& pWorld, const QString& pFile, int pRestores)
{
    Seen seen;
    // Must come before the click on the ribbon button: the dialog is modal, so that click returns
    // only once these steps have closed it. For the same reason the steps may capture locals by
    // reference.
    vimotest::onModal<TfrmImportBackup>(&pWorld.mdi(), [&](TfrmImportBackup* d) {
        seen.opened = true;
        EXPECT_TRUE(vimotest::activate(d));
        seen.statusAtShow = d->pnlMessage->text();
        seen.saveAtShow = d->actSave->isEnabled();
        // The answer is prepared before the click, because the click opens the file dialog and
        // waits for it.
        exchangetest::answerFileDialog(d, pFile);
        QTest::mouseClick(d->lblFilename, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_TRUE(vimotest::activate(d));
        seen.fileProject = d->txtFileProjectName->text();
        seen.fileCounts = texts(d->valFile);
        // Counts, colours and status are collected after each click, since the next restore writes
        // to the same labels. With two restores each list ends with two entries.
        for (int run = 0; run < pRestores; ++run) {
            QTest::mouseClick(d->btnBigSave, Qt::LeftButton);
            seen.restoredCounts.push_back(texts(d->valRest));
            bool blue = true;
            for (int i = 0; i < 6; ++i)
                blue = blue && d->valRest[i]->palette().color(QPalette::WindowText) == kMatchBlue;
            seen.allBlue.push_back(blue);
            seen.statuses << d->pnlMessage->text();
        }
        // Taken after the last restore and before Esc, while the dialog still shows its counts.
        seen.picture = d->grab().toImage();
        QTest::keyClick(d, Qt::Key_Escape);
    });
    QToolButton* button = pWorld.ribbonButton(QStringLiteral("btnBackupRestore"));
    // EXPECT and a plain test instead of ASSERT, which cannot be used in a function that returns a
    // value. Without the button, opened stays false and the caller stops there.
    EXPECT_NE(button, nullptr);
    if (button) {
        EXPECT_TRUE(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QTest::qWait(20);
    return seen;
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Databases, RestoreBackup, ::testing::Values(false, true),
                         [](const auto& pInfo) { return std::string(pInfo.param ? "MariaDB" : "SQLite"); });

TEST_P(RestoreBackup, TwiceAsNewProjectsWithNodeAndViewOnlyForOtherUsers)
{
    struct Case
    {
        const char* name;
        QString user;
        int views;
    };
    // The last number is how many rows of dbUserDatabase the user must have for each restored
    // project: none for mvimo, one for ana.
    const Case cases[] = {{"administrator", QStringLiteral("mvimo"), 0}, {"another user", QStringLiteral("ana"), 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExchangeWorld w(GetParam());
        ASSERT_EQ(w.Problem, QString());
        const QString original = w.sampleProject(QStringLiteral("Ventas"));
        const QString file = w.backup(original, QStringLiteral("ventas.vbk"));
        w.login(c.user);
        // Read after the backup and the login, so the only ids missing from this list later are
        // those the restores added.
        const QStringList before = w.rows(QStringLiteral("SELECT DatabaseID FROM dbDatabase"));

        const Seen seen = restoreThroughDialog(w, file, 2);
        ASSERT_TRUE(seen.opened);
        EXPECT_EQ(seen.statusAtShow, QStringLiteral("   Por favor, defina el archivo de backup a restaurar"));
        EXPECT_FALSE(seen.saveAtShow);
        EXPECT_EQ(seen.fileProject, QStringLiteral("Proyecto: Ventas"));
        // The first count is not compared with a fixed number; it is covered below, where the
        // restored counts must equal the whole list from the file.
        EXPECT_EQ(seen.fileCounts.mid(1), (QStringList{"2", "3", "3", "2", "2"}));
        ASSERT_EQ(seen.restoredCounts.size(), 2u);
        for (int run = 0; run < 2; ++run) {
            EXPECT_EQ(seen.restoredCounts[run], seen.fileCounts);
            EXPECT_TRUE(seen.allBlue[run]);
        }

        // Two new projects, each complete, the second under a name made unique again.
        const QStringList made = w.rows(QStringLiteral("SELECT DatabaseID, Name FROM dbDatabase ORDER BY Name"));
        // Rows come as "id|name", so section 0 is the id and section 1 the name. The original
        // Ventas is dropped by its id, and the order by name puts #01 before #02.
        QStringList fresh;
        for (const QString& row : made)
            if (!before.contains(row.section(u'|', 0, 0)))
                fresh << row;
        // Fatal, because the lines below index both entries.
        ASSERT_EQ(fresh.size(), 2);
        EXPECT_EQ(fresh[0].section(u'|', 1), QStringLiteral("Ventas #01"));
        EXPECT_EQ(fresh[1].section(u'|', 1), QStringLiteral("Ventas #02"));
        EXPECT_EQ(seen.statuses, (QStringList{QStringLiteral("   Backup del proyecto restaurado con éxito: Ventas #01"),
                                              QStringLiteral("   Backup del proyecto restaurado con éxito: Ventas #02")}));
        for (const QString& row : fresh) {
            // Occurrences are counted through model and group up to this project's id, so those of
            // the original or of the other copy cannot make up for missing ones.
            const QString id = row.section(u'|', 0, 0);
            EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc O, dbModel M, dbGroup G WHERE "
                                             "O.ModelID=M.ModelID AND M.GroupID=G.GroupID AND G.DatabaseID='%1'")
                                  .arg(id)),
                      3);
            EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbUserDatabase WHERE DatabaseID='%1' AND UserID='%2'")
                                  .arg(id, c.user)),
                      c.views);
        }
        // The explorer shows the second project's node, selected.
        QTreeWidgetItem* current = w.mdi().treProcessExplorer->currentItem();
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(kfgTreeNodeID(current), fresh[1].section(u'|', 0, 0));
        EXPECT_EQ(current->text(0), QStringLiteral("Ventas #02"));
        // His view is one of a whole project, under the profile of his view on the explorer's one.
        if (c.views == 1) {
            EXPECT_EQ(w.rows(QStringLiteral("SELECT UserProfile FROM dbUserDatabase WHERE DatabaseID='%1' AND "
                                            "GroupID IS NULL AND ModelID IS NULL")
                                 .arg(fresh[1].section(u'|', 0, 0))),
                      QStringList{QStringLiteral("Analista")});
        }

        // The picture: the dialog with both panels and the blue counts.
        const QString png = QStringLiteral("restore-backup-%1-%2.png")
                                .arg(GetParam() ? QStringLiteral("mariadb") : QStringLiteral("sqlite"), c.user);
        // Backend and user are part of the name, so the four runs do not overwrite each other's
        // picture.
        EXPECT_TRUE(seen.picture.save(png));
        // Only pixels of exactly this colour count; the blended edges of smoothed text do not,
        // hence the low threshold. This shows that the blue was really painted and not just set in
        // the palette.
        int blue = 0;
        for (int y = 0; y < seen.picture.height(); ++y)
            for (int x = 0; x < seen.picture.width(); ++x)
                blue += QColor(seen.picture.pixel(x, y)) == kMatchBlue;
        EXPECT_GT(blue, 10);
    }
}

TEST_P(RestoreBackup, FailingHalfWayLeavesNoProjectNodeOrView)
{
    ExchangeWorld w(GetParam());
    ASSERT_EQ(w.Problem, QString());
    const QString original = w.sampleProject(QStringLiteral("Ventas"));
    const QString file = w.backup(original, QStringLiteral("ventas.vbk"));
    damageFirstOccurrence(file);
    w.login(QStringLiteral("ana"));
    // Ordered by id, so the joined text can be compared before and after whatever order the
    // database returns rows in.
    const QString before = w.rows(QStringLiteral("SELECT DatabaseID FROM dbDatabase ORDER BY DatabaseID")).join(u',');
    const int nodes = w.mdi().treProcessExplorer->topLevelItemCount();

    const Seen seen = restoreThroughDialog(w, file, 1);
    ASSERT_TRUE(seen.opened);
    EXPECT_EQ(seen.statuses, QStringList{QStringLiteral("   El backup del proyecto no fue restaurado")});
    EXPECT_EQ(w.rows(QStringLiteral("SELECT DatabaseID FROM dbDatabase ORDER BY DatabaseID")).join(u','), before);
    // The view on D1 is left out; what must not exist is a view of ana's on any other project.
    EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbUserDatabase WHERE UserID='ana' AND DatabaseID<>'D1'")), 0);
    EXPECT_EQ(w.count(QStringLiteral("SELECT COUNT(*) FROM dbModel")), 2);
    EXPECT_EQ(w.mdi().treProcessExplorer->topLevelItemCount(), nodes);
    // The engine's own message names what stopped it.
    ASSERT_FALSE(w.dialogs.Messages.isEmpty());
    EXPECT_TRUE(w.dialogs.Messages.last().startsWith(QStringLiteral("El backup del proyecto no fue restaurado")))
        << w.dialogs.Messages.last().toStdString();
}

namespace {

// Not of the database layer and not a standard exception: what any other part of the program
// could throw while the restore runs.
struct NotADatabaseError
{
};

}  // namespace

// Whatever stops the restore, the repository stays as it was, the program goes on, and each box
// shows only once the transaction has ended: a box waits for the user, and on a server the open
// transaction would hold its locks all that time.
TEST_P(RestoreBackup, AnyFailureRollsBackAndShowsItsBoxAfterTheTransaction)
{
    struct Case
    {
        // Also selects the failure to provoke: the test compares this text further down, so a
        // renamed case needs the same change there.
        const char* Name;
        const char* Box;  // the start of the one box shown
    };
    const Case cases[] = {
        {"a row of the file", "El backup del proyecto no fue restaurado; nada fue modificado en el repositorio.\r\n\r\n"
                              "Bloque <<HEADER_OBJECTOCC>>"},
        {"the user's view", "El backup del proyecto no fue restaurado"},
        {"an error of no database kind",
         "El backup del proyecto no fue restaurado\r\n\r\nError inesperado durante la restauración.\r\n\r\n"
         "Nada fue modificado en el repositorio."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString stage = QLatin1String(c.Name);
        ExchangeWorld w(GetParam());
        ASSERT_EQ(w.Problem, QString());
        const QString file = w.backup(w.sampleProject(QStringLiteral("Ventas")), QStringLiteral("ventas.vbk"));
        if (stage == QStringLiteral("a row of the file"))
            damageFirstOccurrence(file);
        w.login(QStringLiteral("ana"));
        // Each database has its own way to refuse an insert from a trigger. It is created after
        // the backup and the login, so it affects only what comes later.
        if (stage == QStringLiteral("the user's view"))
            w.exec(GetParam() ? QStringLiteral("CREATE TRIGGER refuse_view BEFORE INSERT ON dbUserDatabase FOR EACH ROW "
                                               "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'")
                              : QStringLiteral("CREATE TRIGGER refuse_view BEFORE INSERT ON dbUserDatabase "
                                               "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        AdoConnection& connection = *w.services().pConnection;
        QList<bool> openAtBox;
        // Notes for each box whether the transaction was still open at that moment; the list must
        // end as a single false.
        w.dialogs.OnMessage = [&](const QString&) { openAtBox << connection.InTransaction(); };
        // Taken after the login and the trigger, so neither counts as a change made by the
        // restore.
        const QString before = vimotest::dumpRepository(connection.database());
        const int nodes = w.mdi().treProcessExplorer->topLevelItemCount();

        QString status;
        bool opened = false;
        vimotest::onModal<TfrmImportBackup>(&w.mdi(), [&](TfrmImportBackup* d) {
            opened = true;
            EXPECT_TRUE(vimotest::activate(d));
            exchangetest::answerFileDialog(d, file);
            QTest::mouseClick(d->lblFilename, Qt::LeftButton, {}, QPoint(5, 5));
            EXPECT_TRUE(vimotest::activate(d));
            QMetaObject::Connection thrower;
            // The slot runs inside the call that moves the bar, so the exception comes out in the
            // middle of the restore, at the first new value of 3 or more. In the other cases the
            // connection stays empty and disconnecting it does nothing.
            if (stage == QStringLiteral("an error of no database kind"))
                thrower = QObject::connect(d->barExecution, &QProgressBar::valueChanged, d, [](int pValue) {
                    if (pValue >= 3)
                        throw NotADatabaseError{};
                });
            QTest::mouseClick(d->btnBigSave, Qt::LeftButton);
            QObject::disconnect(thrower);
            status = d->pnlMessage->text();
            EXPECT_TRUE(d->actSave->isEnabled() && d->actClose->isEnabled());
            QTest::keyClick(d, Qt::Key_Escape);
        });
        QTest::mouseClick(w.ribbonButton(QStringLiteral("btnBackupRestore")), Qt::LeftButton);
        QTest::qWait(20);
        ASSERT_TRUE(opened);
        // The handler refers to openAtBox, which is destroyed before the world, so it is removed
        // while both still exist.
        w.dialogs.OnMessage = {};
        EXPECT_EQ(status, QStringLiteral("   El backup del proyecto no fue restaurado"));
        // Compared inside EXPECT_TRUE so that a failure prints the short text and not two whole
        // dumps.
        EXPECT_TRUE(vimotest::dumpRepository(connection.database()) == before) << "the repository changed";
        EXPECT_EQ(w.mdi().treProcessExplorer->topLevelItemCount(), nodes);
        EXPECT_FALSE(connection.InTransaction());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        ASSERT_EQ(w.dialogs.Messages.size(), 1) << w.dialogs.Messages.join(u'|').toStdString();
        EXPECT_TRUE(w.dialogs.Messages.front().startsWith(QString::fromUtf8(c.Box)))
            << w.dialogs.Messages.front().toStdString();
        EXPECT_EQ(openAtBox, QList<bool>{false});
    }
}

TEST(RestoreBackupDialog, CancelledChoicesKeepTheEarlierFile)
{
    ExchangeWorld w(false);
    ASSERT_EQ(w.Problem, QString());
    const QString file = w.backup(w.sampleProject(QStringLiteral("Ventas")), QStringLiteral("ventas.vbk"));
    w.login(QStringLiteral("mvimo"));
    struct Steps
    {
        // Each flag starts as the opposite of the value expected below, so a step that did not run
        // shows up as a failure.
        bool saveAfterFirstCancel = true;
        QString statusAfterFirstCancel;
        bool saveAfterRead = false;
        bool saveAfterSecondCancel = false;
        QString projectAfterSecondCancel;
        QString statusAfterSecondCancel;
    } s;
    bool opened = false;
    vimotest::onModal<TfrmImportBackup>(&w.mdi(), [&](TfrmImportBackup* d) {
        opened = true;
        EXPECT_TRUE(vimotest::activate(d));
        const auto choose = [&](const QString& pName) {
            exchangetest::answerFileDialog(d, pName);
            QTest::mouseClick(d->btnChange, Qt::LeftButton);
            EXPECT_TRUE(vimotest::activate(d));
        };
        // An empty name stands for a cancelled file dialog. At this point no file has been chosen,
        // so saving must stay disabled.
        choose(QString());
        s.saveAfterFirstCancel = d->actSave->isEnabled();
        s.statusAfterFirstCancel = d->pnlMessage->text();
        choose(file);
        s.saveAfterRead = d->actSave->isEnabled();
        // Cleared on purpose: finding "Proyecto: Ventas" after the second cancel proves that the
        // dialog fills in the earlier file's data again, and does not merely leave the old text
        // standing.
        d->txtFileProjectName->clear();
        choose(QString());
        s.saveAfterSecondCancel = d->actSave->isEnabled();
        s.projectAfterSecondCancel = d->txtFileProjectName->text();
        s.statusAfterSecondCancel = d->pnlMessage->text();
        QTest::keyClick(d, Qt::Key_Escape);
    });
    QTest::mouseClick(w.ribbonButton(QStringLiteral("btnBackupRestore")), Qt::LeftButton);
    QTest::qWait(20);
    ASSERT_TRUE(opened);
    EXPECT_FALSE(s.saveAfterFirstCancel);
    EXPECT_EQ(s.statusAfterFirstCancel, QStringLiteral("   Por favor, defina el archivo de backup a restaurar"));
    EXPECT_TRUE(s.saveAfterRead);
    EXPECT_TRUE(s.saveAfterSecondCancel);
    EXPECT_EQ(s.projectAfterSecondCancel, QStringLiteral("Proyecto: Ventas"));
    EXPECT_EQ(s.statusAfterSecondCancel, QStringLiteral("   Restauración del archivo de backup habilitada"));
    // Closing lets go of the file.
    EXPECT_FALSE(w.mdi().frmImportBackup->FileImport.FileOpen);
}
