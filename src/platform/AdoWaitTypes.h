#pragma once

#include <QString>

#include <functional>

// What the program's waits for the database tell and are told, shared by the connection and the
// parts of the layer below it (the runner of its statements, the return of a lost session, the
// wait for a local file): AdoConnection names each of these as its own (AdoConnection::WriterWait,
// AdoConnection::LetGo, ...), where they are described.

// A wait for another client's writers, or for the server (AdoConnection::WriterWait).
struct AdoWriterWait
{
    QString Work;
    int Seconds = 0;
    bool Ended = false;
    int Unanswered = 0;
    bool Slow = false;
};
using AdoWriterWaitHook = std::function<bool(const AdoWriterWait&)>;
using AdoWriterWaitPump = std::function<bool()>;

// How the program's wait stands between the statements of one command (AdoConnection::CommandWait).
struct AdoCommandWait
{
    bool Shown = false;
    bool GivenUp = false;
    // The user clicked Cancelar in it, even where the give-up was a scope's whose owner went on.
    bool Clicked = false;
    // The command's work went through before (WorkDone below): what it still does is its result's
    // showing.
    bool WorkDone = false;
};
struct AdoCommandWaits
{
    std::function<AdoCommandWait()> State;
    // pByABox: a box takes the wait's place, and tells the user how the command ended.
    std::function<void(bool pByABox)> End;
    std::function<void()> Resume;
    // The command's work went through: a give-up of what it still reads after it (its result
    // shown) is no longer the command's, which is told by that result, not as cancelled.
    std::function<void()> WorkDone;
};

// How a statement of a command may end once the user gave the command up (AdoConnection::LetGo).
enum class AdoLetGo { Never, Reading, Writing };

// The work of a writer that says nothing of it, in the user's words, after "Otro usuario del
// repositorio ..." (AdoConnection::cWriterWorkWords of WriterWork::Unsaid).
inline QString adoUnsaidWorkWords()
{
    return QStringLiteral("está haciendo una operación que escribe los mismos datos");
}
