#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <vector>

struct st_mysql;
struct st_mysql_res;

// A short MariaDB session of its own beside a connection that waits for another client's writers'
// names (AdoConnection::cSerialiseWriters): it asks the server, again and again, which of the
// names are held, through the client library's non-blocking calls, stepped by the waiting thread.
// So the wait knows whether the server answers at all while its own connection stays idle (a
// statement sent into a silent network holds its connection until the answer time-out, and past
// it the session is lost), and tries the name on its own connection only when the server has
// just said that it is free. Nothing here ever blocks: a server that takes no connection or
// gives no answer leaves the questions pending, and the session is begun again when it fails.
// Asked about no names, it only tells whether the server answers (a wait for rows another client
// holds, whose statement is under way on the waiting connection), and it may send one statement
// of the caller's (the end of that statement) as the server's next question.
class AdoWriterWatch
{
public:
    struct Settings
    {
        QString Host;
        int Port = 0;
        QString User;
        QString Password;
        QString Database;
        // Bounds of a connection attempt and of an answer, after which the session is begun
        // again (0: the answer has no bound).
        int ConnectSeconds = 2;
        int AnswerSeconds = 60;
    };

    // pNames: the names asked about, as cSerialiseWriters names its locks (none: the question
    // only asks for an answer); a new question pIntervalMs after each answer.
    AdoWriterWatch(const Settings& pSettings, const QStringList& pNames, int pIntervalMs);
    // Ends the session at once, whatever it is waiting for.
    ~AdoWriterWatch();
    AdoWriterWatch(const AdoWriterWatch&) = delete;
    AdoWriterWatch& operator=(const AdoWriterWatch&) = delete;

    // Moves the session on as far as it can without waiting: connects, asks, reads the answer.
    void cStep();
    // Returns once the session's socket has something for cStep, or after pMilliseconds.
    void cWaitReady(int pMilliseconds) const;

    // Answers had so far: a new answer counts up.
    quint64 Answers() const { return mAnswers; }
    // Per name of the last answer, whether someone holds it.
    const std::vector<bool>& Held() const { return mHeld; }
    // How long the server leaves the session's questions unanswered: the milliseconds the one
    // under way (or the connecting) has waited, or the last answer took when that was longer; 0
    // while the server answers at once.
    qint64 cSilentMs() const;
    // The server itself refused the session (a login, too many connections): it will not tell,
    // however long the network answers.
    bool Refused() const { return mRefused; }
    // Sessions that failed (refused, cut, gone silent past their bounds) so far.
    int Failures() const { return mFailures; }
    // Sends pStatement (the program's own text, run as it stands) once, as the session's next
    // question, as soon as the session can take it; a session begun again sends it then.
    void cSendOnce(const QByteArray& pStatement);
    // The server has answered the statement of cSendOnce, with its result or a refusal of its own.
    bool OnceAnswered() const { return mOnce == Once::Answered; }
    // The statement of cSendOnce has gone to the server (it may reach it still when unanswered).
    bool OnceSent() const { return mOnce == Once::Sent || mOnce == Once::Answered; }
    // Taken up again after a pause in which nobody stepped it: what the last answer took before
    // says nothing of the server now.
    void cResume() { mLastRoundMs = 0; }

private:
    enum class Step { Closed, Connecting, Idle, Asking, Reading };
    enum class Once { None, Pending, Sent, Answered };
    void FFail(bool pRefusedByServer);
    void FBeginConnect();
    void FAsk();
    // The statement of cSendOnce as the question under way.
    void FSendOnce();
    void FSend(const QByteArray& pStatement);
    // The question under way failed: a refusal by the server of the caller's statement is its
    // answer; anything else ends the session.
    void FRefused();
    // Takes the answer's row (and frees the result); false when it was none and the session failed.
    bool FTakeAnswer(st_mysql_res* pResult);
    // The session's socket; -1 when there is none.
    int FSocket() const;
    // Whether the socket is ready for what the library waits for now (or its time-out passed):
    // the status to go on with, 0 when it is not.
    int FReady() const;
    void FSilentFrom();
    void FAnswered();

    Settings mSettings;
    QStringList mNames;
    int mIntervalMs = 100;
    st_mysql* mMysql = nullptr;
    Step mStep = Step::Closed;
    int mStatus = 0;  // what the library waits for (MYSQL_WAIT_...)
    QElapsedTimer mClock;
    qint64 mStepSince = 0;    // when the step under way began
    qint64 mWaitSince = 0;    // when the library's wait under way began
    qint64 mNextAt = 0;       // when the next question (or the next connection) is due
    qint64 mSilentSince = -1; // when the first question left unanswered began; -1: answered
    qint64 mLastRoundMs = 0;  // how long the last answer took
    QByteArray mHost, mUser, mPassword, mDatabase;
    QByteArray mQuestion;
    quint64 mAnswers = 0;
    std::vector<bool> mHeld;
    bool mRefused = false;
    int mFailures = 0;
    QByteArray mOnceStatement;
    Once mOnce = Once::None;
};
