// The connection settings through the real ini file and the real settings cipher, with no stand-ins.
#include "repository/kClassAdoNative.h"

#include "util/kfgSettings.h"

#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QFile>

TEST(AdoNativeRealIni, SettingsRoundTripThroughTheEncipheredIniFile)
{
    // Each kind has its own section. One ini path serves all the rounds, and the values carry the
    // kind number so that a mix-up between sections would show.
    const struct { int kind; const char* section; } cases[] = {
        {11, "MS-Access Zurizaru"}, {21, "MS-Access Local"}, {31, "SQL-Server"}, {41, "Oracle"}, {51, "MySQL"},
    };
    for (const auto& c : cases) {
        kClassAdoNative writer;
        writer.cInitialize(nullptr, c.kind);
        writer.Provider = QStringLiteral("Provider %1").arg(c.kind);
        writer.Username = QStringLiteral("usuário_%1").arg(c.kind);
        // The semicolon, equals sign, quotes and accented letter could each upset a connection
        // string, an ini line or a text conversion, so they must come back unchanged.
        writer.Password = QStringLiteral("pa;ss=wörd\"'%1").arg(c.kind);
        // A file kind only reads back settings whose repository file exists.
        writer.Server = QStringLiteral("host-%1.example").arg(c.kind);
        // Kinds 11 and 21 fall below 30 and get an existing file as server, empty but enough for
        // the existence check. The blank in its name tests the path as well.
        if (c.kind < 30) {
            writer.Server = vimotest::newTempDir() + QStringLiteral("/repo %1.db").arg(c.kind);
            QFile file(writer.Server);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        writer.Database = QStringLiteral("base_%1").arg(c.kind);
        writer.PortNumber = 3300 + c.kind;
        ASSERT_TRUE(writer.cIniWrite()) << c.section;

        // The raw file is read here without kClassAdoNative, so the checks see what is really on
        // disk.
        QFile ini(kfgIniFileName());
        ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(ini.readAll());
        EXPECT_TRUE(text.contains(QStringLiteral("[%1]").arg(QString::fromLatin1(c.section)))) << c.section;
        EXPECT_FALSE(text.contains(writer.Password)) << "the password is never stored in the clear";
        EXPECT_FALSE(text.contains(writer.Username)) << c.section;
        // The mask leaves just the two foreign read bits; an empty result means neither group nor
        // others may read the file.
        EXPECT_EQ(ini.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());

        // A second object is used so that the values can come from the file and not from what the
        // writer still holds.
        kClassAdoNative reader;
        reader.cInitialize(nullptr, c.kind);
        ASSERT_TRUE(reader.cIniRead()) << c.section;
        EXPECT_EQ(reader.Provider, writer.Provider);
        EXPECT_EQ(reader.Username, writer.Username);
        EXPECT_EQ(reader.Password, writer.Password);
        EXPECT_EQ(reader.Server, writer.Server);
        EXPECT_EQ(reader.Database, writer.Database);
        EXPECT_EQ(reader.PortNumber, writer.PortNumber);
    }
}
