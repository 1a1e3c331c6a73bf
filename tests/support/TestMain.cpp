// Entry of every test executable: an offscreen application, a fixed locale and a user of its
// own, so no test depends on the machine it runs on or on the processes beside it.
#include "TestEnv.h"

#include "editor/TfrmModel.h"
#include "editor/kClassUndoStack.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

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
    void OnTestStart(const ::testing::TestInfo&) override
    {
        kClassUndoStack::ChangesFaults.clear();
        TfrmModel::StackingFaults.clear();
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        for (const QString& fault : kClassUndoStack::ChangesFaults)
            ADD_FAILURE() << fault.toStdString();
        kClassUndoStack::ChangesFaults.clear();
        for (const QString& fault : TfrmModel::StackingFaults)
            ADD_FAILURE() << fault.toStdString();
        TfrmModel::StackingFaults.clear();
    }
};

// With VIMO_CASE_CPU set, each case prints the CPU seconds it cost the process and the children
// it waited for, so the cases that make CI long can be found and ranked (wall time hides what
// runs beside them on a loaded machine).
class CaseCpuReport : public ::testing::EmptyTestEventListener
{
public:
    void OnTestStart(const ::testing::TestInfo&) override
    {
        mSelf = seconds(RUSAGE_SELF);
        mChildren = seconds(RUSAGE_CHILDREN);
    }
    void OnTestEnd(const ::testing::TestInfo& pInfo) override
    {
        const double self = seconds(RUSAGE_SELF) - mSelf;
        const double children = seconds(RUSAGE_CHILDREN) - mChildren;
        std::fprintf(stderr, "[ CPU ] %s.%s self %.2f children %.2f\n", pInfo.test_suite_name(), pInfo.name(), self,
                     children);
    }

private:
    static double seconds(int pWho)
    {
        rusage usage{};
        getrusage(pWho, &usage);
        return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
            + static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    }
    double mSelf = 0;
    double mChildren = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    return vimotest::runTestProcess(argc, argv, QStringLiteral("vimo-tests"), [&](const vimotest::ProcessUser& pUser) {
        ::testing::InitGoogleTest(&argc, argv);
        ::testing::UnitTest::GetInstance()->listeners().Append(new UserFoldersGuard(pUser));
        kClassUndoStack::VerifyChanges = true;
        TfrmModel::VerifyStacking = true;
        ::testing::UnitTest::GetInstance()->listeners().Append(new UndoChangesCheck);
        if (std::getenv("VIMO_CASE_CPU"))
            ::testing::UnitTest::GetInstance()->listeners().Append(new CaseCpuReport);
        return RUN_ALL_TESTS();
    });
}
