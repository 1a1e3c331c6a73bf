#pragma once

#include "platform/AdoReadSnapshot.h"

#include <QString>

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

class AdoConnection;
class AdoQuery;

// A command that writes a document of many reads (an Office or XPDL export, a manual) reads it
// all from one snapshot (AdoReadSnapshot) through queries of its own: while it stands, each query
// pointer of the command that it took points at a query of the snapshot, and gets its query back
// at the end. The shared queries stay on the main connection for the windows and the timers that
// use them meanwhile; a model picture drawn with a redirected query reads the same state as the
// rest of the document.
class AdoSnapshotReading
{
public:
    AdoSnapshotReading() = default;
    // Ends as cEnd; never throws.
    ~AdoSnapshotReading();
    AdoSnapshotReading(const AdoSnapshotReading&) = delete;
    AdoSnapshotReading& operator=(const AdoSnapshotReading&) = delete;

    // Takes the snapshot of the connection of the first query that has one and points every
    // pointer at a query of it (cRedirect); false, the pointers untouched, with the reason in
    // pError when there is no query or the snapshot cannot be taken (AdoReadSnapshot::cBegin).
    bool cBegin(std::initializer_list<AdoQuery**> pQueries, QString* pError = nullptr);
    // Points pQuery, a query of the snapshot's main connection, at a query of the snapshot with
    // the settings of the one it held (read-only, time bound), until the end; pointers that held
    // one query hold one query again. A null pointer, a query of another connection or of none,
    // or a call while no snapshot stands, leaves it as it is.
    void cRedirect(AdoQuery*& pQuery);
    // Every redirected pointer gets its query back, the snapshot's queries close and the snapshot
    // ends; harmless when none stands.
    void cEnd();
    // Where the snapshot's queries read; null while none stands.
    AdoConnection* Connection() const { return mSnapshot ? mSnapshot->Connection() : nullptr; }
    // Whether every read since cBegin came from the one state it took: false before cBegin and
    // after cEnd, and once the database ended the snapshot (a lost or killed session, a restart)
    // or a read of it failed for that, even when a transaction stands on its connection again.
    // Asks the database nothing: a session lost after the last read is learnt at the next one.
    bool cStands();
    // Why cStands is false, in the user's words; empty while it stands and when none was taken.
    QString cLostReason();

private:
    std::unique_ptr<AdoReadSnapshot> mSnapshot;
    AdoConnection* mMain = nullptr;
    // The transactions the database had ended on the snapshot's connection when it was taken.
    quint64 mEndsAtBegin = 0;
    // The command's pointers with the queries they held.
    std::vector<std::pair<AdoQuery**, AdoQuery*>> mRedirected;
    // For each query replaced, the snapshot's query that stands in for it.
    std::vector<std::pair<AdoQuery*, std::unique_ptr<AdoQuery>>> mQueries;
};
