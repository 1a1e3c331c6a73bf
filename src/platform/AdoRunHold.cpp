#include "platform/AdoRunHold.h"

#include "platform/AdoError.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"

#include <QFileInfo>
#include <QSqlQuery>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace {

// What a file's holder wrote into it: the number of his work, then his name on a line of its own.
QList<QByteArray> runHoldFileLines(int pFile)
{
    char text[512] = {};
    const ssize_t read = ::pread(pFile, text, sizeof text - 1, 0);
    return read > 0 ? QByteArray(text, int(read)).split('\n') : QList<QByteArray>();
}

// The work a file's holder wrote into it, in the user's words.
QString runHoldFileWork(int pFile)
{
    const QList<QByteArray> lines = runHoldFileLines(pFile);
    bool number = false;
    const int work = lines.isEmpty() ? 0 : lines.front().trimmed().toInt(&number);
    return AdoConnection::cWriterWorkWords(number ? AdoConnection::WriterWork(work) : AdoConnection::WriterWork::Unsaid);
}

// The lock that names the holder of pName.
QString runHoldHolderPrefix(const QString& pName)
{
    return pName + QStringLiteral("@");
}

// Milliseconds of the clock that also runs while the machine sleeps: a laptop woken after an hour
// has not heard from the server for an hour.
qint64 runHoldNowMs()
{
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

std::atomic<int>& runHoldsLeft()
{
    static std::atomic<int> left{0};
    return left;
}

// The owner's wait for the end of the hold's session when it lets the name go: a server that
// answers ends it within a round trip, one that does not leaves it to the keeping thread.
constexpr int kRunHoldLetGoWaitMs = 150;

// The run's connection keeps its idle limit under this key (AdoConnection::cKeepSessionSetting).
const QString kRunHoldIdleKey = QStringLiteral("run-hold-idle");

// A statement of the layer's own on the run's connection, the idle limit's: through the
// connection's runner, so that it waits as any statement does, and runs in a command the user gave
// up as well. Whether it ran.
bool runHoldLayerExec(AdoConnection& pConnection, const QString& pText)
{
    try {
        QSqlDatabase database = pConnection.FLayerDatabase();
        return pConnection.FServerRun(
            [database, pText]() mutable {
                QSqlQuery statement(database);
                return statement.exec(pText);
            },
            true);
    } catch (const AdoError&) {
        return false;
    }
}

bool runHoldPlainName(const QString& pName)
{
    bool plain = !pName.isEmpty();
    for (const QChar c : pName)
        plain = plain && c.unicode() < 128 && (c.isLetterOrNumber() || c == u'_');
    return plain;
}

}  // namespace

// Shared by the owner and the thread that keeps the hold's session alive, so that either may go
// first. Only the thread uses the session once the name is held.
struct AdoRunHold::Keeper
{
    std::mutex Lock;
    std::condition_variable Wake;
    std::condition_variable Ended;
    // The owner lets the name go; the session has ended (let go, or found lost).
    bool Stop = false;
    bool Done = false;
    // The server no longer holds the name for the session.
    bool Lost = false;
    // When the last question that found the name held was sent, by runHoldNowMs.
    qint64 ConfirmedMs = 0;
    // The hold's session as the server numbers it.
    qint64 SessionId = -1;
    int IntervalMs = 0;
    QString Name;
    std::unique_ptr<AdoConnection> Session;

    // The thread's whole life: a question now and then, each of which the server counts as the
    // session's life; then the session's end, which ends its transaction and the names with it.
    void Run()
    {
        // The name is a plain one (letters, digits, '-'): written into the text, the question costs
        // one round trip.
        const QString question =
            QStringLiteral("SELECT IS_USED_LOCK(SHA1(CONCAT(DATABASE(), '.', '%1'))) = CONNECTION_ID()").arg(Name);
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(Lock);
                Wake.wait_for(lock, std::chrono::milliseconds(IntervalMs), [this] { return Stop; });
                if (Stop)
                    break;
            }
            const qint64 sent = runHoldNowMs();
            bool held = false;
            {
                QSqlQuery ask(Session->FLayerDatabase());
                held = ask.exec(question) && ask.next() && ask.value(0).toInt() == 1;
            }
            std::lock_guard<std::mutex> lock(Lock);
            if (!held) {
                // A session that went (the server ended it, the network dropped it) took the name.
                Lost = true;
                break;
            }
            ConfirmedMs = std::max(ConfirmedMs, sent);
        }
        try {
            // The rollback ends the transaction, and the names with it; a session lost meanwhile
            // held them no longer anyway.
            if (Session->InTransaction())
                Session->RollbackTrans();
        } catch (const AdoError&) {
        }
        Session->cClose();
        Session.reset();
        {
            std::lock_guard<std::mutex> lock(Lock);
            Done = true;
            Ended.notify_all();
        }
        --runHoldsLeft();
    }
};

AdoRunHold::AdoRunHold(AdoConnection& pConnection, QString pName, AdoConnection::WriterWork pWork, int pIdleSeconds)
    : mConnection(pConnection), mName(std::move(pName)), mWork(pWork), mIdleSeconds(pIdleSeconds)
{
}

AdoRunHold::~AdoRunHold()
{
    cRelease();
}

int AdoRunHold::cLeftRunning()
{
    return runHoldsLeft().load();
}

int AdoRunHold::cKeepIntervalMs(int pIdleSeconds)
{
    // Several questions within the idle limit, so that one answered late or lost to a moment's
    // silence of the network leaves the hold standing; never more than a few a minute.
    return pIdleSeconds > 0 ? std::clamp(pIdleSeconds * 1000 / 8, 250, 15000) : 30000;
}

int AdoRunHold::cTrustMs(int pIdleSeconds)
{
    // The server ends the session an idle limit after the last question it heard: a window whose
    // commit leaves within this much of the last answer reaches the server before that.
    return pIdleSeconds > 0 ? pIdleSeconds * 1000 - 2 * cKeepIntervalMs(pIdleSeconds) : INT_MAX;
}

QString AdoRunHold::FFileOf(const AdoConnection& pConnection, const QString& pName)
{
    return QFileInfo(pConnection.Server()).absoluteFilePath() + QStringLiteral("-") + pName;
}

void AdoRunHold::cTake(const QString& pHolder, const QString& pWaitWords)
{
    if (mHeld)
        return;
    if (mConnection.Driver() == AdoDriver::MariaDB) {
        auto session = std::make_unique<AdoConnection>();
        session->cCopySettings(mConnection);
        QString problem;
        if (!session->cOpen(&problem))
            throw AdoError(QStringLiteral("AdoRunHold: the session of its own did not open: ") + problem);
        qint64 sessionId = -1, confirmed = 0;
        try {
            // A holder silent this long is taken to be gone: the server ends its session, and
            // the name with it.
            if (mIdleSeconds > 0) {
                AdoQuery idle(session.get());
                idle.SetSQL(QStringLiteral("SET SESSION wait_timeout = %1").arg(mIdleSeconds));
                idle.ExecSQL();
            }
            session->BeginTrans();
            // The holder's name for the others, taken with the run's own in one statement: nobody
            // finds the run held and its holder not yet named.
            session->cSerialiseWriters(mName, QStringLiteral("dbModel"), mWork, pWaitWords,
                                       pHolder.isEmpty() ? QString() : runHoldHolderPrefix(mName) + pHolder);
            // The session's number, which the run's commits ask the server for; the server heard
            // the session then.
            confirmed = runHoldNowMs();
            AdoQuery id(session.get());
            id.SetSQL(QStringLiteral("SELECT CONNECTION_ID()"));
            id.Open();
            sessionId = id.Fields(0)->Value().toLongLong();
            id.Close();
        } catch (...) {
            session->cClose();
            throw;
        }
        auto keeper = std::make_shared<Keeper>();
        keeper->Name = mName;
        keeper->IntervalMs = cKeepIntervalMs(mIdleSeconds);
        keeper->SessionId = sessionId;
        keeper->ConfirmedMs = confirmed;
        keeper->Session = std::move(session);
        ++runHoldsLeft();
        std::thread([keeper] { keeper->Run(); }).detach();
        mKeeper = std::move(keeper);
        mHeld = true;
        mLost = false;
        mConnection.FSetRunHold(this);
        FKeepIdleLimit();
        return;
    }
    if (mConnection.Driver() != AdoDriver::SQLite)
        return;
    const QByteArray path = FFileOf(mConnection, mName).toLocal8Bit();
    const int file = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    // A folder nobody may write in: nobody else holds the name there either.
    if (file < 0)
        return;
    if (::flock(file, LOCK_EX | LOCK_NB) != 0) {
        QString work = runHoldFileWork(file);
        // The holder named, as a wait on a server names him.
        const QList<QByteArray> lines = runHoldFileLines(file);
        if (lines.size() > 1 && !lines.at(1).trimmed().isEmpty())
            work = QStringLiteral("(%1) %2").arg(QString::fromUtf8(lines.at(1)).trimmed(), work);
        ::close(file);
        throw AdoConnection::cWritersBusyError(work);
    }
    // Unwritten (a full disk), the work is told as unsaid.
    QByteArray work = QByteArray::number(int(mWork));
    if (!pHolder.isEmpty())
        work += '\n' + pHolder.toUtf8();
    if (::ftruncate(file, 0) == 0)
        (void)::pwrite(file, work.constData(), size_t(work.size()), 0);
    mFile = file;
    mHeld = true;
}

bool AdoRunHold::cAlive()
{
    if (!mHeld)
        return !mLost;
    // A file's lock lives as long as the program.
    if (!mKeeper)
        return true;
    bool standing = false;
    {
        std::lock_guard<std::mutex> lock(mKeeper->Lock);
        standing = !mKeeper->Lost && runHoldNowMs() - mKeeper->ConfirmedMs < cTrustMs(mIdleSeconds);
    }
    if (!standing) {
        // The connection goes on refusing the run's transactions until its owner ends the run.
        mLost = true;
        FLetGo();
        return false;
    }
    return true;
}

bool AdoRunHold::cLost() const
{
    if (mLost)
        return true;
    if (!mHeld || !mKeeper)
        return false;
    std::lock_guard<std::mutex> lock(mKeeper->Lock);
    return mKeeper->Lost || runHoldNowMs() - mKeeper->ConfirmedMs >= cTrustMs(mIdleSeconds);
}

AdoError AdoRunHold::FLostError(const char* pOperation)
{
    AdoError lost(QStringLiteral("%1: the run's hold of the repository was lost").arg(QLatin1String(pOperation)));
    lost.FSetEnded(true);
    lost.FSetRunHoldLost();
    return lost;
}

void AdoRunHold::FCommitAsked()
{
    // A file's lock lives as long as the program; where nothing is held nothing is asked.
    if ((mHeld && !mKeeper) || (!mHeld && !mLost))
        return;
    bool held = mHeld && cAlive();
    if (held) {
        // The server's own word on the connection that commits, right before its commit: the
        // hold's session holds the name still.
        AdoQuery ask(&mConnection);
        ask.SetSQL(QStringLiteral("SELECT IS_USED_LOCK(SHA1(CONCAT(DATABASE(), '.', :Name)))"));
        ask.ParamByName(QStringLiteral("Name"))->SetValue(mName);
        ask.Open();
        const QVariant holder = ask.Eof() ? QVariant() : ask.Fields(0)->Value();
        ask.Close();
        held = !holder.isNull() && holder.toLongLong() == mKeeper->SessionId;
        if (!held) {
            mLost = true;
            FLetGo();
        }
    }
    if (held)
        return;
    // Nothing of the window stays.
    if (mConnection.InTransaction()) {
        try {
            mConnection.RollbackTrans();
        } catch (const AdoError&) {
            // A session that went took the window with it.
        }
    }
    throw FLostError("CommitTrans");
}

void AdoRunHold::FKeepIdleLimit()
{
    if (mIdleSeconds <= 0 || mConnection.Driver() != AdoDriver::MariaDB || mIdleLimitSet)
        return;
    // Kept by the connection while the run goes on: a session that comes back meanwhile has it too.
    const QString limit = QStringLiteral("SET SESSION wait_timeout = %1").arg(mIdleSeconds);
    runHoldLayerExec(mConnection, limit);
    mConnection.cKeepSessionSetting(kRunHoldIdleKey, limit);
    mIdleLimitSet = true;
}

void AdoRunHold::FEndIdleLimit()
{
    if (!mIdleLimitSet)
        return;
    mIdleLimitSet = false;
    mConnection.cKeepSessionSetting(kRunHoldIdleKey, QString());
    // A session the server ends for its idleness comes back with the server's own limit.
    if (mConnection.cConnected() && !mConnection.cLost())
        runHoldLayerExec(mConnection, QStringLiteral("SET SESSION wait_timeout = @@GLOBAL.wait_timeout"));
}

void AdoRunHold::cRelease()
{
    if (mConnection.FRunHold() == this)
        mConnection.FSetRunHold(nullptr);
    FLetGo();
    FEndIdleLimit();
}

void AdoRunHold::FLetGo()
{
    if (!mHeld)
        return;
    mHeld = false;
    if (mKeeper) {
        const std::shared_ptr<Keeper> keeper = std::move(mKeeper);
        std::unique_lock<std::mutex> lock(keeper->Lock);
        keeper->Stop = true;
        keeper->Wake.notify_all();
        keeper->Ended.wait_for(lock, std::chrono::milliseconds(kRunHoldLetGoWaitMs), [&] { return keeper->Done; });
    }
    if (mFile >= 0) {
        ::flock(mFile, LOCK_UN);
        ::close(mFile);
        mFile = -1;
    }
}

QString AdoRunHold::cHolderOf(AdoConnection& pConnection, const QString& pName, const QString& pTable,
                              const QString& pColumn)
{
    if (pConnection.Driver() == AdoDriver::SQLite) {
        const QByteArray path = FFileOf(pConnection, pName).toLocal8Bit();
        const int file = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        if (file < 0)
            return QString();
        QString holder;
        if (::flock(file, LOCK_SH | LOCK_NB) == 0) {
            ::flock(file, LOCK_UN);
        } else if (errno == EWOULDBLOCK) {
            const QList<QByteArray> lines = runHoldFileLines(file);
            holder = lines.size() > 1 ? QString::fromUtf8(lines.at(1)).trimmed() : QString();
        }
        ::close(file);
        return holder;
    }
    if (pConnection.Driver() != AdoDriver::MariaDB || !runHoldPlainName(pTable) || !runHoldPlainName(pColumn))
        return QString();
    AdoQuery ask(&pConnection);
    ask.SetSQL(QStringLiteral("SELECT %2 FROM %1 WHERE IS_USED_LOCK(SHA1(CONCAT(DATABASE(), '.', :Prefix, %2))) IS NOT NULL")
                   .arg(pTable, pColumn));
    ask.ParamByName(QStringLiteral("Prefix"))->SetValue(runHoldHolderPrefix(pName));
    ask.Open();
    const QString holder = ask.Eof() ? QString() : ask.Fields(0)->AsString();
    ask.Close();
    return holder;
}

QString AdoRunHold::cHolder(AdoConnection& pConnection, const QString& pName)
{
    if (pConnection.Driver() == AdoDriver::MariaDB)
        return pConnection.cWritersHolder(pName);
    if (pConnection.Driver() != AdoDriver::SQLite)
        return QString();
    const QByteArray path = FFileOf(pConnection, pName).toLocal8Bit();
    const int file = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return QString();
    QString work;
    if (::flock(file, LOCK_SH | LOCK_NB) == 0)
        ::flock(file, LOCK_UN);
    else if (errno == EWOULDBLOCK)
        work = runHoldFileWork(file);
    ::close(file);
    return work;
}
