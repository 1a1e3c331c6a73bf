#include "util/kfgConvert.h"
#include "util/kfgLocale.h"

#include <QLocale>

#include <cstring>

#include <gtest/gtest.h>

namespace {

class DefaultLocaleScope
{
public:
    explicit DefaultLocaleScope(const char* pName) { QLocale::setDefault(QLocale(QString::fromLatin1(pName))); }
    ~DefaultLocaleScope() { QLocale::setDefault(QLocale::c()); }
};

}  // namespace

TEST(Locale, FactsFollowTheDefaultLocaleAtEachCall)
{
    {
        DefaultLocaleScope locale("de_DE");
        EXPECT_EQ(kfgGetFormatSettings(), QStringLiteral("€"));
        EXPECT_EQ(kfgGetThousandSeparator(), QStringLiteral("."));
    }
    {
        DefaultLocaleScope locale("en_US");
        EXPECT_EQ(kfgGetFormatSettings(), QStringLiteral("$"));
        EXPECT_EQ(kfgGetThousandSeparator(), QStringLiteral(","));
    }
    DefaultLocaleScope locale("fr_FR");
    const QString separator = kfgGetThousandSeparator();
    ASSERT_EQ(separator.size(), 1);
    EXPECT_NE(separator, QStringLiteral(" "));  // a no-break space, not an ordinary blank
    EXPECT_EQ(separator, QLocale().groupSeparator());
}

TEST(Locale, CString)
{
    const QByteArray empty = kfgToAnsiCString(QString());
    EXPECT_EQ(std::strlen(empty.constData()), 0u);
    const QByteArray text = kfgToAnsiCString(QStringLiteral("Ação/*.vsd"));
    EXPECT_EQ(QString::fromUtf8(text.constData()), QStringLiteral("Ação/*.vsd"));
    EXPECT_EQ(text.constData()[text.size()], '\0');
}

TEST(Locale, Variants)
{
    EXPECT_EQ(kfgVariantToAnsiText(QVariant()), QString());
    EXPECT_EQ(kfgVariantToAnsiText(QVariant(12)), QStringLiteral("12"));
    EXPECT_EQ(kfgVariantToAnsiText(QVariant(QStringLiteral("Blatt"))), QStringLiteral("Blatt"));
    EXPECT_THROW(kfgVariantToAnsiText(QVariant::fromValue(QSize(1, 2))), kConvertError);

    EXPECT_EQ(kfgVariantToInt64(QVariant((qint64(1) << 32) + 1)), 1);
    EXPECT_EQ(kfgVariantToInt64(QVariant(QStringLiteral("42"))), 42);
    EXPECT_EQ(kfgVariantToInt64(QVariant(QStringLiteral("x"))), 0);
    EXPECT_EQ(kfgVariantToInt64(QVariant(qint64(0xFFFFFFFF))), -1);

    const QVariant empty = kfgStrToVariant(QString());
    EXPECT_TRUE(empty.isValid());
    EXPECT_FALSE(empty.isNull());
    EXPECT_EQ(empty.typeId(), QMetaType::QString);
    EXPECT_EQ(kfgStrToVariant(QStringLiteral("x")).toString(), QStringLiteral("x"));
}

TEST(Locale, Measures)
{
    EXPECT_EQ(kfgPixelsToPoints(100, 96), 75);
    EXPECT_EQ(kfgPixelsToPoints(101, 96), 75);
    EXPECT_EQ(kfgPixelsToPoints(0, 96), 0);
    EXPECT_EQ(kfgPixelsToPoints(-101, 96), -75);
    EXPECT_GE(kfgPixelsToPoints(96), 0);
    EXPECT_DOUBLE_EQ(kfgDistance(0, 0, 3, 4), 5.0);
    EXPECT_DOUBLE_EQ(kfgDistance(7, -2, 7, -2), 0.0);
}
