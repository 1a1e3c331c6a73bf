/*
 * Builds small cursor files in memory, writes them to a fresh temporary folder and loads them into
 * numbered slots of kScreenCursors. The slots are shared by the tests, so each test clears them
 * first. One test checks the hot spots and size that arrive, the other that a failed load leaves
 * its slot empty.
 */
#include "platform/kScreenCursors.h"
#include "util/kMessageWindows.h"
#include "util/kfgCursors.h"

#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QtEndian>

namespace {

// A .cur file made from an .ico written by Qt: type 2 and the hot spot in the entry.
QByteArray FCurData(int pHotX, int pHotY)
{
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int i = 0; i < 32; ++i)
        image.setPixelColor(i, i, Qt::black);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "ICO");
    // The header's type word is at byte 2 and the single entry starts at byte 6, so its hot spot
    // words lie at bytes 10 and 12.
    qToLittleEndian<quint16>(2, data.data() + 2);
    qToLittleEndian<quint16>(quint16(pHotX), data.data() + 10);
    qToLittleEndian<quint16>(quint16(pHotY), data.data() + 12);
    return data;
}

QByteArray FChunk(const QByteArray& pId, const QByteArray& pBody)
{
    QByteArray chunk = pId;
    char size[4];
    qToLittleEndian<quint32>(quint32(pBody.size()), size);
    chunk.append(size, 4);
    chunk.append(pBody);
    // RIFF pads an odd body to an even length, but the size field leaves the pad out: 5 bytes are
    // stored as 6 with size 5.
    if (pBody.size() & 1)
        chunk.append('\0');
    return chunk;
}

QByteArray FAniData(const QByteArray& pCur)
{
    const QByteArray header = FChunk("anih", QByteArray(36, '\0'));
    const QByteArray frames = FChunk("LIST", QByteArray("fram") + FChunk("icon", pCur) + FChunk("icon", pCur));
    QByteArray body = QByteArray("ACON") + header + frames;
    return FChunk("RIFF", body);
}

QString FWrite(const QString& pFolder, const QString& pName, const QByteArray& pData)
{
    QFile file(pFolder + QLatin1Char('/') + pName);
    file.open(QIODevice::WriteOnly);
    file.write(pData);
    // The file is closed when it goes out of scope, so the data is on disk before the caller loads
    // it.
    return file.fileName();
}

}  // namespace

TEST(Cursors, LoadsCurAndAniFilesWithTheirHotSpot)
{
    const QString folder = vimotest::newTempDir();
    kScreenCursors::cClear();
    const QString cur = FWrite(folder, QStringLiteral("curObject.cur"), FCurData(5, 9));
    const QString ani = FWrite(folder, QStringLiteral("curEdit.ani"), FAniData(FCurData(3, 4)));
    ASSERT_TRUE(kfgLoadCursorFile(6, cur, false));
    EXPECT_EQ(kScreenCursors::cGet(6).hotSpot(), QPoint(5, 9));
    EXPECT_EQ(kScreenCursors::cGet(6).pixmap().size(), QSize(32, 32));
    ASSERT_TRUE(kfgLoadCursorFile(5, ani, false));
    EXPECT_EQ(kScreenCursors::cGet(5).hotSpot(), QPoint(3, 4));
    EXPECT_FALSE(kScreenCursors::cHas(7));
}

TEST(Cursors, MissingOrBrokenFilesFail)
{
    const QString folder = vimotest::newTempDir();
    QStringList plain;
    kfgSetPlainMessageHandler([&](const QString& text) { plain.append(text); });
    kScreenCursors::cClear();
    const QString missing = folder + QStringLiteral("/curConnector.cur");
    EXPECT_FALSE(kfgLoadCursorFile(7, missing, false));
    EXPECT_TRUE(plain.isEmpty());
    EXPECT_FALSE(kfgLoadCursorFile(7, missing, true));
    EXPECT_EQ(plain, QStringList{QStringLiteral(" EXCEPCIÓN DE SISTEMA \r\n \r\n Sistema no puede \r\n \r\n abrir archivo "
                                                "de cursor \r\n \r\n ") + missing});
    // The size field claims 0x7fffffff bytes in a 16-byte file. The literal is split because A and
    // C are hex digits and would otherwise join the \x7f escape.
    const QString broken = FWrite(folder, QStringLiteral("broken.ani"), QByteArray("RIFF\xff\xff\xff\x7f" "ACONLIST"));
    EXPECT_FALSE(kfgLoadCursorFile(7, broken, false));
    EXPECT_FALSE(kScreenCursors::cHas(7));
    // The handler refers to the local list, so it must be removed before the test returns.
    kfgSetPlainMessageHandler(nullptr);
}
