#pragma once

#include "support/LateWriter.h"

#include <gtest/gtest.h>

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class AdoConnection;
class AdoQuery;

namespace vimotest {

// Another user who writes once while a run of this user reads (a document made, a file
// exported): at the first call of now() he commits each of his writes in a transaction of its
// own, through a LateWriter, and notes whether this user's connection held a transaction on a
// server then (the program's timers write on it meanwhile, so it must hold none).
class WriterAtMoment
{
public:
    WriterAtMoment(AdoConnection& pMain, QList<std::function<bool(AdoQuery*)>> pWrites);
    ~WriterAtMoment();
    WriterAtMoment(const WriterAtMoment&) = delete;
    WriterAtMoment& operator=(const WriterAtMoment&) = delete;

    // Empty when his connection is open; otherwise why not.
    QString problem() const { return mWriter.problem(); }
    // He writes, the first time only.
    void now();
    // From here until finish(): he writes at the first statement whose text holds pText.
    void atStatement(const QString& pText);
    // The run is over: no more statements watched; the writes refused while its reads stood are
    // written again. Empty when every write is in now; else why not.
    QString finish();

    bool Written = false;
    // This user's connection held a transaction on a server when he wrote.
    bool MainHeld = false;

private:
    AdoConnection& mMain;
    LateWriter mWriter;
    QList<std::function<bool(AdoQuery*)>> mWrites;
    bool mHooked = false;
};

// The parts of a file (documentParts), expecting it readable.
QStringList readParts(const QString& pFile);

// The file made while the other user wrote holds one state the repository had: its parts are
// those of the file made before his writes or of the one made after them, and those two differ
// (else the check proves nothing). On failure the parts of the three, or the text of a file that
// is no package.
::testing::AssertionResult holdsOneState(const QString& pBefore, const QString& pDuring, const QString& pAfter);

}  // namespace vimotest
