// Entry of every test executable: an offscreen application, a fixed locale and a fresh
// program folder, so no test depends on the machine it runs on.
#include "TestEnv.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>
#include <QTemporaryDir>

// Qt keeps some allocations until the process ends; leak reports would fail every test, and the
// test list that CTest reads at start, so the sanitizer build leaves leak checking off. The
// quarantine holds freed memory back from reuse so that a use after free is caught: 32 MB of the
// latest frees still covers what the step under test freed, while the default 256 MB made every
// process touch fresh pages for each allocation, a fifth of the test run spent in page faults.
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0:quarantine_size_mb=32";
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("VIMO_HOME", home.path().toLocal8Bit());
    QLocale::setDefault(QLocale::c());

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vimo-tests"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
