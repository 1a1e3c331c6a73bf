#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>

// A small enhanced-metafile (EMF) picture of our own: a header, a white background rectangle,
// the picture as one stretched device-independent bitmap and the end record. The exporter
// records a rendered model into it; the bytes are the .emf file and the clipboard's EMF data.
class kEmfPicture
{
public:
    // Records the picture: logical size = the image size in pixels, physical size in hundredths
    // of a millimetre. False for an empty or null image.
    bool cRecord(const QImage& pImage, int pWidthMM100, int pHeightMM100);
    // Replaces the bytes (a metafile read or rebuilt elsewhere).
    void cSetBytes(const QByteArray& pBytes) { FBytes = pBytes; }
    const QByteArray& cBytes() const { return FBytes; }
    bool cHasHandle() const { return !FBytes.isEmpty(); }
    void cClear() { FBytes.clear(); }

    // Header fields read back from bytes; false when the bytes hold no valid EMF header.
    struct Header
    {
        QRect Bounds;       // inclusive device bounds (left, top, right, bottom)
        QRect FrameMM100;   // inclusive frame, hundredths of a millimetre
        quint32 Signature = 0;
        quint32 HeaderSize = 0;
        quint32 FileSize = 0;
        quint32 Records = 0;
        int DeviceWidth = 0, DeviceHeight = 0;  // reference device, pixels
        int MillimetersWidth = 0, MillimetersHeight = 0;
    };
    static bool cReadHeader(const QByteArray& pBytes, Header& pHeader);
    // Writes the bounds and frame rectangles of the header in place; false for invalid bytes.
    static bool cWriteFrame(QByteArray& pBytes, const QRect& pBounds, const QRect& pFrameMM100);
    // The picture of the stretched bitmap record, for reading a metafile back; null when absent.
    static QImage cReadBitmap(const QByteArray& pBytes);

private:
    QByteArray FBytes;
};
