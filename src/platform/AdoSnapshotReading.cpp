/*
 * Swaps a caller's query pointers for queries that read one snapshot, and swaps them back. cBegin
 * takes the snapshot from the first connection it finds and passes the pointers to cRedirect,
 * which records each one it changes with the query it held; cEnd replays those records, then drops
 * the queries and the snapshot. cStands and cLostReason compare the connection's count of ended
 * transactions with the one noted at the start.
 */
#include "platform/AdoSnapshotReading.h"

#include "platform/AdoConnection.h"
#include "platform/AdoError.h"
#include "platform/AdoQuery.h"

AdoSnapshotReading::~AdoSnapshotReading()
{
    cEnd();
}

bool AdoSnapshotReading::cBegin(std::initializer_list<AdoQuery**> pQueries, QString* pError)
{
    cEnd();
    AdoConnection* main = nullptr;
    for (AdoQuery** query : pQueries)
        if (!main && query && *query && (*query)->Connection())
            main = (*query)->Connection();
    auto snapshot = std::make_unique<AdoReadSnapshot>(main);
    if (!snapshot->cBegin(pError))
        return false;
    // The members are set only once the snapshot has begun, and before the loop, because cRedirect
    // returns at once without mSnapshot.
    mSnapshot = std::move(snapshot);
    mMain = main;
    mEndsAtBegin = mSnapshot->Connection()->FServerEnds();
    for (AdoQuery** query : pQueries)
        if (query)
            cRedirect(*query);
    return true;
}

void AdoSnapshotReading::cRedirect(AdoQuery*& pQuery)
{
    if (!pQuery || !mSnapshot)
        return;
    AdoQuery* original = pQuery;
    // A query of another connection, or of none, reads as it did.
    if (original->Connection() != mMain && original->Connection() != mSnapshot->Connection())
        return;
    AdoQuery* replacement = nullptr;
    for (const auto& [replaced, own] : mQueries)
        if (replaced == original || own.get() == original)
            replacement = own.get();
    if (replacement == original)
        return;
    if (!replacement) {
        auto own = std::make_unique<AdoQuery>(mSnapshot->Connection());
        own->SetReadOnly(original->ReadOnly());
        own->SetCommandTimeout(original->CommandTimeout());
        replacement = own.get();
        mQueries.emplace_back(original, std::move(own));
    }
    // The address of the caller's pointer is kept, so that variable must live until cEnd writes to
    // it.
    mRedirected.emplace_back(&pQuery, original);
    pQuery = replacement;
}

void AdoSnapshotReading::cEnd()
{
    // Last redirected first, so that a pointer redirected twice gets its first query back.
    for (auto it = mRedirected.rbegin(); it != mRedirected.rend(); ++it)
        *it->first = it->second;
    mRedirected.clear();
    // The snapshot's queries go before its own connection closes.
    mQueries.clear();
    mSnapshot.reset();
    mMain = nullptr;
}

bool AdoSnapshotReading::cStands()
{
    return mSnapshot && mSnapshot->cStands() && mSnapshot->Connection()->FServerEnds() == mEndsAtBegin;
}

QString AdoSnapshotReading::cLostReason()
{
    if (!mSnapshot || cStands())
        return QString();
    AdoConnection* connection = mSnapshot->Connection();
    // The database's failure in the user's words: the reason reaches his box.
    const QString words = connection->FServerEnds() != mEndsAtBegin ? kfgAdoUserReason(connection->cTransactionEnd()) : QString();
    if (!words.isEmpty())
        return words;
    return connection->cConnected() ? QStringLiteral("la lectura del repositorio terminó antes de tiempo")
                                    : QStringLiteral("la conexión con el repositorio no está abierta");
}
