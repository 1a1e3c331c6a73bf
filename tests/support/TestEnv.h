#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

class QImage;

// What every test executable shares: a private user, scratch folders and the address of the
// private MariaDB server that scripts/test starts.
namespace vimotest {

// How promptly the interface answers during a wait (a beat, a repaint, Cancelar) is measured by the
// wait window's benchmark (bench_wait_window, a release build on a quiet machine). A test shares
// its machine with many others and runs under the sanitizers, so it tells only an interface that
// answers from one that waits on the server, which stood still for the whole stall, the answer
// time-out or the server's lock-wait time-out of fifty seconds.
constexpr qint64 kAnswersWithinMs = 1500;

// The user a test process runs as, made before anything reads a setting or a standard path: its
// own home with configuration, data, cache and state folders, runtime folder, program folder
// (VIMO_HOME) and scratch folder (TMPDIR), all below one folder that goes at the end of the
// process. So no two test processes share a settings file, a lock or a scratch file, and no test
// reads or changes the settings of the person who runs it.
class ProcessUser
{
public:
    ProcessUser();
    ~ProcessUser();
    ProcessUser(const ProcessUser&) = delete;
    ProcessUser& operator=(const ProcessUser&) = delete;

    // Empty when the folders could be made; otherwise what failed.
    QString problem() const { return mProblem; }
    // The folder that holds all of them; empty before one is made.
    static QString root();
    // The variables it set, with their values.
    const std::vector<std::pair<QByteArray, QByteArray>>& variables() const { return mVariables; }

private:
    QByteArray mRoot;
    QString mProblem;
    std::vector<std::pair<QByteArray, QByteArray>> mVariables;
};

// The start of every test program: offscreen unless a platform is named, a user of its own, the C
// locale and the application object named pName; then pRun, whose result it returns (2 when the
// user's folders could not be made).
int runTestProcess(int& argc, char** argv, const QString& pName, const std::function<int(const ProcessUser&)>& pRun);

// Saves a picture for a person to look at into the build folder, in one step: another process
// that reads or writes the same picture at that moment never sees half a file.
bool savePicture(const QImage& pImage, const QString& pPath);

// A new empty folder below the test process's own temporary folder.
QString newTempDir();

// The program folder the tests run against (VIMO_HOME), fresh for each test process.
QString homeDir();

struct MariaDbAddress
{
    bool valid = false;
    QString host;
    int port = 0;
    QString user;
    QString password;
    QString database;
    QString problem;  // why it is not valid
};

// The folder of a test source, from its __FILE__ (which the build writes relative to the
// checkout): where a test keeps its scripts and fixtures.
QString sourceFolder(const char* pFile);

// A text recorded from earlier code and kept beside a test (the file pName of the folder pFolder
// beside the source pFile), which the test compares with what today's code gives. When the
// environment variable pRecordVariable names a folder, pText is written there instead, from
// whatever code is built, and Recorded is true: the caller then compares nothing.
struct ReferenceText
{
    bool Recorded = false;
    QString Text;     // the kept text, when not recording
    QString Problem;  // why it could be neither read nor written
};
ReferenceText referenceText(const char* pFile, const QString& pFolder, const char* pRecordVariable, const QString& pName,
                            const QString& pText);

// The server started by scripts/test. Tests that need it fail (never skip) when it is missing.
MariaDbAddress mariaDb();

// Creates an empty database on the test server and returns its name; empty on failure
// (with the reason in pProblem).
QString createMariaDbDatabase(QString* pProblem = nullptr);

// Drops a database made by createMariaDbDatabase.
void dropMariaDbDatabase(const QString& pName);

}  // namespace vimotest
