// The five user and rights views through their handlers: registered and connected users, and the
// grants valid at the instant of the view (not before, not after, not at it).

#include "analysisreport/BiWorld.h"
#include "analysisreport/FormAnalyseReport.h"

#include <QAction>
#include <QLabel>
#include <QTableView>

#include <gtest/gtest.h>

using vimotest::DbBackend;

namespace {

// Reads the grid through its model as displayed text, so formatted dates are compared as the user
// sees them and a null cell becomes an empty string.
QList<QStringList> rowsOf(QTableView* pGrid)
{
    QList<QStringList> rows;
    const auto* model = pGrid->model();
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < model->columnCount(); ++c)
            row << model->index(r, c).data().toString();
        rows << row;
    }
    return rows;
}

// Takes the titles from the model's header, in the model's column order.
QStringList titlesOf(QTableView* pGrid)
{
    QStringList titles;
    for (int c = 0; c < pGrid->model()->columnCount(); ++c)
        titles << pGrid->model()->headerData(c, Qt::Horizontal).toString();
    return titles;
}

class UserViews : public ::testing::TestWithParam<DbBackend>
{
};

}  // namespace

TEST_P(UserViews, ListUsersAndTheGrantsValidAtTheInstant)
{
    bitest::BiWorld world(GetParam());
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    // A fixed instant makes the validity limits exact to the second and independent of the day the
    // test runs.
    const QDateTime instant(QDate(2030, 6, 15), QTime(12, 0, 0));
    // Gives the instant shifted by some seconds in the text form stored in the tables: at(-3600)
    // is "2030-06-15 11:00:00".
    const auto at = [&](int pSeconds) { return instant.addSecs(pSeconds).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")); };
    // Rows already present in these tables would disturb the exact counts and row lists below.
    world.exec(QStringLiteral("DELETE FROM dbUser"));
    world.exec(QStringLiteral("DELETE FROM dbUserDatabase"));
    world.exec(QStringLiteral("DELETE FROM dbUserWorking"));
    for (const char* user : {"ana", "bruno", "carla", "dora", "eva", "fede"})
        world.exec(QStringLiteral("INSERT INTO dbUser (UserID, UserPassword, FullName) VALUES (?, 'x', ?)"),
                   {QString::fromUtf8(user), QStringLiteral("Nombre ") + QString::fromUtf8(user)});
    const QString project = world.projectId;
    const QString group = world.groupNorth;
    const QString model = world.modelAlta;
    int right = 1;
    // Inserts one grant and numbers it from the captured counter, so each RightID is distinct.
    // Group and model may be null, and which of them is set decides the view where the grant
    // appears.
    const auto grant = [&](const char* pUser, const QVariant& pGroup, const QVariant& pModel, const QString& pSince,
                           const QString& pUntil, const QString& pProfile) {
        world.exec(QStringLiteral("INSERT INTO dbUserDatabase (RightID, UserID, UserProfile, DatabaseID, GroupID, ModelID,"
                                  " DateSince, DateUntil) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                   {right++, QString::fromUtf8(pUser), pProfile, project, pGroup, pModel, pSince, pUntil});
    };
    // A null value of string type, which is bound as SQL NULL and not as an empty text.
    const QVariant none(QMetaType::fromType<QString>());
    // With neither group nor model a grant belongs to the project view, with a group alone to the
    // group view, and with a model alone to the model view. The instant must lie strictly between
    // both dates, so of the project grants to existing users those of ana and fede remain.
    grant("ana", none, none, at(-3600), at(3600), QStringLiteral("Analista"));
    grant("bruno", none, none, at(-7200), at(-3600), QStringLiteral("Viejo"));   // expired
    grant("carla", none, none, at(0), at(3600), QStringLiteral("Justo"));         // since == t
    grant("dora", none, none, at(-3600), at(0), QStringLiteral("Justo"));         // until == t
    grant("eva", group, model, at(-3600), at(3600), QStringLiteral("Ambos"));     // group and model: none
    grant("fede", none, none, at(-60), at(60), QString());                        // no profile
    grant("ana", group, none, at(-3600), at(3600), QStringLiteral("Grupo"));
    grant("bruno", none, model, at(-3600), at(3600), QStringLiteral("Modelo"));
    grant("ghost", none, none, at(-3600), at(3600), QStringLiteral("Nadie"));    // no such user
    // The insertion order and the start times both differ from the alphabetical order expected
    // below, so the view has to sort by user. DateLast lies more than eleven days back, and the
    // users must be listed all the same.
    for (const auto& row : {std::pair{"carla", -100}, std::pair{"ana", -500}, std::pair{"bruno", -900}})
        world.exec(QStringLiteral("INSERT INTO dbUserWorking (UserID, DateStart, DateLast, ClientComputer, ClientHID)"
                                  " VALUES (?, ?, ?, 'pc', 'h')"),
                   {QString::fromUtf8(row.first), at(row.second), at(-999999)});

    TfrmAnalyseReport window;
    // The clock is replaced before the first view runs, because the handlers compare the grants
    // with the instant it returns.
    window.Now = [instant] { return instant; };
    window.show();

    window.actViewUsersDataExecute();
    EXPECT_EQ(window.pnlGridTitle->text(), QStringLiteral("Consultar usuarios cadastrados"));
    EXPECT_EQ(titlesOf(window.dbgBI), (QStringList{QStringLiteral("Usuario"), QStringLiteral("Nombre_Usuario")}));
    // One row for each of the six users inserted; the grant for "ghost" doesn't add a seventh.
    EXPECT_EQ(rowsOf(window.dbgBI).size(), 6);

    window.actViewUsersConnectedExecute();
    EXPECT_EQ(window.pnlGridTitle->text(), QStringLiteral("Consultar usuarios conectados"));
    const QList<QStringList> connected = rowsOf(window.dbgBI);
    ASSERT_EQ(connected.size(), 3);
    EXPECT_EQ(connected[0][0], QStringLiteral("ana"));
    // The second column is DateStart, shown without seconds: 500 seconds before noon is 11:51:40
    // and reads "15/06/30 11:51".
    EXPECT_EQ(connected[0][1], instant.addSecs(-500).toString(QStringLiteral("dd/MM/yy hh:mm")));
    EXPECT_EQ(connected[1][0], QStringLiteral("bruno"));
    EXPECT_EQ(connected[2][0], QStringLiteral("carla"));
    EXPECT_EQ(titlesOf(window.dbgBI)[2], QStringLiteral("Fecha_Último_Ping"));

    window.actViewRightsProjectExecute();
    EXPECT_EQ(window.pnlGridTitle->text(), QStringLiteral("Consultar visiones de proyectos"));
    // The missing profile of fede gives an empty cell and doesn't remove the row. The last column
    // is the full name from dbUser, which "ghost" lacks, so that grant is left out.
    EXPECT_EQ(rowsOf(window.dbgBI),
              (QList<QStringList>{{QStringLiteral("ana"), QStringLiteral("Ventas"), QStringLiteral("Analista"), QStringLiteral("Nombre ana")},
                                  {QStringLiteral("fede"), QStringLiteral("Ventas"), QString(), QStringLiteral("Nombre fede")}}));

    window.actViewRightsGroupExecute();
    EXPECT_EQ(window.pnlGridTitle->text(), QStringLiteral("Consultar visiones de grupos"));
    // Besides her project grant, ana holds one for the group, and each shows up in its own view.
    // The grant of eva is current but names a group and a model, so it is absent here and from the
    // model view.
    EXPECT_EQ(rowsOf(window.dbgBI), (QList<QStringList>{{QStringLiteral("ana"), QStringLiteral("Ventas"), QStringLiteral("Grupo Norte"),
                                                         QStringLiteral("Grupo"), QStringLiteral("Nombre ana")}}));

    window.actViewRightsModelExecute();
    EXPECT_EQ(window.pnlGridTitle->text(), QStringLiteral("Consultar visiones de modelos"));
    // The expired project grant of bruno doesn't hide his current one for the model, since each
    // grant is judged by its own dates.
    EXPECT_EQ(rowsOf(window.dbgBI), (QList<QStringList>{{QStringLiteral("bruno"), QStringLiteral("Ventas"), QStringLiteral("Alta"),
                                                         QStringLiteral("Modelo"), QStringLiteral("Nombre bruno")}}));
    // Checked after all five views, so a message raised by an earlier one is caught here, and its
    // text is printed.
    EXPECT_TRUE(world.messages.texts.isEmpty()) << world.messages.texts.join(u'|').toStdString();

    // No presence rows: an empty grid under its title.
    world.exec(QStringLiteral("DELETE FROM dbUserWorking"));
    // The same view is opened again to show that the earlier three rows are gone and the record
    // count follows.
    window.actViewUsersConnectedExecute();
    EXPECT_EQ(window.dbgBI->model()->rowCount(), 0);
    EXPECT_EQ(window.pnlGridTitle->text(), QStringLiteral("Consultar usuarios conectados"));
    EXPECT_EQ(window.pnlRecordCount->text(), QStringLiteral("0"));
}

// Runs the whole test once on each backend, so date comparison, null handling and sorting must
// agree between the two.
INSTANTIATE_TEST_SUITE_P(Backends, UserViews, ::testing::Values(DbBackend::SQLite, DbBackend::MariaDB),
                         [](const auto& pInfo) { return std::string(vimotest::dbBackendName(pInfo.param)); });
