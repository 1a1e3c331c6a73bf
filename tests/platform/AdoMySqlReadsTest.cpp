// On MariaDB a statement with parameters is run by the query through the client library itself
// (prepared in the round trip of its first execution, never reset before the next): what it reads
// must be what Qt's driver read (its preparation apart and its reset before every execution, the
// road every such statement took before), kind for kind and value for value, and the fields' types
// the same, over every table of the repository and the statements whose columns the markers shape.

#include "platform/AdoConnection.h"
#include "platform/AdoError.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "repository/kRepositorySchema.h"

#include "support/DbBackend.h"
#include "support/SeedRepository.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>

#include <climits>
#include <cstring>
#include <functional>
#include <map>

using vimotest::DbBackend;

namespace {

// What a test of the two roads compares: every field's name and type, every value's kind, null
// and value (a double bit for bit, a text code unit for code unit).
void expectReadAlike(AdoQuery& pDriver, AdoQuery& pOwn, const std::string& pWhat)
{
    ASSERT_EQ(pOwn.FieldCount(), pDriver.FieldCount()) << pWhat;
    ASSERT_EQ(pOwn.RecordCount(), pDriver.RecordCount()) << pWhat;
    for (int i = 0; i < pDriver.FieldCount(); ++i) {
        EXPECT_EQ(pOwn.Fields(i)->FieldName(), pDriver.Fields(i)->FieldName()) << pWhat;
        EXPECT_EQ(int(pOwn.Fields(i)->DataType()), int(pDriver.Fields(i)->DataType()))
            << pWhat << " field " << pDriver.Fields(i)->FieldName().toStdString();
    }
    for (int row = 0; row < pDriver.RecordCount(); ++row)
        for (int i = 0; i < pDriver.FieldCount(); ++i) {
            const QVariant want = pDriver.FValueAtRecord(row, i);
            const QVariant got = pOwn.FValueAtRecord(row, i);
            const std::string where = pWhat + " row " + std::to_string(row) + " field " + pDriver.Fields(i)->FieldName().toStdString();
            ASSERT_EQ(got.typeId(), want.typeId()) << where << " " << want.typeName() << " / " << got.typeName();
            EXPECT_EQ(got.isNull(), want.isNull()) << where;
            if (want.typeId() == QMetaType::QString) {
                EXPECT_EQ(got.toString().isNull(), want.toString().isNull()) << where;
                EXPECT_EQ(got.toString().toStdU16String(), want.toString().toStdU16String()) << where;
            } else if (want.typeId() == QMetaType::QByteArray) {
                EXPECT_EQ(got.toByteArray().isNull(), want.toByteArray().isNull()) << where;
                EXPECT_EQ(got.toByteArray(), want.toByteArray()) << where;
            } else if (want.typeId() == QMetaType::Double) {
                const double a = got.toDouble(), b = want.toDouble();
                EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << where << " " << b << " / " << a;
            } else {
                EXPECT_EQ(got, want) << where;
            }
        }
}

// Opens pSql with pValues (by name) on both roads, twice (the own statement's second run has no
// preparation), and compares what they read.
void expectBothRoadsAlike(AdoConnection& pConnection, const QString& pSql, const std::vector<std::pair<QString, QVariant>>& pValues,
                          const std::string& pWhat)
{
    AdoQuery driver(&pConnection);
    driver.FSetDriverStatements(true);
    AdoQuery own(&pConnection);
    for (int run = 0; run < 2; ++run) {
        // A read the driver refuses (a value its buffer cannot hold) is refused alike.
        QString refusals[2];
        for (AdoQuery* query : {&driver, &own}) {
            query->SetSQL(pSql);
            for (const auto& [name, value] : pValues)
                query->ParamByName(name)->SetValue(value);
            try {
                query->Open();
            } catch (const AdoError& error) {
                refusals[query == &driver ? 0 : 1] = error.message();
            }
        }
        const std::string what = pWhat + (run == 0 ? " (first run)" : " (again)");
        ASSERT_EQ(refusals[1].toStdString(), refusals[0].toStdString()) << what;
        if (refusals[0].isEmpty()) {
            ASSERT_NO_FATAL_FAILURE(expectReadAlike(driver, own, what));
        }
    }
}

// A value of its own for a column of the repository's type, in the row pRow: 0 the largest or
// widest, 1 NULL where the column takes one, 2 the smallest or emptiest.
QVariant repositoryValue(const kColumnDef& pColumn, int pRow, int pNumber)
{
    if (pRow == 1 && !pColumn.NotNull)
        return QVariant();
    const bool high = pRow == 0;
    switch (pColumn.Type) {
    case kColumnType::Smallint: return high ? 32767 - pNumber : -32768 + pNumber;
    case kColumnType::Integer: return high ? INT_MAX - pNumber : INT_MIN + pNumber;
    case kColumnType::DateTime:
        return high ? QStringLiteral("9999-12-31 23:59:%1").arg(pNumber % 60, 2, 10, QLatin1Char('0'))
                    : QStringLiteral("1000-01-01 00:00:%1").arg(pNumber % 60, 2, 10, QLatin1Char('0'));
    case kColumnType::Text: {
        // Each character counts once whatever its bytes: a 4-byte one among them.
        const QString text = QStringLiteral("%1 O'Br\\ien \"ç\" 😀 «»\t%2").arg(pNumber).arg(pRow).repeated(20);
        QString cut;
        int characters = 0;
        for (qsizetype i = 0; i < text.size() && characters < pColumn.Size; ++i, ++characters) {
            cut += text[i];
            if (text[i].isHighSurrogate() && i + 1 < text.size())
                cut += text[++i];
        }
        return high ? cut : QString(QStringLiteral(""));
    }
    case kColumnType::Memo:
        return high ? QString(QStringLiteral("Memo %1 ção 😀 \\ ' \" ").arg(pNumber) + QString(QChar(0)) + QStringLiteral(" x"))
                          .repeated(150)
                    : QString(QStringLiteral(""));
    case kColumnType::Currency: return high ? QStringLiteral("12345678901234567890.1234") : QStringLiteral("-0.0001");
    case kColumnType::Double: return high ? 0.1 + pNumber : -3.4e38;
    case kColumnType::Blob: {
        QByteArray bytes;
        for (int b = 0; b < 256; ++b)
            bytes.append(char(b));
        return high ? bytes.repeated(3) : QByteArray("", 0);
    }
    }
    return QVariant();
}

// The id the row's first column holds (distinct from the repository's own rows).
QVariant repositoryKey(const kColumnDef& pColumn, const QString& pTable, int pRow)
{
    if (pColumn.Type == kColumnType::Text)
        return QStringLiteral("RT%1-%2").arg(pRow).arg(pTable).left(pColumn.Size);
    return 30001 + pRow;
}

QString mariaDbColumnName(const kColumnDef& pColumn)
{
    // MySQL reserves the word: the repository there names the column ReleaseData.
    const QString name = QString::fromUtf16(pColumn.Name);
    return name == QStringLiteral("Release") ? QStringLiteral("ReleaseData") : name;
}

class AdoMySqlReads : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mDb = std::make_unique<vimotest::DbBackendConnection>(DbBackend::MariaDB);
        ASSERT_TRUE(mDb->problem().isEmpty()) << mDb->problem().toStdString();
    }

    void exec(const QString& pSql)
    {
        QSqlQuery query(mDb->connection().database());
        ASSERT_TRUE(query.exec(pSql)) << pSql.toStdString() << ": " << query.lastError().text().toStdString();
    }

    std::unique_ptr<vimotest::DbBackendConnection> mDb;
};

}  // namespace

// Every table of a new repository, its own rows and three of the test's (every column at its
// widest, NULL, at its narrowest): read by a look-up of their ids and as a whole.
TEST(AdoMySqlReadsRepository, EveryTableReadsAsTheDriverReadIt)
{
    AdoConnection connection;
    QString scratch, problem;
    ASSERT_TRUE(vimotest::aimAtBackend(connection, DbBackend::MariaDB, nullptr, &scratch, &problem)) << problem.toStdString();
    struct dropScratch
    {
        QString Name;
        ~dropScratch() { vimotest::dropMariaDbDatabase(Name); }
    } const drop{scratch};
    ASSERT_TRUE(vimotest::createRepository(connection, &problem, QStringLiteral("test-admin"))) << problem.toStdString();
    for (const kTableDef& table : kfgRepositoryTables()) {
        const QString name = table.cName();
        QStringList columns, marks;
        for (const kColumnDef& column : table) {
            columns << mariaDbColumnName(column);
            marks << QStringLiteral("?");
        }
        QSqlQuery insert(connection.database());
        ASSERT_TRUE(insert.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(name, columns.join(u','), marks.join(u','))))
            << insert.lastError().text().toStdString();
        for (int row = 0; row < 3; ++row) {
            int number = 0;
            for (const kColumnDef& column : table)
                insert.addBindValue(number++ == 0 ? repositoryKey(column, name, row) : repositoryValue(column, row, number));
            ASSERT_TRUE(insert.exec()) << name.toStdString() << " row " << row << ": " << insert.lastError().text().toStdString();
        }
        const kColumnDef& first = *table.begin();
        const QString key = mariaDbColumnName(first);
        expectBothRoadsAlike(connection,
                             QStringLiteral("SELECT * FROM %1 WHERE %2 IN (:A, :B, :C) ORDER BY %2").arg(name, key),
                             {{QStringLiteral("A"), repositoryKey(first, name, 0)},
                              {QStringLiteral("B"), repositoryKey(first, name, 1)},
                              {QStringLiteral("C"), repositoryKey(first, name, 2)}},
                             name.toStdString() + " by id");
        expectBothRoadsAlike(connection, QStringLiteral("SELECT * FROM %1 WHERE 1 = :One ORDER BY %2").arg(name, key),
                             {{QStringLiteral("One"), 1}}, name.toStdString() + " whole");
    }
    connection.cClose();
}

// The server's column types beyond the repository's, and columns a marker or an aggregate shapes:
// a marker's column takes the type its preparation guesses (the driver binds what the preparation
// said), so such a statement reads as the driver read it too.
TEST_F(AdoMySqlReads, EveryKindOfColumnAndMarkerReadsAsTheDriverReadIt)
{
    exec(QStringLiteral("CREATE TABLE dbKinds (ID INT NOT NULL, T TINYINT, TU TINYINT UNSIGNED, S SMALLINT, SU SMALLINT UNSIGNED, "
                        "M MEDIUMINT, IU INT UNSIGNED, B BIGINT, BU BIGINT UNSIGNED, F FLOAT, D DOUBLE, N NUMERIC(24,4), "
                        "DA DATE, TI TIME, DT DATETIME, DT3 DATETIME(3), TS TIMESTAMP NULL, Y YEAR, BI BIT(10), C CHAR(3), "
                        "V VARCHAR(10), VB VARBINARY(10), TX TEXT, MT MEDIUMTEXT, LB LONGBLOB, E ENUM('a','b'), ST SET('x','y'), "
                        "J JSON)"));
    exec(QStringLiteral("INSERT INTO dbKinds VALUES (1, -128, 255, -32768, 65535, -8388608, 4294967295, -9223372036854775808, "
                        "18446744073709551615, 0.1, 0.1, 12345678901234567890.1234, '2024-02-29', '-838:59:59', "
                        "'9999-12-31 23:59:59', '2024-02-29 13:45:07.123', '2038-01-19 03:14:07', 2155, b'1010101010', 'ab', "
                        "'çã😀', x'00ff27', 'memo ção', REPEAT('m', 70000), x'000102fffe', 'b', 'x,y', '{\"k\": [1, 2]}')"));
    exec(QStringLiteral("INSERT INTO dbKinds VALUES (2, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
                        "NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)"));
    exec(QStringLiteral("INSERT INTO dbKinds VALUES (3, 0, 0, 0, 0, 0, 0, 0, 0, -3.4e38, 1e308, -0.0001, '1000-01-01', '00:00:00', "
                        "'1000-01-01 00:00:00', '1000-01-01 00:00:00.000', '1970-01-02 00:00:00', 1901, b'0', '', '', '', '', "
                        "'', '', 'a', '', 'null')"));
    AdoConnection& connection = mDb->connection();
    expectBothRoadsAlike(connection, QStringLiteral("SELECT * FROM dbKinds WHERE ID >= :From ORDER BY ID"),
                         {{QStringLiteral("From"), 1}}, "kinds");
    for (const char* aggregate : {"COUNT(*)", "SUM(N)", "AVG(B)", "MAX(DT)", "MIN(F)", "GROUP_CONCAT(V ORDER BY ID)", "SUM(T)"})
        expectBothRoadsAlike(connection, QStringLiteral("SELECT %1 AS a FROM dbKinds WHERE ID > :Above").arg(QLatin1String(aggregate)),
                             {{QStringLiteral("Above"), 0}}, aggregate);
    // Markers in the columns, each bound as the program binds its values.
    const QString shaped[] = {
        QStringLiteral("SELECT :V AS v"), QStringLiteral("SELECT :V + 1 AS v"), QStringLiteral("SELECT COALESCE(:V, 0) AS v"),
        QStringLiteral("SELECT IF(ID > 1, :V, 2) AS v FROM dbKinds ORDER BY ID"), QStringLiteral("SELECT ID, :V AS v FROM dbKinds ORDER BY ID"),
        QStringLiteral("SELECT (SELECT COUNT(*) FROM dbKinds WHERE ID > :V) AS v"),
        QStringLiteral("SELECT ID FROM dbKinds WHERE ID = 1 UNION SELECT :V ORDER BY 1"),
    };
    const QVariant values[] = {QVariant(42), QVariant(qlonglong(1) << 40), QVariant(1.5), QVariant(QStringLiteral("7")), QVariant(),
                               QVariant(QByteArray("\x01", 1))};
    for (const QString& sql : shaped)
        for (const QVariant& value : values)
            expectBothRoadsAlike(connection, sql, {{QStringLiteral("V"), value}},
                                 sql.toStdString() + " with " + (value.isValid() ? value.typeName() : "NULL") + " "
                                     + value.toString().toStdString());
}

// What the query writes through its own statement comes back whole through it and through the
// driver: the texts and bytes that a value must never become SQL text for (quotes, backslashes,
// NUL, 4-byte characters, a text of megabytes, a blob of every byte), dates, the widest numbers,
// NULL; a repeated look-up reads each run's values.
TEST_F(AdoMySqlReads, HardValuesComeBackWhole)
{
    exec(QStringLiteral("CREATE TABLE dbHard (ID INTEGER NOT NULL PRIMARY KEY, V LONGTEXT, VB LONGBLOB, I BIGINT, D DOUBLE, "
                        "N NUMERIC(24,4), DT DATETIME)"));
    QByteArray everyByte;
    for (int b = 0; b < 256; ++b)
        everyByte.append(char(b));
    const QString huge = QStringLiteral("ç😀'\\\"").repeated(400000);
    const struct
    {
        QVariant Text, Bytes, Whole, Real, Number, Stamp;
    } rows[] = {
        {QStringLiteral("O'Brien ''; DROP TABLE dbHard; --"), QByteArray("'\\", 2), INT_MIN, 0.1, QStringLiteral("0.0001"),
         QDateTime(QDate(2024, 2, 29), QTime(13, 45, 7))},
        {QStringLiteral("back\\slash \\' \\\\ \\0 \\n %_"), everyByte, qlonglong(LLONG_MIN), -0.0, QStringLiteral("-12345678901234567890.1234"),
         QDateTime(QDate(1000, 1, 1), QTime(0, 0))},
        {QString::fromUtf16(u"a\u0000b\u0000", 4), everyByte.repeated(4096), qlonglong(LLONG_MAX), 1e300,
         QStringLiteral("12345678901234567890.1234"), QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59))},
        {QStringLiteral("😀𝄞 four bytes 𐍈"), QByteArray("\0", 1), 0, 2.2250738585072014e-308, QStringLiteral("0"),
         QDate(2024, 3, 1)},
        {huge, QByteArray(), INT_MAX, -1.7976931348623157e308, QVariant(), QVariant()},
        {QString(), QByteArray(""), QVariant(), QVariant(), QVariant(), QVariant()},
        {QStringLiteral(""), QVariant(), QVariant(), 5e-324, QStringLiteral("1"), QVariant()},
    };
    AdoQuery write(&mDb->connection());
    write.SetSQL(QStringLiteral("INSERT INTO dbHard (ID, V, VB, I, D, N, DT) VALUES (:ID, :V, :VB, :I, :D, :N, :DT)"));
    AdoQuery own(&mDb->connection());
    own.SetSQL(QStringLiteral("SELECT V, VB, I, D, N, DT FROM dbHard WHERE ID = :ID"));
    AdoQuery driver(&mDb->connection());
    driver.FSetDriverStatements(true);
    driver.SetSQL(own.SQL());
    for (int id = 0; id < int(std::size(rows)); ++id) {
        const auto& row = rows[id];
        write.ParamByName(QStringLiteral("ID"))->SetValue(id);
        write.ParamByName(QStringLiteral("V"))->SetValue(row.Text);
        write.ParamByName(QStringLiteral("VB"))->SetValue(row.Bytes);
        write.ParamByName(QStringLiteral("I"))->SetValue(row.Whole);
        write.ParamByName(QStringLiteral("D"))->SetValue(row.Real);
        write.ParamByName(QStringLiteral("N"))->SetValue(row.Number);
        write.ParamByName(QStringLiteral("DT"))->SetValue(row.Stamp);
        write.ExecSQL();
        ASSERT_EQ(write.RowsAffected(), 1) << id;
        for (AdoQuery* read : {&own, &driver}) {
            read->ParamByName(QStringLiteral("ID"))->SetValue(id);
            read->Open();
            ASSERT_EQ(read->RecordCount(), 1) << id;
        }
        ASSERT_NO_FATAL_FAILURE(expectReadAlike(driver, own, "row " + std::to_string(id)));
        const std::string what = "row " + std::to_string(id);
        // A null text binds as NULL.
        EXPECT_EQ(own.Fields(0)->IsNull(), row.Text.toString().isNull()) << what;
        EXPECT_EQ(own.Fields(0)->AsString().toStdU16String(), row.Text.toString().toStdU16String()) << what;
        EXPECT_EQ(own.Fields(1)->IsNull(), row.Bytes.isNull() || row.Bytes.toByteArray().isNull()) << what;
        EXPECT_EQ(own.Fields(1)->Value().toByteArray(), row.Bytes.toByteArray()) << what;
        EXPECT_EQ(own.Fields(2)->IsNull(), row.Whole.isNull()) << what;
        EXPECT_EQ(own.Fields(2)->Value().toLongLong(), row.Whole.toLongLong()) << what;
        EXPECT_EQ(own.Fields(3)->IsNull(), row.Real.isNull()) << what;
        // The sign of a zero is the server's to keep or not (it keeps none).
        EXPECT_EQ(own.Fields(3)->Value().toDouble(), row.Real.toDouble()) << what;
        EXPECT_EQ(own.Fields(4)->IsNull(), row.Number.isNull()) << what;
        EXPECT_EQ(own.Fields(4)->Value().toDouble(), row.Number.toString().toDouble()) << what;
        EXPECT_EQ(own.Fields(5)->IsNull(), row.Stamp.isNull()) << what;
        EXPECT_EQ(own.Fields(5)->Value().toDateTime(), row.Stamp.toDateTime()) << what;
    }
}

// A look-up run again is executed again, not prepared again nor reset before it: one preparation
// for every run of a text, and no reset at all, on reads and writes; a refused run leaves the
// query's next run working.
TEST_F(AdoMySqlReads, ARepeatedStatementIsPreparedOnceAndNeverReset)
{
    exec(QStringLiteral("CREATE TABLE dbRuns (ID INTEGER NOT NULL PRIMARY KEY, V VARCHAR(20))"));
    const auto status = [&] {
        QSqlQuery read(mDb->connection().database());
        std::map<QString, int> counts;
        EXPECT_TRUE(read.exec(QStringLiteral("SHOW SESSION STATUS WHERE Variable_name IN ('Com_stmt_prepare', 'Com_stmt_reset', "
                                             "'Com_stmt_execute')")));
        while (read.next())
            counts[read.value(0).toString()] = read.value(1).toInt();
        return counts;
    };
    std::map<QString, int> before = status();
    AdoQuery write(&mDb->connection());
    write.SetSQL(QStringLiteral("INSERT INTO dbRuns (ID, V) VALUES (:ID, :V)"));
    AdoQuery read(&mDb->connection());
    read.SetSQL(QStringLiteral("SELECT V FROM dbRuns WHERE ID = :ID"));
    for (int id = 1; id <= 5; ++id) {
        write.ParamByName(QStringLiteral("ID"))->SetValue(id);
        write.ParamByName(QStringLiteral("V"))->SetValue(QStringLiteral("v%1").arg(id));
        write.ExecSQL();
        read.ParamByName(QStringLiteral("ID"))->SetValue(id);
        read.Open();
        ASSERT_EQ(read.RecordCount(), 1);
        EXPECT_EQ(read.Fields(0)->AsString(), QStringLiteral("v%1").arg(id));
    }
    std::map<QString, int> after = status();
    EXPECT_EQ(after[QStringLiteral("Com_stmt_prepare")] - before[QStringLiteral("Com_stmt_prepare")], 2);
    EXPECT_EQ(after[QStringLiteral("Com_stmt_execute")] - before[QStringLiteral("Com_stmt_execute")], 10);
    EXPECT_EQ(after[QStringLiteral("Com_stmt_reset")] - before[QStringLiteral("Com_stmt_reset")], 0);

    // Refused: a key used twice, a text that does not parse. The statement that failed is prepared
    // afresh, the one that never parsed leaves nothing on the server.
    write.ParamByName(QStringLiteral("ID"))->SetValue(1);
    EXPECT_THROW(write.ExecSQL(), AdoError);
    write.ParamByName(QStringLiteral("ID"))->SetValue(6);
    write.ParamByName(QStringLiteral("V"))->SetValue(QStringLiteral("v6"));
    write.ExecSQL();
    EXPECT_EQ(write.RowsAffected(), 1);
    AdoQuery broken(&mDb->connection());
    broken.SetSQL(QStringLiteral("SELEC V FROM dbRuns WHERE ID = :ID"));
    broken.ParamByName(QStringLiteral("ID"))->SetValue(1);
    EXPECT_THROW(broken.Open(), AdoError);
    read.ParamByName(QStringLiteral("ID"))->SetValue(6);
    read.Open();
    EXPECT_EQ(read.Fields(0)->AsString(), QStringLiteral("v6"));
}
