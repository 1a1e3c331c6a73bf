#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

class QIODevice;

// Writes the one-page model PDF byte by byte onto a device (a memory buffer, or a file for a
// page too large to hold): header, catalog, page tree and page, the image blocks, then the page
// content, information dictionary, the font of the text layer, cross-reference table and
// trailer. Object numbers for P image blocks: 1 catalog, 2 pages, 3 page, 4 .. P+3 blocks,
// P+4 content, P+5 information, P+6 Type0 font, P+7 its CID font, P+8 ToUnicode, P+9 descriptor.
class kClassPdfWriter
{
public:
    kClassPdfWriter(QIODevice& pDevice, qint64 pBlockCount);

    // Header and objects 1 to 3 for a page of the given size in points.
    bool cWriteHead(int pPageWidth, int pPageHeight);
    // Block k (0-based) as an image XObject holding the JPEG bytes.
    bool cWriteImageBlock(qint64 pIndex, int pWidth, int pHeight, const QByteArray& pJpeg);
    // Content (ending in CR LF), information with the title and creation date, the font objects,
    // the cross-reference table and the trailer.
    bool cWriteTail(const QByteArray& pContent, const QString& pTitle, const QByteArray& pCreationDate);

    // Whether every byte so far reached the device.
    bool cOk() const { return FOk; }
    qint64 cPosition() const { return FPosition; }
    qint64 cObjectOffset(qint64 pObject) const;

    // The ToUnicode CMap that maps each two-byte code to the same Unicode value.
    static QByteArray cCMapText();
    static const char* const cCreator;  // "VIMO Business Derariz"

private:
    void FWrite(const QByteArray& pBytes);
    void FBeginObject(qint64 pObject);

    QIODevice& FDevice;
    qint64 FBlockCount;
    std::vector<qint64> FOffsets;
    qint64 FPosition = 0;
    bool FOk = true;
};
