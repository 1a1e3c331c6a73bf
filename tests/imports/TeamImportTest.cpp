// XPDL imports by two users at once on one MariaDB repository, each into an empty model of his
// own group of one project: the placement looks up the project's objects of name-unique types by
// name (the pool's and the lane's) a batch at a time and creates the others. Run at once, the
// imports must leave what they leave one after another; another project whose objects have the
// same names keeps every row.
#include "ImportWorld.h"

#include "support/ProjectWorld.h"
#include "support/TeamCheck.h"
#include "support/TeamWindow.h"

namespace importtest {
namespace {

using vimotest::ProjectWorld;
using vimotest::TeamCheck;

const std::vector<Node> kTeamFlow = {
    {"N-Start", "Inicio", 5, 160, 150, 255, 40, 40},
    {"N-Task", "Revisar pedido", 3, 190, 300, 245, 100, 60},
    {"N-End", "Fin", 5, 180, 500, 255, 40, 40},
};
const std::vector<Link> kTeamLinks = {{"L-1", "N-Start", "N-Task"}, {"L-2", "N-Task", "N-End"}};

TEST(TeamImport, XpdlIntoModelsOfTwoGroupsOfOneProject)
{
    ProjectWorld world(vimotest::DbBackend::MariaDB);
    ASSERT_TRUE(world.problem().isEmpty()) << world.problem().toStdString();
    QStringList ana, bea;
    QString other;
    world.bulk([&] {
        const QString project = world.project(QStringLiteral("Alfa"));
        // The pool's object is there already; the lane's is not.
        const QString company = world.object(world.repository(project), QStringLiteral("Empresa"));
        world.exec(QStringLiteral("UPDATE dbObject SET ObjectType = 20 WHERE ObjectID = ?"), {company});
        for (QStringList* member : {&ana, &bea}) {
            const QString group = world.group(project, member == &ana ? QStringLiteral("Ventas") : QStringLiteral("Compras"));
            const QString model = world.model(group, QString(), 1, QStringLiteral("Importado"));
            world.exec(QStringLiteral("UPDATE dbModel SET ModelType = 150 WHERE ModelID = ?"), {model});
            *member = {project, group, model};
        }
        other = world.project(QStringLiteral("Beta"));
        for (const QString& name : {QStringLiteral("Empresa"), QStringLiteral("Ventas")}) {
            const QString twin = world.object(world.repository(other), name);
            world.exec(QStringLiteral("UPDATE dbObject SET ObjectType = 20 WHERE ObjectID = ?"), {twin});
        }
    });
    TeamCheck check = vimotest::teamCheckOf(QStringLiteral("TeamImport.DISABLED_Member"), world.connection().DatabaseName(),
                                            vimotest::teamPair(QStringLiteral("xpdl"), ana, bea),
                                            QStringLiteral("imported 1"));
    check.UntouchedProjects = {other};
    vimotest::expectTeamSerialisable(check);
}

// One user's XPDL import into the empty model, opened as the explorer opens it, the dialog's
// tables read from the file as the test gives them; the window saved and closed after it. Its
// outcome is what the dialog reported.
TEST(TeamImport, DISABLED_Member)
{
    const vimotest::TeamTask task = vimotest::teamTask();
    if (!task.Valid)
        return;
    vimotest::TeamWindow team(task);
    ASSERT_TRUE(team.problem().isEmpty()) << team.problem().toStdString() << team.Messages.shown().join(u'|').toStdString();
    TfrmMDI& window = team.Window;
    TfrmImportXPDL* dialog = window.FImportXpdlDialog();
    dialog->OnReadTables = [](kClassXPDLImport& pReader, QProgressBar*) {
        fillTables(pReader, kTeamFlow, kTeamLinks);
        return true;
    };
    dialog->DialogFileName = xpdlFile();
    dialog->FFileRead();
    vimotest::teamStart();
    dialog->actExecuteExecute();
    const bool imported = dialog->LastRunOK && dialog->LastFailure.isEmpty();
    const bool closed = window.FModelSaveClose(window.FModelWindow(), true);
    vimotest::teamReport(QStringLiteral("imported %1, closed %2, failure '%3', messages %4")
                             .arg(imported)
                             .arg(closed)
                             .arg(dialog->LastFailure, team.Messages.shown().join(QLatin1Char('|'))));
}

}  // namespace
}  // namespace importtest
