/*
 * Fills a test repository for the manual's tests and opens the export dialog on one subprocess of
 * it. The lower layer writes single models, objects, occurrences and connectors, creating each row
 * through the inherited helpers and then updating it to the type, name and position a test needs.
 * The upper layer calls those methods in one long sequence, and the ids returned early on are what
 * later rows point at. Connectors join the first occurrence remembered for an object in a model,
 * so an earlier placement decides which symbol a later relation touches. The fixture builds this
 * world for each test and must drop the dialog before it.
 */
#include "manuals/WelboWorld.h"

#include "manuals/FormExportManualWelbo.h"
#include "util/kMessageWindows.h"

#include <stdexcept>

namespace welbotest {

// Sets up the backend through the base class, then the recorder, then one project with one group.
// Every model, object and connector made by the methods below goes into that group, so groupId
// must be filled before any of them is called.
WelboRepository::WelboRepository(vimotest::DbBackend pBackend) : vimotest::ProjectWorld(pBackend)
{
    // When the base class reports a problem nothing is written and both ids stay empty. A
    // constructor cannot return a status, so callers have to look at problem() before they use the
    // object, as SetUp() does.
    if (!problem().isEmpty())
        return;
    kfgRegisterSystemWindows(&messages, nullptr);
    projectId = project(QStringLiteral("Welbo"));
    groupId = group(projectId, QStringLiteral("Processos"));
}

WelboRepository::~WelboRepository()
{
    // The destructor body runs before the members are destroyed, so the registration is cleared
    // while the recorder still exists. Left in place, it would point at a destroyed object.
    kfgRegisterSystemWindows(nullptr, nullptr);
}

QString WelboRepository::addModel(const QString& pName, const QString& pParent, const QString& pId)
{
    // The level depends only on whether a parent is given: 1 without one, 2 with one. A child of a
    // level 2 model would also get 2, so this builds trees of two levels.
    const QString id = model(groupId, pParent, pParent.isEmpty() ? 1 : 2, pName);
    if (pId.isEmpty())
        return id;
    // Only the row in dbModel gets the wanted id. Nothing else is rewritten, so the change has to
    // happen here, before an occurrence, a connector or a child model refers to the generated id.
    // The id is bound as a value, which lets it hold an apostrophe.
    exec(QStringLiteral("UPDATE dbModel SET ModelID = ? WHERE ModelID = ?"), {pId, id});
    return pId;
}

// Creates the object under a throwaway name, then sets its type and real name, then writes one
// UPDATE per further column. A column name cannot be bound as a parameter, so it is put into the
// statement text, while its value is bound.
QString WelboRepository::addObject(int pType, const QString& pName, const QList<QPair<QString, QVariant>>& pColumns)
{
    const QString id = object(groupId, QStringLiteral("x"));
    // A null name is replaced by an empty string, so an object without a name holds an empty text
    // and not a NULL.
    exec(QStringLiteral("UPDATE dbObject SET ObjectType = ?, Name = ? WHERE ObjectID = ?"),
         {pType, pName.isNull() ? QStringLiteral("") : pName, id});
    // Column names come from the tests themselves.
    for (const auto& [column, value] : pColumns)
        exec(QStringLiteral("UPDATE dbObject SET %1 = ? WHERE ObjectID = ?").arg(column), {value, id});
    return id;
}

QString WelboRepository::place(const QString& pObject, const QString& pModel, int pOccType, int pX, int pY)
{
    const QString occ = occurrence(pObject, pModel);
    // Zero or less means that the symbol takes the type of its object: an object of type 20 placed
    // with 0 gets occurrence type 20, placed with 146 it gets 146. The object's type must
    // therefore be final before it is placed.
    const int type =
        pOccType > 0 ? pOccType : count(QStringLiteral("SELECT ObjectType FROM dbObject WHERE ObjectID = ?"), {pObject});
    exec(QStringLiteral("UPDATE dbObjectOcc SET ObjectOccType = ?, PositionX = ?, PositionY = ? WHERE ObjectOccID = ?"),
         {type, pX, pY, occ});
    const QString key = pObject + QLatin1Char('|') + pModel;
    // Later placements of the same pair do not replace the entry. An object placed at (10, 10) and
    // then at (300, 10) keeps its connectors on the symbol at (10, 10).
    if (!mFirstOcc.contains(key))
        mFirstOcc.insert(key, occ);
    return occ;
}

QString WelboRepository::FOccurrenceIn(const QString& pObject, const QString& pModel)
{
    const QString key = pObject + QLatin1Char('|') + pModel;
    // An object not yet in the model is placed there on demand, with its own type and at the
    // default position. A call to relate() can therefore add symbols to a model as a side effect.
    if (!mFirstOcc.contains(key))
        place(pObject, pModel);
    return mFirstOcc.value(key);
}

QString WelboRepository::relate(int pType, const QString& pFrom, const QString& pTo, const QString& pModel)
{
    // A new connector is made on each call, even for a pair that is already joined, so two equal
    // calls leave two connectors between the same two symbols.
    const QString cxn = connector(groupId, pFrom, pTo);
    exec(QStringLiteral("UPDATE dbConnector SET ConnectorType = ? WHERE ConnectorID = ?"), {pType, cxn});
    // C++ does not fix which of the two lookups runs first. When both ends still have to be
    // placed, either may get its occurrence first, so nothing should depend on that order.
    connectorOcc(cxn, pModel, FOccurrenceIn(pFrom, pModel), FOccurrenceIn(pTo, pModel));
    return cxn;
}

void WelboRepository::loadMethodology()
{
    // A failed load is thrown, so no test goes on with a methodology that is empty or half read.
    // From the WelboWorld constructor the exception leaves through make_unique in SetUp().
    if (!Services.Methodology.cLoadObjectTypes(&Services.qryMethod))
        throw std::runtime_error("object types");
}

void WelboRepository::renameTable(const QString& pTable, const QString& pNewName)
{
    // Table names cannot be bound, so both go into the statement text unquoted and must be plain
    // identifiers. The table keeps its rows under the new name.
    exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(pTable, pNewName));
}

namespace {

using Columns = QList<QPair<QString, QVariant>>;

}  // namespace

WelboWorld::WelboWorld(vimotest::DbBackend pBackend) : WelboRepository(pBackend)
{
    if (!problem().isEmpty())
        return;
    // A type the methodology does not know: its objects are called "Objeto".
    exec(QStringLiteral("DELETE FROM dbObjectType WHERE ObjectType = 41"));
    // Has to follow the deletion: the object types are read here, and loading them first would
    // leave type 41 known.
    loadMethodology();
    // All rows below are written inside one bulk() call. The lambda captures by reference because
    // it fills the id members that the tests read afterwards.
    bulk([&] {
        parent = addModel(QStringLiteral("Processo de vendas"));
        // The subprocess is a child model, so it gets level 2, while the allocated models below
        // have no parent and get level 1.
        sub = addModel(QStringLiteral("PV.01 Subprocesso de faturamento"), parent);
        alloc1 = addModel(QStringLiteral("Alocação A"));
        alloc2 = addModel(QStringLiteral("Alocação B"));
        // The apostrophe in this id breaks a statement that pastes the id between quotes without
        // doubling it.
        allocQuote = addModel(QStringLiteral("Alocação C"), QString(), QStringLiteral("M'quote-1"));

        // ModelIDChild is what ties this object to the subprocess. The object itself is drawn in
        // the parent model, so the link leads from a symbol one level up down to the subprocess.
        processObject = addObject(11, QStringLiteral("PV.01 Faturamento"), {{QStringLiteral("ModelIDChild"), sub}});
        // One value for each of FreeText01 to FreeText10. The fifth holds blanks only, which is
        // neither empty nor a text worth showing, and the last has an accented letter, hence the
        // conversion from UTF-8.
        const char* freeTexts[] = {"Rev. 3", "01/02/2024", "Financeiro", "Anual", "   ", "Ajuste fiscal",
                                   "DDE-77", "Ana Lima", "15/01/2024", "Décimo"};
        // The number is padded to two digits to match the column names: k = 0 gives FreeText01 and
        // k = 9 gives FreeText10.
        for (int k = 0; k < 10; ++k)
            exec(QStringLiteral("UPDATE dbObject SET FreeText%1 = ? WHERE ObjectID = ?").arg(k + 1, 2, 10, QLatin1Char('0')),
                 {QString::fromUtf8(freeTexts[k]), processObject});
        place(processObject, parent);

        // The process object's targets in the parent model, and the decoys.
        const QString reduce = addObject(12, QStringLiteral("Reduzir prazo"), {{QStringLiteral("Description"), QStringLiteral("Em 10%")}});
        const QString raise = addObject(12, QStringLiteral("Aumentar receita"), {{QStringLiteral("Description"), QStringLiteral("Meta anual!")}});
        // Two blanks inside the name and no description, so this one shows both what happens to
        // repeated white space and to a missing text.
        const QString fines = addObject(12, QStringLiteral("Zerar  multas"));
        const QString same1 = addObject(12, QStringLiteral("Manter clientes"), {{QStringLiteral("Description"), QStringLiteral("Primeiro")}});
        // Same name and type as the object before it but another description, so telling the two
        // apart by name alone would lose one.
        const QString same2 = addObject(12, QStringLiteral("Manter clientes"), {{QStringLiteral("Description"), QStringLiteral("Segundo")}});
        relate(1, processObject, reduce, parent);
        // Repeats the relation above on purpose. The object is now reached through two connectors,
        // and a reader that lists connectors without removing duplicates shows it twice.
        relate(1, processObject, reduce, parent);
        // Connector type 7 where the other targets in the parent model use 1, so a filter on type
        // 1 alone would miss this one.
        relate(7, processObject, raise, parent);
        relate(1, processObject, fines, parent);
        relate(1, processObject, same1, parent);
        relate(1, processObject, same2, parent);
        const QString hidden = addObject(12, QStringLiteral("Objetivo oculto"));
        // The process object has no symbol in the subprocess yet, so this call places both it and
        // the target there. From here on the subprocess also contains its own process object, of
        // type 11 like its activities.
        relate(1, processObject, hidden, sub);
        const QString otherType = addObject(30, QStringLiteral("Sistema alvo"));
        relate(1, processObject, otherType, parent);
        const QString time = addObject(111, QStringLiteral("Tempo médio"),
                                       {{QStringLiteral("FreeText01"), QStringLiteral("soma / n")},
                                        {QStringLiteral("FreeText02"), QStringLiteral("dias")},
                                        {QStringLiteral("FreeText03"), QStringLiteral("mensal")}});
        // Differs from the object before it in each respect: a line break in the name, a tab in
        // the first free text, a filled Description and no FreeText03.
        const QString cost = addObject(111, QStringLiteral("Custo\r\nunitário"),
                                       {{QStringLiteral("Description"), QStringLiteral("Não usado")},
                                        {QStringLiteral("FreeText01"), QStringLiteral("c\tu")},
                                        {QStringLiteral("FreeText02"), QStringLiteral("R$")}});
        relate(1, processObject, time, parent);
        relate(1, processObject, cost, parent);

        // The subprocess's objects and their allocated models (one placed twice).
        const QString issue = addObject(11, QStringLiteral("Emitir nota"), {{QStringLiteral("ModelIDAlloc"), alloc1}});
        const QString check = addObject(11, QStringLiteral("Conferir"), {{QStringLiteral("ModelIDAlloc"), alloc2}});
        const QString file = addObject(11, QStringLiteral("Arquivar"), {{QStringLiteral("ModelIDAlloc"), allocQuote}});
        const QString plain = addObject(11, QStringLiteral("Sem alocação"));
        place(issue, sub);
        // The second symbol of the same activity, further right. Its allocated model can now be
        // reached twice from one subprocess.
        place(issue, sub, 0, 300, 10);
        place(check, sub);
        place(file, sub);
        place(plain, sub);

        // Authority: roles joined by connectors of type 232 (and a decoy of another type).
        const QString manager = addObject(23, QStringLiteral("Gerente"));
        const QString director = addObject(23, QStringLiteral("Diretor"));
        const QString analyst = addObject(23, QStringLiteral("Analista"));
        const QString trainee = addObject(23, QStringLiteral("Estagiário"));
        const QString upTo = addObject(20, QStringLiteral("Alçada até 10 mil"), {{QStringLiteral("Description"), QStringLiteral("Aprova pedidos")}});
        const QString total = addObject(20, QStringLiteral("Alçada total"));
        // With the object before and the one after, this covers the mixes of name and description:
        // name only, description only, and neither.
        const QString unnamed = addObject(20, QString(), {{QStringLiteral("Description"), QStringLiteral("Sem nome")}});
        const QString blank = addObject(20, QString());
        relate(232, upTo, manager, alloc1);
        // The same pair is joined again in the other allocated model by a connector of its own, so
        // the role belongs to the unit in both models but is one object.
        relate(232, upTo, manager, alloc2);
        relate(232, total, director, alloc1);
        relate(232, unnamed, analyst, alloc1);
        relate(232, blank, trainee, alloc2);
        relate(11, total, analyst, alloc1);

        // Carriers joined to and from activities.
        const QString validate = addObject(131, QStringLiteral("Validar pedido"));
        const QString record = addObject(190, QStringLiteral("Registrar"));
        const QString order = addObject(54, QStringLiteral("Pedido de venda"));
        const QString contract = addObject(51, QStringLiteral("Contrato"));
        const QString typeNamed = addObject(51, QStringLiteral("ARQUIVO"));
        const QString noName = addObject(51, QString());
        // Type 41 was deleted before the methodology was loaded, so nothing can look up a type
        // name for this object.
        const QString package = addObject(41, QStringLiteral("Pacote"), {{QStringLiteral("Description"), QStringLiteral("Serviço embalado")}});
        const QString invoice = addObject(40, QStringLiteral("Nota fiscal"));
        const QString receipt = addObject(53, QStringLiteral("Recibo"));
        const QString attachment = addObject(54, QStringLiteral("Anexo"));
        relate(1, order, validate, alloc1);
        // The carrier enters one activity by type 1 in the first allocated model and another by
        // type 2 in the second. It is one object seen through two models and two connector types.
        relate(2, order, record, alloc2);
        relate(1, contract, validate, alloc1);
        relate(1, typeNamed, validate, alloc1);
        relate(1, noName, validate, alloc1);
        relate(1, package, record, alloc2);
        relate(1, validate, invoice, alloc1);
        relate(1, record, receipt, alloc2);
        // Joins two carriers with no activity at either end, and the next line joins two
        // activities with no carrier. Both have type 1, so only the types of the ends tell them
        // from real inputs and outputs.
        relate(1, contract, receipt, alloc1);
        relate(1, validate, record, alloc1);
        // Drawn in the subprocess itself and not in an allocated model. As a side effect the
        // activity gets a symbol in the subprocess too.
        relate(1, attachment, validate, sub);

        // Norms, systems, documents and concepts placed in the allocated models.
        const QString law = addObject(50, QStringLiteral("Lei 8.666"), {{QStringLiteral("Description"), QStringLiteral("Licitações")}});
        const QString iso = addObject(50, QStringLiteral("ISO 9001"), {{QStringLiteral("Description"), QStringLiteral("Qualidade?")}});
        place(law, alloc1);
        place(law, alloc2);
        place(iso, alloc2);
        // Eleven entries take the numbering to two digits. The names are padded, "Sistema 01" to
        // "Sistema 11", so text order equals number order, while the descriptions run from "Apoio
        // 1" to "Apoio 11" unpadded.
        for (int n = 1; n <= 11; ++n) {
            const QString system = addObject(30, QStringLiteral("Sistema %1").arg(n, 2, 10, QLatin1Char('0')),
                                             {{QStringLiteral("Description"), QStringLiteral("Apoio %1").arg(n)}});
            place(system, alloc1);
            // Only the first one is also placed in the second allocated model, so exactly one of
            // the eleven can turn up twice.
            if (n == 1)
                place(system, alloc2);
        }
        const QString docA = addObject(52, QStringLiteral("Doc A"), {{QStringLiteral("Link2"), QStringLiteral("https://b.example/x")}});
        const QString docB = addObject(52, QStringLiteral("Doc B"),
                                       {{QStringLiteral("Link1"), QStringLiteral("https://a.example")},
                                        {QStringLiteral("Link3"), QStringLiteral("http://c.example/'q'")}});
        const QString docC = addObject(52, QStringLiteral("Doc C"), {{QStringLiteral("Description"), QStringLiteral("Sem links")}});
        // The five documents differ in which link columns are filled: the second only, the first
        // and third, none, all three, and the third only. The second link of this one ends in a
        // line break.
        const QString docD = addObject(52, QStringLiteral("Doc D"),
                                       {{QStringLiteral("Link1"), QStringLiteral("https://1.example")},
                                        {QStringLiteral("Link2"), QStringLiteral("https://2.example\r\n")},
                                        {QStringLiteral("Link3"), QStringLiteral("mailto:x@example.org")}});
        const QString docE = addObject(52, QStringLiteral("Doc E"), {{QStringLiteral("Link3"), QStringLiteral("javascript:alert('x')")}});
        for (const QString& doc : {docA, docB, docC, docD, docE})
            place(doc, alloc1);
        const QString conceptName = addObject(56, QStringLiteral("Conceito"));
        // This name and the next differ only in the white space between the words, two blanks
        // against a line break. They have the same description but sit in different models, so
        // they become equal once white space is normalised.
        const QString doubleBlank = addObject(56, QStringLiteral("Termo  duplo"), {{QStringLiteral("Description"), QStringLiteral("Duas formas")}});
        const QString doubleBreak = addObject(56, QStringLiteral("Termo\r\nduplo"), {{QStringLiteral("Description"), QStringLiteral("Duas formas")}});
        // Placed only in the model whose id holds an apostrophe, so it is found only if that id
        // passes through the queries intact.
        const QString quoted = addObject(56, QStringLiteral("Cláusula citada"), {{QStringLiteral("Description"), QStringLiteral("Da alocação C")}});
        // Quotes, statement text, markup, control characters and a character outside the basic
        // plane, which takes two units in a QString. The blank after \x02 is needed: without it
        // the digit 2 would be read as part of the hex escape.
        const QString hostile = addObject(56, QStringLiteral("Zona 'x'; DELETE FROM dbModel;--"),
                                          {{QStringLiteral("Description"), QString::fromUtf8("Linha 1\r\n\tLinha \x02 2 <b>&amp;</b> \xF0\x9F\x98\x80\x07")}});
        place(conceptName, alloc2);
        place(doubleBlank, alloc1);
        place(doubleBreak, alloc2);
        place(quoted, allocQuote);
        place(hostile, alloc1);

        // Control texts: a process object with FreeText01 and FreeText06 only, and a subprocess
        // that is nobody's sub-level model.
        subTwoTexts = addModel(QStringLiteral("PV.02 Outro"), parent);
        const QString twoTexts = addObject(11, QStringLiteral("PV.02"),
                                           {{QStringLiteral("ModelIDChild"), subTwoTexts},
                                            {QStringLiteral("FreeText01"), QStringLiteral("7")},
                                            {QStringLiteral("FreeText06"), QStringLiteral("Motivo")}});
        place(twoTexts, parent);
        // Placed under the parent like the others, but no object's ModelIDChild names it, so a
        // search for its process object finds nothing.
        subNoProcess = addModel(QStringLiteral("Sem processo"), parent);
        subBlankRevision = addModel(QStringLiteral("PV.03 Brancos"), parent);
        // The first free text is three blanks. It is not an empty string, so a plain isEmpty()
        // test would take it for a value.
        place(addObject(11, QStringLiteral("PV.03"),
                        {{QStringLiteral("ModelIDChild"), subBlankRevision}, {QStringLiteral("FreeText01"), QStringLiteral("   ")}}),
              parent);
        subHostile = addModel(QStringLiteral("../etc/x nome"), parent);
        place(addObject(11, QStringLiteral("PV.04"),
                        {{QStringLiteral("ModelIDChild"), subHostile}, {QStringLiteral("FreeText01"), QStringLiteral("a/../b")}}),
              parent);
        subOutputsOnly = addModel(QStringLiteral("PV.05 Só saídas"), parent);
        const QString allocOut = addModel(QStringLiteral("Alocação D"));
        place(addObject(11, QStringLiteral("Faturar"), {{QStringLiteral("ModelIDAlloc"), allocOut}}), subOutputsOnly);
        const QString bill = addObject(131, QStringLiteral("Emitir boleto"));
        // Both relations lead away from the activity and none leads to it. The carriers are
        // created inside the call, and relate() places them in the model.
        relate(1, bill, addObject(40, QStringLiteral("Boleto")), allocOut);
        relate(1, bill, addObject(53, QStringLiteral("Relatório")), allocOut);

        // Section 2: the units drawn as lanes (one heads two lanes), a unit drawn as a symbol
        // and a role drawn as a lane; the link events and a catching one.
        const QString finance = addObject(20, QStringLiteral("Financeiro"), {{QStringLiteral("Description"), QStringLiteral("Área")}});
        place(finance, sub, 146, 0, 0);
        // A second lane for the same unit, 400 lower. Listing lanes by symbol gives the unit
        // twice, listing them by object gives it once.
        place(finance, sub, 146, 0, 400);
        place(addObject(20, QStringLiteral("Fiscal")), sub, 148, 0, 0);
        // Occurrence type 0 falls back to the object's own type 20, so this unit is in the model
        // but is not a lane.
        place(addObject(20, QStringLiteral("Compras")), sub, 0, 500, 500);
        // The reverse case: a lane by its occurrence type 146, but the object behind it has type
        // 23 and not 20.
        place(addObject(23, QStringLiteral("Papel em raia")), sub, 146, 0, 800);
        // The four events share one position, so coordinates cannot order them. They are also
        // inserted as C, A, B, which shows whether a list is sorted by name or left in insertion
        // order.
        place(addObject(187, QStringLiteral("Interface C")), sub, 0, 600, 20);
        place(addObject(167, QStringLiteral("Interface A")), sub, 0, 600, 20);
        place(addObject(177, QStringLiteral("Interface B\r\nenvio")), sub, 0, 600, 20);
        place(addObject(216, QStringLiteral("Recebida")), sub, 0, 600, 20);

        // Section 5: timer events, one still named after its type (other case, on two lines),
        // one named, one placed twice without periodicity.
        place(addObject(162, QStringLiteral("EVENTO\r\nINICIAL  temporizado"),
                        {{QStringLiteral("FreeText01"), QStringLiteral("Mensal")},
                         {QStringLiteral("FreeText02"), QStringLiteral("Fechar caixa")},
                         {QStringLiteral("FreeText03"), QStringLiteral("Até o dia 5")}}),
              sub, 0, 700, 20);
        place(addObject(172, QStringLiteral("Cobrança"),
                        {{QStringLiteral("FreeText01"), QStringLiteral("Semanal")},
                         {QStringLiteral("FreeText02"), QStringLiteral("Cobrar")},
                         {QStringLiteral("FreeText03"), QStringLiteral("Sexta?")}}),
              sub, 0, 700, 20);
        // None of its free texts is filled, and it gets two symbols 20 apart, so one event may be
        // found twice.
        const QString monthEnd = addObject(182, QStringLiteral("Fim do mês"));
        place(monthEnd, sub, 0, 700, 20);
        place(monthEnd, sub, 0, 720, 20);

        // Section 9: rule events.
        place(addObject(176, QStringLiteral("Norma de crédito"), {{QStringLiteral("Description"), QStringLiteral("Limite por cliente")}}),
              sub, 0, 800, 20);
        place(addObject(176, QStringLiteral("Evento intermediário regra"), {{QStringLiteral("Description"), QStringLiteral("Só descrição")}}),
              sub, 0, 800, 20);
        // Neither name nor description, which leaves nothing to show for this event beyond its
        // type.
        place(addObject(176, QString()), sub, 0, 800, 20);

        // Section 13: sub-level models of the subprocess's activities.
        const QString tasks = addModel(QStringLiteral("Tarefas de emitir"));
        place(addObject(131, QStringLiteral("Conferir dados")), tasks, 0, 100, 50);
        // Lies left of the task before it but lower, (10, 200) against (100, 50). Sorting by y
        // puts that one first, sorting by x puts this one first.
        place(addObject(190, QStringLiteral("Gerar\r\nnota")), tasks, 0, 10, 200);
        const QString oneTask = addModel(QStringLiteral("Tarefa única"));
        place(addObject(194, QStringLiteral("Única tarefa")), oneTask);
        // The sub-level model exists but holds only an object of type 30, which differs from
        // having no sub-level model at all.
        const QString noTasks = addModel(QStringLiteral("Sem tarefas"));
        place(addObject(30, QStringLiteral("Só sistema")), noTasks);
        // The three activities were created before these models, so their links are set
        // afterwards. The activity "Arquivar" gets none, and the first and third now have both an
        // allocated and a sub-level model.
        exec(QStringLiteral("UPDATE dbObject SET ModelIDChild = ? WHERE ObjectID = ?"), {tasks, issue});
        exec(QStringLiteral("UPDATE dbObject SET ModelIDChild = ? WHERE ObjectID = ?"), {oneTask, plain});
        exec(QStringLiteral("UPDATE dbObject SET ModelIDChild = ? WHERE ObjectID = ?"), {noTasks, check});

        // Reading order: identifiers first ("10" before "9"), then y or x.
        orderedByY = addModel(QStringLiteral("Ordem por y"));
        orderedByX = addModel(QStringLiteral("Ordem por x"));
        // This step and the next share identifier "1", so only their position can separate them.
        const QString stepB = addObject(131, QStringLiteral("Passo B"), {{QStringLiteral("Identifier"), QStringLiteral("1")}});
        const QString stepA = addObject(131, QStringLiteral("Passo A"), {{QStringLiteral("Identifier"), QStringLiteral("1")}});
        const QString stepTen = addObject(131, QStringLiteral("Passo dez"), {{QStringLiteral("Identifier"), QStringLiteral("10")}});
        const QString stepNine = addObject(131, QStringLiteral("Passo nove"), {{QStringLiteral("Identifier"), QStringLiteral("9")}});
        // B is at (50, 10) and A at (10, 90), so by y the order is B, A and by x it is A, B. Ten
        // follows and nine comes last in both models, although nine lies at the origin, because
        // "10" sorts before "9" as text.
        for (const QString& model : {orderedByY, orderedByX}) {
            place(stepB, model, 0, 50, 10);
            place(stepA, model, 0, 10, 90);
            place(stepTen, model, 0, 900, 900);
            place(stepNine, model, 0, 0, 0);
        }
        // Containers that do not make a model read x first, and the lane that does.
        place(addObject(20, QStringLiteral("Pool")), orderedByY, 145, 0, 0);
        place(addObject(20, QStringLiteral("Coluna")), orderedByY, 148, 0, 0);
        // Occurrence type 146 is the single difference that matters between the two models. The
        // other one has containers of types 145 and 148, placed at the same point.
        place(addObject(20, QStringLiteral("Raia")), orderedByX, 146, 0, 0);
    });
}

void WelboDialogTest::SetUp()
{
    world = std::make_unique<WelboWorld>(GetParam());
    // Stops here when the world could not be built, before a dialog is made on it. GoogleTest then
    // skips the test body but still calls TearDown(), which copes with an empty dialog pointer.
    ASSERT_TRUE(world->problem().isEmpty()) << world->problem().toStdString();
    // The dialog is given a pointer to services owned by the world, so the world has to outlive
    // it.
    dialog = std::make_unique<TfrmExportManualWelbo>(&world->Services);
    dialog->ModelID = world->sub;
}

void WelboDialogTest::TearDown()
{
    // The dialog goes first, while the services it points at still exist.
    dialog.reset();
    world.reset();
}

}  // namespace welbotest
