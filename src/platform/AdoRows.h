#pragma once

#include <QVariant>

#include <utility>
#include <vector>

// The values of a read result, row after row, in blocks of a fixed size (the first grows to it):
// a result of a hundred thousand rows is read without copying what was read before it, without an
// allocation per row, and in blocks that the heap gives back to what is allocated after them.
class AdoRows
{
public:
    // Empties the rows and sets the values a row holds.
    void cReset(int pColumns);
    // A new row at the end, its values null; the address holds until the next row is appended.
    QVariant* cAppendRow();
    int cRows() const { return mRows; }
    int cColumns() const { return mColumns; }
    // The values of a row, 0 <= pRow < cRows().
    const QVariant* cRow(int pRow) const
    {
        return mBlocks[size_t(pRow / mBlockRows)].data() + size_t(pRow % mBlockRows) * size_t(mColumns);
    }
    QVariant* cRow(int pRow) { return const_cast<QVariant*>(std::as_const(*this).cRow(pRow)); }

private:
    // Values a block holds at most (64 KB), below the size that the heap maps on its own.
    static constexpr int kBlockValues = 2048;
    std::vector<std::vector<QVariant>> mBlocks;
    int mRows = 0;
    int mColumns = 0;
    int mBlockRows = 1;
};
