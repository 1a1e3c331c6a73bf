#pragma once

#include "util/kMessageWindows.h"

#include <QDialog>
#include <QElapsedTimer>

#include <optional>

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;

// The window of a command that waits for another user's work on the repository to end (the
// writers' wait of the database layer): what the other user does, how long this command has
// waited, and "Cancelar", which gives the wait up (the command then says that it can be tried
// again). Application-modal while it shows, so the user's input goes to it alone.
class TfrmWriterWait : public QDialog
{
public:
    explicit TfrmWriterWait(QWidget* pParent = nullptr);

    // Shows the window, or brings its text up to date: pWork after "Otro usuario del
    // repositorio", pSeconds waited, and the seconds the server has left the wait's own questions
    // unanswered (from kfgWaitPingSeconds() on, the window says that it does not answer; 0, an
    // answer, takes that back, the refresh's word included). Draws at once and takes the window
    // system's events, so a click on Cancelar counts. False once the user cancelled.
    // pSlow: no other user is known to hold what the command waits for, and the server is slow to
    // answer it; the window says so in place of the work.
    bool cWaiting(const QString& pWork, int pSeconds, int pUnanswered = 0, bool pSlow = false);
    // Takes the window system's events between the seconds of the wait (painting, Cancelar).
    // False once the user cancelled.
    bool cPump();
    // A statement's wait ended: the window stays for the command's next statement, and goes once
    // the event loop that ran the command takes its next event with none waiting.
    void cStatementEnded();
    // Hides the window; the next wait shows it anew. pTold: a box tells how the command ended.
    void cEnded(bool pTold = false);
    // Says under the work that the server does not answer this program's refresh of the user's
    // presence and model lock (pSilent), or takes that back once it answers again.
    void cServerSilent(bool pSilent);
    // The server could not be reached at all (a lost session that could not be opened again): the
    // window says that it does not answer until the wait ends, whatever a later attempt's wait
    // tells meanwhile.
    void cServerAway();
    // Esc and the window's close button give the wait up as "Cancelar" does; the window stays
    // until the wait has ended.
    void reject() override;

    QFrame* pnlForm = nullptr;
    QLabel* pnlTop = nullptr;
    QLabel* lblWork = nullptr;
    QLabel* lblServer = nullptr;
    QProgressBar* barWait = nullptr;
    QPushButton* btnCancel = nullptr;
    // Offered while the server does not answer a close that would drop unsaved work
    // (kfgWriterWaitOfferLeave): what the user then loses, and the button that chooses it.
    QLabel* lblLeave = nullptr;
    QPushButton* btnLeave = nullptr;
    bool Cancelled = false;
    // The user himself gave the command up (Cancelar, Esc), not the program.
    bool CancelClicked = false;
    // The user chose to close without saving (btnLeave); the wait is given up too.
    bool LeaveChosen = false;
    // A statement of the command waits in the window now.
    bool StatementWaits = false;
    // The command's work went through while the window showed (kfgCommandToldDone): a Cancelar
    // after it gives up only what it still reads, and the command is told by its result.
    bool WorkDone = false;

private:
    void FShowServer();
    // The end of the window once the events are delivered no deeper than pCommandDepth.
    void FPostEnd(int pCommandDepth);
    // Grows the window to the height its texts need at its width (pExactly: to that height).
    void FFitText(bool pExactly = false);
    bool PingSilent = false;
    bool ServerAway = false;
    int Unanswered = 0;
    // The command's seconds: those of its first wait when the window showed, and the clock since.
    int FirstSeconds = 0;
    QElapsedTimer CommandClock;
    bool EndPosted = false;
    // While the window shows, a box stands: no timer asks the user anything meanwhile.
    std::optional<kStandingBox> Standing;
};

// WaitPingTimeout of [Application], 5 by default: the seconds after which a wait says that the
// server does not answer, and the time-out of the refresh that runs during a wait.
int kfgWaitPingSeconds();

// Installs the window as the database layer's writers' wait hook and pump (AdoConnection::
// cSetWriterWaitHook, cSetWriterWaitPump), under pParent (the main window): from then on a
// command that waits for another user's work shows it and waits as long as that work runs, unless
// the user cancels.
void kfgInstallWriterWaitWindow(QWidget* pParent);
// Removes the hook and the window, when pParent is the one they were installed under.
void kfgRemoveWriterWaitWindow(QWidget* pParent);
// The installed window, null before a wait made it.
TfrmWriterWait* kfgWriterWaitWindow();
// Gives up the wait under way, if one is shown, as Cancelar does.
void kfgWriterWaitGiveUp();
// While pText is set, a wait whose server does not answer offers "Cerrar sin grabar" under pText
// (what the user loses then); empty takes the offer back. The choice is kfgWriterWaitLeaveChosen
// until the next offer.
void kfgWriterWaitOfferLeave(const QString& pText);
bool kfgWriterWaitLeaveChosen();
// A command that cannot reach the server at all and waits for it (the close of a changed model):
// shows the wait window, or keeps it, saying that the server does not answer (with the offer to
// close without saving while one is set), and takes its events for pMilliseconds. False once the
// user gave the wait up there (Cancelar, or the offer taken).
bool kfgWriterWaitServerAway(int pMilliseconds);
// The user gave a command up in the wait window, and has pressed no key or mouse button since:
// what the program goes on with by itself after that command (a read of the explorer's) tells no
// failure of its own, the command's end having told him.
bool kfgWriterWaitCancelledThisTurn();
// Tells the user that the command he gave up in the wait window did not go on.
void kfgWriterWaitTellCancelled();
