// The Welbo manual's readers of the subprocess's own objects and the rules that shape its texts,
// on an SQLite file and on the MariaDB server.

#include "manuals/FormExportManualWelbo.h"
#include "manuals/WelboWorld.h"

#include <gtest/gtest.h>

#include <QDate>

#include <memory>

using vimotest::DbBackend;
using welbotest::WelboWorld;

namespace {

// The text the list and row builders put where the subprocess has nothing to show; the comparisons
// below need it exactly, accent included.
const QString kSectionsNA = QStringLiteral("Não se aplica");

// Adds nothing to the shared fixture, which supplies world and dialog. A test that leaves ModelID
// alone gets the answers for world->sub; one that changes it sees the new model in each later call
// of that test.
class WelboSections : public welbotest::WelboDialogTest
{
};

// Gives the day in the form that ends a base file name. It is computed at run time because the
// expected names change with the date.
QString sectionsToday()
{
    return QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd"));
}

}  // namespace

TEST_P(WelboSections, AreasAreUnitsDrawnAsLanesAndInterfacesAreLinkEvents)
{
    QStringList names, descriptions;
    // Names and descriptions are parallel lists: Fiscal has no description and still takes an
    // empty entry, so index 1 means the same area in both.
    EXPECT_TRUE(dialog->FRead_Areas(world->sub, names, descriptions));
    EXPECT_EQ(names, QStringList({"Financeiro", "Fiscal"}));
    EXPECT_EQ(descriptions, QStringList({"Área.", ""}));
    EXPECT_TRUE(dialog->FRead_Interfaces(world->sub, names, descriptions));
    EXPECT_EQ(names, QStringList({"Interface A", "Interface B envio", "Interface C"}));

    // The leftover "x" shows that the reader replaces the list's content instead of appending to
    // it.
    QStringList list{"x"};
    EXPECT_TRUE(dialog->FList_Areas(list));
    EXPECT_EQ(dialog->FList_Join(list), QStringLiteral("Financeiro, Fiscal"));
    EXPECT_TRUE(dialog->FList_Interfaces(list));
    EXPECT_EQ(dialog->FList_Join(list), QStringLiteral("Interface A, Interface B envio, Interface C"));
    // The FRead_ methods take the model as an argument, while the FList_ methods work on ModelID.
    // With no area found the list holds the placeholder as its single entry, and FList_Join
    // returns that entry without a separator.
    dialog->ModelID = world->subNoProcess;
    EXPECT_TRUE(dialog->FList_Areas(list));
    EXPECT_EQ(list, QStringList({kSectionsNA}));
    EXPECT_EQ(dialog->FList_Join(list), kSectionsNA);
    EXPECT_EQ(dialog->FList_Join({}), QString());
}

TEST_P(WelboSections, ControlInformationPrefixesTheValidity)
{
    QStringList list;
    EXPECT_TRUE(dialog->FList_ControlInfo(list));
    // The order of the five entries is fixed. The second is the stored date 01/02/2024 behind its
    // prefix, and the last, made of blanks, counts as filled and is kept as it is.
    EXPECT_EQ(list, QStringList({"Rev. 3", "A partir de 01/02/2024", "Financeiro", "Anual", "   "}));
    dialog->ModelID = world->subTwoTexts;
    EXPECT_TRUE(dialog->FList_ControlInfo(list));
    // A missing validity gives the bare placeholder: the prefix is added to a stored date, not to
    // the placeholder.
    EXPECT_EQ(list, QStringList({"7", kSectionsNA, kSectionsNA, kSectionsNA, kSectionsNA}));
}

TEST_P(WelboSections, ActivitiesAreReadByIdentifierThenPosition)
{
    QStringList names, descriptions;
    // No horizontal lane (a pool and a vertical lane do not count): y first.
    EXPECT_TRUE(dialog->FRead_Activities(world->orderedByY, names, descriptions));
    // The two models differ in the order of Passo A and Passo B, which the position decides. Passo
    // dez precedes Passo nove in both, whichever axis is read first.
    EXPECT_EQ(names, QStringList({"Passo B", "Passo A", "Passo dez", "Passo nove"}));
    EXPECT_TRUE(dialog->FRead_Activities(world->orderedByX, names, descriptions));
    EXPECT_EQ(names, QStringList({"Passo A", "Passo B", "Passo dez", "Passo nove"}));
    // Type 146 is found in the model read x first and not in the one read y first, so this check
    // agrees with the two orders above.
    EXPECT_TRUE(dialog->FModelHasOccType(world->orderedByX, 146));
    EXPECT_FALSE(dialog->FModelHasOccType(world->orderedByY, 146));
    EXPECT_FALSE(dialog->FModelHasOccType(world->subNoProcess, 146));

    QStringList activities, tasks;
    EXPECT_TRUE(dialog->FRead_ActivityTasks(world->sub, activities, tasks));
    // The subprocess has a horizontal lane: x first. The object placed twice comes twice; the
    // activity whose sub-level model holds no activity is left out; the process object, whose
    // sub-level model is the subprocess itself, lists the subprocess's activities.
    EXPECT_EQ(activities, QStringList({"Emitir nota", "PV.01 Faturamento", "Sem alocação", "Emitir nota"}));
    ASSERT_EQ(tasks.size(), 4);
    // An activity's tasks share one cell, with an empty line between two of them and nothing after
    // the last.
    EXPECT_EQ(tasks[0], QStringLiteral("Conferir dados\r\n\r\nGerar nota"));
    EXPECT_EQ(tasks[2], QStringLiteral("Única tarefa"));
    EXPECT_EQ(tasks[3], tasks[0]);
    EXPECT_TRUE(tasks[1].startsWith(QStringLiteral("Arquivar\r\n\r\nConferir\r\n\r\nEmitir nota")));

    QStringList cells;
    // Here the topic number is an argument, not SectionNumber. A row is number, activity and
    // tasks, so the six cells compared are the first two rows of topic 13.
    EXPECT_TRUE(dialog->FRows_ActivityTasks(13, cells));
    EXPECT_EQ(cells.mid(0, 6), QStringList({"13.1", "Emitir nota", tasks[0], "13.2", "PV.01 Faturamento", tasks[1]}));
    dialog->ModelID = world->subNoProcess;
    EXPECT_TRUE(dialog->FRows_ActivityTasks(13, cells));
    EXPECT_EQ(cells, QStringList({"", kSectionsNA, ""}));
}

TEST_P(WelboSections, PeriodicityNormsInputsAndOutputsRows)
{
    // These builders take the topic from SectionNumber, so it has to be set before the calls: 5
    // gives rows 5.1, 5.2 and so on.
    dialog->SectionNumber = 5;
    QStringList cells;
    EXPECT_TRUE(dialog->FRows_Periodicity(cells));
    // The event named after its type gives its periodicity alone; one without periodicity the
    // blank and its name; one placed twice two rows.
    EXPECT_EQ(cells, QStringList({"5.1", " [Fim do mês]", "", "", "5.2", " [Fim do mês]", "", "", "5.3", "Mensal",
                                  "Fechar caixa", "Até o dia 5.", "5.4", "Semanal [Cobrança]", "Cobrar", "Sexta?"}));
    dialog->SectionNumber = 9;
    EXPECT_TRUE(dialog->FRows_InternalNorms(cells));
    // Name and description share the second cell: 9.1 shows the fixed sentence for a missing
    // description, 9.2 a description alone, and 9.3 both, joined by a colon.
    EXPECT_EQ(cells, QStringList({"9.1", "Descrição da norma interna não preenchida", "9.2", "Só descrição.", "9.3",
                                  "Norma de crédito: Limite por cliente."}));
    dialog->SectionNumber = 6;
    EXPECT_TRUE(dialog->FRows_Inputs(cells));
    EXPECT_EQ(cells, QStringList({"6.1", "Contrato", "Arquivo", "6.2", "Pacote", "Objeto", "6.3", "Pedido de venda",
                                  "Planilha"}));
    // FRows_Inputs leaves its row count here and FRows_Outputs numbers on from it, so the inputs
    // must be built first. Three inputs take 6.1 to 6.3 and the outputs start at 6.4.
    EXPECT_EQ(dialog->InputCount, 3);
    EXPECT_TRUE(dialog->FRows_Outputs(cells));
    EXPECT_EQ(cells, QStringList({"6.4", "Nota fiscal", "Produto", "6.5", "Recibo", "Email"}));

    // No inputs: the inputs' placeholder row, and the outputs from 6.1.
    dialog->ModelID = world->subOutputsOnly;
    EXPECT_TRUE(dialog->FRows_Inputs(cells));
    EXPECT_EQ(cells, QStringList({"", kSectionsNA, ""}));
    // The placeholder row is not counted. Were it counted, the first output would be 6.2 instead
    // of 6.1.
    EXPECT_EQ(dialog->InputCount, 0);
    EXPECT_TRUE(dialog->FRows_Outputs(cells));
    EXPECT_EQ(cells, QStringList({"6.1", "Boleto", "Produto", "6.2", "Relatório", "Email"}));

    dialog->ModelID = world->subNoProcess;
    dialog->SectionNumber = 5;
    EXPECT_TRUE(dialog->FRows_Periodicity(cells));
    // The placeholder row is as wide as a normal row of its table: four cells here, two for the
    // norms.
    EXPECT_EQ(cells, QStringList({"", kSectionsNA, "", ""}));
    EXPECT_TRUE(dialog->FRows_InternalNorms(cells));
    EXPECT_EQ(cells, QStringList({"", kSectionsNA}));
}

TEST_P(WelboSections, BaseFileNameAndModelName)
{
    struct NameCase
    {
        const char* name;
        QString model;
        QString base;
        QString number;
    };
    // The number is the first word of the model's name, so an unknown model, named "Nombre no
    // encontrado", gives "Nombre". A revision of blanks counts as filled. Slashes become hyphens
    // in the file name, while DocumentNumber keeps them.
    const NameCase cases[] = {
        {"number, revision and date", world->sub, "PV.01_Revisão_Rev. 3_" + sectionsToday(), "PV.01"},
        {"no process object", world->subNoProcess, "Sem_Rev_Não_Preenchida_" + sectionsToday(), "Sem"},
        {"a revision of blanks", world->subBlankRevision, "PV.03_Revisão_   _" + sectionsToday(), "PV.03"},
        {"path characters stay in the folder", world->subHostile, "..-etc-x_Revisão_a-..-b_" + sectionsToday(), "../etc/x"},
        {"no such model", QStringLiteral("M-none"), "Nombre_Rev_Não_Preenchida_" + sectionsToday(), "Nombre"},
    };
    for (const NameCase& c : cases) {
        dialog->ModelID = c.model;
        // This call also sets DocumentNumber, so the number is compared after it.
        EXPECT_EQ(dialog->FGetBaseFileName(), c.base) << c.name;
        EXPECT_EQ(dialog->DocumentNumber, c.number) << c.name;
    }
    QString name;
    EXPECT_TRUE(dialog->FRead_ModelName(world->sub, name));
    EXPECT_EQ(name, QStringLiteral("PV.01 Subprocesso de faturamento"));
    EXPECT_FALSE(dialog->FRead_ModelName(QStringLiteral("M-none"), name));
    EXPECT_EQ(name, QStringLiteral("Nombre no encontrado"));
}

TEST_P(WelboSections, AFailingStatementGivesNeutralAnswers)
{
    // With the table renamed, statements on dbModel fail instead of finding no row. The two
    // outcomes differ: a failure names the model "ModelName", a missing row "Nombre no
    // encontrado".
    world->renameTable(QStringLiteral("dbModel"), QStringLiteral("dbModelGone"));
    QString name;
    EXPECT_FALSE(dialog->FRead_ModelName(world->sub, name));
    EXPECT_EQ(name, QStringLiteral("ModelName"));
    QString parent = QStringLiteral("x");
    EXPECT_FALSE(dialog->FRead_ModelIDParent(world->sub, parent));
    EXPECT_TRUE(parent.isEmpty());
    EXPECT_FALSE(dialog->FModelHasOccType(world->orderedByX, 146));
    // The lists are filled before each failing call, so that finding them empty proves the reader
    // cleared them.
    QStringList a{"x"}, b{"x"}, c{"x"};
    EXPECT_FALSE(dialog->FRead_TimerEvents(world->sub, a, b, c));
    EXPECT_TRUE(a.isEmpty() && b.isEmpty() && c.isEmpty());
    a = b = {"x"};
    EXPECT_FALSE(dialog->FRead_ActivityTasks(world->sub, a, b));
    EXPECT_TRUE(a.isEmpty() && b.isEmpty());
    a = b = {"x"};
    EXPECT_FALSE(dialog->FRead_Areas(world->sub, a, b));
    EXPECT_TRUE(a.isEmpty() && b.isEmpty());
    // The revision is read from the object table, which is still there.
    EXPECT_EQ(dialog->FGetBaseFileName(), QStringLiteral("ModelName_Revisão_Rev. 3_") + sectionsToday());
    // A failing read is reported through the return value alone; no message reaches the user.
    EXPECT_TRUE(world->messages.texts.isEmpty());
}

// 2,500 activities, each with a sub-level model: every row comes back (no capacity cuts them).
TEST_P(WelboSections, ActivityTasksHaveNoCapacity)
{
    const QString big = world->addModel(QStringLiteral("Muitas atividades"));
    const QString child = world->addModel(QStringLiteral("Uma tarefa"));
    world->bulk([&] {
        // All 2,500 activities share this child model and its single task, so each entry of tasks
        // is expected to be "Tarefa".
        world->place(world->addObject(131, QStringLiteral("Tarefa")), child);
        for (int i = 0; i < 2500; ++i) {
            const QString id = QStringLiteral("OBIG%1").arg(i);
            world->exec(QStringLiteral("INSERT INTO dbObject (ObjectID, GroupID, ObjectType, Name, ModelIDChild, FlagOpen)"
                                       " VALUES (?, ?, 131, ?, ?, 0)"),
                        {id, world->groupId, QStringLiteral("Atividade %1").arg(i, 4, 10, QLatin1Char('0')), child});
            // Every y is 0 and x grows with i. With the names padded to four digits, "Atividade
            // 2499" comes last by position and by name alike.
            world->exec(QStringLiteral("INSERT INTO dbObjectOcc (ObjectOccID, ObjectID, ModelID, ObjectOccType, PositionX,"
                                       " PositionY, SizeX, SizeY, Color, FlagOpen) VALUES (?, ?, ?, 131, ?, 0, 10, 10, 0, 0)"),
                        {QStringLiteral("S") + id, id, big, i});
        }
    });
    QStringList activities, tasks;
    EXPECT_TRUE(dialog->FRead_ActivityTasks(big, activities, tasks));
    // The size is asserted, not just expected, because last() on an empty list is undefined.
    ASSERT_EQ(activities.size(), 2500);
    EXPECT_EQ(activities.last(), QStringLiteral("Atividade 2499"));
    EXPECT_EQ(tasks.last(), QStringLiteral("Tarefa"));
}

// Runs each test of the suite once per backend and adds the backend's name to the test's name, so
// a failure tells which database gave it.
INSTANTIATE_TEST_SUITE_P(Backends, WelboSections, ::testing::Values(DbBackend::SQLite, DbBackend::MariaDB),
                         [](const auto& pInfo) { return std::string(vimotest::dbBackendName(pInfo.param)); });
