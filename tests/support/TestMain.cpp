// Entry of every test executable: an offscreen application, a fixed locale and a user of its
// own, so no test depends on the machine it runs on or on the processes beside it.
#include "TestEnv.h"

#include "editor/kClassUndoStack.h"

#include <gtest/gtest.h>

// Qt keeps some allocations until the process ends; leak reports would fail every test, and the
// test list that CTest reads at start, so the sanitizer build leaves leak checking off. The
// quarantine holds freed memory back from reuse so that a use after free is caught: 32 MB of the
// latest frees still covers what the step under test freed, while the default 256 MB made every
// process touch fresh pages for each allocation, a fifth of the test run spent in page faults.
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0:quarantine_size_mb=32";
}

namespace {

// A test that points a user folder elsewhere and leaves it so sends every later test of the
// process there: it fails, and the folder is given back.
class UserFoldersGuard : public ::testing::EmptyTestEventListener
{
public:
    explicit UserFoldersGuard(const vimotest::ProcessUser& pUser) : mUser(pUser) {}

    void OnTestEnd(const ::testing::TestInfo&) override
    {
        for (const auto& [name, value] : mUser.variables()) {
            const QByteArray now = qgetenv(name.constData());
            EXPECT_EQ(now.toStdString(), value.toStdString()) << name.constData() << " was left changed";
            if (now != value)
                qputenv(name.constData(), value);
        }
    }

private:
    const vimotest::ProcessUser& mUser;
};

// Every undo snapshot a test takes is also taken by a look at every control: a snapshot kept
// from the window's change log that differs from it fails the test.
class UndoChangesCheck : public ::testing::EmptyTestEventListener
{
public:
    void OnTestStart(const ::testing::TestInfo&) override { kClassUndoStack::ChangesFaults.clear(); }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        for (const QString& fault : kClassUndoStack::ChangesFaults)
            ADD_FAILURE() << fault.toStdString();
        kClassUndoStack::ChangesFaults.clear();
    }
};

}  // namespace

int main(int argc, char** argv)
{
    return vimotest::runTestProcess(argc, argv, QStringLiteral("vimo-tests"), [&](const vimotest::ProcessUser& pUser) {
        ::testing::InitGoogleTest(&argc, argv);
        ::testing::UnitTest::GetInstance()->listeners().Append(new UserFoldersGuard(pUser));
        kClassUndoStack::VerifyChanges = true;
        ::testing::UnitTest::GetInstance()->listeners().Append(new UndoChangesCheck);
        return RUN_ALL_TESTS();
    });
}
