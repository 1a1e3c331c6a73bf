#include "util/kfgConvert.h"

#include "platform/kRandomBytes.h"

#include <QGuiApplication>
#include <QLocale>
#include <QPalette>
#include <QUuid>

#include <limits>

TColor kfgRGB(quint8 pRed, quint8 pGreen, quint8 pBlue)
{
    return TColor(pRed) + TColor(pGreen) * 256 + TColor(pBlue) * 65536;
}

namespace {

// The palette role that stands for a Windows system colour element, as far as Qt has one.
QColor FPaletteColor(int pElement)
{
    const QPalette palette = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                 ? QGuiApplication::palette()
                                 : QPalette();
    switch (pElement) {
    case 1:  // desktop
    case 4:  // menu
    case 15: // button face
    case 25: // 3D light
        return palette.color(QPalette::Button);
    case 5:  // window
        return palette.color(QPalette::Base);
    case 7:  // menu text
    case 8:  // window text
        return palette.color(QPalette::Text);
    case 2:  // active caption
    case 13: // highlight
        return palette.color(QPalette::Highlight);
    case 9:  // caption text
    case 14: // highlight text
        return palette.color(QPalette::HighlightedText);
    case 16: // button shadow
        return palette.color(QPalette::Dark);
    case 17: // grey text
        return palette.color(QPalette::Disabled, QPalette::Text);
    case 18: // button text
        return palette.color(QPalette::ButtonText);
    case 20: // button highlight
        return palette.color(QPalette::Light);
    case 21: // 3D dark shadow
        return palette.color(QPalette::Shadow);
    case 22: // 3D light
        return palette.color(QPalette::Midlight);
    case 23: // tooltip text
        return palette.color(QPalette::ToolTipText);
    case 24: // tooltip background
        return palette.color(QPalette::ToolTipBase);
    default:
        return palette.color(QPalette::Window);
    }
}

}  // namespace

void kfgColorToRGB(TColor pColor, int& pRed, int& pGreen, int& pBlue)
{
    quint32 value = quint32(pColor);
    if ((value & 0xFF000000u) == 0xFF000000u) {
        const QColor color = FPaletteColor(int(value & 0xFFu));
        value = quint32(kfgRGB(quint8(color.red()), quint8(color.green()), quint8(color.blue())));
    }
    pRed = int(value & 0xFFu);
    pGreen = int((value >> 8) & 0xFFu);
    pBlue = int((value >> 16) & 0xFFu);
}

QString kfgColorToRGBText(TColor pColor)
{
    int red = 0, green = 0, blue = 0;
    kfgColorToRGB(pColor, red, green, blue);
    return QStringLiteral("RGB(%1, %2, %3)").arg(red).arg(green).arg(blue);
}

QString kfgFormatNumber(double pValue, int pIntegerDigits, int pDecimals)
{
    QLocale locale;
    if (pIntegerDigits < 4)
        locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    else
        locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    QString text = locale.toString(pValue, 'f', qMax(0, pDecimals));
    // Rounding a small negative value to nothing must not show "-0".
    if (text.startsWith(locale.negativeSign())) {
        bool onlyZeros = true;
        for (const QChar c : text)
            if (c.isDigit() && c.digitValue() != 0)
                onlyZeros = false;
        if (onlyZeros)
            text.remove(0, locale.negativeSign().size());
    }
    return text;
}

QString kfgFormatThousands(qint32 pValue)
{
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    const QString text = locale.toString(pValue);
    return text.isEmpty() ? QString::number(pValue) : text;
}

bool kfgKeepDigits(QString& pText)
{
    QString digits;
    for (const QChar c : pText)
        if (c >= u'0' && c <= u'9')
            digits += c;
    if (digits.isEmpty())
        return false;
    pText = digits;
    return true;
}

namespace {

// Reads [sign] digits [mark digits] with "." as the mark, rounding half away from zero to four
// decimals. Surrounding blanks are allowed.
bool FReadPlainAmount(const QString& pText, Currency& pValue)
{
    const QString text = pText.trimmed();
    qsizetype at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == u'-' || text[at] == u'+')) {
        negative = text[at] == u'-';
        ++at;
    }
    constexpr qint64 limit = std::numeric_limits<qint64>::max() / 100;
    qint64 units = 0;
    int digits = 0;
    int decimals = 0;
    bool afterMark = false;
    int roundDigit = -1;
    for (; at < text.size(); ++at) {
        const QChar c = text[at];
        if (c == u'.') {
            if (afterMark)
                return false;
            afterMark = true;
            continue;
        }
        if (c < u'0' || c > u'9')
            return false;
        ++digits;
        const int digit = c.unicode() - u'0';
        if (afterMark && decimals == 4) {
            if (roundDigit < 0)
                roundDigit = digit;
            continue;
        }
        if (units > limit)
            return false;
        units = units * 10 + digit;
        if (afterMark)
            ++decimals;
    }
    if (digits == 0)
        return false;
    for (; decimals < 4; ++decimals) {
        if (units > limit)
            return false;
        units *= 10;
    }
    if (roundDigit >= 5)
        ++units;
    pValue = Currency::fromUnits(negative ? -units : units);
    return true;
}

}  // namespace

Currency kfgStrToCurrency(const QString& pText)
{
    if (pText.isEmpty())
        return Currency();
    // Both marks are the decimal mark, whatever the locale: a typed amount must never be read as
    // thousands, and a grouped text such as "1.234,56" (two marks) is refused rather than guessed.
    QString text = pText;
    text.replace(u',', u'.');
    Currency value;
    if (!FReadPlainAmount(text, value))
        throw kConvertError(QStringLiteral("'%1' is not a valid amount").arg(pText).toStdString());
    return value;
}

bool kfgReadAmount(const QString& pText, Currency& pValue)
{
    return FReadPlainAmount(pText, pValue);
}

QString kfgGetDecimalSeparator()
{
    const QString mark = QLocale().decimalPoint();
    return mark.isEmpty() ? QStringLiteral(",") : mark.left(1);
}

QString kfgNewGUID()
{
    // A random (version 4) identifier in the form QUuid writes with braces, upper-cased. Its
    // bytes come from the cryptographic generator's stream: QUuid's draws each from the
    // processor's instruction, which on a virtual machine cost more than a restored row's write.
    unsigned char bytes[16];
    if (!kfgRandomBytes(bytes, sizeof bytes)) {
        const QUuid id = QUuid::createUuid();
        if (id.isNull())
            return QStringLiteral("0");
        QString text = id.toString(QUuid::WithBraces);
        for (QChar& c : text)
            if (c >= u'a' && c <= u'f')
                c = QChar(c.unicode() - (u'a' - u'A'));
        return text;
    }
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
    static const char16_t digits[] = u"0123456789ABCDEF";
    QString text(38, Qt::Uninitialized);
    QChar* out = text.data();
    *out++ = u'{';
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            *out++ = u'-';
        *out++ = QChar(digits[bytes[i] >> 4]);
        *out++ = QChar(digits[bytes[i] & 0x0F]);
    }
    *out = u'}';
    return text;
}

bool kfgIsNullID(const QString& pId)
{
    return pId.isEmpty() || pId == kNullIdMarker;
}

bool kfgIsBlankID(const QString& pId)
{
    return pId == kNullIdMarker || pId == u"0" || pId.size() < 2;
}

QString kfgTimeStampPrefix()
{
    return kfgTimeStampPrefix(QDate::currentDate());
}

QString kfgTimeStampPrefix(const QDate& pDate)
{
    return QStringLiteral("%1-%2%3-")
        .arg(pDate.year(), 4, 10, QChar(u'0'))
        .arg(pDate.month(), 2, 10, QChar(u'0'))
        .arg(pDate.day(), 2, 10, QChar(u'0'));
}
