// The Word, PowerPoint and Visio dialogs as a user meets them: opened by the ribbon's commands
// on a project, a group and a model node of the main window's explorer, driven with the mouse
// and the keys, on SQLite and on the MariaDB test server.
#include "app/ModelOpenWorld.h"
#include "export/ExportDialogFixture.h"

#include "officeexport/FormExportPowerpoint.h"
#include "officeexport/FormExportVisio.h"
#include "officeexport/FormExportWord.h"
#include "support/LateWriter.h"
#include "support/ModalSupport.h"
#include "support/OfficeTools.h"
#include "support/PptxDump.h"
#include "support/SnapshotKill.h"
#include "support/WordTools.h"
#include "util/kfgConvert.h"
#include "util/kfgDialogs.h"
#include "util/kfgFolders.h"
#include "util/kfgSettings.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QJsonArray>
#include <QImage>
#include <QLabel>
#include <QMap>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

using exportdialogtest::dialogPicture;
using modelopentest::Backend;

const QString wordDone =
    QStringLiteral(" CREAR DOCUMENTACIÓN MS-WORD \r\n \r\n Documentación de Procesos \r\n \r\n fue creada con éxito ");

// What a test saw of a dialog while it was shown.
struct DialogSeen
{
    bool shown = false;
    QList<bool> enabled;   // project, group, model list, single model
    QString checked;
    QString scope, file, path;
    QString databaseName, groupName, modelName;
};

class ExportDialogs : public ::testing::TestWithParam<Backend>
{
protected:
    void SetUp() override
    {
        // The cases of one process share its program folder: each starts without stored folders
        // and without files in the dialogs' own folders.
        clearFolders();
        const QString problem = Env.create(QStringLiteral("ana"), QStringLiteral("pc-ana"));
        ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    }
    void TearDown() override
    {
        kfgSetFileDialogRunner({});
        clearFolders();
    }
    static void clearFolders()
    {
        for (const char* section : {"Export.Word", "Export.Powerpoint", "Export.Visio"})
            kfgIniWriteString(QLatin1String(section), QStringLiteral("LastPath"), QString());
        for (const char* folder : {"MS Word", "MS Powerpoint", "MS Visio"})
            QDir(kfgProgramFolder() + QLatin1String(folder)).removeRecursively();
    }

    TfrmMDI& mdi() { return *Env.first().Window; }

    void ribbon(const char* pAction) { exportdialogtest::ribbonClick(mdi(), pAction); }

    // Opens the dialog from the ribbon on the explorer's selection, keeps what it shows, runs
    // pSteps in it and closes it with Escape.
    template <typename Dialog>
    DialogSeen open(const char* pAction, const std::function<void(Dialog*)>& pSteps = {})
    {
        DialogSeen seen;
        QObject owner;
        vimotest::onModal<Dialog>(&owner, [&](Dialog* pDialog) {
            vimotest::activate(pDialog);
            seen.shown = true;
            for (QRadioButton* radio : {pDialog->rdbDatabase, pDialog->rdbGroup, pDialog->rdbModelList, pDialog->rdbModelSingle}) {
                seen.enabled << radio->isEnabled();
                if (radio->isChecked())
                    seen.checked = radio->objectName();
            }
            seen.scope = pDialog->lblScope->toPlainText();
            seen.file = pDialog->lblFile->toPlainText();
            seen.path = pDialog->lblPath->toPlainText();
            seen.databaseName = pDialog->DatabaseName;
            seen.groupName = pDialog->GroupName;
            seen.modelName = pDialog->ModelName;
            if (pSteps)
                pSteps(pDialog);
            QTest::keyClick(pDialog, Qt::Key_Escape);
        });
        ribbon(pAction);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << pAction;
        return seen;
    }

    modelopentest::World Env{GetParam()};
};

// The models' headings of a Word document, as an independent reader finds them; the reader's
// problem in their place when it could not read the file.
QStringList wordModelHeadings(const QString& pFile)
{
    QString problem;
    const QJsonObject document = wordtest::readDocx(pFile, &problem);
    if (!problem.isEmpty())
        return {problem};
    QStringList models;
    for (const QJsonValue paragraph : document[QStringLiteral("paragraphs")].toArray())
        if (paragraph.toObject()[QStringLiteral("text")].toString().startsWith(QStringLiteral("MODELO: ")))
            models << paragraph.toObject()[QStringLiteral("text")].toString();
    return models;
}

}  // namespace

TEST_P(ExportDialogs, ScopesNamesAndProposedFilePerNode)
{
    const QString today = kfgTimeStampPrefix();
    const QString folder = kfgProgramFolder() + QStringLiteral("MS Word/");
    ASSERT_TRUE(Env.first().click(QStringLiteral("D1")));
    DialogSeen project = open<TfrmExportWord>("actExportWord", [](TfrmExportWord* pDialog) {
        dialogPicture(pDialog, QStringLiteral("export_word_dialog.png"));
    });
    ASSERT_TRUE(project.shown);
    EXPECT_EQ(project.enabled, QList<bool>({true, false, false, false}));
    EXPECT_EQ(project.checked, QStringLiteral("rdbDatabase"));
    EXPECT_EQ(project.scope, QStringLiteral("Project"));
    EXPECT_EQ(project.groupName, QStringLiteral("NOT DEFINED"));
    EXPECT_EQ(project.modelName, QStringLiteral("NOT DEFINED"));
    EXPECT_EQ(project.file, today + QStringLiteral("Project.docx"));
    EXPECT_EQ(project.path, folder);

    // A file of that name exists: the next showing proposes " (1)".
    ASSERT_TRUE(officetest::writeFile(folder + today + QStringLiteral("Project.docx"), "taken"));
    ASSERT_TRUE(Env.first().click(QStringLiteral("G1")));
    DialogSeen group = open<TfrmExportPowerpoint>("actExportPowerpoint", [](TfrmExportPowerpoint* pDialog) {
        dialogPicture(pDialog, QStringLiteral("export_powerpoint_dialog.png"));
    });
    EXPECT_EQ(group.enabled, QList<bool>({true, true, false, false}));
    EXPECT_EQ(group.checked, QStringLiteral("rdbGroup"));
    EXPECT_EQ(group.scope, QStringLiteral("Sales"));
    EXPECT_EQ(group.modelName, QStringLiteral("NOT DEFINED"));
    EXPECT_EQ(group.file, today + QStringLiteral("Project.pptx"));
    DialogSeen again = open<TfrmExportWord>("actExportWord");
    EXPECT_EQ(again.file, today + QStringLiteral("Project (1).docx"));

    ASSERT_TRUE(Env.first().click(QStringLiteral("M1")));
    DialogSeen model = open<TfrmExportVisio>("actExportVisio", [](TfrmExportVisio* pDialog) {
        dialogPicture(pDialog, QStringLiteral("export_visio_dialog.png"));
        // The user picks the single model: its name stays shown.
        QTest::mouseClick(pDialog->rdbModelSingle, Qt::LeftButton);
        EXPECT_EQ(pDialog->lblScope->toPlainText(), QStringLiteral("Order handling"));
        QTest::mouseClick(pDialog->rdbDatabase, Qt::LeftButton);
        EXPECT_EQ(pDialog->lblScope->toPlainText(), QStringLiteral("Project"));
    });
    EXPECT_EQ(model.enabled, QList<bool>({true, true, true, true}));
    EXPECT_EQ(model.checked, QStringLiteral("rdbModelList"));
    EXPECT_EQ(model.scope, QStringLiteral("Order handling"));
    EXPECT_EQ(model.file, today + QStringLiteral("Project.vsdx"));
    EXPECT_EQ(model.path, kfgProgramFolder() + QStringLiteral("MS Visio/"));
    EXPECT_TRUE(Env.Messages.isEmpty()) << Env.Messages.join(u'|').toStdString();
}

TEST_P(ExportDialogs, WithoutAProjectNoDialogOpens)
{
    QObject owner;
    bool shown = false;
    vimotest::onModal<TfrmExportWord>(&owner, [&](TfrmExportWord* pDialog) {
        shown = true;
        pDialog->close();
    });
    // With no node chosen the ribbon keeps the command off; its own check still refuses.
    mdi().ExplorerServices.ProcessExplorer.ProjectID.clear();
    mdi().actExportWordExecute(nullptr);
    QApplication::processEvents();
    EXPECT_FALSE(shown);
    EXPECT_EQ(Env.Messages,
              QStringList({" CREAR DOCUMENTACIÓN MS-WORD \r\n \r\n Sistema no puede \r\n \r\n exportar sin una fuente "}));
}

TEST_P(ExportDialogs, F2WritesTheDocumentAndTheNextShowingProposesItsFolder)
{
    const QString chosenFolder = vimotest::newTempDir() + QStringLiteral("/Informes");
    ASSERT_TRUE(QDir().mkpath(chosenFolder));
    kfgSetFileDialogRunner([&](QFileDialog*) { return chosenFolder + QStringLiteral("/analisis.doc"); });
    ASSERT_TRUE(Env.first().click(QStringLiteral("D1")));
    ASSERT_TRUE(Env.first().click(QStringLiteral("M1")));
    QString lastFile;
    bool openEnabled = false;
    open<TfrmExportWord>("actExportWord", [&](TfrmExportWord* pDialog) {
        EXPECT_FALSE(pDialog->actOpen->isEnabled());
        // The file chosen in the save dialog gets the extension that is written.
        QTest::mouseClick(pDialog->btnTarget, Qt::LeftButton);
        EXPECT_EQ(pDialog->lblFile->toPlainText(), QStringLiteral("analisis.docx"));
        QTest::keyClick(pDialog, Qt::Key_F2);
        lastFile = pDialog->LastFile;
        openEnabled = pDialog->actOpen->isEnabled();
        EXPECT_FALSE(pDialog->barDiagrams->isVisible());
        EXPECT_TRUE(pDialog->btnSaveBig->isVisible());
        EXPECT_FALSE(pDialog->btnAbortBig->isVisible());
        // "Mostrar documento" hands the document to the desktop's program.
        officetest::OpenRecorder desktop;
        QTest::mouseClick(pDialog->btnOpenBig, Qt::LeftButton);
        EXPECT_EQ(desktop.Opened, QList<QUrl>({QUrl::fromLocalFile(pDialog->LastFile)}));
    });
    EXPECT_EQ(lastFile, chosenFolder + QStringLiteral("/analisis.docx"));
    EXPECT_TRUE(openEnabled);
    EXPECT_TRUE(QFileInfo::exists(lastFile));
    EXPECT_EQ(Env.Messages, QStringList({wordDone}));
    EXPECT_EQ(kfgIniReadString(QStringLiteral("Export.Word"), QStringLiteral("LastPath")), chosenFolder + u'/');
    QString problem;
    const QJsonObject document = wordtest::readDocx(lastFile, &problem);
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    EXPECT_EQ(document[QStringLiteral("anchors")].toArray().size(), 1);
    // The next showing proposes a fresh name in that folder.
    const DialogSeen next = open<TfrmExportWord>("actExportWord");
    EXPECT_EQ(next.path, chosenFolder + u'/');
    EXPECT_EQ(next.file, kfgTimeStampPrefix() + QStringLiteral("Project.docx"));
}

TEST_P(ExportDialogs, EachSectionBarStepsThroughItsSection)
{
    ASSERT_TRUE(Env.first().click(QStringLiteral("D1")));
    // Per bar, the share of it filled at each change while it was shown, in percent; the front
    // page's bar as it looked at each.
    QMap<QString, QList<int>> steps;
    QList<QImage> pictures;
    open<TfrmExportWord>("actExportWord", [&](TfrmExportWord* pDialog) {
        // The user ticks the two sections that are off, so that every bar has its section.
        for (QCheckBox* box : {pDialog->ckbIndex, pDialog->ckbAppendix})
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        ASSERT_TRUE(pDialog->ckbIndex->isChecked() && pDialog->ckbAppendix->isChecked());
        for (QProgressBar* bar : pDialog->findChildren<QProgressBar*>()) {
            if (bar == pDialog->barExecution)
                continue;
            QObject::connect(bar, &QProgressBar::valueChanged, pDialog, [&steps, &pictures, bar](int pValue) {
                if (!bar->isVisible())
                    return;
                steps[bar->objectName()] << pValue * 100 / bar->maximum();
                if (bar->objectName() == QLatin1String("barFrontpage") && pValue > 0)
                    pictures << bar->grab().toImage();
            });
        }
        QTest::mouseClick(pDialog->btnSaveBig, Qt::LeftButton);
        for (QProgressBar* bar : pDialog->findChildren<QProgressBar*>())
            EXPECT_FALSE(bar->isVisible()) << bar->objectName().toStdString();
    });
    ASSERT_EQ(Env.Messages, QStringList({wordDone}));
    // The project's two models count one half each.
    const QMap<QString, QList<int>> expected = {
        {QStringLiteral("barFrontpage"), {10, 100}},      {QStringLiteral("barIndex"), {10, 100}},
        {QStringLiteral("barIntroduction"), {10, 100}},   {QStringLiteral("barDiagrams"), {50, 100}},
        {QStringLiteral("barActivities"), {50, 100}},     {QStringLiteral("barConclusions"), {10, 50, 100}},
        {QStringLiteral("barAppendix"), {10, 100}},
    };
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        QList<int> seen = steps.value(it.key());
        seen.removeAll(0);
        EXPECT_EQ(seen, it.value()) << it.key().toStdString();
    }
    // The bar is drawn a tenth full while the front page is written, then full.
    ASSERT_EQ(pictures.size(), 2);
    const QImage& tenth = pictures.first();
    const QImage& full = pictures.last();
    QImage both(tenth.width(), tenth.height() * 2 + 2, QImage::Format_RGB32);
    both.fill(Qt::white);
    QPainter(&both).drawImage(0, 0, tenth);
    QPainter(&both).drawImage(0, tenth.height() + 2, full);
    both.scaled(both.size() * 8).save(QDir(exportdialogtest::dialogPictures()).filePath(QStringLiteral("export_word_section_bar.png")));
    // The columns of the middle row that differ from the empty end of the bar at a tenth.
    const QRgb empty = tenth.pixel(tenth.width() - 4, tenth.height() / 2);
    const auto filled = [empty](const QImage& pBar) {
        int columns = 0;
        for (int x = 2; x < pBar.width() - 2; ++x)
            columns += pBar.pixel(x, pBar.height() / 2) != empty;
        return columns;
    };
    EXPECT_LT(filled(tenth), filled(full) / 3) << filled(tenth) << " of " << filled(full);
    EXPECT_GT(filled(full), pictures.last().width() / 2);
}

TEST_P(ExportDialogs, StopClickedDuringARunSavesThePartAndKeepsTheFolder)
{
    ASSERT_TRUE(Env.first().click(QStringLiteral("D1")));
    const QString stored = kfgIniReadString(QStringLiteral("Export.Word"), QStringLiteral("LastPath"));
    QString target;
    bool openEnabled = true;
    open<TfrmExportWord>("actExportWord", [&](TfrmExportWord* pDialog) {
        pDialog->OnProgress = [pDialog](const QString& pText, int) {
            if (pText == QLatin1String(" Escribiendo el Modelo # 1 / 2")) {
                EXPECT_TRUE(pDialog->btnAbortBig->isVisible());
                EXPECT_FALSE(pDialog->pnlBlock[0]->isEnabled());
                QTest::mouseClick(pDialog->btnAbortBig, Qt::LeftButton);
            }
        };
        target = pDialog->SaveFileName;
        QTest::mouseClick(pDialog->btnSaveBig, Qt::LeftButton);
        openEnabled = pDialog->actOpen->isEnabled();
        EXPECT_TRUE(pDialog->LastFile.isEmpty());
        pDialog->OnProgress = {};
    });
    EXPECT_EQ(Env.Messages, QStringList({" Criación de documentación Word abortada "}));
    EXPECT_FALSE(openEnabled);
    EXPECT_EQ(kfgIniReadString(QStringLiteral("Export.Word"), QStringLiteral("LastPath")), stored);
    EXPECT_EQ(wordModelHeadings(target), QStringList({"MODELO: Order handling"}));
}

TEST_P(ExportDialogs, PresentationThenAFailingSaveKeepsTheLastFile)
{
    const QString good = vimotest::newTempDir() + QStringLiteral("/slides.pptx");
    const QString doomed = vimotest::newTempDir() + QStringLiteral("/soon gone");
    ASSERT_TRUE(QDir().mkpath(doomed));
    QString answer = good;
    kfgSetFileDialogRunner([&](QFileDialog*) { return answer; });
    ASSERT_TRUE(Env.first().click(QStringLiteral("D1")));
    ASSERT_TRUE(Env.first().click(QStringLiteral("G1")));
    open<TfrmExportPowerpoint>("actExportPowerpoint", [&](TfrmExportPowerpoint* pDialog) {
        QTest::mouseClick(pDialog->btnTarget, Qt::LeftButton);
        QTest::keyClick(pDialog, Qt::Key_F2);
        EXPECT_EQ(pDialog->LastFile, good);
        // The next target's folder disappears before the run.
        answer = doomed + QStringLiteral("/slides.pptx");
        QTest::mouseClick(pDialog->btnTarget, Qt::LeftButton);
        ASSERT_TRUE(QDir(doomed).removeRecursively());
        QTest::keyClick(pDialog, Qt::Key_F2);
        EXPECT_EQ(pDialog->LastFile, good);
    });
    ASSERT_EQ(Env.Messages.size(), 2) << Env.Messages.join(u'|').toStdString();
    EXPECT_EQ(Env.Messages[0], QStringLiteral(" CREAR PRESENTACIÓN MS-POWERPOINT \r\n \r\n Presentación con procesos \r\n \r\n "
                                              "fue creada con éxito "));
    EXPECT_TRUE(Env.Messages[1].contains(QStringLiteral("grabar la presentación"))) << Env.Messages[1].toStdString();
    EXPECT_FALSE(QFileInfo::exists(doomed));
    QString problem;
    const QJsonObject slides = officetest::dumpPresentation(good, &problem);
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    // The title slide, the group's section and the two models.
    EXPECT_EQ(slides[QStringLiteral("slides")].toArray().size(), 4);
}

TEST_P(ExportDialogs, TheDrawingRunLeavesTheViewCommandOn)
{
    const QString target = vimotest::newTempDir() + QStringLiteral("/models.vsdx");
    kfgSetFileDialogRunner([&](QFileDialog*) { return target; });
    ASSERT_TRUE(Env.first().click(QStringLiteral("D1")));
    ASSERT_TRUE(Env.first().click(QStringLiteral("M1")));
    open<TfrmExportVisio>("actExportVisio", [&](TfrmExportVisio* pDialog) {
        // "Dibujo existente" without a master, the file dialog cancelled: back to the standard.
        kfgSetFileDialogRunner([](QFileDialog*) { return QString(); });
        QTest::mouseClick(pDialog->rdbMasterExisting, Qt::LeftButton);
        EXPECT_TRUE(pDialog->rdbMasterDefault->isChecked());
        kfgSetFileDialogRunner([&](QFileDialog*) { return target; });
        QTest::mouseClick(pDialog->btnTarget, Qt::LeftButton);
        QTest::mouseClick(pDialog->btnSaveBig, Qt::LeftButton);
        EXPECT_EQ(pDialog->LastFile, target);
        EXPECT_TRUE(pDialog->actOpen->isEnabled());
        EXPECT_EQ(pDialog->pnlMessage->text(), QStringLiteral(" "));
        EXPECT_FALSE(pDialog->barExecution->isVisible());
        officetest::OpenRecorder desktop;
        QTest::mouseClick(pDialog->btnOpenBig, Qt::LeftButton);
        EXPECT_EQ(desktop.Opened, QList<QUrl>({QUrl::fromLocalFile(target)}));
    });
    // The Visio run shows no message of its own when it succeeds.
    EXPECT_TRUE(Env.Messages.isEmpty()) << Env.Messages.join(u'|').toStdString();
    EXPECT_EQ(kfgIniReadString(QStringLiteral("Export.Visio"), QStringLiteral("LastPath")), QFileInfo(target).path() + u'/');
    QString problem;
    const auto xhtml = officetest::run(QStringLiteral("vsd2xhtml"), {target});
    EXPECT_EQ(xhtml.exitCode, 0) << xhtml.errors.toStdString();
    EXPECT_TRUE(xhtml.output.contains(QStringLiteral("Receive order")));
}

// The file's writing, the longest step of a large document, moves the bar from its start to its
// end under the save's text, and only then does the run say it closes Word.
TEST_P(ExportDialogs, TheBarFollowsTheDocumentsFileWhileItIsWritten)
{
    const QString target = vimotest::newTempDir() + QStringLiteral("/analysis.docx");
    kfgSetFileDialogRunner([&](QFileDialog*) { return target; });
    ASSERT_TRUE(Env.first().click(QStringLiteral("D1")));
    QList<QPair<QString, int>> seen;
    QString picture;
    open<TfrmExportWord>("actExportWord", [&](TfrmExportWord* pDialog) {
        pDialog->OnProgress = [&](const QString& pText, int pPosition) {
            seen.append({pDialog->pnlMessage->text(), pDialog->barExecution->value()});
            // The dialog as the user sees it half-way through the file.
            if (picture.isEmpty() && pText == QLatin1String(" Grabando el documento ") && pPosition >= 40 && pPosition < 95)
                picture = dialogPicture(pDialog, QStringLiteral("word-writing-file-%1.png")
                                                     .arg(QLatin1String(modelopentest::backendName(GetParam()))));
        };
        QTest::mouseClick(pDialog->btnTarget, Qt::LeftButton);
        QTest::mouseClick(pDialog->btnSaveBig, Qt::LeftButton);
        pDialog->OnProgress = {};
        EXPECT_EQ(pDialog->LastFile, target);
    });
    const QString saving = QStringLiteral("   Grabando el documento ");
    const QString closing = QStringLiteral("   Cerrando el aplicación Word ");
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < seen.size(); ++i)
        if (seen[i].first == saving) {
            first = first < 0 ? i : first;
            last = i;
        }
    ASSERT_GE(first, 0);
    EXPECT_EQ(seen[first].second, 95) << "the save starts where the run had come";
    QList<int> writing;
    for (qsizetype i = first + 1; i <= last; ++i) {
        EXPECT_EQ(seen[i].first, saving) << "nothing else is said while the file is written";
        writing << seen[i].second;
    }
    ASSERT_GE(writing.size(), 3) << "the bar moves while the file is written";
    EXPECT_LE(writing.first(), 10);
    EXPECT_EQ(writing.last(), 100);
    EXPECT_TRUE(std::is_sorted(writing.begin(), writing.end()));
    ASSERT_LT(last + 1, seen.size());
    EXPECT_EQ(seen[last + 1].first, closing);
    EXPECT_FALSE(picture.isEmpty());
}

// The document's file is written beside the dialog, not inside one of its progress lines: a line of
// the save that waits sees the whole file arrive meanwhile, and the run then ends as ever with a
// document the independent reader reads.
TEST_P(ExportDialogs, TheDocumentsFileIsWrittenWhileTheDialogRunsItsProgressLines)
{
    const QString target = vimotest::newTempDir() + QStringLiteral("/beside.docx");
    kfgSetFileDialogRunner([&](QFileDialog*) { return target; });
    ASSERT_TRUE(Env.first().click(QStringLiteral("D1")));
    bool waited = false, arrived = false;
    open<TfrmExportWord>("actExportWord", [&](TfrmExportWord* pDialog) {
        pDialog->OnProgress = [&](const QString& pText, int pPosition) {
            // The writer's first line (the run's own save line says 95).
            if (waited || pText != QLatin1String(" Grabando el documento ") || pPosition >= 95)
                return;
            waited = true;
            QDeadlineTimer deadline(20000);
            while (!QFileInfo::exists(target) && !deadline.hasExpired())
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            arrived = QFileInfo::exists(target);
        };
        QTest::mouseClick(pDialog->btnTarget, Qt::LeftButton);
        QTest::mouseClick(pDialog->btnSaveBig, Qt::LeftButton);
        pDialog->OnProgress = {};
        EXPECT_EQ(pDialog->LastFile, target);
    });
    ASSERT_TRUE(waited);
    EXPECT_TRUE(arrived) << "the file was written inside the progress line";
    EXPECT_EQ(Env.Messages, QStringList({wordDone}));
    EXPECT_EQ(wordModelHeadings(target), QStringList({"MODELO: Order handling", "MODELO: Returns"}));
}

// Another user renames the project and its group once the dialog shows their names, before the
// run: the title slide names the project, and its subtitle the group, as the run reads them.
TEST_P(ExportDialogs, TheTitleSlideNamesTheProjectAsTheRunReadsIt)
{
    const QString target = vimotest::newTempDir() + QStringLiteral("/slides.pptx");
    kfgSetFileDialogRunner([&](QFileDialog*) { return target; });
    ASSERT_TRUE(Env.first().click(QStringLiteral("D1")));
    ASSERT_TRUE(Env.first().click(QStringLiteral("G1")));
    AdoConnection& main = *mdi().Services.pConnection;
    const DialogSeen seen = open<TfrmExportPowerpoint>("actExportPowerpoint", [&](TfrmExportPowerpoint* pDialog) {
        QTest::mouseClick(pDialog->rdbGroup, Qt::LeftButton);
        vimotest::LateWriter other(main);
        ASSERT_TRUE(other.problem().isEmpty()) << other.problem().toStdString();
        ASSERT_TRUE(other.commit([](AdoQuery* pQuery) {
            return kfgQueryExec(pQuery, QStringLiteral("UPDATE dbDatabase SET Name = 'Ventas 2025' WHERE DatabaseID = 'D1'")) == 1
                   && kfgQueryExec(pQuery, QStringLiteral("UPDATE dbGroup SET Name = 'Pedidos' WHERE GroupID = 'G1'")) == 1;
        }));
        QTest::mouseClick(pDialog->btnTarget, Qt::LeftButton);
        QTest::mouseClick(pDialog->btnSaveBig, Qt::LeftButton);
        EXPECT_EQ(pDialog->LastFile, target);
    });
    ASSERT_TRUE(seen.shown);
    EXPECT_NE(seen.databaseName, QStringLiteral("Ventas 2025")) << "the dialog opened before the rename";
    QString problem;
    const QJsonObject slides = officetest::dumpPresentation(target, &problem);
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    const QJsonObject title = slides[QStringLiteral("slides")].toArray().first().toObject()[QStringLiteral("texts")].toObject();
    EXPECT_EQ(title[QStringLiteral("ctrTitle")].toString(), QStringLiteral("Ventas 2025"));
    EXPECT_TRUE(title[QStringLiteral("subTitle")].toString().endsWith(QStringLiteral("Pedidos")))
        << title[QStringLiteral("subTitle")].toString().toStdString();
    // The group's section slide as well.
    const QJsonObject section = slides[QStringLiteral("slides")].toArray().at(1).toObject()[QStringLiteral("texts")].toObject();
    EXPECT_EQ(section[QStringLiteral("ctrTitle")].toString(), QStringLiteral("Pedidos"));
}

INSTANTIATE_TEST_SUITE_P(Backends, ExportDialogs, ::testing::Values(Backend::SQLite, Backend::MariaDB),
                         [](const auto& pInfo) { return std::string(modelopentest::backendName(pInfo.param)); });

namespace {

// The dialogs' runs on the test server, whose snapshot session can be lost.
class ExportDialogsLost : public ExportDialogs
{
};

}  // namespace

// The server session that a run reads its snapshot on is lost part-way (killed from another
// session, as a restart or a dropped network ends it): the run saves no file, not even a partial
// or temporary one, tells no success and says that the repository could not be read in one state.
// The kill comes before a read of tables (Word's object rows, Visio's connectors) or before a
// model's picture (PowerPoint), which the main window's picture export reports itself first.
TEST_P(ExportDialogsLost, ARunWhoseSnapshotSessionIsLostLeavesNoFileAndSaysSo)
{
    const struct
    {
        const char* Action;
        const char* File;
        const char* Heading;
        const char* What;
        const char* Moment;
        bool AtStatement;
        int OwnBoxes;  // the boxes of the read that failed, before the refusal
    } cases[] = {
        {"actExportWord", "analysis.docx", " CREAR DOCUMENTACIÓN MS-WORD \r\n \r\n ", "el documento",
         "SELECT OBJ.ObjectID, OBJ.Name, OBJ.Identifier", true, 0},
        {"actExportPowerpoint", "slides.pptx", " CREAR PRESENTACIÓN MS-POWERPOINT \r\n \r\n ", "la presentación",
         " Escribiendo el Modelo # 2 / 2", false, 1},
        {"actExportVisio", "drawing.vsdx", " CREAR DIBUJO MS-VISIO \r\n \r\n ", "el dibujo",
         "SELECT CXN.Name, CXN.ConnectorType", true, 0},
    };
    ASSERT_TRUE(Env.first().click(QStringLiteral("D1")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Action);
        Env.Messages.clear();
        const QString folder = vimotest::newTempDir();
        kfgSetFileDialogRunner([&](QFileDialog*) { return folder + u'/' + QLatin1String(c.File); });
        vimotest::SnapshotKill kill(*mdi().Services.pConnection);
        if (c.AtStatement)
            kill.atStatement(QString::fromUtf8(c.Moment));
        QString lastFile = QStringLiteral("unset");
        const auto steps = [&](TfrmExportDialog* pDialog) {
            QTest::mouseClick(pDialog->btnTarget, Qt::LeftButton);
            pDialog->OnProgress = [&](const QString& pText, int) {
                if (!c.AtStatement && pText == QString::fromUtf8(c.Moment))
                    kill.now();
            };
            QTest::mouseClick(pDialog->btnSaveBig, Qt::LeftButton);
            pDialog->OnProgress = {};
            lastFile = pDialog->LastFile;
        };
        const QString action = QLatin1String(c.Action);
        if (action == QLatin1String("actExportWord"))
            open<TfrmExportWord>(c.Action, [&](TfrmExportWord* pDialog) { steps(pDialog); });
        else if (action == QLatin1String("actExportPowerpoint"))
            open<TfrmExportPowerpoint>(c.Action, [&](TfrmExportPowerpoint* pDialog) { steps(pDialog); });
        else
            open<TfrmExportVisio>(c.Action, [&](TfrmExportVisio* pDialog) { steps(pDialog); });
        ASSERT_TRUE(kill.Killed) << kill.Problem.toStdString();
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList());
        EXPECT_TRUE(lastFile.isEmpty()) << lastFile.toStdString();
        ASSERT_EQ(Env.Messages.size(), c.OwnBoxes + 1) << Env.Messages.join(u'|').toStdString();
        const QString refusal = QString::fromUtf8(c.Heading) + QStringLiteral("No se creó ") + QString::fromUtf8(c.What)
                                + QStringLiteral(": el repositorio no pudo leerse en un solo estado.\r\n\r\n");
        EXPECT_TRUE(Env.Messages.last().startsWith(refusal)) << Env.Messages.last().toStdString();
        EXPECT_GT(Env.Messages.last().size(), refusal.size()) << "the database's reason follows";
    }
}

INSTANTIATE_TEST_SUITE_P(Server, ExportDialogsLost, ::testing::Values(Backend::MariaDB),
                         [](const auto& pInfo) { return std::string(modelopentest::backendName(pInfo.param)); });
