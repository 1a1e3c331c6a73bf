/*
 * Takes the progress window through its five steps and checks the result panel of each: empty,
 * waiting, done, failed or hidden. A run is cApplySkin, cStart, which begins step 1, then cStep
 * for the later steps, and at the end cFail or cFinish. A failure leaves the window open with a
 * close button, while finishing closes it.
 */
#include "ai/FormChatCalling.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Gives each of the 11 entries its own colour, so a panel painted with the wrong one is noticed.
// Entry 6, for example, is (180, 180, 170).
kSkinColors callingSkin()
{
    kSkinColors skin;
    for (int i = 0; i < 11; ++i)
        skin[i] = QColor(90 + i * 15, 120 + i * 10, 200 - i * 5);
    return skin;
}

QStringList results(const TfrmChatCalling& pWindow)
{
    QStringList texts;
    // isHidden reports a panel that was itself hidden, not one whose window is closed, so the
    // texts can still be read after cFinish.
    for (QLabel* panel : pWindow.ResultPanels)
        texts << (panel->isHidden() ? QStringLiteral("<hidden>") : panel->text());
    return texts;
}

}  // namespace

TEST(ChatCalling, StepsRunAndFail)
{
    // A step marks the panel before it OK and its own as waiting. In "clamped", 0 counts as step 1
    // and 7 as step 5: panel 4 turns OK, panel 5 waits, panel 1 keeps its waiting text, and 2 and
    // 3 stay empty. A failure hides the panels after the failed one.
    const struct
    {
        const char* name;
        std::vector<int> steps;  // after cStart
        int fail;                // 0: no failure
        QStringList shown;
    } cases[] = {
        {"fail at 3", {2, 3}, 3, {"OK", "OK", "Insuceso", "<hidden>", "<hidden>"}},
        {"fail at 1", {}, 1, {"Insuceso", "<hidden>", "<hidden>", "<hidden>", "<hidden>"}},
        {"fail at 5", {2, 3, 4, 5}, 5, {"OK", "OK", "OK", "OK", "Insuceso"}},
        {"clamped", {0, 7}, 0, {"Por favor, espere ...", "", "", "OK", "Por favor, espere ..."}},
    };
    for (const auto& c : cases) {
        TfrmChatCalling window;
        window.cApplySkin(callingSkin());
        window.cStart();
        for (int step : c.steps)
            window.cStep(step);
        if (c.fail) {
            window.cFail(c.fail);
            EXPECT_TRUE(window.btnClose->isVisible()) << c.name;
            // CurrentStep counts from 0, while cStep and cFail count from 1.
            EXPECT_EQ(window.ResultPanels[window.CurrentStep]->palette().color(QPalette::Window), QColor(204, 139, 160)) << c.name;
        }
        EXPECT_EQ(results(window), c.shown) << c.name;
        if (QByteArray(c.name) == "fail at 3")
            window.grab().save(QDir::current().filePath(QStringLiteral("ai_progress_failed.png")));
        if (c.fail) {
            QTest::mouseClick(window.btnClose, Qt::LeftButton);
            EXPECT_FALSE(window.isVisible()) << c.name;
        }
    }
}

TEST(ChatCalling, FinishMarksEveryStepDoneAndCloses)
{
    TfrmChatCalling window;
    window.cApplySkin(callingSkin());
    window.cStart();
    window.cStep(2);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QImage running = window.grab().toImage();
    running.save(QDir::current().filePath(QStringLiteral("ai_progress_running.png")));
    // The running step's result panel carries skin colour 7.
    const QLabel* panel = window.ResultPanels[1];
    // The picture is of the whole window, so the point is mapped from the panel. It lies near the
    // left edge, to meet background rather than text.
    const QPoint inside = panel->mapTo(&window, QPoint(4, panel->height() / 2));
    EXPECT_EQ(QColor(running.pixel(inside)), callingSkin()[6]);
    EXPECT_FALSE(window.btnClose->isVisible());
    // Steps 3 and 4 are skipped, so panel 3 can only get its OK from cFinish.
    window.cStep(5);
    window.cFinish();
    EXPECT_EQ(results(window), (QStringList{"OK", "OK", "OK", "OK", "OK"}));
    EXPECT_FALSE(window.isVisible());
}

// Without cStart, so these texts are there from construction.
TEST(ChatCalling, InterfaceTexts)
{
    TfrmChatCalling window;
    EXPECT_EQ(window.lblTitle->text(),
              QStringLiteral("   C R E A N D O   M O D E L O   R E C O M E N D A D O   P O R   I A"));
    const QStringList steps{QStringLiteral("   Verificando disponibilidad del servicio de IA"),
                            QStringLiteral("   Preparando perfil del consultor y pregunta"),
                            QStringLiteral("   Solicitando una respuesta del servicio de IA"),
                            QStringLiteral("   Leyendo y procesando respuesta del servicio"),
                            QStringLiteral("   Convirtiendo respuesta en modelo VIMO")};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(window.StepPanels[size_t(i)]->text(), steps[i]) << i;
    EXPECT_EQ(window.btnClose->text(), QStringLiteral("Regresar"));
    EXPECT_EQ(window.WaitText, QStringLiteral("Por favor, espere ..."));
}
