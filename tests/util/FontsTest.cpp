#include "util/kfgFonts.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>

#include <cstdio>

TEST(Fonts, InstalledFamiliesCountExactly)
{
    const QStringList families = QFontDatabase::families();
    ASSERT_FALSE(families.isEmpty()) << "no fonts installed";
    const QString installed = families.first();
    EXPECT_TRUE(kfgFontExists(installed)) << installed.toStdString();
    EXPECT_FALSE(kfgFontExists(installed.toLower() == installed ? installed.toUpper() : installed.toLower()))
        << "another letter case is not the same font";
    EXPECT_FALSE(kfgFontExists(QString()));
    EXPECT_FALSE(kfgFontExists(QStringLiteral("Vimo Font That Is Nowhere")));
}

TEST(Fonts, MetricCompatibleSubstitutesCount)
{
    // scripts/setup installs Liberation (Arial, Times New Roman, Courier New) and Carlito (Calibri).
    const struct { const char* name; const char* substitute; } cases[] = {
        {"Arial", "Liberation Sans"}, {"Times New Roman", "Liberation Serif"}, {"Courier New", "Liberation Mono"},
        {"Calibri", "Carlito"},
    };
    for (const auto& c : cases) {
        if (!QFontDatabase::families().contains(QString::fromLatin1(c.substitute)))
            continue;
        EXPECT_TRUE(kfgFontExists(QString::fromLatin1(c.name))) << c.name;
    }
}

TEST(Fonts, DefaultFontIsTheFirstUsableOfTheList)
{
    const QString name = kfgDefaultFontName();
    const QStringList order = {"Verdana", "Arial", "MS Sans Serif", "Calibri", "Tahoma",
                               "Times New Roman", "Courier New", "Open Sans", "Book Antiqua", "Georgia"};
    ASSERT_TRUE(order.contains(name)) << name.toStdString();
    for (const QString& earlier : order) {
        if (earlier == name)
            break;
        EXPECT_FALSE(kfgFontExists(earlier)) << earlier.toStdString() << " comes first and is usable";
    }
    if (name != QStringLiteral("Verdana") || kfgFontExists(name)) {
        EXPECT_TRUE(kfgFontExists(name));
    }
    std::printf("kfgDefaultFontName() on this machine: %s (resolves to %s)\n", qPrintable(name),
                qPrintable(QFontInfo(QFont(name)).family()));
}

TEST(Fonts, GenericFallbacksDoNotCount)
{
    // Names fontconfig only classifies (a serif, a sans) land on the generic fallback fonts.
    for (const char* name : {"Georgia", "Book Antiqua", "Tahoma"}) {
        const QString resolved = QFontInfo(QFont(QString::fromLatin1(name))).family();
        if (QFontDatabase::families().contains(QString::fromLatin1(name)))
            continue;
        if (resolved == QFontInfo(QFont(QStringLiteral("serif"))).family()
            || resolved == QFontInfo(QFont(QStringLiteral("sans-serif"))).family()) {
            EXPECT_FALSE(kfgFontExists(QString::fromLatin1(name))) << name << " -> " << resolved.toStdString();
        }
    }
}
