#include "SmartModelFixture.h"

#include "editor/kfgNameUniqueness.h"
#include "methodology/kClassMethodology.h"
#include "support/SqlitePlan.h"
#include "util/kClassNameKeys.h"
#include "util/kfgText.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

// Answers the questions in the given order (0 Yes, 1 No, 2 Cancel) and counts them.
class NameUniqueAnswers : public kConfirmationWindow
{
public:
    explicit NameUniqueAnswers(std::deque<int> pAnswers) : Answers(std::move(pAnswers))
    {
        kfgRegisterSystemWindows(nullptr, this);
    }
    ~NameUniqueAnswers() override { kfgRegisterSystemWindows(nullptr, nullptr); }
    void FSetMessage(const QString& pText) override { Asked << pText; }
    void FSetButtonsYesNo(bool) override {}
    void FSetButtonsYesNoCancel(bool) override {}
    void cShowModal() override
    {
        Current = Answers.empty() ? 1 : Answers.front();
        if (!Answers.empty())
            Answers.pop_front();
    }
    bool cAnswerYes() const override { return Current == 0; }
    bool cAnswerCancel() const override { return Current == 2; }
    std::deque<int> Answers;
    int Current = 1;
    QStringList Asked;
};

// The project D1 (groups G1, G2) with objects of the type that demands unique names (10) and
// one that does not (11); D2 is another project.
class NameUniquenessTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        repo.exec(QStringLiteral("INSERT INTO dbDatabase (DatabaseID, Name) VALUES ('D2', 'Other project')"));
        repo.exec(QStringLiteral("INSERT INTO dbGroup (DatabaseID, GroupID, GroupLevel, Name) VALUES ('D2', 'G9', 1, 'Far')"));
        ASSERT_TRUE(objtest::standardMethodology().cObjDataNameUniqueness(10));
        ASSERT_FALSE(objtest::standardMethodology().cObjDataNameUniqueness(11));
        defaultName = objtest::standardMethodology().cObjDataDefaultName(10, false);
        ASSERT_GE(defaultName.size(), 2);
    }

    comTObj* newObject(eObjType pType = 10)
    {
        comTObj* object = smarttest::addObject(window, pType, 0, 0, 0, QStringLiteral("NEW%1").arg(window.cControlCount()));
        object->cGroupID = QStringLiteral("G1");
        return object;
    }

    smarttest::Repository repo;
    TfrmModel window;
    QString defaultName;
};

}  // namespace

TEST(NameUniquenessBase, BaseOfTheSuffix)
{
    const struct
    {
        const char* name;
        const char* silent;
        const char* interactive;
    } cases[] = {
        {"Proceso", "Proceso", "Proceso"},
        {"Proceso #03", "Proceso", "Proceso #03"},
        {"A #01 #02", "A", "A #01"},
        {"A#01", "A#01", "A#01"},
        {"A #01 B #07 #3", "A", "A #01 B"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kfgNameBase(QString::fromUtf8(c.name), false), QString::fromUtf8(c.silent));
        EXPECT_EQ(kfgNameBase(QString::fromUtf8(c.name), true), QString::fromUtf8(c.interactive));
    }
}

TEST_F(NameUniquenessTest, SilentSuffixes)
{
    repo.object(QStringLiteral("P1"), 10, QStringLiteral("Proceso a"));
    repo.object(QStringLiteral("P2"), 10, QStringLiteral("Pedido-Cliente"), QStringLiteral("G2"));
    repo.object(QStringLiteral("X0"), 10, QStringLiteral("X"));
    for (int i = 1; i <= 9; ++i)
        repo.object(QStringLiteral("X%1").arg(i), 10, QStringLiteral("X #0%1").arg(i));
    repo.object(QStringLiteral("Y0"), 10, QStringLiteral("Yo"));
    repo.object(QStringLiteral("Y1"), 10, QStringLiteral("Yo01"));
    repo.object(QStringLiteral("F1"), 10, QStringLiteral("Faraway"), QStringLiteral("G9"));
    repo.object(QStringLiteral("R1"), 11, QStringLiteral("Review"));
    repo.object(QStringLiteral("R2"), 10, QStringLiteral("Revisión"));
    repo.object(QStringLiteral("T1"), 11, QStringLiteral("Other type"));
    const struct
    {
        eObjType type;
        const char* typed;
        const char* expected;
    } cases[] = {
        {10, "Proceso A", "Proceso a #01"},         // the stored form wins, then the suffix
        {10, "  pedido cliente ", "Pedido-Cliente #01"},  // case, blanks and the hyphen do not count
        {10, "X", "X #10"},                         // nine numbered twins: the tenth number
        {10, "Proceso #03", "Proceso"},             // the typed number is dropped, the base is free
        {10, "Proceso a #07", "Proceso a #01"},     // the base clashes: the first free number
        {10, "Yo", "Yo #02"},                       // "Yo #01" clashes with "Yo01" by key
        {10, "Faraway", "Faraway"},                 // only in another project
        {10, "Other type", "Other type"},           // only of another type
        {10, "REVISION", "Revisión #01"},           // accents do not count
        {11, "Review", "Review"},                   // the type allows equal names
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        comTObj* object = newObject(c.type);
        QString name = QString::fromUtf8(c.typed);
        EXPECT_TRUE(kfgNameUniquenessCheck(&repo.query, name, object, false, QStringLiteral("D1")));
        EXPECT_EQ(name, QString::fromUtf8(c.expected));
    }
}

TEST_F(NameUniquenessTest, DefaultNamesAndTheObjectsOwnRow)
{
    repo.object(QStringLiteral("P1"), 10, defaultName);
    repo.object(QStringLiteral("P2"), 10, QStringLiteral("Billing"));
    comTObj* object = newObject();
    // The default name in any spacing that normalising evens out stays as it is.
    // (a tab vanishes there, runs of blanks become one).
    const QString odd = defaultName.left(1) + QStringLiteral("\t") + defaultName.mid(1);
    QString spaced = QStringLiteral("  ") + odd + QStringLiteral(" ");
    EXPECT_TRUE(kfgNameUniquenessCheck(&repo.query, spaced, object, false, QStringLiteral("D1")));
    EXPECT_EQ(spaced, odd);
    // In other letter case it is a name like any other.
    QString upper = defaultName.toUpper();
    EXPECT_TRUE(kfgNameUniquenessCheck(&repo.query, upper, object, false, QStringLiteral("D1")));
    EXPECT_EQ(upper, defaultName + QStringLiteral(" #01"));
    // Saving an unchanged unique name keeps it: the object's own row never counts.
    object->cObjectID = QStringLiteral("P2");
    QString own = QStringLiteral("Billing");
    EXPECT_TRUE(kfgNameUniquenessCheck(&repo.query, own, object, true, QStringLiteral("D1")));
    EXPECT_EQ(own, QStringLiteral("Billing"));
}

TEST_F(NameUniquenessTest, InteractiveAnswers)
{
    repo.object(QStringLiteral("P1"), 10, QStringLiteral("Billing"));
    repo.object(QStringLiteral("P2"), 10, QStringLiteral("Billing #01"));
    {
        // Yes: the existing object is taken, name as stored.
        NameUniqueAnswers answers({0});
        comTObj* object = newObject();
        QString name = QStringLiteral(" BILLING ");
        EXPECT_TRUE(kfgNameUniquenessCheck(&repo.query, name, object, true, QStringLiteral("D1")));
        EXPECT_EQ(name, QStringLiteral("Billing"));
        EXPECT_EQ(object->cObjectID, QStringLiteral("P1"));
        ASSERT_EQ(answers.Asked.size(), 1);
        EXPECT_EQ(answers.Asked[0], QString::fromUtf8(" CONFIRMACIÓN DEL SISTEMA \r\n \r\n Sistema ha detectado que ya "
                                                      "existe \r\n \r\n objeto utilizando el nombre digitado. \r\n \r\n "
                                                      "Crear nueva ocurrencia del objeto existente ? "));
    }
    {
        // Cancel: false, the default name.
        NameUniqueAnswers answers({2});
        comTObj* object = newObject();
        QString name = QStringLiteral("Billing");
        EXPECT_FALSE(kfgNameUniquenessCheck(&repo.query, name, object, true, QStringLiteral("D1")));
        EXPECT_EQ(name, object->cDefaultName());
        EXPECT_EQ(object->cObjectID, QStringLiteral("NEW%1").arg(window.cControlCount() - 1));
    }
    {
        // No: a suffix, and the second clash ("Billing #01") asks no more.
        NameUniqueAnswers answers({1, 0});
        comTObj* object = newObject();
        const QString ownId = object->cObjectID;
        QString name = QStringLiteral("Billing");
        EXPECT_TRUE(kfgNameUniquenessCheck(&repo.query, name, object, true, QStringLiteral("D1")));
        EXPECT_EQ(name, QStringLiteral("Billing #02"));
        EXPECT_EQ(answers.Asked.size(), 1);
        EXPECT_EQ(object->cObjectID, ownId);
    }
    {
        // An object with a child model is never asked.
        NameUniqueAnswers answers({0});
        comTObj* object = newObject();
        object->cChildModelID = QStringLiteral("M77");
        QString name = QStringLiteral("Billing");
        EXPECT_TRUE(kfgNameUniquenessCheck(&repo.query, name, object, true, QStringLiteral("D1")));
        EXPECT_EQ(name, QStringLiteral("Billing #02"));
        EXPECT_TRUE(answers.Asked.isEmpty());
    }
}

TEST_F(NameUniquenessTest, FailedQueryKeepsTheTrimmedName)
{
    AdoQuery unbound;
    comTObj* object = newObject();
    QString name = QStringLiteral("  Billing  ");
    EXPECT_FALSE(kfgNameUniquenessCheck(&unbound, name, object, false, QStringLiteral("D1")));
    EXPECT_EQ(name, QStringLiteral("Billing"));
}

// A rename's names are read through the project's groups, in a repository of many projects whose
// objects share the type, without statistics and with them (SQLite).
TEST_F(NameUniquenessTest, TheProjectsNamesAreReadThroughItsGroupsWithOrWithoutStatistics)
{
    repo.exec(QStringLiteral("BEGIN"));
    for (int p = 0; p < 60; ++p) {
        const QString project = QStringLiteral("DX%1").arg(p), group = QStringLiteral("GX%1").arg(p);
        kfgInsertDatabase(&repo.query, project, project, QString(), QStringLiteral("u"), QStringLiteral("m"));
        kfgInsertGroup(&repo.query, group, QStringLiteral("Grupo"), project, QString(), QStringLiteral("u"), QStringLiteral("m"));
        for (int i = 0; i < 30; ++i)
            repo.object(QStringLiteral("X%1-%2").arg(p).arg(i), 10, QStringLiteral("Proceso %1").arg(i), group);
    }
    repo.exec(QStringLiteral("COMMIT"));
    repo.object(QStringLiteral("P1"), 10, QStringLiteral("Proceso a"));
    repo.object(QStringLiteral("P2"), 10, QStringLiteral("Proceso b"), QStringLiteral("G2"));
    comTObj* object = newObject(10);
    for (const bool analysed : {false, true}) {
        SCOPED_TRACE(analysed ? "analysed" : "no statistics");
        if (analysed)
            repo.exec(QStringLiteral("ANALYZE"));
        kClassNameKeys rows;
        ASSERT_TRUE(kfgNameUniqueRowsRead(&repo.query, object, true, QStringLiteral("D1"), rows));
        EXPECT_NE(rows.cFirst(kfgGetTextKey(QStringLiteral("Proceso a"))), nullptr);
        EXPECT_NE(rows.cFirst(kfgGetTextKey(QStringLiteral("Proceso b"))), nullptr);
        EXPECT_EQ(rows.cFirst(kfgGetTextKey(QStringLiteral("Proceso 1"))), nullptr);
        const QStringList steps = vimotest::sqlitePlan(repo.query.Connection()->database(), repo.query.SQL(),
                                                       {{QStringLiteral("ObjectID"), QStringLiteral("'NEW'")},
                                                        {QStringLiteral("ObjectType"), QStringLiteral("10")},
                                                        {QStringLiteral("DatabaseID"), QStringLiteral("'D1'")}});
        ASSERT_FALSE(steps.isEmpty()) << repo.query.SQL().toStdString();
        EXPECT_TRUE(steps.first().startsWith(QStringLiteral("SEARCH dbObject USING INDEX IX_dbObject_GroupID (GroupID=?)")))
            << steps.join(QStringLiteral(" | ")).toStdString();
    }
}
