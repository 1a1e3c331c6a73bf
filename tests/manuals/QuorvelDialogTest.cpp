// The dialog as the user drives it: opened by the main window's hidden commands, the title
// typed, Publish, Abort, View and Esc pressed, and the documents read back by python-docx,
// LibreOffice, pdftotext and xmllint.

#include "QuorvelMainWorld.h"

#include "support/ModalSupport.h"
#include "support/ObjControlSupport.h"
#include "support/OfficeTools.h"
#include "support/TestEnv.h"
#include "util/kfgFolders.h"
#include "util/kfgSettings.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDate>
#include <QDir>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTest>
#include <QToolButton>

using namespace quorveltest;

namespace {

// The H1 and H2 headings of a document read by python-docx.
QStringList dialogHeadings(const QJsonObject& pDocument)
{
    // Both heading levels are collected in document order. Callers tell them apart by the
    // numbering in the text, since the style is not passed on.
    QStringList headings;
    for (const QJsonValue block : pDocument[QStringLiteral("body")].toArray()) {
        const QString style = block[QStringLiteral("style")].toString();
        // The empty paragraph after a table that follows a heading keeps the heading's style.
        if ((style == QLatin1String("Heading 1") || style == QLatin1String("Heading 2"))
            && !block[QStringLiteral("text")].toString().isEmpty())
            headings << block[QStringLiteral("text")].toString();
    }
    return headings;
}

QList<QJsonArray> dialogTables(const QJsonObject& pDocument)
{
    // Takes the tables of the body alone. Those in headers and footers are kept elsewhere in the
    // document object and do not shift the indexes used by the tests.
    QList<QJsonArray> tables;
    for (const QJsonValue block : pDocument[QStringLiteral("body")].toArray())
        if (block[QStringLiteral("kind")].toString() == QLatin1String("t"))
            tables << block[QStringLiteral("rows")].toArray();
    return tables;
}

QStringList dialogRow(const QJsonArray& pTable, int pRow)
{
    // A row number past the end gives an empty list, because at returns an undefined value there.
    // A table that is too short thus shows up as a failed comparison and not as a crash.
    QStringList cells;
    for (const QJsonValue cell : pTable.at(pRow).toArray())
        cells << cell.toString();
    return cells;
}

QStringList dialogMedia(const QJsonObject& pDocument)
{
    QStringList names;
    for (const QJsonValue part : pDocument[QStringLiteral("parts")].toArray())
        if (part.toString().startsWith(QLatin1String("word/media/")))
            names << part.toString();
    return names;
}

// Converts the document to PDF and its pages to PNGs in the build's picture folder.
QString dialogPdf(const QString& pDocument, const QString& pPictures)
{
    // Each call converts into a folder of its own, so a PDF from an earlier call cannot be taken
    // for the result. An empty return value means that the conversion failed.
    const QString folder = vimotest::newTempDir();
    const QString problem = officetest::soffice(QStringLiteral("pdf"), {pDocument}, folder);
    if (!problem.isEmpty())
        return QString();
    // LibreOffice keeps the name and swaps the extension. completeBaseName cuts only at the last
    // dot, so dots inside the name survive.
    const QString pdf = QDir(folder).filePath(QFileInfo(pDocument).completeBaseName() + QStringLiteral(".pdf"));
    // The given name is a prefix to which pdftoppm adds the page number. The result is not looked
    // at, so missing pictures do not keep the PDF from being returned.
    officetest::run(QStringLiteral("pdftoppm"),
                    {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("50"), pdf,
                     QDir(objtest::pictureDir()).filePath(pPictures)});
    return pdf;
}

}  // namespace

class QuorvelDialogDocument : public ::testing::TestWithParam<modelopentest::Backend>
{
};

// Runs the command the way a user would and then checks the dialog, the progress, the stored path
// and the saved document. The dialog is modal, so trigger returns only after it has closed.
// Everything done inside it is prepared beforehand in the onModal handler, and what was seen there
// is copied out for the checks that follow.
TEST_P(QuorvelDialogDocument, TheProcessDefinitionDocumentOfTheExplorersModelFromTheHiddenCommand)
{
    QuorvelMainWorld world(GetParam());
    const QString problem = world.create();
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    modelopentest::Client& client = world.Env.first();
    ASSERT_TRUE(client.openByClicks(world.id("Compras")));
    QAction* command = world.main().cAction(QStringLiteral("actExportCustomWord_PDD"));
    ASSERT_NE(command, nullptr);
    // Hidden from the start: no button shows it, and it runs when triggered.
    EXPECT_FALSE(command->isVisible());

    // Outlives the dialog and carries its state to the checks below. An ASSERT inside the handler
    // would leave only the handler, so the checks are made afterwards. The flags start with the
    // value that fails: viewBefore is true and viewAfter false, so a handler that never ran cannot
    // pass.
    struct
    {
        bool shown = false;
        QString caption, proposed, folder, status, document, statusAfterView;
        bool viewBefore = true, viewAfter = false, abortHidden = false;
        QList<int> positions;
    } seen;
    // Records what the program asks the desktop to open. It has to exist before the View button is
    // pressed.
    officetest::OpenRecorder opened;
    vimotest::onModal<TfrmExportManualQuorvel>(&world.main(), [&](TfrmExportManualQuorvel* pDialog) {
        vimotest::activate(pDialog);
        seen.shown = true;
        seen.caption = pDialog->windowTitle();
        seen.proposed = pDialog->lblFile->text();
        seen.folder = pDialog->lblPath->text();
        seen.viewBefore = pDialog->actView->isEnabled();
        // Several steps may report the same position, so a value is noted only when it differs
        // from the last one. The list then shows the course of the bar, and a step backwards would
        // appear as an extra entry.
        pDialog->OnShowProgress = [&](const QString&, int pPosition) {
            if (seen.positions.isEmpty() || seen.positions.last() != pPosition)
                seen.positions << pPosition;
        };
        QTest::mouseClick(pDialog->edtProjectName, Qt::LeftButton);
        // The typed title holds markup characters and quotes. It is looked for again, in capitals,
        // in the first page's header and in the PDF.
        QTest::keyClicks(pDialog->edtProjectName, QStringLiteral("Compras <Norte> & \"Sul\""));
        pDialog->grab().save(QDir(objtest::pictureDir()).filePath(QStringLiteral("quorvel-dialog-pdd.png")));
        // Publishing runs inside the click: when mouseClick returns, the document is finished, and
        // the status, file name and buttons can be read at once.
        QTest::mouseClick(pDialog->btnPublish2, Qt::LeftButton);
        seen.status = pDialog->staPanel->text();
        seen.document = pDialog->DocumentFile;
        seen.viewAfter = pDialog->actView->isEnabled();
        seen.abortHidden = !pDialog->btnAbort->isVisible() && !pDialog->barExecution->isVisible();
        pDialog->grab().save(QDir(objtest::pictureDir()).filePath(QStringLiteral("quorvel-dialog-pdd-done.png")));
        QTest::mouseClick(pDialog->btnView2, Qt::LeftButton);
        QTest::keyClick(pDialog, Qt::Key_Escape);
    });
    command->trigger();
    // Fatal, because without the dialog the values in seen are just their defaults. The messages
    // printed here tell why the command opened nothing.
    ASSERT_TRUE(seen.shown) << world.Env.Messages.join(u'|').toStdString();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(seen.caption.startsWith(QStringLiteral("    C R E A R   D O C U M E N T O   D E   D E F I N I C I Ó N")))
        << seen.caption.toStdString();
    EXPECT_EQ(seen.proposed, today() + QStringLiteral("_PDD_Compras.docx"));
    EXPECT_EQ(seen.folder, kfgProgramFolder() + QStringLiteral("MS Word/"));
    EXPECT_FALSE(seen.viewBefore);
    EXPECT_EQ(seen.status, QStringLiteral("  Especificación de proceso creada con éxito"));
    EXPECT_EQ(seen.document, seen.folder + seen.proposed);
    EXPECT_TRUE(seen.viewAfter);
    EXPECT_TRUE(seen.abortHidden);
    // Starts at 0, rises without a step back and ends at 100. A new or moved progress step in the
    // export has to be entered here.
    EXPECT_EQ(seen.positions, (QList<int>{0, 10, 20, 30, 40, 50, 55, 60, 65, 70, 80, 90, 95, 99, 100}));
    EXPECT_EQ(kfgIniReadString(QStringLiteral("Export.Welbo"), QStringLiteral("LastPath")), seen.folder);
    // The View button must open exactly one document, and the size is checked first because front
    // needs an element.
    ASSERT_EQ(opened.Opened.size(), 1);
    EXPECT_EQ(opened.Opened.front().toLocalFile(), seen.document);
    // The pictures went into the document; none stays in the program's picture folder.
    EXPECT_TRUE(QDir(kfgProgramFolder() + QStringLiteral("Image")).entryList(QDir::Files).isEmpty())
        << QDir(kfgProgramFolder() + QStringLiteral("Image")).entryList(QDir::Files).join(u' ').toStdString();
    EXPECT_TRUE(world.Env.Messages.isEmpty()) << world.Env.Messages.join(u'|').toStdString();

    QString readProblem;
    const QList<QJsonObject> read = readDocuments({seen.document}, &readProblem);
    ASSERT_EQ(read.size(), 1) << readProblem.toStdString();
    const QJsonObject& document = read.front();
    const QStringList headings = dialogHeadings(document);
    // A chapter heading has its dot second and a space third, as in "2. Processo". "2.3 Fluxo" has
    // a digit in third place and drops out. This works for one-digit chapters only: "10. " would
    // be left out.
    QStringList chapters;
    for (const QString& heading : headings)
        if (heading.size() > 2 && heading[1] == u'.' && heading[2] == u' ')
            chapters << heading;
    EXPECT_EQ(chapters, (QStringList{"1. Cenário B2E e B2C", "2. Processo de negócio", "3. Atividades do Processo",
                                     "4. Requerimentos de Dados Mestre", "5. Requerimentos de GAPs",
                                     "6. Integração com outros Processos", "7. Racional de Configuração",
                                     "8. Levantamento de Impactos", "9. Homologação"}));
    EXPECT_TRUE(headings.contains(QStringLiteral("2.3 Fluxo do Processo")));
    EXPECT_TRUE(headings.contains(QStringLiteral("9.4 Donos do Processo")));
    // Nine chapters and eleven sub-headings. The total also catches an additional heading that the
    // checks above do not name.
    EXPECT_EQ(headings.size(), 9 + 11) << headings.join(u'|').toStdString();

    const QList<QJsonArray> tables = dialogTables(document);
    // Seven content tables come first, then the four sign-off tables at 7 to 10. The count is
    // fatal because everything below goes by index.
    ASSERT_EQ(tables.size(), 11);
    EXPECT_EQ(dialogRow(tables[0], 0), (QStringList{"Nome do Indicador", "Descrição", "Nível", "Frequência"}));
    EXPECT_EQ(dialogRow(tables[0], 2), (QStringList{"Tempo de ciclo", "Dias do pedido à entrega", "Estratégico", "Semanal"}));
    EXPECT_EQ(dialogRow(tables[1], 0), (QStringList{"ID", "Nome da Atividade", "Sistema", "Transação", "Cargo Executor"}));
    // Several systems or roles of one activity share a cell, separated by commas. An activity
    // without these details keeps its row and shows "-" in each of the three cells, as the third
    // one does.
    EXPECT_EQ(dialogRow(tables[1], 1), (QStringList{"01", "Solicitar compra", "Ariba, SAP", "ME51N", "Analista, Comprador"}));
    EXPECT_EQ(dialogRow(tables[1], 3), (QStringList{"03", "Emitir pedido", "-", "-", "-"}));
    EXPECT_EQ(dialogRow(tables[2], 1), (QStringList{"01", "Fornecedor", "Cadastro"}));
    EXPECT_EQ(dialogRow(tables[3], 1), (QStringList{"01", "Aprovação em dois níveis", "SAP"}));
    EXPECT_EQ(tables[4].size(), 4);
    EXPECT_EQ(dialogRow(tables[4], 3), (QStringList{"03", "Planejamento"}));
    EXPECT_EQ(dialogRow(tables[5], 1), (QStringList{"01", "Parametrização"}));
    EXPECT_EQ(dialogRow(tables[6], 1), (QStringList{"01", "Novo fluxo", "Impacto Procedimento"}));
    // Row counts with the header included: 7 means six lines to sign and 5 means four.
    const int signOffRows[] = {7, 5, 7, 5};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(dialogRow(tables[7 + i], 0), (QStringList{"Nome", "Data", "Assinatura"}));
        EXPECT_EQ(tables[7 + i].size(), signOffRows[i]);
        EXPECT_EQ(dialogRow(tables[7 + i], 1), (QStringList{"", "", ""}));
    }
    // The descriptions: the numbered bold line, then the text as written.
    QStringList texts;
    for (const QJsonValue block : document[QStringLiteral("body")].toArray())
        texts << block[QStringLiteral("text")].toString();
    const int first = int(texts.indexOf(QStringLiteral("01. Solicitar compra")));
    ASSERT_GE(first, 0);
    EXPECT_EQ(texts.mid(first, 4), (QStringList{"01. Solicitar compra", "Registrar a necessidade.", "", "02. Aprovar pedido"}));
    EXPECT_TRUE(texts.contains(QStringLiteral("PROCESSO:")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Compra de materiais e serviços.")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Tipos de Impacto:")));

    EXPECT_EQ(document[QStringLiteral("core")][QStringLiteral("title")].toString(), QStringLiteral("Definição de processo"));
    EXPECT_EQ(document[QStringLiteral("core")][QStringLiteral("comments")].toString(), QStringLiteral("Documento gerado por VIMO"));
    EXPECT_EQ(document[QStringLiteral("core")][QStringLiteral("author")].toString(), QString());
    const QJsonArray custom = document[QStringLiteral("custom")].toArray();
    ASSERT_EQ(custom.size(), 3);
    const QString properties[3][2] = {{"Macroprocesso", "Suprimentos"}, {"Cenário B2E e B2C", "Cenário Compras"},
                                      {"Processo", "Compras"}};
    // The order counts as well: macro process, scenario, process. The value is the name of the
    // model at that level.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(custom[i][QStringLiteral("name")].toString(), properties[i][0]);
        EXPECT_EQ(custom[i][QStringLiteral("value")].toString(), properties[i][1]);
    }
    const QStringList pictures = dialogMedia(document);
    // The filter leaves media of other kinds out of the count. The number of inlines then shows
    // that both pictures are really placed in the text and not merely stored in the package.
    EXPECT_EQ(pictures.filter(QStringLiteral(".emf")).size(), 2) << pictures.join(u' ').toStdString();
    EXPECT_EQ(document[QStringLiteral("inlines")].toInt(), 2);
    EXPECT_TRUE(document[QStringLiteral("titlePage")].toBool());
    const QJsonArray header = document[QStringLiteral("firstHeader")][QStringLiteral("paragraphs")].toArray();
    QStringList headerLines;
    for (const QJsonValue line : header)
        headerLines << line.toString();
    EXPECT_TRUE(headerLines.contains(QStringLiteral("DOCUMENTO DE DEFINIÇÃO DE PROCESSO")));
    EXPECT_TRUE(headerLines.contains(QStringLiteral("PROJETO: COMPRAS <NORTE> & \"SUL\"")));
    EXPECT_TRUE(headerLines.contains(QStringLiteral("PROCESSO: COMPRAS")));
    const QJsonArray footer = document[QStringLiteral("footer")][QStringLiteral("tables")].toArray();
    ASSERT_EQ(footer.size(), 1);
    // Line breaks within a cell are read back as newlines, so the three lines of the footer cell
    // are compared as one string.
    EXPECT_EQ(dialogRow(footer[0].toArray(), 1).value(0), QStringLiteral("Documento\ngerado em\n") + today("dd/MM/yyyy"));

    EXPECT_EQ(officetest::xmllintParts(seen.document), QString());
    // The backend's name is part of the prefix, so the page pictures of the two runs do not
    // overwrite each other.
    const QString pdf = dialogPdf(seen.document, QStringLiteral("quorvel-pdd-page-") + modelopentest::backendName(GetParam()));
    ASSERT_FALSE(pdf.isEmpty());
    const QString text = officetest::pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("DOCUMENTO DE DEFINIÇÃO DE PROCESSO")));
    EXPECT_TRUE(text.contains(QStringLiteral("PROJETO: COMPRAS <NORTE> & \"SUL\"")));
    // The footer's last cell: "Página", a line break, then the page of the count.
    const int page = int(text.indexOf(QStringLiteral("Página")));
    // The word boundary keeps "11 de" from matching. The number must come after the word: if it is
    // missing, count is -1 and cannot be greater than page.
    const int count = int(text.indexOf(QRegularExpression(QStringLiteral("\\b1 de \\d+"))));
    EXPECT_TRUE(page >= 0 && count > page) << text.left(1500).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("4. Requerimentos de Dados Mestre")));
    EXPECT_GE(officetest::pdfPages(pdf), 5);
}

INSTANTIATE_TEST_SUITE_P(Backends, QuorvelDialogDocument,
                         ::testing::Values(modelopentest::Backend::SQLite, modelopentest::Backend::MariaDB),
                         [](const ::testing::TestParamInfo<modelopentest::Backend>& pInfo) {
                             return std::string(modelopentest::backendName(pInfo.param));
                         });

// Covers the rule that the command needs exactly one GAP object. A relationship selected along
// with it does not count against this, while a second GAP object does.
TEST(QuorvelDialog, TheGapDocumentOfTheOneGapObjectSelectedByClicks)
{
    QuorvelMainWorld world;
    // Set before create, so that these records are part of the repository when the client opens
    // it. place returns the id of the object's occurrence in the model. relate takes those ids
    // along with the objects' own, and the names starting with s keep them for the clicks later
    // on.
    world.Extra = [](ChainWriter& pChain) {
        auto& m = pChain.ids;
        m["FAD GAP"] = pChain.addModel(QStringLiteral("FAD GAP"), 21, 1);
        m["GAP um"] = pChain.addObject(QStringLiteral("GAP um"), 70);
        m["GAP dois"] = pChain.addObject(QStringLiteral("GAP dois"), 70);
        m["Tarefa"] = pChain.addObject(QStringLiteral("Tarefa"), 11);
        m["Sistema X"] = pChain.addObject(QStringLiteral("Sistema X"), 30);
        m["sGAP um"] = pChain.place(m["GAP um"], m["FAD GAP"], 100, 100);
        m["sGAP dois"] = pChain.place(m["GAP dois"], m["FAD GAP"], 400, 100);
        const QString task = pChain.place(m["Tarefa"], m["FAD GAP"], 100, 300);
        const QString system = pChain.place(m["Sistema X"], m["FAD GAP"], 400, 300);
        m["link"] = pChain.relate(m["Tarefa"], m["Sistema X"], 19, m["FAD GAP"], task, system, 13, 10);
    };
    const QString problem = world.create();
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    modelopentest::Client& client = world.Env.first();
    ASSERT_TRUE(client.openByClicks(world.id("FAD GAP")));
    comTObj* first = client.object(world.id("sGAP um"));
    comTObj* second = client.object(world.id("sGAP dois"));
    ASSERT_TRUE(first && second);
    comTCxn* link = nullptr;
    // The model has a single relationship, so whatever the loop ends with is the one wanted. The
    // check below catches an empty model.
    for (comTCxn* connector : client.model()->cConnectors())
        link = connector;
    ASSERT_NE(link, nullptr);

    // The GAP object and the relationship, as the user picks them.
    client.clickAt(modelopentest::Client::centreOf(first));
    ASSERT_TRUE(first->cSelected());
    // The middle of the relationship's line between its two objects.
    const QPoint onLink = (link->cDrawPoints()[0] + link->cDrawPoints()[1]) / 2;
    // Makes sure the point hits the line at the current zoom. If the selection fails after this,
    // the click is to blame and not the coordinates.
    ASSERT_TRUE(link->cIsOver(onLink, client.model()->Zoom));
    client.activate();
    client.pointTo(onLink);
    // Control adds the relationship to the selection. The check on the first object afterwards
    // confirms that it stayed selected.
    QTest::mouseClick(client.canvas(), Qt::LeftButton, Qt::ControlModifier, onLink);
    QApplication::processEvents();
    ASSERT_TRUE(first->cSelected());
    ASSERT_TRUE(link->cSelected()) << "the relationship was not picked";
    client.model()->grab().save(QDir(objtest::pictureDir()).filePath(QStringLiteral("quorvel-gap-selection.png")));

    struct
    {
        bool shown = false;
        QString caption, proposed, source, status;
    } seen;
    vimotest::onModal<TfrmExportManualQuorvel>(&world.main(), [&](TfrmExportManualQuorvel* pDialog) {
        vimotest::activate(pDialog);
        seen.shown = true;
        seen.caption = pDialog->windowTitle();
        seen.proposed = pDialog->lblFile->text();
        // This is the id of the object itself, not of its occurrence in the model that was
        // clicked, hence the comparison with "GAP um" and not with "sGAP um".
        seen.source = pDialog->GapObjectID;
        // F2 publishes from the keyboard, and as with the button the status can be read straight
        // afterwards.
        QTest::keyClick(pDialog, Qt::Key_F2);
        seen.status = pDialog->staPanel->text();
        QTest::mouseClick(pDialog->btnClose, Qt::LeftButton);
    });
    world.main().cAction(QStringLiteral("actExportCustomWord_GAP"))->trigger();
    ASSERT_TRUE(seen.shown) << world.Env.Messages.join(u'|').toStdString();
    EXPECT_EQ(seen.caption, QStringLiteral("    C R E A R   D O C U M E N T O   D E   G A P   F U N C I O N A L"));
    EXPECT_EQ(seen.source, world.id("GAP um"));
    // The name comes from the selected object, not from the model that is open, and its space is
    // kept.
    EXPECT_EQ(seen.proposed, today() + QStringLiteral("_FGD_GAP um.docx"));
    EXPECT_EQ(seen.status, QStringLiteral("  Especificación de proceso creada con éxito"));

    // Two GAP objects: the command is off, and its handler says why and opens nothing.
    client.clickAt(modelopentest::Client::centreOf(first));
    const QPoint other = modelopentest::Client::centreOf(second);
    client.pointTo(other);
    QTest::mouseClick(client.canvas(), Qt::LeftButton, Qt::ControlModifier, other);
    QApplication::processEvents();
    ASSERT_TRUE(first->cSelected() && second->cSelected());
    bool reopened = false;
    QObject watch;
    // If the dialog did open, nothing else would close it and the test would hang in its modal
    // loop. This handler notes the fact and closes it, so that the test fails at the check
    // instead.
    vimotest::onModal<TfrmExportManualQuorvel>(&watch, [&](TfrmExportManualQuorvel* pDialog) {
        reopened = true;
        pDialog->close();
    });
    world.Env.Messages.clear();
    // Triggering the command while it is off must do nothing. The direct call to the handler gets
    // past that and reaches the handler's own check of the selection. One message in total shows
    // that only the second call got through.
    world.main().cAction(QStringLiteral("actExportCustomWord_GAP"))->trigger();
    world.main().actExportCustomWord_GAPExecute(nullptr);
    // Gives events still in the queue time to run, so a dialog opened with a delay would also be
    // noticed.
    QTest::qWait(20);
    EXPECT_FALSE(reopened);
    EXPECT_EQ(world.Env.Messages, QStringList{QStringLiteral("Favor selecionar um objeto GAP para acionar a funcionalidade")});
}
