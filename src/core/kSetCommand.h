#pragma once

#include "platform/AdoConnection.h"

#include <QString>

#include <exception>
#include <memory>

class AdoQuery;
class AdoRunHold;
class kClassMainServices;

// A command that writes across every model of the repository (a colour theme, a repair of every
// model) runs alone. It begins only when no other user holds a model, and holds the repository's
// set-command name for its whole run (AdoRunHold), which another such command waits for in the
// wait window or is refused naming it; a model is opened for editing meanwhile by nobody (the
// loader asks cRunningWork and opens it read-only). So no window opened before it or during it
// writes its old rows back over what it wrote, and two such commands never mix their values.
class kSetCommand
{
public:
    kSetCommand(kClassMainServices& pServices, AdoConnection::WriterWork pWork);
    ~kSetCommand();  // ends the run
    kSetCommand(const kSetCommand&) = delete;
    kSetCommand& operator=(const kSetCommand&) = delete;

    // Begins the run: empty when the command may write now; otherwise the text of the box that
    // says why not (another's set command, given up in the wait window or named; a model another
    // user edits, named), with nothing held and nothing written.
    QString cBegin();
    // Ends the run: models open for editing again. Harmless when it did not begin.
    void cEnd();
    // The run lost its hold of the repository on the way (its program did not answer the server
    // for as long as a model's lock takes to go stale): from then on it wrote nothing; the owner
    // tells the user (cHoldLostText) what stayed written.
    bool cHoldLost() const;
    static QString cHoldLostText();
    // The user gave the run up in its wait window: it wrote nothing from then on.
    static QString cGivenUpText();
    // The box of a run that pError stopped, in the user's words: its hold lost (cHoldLostText),
    // given up (cGivenUpText), or the repository's reason; what the run wrote before stays.
    QString cStopText(const std::exception& pError) const;

    // The work of a set command that runs on the repository of pConnection now, in the words
    // after "Otro usuario del repositorio"; empty while none runs, or when the repository cannot
    // tell (the open goes on then, as before such commands were told apart).
    static QString cRunningWork(AdoConnection& pConnection);
    // The user who runs it, as his run names him; empty when none runs or he is not named.
    static QString cRunningHolder(AdoConnection& pConnection);
    // Why a model opened while one runs is read-only, naming its holder when known.
    static QString cReadOnlyReason(const QString& pWork, const QString& pHolder = QString());

private:
    kClassMainServices& mServices;
    AdoConnection::WriterWork mWork;
    std::unique_ptr<AdoRunHold> mHold;
    bool mLost = false;
    // Clears every stale lock of another user's or machine (older than the stale time by the
    // database's clock) in this user's name.
    void FTakeOverStaleLocks(AdoQuery& pQuery);
};
