#pragma once

#include <QString>

#include <memory>

class QLockFile;

// The guard that lets one copy of the program run per program folder: a lock file in the user's
// runtime folder whose name holds the guard text and the program folder. A copy that ended,
// also by a crash, leaves no guard behind (the lock of a dead process counts as free).
class kClassSingleInstance
{
public:
    kClassSingleInstance();
    ~kClassSingleInstance();

    // The lock file that guards the program folder.
    static QString cLockFilePath(const QString& pProgramFolder);
    // Takes the guard for the program folder; false when another running copy holds it.
    bool cAcquire(const QString& pProgramFolder);
    // Gives the guard back; harmless when not held.
    void cRelease();
    bool cHeld() const;

private:
    std::unique_ptr<QLockFile> mLock;
};

// The guard's name, shared by every copy of the program.
inline const QString kSingleInstanceName = QStringLiteral("VIMO BPMN 12051965");
