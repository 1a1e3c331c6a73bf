// Runs of the dialog shown on its own, as the main window shows it: abort, the sample and the GAP
// documents, the save failures and the inputs that must come out as text.

#include "QuorvelWorld.h"

#include "office/kClassMSWord.h"
#include "support/ModalSupport.h"
#include "support/ObjControlSupport.h"
#include "support/OfficeTools.h"
#include "support/TestEnv.h"
#include "util/kfgDialogs.h"
#include "util/kfgFolders.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>

#include <stdexcept>

using namespace quorveltest;

namespace {

// The dialog shown and active, with the process chain as its source.
std::unique_ptr<TfrmExportManualQuorvel> shownDialog(QuorvelWorld& pWorld, bool pSource = true)
{
    // The dialog keeps working on the world's services, so the world has to outlive it. The tests
    // declare the world first and the dialog after it, which destroys them in the right order.
    auto dialog = std::make_unique<TfrmExportManualQuorvel>(&pWorld.Services);
    // The last argument is the scope level; at 4 the dialog keeps project, group and model alike.
    // With pSource false no source is set at all, and publishing then gives the sample document.
    if (pSource)
        dialog->cSetSource_PDD(pWorld.projectId, pWorld.groupId, pWorld.ids.value(QStringLiteral("Compras")), 4);
    dialog->show();
    // Key presses such as F2 and Esc are handled as shortcuts only in an active window, so showing
    // the dialog is not enough.
    vimotest::activate(dialog.get());
    return dialog;
}

// Reads one saved document back as JSON. ASSERT macros need a void function, so a failed read is
// reported with EXPECT and yields an empty object; the caller's checks then fail one by one
// instead of reading past the end of the list.
QJsonObject readOne(const QString& pFile)
{
    QString problem;
    const QList<QJsonObject> read = readDocuments({pFile}, &problem);
    EXPECT_EQ(read.size(), 1) << problem.toStdString();
    return read.value(0);
}

// Answers the file dialogs from code for as long as the object lives. The runner is set for the
// whole process and usually captures locals by reference, so it must be cleared before those
// locals die, also when an ASSERT leaves the test early. Declare it after the variables it
// captures.
struct FileDialogAnswers
{
    explicit FileDialogAnswers(std::function<QString(QFileDialog*)> pRunner) { kfgSetFileDialogRunner(std::move(pRunner)); }
    ~FileDialogAnswers() { kfgSetFileDialogRunner({}); }
};

}  // namespace

// The click on the publish button returns only when the run is over, so the abort has to be sent
// from inside the progress callback. The checks after the click see the final state.
TEST(QuorvelRun, AbortDuringChapterThreeSavesTheDocumentSoFarAndEscClosesOnceTheRunEnded)
{
    QuorvelWorld world;
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    auto dialog = shownDialog(world);
    bool pressed = false;
    dialog->OnShowProgress = [&](const QString& pText, int) {
        // The heading can turn up in more than one progress text; the flag lets the abort and the
        // Esc go out once. It also proves afterwards that chapter 3 was reached at all.
        if (!pressed && pText.contains(QStringLiteral("3. Atividades do Processo"))) {
            pressed = true;
            // An ASSERT in a lambda leaves only the lambda. If the button were hidden, the run
            // would go on without an abort and the checks after it would fail.
            ASSERT_TRUE(dialog->btnAbort->isVisible());
            QTest::mouseClick(dialog->btnAbort, Qt::LeftButton);
            // Esc while the run lasts: the dialog closes after it.
            QTest::keyClick(dialog.get(), Qt::Key_Escape);
            EXPECT_TRUE(dialog->isVisible());
        }
    };
    QTest::mouseClick(dialog->btnPublish2, Qt::LeftButton);
    ASSERT_TRUE(pressed);
    // Closing only hides the dialog, since the test owns it through the unique_ptr. Its panel,
    // fields and DocumentFile can therefore still be read below.
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->staPanel->text(), QStringLiteral("  Creación de especificación de proceso cancelada por el usuario"));
    EXPECT_EQ(dialog->edtProjectName->text(), QStringLiteral("Transformação digital"));
    ASSERT_FALSE(dialog->DocumentFile.isEmpty());
    EXPECT_TRUE(dialog->actView->isEnabled());
    const QJsonObject document = readOne(dialog->DocumentFile);
    const QStringList headings = nonEmpty(documentTexts(document, "Heading 1")) + nonEmpty(documentTexts(document, "Heading 2"));
    // The abort is asked for when the heading of chapter 3 is announced, yet 3.2 is expected and
    // chapter 4 is not: a chapter that has begun is completed, and the run stops before the next
    // one.
    EXPECT_TRUE(headings.contains(QStringLiteral("3. Atividades do Processo")));
    EXPECT_TRUE(headings.contains(QStringLiteral("3.2 Descrição das Atividades")));
    EXPECT_FALSE(headings.contains(QStringLiteral("4. Requerimentos de Dados Mestre")));
    // Chapter 3 was finished: the summary table and the last description are there.
    EXPECT_EQ(documentTable(document, 1).value(1).value(1), QStringLiteral("Solicitar compra"));
    // Being the last text that is not empty, this also shows that nothing was written after the
    // description of the last activity.
    EXPECT_EQ(nonEmpty(documentTexts(document)).last(), QStringLiteral("Descrição não informada."));
}

TEST(QuorvelRun, TheSampleDocumentWithoutASourceShowsTheLayoutWithSimulatedTexts)
{
    QuorvelWorld world(vimotest::DbBackend::SQLite, false);
    ASSERT_TRUE(world.problem().isEmpty());
    auto dialog = shownDialog(world, false);
    EXPECT_EQ(dialog->lblFile->text(), today() + QStringLiteral("_Simulation.docx"));
    // The click puts the focus into the field before the typing. The name comes back in capitals
    // in the page header, so \"Piloto\" is looked for as \"PROJETO: PILOTO\" further down.
    QTest::mouseClick(dialog->edtProjectName, Qt::LeftButton);
    QTest::keyClicks(dialog->edtProjectName, QStringLiteral("Piloto"));
    QTest::mouseClick(dialog->btnPublish2, Qt::LeftButton);
    EXPECT_EQ(dialog->staPanel->text(), QStringLiteral("  Especificación de proceso creada con éxito"));
    const QJsonObject document = readOne(dialog->DocumentFile);
    const QStringList body = nonEmpty(documentTexts(document));
    for (const char* value : {"Texto de simulação nível 2", "Texto de simulação nível 3", "Texto de simulação nível 4",
                              "DEFINIÇÃO DE PROCESSO", "MACROPROCESSO:"})
        EXPECT_TRUE(body.contains(QString::fromUtf8(value))) << value;
    EXPECT_EQ(nonEmpty(documentTexts(document, "Heading 1")).size(), 9);
    const QStringList subchapters = nonEmpty(documentTexts(document, "Heading 2"));
    // The whole list is compared, so order and numbering count as well. The jump from 3.2 to 9.1
    // is intended: chapters 4 to 8 have no subchapters.
    EXPECT_EQ(subchapters, (QStringList{"1.1 Descrição do cenário B2E e B2C", "1.2 Mapa do Cenário",
                                        "2.1 Descrição do Processo", "2.2 Indicadores do Processo",
                                        "2.3 Fluxo do Processo", "3.1 Resumo das Atividades",
                                        "3.2 Descrição das Atividades", "9.1 Key Users", "9.2 Líderes de frente",
                                        "9.3 Validadores", "9.4 Donos do Processo"}));
    // The count takes whole entries that are equal, not parts of longer texts. Eleven is also the
    // number of subchapters in the list above, so a change to the layout may well change both.
    EXPECT_EQ(body.count(QStringLiteral("Item simulado B")), 11);
    EXPECT_EQ(body.count(QStringLiteral("Descrição de um item simulado C")), 11);
    // Chapters 4 to 8 hold their headings only.
    const int four = int(body.indexOf(QStringLiteral("4. Requerimentos de Dados Mestre")));
    // If the heading of chapter 4 is missing, indexOf gives -1 and the first text of the body is
    // compared instead. That fails the check without reading outside the list.
    EXPECT_EQ(body.value(four + 1), QStringLiteral("5. Requerimentos de GAPs"));
    // The sample carries no custom properties, whereas a document made from a process chain holds
    // three of them, as the test on repository texts expects.
    EXPECT_TRUE(document[QStringLiteral("custom")].toArray().isEmpty());
    const QStringList header = storyTexts(document, "header");
    EXPECT_TRUE(header.contains(QStringLiteral("SIMULAÇÃO DE DOCUMENTO WORD GERADO PELO VIMO")));
    EXPECT_TRUE(header.contains(QStringLiteral("PROJETO: PILOTO")));
    EXPECT_TRUE(header.contains(QStringLiteral("DETALHE: DETALHE DEFINIDO PELO USUÁRIO")));

    const QString folder = vimotest::newTempDir();
    // An empty answer stands for a conversion without a problem; any other text is shown by the
    // failed check. The page count below needs the PDF, hence ASSERT.
    ASSERT_EQ(officetest::soffice(QStringLiteral("pdf"), {dialog->DocumentFile}, folder), QString());
    // The converter names its result after the input file. completeBaseName cuts off the last
    // suffix only, so a dot elsewhere in the name would stay.
    const QString pdf = QDir(folder).filePath(QFileInfo(dialog->DocumentFile).completeBaseName() + QStringLiteral(".pdf"));
    // Each chapter on a page of its own, after the title page.
    EXPECT_GE(officetest::pdfPages(pdf), 10);
    // Renders pages 1 to 3 as small PNG files for a person to look at. The result is not checked,
    // so a failure here does not fail the test.
    officetest::run(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("40"),
                                                 QStringLiteral("-l"), QStringLiteral("3"), pdf,
                                                 QDir(objtest::pictureDir()).filePath(QStringLiteral("quorvel-sample-page"))});
}

TEST(QuorvelRun, TheGapDocumentDescribesItsObjectInFiveChapters)
{
    QuorvelWorld world;
    ASSERT_TRUE(world.problem().isEmpty());
    const QString gap = world.ids.value(QStringLiteral("Aprovação em dois níveis"));
    // One row for each attribute of the GAP object. The value is stored with the object, while
    // label and choices belong to the object type. A null Combo marks plain text; otherwise the
    // choices are separated by semicolons.
    const struct
    {
        int Column;
        const char* Label;
        const char* Value;
        const char* Combo;
    } attributes[] = {{1, "Apontado por", "Ana", nullptr},          {2, "Área", "Compras", nullptr},
                      {3, "Descrição", "", nullptr},               {4, "Solução", "Workflow de aprovação", nullptr},
                      {5, "Justificativa", "Controle interno", nullptr}, {6, "Prioridade", "Média", "Alta;Média;Baixa"},
                      {7, "Situação", "Em análise", nullptr},        {29, "Alternativas", "Manter manual", nullptr}};
    for (const auto& a : attributes) {
        // The number is padded to two digits: 1 gives FreeText01 and 29 gives FreeText29. The same
        // text then serves as the stem of FreeText01Label and FreeText01Combo.
        const QString column = QStringLiteral("FreeText%1").arg(a.Column, 2, 10, QLatin1Char('0'));
        world.setColumn(gap, column, QString::fromUtf8(a.Value));
        // A column name cannot be bound as a parameter, so it is put into the statement, and arg
        // fills both places marked %1. Label and choices are bound as values.
        world.exec(QStringLiteral("UPDATE dbObjectType SET %1Label = ?, %1Combo = ? WHERE ObjectType = 70").arg(column),
                   {QString::fromUtf8(a.Label), a.Combo ? QString::fromUtf8(a.Combo) : QString()});
    }
    // The firm's logo beside the program goes into the page header.
    const QString logo = kfgProgramFolder() + QStringLiteral("Word_Header_Logo.jpg");
    QImage picture(120, 40, QImage::Format_RGB32);
    picture.fill(QColor(30, 60, 120));
    ASSERT_TRUE(picture.save(logo, "JPG"));
    // The program folder lives as long as the test process: later editions must not find it.
    const auto removeLogo = qScopeGuard([&] { QFile::remove(logo); });
    // The helper shownDialog knows only the process chain as a source, so the dialog is built here
    // and gets its GAP source before it is shown.
    auto dialog = std::make_unique<TfrmExportManualQuorvel>(&world.Services);
    ASSERT_TRUE(dialog->cSetSource_GAP(gap));
    dialog->show();
    vimotest::activate(dialog.get());
    EXPECT_EQ(dialog->lblFile->text(), today() + QStringLiteral("_FGD_Aprovação em dois níveis.docx"));
    EXPECT_FALSE(dialog->actPublishPDD->isEnabled());
    QList<int> positions;
    // Only the cover and the writing steps are recorded. Other progress texts are passed over, so
    // the expected list is not the complete progress of a run.
    dialog->OnShowProgress = [&](const QString& pText, int pPosition) {
        if (pText == dialog->StatusCover || pText.startsWith(dialog->StatusWriting))
            positions << pPosition;
    };
    // Publishes by keyboard, where the other tests click the button. The run ends before keyClick
    // returns, so the positions are complete when they are compared.
    QTest::keyClick(dialog.get(), Qt::Key_F2);
    EXPECT_EQ(dialog->staPanel->text(), QStringLiteral("  Especificación de proceso creada con éxito"));
    EXPECT_EQ(positions, (QList<int>{25, 45, 50, 80, 80, 90}));
    const QJsonObject document = readOne(dialog->DocumentFile);
    EXPECT_EQ(nonEmpty(documentTexts(document, "Heading 1")),
              (QStringList{"1. Informações do documento", "2. Detalhamento do GAP", "3. Classificação do GAP",
                           "4. Impactos do GAP", "5. Alternativas consideradas"}));
    EXPECT_EQ(nonEmpty(documentTexts(document, "Heading 2")), (QStringList{"2.1 Descrição", "2.2 Solução", "2.3 Justificativa"}));
    const QStringList body = documentTexts(document);
    EXPECT_TRUE(body.contains(QStringLiteral("GAP FUNCIONAL")));
    // The stored text has no full stop; the document adds one: \"Workflow de aprovação\" becomes
    // \"Workflow de aprovação.\". The same holds for \"Manter manual\" and, in the classification
    // table, for \"Em análise\".
    EXPECT_TRUE(body.contains(QStringLiteral("Workflow de aprovação.")));
    EXPECT_TRUE(body.contains(QStringLiteral("Manter manual.")));
    const QList<QStringList> information = documentTable(document, 0);
    // The size is asserted first because operator[] on a list must not be given an index outside
    // it. The same goes for the classification table below.
    ASSERT_EQ(information.size(), 4);
    EXPECT_EQ(information[0], (QStringList{"Nome do GAP", "Aprovação em dois níveis"}));
    EXPECT_EQ(information[1], (QStringList{"Apontado por", "Ana"}));
    // Only the label is compared here; the content of the cell beside it is left open.
    EXPECT_EQ(information[3].value(0), QStringLiteral("Última alteração"));
    const QList<QStringList> classification = documentTable(document, 1);
    ASSERT_EQ(classification.size(), 7);
    // An attribute with choices lists them all, one to a line, and marks the stored one. From
    // \"Alta;Média;Baixa\" with the value \"Média\" the second line gets the X. \"Situação\" has
    // no choices and appears as plain text.
    EXPECT_EQ(classification[0], (QStringList{"Prioridade", "[  ] Alta\n[X] Média\n[  ] Baixa"}));
    EXPECT_EQ(classification[1], (QStringList{"Situação", "Em análise."}));
    EXPECT_EQ(documentTable(document, 2).size(), 6);
    const QStringList header = storyTexts(document, "header");
    EXPECT_TRUE(header.contains(QStringLiteral("DOCUMENTO DE GAP FUNCIONAL")));
    EXPECT_TRUE(header.contains(QStringLiteral(" ")));
    EXPECT_TRUE(document[QStringLiteral("custom")].toArray().isEmpty());
    EXPECT_EQ(officetest::xmllintParts(dialog->DocumentFile), QString());
    QStringList media;
    for (const QJsonValue part : document[QStringLiteral("parts")].toArray())
        if (part.toString().startsWith(QLatin1String("word/media/")))
            media << part.toString();
    // One in the first page's header, one in the other pages'.
    EXPECT_EQ(media.size(), 2) << media.join(u' ').toStdString();
    // The guard above is there for the ways out through a failed ASSERT. After this line its own
    // call finds no file and merely returns false.
    QFile::remove(logo);
}

TEST(QuorvelRun, AMissingSourceGivesItsMessageAndNoDocument)
{
    QuorvelWorld world;
    ASSERT_TRUE(world.problem().isEmpty());
    const QString folder = kfgProgramFolder() + QStringLiteral("MS Word/");
    // Other tests of the same process may have left documents in this folder, so the listing is
    // taken beforehand and compared at the end, rather than expecting an empty folder.
    const QStringList before = QDir(folder).entryList(QDir::Files);
    {
        // The level-3 VAC model is no longer refined by the process object.
        world.refine(world.ids.value(QStringLiteral("Processo de compras")), QString());
        auto dialog = shownDialog(world);
        QTest::mouseClick(dialog->btnPublish2, Qt::LeftButton);
        EXPECT_EQ(world.plainMessages, QStringList{QStringLiteral("Data for the VAC model Level 3 not found")});
        // Panel texts begin with two blanks, so this is the panel with an empty message: neither
        // success nor cancellation is reported.
        EXPECT_EQ(dialog->staPanel->text(), QStringLiteral("  "));
        EXPECT_FALSE(dialog->actView->isEnabled());
        EXPECT_TRUE(dialog->DocumentFile.isEmpty());
        // Word was not started for it.
        EXPECT_EQ(dialog->MSWord->cDocumentTree(), nullptr);
        // Puts the link back, so that the cases below do not run on the broken chain.
        world.refine(world.ids.value(QStringLiteral("Processo de compras")), world.ids.value(QStringLiteral("Compras")));
    }
    // The order matters: the \"type\" case deletes the row of object type 70 and nothing restores
    // it, so the \"object\" case has to come first.
    for (const char* missing : {"object", "type"}) {
        world.plainMessages.clear();
        auto dialog = std::make_unique<TfrmExportManualQuorvel>(&world.Services);
        // Comparing the two char pointers directly would compare addresses; the wrapper makes it a
        // comparison of the texts.
        if (QLatin1String(missing) == QLatin1String("type"))
            world.exec(QStringLiteral("DELETE FROM dbObjectType WHERE ObjectType = 70"));
        dialog->cSetSource_GAP(QLatin1String(missing) == QLatin1String("object")
                                   ? QStringLiteral("Onone")
                                   : world.ids.value(QStringLiteral("Aprovação em dois níveis")));
        dialog->show();
        vimotest::activate(dialog.get());
        QTest::mouseClick(dialog->btnPublish2, Qt::LeftButton);
        // The list was cleared at the start of the round, so this counts setting the source and
        // publishing together: one message for both.
        EXPECT_EQ(world.plainMessages.size(), 1) << missing;
        EXPECT_EQ(world.plainMessages.value(0), QLatin1String(missing) == QLatin1String("object")
                                                    ? QStringLiteral("GAP Object not found")
                                                    : QStringLiteral("Description of GAP Object not found"));
        EXPECT_TRUE(dialog->DocumentFile.isEmpty());
    }
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), before);
    // Without a project the source is refused.
    TfrmExportManualQuorvel refusing(&world.Services);
    EXPECT_FALSE(refusing.cSetSource_PDD(QString(), QStringLiteral("G"), QStringLiteral("M"), 4));
    // This refusal arrives in messages, while the missing data above went to plainMessages.
    // Finding it at index 0 shows that the earlier cases put nothing into this list.
    EXPECT_EQ(world.messages.texts.value(0),
              QStringLiteral(" CREAR DOCUMENTACIÓN MS-WORD \r\n \r\n Sistema no puede \r\n \r\n exportar sin una fuente "));
    EXPECT_EQ(refusing.DatabaseName, QStringLiteral("NOT DEFINED"));
}

// Each call passes project, group and model, and the level decides what is kept: -2 the project
// alone, -1 project and group, 4 all three. What is not kept has an empty id or the name \"NOT
// DEFINED\".
TEST(QuorvelRun, SourcesKeepWhatTheirScopeLevelAllows)
{
    QuorvelWorld world;
    ASSERT_TRUE(world.problem().isEmpty());
    TfrmExportManualQuorvel dialog(&world.Services);
    const QString model = world.ids.value(QStringLiteral("Compras"));
    ASSERT_TRUE(dialog.cSetSource_PDD(world.projectId, world.groupId, model, -2));
    EXPECT_EQ(dialog.DatabaseName, QStringLiteral("Projeto Compras"));
    EXPECT_TRUE(dialog.GroupID.isEmpty());
    EXPECT_EQ(dialog.GroupName, QStringLiteral("NOT DEFINED"));
    EXPECT_EQ(dialog.ModelName, QStringLiteral("NOT DEFINED"));
    // The same dialog is used again without a reset, so each call also has to replace what the one
    // before it left behind.
    ASSERT_TRUE(dialog.cSetSource_PDD(world.projectId, world.groupId, model, -1));
    EXPECT_EQ(dialog.GroupName, QStringLiteral("Suprimentos"));
    EXPECT_TRUE(dialog.ModelID.isEmpty());
    ASSERT_TRUE(dialog.cSetSource_PDD(world.projectId, world.groupId, model, 4));
    EXPECT_EQ(dialog.ModelName, QStringLiteral("Compras"));
    EXPECT_EQ(dialog.DocKind, 1);
    // The publish buttons take their action from the kind of source: the PDD action for DocKind 1,
    // the GAP action for DocKind 2. The action of the other kind is disabled.
    EXPECT_EQ(dialog.btnPublish->defaultAction(), dialog.actPublishPDD);
    // A GAP source keeps the earlier project, group and model.
    ASSERT_TRUE(dialog.cSetSource_GAP(QStringLiteral("Oany")));
    EXPECT_EQ(dialog.DocKind, 2);
    EXPECT_EQ(dialog.ModelID, model);
    EXPECT_EQ(dialog.btnPublish2->defaultAction(), dialog.actPublishGAP);
    EXPECT_TRUE(dialog.actPublishGAP->isEnabled());
    EXPECT_FALSE(dialog.actPublishPDD->isEnabled());
    EXPECT_EQ(dialog.actPublishGAP->text(), QStringLiteral("   Create GAP document"));
    EXPECT_EQ(dialog.lblProjectName->text(), QStringLiteral("Project name"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("    C R E A R   D O C U M E N T O   D E   G A P   F U N C I O N A L"));
}

TEST(QuorvelRun, ATargetThatCannotBeWrittenGivesTwoWarningsAndNoFile)
{
    QuorvelWorld world;
    ASSERT_TRUE(world.problem().isEmpty());
    const QString scratch = vimotest::newTempDir();
    // A plain file stands where the path needs a folder, so nothing can be created beneath it.
    // Unlike a read-only folder, this also stops a user with all rights.
    const QString plain = scratch + QStringLiteral("/plain");
    ASSERT_TRUE(officetest::writeFile(plain, "not a folder"));
    int asked = 0;
    // An empty file name is what a cancelled dialog returns.
    FileDialogAnswers answers([&](QFileDialog*) {
        // The target is chosen, then the retry of the failed save is cancelled.
        return ++asked == 1 ? plain + QStringLiteral("/documento.docx") : QString();
    });
    auto dialog = shownDialog(world);
    QTest::mouseClick(dialog->btnTarget, Qt::LeftButton);
    // Choosing a target only splits it into folder and file name. That the folder cannot be used
    // shows up when the document is saved.
    EXPECT_EQ(dialog->lblPath->text(), plain + u'/');
    EXPECT_EQ(dialog->lblFile->text(), QStringLiteral("documento.docx"));
    QTest::mouseClick(dialog->btnPublish2, Qt::LeftButton);
    // The first question came from the target button, the second from the retry after the failed
    // save. No third one follows a cancelled retry.
    EXPECT_EQ(asked, 2);
    const QString warning = QStringLiteral(" CREAR DOCUMENTACIÓN MS-WORD \r\n \r\n Word no puede \r\n \r\n grabar el documento \r\n \r\n ")
                            + plain + QStringLiteral("/documento.docx");
    // Both warnings name the target chosen at first, since the cancelled dialog supplied no other
    // name.
    EXPECT_EQ(world.messages.texts, (QStringList{warning, warning}));
    EXPECT_EQ(dialog->staPanel->text(), QStringLiteral("  "));
    EXPECT_TRUE(dialog->DocumentFile.isEmpty());
    EXPECT_FALSE(dialog->actView->isEnabled());
    // The listing would also show a temporary file left behind by the failed save.
    EXPECT_EQ(officetest::filesIn(scratch), QStringList{"plain"});
    EXPECT_EQ(officetest::readFile(plain), QByteArray("not a folder"));
    // The view action then has no document to show.
    world.messages.texts.clear();
    // The failed run left the action disabled, and trigger does nothing on a disabled action, so
    // it is enabled by hand. The message ends without a file name because DocumentFile is empty.
    dialog->actView->setEnabled(true);
    dialog->actView->trigger();
    EXPECT_EQ(world.messages.texts,
              QStringList{" CREAR DOCUMENTACIÓN MS-WORD \r\n \r\n Word no puede \r\n \r\n abrir el documento \r\n \r\n "});
}

TEST(QuorvelRun, AFailedSaveIsRetriedUnderTheChosenNameOrTheStandardName)
{
    QuorvelWorld world;
    ASSERT_TRUE(world.problem().isEmpty());
    const QString folder = vimotest::newTempDir() + u'/';
    // A folder where the document should go: the first save fails.
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("ocupado.docx")));
    const QString chosen = folder + QStringLiteral("escolhido.docx");
    {
        int asked = 0;
        // The first answer serves the target button, and every later one the retry.
        FileDialogAnswers answers([&](QFileDialog*) {
            return ++asked == 1 ? folder + QStringLiteral("ocupado.docx") : chosen;
        });
        auto dialog = shownDialog(world);
        QTest::mouseClick(dialog->btnTarget, Qt::LeftButton);
        QTest::mouseClick(dialog->btnPublish2, Qt::LeftButton);
        // One warning for the folder in the way, none for the retry. The dialog then takes over
        // the new name in DocumentFile and in the label.
        EXPECT_EQ(world.messages.texts.size(), 1);
        EXPECT_EQ(dialog->DocumentFile, chosen);
        EXPECT_EQ(dialog->lblFile->text(), QStringLiteral("escolhido.docx"));
        EXPECT_EQ(dialog->staPanel->text(), QStringLiteral("  Especificación de proceso creada con éxito"));
        EXPECT_FALSE(readOne(chosen).isEmpty());
    }
    world.messages.texts.clear();
    {
        // The save dialog itself fails: the document goes under the standard name, never over a file.
        const QString standard = folder + kfgTimeStampPrefix() + QStringLiteral("Projeto Compras.docx");
        // With the standard name already taken, the save has to move on to a numbered one:
        // \"Projeto Compras.docx\" becomes \"Projeto Compras (1).docx\". The content \"kept\"
        // reveals whether the old file was touched.
        ASSERT_TRUE(officetest::writeFile(standard, "kept"));
        int asked = 0;
        FileDialogAnswers answers([&](QFileDialog*) -> QString {
            if (++asked == 1)
                return folder + QStringLiteral("ocupado.docx");
            // The exception must be caught within the export; the run is expected to go on and
            // save the document all the same.
            throw std::runtime_error("the save dialog failed");
        });
        auto dialog = shownDialog(world);
        QTest::mouseClick(dialog->btnTarget, Qt::LeftButton);
        QTest::mouseClick(dialog->btnPublish2, Qt::LeftButton);
        const QString saved = folder + kfgTimeStampPrefix() + QStringLiteral("Projeto Compras (1).docx");
        // The first message is the warning about the failed save, the second tells that the
        // standard name was used.
        EXPECT_EQ(world.messages.texts.size(), 2);
        EXPECT_EQ(world.messages.texts.value(1),
                  QStringLiteral(" CREAR DOCUMENTACIÓN MS-WORD \r\n \r\n Nombre del archivo inválido \r\n \r\n"
                                 " el documento grabado con nombre estándar "));
        EXPECT_EQ(dialog->DocumentFile, saved);
        EXPECT_EQ(officetest::readFile(standard), QByteArray("kept"));
        EXPECT_FALSE(readOne(saved).isEmpty());
    }
}

TEST(QuorvelRun, RepositoryTextsAndTheTitleComeOutAsTextNeverAsMarkupOrSql)
{
    QuorvelWorld world;
    ASSERT_TRUE(world.problem().isEmpty());
    // The text looks like markup, contains an entity and holds two control characters that XML 1.0
    // does not allow. \"&amp;\" has to come out as these five characters, not as \"&\". Dropping
    // the control characters leaves their surrounding blanks, hence three blanks before \"fim\".
    const QString nasty = QStringLiteral("<w:p>&amp; \"aspas\" 'x' \u0007 \u001F fim");
    // 5 + 295 gives 300 characters, which is beyond both the 255 bytes allowed for the file name
    // and the 250 characters kept in the custom property.
    const QString longName = QStringLiteral("Nome ") + QString(295, u'x');
    world.exec(QStringLiteral("UPDATE dbModel SET Name = ? WHERE ModelID = ?"), {longName, world.ids.value(QStringLiteral("Compras"))});
    world.setColumn(world.ids.value(QStringLiteral("Solicitar compra")), QStringLiteral("Name"), nasty);
    // Pasted into a statement, this name would close the string and delete the objects. The rows
    // are counted after the set-up, so the comparison after publishing covers the export alone.
    world.setColumn(world.ids.value(QStringLiteral("SAP")), QStringLiteral("Name"), QStringLiteral("SAP'); DELETE FROM dbObject; --"));
    const int objects = world.count(QStringLiteral("SELECT COUNT(*) FROM dbObject"));
    auto dialog = shownDialog(world);
    // The proposal is cut so that the file system takes it.
    EXPECT_LE(dialog->lblFile->text().toUtf8().size(), 255);
    // Only the beginning is compared, as the exact place of the cut is not laid down here. The
    // limit above is measured in UTF-8 bytes, where an accented letter takes more than one.
    EXPECT_TRUE(dialog->lblFile->text().startsWith(today() + QStringLiteral("_PDD_Nome xxx")));
    QTest::mouseClick(dialog->edtProjectName, Qt::LeftButton);
    QTest::keyClicks(dialog->edtProjectName, QStringLiteral("<b>Projeto</b> & \"Q\""));
    QTest::mouseClick(dialog->btnPublish2, Qt::LeftButton);
    ASSERT_FALSE(dialog->DocumentFile.isEmpty()) << world.messages.texts.join(u'|').toStdString();
    EXPECT_EQ(world.count(QStringLiteral("SELECT COUNT(*) FROM dbObject")), objects);
    EXPECT_EQ(officetest::xmllintParts(dialog->DocumentFile), QString());
    const QJsonObject document = readOne(dialog->DocumentFile);
    const QList<QStringList> summary = documentTable(document, 1);
    // The characters XML cannot hold are left out; the rest stays as typed.
    EXPECT_EQ(summary.value(1).value(1), QStringLiteral("<w:p>&amp; \"aspas\" 'x'   fim"));
    EXPECT_EQ(summary.value(2).value(2), QStringLiteral("SAP'); DELETE FROM dbObject; --"));
    const QJsonArray custom = document[QStringLiteral("custom")].toArray();
    ASSERT_EQ(custom.size(), 3);
    // The property holds \"Nome \" and 245 of the x. The cut applies to the property only: the
    // page header below still shows all 300 characters.
    EXPECT_EQ(custom[2][QStringLiteral("value")].toString(), longName.left(250));
    const QStringList header = storyTexts(document, "header");
    // The title is put in capitals as a whole, including the letters within the typed tags, which
    // shows that they are treated as ordinary text.
    EXPECT_TRUE(header.contains(QStringLiteral("PROJETO: <B>PROJETO</B> & \"Q\"")));
    EXPECT_TRUE(header.contains(QStringLiteral("PROCESSO: ") + longName.toUpper()));

    // A GAP object whose id holds a quote and whose name leaves the folder.
    const QString gap = QStringLiteral("O'gap\"x");
    ASSERT_TRUE(kfgInsertObject(&world.Services.qryMain, gap, world.groupId, QStringLiteral("../../fora/de/lugar"), 70,
                                QString(), QString(), QStringLiteral("tester"), QStringLiteral("box"), 0));
    auto gapDialog = std::make_unique<TfrmExportManualQuorvel>(&world.Services);
    gapDialog->cSetSource_GAP(gap);
    gapDialog->show();
    vimotest::activate(gapDialog.get());
    // Each slash becomes a hyphen while the dots stay, so \"../../fora/de/lugar\" turns into
    // \"..-..-fora-de-lugar\" and is a single file name with no way out of the folder.
    EXPECT_EQ(gapDialog->lblFile->text(), today() + QStringLiteral("_FGD_..-..-fora-de-lugar.docx"));
    QTest::mouseClick(gapDialog->btnPublish2, Qt::LeftButton);
    // The file must lie directly in the target folder. absolutePath has no slash at its end and
    // TargetPath does, so one is added for the comparison.
    EXPECT_EQ(QFileInfo(gapDialog->DocumentFile).absolutePath() + u'/', gapDialog->TargetPath);
    EXPECT_FALSE(readOne(gapDialog->DocumentFile).isEmpty());
}
