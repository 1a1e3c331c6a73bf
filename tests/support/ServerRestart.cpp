/*
 * Stops a running MariaDB server and starts the same command again from what /proc tells of the
 * process, and runs a separate server for one test through a bash script. serverRestart collects
 * process number, arguments, folder and environment first, since /proc loses them when the process
 * ends; then it shuts down, starts detached and reopens the caller's session. MariaDbOwnServer
 * saves the test variables, overwrites them with what the script prints and puts them back on
 * destruction. Both report a failure as text, empty on success.
 */
#include "support/ServerRestart.h"

#include "platform/AdoConnection.h"
#include "support/TestEnv.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QVariant>

#include <signal.h>

namespace vimotest {

QString serverRestart(AdoConnection& pSession)
{
    QSqlQuery query(pSession.database());
    if (!query.exec(QStringLiteral("SELECT @@pid_file")) || !query.next())
        return QStringLiteral("the server does not say its process");
    QFile pidFile(query.value(0).toString());
    if (!pidFile.open(QIODevice::ReadOnly))
        return QStringLiteral("the server's process file cannot be read: ") + pidFile.fileName();
    // Text that is no number converts to 0, so the check on pid below also turns an empty file
    // away.
    const qint64 pid = QString::fromLatin1(pidFile.readAll()).trimmed().toLongLong();
    QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (pid <= 0 || !commandLine.open(QIODevice::ReadOnly))
        return QStringLiteral("the server is not a process of this machine");
    QStringList arguments;
    // The kernel ends each argument with a zero byte, so the split leaves an empty last part.
    for (const QByteArray& argument : commandLine.readAll().split('\0'))
        if (!argument.isEmpty())
            arguments << QString::fromLocal8Bit(argument);
    const QString folder = QFileInfo(QStringLiteral("/proc/%1/cwd").arg(pid)).symLinkTarget();
    // Its own environment, not this program's: the scratch folders named here go when it ends.
    QProcessEnvironment environment;
    QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
    if (!environ.open(QIODevice::ReadOnly))
        return QStringLiteral("the server's environment cannot be read");
    for (const QByteArray& variable : environ.readAll().split('\0')) {
        // The first equals sign divides name and value: "A=b=c" gives "A" and "b=c".
        const qsizetype equals = variable.indexOf('=');
        if (equals > 0)
            environment.insert(QString::fromLocal8Bit(variable.left(equals)), QString::fromLocal8Bit(variable.mid(equals + 1)));
    }
    if (arguments.isEmpty() || !QFileInfo(arguments.front()).fileName().contains(QStringLiteral("mariadbd")))
        return QStringLiteral("the server's process is not a MariaDB server");
    // The result is not looked at: the end of the process decides, below.
    query.exec(QStringLiteral("SHUTDOWN"));
    QDeadlineTimer down(60000);
    // Signal 0 sends nothing and tells whether the process still exists.
    while (::kill(pid_t(pid), 0) == 0 && !down.hasExpired())
        QTest::qWait(20);
    if (::kill(pid_t(pid), 0) == 0)
        return QStringLiteral("the server did not shut down");
    QProcess server;
    server.setProgram(arguments.front());
    server.setArguments(arguments.mid(1));
    server.setWorkingDirectory(folder);
    server.setProcessEnvironment(environment);
    server.setStandardOutputFile(QProcess::nullDevice());
    server.setStandardErrorFile(QProcess::nullDevice());
    if (!server.startDetached())
        return QStringLiteral("the server did not start again");
    QDeadlineTimer up(60000);
    // The session ended with the old server; opening is tried again until the new one accepts or
    // 60 seconds have passed.
    pSession.cClose();
    while (!pSession.cOpen() && !up.hasExpired())
        QTest::qWait(20);
    return pSession.cConnected() ? QString() : QStringLiteral("the server restarted does not answer");
}

namespace {

const char* const kServerVariables[] = {"VIMO_TEST_MYSQL_HOST",     "VIMO_TEST_MYSQL_PORT",     "VIMO_TEST_MYSQL_USER",
                                        "VIMO_TEST_MYSQL_PASSWORD", "VIMO_TEST_MYSQL_DATABASE", "VIMO_TEST_MYSQL_FILES"};

}  // namespace

MariaDbOwnServer::MariaDbOwnServer()
{
    mScript = QDir(sourceFolder(__FILE__)).filePath(QStringLiteral("../../scripts/mariadb-test-server"));
    // Short, below /tmp: the server's socket lives in it, and a socket's path has 107 bytes at most.
    QTemporaryDir folder(QStringLiteral("/tmp/vimo-own-XXXXXX"));
    if (!folder.isValid() || !QFileInfo::exists(mScript)) {
        mProblem = QStringLiteral("no folder for the server or no script ") + mScript;
        return;
    }
    // The folder has to outlive this local object, so the destructor removes it. After an earlier
    // return mFolder is empty and the destructor stops nothing.
    folder.setAutoRemove(false);
    mFolder = folder.path();
    QProcess start;
    start.start(QStringLiteral("bash"), {mScript, QStringLiteral("start"), mFolder});
    if (!start.waitForFinished(120000) || start.exitCode() != 0) {
        mProblem = QStringLiteral("the server of its own did not start: ") + QString::fromLocal8Bit(start.readAllStandardError());
        return;
    }
    for (const char* name : kServerVariables)
        mBefore[name] = qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray();
    // "export NAME=value" lines.
    for (const QByteArray& line : start.readAllStandardOutput().split('\n')) {
        // For "export VIMO_TEST_MYSQL_PORT=3307" the 7 characters of the prefix go, equals is 20
        // and the value starts at 21.
        const QByteArray assignment = line.trimmed().mid(qsizetype(qstrlen("export ")));
        const qsizetype equals = assignment.indexOf('=');
        if (line.trimmed().startsWith("export ") && equals > 0)
            qputenv(assignment.left(equals).constData(), assignment.mid(equals + 1));
    }
    // The port from before means that the variables still name the earlier server; an unset one
    // counts as 0.
    if (mariaDb().port <= 0 || mariaDb().port == mBefore["VIMO_TEST_MYSQL_PORT"].toInt())
        mProblem = QStringLiteral("the server of its own gave no address");
}

MariaDbOwnServer::~MariaDbOwnServer()
{
    // Empty when the script failed, as nothing was overwritten then; the server's folder is still
    // stopped and removed below.
    for (const auto& [name, value] : mBefore)
        if (value.isNull())
            qunsetenv(name.constData());
        else
            qputenv(name.constData(), value);
    if (mFolder.isEmpty())
        return;
    QProcess stop;
    stop.start(QStringLiteral("bash"), {mScript, QStringLiteral("stop"), mFolder});
    stop.waitForFinished(60000);
    QDir(mFolder).removeRecursively();
}

}  // namespace vimotest
