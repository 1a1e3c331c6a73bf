/*
 * Keeps rendered pictures for reuse, looked up by a short key and confirmed by comparing the full
 * input list. Callers try cFind first and hand a freshly made picture to cKeep after a miss. All
 * calls share one instance, and each takes the same lock, so the entries and their byte total
 * change together.
 */
#include "diagram/kRenderStore.h"

namespace {

// Pictures kept at most, in bytes: enough for the looks of a large model at a few zooms.
constexpr qint64 kRenderStoreBudget = 96LL * 1024 * 1024;

}  // namespace

kRenderStore& kRenderStore::cInstance()
{
    static kRenderStore store;
    return store;
}

QImage kRenderStore::cFind(quint32 pKey, const std::vector<quint32>& pInputs, std::vector<quint32>* pState) const
{
    const std::lock_guard<std::mutex> lock(FLock);
    // The key only narrows the search; entries with different inputs may share it.
    const auto [first, last] = FEntries.equal_range(pKey);
    for (auto it = first; it != last; ++it)
        if (it->second.Inputs == pInputs) {
            if (pState)
                *pState = it->second.State;
            return it->second.Bitmap;
        }
    return QImage();
}

void kRenderStore::cKeep(quint32 pKey, const std::vector<quint32>& pInputs, const QImage& pImage,
                         const std::vector<quint32>& pState)
{
    if (pImage.isNull())
        return;
    const qint64 bytes = pImage.sizeInBytes();
    const std::lock_guard<std::mutex> lock(FLock);
    // Leaving here keeps an oversized picture from emptying the store for nothing.
    if (bytes > kRenderStoreBudget)
        return;
    if (FBytes + bytes > kRenderStoreBudget) {
        FEntries.clear();
        FBytes = 0;
    }
    // Nothing replaces an equal entry, so keeping the same inputs twice stores and counts both.
    FEntries.emplace(pKey, Entry{pInputs, pImage, pState});
    FBytes += bytes;
}

void kRenderStore::cClear()
{
    const std::lock_guard<std::mutex> lock(FLock);
    FEntries.clear();
    FBytes = 0;
}

int kRenderStore::cCount() const
{
    const std::lock_guard<std::mutex> lock(FLock);
    return int(FEntries.size());
}
