#pragma once

#include <QString>

#include <functional>

class AdoConnection;
class TfrmModel;
class kClassUndo;

// How an import into the open model window ended.
struct kImportOutcome
{
    // The repository work was committed.
    bool Kept = false;
    // Why it was not: the text the steps gave back or, when they threw (Thrown), the error's
    // text (empty for an error without one).
    QString Failure;
    bool Thrown = false;
    // When the repository stopped it (it threw a database failure): why, in the user's words;
    // with WritersBusy, the wait for another user's work into the project that was given up,
    // which the caller shows in place of its own failure text.
    QString Reason;
    bool WritersBusy = false;
    // The user gave the import up in its wait: Reason is then the whole box, as with WritersBusy.
    bool GivenUp = false;
};

// Runs an import's steps into the model window as one unit: the repository work in one
// transaction on pConnection, so the autosave waits for its end, and the window's controls under
// its journal. pSteps gives back an empty text to keep the work, or the failure's text, or
// throws. A failure rolls the repository back and gives the window back its controls as they
// were, with their places, looks, zoom and scroll: from pBefore when that snapshot fits the
// window, else from one taken here. pWindow may be null; without a connection nothing runs.
// With pRestart, steps that the repository took as a deadlock's victim run again whole (as
// AdoWholeRun does), pRestart first putting back what the steps start from.
kImportOutcome kfgImportInTransaction(AdoConnection* pConnection, TfrmModel* pWindow, const kClassUndo* pBefore,
                                      const std::function<QString()>& pSteps,
                                      const std::function<void()>& pRestart = {});
