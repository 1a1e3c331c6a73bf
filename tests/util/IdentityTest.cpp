#include "util/kfgIdentity.h"

#include <QFile>
#include <QSysInfo>

#include <gtest/gtest.h>

namespace {

// Sets an environment variable for one test and restores it after.
class EnvScope
{
public:
    EnvScope(const char* pName, const QByteArray& pValue, bool pSet = true)
        : mName(pName), mHad(qEnvironmentVariableIsSet(pName)), mOld(qgetenv(pName))
    {
        if (pSet)
            qputenv(pName, pValue);
        else
            qunsetenv(pName);
    }
    ~EnvScope()
    {
        if (mHad)
            qputenv(mName, mOld);
        else
            qunsetenv(mName);
    }

private:
    const char* mName;
    bool mHad;
    QByteArray mOld;
};

}  // namespace

TEST(Identity, EnvironmentText)
{
    EnvScope set("VIMO_TEST_VAR", "abc");
    EXPECT_EQ(kfgGetEnvironmentText(QStringLiteral("VIMO_TEST_VAR")), QStringLiteral("abc"));
    EnvScope unset("VIMO_TEST_UNSET", "", false);
    EXPECT_EQ(kfgGetEnvironmentText(QStringLiteral("VIMO_TEST_UNSET")), QString());
}

TEST(Identity, UserName)
{
    const struct { const char* value; bool set; bool ok; QString name; } cases[] = {
        {"anna", true, true, QStringLiteral("anna")},
        {"", true, false, QStringLiteral("System")},
        {"", false, false, QStringLiteral("System")},
        {"0", true, false, QStringLiteral("System")},
    };
    for (const auto& c : cases) {
        EnvScope user("USER", c.value, c.set);
        QString name = QStringLiteral("before");
        EXPECT_EQ(kfgGetUserName(name), c.ok) << c.value;
        EXPECT_EQ(name, c.name) << c.value;
    }
    EnvScope user("USER", QByteArray(75, 'u'));
    QString name;
    EXPECT_TRUE(kfgGetUserName(name));
    EXPECT_EQ(name, QString(60, u'u'));
}

TEST(Identity, ComputerNameIsTheHostName)
{
    QString name;
    const bool ok = kfgGetComputerName(name);
    const QString host = QSysInfo::machineHostName();
    EXPECT_EQ(ok, !host.isEmpty());
    EXPECT_EQ(name, host.isEmpty() ? QStringLiteral("System") : host.left(60));

    EXPECT_FALSE(kfgDetail::acceptName(QString(), name));
    EXPECT_EQ(name, QStringLiteral("System"));
}

TEST(Identity, HardwareIdFromMachineId)
{
    EXPECT_EQ(kfgDetail::machineIdToGuid("0123456789abcdef0123456789ABCDEF\n"),
              QStringLiteral("{01234567-89ab-cdef-0123-456789abcdef}"));
    EXPECT_EQ(kfgDetail::machineIdToGuid(""), QString());
    EXPECT_EQ(kfgDetail::machineIdToGuid("0123456789abcdef0123456789abcdeg"), QString());
    EXPECT_EQ(kfgDetail::machineIdToGuid("0123"), QString());

    QString id;
    const bool ok = kfgGetInfo_Hardware(id);
    QFile file(QStringLiteral("/etc/machine-id"));
    if (ok)
        EXPECT_EQ(id.size(), 38);
    else
        EXPECT_EQ(id, QStringLiteral("ND"));
    if (file.open(QIODevice::ReadOnly)) {
        const QString expected = kfgDetail::machineIdToGuid(file.readAll());
        if (!expected.isEmpty()) {
            EXPECT_TRUE(ok);
            EXPECT_EQ(id, expected);
        }
    }
}
