// The model's edit lock in its row, as several clients meet it at once.
#include "RecordsFixture.h"

#include "platform/AdoConnection.h"
#include "platform/AdoQuery.h"
#include "repository/kModelLock.h"
#include "repository/kfgRecords.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

class ModelLockRecords : public RecordsTest
{
protected:
    void SetUp() override
    {
        RecordsTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(kfgInsertModel(Query.get(), QStringLiteral("M1"), QStringLiteral("G1"), QString(),
                                   QStringLiteral("Model"), 10, 1, QString(), QStringLiteral("ana"), QStringLiteral("pc")));
        ASSERT_TRUE(exec(QStringLiteral("UPDATE dbModel SET FlagOpen=0")));
    }
};

TEST_P(ModelLockRecords, AnAcquireOfAModelThatIsGoneSaysSo)
{
    QString user = QStringLiteral("x"), machine = QStringLiteral("y");
    EXPECT_EQ(kfgModelLockAcquire(Query.get(), QStringLiteral("NOPE"), QStringLiteral("ana"), QStringLiteral("pc-ana"),
                                  &user, &machine),
              eModelLock::Missing);
    EXPECT_TRUE(user.isEmpty() && machine.isEmpty());
    ASSERT_TRUE(exec(QStringLiteral("DELETE FROM dbModel WHERE ModelID='M1'")));
    EXPECT_EQ(kfgModelLockAcquire(Query.get(), QStringLiteral("M1"), QStringLiteral("ana"), QStringLiteral("pc-ana")),
              eModelLock::Missing);
    // A repository that cannot be read is no answer about the model.
    ASSERT_TRUE(exec(QStringLiteral("DROP TABLE dbModel")));
    EXPECT_EQ(kfgModelLockAcquire(Query.get(), QStringLiteral("M1"), QStringLiteral("ana"), QStringLiteral("pc-ana")),
              eModelLock::Refused);
}

TEST_P(ModelLockRecords, AHolderWhoLetsGoWhileAnotherAsksIsNeverTakenForARefusal)
{
    // Ana takes and gives back the lock over and over; bob asks for it all the while, each on a
    // connection of his own. Bob either gets it or is told that ana holds it; "cannot lock" is
    // never the answer, since the repository takes every write.
    const int kRounds = isSqlite() ? 150 : 400;
    std::atomic<int> ready{0};
    std::atomic<int> refused{0}, wrongHolder{0}, bobTook{0}, anaTook{0};
    std::atomic<bool> anaDone{false};
    QString problems[2];
    const auto client = [&](int pIndex, const QString& pUser, const QString& pOther) {
        AdoConnection own;
        own.cCopySettings(connection());
        if (!own.cOpen(&problems[pIndex])) {
            ++ready;
            return;
        }
        AdoQuery query(&own);
        ++ready;
        while (ready.load() < 2)
            std::this_thread::yield();
        for (int round = 0; round < kRounds || (pIndex == 1 && !anaDone.load()); ++round) {
            QString holder, machine;
            switch (kfgModelLockAcquire(&query, QStringLiteral("M1"), pUser, QStringLiteral("pc-") + pUser, &holder,
                                        &machine)) {
            case eModelLock::Taken:
                ++(pIndex == 0 ? anaTook : bobTook);
                // Held a moment and let go, then taken again a moment later: a churn faster than
                // any person's, so that the other's attempts fall between the two.
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                kfgModelLockRelease(&query, QStringLiteral("M1"), pUser, QStringLiteral("pc-") + pUser);
                std::this_thread::sleep_for(std::chrono::microseconds(100));
                break;
            case eModelLock::HeldByOther:
                if (holder != pOther || machine != QStringLiteral("pc-") + pOther)
                    ++wrongHolder;
                break;
            case eModelLock::Refused:
            case eModelLock::Missing:
                ++refused;
                break;
            }
            if (pIndex == 1 && round >= 20 * kRounds)
                break;
        }
        if (pIndex == 0)
            anaDone = true;
        own.cClose();
    };
    std::thread ana(client, 0, QStringLiteral("ana"), QStringLiteral("bob"));
    std::thread bob(client, 1, QStringLiteral("bob"), QStringLiteral("ana"));
    ana.join();
    bob.join();
    ASSERT_TRUE(problems[0].isEmpty() && problems[1].isEmpty()) << problems[0].toStdString() << problems[1].toStdString();
    EXPECT_EQ(refused.load(), 0);
    EXPECT_EQ(wrongHolder.load(), 0);
    EXPECT_GT(anaTook.load(), 0);
    EXPECT_GT(bobTook.load(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT FlagOpen FROM dbModel WHERE ModelID='M1'")).toInt(), 0);
}

RECORDS_INSTANTIATE(ModelLockRecords);

}  // namespace
