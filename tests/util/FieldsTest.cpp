/*
 * Checks the conversion of database values held in QVariant into text, numbers, flags and dates,
 * and the rules that depend on a field's type. A typed null, an empty QVariant and an ordinary
 * value are kept apart throughout, since several helpers answer differently for each. One test
 * reads its values through a real SQLite query, and the last ones cover display settings and the
 * filling of combo boxes.
 */
#include "util/kfgConvert.h"
#include "util/kfgFields.h"

#include "platform/AdoQuery.h"
#include "support/DbBackend.h"

#include <QComboBox>

#include <gtest/gtest.h>

namespace {

// A QVariant made from a type alone is null but still has that type. QVariant() has no type at
// all, and the tests need both.
QVariant Null(QMetaType::Type pType)
{
    return QVariant(QMetaType(pType));
}

// pBefore must be taken before the conversion runs. The extra second on each side allows for a
// value cut to whole seconds.
bool FIsNow(const QDateTime& pValue, const QDateTime& pBefore)
{
    return pValue >= pBefore.addSecs(-1) && pValue <= QDateTime::currentDateTime().addSecs(1);
}

}  // namespace

// Only the typed null counts as null. An empty QVariant, a zero and an empty string do not.
TEST(Fields, NullAndEmptyAreDistinct)
{
    EXPECT_TRUE(kfgVariantIsNull(Null(QMetaType::Int)));
    EXPECT_TRUE(kfgVariantIsNull(Null(QMetaType::QString)));
    EXPECT_FALSE(kfgVariantIsNull(QVariant()));
    EXPECT_FALSE(kfgVariantIsNull(QVariant(0)));
    EXPECT_FALSE(kfgVariantIsNull(QVariant(QStringLiteral(""))));
}

TEST(Fields, VariantToString)
{
    // German writes a decimal comma, so the expected "-2.5" and "3.5" show that the conversion
    // ignores the default locale. Currency units are ten-thousandths: 35000 of them make 3.5.
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    const struct { QVariant value; const char* text; } cases[] = {
        {QVariant(), ""}, {Null(QMetaType::Int), ""}, {QVariant(5), "5"}, {QVariant(-2.5), "-2.5"},
        {QVariant(QStringLiteral("abc")), "abc"}, {QVariant(QDateTime(QDate(2020, 5, 12), QTime(10, 30, 5))), "2020-05-12 10:30:05"},
        {QVariant(QDate(2020, 5, 12)), "2020-05-12"}, {QVariant::fromValue(Currency::fromUnits(35000)), "3.5"},
        {QVariant(qint64(1234567890123)), "1234567890123"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kfgVariantToString(c.value), QString::fromLatin1(c.text)) << c.text;
    // The checks above do not stop the test when they fail, so this line is still reached and
    // later tests do not inherit the German locale.
    QLocale::setDefault(QLocale::c());
}

TEST(Fields, VariantHasValue)
{
    // A value counts when it reads as a number other than zero. 0.5 counts, so it is not cut to an
    // integer first, while "abc" is no number and does not count.
    const struct { QVariant value; bool has; } cases[] = {
        {QVariant(), false}, {Null(QMetaType::Int), false}, {QVariant(0), false}, {QVariant(QStringLiteral("0")), false},
        {QVariant(2), true}, {QVariant(true), true}, {QVariant(false), false}, {QVariant(QStringLiteral("abc")), false},
        {QVariant(0.0), false}, {QVariant(0.5), true}, {QVariant(QStringLiteral("7")), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kfgVariantHasValue(c.value), c.has) << c.value.toString().toStdString();
}

TEST(Fields, VariantToInt)
{
    // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. The two functions part on a
    // typed null, 0 against -1, but both give 0 for an empty QVariant.
    const struct { QVariant value; qint32 asInt; qint32 orMinusOne; } cases[] = {
        {Null(QMetaType::Int), 0, -1}, {QVariant(), 0, 0}, {QVariant(42), 42, 42}, {QVariant(QStringLiteral(" 17 ")), 17, 17},
        {QVariant(2.5), 2, 2}, {QVariant(3.5), 4, 4}, {QVariant(-7.6), -8, -8}, {QVariant(true), 1, 1},
        {QVariant(qint64(-5)), -5, -5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kfgVariantToInt(c.value), c.asInt) << c.value.toString().toStdString();
        EXPECT_EQ(kfgVariantToIntOrMinusOne(c.value), c.orMinusOne) << c.value.toString().toStdString();
    }
    EXPECT_EQ(kfgVariantToInt(QVariant(QStringLiteral("abc"))), 0);
    // 1 << 40 does not fit in 32 bits. This function answers 0 for it, as it does for unreadable
    // text, while the other one throws kConvertError for both.
    EXPECT_EQ(kfgVariantToInt(QVariant(qint64(1) << 40)), 0);
    EXPECT_THROW(kfgVariantToIntOrMinusOne(QVariant(QStringLiteral("abc"))), kConvertError);
    EXPECT_THROW(kfgVariantToIntOrMinusOne(QVariant(qint64(1) << 40)), kConvertError);
}

TEST(Fields, VariantToBool)
{
    // Only 0 and 1 decide the result by themselves. A 2, a null, an empty value or unreadable text
    // gives the fallback, which is why 2 appears with both fallbacks.
    const struct { QVariant value; bool fallback; bool result; } cases[] = {
        {QVariant(2), true, true}, {QVariant(2), false, false}, {QVariant(0), true, false}, {QVariant(1), false, true},
        {QVariant(), true, true}, {Null(QMetaType::Int), false, false}, {QVariant(QStringLiteral("1")), false, true},
        {QVariant(QStringLiteral("x")), true, true}, {QVariant(true), false, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kfgVariantToBool(c.value, c.fallback), c.result) << c.value.toString().toStdString();
}

TEST(Fields, VariantToDateTime)
{
    const QDateTime at(QDate(2020, 5, 12), QTime(10, 30, 5));
    // A date and time passes through unchanged, text is accepted in both the display and the SQL
    // form, and a plain date gets midnight.
    EXPECT_EQ(kfgVariantToDateTime(QVariant(at)), at);
    EXPECT_EQ(kfgVariantToDateTime(QVariant(QStringLiteral("12/05/2020 10:30:05"))), at);
    EXPECT_EQ(kfgVariantToDateTime(QVariant(QStringLiteral("2020-05-12 10:30:05"))), at);
    EXPECT_EQ(kfgVariantToDateTime(QVariant(QDate(2020, 5, 12))), QDateTime(QDate(2020, 5, 12), QTime(0, 0)));
    const QDateTime before = QDateTime::currentDateTime();
    // Unreadable text and a null both give the current time, not an invalid date, so a caller
    // cannot detect the failure from the result.
    EXPECT_TRUE(FIsNow(kfgVariantToDateTime(QVariant(QStringLiteral("not a date"))), before));
    EXPECT_TRUE(FIsNow(kfgVariantToDateTime(Null(QMetaType::QDateTime)), before));
}

TEST(Fields, FieldKinds)
{
    // Each type belongs to at most one of the three kinds. Booleans count as numbers and a time
    // alone counts as a date, while a blob has no kind although a memo is text.
    const struct { int type; bool date; bool text; bool number; } cases[] = {
        {ftUnknown, false, false, false}, {ftString, false, true, false}, {ftSmallint, false, false, true},
        {ftInteger, false, false, true}, {ftWord, false, false, true}, {ftBoolean, false, false, true},
        {ftFloat, false, false, true}, {ftCurrency, false, false, true}, {ftBCD, false, false, true},
        {ftDate, true, false, false}, {ftTime, true, false, false}, {ftDateTime, true, false, false},
        {ftAutoInc, false, false, true}, {ftBlob, false, false, false}, {ftMemo, false, true, false},
        {18, false, true, false}, {23, false, true, false}, {ftWideString, false, true, false},
        {ftLargeint, false, false, true}, {30, false, false, false}, {31, false, false, false},
        {ftGuid, false, true, false}, {ftTimeStamp, true, false, false}, {37, false, false, true},
        {ftWideMemo, false, true, false},
    };
    for (const auto& c : cases) {
        // The table holds plain integers so that types written only by number can be listed beside
        // the named ones.
        const TFieldType type = TFieldType(c.type);
        EXPECT_EQ(kfgIsDateTimeField(type), c.date) << c.type;
        EXPECT_EQ(kfgIsTextField(type), c.text) << c.type;
        EXPECT_EQ(kfgIsNumberField(type), c.number) << c.type;
    }
}

TEST(Fields, AvoidNullBoolean)
{
    EXPECT_TRUE(kfgAvoidNullBoolean(ftInteger, QVariant(3)));
    EXPECT_FALSE(kfgAvoidNullBoolean(ftInteger, QVariant(0)));
    EXPECT_FALSE(kfgAvoidNullBoolean(ftInteger, Null(QMetaType::Int)));
    EXPECT_TRUE(kfgAvoidNullBoolean(ftBoolean, QVariant(true)));
    // The field type is decisive as well as the value: 1.0 in a float field and "1" in a text
    // field both read as false.
    EXPECT_FALSE(kfgAvoidNullBoolean(ftFloat, QVariant(1.0)));
    EXPECT_FALSE(kfgAvoidNullBoolean(ftWideString, QVariant(QStringLiteral("1"))));
    // A missing field also reads as false, so callers may pass the result of a lookup that found
    // nothing.
    EXPECT_FALSE(kfgAvoidNullBoolean(nullptr));
}

TEST(Fields, AvoidNullBooleanReadsRepositoryFlags)
{
    vimotest::DbBackendConnection db(vimotest::DbBackend::SQLite);
    ASSERT_TRUE(db.problem().isEmpty()) << db.problem().toStdString();
    AdoQuery query(&db.connection());
    query.SetSQL(QStringLiteral("CREATE TABLE t (Id INTEGER, Flag SMALLINT, Ratio REAL)"));
    query.ExecSQL();
    // Ratio is 1.0 in the first row, so its false result below comes from the column being REAL
    // and not from its value. The third row supplies a NULL for both columns.
    query.SetSQL(QStringLiteral("INSERT INTO t VALUES (1, 1, 1.0), (2, 0, 0.0), (3, NULL, NULL)"));
    query.ExecSQL();
    // The order by Id is needed because the expected flags are matched to the rows by position.
    query.SetSQL(QStringLiteral("SELECT Flag, Ratio FROM t ORDER BY Id"));
    query.Open();
    const bool expectedFlag[] = {true, false, false};
    // Next also runs after the third row, which leaves the query past its last record for the
    // check that follows the loop.
    for (int row = 0; row < 3; ++row, query.Next()) {
        EXPECT_EQ(kfgAvoidNullBoolean(query.FieldByName(QStringLiteral("Flag"))), expectedFlag[row]) << row;
        EXPECT_FALSE(kfgAvoidNullBoolean(query.FieldByName(QStringLiteral("Ratio")))) << row;
    }
    // Past the last record the field cannot be read; the flag reads false.
    EXPECT_FALSE(kfgAvoidNullBoolean(query.FieldByName(QStringLiteral("Flag"))));
}

TEST(Fields, FieldDisplay)
{
    kFieldDisplay blob;
    // The preset text shows that a blob field leaves an existing format alone instead of clearing
    // it.
    blob.displayFormat = QStringLiteral("keep");
    kfgSetFieldDisplay(ftBlob, blob);
    EXPECT_EQ(blob.displayFormat, QStringLiteral("keep"));
    EXPECT_EQ(blob.displayWidth, 16);
    EXPECT_EQ(blob.alignment, Qt::AlignRight);

    kFieldDisplay centred;
    // An alignment centred beforehand survives for an integer field, while the formats are still
    // filled in.
    centred.alignment = Qt::AlignHCenter;
    kfgSetFieldDisplay(ftInteger, centred);
    EXPECT_EQ(centred.alignment, Qt::AlignHCenter);
    EXPECT_EQ(centred.displayFormat, QStringLiteral("###,###,###,###,##0"));
    EXPECT_EQ(centred.editFormat, QStringLiteral("##############0"));

    const struct { int type; const char* format; int width; Qt::Alignment alignment; } cases[] = {
        {ftWideString, "", 32, Qt::AlignLeft}, {ftCurrency, "###,###,###,###,##0.00", 16, Qt::AlignRight},
        {ftDate, "dd/mm/yy", 16, Qt::AlignHCenter}, {ftTime, "hh:mm", 16, Qt::AlignHCenter},
        {ftDateTime, "dd/mm/yy hh:mm", 24, Qt::AlignHCenter}, {ftWideMemo, "", 60, Qt::AlignLeft},
        {ftUnknown, "", 16, Qt::AlignHCenter}, {ftBoolean, "", 16, Qt::AlignHCenter},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh object, because settings made earlier can affect the
        // result, as the two checks above show.
        kFieldDisplay display;
        kfgSetFieldDisplay(TFieldType(c.type), display);
        EXPECT_EQ(display.displayFormat, QString::fromLatin1(c.format)) << c.type;
        EXPECT_EQ(display.displayWidth, c.width) << c.type;
        EXPECT_EQ(display.alignment, c.alignment) << c.type;
    }
    kFieldDisplay flag;
    kfgSetFieldDisplay(ftBoolean, flag);
    EXPECT_EQ(flag.displayValues, QStringLiteral("S;N"));
}

TEST(Fields, FillComboChoices)
{
    QComboBox list;
    // Empty pieces are skipped, so "A;;B;" holds two choices. A list that cannot be edited also
    // gets a blank first item, which makes three items although the function returns 2.
    EXPECT_EQ(kfgFillComboChoices(&list, QStringLiteral("A;;B;")), 2);
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.itemText(0), QString());
    EXPECT_EQ(list.itemText(1), QStringLiteral("A"));
    EXPECT_EQ(list.itemText(2), QStringLiteral("B"));
    // Nothing is selected when there are several items to choose from.
    EXPECT_EQ(list.currentIndex(), -1);

    // Filling again replaces the old items. Only the blank item is left, and as the single item it
    // is selected.
    EXPECT_EQ(kfgFillComboChoices(&list, QString()), 0);
    EXPECT_EQ(list.count(), 1);
    EXPECT_EQ(list.currentIndex(), 0);

    QComboBox editable;
    editable.setEditable(true);
    EXPECT_EQ(kfgFillComboChoices(&editable, QString()), 0);
    // An editable box gets no blank item, so with no choices it stays empty and has no selection.
    EXPECT_EQ(editable.count(), 0);
    EXPECT_EQ(editable.currentIndex(), -1);
    EXPECT_EQ(kfgFillComboChoices(&editable, QStringLiteral(" x ;y")), 2);
    // Spaces around a choice are kept as part of its text.
    EXPECT_EQ(editable.itemText(0), QStringLiteral(" x "));
    EXPECT_EQ(kfgFillComboChoices(&editable, QStringLiteral("only")), 1);
    EXPECT_EQ(editable.currentIndex(), 0);
}
