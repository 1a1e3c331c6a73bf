// The Welbo manual's text normaliser, process number and the readers' answer to a statement the
// database rejects.

#include "manuals/FormExportManualWelbo.h"
#include "manuals/WelboWorld.h"

#include <gtest/gtest.h>

#include <memory>

using vimotest::DbBackend;

namespace {

// The text shown where a section has nothing to list; the row builders put it in the second cell,
// behind an empty number cell.
const QString kHelpersNA = QStringLiteral("Não se aplica");

}  // namespace

// With oneLine, runs of blanks, tabs and line ends shrink to one blank; without it a CR LF pair
// stays, though a vertical tab still becomes a blank. fullStop adds a point unless the text ends
// in a point, question mark or exclamation mark, so "Termina:" becomes "Termina:." and an empty
// text stays empty. Control characters go at the ends but stay inside, and no-break spaces are not
// merged.
TEST(WelboNormalizeText, CasesOfTheNormaliser)
{
    // Some literals are split in two, as in "a\x0b" "b", because a hex escape takes in every hex
    // digit that follows it and would swallow the letter b.
    const struct
    {
        const char* text;
        bool oneLine;
        bool fullStop;
        const char* expected;
    } cases[] = {
        {"\r\n  Primeira linha\r\n\tsegunda linha   ", true, false, "Primeira linha segunda linha"},
        {"\r\n  Primeira linha\r\n\tsegunda linha   ", true, true, "Primeira linha segunda linha."},
        {"palavra                    outra", true, false, "palavra outra"},  // twenty blanks
        {"Termina?", true, true, "Termina?"},
        {"Termina!", true, true, "Termina!"},
        {"Termina.", true, true, "Termina."},
        {"Termina:", true, true, "Termina:."},
        {"Termina;", true, true, "Termina;."},
        {"(Termina)", true, true, "(Termina)."},
        {"", true, true, ""},
        {"  \r\n \t ", true, true, ""},
        {"a\x0b" "b", false, false, "a b"},
        {"linha\r\noutra", false, false, "linha\r\noutra"},
        {"Aspas 'x'; DROP TABLE dbObject;--", true, true, "Aspas 'x'; DROP TABLE dbObject;--."},
        {"\x01" "ctrl\x02" "in\x03", true, false, "ctrl\x02" "in"},
        {"n\xc2\xa0\xc2\xa0" "bsp", true, false, "n\xc2\xa0\xc2\xa0" "bsp"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TfrmExportManualWelbo::FNormalizeText(QString::fromUtf8(c.text), c.oneLine, c.fullStop),
                  QString::fromUtf8(c.expected))
            << c.text;
}

// The number ends at the first blank and has at most 20 characters: the 25 letters A to Y are cut
// after T. A blank in first place does not give an empty number; the first 20 characters are taken
// instead, leading blank included.
TEST(WelboProcessNumber, FirstWordOfTheName)
{
    const struct
    {
        const char* name;
        const char* number;
    } cases[] = {
        {"PV.01 Subprocesso de faturamento", "PV.01"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXY", "ABCDEFGHIJKLMNOPQRST"},
        {" Começa com branco e segue", " Começa com branco e"},
        {"X", "X"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TfrmExportManualWelbo::FGetProcessNumber(QString::fromUtf8(c.name)), QString::fromUtf8(c.number))
            << c.name;
}

namespace {

// The parameter is the database backend, so each rejected statement is tried on SQLite and on
// MariaDB and must give the same answers.
class WelboRejected : public ::testing::TestWithParam<DbBackend>
{
};

}  // namespace

// A scratch repository whose connector occurrences are gone: the readers that join them answer
// false with empty lists, the tables show their placeholder row, and nobody is told.
TEST_P(WelboRejected, ConnectorReadersFailSilently)
{
    welbotest::WelboWorld world(GetParam());
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    world.renameTable(QStringLiteral("dbConnectorOcc"), QStringLiteral("dbConnectorOccGone"));
    TfrmExportManualWelbo dialog(&world.Services);
    dialog.ModelID = world.sub;

    // The lists start with a stale entry, so finding them empty shows that the reader cleared them
    // although its statement failed.
    QStringList a{"x"}, b{"x"}, c{"x"}, d{"x"}, e{"x"};
    EXPECT_FALSE(dialog.FReadConnectedPairs(world.sub, 232, a, b, c, d, true));
    EXPECT_TRUE(a.isEmpty() && b.isEmpty() && c.isEmpty() && d.isEmpty());
    a = b = c = {"x"};
    EXPECT_FALSE(dialog.FRead_ConnectedObjects(world.sub, a, b, c, 0));
    EXPECT_TRUE(a.isEmpty() && b.isEmpty() && c.isEmpty());
    a = b = {"x"};
    EXPECT_FALSE(dialog.FReadProcessTargets(12, a, b));
    EXPECT_TRUE(a.isEmpty() && b.isEmpty());
    a = b = c = d = e = {"x"};
    EXPECT_FALSE(dialog.FReadProcessTargetTexts(111, a, b, c, d, e));
    EXPECT_TRUE(a.isEmpty() && b.isEmpty() && c.isEmpty() && d.isEmpty() && e.isEmpty());

    QStringList cells;
    // The row builders turn the failed read into a valid table: they answer true with a single
    // placeholder row. cells is passed on from call to call without being cleared, so the exact
    // comparisons also show that a builder replaces what was there.
    EXPECT_TRUE(dialog.FRows_Objectives(3, 12, true, cells));
    EXPECT_EQ(cells, QStringList({"", kHelpersNA, ""}));
    EXPECT_TRUE(dialog.FRows_Indicators(4, 111, cells));
    EXPECT_EQ(cells, QStringList({"", kHelpersNA}));
    EXPECT_TRUE(dialog.FRows_RolesAuthority(7, 232, true, cells));
    EXPECT_EQ(cells, QStringList({"", kHelpersNA, ""}));
    // The readers that need no connector still read.
    EXPECT_TRUE(dialog.FRows_Documents(11, 52, cells));
    // The rows lie flat in one list: five documents with three cells each (number, name, links)
    // make 15.
    EXPECT_EQ(cells.size(), 15);
    EXPECT_TRUE(world.messages.texts.isEmpty());
}

// Without the object table every reader fails: lists empty, placeholder rows, the control texts
// left as they were after the failed lookup of the process object.
TEST_P(WelboRejected, EveryReaderFailsWithoutTheObjectTable)
{
    welbotest::WelboWorld world(GetParam());
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    world.renameTable(QStringLiteral("dbObject"), QStringLiteral("dbObjectGone"));
    TfrmExportManualWelbo dialog(&world.Services);
    dialog.ModelID = world.sub;

    QStringList ids{"x"}, a{"x"}, b{"x"}, c{"x"}, d{"x"}, e{"x"};
    EXPECT_FALSE(dialog.FRead_AllocatedModels(world.sub, ids));
    EXPECT_TRUE(ids.isEmpty());
    // The model set is empty after its read failed: true with nothing.
    EXPECT_TRUE(dialog.FRead_ObjectsInAllocatedModels(world.sub, 50, a, b));
    EXPECT_TRUE(a.isEmpty() && b.isEmpty());
    a = b = c = d = e = {"x"};
    EXPECT_TRUE(dialog.FRead_ObjectsWithLinksInAllocatedModels(world.sub, 52, a, b, c, d, e));
    EXPECT_TRUE(a.isEmpty() && e.isEmpty());
    QString object = QStringLiteral("x");
    // The lookup of the process object empties its output too, so a caller cannot go on with an
    // old id.
    EXPECT_FALSE(dialog.FGetProcessObject(world.sub, object));
    EXPECT_TRUE(object.isEmpty());

    dialog.ControlText.fill(QStringLiteral("before"));
    EXPECT_FALSE(dialog.FRead_ControlData(QString()));
    std::array<QString, 10> before;
    before.fill(QStringLiteral("before"));
    EXPECT_EQ(dialog.ControlText, before);
    // Without the object table the revision is an empty string, not the placeholder text.
    EXPECT_EQ(dialog.FGetRevision(QString()), QString());

    QStringList cells;
    // The unary plus turns each captureless lambda into a plain function pointer. All three then
    // have one type, which a braced list in a range-for needs.
    for (const auto& build : {+[](TfrmExportManualWelbo& d, QStringList& c) { return d.FRows_ObjectsOfType(8, 50, false, true, c); },
                              +[](TfrmExportManualWelbo& d, QStringList& c) { return d.FRows_Documents(11, 52, c); },
                              +[](TfrmExportManualWelbo& d, QStringList& c) { return d.FRows_Objectives(3, 12, true, c); }}) {
        EXPECT_TRUE(build(dialog, cells));
        EXPECT_EQ(cells, QStringList({"", kHelpersNA, ""}));
    }
    EXPECT_TRUE(world.messages.texts.isEmpty());
}

// A failing statement of the control-text read itself (the lookup ran): ten "Não se aplica".
TEST_P(WelboRejected, ControlTextsAfterAFailingRead)
{
    welbotest::WelboWorld world(GetParam());
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    // The free-text column is gone; the lookup of the process object still runs.
    world.exec(QStringLiteral("ALTER TABLE dbObject DROP COLUMN FreeText10"));
    TfrmExportManualWelbo dialog(&world.Services);
    dialog.ModelID = world.sub;
    // The marker text tells the two failures apart. When the lookup of the process object fails,
    // the ten entries keep "before"; here the lookup works and the read after it fails, so all ten
    // are overwritten with the placeholder.
    dialog.ControlText.fill(QStringLiteral("before"));
    EXPECT_FALSE(dialog.FRead_ControlData(QString()));
    std::array<QString, 10> none;
    none.fill(kHelpersNA);
    EXPECT_EQ(dialog.ControlText, none);
    // The revision does not depend on the dropped column, so it is still found.
    EXPECT_EQ(dialog.FGetRevision(QString()), QStringLiteral("Rev. 3"));
}

// The backend's name becomes the end of the test's name. GoogleTest accepts only letters, digits
// and underscores there, and the names must differ from each other.
INSTANTIATE_TEST_SUITE_P(Backends, WelboRejected, ::testing::Values(DbBackend::SQLite, DbBackend::MariaDB),
                         [](const auto& pInfo) { return std::string(vimotest::dbBackendName(pInfo.param)); });
