#include "platform/AdoRunHold.h"

#include "platform/AdoError.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"

#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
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

bool runHoldPlainName(const QString& pName)
{
    bool plain = !pName.isEmpty();
    for (const QChar c : pName)
        plain = plain && c.unicode() < 128 && (c.isLetterOrNumber() || c == u'_');
    return plain;
}

}  // namespace

AdoRunHold::AdoRunHold(AdoConnection& pConnection, QString pName, AdoConnection::WriterWork pWork, int pIdleSeconds)
    : mConnection(pConnection), mName(std::move(pName)), mWork(pWork), mIdleSeconds(pIdleSeconds)
{
}

AdoRunHold::~AdoRunHold()
{
    cRelease();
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
        } catch (...) {
            session->cClose();
            throw;
        }
        mSession = std::move(session);
        mHeld = true;
        mLost = false;
        mShown.start();
        mConnection.FSetRunHold(this);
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
    if (!mHeld || !mSession)
        return !mLost;
    // Often enough for any idle limit of a minute or more, at one round trip.
    constexpr qint64 kShowMs = 2000;
    if (mShown.isValid() && mShown.elapsed() < kShowMs)
        return true;
    bool held = false;
    try {
        AdoQuery ask(mSession.get());
        ask.SetSQL(QStringLiteral("SELECT IS_USED_LOCK(SHA1(CONCAT(DATABASE(), '.', :Name))) = CONNECTION_ID()"));
        ask.ParamByName(QStringLiteral("Name"))->SetValue(mName);
        ask.Open();
        held = !ask.Eof() && ask.Fields(0)->AsInteger() == 1;
        ask.Close();
    } catch (const AdoError& error) {
        // The user gave the run up in the wait: it ends as given up, its hold kept to the end.
        if (error.rowWaitGivenUp())
            throw;
        // A session that went took the name with it.
        held = false;
    }
    mShown.start();
    if (!held) {
        // The connection goes on refusing the run's transactions until its owner ends the run.
        mLost = true;
        FLetGo();
    }
    return held;
}

void AdoRunHold::cRelease()
{
    if (mConnection.FRunHold() == this)
        mConnection.FSetRunHold(nullptr);
    FLetGo();
}

void AdoRunHold::FLetGo()
{
    if (!mHeld)
        return;
    mHeld = false;
    if (mSession) {
        // The rollback ends the transaction, and the names with it; a session lost meanwhile
        // held them no longer anyway.
        try {
            if (mSession->InTransaction())
                mSession->RollbackTrans();
        } catch (const AdoError&) {
        }
        mSession->cClose();
        mSession.reset();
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
