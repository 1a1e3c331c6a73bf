#pragma once

// What the tests of a command that waits in the wait window ("Operación en espera") look at as a
// person does: how long the interface thread leaves a beat of his unanswered, the seconds the
// window counts, and the ribbon's buttons he clicks.
#include "app/FormMDI.h"
#include "core/FormWriterWait.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QProcess>
#include <QProcessEnvironment>
#include <QElapsedTimer>
#include <QEvent>
#include <QMetaObject>
#include <QObject>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace vimotest {

// Beats sent from a thread of the test to the interface thread every 10 ms, as a person's clicks
// and the window system's repaints reach it: for each beat, how long the interface thread took to
// run it.
class InterfaceHeartbeat
{
public:
    InterfaceHeartbeat()
    {
        mClock.start();
        mThread = std::thread([this] {
            while (!mStop.load()) {
                std::size_t beat = 0;
                {
                    std::lock_guard<std::mutex> lock(mLock);
                    beat = mBeats.size();
                    mBeats.emplace_back(mClock.elapsed(), -1);
                }
                QMetaObject::invokeMethod(
                    &mContext,
                    [this, beat] {
                        std::lock_guard<std::mutex> lock(mLock);
                        mBeats[beat].second = mClock.elapsed();
                    },
                    Qt::QueuedConnection);
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
    }
    ~InterfaceHeartbeat()
    {
        mStop = true;
        mThread.join();
    }
    InterfaceHeartbeat(const InterfaceHeartbeat&) = delete;
    InterfaceHeartbeat& operator=(const InterfaceHeartbeat&) = delete;
    // Milliseconds on the heartbeat's clock.
    qint64 now() const { return mClock.elapsed(); }
    // The longest a beat sent from pFrom to pTo waited for the interface thread (one not run yet
    // counts until now); -1 when none was sent then.
    qint64 longestBetween(qint64 pFrom, qint64 pTo) const
    {
        std::lock_guard<std::mutex> lock(mLock);
        qint64 longest = -1;
        for (const auto& [sent, ran] : mBeats)
            if (sent >= pFrom && sent <= pTo)
                longest = std::max(longest, (ran >= 0 ? ran : now()) - sent);
        return longest;
    }
    // Beats the interface thread ran.
    std::size_t beats() const
    {
        std::lock_guard<std::mutex> lock(mLock);
        return std::size_t(std::count_if(mBeats.begin(), mBeats.end(), [](const auto& pBeat) { return pBeat.second >= 0; }));
    }

private:
    QElapsedTimer mClock;
    QObject mContext;
    mutable std::mutex mLock;
    // When each beat was sent and when it ran (-1: not yet).
    std::vector<std::pair<qint64, qint64>> mBeats;
    std::atomic<bool> mStop{false};
    std::thread mThread;
};

// Runs pWhile on the event loop once the wait window shows (a command's wait takes the events),
// at every poll until it returns true; the poll ends with it.
inline void onWaitWindow(const std::function<bool(TfrmWriterWait&)>& pWhile)
{
    auto* poll = new QTimer;
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, pWhile] {
        TfrmWriterWait* window = kfgWriterWaitWindow();
        if (!window || !window->isVisible() || !pWhile(*window))
            return;
        poll->stop();
        poll->deleteLater();
    });
    poll->start();
}

// Clicks "Cancelar" in the wait window, as the user does, once it has counted pSeconds of its
// wait; *pClicked tells that it did.
inline void cancelWaitWindowAt(int pSeconds, bool* pClicked)
{
    *pClicked = false;
    const QString seconds = QStringLiteral("(%1 s)").arg(pSeconds);
    onWaitWindow([seconds, pClicked](TfrmWriterWait& pWait) {
        if (!pWait.lblWork->text().contains(seconds))
            return false;
        QTest::mouseClick(pWait.btnCancel, Qt::LeftButton);
        *pClicked = true;
        return true;
    });
}

// Counts the wait window's showings, as the window system sees them.
class WaitShowings : public QObject
{
public:
    WaitShowings() { qApp->installEventFilter(this); }
    ~WaitShowings() override { qApp->removeEventFilter(this); }
    int Shown = 0;

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::Show && pWatched->objectName() == QStringLiteral("frmWriterWait"))
            ++Shown;
        return false;
    }
};

// What the event loop does once the command a click ran has returned to it: a command's wait
// window stays through all its statements and goes when the loop takes its next event.
inline void commandReturnedToTheLoop()
{
    QCoreApplication::sendPostedEvents();
}

// The seconds the wait window's text counts, -1 when it shows none.
inline int waitWindowCounted(const QString& pText)
{
    static const QRegularExpression count(QStringLiteral("\\((\\d+) s\\)"));
    const QRegularExpressionMatch match = count.match(pText);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// Whether pText counts the seconds of a wait that has lasted from pAtLeastMs to pAtMostMs: the
// window is told the whole seconds once a second, so it may still say the second before, and a
// look a little late may find the next.
inline ::testing::AssertionResult countsSeconds(const QString& pText, qint64 pAtLeastMs, qint64 pAtMostMs)
{
    const int counted = waitWindowCounted(pText);
    const qint64 low = pAtLeastMs / 1000 - 1, high = pAtMostMs / 1000 + 1;
    if (counted >= low && counted <= high)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "counts " << counted << " s after " << pAtLeastMs << "-" << pAtMostMs
                                         << " ms of waiting: " << pText.toStdString();
}

// The ribbon's button of the action, its tab shown; null when the ribbon has none.
inline QToolButton* ribbonButton(TfrmMDI& pWindow, const char* pAction)
{
    QAction* action = pWindow.cAction(QLatin1String(pAction));
    for (QToolButton* button : pWindow.findChildren<QToolButton*>())
        if (button->defaultAction() == action) {
            for (int tab = 0; tab < 10 && !button->isVisible(); ++tab) {
                pWindow.FSelectMenuTab(tab);
                QApplication::processEvents();
            }
            return button;
        }
    return nullptr;
}


// What a child run of a close test left: whether it ended well, the report it wrote, and the end
// of its output.
struct CloseChildRun
{
    bool EndedWell = false;
    QString Report;
    QString Output;
};

// Runs pTest, a disabled test of this executable, in a process of its own (settings and scratch
// folders of its own, its one test whatever shard CTest runs here), told pCase through
// pCaseVariable and the file to report to through pReportVariable.
inline CloseChildRun runCloseChild(const QString& pTest, const QString& pReportVariable, const QString& pCaseVariable,
                                   int pCase)
{
    const QString report = newTempDir() + QStringLiteral("/close-report");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("VIMO_HOME"));
    for (const char* name : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE", "GTEST_OUTPUT"})
        environment.remove(QLatin1String(name));
    environment.insert(pReportVariable, report);
    environment.insert(pCaseVariable, QString::number(pCase));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.setStandardOutputFile(report + QStringLiteral(".out"));
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=") + pTest});
    const bool finished = child.waitForFinished(120000);
    if (!finished) {
        child.kill();
        child.waitForFinished(5000);
    }
    CloseChildRun run;
    run.EndedWell = finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
    QFile file(report);
    if (file.open(QIODevice::ReadOnly))
        run.Report = QString::fromUtf8(file.readAll());
    QFile output(report + QStringLiteral(".out"));
    if (output.open(QIODevice::ReadOnly))
        run.Output = QString::fromUtf8(output.readAll().right(3000));
    return run;
}


// The child's side: runs pCase and writes what it answers (or the exception it threw) to the file
// pReportVariable names.
inline void reportFromCloseChild(const QString& pReportVariable, const std::function<QString()>& pCase)
{
    const QString report = qEnvironmentVariable(pReportVariable.toUtf8().constData());
    ASSERT_FALSE(report.isEmpty()) << "run by the close test only";
    QString text;
    try {
        text = pCase();
    } catch (const std::exception& error) {
        text = QString::fromUtf8(error.what());
    }
    QFile file(report);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

}  // namespace vimotest
