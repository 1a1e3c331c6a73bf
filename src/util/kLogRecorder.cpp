/*
 * Installs a log sink for the lifetime of the object and appends what it receives to a list. The
 * sink and the readers share one lock, and readers get copies of the texts.
 */
#include "util/kLogRecorder.h"

kLogRecorder::kLogRecorder()
{
    kfgSetLogSink([this](eLogHook pHook, const QString& pText) {
        std::lock_guard<std::mutex> guard(FLock);
        FEntries.append({pHook, pText});
    });
}

kLogRecorder::~kLogRecorder()
{
    // The sink holds this, so it has to be replaced before the members go.
    kfgSetLogSink({});
}

QStringList kLogRecorder::cTexts(eLogHook pHook) const
{
    std::lock_guard<std::mutex> guard(FLock);
    QStringList texts;
    for (const Entry& entry : FEntries)
        if (entry.hook == pHook)
            texts.append(entry.text);
    return texts;
}

QStringList kLogRecorder::cAllTexts() const
{
    std::lock_guard<std::mutex> guard(FLock);
    QStringList texts;
    for (const Entry& entry : FEntries)
        texts.append(entry.text);
    return texts;
}

bool kLogRecorder::cContains(eLogHook pHook, const QString& pPart) const
{
    // Searches a copy; cTexts takes the lock itself, and FLock must not be locked twice by one
    // thread.
    for (const QString& text : cTexts(pHook))
        if (text.contains(pPart))
            return true;
    return false;
}

void kLogRecorder::cClear()
{
    std::lock_guard<std::mutex> guard(FLock);
    FEntries.clear();
}
