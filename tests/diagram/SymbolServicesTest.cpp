/*
 * Checks the services used around the symbols: reading one numeric column of an object, rating
 * labels, opening the help page and the shared captions. The column reader runs against a table
 * that the fixture builds anew for each test, once per listed database. The help tests write the
 * address setting first, then capture what would be opened and compare it with the expected page.
 */
#include "diagram/kfgSymbolServices.h"

#include "platform/AdoParam.h"
#include "platform/AdoQuery.h"
#include "support/DbBackend.h"
#include "support/OfficeTools.h"
#include "util/kfgSettings.h"
#include "util/kfgShell.h"

#include <gtest/gtest.h>

#include <QRadioButton>

using vimotest::DbBackend;

namespace {

class ObjectFieldValue : public ::testing::TestWithParam<DbBackend>
{
protected:
    void SetUp() override
    {
        mDb = std::make_unique<vimotest::DbBackendConnection>(GetParam());
        // A fatal failure in SetUp makes GoogleTest skip the test body, so an unreachable database
        // is reported once with its reason.
        ASSERT_TRUE(mDb->problem().isEmpty()) << mDb->problem().toStdString();
        mQuery.SetConnection(&mDb->connection());
        mQuery.SetSQL(QStringLiteral("CREATE TABLE dbObject (ObjectID VARCHAR(40), CostTotal NUMERIC(19,4), "
                                     "TimeThroughput REAL, Name VARCHAR(250))"));
        mQuery.ExecSQL();
        // One decimal more than the column declares. SQLite does not enforce the scale of
        // NUMERIC(19,4), so the reader has to round for both databases to agree.
        insert(QStringLiteral("{A}"), 12.34567, 3.5);
        // The table has no key, so the same id can be stored twice for the ambiguous case.
        insert(QStringLiteral("{B}"), 1, 1);
        insert(QStringLiteral("{B}"), 2, 2);
        // The empty QVariant stores NULL.
        insert(QStringLiteral("O'Neil"), 7.25, QVariant());
    }
    void insert(const QString& pId, const QVariant& pCost, const QVariant& pTime)
    {
        mQuery.SetSQL(QStringLiteral("INSERT INTO dbObject (ObjectID, CostTotal, TimeThroughput, Name) "
                                     "VALUES (:ObjectID, :CostTotal, :TimeThroughput, 'x')"));
        mQuery.ParamByName(QStringLiteral("ObjectID"))->SetValue(pId);
        mQuery.ParamByName(QStringLiteral("CostTotal"))->SetValue(pCost);
        mQuery.ParamByName(QStringLiteral("TimeThroughput"))->SetValue(pTime);
        mQuery.ExecSQL();
    }
    std::unique_ptr<vimotest::DbBackendConnection> mDb;
    // Declared after mDb so that it is destroyed first, while the connection it points to still
    // exists.
    AdoQuery mQuery;
};

}  // namespace

TEST_P(ObjectFieldValue, ReadsOneObjectsColumn)
{
    // Units are ten-thousandths, which keeps the comparison exact: 12.34567 becomes 123457 and 3.5
    // becomes 35000.
    const struct { const char* id; const char* column; qint64 units; } cases[] = {
        {"{A}", "CostTotal", 123457},        // four decimal places
        {"{A}", "TimeThroughput", 35000},
        {"O'Neil", "CostTotal", 72500},      // a quote in the id is a value, not SQL
        {"O'Neil", "TimeThroughput", 0},     // NULL
        {"{B}", "CostTotal", 0},             // not unique
        {"{Z}", "CostTotal", 0},             // missing
        {"{A}", "Name", 0},                  // not a numeric column of the analyses
        {"{A}", "CostTotal FROM dbObject; --", 0},
    };
    // Every refused case gives 0, the same as a stored zero, so a caller cannot tell a missing
    // object from one without cost.
    for (const auto& c : cases)
        EXPECT_EQ(kfgGetObjectFieldValue(&mQuery, QString::fromUtf8(c.id), QString::fromUtf8(c.column)).units(), c.units)
            << c.id << " " << c.column;
    EXPECT_EQ(kfgGetObjectFieldValue(nullptr, QStringLiteral("{A}"), QStringLiteral("CostTotal")).units(), 0);
}

INSTANTIATE_TEST_SUITE_P(Databases, ObjectFieldValue, ::testing::Values(DbBackend::SQLite, DbBackend::MariaDB),
                         [](const auto& info) { return std::string(vimotest::dbBackendName(info.param)); });

TEST(SymbolServices, RatingLabels)
{
    // The index is the code; 0 and 6 lie just outside the rated range 1 to 5 and have an empty
    // label.
    const char* labels[] = {"", "A+", "A", "P", "B", "B-", ""};
    for (int code = 0; code <= 6; ++code)
        EXPECT_EQ(kfgCxnValueITLabel(code), QString::fromUtf8(labels[code])) << code;
    EXPECT_EQ(kfgCxnValueITLabel(-1), QString());
}

TEST(SymbolServices, HelpOpensTheIndexPageForEveryTopic)
{
    QList<QUrl> opened;
    kShellHooks hooks;
    hooks.openUrl = [&](const QUrl& pUrl) {
        opened.append(pUrl);
        return true;
    };
    kfgSetShellHooks(hooks);
    ASSERT_TRUE(kfgIniWriteString(QStringLiteral("Help"), QStringLiteral("BaseAddress"),
                                  QStringLiteral("https://help.test/es")));
    for (int topic : {0, 160, 163})
        EXPECT_TRUE(kfgShowHelpTopic(topic));
    // Reset before the first ASSERT that follows, which could leave the test early: the hook
    // refers to the local list and must not outlive it.
    kfgResetShellHooks();
    ASSERT_EQ(opened.size(), 3);
    // The topic number does not change the address, and the slash missing from the setting is
    // added.
    for (const QUrl& url : opened)
        EXPECT_EQ(url.toString(), QStringLiteral("https://help.test/es/Index.asp"));
}

// The help site is the installation's setting: without one, or with an address that is no web
// address, the help says so and opens nothing.
TEST(SymbolServices, HelpOpensOnlyTheSiteTheSettingNames)
{
    officetest::OpenRecorder desktop;
    officetest::MessageRecorder messages;
    // A null opens means that the message is expected instead of a page. The accepted rows show
    // that outer blanks are trimmed and that a final slash is not doubled.
    const struct
    {
        const char* setting;
        const char* opens;
    } cases[] = {
        {"", nullptr},
        {"   ", nullptr},
        {" http://127.0.0.1:8080/ayuda ", "http://127.0.0.1:8080/ayuda/Index.asp"},
        {"https://help.example.org/es/", "https://help.example.org/es/Index.asp"},
        {"help.example.org", nullptr},
        {"javascript:alert(1)//", nullptr},
        {"file:///usr/share/doc", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        // Both recorders live through all the rows, so what an earlier row left would be counted
        // again.
        desktop.Opened.clear();
        messages.Texts.clear();
        ASSERT_TRUE(kfgIniWriteString(QStringLiteral("Help"), QStringLiteral("BaseAddress"), QString::fromUtf8(c.setting)));
        // True even when nothing opens; the result does not tell whether the page was shown.
        EXPECT_TRUE(kfgShowHelpTopic(163));
        if (c.opens) {
            // Has to stop the test, because first() on an empty list is invalid.
            ASSERT_EQ(desktop.Opened.size(), 1);
            EXPECT_EQ(desktop.Opened.first().toString(), QString::fromUtf8(c.opens));
            EXPECT_TRUE(messages.Texts.isEmpty());
        } else {
            EXPECT_TRUE(desktop.Opened.isEmpty());
            EXPECT_EQ(messages.Texts, QStringList{kfgHelpUnsetText()});
        }
    }
    EXPECT_TRUE(kfgHelpUnsetText().contains(QStringLiteral("[Help], clave BaseAddress")));
}

TEST(SymbolServices, SharedTexts)
{
    // Starts with other text to show that the name is replaced, not appended to.
    QString name = QStringLiteral("x");
    kfgFieldNameRelease(name);
    EXPECT_EQ(name, QStringLiteral("Release"));
    QRadioButton project, group, tree, model;
    kfgSetScopeCaptions(&project, &group, &tree, &model);
    EXPECT_EQ(project.text(), QStringLiteral("Proyecto completo"));
    EXPECT_EQ(group.toolTip(), QStringLiteral("Grupo seleccionado y todo su contenido"));
    EXPECT_EQ(tree.text(), QStringLiteral("Modelo y todos sus subniveles"));
    EXPECT_EQ(model.toolTip(), QStringLiteral("Solo el modelo seleccionado"));
    // Null buttons are skipped, so a window that offers only some of the scopes can use the same
    // call.
    kfgSetScopeCaptions(nullptr, nullptr, nullptr, &model);
}
