// Two users naming one new object of a type whose names are unique in the project, at once: while
// this user saves the name in the rename dialog or the object dialog, another user's program (a
// connection of its own, in a thread of this test) gives his object of the type that name and
// commits a moment later. This user's save waits for the other's and is then asked whether to use
// the existing object, the question shown with no transaction (and so no lock) open; one
// definition bears the name, never two. On SQLite and on the MariaDB test server.
#include "FactoryWorld.h"

#include "core/FormWriterWait.h"
#include "editor/FormEditObjName.h"
#include "editor/FormEditObject.h"
#include "methodology/kClassMethodology.h"
#include "security/kSecurityNames.h"
#include "support/OtherWriter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <atomic>
#include <chrono>
#include <deque>
#include <thread>

using vimotest::DbBackend;

namespace {

const QString kNamingAtOnceName = QStringLiteral("Jefe de compras");

// Answers the questions in order (0 Yes, 1 No, 2 Cancel; No when none is left), keeps their
// texts and whether the connection had a transaction open while one was asked.
class NamingAtOnceAnswers : public kConfirmationWindow
{
public:
    NamingAtOnceAnswers(AdoConnection& pConnection, std::deque<int> pAnswers)
        : Connection(pConnection), Answers(std::move(pAnswers))
    {
        kfgRegisterSystemWindows(nullptr, this);
    }
    ~NamingAtOnceAnswers() override { kfgRegisterSystemWindows(nullptr, nullptr); }
    void FSetMessage(const QString& pText) override
    {
        Asked << pText;
        AskedInTransaction = AskedInTransaction || Connection.InTransaction();
    }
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
    AdoConnection& Connection;
    std::deque<int> Answers;
    int Current = 1;
    QStringList Asked;
    bool AskedInTransaction = false;
};

// The other user, on a connection of his own in a thread: as one writer of the project's names
// he names his object, says so, holds on for a moment and commits.
class OtherUserNaming : public vimotest::OtherWriter
{
public:
    OtherUserNaming(const AdoConnection& pLike, const QString& pPassword, const QString& pObjectID)
        : OtherWriter(pLike, pPassword, kfgProjectImportWriters(QStringLiteral("D1")), QStringLiteral("dbObject"),
                      QStringLiteral("UPDATE dbObject SET Name=:Name WHERE ObjectID=:ID"),
                      {{QStringLiteral("Name"), kNamingAtOnceName}, {QStringLiteral("ID"), pObjectID}})
    {
    }
};

}  // namespace

class NameUniqueAtOnce : public FactoryWorld
{
protected:
    void SetUp() override
    {
        FactoryWorld::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(Services->Methodology.cLoadModelObjectRules(&Services->qryMethod));
        ASSERT_TRUE(Services->Methodology.cLoadObjectTypeAlternatives(&Services->qryMethod));
        ExplorerServices->ProcessExplorer.ProjectID = QStringLiteral("D1");
        Services->CertifyUser.UserID = kAdministratorID;
        ASSERT_TRUE(Services->Methodology.cObjDataNameUniqueness(kUniqueType));
        for (int type = 1; type <= 300 && !Window->ModelType; ++type)
            if (Services->Methodology.cModObjCanCreateDef(type, kUniqueType))
                Window->ModelType = type;
        ASSERT_NE(Window->ModelType, 0);
        // The other user's new object, in another model of the project, not yet named.
        ASSERT_TRUE(kfgInsertObject(Query, QStringLiteral("OOTHER"), QStringLiteral("GR"), QStringLiteral("Nuevo"),
                                    kUniqueType, QString(), QString(), QStringLiteral("otro"), QStringLiteral("pc-otro"), 2));
    }

    QString password() const { return mariaDb() ? vimotest::mariaDb().password : QString(); }

    // The name saved through the rename dialog (F2's command) or the object dialog, typed as a
    // person types it.
    void saveName(comTObj* pObject, bool pObjectDialog, OtherUserNaming& pOther)
    {
        Window->CurrentObject = pObject;
        if (pObjectDialog) {
            TfrmEditObject dialog(Window.get());
            ASSERT_TRUE(dialog.cPrepare(pObject, true));
            dialog.show();
            QApplication::processEvents();
            dialog.edtName->selectAll();
            QTest::keyClicks(dialog.edtName, kNamingAtOnceName);
            pOther.waitUntilHolding();
            QTest::mouseClick(dialog.btnSave, Qt::LeftButton);
            QApplication::processEvents();
            EXPECT_FALSE(dialog.isVisible());
            return;
        }
        bool shown = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<TfrmEditObjName*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            shown = true;
            dialog->edtName->selectAll();
            QTest::keyClicks(dialog->edtName, kNamingAtOnceName);
            pOther.waitUntilHolding();
            QTest::mouseClick(dialog->btnSave, Qt::LeftButton);
            EXPECT_FALSE(dialog->isVisible());
            if (dialog->isVisible())
                QTest::mouseClick(dialog->btnClose, Qt::LeftButton);
        });
        Window->actObjEditNameExecute();
        QApplication::processEvents();
        EXPECT_TRUE(shown);
    }

    static constexpr int kUniqueType = 10;
};

TEST_P(NameUniqueAtOnce, TheSecondToNameIsAskedWithNoLockHeldAndOneDefinitionBearsTheName)
{
    const QString ask = QString::fromUtf8(
        " CONFIRMACIÓN DEL SISTEMA \r\n \r\n Sistema ha detectado que ya existe \r\n \r\n objeto utilizando el nombre "
        "digitado. \r\n \r\n Crear nueva ocurrencia del objeto existente ? ");
    const struct
    {
        const char* Case;
        bool ObjectDialog;
        int Answer;
    } cases[] = {{"rename dialog, a name of its own", false, 1},
                 {"rename dialog, the existing object", false, 0},
                 {"object dialog, a name of its own", true, 1},
                 {"object dialog, the existing object", true, 0}};
    int x = 150;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        // Each case from no object of the name: the earlier cases' objects take other names.
        ASSERT_TRUE(exec(QStringLiteral("UPDATE dbObject SET Name=ObjectID WHERE ObjectType=%1").arg(kUniqueType)));
        const QString defaultName = Services->Methodology.cObjDataDefaultName(kUniqueType, false);
        comTObj* mine = place(defaultName, x, 200, kUniqueType);
        x += 250;
        ASSERT_NE(mine, nullptr);
        const QString ownID = mine->cObjectID;
        NamingAtOnceAnswers answers(*Services->Connection, {c.Answer});
        {
            OtherUserNaming other(*Services->Connection, password(), QStringLiteral("OOTHER"));
            saveName(mine, c.ObjectDialog, other);
            EXPECT_TRUE(other.finish().isEmpty());
        }
        EXPECT_EQ(answers.Asked, QStringList{ask});
        EXPECT_FALSE(answers.AskedInTransaction) << "the question was asked while the names' lock was held";
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM dbObject WHERE Name='%1' AND GroupID IN ('GR','G1')")
                            .arg(kNamingAtOnceName)),
                  1);
        const QString occurrenceObject =
            value(QStringLiteral("SELECT ObjectID FROM dbObjectOcc WHERE ObjectOccID='%1'").arg(mine->cObjectOccID));
        if (c.Answer == 0) {
            EXPECT_EQ(occurrenceObject, QStringLiteral("OOTHER"));
            EXPECT_EQ(mine->cName, kNamingAtOnceName);
        } else {
            EXPECT_EQ(occurrenceObject, ownID);
            EXPECT_EQ(value(QStringLiteral("SELECT Name FROM dbObject WHERE ObjectID='%1'").arg(ownID)),
                      kNamingAtOnceName + QStringLiteral(" #01"));
            EXPECT_EQ(mine->cName, kNamingAtOnceName + QStringLiteral(" #01"));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, NameUniqueAtOnce, ::testing::Values(DbBackend::SQLite, DbBackend::MariaDB),
                         [](const ::testing::TestParamInfo<DbBackend>& pInfo) {
                             return std::string(vimotest::dbBackendName(pInfo.param));
                         });

// While another user's import into the project holds its names' writers, this user saves a new
// name in the rename dialog or the object dialog, and gives the wait up with its Cancelar. The
// message says that he gave up waiting for the other's command; before, it said that the system
// could not save the changes, as for a repository that refused the write.
// Only a server makes a command wait for another's.
class NameUniqueWait : public NameUniqueAtOnce
{
};

TEST_P(NameUniqueWait, AWaitGivenUpForAnotherUsersImportSaysSo)
{
    kfgInstallWriterWaitWindow(Window.get());
    AdoConnection other;
    other.cCopySettings(*Services->Connection);
    QString problem;
    ASSERT_TRUE(other.cOpen(&problem)) << problem.toStdString();
    other.BeginTrans();
    other.cSerialiseWriters(kfgProjectImportWriters(QStringLiteral("D1")), QStringLiteral("dbObject"),
                            AdoConnection::WriterWork::ImportingIntoProject);
    const QString givenUp = QStringLiteral(
        "Otro usuario del repositorio está importando modelos en este proyecto.\r\n\r\nEsta operación no se realizó; "
        "puede intentarla de nuevo cuando él termine.");
    int x = 150;
    for (const bool objectDialog : {false, true}) {
        SCOPED_TRACE(objectDialog ? "object dialog" : "rename dialog");
        Messages.clear();
        const QString defaultName = Services->Methodology.cObjDataDefaultName(kUniqueType, false);
        comTObj* mine = place(defaultName, x, 200, kUniqueType);
        x += 250;
        ASSERT_NE(mine, nullptr);
        bool cancelled = false;
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            TfrmWriterWait* wait = kfgWriterWaitWindow();
            if (!cancelled && wait && wait->isVisible()) {
                cancelled = true;
                QTest::mouseClick(wait->btnCancel, Qt::LeftButton);
            }
        });
        poll.start();
        Window->CurrentObject = mine;
        if (objectDialog) {
            TfrmEditObject dialog(Window.get());
            ASSERT_TRUE(dialog.cPrepare(mine, true));
            dialog.show();
            QApplication::processEvents();
            dialog.edtName->selectAll();
            QTest::keyClicks(dialog.edtName, kNamingAtOnceName);
            QTest::mouseClick(dialog.btnSave, Qt::LeftButton);
            QApplication::processEvents();
        } else {
            QTimer::singleShot(0, [&] {
                auto* dialog = qobject_cast<TfrmEditObjName*>(QApplication::activeModalWidget());
                if (!dialog)
                    return;
                dialog->edtName->selectAll();
                QTest::keyClicks(dialog->edtName, kNamingAtOnceName);
                QTest::mouseClick(dialog->btnSave, Qt::LeftButton);
                if (dialog->isVisible())
                    QTest::mouseClick(dialog->btnClose, Qt::LeftButton);
            });
            Window->actObjEditNameExecute();
            QApplication::processEvents();
        }
        poll.stop();
        EXPECT_TRUE(cancelled);
        EXPECT_EQ(Messages, QStringList{givenUp}) << Messages.join(u'|').toStdString();
        EXPECT_EQ(value(QStringLiteral("SELECT Name FROM dbObject WHERE ObjectID='%1'").arg(mine->cObjectID)), defaultName);
    }
    other.RollbackTrans();
    kfgRemoveWriterWaitWindow(Window.get());
}

INSTANTIATE_TEST_SUITE_P(Server, NameUniqueWait, ::testing::Values(DbBackend::MariaDB),
                         [](const ::testing::TestParamInfo<DbBackend>& pInfo) {
                             return std::string(vimotest::dbBackendName(pInfo.param));
                         });
