// Template lookup, placeholder re-pointing and the occurrence lookups of the model window.
#include "RecordsFixture.h"

#include "repository/kfgRecords.h"

namespace {

// Fixture for the record functions: the helpers write rows through the same insert functions the
// program uses, and the tests read the result back either through the lookup under test or by
// plain SQL on the tables. The tests run once per parameter of RecordsTest and share the Query
// that it supplies.
class RecordTemplates : public RecordsTest
{
protected:
    // An ASSERT inside a helper leaves only the helper, so a failed insert marks the test as
    // failed but the test body still runs on.
    void object(const QString& pId, int pType, const QString& pName = QStringLiteral("Obj"), const QString& pGroup = QStringLiteral("G1"))
    {
        ASSERT_TRUE(kfgInsertObject(Query.get(), pId, pGroup, pName, pType, QString(), QString(), QString(), QString(), 0));
    }
    // The default type 1 differs from every placeholder type asked for below, so a later change of
    // the stored type can be seen.
    void occurrence(const QString& pId, const QString& pObject, const QString& pModel, int pType = 1)
    {
        ASSERT_TRUE(kfgInsertObjOcc(Query.get(), pId, pType, pObject, pModel, 0, 0, 10, 10, 0, 0, 0, 0, QString(), QString(), 0, 0));
    }
    // Reads the stored row by SQL, so the checks on re-pointing do not lean on another lookup
    // function.
    QString objectOf(const QString& pOccurrence)
    {
        return value(QStringLiteral("SELECT ObjectID FROM dbObjectOcc WHERE ObjectOccID='%1'").arg(pOccurrence)).toString();
    }
};

TEST_P(RecordTemplates, TemplateIsTheLatestModelOfTheTypeInTheNamedGroup)
{
    // Two groups carry the same name under D1 and D2, so the name alone cannot pick the right one.
    ASSERT_TRUE(kfgInsertGroup(Query.get(), QStringLiteral("T1"), QStringLiteral("_Templates"), QStringLiteral("D1"), QString(), QString(), QString()));
    ASSERT_TRUE(kfgInsertGroup(Query.get(), QStringLiteral("T2"), QStringLiteral("_Templates"), QStringLiteral("D2"), QString(), QString(), QString()));
    // The newest model of all, Other from 2022, sits in the group of D2. A lookup that ignored the
    // database would return it; within D1 the answer must be New, as 2021 is later than 2020.
    for (const auto& [id, group, date] : {std::tuple{"Old", "T1", "2020-01-01 00:00:00"}, std::tuple{"New", "T1", "2021-01-01 00:00:00"},
                                          std::tuple{"Other", "T2", "2022-01-01 00:00:00"}}) {
        ASSERT_TRUE(kfgInsertModel(Query.get(), QString::fromLatin1(id), QString::fromLatin1(group), QString(), QStringLiteral("M"), 20, 1,
                                   QString(), QString(), QString()));
        // The insert call is given no change date, so fixed dates are written afterwards to make
        // the order certain.
        ASSERT_TRUE(exec(QStringLiteral("UPDATE dbModel SET LastChangeDate='%1' WHERE ModelID='%2'").arg(QString::fromLatin1(date), QString::fromLatin1(id))));
    }
    QString id;
    ASSERT_TRUE(kfgFindModelByTypeInGroup(Query.get(), QStringLiteral("D1"), QStringLiteral("_Templates"), 20, id));
    EXPECT_EQ(id, QStringLiteral("New"));
    // The variable still holds New from the call before, so the "0" that follows shows that a miss
    // overwrites the output and does not leave the old id in it.
    EXPECT_FALSE(kfgFindModelByTypeInGroup(Query.get(), QStringLiteral("D3"), QStringLiteral("_Templates"), 20, id));
    EXPECT_EQ(id, QStringLiteral("0"));
    // Here the group exists but holds no model of type 21, which is a miss as well.
    EXPECT_FALSE(kfgFindModelByTypeInGroup(Query.get(), QStringLiteral("D1"), QStringLiteral("_Templates"), 21, id));
}

// Two models share the objects Place and Peer, and each model draws its own connector between
// them. Re-pointing in New may therefore change only what New shows, and Elsewhere serves as the
// control.
TEST_P(RecordTemplates, PlaceholdersBecomeTheObjectAndOtherModelsKeepTheirConnectors)
{
    object(QStringLiteral("Owner"), 30);
    object(QStringLiteral("Place"), 30);
    object(QStringLiteral("Act"), 11);
    object(QStringLiteral("Peer"), 1);
    // Place has an occurrence in each model while Act has just A1. That difference decides below
    // which of the two objects outlives the re-pointing.
    occurrence(QStringLiteral("P1"), QStringLiteral("Place"), QStringLiteral("New"));
    occurrence(QStringLiteral("P2"), QStringLiteral("Place"), QStringLiteral("Elsewhere"));
    occurrence(QStringLiteral("A1"), QStringLiteral("Act"), QStringLiteral("New"));
    occurrence(QStringLiteral("Q1"), QStringLiteral("Peer"), QStringLiteral("New"));
    occurrence(QStringLiteral("Q2"), QStringLiteral("Peer"), QStringLiteral("Elsewhere"));
    // CNew and CElse have the same ends and differ only in the model that draws them, so the ends
    // alone cannot tell which one should move.
    ASSERT_TRUE(kfgInsertConnector(Query.get(), QStringLiteral("CNew"), QStringLiteral("G1"), QString(), 1, QStringLiteral("Place"),
                                   QStringLiteral("Peer"), QString(), QString()));
    ASSERT_TRUE(kfgInsertCxnOcc(Query.get(), QStringLiteral("XNew"), QStringLiteral("CNew"), QStringLiteral("New"), QStringLiteral("P1"),
                                QStringLiteral("Q1"), 50, 1, 1));
    ASSERT_TRUE(kfgInsertConnector(Query.get(), QStringLiteral("CElse"), QStringLiteral("G1"), QString(), 1, QStringLiteral("Place"),
                                   QStringLiteral("Peer"), QString(), QString()));
    ASSERT_TRUE(kfgInsertCxnOcc(Query.get(), QStringLiteral("XElse"), QStringLiteral("CElse"), QStringLiteral("Elsewhere"),
                                QStringLiteral("P2"), QStringLiteral("Q2"), 50, 1, 1));

    ASSERT_TRUE(kfgModelObjOccChangeObject(Query.get(), QStringLiteral("New"), 30, QStringLiteral("Owner")));
    EXPECT_EQ(objectOf(QStringLiteral("P1")), QStringLiteral("Owner"));
    // The occurrence went in with type 1, so 30 shows that its type is rewritten together with its
    // object.
    EXPECT_EQ(value(QStringLiteral("SELECT ObjectOccType FROM dbObjectOcc WHERE ObjectOccID='P1'")).toInt(), 30);
    // Only the type asked for: the activity stays.
    EXPECT_EQ(objectOf(QStringLiteral("A1")), QStringLiteral("Act"));
    // CNew is drawn in New and follows P1 to Owner; CElse is drawn only in Elsewhere and keeps
    // Place as its origin.
    EXPECT_EQ(value(QStringLiteral("SELECT ObjectIDOrigin FROM dbConnector WHERE ConnectorID='CNew'")).toString(), QStringLiteral("Owner"));
    EXPECT_EQ(value(QStringLiteral("SELECT ObjectIDOrigin FROM dbConnector WHERE ConnectorID='CElse'")).toString(), QStringLiteral("Place"));
    // P2 still uses Place, so the object has to stay.
    EXPECT_EQ(count(QStringLiteral("dbObject"), QStringLiteral("ObjectID='Place'")), 1);

    // No placeholder of the type: the activities and processes of the fallback list are taken.
    ASSERT_TRUE(kfgModelObjOccChangeObject(Query.get(), QStringLiteral("New"), 44, QStringLiteral("Owner")));
    EXPECT_EQ(objectOf(QStringLiteral("A1")), QStringLiteral("Owner"));
    // A1 was the only occurrence of Act, so the object goes once A1 points to Owner.
    EXPECT_EQ(count(QStringLiteral("dbObject"), QStringLiteral("ObjectID='Act'")), 0);
    // Peer has type 1, which the fallback does not take.
    EXPECT_EQ(objectOf(QStringLiteral("Q1")), QStringLiteral("Peer"));
    // A model without occurrences offers neither a placeholder nor a fallback, and the call
    // reports false, as it does for a null query.
    EXPECT_FALSE(kfgModelObjOccChangeObject(Query.get(), QStringLiteral("Empty"), 30, QStringLiteral("Owner")));
    EXPECT_FALSE(kfgModelObjOccChangeObject(nullptr, QStringLiteral("New"), 30, QStringLiteral("Owner")));
}

TEST_P(RecordTemplates, OccurrenceLookupsOfTheModelWindow)
{
    // The objects carry only their group, so this row is what ties G1, and through it O1 and O2,
    // to D1.
    ASSERT_TRUE(kfgInsertGroup(Query.get(), QStringLiteral("G1"), QStringLiteral("G"), QStringLiteral("D1"), QString(), QString(), QString()));
    object(QStringLiteral("O1"), 5, QStringLiteral("Ordem de Produ\u00E7\u00E3o"));
    object(QStringLiteral("O2"), 6, QStringLiteral("Ordem de Producao"));
    // Case, the doubled space and the accents are ignored in the match, yet the type still counts:
    // the text is closer to the name of O2, but O2 has type 6, so O1 is found.
    EXPECT_EQ(kfgFindDatabaseObject(Query.get(), QStringLiteral("D1"), 5, QStringLiteral("ORDEM  de producao")), QStringLiteral("O1"));
    EXPECT_EQ(kfgFindDatabaseObject(Query.get(), QStringLiteral("D2"), 5, QStringLiteral("Ordem de Producao")), QStringLiteral("0"));
    EXPECT_EQ(kfgFindDatabaseObject(Query.get(), QStringLiteral("D1"), 7, QStringLiteral("Ordem de Producao")), QStringLiteral("0"));

    ASSERT_TRUE(kfgInsertModel(Query.get(), QStringLiteral("Child"), QStringLiteral("G1"), QStringLiteral("M1"), QStringLiteral("C"), 1, 2,
                               QString(), QString(), QString()));
    occurrence(QStringLiteral("S1"), QStringLiteral("O1"), QStringLiteral("M1"));
    // S1 is the only occurrence of O1 in M1 here, and neither argument names a model inserted by
    // this test, so nothing stands against the deletion.
    EXPECT_TRUE(kfgCanDeleteObjOcc(Query.get(), QStringLiteral("M1"), QStringLiteral("O1"), QString(), QStringLiteral("xxVIMOxx")));
    EXPECT_FALSE(kfgCanDeleteObjOcc(Query.get(), QStringLiteral("M1"), QStringLiteral("O1"), QStringLiteral("Child"), QString()));
    // Either of the two arguments can block: Missing does not, but Child in the second place does.
    EXPECT_FALSE(kfgCanDeleteObjOcc(Query.get(), QStringLiteral("M1"), QStringLiteral("O1"), QStringLiteral("Missing"), QStringLiteral("Child")));
    EXPECT_TRUE(kfgCanDeleteObjOcc(Query.get(), QStringLiteral("M2"), QStringLiteral("O1"), QStringLiteral("Child"), QString()));
    // With a second occurrence in M1, one can go while the other still leads to Child, so the same
    // question now gets true.
    occurrence(QStringLiteral("S2"), QStringLiteral("O1"), QStringLiteral("M1"));
    EXPECT_TRUE(kfgCanDeleteObjOcc(Query.get(), QStringLiteral("M1"), QStringLiteral("O1"), QStringLiteral("Child"), QString()));
    // Without a query the answer is a refusal, not a permission.
    EXPECT_FALSE(kfgCanDeleteObjOcc(nullptr, QStringLiteral("M1"), QStringLiteral("O1"), QStringLiteral("Child"), QString()));

    EXPECT_EQ(kfgGetObjOccModelID(Query.get(), QStringLiteral("S1")), QStringLiteral("M1"));
    // An unknown id and an empty one both give "0", the same mark for "not found" as in the
    // lookups above.
    EXPECT_EQ(kfgGetObjOccModelID(Query.get(), QStringLiteral("none")), QStringLiteral("0"));
    EXPECT_EQ(kfgGetObjOccModelID(Query.get(), QString()), QStringLiteral("0"));
}

RECORDS_INSTANTIATE(RecordTemplates);

}  // namespace
