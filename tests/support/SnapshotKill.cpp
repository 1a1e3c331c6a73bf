/*
 * Watches statements through the connection class's hook and ends the session of a connection
 * other than the main one, at most once. The hook remembers the last such connection for now() and
 * compares each statement's text for atStatement().
 */
#include "support/SnapshotKill.h"

#include "platform/AdoConnection.h"
#include "platform/AdoQuery.h"
#include "support/MariaDbSessions.h"

namespace vimotest {

SnapshotKill::SnapshotKill(AdoConnection& pMain) : mMain(pMain)
{
    AdoConnection::cSetStatementHook([this](const AdoQuery& pQuery) {
        AdoConnection* connection = pQuery.Connection();
        // mInside keeps the id query in FKill from entering FKill again, as Killed is set after
        // it.
        if (mInside || Killed || !connection || connection == &mMain)
            return;
        mSeen = connection;
        if (!mAt.isEmpty() && pQuery.SQL().contains(mAt))
            FKill(connection);
    });
}

SnapshotKill::~SnapshotKill()
{
    AdoConnection::cSetStatementHook({});
}

void SnapshotKill::now()
{
    if (Killed)
        return;
    if (!mSeen) {
        Problem = QStringLiteral("no statement of a snapshot's own connection was seen");
        return;
    }
    FKill(mSeen);
}

void SnapshotKill::atStatement(const QString& pText)
{
    mAt = pText;
}

void SnapshotKill::FKill(AdoConnection* pReading)
{
    // Asking the session for its id sends a statement too: the hook lets it through.
    mInside = true;
    const QString session = mariaDbSessionOf(*pReading);
    mInside = false;
    killMariaDbSession(session);
    Killed = true;
}

}  // namespace vimotest
