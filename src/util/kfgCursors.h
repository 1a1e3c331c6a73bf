#pragma once

#include <QByteArray>
#include <QCursor>
#include <QString>

// Loads a cursor file (.cur; .ani gives its first frame; any image Qt reads gives a cursor with
// its hot spot at the top left) into the screen's cursor table at the index. On failure, with
// pShowError, the plain message box names the file. True when loaded.
bool kfgLoadCursorFile(int pIndex, const QString& pPath, bool pShowError);
// A cursor from the bytes of a .cur, .ani or image file; false when they hold none.
bool kfgCursorFromData(const QByteArray& pData, QCursor& pCursor);

// The wait cursor for as long as the object lives (nothing without a graphical application).
class kWaitCursor
{
public:
    kWaitCursor();
    ~kWaitCursor();
    kWaitCursor(const kWaitCursor&) = delete;
    kWaitCursor& operator=(const kWaitCursor&) = delete;

private:
    bool mSet = false;
};
