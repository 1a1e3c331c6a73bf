// Result columns carry the data type of the stored column they read, else the kind of their
// values, on both databases.

#include "analysisreport/BiWorld.h"
#include "platform/AdoQuery.h"
#include "util/kfgFields.h"

#include <gtest/gtest.h>

using vimotest::DbBackend;

// Opens one grouped query on a read-only session of each database and checks how its nine columns
// are classed, then reopens the same AdoQuery with a result that has no rows. The kfgIsField
// helpers judge each field as text, number or date, and kfgSetFieldFormat turns a field's type
// into a display format.
class ResultFieldTypes : public ::testing::TestWithParam<DbBackend>
{
};

TEST_P(ResultFieldTypes, ComeFromTheSchemaOrTheValues)
{
    bitest::BiWorld world(GetParam());
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    auto session = world.readOnly();
    ASSERT_TRUE(session);
    // The query holds a raw pointer to the session, so it is declared after it and destroyed
    // before it.
    AdoQuery result(session.get());
    // Columns 0 to 6 read stored columns; COUNT(*) and MAX(OBJ.Name) are computed.
    result.SetSQL(QStringLiteral(
        "SELECT OBJ.Name AS N, OBJ.Description AS D, OBJ.CreationDate AS C, OBJ.CostTotal AS T, OBJ.FreeValue01 AS V,"
        " OBJ.ObjectType AS Y, OCC.PositionX AS X, COUNT(*) AS Q, MAX(OBJ.Name) AS M"
        " FROM dbObject OBJ, dbObjectOcc OCC WHERE OCC.ObjectID = OBJ.ObjectID"
        " GROUP BY OBJ.Name, OBJ.Description, OBJ.CreationDate, OBJ.CostTotal, OBJ.FreeValue01, OBJ.ObjectType, OCC.PositionX"));
    result.Open();
    ASSERT_EQ(result.FieldCount(), 9);
    const bool sqlite = GetParam() == DbBackend::SQLite;
    // A memo also counts as text, so field 1 sets both flags, while MAX(OBJ.Name) in field 8 is
    // text but no memo.
    const struct { int field; bool text; bool memo; bool number; bool date; } expected[] = {
        {0, true, false, false, false},  {1, true, true, false, false},  {2, false, false, false, true},
        {3, false, false, true, false},  {4, false, false, true, false},  {5, false, false, true, false},
        {6, false, false, true, false},  {7, false, false, true, false},  {8, true, false, false, false},
    };
    for (const auto& e : expected) {
        const AdoField* field = result.Fields(e.field);
        EXPECT_EQ(kfgIsFieldText(field), e.text) << e.field << " type " << int(field->DataType());
        EXPECT_EQ(field->DataType() == ftWideMemo || field->DataType() == ftMemo, e.memo) << e.field;
        EXPECT_EQ(kfgIsFieldNumeric(field), e.number) << e.field << " type " << int(field->DataType());
        EXPECT_EQ(kfgIsFieldDate(field), e.date) << e.field << " type " << int(field->DataType());
    }
    // Memo and date columns are both text in an SQLite file: only the schema tells them apart.
    if (sqlite) {
        EXPECT_EQ(result.Fields(1)->DataType(), ftWideMemo);
        EXPECT_EQ(result.Fields(2)->DataType(), ftDateTime);
        EXPECT_EQ(result.Fields(3)->DataType(), ftCurrency);
        EXPECT_EQ(result.Fields(4)->DataType(), ftCurrency);
    }
    kFieldDisplay display;
    // Field 7 is the count: whole digits grouped in threes, so 1234567 reads 1,234,567.
    kfgSetFieldFormat(result.Fields(7), display);
    EXPECT_EQ(display.displayFormat, QStringLiteral("###,###,###,###,##0"));
    EXPECT_EQ(display.alignment, Qt::AlignRight);

    // An empty result still has typed columns.
    result.SetSQL(QStringLiteral("SELECT Name AS N, ModelLevel AS L FROM dbModel WHERE 1 = 0"));
    // With no rows there are no values to judge by, so the types must come from elsewhere.
    result.Open();
    EXPECT_TRUE(kfgIsFieldText(result.Fields(0)));
    EXPECT_TRUE(kfgIsFieldNumeric(result.Fields(1)));
}

INSTANTIATE_TEST_SUITE_P(Backends, ResultFieldTypes, ::testing::Values(DbBackend::SQLite, DbBackend::MariaDB),
                         [](const auto& pInfo) { return std::string(vimotest::dbBackendName(pInfo.param)); });
