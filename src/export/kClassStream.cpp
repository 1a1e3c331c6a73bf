/*
 * Moves object pictures between the database, QImage and hex text. Loading runs from the query
 * through FBlobFieldToBytes to FBytesToImage; saving gets its bytes from a PNG encoder, from hex
 * text or from another row and ends in FUpdateBlob. The methods that work on an object ID take
 * over the caller's query: they close it and replace its SQL, so an open result is lost. Details
 * of a failure go to the log at most, and the caller sees just the failure value.
 */
#include "export/kClassStream.h"

#include "platform/AdoField.h"
#include "platform/AdoParam.h"
#include "platform/AdoQuery.h"
#include "platform/AdoTypes.h"
#include "util/kfgMessages.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

namespace {

const QString kStreamInvalidHex = QStringLiteral("Invalid hex text");
const QString kStreamNotBlob = QStringLiteral("Field is not blob");
const QString kStreamLoadFailed = QStringLiteral("Error on try to load image");
const QString kStreamNotFound = QStringLiteral("Object not found in the database");

}  // namespace

// A value outside 0 to 15 gives '#', which FHexDigitToNibble refuses, so such a text could not be
// read back as data.
QChar kClassStream::FNibbleToHexDigit(int pValue) const
{
    static const char digits[] = "0123456789ABCDEF";
    return pValue >= 0 && pValue < 16 ? QChar(QLatin1Char(digits[pValue])) : QChar(u'#');
}

// 0xA7 splits into 10 and 7 and becomes "A7".
QString kClassStream::FByteToHexPair(quint8 pByte) const
{
    QString pair(2, u'0');
    pair[0] = FNibbleToHexDigit(pByte >> 4);
    pair[1] = FNibbleToHexDigit(pByte & 0x0F);
    return pair;
}

// Tests plain ASCII ranges, so digits of other scripts give -1 as well; 'b' gives 1 + 10 = 11.
int kClassStream::FHexDigitToNibble(QChar pChar) const
{
    const char16_t c = pChar.unicode();
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return -1;
}

QString kClassStream::cBytesToHex(const QByteArray& pBytes) const
{
    try {
        QString text;
        text.reserve(pBytes.size() * 2);
        // The cast to quint8 matters where char is signed: without it a byte from 0x80 up would be
        // negative and its shift would give no valid nibble.
        for (char byte : pBytes)
            text += FByteToHexPair(quint8(byte));
        return text;
    } catch (...) {
        return QString();
    }
}

QByteArray kClassStream::cHexToBytes(const QString& pHex, bool* pOk) const
{
    // Set to false first, so that the early returns and the catch need not do it. An empty text is
    // valid and gives empty bytes, so only pOk tells it from a refused one.
    if (pOk)
        *pOk = false;
    try {
        // A broken text is refused whole rather than decoded into a different picture.
        if (pHex.size() % 2 != 0) {
            kfgLogWarning(kStreamInvalidHex);
            return QByteArray();
        }
        QByteArray bytes;
        bytes.reserve(pHex.size() / 2);
        for (qsizetype i = 0; i + 1 < pHex.size(); i += 2) {
            const int high = FHexDigitToNibble(pHex[i]);
            const int low = FHexDigitToNibble(pHex[i + 1]);
            if (high < 0 || low < 0) {
                kfgLogWarning(kStreamInvalidHex);
                return QByteArray();
            }
            // "4D" gives 4 * 16 + 13 = 77, the byte 0x4D.
            bytes.append(char(high * 16 + low));
        }
        if (pOk)
            *pOk = true;
        return bytes;
    } catch (...) {
        return QByteArray();
    }
}

// NULL is a success with empty bytes, while a value of another type fails with a warning. The
// field must not be null.
bool kClassStream::FBlobFieldToBytes(AdoField* pField, QByteArray& pBytes) const
{
    const QVariant value = pField->Value();
    if (value.isNull()) {
        pBytes.clear();
        return true;
    }
    if (value.typeId() != QMetaType::QByteArray) {
        kfgLogWarning(kStreamNotBlob);
        return false;
    }
    pBytes = value.toByteArray();
    return true;
}

// The dataset is only tested for null; the value comes from the field. The local copy keeps pBytes
// unchanged when reading fails.
bool kClassStream::cBlobFieldToBytes(AdoQuery* pDataset, AdoField* pField, QByteArray& pBytes) const
{
    try {
        if (!pDataset || !pField)
            return false;
        QByteArray bytes;
        if (!FBlobFieldToBytes(pField, bytes))
            return false;
        pBytes = bytes;
        return true;
    } catch (...) {
        return false;
    }
}

bool kClassStream::FBytesToImage(const QByteArray& pBytes, QImage& pImage) const
{
    pImage = QImage();
    if (pBytes.isEmpty())
        return true;
    QBuffer buffer;
    buffer.setData(pBytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The bytes come without a file name, so the format has to be found from the data itself.
    reader.setDecideFormatFromContent(true);
    // The limit is a static setting of QImageReader and so holds for the program's other readers
    // too. A picture of 10000 x 10000 pixels at 4 bytes needs about 381 MB and is refused.
    reader.setAllocationLimit(kImageAllocationLimitMB);
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return false;
    pImage = image;
    return true;
}

bool kClassStream::FBlobFieldToImage(AdoField* pField, QImage& pImage) const
{
    pImage = QImage();
    QByteArray bytes;
    if (!FBlobFieldToBytes(pField, bytes))
        return false;
    return FBytesToImage(bytes, pImage);
}

// A NULL field returns false without a warning, since having no picture is not an error. In that
// case pImage is not cleared and keeps what it held before.
bool kClassStream::cLoadImage(AdoQuery* pDataset, const QString& pFieldName, QImage& pImage) const
{
    try {
        if (!pDataset)
            return false;
        AdoField* field = pDataset->FieldByName(pFieldName);
        if (field->IsNull())
            return false;
        if (FBlobFieldToImage(field, pImage))
            return true;
        kfgLogWarning(kStreamLoadFailed);
        return false;
    } catch (...) {
        return false;
    }
}

// Unlike cLoadImage, a row whose BlobImage is NULL counts as success here and leaves pImage empty.
// False means a missing row, unreadable data, an ID shorter than three characters or a raised
// error.
bool kClassStream::cLoadObjectImage(AdoQuery* pQuery, const QString& pObjectID, QImage& pImage) const
{
    try {
        if (!pQuery || pObjectID.size() < 3)
            return false;
        pQuery->Close();
        pQuery->SetSQL(QStringLiteral("SELECT BlobImage FROM dbObject WHERE ObjectID=:ObjectID"));
        pQuery->ParamByName(QStringLiteral("ObjectID"))->SetValue(pObjectID);
        pQuery->Open();
        if (pQuery->RecordCount() < 1) {
            kfgLogWarning(kStreamNotFound);
            return false;
        }
        if (FBlobFieldToImage(pQuery->FieldByName(QStringLiteral("BlobImage")), pImage))
            return true;
        kfgLogWarning(kStreamLoadFailed);
        return false;
    } catch (...) {
        return false;
    }
}

// The type is set before the value so that the bytes are bound as binary data and not as text.
bool kClassStream::FSetBlobParam(AdoQuery* pQuery, const QString& pName, const QByteArray& pBytes) const
{
    AdoParam* param = pQuery->FindParam(pName);
    if (!param)
        return false;
    param->SetDataType(ftBlob);
    param->SetValue(pBytes);
    return true;
}

// One row's BlobImage set to the bytes (through the blob parameter) or to NULL; true when the
// statement changed exactly that row.
bool kClassStream::FUpdateBlob(AdoQuery* pQuery, const QString& pObjectID, const QByteArray* pBytes,
                               const QString& pParam) const
{
    pQuery->Close();
    if (pBytes) {
        // The parameter name becomes part of the SQL text and must be a plain identifier.
        // FSetBlobParam looks up the same string, so the two cannot drift apart; the ID and the
        // bytes travel as parameters.
        pQuery->SetSQL(QStringLiteral("UPDATE dbObject SET BlobImage=:%1 WHERE ObjectID=:ObjectID").arg(pParam));
        if (!FSetBlobParam(pQuery, pParam, *pBytes))
            return false;
    } else
        pQuery->SetSQL(QStringLiteral("UPDATE dbObject SET BlobImage=NULL WHERE ObjectID=:ObjectID"));
    pQuery->ParamByName(QStringLiteral("ObjectID"))->SetValue(pObjectID);
    pQuery->ExecSQL();
    // An unknown ID changes no row and is therefore reported as failure.
    return pQuery->RowsAffected() == 1;
}

bool kClassStream::cSaveObjectImage(AdoQuery* pQuery, const QString& pObjectID, const QImage& pImage) const
{
    try {
        if (!pQuery || pObjectID.size() < 3)
            return false;
        // An empty image clears the stored picture; it is not an error.
        if (pImage.isNull() || pImage.width() <= 0 || pImage.height() <= 0)
            return FUpdateBlob(pQuery, pObjectID, nullptr, QString());
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "png");
        if (!writer.write(pImage))
            return false;
        // Closed before the bytes are used, so that the encoder's output is complete.
        buffer.close();
        return FUpdateBlob(pQuery, pObjectID, &bytes, QStringLiteral("Hald313Image"));
    } catch (...) {
        return false;
    }
}

bool kClassStream::cSaveObjectImageHex(AdoQuery* pQuery, const QString& pObjectID, const QString& pHex) const
{
    try {
        if (!pQuery || pObjectID.size() < 3)
            return false;
        // A text of fewer than two characters clears the picture, so "" and "7" both store NULL.
        // "7G" is refused by cHexToBytes and leaves the stored picture as it was.
        if (pHex.size() < 2)
            return FUpdateBlob(pQuery, pObjectID, nullptr, QString());
        bool ok = false;
        const QByteArray bytes = cHexToBytes(pHex, &ok);
        if (!ok)
            return false;
        return FUpdateBlob(pQuery, pObjectID, &bytes, QStringLiteral("Hald313Image"));
    } catch (...) {
        return false;
    }
}

// Copies the stored bytes without decoding them, so format and content stay identical. A source
// that is missing, NULL or of zero length sets the target to NULL.
bool kClassStream::cCopyObjectImage(AdoQuery* pQuery, const QString& pSourceObjectID, const QString& pTargetObjectID) const
{
    try {
        if (!pQuery)
            return false;
        pQuery->Close();
        pQuery->SetSQL(QStringLiteral("SELECT BlobImage FROM dbObject WHERE ObjectID=:ObjectID AND BlobImage IS NOT NULL"));
        pQuery->ParamByName(QStringLiteral("ObjectID"))->SetValue(pSourceObjectID);
        pQuery->Open();
        // The bytes are kept locally because FUpdateBlob closes the query they come from.
        QByteArray bytes;
        if (pQuery->RecordCount() > 0) {
            const QVariant value = pQuery->Fields(0)->Value();
            if (value.typeId() == QMetaType::QByteArray)
                bytes = value.toByteArray();
            else if (!value.isNull()) {
                kfgLogWarning(kStreamNotBlob);
                return false;
            }
        }
        if (bytes.isEmpty())
            return FUpdateBlob(pQuery, pTargetObjectID, nullptr, QString());
        return FUpdateBlob(pQuery, pTargetObjectID, &bytes, QStringLiteral("myFieldBlob"));
    } catch (...) {
        return false;
    }
}
