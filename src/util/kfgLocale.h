#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

// Number-format facts of the user's locale, texts for C-style interfaces, values out of
// variants and screen measures. Texts handed to C functions are UTF-8, the encoding of file
// names and process arguments here.

// The currency symbol of the user's default locale, read at each call; "EUR" when it has none.
QString kfgGetFormatSettings();

// The thousand separator of the user's default locale (exactly its character, a no-break space
// included), read at each call; "." when it has none.
QString kfgGetThousandSeparator();

// The text as a zero-terminated byte string for C-style file and process functions (UTF-8,
// the local encoding of file names). The buffer lives as long as the returned object.
QByteArray kfgToAnsiCString(const QString& pText);

// The text form of a variant; empty for an empty variant. Throws kConvertError when the value
// has no text form.
QString kfgVariantToAnsiText(const QVariant& pValue);

// The low 32 bits of the variant read as a 64-bit integer; 0 when it cannot be read.
qint32 kfgVariantToInt64(const QVariant& pValue);

// A string variant holding its own copy of the text; never empty or null, also for "".
QVariant kfgStrToVariant(const QString& pText);

// Pixels to points at the screen's resolution (or at pPixelsPerInch), truncated toward zero.
int kfgPixelsToPoints(int pPixels);
int kfgPixelsToPoints(int pPixels, double pPixelsPerInch);

// The distance between two points.
double kfgDistance(int pX1, int pY1, int pX2, int pY2);
