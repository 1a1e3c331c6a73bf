/*
 * Pins down the small text, time, keyboard and window helpers, mostly through tables that pair an
 * input with its expected result. The text rows concentrate on limits: blanks, empty strings and
 * characters outside ASCII. The last tests need a running Qt application, because they create real
 * widgets and ask for their geometry.
 */
#include "util/kfgSmallTests.h"

#include <QDateTime>
#include <QTreeWidget>

#include <gtest/gtest.h>

TEST(SmallTests, IsKeyChar)
{
    // After trimming, exactly one character from A to Z or 0 to 9 must remain. Lower case and
    // accented letters fail, and a no-break space is not trimmed, so it makes the text two
    // characters long.
    const struct { const char16_t* text; bool key; } cases[] = {
        {u"a", false}, {u" a ", false}, {u" G ", true}, {u"G", true}, {u"Z", true}, {u"A", true},
        {u"AB", false}, {u"7", true}, {u"0", true}, {u"", false}, {u"Á", false}, {u"\tQ\r\n", true},
        {u"\u00A0Q", false}, {u"-", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kfgIsKeyChar(QString::fromUtf16(c.text)), c.key) << QString::fromUtf16(c.text).toStdString();
}

TEST(SmallTests, IsNumberText)
{
    // Digits only, with no sign, blank or separator. A single "0" is refused although "00" passes,
    // so callers cannot use this as a plain digit check.
    const struct { const char* text; bool number; } cases[] = {
        {"0", false}, {"00", true}, {"1521", true}, {" 1521", false}, {"1521 ", false}, {"-1", false},
        {"+1", false}, {"1.5", false}, {"1,000", false}, {"", false}, {"33687", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kfgIsNumberText(QString::fromUtf8(c.text)), c.number) << c.text;
    EXPECT_FALSE(kfgIsNumberText(QStringLiteral("١٢")));  // other digits do not count
}

TEST(SmallTests, ContainsText)
{
    // Case is ignored letter by letter, accented letters included, but "ß" is not expanded to
    // "SS". An empty part is never contained.
    const struct { const char16_t* text; const char16_t* part; bool contains; } cases[] = {
        {u"OraOLEDB.Oracle", u"MSDAORA", false},
        {u"msdaora.1", u"MSDAORA", true},
        {u"Provider", u"", false},
        {u"", u"x", false},
        {u"straße", u"SSE", false},
        {u"Ação", u"AÇÃ", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kfgContainsText(QString::fromUtf16(c.text), QString::fromUtf16(c.part)), c.contains)
            << QString::fromUtf16(c.text).toStdString();
}

TEST(SmallTests, MaskAndPeriod)
{
    EXPECT_EQ(kfgMaskText(QStringLiteral("abcd")), QStringLiteral("****"));
    EXPECT_EQ(kfgMaskText(QString()), QString());
    // The text is trimmed first, then gets a period unless it already ends in a punctuation mark
    // such as "?", ";" or ",". Blank text stays empty instead of becoming a lone period.
    const struct { const char* text; const char* result; } cases[] = {
        {"  word  ", "word."}, {"Why?", "Why?"}, {" a;  ", "a;"}, {"   ", ""}, {"x.", "x."},
        {"a,", "a,"}, {"go!", "go!"}, {"list:", "list:"}, {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kfgEndWithPeriod(QString::fromUtf8(c.text)), QString::fromUtf8(c.result)) << c.text;
}

TEST(SmallTests, VersionIgnoresTheFlag)
{
    EXPECT_EQ(kfgGetVersion(0), QStringLiteral("4.98"));
    EXPECT_EQ(kfgGetVersion(1), QStringLiteral("4.98"));
}

TEST(SmallTests, WithinMilliseconds)
{
    // Just before midnight on purpose: 500 ms later it is 00:00:00.300 on the next day, so
    // comparing the times without the dates would fail. The limit itself still counts as within.
    const QDateTime base(QDate(2024, 3, 1), QTime(23, 59, 59, 800));
    const struct { qint64 offset; bool within; } cases[] = {{0, true}, {500, true}, {-500, true}, {501, false}, {-501, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(kfgWithinMilliseconds(500, base, base.addMSecs(c.offset)), c.within) << c.offset;
        // Swapping the arguments must not change the answer; the distance has no direction.
        EXPECT_EQ(kfgWithinMilliseconds(500, base.addMSecs(c.offset), base), c.within) << c.offset;
    }
    EXPECT_FALSE(kfgWithinMilliseconds(500, QDateTime(), base));
}

TEST(SmallTests, MachineFacts)
{
    EXPECT_GT(kfgGetAvailableMemoryKB(), 0);
    // No key is held in a headless test run; keys other than the modifiers are never down.
    EXPECT_FALSE(kfgIsKeyDown(16));
    EXPECT_FALSE(kfgIsKeyDown(17));
    EXPECT_FALSE(kfgIsKeyDown(65));
}

TEST(SmallTests, BringFormToFront)
{
    EXPECT_FALSE(kfgBringFormToFront(nullptr));
    QWidget form;
    form.show();
    EXPECT_TRUE(kfgBringFormToFront(&form));
}

TEST(SmallTests, TreeIsOnItemOnlyOnTheText)
{
    QTreeWidget tree;
    tree.setHeaderHidden(true);
    // The fixed size keeps the points probed below inside the widget: x 390 lies right of the
    // short texts, y 290 under the two rows.
    tree.resize(400, 300);
    auto* root = new QTreeWidgetItem(&tree, QStringList{QStringLiteral("Root")});
    auto* child = new QTreeWidgetItem(root, QStringList{QStringLiteral("Child node")});
    // A child of a collapsed item has no visible rectangle, so the tree must be expanded before
    // the positions are read.
    tree.expandAll();
    tree.show();
    const QRect rootRect = tree.visualItemRect(root);
    const QRect childRect = tree.visualItemRect(child);
    ASSERT_TRUE(rootRect.isValid());
    EXPECT_TRUE(kfgTreeIsOnItem(&tree, rootRect.left() + 5, rootRect.center().y()));
    EXPECT_TRUE(kfgTreeIsOnItem(&tree, childRect.left() + 5, childRect.center().y()));
    EXPECT_FALSE(kfgTreeIsOnItem(&tree, 390, rootRect.center().y())) << "empty part of the row";
    EXPECT_FALSE(kfgTreeIsOnItem(&tree, rootRect.left() + 5, 290)) << "below the items";
    EXPECT_FALSE(kfgTreeIsOnItem(nullptr, 1, 1));
}
