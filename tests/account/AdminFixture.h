#pragma once

// The user-administration dialogs on a real repository: main-window services bound to a fresh
// repository (SQLite file or MariaDB database) with three profiles and four accounts, a recorder
// in place of the message and confirmation windows, and a helper that grabs a dialog into a PNG
// of the build folder.
#include "account/kfgAdminWindows.h"
#include "core/kClassMainServices.h"
#include "platform/AdoField.h"
#include "platform/AdoParam.h"
#include "platform/AdoQuery.h"
#include "platform/kPasswordHash.h"
#include "repository/kfgRecords.h"
#include "support/DbBackend.h"
#include "support/SqlRows.h"
#include "support/TestEnv.h"
#include "util/kMessageWindows.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QHash>
#include <QImage>
#include <QSqlQuery>
#include <QStringList>
#include <QTest>
#include <QVariant>
#include <QWidget>

#include <deque>
#include <memory>
#include <utility>
#include <vector>

using vimotest::DbBackend;

// Every message with its kind (-1 the plain box, 0 information, 1 warning, 2 error) and every
// question, answered from a queue (No once the queue is empty).
class AdminRecorder : public kMessageWindow, public kConfirmationWindow
{
public:
    AdminRecorder()
    {
        kfgSetPlainMessageHandler([this](const QString& pText) { Messages.emplace_back(-1, pText); });
        kfgRegisterSystemWindows(this, this);
    }
    ~AdminRecorder() override
    {
        kfgRegisterSystemWindows(nullptr, nullptr);
        kfgSetPlainMessageHandler({});
    }
    void FSetMessage(const QString& pText, int pKind) override { Messages.emplace_back(pKind, pText); }
    void FSetTitledMessage(const QString&, const QString& pText, bool, int pKind) override
    {
        Messages.emplace_back(pKind, pText);
    }
    void FSetMessage(const QString& pText) override { Questions << pText; }
    void FSetButtonsYesNo(bool) override {}
    void FSetButtonsYesNoCancel(bool) override {}
    void cShowModal() override
    {
        // The message window shows without asking; a question takes the next answer.
        if (Questions.size() > mAnswered) {
            ++mAnswered;
            mYes = !Answers.empty() && Answers.front();
            if (!Answers.empty())
                Answers.pop_front();
        }
    }
    bool cAnswerYes() const override { return mYes; }
    bool cAnswerCancel() const override { return false; }

    QStringList texts() const
    {
        QStringList result;
        for (const auto& message : Messages)
            result << message.second;
        return result;
    }

    std::vector<std::pair<int, QString>> Messages;
    QStringList Questions;
    std::deque<bool> Answers;

private:
    qsizetype mAnswered = 0;
    bool mYes = false;
};

class AdminRepository
{
public:
    explicit AdminRepository(DbBackend pBackend) : Backend(pBackend), mDb(pBackend)
    {
        Problem = mDb.problem();
        if (!Problem.isEmpty())
            return;
        AdoConnection& made = mDb.connection();
        AdoConnection& own = *Services.Connection;
        own.cSetDriver(made.Driver());
        own.cSetServer(made.Server());
        own.cSetPort(made.Port());
        own.cSetUserName(made.UserName());
        own.cSetDatabaseName(made.DatabaseName());
        if (pBackend == DbBackend::MariaDB)
            own.cSetPassword(vimotest::mariaDb().password);
        else
            own.cSetCreateIfMissing(true);
        QString error;
        if (!own.cOpen(&error)) {
            Problem = error;
            return;
        }
        // A scratch file thrown away with the test: no waiting for the disk after each write.
        if (pBackend == DbBackend::SQLite && !QSqlQuery(own.database()).exec(QStringLiteral("PRAGMA synchronous = OFF"))) {
            Problem = QStringLiteral("PRAGMA refused");
            return;
        }
        Services.VimoDatabase.cSetConnection(Services.pConnection, &Services.qryMethod);
        if (!Services.VimoDatabase.FSetDefaultLocation(pBackend == DbBackend::SQLite ? 10 : 60)
            || !Services.VimoDatabase.cCreateAllTables()) {
            Problem = QStringLiteral("tables not created: ") + Services.VimoDatabase.LastError;
            return;
        }
        kfgSetMainServices(&Services);
        addProfile(QStringLiteral("Master"), QStringLiteral("Administradores"), allRights());
        addProfile(QStringLiteral("Gestor"), QStringLiteral("Gestores de usuarios"), {1, 2, 39, 3, 41});
        addProfile(QStringLiteral("Analista"), QStringLiteral("Analistas de procesos"), {3, 4, 41});
        addUser(QStringLiteral("mvimo"), QStringLiteral("Clave#Maestra1"), QStringLiteral("Master"));
        addUser(QStringLiteral("gestor"), QStringLiteral("gestor-clave"), QStringLiteral("Gestor"));
        addUser(QStringLiteral("ana"), QStringLiteral("ana-clave"), QStringLiteral("Analista"));
        addUser(QStringLiteral("bruno"), QStringLiteral("bruno-clave"), QStringLiteral("Analista"));
    }
    ~AdminRepository()
    {
        kfgFreeAdminWindows();
        // The scratch database is dropped next; no connection of the services may hold it.
        Services.Connection->cClose();
        if (kfgMainServices() == &Services)
            kfgSetMainServices(nullptr);
    }

    static std::vector<int> allRights()
    {
        std::vector<int> rights;
        for (int i = 1; i <= 42; ++i)
            rights.push_back(i);
        return rights;
    }

    // Logs the user in as the login dialog does; false when the login is refused.
    bool login(const QString& pUserID, const QString& pPassword)
    {
        if (!Services.CertifyUser.cValidateUser(pUserID, pPassword))
            return false;
        Services.CurrentUserID = pUserID;
        Services.UserName = pUserID;
        return true;
    }

    int exec(const QString& pSql, const vimotest::SqlValues& pValues = {})
    {
        return vimotest::sqlExec(Services.pConnection, pSql, pValues);
    }

    std::vector<QStringList> rows(const QString& pSql, const vimotest::SqlValues& pValues = {})
    {
        return vimotest::sqlRows(Services.pConnection, pSql, pValues);
    }

    QString value(const QString& pSql, const std::vector<std::pair<QString, QVariant>>& pValues = {})
    {
        const auto result = rows(pSql, pValues);
        return result.empty() ? QStringLiteral("<none>") : result.front().front();
    }

    int count(const QString& pTable)
    {
        return value(QStringLiteral("SELECT COUNT(*) FROM ") + pTable).toInt();
    }

    // Every row of the three account tables as text, to see that a refused action changed nothing.
    QString snapshot()
    {
        QStringList all;
        for (const char* sql : {"SELECT UserID, UserPassword, FullName, Email FROM dbUser ORDER BY UserID",
                                "SELECT UserProfile, Description, Right01, Right02, Right39 FROM dbUserProfile ORDER BY UserProfile",
                                "SELECT RightID, UserID, DatabaseID, GroupID, ModelID FROM dbUserDatabase ORDER BY RightID"})
            for (const QStringList& row : rows(QLatin1String(sql)))
                all << row.join(u'|');
        return all.join(u'\n');
    }

    // The stored hash of a password, made once per run: every repository of every case starts with
    // the same four accounts, and each hashing costs as much as a login. A salted hash is only ever
    // checked by login, so a shared one tests the same.
    static QString storedHash(const QString& pPassword)
    {
        static QHash<QString, QString> made;
        auto known = made.constFind(pPassword);
        if (known == made.constEnd())
            known = made.insert(pPassword, kfgPasswordHash(pPassword));
        return *known;
    }

    void addUser(const QString& pUserID, const QString& pPassword, const QString& pProfile, int pStrong = 0)
    {
        ASSERT_EQ(exec(QStringLiteral("INSERT INTO dbUser (UserID, UserPassword, FullName, Email, OptionStrongPassword, "
                                      "OptionDenyWinLogin) VALUES (:UserID, :UserPassword, :FullName, :Email, :Strong, 1)"),
                       {{QStringLiteral("UserID"), pUserID},
                        {QStringLiteral("UserPassword"), storedHash(pPassword)},
                        {QStringLiteral("FullName"), QStringLiteral("Nombre de ") + pUserID},
                        {QStringLiteral("Email"), pProfile},
                        {QStringLiteral("Strong"), pStrong}}),
                  1);
    }

    void addProfile(const QString& pProfile, const QString& pDescription, const std::vector<int>& pRights)
    {
        QStringList columns{QStringLiteral("UserProfile"), QStringLiteral("Description")};
        QStringList markers{QStringLiteral(":UserProfile"), QStringLiteral(":Description")};
        std::vector<std::pair<QString, QVariant>> values{{QStringLiteral("UserProfile"), pProfile},
                                                         {QStringLiteral("Description"), pDescription}};
        for (int number = 1; number <= 45; ++number) {
            const QString column = QStringLiteral("Right%1").arg(number, 2, 10, QLatin1Char('0'));
            int granted = 0;
            for (int right : pRights)
                if (right == number)
                    granted = 1;
            columns << column;
            markers << u':' + column;
            values.emplace_back(column, granted);
        }
        ASSERT_EQ(exec(QStringLiteral("INSERT INTO dbUserProfile (") + columns.join(u',') + QStringLiteral(") VALUES (")
                           + markers.join(u',') + u')',
                       values),
                  1);
    }

    void addProject(const QString& pId, const QString& pName)
    {
        ASSERT_TRUE(kfgInsertDatabase(&Services.qryMain, pId, pName, QString(), QStringLiteral("test"),
                                      QStringLiteral("host")));
    }
    void addGroup(const QString& pId, const QString& pProject, const QString& pName)
    {
        ASSERT_TRUE(kfgInsertGroup(&Services.qryMain, pId, pName, pProject, QString(), QStringLiteral("test"),
                                   QStringLiteral("host")));
    }
    void addModel(const QString& pId, const QString& pGroup, const QString& pName, int pType = 10)
    {
        ASSERT_TRUE(kfgInsertModel(&Services.qryMain, pId, pGroup, QString(), pName, pType, 1, QString(),
                                   QStringLiteral("test"), QStringLiteral("host")));
    }
    void addView(int pRightID, const QString& pUserID, const QString& pProject, const QVariant& pGroup,
                 const QVariant& pModel, const QDateTime& pSince, const QDateTime& pUntil)
    {
        ASSERT_EQ(exec(QStringLiteral("INSERT INTO dbUserDatabase (RightID, UserID, DatabaseID, GroupID, ModelID, "
                                      "DateSince, DateUntil) VALUES (:RightID, :UserID, :DatabaseID, :GroupID, :ModelID, "
                                      ":DateSince, :DateUntil)"),
                       {{QStringLiteral("RightID"), pRightID},
                        {QStringLiteral("UserID"), pUserID},
                        {QStringLiteral("DatabaseID"), pProject},
                        {QStringLiteral("GroupID"), pGroup},
                        {QStringLiteral("ModelID"), pModel},
                        {QStringLiteral("DateSince"), pSince.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))},
                        {QStringLiteral("DateUntil"), pUntil.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))}}),
                  1);
    }

    DbBackend Backend;
    QString Problem;
    kClassMainServices Services;

private:
    vimotest::DbBackendConnection mDb;
};

// Shows the window and makes it the active one, so that focus moves as a person sees them.
inline void showActive(QWidget* pWidget)
{
    pWidget->show();
    pWidget->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(pWidget)) << pWidget->objectName().toStdString();
}

// Grabs the shown widget into <build>/tests/<name>.png and returns the picture.
inline QImage grabInto(QWidget* pWidget, const QString& pName)
{
    pWidget->show();
    QApplication::processEvents();
    const QImage picture = pWidget->grab().toImage();
    picture.save(QDir::current().filePath(pName + QStringLiteral(".png")));
    return picture;
}

// True when the label's whole text fits its width (nothing clipped).
inline bool textFits(const QWidget* pWidget)
{
    return pWidget->sizeHint().width() <= pWidget->width();
}

inline std::string adminBackendName(const testing::TestParamInfo<DbBackend>& pInfo)
{
    return vimotest::dbBackendName(pInfo.param);
}
