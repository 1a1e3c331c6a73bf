// The option and display toggles of the main window, driven through their actions, with and
// without an open model on a real repository.
#include "LayoutWorld.h"

#include <gtest/gtest.h>

#include <QActionGroup>

using layouttest::LayoutWorld;
using layouttest::Occ;

namespace {

// Three equal boxes in a row: each starts 224 after the one before, 96 + 128 = 224, then a gap of
// 96 up to 320. The snap test reads A's 96 back, and the connector tests link A to B and B to C,
// which gives two connectors.
const std::vector<Occ> kToggleModel = {{"A", 11, 96, 96, 128, 80}, {"B", 11, 320, 96, 128, 80}, {"C", 11, 544, 96, 128, 80}};

}  // namespace

TEST(ToggleCommands, OptionsStartAsTheFormSaysAndReportTheirNewState)
{
    LayoutWorld w;
    // Each row's caption serves twice, as the action's text and as the middle of the status
    // message, so a reworded caption is changed here once. The captions are UTF-16 literals to
    // keep their accents whatever the narrow encoding.
    const struct { const char* action; bool atStart; const char16_t* caption; } cases[] = {
        {"actOptionsSuggestCxn", true, u"Al crear objeto próximo"},
        {"actOptionsSnapConnect", true, u"Al crear relacionamiento"},
        {"actOptionsSnapChange", false, u"Al cambiar relacionamiento"},
        {"actOptionsUseTemplates", true, u"Reproducir templates"},
        {"actViewPageBreaks", false, u"Mostrar saltos de página"},
        {"actViewFreezedLanes", true, u"Mostrar lanes congeladas"},
        {"actOptionsFTE", true, u"Mostrar datos de FTEs"},
        {"actOptionsAdherence", false, u"Display IT adherence"},
    };
    // Two triggers per action, so each option ends where it began and the checks after the loop
    // still see the starting values. For actOptionsFTE, checked at start, the status reads
    // "desactivado" and then "activado".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        QAction* action = w.action(c.action);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->isChecked(), c.atStart);
        const QString caption = QString::fromUtf16(c.caption);
        EXPECT_EQ(action->text(), caption);
        action->trigger();
        EXPECT_EQ(action->isChecked(), !c.atStart);
        EXPECT_EQ(w.status(), QStringLiteral("  ") + caption + (c.atStart ? QStringLiteral(" desactivado") : QStringLiteral(" activado")));
        action->trigger();
        EXPECT_EQ(w.status(), QStringLiteral("  ") + caption + (c.atStart ? QStringLiteral(" activado") : QStringLiteral(" desactivado")));
    }
    EXPECT_TRUE(w.world.window.Services.ShowFTE);
    EXPECT_FALSE(w.world.window.Services.ShowITAdherence);
    // The loop could still drive this hidden option because trigger() needs no visible button to
    // click.
    EXPECT_FALSE(w.action("actOptionsAdherence")->isVisible());
}

TEST(ToggleCommands, SnapSizeTwoUnchecksTheOthersAndChangesNothingElse)
{
    LayoutWorld w;
    TfrmModel* window = w.open(20, kToggleModel);
    ASSERT_NE(window, nullptr);
    // The order matters: the loops compare positions, so index 2 (Average) is the size checked at
    // start and index 1 (Small) the one checked after the trigger.
    const char* const sizes[] = {"actOptionsSnapTiny", "actOptionsSnapSmall", "actOptionsSnapAverage",
                                 "actOptionsSnapLarge", "actOptionsSnapBig"};
    for (int i = 0; i < 5; ++i) {
        ASSERT_NE(w.action(sizes[i]), nullptr) << sizes[i];
        EXPECT_EQ(w.action(sizes[i])->isChecked(), i == 2) << sizes[i];
        EXPECT_TRUE(w.action(sizes[i])->isEnabled()) << sizes[i];
    }
    w.action("actOptionsSnapSmall")->trigger();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(w.action(sizes[i])->isChecked(), i == 1) << sizes[i];
    EXPECT_EQ(w.status(), QStringLiteral("  Snap size 2 activado"));
    // Choosing a size is a setting, not an edit: the model stays unmodified, nothing can be undone
    // and A is not moved to the new grid.
    EXPECT_FALSE(window->Changed);
    EXPECT_EQ(w.world.window.EditorServices.UndoStack.cGetCount(), 0);
    EXPECT_EQ(w.obj("A")->Left, 96);
}

TEST(ToggleCommands, FteDisplayOffHidesEveryValueAndLaterModelsStartHidden)
{
    LayoutWorld w;
    TfrmModel* window = w.open(20, kToggleModel, {{"A", "B"}, {"B", "C"}});
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->cConnectors().size(), 2u);
    // Set by hand, so that the false found after the trigger comes from the toggle and not from a
    // connector that never showed its value.
    for (comTCxn* connector : window->cConnectors())
        connector->cShowFTE = true;

    w.action("actOptionsFTE")->trigger();
    EXPECT_FALSE(w.world.window.Services.ShowFTE);
    for (comTCxn* connector : window->cConnectors())
        EXPECT_FALSE(connector->cShowFTE);
    EXPECT_FALSE(window->Changed) << "a display option is no edit";

    // The model opened again starts with the display as it is now.
    w.world.window.Services.pModelWindow = nullptr;
    // A second window on M1 while the first still exists. It is declared after the world, so it is
    // destroyed before the world it was loaded from.
    std::unique_ptr<TfrmModel> again(w.loader.FModelCreate(QStringLiteral("M1"), false));
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(again->cConnectors().size(), 2u);
    for (comTCxn* connector : again->cConnectors())
        EXPECT_FALSE(connector->cShowFTE);
    again->Changed = false;
    // The first window is the current one again before the second is destroyed at the end of the
    // scope.
    w.world.window.Services.pModelWindow = window;
}

TEST(ToggleCommands, ItAdherenceChangesOnlyRelationshipsWithItData)
{
    LayoutWorld w;
    TfrmModel* window = w.open(20, kToggleModel, {{"A", "B"}, {"B", "C"}});
    ASSERT_NE(window, nullptr);
    const std::vector<comTCxn*> connectors = window->cConnectors();
    ASSERT_EQ(connectors.size(), 2u);
    // The two connectors differ only in cFlagIT and both start hidden, so switching the option on
    // must show the first and leave the second alone.
    connectors[0]->cFlagIT = true;
    connectors[0]->cShowIT = false;
    connectors[1]->cFlagIT = false;
    connectors[1]->cShowIT = false;
    w.action("actOptionsAdherence")->trigger();
    EXPECT_TRUE(w.world.window.Services.ShowITAdherence);
    EXPECT_TRUE(connectors[0]->cShowIT);
    EXPECT_FALSE(connectors[1]->cShowIT) << "a relationship without IT data keeps its flag";
    w.action("actOptionsAdherence")->trigger();
    EXPECT_FALSE(connectors[0]->cShowIT);
    EXPECT_EQ(w.status(), QStringLiteral("  Display IT adherence desactivado"));
}

TEST(ToggleCommands, DisplayOptionWithoutModelOnlyReports)
{
    LayoutWorld w;
    // With no model window there are no connectors to update, yet the option itself must still
    // change: ShowFTE goes from true to false and no message appears.
    ASSERT_EQ(w.world.window.FModelWindow(), nullptr);
    w.action("actViewPageBreaks")->trigger();
    EXPECT_EQ(w.status(), QStringLiteral("  Mostrar saltos de página activado"));
    w.action("actOptionsFTE")->trigger();
    EXPECT_EQ(w.status(), QStringLiteral("  Mostrar datos de FTEs desactivado"));
    EXPECT_FALSE(w.world.window.Services.ShowFTE);
    EXPECT_TRUE(w.Messages.isEmpty());
}

TEST(ToggleCommands, TemporaryModelWindowIsForgottenOnlyWhenItGoes)
{
    LayoutWorld w;
    QObject temporary, other;
    w.world.window.AuxModelWindow = &temporary;
    // The pointer is cleared by identity: the end of another object leaves it standing, and only
    // that of the registered one resets it to null.
    w.world.window.FAuxModelWindowDestroy(&other);
    EXPECT_EQ(w.world.window.AuxModelWindow, &temporary);
    w.world.window.FAuxModelWindowDestroy(&temporary);
    EXPECT_EQ(w.world.window.AuxModelWindow, nullptr);
}
