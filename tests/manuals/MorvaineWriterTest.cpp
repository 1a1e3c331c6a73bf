// The Morvaine edition's writers: headings, paragraphs, links, pictures, section tables and the
// whole process document read back by python-docx, xmllint, LibreOffice and poppler.
#include "MorvaineWorld.h"

#include "office/kClassMSWord.h"
#include "support/OfficeTools.h"
#include "support/TestEnv.h"
#include "support/TestText.h"
#include "util/kfgDialogs.h"
#include "util/kfgFolders.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QProgressBar>

#include <gtest/gtest.h>

using morvainetest::bodyLines;
using morvainetest::MorvaineWorld;
using morvainetest::show;
using vimotest::DbBackend;
using vimotest::S;

namespace {

// Fixture for tests that call one writer at a time. SetUp builds the seeded world, takes its
// dialog and starts a new document, so a test can write at once and read the result with
// bodyLines. The dialog works on the world's services, so world is declared first and therefore
// destroyed last. A fatal failure in SetUp keeps the test body from running.
struct MorvaineWriting : ::testing::Test
{
    void SetUp() override
    {
        ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
        dialog = world.dialog();
        morvainetest::startWord(*dialog);
    }
    // An unknown name gives an empty string, not a failure, so a misspelt name reaches the writer
    // as an empty model id. That is itself a case with its own fallback, as the picture test
    // shows.
    QString id(const char* pName) const { return world.ids.value(QString::fromUtf8(pName)); }
    MorvaineWorld world;
    std::unique_ptr<TfrmExportManualMorvaine> dialog;
};

// The files of the picture folder beside the program.
QStringList morvainePictureFiles()
{
    // A folder that does not exist also gives an empty list, so an empty result means only that no
    // picture file is lying there.
    return QDir(kfgProgramFolder() + QStringLiteral("Image")).entryList(QDir::Files);
}

}  // namespace

TEST_F(MorvaineWriting, HeadingsAreNumberedFromTheChapter)
{
    dialog->FChapterNo = 2;
    dialog->FSubChapterNo = 1;
    // Empty titles must leave no trace: no paragraph, no step of the sub-chapter number and no
    // status text. Otherwise the next real heading would start at 2.2 instead of 2.1.
    dialog->FWriteHeading1(QString(), 40);
    dialog->FWriteHeading2(QString());
    EXPECT_EQ(dialog->FGetHeading2Text(QString()), QString());
    EXPECT_EQ(dialog->FSubChapterNo, 1);
    EXPECT_EQ(dialog->cStatusText(), QString()) << "an empty title shows nothing";
    dialog->FWriteHeading1(S(u"Processo (Nível 2)"), 45);
    EXPECT_EQ(dialog->cStatusText(), S(u"  Escribiendo elemento 2. Processo (Nível 2)"));
    dialog->FWriteHeading2(S(u"Descrição do processo"));
    EXPECT_EQ(dialog->FSubChapterNo, 2);
    EXPECT_EQ(dialog->FGetHeading2Text(QStringLiteral("Fluxo")), QStringLiteral("2.2 Fluxo"));
    // Both counters are set by hand, as at a chapter change. The two-digit chapter shows that the
    // number is written in full, giving "10." and "10.1".
    dialog->FChapterNo = 10;
    dialog->FSubChapterNo = 1;
    dialog->FWriteHeading1(QStringLiteral("Homologação"), 90);
    dialog->FWriteHeading2(QStringLiteral("Key User"));
    // The leading "P:" is the empty first paragraph of a new document. Other tests skip it with
    // mid(1). Both lists go through show, so a mismatch prints as readable text.
    EXPECT_EQ(show(bodyLines(*dialog)), show((QStringList{QStringLiteral("P:"), S(u"H1:2. Processo (Nível 2)"), S(u"H2:2.1 Descrição do processo"),
                                               S(u"H1:10. Homologação"), QStringLiteral("H2:10.1 Key User")})))
        << show(bodyLines(*dialog));
}

// Levels 1 to 4 indent in steps of half a centimetre from zero, and values outside that range get
// the indent of level 4. The document holds points: level 2 is 0.5 * 72 / 2.54, about 14.17, and
// levels 4, 0 and 5 are about 42.52.
TEST_F(MorvaineWriting, ParagraphLevelsChooseTheIndent)
{
    const struct { int Level; double Centimetres; } cases[] = {{1, 0.0}, {2, 0.5}, {3, 1.0}, {4, 1.5}, {0, 1.5}, {5, 1.5}};
    for (const auto& c : cases) {
        ASSERT_TRUE(dialog->FWriteParagraph(QStringLiteral("x"), c.Level, false, false));
        // The paragraph just written is the last block, so it is looked up again after each write.
        // An indent that is not set counts as zero, which is what level 1 allows.
        const kDocxParagraph& paragraph = *dialog->MSWord->cDocumentTree()->Body.back().Paragraph;
        EXPECT_NEAR(paragraph.Format.LeftIndent.value_or(0), c.Centimetres * 72 / 2.54, 0.01) << c.Level;
    }
}

// One object is rewritten for each case and read by FWriteObjectLinks. A title stands before its
// link, an empty paragraph separates two links, and "---" takes the place of a list with no links.
// A title whose link is empty does not count, so the third case gives only "---". In the last case
// the two-character link still brings out its title, but the line after it has no text.
TEST_F(MorvaineWriting, ObjectLinksCases)
{
    const QString object = world.addObject(QStringLiteral("Links"), 10);
    const struct
    {
        const char* L1;
        const char* L2;
        const char* L3;
        const char* T1;
        const char* T2;
        QStringList Expected;
    } cases[] = {
        {"", "https://b.example", "", "", "Segundo", {QStringLiteral("P:Segundo"), QStringLiteral("P:https://b.example")}},
        {"https://a.example", "https://b.example", "https://c.example", "", "",
         {QStringLiteral("P:https://a.example"), QStringLiteral("P:"), QStringLiteral("P:https://b.example"),
          QStringLiteral("P:"), QStringLiteral("P:https://c.example")}},
        {"", "", "", "Título", "Outro", {QStringLiteral("P:---")}},
        {"ab", "", "", "Curto", "", {QStringLiteral("P:Curto"), QStringLiteral("P:")}},
    };
    for (const auto& c : cases) {
        // A new document for each case, so that the lines after the first paragraph belong to this
        // case alone.
        morvainetest::startWord(*dialog);
        // The same row serves all the cases, so each of the five columns is set every time, also
        // to empty. A value left out would linger from the case before and add lines to the
        // expected list.
        world.setObject(object, QStringLiteral("Link1"), QString::fromUtf8(c.L1));
        world.setObject(object, QStringLiteral("Link2"), QString::fromUtf8(c.L2));
        world.setObject(object, QStringLiteral("Link3"), QString::fromUtf8(c.L3));
        world.setObject(object, QStringLiteral("Link1Title"), QString::fromUtf8(c.T1));
        world.setObject(object, QStringLiteral("Link2Title"), QString::fromUtf8(c.T2));
        ASSERT_TRUE(dialog->FWriteObjectLinks(dialog->pQueryExclusive, object, 1));
        EXPECT_EQ(show(bodyLines(*dialog).mid(1)), show(c.Expected)) << show(bodyLines(*dialog));
    }
    // An id without a row is treated like an object without links: the call succeeds and writes
    // the placeholder.
    morvainetest::startWord(*dialog);
    ASSERT_TRUE(dialog->FWriteObjectLinks(dialog->pQueryExclusive, QStringLiteral("O{missing}"), 1));
    EXPECT_EQ(show(bodyLines(*dialog).mid(1)), show(QStringList{QStringLiteral("P:---")}));
}

// A picture on its own page is framed by two page breaks, with its heading on the same page.
// Without a picture the writer still returns true, but leaves both breaks out and puts a sentence
// under the heading, so a picture that cannot be rendered does not stop the document.
TEST_F(MorvaineWriting, PictureOnItsOwnPageOrTheFallback)
{
    ASSERT_TRUE(dialog->FWriteModelPicture(id("Vendas"), QStringLiteral("2.2 Fluxo do processo"), true));
    // BREAK and PIC follow the line of the paragraph that holds them. The first BREAK thus belongs
    // to the document's opening paragraph, which mid(1) cuts off, and the empty H2 line is the
    // paragraph carrying the picture.
    EXPECT_EQ(show(bodyLines(*dialog).mid(1)), show((QStringList{QStringLiteral("BREAK"), QStringLiteral("H2:2.2 Fluxo do processo"),
                                                      QStringLiteral("H2:"), QStringLiteral("PIC"), QStringLiteral("BREAK")})))
        << show(bodyLines(*dialog));
    // The model is rendered to a file and then put into the document. By the time the call
    // returns, that file must have been removed.
    EXPECT_TRUE(morvainePictureFiles().isEmpty()) << show(morvainePictureFiles());

    morvainetest::startWord(*dialog);
    // Cleared so that the message looked for below can only come from the call with the empty id.
    world.messages.texts.clear();
    ASSERT_TRUE(dialog->FWriteModelPicture(QString(), QStringLiteral("1.3 Mapa"), true));
    EXPECT_EQ(show(bodyLines(*dialog).mid(1)), show((QStringList{QStringLiteral("H2:1.3 Mapa"), S(u"P:Não há imagem disponível")})))
        << show(bodyLines(*dialog));
    EXPECT_TRUE(world.messages.texts.join(u'|').contains(QStringLiteral("Invalid model guid to export")))
        << show(world.messages.texts);
}

// Transactions are numbered within the chapter from 1, whatever the sub-chapter counter holds. It
// is set to 7 here to show that the headings are still 4.1 and 4.2 and that the counter is 7
// afterwards. A transaction with a description is followed by a paragraph holding one space, and
// one without gets "---".
TEST_F(MorvaineWriting, MasterDataChapter)
{
    dialog->FChapterNo = 4;
    dialog->FSubChapterNo = 7;
    ASSERT_TRUE(dialog->FWriteTransactions(id("FAD Processo")));
    EXPECT_EQ(show(bodyLines(*dialog).mid(1)), show((QStringList{QStringLiteral("H2:4.1 VA01"), QStringLiteral("P:Criar ordem"),
                                                      QStringLiteral("P: "), QStringLiteral("H2:4.2 VA02"),
                                                      QStringLiteral("P:---")})))
        << show(bodyLines(*dialog));
    EXPECT_EQ(dialog->FSubChapterNo, 7);
    morvainetest::startWord(*dialog);
    // This model has no transactions, so the chapter consists of one bold "---" and no heading.
    ASSERT_TRUE(dialog->FWriteTransactions(id("Vendas")));
    EXPECT_EQ(show(bodyLines(*dialog).mid(1)), show(QStringList{QStringLiteral("P:---")}));
    const kDocxParagraph& paragraph = *dialog->MSWord->cDocumentTree()->Body.back().Paragraph;
    EXPECT_EQ(paragraph.Runs.front().Format.Bold, 1);
}

// The argument of FTable_SignOff is the number of empty rows below the header, and zero leaves the
// header alone. The functions table has no size argument: with nothing to list it gets three rows
// of "---".
TEST_F(MorvaineWriting, SignOffAndEmptyTables)
{
    dialog->FTable_SignOff(0);
    dialog->FTable_SignOff(6);
    dialog->FTable_SapFunctions(id("Cenário Vendas"));
    const QStringList lines = bodyLines(*dialog);
    // Tables sit at the odd indexes because each is followed by a paragraph: 0 is the document's
    // first paragraph, 1 a table, 2 the paragraph after it, 3 the next table and 5 the last.
    EXPECT_EQ(lines[1], QStringLiteral("T:Nome|Data|Assinatura"));
    // The cells of a table are joined in one line, so an empty row of three cells adds three bars.
    // Six rows add eighteen.
    EXPECT_EQ(lines[3], QStringLiteral("T:Nome|Data|Assinatura") + QStringLiteral("|||").repeated(6));
    EXPECT_EQ(lines[5], S(u"T:Passo|Função SAP|Descrição da função") + QStringLiteral("|---|---|---").repeated(3));
}

// The cover takes its names from the three model infos and its labels from the arguments, adding
// the colon itself. Each name goes with one label: FInfoVAC2 with the first, FInfoVAC3 with the
// second and FInfoBPMN with the third. The title and each name are followed by two empty
// paragraphs.
TEST_F(MorvaineWriting, CoverLinesAndLabels)
{
    TfrmExportManualMorvaine::TModelInfo empty;
    EXPECT_TRUE(empty.ModelName.isEmpty());
    EXPECT_EQ(empty.ModelLevel, 0);
    // The infos are filled by hand because this test calls the cover writer alone, without the run
    // through FWriteDocument that reads the chain.
    dialog->FInfoVAC2.ModelName = QStringLiteral("Macro");
    dialog->FInfoVAC3.ModelName = QStringLiteral("Cenário");
    dialog->FInfoBPMN.ModelName = QStringLiteral("Vendas");
    ASSERT_TRUE(dialog->FWriteCover(QStringLiteral("TÍTULO"), QStringLiteral("Macroprocesso"), QStringLiteral("Cenário E2E"),
                                    QStringLiteral("Processo")));
    EXPECT_EQ(show(bodyLines(*dialog).mid(1)), show((QStringList{S(u"P:TÍTULO"), QStringLiteral("P:"), QStringLiteral("P:"), QStringLiteral("P:Macroprocesso:"),
                           QStringLiteral("P:Macro"), QStringLiteral("P:"), QStringLiteral("P:"),
                           S(u"P:Cenário E2E:"), S(u"P:Cenário"), QStringLiteral("P:"), QStringLiteral("P:"),
                           QStringLiteral("P:Processo:"), QStringLiteral("P:Vendas"), QStringLiteral("P:"),
                           QStringLiteral("P:")})))
        << show(bodyLines(*dialog));
}

// ---- the whole document ---------------------------------------------------------------------

class MorvaineDocument : public ::testing::TestWithParam<DbBackend>
{
protected:
    // The parameter picks the database, so each test runs on a freshly seeded world of either
    // kind. The target lies in a new temporary folder, which lets the tests check exactly which
    // files a run leaves behind.
    void SetUp() override
    {
        world = std::make_unique<MorvaineWorld>(GetParam());
        ASSERT_TRUE(world->problem().isEmpty()) << world->problem().toStdString();
        dialog = world->dialog();
        folder = vimotest::newTempDir();
        dialog->SaveFileName = folder + QStringLiteral("/spec.docx");
    }
    // The runner is shared by the whole program, and the tests install lambdas that capture their
    // local variables by reference. Left in place, it would reach into variables that no longer
    // exist.
    void TearDown() override { kfgSetFileDialogRunner({}); }
    QString id(const char* pName) const { return world->ids.value(QString::fromUtf8(pName)); }

    std::unique_ptr<MorvaineWorld> world;
    // Declared after the world so that it is destroyed before the services it works on.
    std::unique_ptr<TfrmExportManualMorvaine> dialog;
    QString folder;
};

// One full run is checked from several sides: the repository is unchanged, the parts are
// well-formed XML, and the content read back matches the seeded chain. On one database the pages
// are also laid out. Most expected values follow from that chain, so a change to the seed has to
// be carried over here.
TEST_P(MorvaineDocument, TheWholeDocument)
{
    const QString before = world->snapshot();
    ASSERT_TRUE(dialog->FWriteDocument()) << show(world->messages.texts) << show(world->plainMessages);
    EXPECT_EQ(world->snapshot(), before) << "the repository is never written";
    const QString file = folder + QStringLiteral("/spec.docx");
    ASSERT_TRUE(QFileInfo(file).isFile());
    EXPECT_TRUE(morvainePictureFiles().isEmpty()) << "rendered files are gone: " << show(morvainePictureFiles());
    EXPECT_EQ(officetest::xmllintParts(file), QString());

    QString problem;
    const QList<QJsonObject> read = morvainetest::readDocuments({file}, &problem);
    ASSERT_EQ(read.size(), 1) << problem.toStdString();
    const QJsonObject& doc = read.first();
    const QJsonArray body = doc.value(QStringLiteral("body")).toArray();

    QStringList headings1, headings2, paragraphs;
    QList<QJsonObject> tables;
    // Index of the first picture that comes after the second level 1 heading and before the third.
    // The scenario map in chapter 1 comes while only one heading is counted and is passed over.
    // The test on pictures has to stand before the skip of empty texts, because a picture's
    // paragraph has no text.
    int pictureAt = -1;
    for (int i = 0; i < body.size(); ++i) {
        const QJsonObject block = body[i].toObject();
        if (block.value(QStringLiteral("kind")).toString() == QLatin1String("t")) {
            tables << block;
            continue;
        }
        const QString style = block.value(QStringLiteral("style")).toString();
        const QString text = block.value(QStringLiteral("text")).toString();
        if (block.value(QStringLiteral("pictures")).toInt() > 0 && pictureAt < 0 && headings1.size() == 2)
            pictureAt = i;
        // Empty paragraphs (the document's first, those after tables, pictures) carry no text.
        if (text.isEmpty())
            continue;
        if (style == QLatin1String("Heading 1"))
            headings1 << text;
        else if (style == QLatin1String("Heading 2"))
            headings2 << text;
        else
            paragraphs << text;
    }
    EXPECT_EQ(show(headings1), show((QStringList{S(u"1. Cenário E2E (Nível 1)"), S(u"2. Processo (Nível 2)"),
                                      S(u"3. Passos do processo (Nível 3)"), S(u"4. Requerimentos de dados mestres"),
                                      S(u"5. Pontos de integração"), S(u"6. Considerações de configuração"),
                                      S(u"7. Perfis de acesso e autorização"), S(u"8. Levantamento de impactos"),
                                      S(u"9. Anexos"), S(u"10. Homologação")})))
        << show(headings1);
    EXPECT_EQ(show(headings2), show((QStringList{S(u"1.1 Descrição do cenário"), S(u"1.2 Benefícios do cenário"),
                                      S(u"1.3 Mapa do cenário"), S(u"1.4 Indicadores de performance"),
                                      S(u"2.1 Descrição do processo"), S(u"2.2 Fluxo do processo"), S(u"4.1 VA01"),
                                      S(u"4.2 VA02"), S(u"10.1 Key User"), S(u"10.2 Líder de Frente"),
                                      S(u"10.3 Validador"), S(u"10.4 Dono do Processo")})))
        << show(headings2);

    // The cover: the title in capitals, the three labelled names (the top model's nowhere).
    EXPECT_EQ(paragraphs.value(0).toStdString(), S(u"ESPECIFICAÇÃO DE PROCESSO").toStdString());
    // Empty paragraphs were dropped above, so the first twenty texts cover the cover lines. Here
    // contains compares whole paragraphs, which is why each label is given with its colon.
    for (const char16_t* line : {u"Macroprocesso:", u"Macroprocesso X", u"Cenário E2E (Nível 1):", u"Cenário Vendas",
                                 u"Processo (Nível 2):", u"Vendas"})
        EXPECT_TRUE(paragraphs.mid(0, 20).contains(S(line))) << QString::fromUtf16(line).toStdString();
    EXPECT_FALSE(paragraphs.contains(QStringLiteral("Cadeia")));
    // Texts with markup characters and control characters arrive as text.
    EXPECT_TRUE(paragraphs.contains(S(u"Vender <bem> & \"rápido\""))) << show(paragraphs);
    EXPECT_TRUE(paragraphs.contains(QStringLiteral("segunda linha.")));
    EXPECT_TRUE(paragraphs.contains(QStringLiteral("Menos retrabalho.")));
    EXPECT_TRUE(paragraphs.contains(QStringLiteral("Configurar a ordem.")));
    EXPECT_TRUE(paragraphs.contains(QStringLiteral("Treinar  a equipe."))) << show(paragraphs);
    EXPECT_TRUE(paragraphs.contains(S(u"Especificação")));

    // Tables: indicators, steps, interfaces, profiles and four sign-off tables.
    ASSERT_EQ(tables.size(), 8);
    const auto rows = [](const QJsonObject& pTable) {
        QStringList list;
        for (const QJsonValue row : pTable.value(QStringLiteral("rows")).toArray()) {
            QStringList cells;
            for (const QJsonValue cell : row.toArray())
                cells << cell.toString();
            list << cells.join(u'|');
        }
        return list;
    };
    // An indicator placed twice in the model gives two rows. Margem stands at y 300 and y 500 and
    // so appears twice, after Churn at y 100. Fields without a value show "---".
    EXPECT_EQ(show(rows(tables[0])), show((QStringList{S(u"Indicador|Descrição|Fórmula de cálculo"), QStringLiteral("Churn|---|---"),
                                            QStringLiteral("Margem|Lucro sobre a receita|L / R"),
                                            QStringLiteral("Margem|Lucro sobre a receita|L / R")})));
    const QJsonArray grid = tables[0].value(QStringLiteral("grid")).toArray();
    ASSERT_EQ(grid.size(), 3);
    // The widths add up to 194 + 146 + 147 = 487 points, which must equal the page width less both
    // margins, give or take one point. A change of page size or margins therefore calls for new
    // column widths.
    EXPECT_EQ(grid[0].toDouble(), 194);
    EXPECT_EQ(grid[1].toDouble(), 146);
    EXPECT_EQ(grid[2].toDouble(), 147);
    EXPECT_NEAR(doc.value(QStringLiteral("pageWidth")).toDouble() - doc.value(QStringLiteral("leftMargin")).toDouble()
                    - doc.value(QStringLiteral("rightMargin")).toDouble(),
                487, 1);
    EXPECT_EQ(rows(tables[1]).value(0).toStdString(), "Passo|Descrição|Sistema|Tela");
    EXPECT_EQ(rows(tables[1]).size(), 4);
    // The left column has three names and the right one two, so the last cell on the right is
    // filled with "---". Repeated names are kept and not merged.
    EXPECT_EQ(show(rows(tables[2])), show((QStringList{S(u"Processo com entradas de|Processo com saídas para"),
                                            QStringLiteral("Origem A|Destino"), QStringLiteral("Origem A|Destino"),
                                            QStringLiteral("Origem B|---")})));
    EXPECT_EQ(rows(tables[3]).size(), 4);
    for (int i = 4; i < 8; ++i)
        EXPECT_EQ(rows(tables[i]).size(), i == 5 ? 4 : 7) << i;

    // Links are hyperlink relationships, the title before its link in bold.
    QStringList links;
    for (const QJsonValue block : body)
        for (const QJsonValue link : block.toObject().value(QStringLiteral("links")).toArray())
            links << link.toString();
    EXPECT_EQ(show(links), show((QStringList{QStringLiteral("https://example.com/spec?a=1&b=2"),
                                  QStringLiteral("mailto:vendas@example.com")})));

    // Two EMF pictures; chapter 2's stands on its own page.
    QStringList media;
    for (const QJsonValue part : doc.value(QStringLiteral("parts")).toArray())
        if (part.toString().startsWith(QLatin1String("word/media/")))
            media << part.toString();
    EXPECT_EQ(media.size(), 2) << show(media);
    for (const QString& part : media)
        EXPECT_TRUE(part.endsWith(QLatin1String(".emf"))) << part.toStdString();
    // Guards the two lookups before the picture. The block right above it must be the heading, and
    // the page break sits in the block before that.
    ASSERT_GT(pictureAt, 1);
    EXPECT_TRUE(body[pictureAt - 1].toObject().value(QStringLiteral("style")).toString() == QLatin1String("Heading 2"));
    EXPECT_TRUE(body[pictureAt - 2].toObject().value(QStringLiteral("pageBreak")).toBool());
    // The closing break may stand in the picture's own paragraph or in the one after it.
    EXPECT_TRUE(body[pictureAt + 1].toObject().value(QStringLiteral("pageBreak")).toBool()
                || body[pictureAt].toObject().value(QStringLiteral("pageBreak")).toBool());

    // Properties.
    const QJsonObject core = doc.value(QStringLiteral("core")).toObject();
    EXPECT_EQ(core.value(QStringLiteral("title")).toString(), S(u"Especificação de processo"));
    for (const char* key : {"subject", "author", "keywords", "category"})
        EXPECT_EQ(core.value(QLatin1String(key)).toString(), QStringLiteral("0")) << key;
    EXPECT_EQ(core.value(QStringLiteral("comments")).toString(), QStringLiteral("Documento gerado por VIMO"));
    QStringList custom;
    for (const QJsonValue property : doc.value(QStringLiteral("custom")).toArray())
        custom << property.toObject().value(QStringLiteral("name")).toString() + u'='
                      + property.toObject().value(QStringLiteral("value")).toString();
    // The custom properties repeat the labels and names of the cover, without the colon. The model
    // at the top of the chain has no property, just as it has no cover line.
    EXPECT_EQ(show(custom), show((QStringList{QStringLiteral("Macroprocesso=Macroprocesso X"),
                                   S(u"Cenário E2E (Nível 1)=Cenário Vendas"), S(u"Processo (Nível 2)=Vendas")})));

    // Footer on the later pages only.
    EXPECT_TRUE(doc.value(QStringLiteral("titlePage")).toBool());
    // The footer is turned into one JSON text and searched there, so the check does not depend on
    // which paragraph or table cell holds the words.
    const QString footer = QJsonDocument(doc.value(QStringLiteral("footer")).toObject()).toJson();
    EXPECT_TRUE(footer.contains(S(u"Documento sujeito a atualizações")));
    EXPECT_TRUE(footer.contains(QStringLiteral("Gerado em ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))));
    EXPECT_FALSE(QJsonDocument(doc.value(QStringLiteral("firstFooter")).toObject()).toJson().contains("Gerado"));

    // The content checks above ran on both databases. The page layout is looked at for one of
    // them.
    if (GetParam() != DbBackend::SQLite)
        return;
    // LibreOffice lays the pages out: no footer on the cover, page numbers from page 2.
    ASSERT_EQ(officetest::soffice(QStringLiteral("pdf"), {file}, folder), QString());
    const QString pdf = folder + QStringLiteral("/spec.pdf");
    // The same number as first and last page limits the output to that page, and the final dash
    // sends it to standard output, where run picks it up.
    const auto page = [&](int pPage) {
        return officetest::run(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(pPage),
                                                             QStringLiteral("-l"), QString::number(pPage), pdf,
                                                             QStringLiteral("-")})
            .output;
    };
    EXPECT_FALSE(page(1).contains(QStringLiteral("Página"))) << page(1).toStdString();
    EXPECT_TRUE(page(1).contains(S(u"ESPECIFICAÇÃO DE PROCESSO")));
    EXPECT_TRUE(page(2).contains(S(u"Página 2 de"))) << page(2).toStdString();
    EXPECT_TRUE(page(2).contains(S(u"1. Cenário E2E")));
    const QString pages = QDir(QDir::currentPath()).filePath(QStringLiteral("morvaine-page"));
    ASSERT_EQ(officetest::run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-png"),
                                                           QStringLiteral("-l"), QStringLiteral("5"), pdf, pages})
                  .exitCode,
              0);
    EXPECT_GE(officetest::pdfPages(pdf), 6);
}

// The link to the third level can fail in two ways, none or more than one, and both end in the
// same refusal. The chain is looked up when the document is written, so changing the rows after
// the dialog was made is enough. The same dialog can be tried again after the first refusal.
TEST_P(MorvaineDocument, AChainWithoutItsThirdLevelWritesNothing)
{
    // No parent, then a parent with two objects opening the model.
    world->setColumn(QStringLiteral("dbModel"), id("Vendas"), QStringLiteral("ModelIDParent"), QString());
    EXPECT_FALSE(dialog->FWriteDocument());
    world->setColumn(QStringLiteral("dbModel"), id("Vendas"), QStringLiteral("ModelIDParent"), id("Cenário Vendas"));
    world->setObject(world->addObject(QStringLiteral("Outro"), 10), QStringLiteral("ModelIDChild"), id("Vendas"));
    EXPECT_FALSE(dialog->FWriteDocument());
    // One message for each of the two attempts. An empty folder and a hidden progress bar show
    // that a refused run leaves neither a file nor a dialog that looks busy.
    EXPECT_EQ(show(world->plainMessages), show(QStringList(2, QStringLiteral("Data for the VAC model Level 3 not found"))));
    EXPECT_TRUE(officetest::filesIn(folder).isEmpty());
    EXPECT_FALSE(dialog->barExecution->isVisible());
}

// A failed save warns and then asks once for another name. Cancelling keeps the old name, so the
// second try fails in the same way and warns again: one dialog, two messages. After that the run
// gives up and returns false.
TEST_P(MorvaineDocument, ATargetThatCannotBeWrittenWarnsTwice)
{
    // A plain file where the folder should be (the tests run as root, who may write anywhere).
    const QString blocker = folder + QStringLiteral("/blocker");
    ASSERT_TRUE(officetest::writeFile(blocker, "x"));
    dialog->SaveFileName = blocker + QStringLiteral("/spec.docx");
    int shown = 0;
    // The save dialog is cancelled: the same name is tried again.
    kfgSetFileDialogRunner([&](QFileDialog*) {
        ++shown;
        return QString();
    });
    EXPECT_FALSE(dialog->FWriteDocument());
    EXPECT_EQ(shown, 1);
    ASSERT_EQ(world->messages.texts.size(), 2) << show(world->messages.texts);
    for (const QString& text : world->messages.texts)
        EXPECT_TRUE(text.endsWith(blocker + QStringLiteral("/spec.docx"))) << text.toStdString();
    // The failed tries must leave no partial or temporary document beside the blocker.
    EXPECT_EQ(show(officetest::filesIn(folder)), show(QStringList{QStringLiteral("blocker")}));
    EXPECT_EQ(dialog->TargetFile, QStringLiteral("spec.docx"));
    // The target is kept in two parts, and the path keeps its closing slash so that the two can be
    // joined directly.
    EXPECT_EQ(dialog->TargetPath, blocker + u'/');
}

// The name chosen after the first failure replaces the target for the second try. That try
// succeeds, so there is one warning, the run returns true and the dialog shows the new file name.
TEST_P(MorvaineDocument, ASecondChoiceAfterAFailedSaveIsSaved)
{
    dialog->SaveFileName = folder + QStringLiteral("/missing/spec.docx");
    const QString second = folder + QStringLiteral("/outra.docx");
    kfgSetFileDialogRunner([&](QFileDialog*) { return second; });
    // The folder is missing: a writer that made it would not fail here.
    ASSERT_TRUE(officetest::writeFile(folder + QStringLiteral("/missing"), "x"));
    EXPECT_TRUE(dialog->FWriteDocument());
    EXPECT_EQ(world->messages.texts.size(), 1);
    EXPECT_TRUE(QFileInfo(second).isFile());
    EXPECT_EQ(dialog->lblFile->text(), QStringLiteral("outra.docx"));
}

// The abort flag is set from the progress callback, which runs in the middle of FWriteDocument.
// The chapter being announced is still written and ends with its page break, and the flag takes
// hold before the next one starts. An aborted run returns false and saves nothing, though the open
// document keeps what was written so far.
TEST_P(MorvaineDocument, AbortAfterChapterNineStopsBeforeTheSignOff)
{
    dialog->OnShowProgress = [&](const QString& pText, int) {
        if (pText.contains(QStringLiteral("9. Anexos")))
            dialog->FAbort = true;
    };
    EXPECT_FALSE(dialog->FWriteDocument());
    EXPECT_TRUE(officetest::filesIn(folder).isEmpty());
    const QStringList lines = bodyLines(*dialog);
    EXPECT_EQ(lines.last(), QStringLiteral("BREAK")) << show(lines);
    EXPECT_FALSE(lines.join(u'|').contains(S(u"Homologação")));
    EXPECT_TRUE(lines.join(u'|').contains(QStringLiteral("H1:9. Anexos")));
}

// The generator turns the database into the last part of the test name. GoogleTest accepts only
// letters, digits and underscores there, and the names must differ from each other.
INSTANTIATE_TEST_SUITE_P(Databases, MorvaineDocument, ::testing::Values(DbBackend::SQLite, DbBackend::MariaDB),
                         [](const auto& info) { return std::string(vimotest::dbBackendName(info.param)); });
