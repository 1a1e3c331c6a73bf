// Names kept by key: the first row read of a key wins, a row of a key already there is refused,
// and a rename is refused where it would make the engine's order decide between two rows.
#include "util/kClassNameKeys.h"
#include "util/kfgText.h"

#include <gtest/gtest.h>

namespace {

kClassNameKeys read()
{
    kClassNameKeys keys;
    keys.cAdd(QStringLiteral("O'Brien \\ x"), QStringLiteral("A"));
    keys.cAdd(QStringLiteral("DUP"), QStringLiteral("B"));
    keys.cAdd(QStringLiteral("dup"), QStringLiteral("C"));
    keys.cAdd(QStringLiteral("Ventas"), QStringLiteral("D"));
    return keys;
}

QString firstID(const kClassNameKeys& pKeys, const QString& pName)
{
    const kClassNameKeys::Row* row = pKeys.cFirst(kfgGetTextKey(pName));
    return row ? row->ID : QStringLiteral("none");
}

}  // namespace

TEST(NameKeys, TheFirstRowOfAKeyWins)
{
    const kClassNameKeys keys = read();
    const struct
    {
        const char* name;
        const char* id;
    } cases[] = {{"o'brien \\ X", "A"}, {"  obrien x", "A"}, {"Dup", "B"}, {"ventas", "D"}, {"Compras", "none"}};
    for (const auto& c : cases)
        EXPECT_EQ(firstID(keys, QString::fromUtf8(c.name)), QString::fromUtf8(c.id)) << c.name;
    EXPECT_EQ(keys.cFirst(kfgGetTextKey(QStringLiteral("obrien x")))->Name, QStringLiteral("O'Brien \\ x"));
}

TEST(NameKeys, ARowOfAKeyThereIsRefused)
{
    kClassNameKeys keys = read();
    EXPECT_FALSE(keys.cAddUnique(QStringLiteral("VENTAS"), QStringLiteral("E")));
    EXPECT_FALSE(keys.cAddUnique(QStringLiteral("Otro"), QStringLiteral("A")));
    EXPECT_EQ(firstID(keys, QStringLiteral("Otro")), QStringLiteral("none"));
    EXPECT_TRUE(keys.cAddUnique(QStringLiteral("Compras #01"), QStringLiteral("E")));
    EXPECT_EQ(firstID(keys, QStringLiteral("compras 01")), QStringLiteral("E"));
    EXPECT_EQ(firstID(keys, QStringLiteral("Compras")), QStringLiteral("none"));
}

TEST(NameKeys, RenamesKeepOneRowAKey)
{
    const struct
    {
        const char* id;
        const char* name;
        bool kept;
        const char* lookUp;
        const char* found;
    } cases[] = {
        {"A", "  O'BRIEN \\ x  ", true, "obrien x", "A"},  // same key: the name changes
        {"D", "Compras", true, "Compras", "D"},
        {"D", "Compras", true, "Ventas", "none"},          // the old key goes with it
        {"D", "Dup", false, "", ""},                       // two rows of one key
        {"B", "Otro", false, "", ""},                      // the other row of its key would come first
        {"Z", "Ventas", true, "Ventas", "D"},              // not there: nothing to do
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " " + c.name);
        kClassNameKeys keys = read();
        EXPECT_EQ(keys.cRename(QString::fromUtf8(c.id), QString::fromUtf8(c.name)), c.kept);
        if (c.kept) {
            EXPECT_EQ(firstID(keys, QString::fromUtf8(c.lookUp)), QString::fromUtf8(c.found));
        }
    }
    kClassNameKeys keys = read();
    ASSERT_TRUE(keys.cRename(QStringLiteral("A"), QStringLiteral("  O'BRIEN \\ x  ")));
    EXPECT_EQ(keys.cFirst(kfgGetTextKey(QStringLiteral("obrien x")))->Name, QStringLiteral("  O'BRIEN \\ x  "));
}
