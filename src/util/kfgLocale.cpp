/*
 * Small conversions between the user's locale, variants, byte strings and screen units, with a
 * fixed fallback where the source gives nothing. No state is kept between calls. The one-argument
 * pixel conversion only finds a resolution and leaves the arithmetic to the two-argument one.
 */
#include "util/kfgLocale.h"

#include "util/kfgConvert.h"

#include <QGuiApplication>
#include <QLocale>
#include <QScreen>

#include <cmath>

QString kfgGetFormatSettings()
{
    const QString symbol = QLocale().currencySymbol(QLocale::CurrencySymbol);
    return symbol.isEmpty() ? QStringLiteral("EUR") : symbol;
}

QString kfgGetThousandSeparator()
{
    const QString separator = QLocale().groupSeparator();
    return separator.isEmpty() ? QStringLiteral(".") : separator.left(1);
}

QByteArray kfgToAnsiCString(const QString& pText)
{
    // QByteArray keeps a terminating zero behind its data.
    return pText.toUtf8();
}

QString kfgVariantToAnsiText(const QVariant& pValue)
{
    if (!pValue.isValid() || pValue.isNull())
        return QString();
    if (!pValue.canConvert<QString>())
        throw kConvertError(std::string("the value has no text form: ") + pValue.typeName());
    return pValue.toString();
}

qint32 kfgVariantToInt64(const QVariant& pValue)
{
    bool ok = false;
    qint64 value = pValue.toLongLong(&ok);
    if (!ok) {
        // Text such as "12.7" is no integer but reads as a number, so it gives 12.
        const double number = pValue.toDouble(&ok);
        // The bound stays just below 2^63, beyond which the cast would be undefined.
        if (!ok || !std::isfinite(number) || std::fabs(number) >= 9.2e18)
            return 0;
        value = qint64(number);
    }
    // Keeps the low half: 4294967297 gives 1, 2147483648 gives -2147483648.
    return qint32(quint32(quint64(value) & 0xFFFFFFFFu));
}

QVariant kfgStrToVariant(const QString& pText)
{
    return QVariant(pText.isNull() ? QStringLiteral("") : pText);
}

int kfgPixelsToPoints(int pPixels, double pPixelsPerInch)
{
    if (pPixelsPerInch <= 0)
        pPixelsPerInch = 96;
    return int(std::trunc(pPixels * 72.0 / pPixelsPerInch));
}

int kfgPixelsToPoints(int pPixels)
{
    double pixelsPerInch = 96;
    // Without a GUI application there is no screen to ask, and 96 stands.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            pixelsPerInch = screen->logicalDotsPerInch();
    return kfgPixelsToPoints(pPixels, pixelsPerInch);
}

double kfgDistance(int pX1, int pY1, int pX2, int pY2)
{
    // Widened before subtracting, so coordinates far apart cannot overflow int.
    const double dx = double(pX2) - double(pX1);
    const double dy = double(pY2) - double(pY1);
    return std::sqrt(dx * dx + dy * dy);
}
