// Every place the program keeps user-level state lies in the test process's own folder, so no
// two test processes share a settings file or a lock, and no test touches the settings of the
// person who runs it.
#include "app/kClassSingleInstance.h"
#include "repository/kClassEncryptation.h"
#include "support/TestEnv.h"
#include "util/kfgFolders.h"
#include "util/kfgSettings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <pwd.h>
#include <unistd.h>

// Compares each path, as text, with the root that the test support reports. A new place for
// user-level state needs its own row in the table, or nothing here watches it.
TEST(ProcessUser, EveryUserLevelPlaceIsInTheProcesssOwnFolder)
{
    const QString root = vimotest::ProcessUser::root();
    ASSERT_FALSE(root.isEmpty());
    // The account database is asked by user id because QDir::homePath() follows the HOME variable,
    // which the table below expects to point inside the test folder, so it cannot tell where the
    // real home is.
    const passwd* account = ::getpwuid(::getuid());
    ASSERT_NE(account, nullptr);
    const QString realHome = QDir::cleanPath(QString::fromLocal8Bit(account->pw_dir));
    // The added slash ends the comparison at a folder boundary: with the home /home/ana, a root of
    // /home/anabel/t does not count as inside it.
    EXPECT_FALSE(root.startsWith(realHome + u'/')) << root.toStdString();

    const struct
    {
        const char* what;
        QString path;
    } places[] = {
        {"registry file (start counters)", kfgRegistryFileName()},
        {"program folder", kfgProgramFolder()},
        {"settings file with the last paths", kfgIniFileName()},
        {"built-in secrets", QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("VIMO"),
                                       QStringLiteral("VIMO")).fileName()},
        {"cipher table", kClassEncryptation::cCipherSettingsFile()},
        {"file dialog history", QSettings(QSettings::UserScope, QStringLiteral("QtProject")).fileName()},
        {"single-instance lock", kClassSingleInstance::cLockFilePath(kfgProgramFolder())},
        {"home", QDir::homePath()},
        {"temporary folder", QDir::tempPath()},
        {"scratch folder", vimotest::newTempDir()},
        {"configuration", QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)},
        {"application configuration", QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)},
        {"data", QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)},
        {"application data", QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)},
        {"cache", QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)},
        {"runtime", QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)},
    };
    // cleanPath folds ".." and drops a trailing slash, so root/../x fails and so does the root
    // itself. EXPECT lets the loop go on, so one run names every misplaced path.
    for (const auto& place : places)
        EXPECT_TRUE(QDir::cleanPath(place.path).startsWith(root + u'/')) << place.what << ": " << place.path.toStdString();

    // Qt takes a runtime folder only when nobody else may enter it.
    const QFileInfo runtime(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation));
    // The mask leaves out the owner's bits: mode 0700 gives the empty set, while 0750 leaves
    // ReadGroup and ExeGroup and fails.
    EXPECT_EQ(runtime.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                       | QFile::WriteOther | QFile::ExeOther),
              QFile::Permissions());
}
