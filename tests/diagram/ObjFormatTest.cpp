/*
 * Runs a format row through two ways of reading it, a Qt record and the repository's AdoQuery, and
 * checks that both give the same values before the defaults are filled in. The fixture keeps one
 * SQLite file that is open through two connections: rows are written through the Qt one, and
 * repositoryQuery reads them back through the other. Most cases go through FRead, which stores a
 * row, reads it twice, compares the two and then applies the defaults. FakeMethodology returns
 * fixed answers that differ by type, so an expected value also shows which type a default came
 * from. The error cases skip FRead because they need a reading that fails.
 */
#include "diagram/kObjFormat.h"
#include "methodology/kObjTypeDefaults.h"
#include "platform/AdoConnection.h"
#include "platform/AdoError.h"
#include "platform/AdoQuery.h"

#include "support/TestEnv.h"
#include "util/kfgFonts.h"

#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <stdexcept>

namespace {

// Type 10 is loaded without shadow, with 3-D; type 20's colour is the lane-head default.
class FakeMethodology : public kObjTypeDefaults
{
public:
    TColor cObjDataDefaultColor(qint32 t) const override { return t == 20 ? 0x00AA00 : 0x0000AA; }
    TColor cObjDataDefaultBorderColor(qint32) const override { return 4210752; }
    bool cObjDataDrawShadow(qint32 t) const override { return t != 10; }
    bool cObjDataDraw3D(qint32) const override { return true; }
    // The tests expect 0x00AA00 for a missing lane-head colour, so a default taken from this
    // method would fail them.
    TColor cObjDataColorLaneHead(qint32) const override { return clWhite; }
    // This differs from the 4210752 expected for a missing border colour, which shows that the
    // default comes from cObjDataDefaultBorderColor.
    TColor cObjDataBorderColor(qint32) const override { return clRed; }
    QString cObjDataDefaultName(qint32, bool) const override { return QStringLiteral("Objeto"); }
};

class ObjFormat : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The connection has a name of its own, and TearDown must remove it under the same name so
        // that the next test can add it again.
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("objformat"));
        db.setDatabaseName(vimotest::newTempDir() + QStringLiteral("/repo.sqlite"));
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
        QSqlQuery query(db);
        // After the id come ten columns, in the order FRead's literals must follow: the INSERT
        // there names no columns, so a changed order here would shift every value.
        ASSERT_TRUE(query.exec(QStringLiteral(
            "CREATE TABLE dbObjectOcc (ObjectOccID VARCHAR(40), Color INTEGER, ColorLaneHead INTEGER, "
            "BorderLine INTEGER, BorderSize INTEGER, BorderColor INTEGER, BorderStyle INTEGER, FontName VARCHAR(50), "
            "FontSize INTEGER, FontColor INTEGER, FontStyle INTEGER)")));
    }
    void TearDown() override
    {
        db.close();
        // Qt wants no QSqlDatabase object to refer to a connection when it is removed, so the
        // member is replaced by an empty one first.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("objformat"));
    }
    // Inserts a row (values as SQL literals) and reads it back through the column list.
    kObjFormat FRead(const QString& pValues, eObjType pObjectType, eObjType pOccType)
    {
        QSqlQuery query(db);
        // The table holds a single row at a time, so the one query.next() below lands on the row
        // just inserted.
        EXPECT_TRUE(query.exec(QStringLiteral("DELETE FROM dbObjectOcc")));
        EXPECT_TRUE(query.exec(QStringLiteral("INSERT INTO dbObjectOcc VALUES ('X', ") + pValues + ")"))
            << query.lastError().text().toStdString();
        QString fields;
        // The prefix has to match the alias OCC given to the table in both SELECT statements.
        kfgFormatFieldList(QStringLiteral("OCC."), fields);
        EXPECT_TRUE(query.exec(QStringLiteral("SELECT ") + fields + QStringLiteral(" FROM dbObjectOcc OCC")))
            << query.lastError().text().toStdString();
        EXPECT_TRUE(query.next());
        kObjFormat format;
        EXPECT_TRUE(kfgReadObjFormat(format, query.record()));

        // Read again through the repository's query, by the columns found once for all its rows:
        // the same record.
        const kObjFormatColumns columns(
            repositoryQuery(QStringLiteral("SELECT ObjectOccID, ") + fields + QStringLiteral(" FROM dbObjectOcc OCC")));
        kObjFormat byColumns;
        EXPECT_TRUE(kfgReadObjFormat(byColumns, columns));
        // The comparison comes before the defaults are applied. Afterwards, a null that one way of
        // reading had missed could be hidden by its default.
        EXPECT_EQ(describe(byColumns), describe(format)) << pValues.toStdString();

        EXPECT_TRUE(kfgObjFormatDefaults(format, FakeMethodology(), pObjectType, pOccType));
        return format;
    }
    // The statement's result, opened through the repository's own query over the same file.
    AdoQuery& repositoryQuery(const QString& pSql)
    {
        // The second connection is opened on first use and then kept. The one dataset is reopened
        // by each call, so the reference returned shows the latest statement and no longer an
        // earlier one.
        if (!connection.cConnected()) {
            connection.cSetDriver(AdoDriver::SQLite);
            connection.cSetServer(db.databaseName());
            QString problem;
            EXPECT_TRUE(connection.cOpen(&problem)) << problem.toStdString();
        }
        dataset.SetSQL(pSql);
        dataset.Open();
        return dataset;
    }
    // Puts the ten column values into one string, so that a mismatch shows the whole record. A
    // null font name is written as "null", which keeps it apart from an empty one.
    static std::string describe(const kObjFormat& f)
    {
        return QStringLiteral("%1 %2 %3 %4 %5 %6 [%7] %8 %9 %10")
            .arg(f.Color)
            .arg(f.ColorLaneHead)
            .arg(f.BorderLine)
            .arg(f.BorderSize)
            .arg(f.BorderColor)
            .arg(f.BorderStyle)
            .arg(f.FontName.isNull() ? QStringLiteral("null") : f.FontName)
            .arg(f.FontSize)
            .arg(f.FontColor)
            .arg(f.FontStyle)
            .toStdString();
    }
    QSqlDatabase db;
    AdoConnection connection;
    // Takes the address of connection, so it is declared after it; members are destroyed in
    // reverse order, and the query goes before its connection.
    AdoQuery dataset{&connection};
};

}  // namespace

TEST(ObjFormatFields, ColumnList)
{
    QString list;
    kfgFormatFieldList(QString(), list);
    EXPECT_EQ(list, QStringLiteral("Color,ColorLaneHead,BorderLine,BorderSize,BorderColor,BorderStyle,FontName,"
                                   "FontSize,FontColor,FontStyle"));
    // The list still holds the names without prefix, so the startsWith below also shows that the
    // call replaces the text and does not append to it.
    kfgFormatFieldList(QStringLiteral("OCC."), list);
    EXPECT_TRUE(list.startsWith(QStringLiteral("OCC.Color,OCC.ColorLaneHead,")));
    EXPECT_EQ(list.count(QStringLiteral("OCC.")), 10);
    EXPECT_FALSE(list.contains(QLatin1Char(' ')));
}

TEST_F(ObjFormat, AllNullRowTakesTheDefaults)
{
    // With type 10 for both arguments, the fill comes from type 10 (0x0000AA) while the lane head
    // still takes type 20's colour. The missing shadow is type 10's flag, and the 3-D flag gives
    // BorderFuzzy.
    const kObjFormat f = FRead(QStringLiteral("NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL"), 10, 10);
    EXPECT_EQ(f.Color, 0x0000AA);
    EXPECT_EQ(f.ColorLaneHead, 0x00AA00);
    EXPECT_EQ(f.BorderLine, 0);
    EXPECT_EQ(f.BorderSize, 2);
    EXPECT_EQ(f.BorderColor, 4210752);
    EXPECT_FALSE(f.BorderShadow);
    EXPECT_TRUE(f.BorderFuzzy);
    EXPECT_EQ(f.FontName, kfgDefaultFontName());
    EXPECT_EQ(f.FontSize, 11);
    EXPECT_EQ(f.FontColor, clBlack);
    EXPECT_TRUE(f.FontBold);
    EXPECT_FALSE(f.FontItalic);
}

TEST_F(ObjFormat, StoredValuesAndTheirEdges)
{
    kObjFormat f = FRead(QStringLiteral("0,0,7,3,255,2,NULL,NULL,NULL,3"), 10, 82);
    EXPECT_EQ(f.Color, 0);                // black fill stays
    EXPECT_EQ(f.ColorLaneHead, 0x00AA00); // black head counts as missing
    EXPECT_EQ(f.BorderLine, 0);
    EXPECT_EQ(f.BorderSize, 3);
    EXPECT_EQ(f.BorderColor, 255);
    EXPECT_TRUE(f.BorderShadow);
    EXPECT_FALSE(f.BorderFuzzy);
    EXPECT_EQ(f.FontSize, 19);
    EXPECT_EQ(f.FontColor, clWhite);
    EXPECT_FALSE(f.FontBold);
    EXPECT_FALSE(f.FontItalic);

    // The shadow is type 20's flag, since type 10 would give none: the flags come from the
    // occurrence type and not from the object type.
    f = FRead(QStringLiteral("1,1,255,1,1,0,NULL,9,1,NULL"), 10, 20);
    EXPECT_EQ(f.BorderLine, 0);
    EXPECT_TRUE(f.BorderShadow);  // code 0 takes the type's flags
    EXPECT_TRUE(f.BorderFuzzy);
    EXPECT_EQ(f.FontSize, 9);
    f = FRead(QStringLiteral("1,1,6,1,1,4,NULL,9,1,2"), 10, 20);
    EXPECT_EQ(f.BorderLine, 6);
    EXPECT_FALSE(f.BorderShadow);
    EXPECT_FALSE(f.BorderFuzzy);
    EXPECT_TRUE(f.FontBold);
    EXPECT_TRUE(f.FontItalic);
}

TEST_F(ObjFormat, FontNamesAreKeptWhenUsableAndReplacedOtherwise)
{
    const QString usable = kfgDefaultFontName();
    kObjFormat f = FRead(QStringLiteral("1,1,1,1,1,1,'") + usable + QStringLiteral("',9,1,1"), 10, 10);
    EXPECT_EQ(f.FontName, usable);
    // A face that is not installed gives the default font's name, so the stored text does not
    // reach the format.
    f = FRead(QStringLiteral("1,1,1,1,1,1,'No Such Face Xq',9,1,1"), 10, 10);
    EXPECT_EQ(f.FontName, kfgDefaultFontName());
}

TEST_F(ObjFormat, MissingColumnIsAnError)
{
    QSqlQuery query(db);
    ASSERT_TRUE(query.exec(QStringLiteral("INSERT INTO dbObjectOcc (ObjectOccID) VALUES ('Y')")));
    // The row exists and can be read, but eight of the ten columns are absent from the result. It
    // is their absence that must throw, unlike a NULL, which is accepted.
    ASSERT_TRUE(query.exec(QStringLiteral("SELECT Color, ColorLaneHead FROM dbObjectOcc")));
    ASSERT_TRUE(query.next());
    kObjFormat format;
    EXPECT_THROW(kfgReadObjFormat(format, query.record()), std::runtime_error);

    // Through the repository's query the columns are looked for once, before any row is read.
    EXPECT_THROW(kObjFormatColumns{repositoryQuery(QStringLiteral("SELECT Color, ColorLaneHead FROM dbObjectOcc"))},
                 AdoError);
}

// A value that is no whole number stops the reading, by either way of reading.
TEST_F(ObjFormat, ATextWhereANumberBelongsIsAnError)
{
    QSqlQuery query(db);
    // SQLite keeps a text it cannot convert even in an INTEGER column, so 'red' is stored as it is
    // and reaches the reader.
    ASSERT_TRUE(query.exec(QStringLiteral("INSERT INTO dbObjectOcc VALUES ('Z', 'red', 1, 1, 1, 1, 1, NULL, 1, 1, 1)")));
    QString fields;
    kfgFormatFieldList(QString(), fields);
    ASSERT_TRUE(query.exec(QStringLiteral("SELECT ") + fields + QStringLiteral(" FROM dbObjectOcc")));
    ASSERT_TRUE(query.next());
    kObjFormat format;
    EXPECT_THROW(kfgReadObjFormat(format, query.record()), std::runtime_error);
    // All ten columns are present here, so finding them succeeds and the error comes from reading
    // the value.
    EXPECT_THROW(kfgReadObjFormat(format, kObjFormatColumns(repositoryQuery(QStringLiteral("SELECT ") + fields
                                                                             + QStringLiteral(" FROM dbObjectOcc")))),
                 std::runtime_error);
}
