// A team makes its repository on an empty database of a MariaDB server the way the README says:
// it starts the program with DatabaseKind=51, types the connection into the connection dialog,
// confirms the offer and chooses the administrator's password; then it works on it and a second
// user logs in from a program of his own. A database that holds tables, and a connection whose
// user may not create them, are refused with nothing written.
#include "account/FormAdoNative_Login.h"
#include "account/FormCertifyUser.h"
#include "account/FormEditAccount.h"
#include "account/FormRepositoryAdministrator.h"
#include "account/FormUserAccounts.h"
#include "app/FormMDI.h"
#include "app/kfgProgramEntry.h"
#include "core/FormSystemConfirmation.h"
#include "core/FormSystemMessage.h"
#include "editor/TfrmModel.h"
#include "explorer/FormEditModel.h"
#include "platform/kPasswordHash.h"
#include "repository/kRepositoryFactory.h"
#include "security/kfgPasswordRecord.h"
#include "support/ModalSupport.h"
#include "support/TcpStallProxy.h"
#include "support/TeamCommandRun.h"
#include "support/TeamRun.h"
#include "support/TestEnv.h"
#include "util/kMessageWindows.h"
#include "util/kfgControls.h"
#include "util/kfgSettings.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRect>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUuid>

#include <functional>

namespace setupteam {

// A fresh program folder for one test (settings, lock, repository files); the earlier one comes
// back at the end.
struct Home
{
    Home() : Old(qgetenv("VIMO_HOME")), Dir(vimotest::newTempDir()) { qputenv("VIMO_HOME", Dir.toUtf8()); }
    ~Home() { qputenv("VIMO_HOME", Old); }
    QByteArray Old;
    QString Dir;
};

// What the person who sets the team up does at each window the program shows him.
struct Plan
{
    // The connection dialog's fields; an empty host: the settings are stored already and the
    // dialog must not come.
    QString Host;
    QString Port;
    QString User;
    QString Password;
    QString Database;
    // The answer to the offer of a new repository.
    bool Create = true;
    // The passwords typed into the administrator's window, each with its confirmation, one pair
    // for each time the window comes up; when they are used up he presses "Cancelar".
    QList<QPair<QString, QString>> Passwords;
    QString LoginUser;
    QString LoginPassword;
};

// The person at the program during its start: answers each window as the plan says with the
// mouse and the keys, keeps every message, question and the pictures of the offer's two windows.
// After the start only message windows are his (kept and closed) and questions (kept, No).
class Person : public QObject
{
public:
    explicit Person(Plan pPlan) : mPlan(std::move(pPlan))
    {
        kfgSetPlainMessageHandler([this](const QString& pText) { Plain << pText; });
        qApp->installEventFilter(this);
        connect(&mTimer, &QTimer::timeout, this, [this] { FTick(); });
        mTimer.start(10);
    }
    ~Person() override
    {
        qApp->removeEventFilter(this);
        kfgSetPlainMessageHandler({});
    }

    bool Starting = true;
    QStringList Messages;  // the message window's texts
    QStringList Plain;     // the plain message box's texts
    QStringList Questions;
    QStringList Unexpected;
    int ConnectionShown = 0;
    int PasswordShown = 0;
    int LoginShown = 0;
    QImage ConfirmationPicture;
    QImage PasswordPicture;
    // The explanation and the fields of the administrator's window as shown the first time.
    QString PasswordExplanation;
    bool PasswordMasked = false;
    bool PasswordExplanationFits = false;
    bool QuestionFits = false;
    // Where the parts lie in the pictures.
    QRect QuestionArea, YesArea, ExplanationArea, PasswordArea, CreateArea;

    QString all() const { return (Messages + Plain + Questions + Unexpected).join(QStringLiteral(" | ")); }

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::Show && pWatched->isWidgetType())
            ++mShows[pWatched];
        return false;
    }

private:
    // Clicks later, from the event loop: a click that opens a window of its own (a refusal's
    // message) must not be inside this timer's tick, which would then never come again.
    static void later(QAbstractButton* pButton)
    {
        QPointer<QAbstractButton> button(pButton);
        QTimer::singleShot(0, [button] {
            if (button && button->isVisible())
                QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());

        });
    }
    static void type(QLineEdit* pField, const QString& pText)
    {
        pField->setFocus();
        QTest::keyClicks(pField, pText);
    }
    static QImage picture(QWidget* pWindow, const QString& pName)
    {
        const QImage shot = pWindow->grab().toImage();
        vimotest::savePicture(shot, QCoreApplication::applicationDirPath() + u'/' + pName);
        return shot;
    }

    void FTick()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        // A window is answered once for each time it shows, and again when the person comes
        // back to it from another (a refusal's message over it).
        const int shows = mShows.value(modal);
        if (modal == mLast && shows == mLastShows)
            return;
        // A window is answered from the tick after the one that found it in front: one come back
        // from a refusal's message is then past the message's own loop and done with it (the
        // password window clears its fields only once the message has returned).
        if (modal != mFound || shows != mFoundShows) {
            mFound = modal;
            mFoundShows = shows;
            return;
        }
        mLast = modal;
        mLastShows = shows;
        // The windows typed into are made active, where their keys work; the question is only
        // clicked (its activation resets its answer, as a new question's would).
        if (!qobject_cast<TfrmSystemMessage*>(modal) && !qobject_cast<TfrmSystemConfirmation*>(modal))
            vimotest::activate(modal);
        if (auto* message = qobject_cast<TfrmSystemMessage*>(modal)) {
            Messages << message->lblFormTitle->text() + u'\n' + message->lblMessage->text();
            later(message->btnCancel);
        } else if (auto* question = qobject_cast<TfrmSystemConfirmation*>(modal)) {
            Questions << question->txtMessage->text();
            if (ConfirmationPicture.isNull()) {
                ConfirmationPicture = picture(question, QStringLiteral("team_setup_confirmation.png"));
                QuestionFits = question->txtMessage->heightForWidth(question->txtMessage->width())
                               <= question->txtMessage->height();
                QuestionArea = QRect(question->txtMessage->mapTo(question, QPoint(0, 0)), question->txtMessage->size());
                YesArea = QRect(question->btnYes->mapTo(question, QPoint(0, 0)), question->btnYes->size());
            }
            later(Starting && mPlan.Create ? question->btnYes : question->btnNo);
        } else if (!Starting) {
            // The work after the start answers its own windows.
        } else if (auto* connection = qobject_cast<TfrmAdoNative_Login*>(modal)) {
            ++ConnectionShown;
            if (mPlan.Host.isEmpty()) {
                Unexpected << QStringLiteral("the connection dialog");
                later(connection->btnClose);
                return;
            }
            type(connection->edtServerAddress, mPlan.Host);
            type(connection->edtUsername, mPlan.User);
            type(connection->edtPassword, mPlan.Password);
            type(connection->edtDatabaseName, mPlan.Database);
            type(connection->edtPortNumber, mPlan.Port);
            later(connection->btnConnect);
        } else if (auto* administrator = qobject_cast<TfrmRepositoryAdministrator*>(modal)) {
            ++PasswordShown;
            if (PasswordShown == 1) {
                PasswordExplanation = administrator->lblExplain->text();
                PasswordExplanationFits = administrator->lblExplain->heightForWidth(administrator->lblExplain->width())
                                          <= administrator->lblExplain->height();
            }
            if (mPlan.Passwords.isEmpty()) {
                later(administrator->btnCancel);
                return;
            }
            const auto [typed, retyped] = mPlan.Passwords.takeFirst();
            type(administrator->edtPassword, typed);
            type(administrator->edtPasswordRetyped, retyped);
            if (PasswordPicture.isNull() && !typed.isEmpty()) {
                PasswordMasked = administrator->edtPassword->echoMode() == QLineEdit::Password
                                 && administrator->edtPasswordRetyped->echoMode() == QLineEdit::Password;
                PasswordPicture = picture(administrator, QStringLiteral("team_setup_password.png"));
                const auto area = [administrator](QWidget* pPart) {
                    return QRect(pPart->mapTo(administrator, QPoint(0, 0)), pPart->size());
                };
                ExplanationArea = area(administrator->lblExplain);
                PasswordArea = area(administrator->edtPassword);
                CreateArea = area(administrator->btnCreate);
            }
            later(administrator->btnCreate);
        } else if (auto* login = qobject_cast<TfrmCertifyUser*>(modal)) {
            ++LoginShown;
            QPointer<TfrmCertifyUser> dialog(login);
            const QString user = mPlan.LoginUser;
            const QString password = mPlan.LoginPassword;
            // His name, Enter, his password and Enter, which validates.
            QTimer::singleShot(0, [dialog, user, password] {
                if (!dialog)
                    return;
                dialog->edtUsername->setFocus();
                QTest::keyClicks(dialog->edtUsername, user);
                QTest::keyClick(dialog->edtUsername, Qt::Key_Return);
                QTest::keyClicks(dialog->edtPassword, password);
                QTest::keyClick(dialog->edtPassword, Qt::Key_Return);
            });
        } else {
            Unexpected << QString::fromLatin1(modal->metaObject()->className());
            QPointer<QWidget> unknown(modal);
            QTimer::singleShot(0, [unknown] {
                if (auto* dialog = qobject_cast<QDialog*>(unknown.data()))
                    dialog->reject();
            });
        }
    }

    Plan mPlan;
    QTimer mTimer;
    QHash<QObject*, int> mShows;
    QPointer<QWidget> mLast;
    int mLastShows = -1;
    QPointer<QWidget> mFound;
    int mFoundShows = -1;
};

// Runs the program through its entry, as a user starts it, until its start-up ended; then
// pWork when it ended logged in, and closes the main window as the user closes it.
int runProgram(Person& pPerson, const std::function<void(TfrmMDI&)>& pWork = {})
{
    return kfgProgramEntry([&] {
        QDeadlineTimer deadline(240000);
        while (frmMDI && !frmMDI->StartupDone && !frmMDI->StartupFailed && !deadline.hasExpired())
            QTest::qWait(10);
        pPerson.Starting = false;
        if (frmMDI && frmMDI->StartupDone && pWork)
            pWork(*frmMDI);
        if (frmMDI && frmMDI->isVisible()) {
            frmMDI->ConfirmOnClose = false;
            frmMDI->close();
        }
        return 0;
    });
}

// A scratch database of the test server, dropped at the end.
struct ServerDatabase
{
    ServerDatabase()
    {
        const vimotest::MariaDbAddress address = vimotest::mariaDb();
        if (!address.valid) {
            Problem = address.problem;
            return;
        }
        Address = address;
        Name = vimotest::createMariaDbDatabase(&Problem);
    }
    ~ServerDatabase()
    {
        if (!Name.isEmpty())
            vimotest::dropMariaDbDatabase(Name);
    }
    QStringList tables()
    {
        vimotest::TeamServer server;
        QStringList names = server.column(
            QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = '%1' ORDER BY TABLE_NAME")
                .arg(Name));
        if (!server.problem().isEmpty())
            names << QStringLiteral("<failed: %1>").arg(server.problem());
        return names;
    }
    QStringList column(const QString& pSql)
    {
        vimotest::TeamServer server(Name);
        QStringList values = server.column(pSql);
        if (!server.problem().isEmpty())
            values << QStringLiteral("<failed: %1>").arg(server.problem());
        return values;
    }
    // The plan's connection fields for this database and the test server's own user.
    Plan plan() const
    {
        Plan plan;
        plan.Host = Address.host;
        plan.Port = QString::number(Address.port);
        plan.User = Address.user;
        plan.Password = Address.password;
        plan.Database = Name;
        return plan;
    }
    vimotest::MariaDbAddress Address;
    QString Name;
    QString Problem;
};

// The settings of a program that starts on a server repository: the kind only, so that the
// connection dialog asks for the rest.
void serverKind()
{
    kfgIniWriteString(QStringLiteral("Application"), QStringLiteral("DatabaseKind"), QStringLiteral("51"));
}

QTreeWidgetItem* nodeNamed(QTreeWidget* pTree, const QString& pName)
{
    for (QTreeWidgetItemIterator it(pTree); *it; ++it)
        if ((*it)->text(0) == pName)
            return *it;
    return nullptr;
}

// A click on the node's text, after the pause a person makes between clicks.
void clickNode(TfrmMDI& pWindow, QTreeWidgetItem* pNode, Qt::MouseButton pButton = Qt::LeftButton)
{
    QTreeWidget* tree = pWindow.treProcessExplorer;
    for (QTreeWidgetItem* up = pNode->parent(); up; up = up->parent())
        up->setExpanded(true);
    tree->scrollToItem(pNode);
    const QRect row = tree->visualItemRect(pNode);
    pWindow.LastTreeClickTime = QDateTime();
    QTest::mouseClick(tree->viewport(), pButton, {}, QPoint(row.left() + 6, row.center().y()));
    QApplication::processEvents();
}

// The ribbon button of the command, on its shown tab.
QToolButton* ribbonButton(TfrmMDI& pWindow, const QString& pName)
{
    auto* button = pWindow.findChild<QToolButton*>(pName);
    for (int tab = 0; button && tab < 10 && !button->isVisible(); ++tab) {
        pWindow.FSelectMenuTab(tab);
        QApplication::processEvents();
    }
    return button;
}

bool waitFor(const std::function<bool()>& pDone, int pMilliseconds = 20000)
{
    QDeadlineTimer deadline(pMilliseconds);
    while (!pDone() && !deadline.hasExpired())
        QTest::qWait(10);
    return pDone();
}

// Pixels of the area dark enough to be text.
int darkPixels(const QImage& pImage, const QRect& pArea)
{
    int dark = 0;
    const QRect area = pArea.intersected(pImage.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            dark += qGray(pImage.pixel(x, y)) < 100 ? 1 : 0;
    return dark;
}

const QString kAdministratorPassword = QStringLiteral("Equipo-2024");
const QString kMemberPassword = QStringLiteral("clave.ana7");

// The rights README.md asks the database administrator to grant (its list in parentheses after
// "a user who may work in it"), in its order; empty when the README holds no such list.
QStringList readmeServerRights()
{
    QFile file(QDir(vimotest::sourceFolder(__FILE__)).filePath(QStringLiteral("../../README.md")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(file.readAll()).simplified();
    const QString head = QStringLiteral("a user who may work in it (");
    const qsizetype start = text.indexOf(head);
    const qsizetype end = start < 0 ? -1 : text.indexOf(QStringLiteral(" on that database"), start);
    if (end < 0)
        return {};
    QString list = text.mid(start + head.size(), end - start - head.size());
    list.replace(QStringLiteral(" and "), QStringLiteral(", "));
    return list.split(QStringLiteral(", "));
}

// What the set-up's texts ask the DBA for: the README's rights, in Spanish.
QString readmeRightsAsked()
{
    const QStringList rights = readmeServerRights();
    return QStringLiteral("Solicite a su DBA los derechos ") + rights.mid(0, rights.size() - 1).join(QStringLiteral(", "))
           + QStringLiteral(" y ") + rights.value(rights.size() - 1);
}

}  // namespace setupteam

using namespace setupteam;

TEST(TeamRepositorySetUp, MadeThroughTheProgramsWindowsThenATeamWorksOnIt)
{
    Home home;
    ServerDatabase server;
    ASSERT_TRUE(server.Problem.isEmpty()) << server.Problem.toStdString();
    serverKind();
    Plan plan = server.plan();
    // An empty password and two that differ are refused first; the third pair is taken.
    plan.Passwords = {{QString(), QString()}, {kAdministratorPassword, QStringLiteral("Equipo-2025")},
                      {kAdministratorPassword, kAdministratorPassword}};
    plan.LoginUser = QStringLiteral("mvimo");
    plan.LoginPassword = kAdministratorPassword;
    Person person(plan);

    QString memberOutcome, problem;
    QString projectId, modelId;
    const int code = runProgram(person, [&](TfrmMDI& pWindow) {
        pWindow.showNormal();
        pWindow.resize(1600, 950);
        QApplication::processEvents();
        // ---- a project from the ribbon, a model in its group from the explorer's popup ----
        QToolButton* create = ribbonButton(pWindow, QStringLiteral("btnProjectCreate_Empty"));
        if (!create || !create->isEnabled()) {
            problem = QStringLiteral("the project command is not offered");
            return;
        }
        QTest::mouseClick(create, Qt::LeftButton);
        QTreeWidgetItem* project = nullptr;
        if (!waitFor([&] { return (project = nodeNamed(pWindow.treProcessExplorer, QStringLiteral("_Template Vacio"))); })) {
            problem = QStringLiteral("no project node");
            return;
        }
        projectId = kfgTreeNodeID(project);
        clickNode(pWindow, project);
        QTreeWidgetItem* group = nullptr;
        if (!waitFor([&] { return (group = nodeNamed(pWindow.treProcessExplorer, QStringLiteral("Grupo"))); })) {
            problem = QStringLiteral("no group node");
            return;
        }
        bool modelDialog = false;
        vimotest::onModal<TfrmEditModel>(&pWindow, [&](TfrmEditModel* pDialog) {
            modelDialog = true;
            vimotest::activate(pDialog);
            pDialog->edtName->setFocus();
            QTest::keyClicks(pDialog->edtName, QStringLiteral("Pedido de compra"));
            const auto& codes = pDialog->ModelTypeCodes;
            const auto bpmn = std::find(codes.begin(), codes.end(), 150);
            const QString chosen = vimotest::chooseListRow(pDialog->cboType, bpmn == codes.end() ? -1 : int(bpmn - codes.begin()));
            if (!chosen.isEmpty())
                problem = QStringLiteral("model type: ") + chosen;
            QTest::mouseClick(pDialog->btnSave, Qt::LeftButton);
        });
        clickNode(pWindow, group, Qt::RightButton);
        auto* modelCreate = pWindow.pnlSidebar_Explorer->findChild<QToolButton*>(QStringLiteral("btnModelOneCreate"));
        if (!pWindow.pnlSidebar_Explorer->isVisible() || !modelCreate || !modelCreate->isVisible()) {
            problem = QStringLiteral("the group's popup offers no model");
            return;
        }
        QTest::mouseClick(modelCreate, Qt::LeftButton, {}, modelCreate->rect().center());
        if (!waitFor([&] { return modelDialog && pWindow.FModelWindow(); })) {
            problem = QStringLiteral("the model did not open");
            return;
        }
        modelId = pWindow.FModelWindow()->ModelID;

        // ---- a member's account through the user administration ----
        bool listShown = false, editorShown = false;
        vimotest::onModal<TfrmUserAccounts>(&pWindow, [&](TfrmUserAccounts* pList) {
            listShown = true;
            vimotest::onModal<TfrmEditAccount>(&pWindow, [&](TfrmEditAccount* pEditor) {
                editorShown = true;
                vimotest::activate(pEditor);
                pEditor->edtUserID->setFocus();
                QTest::keyClicks(pEditor->edtUserID, QStringLiteral("ana"));
                pEditor->edtPassword->setFocus();
                QTest::keyClicks(pEditor->edtPassword, kMemberPassword);
                pEditor->edtFullName->setFocus();
                QTest::keyClicks(pEditor->edtFullName, QStringLiteral("Ana Souza"));
                const QString chosen = vimotest::chooseListRow(pEditor->cboProfile, pEditor->cboProfile->findText(QStringLiteral("3. Process Analyst")));
                if (!chosen.isEmpty())
                    problem = QStringLiteral("profile: ") + chosen;
                QTest::mouseClick(pEditor->btnSave, Qt::LeftButton);
                if (pEditor->isVisible())
                    pEditor->reject();
            });
            vimotest::activate(pList);
            QTest::mouseClick(pList->btnCreate, Qt::LeftButton);
            QTest::mouseClick(pList->btnClose, Qt::LeftButton);
        });
        QToolButton* users = ribbonButton(pWindow, QStringLiteral("btnSecurityUsers"));
        if (!users || !users->isEnabled()) {
            problem = QStringLiteral("the user administration is not offered");
            return;
        }
        QTest::mouseClick(users, Qt::LeftButton);
        if (!listShown || !editorShown) {
            problem = QStringLiteral("the account windows did not come");
            return;
        }

        // ---- the member starts the program on his own machine meanwhile ----
        const QList<vimotest::TeamOutcome> outcomes =
            vimotest::runTeam(QStringLiteral("TeamRepositorySetUp.DISABLED_MemberStartsTheProgram"), server.Name,
                              {{QStringLiteral("ana"), QStringLiteral("start"), {kMemberPassword}}});
        const vimotest::TeamOutcome outcome = outcomes.value(0);
        memberOutcome = outcome.Reported ? outcome.Text : QStringLiteral("no outcome: ") + outcome.Text + u'\n' + outcome.Output;
    });
    EXPECT_EQ(code, 0);
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString() << " / " << person.all().toStdString();

    // The windows came one after another, each once, the password window three times.
    EXPECT_EQ(person.ConnectionShown, 1);
    EXPECT_EQ(person.PasswordShown, 3);
    EXPECT_EQ(person.LoginShown, 1);
    EXPECT_TRUE(person.Unexpected.isEmpty()) << person.all().toStdString();
    EXPECT_TRUE(person.Plain.isEmpty()) << person.all().toStdString();
    ASSERT_EQ(person.Questions.size(), 1) << person.all().toStdString();
    const QString question = person.Questions.front();
    EXPECT_TRUE(question.startsWith(QStringLiteral("CONFIRMACIÓN DEL SISTEMA"))) << question.toStdString();
    for (const QString& part : {QStringLiteral("La base de datos ") + server.Name, QStringLiteral("no tiene ninguna tabla"),
                                QStringLiteral("¿Desea crear en ella el repositorio de VIMO"), QStringLiteral("mvimo")})
        EXPECT_TRUE(question.contains(part)) << part.toStdString() << " in " << question.toStdString();
    // The connection's own message, then the two refusals of the password window; then the
    // project's.
    ASSERT_EQ(person.Messages.size(), 4) << person.all().toStdString();
    EXPECT_TRUE(person.Messages[3].contains(QStringLiteral("Proyecto creado"))) << person.Messages[3].toStdString();
    EXPECT_TRUE(person.Messages[0].contains(QStringLiteral("CONEXIÓN CON BASE DE DATOS ESTABLECIDA")));
    EXPECT_TRUE(person.Messages[1].contains(QStringLiteral("escriba la contraseña del administrador"))) << person.Messages[1].toStdString();
    EXPECT_TRUE(person.Messages[2].contains(QStringLiteral("no son iguales"))) << person.Messages[2].toStdString();
    EXPECT_TRUE(person.PasswordExplanation.contains(server.Name)) << person.PasswordExplanation.toStdString();
    EXPECT_TRUE(person.PasswordExplanationFits) << "the explanation is shown whole";
    EXPECT_TRUE(person.PasswordMasked);

    // The pictures a person looks at: the question whole and drawn, its Yes button inside the
    // window; the explanation drawn, the typed password shown as dots, the Create button inside.
    ASSERT_FALSE(person.ConfirmationPicture.isNull());
    ASSERT_FALSE(person.PasswordPicture.isNull());
    EXPECT_TRUE(person.QuestionFits) << "the question is shown whole";
    EXPECT_GT(darkPixels(person.ConfirmationPicture, person.QuestionArea), 500);
    EXPECT_TRUE(person.ConfirmationPicture.rect().contains(person.YesArea));
    EXPECT_GT(darkPixels(person.ConfirmationPicture, person.YesArea), 20);
    EXPECT_GT(darkPixels(person.PasswordPicture, person.ExplanationArea), 500);
    EXPECT_GT(darkPixels(person.PasswordPicture, person.PasswordArea), 100) << "the mask's dots";
    EXPECT_TRUE(person.PasswordPicture.rect().contains(person.CreateArea));
    EXPECT_GT(darkPixels(person.PasswordPicture, person.CreateArea), 20);

    // The repository the team got: the standard methodology, the profiles, the administrator with
    // the hash of the chosen password, the member, the project and the model.
    const QStringList tables = server.tables();
    EXPECT_TRUE(tables.contains(QStringLiteral("dbObjectType")) && tables.contains(QStringLiteral("dbUserProfile")))
        << tables.join(u',').toStdString();
    EXPECT_GT(server.column(QStringLiteral("SELECT COUNT(*) FROM dbObjectType")).value(0).toInt(), 100);
    EXPECT_EQ(server.column(QStringLiteral("SELECT COUNT(*) FROM dbUserProfile")).value(0).toInt(), 6);
    const QString stored = server.column(QStringLiteral("SELECT UserPassword FROM dbUser WHERE UserID='mvimo'")).value(0);
    EXPECT_TRUE(kfgPasswordHashVerify(kfgPasswordRecordHash(stored), kAdministratorPassword)) << "hashed as chosen";
    EXPECT_FALSE(stored.contains(kAdministratorPassword));
    EXPECT_EQ(server.column(QStringLiteral("SELECT Email FROM dbUser WHERE UserID='ana'")),
              QStringList{QStringLiteral("3. Process Analyst")});
    ASSERT_FALSE(projectId.isEmpty());
    EXPECT_EQ(server.column(QStringLiteral("SELECT Name FROM dbModel WHERE ModelID='%1'").arg(modelId)),
              QStringList{QStringLiteral("Pedido de compra")});
    // The member logged in from a program of his own and saw what the administrator made.
    EXPECT_EQ(memberOutcome, QStringLiteral("ana|_Template Vacio|Pedido de compra")) << memberOutcome.toStdString();
    EXPECT_EQ(server.column(QStringLiteral("SELECT COUNT(*) FROM dbActionLog WHERE ActionTitle='User Login' AND ActionUser='ana'"))
                  .value(0)
                  .toInt(),
              1);
}

// The member's program: started through the entry on the team's repository, logged in with his
// password by key presses; it reports who is logged in, the projects the explorer shows and the
// models of the first one once it is clicked.
TEST(TeamRepositorySetUp, DISABLED_MemberStartsTheProgram)
{
    const vimotest::TeamTask task = vimotest::teamTask();
    if (!task.Valid)
        return;
    vimotest::teamStart();
    vimotest::TeamProgram program;
    QString seen = QStringLiteral("not logged in");
    program.run(task.Database, task.Member.User, task.Member.Arguments.value(0), [&](vimotest::TeamProgram& pProgram) {
        TfrmMDI* window = pProgram.window();
        if (!pProgram.loggedIn() || !window)
            return;
        QStringList parts{window->Services.CurrentUserID};
        QTreeWidget* tree = window->treProcessExplorer;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            parts << tree->topLevelItem(i)->text(0);
        if (tree->topLevelItemCount() > 0) {
            QTreeWidgetItem* project = tree->topLevelItem(0);
            clickNode(*window, project);
            waitFor([&] { return nodeNamed(tree, QStringLiteral("Pedido de compra")) != nullptr; });
            if (nodeNamed(tree, QStringLiteral("Pedido de compra")))
                parts << QStringLiteral("Pedido de compra");
        }
        seen = parts.join(u'|');
    });
    if (!program.Messages.isEmpty())
        seen += QStringLiteral(" / ") + program.Messages.join(QStringLiteral(" / "));
    vimotest::teamReport(seen);
}

// The program keeps one list of the rights a team's user needs (its set-up texts ask for them, the
// tests grant them), and README.md tells the database administrator the same ones.
TEST(TeamRepositorySetUp, TheProgramsListOfServerRightsIsTheReadmes)
{
    const QStringList readme = readmeServerRights();
    ASSERT_GE(readme.size(), 2) << "README.md lists no rights";
    EXPECT_EQ(readme, kfgServerRepositoryRights()) << readme.join(u'|').toStdString();
    EXPECT_TRUE(readme.contains(QStringLiteral("CREATE TEMPORARY TABLES")));
}

TEST(TeamRepositorySetUp, DatabaseHoldingOtherTablesIsRefusedAndLeftAsItWas)
{
    Home home;
    ServerDatabase server;
    ASSERT_TRUE(server.Problem.isEmpty()) << server.Problem.toStdString();
    {
        vimotest::TeamServer other(server.Name);
        ASSERT_TRUE(other.exec(QStringLiteral("CREATE TABLE clientes (id INTEGER PRIMARY KEY, nombre VARCHAR(40))")));
        ASSERT_TRUE(other.exec(QStringLiteral("INSERT INTO clientes VALUES (1, 'Acme'), (2, 'Zeta')")));
    }
    const QStringList tablesBefore = server.tables();
    const QStringList rowsBefore = server.column(QStringLiteral("SELECT CONCAT(id, '|', nombre) FROM clientes ORDER BY id"));
    serverKind();
    Plan plan = server.plan();
    plan.Passwords = {{kAdministratorPassword, kAdministratorPassword}};
    Person person(plan);
    EXPECT_EQ(runProgram(person), 1) << "a start that failed";
    EXPECT_EQ(person.ConnectionShown, 1);
    EXPECT_TRUE(person.Questions.isEmpty()) << "nothing offered: " << person.all().toStdString();
    EXPECT_EQ(person.PasswordShown, 0);
    EXPECT_EQ(person.LoginShown, 0);
    // The start-up's own message for a database it cannot read as a repository.
    ASSERT_EQ(person.Plain.size(), 1) << person.all().toStdString();
    EXPECT_TRUE(person.Plain.front().contains(QStringLiteral("No se puede leer información de base de datos")))
        << person.Plain.front().toStdString();
    // What the database holds, not a change of the network or the server.
    EXPECT_TRUE(person.Plain.front().contains(QStringLiteral("contiene tablas de otra aplicación (clientes)")))
        << person.Plain.front().toStdString();
    EXPECT_FALSE(person.Plain.front().contains(QStringLiteral("network"))) << person.Plain.front().toStdString();
    EXPECT_EQ(server.tables(), tablesBefore);
    EXPECT_EQ(server.column(QStringLiteral("SELECT CONCAT(id, '|', nombre) FROM clientes ORDER BY id")), rowsBefore);
}

// The connection's user was granted one table of the database only (since dropped), and sees
// none of the tables it holds: the database is not offered the repository, and he is told that
// his rights do not cover it. Before, it counted as empty and the offer went on to fail.
TEST(TeamRepositorySetUp, ADatabaseTheUserSeesOnlyPartOfIsNotOffered)
{
    Home home;
    ServerDatabase server;
    ASSERT_TRUE(server.Problem.isEmpty()) << server.Problem.toStdString();
    const QString reader = QStringLiteral("parcial_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    vimotest::TeamServer admin;
    {
        vimotest::TeamServer other(server.Name);
        ASSERT_TRUE(other.exec(QStringLiteral("CREATE TABLE clientes (id INTEGER PRIMARY KEY)")));
        ASSERT_TRUE(other.exec(QStringLiteral("CREATE TABLE suelta (id INTEGER PRIMARY KEY)")));
    }
    ASSERT_TRUE(admin.exec(QStringLiteral("CREATE USER '%1'@'%2' IDENTIFIED BY 'parcial-clave-1'")
                               .arg(reader, server.Address.host)));
    ASSERT_TRUE(admin.exec(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE, CREATE, ALTER, INDEX, DROP ON `%1`.suelta "
                                          "TO '%2'@'%3'")
                               .arg(server.Name, reader, server.Address.host)))
        << admin.problem().toStdString();
    {
        vimotest::TeamServer other(server.Name);
        ASSERT_TRUE(other.exec(QStringLiteral("DROP TABLE suelta")));
    }
    const QStringList tablesBefore = server.tables();
    serverKind();
    Plan plan = server.plan();
    plan.User = reader;
    plan.Password = QStringLiteral("parcial-clave-1");
    plan.Passwords = {{kAdministratorPassword, kAdministratorPassword}};
    Person person(plan);
    EXPECT_EQ(runProgram(person), 1) << "a start that failed";
    admin.exec(QStringLiteral("DROP USER '%1'@'%2'").arg(reader, server.Address.host));
    EXPECT_TRUE(person.Questions.isEmpty()) << "nothing offered: " << person.all().toStdString();
    EXPECT_EQ(person.PasswordShown, 0);
    EXPECT_EQ(person.LoginShown, 0);
    ASSERT_EQ(person.Plain.size(), 1) << person.all().toStdString();
    const QString told = person.Plain.front();
    EXPECT_TRUE(told.startsWith(QStringLiteral("REQUISITO DEL SISTEMA NO CUMPLIDO"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("no tiene derechos sobre toda la base de datos"))) << told.toStdString();
    EXPECT_TRUE(told.contains(reader)) << "names the connection's user";
    EXPECT_TRUE(told.contains(readmeRightsAsked())) << told.toStdString();
    EXPECT_EQ(server.tables(), tablesBefore);
}

// The network drops just as the program releases the creation lock, the new repository already
// committed: the repository stays, the person is not told that it was not made, and at his next
// start he logs in with the password he chose. Before, the release's failure went through the
// clean-up, which told him the repository had not been made (and dropped its tables whenever the
// connection still stood).
TEST(TeamRepositorySetUp, ARepositoryMadeStaysWhenTheConnectionDropsAtTheLocksRelease)
{
    Home home;
    ServerDatabase server;
    ASSERT_TRUE(server.Problem.isEmpty()) << server.Problem.toStdString();
    vimotest::TcpStallProxy network(server.Address.host, server.Address.port);
    ASSERT_TRUE(network.problem().isEmpty()) << network.problem().toStdString();
    serverKind();
    Plan plan = server.plan();
    plan.Host = network.host();
    plan.Port = QString::number(network.port());
    plan.Passwords = {{kAdministratorPassword, kAdministratorPassword}};
    // The creation lock's release, and no other named lock's.
    network.cutAt("RELEASE_LOCK(SHA1(CONCAT(DATABASE(), '.new repository')))");
    {
        Person person(plan);
        runProgram(person);
        ASSERT_EQ(network.cutsAt(), 1) << "the release never passed the network: " << person.all().toStdString();
        EXPECT_EQ(person.PasswordShown, 1) << person.all().toStdString();
        for (const QString& told : person.Plain + person.Messages)
            EXPECT_FALSE(told.contains(QStringLiteral("No se pudo crear")) || told.contains(QStringLiteral("no fue creado")))
                << "told that the repository was not made: " << told.toStdString();
        // The start itself ends on the connection lost, as any start whose server went away.
        EXPECT_TRUE(person.Plain.join(u'|').contains(QStringLiteral("Error de infraestructura"))) << person.all().toStdString();
    }
    const QStringList tables = server.tables();
    EXPECT_TRUE(tables.contains(QStringLiteral("dbDatabase"), Qt::CaseInsensitive)) << tables.join(u' ').toStdString();

    plan.LoginUser = QStringLiteral("mvimo");
    plan.LoginPassword = kAdministratorPassword;
    plan.Passwords.clear();
    Person again(plan);
    QString user;
    EXPECT_EQ(runProgram(again, [&](TfrmMDI& pWindow) { user = pWindow.Services.CurrentUserID; }), 0);
    EXPECT_EQ(user, QStringLiteral("mvimo")) << again.all().toStdString();
    EXPECT_EQ(again.PasswordShown, 0) << "offered a new repository again";
    EXPECT_TRUE(again.Questions.isEmpty()) << again.all().toStdString();
}

// A person who says No to the offer, or leaves the password window, ends the start with nothing
// made; so does one whose connection's user may only read: he is told why, in Spanish.
TEST(TeamRepositorySetUp, DeclinedOrRefusedMakesNothingAndEndsTheStart)
{
    const struct {
        const char* name;
        bool create;
        QList<QPair<QString, QString>> passwords;
        bool readOnlyUser;
        int passwordShown;
        const char* told;  // what the plain message says; empty: nothing
    } cases[] = {
        {"No to the offer", false, {{kAdministratorPassword, kAdministratorPassword}}, false, 0, ""},
        {"password window left", true, {}, false, 1, ""},
        {"too short, then left", true, {{QStringLiteral("abc"), QStringLiteral("abc")}}, false, 2, ""},
        {"user who may only read", true, {{kAdministratorPassword, kAdministratorPassword}}, true, 1,
         "no tiene derecho a crear las tablas"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Home home;
        ServerDatabase server;
        ASSERT_TRUE(server.Problem.isEmpty()) << server.Problem.toStdString();
        Plan plan = server.plan();
        const QString reader = QStringLiteral("lector_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
        vimotest::TeamServer admin;
        if (c.readOnlyUser) {
            // A user of the server who may read the database and nothing else.
            ASSERT_TRUE(admin.exec(QStringLiteral("CREATE USER '%1'@'%2' IDENTIFIED BY 'solo-lectura-1'")
                                       .arg(reader, server.Address.host)));
            ASSERT_TRUE(admin.exec(QStringLiteral("GRANT SELECT ON `%1`.* TO '%2'@'%3'").arg(server.Name, reader, server.Address.host)))
                << admin.problem().toStdString();
            plan.User = reader;
            plan.Password = QStringLiteral("solo-lectura-1");
        }
        serverKind();
        plan.Create = c.create;
        plan.Passwords = c.passwords;
        Person person(plan);
        EXPECT_EQ(runProgram(person), 1) << "a start that failed";
        if (c.readOnlyUser)
            admin.exec(QStringLiteral("DROP USER '%1'@'%2'").arg(reader, server.Address.host));
        EXPECT_EQ(person.Questions.size(), 1) << person.all().toStdString();
        EXPECT_EQ(person.PasswordShown, c.passwordShown) << person.all().toStdString();
        EXPECT_EQ(person.LoginShown, 0);
        EXPECT_TRUE(person.Unexpected.isEmpty()) << person.all().toStdString();
        EXPECT_EQ(server.tables(), QStringList()) << "nothing made";
        if (*c.told) {
            ASSERT_EQ(person.Plain.size(), 1) << person.all().toStdString();
            const QString told = person.Plain.front();
            EXPECT_TRUE(told.startsWith(QStringLiteral("REQUISITO DEL SISTEMA NO CUMPLIDO"))) << told.toStdString();
            EXPECT_TRUE(told.contains(QString::fromUtf8(c.told))) << told.toStdString();
            EXPECT_TRUE(told.contains(QStringLiteral("la base de datos quedó sin tablas, como estaba"))) << told.toStdString();
            EXPECT_TRUE(told.contains(reader)) << "names the connection's user";
            EXPECT_TRUE(told.contains(readmeRightsAsked())) << told.toStdString();
            EXPECT_FALSE(told.contains(QStringLiteral("Error on create table"))) << told.toStdString();
        } else {
            EXPECT_TRUE(person.Plain.isEmpty()) << person.all().toStdString();
        }
    }
}
