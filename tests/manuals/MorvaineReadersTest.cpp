// The Morvaine edition's readers: the text normaliser, the proposed file name, the model and
// object readers, the placeholder rows and the five row readers, on SQLite and MariaDB.
#include "MorvaineWorld.h"

#include "support/TestText.h"

#include <QDate>

#include <gtest/gtest.h>

using morvainetest::MorvaineWorld;
using morvainetest::show;
using vimotest::DbBackend;
using vimotest::S;

namespace {

// The date is zero-padded and runs from year to day, so the names made with it sort by day. The
// clock is read anew at each call.
QString morvaineToday()
{
    return QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd"));
}

}  // namespace

// Calls the normaliser as a static function, so this plain TEST needs neither a world nor a
// backend.
TEST(MorvaineText, NormaliseCases)
{
    // The rows show the order of the steps. Outer blanks go first and the point is added last, so
    // "lista, " becomes "lista,." with no blank between. Text that is empty after trimming stays
    // empty and gets no point.
    const struct
    {
        const char16_t* Text;
        // With the flag on, CR, LF and TAB count as blanks too, so a mixed run such as CR LF CR LF
        // and three blanks shrinks to a single blank.
        bool OneLine;
        // Asks for a closing point. A text that already ends in a question or exclamation mark is
        // left as it is.
        bool Period;
        const char16_t* Expected;
    } cases[] = {
        {u"  primeira\r\n\r\n   segunda\t terceira  ", true, false, u"primeira segunda terceira"},
        // Without the flag the breaks and the TAB stay, a VT still becomes a blank.
        {u"a\r\nb\tc\vd    e", false, false, u"a\r\nb\tc d e"},
        {u"Texto", false, true, u"Texto."},
        {u"Pergunta?", false, true, u"Pergunta?"},
        {u"Fim!", false, true, u"Fim!"},
        {u"lista, ", false, true, u"lista,."},
        {u"   ", true, true, u""},
        {u"", false, true, u""},
        {u"\x01 nome \x1f", true, false, u"nome"},
    };
    // EXPECT lets the loop go on after a failed case, and the streamed input tells which row it
    // was.
    for (const auto& c : cases)
        EXPECT_EQ(TfrmExportManualMorvaine::FNormalizeText(S(c.Text), c.OneLine, c.Period), S(c.Expected))
            << QString::fromUtf16(c.Text).toStdString();
    // Any run of blanks ends as one.
    EXPECT_EQ(TfrmExportManualMorvaine::FNormalizeText(u'a' + QString(100000, u' ') + u'b', false, false),
              QStringLiteral("a b"));
}

// SetUp makes a new world and a new dialog for each test on each backend, so a test may change
// rows before it calls a reader.
class MorvaineReaders : public ::testing::TestWithParam<DbBackend>
{
protected:
    // The ASSERT leaves SetUp at once when the backend could not be opened. GoogleTest then skips
    // the test body, so no test runs with a null dialog.
    void SetUp() override
    {
        world = std::make_unique<MorvaineWorld>(GetParam());
        ASSERT_TRUE(world->problem().isEmpty()) << world->problem().toStdString();
        dialog = world->dialog();
    }
    // Looks up by the fixture's key, which can differ from the stored name. value() gives an empty
    // string for an unknown key and adds nothing to the map, so a misspelt key acts like a missing
    // model.
    QString id(const char* pName) const { return world->ids.value(QString::fromUtf8(pName)); }

    // Must stay declared before the dialog. Members are destroyed in reverse order, and the dialog
    // works on this world's services and calls back into it for pictures.
    std::unique_ptr<MorvaineWorld> world;
    std::unique_ptr<TfrmExportManualMorvaine> dialog;
};

TEST_P(MorvaineReaders, DocumentFileNameIsDateAndModelName)
{
    // The name is the date, an underscore and the model's name. An id that finds no model gives
    // "---" in place of the name, not an empty result.
    EXPECT_EQ(dialog->FGetDocumentFileName(), morvaineToday() + QStringLiteral("_Vendas"));
    dialog->ModelID = QStringLiteral("M{no such model}");
    EXPECT_EQ(dialog->FGetDocumentFileName(), morvaineToday() + QStringLiteral("_---"));
    // A name that would leave the folder is cleaned as the file-name rule says.
    world->setColumn(QStringLiteral("dbModel"), id("Vendas"), QStringLiteral("Name"), QStringLiteral("../../etc/x:y*"));
    // The same id now gives the new name, so the name is read from the database at each call. Each
    // slash, the colon and the asterisk turn into a hyphen while the dots stay.
    dialog->ModelID = id("Vendas");
    const QString name = dialog->FGetDocumentFileName();
    EXPECT_EQ(name, morvaineToday() + QStringLiteral("_..-..-etc-x-y-"));
    EXPECT_FALSE(name.contains(u'/'));
}

TEST_P(MorvaineReaders, ModelInfoOfTheChainAndItsEnds)
{
    // One struct serves all the calls below on purpose: a reader that left a field untouched would
    // show the values of the model read before.
    TfrmExportManualMorvaine::TModelInfo info;
    EXPECT_FALSE(dialog->FReadModelInfo(dialog->pQueryAux1, QStringLiteral("0"), info));
    EXPECT_FALSE(info.Found);
    EXPECT_FALSE(dialog->FReadModelInfo(dialog->pQueryAux1, QStringLiteral("M{missing}"), info));

    // The process object is the one whose ModelIDChild names this model. Its description is stored
    // without a final point and comes back with one, the line break inside it kept.
    ASSERT_TRUE(dialog->FReadModelInfo(dialog->pQueryAux1, id("Vendas"), info));
    EXPECT_TRUE(info.Found);
    EXPECT_EQ(info.ModelID, id("Vendas"));
    EXPECT_EQ(info.ModelType, 150);
    EXPECT_EQ(info.ModelLevel, 4);
    EXPECT_EQ(info.ModelName, QStringLiteral("Vendas"));
    EXPECT_TRUE(info.HasProcessObject);
    EXPECT_EQ(info.ObjectID, id("Processo de vendas"));
    EXPECT_EQ(info.ObjectType, 10);
    EXPECT_EQ(info.ObjectName, QStringLiteral("Processo de vendas"));
    EXPECT_EQ(info.ObjectDescription, S(u"Vender <bem> & \"rápido\"\r\nsegunda linha."));
    EXPECT_EQ(info.ModelIDAlloc, id("FAD Processo"));
    EXPECT_EQ(info.ModelIDParent, id("Cenário Vendas"));

    // The stored name has two blanks and a trailing line break, so the expected value proves that
    // names are put on one line.
    ASSERT_TRUE(dialog->FReadModelInfo(dialog->pQueryAux1, id("Cenário Vendas"), info));
    EXPECT_EQ(info.ModelName, S(u"Cenário Vendas"));

    // The top model has no parent: found, with "0" for the object and the parent.
    ASSERT_TRUE(dialog->FReadModelInfo(dialog->pQueryAux1, id("Cadeia"), info));
    // This call follows the one for "Cenário Vendas", so every "0" here also proves that the
    // earlier object was cleared.
    EXPECT_FALSE(info.HasProcessObject);
    for (const QString* field : {&info.ModelIDParent, &info.ObjectID, &info.ObjectName, &info.ObjectDescription,
                                 &info.ModelIDAlloc})
        EXPECT_EQ(*field, QStringLiteral("0"));
    EXPECT_EQ(info.ObjectType, 0);

    // A parent id of two characters ends the chain the same way.
    world->setColumn(QStringLiteral("dbModel"), id("Macroprocesso X"), QStringLiteral("ModelIDParent"), QStringLiteral("ab"));
    // The object "Macro" does open this model, yet none is reported: without a usable parent id
    // the object fields stay at their defaults.
    ASSERT_TRUE(dialog->FReadModelInfo(dialog->pQueryAux1, id("Macroprocesso X"), info));
    EXPECT_FALSE(info.HasProcessObject);
    EXPECT_EQ(info.ModelIDParent, QStringLiteral("0"));

    // Two objects opening the model: no process object.
    const QString second = world->addObject(QStringLiteral("Outro"), 10);
    // Both objects are of type 10 and open the same model. The reader does not pick the first
    // match but falls back to "0".
    world->setObject(second, QStringLiteral("ModelIDChild"), id("Vendas"));
    ASSERT_TRUE(dialog->FReadModelInfo(dialog->pQueryAux1, id("Vendas"), info));
    EXPECT_FALSE(info.HasProcessObject);
    EXPECT_EQ(info.ObjectID, QStringLiteral("0"));

    // An empty description gives the placeholder.
    world->setObject(id("Cenário obj"), QStringLiteral("Description"), QString(""));
    // The placeholder comes back without a point, although a real description would get one.
    ASSERT_TRUE(dialog->FReadModelInfo(dialog->pQueryAux1, id("Cenário Vendas"), info));
    EXPECT_EQ(info.ObjectDescription, QStringLiteral("---"));
}

TEST_P(MorvaineReaders, ObjectFieldCases)
{
    const QString object = id("Cenário obj");
    // Three blanks are not the same as empty: the cases below get an empty string or the blanks
    // themselves, never the placeholder.
    world->setObject(id("Macro"), QStringLiteral("FreeText05"), QStringLiteral("   "));
    const struct
    {
        QString Object;
        const char* Column;
        // Also decides whether the text is normalised. "   " becomes empty with it and comes back
        // untouched without it, so the test for a missing value is made on the stored text.
        bool Period;
        QString Expected;
    } cases[] = {
        {object, "FreeText04", true, QStringLiteral("Menos retrabalho.")},
        {object, "FreeText04", false, QStringLiteral("Menos retrabalho")},
        {object, "FreeText05", true, QStringLiteral("---")},
        {QStringLiteral("O{missing}"), "FreeText04", true, QStringLiteral("---")},
        {id("Macro"), "FreeText05", true, QString()},
        {id("Macro"), "FreeText05", false, QStringLiteral("   ")},
        // Only the writer's three columns are read.
        {object, "Name", false, QStringLiteral("---")},
        {object, "Name FROM dbModel --", false, QStringLiteral("---")},
    };
    // A refused column and a missing object both answer "---", so a caller cannot tell them apart
    // from an unset field.
    for (const auto& c : cases)
        EXPECT_EQ(dialog->FReadObjectField(dialog->pQueryExclusive, c.Object, QLatin1String(c.Column), c.Period),
                  c.Expected)
            << c.Column;
}

TEST_P(MorvaineReaders, PlaceholderRowsTakeTheColumnCount)
{
    // Without widths there is no column count to take, and a row count of 0 asks for no number of
    // rows; the result is still nine cells.
    dialog->FColWidths.clear();
    ASSERT_TRUE(dialog->FRows_Placeholder(QStringLiteral("---"), 0));
    EXPECT_EQ(show(dialog->FCells), show(QStringList(9, QStringLiteral("---"))));
    // The number of widths is the number of columns: 4 widths by 3 rows make 12 cells. The given
    // text fills the first cell and the rest of that row is "---".
    dialog->FColWidths = {QStringLiteral("25"), QStringLiteral("25"), QStringLiteral("25"), QStringLiteral("25")};
    ASSERT_TRUE(dialog->FRows_Placeholder(QStringLiteral("x"), 3));
    ASSERT_EQ(dialog->FCells.size(), 12);
    EXPECT_EQ(show(dialog->FCells.mid(0, 4)), show((QStringList{QStringLiteral("x"), QStringLiteral("---"), QStringLiteral("---"),
                                                      QStringLiteral("---")})));
}

TEST_P(MorvaineReaders, IndicatorsByPositionThenName)
{
    // The columns are name, description and FreeText01. "Margem" is placed twice on the model and
    // gives two equal rows; "Churn" has neither text, so two placeholders.
    dialog->FColWidths = {QStringLiteral("40"), QStringLiteral("30"), QStringLiteral("30")};
    ASSERT_TRUE(dialog->FRows_Indicators(dialog->pQueryExclusive, id("FAD Cenário")));
    EXPECT_EQ(show(dialog->FCells), show((QStringList{QStringLiteral("Churn"), QStringLiteral("---"), QStringLiteral("---"),
                                           QStringLiteral("Margem"), QStringLiteral("Lucro sobre a receita"),
                                           QStringLiteral("L / R"), QStringLiteral("Margem"),
                                           QStringLiteral("Lucro sobre a receita"), QStringLiteral("L / R")})))
        << show(dialog->FCells);
    // An empty id and a model without indicators end alike. The result is false, but FCells still
    // holds 3 rows by 3 columns for a table to show.
    for (const QString& model : {QString(), id("Vendas")}) {
        EXPECT_FALSE(dialog->FRows_Indicators(dialog->pQueryExclusive, model));
        EXPECT_EQ(show(dialog->FCells), show(QStringList(9, QStringLiteral("---"))));
    }
}

TEST_P(MorvaineReaders, StepsWithSystemsAndScreens)
{
    dialog->FColWidths = {QStringLiteral("25"), QStringLiteral("35"), QStringLiteral("20"), QStringLiteral("20")};
    // Two queries are needed because the systems and screens of a step are looked up in its
    // allocated model while the steps are being read.
    ASSERT_TRUE(dialog->FRows_Steps(dialog->pQueryExclusive, dialog->pQueryAux1, id("Vendas")));
    ASSERT_EQ(dialog->FCells.size(), 12) << show(dialog->FCells);
    // By name; the name on one line, the description as stored; systems in the order read.
    EXPECT_EQ(show(dialog->FCells.mid(0, 4)), show((QStringList{S(u"Aprovar crédito"), QStringLiteral("---"), QStringLiteral("---"), QStringLiteral("---")})));
    // "SAP" is placed twice in the model allocated to "Faturar", and each occurrence adds its
    // name. No screen is placed there, hence the last "---".
    EXPECT_EQ(show(dialog->FCells.mid(4, 4)), show((QStringList{QStringLiteral("Faturar"), QStringLiteral("Emitir nota"), QStringLiteral("SAP, SAP"),
                           QStringLiteral("---")})));
    EXPECT_EQ(dialog->FCells[8], QStringLiteral("Registrar pedido"));
    EXPECT_EQ(dialog->FCells[9], QStringLiteral("Pedido\r\ndo cliente"));
    // The test does not fix the order of the two systems, so the joined cell is split and sorted
    // before it is compared.
    QStringList systems = dialog->FCells[10].split(QStringLiteral(", "));
    systems.sort();
    EXPECT_EQ(show(systems), show((QStringList{QStringLiteral("CRM"), QStringLiteral("SAP")})));
    EXPECT_EQ(dialog->FCells[11], QStringLiteral("Tela pedido"));
    // Without an allocated model the helper gives an empty string; the "---" seen in the cells is
    // put in by the row reader.
    EXPECT_EQ(dialog->FGetAllocatedObjectNames(dialog->pQueryAux1, QString(), 30), QString());
    EXPECT_FALSE(dialog->FRows_Steps(dialog->pQueryExclusive, dialog->pQueryAux1, QString()));
    EXPECT_EQ(show(dialog->FCells), show(QStringList(12, QStringLiteral("---"))));
}

TEST_P(MorvaineReaders, TransactionsAndTheirEmptyCases)
{
    ASSERT_TRUE(dialog->FRows_Transactions(dialog->pQueryExclusive, id("FAD Processo")));
    EXPECT_EQ(show(dialog->FCells), show((QStringList{QStringLiteral("VA01"), QStringLiteral("Criar ordem"), QStringLiteral("VA02"),
                                           QStringLiteral("---")})));
    // Unlike the other row readers, this one leaves FCells empty when nothing is found, so its
    // caller must handle a table without rows.
    for (const QString& model : {QString(), id("Vendas")}) {
        EXPECT_FALSE(dialog->FRows_Transactions(dialog->pQueryExclusive, model));
        EXPECT_TRUE(dialog->FCells.isEmpty());
    }
}

TEST_P(MorvaineReaders, InterfacesPairedByPosition)
{
    dialog->FColWidths = {QStringLiteral("50"), QStringLiteral("50")};
    // Inputs and outputs are two separate sorted lists laid side by side. Three inputs against two
    // outputs give three rows, the last one filled up with "---".
    ASSERT_TRUE(dialog->FRows_Interfaces(dialog->pQueryExclusive, id("Vendas")));
    // Origem A counts twice as an input (two connectors start there), Destino twice as an output.
    EXPECT_EQ(show(dialog->FCells), show((QStringList{QStringLiteral("Origem A"), QStringLiteral("Destino"), QStringLiteral("Origem A"),
                                           QStringLiteral("Destino"), QStringLiteral("Origem B"), QStringLiteral("---")})))
        << show(dialog->FCells);
    // "FAD 1" does hold relationships, but none of them counts as an interface, so the answer is
    // false with 3 rows by 2 columns.
    EXPECT_FALSE(dialog->FRows_Interfaces(dialog->pQueryExclusive, id("FAD 1")));
    EXPECT_EQ(show(dialog->FCells), show(QStringList(6, QStringLiteral("---"))));
}

TEST_P(MorvaineReaders, InterfacesKeepEveryName)
{
    const QString model = world->addModel(QStringLiteral("Muitos"), 150, 4);
    const QString step = world->place(world->addObject(QStringLiteral("Passo"), 190), model);
    world->bulk([&] {
        for (int i = 0; i < 130; ++i) {
            // Padding to three digits makes the order by name equal the order by number, P000 to
            // P129, so the last row is known beforehand.
            const QString process = world->addObject(QStringLiteral("P%1").arg(i, 3, 10, QChar(u'0')), 10);
            world->relate(process, world->ids.value(QStringLiteral("Faturar")), 1, model, world->place(process, model),
                          step);
        }
    });
    dialog->FColWidths = {QStringLiteral("50"), QStringLiteral("50")};
    ASSERT_TRUE(dialog->FRows_Interfaces(dialog->pQueryExclusive, model));
    // 130 inputs by 2 columns make 260 cells. The last row starts at 129 * 2 = 258, and there is
    // no output to pair with P129.
    ASSERT_EQ(dialog->FCells.size(), 260);
    EXPECT_EQ(dialog->FCells[258], QStringLiteral("P129"));
    EXPECT_EQ(dialog->FCells[259], QStringLiteral("---"));
}

TEST_P(MorvaineReaders, AccessProfilesOfTheFadModels)
{
    dialog->FColWidths = {QStringLiteral("26"), QStringLiteral("37"), QStringLiteral("37")};
    // The id passed is that of the process model; the relationships are found in the models whose
    // parent it is.
    ASSERT_TRUE(dialog->FRows_SapFunctions(dialog->pQueryExclusive, id("Vendas")));
    // Sorted by step then profile; the relationship drawn in two FAD models gives two rows; the
    // type-19 relationship none.
    EXPECT_EQ(show(dialog->FCells), show((QStringList{QStringLiteral("Faturar"), QStringLiteral("Perfil Fiscal"), QStringLiteral("---"),
                                           QStringLiteral("Registrar pedido"), QStringLiteral("Perfil Vendas"),
                                           QStringLiteral("Acesso\r\nde vendas"), QStringLiteral("Registrar pedido"),
                                           QStringLiteral("Perfil Vendas"), QStringLiteral("Acesso\r\nde vendas")})))
        << show(dialog->FCells);
    // "Cenário Vendas" has child models of type 21 as well, but no type-41 relationship is drawn
    // in them, so it counts as empty.
    for (const QString& model : {QString(), id("Cenário Vendas")}) {
        EXPECT_FALSE(dialog->FRows_SapFunctions(dialog->pQueryExclusive, model));
        EXPECT_EQ(show(dialog->FCells), show(QStringList(9, QStringLiteral("---"))));
    }
}

TEST_P(MorvaineReaders, ReadersWriteNothing)
{
    // Taken after the world and the dialog are ready, so only what the readers do can make a
    // difference. Their results are ignored here.
    const QString before = world->snapshot();
    dialog->FGetDocumentFileName();
    TfrmExportManualMorvaine::TModelInfo info;
    dialog->FReadModelInfo(dialog->pQueryAux1, id("Vendas"), info);
    dialog->FRows_Indicators(dialog->pQueryExclusive, id("FAD Cenário"));
    dialog->FRows_Steps(dialog->pQueryExclusive, dialog->pQueryAux1, id("Vendas"));
    dialog->FRows_Interfaces(dialog->pQueryExclusive, id("Vendas"));
    dialog->FRows_SapFunctions(dialog->pQueryExclusive, id("Vendas"));
    // A hostile id is a value, not statement text.
    dialog->FRows_Transactions(dialog->pQueryExclusive, QStringLiteral("x'; DELETE FROM dbObject; --"));
    EXPECT_EQ(world->snapshot(), before);
}

// Runs every TEST_P above once per backend. The lambda puts the backend's name into the test name
// instead of an index; GoogleTest accepts only letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Databases, MorvaineReaders, ::testing::Values(DbBackend::SQLite, DbBackend::MariaDB),
                         [](const auto& info) { return std::string(vimotest::dbBackendName(info.param)); });
