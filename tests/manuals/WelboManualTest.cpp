// The Welbo process manual as the user makes it: the main window's hidden command, the dialog
// driven by keys and clicks, and the document read back by python-docx, LibreOffice and poppler.

#include "app/ExplorerWorld.h"
#include "manuals/FormExportManualWelbo.h"
#include "manuals/WelboDocument.h"
#include "manuals/WelboWorld.h"
#include "security/kSecurityNames.h"
#include "support/ModalSupport.h"
#include "support/OfficeTools.h"
#include "support/TestEnv.h"
#include "util/kfgControls.h"
#include "util/kfgDialogs.h"
#include "util/kfgFolders.h"
#include "util/kfgSettings.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QJsonArray>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

using vimotest::DbBackend;
using welbotest::WelboWorld;

namespace {

const QString kManualNA = QStringLiteral("Não se aplica");

// The date part of the proposed file name: year, month and day with leading zeros, divided by
// points, so names sort by date.
QString manualToday()
{
    return QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd"));
}

// The main window on the world's SQLite file, the explorer holding the world's project, group,
// parent model and subprocess, the subprocess selected.
struct ManualWindow
{
    // Failures are thrown because the ASSERT macros of GoogleTest return from the function they
    // stand in and cannot be used in a constructor. The exception ends the test before a
    // half-prepared window is used.
    explicit ManualWindow(WelboWorld& pWorld)
    {
        kClassMainServices& services = window.Services;
        // The window gets a connection of its own to the world's repository; driver and server
        // have to be set before it is opened.
        services.pConnection->cSetDriver(AdoDriver::SQLite);
        services.pConnection->cSetServer(pWorld.connection().Server());
        if (!services.pConnection->cOpen())
            throw std::runtime_error("repository open");
        AdoQuery* query = &services.qryMethod;
        // The three type lists share one query and are loaded one after another; the first that
        // fails stops the rest.
        if (!services.Methodology.cLoadObjectTypes(query) || !services.Methodology.cLoadConnectorTypes(query) ||
            !services.Methodology.cLoadModelTypes(query))
            throw std::runtime_error("methodology");
        // The administrator is entered directly as the logged-in user, with no login dialog. This
        // has to be done before the actions are updated, since the test expects the command to be
        // enabled for this user.
        services.CurrentUserID = kAdministratorID;
        services.CertifyUser.UserID = kAdministratorID;
        services.CertifyUser.IsLogged = true;
        QTreeWidgetItem* project = kfgTreeAddNodeID(window.treProcessExplorer, nullptr, QStringLiteral("Welbo"), pWorld.projectId);
        QTreeWidgetItem* group = kfgTreeAddNodeID(window.treProcessExplorer, project, QStringLiteral("Processos"), pWorld.groupId);
        // The command is for a subprocess three model levels below its group's value chain.
        QTreeWidgetItem* chain = kfgTreeAddNodeID(window.treProcessExplorer, group, QStringLiteral("Cadeia"), QStringLiteral("M-CHAIN"));
        // The ids of this node and of the one above it are made up here, while the project, group,
        // parent and subprocess nodes carry the world's ids.
        QTreeWidgetItem* macro = kfgTreeAddNodeID(window.treProcessExplorer, chain, QStringLiteral("Macro"), QStringLiteral("M-MACRO"));
        QTreeWidgetItem* parent = kfgTreeAddNodeID(window.treProcessExplorer, macro, QStringLiteral("Processo"), pWorld.parent);
        kfgTreeAddNodeID(window.treProcessExplorer, parent, QStringLiteral("Subprocesso"), pWorld.sub);
        kfgTreeAddNodeID(window.treProcessExplorer, parent, QStringLiteral("Sem processo"), pWorld.subNoProcess);
        window.LoadedProjects << pWorld.projectId;
    }
    // The subprocess open in a model window of a process type, as the command requires.
    TfrmModel* openModel(const QString& pModelId) { return explorertest::openModelWindow(window, 150, pModelId); }
    // Answers false when the id is not in the tree or the node cannot be selected. The selection
    // is synchronised only after the node has been selected.
    bool select(const QString& pId)
    {
        kClassProcessExplorer& explorer = window.ExplorerServices.ProcessExplorer;
        QTreeWidgetItem* node = explorer.cFindNodeByID(pId);
        if (!node || !explorer.cNodeSelect(node))
            return false;
        explorer.cSyncSelection();
        return true;
    }
    TfrmMDI window;
};

// Every test writes into a folder of its own: the ini's last folder points there.
QString freshTargetFolder()
{
    // The slash at the end belongs to the value: the test appends the file name directly, and
    // compares the dialog's path label and the stored last path with this exact text.
    QString folder = vimotest::newTempDir() + QStringLiteral("/MS Word/");
    QDir().mkpath(folder);
    // Has to be stored before the dialog is shown, because the dialog proposes this folder.
    kfgSetLastPath(QStringLiteral("Export.Welbo"), folder);
    return folder;
}

// The logo beside the program: a small JPEG.
void writeLogo()
{
    QImage logo(120, 40, QImage::Format_RGB32);
    logo.fill(QColor(23, 54, 93));
    logo.save(kfgProgramFolder() + QStringLiteral("Word_Header_Logo.jpg"), "JPG");
}

// Gives one string per row with the cells joined by a bar, so 4.1 and Custo unitário become
// "4.1|Custo unitário". A bar in first place means an empty first cell, as in the headings above a
// number column.
QStringList tableRows(const QJsonObject& pTable)
{
    QStringList rows;
    for (const QJsonValue row : pTable.value(QStringLiteral("rows")).toArray()) {
        QStringList cells;
        for (const QJsonValue cell : row.toArray())
            cells << cell.toString();
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// The tables of the document whose first row's first cell starts with the text.
QJsonObject tableStartingWith(const QJsonObject& pDocument, const QString& pFirst)
{
    // The first match in document order wins, so the prefix must not fit an earlier table. Without
    // a match the object is empty, tableRows then gives no rows, and the caller's comparison fails
    // instead of crashing.
    for (const QJsonValue table : pDocument.value(QStringLiteral("tables")).toArray()) {
        const QStringList rows = tableRows(table.toObject());
        if (!rows.isEmpty() && rows.first().startsWith(pFirst))
            return table.toObject();
    }
    return {};
}

QString customProperty(const QJsonObject& pDocument, const QString& pName)
{
    for (const QJsonValue property : pDocument.value(QStringLiteral("custom")).toArray())
        if (property.toObject().value(QStringLiteral("name")).toString() == pName)
            return property.toObject().value(QStringLiteral("value")).toString();
    return QStringLiteral("<none>");
}

}  // namespace

// Makes the manual once through the user's own path and then checks that one file from several
// sides: dialog texts, progress, messages, document content, properties and PDF pages. ASSERT
// stands where later lines would index or read something that is not there.
TEST(WelboManual, TheHiddenCommandWritesTheManualOfTheSelectedSubprocess)
{
    WelboWorld world(DbBackend::SQLite);
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    ManualWindow main(world);
    const QString folder = freshTargetFolder();
    writeLogo();
    // The program folder lives as long as the test process: later editions must not find it.
    const auto removeLogo =
        qScopeGuard([] { QFile::remove(kfgProgramFolder() + QStringLiteral("Word_Header_Logo.jpg")); });
    officetest::OpenRecorder opened;
    // Answers a file dialog at once with an empty name, as if it had been cancelled, so the test
    // never waits for a user. The call with nullptr at the end takes this runner out again.
    kfgSetFileDialogRunner([](QFileDialog*) { return QString(); });
    // The tree selection and the open model window must both be in place before the actions are
    // updated, since the command depends on them.
    ASSERT_TRUE(main.select(world.sub));
    main.openModel(world.sub);

    QAction* command = main.window.cAction(QStringLiteral("actExportCustomWord_Welbo"));
    ASSERT_NE(command, nullptr);
    // Hidden from the start; a build that shows it finds it enabled with the Word export's right.
    EXPECT_FALSE(command->isVisible());
    command->setVisible(true);
    main.window.FUpdateActions();
    ASSERT_TRUE(command->isEnabled());

    // Put together from the first word of the subprocess name (PV.01), the revision of its process
    // object (Rev. 3) and today's date.
    const QString expectedName = QStringLiteral("PV.01_Revisão_Rev. 3_") + manualToday() + QStringLiteral(".docx");
    QString proposed, proposedPath;
    QStringList progress;
    QObject owner;
    // The handler is registered before the command is triggered, because a modal dialog holds the
    // triggering call until it closes. The label texts are copied out here, as the dialog cannot
    // be relied on afterwards.
    vimotest::onModal<TfrmExportManualWelbo>(&owner, [&](TfrmExportManualWelbo* pDialog) {
        vimotest::activate(pDialog);
        proposed = pDialog->lblFile->text();
        proposedPath = pDialog->lblPath->text();
        pDialog->grab().save(QDir::current().filePath(QStringLiteral("manuals_welbo_dialog_before.png")));
        // Has to be set before the key press, since the reports arrive while the manual is being
        // written. Each is kept as text and position in one string, for example "... (Fluxo)@29",
        // so both are compared together.
        pDialog->OnShowProgress = [&](const QString& pText, int pPosition) {
            progress << pText + QLatin1Char('@') + QString::number(pPosition);
        };
        QTest::keyClick(pDialog, Qt::Key_F2);
        pDialog->grab().save(QDir::current().filePath(QStringLiteral("manuals_welbo_dialog_after.png")));
        QTest::mouseClick(pDialog->btnView2, Qt::LeftButton);
        // The callback refers to the test's local list, so it is taken off before the dialog
        // closes.
        pDialog->OnShowProgress = nullptr;
        // Closing the dialog is what lets trigger() below return.
        QTest::keyClick(pDialog, Qt::Key_Escape);
    });
    command->trigger();
    QApplication::processEvents();

    EXPECT_EQ(proposed, expectedName);
    EXPECT_EQ(proposedPath, folder);
    const QString file = folder + expectedName;
    // Everything below reads this file. If it is missing, the messages the user would have seen
    // are printed with the failure.
    ASSERT_TRUE(QFileInfo::exists(file)) << world.messages.texts.join(QLatin1Char('|')).toStdString();
    // value(0) gives an empty string when no message was shown, where first() would not be allowed
    // on an empty list.
    EXPECT_EQ(world.messages.texts.value(0), QStringLiteral("Manual de processos criado"))
        << world.messages.texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(world.messages.texts.size(), 1);
    ASSERT_EQ(opened.Opened.size(), 1);
    EXPECT_EQ(opened.Opened.first().toLocalFile(), QFileInfo(file).absoluteFilePath());
    EXPECT_EQ(kfgGetLastPath(QStringLiteral("Export.Welbo"), QStringLiteral("MS Word/")), folder);
    // Each section reports its start at n x 65 / 14 + 25, section 3 excepted.
    const struct
    {
        int section;
        const char* title;
        // The division drops the fraction: section 6 gives 6 x 65 / 14 = 27.86, so 27 + 25 = 52,
        // and section 13 gives 60 + 25 = 85.
        int position;
    } sections[] = {{1, "Visão geral do subprocesso (Fluxo)", 29}, {2, "informações de controle", 34},
                    {4, "Indicadores", 43}, {5, "Periodicidade / Ação / Prazo", 48},
                    {6, "Entradas e saídas do subprocesso", 52}, {7, "Alçadas do subprocesso", 57},
                    {8, "Legislação e normas externas", 62}, {9, "Normas internas", 66}, {10, "Sistemas", 71},
                    {11, "Documentos", 76}, {12, "Conceitos", 80}, {13, "Informações complementares", 85}};
    for (const auto& c : sections)
        EXPECT_TRUE(progress.contains(QStringLiteral("Criando tópico %1 ... %2@%3")
                                          .arg(c.section)
                                          .arg(QString::fromUtf8(c.title))
                                          .arg(c.position)))
            << c.section;
    // The reports are joined and searched by the start of the text, so section 3 would be noticed
    // whatever its title or position.
    EXPECT_FALSE(progress.join(QLatin1Char('|')).contains(QStringLiteral("Criando tópico 3 ")));
    // The blank in front is part of the text and is compared too. Saving comes at 95, after the 85
    // of the last section.
    EXPECT_TRUE(progress.contains(QStringLiteral(" Grabando el documento @95")));
    // The picture of section 1 was a temporary file.
    EXPECT_TRUE(QDir(kfgProgramFolder() + QStringLiteral("Image")).entryList({QStringLiteral("*.emf")}, QDir::Files).isEmpty());

    // A copy beside the pictures, for a person to open.
    QFile::remove(QDir::current().filePath(QStringLiteral("manuals_welbo_manual.docx")));
    // QFile::copy does not overwrite an existing file, so the copy left by an earlier run has to
    // be removed first.
    QFile::copy(file, QDir::current().filePath(QStringLiteral("manuals_welbo_manual.docx")));
    QString problem;
    const QJsonObject document = welbotest::readManual(file, &problem);
    ASSERT_FALSE(document.isEmpty()) << problem.toStdString();

    // The cover: the title, then the three levels as subtitles.
    QStringList titles, subtitles;
    for (const QJsonValue p : document.value(QStringLiteral("paragraphs")).toArray()) {
        const QString style = p.toObject().value(QStringLiteral("style")).toString();
        if (style == QStringLiteral("Title"))
            titles << p.toObject().value(QStringLiteral("text")).toString();
        // Later paragraphs take the style of the one before, as in Word: the empty ones aside.
        const QString text = p.toObject().value(QStringLiteral("text")).toString().trimmed();
        if (style == QStringLiteral("Subtitle") && !text.isEmpty())
            subtitles << text;
    }
    EXPECT_EQ(titles, QStringList({"MANUAL DE PROCESSOS"}));
    ASSERT_EQ(subtitles.size(), 3);
    // The cover shows the not-found text although the tree has a node captioned "Macro", so this
    // name is not taken from the tree's caption.
    EXPECT_EQ(subtitles[0], QStringLiteral("Macroprocesso:\nNombre no encontrado"));
    EXPECT_EQ(subtitles[1], QStringLiteral("Processo:\nProcesso de vendas"));
    EXPECT_EQ(subtitles[2], QStringLiteral("Subprocesso:\nPV.01 Subprocesso de faturamento"));

    // Thirteen title bars, blue but the last, in order.
    const QJsonArray tables = document.value(QStringLiteral("tables")).toArray();
    QStringList bars;
    QStringList barFills;
    for (const QJsonValue table : tables) {
        // A title bar is recognised by its shape: one row, one cell, a digit in front and ". " in
        // the text. The contains() check comes before front(), which must not be called on an
        // empty string.
        const QStringList rows = tableRows(table.toObject());
        if (rows.size() == 1 && !rows.first().contains(QLatin1Char('|')) && rows.first().contains(QStringLiteral(". "))
            && rows.first().front().isDigit()) {
            bars << rows.first();
            // Upper case makes the comparison independent of how the hex digits were written. The
            // two lists grow together, so a fill has the index of its bar.
            barFills << table.toObject().value(QStringLiteral("fill")).toString().toUpper();
        }
    }
    ASSERT_EQ(bars.size(), 13) << bars.join(QLatin1Char('/')).toStdString();
    EXPECT_EQ(bars.first(), QStringLiteral("1. VISÃO GERAL DO SUBPROCESSO (FLUXO)"));
    EXPECT_EQ(bars[1], QStringLiteral("2. INFORMAÇÕES DE CONTROLE"));
    EXPECT_EQ(bars.last(), QStringLiteral("13. INFORMAÇÕES COMPLEMENTARES"));
    // 17365D is red 23, green 54 and blue 93, the colour of the test logo; 787878 has three equal
    // parts and is therefore a grey.
    EXPECT_EQ(barFills.first(), QStringLiteral("17365D"));
    EXPECT_EQ(barFills.last(), QStringLiteral("787878"));

    // Section 2 and some content tables, with their titles and the fixture's cells.
    const struct
    {
        const char* first;
        // The whole table including its heading row; a missing, extra or reordered row fails the
        // comparison.
        QStringList rows;
    } expectedTables[] = {
        {"Revisão", {QStringLiteral("Revisão|Vigência|Área Gestora|Ciclo de Vida|Próxima revisão/\nrevalidação prevista"),
                     QStringLiteral("Rev. 3|A partir de 01/02/2024|Financeiro|Anual|   ")}},
        {"Motivo da Revisão", {"Motivo da Revisão|Nº DDE/DDA/DOM/DDO/Protocolo", "Ajuste fiscal|DDE-77"}},
        {"Áreas intervenientes", {"Áreas intervenientes", "Financeiro", "Fiscal"}},
        {"Publicado por", {"Publicado por|Data da Publicação", "Ana Lima|15/01/2024"}},
        {"|Indicador", {QStringLiteral("|Indicador|Fórmula|Unidade\nde medida|Frequência\nde medição"),
                        "4.1|Custo unitário|c u|R$|", "4.2|Tempo médio|soma / n|dias|mensal"}},
        {"|Entradas", {"|Entradas|Tipo", "6.1|Contrato|Arquivo", "6.2|Pacote|Objeto", "6.3|Pedido de venda|Planilha"}},
        {"|Saídas", {"|Saídas|Tipo", "6.4|Nota fiscal|Produto", "6.5|Recibo|Email"}},
        {"|Cargo", {"|Cargo|Alçada", "7.1|Analista|Sem nome.", "7.2|Diretor|Alçada total", "7.3|Estagiário|",
                    "7.4|Gerente|Alçada até 10 mil: Aprova pedidos."}},
        {"|Normativo", {"|Normativo|Descrição", "8.1|ISO 9001|Qualidade?", "8.2|Lei 8.666|Licitações."}},
        {"|Descrição", {"|Descrição", "9.1|Descrição da norma interna não preenchida", "9.2|Só descrição.",
                        "9.3|Norma de crédito: Limite por cliente."}},
    };
    // The rows also show how the texts are built. Numbering runs on within a section, so Saídas
    // starts at 6.4 after the three Entradas. Name and description are joined by ": " and end in a
    // full stop, but "Qualidade?" keeps its question mark, and a rule without any description gets
    // a sentence saying so.
    for (const auto& t : expectedTables) {
        const QJsonObject table = tableStartingWith(document, QString::fromUtf8(t.first));
        EXPECT_EQ(tableRows(table), t.rows) << t.first << ": " << tableRows(table).join(QStringLiteral(" / ")).toStdString();
    }
    const QStringList documents = tableRows(tableStartingWith(document, QStringLiteral("|Documento")));
    // A heading and five documents, so the index equals the number behind "11.".
    ASSERT_EQ(documents.size(), 6);
    // A link that could run a script stays text.
    EXPECT_EQ(documents[5], QStringLiteral("11.5|Doc E|javascript:alert('x')"));
    // Several links of one document share a cell, one per line; a document without a link keeps
    // its row with an empty cell.
    EXPECT_EQ(documents[2], QStringLiteral("11.2|Doc B|https://a.example\nhttp://c.example/'q'"));
    EXPECT_EQ(documents[3], QStringLiteral("11.3|Doc C|"));
    // The targets come from the document's relationships, so this checks where a link leads and
    // not just the text it shows.
    QStringList targets;
    for (const QJsonValue link : document.value(QStringLiteral("hyperlinks")).toArray())
        targets << link.toObject().value(QStringLiteral("target")).toString();
    EXPECT_TRUE(targets.contains(QStringLiteral("https://b.example/x")));
    EXPECT_TRUE(targets.contains(QStringLiteral("mailto:x@example.org")));
    EXPECT_FALSE(targets.join(QLatin1Char(' ')).contains(QStringLiteral("javascript")));
    // Markup in a repository text is text.
    const QStringList concepts = tableRows(tableStartingWith(document, QStringLiteral("|Conceito")));
    ASSERT_EQ(concepts.size(), 6);
    // The XML parser undoes one level of escaping, so an entity that still reads as it does in the
    // repository was escaped when the document was written. Only the start and one middle piece of
    // this text are compared.
    EXPECT_TRUE(concepts[5].startsWith(QStringLiteral("12.5|Zona 'x'; DELETE FROM dbModel;--|Linha 1 Linha ")));
    EXPECT_TRUE(concepts[5].contains(QStringLiteral(" 2 <b>&amp;</b> ")));
    const QStringList tasks = tableRows(tableStartingWith(document, QStringLiteral("|Atividade")));
    ASSERT_GE(tasks.size(), 2);
    EXPECT_EQ(tasks[1], QStringLiteral("13.1|Emitir nota|Conferir dados\n\nGerar nota"));

    // Properties: company, the four of the cover and the eleven of section 2.
    EXPECT_EQ(document.value(QStringLiteral("company")).toString(), QStringLiteral("WELBO"));
    EXPECT_EQ(document.value(QStringLiteral("core")).toObject().value(QStringLiteral("title")).toString(),
              QStringLiteral("MANUAL DE PROCESSOS"));
    EXPECT_EQ(document.value(QStringLiteral("custom")).toArray().size(), 15);
    EXPECT_EQ(customProperty(document, QStringLiteral("Número")), QStringLiteral("PV.01"));
    EXPECT_EQ(customProperty(document, QStringLiteral("Vigência")), QStringLiteral("A partir de 01/02/2024"));
    EXPECT_EQ(customProperty(document, QStringLiteral("Próxima revisão/revalidação prevista")), QString());
    // The areas that stand in rows of their own in the table are joined with ", " in the property.
    EXPECT_EQ(customProperty(document, QStringLiteral("Áreas intervenientes")), QStringLiteral("Financeiro, Fiscal"));
    EXPECT_EQ(customProperty(document, QStringLiteral("Interfaces")),
              QStringLiteral("Interface A, Interface B envio, Interface C"));
    EXPECT_FALSE(document.value(QStringLiteral("marker")).toBool());
    EXPECT_EQ(officetest::xmllintParts(file), QString());

    // LibreOffice's PDF: no footer on the cover, the page number from page 2 on.
    const QString pdfFolder = vimotest::newTempDir();
    // An empty string means the conversion worked; otherwise the returned text is printed as the
    // reason.
    ASSERT_EQ(officetest::soffice(QStringLiteral("pdf"), {file}, pdfFolder), QString());
    const QString pdf = pdfFolder + QLatin1Char('/') + QFileInfo(file).completeBaseName() + QStringLiteral(".pdf");
    // Character 12 is the form feed that poppler's text output puts after each page. Index 0 is
    // therefore the cover, and the last piece is what follows the final page.
    const QStringList pages = officetest::pdfText(pdf).split(QChar(12));
    ASSERT_GE(pages.size(), 3);
    EXPECT_FALSE(pages[0].contains(QStringLiteral("Página")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("MANUAL DE PROCESSOS")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Página 2 de"))) << pages[1].toStdString();
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Documento sujeito a atualizações")));
    // Small pictures of pages 1 to 4 for a person to look at; nothing is checked on them.
    officetest::run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-f"), QStringLiteral("1"),
                                                 QStringLiteral("-l"), QStringLiteral("4"), QStringLiteral("-png"), pdf,
                                                 QDir::current().filePath(QStringLiteral("manuals_welbo_page"))});

    // The next showing proposes the name with a counter, since the first one is taken.
    QString second;
    // The file written above must still be in the folder, because it is what makes the dialog add
    // " (1)" before the extension. This time Escape closes the dialog without writing anything.
    vimotest::onModal<TfrmExportManualWelbo>(&owner, [&](TfrmExportManualWelbo* pDialog) {
        vimotest::activate(pDialog);
        second = pDialog->lblFile->text();
        QTest::keyClick(pDialog, Qt::Key_Escape);
    });
    command->trigger();
    QApplication::processEvents();
    EXPECT_EQ(second, QStringLiteral("PV.01_Revisão_Rev. 3_") + manualToday() + QStringLiteral(" (1).docx"));
    kfgSetFileDialogRunner(nullptr);
}
