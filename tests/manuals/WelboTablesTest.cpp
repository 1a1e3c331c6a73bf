// The Welbo manual's table rows and readers, on an SQLite file and on the MariaDB server: one
// world with every section's objects and decoys, and the exact cells each builder gives.

#include "manuals/FormExportManualWelbo.h"
#include "manuals/WelboWorld.h"

#include <gtest/gtest.h>

#include <QChar>

#include <algorithm>
#include <functional>
#include <memory>

using vimotest::DbBackend;
using welbotest::WelboWorld;

namespace {

// The text of the row a builder gives when it finds nothing; it stands in the second cell, after
// an empty number.
const QString kTablesNA = QStringLiteral("Não se aplica");
// The separator the documents builder puts between two links of one cell. Tests spell it through
// this constant because the character cannot be seen in a literal.
const QString kTablesVT = QString(QChar(11));

// Makes a list of cells readable in a failure message. The brackets let an empty cell show as [],
// and character 11 is replaced by a visible mark.
std::string tablesShown(const QStringList& pCells)
{
    QStringList shown;
    // The cell is taken by value because replace() changes it in place, and the caller's list must
    // stay as it was.
    for (QString cell : pCells)
        shown << QLatin1Char('[') + cell.replace(QChar(11), QStringLiteral("<kTablesVT>")) + QLatin1Char(']');
    return shown.join(QLatin1Char(' ')).toStdString();
}

// Rows whose names are equal come in the database's order: such runs are sorted by their other
// cells (the numbers stay where they are) before two lists are compared.
QStringList equalNamesSorted(const QStringList& pCells, int pColumns)
{
    QList<QStringList> rows;
    // Cuts the flat list into rows, taking complete ones only. Seven cells at three columns give
    // two rows, and the seventh cell is added back at the end.
    for (int i = 0; i + pColumns <= pCells.size(); i += pColumns)
        rows << pCells.mid(i, pColumns);
    for (int start = 0; start < rows.size();) {
        // Finds the run of neighbouring rows with the same second cell, the name, so pColumns must
        // be at least 2. Equal names that are not neighbours stay in separate runs, which keeps a
        // wrong order of names visible.
        int end = start + 1;
        while (end < rows.size() && rows[end][1] == rows[start][1])
            ++end;
        QList<QStringList> run = rows.mid(start, end - start);
        std::sort(run.begin(), run.end(), [](const QStringList& a, const QStringList& b) {
            // The key is the cells after the name, joined by a zero character so that the border
            // between two cells counts in the comparison.
            return a.mid(2).join(QChar(0)) < b.mid(2).join(QChar(0));
        });
        for (int k = 0; k < run.size(); ++k) {
            // The number belongs to the place, not to the row that moves. If 3.2 holds "Segundo."
            // and 3.3 "Primeiro.", the result is 3.2 "Primeiro." and 3.3 "Segundo.". Row start + k
            // is overwritten after its number has been taken, so no number is lost.
            run[k][0] = rows[start + k][0];
            rows[start + k] = run[k];
        }
        start = end;
    }
    QStringList flat;
    for (const QStringList& row : rows)
        flat << row;
    // Cells that do not fill a row are kept, so that a list with a cell too many still differs
    // from the expected one.
    flat << pCells.mid(rows.size() * pColumns);
    return flat;
}

// Adds nothing to the shared fixture; it gives this file's tests a suite of their own. Unless a
// test sets ModelID, the builders answer for world->sub.
class WelboTables : public welbotest::WelboDialogTest
{
};

// One call of a row builder with the cells it must give. The columns field is the width of a row,
// which equalNamesSorted needs to cut the flat list; a wrong width would mix cells of different
// rows.
struct BuilderCase
{
    const char* name;
    int columns;
    std::function<bool(TfrmExportManualWelbo&, QStringList&)> build;
    QStringList expected;
};

}  // namespace

TEST_P(WelboTables, EveryBuilderGivesItsNumberedRows)
{
    // The first argument is the topic and the second the object type; the row number is text, so
    // 1.10 follows 1.9. The flag of the authority builder picks the end that leads and sorts: with
    // true Analista is first, with false the two rows without an origin name are. With true the
    // last cell joins name and description by a colon, or shows the one that is filled.
    const BuilderCase cases[] = {
        {"objectives with descriptions", 3,
         [](auto& d, auto& c) { return d.FRows_Objectives(3, 12, true, c); },
         {"3.1", "Aumentar receita", "Meta anual!", "3.2", "Manter clientes", "Primeiro.", "3.3", "Manter clientes",
          "Segundo.", "3.4", "Reduzir prazo", "Em 10%.", "3.5", "Zerar multas", ""}},
        {"objectives without descriptions", 2,
         [](auto& d, auto& c) { return d.FRows_Objectives(3, 12, false, c); },
         {"3.1", "Aumentar receita", "3.2", "Manter clientes", "3.3", "Manter clientes", "3.4", "Reduzir prazo", "3.5",
          "Zerar multas"}},
        {"indicators: name and the three free texts", 5,
         [](auto& d, auto& c) { return d.FRows_Indicators(4, 111, c); },
         {"4.1", "Custo unitário", "c u", "R$", "", "4.2", "Tempo médio", "soma / n", "dias", "mensal"}},
        {"authority, destination first", 3,
         [](auto& d, auto& c) { return d.FRows_RolesAuthority(7, 232, true, c); },
         {"7.1", "Analista", "Sem nome.", "7.2", "Diretor", "Alçada total", "7.3", "Estagiário", "", "7.4", "Gerente",
          "Alçada até 10 mil: Aprova pedidos."}},
        {"authority, origin first", 3,
         [](auto& d, auto& c) { return d.FRows_RolesAuthority(7, 232, false, c); },
         {"7.1", "", "Analista", "7.2", "", "Estagiário", "7.3", "Alçada até 10 mil", "Gerente", "7.4", "Alçada total",
          "Diretor"}},
        {"norms: one row for an object in two models", 3,
         [](auto& d, auto& c) { return d.FRows_ObjectsOfType(8, 50, false, true, c); },
         {"8.1", "ISO 9001", "Qualidade?", "8.2", "Lei 8.666", "Licitações."}},
        {"systems: row 10 of topic 1 is 1.10", 3,
         [](auto& d, auto& c) { return d.FRows_ObjectsOfType(1, 30, false, true, c); },
         {"1.1", "Sistema 01", "Apoio 1.", "1.2", "Sistema 02", "Apoio 2.", "1.3", "Sistema 03", "Apoio 3.", "1.4",
          "Sistema 04", "Apoio 4.", "1.5", "Sistema 05", "Apoio 5.", "1.6", "Sistema 06", "Apoio 6.", "1.7",
          "Sistema 07", "Apoio 7.", "1.8", "Sistema 08", "Apoio 8.", "1.9", "Sistema 09", "Apoio 9.", "1.10",
          "Sistema 10", "Apoio 10.", "1.11", "Sistema 11", "Apoio 11."}},
        {"systems with model names: one row per model", 4,
         [](auto& d, auto& c) {
             const bool done = d.FRows_ObjectsOfType(10, 30, true, true, c);
             // Keeps three rows of four cells, enough to show that Sistema 01, placed in two
             // models, gets a row for each. The builder's own result is saved first, so that the
             // cut does not hide a failure.
             c = c.mid(0, 12);
             return done;
         },
         {"10.1", "Sistema 01", "Apoio 1.", "Alocação A", "10.2", "Sistema 01", "Apoio 1.", "Alocação B", "10.3",
          "Sistema 02", "Apoio 2.", "Alocação A"}},
        {"concepts: stored texts distinct, hostile texts as text", 3,
         [](auto& d, auto& c) { return d.FRows_ObjectsOfType(12, 56, false, true, c); },
         {"12.1", "Cláusula citada", "Da alocação C.", "12.2", "Conceito", "", "12.3", "Termo duplo", "Duas formas.",
          "12.4", "Termo duplo", "Duas formas.", "12.5", "Zona 'x'; DELETE FROM dbModel;--",
          QStringLiteral("Linha 1 Linha ") + QChar(2) + QStringLiteral(" 2 <b>&amp;</b> ") + QString::fromUtf8("\xF0\x9F\x98\x80") + "."}},
        {"documents: links joined by character 11", 3,
         [](auto& d, auto& c) { return d.FRows_Documents(11, 52, c); },
         {"11.1", "Doc A", "https://b.example/x", "11.2", "Doc B", "https://a.example" + kTablesVT + "http://c.example/'q'",
          "11.3", "Doc C", "", "11.4", "Doc D",
          "https://1.example" + kTablesVT + "https://2.example" + kTablesVT + "mailto:x@example.org", "11.5", "Doc E",
          "javascript:alert('x')"}},
    };
    for (const BuilderCase& c : cases) {
        // A cell is left in the list before each call, so a builder that appended instead of
        // starting afresh would fail.
        QStringList cells{QStringLiteral("left over")};
        EXPECT_TRUE(c.build(*dialog, cells)) << c.name;
        // Both sides pass through the same sorting, which frees the order of equal names. The
        // numbers, the order of different names and the count of rows must still match.
        EXPECT_EQ(equalNamesSorted(cells, c.columns), equalNamesSorted(c.expected, c.columns))
            << c.name << "\n  got " << tablesShown(cells) << "\n want " << tablesShown(c.expected);
    }
    EXPECT_TRUE(world->messages.texts.isEmpty());
}

TEST_P(WelboTables, NothingToShowGivesThePlaceholderRow)
{
    // Like BuilderCase, but with the model as a further input and without a width, because a
    // single row needs no sorting.
    struct PlaceholderCase
    {
        const char* name;
        QString model;
        std::function<bool(TfrmExportManualWelbo&, QStringList&)> build;
        QStringList expected;
    };
    // The cases reach an empty result by different ways: no process object, a process object
    // without targets, no parent model, no allocated model, and a type that is not placed. The
    // placeholder is not always as wide as a normal row: indicators have five cells but two here,
    // and objects with both flags have four but three here.
    const PlaceholderCase cases[] = {
        {"objectives, no process object", world->subNoProcess,
         [](auto& d, auto& c) { return d.FRows_Objectives(3, 12, true, c); }, {"", kTablesNA, ""}},
        {"objectives without the flag", world->subNoProcess,
         [](auto& d, auto& c) { return d.FRows_Objectives(3, 12, false, c); }, {"", kTablesNA}},
        {"objectives, a process object without targets", world->subTwoTexts,
         [](auto& d, auto& c) { return d.FRows_Objectives(3, 12, true, c); }, {"", kTablesNA, ""}},
        {"objectives, a source without a parent model", world->alloc1,
         [](auto& d, auto& c) { return d.FRows_Objectives(3, 12, true, c); }, {"", kTablesNA, ""}},
        {"indicators: two cells", world->subNoProcess,
         [](auto& d, auto& c) { return d.FRows_Indicators(4, 111, c); }, {"", kTablesNA}},
        {"authority, empty model set", world->subNoProcess,
         [](auto& d, auto& c) { return d.FRows_RolesAuthority(7, 232, true, c); }, {"", kTablesNA, ""}},
        {"objects of a type, both flags: three cells", world->subNoProcess,
         [](auto& d, auto& c) { return d.FRows_ObjectsOfType(8, 50, true, true, c); }, {"", kTablesNA, ""}},
        {"objects of a type, no flags", world->subNoProcess,
         [](auto& d, auto& c) { return d.FRows_ObjectsOfType(8, 50, false, false, c); }, {"", kTablesNA}},
        {"objects of a type none of which is there", world->sub,
         [](auto& d, auto& c) { return d.FRows_ObjectsOfType(8, 999, false, true, c); }, {"", kTablesNA, ""}},
        {"documents", world->subNoProcess, [](auto& d, auto& c) { return d.FRows_Documents(11, 52, c); },
         {"", kTablesNA, ""}},
    };
    for (const PlaceholderCase& c : cases) {
        dialog->ModelID = c.model;
        QStringList cells{QStringLiteral("left over")};
        // Finding nothing is a success: the builder returns true and gives the placeholder row.
        EXPECT_TRUE(c.build(*dialog, cells)) << c.name;
        EXPECT_EQ(cells, c.expected) << c.name << ": " << tablesShown(cells);
    }
}

TEST_P(WelboTables, InputsAndOutputsAreCarriersJoinedToActivities)
{
    // The lists hold an entry beforehand, so the exact comparisons also prove that the reader
    // clears them.
    QStringList names{"x"}, descriptions{"x"}, types{"x"};
    // The last argument picks the side: 0 reads the carriers that go into an activity, 1 those
    // that come out of one.
    EXPECT_TRUE(dialog->FRead_ConnectedObjects(world->sub, names, descriptions, types, 0));
    // One row for a carrier joined to two activities; the carrier named after its type, the
    // unnamed one, the carrier-to-carrier link and the link in the subprocess itself left out;
    // the type the methodology does not know is "Objeto".
    EXPECT_EQ(names, QStringList({"Contrato", "Pacote", "Pedido de venda"}));
    // The three lists run in parallel, so a missing description keeps its empty entry. "Serviço
    // embalado." at index 1 belongs to Pacote.
    EXPECT_EQ(descriptions, QStringList({"", "Serviço embalado.", ""}));
    EXPECT_EQ(types, QStringList({"Arquivo", "Objeto", "Planilha"}));

    EXPECT_TRUE(dialog->FRead_ConnectedObjects(world->sub, names, descriptions, types, 1));
    EXPECT_EQ(names, QStringList({"Nota fiscal", "Recibo"}));
    EXPECT_EQ(types, QStringList({"Produto", "Email"}));

    EXPECT_TRUE(dialog->FRead_ConnectedObjects(world->subNoProcess, names, descriptions, types, 0));
    // The reader gives empty lists and no placeholder; that row is added by the builders that call
    // such readers.
    EXPECT_TRUE(names.isEmpty() && descriptions.isEmpty() && types.isEmpty());
}

TEST_P(WelboTables, ConnectedPairsAreDistinctByNameAndDescription)
{
    QStringList firstNames, firstDescriptions, secondNames, secondDescriptions;
    // With true the destination of the relationship fills the first two lists and the origin the
    // other two, and the rows follow the destination's name.
    EXPECT_TRUE(dialog->FReadConnectedPairs(world->sub, 232, firstNames, firstDescriptions, secondNames,
                                            secondDescriptions, true));
    EXPECT_EQ(firstNames, QStringList({"Analista", "Diretor", "Estagiário", "Gerente"}));
    // Index 3 gives Gerente, "Alçada até 10 mil" and "Aprova pedidos.", which the authority
    // builder shows as one cell joined by a colon. Index 2 has neither name nor description at its
    // second end and is still a pair of its own.
    EXPECT_EQ(secondNames, QStringList({"", "Alçada total", "", "Alçada até 10 mil"}));
    EXPECT_EQ(secondDescriptions, QStringList({"Sem nome.", "", "", "Aprova pedidos."}));
    EXPECT_EQ(firstDescriptions, QStringList({"", "", "", ""}));
}

TEST_P(WelboTables, ProcessTargetsComeFromTheParentModelOnly)
{
    QStringList names, descriptions, texts1, texts2, texts3;
    // There is no model argument: the reader starts from ModelID, finds its process object and
    // reads the targets in the parent model.
    EXPECT_TRUE(dialog->FReadProcessTargets(12, names, descriptions));
    EXPECT_EQ(names.size(), 5);
    // These two are decoys in the world, and a reader that looked beyond the parent model or the
    // asked type would bring them in.
    EXPECT_FALSE(names.contains(QStringLiteral("Objetivo oculto")));
    EXPECT_FALSE(names.contains(QStringLiteral("Sistema alvo")));
    // Two objectives share this name but have different descriptions, "Primeiro." and "Segundo.",
    // so both stay. The next one has to come once.
    EXPECT_EQ(names.count(QStringLiteral("Manter clientes")), 2);
    EXPECT_EQ(names.count(QStringLiteral("Reduzir prazo")), 1);

    EXPECT_TRUE(dialog->FReadProcessTargetTexts(111, names, descriptions, texts1, texts2, texts3));
    EXPECT_EQ(names, QStringList({"Custo unitário", "Tempo médio"}));
    // The description is read along with the free texts, but the indicators' rows do not show it:
    // row 4.1 has the name and the three texts alone.
    EXPECT_EQ(descriptions, QStringList({"Não usado.", ""}));
    EXPECT_EQ(texts1, QStringList({"c u", "soma / n"}));
    EXPECT_EQ(texts3, QStringList({"", "mensal"}));
}

TEST_P(WelboTables, HelpersOverTheModelSet)
{
    QStringList ids;
    EXPECT_TRUE(dialog->FRead_AllocatedModels(world->sub, ids));
    // One id per occurrence: the object placed twice gives its model twice.
    QStringList sorted = ids;
    sorted.sort();
    QStringList expected{world->alloc1, world->alloc1, world->alloc2, world->allocQuote};
    expected.sort();
    EXPECT_EQ(sorted, expected);

    QStringList names, descriptions, models, links1, links2, links3;
    // An object placed in two models: one entry; with the model names, one per model.
    EXPECT_TRUE(dialog->FRead_ObjectsInAllocatedModels(world->sub, 50, names, descriptions));
    EXPECT_EQ(names, QStringList({"ISO 9001", "Lei 8.666"}));
    EXPECT_TRUE(dialog->FRead_ObjectsWithModelInAllocatedModels(world->sub, 50, names, descriptions, models));
    EXPECT_EQ(names, QStringList({"ISO 9001", "Lei 8.666", "Lei 8.666"}));
    // Skips the model of ISO 9001 and sorts the two of Lei 8.666, since rows with equal names come
    // in the database's order.
    QStringList lawModels = models.mid(1);
    lawModels.sort();
    EXPECT_EQ(lawModels, QStringList({"Alocação A", "Alocação B"}));
    // The model whose id holds a quote is searched like any other.
    EXPECT_TRUE(dialog->FRead_ObjectsInAllocatedModels(world->sub, 56, names, descriptions));
    // This concept is placed in the model with the quote in its id, so finding it shows that the
    // quote does not break the search.
    EXPECT_TRUE(names.contains(QStringLiteral("Cláusula citada")));
    EXPECT_TRUE(dialog->FRead_ObjectsWithLinksInAllocatedModels(world->sub, 52, names, descriptions, links1, links2,
                                                                 links3));
    EXPECT_EQ(names, QStringList({"Doc A", "Doc B", "Doc C", "Doc D", "Doc E"}));
    // The three link lists keep a place for a missing link. Doc A has its link in the second list
    // alone, and the documents builder leaves empty links out when it joins, so that cell starts
    // without a separator.
    EXPECT_EQ(links1, QStringList({"", "https://a.example", "", "https://1.example", ""}));
    EXPECT_EQ(links2, QStringList({"https://b.example/x", "", "", "https://2.example", ""}));
    // The reader gives the description although the documents builder has no cell for it: the row
    // of Doc C ends with an empty cell.
    EXPECT_EQ(descriptions[2], QStringLiteral("Sem links."));

    // No allocated model: true, nothing.
    EXPECT_TRUE(dialog->FRead_AllocatedModels(world->subNoProcess, ids));
    EXPECT_TRUE(ids.isEmpty());
    EXPECT_TRUE(dialog->FRead_ObjectsInAllocatedModels(world->subNoProcess, 50, names, descriptions));
    EXPECT_TRUE(names.isEmpty() && descriptions.isEmpty());
}

TEST_P(WelboTables, ModelAndProcessObjectLookups)
{
    // One model with the parent and the process object expected for it; an empty QString means
    // that there is none.
    struct LookupCase
    {
        const char* name;
        QString model;
        QString parent;
        QString processObject;
    };
    // Having no parent and not existing give the same answer, an empty text. The unknown id holds
    // a quote, which must be searched as plain text.
    const LookupCase cases[] = {
        {"the subprocess", world->sub, world->parent, world->processObject},
        {"a top model, nobody's sub-level model", world->parent, QString(), QString()},
        {"no such model", QStringLiteral("M'nowhere"), QString(), QString()},
    };
    for (const LookupCase& c : cases) {
        QString parent = QStringLiteral("x"), object = QStringLiteral("x");
        // True with an empty text means that the statement ran and found nothing; false is left
        // for a statement that fails.
        EXPECT_TRUE(dialog->FRead_ModelIDParent(c.model, parent)) << c.name;
        EXPECT_EQ(parent, c.parent) << c.name;
        EXPECT_TRUE(dialog->FGetProcessObject(c.model, object)) << c.name;
        EXPECT_EQ(object, c.processObject) << c.name;
    }
}

TEST_P(WelboTables, ControlTextsAndRevision)
{
    // One model with the ten control texts and the revision expected for it. The read field is the
    // return value wanted from FRead_ControlData, which is false when there is no process object.
    struct ControlCase
    {
        const char* name;
        QString model;
        bool read;
        std::array<QString, 10> texts;
        QString revision;
    };
    // A text of blanks counts as filled and stays; an unfilled one becomes the placeholder. The
    // revision is the first text, but without a process object it is empty and not the
    // placeholder.
    const ControlCase cases[] = {
        {"all ten filled, one of blanks only", world->sub, true,
         {"Rev. 3", "01/02/2024", "Financeiro", "Anual", "   ", "Ajuste fiscal", "DDE-77", "Ana Lima", "15/01/2024",
          "Décimo"},
         "Rev. 3"},
        {"only FreeText01 and FreeText06", world->subTwoTexts, true, {"7", kTablesNA, kTablesNA, kTablesNA, kTablesNA, "Motivo", kTablesNA, kTablesNA, kTablesNA, kTablesNA},
         "7"},
        {"no process object", world->subNoProcess, false, {kTablesNA, kTablesNA, kTablesNA, kTablesNA, kTablesNA, kTablesNA, kTablesNA, kTablesNA, kTablesNA, kTablesNA}, ""},
    };
    for (const ControlCase& c : cases) {
        dialog->ModelID = c.model;
        // Overwrites the ten texts first, so that one left over from the previous case cannot pass
        // for a fresh one.
        dialog->ControlText.fill(QStringLiteral("before"));
        // The argument plays no part in the answer: the model comes from ModelID, so the same
        // unrelated text serves all three cases.
        EXPECT_EQ(dialog->FRead_ControlData(QStringLiteral("not used")), c.read) << c.name;
        EXPECT_EQ(dialog->ControlText, c.texts) << c.name;
        EXPECT_EQ(dialog->FGetRevision(QStringLiteral("not used")), c.revision) << c.name;
    }
}

TEST_P(WelboTables, ReadingWritesNothing)
{
    // Taken before the first reader runs and compared after the last, so a write by one of the
    // calls between would show. What they return is checked by the other tests.
    const QString before = world->snapshot();
    QStringList cells, a, b, c;
    dialog->FRows_Objectives(3, 12, true, cells);
    dialog->FRows_Indicators(4, 111, cells);
    dialog->FRows_RolesAuthority(7, 232, true, cells);
    dialog->FRows_ObjectsOfType(12, 56, false, true, cells);
    dialog->FRows_Documents(11, 52, cells);
    dialog->FRead_ConnectedObjects(world->sub, a, b, c, 0);
    dialog->FRead_ControlData(QString());
    EXPECT_EQ(world->snapshot(), before);
}

// Within a manual's run the readers of the model set take their rows from one shared read of
// each set: every reader gives exactly what its own statement gives, in the same order, on every
// subprocess of the world; once the run is over the readers ask the repository again.
TEST_P(WelboTables, SharedReadsGiveWhatEachReaderReads)
{
    using Reader = std::function<bool(TfrmExportManualWelbo&, const QString&, QStringList&)>;
    auto lists = [](std::initializer_list<const QStringList*> pLists) {
        QStringList all;
        // Writes the size before each list, so that the border between lists is part of the
        // comparison. The lists {a} and {} become 1, a, 0, while {} and {a} become 0, 1, a.
        for (const QStringList* one : pLists)
            all << QString::number(one->size()) << *one;
        return all;
    };
    // These four readers go through the relationships. The loop further down adds the readers of
    // placed objects, so that both kinds are compared under the same shared run.
    const QList<std::pair<const char*, Reader>> readers = {
        {"inputs",
         [&](TfrmExportManualWelbo& d, const QString& m, QStringList& out) {
             QStringList a, b, c;
             const bool ok = d.FRead_ConnectedObjects(m, a, b, c, 0);
             out = lists({&a, &b, &c});
             return ok;
         }},
        {"outputs",
         [&](TfrmExportManualWelbo& d, const QString& m, QStringList& out) {
             QStringList a, b, c;
             const bool ok = d.FRead_ConnectedObjects(m, a, b, c, 1);
             out = lists({&a, &b, &c});
             return ok;
         }},
        {"pairs 232 destination first",
         [&](TfrmExportManualWelbo& d, const QString& m, QStringList& out) {
             QStringList a, b, c, e;
             const bool ok = d.FReadConnectedPairs(m, 232, a, b, c, e, true);
             out = lists({&a, &b, &c, &e});
             return ok;
         }},
        {"pairs 1 origin first",
         [&](TfrmExportManualWelbo& d, const QString& m, QStringList& out) {
             QStringList a, b, c, e;
             const bool ok = d.FReadConnectedPairs(m, 1, a, b, c, e, false);
             out = lists({&a, &b, &c, &e});
             return ok;
         }},
    };
    QList<std::pair<QString, Reader>> all;
    for (const auto& [name, reader] : readers)
        all.append({QString::fromLatin1(name), reader});
    for (const int type : {50, 52, 56, 30, 23, 131, 11}) {
        // The type is captured by value because the loop variable is gone when the reader is
        // called; the helper is captured by reference and lives until the test ends. Seven types
        // with three readers each, plus the four above, make 25 readers.
        all.append({QStringLiteral("objects %1").arg(type), [type, &lists](TfrmExportManualWelbo& d, const QString& m, QStringList& out) {
                        QStringList a, b;
                        const bool ok = d.FRead_ObjectsInAllocatedModels(m, type, a, b);
                        out = lists({&a, &b});
                        return ok;
                    }});
        all.append({QStringLiteral("with model %1").arg(type), [type, &lists](TfrmExportManualWelbo& d, const QString& m, QStringList& out) {
                        QStringList a, b, c;
                        const bool ok = d.FRead_ObjectsWithModelInAllocatedModels(m, type, a, b, c);
                        out = lists({&a, &b, &c});
                        return ok;
                    }});
        all.append({QStringLiteral("with links %1").arg(type), [type, &lists](TfrmExportManualWelbo& d, const QString& m, QStringList& out) {
                        QStringList a, b, c, e, f;
                        const bool ok = d.FRead_ObjectsWithLinksInAllocatedModels(m, type, a, b, c, e, f);
                        out = lists({&a, &b, &c, &e, &f});
                        return ok;
                    }});
    }
    const QStringList subprocesses = {world->sub, world->subOutputsOnly, world->subNoProcess, world->orderedByY};
    // What each reader gives on its own statement, kept under subprocess and reader name. It must
    // be complete before the shared run starts, or there would be nothing independent to compare
    // with.
    QHash<QString, QStringList> alone;
    int filled = 0;
    for (const QString& sub : subprocesses)
        for (const auto& [name, reader] : all) {
            QStringList out;
            EXPECT_TRUE(reader(*dialog, sub, out)) << name.toStdString();
            alone.insert(sub + u'|' + name, out);
            filled += out.size() > 1 ? 1 : 0;
        }
    EXPECT_GT(filled, 20) << "too few readers with rows to prove anything";
    {
        // The run lasts as long as this object, so the braces around it matter: at the closing one
        // the readers go back to the repository. It covers all four subprocesses, so rows kept for
        // one of them must not answer for another.
        TfrmExportManualWelbo::FSharedReads shared(*dialog);
        for (const QString& sub : subprocesses)
            for (const auto& [name, reader] : all) {
                QStringList out;
                EXPECT_TRUE(reader(*dialog, sub, out)) << name.toStdString();
                // Exact equality of the flattened lists, so a change in the order of rows fails as
                // well as a missing row.
                EXPECT_EQ(out, alone.value(sub + u'|' + name)) << sub.toStdString() << ' ' << name.toStdString();
            }
    }
    // A norm placed after the run is read by the next reader.
    const QString norm = world->addObject(50, QStringLiteral("Norma nova"));
    world->place(norm, world->alloc1);
    QStringList names, descriptions;
    EXPECT_TRUE(dialog->FRead_ObjectsInAllocatedModels(world->sub, 50, names, descriptions));
    EXPECT_TRUE(names.contains(QStringLiteral("Norma nova"))) << names.join(u',').toStdString();
}

// Within a run the ends of the relationships take their definitions from the objects placed in
// the same models: what the join of both ends finds must still be found. An end placed in none of
// them, more of those than one read of ids holds, an id stored twice, an end named in another
// letter case or with a trailing blank (equal to the id on a server, not in SQLite) and an end
// that names no object give each reader what its own statement gives.
TEST_P(WelboTables, SharedEndsAreFoundAsTheJoinFindsThem)
{
    // Declared outside the bulk step because the readers and checks further down need these ids
    // too.
    QString sub, alloc, named, unplaced, twice, twiceUnplaced, cased, padded;
    world->bulk([&] {
        sub = world->addModel(QStringLiteral("PV.09 Extremos"), world->parent);
        alloc = world->addModel(QStringLiteral("Alocação E"));
        // The occurrence placed in the subprocess names alloc as its allocated model; without that
        // link alloc would not be in the set the readers search.
        world->place(world->addObject(11, QStringLiteral("Receber"), {{QStringLiteral("ModelIDAlloc"), alloc}}), sub);
        const QString act = world->addObject(131, QStringLiteral("Conferir pedido"));
        const QString doc = QStringLiteral("Description");
        named = world->addObject(50, QStringLiteral("Pedido"), {{doc, QStringLiteral("Colocado")}});
        // The arguments are type, origin, destination and model. An object that points to the
        // activity is an input, and the next line's object, which the activity points to, is an
        // output.
        world->relate(1, named, act, alloc);
        world->relate(1, act, world->addObject(52, QStringLiteral("Recibo"), {{doc, QStringLiteral("Saída")}}), alloc);
        // Ends whose occurrences are gone from the model: more than one read of ids.
        for (int n = 0; n < 905; ++n) {
            // The names are padded to three digits, Solto 000 to Solto 904, and the ends alternate
            // between two types.
            const QString loose = world->addObject(n % 2 ? 51 : 40, QStringLiteral("Solto %1").arg(n, 3, 10, QLatin1Char('0')),
                                                   {{doc, QStringLiteral("Fora %1").arg(n)}});
            world->relate(1, loose, act, alloc);
            if (n == 0)
                unplaced = loose;
        }
        // Takes away the occurrences of the loose ends but leaves their relationships and their
        // objects. The join still finds these ends, while a search among the placed objects does
        // not.
        world->exec(QStringLiteral("DELETE FROM dbObjectOcc WHERE ModelID = ? AND ObjectOccType <> 131 AND ObjectID <> ?"
                                   " AND ObjectID IN (SELECT ObjectID FROM dbObject WHERE Name LIKE 'Solto%')"),
                    {alloc, named});
        // Two rows of one id, placed and unplaced: the second row joins as the first does.
        twice = world->addObject(53, QStringLiteral("Nota dupla"), {{doc, QStringLiteral("Primeira")}});
        world->relate(1, twice, act, alloc);
        const QString copy = world->addObject(54, QStringLiteral("Nota dupla"), {{doc, QStringLiteral("Segunda")}});
        // Gives the copy the id of the first row, so the table holds two objects under one id. The
        // join meets both, and the input is expected twice, once with each description.
        world->exec(QStringLiteral("UPDATE dbObject SET ObjectID = ? WHERE ObjectID = ?"), {twice, copy});
        const QString copy2 = world->addObject(41, QStringLiteral("Cópia solta"), {{doc, QStringLiteral("Outra")}});
        // The same for an end that is not placed: Solto 000 and Cópia solta now share an id, so
        // the extra read for unplaced ends must bring back both rows.
        world->exec(QStringLiteral("UPDATE dbObject SET ObjectID = ? WHERE ObjectID = ?"), {unplaced, copy2});
        // Ends named by other forms of a placed object's id, and one naming no object.
        cased = world->addObject(50, QStringLiteral("Caixa"), {{doc, QStringLiteral("Letras")}});
        padded = world->addObject(51, QStringLiteral("Branco"), {{doc, QStringLiteral("Final")}});
        world->place(cased, alloc);
        world->place(padded, alloc);
        // The relationship is made with a real origin and then rewritten, so that the odd form
        // stands in the stored origin alone. Caixa itself is placed under its proper id.
        const QString toCased = world->relate(1, named, act, alloc);
        world->exec(QStringLiteral("UPDATE dbConnector SET ObjectIDOrigin = ? WHERE ConnectorID = ?"), {cased.toLower(), toCased});
        const QString toPadded = world->relate(1, named, act, alloc);
        world->exec(QStringLiteral("UPDATE dbConnector SET ObjectIDOrigin = ? WHERE ConnectorID = ?"),
                    {padded + QLatin1Char(' '), toPadded});
        const QString toNothing = world->relate(1, named, act, alloc);
        world->exec(QStringLiteral("UPDATE dbConnector SET ObjectIDOrigin = ? WHERE ConnectorID = ?"),
                    {QStringLiteral("O-nenhum"), toNothing});
    });
    // If the id had no capital letter, the lower-case form would be the id itself and the case
    // would prove nothing.
    ASSERT_NE(cased.toLower(), cased);
    // The six left are the activity, Pedido, Recibo, Nota dupla, Caixa and Branco. Another count
    // would mean that the loose ends are still placed or that the deletion took too much.
    ASSERT_EQ(world->count(QStringLiteral("SELECT COUNT(*) FROM dbObjectOcc WHERE ModelID = ?"), {alloc}), 6);

    // A named reader bound to the subprocess built above; it is run once alone and once within the
    // shared run.
    struct Read
    {
        const char* name;
        std::function<bool(TfrmExportManualWelbo&, QStringList&)> read;
    };
    auto joined = [](std::initializer_list<const QStringList*> pLists) {
        QStringList all;
        for (const QStringList* one : pLists)
            all << QString::number(one->size()) << *one;
        return all;
    };
    const QList<Read> reads = {
        {"inputs", [&](TfrmExportManualWelbo& d, QStringList& out) {
             QStringList a, b, c;
             const bool ok = d.FRead_ConnectedObjects(sub, a, b, c, 0);
             out = joined({&a, &b, &c});
             return ok;
         }},
        {"outputs", [&](TfrmExportManualWelbo& d, QStringList& out) {
             QStringList a, b, c;
             const bool ok = d.FRead_ConnectedObjects(sub, a, b, c, 1);
             out = joined({&a, &b, &c});
             return ok;
         }},
        {"pairs origin first", [&](TfrmExportManualWelbo& d, QStringList& out) {
             QStringList a, b, c, e;
             const bool ok = d.FReadConnectedPairs(sub, 1, a, b, c, e, false);
             out = joined({&a, &b, &c, &e});
             return ok;
         }},
        {"pairs destination first", [&](TfrmExportManualWelbo& d, QStringList& out) {
             QStringList a, b, c, e;
             const bool ok = d.FReadConnectedPairs(sub, 1, a, b, c, e, true);
             out = joined({&a, &b, &c, &e});
             return ok;
         }},
    };
    // Filled in the order of reads, because the final loop pairs the two lists by index.
    QList<QStringList> alone;
    for (const Read& r : reads) {
        QStringList out;
        EXPECT_TRUE(r.read(*dialog, out)) << r.name;
        alone << out;
    }
    // What the join itself finds, so that the comparison below compares something.
    QStringList inputs, descriptions, types;
    ASSERT_TRUE(dialog->FRead_ConnectedObjects(sub, inputs, descriptions, types, 0));
    // The 905 loose ends, Pedido, the two rows of Nota dupla and Cópia solta make 909. On MariaDB,
    // Caixa and Branco match as well, which makes 911. The origin that names no object adds
    // nothing on either backend.
    EXPECT_EQ(inputs.size(), 905 + 4 + (GetParam() == DbBackend::MariaDB ? 2 : 0)) << inputs.join(u',').toStdString();
    EXPECT_EQ(inputs.count(QStringLiteral("Nota dupla")), 2);
    EXPECT_TRUE(inputs.contains(QStringLiteral("Cópia solta")));
    EXPECT_TRUE(inputs.contains(QStringLiteral("Solto 904")));
    // The expected answer depends on the backend: the lower-case id equals the stored one on
    // MariaDB and not in SQLite. The shared run has to follow the database in this instead of
    // using one rule of its own.
    EXPECT_EQ(inputs.contains(QStringLiteral("Caixa")), GetParam() == DbBackend::MariaDB);
    EXPECT_EQ(inputs.contains(QStringLiteral("Branco")), GetParam() == DbBackend::MariaDB);

    // Created after the separate reads and the checks on the join, so those come from the
    // statements themselves. From here to the end of the test the readers share their rows.
    TfrmExportManualWelbo::FSharedReads shared(*dialog);
    for (int k = 0; k < reads.size(); ++k) {
        QStringList out;
        EXPECT_TRUE(reads[k].read(*dialog, out)) << reads[k].name;
        // Covers order and duplicates too, so the rows put together from shared reads must come
        // out just as the join gave them.
        EXPECT_EQ(out, alone[k]) << reads[k].name;
    }
}

// Both backends are needed here because their comparison of ids differs; the backend's name
// becomes part of the test's name.
INSTANTIATE_TEST_SUITE_P(Backends, WelboTables, ::testing::Values(DbBackend::SQLite, DbBackend::MariaDB),
                         [](const auto& pInfo) { return std::string(vimotest::dbBackendName(pInfo.param)); });
