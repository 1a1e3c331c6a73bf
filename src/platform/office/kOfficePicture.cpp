/*
 * Reads a picture file whole, tells an EMF from a bitmap by its bytes rather than its file name,
 * and works out the size in points. The EMF header is read field by field, while a bitmap is
 * decoded by QImageReader; both ways end in one check of the size. The file's bytes are kept as
 * read, without re-encoding.
 */
#include "platform/office/kOfficePicture.h"

#include "platform/office/kOfficeError.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QList>
#include <QtEndian>

namespace {

// A picture file larger than this is refused before it is read.
constexpr qint64 FMaxPictureFileBytes = qint64(256) << 20;

}  // namespace

kOfficePicture kOfficePicture::cRead(const QString& pFileName)
{
    QFile file(pFileName);
    if (!file.open(QIODevice::ReadOnly))
        throw kOfficeError(QStringLiteral("Cannot read ") + pFileName);
    if (file.size() > FMaxPictureFileBytes)
        throw kOfficeError(QStringLiteral("Picture too large: ") + pFileName);
    kOfficePicture picture;
    picture.Bytes = file.readAll();
    const QByteArray& bytes = picture.Bytes;
    // The length test has to come first: it keeps the reads at fixed offsets, here and below,
    // inside the data.
    if (bytes.size() >= 88 && qFromLittleEndian<quint32>(bytes.constData()) == 1 && bytes.mid(40, 4) == " EMF") {
        // The frame (inclusive, in hundredths of a millimetre) is the metafile's own size.
        const qint32 left = qFromLittleEndian<qint32>(bytes.constData() + 24);
        const qint32 top = qFromLittleEndian<qint32>(bytes.constData() + 28);
        const qint32 right = qFromLittleEndian<qint32>(bytes.constData() + 32);
        const qint32 bottom = qFromLittleEndian<qint32>(bytes.constData() + 36);
        // An inch is 2540 units or 72 points, so a frame from 0 to 2539 is 72 points wide. The
        // conversion to double comes before the subtraction, which could overflow 32 bits.
        picture.UnscaledWidth = (double(right) - left + 1) * 72.0 / 2540.0;
        picture.UnscaledHeight = (double(bottom) - top + 1) * 72.0 / 2540.0;
        picture.Extension = QStringLiteral("emf");
        picture.ContentType = QStringLiteral("image/x-emf");
    } else {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        const QByteArray format = reader.format().toLower();
        const QImage image = reader.read();
        if (image.isNull() || !QList<QByteArray>{"png", "jpeg", "jpg", "bmp", "gif"}.contains(format))
            throw kOfficeError(QStringLiteral("Not a picture: ") + pFileName);
        // Dots per metre become dots per inch: 3780 gives about 96, and 192 pixels at 96 make 144
        // points.
        const double dpiX = image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() * 0.0254 : 96.0;
        const double dpiY = image.dotsPerMeterY() > 0 ? image.dotsPerMeterY() * 0.0254 : 96.0;
        picture.UnscaledWidth = image.width() * 72.0 / dpiX;
        picture.UnscaledHeight = image.height() * 72.0 / dpiY;
        picture.Extension = format == "jpg" ? QStringLiteral("jpeg") : QString::fromLatin1(format);
        picture.ContentType = QStringLiteral("image/") + picture.Extension;
    }
    // An inverted EMF frame ends here: left 100 and right 50 give -49 units.
    if (!(picture.UnscaledWidth > 0) || !(picture.UnscaledHeight > 0))
        throw kOfficeError(QStringLiteral("Empty picture: ") + pFileName);
    return picture;
}
