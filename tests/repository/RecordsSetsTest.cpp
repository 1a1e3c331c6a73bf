// The look-ups of a deletion for a set of ids at once, against the look-up of each id alone on the
// same rows: seeded repositories with more ids than a statement's batch, ids that MariaDB's
// collation finds equal (another case, a trailing blank) and SQLite does not, ids asked twice,
// missing and empty.
#include "RecordsFixture.h"

#include "repository/kfgRecords.h"

#include <random>

namespace {

class RecordSets : public RecordsTest
{
protected:
    // A variant of the id that MariaDB takes for the id itself.
    static QString variant(const QString& pId, unsigned pKind)
    {
        return pKind % 2 == 0 ? pId.toLower() : pId + QLatin1Char(' ');
    }

    // Objects O0.. with 0 to 3 occurrences in models M1 to M3, some under a variant of their id;
    // connectors C0.. the same. The ids asked: every one, some twice, variants, missing ones.
    QStringList fill(unsigned pSeed, int pCount)
    {
        Written.clear();
        std::mt19937 random(pSeed);
        QStringList asked;
        const bool written = kfgRunInTransaction(Query.get(), [&] {
            for (int i = 0; i < pCount; ++i) {
                const QString object = QStringLiteral("O%1").arg(i);
                const QString connector = QStringLiteral("C%1").arg(i);
                const int occurrences = int(random() % 4u);
                for (int k = 0; k < occurrences; ++k) {
                    const QString model = QStringLiteral("M%1").arg(1 + random() % 3u);
                    const QString id = random() % 6u == 0 ? variant(object, random()) : object;
                    const QString cxn = random() % 6u == 0 ? variant(connector, random()) : connector;
                    ++Written[id];
                    if (!kfgInsertObjOcc(Query.get(), QStringLiteral("S%1_%2").arg(i).arg(k), 190, id, model, 10, 10, 40, 40,
                                         0, 0, 0, 0, QStringLiteral("ana"), QStringLiteral("pc"), 0, 0)
                        || !kfgInsertCxnOcc(Query.get(), QStringLiteral("X%1_%2").arg(i).arg(k), cxn, model,
                                            QStringLiteral("S1"), QStringLiteral("S2"), 50, 2, 2))
                        return false;
                }
                asked << object;
                if (random() % 10u == 0)
                    asked << object;
                if (random() % 10u == 0)
                    asked << variant(object, random());
            }
            return true;
        });
        EXPECT_TRUE(written);
        asked << QStringLiteral("missing") << QString() << QStringLiteral("");
        return asked;
    }

    // The occurrence rows written under each exact object id.
    QHash<QString, int> Written;
};

TEST_P(RecordSets, OccurrenceCountsAreThoseOfEachIdAlone)
{
    for (const unsigned seed : {1u, 2u}) {
        SCOPED_TRACE(seed);
        ASSERT_TRUE(exec(QStringLiteral("DELETE FROM dbObjectOcc")) && exec(QStringLiteral("DELETE FROM dbConnectorOcc")));
        const QStringList objects = fill(seed, 700);
        QStringList connectors;
        for (const QString& id : objects)
            connectors << (id.startsWith(u'O') || id.startsWith(u'o') ? u'C' + id.mid(1) : id);
        QHash<QString, int> objectCounts, connectorCounts;
        ASSERT_TRUE(kfgCountObjOccOf(Query.get(), objects, objectCounts));
        ASSERT_TRUE(kfgCountCxnOccOf(Query.get(), connectors, connectorCounts));
        int shared = 0;
        for (const QString& id : objects) {
            const int alone = kfgCountObjOcc(Query.get(), id);
            ASSERT_TRUE(objectCounts.contains(id.isNull() ? QStringLiteral("") : id)) << id.toStdString();
            EXPECT_EQ(objectCounts.value(id), alone) << "object '" << id.toStdString() << "'";
            shared += alone != Written.value(id);
        }
        for (const QString& id : connectors)
            EXPECT_EQ(connectorCounts.value(id), kfgCountCxnOcc(Query.get(), id)) << "connector '" << id.toStdString() << "'";
        // MariaDB counts rows of another case or with a trailing blank as the id's own.
        if (isSqlite())
            EXPECT_EQ(shared, 0);
        else
            EXPECT_GT(shared, 0);
    }
}

TEST_P(RecordSets, NothingAskedNeedsNoStatementAndAFailedOneSaysSo)
{
    QHash<QString, int> counts{{QStringLiteral("old"), 1}};
    EXPECT_TRUE(kfgCountObjOccOf(Query.get(), {}, counts));
    EXPECT_TRUE(counts.isEmpty());
    EXPECT_FALSE(kfgCountObjOccOf(nullptr, {QStringLiteral("O1")}, counts));
    ASSERT_TRUE(exec(QStringLiteral("DROP TABLE dbConnectorOcc")));
    counts.insert(QStringLiteral("old"), 1);
    EXPECT_FALSE(kfgCountCxnOccOf(Query.get(), {QStringLiteral("C1")}, counts));
    EXPECT_TRUE(counts.isEmpty());
}

// Occurrences of model M1 whose objects have a sub-level or a detailed view (below M1, below
// another model, missing, under a variant of its id, or none), judged with 0 to 2 others taken
// before them.
TEST_P(RecordSets, DeleteFactsJudgeAsTheLookUpOfEachOccurrence)
{
    const auto model = [&](const QString& pId, const QString& pParent) {
        ASSERT_TRUE(kfgInsertModel(Query.get(), pId, QStringLiteral("G1"), pParent, pId, 150, 2, QString(), QString(), QString()));
    };
    model(QStringLiteral("M1"), QString());
    model(QStringLiteral("M2"), QString());
    model(QStringLiteral("MC1"), QStringLiteral("M1"));
    model(QStringLiteral("MC2"), QStringLiteral("M1"));
    model(QStringLiteral("MX"), QStringLiteral("M2"));
    model(QStringLiteral("MN"), QString());
    const QStringList levels = {QString(), QStringLiteral("xxVIMOxx"), QStringLiteral("0"), QStringLiteral("MC1"),
                                QStringLiteral("MC2"), QStringLiteral("MX"), QStringLiteral("MN"), QStringLiteral("Missing"),
                                QStringLiteral("mc1"), QStringLiteral("MC1 ")};
    std::mt19937 random(7);
    QList<kObjOccDeleteCandidate> candidates;
    struct Asked
    {
        kObjOccDeleteCandidate Candidate;
        int Taken;
    };
    std::vector<Asked> asked;
    ASSERT_TRUE(kfgRunInTransaction(Query.get(), [&] {
        for (int i = 0; i < 600; ++i) {
            const QString object = QStringLiteral("O%1").arg(i);
            const int here = int(random() % 4u);
            for (int k = 0; k < here; ++k)
                if (!kfgInsertObjOcc(Query.get(), QStringLiteral("S%1_%2").arg(i).arg(k), 190,
                                     random() % 8u == 0 ? object.toLower() : object,
                                     random() % 8u == 0 ? QStringLiteral("m1") : QStringLiteral("M1"), 10, 10, 40, 40, 0, 0,
                                     0, 0, QStringLiteral("ana"), QStringLiteral("pc"), 0, 0))
                    return false;
            const kObjOccDeleteCandidate candidate{object, levels[int(random() % unsigned(levels.size()))],
                                                   levels[int(random() % unsigned(levels.size()))]};
            candidates << candidate;
            asked.push_back({candidate, int(random() % 3u)});
        }
        return true;
    }));
    // Each answer from the facts against the look-up of the occurrence alone; the occurrences
    // kept by the look-up.
    const auto expectAsAlone = [&](const kObjOccDeleteFacts& pFacts, const char* pWhen) {
        int kept = 0;
        for (const Asked& a : asked) {
            const kObjOccDeleteCandidate& c = a.Candidate;
            const bool alone =
                kfgCanDeleteObjOcc(Query.get(), QStringLiteral("M1"), c.ObjectId, c.ChildModelId, c.AllocModelId, a.Taken);
            kept += !alone;
            EXPECT_EQ(kfgCanDeleteObjOcc(pFacts, c.ObjectId, c.ChildModelId, c.AllocModelId, a.Taken), alone)
                << pWhen << ": " << c.ObjectId.toStdString() << " child '" << c.ChildModelId.toStdString() << "' alloc '"
                << c.AllocModelId.toStdString() << "' taken " << a.Taken;
        }
        return kept;
    };
    const kObjOccDeleteFacts facts = kfgReadObjOccDeleteFacts(Query.get(), QStringLiteral("M1"), candidates);
    ASSERT_TRUE(facts.Read && facts.ParentsRead);
    EXPECT_GT(expectAsAlone(facts, "read"), 20);

    // Parents that could not be read keep every occurrence that needed them, as a failed look-up
    // does; occurrences that could not be counted are all kept.
    ASSERT_TRUE(exec(QStringLiteral("DROP TABLE dbModel")));
    const kObjOccDeleteFacts noParents = kfgReadObjOccDeleteFacts(Query.get(), QStringLiteral("M1"), candidates);
    EXPECT_TRUE(noParents.Read);
    EXPECT_FALSE(noParents.ParentsRead);
    expectAsAlone(noParents, "no dbModel");
    ASSERT_TRUE(exec(QStringLiteral("DROP TABLE dbObjectOcc")));
    const kObjOccDeleteFacts nothing = kfgReadObjOccDeleteFacts(Query.get(), QStringLiteral("M1"), candidates);
    EXPECT_FALSE(nothing.Read);
    expectAsAlone(nothing, "no dbObjectOcc");
}

RECORDS_INSTANTIATE(RecordSets);

}  // namespace
