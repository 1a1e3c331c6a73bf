#pragma once

#include <QCursor>

// The program's table of mouse cursors by index, as the original screen object kept it: the
// main window loads its editing cursors into it at start and the windows take them from it.
class kScreenCursors
{
public:
    static void cSet(int pIndex, const QCursor& pCursor);
    // The cursor at the index; the arrow for an index without one.
    static QCursor cGet(int pIndex);
    static bool cHas(int pIndex);
    static void cClear();
};
