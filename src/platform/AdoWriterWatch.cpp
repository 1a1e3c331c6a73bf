#include "platform/AdoWriterWatch.h"

#include <mysql.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>

namespace {

// A failed session is begun again after this pause, so a server that refuses at once is not
// asked in a tight loop.
constexpr int kWatchRetryMs = 200;

short watchPollEvents(int pStatus)
{
    short events = 0;
    if (pStatus & MYSQL_WAIT_READ)
        events |= POLLIN;
    if (pStatus & MYSQL_WAIT_WRITE)
        events |= POLLOUT;
    if (pStatus & MYSQL_WAIT_EXCEPT)
        events |= POLLPRI;
    return events;
}

// The server's own numbers are below 2000; the client library's (a network that does not
// answer, a connection refused) from 2000 on.
bool watchRefusedByServer(unsigned int pError)
{
    return pError > 0 && pError < 2000;
}

}  // namespace

AdoWriterWatch::AdoWriterWatch(const Settings& pSettings, const QStringList& pNames, int pIntervalMs)
    : mSettings(pSettings), mNames(pNames), mIntervalMs(pIntervalMs), mHeld(size_t(pNames.size()), true)
{
    mClock.start();
}

AdoWriterWatch::~AdoWriterWatch()
{
    FFail(false);
}

qint64 AdoWriterWatch::cSilentMs() const
{
    return std::max(mSilentSince < 0 ? 0 : mClock.elapsed() - mSilentSince, mLastRoundMs);
}

void AdoWriterWatch::FSilentFrom()
{
    if (mSilentSince < 0)
        mSilentSince = mClock.elapsed();
}

void AdoWriterWatch::FAnswered()
{
    mLastRoundMs = mSilentSince < 0 ? 0 : mClock.elapsed() - mSilentSince;
    mSilentSince = -1;
}

int AdoWriterWatch::FSocket() const
{
    if (!mMysql)
        return -1;
    const my_socket socket = mysql_get_socket(mMysql);
    return socket == my_socket(-1) ? -1 : int(socket);
}

void AdoWriterWatch::FFail(bool pRefusedByServer)
{
    if (mMysql) {
        // Shut first: the close then sends its goodbye into a socket that takes nothing, instead
        // of waiting on a network that does not answer.
        if (const int socket = FSocket(); socket >= 0)
            ::shutdown(socket, SHUT_RDWR);
        mysql_close(mMysql);
        mMysql = nullptr;
    }
    mRefused = pRefusedByServer;
    ++mFailures;
    // A statement of the caller's that got no answer goes again on the next session.
    if (mOnce == Once::Sent)
        mOnce = Once::Pending;
    mStep = Step::Closed;
    mStatus = 0;
    mNextAt = mClock.elapsed() + kWatchRetryMs;
}

void AdoWriterWatch::FBeginConnect()
{
    mMysql = mysql_init(nullptr);
    if (!mMysql) {
        mNextAt = mClock.elapsed() + kWatchRetryMs;
        return;
    }
    mysql_options(mMysql, MYSQL_OPT_NONBLOCK, nullptr);
    const unsigned int connect = unsigned(std::max(1, mSettings.ConnectSeconds));
    mysql_options(mMysql, MYSQL_OPT_CONNECT_TIMEOUT, &connect);
    mysql_options(mMysql, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    FSilentFrom();
    mStep = Step::Connecting;
    mStepSince = mWaitSince = mClock.elapsed();
    // The library reads these while the connection goes on, past this call.
    mHost = mSettings.Host.toUtf8();
    mUser = mSettings.User.toUtf8();
    mPassword = mSettings.Password.toUtf8();
    mDatabase = mSettings.Database.toUtf8();
    MYSQL* connected = nullptr;
    mStatus = mysql_real_connect_start(&connected, mMysql, mHost.constData(), mUser.constData(), mPassword.constData(),
                                       mDatabase.constData(), unsigned(std::max(0, mSettings.Port)), nullptr, 0);
    if (mStatus == 0) {
        if (!connected) {
            FFail(watchRefusedByServer(mysql_errno(mMysql)));
            return;
        }
        mStep = Step::Idle;
        mNextAt = mClock.elapsed();
    }
}

void AdoWriterWatch::FAsk()
{
    // Asked about no names, the question only wants an answer.
    if (mNames.isEmpty()) {
        FSend(QByteArrayLiteral("SELECT 1"));
        return;
    }
    // The names are the program's own (fixed words and ids); quoted by the library all the same.
    QByteArray sql("SELECT ");
    for (int i = 0; i < mNames.size(); ++i) {
        const QByteArray name = mNames[i].toUtf8();
        QByteArray quoted(name.size() * 2 + 1, '\0');
        const unsigned long length = mysql_real_escape_string(mMysql, quoted.data(), name.constData(), (unsigned long)name.size());
        quoted.truncate(qsizetype(length));
        if (i > 0)
            sql += ", ";
        sql += "IS_USED_LOCK(SHA1(CONCAT(DATABASE(), '.', '" + quoted + "')))";
    }
    FSend(sql);
}

void AdoWriterWatch::cSendOnce(const QByteArray& pStatement)
{
    mOnceStatement = pStatement;
    mOnce = Once::Pending;
}

void AdoWriterWatch::FSendOnce()
{
    mOnce = Once::Sent;
    FSend(mOnceStatement);
}

void AdoWriterWatch::FSend(const QByteArray& pStatement)
{
    mQuestion = pStatement;
    FSilentFrom();
    mStep = Step::Asking;
    mStepSince = mWaitSince = mClock.elapsed();
    int failed = 0;
    mStatus = mysql_real_query_start(&failed, mMysql, mQuestion.constData(), (unsigned long)mQuestion.size());
    if (mStatus == 0 && failed != 0)
        FRefused();
}

void AdoWriterWatch::FRefused()
{
    // The server's own refusal of the caller's statement is its answer to it; anything else ends
    // the session.
    if (mOnce == Once::Sent && watchRefusedByServer(mysql_errno(mMysql))) {
        mOnce = Once::Answered;
        FAnswered();
        mStep = Step::Idle;
        mStatus = 0;
        mNextAt = mClock.elapsed() + mIntervalMs;
        return;
    }
    FFail(false);
}

int AdoWriterWatch::FReady() const
{
    const int socket = FSocket();
    int ready = 0;
    if (socket >= 0 && watchPollEvents(mStatus) != 0) {
        pollfd wait{socket, watchPollEvents(mStatus), 0};
        if (::poll(&wait, 1, 0) > 0) {
            if (wait.revents & POLLIN)
                ready |= MYSQL_WAIT_READ;
            if (wait.revents & POLLOUT)
                ready |= MYSQL_WAIT_WRITE;
            if (wait.revents & POLLPRI)
                ready |= MYSQL_WAIT_EXCEPT;
            // A closed or failed socket: the library learns it by reading.
            if (wait.revents & (POLLERR | POLLHUP | POLLNVAL))
                ready |= mStatus & (MYSQL_WAIT_READ | MYSQL_WAIT_WRITE);
        }
    }
    if (ready == 0 && (mStatus & MYSQL_WAIT_TIMEOUT) && mMysql
        && mClock.elapsed() - mWaitSince >= qint64(mysql_get_timeout_value_ms(mMysql)))
        ready = MYSQL_WAIT_TIMEOUT;
    return ready;
}

bool AdoWriterWatch::FTakeAnswer(st_mysql_res* pResult)
{
    if (mOnce == Once::Sent) {
        // Whatever it holds (a statement that gives no rows gives no result).
        const bool lost = !pResult && mysql_errno(mMysql) != 0;
        if (pResult)
            mysql_free_result(pResult);
        if (lost) {
            FRefused();
            return mStep != Step::Closed;
        }
        mOnce = Once::Answered;
        FAnswered();
        mStep = Step::Idle;
        mNextAt = mClock.elapsed() + mIntervalMs;
        return true;
    }
    MYSQL_ROW row = pResult ? mysql_fetch_row(pResult) : nullptr;
    const bool whole = row && (mNames.isEmpty() || mysql_num_fields(pResult) == unsigned(mNames.size()));
    if (whole)
        for (int i = 0; i < mNames.size(); ++i)
            mHeld[size_t(i)] = row[i] != nullptr;
    if (pResult)
        mysql_free_result(pResult);
    if (!whole) {
        FFail(false);
        return false;
    }
    ++mAnswers;
    FAnswered();
    mStep = Step::Idle;
    mNextAt = mClock.elapsed() + mIntervalMs;
    return true;
}

void AdoWriterWatch::cStep()
{
    for (;;) {
        const qint64 now = mClock.elapsed();
        switch (mStep) {
        case Step::Closed:
            if (now < mNextAt)
                return;
            FBeginConnect();
            if (mStep == Step::Closed)
                return;
            continue;
        case Step::Idle:
            if (mOnce == Once::Pending) {
                FSendOnce();
            } else {
                if (now < mNextAt)
                    return;
                FAsk();
            }
            if (mStep == Step::Closed)
                return;
            continue;
        case Step::Connecting:
        case Step::Asking:
        case Step::Reading:
            break;
        }
        // The bounds of the step under way: past them the session is begun again.
        const qint64 bound = mStep == Step::Connecting ? qint64(std::max(1, mSettings.ConnectSeconds)) * 1000
                                                        : qint64(mSettings.AnswerSeconds) * 1000;
        if (bound > 0 && now - mStepSince > bound) {
            FFail(false);
            return;
        }
        if (mStatus != 0) {
            const int ready = FReady();
            if (ready == 0)
                return;
            mWaitSince = now;
            switch (mStep) {
            case Step::Connecting: {
                MYSQL* connected = nullptr;
                mStatus = mysql_real_connect_cont(&connected, mMysql, ready);
                if (mStatus != 0)
                    continue;
                if (!connected) {
                    FFail(watchRefusedByServer(mysql_errno(mMysql)));
                    return;
                }
                mStep = Step::Idle;
                mRefused = false;
                // A connection is an answer too: the server is there.
                FAnswered();
                mNextAt = now;
                continue;
            }
            case Step::Asking: {
                int failed = 0;
                mStatus = mysql_real_query_cont(&failed, mMysql, ready);
                if (mStatus != 0)
                    continue;
                if (failed != 0) {
                    FRefused();
                    if (mStep == Step::Closed)
                        return;
                    continue;
                }
                break;
            }
            case Step::Reading: {
                MYSQL_RES* result = nullptr;
                mStatus = mysql_store_result_cont(&result, mMysql, ready);
                if (mStatus != 0)
                    continue;
                if (!FTakeAnswer(result))
                    return;
                continue;
            }
            case Step::Closed:
            case Step::Idle: return;
            }
        }
        // The question went through and its answer is there: its rows are read next.
        if (mStep == Step::Asking) {
            mStep = Step::Reading;
            mWaitSince = now;
            MYSQL_RES* result = nullptr;
            mStatus = mysql_store_result_start(&result, mMysql);
            if (mStatus == 0 && !FTakeAnswer(result))
                return;
            continue;
        }
        return;
    }
}

void AdoWriterWatch::cWaitReady(int pMilliseconds) const
{
    const int socket = FSocket();
    const short events = watchPollEvents(mStatus);
    if (socket < 0 || events == 0 || mStep == Step::Idle || mStep == Step::Closed) {
        pollfd none{-1, 0, 0};
        ::poll(&none, 0, pMilliseconds);
        return;
    }
    pollfd wait{socket, events, 0};
    ::poll(&wait, 1, pMilliseconds);
}
