#pragma once

#include "util/kfgMessages.h"

#include <QString>
#include <QStringList>

#include <mutex>

// Collects the texts that reach the diagnostic hooks while it lives, so a test can check that
// an operation reported "Unexpected error on ..." (or did not). One recorder at a time.
class kLogRecorder
{
public:
    kLogRecorder();
    ~kLogRecorder();
    kLogRecorder(const kLogRecorder&) = delete;
    kLogRecorder& operator=(const kLogRecorder&) = delete;

    // Every recorded text of one hook, or of all hooks, in the order they came.
    QStringList cTexts(eLogHook pHook) const;
    QStringList cAllTexts() const;
    // True when some recorded text of the hook contains pPart.
    bool cContains(eLogHook pHook, const QString& pPart) const;
    void cClear();

private:
    struct Entry
    {
        eLogHook hook;
        QString text;
    };
    mutable std::mutex FLock;
    QList<Entry> FEntries;
};
