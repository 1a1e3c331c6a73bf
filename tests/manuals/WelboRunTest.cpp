// Runs of the Welbo manual dialog on its own (the main window's picture export replaced by a
// hook): abort, a target that cannot be written, a message box during the run, the state each
// run starts with, an empty subprocess and the manual from the MariaDB server.

#include "manuals/FormExportManualWelbo.h"
#include "manuals/WelboDocument.h"
#include "manuals/WelboWorld.h"
#include "support/ModalSupport.h"
#include "support/OfficeTools.h"
#include "support/TestEnv.h"
#include "util/kfgDialogs.h"
#include "util/kfgSettings.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QJsonArray>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <stdexcept>

using vimotest::DbBackend;
using welbotest::WelboWorld;

namespace {

// The dialog shown on the world's subprocess with a target in a fresh folder; the picture of
// section 1 fails unless a test gives its own hook.
struct RunDialog
{
    // The dialog takes a pointer to the world's services, so the world has to outlive it. The
    // tests declare the world first, which makes the dialog go before it. Target folder, model and
    // picture hook are set before show and activate, because activating an idle dialog proposes a
    // file name from the model.
    RunDialog(WelboWorld& pWorld, const QString& pModel) : dialog(&pWorld.Services)
    {
        // The trailing slash lets the tests append a file name straight to the folder, as in
        // folder + "blocker".
        folder = vimotest::newTempDir() + QLatin1Char('/');
        dialog.SaveFileName = folder;
        dialog.ModelID = pModel;
        dialog.OnExportModelImage = [](AdoQuery*, const QString&, const QString&, const QString&, const QString&, int) {
            return false;
        };
        dialog.show();
        vimotest::activate(&dialog);
    }
    // The user clicks the create button.
    void publish() { QTest::mouseClick(dialog.btnPublish2, Qt::LeftButton); }
    // QDir::Files leaves subfolders out and the entries come sorted by name, so a folder that
    // blocks the target does not appear in the list, while a plain file used for the same purpose
    // does.
    QStringList files() const { return QDir(folder).entryList(QDir::Files); }

    TfrmExportManualWelbo dialog;
    QString folder;
};

// The date as it ends a proposed file name: 5 March 2024 gives "2024.03.05". Expected names are
// put together with it at run time, since the dialog stamps the current day.
QString runToday()
{
    return QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd"));
}

}  // namespace

// The abort click comes from inside the progress hook, which the run calls while publish() is
// still on the stack. When publish() returns the run is over and its results can be checked
// without waiting.
TEST(WelboRun, AbortBeforeSection3DropsTheDocument)
{
    WelboWorld world(DbBackend::SQLite);
    // ASSERT leaves the test at once, so no dialog is built on a world that reported a problem,
    // and the reason is printed.
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    RunDialog run(world, world.sub);
    // The user clicks Abort while section 1 is being written.
    run.dialog.OnShowProgress = [&](const QString& pText, int) {
        // The blank after the 1 matters: without it the texts of topics 10 to 13 would match as
        // well and click again.
        if (pText.startsWith(QStringLiteral("Criando tópico 1 ")))
            QTest::mouseClick(run.dialog.btnAbort, Qt::LeftButton);
    };
    run.publish();
    EXPECT_TRUE(run.files().isEmpty());
    EXPECT_EQ(world.messages.texts, QStringList({" Criación de documentación Word abortada "}));
    EXPECT_TRUE(run.dialog.DocumentFile.isEmpty());
    // isHidden() asks whether the button itself was hidden. isVisible() would also be false if
    // just the dialog around it had been closed.
    EXPECT_TRUE(run.dialog.btnAbort->isHidden());
}

// A path below a plain file cannot be created on any platform, so the save fails without relying
// on permissions. The run is expected to warn, offer one second name, warn again and give up.
TEST(WelboRun, ATargetThatCannotBeWrittenIsAFailedRun)
{
    WelboWorld world(DbBackend::SQLite);
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    RunDialog run(world, world.sub);
    // The target's folder is a file; the second chance keeps the name (the user cancels).
    const QString blocker = run.folder + QStringLiteral("blocker");
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    run.dialog.SaveFileName = blocker + QStringLiteral("/manual.docx");
    // SaveFileName has to be assigned before this call. The warnings expected below carry that
    // path, which shows that the run took it as its target.
    run.dialog.FSetTarget(false);
    int chances = 0;
    // An empty string from the runner stands for a cancelled dialog. The runner is installed
    // globally and captures a local counter, so it is taken out again right after the run.
    kfgSetFileDialogRunner([&](QFileDialog*) {
        ++chances;
        return QString();
    });
    run.publish();
    kfgSetFileDialogRunner(nullptr);
    const QString warning = QStringLiteral(" CREAR DOCUMENTACIÓN MS-WORD \r\n \r\n Word no puede \r\n \r\n grabar el documento \r\n \r\n ") +
                            blocker + QStringLiteral("/manual.docx");
    // The same text twice: once for the first attempt and once for the attempt after the cancelled
    // dialog, which still has the old name. Exactly one dialog in between shows that the run does
    // not keep asking.
    EXPECT_EQ(world.messages.texts, QStringList({warning, warning}));
    EXPECT_EQ(chances, 1);
    EXPECT_EQ(run.files(), QStringList({"blocker"}));
    EXPECT_TRUE(run.dialog.DocumentFile.isEmpty());
}

// Follows the fallback when the save dialog throws: the first save fails and warns, the dialog
// breaks, and the run tries the standard name in the folder of the failed target. If that works, a
// box says so and the run counts as done; if not, a second warning names the standard path and no
// success message follows.
TEST(WelboRun, AnErrorInTheSaveStepSavesUnderTheStandardNameBeforeSayingSo)
{
    WelboWorld world(DbBackend::SQLite);
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    const QString warning =
        QStringLiteral(" CREAR DOCUMENTACIÓN MS-WORD \r\n \r\n Word no puede \r\n \r\n grabar el documento \r\n \r\n ");
    const QString standard = QStringLiteral(" CREAR DOCUMENTACIÓN MS-WORD \r\n \r\n Nombre del archivo inválido \r\n \r\n el "
                                            "documento grabado con nombre estándar ");
    const QString standardName = QStringLiteral("PV.01_Revisão_Rev. 3_") + runToday() + QStringLiteral(".docx");
    // The first save fails on the target; the save dialog offered for a second name breaks.
    const struct
    {
        // Printed with a failed expectation to tell which case it was.
        const char* Name;
        const char* Target;   // below the run's folder; its first part is made a folder or a file
        bool Folder;
        bool Saved;
    } cases[] = {
        {"the standard name can be written", "manual.docx", true, true},
        {"the standard name cannot be written either", "blocker/manual.docx", false, false},
    };
    // In the first case "manual.docx" exists as a folder, so no file can take that name, but the
    // standard name fits beside it. In the second, "blocker" is a file, so neither
    // "blocker/manual.docx" nor the standard name below "blocker" can be written.
    for (const auto& c : cases) {
        // The world and its recorded messages are shared by both cases, while the dialog and its
        // folder are new for each.
        world.messages.texts.clear();
        RunDialog run(world, world.sub);
        // Takes the part before the first slash: "blocker/manual.docx" gives "blocker", and
        // "manual.docx" gives itself.
        const QString blocker = run.folder + QString::fromLatin1(c.Target).section(u'/', 0, 0);
        if (c.Folder) {
            ASSERT_TRUE(QDir().mkpath(blocker));
        } else {
            ASSERT_TRUE(officetest::writeFile(blocker, "x"));
        }
        run.dialog.SaveFileName = run.folder + QString::fromLatin1(c.Target);
        run.dialog.FSetTarget(false);
        // The return type has to be spelled out: a body that just throws would be deduced as void
        // and would not fit the runner.
        kfgSetFileDialogRunner([](QFileDialog*) -> QString { throw std::runtime_error("the save dialog broke"); });
        // What was on disk when each box was shown.
        QStringList onDisk;
        // Adds one entry per closed box, so entry 0 belongs to the first warning and entry 1 to
        // the standard-name box. The hook refers to locals of this loop pass but hangs on the
        // world, which lives longer, hence the reset after the run.
        world.messages.OnClosed = [&] { onDisk << run.files().join(u','); };
        run.publish();
        world.messages.OnClosed = {};
        kfgSetFileDialogRunner(nullptr);
        const QString first = warning + run.folder + QString::fromLatin1(c.Target);
        if (c.Saved) {
            EXPECT_EQ(world.messages.texts, QStringList({first, standard, QStringLiteral("Manual de processos criado")}))
                << c.Name;
            // The standard-name box comes once the document is there.
            EXPECT_EQ(onDisk.value(1), standardName) << c.Name;
            EXPECT_EQ(run.dialog.DocumentFile, run.folder + standardName) << c.Name;
            EXPECT_EQ(run.dialog.lblFile->text(), standardName) << c.Name;
        } else {
            EXPECT_EQ(world.messages.texts, QStringList({first, warning + blocker + u'/' + standardName})) << c.Name;
            EXPECT_TRUE(run.dialog.DocumentFile.isEmpty()) << c.Name;
        }
        // In the saved case the folder called "manual.docx" is still there but is not listed, as
        // files() skips folders.
        EXPECT_EQ(run.files(), (c.Saved ? QStringList({standardName}) : QStringList({"blocker"}))) << c.Name;
    }
}

// Activating the dialog has two outcomes: during a run it must leave the target alone, and when
// idle it replaces the name with a proposed one. Both are checked on the same dialog, with a name
// that differs from the proposal so that a replacement would show.
TEST(WelboRun, AMessageBoxDuringTheRunKeepsTheChosenTarget)
{
    WelboWorld world(DbBackend::SQLite);
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    RunDialog run(world, world.sub);
    // The user chose a name of his own.
    const QString chosen = run.folder + QStringLiteral("meu manual.docx");
    // Stands in for the save dialog that the target button opens, answering with the chosen path.
    kfgSetFileDialogRunner([&](QFileDialog*) { return chosen; });
    QTest::mouseClick(run.dialog.btnTarget, Qt::LeftButton);
    kfgSetFileDialogRunner(nullptr);
    EXPECT_EQ(run.dialog.lblFile->text(), QStringLiteral("meu manual.docx"));
    // The picture export shows its error box; closing it activates the dialog again.
    run.dialog.OnExportModelImage = [&](AdoQuery*, const QString&, const QString&, const QString&, const QString&, int) {
        // sendEvent() delivers at once, so the dialog has handled the activation before the hook
        // returns and the run goes on to save.
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&run.dialog, &activate);
        return false;
    };
    run.publish();
    EXPECT_EQ(run.files(), QStringList({"meu manual.docx"}));
    EXPECT_EQ(run.dialog.DocumentFile, chosen);
    // Once idle, an activation proposes a free name again.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&run.dialog, &activate);
    EXPECT_EQ(run.dialog.lblFile->text(), QStringLiteral("PV.01_Revisão_Rev. 3_") + runToday() + QStringLiteral(".docx"));
}

// Two runs on one dialog. The first leaves an input count of 3 and a control text behind, so the
// second would show at its start if anything had been carried over.
TEST(WelboRun, EveryRunStartsWithFreshControlTextsAndInputCount)
{
    WelboWorld world(DbBackend::SQLite);
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    RunDialog run(world, world.sub);
    QStringList seen;
    run.dialog.OnShowProgress = [&](const QString& pText, int) {
        // Compares the whole text, blanks included, to take one sample at the start of a run. "0|"
        // means a count of 0 and an empty control text.
        if (pText == QStringLiteral(" Iniciando aplicación Word "))
            seen << QString::number(run.dialog.InputCount) + QLatin1Char('|') + run.dialog.ControlText[1];
    };
    run.publish();
    EXPECT_EQ(run.dialog.InputCount, 3);
    EXPECT_EQ(run.dialog.ControlText[1], QStringLiteral("A partir de 01/02/2024"));
    // The second run is of a subprocess with outputs only: they are numbered from 6.1.
    run.dialog.ModelID = world.subOutputsOnly;
    // The model has changed since the last proposal; the activation lets the idle dialog propose a
    // name for the new one before the second run.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&run.dialog, &activate);
    run.publish();
    EXPECT_EQ(seen, QStringList({"0|", "0|"}));
    QString problem;
    const QJsonObject document = welbotest::readManual(run.dialog.DocumentFile, &problem);
    ASSERT_FALSE(document.isEmpty()) << problem.toStdString();
    QStringList outputs;
    for (const QJsonValue table : document.value(QStringLiteral("tables")).toArray()) {
        const QJsonArray rows = table.toObject().value(QStringLiteral("rows")).toArray();
        // The outputs table is found by its shape and heading, not by its position: three columns
        // with "Saídas" as the second heading. The size checks come first so that the cell index
        // stays in range.
        if (rows.size() > 1 && rows[0].toArray().size() == 3 && rows[0].toArray()[1].toString() == QStringLiteral("Saídas"))
            for (int r = 1; r < rows.size(); ++r)
                outputs << rows[r].toArray()[0].toString() + QLatin1Char(' ') + rows[r].toArray()[1].toString();
    }
    EXPECT_EQ(outputs, QStringList({"6.1 Boleto", "6.2 Relatório"}));
}

// Escape must not cut the run short: the success message is the sole one, one file is there, and
// the dialog is gone by the time publish() returns.
TEST(WelboRun, EscapeDuringARunClosesTheDialogOnceTheManualIsSaved)
{
    WelboWorld world(DbBackend::SQLite);
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    RunDialog run(world, world.sub);
    run.dialog.OnShowProgress = [&](const QString& pText, int) {
        if (pText.startsWith(QStringLiteral("Criando tópico 7 ")))
            QTest::keyClick(&run.dialog, Qt::Key_Escape);
    };
    run.publish();
    EXPECT_FALSE(run.dialog.isVisible());
    EXPECT_EQ(run.files().size(), 1);
    EXPECT_EQ(world.messages.texts, QStringList({"Manual de processos criado"}));
}

TEST(WelboRun, TheSourceAndTheButtonsBesideTheRun)
{
    WelboWorld world(DbBackend::SQLite);
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    RunDialog run(world, world.sub);
    officetest::OpenRecorder opened;
    // View before any run: the warning, nothing opened.
    EXPECT_FALSE(run.dialog.btnView2->isEnabled());
    // The button is disabled until then and a disabled button ignores clicks. Enabling its action
    // by hand lets the click reach the code that warns about a missing document.
    run.dialog.actView->setEnabled(true);
    QTest::mouseClick(run.dialog.btnView2, Qt::LeftButton);
    EXPECT_EQ(world.messages.texts.value(0),
              QStringLiteral(" CREAR DOCUMENTACIÓN MS-WORD \r\n \r\n Word no puede \r\n \r\n abrir el documento \r\n \r\n "));
    EXPECT_TRUE(opened.Opened.isEmpty());
    // F1 opens the help site the installation sets.
    kfgIniWriteString(QStringLiteral("Help"), QStringLiteral("BaseAddress"), QStringLiteral("https://help.test/es/"));
    QTest::keyClick(&run.dialog, Qt::Key_F1);
    // The list was empty after the view click, so this one entry comes from F1.
    EXPECT_EQ(opened.Opened.size(), 1);

    // A scope without a project is refused with the message; a project alone leaves group and
    // model undefined.
    world.messages.texts.clear();
    // An empty project id is enough for a refusal, even though group and model are given.
    EXPECT_FALSE(run.dialog.cSetSource(QString(), world.groupId, 2, world.sub));
    EXPECT_EQ(world.messages.texts,
              QStringList({" CREAR PRESENTACIÓN MS-POWERPOINT \r\n \r\n Sistema no puede \r\n \r\n exportar sin una fuente "}));
    EXPECT_EQ(run.dialog.DatabaseName, QStringLiteral("NOT DEFINED"));
    // The same ids are passed here and in the call with 2 below. With -2 the group and model ids
    // are ignored and the model ends up empty; with 2 both are taken over and their names are
    // read.
    EXPECT_TRUE(run.dialog.cSetSource(world.projectId, world.groupId, -2, world.sub));
    EXPECT_EQ(run.dialog.DatabaseName, QStringLiteral("Welbo"));
    EXPECT_EQ(run.dialog.GroupName, QStringLiteral("NOT DEFINED"));
    EXPECT_TRUE(run.dialog.ModelID.isEmpty());
    EXPECT_TRUE(run.dialog.cSetSource(world.projectId, world.groupId, 2, world.sub));
    EXPECT_EQ(run.dialog.GroupName, QStringLiteral("Processos"));
    EXPECT_EQ(run.dialog.ModelName, QStringLiteral("PV.01 Subprocesso de faturamento"));
    EXPECT_EQ(run.dialog.ModelID, world.sub);
}

// A subprocess without anything: every table of sections 2 to 13 shows its "Não se aplica" row.
class WelboRunBackends : public ::testing::TestWithParam<DbBackend>
{
};

// Runs once per database. The expected rows are compared as one ordered list, so a missing, extra
// or moved placeholder fails.
TEST_P(WelboRunBackends, AnEmptySubprocessGivesNotApplicableRows)
{
    WelboWorld world(GetParam());
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    RunDialog run(world, world.subNoProcess);
    run.publish();
    ASSERT_EQ(world.messages.texts, QStringList({"Manual de processos criado"}));
    QString problem;
    const QJsonObject document = welbotest::readManual(run.dialog.DocumentFile, &problem);
    ASSERT_FALSE(document.isEmpty()) << problem.toStdString();
    QStringList placeholders;
    int bars = 0;
    for (const QJsonValue table : document.value(QStringLiteral("tables")).toArray()) {
        const QJsonArray rows = table.toObject().value(QStringLiteral("rows")).toArray();
        // A title bar is recognised as a table of a single cell whose text starts with a digit,
        // the section number.
        if (rows.size() == 1 && rows[0].toArray().size() == 1 && rows[0].toArray()[0].toString().front().isDigit())
            ++bars;
        for (const QJsonValue row : rows) {
            QStringList cells;
            for (const QJsonValue cell : row.toArray())
                cells << cell.toString();
            // Compares whole cells, so a longer text that merely includes the phrase does not
            // count. Joined with bars, "|Não se aplica|||" is a row of five cells with the phrase
            // in the second.
            if (cells.contains(QStringLiteral("Não se aplica")))
                placeholders << cells.join(QLatin1Char('|'));
        }
    }
    // No picture, so no section 1: twelve title bars.
    EXPECT_EQ(bars, 12);
    // Control texts (five, two and two), areas, interfaces, then the twelve content tables; a
    // short placeholder row leaves its last cells empty.
    const QString n = QStringLiteral("Não se aplica");
    EXPECT_EQ(placeholders,
              QStringList({n + "|" + n + "|" + n + "|" + n + "|" + n, n + "|" + n, n, n, n + "|" + n, "|" + n + "|",
                           "|" + n + "|||", "|" + n + "||", "|" + n + "|", "|" + n + "|", "|" + n + "|", "|" + n + "|",
                           "|" + n, "|" + n + "|", "|" + n + "|", "|" + n + "|", "|" + n + "|"}))
        << placeholders.join(QStringLiteral(" / ")).toStdString();
    const QStringList base = {QStringLiteral("Sem_Rev_Não_Preenchida_") + runToday() + QStringLiteral(".docx")};
    EXPECT_EQ(run.files(), base);
}

// Checks that both databases give the same manual: the same roles in the same order with their
// authority, and the same link targets.
TEST_P(WelboRunBackends, TheSubprocessManualFromEitherDatabase)
{
    WelboWorld world(GetParam());
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    RunDialog run(world, world.sub);
    run.publish();
    ASSERT_EQ(world.messages.texts, QStringList({"Manual de processos criado"}));
    QString problem;
    const QJsonObject document = welbotest::readManual(run.dialog.DocumentFile, &problem);
    ASSERT_FALSE(document.isEmpty()) << problem.toStdString();
    QStringList authority, links;
    for (const QJsonValue table : document.value(QStringLiteral("tables")).toArray()) {
        const QJsonArray rows = table.toObject().value(QStringLiteral("rows")).toArray();
        // Picks the authority table by its three columns and the heading "Cargo"; row 0 is that
        // heading, so reading starts at row 1.
        if (rows.isEmpty() || rows[0].toArray().size() != 3 || rows[0].toArray()[1].toString() != QStringLiteral("Cargo"))
            continue;
        for (int r = 1; r < rows.size(); ++r)
            authority << rows[r].toArray()[1].toString() + QStringLiteral(" = ") + rows[r].toArray()[2].toString();
    }
    // The blank after "Estagiário =" is an empty authority cell: a role without authority still
    // keeps its row.
    EXPECT_EQ(authority, QStringList({"Analista = Sem nome.", "Diretor = Alçada total", "Estagiário = ",
                                      "Gerente = Alçada até 10 mil: Aprova pedidos."}));
    for (const QJsonValue link : document.value(QStringLiteral("hyperlinks")).toArray())
        links << link.toObject().value(QStringLiteral("target")).toString();
    EXPECT_EQ(links, QStringList({"https://b.example/x", "https://a.example", "http://c.example/'q'", "https://1.example",
                                  "https://2.example", "mailto:x@example.org"}));
    EXPECT_EQ(document.value(QStringLiteral("custom")).toArray().size(), 15);
    EXPECT_FALSE(document.value(QStringLiteral("marker")).toBool());
}

// Creates both tests for each backend. The function supplies the end of the test name, which
// GoogleTest requires to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Backends, WelboRunBackends, ::testing::Values(DbBackend::SQLite, DbBackend::MariaDB),
                         [](const auto& pInfo) { return std::string(vimotest::dbBackendName(pInfo.param)); });
