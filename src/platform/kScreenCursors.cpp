/*
 * Keeps the cursors in one hash shared by all callers and built on first use; setting an index
 * again replaces its cursor.
 */
#include "platform/kScreenCursors.h"

#include <QHash>

namespace {

QHash<int, QCursor>& FTable()
{
    static QHash<int, QCursor> table;
    return table;
}

}  // namespace

void kScreenCursors::cSet(int pIndex, const QCursor& pCursor)
{
    FTable().insert(pIndex, pCursor);
}

QCursor kScreenCursors::cGet(int pIndex)
{
    return FTable().value(pIndex, QCursor(Qt::ArrowCursor));
}

bool kScreenCursors::cHas(int pIndex)
{
    return FTable().contains(pIndex);
}

void kScreenCursors::cClear()
{
    FTable().clear();
}
