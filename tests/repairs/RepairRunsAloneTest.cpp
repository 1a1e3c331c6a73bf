// A command that writes every model (a colour theme, a repair of every model) runs alone: while
// another user's program runs one, a model opened from the explorer opens read-only and says why,
// and a repair of every model waits for it in the wait window (on a server) or is refused naming
// it (on a file), so that two such commands never mix their values. Another user's program is a
// second main window on the same repository, its command's run held as the command holds it.
#include "ToolsWorld.h"

#include "core/FormWriterWait.h"
#include "core/kSetCommand.h"
#include "editor/TfrmModel.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

using toolstest::Backend;
using toolstest::ToolsWorld;

// One model with a task and a relationship docked on the top face of both ends.
void runAloneFixture(toolstest::Writer& pWriter)
{
    pWriter.model("M1", "G1", nullptr, "Alta", 150, 1);
    pWriter.object("OA", "GR", 190, "A");
    pWriter.object("OB", "GR", 190, "B");
    pWriter.occurrence("SA", "OA", "M1", 190, 100, 100);
    pWriter.occurrence("SB", "OB", "M1", 190, 400, 100);
    pWriter.connector("C1", "OA", "OB");
    pWriter.connectorOcc("X1", "C1", "M1", "SA", "SB", 3, 5);
}

const QString kDocks = QStringLiteral("SELECT DockOrigin, DockDestiny FROM dbConnectorOcc WHERE ConnectorOccID = 'X1'");

class RepairRunsAlone : public ::testing::TestWithParam<Backend>
{
};

}  // namespace

// While another user's program applies a theme or repairs every model, a model opened for
// editing would write its rows back over the command's: it opens read-only, the box names the
// other's work, and no lock of it is left. Once the command has ended it opens for editing.
TEST_P(RepairRunsAlone, AModelOpenedWhileACommandOfEveryModelRunsOpensReadOnlyAndSaysWhy)
{
    const struct
    {
        AdoConnection::WriterWork Work;
        const char* Words;
    } cases[] = {
        {AdoConnection::WriterWork::ApplyingTheme, "está aplicando un tema de colores a todos los modelos"},
        {AdoConnection::WriterWork::RepairingModels, "está reparando todos los modelos del repositorio"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Words);
        ToolsWorld world(GetParam(), runAloneFixture);
        ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
        modelopentest::Client& other = world.World.addClient(QStringLiteral("u02"), QStringLiteral("vm"));
        kSetCommand run(other.services(), c.Work);
        ASSERT_EQ(run.cBegin(), QString());
        world.boxes().clear();
        ASSERT_TRUE(world.open("M1"));
        EXPECT_FALSE(world.model()->LockHeld);
        EXPECT_EQ(world.boxes().texts(),
                  QStringList{QStringLiteral(" MODELO SÓLO LECTURA \r\n \r\n Otro usuario del repositorio \r\n \r\n ")
                              + QString::fromUtf8(c.Words) + QStringLiteral(" \r\n \r\n Se abre sólo para lectura ")});
        EXPECT_NE(world.rows(QStringLiteral("SELECT FlagOpen FROM dbModel WHERE ModelID = 'M1'")), QStringList{QStringLiteral("1")});
        ASSERT_TRUE(world.trigger("actModelClose"));
        ASSERT_EQ(world.model(), nullptr);

        run.cEnd();
        world.boxes().clear();
        ASSERT_TRUE(world.open("M1"));
        EXPECT_TRUE(world.model()->LockHeld);
        EXPECT_TRUE(world.boxes().texts().isEmpty()) << world.boxes().texts().join(u'|').toStdString();
        ASSERT_TRUE(world.trigger("actModelClose"));
    }
}

// A repair of every model started while another user's program applies a theme: on a file it is
// refused at once, naming the theme, and nothing changes.
TEST(RepairRunsAloneFile, ARepairIsRefusedNamingAnotherCommandOfEveryModelThatRuns)
{
    ToolsWorld world(Backend::SQLite, runAloneFixture);
    ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
    modelopentest::Client& other = world.World.addClient(QStringLiteral("u02"), QStringLiteral("vm"));
    kSetCommand run(other.services(), AdoConnection::WriterWork::ApplyingTheme);
    ASSERT_EQ(run.cBegin(), QString());
    const QStringList docks = world.rows(kDocks);
    world.boxes().clear();
    ASSERT_TRUE(world.trigger("mnuHaldDatabaseSuggestDockpoints"));
    ASSERT_EQ(world.boxes().Shown.size(), 1u);
    EXPECT_EQ(world.boxes().Shown.front().Kind, 1);
    EXPECT_EQ(world.boxes().Shown.front().Text,
              QStringLiteral("Otro usuario del repositorio está aplicando un tema de colores a todos los modelos.\r\n\r\n"
                             "Esta operación no se realizó; puede intentarla de nuevo cuando él termine."));
    EXPECT_EQ(world.rows(kDocks), docks);
    // Once the theme has ended the repair runs.
    run.cEnd();
    world.boxes().clear();
    ASSERT_TRUE(world.trigger("mnuHaldDatabaseSuggestDockpoints"));
    EXPECT_TRUE(world.boxes().texts().isEmpty()) << world.boxes().texts().join(u'|').toStdString();
    EXPECT_EQ(world.rows(kDocks), QStringList{QStringLiteral("4|4")});
}

// On a server the repair waits for the other's theme in the wait window, which names it: once
// the theme has ended the repair runs and writes; given up with "Cancelar", it is refused naming
// the theme and nothing changes.
TEST(RepairRunsAloneServer, ARepairWaitsInTheWaitWindowForAnotherCommandOfEveryModel)
{
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelled" : "waited");
        ToolsWorld world(Backend::MariaDB, runAloneFixture);
        ASSERT_TRUE(world.ok()) << world.Problem.toStdString();
        modelopentest::Client& other = world.World.addClient(QStringLiteral("u02"), QStringLiteral("vm"));
        auto run = std::make_unique<kSetCommand>(other.services(), AdoConnection::WriterWork::ApplyingTheme);
        ASSERT_EQ(run->cBegin(), QString());
        const QStringList docks = world.rows(kDocks);
        // Once the wait window has shown a second or so: what it says, then the theme's end or a
        // click on "Cancelar".
        QString shown;
        QTimer watch;
        watch.setInterval(50);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            TfrmWriterWait* wait = kfgWriterWaitWindow();
            if (!wait || !wait->isVisible() || !wait->lblWork->text().contains(QLatin1String("(1 s)")))
                return;
            watch.stop();
            shown = wait->lblWork->text();
            if (cancel)
                QTest::mouseClick(wait->btnCancel, Qt::LeftButton);
            else
                run.reset();
        });
        watch.start();
        world.boxes().clear();
        ASSERT_TRUE(world.trigger("mnuHaldDatabaseSuggestDockpoints"));
        watch.stop();
        EXPECT_TRUE(shown.startsWith(QStringLiteral("Otro usuario del repositorio está aplicando un tema de colores a todos los modelos.")))
            << shown.toStdString();
        if (cancel) {
            ASSERT_EQ(world.boxes().texts().size(), 1);
            EXPECT_EQ(world.boxes().texts().front(),
                      QStringLiteral("Otro usuario del repositorio está aplicando un tema de colores a todos los modelos.\r\n\r\n"
                                     "Esta operación no se realizó; puede intentarla de nuevo cuando él termine."));
            EXPECT_EQ(world.rows(kDocks), docks);
        } else {
            EXPECT_TRUE(world.boxes().texts().isEmpty()) << world.boxes().texts().join(u'|').toStdString();
            EXPECT_EQ(world.rows(kDocks), QStringList{QStringLiteral("4|4")});
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, RepairRunsAlone, ::testing::Values(Backend::SQLite, Backend::MariaDB),
                         [](const ::testing::TestParamInfo<Backend>& pInfo) { return std::string(modelopentest::backendName(pInfo.param)); });
