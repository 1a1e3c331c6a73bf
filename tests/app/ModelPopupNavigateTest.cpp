// The object pop-up's entries that leave the open model: the sub-level and the other occurrences
// of an object open through the main window, which replaces the model window once the entry's
// own handler has returned.
#include "ModelOpenWorld.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

namespace modelopentest {
namespace {

// Triggers the entries' actions on a real model window and checks which model the main window
// holds afterwards. SetUp opens M1 by clicks for user ana in a new SQLite world, and both tests
// start from that window. After a trigger, processEvents lets the pending replacement run; the
// window must then be fetched again through Env.first().model(), because the earlier pointer may
// no longer be valid.
class ModelPopupNavigate : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString problem = Env.create(QStringLiteral("ana"), QStringLiteral("pc-ana"));
        ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
        ASSERT_TRUE(Env.first().openByClicks(QStringLiteral("M1")));
        ASSERT_NE(Env.first().model(), nullptr);
    }

    // Null when the window has no occurrence with this ID, so callers assert on the result before
    // using it.
    comTObj* occurrence(TfrmModel* pWindow, const QString& pOccID)
    {
        for (comTObj* object : pWindow->cObjects())
            if (object->cObjectOccID == pOccID)
                return object;
        return nullptr;
    }

    World Env{Backend::SQLite};
};

TEST_F(ModelPopupNavigate, SublevelEntryOpensTheChildModel)
{
    TfrmModel* window = Env.first().model();
    comTObj* task = occurrence(window, QStringLiteral("STASK1"));
    ASSERT_NE(task, nullptr);
    // The action takes no argument: its target has to come from CurrentObject, so the child link
    // and the current object are both set before the trigger.
    task->cChildModelID = QStringLiteral("M2");
    window->CurrentObject = task;
    window->actModelOpenChild->trigger();
    // The window stays until its handler has returned.
    EXPECT_EQ(Env.first().model(), window);
    QCoreApplication::processEvents();
    TfrmModel* opened = Env.first().model();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->ModelID, QStringLiteral("M2"));
    EXPECT_EQ(Env.lockRow(QStringLiteral("M1")).left(1), QStringLiteral("0")) << "the parent was closed";
}

TEST_F(ModelPopupNavigate, OccurrenceEntryOpensTheModelAndSelectsTheOccurrence)
{
    // Puts an occurrence of OTASK1 on M2, giving the menu a target outside the open model.
    ASSERT_TRUE(kfgInsertObjOcc(&Env.first().services().qryMain, QStringLiteral("STASK1-M2"), 190,
                                QStringLiteral("OTASK1"), QStringLiteral("M2"), 600, 400, 160, 80, 0, 0, 0, 0,
                                QStringLiteral("ana"), QStringLiteral("pc-ana"), 0, 0));
    TfrmModel* window = Env.first().model();
    ASSERT_TRUE(window->FOccurrenceMenuBuild(QStringLiteral("OTASK1"), QStringLiteral("STASK1")));
    QAction* entry = nullptr;
    // The two leading spaces are part of the match; entry stays null if no action fits.
    for (QAction* candidate : window->mnuOccurrences->actions())
        if (candidate->text().startsWith(QStringLiteral("  Returns")))
            entry = candidate;
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    QCoreApplication::processEvents();
    TfrmModel* opened = Env.first().model();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->ModelID, QStringLiteral("M2"));
    comTObj* target = occurrence(opened, QStringLiteral("STASK1-M2"));
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(target->cSelected());
}

}  // namespace
}  // namespace modelopentest
