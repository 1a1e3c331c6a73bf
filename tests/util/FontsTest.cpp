#include "util/kfgFonts.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QTemporaryDir>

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

namespace {

// An installed font file written into pFolder with its family pFrom renamed pTo, a name of the
// same length: the name table keeps the family both in single bytes and in UTF-16BE, and the same
// length keeps every offset. Empty when the file cannot be read or written.
QString renamedFont(const QString& pSource, const QString& pFrom, const QString& pTo, const QTemporaryDir& pFolder)
{
    QFile source(pSource);
    if (pFrom.size() != pTo.size() || !source.open(QIODevice::ReadOnly))
        return QString();
    QByteArray bytes = source.readAll();
    const auto utf16 = [](const QString& pText) {
        QByteArray out;
        for (const QChar c : pText)
            out.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
        return out;
    };
    bytes.replace(pFrom.toLatin1(), pTo.toLatin1());
    bytes.replace(utf16(pFrom), utf16(pTo));
    QFile font(pFolder.filePath(pTo + QStringLiteral(".ttf")));
    if (!font.open(QIODevice::WriteOnly) || font.write(bytes) != bytes.size())
        return QString();
    return font.fileName();
}

}  // namespace

// A family that the application adds counts from then on, though the name was asked for before.
// The family is an installed font file under a new name, written by the test.
TEST(Fonts, FamilyAddedByTheApplicationCountsAtOnce)
{
    const QString to = QStringLiteral("Vimo Qz Tst");
    QTemporaryDir folder;
    const QString font = renamedFont(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"),
                                     QStringLiteral("DejaVu Sans"), to, folder);
    ASSERT_FALSE(font.isEmpty()) << "scripts/setup installs the DejaVu fonts";

    ASSERT_FALSE(kfgFontExists(to));
    const int id = QFontDatabase::addApplicationFont(font);
    ASSERT_GE(id, 0);
    ASSERT_TRUE(QFontDatabase::applicationFontFamilies(id).contains(to));
    EXPECT_TRUE(kfgFontExists(to));
    QFontDatabase::removeApplicationFont(id);
    EXPECT_FALSE(kfgFontExists(to));
}

// The default font is worked out once, and again when the application's fonts change: a family
// the application adds that comes first in the list becomes the default, and goes with it.
TEST(Fonts, DefaultFontFollowsTheApplicationsFonts)
{
    const QString before = kfgDefaultFontName();
    ASSERT_NE(before, QStringLiteral("Verdana")) << "the test needs a machine without Verdana, as scripts/setup makes it";
    const QString to = QStringLiteral("Verdana");
    QTemporaryDir folder;
    const QString font = renamedFont(QStringLiteral("/usr/share/fonts/truetype/crosextra/Carlito-Regular.ttf"),
                                     QStringLiteral("Carlito"), to, folder);
    ASSERT_FALSE(font.isEmpty()) << "scripts/setup installs the Carlito fonts";

    EXPECT_EQ(kfgDefaultFontName(), before) << "asked again, nothing changed";
    const int id = QFontDatabase::addApplicationFont(font);
    ASSERT_GE(id, 0);
    ASSERT_TRUE(QFontDatabase::applicationFontFamilies(id).contains(to));
    EXPECT_EQ(kfgDefaultFontName(), to);
    QFontDatabase::removeApplicationFont(id);
    EXPECT_EQ(kfgDefaultFontName(), before);
}
