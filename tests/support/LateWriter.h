#pragma once

#include "platform/AdoConnection.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class AdoQuery;

namespace vimotest {

// Another user of the same repository on a connection of his own, in the test's thread, who
// writes while a command of this user runs (called from the command's progress): each write is
// one transaction that commits at once, or that the database refuses because this user's reads
// hold the file (SQLite lets no writer commit while a read transaction stands; his wait for it is
// short). What he could not write is written again by commitPending once the command is over, so
// that the repository then holds the later state either way.
class LateWriter
{
public:
    explicit LateWriter(AdoConnection& pLike);
    ~LateWriter();
    LateWriter(const LateWriter&) = delete;
    LateWriter& operator=(const LateWriter&) = delete;

    // Empty when his connection is open; otherwise why not.
    QString problem() const { return mProblem; }
    // Runs pWrite on his query in one transaction: true when it committed, false when it was
    // refused (kept for commitPending) or pWrite said false.
    bool commit(const std::function<bool(AdoQuery*)>& pWrite);
    // The writes refused so far, again; empty when each committed now, else why not.
    QString commitPending();
    // Writes that committed at the first try.
    int Committed = 0;
    // Writes refused at the first try.
    int Refused = 0;

private:
    bool FRun(const std::function<bool(AdoQuery*)>& pWrite, QString* pProblem);

    AdoConnection mConnection;
    std::unique_ptr<AdoQuery> mQuery;
    QString mProblem;
    QList<std::function<bool(AdoQuery*)>> mPending;
};

// The parts of a package (docx, pptx, vsdx: Python's zipfile) or of a plain file, one line each,
// "<name> <digest>", with the texts that tell only when it was written (dates and times, the
// package's own properties) left out of the digests: two files of one state of the repository
// give the same lines. Empty, with pProblem, when the file cannot be read.
QStringList documentParts(const QString& pFile, QString* pProblem);

}  // namespace vimotest
