#include "util/kfgKeyFilters.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

struct Typing
{
    QString text;
    int caret;   // -1: at the end
    char16_t key;
    QString afterText;
    char16_t passed;  // 0: dropped
};

enum class Filter { Integer, Decimal, Max100 };

void FCheck(Filter pFilter, const Typing& c)
{
    QLineEdit edit;
    edit.setText(c.text);
    edit.setCursorPosition(c.caret < 0 ? int(c.text.size()) : c.caret);
    QChar key(c.key);
    switch (pFilter) {
    case Filter::Integer: kfgKeyPressInteger(&edit, key); break;
    case Filter::Decimal: kfgKeyPressDecimal(&edit, key); break;
    case Filter::Max100: kfgKeyPressIntegerMax(&edit, key, 100); break;
    }
    EXPECT_EQ(edit.text(), c.afterText) << c.text.toStdString() << " key " << int(c.key);
    EXPECT_EQ(key.unicode(), c.passed) << c.text.toStdString() << " key " << int(c.key);
}

QString FPaste(Filter pFilter, const QString& pClipboard, const QString& pText = QString())
{
    QApplication::clipboard()->setText(pClipboard);
    QLineEdit edit;
    edit.setText(pText);
    QChar key(22);
    switch (pFilter) {
    case Filter::Integer: kfgKeyPressInteger(&edit, key); break;
    case Filter::Decimal: kfgKeyPressDecimal(&edit, key); break;
    case Filter::Max100: kfgKeyPressIntegerMax(&edit, key, 100); break;
    }
    EXPECT_EQ(key.unicode(), 0);
    if (!edit.text().isEmpty()) {
        EXPECT_EQ(edit.cursorPosition(), edit.text().size());
    }
    return edit.text();
}

}  // namespace

TEST(KeyFilters, Integer)
{
    const Typing cases[] = {
        {"1234", -1, 8, "", 0},  {"1234", -1, 27, "", 0}, {"1234", -1, 12, "", 0},
        {"12", -1, u'.', "", 0}, {"12", -1, u'3', "12", u'3'}, {"12", -1, u'a', "12", 0},
        {"12", -1, u',', "12", 0}, {"12", -1, u'-', "12", 0},
    };
    for (const auto& c : cases)
        FCheck(Filter::Integer, c);
    EXPECT_EQ(FPaste(Filter::Integer, QStringLiteral("12ab3")), QStringLiteral("123"));
    EXPECT_EQ(FPaste(Filter::Integer, QStringLiteral("abc")), QString());
}

TEST(KeyFilters, IntegerMax)
{
    const Typing cases[] = {
        {"10", -1, u'0', "10", u'0'}, {"10", -1, u'1', "", 0}, {"10", 0, u'9', "10", u'9'},
        {"", -1, u'7', "", u'7'},     {"1234", -1, 8, "", 0},  {"10", -1, u'.', "", 0},
        {"99999999999", -1, u'9', "", 0},
    };
    for (const auto& c : cases)
        FCheck(Filter::Max100, c);
    EXPECT_EQ(FPaste(Filter::Max100, QStringLiteral("250")), QString());
    EXPECT_EQ(FPaste(Filter::Max100, QStringLiteral("42")), QStringLiteral("42"));
    EXPECT_EQ(FPaste(Filter::Max100, QStringLiteral("99999999999999999999")), QString());
}

TEST(KeyFilters, Decimal)
{
    const Typing cases[] = {
        {"12.5", -1, u'0', "12.5", u'0'}, {"12.50", -1, u'1', "12.50", 0}, {"12.50", 1, u'7', "12.50", u'7'},
        {"12.50", 2, u'7', "12.50", u'7'}, {"12.50", 3, u'7', "12.50", 0},
        {"", -1, u',', "", u'.'}, {"3.1", -1, u'.', "3.1", 0}, {"3.1", -1, u',', "3.1", 0},
        {".5", -1, u'5', ".5", u'5'}, {".55", -1, u'5', ".55", u'5'}, {"12,50", -1, u'1', "12,50", 0},
        {"12.5", -1, 8, "", 0}, {"12", -1, u'x', "12", 0},
    };
    for (const auto& c : cases)
        FCheck(Filter::Decimal, c);
    EXPECT_EQ(FPaste(Filter::Decimal, QStringLiteral("12.50")), QStringLiteral("12.50"));
    EXPECT_EQ(FPaste(Filter::Decimal, QStringLiteral("1,257")), QStringLiteral("1.25"));
    EXPECT_EQ(FPaste(Filter::Decimal, QStringLiteral("a1.2.3")), QStringLiteral("1.23"));
    EXPECT_EQ(FPaste(Filter::Decimal, QStringLiteral("abc")), QString());
}
