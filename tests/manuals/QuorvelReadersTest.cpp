// The edition's repository readers on the process chain, on SQLite and on the MariaDB test
// server: the model chain, the activity relations, the section tables and the GAP object.

#include "QuorvelWorld.h"

#include "platform/AdoQuery.h"
#include "repository/kfgRecords.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QTime>

#include <functional>

using namespace quorveltest;
using vimotest::DbBackend;

namespace {

// Runs the export dialog's repository readers on the same purchasing process chain, once per
// database backend, and compares their return value, the table cells they leave and the messages
// they show. SetUp makes a world and a dialog for each test, so a test may add to the repository
// or damage it. Readers of table sections overwrite one shared flat list, TableCells, so cells()
// describes the last reader that ran. Where nothing can be listed they mostly return false and
// leave three rows of "-" with one cell per entry of ColWidths, which is why tests set ColWidths
// first. Some tests go on to write to Word and compare the paragraphs added.
class QuorvelReaders : public ::testing::TestWithParam<DbBackend>
{
protected:
    void SetUp() override
    {
        world = std::make_unique<QuorvelWorld>(GetParam());
        // A fatal failure in SetUp keeps googletest from running the test body, so no test goes on
        // with a dialog that was never made.
        ASSERT_TRUE(world->problem().isEmpty()) << world->problem().toStdString();
        dialog = world->dialog();
    }
    // A name that the world does not know gives an empty id, which the readers take for "no
    // model". A misspelt name therefore shows as placeholders or false, not as an error here.
    QString id(const char* pName) const { return world->ids.value(QString::fromUtf8(pName)); }
    // Joining the cells lets one comparison cover content, order and number of cells, and a
    // mismatch prints the whole table.
    QString cells() const { return dialog->TableCells.join(u'|'); }
    // Takes cells, not rows: dashes(15) is three rows of five columns, dashes(6) three rows of
    // two.
    static QString dashes(int pCount) { return QStringList(pCount, QStringLiteral("-")).join(u'|'); }

    // Declared before the dialog and so destroyed after it; the dialog reads from the repository
    // that this world set up.
    std::unique_ptr<QuorvelWorld> world;
    std::unique_ptr<TfrmExportManualQuorvel> dialog;
};

std::string backendName(const ::testing::TestParamInfo<DbBackend>& pInfo)
{
    return vimotest::dbBackendName(pInfo.param);
}

}  // namespace

// The check starts at the dialog's ModelID and climbs from a model to its parent model through the
// object that the model refines. It fills ModelBpmn, ModelVac3, ModelVac2 and ModelVac1 in that
// order.
TEST_P(QuorvelReaders, TheModelChainReadsFourHeadersAndStopsAtTheFirstMissingLevel)
{
    ASSERT_TRUE(dialog->FCheckModelChain()) << world->plainMessages.join(u'|').toStdString();
    const auto& bpmn = dialog->ModelBpmn;
    EXPECT_TRUE(bpmn.Found);
    EXPECT_EQ(bpmn.Name, QStringLiteral("Compras"));
    EXPECT_EQ(bpmn.ModelType, 150);
    EXPECT_EQ(bpmn.ModelLevel, 4);
    EXPECT_TRUE(bpmn.HasParentObject);
    EXPECT_EQ(bpmn.ParentObjectID, id("Processo de compras"));
    EXPECT_EQ(bpmn.ParentObjectType, 10);
    EXPECT_EQ(bpmn.ParentObjectDescription, QStringLiteral("Compra de materiais e serviços."));
    EXPECT_EQ(bpmn.ParentObjectModelIDAlloc, id("FAD Processo de compras"));
    // This is the link the climb follows: the parent id read with the process model is the id of
    // the level 3 header checked next.
    EXPECT_EQ(bpmn.ModelIDParent, id("Cenário Compras"));
    EXPECT_EQ(dialog->ModelVac3.ModelID, id("Cenário Compras"));
    // Trimmed, with a closing period.
    EXPECT_EQ(dialog->ModelVac3.ParentObjectDescription, QStringLiteral("Cenário de compras de materiais."));
    EXPECT_EQ(dialog->ModelVac2.Name, QStringLiteral("Suprimentos"));
    EXPECT_EQ(dialog->ModelVac1.Name, QStringLiteral("Cadeia de valor"));
    // The top model refines nothing: its parent reads "0".
    EXPECT_FALSE(dialog->ModelVac1.HasParentObject);
    EXPECT_EQ(dialog->ModelVac1.ModelIDParent, QStringLiteral("0"));
    EXPECT_TRUE(world->plainMessages.isEmpty());

    // An object without description gives "-"; a missing allocation model stays empty, not "0".
    world->setColumn(id("Processo de compras"), QStringLiteral("Description"), QVariant());
    world->setColumn(id("Processo de compras"), QStringLiteral("ModelIDAlloc"), QVariant());
    // Reads one header again without the climb. The allocation model is put back afterwards, while
    // the description stays NULL, which the damage cases below do not look at.
    ASSERT_TRUE(dialog->FReadModelHeader(dialog->pQryAux1, id("Compras"), dialog->ModelBpmn));
    EXPECT_EQ(dialog->ModelBpmn.ParentObjectDescription, QStringLiteral("-"));
    EXPECT_EQ(dialog->ModelBpmn.ParentObjectModelIDAlloc, QString());
    world->setColumn(id("Processo de compras"), QStringLiteral("ModelIDAlloc"), id("FAD Processo de compras"));
    // A one-character id is never looked up.
    TfrmExportManualQuorvel::kModelHeader header;
    // "0" is also what the top model's parent reads as, so this rule keeps a search from going on
    // above the top.
    EXPECT_FALSE(dialog->FReadModelHeader(dialog->pQryAux1, QStringLiteral("0"), header));
    EXPECT_FALSE(header.Found);

    const QString bpmnModel = id("Compras"), vac3 = id("Cenário Compras"), vac2 = id("Suprimentos");
    // Each case damages one link with Break and restores it with Mend, because the cases run one
    // after another on the same repository. Message names the level that can no longer be reached,
    // which is the one above the damaged link.
    const struct
    {
        const char* Case;
        std::function<void()> Break, Mend;
        const char* Message;
    } cases[] = {
        {"no model", [&] { dialog->ModelID.clear(); }, [&] { dialog->ModelID = bpmnModel; },
         "Data for the BPMN model not found"},
        {"no model row", [&] { dialog->ModelID = QStringLiteral("Mnone"); }, [&] { dialog->ModelID = bpmnModel; },
         "Data for the BPMN model not found"},
        {"BPMN model without parent model",
         [&] { world->exec(QStringLiteral("UPDATE dbModel SET ModelIDParent = NULL WHERE ModelID = ?"), {bpmnModel}); },
         [&] { world->exec(QStringLiteral("UPDATE dbModel SET ModelIDParent = ? WHERE ModelID = ?"), {vac3, bpmnModel}); },
         "Data for the VAC model Level 3 not found"},
        {"no process object", [&] { world->refine(id("Processo de compras"), QString()); },
         [&] { world->refine(id("Processo de compras"), bpmnModel); }, "Data for the VAC model Level 3 not found"},
        // Two objects refine the BPMN model: no single parent object, so the level above is missing.
        {"two parent objects", [&] { world->refine(id("Planejamento"), bpmnModel); },
         [&] { world->refine(id("Planejamento"), QString()); }, "Data for the VAC model Level 3 not found"},
        {"level 3 without its object", [&] { world->refine(id("Compras e contratos"), QString()); },
         [&] { world->refine(id("Compras e contratos"), vac3); }, "Data for the VAC model Level 2 not found"},
        {"level 2 without its object", [&] { world->refine(id("oSuprimentos"), QString()); },
         [&] { world->refine(id("oSuprimentos"), vac2); }, "Data for the VAC model Level 1 not found"},
    };
    for (const auto& c : cases) {
        world->plainMessages.clear();
        c.Break();
        EXPECT_FALSE(dialog->FCheckModelChain()) << c.Case;
        // Exactly one message: once a level is missing, the levels above it are neither tried nor
        // reported.
        EXPECT_EQ(world->plainMessages, QStringList{QString::fromUtf8(c.Message)}) << c.Case;
        c.Mend();
        world->plainMessages.clear();
        // Shows that Mend really restored the chain. Damage left behind would let the next case
        // fail for the wrong reason and still look right.
        EXPECT_TRUE(dialog->FCheckModelChain()) << c.Case << " mended";
    }
}

TEST_P(QuorvelReaders, TheActivitySummaryListsEachOccurrenceWithItsAllocationModelsObjects)
{
    // Five columns: number, activity, two lists of names from systems, and positions. The step of
    // 5 in the loop below and the 15 placeholder cells follow from this.
    dialog->ColWidths = {"10", "38", "16", "16", "20"};
    ASSERT_TRUE(dialog->FReadActivitySummary(id("Compras")));
    // Distinct names in name order; one position joined both ways is named once; an activity
    // without an allocation model shows "-" in all three; type 234 is no activity.
    EXPECT_EQ(cells(), QStringLiteral("01|Solicitar compra|Ariba, SAP|ME51N|Analista, Comprador"
                                      "|02|Aprovar pedido|SAP|-|-|03|Emitir pedido|-|-|-"));

    // Around an empty name: five records, four rows, numbered without a gap; same x goes top
    // to bottom, the same point by name; an occurrence placed twice is listed twice.
    const QString numbering = world->addModel(QStringLiteral("Numeração"), 150, 1);
    // Inserted out of order on purpose. Sorting by x, then y, then name gives Cima (10,10), Baixo
    // (10,50), the empty name (20,10), Depois (50,10) and Linha quebrada (60,10).
    const struct
    {
        const char* Name;
        int X, Y;
    } rows[] = {{"Depois", 50, 10}, {"", 20, 10}, {"Baixo", 10, 50}, {"Cima", 10, 10}, {"Linha\r\nquebrada", 60, 10}};
    for (const auto& r : rows)
        world->place(world->addObject(QString::fromUtf8(r.Name), 190), numbering, r.X, r.Y);
    const QString twice = world->addObject(QStringLiteral("Mesmo ponto A"), 11);
    world->place(twice, numbering, 70, 10);
    world->place(world->addObject(QStringLiteral("Mesmo ponto B"), 11), numbering, 70, 10);
    // The object already stands at x 70. Rows stand for occurrences and not for objects, so it
    // appears as 05 and again as 07.
    world->place(twice, numbering, 80, 10);
    ASSERT_TRUE(dialog->FReadActivitySummary(numbering));
    QStringList numbers, names;
    for (int i = 0; i < dialog->TableCells.size(); i += 5) {
        numbers << dialog->TableCells[i];
        names << dialog->TableCells[i + 1];
    }
    // Eight occurrences give seven numbers. The nameless one lies between Baixo and Depois, yet
    // Depois is 03: a number is given out only when a row is listed.
    EXPECT_EQ(numbers, (QStringList{"01", "02", "03", "04", "05", "06", "07"}));
    EXPECT_EQ(names, (QStringList{"Cima", "Baixo", "Depois", "Linha quebrada", "Mesmo ponto A", "Mesmo ponto B",
                                  "Mesmo ponto A"}));

    // Placeholder rows: no activity at all, and an empty model id.
    const QString empty = world->addModel(QStringLiteral("Vazio"), 150, 1);
    world->place(world->addObject(QStringLiteral("Cotação"), 234), empty);
    // A model without activities and an empty model id must look the same to the caller: false and
    // three placeholder rows.
    for (const QString& model : {empty, QString()}) {
        EXPECT_FALSE(dialog->FReadActivitySummary(model));
        EXPECT_EQ(cells(), dashes(15)) << model.toStdString();
    }
    // Every name empty: true, no cells, the title row alone.
    const QString nameless = world->addModel(QStringLiteral("Sem nomes"), 150, 1);
    world->place(world->addObject(QString(), 190), nameless);
    // True because an occurrence was found, even though its row was skipped. The return value
    // tells whether records exist, not whether rows were listed.
    EXPECT_TRUE(dialog->FReadActivitySummary(nameless));
    EXPECT_TRUE(dialog->TableCells.isEmpty());
}

TEST_P(QuorvelReaders, ManyActivitiesGetThreeDigitNumbers)
{
    const QString model = world->addModel(QStringLiteral("Longo"), 150, 1);
    world->bulk([&] {
        // x grows by 10 with the counter, so position order, name order and number agree: number
        // 120 is Atividade 119.
        for (int i = 0; i < 120; ++i)
            world->place(world->addObject(QStringLiteral("Atividade %1").arg(i, 3, 10, QLatin1Char('0')), 190), model,
                         10 * i, 10);
    });
    ASSERT_TRUE(dialog->FReadActivitySummary(model));
    ASSERT_EQ(dialog->TableCells.size(), 600);
    EXPECT_EQ(dialog->TableCells[0], QStringLiteral("001"));
    // Cell 595 is 119 * 5, the number cell of the last row. With more than 99 records the numbers
    // take three digits, from the first row on.
    EXPECT_EQ(dialog->TableCells[595], QStringLiteral("120"));
    // Three rows of 120 without a name still count toward the width.
    for (int i = 0; i < 3; ++i)
        world->place(world->addObject(QString(), 190), model, 5000 + i, 10);
    dialog->FSetLayout_PDD();
    startWord(*dialog);
    // The descriptions are read separately from the summary table and must arrive at the same
    // numbers, since a reader matches the two sections by them.
    ASSERT_TRUE(dialog->FWriteActivityDescriptions(model));
    const QStringList lines = bodyLines(*dialog);
    EXPECT_TRUE(lines.contains(QStringLiteral("P:001. Atividade 000")));
    EXPECT_TRUE(lines.contains(QStringLiteral("P:120. Atividade 119")));
    EXPECT_FALSE(lines.contains(QStringLiteral("P:121. ")));
}

TEST_P(QuorvelReaders, TheDescriptionsNumberEachActivityAndSayWhatIsMissing)
{
    startWord(*dialog);
    const QString model = world->addModel(QStringLiteral("Duas"), 150, 1);
    world->place(world->addObject(QStringLiteral("Primeira"), 190, QStringLiteral("Faz a primeira coisa.")), model, 10, 10);
    world->place(world->addObject(QStringLiteral("  Segunda  "), 17), model, 20, 10);
    // startWord may leave paragraphs of its own, so only what comes after this count is compared.
    const int before = int(bodyLines(*dialog).size());
    ASSERT_TRUE(dialog->FWriteActivityDescriptions(model));
    // Five paragraphs for two activities: no blank one before the first or after the last.
    EXPECT_EQ(bodyLines(*dialog).mid(before),
              (QStringList{"P:01. Primeira", "P:Faz a primeira coisa.", "P:", "P:02. Segunda", "P:Descrição não informada."}));
    const auto paragraphs = dialog->MSWord->cDocumentTree()->cBodyParagraphs();
    for (const auto& paragraph : paragraphs) {
        // Picks the name line of the first activity, which is styled apart from its description:
        // bold, with 3 points before it.
        if (paragraph->cText().startsWith(QStringLiteral("01. "))) {
            EXPECT_EQ(paragraph->Runs.front().Format.Bold, 1);
            EXPECT_EQ(paragraph->Format.SpaceBefore.value_or(-1), 3);
            EXPECT_EQ(paragraph->Format.Alignment, 0);
        }
    }

    // Both cases return false and write a single "-". Compare the blank name below, where a record
    // does exist.
    const struct
    {
        const char* Case;
        QString Model;
        bool Result;
        QStringList Lines;
    } cases[] = {
        {"no id", QString(), false, {"P:-"}},
        {"no activity", world->addModel(QStringLiteral("Nenhuma"), 150, 1), false, {"P:-"}},
    };
    for (const auto& c : cases) {
        const int at = int(bodyLines(*dialog).size());
        EXPECT_EQ(dialog->FWriteActivityDescriptions(c.Model), c.Result) << c.Case;
        EXPECT_EQ(bodyLines(*dialog).mid(at), c.Lines) << c.Case;
    }
    // An activity whose name is only white space is found but cannot be listed, so the result is
    // true and a sentence stands in for the list.
    const QString blank = world->addModel(QStringLiteral("Em branco"), 150, 1);
    world->place(world->addObject(QStringLiteral(" \t "), 190), blank);
    const int at = int(bodyLines(*dialog).size());
    EXPECT_TRUE(dialog->FWriteActivityDescriptions(blank));
    EXPECT_EQ(bodyLines(*dialog).mid(at), QStringList{"P:Não há atividades no processo"});
}

TEST_P(QuorvelReaders, IndicatorsAndMasterDataOfTheAllocationModel)
{
    const QString fad = id("FAD Processo de compras");
    dialog->TableCells.clear();
    dialog->ColWidths = {"40", "25", "16", "19"};
    ASSERT_TRUE(dialog->FReadIndicators(fad));
    EXPECT_EQ(cells(), QStringLiteral("Custo por pedido|-|-|Mensal|Tempo de ciclo|Dias do pedido à entrega|Estratégico|Semanal"));
    // An indicator placed twice at different positions is listed twice.
    world->place(id("Custo por pedido"), fad, 700, 700);
    ASSERT_TRUE(dialog->FReadIndicators(fad));
    EXPECT_EQ(dialog->TableCells.size(), 12);
    // The size alone proves little here: three rows of four are 12 cells, and so are the
    // placeholders. Counting the name tells a real table from the dashes.
    EXPECT_EQ(dialog->TableCells.count(QStringLiteral("Custo por pedido")), 2);
    // A failed read replaces the cells of the read before it; otherwise the old indicators would
    // be taken for this model's.
    EXPECT_FALSE(dialog->FReadIndicators(QString()));
    EXPECT_EQ(cells(), dashes(12));

    dialog->ColWidths = {"10", "60", "30"};
    ASSERT_TRUE(dialog->FReadMasterData(fad));
    EXPECT_EQ(cells(), QStringLiteral("01|Fornecedor|Cadastro"));
    // Three ways to have no master data: no id, the "0" that stands for no model, and an existing
    // allocation model that holds no object of this kind.
    for (const QString& model : {QString(), QStringLiteral("0"), id("FAD Solicitar")}) {
        EXPECT_FALSE(dialog->FReadMasterData(model)) << model.toStdString();
        EXPECT_EQ(cells(), dashes(9));
    }
    // Equal name and kind once; equal names of two kinds twice; an empty name skipped without a
    // gap; a name of blanks numbered and shown "-"; an empty kind "-".
    const struct
    {
        const char* Name;
        QVariant Kind;
    } more[] = {{"Fornecedor", "Cadastro"}, {"Material", "Cadastro"}, {"Material", "Estoque"}, {"", "Cadastro"},
                {"  \r\n ", "Outro"}, {"Preço", QVariant()}};
    // With the Fornecedor already present, the six additions leave five rows: the second
    // Fornecedor with the same kind merges, Material stays twice for its two kinds, the empty name
    // is dropped, and the blank name and Preço are listed.
    for (const auto& m : more) {
        const QString object = world->addObject(QString::fromUtf8(m.Name), 55);
        world->setColumn(object, QStringLiteral("FreeText01"), m.Kind);
        world->place(object, fad);
    }
    ASSERT_TRUE(dialog->FReadMasterData(fad));
    QStringList rows;
    for (int i = 0; i < dialog->TableCells.size(); i += 3)
        rows << dialog->TableCells.mid(i, 3).join(u'|');
    ASSERT_EQ(rows.size(), 5) << cells().toStdString();
    EXPECT_EQ(rows[0], QStringLiteral("01|-|Outro"));
    EXPECT_TRUE(rows.contains(QStringLiteral("02|Fornecedor|Cadastro")) || rows.contains(QStringLiteral("03|Fornecedor|Cadastro")));
    // The bars on both sides make this match whole cells, so a longer name containing Material
    // would not count.
    EXPECT_EQ(cells().count(QStringLiteral("|Material|")), 2);
    EXPECT_EQ(rows[4], QStringLiteral("05|Preço|-"));
}

TEST_P(QuorvelReaders, GapRequirementsComeFromTheAllocationModelsOfTheModelsObjects)
{
    dialog->ColWidths = {"10", "60", "30"};
    // The reader goes from the model's objects to their allocation models, looks for GAP objects
    // there, and fills the third column with the systems found beside them.
    ASSERT_TRUE(dialog->FReadGapRequirements(id("Compras")));
    EXPECT_EQ(cells(), QStringLiteral("01|Aprovação em dois níveis|SAP"));

    // One allocation model (an equality) and the same one listed twice (an IN list).
    const QString single = world->addModel(QStringLiteral("Uma alocação"), 150, 1);
    const QString a = world->addObject(QStringLiteral("Tarefa A"), 190);
    world->allocate(a, id("FAD Aprovar"));
    world->place(a, single);
    ASSERT_TRUE(dialog->FReadGapRequirements(single));
    EXPECT_EQ(cells(), QStringLiteral("01|Aprovação em dois níveis|SAP"));
    world->place(a, single, 400, 400);
    QString list;
    // One entry per occurrence, repeats included: the same object placed twice gives 2 and the
    // same quoted id twice. The text is made to stand inside an SQL IN list, and a repeated id
    // there does not repeat a row.
    EXPECT_EQ(TfrmExportManualQuorvel::FListAllocModels(dialog->pQryExclusive, single, list), 2);
    EXPECT_EQ(list, u'\'' + id("FAD Aprovar") + QStringLiteral("', '") + id("FAD Aprovar") + u'\'');
    ASSERT_TRUE(dialog->FReadGapRequirements(single));
    EXPECT_EQ(cells(), QStringLiteral("01|Aprovação em dois níveis|SAP"));

    // A GAP found in two allocation models is listed once; one that shares its model with the
    // systems of both lists them all; a GAP name of two lines shows on one.
    const QString other = world->addObject(QStringLiteral("Assinatura\r\ndigital"), 70);
    world->place(other, id("FAD Solicitar"));
    // Until now this GAP stood in FAD Aprovar alone and showed SAP. Its second place brings in
    // Ariba and ME51N, while SAP, present in both models, is still named once.
    world->place(id("Aprovação em dois níveis"), id("FAD Solicitar"));
    ASSERT_TRUE(dialog->FReadGapRequirements(id("Compras")));
    EXPECT_EQ(cells(), QStringLiteral("01|Aprovação em dois níveis|Ariba, ME51N, SAP|02|Assinatura digital|Ariba, ME51N, SAP"));
    // A GAP alone in its allocation model, without any system: "-".
    const QString lonely = world->addModel(QStringLiteral("FAD só GAP"), 21, 5);
    const QString task = world->addObject(QStringLiteral("Tarefa só"), 190);
    world->allocate(task, lonely);
    world->place(task, single, 500, 500);
    world->place(world->addObject(QStringLiteral("Zeta"), 70), lonely);
    ASSERT_TRUE(dialog->FReadGapRequirements(single));
    // The model reaches the first GAP through FAD Aprovar alone, yet Ariba and ME51N are listed.
    // Systems are collected from the allocation models that hold the GAP, not just from those the
    // given model leads to.
    EXPECT_EQ(cells(), QStringLiteral("01|Aprovação em dois níveis|Ariba, ME51N, SAP|02|Zeta|-"));

    // No allocation model, or none holding a GAP: placeholders.
    const QString bare = world->addModel(QStringLiteral("Sem alocação"), 150, 1);
    world->place(world->addObject(QStringLiteral("Tarefa B"), 190), bare);
    const QString systemsOnly = world->addModel(QStringLiteral("FAD só sistemas"), 21, 5);
    world->place(id("Ariba"), systemsOnly);
    const QString noGap = world->addModel(QStringLiteral("Sem GAP"), 150, 1);
    const QString c = world->addObject(QStringLiteral("Tarefa C"), 190);
    world->allocate(c, systemsOnly);
    world->place(c, noGap);
    // No allocation model, an allocation model with systems but no GAP, and no model id at all end
    // in the same way.
    for (const QString& model : {bare, noGap, QString()}) {
        EXPECT_FALSE(dialog->FReadGapRequirements(model)) << model.toStdString();
        EXPECT_EQ(cells(), dashes(9));
    }
}

TEST_P(QuorvelReaders, IntegrationMergesTheThreeFindingsOnceEachInNameOrder)
{
    dialog->ColWidths = {"10", "90"};
    const QString bpmn = id("Compras"), vac = id("Cenário Compras"), process = id("Processo de compras");
    // Takes the process model, the level 3 model in which the process object stands, and the
    // process object itself; the links into and out of that object are looked up in the level 3
    // model.
    ASSERT_TRUE(dialog->FReadIntegration(bpmn, vac, process));
    // Faturamento in the process model, Planejamento into and Pagamento out of the process
    // object; the event and the process object itself are not listed.
    EXPECT_EQ(cells(), QStringLiteral("01|Faturamento|02|Pagamento|03|Planejamento"));
    // The process object placed in its own model and linked to itself; Planejamento linked
    // both ways; a case variant of a name is listed as well.
    const QString self = world->place(process, bpmn, 50, 50);
    // A relation joins two occurrences within a model, so the occurrence id is needed beside the
    // object id. The process object now stands in two models, and the query picks its place in the
    // level 3 model.
    const QString processOcc = world->text(QStringLiteral("SELECT ObjectOccID FROM dbObjectOcc WHERE ObjectID = ? AND ModelID = ?"),
                                           {process, vac});
    world->relate(process, process, 1, vac, processOcc, processOcc);
    const QString planningOcc = world->text(
        QStringLiteral("SELECT ObjectOccID FROM dbObjectOcc WHERE ObjectID = ? AND ModelID = ?"), {id("Planejamento"), vac});
    world->relate(process, id("Planejamento"), 1, vac, processOcc, planningOcc);
    // A case variant reached by another statement (one statement's DISTINCT may fold case).
    const QString variant = world->addObject(QStringLiteral("faturamento"), 5);
    world->relate(process, variant, 1, vac, processOcc, world->place(variant, vac));
    // White space alone is no name to list: this object must not add a row or use up a number.
    world->place(world->addObject(QStringLiteral(" \r\n "), 10), bpmn, 70, 70);
    ASSERT_TRUE(dialog->FReadIntegration(bpmn, vac, process));
    QStringList names;
    for (int i = 1; i < dialog->TableCells.size(); i += 2)
        names << dialog->TableCells[i];
    // Faturamento, its lower-case variant, Pagamento and Planejamento. The process object is left
    // out although it now stands in its own model and links to itself.
    EXPECT_EQ(names.size(), 4) << cells().toStdString();
    EXPECT_EQ(names.count(QStringLiteral("Planejamento")), 1);
    EXPECT_TRUE(names.contains(QStringLiteral("faturamento")));
    EXPECT_TRUE(names.contains(QStringLiteral("Faturamento")));
    // Two names come before Pagamento whichever of the case variants sorts first, so the check
    // holds on both backends.
    EXPECT_EQ(names.indexOf(QStringLiteral("Pagamento")), 2);
    // Without a process object: placeholders and false.
    EXPECT_FALSE(dialog->FReadIntegration(bpmn, vac, QStringLiteral("0")));
    EXPECT_EQ(cells(), dashes(6));
    // Nothing found: the title row alone, and true.
    const QString lone = world->addModel(QStringLiteral("Só"), 150, 1);
    // Unlike the other sections, a valid process object without any finding is a success with no
    // rows. False is kept for a missing process object.
    EXPECT_TRUE(dialog->FReadIntegration(lone, lone, process));
    EXPECT_TRUE(dialog->TableCells.isEmpty());
    (void)self;
}

TEST_P(QuorvelReaders, DuplicatesDroppedFromTheIntegrationStillCountTowardTheWidth)
{
    const QString bpmn = world->addModel(QStringLiteral("Integrado"), 150, 1);
    const QString vac = world->addModel(QStringLiteral("Integrado VAC"), 20, 1);
    const QString process = world->addObject(QStringLiteral("Central"), 10);
    const QString centre = world->place(process, vac);
    // Each of the 60 processes is found twice, once in the process model and once through its link
    // to Central. That makes 120 findings but 60 rows.
    world->bulk([&] {
        for (int i = 0; i < 60; ++i) {
            const QString other = world->addObject(QStringLiteral("Processo %1").arg(i, 2, 10, QLatin1Char('0')), 10);
            world->place(other, bpmn);
            world->relate(other, process, 1, vac, world->place(other, vac), centre);
        }
    });
    dialog->ColWidths = {"10", "90"};
    ASSERT_TRUE(dialog->FReadIntegration(bpmn, vac, process));
    ASSERT_EQ(dialog->TableCells.size(), 120);
    // Sixty rows alone would need two digits. The width is set from the 120 findings before
    // duplicates are dropped.
    EXPECT_EQ(dialog->TableCells[0], QStringLiteral("001"));
    EXPECT_EQ(dialog->TableCells[1], QStringLiteral("Processo 00"));
    EXPECT_EQ(dialog->TableCells[118], QStringLiteral("060"));
}

TEST_P(QuorvelReaders, RationaleAndImpactsOfTheProcessObjectsAllocationModel)
{
    const QString bpmn = id("Compras"), fad = id("FAD Processo de compras");
    dialog->ColWidths = {"10", "90"};
    // The second argument is the process object's own allocation model; the first leads to those
    // of the activities. Either one may be missing.
    ASSERT_TRUE(dialog->FReadConfigRationale(bpmn, fad));
    EXPECT_EQ(cells(), QStringLiteral("01|Parametrização"));
    // The activities' allocation models count too; other marks and other types do not.
    const struct
    {
        const char* Name;
        int Type;
        const char* Mark;
        const char* Model;
    } objects[] = {{"Aprovação em alçadas", 70, "Racional de configuração", "FAD Aprovar"},
                   {"Outro racional", 70, "Outra coisa", "FAD Aprovar"},
                   {"Sem marca", 70, "", "FAD Solicitar"},
                   {"Não é GAP", 12, "Racional de configuração", "FAD Solicitar"},
                   {"Parametrização", 70, "Racional de configuração", "FAD Solicitar"}};
    // Of the five, only two have both type 70 and the right mark: Aprovação em alçadas and a
    // second Parametrização. The latter has the name of an object already found in the process
    // object's model, so the two share one row.
    for (const auto& o : objects) {
        const QString object = world->addObject(QString::fromUtf8(o.Name), o.Type);
        world->setColumn(object, QStringLiteral("FreeText06"), QString::fromUtf8(o.Mark));
        world->place(object, id(o.Model));
    }
    ASSERT_TRUE(dialog->FReadConfigRationale(bpmn, fad));
    EXPECT_EQ(cells(), QStringLiteral("01|Aprovação em alçadas|02|Parametrização"));
    // The process object's model alone; the objects' models alone; neither.
    EXPECT_TRUE(dialog->FReadConfigRationale(QString(), fad));
    EXPECT_EQ(cells(), QStringLiteral("01|Parametrização"));
    // Parametrização is still listed without the process object's model, because the second object
    // of that name stands in FAD Solicitar.
    EXPECT_TRUE(dialog->FReadConfigRationale(bpmn, QString()));
    EXPECT_EQ(cells(), QStringLiteral("01|Aprovação em alçadas|02|Parametrização"));
    const QString bare = world->addModel(QStringLiteral("Sem alocação"), 150, 1);
    // "0" as allocation model counts as none, so the last pair has nothing to search, just like
    // the two before it.
    for (const auto& [model, alloc] : {std::pair{QString(), QString()}, std::pair{bare, QString()},
                                       std::pair{bare, QStringLiteral("0")}}) {
        EXPECT_FALSE(dialog->FReadConfigRationale(model, alloc));
        EXPECT_EQ(cells(), dashes(6));
    }

    dialog->ColWidths = {"10", "60", "30"};
    ASSERT_TRUE(dialog->FReadImpacts(fad));
    // By the impact type's text, not by name.
    EXPECT_EQ(cells(), QStringLiteral("01|Novo fluxo|Impacto Procedimento|02|Treinar usuários|Impacto Treinamento"));
    for (const QString& model : {QString(), QStringLiteral("0"), id("FAD Aprovar")}) {
        EXPECT_FALSE(dialog->FReadImpacts(model)) << model.toStdString();
        EXPECT_EQ(cells(), dashes(9));
    }
    // The legend follows the table whatever it holds: eleven paragraphs.
    startWord(*dialog);
    // Marks where the section begins, so earlier paragraphs do not enter the comparison.
    const int at = int(bodyLines(*dialog).size());
    // True although there is no impact to read: the writer still puts out the title row with three
    // placeholder rows and then the legend.
    ASSERT_TRUE(dialog->FWriteImpacts(QString()));
    const QStringList written = bodyLines(*dialog).mid(at);
    // One table line and eleven legend paragraphs. The assertion also keeps the position size - 11
    // below from falling before the start of the list.
    ASSERT_GE(written.size(), 12);
    EXPECT_EQ(written.first(), QStringLiteral("T:ID|Nome do Impacto|Tipo de Impacto|-|-|-|-|-|-|-|-|-"));
    EXPECT_EQ(written.mid(written.size() - 11, 2),
              (QStringList{"P:Tipos de Impacto:", "P:Impacto Organizacional"}));
    EXPECT_EQ(written.last(),
              QStringLiteral("P:Impacto no treinamento de colaboradores (conhecimento técnico, conhecimentos complementares)."));
}

TEST_P(QuorvelReaders, RelationListsJoinDistinctNamesAndCountAllocationModels)
{
    const QString fad = id("FAD Solicitar");
    // Types 11 and 16 listed, the zero third type ends the list before the fourth.
    const QString mixed = world->addModel(QStringLiteral("Tipos"), 150, 1);
    world->place(world->addObject(QStringLiteral("Manual"), 11), mixed);
    world->place(world->addObject(QStringLiteral("Semi"), 16), mixed);
    world->place(world->addObject(QStringLiteral("Auto"), 17), mixed);
    // Type 17 comes after the zero and is not searched, so Auto is missing. With the zero moved to
    // the end, the next call finds it, and the names come in name order, not in the order of the
    // types.
    EXPECT_EQ(dialog->FListModelObjects(dialog->pQryAux1, mixed, 11, 16, 0, 17), QStringLiteral("Manual, Semi"));
    EXPECT_EQ(dialog->FListModelObjects(dialog->pQryAux1, mixed, 11, 16, 17, 0), QStringLiteral("Auto, Manual, Semi"));
    // A zero in first place leaves no type to search, whatever follows it.
    EXPECT_EQ(dialog->FListModelObjects(dialog->pQryAux1, mixed, 0, 16, 17, 0), QStringLiteral("-"));
    EXPECT_EQ(dialog->FListModelObjects(dialog->pQryAux1, QStringLiteral("M"), 11, 0, 0, 0), QStringLiteral("-"));
    // Only the listed end's type is tested: a position at a connector to a system is a partner.
    const QString sap = world->text(QStringLiteral("SELECT ObjectOccID FROM dbObjectOcc WHERE ObjectID = ? AND ModelID = ?"),
                                    {id("Ariba"), fad});
    const QString chief = world->addObject(QStringLiteral("Chefe"), 21);
    // Chefe is joined to the system Ariba and not to an activity. It is still expected below,
    // since the type at the other end of the relation plays no part.
    world->relate(chief, id("Ariba"), 19, fad, world->place(chief, fad), sap);
    EXPECT_EQ(dialog->FListModelPartners(dialog->pQryAux1, fad, 21, 19), QStringLiteral("Analista, Chefe, Comprador"));
    EXPECT_EQ(dialog->FListAllocModelPartners(dialog->pQryAux1, id("Emitir pedido"), 21, 19), QStringLiteral("-"));
    // A preset value shows that a failed lookup leaves the output alone, both for an object
    // without an allocation model and for an id that does not exist.
    QString alloc = QStringLiteral("kept");
    EXPECT_FALSE(TfrmExportManualQuorvel::FGetObjectModelIDAlloc(dialog->pQryAux1, id("Emitir pedido"), alloc));
    EXPECT_FALSE(TfrmExportManualQuorvel::FGetObjectModelIDAlloc(dialog->pQryAux1, QStringLiteral("Onone"), alloc));
    EXPECT_EQ(alloc, QStringLiteral("kept"));

    // Three occurrences of objects sharing one allocation model: three times in the list; an
    // empty (not NULL) allocation model adds an empty pair of quotes.
    const QString three = world->addModel(QStringLiteral("Três"), 150, 1);
    for (int i = 0; i < 3; ++i) {
        const QString object = world->addObject(QStringLiteral("T%1").arg(i), 190);
        world->allocate(object, fad);
        world->place(object, three);
    }
    QString list = QStringLiteral("before");
    EXPECT_EQ(TfrmExportManualQuorvel::FListAllocModels(dialog->pQryExclusive, three, list), 3);
    EXPECT_EQ(list, QStringList(3, u'\'' + fad + u'\'').join(QStringLiteral(", ")));
    const QString blank = world->addObject(QStringLiteral("T vazio"), 190);
    // QString("") is empty but not null, which Qt keeps apart. An occurrence with such a value is
    // counted, so the list grows to four entries.
    world->allocate(blank, QString(""));
    world->place(blank, three);
    EXPECT_EQ(TfrmExportManualQuorvel::FListAllocModels(dialog->pQryExclusive, three, list), 4);
    EXPECT_TRUE(list.endsWith(QStringLiteral(", ''")));
    // A found list replaces the old text, as the comparison above shows, but with a count of 0 the
    // text is left as it was. Callers must look at the count before using the list.
    list = QStringLiteral("before");
    EXPECT_EQ(TfrmExportManualQuorvel::FListAllocModels(dialog->pQryExclusive, QStringLiteral("Mnone"), list), 0);
    EXPECT_EQ(list, QStringLiteral("before"));

    // Related objects: the object's own name when its type is of the dimension; once although
    // two models are shared; not from a model of another model type; no types, "-".
    EXPECT_EQ(dialog->FListRelatedObjects(dialog->pQryAux1, id("SAP"), 30, 21), QStringLiteral("Ariba, ME51N, SAP"));
    EXPECT_EQ(dialog->FListRelatedObjects(dialog->pQryAux1, id("Aprovar pedido"), 30, 21), QStringLiteral("SAP"));
    EXPECT_EQ(dialog->FListRelatedObjects(dialog->pQryAux1, id("Aprovar pedido"), 30, 150), QStringLiteral("-"));
    QString types = QStringLiteral("kept");
    // The types of a dimension come as one comma-separated text with their count;
    // FListRelatedObjects, called with the same dimension, answers "-" when a dimension has none.
    EXPECT_EQ(TfrmExportManualQuorvel::FListDimensionObjectTypes(dialog->pQryAux1, 30, types), 7);
    EXPECT_EQ(types.split(QStringLiteral(", ")).size(), 7);
    types = QStringLiteral("kept");
    EXPECT_EQ(TfrmExportManualQuorvel::FListDimensionObjectTypes(dialog->pQryAux1, 9999, types), 0);
    EXPECT_EQ(types, QStringLiteral("kept"));
    EXPECT_EQ(dialog->FListRelatedObjects(dialog->pQryAux1, id("SAP"), 9999, 21), QStringLiteral("-"));
}

TEST_P(QuorvelReaders, TheGapObjectReaderTakesThirtySlotsWithTheirLabelsAndChoices)
{
    const QString gap = id("Aprovação em dois níveis");
    // Chosen at the edges of the mapping: FreeText01 to FreeText10 fill slots 0 to 9, and
    // FreeText21 to FreeText40 fill slots 10 to 29. Column 12 lies in the gap between. The padding
    // turns 1 into "FreeText01".
    for (int n : {1, 2, 10, 12, 21, 40})
        world->setColumn(gap, QStringLiteral("FreeText%1").arg(n, 2, 10, QLatin1Char('0')), QStringLiteral("Valor %1").arg(n));
    // Blanks at the ends, runs of blanks and a line break, which the reader must fold into single
    // blanks.
    world->setColumn(gap, QStringLiteral("Name"), QStringLiteral("  Aprovação  em\r\ndois   níveis "));
    world->exec(QStringLiteral("UPDATE dbObject SET LastChangeDate = ? WHERE ObjectID = ?"),
                {QDateTime(QDate(2024, 3, 5), QTime(14, 7)), gap});
    // Labels and choices belong to the object type, not to the object. The NULL label covers slot
    // 1, which must read as empty while its value is still filled.
    world->exec(QStringLiteral("UPDATE dbObjectType SET FreeText21Label = 'Prioridade', FreeText21Combo = 'Alta;Média;Baixa',"
                               " FreeText02Label = NULL WHERE ObjectType = 70"));
    dialog->FSetLayout_GAP();
    // The reader takes its object from this field, and the cases below change the field or the
    // rows behind it.
    dialog->SourceObjectID = gap;
    ASSERT_TRUE(dialog->FReadGapObject()) << world->plainMessages.join(u'|').toStdString();
    EXPECT_EQ(dialog->GapName, QStringLiteral("Aprovação em dois níveis"));
    EXPECT_EQ(dialog->GapLastChange, QStringLiteral("05/03/2024 14:07"));
    EXPECT_EQ(dialog->GapAttribute[0].Value, QStringLiteral("Valor 1"));
    EXPECT_EQ(dialog->GapAttribute[0].Label, QStringLiteral("Apontado por"));
    EXPECT_EQ(dialog->GapAttribute[1].Label, QString());
    EXPECT_EQ(dialog->GapAttribute[9].Value, QStringLiteral("Valor 10"));
    // Slot 10 is FreeText21: column 12 reaches nothing.
    EXPECT_EQ(dialog->GapAttribute[10].Value, QStringLiteral("Valor 21"));
    EXPECT_EQ(dialog->GapAttribute[10].Label, QStringLiteral("Prioridade"));
    EXPECT_EQ(dialog->GapAttribute[10].Combo, QStringLiteral("Alta;Média;Baixa"));
    EXPECT_EQ(dialog->GapAttribute[29].Value, QStringLiteral("Valor 40"));
    // Looks through all slots, since a shifted mapping could put column 12 anywhere.
    for (const auto& attribute : dialog->GapAttribute)
        EXPECT_NE(attribute.Value, QStringLiteral("Valor 12"));
    EXPECT_EQ(dialog->GapAttribute[3].Value, QString());

    // A missing last change shows empty.
    world->exec(QStringLiteral("UPDATE dbObject SET LastChangeDate = NULL WHERE ObjectID = ?"), {gap});
    ASSERT_TRUE(dialog->FReadGapObject());
    EXPECT_EQ(dialog->GapLastChange, QString());

    // These cases build on one another and undo nothing. The third adds a second row with the
    // GAP's id; the fourth deletes that copy first, so that the object is found again and the
    // missing type row is what fails.
    const struct
    {
        const char* Case;
        std::function<void()> Make;
        const char* Message;
    } cases[] = {
        {"not a GAP object", [&] { dialog->SourceObjectID = id("SAP"); }, "GAP Object not found"},
        {"no such object", [&] { dialog->SourceObjectID = QStringLiteral("O'); DROP TABLE dbObject; --"); },
         "GAP Object not found"},
        // A damaged repository with the id twice: the reader asks for exactly one row.
        {"two rows",
         [&] {
             dialog->SourceObjectID = gap;
             ASSERT_TRUE(kfgInsertObject(&world->Services.qryMain, gap, world->groupId, QStringLiteral("Cópia"), 70,
                                         QString(), QString(), QStringLiteral("tester"), QStringLiteral("box"), 0));
         },
         "GAP Object not found"},
        {"no type row",
         [&] {
             world->exec(QStringLiteral("DELETE FROM dbObject WHERE ObjectID = ? AND Name = 'Cópia'"), {gap});
             world->exec(QStringLiteral("DELETE FROM dbObjectType WHERE ObjectType = 70"));
         },
         "Description of GAP Object not found"},
    };
    for (const auto& c : cases) {
        world->plainMessages.clear();
        c.Make();
        // The two messages tell the stages apart: first the object row, then the row of its type.
        EXPECT_FALSE(dialog->FReadGapObject()) << c.Case;
        EXPECT_EQ(world->plainMessages, QStringList{QString::fromUtf8(c.Message)}) << c.Case;
    }
    // The id containing a DROP TABLE statement was compared as a plain value: the table still
    // exists and has rows.
    EXPECT_GT(world->count(QStringLiteral("SELECT COUNT(*) FROM dbObject")), 0);
}

// Every test above runs once per backend, and the backend's name becomes the last part of the test
// name.
INSTANTIATE_TEST_SUITE_P(Backends, QuorvelReaders, ::testing::Values(DbBackend::SQLite, DbBackend::MariaDB), backendName);
