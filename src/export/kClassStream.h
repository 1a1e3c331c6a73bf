#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

class AdoField;
class AdoQuery;

// Byte data as hex text and back (the blob cells of the backup files), and the one access path
// to an object's picture in dbObject.BlobImage. Holds no data; every operation depends only on
// its arguments, catches what is raised inside it and answers with its failure value.
class kClassStream
{
public:
    // Largest picture the reader will allocate, in megabytes: stored data never makes the
    // program allocate without bound.
    static constexpr int kImageAllocationLimitMB = 256;

    // Two upper-case hexadecimal digits per byte, high nibble first.
    QString cBytesToHex(const QByteArray& pBytes) const;
    // Reads hex digits in either case. Any other character, or an odd last digit, refuses the
    // whole text: the result is empty, pOk false, and the warning "Invalid hex text" goes out.
    QByteArray cHexToBytes(const QString& pHex, bool* pOk = nullptr) const;

    bool cBlobFieldToBytes(AdoQuery* pDataset, AdoField* pField, QByteArray& pBytes) const;
    bool cLoadImage(AdoQuery* pDataset, const QString& pFieldName, QImage& pImage) const;
    bool cLoadObjectImage(AdoQuery* pQuery, const QString& pObjectID, QImage& pImage) const;
    // The picture is stored as a PNG file; an image without a picture stores NULL.
    bool cSaveObjectImage(AdoQuery* pQuery, const QString& pObjectID, const QImage& pImage) const;
    bool cSaveObjectImageHex(AdoQuery* pQuery, const QString& pObjectID, const QString& pHex) const;
    bool cCopyObjectImage(AdoQuery* pQuery, const QString& pSourceObjectID, const QString& pTargetObjectID) const;

    // Picture bytes of any format the reader knows into an image; an empty byte string clears
    // the image and is a success. Unknown or oversized data clears it and fails.
    bool FBytesToImage(const QByteArray& pBytes, QImage& pImage) const;

private:
    QString FByteToHexPair(quint8 pByte) const;
    QChar FNibbleToHexDigit(int pValue) const;
    // -1 for a character that is no hex digit.
    int FHexDigitToNibble(QChar pChar) const;
    bool FBlobFieldToBytes(AdoField* pField, QByteArray& pBytes) const;
    bool FBlobFieldToImage(AdoField* pField, QImage& pImage) const;
    bool FSetBlobParam(AdoQuery* pQuery, const QString& pName, const QByteArray& pBytes) const;
    bool FUpdateBlob(AdoQuery* pQuery, const QString& pObjectID, const QByteArray* pBytes, const QString& pParam) const;
};
