// A colour theme of the methodology editor that stops on the way, on the MariaDB test server: the
// user gives it up in the wait window while one of its windows waits for a row another user holds,
// or the server ends its hold of the repository under one of its windows. Either way it writes no
// window from then on and says so once, in the user's words. Each model is a window of its own
// here (the theme's most rows a window cut to one), so that what comes after the stop is there to
// be left alone.
#include "EditorWorld.h"

#include "core/FormWriterWait.h"
#include "core/kSetCommand.h"
#include "platform/AdoQuery.h"
#include "repository/kfgRecords.h"
#include "support/MariaDbSessions.h"
#include "support/RowHolder.h"
#include "support/WaitWindowSupport.h"

#include <gtest/gtest.h>

#include <QTest>

using namespace methodtest;

namespace {

// A second model after M1 in the order of the ids, its task off every theme's colours.
bool themeStopSecondModel(EditorWorld& pWorld)
{
    return kfgInsertModel(&pWorld.window->Services.qryMain, QStringLiteral("M2"), QStringLiteral("G1"), QString(),
                          QStringLiteral("Second"), 150, 1, QString(), QStringLiteral("ana"), QStringLiteral("pc"))
           && pWorld.exec(QStringLiteral("INSERT INTO dbObjectOcc (ObjectOccID, ObjectID, ModelID, ObjectOccType, PositionX, "
                                         "PositionY, SizeX, SizeY, Color, ColorLaneHead, BorderColor, BorderStyle, FlagOpen) "
                                         "VALUES ('SM2', 'O2', 'M2', 191, 10, 10, 160, 80, 7, 8, 9, 4, 0)"));
}

// The occurrence's colours as the rows hold them.
QString themeStopColours(EditorWorld& pWorld, const char* pOccurrence)
{
    const QList<QStringList> rows = pWorld.rows(
        QStringLiteral("SELECT Color, BorderColor, BorderStyle FROM dbObjectOcc WHERE ObjectOccID = '%1'").arg(QLatin1String(pOccurrence)));
    return rows.isEmpty() ? QString() : rows.front().join(u'|');
}

}  // namespace

// The theme's window of the first model waits for a row another user's transaction holds; the user
// clicks "Cancelar" in the wait window. The theme stops there: one box says that it was cancelled
// and what stayed, and the second model's window is never written. Before, the theme went on past
// the window given up, wrote the other models and then said that it could not be applied.
TEST(EditorThemeStops, AThemeGivenUpInItsWaitForHeldRowsStopsThereAndSaysSoOnce)
{
    EditorWorld world(Backend::MariaDB);
    ASSERT_TRUE(world.problem.isEmpty()) << world.problem.toStdString();
    ASSERT_TRUE(themeStopSecondModel(world));
    const QString second = themeStopColours(world, "SM2");
    vimotest::RowHolder other(world.window->Services.pConnection->DatabaseName(),
                              {QStringLiteral("UPDATE dbObjectOcc SET PositionX = PositionX + 1 WHERE ObjectOccID = 'S1'")}, 8000);
    ASSERT_TRUE(other.held()) << other.Problems.join(u'|').toStdString();
    bool clicked = false;
    vimotest::cancelWaitWindowAt(1, &clicked);
    ASSERT_TRUE(world.runEditor([&](TfrmMethodObject& pEditor) {
        pEditor.VimoDatabase.ColorTheme.MaxWindowRows = 1;
        EditorWorld::click(pEditor.pnlMenu_03);
        world.messages.texts.clear();
        EditorWorld::click(pEditor.btnTheme_Bizagi);
        // The box of the wait given up, had it come as well, comes from the event loop.
        QTest::qWait(300);
    }));
    other.join();
    EXPECT_TRUE(clicked) << "the theme never waited";
    EXPECT_EQ(world.messages.texts, QStringList{kSetCommand::cGivenUpText()});
    EXPECT_EQ(themeStopColours(world, "SM2"), second) << "the theme wrote a window after it was given up";
}

// The server ends the theme's hold of the repository while its first window of occurrences is
// open (an administrator's KILL, or the hold's session dropped): that window's commit asks the
// server first and is rolled back, no window is written after it, and the box says that the
// theme stopped. Before, the window committed, and the next one too when it came within the
// hold's last look.
TEST(EditorThemeStops, AThemeWhoseHoldTheServerEndedWritesNoWindowFromThen)
{
    EditorWorld world(Backend::MariaDB);
    ASSERT_TRUE(world.problem.isEmpty()) << world.problem.toStdString();
    ASSERT_TRUE(themeStopSecondModel(world));
    vimotest::MariaDbOwnSession own(world.window->Services.pConnection->DatabaseName());
    const QString first = themeStopColours(world, "S1"), second = themeStopColours(world, "SM2");
    bool killed = false, tried = false;
    AdoConnection::cSetStatementHook([&](const AdoQuery& pQuery) {
        if (tried || !pQuery.SQL().startsWith(QLatin1String("UPDATE")) || !pQuery.SQL().contains(QLatin1String("dbObjectOcc")))
            return;
        tried = true;
        killed = own.endSetCommandHold();
    });
    ASSERT_TRUE(world.runEditor([&](TfrmMethodObject& pEditor) {
        pEditor.VimoDatabase.ColorTheme.MaxWindowRows = 1;
        EditorWorld::click(pEditor.pnlMenu_03);
        world.messages.texts.clear();
        EditorWorld::click(pEditor.btnTheme_Bizagi);
    }));
    AdoConnection::cSetStatementHook({});
    EXPECT_TRUE(killed);
    EXPECT_EQ(world.messages.texts, QStringList{kSetCommand::cHoldLostText()});
    EXPECT_EQ(themeStopColours(world, "S1"), first) << "the window written when the hold was gone committed";
    EXPECT_EQ(themeStopColours(world, "SM2"), second) << "a window after the hold was gone was written";
}
