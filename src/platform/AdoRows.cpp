#include "platform/AdoRows.h"

#include <algorithm>

void AdoRows::cReset(int pColumns)
{
    mBlocks.clear();
    mRows = 0;
    mColumns = pColumns;
    mBlockRows = std::max(1, kBlockValues / std::max(1, pColumns));
}

QVariant* AdoRows::cAppendRow()
{
    const size_t block = size_t(mRows / mBlockRows);
    if (block == mBlocks.size()) {
        mBlocks.emplace_back();
        // A result of a few rows takes no more than it needs: the first block grows with it.
        if (block > 0)
            mBlocks.back().reserve(size_t(mBlockRows) * size_t(mColumns));
    }
    std::vector<QVariant>& values = mBlocks[block];
    const size_t start = values.size();
    values.resize(start + size_t(mColumns));
    ++mRows;
    return values.data() + start;
}
