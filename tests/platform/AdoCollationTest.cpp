// The keys of a set looked up in memory are equal exactly where the database's own comparison of
// the stored texts finds them equal: bytes on SQLite, the column's collation on MariaDB.

#include "platform/AdoCollation.h"
#include "platform/AdoConnection.h"
#include "platform/AdoField.h"
#include "platform/AdoQuery.h"
#include "platform/AdoTransaction.h"

#include "support/DbBackend.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QSet>

#include <algorithm>
#include <numeric>
#include <vector>

using vimotest::DbBackend;

namespace {

// Texts that differ by case, accents, blanks, ignorable and expanding characters, ids as the
// program writes them and in other case, texts beyond the first 4,096 characters.
QStringList collationTexts()
{
    QStringList texts = {
        QStringLiteral("{6F9619FF-8B86-D011-B42D-00C04FC964FF}"), QStringLiteral("{6f9619ff-8b86-d011-b42d-00c04fc964ff}"),
        QStringLiteral("{6F9619FF-8B86-D011-B42D-00C04FC964FF} "), QStringLiteral(" {6F9619FF-8B86-D011-B42D-00C04FC964FF}"),
        QStringLiteral("Proceso"), QStringLiteral("PROCESO"), QStringLiteral("proceso  "), QStringLiteral("Procesó"),
        QStringLiteral("Proceso\t"), QStringLiteral("Pro ceso"), QStringLiteral("Ação"), QStringLiteral("ACAO"),
        QStringLiteral("acao "), QStringLiteral("Straße"), QStringLiteral("STRASSE"), QStringLiteral("Strase"),
        QStringLiteral("«ç»"), QStringLiteral("«C»"), QStringLiteral("ªb"), QStringLiteral("ab"), QStringLiteral("AB\u00A0"),
        QStringLiteral("a\u00ADb"), QStringLiteral("ﬁ"), QStringLiteral("fi"), QStringLiteral("ＦＩ"), QStringLiteral("ı"),
        QStringLiteral("I"), QStringLiteral("i"), QStringLiteral("İ"), QStringLiteral("e\u0301"), QStringLiteral("é"),
        QStringLiteral("E"), QStringLiteral("ǅ"), QStringLiteral("DŽ"), QStringLiteral("dž"), QStringLiteral("名前"),
        QStringLiteral("名前 "), QStringLiteral("名前\u3000"), QStringLiteral("O'Brien \\ x"), QStringLiteral("o'brien \\ X  "),
        QStringLiteral("😀"), QStringLiteral("😃"), QStringLiteral("a😀"), QStringLiteral("A😃 "), QString::fromUtf16(u"a\u0000bc", 4),
        QStringLiteral("abc"), QStringLiteral(""), QStringLiteral(" "), QStringLiteral("   "), QStringLiteral("\u00A0"),
        QStringLiteral("Ωμέγα"), QStringLiteral("ΩΜΕΓΑ"), QStringLiteral("Москва"), QStringLiteral("МОСКВА"),
        QStringLiteral("Ærø"), QStringLiteral("AERO"), QStringLiteral("aero"), QStringLiteral("Œuvre"), QStringLiteral("OEUVRE"),
    };
    return texts;
}

class CollationKeys : public ::testing::TestWithParam<DbBackend>
{
protected:
    void SetUp() override
    {
        mDb = std::make_unique<vimotest::DbBackendConnection>(GetParam());
        ASSERT_TRUE(mDb->problem().isEmpty()) << mDb->problem().toStdString();
    }

    // pCount texts of one to four characters of pAlphabet (a pair of surrogates is one character),
    // the same for a seed.
    static QStringList randomTexts(const QString& pAlphabet, quint32 pSeed, int pCount)
    {
        QStringList characters;
        for (qsizetype i = 0; i < pAlphabet.size(); ++i)
            characters << (pAlphabet.at(i).isHighSurrogate() ? pAlphabet.mid(i++, 2) : QString(pAlphabet.at(i)));
        QRandomGenerator random(pSeed);
        QStringList texts;
        for (int i = 0; i < pCount; ++i) {
            QString text;
            for (int n = 1 + int(random.bounded(4)); n > 0; --n)
                text += characters.at(int(random.bounded(characters.size())));
            texts << text;
        }
        return texts;
    }

    // A table pTable (ID, T) of pTexts, each under its index as ID.
    void fillTextTable(const QString& pTable, const QString& pColumnType, const QStringList& pTexts)
    {
        AdoQuery query(&mDb->connection());
        query.SetSQL(QStringLiteral("CREATE TABLE %1 (ID INTEGER, T %2)").arg(pTable, pColumnType));
        query.ExecSQL();
        AdoTransaction inserts(mDb->connection());
        query.SetSQL(QStringLiteral("INSERT INTO %1 (ID, T) VALUES (:ID, :T)").arg(pTable));
        for (int i = 0; i < pTexts.size(); ++i) {
            query.FindParam(QStringLiteral("ID"))->SetValue(i);
            query.FindParam(QStringLiteral("T"))->SetValue(pTexts.at(i));
            query.ExecSQL();
        }
        inserts.cCommit();
    }

    // A short text column in pCollation, or in the table's own where it is empty.
    static QString shortColumn(const QString& pCollation)
    {
        return pCollation.isEmpty() ? QStringLiteral("VARCHAR(20)") : QStringLiteral("VARCHAR(20) COLLATE ") + pCollation;
    }

    // The pairs of pTexts that a column of pTable finds equal, as "i j" with i < j.
    QSet<QString> databasePairs(const QString& pTable, const QString& pColumnType, const QStringList& pTexts)
    {
        fillTextTable(pTable, pColumnType, pTexts);
        AdoQuery query(&mDb->connection());
        query.SetSQL(QStringLiteral("SELECT a.ID, b.ID FROM %1 a INNER JOIN %1 b ON a.T = b.T WHERE a.ID < b.ID").arg(pTable));
        query.Open();
        QSet<QString> pairs;
        for (; !query.Eof(); query.Next())
            pairs.insert(QStringLiteral("%1 %2").arg(query.Fields(0)->AsInteger()).arg(query.Fields(1)->AsInteger()));
        return pairs;
    }

    static QSet<QString> keyPairs(AdoCollation& pCollation, const QStringList& pTexts)
    {
        QSet<QString> pairs;
        for (int i = 0; i < pTexts.size(); ++i)
            for (int j = i + 1; j < pTexts.size(); ++j)
                if (pCollation.cKey(pTexts.at(i)) == pCollation.cKey(pTexts.at(j)))
                    pairs.insert(QStringLiteral("%1 %2").arg(i).arg(j));
        return pairs;
    }

    static void expectSamePairs(const QSet<QString>& pDatabase, const QSet<QString>& pKeys, const QStringList& pTexts,
                                const QString& pWhat)
    {
        const auto shown = [&](const QString& pPair) {
            const QStringList ij = pPair.split(u' ');
            return (QStringLiteral("[") + pTexts.at(ij[0].toInt()) + QStringLiteral("] [") + pTexts.at(ij[1].toInt())
                    + QStringLiteral("]"))
                .toStdString();
        };
        for (const QString& pair : pDatabase)
            EXPECT_TRUE(pKeys.contains(pair)) << pWhat.toStdString() << ": the database finds equal " << shown(pair);
        for (const QString& pair : pKeys)
            EXPECT_TRUE(pDatabase.contains(pair)) << pWhat.toStdString() << ": the keys find equal " << shown(pair);
    }

    std::unique_ptr<vimotest::DbBackendConnection> mDb;
};

}  // namespace

TEST_P(CollationKeys, EqualExactlyWhereTheDatabaseFindsTheTextsEqual)
{
    const QStringList texts = collationTexts();
    const QSet<QString> database = databasePairs(QStringLiteral("dbText"), QStringLiteral("VARCHAR(100)"), texts);
    AdoCollation& collation = mDb->connection().Collation();
    expectSamePairs(database, keyPairs(collation, texts), texts, collation.cName());
    if (GetParam() == DbBackend::SQLite) {
        EXPECT_TRUE(collation.cExact());
        EXPECT_TRUE(database.isEmpty());
    } else {
        // The tables' collation: the database's default, as the repository's tables are made.
        AdoQuery query(&mDb->connection());
        query.SetSQL(QStringLiteral("SELECT @@collation_database"));
        query.Open();
        EXPECT_EQ(collation.cName(), query.Fields(0)->AsString());
        // The plain cases: an id in other case, a name in other case, with accents or trailing
        // blanks.
        EXPECT_TRUE(database.contains(QStringLiteral("0 1")));
        EXPECT_TRUE(database.contains(QStringLiteral("0 2")));
        EXPECT_FALSE(database.contains(QStringLiteral("0 3")));
        EXPECT_TRUE(database.contains(QStringLiteral("4 7")));
        EXPECT_FALSE(database.contains(QStringLiteral("4 8")));
        // The binding sends an unpaired surrogate as '?'.
        EXPECT_EQ(collation.cKey(QStringLiteral("a") + QChar(0xD800)), collation.cKey(QStringLiteral("A?")));
    }
}

// A team's server may keep its tables in another collation: the keys follow it.
TEST_P(CollationKeys, OtherCollationsOfTheServerToo)
{
    const QStringList texts = collationTexts();
    const QStringList collations = GetParam() == DbBackend::SQLite
                                       ? QStringList{QString()}
                                       : QStringList{QStringLiteral("utf8mb4_unicode_ci"), QStringLiteral("utf8mb4_general_ci"), QStringLiteral("utf8mb4_bin"),
                                                     QStringLiteral("utf8mb4_nopad_bin"), QStringLiteral("utf8mb4_unicode_nopad_ci"),
                                                     QStringLiteral("utf8mb4_unicode_520_ci"), QStringLiteral("utf8mb4_uca1400_ai_ci"),
                                                     QStringLiteral("latin1_swedish_ci")};
    int table = 0;
    for (const QString& collation : collations) {
        const QString charset = collation.section(u'_', 0, 0);
        // A Latin-1 column holds only the texts Latin-1 can write.
        QStringList storable;
        for (const QString& text : texts)
            if (charset != QStringLiteral("latin1") || QString::fromLatin1(text.toLatin1()) == text)
                storable << text;
        const QString type = collation.isEmpty() ? QStringLiteral("TEXT")
                                                 : QStringLiteral("VARCHAR(100) CHARACTER SET %1 COLLATE %2").arg(charset, collation);
        const QSet<QString> database = databasePairs(QStringLiteral("dbText%1").arg(++table), type, storable);
        AdoCollation keys(mDb->connection(), collation);
        EXPECT_EQ(keys.cName(), collation);
        expectSamePairs(database, keyPairs(keys, storable), storable, collation);
    }
}

// Many short texts drawn from characters that compare alike or not (case, accents, blanks at
// the end, ignorable, expanding and combining characters, beyond the first page, outside the
// BMP): the texts fall into the classes of the database's own grouping, whatever the collation.
TEST_P(CollationKeys, RandomTextsGroupAsTheDatabaseGroupsThem)
{
    const QStringList texts = randomTexts(QStringLiteral("aAáÁàªbBsSßeEéÉe\u0301 \u00A0\t\u00ADıiIİﬁfFǅǄdDzZ名Œo😀😃'\\_-.0"), 90, 3000);
    const QStringList collations = GetParam() == DbBackend::SQLite
                                       ? QStringList{QString()}
                                       : QStringList{QString(), QStringLiteral("utf8mb4_unicode_ci"), QStringLiteral("utf8mb4_bin")};
    int table = 0;
    for (const QString& collation : collations) {
        const QString name = QStringLiteral("dbRandom%1").arg(++table);
        fillTextTable(name, shortColumn(collation), texts);
        AdoQuery query(&mDb->connection());
        query.SetSQL(QStringLiteral("SELECT MIN(ID), COUNT(*) FROM %1 GROUP BY T").arg(name));
        query.Open();
        QHash<int, int> databaseClassSize;
        for (; !query.Eof(); query.Next())
            databaseClassSize.insert(query.Fields(0)->AsInteger(), query.Fields(1)->AsInteger());
        query.Close();
        AdoCollation tableCollation(mDb->connection());
        AdoCollation keys(mDb->connection(), collation);
        AdoCollation& used = collation.isEmpty() ? tableCollation : keys;
        QHash<QString, int> first;
        QHash<int, int> keyClassSize;
        for (int i = 0; i < texts.size(); ++i) {
            const int head = *first.insert(used.cKey(texts.at(i)), first.value(used.cKey(texts.at(i)), i));
            ++keyClassSize[head];
        }
        EXPECT_GT(texts.size() - keyClassSize.size(), 100) << "too few texts alike to prove anything";
        EXPECT_EQ(keyClassSize, databaseClassSize) << used.cName().toStdString();
    }
}

// Short texts of characters that sort alike or apart (case, accents, a tab and other characters
// that weigh less than a blank, blanks at the end, beyond the BMP): the keys, compared, put them
// in the order of the database's ORDER BY, with or without padding, whatever the collation.
TEST_P(CollationKeys, KeysCompareAsTheDatabaseOrders)
{
    const QStringList texts = randomTexts(QStringLiteral("aAáÁbBsSße\u0301 \t\u0001\u00A0ıiI名\uFB01😀'_-.0"), 17, 1500);
    const QStringList collations =
        GetParam() == DbBackend::SQLite
            ? QStringList{QString()}
            : QStringList{QString(), QStringLiteral("utf8mb4_unicode_ci"), QStringLiteral("utf8mb4_bin"),
                          QStringLiteral("utf8mb4_nopad_bin"), QStringLiteral("utf8mb4_unicode_nopad_ci")};
    int table = 0;
    for (const QString& collation : collations) {
        const QString name = QStringLiteral("dbOrdered%1").arg(++table);
        fillTextTable(name, shortColumn(collation), texts);
        AdoQuery query(&mDb->connection());
        query.SetSQL(QStringLiteral("SELECT ID FROM %1 ORDER BY T, ID").arg(name));
        query.Open();
        std::vector<int> database;
        for (; !query.Eof(); query.Next())
            database.push_back(query.Fields(0)->AsInteger());
        query.Close();
        AdoCollation tableCollation(mDb->connection());
        AdoCollation keys(mDb->connection(), collation);
        AdoCollation& used = collation.isEmpty() ? tableCollation : keys;
        std::vector<QString> textKeys;
        for (const QString& text : texts)
            textKeys.push_back(used.cKey(text));
        std::vector<int> ours(texts.size());
        std::iota(ours.begin(), ours.end(), 0);
        std::stable_sort(ours.begin(), ours.end(), [&](int pA, int pB) {
            return used.cCompare(textKeys[size_t(pA)], textKeys[size_t(pB)]) < 0;
        });
        ASSERT_EQ(ours.size(), database.size());
        size_t first = 0;
        while (first < ours.size() && ours[first] == database[first])
            ++first;
        EXPECT_EQ(first, ours.size()) << used.cName().toStdString() << ": first apart at " << first << ", ours \""
                                      << texts.at(ours[first]).toStdString() << "\", the database's \""
                                      << texts.at(database[first]).toStdString() << '"';
    }
}

INSTANTIATE_TEST_SUITE_P(Databases, CollationKeys, ::testing::Values(DbBackend::SQLite, DbBackend::MariaDB),
                         [](const auto& info) { return std::string(vimotest::dbBackendName(info.param)); });
