/*
 * Forks a child that runs the work and sends its result back through a pipe, while the parent
 * reads against a deadline. The first line sent is the child's starting memory in kB, and
 * everything after it is the text. Once the pipe ends or the child is killed, the parent reaps it
 * and fills in times, memory and status.
 */
#include "support/ChildRun.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vimotest {

namespace {

// The resident memory of this process now, from /proc (kB).
long childRunResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

bool childRunWriteAll(int pFd, const QByteArray& pBytes)
{
    qsizetype done = 0;
    // A write to a pipe may take fewer bytes than offered or be interrupted by a signal, so the
    // rest is offered again.
    while (done < pBytes.size()) {
        const ssize_t n = ::write(pFd, pBytes.constData() + done, size_t(pBytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

}  // namespace

ChildRun runInChild(const std::function<QString()>& pWork, int pKillAfterSeconds)
{
    ChildRun run;
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return run;
    QElapsedTimer clock;
    clock.start();
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return run;
    }
    // The child must leave through _exit: returning would carry on the caller's test in a second
    // process, and a normal exit would run the exit handlers inherited from the parent.
    if (child == 0) {
        ::close(pipeFds[0]);
        const long start = childRunResidentKb();
        QString text;
        // An exception becomes ordinary text and the exit code can still be 0, so Finished alone
        // does not tell that the work succeeded.
        try {
            text = pWork();
        } catch (...) {
            text = QStringLiteral("exception left the work");
        }
        const QByteArray bytes = QByteArray::number(qlonglong(start)) + '\n' + text.toUtf8();
        const bool written = childRunWriteAll(pipeFds[1], bytes);
        ::close(pipeFds[1]);
        ::_exit(written ? 0 : 3);
    }
    ::close(pipeFds[1]);
    // The parent has closed its own write end, so read reports the end once the child's end
    // closes, also after a crash.
    QByteArray received;
    const qint64 deadline = qint64(pKillAfterSeconds) * 1000;
    for (;;) {
        const qint64 left = deadline - clock.elapsed();
        if (left <= 0) {
            ::kill(child, SIGKILL);
            run.Killed = true;
            break;
        }
        pollfd wait{pipeFds[0], POLLIN, 0};
        // Waits at most one second at a time, then the deadline is checked again.
        const int ready = ::poll(&wait, 1, int(qMin<qint64>(left, 1000)));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            continue;
        char buffer[65536];
        const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        received.append(buffer, n);
    }
    ::close(pipeFds[0]);
    rusage usage{};
    // Reaps the child, killed or not, and gets the resource usage of this child alone.
    while (::wait4(child, &run.Status, 0, &usage) < 0 && errno == EINTR) {
    }
    run.Seconds = clock.elapsed() / 1000.0;
    run.PeakKb = usage.ru_maxrss;
    run.Finished = !run.Killed && WIFEXITED(run.Status) && WEXITSTATUS(run.Status) == 0;
    // Only the first newline separates, so the text may hold more. Without one, StartKb stays 0
    // and Text empty.
    const qsizetype line = received.indexOf('\n');
    if (line >= 0) {
        run.StartKb = received.left(line).toLong();
        run.Text = QString::fromUtf8(received.mid(line + 1));
    }
    return run;
}

}  // namespace vimotest
