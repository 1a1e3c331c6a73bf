#pragma once

#include <QString>

class AdoConnection;

namespace vimotest {

// Ends, from a session of its own on the test server, the session that a run reads its snapshot
// on (the connection other than pMain that last sent a statement), as a server restart, a dropped
// network or an administrator's KILL does: the run learns of it at its next statement. At now(),
// or right before the first statement whose text holds pText is sent, so that this very
// statement finds the session gone.
class SnapshotKill
{
public:
    explicit SnapshotKill(AdoConnection& pMain);
    ~SnapshotKill();
    SnapshotKill(const SnapshotKill&) = delete;
    SnapshotKill& operator=(const SnapshotKill&) = delete;

    // Kills the session of the snapshot's connection seen last; the first time only.
    void now();
    // From here on: kills the session of the first statement that holds pText, unless the main
    // connection sends it.
    void atStatement(const QString& pText);

    // The session was killed.
    bool Killed = false;
    // Why no session could be killed (none seen but the main one's), empty otherwise.
    QString Problem;

private:
    void FKill(AdoConnection* pReading);

    AdoConnection& mMain;
    AdoConnection* mSeen = nullptr;
    QString mAt;
    bool mInside = false;
};

}  // namespace vimotest
