/*
 * Turns the bytes of a cursor file into a QCursor and registers it in kScreenCursors under an
 * index. The data is tried as a .cur file, then as an animated cursor, then as an ordinary image.
 * kWaitCursor separately shows the wait cursor for as long as the object lives.
 */
#include "util/kfgCursors.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include "platform/kScreenCursors.h"
#include "util/kMessageWindows.h"

#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QtEndian>

namespace {

// Does no bounds check: the caller must have made sure that two bytes exist at pAt.
quint16 FWord(const QByteArray& pData, qsizetype pAt)
{
    return qFromLittleEndian<quint16>(pData.constData() + pAt);
}

quint32 FLong(const QByteArray& pData, qsizetype pAt)
{
    return qFromLittleEndian<quint32>(pData.constData() + pAt);
}

// A .cur file: an icon directory of type 2 whose entries carry the hot spot.
bool FFromCur(const QByteArray& pData, QCursor& pCursor)
{
    // 22 bytes are the 6-byte directory header plus one 16-byte entry, which covers the hot spot
    // fields at offsets 10 and 12.
    if (pData.size() < 22 || FWord(pData, 0) != 0 || FWord(pData, 2) != 2 || FWord(pData, 4) < 1)
        return false;
    const int hotX = FWord(pData, 10);
    const int hotY = FWord(pData, 12);
    // Qt's icon reader takes the same directory when it is marked as an icon.
    QByteArray icon = pData;
    // The type was checked to be 2, so its high byte is already 0 and changing the low byte is
    // enough. The write goes to a copy; pData keeps its type.
    icon[2] = 1;
    const QImage image = QImage::fromData(icon, "ICO");
    if (image.isNull())
        return false;
    // The hot spot is kept inside the picture: 40 in an image 32 wide becomes 31.
    pCursor = QCursor(QPixmap::fromImage(image), qBound(0, hotX, image.width() - 1), qBound(0, hotY, image.height() - 1));
    return true;
}

// An animated cursor: a RIFF "ACON" file whose frames are "icon" chunks holding .cur data.
bool FFromAni(const QByteArray& pData, QCursor& pCursor)
{
    if (pData.size() < 12 || !pData.startsWith("RIFF") || pData.mid(8, 4) != "ACON")
        return false;
    qsizetype at = 12;
    while (at + 8 <= pData.size()) {
        const QByteArray id = pData.mid(at, 4);
        const quint32 size = FLong(pData, at + 4);
        if (id == "LIST") {
            // Skips id, size and list type but not the contents, so the same loop finds the chunks
            // inside the list.
            at += 12;  // into the list, past its type
            continue;
        }
        // A chunk that claims more bytes than remain ends the search.
        if (size > quint32(pData.size() - at - 8))
            return false;
        if (id == "icon")
            return FFromCur(pData.mid(at + 8, size), pCursor);
        // RIFF chunks are padded to even length: a size of 5 advances 8 + 5 + 1 = 14 bytes.
        at += 8 + size + (size & 1);
    }
    return false;
}

}  // namespace

bool kfgCursorFromData(const QByteArray& pData, QCursor& pCursor)
{
    // The cursor formats go first because they carry a hot spot; a plain image gets the top left
    // corner.
    if (FFromCur(pData, pCursor) || FFromAni(pData, pCursor))
        return true;
    const QImage image = QImage::fromData(pData);
    if (image.isNull())
        return false;
    pCursor = QCursor(QPixmap::fromImage(image), 0, 0);
    return true;
}

bool kfgLoadCursorFile(int pIndex, const QString& pPath, bool pShowError)
{
    QFile file(pPath);
    QCursor cursor;
    if (file.exists() && file.open(QIODevice::ReadOnly) && kfgCursorFromData(file.readAll(), cursor)) {
        // Reached only after the data was decoded, so a failed load registers nothing.
        kScreenCursors::cSet(pIndex, cursor);
        return true;
    }
    if (pShowError)
        kfgShowPlainMessage(QStringLiteral(" EXCEPCIÓN DE SISTEMA \r\n \r\n Sistema no puede \r\n \r\n abrir archivo de cursor \r\n \r\n ")
                            + pPath);
    return false;
}

kWaitCursor::kWaitCursor()
{
    // Override cursors need a QGuiApplication. They form a stack, so mSet makes the destructor
    // remove only what this object pushed, and nested objects work.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        mSet = true;
    }
}

kWaitCursor::~kWaitCursor()
{
    if (mSet)
        QGuiApplication::restoreOverrideCursor();
}
