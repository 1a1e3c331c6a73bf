#pragma once

#include <QByteArray>
#include <QString>

// A picture file as the Office documents embed it: its bytes, the extension and content type of
// its media part, and its unscaled size in points (the EMF frame, or the bitmap's pixels at its
// resolution, 96 dots per inch when it states none).
struct kOfficePicture
{
    QByteArray Bytes;
    QString Extension;
    QString ContentType;
    double UnscaledWidth = 0;
    double UnscaledHeight = 0;

    // Reads an EMF, PNG, JPEG, BMP or GIF file; throws kOfficeError for a file that cannot be
    // read, is too large, is no such picture or has no size.
    static kOfficePicture cRead(const QString& pFileName);
};
